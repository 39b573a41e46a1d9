#pragma once
// A text field of the ranking window: a line edit that knows the column it is
// bound to, its lookup kind, its index among the window's fields and its
// stored data format text.
#include <QLineEdit>

class CampoTexto : public QLineEdit {
    Q_OBJECT
public:
    explicit CampoTexto(int indice, const QString& columna, const QString& tipoConsulta, int maxLength,
                        const QString& formato, QWidget* parent = nullptr);
    int indice() const { return indice_; }
    // The column of the definition the field shows and stores.
    QString columna() const { return columna_; }
    // What its lookup offers: a table name, "FECHA" (the date picker), or
    // empty (no lookup).
    QString tipoConsulta() const { return tipoConsulta_; }
    QString formato() const { return formato_; }

Q_SIGNALS:
    // Focus entered the field.
    void foco(int indice);
    // A key went down; `tecla` (a Qt::Key) may be changed by the handler.
    void teclaAbajo(int indice, int& tecla, Qt::KeyboardModifiers mods);
    // A character is about to be typed; set `caracter` to 0 to discard it.
    void teclaPresionada(int indice, int& caracter);
    // A mouse button went down (Qt::MouseButton).
    void ratonAbajo(int indice, int boton);

protected:
    void focusInEvent(QFocusEvent* e) override;
    // teclaAbajo first (0 consumes the key), then teclaPresionada for a
    // printable character (0 discards it), then the line edit. Enter and
    // Escape stop at the field: they never press a dialog's default button
    // nor close the window.
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;  // the right button opens the lookup instead

private:
    int indice_;
    QString columna_, tipoConsulta_, formato_;
};

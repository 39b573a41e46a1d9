#pragma once
// The window's command bar: eight buttons (caption, icon, shortcut key shown
// in the tooltip), one enabling property per button, a style, a key entry
// point and one signal carrying the pressed button's key text.
//   NUEVO F2, CONSULTAR F3, PLANILLA F4, GRABAR F5, BORRAR F6, REPORTE F7,
//   CANCELAR Escape, CERRAR F10.
// Neither the bar nor its buttons take the keyboard focus: the window's tab
// order runs over its data controls only, and the buttons are reached by the
// mouse or by their keys (through ProcesaTecla).
#include <QStringList>
#include <QWidget>

class QToolButton;

class BarraComandos : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool nuevoenabled READ nuevoenabled WRITE setNuevoenabled)
    Q_PROPERTY(bool borrarenabled READ borrarenabled WRITE setBorrarenabled)
    Q_PROPERTY(bool reporteenabled READ reporteenabled WRITE setReporteenabled)
    Q_PROPERTY(bool consultaenabled READ consultaenabled WRITE setConsultaenabled)
    Q_PROPERTY(bool planillaenabled READ planillaenabled WRITE setPlanillaenabled)
    Q_PROPERTY(bool cancelarenabled READ cancelarenabled WRITE setCancelarenabled)
    Q_PROPERTY(bool grabarenabled READ grabarenabled WRITE setGrabarenabled)
    Q_PROPERTY(bool cerrarenabled READ cerrarenabled WRITE setCerrarenabled)
    Q_PROPERTY(double StyleBar READ StyleBar WRITE setStyleBar)
public:
    explicit BarraComandos(QWidget* parent = nullptr);

    bool nuevoenabled() const;    void setNuevoenabled(bool v);
    bool borrarenabled() const;   void setBorrarenabled(bool v);
    bool reporteenabled() const;  void setReporteenabled(bool v);
    bool consultaenabled() const; void setConsultaenabled(bool v);
    bool planillaenabled() const; void setPlanillaenabled(bool v);
    bool cancelarenabled() const; void setCancelarenabled(bool v);
    bool grabarenabled() const;   void setGrabarenabled(bool v);
    bool cerrarenabled() const;   void setCerrarenabled(bool v);
    // 0 raised buttons, 1 flat (default); other values are taken as 1.
    double StyleBar() const;
    void setStyleBar(double estilo);

    // Handed every key pressed in the window: when `tecla` (a Qt::Key) is the
    // shortcut of an enabled button, raises BotonPresionado for it and sets
    // `tecla` to 0 (consumed); otherwise leaves it as it was.
    void ProcesaTecla(int& tecla);
    // The button of a key text ("NUEVO", ...), for tests and screenshots.
    QToolButton* boton(const QString& clave) const;

    // The key texts in the order of the buttons on the bar.
    static QStringList claves();

Q_SIGNALS:
    void BotonPresionado(QString& clave);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    static constexpr int kCantidad = 8;
    int indiceDe(const QString& clave) const;
    bool habilitado(int i) const { return habilitados_[i]; }
    void habilita(int i, bool v);
    void presiona(int i);
    QToolButton* botones_[kCantidad] = {};
    bool habilitados_[kCantidad] = {};
    double estilo_ = 1;
};

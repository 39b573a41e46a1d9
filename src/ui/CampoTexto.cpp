#include "CampoTexto.h"
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

CampoTexto::CampoTexto(int indice, const QString& columna, const QString& tipoConsulta, int maxLength,
                       const QString& formato, QWidget* parent)
    : QLineEdit(parent), indice_(indice), columna_(columna), tipoConsulta_(tipoConsulta), formato_(formato) {
    setObjectName(QStringLiteral("txtfields_%1").arg(indice));
    if (maxLength > 0) setMaxLength(maxLength);
}

void CampoTexto::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    Q_EMIT foco(indice_);
}

namespace {
// A character the user means to type (not a control character).
bool esImprimible(const QString& texto) {
    if (texto.isEmpty()) return false;
    const char32_t c = texto.toUcs4().value(0);
    return c >= 0x20 && c != 0x7f && QChar::isPrint(c);
}
}  // namespace

void CampoTexto::keyPressEvent(QKeyEvent* e) {
    int tecla = e->key();
    Q_EMIT teclaAbajo(indice_, tecla, e->modifiers());
    if (tecla == 0 && e->key() != 0) {  // the handler took the key
        e->accept();
        return;
    }
    QString texto = tecla == e->key() ? e->text() : QString();
    if (esImprimible(texto)) {
        const QList<uint> ucs = texto.toUcs4();
        int caracter = static_cast<int>(ucs.value(0));
        const int original = caracter;
        Q_EMIT teclaPresionada(indice_, caracter);
        if (caracter == 0) {  // the character was discarded
            e->accept();
            return;
        }
        if (caracter != original) {
            const char32_t c = static_cast<char32_t>(caracter);
            texto = QString::fromUcs4(&c, 1);
        }
    }
    if (tecla == e->key() && texto == e->text()) {
        QLineEdit::keyPressEvent(e);
    } else {
        QKeyEvent cambiada(e->type(), tecla, e->modifiers(), texto, e->isAutoRepeat(), e->count());
        QLineEdit::keyPressEvent(&cambiada);
        e->setAccepted(cambiada.isAccepted());
    }
    // Enter and Escape end here: in a dialog they would otherwise press its
    // default button or close it, and the window decides what they do.
    switch (tecla) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        e->accept();
        break;
    default:
        break;
    }
}

void CampoTexto::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) {
        // The right button is the field's lookup: no caret move, no menu.
        e->accept();
        Q_EMIT ratonAbajo(indice_, static_cast<int>(Qt::RightButton));
        return;
    }
    QLineEdit::mousePressEvent(e);
    Q_EMIT ratonAbajo(indice_, static_cast<int>(e->button()));
}

void CampoTexto::contextMenuEvent(QContextMenuEvent* e) { e->accept(); }

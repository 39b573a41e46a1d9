/*
 * Stateless helpers the window applies to its controls. They clear fields and lists, find a field
 * by its column, fill fields from the recordset's current row, and supply the pieces of its key
 * handling: whether a key completes a field, moving the focus along the tab order, and filtering
 * typed characters by field. Each works only on the widgets, list or recordset it is handed.
 */
#include "Controles.h"
#include "CampoTexto.h"
#include "datos/AccesoDatos.h"
#include "base/Fechas.h"
#include "base/Moneda.h"
#include <QApplication>
#include <QListWidget>

namespace Controles {

void LimpiaControles(QWidget* ventana) {
    if (!ventana) return;
    // findChildren searches the whole widget tree, so fields inside nested frames or tabs are
    // cleared too.
    for (CampoTexto* c : ventana->findChildren<CampoTexto*>()) c->clear();
    for (QListWidget* l : ventana->findChildren<QListWidget*>()) {
        l->clearSelection();
        for (int i = 0; i < l->count(); ++i) {
            QListWidgetItem* it = l->item(i);
            // Items without a check box keep their check state; for them, only the selection is
            // cleared.
            if (it->flags() & Qt::ItemIsUserCheckable) it->setCheckState(Qt::Unchecked);
        }
    }
}

// Both sides are trimmed before a case-blind compare. The first match wins, null entries are
// skipped, and a blank column never matches.
int IndiceCampo(const QString& columna, const QList<CampoTexto*>& campos) {
    const QString buscada = columna.trimmed();
    if (buscada.isEmpty()) return -1;
    for (int i = 0; i < campos.size(); ++i)
        if (campos[i] && campos[i]->columna().trimmed().compare(buscada, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

namespace {
QString textoDe(const QVariant& v, ClaseTipo clase) {
    if (!v.isValid() || v.isNull()) return QString();
    switch (v.typeId()) {
    case QMetaType::QDate:
        return Fechas::textoCorto(v.toDate());
    case QMetaType::QDateTime:
        return Fechas::textoCorto(v.toDateTime().date());
    case QMetaType::Double:
    case QMetaType::Float:
        // Uses fifteen significant digits in 'g' form, so 0.1 shows as "0.1" rather than with
        // binary noise, and very large values switch to exponent form.
        return QString::number(v.toDouble(), 'g', 15);
    default:
        break;
    }
    if (v.typeId() == qMetaTypeId<Moneda>()) return v.value<Moneda>().textoEs();
    // A date column read as text (the embedded engine keeps dates as text).
    if (clase == ClaseTipo::Fecha)
        if (auto d = Fechas::desdeVariant(v)) return Fechas::textoCorto(*d);
    return v.toString();
}
}  // namespace

void CargaCampos(const QList<CampoTexto*>& campos, const Recordset& rs) {
    for (CampoTexto* c : campos) {
        if (!c) continue;
        const QString columna = c->columna().trimmed();
        if (columna.isEmpty() || !rs.tieneColumna(columna)) continue;
        c->setText(textoDe(rs.Fields(columna), rs.info(columna).clase));
    }
}

bool EsTeclaAvance(int& tecla) { return tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == 13; }

void PasaFoco(QWidget* desde, int tecla) {
    if (!desde) desde = QApplication::focusWidget();
    if (!desde) return;
    const bool atras = tecla == Qt::Key_Backtab;
    QWidget* ventana = desde->window();
    // The same walk Qt makes for Tab, over the window's focus chain.
    QWidget* w = desde;
    for (;;) {
        // The walk ends when it returns to desde or runs off the chain, leaving the focus where it
        // was when no other control qualifies.
        w = atras ? w->previousInFocusChain() : w->nextInFocusChain();
        if (!w || w == desde) return;
        // Skips widgets of other top-level windows that share the focus chain.
        if (w->window() != ventana) continue;
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus) continue;
        if (w->focusProxy() || !w->isEnabled() || !w->isVisibleTo(ventana)) continue;
        w->setFocus(atras ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return;
    }
}

void FiltraTecla(CampoTexto* campo, int& caracter) {
    if (!campo || caracter <= 0) return;
    const char32_t c = static_cast<char32_t>(caracter);
    if (c < 0x20 || c == 0x7f) return;  // backspace, Enter, Escape...: always
    const bool digito = c >= U'0' && c <= U'9';
    const bool letra = QChar::isLetter(c);
    const QString campoDe = campo->columna().trimmed();
    auto empieza = [&](const char* prefijo) { return campoDe.startsWith(QLatin1String(prefijo), Qt::CaseInsensitive); };
    bool vale;
    // Prefixes are tried in this order, ignoring case. A column "FechaDesde" turns a typed 'a'
    // into 0, while "CuentaD" keeps it.
    if (empieza("Fecha"))
        vale = digito || c == U'/' || c == U'-' || c == U'.';
    else if (empieza("Cuenta"))
        vale = digito || letra || c == U'.' || c == U'-';
    else if (empieza("Vendedor") || empieza("Provincia") || empieza("CPostal"))
        vale = digito || letra;
    else
        vale = QChar::isPrint(c);
    if (!vale) caracter = 0;
}

}  // namespace Controles

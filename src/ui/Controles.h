#pragma once
// Helpers the window uses on its controls.
#include <QList>
#include <QString>

class QWidget;
class CampoTexto;
class Recordset;

namespace Controles {
// Empties the window's data controls: every CampoTexto is emptied; every item
// of every QListWidget is unselected (and unchecked, where items carry a check
// box); combo boxes are left alone (their lists and texts are the window's).
void LimpiaControles(QWidget* ventana);
// Index of the field bound to `columna` (ignoring case), -1 when none.
int IndiceCampo(const QString& columna, const QList<CampoTexto*>& campos);
// Each field shows the value of the recordset column the field is bound to:
// dates as dd/MM/yyyy, Null as empty text. A field whose column the recordset
// lacks (or with no column) keeps its text. No current row: ErrorRC.
void CargaCampos(const QList<CampoTexto*>& campos, const Recordset& rs);
// Whether the key (a Qt::Key) completes a field: Return and Enter, and the
// classic code 13 (what a simulated Enter may pass). Tab is not one: Qt moves
// the focus on Tab before the field sees it.
bool EsTeclaAvance(int& tecla);
// Moves the focus to the next control in tab order (previous for Backtab)
// that can take it by Tab: visible, enabled, not hidden behind a focus proxy.
// `desde` null means the widget that has the focus.
void PasaFoco(QWidget* desde, int tecla);
// Filters a typed character (a Unicode code point) for the field; sets
// `caracter` to 0 to discard it. Control characters always pass.
//   Fecha* fields: digits and / - .
//   CuentaD/CuentaH: letters, digits, '.' and '-'.
//   Vendedor*, Provincia*, CPostal*: letters and digits.
//   Nombre and any other field: every printable character.
void FiltraTecla(CampoTexto* campo, int& caracter);
}  // namespace Controles

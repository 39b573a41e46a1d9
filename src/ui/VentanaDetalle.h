#pragma once
// The detail of a group of a report: its journal lines in a read-only table
// (date, entry number, account, voucher type, side, amount, seller) with the
// group's total at the foot, as the report shows it. Copy (tab-separated
// text with headings; Ctrl+C copies the selected lines, or all of them),
// save as CSV or as a spreadsheet, close (Escape). Modal.
#include "base/DetalleGrupo.h"
#include <functional>

class QDialog;
class QWidget;

namespace VentanaDetalle {
// Asks where to save (title, suggested path, filter); empty: nothing is
// saved. By default the standard save dialog; tests pass their own answer.
using PideArchivo = std::function<QString(const QString& titulo, const QString& sugerido, const QString& filtro)>;

void muestra(const DetalleGrupo& d, QWidget* padre = nullptr);
// The same window, not shown; the caller owns it.
QDialog* crea(const DetalleGrupo& d, QWidget* padre = nullptr, PideArchivo pide = {});
}  // namespace VentanaDetalle

#pragma once
// The report preview window: pages drawn from a DocumentoVista, with print
// and save commands: PDF and PNG of the pages and, for a report, its data as
// a spreadsheet ("Guardar Excel") or as CSV ("Guardar CSV"). Modal.
// Keys: PgDn/PgUp next/previous page, Ctrl+Home/Ctrl+End first/last page,
// Up/Down select a group's row of a report's table, Enter (or a double
// click on the row) opens its detail (DocumentoVista::abreGrupo),
// Ctrl+P print, Ctrl+S save as PDF, Ctrl+plus/minus zoom, Escape closes.
// Pages are numbered from 0 in DocumentoVista::pinta.
#include "base/Interaccion.h"
#include <functional>

class QDialog;
class QWidget;

namespace VistaPrevia {
// Asks where to save: given the dialog's title, the suggested path and the
// file filter, returns the path chosen (empty: nothing is saved). By default
// the standard save dialog; tests pass their own answer.
using PideArchivo = std::function<QString(const QString& titulo, const QString& sugerido, const QString& filtro)>;

void muestra(const DocumentoVista& doc, QWidget* padre = nullptr);
// The same window, not shown (tests and callers that run it themselves);
// the caller owns it.
QDialog* crea(const DocumentoVista& doc, QWidget* padre = nullptr, PideArchivo pide = {});
}

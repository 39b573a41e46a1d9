#pragma once
// The report preview window: pages drawn from a DocumentoVista, with print
// and save (PDF, PNG) commands. Modal.
// Keys: PgDn/PgUp next/previous page, Ctrl+Home/Ctrl+End first/last page,
// Ctrl+P print, Ctrl+S save as PDF, Ctrl+plus/minus zoom, Escape closes.
// Pages are numbered from 0 in DocumentoVista::pinta.
#include "base/Interaccion.h"

class QDialog;
class QWidget;

namespace VistaPrevia {
void muestra(const DocumentoVista& doc, QWidget* padre = nullptr);
// The same window, not shown (tests and callers that run it themselves);
// the caller owns it.
QDialog* crea(const DocumentoVista& doc, QWidget* padre = nullptr);
}

#pragma once
// The report preview window: pages drawn from a DocumentoVista, with print
// and save (PDF, PNG) commands. Modal.
#include "outside/Interaccion.h"

class QWidget;

namespace VistaPrevia {
void muestra(const DocumentoVista& doc, QWidget* padre = nullptr);
}

#pragma once
// The progress window, through the interaction seam.
#include <QString>

namespace Progreso {
void Inicia(const QString& titulo, int modo = 1);
// Shows the item and lines; `cancelar` comes back true when the user asked to stop.
void Avanza(bool& cancelar, const QString& item = {}, const QString& linea1 = {}, const QString& linea2 = {});
void Cierra();
}  // namespace Progreso

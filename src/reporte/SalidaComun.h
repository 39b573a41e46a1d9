#pragma once
// What the writers of SalidaReporte share: the failure of a file and the
// check of its folder. Not used outside the report component.
#include <QString>

namespace SalidaReporte {
// Raises ErrorRC (Reporte::ErrorDeAcceso) naming the file, and why when known.
[[noreturn]] void noSeEscribe(const QString& ruta, const QString& motivo);
// The folder of `ruta` exists and `ruta` is not a folder (else noSeEscribe).
void exigeCarpeta(const QString& ruta);
}  // namespace SalidaReporte

#pragma once
// The detail of a group from a report: which of the report's groups a code
// names, and the preview's action that reads a group's journal lines
// (through the query of whoever ran the ranking: SolicitudReporte::
// detalleGrupo) and shows them through the interaction seam.
#include "DatosReporte.h"
#include "base/DetalleGrupo.h"
#include <functional>
#include <memory>

namespace DetalleReporte {
// The report's group (DatosReporte::grupos, every group as stored) whose
// code is `codigo`, or else the only one equal to it ignoring letter case
// and blanks around; nullptr when none is.
const GrupoReporte* busca(const DatosReporte& d, const QString& codigo);

// Fills in what the report knows of a group's detail: its description and
// the report's sign.
void completa(DetalleGrupo& detalle, const DatosReporte& d);

// The preview's action: reads the detail of a group with `consulta` under
// the convention's procedure "DetalleGrupo" (retry, ignore or abort on a
// failure, as the program's steps do), completes it and hands it to
// Interaccion::muestraDetalle.
std::function<void(const QString&)> accion(std::function<DetalleGrupo(const QString&)> consulta,
                                           std::shared_ptr<const DatosReporte> datos);
}  // namespace DetalleReporte

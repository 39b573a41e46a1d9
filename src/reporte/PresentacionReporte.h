#pragma once
// What a report shows of its data (see DatosReporte.h): the sign, the order,
// the table's lines, the header's parameters and the chart. Used by
// DatosReporte::arma only.
#include "DatosReporte.h"

namespace PresentacionReporte {
// Total, largest first; ties by code.
void ordena(QList<GrupoReporte>& grupos);
// From the groups and totals as stored: invertido, mostrados, the shown
// totals, the table's lines and the groups left out.
void arma(DatosReporte& d);
// The header's lines for the request `s`: the run's parameters (or, for a
// request without them, its parameters text) and the sign.
QStringList parametros(const SolicitudReporte& s, const DatosReporte& d);
// The chart of the table's groups.
GraficoReporte grafico(const DatosReporte& d);
}  // namespace PresentacionReporte

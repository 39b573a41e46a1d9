#pragma once
// The report's columns beside the totals: each line's share of the total,
// the running share and the ABC class; and, with a comparison, the earlier
// total, the variation, the earlier position and the movement. Computed from
// the money values with exact integer arithmetic; rounded only for print.
//
// Shares. A list of lines (the printed table, "Otros" as one line; or the
// spreadsheet's every group) is shared out over the sum of its positive
// totals. A line with a negative or zero total has no share and no class
// ("—"). The printed running share is the exact running share rounded to
// 0,01 % (half up); the printed share of a line is its running share less the
// one before it, so the printed shares add up to the running share and the
// last positive line closes at exactly 100,00 % (each printed share is within
// 0,01 % of the exact one). The class looks at the exact running share
// before the line: A while it is under 80 %, B under 95 %, C the rest;
// "Otros" gets a share and no class. No positive line: no shares at all.
#include "DatosReporte.h"

namespace ColumnasReporte {
// Fills `participacion` of every line of `lineas`, in their order.
void participaciones(QList<GrupoReporte>& lineas);

// Each group's earlier total with the shown sign and its earlier position:
// its place among the groups of `a` with a non-zero earlier total, by shown
// total, largest first, ties by code (0 when it had no earlier movement).
void anteriores(QList<GrupoReporte>& grupos, const TotalesAnteriores& a, bool invertido);
// The whole earlier total with the shown sign (every group of `a`).
Moneda totalAnterior(const TotalesAnteriores& a, bool invertido);
// Raises DesbordeMoneda when a variation (shown total − earlier total) of a
// line of the table or the spreadsheet, or of the total line, leaves the
// money range: the report says so instead of drawing a wrong figure.
void compruebaVariaciones(const DatosReporte& d);

// The variation in hundredths of a percent over the earlier total's size,
// rounded half away from zero; nullopt when the earlier total is 0. Beyond
// the range of 64 bits it is clamped (±92.233.720.368.547.758,07 %).
std::optional<qint64> variacionPorcentual(Moneda actual, Moneda anterior);
// "▲3" (rose 3 places), "▼1", "=", or "nuevo" without an earlier position.
QString textoMovimiento(int puesto, int puestoAnterior);
// Hundredths of a percent as printed: "12,34 %", "-5,00 %", "1.250,00 %".
QString textoPorcentaje(qint64 centesimas);
// The titles of the columns after Total: "% del total", "% acumulado",
// "Clase"; with a comparison also "Total anterior", "Variación", "Var. %",
// "Puesto anterior", "Movimiento".
QStringList titulos(bool conComparacion);
// What a cell without a value shows.
inline QString textoNada() { return QStringLiteral("—"); }

// The legend under the table: how the share and the class are given, and,
// with a comparison, what the movement marks mean.
QStringList leyenda(bool conComparacion);
// "Comparado con: 01/10/2024 al 31/12/2024 (Período anterior)".
QString textoComparacion(const TotalesAnteriores& a);
}  // namespace ColumnasReporte

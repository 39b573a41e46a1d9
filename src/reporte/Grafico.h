#pragma once
// The chart of a report, drawn with QPainter in page points.
#include "DatosReporte.h"
#include <QRectF>

class QPainter;

// Draws `g` inside `area`: axes with Spanish amounts, gridlines and the zero
// line, the series as the template's kind asks, and a legend on the right.
// Per period, "barras" are grouped side by side while each bar keeps at least
// 3 points of width, and stacked otherwise (many periods); "listones" are
// stacked bands (positive amounts above zero, negative ones below).
// "puestos" draws each group's position per period instead (GraficoPuestos.h).
void pintaGrafico(QPainter& p, const QRectF& area, const GraficoReporte& g);

// With a comparison, per group: the sample of "Total anterior" in the legend,
// as the earlier totals are drawn (GraficoSeries.cpp).
void pintaMuestraAnterior(QPainter& p, const QRectF& r, TipoGrafico tipo);

// Whether the bars of a per-period chart `anchoGrafico` points wide are stacked.
bool barrasApiladas(const GraficoReporte& g, double anchoGrafico);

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
void pintaGrafico(QPainter& p, const QRectF& area, const GraficoReporte& g);

// Whether the bars of a per-period chart `anchoGrafico` points wide are stacked.
bool barrasApiladas(const GraficoReporte& g, double anchoGrafico);

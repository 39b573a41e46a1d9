#pragma once
// The chart model "Puestos por Periodo" (template word "puestos"): one line
// per group among the first N of the ranking, its position in each period
// (1 = the largest shown amount of the period) on a reversed axis, 1 at the
// top, each line labelled with the group's code at both ends. It shows who
// climbs and who falls over the range.
//
// Positions are given among every group of the ranking (not only the charted
// ones) by the period's amount with the report's sign, ties by code. A group
// without movement in a period (amount zero) takes no position there: its
// line breaks for that period and the groups below it move up.
#include "DatosReporte.h"
#include <QPointF>
#include <QRectF>

class QPainter;

namespace GraficoPuestos {
// Per group of `grupos` (amounts already with the shown sign, one per
// period), its position in each of the `periodos` periods; 0 where the group
// has no movement in the period.
QList<QList<int>> puestos(const QList<GrupoReporte>& grupos, qsizetype periodos);

// The chart of `d`: the periods' start dates on the x axis, one series per
// group among the first N of the report's lines ("Los Primeros", else the
// template's gruposEnGrafico) with its shown amounts and its positions. There
// is no "Otros": a sum of groups has no position among them.
GraficoReporte grafico(const DatosReporte& d);

// A group's code written at one end of its line: the box it is written in
// and the point of the line it names.
struct Rotulo {
    qsizetype serie = 0;
    QString codigo;
    QRectF caja;
    QPointF punto;
};

// Where the parts of the chart land inside its area.
struct Plano {
    QRectF graf;        // the plotting area, gridlines and axes
    QRectF interior;    // the periods' slots: graf less the room kept for the codes
    int peor = 1;       // the axis runs from 1 (top) down to the worst position shown
    QList<int> marcas;  // positions with a tick and gridline, 1 first
    qsizetype periodos = 0;
    double ranura = 0;  // width of each period's slot
    double letra = 0;   // letter size of the codes at the ends
    QList<Rotulo> inicio, fin;  // codes at the start and at the end of the lines

    double x(qsizetype periodo) const { return interior.left() + (double(periodo) + 0.5) * ranura; }
    double y(int puesto) const { return graf.top() + (double(puesto) - 0.5) * graf.height() / double(peor); }
};

// The layout of `g` in `area`, left of the legend's `zonaLeyenda`: the
// codes at each end are kept clear of one another (moved apart, with a
// leader to their point, when positions are close).
Plano plano(const GraficoReporte& g, const QRectF& area, const QRectF& zonaLeyenda);

// Draws the axes, the lines and the codes (the legend is the chart's).
void pinta(QPainter& p, const QRectF& area, const QRectF& zonaLeyenda, const GraficoReporte& g);
}  // namespace GraficoPuestos

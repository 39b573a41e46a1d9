#pragma once
// Inside a chart being drawn (see Grafico.h): the scale of the y axis, the
// plotting area and where each value and category lands on it. Shared by the
// axes, the series and the legend; not used outside the chart.
#include "DatosReporte.h"
#include "Dibujo.h"
#include <QColor>
#include <QRectF>
#include <vector>

class QPainter;

namespace Grafico {
constexpr double LetraEje = 6.5, LetraLeyenda = 7.0, LetraValor = 6.2;

// The y axis: limits that take in zero, a round step and a tick per step.
struct Escala {
    double minimo = 0, maximo = 1, paso = 1;
    int decimales = 0;
    std::vector<double> marcas;
};

// The chart's frame and plotting area, its scale and its values as drawing
// coordinates (the amounts themselves stay exact in GraficoReporte).
struct Marco {
    const GraficoReporte& g;
    QRectF area;   // the whole chart, legend included
    QRectF graf;   // the plotting area, inside the axes
    Escala escala;
    std::vector<std::vector<double>> valores;  // per series, one per category
    bool apilado = false;                      // per period: stacked listones or bars
    qsizetype categorias = 0;
    double ranura = 0;                         // width of each category

    bool porPeriodos() const { return g.disposicion == Disposicion::Periodos; }
    // Height on the page of an amount.
    double y(double val) const {
        return graf.bottom() - (val - escala.minimo) / (escala.maximo - escala.minimo) * graf.height();
    }
    // Centre of category `i`.
    double cx(qsizetype i) const { return graf.left() + (double(i) + 0.5) * ranura; }
};

// About six round steps from `lo` to `hi`, zero always in.
Escala escalaDe(double lo, double hi);
// An amount of the y axis, in Spanish.
QString textoEje(double v, int decimales);

inline QColor colorDe(int i, bool otros) { return otros ? Dibujo::colorOtros() : Dibujo::colorSerie(i); }

// The axes: gridlines and amounts on the y axis, marks and labels on the x axis.
void pintaEjeY(QPainter& p, const Marco& m);
void pintaEjeX(QPainter& p, const Marco& m);
// The series as the template's kind asks, clipped near the plotting area.
void pintaSeries(QPainter& p, const Marco& m);
// Per group: each group's total over (or under) its mark, where it fits.
void pintaTotalesPorGrupo(QPainter& p, const Marco& m);
}  // namespace Grafico

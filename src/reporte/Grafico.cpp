// The chart as a whole: its values, range and frame, the legend, and the order
// in which axes, series, zero line, totals and legend are drawn.
#include "Grafico.h"
#include "GraficoMarco.h"
#include "GraficoPuestos.h"
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

using namespace Dibujo;
using namespace Grafico;

namespace {
constexpr double AnchoMinimoBarra = 3.0;

// The values as drawing coordinates: one per series and category (0 where a
// series has fewer values than categories).
std::vector<std::vector<double>> valoresDeDibujo(const GraficoReporte& g) {
    const qsizetype n = g.categorias.size();
    std::vector<std::vector<double>> v(g.series.size(), std::vector<double>(n, 0.0));
    for (qsizetype s = 0; s < g.series.size(); ++s)
        for (qsizetype i = 0; i < n && i < g.series[s].valores.size(); ++i) v[s][i] = g.series[s].valores[i].aDouble();
    return v;
}

// The lowest and highest amounts the y axis must show: every value, or the
// sums of each category's negative and positive values when stacked.
std::pair<double, double> rangoDeValores(const std::vector<std::vector<double>>& v, qsizetype n, bool apilado) {
    double lo = 0, hi = 0;
    for (qsizetype i = 0; i < n; ++i) {
        double pos = 0, neg = 0;
        for (const std::vector<double>& serie : v) {
            const double x = serie[i];
            if (apilado) (x >= 0 ? pos : neg) += x;
            else { lo = std::min(lo, x); hi = std::max(hi, x); }
        }
        if (apilado) { lo = std::min(lo, neg); hi = std::max(hi, pos); }
    }
    return {lo, hi};
}

// Room for the totals written over (or under) the marks of a chart per group.
void dejaLugarParaTotales(double& lo, double& hi) {
    const double margen = (std::max(hi, 0.0) - std::min(lo, 0.0)) * 0.08;
    if (hi > 0) hi += margen;
    if (lo < 0) lo -= margen;
}

// The plotting area sits right of the y axis amounts and left of the legend.
Marco armaMarco(const GraficoReporte& g, const QRectF& area, const QRectF& zonaLeyenda) {
    const bool porPeriodos = g.disposicion == Disposicion::Periodos;
    const qsizetype n = g.categorias.size();
    std::vector<std::vector<double>> v = valoresDeDibujo(g);
    const double anchoAprox = zonaLeyenda.left() - area.left() - 80;
    const bool apilado = porPeriodos && (g.tipo == TipoGrafico::Listones || barrasApiladas(g, anchoAprox));
    auto [lo, hi] = rangoDeValores(v, n, apilado);
    // Per group with a comparison, the earlier totals are drawn too.
    for (const Moneda& a : g.anteriores) {
        lo = std::min(lo, a.aDouble());
        hi = std::max(hi, a.aDouble());
    }
    if (!porPeriodos) dejaLugarParaTotales(lo, hi);
    Escala e = escalaDe(lo, hi);
    double anchoEtiquetaY = 0;
    for (double t : e.marcas) anchoEtiquetaY = std::max(anchoEtiquetaY, ancho(textoEje(t, e.decimales), LetraEje, Letra::Estrecha));

    const QRectF graf(area.left() + 10 + anchoEtiquetaY + 5, area.top() + 14,
                      zonaLeyenda.left() - 16 - (area.left() + 10 + anchoEtiquetaY + 5), area.height() - 14 - 22);
    const double ranura = graf.width() / double(n);
    return Marco{g, area, graf, std::move(e), std::move(v), apilado, n, ranura};
}

// --- Legend --------------------------------------------------------------

struct Entrada {
    QColor color;
    QString codigo, detalle;
    bool otros = false;
    bool anterior = false;  // "Total anterior" of a comparison
};

struct Leyenda {
    QList<Entrada> entradas;
    double anchoCodigo = 0;  // the codes' column
    QRectF zona;
};

// The series per period, the categories per group.
QList<Entrada> entradasLeyenda(const GraficoReporte& g) {
    QList<Entrada> leyenda;
    if (g.disposicion == Disposicion::Periodos) {
        for (qsizetype s = 0; s < g.series.size(); ++s)
            leyenda << Entrada{colorDe(int(s), g.series[s].otros), g.series[s].codigo, g.series[s].detalle, g.series[s].otros};
    } else {
        const qsizetype n = g.categorias.size();
        for (qsizetype c = 0; c < n; ++c) {
            const bool otros = g.hayOtros && c == n - 1;
            leyenda << Entrada{colorDe(int(c), otros), g.categorias[c], g.detallesCategorias.value(c), otros};
        }
        if (!g.anteriores.isEmpty()) leyenda << Entrada{QColor(), QString(), QStringLiteral("Total anterior"), false, true};
    }
    return leyenda;
}

// The legend is as wide as its codes and descriptions ask, within limits, on
// the right of the chart.
Leyenda preparaLeyenda(const GraficoReporte& g, const QRectF& area) {
    Leyenda l;
    l.entradas = entradasLeyenda(g);
    double anchoDetalle = 0;
    for (const Entrada& e : l.entradas) {
        l.anchoCodigo = std::max(l.anchoCodigo, ancho(e.codigo, LetraLeyenda, Letra::EstrechaNegrita));
        anchoDetalle = std::max(anchoDetalle, ancho(e.detalle, LetraLeyenda, Letra::Estrecha));
    }
    l.anchoCodigo = std::min(l.anchoCodigo, 80.0);
    const double anchoLeyenda = std::clamp(18 + l.anchoCodigo + 5 + anchoDetalle + 6, 110.0, 215.0);
    l.zona = QRectF(area.right() - anchoLeyenda - 6, area.top() + 8, anchoLeyenda, area.height() - 16);
    return l;
}

// The sample of an entry: a line with a dot (lines or positions per period), a dot (lines
// per group), a square (bars and listones).
void pintaMuestra(QPainter& p, const QRectF& r, const QColor& c, TipoGrafico tipo, Disposicion d, bool otros) {
    p.save();
    if ((tipo == TipoGrafico::Lineas || tipo == TipoGrafico::Puestos) && d == Disposicion::Periodos) {
        QPen pen(c, 1.6);
        if (otros) pen.setStyle(Qt::DashLine);
        p.setPen(pen);
        p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(r.center(), 1.8, 1.8);
    } else if (tipo == TipoGrafico::Lineas) {
        p.setPen(QPen(Qt::white, 0.6));
        p.setBrush(c);
        p.drawEllipse(r.center(), 3.0, 3.0);
    } else {
        p.setPen(QPen(c.darker(125), 0.5));
        p.setBrush(c);
        p.drawRect(r);
    }
    p.restore();
}

// A title, then one line per entry: sample, code, description. Lines get
// shorter (and their letters smaller) when there are many.
void pintaLeyenda(QPainter& p, const Leyenda& l, const GraficoReporte& g) {
    const QRectF& zona = l.zona;
    const double alto = std::min(11.0, (zona.height() - 12) / std::max<qsizetype>(1, l.entradas.size()));
    double yy = zona.top();
    fuente(p, LetraLeyenda, Letra::Negrita);
    p.setPen(colorTextoSuave());
    texto(p, QRectF(zona.left(), yy, zona.width(), 11), Qt::AlignLeft | Qt::AlignVCenter,
          g.disposicion == Disposicion::Periodos ? QStringLiteral("Grupos") : QStringLiteral("Grupos (por total)"));
    yy += 13;
    const double letra = std::min(LetraLeyenda, alto * 0.65);
    for (const Entrada& en : l.entradas) {
        if (en.anterior) pintaMuestraAnterior(p, QRectF(zona.left(), yy + alto / 2 - 3.5, 14, 7), g.tipo);
        else pintaMuestra(p, QRectF(zona.left(), yy + alto / 2 - 3.5, 14, 7), en.color, g.tipo, g.disposicion, en.otros);
        double x = zona.left() + 18;
        fuente(p, letra, Letra::EstrechaNegrita);
        p.setPen(QColor(0x22, 0x22, 0x22));
        const QString codigo = recorta(en.codigo, letra, Letra::EstrechaNegrita, l.anchoCodigo);
        texto(p, QRectF(x, yy, l.anchoCodigo + 1, alto), Qt::AlignLeft | Qt::AlignVCenter, codigo);
        x += l.anchoCodigo + 5;
        fuente(p, letra, Letra::Estrecha);
        p.setPen(colorTextoSuave());
        const double resto = zona.right() - x;
        texto(p, QRectF(x, yy, resto + 1, alto), Qt::AlignLeft | Qt::AlignVCenter, recorta(en.detalle, letra, Letra::Estrecha, resto));
        yy += alto;
    }
}
}  // namespace

bool barrasApiladas(const GraficoReporte& g, double anchoGrafico) {
    if (g.tipo != TipoGrafico::Barras || g.disposicion != Disposicion::Periodos) return false;
    const qsizetype n = std::max<qsizetype>(1, g.categorias.size());
    const qsizetype s = std::max<qsizetype>(1, g.series.size());
    return anchoGrafico / n * 0.8 / s < AnchoMinimoBarra;
}

void pintaGrafico(QPainter& p, const QRectF& area, const GraficoReporte& g) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(0xd0, 0xd4, 0xda), 0.6));
    p.setBrush(Qt::NoBrush);
    p.drawRect(area);
    if (g.categorias.isEmpty() || g.series.isEmpty()) {
        p.restore();
        return;
    }

    const Leyenda leyenda = preparaLeyenda(g, area);
    if (g.tipo == TipoGrafico::Puestos) {
        // Positions per period: an axis of positions, not of amounts.
        GraficoPuestos::pinta(p, area, leyenda.zona, g);
        pintaLeyenda(p, leyenda, g);
        p.restore();
        return;
    }
    const Marco m = armaMarco(g, area, leyenda.zona);
    pintaEjeY(p, m);
    pintaEjeX(p, m);
    pintaSeries(p, m);
    // Zero line over the series.
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 0.8));
    p.drawLine(QPointF(m.graf.left(), m.y(0)), QPointF(m.graf.right(), m.y(0)));
    if (!m.porPeriodos()) pintaTotalesPorGrupo(p, m);
    pintaLeyenda(p, leyenda, g);
    p.restore();
}

// The series of a chart, one painter per kind: per period lines, stacked
// listones or bars (side by side or stacked); per group bars, or a line over
// the groups (filled below for listones), with the totals over the marks.
#include "Grafico.h"
#include "GraficoMarco.h"
#include <QPainter>
#include <QPolygonF>
#include <algorithm>

using namespace Dibujo;

namespace {
using Grafico::Marco;
using Grafico::colorDe;

// One line per series, the first on top; dots on the values when there are
// few periods. A single period is drawn as a short dash around its centre.
void pintaLineasPorPeriodo(QPainter& p, const Marco& m) {
    const qsizetype n = m.categorias;
    const bool marcas = n <= 40;
    const double grosor = n > 120 ? 0.9 : 1.4;
    for (qsizetype s = m.g.series.size() - 1; s >= 0; --s) {
        const QColor c = colorDe(int(s), m.g.series[s].otros);
        QPolygonF linea;
        for (qsizetype i = 0; i < n; ++i) linea << QPointF(m.cx(i), m.y(m.valores[s][i]));
        QPen pen(c, grosor);
        pen.setJoinStyle(Qt::RoundJoin);
        if (m.g.series[s].otros) pen.setStyle(Qt::DashLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        if (n == 1) p.drawLine(QPointF(m.cx(0) - m.ranura * 0.3, linea[0].y()), QPointF(m.cx(0) + m.ranura * 0.3, linea[0].y()));
        else p.drawPolyline(linea);
        if (marcas) {
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            for (const QPointF& q : linea) p.drawEllipse(q, 1.9, 1.9);
        }
    }
}

// The band of series `s` stacked on what the series before it left in `pos`
// (positive amounts) and `neg` (negative ones), which it moves on: its top
// edge along `xs`, then its bottom edge back.
QPolygonF bandaApilada(const Marco& m, qsizetype s, const std::vector<double>& xs, std::vector<double>& pos,
                       std::vector<double>& neg) {
    const qsizetype n = m.categorias;
    std::vector<double> base(n), cima(n);
    for (qsizetype i = 0; i < n; ++i) {
        const double val = m.valores[s][i];
        double& acc = val >= 0 ? pos[i] : neg[i];
        base[i] = acc;
        cima[i] = acc + val;
        acc += val;
    }
    const qsizetype puntos = qsizetype(xs.size());
    const auto k = [&](qsizetype i) { return n == 1 ? 0 : i; };
    QPolygonF banda;
    for (qsizetype i = 0; i < puntos; ++i) banda << QPointF(xs[i], m.y(cima[k(i)]));
    for (qsizetype i = puntos - 1; i >= 0; --i) banda << QPointF(xs[i], m.y(base[k(i)]));
    return banda;
}

// Stacked bands, the largest group at the bottom, each outlined on top.
// A single period is drawn as a short band around its centre.
void pintaListonesPorPeriodo(QPainter& p, const Marco& m) {
    const qsizetype n = m.categorias;
    std::vector<double> pos(n, 0.0), neg(n, 0.0);
    std::vector<double> xs;
    if (n == 1) xs = {m.cx(0) - m.ranura * 0.35, m.cx(0) + m.ranura * 0.35};
    else for (qsizetype i = 0; i < n; ++i) xs.push_back(m.cx(i));
    const qsizetype puntos = qsizetype(xs.size());
    for (qsizetype s = 0; s < m.g.series.size(); ++s) {
        const QPolygonF banda = bandaApilada(m, s, xs, pos, neg);
        QColor c = colorDe(int(s), m.g.series[s].otros);
        QColor relleno = c;
        relleno.setAlpha(200);
        p.setPen(Qt::NoPen);
        p.setBrush(relleno);
        p.drawPolygon(banda);
        p.setPen(QPen(c.darker(135), n > 60 ? 0.35 : 0.7));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(banda.mid(0, puntos));
    }
}

// Per period, the bars of the series side by side, or stacked (positive
// amounts above zero, negative ones below) when side by side they would be
// too narrow.
void pintaBarrasPorPeriodo(QPainter& p, const Marco& m) {
    const qsizetype n = m.categorias, nS = m.g.series.size();
    const bool apiladas = m.apilado;
    std::vector<double> pos(n, 0.0), neg(n, 0.0);
    const double anchoGrupo = std::min(m.ranura * 0.8, double(nS) * 26.0);
    // Narrow stacked bars fill their slot (gaps of a fraction of a point only blur).
    const double anchoBarra = apiladas ? (m.ranura < 4 ? m.ranura + 0.05 : m.ranura * 0.7) : anchoGrupo / double(nS);
    for (qsizetype s = 0; s < nS; ++s) {
        const QColor c = colorDe(int(s), m.g.series[s].otros);
        p.setPen(anchoBarra > 4 ? QPen(c.darker(130), 0.4) : Qt::NoPen);
        p.setBrush(c);
        for (qsizetype i = 0; i < n; ++i) {
            const double val = m.valores[s][i];
            double desde = 0, hasta = val;
            double x = m.cx(i) - anchoGrupo / 2 + double(s) * anchoBarra;
            if (apiladas) {
                double& acc = val >= 0 ? pos[i] : neg[i];
                desde = acc;
                hasta = acc + val;
                acc = hasta;
                x = m.cx(i) - anchoBarra / 2;
            }
            if (val == 0) continue;
            p.drawRect(QRectF(QPointF(x, m.y(std::max(desde, hasta))), QPointF(x + anchoBarra, m.y(std::min(desde, hasta)))));
        }
    }
}

// Per group, the colour of category `i` ("Otros", when there is one, last).
QColor colorCategoria(const Marco& m, qsizetype i) { return colorDe(int(i), m.g.hayOtros && i == m.categorias - 1); }

// With a comparison, the earlier totals: a light bar behind each group's
// bar, shifted left (bars); a dark dash across the slot (lines, listones).
const QColor RellenoAnterior{0xc9, 0xd0, 0xd9}, TrazoAnterior{0x5b, 0x65, 0x72};

double anchoBarraPorGrupo(const Marco& m) { return std::min(m.ranura * 0.62, 56.0); }

void pintaAnteriores(QPainter& p, const Marco& m) {
    const QList<Moneda>& anteriores = m.g.anteriores;
    const double ab = anchoBarraPorGrupo(m);
    for (qsizetype i = 0; i < m.categorias && i < anteriores.size(); ++i) {
        const double v = anteriores[i].aDouble(), y = m.y(v);
        if (m.g.tipo == TipoGrafico::Barras) {
            const double x = m.cx(i) - ab / 2 - ab * 0.25;
            p.setPen(QPen(TrazoAnterior, 0.5));
            p.setBrush(RellenoAnterior);
            p.drawRect(QRectF(QPointF(x, m.y(std::max(0.0, v))), QPointF(x + ab, m.y(std::min(0.0, v)))));
        } else {
            const double w = std::min(m.ranura * 0.5, 22.0);
            p.setPen(QPen(TrazoAnterior, 2.0, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QPointF(m.cx(i) - w / 2, y), QPointF(m.cx(i) + w / 2, y));
        }
    }
}

// Per group: one bar per group's total.
void pintaBarrasPorGrupo(QPainter& p, const Marco& m) {
    const std::vector<double>& t = m.valores[0];
    const double ab = anchoBarraPorGrupo(m);
    for (qsizetype i = 0; i < m.categorias; ++i) {
        const QColor c = colorCategoria(m, i);
        p.setPen(QPen(c.darker(130), 0.5));
        p.setBrush(c);
        p.drawRect(QRectF(QPointF(m.cx(i) - ab / 2, m.y(std::max(0.0, t[i]))), QPointF(m.cx(i) + ab / 2, m.y(std::min(0.0, t[i])))));
    }
}

// Per group: a line through the groups' totals with a dot in each group's
// colour; for listones the area down to zero is filled.
void pintaLineaPorGrupo(QPainter& p, const Marco& m) {
    const qsizetype n = m.categorias;
    const std::vector<double>& t = m.valores[0];
    QPolygonF linea;
    for (qsizetype i = 0; i < n; ++i) linea << QPointF(m.cx(i), m.y(t[i]));
    if (n == 1) linea = QPolygonF{QPointF(m.cx(0) - m.ranura * 0.3, m.y(t[0])), QPointF(m.cx(0) + m.ranura * 0.3, m.y(t[0]))};
    const bool listones = m.g.tipo == TipoGrafico::Listones;
    const QColor principal = listones ? colorSerie(0) : QColor(0x34, 0x49, 0x5e);
    if (listones) {
        QPolygonF bajoLinea = linea;
        bajoLinea << QPointF(linea.last().x(), m.y(0)) << QPointF(linea.first().x(), m.y(0));
        QColor relleno = principal;
        relleno.setAlpha(80);
        p.setPen(Qt::NoPen);
        p.setBrush(relleno);
        p.drawPolygon(bajoLinea);
    }
    p.setPen(QPen(principal, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(linea);
    for (qsizetype i = 0; i < n; ++i) {
        p.setPen(QPen(Qt::white, 0.8));
        p.setBrush(colorCategoria(m, i));
        p.drawEllipse(QPointF(m.cx(i), m.y(t[i])), 3.6, 3.6);
    }
}
}  // namespace

namespace Grafico {
void pintaSeries(QPainter& p, const Marco& m) {
    p.save();
    p.setClipRect(m.graf.adjusted(-4, -4, 4, 4));
    if (!m.porPeriodos()) {
        // The earlier bars behind the bars; the earlier dashes over the line.
        if (m.g.tipo == TipoGrafico::Barras) pintaAnteriores(p, m);
        if (m.g.tipo == TipoGrafico::Barras) pintaBarrasPorGrupo(p, m);
        else pintaLineaPorGrupo(p, m);
        if (m.g.tipo != TipoGrafico::Barras) pintaAnteriores(p, m);
    } else if (m.g.tipo == TipoGrafico::Lineas) {
        pintaLineasPorPeriodo(p, m);
    } else if (m.g.tipo == TipoGrafico::Listones) {
        pintaListonesPorPeriodo(p, m);
    } else {
        pintaBarrasPorPeriodo(p, m);
    }
    p.restore();
}

void pintaTotalesPorGrupo(QPainter& p, const Marco& m) {
    for (qsizetype i = 0; i < m.categorias; ++i) {
        const Moneda total = m.g.series[0].valores.value(i);
        // With cents when they fit, else without; nothing when neither fits.
        QString t = total.textoEs(2);
        if (ancho(t, LetraValor, Letra::Estrecha) > m.ranura - 2) t = total.textoEs(0);
        const double w = ancho(t, LetraValor, Letra::Estrecha);
        if (w > m.ranura - 2) continue;
        const double yv = m.y(m.valores[0][i]);
        const double dy = m.g.tipo == TipoGrafico::Barras ? 2 : 5;
        const bool negativo = total < Moneda();
        const QRectF r = negativo ? QRectF(m.cx(i) - w / 2 - 1, yv + dy, w + 2, 9) : QRectF(m.cx(i) - w / 2 - 1, yv - dy - 9, w + 2, 9);
        fuente(p, LetraValor, Letra::Estrecha);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 215));
        p.drawRoundedRect(r.adjusted(-1, 0.5, 1, -0.5), 2, 2);
        p.setPen(negativo ? colorNegativo() : QColor(0x22, 0x22, 0x22));
        texto(p, r, Qt::AlignCenter, t);
    }
}
}  // namespace Grafico

void pintaMuestraAnterior(QPainter& p, const QRectF& r, TipoGrafico tipo) {
    p.save();
    if (tipo == TipoGrafico::Barras) {
        p.setPen(QPen(TrazoAnterior, 0.5));
        p.setBrush(RellenoAnterior);
        p.drawRect(r);
    } else {
        p.setPen(QPen(TrazoAnterior, 2.0, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(r.left() + 2, r.center().y()), QPointF(r.right() - 2, r.center().y()));
    }
    p.restore();
}

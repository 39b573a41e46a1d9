// The chart's scale and axes: round steps on the y axis with Spanish amounts,
// and the labels of the x axis (dates per period, group codes per group).
#include "GraficoMarco.h"
#include <QPainter>
#include <algorithm>
#include <cmath>

using namespace Dibujo;

namespace {
// A step of 1, 2, 2.5, 5 or 10 times a power of ten, at least `bruto`.
double redondeaPaso(double bruto) {
    if (!(bruto > 0)) return 1;
    const double e = std::pow(10.0, std::floor(std::log10(bruto)));
    const double f = bruto / e;
    const double n = f <= 1 ? 1 : f <= 2 ? 2 : f <= 2.5 ? 2.5 : f <= 5 ? 5 : 10;
    return n * e;
}

// The first category of each month (per period, from the start dates).
QList<qsizetype> primerosDeMes(const GraficoReporte& g, qsizetype n) {
    QList<qsizetype> meses;
    for (qsizetype i = 0; i < n && i < g.fechas.size(); ++i) {
        const QDate f = g.fechas[i], ant = i > 0 ? g.fechas[i - 1] : QDate();
        if (f.isValid() && (!ant.isValid() || f.month() != ant.month() || f.year() != ant.year())) meses << i;
    }
    return meses;
}

// The first period of every month, or of every 2nd, 3rd, 6th or 12th month:
// the first choice whose labels are `hueco` apart. None when no choice fits.
QList<qsizetype> mesesQueCaben(const Grafico::Marco& m, double hueco) {
    const QList<qsizetype> meses = primerosDeMes(m.g, m.categorias);
    for (int cada : {1, 2, 3, 6, 12}) {
        if (meses.size() < 2) break;
        QList<qsizetype> elegidos;
        for (qsizetype k = 0; k < meses.size(); k += cada) elegidos << meses[k];
        bool caben = true;
        for (qsizetype k = 1; k < elegidos.size(); ++k)
            caben = caben && (elegidos[k] - elegidos[k - 1]) * m.ranura >= hueco;
        if (caben && elegidos.size() >= 2) return elegidos;
    }
    return {};
}

// The categories labelled on the x axis: every period's start date when they
// fit; else the first period of every month (or of every few months) when
// periods are short; else every k-th. Every group code per group.
QList<qsizetype> categoriasRotuladas(const Grafico::Marco& m) {
    const qsizetype n = m.categorias;
    double anchoEtiqueta = 0;
    for (const QString& c : m.g.categorias) anchoEtiqueta = std::max(anchoEtiqueta, ancho(c, Grafico::LetraEje, Letra::Estrecha));
    const double hueco = anchoEtiqueta + 8;
    QList<qsizetype> marcadas;
    if (!m.porPeriodos() || hueco <= m.ranura) {
        for (qsizetype i = 0; i < n; ++i) marcadas << i;
        return marcadas;
    }
    marcadas = mesesQueCaben(m, hueco);
    if (marcadas.isEmpty()) {
        const qsizetype paso = std::max<qsizetype>(1, qsizetype(std::ceil(hueco / m.ranura)));
        for (qsizetype i = 0; i < n; i += paso) marcadas << i;
    }
    return marcadas;
}
}  // namespace

namespace Grafico {
Escala escalaDe(double lo, double hi) {
    Escala s;
    lo = std::min(lo, 0.0);
    hi = std::max(hi, 0.0);
    if (hi - lo < 1e-9) hi = lo + 1;
    s.paso = redondeaPaso((hi - lo) / 6.0);
    s.minimo = std::floor(lo / s.paso + 1e-9) * s.paso;  // zero itself is the bottom of an all-positive chart
    s.maximo = std::ceil(hi / s.paso - 1e-9) * s.paso;
    if (s.maximo - s.minimo < s.paso) s.maximo = s.minimo + s.paso;
    s.decimales = s.paso < 1 ? 2 : 0;
    for (double t = s.minimo; t <= s.maximo + s.paso * 1e-6; t += s.paso)
        s.marcas.push_back(std::abs(t) < s.paso * 1e-9 ? 0.0 : t);
    return s;
}

QString textoEje(double v, int decimales) { return Moneda::desdeDouble(v).textoEs(decimales); }

void pintaEjeY(QPainter& p, const Marco& m) {
    fuente(p, LetraEje, Letra::Estrecha);
    for (double t : m.escala.marcas) {
        const double yy = m.y(t);
        p.setPen(QPen(QColor(0xe3, 0xe6, 0xea), 0.5));
        p.drawLine(QPointF(m.graf.left(), yy), QPointF(m.graf.right(), yy));
        p.setPen(t < 0 ? colorNegativo() : colorTextoSuave());
        texto(p, QRectF(m.area.left() + 4, yy - 6, m.graf.left() - 5 - (m.area.left() + 4), 12),
              Qt::AlignRight | Qt::AlignVCenter, textoEje(t, m.escala.decimales));
    }
    p.setPen(QPen(QColor(0xa0, 0xa6, 0xb0), 0.6));
    p.drawLine(m.graf.bottomLeft(), m.graf.topLeft());
}

void pintaEjeX(QPainter& p, const Marco& m) {
    for (qsizetype i : categoriasRotuladas(m)) {
        const double x = m.cx(i);
        p.setPen(QPen(QColor(0xa0, 0xa6, 0xb0), 0.5));
        p.drawLine(QPointF(x, m.graf.bottom()), QPointF(x, m.graf.bottom() + 3));
        QString t = m.g.categorias[i];
        double w = ancho(t, LetraEje, Letra::Estrecha) + 2;
        // Group codes are cut to their slot.
        if (!m.porPeriodos()) {
            t = recorta(t, LetraEje, Letra::Estrecha, m.ranura - 3);
            w = std::min(w, m.ranura - 1);
        }
        const double izq = std::clamp(x - w / 2, m.area.left() + 2, m.area.right() - w - 2);
        p.setPen(colorTextoSuave());
        fuente(p, LetraEje, Letra::Estrecha);
        texto(p, QRectF(izq, m.graf.bottom() + 4, w, 11), Qt::AlignCenter, t);
    }
}
}  // namespace Grafico

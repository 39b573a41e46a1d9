#include "Grafico.h"
#include "Dibujo.h"
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

using namespace Dibujo;

namespace {
constexpr double LetraEje = 6.5, LetraLeyenda = 7.0, LetraValor = 6.2;
constexpr double AnchoMinimoBarra = 3.0;

struct Escala {
    double minimo = 0, maximo = 1, paso = 1;
    int decimales = 0;
    std::vector<double> marcas;
};

double redondeaPaso(double bruto) {
    if (!(bruto > 0)) return 1;
    const double e = std::pow(10.0, std::floor(std::log10(bruto)));
    const double f = bruto / e;
    const double n = f <= 1 ? 1 : f <= 2 ? 2 : f <= 2.5 ? 2.5 : f <= 5 ? 5 : 10;
    return n * e;
}

Escala escala(double lo, double hi) {
    Escala s;
    lo = std::min(lo, 0.0);
    hi = std::max(hi, 0.0);
    if (hi - lo < 1e-9) hi = lo + 1;
    s.paso = redondeaPaso((hi - lo) / 6.0);
    s.minimo = std::floor(lo / s.paso - 1e-9) * s.paso;
    s.maximo = std::ceil(hi / s.paso - 1e-9) * s.paso;
    if (s.maximo - s.minimo < s.paso) s.maximo = s.minimo + s.paso;
    s.decimales = s.paso < 1 ? 2 : 0;
    for (double t = s.minimo; t <= s.maximo + s.paso * 1e-6; t += s.paso)
        s.marcas.push_back(std::abs(t) < s.paso * 1e-9 ? 0.0 : t);
    return s;
}

QString textoEje(double v, int decimales) { return Moneda::desdeDouble(v).textoEs(decimales); }

struct Entrada {
    QColor color;
    QString codigo, detalle;
    bool otros = false;
};

QColor colorDe(int i, bool otros) { return otros ? colorOtros() : colorSerie(i); }

void pintaMuestra(QPainter& p, const QRectF& r, const QColor& c, TipoGrafico tipo, Disposicion d, bool otros) {
    p.save();
    if (tipo == TipoGrafico::Lineas && d == Disposicion::Periodos) {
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

    const bool porPeriodos = g.disposicion == Disposicion::Periodos;
    const qsizetype n = g.categorias.size();
    if (n == 0 || g.series.isEmpty()) { p.restore(); return; }

    // Legend entries: the series per period, the categories per group.
    QList<Entrada> leyenda;
    if (porPeriodos) {
        for (qsizetype s = 0; s < g.series.size(); ++s)
            leyenda << Entrada{colorDe(int(s), g.series[s].otros), g.series[s].codigo, g.series[s].detalle, g.series[s].otros};
    } else {
        for (qsizetype c = 0; c < n; ++c) {
            const bool otros = g.hayOtros && c == n - 1;
            leyenda << Entrada{colorDe(int(c), otros), g.categorias[c], g.detallesCategorias.value(c), otros};
        }
    }
    double anchoCodigo = 0, anchoDetalle = 0;
    for (const Entrada& e : leyenda) {
        anchoCodigo = std::max(anchoCodigo, ancho(e.codigo, LetraLeyenda, Letra::EstrechaNegrita));
        anchoDetalle = std::max(anchoDetalle, ancho(e.detalle, LetraLeyenda, Letra::Estrecha));
    }
    anchoCodigo = std::min(anchoCodigo, 80.0);
    const double anchoLeyenda = std::clamp(18 + anchoCodigo + 5 + anchoDetalle + 6, 110.0, 215.0);
    const QRectF zonaLeyenda(area.right() - anchoLeyenda - 6, area.top() + 8, anchoLeyenda, area.height() - 16);

    // Values (drawing coordinates only: the amounts themselves stay exact).
    std::vector<std::vector<double>> v(g.series.size(), std::vector<double>(n, 0.0));
    for (qsizetype s = 0; s < g.series.size(); ++s)
        for (qsizetype i = 0; i < n && i < g.series[s].valores.size(); ++i) v[s][i] = g.series[s].valores[i].aDouble();

    const double anchoAprox = zonaLeyenda.left() - area.left() - 80;
    const bool apilado = porPeriodos && (g.tipo == TipoGrafico::Listones || barrasApiladas(g, anchoAprox));
    double lo = 0, hi = 0;
    for (qsizetype i = 0; i < n; ++i) {
        double pos = 0, neg = 0;
        for (qsizetype s = 0; s < g.series.size(); ++s) {
            const double x = v[s][i];
            if (apilado) (x >= 0 ? pos : neg) += x;
            else { lo = std::min(lo, x); hi = std::max(hi, x); }
        }
        if (apilado) { lo = std::min(lo, neg); hi = std::max(hi, pos); }
    }
    if (!porPeriodos) {
        // Room for the totals written over (or under) the marks.
        const double margen = (std::max(hi, 0.0) - std::min(lo, 0.0)) * 0.08;
        if (hi > 0) hi += margen;
        if (lo < 0) lo -= margen;
    }
    const Escala e = escala(lo, hi);
    double anchoEtiquetaY = 0;
    for (double t : e.marcas) anchoEtiquetaY = std::max(anchoEtiquetaY, ancho(textoEje(t, e.decimales), LetraEje, Letra::Estrecha));

    const QRectF graf(area.left() + 10 + anchoEtiquetaY + 5, area.top() + 14,
                      zonaLeyenda.left() - 16 - (area.left() + 10 + anchoEtiquetaY + 5), area.height() - 14 - 22);
    const auto y = [&](double val) { return graf.bottom() - (val - e.minimo) / (e.maximo - e.minimo) * graf.height(); };
    const double ranura = graf.width() / double(n);
    const auto cx = [&](qsizetype i) { return graf.left() + (double(i) + 0.5) * ranura; };

    // Grid, zero line and amounts on the y axis.
    fuente(p, LetraEje, Letra::Estrecha);
    for (double t : e.marcas) {
        const double yy = y(t);
        p.setPen(QPen(QColor(0xe3, 0xe6, 0xea), 0.5));
        p.drawLine(QPointF(graf.left(), yy), QPointF(graf.right(), yy));
        p.setPen(t < 0 ? colorNegativo() : colorTextoSuave());
        texto(p, QRectF(area.left() + 4, yy - 6, graf.left() - 5 - (area.left() + 4), 12),
                   Qt::AlignRight | Qt::AlignVCenter, textoEje(t, e.decimales));
    }
    p.setPen(QPen(QColor(0xa0, 0xa6, 0xb0), 0.6));
    p.drawLine(graf.bottomLeft(), graf.topLeft());

    // x labels: every period's start date when they fit; else the first
    // period of every month (or of every few months) when periods are short;
    // else every k-th. The group codes per group.
    {
        double anchoEtiqueta = 0;
        for (const QString& c : g.categorias) anchoEtiqueta = std::max(anchoEtiqueta, ancho(c, LetraEje, Letra::Estrecha));
        QList<qsizetype> marcadas;
        const double hueco = anchoEtiqueta + 8;
        if (!porPeriodos || hueco <= ranura) {
            for (qsizetype i = 0; i < n; ++i) marcadas << i;
        } else {
            QList<qsizetype> meses;
            for (qsizetype i = 0; i < n && i < g.fechas.size(); ++i) {
                const QDate f = g.fechas[i], ant = i > 0 ? g.fechas[i - 1] : QDate();
                if (f.isValid() && (!ant.isValid() || f.month() != ant.month() || f.year() != ant.year())) meses << i;
            }
            // Months as they are, or every 2nd, 3rd, 6th, 12th month.
            for (int cada : {1, 2, 3, 6, 12}) {
                if (meses.size() < 2) break;
                QList<qsizetype> elegidos;
                for (qsizetype k = 0; k < meses.size(); k += cada) elegidos << meses[k];
                bool caben = true;
                for (qsizetype k = 1; k < elegidos.size(); ++k)
                    caben = caben && (elegidos[k] - elegidos[k - 1]) * ranura >= hueco;
                if (caben && elegidos.size() >= 2) { marcadas = elegidos; break; }
            }
            if (marcadas.isEmpty()) {
                const qsizetype paso = std::max<qsizetype>(1, qsizetype(std::ceil(hueco / ranura)));
                for (qsizetype i = 0; i < n; i += paso) marcadas << i;
            }
        }
        for (qsizetype i : marcadas) {
            const double x = cx(i);
            p.setPen(QPen(QColor(0xa0, 0xa6, 0xb0), 0.5));
            p.drawLine(QPointF(x, graf.bottom()), QPointF(x, graf.bottom() + 3));
            QString t = g.categorias[i];
            double w = ancho(t, LetraEje, Letra::Estrecha) + 2;
            if (!porPeriodos) {
                t = recorta(t, LetraEje, Letra::Estrecha, ranura - 3);
                w = std::min(w, ranura - 1);
            }
            const double izq = std::clamp(x - w / 2, area.left() + 2, area.right() - w - 2);
            p.setPen(colorTextoSuave());
            fuente(p, LetraEje, Letra::Estrecha);
            texto(p, QRectF(izq, graf.bottom() + 4, w, 11), Qt::AlignCenter, t);
        }
    }

    // The series.
    p.save();
    p.setClipRect(graf.adjusted(-4, -4, 4, 4));
    const qsizetype nS = g.series.size();
    if (porPeriodos && g.tipo == TipoGrafico::Lineas) {
        const bool marcas = n <= 40;
        const double grosor = n > 120 ? 0.9 : 1.4;
        for (qsizetype s = nS - 1; s >= 0; --s) {
            const QColor c = colorDe(int(s), g.series[s].otros);
            QPolygonF linea;
            for (qsizetype i = 0; i < n; ++i) linea << QPointF(cx(i), y(v[s][i]));
            QPen pen(c, grosor);
            pen.setJoinStyle(Qt::RoundJoin);
            if (g.series[s].otros) pen.setStyle(Qt::DashLine);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            if (n == 1) p.drawLine(QPointF(cx(0) - ranura * 0.3, linea[0].y()), QPointF(cx(0) + ranura * 0.3, linea[0].y()));
            else p.drawPolyline(linea);
            if (marcas) {
                p.setPen(Qt::NoPen);
                p.setBrush(c);
                for (const QPointF& q : linea) p.drawEllipse(q, 1.9, 1.9);
            }
        }
    } else if (porPeriodos && g.tipo == TipoGrafico::Listones) {
        // Stacked bands, the largest group at the bottom.
        // A single period is drawn as a short band around its centre.
        std::vector<double> pos(n, 0.0), neg(n, 0.0);
        std::vector<double> xs;
        if (n == 1) xs = {cx(0) - ranura * 0.35, cx(0) + ranura * 0.35};
        else for (qsizetype i = 0; i < n; ++i) xs.push_back(cx(i));
        const qsizetype m = qsizetype(xs.size());
        for (qsizetype s = 0; s < nS; ++s) {
            std::vector<double> base(n), cima(n);
            for (qsizetype i = 0; i < n; ++i) {
                const double val = v[s][i];
                double& acc = val >= 0 ? pos[i] : neg[i];
                base[i] = acc;
                cima[i] = acc + val;
                acc += val;
            }
            const auto k = [&](qsizetype i) { return n == 1 ? 0 : i; };
            QPolygonF banda;
            for (qsizetype i = 0; i < m; ++i) banda << QPointF(xs[i], y(cima[k(i)]));
            for (qsizetype i = m - 1; i >= 0; --i) banda << QPointF(xs[i], y(base[k(i)]));
            QColor c = colorDe(int(s), g.series[s].otros);
            QColor relleno = c;
            relleno.setAlpha(200);
            p.setPen(Qt::NoPen);
            p.setBrush(relleno);
            p.drawPolygon(banda);
            p.setPen(QPen(c.darker(135), n > 60 ? 0.35 : 0.7));
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(banda.mid(0, m));
        }
    } else if (porPeriodos) {
        const bool apiladas = apilado;
        std::vector<double> pos(n, 0.0), neg(n, 0.0);
        const double anchoGrupo = std::min(ranura * 0.8, double(nS) * 26.0);
        // Narrow stacked bars fill their slot (gaps of a fraction of a point only blur).
        const double anchoBarra = apiladas ? (ranura < 4 ? ranura + 0.05 : ranura * 0.7) : anchoGrupo / double(nS);
        for (qsizetype s = 0; s < nS; ++s) {
            const QColor c = colorDe(int(s), g.series[s].otros);
            p.setPen(anchoBarra > 4 ? QPen(c.darker(130), 0.4) : Qt::NoPen);
            p.setBrush(c);
            for (qsizetype i = 0; i < n; ++i) {
                const double val = v[s][i];
                double desde = 0, hasta = val;
                double x = cx(i) - anchoGrupo / 2 + double(s) * anchoBarra;
                if (apiladas) {
                    double& acc = val >= 0 ? pos[i] : neg[i];
                    desde = acc;
                    hasta = acc + val;
                    acc = hasta;
                    x = cx(i) - anchoBarra / 2;
                }
                if (val == 0) continue;
                p.drawRect(QRectF(QPointF(x, y(std::max(desde, hasta))), QPointF(x + anchoBarra, y(std::min(desde, hasta)))));
            }
        }
    } else {
        // Per group: one value per category.
        const std::vector<double>& t = v[0];
        const auto colorCat = [&](qsizetype i) { return colorDe(int(i), g.hayOtros && i == n - 1); };
        if (g.tipo == TipoGrafico::Barras) {
            const double ab = std::min(ranura * 0.62, 56.0);
            for (qsizetype i = 0; i < n; ++i) {
                const QColor c = colorCat(i);
                p.setPen(QPen(c.darker(130), 0.5));
                p.setBrush(c);
                p.drawRect(QRectF(QPointF(cx(i) - ab / 2, y(std::max(0.0, t[i]))), QPointF(cx(i) + ab / 2, y(std::min(0.0, t[i])))));
            }
        } else {
            QPolygonF linea;
            for (qsizetype i = 0; i < n; ++i) linea << QPointF(cx(i), y(t[i]));
            if (n == 1) linea = QPolygonF{QPointF(cx(0) - ranura * 0.3, y(t[0])), QPointF(cx(0) + ranura * 0.3, y(t[0]))};
            const QColor principal = g.tipo == TipoGrafico::Listones ? colorSerie(0) : QColor(0x34, 0x49, 0x5e);
            if (g.tipo == TipoGrafico::Listones) {
                QPolygonF bajoLinea = linea;
                bajoLinea << QPointF(linea.last().x(), y(0)) << QPointF(linea.first().x(), y(0));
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
                p.setBrush(colorCat(i));
                p.drawEllipse(QPointF(cx(i), y(t[i])), 3.6, 3.6);
            }
        }
    }
    p.restore();

    // Zero line over the series.
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 0.8));
    p.drawLine(QPointF(graf.left(), y(0)), QPointF(graf.right(), y(0)));

    // Totals over each group's mark, when they fit.
    if (!porPeriodos) {
        for (qsizetype i = 0; i < n; ++i) {
            const Moneda m = g.series[0].valores.value(i);
            QString t = m.textoEs(2);
            if (ancho(t, LetraValor, Letra::Estrecha) > ranura - 2) t = m.textoEs(0);
            const double w = ancho(t, LetraValor, Letra::Estrecha);
            if (w > ranura - 2) continue;
            const double yv = y(v[0][i]);
            const double dy = g.tipo == TipoGrafico::Barras ? 2 : 5;
            const QRectF r = m < Moneda() ? QRectF(cx(i) - w / 2 - 1, yv + dy, w + 2, 9) : QRectF(cx(i) - w / 2 - 1, yv - dy - 9, w + 2, 9);
            fuente(p, LetraValor, Letra::Estrecha);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 215));
            p.drawRoundedRect(r.adjusted(-1, 0.5, 1, -0.5), 2, 2);
            p.setPen(m < Moneda() ? colorNegativo() : QColor(0x22, 0x22, 0x22));
            texto(p, r, Qt::AlignCenter, t);
        }
    }

    // Legend.
    {
        const double alto = std::min(11.0, (zonaLeyenda.height() - 12) / std::max<qsizetype>(1, leyenda.size()));
        double yy = zonaLeyenda.top();
        fuente(p, LetraLeyenda, Letra::Negrita);
        p.setPen(colorTextoSuave());
        texto(p, QRectF(zonaLeyenda.left(), yy, zonaLeyenda.width(), 11), Qt::AlignLeft | Qt::AlignVCenter,
                   porPeriodos ? QStringLiteral("Grupos") : QStringLiteral("Grupos (por total)"));
        yy += 13;
        const double letra = std::min(LetraLeyenda, alto * 0.65);
        for (const Entrada& en : leyenda) {
            pintaMuestra(p, QRectF(zonaLeyenda.left(), yy + alto / 2 - 3.5, 14, 7), en.color, g.tipo, g.disposicion, en.otros);
            double x = zonaLeyenda.left() + 18;
            fuente(p, letra, Letra::EstrechaNegrita);
            p.setPen(QColor(0x22, 0x22, 0x22));
            const QString codigo = recorta(en.codigo, letra, Letra::EstrechaNegrita, anchoCodigo);
            texto(p, QRectF(x, yy, anchoCodigo + 1, alto), Qt::AlignLeft | Qt::AlignVCenter, codigo);
            x += anchoCodigo + 5;
            fuente(p, letra, Letra::Estrecha);
            p.setPen(colorTextoSuave());
            const double resto = zonaLeyenda.right() - x;
            texto(p, QRectF(x, yy, resto + 1, alto), Qt::AlignLeft | Qt::AlignVCenter,
                       recorta(en.detalle, letra, Letra::Estrecha, resto));
            yy += alto;
        }
    }
    p.restore();
}

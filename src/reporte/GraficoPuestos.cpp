// "Puestos por Periodo": the positions per period, the chart's data and its
// layout, and the drawing of the axes, lines and codes (see GraficoPuestos.h).
#include "GraficoPuestos.h"
#include "GraficoMarco.h"
#include "base/Fechas.h"
#include <QHash>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <utility>

using namespace Dibujo;
using GraficoPuestos::Plano;
using GraficoPuestos::Rotulo;

namespace {
constexpr double LetraCodigo = 6.8;       // the codes at the ends of the lines
constexpr double AltoCodigo = 9.0;        // the box of a code at its full size
constexpr double AnchoCodigoMaximo = 70.0;
constexpr double SeparacionCodigo = 5.0;  // between a code and its point
constexpr double EspacioMarcas = 10.0;    // least distance between ticks of the y axis

// The worst (largest) position of the chart; 1 when there is none.
int peorPuesto(const GraficoReporte& g) {
    int peor = 1;
    for (const QList<int>& serie : g.puestos)
        for (int puesto : serie) peor = std::max(peor, puesto);
    return peor;
}

// Ticks every position when they stand EspacioMarcas apart; else every
// other one (1, 3, 5...), or 1 and the multiples of 5, 10, 20, 50... (the
// smallest step that keeps them apart; the first multiple may come a little
// closer to 1).
QList<int> marcasDe(int peor, double alturaFila) {
    int paso = 1;
    for (int base = 1; paso * alturaFila < EspacioMarcas && base <= 100000; base *= 10) {
        for (int f : {1, 2, 5}) {
            paso = base * f;
            if (paso * alturaFila >= EspacioMarcas) break;
        }
    }
    QList<int> marcas{1};
    const int desde = paso <= 2 ? 1 + paso : paso;
    for (int m = desde; m <= peor; m += paso)
        if ((m - 1) * alturaFila >= EspacioMarcas * 0.75) marcas << m;
    return marcas;
}

// The first and last period in which a series has a position (-1 when none).
std::pair<qsizetype, qsizetype> extremos(const QList<int>& puestos) {
    qsizetype primero = -1, ultimo = -1;
    for (qsizetype i = 0; i < puestos.size(); ++i) {
        if (puestos[i] <= 0) continue;
        if (primero < 0) primero = i;
        ultimo = i;
    }
    return {primero, ultimo};
}

// Moves the codes of one column apart so that none overlaps the next, within
// [arriba, abajo] when they fit: down from the top, then back up from the
// bottom.
void separa(QList<Rotulo*>& columna, double arriba, double abajo) {
    std::sort(columna.begin(), columna.end(), [](const Rotulo* a, const Rotulo* b) { return a->punto.y() < b->punto.y(); });
    double limite = arriba;
    for (Rotulo* r : columna) {
        if (r->caja.top() < limite) r->caja.moveTop(limite);
        limite = r->caja.bottom();
    }
    limite = abajo;
    for (qsizetype i = columna.size() - 1; i >= 0; --i) {
        Rotulo* r = columna[i];
        if (r->caja.bottom() > limite) r->caja.moveBottom(limite);
        limite = r->caja.top();
    }
}

// The codes at one end of the lines (the start, or the end), each beside its
// point, then each column of codes (the codes at one period) set apart.
QList<Rotulo> rotulos(const GraficoReporte& g, const Plano& pl, bool alInicio) {
    QList<Rotulo> l;
    const double alto = pl.letra / LetraCodigo * AltoCodigo;
    for (qsizetype s = 0; s < g.series.size() && s < g.puestos.size(); ++s) {
        const auto [primero, ultimo] = extremos(g.puestos[s]);
        if (primero < 0) continue;
        const qsizetype k = alInicio ? primero : ultimo;
        const QPointF punto(pl.x(k), pl.y(g.puestos[s][k]));
        const QString codigo = recorta(g.series[s].codigo, pl.letra, Letra::EstrechaNegrita, AnchoCodigoMaximo);
        const double w = ancho(codigo, pl.letra, Letra::EstrechaNegrita) + 2;
        const double izq = alInicio ? punto.x() - SeparacionCodigo - w : punto.x() + SeparacionCodigo;
        l << Rotulo{s, codigo, QRectF(izq, punto.y() - alto / 2, w, alto), punto};
    }
    QHash<qint64, QList<Rotulo*>> columnas;
    for (Rotulo& r : l) columnas[qRound64(r.punto.x() * 100)] << &r;
    for (QList<Rotulo*>& c : columnas) separa(c, pl.graf.top() - 6, pl.graf.bottom() + 6);
    return l;
}

// The nearest height (within [arriba, abajo]) at which `caja` overlaps none
// of `colocados`; `caja` itself when there is none.
QRectF lugarLibre(const QRectF& caja, const QList<const Rotulo*>& colocados, double arriba, double abajo) {
    const auto libre = [&](const QRectF& c) {
        return c.top() >= arriba && c.bottom() <= abajo &&
               std::none_of(colocados.cbegin(), colocados.cend(), [&](const Rotulo* o) { return o->caja.intersects(c); });
    };
    if (libre(caja)) return caja;
    const double paso = caja.height() / 4;
    for (double d = paso; d < abajo - arriba; d += paso)
        for (double desplazamiento : {-d, d})
            if (libre(caja.translated(0, desplazamiento))) return caja.translated(0, desplazamiento);
    return caja;
}

// Codes of different periods may still meet: a line that starts or ends
// inside the range, beside the end of another. The codes at the first and
// last period stay; each other code, in the order of the series, moves to
// the nearest height where it overlaps no code placed before it.
void despeja(Plano& pl) {
    QList<const Rotulo*> colocados;
    QList<Rotulo*> pendientes;
    const double primera = pl.x(0), ultima = pl.x(pl.periodos - 1);
    for (Rotulo& r : pl.inicio) {
        if (r.punto.x() == primera) colocados << &r;
        else pendientes << &r;
    }
    for (Rotulo& r : pl.fin) {
        if (r.punto.x() == ultima) colocados << &r;
        else pendientes << &r;
    }
    std::stable_sort(pendientes.begin(), pendientes.end(), [](const Rotulo* a, const Rotulo* b) { return a->serie < b->serie; });
    for (Rotulo* r : pendientes) {
        r->caja = lugarLibre(r->caja, colocados, pl.graf.top() - 6, pl.graf.bottom() + 6);
        colocados << r;
    }
}

// The most codes that share one end of one period, for the letter size.
qsizetype columnaMayor(const GraficoReporte& g) {
    QHash<qsizetype, qsizetype> inicio, fin;
    qsizetype mayor = 1;
    for (const QList<int>& serie : g.puestos) {
        const auto [primero, ultimo] = extremos(serie);
        if (primero < 0) continue;
        mayor = std::max({mayor, ++inicio[primero], ++fin[ultimo]});
    }
    return mayor;
}

// The room each side of the periods' slots that a code needs beside the
// first (or last) period's point, beyond half a slot.
double margenCodigos(const GraficoReporte& g, double letra, double anchoTotal, qsizetype n) {
    double w = 0;
    for (const SerieGrafico& s : g.series)
        w = std::max(w, ancho(recorta(s.codigo, letra, Letra::EstrechaNegrita, AnchoCodigoMaximo), letra, Letra::EstrechaNegrita) + 2);
    const double necesario = w + SeparacionCodigo + 2;
    // The margin E on each side with E + (anchoTotal - 2E) / (2n) >= necesario:
    // the first point, half a slot in, leaves its code the room it needs.
    if (n <= 1) return std::max(0.0, necesario - anchoTotal / 2);
    return std::max(0.0, (necesario - anchoTotal / (2.0 * double(n))) / (1.0 - 1.0 / double(n)));
}

// --- Drawing --------------------------------------------------------------

// Gridlines and positions on the y axis (1 at the top), its title and line.
void pintaEjePuestos(QPainter& p, const Plano& pl, const QRectF& area) {
    fuente(p, Grafico::LetraEje, Letra::Estrecha);
    for (int m : pl.marcas) {
        const double yy = pl.y(m);
        p.setPen(QPen(QColor(0xe3, 0xe6, 0xea), 0.5));
        p.drawLine(QPointF(pl.graf.left(), yy), QPointF(pl.graf.right(), yy));
        p.setPen(colorTextoSuave());
        texto(p, QRectF(area.left() + 4, yy - 6, pl.graf.left() - 5 - (area.left() + 4), 12), Qt::AlignRight | Qt::AlignVCenter,
              QString::number(m));
    }
    texto(p, QRectF(area.left() + 4, area.top() + 2, 60, 10), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Puesto"));
    p.setPen(QPen(QColor(0xa0, 0xa6, 0xb0), 0.6));
    p.drawLine(pl.graf.bottomLeft(), pl.graf.topLeft());
    p.drawLine(pl.graf.bottomLeft(), pl.graf.bottomRight());
}

// One line per series, the first on top, broken where the group has no
// position; a dot on every position when there are few periods, and always
// on a position that stands alone.
void pintaLineas(QPainter& p, const Plano& pl, const GraficoReporte& g) {
    const qsizetype n = pl.periodos;
    const bool puntos = n <= 40;
    const double grosor = n > 120 ? 0.9 : n > 40 ? 1.2 : 1.7;
    for (qsizetype s = std::min(g.series.size(), g.puestos.size()) - 1; s >= 0; --s) {
        const QColor c = Grafico::colorDe(int(s), false);
        QPen pen(c, grosor);
        pen.setJoinStyle(Qt::RoundJoin);
        pen.setCapStyle(Qt::RoundCap);
        QList<QPolygonF> tramos(1);
        for (qsizetype i = 0; i < n; ++i) {
            const int puesto = g.puestos[s].value(i);
            if (puesto > 0) tramos.last() << QPointF(pl.x(i), pl.y(puesto));
            else if (!tramos.last().isEmpty()) tramos << QPolygonF();
        }
        for (const QPolygonF& t : tramos) {
            if (t.size() > 1) {
                p.setPen(pen);
                p.setBrush(Qt::NoBrush);
                p.drawPolyline(t);
            }
            if (!puntos && t.size() != 1) continue;
            p.setPen(QPen(Qt::white, 0.6));
            p.setBrush(c);
            for (const QPointF& q : t) p.drawEllipse(q, 2.3, 2.3);
        }
    }
}

// The codes, in their series' colour on a light ground, with a thin leader
// to their point when they were moved away from it.
void pintaRotulos(QPainter& p, const Plano& pl, const QList<Rotulo>& rotulos, bool alInicio) {
    for (const Rotulo& r : rotulos) {
        const QColor c = Grafico::colorDe(int(r.serie), false);
        const double yc = r.caja.center().y();
        if (std::abs(yc - r.punto.y()) > 0.8) {
            p.setPen(QPen(c, 0.5));
            const double borde = alInicio ? r.caja.right() : r.caja.left();
            p.drawLine(QPointF(borde, yc), QPointF(r.punto.x() + (alInicio ? -2.5 : 2.5), r.punto.y()));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 215));
        p.drawRoundedRect(r.caja.adjusted(-0.5, 0.5, 0.5, -0.5), 1.5, 1.5);
        fuente(p, pl.letra, Letra::EstrechaNegrita);
        p.setPen(c.darker(125));
        texto(p, r.caja, (alInicio ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, r.codigo);
    }
}
}  // namespace

namespace GraficoPuestos {
QList<QList<int>> puestos(const QList<GrupoReporte>& grupos, qsizetype periodos) {
    QList<QList<int>> r(grupos.size(), QList<int>(periodos, 0));
    QList<qsizetype> orden;
    for (qsizetype p = 0; p < periodos; ++p) {
        orden.clear();
        for (qsizetype i = 0; i < grupos.size(); ++i)
            if (!grupos[i].importes.value(p).esCero()) orden << i;
        std::stable_sort(orden.begin(), orden.end(), [&](qsizetype a, qsizetype b) {
            const Moneda x = grupos[a].importes[p], y = grupos[b].importes[p];
            if (x != y) return x > y;
            return grupos[a].codigo < grupos[b].codigo;
        });
        for (qsizetype k = 0; k < orden.size(); ++k) r[orden[k]][p] = int(k + 1);
    }
    return r;
}

GraficoReporte grafico(const DatosReporte& d) {
    GraficoReporte gr;
    gr.tipo = TipoGrafico::Puestos;
    gr.disposicion = Disposicion::Periodos;
    for (const PeriodoReporte& p : d.periodos) {
        gr.categorias << (p.desde.isValid() ? Fechas::textoCorto(p.desde) : QStringLiteral("—"));
        gr.fechas << p.desde;
    }
    const QList<QList<int>> todos = puestos(d.mostrados, d.periodos.size());
    QHash<QString, qsizetype> indice;
    for (qsizetype i = 0; i < d.mostrados.size(); ++i) indice.insert(d.mostrados[i].codigo, i);
    const qsizetype n = d.primeros > 0 ? d.primeros : d.plantilla.gruposEnGrafico;
    for (const GrupoReporte& g : d.filas) {
        if (g.esOtros() || gr.series.size() >= n) break;
        gr.series << SerieGrafico{g.codigo, g.detalle, g.importes, false};
        gr.puestos << todos.value(indice.value(g.codigo, -1), QList<int>(d.periodos.size(), 0));
    }
    return gr;
}

Plano plano(const GraficoReporte& g, const QRectF& area, const QRectF& zonaLeyenda) {
    Plano pl;
    pl.periodos = g.categorias.size();
    pl.peor = peorPuesto(g);
    const double anchoNumeros = ancho(QString::number(pl.peor), Grafico::LetraEje, Letra::Estrecha);
    const double izq = area.left() + 10 + std::max(anchoNumeros, ancho(QStringLiteral("Puesto"), Grafico::LetraEje, Letra::Estrecha) / 2) + 5;
    pl.graf = QRectF(izq, area.top() + 14, zonaLeyenda.left() - 16 - izq, area.height() - 14 - 22);
    // The codes at one end share the chart's height: smaller when many meet at one period.
    const double altoCodigo = std::min(AltoCodigo, (pl.graf.height() + 12) / double(columnaMayor(g)));
    pl.letra = std::min(LetraCodigo, altoCodigo / AltoCodigo * LetraCodigo);
    const double margen = margenCodigos(g, pl.letra, pl.graf.width(), std::max<qsizetype>(1, pl.periodos));
    pl.interior = pl.graf.adjusted(margen, 0, -margen, 0);
    pl.ranura = pl.interior.width() / double(std::max<qsizetype>(1, pl.periodos));
    pl.marcas = marcasDe(pl.peor, pl.graf.height() / double(pl.peor));
    pl.inicio = rotulos(g, pl, true);
    pl.fin = rotulos(g, pl, false);
    despeja(pl);
    return pl;
}

void pinta(QPainter& p, const QRectF& area, const QRectF& zonaLeyenda, const GraficoReporte& g) {
    const Plano pl = plano(g, area, zonaLeyenda);
    pintaEjePuestos(p, pl, area);
    // The x axis as the other charts per period have it: the start dates that fit.
    const Grafico::Marco m{g, area, pl.interior, Grafico::Escala{}, {}, false, pl.periodos, pl.ranura};
    Grafico::pintaEjeX(p, m);
    p.save();
    p.setClipRect(pl.graf.adjusted(-4, -4, 4, 4));
    pintaLineas(p, pl, g);
    p.restore();
    pintaRotulos(p, pl, pl.inicio, true);
    pintaRotulos(p, pl, pl.fin, false);
}
}  // namespace GraficoPuestos

#pragma once
// The report suite's data for the chart model "Puestos por Periodo": groups
// written as text, a sales journal of twelve sellers, and the checks of a
// chart's layout. Included by tst_reporte.cpp only, after tst_reporte_datos.h.
#include "reporte/Dibujo.h"
#include "reporte/GraficoPuestos.h"
#include <QTest>

namespace {
// "A:100,-5,0" -> group A with those amounts per period.
QList<GrupoReporte> gruposDeTexto(const QStringList& textos) {
    QList<GrupoReporte> grupos;
    for (const QString& t : textos) {
        GrupoReporte g;
        g.codigo = t.section(u':', 0, 0);
        for (const QString& importe : t.section(u':', 1).split(u','))
            g.importes << *Moneda::desdeTexto(importe);
        grupos << g;
    }
    return grupos;
}

// The positions of the groups `codigos` as "A:1,0" texts, like gruposDeTexto's.
QStringList textoDePuestos(const QStringList& codigos, const QList<QList<int>>& puestos) {
    QStringList l;
    for (qsizetype i = 0; i < codigos.size(); ++i) {
        QStringList p;
        for (int x : puestos.value(i)) p << QString::number(x);
        l << codigos[i] + u':' + p.join(u',');
    }
    return l;
}

// A chart of positions as the drawing gets it, from "A:1,0" texts: one
// monthly period per position, from January 2025.
GraficoReporte graficoDePuestos(const QStringList& textos) {
    GraficoReporte g;
    g.tipo = TipoGrafico::Puestos;
    for (const QString& t : textos) {
        g.series << SerieGrafico{t.section(u':', 0, 0), QStringLiteral("Grupo ") + t.section(u':', 0, 0), {}, false};
        QList<int> p;
        for (const QString& x : t.section(u':', 1).split(u',')) p << x.toInt();
        g.puestos << p;
    }
    for (qsizetype i = 0; i < g.puestos.value(0).size(); ++i) {
        g.fechas << d(2025, 1, 1).addMonths(int(i));
        g.categorias << g.fechas.last().toString(QStringLiteral("dd/MM/yyyy"));
    }
    return g;
}

// PUESTOS: twelve sellers over three months, stored as sales are (credits,
// negative). As shown (credits minus debits), per period:
//   V01 500 800 700   V02 600 300 400   V03 400 300 500   V04 300 350 0
//   V05..V11 60, 50, ... 5 each month   V12 1000 -1500 0 (last by total)
// so V12 leads January without being charted, V02 and V03 tie in February
// (V02 first by code), V04 and V12 have no movement in March.
QList<Fila> filasPuestos(const QString& usuario) {
    QList<Fila> filas;
    const auto vendedor = [&](int n, std::initializer_list<int> mostrados) {
        QList<Moneda> importes;
        for (int x : mostrados) importes << Moneda::desdeEntero(-x);
        filas << primerTrimestre(usuario, QStringLiteral("V%1").arg(n, 2, 10, QChar(u'0')),
                                 QStringLiteral("Vendedor %1").arg(n), importes);
    };
    vendedor(1, {500, 800, 700});
    vendedor(2, {600, 300, 400});
    vendedor(3, {400, 300, 500});
    vendedor(4, {300, 350, 0});
    const int chicos[] = {60, 50, 40, 30, 20, 10, 5};
    for (int i = 0; i < 7; ++i) vendedor(5 + i, {chicos[i], chicos[i], chicos[i]});
    vendedor(12, {1000, -1500, 0});
    return filas;
}

// The layout's promises: 1 at the top and the worst position at the bottom,
// integer ticks from 1; a code at each end of every line that has a
// position, beside its point (left of the start, right of the end), inside
// the chart (right of the y axis, left of the legend), and no two codes
// overlapping.
void verificaPlano(const GraficoReporte& g, const GraficoPuestos::Plano& pl, const QRectF& area, const QRectF& leyenda) {
    QVERIFY(pl.y(1) < pl.y(pl.peor) || pl.peor == 1);
    QVERIFY(pl.graf.contains(QPointF(pl.graf.center().x(), pl.y(1))));
    QVERIFY(pl.graf.contains(QPointF(pl.graf.center().x(), pl.y(pl.peor))));
    QVERIFY(!pl.marcas.isEmpty());
    QCOMPARE(pl.marcas.first(), 1);
    for (qsizetype i = 1; i < pl.marcas.size(); ++i) {
        QVERIFY(pl.marcas[i] > pl.marcas[i - 1] && pl.marcas[i] <= pl.peor);
        QVERIFY(pl.y(pl.marcas[i]) - pl.y(pl.marcas[i - 1]) >= 7.4);
    }
    qsizetype conPuesto = 0;
    for (const QList<int>& s : g.puestos) conPuesto += std::any_of(s.cbegin(), s.cend(), [](int p) { return p > 0; });
    for (const bool alInicio : {true, false}) {
        const QList<GraficoPuestos::Rotulo>& rotulos = alInicio ? pl.inicio : pl.fin;
        QCOMPARE(rotulos.size(), conPuesto);
        for (const GraficoPuestos::Rotulo& r : rotulos) {
            QCOMPARE(r.codigo, g.series[r.serie].codigo);
            QVERIFY2(alInicio ? r.caja.right() < r.punto.x() : r.caja.left() > r.punto.x(), qPrintable(r.codigo));
            QVERIFY2(area.contains(r.caja), qPrintable(r.codigo));
            QVERIFY2(r.caja.left() >= pl.graf.left() - 0.01 && r.caja.right() <= leyenda.left(), qPrintable(r.codigo));
            for (const GraficoPuestos::Rotulo& otro : pl.inicio + pl.fin)
                if (!(otro.serie == r.serie && otro.punto == r.punto))  // not itself
                    QVERIFY2(!otro.caja.adjusted(0, 0.01, 0, -0.01).intersects(r.caja), qPrintable(r.codigo + u'/' + otro.codigo));
        }
    }
}
}  // namespace

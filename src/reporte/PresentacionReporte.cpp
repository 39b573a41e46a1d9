/*
 * Works out what a report shows from its stored data. arma flips every sign when the general total
 * is negative, orders the groups, fills the comparison columns, drops groups without movement and,
 * with a "primeros" limit, folds the rest into one "Otros" line. parametros writes the header
 * lines from the request, and grafico picks the charted groups from d.filas and builds series laid
 * out by period or by group. grafico reads the lines that arma fills, so arma runs first.
 */
#include "PresentacionReporte.h"
#include "ColumnasReporte.h"
#include "GraficoPuestos.h"
#include "base/Fechas.h"
#include <algorithm>

namespace {
// Compares with a zero Moneda, so a negative amount is negated and any other is returned
// unchanged.
Moneda absoluto(Moneda m) { return m < Moneda() ? -m : m; }

// When invertido, the copy has its total and every period amount negated.
GrupoReporte conSigno(const GrupoReporte& g, bool invertido) {
    if (!invertido) return g;
    GrupoReporte r = g;
    r.total = -g.total;
    for (Moneda& m : r.importes) m = -m;
    return r;
}

// One line that sums `grupos` from `desde` on.
GrupoReporte otros(const QList<GrupoReporte>& grupos, qsizetype desde, qsizetype nP) {
    GrupoReporte o;
    o.codigo = textoOtros();
    // Sized to nP so each period is summed separately; every group added needs at least nP
    // importes.
    o.importes.resize(nP);
    for (qsizetype i = desde; i < grupos.size(); ++i) {
        o.total += grupos[i].total;
        o.anterior += grupos[i].anterior;
        for (qsizetype p = 0; p < nP; ++p) o.importes[p] += grupos[i].importes[p];
        // agrupados counts the groups summed; with desde at the list's end it stays 0 and every
        // sum stays zero.
        ++o.agrupados;
    }
    o.detalle = QStringLiteral("Otros (%1)").arg(textoGrupos(o.agrupados));
    return o;
}

// "4.1 a 4.9", "desde 4.1", "hasta 4.9", or `ninguno` when both are blank.
QString rango(const QString& desde, const QString& hasta, const QString& ninguno) {
    // For example rango("4.1", "", "todas") gives "desde 4.1", and two blanks give "todas".
    const QString d = desde.trimmed(), h = hasta.trimmed();
    if (!d.isEmpty() && !h.isEmpty()) return d + QStringLiteral(" a ") + h;
    if (!d.isEmpty()) return QStringLiteral("desde ") + d;
    if (!h.isEmpty()) return QStringLiteral("hasta ") + h;
    return ninguno;
}

// A date as typed, in the short form when it is one.
QString fecha(const QString& texto) {
    // Text that does not parse as a date is kept as typed, only trimmed.
    const std::optional<QDate> f = Fechas::parsea(texto.trimmed());
    return f ? Fechas::textoCorto(*f) : texto.trimmed();
}

// Which of `grupos` the chart shows one by one: the `limite` largest by
// absolute total (every group when there are no more).
QList<bool> masGrandes(const QList<GrupoReporte>& grupos, qsizetype limite) {
    // Indices are sorted so the chosen flags fall back onto the table's positions; stable_sort
    // keeps the table's order among equal magnitudes. With totals 5, -9, 2 and limite 2 the order
    // is 1, 0, 2 and the flags are true, true, false.
    QList<qsizetype> porMagnitud(grupos.size());
    for (qsizetype i = 0; i < porMagnitud.size(); ++i) porMagnitud[i] = i;
    std::stable_sort(porMagnitud.begin(), porMagnitud.end(), [&](qsizetype a, qsizetype b) {
        return absoluto(grupos[a].total) > absoluto(grupos[b].total);
    });
    QList<bool> graficado(grupos.size(), false);
    for (qsizetype i = 0; i < porMagnitud.size() && i < limite; ++i) graficado[porMagnitud[i]] = true;
    return graficado;
}

// Per period: the periods' start dates on the x axis, a series per charted
// group, then "Otros".
void seriesPorPeriodo(const DatosReporte& d, const QList<GrupoReporte>& grupos, const GrupoReporte& resto, GraficoReporte& gr) {
    for (const PeriodoReporte& p : d.periodos) {
        // A period without a valid start shows a dash, but its date still goes into fechas so both
        // lists stay aligned with the periods.
        gr.categorias << (p.desde.isValid() ? Fechas::textoCorto(p.desde) : QStringLiteral("—"));
        gr.fechas << p.desde;
    }
    for (const GrupoReporte& g : grupos) gr.series << SerieGrafico{g.codigo, g.detalle, g.importes, false};
    // The "Otros" series is the one marked true in its last field.
    if (gr.hayOtros)
        gr.series << SerieGrafico{textoOtros(), QStringLiteral("(%1)").arg(textoGrupos(resto.agrupados)), resto.importes, true};
}

// Per group: the charted groups' codes on the x axis, then "Otros", and one
// series with their totals.
void seriesPorGrupo(const QList<GrupoReporte>& grupos, const GrupoReporte& resto, GraficoReporte& gr) {
    // One series holds every category's total; the previous period's amounts go into gr.anteriores
    // instead.
    SerieGrafico total{QStringLiteral("Total"), QStringLiteral("Total del grupo"), {}, false};
    for (const GrupoReporte& g : grupos) {
        gr.categorias << g.codigo;
        gr.detallesCategorias << g.detalle;
        total.valores << g.total;
        gr.anteriores << g.anterior;
    }
    if (gr.hayOtros) {
        gr.categorias << textoOtros();
        gr.detallesCategorias << QStringLiteral("(%1)").arg(textoGrupos(resto.agrupados));
        total.valores << resto.total;
        gr.anteriores << resto.anterior;
    }
    // With no charted group and no "Otros" the chart gets no series at all.
    if (!total.valores.isEmpty()) gr.series << total;
}
}  // namespace

namespace PresentacionReporte {
void arma(DatosReporte& d) {
    const qsizetype nP = d.periodos.size();
    // For example, when returns make the general total -500, every amount is negated so the report
    // reads as positive.
    d.invertido = d.totalGeneral < Moneda();
    for (const GrupoReporte& g : d.grupos) d.mostrados << conSigno(g, d.invertido);
    // Ordered after the sign flip, so the largest shown amounts come first.
    ordena(d.mostrados);
    if (d.conComparacion()) {
        ColumnasReporte::anteriores(d.mostrados, d.anteriores, d.invertido);
        d.totalAnterior = ColumnasReporte::totalAnterior(d.anteriores, d.invertido);
    }
    d.totalesMostrados.clear();
    // Period and general totals pass through d.mostrado, as the groups passed through conSigno.
    for (const Moneda& m : d.totalesPeriodo) d.totalesMostrados << d.mostrado(m);
    d.totalMostrado = d.mostrado(d.totalGeneral);

    QList<GrupoReporte> conMovimiento;
    for (const GrupoReporte& g : d.mostrados) {
        // arma adds to d.omitidos and d.mostrados, so it expects them empty on entry.
        if (g.sinMovimiento()) ++d.omitidos;
        else conMovimiento << g;
    }
    // With primeros 10 and 14 groups with movement, the table has the first 10 lines plus one
    // "Otros" summing the other 4; with 10 or fewer there is no "Otros".
    if (d.primeros > 0 && conMovimiento.size() > d.primeros) {
        d.filas = conMovimiento.mid(0, d.primeros);
        d.filas << otros(conMovimiento, d.primeros, nP);
    } else {
        d.filas = conMovimiento;
    }
    // Shares are computed on both lists: the table's lines and every shown group.
    ColumnasReporte::participaciones(d.filas);
    ColumnasReporte::participaciones(d.mostrados);
    if (d.conComparacion()) ColumnasReporte::compruebaVariaciones(d);
}

QStringList parametros(const SolicitudReporte& s, const DatosReporte& d) {
    QStringList l;
    // Any of these fields marks a request built from a run (SolicitudReporte::deCorrida fills
    // them); otherwise only the free parameters text is available.
    const bool deCorrida = !s.agrupacion.trimmed().isEmpty() || !s.periodicidad.trimmed().isEmpty() ||
                           !s.fechaD.trimmed().isEmpty() || !s.fechaH.trimmed().isEmpty();
    // The template's formula list is matched without regard to case.
    if (d.plantilla.declaraFormula(QStringLiteral("Parametros"))) {
        if (deCorrida) {
            l << QStringLiteral("Cuentas: ") + rango(s.cuentaD, s.cuentaH, QStringLiteral("todas"));
            if (!s.vendedorD.trimmed().isEmpty() || !s.vendedorH.trimmed().isEmpty())
                l << QStringLiteral("Vendedores: ") + rango(s.vendedorD, s.vendedorH, {});
            l << QStringLiteral("Agrupación: ") + s.agrupacion.trimmed()
              << QStringLiteral("Periodicidad: ") + s.periodicidad.trimmed()
              << QStringLiteral("Fechas: del %1 al %2").arg(fecha(s.fechaD), fecha(s.fechaH))
              << QStringLiteral("Comprobantes: ") + (s.comprobantes.isEmpty() ? QStringLiteral("—") : s.comprobantes.join(QStringLiteral(", ")))
              << QStringLiteral("Los Primeros: ") + (d.primeros > 0 ? QString::number(d.primeros) : QStringLiteral("Todos"));
        } else if (!s.parametros.trimmed().isEmpty()) {
            l << s.parametros.trimmed();
        }
    }
    // The sign line is added unless the data is empty.
    if (!d.vacio()) l << textoSigno(d.invertido);
    if (s.anteriores.activa()) l << ColumnasReporte::textoComparacion(s.anteriores);
    return l;
}

GraficoReporte grafico(const DatosReporte& d) {
    // A positions chart is built entirely elsewhere.
    if (d.plantilla.grafico == TipoGrafico::Puestos) return GraficoPuestos::grafico(d);
    GraficoReporte gr;
    gr.tipo = d.plantilla.grafico;
    gr.disposicion = d.plantilla.disposicion;
    QList<GrupoReporte> graficados;
    GrupoReporte resto;
    // With a limit, the chart shows exactly the table's lines; without one it picks the
    // gruposEnGrafico largest.
    if (d.primeros > 0) {
        // The table's lines, its "Otros" included.
        for (const GrupoReporte& g : d.filas) {
            if (g.esOtros()) resto = g;
            else graficados << g;
        }
    } else {
        // The largest groups by absolute total, kept in the table's order.
        const QList<bool> elegido = masGrandes(d.filas, d.plantilla.gruposEnGrafico);
        QList<GrupoReporte> sumados;
        // Chosen groups keep the table's order; the others are summed into "Otros" only when there
        // are any.
        for (qsizetype i = 0; i < d.filas.size(); ++i) (elegido[i] ? graficados : sumados) << d.filas[i];
        if (!sumados.isEmpty()) resto = otros(sumados, 0, d.periodos.size());
    }
    // resto stays default-constructed when nothing was summed, and its esOtros decides whether an
    // "Otros" series or category is added.
    gr.hayOtros = resto.esOtros();
    if (gr.disposicion == Disposicion::Periodos) seriesPorPeriodo(d, graficados, resto, gr);
    else seriesPorGrupo(graficados, resto, gr);
    // The previous amounts from seriesPorGrupo are dropped when there is no comparison.
    if (!d.conComparacion()) gr.anteriores.clear();
    return gr;
}
}  // namespace PresentacionReporte

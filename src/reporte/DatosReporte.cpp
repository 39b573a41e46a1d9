#include "DatosReporte.h"
#include "base/Fechas.h"
#include <QMap>
#include <algorithm>

QString DatosReporte::formula(const QString& nombre) const {
    if (!plantilla.declaraFormula(nombre)) return {};
    return formulas.value(nombre.toLower());
}

namespace {
// Sorting key of a period: rows without a date come first.
qint64 clavePeriodo(const std::optional<QDate>& d) { return d && d->isValid() ? d->toJulianDay() : LLONG_MIN; }

Moneda absoluto(Moneda m) { return m < Moneda() ? -m : m; }

// The periods by start date, each with the end date of its first row; and
// the index of each period by its key.
QHash<qint64, int> armaPeriodos(DatosReporte& d, const QList<FilaAuxiliar>& filas) {
    QMap<qint64, PeriodoReporte> periodos;
    for (const FilaAuxiliar& f : filas) {
        const qint64 k = clavePeriodo(f.desde);
        if (!periodos.contains(k))
            periodos.insert(k, {f.desde.value_or(QDate()), f.hasta.value_or(QDate())});
    }
    QHash<qint64, int> indicePeriodo;
    for (auto it = periodos.cbegin(); it != periodos.cend(); ++it) {
        indicePeriodo.insert(it.key(), static_cast<int>(d.periodos.size()));
        d.periodos << it.value();
    }
    return indicePeriodo;
}

// The groups by code (as stored; codes are compared as text), in the order
// of their first row, with their amounts per period and their totals.
QList<GrupoReporte> armaGrupos(const QList<FilaAuxiliar>& filas, const QHash<qint64, int>& indicePeriodo, qsizetype nP) {
    struct Acumulado {
        GrupoReporte g;
        Moneda suma;
        bool conTotal = false;
    };
    QList<Acumulado> acumulados;
    QHash<QString, qsizetype> indiceGrupo;
    for (const FilaAuxiliar& f : filas) {
        auto it = indiceGrupo.constFind(f.grupo);
        qsizetype i;
        if (it == indiceGrupo.cend()) {
            i = acumulados.size();
            indiceGrupo.insert(f.grupo, i);
            Acumulado a;
            a.g.codigo = f.grupo;
            a.g.importes.resize(nP);
            acumulados << a;
        } else i = *it;
        Acumulado& a = acumulados[i];
        if (a.g.detalle.isEmpty()) a.g.detalle = f.detalle.trimmed();
        a.g.importes[indicePeriodo.value(clavePeriodo(f.desde))] += f.importe;
        a.suma += f.importe;
        if (f.total && !a.conTotal) { a.g.total = *f.total; a.conTotal = true; }
    }
    QList<GrupoReporte> grupos;
    for (Acumulado& a : acumulados) {
        if (!a.conTotal) a.g.total = a.suma;
        grupos << a.g;
    }
    return grupos;
}

// Ranking order: total, largest first; ties by code.
void ordenaGrupos(QList<GrupoReporte>& grupos) {
    std::stable_sort(grupos.begin(), grupos.end(), [](const GrupoReporte& a, const GrupoReporte& b) {
        if (a.total != b.total) return a.total > b.total;
        return a.codigo < b.codigo;
    });
}

void sumaTotales(DatosReporte& d) {
    const qsizetype nP = d.periodos.size();
    d.totalesPeriodo.resize(nP);
    for (const GrupoReporte& g : d.grupos) {
        d.totalGeneral += g.total;
        for (qsizetype p = 0; p < nP; ++p) d.totalesPeriodo[p] += g.importes[p];
    }
}

// Which groups the chart shows one by one: the `limite` largest by absolute
// total (every group when there are no more).
QList<bool> gruposGraficados(const QList<GrupoReporte>& grupos, qsizetype limite) {
    QList<qsizetype> porMagnitud(grupos.size());
    for (qsizetype i = 0; i < porMagnitud.size(); ++i) porMagnitud[i] = i;
    std::stable_sort(porMagnitud.begin(), porMagnitud.end(), [&](qsizetype a, qsizetype b) {
        return absoluto(grupos[a].total) > absoluto(grupos[b].total);
    });
    QList<bool> graficado(grupos.size(), grupos.size() <= limite);
    for (qsizetype i = 0; i < porMagnitud.size() && i < limite; ++i) graficado[porMagnitud[i]] = true;
    return graficado;
}

// Per period: the periods' start dates on the x axis, a series per charted
// group, then "Otros" with the rest summed per period.
void seriesPorPeriodo(const DatosReporte& d, const QList<bool>& graficado, const QString& detalleOtros, GraficoReporte& gr) {
    const qsizetype nP = d.periodos.size();
    for (const PeriodoReporte& p : d.periodos) {
        gr.categorias << (p.desde.isValid() ? Fechas::textoCorto(p.desde) : QStringLiteral("—"));
        gr.fechas << p.desde;
    }
    SerieGrafico otros{textoOtros(), detalleOtros, QList<Moneda>(nP), true};
    for (qsizetype i = 0; i < d.grupos.size(); ++i) {
        const GrupoReporte& g = d.grupos[i];
        if (graficado[i]) gr.series << SerieGrafico{g.codigo, g.detalle, g.importes, false};
        else for (qsizetype p = 0; p < nP; ++p) otros.valores[p] += g.importes[p];
    }
    if (gr.hayOtros) gr.series << otros;
}

// Per group: the charted groups' codes on the x axis, then "Otros", and one
// series with their totals (the rest summed).
void seriesPorGrupo(const DatosReporte& d, const QList<bool>& graficado, const QString& detalleOtros, GraficoReporte& gr) {
    SerieGrafico total{QStringLiteral("Total"), QStringLiteral("Total del grupo"), {}, false};
    Moneda resto;
    for (qsizetype i = 0; i < d.grupos.size(); ++i) {
        const GrupoReporte& g = d.grupos[i];
        if (graficado[i]) {
            gr.categorias << g.codigo;
            gr.detallesCategorias << g.detalle;
            total.valores << g.total;
        } else resto += g.total;
    }
    if (gr.hayOtros) {
        gr.categorias << textoOtros();
        gr.detallesCategorias << detalleOtros;
        total.valores << resto;
    }
    if (!d.grupos.isEmpty()) gr.series << total;
}

// The chart: the largest groups by absolute total, kept in ranking order.
GraficoReporte armaGrafico(const DatosReporte& d) {
    const PlantillaReporte& plantilla = d.plantilla;
    GraficoReporte gr;
    gr.tipo = plantilla.grafico;
    gr.disposicion = plantilla.disposicion;
    const qsizetype limite = plantilla.gruposEnGrafico;
    const QList<bool> graficado = gruposGraficados(d.grupos, limite);
    gr.hayOtros = d.grupos.size() > limite;
    const QString detalleOtros = QStringLiteral("Resto: %1 grupos").arg(d.grupos.size() - limite);
    if (plantilla.disposicion == Disposicion::Periodos) seriesPorPeriodo(d, graficado, detalleOtros, gr);
    else seriesPorGrupo(d, graficado, detalleOtros, gr);
    return gr;
}
}  // namespace

DatosReporte DatosReporte::arma(const PlantillaReporte& plantilla, const QList<FilaAuxiliar>& filas,
                                const QHash<QString, QString>& formulas, const QDateTime& impreso) {
    DatosReporte d;
    d.plantilla = plantilla;
    d.formulas = formulas;
    d.impreso = impreso;
    const QHash<qint64, int> indicePeriodo = armaPeriodos(d, filas);
    d.grupos = armaGrupos(filas, indicePeriodo, d.periodos.size());
    ordenaGrupos(d.grupos);
    sumaTotales(d);
    d.grafico = armaGrafico(d);
    return d;
}

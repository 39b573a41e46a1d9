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
}  // namespace

DatosReporte DatosReporte::arma(const PlantillaReporte& plantilla, const QList<FilaAuxiliar>& filas,
                                const QHash<QString, QString>& formulas, const QDateTime& impreso) {
    DatosReporte d;
    d.plantilla = plantilla;
    d.formulas = formulas;
    d.impreso = impreso;

    // Periods by start date; the end date of the first row of each.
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
    const qsizetype nP = d.periodos.size();

    // Groups by code (as stored; codes are compared as text).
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
    for (Acumulado& a : acumulados) {
        if (!a.conTotal) a.g.total = a.suma;
        d.grupos << a.g;
    }
    std::stable_sort(d.grupos.begin(), d.grupos.end(), [](const GrupoReporte& a, const GrupoReporte& b) {
        if (a.total != b.total) return a.total > b.total;
        return a.codigo < b.codigo;
    });

    d.totalesPeriodo.resize(nP);
    for (const GrupoReporte& g : d.grupos) {
        d.totalGeneral += g.total;
        for (qsizetype p = 0; p < nP; ++p) d.totalesPeriodo[p] += g.importes[p];
    }

    // The chart: the largest groups by absolute total, kept in ranking order.
    GraficoReporte& gr = d.grafico;
    gr.tipo = plantilla.grafico;
    gr.disposicion = plantilla.disposicion;
    const qsizetype limite = plantilla.gruposEnGrafico;
    QList<qsizetype> porMagnitud(d.grupos.size());
    for (qsizetype i = 0; i < porMagnitud.size(); ++i) porMagnitud[i] = i;
    std::stable_sort(porMagnitud.begin(), porMagnitud.end(), [&](qsizetype a, qsizetype b) {
        return absoluto(d.grupos[a].total) > absoluto(d.grupos[b].total);
    });
    QList<bool> graficado(d.grupos.size(), d.grupos.size() <= limite);
    for (qsizetype i = 0; i < porMagnitud.size() && i < limite; ++i) graficado[porMagnitud[i]] = true;
    gr.hayOtros = d.grupos.size() > limite;
    const QString detalleOtros = QStringLiteral("Resto: %1 grupos").arg(d.grupos.size() - limite);

    if (plantilla.disposicion == Disposicion::Periodos) {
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
    } else {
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
    return d;
}

/*
 * Builds DatosReporte from the table rows in a fixed order. First the periods are keyed by start
 * date, then their last days are set. Next the rows are grouped by code, with amounts indexed
 * through the period map, and the groups are sorted and totalled. Last, PresentacionReporte works
 * out what is shown, then the header parameters and the chart. armaGrupos needs the period index
 * from armaPeriodos, and ultimosDias needs the periods in date order.
 */
#include "DatosReporte.h"
#include "PresentacionReporte.h"
#include "base/Fechas.h"
#include <QMap>
#include <algorithm>

QString DatosReporte::formula(const QString& nombre) const {
    // Empty when the template does not declare the formula, even if a value was passed.
    if (!plantilla.declaraFormula(nombre)) return {};
    return formulas.value(nombre.toLower());
}

QStringList DatosReporte::encabezado() const {
    QStringList l = parametros;
    if (omitidos > 0) l << QStringLiteral("Grupos sin movimiento omitidos: %1").arg(omitidos);
    return l;
}

bool GrupoReporte::sinMovimiento() const {
    if (!total.esCero()) return false;
    // A zero total still counts as movement when any period amount is non-zero, such as +5 and −5.
    return std::all_of(importes.cbegin(), importes.cend(), [](const Moneda& m) { return m.esCero(); });
}

QString textoGrupos(int n) {
    return n == 1 ? QStringLiteral("1 grupo") : QStringLiteral("%1 grupos").arg(n);
}

QString textoPeriodo(const PeriodoReporte& p) {
    if (!p.desde.isValid()) return QStringLiteral("—");
    if (!p.ultimoDia.isValid() || p.ultimoDia == p.desde) return Fechas::textoCorto(p.desde);
    return Fechas::textoCorto(p.desde) + QStringLiteral(" al ") + Fechas::textoCorto(p.ultimoDia);
}

QString textoSigno(bool invertido) {
    return invertido ? QStringLiteral("Importes: Haber − Debe") : QStringLiteral("Importes: Debe − Haber");
}

namespace {
// Sorting key of a period: rows without a date come first.
qint64 clavePeriodo(const std::optional<QDate>& d) { return d && d->isValid() ? d->toJulianDay() : LLONG_MIN; }

// The periods by start date, each with the end date of its first row; and
// the index of each period by its key.
QHash<qint64, int> armaPeriodos(DatosReporte& d, const QList<FilaAuxiliar>& filas) {
    QMap<qint64, PeriodoReporte> periodos;
    for (const FilaAuxiliar& f : filas) {
        const qint64 k = clavePeriodo(f.desde);
        // The first row of a period sets its stored dates; later rows of that period do not change
        // them.
        if (!periodos.contains(k))
            periodos.insert(k, {f.desde.value_or(QDate()), f.hasta.value_or(QDate()), QDate()});
    }
    QHash<qint64, int> indicePeriodo;
    for (auto it = periodos.cbegin(); it != periodos.cend(); ++it) {
        // QMap iterates by key, so indices follow start date, with undated rows (LLONG_MIN) first.
        indicePeriodo.insert(it.key(), static_cast<int>(d.periodos.size()));
        d.periodos << it.value();
    }
    return indicePeriodo;
}

// Each period's last day: the day before the next one starts (a daily
// period's own day), and "Fecha Hasta" for the last one.
void ultimosDias(QList<PeriodoReporte>& periodos, const QString& fechaHasta) {
    for (qsizetype i = 0; i < periodos.size(); ++i) {
        PeriodoReporte& p = periodos[i];
        if (!p.desde.isValid()) continue;
        if (i + 1 < periodos.size()) {
            const QDate siguiente = periodos[i + 1].desde;
            // Example: periods starting 01/01 and 01/02 give 31/01. If the next start is not
            // later, the stored end is used.
            p.ultimoDia = siguiente.isValid() && siguiente > p.desde ? siguiente.addDays(-1) : p.hasta;
        } else {
            const std::optional<QDate> h = Fechas::parsea(fechaHasta.trimmed());
            // If "Fecha Hasta" is unparseable or before the start, the stored end is used.
            p.ultimoDia = h && *h >= p.desde ? *h : p.hasta;
        }
        // The last day is never invalid or before the start.
        if (!p.ultimoDia.isValid() || p.ultimoDia < p.desde) p.ultimoDia = p.desde;
    }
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
            // Every row's period key is in indicePeriodo, since both come from the same rows.
            a.g.importes.resize(nP);
            acumulados << a;
        } else i = *it;
        Acumulado& a = acumulados[i];
        // The first non-blank description wins.
        if (a.g.detalle.isEmpty()) a.g.detalle = f.detalle.trimmed();
        a.g.importes[indicePeriodo.value(clavePeriodo(f.desde))] += f.importe;
        a.suma += f.importe;
        // The first non-Null IMPORTEG2 is the total; later ones are ignored.
        if (f.total && !a.conTotal) { a.g.total = *f.total; a.conTotal = true; }
    }
    QList<GrupoReporte> grupos;
    for (Acumulado& a : acumulados) {
        // Every row had IMPORTEG2 Null, so the total is the sum of IMPORTEG1.
        if (!a.conTotal) a.g.total = a.suma;
        grupos << a.g;
    }
    return grupos;
}

void sumaTotales(DatosReporte& d) {
    const qsizetype nP = d.periodos.size();
    d.totalesPeriodo.resize(nP);
    for (const GrupoReporte& g : d.grupos) {
        d.totalGeneral += g.total;
        for (qsizetype p = 0; p < nP; ++p) d.totalesPeriodo[p] += g.importes[p];
    }
}
}  // namespace

void PresentacionReporte::ordena(QList<GrupoReporte>& grupos) {
    std::stable_sort(grupos.begin(), grupos.end(), [](const GrupoReporte& a, const GrupoReporte& b) {
        if (a.total != b.total) return a.total > b.total;
        return a.codigo < b.codigo;
    });
}

DatosReporte DatosReporte::arma(const PlantillaReporte& plantilla, const QList<FilaAuxiliar>& filas,
                                const SolicitudReporte& s, const QDateTime& impreso) {
    DatosReporte d;
    d.plantilla = plantilla;
    d.formulas = {{QStringLiteral("empresa"), s.empresa},
                  {QStringLiteral("nombrerep"), s.nombre},
                  {QStringLiteral("parametros"), s.parametros}};
    d.impreso = impreso;
    // A negative "Los Primeros" means all groups.
    d.primeros = s.primeros > 0 ? s.primeros : 0;
    d.anteriores = s.anteriores;
    const QHash<qint64, int> indicePeriodo = armaPeriodos(d, filas);
    ultimosDias(d.periodos, s.fechaH);
    d.grupos = armaGrupos(filas, indicePeriodo, d.periodos.size());
    PresentacionReporte::ordena(d.grupos);
    sumaTotales(d);
    PresentacionReporte::arma(d);
    d.parametros = PresentacionReporte::parametros(s, d);
    d.grafico = PresentacionReporte::grafico(d);
    return d;
}

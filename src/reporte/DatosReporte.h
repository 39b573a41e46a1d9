#pragma once
// What a report shows, computed once from the rows of AUX_EstadisticaCta:
// the groups with their amounts per period, the totals, what the page shows
// of them (sign, order, the first N and "Otros", groups without movement
// left out), the header's parameters and the chart's categories and series.
// Amounts stay Moneda throughout; only the drawing and the spreadsheet turn
// them into numbers of another kind.
#include "Plantilla.h"
#include "SolicitudReporte.h"
#include "base/Moneda.h"
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// One row as read from the table.
struct FilaAuxiliar {
    QString grupo, detalle;
    std::optional<QDate> desde, hasta;
    Moneda importe;                // IMPORTEG1
    std::optional<Moneda> total;   // IMPORTEG2 (Null: not yet written)
};

struct PeriodoReporte {
    // As stored (the first row's): adjacent periods share their boundary
    // date, a daily period starts and ends on its day. Invalid when the rows
    // carry no date.
    QDate desde, hasta;
    // The period's last day: the day before the next period starts; for the
    // last period, the request's "Fecha Hasta" (the stored end when the
    // request has none).
    QDate ultimoDia;
};

// A line's share of its list's positive total (see ColumnasReporte.h).
struct Participacion {
    bool tiene = false;     // a positive total: it has a share
    qint64 porcentaje = 0;  // printed share, in hundredths of a percent (1234: "12,34 %")
    qint64 acumulado = 0;   // printed running share, in hundredths of a percent
    QChar clase;            // 'A', 'B' or 'C'; none for "Otros" and lines without a share
};

struct GrupoReporte {
    QString codigo, detalle;
    Moneda total;            // the group's total over all periods
    QList<Moneda> importes;  // one per period of DatosReporte::periodos
    int agrupados = 0;       // the table's "Otros" line: how many groups it sums (0: one group)
    Participacion participacion;  // in the list that holds the line
    // With a comparison: the earlier total (its groups' summed for "Otros")
    // and the earlier position (0: no earlier movement; none for "Otros").
    Moneda anterior;
    int puestoAnterior = 0;

    bool esOtros() const { return agrupados > 0; }
    // Every amount of the group is zero.
    bool sinMovimiento() const;
};

struct SerieGrafico {
    QString codigo, detalle;  // group code and description; "Otros" for the rest
    QList<Moneda> valores;    // one per category of the chart
    bool otros = false;
};

struct GraficoReporte {
    TipoGrafico tipo = TipoGrafico::Lineas;
    Disposicion disposicion = Disposicion::Periodos;
    // x axis: the periods' start dates (dd/mm/aaaa), or the charted groups'
    // codes in the report's order followed by "Otros".
    QStringList categorias;
    QList<QDate> fechas;  // per period: the start date of each category
    // Per period: one series per charted group, then "Otros". Per group: one
    // series "Total" whose values are the categories' totals.
    QList<SerieGrafico> series;
    // Per group: the description of each category (for the legend).
    QStringList detallesCategorias;
    // Categories (per group) or series (per period) that stand for "Otros".
    bool hayOtros = false;
    // "puestos": per series, its position among every group of the ranking in
    // each period (1 = largest shown amount; 0: no movement in the period).
    // Empty for the other kinds. See GraficoPuestos.h.
    QList<QList<int>> puestos;
    // Per group, with a comparison: each category's earlier total (empty without).
    QList<Moneda> anteriores;
};

struct DatosReporte {
    PlantillaReporte plantilla;
    QHash<QString, QString> formulas;  // lower-case name -> value, as passed
    QList<PeriodoReporte> periodos;    // ordered by start date

    // Every group as stored: debits minus credits, ordered by that total,
    // largest first (ties by code). The CSV export of the rows.
    QList<GrupoReporte> grupos;
    QList<Moneda> totalesPeriodo;      // sum of every group's amount, per period
    Moneda totalGeneral;               // sum of the groups' totals

    // What the report shows. When the general total is negative (sales,
    // income, liabilities) every amount is shown as credits minus debits.
    bool invertido = false;
    // Every group with the shown sign, ordered by its shown total, largest
    // first (ties by code): the spreadsheet's rows.
    QList<GrupoReporte> mostrados;
    QList<Moneda> totalesMostrados;    // per period, with the shown sign
    Moneda totalMostrado;
    // The printed table: the groups with movement in the order above (the
    // first `primeros` of them when given), then one "Otros" line with the
    // rest, if any.
    QList<GrupoReporte> filas;
    int primeros = 0;                  // "Los Primeros": 0 for all
    int omitidos = 0;                  // groups without movement left out of the table and chart
    // The comparison with an earlier range (inactive: none) and its whole
    // total with the shown sign. The lines of `filas` and `mostrados` carry
    // their shares and, with a comparison, their earlier totals.
    TotalesAnteriores anteriores;
    Moneda totalAnterior;
    // The header's parameter lines ("Cuentas: 4.1 a 4.9", ..., "Importes: Haber − Debe").
    QStringList parametros;
    // The printed header's: the parameters and, when groups were left out,
    // "Grupos sin movimiento omitidos: k".
    QStringList encabezado() const;
    GraficoReporte grafico;
    QDateTime impreso;

    // No rows at all.
    bool vacio() const { return grupos.isEmpty(); }
    // Nothing to print in the table (no rows, or no group with movement).
    bool sinFilas() const { return filas.isEmpty(); }
    bool conComparacion() const { return anteriores.activa(); }
    // The value of a formula the template shows (empty when not passed or not shown).
    QString formula(const QString& nombre) const;
    // The shown form of an amount as stored.
    Moneda mostrado(Moneda m) const { return invertido ? -m : m; }

    // Groups the rows (by code) and periods (by start date), totals them,
    // and works out what the report shows for the request `s` (its "Los
    // Primeros", its "Fecha Hasta", the header's parameters). The chart shows
    // the template's gruposEnGrafico largest groups by absolute total and the
    // rest summed as "Otros", or, when "Los Primeros" is given, the same
    // groups as the table.
    // A group's total is its IMPORTEG2; when every row of the group has it
    // Null, the sum of its IMPORTEG1.
    static DatosReporte arma(const PlantillaReporte& plantilla, const QList<FilaAuxiliar>& filas,
                             const SolicitudReporte& s, const QDateTime& impreso);
};

// "No hay datos..." message of an empty report, and the name of the rest series.
inline const QString& textoSinDatos() {
    static const QString t = QStringLiteral("No hay datos para los parámetros indicados");
    return t;
}
inline const QString& textoOtros() {
    static const QString t = QStringLiteral("Otros");
    return t;
}
// "12 grupos", "1 grupo".
QString textoGrupos(int n);
// A period's heading with inclusive dates: "01/01/2025 al 31/01/2025", or
// the one date of a period of one day ("—" for a period without dates).
QString textoPeriodo(const PeriodoReporte& p);
// "Importes: Haber − Debe" or "Importes: Debe − Haber".
QString textoSigno(bool invertido);

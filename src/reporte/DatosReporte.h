#pragma once
// What a report shows, computed once from the rows of AUX_EstadisticaCta:
// the groups in ranking order with their amounts per period, the totals, and
// the chart's categories and series. Amounts stay Moneda throughout; only the
// drawing turns them into coordinates.
#include "Plantilla.h"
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
    QDate desde, hasta;  // invalid when the rows carry no date
};

struct GrupoReporte {
    QString codigo, detalle;
    Moneda total;            // the group's total over all periods
    QList<Moneda> importes;  // one per period of DatosReporte::periodos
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
    // codes in ranking order followed by "Otros".
    QStringList categorias;
    QList<QDate> fechas;  // per period: the start date of each category
    // Per period: one series per charted group, then "Otros". Per group: one
    // series "Total" whose values are the categories' totals.
    QList<SerieGrafico> series;
    // Per group: the description of each category (for the legend).
    QStringList detallesCategorias;
    // Categories (per group) or series (per period) that stand for "Otros".
    bool hayOtros = false;
};

struct DatosReporte {
    PlantillaReporte plantilla;
    QHash<QString, QString> formulas;  // lower-case name -> value, as passed
    QList<PeriodoReporte> periodos;    // ordered by start date
    QList<GrupoReporte> grupos;        // ranking order: total, largest first; ties by code
    QList<Moneda> totalesPeriodo;      // sum of every group's amount, per period
    Moneda totalGeneral;               // sum of the groups' totals
    GraficoReporte grafico;
    QDateTime impreso;

    bool vacio() const { return grupos.isEmpty(); }
    // The value of a formula the template shows (empty when not passed or not shown).
    QString formula(const QString& nombre) const;

    // Groups the rows (by code), periods (by start date), orders the groups
    // and builds the chart's series: the template's gruposEnGrafico largest
    // groups by absolute total, the rest summed as "Otros".
    // A group's total is its IMPORTEG2; when every row of the group has it
    // Null, the sum of its IMPORTEG1.
    static DatosReporte arma(const PlantillaReporte& plantilla, const QList<FilaAuxiliar>& filas,
                             const QHash<QString, QString>& formulas, const QDateTime& impreso);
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

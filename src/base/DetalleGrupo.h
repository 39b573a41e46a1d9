#pragma once
// The detail of one group of a ranking report: the journal lines that make
// its total, as the run selected and summed them (ranking/Detalle.h reads
// them; the preview's window and the command line show or write them).
#include "Moneda.h"
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

struct LineaDetalle {
    QDate fecha;
    QString asiento;  // the entry number; empty when the journal has no column "Asiento"
    QString cuenta, comprobante, vendedor;
    bool haber = false;  // credit side ("H" in any case), else debit
    Moneda importe;      // signed as the run sums it: debits +, credits −

    QString lado() const { return haber ? QStringLiteral("Haber") : QStringLiteral("Debe"); }
};

struct DetalleGrupo {
    QString grupo, detalle;  // the group's code and description
    QString agrupacion;      // "Cuenta" or "Vendedor"
    QDate desde, hasta;      // the run's range
    // The report shows credits minus debits (DatosReporte::invertido): the
    // total at the foot is shown with that sign, as the report shows it.
    bool invertido = false;
    QList<LineaDetalle> lineas;  // in date order (then entry number); at most the reader's bound
    qint64 cantidad = 0;         // the group's lines: more than lineas.size() when the bound cut them
    Moneda total;                // debits minus credits of every line of the group, as the run sums them

    Moneda totalMostrado() const { return invertido ? -total : total; }
    bool recortado() const { return cantidad > lineas.size(); }
    // "Total (Debe − Haber)" or "Total (Haber − Debe)".
    QString rotuloTotal() const {
        return invertido ? QStringLiteral("Total (Haber − Debe)") : QStringLiteral("Total (Debe − Haber)");
    }
    // "4101 — Ventas", or the code alone.
    QString nombre() const { return detalle.trimmed().isEmpty() ? grupo : grupo + QStringLiteral(" — ") + detalle.trimmed(); }
};

// The column headings of the detail, in order (window, clipboard, CSV, XLSX).
inline const QStringList& columnasDetalle() {
    static const QStringList c{QStringLiteral("Fecha"),  QStringLiteral("Asiento"), QStringLiteral("Cuenta"),
                               QStringLiteral("Comprobante"), QStringLiteral("Lado"), QStringLiteral("Importe"),
                               QStringLiteral("Vendedor")};
    return c;
}

#pragma once
// The detail of a group (its journal lines, base/DetalleGrupo.h) as files
// and as text: CSV and XLSX as the report's own CSV and spreadsheet are
// written (beside the target, renamed into place when complete), and the
// tab-separated text the detail window copies to the clipboard.
// Line amounts keep the run's sign (debits +, credits −); the total line
// shows the group's total with the report's sign, labelled with it.
// Every failure raises ErrorRC with a Spanish description naming the file.
#include "base/DetalleGrupo.h"
#include <QByteArray>
#include <QList>
#include <QString>

namespace SalidaDetalle {
// UTF-8 with BOM, ';' separated, decimal comma without thousands mark,
// dates dd/mm/yyyy: the headings, a line per journal line, the total line.
void csv(const DetalleGrupo& d, const QString& ruta);
QByteArray textoCsv(const DetalleGrupo& d);
// One sheet: the group and what was ranked, the headings, the lines (dates
// as dates, amounts as numbers) and the total line.
void xlsx(const DetalleGrupo& d, const QString& ruta);
// By the file's extension: .csv or .xlsx (any other: ErrorRC DatoInvalido).
void guarda(const DetalleGrupo& d, const QString& ruta);
// The headings and the lines `filas` (indexes into d.lineas; every line,
// then the total line, when empty), tab-separated, one a line.
QString textoTabulado(const DetalleGrupo& d, const QList<qsizetype>& filas = {});
// An amount as the CSV and the clipboard write it: "-1234,50".
QString importe(const Moneda& m);
}  // namespace SalidaDetalle

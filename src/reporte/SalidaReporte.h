#pragma once
// Where a report's pages go: PDF, PNG, the printer; and its data as CSV or
// as a spreadsheet (XLSX).
// Every failure raises ErrorRC with a Spanish description naming the file.
#include "DatosReporte.h"
#include "base/Interaccion.h"
#include <QStringList>

class QPrinter;

namespace SalidaReporte {
// Every page into one PDF file (A4 landscape).
void pdf(const DocumentoVista& doc, const QString& ruta);
// One PNG per page at `dpi`: `ruta` for page 1, then name-2.png, name-3.png...
// Returns the files written.
QStringList png(const DocumentoVista& doc, const QString& ruta, int dpi = 150);
// The file name of page `pagina` (from 0) for `ruta`.
QString rutaPng(const QString& ruta, int pagina);
// Every page on `impresora` (already set up).
void imprime(const DocumentoVista& doc, QPrinter& impresora);
// Every page on the default printer.
void imprimePredeterminada(const DocumentoVista& doc);
// The data as semicolon-separated text, UTF-8 with BOM.
void csv(const DatosReporte& datos, const QString& ruta);
QByteArray textoCsv(const DatosReporte& datos);
// The report as one spreadsheet sheet named after the ranking: the header
// lines, then a line per group (every group, in the report's order, amounts
// with the shown sign) with a column per period and the group's total, and
// the columns after Total (ColumnasReporte.h: shares and Var. % as numbers
// shown 0.00%, classes and movements as text), the total line and the
// legend. Codes and descriptions are text; amounts are numbers shown as
// #,##0.00. Written row by row (one row in memory), beside `ruta`, and
// renamed into place when complete.
void xlsx(const DatosReporte& datos, const QString& ruta);
// A sheet name a spreadsheet accepts: no []:*?/\ (each becomes '_'), no
// apostrophe at either end, at most 31 characters, never empty.
QString nombreHoja(const QString& nombre);
}  // namespace SalidaReporte

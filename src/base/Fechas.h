#pragma once
// The one place that knows how dates are written, read and moved.
// Accepted input: d/M/yyyy and d/M/yy, also with '-' or '.' as separator.
// Two-digit years 00-29 are 2000-2029 and 30-99 are 1930-1999.
#include <QDate>
#include <QString>
#include <optional>

namespace Fechas {
std::optional<QDate> parsea(const QString& texto);
inline bool esFecha(const QString& texto) { return parsea(texto).has_value(); }
// dd/MM/yyyy
QString textoCorto(const QDate& d);
// ISO yyyy-MM-dd, the stored form on the embedded engine.
QString textoIso(const QDate& d);
// Reads a stored or driver value (QDate, QDateTime, ISO text, short text).
std::optional<QDate> desdeVariant(const class QVariant& v);

inline QDate sumaDias(const QDate& d, int n) { return d.addDays(n); }
inline QDate sumaSemanas(const QDate& d, int n) { return d.addDays(7 * n); }
// End-of-month clamping: 31 Jan + 1 month = 28 (or 29) Feb.
inline QDate sumaMeses(const QDate& d, int n) { return d.addMonths(n); }
// 29 Feb + 1 year = 28 Feb.
inline QDate sumaAnios(const QDate& d, int n) { return d.addYears(n); }
}  // namespace Fechas

#pragma once
// What the writers of the report component share (the report's outputs and
// a group's detail): the failure of a file, the check of its folder, a CSV
// text cell, and writing a file whole or not at all. Not used outside the
// report component.
#include <QString>
#include <functional>

class QIODevice;

namespace SalidaReporte {
// Raises ErrorRC (Reporte::ErrorDeAcceso) naming the file, and why when known.
[[noreturn]] void noSeEscribe(const QString& ruta, const QString& motivo);
// The folder of `ruta` exists and `ruta` is not a folder (else noSeEscribe).
void exigeCarpeta(const QString& ruta);

// A CSV text cell (';' separated). One that starts like a formula (= + - @,
// or a tab or carriage return before one) would be evaluated by a
// spreadsheet: an apostrophe in front keeps it text. Quoted when it holds the
// separator, a quote or a line break. Amounts never go through here: they
// stay numbers.
QString campoCsv(QString t);

// Writes `ruta` through `escribe` into a file that replaces it only when
// complete (noSeEscribe on any failure).
void guardaEntero(const QString& ruta, const std::function<void(QIODevice&)>& escribe);

// For writers that need a path of their own (the spreadsheet library):
// `escribe` writes the file it is given, beside `ruta` under a name of its
// own, and returns an empty text when done or why not; the file then takes
// the permissions of the one it replaces and is renamed into place, so a
// failed write leaves the previous file as it was.
void guardaAlLado(const QString& ruta, const std::function<QString(const QString& parcial)>& escribe);
}  // namespace SalidaReporte

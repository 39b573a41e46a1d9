#pragma once
// Small helpers of the utility library.
#include "Moneda.h"
#include <QString>
#include <QVariant>

class ErrorRC;

namespace Funciones {
// The folder with a trailing '/'.
QString AgregaBarra(const QString& carpeta);
// The text with every occurrence of `caracter` removed.
QString QuitaCaracter(const QString& texto, const QString& caracter);
// Trims; a code of digits only, shorter than `ancho`, is left-padded with
// zeros ("7" at width 4 is "0007"); any other code comes back trimmed.
QString FormateaCodigo(const QString& codigo, int ancho);
// Null (or invalid) becomes an empty text.
QVariant NoNulo(const QVariant& v);
// The error dialog: 3 abort, 4 retry, 5 ignore.
int MuestraError(const ErrorRC& error, const QString& procedimiento);
// Amount of a typed text (0 when it is not a number).
Moneda TextoAMoneda(const QString& texto);
// The number formed by the text's leading digits, with an optional sign and
// decimal point, blanks skipped; 0 when the text does not begin with a number.
double ValorNumerico(const QString& texto);
}  // namespace Funciones

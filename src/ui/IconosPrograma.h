#pragma once
// The icons the program carries among its own resources (drawn as SVG files,
// rendered by Qt's SVG icon engine at whatever size is asked for).
//   Program icons: "ICONQOR" (the default window icon), "ICONRANKING",
//   "ICONCONTABLE".
//   One per toolbar button, named by the button's key text: "NUEVO",
//   "CONSULTAR", "PLANILLA", "GRABAR", "BORRAR", "REPORTE", "CANCELAR", "CERRAR".
#include <QIcon>
#include <QString>
#include <QStringList>

namespace IconosPrograma {
// The icon of that name, compared without regard to case (blanks around the
// name ignored); a null icon when the program has none of that name.
QIcon icono(const QString& nombre);
// Every name, program icons first.
QStringList nombres();
}  // namespace IconosPrograma

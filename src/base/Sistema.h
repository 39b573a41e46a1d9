#pragma once
// Names of the user and of the workstation, as the operating system gives
// them. Tests and the command line may set them (RANKING_USUARIO, RANKING_EQUIPO).
#include <QString>

namespace Sistema {
QString NombreUsuario();
QString NombreEquipo();
// Overrides both names (empty texts go back to the system's).
void estableceNombres(const QString& usuario, const QString& equipo);
}  // namespace Sistema

#pragma once
// Names of the user and of the workstation: the user from the environment
// (USER, LOGNAME or USERNAME, see Plataforma), the workstation as Qt gives
// its host name. Tests and the command line may set them (RANKING_USUARIO,
// RANKING_EQUIPO).
#include <QString>

namespace Sistema {
QString NombreUsuario();
QString NombreEquipo();
// Overrides both names (empty texts go back to the system's).
void estableceNombres(const QString& usuario, const QString& equipo);
}  // namespace Sistema

/*
 * Resolves the user and workstation names in a fixed order: a name set by estableceNombres, then
 * the RANKING_USUARIO or RANKING_EQUIPO environment variable, then the system's own answer. An
 * empty value at any step falls through to the next.
 */
#include "Sistema.h"
#include "Plataforma.h"
#include <QSysInfo>

namespace {
QString usuarioFijado, equipoFijado;
}

namespace Sistema {

QString NombreUsuario() {
    if (!usuarioFijado.isEmpty()) return usuarioFijado;
    const QString env = qEnvironmentVariable("RANKING_USUARIO");
    if (!env.isEmpty()) return env;
    return Plataforma::nombreUsuario();
}

QString NombreEquipo() {
    if (!equipoFijado.isEmpty()) return equipoFijado;
    const QString env = qEnvironmentVariable("RANKING_EQUIPO");
    if (!env.isEmpty()) return env;
    return QSysInfo::machineHostName();
}

void estableceNombres(const QString& usuario, const QString& equipo) {
    usuarioFijado = usuario;
    equipoFijado = equipo;
}

}  // namespace Sistema

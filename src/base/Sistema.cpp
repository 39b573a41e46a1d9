#include "Sistema.h"
#include <QSysInfo>
#include <pwd.h>
#include <unistd.h>

namespace {
QString usuarioFijado, equipoFijado;
}

namespace Sistema {

QString NombreUsuario() {
    if (!usuarioFijado.isEmpty()) return usuarioFijado;
    const QString env = qEnvironmentVariable("RANKING_USUARIO");
    if (!env.isEmpty()) return env;
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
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

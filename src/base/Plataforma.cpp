// Every call that exists on one operating system only. Keep it small: a
// function here reads the system and hands back a Qt value.
#include "Plataforma.h"
#include <QFileInfo>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <cstdio>
#include <io.h>
#else
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Plataforma {

QString nombreUsuario() {
    for (const char* variable : {"USER", "LOGNAME", "USERNAME"})
        if (const QString v = qEnvironmentVariable(variable); !v.isEmpty()) return v;
#ifndef Q_OS_WIN
    // A service or a scheduler may start the program with none of them.
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
#endif
    return {};
}

bool errorEsTerminal() {
#ifdef Q_OS_WIN
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(STDERR_FILENO) != 0;
#endif
}

QString carpetaDelEjecutable(const char* argv0) {
    QFileInfo fi(QString::fromLocal8Bit(argv0));
#ifdef Q_OS_LINUX
    if (const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(); !exe.isEmpty()) fi = QFileInfo(exe);
#endif
    return fi.absolutePath();
}

QFileDevice::Permissions permisosArchivoNuevo() {
#ifdef Q_OS_WIN
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
#else
    // The mask can only be read by setting it: set it back at once.
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    const mode_t modo = 0666 & ~mascara;
    QFileDevice::Permissions p;
    if (modo & S_IRUSR) p |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (modo & S_IWUSR) p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (modo & S_IRGRP) p |= QFileDevice::ReadGroup;
    if (modo & S_IWGRP) p |= QFileDevice::WriteGroup;
    if (modo & S_IROTH) p |= QFileDevice::ReadOther;
    if (modo & S_IWOTH) p |= QFileDevice::WriteOther;
    return p;
#endif
}

}  // namespace Plataforma

#pragma once
// The one place that speaks to the operating system directly. Everything
// else goes through Qt; a test (plataforma_aislada) fails when a system
// header is included anywhere else in the program.
#include <QFileDevice>
#include <QString>

namespace Plataforma {
// The name of the user running the program: USER, LOGNAME or USERNAME from
// the environment, else what the system's user database says (POSIX).
QString nombreUsuario();
// Whether standard error is a terminal (a person watching), not a file or a pipe.
bool errorEsTerminal();
// The folder of the running program file: /proc/self/exe on Linux (the real
// file behind any link), else the first argument made absolute.
QString carpetaDelEjecutable(const char* argv0);
// The permissions a new file gets from the process's creation mask (rw for
// all less the mask; on Windows read and write for the owner).
QFileDevice::Permissions permisosArchivoNuevo();
}  // namespace Plataforma

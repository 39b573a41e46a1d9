#pragma once
// INI files of the program ("CN000pr.INI"). Section and key names are matched
// without regard to case; a section may be named like "USUARIO|EQUIPO".
// A file named without a folder is looked for in the configuration folder:
// the environment variable RANKING_CONFIG when set, else the program folder.
#include <QString>

namespace ArchivoIni {
// The program's settings file.
inline constexpr const char* ArchivoPrograma = "CN000pr.INI";

QString LeeIni(const QString& archivo, const QString& seccion, const QString& clave, const QString& defecto);
// The folder where files named without a folder are looked for.
QString carpetaConfiguracion();
// Sets that folder (start-up: the program folder; tests: a temporary one).
void estableceCarpeta(const QString& carpeta);
}  // namespace ArchivoIni

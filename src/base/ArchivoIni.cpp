/*
 * Reads one value from an INI file through inih's ini_parse. The file is first located, its name
 * matched in any case, in its own folder or in the configuration folder. A search record then
 * collects the first key that matches in its section, and the default is returned when the file,
 * the key or the parse is missing.
 */
#include "ArchivoIni.h"
#include <QDir>
#include <QFileInfo>
#include <ini.h>

namespace {
// Empty until estableceCarpeta is called; while empty, carpetaConfiguracion falls back to
// RANKING_CONFIG, then to the current folder.
QString carpeta;

struct Busqueda {
    QByteArray seccion, clave;
    QString valor;
    bool hallado = false;
};

int alLeer(void* usuario, const char* seccion, const char* nombre, const char* valor) {
    auto* b = static_cast<Busqueda*>(usuario);
    // Only the first match counts; a repeated key further down is ignored.
    if (!b->hallado && qstricmp(seccion, b->seccion.constData()) == 0 && qstricmp(nombre, b->clave.constData()) == 0) {
        b->valor = QString::fromUtf8(valor);
        b->hallado = true;
    }
    // A nonzero return tells inih to go on parsing.
    return 1;
}

// Finds the file in its folder without regard to the case of its name.
QString ubica(const QString& archivo) {
    QFileInfo fi(archivo);
    if (fi.isRelative()) fi = QFileInfo(QDir(ArchivoIni::carpetaConfiguracion()), archivo);
    if (fi.isFile()) return fi.absoluteFilePath();
    const QDir dir = fi.absoluteDir();
    // The exact name was not found, so "cn000pr.ini" is accepted for "CN000pr.INI".
    for (const QString& n : dir.entryList(QDir::Files))
        if (n.compare(fi.fileName(), Qt::CaseInsensitive) == 0) return dir.absoluteFilePath(n);
    return {};
}
}  // namespace

namespace ArchivoIni {

QString carpetaConfiguracion() {
    if (!carpeta.isEmpty()) return carpeta;
    const QString env = qEnvironmentVariable("RANKING_CONFIG");
    return env.isEmpty() ? QDir::currentPath() : env;
}

void estableceCarpeta(const QString& c) { carpeta = c; }

QString LeeIni(const QString& archivo, const QString& seccion, const QString& clave, const QString& defecto) {
    const QString ruta = ubica(archivo);
    if (ruta.isEmpty()) return defecto;
    Busqueda b{seccion.toUtf8(), clave.toUtf8(), {}, false};
    // A negative result means the file could not be read; a positive one (the line of a parse
    // error) still returns whatever was found.
    if (ini_parse(QFile::encodeName(ruta).constData(), alLeer, &b) < 0) return defecto;
    return b.hallado ? b.valor : defecto;
}

}  // namespace ArchivoIni

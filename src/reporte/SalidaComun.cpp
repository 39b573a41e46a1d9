/*
 * Shared by the report writers: CSV cell escaping and two ways to replace a file only once it is
 * complete. guardaEntero streams into a QSaveFile and commits; guardaAlLado hands a writer that
 * opens files by path a temporary file beside the target, then gives it the old file's permissions
 * and renames it over. Both check the folder first and throw through noSeEscribe on failure.
 */
#include "SalidaComun.h"
#include "base/Plataforma.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cstdio>

namespace SalidaReporte {

QString campoCsv(QString t) {
    static const QString inicioDeFormula = QStringLiteral("=+-@\t\r");
    // Before quoting, so the apostrophe lands inside any quotes: =A1 becomes '=A1.
    if (!t.isEmpty() && inicioDeFormula.contains(t.front())) t.prepend(u'\'');
    if (t.contains(u';') || t.contains(u'"') || t.contains(u'\n') || t.contains(u'\r'))
        t = u'"' + t.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return t;
}

void guardaEntero(const QString& ruta, const std::function<void(QIODevice&)>& escribe) {
    exigeCarpeta(ruta);
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) noSeEscribe(ruta, f.errorString());
    escribe(f);
    if (!f.commit()) noSeEscribe(ruta, f.errorString());
}

void guardaAlLado(const QString& ruta, const std::function<QString(const QString& parcial)>& escribe) {
    exigeCarpeta(ruta);
    QTemporaryFile temporal(ruta + QStringLiteral(".XXXXXX"));
    temporal.setAutoRemove(false);
    if (!temporal.open()) noSeEscribe(ruta, temporal.errorString());
    const QString parcial = temporal.fileName();
    temporal.close();
    const QString motivo = escribe(parcial);
    const auto permisos = QFileInfo::exists(ruta) ? QFile::permissions(ruta) : Plataforma::permisosArchivoNuevo();
    if (!motivo.isEmpty() || !QFile::setPermissions(parcial, permisos) ||
        std::rename(QFile::encodeName(parcial).constData(), QFile::encodeName(ruta).constData()) != 0) {
        QFile::remove(parcial);
        noSeEscribe(ruta, motivo);
    }
}

}  // namespace SalidaReporte

/*
 * Builds the demo SQLite file in place. construyeDemo checks the name, the options and the target,
 * construyeEn fills a temporary file beside the target on a connection of its own, and mueveALugar
 * renames that file over the target. Any std::exception from the build or the move deletes the
 * temporary file and is raised again as one std::runtime_error naming the target, so an existing
 * file is replaced only by a finished build. ArchivoExistente is raised before the temporary file
 * is touched, so it reaches the caller unwrapped.
 */
#include "Demo.h"

#include "TablasDemo.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>

#include <filesystem>
#include <system_error>

void validaOpcionesDemo(const OpcionesDemo& o) {
    // A voucher has at least two lines, so 1 is rejected while 0 (an empty journal) is accepted;
    // 100000001 fails the upper bound.
    if (o.lineas < 0 || o.lineas == 1 || o.lineas > LimitesDemo::maxLineas)
        throw std::runtime_error(QStringLiteral("Cantidad de líneas inválida: %1 (debe ser 0 o estar entre 2 y %2).")
                                     .arg(o.lineas)
                                     .arg(LimitesDemo::maxLineas)
                                     .toStdString());
    if (o.cuentas < 0 || o.cuentas > LimitesDemo::maxCuentas)
        throw std::runtime_error(QStringLiteral("Cantidad de cuentas inválida: %1 (debe estar entre 1 y %2, "
                                                "o 0 para el plan de cuentas estándar).")
                                     .arg(o.cuentas)
                                     .arg(LimitesDemo::maxCuentas)
                                     .toStdString());
}

namespace {

// The target may exist only as a file that may be replaced.
void validaDestino(const QString& archivo, bool reemplazar) {
    const QFileInfo destino(archivo);
    // exists() follows a symbolic link, so a dangling link reports false; isSymLink still counts
    // it as an existing target.
    if (destino.exists() || destino.isSymLink()) {
        if (destino.isDir())
            throw std::runtime_error(QStringLiteral("\"%1\" es una carpeta, no un archivo.").arg(archivo).toStdString());
        if (!reemplazar)
            throw ArchivoExistente(QStringLiteral("El archivo \"%1\" ya existe y no se reemplaza.").arg(archivo).toStdString());
    }
}

// Removes the connection when leaving, after every handle on it is gone.
struct Conexion {
    QString nombre;
    ~Conexion() {
        if (QSqlDatabase::contains(nombre)) QSqlDatabase::removeDatabase(nombre);
    }
};

// Builds the whole database in `temporal` on a connection of its own.
void construyeEn(const QString& temporal, const OpcionesDemo& o) {
    // A random 64-bit suffix, written as 16 zero-padded hex digits, makes a clash with another
    // connection name in the process unlikely.
    Conexion conexion{QStringLiteral("crear-demo-%1").arg(QRandomGenerator::global()->generate64(), 16, 16,
                                                           QLatin1Char('0'))};
    // conexion is declared before db, so db is destroyed first and the destructor of Conexion then
    // removes a connection that no handle still uses.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexion.nombre);
    if (!db.isValid())
        throw std::runtime_error("el controlador QSQLITE de Qt no está disponible");
    db.setDatabaseName(temporal);
    if (!db.open()) demo::falla(QStringLiteral("No se pudo abrir \"%1\"").arg(temporal), db.lastError());
    try {
        demo::llenaTablas(db, o);
    } catch (...) {
        // The file is closed before the exception is raised again, so it is no longer open when
        // construyeDemo deletes it.
        db.close();
        throw;
    }
    db.close();
}

// Moves `temporal` over `archivo`.
void mueveALugar(const QString& temporal, const QString& archivo) {
    std::error_code ec;
    // UTF-16 paths keep non-ASCII names intact, and rename replaces an existing file at the
    // target; the error_code overload turns a failure into the message below.
    std::filesystem::rename(std::filesystem::path(temporal.toStdU16String()),
                            std::filesystem::path(archivo.toStdU16String()), ec);
    if (ec)
        throw std::runtime_error(QStringLiteral("no se pudo mover \"%1\" a su lugar: %2")
                                     .arg(temporal, QString::fromLocal8Bit(ec.message().c_str()))
                                     .toStdString());
}

}  // namespace

void construyeDemo(const QString& archivo, const OpcionesDemo& o, bool reemplazar) {
    if (archivo.trimmed().isEmpty())
        throw std::runtime_error("Falta el nombre del archivo de la base de demostración.");
    validaOpcionesDemo(o);
    validaDestino(archivo, reemplazar);

    // Built beside the target under a temporary name, then moved into place.
    const QString temporal = archivo + QStringLiteral(".construyendo");
    // Without this, SQLite would open a temporary file left by an earlier failed run, old content
    // included.
    QFile::remove(temporal);
    try {
        construyeEn(temporal, o);
        mueveALugar(temporal, archivo);
    } catch (const std::exception& e) {
        QFile::remove(temporal);
        throw std::runtime_error(QStringLiteral("No se pudo crear la base de demostración \"%1\": %2")
                                     .arg(archivo, QString::fromStdString(e.what()))
                                     .toStdString());
    }
}

/*
 * Gives each test a fresh SQLite file in its own temporary folder and points the shared data
 * access, settings folder, user and machine names, and scripted interaction at it. The destructor
 * resets each of these. The file is first created through a separate connection named "fixture",
 * which is closed and removed before the shared connection opens the same file. sql and valor run
 * prepared statements with positional parameters on the shared connection.
 */
#pragma once
// Small SQLite databases made inside a test: a temporary folder, a file, the
// shared connection opened on it, and a scripted interaction installed.
#include "datos/AccesoDatos.h"
#include "base/ArchivoIni.h"
#include "base/InteraccionGuionada.h"
#include "base/Sistema.h"
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

class BaseDePrueba {
public:
    BaseDePrueba() {
        archivo = dir.filePath(QStringLiteral("prueba.sqlite"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
            db.setDatabaseName(archivo);
            db.open();
            QSqlQuery(db).exec(QStringLiteral("CREATE TABLE _vacia (x INT)"));
            db.close();
        }
        // The inner block has destroyed the QSqlDatabase handle by now, which Qt needs before it
        // can remove a connection cleanly.
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
        AccesoDatos::reinicia();
        AccesoDatos::instancia().usaBaseSQLite(archivo);
        ArchivoIni::estableceCarpeta(dir.path());
        Sistema::estableceNombres(QStringLiteral("ana"), QStringLiteral("pc1"));
        // The interaction is uninstalled in the destructor body, before the guion member itself is
        // destroyed.
        Interaccion::establece(&guion);
    }
    ~BaseDePrueba() {
        Interaccion::establece(nullptr);
        AccesoDatos::reinicia();
        Sistema::estableceNombres({}, {});
        ArchivoIni::estableceCarpeta({});
    }
    // Runs statements on the shared connection; fails the test on error.
    bool sql(const QString& s, const QVariantList& params = {}) {
        QSqlQuery q(AccesoDatos::instancia().Conexion());
        q.prepare(s);
        for (int i = 0; i < params.size(); ++i) q.bindValue(i, params[i]);
        // On failure, the statement and the driver's message go to qWarning and false is returned.
        if (!q.exec()) { qWarning("%s: %s", qPrintable(s), qPrintable(q.lastError().text())); return false; }
        return true;
    }
    QVariant valor(const QString& s, const QVariantList& params = {}) {
        QSqlQuery q(AccesoDatos::instancia().Conexion());
        q.prepare(s);
        for (int i = 0; i < params.size(); ++i) q.bindValue(i, params[i]);
        // A failed statement or one with no row gives an invalid QVariant; otherwise the first
        // column of the first row is returned.
        if (!q.exec() || !q.next()) return {};
        return q.value(0);
    }
    void escribeIni(const QString& texto) {
        QFile f(dir.filePath(QStringLiteral("CN000pr.INI")));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(texto.toUtf8());
    }

    // dir is declared first, so it exists before archivo takes its path and is destroyed last,
    // after guion and archivo.
    QTemporaryDir dir;
    QString archivo;
    InteraccionGuionada guion;
};

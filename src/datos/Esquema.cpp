/*
 * Builds the DDL for the program's own tables, MA_ESTADISTICACTA and AUX_EstadisticaCta, in each
 * engine's syntax. preparaTablas applies it: each table is created when missing, its required
 * columns are then checked through AccesoDatos::VerificaCampo, and the user index is created when
 * absent. verificaTablasContables reads each accounting table's columns through the dialect's
 * schema query and turns Nombres::problemasContables' findings into one message. Each step of
 * preparaTablas runs inside Procedimiento::paso, and the statement lists are used by position.
 */
#include "Esquema.h"
#include "datos/AccesoDatos.h"
#include "Nombres.h"
#include "base/Convencion.h"

namespace Esquema {

QStringList sentenciasMaEstadistica(Motor motor) {
    if (motor == Motor::SQLServer) {
        const QString s1 = QStringLiteral(
            "CREATE TABLE [dbo].[MA_ESTADISTICACTA] ( "
            "[ID] [int] IDENTITY (1, 1) NOT NULL , "
            "[NOMBRE] [nvarchar] (100) NOT NULL , "
            "[GRUPO] [nvarchar] (100) NULL , "
            "[CUENTA] [nvarchar] (15) NULL , "
            "[DEBE] [bit] NOT NULL , "
            "[HABER] [bit] NOT NULL , "
            "[TipoGrafico] [int] NOT NULL , "
            "[FECHAD] [datetime] NULL , "
            "[FECHAH] [datetime] NULL , "
            "[PERIODICIDAD] [int] NULL "
            ") ON [PRIMARY]");
        const QString s2 = QStringLiteral(
            "ALTER TABLE [dbo].[MA_ESTADISTICACTA] WITH NOCHECK ADD "
            "CONSTRAINT [DF_MA_ESTADISTICACTA_DEBE] DEFAULT (1) FOR [DEBE], "
            "CONSTRAINT [DF_MA_ESTADISTICACTA_HABER] DEFAULT (1) FOR [HABER], "
            "CONSTRAINT [DF_MA_ESTADISTICACTA_SIGNO] DEFAULT (1) FOR [TipoGrafico], "
            "CONSTRAINT [DF_MA_ESTADISTICACTA_PERIODICIDAD] DEFAULT (1) FOR [PERIODICIDAD], "
            "CONSTRAINT [PK_MA_ESTADISTICACTA] PRIMARY KEY  NONCLUSTERED "
            "([ID])  ON [PRIMARY]");
        const QString s3 = QStringLiteral(
            "CREATE  INDEX [IX_MA_ESTADISTICACTA] ON [dbo].[MA_ESTADISTICACTA]([NOMBRE], [GRUPO]) ON [PRIMARY]    ");
        // The three statements are run by position: table, then constraints, then the NOMBRE,
        // GRUPO index.
        return {s1, s2, s3};
    }
    // The embedded engine cannot add defaults or keys after the fact: the
    // table carries them from its creation, and the second statement is a
    // harmless no-op so the steps stay the same on both engines.
    const QString s1 = QStringLiteral(
        "CREATE TABLE MA_ESTADISTICACTA ( "
        "ID INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
        "NOMBRE NVARCHAR(100) COLLATE NOCASE NOT NULL CHECK(length(NOMBRE) <= 100), "
        "GRUPO NVARCHAR(100) COLLATE NOCASE NULL CHECK(length(GRUPO) <= 100), "
        "CUENTA NVARCHAR(15) COLLATE NOCASE NULL CHECK(length(CUENTA) <= 15), "
        "DEBE BIT NOT NULL DEFAULT 1, "
        "HABER BIT NOT NULL DEFAULT 1, "
        "TipoGrafico INT NOT NULL DEFAULT 1, "
        "FECHAD DATETIME NULL, "
        "FECHAH DATETIME NULL, "
        "PERIODICIDAD INT NULL DEFAULT 1)");
    const QString s2 = QStringLiteral("SELECT 1");
    const QString s3 = QStringLiteral("CREATE INDEX IX_MA_ESTADISTICACTA ON MA_ESTADISTICACTA(NOMBRE, GRUPO)");
    return {s1, s2, s3};
}

QStringList sentenciasAuxEstadistica(Motor motor) {
    if (motor == Motor::SQLServer) {
        const QString s4 = QStringLiteral(
            "CREATE TABLE [dbo].[AUX_EstadisticaCta] ( "
            "[ID] [int] IDENTITY (1, 1) NOT NULL ,"
            "[USUARIO] [nvarchar] (50) NOT NULL ,"
            "[NOMBRE] [nvarchar] (100) NULL ,"
            "[GRUPO] [nvarchar] (100) NULL ,"
            "[FECHAD] [datetime] NULL ,"
            "[FECHAH] [datetime] NULL ,"
            "[IMPORTEG1] [money] NULL,"
            "[IMPORTEG2] [money] NULL"
            ") ON [PRIMARY]");
        const QString s5 = QStringLiteral(
            "ALTER TABLE [dbo].[AUX_EstadisticaCta] WITH NOCHECK ADD "
            "CONSTRAINT [PK_PRUEBAESTADISTICA] PRIMARY KEY  NONCLUSTERED"
            "([ID])  ON [PRIMARY]");
        // Here the second statement is the key, while on SQLite the key is declared inline and the
        // second statement is the user index instead.
        return {s4, s5};
    }
    const QString s4 = QStringLiteral(
        "CREATE TABLE AUX_EstadisticaCta ( "
        "ID INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
        "USUARIO NVARCHAR(50) COLLATE NOCASE NOT NULL CHECK(length(USUARIO) <= 50), "
        "NOMBRE NVARCHAR(100) COLLATE NOCASE NULL CHECK(length(NOMBRE) <= 100), "
        "GRUPO NVARCHAR(100) COLLATE NOCASE NULL CHECK(length(GRUPO) <= 100), "
        "FECHAD DATETIME NULL, "
        "FECHAH DATETIME NULL, "
        "IMPORTEG1 MONEY NULL, "
        "IMPORTEG2 MONEY NULL)");
    // Finding a user's rows is the common path of every run.
    const QString s5 = sentenciaIndiceUsuario(Motor::SQLite);
    return {s4, s5};
}

QString sentenciaIndiceUsuario(Motor motor) {
    if (motor == Motor::SQLServer)
        return QStringLiteral("CREATE INDEX [%1] ON [dbo].[AUX_EstadisticaCta] ([USUARIO], [NOMBRE])").arg(IndiceUsuario);
    return QStringLiteral("CREATE INDEX %1 ON AUX_EstadisticaCta(USUARIO, NOMBRE)").arg(IndiceUsuario);
}

QString verificaTablasContables() {
    AccesoDatos& ad = AccesoDatos::instancia();
    QList<QPair<QString, QList<Nombres::ColumnaServidor>>> encontradas;
    for (const TablaConocida& t : Nombres::tablas()) {
        // Own tables are skipped: preparaTablas makes them, and they are not expected from the
        // accounting system.
        if (t.propia) continue;
        // A table or view that does not exist yields no rows, and problemasContables reports the
        // empty column list as missing.
        auto rs = ad.ObtieneRecordset(ad.dialecto().sqlColumnas(), {t.nombre});
        QList<Nombres::ColumnaServidor> columnas;
        // Only name and data type are kept; length and nullability are not used here.
        for (; !rs->Eof(); rs->MoveNext()) columnas << Nombres::ColumnaServidor{rs->Fields(0).toString(), rs->Fields(1).toString()};
        encontradas << qMakePair(t.nombre, columnas);
    }
    const QStringList problemas = Nombres::problemasContables(encontradas);
    if (problemas.isEmpty()) return {};
    // One sentence names the database and joins every problem with "; ".
    return QStringLiteral("La base de datos «%1» no tiene lo que el programa lee del sistema contable: %2.")
        .arg(ad.NombreBase, problemas.join(QStringLiteral("; ")));
}

QList<ColumnaRequerida> columnasMaEstadistica() {
    // Each entry feeds VerificaCampo in this order. Only EsRanking carries a default, "0", so the
    // other added columns are created without one.
    return {
        {QStringLiteral("CuentaD"), QStringLiteral("NVARCHAR (15)"), {}},
        {QStringLiteral("CuentaH"), QStringLiteral("NVARCHAR (15)"), {}},
        {QStringLiteral("VendedorD"), QStringLiteral("NVARCHAR (4)"), {}},
        {QStringLiteral("VendedorH"), QStringLiteral("NVARCHAR (4)"), {}},
        {QStringLiteral("ProvinciaD"), QStringLiteral("NVARCHAR (4)"), {}},
        {QStringLiteral("ProvinciaH"), QStringLiteral("NVARCHAR (4)"), {}},
        {QStringLiteral("CPostalD"), QStringLiteral("NVARCHAR (4)"), {}},
        {QStringLiteral("CPostalH"), QStringLiteral("NVARCHAR (10)"), {}},
        {QStringLiteral("Comprobantes"), QStringLiteral("NVARCHAR (100)"), {}},
        {QStringLiteral("Ranking"), QStringLiteral("INT"), {}},
        {QStringLiteral("Agrupar"), QStringLiteral("NVARCHAR (50)"), {}},
        {QStringLiteral("EsRanking"), QStringLiteral("Bit"), QStringLiteral("0")},
        // "Comparar con" (base/Comparacion.h): Null in older definitions, read as "Nada".
        {QStringLiteral("Comparar"), QStringLiteral("INT"), {}},
    };
}

void preparaTablas() {
    AccesoDatos& ad = AccesoDatos::instancia();
    Procedimiento p(QStringLiteral("Control MA_Estadistica"));
    try {
        bool existe = false;
        QStringList s;
        // An Abandono from this or any later step leaves the try block and skips every remaining
        // step. Other exceptions are not caught here.
        p.paso([&] { existe = ad.ExisteTabla(QStringLiteral("MA_ESTADISTICACTA")) == true; });
        if (!existe) {
            // The statements are chosen by the connection's engine and run in list order, each as
            // its own step.
            p.paso([&] { s = sentenciasMaEstadistica(ad.motor()); });
            p.paso([&] { ad.Ejecuta(s.value(0)); });
            p.paso([&] { ad.Ejecuta(s.value(1)); });
            p.paso([&] { ad.Ejecuta(s.value(2)); });
        }
        // The columns are checked even on a table just created, since the creation statements
        // carry only its first ten columns.
        for (const ColumnaRequerida& c : columnasMaEstadistica())
            p.paso([&] { ad.VerificaCampo(QStringLiteral("MA_ESTADISTICACTA"), c.nombre, true, c.tipo, true, c.defecto); });
        // Reset so the second table's test does not inherit the first table's result.
        existe = false;
        p.paso([&] { existe = ad.ExisteTabla(QStringLiteral("AUX_EstadisticaCta")) == true; });
        if (!existe) {
            p.paso([&] { s = sentenciasAuxEstadistica(ad.motor()); });
            p.paso([&] { ad.Ejecuta(s.value(0)); });
            p.paso([&] { ad.Ejecuta(s.value(1)); });
        }
        // IMPORTEG2 is already in both creation statements; Detalle is in neither, so this step is
        // what adds it.
        p.paso([&] { ad.VerificaCampo(QStringLiteral("AUX_EstadisticaCta"), QStringLiteral("IMPORTEG2"), true, QStringLiteral("MONEY"), true); });
        p.paso([&] { ad.VerificaCampo(QStringLiteral("AUX_EstadisticaCta"), QStringLiteral("Detalle"), true, QStringLiteral("NVARCHAR(100)"), true); });
        // Every run finds its user's rows: the index that serves it.
        p.paso([&] {
            // Checked on every run rather than only on creation, so a table that exists without
            // the index also gets it. On SQLite the creation statements already made the index, so
            // this finds it and does nothing.
            auto rs = ad.ObtieneRecordset(ad.dialecto().sqlExisteIndice(), {IndiceUsuario, QStringLiteral("AUX_EstadisticaCta")});
            // No row and a count of 0 both mean the index is missing.
            if (rs->Eof() || rs->Fields(0).toInt() == 0) ad.Ejecuta(sentenciaIndiceUsuario(ad.motor()));
        });
    } catch (const Abandono&) {
        // The window opens all the same.
    }
}

}  // namespace Esquema

#pragma once
// A small accounting database for the ranking tests: the accounting tables
// the run reads (text columns compare without regard to case, as on the
// server), the program's own tables made by the schema upkeep, a ranking
// definition, and the report sent to a CSV file so nothing is shown.
#include "Fixture.h"
#include "datos/Esquema.h"
#include "base/Moneda.h"
#include "reporte/Reporte.h"
#include "ranking/Corrida.h"
#include "datos/Sesion.h"
#include <QDir>

class BaseRanking : public BaseDePrueba {
public:
    BaseRanking() {
        const char* tablas[] = {
            // A scratch file: no need to wait for the disk on every statement.
            "PRAGMA synchronous = OFF",
            "PRAGMA journal_mode = MEMORY",
            "CREATE TABLE MA_CUENTAS (Codigo NVARCHAR(15) COLLATE NOCASE NOT NULL PRIMARY KEY, "
            "Descripcion NVARCHAR(100) COLLATE NOCASE, Titulo BIT NOT NULL DEFAULT 0)",
            "CREATE TABLE TA_VENDEDORES (IdVendedor NVARCHAR(4) COLLATE NOCASE NOT NULL PRIMARY KEY, "
            "Nombre NVARCHAR(50) COLLATE NOCASE)",
            "CREATE VIEW V_TA_Vendedores AS SELECT IdVendedor, Nombre FROM TA_VENDEDORES",
            "CREATE TABLE TA_Comprobantes (Codigo NVARCHAR(3) COLLATE NOCASE NOT NULL PRIMARY KEY, "
            "Descripcion NVARCHAR(50) COLLATE NOCASE, Sistema INTEGER NOT NULL DEFAULT 0)",
            "CREATE TABLE TA_CONFIGURACION (ID INTEGER PRIMARY KEY, CLAVE NVARCHAR(50) COLLATE NOCASE NOT NULL, "
            "Valor NVARCHAR(255) COLLATE NOCASE)",
            "CREATE TABLE MV_ASIENTOS (ID INTEGER PRIMARY KEY, Cuenta NVARCHAR(15) COLLATE NOCASE NOT NULL, "
            "FECHA DATETIME NOT NULL, [DEBE-HABER] NVARCHAR(1) COLLATE NOCASE NOT NULL, IMPORTE REAL NOT NULL, "
            "IdVendedor NVARCHAR(4) COLLATE NOCASE, TC NVARCHAR(3) COLLATE NOCASE NOT NULL, "
            "EsResumen BIT NOT NULL DEFAULT 0)",
            "CREATE INDEX IX_MV_ASIENTOS_Cuenta_Fecha ON MV_ASIENTOS (Cuenta, FECHA)",
            "INSERT INTO TA_CONFIGURACION (CLAVE, Valor) VALUES ('  NOMBRE ', 'Distribuidora del Sur S.A.')",
        };
        for (const char* t : tablas) QVERIFY(sql(QLatin1String(t)));
        Esquema::preparaTablas();
        Sesion::UsuarioActual = QStringLiteral("ANA|PC1");
        Reporte::reinicia();
        Reporte& r = Reporte::instancia();
        r.RutaReportes = QDir(qEnvironmentVariable("RC_BUILD_DIR")).absolutePath() + u'/';
        destino = dir.filePath(QStringLiteral("reporte.csv"));
    }
    ~BaseRanking() { Reporte::reinicia(); }

    // A run as the window and the command line make it: the rows, then, when
    // the run completed, its report (here to the CSV file `destino`).
    ResultadoCorrida corre(const ParametrosCorrida& p, std::unique_ptr<Recordset>* rs = nullptr) const {
        const ResultadoCorrida r = ejecutaRanking(p, rs);
        if (r.fin == FinCorrida::Completa)
            Reporte::instancia().emite(SolicitudReporte::deCorrida(p, Sesion::Cfg(QStringLiteral("NOMBRE")), destino));
        return r;
    }
    QString destino;

    void cuenta(const QString& codigo, const QString& descripcion, bool titulo = false) {
        QVERIFY(sql(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion, Titulo) VALUES (?, ?, ?)"),
                       {codigo, descripcion, titulo ? 1 : 0}));
    }
    void vendedor(const QString& id, const QString& nombre) {
        QVERIFY(sql(QStringLiteral("INSERT INTO TA_VENDEDORES (IdVendedor, Nombre) VALUES (?, ?)"), {id, nombre}));
    }
    // `fecha` is ISO text (with a time of day when wanted); `importe` a decimal text.
    void linea(const QString& cuenta, const QString& fecha, const QString& lado, const QString& importe,
               const QVariant& vendedor = {}, const QString& tc = QStringLiteral("A1"), int resumen = 0) {
        QVERIFY(sql(QStringLiteral("INSERT INTO MV_ASIENTOS (Cuenta, FECHA, [DEBE-HABER], IMPORTE, IdVendedor, TC, "
                                      "EsResumen) VALUES (?, ?, ?, CAST(? AS REAL), ?, ?, ?)"),
                       {cuenta, fecha, lado, importe,
                        vendedor.isValid() ? vendedor : QVariant(QMetaType::fromType<QString>()), tc, resumen}));
    }
    // A stored ranking definition (only its name and voucher list matter to the run).
    void definicion(const QString& nombre, const QString& comprobantes, int esRanking = 1) {
        QVERIFY(sql(QStringLiteral("INSERT INTO MA_ESTADISTICACTA (NOMBRE, Comprobantes, EsRanking, Agrupar) "
                                      "VALUES (?, ?, ?, 'Cuenta')"),
                       {nombre, comprobantes, esRanking}));
    }

    struct Fila {
        QString usuario, nombre, grupo;
        QDate desde, hasta;
        Moneda importe;
        QVariant total;    // Moneda or null
        QVariant detalle;  // text or null
    };
    // The rows of a user in the order they were written.
    QList<Fila> filas(const QString& usuario = QStringLiteral("ANA|PC1"), const QString& tabla = QStringLiteral("AUX_EstadisticaCta")) {
        QList<Fila> r;
        QSqlQuery q(AccesoDatos::instancia().Conexion());
        q.prepare(QStringLiteral("SELECT USUARIO, NOMBRE, GRUPO, FECHAD, FECHAH, IMPORTEG1, IMPORTEG2, Detalle FROM %1 "
                                 "WHERE USUARIO = ? ORDER BY ID").arg(tabla));
        q.addBindValue(usuario);
        if (!q.exec()) { qWarning("%s", qPrintable(q.lastError().text())); return r; }
        while (q.next()) {
            Fila f{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                   QDate::fromString(q.value(3).toString(), Qt::ISODate), QDate::fromString(q.value(4).toString(), Qt::ISODate),
                   Moneda::desdeVariant(q.value(5)), QVariant(), q.value(7)};
            if (!q.value(6).isNull()) f.total = QVariant::fromValue(Moneda::desdeVariant(q.value(6)));
            r << f;
        }
        return r;
    }

    // Parameters of a run as the window hands them.
    static ParametrosCorrida parametros(const QString& nombre, const QString& desde, const QString& hasta, int periodicidad,
                                        const QString& grupo = QStringLiteral("Cuenta"),
                                        const QString& cuentaD = QStringLiteral("1"),
                                        const QString& cuentaH = QStringLiteral("9")) {
        static const QStringList textos{"Diario", "Semanal", "Quicenal", "Mensual", "Trimestral", "Semestral", "Anual"};
        ParametrosCorrida p;
        p.nombre = nombre;
        p.cuentaD = cuentaD;
        p.cuentaH = cuentaH;
        p.fechaD = desde;
        p.fechaH = hasta;
        p.grupo = grupo;
        p.periodicidad = periodicidad;
        p.textoPeriodicidad = textos.value(periodicidad);
        return p;
    }
};


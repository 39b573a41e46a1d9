// The demo accounting database builder: content, determinism, schema, and
// the crear-demo command line.
#include "Demo.h"

#include <QCryptographicHash>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Code of the voucher type that the checks treat as hidden. It is always bound as a parameter
// rather than written into SQL text. The slots below expect it once in TA_Comprobantes, first by
// Sistema, and only on summary lines.
const QString kOculto = QString(QChar(0xFF)) + QStringLiteral("RS");

// SHA-256 of the raw bytes in hex, or an empty array when the file cannot be opened. This is
// stricter than sumaContenido: equal results mean byte-identical files, not just equal rows.
QByteArray hashArchivo(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result().toHex();
}

}  // namespace

// Four databases are built once in initTestCase and shared by every slot through read-only
// connections cached per file name. Slots that build their own files close them with cierra.
class TstDemo : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Set in initTestCase to paths inside dir_, whose folder and files are removed when the suite
    // object is destroyed.
    QString a_, b_, c_, p_;  // seed 1 twice, seed 2, 300 detail accounts

    QString ruta(const QString& nombre) const { return dir_.filePath(nombre); }

    // A connection named after the file's key, opened on first use.
    QSqlDatabase base(const QString& archivo) {
        // The connection name is tst- plus the bare file name, for example a.sqlite gives
        // tst-a.sqlite; cierra rebuilds the same name to find it.
        const QString nombre = QStringLiteral("tst-") + QFileInfo(archivo).fileName();
        // Later calls reuse the open connection instead of reopening the file for every query.
        if (QSqlDatabase::contains(nombre)) return QSqlDatabase::database(nombre);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
        db.setDatabaseName(archivo);
        // Read-only, so no check can change a file whose bytes are later hashed. SQLite also will
        // not create a missing file in this mode, so a wrong path fails to open.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        // qFatal aborts the whole test run, not just the current slot.
        if (!db.open()) qFatal("no abre %s", qPrintable(archivo));
        return db;
    }
    // Must run before a file is rebuilt or replaced by crear-demo, so the next base() call opens
    // the new content instead of a stale connection.
    void cierra(const QString& archivo) {
        const QString nombre = QStringLiteral("tst-") + QFileInfo(archivo).fileName();
        // No-op for files that were never queried.
        if (!QSqlDatabase::contains(nombre)) return;
        // The temporary handle from database() is gone by the end of this statement, so
        // removeDatabase finds no copy still in use.
        QSqlDatabase::database(nombre).close();
        QSqlDatabase::removeDatabase(nombre);
    }

    // The single value of a query.
    QVariant valor(const QString& archivo, const QString& sql, const QVariantList& params = {}) {
        QSqlQuery q(base(archivo));
        if (!q.prepare(sql)) qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        // Values bind by position, in the order of the ? placeholders.
        for (int i = 0; i < params.size(); ++i) q.bindValue(i, params[i]);
        if (!q.exec() || !q.next()) qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return q.value(0);
    }
    // A NULL result, such as MAX over an empty table, converts to 0. A lookup that finds no row
    // aborts in valor instead.
    qint64 numero(const QString& archivo, const QString& sql, const QVariantList& params = {}) {
        return valor(archivo, sql, params).toLongLong();
    }

    // Checksum of the schema and of every row of every table, in key order.
    QByteArray sumaContenido(const QString& archivo) {
        QCryptographicHash h(QCryptographicHash::Sha256);
        const QStringList consultas = {
            QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name"),
            QStringLiteral("SELECT * FROM MA_CUENTAS ORDER BY Codigo"),
            QStringLiteral("SELECT * FROM TA_VENDEDORES ORDER BY IdVendedor"),
            QStringLiteral("SELECT * FROM V_TA_Vendedores ORDER BY IdVendedor"),
            QStringLiteral("SELECT * FROM TA_Comprobantes ORDER BY Codigo"),
            QStringLiteral("SELECT * FROM TA_CONFIGURACION ORDER BY ID"),
            QStringLiteral("SELECT *, typeof(IMPORTE), typeof(FECHA) FROM MV_ASIENTOS ORDER BY ID"),
        };
        for (const auto& sql : consultas) {
            QSqlQuery q(base(archivo));
            // Rows are read once in order, so Qt need not cache them.
            q.setForwardOnly(true);
            if (!q.exec(sql)) qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
            // The SQL text also keeps an empty table from hashing like an absent query.
            h.addData(sql.toUtf8());
            while (q.next()) {
                const QSqlRecord r = q.record();
                QString fila;
                for (int i = 0; i < r.count(); ++i) {
                    const QVariant v = q.value(i);
                    // A distinct marker keeps NULL apart from an empty string.
                    if (v.isNull()) fila += QStringLiteral("<null>");
                    else if (v.typeId() == QMetaType::Double) fila += QString::number(v.toDouble(), 'g', 17);
                    else fila += v.toString();
                    // The unit separator closes every value, so "ab","c" and "a","bc" hash
                    // differently.
                    fila += u'\x1f';
                }
                h.addData(fila.toUtf8());
                h.addData(QByteArrayView("\n"));
            }
        }
        return h.result().toHex();
    }

    // When RC_BUILD_DIR is unset this becomes /crear-demo, which normally does not exist, so the
    // command-line slots skip.
    static QString crearDemo() { return qEnvironmentVariable("RC_BUILD_DIR") + QStringLiteral("/crear-demo"); }

    // Runs crear-demo; its exit status, -1 when it crashes or hangs.
    static int corre(const QStringList& args, QString* salida = nullptr, QString* errores = nullptr) {
        QProcess p;
        p.start(crearDemo(), args);
        if (!p.waitForFinished(120000)) return -1;
        if (salida) *salida = QString::fromUtf8(p.readAllStandardOutput());
        if (errores) *errores = QString::fromUtf8(p.readAllStandardError());
        // The exit code is meaningful only for a normal exit; a crash also maps to -1.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

private Q_SLOTS:
    // Builds a_ and b_ with identical options to test determinism, and c_ with only the seed
    // changed. p_ uses a 300-account chart, 20000 lines and seed 7.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        a_ = ruta(QStringLiteral("a.sqlite"));
        b_ = ruta(QStringLiteral("b.sqlite"));
        c_ = ruta(QStringLiteral("c.sqlite"));
        p_ = ruta(QStringLiteral("p.sqlite"));
        OpcionesDemo o;  // 50,000 lines, seed 1, default chart
        construyeDemo(a_, o);
        construyeDemo(b_, o);
        // o is reused, so c_ differs from a_ in the seed alone.
        o.semilla = 2;
        construyeDemo(c_, o);
        // A fresh OpcionesDemo, so p_ takes defaults except the three fields set below.
        OpcionesDemo p;
        p.lineas = 20000;
        p.cuentas = 300;
        p.semilla = 7;
        construyeDemo(p_, p);
        // A successful build must leave no file with this suffix beside the target.
        QVERIFY(!QFile::exists(a_ + QStringLiteral(".construyendo")));
    }

    // Closes the cached connections before dir_ deletes the files.
    void cleanupTestCase() {
        for (const auto& f : {a_, b_, c_, p_}) cierra(f);
    }

    // Equal row checksums and equal file hashes: the same seed gives the same rows and the same
    // bytes.
    void mismaSemillaMismaBase() {
        QCOMPARE(sumaContenido(a_), sumaContenido(b_));
        QCOMPARE(hashArchivo(a_), hashArchivo(b_));
    }

    void otraSemillaOtraBase() {
        // Journals differ between seeds, but the chart size does not.
        QVERIFY(sumaContenido(a_) != sumaContenido(c_));
        // The chart and the tables of codes do not depend on the seed.
        QCOMPARE(numero(a_, "SELECT COUNT(*) FROM MA_CUENTAS"), numero(c_, "SELECT COUNT(*) FROM MA_CUENTAS"));
    }

    void cantidadDeLineas() {
        // If the IDs are distinct, a count of 50000 with MIN 1 and MAX 50000 means they run
        // 1..50000 without gaps.
        QCOMPARE(numero(a_, "SELECT COUNT(*) FROM MV_ASIENTOS"), qint64(50000));
        QCOMPARE(numero(a_, "SELECT MIN(ID) FROM MV_ASIENTOS"), qint64(1));
        QCOMPARE(numero(a_, "SELECT MAX(ID) FROM MV_ASIENTOS"), qint64(50000));
        QCOMPARE(numero(p_, "SELECT COUNT(*) FROM MV_ASIENTOS"), qint64(20000));
    }

    // Runs on both default-chart seeds and on the custom chart.
    void asientosBalanceados() {
        for (const auto& f : {a_, c_, p_}) {
            // Debits = credits per voucher, in integer cents.
            QCOMPARE(numero(f, "SELECT COUNT(*) FROM (SELECT Asiento FROM MV_ASIENTOS GROUP BY Asiento "
                               "HAVING SUM(CASE WHEN [DEBE-HABER] = 'H' THEN -1 ELSE 1 END * "
                               "CAST(ROUND(IMPORTE * 100) AS INTEGER)) <> 0)"),
                     qint64(0));
            // Every voucher has lines on both sides, one date, one type, one summary mark.
            QCOMPARE(numero(f, "SELECT COUNT(*) FROM (SELECT Asiento FROM MV_ASIENTOS GROUP BY Asiento "
                               "HAVING COUNT(*) < 2 OR COUNT(DISTINCT [DEBE-HABER]) <> 2 OR COUNT(DISTINCT FECHA) <> 1 "
                               "OR COUNT(DISTINCT TC) <> 1 OR COUNT(DISTINCT EsResumen) <> 1)"),
                     qint64(0));
            // Positive amounts with at most two decimals, stored as REAL.
            QCOMPARE(numero(f, "SELECT COUNT(*) FROM MV_ASIENTOS WHERE IMPORTE <= 0 OR typeof(IMPORTE) <> 'real' "
                               "OR abs(IMPORTE * 100 - ROUND(IMPORTE * 100)) > 0.000001"),
                     qint64(0));
            // COLLATE BINARY is needed because these columns compare without regard to case: a
            // lowercase 'd' would otherwise pass as 'D'.
            QCOMPARE(numero(f, "SELECT COUNT(*) FROM MV_ASIENTOS WHERE [DEBE-HABER] NOT IN ('D', 'H') COLLATE BINARY"),
                     qint64(0));
        }
        // Voucher numbers run from 1 without gaps, in date order.
        QCOMPARE(numero(a_, "SELECT COUNT(DISTINCT Asiento) FROM MV_ASIENTOS"), numero(a_, "SELECT MAX(Asiento) FROM MV_ASIENTOS"));
        // Each line is paired with the line whose ID is one higher; neither date nor voucher
        // number may go down along ID order.
        QCOMPARE(numero(a_, "SELECT COUNT(*) FROM MV_ASIENTOS x JOIN MV_ASIENTOS y ON y.ID = x.ID + 1 "
                            "WHERE y.FECHA < x.FECHA OR y.Asiento < x.Asiento"),
                 qint64(0));
        // Cents are really used.
        QVERIFY(numero(a_, "SELECT COUNT(*) FROM MV_ASIENTOS WHERE CAST(ROUND(IMPORTE * 100) AS INTEGER) % 100 <> 0") > 40000);
    }

    // Summary lines must be 3% to 7% of all lines. For a_ that is between 1500 and 3500 of 50000.
    void lineasDeResumen() {
        for (const auto& f : {a_, c_, p_}) {
            // Holding the counts as double makes the division fractional; in integers 2500 / 50000
            // would be 0.
            const double total = numero(f, "SELECT COUNT(*) FROM MV_ASIENTOS");
            const double resumen = numero(f, "SELECT COUNT(*) FROM MV_ASIENTOS WHERE EsResumen = 1");
            QVERIFY2(resumen / total > 0.03 && resumen / total < 0.07, qPrintable(QString::number(resumen / total)));
            // EsResumen works as a flag holding only 0 or 1.
            QCOMPARE(numero(f, "SELECT COUNT(*) FROM MV_ASIENTOS WHERE EsResumen NOT IN (0, 1)"), qint64(0));
        }
        // Summary lines both of the hidden type and of listed types; the hidden
        // type only on summary lines.
        QVERIFY(numero(a_, "SELECT COUNT(*) FROM MV_ASIENTOS WHERE EsResumen = 1 AND TC = ?", {kOculto}) > 0);
        QVERIFY(numero(a_, "SELECT COUNT(*) FROM MV_ASIENTOS WHERE EsResumen = 1 AND TC <> ?", {kOculto}) > 0);
        QCOMPARE(numero(a_, "SELECT COUNT(*) FROM MV_ASIENTOS WHERE EsResumen = 0 AND TC = ?", {kOculto}), qint64(0));
    }

    void tiposDeComprobante() {
        // The hidden code exists exactly once.
        QCOMPARE(numero(a_, "SELECT COUNT(*) FROM TA_Comprobantes WHERE Codigo = ?", {kOculto}), qint64(1));
        // Ordered by Sistema, the hidden type comes before every listed type.
        QCOMPARE(valor(a_, "SELECT Codigo FROM TA_Comprobantes ORDER BY Sistema LIMIT 1").toString(), kOculto);
        const qint64 visibles = numero(a_, "SELECT COUNT(*) FROM TA_Comprobantes WHERE Codigo <> ?", {kOculto});
        QVERIFY(visibles >= 8 && visibles <= 14);
        // One distinct Sistema per row, so ordering by Sistema never ties.
        QCOMPARE(numero(a_, "SELECT COUNT(DISTINCT Sistema) FROM TA_Comprobantes"), numero(a_, "SELECT COUNT(*) FROM TA_Comprobantes"));
        // A bound parameter with an accented character shows the builder stored UTF-8 text intact.
        QCOMPARE(numero(a_, "SELECT COUNT(*) FROM TA_Comprobantes WHERE Descripcion = ?", {QStringLiteral("Nota de Crédito (ventas)")}),
                 qint64(1));
        // The list of the window: ordered by Sistema, not by code.
        QSqlQuery q(base(a_));
        // Here the hidden code is written inside the SQL text. The size check below proves this
        // literal excludes exactly the row that kOculto matches.
        QVERIFY(q.exec(QString::fromUtf8("Select * from TA_Comprobantes where Codigo <> 'ÿRS' Order By Sistema")));
        QStringList codigos;
        while (q.next()) codigos << q.value(QStringLiteral("Codigo")).toString();
        QCOMPARE(codigos.size(), visibles);
        // FC is the first listed type by Sistema.
        QCOMPARE(codigos.first(), QStringLiteral("FC"));
        // Every line's type exists; most listed types are used.
        QCOMPARE(numero(a_, "SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC NOT IN (SELECT Codigo FROM TA_Comprobantes)"), qint64(0));
        // At least nine distinct types appear in the journal.
        QVERIFY(numero(a_, "SELECT COUNT(DISTINCT TC) FROM MV_ASIENTOS") >= 9);
    }

    void fechasDe2025() {
        for (const auto& f : {a_, p_}) {
            // FECHA must be 10 characters of text in 2025. The GLOB only checks the shape, so
            // 2025-02-30 would pass it.
            QCOMPARE(numero(f, "SELECT COUNT(*) FROM MV_ASIENTOS WHERE typeof(FECHA) <> 'text' OR length(FECHA) <> 10 "
                               "OR FECHA NOT GLOB '2025-[01][0-9]-[0-3][0-9]' OR FECHA < '2025-01-01' OR FECHA > '2025-12-31'"),
                     qint64(0));
            QSqlQuery q(base(f));
            QVERIFY(q.exec(QStringLiteral("SELECT DISTINCT FECHA FROM MV_ASIENTOS")));
            int dias = 0;
            while (q.next()) {
                // Parsing each distinct date with QDate rejects impossible days that the GLOB lets
                // through.
                const QDate d = QDate::fromString(q.value(0).toString(), Qt::ISODate);
                QVERIFY2(d.isValid() && d.year() == 2025, qPrintable(q.value(0).toString()));
                ++dias;
            }
            QVERIFY(dias > 250);  // the working days of the year
        }
        // The journal spans the whole year, first and last day included.
        QCOMPARE(valor(a_, "SELECT MIN(FECHA) FROM MV_ASIENTOS").toString(), QStringLiteral("2025-01-01"));
        QCOMPARE(valor(a_, "SELECT MAX(FECHA) FROM MV_ASIENTOS").toString(), QStringLiteral("2025-12-31"));
    }

    void indiceCuentaFecha() {
        // An index with non-null sql was created explicitly. SQLite stores NULL sql for indexes it
        // makes itself for UNIQUE or PRIMARY KEY.
        const QString indice = valor(a_, "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'MV_ASIENTOS' "
                                         "AND sql IS NOT NULL").toString();
        QVERIFY(!indice.isEmpty());
        QSqlQuery q(base(a_));
        QVERIFY(q.exec(QStringLiteral("SELECT name FROM pragma_index_info('%1') ORDER BY seqno").arg(indice)));
        QStringList columnas;
        while (q.next()) columnas << q.value(0).toString();
        // Cuenta must lead so a range on Cuenta can seek into it, with FECHA second.
        QCOMPARE(columnas, (QStringList{QStringLiteral("Cuenta"), QStringLiteral("FECHA")}));
        // The range query of a ranking uses it.
        QVERIFY(q.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT SUM(IMPORTE) FROM MV_ASIENTOS "
                                      "WHERE Cuenta >= '4.1' AND Cuenta <= '4.2' AND FECHA >= '2025-03-01'")));
        QString plan;
        while (q.next()) plan += q.value(3).toString();
        QVERIFY2(plan.contains(indice), qPrintable(plan));
    }

    void planDeCuentas() {
        const qint64 total = numero(a_, "SELECT COUNT(*) FROM MA_CUENTAS");
        // The default chart has 130 to 170 accounts, at least 20 of them headings.
        QVERIFY2(total >= 130 && total <= 170, qPrintable(QString::number(total)));
        QVERIFY(numero(a_, "SELECT COUNT(*) FROM MA_CUENTAS WHERE Titulo = 1") >= 20);
        // Heading accounts are the shorter codes; detail accounts have four segments.
        QCOMPARE(numero(a_, "SELECT COUNT(*) FROM MA_CUENTAS WHERE Titulo = 0 AND Codigo NOT GLOB '[0-9].[0-9].[0-9][0-9].[0-9][0-9][0-9]'"),
                 qint64(0));
        // Headings are at most six characters, for example 1.1.01.
        QCOMPARE(numero(a_, "SELECT COUNT(*) FROM MA_CUENTAS WHERE Titulo = 1 AND length(Codigo) > 6"), qint64(0));
        QCOMPARE(valor(a_, "SELECT Descripcion FROM MA_CUENTAS WHERE Codigo = '1.1.01.001'").toString(), QStringLiteral("Caja"));
        QCOMPARE(numero(a_, "SELECT Titulo FROM MA_CUENTAS WHERE Codigo = '1.1'"), qint64(1));
        // Every heading is a prefix of some detail account and vice versa.
        QCOMPARE(numero(a_, "SELECT COUNT(*) FROM MA_CUENTAS t WHERE Titulo = 1 AND NOT EXISTS "
                            "(SELECT 1 FROM MA_CUENTAS d WHERE d.Titulo = 0 AND substr(d.Codigo, 1, length(t.Codigo) + 1) = t.Codigo || '.')"),
                 qint64(0));
        for (const auto& f : {a_, c_, p_}) {
            // Lines post to detail accounts only, all of them in the chart.
            QCOMPARE(numero(f, "SELECT COUNT(*) FROM MV_ASIENTOS a JOIN MA_CUENTAS c ON c.Codigo = a.Cuenta WHERE c.Titulo = 1"),
                     qint64(0));
            QCOMPARE(numero(f, "SELECT COUNT(*) FROM MV_ASIENTOS WHERE Cuenta NOT IN (SELECT Codigo FROM MA_CUENTAS)"), qint64(0));
        }
        // The apostrophe.
        QCOMPARE(numero(a_, "SELECT COUNT(*) FROM MA_CUENTAS WHERE Descripcion = ?", {QStringLiteral("Préstamo de O'Higgins S.A.")}),
                 qint64(1));
        // The rankings have something to rank: most detail accounts have lines.
        QVERIFY(numero(a_, "SELECT COUNT(DISTINCT Cuenta) FROM MV_ASIENTOS") >= 90);
    }

    void planPersonalizado() {
        // The requested 300 detail accounts are built exactly, with unique codes in the same
        // four-segment form.
        QCOMPARE(numero(p_, "SELECT COUNT(*) FROM MA_CUENTAS WHERE Titulo = 0"), qint64(300));
        QCOMPARE(numero(p_, "SELECT COUNT(DISTINCT Codigo) FROM MA_CUENTAS"), numero(p_, "SELECT COUNT(*) FROM MA_CUENTAS"));
        QCOMPARE(numero(p_, "SELECT COUNT(*) FROM MA_CUENTAS WHERE Titulo = 0 AND Codigo NOT GLOB '[0-9].[0-9].[0-9][0-9].[0-9][0-9][0-9]'"),
                 qint64(0));
        // At least 200 of the 300 details carry lines.
        QVERIFY(numero(p_, "SELECT COUNT(DISTINCT Cuenta) FROM MV_ASIENTOS") >= 200);

        // A small chart keeps the first detail account and its headings.
        const QString chico = ruta(QStringLiteral("chico.sqlite"));
        // Only cuentas and lineas change; the seed and other options stay at their defaults.
        OpcionesDemo o;
        o.cuentas = 10;
        o.lineas = 2000;
        construyeDemo(chico, o);
        QCOMPARE(numero(chico, "SELECT COUNT(*) FROM MA_CUENTAS WHERE Titulo = 0"), qint64(10));
        QCOMPARE(numero(chico, "SELECT COUNT(*) FROM MA_CUENTAS WHERE Codigo IN ('1', '1.1', '1.1.01', '1.1.01.001')"), qint64(4));
        // All 2000 lines resolve to detail accounts of the small chart.
        QCOMPARE(numero(chico, "SELECT COUNT(*) FROM MV_ASIENTOS a JOIN MA_CUENTAS c ON c.Codigo = a.Cuenta WHERE c.Titulo = 0"),
                 qint64(2000));
        cierra(chico);

        // No journal at all.
        const QString vacia = ruta(QStringLiteral("vacia.sqlite"));
        // o keeps cuentas = 10. Zero lines is accepted, while opcionesInvalidas shows 1 is
        // rejected.
        o.lineas = 0;
        construyeDemo(vacia, o);
        QCOMPARE(numero(vacia, "SELECT COUNT(*) FROM MV_ASIENTOS"), qint64(0));
        cierra(vacia);
    }

    void vendedores() {
        // Seller ids are four characters, for example 0001.
        QCOMPARE(numero(a_, "SELECT COUNT(*) FROM V_TA_Vendedores WHERE length(IdVendedor) <> 4"), qint64(0));
        QVERIFY(numero(a_, "SELECT COUNT(*) FROM V_TA_Vendedores") >= 5);
        QCOMPARE(valor(a_, "SELECT Nombre FROM V_TA_Vendedores WHERE IdVendedor = '0001'").toString().isEmpty(), false);
        // Lines may have no seller; any seller they do name must exist in the view.
        QCOMPARE(numero(a_, "SELECT COUNT(*) FROM MV_ASIENTOS WHERE IdVendedor IS NOT NULL AND "
                            "IdVendedor NOT IN (SELECT IdVendedor FROM V_TA_Vendedores)"),
                 qint64(0));
        const double total = numero(a_, "SELECT COUNT(*) FROM MV_ASIENTOS");
        const double con = numero(a_, "SELECT COUNT(*) FROM MV_ASIENTOS WHERE IdVendedor IS NOT NULL");
        // Between 50% and 95% of lines carry a seller.
        QVERIFY2(con / total > 0.5 && con / total < 0.95, qPrintable(QString::number(con / total)));
    }

    void configuracion() {
        // Keys are trimmed before comparing because NOMBRE is stored with blanks around it, as the
        // count below shows.
        const QString titulo =
            valor(a_, "SELECT Valor FROM TA_CONFIGURACION WHERE LTRIM(RTRIM(CLAVE)) = 'TituloClientes'").toString();
        QCOMPARE(titulo, QStringLiteral("1.1.01.001"));
        // numero aborts if the code is missing, so this also proves the account exists; Titulo 0
        // makes it a detail account.
        QCOMPARE(numero(a_, "SELECT Titulo FROM MA_CUENTAS WHERE Codigo = ?", {titulo}), qint64(0));
        QVERIFY(!valor(a_, "SELECT Valor FROM TA_CONFIGURACION WHERE LTRIM(RTRIM(CLAVE)) = 'NOMBRE'").toString().trimmed().isEmpty());
        // A key stored with blanks around it.
        QCOMPARE(numero(a_, "SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'NOMBRE'"), qint64(0));
        // With p_'s custom chart, TituloClientes still names one of that chart's own detail
        // accounts.
        QCOMPARE(numero(p_, "SELECT COUNT(*) FROM TA_CONFIGURACION WHERE LTRIM(RTRIM(CLAVE)) = 'TituloClientes' "
                            "AND Valor IN (SELECT Codigo FROM MA_CUENTAS WHERE Titulo = 0)"),
                 qint64(1));
    }

    void reglasDeAlmacenamiento() {
        // Text compares without regard to case.
        QCOMPARE(numero(a_, "SELECT COUNT(*) FROM MA_CUENTAS WHERE Descripcion = 'CAJA'"), qint64(1));
        QCOMPARE(numero(a_, "SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'tituloclientes'"), qint64(1));
        QCOMPARE(numero(a_, "SELECT COUNT(*) FROM TA_Comprobantes WHERE Codigo = 'fc'"), qint64(1));
        QVERIFY(numero(a_, "SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC = 'fc'") > 0);
        QVERIFY(numero(a_, "SELECT COUNT(*) FROM MV_ASIENTOS WHERE [DEBE-HABER] = 'h'") > 0);
        // Character columns refuse a too-long text; NOT NULL columns refuse null.
        const QString copia = ruta(QStringLiteral("reglas.sqlite"));
        QVERIFY(QFile::copy(a_, copia));
        {
            // A writable connection under its own name, apart from the read-only tst- ones.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reglas"));
            db.setDatabaseName(copia);
            QVERIFY(db.open());
            QSqlQuery q(db);
            // 16 characters are refused for Codigo and 15 are accepted on the next line, so the
            // limit is 15.
            QVERIFY(!q.exec(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('1.1.01.001.00001', 'x')")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('1.1.01.001.0001', 'x')")));
            // A five-character seller id is refused.
            QVERIFY(!q.exec(QStringLiteral("INSERT INTO TA_VENDEDORES (IdVendedor, Nombre) VALUES ('00001', 'x')")));
            // A two-character side code is refused.
            QVERIFY(!q.exec(QStringLiteral("INSERT INTO MV_ASIENTOS (Asiento, Cuenta, FECHA, [DEBE-HABER], IMPORTE, TC) "
                                           "VALUES (1, '1.1.01.001', '2025-01-01', 'DH', 1, 'FC')")));
            QVERIFY(!q.exec(QStringLiteral("INSERT INTO MV_ASIENTOS (Asiento, Cuenta, FECHA, [DEBE-HABER], IMPORTE, TC) "
                                           "VALUES (1, NULL, '2025-01-01', 'D', 1, 'FC')")));
            // FECHA refuses a date-time with a T separator but accepts one with a space.
            QVERIFY(!q.exec(QStringLiteral("INSERT INTO MV_ASIENTOS (Asiento, Cuenta, FECHA, [DEBE-HABER], IMPORTE, TC) "
                                           "VALUES (1, '1.1.01.001', '2025-01-01T00:00:00', 'D', 1, 'FC')")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO MV_ASIENTOS (Asiento, Cuenta, FECHA, [DEBE-HABER], IMPORTE, TC) "
                                          "VALUES (1, '1.1.01.001', '2025-01-01 10:30:00', 'D', 1, 'FC')")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("reglas"));
    }

    void noReemplazaSinPermiso() {
        // A non-database file of known bytes stands in the target's place.
        const QString f = ruta(QStringLiteral("existente.sqlite"));
        {
            QFile x(f);
            QVERIFY(x.open(QIODevice::WriteOnly));
            x.write("no es una base");
        }
        const QByteArray antes = hashArchivo(f);
        OpcionesDemo o;
        o.lineas = 1000;
        // Building over an existing file without permission throws ArchivoExistente and leaves the
        // bytes unchanged.
        QVERIFY_THROWS_EXCEPTION(ArchivoExistente, construyeDemo(f, o));
        QCOMPARE(hashArchivo(f), antes);
        try {
            construyeDemo(f, o);
        } catch (const ArchivoExistente& e) {
            // The error text says the file already exists.
            QVERIFY(QString::fromStdString(e.what()).contains(QStringLiteral("ya existe")));
        }
        // With permission the file is replaced.
        construyeDemo(f, o, true);
        QCOMPARE(numero(f, "SELECT COUNT(*) FROM MV_ASIENTOS"), qint64(1000));
        cierra(f);
        // The replacement also leaves no leftover suffixed file.
        QVERIFY(!QFile::exists(f + QStringLiteral(".construyendo")));
    }

    void opcionesInvalidas() {
        const QString f = ruta(QStringLiteral("invalida.sqlite"));
        // Negative, exactly 1, and one over the maximum are all refused with std::runtime_error.
        for (qint64 n : {qint64(-5), qint64(1), LimitesDemo::maxLineas + 1}) {
            OpcionesDemo o;
            o.lineas = n;
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, construyeDemo(f, o));
        }
        OpcionesDemo o;
        o.cuentas = -1;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, construyeDemo(f, o));
        // Refused options create no file.
        QVERIFY(!QFile::exists(f));
        // A folder that does not exist: a Spanish message, nothing left behind.
        const QString g = ruta(QStringLiteral("no/existe.sqlite"));
        try {
            construyeDemo(g, OpcionesDemo{});
            QFAIL("debió fallar");
        } catch (const std::runtime_error& e) {
            // The message starts with a fixed Spanish prefix.
            QVERIFY2(QString::fromStdString(e.what()).startsWith(QStringLiteral("No se pudo crear la base de demostración")), e.what());
        }
    }

    void conexionPropia() {
        // The program's shared (default) connection is left alone.
        const QString f = ruta(QStringLiteral("propia.sqlite"));
        // No name given, so this becomes Qt's default connection, standing in for the program's
        // own.
        QSqlDatabase def = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        def.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(def.open());
        const QStringList antes = QSqlDatabase::connectionNames();
        OpcionesDemo o;
        o.lineas = 100;
        construyeDemo(f, o);
        // The builder may add no connection name and leave none behind.
        QCOMPARE(QSqlDatabase::connectionNames(), antes);
        QVERIFY(QSqlDatabase::database().isOpen());
        QCOMPARE(QSqlDatabase::database().databaseName(), QStringLiteral(":memory:"));
        def.close();
        // Dropping the last handle before removeDatabase keeps Qt from finding the connection
        // still in use.
        def = QSqlDatabase();
        QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    }

    void lineaDeComandos() {
        // Skips when the tool binary is missing at crearDemo().
        if (!QFile::exists(crearDemo())) QSKIP("crear-demo no está compilado");
        const QString f = ruta(QStringLiteral("cli.sqlite"));
        QString out, err;
        // Options come as "--name value" here and as "--name=value" later, and the path goes first
        // or last.
        QCOMPARE(corre({f, QStringLiteral("--lineas"), QStringLiteral("3000"), QStringLiteral("--semilla"), QStringLiteral("5")}, &out), 0);
        // Success prints exactly one line, naming the line count and the path.
        QCOMPARE(out.count(u'\n'), 1);
        QVERIFY2(out.contains(QStringLiteral("3000")) && out.contains(f), qPrintable(out));
        QCOMPARE(numero(f, "SELECT COUNT(*) FROM MV_ASIENTOS"), qint64(3000));
        const QByteArray suma = sumaContenido(f);
        // Closes before crear-demo runs again on the same file.
        cierra(f);
        // Refuses to overwrite: exit 2, Spanish message, file untouched.
        const QByteArray antes = hashArchivo(f);
        // Without --forzar an existing file gives exit 2, and its bytes stay unchanged.
        QCOMPARE(corre({f}, &out, &err), 2);
        QVERIFY2(err.contains(QStringLiteral("ya existe")) && err.contains(QStringLiteral("--forzar")), qPrintable(err));
        QCOMPARE(hashArchivo(f), antes);
        // --forzar replaces it; the same options give the same content.
        QCOMPARE(corre({QStringLiteral("--lineas=3000"), QStringLiteral("--forzar"), QStringLiteral("--semilla=5"), f}), 0);
        // Another process run with the same seed and line count yields the same content.
        QCOMPARE(sumaContenido(f), suma);
        cierra(f);
        QCOMPARE(corre({f, QStringLiteral("--forzar"), QStringLiteral("--cuentas"), QStringLiteral("40"),
                        QStringLiteral("--lineas"), QStringLiteral("500")}),
                 0);
        // --cuentas sets the number of detail accounts.
        QCOMPARE(numero(f, "SELECT COUNT(*) FROM MA_CUENTAS WHERE Titulo = 0"), qint64(40));
        cierra(f);
        // Wrong command lines: exit 2.
        QCOMPARE(corre({}, nullptr, &err), 2);
        QVERIFY(err.contains(QStringLiteral("Uso: crear-demo")));
        QCOMPARE(corre({f, QStringLiteral("--lineas")}), 2);
        QCOMPARE(corre({f, QStringLiteral("--lineas"), QStringLiteral("mil")}), 2);
        QCOMPARE(corre({f, QStringLiteral("--lineas"), QStringLiteral("1")}), 2);
        QCOMPARE(corre({f, QStringLiteral("--semilla"), QStringLiteral("-3")}), 2);
        QCOMPARE(corre({f, QStringLiteral("--colores")}), 2);
        QCOMPARE(corre({f, f + QStringLiteral("2")}), 2);
        // Help goes to standard output with exit 0.
        QCOMPARE(corre({QStringLiteral("--ayuda")}, &out), 0);
        QVERIFY(out.contains(QStringLiteral("--forzar")));
        // A build that fails: exit 1.
        QCOMPARE(corre({ruta(QStringLiteral("no/existe.sqlite"))}, nullptr, &err), 1);
        QVERIFY2(err.contains(QStringLiteral("No se pudo crear")), qPrintable(err));
    }

    // A numeric option with a value that is not a number, or without a value:
    // the usage, exit 2, no file.
    void valorNoNumerico_data() {
        // Each row adds one bad numeric option after the path.
        QTest::addColumn<QStringList>("opciones");
        QTest::newRow("lineas mil") << QStringList{QStringLiteral("--lineas"), QStringLiteral("mil")};
        QTest::newRow("lineas=mil") << QStringList{QStringLiteral("--lineas=mil")};
        QTest::newRow("semilla con letra") << QStringList{QStringLiteral("--semilla"), QStringLiteral("12a")};
        // A leading blank makes the value invalid.
        QTest::newRow("cuentas con blanco") << QStringList{QStringLiteral("--cuentas"), QStringLiteral(" 40")};
        // The = is present but the value is empty.
        QTest::newRow("cuentas= vacio") << QStringList{QStringLiteral("--cuentas=")};
        QTest::newRow("semilla sin valor") << QStringList{QStringLiteral("--semilla")};
    }
    // Every row reuses one path, and no row may create the file.
    void valorNoNumerico() {
        QFETCH(QStringList, opciones);
        if (!QFile::exists(crearDemo())) QSKIP("crear-demo no está compilado");
        const QString f = ruta(QStringLiteral("valor.sqlite"));
        QString err;
        QCOMPARE(corre(QStringList{f} + opciones, nullptr, &err), 2);
        QVERIFY2(err.contains(QStringLiteral("Uso: crear-demo")), qPrintable(err));
        QVERIFY(!QFile::exists(f));
    }
};

// Runs the suite with a QCoreApplication, without GUI; the moc include below is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstDemo)
#include "tst_demo.moc"

/*
 * Measures baselines for a ranking run on the application's own connection. Each Cotas function
 * times its work with QElapsedTimer and returns milliseconds. lecturaPlana steps a direct SQLite
 * statement over the journal. escrituraPlana fills a scratch copy of AUX_EstadisticaCta inside one
 * transaction. agregado runs the grouped query through QSqlQuery. Each function stores what it
 * read in `sumidero`, so the reads cannot be skipped. Memoria reads the process's resident memory
 * and its peak from /proc.
 */
#include "Cotas.h"
#include "datos/AccesoDatos.h"
#include "ranking/SQLiteDirecto.h"
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <malloc.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Being volatile, writes to it cannot be removed as unused, and so neither can the reads feeding
// them.
volatile double sumidero = 0;

// Nanoseconds to milliseconds: 2,500,000 ns gives 2.5.
double ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

// ISO text sorts as dates do, so "2025-01-09" < "2025-01-10" holds when the dates are compared as
// strings.
QString iso(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

const QString kTablaEscritura = QStringLiteral("BENCH_EscrituraPlana");

// The scratch table, made anew: AUX_EstadisticaCta's columns and, unless
// `sinIndice`, its indexes (their CREATE statements, renamed).
void preparaTablaEscritura(bool sinIndice) {
    // The table is dropped and created again on each call, so earlier rows and indexes never carry
    // over.
    AccesoDatos& ad = AccesoDatos::instancia();
    ad.Ejecuta(QStringLiteral("DROP TABLE IF EXISTS %1").arg(kTablaEscritura));
    ad.Ejecuta(QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY, USUARIO NVARCHAR(50) COLLATE NOCASE, "
                              "NOMBRE NVARCHAR(100) COLLATE NOCASE, GRUPO NVARCHAR(100) COLLATE NOCASE, FECHAD DATETIME, "
                              "FECHAH DATETIME, IMPORTEG1 MONEY, IMPORTEG2 MONEY, Detalle NVARCHAR(100) COLLATE NOCASE)")
                   .arg(kTablaEscritura));
    if (sinIndice) return;
    // Rows whose sql is null, which SQLite keeps for indexes it creates by itself, are excluded;
    // the rest are copied.
    auto rs = ad.ObtieneRecordset(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND "
                                                 "tbl_name = 'AUX_EstadisticaCta' COLLATE NOCASE AND sql IS NOT NULL"));
    for (int i = 0; !rs->Eof(); rs->MoveNext(), ++i) {
        QString indice = rs->Fields(0).toString();
        // The text from " ON " onward is kept and given a numbered name: "CREATE INDEX IX_A ON
        // AUX_EstadisticaCta (GRUPO)" becomes "CREATE INDEX IX_BENCH_EscrituraPlana_0 ON
        // BENCH_EscrituraPlana (GRUPO)".
        const qsizetype en = indice.indexOf(QLatin1String(" ON "), 0, Qt::CaseInsensitive);
        indice = QStringLiteral("CREATE INDEX IX_BENCH_EscrituraPlana_%1").arg(i) + indice.mid(en);
        indice.replace(QStringLiteral("AUX_EstadisticaCta"), kTablaEscritura, Qt::CaseInsensitive);
        ad.Ejecuta(indice);
    }
}

// Finds the "Name:" line and takes its first number, which is in kB, as bytes: "VmRSS:  2048 kB"
// gives 2097152. It gives 0 when the file cannot be opened or the field is absent.
qint64 campo(const char* nombre) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray clave = QByteArray(nombre) + ':';
    for (const QByteArray& linea : f.readAll().split('\n'))
        if (linea.startsWith(clave)) return linea.mid(clave.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

}  // namespace

namespace Cotas {

double lecturaPlana(bool porVendedor, const QDate& desde, const QDate& hasta, qint64* lineas) {
    AccesoDatos& ad = AccesoDatos::instancia();
    const std::string d = iso(desde).toStdString(), h = iso(hasta).toStdString();
    QElapsedTimer t;
    t.start();
    // The seller query has one more column, Cuenta at position 6, which is read as text only in
    // that case.
    SentenciaSQLite st(ad, porVendedor ? QStringLiteral("SELECT IdVendedor, FECHA, [DEBE-HABER], IMPORTE, TC, EsResumen, Cuenta "
                                                         "FROM MV_ASIENTOS WHERE IdVendedor IS NOT NULL")
                                       : QStringLiteral("SELECT Cuenta, FECHA, [DEBE-HABER], IMPORTE, TC, EsResumen "
                                                        "FROM MV_ASIENTOS"));
    // Text columns by position; with nTextos at 3, position 6 is left out when the query has no
    // such column.
    const int textos[] = {0, 2, 4, 6};
    const int nTextos = porVendedor ? 4 : 3;
    qint64 n = 0;
    size_t bytes = 0;
    double suma = 0;
    while (st.paso()) {
        // Only text lengths are added up, which is enough to make every text value be fetched.
        for (int i = 0; i < nTextos; ++i) bytes += st.tipo(textos[i]) == SentenciaSQLite::Texto ? st.texto(textos[i]).size() : 0;
        // IMPORTE (column 3) is read when it is real and EsResumen (column 5) when it is an
        // integer; other storage types count as 0.
        suma += (st.tipo(3) == SentenciaSQLite::Real ? st.real(3) : 0) + (st.tipo(5) == SentenciaSQLite::Entero ? static_cast<double>(st.entero(5)) : 0);
        const std::string_view f = st.tipo(1) == SentenciaSQLite::Texto ? st.texto(1) : std::string_view();
        // Dates are compared as text against the ISO bounds, both ends included. A non-text date
        // gives an empty view, which is lower than any non-empty bound and so is not counted.
        if (f >= d && f <= h) ++n;
    }
    if (lineas) *lineas = n;
    sumidero = suma + static_cast<double>(bytes);  // the reads are kept
    return ms(t);
}

double escrituraPlana(qint64 filas, bool sinIndice) {
    AccesoDatos& ad = AccesoDatos::instancia();
    preparaTablaEscritura(sinIndice);
    const QString insercion = QStringLiteral("INSERT INTO %1 (USUARIO,NOMBRE,GRUPO,FECHAD,FECHAH,IMPORTEG1,IMPORTEG2,Detalle) "
                                             "VALUES (?,?,?,?,?,?,?,?)").arg(kTablaEscritura);
    const std::string usuario = "BENCH|MAQUINA", nombre = "BENCH", detalle = "Cuenta de la escritura plana";
    std::vector<std::string> grupos, fechas;
    for (int i = 0; i < 400; ++i) grupos.push_back(QStringLiteral("5.1.01.%1").arg(i, 3, 10, QLatin1Char('0')).toStdString());
    for (int i = 0; i < 366; ++i) fechas.push_back(iso(QDate(2025, 1, 1).addDays(i)).toStdString());
    QElapsedTimer t;
    t.start();
    {
        // One write transaction for all rows. The timer is read only after the block closes, so
        // the commit is part of the time measured.
        AccesoDatos::Transaccion tr(ad, AccesoDatos::Transaccion::Escritura);
        SentenciaSQLite st(ad, insercion);
        for (qint64 k = 0; k < filas; ++k) {
            // The date changes on every row; the group changes every 366 rows and the pattern
            // repeats after 146,400 rows. For example, k = 366 gives the first date and the second
            // group.
            const std::string& fecha = fechas[static_cast<size_t>(k % 366)];
            st.enlazaUtf8(0, usuario);
            st.enlazaUtf8(1, nombre);
            st.enlazaUtf8(2, grupos[static_cast<size_t>(k / 366 % 400)]);
            st.enlazaUtf8(3, fecha);
            st.enlazaUtf8(4, fecha);
            st.enlazaDouble(5, static_cast<double>(k % 100000) / 100.0);
            st.enlazaDouble(6, static_cast<double>(k % 7919) * 3.25);
            st.enlazaUtf8(7, detalle);
            st.paso();
            // The statement is reset after each step so that it can be bound again for the next
            // row.
            st.reinicia();
        }
        tr.confirma();
    }
    const double r = ms(t);
    // The table is dropped after the timer is read, so the drop is not part of the time.
    ad.Ejecuta(QStringLiteral("DROP TABLE %1").arg(kTablaEscritura));
    return r;
}

double agregado(const QStringList& comprobantes, const QDate& desde, const QDate& hasta, qint64* filas) {
    QStringList marcas;
    QVariantList v;
    // One placeholder per voucher type. The values are bound by position: the types first, then
    // the two dates.
    for (const QString& c : comprobantes) {
        marcas << QStringLiteral("?");
        v << c;
    }
    v << iso(desde) << iso(hasta);
    QElapsedTimer t;
    t.start();
    QSqlQuery q(AccesoDatos::instancia().Conexion());
    q.setForwardOnly(true);
    // Lines marked 'H' in any letter case are subtracted and all others are added, per account and
    // date.
    const QString sql = QStringLiteral("SELECT Cuenta, FECHA, SUM(CASE WHEN UPPER([DEBE-HABER]) = 'H' THEN -IMPORTE "
                                       "ELSE IMPORTE END) FROM MV_ASIENTOS WHERE EsResumen = 0 AND TC IN (%1) "
                                       "AND FECHA >= ? AND FECHA <= ? GROUP BY Cuenta, FECHA").arg(marcas.join(u','));
    // A statement that fails to prepare or to run stops the benchmark through qFatal, which prints
    // the SQL and the driver's error.
    if (!q.prepare(sql)) qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    for (int i = 0; i < v.size(); ++i) q.bindValue(i, v[i]);
    if (!q.exec()) qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    qint64 n = 0;
    double suma = 0;
    while (q.next()) {
        // Both text columns are fetched and then dropped, so that every column of each row is
        // read.
        q.value(0).toString();
        q.value(1).toString();
        suma += q.value(2).toDouble();
        ++n;
    }
    if (filas) *filas = n;
    sumidero = suma;
    return ms(t);
}

// Uses IF EXISTS, so calling it when the table is absent, or twice, changes nothing.
void limpia() { AccesoDatos::instancia().Ejecuta(QStringLiteral("DROP TABLE IF EXISTS %1").arg(kTablaEscritura)); }

}  // namespace Cotas

namespace Memoria {

// Current resident set, from VmRSS.
qint64 residente() { return campo("VmRSS"); }
// Highest resident set so far, from VmHWM.
qint64 pico() { return campo("VmHWM"); }

bool reiniciaPico() {
    // What the heap keeps of earlier cases goes back to the system first, so
    // a case does not grow into memory another one left.
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    // True only when the file opens for writing and the one byte is written; otherwise false, and
    // the peak keeps counting from the process's start.
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

}  // namespace Memoria

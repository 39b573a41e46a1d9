// The run against a plain evaluation of its statements: on random small
// journals, the rows written by the run must equal, row for row, those that
// the row-by-row statements give (one insert per group and period, one
// aggregate query per row added into it, totals and descriptions by update),
// evaluated here on a table of their own with bound parameters.
// Then the run's plain read of the journal (the conditions checked by the
// run) against the engine checking them itself, on odd lines; and how many
// times a run reads the journal.
#include "tst_ranking_fixture.h"
#include "base/Fechas.h"
#include "base/Funciones.h"
#include "ranking/Periodos.h"
#include "ranking/SQLiteDirecto.h"
#include "datos/AccesoDatos.h"
#include <QScopeGuard>
#include <QTest>
#include <random>

namespace {

// Account codes for random journal lines. "c-01" differs from the inserted "C-01" only in letter
// case, and "9999" has no MA_CUENTAS row.
const QStringList kCuentas{"11", "1101", "1102", "1103", "21", "2101", "2102", "4101", "c-01", "C-01", "9999"};
// Seller codes for random lines: an empty one, padded and unpadded forms ("7" and "0007"), and a
// pair differing only in case. Only 0001 to 0004 get a TA_VENDEDORES row in the random test.
const QStringList kVendedores{"", "0001", "0002", "0003", "0004", "0005", "7", "0007", "0a", "0A"};
// Voucher types. The chosen lists draw only from A1, FC and NC, so "fc" differs from a chosen type
// only by case, and "XX" is never chosen.
const QStringList kTipos{"A1", "NC", "FC", "fc", "XX"};
// Side markers in both cases. The reference negates a grouped row only when its side upper-cases
// to exactly "H".
const QStringList kLados{"D", "H", "h", "d"};

// The yyyy-MM-dd text that the reference binds and inserts dates as.
QString iso(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
// Drops only trailing spaces, so "1101 " becomes "1101" while leading spaces and tabs stay. Only
// the account bounds of the group query use it.
QString rtrim(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ') --n;
    return s.left(n);
}

// The periods, as the insert loop makes them (each end moved from the last).
QList<std::pair<QDate, QDate>> periodosRef(int per, QDate d, QDate h) {
    // Neighbouring non-daily periods share a date, because the next start is the previous end.
    // Example: monthly, 2024-01-31 to 2024-04-15 gives (01-31,02-29), (02-29,03-29),
    // (03-29,04-15). Each end moves from the last, so the month-end day drifts.
    QList<std::pair<QDate, QDate>> r;
    QDate s = d, e = d;
    bool primero = true;
    // A reversed range (h before d) never enters the loop, so the list is empty and no row is
    // inserted for any group.
    while (!(e > h)) {
        // Daily: the first period is (d,d). Each later one moves the end by one day, and the start
        // is set one day past the previous end.
        if (per == 0) { if (primero) { e = s; primero = false; } else e = e.addDays(1); }
        else if (per == 1) e = e.addDays(7);
        else if (per == 2) e = e.addDays(14);
        else if (per == 3) e = e.addMonths(1);
        else if (per == 4) e = e.addMonths(3);
        else if (per == 5) e = e.addMonths(6);
        else e = e.addYears(1);
        // The last period is cut at h.
        if (h < e) e = h;
        r.append({s, e});
        s = per == 0 ? e.addDays(1) : e;
        // Stops once an end reaches h. With d == h in daily mode, exactly one period (d,d) is
        // made.
        if (!(h > e)) break;
    }
    return r;
}

// Rewrites the ranking into AUX_REF one statement at a time, through the same connection the run
// uses.
class Referencia {
public:
    explicit Referencia(BaseRanking& b) : b_(b) {}

    // Prepares, binds positionally and executes. Any prepare or exec error calls qFatal, so a bad
    // reference statement ends the whole test binary instead of yielding empty rows. The query is
    // returned before its first row.
    QSqlQuery consulta(const QString& sql, const QVariantList& params) {
        QSqlQuery q(AccesoDatos::instancia().Conexion());
        if (!q.prepare(sql)) qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        for (int i = 0; i < params.size(); ++i) q.bindValue(i, params[i]);
        if (!q.exec()) qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return q;
    }

    // The steps must keep this order: clear, insert zero rows, add amounts per row, then write
    // totals, then descriptions. Each step reads the rows the previous one wrote.
    void corre(const ParametrosCorrida& p, const QStringList& tipos) {
        // Any grouping text other than "Cuenta" in any letter case, for example "Vendedor", groups
        // by seller.
        const bool porCuenta = p.grupo.compare("Cuenta", Qt::CaseInsensitive) == 0;
        const QString vD = p.vendedorD.trimmed(), vH = p.vendedorH.trimmed();
        // Seller bounds and seller codes go through FormateaCodigo with 4 in every query that
        // compares them.
        auto F = [](const QString& x) { return Funciones::FormateaCodigo(x, 4); };
        // AUX_REF is emptied unconditionally. The totals step later groups over the whole table
        // with no user or name filter.
        consulta("DELETE FROM AUX_REF", {});

        // Groups, then one row per group and period with amount 0.
        QStringList grupos;
        {
            // Account groups are every distinct MA_Cuentas code between the right-trimmed bounds,
            // title accounts included. Seller groups come from the journal, not from
            // TA_VENDEDORES, so NULL and blank sellers are left out and a seller with no table row
            // still becomes a group.
            QSqlQuery q = porCuenta
                ? consulta("SELECT Codigo  From MA_Cuentas  GROUP BY Codigo HAVING (Codigo >= ?) and (Codigo <= ?)",
                           {rtrim(p.cuentaD), rtrim(p.cuentaH)})
                : [&] {
                      QString s = "SELECT IdVendedor  From MV_Asientos  GROUP BY IdVendedor HAVING (IdVendedor IS NOT NULL)"
                                  " and (LTRIM(RTRIM(IdVendedor)) <> '')";
                      QVariantList v;
                      // Each bound is added only when not empty after trimming. The pair {"2 ","
                      // 4"} binds the formatted "2" and "4".
                      if (!vD.isEmpty()) { s += " and (IdVendedor >= ?)"; v << F(vD); }
                      if (!vH.isEmpty()) { s += " and (IdVendedor <= ?)"; v << F(vH); }
                      return consulta(s, v);
                  }();
            while (q.next()) grupos << q.value(0).toString();
        }
        // fechaD and fechaH arrive in different text formats. Both are read with Fechas::parsea,
        // and these same d and h drive periodosRef and the last-period check.
        const QDate d = *Fechas::parsea(p.fechaD), h = *Fechas::parsea(p.fechaH);
        // Groups are the outer loop and periods the inner one, so IDs run group by group, period
        // by period. The amount loop and filas() read them back in that ID order.
        for (const QString& g : grupos)
            for (const auto& [s, e] : periodosRef(p.periodicidad, d, h))
                consulta("INSERT INTO AUX_REF (USUARIO,Nombre,Grupo, FechaD,FechaH,ImporteG1)   Values  (?,?,?,?,?,0)",
                         {p.usuario, p.nombre, g, iso(s), iso(e)});

        // Amounts, row by row.
        QList<std::tuple<qint64, QString, QDate, QDate>> filas;
        {
            // Rows are read back by name in ID order, turning their ISO date text into QDate.
            QSqlQuery q = consulta("Select ID, GRUPO, FECHAD, FECHAH from AUX_REF where Nombre = ? ORDER BY ID", {p.nombre});
            while (q.next())
                filas.append({q.value(0).toLongLong(), q.value(1).toString(), QDate::fromString(q.value(2).toString(), Qt::ISODate),
                              QDate::fromString(q.value(3).toString(), Qt::ISODate)});
        }
        // One placeholder per voucher type: {A1,FC} gives "TC IN (?,?)".
        QStringList marcas;
        for (int i = 0; i < tipos.size(); ++i) marcas << "?";
        for (const auto& [id, grupo, fd, fh] : filas) {
            const QString g = grupo.trimmed();
            // The title flag is read from ma_cuentas using the untrimmed group, and only under
            // account grouping.
            const bool titulo = porCuenta && AccesoDatos::instancia()
                                                 .TraeCampo("ma_cuentas", grupo, "Titulo", "Codigo", 8)
                                                 .toBool();
            // Amounts are summed as integer ten-thousandths so the sums are exact, for example
            // 12.34 becomes 123400. One result row comes back per account, date, side and seller.
            QString sql = "Select Cuenta, FECHA, [DEBE-HABER], SUM(CAST(ROUND(IMPORTE * 10000) AS INTEGER)) AS IMPORTE,"
                          "IdVendedor  From MV_ASIENTOS  WHERE (EsResumen = 0) AND TC IN (" + marcas.join(',') + ")";
            QVariantList v;
            for (const QString& t : tipos) v << t;
            // Under account grouping the account must match exactly, and each non-empty seller
            // bound applies on its own or both together.
            if (porCuenta) {
                sql += " AND Cuenta = ?";
                v << g;
                if (vD.isEmpty() && !vH.isEmpty()) { sql += " AND IdVendedor <= ?"; v << F(vH); }
                if (!vD.isEmpty() && vH.isEmpty()) { sql += " AND IdVendedor >= ?"; v << F(vD); }
                if (!vD.isEmpty() && !vH.isEmpty()) { sql += " AND IdVendedor >= ? and IdVendedor <= ?"; v << F(vD) << F(vH); }
            } else {
                // Under seller grouping the formatted seller must match, and both account bounds
                // are trimmed at both ends, unlike the rtrim of the group query.
                sql += " AND IdVendedor = ? AND Cuenta >= ? and Cuenta <= ?";
                v << F(g) << p.cuentaD.trimmed() << p.cuentaH.trimmed();
            }
            sql += " GROUP BY Cuenta, FECHA, [DEBE-HABER],IdVendedor ";
            // The last period includes the range's end.
            const QString menor = fh == h ? "<=" : "<";
            const QString n = QString::number(g.size());
            // Daily periods are single days, so both ends are inclusive.
            if (p.periodicidad == 0) {
                // The prefix value is bound before the two dates, matching the placeholder order.
                // The prefix length n is the trimmed group's length, compared against the
                // untrimmed group.
                if (titulo) { sql += " HAVING (SubString(CUENTA,1," + n + ") = ? AND FECHA >=? AND Fecha <=? )"; v << grupo; }
                else sql += " HAVING (FECHA >=? AND Fecha <=? )";
            } else if (titulo) {
                sql += " HAVING (substring(CUENTA,1," + n + ") = ? AND FECHA >=? AND Fecha " + menor + "?" + " )";
                v << grupo;
            } else if (porCuenta) {
                sql += " HAVING (FECHA >= ? AND Fecha " + menor + " ? " + " )";
            } else {
                sql += " HAVING (FECHA >=? AND Fecha " + menor + "? " + " )";
            }
            // The dates are bound last, after the types, the group or seller and any prefix value,
            // as their placeholders appear in the text.
            v << iso(fd) << iso(fh);
            QSqlQuery q = consulta(sql, v);
            // Each AUX_REF row starts its sum at zero.
            Moneda importe;
            while (q.next()) {
                const Moneda a = Moneda::desdeDiezmilesimos(q.value(3).toLongLong());
                // A running sum. "H" and "h" subtract, while "H " with a trailing space
                // upper-cases to "H " and is added.
                importe = (q.value(2).toString().toUpper() == "H" ? -a : a) + importe;
                // The row is rewritten after each grouped result, so its final value is the whole
                // sum. A row with no matching lines keeps the 0 it was inserted with.
                consulta("UPDATE AUX_REF SET IMPORTEG1 = ? WHERE ID = ?", {importe.aDouble(), id});
            }
        }

        // Totals and descriptions.
        {
            // Per-group totals are summed in ten-thousandths and written to every row of that
            // group. A group whose rows are all zero gets 0, not NULL.
            QSqlQuery q = consulta("SELECT GRUPO, SUM(CAST(ROUND(IMPORTEG1 * 10000) AS INTEGER)) AS IMPORTETOTAL "
                                   "From AUX_REF GROUP BY GRUPO", {});
            while (q.next())
                consulta("update AUX_REF SET IMPORTEG2 = ? Where Grupo = ?",
                         {Moneda::desdeDiezmilesimos(q.value(1).toLongLong()).aDouble(), q.value(0)});
        }
        {
            // Detalle is still NULL on every row here, so this yields one entry per group.
            QSqlQuery q = consulta("SELECT GRUPO, Detalle From AUX_REF GROUP BY GRUPO,Detalle", {});
            QStringList gs;
            while (q.next()) gs << q.value(0).toString();
            // A description not found is an empty text, not Null.
            // (The apostrophes the old statements removed stay: every value is bound.)
            auto comoTexto = [](const QVariant& v) {
                // A null text becomes an empty but non-null string, so the column stores '' rather
                // than NULL.
                const QString t = Funciones::NoNulo(v).toString();
                return t.isNull() ? QStringLiteral("") : t;
            };
            for (const QString& grupo : gs) {
                const QString g = grupo.trimmed();
                if (porCuenta) {
                    // The description is looked up by the trimmed code, but the update matches the
                    // untrimmed group.
                    const QVariant desc = AccesoDatos::instancia().TraeCampo("ma_Cuentas", g, "Descripcion", "Codigo", 8);
                    consulta("update AUX_REF SET Detalle = ? Where Grupo = ?",
                             {comoTexto(desc), grupo});
                } else {
                    // The formatted seller code serves both the lookup and the update's match on
                    // GRUPO.
                    const QString c = F(g);
                    const QVariant desc = AccesoDatos::instancia().TraeCampo("V_TA_Vendedores", c, "Nombre", "IdVendedor", 8);
                    consulta("update AUX_REF SET Detalle = ? Where Grupo = ?",
                             {comoTexto(desc), c});
                }
            }
        }
        Q_UNUSED(b_);
    }

private:
    BaseRanking& b_;
};

// Odd journal lines: (Cuenta, FECHA, [DEBE-HABER], IMPORTE, IdVendedor, TC, EsResumen).
const char* const kLineasRaras[] = {
    "('1101', '2005-01-05', 'D', 10.5, '0001', 'A1', 0)",
    "('1101 ', '2005-01-05', 'h', 4.25, '0002 ', 'a1', 0)",
    "('1102', '2005-01-05 00:00:00', 'H ', 7, '0003', 'NC', 0)",
    "('1102', '2005-01-06 10:30:00', 'd', 3, '0001', 'A1', 0)",
    "('1101', '2005-01-31', 'H', 450359962737.4999, '0A', 'A1', 0)",
    "('1102', '2005-01-31', 'D', -0.00005, '0a', 'A1', 0)",
    "('1101', '2005-02-01', 'D', 0.00005, 'ab', 'A1', 0)",
    "('2101', '2005-02-02', 'D', '12abc', 'AB', 'A1', 0)",
    "('2101', '2005-02-02', 'D', 'no es número', '7', 'A1', 0)",
    "('2101', '2005-02-03', X'68', x'3132', '0007', 'A1', 0)",
    "('2101', '2005-02-03', 'D', 2, x'30303035', 'A1', 0)",
    "('2101', '2005-02-04', 'D', 5, '  ', 'A1', 0)",
    "('2101', '2005-02-04', 'D', 6, '', 'A1', 0)",
    "('2101', '2005-02-04', 'D', 8, NULL, 'A1', 0)",
    "(x'31313031', '2005-02-05', 'D', 9, '0001', 'A1', 0)",
    "('1101', x'323030352d30322d3035', 'D', 11, '0001', 'A1', 0)",
    "('1101', 20050205, 'D', 13, '0001', 'A1', 0)",
    "('1101', '2005-2-5', 'D', 17, '0001', 'A1', 0)",
    "('1101', '2005-02-06', 'D', 19, '0001', x'4131', 0)",
    "('1101', '2005-02-06', 'D', 23, '0001', 'A1 ', 0)",
    "('1101', '2005-02-06', 'D', 29, '0001', 'A1', 'x')",
    "('1101', '2005-02-06', 'D', 31, '0001', 'A1', 0.0)",
    "('1101', '2005-02-06', 'D', 37, '0001', 'A1', 1)",
    "('1102', '2004-12-31', 'D', 41, '0009', 'A1', 0)",
    "('1102', '2005-03-01', 'D', 43, '0008', 'A1', 0)",
};

// Nothing when both runs wrote the same rows; else the first difference.
QString diferencia(const QList<BaseRanking::Fila>& a, const QList<BaseRanking::Fila>& b) {
    // Sizes are checked first. The message gives b's count, then a's.
    if (a.size() != b.size()) return QStringLiteral("%1 filas en vez de %2").arg(b.size()).arg(a.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        const auto& x = a[i];
        const auto& y = b[i];
        // Rows are equal when group, start date, amount, total (nullness and value) and
        // description (nullness and text) all match. End date and name are not compared here.
        if (x.grupo == y.grupo && x.desde == y.desde && x.importe == y.importe && x.total.isNull() == y.total.isNull() &&
            x.total.value<Moneda>() == y.total.value<Moneda>() && x.detalle.isNull() == y.detalle.isNull() &&
            x.detalle.toString() == y.detalle.toString())
            continue;
        // Reports the first differing row, with b's values first, then a's.
        return QStringLiteral("fila %1: %2 %3 %4 total %5 en vez de %6 %7 %8 total %9")
            .arg(i)
            .arg(y.grupo, y.desde.toString(), y.importe.textoSQL(), y.total.value<Moneda>().textoSQL(), x.grupo,
                 x.desde.toString(), x.importe.textoSQL(), x.total.value<Moneda>().textoSQL());
    }
    // A null result means equal, and callers test it with isEmpty().
    return QString();
}

}  // namespace

// Three data-driven checks: row-for-row equality with the reference, odd lines read three ways,
// and a single pass over the journal.
class TstRankingDiferencial : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void igualQueSentenciaPorSentencia_data();
    void igualQueSentenciaPorSentencia();
    void lineasRarasComoElMotor_data();
    void lineasRarasComoElMotor();
    void unaPasadaPorElDiario_data();
    void unaPasadaPorElDiario();
};

void TstRankingDiferencial::igualQueSentenciaPorSentencia_data() {
    QTest::addColumn<int>("periodicidad");
    QTest::addColumn<QString>("grupo");
    QTest::addColumn<quint64>("semilla");
    QTest::addColumn<bool>("directo");  // the embedded engine's direct passes, or Qt's driver throughout
    // RC_DIFERENCIAL_SEMILLAS=N runs N journals per case instead of 3 (by hand, to look harder).
    const quint64 semillas = std::max(3, qEnvironmentVariableIntValue("RC_DIFERENCIAL_SEMILLAS"));
    // 7 periodicities × 2 groupings × the seed count. Example seeds: s=1, per=0, Cuenta gives
    // 7919, and Vendedor adds 100003 for 107922. Seeds with s%3 == 2 (2, 5, …) run through Qt's
    // driver.
    for (int per = 0; per < 7; ++per)
        for (const char* g : {"Cuenta", "Vendedor"})
            for (quint64 s = 1; s <= semillas; ++s)
                QTest::addRow("%s %s %llu", qPrintable(Periodos::textos().at(per)), g, s)
                    << per << QString(g) << (s * 7919 + per * 31 + (g[0] == 'V' ? 100003 : 0)) << (s % 3 != 2);
}

void TstRankingDiferencial::igualQueSentenciaPorSentencia() {
    QFETCH(int, periodicidad);
    QFETCH(QString, grupo);
    QFETCH(quint64, semilla);
    QFETCH(bool, directo);
    // The guard resets direct passes to allowed on every exit, including a failed QVERIFY, so
    // later tests do not inherit Qt's driver.
    SentenciaSQLite::permite(directo);
    const auto restablece = qScopeGuard([] { SentenciaSQLite::permite(true); });
    // Seeded from the row, so each row's journal, range and window values can be reproduced.
    std::mt19937_64 azar(semilla);
    // Both ends are inclusive.
    auto entre = [&](qint64 a, qint64 b) { return std::uniform_int_distribution<qint64>(a, b)(azar); };
    auto uno = [&](const QStringList& l) { return l.at(entre(0, l.size() - 1)); };

    BaseRanking b;
    // The same columns filas() reads, with text compared regardless of case.
    QVERIFY(b.sql("CREATE TABLE AUX_REF (ID INTEGER PRIMARY KEY AUTOINCREMENT, USUARIO NVARCHAR(50) COLLATE NOCASE NOT NULL, "
                  "NOMBRE NVARCHAR(100) COLLATE NOCASE, GRUPO NVARCHAR(100) COLLATE NOCASE, FECHAD DATETIME, "
                  "FECHAH DATETIME, IMPORTEG1 MONEY, IMPORTEG2 MONEY, Detalle NVARCHAR(100) COLLATE NOCASE)"));
    // 11 and 21 are title accounts. Two names carry apostrophes, which are bound rather than
    // stripped.
    b.cuenta("11", "Activo", true);
    b.cuenta("1101", "Caja");
    b.cuenta("1102", "Banco d'Italia");
    b.cuenta("1103", "Valores");
    b.cuenta("21", "Pasivo", true);
    b.cuenta("2101", "Proveedores");
    b.cuenta("2102", "Acreedores");
    b.cuenta("4101", "Ventas");
    b.cuenta("C-01", "Cuenta con letras");
    b.vendedor("0001", "Juan D'Angelo");
    b.vendedor("0002", "María");
    b.vendedor("0003", "Pedro");
    b.vendedor("0004", "Lucía");

    // The range: often starting on a month's last days, sometimes reversed.
    const QDate inicios[] = {QDate(2024, 1, 31), QDate(2024, 2, 29), QDate(2025, 1, 31), QDate(2024, 12, 30)};
    // One draw in three starts on a listed month-end date. The rest start within 450 days after
    // 2023-12-20.
    QDate d = entre(0, 2) == 0 ? inicios[entre(0, 3)] : QDate(2023, 12, 20).addDays(entre(0, 450));
    // One in ten ranges is reversed by 1 to 5 days. Otherwise they last up to 40 days for daily,
    // 120 for weekly and biweekly, and 500 for the rest.
    const qint64 largo = entre(0, 9) == 0 ? -entre(1, 5) : (periodicidad == 0 ? entre(0, 40) : entre(0, periodicidad <= 2 ? 120 : 500));
    QDate h = d.addDays(largo);

    // Journal lines around the range, heavy on its ends and its boundaries.
    QList<QDate> especiales{d, h, d.addDays(-1), h.addDays(1)};
    // Every period end is added; for non-daily periods it is also the next period's start.
    for (const auto& [s, e] : periodosRef(periodicidad, d, h)) especiales << e;
    const qint64 lineas = entre(120, 220);
    for (qint64 i = 0; i < lineas; ++i) {
        // Uses lo and hi so that reversed ranges still get lines around both dates.
        const QDate lo = std::min(d, h), hi = std::max(d, h);
        // One line in three takes a special date. The rest fall anywhere from three days before to
        // three days after the range.
        QDate fecha = entre(0, 2) == 0 ? especiales.at(entre(0, especiales.size() - 1))
                                       : lo.addDays(entre(-3, lo.daysTo(hi) + 3));
        QString fechaTexto = iso(fecha);
        // One date in six carries a time of day.
        if (entre(0, 5) == 0) fechaTexto += " 10:30:00";
        // The integer division gives a whole part of 0 to 9999. For example, 123456 and 7 give
        // "1234.07". One amount in twenty becomes a ten-digit value ending in .87.
        QString importe = QString::number(entre(1, 999999) / 100) + '.' + QString::number(entre(0, 99)).rightJustified(2, '0');
        if (entre(0, 19) == 0) importe = QString::number(entre(1000000000LL, 9999999999LL)) + ".87";
        const qint64 v = entre(0, 9);
        // One seller in ten is NULL. The others may be empty, padded or vary by case.
        QVariant vendedor = v == 0 ? QVariant() : QVariant(kVendedores.at(entre(0, kVendedores.size() - 1)));
        // One line in ten is a summary line, which the reference leaves out through EsResumen = 0.
        b.linea(uno(kCuentas), fechaTexto, uno(kLados), importe, vendedor, uno(kTipos), entre(0, 9) == 0 ? 1 : 0);
    }

    // The definition and the window's values.
    QStringList tipos{"A1"};
    // A1 is always included, and FC and NC each have an even chance.
    if (entre(0, 1)) tipos << "FC";
    if (entre(0, 1)) tipos << "NC";
    // Stored as a quoted list, for example 'A1','FC'.
    b.definicion("PRUEBA", "'" + tipos.join("','") + "'");
    // Account bounds cover letters, a trailing space, equal ends and wide ranges.
    const std::pair<const char*, const char*> cuentas[] = {{"1", "D"}, {"1101", "2101"}, {"11", "11"}, {"1101 ", "4101"},
                                                           {"2", "9"}, {"C", "c-01"}, {"1", "1102"}};
    const std::pair<const char*, const char*> vendedores[] = {{"", ""}, {"1", ""}, {"", "3"}, {"0002", "0003"},
                                                              {"2 ", "  4"}, {"5", "9"}, {"", ""}};
    const auto [cD, cH] = cuentas[entre(0, 6)];
    const auto [vD, vH] = vendedores[entre(0, 6)];
    // The two dates use different formats: d/M/yyyy and dd/MM/yyyy.
    ParametrosCorrida p = BaseRanking::parametros("PRUEBA", d.toString("d/M/yyyy"), h.toString("dd/MM/yyyy"), periodicidad,
                                                  grupo, cD, cH);
    p.vendedorD = vD;
    p.vendedorH = vH;
    // Must equal the user that filas() filters on.
    p.usuario = "ANA|PC1";
    const QString caso = QStringLiteral("%1..%2 cuentas %3..%4 vendedores '%5'..'%6' comprobantes %7")
                             .arg(p.fechaD, p.fechaH, cD, cH, vD, vH, tipos.join(','));

    // The run goes first and must complete with a clean guion. Then the reference writes AUX_REF
    // on the same base.
    const ResultadoCorrida r = ejecutaRanking(p);
    QVERIFY2(r.fin == FinCorrida::Completa, qPrintable(caso + " " + r.pasoFallido + ": " + r.error));
    QVERIFY2(b.guion.limpio(), qPrintable(b.guion.inesperados.join(" / ")));
    Referencia ref(b);
    ref.corre(p, tipos);

    // Both lists belong to the same user in ID order: the run's from the default table, the
    // reference's from AUX_REF.
    const auto motor = b.filas("ANA|PC1");
    const auto esperado = b.filas("ANA|PC1", "AUX_REF");
    QVERIFY2(motor.size() == esperado.size(),
             qPrintable(caso + QStringLiteral(": %1 filas, se esperaban %2").arg(motor.size()).arg(esperado.size())));
    for (int i = 0; i < motor.size(); ++i) {
        const auto& x = motor[i];
        const auto& y = esperado[i];
        const QString donde = caso + QStringLiteral(" fila %1 (%2 %3-%4)").arg(i).arg(y.grupo, y.desde.toString("dd/MM/yyyy"),
                                                                                    y.hasta.toString("dd/MM/yyyy"));
        // The first mismatching field fails with the case, the row and its period.
        QVERIFY2(x.grupo == y.grupo && x.desde == y.desde && x.hasta == y.hasta && x.nombre == y.nombre,
                 qPrintable(donde + ": grupo o período " + x.grupo + " " + x.desde.toString() + "-" + x.hasta.toString()));
        QVERIFY2(x.importe == y.importe, qPrintable(donde + ": importe " + x.importe.textoSQL() + " en vez de " + y.importe.textoSQL()));
        QVERIFY2(x.total.isNull() == y.total.isNull() && x.total.value<Moneda>() == y.total.value<Moneda>(),
                 qPrintable(donde + ": total " + x.total.value<Moneda>().textoSQL() + " en vez de " + y.total.value<Moneda>().textoSQL()));
        QVERIFY2(x.detalle.isNull() == y.detalle.isNull() && x.detalle.toString() == y.detalle.toString(),
                 qPrintable(donde + ": detalle «" + x.detalle.toString() + "» en vez de «" + y.detalle.toString() + "»"));
    }
}

// Lines whose values the run's plain read must judge as the engine does:
// texts where numbers go and the reverse, blobs, blanks, letter case, a
// time of day, amounts the engine rounds itself. The same ranking with the
// direct passes (the run checks the conditions), with the journal behind a
// view (the engine checks them, read from the handle) and through Qt's
// driver (the engine checks them) must write the same rows.
void TstRankingDiferencial::lineasRarasComoElMotor_data() {
    QTest::addColumn<QString>("grupo");
    QTest::addColumn<QString>("vD");
    QTest::addColumn<QString>("vH");
    QTest::addColumn<int>("periodicidad");
    // Six cases mix grouping, seller bounds with letters ("a", "0b") and periodicity.
    QTest::newRow("cuenta") << "Cuenta" << "" << "" << int(Periodos::Mensual);
    QTest::newRow("cuenta, vendedores 2 a 5") << "Cuenta" << "2" << "5" << int(Periodos::Diario);
    QTest::newRow("cuenta, vendedores desde a") << "Cuenta" << "a" << "" << int(Periodos::Mensual);
    QTest::newRow("vendedor") << "Vendedor" << "" << "" << int(Periodos::Diario);
    QTest::newRow("vendedor hasta 3") << "Vendedor" << "" << "3" << int(Periodos::Mensual);
    QTest::newRow("vendedor desde 0b") << "Vendedor" << "0b" << "" << int(Periodos::Quincenal);
}

void TstRankingDiferencial::lineasRarasComoElMotor() {
    QFETCH(QString, grupo);
    QFETCH(QString, vD);
    QFETCH(QString, vH);
    QFETCH(int, periodicidad);
    // Only restores the default; corre sets the mode for each run.
    const auto restablece = qScopeGuard([] { SentenciaSQLite::permite(true); });
    BaseRanking b;
    b.cuenta("1101", "Caja");
    b.cuenta("1102", "Banco");
    b.cuenta("2101", "Proveedores");
    // 'nc' is lower case while the lines carry 'NC', so matching depends on case-insensitive
    // comparison.
    b.definicion("RARAS", "'A1','nc'");
    for (const char* l : kLineasRaras)
        QVERIFY(b.sql(QStringLiteral("INSERT INTO MV_ASIENTOS (Cuenta, FECHA, [DEBE-HABER], IMPORTE, IdVendedor, TC, "
                                     "EsResumen) VALUES %1").arg(QLatin1String(l))));
    // The lines dated 2004-12-31 and 2005-03-01 fall outside this window.
    ParametrosCorrida p = BaseRanking::parametros("RARAS", "1/1/2005", "28/2/2005", periodicidad, grupo, "1", "2101");
    p.vendedorD = vD;
    p.vendedorH = vH;
    // A run that does not complete returns no rows, so it shows up as a difference.
    auto corre = [&](bool directo) {
        SentenciaSQLite::permite(directo);
        const ResultadoCorrida r = ejecutaRanking(p);
        return r.fin == FinCorrida::Completa ? b.filas() : QList<BaseRanking::Fila>();
    };
    // Order matters: the view run must come last because it renames the table.
    const auto directas = corre(true);
    QVERIFY(!directas.isEmpty());
    const auto conQt = corre(false);
    // Afterwards MV_ASIENTOS is a view over the same rows.
    QVERIFY(b.sql("ALTER TABLE MV_ASIENTOS RENAME TO MV_ASIENTOS_T"));
    QVERIFY(b.sql("CREATE VIEW MV_ASIENTOS AS SELECT * FROM MV_ASIENTOS_T"));
    const auto porLaVista = corre(true);
    QVERIFY(b.guion.limpio());
    // The Qt driver run and the view run are both compared against the direct run.
    for (const auto* otras : {&conQt, &porLaVista}) {
        const QString d = diferencia(directas, *otras);
        QVERIFY2(d.isEmpty(), qPrintable(d));
    }
}

// A run reads the journal once: one statement steps through the lines of
// MV_ASIENTOS (at least once per line of the range), none over any line
// twice, whatever the grouping and whichever way the lines are read (under
// "Vendedor" the sellers are found in that same pass, a seller whose only
// line is outside the dates included).
void TstRankingDiferencial::unaPasadaPorElDiario_data() {
    QTest::addColumn<QString>("grupo");
    QTest::addColumn<bool>("directo");
    // Four rows: each grouping with direct passes and with Qt's driver.
    for (const char* g : {"Cuenta", "Vendedor"})
        for (bool directo : {true, false}) QTest::addRow("%s %s", g, directo ? "directo" : "Qt") << QString(g) << directo;
}

void TstRankingDiferencial::unaPasadaPorElDiario() {
    QFETCH(QString, grupo);
    QFETCH(bool, directo);
    SentenciaSQLite::permite(directo);
    const auto restablece = qScopeGuard([] { SentenciaSQLite::permite(true); });
    BaseRanking b;
    for (const char* c : {"1101", "1102", "2101", "4101"}) b.cuenta(c, QStringLiteral("Cuenta %1").arg(c));
    b.definicion("PASADA", "'A1'");
    const QStringList vendedores{"0001", "0002", "0003", "0004", "0005", "0006"};
    // 240 lines. The account cycles with i%4, the date is 2005-01-01 plus i%90 (1 Jan to 31 Mar),
    // the amount is i+1, and the seller is 0001 to 0005. 0006 never appears here.
    for (int i = 0; i < 240; ++i)
        b.linea(QStringList{"1101", "1102", "2101", "4101"}.at(i % 4), iso(QDate(2005, 1, 1).addDays(i % 90)), "D",
                QString::number(i + 1), vendedores.at(i % 5), "A1");
    b.linea("1101", "2006-07-01", "D", "5", "0006");  // outside the dates: its seller is a group all the same
    const ResultadoCorrida r = [&] {
        // Records the statements touching MV_ASIENTOS while it lives, so only the run inside this
        // lambda is counted.
        RegistroSentencias registro(AccesoDatos::instancia(), QStringLiteral("MV_ASIENTOS"));
        const ResultadoCorrida res = ejecutaRanking(BaseRanking::parametros("PASADA", "1/1/2005", "31/3/2005", Periodos::Mensual, grupo));
        // recorrido totals the steps taken over lines. lecturas counts statements with at least
        // 240 steps.
        qint64 recorrido = 0, lecturas = 0;
        for (const auto& s : registro.sentencias()) {
            recorrido += s.pasosRecorrido;
            if (s.pasos >= 240) ++lecturas;  // a statement that went through the lines
        }
        // QCOMPARE and QVERIFY expand to a plain return. This void lambda takes those returns,
        // since the outer lambda must return a ResultadoCorrida, and the run's result is still
        // handed back.
        [&] {
            QCOMPARE(lecturas, 1);
            // 241 is the 240 lines plus the one outside the dates.
            QVERIFY2(recorrido <= 241, qPrintable(QString::number(recorrido)));
        }();
        return res;
    }();
    QCOMPARE(int(r.fin), int(FinCorrida::Completa));
    const auto fs = b.filas();
    // Monthly periods from 1/1 to 31/3 make three periods. That gives 4 accounts × 3 = 12 rows, or
    // 6 sellers × 3 = 18 rows.
    QCOMPARE(fs.size(), grupo == QLatin1String("Cuenta") ? 12 : 18);
    // The seller whose only line lies outside the dates still forms a group, and its rows come
    // last.
    if (grupo == QLatin1String("Vendedor")) QCOMPARE(fs.last().grupo, QStringLiteral("0006"));
}

QTEST_MAIN(TstRankingDiferencial)
#include "tst_ranking_diferencial.moc"

/*
 * Builds the statements of a ranking run as a Sentencia: SQL text with ? placeholders and, in the
 * same order, the values to bind. Each condition is appended together with its values, so a change
 * that reorders clauses must move both. Server statements aggregate by key and date. The embedded
 * ones return single lines with amounts in integer ten-thousandths.
 */
#include "ConsultasRanking.h"
#include "Codigos.h"
#include "base/Funciones.h"
#include <QDate>

namespace ConsultasRanking {

using Codigos::recortaDerecha;

namespace {

// The signed amount of a line in whole ten-thousandths (exact on the
// embedded engine: its sums are integers).
QString importeDiezmilesimos() {
    // Rounding before the cast turns 12.5 on a line marked 'h' into exactly -125000. UPPER lets a
    // lower-case 'h' count as a credit; any other side, Null included, is a debit.
    return QStringLiteral("CASE WHEN UPPER([DEBE-HABER]) = 'H' THEN -CAST(ROUND(IMPORTE * 10000) AS INTEGER)"
                          " ELSE CAST(ROUND(IMPORTE * 10000) AS INTEGER) END");
}

}  // namespace

std::optional<Agrupacion> agrupacion(const QString& texto) {
    // " vendedor " gives Vendedor; any other text, the empty one included, gives nullopt.
    const QString t = texto.trimmed();
    if (t.compare(QLatin1String("Cuenta"), Qt::CaseInsensitive) == 0) return Agrupacion::Cuenta;
    if (t.compare(QLatin1String("Vendedor"), Qt::CaseInsensitive) == 0) return Agrupacion::Vendedor;
    return std::nullopt;
}

Sentencia borraFilasUsuario(const QString& usuario) {
    return {QStringLiteral("DELETE FROM AUX_EstadisticaCta WHERE USUARIO = ?"), {usuario}};
}

Sentencia hayFilasDeOtros(const QString& usuario) {
    // Split into below, above and Null instead of USUARIO <> ?. Each range can seek the index, and
    // a Null user satisfies no comparison, so it needs its own test.
    return {QStringLiteral("SELECT EXISTS (SELECT 1 FROM AUX_EstadisticaCta WHERE USUARIO < ?)"
                           " OR EXISTS (SELECT 1 FROM AUX_EstadisticaCta WHERE USUARIO > ?)"
                           " OR EXISTS (SELECT 1 FROM AUX_EstadisticaCta WHERE USUARIO IS NULL)"),
            {usuario, usuario}};
}

Sentencia vaciaFilas() { return {QStringLiteral("DELETE FROM AUX_EstadisticaCta"), {}}; }

Sentencia listaGrupos(Agrupacion a, const QString& cuentaD, const QString& cuentaH, const QString& vendedorD,
                      const QString& vendedorH) {
    Sentencia s;
    if (a == Agrupacion::Cuenta) {
        // The range is tested in HAVING over the grouped codes, with right-trimmed bounds, so 'A10
        // ' and 'A10' select the same accounts.
        s.sql = QStringLiteral("SELECT Codigo  From MA_CUENTAS  GROUP BY Codigo HAVING (Codigo >= ?) and (Codigo <= ?)");
        s.params = {recortaDerecha(cuentaD), recortaDerecha(cuentaH)};
        return s;
    }
    const QString vD = Funciones::FormateaCodigo(vendedorD.trimmed(), 4);
    const QString vH = Funciones::FormateaCodigo(vendedorH.trimmed(), 4);
    // LTRIM(RTRIM()) makes a seller of blanks only count as blank, so it makes no group, like
    // Null.
    s.sql = QStringLiteral("SELECT IdVendedor  From MV_ASIENTOS  GROUP BY IdVendedor"
                           " HAVING (IdVendedor IS NOT NULL) and (LTRIM(RTRIM(IdVendedor)) <> '')");
    if (!vD.isEmpty()) { s.sql += QStringLiteral(" and (IdVendedor >= ?)"); s.params << vD; }
    if (!vH.isEmpty()) { s.sql += QStringLiteral(" and (IdVendedor <= ?)"); s.params << vH; }
    return s;
}

Sentencia movimientos(Motor m, Agrupacion a, const QStringList& comprobantes, const QString& cuentaD,
                      const QString& cuentaH, const QString& vendedorD, const QString& vendedorH, const QDate& desde,
                      const QDate& hasta, bool recorrido) {
    Sentencia s;
    const bool servidor = m == Motor::SQLServer;
    const QString clave = a == Agrupacion::Cuenta ? QStringLiteral("Cuenta") : QStringLiteral("IdVendedor");
    QString importe;
    // On the server the sum keeps the column's money type; on the embedded engine nothing is
    // summed and each line keeps its own integer amount.
    if (servidor)
        importe = QStringLiteral("SUM(CASE WHEN UPPER([DEBE-HABER]) = 'H' THEN -IMPORTE ELSE IMPORTE END) AS IMPORTE");
    else
        importe = importeDiezmilesimos() + QStringLiteral(" AS IMPORTE");
    QStringList marcas;
    for (qsizetype i = 0; i < comprobantes.size(); ++i) marcas << QStringLiteral("?");
    s.sql = QStringLiteral("SELECT ") + clave + QStringLiteral(", FECHA, ") + importe +
            QStringLiteral(" FROM MV_ASIENTOS WHERE (EsResumen = 0) AND TC IN (") + marcas.join(u',') + u')';
    for (const QString& c : comprobantes) s.params << recortaDerecha(c);
    // Under "Cuenta" the groups are the accounts of this range: no line of
    // another account can count. (A unary + keeps the embedded engine off the
    // index when it reads the whole table.)
    const bool sinIndice = recorrido && !servidor;
    s.sql += sinIndice ? QStringLiteral(" AND +Cuenta >= ? AND +Cuenta <= ?") : QStringLiteral(" AND Cuenta >= ? AND Cuenta <= ?");
    // Under "Cuenta" the bounds are right-trimmed as in listaGrupos; under "Vendedor" they lose
    // leading blanks too. They follow the voucher codes in params, as their placeholders follow
    // the IN list.
    if (a == Agrupacion::Cuenta) s.params << recortaDerecha(cuentaD) << recortaDerecha(cuentaH);
    else s.params << cuentaD.trimmed() << cuentaH.trimmed();
    s.sql += QStringLiteral(" AND FECHA >= ? AND FECHA <= ?");
    s.params << desde << hasta;
    if (a == Agrupacion::Cuenta) {
        const QString vD = Funciones::FormateaCodigo(vendedorD.trimmed(), 4);
        const QString vH = Funciones::FormateaCodigo(vendedorH.trimmed(), 4);
        if (!vD.isEmpty()) { s.sql += QStringLiteral(" AND IdVendedor >= ?"); s.params << vD; }
        if (!vH.isEmpty()) { s.sql += QStringLiteral(" AND IdVendedor <= ?"); s.params << vH; }
    } else {
        // Under "Vendedor" only Null sellers are excluded here; blank sellers and the seller range
        // are not tested by this statement.
        s.sql += QStringLiteral(" AND IdVendedor IS NOT NULL");
    }
    // The embedded engine orders by (Cuenta, FECHA) only when it follows that index. A table read
    // and any "Vendedor" pass come in table order.
    if (servidor) s.sql += QStringLiteral(" GROUP BY ") + clave + QStringLiteral(", FECHA");
    else if (a == Agrupacion::Cuenta && !sinIndice) s.sql += QStringLiteral(" ORDER BY Cuenta, FECHA");
    return s;
}

Sentencia lineasDiario(Agrupacion a, bool conVendedor, const QString& cuentaD, const QString& cuentaH,
                       const QDate& desde, const QDate& hasta, bool recorrido) {
    Sentencia s;
    // These columns take positions 1 to 5 of ColumnaDiario; the key is 0 and the extra column,
    // when present, is 6.
    const QString columnas = QStringLiteral(", FECHA, [DEBE-HABER], IMPORTE, TC, EsResumen");
    if (a == Agrupacion::Vendedor) {
        // No parameters: every line with a seller, whatever its account or date, with Cuenta as
        // the extra column.
        s.sql = QStringLiteral("SELECT IdVendedor") + columnas + QStringLiteral(", Cuenta FROM MV_ASIENTOS WHERE IdVendedor IS NOT NULL");
        return s;
    }
    s.sql = QStringLiteral("SELECT Cuenta") + columnas + (conVendedor ? QStringLiteral(", IdVendedor") : QString()) +
            QStringLiteral(" FROM MV_ASIENTOS");
    // A table read binds nothing; the account and date bounds go unused.
    if (recorrido) return s;
    // Cuenta comes before FECHA, so the (Cuenta, FECHA) index can serve both the seek and the
    // ordering.
    s.sql += QStringLiteral(" WHERE Cuenta >= ? AND Cuenta <= ? AND FECHA >= ? AND FECHA <= ? ORDER BY Cuenta, FECHA");
    s.params << recortaDerecha(cuentaD) << recortaDerecha(cuentaH) << desde << hasta;
    return s;
}

namespace {
// The columns Suma and Grupo of the seller passes, with their values bound
// in order onto `s`.
QString marcasVendedores(Sentencia& s, const QStringList& comprobantes, const QString& cuentaD, const QString& cuentaH,
                         const QString& vendedorD, const QString& vendedorH, const QDate& desde, const QDate& hasta) {
    QStringList marcas;
    for (const QString& c : comprobantes) {
        marcas << QStringLiteral("?");
        s.params << recortaDerecha(c);
    }
    // The fragment sits in the select list, ahead of FROM and WHERE, and neither of those has a
    // placeholder, so binding these values as they are built keeps them in order.
    QString sql = QStringLiteral("CASE WHEN (EsResumen = 0) AND TC IN (") + marcas.join(u',') +
                  QStringLiteral(") AND Cuenta >= ? AND Cuenta <= ? AND FECHA >= ? AND FECHA <= ? THEN 1 ELSE 0 END AS Suma,"
                                 " CASE WHEN (LTRIM(RTRIM(IdVendedor)) <> '')");
    s.params << cuentaD.trimmed() << cuentaH.trimmed() << desde << hasta;
    const QString vD = Funciones::FormateaCodigo(vendedorD.trimmed(), 4);
    const QString vH = Funciones::FormateaCodigo(vendedorH.trimmed(), 4);
    if (!vD.isEmpty()) { sql += QStringLiteral(" AND (IdVendedor >= ?)"); s.params << vD; }
    if (!vH.isEmpty()) { sql += QStringLiteral(" AND (IdVendedor <= ?)"); s.params << vH; }
    // Grupo does not test for Null: the callers' WHERE IdVendedor IS NOT NULL already drops those
    // lines.
    return sql + QStringLiteral(" THEN 1 ELSE 0 END AS Grupo");
}
}  // namespace

Sentencia movimientosVendedores(const QStringList& comprobantes, const QString& cuentaD, const QString& cuentaH,
                                const QString& vendedorD, const QString& vendedorH, const QDate& desde,
                                const QDate& hasta) {
    Sentencia s;
    // The marks bind into s first; importeDiezmilesimos() adds no placeholder, so no value goes
    // ahead of them.
    const QString marcas = marcasVendedores(s, comprobantes, cuentaD, cuentaH, vendedorD, vendedorH, desde, hasta);
    s.sql = QStringLiteral("SELECT IdVendedor, FECHA, ") + importeDiezmilesimos() + QStringLiteral(" AS IMPORTE, ") +
            marcas + QStringLiteral(" FROM MV_ASIENTOS WHERE IdVendedor IS NOT NULL");
    return s;
}

Sentencia vendedoresServidor(const QStringList& comprobantes, const QString& cuentaD, const QString& cuentaH,
                             const QString& vendedorD, const QString& vendedorH, const QDate& desde,
                             const QDate& hasta) {
    Sentencia s;
    const QString marcas = marcasVendedores(s, comprobantes, cuentaD, cuentaH, vendedorD, vendedorH, desde, hasta);
    // Each line once: its signed amount and its two marks, then the lines
    // that do not count folded into one bucket per seller (date Null, 0).
    s.sql = QStringLiteral("SELECT IdVendedor, FECHA, SUM(IMPORTE) AS IMPORTE, MAX(Grupo) AS Grupo FROM ("
                           "SELECT IdVendedor, CASE WHEN Suma = 1 THEN FECHA END AS FECHA,"
                           " CASE WHEN Suma = 1 THEN IMPORTE ELSE 0 END AS IMPORTE, Grupo FROM ("
                           "SELECT IdVendedor, FECHA, CASE WHEN UPPER([DEBE-HABER]) = 'H' THEN -IMPORTE ELSE IMPORTE END"
                           " AS IMPORTE, ") +
            marcas +
            QStringLiteral(" FROM MV_ASIENTOS WHERE IdVendedor IS NOT NULL) AS Lineas) AS Marcadas"
                           " GROUP BY IdVendedor, FECHA");
    return s;
}

Sentencia extremosDiario() {
    // ROWID is the embedded engine's row key, so each end costs one seek instead of a scan. On an
    // empty table both values are Null.
    return {QStringLiteral("SELECT (SELECT FECHA FROM MV_ASIENTOS WHERE ROWID = (SELECT MIN(ROWID) FROM MV_ASIENTOS)), "
                           "(SELECT FECHA FROM MV_ASIENTOS WHERE ROWID = (SELECT MAX(ROWID) FROM MV_ASIENTOS))"),
            {}};
}

Sentencia cuentasEnRango(const QString& cuentaD, const QString& cuentaH) {
    return {QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS WHERE Codigo >= ? AND Codigo <= ?"), {cuentaD, cuentaH}};
}

Sentencia cuentasTotales() { return {QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS"), {}}; }

Sentencia descripciones(Agrupacion a, const QString& cuentaD, const QString& cuentaH) {
    // The bounds are right-trimmed as in listaGrupos, so the same accounts get their descriptions.
    if (a == Agrupacion::Cuenta)
        return {QStringLiteral("SELECT Codigo, Descripcion FROM MA_CUENTAS WHERE Codigo >= ? AND Codigo <= ?"),
                {recortaDerecha(cuentaD), recortaDerecha(cuentaH)}};
    return {QStringLiteral("SELECT IdVendedor, Nombre FROM V_TA_Vendedores"), {}};
}

QString insertaFilas(int filas) {
    QString s = QStringLiteral("INSERT INTO AUX_EstadisticaCta (USUARIO,NOMBRE,GRUPO,FECHAD,FECHAH,IMPORTEG1,IMPORTEG2,Detalle)"
                               " VALUES ");
    // For filas = 2: VALUES (?,?,?,?,?,?,?,?),(?,?,?,?,?,?,?,?), sixteen values, filas ×
    // kValoresPorFila.
    for (int i = 0; i < filas; ++i) s += i == 0 ? QStringLiteral("(?,?,?,?,?,?,?,?)") : QStringLiteral(",(?,?,?,?,?,?,?,?)");
    return s;
}

}  // namespace ConsultasRanking

/*
 * Gives each engine one immutable object, reached through Dialecto::para, that holds the SQL texts
 * and value bindings that differ between SQLite and the server. It also sorts schema columns into
 * the type classes the save routine tests. The SQLite side rewrites TOP, copies the server's
 * case-insensitive, size-limited text columns with COLLATE NOCASE and CHECK clauses, and sums
 * money as integers. The server side passes SQL through unchanged and binds native values.
 */
#include "Dialecto.h"
#include "base/Moneda.h"
#include <QRegularExpression>

namespace {

class DialectoSQLite final : public Dialecto {
public:
    Motor motor() const override { return Motor::SQLite; }
    QString adapta(const QString& sql) const override {
        static const QRegularExpression top(QStringLiteral("^\\s*SELECT\\s+TOP\\s+(\\d+)\\s+"),
                                            QRegularExpression::CaseInsensitiveOption);
        const auto m = top.match(sql);
        if (!m.hasMatch()) return sql;
        // E.g. "SELECT TOP 5 a FROM t" matches up to "5 ", so the rest, "a FROM t", gives "SELECT
        // a FROM t LIMIT 5". The limit is always appended at the very end of the text.
        return QStringLiteral("SELECT ") + sql.mid(m.capturedEnd()) + QStringLiteral(" LIMIT ") + m.captured(1);
    }
    QString sqlExisteTabla() const override {
        return QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE");
    }
    QString sqlExisteIndice() const override {
        return QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE "
                              "AND tbl_name = ? COLLATE NOCASE");
    }
    QString sqlColumnas() const override {
        return QStringLiteral("SELECT name, type, NULL, CASE WHEN \"notnull\" = 0 THEN 'YES' ELSE 'NO' END "
                              "FROM pragma_table_info(?)");
    }
    QString sqlUltimoId() const override { return QStringLiteral("SELECT last_insert_rowid()"); }
    QString sqlAgregaColumna(const QString& tabla, const QString& columna, const QString& tipo,
                             const QVariant& defecto) const override {
        // Character columns compare without regard to case and refuse a text
        // longer than their size, as the server does.
        static const QRegularExpression car(QStringLiteral("^\\s*N?VARCHAR\\s*\\(\\s*(\\d+)\\s*\\)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
        const auto m = car.match(tipo);
        QString def;
        if (m.hasMatch())
            def = QStringLiteral("NVARCHAR(%1) COLLATE NOCASE CHECK(length(%2) <= %1)").arg(m.captured(1), columna);
        else
            def = tipo.trimmed().toUpper();
        // The default's text is written unquoted, as with EsRanking's "0".
        if (defecto.isValid() && !defecto.isNull()) def += QStringLiteral(" DEFAULT ") + defecto.toString();
        return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(tabla, columna, def);
    }
    QString sumaMoneda(const QString& e) const override {
        // Each value is scaled and rounded before summing, so the integer sum is exact: 1.25 and
        // 2.5 give 12500 + 25000 = 37500, which divided by factorSuma() is 3.75.
        return QStringLiteral("SUM(CAST(ROUND((%1) * 10000) AS INTEGER))").arg(e);
    }
    qint64 factorSuma() const override { return 10000; }
    QString comparaSinMayusculas() const override { return QStringLiteral(" COLLATE NOCASE"); }
    // SQLite gets money as a double and dates as "yyyy-MM-dd" text, whose text order is date
    // order.
    QVariant valorMoneda(const Moneda& m) const override { return m.aDouble(); }
    QVariant valorFecha(const QDate& d) const override { return d.toString(QStringLiteral("yyyy-MM-dd")); }
};

class DialectoSQLServer final : public Dialecto {
public:
    Motor motor() const override { return Motor::SQLServer; }
    QString adapta(const QString& sql) const override { return sql; }
    QString sqlExisteTabla() const override {
        return QStringLiteral("SELECT COUNT(*) FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_NAME = ?");
    }
    QString sqlExisteIndice() const override {
        return QStringLiteral("SELECT COUNT(*) FROM sys.indexes WHERE name = ? AND object_id = OBJECT_ID(?)");
    }
    QString sqlColumnas() const override {
        return QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH, IS_NULLABLE "
                              "FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = ? ORDER BY ORDINAL_POSITION");
    }
    QString sqlUltimoId() const override { return QStringLiteral("SELECT CAST(@@IDENTITY AS INT)"); }
    QString sqlAgregaColumna(const QString& tabla, const QString& columna, const QString& tipo,
                             const QVariant& defecto) const override {
        // Columns are always added as nullable, with the default in parentheses when one is given.
        QString s = QStringLiteral("ALTER TABLE [%1] ADD [%2] %3 NULL").arg(tabla, columna, tipo);
        if (defecto.isValid() && !defecto.isNull()) s += QStringLiteral(" DEFAULT (%1)").arg(defecto.toString());
        return s;
    }
    QString sumaMoneda(const QString& e) const override { return QStringLiteral("SUM(%1)").arg(e); }
    qint64 factorSuma() const override { return 1; }
    QString comparaSinMayusculas() const override { return {}; }
    QVariant valorMoneda(const Moneda& m) const override { return m.textoSQL(); }
    QVariant valorFecha(const QDate& d) const override { return d; }
};

}  // namespace

// Both objects are function-local statics, built once on the first call and shared by every caller
// for the life of the program.
const Dialecto& Dialecto::para(Motor m) {
    static const DialectoSQLite lite;
    static const DialectoSQLServer server;
    return m == Motor::SQLite ? static_cast<const Dialecto&>(lite) : server;
}

InfoColumna Dialecto::clasifica(const QString& nombre, const QString& tipo, const QVariant& longitud, bool nulos) {
    InfoColumna c{nombre, ClaseTipo::Otro, 0, nulos};
    const QString t = tipo.trimmed().toUpper();
    static const QRegularExpression tam(QStringLiteral("\\(\\s*(\\d+)"));
    auto empieza = [&](std::initializer_list<const char*> l) {
        for (auto p : l) if (t.startsWith(QLatin1String(p))) return true;
        return false;
    };
    // Prefix tests run in this order, so "NCHAR" and "NTEXT" are text, "DATETIME2" is caught by
    // "DATETIME" and "INTEGER" by "INT". A type that matches none stays Otro with size 0.
    if (empieza({"NVARCHAR", "VARCHAR", "NCHAR", "CHAR", "TEXT", "NTEXT"})) {
        c.clase = ClaseTipo::Texto;
        bool ok = false;
        int n = longitud.toInt(&ok);
        // SQLite's column query reports a NULL length, so the size comes from the type text
        // instead: "NVARCHAR(15)" gives 15, and "TEXT" with no parentheses gives 0.
        if (!ok || longitud.isNull()) {
            const auto m = tam.match(t);
            n = m.hasMatch() ? m.captured(1).toInt() : 0;
        }
        c.DefinedSize = n < 0 ? 1073741823 : n;  // (max) columns
    } else if (empieza({"MONEY", "SMALLMONEY"})) {
        c.clase = ClaseTipo::Moneda;
    } else if (empieza({"DATETIME", "DATE", "SMALLDATETIME", "DATETIME2"})) {
        c.clase = ClaseTipo::Fecha;
    } else if (empieza({"INT", "INTEGER", "BIGINT", "SMALLINT", "TINYINT", "BIT", "FLOAT", "REAL", "DECIMAL",
                        "NUMERIC", "DOUBLE"})) {
        c.clase = ClaseTipo::Numero;
    }
    return c;
}

/*
 * Holds one list of known tables with their exact spellings and uses it in two ways. malEscritos
 * flags words of a statement that match a known table, or a column of a table the statement names,
 * only when case is ignored. problemasContables compares the columns a server reports for the
 * accounting tables with the required ones, applying a type rule to IMPORTE and FECHA. Both walk
 * tablas() in its declared order.
 */
#include "Nombres.h"
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <QSet>

namespace Nombres {

const QList<TablaConocida>& tablas() {
    // The first two entries are the program's own tables. Only MV_ASIENTOS has optional columns,
    // which malEscritos checks for spelling but problemasContables never requires.
    static const QList<TablaConocida> t{
        {QStringLiteral("MA_ESTADISTICACTA"),
         {QStringLiteral("ID"), QStringLiteral("NOMBRE"), QStringLiteral("GRUPO"), QStringLiteral("CUENTA"),
          QStringLiteral("DEBE"), QStringLiteral("HABER"), QStringLiteral("TipoGrafico"), QStringLiteral("FECHAD"),
          QStringLiteral("FECHAH"), QStringLiteral("PERIODICIDAD"), QStringLiteral("CuentaD"), QStringLiteral("CuentaH"),
          QStringLiteral("VendedorD"), QStringLiteral("VendedorH"), QStringLiteral("ProvinciaD"),
          QStringLiteral("ProvinciaH"), QStringLiteral("CPostalD"), QStringLiteral("CPostalH"),
          QStringLiteral("Comprobantes"), QStringLiteral("Ranking"), QStringLiteral("Agrupar"), QStringLiteral("EsRanking"),
          QStringLiteral("Comparar")},
         true},
        {QStringLiteral("AUX_EstadisticaCta"),
         {QStringLiteral("ID"), QStringLiteral("USUARIO"), QStringLiteral("NOMBRE"), QStringLiteral("GRUPO"),
          QStringLiteral("FECHAD"), QStringLiteral("FECHAH"), QStringLiteral("IMPORTEG1"), QStringLiteral("IMPORTEG2"),
          QStringLiteral("Detalle")},
         true},
        {QStringLiteral("MV_ASIENTOS"),
         {QStringLiteral("Cuenta"), QStringLiteral("FECHA"), QStringLiteral("DEBE-HABER"), QStringLiteral("IMPORTE"),
          QStringLiteral("IdVendedor"), QStringLiteral("TC"), QStringLiteral("EsResumen")},
         false,
         // The entry number, shown by the detail of a group when the journal has it.
         {QStringLiteral("Asiento")}},
        {QStringLiteral("MA_CUENTAS"), {QStringLiteral("Codigo"), QStringLiteral("Descripcion"), QStringLiteral("Titulo")}},
        {QStringLiteral("V_TA_Vendedores"), {QStringLiteral("IdVendedor"), QStringLiteral("Nombre")}},
        {QStringLiteral("TA_Comprobantes"),
         {QStringLiteral("Codigo"), QStringLiteral("Descripcion"), QStringLiteral("Sistema")}},
        {QStringLiteral("TA_CONFIGURACION"), {QStringLiteral("CLAVE"), QStringLiteral("Valor")}},
    };
    return t;
}

QStringList malEscritos(const QString& sql) {
    // Words, with the journal's "DEBE-HABER" kept whole; text between
    // apostrophes is data, not names.
    QString sinTextos = sql;
    // E.g. WHERE X = 'MA_CUENTAS' becomes WHERE X = '', so quoted data is never flagged.
    sinTextos.replace(QRegularExpression(QStringLiteral("'[^']*'")), QStringLiteral("''"));
    // DEBE-HABER comes first in the alternation, so it matches as one word before DEBE can.
    static const QRegularExpression palabra(QStringLiteral("DEBE-HABER|[A-Za-z_][A-Za-z0-9_]*"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList palabras;
    for (auto it = palabra.globalMatch(sinTextos); it.hasNext();) palabras << it.next().captured(0);
    QSet<QString> enMinusculas;
    for (const QString& p : palabras) enMinusculas.insert(p.toLower());

    QHash<QString, QString> conocidas;  // lower case -> known spelling
    for (const TablaConocida& t : tablas()) {
        conocidas.insert(t.nombre.toLower(), t.nombre);
        // Table names are always known; a table's columns join only when the statement names that
        // table. If two named tables spell a column differently (NOMBRE and Nombre), the table
        // later in tablas() wins.
        if (!enMinusculas.contains(t.nombre.toLower())) continue;
        for (const QString& c : t.columnas) conocidas.insert(c.toLower(), c);
        for (const QString& c : t.opcionales) conocidas.insert(c.toLower(), c);
    }
    QStringList r;
    for (const QString& p : palabras) {
        const QString conocida = conocidas.value(p.toLower());
        // E.g. "select codigo from ma_cuentas" gives "codigo → Codigo" and "ma_cuentas →
        // MA_CUENTAS". Each pair is listed once however often it appears, and unknown or correctly
        // spelled words are skipped.
        if (!conocida.isEmpty() && conocida != p && !r.contains(p + QStringLiteral(" → ") + conocida))
            r << p + QStringLiteral(" → ") + conocida;
    }
    return r;
}

namespace {
// IMPORTE and FECHA carry the run's arithmetic: other types would not sum or
// compare as the run expects.
bool tipoUsable(const QString& columna, const QString& tipo) {
    const QString t = tipo.trimmed().toLower();
    // Column names are compared case-sensitively against the spellings in tablas(), which are what
    // problemasContables passes.
    if (columna == QLatin1String("IMPORTE"))
        return t == QLatin1String("money") || t == QLatin1String("smallmoney") || t == QLatin1String("decimal") ||
               t == QLatin1String("numeric");
    if (columna == QLatin1String("FECHA"))
        return t == QLatin1String("datetime") || t == QLatin1String("date") || t == QLatin1String("datetime2") ||
               t == QLatin1String("smalldatetime");
    return true;
}
}  // namespace

QStringList problemasContables(const QList<QPair<QString, QList<ColumnaServidor>>>& encontradas) {
    QStringList problemas;
    for (const TablaConocida& t : tablas()) {
        if (t.propia) continue;
        const auto it = std::find_if(encontradas.cbegin(), encontradas.cend(), [&](const auto& e) {
            return e.first.compare(t.nombre, Qt::CaseInsensitive) == 0;
        });
        // A table the server lists with no columns counts as missing, since the schema query
        // returns nothing for a name it does not know.
        if (it == encontradas.cend() || it->second.isEmpty()) {
            problemas << QStringLiteral("falta la tabla o vista %1").arg(t.nombre);
            continue;
        }
        // Only the required columns are checked; opcionales are never reported.
        for (const QString& c : t.columnas) {
            const auto col = std::find_if(it->second.cbegin(), it->second.cend(), [&](const ColumnaServidor& x) {
                return x.nombre.compare(c, Qt::CaseInsensitive) == 0;
            });
            if (col == it->second.cend())
                problemas << QStringLiteral("falta la columna %1.%2").arg(t.nombre, c);
            else if (!tipoUsable(c, col->tipo))
                problemas << QStringLiteral("la columna %1.%2 es de tipo %3, que no sirve").arg(t.nombre, c, col->tipo);
        }
    }
    return problemas;
}

}  // namespace Nombres

/*
 * Runs a query on the shared connection, reads every row as text through filasDe, and hands the
 * rows to the current Interaccion: Consulta::Muestra shows them as a pick list and keeps the
 * choice in valor_, while Planilla::Muestra shows them as a read-only sheet.
 */
#include "Consulta.h"
#include "AccesoDatos.h"
#include "base/Interaccion.h"

Consulta& Consulta::instancia() {
    static Consulta c;
    return c;
}

namespace {
// Reads the recordset to its end, so it cannot be read again afterwards.
QList<QStringList> filasDe(Recordset& rs) {
    QList<QStringList> filas;
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList f;
        for (int i = 0; i < rs.columnas().size(); ++i) f << rs.Fields(i).toString();
        filas << f;
    }
    return filas;
}
}  // namespace

void Consulta::Muestra(const QString& sql, const QStringList& campos, const QString& titulo) {
    // Cleared first, so a cancelled or empty pick leaves Valor() empty.
    valor_ = QString();
    auto rs = AccesoDatos::instancia().ObtieneRecordset(sql);
    QStringList columnas = rs->columnas();
    // The wanted column first, so the list shows and returns it.
    const QString quiero = campos.isEmpty() ? QString() : campos.first();
    int iQuiero = 0;
    for (int i = 0; i < columnas.size(); ++i)
        if (columnas[i].compare(quiero, Qt::CaseInsensitive) == 0) { iQuiero = i; break; }
    QList<QStringList> filas = filasDe(*rs);
    // E.g. columns A,B,C with campos {"c"}: the case-insensitive match gives 2, and the header and
    // every row become C,A,B. With no match, column 0 stays first.
    if (iQuiero != 0) {
        columnas.move(iQuiero, 0);
        for (QStringList& f : filas) f.move(iQuiero, 0);
    }
    const int elegida = Interaccion::actual().eligeDeLista(titulo, columnas, filas);
    if (elegida >= 0 && elegida < filas.size()) valor_ = filas[elegida].value(0);
}

namespace Planilla {
void Muestra(const QString& tabla, const QString& titulo) {
    auto rs = AccesoDatos::instancia().ObtieneRecordset(QStringLiteral("SELECT * FROM [%1]").arg(tabla));
    const QStringList columnas = rs->columnas();
    Interaccion::actual().muestraPlanilla(titulo, columnas, filasDe(*rs));
}
}  // namespace Planilla

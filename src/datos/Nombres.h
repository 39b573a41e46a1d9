#pragma once
// Every table and column the program names, spelled once, as the accounting
// schema and the program's own DDL spell them. On a server whose collation
// tells letter case apart, a statement must use these spellings exactly.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct TablaConocida {
    QString nombre;
    QStringList columnas;
    bool propia = false;  // one of the program's two tables (the rest are read only)
    // Columns read only when the table has them (never required).
    QStringList opcionales = {};
};

namespace Nombres {
// The two tables of the program and the five tables and views of the
// accounting system it reads.
const QList<TablaConocida>& tablas();

// The words of `sql` that name a known table, or a column of a table the
// statement names, in a letter case other than the known one ("ma_Cuentas",
// "CODIGO" in a statement on MA_CUENTAS), each as "escrito → conocido".
QStringList malEscritos(const QString& sql);

// The columns the program reads of the accounting tables, with the type
// classes they must have to be usable (IMPORTE an exact number, FECHA a date).
// Given the columns a server reports per table (name and DATA_TYPE), the
// problems in Spanish: missing tables, missing columns, unusable types.
struct ColumnaServidor {
    QString nombre, tipo;
};
QStringList problemasContables(const QList<QPair<QString, QList<ColumnaServidor>>>& encontradas);
}  // namespace Nombres

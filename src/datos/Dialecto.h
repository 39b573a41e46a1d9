#pragma once
// What differs between the two engines the program speaks to: the production
// server (through ODBC) and the embedded SQLite file. Everything else in the
// program writes one SQL text with `?` for each value.
#include <QDate>
#include <QString>
#include <QVariant>

class Moneda;

enum class Motor { SQLite, SQLServer };

// Type class of a column, as the save routine tests it.
enum class ClaseTipo { Texto, Numero, Moneda, Fecha, Otro };

struct InfoColumna {
    QString nombre;
    ClaseTipo clase = ClaseTipo::Otro;
    int DefinedSize = 0;   // characters for text columns, 0 otherwise
    bool admiteNulos = true;
};

class Dialecto {
public:
    virtual ~Dialecto() = default;
    static const Dialecto& para(Motor m);

    virtual Motor motor() const = 0;
    // Rewrites what one engine refuses: "SELECT TOP n ..." becomes "SELECT ... LIMIT n" on SQLite.
    virtual QString adapta(const QString& sql) const = 0;
    // One `?`: the table name. Returns a count.
    virtual QString sqlExisteTabla() const = 0;
    // Parameters: index name, table name. One row, one number: 0 when missing.
    virtual QString sqlExisteIndice() const = 0;
    // One `?`: the table name. Returns name, type, character length, nullable ("YES"/"NO").
    virtual QString sqlColumnas() const = 0;
    // The identity of the row just inserted on this connection.
    virtual QString sqlUltimoId() const = 0;
    // ALTER TABLE that adds a column with a server type text such as "NVARCHAR (15)".
    virtual QString sqlAgregaColumna(const QString& tabla, const QString& columna, const QString& tipo,
                                     const QVariant& defecto) const = 0;
    // Exact sum of a money expression, read back with Moneda::desdeVariant after
    // dividing by factorSuma() (SQLite sums integers of ten-thousandths).
    virtual QString sumaMoneda(const QString& expresion) const = 0;
    virtual qint64 factorSuma() const = 0;

    // Appended to a comparison of a computed text (LTRIM(...) = ?) so that it
    // ignores case on both engines, as the server's default collation does.
    virtual QString comparaSinMayusculas() const = 0;

    // How values are bound.
    virtual QVariant valorMoneda(const Moneda& m) const = 0;
    virtual QVariant valorFecha(const QDate& d) const = 0;

    // Classifies a column from the schema's type text and length.
    static InfoColumna clasifica(const QString& nombre, const QString& tipo, const QVariant& longitud, bool nulos);
};

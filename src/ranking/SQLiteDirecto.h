#pragma once
// The two bulk passes of a run on the embedded engine (reading a year of
// journal lines, writing a row per group and period) go straight to the
// SQLite handle of the shared connection: no QVariant per value. Everything
// else, and the server, goes through AccesoDatos. Errors raise ErrorRC as
// AccesoDatos raises them.
#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class AccesoDatos;

class SentenciaSQLite {
public:
    // True when the shared connection is the embedded engine and its handle
    // can be used directly (the program was built with the SQLite headers).
    static bool disponible(AccesoDatos& ad);
    // Turns the direct passes off (and on again): the run then goes through
    // Qt's driver on the embedded engine too (tests run both ways).
    static void permite(bool si);

    // Prepares `sql` on the shared connection. Values are bound by position
    // (0-based): QString as text, integers, doubles, QDate through the
    // dialect, invalid or null QVariant as Null.
    SentenciaSQLite(AccesoDatos& ad, const QString& sql);
    ~SentenciaSQLite();
    SentenciaSQLite(const SentenciaSQLite&) = delete;
    SentenciaSQLite& operator=(const SentenciaSQLite&) = delete;

    void enlaza(int i, const QVariant& v);
    void enlaza(const QVariantList& valores);
    // Text bound without copy: `s` must live until the next paso().
    void enlazaTexto(int i, const QString& s);
    void enlazaUtf8(int i, std::string_view s);
    void enlazaDouble(int i, double d);
    void enlazaNulo(int i);

    // Runs one step: true when a row is there, false when the statement is done.
    bool paso();
    // Ready to run again with new values (the old ones stay bound).
    void reinicia();

    // The storage class of a column of the current row, as it was before
    // any texto() of it.
    enum Tipo { Entero = 1, Real = 2, Texto = 3, Blob = 4, Nulo = 5 };
    Tipo tipo(int col) const;
    bool nulo(int col) const;
    // UTF-8 bytes of a text column (the bytes of a blob), valid until the
    // next step.
    std::string_view texto(int col) const;
    qint64 entero(int col) const;
    double real(int col) const;
    // A text column as Qt's driver reads it (the engine's own conversion).
    // It may move the bytes texto() gave for that column.
    QString textoQt(int col) const;
    // Binds the value of column `col` of `otra`'s current row, as it is
    // (storage class included).
    void enlazaColumna(int i, const SentenciaSQLite& otra, int col);

    // A column as the table declares it: its declared type and collation.
    // None when the table or the column is not there or the engine cannot
    // say (a view, a build without column metadata).
    struct Declaracion {
        QString tipo, intercalacion;
    };
    static std::optional<Declaracion> declaracion(AccesoDatos& ad, const QString& tabla, const QString& columna);

private:
    [[noreturn]] void falla(int codigo);
    struct Datos;
    std::unique_ptr<Datos> d_;
};

// The statements run on the shared handle while one of these lives (through
// Qt's driver or straight on the handle, whether the direct passes are
// allowed or not), each with the steps it took over
// a table in its own order (a full scan) and in all: what a measurement or a
// test asks of the passes a run makes. Only those whose text names `tabla`
// when one is given. One at a time.
class RegistroSentencias {
public:
    struct Sentencia {
        QString sql;
        qint64 pasosRecorrido = 0;  // rows stepped over in full table scans
        qint64 pasos = 0;           // steps of the virtual machine
    };
    explicit RegistroSentencias(AccesoDatos& ad, const QString& tabla = {});
    ~RegistroSentencias();
    RegistroSentencias(const RegistroSentencias&) = delete;
    RegistroSentencias& operator=(const RegistroSentencias&) = delete;

    const std::vector<Sentencia>& sentencias() const { return sentencias_; }
    // The statements whose text names `tabla` (letter case ignored).
    std::vector<Sentencia> sobre(const QString& tabla) const;

private:
    static int llamada(unsigned tipo, void* yo, void* p, void* x);
    void* db_ = nullptr;
    QByteArray tabla_;
    std::vector<Sentencia> sentencias_;
};

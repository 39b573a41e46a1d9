#pragma once
// The two bulk passes of a run on the embedded engine (reading a year of
// journal lines, writing a row per group and period) go straight to the
// SQLite handle of the shared connection: no QVariant per value. Everything
// else, and the server, goes through AccesoDatos. Errors raise ErrorRC as
// AccesoDatos raises them.
#include <QString>
#include <QVariantList>
#include <memory>
#include <string_view>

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
    void enlazaDouble(int i, double d);
    void enlazaNulo(int i);

    // Runs one step: true when a row is there, false when the statement is done.
    bool paso();
    // Ready to run again with new values (the old ones stay bound).
    void reinicia();

    bool nulo(int col) const;
    // UTF-8 bytes of a text column, valid until the next step.
    std::string_view texto(int col) const;
    qint64 entero(int col) const;

private:
    [[noreturn]] void falla(int codigo);
    struct Datos;
    std::unique_ptr<Datos> d_;
};

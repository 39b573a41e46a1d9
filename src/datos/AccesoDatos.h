#pragma once
// The one shared database connection and the operations every part of the
// program uses on it. Values always travel as bound parameters (`?`).
// Failures raise ErrorRC; the connection also keeps the driver's error list
// of the last failure (Errors()), until limpiaErrores().
#include "Dialecto.h"
#include "base/ErrorRC.h"
#include <QHash>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class QSqlQuery;
class QSqlError;
struct DatosConexion;

// A value in the form the engine binds it, the one rule for every statement
// of the program: money and dates through the dialect (a date-time keeps its
// date only; a Null date stays Null), true/false as 1/0, an invalid value as
// a Null text; anything else as it is.
QVariant paraEnlazar(const Dialecto& d, const QVariant& v);

// A recordset read into memory when opened. An updatable one knows its table
// and key column ID and turns AddNew/Update/Delete into INSERT/UPDATE/DELETE.
class Recordset {
public:
    bool BOF() const { return pos_ < 0 || filas_.empty(); }
    bool Bof() const { return BOF(); }
    // (EOF is a macro of the C library, hence the spelling.)
    bool Eof() const { return pos_ >= static_cast<int>(filas_.size()) || filas_.empty(); }
    void MoveFirst() { pos_ = filas_.empty() ? -1 : 0; }
    void MoveNext() { if (pos_ < static_cast<int>(filas_.size())) ++pos_; }
    int RecordCount() const { return static_cast<int>(filas_.size()); }

    const QStringList& columnas() const { return columnas_; }
    // The value of a column of the current row (the edit buffer while editing).
    // Unknown column or no current row: ErrorRC.
    QVariant Fields(const QString& columna) const;
    QVariant Fields(int indice) const;
    // Schema information of a column (updatable recordsets, and any on a known table).
    InfoColumna info(const QString& columna) const;
    bool tieneColumna(const QString& columna) const { return indice(columna) >= 0; }

    bool actualizable() const { return !tabla_.isEmpty(); }
    bool abierto() const { return abierto_; }
    bool editando() const { return editando_; }
    bool agregando() const { return agregando_; }

    // Starts a new row; Update() inserts it.
    void AddNew();
    // Changes a column of the current row (or of the new row); the value is
    // converted to the column's type class: a value that does not fit raises
    // ErrorRC 3421.
    void setField(const QString& columna, const QVariant& valor);
    void Update();
    void CancelUpdate();
    // Deletes the current row (in the database and here).
    void Delete();
    void Close();

private:
    friend class AccesoDatos;
    int indice(const QString& columna) const;
    void exigeFila() const;
    QStringList columnas_;
    QHash<QString, int> porNombre_;  // lower-case name -> index
    std::vector<QVariantList> filas_;
    int pos_ = -1;
    QString tabla_;
    QList<InfoColumna> info_;
    bool abierto_ = true;
    bool editando_ = false, agregando_ = false;
    QVariantList buffer_;
    QList<bool> cambiados_;
};

class AccesoDatos {
public:
    static AccesoDatos& instancia();
    // Closes the connection and forgets everything (tests).
    static void reinicia();

    // Connection settings (read back by start-up).
    QString Servidor, NombreBase, Usuario, Clave;
    // Driver name, port (0: from the address, else 1433), login time-out and
    // statement time-out (seconds, 0: none) for the server (from the INI file).
    QString DriverODBC = QStringLiteral("FreeTDS");
    int Puerto = 0;
    int TiempoConexion = 15;
    int TiempoConsulta = 360;
    // Seconds to wait for another process's lock on the embedded file.
    int TiempoBloqueo = 30;

    // Opens the shared connection: `@Server` "sqlite" (any case) opens the file
    // NombreBase, which must exist; anything else goes to the server via ODBC.
    // On failure Conectado() stays false and errorConexion() says why, in
    // Spanish, naming server and database, never the password.
    void Conecta(bool exclusivo = false, int cursor = 3);
    bool Conectado() const;
    QString errorConexion() const { return errorConexion_; }
    // The last open failed because another process held the file's lock
    // past TiempoBloqueo (the database is there, only busy).
    bool conexionBloqueada() const { return bloqueada_; }
    // Connection text for the outside components (never holds the password).
    QString CadenaConexion() const;
    Motor motor() const { return motor_; }
    const Dialecto& dialecto() const { return Dialecto::para(motor_); }
    QSqlDatabase Conexion() const;
    // Opens the SQLite file `archivo` as the shared connection (tests and
    // tools); unlike a connection from the command line, an empty file is
    // taken as a new database.
    void usaBaseSQLite(const QString& archivo);

    // The driver's error list of the last failure.
    const QList<ErrorNativo>& Errors() const { return errores_; }
    void limpiaErrores() { errores_.clear(); }

    // Opens a recordset on `sql` with its parameters. An updatable recordset
    // needs a statement on one table (its name follows FROM).
    std::unique_ptr<Recordset> ObtieneRecordset(const QString& sql, const QVariantList& params = {},
                                                bool actualizable = false);
    // Runs a statement that returns no rows; returns the number of rows affected.
    int Ejecuta(const QString& sql, const QVariantList& params = {});
    // Opens an updatable recordset on the rows of `tabla` whose `columnaClave`
    // equals `valor` and that meet `condicion` (SQL with `?`, its values in
    // `paramsCondicion`); true when there is at least one.
    bool BuscaRegistro(const QString& tabla, const QVariant& valor, const QString& columnaClave,
                       std::unique_ptr<Recordset>& rs, int tipo = 8, const QString& condicion = {},
                       const QVariantList& paramsCondicion = {});
    // `columna` of the first row of `tabla` whose `columnaClave` equals `valor`;
    // an invalid QVariant when there is none.
    QVariant TraeCampo(const QString& tabla, const QVariant& valor, const QString& columna,
                       const QString& columnaClave, int tipo = 8, const QString& condicion = {},
                       const QVariantList& paramsCondicion = {});
    bool ExisteTabla(const QString& tabla);
    bool ExisteColumna(const QString& tabla, const QString& columna);
    // Afterwards `columna` exists in `tabla`; added with `tipoSQL` (server type
    // text) and `defecto` when it was missing. Returns true when it was added.
    bool VerificaCampo(const QString& tabla, const QString& columna, bool, const QString& tipoSQL, bool,
                       const QVariant& defecto = {});
    // Columns of a table from the schema (kept until the schema changes).
    QList<InfoColumna> columnas(const QString& tabla);

    static bool EsTexto(ClaseTipo t) { return t == ClaseTipo::Texto; }
    static bool EsNumero(ClaseTipo t) { return t == ClaseTipo::Numero; }
    static bool EsMoneda(ClaseTipo t) { return t == ClaseTipo::Moneda; }
    static bool EsFecha(ClaseTipo t) { return t == ClaseTipo::Fecha; }

    // Runs a prepared query, raising ErrorRC (with the native list) on failure.
    void ejecuta(QSqlQuery& q);
    void prepara(QSqlQuery& q, const QString& sql);
    // Turns a driver error into ErrorRC and keeps its native list.
    [[noreturn]] void lanza(const QSqlError& e, const QString& sql);

    // A transaction that rolls back in its destructor unless committed.
    class Transaccion {
    public:
        // Escritura takes the write lock at the start (on the embedded file;
        // on the server the first write's locks serve the same end).
        enum Modo { Normal, Escritura };
        explicit Transaccion(AccesoDatos& a, Modo modo = Normal);
        ~Transaccion();
        void confirma();
        Transaccion(const Transaccion&) = delete;
        Transaccion& operator=(const Transaccion&) = delete;
    private:
        AccesoDatos& a_;
        bool activa_ = false;
    };

    static constexpr const char* NombreConexion = "ranking-cuentas";

    // The values the server's connection text is built from (password included).
    DatosConexion datosConexion() const;

private:
    AccesoDatos() = default;
    void cierra();
    bool conectaSQLite(bool admiteVacio);
    static bool esBloqueo(const QSqlError& e);
    QString mensajeBloqueo() const;
    bool conectaServidor();
    bool abreServidor(const DatosConexion& d, QSqlError& error);
    QString errorConexion_;
    bool bloqueada_ = false;
    Motor motor_ = Motor::SQLite;
    bool conectado_ = false;
    QList<ErrorNativo> errores_;
    QHash<QString, QList<InfoColumna>> cacheColumnas_;
};

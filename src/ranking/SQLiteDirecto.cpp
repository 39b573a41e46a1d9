/*
 * Runs prepared statements straight on the sqlite3 handle behind the shared AccesoDatos
 * connection, and records the statements run on that handle. A statement is prepared in the
 * constructor and bound by 0-based position, which is shifted to SQLite's 1-based one. It is
 * stepped with paso and read through a per-row cache of column values that paso and reinicia
 * clear. Every failing call goes through falla, which resets the statement and raises through
 * AccesoDatos::lanza. Without RC_SQLITE_DIRECTO every entry point is a stub: disponible is false
 * and the constructor throws.
 */
#include "SQLiteDirecto.h"
#include "datos/AccesoDatos.h"
#include <QDate>
#include <QSqlDriver>
#include <QSqlError>
#include <array>

namespace {
// Read each time a handle is fetched, so turning it off affects statements prepared afterwards,
// not those already prepared.
bool permitido = true;
}

void SentenciaSQLite::permite(bool si) { permitido = si; }

#ifdef RC_SQLITE_DIRECTO
#include <sqlite3.h>

namespace {
// The handle of the shared connection when it is the embedded engine.
sqlite3* manejadorSQLite(AccesoDatos& ad) {
    // Server connections and closed ones give nullptr, and the caller then goes through
    // AccesoDatos.
    if (ad.motor() != Motor::SQLite || !ad.Conectado()) return nullptr;
    const QVariant h = ad.Conexion().driver()->handle();
    // The type name is checked before the cast, so a handle of any other kind is never read as
    // sqlite3*.
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    // The QVariant holds the pointer itself, so its data is a sqlite3* to dereference.
    return *static_cast<sqlite3* const*>(h.constData());
}

// The same when the direct passes are allowed.
sqlite3* manejador(AccesoDatos& ad) { return permitido ? manejadorSQLite(ad) : nullptr; }
}  // namespace

struct SentenciaSQLite::Datos {
    AccesoDatos& ad;
    QString sql;
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    // The values of the current row, fetched once per column: each
    // sqlite3_column_*() call takes the connection's lock, reading the value
    // it points to does not (one thread uses the connection).
    // The storage class is the one the value had when fetched: reading a
    // number or a blob as text converts it where it lies.
    std::array<sqlite3_value*, 16> valores{};
    std::array<int, 16> tipos{};
    // Bitmask of the columns fetched for the current row, bit col for column col. It covers
    // columns 0 to 15, matching the arrays.
    unsigned cargados = 0;

    int carga(int col) {
        // Only reached for columns 0 to 15, so the shift stays inside unsigned.
        const unsigned bit = 1u << col;
        if (!(cargados & bit)) {
            valores[static_cast<size_t>(col)] = sqlite3_column_value(st, col);
            tipos[static_cast<size_t>(col)] = sqlite3_value_type(valores[static_cast<size_t>(col)]);
            cargados |= bit;
        }
        return col;
    }
    sqlite3_value* valor(int col) {
        // Columns outside the cache are fetched from the statement on every call.
        if (col < 0 || col >= static_cast<int>(valores.size())) return sqlite3_column_value(st, col);
        return valores[static_cast<size_t>(carga(col))];
    }
    int tipo(int col) {
        if (col < 0 || col >= static_cast<int>(valores.size())) return sqlite3_column_type(st, col);
        return tipos[static_cast<size_t>(carga(col))];
    }
};

bool SentenciaSQLite::disponible(AccesoDatos& ad) { return manejador(ad) != nullptr; }

// Datos keeps ad by reference, so the AccesoDatos must outlive the statement.
SentenciaSQLite::SentenciaSQLite(AccesoDatos& ad, const QString& sql) : d_(new Datos{ad, sql}) {
    d_->db = manejador(ad);
    // Also thrown when the direct passes are turned off or the connection is not the embedded
    // engine.
    if (!d_->db) throw ErrorRC(ErrorRC::SinConexion, QStringLiteral("No hay conexión abierta con la base de datos."));
    const QByteArray u = sql.toUtf8();
    const int r = sqlite3_prepare_v2(d_->db, u.constData(), static_cast<int>(u.size()), &d_->st, nullptr);
    if (r != SQLITE_OK) falla(r);
}

SentenciaSQLite::~SentenciaSQLite() {
    if (d_ && d_->st) sqlite3_finalize(d_->st);
}

void SentenciaSQLite::falla(int codigo) {
    // The message is read before the reset so it belongs to the failing call. falla never returns:
    // lanza raises with the statement's SQL.
    const QString texto = QString::fromUtf8(sqlite3_errmsg(d_->db));
    const QSqlError e(QStringLiteral("No se pudo ejecutar la consulta"), texto, QSqlError::StatementError,
                      QString::number(codigo));
    if (d_->st) sqlite3_reset(d_->st);
    d_->ad.lanza(e, d_->sql);
}

void SentenciaSQLite::enlazaTexto(int i, const QString& s) {
    // SQLITE_STATIC binds without a copy. The length is in bytes, two per UTF-16 unit.
    const int r = sqlite3_bind_text16(d_->st, i + 1, s.utf16(), static_cast<int>(s.size() * 2), SQLITE_STATIC);
    if (r != SQLITE_OK) falla(r);
}

void SentenciaSQLite::enlazaUtf8(int i, std::string_view s) {
    const int r = sqlite3_bind_text(d_->st, i + 1, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    if (r != SQLITE_OK) falla(r);
}

void SentenciaSQLite::enlazaDouble(int i, double v) {
    const int r = sqlite3_bind_double(d_->st, i + 1, v);
    if (r != SQLITE_OK) falla(r);
}

void SentenciaSQLite::enlazaNulo(int i) {
    const int r = sqlite3_bind_null(d_->st, i + 1);
    if (r != SQLITE_OK) falla(r);
}

void SentenciaSQLite::enlaza(int i, const QVariant& v) {
    int r = SQLITE_OK;
    if (!v.isValid() || v.isNull()) {
        r = sqlite3_bind_null(d_->st, i + 1);
    } else {
        switch (v.typeId()) {
        // Bool and UInt are bound as 64-bit integers.
        case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::Bool:
            r = sqlite3_bind_int64(d_->st, i + 1, v.toLongLong());
            break;
        case QMetaType::Double:
            r = sqlite3_bind_double(d_->st, i + 1, v.toDouble());
            break;
        case QMetaType::QDate: {
            // Dates are bound as text in the dialect's format. SQLITE_TRANSIENT makes the engine
            // copy it, since t dies at the end of the block.
            const QByteArray t = d_->ad.dialecto().valorFecha(v.toDate()).toString().toUtf8();
            r = sqlite3_bind_text(d_->st, i + 1, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            break;
        }
        // Every other type is bound as its toString() text in UTF-8, copied.
        default: {
            const QByteArray t = v.toString().toUtf8();
            r = sqlite3_bind_text(d_->st, i + 1, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        }
        }
    }
    if (r != SQLITE_OK) falla(r);
}

void SentenciaSQLite::enlaza(const QVariantList& valores) {
    // Values are bound in list order. A list longer than the statement's parameters fails through
    // falla.
    for (int i = 0; i < valores.size(); ++i) enlaza(i, valores[i]);
}

bool SentenciaSQLite::paso() {
    // Stepping invalidates the cached value pointers, so the cache is dropped first.
    d_->cargados = 0;
    const int r = sqlite3_step(d_->st);
    if (r == SQLITE_ROW) return true;
    if (r == SQLITE_DONE) return false;
    // falla throws, so no value is returned here.
    falla(r);
}

void SentenciaSQLite::reinicia() {
    d_->cargados = 0;
    // sqlite3_reset keeps the bindings, so only the changed values need binding again.
    sqlite3_reset(d_->st);
}

// Uses the cached class, so a column already read as text still reports its original class.
bool SentenciaSQLite::nulo(int col) const { return d_->tipo(col) == SQLITE_NULL; }

std::string_view SentenciaSQLite::texto(int col) const {
    sqlite3_value* v = d_->valor(col);
    // Reading a number as text converts the value in place. The byte count is taken afterwards,
    // and a Null gives an empty view.
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    if (!p) return {};
    return {p, static_cast<size_t>(sqlite3_value_bytes(v))};
}

qint64 SentenciaSQLite::entero(int col) const { return sqlite3_value_int64(d_->valor(col)); }

double SentenciaSQLite::real(int col) const { return sqlite3_value_double(d_->valor(col)); }

QString SentenciaSQLite::textoQt(int col) const {
    sqlite3_value* v = d_->valor(col);
    const void* p = sqlite3_value_text16(v);
    if (!p) return QString();
    // The UTF-16 byte count halved gives the QChar count.
    return QString(static_cast<const QChar*>(p), sqlite3_value_bytes16(v) / static_cast<int>(sizeof(QChar)));
}

SentenciaSQLite::Tipo SentenciaSQLite::tipo(int col) const { return static_cast<Tipo>(d_->tipo(col)); }

void SentenciaSQLite::enlazaColumna(int i, const SentenciaSQLite& otra, int col) {
    // The value keeps its storage class, and otra must still be on the row being read.
    const int r = sqlite3_bind_value(d_->st, i + 1, otra.d_->valor(col));
    if (r != SQLITE_OK) falla(r);
}

std::optional<SentenciaSQLite::Declaracion> SentenciaSQLite::declaracion(AccesoDatos& ad, const QString& tabla,
                                                                           const QString& columna) {
    sqlite3* db = manejador(ad);
    if (!db) return std::nullopt;
    const char* tipo = nullptr;
    const char* intercalacion = nullptr;
    // Only the "main" schema is asked. A view, an unknown column or a build without metadata gives
    // nullopt.
    const int r = sqlite3_table_column_metadata(db, "main", tabla.toUtf8().constData(), columna.toUtf8().constData(),
                                                &tipo, &intercalacion, nullptr, nullptr, nullptr);
    if (r != SQLITE_OK) return std::nullopt;
    return Declaracion{QString::fromUtf8(tipo ? tipo : ""), QString::fromUtf8(intercalacion ? intercalacion : "")};
}

// ------------------------------------------------------ the statement log

RegistroSentencias::RegistroSentencias(AccesoDatos& ad, const QString& tabla) : tabla_(tabla.toUtf8()) {
    // Takes the handle whether or not the direct passes are allowed, so statements run through
    // Qt's driver on it are logged too.
    sqlite3* db = manejadorSQLite(ad);
    db_ = db;
    // A connection holds one trace callback: a second log replaces this one.
    if (db) sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, &RegistroSentencias::llamada, this);
}

RegistroSentencias::~RegistroSentencias() {
    // Unhooks the callback so the engine never calls it with a destroyed this.
    if (db_) sqlite3_trace_v2(static_cast<sqlite3*>(db_), 0, nullptr, nullptr);
}

int RegistroSentencias::llamada(unsigned tipo, void* yo, void* p, void*) {
    if (tipo != SQLITE_TRACE_PROFILE) return 0;
    auto* st = static_cast<sqlite3_stmt*>(p);
    auto* registro = static_cast<RegistroSentencias*>(yo);
    const char* sql = sqlite3_sql(st);
    if (!sql) return 0;
    // When a table is given, statements whose text does not name it (case ignored) are skipped.
    if (!registro->tabla_.isEmpty() && !QLatin1StringView(sql).contains(QLatin1StringView(registro->tabla_), Qt::CaseInsensitive))
        return 0;
    Sentencia s;
    s.sql = QString::fromUtf8(sql);
    // With reset flag 0 the counters are not cleared, so a statement stepped again after reinicia
    // reports totals over all its runs.
    s.pasosRecorrido = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_FULLSCAN_STEP, 0);
    s.pasos = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_VM_STEP, 0);
    registro->sentencias_.push_back(std::move(s));
    return 0;
}

#else  // built without the SQLite headers: the run uses AccesoDatos throughout

struct SentenciaSQLite::Datos {};
bool SentenciaSQLite::disponible(AccesoDatos&) { return false; }
SentenciaSQLite::SentenciaSQLite(AccesoDatos&, const QString&) {
    throw ErrorRC(ErrorRC::LlamadaInvalida, QStringLiteral("Acceso directo a SQLite no disponible."));
}
SentenciaSQLite::~SentenciaSQLite() = default;
// Throws so that falla still never returns.
void SentenciaSQLite::falla(int) { throw ErrorRC(ErrorRC::LlamadaInvalida, QString()); }
void SentenciaSQLite::enlaza(int, const QVariant&) {}
void SentenciaSQLite::enlaza(const QVariantList&) {}
void SentenciaSQLite::enlazaTexto(int, const QString&) {}
void SentenciaSQLite::enlazaUtf8(int, std::string_view) {}
void SentenciaSQLite::enlazaDouble(int, double) {}
void SentenciaSQLite::enlazaNulo(int) {}
// Returning false ends any row loop at once.
bool SentenciaSQLite::paso() { return false; }
void SentenciaSQLite::reinicia() {}
bool SentenciaSQLite::nulo(int) const { return true; }
std::string_view SentenciaSQLite::texto(int) const { return {}; }
qint64 SentenciaSQLite::entero(int) const { return 0; }
double SentenciaSQLite::real(int) const { return 0; }
QString SentenciaSQLite::textoQt(int) const { return QString(); }
SentenciaSQLite::Tipo SentenciaSQLite::tipo(int) const { return Nulo; }
void SentenciaSQLite::enlazaColumna(int, const SentenciaSQLite&, int) {}
std::optional<SentenciaSQLite::Declaracion> SentenciaSQLite::declaracion(AccesoDatos&, const QString&, const QString&) {
    return std::nullopt;
}
RegistroSentencias::RegistroSentencias(AccesoDatos&, const QString&) {}
RegistroSentencias::~RegistroSentencias() = default;
int RegistroSentencias::llamada(unsigned, void*, void*, void*) { return 0; }

#endif

// Filters the log already taken, matching the same way as the table given to the constructor.
std::vector<RegistroSentencias::Sentencia> RegistroSentencias::sobre(const QString& tabla) const {
    std::vector<Sentencia> r;
    for (const Sentencia& s : sentencias_)
        if (s.sql.contains(tabla, Qt::CaseInsensitive)) r.push_back(s);
    return r;
}

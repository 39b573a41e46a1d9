#include "SQLiteDirecto.h"
#include "datos/AccesoDatos.h"
#include <QDate>
#include <QSqlDriver>
#include <QSqlError>

namespace {
bool permitido = true;
}

void SentenciaSQLite::permite(bool si) { permitido = si; }

#ifdef RC_SQLITE_DIRECTO
#include <sqlite3.h>

namespace {
sqlite3* manejador(AccesoDatos& ad) {
    if (!permitido || ad.motor() != Motor::SQLite || !ad.Conectado()) return nullptr;
    const QVariant h = ad.Conexion().driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}
}  // namespace

struct SentenciaSQLite::Datos {
    AccesoDatos& ad;
    QString sql;
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
};

bool SentenciaSQLite::disponible(AccesoDatos& ad) { return manejador(ad) != nullptr; }

SentenciaSQLite::SentenciaSQLite(AccesoDatos& ad, const QString& sql) : d_(new Datos{ad, sql}) {
    d_->db = manejador(ad);
    if (!d_->db) throw ErrorRC(ErrorRC::SinConexion, QStringLiteral("No hay conexión abierta con la base de datos."));
    const QByteArray u = sql.toUtf8();
    const int r = sqlite3_prepare_v2(d_->db, u.constData(), static_cast<int>(u.size()), &d_->st, nullptr);
    if (r != SQLITE_OK) falla(r);
}

SentenciaSQLite::~SentenciaSQLite() {
    if (d_ && d_->st) sqlite3_finalize(d_->st);
}

void SentenciaSQLite::falla(int codigo) {
    const QString texto = QString::fromUtf8(sqlite3_errmsg(d_->db));
    const QSqlError e(QStringLiteral("No se pudo ejecutar la consulta"), texto, QSqlError::StatementError,
                      QString::number(codigo));
    if (d_->st) sqlite3_reset(d_->st);
    d_->ad.lanza(e, d_->sql);
}

void SentenciaSQLite::enlazaTexto(int i, const QString& s) {
    const int r = sqlite3_bind_text16(d_->st, i + 1, s.utf16(), static_cast<int>(s.size() * 2), SQLITE_STATIC);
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
        case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::Bool:
            r = sqlite3_bind_int64(d_->st, i + 1, v.toLongLong());
            break;
        case QMetaType::Double:
            r = sqlite3_bind_double(d_->st, i + 1, v.toDouble());
            break;
        case QMetaType::QDate: {
            const QByteArray t = d_->ad.dialecto().valorFecha(v.toDate()).toString().toUtf8();
            r = sqlite3_bind_text(d_->st, i + 1, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = v.toString().toUtf8();
            r = sqlite3_bind_text(d_->st, i + 1, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        }
        }
    }
    if (r != SQLITE_OK) falla(r);
}

void SentenciaSQLite::enlaza(const QVariantList& valores) {
    for (int i = 0; i < valores.size(); ++i) enlaza(i, valores[i]);
}

bool SentenciaSQLite::paso() {
    const int r = sqlite3_step(d_->st);
    if (r == SQLITE_ROW) return true;
    if (r == SQLITE_DONE) return false;
    falla(r);
}

void SentenciaSQLite::reinicia() { sqlite3_reset(d_->st); }

bool SentenciaSQLite::nulo(int col) const { return sqlite3_column_type(d_->st, col) == SQLITE_NULL; }

std::string_view SentenciaSQLite::texto(int col) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(d_->st, col));
    if (!p) return {};
    return {p, static_cast<size_t>(sqlite3_column_bytes(d_->st, col))};
}

qint64 SentenciaSQLite::entero(int col) const { return sqlite3_column_int64(d_->st, col); }

#else  // built without the SQLite headers: the run uses AccesoDatos throughout

struct SentenciaSQLite::Datos {};
bool SentenciaSQLite::disponible(AccesoDatos&) { return false; }
SentenciaSQLite::SentenciaSQLite(AccesoDatos&, const QString&) {
    throw ErrorRC(ErrorRC::LlamadaInvalida, QStringLiteral("Acceso directo a SQLite no disponible."));
}
SentenciaSQLite::~SentenciaSQLite() = default;
void SentenciaSQLite::falla(int) { throw ErrorRC(ErrorRC::LlamadaInvalida, QString()); }
void SentenciaSQLite::enlaza(int, const QVariant&) {}
void SentenciaSQLite::enlaza(const QVariantList&) {}
void SentenciaSQLite::enlazaTexto(int, const QString&) {}
void SentenciaSQLite::enlazaDouble(int, double) {}
void SentenciaSQLite::enlazaNulo(int) {}
bool SentenciaSQLite::paso() { return false; }
void SentenciaSQLite::reinicia() {}
bool SentenciaSQLite::nulo(int) const { return true; }
std::string_view SentenciaSQLite::texto(int) const { return {}; }
qint64 SentenciaSQLite::entero(int) const { return 0; }

#endif

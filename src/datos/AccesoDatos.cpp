/*
 * Implements the in-memory recordset and the shared connection's statement operations.
 * ObtieneRecordset prepares a statement through the dialect, binds each parameter with paraEnlazar
 * and reads every row into the recordset. An updatable recordset also keeps the table named after
 * FROM and each column's schema info, taken from a cache that columnas() fills. Edits gather in a
 * buffer through setField and AddNew, and Update writes the changed columns as INSERT, or as
 * UPDATE by ID, through Ejecuta on the single instance. Every driver failure passes through lanza,
 * which stores the native error list and throws ErrorRC.
 */
#include "AccesoDatos.h"
#include "ConexionServidor.h"
#include "base/Fechas.h"
#include "base/Moneda.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Takes the first identifier after the first FROM, allowing an optional dbo. prefix and brackets:
// "SELECT * FROM [dbo].[Cuentas] WHERE ID = ?" gives Cuentas. With no match it returns an empty
// text, which ObtieneRecordset rejects for an updatable recordset.
QString nombreTablaDe(const QString& sql) {
    static const QRegularExpression re(QStringLiteral("\\bFROM\\s+(?:\\[?dbo\\]?\\.)?\\[?([A-Za-z_][\\w-]*)\\]?"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    return m.hasMatch() ? m.captured(1) : QString();
}

}  // namespace

QVariant paraEnlazar(const Dialecto& d, const QVariant& v) {
    if (!v.isValid()) return QVariant(QMetaType::fromType<QString>());
    if (v.typeId() == qMetaTypeId<Moneda>()) return d.valorMoneda(v.value<Moneda>());
    // The null check comes before valorFecha, so a Null date is never converted and reaches the
    // driver as it is.
    if (v.typeId() == QMetaType::QDate) return v.isNull() ? v : d.valorFecha(v.toDate());
    if (v.typeId() == QMetaType::QDateTime) return v.isNull() ? v : d.valorFecha(v.toDateTime().date());
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? 1 : 0;
    return v;
}

namespace {

// Values read from a table of known columns come back in their class:
// dates as QDate (the embedded engine keeps them as text).
QVariant segunClase(const InfoColumna& c, const QVariant& v) {
    // Null values stay Null. In a date column, a value Fechas::desdeVariant cannot read is kept as
    // it was read instead of raising an error.
    if (v.isNull() || !v.isValid()) return v;
    if (c.clase == ClaseTipo::Fecha) {
        if (auto d = Fechas::desdeVariant(v)) return *d;
    }
    return v;
}

}  // namespace

// ---------------------------------------------------------------- Recordset

int Recordset::indice(const QString& columna) const {
    // Trims and lower-cases the name to match the lower-case keys that ObtieneRecordset stores, so
    // " Nombre " and "nombre" find the same column; -1 means absent.
    return porNombre_.value(columna.trimmed().toLower(), -1);
}

// While adding there is no current row to check, because reads come from the buffer. Otherwise
// pos_ must lie inside filas_: after MoveNext past the last row, Eof() is true and any read
// throws.
void Recordset::exigeFila() const {
    if (!abierto_) throw ErrorRC(ErrorRC::ObjetoNoDisponible, QStringLiteral("El conjunto de registros está cerrado."));
    if (!agregando_ && (BOF() || Eof()))
        throw ErrorRC(ErrorRC::SinRegistroActual, QStringLiteral("No hay registro actual: el conjunto está al principio o al final."));
}

// The name is checked before the row, so an unknown column is reported as such even on an empty
// recordset.
QVariant Recordset::Fields(const QString& columna) const {
    const int i = indice(columna);
    if (i < 0) throw ErrorRC(ErrorRC::ColumnaInexistente, QStringLiteral("No se encontró la columna «%1».").arg(columna));
    return Fields(i);
}

QVariant Recordset::Fields(int i) const {
    exigeFila();
    if (i < 0 || i >= columnas_.size()) throw ErrorRC(ErrorRC::ColumnaInexistente, QStringLiteral("Columna fuera de rango."));
    // During an edit or an AddNew, reads return the pending values in buffer_, not the stored row.
    if (editando_) return buffer_.at(i);
    return filas_[pos_].at(i);
}

InfoColumna Recordset::info(const QString& columna) const {
    const int i = indice(columna);
    // A column absent from info_ gets an InfoColumna that carries only the given name; read-only
    // recordsets always take this path because their info_ stays empty.
    if (i < 0 || i >= info_.size()) return InfoColumna{columna};
    return info_.at(i);
}

// Every column starts as a Null text and marked unchanged, so Update inserts only the columns set
// through setField.
void Recordset::AddNew() {
    if (!abierto_ || !actualizable())
        throw ErrorRC(ErrorRC::ObjetoNoDisponible, QStringLiteral("El conjunto de registros no admite altas."));
    buffer_ = QVariantList(columnas_.size());
    for (int i = 0; i < columnas_.size(); ++i) buffer_[i] = QVariant(QMetaType::fromType<QString>());
    cambiados_ = QList<bool>(columnas_.size(), false);
    agregando_ = editando_ = true;
}

// The first change to an existing row copies that row into buffer_ and clears the change flags.
// Later calls reuse the same buffer until Update or CancelUpdate. The value is converted by the
// column's class from info_, and a class not handled below keeps the value as given.
void Recordset::setField(const QString& columna, const QVariant& valor) {
    const int i = indice(columna);
    if (i < 0) throw ErrorRC(ErrorRC::ColumnaInexistente, QStringLiteral("No se encontró la columna «%1».").arg(columna));
    if (!actualizable()) throw ErrorRC(ErrorRC::ObjetoNoDisponible, QStringLiteral("El conjunto de registros es de solo lectura."));
    if (!editando_) {
        exigeFila();
        buffer_ = filas_[pos_];
        cambiados_ = QList<bool>(columnas_.size(), false);
        editando_ = true;
    }
    const InfoColumna c = info_.value(i);
    QVariant v = valor;
    auto tipoMal = [&] {
        return ErrorRC(ErrorRC::TipoIncorrecto,
                       QStringLiteral("El valor «%1» no es del tipo de la columna %2.").arg(valor.toString(), c.nombre));
    };
    // Invalid or Null input becomes a Null text, whatever the column's class.
    if (!valor.isValid() || valor.isNull()) {
        v = QVariant(QMetaType::fromType<QString>());
    } else if (c.clase == ClaseTipo::Texto) {
        v = valor.toString();
    } else if (c.clase == ClaseTipo::Numero) {
        // Text must parse as a double after trimming: " 12.5 " gives 12.5, while "12,5" fails
        // under QString's C-locale parsing and throws TipoIncorrecto.
        if (valor.typeId() == QMetaType::QString) {
            bool ok = false;
            const double d = valor.toString().trimmed().toDouble(&ok);
            if (!ok) throw tipoMal();
            v = d;
        } else if (valor.typeId() == QMetaType::Bool) {
            v = valor.toBool() ? 1 : 0;
        } else if (!valor.canConvert<double>()) {
            throw tipoMal();
        }
    } else if (c.clase == ClaseTipo::Moneda) {
        // A Moneda value is kept; text must pass Moneda::desdeTexto; any other value goes through
        // Moneda::desdeVariant, which is not checked for failure here.
        if (valor.typeId() == qMetaTypeId<Moneda>()) v = valor;
        else if (valor.typeId() == QMetaType::QString) {
            auto m = Moneda::desdeTexto(valor.toString());
            if (!m) throw tipoMal();
            v = QVariant::fromValue(*m);
        } else v = QVariant::fromValue(Moneda::desdeVariant(valor));
    } else if (c.clase == ClaseTipo::Fecha) {
        // The column stores a plain QDate; a value that cannot be read as a date throws.
        auto d = Fechas::desdeVariant(valor);
        if (!d) throw tipoMal();
        v = *d;
    }
    buffer_[i] = v;
    cambiados_[i] = true;
}

// Nothing happens unless an edit is in progress. Only flagged columns are written, and ID is
// always left out, so the database supplies the key.
void Recordset::Update() {
    if (!editando_) return;
    AccesoDatos& a = AccesoDatos::instancia();
    const Dialecto& d = a.dialecto();
    const int iId = indice(QStringLiteral("ID"));
    QStringList cols;
    QVariantList vals;
    for (int i = 0; i < columnas_.size(); ++i) {
        if (!cambiados_.value(i) || i == iId) continue;
        cols << columnas_[i];
        vals << paraEnlazar(d, buffer_[i]);
    }
    // A new row with no columns set uses DEFAULT VALUES. Otherwise there is one ? per changed
    // column, so two changes give INSERT INTO T (A,B) VALUES (?,?), with the values in the same
    // order.
    if (agregando_) {
        QString sql;
        if (cols.isEmpty()) sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tabla_);
        else {
            QStringList marcas;
            for (int i = 0; i < cols.size(); ++i) marcas << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabla_, cols.join(u','), marcas.join(u','));
        }
        a.Ejecuta(sql, vals);
        // The new key comes from the dialect's last-id query. When the table has ID and a key came
        // back, the row is read again by ID so that the stored values replace the buffer's Null
        // texts; if that read finds nothing, only the ID is filled in.
        auto rid = a.ObtieneRecordset(d.sqlUltimoId());
        const QVariant id = rid->Eof() ? QVariant() : rid->Fields(0);
        QVariantList fila = buffer_;
        if (iId >= 0 && id.isValid()) {
            auto nueva = a.ObtieneRecordset(QStringLiteral("SELECT * FROM %1 WHERE ID = ?").arg(tabla_), {id});
            if (!nueva->Eof()) {
                for (int i = 0; i < columnas_.size(); ++i) {
                    const int j = nueva->indice(columnas_[i]);
                    if (j >= 0) fila[i] = segunClase(info_.value(i), nueva->filas_[0].at(j));
                }
            } else fila[iId] = id;
        }
        // The inserted row is appended and becomes the current row.
        filas_.push_back(fila);
        pos_ = static_cast<int>(filas_.size()) - 1;
    } else {
        // With nothing changed no statement is sent, but the buffer is still copied back. A table
        // without an ID column throws only when there is something to write. The key is appended
        // last, so it fills the final ? in WHERE ID = ?.
        if (!cols.isEmpty()) {
            if (iId < 0) throw ErrorRC(ErrorRC::ObjetoNoDisponible, QStringLiteral("La tabla %1 no tiene columna ID.").arg(tabla_));
            QStringList sets;
            for (const QString& c : cols) sets << c + QStringLiteral(" = ?");
            vals << filas_[pos_].at(iId);
            a.Ejecuta(QStringLiteral("UPDATE %1 SET %2 WHERE ID = ?").arg(tabla_, sets.join(QStringLiteral(", "))), vals);
        }
        // The stored row takes the values as converted by setField, not as the database would
        // return them.
        filas_[pos_] = buffer_;
    }
    editando_ = agregando_ = false;
    buffer_.clear();
}

// For an AddNew no row was added to filas_ yet, so dropping the buffer and the flags undoes it
// completely.
void Recordset::CancelUpdate() {
    editando_ = agregando_ = false;
    buffer_.clear();
    cambiados_.clear();
}

// The row is deleted in the database first, then removed here. pos_ is left unchanged, so it then
// points at the following row, or at Eof when the last row was deleted.
void Recordset::Delete() {
    exigeFila();
    if (!actualizable()) throw ErrorRC(ErrorRC::ObjetoNoDisponible, QStringLiteral("El conjunto de registros es de solo lectura."));
    const int iId = indice(QStringLiteral("ID"));
    if (iId < 0) throw ErrorRC(ErrorRC::ObjetoNoDisponible, QStringLiteral("La tabla %1 no tiene columna ID.").arg(tabla_));
    AccesoDatos::instancia().Ejecuta(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(tabla_), {filas_[pos_].at(iId)});
    filas_.erase(filas_.begin() + pos_);
    CancelUpdate();
}

// Columns, info and table name remain; from now on every read throws ObjetoNoDisponible through
// exigeFila.
void Recordset::Close() {
    abierto_ = false;
    filas_.clear();
    pos_ = -1;
    CancelUpdate();
}

// ---------------------------------------------------------------- AccesoDatos

namespace { std::unique_ptr<AccesoDatos> unica; }

// Created on first use; after reinicia, the next call builds a fresh object with the default
// settings.
AccesoDatos& AccesoDatos::instancia() {
    if (!unica) unica.reset(new AccesoDatos());
    return *unica;
}

void AccesoDatos::reinicia() {
    if (unica) unica->cierra();
    unica.reset();
}

// The inner scope destroys the QSqlDatabase handle before removeDatabase, because Qt expects no
// copy of the connection to be in use when it is removed. Clearing the column cache keeps one
// database's schema out of the next.
void AccesoDatos::cierra() {
    if (QSqlDatabase::contains(QLatin1String(NombreConexion))) {
        {
            QSqlDatabase db = QSqlDatabase::database(QLatin1String(NombreConexion), false);
            db.close();
        }
        QSqlDatabase::removeDatabase(QLatin1String(NombreConexion));
    }
    conectado_ = false;
    cacheColumnas_.clear();
}

// Looked up by name with open set to false, so this call never opens a closed connection.
QSqlDatabase AccesoDatos::Conexion() const { return QSqlDatabase::database(QLatin1String(NombreConexion), false); }

// True only when the flag set by the last connect and the driver's own open state both hold.
bool AccesoDatos::Conectado() const { return conectado_ && Conexion().isOpen(); }

QString AccesoDatos::CadenaConexion() const {
    if (motor_ == Motor::SQLite) return QStringLiteral("SQLITE;DATABASE=%1").arg(NombreBase);
    return cadenaConexionVisible(datosConexion());
}

// Resets the same state that Conecta resets, but passes true so an empty file is accepted.
// Servidor becomes sqlite so that the settings match the engine in use.
void AccesoDatos::usaBaseSQLite(const QString& archivo) {
    cierra();
    errorConexion_.clear();
    errores_.clear();
    bloqueada_ = false;
    Servidor = QStringLiteral("sqlite");
    NombreBase = archivo;
    motor_ = Motor::SQLite;
    conectado_ = conectaSQLite(true);
}

// On SQLite, lock errors become BaseEnUso with the lock message. NOT NULL failures and length
// CHECK failures are rewritten in Spanish with codes 515 and 8152 and SQL states 23000 and 22001.
// On the server, a time-out becomes TiempoAgotado naming the server with the password hidden.
[[noreturn]] void AccesoDatos::lanza(const QSqlError& e, const QString& sql) {
    QList<ErrorNativo> nat;
    const QString texto = e.text();
    if (motor_ == Motor::SQLite && esBloqueo(e)) {
        errores_ = {ErrorNativo{e.nativeErrorCode().toInt(), e.databaseText(), QString()}};
        throw ErrorRC(ErrorRC::BaseEnUso, mensajeBloqueo(), errores_);
    }
    if (motor_ == Motor::SQLite) {
        const QString t = e.databaseText();
        static const QRegularExpression nulo(QStringLiteral("NOT NULL constraint failed: ([\\w.]+)"));
        if (auto m = nulo.match(t); m.hasMatch())
            nat << ErrorNativo{515, QStringLiteral("No se puede insertar el valor NULL en la columna '%1'; la columna no admite valores NULL.").arg(m.captured(1)), QStringLiteral("23000")};
        else if (t.contains(QLatin1String("CHECK constraint failed")) && t.contains(QLatin1String("length(")))
            nat << ErrorNativo{8152, QStringLiteral("Los datos de cadena se truncarían: el texto es más largo que la columna."), QStringLiteral("22001")};
        else
            nat << ErrorNativo{e.nativeErrorCode().toInt(), t, QString()};
    } else {
        if (esTiempoAgotado(e.text(), e.nativeErrorCode())) {
            errores_ = {ErrorNativo{0, e.databaseText(), QStringLiteral("HYT00")}};
            throw ErrorRC(ErrorRC::TiempoAgotado,
                          QStringLiteral("El servidor «%1» no respondió a tiempo: la consulta superó los %2 segundos de "
                                         "espera ([Conexion] TiempoConsulta).")
                              .arg(ocultaClave(Servidor, Clave))
                              .arg(TiempoConsulta),
                          errores_);
        }
        // A code list such as "2627;3621" gives two entries with the same text; with no code at
        // all, a single entry with code 0 is used.
        const QStringList codigos = e.nativeErrorCode().split(u';', Qt::SkipEmptyParts);
        for (const QString& c : codigos) nat << ErrorNativo{c.trimmed().toInt(), e.databaseText(), QString()};
        if (nat.isEmpty()) nat << ErrorNativo{0, e.databaseText(), QString()};
    }
    errores_ = nat;
    Q_UNUSED(sql);
    // For the two rewritten cases the Spanish description replaces the driver's text; a blank
    // message falls back to a generic one.
    const QString desc = nat.first().NativeError == 515 || nat.first().NativeError == 8152 ? nat.first().Description : texto;
    throw ErrorRC(ErrorRC::ErrorBaseDatos, desc.trimmed().isEmpty() ? QStringLiteral("Error de base de datos.") : desc, nat);
}

// Refuses to run without an open connection. The query is forward-only because every result is
// read once, in order, into memory. The SQL passes through the dialect's adapta before it is
// prepared.
void AccesoDatos::prepara(QSqlQuery& q, const QString& sql) {
    if (!Conectado()) throw ErrorRC(ErrorRC::SinConexion, QStringLiteral("No hay conexión abierta con la base de datos."));
    q.setForwardOnly(true);
    if (!q.prepare(dialecto().adapta(sql))) lanza(q.lastError(), sql);
}

void AccesoDatos::ejecuta(QSqlQuery& q) {
    if (!q.exec()) lanza(q.lastError(), q.lastQuery());
}

std::unique_ptr<Recordset> AccesoDatos::ObtieneRecordset(const QString& sql, const QVariantList& params, bool actualizable) {
    QSqlQuery q(Conexion());
    prepara(q, sql);
    // Parameters are bound by position, in the order of the ? marks.
    for (int i = 0; i < params.size(); ++i) q.bindValue(i, paraEnlazar(dialecto(), params[i]));
    ejecuta(q);
    auto rs = std::make_unique<Recordset>();
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        rs->columnas_ << rec.fieldName(i);
        rs->porNombre_.insert(rec.fieldName(i).toLower(), i);
    }
    // In an updatable recordset, each result column gets the schema entry whose name matches
    // ignoring case, or only its name when the schema has none, as with an alias.
    const QString tabla = actualizable ? nombreTablaDe(sql) : QString();
    if (actualizable) {
        if (tabla.isEmpty()) throw ErrorRC(ErrorRC::LlamadaInvalida, QStringLiteral("No se reconoce la tabla de la consulta."));
        rs->tabla_ = tabla;
        const QList<InfoColumna> cols = columnas(tabla);
        for (const QString& n : rs->columnas_) {
            InfoColumna c{n};
            for (const InfoColumna& x : cols) if (x.nombre.compare(n, Qt::CaseInsensitive) == 0) { c = x; break; }
            rs->info_ << c;
        }
    }
    while (q.next()) {
        QVariantList fila;
        fila.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            fila << (actualizable ? segunClase(rs->info_[i], q.value(i)) : q.value(i));
        rs->filas_.push_back(std::move(fila));
    }
    // Leaves the recordset on the first row, or at BOF/EOF when no rows came back.
    rs->MoveFirst();
    return rs;
}

int AccesoDatos::Ejecuta(const QString& sql, const QVariantList& params) {
    QSqlQuery q(Conexion());
    prepara(q, sql);
    for (int i = 0; i < params.size(); ++i) q.bindValue(i, paraEnlazar(dialecto(), params[i]));
    ejecuta(q);
    // Any statement that starts with ALTER, CREATE or DROP (trimmed, any case) clears the column
    // cache, so the next columnas() call reads the schema again.
    const QString inicio = sql.trimmed().left(6).toUpper();
    if (inicio.startsWith(QLatin1String("ALTER")) || inicio.startsWith(QLatin1String("CREATE")) || inicio.startsWith(QLatin1String("DROP")))
        cacheColumnas_.clear();
    return q.numRowsAffected();
}

bool AccesoDatos::BuscaRegistro(const QString& tabla, const QVariant& valor, const QString& columnaClave,
                                std::unique_ptr<Recordset>& rs, int, const QString& condicion,
                                const QVariantList& paramsCondicion) {
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(tabla, columnaClave);
    if (!condicion.trimmed().isEmpty()) sql += QStringLiteral(" AND (%1)").arg(condicion);
    // The key value binds first, then the condition's values, matching the ? marks from left to
    // right.
    rs = ObtieneRecordset(sql, QVariantList{valor} + paramsCondicion, true);
    return !rs->Eof();
}

QVariant AccesoDatos::TraeCampo(const QString& tabla, const QVariant& valor, const QString& columna,
                                const QString& columnaClave, int, const QString& condicion,
                                const QVariantList& paramsCondicion) {
    QString sql = QStringLiteral("SELECT TOP 1 %1 FROM %2 WHERE %3 = ?").arg(columna, tabla, columnaClave);
    if (!condicion.trimmed().isEmpty()) sql += QStringLiteral(" AND (%1)").arg(condicion);
    auto rs = ObtieneRecordset(sql, QVariantList{valor} + paramsCondicion);
    // The recordset is read-only here; with no matching row the result is an invalid QVariant.
    return rs->Eof() ? QVariant() : rs->Fields(0);
}

bool AccesoDatos::ExisteTabla(const QString& tabla) {
    auto rs = ObtieneRecordset(dialecto().sqlExisteTabla(), {tabla});
    // True only when the dialect's query returns a first value above zero.
    return !rs->Eof() && rs->Fields(0).toInt() > 0;
}

QList<InfoColumna> AccesoDatos::columnas(const QString& tabla) {
    // The cache key is lower-case, so "Cuentas" and "cuentas" share one entry.
    const QString clave = tabla.toLower();
    if (auto it = cacheColumnas_.constFind(clave); it != cacheColumnas_.constEnd()) return *it;
    // A read-only recordset is used here, so this call does not go back through the updatable
    // path, which itself calls columnas().
    auto rs = ObtieneRecordset(dialecto().sqlColumnas(), {tabla});
    QList<InfoColumna> r;
    // Fields 0 to 2 go to Dialecto::clasifica; any nullability text other than NO, in any case,
    // counts as nullable.
    for (; !rs->Eof(); rs->MoveNext())
        r << Dialecto::clasifica(rs->Fields(0).toString(), rs->Fields(1).toString(), rs->Fields(2),
                                 rs->Fields(3).toString().compare(QLatin1String("NO"), Qt::CaseInsensitive) != 0);
    cacheColumnas_.insert(clave, r);
    return r;
}

bool AccesoDatos::ExisteColumna(const QString& tabla, const QString& columna) {
    for (const InfoColumna& c : columnas(tabla))
        if (c.nombre.compare(columna, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool AccesoDatos::VerificaCampo(const QString& tabla, const QString& columna, bool, const QString& tipoSQL, bool,
                                const QVariant& defecto) {
    // An existing column counts as present, whatever its type, and nothing is changed.
    if (ExisteColumna(tabla, columna)) return false;
    Ejecuta(dialecto().sqlAgregaColumna(tabla, columna, tipoSQL, defecto));
    // The cache is cleared here as well, whatever text the dialect's statement begins with.
    cacheColumnas_.clear();
    return true;
}

AccesoDatos::Transaccion::Transaccion(AccesoDatos& a, Modo modo) : a_(a) {
    QSqlDatabase db = a_.Conexion();
    if (modo == Escritura && a_.motor() == Motor::SQLite) {
        // The write lock now, not at the first write: whoever comes second
        // waits here (up to TiempoBloqueo) instead of failing half-way.
        QSqlQuery q(db);
        activa_ = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (!activa_) a_.lanza(q.lastError(), QStringLiteral("BEGIN IMMEDIATE"));
        return;
    }
    // Normal mode uses Qt's transaction(). A failure to begin throws through lanza with activa_
    // still false, so the destructor does nothing.
    activa_ = db.transaction();
    if (!activa_) a_.lanza(db.lastError(), QStringLiteral("BEGIN TRANSACTION"));
}

AccesoDatos::Transaccion::~Transaccion() {
    // Without confirma, including when an exception unwinds the scope, the transaction is rolled
    // back.
    if (activa_) a_.Conexion().rollback();
}

void AccesoDatos::Transaccion::confirma() {
    if (!activa_) return;
    QSqlDatabase db = a_.Conexion();
    // A failed commit throws while activa_ is still true, so the destructor then rolls back.
    if (!db.commit()) a_.lanza(db.lastError(), QStringLiteral("COMMIT"));
    activa_ = false;
}

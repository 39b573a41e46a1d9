// The ranking run.
//
// What it does, in order: opens the progress window, deletes every row of the
// user in AUX_EstadisticaCta, finds the stored definition by name (its voucher
// list is the only thing taken from it), and then
//   1. lists the groups (accounts of the range, or sellers) and cuts the date
//      range into periods: one row per group and period;
//   2. adds into each row the debits minus the credits of its group's journal
//      lines in its period (chosen voucher types, detail lines only, the
//      seller range when one is given), reporting progress per row and
//      honouring a cancel request;
//   3. writes each group's total over all its periods;
//   4. writes each group's description (apostrophes removed);
//   5. opens the report of the chosen chart model on the user's rows.
//
// How: the rows are computed in memory and written once. The journal lines
// of the whole range are read in one pass (on the server one aggregate query
// grouped by key and date, so only sums travel; on the embedded engine a
// streaming pass over the lines, following the (Cuenta, FECHA) index when the
// range is narrow and reading the table in its own order when most of it
// counts, straight from the SQLite handle), each line is given its group and
// period in memory and summed exactly (Moneda, integer ten-thousandths), and
// the rows go in through one prepared insert of a block of rows, run block
// after block inside one transaction. The result is the one the row-by-row
// statements of the procedure give (one insert per group and period, one
// aggregate query per row, totals and descriptions by update); the
// differential test holds the engine to that.
//
// Rules the run settles:
// - Only the current user's rows are ever deleted, written or reported (the
//   user key is ParametrosCorrida::usuario, else Sesion::UsuarioActual).
// - Periods: see Periodos.h. The last period includes FechaH itself.
// - Codes compare as the server compares them: without regard to case, and
//   trailing blanks do not count (typed bounds are right-trimmed before they
//   are bound; leading blanks stay).
// - Grouping "Vendedor": an empty seller bound leaves that side open; lines
//   without a seller (Null or blank) never form a group.
// - A heading account (MA_CUENTAS.Titulo) is matched both by its code and by
//   the prefix of its code: together that is the lines posted to that very
//   code, so its row sums its own lines like any other account.
// - Every value goes in as a bound parameter; the stored voucher list is
//   checked against the form 'A1','NC' and bound code by code.
// - Failures follow the program's retry / ignore / abort convention under the
//   name "GeneraAuxiliar": retry runs the failing step again, ignore goes on
//   with the next step, abort ends the run leaving the rows as they stand at
//   that moment (they are written then).
// - Cancel confirmed: the rows handled so far keep their amounts, the rest
//   hold 0; no totals, descriptions or report.
#include "Corrida.h"
#include "Comprobantes.h"
#include "ConsultasRanking.h"
#include "Periodos.h"
#include "SQLiteDirecto.h"
#include "datos/AccesoDatos.h"
#include "base/Fechas.h"
#include "base/Funciones.h"
#include "base/Interaccion.h"
#include "base/Moneda.h"
#include "base/Progreso.h"
#include "base/Sistema.h"
#include "base/Convencion.h"
#include "datos/Sesion.h"
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <string>
#include <string_view>
#include <unordered_map>

using namespace ConsultasRanking;

namespace {

const QString kProcedimiento = QStringLiteral("GeneraAuxiliar");
const QString kLinea1 = QStringLiteral("Procesando Información");
const QString kLinea2 = QStringLiteral("Espere por Favor...!");
// Lines read between two looks at the cancel request while reading the
// journal (well under a second of work).
constexpr qint64 kLineasEntreConsultas = 1 << 16;

struct Cancelacion {};  // the user confirmed the cancel request

// A code as the engine compares it: trailing blanks dropped, case folded
// (ASCII only on the embedded engine, as its NOCASE collation does).
QString claveCodigo(const QString& s, Motor m) {
    QString r = recortaDerecha(s);
    if (m == Motor::SQLServer) return r.toCaseFolded();
    for (qsizetype i = 0; i < r.size(); ++i) {
        const QChar c = r.at(i);
        if (c >= u'a' && c <= u'z') r[i] = QChar(c.unicode() - 32);
    }
    return r;
}

// The date of a journal line and whether it carries a time of day.
struct FechaLinea {
    qint64 dia = 0;
    bool valida = false, conHora = false;
};

int digitos(QStringView s, qsizetype desde, qsizetype n) {
    int v = 0;
    for (qsizetype i = desde; i < desde + n; ++i) {
        const char16_t c = s.at(i).unicode();
        if (c < u'0' || c > u'9') return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

FechaLinea fechaDeTexto(QStringView t) {
    FechaLinea f;
    if (t.size() >= 10 && t.at(4) == u'-' && t.at(7) == u'-') {
        const int a = digitos(t, 0, 4), m = digitos(t, 5, 2), d = digitos(t, 8, 2);
        const QDate fecha(a, m, d);
        if (a >= 0 && m >= 0 && d >= 0 && fecha.isValid()) {
            f.dia = fecha.toJulianDay();
            f.valida = true;
            for (qsizetype i = 10; i < t.size(); ++i) {
                const QChar c = t.at(i);
                if (c >= u'1' && c <= u'9') { f.conHora = true; break; }
            }
            return f;
        }
    }
    if (auto d = Fechas::desdeVariant(t.toString())) { f.dia = d->toJulianDay(); f.valida = true; }
    return f;
}

// The same from the UTF-8 bytes of a stored text.
FechaLinea fechaDeUtf8(std::string_view t) {
    FechaLinea f;
    auto dig = [&](size_t desde, size_t n) {
        int v = 0;
        for (size_t i = desde; i < desde + n; ++i) {
            if (t[i] < '0' || t[i] > '9') return -1;
            v = v * 10 + (t[i] - '0');
        }
        return v;
    };
    if (t.size() >= 10 && t[4] == '-' && t[7] == '-') {
        const int a = dig(0, 4), m = dig(5, 2), d = dig(8, 2);
        if (a >= 0 && m >= 0 && d >= 0 && QDate::isValid(a, m, d)) {
            f.dia = QDate(a, m, d).toJulianDay();
            f.valida = true;
            for (size_t i = 10; i < t.size(); ++i)
                if (t[i] >= '1' && t[i] <= '9') { f.conHora = true; break; }
            return f;
        }
    }
    return fechaDeTexto(QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())));
}

// claveCodigo of the embedded engine on UTF-8 bytes: trailing blanks
// dropped, ASCII letters upper-cased.
void claveUtf8(std::string_view c, std::string& r) {
    size_t n = c.size();
    while (n > 0 && c[n - 1] == ' ') --n;
    r.assign(c.data(), n);
    for (char& x : r)
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
}

FechaLinea fechaDeValor(const QVariant& v) {
    FechaLinea f;
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        f.dia = dt.date().toJulianDay();
        f.valida = dt.date().isValid();
        f.conHora = dt.time().isValid() && dt.time() != QTime(0, 0);
        return f;
    }
    if (v.typeId() == QMetaType::QDate) {
        f.dia = v.toDate().toJulianDay();
        f.valida = v.toDate().isValid();
        return f;
    }
    return fechaDeTexto(v.toString());
}

QVariant paraEnlazar(const Dialecto& d, const QVariant& v) {
    if (v.typeId() == QMetaType::QDate) return d.valorFecha(v.toDate());
    if (v.typeId() == qMetaTypeId<Moneda>()) return d.valorMoneda(v.value<Moneda>());
    return v;
}

void enlaza(QSqlQuery& q, const QVariantList& params, const Dialecto& d) {
    for (int i = 0; i < params.size(); ++i) q.bindValue(i, paraEnlazar(d, params[i]));
}

class Corrida {
public:
    explicit Corrida(const ParametrosCorrida& p)
        : p_(p), ad_(AccesoDatos::instancia()),
          proc_(kProcedimiento, [this](const ErrorRC& e) {
              r_.pasoFallido = pasoActual_;
              r_.error = e.Description();
              return Funciones::MuestraError(e, kProcedimiento);
          }) {
        usuario_ = p.claveUsuario();
    }

    ResultadoCorrida ejecuta(std::unique_ptr<Recordset>* rsDefinicion);

private:
    bool paso(const QString& nombre, const std::function<void()>& f) {
        pasoActual_ = nombre;
        return proc_.paso(f);
    }
    void marca(const QString& etapa) {
        r_.tiempos.emplace_back(etapa, static_cast<double>(reloj_.nsecsElapsed()) / 1e6);
        reloj_.restart();
    }

    // Progress window.
    void abreProgreso() {
        Progreso::Inicia(QStringLiteral("Actualizando Ranking"), 1);
        progresoAbierto_ = true;
    }
    void cierraProgreso() {
        if (!progresoAbierto_) return;
        Progreso::Cierra();
        progresoAbierto_ = false;
    }
    void avanza(const QString& item) {
        bool cancelar = false;
        Progreso::Avanza(cancelar, item, kLinea1, kLinea2);
        if (cancelar) confirmaCancelacion();
    }
    void confirmaCancelacion() {
        cierraProgreso();
        const int r = Interaccion::actual().mensaje(QStringLiteral("Desea Cancelar el Proceso?"),
                                                    QStringLiteral("Cancelado por el usuario"), Botones::SiNo,
                                                    Icono::Informacion, Respuesta::Si);
        if (r == Respuesta::Si) throw Cancelacion{};
        bool sigue = true;
        Progreso::Avanza(sigue, QStringLiteral("Actualizando Estadistica"));
        progresoAbierto_ = true;
    }

    // Phases.
    void listaGrupos();
    void leePeriodos();
    void leeMovimientos();
    bool convieneRecorrido(Agrupacion a);
    void leeDescripciones();
    void grabaFilas();
    // Writes the rows as they stand when the run ends early.
    void grabaLoHecho();

    std::optional<Agrupacion> agrupacion_() const { return agrupacion(p_.grupo); }

    const ParametrosCorrida& p_;
    AccesoDatos& ad_;
    Procedimiento proc_;
    ResultadoCorrida r_;
    QString usuario_, nombre_, pasoActual_;
    QString vendedorD_, vendedorH_;
    bool progresoAbierto_ = false;
    QElapsedTimer reloj_;

    // The rows: group g, period i is row g * periodos + i.
    QStringList grupos_;
    std::vector<Periodos::Periodo> periodos_;
    QDate desde_, hasta_;
    bool hayFilas_ = false;        // phase 1 done (the rows exist, amount 0)
    QStringList comprobantes_;
    std::vector<Moneda> calculado_;  // amounts of the lines, per row
    size_t sumadas_ = 0;           // rows whose amount is in place (phase 2)
    bool hayTotales_ = false;      // phase 3 done
    std::vector<Moneda> totales_;  // per group
    std::vector<std::optional<QString>> detalles_;  // per group; none: not written
    bool grabacionIntentada_ = false;  // an early end does not write again
};

ResultadoCorrida Corrida::ejecuta(std::unique_ptr<Recordset>* rsDefinicion) {
    reloj_.start();
    std::unique_ptr<Recordset> rs;
    try {
        abreProgreso();
        vendedorD_ = p_.vendedorD.trimmed();
        vendedorH_ = p_.vendedorH.trimmed();

        paso(QStringLiteral("borrar las filas del usuario"), [&] {
            const Sentencia s = borraFilasUsuario(usuario_);
            ad_.Ejecuta(s.sql, s.params);
        });
        marca(QStringLiteral("borrar"));

        bool existe = false;
        paso(QStringLiteral("buscar la definición"), [&] {
            existe = ad_.BuscaRegistro(QStringLiteral("MA_ESTADISTICACTA"), p_.nombre, QStringLiteral("NOMBRE"), rs, 8,
                                       QStringLiteral("esranking = 1"));
        });
        if (!existe) {
            cierraProgreso();
            Interaccion::actual().mensaje(QStringLiteral("No existe el Nombre del Ranking Indicado"),
                                          QLatin1String(Sesion::TituloPrograma), Botones::Aceptar, Icono::Ninguno);
            r_.fin = FinCorrida::SinDefinicion;
            if (rsDefinicion) *rsDefinicion = std::move(rs);
            return r_;
        }
        nombre_ = p_.nombre;
        marca(QStringLiteral("definición"));

        // Phase 1: groups and periods (the rows, amount 0).
        paso(QStringLiteral("listar los grupos"), [&] { listaGrupos(); });
        paso(QStringLiteral("leer las fechas"), [&] { leePeriodos(); });
        hayFilas_ = true;
        const size_t filas = static_cast<size_t>(grupos_.size()) * periodos_.size();
        calculado_.assign(filas, Moneda());
        marca(QStringLiteral("grupos y periodos"));

        // Phase 2: the amounts.
        paso(QStringLiteral("leer los comprobantes"), [&] {
            comprobantes_.clear();
            const QVariant v = rs->Fields(QStringLiteral("Comprobantes"));
            QString motivo;
            auto lista = Comprobantes::lee(Funciones::NoNulo(v).toString(), &motivo);
            if (!lista) throw ErrorRC(ErrorRC::DatoInvalido, motivo);
            comprobantes_ = *lista;
        });
        if (filas > 0 && !comprobantes_.isEmpty())
            paso(QStringLiteral("leer los movimientos"), [&] { leeMovimientos(); });
        marca(QStringLiteral("movimientos"));
        {
            const qsizetype nPeriodos = static_cast<qsizetype>(periodos_.size());
            for (size_t k = 0; k < filas; ++k) {
                avanza(grupos_.at(static_cast<qsizetype>(k) / nPeriodos));
                sumadas_ = k + 1;
            }
        }
        marca(QStringLiteral("progreso"));

        // Phase 3: each group's total over its periods.
        totales_.assign(static_cast<size_t>(grupos_.size()), Moneda());
        for (size_t k = 0; k < filas; ++k) totales_[k / periodos_.size()] += calculado_[k];
        hayTotales_ = true;
        marca(QStringLiteral("totales"));

        // Phase 4: descriptions.
        paso(QStringLiteral("leer las descripciones"), [&] { leeDescripciones(); });
        marca(QStringLiteral("descripciones"));

        grabacionIntentada_ = true;
        paso(QStringLiteral("grabar las filas"), [&] { grabaFilas(); });
        marca(QStringLiteral("grabar"));
    } catch (const Cancelacion&) {
        grabaLoHecho();
        Interaccion::actual().mensaje(QStringLiteral("Grabacion Abortada!"), QLatin1String(Sesion::TituloPrograma),
                                      Botones::Aceptar, Icono::Ninguno);
        r_.fin = FinCorrida::Cancelada;
    } catch (const Abandono&) {
        grabaLoHecho();
        r_.fin = FinCorrida::Abandonada;
    }
    cierraProgreso();
    if (rsDefinicion) *rsDefinicion = std::move(rs);
    return r_;
}

void Corrida::grabaLoHecho() {
    if (!hayFilas_ || grabacionIntentada_) return;
    grabacionIntentada_ = true;
    try {
        paso(QStringLiteral("grabar las filas"), [&] { grabaFilas(); });
    } catch (const Abandono&) {
    }
}

void Corrida::listaGrupos() {
    grupos_.clear();
    const auto a = agrupacion_();
    if (!a)
        throw ErrorRC(ErrorRC::LlamadaInvalida,
                      QStringLiteral("La agrupación «%1» no es válida: debe ser «Cuenta» o «Vendedor».").arg(p_.grupo));
    const Sentencia s = ConsultasRanking::listaGrupos(*a, p_.cuentaD, p_.cuentaH, vendedorD_, vendedorH_);
    QSqlQuery q(ad_.Conexion());
    ad_.prepara(q, s.sql);
    enlaza(q, s.params, ad_.dialecto());
    ad_.ejecuta(q);
    QStringList grupos;
    while (q.next()) grupos << Funciones::NoNulo(q.value(0)).toString();
    grupos_ = grupos;  // all of them or, when the query fails, none
}

void Corrida::leePeriodos() {
    periodos_.clear();
    const auto d = Fechas::parsea(p_.fechaD);
    if (!d) throw ErrorRC(ErrorRC::DatoInvalido, QStringLiteral("La fecha desde «%1» no es una fecha válida.").arg(p_.fechaD));
    const auto h = Fechas::parsea(p_.fechaH);
    if (!h) throw ErrorRC(ErrorRC::DatoInvalido, QStringLiteral("La fecha hasta «%1» no es una fecha válida.").arg(p_.fechaH));
    if (!Periodos::valida(p_.periodicidad))
        throw ErrorRC(ErrorRC::LlamadaInvalida, QStringLiteral("La periodicidad %1 no es válida.").arg(p_.periodicidad));
    desde_ = *d;
    hasta_ = *h;
    periodos_ = Periodos::calcula(p_.periodicidad, desde_, hasta_);
}

bool Corrida::convieneRecorrido(Agrupacion a) {
    // Following the (Cuenta, FECHA) index costs a lookup of the table row per
    // line in range; reading the whole table in its own order is about three
    // times cheaper per line. Read it all when a quarter of the accounts or
    // more and a quarter of the journal's dates or more are in range. (The
    // choice changes the speed only, never the result.)
    try {
        const QString cD = a == Agrupacion::Cuenta ? recortaDerecha(p_.cuentaD) : p_.cuentaD.trimmed();
        const QString cH = a == Agrupacion::Cuenta ? recortaDerecha(p_.cuentaH) : p_.cuentaH.trimmed();
        auto numero = [&](const Sentencia& s) {
            auto rs = ad_.ObtieneRecordset(s.sql, s.params);
            return rs->Eof() ? 0LL : rs->Fields(0).toLongLong();
        };
        const qint64 todas = numero(cuentasTotales());
        const qint64 enRango = a == Agrupacion::Cuenta ? grupos_.size() : numero(cuentasEnRango(cD, cH));
        if (todas <= 0 || enRango * 4 < todas) return false;
        const Sentencia s = extremosDiario();
        auto rs = ad_.ObtieneRecordset(s.sql, s.params);
        if (rs->Eof()) return false;
        const auto f1 = Fechas::desdeVariant(rs->Fields(0)), f2 = Fechas::desdeVariant(rs->Fields(1));
        if (!f1 || !f2) return false;
        const qint64 primero = std::min(f1->toJulianDay(), f2->toJulianDay());
        const qint64 ultimo = std::max(f1->toJulianDay(), f2->toJulianDay());
        const qint64 comun = std::min(ultimo, hasta_.toJulianDay()) - std::max(primero, desde_.toJulianDay()) + 1;
        return comun > 0 && comun * 4 >= ultimo - primero + 1;
    } catch (const ErrorRC&) {
        ad_.limpiaErrores();
        return false;
    }
}

void Corrida::leeMovimientos() {
    // The sums go in only when the whole pass has been read: a pass that
    // fails (and is ignored) leaves every amount at 0.
    std::vector<Moneda> calculado(calculado_.size(), Moneda());
    const Agrupacion a = *agrupacion_();
    const Motor motor = ad_.motor();
    const Periodos::Asignador asignador(p_.periodicidad, periodos_);
    const qsizetype nPeriodos = static_cast<qsizetype>(periodos_.size());

    // Group key of a line -> rows of the groups it belongs to. Under "Cuenta"
    // a line belongs to the account of its code; under "Vendedor" to every
    // group whose code, brought to width 4, is the line's seller.
    QHash<QString, std::vector<qsizetype>> porClave;
    for (qsizetype g = 0; g < grupos_.size(); ++g) {
        const QString codigo = grupos_.at(g).trimmed();
        const QString clave = a == Agrupacion::Cuenta ? claveCodigo(codigo, motor)
                                                      : claveCodigo(Funciones::FormateaCodigo(codigo, 4), motor);
        porClave[clave].push_back(g * nPeriodos);
    }
    auto suma = [&](const std::vector<qsizetype>& filas, int periodo, Moneda importe) {
        for (qsizetype base : filas) calculado[static_cast<size_t>(base + periodo)] += importe;
    };

    const bool embebido = motor == Motor::SQLite;
    const Sentencia s = movimientos(motor, a, comprobantes_, p_.cuentaD, p_.cuentaH, vendedorD_, vendedorH_, desde_,
                                    hasta_, embebido && convieneRecorrido(a));
    qint64 leidas = 0;

    if (embebido && SentenciaSQLite::disponible(ad_)) {
        // Lines come in runs of the same key (index order) or of the same
        // date (table order): each is looked up once per run.
        std::unordered_map<std::string, const std::vector<qsizetype>*> claves;
        for (auto it = porClave.cbegin(); it != porClave.cend(); ++it) claves.emplace(it.key().toStdString(), &it.value());
        SentenciaSQLite st(ad_, s.sql);
        st.enlaza(s.params);
        std::string claveAnterior, fechaAnterior, clave;
        bool hayClave = false, hayFecha = false;
        const std::vector<qsizetype>* filas = nullptr;
        int periodo = -1;
        while (st.paso()) {
            if (++leidas % kLineasEntreConsultas == 0) avanza(QString());
            if (st.nulo(0)) continue;
            const std::string_view c = st.texto(0);
            if (!hayClave || c != claveAnterior) {
                claveAnterior.assign(c);
                hayClave = true;
                claveUtf8(c, clave);
                const auto it = claves.find(clave);
                filas = it == claves.end() ? nullptr : it->second;
            }
            if (!filas) continue;
            const std::string_view f = st.texto(1);
            if (!hayFecha || f != fechaAnterior) {
                fechaAnterior.assign(f);
                hayFecha = true;
                const FechaLinea fl = fechaDeUtf8(f);
                periodo = fl.valida ? asignador.indice(fl.dia, fl.conHora) : -1;
            }
            if (periodo >= 0) suma(*filas, periodo, Moneda::desdeDiezmilesimos(st.entero(2)));
        }
        calculado_.swap(calculado);
        return;
    }

    QSqlQuery q(ad_.Conexion());
    if (!embebido) q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    ad_.prepara(q, s.sql);
    enlaza(q, s.params, ad_.dialecto());
    ad_.ejecuta(q);
    QString claveAnterior, fechaAnterior;
    bool hayClave = false, hayFecha = false;
    const std::vector<qsizetype>* filas = nullptr;
    int periodo = -1;
    while (q.next()) {
        if (++leidas % kLineasEntreConsultas == 0) avanza(QString());
        const QVariant vClave = q.value(0);
        if (vClave.isNull()) continue;
        const QString clave = vClave.toString();
        if (!hayClave || clave != claveAnterior) {
            claveAnterior = clave;
            hayClave = true;
            const auto it = porClave.constFind(claveCodigo(clave, motor));
            filas = it == porClave.constEnd() ? nullptr : &*it;
        }
        if (!filas) continue;
        const QVariant vFecha = q.value(1);
        if (vFecha.typeId() == QMetaType::QString) {
            const QString f = vFecha.toString();
            if (!hayFecha || f != fechaAnterior) {
                fechaAnterior = f;
                hayFecha = true;
                const FechaLinea fl = fechaDeTexto(f);
                periodo = fl.valida ? asignador.indice(fl.dia, fl.conHora) : -1;
            }
        } else {
            hayFecha = false;
            const FechaLinea fl = fechaDeValor(vFecha);
            periodo = fl.valida ? asignador.indice(fl.dia, fl.conHora) : -1;
        }
        if (periodo < 0) continue;
        const QVariant vImporte = q.value(2);
        // The embedded engine gives integer ten-thousandths; the server, money.
        suma(*filas, periodo, embebido ? Moneda::desdeDiezmilesimos(vImporte.toLongLong()) : Moneda::desdeVariant(vImporte));
    }
    calculado_.swap(calculado);
}

void Corrida::leeDescripciones() {
    detalles_.assign(static_cast<size_t>(grupos_.size()), std::nullopt);
    const auto a = agrupacion_();
    if (!a || grupos_.isEmpty()) return;
    const Motor motor = ad_.motor();

    // Every description of the range at once; a code not found there (it
    // would only be one written with blanks before it) is looked up alone.
    QHash<QString, QString> porCodigo;
    {
        const Sentencia s = descripciones(*a, p_.cuentaD, p_.cuentaH);
        QSqlQuery q(ad_.Conexion());
        ad_.prepara(q, s.sql);
        enlaza(q, s.params, ad_.dialecto());
        ad_.ejecuta(q);
        while (q.next()) {
            const QString clave = claveCodigo(q.value(0).toString(), motor);
            if (!porCodigo.contains(clave)) porCodigo.insert(clave, Funciones::NoNulo(q.value(1)).toString());
        }
    }
    auto descripcion = [&](const QString& codigo) {
        const auto it = porCodigo.constFind(claveCodigo(codigo, motor));
        QString d;
        if (it != porCodigo.constEnd()) d = *it;
        else if (a == Agrupacion::Cuenta)
            d = Funciones::NoNulo(ad_.TraeCampo(QStringLiteral("ma_Cuentas"), codigo, QStringLiteral("Descripcion"),
                                                QStringLiteral("Codigo"), 8))
                    .toString();
        else
            d = Funciones::NoNulo(ad_.TraeCampo(QStringLiteral("V_TA_Vendedores"), codigo, QStringLiteral("Nombre"),
                                                QStringLiteral("IdVendedor"), 8))
                    .toString();
        d = Funciones::QuitaCaracter(d, QStringLiteral("'"));
        // Not found: an empty text (never Null: the row's description was written).
        return d.isNull() ? QStringLiteral("") : d;
    };

    if (*a == Agrupacion::Cuenta) {
        // Each group's rows get its account's description.
        for (qsizetype g = 0; g < grupos_.size(); ++g) detalles_[static_cast<size_t>(g)] = descripcion(grupos_.at(g).trimmed());
        return;
    }
    // Sellers: the description of the code at width 4 goes to the groups
    // whose code is that code (codes already at width 4: all of them, as the
    // journal stores them).
    QHash<QString, std::vector<qsizetype>> gruposPorClave;
    for (qsizetype g = 0; g < grupos_.size(); ++g) gruposPorClave[claveCodigo(grupos_.at(g), motor)].push_back(g);
    for (qsizetype g = 0; g < grupos_.size(); ++g) {
        const QString c = Funciones::FormateaCodigo(grupos_.at(g).trimmed(), 4);
        const auto it = gruposPorClave.constFind(claveCodigo(c, motor));
        if (it == gruposPorClave.constEnd()) continue;
        const QString d = descripcion(c);
        for (qsizetype destino : *it) detalles_[static_cast<size_t>(destino)] = d;
    }
}

void Corrida::grabaFilas() {
    const size_t nPeriodos = periodos_.size();
    const size_t filas = static_cast<size_t>(grupos_.size()) * nPeriodos;
    if (filas == 0) return;
    const Dialecto& d = ad_.dialecto();
    // Dates are the same for every group: converted once.
    QVariantList desde, hasta;
    for (const auto& per : periodos_) {
        desde << d.valorFecha(per.desde);
        hasta << d.valorFecha(per.hasta);
    }
    const QVariant nulo(QMetaType::fromType<QString>());
    const QVariant nuloMoneda(QMetaType::fromType<double>());
    // The eight values of row k.
    auto valor = [&](size_t k, int columna) -> QVariant {
        const qsizetype g = static_cast<qsizetype>(k / nPeriodos);
        const qsizetype i = static_cast<qsizetype>(k % nPeriodos);
        switch (columna) {
        case 0: return usuario_;
        case 1: return nombre_;
        case 2: return grupos_.at(g);
        case 3: return desde.at(i);
        case 4: return hasta.at(i);
        case 5: return d.valorMoneda(k < sumadas_ ? calculado_[k] : Moneda());
        case 6: return hayTotales_ ? d.valorMoneda(totales_[static_cast<size_t>(g)]) : nuloMoneda;
        default:
            return static_cast<size_t>(g) < detalles_.size() && detalles_[static_cast<size_t>(g)]
                       ? QVariant(*detalles_[static_cast<size_t>(g)])
                       : nulo;
        }
    };
    // Rows go in blocks of several per statement (fewer statements to run; on
    // the server, fewer round trips; within its limit of 2,100 parameters).
    const bool directo = SentenciaSQLite::disponible(ad_);
    const size_t porBloque = ad_.motor() == Motor::SQLite ? 64 : 250;
    AccesoDatos::Transaccion t(ad_);
    if (directo) {
        QStringList desdeT, hastaT;
        for (qsizetype i = 0; i < desde.size(); ++i) { desdeT << desde[i].toString(); hastaT << hasta[i].toString(); }
        std::unique_ptr<SentenciaSQLite> bloque;
        size_t tamano = 0;
        for (size_t k0 = 0; k0 < filas; k0 += porBloque) {
            const size_t n = std::min(porBloque, filas - k0);
            if (!bloque || n != tamano) {
                bloque = std::make_unique<SentenciaSQLite>(ad_, insertaFilas(static_cast<int>(n)));
                tamano = n;
            }
            for (size_t j = 0; j < n; ++j) {
                const size_t k = k0 + j;
                const int b = static_cast<int>(j) * kValoresPorFila;
                const qsizetype g = static_cast<qsizetype>(k / nPeriodos);
                const qsizetype i = static_cast<qsizetype>(k % nPeriodos);
                bloque->enlazaTexto(b + 0, usuario_);
                bloque->enlazaTexto(b + 1, nombre_);
                bloque->enlazaTexto(b + 2, grupos_.at(g));
                bloque->enlazaTexto(b + 3, desdeT.at(i));
                bloque->enlazaTexto(b + 4, hastaT.at(i));
                bloque->enlaza(b + 5, valor(k, 5));
                bloque->enlaza(b + 6, valor(k, 6));
                if (static_cast<size_t>(g) < detalles_.size() && detalles_[static_cast<size_t>(g)])
                    bloque->enlazaTexto(b + 7, *detalles_[static_cast<size_t>(g)]);
                else
                    bloque->enlazaNulo(b + 7);
            }
            bloque->paso();
            bloque->reinicia();
        }
    } else {
        QSqlQuery q(ad_.Conexion());
        size_t tamano = 0;
        for (size_t k0 = 0; k0 < filas; k0 += porBloque) {
            const size_t n = std::min(porBloque, filas - k0);
            if (n != tamano) {
                ad_.prepara(q, insertaFilas(static_cast<int>(n)));
                tamano = n;
            }
            for (size_t j = 0; j < n; ++j)
                for (int c = 0; c < kValoresPorFila; ++c)
                    q.bindValue(static_cast<int>(j) * kValoresPorFila + c, valor(k0 + j, c));
            ad_.ejecuta(q);
        }
    }
    t.confirma();
    r_.filas = static_cast<int>(filas);
}

}  // namespace

ResultadoCorrida ejecutaRanking(const ParametrosCorrida& p, std::unique_ptr<Recordset>* rsDefinicion) {
    Corrida c(p);
    return c.ejecuta(rsDefinicion);
}

std::optional<ParametrosCorrida> parametrosDeDefinicion(const QString& nombre) {
    std::unique_ptr<Recordset> rs;
    if (!AccesoDatos::instancia().BuscaRegistro(QStringLiteral("MA_ESTADISTICACTA"), nombre, QStringLiteral("NOMBRE"), rs,
                                                8, QStringLiteral("esranking = 1")))
        return std::nullopt;
    auto texto = [&](const char* columna) {
        return rs->tieneColumna(QLatin1String(columna)) ? Funciones::NoNulo(rs->Fields(QLatin1String(columna))).toString()
                                                        : QString();
    };
    auto fecha = [&](const char* columna) {
        if (!rs->tieneColumna(QLatin1String(columna))) return QString();
        const auto d = Fechas::desdeVariant(rs->Fields(QLatin1String(columna)));
        return d ? Fechas::textoCorto(*d) : QString();
    };
    // A stored value the window's combo cannot show leaves the combo as a new
    // definition has it: "Diario", "Cuenta", no chart model.
    auto indice = [&](const char* columna, int maximo, int porDefecto) {
        if (!rs->tieneColumna(QLatin1String(columna))) return porDefecto;
        const QVariant v = rs->Fields(QLatin1String(columna));
        bool ok = false;
        const int i = v.toInt(&ok);
        return (v.isNull() || !ok || i < 0 || i > maximo) ? porDefecto : i;
    };
    ParametrosCorrida p;
    p.nombre = texto("NOMBRE");
    p.cuentaD = texto("CuentaD");
    p.cuentaH = texto("CuentaH");
    p.vendedorD = texto("VendedorD");
    p.vendedorH = texto("VendedorH");
    p.fechaD = fecha("FECHAD");
    p.fechaH = fecha("FECHAH");
    const QString agrupar = texto("Agrupar");
    p.grupo = agrupar.isEmpty() ? QStringLiteral("Cuenta") : agrupar;
    p.periodicidad = indice("PERIODICIDAD", Periodos::Anual, Periodos::Diario);
    p.textoPeriodicidad = Periodos::textos().at(p.periodicidad);
    p.modeloGrafico = indice("TipoGrafico", 5, -1);
    return p;
}

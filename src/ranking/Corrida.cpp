// The ranking run.
//
// What it does, in order: opens the progress window, finds the stored
// definition by name (its voucher list is the only thing taken from it),
// checks every input before anything changes (the user key fits its column,
// the voucher list, the dates, the grouping, the size of the result), and then
//   1. lists the groups (accounts of the range, or sellers) and cuts the date
//      range into periods: one row per group and period, at most
//      [Ranking] MaximoFilas of them (under "Vendedor" the sellers are found
//      by the one pass over the journal, made here; its sums wait for
//      step 2);
//   2. adds into each row the debits minus the credits of its group's journal
//      lines in its period (chosen voucher types, detail lines only, the
//      seller range when one is given), reporting progress per row and
//      honouring a cancel request;
//   3. works out each group's total over all its periods;
//   4. finds each group's description (cut to the column's width);
//   5. in one transaction, deletes every row of the user in
//      AUX_EstadisticaCta and writes the new ones. The transaction takes the
//      write lock first, so a second run of the same user key waits for the
//      first and then leaves exactly its own rows.
// The report on those rows is the caller's business (ejecutaRanking returns
// a ResultadoCorrida; the caller asks the report component for it).
//
// How: the rows are computed in memory and written once. The journal lines
// of the whole range are read in one pass: on the server one aggregate query
// grouped by key and date, so only sums travel (under "Vendedor" over every
// line with a seller, the lines that do not count folded into one bucket per
// seller, so the same query finds the groups); on the embedded engine a
// plain read of the lines straight from the SQLite handle (following the
// (Cuenta, FECHA) index when the range is narrow, reading the table in its
// own order when most of it counts, and always so under "Vendedor", whose
// groups are the sellers of any line), the statement's conditions checked by
// the run line by line exactly as the engine checks them (FiltroDiario.h).
// Each line is given its group and period in memory and summed exactly
// (Moneda, integer ten-thousandths), and the rows go in through one prepared
// insert of a block of rows, run block after block inside one transaction
// (when every row of AUX_EstadisticaCta is the user's, the old ones go by
// emptying the table, page by page, rather than row by row). The result is
// the one the row-by-row statements of the procedure give (one insert per
// group and period, one aggregate query per row, totals and descriptions by
// update); the differential test holds the engine to that.
//
// Rules the run settles:
// - Only the current user's rows are ever deleted, written or reported (the
//   user key is ParametrosCorrida::usuario, else Sesion::UsuarioActual).
// - Periods: see Periodos.h. The last period includes FechaH itself.
// - Codes compare as the server compares them: without regard to case, and
//   trailing blanks do not count (typed bounds are right-trimmed before they
//   are bound; leading blanks stay). See Codigos.h.
// - Grouping "Vendedor": an empty seller bound leaves that side open; lines
//   without a seller (Null or blank) never form a group. The pass that finds
//   the sellers is the step "listar los grupos":
//   a failure or a cancel during it ends the run before any row exists, so
//   the user's earlier rows stay (as when the listing fails).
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
#include "CorridaInterna.h"
#include "Codigos.h"
#include "Vendedores.h"
#include "Comprobantes.h"
#include "RangoAnterior.h"
#include "base/Fechas.h"
#include "base/Funciones.h"
#include "base/Interaccion.h"
#include "base/Progreso.h"
#include "datos/AccesoDatos.h"
#include "datos/Sesion.h"
#include "base/ArchivoIni.h"
#include <QSqlQuery>

using namespace ConsultasRanking;

namespace {

const QString kProcedimiento = QStringLiteral("GeneraAuxiliar");
const QString kLinea1 = QStringLiteral("Procesando Información");
const QString kLinea2 = QStringLiteral("Espere por Favor...!");

struct Cancelacion {};  // the user confirmed the cancel request

// The width of AUX_EstadisticaCta.USUARIO when the database does not say,
// and the most rows a run makes unless [Ranking] MaximoFilas says otherwise.
constexpr int kAnchoUsuario = 50;
constexpr qint64 kMaximoFilas = 5000000;

}  // namespace

Corrida::Corrida(const ParametrosCorrida& p)
    : p_(p), ad_(AccesoDatos::instancia()), proc_(kProcedimiento, [this](const ErrorRC& e) {
          r_.pasoFallido = pasoActual_;
          r_.error = e.Description();
          return Funciones::MuestraError(e, kProcedimiento);
      }) {
    filas_.usuario = p.claveUsuario();
}

Corrida::~Corrida() = default;

ResultadoCorrida Corrida::ejecuta(std::unique_ptr<Recordset>* rsDefinicion) {
    reloj_.start();
    try {
        abreProgreso();
        vendedorD_ = p_.vendedorD.trimmed();
        vendedorH_ = p_.vendedorH.trimmed();
        if (buscaDefinicion()) {
            compruebaClaveUsuario();
            preparaFilas();
            sumaImportes();
            comparaConAnterior();
            sumaTotales();
            describeGrupos();
            grabaTodo();
        } else {
            avisaSinDefinicion();
        }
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
    if (rsDefinicion) *rsDefinicion = std::move(definicion_);
    return r_;
}

// ------------------------------------------------------------------ phases

bool Corrida::buscaDefinicion() {
    bool existe = false;
    paso(QStringLiteral("buscar la definición"), [&] {
        existe = ad_.BuscaRegistro(QStringLiteral("MA_ESTADISTICACTA"), Codigos::recortaDerecha(p_.nombre), QStringLiteral("NOMBRE"),
                                   definicion_, 8, QStringLiteral("EsRanking = 1"));
    });
    if (!existe) return false;
    filas_.nombre = p_.nombre;
    marca(QStringLiteral("definición"));
    return true;
}

void Corrida::avisaSinDefinicion() {
    cierraProgreso();
    Interaccion::actual().mensaje(QStringLiteral("No existe el Nombre del Ranking Indicado"),
                                  QLatin1String(Sesion::TituloPrograma), Botones::Aceptar, Icono::Ninguno);
    r_.fin = FinCorrida::SinDefinicion;
}

// The user key is written in every row: one longer than the column would
// fail every insert. Said before anything changes, naming the key.
void Corrida::compruebaClaveUsuario() {
    paso(QStringLiteral("comprobar la clave del usuario"), [&] {
        int ancho = kAnchoUsuario;
        for (const InfoColumna& c : ad_.columnas(QStringLiteral("AUX_EstadisticaCta")))
            if (c.nombre.compare(QLatin1String("USUARIO"), Qt::CaseInsensitive) == 0 && c.DefinedSize > 0) ancho = c.DefinedSize;
        if (filas_.usuario.size() > ancho)
            throw ErrorRC(ErrorRC::DatoInvalido,
                          QStringLiteral("La clave de usuario «%1» tiene %2 caracteres y la columna USUARIO de "
                                         "AUX_EstadisticaCta admite %3: acorte el nombre del usuario o del equipo "
                                         "(RANKING_USUARIO, RANKING_EQUIPO).")
                              .arg(filas_.usuario)
                              .arg(filas_.usuario.size())
                              .arg(ancho));
    });
}

// Phase 1: the voucher list, the periods and the groups (the rows, amount 0),
// every input checked before anything is written.
void Corrida::preparaFilas() {
    paso(QStringLiteral("leer los comprobantes"), [&] { leeComprobantes(); });
    paso(QStringLiteral("leer las fechas"), [&] { leePeriodos(); });
    paso(QStringLiteral("listar los grupos"), [&] { listaGrupos(); });
    paso(QStringLiteral("medir el ranking"), [&] { compruebaTamano(); });
    hayFilas_ = true;
    filas_.importes.assign(filas_.cantidad(), Moneda());
    marca(QStringLiteral("grupos y periodos"));
}

// Groups × periods rows: a typo in a year (2205 for 2025) would make
// millions of them. Above [Ranking] MaximoFilas the run stops here, with
// nothing changed.
void Corrida::compruebaTamano() {
    const QString texto = ArchivoIni::LeeIni(QLatin1String(ArchivoIni::ArchivoPrograma), QStringLiteral("Ranking"),
                                             QStringLiteral("MaximoFilas"), QString()).trimmed();
    bool ok = false;
    const qint64 leido = texto.toLongLong(&ok);
    const qint64 maximo = ok && leido > 0 ? leido : kMaximoFilas;
    const qint64 grupos = filas_.grupos.size();
    const qint64 periodos = static_cast<qint64>(filas_.periodos.size());
    if (grupos * periodos <= maximo) return;
    // Ignored, the run goes on with no rows rather than with too many.
    filas_.grupos.clear();
    filas_.periodos.clear();
    // Whole numbers with the thousands marked, as the reports write amounts.
    const auto miles = [](qint64 n) { return Moneda::desdeEntero(n).textoEs(0); };
    throw ErrorRC(ErrorRC::DatoInvalido,
                  QStringLiteral("El ranking haría %1 filas (%2 grupos por %3 períodos), más que el máximo de %4 "
                                 "([Ranking] MaximoFilas): revise las fechas y los rangos.")
                      .arg(miles(grupos * periodos), miles(grupos), miles(periodos), miles(maximo)));
}

// Phase 2: the amounts, then the progress shown row by row (where a cancel
// leaves the rows not reached yet at 0).
void Corrida::sumaImportes() {
    const size_t filas = filas_.cantidad();
    if (filas > 0 && !comprobantes_.isEmpty()) paso(QStringLiteral("leer los movimientos"), [&] { leeMovimientos(); });
    marca(QStringLiteral("movimientos"));
    const qsizetype nPeriodos = static_cast<qsizetype>(filas_.periodos.size());
    for (size_t k = 0; k < filas; ++k) {
        avanza(filas_.grupos.at(static_cast<qsizetype>(k) / nPeriodos));
        filas_.sumadas = k + 1;
    }
    marca(QStringLiteral("progreso"));
}

// Phase 3: each group's total over its periods.
void Corrida::sumaTotales() {
    const size_t filas = filas_.cantidad();
    filas_.totales.assign(static_cast<size_t>(filas_.grupos.size()), Moneda());
    paso(QStringLiteral("sumar los totales"), [&] {
        for (size_t k = 0; k < filas; ++k) {
            const size_t g = k / filas_.periodos.size();
            try {
                filas_.totales[g] += filas_.importes[k];
            } catch (const DesbordeMoneda&) {
                throw errorDesborde(filas_.grupos.at(static_cast<qsizetype>(g)));
            }
        }
    });
    filas_.hayTotales = true;
    marca(QStringLiteral("totales"));
}

// Phase 4: descriptions.
void Corrida::describeGrupos() {
    paso(QStringLiteral("leer las descripciones"), [&] { leeDescripciones(); });
    marca(QStringLiteral("descripciones"));
}

// Phase 5: the user's earlier rows replaced by these, in one transaction.
void Corrida::grabaTodo() {
    grabacionIntentada_ = true;
    paso(QStringLiteral("grabar las filas"), [&] { r_.filas = reemplazaFilas(); });
    marca(QStringLiteral("grabar"));
}

void Corrida::grabaLoHecho() {
    if (!hayFilas_ || grabacionIntentada_) return;
    grabacionIntentada_ = true;
    try {
        paso(QStringLiteral("grabar las filas"), [&] { r_.filas = reemplazaFilas(); });
    } catch (const Abandono&) {
    }
}

int Corrida::reemplazaFilas() {
    // The write lock is taken before the delete: a second run of the same
    // user key waits here until this one has committed.
    AccesoDatos::Transaccion t(ad_, AccesoDatos::Transaccion::Escritura);
    borraFilasDelUsuario();
    const int filas = grabaFilas(ad_, filas_, [this](size_t hechas, size_t total) { avanzaGrabacion(hechas, total); });
    t.confirma();
    return filas;
}

// Inside the write lock: no other run adds rows between the test and the delete.
void Corrida::borraFilasDelUsuario() {
    if (ad_.motor() == Motor::SQLite) {
        const Sentencia otros = hayFilasDeOtros(filas_.usuario);
        auto rs = ad_.ObtieneRecordset(otros.sql, otros.params);
        if (!rs->Eof() && rs->Fields(0).toInt() == 0) {
            const Sentencia todas = vaciaFilas();
            ad_.Ejecuta(todas.sql, todas.params);
            return;
        }
    }
    const Sentencia s = borraFilasUsuario(filas_.usuario);
    ad_.Ejecuta(s.sql, s.params);
}

// ----------------------------------------------------------- steps of phases

void Corrida::leePeriodos() {
    filas_.periodos.clear();
    const auto d = Fechas::parsea(p_.fechaD);
    if (!d) throw ErrorRC(ErrorRC::DatoInvalido, QStringLiteral("La fecha desde «%1» no es una fecha válida.").arg(p_.fechaD));
    const auto h = Fechas::parsea(p_.fechaH);
    if (!h) throw ErrorRC(ErrorRC::DatoInvalido, QStringLiteral("La fecha hasta «%1» no es una fecha válida.").arg(p_.fechaH));
    if (!Periodos::valida(p_.periodicidad))
        throw ErrorRC(ErrorRC::LlamadaInvalida, QStringLiteral("La periodicidad %1 no es válida.").arg(p_.periodicidad));
    desde_ = *d;
    hasta_ = *h;
    filas_.periodos = Periodos::calcula(p_.periodicidad, desde_, hasta_);
    anterior_ = Periodos::rangoAnterior(p_.comparar, p_.periodicidad, desde_, hasta_);
}

void Corrida::leeComprobantes() {
    comprobantes_.clear();
    const QVariant v = definicion_->Fields(QStringLiteral("Comprobantes"));
    QString motivo;
    auto lista = Comprobantes::lee(Funciones::NoNulo(v).toString(), &motivo);
    if (!lista) throw ErrorRC(ErrorRC::DatoInvalido, motivo);
    comprobantes_ = *lista;
}

// ------------------------------------------------------------------ helpers

ErrorRC errorDesborde(const QString& grupo) {
    return ErrorRC(ErrorRC::Desborde, QStringLiteral("La suma del grupo «%1» queda fuera del rango de la moneda "
                                                     "(±922.337.203.685.477,5807).").arg(grupo));
}

bool Corrida::paso(const QString& nombre, const std::function<void()>& f) {
    pasoActual_ = nombre;
    return proc_.paso(f);
}

void Corrida::marca(const QString& etapa) {
    r_.tiempos.emplace_back(etapa, static_cast<double>(reloj_.nsecsElapsed()) / 1e6);
    reloj_.restart();
}

void Corrida::abreProgreso() {
    Progreso::Inicia(QStringLiteral("Actualizando Ranking"), 1);
    progresoAbierto_ = true;
}

void Corrida::cierraProgreso() {
    if (!progresoAbierto_) return;
    Progreso::Cierra();
    progresoAbierto_ = false;
}

void Corrida::avanza(const QString& item) {
    bool cancelar = false;
    Progreso::Avanza(cancelar, item, kLinea1, kLinea2);
    if (cancelar) confirmaCancelacion();
}

void Corrida::confirmaCancelacion() {
    cierraProgreso();
    const int r = Interaccion::actual().mensaje(QStringLiteral("Desea Cancelar el Proceso?"),
                                                QStringLiteral("Cancelado por el usuario"), Botones::SiNo,
                                                Icono::Informacion, Respuesta::Si);
    if (r == Respuesta::Si) throw Cancelacion{};
    // The window comes back as it was, caption included.
    abreProgreso();
    bool sigue = true;
    Progreso::Avanza(sigue, QStringLiteral("Actualizando Estadistica"));
}

// While the rows are written: the count, so the window never looks frozen.
// A cancel asked now is not taken: the write is one transaction and short.
void Corrida::avanzaGrabacion(size_t hechas, size_t total) {
    if (!progresoAbierto_) abreProgreso();
    bool cancelar = false;
    Progreso::Avanza(cancelar, QStringLiteral("Grabando %1 de %2 filas").arg(hechas).arg(total), kLinea1, kLinea2);
}

void Corrida::abreConsulta(QSqlQuery& q, const Sentencia& s) {
    ad_.prepara(q, s.sql);
    for (int i = 0; i < s.params.size(); ++i) q.bindValue(i, paraEnlazar(ad_.dialecto(), s.params[i]));
    ad_.ejecuta(q);
}

std::optional<Agrupacion> Corrida::agrupacionElegida() const { return agrupacion(p_.grupo); }

// ---------------------------------------------------------------- interface

ResultadoCorrida ejecutaRanking(const ParametrosCorrida& p, std::unique_ptr<Recordset>* rsDefinicion) {
    Corrida c(p);
    return c.ejecuta(rsDefinicion);
}

std::optional<ParametrosCorrida> parametrosDeDefinicion(const QString& nombre) {
    std::unique_ptr<Recordset> rs;
    if (!AccesoDatos::instancia().BuscaRegistro(QStringLiteral("MA_ESTADISTICACTA"), Codigos::recortaDerecha(nombre),
                                                QStringLiteral("NOMBRE"), rs, 8, QStringLiteral("EsRanking = 1")))
        return std::nullopt;
    auto texto = [&](const char* columna) {
        return rs->tieneColumna(QLatin1String(columna)) ? Funciones::NoNulo(rs->Fields(QLatin1String(columna))).toString()
                                                        : QString();
    };
    // A stored value that is no date keeps its text, so the run's error shows it.
    auto fecha = [&](const char* columna) {
        if (!rs->tieneColumna(QLatin1String(columna))) return QString();
        const QVariant v = rs->Fields(QLatin1String(columna));
        const auto d = Fechas::desdeVariant(v);
        return d ? Fechas::textoCorto(*d) : Funciones::NoNulo(v).toString();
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
    p.modeloGrafico = indice("TipoGrafico", 6, -1);  // the seven chart models of the window
    p.primeros = indice("Ranking", 100, 0);
    p.comprobantes = texto("Comprobantes");
    // Null (a definition stored before "Comparar con" existed) or an unknown value: no comparison.
    p.comparar = compararDeEntero(indice("Comparar", 2, 0));
    return p;
}

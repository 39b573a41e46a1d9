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
//   3. works out each group's total over all its periods;
//   4. finds each group's description (apostrophes removed);
//   5. writes the rows.
// The report on those rows is the caller's business (ejecutaRanking returns
// a ResultadoCorrida; the caller asks the report component for it).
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
//   are bound; leading blanks stay). See Codigos.h.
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
#include "CorridaInterna.h"
#include "Comprobantes.h"
#include "base/Fechas.h"
#include "base/Funciones.h"
#include "base/Interaccion.h"
#include "base/Progreso.h"
#include "datos/AccesoDatos.h"
#include "datos/Sesion.h"
#include <QSqlQuery>

using namespace ConsultasRanking;

namespace {

const QString kProcedimiento = QStringLiteral("GeneraAuxiliar");
const QString kLinea1 = QStringLiteral("Procesando Información");
const QString kLinea2 = QStringLiteral("Espere por Favor...!");

struct Cancelacion {};  // the user confirmed the cancel request

}  // namespace

Corrida::Corrida(const ParametrosCorrida& p)
    : p_(p), ad_(AccesoDatos::instancia()), proc_(kProcedimiento, [this](const ErrorRC& e) {
          r_.pasoFallido = pasoActual_;
          r_.error = e.Description();
          return Funciones::MuestraError(e, kProcedimiento);
      }) {
    filas_.usuario = p.claveUsuario();
}

ResultadoCorrida Corrida::ejecuta(std::unique_ptr<Recordset>* rsDefinicion) {
    reloj_.start();
    try {
        abreProgreso();
        vendedorD_ = p_.vendedorD.trimmed();
        vendedorH_ = p_.vendedorH.trimmed();
        borraFilasDelUsuario();
        if (buscaDefinicion()) {
            preparaFilas();
            sumaImportes();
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

void Corrida::borraFilasDelUsuario() {
    paso(QStringLiteral("borrar las filas del usuario"), [&] {
        const Sentencia s = borraFilasUsuario(filas_.usuario);
        ad_.Ejecuta(s.sql, s.params);
    });
    marca(QStringLiteral("borrar"));
}

bool Corrida::buscaDefinicion() {
    bool existe = false;
    paso(QStringLiteral("buscar la definición"), [&] {
        existe = ad_.BuscaRegistro(QStringLiteral("MA_ESTADISTICACTA"), p_.nombre, QStringLiteral("NOMBRE"), definicion_,
                                   8, QStringLiteral("esranking = 1"));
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

// Phase 1: groups and periods (the rows, amount 0).
void Corrida::preparaFilas() {
    paso(QStringLiteral("listar los grupos"), [&] { listaGrupos(); });
    paso(QStringLiteral("leer las fechas"), [&] { leePeriodos(); });
    hayFilas_ = true;
    filas_.importes.assign(filas_.cantidad(), Moneda());
    marca(QStringLiteral("grupos y periodos"));
}

// Phase 2: the amounts, then the progress shown row by row (where a cancel
// leaves the rows not reached yet at 0).
void Corrida::sumaImportes() {
    const size_t filas = filas_.cantidad();
    paso(QStringLiteral("leer los comprobantes"), [&] { leeComprobantes(); });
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
    for (size_t k = 0; k < filas; ++k) filas_.totales[k / filas_.periodos.size()] += filas_.importes[k];
    filas_.hayTotales = true;
    marca(QStringLiteral("totales"));
}

// Phase 4: descriptions.
void Corrida::describeGrupos() {
    paso(QStringLiteral("leer las descripciones"), [&] { leeDescripciones(); });
    marca(QStringLiteral("descripciones"));
}

void Corrida::grabaTodo() {
    grabacionIntentada_ = true;
    paso(QStringLiteral("grabar las filas"), [&] { r_.filas = grabaFilas(ad_, filas_); });
    marca(QStringLiteral("grabar"));
}

void Corrida::grabaLoHecho() {
    if (!hayFilas_ || grabacionIntentada_) return;
    grabacionIntentada_ = true;
    try {
        paso(QStringLiteral("grabar las filas"), [&] { r_.filas = grabaFilas(ad_, filas_); });
    } catch (const Abandono&) {
    }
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
    bool sigue = true;
    Progreso::Avanza(sigue, QStringLiteral("Actualizando Estadistica"));
    progresoAbierto_ = true;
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

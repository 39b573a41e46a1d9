#pragma once
// The run itself, shared by the files that carry out its phases:
//   Corrida.cpp      the phases in order, progress and cancel, early ends;
//   Grupos.cpp       the groups of the ranking and their descriptions;
//   Movimientos.cpp  the pass over the journal lines (with Acumulador, and
//                    FiltroDiario on the plain read);
//   Vendedores.cpp   grouping "Vendedor": groups and sums from that one
//                    pass;
//   Grabacion.cpp    writing the rows;
//   CorridaAnterior.cpp  the totals of the earlier range ("Comparar con").
// Private to the library: its interface is Corrida.h.
#include "Acumulador.h"
#include "ConsultasRanking.h"
#include "Corrida.h"
#include "FiltroDiario.h"
#include "Periodos.h"
#include "base/Convencion.h"
#include "base/Moneda.h"
#include <QDate>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AccesoDatos;
class AcumuladorVendedores;
class SumasVendedores;
class VendedoresServidor;
class QSqlQuery;

// The rows of the run as they stand: group g, period i is row
// g * periodos.size() + i. What has not been computed yet is written as 0
// (amounts) or Null (totals, descriptions).
struct FilasCorrida {
    QString usuario, nombre;
    QStringList grupos;
    std::vector<Periodos::Periodo> periodos;
    std::vector<Moneda> importes;  // amounts of the lines, per row
    size_t sumadas = 0;            // rows whose amount is in place (the rest hold 0)
    bool hayTotales = false;
    std::vector<Moneda> totales;   // per group
    std::vector<std::optional<QString>> detalles;  // per group; none: Null

    size_t cantidad() const { return static_cast<size_t>(grupos.size()) * periodos.size(); }
};

// Writes the rows, several per statement, inside the caller's transaction;
// returns how many. `avance` hears (rows written, rows in all) now and then.
using AvanceGrabacion = std::function<void(size_t hechas, size_t total)>;
int grabaFilas(AccesoDatos& ad, const FilasCorrida& filas, const AvanceGrabacion& avance = {});

// The error of a group whose amounts add up to more than money can hold.
ErrorRC errorDesborde(const QString& grupo);

class Corrida {
public:
    explicit Corrida(const ParametrosCorrida& p);
    ~Corrida();
    ResultadoCorrida ejecuta(std::unique_ptr<Recordset>* rsDefinicion);

private:
    // Steps under the convention, and the time of each stage.
    bool paso(const QString& nombre, const std::function<void()>& f);
    void marca(const QString& etapa);

    // Progress window and cancel request.
    void abreProgreso();
    void cierraProgreso();
    void avanza(const QString& item);
    void confirmaCancelacion();

    // The phases, in order (Corrida.cpp).
    bool buscaDefinicion();
    void avisaSinDefinicion();
    void preparaFilas();
    void sumaImportes();
    void sumaTotales();
    void describeGrupos();
    void grabaTodo();
    // "Comparar con": the groups' totals over the earlier range (CorridaAnterior.cpp).
    void comparaConAnterior();
    QHash<QString, Moneda> totalesAnteriores(const Periodos::Periodo& rango);
    QHash<QString, Moneda> reparteAnteriores(const TotalesPasada& t);
    QHash<QString, Moneda> sumaAnterioresAparte(const Periodos::Periodo& rango);
    QHash<QString, Moneda> conMovimiento(const std::vector<Moneda>& totalesPorGrupo);
    int reemplazaFilas();
    void borraFilasDelUsuario();
    void avanzaGrabacion(size_t hechas, size_t total);
    void compruebaClaveUsuario();
    void compruebaTamano();
    // Writes the rows as they stand when the run ends early.
    void grabaLoHecho();

    // Steps of the phases.
    void leePeriodos();
    void leeComprobantes();
    void listaGrupos();                 // Grupos.cpp
    void leeDescripciones();            // Grupos.cpp
    void leeMovimientos();              // Movimientos.cpp
    bool convieneRecorrido(ConsultasRanking::Agrupacion a, const Periodos::Periodo& lectura);
    std::optional<Periodos::Periodo> lecturaConjunta() const;
    bool rangosContiguos() const;
    FiltroDiario::Condiciones condiciones(ConsultasRanking::Agrupacion a) const;
    void recorreLineas(Acumulador& acumulador, bool recorrido, const Periodos::Periodo& lectura);
    void recorreDirecto(const ConsultasRanking::Sentencia& s, Acumulador& acumulador);
    void recorreConQt(const ConsultasRanking::Sentencia& s, Acumulador& acumulador);
    // Grouping "Vendedor": the groups and their sums from one pass, made
    // while the groups are listed (Vendedores.h).
    void recorreVendedores();
    void recorreVendedoresServidor(VendedoresServidor& vs);
    void recorreVendedoresLineas(AcumuladorVendedores& av);
    void recorreVendedoresDirecto(const ConsultasRanking::Sentencia& s, AcumuladorVendedores& av);
    void recorreVendedoresConQt(const ConsultasRanking::Sentencia& s, AcumuladorVendedores& av);

    // Prepares `s` on `q`, binds its values and runs it.
    void abreConsulta(QSqlQuery& q, const ConsultasRanking::Sentencia& s);
    std::optional<ConsultasRanking::Agrupacion> agrupacionElegida() const;

    const ParametrosCorrida& p_;
    AccesoDatos& ad_;
    Procedimiento proc_;
    ResultadoCorrida r_;
    QString pasoActual_;
    QString vendedorD_, vendedorH_;  // the seller bounds, trimmed
    bool progresoAbierto_ = false;
    QElapsedTimer reloj_;
    std::unique_ptr<Recordset> definicion_;

    FilasCorrida filas_;
    std::unique_ptr<SumasVendedores> vendedores_;  // the pass of "Vendedor", until its sums are in the rows
    QDate desde_, hasta_;
    // "Comparar con": the earlier range, and its totals when the pass over
    // the journal summed them beside the amounts (until the comparison step
    // takes them).
    std::optional<Periodos::Periodo> anterior_;
    std::optional<TotalesPasada> pasadaAnterior_;
    QStringList comprobantes_;
    bool hayFilas_ = false;            // phase 1 done (the rows exist, amount 0)
    bool grabacionIntentada_ = false;  // an early end does not write again
};

#pragma once
// The ranking run: clears the user's rows, finds the stored definition,
// computes one row per group and period with its amount, the groups' totals
// and descriptions, and opens the report of the chosen chart model.
#include "ParametrosCorrida.h"
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Recordset;

enum class FinCorrida {
    Completa,       // every phase ran (ignored failures included)
    SinDefinicion,  // no stored ranking of that name
    Cancelada,      // the user confirmed the cancel request
    Abandonada      // a failing step was abandoned (abort)
};

struct ResultadoCorrida {
    FinCorrida fin = FinCorrida::Completa;
    QString pasoFallido;  // the step that failed last (empty when none)
    QString error;        // its error description
    int filas = 0;        // rows written for the user
    // Milliseconds spent in each stage, in order (for measurements).
    std::vector<std::pair<QString, double>> tiempos;
};

// Runs a ranking for `p`. When `rsDefinicion` is given it receives the
// recordset positioned on the definition found (the window keeps it).
ResultadoCorrida GeneraAuxiliar(const ParametrosCorrida& p, std::unique_ptr<Recordset>* rsDefinicion = nullptr);

// The texts the run hands to the report component.
struct TextosReporte {
    QString plantilla;   // "Rp_RankingCtaTGP1" ... "Rp_RankingCtaTG3"
    QString empresa;     // "empresa = '<company>'"
    QString nombre;      // "NOMBREREP= '<ranking name>'"
    QString parametros;  // "Parametros = ' Fecha Desde: <d> Hasta: <h> Periodo: <text>'"
    QString seleccion;   // "UpperCase({Aux_EstadisticaCta.USUARIO}) = '<USER|HOST>'"
};
// `empresa` is the configured company name; `usuarioSeleccion` the user key
// the report selects (upper-case user and workstation joined by "|").
TextosReporte textosReporte(const ParametrosCorrida& p, const QString& empresa, const QString& usuarioSeleccion);
// Template of a chart model (the list index of the window's combo).
QString plantillaReporte(int modeloGrafico);

// The ParametrosCorrida the window builds after loading the stored ranking
// definition `nombre` (MA_ESTADISTICACTA, EsRanking = 1), so a run from the
// command line gives the same rows as one from the window. nullopt when there
// is no such definition. Database errors raise ErrorRC.
std::optional<ParametrosCorrida> parametrosDeDefinicion(const QString& nombre);

#pragma once
// The ranking run: clears the user's rows, finds the stored definition,
// computes one row per group and period with its amount, the groups' totals
// and descriptions. Opening the report is the caller's business (the run's
// rows are the report's input).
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
    // With a comparison: the earlier range and its totals per group (computed
    // in memory; AUX_EstadisticaCta holds only the chosen range).
    TotalesAnteriores anteriores;
    // Milliseconds spent in each stage, in order (for measurements).
    std::vector<std::pair<QString, double>> tiempos;
};

// Runs a ranking for `p` (its steps fail under the convention's procedure
// "GeneraAuxiliar"). When `rsDefinicion` is given it receives the
// recordset positioned on the definition found (the window keeps it).
ResultadoCorrida ejecutaRanking(const ParametrosCorrida& p, std::unique_ptr<Recordset>* rsDefinicion = nullptr);

// The ParametrosCorrida the window builds after loading the stored ranking
// definition `nombre` (MA_ESTADISTICACTA, EsRanking = 1), so a run from the
// command line gives the same rows as one from the window. nullopt when there
// is no such definition. Database errors raise ErrorRC.
std::optional<ParametrosCorrida> parametrosDeDefinicion(const QString& nombre);

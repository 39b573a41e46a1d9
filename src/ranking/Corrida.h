#pragma once
// The ranking run: clears the user's rows, finds the stored definition,
// computes one row per group and period with its amount, the groups' totals
// and descriptions, and opens the report of the chosen chart model.
#include "ParametrosCorrida.h"
#include <QString>
#include <memory>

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
};

// Runs a ranking for `p`. When `rsDefinicion` is given it receives the
// recordset positioned on the definition found (the window keeps it).
ResultadoCorrida GeneraAuxiliar(const ParametrosCorrida& p, std::unique_ptr<Recordset>* rsDefinicion = nullptr);

#pragma once
// --detalle GRUPO with --ejecutar: the journal lines of one group of the run
// written to the --salida file (.csv or .xlsx) instead of the report.
#include "Lote.h"

struct ParametrosCorrida;

// After a complete run of `p`: finds the group among the run's groups (its
// code as the report shows it, else the only one equal ignoring letter case
// and blanks around), reads its lines and writes them. Returns the exit
// status: SinRanking (4) when the run has no such group (nothing is
// written), FalloCorrida (5) when reading or writing fails or the group has
// more lines than a file of the detail holds.
int escribeDetalleGrupo(const OrdenLote& orden, const ParametrosCorrida& p);

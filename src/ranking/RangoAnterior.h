#pragma once
// The earlier range a ranking is compared with ("Comparar con").
//
// "Período anterior": the range of the same length that ends the day before
// "Fecha Desde".
//   - Monthly, quarterly, half-yearly and yearly rankings move by whole
//     months: the earlier range starts n months before "Fecha Desde" and
//     ends the day before it, where n is the length of the range in months:
//     the months from "Fecha Desde" to the day after "Fecha Hasta", a
//     leftover of half a month or more counting as one more month (the
//     month counted from "Fecha Desde" moved by whole months, clamped to the
//     month's end as the periods are). 1/1–31/3 is 3 months (1/10–31/12 of
//     the year before); 15/1–14/4 is 3 (15/10–14/1); 1/1–20/2 is 2
//     (1/11–31/12); 31/1–30/4 is 3 (31/10–30/1). A range shorter than one
//     whole month moves by its days, as the other periodicities do.
//   - Daily, weekly and fortnightly rankings move by days: with L the days
//     of the range, both ends included, the earlier range is
//     [Fecha Desde − L, Fecha Desde − 1].
// "Mismo período del año anterior": both dates one year back; 29 February
// becomes 28 February.
#include "Periodos.h"
#include "base/Comparacion.h"
#include <optional>

namespace Periodos {

// Months from `desde` to the day after `hasta`, rounded as above (0 when
// the range is shorter than one whole month).
int mesesDelRango(const QDate& desde, const QDate& hasta);

// The earlier range of [desde, hasta] for `tipo` under `periodicidad`;
// nullopt for Comparar::Nada, an invalid date or desde after hasta.
std::optional<Periodo> rangoAnterior(Comparar tipo, int periodicidad, const QDate& desde, const QDate& hasta);

}  // namespace Periodos

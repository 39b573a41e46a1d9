#include "RangoAnterior.h"
#include "base/Fechas.h"

namespace Periodos {

int mesesDelRango(const QDate& desde, const QDate& hasta) {
    if (!desde.isValid() || !hasta.isValid() || hasta < desde) return 0;
    const QDate fin = Fechas::sumaDias(hasta, 1);  // the first day after the range
    // Whole months that fit: a first guess from the calendar, then mended
    // (a clamped month end can put it one off either way).
    int m = (fin.year() - desde.year()) * 12 + fin.month() - desde.month();
    while (m > 0 && Fechas::sumaMeses(desde, m) > fin) --m;
    while (Fechas::sumaMeses(desde, m + 1) <= fin) ++m;
    const QDate base = Fechas::sumaMeses(desde, m);
    const qint64 resto = base.daysTo(fin);
    if (m == 0 || resto == 0) return m;
    const qint64 mes = base.daysTo(Fechas::sumaMeses(desde, m + 1));
    return 2 * resto >= mes ? m + 1 : m;
}

std::optional<Periodo> rangoAnterior(Comparar tipo, int periodicidad, const QDate& desde, const QDate& hasta) {
    if (tipo == Comparar::Nada || !desde.isValid() || !hasta.isValid() || hasta < desde) return std::nullopt;
    if (tipo == Comparar::AnioAnterior) return Periodo{Fechas::sumaAnios(desde, -1), Fechas::sumaAnios(hasta, -1)};
    const QDate fin = Fechas::sumaDias(desde, -1);
    const bool porMeses = periodicidad == Mensual || periodicidad == Trimestral || periodicidad == Semestral ||
                          periodicidad == Anual;
    if (porMeses) {
        if (const int n = mesesDelRango(desde, hasta); n > 0) return Periodo{Fechas::sumaMeses(desde, -n), fin};
    }
    const qint64 dias = desde.daysTo(hasta) + 1;
    return Periodo{desde.addDays(-dias), fin};
}

}  // namespace Periodos

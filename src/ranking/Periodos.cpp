/*
 * Cuts a date range into periods and builds a per-day lookup from day to period index, so a line's
 * date resolves by one subtraction and one array read. calcula walks each end forward from the
 * previous one and cuts it to the range's end; Asignador takes the list calcula returns and marks
 * every day of it with its period.
 */
#include "Periodos.h"
#include "base/Fechas.h"

namespace Periodos {

const QStringList& textos() {
    static const QStringList t{QStringLiteral("Diario"),  QStringLiteral("Semanal"),    QStringLiteral("Quicenal"),
                               QStringLiteral("Mensual"), QStringLiteral("Trimestral"), QStringLiteral("Semestral"),
                               QStringLiteral("Anual")};
    return t;
}

std::vector<Periodo> calcula(int periodicidad, const QDate& desde, const QDate& hasta) {
    std::vector<Periodo> r;
    // When desde is after hasta the loop below never runs, since e starts at desde, and the list
    // comes back empty.
    if (!valida(periodicidad) || !desde.isValid() || !hasta.isValid()) return r;
    // Example, Semanal from 1 Jan to 20 Jan: ends 8 Jan, 15 Jan, then 22 Jan cut to 20 Jan, giving
    // [1,8], [8,15], [15,20].
    QDate s = desde, e = desde;
    bool primero = true;
    while (e <= hasta) {
        switch (periodicidad) {
        case Diario:
            // The first daily period ends on desde itself, so it covers one day.
            if (primero) { e = s; primero = false; }
            else e = Fechas::sumaDias(e, 1);
            break;
        case Semanal: e = Fechas::sumaSemanas(e, 1); break;
        case Quincenal: e = Fechas::sumaSemanas(e, 2); break;
        case Mensual: e = Fechas::sumaMeses(e, 1); break;
        case Trimestral: e = Fechas::sumaMeses(e, 3); break;
        case Semestral: e = Fechas::sumaMeses(e, 6); break;
        case Anual: e = Fechas::sumaAnios(e, 1); break;
        }
        if (hasta < e) e = hasta;  // no period ends after the range
        r.push_back({s, e});
        // Daily periods share no boundary, so the next one starts the day after; the others start
        // on the previous end.
        s = periodicidad == Diario ? Fechas::sumaDias(e, 1) : e;
        // Without this break an end equal to hasta keeps the loop going and pushes a period at
        // hasta on every pass, never stopping.
        if (hasta <= e) break;  // the period just made reached the end
    }
    return r;
}

Asignador::Asignador(int periodicidad, const std::vector<Periodo>& periodos) {
    periodos_ = static_cast<int>(periodos.size());
    diario_ = periodicidad == Diario;
    if (periodos.empty()) return;
    inicio_ = periodos.front().desde.toJulianDay();
    const qint64 fin = periodos.back().hasta.toJulianDay();
    ultimoDia_ = fin - inicio_;
    // One slot per day from the first start to the last end, each starting at -1.
    porDia_.assign(static_cast<size_t>(ultimoDia_ + 1), -1);
    for (int i = 0; i < periodos_; ++i) {
        const qint64 a = periodos[i].desde.toJulianDay() - inicio_;
        const qint64 b = periodos[i].hasta.toJulianDay() - inicio_;
        // Daily: both ends inclusive. Otherwise the end belongs to the next
        // period, except the range's end, which closes the last one.
        const qint64 hastaIncl = (diario_ || i == periodos_ - 1) ? b : b - 1;
        for (qint64 d = a; d <= hastaIncl; ++d) porDia_[static_cast<size_t>(d)] = i;
    }
}

}  // namespace Periodos

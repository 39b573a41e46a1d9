#pragma once
// Cutting a date range into the periods of a ranking, and finding the period
// of a journal line's date.
//
// Periodicities (list index of the window's combo): 0 "Diario", 1 "Semanal",
// 2 "Quicenal", 3 "Mensual", 4 "Trimestral", 5 "Semestral", 6 "Anual".
//
// The end of each period is the previous end moved forward by the interval
// (a day, 7 days, 14 days, 1, 3 or 6 calendar months, a year), cut to the
// range's end. Months and years clamp to the end of the month, and since
// each end is moved from the previous one a short month carries on:
// 31 Jan, 28 Feb, 28 Mar, 28 Apr ...
// Daily periods are one day each (from and to the same date). Under every
// other periodicity consecutive periods share their boundary date: the start
// is inclusive, the end exclusive, so a line on a boundary belongs to the
// later period. The one exception is the range's own end (FechaH): the last
// period includes it, so a line dated on the day the user typed as
// "Fecha Hasta" is always counted. The stored FECHAH of the rows is the
// boundary date in every case.
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace Periodos {

constexpr int Diario = 0, Semanal = 1, Quincenal = 2, Mensual = 3, Trimestral = 4, Semestral = 5, Anual = 6;

// "Diario", "Semanal", "Quicenal", "Mensual", "Trimestral", "Semestral", "Anual".
const QStringList& textos();
inline bool valida(int periodicidad) { return periodicidad >= Diario && periodicidad <= Anual; }

struct Periodo {
    QDate desde, hasta;
    bool operator==(const Periodo&) const = default;
};

// The periods of [desde, hasta] in order; none when desde is after hasta or
// the periodicity is not one of the seven.
std::vector<Periodo> calcula(int periodicidad, const QDate& desde, const QDate& hasta);

// Finds the period of a line: its date and whether it carries a time of day
// (a line at 10:00 on day X lies after X itself: it is never in a daily
// period, nor on the range's last day, exactly as comparing the stored
// date-time with the period's dates gives).
class Asignador {
public:
    Asignador(int periodicidad, const std::vector<Periodo>& periodos);
    // Index of the period, or -1 when the line falls in none.
    int indice(const QDate& fecha, bool conHora) const {
        if (periodos_ == 0) return -1;
        const qint64 d = fecha.toJulianDay() - inicio_;
        if (d < 0 || d >= static_cast<qint64>(porDia_.size())) return -1;
        if (conHora && (diario_ || d == ultimoDia_)) return -1;
        return porDia_[static_cast<size_t>(d)];
    }
    int indice(qint64 diaJuliano, bool conHora) const {
        const qint64 d = diaJuliano - inicio_;
        if (periodos_ == 0 || d < 0 || d >= static_cast<qint64>(porDia_.size())) return -1;
        if (conHora && (diario_ || d == ultimoDia_)) return -1;
        return porDia_[static_cast<size_t>(d)];
    }

private:
    qint64 inicio_ = 0, ultimoDia_ = -1;
    bool diario_ = false;
    int periodos_ = 0;
    std::vector<int> porDia_;  // day offset from the range's start -> period
};

}  // namespace Periodos

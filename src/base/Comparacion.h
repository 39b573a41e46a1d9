#pragma once
// The comparison of a ranking with an earlier range ("Comparar con"): what a
// definition stores, what the run computes and the report shows beside the
// chosen range. Shared by the run, the report and the window.
#include "Moneda.h"
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

// Stored in MA_ESTADISTICACTA.Comparar (Null reads as Nada); the list index
// of the window's combo "Comparar con".
enum class Comparar { Nada = 0, PeriodoAnterior = 1, AnioAnterior = 2 };

// The combo's items, in the order of Comparar.
inline const QStringList& textosComparar() {
    static const QStringList l{QStringLiteral("Nada"), QStringLiteral("Período anterior"),
                               QStringLiteral("Mismo período del año anterior")};
    return l;
}

// A stored or typed value as a Comparar (anything unknown is Nada).
inline Comparar compararDeEntero(int v) {
    return v == 1 ? Comparar::PeriodoAnterior : v == 2 ? Comparar::AnioAnterior : Comparar::Nada;
}

// What a run with a comparison hands to its report: the earlier range and
// each group's total there, with the same rules as the chosen range.
struct TotalesAnteriores {
    Comparar tipo = Comparar::Nada;
    QDate desde, hasta;  // the earlier range, both days included
    // Per group code, exactly as the run writes it in AUX_EstadisticaCta.GRUPO:
    // the debits minus the credits of its lines in the earlier range. A group
    // without lines there is absent. Sellers found only in the earlier range
    // are here too (they held earlier positions).
    QHash<QString, Moneda> totales;

    bool activa() const { return tipo != Comparar::Nada; }
};

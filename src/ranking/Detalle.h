#pragma once
// The detail of a group of a ranking: the journal lines that make the
// group's total, chosen by exactly the run's rules (Corrida.cpp):
//   - detail lines only (EsResumen = 0), of the voucher types of the stored
//     definition (its list 'A1','NC', checked and bound code by code);
//   - the account range (trailing blanks dropped under "Cuenta", blanks
//     around dropped under "Vendedor") and, under "Cuenta", the seller range
//     when one is given (each bound brought to width 4); under "Vendedor"
//     only lines with a seller;
//   - dated within the range, "Fecha Hasta" included; a time of day puts a
//     line after its date (never counted on the range's last day, nor in a
//     daily ranking), as the periods of the run say (Periodos.h);
//   - the line's group as the run finds it: its account, or its seller
//     against the group's code brought to width 4, compared as the engines
//     compare codes (letter case ignored, trailing blanks not counted).
// Amounts are signed as the run sums them (debits +, credits "H" in any
// case −), exact, in ten-thousandths on the embedded engine and money on the
// server. Lines come in date order, then by entry number.
//
// The entry number is read from MV_ASIENTOS.Asiento when the table has that
// column (looked up in the table's columns, spelled as Nombres.cpp spells
// it); without it the lines show no entry number.
//
// A group can have millions of lines: the reader keeps the first `maximo`
// of them (kMaximoLineas by default), and still counts and sums every line,
// so the total is always the group's (DetalleGrupo::cantidad, recortado()).
#include "ConsultasRanking.h"
#include "ParametrosCorrida.h"
#include "base/DetalleGrupo.h"
#include <QDate>
#include <QString>
#include <QStringList>

namespace Detalle {

constexpr qsizetype kMaximoLineas = 1000000;

// What the statement needs besides the group: the run's inputs as the run
// binds them.
struct Entradas {
    ConsultasRanking::Agrupacion agrupacion = ConsultasRanking::Agrupacion::Cuenta;
    QStringList comprobantes;  // the stored list's codes
    QString cuentaD, cuentaH, vendedorD, vendedorH;
    QDate desde, hasta;
};

// The statement of the lines of `grupo`. Columns: FECHA, Cuenta, TC, 1 for a
// credit line else 0, the amount (on the embedded engine signed, in
// ten-thousandths; on the server the money column, signed by the program),
// IdVendedor, and Asiento when
// `conAsiento`. `acotaGrupo` adds bounds on the group's
// column that hold every line of the group (the program still compares each
// line's code as the run does), so the server and the (Cuenta, FECHA) index
// go straight to them.
ConsultasRanking::Sentencia sentencia(Motor m, const Entradas& e, const QString& grupo, bool conAsiento, bool acotaGrupo);

// The lines of `grupo` for the run `p` (the stored definition `p.nombre`
// gives the voucher list, as in the run); the description and the report's
// sign are the caller's (DetalleGrupo::detalle, invertido). Raises ErrorRC:
// no such definition, a malformed voucher list, a date that is not one, a
// grouping other than "Cuenta" or "Vendedor", a database failure, a total
// beyond the money range.
DetalleGrupo lee(const ParametrosCorrida& p, const QString& grupo, qsizetype maximo = kMaximoLineas);

}  // namespace Detalle

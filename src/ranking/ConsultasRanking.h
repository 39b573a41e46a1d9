#pragma once
// The statements of a ranking run, as texts with `?` and the values to bind
// in order. Kept apart from the run so the texts of both engines can be
// checked without a server.
#include "datos/Dialecto.h"
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace ConsultasRanking {

enum class Agrupacion { Cuenta, Vendedor };

// "Cuenta" or "Vendedor", compared ignoring case (blanks around ignored).
std::optional<Agrupacion> agrupacion(const QString& texto);

struct Sentencia {
    QString sql;
    QVariantList params;  // QString, QDate: bound through the engine's dialect
};

// The user's rows go first: every run starts from none.
Sentencia borraFilasUsuario(const QString& usuario);

// The groups of the ranking.
// "Cuenta": every code of the chart of accounts within the typed range (the
// bounds as typed, trailing blanks dropped).
// "Vendedor": every seller code found on a journal line within the seller
// range (each bound brought to width 4; an empty bound leaves that side
// open); a line without a seller (Null or blank) makes no group.
Sentencia listaGrupos(Agrupacion a, const QString& cuentaD, const QString& cuentaH, const QString& vendedorD,
                      const QString& vendedorH);

// One pass over the journal lines that can count in the ranking: detail
// lines (EsResumen = 0) of the chosen voucher types dated within the range,
// of an account in the range under "Cuenta" (and of the seller range when
// one is given), of an account in the range and with a seller under
// "Vendedor". Columns: group key (Cuenta or IdVendedor), FECHA, signed amount
// (credits, "H" in any case, negative).
// On the server it is one aggregate query grouped by key and date, so only
// sums cross the network; the amount is money. On the embedded engine it is
// a plain pass over the lines (in the order of the (Cuenta, FECHA) index, or
// of the table when `recorrido`); the amount comes as an integer count of
// ten-thousandths (exact).
// `cuentaD`/`cuentaH` are the typed account bounds; the seller bounds come
// trimmed and brought to width 4 here.
// `recorrido`: on the embedded engine, read the whole table in its own order
// instead of following the index (faster when most lines of the table count).
Sentencia movimientos(Motor m, Agrupacion a, const QStringList& comprobantes, const QString& cuentaD,
                      const QString& cuentaH, const QString& vendedorD, const QString& vendedorH, const QDate& desde,
                      const QDate& hasta, bool recorrido = false);

// The dates of the first and of the last line stored in MV_ASIENTOS (a
// journal is written in date order: they bound its dates), which the
// embedded engine's pass uses, with the share of accounts in range, to choose
// between the index and reading the whole table.
Sentencia extremosDiario();
// Accounts of the chart in a range, and in all.
Sentencia cuentasEnRango(const QString& cuentaD, const QString& cuentaH);
Sentencia cuentasTotales();

// Descriptions of the groups: accounts within the typed range, or every seller.
Sentencia descripciones(Agrupacion a, const QString& cuentaD, const QString& cuentaH);

// The row insert of the run for `filas` rows at once (prepared once, run per
// block of rows): eight values per row, in the order USUARIO, NOMBRE, GRUPO,
// FECHAD, FECHAH, IMPORTEG1, IMPORTEG2, Detalle.
QString insertaFilas(int filas);
constexpr int kValoresPorFila = 8;

}  // namespace ConsultasRanking

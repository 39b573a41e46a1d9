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
// On the embedded engine: 1 when AUX_EstadisticaCta holds a row of another
// user (or without one), 0 when every row is this user's; each test follows
// the (USUARIO, NOMBRE) index to its first row. When none is, deleting the
// user's rows is emptying the table, which the engine does page by page
// instead of row by row (the same rows go; the key counter stays).
Sentencia hayFilasDeOtros(const QString& usuario);
Sentencia vaciaFilas();

// The groups of the ranking.
// "Cuenta": every code of the chart of accounts within the typed range (the
// bounds as typed, trailing blanks dropped).
// "Vendedor": every seller code found on a journal line within the seller
// range (each bound brought to width 4; an empty bound leaves that side
// open); a line without a seller (Null or blank) makes no group. (The
// server's listing; on the embedded engine the run finds the same groups in
// its one pass over the journal: AcumuladorVendedores.)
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

// The plain read of the journal lines on the embedded engine, straight from
// its handle: the columns below, in this order, and the conditions of
// movimientos() left to the run (FiltroDiario checks them line by line as
// the engine would), so the engine only reads.
// "Cuenta": the lines of the account range within the dates in the order of
// the (Cuenta, FECHA) index, or every line in the table's order when
// `recorrido`; the seller column only when a seller bound is given.
// "Vendedor": every line with a seller, in the table's order (the groups
// are the sellers found on any line, whatever its date: see listaGrupos).
namespace ColumnaDiario {
constexpr int Clave = 0, Fecha = 1, Lado = 2, Importe = 3, Comprobante = 4, Resumen = 5, Otra = 6;
}
Sentencia lineasDiario(Agrupacion a, bool conVendedor, const QString& cuentaD, const QString& cuentaH,
                       const QDate& desde, const QDate& hasta, bool recorrido);

// Grouping "Vendedor" on the embedded engine through Qt's driver (and on a
// journal whose columns are not declared as the plain read expects): one
// pass over every line with a seller, in the table's order. Columns:
// IdVendedor, FECHA, the signed amount in ten-thousandths (as
// movimientos()), Suma (1 when the line counts in the amounts: the
// conditions of movimientos()), Grupo (1 when its seller forms a group: not
// blank, within the seller range as listaGrupos brings it).
Sentencia movimientosVendedores(const QStringList& comprobantes, const QString& cuentaD, const QString& cuentaH,
                                const QString& vendedorD, const QString& vendedorH, const QDate& desde,
                                const QDate& hasta);

// Grouping "Vendedor" on the server: the same pass as one aggregate query,
// so only sums cross the network. Over every line with a seller, grouped by
// seller (as the server compares them) and date: IdVendedor, FECHA (Null for
// the bucket of the seller's lines that do not count), IMPORTE (the signed
// sum of the lines that count, money: the conditions of movimientos()),
// Grupo (1 when the seller forms a group, as listaGrupos brings it). The
// groups and their sums both come from this one statement.
Sentencia vendedoresServidor(const QStringList& comprobantes, const QString& cuentaD, const QString& cuentaH,
                             const QString& vendedorD, const QString& vendedorH, const QDate& desde,
                             const QDate& hasta);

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

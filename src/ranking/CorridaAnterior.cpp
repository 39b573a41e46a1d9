// The comparison step of a run ("Comparar con"): each group's total over the
// earlier range (RangoAnterior.h), with the rules of the chosen range: the
// same voucher types, account and seller ranges, no summary lines. The
// earlier range is one period under the ranking's own periodicity, so its
// date rules are the run's: a line with a time of day counts as it would in
// a run over that range (never under "Diario", not on the range's last day
// otherwise). So each total equals the one a run over the earlier range
// itself writes.
//
// Where it can, the amounts' own read of the journal summed the earlier
// range beside them (Movimientos.cpp: the plain read on the embedded engine
// covering both ranges); the step then only hands each group of the run its
// total. Otherwise it makes a pass of its own over the earlier range, as a
// run over it alone: the groups listed again (under "Vendedor" the sellers
// are those of any line within the seller range, whatever its date: the
// same list), the same pass, on the server the same statement with the
// earlier dates.
//
// Computed in memory only: AUX_EstadisticaCta keeps the chosen range's rows.
// A group whose total there is zero (no lines, or lines that cancel out) is
// left out, as the report leaves out groups without movement.
//
// One step of "GeneraAuxiliar" ("sumar el período anterior"): a sum beyond
// the money range in the earlier range fails this step (not the amounts');
// retried, it sums by a pass of its own; ignored, the run goes on without a
// comparison; a cancel or an abort during it leaves the chosen range's rows
// as they stand.
#include "CorridaInterna.h"
#include "RangoAnterior.h"
#include "Vendedores.h"
#include <utility>

namespace {

QString etiqueta(Comparar tipo) {
    return tipo == Comparar::AnioAnterior ? QStringLiteral("Año anterior") : QStringLiteral("Período anterior");
}

}  // namespace

void Corrida::comparaConAnterior() {
    if (p_.comparar == Comparar::Nada || !hayFilas_ || !anterior_) return;
    TotalesAnteriores t;
    t.tipo = p_.comparar;
    t.desde = anterior_->desde;
    t.hasta = anterior_->hasta;
    if (paso(QStringLiteral("sumar el período anterior"), [&] { t.totales = totalesAnteriores(*anterior_); }))
        r_.anteriores = std::move(t);
    marca(QStringLiteral("período anterior"));
}

QHash<QString, Moneda> Corrida::totalesAnteriores(const Periodos::Periodo& rango) {
    // Taken once: a retry of the step sums the earlier range by its own pass.
    if (auto hechos = std::exchange(pasadaAnterior_, std::nullopt)) return reparteAnteriores(*hechos);
    return sumaAnterioresAparte(rango);
}

// The totals the pass over the journal made beside the amounts, per group
// of the run (the same groups a run over the earlier range lists).
QHash<QString, Moneda> Corrida::reparteAnteriores(const TotalesPasada& t) {
    avanza(etiqueta(p_.comparar));
    if (t.error) throw *t.error;
    return conMovimiento(t.totales);
}

// The groups of the run whose total (one per group, in their order) is not
// zero, showing each in the progress window.
QHash<QString, Moneda> Corrida::conMovimiento(const std::vector<Moneda>& totalesPorGrupo) {
    const QString nombre = etiqueta(p_.comparar);
    QHash<QString, Moneda> totales;
    for (qsizetype g = 0; g < filas_.grupos.size(); ++g) {
        const QString& grupo = filas_.grupos.at(g);
        avanza(nombre + QStringLiteral(": ") + grupo);
        const Moneda total = totalesPorGrupo[static_cast<size_t>(g)];
        if (!total.esCero()) totales.insert(grupo, total);
    }
    return totales;
}

// A pass of its own over the earlier range, as a run over it alone.
QHash<QString, Moneda> Corrida::sumaAnterioresAparte(const Periodos::Periodo& rango) {
    // The chosen range's rows and dates step aside while the earlier range
    // is summed, and come back however the step ends (a cancel or an abort
    // writes them on the way out).
    struct Aparte {
        Corrida& c;
        FilasCorrida filas;
        QDate desde, hasta;
        std::optional<Periodos::Periodo> anterior;
        ~Aparte() {
            c.filas_ = std::move(filas);
            c.desde_ = desde;
            c.hasta_ = hasta;
            c.anterior_ = anterior;
            c.vendedores_.reset();
        }
    } aparte{*this, std::move(filas_), desde_, hasta_, anterior_};
    filas_ = FilasCorrida{};
    filas_.usuario = aparte.filas.usuario;
    filas_.nombre = aparte.filas.nombre;
    filas_.periodos = {rango};
    desde_ = rango.desde;
    hasta_ = rango.hasta;
    anterior_.reset();  // this pass sums the earlier range alone
    vendedores_.reset();

    avanza(etiqueta(p_.comparar));
    listaGrupos();
    filas_.importes.assign(filas_.cantidad(), Moneda());
    if (filas_.cantidad() > 0 && !comprobantes_.isEmpty()) leeMovimientos();
    // One period: the rows are the groups' totals.
    return conMovimiento(filas_.importes);
}

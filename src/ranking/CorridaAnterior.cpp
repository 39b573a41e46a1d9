// The comparison step of a run ("Comparar con"): each group's total over the
// earlier range (RangoAnterior.h), made by the same pass over the journal as
// the chosen range's amounts, with the same rules: the same voucher types,
// account and seller ranges, no summary lines, the same statement on the
// server with the earlier dates. The earlier range is one period under the
// ranking's own periodicity, so its date rules are the run's: a line with a
// time of day counts as it would in a run over that range (never under
// "Diario", not on the range's last day otherwise). So each total equals the
// one a run over the earlier range itself writes.
//
// Computed in memory only: AUX_EstadisticaCta keeps the chosen range's rows.
// The groups are listed again for the earlier range, so under "Vendedor" a
// seller found only there is compared too. A group whose total there is zero
// (no lines, or lines that cancel out) is left out, as the report leaves out
// groups without movement.
//
// One step of "GeneraAuxiliar" ("sumar el período anterior"): retried, it
// starts again; ignored, the run goes on without a comparison; a cancel or
// an abort during it leaves the chosen range's rows as they stand.
#include "CorridaInterna.h"
#include "RangoAnterior.h"
#include "Vendedores.h"

namespace {

QString etiqueta(Comparar tipo) {
    return tipo == Comparar::AnioAnterior ? QStringLiteral("Año anterior") : QStringLiteral("Período anterior");
}

}  // namespace

void Corrida::comparaConAnterior() {
    if (p_.comparar == Comparar::Nada || !hayFilas_) return;
    const auto rango = Periodos::rangoAnterior(p_.comparar, p_.periodicidad, desde_, hasta_);
    if (!rango) return;
    TotalesAnteriores t;
    t.tipo = p_.comparar;
    t.desde = rango->desde;
    t.hasta = rango->hasta;
    if (paso(QStringLiteral("sumar el período anterior"), [&] { t.totales = totalesAnteriores(*rango); }))
        r_.anteriores = std::move(t);
    marca(QStringLiteral("período anterior"));
}

QHash<QString, Moneda> Corrida::totalesAnteriores(const Periodos::Periodo& rango) {
    // The chosen range's rows and dates step aside while the earlier range
    // is summed, and come back however the step ends (a cancel or an abort
    // writes them on the way out).
    struct Aparte {
        Corrida& c;
        FilasCorrida filas;
        QDate desde, hasta;
        ~Aparte() {
            c.filas_ = std::move(filas);
            c.desde_ = desde;
            c.hasta_ = hasta;
            c.vendedores_.reset();
        }
    } aparte{*this, std::move(filas_), desde_, hasta_};
    filas_ = FilasCorrida{};
    filas_.usuario = aparte.filas.usuario;
    filas_.nombre = aparte.filas.nombre;
    filas_.periodos = {rango};
    desde_ = rango.desde;
    hasta_ = rango.hasta;
    vendedores_.reset();

    const QString nombre = etiqueta(p_.comparar);
    avanza(nombre);
    listaGrupos();
    filas_.importes.assign(filas_.cantidad(), Moneda());
    if (filas_.cantidad() > 0 && !comprobantes_.isEmpty()) leeMovimientos();
    QHash<QString, Moneda> totales;
    for (qsizetype g = 0; g < filas_.grupos.size(); ++g) {
        const QString& grupo = filas_.grupos.at(g);
        avanza(nombre + QStringLiteral(": ") + grupo);
        const Moneda total = filas_.importes[static_cast<size_t>(g)];
        if (!total.esCero()) totales.insert(grupo, total);
    }
    return totales;
}

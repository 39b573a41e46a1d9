/*
 * Computes the share, ABC class and comparison columns and formats their text. The arithmetic
 * works on money in ten-thousandths held in 128 bits, so products with 10 000 and long sums cannot
 * overflow before rounding. participaciones fills one list's shares in order, carrying the exact
 * running sum. anteriores and totalAnterior give the earlier totals the shown sign and rank them.
 * variacionPorcentual and textoPorcentaje turn values into printed percentages.
 */
#include "ColumnasReporte.h"
#include "base/Fechas.h"
#include <algorithm>
#include <limits>

namespace {
// Sums of many amounts and their products with 10 000 leave 64 bits.
__extension__ typedef __int128 Entero;

// n / d rounded half up, for n >= 0 and d > 0.
Entero divideRedondeando(Entero n, Entero d) { return (2 * n + d) / (2 * d); }

// The running share of `acumulado` over `base`, in hundredths of a percent.
qint64 centesimas(Entero acumulado, Entero base) { return qint64(divideRedondeando(acumulado * 10000, base)); }

// The class of a line whose running share before it is `antes` of `base`:
// A under 80 %, B under 95 %, C the rest (compared exactly).
QChar clase(Entero antes, Entero base) {
    // Cross-multiplied so the 80 % and 95 % limits are tested exactly, without division.
    if (antes * 100 < base * 80) return u'A';
    if (antes * 100 < base * 95) return u'B';
    return u'C';
}

// Thousands marks on a number's digits: "1250" -> "1.250".
QString conMiles(QString digitos) {
    // Inserting from the right keeps the earlier positions valid: "1250000" becomes "1250.000",
    // then "1.250.000".
    for (qsizetype i = digitos.size() - 3; i > 0; i -= 3) digitos.insert(i, u'.');
    return digitos;
}
}  // namespace

namespace ColumnasReporte {
void participaciones(QList<GrupoReporte>& lineas) {
    Entero base = 0;
    for (const GrupoReporte& g : lineas)
        if (g.total > Moneda()) base += g.total.diezmilesimos();
    Entero acumulado = 0;
    qint64 impreso = 0;  // the printed running share before the line
    for (GrupoReporte& g : lineas) {
        g.participacion = Participacion{};
        // Reset first, so a line skipped here keeps no share from an earlier call.
        if (base == 0 || !(g.total > Moneda())) continue;
        Participacion& p = g.participacion;
        p.tiene = true;
        // The class uses the exact running sum before this line is added.
        if (!g.esOtros()) p.clase = clase(acumulado, base);
        acumulado += g.total.diezmilesimos();
        p.acumulado = centesimas(acumulado, base);
        // Example with three totals of 1: the running shares round to 3333, 6667 and 10000, so the
        // printed shares are 3333, 3334 and 3333, adding up to 100,00 %.
        p.porcentaje = p.acumulado - impreso;
        impreso = p.acumulado;
    }
}

void anteriores(QList<GrupoReporte>& grupos, const TotalesAnteriores& a, bool invertido) {
    const auto conSigno = [invertido](Moneda m) { return invertido ? -m : m; };
    QList<std::pair<Moneda, QString>> orden;
    for (auto it = a.totales.cbegin(); it != a.totales.cend(); ++it)
        if (!it.value().esCero()) orden.append({conSigno(it.value()), it.key()});
    std::sort(orden.begin(), orden.end(), [](const auto& x, const auto& y) {
        if (x.first != y.first) return x.first > y.first;
        return x.second < y.second;
    });
    QHash<QString, int> puestos;
    // Positions are 1-based, in the sorted order.
    for (qsizetype i = 0; i < orden.size(); ++i) puestos.insert(orden[i].second, int(i + 1));
    for (GrupoReporte& g : grupos) {
        g.anterior = conSigno(a.totales.value(g.codigo));
        // A code missing from the ranking gets 0, which textoMovimiento shows as "nuevo".
        g.puestoAnterior = puestos.value(g.codigo, 0);
    }
}

Moneda totalAnterior(const TotalesAnteriores& a, bool invertido) {
    Moneda t;
    for (const Moneda& m : a.totales) t += m;
    return invertido ? -t : t;
}

void compruebaVariaciones(const DatosReporte& d) {
    for (const QList<GrupoReporte>* lista : {&d.filas, &d.mostrados})
        for (const GrupoReporte& g : *lista) static_cast<void>(g.total - g.anterior);
    static_cast<void>(d.totalMostrado - d.totalAnterior);
}

std::optional<qint64> variacionPorcentual(Moneda actual, Moneda anterior) {
    if (anterior.esCero()) return std::nullopt;
    const Entero diferencia = Entero(actual.diezmilesimos()) - anterior.diezmilesimos();
    const Entero tamano = anterior.diezmilesimos() < 0 ? -Entero(anterior.diezmilesimos()) : Entero(anterior.diezmilesimos());
    // The magnitude is rounded half up, then the sign is restored, which gives half away from
    // zero. Example: 150 over 100 gives 5000, that is 50,00 %.
    const Entero magnitud = divideRedondeando((diferencia < 0 ? -diferencia : diferencia) * 10000, tamano);
    const Entero tope = std::numeric_limits<qint64>::max();
    const qint64 v = qint64(std::min(magnitud, tope));
    return diferencia < 0 ? -v : v;
}

QString textoMovimiento(int puesto, int puestoAnterior) {
    if (puestoAnterior <= 0) return QStringLiteral("nuevo");
    if (puestoAnterior > puesto) return QStringLiteral("▲%1").arg(puestoAnterior - puesto);
    if (puestoAnterior < puesto) return QStringLiteral("▼%1").arg(puesto - puestoAnterior);
    return QStringLiteral("=");
}

QString textoPorcentaje(qint64 centesimas) {
    // Negating through unsigned also covers the smallest qint64, whose negation does not fit.
    const quint64 a = centesimas < 0 ? 0 - quint64(centesimas) : quint64(centesimas);
    // Example: -123456 prints "-1.234,56 %".
    return (centesimas < 0 ? QStringLiteral("-") : QString()) + conMiles(QString::number(a / 100)) + u',' +
           QStringLiteral("%1").arg(a % 100, 2, 10, QChar(u'0')) + QStringLiteral(" %");
}

QStringList titulos(bool conComparacion) {
    QStringList t{QStringLiteral("% del total"), QStringLiteral("% acumulado"), QStringLiteral("Clase")};
    if (conComparacion)
        t << QStringLiteral("Total anterior") << QStringLiteral("Variación") << QStringLiteral("Var. %")
          << QStringLiteral("Puesto anterior") << QStringLiteral("Movimiento");
    return t;
}

QStringList leyenda(bool conComparacion) {
    QStringList l{QStringLiteral("% del total: el total de la línea sobre la suma de los totales positivos; las líneas "
                                 "con total negativo o cero no participan (—). Clase: A mientras el % acumulado antes "
                                 "del grupo es menor que 80 %, B mientras es menor que 95 %, C el resto; «Otros» no lleva clase.")};
    if (conComparacion)
        l << QStringLiteral("Puesto anterior: entre los totales del rango comparado. ▲n: subió n puestos; ▼n: bajó n "
                            "puestos; =: mismo puesto; nuevo: sin movimiento en el rango comparado. Var. %: sobre el "
                            "total anterior (— cuando es 0).");
    return l;
}

QString textoComparacion(const TotalesAnteriores& a) {
    const QStringList& tipos = textosComparar();
    // value() gives an empty text for an index out of range.
    const QString tipo = tipos.value(int(a.tipo));
    return QStringLiteral("Comparado con: %1 al %2 (%3)").arg(Fechas::textoCorto(a.desde), Fechas::textoCorto(a.hasta), tipo);
}
}  // namespace ColumnasReporte

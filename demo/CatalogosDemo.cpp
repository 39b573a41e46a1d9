/*
 * Builds the chart of accounts for the demo database from a built-in plan. The plan is split into
 * headings (codes with fewer than three dots) and detail accounts. `armaPlan` then either samples
 * the detail accounts evenly down to the requested count or appends numbered copies under the
 * third-level headings until the count is reached. Finally it merges the detail accounts with the
 * headings that still have a detail account beneath them, sorted by code. `codigoTipo` gives the
 * code of a voucher type, with a fixed fallback when it has none.
 */
#include "CatalogosDemo.h"

#include <algorithm>
#include <utility>

namespace demo {

namespace {

// One row of the built-in plan, as UTF-8 literals converted on use.
struct CuentaBase {
    const char* codigo;
    const char* descripcion;
};

// The default chart of accounts, in code order.
const CuentaBase kPlan[] = {
    {"1", "ACTIVO"},
    {"1.1", "Activo corriente"},
    {"1.1.01", "Caja y bancos"},
    {"1.1.01.001", "Caja"},
    {"1.1.01.002", "Caja chica"},
    {"1.1.01.003", "Fondo fijo"},
    {"1.1.01.004", "Banco Nación cuenta corriente"},
    {"1.1.01.005", "Banco Provincia cuenta corriente"},
    {"1.1.01.006", "Banco Galicia cuenta corriente"},
    {"1.1.01.007", "Valores a depositar"},
    {"1.1.02", "Inversiones temporarias"},
    {"1.1.02.001", "Plazos fijos"},
    {"1.1.02.002", "Fondos comunes de inversión"},
    {"1.1.03", "Créditos por ventas"},
    {"1.1.03.001", "Deudores por ventas"},
    {"1.1.03.002", "Documentos a cobrar"},
    {"1.1.03.003", "Deudores morosos"},
    {"1.1.03.004", "Tarjetas de crédito a cobrar"},
    {"1.1.03.005", "Previsión para deudores incobrables"},
    {"1.1.04", "Otros créditos"},
    {"1.1.04.001", "IVA crédito fiscal"},
    {"1.1.04.002", "Retenciones de IVA sufridas"},
    {"1.1.04.003", "Percepciones de ingresos brutos sufridas"},
    {"1.1.04.004", "Anticipos de impuesto a las ganancias"},
    {"1.1.04.005", "Seguros pagados por adelantado"},
    {"1.1.05", "Bienes de cambio"},
    {"1.1.05.001", "Mercaderías"},
    {"1.1.05.002", "Mercaderías en tránsito"},
    {"1.1.05.003", "Materias primas"},
    {"1.1.05.004", "Anticipos a proveedores"},
    {"1.2", "Activo no corriente"},
    {"1.2.01", "Bienes de uso"},
    {"1.2.01.001", "Inmuebles"},
    {"1.2.01.002", "Rodados"},
    {"1.2.01.003", "Muebles y útiles"},
    {"1.2.01.004", "Instalaciones"},
    {"1.2.01.005", "Equipos de computación"},
    {"1.2.01.006", "Amortización acumulada inmuebles"},
    {"1.2.01.007", "Amortización acumulada rodados"},
    {"1.2.01.008", "Amortización acumulada muebles y útiles"},
    {"1.2.02", "Activos intangibles"},
    {"1.2.02.001", "Marcas y patentes"},
    {"1.2.02.002", "Software"},
    {"1.2.03", "Inversiones permanentes"},
    {"1.2.03.001", "Acciones de otras sociedades"},
    {"1.2.03.002", "Inversiones en sociedades vinculadas"},
    {"2", "PASIVO"},
    {"2.1", "Pasivo corriente"},
    {"2.1.01", "Deudas comerciales"},
    {"2.1.01.001", "Proveedores"},
    {"2.1.01.002", "Documentos a pagar"},
    {"2.1.01.003", "Acreedores varios"},
    {"2.1.01.004", "Anticipos de clientes"},
    {"2.1.02", "Deudas bancarias y financieras"},
    {"2.1.02.001", "Adelantos en cuenta corriente"},
    {"2.1.02.002", "Préstamos bancarios"},
    {"2.1.02.003", "Intereses a pagar"},
    {"2.1.02.004", "Tarjetas de crédito a pagar"},
    {"2.1.03", "Deudas fiscales"},
    {"2.1.03.001", "IVA débito fiscal"},
    {"2.1.03.002", "IVA a pagar"},
    {"2.1.03.003", "Ingresos brutos a pagar"},
    {"2.1.03.004", "Impuesto a las ganancias a pagar"},
    {"2.1.03.005", "Retenciones a depositar"},
    {"2.1.04", "Deudas sociales"},
    {"2.1.04.001", "Sueldos a pagar"},
    {"2.1.04.002", "Cargas sociales a pagar"},
    {"2.1.04.003", "Sindicato a pagar"},
    {"2.1.04.004", "Provisión SAC y vacaciones"},
    {"2.1.05", "Otras deudas"},
    {"2.1.05.001", "Dividendos a pagar"},
    {"2.1.05.002", "Honorarios de directores a pagar"},
    {"2.2", "Pasivo no corriente"},
    {"2.2.01", "Deudas financieras a largo plazo"},
    {"2.2.01.001", "Préstamo de O'Higgins S.A."},
    {"2.2.01.002", "Préstamos hipotecarios"},
    {"2.2.02", "Previsiones"},
    {"2.2.02.001", "Previsión para juicios laborales"},
    {"2.2.02.002", "Previsión para garantías"},
    {"3", "PATRIMONIO NETO"},
    {"3.1", "Capital"},
    {"3.1.01", "Capital social"},
    {"3.1.01.001", "Capital suscripto"},
    {"3.1.01.002", "Aportes irrevocables"},
    {"3.2", "Resultados acumulados"},
    {"3.2.01", "Reservas y resultados"},
    {"3.2.01.001", "Reserva legal"},
    {"3.2.01.002", "Reserva facultativa"},
    {"3.2.01.003", "Resultados no asignados"},
    {"3.2.01.004", "Resultado del ejercicio"},
    {"4", "INGRESOS"},
    {"4.1", "Ingresos operativos"},
    {"4.1.01", "Ventas"},
    {"4.1.01.001", "Ventas de mercaderías"},
    {"4.1.01.002", "Ventas de servicios"},
    {"4.1.01.003", "Ventas al exterior"},
    {"4.1.01.004", "Devoluciones sobre ventas"},
    {"4.1.01.005", "Bonificaciones sobre ventas"},
    {"4.1.01.006", "Fletes cobrados"},
    {"4.2", "Otros ingresos"},
    {"4.2.01", "Ingresos financieros"},
    {"4.2.01.001", "Intereses ganados"},
    {"4.2.01.002", "Diferencias de cambio positivas"},
    {"4.2.01.003", "Descuentos obtenidos"},
    {"4.2.02", "Ingresos varios"},
    {"4.2.02.001", "Recupero de deudores incobrables"},
    {"4.2.02.002", "Alquileres ganados"},
    {"4.2.02.003", "Resultado por venta de bienes de uso"},
    {"5", "EGRESOS"},
    {"5.1", "Costo de ventas"},
    {"5.1.01", "Costo de mercaderías"},
    {"5.1.01.001", "Costo de mercaderías vendidas"},
    {"5.1.01.002", "Compras de mercaderías"},
    {"5.1.01.003", "Fletes sobre compras"},
    {"5.1.01.004", "Devoluciones sobre compras"},
    {"5.2", "Gastos de comercialización"},
    {"5.2.01", "Gastos de ventas"},
    {"5.2.01.001", "Comisiones a vendedores"},
    {"5.2.01.002", "Publicidad y propaganda"},
    {"5.2.01.003", "Fletes y acarreos"},
    {"5.2.01.004", "Deudores incobrables"},
    {"5.2.01.005", "Impuesto a los ingresos brutos"},
    {"5.2.01.006", "Viáticos y movilidad"},
    {"5.3", "Gastos de administración"},
    {"5.3.01", "Gastos de personal"},
    {"5.3.01.001", "Sueldos y jornales"},
    {"5.3.01.002", "Cargas sociales"},
    {"5.3.01.003", "Indemnizaciones"},
    {"5.3.01.004", "Capacitación del personal"},
    {"5.3.02", "Gastos generales"},
    {"5.3.02.001", "Alquileres pagados"},
    {"5.3.02.002", "Energía eléctrica"},
    {"5.3.02.003", "Gas y agua"},
    {"5.3.02.004", "Teléfono e internet"},
    {"5.3.02.005", "Papelería y útiles de oficina"},
    {"5.3.02.006", "Honorarios profesionales"},
    {"5.3.02.007", "Seguros"},
    {"5.3.02.008", "Mantenimiento y reparaciones"},
    {"5.3.02.009", "Limpieza"},
    {"5.3.02.010", "Amortizaciones de bienes de uso"},
    {"5.3.02.011", "Impuestos y tasas"},
    {"5.4", "Gastos financieros"},
    {"5.4.01", "Intereses y comisiones"},
    {"5.4.01.001", "Intereses pagados"},
    {"5.4.01.002", "Diferencias de cambio negativas"},
    {"5.4.01.003", "Comisiones y gastos bancarios"},
    {"5.4.01.004", "Impuesto a los débitos y créditos bancarios"},
    {"5.5", "Otros egresos"},
    {"5.5.01", "Egresos varios"},
    {"5.5.01.001", "Donaciones"},
    {"5.5.01.002", "Multas y recargos"},
};

bool esTitulo(const QString& codigo) { return codigo.count(u'.') < 3; }

// The default chart split into its heading and its detail accounts.
void separaPlanBase(std::vector<Cuenta>& titulos, std::vector<Cuenta>& detalle) {
    // Appends to both vectors without clearing them and keeps the table's order, so both come out
    // sorted by code.
    for (const auto& b : kPlan) {
        Cuenta c{QString::fromUtf8(b.codigo), QString::fromUtf8(b.descripcion), false};
        c.titulo = esTitulo(c.codigo);
        (c.titulo ? titulos : detalle).push_back(c);
    }
}

// `cuentas` detail accounts spread evenly over `detalle` (cuentas < its size).
std::vector<Cuenta> muestraPareja(const std::vector<Cuenta>& detalle, int cuentas) {
    // Needs 0 < `cuentas` < the detail count. The product is widened to 64 bits before dividing so
    // it cannot overflow. Example: 12 accounts sampled to 4 pick indices 0, 3, 6 and 9. Because
    // the step exceeds 1, no account is picked twice.
    const int base = static_cast<int>(detalle.size());
    std::vector<Cuenta> elegidas;
    for (int i = 0; i < cuentas; ++i)
        elegidas.push_back(detalle[static_cast<size_t>(static_cast<qint64>(i) * base / cuentas)]);
    return elegidas;
}

// Adds `extra` numbered detail accounts under the third-level headings in
// turn, each named after an existing account of its heading and a round.
void agregaCuentasNumeradas(const std::vector<Cuenta>& titulos, std::vector<Cuenta>& detalle, int extra) {
    // Third-level headings, each with its detail accounts.
    std::vector<std::pair<QString, std::vector<Cuenta>>> grupos;
    // Third-level headings are the codes with exactly two dots, such as "1.1.01".
    for (const auto& t : titulos)
        if (t.codigo.count(u'.') == 2) grupos.push_back({t.codigo, {}});
    // The dot after the prefix keeps "1.1.01" from claiming accounts of a heading such as
    // "1.1.010".
    for (const auto& d : detalle)
        for (auto& g : grupos)
            if (d.codigo.startsWith(g.first + u'.')) g.second.push_back(d);
    // Numbering continues after the accounts a heading already has: a heading with 7 accounts gets
    // .008 next.
    std::vector<int> siguiente(grupos.size());
    for (size_t g = 0; g < grupos.size(); ++g) siguiente[g] = static_cast<int>(grupos[g].second.size()) + 1;
    for (int k = 0; k < extra; ++k) {
        // Headings are served in turn, so extra accounts spread one per heading before any heading
        // gets a second.
        const size_t g = static_cast<size_t>(k) % grupos.size();
        const auto& modelos = grupos[g].second;
        const int n = siguiente[g]++;
        // The existing accounts serve as models in turn. With 7 of them, n = 8 copies the first
        // with " 2" and n = 15 copies it with " 3". `modelos` holds only the original accounts,
        // since new ones are not added to `grupos`.
        const int vuelta = (n - 1) / static_cast<int>(modelos.size()) + 1;  // 2, 3, ...
        const Cuenta& m = modelos[static_cast<size_t>((n - 1) % static_cast<int>(modelos.size()))];
        // The suffix is padded with zeros to three digits, matching the built-in codes.
        detalle.push_back({grupos[g].first + QStringLiteral(".%1").arg(n, 3, 10, QLatin1Char('0')),
                           m.descripcion + u' ' + QString::number(vuelta), false});
    }
}

// The headings that are a prefix of some detail account, and those accounts, by code.
std::vector<Cuenta> unePorCodigo(const std::vector<Cuenta>& titulos, const std::vector<Cuenta>& detalle) {
    std::vector<Cuenta> plan;
    for (const auto& t : titulos) {
        // The trailing dot keeps a heading from matching a longer sibling code that merely starts
        // with the same characters.
        const QString prefijo = t.codigo + u'.';
        // Drops headings left without any detail account, which happens when sampling removed all
        // of them.
        if (std::any_of(detalle.begin(), detalle.end(), [&](const Cuenta& d) { return d.codigo.startsWith(prefijo); }))
            plan.push_back(t);
    }
    plan.insert(plan.end(), detalle.begin(), detalle.end());
    // Plain string order puts each heading before its accounts, since a prefix sorts first, and
    // the zero-padded suffixes keep detail codes in numeric order.
    std::sort(plan.begin(), plan.end(), [](const Cuenta& a, const Cuenta& b) { return a.codigo < b.codigo; });
    return plan;
}

}  // namespace

std::vector<Cuenta> armaPlan(int cuentas) {
    std::vector<Cuenta> titulos, detalle;
    separaPlanBase(titulos, detalle);
    const int base = static_cast<int>(detalle.size());
    // A `cuentas` of zero or below, or equal to the built-in detail count, keeps the built-in
    // detail accounts unchanged.
    if (cuentas > 0 && cuentas < base)
        detalle = muestraPareja(detalle, cuentas);
    else if (cuentas > base)
        agregaCuentasNumeradas(titulos, detalle, cuentas - base);
    return unePorCodigo(titulos, detalle);
}

QString codigoTipo(const TipoComprobante& t) {
    // A type without a code gets a fixed code built from `QChar(0xFF)` followed by "RS".
    return t.codigo ? QString::fromLatin1(t.codigo) : QString(QChar(0xFF)) + QStringLiteral("RS");
}

}  // namespace demo

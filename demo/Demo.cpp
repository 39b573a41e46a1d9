#include "Demo.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Deterministic generator (splitmix64): the same seed gives the same sequence
// on every platform and compiler. Only integer arithmetic.
class Azar {
public:
    explicit Azar(quint64 semilla) : x_(semilla) {}
    quint64 siguiente() {
        quint64 z = (x_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, n), n > 0 (the modulo bias is below 2^-40 for our n).
    quint64 menor(quint64 n) { return siguiente() % n; }
    // Uniform in [a, b].
    qint64 entre(qint64 a, qint64 b) { return a + static_cast<qint64>(menor(static_cast<quint64>(b - a + 1))); }
    bool porMil(int p) { return menor(1000) < static_cast<quint64>(p); }

private:
    quint64 x_;
};

// Choice among items by integer weights.
class Ponderado {
public:
    void agrega(int item, quint64 peso) {
        if (peso == 0) return;
        total_ += peso;
        items_.push_back(item);
        acum_.push_back(total_);
    }
    bool vacio() const { return items_.empty(); }
    int elige(Azar& a) const {
        const quint64 r = a.menor(total_);
        const auto it = std::upper_bound(acum_.begin(), acum_.end(), r);
        return items_[static_cast<size_t>(it - acum_.begin())];
    }

private:
    std::vector<int> items_;
    std::vector<quint64> acum_;
    quint64 total_ = 0;
};

// ---------------------------------------------------------------------------
// Chart of accounts. A code with fewer than four segments is a heading
// account (Titulo = 1); journal lines post to detail accounts only.
struct CuentaBase {
    const char* codigo;
    const char* descripcion;
};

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

struct Cuenta {
    QString codigo, descripcion;
    bool titulo = false;
};

bool esTitulo(const QString& codigo) { return codigo.count(u'.') < 3; }

// The chart: the default one (cuentas == 0), an evenly spread subset of its
// detail accounts, or all of them plus numbered accounts added under the
// third-level headings in turn. Headings are kept when they are a prefix of a
// kept detail account. Sorted by code.
std::vector<Cuenta> armaPlan(int cuentas) {
    std::vector<Cuenta> titulos, detalle;
    for (const auto& b : kPlan) {
        Cuenta c{QString::fromUtf8(b.codigo), QString::fromUtf8(b.descripcion), false};
        c.titulo = esTitulo(c.codigo);
        (c.titulo ? titulos : detalle).push_back(c);
    }
    const int base = static_cast<int>(detalle.size());
    if (cuentas > 0 && cuentas < base) {
        std::vector<Cuenta> elegidas;
        for (int i = 0; i < cuentas; ++i)
            elegidas.push_back(detalle[static_cast<size_t>(static_cast<qint64>(i) * base / cuentas)]);
        detalle = std::move(elegidas);
    } else if (cuentas > base) {
        // Third-level headings, each with its detail accounts.
        std::vector<std::pair<QString, std::vector<Cuenta>>> grupos;
        for (const auto& t : titulos)
            if (t.codigo.count(u'.') == 2) grupos.push_back({t.codigo, {}});
        for (const auto& d : detalle)
            for (auto& g : grupos)
                if (d.codigo.startsWith(g.first + u'.')) g.second.push_back(d);
        std::vector<int> siguiente(grupos.size());
        for (size_t g = 0; g < grupos.size(); ++g) siguiente[g] = static_cast<int>(grupos[g].second.size()) + 1;
        for (int k = 0; k < cuentas - base; ++k) {
            const size_t g = static_cast<size_t>(k) % grupos.size();
            const auto& modelos = grupos[g].second;
            const int n = siguiente[g]++;
            const int vuelta = (n - 1) / static_cast<int>(modelos.size()) + 1;  // 2, 3, ...
            const Cuenta& m = modelos[static_cast<size_t>((n - 1) % static_cast<int>(modelos.size()))];
            detalle.push_back({grupos[g].first + QStringLiteral(".%1").arg(n, 3, 10, QLatin1Char('0')),
                               m.descripcion + u' ' + QString::number(vuelta), false});
        }
    }
    std::vector<Cuenta> plan;
    for (const auto& t : titulos) {
        const QString prefijo = t.codigo + u'.';
        if (std::any_of(detalle.begin(), detalle.end(), [&](const Cuenta& d) { return d.codigo.startsWith(prefijo); }))
            plan.push_back(t);
    }
    plan.insert(plan.end(), detalle.begin(), detalle.end());
    std::sort(plan.begin(), plan.end(), [](const Cuenta& a, const Cuenta& b) { return a.codigo < b.codigo; });
    return plan;
}

// ---------------------------------------------------------------------------
// Sellers (4-character codes, as Funciones.FormateaCodigo leaves them).
struct VendedorBase {
    const char* id;
    const char* nombre;
};
const VendedorBase kVendedores[] = {
    {"0001", "Juan Carlos Martínez"}, {"0002", "María Fernanda López"},  {"0003", "Roberto Gómez"},
    {"0004", "Ana Laura Fernández"},  {"0005", "Diego Sebastián Pérez"}, {"0006", "Lucía Rodríguez"},
    {"0007", "Martín Alejandro Sánchez"}, {"0008", "Sofía D'Alessandro"}, {"0009", "Gabriela Romero"},
    {"0010", "Pablo Ezequiel Díaz"},  {"0011", "Valeria Castro"},        {"0012", "Hernán Gutiérrez"},
};

// ---------------------------------------------------------------------------
// Voucher types. A voucher of a type with a side ('D' or 'H') has one line on
// that side (an account of `unico`) and its other lines on the other side
// (accounts of `multiple`, plus the VAT line when `iva` is set and the
// voucher has three lines or more). A type without a side ("Asiento manual")
// splits its lines freely between both sides over all detail accounts.
struct TipoCpte {
    const char* codigo;  // nullptr: the hidden code "ÿRS"
    const char* descripcion;
    int sistema;          // ordering key of the voucher-type list
    int peso;             // weight among the vouchers; 0: never used by detail vouchers
    int vendedorPorMil;   // chance that the voucher carries a seller
    char lado;            // side of the single line: 'D', 'H' or 0 (free)
    const char* unico;    // account prefixes, separated by '|'
    const char* multiple;
    const char* iva;      // VAT account, or ""
};

const TipoCpte kTipos[] = {
    {"AS", "Asiento manual", 10, 8, 200, 0, "", "", ""},
    {"DB", "Depósito bancario", 8, 5, 0, 'D', "1.1.01.004|1.1.01.005|1.1.01.006", "1.1.01.001|1.1.01.007", ""},
    {"FC", "Factura de venta", 1, 30, 1000, 'D', "1.1.03", "4.1.01", "2.1.03.001"},
    {"FP", "Factura de proveedor", 5, 12, 150, 'H', "2.1.01.001|2.1.01.003",
     "5.1.01|5.2.01|5.3.02|1.2.01|1.1.05", "1.1.04.001"},
    {"LS", "Liquidación de sueldos", 9, 3, 0, 'H', "2.1.04", "5.3.01|5.2.01.001", ""},
    {"NC", "Nota de Crédito (ventas)", 3, 5, 1000, 'H', "1.1.03", "4.1.01.004|4.1.01.005|4.1.01.001", "2.1.03.001"},
    {"ND", "Nota de Débito", 2, 3, 1000, 'D', "1.1.03", "4.1.01|4.2.01", "2.1.03.001"},
    {"NP", "Nota de crédito de proveedor", 6, 2, 100, 'D', "2.1.01.001", "5.1.01.004|5.3.02", "1.1.04.001"},
    {"OP", "Orden de pago", 7, 10, 100, 'D', "2.1.01|2.1.03|2.1.04|2.1.05", "1.1.01", ""},
    {"RC", "Recibo de cobranza", 4, 22, 1000, 'H', "1.1.03", "1.1.01|1.1.04.002|1.1.04.003", ""},
    {"RE", "Remito", 11, 0, 0, 0, "", "", ""},
    {nullptr, "Asiento resumen", 0, 0, 200, 0, "", "", ""},
};
constexpr int kTipoManual = 0;                                        // "AS": the layout of summary vouchers of "ÿRS"
constexpr int kTipoOculto = static_cast<int>(std::size(kTipos)) - 1;  // "ÿRS"

QString codigoTipo(const TipoCpte& t) {
    return t.codigo ? QString::fromLatin1(t.codigo) : QString(QChar(0xFF)) + QStringLiteral("RS");
}

constexpr int kResumenPorMil = 50;         // chance that a voucher is a summary voucher (all lines EsResumen = 1)
constexpr int kResumenOcultoPorMil = 300;  // chance that a summary voucher has the hidden type "ÿRS"
constexpr int kFilasPorSentencia = 64;     // journal lines per INSERT statement

// ---------------------------------------------------------------------------
// Database helpers.

[[noreturn]] void falla(const QString& que, const QSqlError& e) {
    throw std::runtime_error(QStringLiteral("%1: %2").arg(que, e.text()).toStdString());
}

void ejecuta(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql)) falla(QStringLiteral("Error al ejecutar \"%1\"").arg(sql.simplified()), q.lastError());
}

QSqlQuery prepara(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) falla(QStringLiteral("Error al preparar \"%1\"").arg(sql.simplified()), q.lastError());
    return q;
}

void ejecuta(QSqlQuery& q) {
    if (!q.exec()) falla(QStringLiteral("Error al ejecutar \"%1\"").arg(q.lastQuery().simplified()), q.lastError());
}

// Character column as the program's own SQLite tables have them.
QString texto(const char* columna, int n, const char* resto = "") {
    return QStringLiteral("%1 NVARCHAR(%2) COLLATE NOCASE %3 CHECK(length(%1) <= %2)")
        .arg(QLatin1String(columna), QString::number(n), QLatin1String(resto))
        .simplified();
}

QStringList esquema() {
    const QString fecha = QStringLiteral(
        "FECHA DATETIME NOT NULL CHECK(FECHA GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "
        "FECHA GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]')");
    return {
        QStringLiteral("CREATE TABLE MA_CUENTAS (%1, %2, Titulo BIT NOT NULL DEFAULT 0 CHECK(Titulo IN (0, 1)))")
            .arg(texto("Codigo", 15, "NOT NULL PRIMARY KEY"), texto("Descripcion", 100)),
        QStringLiteral("CREATE TABLE TA_VENDEDORES (%1, %2)")
            .arg(texto("IdVendedor", 4, "NOT NULL PRIMARY KEY"), texto("Nombre", 50)),
        QStringLiteral("CREATE VIEW V_TA_Vendedores AS SELECT IdVendedor, Nombre FROM TA_VENDEDORES"),
        QStringLiteral("CREATE TABLE TA_Comprobantes (%1, %2, Sistema INTEGER NOT NULL)")
            .arg(texto("Codigo", 3, "NOT NULL PRIMARY KEY"), texto("Descripcion", 50)),
        QStringLiteral("CREATE TABLE TA_CONFIGURACION (ID INTEGER PRIMARY KEY, %1, %2)")
            .arg(texto("CLAVE", 50, "NOT NULL"), texto("Valor", 255)),
        QStringLiteral("CREATE TABLE MV_ASIENTOS (ID INTEGER PRIMARY KEY, Asiento INTEGER NOT NULL, %1, %2, %3, "
                       "IMPORTE REAL NOT NULL, %4, %5, EsResumen BIT NOT NULL DEFAULT 0 CHECK(EsResumen IN (0, 1)))")
            .arg(texto("Cuenta", 15, "NOT NULL"), fecha, texto("[DEBE-HABER]", 1, "NOT NULL"),
                 texto("IdVendedor", 4), texto("TC", 3, "NOT NULL")),
    };
}

// ---------------------------------------------------------------------------
// Journal generation.

struct Linea {
    int cuenta;  // index into the chart
    bool haber;
    qint64 centavos;
};

// Splits total (>= k) cents into k positive parts.
void reparte(Azar& a, qint64 total, int k, std::vector<qint64>& partes) {
    partes.assign(static_cast<size_t>(k), 0);
    if (k == 1) {
        partes[0] = total;
        return;
    }
    qint64 pesos[8];
    qint64 suma = 0;
    for (int i = 0; i < k; ++i) suma += (pesos[i] = a.entre(1, 1000));
    qint64 resto = total;
    for (int i = 0; i < k - 1; ++i) {
        partes[static_cast<size_t>(i)] = 1 + (total - k) * pesos[i] / suma;
        resto -= partes[static_cast<size_t>(i)];
    }
    partes[static_cast<size_t>(k - 1)] = resto;  // >= 1, see the bound of the floors
}

// Total of a voucher in cents: $10 to $999,999.99, mostly hundreds and thousands.
qint64 totalAsiento(Azar& a) {
    static const int pesos[] = {10, 35, 35, 17, 3};  // 10^3 .. 10^7 cents
    int r = static_cast<int>(a.menor(100)), k = 0;
    while (r >= pesos[k]) r -= pesos[k++];
    qint64 desde = 1000;
    for (int i = 0; i < k; ++i) desde *= 10;
    return a.entre(desde, desde * 10 - 1);
}

// Lines of a voucher: 2 to 6, mostly 2 or 3.
int lineasAsiento(Azar& a) {
    static const int pesos[] = {35, 35, 18, 8, 4};
    int r = static_cast<int>(a.menor(100)), k = 0;
    while (r >= pesos[k]) r -= pesos[k++];
    return k + 2;
}

class Generador {
public:
    Generador(const std::vector<Cuenta>& plan, quint64 semilla) : plan_(plan), azar_(semilla) {
        // A weight per detail account (1 .. 400), so rankings have leaders.
        std::vector<quint64> peso(plan.size(), 0);
        for (size_t i = 0; i < plan.size(); ++i)
            if (!plan[i].titulo) {
                const quint64 w = 1 + azar_.menor(20);
                peso[i] = w * w;
            }
        auto pool = [&](const char* prefijos) {
            Ponderado p;
            const QStringList lista = QString::fromLatin1(prefijos).split(u'|', Qt::SkipEmptyParts);
            for (size_t i = 0; i < plan.size(); ++i) {
                if (plan[i].titulo) continue;
                for (const auto& pre : lista)
                    if (plan[i].codigo == pre || plan[i].codigo.startsWith(pre + u'.')) {
                        p.agrega(static_cast<int>(i), peso[i]);
                        break;
                    }
            }
            if (p.vacio())  // the chart lacks these accounts: any detail account
                for (size_t i = 0; i < plan.size(); ++i) p.agrega(static_cast<int>(i), peso[i]);
            return p;
        };
        todas_ = pool("");
        for (const auto& t : kTipos) {
            Pools ps{pool(t.unico), pool(t.multiple), -1};
            for (size_t i = 0; i < plan.size(); ++i)
                if (*t.iva && !plan[i].titulo && plan[i].codigo == QLatin1String(t.iva)) ps.iva = static_cast<int>(i);
            pools_.push_back(std::move(ps));
        }
        for (int i = 0; i < static_cast<int>(std::size(kTipos)); ++i) tipos_.agrega(i, static_cast<quint64>(kTipos[i].peso));
        for (int i = 0; i < static_cast<int>(std::size(kVendedores)); ++i) vendedores_.agrega(i, 1 + azar_.menor(10));
    }

    // The next voucher with at most `maximo` lines (>= 2), never leaving one
    // line alone after it when `maximo` is the rest of the journal.
    void asiento(qint64 maximo) {
        int n = lineasAsiento(azar_);
        if (n > maximo) n = static_cast<int>(maximo);
        if (maximo - n == 1) n = n < 6 ? n + 1 : n - 1;
        resumen = azar_.porMil(kResumenPorMil);
        tipo = resumen && azar_.porMil(kResumenOcultoPorMil) ? kTipoOculto : tipos_.elige(azar_);
        vendedor = azar_.porMil(kTipos[tipo].vendedorPorMil) ? vendedores_.elige(azar_) : -1;
        const TipoCpte& t = kTipos[tipo == kTipoOculto ? kTipoManual : tipo];
        const Pools& p = pools_[static_cast<size_t>(tipo == kTipoOculto ? kTipoManual : tipo)];
        lineas.clear();
        const qint64 total = totalAsiento(azar_);
        if (t.lado == 0) {
            const int debe = 1 + static_cast<int>(azar_.menor(static_cast<quint64>(n - 1)));
            reparte(azar_, total, debe, partes_);
            for (qint64 c : partes_) lineas.push_back({todas_.elige(azar_), false, c});
            reparte(azar_, total, n - debe, partes_);
            for (qint64 c : partes_) lineas.push_back({todas_.elige(azar_), true, c});
            return;
        }
        // One line on side t.lado, the others on the other side; with VAT, the
        // last of those is the VAT (21 %) of the rest.
        const bool unicoHaber = t.lado == 'H';
        const bool conIva = p.iva >= 0 && n >= 3;
        const int netas = n - 1 - (conIva ? 1 : 0);
        reparte(azar_, total, netas, partes_);
        const qint64 iva = conIva ? (total * 21 + 50) / 100 : 0;
        std::vector<Linea> otras;
        for (qint64 c : partes_) otras.push_back({p.multiple.elige(azar_), !unicoHaber, c});
        if (conIva) otras.push_back({p.iva, !unicoHaber, iva});
        const Linea unica{p.unico.elige(azar_), unicoHaber, total + iva};
        if (unicoHaber) {
            lineas = std::move(otras);
            lineas.push_back(unica);
        } else {
            lineas.push_back(unica);
            lineas.insert(lineas.end(), otras.begin(), otras.end());
        }
    }

    // The voucher just made.
    std::vector<Linea> lineas;
    int tipo = 0;
    int vendedor = -1;
    bool resumen = false;

private:
    struct Pools {
        Ponderado unico, multiple;
        int iva;
    };
    const std::vector<Cuenta>& plan_;
    Azar azar_;
    Ponderado todas_, tipos_, vendedores_;
    std::vector<Pools> pools_;
    std::vector<qint64> partes_;
};

// Working days of 2025, as ISO text.
std::vector<QVariant> diasHabiles() {
    std::vector<QVariant> dias;
    for (QDate d(2025, 1, 1); d.year() == 2025; d = d.addDays(1))
        if (d.dayOfWeek() <= 5) dias.emplace_back(d.toString(QStringLiteral("yyyy-MM-dd")));
    return dias;
}

// ---------------------------------------------------------------------------

void llenaTablas(QSqlDatabase& db, const OpcionesDemo& o) {
    for (const auto* pragma : {"PRAGMA journal_mode = OFF", "PRAGMA synchronous = OFF", "PRAGMA temp_store = MEMORY",
                               "PRAGMA cache_size = -65536", "PRAGMA locking_mode = EXCLUSIVE",
                               "PRAGMA threads = 4"}) {
        QSqlQuery q(db);
        if (!q.exec(QLatin1String(pragma))) falla(QStringLiteral("Error al ejecutar \"%1\"").arg(QLatin1String(pragma)), q.lastError());
    }
    if (!db.transaction()) falla(QStringLiteral("No se pudo iniciar la transacción"), db.lastError());
    for (const auto& s : esquema()) ejecuta(db, s);

    const std::vector<Cuenta> plan = armaPlan(o.cuentas);
    {
        QSqlQuery q = prepara(db, QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion, Titulo) VALUES (?, ?, ?)"));
        for (const auto& c : plan) {
            q.bindValue(0, c.codigo);
            q.bindValue(1, c.descripcion);
            q.bindValue(2, c.titulo ? 1 : 0);
            ejecuta(q);
        }
    }
    {
        QSqlQuery q = prepara(db, QStringLiteral("INSERT INTO TA_VENDEDORES (IdVendedor, Nombre) VALUES (?, ?)"));
        for (const auto& v : kVendedores) {
            q.bindValue(0, QString::fromLatin1(v.id));
            q.bindValue(1, QString::fromUtf8(v.nombre));
            ejecuta(q);
        }
    }
    {
        QSqlQuery q = prepara(db, QStringLiteral("INSERT INTO TA_Comprobantes (Codigo, Descripcion, Sistema) VALUES (?, ?, ?)"));
        for (const auto& t : kTipos) {
            q.bindValue(0, codigoTipo(t));
            q.bindValue(1, QString::fromUtf8(t.descripcion));
            q.bindValue(2, t.sistema);
            ejecuta(q);
        }
    }
    {
        const QString primera = std::find_if(plan.begin(), plan.end(), [](const Cuenta& c) { return !c.titulo; })->codigo;
        const std::pair<QString, QVariant> claves[] = {
            {QStringLiteral("TituloClientes"), primera},
            {QStringLiteral("  NOMBRE "), QStringLiteral("Distribuidora del Sur S.A.")},
            {QStringLiteral("CUIT"), QStringLiteral("30-71234567-9")},
            {QStringLiteral("DOMICILIO"), QStringLiteral("Av. Corrientes 1234, Ciudad de Buenos Aires")},
            {QStringLiteral("EJERCICIO"), QStringLiteral("2025")},
            {QStringLiteral("LOGO"), QVariant(QMetaType::fromType<QString>())},
        };
        QSqlQuery q = prepara(db, QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, Valor) VALUES (?, ?)"));
        for (const auto& [clave, valor] : claves) {
            q.bindValue(0, clave);
            q.bindValue(1, valor);
            ejecuta(q);
        }
    }

    // Journal lines: vouchers in date order over the working days of the year.
    std::vector<QVariant> codigos, vendedores, tipos;
    for (const auto& c : plan) codigos.emplace_back(c.codigo);
    for (const auto& v : kVendedores) vendedores.emplace_back(QString::fromLatin1(v.id));
    for (const auto& t : kTipos) tipos.emplace_back(codigoTipo(t));
    const std::vector<QVariant> dias = diasHabiles();
    const QVariant debe(QStringLiteral("D")), haber(QStringLiteral("H")), sinVendedor(QMetaType::fromType<QString>());
    const QVariant cero(0), uno(1);

    // One prepared statement of kFilasPorSentencia rows, executed over and
    // over; a one-row statement for the last lines. Named placeholders: Qt
    // (6.4) formats a name for every positional bind, which cost nearly half
    // of the build time.
    constexpr int kColumnas = 8;
    std::vector<QString> nombres;
    QStringList filas;
    for (int f = 0; f < kFilasPorSentencia; ++f) {
        QStringList fila;
        for (int c = 0; c < kColumnas; ++c) fila << (nombres.emplace_back(QStringLiteral(":v%1").arg(nombres.size())));
        filas << u'(' + fila.join(QStringLiteral(", ")) + u')';
    }
    const QString insercion = QStringLiteral("INSERT INTO MV_ASIENTOS (Asiento, Cuenta, FECHA, [DEBE-HABER], IMPORTE, "
                                             "IdVendedor, TC, EsResumen) VALUES ");
    QSqlQuery bloque = prepara(db, insercion + filas.join(QStringLiteral(", ")));
    QSqlQuery suelta = prepara(db, insercion + filas.first());
    std::vector<QVariant> pendientes;  // values of the rows not yet written
    pendientes.reserve(nombres.size());
    auto escribe = [&](QSqlQuery& q, size_t desde, size_t cuantos) {
        for (size_t i = 0; i < cuantos; ++i) q.bindValue(nombres[i], pendientes[desde + i]);
        ejecuta(q);
    };

    Generador g(plan, o.semilla);
    const qint64 nDias = static_cast<qint64>(dias.size());
    qint64 hechas = 0, numero = 0;
    while (hechas < o.lineas) {
        g.asiento(o.lineas - hechas);
        const QVariant asiento(++numero);
        const QVariant& fecha = dias[static_cast<size_t>(hechas * nDias / o.lineas)];
        const QVariant& vendedor = g.vendedor < 0 ? sinVendedor : vendedores[static_cast<size_t>(g.vendedor)];
        for (const Linea& l : g.lineas) {
            pendientes.push_back(asiento);
            pendientes.push_back(codigos[static_cast<size_t>(l.cuenta)]);
            pendientes.push_back(fecha);
            pendientes.push_back(l.haber ? haber : debe);
            pendientes.emplace_back(static_cast<double>(l.centavos) / 100.0);
            pendientes.push_back(vendedor);
            pendientes.push_back(tipos[static_cast<size_t>(g.tipo)]);
            pendientes.push_back(g.resumen ? uno : cero);
            if (pendientes.size() == static_cast<size_t>(kFilasPorSentencia * kColumnas)) {
                escribe(bloque, 0, pendientes.size());
                pendientes.clear();
            }
        }
        hechas += static_cast<qint64>(g.lineas.size());
    }
    for (size_t desde = 0; desde < pendientes.size(); desde += kColumnas) escribe(suelta, desde, kColumnas);
    bloque.finish();
    suelta.finish();
    ejecuta(db, QStringLiteral("CREATE INDEX IX_MV_ASIENTOS_Cuenta_Fecha ON MV_ASIENTOS (Cuenta, FECHA)"));
    if (!db.commit()) falla(QStringLiteral("No se pudo confirmar la transacción"), db.lastError());
}

void validaOpciones(const OpcionesDemo& o) {
    if (o.lineas < 0 || o.lineas == 1 || o.lineas > LimitesDemo::maxLineas)
        throw std::runtime_error(QStringLiteral("Cantidad de líneas inválida: %1 (debe ser 0 o estar entre 2 y %2).")
                                     .arg(o.lineas)
                                     .arg(LimitesDemo::maxLineas)
                                     .toStdString());
    if (o.cuentas < 0 || o.cuentas > LimitesDemo::maxCuentas)
        throw std::runtime_error(QStringLiteral("Cantidad de cuentas inválida: %1 (debe estar entre 1 y %2, "
                                                "o 0 para el plan de cuentas estándar).")
                                     .arg(o.cuentas)
                                     .arg(LimitesDemo::maxCuentas)
                                     .toStdString());
}

// Removes the connection when leaving, after every handle on it is gone.
struct Conexion {
    QString nombre;
    ~Conexion() {
        if (QSqlDatabase::contains(nombre)) QSqlDatabase::removeDatabase(nombre);
    }
};

}  // namespace

void construyeDemo(const QString& archivo, const OpcionesDemo& o, bool reemplazar) {
    if (archivo.trimmed().isEmpty())
        throw std::runtime_error("Falta el nombre del archivo de la base de demostración.");
    validaOpciones(o);
    const QFileInfo destino(archivo);
    if (destino.exists() || destino.isSymLink()) {
        if (destino.isDir())
            throw std::runtime_error(QStringLiteral("\"%1\" es una carpeta, no un archivo.").arg(archivo).toStdString());
        if (!reemplazar)
            throw ArchivoExistente(QStringLiteral("El archivo \"%1\" ya existe y no se reemplaza.").arg(archivo).toStdString());
    }

    // Built beside the target under a temporary name, then moved into place.
    const QString temporal = archivo + QStringLiteral(".construyendo");
    QFile::remove(temporal);
    const auto fracaso = [&](const std::exception& e) {
        QFile::remove(temporal);
        return std::runtime_error(QStringLiteral("No se pudo crear la base de demostración \"%1\": %2")
                                      .arg(archivo, QString::fromStdString(e.what()))
                                      .toStdString());
    };
    try {
        Conexion conexion{QStringLiteral("crear-demo-%1").arg(QRandomGenerator::global()->generate64(), 16, 16,
                                                               QLatin1Char('0'))};
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexion.nombre);
            if (!db.isValid())
                throw std::runtime_error("el controlador QSQLITE de Qt no está disponible");
            db.setDatabaseName(temporal);
            if (!db.open()) falla(QStringLiteral("No se pudo abrir \"%1\"").arg(temporal), db.lastError());
            try {
                llenaTablas(db, o);
            } catch (...) {
                db.close();
                throw;
            }
            db.close();
        }
    } catch (const std::exception& e) {
        throw fracaso(e);
    }
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(temporal.toStdU16String()),
                            std::filesystem::path(archivo.toStdU16String()), ec);
    if (ec) throw fracaso(std::runtime_error(QStringLiteral("no se pudo mover \"%1\" a su lugar: %2")
                                                 .arg(temporal, QString::fromLocal8Bit(ec.message().c_str()))
                                                 .toStdString()));
}

#include "TablasDemo.h"

#include "CatalogosDemo.h"
#include "EscrituraDemo.h"
#include "GeneradorDemo.h"

#include <QDate>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace demo {

// llenaTablas calls this when the transaction cannot begin or commit, so the driver's own text
// travels up inside the exception.
void falla(const QString& que, const QSqlError& e) {
    throw std::runtime_error(QStringLiteral("%1: %2").arg(que, e.text()).toStdString());
}

// These are the same six names that both schema lists create; the journal's index is not listed
// because it goes with its table.
QStringList objetosContables() {
    return {QStringLiteral("V_TA_Vendedores"), QStringLiteral("MV_ASIENTOS"),     QStringLiteral("TA_CONFIGURACION"),
            QStringLiteral("TA_Comprobantes"), QStringLiteral("TA_VENDEDORES"), QStringLiteral("MA_CUENTAS")};
}

namespace {

// ---------------------------------------------------------------------------
// The schema, per engine.

// Character column as the program's own SQLite tables have them.
QString texto(const char* columna, int n, const char* resto = "") {
    // simplified() collapses the double blank left when resto is empty; texto("TC", 3, "NOT NULL")
    // gives "TC NVARCHAR(3) COLLATE NOCASE NOT NULL CHECK(length(TC) <= 3)".
    return QStringLiteral("%1 NVARCHAR(%2) COLLATE NOCASE %3 CHECK(length(%1) <= %2)")
        .arg(QLatin1String(columna), QString::number(n), QLatin1String(resto))
        .simplified();
}

QStringList esquemaSQLite() {
    // GLOB checks only the shape of the text, "yyyy-MM-dd" with or without " hh:mm:ss", which is
    // the form diasHabiles hands over on SQLite.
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

// The same tables with the server's own types; a view is the only statement of its batch.
QStringList esquemaServidor() {
    // Both identity IDs are numbered by the server, because the inserts into TA_CONFIGURACION and
    // MV_ASIENTOS never name ID; on SQLite, INTEGER PRIMARY KEY does the same.
    return {
        QStringLiteral("CREATE TABLE MA_CUENTAS (Codigo nvarchar(15) NOT NULL PRIMARY KEY, "
                       "Descripcion nvarchar(100) NULL, Titulo bit NOT NULL DEFAULT 0)"),
        QStringLiteral("CREATE TABLE TA_VENDEDORES (IdVendedor nvarchar(4) NOT NULL PRIMARY KEY, Nombre nvarchar(50) NULL)"),
        QStringLiteral("CREATE VIEW V_TA_Vendedores AS SELECT IdVendedor, Nombre FROM TA_VENDEDORES"),
        QStringLiteral("CREATE TABLE TA_Comprobantes (Codigo nvarchar(3) NOT NULL PRIMARY KEY, "
                       "Descripcion nvarchar(50) NULL, Sistema int NOT NULL)"),
        QStringLiteral("CREATE TABLE TA_CONFIGURACION (ID int IDENTITY(1, 1) NOT NULL PRIMARY KEY, "
                       "CLAVE nvarchar(50) NOT NULL, Valor nvarchar(255) NULL)"),
        QStringLiteral("CREATE TABLE MV_ASIENTOS (ID int IDENTITY(1, 1) NOT NULL PRIMARY KEY, Asiento int NOT NULL, "
                       "Cuenta nvarchar(15) NOT NULL, FECHA datetime NOT NULL, [DEBE-HABER] nvarchar(1) NOT NULL, "
                       "IMPORTE money NOT NULL, IdVendedor nvarchar(4) NULL, TC nvarchar(3) NOT NULL, "
                       "EsResumen bit NOT NULL DEFAULT 0)"),
    };
}

// A build of a scratch file: no journal, no syncing, one exclusive writer.
void ajustaParaConstruir(QSqlDatabase& db) {
    // These are set before llenaTablas opens its transaction, since they are the first thing it
    // does.
    for (const auto* pragma : {"PRAGMA journal_mode = OFF", "PRAGMA synchronous = OFF", "PRAGMA temp_store = MEMORY",
                               "PRAGMA cache_size = -65536", "PRAGMA locking_mode = EXCLUSIVE",
                               "PRAGMA threads = 4"})
        ejecuta(db, QLatin1String(pragma));
}

// Rows a statement: on SQLite a size measured to be fast; on the server the
// most that keeps within 2,100 parameters (with room) and 1,000 rows.
int filasPorSentencia(MotorDemo m, int columnas) {
    // For a server with 8 columns this gives 2000 / 8 = 250 rows; with 3 columns, 666; with 2
    // columns, 2000 / 2 = 1000, which the cap of 1,000 keeps.
    return m == MotorDemo::SQLite ? 64 : std::min(1000, 2000 / columnas);
}

// ---------------------------------------------------------------------------
// The tables of codes.

void insertaCuentas(QSqlDatabase& db, MotorDemo m, const std::vector<Cuenta>& plan) {
    EscrituraEnBloques e(db, QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion, Titulo)"), 3,
                         filasPorSentencia(m, 3));
    // Titulo goes in as 1 or 0, which fits both the bit column and SQLite's CHECK(Titulo IN (0,
    // 1)).
    for (const auto& c : plan) e.fila({c.codigo, c.descripcion, c.titulo ? 1 : 0});
    e.termina();
}

void insertaVendedores(QSqlDatabase& db, MotorDemo m) {
    EscrituraEnBloques e(db, QStringLiteral("INSERT INTO TA_VENDEDORES (IdVendedor, Nombre)"), 2, filasPorSentencia(m, 2));
    // Seller ids are taken as Latin-1 and names as UTF-8, in the order of kVendedores;
    // ValoresDelDiario indexes sellers in that same order.
    for (const auto& v : kVendedores) e.fila({QString::fromLatin1(v.id), QString::fromUtf8(v.nombre)});
    e.termina();
}

void insertaTiposDeComprobante(QSqlDatabase& db, MotorDemo m) {
    EscrituraEnBloques e(db, QStringLiteral("INSERT INTO TA_Comprobantes (Codigo, Descripcion, Sistema)"), 3,
                         filasPorSentencia(m, 3));
    for (const auto& t : kTipos) e.fila({codigoTipo(t), QString::fromUtf8(t.descripcion), t.sistema});
    e.termina();
}

// The company's settings; the customers' heading is the first detail account.
void insertaConfiguracion(QSqlDatabase& db, MotorDemo m, const std::vector<Cuenta>& plan) {
    // The chart's order decides which account this is: the first one whose titulo is false.
    const QString primera = std::find_if(plan.begin(), plan.end(), [](const Cuenta& c) { return !c.titulo; })->codigo;
    const std::pair<QString, QVariant> claves[] = {
        {QStringLiteral("TituloClientes"), primera},
        {QStringLiteral("  NOMBRE "), QStringLiteral("Distribuidora del Sur S.A.")},
        {QStringLiteral("CUIT"), QStringLiteral("30-71234567-9")},
        {QStringLiteral("DOMICILIO"), QStringLiteral("Av. Corrientes 1234, Ciudad de Buenos Aires")},
        {QStringLiteral("EJERCICIO"), QStringLiteral("2025")},
        {QStringLiteral("LOGO"), QVariant(QMetaType::fromType<QString>())},
    };
    // LOGO's value is a null QString variant, so its Valor is stored as NULL.
    EscrituraEnBloques e(db, QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, Valor)"), 2, filasPorSentencia(m, 2));
    for (const auto& [clave, valor] : claves) e.fila({clave, valor});
    e.termina();
}

// ---------------------------------------------------------------------------
// The journal.

// Working days of 2025: ISO text on SQLite, dates on the server.
std::vector<QVariant> diasHabiles(MotorDemo m) {
    std::vector<QVariant> dias;
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so Monday to Friday are kept; 2025 gives 261
    // days.
    for (QDate d(2025, 1, 1); d.year() == 2025; d = d.addDays(1))
        if (d.dayOfWeek() <= 5)
            dias.push_back(m == MotorDemo::SQLite ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd"))) : QVariant(d));
    return dias;
}

// The values a journal line takes from the catalogues, made once.
struct ValoresDelDiario {
    // The vectors follow the order of the chart, kVendedores and kTipos, so the generator's
    // indexes pick values straight from them.
    ValoresDelDiario(const std::vector<Cuenta>& plan, MotorDemo m) : motor(m), dias(diasHabiles(m)) {
        for (const auto& c : plan) codigos.emplace_back(c.codigo);
        for (const auto& v : kVendedores) vendedores.emplace_back(QString::fromLatin1(v.id));
        for (const auto& t : kTipos) tipos.emplace_back(codigoTipo(t));
    }
    // An amount: a REAL on SQLite; on the server the exact text ("1234.56"),
    // which the money column takes without a floating-point step.
    QVariant importe(qint64 centavos) const {
        if (motor == MotorDemo::SQLite) return static_cast<double>(centavos) / 100.0;
        // 123456 cents gives "1234.56"; 5 cents gives "0.05", because the cents are padded to two
        // digits.
        return QStringLiteral("%1.%2").arg(centavos / 100).arg(centavos % 100, 2, 10, QLatin1Char('0'));
    }
    const MotorDemo motor;
    std::vector<QVariant> codigos, vendedores, tipos;  // by index of chart, seller, type
    const std::vector<QVariant> dias;
    const QVariant debe{QStringLiteral("D")}, haber{QStringLiteral("H")};
    // A null QString variant, so a voucher without a seller stores NULL in IdVendedor.
    const QVariant sinVendedor{QMetaType::fromType<QString>()};
    const QVariant cero{0}, uno{1};
};

// o.lineas journal lines: vouchers in date order over the working days of the year.
void insertaAsientos(QSqlDatabase& db, MotorDemo m, const std::vector<Cuenta>& plan, const OpcionesDemo& o) {
    const ValoresDelDiario v(plan, m);
    EscrituraEnBloques diario(db,
                              QStringLiteral("INSERT INTO MV_ASIENTOS (Asiento, Cuenta, FECHA, [DEBE-HABER], IMPORTE, "
                                             "IdVendedor, TC, EsResumen)"),
                              8, filasPorSentencia(m, 8));
    Generador g(plan, o.semilla);
    const qint64 nDias = static_cast<qint64>(v.dias.size());
    qint64 hechas = 0, numero = 0;
    while (hechas < o.lineas) {
        // The generator is told how many lines are still owed, and g.lineas then holds one
        // voucher's lines.
        g.asiento(o.lineas - hechas);
        const QVariant asiento(++numero);
        const QVariant& fecha = v.dias[static_cast<size_t>(hechas * nDias / o.lineas)];
        // A negative seller from the generator means none.
        const QVariant& vendedor = g.vendedor < 0 ? v.sinVendedor : v.vendedores[static_cast<size_t>(g.vendedor)];
        const QVariant& tipo = v.tipos[static_cast<size_t>(g.tipo)];
        const QVariant& resumen = g.resumen ? v.uno : v.cero;
        // Every line of a voucher shares its number, date, seller, type and summary flag; only the
        // account, side and amount change from line to line.
        for (const Linea& l : g.lineas)
            diario.fila({asiento, v.codigos[static_cast<size_t>(l.cuenta)], fecha, l.haber ? v.haber : v.debe,
                         v.importe(l.centavos), vendedor, tipo, resumen});
        hechas += static_cast<qint64>(g.lineas.size());
    }
    diario.termina();
}

// Every table made and filled, then the journal's index.
void creaYLlena(QSqlDatabase& db, MotorDemo m, const OpcionesDemo& o) {
    // The tables are created before any rows go in; the chart is then built once and shared by the
    // accounts, the configuration and the journal.
    for (const auto& s : m == MotorDemo::SQLite ? esquemaSQLite() : esquemaServidor()) ejecuta(db, s);
    const std::vector<Cuenta> plan = armaPlan(o.cuentas);
    insertaCuentas(db, m, plan);
    insertaVendedores(db, m);
    insertaTiposDeComprobante(db, m);
    insertaConfiguracion(db, m, plan);
    insertaAsientos(db, m, plan, o);
    // The index is built once over the full journal instead of being kept up on every insert.
    ejecuta(db, QStringLiteral("CREATE INDEX IX_MV_ASIENTOS_Cuenta_Fecha ON MV_ASIENTOS (Cuenta, FECHA)"));
}

}  // namespace

void llenaTablas(QSqlDatabase& db, const OpcionesDemo& o) {
    ajustaParaConstruir(db);
    if (!db.transaction()) falla(QStringLiteral("No se pudo iniciar la transacción"), db.lastError());
    creaYLlena(db, MotorDemo::SQLite, o);
    if (!db.commit()) falla(QStringLiteral("No se pudo confirmar la transacción"), db.lastError());
}

void llenaTablasServidor(QSqlDatabase& db, const OpcionesDemo& o) { creaYLlena(db, MotorDemo::Servidor, o); }

}  // namespace demo

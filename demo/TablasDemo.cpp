#include "TablasDemo.h"

#include "CatalogosDemo.h"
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

void falla(const QString& que, const QSqlError& e) {
    throw std::runtime_error(QStringLiteral("%1: %2").arg(que, e.text()).toStdString());
}

namespace {

// ---------------------------------------------------------------------------
// Database helpers.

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

// A build of a scratch file: no journal, no syncing, one exclusive writer.
void ajustaParaConstruir(QSqlDatabase& db) {
    for (const auto* pragma : {"PRAGMA journal_mode = OFF", "PRAGMA synchronous = OFF", "PRAGMA temp_store = MEMORY",
                               "PRAGMA cache_size = -65536", "PRAGMA locking_mode = EXCLUSIVE",
                               "PRAGMA threads = 4"}) {
        QSqlQuery q(db);
        if (!q.exec(QLatin1String(pragma))) falla(QStringLiteral("Error al ejecutar \"%1\"").arg(QLatin1String(pragma)), q.lastError());
    }
}

// ---------------------------------------------------------------------------
// The tables of codes.

void insertaCuentas(QSqlDatabase& db, const std::vector<Cuenta>& plan) {
    QSqlQuery q = prepara(db, QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion, Titulo) VALUES (?, ?, ?)"));
    for (const auto& c : plan) {
        q.bindValue(0, c.codigo);
        q.bindValue(1, c.descripcion);
        q.bindValue(2, c.titulo ? 1 : 0);
        ejecuta(q);
    }
}

void insertaVendedores(QSqlDatabase& db) {
    QSqlQuery q = prepara(db, QStringLiteral("INSERT INTO TA_VENDEDORES (IdVendedor, Nombre) VALUES (?, ?)"));
    for (const auto& v : kVendedores) {
        q.bindValue(0, QString::fromLatin1(v.id));
        q.bindValue(1, QString::fromUtf8(v.nombre));
        ejecuta(q);
    }
}

void insertaTiposDeComprobante(QSqlDatabase& db) {
    QSqlQuery q = prepara(db, QStringLiteral("INSERT INTO TA_Comprobantes (Codigo, Descripcion, Sistema) VALUES (?, ?, ?)"));
    for (const auto& t : kTipos) {
        q.bindValue(0, codigoTipo(t));
        q.bindValue(1, QString::fromUtf8(t.descripcion));
        q.bindValue(2, t.sistema);
        ejecuta(q);
    }
}

// The company's settings; the customers' heading is the first detail account.
void insertaConfiguracion(QSqlDatabase& db, const std::vector<Cuenta>& plan) {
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

// ---------------------------------------------------------------------------
// The journal.

constexpr int kFilasPorSentencia = 64;  // journal lines per INSERT statement
constexpr int kColumnas = 8;            // values per journal line

// Working days of 2025, as ISO text.
std::vector<QVariant> diasHabiles() {
    std::vector<QVariant> dias;
    for (QDate d(2025, 1, 1); d.year() == 2025; d = d.addDays(1))
        if (d.dayOfWeek() <= 5) dias.emplace_back(d.toString(QStringLiteral("yyyy-MM-dd")));
    return dias;
}

// The values a journal line takes from the catalogues, made once.
struct ValoresDelDiario {
    explicit ValoresDelDiario(const std::vector<Cuenta>& plan) : dias(diasHabiles()) {
        for (const auto& c : plan) codigos.emplace_back(c.codigo);
        for (const auto& v : kVendedores) vendedores.emplace_back(QString::fromLatin1(v.id));
        for (const auto& t : kTipos) tipos.emplace_back(codigoTipo(t));
    }
    std::vector<QVariant> codigos, vendedores, tipos;  // by index of chart, seller, type
    const std::vector<QVariant> dias;
    const QVariant debe{QStringLiteral("D")}, haber{QStringLiteral("H")};
    const QVariant sinVendedor{QMetaType::fromType<QString>()};
    const QVariant cero{0}, uno{1};
};

// Writes journal lines through one prepared statement of kFilasPorSentencia
// rows, executed over and over, and a one-row statement for the last lines.
// Named placeholders: Qt (6.4) formats a name for every positional bind,
// which cost nearly half of the build time.
class EscrituraDelDiario {
public:
    explicit EscrituraDelDiario(QSqlDatabase& db)
        : nombres_(marcadores()),
          bloque_(prepara(db, insercion(nombres_, kFilasPorSentencia))),
          suelta_(prepara(db, insercion(nombres_, 1))) {
        pendientes_.reserve(nombres_.size());
    }

    // Adds the kColumnas values of a line, in column order.
    void agrega(const QVariant& asiento, const QVariant& cuenta, const QVariant& fecha, const QVariant& lado,
                double importe, const QVariant& vendedor, const QVariant& tipo, const QVariant& resumen) {
        pendientes_.push_back(asiento);
        pendientes_.push_back(cuenta);
        pendientes_.push_back(fecha);
        pendientes_.push_back(lado);
        pendientes_.emplace_back(importe);
        pendientes_.push_back(vendedor);
        pendientes_.push_back(tipo);
        pendientes_.push_back(resumen);
        if (pendientes_.size() == static_cast<size_t>(kFilasPorSentencia * kColumnas)) {
            escribe(bloque_, 0, pendientes_.size());
            pendientes_.clear();
        }
    }

    // Writes the lines still pending, one by one.
    void termina() {
        for (size_t desde = 0; desde < pendientes_.size(); desde += kColumnas) escribe(suelta_, desde, kColumnas);
        bloque_.finish();
        suelta_.finish();
    }

private:
    // :v0, :v1, ... one per value of a full statement.
    static std::vector<QString> marcadores() {
        std::vector<QString> nombres;
        for (int i = 0; i < kFilasPorSentencia * kColumnas; ++i) nombres.push_back(QStringLiteral(":v%1").arg(i));
        return nombres;
    }

    // The INSERT of the first `filas` rows of placeholders.
    static QString insercion(const std::vector<QString>& nombres, int filas) {
        QStringList valores;
        for (int f = 0; f < filas; ++f) {
            QStringList fila;
            for (int c = 0; c < kColumnas; ++c) fila << nombres[static_cast<size_t>(f * kColumnas + c)];
            valores << u'(' + fila.join(QStringLiteral(", ")) + u')';
        }
        return QStringLiteral("INSERT INTO MV_ASIENTOS (Asiento, Cuenta, FECHA, [DEBE-HABER], IMPORTE, "
                              "IdVendedor, TC, EsResumen) VALUES ") +
               valores.join(QStringLiteral(", "));
    }

    void escribe(QSqlQuery& q, size_t desde, size_t cuantos) {
        for (size_t i = 0; i < cuantos; ++i) q.bindValue(nombres_[i], pendientes_[desde + i]);
        ejecuta(q);
    }

    std::vector<QString> nombres_;  // the placeholders, in order
    QSqlQuery bloque_, suelta_;
    std::vector<QVariant> pendientes_;  // values of the lines not yet written
};

// o.lineas journal lines: vouchers in date order over the working days of the year.
void insertaAsientos(QSqlDatabase& db, const std::vector<Cuenta>& plan, const OpcionesDemo& o) {
    const ValoresDelDiario v(plan);
    EscrituraDelDiario diario(db);
    Generador g(plan, o.semilla);
    const qint64 nDias = static_cast<qint64>(v.dias.size());
    qint64 hechas = 0, numero = 0;
    while (hechas < o.lineas) {
        g.asiento(o.lineas - hechas);
        const QVariant asiento(++numero);
        const QVariant& fecha = v.dias[static_cast<size_t>(hechas * nDias / o.lineas)];
        const QVariant& vendedor = g.vendedor < 0 ? v.sinVendedor : v.vendedores[static_cast<size_t>(g.vendedor)];
        const QVariant& tipo = v.tipos[static_cast<size_t>(g.tipo)];
        const QVariant& resumen = g.resumen ? v.uno : v.cero;
        for (const Linea& l : g.lineas)
            diario.agrega(asiento, v.codigos[static_cast<size_t>(l.cuenta)], fecha, l.haber ? v.haber : v.debe,
                          static_cast<double>(l.centavos) / 100.0, vendedor, tipo, resumen);
        hechas += static_cast<qint64>(g.lineas.size());
    }
    diario.termina();
}

}  // namespace

void llenaTablas(QSqlDatabase& db, const OpcionesDemo& o) {
    ajustaParaConstruir(db);
    if (!db.transaction()) falla(QStringLiteral("No se pudo iniciar la transacción"), db.lastError());
    for (const auto& s : esquema()) ejecuta(db, s);
    const std::vector<Cuenta> plan = armaPlan(o.cuentas);
    insertaCuentas(db, plan);
    insertaVendedores(db);
    insertaTiposDeComprobante(db);
    insertaConfiguracion(db, plan);
    insertaAsientos(db, plan, o);
    ejecuta(db, QStringLiteral("CREATE INDEX IX_MV_ASIENTOS_Cuenta_Fecha ON MV_ASIENTOS (Cuenta, FECHA)"));
    if (!db.commit()) falla(QStringLiteral("No se pudo confirmar la transacción"), db.lastError());
}

}  // namespace demo

// Measures the ranking run on a demo database of a year of journal lines
// (1,000,000 lines over 300 accounts by default): a monthly and a daily
// ranking over every account and a daily one by seller. For each it prints
// the time of every stage, the whole run, and its ratio to a lower bound
// measured in the same process on the same lines: one aggregate query
//   SELECT Cuenta, FECHA, SUM(signed IMPORTE) FROM MV_ASIENTOS
//   WHERE EsResumen = 0 AND TC IN (...) AND FECHA in range GROUP BY Cuenta, FECHA
// read to its end. Peak memory (resident set) at the end.
#include "datos/Esquema.h"
#include "demo/Demo.h"
#include "datos/AccesoDatos.h"
#include "base/Sistema.h"
#include "reporte/Reporte.h"
#include "ranking/Corrida.h"
#include "datos/Sesion.h"
#include <QCommandLineParser>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <sys/resource.h>

namespace {

double ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

long picoKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

QSqlQuery ejecuta(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q(AccesoDatos::instancia().Conexion());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    for (int i = 0; i < params.size(); ++i) q.bindValue(i, params[i]);
    if (!q.exec()) qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return q;
}

// The lower bound: one aggregate query over the same lines, read to its end.
double cotaInferior(const QStringList& tipos, const QDate& d, const QDate& h, qint64* filas) {
    QStringList marcas;
    QVariantList v;
    for (const QString& t : tipos) { marcas << QStringLiteral("?"); v << t; }
    v << d.toString(Qt::ISODate) << h.toString(Qt::ISODate);
    QElapsedTimer t;
    t.start();
    QSqlQuery q = ejecuta(QStringLiteral("SELECT Cuenta, FECHA, SUM(CASE WHEN UPPER([DEBE-HABER]) = 'H' THEN -IMPORTE "
                                         "ELSE IMPORTE END) FROM MV_ASIENTOS WHERE EsResumen = 0 AND TC IN (%1) "
                                         "AND FECHA >= ? AND FECHA <= ? GROUP BY Cuenta, FECHA")
                              .arg(marcas.join(u',')),
                          v);
    qint64 n = 0;
    double suma = 0;
    while (q.next()) {
        q.value(0).toString();
        q.value(1).toString();
        suma += q.value(2).toDouble();
        ++n;
    }
    if (filas) *filas = n;
    return ms(t);
}

// What the command line asks for.
struct Opciones {
    QString archivo;
    OpcionesDemo demo;
    bool reusar = false;
    int repeticiones = 3;
};

Opciones leeOpciones(const QGuiApplication& app) {
    QCommandLineParser cl;
    cl.addHelpOption();
    cl.addOption({"lineas", "Líneas del diario.", "n", "1000000"});
    cl.addOption({"cuentas", "Cuentas de detalle.", "n", "300"});
    cl.addOption({"archivo", "Base de datos.", "archivo", "/tmp/bench-ranking.sqlite"});
    cl.addOption({"reusar", "Usa la base si ya existe."});
    cl.addOption({"repeticiones", "Corridas por caso (se toma la mejor).", "n", "3"});
    cl.process(app);
    Opciones o;
    o.archivo = cl.value("archivo");
    o.demo.lineas = cl.value("lineas").toLongLong();
    o.demo.cuentas = cl.value("cuentas").toInt();
    o.reusar = cl.isSet("reusar");
    o.repeticiones = std::max(1, cl.value("repeticiones").toInt());
    return o;
}

// Builds the demo database unless an existing one is to be reused.
void preparaBase(const Opciones& o) {
    if (o.reusar && QFileInfo::exists(o.archivo)) return;
    QElapsedTimer t;
    t.start();
    construyeDemo(o.archivo, o.demo, true);
    std::printf("base de demostración: %lld líneas, %d cuentas: %.0f ms\n", static_cast<long long>(o.demo.lineas),
                o.demo.cuentas, ms(t));
}

// Connects the program to the database, as the program itself starts.
void conecta(const QString& archivo) {
    AccesoDatos& ad = AccesoDatos::instancia();
    ad.usaBaseSQLite(archivo);
    if (!ad.Conectado()) qFatal("%s", qPrintable(ad.errorConexion()));
    Esquema::preparaTablas();
    Sistema::estableceNombres(QStringLiteral("bench"), QStringLiteral("maquina"));
    Sesion::UsuarioActual = QStringLiteral("BENCH|MAQUINA");
    Reporte::instancia().RutaReportes = QCoreApplication::applicationDirPath() + u'/';
}

// What every case ranks: all the accounts, voucher types and the year of the journal.
struct Diario {
    QStringList tipos;
    QString cuentaD, cuentaH;
    int cuentas = 0;
    QDate desde, hasta;
    qint64 lineas = 0;
};

Diario leeDiario() {
    Diario d;
    for (QSqlQuery q = ejecuta(QStringLiteral("SELECT Codigo FROM TA_Comprobantes ORDER BY Sistema")); q.next();)
        d.tipos << q.value(0).toString();
    QSqlQuery r = ejecuta(QStringLiteral("SELECT MIN(Codigo), MAX(Codigo), COUNT(*) FROM MA_CUENTAS"));
    r.next();
    d.cuentaD = r.value(0).toString();
    d.cuentaH = r.value(1).toString();
    d.cuentas = r.value(2).toInt();
    r = ejecuta(QStringLiteral("SELECT MIN(FECHA), MAX(FECHA), COUNT(*) FROM MV_ASIENTOS"));
    r.next();
    d.desde = QDate::fromString(r.value(0).toString().left(10), Qt::ISODate);
    d.hasta = QDate(d.desde.year(), 12, 31);
    d.lineas = r.value(2).toLongLong();
    return d;
}

// The ranking definition BENCH over every voucher type.
void grabaDefinicion(const Diario& d) {
    ejecuta(QStringLiteral("DELETE FROM MA_ESTADISTICACTA WHERE NOMBRE = 'BENCH'"));
    ejecuta(QStringLiteral("INSERT INTO MA_ESTADISTICACTA (NOMBRE, Comprobantes, EsRanking, Agrupar) VALUES ('BENCH', ?, 1, 'Cuenta')"),
            {QStringLiteral("'") + d.tipos.join(QStringLiteral("','")) + u'\''});
    std::printf("diario: %lld líneas, %d cuentas (con las de título), %s a %s, comprobantes %s\n",
                static_cast<long long>(d.lineas), d.cuentas, qPrintable(d.desde.toString("dd/MM/yyyy")),
                qPrintable(d.hasta.toString("dd/MM/yyyy")), qPrintable(d.tipos.join(u',')));
}

struct Caso {
    const char* nombre;
    int periodicidad;
    const char* grupo;
};

ParametrosCorrida parametros(const Caso& c, const Diario& d) {
    ParametrosCorrida p;
    p.nombre = QStringLiteral("BENCH");
    p.cuentaD = d.cuentaD;
    p.cuentaH = d.cuentaH;
    p.fechaD = d.desde.toString("dd/MM/yyyy");
    p.fechaH = d.hasta.toString("dd/MM/yyyy");
    p.grupo = QLatin1String(c.grupo);
    p.periodicidad = c.periodicidad;
    p.textoPeriodicidad = c.periodicidad == 0 ? QStringLiteral("Diario") : QStringLiteral("Mensual");
    p.modeloGrafico = 0;
    return p;
}

// The best of the repetitions of a case, and the best lower bound measured beside them.
struct Medida {
    double cota = 1e300, total = 1e300;
    qint64 filasCota = 0;
    ResultadoCorrida resultado;  // of the fastest run, with its report as stage "reporte"
};

// One run and its report; the time of both.
double corre(const ParametrosCorrida& p, ResultadoCorrida& res) {
    QElapsedTimer t;
    t.start();
    res = ejecutaRanking(p);
    if (res.fin == FinCorrida::Completa) {
        QElapsedTimer tr;
        tr.start();
        Reporte::instancia().emite(SolicitudReporte::deCorrida(p, QStringLiteral("Bench"), QStringLiteral("/tmp/bench-ranking.csv")));
        res.tiempos.emplace_back(QStringLiteral("reporte"), ms(tr));
    }
    return ms(t);
}

Medida mide(const ParametrosCorrida& p, const Diario& d, int repeticiones) {
    Medida m;
    for (int i = 0; i < repeticiones; ++i) {
        m.cota = std::min(m.cota, cotaInferior(d.tipos, d.desde, d.hasta, &m.filasCota));
        ResultadoCorrida res;
        const double total = corre(p, res);
        if (res.fin != FinCorrida::Completa)
            std::printf("  (la corrida terminó antes: %s: %s)\n", qPrintable(res.pasoFallido), qPrintable(res.error));
        if (total < m.total) { m.total = total; m.resultado = res; }
    }
    return m;
}

// The stages of the run proper: neither the clearing, the definition, the saving nor the report.
bool esDeCalculo(const QString& etapa) {
    return etapa != QLatin1String("borrar") && etapa != QLatin1String("definición") && etapa != QLatin1String("grabar") &&
           etapa != QLatin1String("reporte");
}

void imprime(const Caso& c, const Medida& m) {
    std::printf("\n%s: %d filas; cota inferior %.1f ms (%lld agregados)\n", c.nombre, m.resultado.filas, m.cota,
                static_cast<long long>(m.filasCota));
    double calculo = 0, sinReporte = 0;
    for (const auto& [etapa, tiempo] : m.resultado.tiempos) {
        std::printf("  %-20s %9.1f ms\n", qPrintable(etapa), tiempo);
        if (esDeCalculo(etapa)) calculo += tiempo;
    }
    for (const auto& [etapa, tiempo] : m.resultado.tiempos)
        if (etapa != QLatin1String("reporte")) sinReporte += tiempo;
    std::printf("  %-20s %9.1f ms   (%.2f x la cota)\n", "corrida entera", m.total, m.total / m.cota);
    std::printf("  %-20s %9.1f ms   (%.2f x la cota)\n", "sin el reporte", sinReporte, sinReporte / m.cota);
    std::printf("  %-20s %9.1f ms   (%.2f x la cota)\n", "cálculo", calculo, calculo / m.cota);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const Opciones o = leeOpciones(app);
    preparaBase(o);
    conecta(o.archivo);
    const Diario d = leeDiario();
    grabaDefinicion(d);

    cotaInferior(d.tipos, d.desde, d.hasta, nullptr);  // warms the page cache
    const Caso casos[] = {{"mensual por cuenta", 3, "Cuenta"}, {"diario por cuenta", 0, "Cuenta"}, {"diario por vendedor", 0, "Vendedor"}};
    for (const Caso& c : casos) imprime(c, mide(parametros(c, d), d, o.repeticiones));
    std::printf("\nmemoria máxima (RSS): %.1f MB\n", static_cast<double>(picoKb()) / 1024.0);
    return 0;
}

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

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser cl;
    cl.addHelpOption();
    cl.addOption({"lineas", "Líneas del diario.", "n", "1000000"});
    cl.addOption({"cuentas", "Cuentas de detalle.", "n", "300"});
    cl.addOption({"archivo", "Base de datos.", "archivo", "/tmp/bench-ranking.sqlite"});
    cl.addOption({"reusar", "Usa la base si ya existe."});
    cl.addOption({"repeticiones", "Corridas por caso (se toma la mejor).", "n", "3"});
    cl.process(app);
    const QString archivo = cl.value("archivo");
    OpcionesDemo o;
    o.lineas = cl.value("lineas").toLongLong();
    o.cuentas = cl.value("cuentas").toInt();
    const int repeticiones = std::max(1, cl.value("repeticiones").toInt());

    QElapsedTimer t;
    if (!(cl.isSet("reusar") && QFileInfo::exists(archivo))) {
        t.start();
        construyeDemo(archivo, o, true);
        std::printf("base de demostración: %lld líneas, %d cuentas: %.0f ms\n", static_cast<long long>(o.lineas), o.cuentas, ms(t));
    }
    AccesoDatos& ad = AccesoDatos::instancia();
    ad.usaBaseSQLite(archivo);
    if (!ad.Conectado()) qFatal("%s", qPrintable(ad.errorConexion()));
    Esquema::preparaTablas();
    Sistema::estableceNombres(QStringLiteral("bench"), QStringLiteral("maquina"));
    Sesion::UsuarioActual = QStringLiteral("BENCH|MAQUINA");
    Reporte& rep = Reporte::instancia();
    rep.RutaReportes = QCoreApplication::applicationDirPath() + u'/';

    QStringList tipos;
    for (QSqlQuery q = ejecuta(QStringLiteral("SELECT Codigo FROM TA_Comprobantes ORDER BY Sistema")); q.next();)
        tipos << q.value(0).toString();
    QSqlQuery r = ejecuta(QStringLiteral("SELECT MIN(Codigo), MAX(Codigo), COUNT(*) FROM MA_CUENTAS"));
    r.next();
    const QString cD = r.value(0).toString(), cH = r.value(1).toString();
    const int nCuentas = r.value(2).toInt();
    r = ejecuta(QStringLiteral("SELECT MIN(FECHA), MAX(FECHA), COUNT(*) FROM MV_ASIENTOS"));
    r.next();
    const QDate d = QDate::fromString(r.value(0).toString().left(10), Qt::ISODate);
    const QDate h = QDate(d.year(), 12, 31);
    const qint64 nLineas = r.value(2).toLongLong();
    r = QSqlQuery();
    ejecuta(QStringLiteral("DELETE FROM MA_ESTADISTICACTA WHERE NOMBRE = 'BENCH'"));
    ejecuta(QStringLiteral("INSERT INTO MA_ESTADISTICACTA (NOMBRE, Comprobantes, EsRanking, Agrupar) VALUES ('BENCH', ?, 1, 'Cuenta')"),
            {QStringLiteral("'") + tipos.join(QStringLiteral("','")) + u'\''});
    std::printf("diario: %lld líneas, %d cuentas (con las de título), %s a %s, comprobantes %s\n",
                static_cast<long long>(nLineas), nCuentas, qPrintable(d.toString("dd/MM/yyyy")),
                qPrintable(h.toString("dd/MM/yyyy")), qPrintable(tipos.join(u',')));

    qint64 filasCota = 0;
    cotaInferior(tipos, d, h, &filasCota);  // warms the page cache
    struct Caso { const char* nombre; int periodicidad; const char* grupo; };
    const Caso casos[] = {{"mensual por cuenta", 3, "Cuenta"}, {"diario por cuenta", 0, "Cuenta"}, {"diario por vendedor", 0, "Vendedor"}};
    for (const Caso& c : casos) {
        ParametrosCorrida p;
        p.nombre = QStringLiteral("BENCH");
        p.cuentaD = cD;
        p.cuentaH = cH;
        p.fechaD = d.toString("dd/MM/yyyy");
        p.fechaH = h.toString("dd/MM/yyyy");
        p.grupo = QLatin1String(c.grupo);
        p.periodicidad = c.periodicidad;
        p.textoPeriodicidad = c.periodicidad == 0 ? QStringLiteral("Diario") : QStringLiteral("Mensual");
        p.modeloGrafico = 0;
        double cota = 1e300, mejor = 1e300;
        ResultadoCorrida mejorR;
        for (int i = 0; i < repeticiones; ++i) {
            cota = std::min(cota, cotaInferior(tipos, d, h, &filasCota));
            t.start();
            ResultadoCorrida res = ejecutaRanking(p);
            if (res.fin == FinCorrida::Completa) {
                QElapsedTimer tr;
                tr.start();
                rep.emite(SolicitudReporte::deCorrida(p, QStringLiteral("Bench"), QStringLiteral("/tmp/bench-ranking.csv")));
                res.tiempos.emplace_back(QStringLiteral("reporte"), ms(tr));
            }
            const double total = ms(t);
            if (res.fin != FinCorrida::Completa)
                std::printf("  (la corrida terminó antes: %s: %s)\n", qPrintable(res.pasoFallido), qPrintable(res.error));
            if (total < mejor) { mejor = total; mejorR = res; }
        }
        std::printf("\n%s: %d filas; cota inferior %.1f ms (%lld agregados)\n", c.nombre, mejorR.filas, cota,
                    static_cast<long long>(filasCota));
        double calculo = 0;
        for (const auto& [etapa, tiempo] : mejorR.tiempos) {
            std::printf("  %-20s %9.1f ms\n", qPrintable(etapa), tiempo);
            if (etapa != QLatin1String("borrar") && etapa != QLatin1String("definición") && etapa != QLatin1String("grabar") &&
                etapa != QLatin1String("reporte"))
                calculo += tiempo;
        }
        double sinReporte = 0;
        for (const auto& [etapa, tiempo] : mejorR.tiempos)
            if (etapa != QLatin1String("reporte")) sinReporte += tiempo;
        std::printf("  %-20s %9.1f ms   (%.2f x la cota)\n", "corrida entera", mejor, mejor / cota);
        std::printf("  %-20s %9.1f ms   (%.2f x la cota)\n", "sin el reporte", sinReporte, sinReporte / cota);
        std::printf("  %-20s %9.1f ms   (%.2f x la cota)\n", "cálculo", calculo, calculo / cota);
    }
    std::printf("\nmemoria máxima (RSS): %.1f MB\n", static_cast<double>(picoKb()) / 1024.0);
    return 0;
}

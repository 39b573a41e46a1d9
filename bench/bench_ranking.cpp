// Measures the ranking run on a demo database of a year of journal lines
// (1,000,000 lines over 300 accounts by default): a monthly and a daily
// ranking over every account, a daily one by seller, and a daily one over a
// range long enough to make about 2,000,000 rows (the memory case, its report
// written to CSV, measured once). Every figure is the median of the
// repetitions, after one run that is not measured.
//
// For each case it prints the time of every stage, the whole run with and
// without its report, and the run's ratio to two figures measured in the
// same process on the same file (Cotas.h):
//   - the physical bound: one plain read of the columns the run needs over
//     the lines it needs, plus writing as many rows as the run writes
//     through one prepared insert in one transaction into a table stored as
//     AUX_EstadisticaCta stores its rows;
//   - the aggregate query grouped by account and date (the older yardstick).
// It also counts the passes the run makes over MV_ASIENTOS (rows stepped in
// full scans / lines), and the peak memory of the run and of its report
// (resident set above what was resident before each).
//
//   bench-ranking [--lineas N] [--cuentas N] [--archivo F] [--reusar]
//                 [--repeticiones N] [--casos mensual,diario,vendedor,memoria,memoria-xlsx]
//                 [--filas-memoria N] [--comparar anterior|anio] [--json]
// --json prints one JSON object with every figure instead of the text.
// --comparar measures each case but the memory ones twice more over the
// second half of the journal's year, without and with "Comparar con" (with
// "anterior" the earlier range, the first half, holds about as many lines as
// the chosen one): what the comparison costs.
#include "Cotas.h"
#include "Informe.h"
#include "base/Sistema.h"
#include "datos/AccesoDatos.h"
#include "datos/Esquema.h"
#include "datos/Sesion.h"
#include "demo/Demo.h"
#include "ranking/Corrida.h"
#include "ranking/SQLiteDirecto.h"
#include "reporte/Reporte.h"
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

double ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

QSqlQuery ejecuta(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q(AccesoDatos::instancia().Conexion());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    for (int i = 0; i < params.size(); ++i) q.bindValue(i, params[i]);
    if (!q.exec()) qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return q;
}

// What the command line asks for.
struct Opciones {
    QString archivo;
    OpcionesDemo demo;
    bool reusar = false, json = false;
    int repeticiones = 3;
    qint64 filasMemoria = 2000000;
    QStringList casos;
    std::optional<Comparar> comparar;  // --comparar
};

Opciones leeOpciones(const QGuiApplication& app) {
    QCommandLineParser cl;
    cl.addHelpOption();
    cl.addOption({"lineas", "Líneas del diario.", "n", "1000000"});
    cl.addOption({"cuentas", "Cuentas de detalle.", "n", "300"});
    cl.addOption({"archivo", "Base de datos.", "archivo", "/tmp/bench-ranking.sqlite"});
    cl.addOption({"reusar", "Usa la base si ya existe."});
    cl.addOption({"repeticiones", "Corridas por caso (se toma la mediana).", "n", "3"});
    cl.addOption({"casos", "Casos a medir, separados por comas.", "lista", "mensual,diario,vendedor,memoria,memoria-xlsx"});
    cl.addOption({"filas-memoria", "Filas del caso de memoria.", "n", "2000000"});
    cl.addOption({"json", "Imprime un objeto JSON con todas las cifras."});
    cl.addOption({"comparar", "Mide además cada caso en el segundo semestre sin y con «Comparar con».", "anterior|anio"});
    cl.process(app);
    Opciones o;
    o.archivo = cl.value("archivo");
    o.demo.lineas = cl.value("lineas").toLongLong();
    o.demo.cuentas = cl.value("cuentas").toInt();
    o.reusar = cl.isSet("reusar");
    o.json = cl.isSet("json");
    o.repeticiones = std::max(1, cl.value("repeticiones").toInt());
    o.filasMemoria = std::max<qint64>(1, cl.value("filas-memoria").toLongLong());
    o.casos = cl.value("casos").split(u',', Qt::SkipEmptyParts);
    if (cl.isSet("comparar")) {
        const QString v = cl.value("comparar");
        if (v != QLatin1String("anterior") && v != QLatin1String("anio")) qFatal("--comparar: anterior o anio");
        o.comparar = v == QLatin1String("anio") ? Comparar::AnioAnterior : Comparar::PeriodoAnterior;
    }
    return o;
}

// Builds the demo database unless an existing one is to be reused.
double preparaBase(const Opciones& o) {
    if (o.reusar && QFileInfo::exists(o.archivo)) return 0;
    QElapsedTimer t;
    t.start();
    construyeDemo(o.archivo, o.demo, true);
    return ms(t);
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
}

ParametrosCorrida parametros(const Caso& c, const Diario& d, qint64 filasMemoria) {
    ParametrosCorrida p;
    p.nombre = QStringLiteral("BENCH");
    p.cuentaD = d.cuentaD;
    p.cuentaH = d.cuentaH;
    QDate hasta = d.hasta;
    // The memory case: as many days as make about `filasMemoria` rows.
    if (c.memoria) hasta = d.desde.addDays((filasMemoria + d.cuentas - 1) / std::max(1, d.cuentas) - 1);
    p.fechaD = d.desde.toString("dd/MM/yyyy");
    p.fechaH = hasta.toString("dd/MM/yyyy");
    p.grupo = QLatin1String(c.grupo);
    p.periodicidad = c.periodicidad;
    p.textoPeriodicidad = c.periodicidad == 0 ? QStringLiteral("Diario") : QStringLiteral("Mensual");
    p.modeloGrafico = 0;
    return p;
}

// One run and its report, with the bounds measured beside them.
Repeticion repite(const ParametrosCorrida& p, const QString& csv) {
    AccesoDatos& ad = AccesoDatos::instancia();
    Repeticion r;
    r.pico = Memoria::reiniciaPico();
    r.rssBase = Memoria::residente();
    QElapsedTimer t;
    {
        RegistroSentencias registro(ad, QStringLiteral("MV_ASIENTOS"));
        t.start();
        r.resultado = ejecutaRanking(p);
        r.sinReporte = ms(t);
        for (const auto& s : registro.sentencias()) r.pasosDiario += s.pasosRecorrido;
    }
    r.picoCorrida = Memoria::pico() - r.rssBase;
    if (r.resultado.fin == FinCorrida::Completa) {
        Memoria::reiniciaPico();
        const qint64 base = Memoria::residente();
        t.start();
        SolicitudReporte s = SolicitudReporte::deCorrida(p, QStringLiteral("Bench"), csv);
        s.anteriores = r.resultado.anteriores;
        Reporte::instancia().emite(s);
        r.reporte = ms(t);
        r.picoReporte = Memoria::pico() - base;
    }
    const auto desde = QDate::fromString(p.fechaD, QStringLiteral("dd/MM/yyyy"));
    const auto hasta = QDate::fromString(p.fechaH, QStringLiteral("dd/MM/yyyy"));
    r.lectura = Cotas::lecturaPlana(p.grupo == QLatin1String("Vendedor"), desde, hasta);
    r.escritura = Cotas::escrituraPlana(r.resultado.filas);
    r.escrituraSinIndice = Cotas::escrituraPlana(r.resultado.filas, true);
    return r;
}

// With --comparar: the case over the second half of the year, and whether
// it compares.
struct Variante {
    bool semestre = false;
    Comparar comparar = Comparar::Nada;
};

Medida mide(const Caso& c, const Diario& d, const Opciones& o, const Variante& v = {}) {
    Medida m;
    m.caso = c;
    ParametrosCorrida p = parametros(c, d, o.filasMemoria);
    if (v.semestre) p.fechaD = QDate(d.desde.year(), 7, 1).toString("dd/MM/yyyy");
    p.comparar = v.comparar;
    // One run first, not measured: each measured run then replaces the rows
    // of the one before, as a user running the ranking again does (and not
    // those another case left).
    ejecutaRanking(p);
    const int veces = c.memoria ? 1 : o.repeticiones;
    for (int i = 0; i < veces; ++i) {
        m.repeticiones.push_back(repite(p, o.archivo + QLatin1String(c.salida)));
        const ResultadoCorrida& res = m.repeticiones.back().resultado;
        if (res.fin != FinCorrida::Completa)
            std::fprintf(stderr, "%s: la corrida terminó antes: %s: %s\n", c.nombre, qPrintable(res.pasoFallido),
                         qPrintable(res.error));
    }
    return m;
}

double mediana(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[(v.size() - 1) / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const Opciones o = leeOpciones(app);
    Informe informe;
    informe.construccion = preparaBase(o);
    conecta(o.archivo);
    const Diario d = leeDiario();
    grabaDefinicion(d);
    informe.diario = d;
    informe.repeticiones = o.repeticiones;

    Cotas::lecturaPlana(false, d.desde, d.hasta);  // warms the page cache
    std::vector<double> agregados;
    for (int i = 0; i < o.repeticiones; ++i) agregados.push_back(Cotas::agregado(d.tipos, d.desde, d.hasta, &informe.filasAgregado));
    informe.agregado = mediana(agregados);

    const Caso casos[] = {{"mensual", "mensual por cuenta", 3, "Cuenta", false},
                          {"diario", "diario por cuenta", 0, "Cuenta", false},
                          {"vendedor", "diario por vendedor", 0, "Vendedor", false},
                          {"memoria", "diario por cuenta, memoria (a CSV)", 0, "Cuenta", true},
                          {"memoria-xlsx", "diario por cuenta, memoria (a XLSX)", 0, "Cuenta", true, ".xlsx"}};
    std::vector<QByteArray> textos;  // names of the cases with --comparar
    textos.reserve(std::size(casos) * 4);
    for (const Caso& c : casos) {
        if (!o.casos.contains(QLatin1String(c.clave))) continue;
        informe.medidas.push_back(mide(c, d, o));
        if (!o.comparar || c.memoria) continue;
        const QByteArray con = *o.comparar == Comparar::AnioAnterior ? "anio" : "anterior";
        for (const Comparar k : {Comparar::Nada, *o.comparar}) {
            Caso variante = c;
            textos.push_back(QByteArray(c.clave) + (k == Comparar::Nada ? QByteArray("-semestre") : "-" + con));
            variante.clave = textos.back().constData();
            textos.push_back(QByteArray(c.nombre) + ", 2.º semestre" +
                             (k == Comparar::Nada ? QByteArray() : " + " + textosComparar().at(int(k)).toLower().toUtf8()));
            variante.nombre = textos.back().constData();
            informe.medidas.push_back(mide(variante, d, o, Variante{true, k}));
        }
    }
    Cotas::limpia();
    if (o.json) informe.imprimeJson();
    else informe.imprimeTexto();
    return 0;
}

/*
 * Turns the measured repetitions of each benchmark case into the figures that get printed, then
 * prints them either as text or as one indented JSON object. Each `Medida` reduces its repetitions
 * to medians. `central()` picks the repetition whose stage times and memory figures stand for the
 * case. `Informe` then sets every case against the aggregate-query time and the journal's line
 * count, and against machine details read from `/proc` when those files exist.
 */
#include "Informe.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>
#include <QThread>
#include <algorithm>
#include <cstdio>

namespace {

// Takes the vector by value so sorting leaves the caller's data alone. With an even count it
// returns the lower middle element: four values give index 1. An empty input gives 0.
double mediana(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[(v.size() - 1) / 2];
}

// Each statistic takes its own median, so `lectura()` and `escritura()` may come from different
// repetitions.
template <typename F>
double medianaDe(const std::vector<Repeticion>& rs, F f) {
    std::vector<double> v;
    for (const Repeticion& r : rs) v.push_back(f(r));
    return mediana(v);
}

// Binary megabytes: 1048576 bytes give 1.0.
double mb(qint64 bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }
// Gives 0 instead of dividing by a zero or negative figure, so a missing bound prints as a 0
// ratio.
double razon(double a, double b) { return b > 0 ? a / b : 0; }

// The processor's name, as the system gives it.
QString procesador() {
    // Uses the text after the colon on the first "model name" line. If the file cannot be opened
    // or has no such line, it falls back to the architecture name.
    QFile f(QStringLiteral("/proc/cpuinfo"));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& linea : f.readAll().split('\n'))
            if (linea.startsWith("model name")) return QString::fromUtf8(linea.mid(linea.indexOf(':') + 1).trimmed());
    return QSysInfo::currentCpuArchitecture();
}

double memoriaGb() {
    // The MemTotal line holds kilobytes. `mid(9)` skips "MemTotal:" and the first space-separated
    // token is the number: "MemTotal:  16384000 kB" gives 16384000 / 1048576 ≈ 15.6. Without the
    // file or the line it returns 0.
    QFile f(QStringLiteral("/proc/meminfo"));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& linea : f.readAll().split('\n'))
            if (linea.startsWith("MemTotal:"))
                return linea.mid(9).trimmed().split(' ').value(0).toDouble() / (1024.0 * 1024.0);
    return 0;
}

}  // namespace

// Sorts pointers by `sinReporte` and returns the lower-median repetition, the same rank `mediana`
// picks. It expects at least one repetition. The reference points into `repeticiones` and stays
// valid only while that vector is left unchanged.
const Repeticion& Medida::central() const {
    std::vector<const Repeticion*> v;
    for (const Repeticion& r : repeticiones) v.push_back(&r);
    std::sort(v.begin(), v.end(), [](const Repeticion* a, const Repeticion* b) { return a->sinReporte < b->sinReporte; });
    return *v[(v.size() - 1) / 2];
}

double Medida::sinReporte() const { return medianaDe(repeticiones, [](const Repeticion& r) { return r.sinReporte; }); }
double Medida::corrida() const {
    // The median of each repetition's run-plus-report sum, which need not equal `sinReporte()`
    // plus the median report.
    return medianaDe(repeticiones, [](const Repeticion& r) { return r.sinReporte + r.reporte; });
}
double Medida::lectura() const { return medianaDe(repeticiones, [](const Repeticion& r) { return r.lectura; }); }
double Medida::escritura() const { return medianaDe(repeticiones, [](const Repeticion& r) { return r.escritura; }); }
double Medida::escrituraSinIndice() const {
    return medianaDe(repeticiones, [](const Repeticion& r) { return r.escrituraSinIndice; });
}

double Medida::recorrido() const {
    double r = 0;
    // `QStringLiteral` is used for the accented stage name because `QLatin1String` would read the
    // source's UTF-8 bytes as Latin-1 and never match.
    for (const auto& [etapa, tiempo] : central().resultado.tiempos)
        if (etapa == QLatin1String("movimientos") || etapa == QLatin1String("recorrido del diario") ||
            etapa == QStringLiteral("período anterior"))  // "Comparar con": the second pass
            r += tiempo;
    return r;
}

// If several cases qualify, the last one in `medidas` wins for each role.
double Informe::bytesPorFila() const {
    const Medida* chica = nullptr;
    const Medida* grande = nullptr;
    for (const Medida& m : medidas) {
        // The `QByteArray` wrapper compares the group's text, not the pointer.
        if (m.caso.memoria) grande = &m;
        else if (m.caso.periodicidad == 0 && QByteArray(m.caso.grupo) == "Cuenta") chica = &m;
    }
    if (!chica || !grande) return 0;
    const Repeticion& a = chica->central();
    const Repeticion& b = grande->central();
    // Example: 300000 rows at 50 MB of run peak against 2000000 rows at 250 MB gives 209715200 /
    // 1700000 ≈ 123 bytes per row. If the rows do not grow, it returns 0.
    const qint64 filas = b.resultado.filas - a.resultado.filas;
    return filas > 0 ? static_cast<double>(b.picoCorrida - a.picoCorrida) / static_cast<double>(filas) : 0;
}

void Informe::imprimeTexto() const {
    // A 0 means the database was reused, so the line is left out.
    if (construccion > 0) std::printf("base de demostración construida en %.0f ms\n", construccion);
    std::printf("diario: %lld líneas, %d cuentas (con las de título), %s a %s\n", static_cast<long long>(diario.lineas),
                diario.cuentas, qPrintable(diario.desde.toString("dd/MM/yyyy")), qPrintable(diario.hasta.toString("dd/MM/yyyy")));
    std::printf("consulta agregada (cuenta y fecha): %.1f ms, %lld filas; medianas de %d repeticiones\n", agregado,
                static_cast<long long>(filasAgregado), repeticiones);
    for (const Medida& m : medidas) {
        // Stage times, rows, passes and memory come from the central repetition; the totals and
        // bounds are medians over all repetitions.
        const Repeticion& r = m.central();
        std::printf("\n%s: %d filas\n", m.caso.nombre, r.resultado.filas);
        for (const auto& [etapa, tiempo] : r.resultado.tiempos) std::printf("  %-22s %9.1f ms\n", qPrintable(etapa), tiempo);
        std::printf("  %-22s %9.1f ms\n", "reporte", r.reporte);
        std::printf("  cota física: lectura %.1f ms + escritura %.1f ms = %.1f ms (escritura sin el índice: %.1f ms)\n",
                    m.lectura(), m.escritura(), m.cotaFisica(), m.escrituraSinIndice());
        std::printf("  %-22s %9.1f ms   %.2f x la cota física   %.2f x la consulta agregada\n", "sin el reporte",
                    m.sinReporte(), razon(m.sinReporte(), m.cotaFisica()), razon(m.sinReporte(), agregado));
        std::printf("  %-22s %9.1f ms   %.2f x la cota física   %.2f x la consulta agregada\n", "corrida entera",
                    m.corrida(), razon(m.corrida(), m.cotaFisica()), razon(m.corrida(), agregado));
        // Clamped to 1 so an empty journal does not divide by zero. Milliseconds × 1e6 / lines
        // gives nanoseconds per line.
        const double lineas = static_cast<double>(std::max<qint64>(1, diario.lineas));
        std::printf("  %.1f ns por línea (la lectura del diario: %.1f); pasadas por MV_ASIENTOS: %.2f\n",
                    m.sinReporte() * 1e6 / lineas, m.recorrido() * 1e6 / lineas, static_cast<double>(r.pasosDiario) / lineas);
        // When `pico` is false the peaks could not be reset for this repetition, and the note
        // marks them as process-wide.
        std::printf("  memoria (RSS): base %.1f MB, pico de la corrida +%.1f MB, pico del reporte +%.1f MB%s\n", mb(r.rssBase),
                    mb(r.picoCorrida), mb(r.picoReporte), r.pico ? "" : " (picos del proceso)");
    }
    // Printed only when both the memory case and the small daily case were measured.
    if (const double b = bytesPorFila(); b != 0) std::printf("\nmemoria de la corrida por fila: %.0f bytes\n", b);
}

void Informe::imprimeJson() const {
    QJsonArray casos;
    for (const Medida& m : medidas) {
        const Repeticion& r = m.central();
        QJsonObject etapas;
        // Stages with the same name collapse into one key here, keeping the last time, while the
        // text output lists each one.
        for (const auto& [etapa, tiempo] : r.resultado.tiempos) etapas[etapa] = tiempo;
        etapas[QStringLiteral("reporte")] = r.reporte;
        casos.append(QJsonObject{
            {"caso", QString::fromUtf8(m.caso.nombre)}, {"clave", QString::fromUtf8(m.caso.clave)},
            {"filas", r.resultado.filas}, {"completa", r.resultado.fin == FinCorrida::Completa},
            {"repeticiones", static_cast<int>(m.repeticiones.size())}, {"etapasMs", etapas},
            {"sinReporteMs", m.sinReporte()}, {"corridaMs", m.corrida()}, {"reporteMs", r.reporte},
            {"lecturaMs", m.lectura()}, {"escrituraMs", m.escritura()}, {"escrituraSinIndiceMs", m.escrituraSinIndice()},
            {"cotaFisicaMs", m.cotaFisica()},
            {"razonCotaFisica", razon(m.sinReporte(), m.cotaFisica())},
            {"razonCotaFisicaConReporte", razon(m.corrida(), m.cotaFisica())},
            {"razonAgregado", razon(m.sinReporte(), agregado)}, {"razonAgregadoConReporte", razon(m.corrida(), agregado)},
            {"nsPorLinea", m.sinReporte() * 1e6 / static_cast<double>(std::max<qint64>(1, diario.lineas))},
            {"nsPorLineaRecorrido", m.recorrido() * 1e6 / static_cast<double>(std::max<qint64>(1, diario.lineas))},
            {"pasadasDiario", static_cast<double>(r.pasosDiario) / static_cast<double>(std::max<qint64>(1, diario.lineas))},
            {"rssBaseMB", mb(r.rssBase)}, {"rssPicoCorridaMB", mb(r.picoCorrida)}, {"rssPicoReporteMB", mb(r.picoReporte)},
            {"picosPropios", r.pico}});
    }
    // Unlike the text output, `bytesPorFila` is always included, as 0 when it cannot be computed.
    const QJsonObject todo{
        {"maquina", QJsonObject{{"procesador", procesador()}, {"nucleos", QThread::idealThreadCount()},
                                {"memoriaGB", memoriaGb()}, {"sistema", QSysInfo::prettyProductName()}}},
        {"lineas", diario.lineas}, {"cuentas", diario.cuentas}, {"repeticiones", repeticiones},
        {"construccionMs", construccion}, {"agregadoMs", agregado}, {"filasAgregado", filasAgregado},
        {"casos", casos}, {"bytesPorFila", bytesPorFila()}};
    std::printf("%s\n", QJsonDocument(todo).toJson(QJsonDocument::Indented).constData());
}

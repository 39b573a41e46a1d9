#include "Demo.h"
#include "ServidorDemo.h"
#include "datos/Esquema.h"
#include "datos/AccesoDatos.h"
#include "base/Interaccion.h"
#include <QDate>

// A few sample ranking definitions, so the window's name list and the
// command-line runs have something to show. Their account bounds are codes of
// the chart ("4.1"), which a save keeps as they are (a bound of digits only
// would be stored zero-padded to the column's width).
void guardaEjemplos(AccesoDatos& ad) {
    struct Definicion {
        const char* nombre;
        const char* cuentaD;
        const char* cuentaH;
        QDate desde, hasta;
        int periodicidad, grafico;
        const char* agrupar;
        const char* comprobantes;
        int comparar = 0;  // "Comparar con": 0 Nada, 1 Período anterior, 2 Mismo período del año anterior
    };
    const Definicion definiciones[] = {
        {"VENTAS MENSUAL", "4.1", "4.9", {2025, 1, 1}, {2025, 12, 31}, 3, 0, "Cuenta", "'FC','NC','ND'"},
        {"GASTOS TRIM", "5.1", "5.9", {2025, 1, 1}, {2025, 12, 31}, 4, 5, "Cuenta", "'AS','FP','LS','OP'"},
        {"VENDEDORES", "4.1", "4.9", {2025, 1, 1}, {2025, 12, 31}, 3, 2, "Vendedor", "'FC','NC','ND'"},
        {"CAJA ENERO", "1.1.01", "1.1.01.999", {2025, 1, 1}, {2025, 1, 31}, 0, 1, "Cuenta",
         "'DB','FC','FP','OP','RC','AS'"},
        {"RESULTADOS SEM", "4.1", "5.9", {2025, 1, 1}, {2025, 12, 31}, 5, 3, "Cuenta", "'AS','FC','FP','LS','NC','ND'"},
        // The second half of the year against the first: totals per group as
        // bars beside the earlier ones, and who rose or fell.
        {"VENTAS JUL-DIC", "4.1", "4.9", {2025, 7, 1}, {2025, 12, 31}, 3, 5, "Cuenta", "'FC','NC','ND'", 1},
        // Each seller's place month by month.
        {"PUESTOS VENDEDORES", "4.1", "4.9", {2025, 1, 1}, {2025, 12, 31}, 3, 6, "Vendedor", "'FC','NC','ND'"},
    };
    for (const Definicion& d : definiciones) {
        ad.Ejecuta(QStringLiteral("DELETE FROM MA_ESTADISTICACTA WHERE NOMBRE = ?"), {QString::fromUtf8(d.nombre)});
        ad.Ejecuta(QStringLiteral("INSERT INTO MA_ESTADISTICACTA (NOMBRE, TipoGrafico, FECHAD, FECHAH, PERIODICIDAD, "
                                  "CuentaD, CuentaH, Comprobantes, Ranking, Agrupar, EsRanking, Comparar) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 1, ?)"),
                   {QString::fromUtf8(d.nombre), d.grafico, d.desde, d.hasta, d.periodicidad,
                    QString::fromUtf8(d.cuentaD), QString::fromUtf8(d.cuentaH), QString::fromUtf8(d.comprobantes),
                    QString::fromUtf8(d.agrupar), d.comparar});
    }
}

// Adds the program's own tables (as the program itself makes them at start)
// and the sample ranking definitions to the demo file.
void completaDemo(const QString& archivo) {
    InteraccionNoInteractiva silencio;
    Interaccion::establece(&silencio);
    struct Restaura { ~Restaura() { Interaccion::establece(nullptr); AccesoDatos::reinicia(); } } restaura;

    AccesoDatos& ad = AccesoDatos::instancia();
    ad.usaBaseSQLite(archivo);
    if (!ad.Conectado()) throw std::runtime_error(ad.errorConexion().toStdString());
    Esquema::preparaTablas();
    if (!silencio.ultimoError.isEmpty())
        throw std::runtime_error(QStringLiteral("No se pudieron crear las tablas del programa: %1")
                                     .arg(silencio.ultimoError).toStdString());
    AccesoDatos::Transaccion t(ad);
    guardaEjemplos(ad);
    t.confirma();
}

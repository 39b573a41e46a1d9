#pragma once
// The figures of a benchmark run and how they are printed: as text for a
// person, or as one JSON object to compare one run with another.
#include "ranking/Corrida.h"
#include <QDate>
#include <QStringList>
#include <vector>

// What every case ranks: all the accounts, voucher types and the year of the journal.
struct Diario {
    QStringList tipos;
    QString cuentaD, cuentaH;
    int cuentas = 0;
    QDate desde, hasta;
    qint64 lineas = 0;
};

struct Caso {
    const char* clave;   // as --casos names it
    const char* nombre;
    int periodicidad;
    const char* grupo;
    bool memoria;        // the range is stretched to about --filas-memoria rows; measured once
    const char* salida = ".csv";  // the report's file: .csv or .xlsx
};

// One repetition of a case. Times in milliseconds, memory in bytes.
struct Repeticion {
    ResultadoCorrida resultado;
    double sinReporte = 0, reporte = 0;  // the run (ejecutaRanking), and its report
    double lectura = 0, escritura = 0;   // the physical bound: reading plus writing
    double escrituraSinIndice = 0;       // the same rows into the table alone
    qint64 pasosDiario = 0;              // rows stepped in full scans of MV_ASIENTOS
    qint64 rssBase = 0, picoCorrida = 0, picoReporte = 0;
    bool pico = false;                   // the peaks are this repetition's own
};

struct Medida {
    Caso caso{};
    std::vector<Repeticion> repeticiones;

    // Medians over the repetitions; the stages are those of the median run.
    const Repeticion& central() const;
    double sinReporte() const;
    double corrida() const;  // with the report
    double lectura() const;
    double escritura() const;
    double escrituraSinIndice() const;
    double cotaFisica() const { return lectura() + escritura(); }
    // The stages that read the journal ("recorrido del diario", "movimientos", and with "Comparar con"
    // "período anterior"), of the median run.
    double recorrido() const;
};

struct Informe {
    Diario diario;
    int repeticiones = 0;
    double construccion = 0;  // building the demo file (0: reused)
    double agregado = 0;      // the aggregate query, median
    qint64 filasAgregado = 0;
    std::vector<Medida> medidas;

    void imprimeTexto() const;
    void imprimeJson() const;

private:
    // Bytes of run memory per result row: the memory case against the
    // smaller daily one (0 when either is missing).
    double bytesPorFila() const;
};

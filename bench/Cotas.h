#pragma once
// What a ranking run is measured against, on the same file and through the
// same connection as the run itself:
//   - lecturaPlana: one plain read of the columns the run needs over the
//     journal lines it needs, no grouping, no condition left to the engine,
//     straight from the SQLite handle, every value fetched (the least any
//     pass over those lines can cost). Under "Cuenta" the lines of the
//     table, in its order (the benchmark's range covers the table); under
//     "Vendedor" the lines with a seller (the groups are the sellers of any
//     line). The lines of the date range are counted, by their text;
//   - escrituraPlana: as many rows as the run writes, through one prepared
//     single-row insert in one transaction, into a scratch table stored as
//     AUX_EstadisticaCta stores its rows: its columns (names, declared
//     types, collations) and its index (copied from the schema), but not
//     what the schema checks or counts (CHECKs, the AUTOINCREMENT counter).
//     Values of the same kind and size, bound as UTF-8 (the least storing
//     the rows can cost). With sinIndice, the table alone (reported beside
//     it: what the index adds);
//   - agregado: the one aggregate query grouped by account and date, read to
//     its end (what the server would be asked).
// And the process's memory: resident now, and the peak since the last reset.
#include <QDate>
#include <QString>
#include <QStringList>

namespace Cotas {

// Milliseconds; `lineas` receives the lines of the range read.
double lecturaPlana(bool porVendedor, const QDate& desde, const QDate& hasta, qint64* lineas = nullptr);
double escrituraPlana(qint64 filas, bool sinIndice = false);
double agregado(const QStringList& comprobantes, const QDate& desde, const QDate& hasta, qint64* filas = nullptr);
// Drops the scratch table (the file is left as it was found).
void limpia();

}  // namespace Cotas

namespace Memoria {

// Resident set now and its peak, in bytes (Linux /proc/self/status).
qint64 residente();
qint64 pico();
// Gives the heap's free memory back to the system and starts measuring a new
// peak from what is resident then; false when the system cannot (the peak is
// then the process's).
bool reiniciaPico();

}  // namespace Memoria

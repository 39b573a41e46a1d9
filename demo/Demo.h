#pragma once
// The demo accounting database: the tables of the accounting system that the
// program reads (MA_CUENTAS, V_TA_Vendedores over TA_VENDEDORES,
// TA_Comprobantes, TA_CONFIGURACION, MV_ASIENTOS) filled with a Spanish chart
// of accounts and a year (2025) of balanced journal lines, in an SQLite file
// (construyeDemo) or on a server (crear-demo, ServidorDemo.h).
// The content depends only on the options: same options, same database.
#include <QString>
#include <QtGlobal>
#include <stdexcept>

struct OpcionesDemo {
    qint64 lineas = 50000;  // journal lines of MV_ASIENTOS: 0, or 2 up to maxLineas
    quint64 semilla = 1;    // seed of the generator
    int cuentas = 0;        // detail accounts; 0 = default chart (about 150 codes in all)
};

namespace LimitesDemo {
constexpr qint64 maxLineas = 100'000'000;
constexpr int maxCuentas = 20'000;
}  // namespace LimitesDemo

// Throws std::runtime_error with a Spanish message when an option is out of
// its range (what construyeDemo checks first).
void validaOpcionesDemo(const OpcionesDemo& o);

// Raised by construyeDemo when the file exists and it must not be replaced.
class ArchivoExistente : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Builds the demo database in `archivo` (which must not exist or will be
// replaced when reemplazar). The database is built beside the file under a
// temporary name and moved into place at the end, so a failed build leaves
// an existing file untouched. Uses its own connection, removed at the end.
// Throws ArchivoExistente (file exists, reemplazar false) or
// std::runtime_error with a Spanish message on any other failure.
void construyeDemo(const QString& archivo, const OpcionesDemo& o, bool reemplazar = false);

// Hook run by crear-demo after construyeDemo: adds the program's own tables
// and sample ranking definitions. Defined in Completa.cpp, part of the
// crear-demo executable (not of rc_demo). Throws std::runtime_error on failure.
void completaDemo(const QString& archivo);

// The command line of the batch runs: the input cut at its NUL bytes is the
// argument list after the program name. A refusal carries a message; an
// accepted order is one the batch run can carry out.
#include "Fuzz.h"
#include "Lote.h"
#include <QFileInfo>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n) {
    QList<QByteArray> argumentos = Fuzz::bytes(datos, n).split('\0');
    argumentos.prepend("ranking-cuentas");
    std::vector<char*> argv;
    for (QByteArray& a : argumentos) argv.push_back(a.data());
    argv.push_back(nullptr);

    OrdenLote orden;
    QString error;
    if (!analizaArgumentos(static_cast<int>(argumentos.size()), argv.data(), orden, error)) {
        FUZZ_EXIGE(!error.isEmpty(), QStringLiteral("una orden rechazada sin mensaje"));
        return 0;
    }
    FUZZ_EXIGE(error.isEmpty(), error);
    if (orden.modo == OrdenLote::Ejecutar)
        FUZZ_EXIGE(!orden.nombre.trimmed().isEmpty(), QStringLiteral("--ejecutar sin nombre aceptado"));
    if (!orden.salida.isEmpty()) {
        FUZZ_EXIGE(orden.modo == OrdenLote::Ejecutar, orden.salida);
        const QString ext = QFileInfo(orden.salida).suffix().toLower();
        FUZZ_EXIGE(ext == QLatin1String("pdf") || ext == QLatin1String("png") || ext == QLatin1String("csv") ||
                       ext == QLatin1String("xlsx"),
                   orden.salida);
    }
    // A group's detail goes with a run, to a .csv or .xlsx file, for a group named.
    if (orden.conDetalle) {
        FUZZ_EXIGE(orden.modo == OrdenLote::Ejecutar && !orden.detalle.trimmed().isEmpty(), orden.detalle);
        const QString ext = QFileInfo(orden.salida).suffix().toLower();
        FUZZ_EXIGE(ext == QLatin1String("csv") || ext == QLatin1String("xlsx"), orden.salida);
    }
    if (orden.comparar) FUZZ_EXIGE(orden.modo == OrdenLote::Ejecutar, QStringLiteral("--comparar sin --ejecutar aceptado"));
    return 0;
}

// The stored voucher list of a ranking definition. A refused list says why;
// an accepted one holds codes that can be bound and, written back in the
// stored form, reads as the same codes.
#include "Fuzz.h"
#include "ranking/Comprobantes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n) {
    const QString texto = QString::fromUtf8(Fuzz::bytes(datos, n));
    QString motivo;
    const std::optional<QStringList> codigos = Comprobantes::lee(texto, &motivo);
    if (!codigos) {
        FUZZ_EXIGE(!motivo.isEmpty(), texto);
        return 0;
    }
    FUZZ_EXIGE(!codigos->isEmpty(), texto);
    for (const QString& c : *codigos)
        FUZZ_EXIGE(!c.trimmed().isEmpty() && !c.contains(u'\'') && !c.endsWith(u' '), texto + QStringLiteral(" -> ") + c);
    const QString escrito = Comprobantes::texto(*codigos);
    const std::optional<QStringList> releidos = Comprobantes::lee(escrito);
    FUZZ_EXIGE(releidos == codigos, texto + QStringLiteral(" -> ") + escrito);
    return 0;
}

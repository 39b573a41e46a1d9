// Amounts as typed or stored. An accepted text's SQL literal and its Spanish
// text with four decimals read back as the same amount; a driver's double
// outside the money range is an overflow, never a wrong figure.
#include "Fuzz.h"
#include "base/Moneda.h"
#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n) {
    if (n >= sizeof(double)) {
        double d;
        std::memcpy(&d, datos, sizeof d);
        try {
            const Moneda m = Moneda::desdeDouble(d);
            FUZZ_EXIGE(std::abs(m.aDouble() - d) <= 0.00005 + std::abs(d) * 1e-15, QString::number(d, 'g', 17));
        } catch (const DesbordeMoneda&) {
            FUZZ_EXIGE(!(std::abs(d) < 9.2e14), QString::number(d, 'g', 17));
        }
    }
    const QString texto = QString::fromUtf8(Fuzz::bytes(datos, n));
    const std::optional<Moneda> m = Moneda::desdeTexto(texto);
    if (!m) return 0;
    const QString sql = m->textoSQL();
    FUZZ_EXIGE(Moneda::desdeTexto(sql) == m, texto + QStringLiteral(" -> ") + sql);
    const QString es = m->textoEs(4);
    FUZZ_EXIGE(Moneda::desdeTexto(es) == m, texto + QStringLiteral(" -> ") + es);
    FUZZ_EXIGE(Moneda::desdeVariant(QVariant(texto)) == *m, texto);
    m->textoEs(2);
    try {
        FUZZ_EXIGE((*m + *m - *m) == *m, texto);
        FUZZ_EXIGE(-(-*m) == *m, texto);
    } catch (const DesbordeMoneda&) {
        // The sum or the negation of an extreme amount.
    }
    return 0;
}

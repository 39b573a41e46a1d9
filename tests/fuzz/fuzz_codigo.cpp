// Account and seller codes as typed: the first byte is the width, the rest
// the code. The result is trimmed, a short all-digit code is padded with
// zeros to the width, and formatting twice changes nothing.
#include "Fuzz.h"
#include "base/Funciones.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n) {
    if (n == 0) return 0;
    const int ancho = static_cast<std::int8_t>(datos[0]);
    const QString codigo = QString::fromUtf8(Fuzz::bytes(datos + 1, n - 1));
    const QString r = Funciones::FormateaCodigo(codigo, ancho);
    const QString t = codigo.trimmed();
    bool digitos = !t.isEmpty();
    for (QChar c : t) digitos = digitos && c >= u'0' && c <= u'9';
    if (digitos && t.size() < ancho)
        FUZZ_EXIGE(r.size() == ancho && r.endsWith(t) && r.first(ancho - t.size()) == QString(ancho - t.size(), u'0'), r);
    else
        FUZZ_EXIGE(r == t, r);
    FUZZ_EXIGE(Funciones::FormateaCodigo(r, ancho) == r, r);
    return 0;
}

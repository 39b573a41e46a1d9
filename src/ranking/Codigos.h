#pragma once
// Codes (accounts, sellers, voucher types) as the engines compare them: the
// server ignores letter case and trailing blanks; leading blanks count.
#include "datos/Dialecto.h"
#include <QString>
#include <string>
#include <string_view>

namespace Codigos {

// A code typed by the user as the server compares it: trailing blanks
// dropped, leading blanks kept.
QString recortaDerecha(const QString& s);

// The key under which two codes are equal exactly when the engine finds them
// equal: trailing blanks dropped, case folded (ASCII letters only on the
// embedded engine, as its NOCASE collation does).
QString clave(const QString& s, Motor m);

// clave() of the embedded engine on the UTF-8 bytes of a stored text, into
// `r` (its buffer is reused: the pass over the journal calls it per line).
inline void claveUtf8(std::string_view c, std::string& r) {
    size_t n = c.size();
    while (n > 0 && c[n - 1] == ' ') --n;
    r.assign(c.data(), n);
    for (char& x : r)
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
}

}  // namespace Codigos

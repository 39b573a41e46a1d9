#pragma once
// What the fuzz targets share: the input as texts, and a check that stops the
// run with a readable line (assert() is compiled out in RelWithDebInfo).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace Fuzz {

inline QByteArray bytes(const std::uint8_t* datos, std::size_t n) {
    return QByteArray(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(n));
}

// The input cut at its NUL bytes, each piece read as UTF-8.
inline QStringList piezas(const std::uint8_t* datos, std::size_t n) {
    QStringList r;
    for (const QByteArray& p : bytes(datos, n).split('\0')) r << QString::fromUtf8(p);
    return r;
}

[[noreturn]] inline void falla(const char* condicion, const char* archivo, int linea, const QString& detalle) {
    std::fprintf(stderr, "%s:%d: no se cumple %s\n%s\n", archivo, linea, condicion, detalle.toUtf8().constData());
    std::abort();
}

}  // namespace Fuzz

#define FUZZ_EXIGE(condicion, detalle) \
    do { if (!(condicion)) Fuzz::falla(#condicion, __FILE__, __LINE__, (detalle)); } while (0)

#pragma once
// Small pieces the window's source files share.
#include <QString>

namespace Internos {

// Marks the window as being filled by the program, not edited by the user:
// changes made while one is alive are not the user's pending changes.
struct Cargando {
    explicit Cargando(int& n) : n_(n) { ++n_; }
    ~Cargando() { --n_; }
    Cargando(const Cargando&) = delete;
    Cargando& operator=(const Cargando&) = delete;
    int& n_;
};

// Equal texts, ignoring case.
inline bool igual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

}  // namespace Internos

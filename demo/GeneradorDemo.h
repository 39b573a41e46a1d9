#pragma once
// The journal of the demo database: balanced vouchers drawn from a
// deterministic generator, so the same seed gives the same journal.
#include "CatalogosDemo.h"

#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace demo {

// Deterministic generator (splitmix64): the same seed gives the same sequence
// on every platform and compiler. Only integer arithmetic.
class Azar {
public:
    explicit Azar(quint64 semilla) : x_(semilla) {}
    quint64 siguiente() {
        quint64 z = (x_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, n), n > 0 (the modulo bias is below 2^-40 for our n).
    quint64 menor(quint64 n) { return siguiente() % n; }
    // Uniform in [a, b].
    qint64 entre(qint64 a, qint64 b) { return a + static_cast<qint64>(menor(static_cast<quint64>(b - a + 1))); }
    bool porMil(int p) { return menor(1000) < static_cast<quint64>(p); }

private:
    quint64 x_;
};

// Choice among items by integer weights.
class Ponderado {
public:
    void agrega(int item, quint64 peso) {
        if (peso == 0) return;
        total_ += peso;
        items_.push_back(item);
        acum_.push_back(total_);
    }
    bool vacio() const { return items_.empty(); }
    int elige(Azar& a) const {
        const quint64 r = a.menor(total_);
        const auto it = std::upper_bound(acum_.begin(), acum_.end(), r);
        return items_[static_cast<size_t>(it - acum_.begin())];
    }

private:
    std::vector<int> items_;
    std::vector<quint64> acum_;
    quint64 total_ = 0;
};

// A journal line of a voucher.
struct Linea {
    int cuenta;  // index into the chart
    bool haber;
    qint64 centavos;
};

// Makes the vouchers of the journal one after another over a chart.
class Generador {
public:
    Generador(const std::vector<Cuenta>& plan, quint64 semilla);

    // The next voucher with at most `maximo` lines (>= 2), never leaving one
    // line alone after it when `maximo` is the rest of the journal.
    void asiento(qint64 maximo);

    // The voucher just made.
    std::vector<Linea> lineas;
    int tipo = 0;       // index into kTipos
    int vendedor = -1;  // index into kVendedores, or -1
    bool resumen = false;

private:
    // The accounts a voucher type posts to.
    struct CuentasDelTipo {
        Ponderado unico, multiple;
        int iva;  // index into the chart, or -1
    };
    Ponderado cuentasConPrefijo(const char* prefijos, const std::vector<quint64>& peso) const;
    int lineasDelAsiento(qint64 maximo);
    void reparteLibre(qint64 total, int n);
    void reparteConLadoUnico(const TipoComprobante& t, const CuentasDelTipo& c, qint64 total, int n);

    const std::vector<Cuenta>& plan_;
    Azar azar_;
    Ponderado todas_, tipos_, vendedores_;
    std::vector<CuentasDelTipo> cuentasDelTipo_;
    std::vector<qint64> partes_;
};

}  // namespace demo

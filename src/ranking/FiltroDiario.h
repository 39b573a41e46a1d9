#pragma once
// The conditions of movimientos() checked by the run itself on the values of
// the plain read (ConsultasRanking::lineasDiario), line by line, exactly as
// the embedded engine checks them in its WHERE clause, so the engine only
// reads. How the engine compares, which these follow:
//   - a code column (Cuenta, TC, IdVendedor: TEXT affinity, NOCASE) against
//     a text bound: Null never matches; a text compares under NOCASE (ASCII
//     letters folded, bytes unsigned, the shorter first); a blob is greater
//     than any text;
//   - FECHA against the range's ISO dates: only a text can be within it
//     (numbers sort before texts, blobs after), compared byte by byte
//     (BINARY and NOCASE agree against digits and '-');
//   - EsResumen = 0: an integer 0 or a real 0.0, nothing else;
//   - UPPER([DEBE-HABER]) = 'H': the one byte 'h' or 'H';
//   - CAST(ROUND(IMPORTE * 10000) AS INTEGER): computed here for a real or
//     an integer well inside the money range, by the engine itself otherwise
//     (a text, a blob, a value near the ends of the range).
// These hold for the columns as the program's databases declare them;
// aplicable() tells whether the journal at hand is declared so (else the
// run asks the engine to filter: movimientos()).
#include "ConsultasRanking.h"
#include "SQLiteDirecto.h"
#include <QDate>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class AccesoDatos;

namespace ComparaSQLite {
// SQLite's NOCASE collation on UTF-8 bytes: <0, 0, >0.
int nocase(std::string_view a, std::string_view b);
// SQLite's default trim (blanks only) leaves nothing.
bool enBlanco(std::string_view v);
}  // namespace ComparaSQLite

// What a function of a short text gives, kept per distinct text: a pass
// meets the same few codes over and over. The last one is answered at once;
// the others are found in a small open-addressing table (a code is a few
// bytes: hashing them and comparing them costs less than the general
// containers' bookkeeping). What is kept does not move.
template <typename V>
class MemoTexto {
public:
    template <typename F>
    const V& de(std::string_view t, F&& calcula) {
        if (ultimo_ && t == ultimoTexto_) return *ultimo_;
        const size_t h = hash(t);
        size_t i = h & mascara();
        for (; ranuras_[i] >= 0; i = (i + 1) & mascara()) {
            const Entrada& e = entradas_[static_cast<size_t>(ranuras_[i])];
            if (e.hash == h && e.texto == t) return recuerda(e);
        }
        // `t` may point into the engine's row, which `calcula` may move:
        // it works on a copy.
        std::string texto(t);
        V valor = calcula(std::string_view(texto));
        entradas_.push_back(Entrada{std::move(texto), std::move(valor), h});
        ranuras_[i] = static_cast<int>(entradas_.size() - 1);
        if (entradas_.size() * 2 > ranuras_.size()) crece();
        return recuerda(entradas_.back());
    }

private:
    struct Entrada {
        std::string texto;
        V valor;
        size_t hash;
    };
    static size_t hash(std::string_view t) {
        std::uint64_t h = 1469598103934665603ull;  // FNV-1a
        for (char c : t) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        return static_cast<size_t>(h ^ (h >> 29));
    }
    size_t mascara() const { return ranuras_.size() - 1; }
    const V& recuerda(const Entrada& e) {
        ultimo_ = &e.valor;
        ultimoTexto_ = e.texto;
        return e.valor;
    }
    void crece() {
        ranuras_.assign(ranuras_.size() * 2, -1);
        for (size_t k = 0; k < entradas_.size(); ++k) {
            size_t i = entradas_[k].hash & mascara();
            while (ranuras_[i] >= 0) i = (i + 1) & mascara();
            ranuras_[i] = static_cast<int>(k);
        }
    }

    std::deque<Entrada> entradas_;
    std::vector<int> ranuras_ = std::vector<int>(16, -1);  // index into entradas_, -1: free
    const V* ultimo_ = nullptr;
    std::string_view ultimoTexto_;
};

class FiltroDiario {
public:
    // The bounds as movimientos() binds them.
    struct Condiciones {
        QStringList comprobantes;
        QString cuentaD, cuentaH;      // both always bound
        QString vendedorD, vendedorH;  // width 4; empty: that side open
        QDate desde, hasta;
    };
    FiltroDiario(AccesoDatos& ad, const Condiciones& c);
    ~FiltroDiario();

    // Whether MV_ASIENTOS is declared as these checks assume.
    static bool aplicable(AccesoDatos& ad);

    using Tipo = SentenciaSQLite::Tipo;
    // EsResumen = 0, the voucher type in the list, and the date a text (its
    // range is checked with its period: PeriodoLinea::limitaTexto with the
    // bounds below).
    bool comun(const SentenciaSQLite& st);
    const std::string& desde() const { return desde_; }
    const std::string& hasta() const { return hasta_; }
    // The account column `col` within the account bounds.
    bool cuentaEnRango(const SentenciaSQLite& st, int col);
    bool cuentaEnRango(Tipo t, std::string_view v);
    // The seller within the seller bounds (open when none).
    bool vendedorEnRango(Tipo t, std::string_view v) const;
    bool hayRangoVendedor() const { return !vD_.empty() || !vH_.empty(); }
    // The signed amount in ten-thousandths, exact.
    std::int64_t importe(const SentenciaSQLite& st);

private:
    std::int64_t importePorElMotor(const SentenciaSQLite& st);

    AccesoDatos& ad_;
    std::vector<std::string> comprobantes_;
    std::string cD_, cH_, vD_, vH_, desde_, hasta_;
    MemoTexto<bool> porComprobante_, porCuenta_;
    std::unique_ptr<SentenciaSQLite> motor_;  // CAST(ROUND(? * 10000) AS INTEGER), made on first need
};

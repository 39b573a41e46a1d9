/*
 * Checks, in the program, the conditions the embedded engine would apply to each line of the plain
 * journal read, so every row can be judged from its raw column values. The constructor turns the
 * bounds into UTF-8 strings once. aplicable() must hold before the other checks are used. For each
 * row, comun() and the range checks decide whether the line counts, and importe() turns its amount
 * into signed ten-thousandths. Verdicts on voucher and account codes are cached per distinct text
 * in porComprobante_ and porCuenta_.
 */
#include "FiltroDiario.h"
#include "datos/AccesoDatos.h"
#include <algorithm>
#include <cmath>
#include <optional>

using namespace ConsultasRanking::ColumnaDiario;

namespace ComparaSQLite {

namespace {
// Only ASCII letters fold; bytes from 0x80 up are compared unchanged.
inline int minuscula(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }
}  // namespace

// As the engine's NOCASE: a zero byte ends the comparison of the shared
// prefix; then the longer is the greater.
int nocase(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        // Stops at the first differing folded byte, or at a zero byte in `a`; when the folded
        // difference there is zero, the lengths decide.
        if (x == 0 || minuscula(x) != minuscula(y)) {
            const int r = minuscula(x) - minuscula(y);
            if (r != 0) return r;
            break;
        }
    }
    // Example: "ab" against "AB" ties and has the same length, giving 0; "a" against "ab" gives
    // -1.
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool enBlanco(std::string_view v) {
    // An empty text also counts as blank.
    return std::all_of(v.begin(), v.end(), [](char c) { return c == ' '; });
}

}  // namespace ComparaSQLite

namespace {

using Tipo = SentenciaSQLite::Tipo;

// A code column against a text bound, as the engine orders the storage
// classes: Null matches nothing, numbers sort before texts, blobs after.
bool mayorIgual(Tipo t, std::string_view v, const std::string& cota) {
    // A blob is greater than any text, so it passes a lower bound; Null, integers and reals fail
    // it.
    if (t == SentenciaSQLite::Texto) return ComparaSQLite::nocase(v, cota) >= 0;
    return t == SentenciaSQLite::Blob;
}
bool menorIgual(Tipo t, std::string_view v, const std::string& cota) {
    if (t == SentenciaSQLite::Texto) return ComparaSQLite::nocase(v, cota) <= 0;
    // Numbers sort before texts, so they pass an upper bound; Null and blobs fail it.
    return t == SentenciaSQLite::Entero || t == SentenciaSQLite::Real;
}

// The affinity SQLite gives a declared type.
QString afinidad(const QString& declarado) {
    const QString t = declarado.toUpper();
    // The order of the tests matters: "INT" is checked first, so a type naming both "INT" and
    // "CHAR" gets INTEGER. For example, "VARCHAR(8)" gives TEXT, an empty type gives BLOB and
    // "DECIMAL" gives NUMERIC.
    if (t.contains(QLatin1String("INT"))) return QStringLiteral("INTEGER");
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return QStringLiteral("TEXT");
    if (t.isEmpty() || t.contains(QLatin1String("BLOB"))) return QStringLiteral("BLOB");
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return QStringLiteral("REAL");
    return QStringLiteral("NUMERIC");
}

// Below this (2^52) ROUND works on the value itself in every version of the
// engine, and the result is exact.
constexpr double kRedondeoDirecto = 4503599627370496.0;

}  // namespace

FiltroDiario::FiltroDiario(AccesoDatos& ad, const Condiciones& c)
    : ad_(ad), cD_(c.cuentaD.toStdString()), cH_(c.cuentaH.toStdString()), vD_(c.vendedorD.toStdString()),
      vH_(c.vendedorH.toStdString()), desde_(c.desde.toString(QStringLiteral("yyyy-MM-dd")).toStdString()),
      hasta_(c.hasta.toString(QStringLiteral("yyyy-MM-dd")).toStdString()) {
    for (const QString& t : c.comprobantes) comprobantes_.push_back(t.toStdString());
}

FiltroDiario::~FiltroDiario() = default;

bool FiltroDiario::aplicable(AccesoDatos& ad) {
    const auto columna = [&](const char* nombre) {
        return SentenciaSQLite::declaracion(ad, QStringLiteral("MV_ASIENTOS"), QLatin1String(nombre));
    };
    for (const char* codigo : {"Cuenta", "TC", "IdVendedor"}) {
        const auto d = columna(codigo);
        // NOCASE and TEXT affinity are required because nocase() only reproduces that collation on
        // stored text.
        if (!d || afinidad(d->tipo) != QLatin1String("TEXT") || d->intercalacion.compare(QLatin1String("NOCASE"), Qt::CaseInsensitive) != 0)
            return false;
    }
    const auto fecha = columna("FECHA");
    if (!fecha || (fecha->intercalacion.compare(QLatin1String("BINARY"), Qt::CaseInsensitive) != 0 &&
                   fecha->intercalacion.compare(QLatin1String("NOCASE"), Qt::CaseInsensitive) != 0))
        return false;
    const auto resumen = columna("EsResumen");
    // EsResumen must not be TEXT, since comun() accepts only an integer 0 or a real 0.0. IMPORTE
    // and DEBE-HABER only need to exist.
    return resumen && afinidad(resumen->tipo) != QLatin1String("TEXT") && columna("IMPORTE") && columna("DEBE-HABER");
}

bool FiltroDiario::comun(const SentenciaSQLite& st) {
    const Tipo r = st.tipo(Resumen);
    // A text "0" or a Null rejects the line.
    if (!(r == SentenciaSQLite::Entero ? st.entero(Resumen) == 0 : r == SentenciaSQLite::Real && st.real(Resumen) == 0.0))
        return false;
    if (st.tipo(Fecha) != SentenciaSQLite::Texto || st.tipo(Comprobante) != SentenciaSQLite::Texto) return false;
    return porComprobante_.de(st.texto(Comprobante), [&](std::string_view t) {
        return std::any_of(comprobantes_.begin(), comprobantes_.end(),
                           [&](const std::string& c) { return ComparaSQLite::nocase(t, c) == 0; });
    });
}

bool FiltroDiario::cuentaEnRango(const SentenciaSQLite& st, int col) { return cuentaEnRango(st.tipo(col), st.texto(col)); }

bool FiltroDiario::cuentaEnRango(Tipo t, std::string_view v) {
    // A non-text account can pass at most one of the two bounds, so it is never in range.
    if (t != SentenciaSQLite::Texto) return mayorIgual(t, v, cD_) && menorIgual(t, v, cH_);
    return porCuenta_.de(v, [&](std::string_view c) {
        return ComparaSQLite::nocase(c, cD_) >= 0 && ComparaSQLite::nocase(c, cH_) <= 0;
    });
}

bool FiltroDiario::vendedorEnRango(Tipo t, std::string_view v) const {
    if (t == SentenciaSQLite::Nulo) return false;
    // An empty bound leaves that side open.
    return (vD_.empty() || mayorIgual(t, v, vD_)) && (vH_.empty() || menorIgual(t, v, vH_));
}

std::int64_t FiltroDiario::importe(const SentenciaSQLite& st) {
    std::int64_t v = 0;
    switch (st.tipo(Importe)) {
    case SentenciaSQLite::Real: {
        const double r = st.real(Importe) * 10000.0;
        // Rounds half away from zero. For example, 12.34567 becomes 123456.7, then 123457.
        v = std::fabs(r) <= kRedondeoDirecto ? static_cast<std::int64_t>(r + (r < 0 ? -0.5 : 0.5)) : importePorElMotor(st);
        break;
    }
    case SentenciaSQLite::Entero: {
        const std::int64_t e = st.entero(Importe);
        // The limit is 2^52 / 10000, truncated to 450359962737, so e * 10000 stays below 2^52.
        const auto limite = static_cast<std::int64_t>(kRedondeoDirecto / 10000);
        v = e >= -limite && e <= limite ? e * 10000 : importePorElMotor(st);
        break;
    }
    // A Null amount counts as 0.
    case SentenciaSQLite::Nulo:
        break;
    default:
        v = importePorElMotor(st);
    }
    const Tipo tl = st.tipo(Lado);
    const std::string_view lado = tl == SentenciaSQLite::Nulo ? std::string_view() : st.texto(Lado);
    // Only a single byte marks a credit: "HH" or " H" stays a debit.
    const bool haber = lado.size() == 1 && (lado[0] == 'H' || lado[0] == 'h');
    // The engine turns -(-2^63) into a real that comes back as the largest integer.
    if (haber) v = v == INT64_MIN ? INT64_MAX : -v;
    return v;
}

std::int64_t FiltroDiario::importePorElMotor(const SentenciaSQLite& st) {
    // The statement is built on first use and reset after each step, ready for the next bind. When
    // it returns no row, the amount is 0.
    if (!motor_) motor_ = std::make_unique<SentenciaSQLite>(ad_, QStringLiteral("SELECT CAST(ROUND(? * 10000) AS INTEGER)"));
    motor_->enlazaColumna(0, st, Importe);
    const std::int64_t v = motor_->paso() ? motor_->entero(0) : 0;
    motor_->reinicia();
    return v;
}

#pragma once
// Exact money amounts: a 64-bit count of ten-thousandths, the same scale and
// range as the server's money type (±922.337.203.685.477,5807). No
// floating-point arithmetic is ever done on amounts. Arithmetic is checked:
// a result outside the range throws DesbordeMoneda, as the server raises an
// arithmetic overflow, instead of wrapping round to a wrong figure.
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <stdexcept>

// An amount or a sum outside the money range.
class DesbordeMoneda : public std::overflow_error {
public:
    DesbordeMoneda() : std::overflow_error("importe fuera del rango de la moneda") {}
};

class Moneda {
public:
    constexpr Moneda() = default;
    static constexpr Moneda desdeDiezmilesimos(std::int64_t v) { Moneda m; m.v_ = v; return m; }
    static constexpr Moneda desdeEntero(std::int64_t unidades) {
        std::int64_t v = 0;
        if (__builtin_mul_overflow(unidades, std::int64_t{10000}, &v)) throw DesbordeMoneda();
        return desdeDiezmilesimos(v);
    }
    static constexpr Moneda maximo() { return desdeDiezmilesimos(INT64_MAX); }
    static constexpr Moneda minimo() { return desdeDiezmilesimos(INT64_MIN); }

    // "1234.5", "-0.0001", "1.234,56" (Spanish form) and "1,234.56" are read
    // exactly; more than four decimals round half away from zero. A text
    // outside the money range is not an amount (nullopt).
    static std::optional<Moneda> desdeTexto(const QString& texto);
    // A value that came from a driver: integer, double (rounded to four
    // decimals), decimal text or Null (gives 0). Outside the range (1e300, an
    // infinity, a NaN): DesbordeMoneda.
    static Moneda desdeVariant(const QVariant& v);
    // Same rounding as desdeVariant for a double.
    static Moneda desdeDouble(double d);

    constexpr std::int64_t diezmilesimos() const { return v_; }
    double aDouble() const { return static_cast<double>(v_) / 10000.0; }

    // "1234.5600": a plain SQL numeric literal with four decimals.
    QString textoSQL() const;
    // "1.234.567,89": Spanish grouping, two decimals (rounded half away from zero).
    QString textoEs(int decimales = 2) const;

    constexpr Moneda operator-() const {
        if (v_ == INT64_MIN) throw DesbordeMoneda();
        return desdeDiezmilesimos(-v_);
    }
    constexpr Moneda operator+(Moneda o) const {
        std::int64_t r = 0;
        if (__builtin_add_overflow(v_, o.v_, &r)) throw DesbordeMoneda();
        return desdeDiezmilesimos(r);
    }
    constexpr Moneda operator-(Moneda o) const {
        std::int64_t r = 0;
        if (__builtin_sub_overflow(v_, o.v_, &r)) throw DesbordeMoneda();
        return desdeDiezmilesimos(r);
    }
    Moneda& operator+=(Moneda o) { return *this = *this + o; }
    Moneda& operator-=(Moneda o) { return *this = *this - o; }
    constexpr bool operator==(const Moneda&) const = default;
    constexpr auto operator<=>(const Moneda&) const = default;
    constexpr bool esCero() const { return v_ == 0; }

private:
    std::int64_t v_ = 0;
};
Q_DECLARE_METATYPE(Moneda)

#pragma once
// Exact money amounts: a 64-bit count of ten-thousandths, the same scale as the
// server's money type. No floating-point arithmetic is ever done on amounts.
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

class Moneda {
public:
    constexpr Moneda() = default;
    static constexpr Moneda desdeDiezmilesimos(std::int64_t v) { Moneda m; m.v_ = v; return m; }
    static constexpr Moneda desdeEntero(std::int64_t unidades) { return desdeDiezmilesimos(unidades * 10000); }

    // "1234.5", "-0.0001", "1.234,56" (Spanish form) and "1,234.56" are read
    // exactly; more than four decimals round half away from zero.
    static std::optional<Moneda> desdeTexto(const QString& texto);
    // A value that came from a driver: integer, double (rounded to four
    // decimals), decimal text or Null (gives 0).
    static Moneda desdeVariant(const QVariant& v);
    // Same rounding as desdeVariant for a double.
    static Moneda desdeDouble(double d);

    constexpr std::int64_t diezmilesimos() const { return v_; }
    double aDouble() const { return static_cast<double>(v_) / 10000.0; }

    // "1234.5600": a plain SQL numeric literal with four decimals.
    QString textoSQL() const;
    // "1.234.567,89": Spanish grouping, two decimals (rounded half away from zero).
    QString textoEs(int decimales = 2) const;

    constexpr Moneda operator-() const { return desdeDiezmilesimos(-v_); }
    constexpr Moneda operator+(Moneda o) const { return desdeDiezmilesimos(v_ + o.v_); }
    constexpr Moneda operator-(Moneda o) const { return desdeDiezmilesimos(v_ - o.v_); }
    Moneda& operator+=(Moneda o) { v_ += o.v_; return *this; }
    Moneda& operator-=(Moneda o) { v_ -= o.v_; return *this; }
    constexpr bool operator==(const Moneda&) const = default;
    constexpr auto operator<=>(const Moneda&) const = default;
    constexpr bool esCero() const { return v_ == 0; }

private:
    std::int64_t v_ = 0;
};
Q_DECLARE_METATYPE(Moneda)

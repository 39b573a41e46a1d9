#include "Moneda.h"
#include <cmath>

std::optional<Moneda> Moneda::desdeTexto(const QString& texto) {
    QString t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool negativo = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) { negativo = t.startsWith(u'-'); t = t.mid(1).trimmed(); }
    // Decide which mark is the decimal one: the last of '.' and ',' when both
    // appear; a lone ',' is decimal; a lone '.' is decimal unless it groups
    // thousands more than once ("1.234.567").
    const int pPunto = t.lastIndexOf(u'.'), pComa = t.lastIndexOf(u',');
    QChar dec = u'.';
    if (pPunto >= 0 && pComa >= 0) dec = pPunto > pComa ? u'.' : u',';
    else if (pComa >= 0) dec = t.count(u',') == 1 ? u',' : u'\0';
    else if (pPunto >= 0) dec = t.count(u'.') == 1 ? u'.' : u'\0';
    QString ent, fra;
    bool enFraccion = false;
    for (QChar c : t) {
        if (c.isDigit()) { (enFraccion ? fra : ent).append(c); continue; }
        if (c == dec && !enFraccion) { enFraccion = true; continue; }
        if ((c == u'.' || c == u',') && !enFraccion) continue;  // thousands mark
        return std::nullopt;
    }
    if (ent.isEmpty() && fra.isEmpty()) return std::nullopt;
    // Built as a negative number, whose range reaches one further than the
    // positive one (the money type's least value has no positive twin).
    std::int64_t v = 0;
    const QString digitos = ent + (fra + QStringLiteral("0000")).left(4);
    for (QChar c : digitos)
        if (__builtin_mul_overflow(v, std::int64_t{10}, &v) || __builtin_sub_overflow(v, std::int64_t(c.digitValue()), &v))
            return std::nullopt;
    if (fra.size() > 4 && fra.at(4).digitValue() >= 5 && __builtin_sub_overflow(v, std::int64_t{1}, &v)) return std::nullopt;
    if (negativo) return desdeDiezmilesimos(v);
    if (v == INT64_MIN) return std::nullopt;
    return desdeDiezmilesimos(-v);
}

Moneda Moneda::desdeDouble(double d) {
    const double escalado = std::round(d * 10000.0);
    // 2^63 is the first double past the range; anything at or beyond it (and
    // NaN) has no money value.
    if (!(escalado < 9223372036854775808.0 && escalado >= -9223372036854775808.0)) throw DesbordeMoneda();
    return desdeDiezmilesimos(static_cast<std::int64_t>(escalado));
}

Moneda Moneda::desdeVariant(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return Moneda();
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt:
    case QMetaType::ULongLong: case QMetaType::Bool:
        return desdeEntero(v.toLongLong());
    case QMetaType::Double: case QMetaType::Float:
        return desdeDouble(v.toDouble());
    default:
        if (v.canConvert<Moneda>() && v.typeId() == qMetaTypeId<Moneda>()) return v.value<Moneda>();
        if (auto m = desdeTexto(v.toString())) return *m;
        return Moneda();
    }
}

namespace {
// The magnitude of an amount, the least value included.
std::uint64_t magnitud(std::int64_t v) { return v < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v); }
}  // namespace

QString Moneda::textoSQL() const {
    const std::uint64_t a = magnitud(v_);
    return QStringLiteral("%1%2.%3").arg(v_ < 0 ? "-" : "").arg(a / 10000).arg(a % 10000, 4, 10, QChar(u'0'));
}

QString Moneda::textoEs(int decimales) const {
    if (decimales < 0) decimales = 0;
    if (decimales > 4) decimales = 4;
    std::uint64_t a = magnitud(v_);
    std::uint64_t escala = 1;
    for (int i = decimales; i < 4; ++i) escala *= 10;
    a = a / escala + (a % escala >= escala / 2 && escala > 1 ? 1 : 0);  // half away from zero
    std::uint64_t div = 1;
    for (int i = 0; i < decimales; ++i) div *= 10;
    const std::uint64_t ent = a / div, fra = a % div;
    QString e = QString::number(ent);
    for (int i = e.size() - 3; i > 0; i -= 3) e.insert(i, u'.');
    QString r = (v_ < 0 && a != 0 ? QStringLiteral("-") : QString()) + e;
    if (decimales > 0) r += u',' + QStringLiteral("%1").arg(fra, decimales, 10, QChar(u'0'));
    return r;
}

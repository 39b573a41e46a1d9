/*
 * Reads and writes dates for the rest of the program. parsea reads day/month/year text, and
 * desdeVariant turns a driver or stored value into a date by trying QDate, QDateTime and ISO text
 * before falling back on parsea. Both return nullopt rather than an invalid date.
 */
#include "Fechas.h"
#include <QDateTime>
#include <QRegularExpression>
#include <QVariant>

namespace Fechas {

std::optional<QDate> parsea(const QString& texto) {
    // The backreference \2 makes the second separator equal the first, so "1/2-2020" is refused.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})([/.-])(\\d{1,2})\\2(\\d{2}|\\d{4})\\s*$"));
    const auto m = re.match(texto);
    if (!m.hasMatch()) return std::nullopt;
    const int dia = m.captured(1).toInt(), mes = m.captured(3).toInt();
    int anio = m.captured(4).toInt();
    // "5/3/29" gives 2029, while "5/3/30" gives 1930.
    if (m.captured(4).size() == 2) anio += anio <= 29 ? 2000 : 1900;
    if (anio < 1753) return std::nullopt;  // the server's datetime starts in 1753
    const QDate d(anio, mes, dia);
    // QDate refuses impossible days such as 31/04.
    if (!d.isValid()) return std::nullopt;
    return d;
}

QString textoCorto(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
QString textoIso(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

std::optional<QDate> desdeVariant(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    const QString t = v.toString().trimmed();
    if (t.size() >= 10 && t.at(4) == u'-') {
        const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
        if (d.isValid()) return d;
    }
    return parsea(t);
}

}  // namespace Fechas

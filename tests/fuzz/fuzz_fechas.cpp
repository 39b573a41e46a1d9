// Typed and stored dates. An accepted text is d/M/yyyy or d/M/yy (with '/',
// '-' or '.') in ASCII digits, gives the day, month and year it spells, and
// its short text reads back as the same date.
#include "Fuzz.h"
#include "base/Fechas.h"
#include <QVariant>

namespace {
// The three numbers of an accepted text, read on their own.
bool numeros(const QString& texto, int& dia, int& mes, int& anio) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return false;
    qsizetype i = 0;
    QChar separador;
    int* destino[3] = {&dia, &mes, &anio};
    for (int k = 0; k < 3; ++k) {
        const qsizetype desde = i;
        while (i < t.size() && t.at(i) >= u'0' && t.at(i) <= u'9') ++i;
        const qsizetype largo = i - desde;
        if (largo < 1 || largo > 4 || (k < 2 && largo > 2) || (k == 2 && largo == 1) || (k == 2 && largo == 3)) return false;
        *destino[k] = t.mid(desde, largo).toInt();
        if (k == 2 && largo == 2) anio += anio <= 29 ? 2000 : 1900;
        if (k == 2) return i == t.size();
        if (i >= t.size()) return false;
        const QChar s = t.at(i++);
        if (s != u'/' && s != u'-' && s != u'.') return false;
        if (k == 0) separador = s;
        else if (s != separador) return false;
    }
    return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n) {
    const QString texto = QString::fromUtf8(Fuzz::bytes(datos, n));
    const std::optional<QDate> d = Fechas::parsea(texto);
    FUZZ_EXIGE(d.has_value() == Fechas::esFecha(texto), texto);
    if (d) {
        FUZZ_EXIGE(d->isValid() && d->year() >= 1753 && d->year() <= 9999, texto);
        int dia = 0, mes = 0, anio = 0;
        FUZZ_EXIGE(numeros(texto, dia, mes, anio), texto + QStringLiteral(" -> ") + Fechas::textoCorto(*d));
        FUZZ_EXIGE(d->day() == dia && d->month() == mes && d->year() == anio, texto + QStringLiteral(" -> ") + Fechas::textoCorto(*d));
        const QString corto = Fechas::textoCorto(*d);
        FUZZ_EXIGE(Fechas::parsea(corto) == d, texto + QStringLiteral(" -> ") + corto);
        FUZZ_EXIGE(Fechas::desdeVariant(QVariant(Fechas::textoIso(*d))) == d, Fechas::textoIso(*d));
        FUZZ_EXIGE(Fechas::desdeVariant(QVariant(texto)) == d, texto);
        FUZZ_EXIGE(Fechas::sumaMeses(*d, 1).isValid() && Fechas::sumaAnios(*d, -1).isValid(), corto);
    } else {
        Fechas::desdeVariant(QVariant(texto));
    }
    return 0;
}

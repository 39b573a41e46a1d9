/*
 * Turns a journal line's date and group key into row indices for Acumulador. Dates arrive as
 * QDateTime or QDate values, as QString, or as raw UTF-8 bytes. ISO text is parsed by hand, and
 * anything else goes through Fechas. PeriodoLinea remembers the last date text it resolved, so a
 * run of equal dates is parsed once. Acumulador maps normalized group keys to lists of group
 * indices built in its constructor and remembers the last key. agregaAnterior clears the date
 * caches, because a remembered result was computed without the earlier range.
 */
#include "Acumulador.h"
#include "Codigos.h"
#include "CorridaInterna.h"
#include "base/Fechas.h"
#include "base/Funciones.h"
#include <QDate>
#include <QDateTime>

using ConsultasRanking::Agrupacion;

namespace {

// The date of a journal line and whether it carries a time of day.
struct FechaLinea {
    // Julian day; when valida is false the line falls in no period.
    qint64 dia = 0;
    bool valida = false, conHora = false;
};

// Returns -1 at the first non-digit; callers guarantee desde + n is within the text (they check
// the size is at least 10). "2025" gives 2025.
int digitos(QStringView s, qsizetype desde, qsizetype n) {
    int v = 0;
    for (qsizetype i = desde; i < desde + n; ++i) {
        const char16_t c = s.at(i).unicode();
        if (c < u'0' || c > u'9') return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// ISO text ("2025-03-01", with " 10:00:00" when there is a time of day);
// anything else goes through Fechas.
FechaLinea fechaDeTexto(QStringView t) {
    FechaLinea f;
    // "2025-03-01 10:00:00" gives a=2025, m=3, d=1. The first digit 1–9 after position 10 marks a
    // time of day, while "2025-03-01 00:00:00" has only zeros and counts as none.
    if (t.size() >= 10 && t.at(4) == u'-' && t.at(7) == u'-') {
        const int a = digitos(t, 0, 4), m = digitos(t, 5, 2), d = digitos(t, 8, 2);
        const QDate fecha(a, m, d);
        // An impossible ISO date such as "2025-02-30" is not rejected here; it falls through to
        // Fechas.
        if (a >= 0 && m >= 0 && d >= 0 && fecha.isValid()) {
            f.dia = fecha.toJulianDay();
            f.valida = true;
            for (qsizetype i = 10; i < t.size(); ++i) {
                const QChar c = t.at(i);
                if (c >= u'1' && c <= u'9') { f.conHora = true; break; }
            }
            return f;
        }
    }
    // Dates found this way never carry a time of day.
    if (auto d = Fechas::desdeVariant(t.toString())) { f.dia = d->toJulianDay(); f.valida = true; }
    return f;
}

// The same from the UTF-8 bytes of a stored text.
FechaLinea fechaDeUtf8(std::string_view t) {
    FechaLinea f;
    auto dig = [&](size_t desde, size_t n) {
        int v = 0;
        for (size_t i = desde; i < desde + n; ++i) {
            if (t[i] < '0' || t[i] > '9') return -1;
            v = v * 10 + (t[i] - '0');
        }
        return v;
    };
    if (t.size() >= 10 && t[4] == '-' && t[7] == '-') {
        const int a = dig(0, 4), m = dig(5, 2), d = dig(8, 2);
        // Validity is checked before the date is built; non-ISO or impossible byte dates are
        // decoded and retried on the text path.
        if (a >= 0 && m >= 0 && d >= 0 && QDate::isValid(a, m, d)) {
            f.dia = QDate(a, m, d).toJulianDay();
            f.valida = true;
            for (size_t i = 10; i < t.size(); ++i)
                if (t[i] >= '1' && t[i] <= '9') { f.conHora = true; break; }
            return f;
        }
    }
    return fechaDeTexto(QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())));
}

// A date the driver gives as a date or a date-time (the server), else as text.
FechaLinea fechaDeValor(const QVariant& v) {
    FechaLinea f;
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        f.dia = dt.date().toJulianDay();
        f.valida = dt.date().isValid();
        // A date-time counts as having a time of day only when it is not exactly midnight.
        f.conHora = dt.time().isValid() && dt.time() != QTime(0, 0);
        return f;
    }
    if (v.typeId() == QMetaType::QDate) {
        f.dia = v.toDate().toJulianDay();
        f.valida = v.toDate().isValid();
        return f;
    }
    return fechaDeTexto(v.toString());
}

int periodoDe(const Periodos::Asignador& asignador, const FechaLinea& f) {
    // An invalid date yields -1 without asking the assigner.
    return f.valida ? asignador.indice(f.dia, f.conHora) : -1;
}

}  // namespace

PeriodoLinea::PeriodoLinea(int periodicidad, const std::vector<Periodos::Periodo>& periodos)
    : asignador_(periodicidad, periodos) {}

void PeriodoLinea::agregaAnterior(int periodicidad, const Periodos::Periodo& rango) {
    // The earlier range gets its own assigner holding one period. Its bounds are kept as ISO text
    // for the byte comparison in buscaUtf8, where "2024-12-31 10:00:00" sorts after the bound
    // "2024-12-31".
    anterior_.emplace(periodicidad, std::vector<Periodos::Periodo>{rango});
    desdeAnterior_ = rango.desde.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    hastaAnterior_ = rango.hasta.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    hayTexto_ = hayUtf8_ = false;
}

bool PeriodoLinea::fecha(const QVariant& v) {
    if (v.typeId() != QMetaType::QString) {
        // Non-text values are not cached, and since periodo_ changes the text cache is dropped
        // too.
        hayTexto_ = false;
        const FechaLinea f = fechaDeValor(v);
        periodo_ = periodoDe(asignador_, f);
        enAnterior_ = anterior_ && periodoDe(*anterior_, f) >= 0;
        return periodo_ >= 0 || enAnterior_;
    }
    const QString f = v.toString();
    if (!hayTexto_ || f != texto_) buscaTexto(f);
    return periodo_ >= 0 || enAnterior_;
}

void PeriodoLinea::buscaTexto(const QString& f) {
    texto_ = f;
    hayTexto_ = true;
    const FechaLinea fl = fechaDeTexto(f);
    periodo_ = periodoDe(asignador_, fl);
    enAnterior_ = anterior_ && periodoDe(*anterior_, fl) >= 0;
}

void PeriodoLinea::buscaUtf8(std::string_view f) {
    utf8_.assign(f);
    hayUtf8_ = true;
    const FechaLinea fl = fechaDeUtf8(f);
    // With limitaTexto, bytes outside [desde_, hasta_] get no period even if the assigner would
    // place them.
    periodo_ = limitado_ && (f < desde_ || f > hasta_) ? -1 : periodoDe(asignador_, fl);
    enAnterior_ = anterior_ && f >= desdeAnterior_ && f <= hastaAnterior_ && periodoDe(*anterior_, fl) >= 0;
}

Acumulador::Acumulador(const QStringList& grupos, const std::vector<Periodos::Periodo>& periodos, int periodicidad,
                       Agrupacion a, Motor m)
    : motor_(m), grupos_(grupos), periodos_(static_cast<qsizetype>(periodos.size())), periodo_(periodicidad, periodos),
      sumas_(static_cast<size_t>(grupos.size()) * periodos.size(), Moneda()) {
    for (qsizetype g = 0; g < grupos.size(); ++g) {
        const QString codigo = grupos.at(g).trimmed();
        // Several groups may share a key (seller codes brought to width 4), so each key keeps a
        // list and a line adds to every group in it.
        const QString clave = a == Agrupacion::Cuenta ? Codigos::clave(codigo, m)
                                                      : Codigos::clave(Funciones::FormateaCodigo(codigo, 4), m);
        porClave_[clave].push_back(g);
    }
}

void Acumulador::agregaAnterior(int periodicidad, const Periodos::Periodo& rango) {
    periodo_.agregaAnterior(periodicidad, rango);
    // One zero total per group, set again at each call.
    anteriores_.assign(static_cast<size_t>(grupos_.size()), Moneda());
}

TotalesPasada Acumulador::anteriores() const {
    TotalesPasada t;
    t.totales = anteriores_;
    // The totals are returned as they stood; the error is built only when an overflow was
    // recorded.
    if (desbordeAnterior_) t.error = errorDesborde(grupos_.at(*desbordeAnterior_));
    return t;
}

void Acumulador::desborde(qsizetype grupo) const { throw errorDesborde(grupos_.at(grupo)); }

void Acumulador::buscaClave(const QString& c) {
    clave_ = c;
    hayClave_ = true;
    // The text is normalized with the same Codigos::clave as the constructor; a miss leaves filas_
    // null, so clave() returns false.
    const auto it = porClave_.constFind(Codigos::clave(c, motor_));
    filas_ = it == porClave_.constEnd() ? nullptr : &*it;
}

const std::vector<qsizetype>* Acumulador::buscaClaveUtf8(std::string_view c) {
    // A key the range check rejects belongs to no group, before any lookup.
    if (enRango_ && !enRango_(c)) return nullptr;
    // The normalized bytes go into the reused buffer and are decoded for the hash lookup.
    Codigos::claveUtf8(c, claveBuscada_);
    const auto it = porClave_.constFind(QString::fromUtf8(claveBuscada_.data(), static_cast<qsizetype>(claveBuscada_.size())));
    if (it != porClave_.constEnd()) return &*it;
    // A code stored with bytes that are not UTF-8 was listed as a group
    // through the driver's decoding: decoded the same way, its lines count.
    const QByteArrayView bytes(c.data(), static_cast<qsizetype>(c.size()));
    if (!bytes.isValidUtf8()) {
        const auto porTexto = porClave_.constFind(Codigos::clave(QString::fromUtf8(bytes), motor_));
        if (porTexto != porClave_.constEnd()) return &*porTexto;
    }
    return nullptr;
}

// Writing the rows of a run (inside the caller's transaction), several rows per statement
// (fewer statements to run; on the server, fewer round trips, within its
// limit of 2,100 parameters), straight through the SQLite handle when it can
// be used, else through Qt's driver.
#include "CorridaInterna.h"
#include "SQLiteDirecto.h"
#include "datos/AccesoDatos.h"
#include <QSqlQuery>
#include <algorithm>
#include <string>
#include <vector>

using namespace ConsultasRanking;

namespace {

// The eight values of each row, in the order of the insert, as the engine
// binds them. The period dates are the same for every group: converted once.
class ValoresFila {
public:
    ValoresFila(const FilasCorrida& f, const Dialecto& d) : f_(f), d_(d) {
        for (const auto& per : f.periodos) {
            desde_ << d.valorFecha(per.desde);
            hasta_ << d.valorFecha(per.hasta);
            desdeTexto_ << desde_.back().toString();
            hastaTexto_ << hasta_.back().toString();
        }
    }

    QVariant valor(size_t k, int columna) const {
        const size_t g = grupo(k);
        const qsizetype i = periodo(k);
        switch (columna) {
        case 0: return f_.usuario;
        case 1: return f_.nombre;
        case 2: return f_.grupos.at(static_cast<qsizetype>(g));
        case 3: return desde_.at(i);
        case 4: return hasta_.at(i);
        case 5: return d_.valorMoneda(k < f_.sumadas ? f_.importes[k] : Moneda());
        case 6: return f_.hayTotales ? d_.valorMoneda(f_.totales[g]) : nuloMoneda_;
        default: return detalle(g) ? QVariant(*detalle(g)) : nulo_;
        }
    }

    // Row k's values from position `primero` of `q`.
    void enlaza(QSqlQuery& q, int primero, size_t k) const {
        for (int c = 0; c < kValoresPorFila; ++c) q.bindValue(primero + c, valor(k, c));
    }

    // The same on the SQLite handle: texts as UTF-8, made once per group
    // and period (preparaUtf8) and bound without a copy.
    void enlaza(SentenciaSQLite& st, int primero, size_t k) const {
        const size_t g = grupo(k);
        const size_t i = static_cast<size_t>(periodo(k));
        st.enlazaUtf8(primero + 0, usuarioUtf8_);
        st.enlazaUtf8(primero + 1, nombreUtf8_);
        st.enlazaUtf8(primero + 2, gruposUtf8_[g]);
        st.enlazaUtf8(primero + 3, desdeUtf8_[i]);
        st.enlazaUtf8(primero + 4, hastaUtf8_[i]);
        // Amounts as the embedded engine's dialect binds them (valorMoneda: a double).
        st.enlazaDouble(primero + 5, (k < f_.sumadas ? f_.importes[k] : Moneda()).aDouble());
        if (f_.hayTotales) st.enlazaDouble(primero + 6, f_.totales[g].aDouble());
        else st.enlazaNulo(primero + 6);
        if (detalle(g)) st.enlazaUtf8(primero + 7, detallesUtf8_[g]);
        else st.enlazaNulo(primero + 7);
    }
    void preparaUtf8() {
        usuarioUtf8_ = f_.usuario.toStdString();
        nombreUtf8_ = f_.nombre.toStdString();
        for (qsizetype i = 0; i < desdeTexto_.size(); ++i) {
            desdeUtf8_.push_back(desdeTexto_.at(i).toStdString());
            hastaUtf8_.push_back(hastaTexto_.at(i).toStdString());
        }
        for (qsizetype g = 0; g < f_.grupos.size(); ++g) {
            gruposUtf8_.push_back(f_.grupos.at(g).toStdString());
            const QString* d = detalle(static_cast<size_t>(g));
            detallesUtf8_.push_back(d ? d->toStdString() : std::string());
        }
    }

private:
    size_t grupo(size_t k) const { return k / f_.periodos.size(); }
    qsizetype periodo(size_t k) const { return static_cast<qsizetype>(k % f_.periodos.size()); }
    // Group g's description; none when it was not found (the run ended first).
    const QString* detalle(size_t g) const {
        return g < f_.detalles.size() && f_.detalles[g] ? &*f_.detalles[g] : nullptr;
    }

    const FilasCorrida& f_;
    const Dialecto& d_;
    QVariantList desde_, hasta_;
    QStringList desdeTexto_, hastaTexto_;
    std::string usuarioUtf8_, nombreUtf8_;
    std::vector<std::string> desdeUtf8_, hastaUtf8_, gruposUtf8_, detallesUtf8_;
    const QVariant nulo_{QMetaType::fromType<QString>()};
    const QVariant nuloMoneda_{QMetaType::fromType<double>()};
};

// Progress while rows are written: every so many rows (a small run shows none).
constexpr size_t kFilasEntreAvisos = 4096;

void avisa(const AvanceGrabacion& avance, size_t hechas, size_t filas, size_t porBloque) {
    if (avance && hechas / kFilasEntreAvisos != (hechas - std::min(hechas, porBloque)) / kFilasEntreAvisos)
        avance(hechas, filas);
}

void grabaDirecto(AccesoDatos& ad, size_t filas, size_t porBloque, const ValoresFila& valores,
                  const AvanceGrabacion& avance) {
    std::unique_ptr<SentenciaSQLite> bloque;
    size_t tamano = 0;
    for (size_t k0 = 0; k0 < filas; k0 += porBloque) {
        const size_t n = std::min(porBloque, filas - k0);
        if (!bloque || n != tamano) {
            bloque = std::make_unique<SentenciaSQLite>(ad, insertaFilas(static_cast<int>(n)));
            tamano = n;
        }
        for (size_t j = 0; j < n; ++j) valores.enlaza(*bloque, static_cast<int>(j) * kValoresPorFila, k0 + j);
        bloque->paso();
        bloque->reinicia();
        avisa(avance, k0 + n, filas, n);
    }
}

void grabaConQt(AccesoDatos& ad, size_t filas, size_t porBloque, const ValoresFila& valores,
                const AvanceGrabacion& avance) {
    QSqlQuery q(ad.Conexion());
    size_t tamano = 0;
    for (size_t k0 = 0; k0 < filas; k0 += porBloque) {
        const size_t n = std::min(porBloque, filas - k0);
        if (n != tamano) {
            ad.prepara(q, insertaFilas(static_cast<int>(n)));
            tamano = n;
        }
        for (size_t j = 0; j < n; ++j) valores.enlaza(q, static_cast<int>(j) * kValoresPorFila, k0 + j);
        ad.ejecuta(q);
        avisa(avance, k0 + n, filas, n);
    }
}

}  // namespace

int grabaFilas(AccesoDatos& ad, const FilasCorrida& f, const AvanceGrabacion& avance) {
    const size_t filas = f.cantidad();
    if (filas == 0) return 0;
    ValoresFila valores(f, ad.dialecto());
    const bool directo = SentenciaSQLite::disponible(ad);
    if (directo) valores.preparaUtf8();
    const size_t porBloque = ad.motor() == Motor::SQLite ? 64 : 250;
    if (directo) grabaDirecto(ad, filas, porBloque, valores, avance);
    else grabaConQt(ad, filas, porBloque, valores, avance);
    return static_cast<int>(filas);
}

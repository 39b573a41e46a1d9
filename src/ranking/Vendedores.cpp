/*
 * Sums each seller's amounts per period, in two forms. AcumuladorVendedores works from the
 * embedded engine's lines and VendedoresServidor from the server's aggregate rows. On the embedded
 * side, vendedor() maps a raw seller to a key once, fecha/fechaUtf8 set the line's period, and
 * sumaDiezmilesimos adds the amount to that key. For each line, the seller and date must be given
 * before the amount. Once the pass ends, grupos() lists the groups, and importes/anteriores hand
 * each group the sums of the key matching its width-4 code. Overflows are numbered as they happen,
 * so the earliest one names its group.
 */
#include "Vendedores.h"
#include "Codigos.h"
#include "CorridaInterna.h"
#include "base/Funciones.h"
#include <QHash>
#include <algorithm>

AcumuladorVendedores::AcumuladorVendedores(const std::vector<Periodos::Periodo>& periodos, int periodicidad)
    : periodo_(periodicidad, periodos), periodos_(periodos.size()), columnas_(periodos.size()) {}

void AcumuladorVendedores::agregaAnterior(int periodicidad, const Periodos::Periodo& rango) {
    periodo_.agregaAnterior(periodicidad, rango);
    // The earlier range is column periodos_, the last one. Call this before any amount is summed:
    // a key's sums are sized from columnas_ the first time they are filled.
    columnas_ = periodos_ + 1;
    hayAnterior_ = true;
}

AcumuladorVendedores::Vendedor AcumuladorVendedores::nuevo(std::string_view v, bool blob,
                                                           const std::function<bool()>& formaGrupo,
                                                           const std::function<QString()>& nombre) {
    Vendedor r;
    std::string clave;
    Codigos::claveUtf8(v, clave);
    // Spellings that claveUtf8 folds to the same key share one Clave. A new Clave is appended only
    // for an unseen key, and its index is its position in claves_.
    r.clave = indiceClave_.de(clave, [&](std::string_view) {
        claves_.push_back(Clave{clave, {}, -1});
        return static_cast<int>(claves_.size() - 1);
    });
    // A seller that forms no group still has a key, so its amounts are summed and can reach a
    // group whose code matches.
    if (!formaGrupo()) return r;
    // Texts sort before blobs; a text as NOCASE orders it (ASCII letters
    // folded to lower case, bytes unsigned), a blob by its bytes.
    std::string orden(1, blob ? '\1' : '\0');
    // The leading byte puts every text before every blob. Example: text "Ab" gives "\0ab", while
    // blob "Ab" keeps its bytes as "\1Ab".
    for (char c : v) orden += !blob && c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    // The first spelling met names the group; later spellings equal after folding reuse it.
    indiceGrupo_.de(orden, [&](std::string_view) {
        grupos_.push_back(Grupo{orden, nombre()});
        return static_cast<int>(grupos_.size() - 1);
    });
    return r;
}

void AcumuladorVendedores::sumaDiezmilesimos(std::int64_t v) {
    // vendedor() must have set actual_ for this line.
    Clave& c = claves_[static_cast<size_t>(actual_->clave)];
    const int periodo = periodo_.periodo();
    // A negative period means the date is outside the main range, though it may still count for
    // the earlier range below.
    if (periodo >= 0) sumaEn(c, static_cast<size_t>(periodo), v, &Clave::desborde, desbordes_);
    if (periodo_.enAnterior()) sumaEn(c, periodos_, v, &Clave::desbordeAnterior, desbordesAnteriores_);
}

void AcumuladorVendedores::sumaEn(Clave& c, size_t columna, std::int64_t v, qint64 Clave::*desborde, qint64& contador) {
    // Once a key overflows in this kind of column, it ignores every later amount and keeps its
    // first overflow number.
    if (c.*desborde >= 0) return;
    // The engine gives the extremes of its integers for a value beyond them.
    if (v == INT64_MAX || v == INT64_MIN) {
        // contador only grows, so these numbers order the overflows across the pass, and reparte
        // picks the smallest.
        c.*desborde = contador++;
        return;
    }
    if (c.sumas.empty()) c.sumas.assign(columnas_, Moneda());
    try {
        c.sumas[columna] += Moneda::desdeDiezmilesimos(v);
    } catch (const DesbordeMoneda&) {
        c.*desborde = contador++;
    }
}

QStringList AcumuladorVendedores::grupos() const {
    std::vector<const Grupo*> orden;
    for (const Grupo& g : grupos_) orden.push_back(&g);
    // Each orden is unique (indiceGrupo_ keys on it), and std::string compares bytes as unsigned.
    std::sort(orden.begin(), orden.end(), [](const Grupo* a, const Grupo* b) { return a->orden < b->orden; });
    QStringList r;
    for (const Grupo* g : orden) r << g->nombre;
    return r;
}

// The seller keys by their text: bytes that are not UTF-8 are compared as
// the driver decodes them.
QHash<QString, std::vector<int>> AcumuladorVendedores::clavesPorTexto() const {
    QHash<QString, std::vector<int>> r;
    for (size_t k = 0; k < claves_.size(); ++k) {
        const std::string& t = claves_[k].texto;
        r[QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()))].push_back(static_cast<int>(k));
    }
    return r;
}

std::vector<Moneda> AcumuladorVendedores::importes(const QStringList& grupos) const {
    return reparte(grupos, 0, periodos_, &Clave::desborde);
}

std::optional<TotalesPasada> AcumuladorVendedores::anteriores(const QStringList& grupos) const {
    if (!hayAnterior_) return std::nullopt;
    TotalesPasada t;
    try {
        // A single column, periodos_; an overflow error is carried in the result instead of
        // escaping.
        t.totales = reparte(grupos, periodos_, 1, &Clave::desbordeAnterior);
    } catch (const ErrorRC& e) {
        t.error = e;
    }
    return t;
}

std::vector<Moneda> AcumuladorVendedores::reparte(const QStringList& grupos, size_t desde, size_t n,
                                                  qint64 Clave::*desborde) const {
    // Row-major: group g, period i sits at g * n + i.
    std::vector<Moneda> r(static_cast<size_t>(grupos.size()) * n, Moneda());
    // The overflow found first in the pass names the first group it touches.
    qint64 primerDesborde = -1;
    qsizetype grupoDesborde = -1;
    const QHash<QString, std::vector<int>> porTexto = clavesPorTexto();
    for (qsizetype g = 0; g < grupos.size(); ++g) {
        // The lines of the group's code trimmed and brought to width 4.
        const auto claves = porTexto.constFind(Codigos::clave(Funciones::FormateaCodigo(grupos.at(g).trimmed(), 4), Motor::SQLite));
        if (claves == porTexto.constEnd()) continue;
        for (int k : *claves) {
            const Clave& c = claves_[static_cast<size_t>(k)];
            // Keeps the smallest overflow number among the keys any group reaches.
            if (c.*desborde >= 0 && (primerDesborde < 0 || c.*desborde < primerDesborde)) {
                primerDesborde = c.*desborde;
                grupoDesborde = g;
            }
            // An overflowed key adds nothing to its group.
            if (c.*desborde >= 0 || c.sumas.empty()) continue;
            for (size_t i = 0; i < n; ++i) {
                try {
                    r[static_cast<size_t>(g) * n + i] += c.sumas[desde + i];
                } catch (const DesbordeMoneda&) {
                    // This only names a group when none is named yet, and a later key with a
                    // recorded overflow replaces it, so recorded overflows take precedence.
                    if (grupoDesborde < 0) grupoDesborde = g;
                }
            }
        }
    }
    // Thrown only after every group is seen, so it names the group of the earliest overflow, not
    // the first group hit.
    if (grupoDesborde >= 0) throw errorDesborde(grupos.at(grupoDesborde));
    return r;
}

// ----------------------------------------------------------- on the server

VendedoresServidor::VendedoresServidor(const std::vector<Periodos::Periodo>& periodos, int periodicidad)
    : periodo_(periodicidad, periodos), periodos_(periodos.size()) {}

VendedoresServidor::Clave& VendedoresServidor::clave(const QString& vendedor) {
    // Consecutive rows of one seller skip the lookup. Any other seller reassigns actual_, so no
    // insert happens between its uses.
    if (actual_ && vendedor == anterior_) return *actual_;
    anterior_ = vendedor;
    actual_ = &claves_[Codigos::clave(vendedor, Motor::SQLServer)];
    if (actual_->nombre.isNull()) actual_->nombre = vendedor.isNull() ? QStringLiteral("") : vendedor;
    return *actual_;
}

void VendedoresServidor::fila(const QVariant& vendedor, const QVariant& fecha, const QVariant& importe, bool grupo) {
    if (vendedor.isNull()) return;
    Clave& c = clave(vendedor.toString());
    // Stays true once any row says the seller forms a group.
    c.grupo = c.grupo || grupo;
    // periodo_.fecha sets the period used just below; an overflowed key sums no more.
    if (fecha.isNull() || c.desborde || !periodo_.fecha(fecha)) return;
    if (c.sumas.empty()) c.sumas.assign(periodos_, Moneda());
    try {
        c.sumas[static_cast<size_t>(periodo_.periodo())] += Moneda::desdeVariant(importe);
    } catch (const DesbordeMoneda&) {
        c.desborde = true;
    }
}

QStringList VendedoresServidor::grupos() const {
    QStringList claves;
    for (auto it = claves_.constBegin(); it != claves_.constEnd(); ++it)
        if (it->grupo) claves << it.key();
    // Sorted by key, so groups follow the server keys' order.
    claves.sort();
    QStringList r;
    for (const QString& k : claves) r << claves_.value(k).nombre;
    return r;
}

std::vector<Moneda> VendedoresServidor::importes(const QStringList& grupos) const {
    std::vector<Moneda> r(static_cast<size_t>(grupos.size()) * periodos_, Moneda());
    for (qsizetype g = 0; g < grupos.size(); ++g) {
        // The lines of the group's code trimmed and brought to width 4.
        const QString k = Codigos::clave(Funciones::FormateaCodigo(grupos.at(g).trimmed(), 4), Motor::SQLServer);
        const auto it = claves_.constFind(k);
        if (it == claves_.constEnd()) continue;
        // Unlike the embedded side, the first overflowed group in list order is the one named.
        if (it->desborde) throw errorDesborde(grupos.at(g));
        for (size_t i = 0; i < it->sumas.size(); ++i) r[static_cast<size_t>(g) * periodos_ + i] = it->sumas[i];
    }
    return r;
}

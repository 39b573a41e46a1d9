#pragma once
// Grouping "Vendedor" on the embedded engine: the groups and their amounts
// from one pass over the journal lines that carry a seller.
//
// The groups are those the listing of sellers gives (ConsultasRanking::
// listaGrupos): every seller found on any line, not blank and within the
// seller range; values equal under the engine's NOCASE collation are one
// group, named as the first of its lines in the table's order writes it;
// groups in the collation's order (a seller stored as a blob after the
// texts, as the engine sorts). The pass tells, per line, whether its seller
// forms a group; the answer is kept per distinct seller as read.
//
// Amounts are summed per seller key (Codigos::claveUtf8: trailing blanks
// dropped, letter case folded) and period while the groups are still being
// found; at the end each group takes the sums of the key of its code brought
// to width 4, as Acumulador does when the groups are known beforehand.
#include "Acumulador.h"
#include "FiltroDiario.h"
#include "Periodos.h"
#include "base/Moneda.h"
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a pass under "Vendedor" leaves: the groups it found and their sums.
class SumasVendedores {
public:
    virtual ~SumasVendedores() = default;
    // The groups, in order.
    virtual QStringList grupos() const = 0;
    // Their amounts, row by row (group g, period i is row g * periods + i);
    // a sum beyond the money range is an error naming the group.
    virtual std::vector<Moneda> importes(const QStringList& grupos) const = 0;
    // The groups' totals over the earlier range of a comparison, when the
    // pass summed it too (nothing otherwise).
    virtual std::optional<TotalesPasada> anteriores(const QStringList&) const { return std::nullopt; }
};

class AcumuladorVendedores : public SumasVendedores {
public:
    AcumuladorVendedores(const std::vector<Periodos::Periodo>& periodos, int periodicidad);

    // The line's seller as read: its bytes, whether stored as a blob.
    // `formaGrupo` is asked the first time a seller is read, `nombre` (its
    // text as the driver gives it) the first time a group is met.
    template <typename FormaGrupo, typename Nombre>
    void vendedor(std::string_view v, bool blob, FormaGrupo&& formaGrupo, Nombre&& nombre) {
        actual_ = &(blob ? porBlob_ : porTexto_).de(v, [&](std::string_view t) {
            return nuevo(t, blob, std::function<bool()>(formaGrupo), std::function<QString()>(nombre));
        });
    }
    // Dates read as text outside [desde, hasta] fall in no period (PeriodoLinea::limitaTexto).
    void limitaFechas(std::string desde, std::string hasta) { periodo_.limitaTexto(std::move(desde), std::move(hasta)); }
    // Sums the earlier range of a comparison too (PeriodoLinea::agregaAnterior),
    // one more column per seller key, its overflows kept apart.
    void agregaAnterior(int periodicidad, const Periodos::Periodo& rango);
    // The line's date: false when it falls in no period (nor in the earlier range).
    bool fecha(const QVariant& f) { return periodo_.fecha(f); }
    bool fechaUtf8(std::string_view f) { return periodo_.fechaUtf8(f); }
    // The line's amount in whole ten-thousandths, to the seller and date just given.
    void sumaDiezmilesimos(std::int64_t v);

    // After the pass: the groups (in the collation's order) and their amounts.
    QStringList grupos() const override;
    std::vector<Moneda> importes(const QStringList& grupos) const override;
    std::optional<TotalesPasada> anteriores(const QStringList& grupos) const override;

private:
    struct Vendedor {
        int clave = -1;  // into claves_
    };
    struct Clave {
        std::string texto;           // Codigos::claveUtf8
        std::vector<Moneda> sumas;   // per period (the earlier range last), made on the first line summed
        qint64 desborde = -1;        // order of its first overflow in a period; -1: none
        qint64 desbordeAnterior = -1;  // the same in the earlier range
    };
    struct Grupo {
        std::string orden;  // where it sorts
        QString nombre;
    };
    Vendedor nuevo(std::string_view v, bool blob, const std::function<bool()>& formaGrupo,
                   const std::function<QString()>& nombre);
    QHash<QString, std::vector<int>> clavesPorTexto() const;
    void sumaEn(Clave& c, size_t columna, std::int64_t v, qint64 Clave::*desborde, qint64& contador);
    // Columns [desde, desde + n) of each group's keys added up, row by row
    // (n per group); the first overflow (by `desborde`) names its group.
    std::vector<Moneda> reparte(const QStringList& grupos, size_t desde, size_t n, qint64 Clave::*desborde) const;

    PeriodoLinea periodo_;
    const size_t periodos_;
    size_t columnas_;  // periods, and one more with the earlier range
    MemoTexto<Vendedor> porTexto_, porBlob_;
    const Vendedor* actual_ = nullptr;
    MemoTexto<int> indiceClave_;
    std::vector<Clave> claves_;
    MemoTexto<int> indiceGrupo_;  // by where it sorts
    std::vector<Grupo> grupos_;
    qint64 desbordes_ = 0, desbordesAnteriores_ = 0;
    bool hayAnterior_ = false;
};

// Grouping "Vendedor" on the server: the rows of the one aggregate query
// (ConsultasRanking::vendedoresServidor), per seller as the server groups
// them and date. Sums are kept per seller key (Codigos::clave of the server:
// trailing blanks dropped, case folded) and period; a seller forms a group
// when any of its rows says so, named as its first row writes it; groups in
// the order of their keys. Each group takes the sums of the key of its code
// brought to width 4, as Acumulador does when the groups are known
// beforehand. Memory grows with sellers and periods, not with lines.
class VendedoresServidor : public SumasVendedores {
public:
    VendedoresServidor(const std::vector<Periodos::Periodo>& periodos, int periodicidad);

    // One row: the seller, the date (Null: lines that do not count), the sum
    // (money) and whether the seller forms a group.
    void fila(const QVariant& vendedor, const QVariant& fecha, const QVariant& importe, bool grupo);

    QStringList grupos() const override;
    std::vector<Moneda> importes(const QStringList& grupos) const override;

private:
    struct Clave {
        QString nombre;              // the first spelling read
        bool grupo = false;
        bool desborde = false;
        std::vector<Moneda> sumas;   // per period, made on the first sum
    };
    Clave& clave(const QString& vendedor);

    PeriodoLinea periodo_;
    const size_t periodos_;
    QHash<QString, Clave> claves_;
    // The previous row's seller as read, and its key.
    QString anterior_;
    Clave* actual_ = nullptr;
};

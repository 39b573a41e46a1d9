#pragma once
// Sums the journal lines of a run into its rows: each line's amount goes to
// the row of its group and period (group g, period i is row
// g * periods + i). The pass over the journal hands it, line by line, the
// group key, the date and the amount as it read them, either as UTF-8 bytes
// straight from the embedded engine or as driver values.
//
// Lines come in runs of the same key (index order) or of the same date
// (table order): a key or a date equal to the previous line's keeps what it
// gave, and a key seen before is found by its bytes as read.
#include "ConsultasRanking.h"
#include "FiltroDiario.h"
#include "Periodos.h"
#include "base/ErrorRC.h"
#include "base/Moneda.h"
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The period of a journal line's date (a driver value, or ISO text as UTF-8
// bytes): -1 when it falls in none. The last date read keeps what it gave.
class PeriodoLinea {
public:
    PeriodoLinea(int periodicidad, const std::vector<Periodos::Periodo>& periodos);
    // Texts read as UTF-8 bytes outside [desde, hasta], compared byte by
    // byte as the engine compares them, fall in no period (the plain read
    // leaves the date range to the run).
    void limitaTexto(std::string desde, std::string hasta) {
        desde_ = std::move(desde);
        hasta_ = std::move(hasta);
        limitado_ = true;
        hayUtf8_ = false;
    }
    // The earlier range of a comparison read in the same pass: one period
    // under the run's periodicity (its own last day, its own time-of-day
    // rule), and texts read as UTF-8 bytes limited to its ISO bounds byte by
    // byte as the engine compares them. A line may fall in a period, in that
    // range, in both (ranges that overlap) or in neither.
    void agregaAnterior(int periodicidad, const Periodos::Periodo& rango);
    // Whether the line falls in a period or in the earlier range.
    bool fecha(const QVariant& v);
    bool fechaUtf8(std::string_view f) {
        if (!hayUtf8_ || f != utf8_) buscaUtf8(f);
        return periodo_ >= 0 || enAnterior_;
    }
    int periodo() const { return periodo_; }
    bool enAnterior() const { return enAnterior_; }

private:
    void buscaUtf8(std::string_view f);
    void buscaTexto(const QString& f);

    const Periodos::Asignador asignador_;
    bool limitado_ = false;
    std::string desde_, hasta_;
    std::optional<Periodos::Asignador> anterior_;
    std::string desdeAnterior_, hastaAnterior_;
    bool hayTexto_ = false, hayUtf8_ = false;
    QString texto_;
    std::string utf8_;
    int periodo_ = -1;
    bool enAnterior_ = false;
};

// The earlier range's totals a pass made beside the amounts: per group, or
// the error of the group whose sum went beyond the money range first.
struct TotalesPasada {
    std::vector<Moneda> totales;
    std::optional<ErrorRC> error;
};

class Acumulador {
public:
    Acumulador(const QStringList& grupos, const std::vector<Periodos::Periodo>& periodos, int periodicidad,
               ConsultasRanking::Agrupacion a, Motor m);

    // Keys read as UTF-8 bytes belong to no group unless `enRango` says
    // they are within the statement's bounds (the plain read leaves them to
    // the run); asked once per distinct key.
    void limitaClaves(std::function<bool(std::string_view)> enRango) { enRango_ = std::move(enRango); }
    void limitaFechas(std::string desde, std::string hasta) { periodo_.limitaTexto(std::move(desde), std::move(hasta)); }
    // Sums the earlier range of a comparison too, one total per group
    // (PeriodoLinea::agregaAnterior). A sum there beyond the money range
    // does not stop the pass: anteriores() tells it.
    void agregaAnterior(int periodicidad, const Periodos::Periodo& rango);

    // The line's group key: false when the line belongs to no group.
    bool clave(const QString& c) {
        if (!hayClave_ || c != clave_) buscaClave(c);
        return filas_ != nullptr;
    }
    bool claveUtf8(std::string_view c) {
        filas_ = porTexto_.de(c, [this](std::string_view t) { return buscaClaveUtf8(t); });
        return filas_ != nullptr;
    }
    // The line's date (a driver value, or ISO text as UTF-8 bytes): false
    // when it falls in no period.
    bool fecha(const QVariant& v) { return periodo_.fecha(v); }
    bool fechaUtf8(std::string_view f) { return periodo_.fechaUtf8(f); }
    // The line's amount, into the rows of the key and the date just given
    // (both accepted), and into the earlier range's totals when it falls there.
    // A sum beyond the money range in a period is an error naming the group.
    void suma(Moneda importe) {
        const int periodo = periodo_.periodo();
        for (qsizetype g : *filas_) {
            if (periodo >= 0) {
                try {
                    sumas_[static_cast<size_t>(g * periodos_ + periodo)] += importe;
                } catch (const DesbordeMoneda&) {
                    desborde(g);
                }
            }
            if (periodo_.enAnterior()) sumaAnterior(g, importe);
        }
    }
    // The same for an amount the embedded engine converted to whole
    // ten-thousandths: it gives the type's extremes for a value beyond them.
    void sumaDiezmilesimos(std::int64_t v) {
        if (v == INT64_MAX || v == INT64_MIN) {
            if (periodo_.periodo() >= 0) desborde(filas_->front());
            if (!desbordeAnterior_) desbordeAnterior_ = filas_->front();
            return;
        }
        suma(Moneda::desdeDiezmilesimos(v));
    }
    // A driver value: beyond the money range, an error naming the group.
    void sumaValor(const QVariant& v) {
        Moneda m;
        try {
            m = Moneda::desdeVariant(v);
        } catch (const DesbordeMoneda&) {
            desborde(filas_->front());
        }
        suma(m);
    }

    // The amounts summed, per row.
    std::vector<Moneda> sumas() && { return std::move(sumas_); }
    // The earlier range's totals, per group (with agregaAnterior).
    TotalesPasada anteriores() const;

private:
    [[noreturn]] void desborde(qsizetype grupo) const;
    void sumaAnterior(qsizetype g, Moneda importe) {
        if (desbordeAnterior_) return;
        try {
            anteriores_[static_cast<size_t>(g)] += importe;
        } catch (const DesbordeMoneda&) {
            desbordeAnterior_ = g;
        }
    }
    void buscaClave(const QString& c);
    const std::vector<qsizetype>* buscaClaveUtf8(std::string_view c);

    const Motor motor_;
    const QStringList grupos_;
    const qsizetype periodos_;
    PeriodoLinea periodo_;
    std::vector<Moneda> sumas_;
    std::vector<Moneda> anteriores_;             // per group
    std::optional<qsizetype> desbordeAnterior_;  // the group of the first overflow there
    // Group key (Codigos::clave) -> each group it belongs to.
    // Under "Cuenta" a line belongs to the account of its code; under
    // "Vendedor" to every group whose code, brought to width 4, is the
    // line's seller.
    QHash<QString, std::vector<qsizetype>> porClave_;
    // The same on the bytes of a key as read.
    MemoTexto<const std::vector<qsizetype>*> porTexto_;
    std::function<bool(std::string_view)> enRango_;

    // The previous line's key as a driver value, and what it gave.
    bool hayClave_ = false;
    QString clave_;
    std::string claveBuscada_;  // buffer of Codigos::claveUtf8
    const std::vector<qsizetype>* filas_ = nullptr;
};

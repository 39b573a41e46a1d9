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
#include "base/Moneda.h"
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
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
    bool fecha(const QVariant& v);
    bool fechaUtf8(std::string_view f) {
        if (!hayUtf8_ || f != utf8_) buscaUtf8(f);
        return periodo_ >= 0;
    }
    int periodo() const { return periodo_; }

private:
    void buscaUtf8(std::string_view f);

    const Periodos::Asignador asignador_;
    bool limitado_ = false;
    std::string desde_, hasta_;
    bool hayTexto_ = false, hayUtf8_ = false;
    QString texto_;
    std::string utf8_;
    int periodo_ = -1;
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
    // (both accepted).
    // A sum beyond the money range is an error naming the group.
    void suma(Moneda importe) {
        for (qsizetype base : *filas_) {
            try {
                sumas_[static_cast<size_t>(base + periodo_.periodo())] += importe;
            } catch (const DesbordeMoneda&) {
                desborde(base);
            }
        }
    }
    // The same for an amount the embedded engine converted to whole
    // ten-thousandths: it gives the type's extremes for a value beyond them.
    void sumaDiezmilesimos(std::int64_t v) {
        if (v == INT64_MAX || v == INT64_MIN) desborde(filas_->front());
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

private:
    [[noreturn]] void desborde(qsizetype primeraFila) const;
    void buscaClave(const QString& c);
    const std::vector<qsizetype>* buscaClaveUtf8(std::string_view c);

    const Motor motor_;
    const QStringList grupos_;
    const qsizetype periodos_;
    PeriodoLinea periodo_;
    std::vector<Moneda> sumas_;
    // Group key (Codigos::clave) -> first row of each group it belongs to.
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

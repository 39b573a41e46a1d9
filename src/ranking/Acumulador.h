#pragma once
// Sums the journal lines of a run into its rows: each line's amount goes to
// the row of its group and period (group g, period i is row
// g * periods + i). The pass over the journal hands it, line by line, the
// group key, the date and the amount as it read them, either as UTF-8 bytes
// straight from the embedded engine or as driver values.
//
// Lines come in runs of the same key (index order) or of the same date
// (table order): a key or a date equal to the previous line's keeps what it
// gave, and only a new one is looked up.
#include "ConsultasRanking.h"
#include "Periodos.h"
#include "base/Moneda.h"
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Acumulador {
public:
    Acumulador(const QStringList& grupos, const std::vector<Periodos::Periodo>& periodos, int periodicidad,
               ConsultasRanking::Agrupacion a, Motor m);

    // The line's group key: false when the line belongs to no group.
    bool clave(const QString& c) {
        if (!hayClave_ || c != clave_) buscaClave(c);
        return filas_ != nullptr;
    }
    bool claveUtf8(std::string_view c) {
        if (!hayClaveUtf8_ || c != claveUtf8_) buscaClaveUtf8(c);
        return filas_ != nullptr;
    }
    // The line's date (a driver value, or ISO text as UTF-8 bytes): false
    // when it falls in no period.
    bool fecha(const QVariant& v);
    bool fechaUtf8(std::string_view f) {
        if (!hayFechaUtf8_ || f != fechaUtf8_) buscaFechaUtf8(f);
        return periodo_ >= 0;
    }
    // The line's amount, into the rows of the key and the date just given
    // (both accepted).
    // A sum beyond the money range is an error naming the group.
    void suma(Moneda importe) {
        for (qsizetype base : *filas_) {
            try {
                sumas_[static_cast<size_t>(base + periodo_)] += importe;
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
    void buscaClaveUtf8(std::string_view c);
    void buscaFechaUtf8(std::string_view f);

    const Motor motor_;
    const QStringList grupos_;
    const qsizetype periodos_;
    const Periodos::Asignador asignador_;
    std::vector<Moneda> sumas_;
    // Group key (Codigos::clave) -> first row of each group it belongs to.
    // Under "Cuenta" a line belongs to the account of its code; under
    // "Vendedor" to every group whose code, brought to width 4, is the
    // line's seller.
    QHash<QString, std::vector<qsizetype>> porClave_;
    // The same on UTF-8 bytes, made on first use.
    std::unordered_map<std::string, const std::vector<qsizetype>*> porClaveUtf8_;

    // The previous line's key and date as read, and what they gave.
    bool hayClave_ = false, hayFecha_ = false, hayClaveUtf8_ = false, hayFechaUtf8_ = false;
    QString clave_, fecha_;
    std::string claveUtf8_, fechaUtf8_;
    std::string claveBuscada_;  // buffer of Codigos::claveUtf8
    const std::vector<qsizetype>* filas_ = nullptr;
    int periodo_ = -1;
};

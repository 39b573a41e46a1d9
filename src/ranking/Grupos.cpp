// The groups of a run (accounts of the range, or sellers) and their
// descriptions. Under "Vendedor" the groups come from the one pass over the
// journal (Vendedores.h) on either engine.
#include "Codigos.h"
#include "CorridaInterna.h"
#include "Vendedores.h"
#include "base/Funciones.h"
#include "datos/AccesoDatos.h"
#include <QHash>
#include <QSqlQuery>

using namespace ConsultasRanking;

namespace {

// The descriptions of a run's groups. Every description of the range is read
// at once; a code not found there (it would only be one written with blanks
// before it) is looked up alone.
class Descripciones {
public:
    Descripciones(AccesoDatos& ad, Agrupacion a, int ancho) : ad_(ad), a_(a), motor_(ad.motor()), ancho_(ancho) {}

    // Keeps the first description of each code (codes as the engine compares them).
    void lee(QSqlQuery& q) {
        while (q.next()) {
            const QString clave = Codigos::clave(q.value(0).toString(), motor_);
            if (!porCodigo_.contains(clave)) porCodigo_.insert(clave, Funciones::NoNulo(q.value(1)).toString());
        }
    }

    // The description of `codigo`; not found, an empty
    // text (never Null: the row's description is written).
    QString de(const QString& codigo) const {
        const auto it = porCodigo_.constFind(Codigos::clave(codigo, motor_));
        QString d;
        if (it != porCodigo_.constEnd()) d = *it;
        else if (a_ == Agrupacion::Cuenta)
            d = Funciones::NoNulo(ad_.TraeCampo(QStringLiteral("MA_CUENTAS"), codigo, QStringLiteral("Descripcion"),
                                                QStringLiteral("Codigo"), 8))
                    .toString();
        else
            d = Funciones::NoNulo(ad_.TraeCampo(QStringLiteral("V_TA_Vendedores"), codigo, QStringLiteral("Nombre"),
                                                QStringLiteral("IdVendedor"), 8))
                    .toString();
        // Apostrophes stay ("Sofía D'Alessandro"): every value is bound. A
        // description longer than the column is cut to it.
        d.truncate(ancho_);
        return d.isNull() ? QStringLiteral("") : d;
    }

private:
    AccesoDatos& ad_;
    const Agrupacion a_;
    const Motor motor_;
    const int ancho_;  // width of AUX_EstadisticaCta.Detalle
    QHash<QString, QString> porCodigo_;
};

}  // namespace

void Corrida::listaGrupos() {
    filas_.grupos.clear();
    const auto a = agrupacionElegida();
    if (!a)
        throw ErrorRC(ErrorRC::LlamadaInvalida,
                      QStringLiteral("La agrupación «%1» no es válida: debe ser «Cuenta» o «Vendedor».").arg(p_.grupo));
    if (*a == Agrupacion::Vendedor) {
        // The sellers are found by the pass that sums their lines.
        recorreVendedores();
        marca(QStringLiteral("recorrido del diario"));
        filas_.grupos = vendedores_->grupos();
        return;
    }
    QSqlQuery q(ad_.Conexion());
    abreConsulta(q, ConsultasRanking::listaGrupos(*a, p_.cuentaD, p_.cuentaH, vendedorD_, vendedorH_));
    QStringList grupos;
    while (q.next()) grupos << Funciones::NoNulo(q.value(0)).toString();
    filas_.grupos = grupos;  // all of them or, when the query fails, none
}

void Corrida::leeDescripciones() {
    const QStringList& grupos = filas_.grupos;
    auto& detalles = filas_.detalles;
    detalles.assign(static_cast<size_t>(grupos.size()), std::nullopt);
    const auto a = agrupacionElegida();
    if (!a || grupos.isEmpty()) return;
    int ancho = 100;
    for (const InfoColumna& c : ad_.columnas(QStringLiteral("AUX_EstadisticaCta")))
        if (c.nombre.compare(QLatin1String("Detalle"), Qt::CaseInsensitive) == 0 && c.DefinedSize > 0) ancho = c.DefinedSize;
    Descripciones descripciones(ad_, *a, ancho);
    {
        QSqlQuery q(ad_.Conexion());
        abreConsulta(q, ConsultasRanking::descripciones(*a, p_.cuentaD, p_.cuentaH));
        descripciones.lee(q);
    }
    if (*a == Agrupacion::Cuenta) {
        // Each group's rows get its account's description.
        for (qsizetype g = 0; g < grupos.size(); ++g)
            detalles[static_cast<size_t>(g)] = descripciones.de(grupos.at(g).trimmed());
        return;
    }
    // Sellers: the description of the code at width 4 goes to the groups
    // whose code is that code (codes already at width 4: all of them, as the
    // journal stores them).
    const Motor motor = ad_.motor();
    QHash<QString, std::vector<qsizetype>> gruposPorClave;
    for (qsizetype g = 0; g < grupos.size(); ++g) gruposPorClave[Codigos::clave(grupos.at(g), motor)].push_back(g);
    for (qsizetype g = 0; g < grupos.size(); ++g) {
        const QString c = Funciones::FormateaCodigo(grupos.at(g).trimmed(), 4);
        const auto it = gruposPorClave.constFind(Codigos::clave(c, motor));
        if (it == gruposPorClave.constEnd()) continue;
        const QString d = descripciones.de(c);
        for (qsizetype destino : *it) detalles[static_cast<size_t>(destino)] = d;
    }
}

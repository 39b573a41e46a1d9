#pragma once
// A report template: a small JSON file in the templates folder that says how
// the rows of a ranking run are charted (see reports/README.md).
#include <QByteArray>
#include <QString>
#include <QStringList>

enum class Disposicion { Periodos, Grupos };   // x axis: the periods, or the groups
// Puestos: each group's position in each period (1 = largest), per period only.
enum class TipoGrafico { Lineas, Listones, Barras, Puestos };

struct PlantillaReporte {
    QString nombre;        // e.g. "Rp_RankingCtaTGP1"
    QString titulo;        // title of the chart model
    Disposicion disposicion = Disposicion::Periodos;
    TipoGrafico grafico = TipoGrafico::Lineas;
    QStringList formulas;  // names of the formulas shown
    int gruposEnGrafico = 10;  // groups charted one by one; the rest are "Otros"

    bool declaraFormula(const QString& formula) const { return formulas.contains(formula, Qt::CaseInsensitive); }

    // Reads carpeta + nombre + ".json". A missing, unreadable or malformed
    // file raises ErrorRC with a Spanish description naming the file.
    static PlantillaReporte carga(const QString& carpeta, const QString& nombre);
    // The same from the file's bytes (`origen` names the file in messages).
    static PlantillaReporte desdeJson(const QByteArray& json, const QString& nombre, const QString& origen);
};

// "lineas", "listones", "barras", "puestos" / "periodos", "grupos": the words of the templates.
QString textoTipoGrafico(TipoGrafico t);
QString textoDisposicion(Disposicion d);

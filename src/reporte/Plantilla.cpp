/*
 * Loads and checks a report template written in JSON. carga builds the path from the folder, the
 * name and ".json", checks the name, that the file exists and that it can be read, then hands the
 * bytes to desdeJson. desdeJson parses one JSON object and fills a PlantillaReporte field by
 * field, raising ErrorRC at the first field it rejects. textoTipoGrafico and textoDisposicion turn
 * the enums back into the same words desdeJson accepts.
 */
#include "Plantilla.h"
#include "Reporte.h"
#include "base/ErrorRC.h"
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Gives the lower-case word desdeJson reads for each chart type; the empty string after the switch
// is reached only for a value outside the four enumerators.
QString textoTipoGrafico(TipoGrafico t) {
    switch (t) {
    case TipoGrafico::Lineas: return QStringLiteral("lineas");
    case TipoGrafico::Listones: return QStringLiteral("listones");
    case TipoGrafico::Barras: return QStringLiteral("barras");
    case TipoGrafico::Puestos: return QStringLiteral("puestos");
    }
    return {};
}

QString textoDisposicion(Disposicion d) {
    // Any value other than Periodos yields "grupos", since the enum has only two.
    return d == Disposicion::Periodos ? QStringLiteral("periodos") : QStringLiteral("grupos");
}

PlantillaReporte PlantillaReporte::carga(const QString& carpeta, const QString& nombre) {
    // The parts are only joined: carpeta "rep/" and nombre "Rp_X" give "rep/Rp_X.json", so the
    // folder must end with its separator.
    const QString ruta = carpeta + nombre + QStringLiteral(".json");
    // A blank name is rejected before the disk is touched, under the same error number as a
    // missing file.
    if (nombre.trimmed().isEmpty())
        throw ErrorRC(Reporte::ArchivoNoEncontrado, QStringLiteral("No se indicó la plantilla del reporte."));
    QFile f(ruta);
    // isFile is false for a missing path and also for a directory, so both report
    // ArchivoNoEncontrado rather than the access error.
    if (!QFileInfo(ruta).isFile())
        throw ErrorRC(Reporte::ArchivoNoEncontrado,
                      QStringLiteral("No se encuentra la plantilla del reporte «%1» (%2).").arg(nombre, ruta));
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorRC(Reporte::ErrorDeAcceso,
                      QStringLiteral("No se puede leer la plantilla del reporte «%1» (%2): %3.")
                          .arg(nombre, ruta, f.errorString()));
    return desdeJson(f.readAll(), nombre, ruta);
}

PlantillaReporte PlantillaReporte::desdeJson(const QByteArray& json, const QString& nombre, const QString& origen) {
    // Only builds the error: each check throws it, so every message carries the template's name,
    // its origin and the particular reason.
    const auto invalida = [&](const QString& motivo) {
        return ErrorRC(ErrorRC::DatoInvalido,
                       QStringLiteral("La plantilla del reporte «%1» (%2) no es válida: %3.").arg(nombre, origen, motivo));
    };
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    // The parser's offset is the position in the bytes where reading stopped, so the message
    // points to the broken spot.
    if (pe.error != QJsonParseError::NoError)
        throw invalida(QStringLiteral("%1 en la posición %2").arg(pe.errorString()).arg(pe.offset));
    // A top-level array or scalar is valid JSON but is rejected here.
    if (!doc.isObject()) throw invalida(QStringLiteral("no es un objeto JSON"));
    const QJsonObject o = doc.object();

    PlantillaReporte p;
    p.nombre = nombre;
    // toString gives an empty string for a missing or non-string value, so an absent, numeric or
    // blank title all fail on the next line.
    p.titulo = o.value(QStringLiteral("titulo")).toString().trimmed();
    if (p.titulo.isEmpty()) throw invalida(QStringLiteral("falta «titulo»"));

    // The word is trimmed and lower-cased, so " Periodos " is accepted.
    const QString disp = o.value(QStringLiteral("disposicion")).toString().trimmed().toLower();
    if (disp == QLatin1String("periodos")) p.disposicion = Disposicion::Periodos;
    else if (disp == QLatin1String("grupos")) p.disposicion = Disposicion::Grupos;
    else throw invalida(QStringLiteral("«disposicion» debe ser \"periodos\" o \"grupos\""));

    const QString graf = o.value(QStringLiteral("grafico")).toString().trimmed().toLower();
    if (graf == QLatin1String("lineas")) p.grafico = TipoGrafico::Lineas;
    else if (graf == QLatin1String("listones")) p.grafico = TipoGrafico::Listones;
    else if (graf == QLatin1String("barras")) p.grafico = TipoGrafico::Barras;
    else if (graf == QLatin1String("puestos")) p.grafico = TipoGrafico::Puestos;
    else throw invalida(QStringLiteral("«grafico» debe ser \"lineas\", \"listones\", \"barras\" o \"puestos\""));
    // Positions are given per period: there is nothing to rank on a chart of totals.
    if (p.grafico == TipoGrafico::Puestos && p.disposicion != Disposicion::Periodos)
        throw invalida(QStringLiteral("«grafico» \"puestos\" pide «disposicion» \"periodos\""));

    // An empty array passes; any element that is not a non-blank string becomes empty and is
    // rejected.
    const QJsonValue fs = o.value(QStringLiteral("formulas"));
    if (!fs.isArray()) throw invalida(QStringLiteral("falta la lista «formulas»"));
    for (const QJsonValue& v : fs.toArray()) {
        const QString f = v.toString().trimmed();
        if (f.isEmpty()) throw invalida(QStringLiteral("«formulas» debe listar nombres"));
        p.formulas << f;
    }

    const QJsonValue g = o.value(QStringLiteral("gruposEnGrafico"));
    if (!g.isUndefined()) {
        // toInt(-1) returns -1 for a null, a string or a fraction such as 3.5, so those fail the
        // range check; an absent key keeps the default of 10.
        const int n = g.toInt(-1);
        if (n < 1 || n > 20) throw invalida(QStringLiteral("«gruposEnGrafico» debe estar entre 1 y 20"));
        p.gruposEnGrafico = n;
    }
    return p;
}

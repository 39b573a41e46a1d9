/*
 * Writes the --detalle file after a complete run. It rebuilds the report's data from the run's
 * rows and the report template, so that the group is looked up under the code the report shows. It
 * then reads that group's journal lines, completes them with the report's data and saves them to
 * the absolute --salida path. A group that is not found, or that has too many lines, leaves no
 * file written.
 */
#include "LoteDetalle.h"
#include "base/ErrorRC.h"
#include "datos/Sesion.h"
#include "ranking/Detalle.h"
#include "reporte/DetalleReporte.h"
#include "reporte/Plantilla.h"
#include "reporte/Reporte.h"
#include "reporte/SalidaDetalle.h"
#include <QFileInfo>
#include <cstdio>

namespace {
// The same one-line output as the batch runner, so both write the same kind of message on standard
// error.
void error(const QString& texto) {
    std::fprintf(stderr, "ranking-cuentas: %s\n", qPrintable(QString(texto).replace(u'\n', u' ').replace(u'\r', u' ')));
}
}  // namespace

int escribeDetalleGrupo(const OrdenLote& orden, const ParametrosCorrida& p) {
    // The run's groups and the report's sign, as the report reads them.
    DatosReporte datos;
    try {
        // The request has no destination here: it is used only to assemble the data, and no report
        // is made.
        const SolicitudReporte s = SolicitudReporte::deCorrida(p, Sesion::Cfg(QStringLiteral("NOMBRE")));
        const PlantillaReporte plantilla = PlantillaReporte::carga(Reporte::instancia().RutaReportes, s.plantilla.trimmed());
        datos = DatosReporte::arma(plantilla, Reporte::leeFilas(s.usuario), s, QDateTime::currentDateTime());
    } catch (const ErrorRC& e) {
        error(QStringLiteral("falló el paso «leer los grupos del ranking»: %1").arg(e.Description()));
        return SalidaLote::FalloCorrida;
    } catch (const DesbordeMoneda&) {
        error(QStringLiteral("falló el paso «leer los grupos del ranking»: un total queda fuera del rango de la moneda."));
        return SalidaLote::FalloCorrida;
    }
    // When no group matches, the status is 4, the same as a ranking that does not exist, and
    // nothing is written.
    const GrupoReporte* g = DetalleReporte::busca(datos, orden.detalle);
    if (!g) {
        error(QStringLiteral("el ranking «%1» no tiene el grupo «%2» (--detalle): no se escribió ningún archivo.")
                  .arg(orden.nombre, orden.detalle));
        return SalidaLote::SinRanking;
    }
    const QString ruta = QFileInfo(orden.salida).absoluteFilePath();
    try {
        DetalleGrupo d = Detalle::lee(p, g->codigo);
        DetalleReporte::completa(d, datos);
        // A trimmed detail is refused with status 5 rather than written incomplete. The message
        // gives the group's line count against the count that fits in the file.
        if (d.recortado()) {
            error(QStringLiteral("el grupo «%1» tiene %2 líneas, más que las %3 que se escriben: acorte las fechas del ranking.")
                      .arg(d.grupo)
                      .arg(d.cantidad)
                      .arg(d.lineas.size()));
            return SalidaLote::FalloCorrida;
        }
        SalidaDetalle::guarda(d, ruta);
    } catch (const ErrorRC& e) {
        error(QStringLiteral("falló el paso «escribir el detalle del grupo»: %1").arg(e.Description()));
        return SalidaLote::FalloCorrida;
    }
    return SalidaLote::Hecho;
}

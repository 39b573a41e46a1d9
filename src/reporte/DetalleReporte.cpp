/*
 * Finds which of a report's groups a code names and builds the preview's action that reads a
 * group's detail, fills it in from the report and shows it. busca serves completa, and completa
 * runs inside the action only after the query's step has read a detail. The action holds its own
 * copies of the query and a shared pointer to the report data.
 */
#include "DetalleReporte.h"
#include "base/Convencion.h"
#include "base/Interaccion.h"

namespace DetalleReporte {

const GrupoReporte* busca(const DatosReporte& d, const QString& codigo) {
    for (const GrupoReporte& g : d.grupos)
        if (g.codigo == codigo) return &g;
    // An exact match wins first; only if none exists is a trimmed, case-insensitive match tried,
    // and it must be the only one.
    const GrupoReporte* hallado = nullptr;
    for (const GrupoReporte& g : d.grupos) {
        if (g.codigo.trimmed().compare(codigo.trimmed(), Qt::CaseInsensitive) != 0) continue;
        if (hallado) return nullptr;  // two groups could be meant
        hallado = &g;
    }
    return hallado;
}

void completa(DetalleGrupo& detalle, const DatosReporte& d) {
    if (const GrupoReporte* g = busca(d, detalle.grupo)) {
        // The stored spelling replaces what was asked, so " ab " becomes the group's own "AB".
        detalle.grupo = g->codigo;
        detalle.detalle = g->detalle;
    }
    // The sign is copied even when no group matched.
    detalle.invertido = d.invertido;
}

std::function<void(const QString&)> accion(std::function<DetalleGrupo(const QString&)> consulta,
                                           std::shared_ptr<const DatosReporte> datos) {
    return [consulta = std::move(consulta), datos = std::move(datos)](const QString& grupo) {
        if (!consulta || grupo.isEmpty()) return;
        DetalleGrupo d;
        bool leido = false;
        Procedimiento proc(QStringLiteral("DetalleGrupo"));
        try {
            leido = proc.paso([&] { d = consulta(grupo); });
        } catch (const Abandono&) {
            return;
        }
        if (!leido) return;
        completa(d, *datos);
        Interaccion::actual().muestraDetalle(d);
    };
}

}  // namespace DetalleReporte

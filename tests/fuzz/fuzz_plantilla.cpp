// Report templates: any bytes give a template that can be drawn or an ErrorRC
// with a description, never anything else.
#include "Fuzz.h"
#include "reporte/Plantilla.h"
#include "base/ErrorRC.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n) {
    try {
        const PlantillaReporte p =
            PlantillaReporte::desdeJson(Fuzz::bytes(datos, n), QStringLiteral("Rp_Prueba"), QStringLiteral("Rp_Prueba.json"));
        FUZZ_EXIGE(!p.titulo.trimmed().isEmpty(), p.titulo);
        FUZZ_EXIGE(p.gruposEnGrafico >= 1 && p.gruposEnGrafico <= 20, QString::number(p.gruposEnGrafico));
        for (const QString& f : p.formulas) FUZZ_EXIGE(!f.trimmed().isEmpty(), f);
        FUZZ_EXIGE(!textoTipoGrafico(p.grafico).isEmpty() && !textoDisposicion(p.disposicion).isEmpty(), p.titulo);
    } catch (const ErrorRC& e) {
        FUZZ_EXIGE(!e.Description().isEmpty(), QString::number(e.Number()));
    }
    return 0;
}

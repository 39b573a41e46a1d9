/*
 * Maps icon names to SVG files in the program's Qt resources under ":/iconos/", registering those
 * resources once before the first lookup.
 */
#include "IconosPrograma.h"

// The resource file lives in a static library: nothing references its
// registration, so it is registered here, on first use.
static void registraRecursos() {
    // A function-local static is initialised only once, even with concurrent callers, so
    // Q_INIT_RESOURCE runs a single time.
    static const bool hecho = [] {
        Q_INIT_RESOURCE(iconos);
        return true;
    }();
    Q_UNUSED(hecho);
}

namespace IconosPrograma {

namespace {
struct Entrada {
    const char* nombre;
    const char* archivo;
};
constexpr Entrada kIconos[] = {
    {"ICONQOR", "iconqor.svg"},     {"ICONRANKING", "iconranking.svg"}, {"ICONCONTABLE", "iconcontable.svg"},
    {"NUEVO", "nuevo.svg"},         {"CONSULTAR", "consultar.svg"},     {"PLANILLA", "planilla.svg"},
    {"GRABAR", "grabar.svg"},       {"BORRAR", "borrar.svg"},           {"REPORTE", "reporte.svg"},
    {"CANCELAR", "cancelar.svg"},   {"CERRAR", "cerrar.svg"},
};
}  // namespace

// A linear search of kIconos: " nuevo " gives the icon at ":/iconos/nuevo.svg", and an unknown
// name gives a null QIcon.
QIcon icono(const QString& nombre) {
    registraRecursos();
    const QString buscado = nombre.trimmed();
    for (const Entrada& e : kIconos)
        if (buscado.compare(QLatin1String(e.nombre), Qt::CaseInsensitive) == 0)
            return QIcon(QStringLiteral(":/iconos/") + QLatin1String(e.archivo));
    return QIcon();
}

QStringList nombres() {
    QStringList r;
    for (const Entrada& e : kIconos) r << QLatin1String(e.nombre);
    return r;
}

}  // namespace IconosPrograma

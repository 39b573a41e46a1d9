#include "Convencion.h"
#include "base/Funciones.h"
#include "base/Interaccion.h"

Procedimiento::Procedimiento(QString nombre, Decisor decisor) : nombre_(std::move(nombre)), decisor_(std::move(decisor)) {}

bool Procedimiento::paso(const std::function<void()>& f) {
    for (;;) {
        try {
            f();
            return true;
        } catch (const ErrorRC& e) {
            const int r = decisor_ ? decisor_(e) : Funciones::MuestraError(e, nombre_);
            if (r == Respuesta::Reintentar) continue;
            if (r == Respuesta::Ignorar) return false;
            throw Abandono{r};
        }
    }
}

bool pasoSilencioso(const std::function<void()>& f) {
    try {
        f();
        return true;
    } catch (const ErrorRC&) {
        return false;
    }
}

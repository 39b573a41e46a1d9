/*
 * Carries out the retry, ignore and abort convention. Each step runs through corre, which turns a
 * money overflow into an ErrorRC of kind Desborde. paso loops on the answer; pasoSilencioso drops
 * every ErrorRC.
 */
#include "Convencion.h"
#include "base/Funciones.h"
#include "base/Interaccion.h"
#include "base/Moneda.h"

Procedimiento::Procedimiento(QString nombre, Decisor decisor) : nombre_(std::move(nombre)), decisor_(std::move(decisor)) {}

namespace {
// Runs a step; an amount outside the money range is an error like any other.
void corre(const std::function<void()>& f) {
    try {
        f();
    } catch (const DesbordeMoneda&) {
        throw ErrorRC(ErrorRC::Desborde, QStringLiteral("Un importe o una suma queda fuera del rango de la moneda "
                                                        "(±922.337.203.685.477,5807)."));
    }
}
}  // namespace

bool Procedimiento::paso(const std::function<void()>& f) {
    for (;;) {
        try {
            corre(f);
            return true;
        } catch (const ErrorRC& e) {
            // A decider, when given, replaces the dialog. Retrying runs f again from its start, so
            // f must bear being rerun.
            const int r = decisor_ ? decisor_(e) : Funciones::MuestraError(e, nombre_);
            if (r == Respuesta::Reintentar) continue;
            if (r == Respuesta::Ignorar) return false;
            throw Abandono{r};
        }
    }
}

bool pasoSilencioso(const std::function<void()>& f) {
    try {
        corre(f);
        return true;
    } catch (const ErrorRC&) {
        return false;
    }
}

/*
 * Forwards each progress call to the current interaction object; Inicia ignores its mode, and
 * Avanza sets cancelar from progresoAvanza's answer.
 */
#include "Progreso.h"
#include "Interaccion.h"

namespace Progreso {
void Inicia(const QString& titulo, int) { Interaccion::actual().progresoInicia(titulo); }
void Avanza(bool& cancelar, const QString& item, const QString& l1, const QString& l2) {
    cancelar = Interaccion::actual().progresoAvanza(item, l1, l2);
}
void Cierra() { Interaccion::actual().progresoCierra(); }
}  // namespace Progreso

#pragma once
// Upkeep of the program's two tables: created when missing, missing columns
// added one by one keeping the rows. Errors follow the convention under
// "Control MA_Estadistica".
#include "Dialecto.h"
#include <QString>
#include <QStringList>
#include <QVariant>

namespace Esquema {
struct ColumnaRequerida {
    QString nombre, tipo;
    QVariant defecto;
};
// Statements that create MA_ESTADISTICACTA (table, defaults and key, index)
// and AUX_EstadisticaCta (table, key) on the given engine.
QStringList sentenciasMaEstadistica(Motor motor);
QStringList sentenciasAuxEstadistica(Motor motor);
// The columns made sure of on MA_ESTADISTICACTA, in order.
QList<ColumnaRequerida> columnasMaEstadistica();

void preparaTablas();
}  // namespace Esquema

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

// The index on AUX_EstadisticaCta (USUARIO, NOMBRE) that serves every run,
// created after the table's own statements when missing.
inline const QString IndiceUsuario = QStringLiteral("IX_AUX_ESTADISTICACTA_USUARIO");
QString sentenciaIndiceUsuario(Motor motor);

void preparaTablas();

// The tables, views and columns the program reads of the accounting system:
// an empty text when all are there with usable types, else one Spanish
// message saying which are missing or unusable. Database errors raise ErrorRC.
QString verificaTablasContables();
}  // namespace Esquema

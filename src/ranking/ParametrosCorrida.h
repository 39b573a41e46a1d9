#pragma once
// What a ranking run reads from the window, once, as a value: the engine
// never touches a widget.
#include <QString>

struct ParametrosCorrida {
    QString nombre;          // text of the field Nombre, as typed
    QString cuentaD, cuentaH;    // account range, as typed
    QString vendedorD, vendedorH;  // seller range, as typed (the run trims them)
    QString fechaD, fechaH;  // date range, as typed
    QString grupo;           // text of CmbGrupo: "Cuenta" or "Vendedor"
    int periodicidad = 0;    // list index of CmbPeriodicidad (0 "Diario" ... 6 "Anual")
    QString textoPeriodicidad;  // its text
    int modeloGrafico = -1;  // list index of CmbTG, -1 when none chosen
    QString usuario;         // the user key (UsuarioActual)
};

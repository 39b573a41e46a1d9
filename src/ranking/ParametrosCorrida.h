#pragma once
// What a ranking run reads from the window, once, as a value: the engine
// never touches a widget.
#include "base/Comparacion.h"
#include "datos/Sesion.h"
#include <QString>

struct ParametrosCorrida {
    QString nombre;          // text of the field Nombre, as typed
    QString cuentaD, cuentaH;    // account range, as typed
    QString vendedorD, vendedorH;  // seller range, as typed (the run trims them)
    QString fechaD, fechaH;  // date range, as typed
    QString grupo;           // text of CmbGrupo: "Cuenta" or "Vendedor"
    int periodicidad = 0;    // list index of CmbPeriodicidad (0 "Diario" ... 6 "Anual")
    QString textoPeriodicidad;  // its text
    int modeloGrafico = -1;  // list index of cmbModeloGrafico, -1 when none chosen
    int primeros = 0;        // "Los Primeros": 1 to 100 groups; 0 (or -1 as typed) for "Todos"
    QString comprobantes;    // the stored voucher list, 'A1','NC' (empty: read from the stored definition)
    QString usuario;         // the user key; empty: the session's (Sesion::UsuarioActual)
    Comparar comparar = Comparar::Nada;  // "Comparar con": the earlier range whose totals the run also computes

    // The user key whose rows the run writes and the report reads: the one
    // place where it is decided.
    QString claveUsuario() const { return usuario.isEmpty() ? Sesion::UsuarioActual : usuario; }
};

#pragma once
// What the report component is asked to make: one value, built by whoever ran
// the ranking (the window or the command line) and handed to Reporte::emite.
#include "base/Comparacion.h"
#include "base/DetalleGrupo.h"
#include <QString>
#include <functional>
#include <QStringList>

struct ParametrosCorrida;

struct SolicitudReporte {
    QString plantilla;   // template name: "Rp_RankingCtaTGP1" ... "Rp_RankingCtaTG3"
    QString usuario;     // the user key whose rows of AUX_EstadisticaCta are read
    QString empresa;     // company name, first header line
    QString nombre;      // ranking name, second header line
    QString parametros;  // " Fecha Desde: <d> Hasta: <h> Periodo: <text>", third header line
    // What was ranked, for the header: the ranges as stored, the grouping and
    // periodicity texts, the voucher type codes, and "Los Primeros" (0: all).
    QString cuentaD, cuentaH, vendedorD, vendedorH;
    QString agrupacion, periodicidad, fechaD, fechaH;
    QStringList comprobantes;
    int primeros = 0;
    // The run's comparison (inactive: none); the caller copies it from the
    // run's ResultadoCorrida.
    TotalesAnteriores anteriores;
    // "" (the settings file decides), "pantalla", "impresora", or a .pdf,
    // .png, .csv or .xlsx file path.
    QString destino;
    // The journal lines of a group (its code as the report shows it), for
    // the preview's detail of a row; raises ErrorRC on a failure. Set by
    // whoever ran the ranking (the report cannot run its query); empty: the
    // preview offers no detail.
    std::function<DetalleGrupo(const QString& grupo)> detalleGrupo;

    // The request for the report of a run of `p`: the template of its chart
    // model, its user key, its name and the text of its parameters.
    static SolicitudReporte deCorrida(const ParametrosCorrida& p, const QString& empresa, const QString& destino = {});
};

// Template of a chart model (the list index of the window's combo; any other
// value gives the first model's).
QString plantillaReporte(int modeloGrafico);

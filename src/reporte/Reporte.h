#pragma once
// The report component. One instance, created on first use; what start-up
// sets on it (RutaReportes) is seen by every later caller.
//
// emite reads the user's rows of AUX_EstadisticaCta through the program's
// shared connection, lays out the template's report and sends it to the
// request's destination (when empty, the settings file's [Reportes] Destino):
//     "" or "pantalla"  the preview (Interaccion::actual().vistaPrevia)
//     "impresora"       the default printer
//     *.pdf             one PDF file, every page
//     *.png             one image per page at 150 dpi: the path itself for
//                       page 1, then name-2.png, name-3.png, ...
//     *.csv             the data: one line per group and period (UTF-8 with
//                       BOM, ';' separated, amounts with decimal comma and no
//                       thousands mark), then one line per period total and
//                       the general total; every group, amounts as stored.
//     *.xlsx            one sheet as the report reads: header lines, then a
//                       line per group (every group) with a column per period,
//                       the group's total, its share, class and comparison
//                       columns, and a total line; amounts as shown.
// Failures raise ErrorRC with a Spanish description.
#include "DatosReporte.h"
#include "SolicitudReporte.h"
#include "base/Interaccion.h"
#include <QString>
#include <QStringList>
#include <memory>

class Reporte {
public:
    static Reporte& instancia();
    // Forgets everything (tests).
    static void reinicia();

    // Error numbers of the component (besides ErrorRC::DatoInvalido for a
    // destination or template it does not understand).
    static constexpr int ArchivoNoEncontrado = 53;  // template missing
    static constexpr int ErrorDeAcceso = 75;        // template unreadable, output not writable
    static constexpr int SinImpresora = 482;        // no printer to print on

    QString RutaReportes;  // folder of the templates, ending with '/'

    // Reads the template and the user's rows, lays out the report and sends it
    // to the request's destination.
    void emite(const SolicitudReporte& solicitud);

    // The last report made by emite (pages numbered from 0 in pinta).
    const DocumentoVista& documento() const { return documento_; }
    // Its data (nullptr before the first emite).
    const DatosReporte* datos() const { return datos_.get(); }
    // Its plain text: header lines, then the table lines (cells separated by
    // a tab), or the no-data message.
    QString texto() const;
    // The destination the last emite used ("pantalla", "impresora" or the
    // file path) and the files it wrote.
    QString destinoUsado() const { return destinoUsado_; }
    QStringList archivosEscritos() const { return archivos_; }

    // The rows of AUX_EstadisticaCta of the user key `usuario`, as stored
    // (the key is stored upper case; the column compares as the database's
    // collation does, so that its index serves the read).
    static QList<FilaAuxiliar> leeFilas(const QString& usuario);

private:
    Reporte() = default;

    std::shared_ptr<const DatosReporte> datos_;
    DocumentoVista documento_;
    QString destinoUsado_;
    QStringList archivos_;
};

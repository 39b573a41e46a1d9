#pragma once
// The report component. One instance, created on first use; what start-up
// sets on it (RutaReportes) is seen by every later caller.
//
// Imprime reads the rows of AUX_EstadisticaCta that the selection keeps,
// through the program's shared connection, lays out the template's report and
// sends it to the destination:
//   Destino (or, when empty, CN000pr.INI, section "Reportes", key "Destino"):
//     "" or "pantalla"  the preview (Interaccion::actual().vistaPrevia)
//     "impresora"       the default printer
//     *.pdf             one PDF file, every page
//     *.png             one image per page at 150 dpi: the path itself for
//                       page 1, then name-2.png, name-3.png, ...
//     *.csv             the data: one line per group and period (UTF-8 with
//                       BOM, ';' separated, amounts with decimal comma and no
//                       thousands mark), then one line per period total and
//                       the general total.
// Failures raise ErrorRC with a Spanish description.
#include "DatosReporte.h"
#include "outside/Interaccion.h"
#include <QString>
#include <QStringList>
#include <memory>

class Reporte {
public:
    static Reporte& instancia();
    // Forgets everything (tests).
    static void reinicia();

    // Error numbers of the component (besides ErrorRC::DatoInvalido for a
    // selection, formula or template it does not understand).
    static constexpr int ArchivoNoEncontrado = 53;  // template missing
    static constexpr int ErrorDeAcceso = 75;        // template unreadable, output not writable
    static constexpr int SinImpresora = 482;        // no printer to print on

    QString RutaReportes;  // folder of the templates, ending with '/'
    bool OpcionUno = false, OpcionDos = false, OpcionTres = false;  // kept, no effect
    QString Destino;       // overrides the INI value when set

    // plantilla: template name without extension; textos: ignored; seleccion:
    // "UpperCase({Aux_EstadisticaCta.USUARIO}) = '<key>'"; conexion: shown
    // nowhere (the rows are read through AccesoDatos::instancia());
    // formula1..3: "name = 'value'" (an empty text passes nothing).
    void Imprime(const QString& plantilla, const QStringList& textos, const QString& seleccion,
                 const QString& conexion, const QString& formula1, const QString& formula2,
                 const QString& formula3);
    // Lets go of the templates read so far. The last document stays available.
    void Finaliza(int);

    // The last report made by Imprime (pages numbered from 0 in pinta).
    const DocumentoVista& documento() const { return documento_; }
    // Its data (nullptr before the first Imprime).
    const DatosReporte* datos() const { return datos_.get(); }
    // Its plain text: header lines, then the table lines (cells separated by
    // a tab), or the no-data message.
    QString texto() const;
    // The destination the last Imprime used ("pantalla", "impresora" or the
    // file path) and the files it wrote.
    QString destinoUsado() const { return destinoUsado_; }
    QStringList archivosEscritos() const { return archivos_; }

    // The user key the selection asks for. Accepted form (names in any case,
    // blanks anywhere between the parts):
    //   UpperCase({Aux_EstadisticaCta.USUARIO}) = '<key>'
    // The key is the text between the first apostrophe after '=' and the last
    // one. Anything else raises ErrorRC (DatoInvalido).
    static QString usuarioDeSeleccion(const QString& seleccion);
    // "name = 'value'": the name is the text before the first '=', trimmed;
    // the value, the text between the first and the last apostrophe after it
    // (apostrophes inside are kept). Malformed: ErrorRC (DatoInvalido).
    static std::pair<QString, QString> parseaFormula(const QString& formula);
    // The rows of AUX_EstadisticaCta whose upper-cased USUARIO equals `usuario`.
    static QList<FilaAuxiliar> leeFilas(const QString& usuario);

private:
    Reporte() = default;
    QString destinoEfectivo() const;

    QHash<QString, PlantillaReporte> plantillas_;  // read so far, by lower-case name
    std::shared_ptr<const DatosReporte> datos_;
    DocumentoVista documento_;
    QString destinoUsado_;
    QStringList archivos_;
};

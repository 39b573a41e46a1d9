#pragma once
// The pages of a report: laid out once from its data on an A4 landscape
// sheet, drawn on demand at any device size.
//
// Page 1: header (company, ranking name, the template's title, the run's
// parameters and the sign of the amounts), the chart, and the table below it
// (the groups with movement, or the first N and "Otros"); the table runs on over
// as many pages as it needs, with a short header and its column titles
// repeated. Per period, when the period columns do not fit across the page
// the table is cut into bands of periods, one after the other, each with the
// group columns and the total; the last band (with fewer periods) also has
// the columns after Total (share, class, comparison: ColumnasReporte.h), and
// a short legend under the table says how they are given. Every page ends
// with the print date and "Página n de m". An empty report has one page that
// says so.
#include "DatosReporte.h"
#include "base/Interaccion.h"
#include <QList>
#include <QRectF>
#include <memory>

class QPainter;

class MaquetaReporte {
public:
    explicit MaquetaReporte(std::shared_ptr<const DatosReporte> datos);

    int paginas() const { return static_cast<int>(paginas_.size()); }
    // Draws page `pagina` (from 0) filling the painter's device, centred.
    void pinta(QPainter& p, int pagina) const;
    // Header lines, then the table (cells separated by tabs), or the no-data
    // message (needs no fonts: no layout is made).
    static QString texto(const DatosReporte& d);
    // Number of bands the table is cut into (1 when every period fits).
    int bandas() const { return static_cast<int>(bandas_.size()); }

    // The document for the preview and the outputs (it keeps the layout alive).
    static DocumentoVista documento(std::shared_ptr<const DatosReporte> datos);
    // The data of a document made by documento() (nullptr for any other).
    static std::shared_ptr<const DatosReporte> datosDe(const DocumentoVista& doc);

    // The table's rows on the pages (MaquetaSeleccion.cpp), numbered as the
    // table lists them: the groups, "Otros", then the total line. Points and
    // areas in page points.
    // The row under `punto` on page `pagina` (-1 when none: the header, the
    // chart, the column titles, outside the table).
    int filaEn(int pagina, const QPointF& punto) const;
    // The group a row stands for; empty for "Otros", the total line, any other.
    QString grupoDeFila(int fila) const;
    // The group under a point (empty when not a group's row).
    QString grupoEn(int pagina, const QPointF& punto) const { return grupoDeFila(filaEn(pagina, punto)); }
    // Where row `fila` lies on page `pagina`: one area per band on that page.
    QList<QRectF> areasDeFila(int pagina, int fila) const;
    // The first page that shows row `fila` (-1 when none).
    int paginaDeFila(int fila) const;
    // Sets the row functions of `doc` (DocumentoVista::filaEn ...) on layout `m`.
    static void seleccion(DocumentoVista& doc, std::shared_ptr<const MaquetaReporte> m);

private:
    // The columns after Total (see ColumnasReporte.h) come in the last band
    // only, in the order of ColumnasReporte::titulos.
    enum class TipoColumna {
        Puesto, Codigo, Detalle, Periodo, Total,
        Participacion, Acumulado, Clase, Anterior, Variacion, VariacionPorcentual, PuestoAnterior, Movimiento
    };
    // The text of a cell of row `fila` (the table's lines, then the total
    // line); `negativo` tells whether it is a negative amount.
    static QString celda(const DatosReporte& d, TipoColumna tipo, int periodo, int fila, bool* negativo = nullptr);
    static QString celdaAgregada(const DatosReporte& d, TipoColumna tipo, int fila, bool* negativo);
    // The columns after Total: the shares and class; with a comparison, its five.
    static QList<TipoColumna> columnasAgregadas(const DatosReporte& d);
    // A column's title in the text and the spreadsheet; on the page, in one or two lines.
    static QString titulo(TipoColumna tipo);
    static QStringList tituloEnPagina(TipoColumna tipo);
    struct Columna {
        TipoColumna tipo;
        double x = 0, ancho = 0;
        int periodo = -1;
    };
    struct Banda {
        QList<Columna> columnas;
        QString rotulo;  // "Períodos del ... al ... (i de n)" when there are several bands
        double ancho = 0;
    };
    struct Tramo {
        int banda = 0;
        int desde = 0, hasta = 0;  // rows [desde, hasta): groups, then the total row
        double y = 0;
        bool continuacion = false;
    };
    struct Pagina {
        QList<Tramo> tramos;
    };

    // Widths of the table's columns for a font size (the description's is
    // what its longest text asks, within limits).
    struct AnchosColumnas {
        double puesto = 0, codigo = 0, detalle = 0, periodo = 0, total = 0;
        QList<double> agregadas;  // one per columnasAgregadas()
        double anchoAgregadas() const;
    };

    // Layout, once: the header's lines, font and column widths, bands of
    // periods, then the rows flowed over the pages.
    void arma();
    void armaEncabezado();
    int filasTabla() const { return int(d_->filas.size()) + 1; }
    bool porPeriodos() const { return d_->plantilla.disposicion == Disposicion::Periodos; }
    int periodosEnTabla() const;
    AnchosColumnas mideColumnas(double letra) const;
    QList<double> mideAgregadas(double letra) const;
    double anchoPeriodos(double letra) const;
    int eligeLetraYBandas(AnchosColumnas& a);
    void armaBandas(const AnchosColumnas& a, int nBandas);
    Banda armaBanda(const AnchosColumnas& a, int desde, int hasta, bool ultima) const;
    double altoBanda(int banda, int filas) const;
    // Top of the first row of tramo `t` (below its caption and titles).
    double inicioFilas(const Tramo& t) const;
    void repartePaginas();
    void reparteBanda(int banda, int filas, double& y);
    void nuevaPagina(double& y);
    void armaLeyenda();
    double altoLeyenda() const;
    void ubicaLeyenda(double y);

    void pintaEncabezado(QPainter& p, int pagina) const;
    void pintaParametros(QPainter& p) const;
    void pintaPie(QPainter& p, int pagina) const;
    void pintaTramo(QPainter& p, const Tramo& t) const;
    void pintaTitulos(QPainter& p, const Banda& b, double y) const;
    void pintaTituloPeriodo(QPainter& p, const QRectF& r, double y, int periodo) const;
    void pintaFila(QPainter& p, const Banda& b, int fila, double y) const;
    void pintaTituloAgregado(QPainter& p, const Columna& c, double y) const;
    void pintaLeyenda(QPainter& p) const;

    std::shared_ptr<const DatosReporte> d_;
    QList<Banda> bandas_;
    QList<Pagina> paginas_;
    // The header's parameters (DatosReporte::encabezado) and their lines:
    // indexes of parametros_ per line.
    QStringList parametros_;
    QList<QList<int>> lineasParametros_;
    double inicioPrimera_ = 86;  // below page 1's header
    double letra_ = 7.5, altoFila_ = 12, altoTitulos_ = 14;
    bool conHasta_ = true;  // periods longer than a day: titles show both dates
    int periodosUltima_ = 0;  // periods of the last band, which also holds the columns after Total
    // The legend under the table (ColumnasReporte::leyenda): its page and top.
    QStringList leyenda_;
    int paginaLeyenda_ = -1;
    double yLeyenda_ = 0;
    QRectF grafico_;
};

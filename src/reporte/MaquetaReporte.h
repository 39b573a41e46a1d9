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
// group columns and the total. Every page ends with the print date and
// "Página n de m". An empty report has one page that says so.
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

private:
    enum class TipoColumna { Puesto, Codigo, Detalle, Periodo, Total };
    // The text of a cell of row `fila` (the table's lines, then the total
    // line); `negativo` tells whether it is a negative amount.
    static QString celda(const DatosReporte& d, TipoColumna tipo, int periodo, int fila, bool* negativo = nullptr);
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
    };

    // Layout, once: the header's lines, font and column widths, bands of
    // periods, then the rows flowed over the pages.
    void arma();
    void armaEncabezado();
    int filasTabla() const { return int(d_->filas.size()) + 1; }
    bool porPeriodos() const { return d_->plantilla.disposicion == Disposicion::Periodos; }
    int periodosEnTabla() const;
    AnchosColumnas mideColumnas(double letra) const;
    double anchoPeriodos(double letra) const;
    int eligeLetraYBandas(AnchosColumnas& a);
    void armaBandas(const AnchosColumnas& a, int nBandas);
    Banda armaBanda(const AnchosColumnas& a, int desde, int hasta) const;
    double altoBanda(int banda, int filas) const;
    void repartePaginas();
    void reparteBanda(int banda, int filas, double& y);
    void nuevaPagina(double& y);

    void pintaEncabezado(QPainter& p, int pagina) const;
    void pintaParametros(QPainter& p) const;
    void pintaPie(QPainter& p, int pagina) const;
    void pintaTramo(QPainter& p, const Tramo& t) const;
    void pintaTitulos(QPainter& p, const Banda& b, double y) const;
    void pintaTituloPeriodo(QPainter& p, const QRectF& r, double y, int periodo) const;
    void pintaFila(QPainter& p, const Banda& b, int fila, double y) const;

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
    QRectF grafico_;
};

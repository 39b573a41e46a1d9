// Where the table's rows lie on the report's pages: the preview picks a
// group's row with them (a click, Up/Down) and opens its detail. Read from
// the layout's pieces of bands (Tramo) as pintaTramo draws them: under the
// band's caption and column titles, one row after the other.
#include "MaquetaEstilo.h"
#include "MaquetaReporte.h"

using namespace MaquetaEstilo;

double MaquetaReporte::inicioFilas(const Tramo& t) const { return t.y + altoBanda(t.banda, 0); }

int MaquetaReporte::filaEn(int pagina, const QPointF& punto) const {
    if (pagina < 0 || pagina >= paginas()) return -1;
    for (const Tramo& t : paginas_[pagina].tramos) {
        const Banda& b = bandas_[t.banda];
        if (punto.x() < Margen || punto.x() >= Margen + b.ancho) continue;
        const double y = punto.y() - inicioFilas(t);
        if (y < 0) continue;
        const int fila = t.desde + static_cast<int>(y / altoFila_);
        if (fila < t.hasta) return fila;
    }
    return -1;
}

QString MaquetaReporte::grupoDeFila(int fila) const {
    if (fila < 0 || fila >= d_->filas.size()) return {};
    const GrupoReporte& g = d_->filas[fila];
    return g.esOtros() ? QString() : g.codigo;
}

QList<QRectF> MaquetaReporte::areasDeFila(int pagina, int fila) const {
    QList<QRectF> r;
    if (pagina < 0 || pagina >= paginas()) return r;
    for (const Tramo& t : paginas_[pagina].tramos)
        if (fila >= t.desde && fila < t.hasta)
            r << QRectF(Margen, inicioFilas(t) + (fila - t.desde) * altoFila_, bandas_[t.banda].ancho, altoFila_);
    return r;
}

int MaquetaReporte::paginaDeFila(int fila) const {
    for (int p = 0; p < paginas(); ++p)
        for (const Tramo& t : paginas_[p].tramos)
            if (fila >= t.desde && fila < t.hasta) return p;
    return -1;
}

void MaquetaReporte::seleccion(DocumentoVista& doc, std::shared_ptr<const MaquetaReporte> m) {
    if (m->d_->sinFilas()) return;
    doc.filaEn = [m](int pagina, const QPointF& punto) { return m->filaEn(pagina, punto); };
    doc.grupoDeFila = [m](int fila) { return m->grupoDeFila(fila); };
    doc.areasDeFila = [m](int pagina, int fila) { return m->areasDeFila(pagina, fila); };
    doc.paginaDeFila = [m](int fila) { return m->paginaDeFila(fila); };
}

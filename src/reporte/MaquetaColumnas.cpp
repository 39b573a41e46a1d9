// The table's columns after Total (shares, class, comparison; see
// ColumnasReporte.h): their titles, cells and widths, and the legend under
// the table that says how the class is given.
#include "ColumnasReporte.h"
#include "MaquetaEstilo.h"
#include "MaquetaReporte.h"
#include <QPainter>
#include <algorithm>

using namespace Dibujo;
using namespace MaquetaEstilo;

namespace {
constexpr double LetraLeyenda = 6.5, AltoLineaLeyenda = 9;

// `texto` cut into lines of at most `maximo` points, at blanks.
QStringList enLineas(const QString& texto, double maximo) {
    QStringList lineas;
    QString linea;
    for (const QString& palabra : texto.split(u' ', Qt::SkipEmptyParts)) {
        const QString con = linea.isEmpty() ? palabra : linea + u' ' + palabra;
        if (!linea.isEmpty() && ancho(con, LetraLeyenda, Letra::Estrecha) > maximo) {
            lineas << linea;
            linea = palabra;
        } else {
            linea = con;
        }
    }
    if (!linea.isEmpty()) lineas << linea;
    return lineas;
}
}  // namespace

double MaquetaReporte::AnchosColumnas::anchoAgregadas() const {
    double w = 0;
    for (double a : agregadas) w += a;
    return w;
}

QList<MaquetaReporte::TipoColumna> MaquetaReporte::columnasAgregadas(const DatosReporte& d) {
    QList<TipoColumna> c{TipoColumna::Participacion, TipoColumna::Acumulado, TipoColumna::Clase};
    if (d.conComparacion())
        c << TipoColumna::Anterior << TipoColumna::Variacion << TipoColumna::VariacionPorcentual << TipoColumna::PuestoAnterior
          << TipoColumna::Movimiento;
    return c;
}

QString MaquetaReporte::titulo(TipoColumna tipo) {
    return ColumnasReporte::titulos(true).value(int(tipo) - int(TipoColumna::Participacion));
}

QStringList MaquetaReporte::tituloEnPagina(TipoColumna tipo) {
    switch (tipo) {
    case TipoColumna::Participacion: return {QStringLiteral("% del"), QStringLiteral("total")};
    case TipoColumna::Acumulado: return {QStringLiteral("%"), QStringLiteral("acumulado")};
    case TipoColumna::Clase: return {QStringLiteral("Clase")};
    case TipoColumna::Anterior: return {QStringLiteral("Total"), QStringLiteral("anterior")};
    case TipoColumna::Variacion: return {QStringLiteral("Variación")};
    case TipoColumna::VariacionPorcentual: return {QStringLiteral("Var. %")};
    case TipoColumna::PuestoAnterior: return {QStringLiteral("Puesto"), QStringLiteral("anterior")};
    case TipoColumna::Movimiento: return {QStringLiteral("Movimiento")};
    default: return {};
    }
}

// A cell after Total of row `fila` (the table's lines, then the total line).
QString MaquetaReporte::celdaAgregada(const DatosReporte& d, TipoColumna tipo, int fila, bool* negativo) {
    using namespace ColumnasReporte;
    const bool total = fila >= d.filas.size();
    const GrupoReporte* g = total ? nullptr : &d.filas[fila];
    const Moneda actual = total ? d.totalMostrado : g->total, anterior = total ? d.totalAnterior : g->anterior;
    const bool otros = !total && g->esOtros();
    if (negativo) *negativo = false;
    switch (tipo) {
    case TipoColumna::Participacion:
        return total ? QString() : g->participacion.tiene ? textoPorcentaje(g->participacion.porcentaje) : textoNada();
    case TipoColumna::Acumulado:
        return total ? QString() : g->participacion.tiene ? textoPorcentaje(g->participacion.acumulado) : textoNada();
    case TipoColumna::Clase:
        return total ? QString() : g->participacion.clase.isNull() ? textoNada() : QString(g->participacion.clase);
    case TipoColumna::Anterior:
        if (negativo) *negativo = anterior < Moneda();
        return textoImporte(anterior);
    case TipoColumna::Variacion:
        if (negativo) *negativo = actual - anterior < Moneda();
        return textoImporte(actual - anterior);
    case TipoColumna::VariacionPorcentual: {
        const std::optional<qint64> v = variacionPorcentual(actual, anterior);
        if (negativo) *negativo = v && *v < 0;
        return v ? textoPorcentaje(*v) : textoNada();
    }
    case TipoColumna::PuestoAnterior:
        return total || otros ? QString() : g->puestoAnterior > 0 ? QString::number(g->puestoAnterior) : textoNada();
    case TipoColumna::Movimiento: {
        if (total || otros) return {};
        const QString t = textoMovimiento(fila + 1, g->puestoAnterior);
        if (negativo) *negativo = t.startsWith(u'▼');
        return t;
    }
    default: return {};
    }
}

// Each column after Total as wide as its title's lines and its cells ask.
QList<double> MaquetaReporte::mideAgregadas(double letra) const {
    QList<double> anchos;
    for (TipoColumna c : columnasAgregadas(*d_)) {
        double w = 0;
        for (const QString& t : tituloEnPagina(c)) w = std::max(w, ancho(t, letra, Letra::EstrechaNegrita));
        for (int fila = 0; fila < filasTabla(); ++fila) {
            const bool negrita = fila == filasTabla() - 1 || c == TipoColumna::Clase;
            w = std::max(w, ancho(celdaAgregada(*d_, c, fila, nullptr), letra, negrita ? Letra::EstrechaNegrita : Letra::Estrecha));
        }
        anchos << w + 2 * Relleno;
    }
    return anchos;
}

// A title after Total: one line in the middle, or two.
void MaquetaReporte::pintaTituloAgregado(QPainter& p, const Columna& c, double y) const {
    const QStringList lineas = tituloEnPagina(c.tipo);
    const Qt::Alignment al =
        (c.tipo == TipoColumna::Clase || c.tipo == TipoColumna::Movimiento ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter;
    const double x = c.x + Relleno, w = c.ancho - 2 * Relleno;
    if (lineas.size() == 1) {
        Dibujo::texto(p, QRectF(x, y, w, altoTitulos_), al, lineas.first());
        return;
    }
    Dibujo::texto(p, QRectF(x, y + 2, w, altoTitulos_ / 2 - 1), al, lineas.first());
    Dibujo::texto(p, QRectF(x, y + altoTitulos_ / 2, w, altoTitulos_ / 2 - 2), al, lineas.last());
}

// The legend's texts in lines as wide as the page.
void MaquetaReporte::armaLeyenda() {
    leyenda_.clear();
    for (const QString& t : ColumnasReporte::leyenda(d_->conComparacion())) leyenda_ << enLineas(t, AnchoPagina - 2 * Margen);
}

// From the table's last rule to the legend's end.
double MaquetaReporte::altoLeyenda() const { return 3 + double(leyenda_.size()) * AltoLineaLeyenda; }

// The legend's lines go under the table's last rows (`y`: below them), on
// the next page when they do not fit.
void MaquetaReporte::ubicaLeyenda(double y) {
    const double alto = double(leyenda_.size()) * AltoLineaLeyenda;
    yLeyenda_ = y - 9;  // `y` is a band's gap (12) below the last rule
    if (yLeyenda_ + alto > Fondo) {
        nuevaPagina(y);
        yLeyenda_ = y;
    }
    paginaLeyenda_ = paginas() - 1;
}

void MaquetaReporte::pintaLeyenda(QPainter& p) const {
    fuente(p, LetraLeyenda, Letra::Estrecha);
    p.setPen(colorTextoSuave());
    double y = yLeyenda_;
    for (const QString& l : leyenda_) {
        Dibujo::texto(p, QRectF(Margen, y, AnchoPagina - 2 * Margen, AltoLineaLeyenda), Qt::AlignLeft | Qt::AlignVCenter, l);
        y += AltoLineaLeyenda;
    }
}

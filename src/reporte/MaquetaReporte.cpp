#include "MaquetaReporte.h"
#include "ColumnasReporte.h"
#include "Dibujo.h"
#include "Grafico.h"
#include "MaquetaEstilo.h"
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

using namespace Dibujo;

using namespace MaquetaEstilo;

namespace {
constexpr double AltoGrafico = 250, AltoGraficoMinimo = 190;
constexpr double AltoRotulo = 13;
constexpr double Separacion = 12;
constexpr double AnchoDetalleMinimo = 120;
}  // namespace

MaquetaReporte::MaquetaReporte(std::shared_ptr<const DatosReporte> datos) : d_(std::move(datos)) { arma(); }

void MaquetaReporte::arma() {
    armaEncabezado();
    grafico_ = QRectF(Margen, inicioPrimera_, AnchoPagina - 2 * Margen, AltoGrafico);
    if (d_->sinFilas()) {
        paginas_ = {Pagina{}};
        return;
    }
    // Column titles of periods longer than a day also show the last day.
    conHasta_ = false;
    for (const PeriodoReporte& p : d_->periodos) conHasta_ = conHasta_ || (p.ultimoDia.isValid() && p.ultimoDia != p.desde);

    armaLeyenda();
    AnchosColumnas a{};
    const int nBandas = eligeLetraYBandas(a);
    altoFila_ = std::round(letra_ * 1.7 * 2) / 2;
    // Two lines: a period's first and last day, "% del" over "total".
    altoTitulos_ = std::round(letra_ * 2.9);
    armaBandas(a, nBandas);
    repartePaginas();
}

// Per period, a column for each period; per group, none.
int MaquetaReporte::periodosEnTabla() const {
    return porPeriodos() ? int(d_->periodos.size()) : 0;
}

MaquetaReporte::AnchosColumnas MaquetaReporte::mideColumnas(double letra) const {
    const DatosReporte& d = *d_;
    AnchosColumnas a{};
    a.puesto = std::max(ancho(QString::number(d.filas.size()), letra, Letra::Estrecha),
                        ancho(QStringLiteral("Nº"), letra, Letra::EstrechaNegrita)) + 2 * Relleno;
    double cod = ancho(QStringLiteral("Código"), letra, Letra::EstrechaNegrita);
    double det = 0;
    for (const GrupoReporte& g : d.filas) {
        if (g.esOtros()) continue;  // its label runs on into the description
        cod = std::max(cod, ancho(g.codigo, letra, Letra::Estrecha));
        det = std::max(det, ancho(g.detalle, letra, Letra::Estrecha));
    }
    a.codigo = std::min(cod, 130.0) + 2 * Relleno;
    a.detalle = std::clamp(det + 2 * Relleno, AnchoDetalleMinimo, 300.0);
    a.periodo = anchoPeriodos(letra) + 2 * Relleno;
    double tot = std::max(ancho(QStringLiteral("Total"), letra, Letra::EstrechaNegrita),
                          ancho(textoImporte(d.totalMostrado), letra, Letra::EstrechaNegrita));
    for (const GrupoReporte& g : d.filas) tot = std::max(tot, ancho(textoImporte(g.total), letra, Letra::Estrecha));
    a.total = tot + 2 * Relleno;
    a.agregadas = mideAgregadas(letra);
    return a;
}

// The widest text of any period column: its title (its first and last day),
// its total or one of its amounts. Every period column is that wide.
double MaquetaReporte::anchoPeriodos(double letra) const {
    const DatosReporte& d = *d_;
    double per = 0;
    for (int p = 0; p < periodosEnTabla(); ++p) {
        per = std::max(per, ancho(textoFecha(d.periodos[p].desde), letra, Letra::EstrechaNegrita));
        if (conHasta_) per = std::max(per, ancho(QStringLiteral("al ") + textoFecha(d.periodos[p].ultimoDia), letra - 0.5, Letra::Estrecha));
        per = std::max(per, ancho(textoImporte(d.totalesMostrados[p]), letra, Letra::EstrechaNegrita));
        for (const GrupoReporte& g : d.filas) per = std::max(per, ancho(textoImporte(g.importes[p]), letra, Letra::Estrecha));
    }
    return per;
}

// Per period, the largest font with which every period and the columns
// after Total fit in one band; else 7 points and as many bands as needed,
// the last band (which also holds the columns after Total) with fewer
// periods. Per group, 8 points (less when it does not fit). Sets the font,
// `a` for it and the periods of the last band; returns the number of bands.
int MaquetaReporte::eligeLetraYBandas(AnchosColumnas& a) {
    const int nP = periodosEnTabla();
    const double disponible = AnchoPagina - 2 * Margen;
    periodosUltima_ = nP;
    if (!porPeriodos()) {
        // 8 points, smaller when very wide amounts and the comparison ask for it.
        for (double letra : {8.0, 7.5, 7.0, 6.5, 6.0}) {
            a = mideColumnas(letra);
            letra_ = letra;
            if (a.puesto + a.codigo + AnchoDetalleMinimo + a.total + a.anchoAgregadas() <= disponible) break;
        }
        return 1;
    }
    for (double letra : {7.5, 7.0, 6.5, 6.0}) {
        a = mideColumnas(letra);
        letra_ = letra;
        if (a.puesto + a.codigo + AnchoDetalleMinimo + nP * a.periodo + a.total + a.anchoAgregadas() <= disponible) return 1;
    }
    letra_ = 7.0;
    a = mideColumnas(letra_);
    const double resto = disponible - a.puesto - a.codigo - AnchoDetalleMinimo - a.total;
    const int k = std::max(1, int(std::floor(resto / a.periodo)));
    const int kUltima = std::max(0, int(std::floor((resto - a.anchoAgregadas()) / a.periodo)));
    const int nBandas = 1 + std::max(0, (nP - kUltima + k - 1) / k);
    // As even as the last band's room allows.
    periodosUltima_ = std::clamp(int(std::lround(double(nP) / nBandas)), nP - (nBandas - 1) * k, std::min(kUltima, nP));
    return nBandas;
}

// The periods before the last band's spread evenly over the other bands
// (they differ by one column at most).
void MaquetaReporte::armaBandas(const AnchosColumnas& a, int nBandas) {
    const DatosReporte& d = *d_;
    const int nP = periodosEnTabla(), antes = nP - periodosUltima_;
    for (int b = 0; b < nBandas; ++b) {
        const bool ultima = b == nBandas - 1;
        const int p0 = ultima ? antes : int(qint64(b) * antes / std::max(1, nBandas - 1));
        const int p1 = ultima ? nP : int(qint64(b + 1) * antes / std::max(1, nBandas - 1));
        Banda banda = armaBanda(a, p0, p1, ultima);
        if (nBandas > 1 && p1 > p0)
            banda.rotulo = QStringLiteral("Períodos del %1 al %2 (%3 de %4)")
                               .arg(textoFecha(d.periodos[p0].desde), textoFecha(d.periodos[p1 - 1].ultimoDia))
                               .arg(b + 1)
                               .arg(nBandas);
        else if (nBandas > 1)
            banda.rotulo = QStringLiteral("Total y columnas siguientes (%1 de %2)").arg(b + 1).arg(nBandas);
        bandas_ << banda;
    }
}

// The columns of a band with the periods [desde, hasta); the last band
// also has the columns after Total.
MaquetaReporte::Banda MaquetaReporte::armaBanda(const AnchosColumnas& a, int desde, int hasta, bool ultima) const {
    const double disponible = AnchoPagina - 2 * Margen;
    Banda banda;
    const QList<TipoColumna> agregadas = ultima ? columnasAgregadas(*d_) : QList<TipoColumna>{};
    const double fijos = a.puesto + a.codigo + (hasta - desde) * a.periodo + a.total + (ultima ? a.anchoAgregadas() : 0);
    // The description takes what it needs (and some air), up to the page's width.
    const double detalle = std::max(AnchoDetalleMinimo, std::min(a.detalle + 24, disponible - fijos));
    double x = Margen;
    const auto agrega = [&](TipoColumna t, double w, int periodo = -1) {
        banda.columnas << Columna{t, x, w, periodo};
        x += w;
    };
    agrega(TipoColumna::Puesto, a.puesto);
    agrega(TipoColumna::Codigo, a.codigo);
    agrega(TipoColumna::Detalle, detalle);
    for (int p = desde; p < hasta; ++p) agrega(TipoColumna::Periodo, a.periodo, p);
    agrega(TipoColumna::Total, a.total);
    for (qsizetype i = 0; i < agregadas.size(); ++i) agrega(agregadas[i], a.agregadas.value(i));
    banda.ancho = x - Margen;
    return banda;
}

// Height of band `banda` with `filas` rows: its caption, titles and rows.
double MaquetaReporte::altoBanda(int banda, int filas) const {
    return (bandas_[banda].rotulo.isEmpty() ? 0 : AltoRotulo) + altoTitulos_ + filas * altoFila_;
}

// Flow the bands' rows over the pages; the total row is the last row.
void MaquetaReporte::repartePaginas() {
    const int filas = filasTabla();
    // A table (or first band) that would leave a few rows (or the legend
    // under a table of one band) for page 2 takes their room from the chart.
    const double falta = grafico_.bottom() + Separacion + altoBanda(0, filas) - Fondo;
    const double conLeyenda = falta + (bandas_.size() == 1 ? altoLeyenda() : 0);
    if (conLeyenda > 0 && AltoGrafico - conLeyenda >= AltoGraficoMinimo) grafico_.setHeight(AltoGrafico - conLeyenda);
    else if (falta > 0 && AltoGrafico - falta >= AltoGraficoMinimo) grafico_.setHeight(AltoGrafico - falta);
    paginas_ = {Pagina{}};
    double y = grafico_.bottom() + Separacion;
    for (int b = 0; b < bandas_.size(); ++b) {
        // A band that fits on a page of its own is not cut.
        if (b > 0 && y + altoBanda(b, filas) > Fondo && InicioOtras + altoBanda(b, filas) <= Fondo && y > InicioOtras)
            nuevaPagina(y);
        reparteBanda(b, filas, y);
    }
    ubicaLeyenda(y);
}

// The rows of band `banda` from `y` on, in pieces of at least 3 rows (or the
// rest) per page, each under the band's caption and column titles.
void MaquetaReporte::reparteBanda(int banda, int filas, double& y) {
    const double cabecera = (bandas_[banda].rotulo.isEmpty() ? 0 : AltoRotulo) + altoTitulos_;
    int fila = 0;
    bool continuacion = false;
    while (fila < filas) {
        const int caben = int(std::floor((Fondo - y - cabecera) / altoFila_ + 1e-6));
        if (caben < std::min(filas - fila, 3)) {
            nuevaPagina(y);
            continue;
        }
        int hasta = std::min(filas, fila + caben);
        // Keep the total row with at least one group.
        if (hasta == filas - 1 && hasta - fila >= 2) --hasta;
        paginas_.last().tramos << Tramo{banda, fila, hasta, y, continuacion};
        y += cabecera + (hasta - fila) * altoFila_ + Separacion;
        fila = hasta;
        continuacion = true;
        if (fila < filas) nuevaPagina(y);
    }
}

void MaquetaReporte::nuevaPagina(double& y) {
    paginas_ << Pagina{};
    y = InicioOtras;
}

QString MaquetaReporte::celda(const DatosReporte& d, TipoColumna tipo, int periodo, int fila, bool* negativo) {
    const bool total = fila >= d.filas.size();
    const GrupoReporte* g = total ? nullptr : &d.filas[fila];
    Moneda m;
    switch (tipo) {
    case TipoColumna::Puesto: return total || g->esOtros() ? QString() : QString::number(fila + 1);
    case TipoColumna::Codigo: return total ? QStringLiteral("Total") : g->esOtros() ? g->detalle : g->codigo;
    case TipoColumna::Detalle: return total || g->esOtros() ? QString() : g->detalle;
    case TipoColumna::Periodo: m = total ? d.totalesMostrados[periodo] : g->importes[periodo]; break;
    case TipoColumna::Total: m = total ? d.totalMostrado : g->total; break;
    default: return celdaAgregada(d, tipo, fila, negativo);
    }
    if (negativo) *negativo = m < Moneda();
    return textoImporte(m);
}

void MaquetaReporte::pinta(QPainter& p, int pagina) const {
    if (pagina < 0 || pagina >= paginas()) return;
    const QPaintDevice* dev = p.device();
    const double s = std::min(dev->width() / AnchoPagina, dev->height() / AltoPagina);
    p.save();
    p.translate((dev->width() - AnchoPagina * s) / 2, (dev->height() - AltoPagina * s) / 2);
    p.scale(s, s);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.fillRect(QRectF(0, 0, AnchoPagina, AltoPagina), Qt::white);

    pintaEncabezado(p, pagina);
    if (pagina == 0) {
        if (d_->sinFilas()) {
            p.setPen(QPen(QColor(0xb8, 0xc0, 0xcc), 0.8, Qt::DashLine));
            p.setBrush(QColor(0xf7, 0xf8, 0xfa));
            p.drawRect(grafico_);
            fuente(p, 13, Letra::Negrita);
            p.setPen(colorTextoSuave());
            Dibujo::texto(p, grafico_, Qt::AlignCenter, textoSinDatos());
        } else {
            pintaGrafico(p, grafico_, d_->grafico);
        }
    }
    for (const Tramo& t : paginas_[pagina].tramos) pintaTramo(p, t);
    if (pagina == paginaLeyenda_) pintaLeyenda(p);
    pintaPie(p, pagina);
    p.restore();
}

void MaquetaReporte::pintaTramo(QPainter& p, const Tramo& t) const {
    const Banda& b = bandas_[t.banda];
    double y = t.y;
    if (!b.rotulo.isEmpty()) {
        fuente(p, 7.5, Letra::Negrita);
        p.setPen(FondoTitulos);
        Dibujo::texto(p, QRectF(Margen, y, b.ancho, AltoRotulo - 2), Qt::AlignLeft | Qt::AlignVCenter,
                      b.rotulo + (t.continuacion ? QStringLiteral(" (continuación)") : QString()));
        y += AltoRotulo;
    }
    pintaTitulos(p, b, y);
    y += altoTitulos_;
    // Rows: the groups, then the total.
    for (int fila = t.desde; fila < t.hasta; ++fila) {
        pintaFila(p, b, fila, y);
        y += altoFila_;
    }
    p.setPen(QPen(QColor(0xc4, 0xca, 0xd3), 0.5));
    p.drawLine(QPointF(Margen, y), QPointF(Margen + b.ancho, y));
}

// The column titles of band `b`, white on dark, at `y`.
void MaquetaReporte::pintaTitulos(QPainter& p, const Banda& b, double y) const {
    p.fillRect(QRectF(Margen, y, b.ancho, altoTitulos_), FondoTitulos);
    p.setPen(Qt::white);
    for (const Columna& c : b.columnas) {
        const QRectF r(c.x + Relleno, y, c.ancho - 2 * Relleno, altoTitulos_);
        fuente(p, letra_, Letra::EstrechaNegrita);
        switch (c.tipo) {
        case TipoColumna::Puesto: Dibujo::texto(p, r, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Nº")); break;
        case TipoColumna::Codigo: Dibujo::texto(p, r, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Código")); break;
        case TipoColumna::Detalle: Dibujo::texto(p, r, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Descripción")); break;
        case TipoColumna::Total: Dibujo::texto(p, r, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Total")); break;
        case TipoColumna::Periodo: pintaTituloPeriodo(p, r, y, c.periodo); break;
        default: pintaTituloAgregado(p, c, y); break;
        }
    }
}

// A period's title: its start date, and below it "al" and its end date when
// periods are longer than a day.
void MaquetaReporte::pintaTituloPeriodo(QPainter& p, const QRectF& r, double y, int periodo) const {
    const PeriodoReporte& per = d_->periodos[periodo];
    if (!conHasta_) {
        Dibujo::texto(p, r, Qt::AlignRight | Qt::AlignVCenter, textoFecha(per.desde));
        return;
    }
    const QRectF arriba(r.left(), y + 2, r.width(), altoTitulos_ / 2 - 1);
    const QRectF abajo(r.left(), y + altoTitulos_ / 2, r.width(), altoTitulos_ / 2 - 2);
    Dibujo::texto(p, arriba, Qt::AlignRight | Qt::AlignVCenter, textoFecha(per.desde));
    fuente(p, letra_ - 0.5, Letra::Estrecha);
    p.setPen(QColor(0xd5, 0xdc, 0xe4));
    Dibujo::texto(p, abajo, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("al ") + textoFecha(per.ultimoDia));
    p.setPen(Qt::white);
}

// Row `fila` of band `b` at `y`: a group (every other one shaded), the
// "Otros" line, or the total row under a rule. The labels "Otros (k grupos)"
// and "Total" run on into the description's column.
void MaquetaReporte::pintaFila(QPainter& p, const Banda& b, int fila, double y) const {
    const bool total = fila >= d_->filas.size();
    const bool otros = !total && d_->filas[fila].esOtros();
    const QRectF r(Margen, y, b.ancho, altoFila_);
    if (total) {
        p.fillRect(r, FondoTotal);
        p.setPen(QPen(FondoTitulos, 0.8));
        p.drawLine(QPointF(Margen, y), QPointF(Margen + b.ancho, y));
    } else if (fila % 2 == 1) {
        p.fillRect(r, FondoAlterno);
    }
    for (const Columna& c : b.columnas) {
        bool negativo = false;
        QString valor = celda(*d_, c.tipo, c.periodo, fila, &negativo);
        const Letra letra = total ? Letra::EstrechaNegrita : Letra::Estrecha;
        QRectF rc(c.x + Relleno, y, c.ancho - 2 * Relleno, altoFila_);
        Qt::Alignment al = Qt::AlignRight | Qt::AlignVCenter;
        if (c.tipo == TipoColumna::Codigo || c.tipo == TipoColumna::Detalle) {
            al = Qt::AlignLeft | Qt::AlignVCenter;
            if (total || otros) rc.setWidth(rc.width() + 200);
            else valor = recorta(valor, letra_, letra, rc.width());
        }
        if (c.tipo == TipoColumna::Clase || c.tipo == TipoColumna::Movimiento) al = Qt::AlignHCenter | Qt::AlignVCenter;
        fuente(p, letra_, c.tipo == TipoColumna::Clase ? Letra::EstrechaNegrita : letra);
        const bool suave = c.tipo == TipoColumna::Puesto || (otros && c.tipo == TipoColumna::Codigo) ||
                           valor == ColumnasReporte::textoNada() || c.tipo == TipoColumna::PuestoAnterior;
        const bool sube = c.tipo == TipoColumna::Movimiento && valor.startsWith(u'▲');
        p.setPen(negativo ? colorNegativo() : sube ? ColorSube : suave ? colorTextoSuave() : Tinta);
        Dibujo::texto(p, rc, al, valor);
    }
}

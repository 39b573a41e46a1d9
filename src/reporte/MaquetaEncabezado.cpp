// What surrounds the table on the report's pages: the header (with the
// run's parameters flowed over a few lines), the footer, the plain text of
// the report and the document handed to the preview and the outputs.
#include "ColumnasReporte.h"
#include "MaquetaEstilo.h"
#include "MaquetaReporte.h"
#include <QPainter>
#include <algorithm>

using namespace Dibujo;
using namespace MaquetaEstilo;

namespace {
constexpr double LetraParametros = 8;
constexpr double EntreParametros = 18;  // blank between two parameters on a line

// "Cuentas: 4.1 a 4.9" is drawn as its label ("Cuentas: ") and its value.
std::pair<QString, QString> partes(const QString& parametro) {
    // For example, "Cuentas: 4.1 a 4.9" has its separator at index 7, so the label is the first 9
    // characters, "Cuentas: ", with the separator's blank kept, and the value is "4.1 a 4.9"; text
    // without ": " gives an empty label and the whole text as the value.
    const qsizetype i = parametro.indexOf(QLatin1String(": "));
    if (i < 0) return {QString(), parametro};
    return {parametro.left(i + 2), parametro.mid(i + 2)};
}

double anchoParametro(const QString& parametro) {
    const auto [etiqueta, valor] = partes(parametro);
    // The label is measured bold and the value normal, the same fonts pintaParametros draws them
    // with, so the flow here matches what is drawn.
    return ancho(etiqueta, LetraParametros, Letra::Negrita) + ancho(valor, LetraParametros, Letra::Normal);
}

QString impreso(const QDateTime& t) {
    return QStringLiteral("Impreso el %1 %2").arg(Fechas::textoCorto(t.date()), t.time().toString(QStringLiteral("HH:mm")));
}

// What DocumentoVista::pinta holds for a report: its layout and its data, so
// that the preview can also export the data (see MaquetaReporte::datosDe).
struct PintaReporte {
    // Holding the layout here keeps it alive for as long as the document's paint function exists.
    std::shared_ptr<const MaquetaReporte> maqueta;
    std::shared_ptr<const DatosReporte> datos;
    // pinta returns without drawing for a page outside 0..paginas()-1.
    void operator()(QPainter& p, int pagina) const { maqueta->pinta(p, pagina); }
};
}  // namespace

// The parameters flowed into lines as wide as the page, in their order; the
// lines past the last allowed run on in the last one (cut when drawn).
void MaquetaReporte::armaEncabezado() {
    const double disponible = AnchoPagina - 2 * Margen;
    parametros_ = d_->encabezado();
    lineasParametros_.clear();
    double x = 0;
    for (int i = 0; i < parametros_.size(); ++i) {
        const double w = anchoParametro(parametros_[i]);
        // A first parameter never counts as fitting, because there is no line yet to put it on.
        const bool cabe = !lineasParametros_.isEmpty() && x + EntreParametros + w <= disponible;
        if (!cabe && lineasParametros_.size() < LineasParametrosMaximas) {
            lineasParametros_ << QList<int>{};
            // Starting at minus the gap cancels the gap added below, so a line's first parameter
            // starts at 0; for example, width 100 leaves x at 100.
            x = -EntreParametros;
        }
        // Once LineasParametrosMaximas lines exist, a parameter that does not fit still lands on
        // the last line, and x keeps growing past the page's width.
        lineasParametros_.last() << i;
        x += EntreParametros + w;
    }
    // No parameters still reserves one line, so the header keeps its height.
    const int lineas = std::max<int>(1, int(lineasParametros_.size()));
    // The extra 13 is 5 of air down to the rule drawn at inicioPrimera_ - 8, then 8 down to the
    // chart; with 2 lines this gives 62 + 22 + 13 = 97, and with 0 or 1 line it gives 86.
    inicioPrimera_ = InicioParametros + lineas * AltoParametro + 5 + 8;
}

void MaquetaReporte::pintaParametros(QPainter& p) const {
    const double fin = AnchoPagina - Margen;
    double y = InicioParametros;
    for (const QList<int>& linea : lineasParametros_) {
        double x = Margen;
        for (int i : linea) {
            const auto [etiqueta, valor] = partes(parametros_[i]);
            fuente(p, LetraParametros, Letra::Negrita);
            p.setPen(FondoTitulos);
            const double we = ancho(etiqueta, LetraParametros, Letra::Negrita);
            // The label's box is one point wider than its measured width.
            Dibujo::texto(p, QRectF(x, y, we + 1, AltoParametro), Qt::AlignLeft | Qt::AlignVCenter, etiqueta);
            x += we;
            // Reaching the right margin ends the line, so later parameters on it are not drawn.
            if (x >= fin) break;
            fuente(p, LetraParametros, Letra::Normal);
            p.setPen(Tinta);
            // The value is cut to the room left before the margin, so only the last parameter
            // drawn on a line can be shortened.
            const QString v = recorta(valor, LetraParametros, Letra::Normal, fin - x);
            Dibujo::texto(p, QRectF(x, y, fin - x, AltoParametro), Qt::AlignLeft | Qt::AlignVCenter, v);
            x += ancho(v, LetraParametros, Letra::Normal) + EntreParametros;
            if (x >= fin) break;
        }
        y += AltoParametro;
    }
}

void MaquetaReporte::pintaEncabezado(QPainter& p, int pagina) const {
    const DatosReporte& d = *d_;
    const double ancho = AnchoPagina - 2 * Margen;
    const QString empresa = d.formula(QStringLiteral("empresa")).trimmed();
    const QString nombre = d.formula(QStringLiteral("NOMBREREP")).trimmed();
    // The title's width, with 4 of air, plus a 10 gap is kept free on the right so the company
    // name, cut to the rest, cannot run into the right-aligned title.
    const double anchoTitulo = Dibujo::ancho(d.plantilla.titulo, 8, Letra::Normal) + 4;
    if (pagina == 0) {
        fuente(p, 8, Letra::Normal);
        p.setPen(colorTextoSuave());
        Dibujo::texto(p, QRectF(Margen, 24, ancho, 14), Qt::AlignRight | Qt::AlignVCenter, d.plantilla.titulo);
        fuente(p, 11, Letra::Negrita);
        p.setPen(Tinta);
        Dibujo::texto(p, QRectF(Margen, 22, ancho - anchoTitulo - 10, 16), Qt::AlignLeft | Qt::AlignVCenter,
                      recorta(empresa, 11, Letra::Negrita, ancho - anchoTitulo - 10));
        fuente(p, 16, Letra::Negrita);
        p.setPen(FondoTitulos);
        Dibujo::texto(p, QRectF(Margen, 39, ancho, 22), Qt::AlignLeft | Qt::AlignVCenter, recorta(nombre, 16, Letra::Negrita, ancho));
        pintaParametros(p);
        // The rule lies 5 below the last parameter line, per the arithmetic in armaEncabezado.
        const double regla = inicioPrimera_ - 8;
        p.setPen(QPen(FondoTitulos, 1.0));
        p.drawLine(QPointF(Margen, regla), QPointF(AnchoPagina - Margen, regla));
    } else {
        fuente(p, 7.5, Letra::Normal);
        p.setPen(colorTextoSuave());
        Dibujo::texto(p, QRectF(Margen, 22, ancho, 12), Qt::AlignRight | Qt::AlignVCenter, d.plantilla.titulo);
        // Later pages join company and name on one line with a separator that only appears when
        // both are present; an empty company leaves just the name.
        QString linea = empresa;
        if (!nombre.isEmpty()) linea += (linea.isEmpty() ? QString() : QStringLiteral("  ·  ")) + nombre;
        fuente(p, 8.5, Letra::Negrita);
        p.setPen(Tinta);
        Dibujo::texto(p, QRectF(Margen, 22, ancho - anchoTitulo - 10, 12), Qt::AlignLeft | Qt::AlignVCenter,
                      recorta(linea, 8.5, Letra::Negrita, ancho - anchoTitulo - 10));
        p.setPen(QPen(FondoTitulos, 0.8));
        // This rule at 37 sits above InicioOtras (46), where the table's pieces on these pages
        // start.
        p.drawLine(QPointF(Margen, 37), QPointF(AnchoPagina - Margen, 37));
    }
}

void MaquetaReporte::pintaPie(QPainter& p, int pagina) const {
    // The footer rule is 30 above the page's bottom, 8 below Fondo, the lowest point the table and
    // legend use.
    const double y = AltoPagina - 30;
    p.setPen(QPen(QColor(0xc4, 0xca, 0xd3), 0.5));
    p.drawLine(QPointF(Margen, y), QPointF(AnchoPagina - Margen, y));
    fuente(p, 7, Letra::Normal);
    p.setPen(colorTextoSuave());
    const QRectF r(Margen, y + 2, AnchoPagina - 2 * Margen, 11);
    Dibujo::texto(p, r, Qt::AlignLeft | Qt::AlignVCenter, impreso(d_->impreso));
    // Pages are shown from 1, and the total comes from the finished layout.
    Dibujo::texto(p, r, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Página %1 de %2").arg(pagina + 1).arg(paginas()));
}

QString MaquetaReporte::texto(const DatosReporte& d) {
    QStringList l;
    l << d.formula(QStringLiteral("empresa")).trimmed() << d.formula(QStringLiteral("NOMBREREP")).trimmed()
      << d.plantilla.titulo << d.encabezado();
    // The early return means an empty report yields only the header lines and the no-data message,
    // with no table or legend.
    if (d.sinFilas()) {
        l << textoSinDatos();
        return l.join(u'\n') + u'\n';
    }
    const bool porPeriodos = d.plantilla.disposicion == Disposicion::Periodos;
    // These titles must follow the same column order as the cells written per row below, so each
    // title lines up with its tab-separated cells.
    QStringList t{QStringLiteral("Nº"), QStringLiteral("Código"), QStringLiteral("Descripción")};
    if (porPeriodos)
        for (const PeriodoReporte& p : d.periodos) t << textoPeriodo(p);
    t << QStringLiteral("Total");
    const QList<TipoColumna> agregadas = columnasAgregadas(d);
    for (TipoColumna c : agregadas) t << titulo(c);
    l << t.join(u'\t');
    // The loop runs to filas.size() inclusive: celda treats that last index as the total row.
    for (int fila = 0; fila <= d.filas.size(); ++fila) {
        QStringList f;
        for (TipoColumna c : {TipoColumna::Puesto, TipoColumna::Codigo, TipoColumna::Detalle}) f << celda(d, c, -1, fila);
        if (porPeriodos)
            for (int p = 0; p < d.periodos.size(); ++p) f << celda(d, TipoColumna::Periodo, p, fila);
        f << celda(d, TipoColumna::Total, -1, fila);
        for (TipoColumna c : agregadas) f << celda(d, c, -1, fila);
        l << f.join(u'\t');
    }
    // The legend, after a blank line.
    l << QString() << ColumnasReporte::leyenda(d.conComparacion());
    return l.join(u'\n') + u'\n';
}

DocumentoVista MaquetaReporte::documento(std::shared_ptr<const DatosReporte> datos) {
    // The layout is built here, once, from the data; every page count and drawing below uses it.
    auto m = std::make_shared<const MaquetaReporte>(datos);
    DocumentoVista doc;
    const QString nombre = datos->formula(QStringLiteral("NOMBREREP")).trimmed();
    // With an empty ranking name the title is the template's title alone; otherwise it is "name —
    // title".
    doc.titulo = nombre.isEmpty() ? datos->plantilla.titulo : nombre + QStringLiteral(" — ") + datos->plantilla.titulo;
    doc.paginas = m->paginas();
    doc.tamanoPagina = QSizeF(AnchoPagina, AltoPagina);
    doc.pinta = PintaReporte{m, datos};
    seleccion(doc, m);
    return doc;
}

std::shared_ptr<const DatosReporte> MaquetaReporte::datosDe(const DocumentoVista& doc) {
    // target() gives null when the paint function is not a PintaReporte, so documents made
    // elsewhere yield nullptr.
    const PintaReporte* p = doc.pinta.target<PintaReporte>();
    return p ? p->datos : nullptr;
}

// The report as a spreadsheet (XLSX), written with libxlsxwriter.
#include "ColumnasReporte.h"
#include "SalidaComun.h"
#include "SalidaReporte.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include "EstiloXlsx.h"
#include <xlsxwriter.h>

namespace SalidaReporte {
namespace {
constexpr char FormatoImporte[] = "#,##0.00";
constexpr char FormatoPorcentaje[] = "0.00%";
constexpr lxw_col_t PrimeraColumnaDeImportes = 3;  // after Nº, Código and Descripción

struct Formatos {
    lxw_format *empresa, *nombre, *titulo, *parametro, *columna, *columnaImporte, *importe, *total, *totalImporte;
    lxw_format *porcentaje, *totalPorcentaje, *centrado, *totalCentrado;
};

Formatos creaFormatos(lxw_workbook* libro) {
    const auto nuevo = [libro] { return workbook_add_format(libro); };
    Formatos f{nuevo(), nuevo(), nuevo(), nuevo(), nuevo(), nuevo(), nuevo(), nuevo(), nuevo(),
               nuevo(), nuevo(), nuevo(), nuevo()};
    format_set_bold(f.empresa);
    format_set_font_size(f.empresa, 12);
    format_set_bold(f.nombre);
    format_set_font_size(f.nombre, 14);
    format_set_font_color(f.nombre, 0x34495E);
    format_set_font_color(f.titulo, 0x5F6B7A);
    format_set_font_color(f.parametro, 0x1E1E1E);
    for (lxw_format* c : {f.columna, f.columnaImporte}) EstiloXlsx::tituloColumna(c);
    format_set_align(f.columnaImporte, LXW_ALIGN_RIGHT);
    format_set_num_format(f.importe, FormatoImporte);
    format_set_num_format(f.porcentaje, FormatoPorcentaje);
    format_set_align(f.centrado, LXW_ALIGN_CENTER);
    for (lxw_format* t : {f.total, f.totalImporte, f.totalPorcentaje, f.totalCentrado}) EstiloXlsx::lineaTotal(t);
    format_set_num_format(f.totalImporte, FormatoImporte);
    format_set_num_format(f.totalPorcentaje, FormatoPorcentaje);
    format_set_align(f.totalCentrado, LXW_ALIGN_CENTER);
    return f;
}

// One sheet being written; remembers the first failure of a write.
struct Hoja {
    lxw_worksheet* hoja;
    lxw_error error = LXW_NO_ERROR;

    void anota(lxw_error e) {
        if (error == LXW_NO_ERROR) error = e;
    }
    void texto(lxw_row_t fila, lxw_col_t col, const QString& t, lxw_format* f = nullptr) {
        anota(worksheet_write_string(hoja, fila, col, t.toUtf8().constData(), f));
    }
    void importe(lxw_row_t fila, lxw_col_t col, const Moneda& m, lxw_format* f) {
        anota(worksheet_write_number(hoja, fila, col, m.aDouble(), f));
    }
};

// Company, ranking name, the template's title and the parameters, one a
// line; returns the first line after them and a blank one.
lxw_row_t escribeEncabezado(Hoja& h, const DatosReporte& d, const Formatos& f) {
    lxw_row_t fila = 0;
    h.texto(fila++, 0, d.formula(QStringLiteral("empresa")).trimmed(), f.empresa);
    h.texto(fila++, 0, d.formula(QStringLiteral("NOMBREREP")).trimmed(), f.nombre);
    h.texto(fila++, 0, d.plantilla.titulo, f.titulo);
    for (const QString& p : d.parametros) h.texto(fila++, 0, p, f.parametro);
    return fila + 1;
}

// A share or a variation in hundredths of a percent, as the percentage
// number the spreadsheet shows with two decimals (1234: 0,1234 shown "12,34%").
double fraccion(qint64 centesimas) { return double(centesimas) / 10000.0; }

// The columns after Total of group `g` at position `puesto` (from 1), or
// of the total line (g null), from column `col`. Shares are written as
// printed (rounded, closing at 100 %), so that their sum is 100 % too.
void escribeAgregadas(Hoja& h, const DatosReporte& d, const Formatos& f, lxw_row_t fila, lxw_col_t col,
                      const GrupoReporte* g, int puesto) {
    using namespace ColumnasReporte;
    lxw_format* const texto = g ? f.centrado : f.totalCentrado;
    if (!g) {
        for (lxw_col_t c = col; c < col + 3; ++c) h.texto(fila, c, QString(), f.total);
    } else if (g->participacion.tiene) {
        h.anota(worksheet_write_number(h.hoja, fila, col, fraccion(g->participacion.porcentaje), f.porcentaje));
        h.anota(worksheet_write_number(h.hoja, fila, col + 1, fraccion(g->participacion.acumulado), f.porcentaje));
        h.texto(fila, col + 2, g->participacion.clase.isNull() ? textoNada() : QString(g->participacion.clase), texto);
    } else {
        for (lxw_col_t c = col; c < col + 3; ++c) h.texto(fila, c, textoNada(), texto);
    }
    if (!d.conComparacion()) return;
    const Moneda actual = g ? g->total : d.totalMostrado, anterior = g ? g->anterior : d.totalAnterior;
    h.importe(fila, col + 3, anterior, g ? f.importe : f.totalImporte);
    h.importe(fila, col + 4, actual - anterior, g ? f.importe : f.totalImporte);
    const std::optional<qint64> v = variacionPorcentual(actual, anterior);
    if (v) h.anota(worksheet_write_number(h.hoja, fila, col + 5, fraccion(*v), g ? f.porcentaje : f.totalPorcentaje));
    else h.texto(fila, col + 5, textoNada(), texto);
    if (!g) {
        h.texto(fila, col + 6, QString(), f.total);
        h.texto(fila, col + 7, QString(), f.total);
    } else if (g->puestoAnterior > 0) {
        h.anota(worksheet_write_number(h.hoja, fila, col + 6, double(g->puestoAnterior), nullptr));
    } else {
        h.texto(fila, col + 6, textoNada(), texto);
    }
    if (g) h.texto(fila, col + 7, textoMovimiento(puesto, g->puestoAnterior), texto);
}

// The column titles, a line per group and the total line, from line `fila`;
// then, after a blank line, the legend. Rows go in order (the workbook keeps
// one row in memory at a time).
void escribeTabla(Hoja& h, const DatosReporte& d, const Formatos& f, lxw_row_t fila) {
    const lxw_col_t nP = lxw_col_t(d.periodos.size()), colTotal = PrimeraColumnaDeImportes + nP;
    h.texto(fila, 0, QStringLiteral("Nº"), f.columna);
    h.texto(fila, 1, QStringLiteral("Código"), f.columna);
    h.texto(fila, 2, QStringLiteral("Descripción"), f.columna);
    for (lxw_col_t p = 0; p < nP; ++p) h.texto(fila, PrimeraColumnaDeImportes + p, textoPeriodo(d.periodos[p]), f.columnaImporte);
    h.texto(fila, colTotal, QStringLiteral("Total"), f.columnaImporte);
    const QStringList titulos = ColumnasReporte::titulos(d.conComparacion());
    for (qsizetype i = 0; i < titulos.size(); ++i) h.texto(fila, colTotal + 1 + lxw_col_t(i), titulos[i], f.columnaImporte);
    worksheet_freeze_panes(h.hoja, fila + 1, PrimeraColumnaDeImportes);
    for (qsizetype i = 0; i < d.mostrados.size(); ++i) {
        const GrupoReporte& g = d.mostrados[i];
        ++fila;
        h.anota(worksheet_write_number(h.hoja, fila, 0, double(i + 1), nullptr));
        h.texto(fila, 1, g.codigo);
        h.texto(fila, 2, g.detalle);
        for (lxw_col_t p = 0; p < nP; ++p) h.importe(fila, PrimeraColumnaDeImportes + p, g.importes[p], f.importe);
        h.importe(fila, colTotal, g.total, f.importe);
        escribeAgregadas(h, d, f, fila, colTotal + 1, &g, int(i + 1));
    }
    ++fila;
    h.texto(fila, 0, QString(), f.total);
    h.texto(fila, 1, QStringLiteral("Total"), f.total);
    h.texto(fila, 2, QString(), f.total);
    for (lxw_col_t p = 0; p < nP; ++p) h.importe(fila, PrimeraColumnaDeImportes + p, d.totalesMostrados[p], f.totalImporte);
    h.importe(fila, colTotal, d.totalMostrado, f.totalImporte);
    escribeAgregadas(h, d, f, fila, colTotal + 1, nullptr, 0);
    ++fila;
    for (const QString& l : ColumnasReporte::leyenda(d.conComparacion())) h.texto(++fila, 0, l, f.titulo);
}

// Widths as the texts ask (within limits), in characters.
void anchos(Hoja& h, const DatosReporte& d) {
    qsizetype codigo = 8, detalle = 14;
    for (const GrupoReporte& g : d.mostrados) {
        codigo = std::max(codigo, g.codigo.size() + 2);
        detalle = std::max(detalle, g.detalle.size() + 2);
    }
    const lxw_col_t nP = lxw_col_t(d.periodos.size());
    h.anota(worksheet_set_column(h.hoja, 0, 0, 5, nullptr));
    h.anota(worksheet_set_column(h.hoja, 1, 1, double(std::min<qsizetype>(codigo, 30)), nullptr));
    h.anota(worksheet_set_column(h.hoja, 2, 2, double(std::min<qsizetype>(detalle, 45)), nullptr));
    h.anota(worksheet_set_column(h.hoja, PrimeraColumnaDeImportes, PrimeraColumnaDeImportes + nP, 24, nullptr));
    const lxw_col_t agregadas = lxw_col_t(ColumnasReporte::titulos(d.conComparacion()).size());
    h.anota(worksheet_set_column(h.hoja, PrimeraColumnaDeImportes + nP + 1, PrimeraColumnaDeImportes + nP + agregadas, 16, nullptr));
}

// Writes the workbook at `ruta` (a temporary file); an empty text when done,
// else why not.
QString escribeLibro(const DatosReporte& d, const QString& ruta) {
    // Rows are written in order: the workbook keeps one row in memory at a
    // time (texts go into the cells), its temporary files in the system's folder.
    QByteArray temporales = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options opciones{};
    opciones.constant_memory = LXW_TRUE;
    opciones.tmpdir = temporales.data();
    lxw_workbook* libro = workbook_new_opt(QFile::encodeName(ruta).constData(), &opciones);
    if (!libro) return QStringLiteral("no se pudo crear el libro");
    const Formatos f = creaFormatos(libro);
    const QString nombre = nombreHoja(d.formula(QStringLiteral("NOMBREREP")).trimmed());
    Hoja h{workbook_add_worksheet(libro, nombre.toUtf8().constData())};
    if (!h.hoja) {
        workbook_close(libro);
        return QStringLiteral("el nombre de la hoja «%1» no es válido").arg(nombre);
    }
    const lxw_row_t fila = escribeEncabezado(h, d, f);
    if (d.vacio()) h.texto(fila, 0, textoSinDatos(), f.parametro);
    else {
        anchos(h, d);
        escribeTabla(h, d, f, fila);
    }
    const lxw_error cierre = workbook_close(libro);
    const lxw_error e = h.error != LXW_NO_ERROR ? h.error : cierre;
    return e == LXW_NO_ERROR ? QString() : QStringLiteral("error %1 al escribir la hoja de cálculo").arg(int(e));
}

}  // namespace

QString nombreHoja(const QString& nombre) {
    static const QString prohibidos = QStringLiteral("[]:*?/\\");
    QString n = nombre.trimmed();
    for (QChar& c : n)
        if (prohibidos.contains(c) || c.category() == QChar::Other_Control) c = u'_';
    while (n.startsWith(u'\'')) n.remove(0, 1);
    if (n.size() > 31) n.truncate(n.at(30).isHighSurrogate() ? 30 : 31);
    while (n.endsWith(u'\'')) n.chop(1);
    n = n.trimmed();
    if (n.isEmpty()) n = QStringLiteral("Ranking");
    if (n.compare(QLatin1String("History"), Qt::CaseInsensitive) == 0) n += u'_';  // a name the spreadsheet keeps for itself
    return n;
}

void xlsx(const DatosReporte& datos, const QString& ruta) {
    exigeCarpeta(ruta);
    if (datos.periodos.size() > 16000) noSeEscribe(ruta, QStringLiteral("hay más períodos que columnas en una hoja"));
    guardaAlLado(ruta, [&](const QString& parcial) { return escribeLibro(datos, parcial); });
}
}  // namespace SalidaReporte

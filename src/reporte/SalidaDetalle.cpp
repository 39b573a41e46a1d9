// The detail of a group as CSV, XLSX (libxlsxwriter) and tab-separated text.
#include "SalidaDetalle.h"
#include "SalidaComun.h"
#include "base/ErrorRC.h"
#include "base/Fechas.h"
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include "EstiloXlsx.h"
#include <xlsxwriter.h>

namespace SalidaDetalle {
namespace {

// Index of the amount in the cells of celdas() and celdasTotal(); escribeCsv leaves that cell
// unescaped.
constexpr qsizetype ColumnaImporte = 5;  // in columnasDetalle()

// An invalid date gives an empty cell rather than a text.
QString fecha(const QDate& d) { return d.isValid() ? Fechas::textoCorto(d) : QString(); }

// The cells of a line, in the order of columnasDetalle().
QStringList celdas(const LineaDetalle& l) {
    return {fecha(l.fecha), l.asiento, l.cuenta, l.comprobante, l.lado(), importe(l.importe), l.vendedor};
}

// Only the label (column 4) and the amount (column 5) are filled.
QStringList celdasTotal(const DetalleGrupo& d) {
    return {QString(), QString(), QString(), QString(), d.rotuloTotal(), importe(d.totalMostrado()), QString()};
}

void escribeCsv(const DetalleGrupo& d, QIODevice& salida) {
    const auto linea = [&](const QStringList& c) {
        // Amounts are numbers, never taken for formulas: written as they are.
        QStringList campos;
        // campoCsv would put an apostrophe before a negative amount such as -1234,50, turning it
        // into text.
        for (qsizetype i = 0; i < c.size(); ++i) campos << (i == ColumnaImporte ? c[i] : SalidaReporte::campoCsv(c[i]));
        salida.write((campos.join(u';') + QStringLiteral("\r\n")).toUtf8());
    };
    salida.write("\xEF\xBB\xBF");
    linea(columnasDetalle());
    for (const LineaDetalle& l : d.lineas) linea(celdas(l));
    linea(celdasTotal(d));
}

// ------------------------------------------------------------------ XLSX

struct Hoja {
    lxw_worksheet* hoja;
    lxw_error error = LXW_NO_ERROR;
    // Remembers only the first failing write, so later successful calls cannot hide it.
    void anota(lxw_error e) {
        if (error == LXW_NO_ERROR) error = e;
    }
    void texto(lxw_row_t f, lxw_col_t c, const QString& t, lxw_format* fmt = nullptr) {
        anota(worksheet_write_string(hoja, f, c, t.toUtf8().constData(), fmt));
    }
};

struct Formatos {
    lxw_format *titulo, *nota, *columna, *columnaImporte, *fecha, *importe, *total, *totalImporte;
};

Formatos creaFormatos(lxw_workbook* libro) {
    const auto nuevo = [libro] { return workbook_add_format(libro); };
    // Braced members are initialised left to right, so each format is created in member order.
    Formatos f{nuevo(), nuevo(), nuevo(), nuevo(), nuevo(), nuevo(), nuevo(), nuevo()};
    format_set_bold(f.titulo);
    format_set_font_size(f.titulo, 13);
    format_set_font_color(f.titulo, 0x34495E);
    format_set_font_color(f.nota, 0x5F6B7A);
    for (lxw_format* c : {f.columna, f.columnaImporte}) EstiloXlsx::tituloColumna(c);
    format_set_align(f.columnaImporte, LXW_ALIGN_RIGHT);
    format_set_num_format(f.fecha, "dd/mm/yyyy");
    format_set_num_format(f.importe, "#,##0.00");
    for (lxw_format* t : {f.total, f.totalImporte}) EstiloXlsx::lineaTotal(t);
    format_set_num_format(f.totalImporte, "#,##0.00");
    return f;
}

// The group, what was ranked and the sign; returns the headings' line.
lxw_row_t escribeTitulo(Hoja& h, const DetalleGrupo& d, const Formatos& f) {
    h.texto(0, 0, QStringLiteral("Detalle de %1 %2").arg(d.agrupacion.toLower(), d.nombre()), f.titulo);
    h.texto(1, 0, QStringLiteral("Del %1 al %2 · %3 líneas · importes de cada línea: Debe +, Haber −")
                      .arg(fecha(d.desde), fecha(d.hasta)).arg(d.cantidad), f.nota);
    // Row 2 only when the lines were cut; otherwise it stays blank.
    if (d.recortado())
        h.texto(2, 0, QStringLiteral("Se muestran las primeras %1 líneas; el total es el de todas.").arg(d.lineas.size()), f.nota);
    // Headings always go on row 4, so a blank row follows the title whether or not the note was
    // written.
    return 4;
}

void escribeLinea(Hoja& h, lxw_row_t fila, const LineaDetalle& l, const Formatos& f) {
    // An invalid date leaves column 0 empty; a valid one goes in as a real date, shown dd/mm/yyyy.
    if (l.fecha.isValid()) {
        lxw_datetime dt{l.fecha.year(), l.fecha.month(), l.fecha.day(), 0, 0, 0};
        h.anota(worksheet_write_datetime(h.hoja, fila, 0, &dt, f.fecha));
    }
    h.texto(fila, 1, l.asiento);
    h.texto(fila, 2, l.cuenta);
    h.texto(fila, 3, l.comprobante);
    h.texto(fila, 4, l.lado());
    // The amount goes in as a number, not the CSV text, so the sheet can add it up.
    h.anota(worksheet_write_number(h.hoja, fila, 5, l.importe.aDouble(), f.importe));
    h.texto(fila, 6, l.vendedor);
}

QString escribeLibro(const DetalleGrupo& d, const QString& ruta) {
    lxw_workbook* libro = workbook_new(QFile::encodeName(ruta).constData());
    if (!libro) return QStringLiteral("no se pudo crear el libro");
    const Formatos f = creaFormatos(libro);
    Hoja h{workbook_add_worksheet(libro, "Detalle")};
    lxw_row_t fila = escribeTitulo(h, d, f);
    const QStringList& columnas = columnasDetalle();
    for (qsizetype c = 0; c < columnas.size(); ++c)
        h.texto(fila, lxw_col_t(c), columnas[c], c == 5 ? f.columnaImporte : f.columna);
    // Freezes the rows down to the headings so they stay in view while scrolling.
    worksheet_freeze_panes(h.hoja, fila + 1, 0);
    // Pre-increment: the first line lands on the row right after the headings.
    for (const LineaDetalle& l : d.lineas) escribeLinea(h, ++fila, l, f);
    ++fila;
    // Empty cells carry the total format so the whole band is styled; column 5 is then overwritten
    // with the number.
    for (lxw_col_t c = 0; c < 7; ++c) h.texto(fila, c, c == 4 ? d.rotuloTotal() : QString(), f.total);
    h.anota(worksheet_write_number(h.hoja, fila, 5, d.totalMostrado().aDouble(), f.totalImporte));
    const double anchos[] = {12, 10, 14, 13, 20, 18, 10};
    for (lxw_col_t c = 0; c < 7; ++c) h.anota(worksheet_set_column(h.hoja, c, c, anchos[c], nullptr));
    const lxw_error cierre = workbook_close(libro);
    // The workbook is closed even after a failed write; a write error takes precedence over the
    // close result.
    const lxw_error e = h.error != LXW_NO_ERROR ? h.error : cierre;
    return e == LXW_NO_ERROR ? QString() : QStringLiteral("error %1 al escribir la hoja de cálculo").arg(int(e));
}

}  // namespace

// Removes every '.' from the two-decimal Spanish text, so -1.234,50 becomes -1234,50.
QString importe(const Moneda& m) { return m.textoEs(2).remove(u'.'); }

// The same bytes csv() would write, kept in memory.
QByteArray textoCsv(const DetalleGrupo& d) {
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    escribeCsv(d, b);
    return b.data();
}

void csv(const DetalleGrupo& d, const QString& ruta) {
    SalidaReporte::guardaEntero(ruta, [&](QIODevice& f) { escribeCsv(d, f); });
}

void xlsx(const DetalleGrupo& d, const QString& ruta) {
    // A sheet holds 1,048,576 rows: the lines, the title and the total must fit.
    if (d.lineas.size() > 1048576 - 8)
        SalidaReporte::noSeEscribe(ruta, QStringLiteral("hay más líneas que filas en una hoja"));
    // libxlsxwriter opens its output by path, so it writes the temporary file guardaAlLado gives
    // and the target is replaced only on success.
    SalidaReporte::guardaAlLado(ruta, [&](const QString& parcial) { return escribeLibro(d, parcial); });
}

void guarda(const DetalleGrupo& d, const QString& ruta) {
    // The extension is compared in lower case: Detalle.CSV goes to csv().
    const QString ext = QFileInfo(ruta).suffix().toLower();
    if (ext == QLatin1String("csv")) return csv(d, ruta);
    if (ext == QLatin1String("xlsx")) return xlsx(d, ruta);
    throw ErrorRC(ErrorRC::DatoInvalido,
                  QStringLiteral("El detalle se guarda en un archivo .csv o .xlsx, no en «%1».").arg(ruta));
}

QString textoTabulado(const DetalleGrupo& d, const QList<qsizetype>& filas) {
    QStringList l{columnasDetalle().join(u'\t')};
    // No selection: every line, then the total line.
    if (filas.isEmpty()) {
        for (const LineaDetalle& x : d.lineas) l << celdas(x).join(u'\t');
        l << celdasTotal(d).join(u'\t');
    } else {
        // Only the chosen lines, in the order given and without the total; an index outside
        // d.lineas is skipped.
        for (qsizetype i : filas)
            if (i >= 0 && i < d.lineas.size()) l << celdas(d.lineas[i]).join(u'\t');
    }
    return l.join(u'\n') + u'\n';
}

}  // namespace SalidaDetalle

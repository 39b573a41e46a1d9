// The report as a spreadsheet (XLSX), written with libxlsxwriter.
#include "SalidaComun.h"
#include "base/Plataforma.h"
#include "SalidaReporte.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <xlsxwriter.h>

namespace SalidaReporte {
namespace {
constexpr char FormatoImporte[] = "#,##0.00";
constexpr lxw_col_t PrimeraColumnaDeImportes = 3;  // after Nº, Código and Descripción

struct Formatos {
    lxw_format *empresa, *nombre, *titulo, *parametro, *columna, *columnaImporte, *importe, *total, *totalImporte;
};

Formatos creaFormatos(lxw_workbook* libro) {
    const auto nuevo = [libro] { return workbook_add_format(libro); };
    Formatos f{nuevo(), nuevo(), nuevo(), nuevo(), nuevo(), nuevo(), nuevo(), nuevo(), nuevo()};
    format_set_bold(f.empresa);
    format_set_font_size(f.empresa, 12);
    format_set_bold(f.nombre);
    format_set_font_size(f.nombre, 14);
    format_set_font_color(f.nombre, 0x34495E);
    format_set_font_color(f.titulo, 0x5F6B7A);
    format_set_font_color(f.parametro, 0x1E1E1E);
    for (lxw_format* c : {f.columna, f.columnaImporte}) {
        format_set_bold(c);
        format_set_font_color(c, LXW_COLOR_WHITE);
        format_set_bg_color(c, 0x34495E);
        format_set_pattern(c, LXW_PATTERN_SOLID);
    }
    format_set_align(f.columnaImporte, LXW_ALIGN_RIGHT);
    format_set_num_format(f.importe, FormatoImporte);
    for (lxw_format* t : {f.total, f.totalImporte}) {
        format_set_bold(t);
        format_set_top(t, LXW_BORDER_THIN);
        format_set_bg_color(t, 0xE2E7EE);
        format_set_pattern(t, LXW_PATTERN_SOLID);
    }
    format_set_num_format(f.totalImporte, FormatoImporte);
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

// The column titles, a line per group and the total line, from line `fila`.
void escribeTabla(Hoja& h, const DatosReporte& d, const Formatos& f, lxw_row_t fila) {
    const lxw_col_t nP = lxw_col_t(d.periodos.size()), colTotal = PrimeraColumnaDeImportes + nP;
    h.texto(fila, 0, QStringLiteral("Nº"), f.columna);
    h.texto(fila, 1, QStringLiteral("Código"), f.columna);
    h.texto(fila, 2, QStringLiteral("Descripción"), f.columna);
    for (lxw_col_t p = 0; p < nP; ++p) h.texto(fila, PrimeraColumnaDeImportes + p, textoPeriodo(d.periodos[p]), f.columnaImporte);
    h.texto(fila, colTotal, QStringLiteral("Total"), f.columnaImporte);
    worksheet_freeze_panes(h.hoja, fila + 1, PrimeraColumnaDeImportes);
    for (qsizetype i = 0; i < d.mostrados.size(); ++i) {
        const GrupoReporte& g = d.mostrados[i];
        ++fila;
        h.anota(worksheet_write_number(h.hoja, fila, 0, double(i + 1), nullptr));
        h.texto(fila, 1, g.codigo);
        h.texto(fila, 2, g.detalle);
        for (lxw_col_t p = 0; p < nP; ++p) h.importe(fila, PrimeraColumnaDeImportes + p, g.importes[p], f.importe);
        h.importe(fila, colTotal, g.total, f.importe);
    }
    ++fila;
    h.texto(fila, 0, QString(), f.total);
    h.texto(fila, 1, QStringLiteral("Total"), f.total);
    h.texto(fila, 2, QString(), f.total);
    for (lxw_col_t p = 0; p < nP; ++p) h.importe(fila, PrimeraColumnaDeImportes + p, d.totalesMostrados[p], f.totalImporte);
    h.importe(fila, colTotal, d.totalMostrado, f.totalImporte);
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
}

// Writes the workbook at `ruta` (a temporary file); an empty text when done,
// else why not.
QString escribeLibro(const DatosReporte& d, const QString& ruta) {
    lxw_workbook* libro = workbook_new(QFile::encodeName(ruta).constData());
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
        escribeTabla(h, d, f, fila);
        anchos(h, d);
    }
    const lxw_error cierre = workbook_close(libro);
    const lxw_error e = h.error != LXW_NO_ERROR ? h.error : cierre;
    return e == LXW_NO_ERROR ? QString() : QStringLiteral("error %1 al escribir la hoja de cálculo").arg(int(e));
}

// The permissions a new file gets (those of the file it replaces, if any).
QFileDevice::Permissions permisosDe(const QString& ruta) {
    if (QFileInfo::exists(ruta)) return QFile::permissions(ruta);
    return Plataforma::permisosArchivoNuevo();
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
    // Written beside the target under a name of its own and renamed into
    // place when complete: a failed write leaves the previous file as it was.
    QTemporaryFile temporal(ruta + QStringLiteral(".XXXXXX"));
    temporal.setAutoRemove(false);
    if (!temporal.open()) noSeEscribe(ruta, temporal.errorString());
    const QString parcial = temporal.fileName();
    temporal.close();
    const QString motivo = escribeLibro(datos, parcial);
    if (!motivo.isEmpty() || !QFile::setPermissions(parcial, permisosDe(ruta)) ||
        std::rename(QFile::encodeName(parcial).constData(), QFile::encodeName(ruta).constData()) != 0) {
        QFile::remove(parcial);
        noSeEscribe(ruta, motivo);
    }
}
}  // namespace SalidaReporte

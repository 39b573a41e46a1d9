/*
 * Sends a report's pages to a PDF file, PNG files or a printer, writes its data as CSV, and holds
 * the folder check and failure message the other writers share. Each page output opens a QPainter
 * on its device and calls doc.pinta once per page index. File outputs check the folder first and
 * write through QSaveFile or guardaEntero, replacing the target only when complete; failures throw
 * ErrorRC, through noSeEscribe for files and with Reporte::SinImpresora for printing.
 */
#include "SalidaReporte.h"
#include "Reporte.h"
#include "SalidaComun.h"
#include "base/ErrorRC.h"
#include "base/Fechas.h"
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <cmath>

namespace SalidaReporte {
// With a reason the message ends «ruta»: motivo.; without one, just «ruta». The path is shown with
// the platform's separators.
void noSeEscribe(const QString& ruta, const QString& motivo) {
    throw ErrorRC(Reporte::ErrorDeAcceso, QStringLiteral("No se puede escribir el archivo del reporte «%1»%2.")
                                              .arg(QDir::toNativeSeparators(ruta), motivo.isEmpty() ? QString() : QStringLiteral(": ") + motivo));
}

void exigeCarpeta(const QString& ruta) {
    const QFileInfo fi(ruta);
    if (!fi.absoluteDir().exists()) noSeEscribe(ruta, QStringLiteral("la carpeta no existe"));
    if (fi.isDir()) noSeEscribe(ruta, QStringLiteral("es una carpeta"));
}

namespace {

// Shared by pdf() and imprime() so that the file and the paper have the same A4 landscape,
// margin-free page.
QPageLayout hoja() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0));
}

// Decimal comma, no thousands mark: what a spreadsheet in Spanish reads as a number.
// Two decimals with a decimal comma and no thousands mark (rounded half away
// from zero), written by hand: a daily ranking has one per group and day.
QString importe(const Moneda& m) {
    std::int64_t v = m.diezmilesimos();
    const bool negativo = v < 0;
    // Negated as unsigned so that the most negative value does not overflow.
    std::uint64_t a = negativo ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    // Rounding the absolute value sends halves away from zero: -12345678 becomes 123457
    // hundredths, printed -1234,57.
    a = (a + 50) / 100;  // hundredths
    char buf[32];
    int i = sizeof buf;
    buf[--i] = static_cast<char>('0' + a % 10);
    a /= 10;
    buf[--i] = static_cast<char>('0' + a % 10);
    a /= 10;
    buf[--i] = ',';
    do {
        buf[--i] = static_cast<char>('0' + a % 10);
        a /= 10;
    } while (a > 0);
    // No minus before a value that rounded to exactly 0,00 (four characters): -49 prints 0,00.
    if (negativo && !(buf[i] == '0' && i == static_cast<int>(sizeof buf) - 4 && buf[i + 2] == '0' && buf[i + 3] == '0'))
        buf[--i] = '-';
    return QString::fromLatin1(buf + i, static_cast<qsizetype>(sizeof buf) - i);
}
QString fecha(const QDate& d) { return d.isValid() ? Fechas::textoCorto(d) : QString(); }
}  // namespace

void pdf(const DocumentoVista& doc, const QString& ruta) {
    exigeCarpeta(ruta);
    // Written beside the target and renamed into place when complete: a
    // failed or killed write leaves the previous file as it was.
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) noSeEscribe(ruta, f.errorString());
    QPdfWriter w(&f);
    w.setPageLayout(hoja());
    w.setResolution(600);
    w.setTitle(doc.titulo);
    w.setCreator(QStringLiteral("Ranking de Cuentas"));
    QPainter p;
    if (!p.begin(&w)) noSeEscribe(ruta, {});
    for (int i = 0; i < doc.paginas; ++i) {
        // A new page before every page but the first, so no blank page leads the file.
        if (i > 0) w.newPage();
        doc.pinta(p, i);
    }
    if (!p.end()) noSeEscribe(ruta, {});
    if (!f.commit()) noSeEscribe(ruta, f.errorString());
}

QString rutaPng(const QString& ruta, int pagina) {
    if (pagina == 0) return ruta;
    const QFileInfo fi(ruta);
    // The name without its extension and dot: informe.png gives base informe, and page index 2
    // gives informe-3.png beside it.
    const QString base = fi.fileName().left(fi.fileName().size() - fi.suffix().size() - 1);
    return fi.dir().filePath(QStringLiteral("%1-%2.%3").arg(base).arg(pagina + 1).arg(fi.suffix()));
}

QStringList png(const DocumentoVista& doc, const QString& ruta, int dpi) {
    exigeCarpeta(ruta);
    QStringList escritos;
    // Page sizes are divided by 72, points to dots: 842×595 at 150 dpi gives 1754×1240 pixels.
    const QSize tam(qRound(doc.tamanoPagina.width() * dpi / 72.0), qRound(doc.tamanoPagina.height() * dpi / 72.0));
    for (int i = 0; i < doc.paginas; ++i) {
        QImage img(tam, QImage::Format_RGB32);
        // Dots per meter for the PNG's resolution: 150 dpi gives 5906.
        const int dpm = qRound(dpi / 0.0254);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        // A new RGB32 image is not cleared, so the page background is painted white first.
        img.fill(Qt::white);
        {
            QPainter p(&img);
            doc.pinta(p, i);
        }
        const QString r = rutaPng(ruta, i);
        QSaveFile f(r);
        if (!f.open(QIODevice::WriteOnly)) noSeEscribe(r, f.errorString());
        if (!img.save(&f, "PNG") || !f.commit()) noSeEscribe(r, f.errorString());
        escritos << r;
    }
    return escritos;
}

void imprime(const DocumentoVista& doc, QPrinter& impresora) {
    impresora.setFullPage(true);
    impresora.setPageLayout(hoja());
    impresora.setDocName(doc.titulo);
    QPainter p;
    if (!p.begin(&impresora))
        throw ErrorRC(Reporte::SinImpresora, QStringLiteral("No se pudo imprimir el reporte en «%1».").arg(impresora.printerName()));
    // fromPage and toPage count from 1, with 0 meaning no range: from 2 to 3 prints indexes 1 and
    // 2; toPage is cut to the document's page count.
    const int desde = impresora.fromPage() > 0 ? impresora.fromPage() - 1 : 0;
    const int hasta = impresora.toPage() > 0 ? std::min(impresora.toPage(), doc.paginas) : doc.paginas;
    for (int i = desde; i < hasta; ++i) {
        if (i > desde) impresora.newPage();
        doc.pinta(p, i);
    }
    p.end();
}

void imprimePredeterminada(const DocumentoVista& doc) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        throw ErrorRC(Reporte::SinImpresora, QStringLiteral("No hay una impresora predeterminada para imprimir el reporte."));
    QPrinter impresora(info, QPrinter::HighResolution);
    imprime(doc, impresora);
}

// The CSV, line by line into `salida`: a daily ranking has millions of lines,
// and none of them needs to be kept once written.
void escribeCsv(const DatosReporte& d, QIODevice& salida) {
    const auto linea = [&](const QString& l) { salida.write((l + QStringLiteral("\r\n")).toUtf8()); };
    salida.write("\xEF\xBB\xBF");
    linea(QStringLiteral("Grupo;Detalle;Desde;Hasta;Importe;Total del grupo"));
    // The period columns are the same for every group: written once.
    QStringList fechasPeriodo;
    for (const PeriodoReporte& p : d.periodos) fechasPeriodo << fecha(p.desde) + u';' + fecha(p.hasta);
    for (const GrupoReporte& g : d.grupos) {
        // Code and description may hold separators or formula starts, so they go through campoCsv;
        // dates and amounts are written as they are.
        const QString cabeza = campoCsv(g.codigo) + u';' + campoCsv(g.detalle) + u';';
        // Formatted once and repeated at the end of each of the group's period lines.
        const QString total = importe(g.total);
        for (qsizetype p = 0; p < d.periodos.size(); ++p)
            linea(cabeza + fechasPeriodo[p] + u';' + importe(g.importes[p]) + u';' + total);
    }
    for (qsizetype p = 0; p < d.periodos.size(); ++p)
        linea(QStringList{QString(), QStringLiteral("Total del período"), fecha(d.periodos[p].desde),
                          fecha(d.periodos[p].hasta), importe(d.totalesPeriodo[p]), QString()}.join(u';'));
    // The general total line only when the data is not empty; the period total lines above come
    // out whenever there are periods.
    if (!d.vacio())
        linea(QStringList{QString(), QStringLiteral("Total general"), QString(), QString(), QString(), importe(d.totalGeneral)}.join(u';'));
}

QByteArray textoCsv(const DatosReporte& d) {
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    escribeCsv(d, b);
    return b.data();
}

void csv(const DatosReporte& datos, const QString& ruta) {
    guardaEntero(ruta, [&](QIODevice& f) { escribeCsv(datos, f); });
}
}  // namespace SalidaReporte

#pragma once
// Reading back what the report component wrote: the text of a PDF
// (pdftotext, pdfinfo), the colours of a PNG, the cells of an XLSX (an .xlsx
// is a zip: its members are read with unzip) and the table of the report's
// plain text. Included by tst_reporte.cpp only.
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

namespace {
// One cell of a spreadsheet as read back from the file: "s" (text, shared
// or written in the cell) or "n" (number), its text or number as written,
// and its number format.
struct CeldaXlsx {
    QString tipo, valor, formato;
};

inline QByteArray parteDeZip(const QString& zip, const QString& parte) {
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, parte});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return p.readAllStandardOutput();
}

// The texts of <t> inside each <si> of xl/sharedStrings.xml, in order.
inline QStringList textosCompartidos(const QByteArray& xml) {
    QStringList t;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("si")) t << QString();
        else if (r.isStartElement() && r.name() == QLatin1String("t") && !t.isEmpty()) t.last() += r.readElementText();
    }
    return t;
}

// The number format of each cell style of xl/styles.xml ("General" for none).
inline QStringList formatosDeEstilo(const QByteArray& xml) {
    QHash<QString, QString> formatos{{QStringLiteral("0"), QStringLiteral("General")}, {QStringLiteral("4"), QStringLiteral("#,##0.00")}};
    QStringList estilos;
    bool enCeldas = false;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("numFmt"))
            formatos.insert(r.attributes().value(QLatin1String("numFmtId")).toString(),
                            r.attributes().value(QLatin1String("formatCode")).toString());
        else if (r.name() == QLatin1String("cellXfs")) enCeldas = r.isStartElement();
        else if (enCeldas && r.isStartElement() && r.name() == QLatin1String("xf"))
            estilos << formatos.value(r.attributes().value(QLatin1String("numFmtId")).toString(), QStringLiteral("?"));
    }
    return estilos;
}

// Every cell of the first sheet by its reference ("B7").
inline QMap<QString, CeldaXlsx> leeXlsx(const QString& ruta) {
    const QStringList textos = textosCompartidos(parteDeZip(ruta, QStringLiteral("xl/sharedStrings.xml")));
    const QStringList estilos = formatosDeEstilo(parteDeZip(ruta, QStringLiteral("xl/styles.xml")));
    QMap<QString, CeldaXlsx> celdas;
    QXmlStreamReader r(parteDeZip(ruta, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("c")) {
            ref = r.attributes().value(QLatin1String("r")).toString();
            const QString t = r.attributes().value(QLatin1String("t")).toString();
            celdas[ref].tipo = t.isEmpty() ? QStringLiteral("n") : t == QLatin1String("inlineStr") ? QStringLiteral("s") : t;
            celdas[ref].formato = estilos.value(r.attributes().value(QLatin1String("s")).toInt(), QStringLiteral("General"));
        } else if (r.isStartElement() && r.name() == QLatin1String("v")) {
            const QString v = r.readElementText();
            celdas[ref].valor = celdas[ref].tipo == QLatin1String("s") ? textos.value(v.toInt()) : v;
        } else if (r.isStartElement() && r.name() == QLatin1String("t")) {  // a text inside its cell (<is><t>)
            celdas[ref].valor += r.readElementText();
        }
    }
    return celdas;
}

// The name of the first sheet in xl/workbook.xml.
inline QString nombreDeHoja(const QString& ruta) {
    QXmlStreamReader r(parteDeZip(ruta, QStringLiteral("xl/workbook.xml")));
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("sheet"))
            return r.attributes().value(QLatin1String("name")).toString();
    return {};
}

// The table of a report's plain text: from its column titles to the blank
// line before the legend.
inline QStringList tabla(const QString& texto) {
    QStringList l = texto.split(u'\n');
    while (!l.isEmpty() && !l.first().startsWith(QStringLiteral("Nº\t"))) l.removeFirst();
    const qsizetype fin = l.indexOf(QString());
    return fin < 0 ? l : l.mid(0, fin);
}

// The legend under a report's table in its plain text.
inline QStringList leyendaDeTexto(const QString& texto) {
    QStringList l = texto.split(u'\n');
    while (!l.isEmpty() && !l.first().startsWith(QStringLiteral("Nº\t"))) l.removeFirst();
    const qsizetype fin = l.indexOf(QString());
    return fin < 0 ? QStringList{} : l.mid(fin + 1).filter(QRegularExpression(QStringLiteral(".")));
}

inline QString pdfATexto(const QString& ruta) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), ruta, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

inline int paginasPdf(const QString& ruta) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {ruta});
    p.waitForFinished(60000);
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (l.startsWith(QLatin1String("Pages:"))) return l.mid(6).trimmed().toInt();
    return -1;
}

inline bool tieneColor(const QImage& img, QRgb c) {
    for (int y = 0; y < img.height(); y += 2) {
        const QRgb* fila = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((fila[x] & 0xffffff) == (c & 0xffffff)) return true;
    }
    return false;
}
}  // namespace

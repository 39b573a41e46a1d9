// The report component: a small AUX_EstadisticaCta made here, rendered with
// each template to PDF and PNG and read back (pdftotext), plus the selection,
// formulas, destinations and failures.
#include "datos/AccesoDatos.h"
#include "base/ArchivoIni.h"
#include "base/ErrorRC.h"
#include "base/InteraccionGuionada.h"
#include "reporte/Reporte.h"
#include "reporte/SalidaReporte.h"
#include "ui/VistaPrevia.h"
#include <QDialog>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString Empresa = QStringLiteral("Ferretería O'Brien S.A.");
const QString Nombre = QStringLiteral("VENTAS");
const QString Parametros = QStringLiteral(" Fecha Desde: 1/1/05 Hasta: 31/3/05 Periodo: Mensual");

SolicitudReporte solicitud(const QString& plantilla, const QString& usuario, const QString& destino,
                           const QString& empresa = Empresa, const QString& nombre = Nombre,
                           const QString& parametros = Parametros) {
    return SolicitudReporte{plantilla, usuario, empresa, nombre, parametros, destino};
}

struct Fila {
    QString usuario, grupo, detalle;
    QDate desde, hasta;
    Moneda importe;
};

Moneda m(const char* t) { return *Moneda::desdeTexto(QString::fromLatin1(t)); }

QDate d(int a, int mes, int dia) { return QDate(a, mes, dia); }

// Monthly rows of one group for January to March 2005.
QList<Fila> trimestre(const QString& usuario, const QString& grupo, const QString& detalle, const QList<Moneda>& importes) {
    QList<Fila> f;
    for (int i = 0; i < importes.size(); ++i) {
        const QDate ini = d(2005, i + 1, 1);
        f << Fila{usuario, grupo, detalle, ini, ini.addMonths(1).addDays(-1), importes[i]};
    }
    return f;
}

QString pdfATexto(const QString& ruta) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), ruta, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

int paginasPdf(const QString& ruta) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {ruta});
    p.waitForFinished(60000);
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (l.startsWith(QLatin1String("Pages:"))) return l.mid(6).trimmed().toInt();
    return -1;
}

bool tieneColor(const QImage& img, QRgb c) {
    for (int y = 0; y < img.height(); y += 2) {
        const QRgb* fila = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((fila[x] & 0xffffff) == (c & 0xffffff)) return true;
    }
    return false;
}
}  // namespace

class TstReporte : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    InteraccionGuionada guion_;

    QString ruta(const QString& nombre) const { return dir_.filePath(nombre); }

    // Writes the rows with each group's total over its user's periods in IMPORTEG2.
    void carga(const QList<Fila>& filas) {
        QMap<QPair<QString, QString>, Moneda> totales;
        for (const Fila& f : filas) totales[{f.usuario, f.grupo}] += f.importe;
        auto& a = AccesoDatos::instancia();
        AccesoDatos::Transaccion t(a);
        for (const Fila& f : filas)
            a.Ejecuta(QStringLiteral("INSERT INTO AUX_EstadisticaCta (USUARIO, NOMBRE, GRUPO, FECHAD, FECHAH, IMPORTEG1, "
                                     "IMPORTEG2, Detalle) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      {f.usuario, QStringLiteral("VENTAS"), f.grupo, f.desde, f.hasta, QVariant::fromValue(f.importe),
                       QVariant::fromValue(totales[{f.usuario, f.grupo}]), f.detalle});
        t.confirma();
    }

    void imprime(const QString& plantilla, const QString& usuario, const QString& destino,
                 const QString& empresa = Empresa) {
        auto& r = Reporte::instancia();
        r.RutaReportes = qEnvironmentVariable("RC_BUILD_DIR") + u'/';
        r.emite(solicitud(plantilla, usuario, destino, empresa));
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        ArchivoIni::estableceCarpeta(dir_.path());
        const QString base = ruta(QStringLiteral("base.sqlite"));
        QFile f(base);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        AccesoDatos::instancia().usaBaseSQLite(base);
        QVERIFY2(AccesoDatos::instancia().Conectado(), qPrintable(AccesoDatos::instancia().errorConexion()));
        AccesoDatos::instancia().Ejecuta(QStringLiteral(
            "CREATE TABLE AUX_EstadisticaCta (ID INTEGER PRIMARY KEY AUTOINCREMENT, USUARIO TEXT COLLATE NOCASE NOT NULL, "
            "NOMBRE TEXT COLLATE NOCASE, GRUPO TEXT COLLATE NOCASE, FECHAD TEXT, FECHAH TEXT, IMPORTEG1 NUMERIC, "
            "IMPORTEG2 NUMERIC, Detalle TEXT COLLATE NOCASE)"));

        QList<Fila> filas;
        // ANA: three groups, one of them negative; ranking 4.1.02, 4.1.01, 5.2.10.
        filas << trimestre(QStringLiteral("ANA|PC1"), QStringLiteral("4.1.01"), QStringLiteral("Ventas de contado"),
                           {m("1000.50"), m("2000.25"), m("1500")})
              << trimestre(QStringLiteral("ANA|PC1"), QStringLiteral("4.1.02"), QStringLiteral("Ventas a crédito"),
                           {m("500000"), m("634567.89"), m("100000")})
              << trimestre(QStringLiteral("ANA|PC1"), QStringLiteral("5.2.10"), QStringLiteral("Gastos bancarios"),
                           {m("-100.10"), m("-50"), m("-20.50")});
        // BETO, another workstation: never in ANA's report.
        filas << trimestre(QStringLiteral("BETO|PC2"), QStringLiteral("9.9.99"), QStringLiteral("Cuenta de Beto"),
                           {m("7777"), m("8888"), m("9999")});
        // CARLA: thirteen groups over two months; 6.0.13 is last by total but
        // among the largest by absolute total.
        for (int g = 1; g <= 13; ++g) {
            const QString codigo = QStringLiteral("6.0.%1").arg(g, 2, 10, QChar(u'0'));
            const Moneda importe = g == 13 ? m("-90000") : Moneda::desdeEntero(1000 * (14 - g));
            filas << trimestre(QStringLiteral("CARLA|PC3"), codigo, QStringLiteral("Cuenta %1").arg(g), {importe, importe});
        }
        // DANI: forty groups over two years, for a report of many pages.
        for (int g = 1; g <= 40; ++g)
            for (int mes = 0; mes < 24; ++mes) {
                const QDate ini = d(2004, 1, 1).addMonths(mes);
                filas << Fila{QStringLiteral("DANI|PC4"), QStringLiteral("7.%1").arg(g, 3, 10, QChar(u'0')),
                              QStringLiteral("Cuenta número %1").arg(g), ini, ini.addMonths(1).addDays(-1),
                              Moneda::desdeEntero(1234567 + g * 1000 + mes)};
            }
        // ELSA: descriptions a spreadsheet would take for formulas.
        filas << trimestre(QStringLiteral("ELSA|PC5"), QStringLiteral("-1"), QStringLiteral("=HYPERLINK(\"http://x\")"),
                           {m("1"), m("2"), m("3")})
              << trimestre(QStringLiteral("ELSA|PC5"), QStringLiteral("8.1"), QStringLiteral("@SUM(A1)"), {m("-4"), m("5"), m("6")});
        carga(filas);
    }

    void init() {
        Reporte::reinicia();
        guion_.reinicia();
        Interaccion::establece(&guion_);
    }

    void cleanup() {
        Interaccion::establece(nullptr);
        QFile::remove(ruta(QStringLiteral("CN000pr.INI")));
    }

    void plantillas_data() {
        QTest::addColumn<QString>("plantilla");
        QTest::addColumn<bool>("porPeriodos");
        QTest::addColumn<int>("grafico");
        QTest::addColumn<QString>("titulo");
        const int L = int(TipoGrafico::Lineas), R = int(TipoGrafico::Listones), B = int(TipoGrafico::Barras);
        QTest::newRow("TGP1") << "Rp_RankingCtaTGP1" << true << L << "Totalizado por Periodos y Grupos - Líneas";
        QTest::newRow("TGP2") << "Rp_RankingCtaTGP2" << true << R << "Totalizado por Periodos y Grupos - Listones";
        QTest::newRow("TGP3") << "Rp_RankingCtaTGP3" << true << B << "Totalizado por Periodos y Grupos - Barras";
        QTest::newRow("TG1") << "Rp_RankingCtaTG1" << false << L << "Totalizado por Grupos - Líneas";
        QTest::newRow("TG2") << "Rp_RankingCtaTG2" << false << R << "Totalizado por Grupos - Listones";
        QTest::newRow("TG3") << "Rp_RankingCtaTG3" << false << B << "Totalizado por Grupos - Barras";
    }

    // Each template to PDF and PNG: header, table, totals, chart kind, one user's rows.
    void plantillas() {
        QFETCH(QString, plantilla);
        QFETCH(bool, porPeriodos);
        QFETCH(int, grafico);
        QFETCH(QString, titulo);

        const QString pdf = ruta(plantilla + QStringLiteral(".pdf"));
        imprime(plantilla, QStringLiteral("ANA|PC1"), pdf);
        auto& r = Reporte::instancia();
        QCOMPARE(r.archivosEscritos(), QStringList{pdf});
        QVERIFY(guion_.vistas.isEmpty());

        const DatosReporte* datos = r.datos();
        QVERIFY(datos);
        QCOMPARE(int(datos->grafico.tipo), grafico);
        QCOMPARE(datos->grafico.disposicion == Disposicion::Periodos, porPeriodos);
        QCOMPARE(datos->grafico.hayOtros, false);

        const QString texto = pdfATexto(pdf);
        QVERIFY2(!texto.isEmpty(), "pdftotext no leyó el PDF");
        for (const QString& t : {QStringLiteral("Ferretería O'Brien S.A."), QStringLiteral("VENTAS"),
                                 QStringLiteral("Fecha Desde: 1/1/05 Hasta: 31/3/05 Periodo: Mensual"), titulo,
                                 QStringLiteral("Ventas a crédito"), QStringLiteral("Gastos bancarios"),
                                 QStringLiteral("1.234.567,89"), QStringLiteral("4.500,75"), QStringLiteral("-170,60"),
                                 QStringLiteral("1.238.898,04"), QStringLiteral("Página 1 de 1"), QStringLiteral("Impreso el")})
            QVERIFY2(texto.contains(t), qPrintable(QStringLiteral("falta «%1» en: %2").arg(t, texto)));
        QVERIFY(!texto.contains(QLatin1String("9.9.99")));
        QVERIFY(!texto.contains(QLatin1String("Beto")));
        // Period columns and their totals only in the per-period models.
        QCOMPARE(texto.contains(QLatin1String("636.518,14")), porPeriodos);
        QCOMPARE(texto.contains(QLatin1String("28/02/2005")), porPeriodos);

        // The table in ranking order, with the total line.
        const QStringList lineas = r.texto().split(u'\n', Qt::SkipEmptyParts);
        const QString periodos = porPeriodos ? QStringLiteral("\t01/01/2005\t01/02/2005\t01/03/2005") : QString();
        const QStringList esperadas{
            QStringLiteral("Nº\tCódigo\tDescripción") + periodos + QStringLiteral("\tTotal"),
            QStringLiteral("1\t4.1.02\tVentas a crédito") + (porPeriodos ? QStringLiteral("\t500.000,00\t634.567,89\t100.000,00") : QString()) + QStringLiteral("\t1.234.567,89"),
            QStringLiteral("2\t4.1.01\tVentas de contado") + (porPeriodos ? QStringLiteral("\t1.000,50\t2.000,25\t1.500,00") : QString()) + QStringLiteral("\t4.500,75"),
            QStringLiteral("3\t5.2.10\tGastos bancarios") + (porPeriodos ? QStringLiteral("\t-100,10\t-50,00\t-20,50") : QString()) + QStringLiteral("\t-170,60"),
            QStringLiteral("\tTotal\t") + (porPeriodos ? QStringLiteral("\t500.900,40\t636.518,14\t101.479,50") : QString()) + QStringLiteral("\t1.238.898,04")};
        QCOMPARE(lineas.mid(4), esperadas);

        // PNG: one A4 landscape page at 150 dpi, with the first series' colour drawn.
        const QString png = ruta(plantilla + QStringLiteral(".png"));
        imprime(plantilla, QStringLiteral("ANA|PC1"), png);
        QCOMPARE(r.archivosEscritos(), QStringList{png});
        const QImage img(png);
        QCOMPARE(img.size(), QSize(1754, 1240));
        QVERIFY(tieneColor(img, qRgb(0x1f, 0x77, 0xb4)));
    }

    void otros_data() {
        QTest::addColumn<QString>("plantilla");
        QTest::newRow("por periodos") << "Rp_RankingCtaTGP3";
        QTest::newRow("por grupos") << "Rp_RankingCtaTG1";
    }

    // Past ten groups the chart shows the ten largest by absolute total and
    // "Otros"; the table lists every group.
    void otros() {
        QFETCH(QString, plantilla);
        imprime(plantilla, QStringLiteral("CARLA|PC3"), ruta(QStringLiteral("otros.pdf")));
        const DatosReporte* datos = Reporte::instancia().datos();
        QVERIFY(datos);
        QCOMPARE(datos->grupos.size(), 13);
        const GraficoReporte& g = datos->grafico;
        QVERIFY(g.hayOtros);
        // Ranking order of the charted groups: 6.0.01 ... 6.0.09 by total, then
        // 6.0.13 (negative, yet among the ten largest in size); 6.0.10-12 summed.
        QStringList esperados;
        for (int i = 1; i <= 9; ++i) esperados << QStringLiteral("6.0.%1").arg(i, 2, 10, QChar(u'0'));
        esperados << QStringLiteral("6.0.13") << QStringLiteral("Otros");
        const Moneda otrosPorPeriodo = Moneda::desdeEntero(4000 + 3000 + 2000);
        if (g.disposicion == Disposicion::Periodos) {
            QStringList nombres;
            for (const SerieGrafico& s : g.series) nombres << s.codigo;
            QCOMPARE(nombres, esperados);
            QVERIFY(g.series.last().otros);
            QCOMPARE(g.series.last().valores, (QList<Moneda>{otrosPorPeriodo, otrosPorPeriodo}));
        } else {
            QCOMPARE(g.categorias, esperados);
            QCOMPARE(g.series.size(), 1);
            QCOMPARE(g.series[0].valores.last(), otrosPorPeriodo + otrosPorPeriodo);
            QCOMPARE(g.series[0].valores.at(9), m("-180000"));
        }
        const QString texto = Reporte::instancia().texto();
        for (int i = 1; i <= 13; ++i) QVERIFY(texto.contains(QStringLiteral("\t6.0.%1\t").arg(i, 2, 10, QChar(u'0'))));
    }

    // A user without rows: one page that says so, no chart and no table.
    void vacio() {
        const QString pdf = ruta(QStringLiteral("vacio.pdf"));
        imprime(QStringLiteral("Rp_RankingCtaTGP1"), QStringLiteral("NADIE|PC9"), pdf);
        QVERIFY(Reporte::instancia().datos()->vacio());
        QCOMPARE(Reporte::instancia().documento().paginas, 1);
        const QString texto = pdfATexto(pdf);
        QVERIFY2(texto.contains(QStringLiteral("No hay datos para los parámetros indicados")), qPrintable(texto));
        QVERIFY(texto.contains(QLatin1String("VENTAS")));
        QVERIFY(!texto.contains(QStringLiteral("Código")));
    }

    // Many groups and periods: the table runs over pages (cut into bands of
    // periods), every page numbered, one PNG per page.
    void paginas() {
        const QString pdf = ruta(QStringLiteral("largo.pdf"));
        imprime(QStringLiteral("Rp_RankingCtaTGP2"), QStringLiteral("DANI|PC4"), pdf);
        const int n = Reporte::instancia().documento().paginas;
        QVERIFY(n > 2);
        QCOMPARE(paginasPdf(pdf), n);
        const QString texto = pdfATexto(pdf);
        QVERIFY(texto.contains(QStringLiteral("Página %1 de %1").arg(n)));
        for (int g = 1; g <= 40; ++g) QVERIFY(texto.contains(QStringLiteral("Cuenta número %1 ").arg(g)));
        QVERIFY(texto.contains(QLatin1String("01/12/2005")));  // the last period's column

        const QString png = ruta(QStringLiteral("largo.png"));
        imprime(QStringLiteral("Rp_RankingCtaTGP2"), QStringLiteral("DANI|PC4"), png);
        const QStringList escritos = Reporte::instancia().archivosEscritos();
        QCOMPARE(escritos.size(), n);
        QCOMPARE(escritos.at(0), png);
        QCOMPARE(escritos.at(1), ruta(QStringLiteral("largo-2.png")));
        for (const QString& e : escritos) QVERIFY(QFile::exists(e));
    }

    // Text cells that start like a formula are kept text; amounts stay numbers.
    void csvSinFormulas() {
        const QString csv = ruta(QStringLiteral("formulas.csv"));
        imprime(QStringLiteral("Rp_RankingCtaTG1"), QStringLiteral("ELSA|PC5"), csv);
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(f.readAll());
        QVERIFY2(texto.contains(QStringLiteral("\r\n'-1;\"'=HYPERLINK(\"\"http://x\"\")\";01/01/2005;31/01/2005;1,00;6,00\r\n")),
                 qPrintable(texto));
        QVERIFY(texto.contains(QStringLiteral("\r\n8.1;'@SUM(A1);01/01/2005;31/01/2005;-4,00;7,00\r\n")));
    }

    // A write that fails part of the way leaves the previous file whole.
    void salidaAtomica() {
        const QString pdf = ruta(QStringLiteral("atomico.pdf"));
        imprime(QStringLiteral("Rp_RankingCtaTG1"), QStringLiteral("ANA|PC1"), pdf);
        QFile antes(pdf);
        QVERIFY(antes.open(QIODevice::ReadOnly));
        const QByteArray previo = antes.readAll();
        antes.close();
        DocumentoVista roto = Reporte::instancia().documento();
        roto.paginas = 2;
        roto.pinta = [](QPainter&, int pagina) {
            if (pagina == 1) throw ErrorRC(ErrorRC::LlamadaInvalida, QStringLiteral("falla a mitad"));
        };
        QVERIFY_THROWS_EXCEPTION(ErrorRC, SalidaReporte::pdf(roto, pdf));
        QVERIFY(antes.open(QIODevice::ReadOnly));
        QCOMPARE(antes.readAll(), previo);
        QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("atomico.pdf*")}, QDir::Files), QStringList{"atomico.pdf"});
    }

    // Destination: the request's wins over the INI file, the INI over the preview.
    void destinos() {
        auto& r = Reporte::instancia();
        imprime(QStringLiteral("Rp_RankingCtaTG3"), QStringLiteral("ANA|PC1"), QString());
        QCOMPARE(guion_.vistas.size(), 1);
        QCOMPARE(r.destinoUsado(), QStringLiteral("pantalla"));
        QVERIFY(guion_.vistas[0].titulo.contains(QLatin1String("VENTAS")));
        QCOMPARE(guion_.vistas[0].paginas, 1);

        const QString csv = ruta(QStringLiteral("datos.csv"));
        QFile ini(ruta(QStringLiteral("CN000pr.INI")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[Reportes]\nDestino=%1\n").arg(csv).toUtf8());
        ini.close();
        imprime(QStringLiteral("Rp_RankingCtaTGP1"), QStringLiteral("ANA|PC1"), QString());
        QCOMPARE(guion_.vistas.size(), 1);
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QString datos = QString::fromUtf8(bytes.mid(3));
        QVERIFY(datos.startsWith(QStringLiteral("Grupo;Detalle;Desde;Hasta;Importe;Total del grupo\r\n")));
        QVERIFY(datos.contains(QStringLiteral("\r\n4.1.02;Ventas a crédito;01/02/2005;28/02/2005;634567,89;1234567,89\r\n")));
        QVERIFY(datos.contains(QStringLiteral("\r\n5.2.10;Gastos bancarios;01/01/2005;31/01/2005;-100,10;-170,60\r\n")));
        QVERIFY(datos.contains(QStringLiteral("\r\n;Total del período;01/03/2005;31/03/2005;101479,50;\r\n")));
        QVERIFY(datos.endsWith(QStringLiteral("\r\n;Total general;;;;1238898,04\r\n")));
        QVERIFY(!datos.contains(QLatin1String("9.9.99")));

        imprime(QStringLiteral("Rp_RankingCtaTGP1"), QStringLiteral("ANA|PC1"), QStringLiteral("Pantalla"));
        QCOMPARE(guion_.vistas.size(), 2);
        QVERIFY(guion_.limpio());
    }

    // The preview window: pages with the keyboard, a drawn page, Escape closes.
    void vistaPrevia() {
        imprime(QStringLiteral("Rp_RankingCtaTGP2"), QStringLiteral("DANI|PC4"), QStringLiteral("pantalla"));
        QCOMPARE(guion_.vistas.size(), 1);
        const DocumentoVista doc = guion_.vistas[0];
        const int n = doc.paginas;
        QVERIFY(n > 2);
        std::unique_ptr<QDialog> v(VistaPrevia::crea(doc));
        v->show();
        v->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(v.get()));
        auto* pagina = v->findChild<QLabel*>(QStringLiteral("pagina"));
        auto* hoja = v->findChild<QLabel*>(QStringLiteral("hoja"));
        QVERIFY(pagina && hoja);
        const auto es = [&](int k) { return pagina->text() == QStringLiteral("Página %1 de %2").arg(k).arg(n); };
        QVERIFY(es(1));
        QVERIFY(!hoja->pixmap().isNull());
        QTest::keyClick(v.get(), Qt::Key_PageDown);
        QVERIFY(es(2));
        QTest::keyClick(v.get(), Qt::Key_End, Qt::ControlModifier);
        QVERIFY(es(n));
        QTest::keyClick(v.get(), Qt::Key_PageDown);
        QVERIFY(es(n));
        QTest::keyClick(v.get(), Qt::Key_PageUp);
        QVERIFY(es(n - 1));
        const QString muestras = qEnvironmentVariable("RC_MUESTRAS_REPORTE");
        if (!muestras.isEmpty()) {
            QTest::keyClick(v.get(), Qt::Key_Home, Qt::ControlModifier);
            v->grab().save(QDir(muestras).filePath(QStringLiteral("vista-previa.png")));
        }
        QTest::keyClick(v.get(), Qt::Key_Escape);
        QVERIFY(!v->isVisible());
        QCOMPARE(v->result(), int(QDialog::Rejected));
    }

    // A user key that tries to widen itself is only a key that matches nobody.
    void claveNoEsSql() {
        auto& r = Reporte::instancia();
        r.RutaReportes = qEnvironmentVariable("RC_BUILD_DIR") + u'/';
        const QString csv = ruta(QStringLiteral("inyeccion.csv"));
        r.emite(solicitud(QStringLiteral("Rp_RankingCtaTG1"), QStringLiteral("ANA|PC1' OR '1'='1"), csv));
        QVERIFY(r.datos()->vacio());
        // The key compares as the database compares text (without regard to
        // case, as the server's default collation): the same user's rows.
        r.emite(solicitud(QStringLiteral("Rp_RankingCtaTG1"), QStringLiteral("ana|pc1"), csv));
        QVERIFY(!r.datos()->vacio());
    }

    void errores_data() {
        QTest::addColumn<QString>("plantilla");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("destino");
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("texto");  // part of the description
        const QString s = QStringLiteral("ANA|PC1");
        QTest::newRow("plantilla inexistente") << "Rp_NoExiste" << s << "x.pdf" << int(Reporte::ArchivoNoEncontrado)
                                               << "No se encuentra la plantilla del reporte «Rp_NoExiste»";
        QTest::newRow("plantilla ilegible") << "Rp_Rota" << s << "x.pdf" << int(ErrorRC::DatoInvalido)
                                            << "La plantilla del reporte «Rp_Rota»";
        QTest::newRow("plantilla sin gráfico") << "Rp_SinGrafico" << s << "x.pdf" << int(ErrorRC::DatoInvalido) << "«grafico»";
        QTest::newRow("carpeta inexistente") << "Rp_RankingCtaTGP1" << s << "no/hay/x.pdf" << int(Reporte::ErrorDeAcceso)
                                             << "No se puede escribir el archivo del reporte";
        QTest::newRow("png en carpeta inexistente") << "Rp_RankingCtaTG2" << s << "no/hay/x.png"
                                                    << int(Reporte::ErrorDeAcceso) << "no/hay/x.png";
        QTest::newRow("destino desconocido") << "Rp_RankingCtaTGP1" << s << "x.doc" << int(ErrorRC::DatoInvalido)
                                             << "El destino del reporte «";
    }

    // Failures raise ErrorRC with a Spanish description, and nothing is shown.
    void errores() {
        QFETCH(QString, plantilla);
        QFETCH(QString, usuario);
        QFETCH(QString, destino);
        QFETCH(int, numero);
        QFETCH(QString, texto);
        const QString carpeta = ruta(QStringLiteral("plantillas/"));
        QDir().mkpath(carpeta);
        for (const char* n : {"Rp_RankingCtaTGP1", "Rp_RankingCtaTG2"})
            QFile::copy(qEnvironmentVariable("RC_BUILD_DIR") + QStringLiteral("/%1.json").arg(QLatin1String(n)),
                        carpeta + QLatin1String(n) + QStringLiteral(".json"));
        const auto escribe = [&](const QString& n, const QByteArray& b) {
            QFile f(carpeta + n + QStringLiteral(".json"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(b);
        };
        escribe(QStringLiteral("Rp_Rota"), "{\"titulo\": \"x\", ");
        escribe(QStringLiteral("Rp_SinGrafico"), R"({"titulo": "x", "disposicion": "grupos", "formulas": []})");

        auto& r = Reporte::instancia();
        r.RutaReportes = carpeta;
        try {
            r.emite(solicitud(plantilla, usuario, ruta(destino)));
            QFAIL("no hubo error");
        } catch (const ErrorRC& e) {
            QCOMPARE(e.Number(), numero);
            QVERIFY2(e.Description().contains(texto), qPrintable(e.Description()));
        }
        QVERIFY(guion_.registros.isEmpty());
    }

    // Sample reports from realistic data, to look at: set RC_MUESTRAS_REPORTE
    // to a folder and the six templates (monthly and daily data) go there as PNG.
    void muestras() {
        const QString destino = qEnvironmentVariable("RC_MUESTRAS_REPORTE");
        if (destino.isEmpty()) QSKIP("RC_MUESTRAS_REPORTE no está definida");
        QDir().mkpath(destino);
        static const char* cuentas[][2] = {
            {"4.1.01.001", "Ventas de mercaderías al contado"}, {"4.1.01.002", "Ventas de mercaderías a crédito"},
            {"4.1.02.001", "Servicios de instalación"}, {"4.1.03.001", "Alquileres cobrados"},
            {"4.2.01.001", "Intereses ganados"}, {"5.1.01.001", "Costo de mercaderías vendidas"},
            {"5.2.01.001", "Sueldos y jornales"}, {"5.2.01.002", "Cargas sociales"},
            {"5.2.02.001", "Alquiler del local"}, {"5.2.03.001", "Energía eléctrica"},
            {"5.2.03.002", "Teléfono e internet"}, {"5.2.04.001", "Fletes y acarreos"},
            {"5.2.05.001", "Publicidad y propaganda"}, {"5.3.01.001", "Gastos bancarios"},
            {"5.3.02.001", "Diferencias de cambio"}};
        QRandomGenerator azar(20050101);
        const auto datos = [&](const QString& usuario, bool diario) {
            QList<Fila> filas;
            for (int c = 0; c < 15; ++c) {
                const qint64 escala = c < 5 ? 2500000 / (c + 1) : -1800000 / (c - 3);
                const int n = diario ? 365 : 12;
                for (int i = 0; i < n; ++i) {
                    const QDate ini = diario ? d(2005, 1, 1).addDays(i) : d(2005, 1, 1).addMonths(i);
                    const QDate fin = diario ? ini : ini.addMonths(1).addDays(-1);
                    const double estacion = 1.0 + 0.35 * std::sin((diario ? i / 30.4 : i) * 0.52 + c);
                    qint64 v = qint64(escala * estacion * (0.8 + 0.4 * azar.generateDouble())) * 10000 / (diario ? 30 : 1);
                    if (c == 14 && i % 3 == 0) v = -v;  // exchange differences change sign
                    filas << Fila{usuario, QString::fromUtf8(cuentas[c][0]), QString::fromUtf8(cuentas[c][1]), ini, fin,
                                  Moneda::desdeDiezmilesimos(v)};
                }
            }
            return filas;
        };
        carga(datos(QStringLiteral("MUESTRA|MENSUAL"), false));
        carga(datos(QStringLiteral("MUESTRA|DIARIO"), true));
        const QString par = QStringLiteral(" Fecha Desde: 1/1/05 Hasta: 31/12/05 Periodo: %1");
        const QString Plata = QStringLiteral("Distribuidora del Plata S.A."), Resultados = QStringLiteral("RESULTADOS 2005");
        for (const char* p : {"Rp_RankingCtaTGP1", "Rp_RankingCtaTGP2", "Rp_RankingCtaTGP3", "Rp_RankingCtaTG1",
                              "Rp_RankingCtaTG2", "Rp_RankingCtaTG3"}) {
            for (const QString& tipo : {QStringLiteral("MENSUAL"), QStringLiteral("DIARIO"), QStringLiteral("PEQUENO")}) {
                if (tipo == QLatin1String("DIARIO") && !QByteArray(p).contains("TGP")) continue;
                const bool pequeno = tipo == QLatin1String("PEQUENO");
                const QString usuario = pequeno ? QStringLiteral("ANA|PC1") : QStringLiteral("MUESTRA|") + tipo;
                auto& r = Reporte::instancia();
                r.RutaReportes = qEnvironmentVariable("RC_BUILD_DIR") + u'/';
                r.emite(solicitud(QLatin1String(p), usuario,
                                  QDir(destino).filePath(QStringLiteral("%1-%2.png").arg(QLatin1String(p), tipo.toLower())),
                                  Plata, Resultados,
                                  pequeno ? Parametros
                                          : par.arg(tipo == QLatin1String("DIARIO") ? QStringLiteral("Diario") : QStringLiteral("Mensual"))));
            }
        }
        // The monthly per-period report also as PDF.
        auto& r = Reporte::instancia();
        r.emite(solicitud(QStringLiteral("Rp_RankingCtaTGP1"), QStringLiteral("MUESTRA|MENSUAL"),
                          QDir(destino).filePath(QStringLiteral("Rp_RankingCtaTGP1-mensual.pdf")), Plata, Resultados,
                          par.arg(QStringLiteral("Mensual"))));
        r.emite(solicitud(QStringLiteral("Rp_RankingCtaTGP1"), QStringLiteral("NADIE|PC"),
                          QDir(destino).filePath(QStringLiteral("vacio.png")), Plata));
    }
};

QTEST_MAIN(TstReporte)
#include "tst_reporte.moc"

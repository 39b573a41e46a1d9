// The report component: a small AUX_EstadisticaCta made here, rendered with
// each template to PDF, PNG, CSV and XLSX and read back (pdftotext, unzip),
// plus the sign and order of the amounts, "Los Primeros", the header, the
// selection, destinations, the preview's saves and failures.
#include "datos/AccesoDatos.h"
#include "base/ArchivoIni.h"
#include "base/ErrorRC.h"
#include "base/Fechas.h"
#include "base/InteraccionGuionada.h"
#include "reporte/MaquetaReporte.h"
#include "reporte/Reporte.h"
#include "reporte/SalidaReporte.h"
#include "tst_reporte_datos.h"
#include "tst_reporte_lectura.h"
#include "tst_reporte_puestos.h"
#include "ui/VistaPrevia.h"
#include <QDialog>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// QtTest fixture for the report component. One SQLite file in a temporary folder holds every
// AUX_EstadisticaCta row, and each test drives the Reporte singleton, then reads back the files it
// wrote or the data it kept: datos(), texto(), documento() and archivosEscritos(). Rows added
// later through carga go into the same table under their own user key, so one test's rows stay out
// of another's reports as long as the keys differ.
class TstReporte : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    InteraccionGuionada guion_;

    QString ruta(const QString& nombre) const { return dir_.filePath(nombre); }

    // Writes the rows with each group's total over its user's periods in IMPORTEG2.
    void carga(const QList<Fila>& filas) {
        // Keyed by the (user, group) pair, so the same group code under two users gets two
        // separate totals.
        QMap<QPair<QString, QString>, Moneda> totales;
        // Example: two rows of one user and group with 500 and 634,5 sum to 1134,5, and that sum
        // is written as IMPORTEG2 on both rows. IMPORTEG2 therefore repeats the group's total on
        // every row of the group, which is what the CSV's "Total del grupo" column shows.
        for (const Fila& f : filas) totales[{f.usuario, f.grupo}] += f.importe;
        auto& a = AccesoDatos::instancia();
        // Every insert of one call runs inside one transaction, and only confirma, after the last
        // row, commits it.
        AccesoDatos::Transaccion t(a);
        // Values go as a list beside SQL text with ? placeholders, so no row text becomes part of
        // the statement.
        for (const Fila& f : filas)
            a.Ejecuta(QStringLiteral("INSERT INTO AUX_EstadisticaCta (USUARIO, NOMBRE, GRUPO, FECHAD, FECHAH, IMPORTEG1, "
                                     "IMPORTEG2, Detalle) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      {f.usuario, QStringLiteral("VENTAS"), f.grupo, f.desde, f.hasta, QVariant::fromValue(f.importe),
                       QVariant::fromValue(totales[{f.usuario, f.grupo}]), f.detalle});
        // Reached only after every insert has run.
        t.confirma();
    }

    // Returns the singleton so the caller can read datos(), texto() and archivosEscritos() of the
    // run just emitted.
    Reporte& emiteCorrida(const SolicitudReporte& s) {
        auto& r = Reporte::instancia();
        // Templates are looked up under RutaReportes. It is set on every call because errores
        // points it at a private folder, and the singleton outlives each test.
        r.RutaReportes = qEnvironmentVariable("RC_BUILD_DIR") + u'/';
        r.emite(s);
        return r;
    }

    // Like emiteCorrida, but it builds the request with solicitud, whose company defaults to
    // Empresa, and returns nothing.
    void imprime(const QString& plantilla, const QString& usuario, const QString& destino,
                 const QString& empresa = Empresa) {
        auto& r = Reporte::instancia();
        r.RutaReportes = qEnvironmentVariable("RC_BUILD_DIR") + u'/';
        r.emite(solicitud(plantilla, usuario, destino, empresa));
    }

private Q_SLOTS:
    // Runs once before all tests, so the table and the rows loaded here are shared by the whole
    // run.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // INI files are read from the temporary folder. That is where destinos writes CN000pr.INI
        // and where cleanup deletes it.
        ArchivoIni::estableceCarpeta(dir_.path());
        const QString base = ruta(QStringLiteral("base.sqlite"));
        // An empty file is created first, so usaBaseSQLite opens an existing, empty database.
        QFile f(base);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        AccesoDatos::instancia().usaBaseSQLite(base);
        QVERIFY2(AccesoDatos::instancia().Conectado(), qPrintable(AccesoDatos::instancia().errorConexion()));
        // COLLATE NOCASE on USUARIO lets claveNoEsSql match "ana|pc1" against rows stored as
        // "ANA|PC1".
        AccesoDatos::instancia().Ejecuta(QStringLiteral(
            "CREATE TABLE AUX_EstadisticaCta (ID INTEGER PRIMARY KEY AUTOINCREMENT, USUARIO TEXT COLLATE NOCASE NOT NULL, "
            "NOMBRE TEXT COLLATE NOCASE, GRUPO TEXT COLLATE NOCASE, FECHAD TEXT, FECHAH TEXT, IMPORTEG1 NUMERIC, "
            "IMPORTEG2 NUMERIC, Detalle TEXT COLLATE NOCASE)"));

        // These fixed rows are the data for every test that does not load its own with carga.
        carga(filasDePrueba());
    }

    // Runs before each test. The singleton forgets the previous run's data and written files, and
    // the script forgets its views and messages.
    void init() {
        Reporte::reinicia();
        guion_.reinicia();
        // Installed after reinicia, so each test starts with an empty script.
        Interaccion::establece(&guion_);
    }

    // Uninstalls the script so nothing outside a test reports to it. It also deletes the INI
    // destination destinos writes; otherwise every later run with an empty destination would go to
    // that CSV.
    void cleanup() {
        Interaccion::establece(nullptr);
        QFile::remove(ruta(QStringLiteral("CN000pr.INI")));
    }

    void plantillas_data() {
        QTest::addColumn<QString>("plantilla");
        QTest::addColumn<bool>("porPeriodos");
        QTest::addColumn<int>("grafico");
        QTest::addColumn<QString>("titulo");
        // Stored as int because the data column is int; plantillas compares it against
        // int(datos->grafico.tipo).
        const int L = int(TipoGrafico::Lineas), R = int(TipoGrafico::Listones), B = int(TipoGrafico::Barras);
        // TGP templates add one column per period (porPeriodos true); TG templates show only the
        // group totals.
        QTest::newRow("TGP1") << "Rp_RankingCtaTGP1" << true << L << "Totalizado por Periodos y Grupos - Líneas";
        QTest::newRow("TGP2") << "Rp_RankingCtaTGP2" << true << R << "Totalizado por Periodos y Grupos - Listones";
        QTest::newRow("TGP3") << "Rp_RankingCtaTGP3" << true << B << "Totalizado por Periodos y Grupos - Barras";
        QTest::newRow("TG1") << "Rp_RankingCtaTG1" << false << L << "Totalizado por Grupos - Líneas";
        QTest::newRow("TG2") << "Rp_RankingCtaTG2" << false << R << "Totalizado por Grupos - Listones";
        QTest::newRow("TG3") << "Rp_RankingCtaTG3" << false << B << "Totalizado por Grupos - Barras";
        // The only template charting positions. It is per period, since errores shows that
        // "puestos" with "grupos" is rejected.
        QTest::newRow("TGP4") << "Rp_RankingCtaTGP4" << true << int(TipoGrafico::Puestos) << "Puestos por Periodo";
    }

    // Each template to PDF and PNG: header, table, totals, chart kind, one user's rows.
    void plantillas() {
        QFETCH(QString, plantilla);
        QFETCH(bool, porPeriodos);
        QFETCH(int, grafico);
        QFETCH(QString, titulo);

        const QString pdf = ruta(plantilla + QStringLiteral(".pdf"));
        // ANA|PC1's fixture rows hold three groups over three months, debits above credits.
        imprime(plantilla, QStringLiteral("ANA|PC1"), pdf);
        auto& r = Reporte::instancia();
        // A file destination writes exactly one file, this PDF, and records no preview.
        QCOMPARE(r.archivosEscritos(), QStringList{pdf});
        QVERIFY(guion_.vistas.isEmpty());

        const DatosReporte* datos = r.datos();
        QVERIFY(datos);
        QCOMPARE(int(datos->grafico.tipo), grafico);
        QCOMPARE(datos->grafico.disposicion == Disposicion::Periodos, porPeriodos);
        // Three groups are below the chart's limit, so nothing is folded into "Otros".
        QCOMPARE(datos->grafico.hayOtros, false);

        // pdfATexto reads the printed PDF back as text, so the checks below see what a reader
        // would see.
        const QString texto = pdfATexto(pdf);
        QVERIFY2(!texto.isEmpty(), "pdftotext no leyó el PDF");
        // The grand total in this list is worked out as 1.234.567,89 + 4.500,75 − 170,60 =
        // 1.238.898,04.
        for (const QString& t : {QStringLiteral("Ferretería O'Brien S.A."), QStringLiteral("VENTAS"),
                                 QStringLiteral("Fecha Desde: 1/1/05 Hasta: 31/3/05 Periodo: Mensual"), titulo,
                                 QStringLiteral("Ventas a crédito"), QStringLiteral("Gastos bancarios"),
                                 QStringLiteral("1.234.567,89"), QStringLiteral("4.500,75"), QStringLiteral("-170,60"),
                                 QStringLiteral("1.238.898,04"), QStringLiteral("Página 1 de 1"), QStringLiteral("Impreso el"),
                                 QStringLiteral("Importes: Debe − Haber")})
            QVERIFY2(texto.contains(t), qPrintable(QStringLiteral("falta «%1» en: %2").arg(t, texto)));
        QVERIFY(!texto.contains(QLatin1String("9.9.99")));
        QVERIFY(!texto.contains(QLatin1String("Beto")));
        // Period columns and their totals only in the per-period models.
        QCOMPARE(texto.contains(QLatin1String("636.518,14")), porPeriodos);
        QCOMPARE(texto.contains(QLatin1String("28/02/2005")), porPeriodos);

        // The table in ranking order, with the total line.
        const QStringList lineas = tabla(r.texto());
        // Built once, so every expected row splices the period columns in only for per-period
        // templates.
        const QString periodos = porPeriodos ? QStringLiteral("\t01/01/2005 al 31/01/2005\t01/02/2005 al 28/02/2005\t01/03/2005 al 31/03/2005")
                                             : QString();
        // Percentages take the positive totals as base. 1.234.567,89 / 1.239.068,64 = 99,64 % and
        // 4.500,75 / 1.239.068,64 = 0,36 %, so the cumulative column reaches 100,00 %. The
        // negative group gets "—" in percentage, cumulative and class. The total line leaves those
        // three cells empty. The per-period totals work the same way, e.g. January 500.000,00 +
        // 1.000,50 − 100,10 = 500.900,40.
        const QStringList esperadas{
            QStringLiteral("Nº\tCódigo\tDescripción") + periodos + QStringLiteral("\tTotal\t% del total\t% acumulado\tClase"),
            QStringLiteral("1\t4.1.02\tVentas a crédito") + (porPeriodos ? QStringLiteral("\t500.000,00\t634.567,89\t100.000,00") : QString()) + QStringLiteral("\t1.234.567,89\t99,64 %\t99,64 %\tA"),
            QStringLiteral("2\t4.1.01\tVentas de contado") + (porPeriodos ? QStringLiteral("\t1.000,50\t2.000,25\t1.500,00") : QString()) + QStringLiteral("\t4.500,75\t0,36 %\t100,00 %\tC"),
            QStringLiteral("3\t5.2.10\tGastos bancarios") + (porPeriodos ? QStringLiteral("\t-100,10\t-50,00\t-20,50") : QString()) + QStringLiteral("\t-170,60\t—\t—\t—"),
            QStringLiteral("\tTotal\t") + (porPeriodos ? QStringLiteral("\t500.900,40\t636.518,14\t101.479,50") : QString()) + QStringLiteral("\t1.238.898,04\t\t\t")};
        // The rows must match exactly and in ranking order.
        QCOMPARE(lineas, esperadas);

        // PNG: one A4 landscape page at 150 dpi, with the first series' colour drawn.
        const QString png = ruta(plantilla + QStringLiteral(".png"));
        // Same template and user, now to PNG. archivosEscritos lists only this run's file.
        imprime(plantilla, QStringLiteral("ANA|PC1"), png);
        QCOMPARE(r.archivosEscritos(), QStringList{png});
        const QImage img(png);
        // A4 landscape at 150 dpi: 297 mm / 25,4 × 150 ≈ 1754 pixels wide and 210 mm / 25,4 × 150
        // ≈ 1240 pixels high.
        QCOMPARE(img.size(), QSize(1754, 1240));
        // Some pixel must carry the first series' colour, which shows the chart was drawn and not
        // just the table.
        QVERIFY(tieneColor(img, qRgb(0x1f, 0x77, 0xb4)));
    }

    void otros_data() {
        QTest::addColumn<QString>("plantilla");
        // One template of each layout, since "Otros" is built differently for series per group and
        // for categories per group.
        QTest::newRow("por periodos") << "Rp_RankingCtaTGP3";
        QTest::newRow("por grupos") << "Rp_RankingCtaTG1";
    }

    // Past ten groups the chart shows the ten largest by absolute total and
    // "Otros"; the table lists every group.
    void otros() {
        QFETCH(QString, plantilla);
        // CARLA|PC3's fixture rows hold 13 groups over two periods.
        imprime(plantilla, QStringLiteral("CARLA|PC3"), ruta(QStringLiteral("otros.pdf")));
        const DatosReporte* datos = Reporte::instancia().datos();
        QVERIFY(datos);
        // The data keeps all 13 groups; only the chart is cut to ten plus "Otros".
        QCOMPARE(datos->grupos.size(), 13);
        const GraficoReporte& g = datos->grafico;
        QVERIFY(g.hayOtros);
        // Ranking order of the charted groups: 6.0.01 ... 6.0.09 by total, then
        // 6.0.13 (negative, yet among the ten largest in size); 6.0.10-12 summed.
        QStringList esperados;
        // Codes are zero-padded to two digits: 1 becomes "6.0.01".
        for (int i = 1; i <= 9; ++i) esperados << QStringLiteral("6.0.%1").arg(i, 2, 10, QChar(u'0'));
        esperados << QStringLiteral("6.0.13") << QStringLiteral("Otros");
        // The three folded groups, 6.0.10 to 6.0.12, hold 4000, 3000 and 2000 in each period, so
        // "Otros" is 9000 per period.
        const Moneda otrosPorPeriodo = Moneda::desdeEntero(4000 + 3000 + 2000);
        // Per period, each group is a series with one value per period. Per group, there is one
        // series whose categories are the groups.
        if (g.disposicion == Disposicion::Periodos) {
            QStringList nombres;
            for (const SerieGrafico& s : g.series) nombres << s.codigo;
            QCOMPARE(nombres, esperados);
            // The last series is the folded one and carries the otros flag; its two values are the
            // per-period sums.
            QVERIFY(g.series.last().otros);
            QCOMPARE(g.series.last().valores, (QList<Moneda>{otrosPorPeriodo, otrosPorPeriodo}));
        } else {
            QCOMPARE(g.categorias, esperados);
            QCOMPARE(g.series.size(), 1);
            // Per group, the single series holds totals, so "Otros" is 9000 × 2 periods = 18000.
            QCOMPARE(g.series[0].valores.last(), otrosPorPeriodo + otrosPorPeriodo);
            // Index 9 is the tenth category, 6.0.13. It keeps its negative −180000 even though it
            // made the ten by size.
            QCOMPARE(g.series[0].valores.at(9), m("-180000"));
        }
        const QString texto = Reporte::instancia().texto();
        // The tabs on both sides match the whole code cell, and all 13 codes must be in the table,
        // the folded three included.
        for (int i = 1; i <= 13; ++i) QVERIFY(texto.contains(QStringLiteral("\t6.0.%1\t").arg(i, 2, 10, QChar(u'0'))));
    }

    // A user without rows: one page that says so, no chart and no table.
    void vacio() {
        const QString pdf = ruta(QStringLiteral("vacio.pdf"));
        // NADIE|PC9 has no rows at all.
        imprime(QStringLiteral("Rp_RankingCtaTGP1"), QStringLiteral("NADIE|PC9"), pdf);
        QVERIFY(Reporte::instancia().datos()->vacio());
        // An empty report still produces a one-page document.
        QCOMPARE(Reporte::instancia().documento().paginas, 1);
        const QString texto = pdfATexto(pdf);
        QVERIFY2(texto.contains(QStringLiteral("No hay datos para los parámetros indicados")), qPrintable(texto));
        // The header, with the report's name, is still printed.
        QVERIFY(texto.contains(QLatin1String("VENTAS")));
        // No column titles means no table was drawn.
        QVERIFY(!texto.contains(QStringLiteral("Código")));
    }

    // A sales-like user (credits above debits) reads positive: every amount
    // as credits minus debits, the groups by their shown total, largest
    // first, in the table and the chart alike; the header says so.
    void signo_data() {
        QTest::addColumn<QString>("plantilla");
        // One per-period and one per-group template, so the flipped sign is checked in both chart
        // layouts.
        QTest::newRow("por periodos") << "Rp_RankingCtaTGP3";
        QTest::newRow("por grupos") << "Rp_RankingCtaTG1";
    }
    void signo() {
        QFETCH(QString, plantilla);
        const QString pdf = ruta(QStringLiteral("signo.pdf"));
        // VENTAS|PC6 stores sales as negative amounts (credits), as csvComoSeGuardo shows.
        // invertido flips them for display.
        auto& r = emiteCorrida(solicitudDeCorrida(plantilla, QStringLiteral("VENTAS|PC6"), pdf));
        const DatosReporte* datos = r.datos();
        // Set because this user's credits outweigh its debits.
        QVERIFY(datos->invertido);
        const bool porPeriodos = datos->grafico.disposicion == Disposicion::Periodos;
        // Gives an empty string for per-group templates, so one expected table serves both rows.
        const auto periodos = [&](const char* t) { return porPeriodos ? QString::fromUtf8(t) : QString(); };
        // Ranking runs on the flipped amounts: 1.234.567,89, then 4.500,00, then returns at
        // −350,00 with "—". The total is 1.234.567,89 + 4.500,00 − 350,00 = 1.238.717,89. The two
        // groups without movement do not appear.
        QCOMPARE(tabla(r.texto()),
                 (QStringList{QStringLiteral("Nº\tCódigo\tDescripción") +
                                  periodos("\t01/01/2025 al 31/01/2025\t01/02/2025 al 28/02/2025\t01/03/2025 al 31/03/2025") +
                                  QStringLiteral("\tTotal\t% del total\t% acumulado\tClase"),
                              QStringLiteral("1\t4.1.02\tVentas a crédito") + periodos("\t500.000,00\t634.567,89\t100.000,00") +
                                  QStringLiteral("\t1.234.567,89\t99,64 %\t99,64 %\tA"),
                              QStringLiteral("2\t4.1.01\tVentas de contado") + periodos("\t1.000,00\t2.000,00\t1.500,00") +
                                  QStringLiteral("\t4.500,00\t0,36 %\t100,00 %\tC"),
                              QStringLiteral("3\t4.1.03\tDevoluciones sobre ventas") + periodos("\t-300,00\t0,00\t-50,00") +
                                  QStringLiteral("\t-350,00\t—\t—\t—"),
                              QStringLiteral("\tTotal\t") + periodos("\t500.700,00\t636.567,89\t101.450,00") +
                                  QStringLiteral("\t1.238.717,89\t\t\t")}));
        // The chart: the same groups in the same order, positive.
        const GraficoReporte& g = datos->grafico;
        // The chart must follow the table's order exactly.
        const QStringList orden{QStringLiteral("4.1.02"), QStringLiteral("4.1.01"), QStringLiteral("4.1.03")};
        if (porPeriodos) {
            QStringList series;
            for (const SerieGrafico& s : g.series) series << s.codigo;
            QCOMPARE(series, orden);
            // Monthly values of the first series, 4.1.02, now positive.
            QCOMPARE(g.series[0].valores, (QList<Moneda>{m("500000"), m("634567.89"), m("100000")}));
        } else {
            QCOMPARE(g.categorias, orden);
            // Returns stay negative after flipping: stored +350 shows as −350.
            QCOMPARE(g.series[0].valores, (QList<Moneda>{m("1234567.89"), m("4500"), m("-350")}));
        }
        const QString texto = pdfATexto(pdf);
        // The header names the flipped subtraction, Haber − Debe.
        QVERIFY2(texto.contains(QStringLiteral("Importes: Haber − Debe")), qPrintable(texto));
        QVERIFY(texto.contains(QStringLiteral("1.234.567,89")));
        // The stored, negative form of the top total must not reach the page.
        QVERIFY(!texto.contains(QStringLiteral("-1.234.567,89")));
        QVERIFY(!texto.contains(QStringLiteral("Debe − Haber")));
    }

    // "Los Primeros" N: the first N groups and one line "Otros (k grupos)"
    // with the rest, in the table and the chart; "Todos" lists every group.
    void primeros_data() {
        QTest::addColumn<QString>("plantilla");
        QTest::addColumn<int>("primeros");
        QTest::addColumn<QStringList>("codigos");  // the table's code column, total line included
        QTest::addColumn<QStringList>("grafico");  // series per period, categories per group
        QTest::addColumn<QString>("otros");        // the "Otros" line, empty when there is none
        // VENDEDOR|PC7's five groups with movement, in ranking order.
        const QStringList todos{"0009", "0012", "0003", "0101", "0020"};
        QTest::newRow("Todos") << "Rp_RankingCtaTGP1" << 0 << (todos + QStringList{"Total"}) << todos << "";
        // Two kept, three folded: 5.500 + 2.250 + 2.250 = 10.000, which is 20,41 % of 49.000, the
        // positive base xlsx checks as the total. The "Otros" line has no number, puts its label
        // in the code column, leaves the description empty and shows "—" as class.
        QTest::newRow("2 por periodos") << "Rp_RankingCtaTGP1" << 2 << QStringList{"0009", "0012", "Otros (3 grupos)", "Total"}
                                        << QStringList{"0009", "0012", "Otros"}
                                        << "\tOtros (3 grupos)\t\t5.500,00\t2.250,00\t2.250,00\t10.000,00\t20,41 %\t100,00 %\t—";
        // 1.000 / 49.000 = 2,04 %. Per-group rows have no period columns, so the total follows
        // right after the empty description. With one folded group the label is singular, "1
        // grupo".
        QTest::newRow("4 por grupos") << "Rp_RankingCtaTG3" << 4
                                      << QStringList{"0009", "0012", "0003", "0101", "Otros (1 grupo)", "Total"}
                                      << QStringList{"0009", "0012", "0003", "0101", "Otros"} << "\tOtros (1 grupo)\t\t1.000,00\t2,04 %\t100,00 %\t—";
        // Asking for as many groups as exist folds nothing, so there is no "Otros" line.
        QTest::newRow("tantos como grupos") << "Rp_RankingCtaTG3" << 5 << (todos + QStringList{"Total"}) << todos << "";
    }
    void primeros() {
        QFETCH(QString, plantilla);
        QFETCH(int, primeros);
        QFETCH(QStringList, codigos);
        QFETCH(QStringList, grafico);
        QFETCH(QString, otros);
        const QString pdf = ruta(QStringLiteral("primeros.pdf"));
        // The seller range 0001–0200 goes with the per-seller user.
        auto& r = emiteCorrida(solicitudDeCorrida(plantilla, QStringLiteral("VENDEDOR|PC7"), pdf, primeros,
                                                  QStringLiteral("0001"), QStringLiteral("0200")));
        const QStringList lineas = tabla(r.texto());
        QStringList columna;
        // Skips the title line and takes the second tab-separated cell of each row, the code
        // column.
        for (const QString& l : lineas.mid(1)) columna << l.section(u'\t', 1, 1);
        QCOMPARE(columna, codigos);
        const GraficoReporte& g = r.datos()->grafico;
        // Per-group charts name the groups in categories; per-period charts name them in their
        // series' codes.
        QStringList nombres = g.categorias;
        if (g.disposicion == Disposicion::Periodos) {
            nombres.clear();
            for (const SerieGrafico& s : g.series) nombres << s.codigo;
        }
        QCOMPARE(nombres, grafico);
        QCOMPARE(g.hayOtros, !otros.isEmpty());
        if (otros.isEmpty()) return;
        // The "Otros" line sits just above the total line.
        QCOMPARE(lineas.at(lineas.size() - 2), otros);
        // The PDF prints the same "Otros (k grupos)" label as the table text.
        QVERIFY(pdfATexto(pdf).contains(codigos.at(codigos.size() - 2)));
    }

    // "Puestos por Periodo": each group's position per period among every
    // group, by the amount as shown; ties by code (as text); a group without
    // movement in a period takes no position there.
    void puestos_data() {
        QTest::addColumn<QStringList>("grupos");   // "código:importe,importe,..."
        QTest::addColumn<QStringList>("puestos");  // "código:puesto,puesto,..."
        // Two periods each; A has 100 and then 50. Period one ranks B 200 > A 100 > C −30; period
        // two ranks C 60 > A 50 > B 10.
        QTest::newRow("por importe") << QStringList{"A:100,50", "B:200,10", "C:-30,60"}
                                     << QStringList{"A:2,2", "B:1,3", "C:3,1"};
        // B wins by 0,0001. A and C tie at 100 and are ordered by code, so A comes before C.
        QTest::newRow("empates por código") << QStringList{"C:100", "A:100", "B:100.0001"}
                                            << QStringList{"C:3", "A:2", "B:1"};
        // All tie at 5. As text, "0009" < "10" < "9", which is the reverse of numeric order for 9
        // and 10.
        QTest::newRow("códigos como texto") << QStringList{"9:5", "10:5", "0009:5"} << QStringList{"9:3", "10:2", "0009:1"};
        // A zero takes no position (0) and pushes nobody down. Period one ranks B 1 and C 2;
        // period two ranks A 1 and C 2.
        QTest::newRow("sin movimiento") << QStringList{"A:0,10", "B:5,0", "C:-5,-5"}
                                        << QStringList{"A:0,1", "B:1,0", "C:2,2"};
        // Negatives rank below even a tiny positive: 0,0001 > −5 > −10.
        QTest::newRow("negativos después") << QStringList{"A:-10", "B:-5", "C:0.0001"} << QStringList{"A:3", "B:2", "C:1"};
    }
    void puestos() {
        QFETCH(QStringList, grupos);
        QFETCH(QStringList, puestos);
        const QList<GrupoReporte> g = gruposDeTexto(grupos);
        QStringList codigos;
        for (const GrupoReporte& x : g) codigos << x.codigo;
        // The second argument is the period count, taken from the first group. Every row above
        // gives all its groups the same number of amounts.
        QCOMPARE(textoDePuestos(codigos, GraficoPuestos::puestos(g, g.first().importes.size())), puestos);
    }

    // The layout of the positions: 1 at the top, integer ticks, the codes at
    // both ends of every line kept apart, also when many lines meet in a
    // short chart, when a line has gaps, or there is one period or one group.
    void planoPuestos_data() {
        QTest::addColumn<QStringList>("puestos");  // "código:puesto,..." (0: no position)
        QTest::addColumn<double>("alto");          // of the chart's area
        QTest::addColumn<int>("peor");
        QStringList veinte;
        // Group i goes from position i to 21 − i, so twenty lines cross and both ends use all 20
        // positions in only 110 units of height.
        for (int i = 1; i <= 20; ++i) veinte << QStringLiteral("4.1.%1:%2,%3").arg(i).arg(i).arg(21 - i);
        QTest::newRow("veinte en poco alto") << veinte << 110.0 << 20;
        QStringList lejos;  // ten lines among forty positions: codes close together at both ends
        // Line i runs i, 41 − 4i, 31 + i. The ends bunch at 1–10 and 32–41 while the middle
        // spreads, and i = 10 ends at 41, the worst position.
        for (int i = 1; i <= 10; ++i) lejos << QStringLiteral("V%1:%2,%3,%4").arg(i).arg(i).arg(41 - i * 4).arg(31 + i);
        QTest::newRow("cuarenta puestos") << lejos << 250.0 << 41;
        // D never has a position, A lacks one in the first and third periods, and no group has one
        // in the third.
        QTest::newRow("huecos") << QStringList{"A:0,2,0,1", "B:1,0,0,0", "C:3,1,0,2", "D:0,0,0,0"} << 190.0 << 3;
        // Two years of months: a line that ends a period early meets the codes of the last period.
        QTest::newRow("fin adelantado") << QStringList{QStringLiteral("1.1.01.001:") + QStringLiteral("2,").repeated(23) + u'0',
                                                       QStringLiteral("1.1.01.002:") + QStringLiteral("1,").repeated(23) + u'2',
                                                       QStringLiteral("1.1.01.003:") + QStringLiteral("3,").repeated(23) + u'3'}
                                        << 190.0 << 3;
        // A single period leaves no horizontal span between start and end.
        QTest::newRow("un periodo") << QStringList{"A:2", "B:1"} << 190.0 << 2;
        // A single group with one position throughout: worst position 1.
        QTest::newRow("un grupo") << QStringList{"A:1,1,1"} << 190.0 << 1;
    }
    void planoPuestos() {
        QFETCH(QStringList, puestos);
        QFETCH(double, alto);
        QFETCH(int, peor);
        const GraficoReporte g = graficoDePuestos(puestos);
        // The chart area is 785,89 wide from x = 28. The legend is a 144-wide strip ending 6 units
        // inside the area's right edge, inset 8 at top and bottom.
        const QRectF area(28, 120, 785.89, alto), leyenda(area.right() - 150, area.top() + 8, 144, alto - 16);
        const GraficoPuestos::Plano pl = GraficoPuestos::plano(g, area, leyenda);
        // peor is the largest position the layout has to make room for.
        QCOMPARE(pl.peor, peor);
        verificaPlano(g, pl, area, leyenda);
    }

    // The seventh chart model on a sales journal by seller: its template is
    // the seventh of the window's list; the first N groups ("Los Primeros",
    // else ten) are charted, without "Otros", with their positions among
    // every group by the shown amount; the page draws their lines.
    void puestosDelReporte() {
        const QString usuario = QStringLiteral("PUESTOS|PC8");
        // Adds this user's rows beside the fixture rows; other users' reports are unaffected.
        carga(filasPuestos(usuario));
        const QString png = ruta(QStringLiteral("puestos.png"));
        // plantillaReporte(6) is the seventh entry of the window's list. "Los Primeros" is 3,
        // sellers V01 to V99.
        auto& r = emiteCorrida(solicitudDeCorrida(plantillaReporte(6), usuario, png, 3, QStringLiteral("V01"), QStringLiteral("V99")));
        const DatosReporte* datos = r.datos();
        QCOMPARE(datos->plantilla.titulo, QStringLiteral("Puestos por Periodo"));
        // Sales are credits here, so amounts are flipped before positions are taken.
        QVERIFY(datos->invertido);
        const GraficoReporte& g = datos->grafico;
        QCOMPARE(g.tipo, TipoGrafico::Puestos);
        // The position chart draws the first N groups and folds nothing.
        QVERIFY(!g.hayOtros);
        QStringList codigos;
        for (const SerieGrafico& s : g.series) codigos << s.codigo;
        // Positions count among every group, so V03 can be 4th although only three lines are
        // drawn.
        QCOMPARE(textoDePuestos(codigos, g.puestos), (QStringList{"V01:3,1,1", "V02:2,3,3", "V03:4,4,2"}));
        // The table is still cut at three, with the other nine folded into "Otros".
        QVERIFY(r.texto().contains(QStringLiteral("\tOtros (9 grupos)\t")));  // the table as per period

        const QRectF area(28, 120, 785.89, 250), leyenda(area.right() - 150, area.top() + 8, 144, 234);
        const GraficoPuestos::Plano pl = GraficoPuestos::plano(g, area, leyenda);
        // Ticks run from 1 to the worst charted position, 4, one per integer.
        QCOMPARE(pl.marcas, (QList<int>{1, 2, 3, 4}));
        verificaPlano(g, pl, area, leyenda);
        // V01's start label sits at the first period's x and position 3's y.
        QCOMPARE(pl.inicio.first().punto, QPointF(pl.x(0), pl.y(3)));  // V01 starts third, ends first
        // Its end label sits at the third period's x and position 1's y.
        QCOMPARE(pl.fin.first().punto, QPointF(pl.x(2), pl.y(1)));

        // Three lines in the first three colours; no fourth.
        const QImage img(png);
        // The colours of series 0 to 2 are present and series 3's is not, so exactly three lines
        // were drawn.
        for (int s = 0; s < 3; ++s) QVERIFY2(tieneColor(img, Dibujo::colorSerie(s).rgb()), qPrintable(QString::number(s)));
        QVERIFY(!tieneColor(img, Dibujo::colorSerie(3).rgb()));

        // "Todos": the template's ten, in ranking order; V04 has no position in March.
        emiteCorrida(solicitudDeCorrida(plantillaReporte(6), usuario, ruta(QStringLiteral("puestos.pdf")), 0,
                                        QStringLiteral("V01"), QStringLiteral("V99")));
        const GraficoReporte& todos = r.datos()->grafico;
        codigos.clear();
        for (const SerieGrafico& s : todos.series) codigos << s.codigo;
        QCOMPARE(codigos.size(), 10);
        // V04 is 5th and then 2nd, and 0 in March: no movement there, so no position.
        QCOMPARE(textoDePuestos(codigos, todos.puestos).mid(3, 2), (QStringList{"V04:5,2,0", "V05:6,5,4"}));
        // V10 ranks 11th in January, so positions count groups beyond the ten charted.
        QCOMPARE(textoDePuestos(codigos, todos.puestos).last(), QStringLiteral("V10:11,10,9"));
        // The layout for ten lines must pass the same checks.
        verificaPlano(todos, GraficoPuestos::plano(todos, area, leyenda), area, leyenda);
    }

    // Groups without movement are left out of the printed table and the
    // chart, and counted in the header; the CSV keeps them.
    void sinMovimiento() {
        const QString pdf = ruta(QStringLiteral("sin-movimiento.pdf"));
        // VENTAS|PC6 has two groups without movement, 4.1.04 and 4.1.05.
        auto& r = emiteCorrida(solicitudDeCorrida(QStringLiteral("Rp_RankingCtaTGP2"), QStringLiteral("VENTAS|PC6"), pdf));
        // omitidos counts them, and the header prints that count.
        QCOMPARE(r.datos()->omitidos, 2);
        QStringList series;
        for (const SerieGrafico& s : r.datos()->grafico.series) series << s.codigo;
        // Only the three groups with movement are charted, in flipped-ranking order.
        QCOMPARE(series, (QStringList{"4.1.02", "4.1.01", "4.1.03"}));
        const QString texto = pdfATexto(pdf);
        QVERIFY2(texto.contains(QStringLiteral("Grupos sin movimiento omitidos: 2")), qPrintable(texto));
        for (const char* fuera : {"4.1.04", "4.1.05", "Ventas de exportación", "Ventas en consignación"})
            QVERIFY2(!texto.contains(QString::fromUtf8(fuera)), fuera);
        const QString csv = ruta(QStringLiteral("sin-movimiento.csv"));
        // Same request to CSV: the data export keeps zero-movement groups.
        emiteCorrida(solicitudDeCorrida(QStringLiteral("Rp_RankingCtaTGP2"), QStringLiteral("VENTAS|PC6"), csv));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Shown with the stored dates (end equal to the next start) and amounts 0,00.
        QVERIFY(QString::fromUtf8(f.readAll()).contains(QStringLiteral("\r\n4.1.04;Ventas de exportación;01/01/2025;01/02/2025;0,00;0,00\r\n")));
    }

    // Period headings show inclusive dates: a period ends the day before the
    // next one starts, the last one on the request's "Fecha Hasta".
    void periodos_data() {
        QTest::addColumn<QStringList>("guardados");  // FECHAD-FECHAH of each period as stored
        QTest::addColumn<QString>("fechaHasta");
        QTest::addColumn<QStringList>("titulos");
        // Each stored end equals the next start, so headings show the day before: 01/02 becomes
        // 31/01 and 01/03 becomes 28/02. The last ends on Fecha Hasta 31/3/25.
        QTest::newRow("mensual") << QStringList{"01/01/2025-01/02/2025", "01/02/2025-01/03/2025", "01/03/2025-31/03/2025"}
                                 << "31/3/25"
                                 << QStringList{"01/01/2025 al 31/01/2025", "01/02/2025 al 28/02/2025", "01/03/2025 al 31/03/2025"};
        // A period whose start equals its end prints a single date.
        QTest::newRow("diario") << QStringList{"05/01/2025-05/01/2025", "06/01/2025-06/01/2025", "07/01/2025-07/01/2025"}
                                << "7/1/2025" << QStringList{"05/01/2025", "06/01/2025", "07/01/2025"};
        // A last period shorter than the rest still ends on Fecha Hasta.
        QTest::newRow("semanal, la última corta") << QStringList{"01/01/2025-08/01/2025", "08/01/2025-10/01/2025"} << "10/01/2025"
                                                  << QStringList{"01/01/2025 al 07/01/2025", "08/01/2025 al 10/01/2025"};
        // A stored end of 15/04/2025 is shown as 14/04/2025.
        QTest::newRow("trimestral a mitad de mes") << QStringList{"15/01/2025-15/04/2025", "15/04/2025-30/06/2025"} << "30/06/2025"
                                                   << QStringList{"15/01/2025 al 14/04/2025", "15/04/2025 al 30/06/2025"};
        // With an empty Fecha Hasta, the last heading takes the stored end, 28/02/2025.
        QTest::newRow("sin Fecha Hasta: el fin guardado") << QStringList{"01/01/2025-01/02/2025", "01/02/2025-28/02/2025"} << ""
                                                         << QStringList{"01/01/2025 al 31/01/2025", "01/02/2025 al 28/02/2025"};
    }
    void periodos() {
        QFETCH(QStringList, guardados);
        QFETCH(QString, fechaHasta);
        QFETCH(QStringList, titulos);
        QList<FilaAuxiliar> filas;
        // Each stored period becomes one row of group 4.1 with −10, so only the dates vary.
        for (const QString& p : guardados)
            filas << FilaAuxiliar{QStringLiteral("4.1"), QStringLiteral("Ventas"), Fechas::parsea(p.section(u'-', 0, 0)),
                                  Fechas::parsea(p.section(u'-', 1, 1)), m("-10"), std::nullopt};
        // User "X" and no destination: arma below gets the rows directly, so neither the database
        // nor a file is involved.
        SolicitudReporte s = solicitud(QStringLiteral("Rp_RankingCtaTGP1"), QStringLiteral("X"), QString());
        s.fechaH = fechaHasta;
        // Loads the same template file emite would use, from the build folder.
        const PlantillaReporte plantilla = PlantillaReporte::carga(qEnvironmentVariable("RC_BUILD_DIR") + u'/', s.plantilla);
        // The current time stands for the print stamp; headings do not depend on it.
        const DatosReporte datos = DatosReporte::arma(plantilla, filas, s, QDateTime::currentDateTime());
        QStringList vistos;
        for (const PeriodoReporte& p : datos.periodos) vistos << textoPeriodo(p);
        QCOMPARE(vistos, titulos);
        // The table's title line splices the same headings between Descripción and Total.
        QCOMPARE(tabla(MaquetaReporte::texto(datos)).first(), QStringLiteral("Nº\tCódigo\tDescripción\t") + titulos.join(u'\t') +
                                                                  QStringLiteral("\tTotal\t% del total\t% acumulado\tClase"));
        // The CSV keeps the dates as stored.
        QVERIFY(QString::fromUtf8(SalidaReporte::textoCsv(datos)).contains(guardados.first().replace(u'-', u';')));
    }

    // Under the company and the ranking name, every parameter of the run
    // (the seller range only when given) and the sign of the amounts.
    void encabezado_data() {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("vendedorD");
        QTest::addColumn<QString>("vendedorH");
        QTest::addColumn<int>("primeros");
        QTest::addColumn<QStringList>("lineas");
        const QString titulo = QStringLiteral("Totalizado por Periodos y Grupos - Barras");
        // Per account: there is no seller line, and two groups without movement are counted.
        QTest::newRow("por cuenta") << "VENTAS|PC6" << "" << "" << 0
                                    << QStringList{Empresa, Nombre, titulo, "Cuentas: 4.1 a 4.9", "Agrupación: Cuenta",
                                                   "Periodicidad: Mensual", "Fechas: del 01/01/2025 al 31/03/2025",
                                                   "Comprobantes: FC, NC", "Los Primeros: Todos", "Importes: Haber − Debe",
                                                   "Grupos sin movimiento omitidos: 2"};
        // Per seller: the range line follows the accounts, "Los Primeros" shows 2, and one group
        // is omitted.
        QTest::newRow("por vendedor") << "VENDEDOR|PC7" << "0001" << "0200" << 2
                                      << QStringList{Empresa, Nombre, titulo, "Cuentas: 4.1 a 4.9", "Vendedores: 0001 a 0200",
                                                     "Agrupación: Vendedor", "Periodicidad: Mensual",
                                                     "Fechas: del 01/01/2025 al 31/03/2025", "Comprobantes: FC, NC",
                                                     "Los Primeros: 2", "Importes: Haber − Debe", "Grupos sin movimiento omitidos: 1"};
        // ANA|PC1 has debits above credits, so the sign line reads Debe − Haber and there is no
        // omitted line.
        QTest::newRow("debe menos haber") << "ANA|PC1" << "" << "" << 0
                                          << QStringList{Empresa, Nombre, titulo, "Cuentas: 4.1 a 4.9", "Agrupación: Cuenta",
                                                         "Periodicidad: Mensual", "Fechas: del 01/01/2025 al 31/03/2025",
                                                         "Comprobantes: FC, NC", "Los Primeros: Todos", "Importes: Debe − Haber"};
    }
    void encabezado() {
        QFETCH(QString, usuario);
        QFETCH(QString, vendedorD);
        QFETCH(QString, vendedorH);
        QFETCH(int, primeros);
        QFETCH(QStringList, lineas);
        const QString pdf = ruta(QStringLiteral("encabezado.pdf"));
        auto& r = emiteCorrida(solicitudDeCorrida(QStringLiteral("Rp_RankingCtaTGP3"), usuario, pdf, primeros, vendedorD, vendedorH));
        // The plain text starts with exactly these lines, followed directly by the table's title
        // line.
        QCOMPARE(r.texto().split(u'\n').mid(0, lineas.size() + 1), lineas + QStringList{tabla(r.texto()).first()});
        const QString texto = pdfATexto(pdf);
        // The same lines must also appear in the printed PDF.
        for (const QString& l : lineas) QVERIFY2(texto.contains(l), qPrintable(QStringLiteral("falta «%1» en: %2").arg(l, texto)));
    }

    // The spreadsheet: the header lines, then every group in the report's
    // order with the shown sign, codes as text, amounts as numbers with
    // #,##0.00, periods as columns, the total line; the sheet named after
    // the ranking. Written beside the target and renamed into place.
    void xlsx_data() {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("hoja");
        QTest::addColumn<QStringList>("codigos");
        QTest::addColumn<QStringList>("primeraFila");  // its amounts and total
        QTest::addColumn<QString>("total");
        // Each of / : [ ] becomes _, so "VENTAS 1/2: [norte]" turns into "VENTAS 1_2_ _norte_".
        QTest::newRow("vendedores") << "VENDEDOR|PC7" << "VENTAS 1/2: [norte]" << "VENTAS 1_2_ _norte_"
                                    << QStringList{"0009", "0012", "0003", "0101", "0020", "0007"}
                                    << QStringList{"9000", "8000", "7000", "24000"} << "49000";
        // 4.1.04 and 4.1.05 sit at 0, between 4.500 and −350. The total is 1.234.567,89 + 4.500 −
        // 350 = 1.238.717,89.
        QTest::newRow("cuentas") << "VENTAS|PC6" << "VENTAS" << "VENTAS"
                                 << QStringList{"4.1.02", "4.1.01", "4.1.04", "4.1.05", "4.1.03"}
                                 << QStringList{"500000", "634567.89", "100000", "1234567.89"} << "1238717.89";
    }
    void xlsx() {
        QFETCH(QString, usuario);
        QFETCH(QString, nombre);
        QFETCH(QString, hoja);
        QFETCH(QStringList, codigos);
        QFETCH(QStringList, primeraFila);
        QFETCH(QString, total);
        const QString archivo = ruta(QStringLiteral("libro.xlsx"));
        // "Los Primeros" is 2, yet the codes list every group: the spreadsheet folds nothing.
        SolicitudReporte s = solicitudDeCorrida(QStringLiteral("Rp_RankingCtaTG3"), usuario, archivo, 2);
        s.nombre = nombre;
        emiteCorrida(s);
        // After the rename, no temporary sibling of libro.xlsx remains in the folder.
        QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("libro.xlsx*")}, QDir::Files), QStringList{"libro.xlsx"});
        QCOMPARE(nombreDeHoja(archivo), hoja);
        const QMap<QString, CeldaXlsx> c = leeXlsx(archivo);
        QCOMPARE(c.value("A1").valor, Empresa);
        QCOMPARE(c.value("A2").valor, nombre);
        int t = 1;  // the column titles' row
        while (t < 40 && c.value(QStringLiteral("A%1").arg(t)).valor != QStringLiteral("Nº")) ++t;
        // Builds the address from a column letter and a row, e.g. ('D', 9) gives "D9".
        const auto celda = [&](char col, int fila) { return c.value(QStringLiteral("%1%2").arg(QLatin1Char(col)).arg(fila)); };
        QVERIFY(t < 40);
        // Blank cells are absent from the map, so a missing A key marks the blank row.
        QVERIFY(!c.contains(QStringLiteral("A%1").arg(t - 1)));  // a blank line under the header
        // The sign line is the last header line, just above the blank row.
        QCOMPARE(celda('A', t - 2).valor, QStringLiteral("Importes: Haber − Debe"));
        QCOMPARE(celda('B', t).valor, QStringLiteral("Código"));
        // D to F hold the three months, G the total.
        QCOMPARE(celda('D', t).valor, QStringLiteral("01/01/2025 al 31/01/2025"));
        QCOMPARE(celda('F', t).valor, QStringLiteral("01/03/2025 al 31/03/2025"));
        QCOMPARE(celda('G', t).valor, QStringLiteral("Total"));
        for (int i = 0; i < codigos.size(); ++i) {
            // Type "s" keeps codes text, so "0009" keeps its leading zeros.
            QCOMPARE(celda('B', t + 1 + i).tipo, QStringLiteral("s"));
            QCOMPARE(celda('B', t + 1 + i).valor, codigos[i]);
        }
        for (int k = 0; k < primeraFila.size(); ++k) {
            // 'D' + k walks D, E, F and then G, the total.
            const CeldaXlsx importe = celda(char('D' + k), t + 1);
            QCOMPARE(importe.tipo, QStringLiteral("n"));
            // Compared as numbers: type "n" with the stored value.
            QCOMPARE(importe.valor.toDouble(), primeraFila[k].toDouble());
            QCOMPARE(importe.formato, QStringLiteral("#,##0.00"));
        }
        // The total line comes right after the last group row.
        const int fin = t + 1 + int(codigos.size());
        QCOMPARE(celda('B', fin).valor, QStringLiteral("Total"));
        QCOMPARE(celda('G', fin).valor.toDouble(), total.toDouble());
        QCOMPARE(celda('G', fin).formato, QStringLiteral("#,##0.00"));
        // Nothing follows the total line.
        QVERIFY(!c.contains(QStringLiteral("B%1").arg(fin + 1)));
    }

    // Sheet names a spreadsheet accepts.
    void nombreHoja_data() {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("hoja");
        QTest::newRow("tal cual") << "VENTAS 2025" << "VENTAS 2025";
        QTest::newRow("caracteres prohibidos") << "A/B\\C:D*E?F[G]H" << "A_B_C_D_E_F_G_H";
        // Cut to 31 characters, "VENDEDOR_" being the last kept.
        QTest::newRow("largo") << "RANKING_DE_VENTAS_POR_VENDEDOR_Y_MES" << "RANKING_DE_VENTAS_POR_VENDEDOR_";
        // Apostrophes at either end are dropped.
        QTest::newRow("apóstrofos en los extremos") << "'Cuentas'" << "Cuentas";
        // A blank name falls back to "Ranking".
        QTest::newRow("vacío") << "  " << "Ranking";
    }
    void nombreHoja() {
        QFETCH(QString, nombre);
        QFETCH(QString, hoja);
        QCOMPARE(SalidaReporte::nombreHoja(nombre), hoja);
    }

    // The preview saves through its save dialog path: the pages (PDF, PNG)
    // and the report's data (Excel, CSV); a failed save is told through the
    // interaction seam, a cancelled one writes nothing.
    void vistaPreviaGuarda_data() {
        QTest::addColumn<QString>("boton");
        QTest::addColumn<QString>("archivo");
        QTest::newRow("Excel") << "Guardar Excel" << "guardado.xlsx";
        QTest::newRow("CSV") << "Guardar CSV" << "guardado.csv";
        QTest::newRow("PDF") << "Guardar PDF" << "guardado.pdf";
        QTest::newRow("PNG") << "Guardar PNG" << "guardado.png";
    }
    void vistaPreviaGuarda() {
        QFETCH(QString, boton);
        QFETCH(QString, archivo);
        // "pantalla" records a preview in the script instead of writing a file.
        emiteCorrida(solicitudDeCorrida(QStringLiteral("Rp_RankingCtaTGP1"), QStringLiteral("VENDEDOR|PC7"), QStringLiteral("pantalla"), 2));
        QCOMPARE(guion_.vistas.size(), 1);
        QString respuesta;  // what the save dialog answers
        // The save-dialog callback ignores its three arguments and returns respuesta, captured by
        // reference. Each click therefore gets the answer set just before it.
        std::unique_ptr<QDialog> v(VistaPrevia::crea(guion_.vistas[0], nullptr, [&](const QString&, const QString&, const QString&) {
            return respuesta;
        }));
        QPushButton* b = nullptr;
        // Button texts may carry '&' mnemonics, which are stripped before comparing.
        for (QPushButton* x : v->findChildren<QPushButton*>())
            if (x->text().remove(u'&') == boton) b = x;
        // This document comes from a report, so even the data buttons start enabled, unlike in
        // vistaPreviaSinDatos.
        QVERIFY(b && b->isEnabled());

        // Removes an earlier file, so existence below proves this save.
        QFile::remove(ruta(archivo));
        // An empty answer stands for a cancelled dialog.
        respuesta.clear();
        b->click();
        QVERIFY(!QFile::exists(ruta(archivo)));

        respuesta = ruta(archivo);
        b->click();
        QVERIFY(QFile::exists(respuesta));
        // The label named "estado" reports the saved path.
        QCOMPARE(v->findChild<QLabel*>(QStringLiteral("estado"))->text(), QStringLiteral("Guardado en %1").arg(respuesta));
        // The sheet is named after the report's Nombre.
        if (archivo.endsWith(QLatin1String(".xlsx"))) QCOMPARE(nombreDeHoja(respuesta), Nombre);
        if (archivo.endsWith(QLatin1String(".csv"))) {
            QFile f(respuesta);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The preview's CSV must equal, byte for byte, textoCsv of the data just emitted.
            QCOMPARE(f.readAll(), SalidaReporte::textoCsv(*Reporte::instancia().datos()));
        }

        // A path under a folder that does not exist.
        respuesta = ruta(QStringLiteral("no/hay/") + archivo);
        // The expected message is queued before the click. limpio then fails if it did not arrive
        // or if anything else did.
        guion_.mensaje(QStringLiteral("No se puede escribir el archivo del reporte «%1»: la carpeta no existe.").arg(respuesta));
        b->click();
        QVERIFY2(guion_.limpio(), qPrintable(guion_.inesperados.join(u'\n')));
    }

    // A document that is not a report has no data to save.
    void vistaPreviaSinDatos() {
        // A one-page, 100×100 document whose painter draws nothing; it is built by hand, not by
        // Reporte.
        DocumentoVista doc{QStringLiteral("Otro"), 1, QSizeF(100, 100), [](QPainter&, int) {}};
        std::unique_ptr<QDialog> v(VistaPrevia::crea(doc));
        int deshabilitados = 0;
        for (QPushButton* x : v->findChildren<QPushButton*>()) {
            const QString t = x->text().remove(u'&');
            // Counts the disabled buttons among the two data exports.
            if (t == QLatin1String("Guardar Excel") || t == QLatin1String("Guardar CSV")) deshabilitados += x->isEnabled() ? 0 : 1;
        }
        QCOMPARE(deshabilitados, 2);
    }

    // The CSV is the data export of the rows: every group, the stored sign,
    // the stored dates, in the order of the stored totals.
    void csvComoSeGuardo() {
        const QString csv = ruta(QStringLiteral("guardado-como-esta.csv"));
        // "Los Primeros" 1 has no effect here: every group, no "Otros".
        emiteCorrida(solicitudDeCorrida(QStringLiteral("Rp_RankingCtaTGP1"), QStringLiteral("VENTAS|PC6"), csv, 1));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // mid(3) drops the three-byte UTF-8 byte order mark that destinos checks.
        const QString datos = QString::fromUtf8(f.readAll().mid(3));
        QStringList orden;
        // Skips the heading row, empty lines and total lines, which start with ';'. Each group
        // code is kept the first time it appears.
        for (const QString& l : datos.split(QStringLiteral("\r\n")).mid(1))
            if (!l.startsWith(u';') && !l.isEmpty() && !orden.contains(l.section(u';', 0, 0))) orden << l.section(u';', 0, 0);
        // Largest stored total first: 4.1.03 (+350, a debit), the two zeros, 4.1.01 (−4.500), then
        // 4.1.02 (−1.234.567,89). This is the opposite of the printed ranking, which orders
        // flipped amounts.
        QCOMPARE(orden, (QStringList{"4.1.03", "4.1.04", "4.1.05", "4.1.01", "4.1.02"}));
        QVERIFY(datos.startsWith(QStringLiteral("Grupo;Detalle;Desde;Hasta;Importe;Total del grupo\r\n")));
        // The stored sign and the stored end date (01/03/2025, the next start) are kept.
        QVERIFY(datos.contains(QStringLiteral("\r\n4.1.02;Ventas a crédito;01/02/2025;01/03/2025;-634567,89;-1234567,89\r\n")));
        // The grand total is −1.238.717,89, the stored form of the printed total.
        QVERIFY(datos.endsWith(QStringLiteral("\r\n;Total general;;;;-1238717,89\r\n")));
        QVERIFY(!datos.contains(QLatin1String("Otros")));
    }

    // Many groups and periods: the table runs over pages (cut into bands of
    // periods), every page numbered, one PNG per page.
    void paginas() {
        // DANI|PC4's fixture rows hold at least 40 groups and twelve monthly periods of 2005.
        const QString pdf = ruta(QStringLiteral("largo.pdf"));
        imprime(QStringLiteral("Rp_RankingCtaTGP2"), QStringLiteral("DANI|PC4"), pdf);
        const int n = Reporte::instancia().documento().paginas;
        QVERIFY(n > 2);
        // The PDF has as many pages as the document reports.
        QCOMPARE(paginasPdf(pdf), n);
        const QString texto = pdfATexto(pdf);
        // The last page carries "Página n de n".
        QVERIFY(texto.contains(QStringLiteral("Página %1 de %1").arg(n)));
        // The trailing space keeps "Cuenta número 1" from matching inside "Cuenta número 10", so
        // each of the 40 groups must really appear.
        for (int g = 1; g <= 40; ++g) QVERIFY(texto.contains(QStringLiteral("Cuenta número %1 ").arg(g)));
        // December's column, printed on some band of periods.
        QVERIFY(texto.contains(QLatin1String("01/12/2005")));  // the last period's column

        const QString png = ruta(QStringLiteral("largo.png"));
        imprime(QStringLiteral("Rp_RankingCtaTGP2"), QStringLiteral("DANI|PC4"), png);
        const QStringList escritos = Reporte::instancia().archivosEscritos();
        // One PNG per page.
        QCOMPARE(escritos.size(), n);
        QCOMPARE(escritos.at(0), png);
        // Pages after the first get "-k" before the extension; the first keeps the given name.
        QCOMPARE(escritos.at(1), ruta(QStringLiteral("largo-2.png")));
        for (const QString& e : escritos) QVERIFY(QFile::exists(e));
    }

    // Text cells that start like a formula are kept text; amounts stay numbers.
    void csvSinFormulas() {
        const QString csv = ruta(QStringLiteral("formulas.csv"));
        // ELSA|PC5's rows have texts that begin with formula characters.
        imprime(QStringLiteral("Rp_RankingCtaTG1"), QStringLiteral("ELSA|PC5"), csv);
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(f.readAll());
        // A code starting with '-' gets a leading apostrophe. A text starting with '=' gets one
        // too, and since it holds quotes it is wrapped in quotes with the inner ones doubled. The
        // amount 1,00 stays bare.
        QVERIFY2(texto.contains(QStringLiteral("\r\n'-1;\"'=HYPERLINK(\"\"http://x\"\")\";01/01/2005;31/01/2005;1,00;6,00\r\n")),
                 qPrintable(texto));
        // '@' is prefixed the same way, while the negative amount −4,00 stays a plain number.
        QVERIFY(texto.contains(QStringLiteral("\r\n8.1;'@SUM(A1);01/01/2005;31/01/2005;-4,00;7,00\r\n")));
    }

    // A write that fails part of the way leaves the previous file whole.
    void salidaAtomica() {
        const QString pdf = ruta(QStringLiteral("atomico.pdf"));
        // A good PDF first, to compare against after the failed write.
        imprime(QStringLiteral("Rp_RankingCtaTG1"), QStringLiteral("ANA|PC1"), pdf);
        QFile antes(pdf);
        QVERIFY(antes.open(QIODevice::ReadOnly));
        const QByteArray previo = antes.readAll();
        antes.close();
        // A copy of the report's document; only the copy is altered.
        DocumentoVista roto = Reporte::instancia().documento();
        roto.paginas = 2;
        // The painter throws on the second page (index 1), after the first page has been drawn.
        roto.pinta = [](QPainter&, int pagina) {
            if (pagina == 1) throw ErrorRC(ErrorRC::LlamadaInvalida, QStringLiteral("falla a mitad"));
        };
        // The exception must leave SalidaReporte::pdf.
        QVERIFY_THROWS_EXCEPTION(ErrorRC, SalidaReporte::pdf(roto, pdf));
        QVERIFY(antes.open(QIODevice::ReadOnly));
        // The earlier file's bytes are unchanged.
        QCOMPARE(antes.readAll(), previo);
        // No partial or temporary file is left beside it.
        QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("atomico.pdf*")}, QDir::Files), QStringList{"atomico.pdf"});
    }

    // Destination: the request's wins over the INI file, the INI over the preview.
    void destinos() {
        auto& r = Reporte::instancia();
        // No request destination and no INI file yet, so the report goes to the preview.
        imprime(QStringLiteral("Rp_RankingCtaTG3"), QStringLiteral("ANA|PC1"), QString());
        QCOMPARE(guion_.vistas.size(), 1);
        QCOMPARE(r.destinoUsado(), QStringLiteral("pantalla"));
        // The preview's title carries the report name.
        QVERIFY(guion_.vistas[0].titulo.contains(QLatin1String("VENTAS")));
        QCOMPARE(guion_.vistas[0].paginas, 1);

        const QString csv = ruta(QStringLiteral("datos.csv"));
        QFile ini(ruta(QStringLiteral("CN000pr.INI")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // Section [Reportes], key Destino. cleanup deletes this file after the test.
        ini.write(QStringLiteral("[Reportes]\nDestino=%1\n").arg(csv).toUtf8());
        ini.close();
        // An empty request destination now falls to the INI's CSV, so no new preview is recorded.
        imprime(QStringLiteral("Rp_RankingCtaTGP1"), QStringLiteral("ANA|PC1"), QString());
        QCOMPARE(guion_.vistas.size(), 1);
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The file starts with the UTF-8 byte order mark.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QString datos = QString::fromUtf8(bytes.mid(3));
        QVERIFY(datos.startsWith(QStringLiteral("Grupo;Detalle;Desde;Hasta;Importe;Total del grupo\r\n")));
        // The data export keeps ANA|PC1's stored sign and each row's dates. The last column is the
        // group total from IMPORTEG2.
        QVERIFY(datos.contains(QStringLiteral("\r\n4.1.02;Ventas a crédito;01/02/2005;28/02/2005;634567,89;1234567,89\r\n")));
        QVERIFY(datos.contains(QStringLiteral("\r\n5.2.10;Gastos bancarios;01/01/2005;31/01/2005;-100,10;-170,60\r\n")));
        // Per-period total lines leave the group and group-total cells empty: 100.000 + 1.500 −
        // 20,50 = 101.479,50.
        QVERIFY(datos.contains(QStringLiteral("\r\n;Total del período;01/03/2005;31/03/2005;101479,50;\r\n")));
        QVERIFY(datos.endsWith(QStringLiteral("\r\n;Total general;;;;1238898,04\r\n")));
        QVERIFY(!datos.contains(QLatin1String("9.9.99")));

        // A spreadsheet named in the INI file.
        const QString xlsx = ruta(QStringLiteral("datos.xlsx"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[Reportes]\nDestino=%1\n").arg(xlsx).toUtf8());
        ini.close();
        imprime(QStringLiteral("Rp_RankingCtaTGP1"), QStringLiteral("ANA|PC1"), QString());
        // The INI's spreadsheet is the only file written.
        QCOMPARE(r.archivosEscritos(), QStringList{xlsx});
        QCOMPARE(nombreDeHoja(xlsx), Nombre);

        // The request's "Pantalla" beats the INI's spreadsheet, and the capital P shows the
        // keyword ignores case.
        imprime(QStringLiteral("Rp_RankingCtaTGP1"), QStringLiteral("ANA|PC1"), QStringLiteral("Pantalla"));
        // A second preview is recorded.
        QCOMPARE(guion_.vistas.size(), 2);
        // No unexpected message arrived over all four runs.
        QVERIFY(guion_.limpio());
    }

    // The preview window: pages with the keyboard, a drawn page, Escape closes.
    void vistaPrevia() {
        imprime(QStringLiteral("Rp_RankingCtaTGP2"), QStringLiteral("DANI|PC4"), QStringLiteral("pantalla"));
        QCOMPARE(guion_.vistas.size(), 1);
        const DocumentoVista doc = guion_.vistas[0];
        const int n = doc.paginas;
        QVERIFY(n > 2);
        // Built from the recorded document and shown for real, so key events reach it.
        std::unique_ptr<QDialog> v(VistaPrevia::crea(doc));
        v->show();
        v->activateWindow();
        // Key clicks need the active window, so this waits for activation.
        QVERIFY(QTest::qWaitForWindowActive(v.get()));
        auto* pagina = v->findChild<QLabel*>(QStringLiteral("pagina"));
        auto* hoja = v->findChild<QLabel*>(QStringLiteral("hoja"));
        QVERIFY(pagina && hoja);
        // Checks the page label against "Página k de n".
        const auto es = [&](int k) { return pagina->text() == QStringLiteral("Página %1 de %2").arg(k).arg(n); };
        QVERIFY(es(1));
        // The page area shows a drawn pixmap, not an empty label.
        QVERIFY(!hoja->pixmap().isNull());
        // PageDown moves one page forward.
        QTest::keyClick(v.get(), Qt::Key_PageDown);
        QVERIFY(es(2));
        // Ctrl+End jumps to the last page.
        QTest::keyClick(v.get(), Qt::Key_End, Qt::ControlModifier);
        QVERIFY(es(n));
        // PageDown on the last page stays there.
        QTest::keyClick(v.get(), Qt::Key_PageDown);
        QVERIFY(es(n));
        QTest::keyClick(v.get(), Qt::Key_PageUp);
        QVERIFY(es(n - 1));
        // When the samples folder is set, a screenshot of the first page is saved there.
        const QString muestras = qEnvironmentVariable("RC_MUESTRAS_REPORTE");
        if (!muestras.isEmpty()) {
            QTest::keyClick(v.get(), Qt::Key_Home, Qt::ControlModifier);
            v->grab().save(QDir(muestras).filePath(QStringLiteral("vista-previa.png")));
        }
        // Escape closes the dialog as rejected.
        QTest::keyClick(v.get(), Qt::Key_Escape);
        QVERIFY(!v->isVisible());
        QCOMPARE(v->result(), int(QDialog::Rejected));
    }

    // A user key that tries to widen itself is only a key that matches nobody.
    void claveNoEsSql() {
        auto& r = Reporte::instancia();
        r.RutaReportes = qEnvironmentVariable("RC_BUILD_DIR") + u'/';
        const QString csv = ruta(QStringLiteral("inyeccion.csv"));
        // The quote and the OR clause are just part of the key, so no row matches and the data is
        // empty.
        r.emite(solicitud(QStringLiteral("Rp_RankingCtaTG1"), QStringLiteral("ANA|PC1' OR '1'='1"), csv));
        QVERIFY(r.datos()->vacio());
        // The key compares as the database compares text (without regard to
        // case, as the server's default collation): the same user's rows.
        r.emite(solicitud(QStringLiteral("Rp_RankingCtaTG1"), QStringLiteral("ana|pc1"), csv));
        // The same user's rows are found.
        QVERIFY(!r.datos()->vacio());
    }

    void errores_data() {
        QTest::addColumn<QString>("plantilla");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("destino");
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("texto");  // part of the description
        const QString s = QStringLiteral("ANA|PC1");
        // ArchivoNoEncontrado and ErrorDeAcceso are Reporte's codes; DatoInvalido is ErrorRC's.
        QTest::newRow("plantilla inexistente") << "Rp_NoExiste" << s << "x.pdf" << int(Reporte::ArchivoNoEncontrado)
                                               << "No se encuentra la plantilla del reporte «Rp_NoExiste»";
        // A template cut short, which cannot be parsed.
        QTest::newRow("plantilla ilegible") << "Rp_Rota" << s << "x.pdf" << int(ErrorRC::DatoInvalido)
                                            << "La plantilla del reporte «Rp_Rota»";
        // Parses, but has no "grafico" key.
        QTest::newRow("plantilla sin gráfico") << "Rp_SinGrafico" << s << "x.pdf" << int(ErrorRC::DatoInvalido) << "«grafico»";
        // A position chart asked for with per-group layout is rejected.
        QTest::newRow("puestos por grupos") << "Rp_PuestosPorGrupos" << s << "x.pdf" << int(ErrorRC::DatoInvalido)
                                            << "«grafico» \"puestos\" pide «disposicion» \"periodos\"";
        // The destination folder does not exist; PNG and XLSX below fail the same way.
        QTest::newRow("carpeta inexistente") << "Rp_RankingCtaTGP1" << s << "no/hay/x.pdf" << int(Reporte::ErrorDeAcceso)
                                             << "No se puede escribir el archivo del reporte";
        QTest::newRow("png en carpeta inexistente") << "Rp_RankingCtaTG2" << s << "no/hay/x.png"
                                                    << int(Reporte::ErrorDeAcceso) << "no/hay/x.png";
        QTest::newRow("xlsx en carpeta inexistente") << "Rp_RankingCtaTG2" << s << "no/hay/x.xlsx"
                                                     << int(Reporte::ErrorDeAcceso) << "no/hay/x.xlsx";
        // A .doc extension is no known destination.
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
        // Templates come from a private folder, so the broken ones never sit in the build folder.
        const QString carpeta = ruta(QStringLiteral("plantillas/"));
        QDir().mkpath(carpeta);
        // Copies the two good templates the later rows need. On later rows the files already
        // exist, and QFile::copy does not overwrite them.
        for (const char* n : {"Rp_RankingCtaTGP1", "Rp_RankingCtaTG2"})
            QFile::copy(qEnvironmentVariable("RC_BUILD_DIR") + QStringLiteral("/%1.json").arg(QLatin1String(n)),
                        carpeta + QLatin1String(n) + QStringLiteral(".json"));
        // Opening WriteOnly truncates, so each row rewrites the broken templates whole.
        const auto escribe = [&](const QString& n, const QByteArray& b) {
            QFile f(carpeta + n + QStringLiteral(".json"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(b);
        };
        escribe(QStringLiteral("Rp_Rota"), "{\"titulo\": \"x\", ");
        escribe(QStringLiteral("Rp_SinGrafico"), R"({"titulo": "x", "disposicion": "grupos", "formulas": []})");
        escribe(QStringLiteral("Rp_PuestosPorGrupos"),
                R"({"titulo": "x", "disposicion": "grupos", "grafico": "puestos", "formulas": []})");

        auto& r = Reporte::instancia();
        // Later tests set RutaReportes back through emiteCorrida or imprime.
        r.RutaReportes = carpeta;
        try {
            r.emite(solicitud(plantilla, usuario, ruta(destino)));
            // Reached only if emite returned normally.
            QFAIL("no hubo error");
        } catch (const ErrorRC& e) {
            QCOMPARE(e.Number(), numero);
            QVERIFY2(e.Description().contains(texto), qPrintable(e.Description()));
        }
        // The script recorded nothing during the failed run.
        QVERIFY(guion_.registros.isEmpty());
    }

    // Sample reports from realistic data, to look at: set RC_MUESTRAS_REPORTE
    // to a folder and the six templates (monthly and daily data) go there as PNG.
    void muestras() {
        const QString destino = qEnvironmentVariable("RC_MUESTRAS_REPORTE");
        // Skipped unless a samples folder is given, so normal runs write nothing there.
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
        // A fixed seed gives the same samples on every run.
        QRandomGenerator azar(20050101);
        const auto datos = [&](const QString& usuario, bool diario) {
            QList<Fila> filas;
            for (int c = 0; c < 15; ++c) {
                // Five income accounts, positive and shrinking: c = 0 gives 2.500.000, c = 4 gives
                // 500.000. Ten expense accounts are negative: c = 5 gives −900.000, c = 14 gives
                // −1.800.000 / 11 = −163.636 with integer division.
                const qint64 escala = c < 5 ? 2500000 / (c + 1) : -1800000 / (c - 3);
                const int n = diario ? 365 : 12;
                for (int i = 0; i < n; ++i) {
                    // Daily data covers the 365 days from 1/1/2005; monthly data covers 12 months,
                    // each ending the day before the next starts.
                    const QDate ini = diario ? d(2005, 1, 1).addDays(i) : d(2005, 1, 1).addMonths(i);
                    const QDate fin = diario ? ini : ini.addMonths(1).addDays(-1);
                    // A ±35 % seasonal wave, shifted by the account index so accounts do not peak
                    // together.
                    const double estacion = 1.0 + 0.35 * std::sin((diario ? i / 30.4 : i) * 0.52 + c);
                    // A random factor between 0,8 and 1,2. The result is truncated to an integer,
                    // multiplied by 10000, and divided by 30 for daily data.
                    qint64 v = qint64(escala * estacion * (0.8 + 0.4 * azar.generateDouble())) * 10000 / (diario ? 30 : 1);
                    if (c == 14 && i % 3 == 0) v = -v;  // exchange differences change sign
                    filas << Fila{usuario, QString::fromUtf8(cuentas[c][0]), QString::fromUtf8(cuentas[c][1]), ini, fin,
                                  Moneda::desdeDiezmilesimos(v)};
                }
            }
            return filas;
        };
        // Two users, so the monthly and daily sets never mix.
        carga(datos(QStringLiteral("MUESTRA|MENSUAL"), false));
        carga(datos(QStringLiteral("MUESTRA|DIARIO"), true));
        const QString par = QStringLiteral(" Fecha Desde: 1/1/05 Hasta: 31/12/05 Periodo: %1");
        const QString Plata = QStringLiteral("Distribuidora del Plata S.A."), Resultados = QStringLiteral("RESULTADOS 2005");
        for (const char* p : {"Rp_RankingCtaTGP1", "Rp_RankingCtaTGP2", "Rp_RankingCtaTGP3", "Rp_RankingCtaTG1",
                              "Rp_RankingCtaTG2", "Rp_RankingCtaTG3"}) {
            // Three data sets per template: monthly, daily and the small fixture.
            for (const QString& tipo : {QStringLiteral("MENSUAL"), QStringLiteral("DIARIO"), QStringLiteral("PEQUENO")}) {
                // Daily data runs only for the per-period templates, whose names contain "TGP".
                if (tipo == QLatin1String("DIARIO") && !QByteArray(p).contains("TGP")) continue;
                const bool pequeno = tipo == QLatin1String("PEQUENO");
                // PEQUENO reuses ANA|PC1's fixture rows with the default Parametros line.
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
        // NADIE|PC has no rows, which gives the empty-page sample.
        r.emite(solicitud(QStringLiteral("Rp_RankingCtaTGP1"), QStringLiteral("NADIE|PC"),
                          QDir(destino).filePath(QStringLiteral("vacio.png")), Plata));
    }
    // Samples of a sales ranking by account and by seller, as a run stores
    // them (credits above debits, shared period bounds), with every
    // parameter in the header: set RC_MUESTRAS_REPORTE to a folder.
    void muestrasVentas() {
        const QString destino = qEnvironmentVariable("RC_MUESTRAS_REPORTE");
        if (destino.isEmpty()) QSKIP("RC_MUESTRAS_REPORTE no está definida");
        QDir().mkpath(destino);
        static const char* cuentas[][2] = {
            {"4.1.01.001", "Ventas de mercaderías al contado"}, {"4.1.01.002", "Ventas de mercaderías a crédito"},
            {"4.1.02.001", "Servicios de instalación"}, {"4.1.03.001", "Ventas de exportación"},
            {"4.1.04.001", "Devoluciones sobre ventas"}, {"4.1.05.001", "Ventas en consignación"},
            {"4.2.01.001", "Intereses ganados"}, {"4.2.02.001", "Alquileres cobrados"}};
        static const char* vendedores[][2] = {
            {"0001", "Juan Carlos Pérez"}, {"0002", "María Fernanda López"}, {"0003", "Luis Alberto Díaz"},
            {"0005", "Ana Gómez"}, {"0007", "Pedro Sosa"}, {"0009", "Marta Ruiz"}, {"0012", "Jorge Benítez"},
            {"0014", "Lucía Fernández"}, {"0015", "Carlos Medina"}, {"0018", "Sofía Romero"},
            {"0020", "Diego Castro"}, {"0021", "Valeria Acosta"}, {"0030", "Sin asignar"}, {"0101", "Mostrador"}};
        // A fixed seed gives the same samples on every run.
        QRandomGenerator azar(20250101);
        const auto meses = [&](const QString& usuario, const char* codigo, const char* detalle, qint64 escala) {
            QList<Fila> f;
            for (int i = 0; i < 12; ++i) {
                const QDate ini = d(2025, 1, 1).addMonths(i);
                const double estacion = 1.0 + 0.3 * std::sin(i * 0.52);
                // A zero scale makes every month 0, an account without movement.
                const qint64 v = escala == 0 ? 0 : qint64(escala * estacion * (0.8 + 0.4 * azar.generateDouble())) * 100;
                f << Fila{usuario, QString::fromUtf8(codigo), QString::fromUtf8(detalle), ini,
                          i < 11 ? ini.addMonths(1) : d(2025, 12, 31), Moneda::desdeDiezmilesimos(v)};
            }
            return f;
        };
        QList<Fila> filas;
        for (int c = 0; c < 8; ++c)  // sales are credits; returns a debit; consignment without movement
            filas << meses(QStringLiteral("MUESTRA|VENTAS"), cuentas[c][0], cuentas[c][1],
                           c == 5 ? 0 : c == 4 ? 350000 : -9000000 / (c + 1));
        for (int v = 0; v < 14; ++v)
            filas << meses(QStringLiteral("MUESTRA|VENDEDORES"), vendedores[v][0], vendedores[v][1], v == 12 ? 0 : -4200000 / (v + 2));
        carga(filas);
        // Per-seller runs get the range 0001–0199; per-account runs get no seller range.
        const auto pide = [&](const char* plantilla, const QString& usuario, const QString& archivo, int primeros, bool porVendedor) {
            SolicitudReporte s = solicitudDeCorrida(QLatin1String(plantilla), usuario, QDir(destino).filePath(archivo), primeros,
                                                    porVendedor ? QStringLiteral("0001") : QString(),
                                                    porVendedor ? QStringLiteral("0199") : QString());
            s.empresa = QStringLiteral("Distribuidora del Plata S.A.");
            s.nombre = porVendedor ? QStringLiteral("VENTAS POR VENDEDOR 2025") : QStringLiteral("VENTAS 2025");
            // Fecha Hasta closes the last heading on 31/12/2025.
            s.fechaH = QStringLiteral("31/12/25");
            s.comprobantes = QStringList{QStringLiteral("FC"), QStringLiteral("NC"), QStringLiteral("ND"), QStringLiteral("TK")};
            emiteCorrida(s);
        };
        pide("Rp_RankingCtaTGP3", QStringLiteral("MUESTRA|VENTAS"), QStringLiteral("ventas-periodos.png"), 0, false);
        pide("Rp_RankingCtaTG3", QStringLiteral("MUESTRA|VENTAS"), QStringLiteral("ventas-grupos.png"), 0, false);
        // "Los Primeros" 8 folds the other sellers into "Otros".
        pide("Rp_RankingCtaTGP1", QStringLiteral("MUESTRA|VENDEDORES"), QStringLiteral("vendedores-periodos.png"), 8, true);
        pide("Rp_RankingCtaTG2", QStringLiteral("MUESTRA|VENDEDORES"), QStringLiteral("vendedores-grupos.png"), 0, true);
        // The same per-seller run to a spreadsheet, which keeps every seller.
        pide("Rp_RankingCtaTGP1", QStringLiteral("MUESTRA|VENDEDORES"), QStringLiteral("vendedores.xlsx"), 8, true);
    }
};

QTEST_MAIN(TstReporte)
#include "tst_reporte.moc"

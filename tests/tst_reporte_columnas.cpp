// The report's columns after Total: each line's share of the total, the
// running share and the ABC class (exact, printed to 0,01 % and closing at
// 100,00 %), and the comparison with an earlier range (earlier total,
// variation, earlier position, movement), in the plain text, the pages, the
// chart and the spreadsheet. The data is made here, without a database.
#include "reporte/ColumnasReporte.h"
#include "reporte/DatosReporte.h"
#include "reporte/Dibujo.h"
#include "reporte/MaquetaReporte.h"
#include "reporte/SalidaReporte.h"
#include "tst_reporte_lectura.h"
#include <QPainter>
#include <QRandomGenerator>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <limits>

namespace {
// "A:100" or "A:5;-5": a group and its amounts per month from January 2025
// (as stored: debits minus credits); its description is "Cuenta A".
QList<FilaAuxiliar> filasDe(const QStringList& grupos) {
    QList<FilaAuxiliar> filas;
    for (const QString& g : grupos) {
        const QString codigo = g.section(u':', 0, 0);
        const QStringList importes = g.section(u':', 1).split(u';');
        Moneda total;
        for (const QString& t : importes) total += *Moneda::desdeTexto(t);
        for (int i = 0; i < importes.size(); ++i) {
            const QDate ini = QDate(2025, 1, 1).addMonths(i);
            filas << FilaAuxiliar{codigo, QStringLiteral("Cuenta ") + codigo, ini, ini.addMonths(1).addDays(-1),
                                  *Moneda::desdeTexto(importes[i]), total};
        }
    }
    return filas;
}

// "F:300": the earlier totals of a comparison with the previous quarter.
TotalesAnteriores anterioresDe(const QStringList& totales) {
    TotalesAnteriores a;
    a.tipo = Comparar::PeriodoAnterior;
    a.desde = QDate(2024, 10, 1);
    a.hasta = QDate(2024, 12, 31);
    for (const QString& t : totales) a.totales.insert(t.section(u':', 0, 0), *Moneda::desdeTexto(t.section(u':', 1)));
    return a;
}

DatosReporte arma(const QString& plantilla, const QStringList& grupos, int primeros = 0,
                  const TotalesAnteriores& anteriores = {}) {
    SolicitudReporte s;
    s.plantilla = plantilla;
    s.empresa = QStringLiteral("Distribuidora del Plata S.A.");
    s.nombre = QStringLiteral("VENTAS");
    s.primeros = primeros;
    s.anteriores = anteriores;
    const PlantillaReporte p = PlantillaReporte::carga(qEnvironmentVariable("RC_BUILD_DIR") + u'/', plantilla);
    return DatosReporte::arma(p, filasDe(grupos), s, QDateTime(QDate(2025, 4, 2), QTime(9, 30)));
}

// The cells of the column titled `titulo` in the plain text's table, its
// total line included.
QStringList columna(const DatosReporte& d, const QString& titulo) {
    const QStringList t = tabla(MaquetaReporte::texto(d));
    const qsizetype c = t.value(0).split(u'\t').indexOf(titulo);
    if (c < 0) return {QStringLiteral("(sin columna «%1»)").arg(titulo)};
    QStringList celdas;
    for (const QString& l : t.mid(1)) celdas << l.split(u'\t').value(c);
    return celdas;
}

// Share, running share and class of each line, and the total line's three.
QStringList participaciones(const DatosReporte& d) {
    const QStringList p = columna(d, QStringLiteral("% del total")), a = columna(d, QStringLiteral("% acumulado")),
                      c = columna(d, QStringLiteral("Clase"));
    QStringList l;
    for (qsizetype i = 0; i < p.size(); ++i) l << p[i] + u'|' + a.value(i) + u'|' + c.value(i);
    return l;
}

// Whether anything but white is drawn right of the page's margin (28 points).
bool dibujaEnMargenDerecho(const QImage& img) {
    const int desde = int(std::ceil(img.width() * (Dibujo::AnchoPagina - 26) / Dibujo::AnchoPagina));
    for (int y = 0; y < img.height(); ++y)
        for (int x = desde; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xffffff) != 0xffffff) return true;
    return false;
}
}  // namespace

// Fourteen accounts over `meses` months, large amounts, the last one
// negative; with earlier totals that reorder them, one of them new.
DatosReporte datosDePaginas(const QString& plantilla, int meses, bool comparacion) {
    QStringList grupos, anteriores;
    if (meses < 0) {  // amounts near the money's limit, long codes
        for (int g = 1; g <= 6; ++g) {
            const QString codigo = QStringLiteral("4.1.01.001.%1.0000001").arg(g);
            grupos << codigo + QStringLiteral(":-%1").arg(qint64(90000000000000) / g);
            anteriores << codigo + QStringLiteral(":%1").arg(qint64(90000000000000) / (7 - g));
        }
        return arma(plantilla, grupos, 0, comparacion ? anterioresDe(anteriores) : TotalesAnteriores{});
    }
    for (int g = 1; g <= 14; ++g) {
        QStringList importes;
        for (int i = 0; i < meses; ++i)
            importes << (g == 14 ? QStringLiteral("-") : QString()) + QString::number(1234567 * (15 - g) + i * 1000) + QStringLiteral(".25");
        const QString codigo = QStringLiteral("4.1.%1.001").arg(g, 2, 10, QChar(u'0'));
        grupos << codigo + u':' + importes.join(u';');
        if (g != 5) anteriores << codigo + QStringLiteral(":%1").arg(qint64(1234567) * meses * (g % 5 + 3) * (15 - g) / 4);
    }
    return arma(plantilla, grupos, 0, comparacion ? anterioresDe(anteriores) : TotalesAnteriores{});
}

class TstReporteColumnas : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private Q_SLOTS:
    // The printed shares of a table: share, running share, class; the
    // total line has none. Closes at 100,00 % where rounding each share on
    // its own gives 99,99 or 100,01; negative and zero totals take no part.
    void participacion_data() {
        QTest::addColumn<QStringList>("grupos");
        QTest::addColumn<int>("primeros");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("todos positivos, clases en el límite")
            << QStringList{"A:50", "B:30", "C:15", "D:5"} << 0
            << QStringList{"50,00 %|50,00 %|A", "30,00 %|80,00 %|A", "15,00 %|95,00 %|B", "5,00 %|100,00 %|C", "||"};
        QTest::newRow("tercios (99,99 al redondear cada uno)")
            << QStringList{"A:1", "B:1", "C:1"} << 0
            << QStringList{"33,33 %|33,33 %|A", "33,34 %|66,67 %|A", "33,33 %|100,00 %|A", "||"};
        QTest::newRow("100,01 al redondear cada uno")
            << QStringList{"A:33335", "B:33335", "C:33330"} << 0
            << QStringList{"33,34 %|33,34 %|A", "33,33 %|66,67 %|A", "33,33 %|100,00 %|A", "||"};
        QTest::newRow("séptimos (100,03 al redondear cada uno)")
            << QStringList{"A:1", "B:1", "C:1", "D:1", "E:1", "F:1", "G:1"} << 0
            << QStringList{"14,29 %|14,29 %|A", "14,28 %|28,57 %|A", "14,29 %|42,86 %|A", "14,28 %|57,14 %|A",
                           "14,29 %|71,43 %|A", "14,28 %|85,71 %|A", "14,29 %|100,00 %|B", "||"};
        QTest::newRow("negativos y cero sin participación")
            << QStringList{"A:60", "B:40", "C:5;-5", "D:-20"} << 0
            << QStringList{"60,00 %|60,00 %|A", "40,00 %|100,00 %|A", "—|—|—", "—|—|—", "||"};
        QTest::newRow("Los Primeros y Otros")
            << QStringList{"A:40", "B:30", "C:20", "D:10"} << 2
            << QStringList{"40,00 %|40,00 %|A", "30,00 %|70,00 %|A", "30,00 %|100,00 %|—", "||"};
        QTest::newRow("Otros con un negativo, sobre los totales de la tabla")
            << QStringList{"A:80", "B:30", "C:-10"} << 1 << QStringList{"80,00 %|80,00 %|A", "20,00 %|100,00 %|—", "||"};
        QTest::newRow("Otros negativo") << QStringList{"A:80", "B:-30", "C:-10"} << 1
                                        << QStringList{"100,00 %|100,00 %|A", "—|—|—", "||"};
        QTest::newRow("ninguno positivo") << QStringList{"A:5;-5", "B:-3;3"} << 0 << QStringList{"—|—|—", "—|—|—", "||"};
    }
    void participacion() {
        QFETCH(QStringList, grupos);
        QFETCH(int, primeros);
        QFETCH(QStringList, esperado);
        for (const char* plantilla : {"Rp_RankingCtaTGP1", "Rp_RankingCtaTG3"})
            QCOMPARE(participaciones(arma(QLatin1String(plantilla), grupos, primeros)), esperado);
    }

    // On random lists: the printed shares add up to exactly 100,00 %, each is
    // within 0,01 % of the exact share, the printed running share is the
    // exact one rounded, and the classes follow the exact running share.
    void participacionAlAzar() {
        QRandomGenerator azar(20250401);
        for (int caso = 0; caso < 300; ++caso) {
            QList<GrupoReporte> lineas(1 + azar.bounded(60));
            for (GrupoReporte& g : lineas) {
                const qint64 escala = azar.bounded(4) == 0 ? 1000000000000LL : 100000;
                g.total = Moneda::desdeDiezmilesimos(azar.bounded(escala) - (azar.bounded(5) == 0 ? escala / 2 : 0));
            }
            std::sort(lineas.begin(), lineas.end(), [](const GrupoReporte& a, const GrupoReporte& b) { return a.total > b.total; });
            ColumnasReporte::participaciones(lineas);
            long double base = 0, acumulado = 0;
            for (const GrupoReporte& g : lineas) base += g.total > Moneda() ? g.total.diezmilesimos() : 0;
            qint64 suma = 0;
            for (const GrupoReporte& g : lineas) {
                QCOMPARE(g.participacion.tiene, base > 0 && g.total > Moneda());
                if (!g.participacion.tiene) continue;
                const long double antes = acumulado / base * 100;
                acumulado += g.total.diezmilesimos();
                const long double exacta = g.total.diezmilesimos() / base * 10000;
                QVERIFY2(std::abs(g.participacion.porcentaje - exacta) < 1.0 + 1e-6, qPrintable(QString::number(caso)));
                QVERIFY(std::abs(g.participacion.acumulado - acumulado / base * 10000) <= 0.5 + 1e-6);
                QCOMPARE(g.participacion.clase, QChar(antes < 80 ? u'A' : antes < 95 ? u'B' : u'C'));
                suma += g.participacion.porcentaje;
                QCOMPARE(g.participacion.acumulado, suma);
            }
            if (base > 0) QCOMPARE(suma, qint64(10000));
        }
    }

    // The comparison: the earlier total with the shown sign, the variation,
    // Var. % ("—" over 0), the earlier position among the non-zero earlier
    // totals (ties by code, groups gone since counted) and the movement;
    // the same whichever way the amounts are signed.
    void comparacion_data() {
        QTest::addColumn<bool>("invertido");
        QTest::newRow("debe menos haber") << false;
        QTest::newRow("haber menos debe") << true;
    }
    void comparacion() {
        QFETCH(bool, invertido);
        const auto signo = [invertido](QStringList l) {
            for (QString& t : l) t.replace(u':', invertido ? QStringLiteral(":-") : QStringLiteral(":"));
            return l;
        };
        const DatosReporte d = arma(QStringLiteral("Rp_RankingCtaTG1"), signo({"A:100", "B:80", "C:50", "D:20", "E:10", "F:5"}), 0,
                                    anterioresDe(signo({"F:300", "B:250", "X:200", "A:50", "C:50", "D:0"})));
        QCOMPARE(d.invertido, invertido);
        QCOMPARE(columna(d, QStringLiteral("Código")), (QStringList{"A", "B", "C", "D", "E", "F", "Total"}));
        QCOMPARE(columna(d, QStringLiteral("Total anterior")),
                 (QStringList{"50,00", "250,00", "50,00", "0,00", "0,00", "300,00", "850,00"}));
        QCOMPARE(columna(d, QStringLiteral("Variación")),
                 (QStringList{"50,00", "-170,00", "0,00", "20,00", "10,00", "-295,00", "-585,00"}));
        QCOMPARE(columna(d, QStringLiteral("Var. %")),
                 (QStringList{"100,00 %", "-68,00 %", "0,00 %", "—", "—", "-98,33 %", "-68,82 %"}));
        QCOMPARE(columna(d, QStringLiteral("Puesto anterior")), (QStringList{"4", "2", "5", "—", "—", "1", ""}));
        QCOMPARE(columna(d, QStringLiteral("Movimiento")), (QStringList{"▲3", "=", "▲2", "nuevo", "nuevo", "▼5", ""}));
        QVERIFY(d.encabezado().contains(QStringLiteral("Comparado con: 01/10/2024 al 31/12/2024 (Período anterior)")));
        // Per group, the chart carries the earlier totals in its categories' order.
        QCOMPARE(d.grafico.anteriores, (QList<Moneda>{Moneda::desdeEntero(50), Moneda::desdeEntero(250), Moneda::desdeEntero(50),
                                                      Moneda(), Moneda(), Moneda::desdeEntero(300)}));
    }

    // "Otros" sums its groups' earlier totals and has no position nor
    // movement; the chart's "Otros" too. Without a comparison there are no
    // comparison columns, no header line and no earlier totals in the chart.
    void comparacionOtros() {
        const QStringList grupos{"A:100", "B:80", "C:50", "D:20", "E:10", "F:5"};
        const DatosReporte d = arma(QStringLiteral("Rp_RankingCtaTG3"), grupos, 3,
                                    anterioresDe({"F:300", "B:250", "X:200", "A:50", "C:50", "D:0"}));
        QCOMPARE(columna(d, QStringLiteral("Código")), (QStringList{"A", "B", "C", "Otros (3 grupos)", "Total"}));
        QCOMPARE(columna(d, QStringLiteral("Total anterior")), (QStringList{"50,00", "250,00", "50,00", "300,00", "850,00"}));
        QCOMPARE(columna(d, QStringLiteral("Var. %")), (QStringList{"100,00 %", "-68,00 %", "0,00 %", "-88,33 %", "-68,82 %"}));
        QCOMPARE(columna(d, QStringLiteral("Puesto anterior")), (QStringList{"4", "2", "5", "", ""}));
        QCOMPARE(columna(d, QStringLiteral("Movimiento")), (QStringList{"▲3", "=", "▲2", "", ""}));
        QCOMPARE(d.grafico.anteriores.last(), Moneda::desdeEntero(300));

        const DatosReporte sin = arma(QStringLiteral("Rp_RankingCtaTG3"), grupos, 3);
        QCOMPARE(tabla(MaquetaReporte::texto(sin)).first(),
                 QStringLiteral("Nº\tCódigo\tDescripción\tTotal\t% del total\t% acumulado\tClase"));
        QVERIFY(sin.grafico.anteriores.isEmpty());
        QVERIFY(!sin.encabezado().join(u'\n').contains(QStringLiteral("Comparado con")));
        QCOMPARE(leyendaDeTexto(MaquetaReporte::texto(sin)), ColumnasReporte::leyenda(false));
        QCOMPARE(leyendaDeTexto(MaquetaReporte::texto(d)), ColumnasReporte::leyenda(true));
    }

    // A variation outside the money range (a group's; the total line's,
    // through a group gone since) stops the report before anything is laid
    // out (Reporte::emite says the range), instead of a wrong figure.
    void variacionFueraDeRango() {
        QVERIFY_THROWS_EXCEPTION(DesbordeMoneda, arma(QStringLiteral("Rp_RankingCtaTG3"), {"A:900000000000000", "B:1"}, 0,
                                                      anterioresDe({"A:-900000000000000"})));
        QVERIFY_THROWS_EXCEPTION(DesbordeMoneda, arma(QStringLiteral("Rp_RankingCtaTG3"), {"A:900000000000000"}, 0,
                                                      anterioresDe({"Z:-900000000000000"})));
    }

    void movimiento_data() {
        QTest::addColumn<int>("puesto");
        QTest::addColumn<int>("anterior");
        QTest::addColumn<QString>("texto");
        QTest::newRow("subió") << 1 << 4 << "▲3";
        QTest::newRow("bajó") << 7 << 6 << "▼1";
        QTest::newRow("igual") << 2 << 2 << "=";
        QTest::newRow("nuevo") << 3 << 0 << "nuevo";
    }
    void movimiento() {
        QFETCH(int, puesto);
        QFETCH(int, anterior);
        QFETCH(QString, texto);
        QCOMPARE(ColumnasReporte::textoMovimiento(puesto, anterior), texto);
    }

    // Var. % is exact and rounded half away from zero, over the earlier
    // total's size; amounts at the money's limits neither overflow nor wrap.
    void variacionPorcentual_data() {
        QTest::addColumn<qint64>("actual");    // ten-thousandths
        QTest::addColumn<qint64>("anterior");
        QTest::addColumn<QString>("texto");
        QTest::newRow("medio arriba") << qint64(10000) << qint64(30000) << "-66,67 %";
        QTest::newRow("anterior negativo") << qint64(-50000) << qint64(-100000) << "50,00 %";
        QTest::newRow("mitad exacta") << qint64(100005) << qint64(100000) << "0,01 %";
        QTest::newRow("límites") << std::numeric_limits<qint64>::max() << qint64(-1) << "92.233.720.368.547.758,07 %";
        QTest::newRow("límites al revés") << std::numeric_limits<qint64>::min() << std::numeric_limits<qint64>::max()
                                          << "-200,00 %";
    }
    void variacionPorcentual() {
        QFETCH(qint64, actual);
        QFETCH(qint64, anterior);
        QFETCH(QString, texto);
        const std::optional<qint64> v =
            ColumnasReporte::variacionPorcentual(Moneda::desdeDiezmilesimos(actual), Moneda::desdeDiezmilesimos(anterior));
        QVERIFY(v);
        QCOMPARE(ColumnasReporte::textoPorcentaje(*v), texto);
        QVERIFY(!ColumnasReporte::variacionPorcentual(Moneda::desdeEntero(5), Moneda()));
    }

    // The spreadsheet holds every group: shares as the printed numbers with
    // the format 0.00% (adding up to 100 %), classes and "—" as text, the
    // comparison's amounts as numbers, the legend under the total line.
    void xlsx() {
        const DatosReporte d = arma(QStringLiteral("Rp_RankingCtaTGP1"), {"A:50;30", "B:10;20", "C:30;-30", "D:-10;0", "E:1;0"}, 1,
                                    anterioresDe({"A:90", "B:100", "Z:7"}));
        const QString archivo = dir_.filePath(QStringLiteral("columnas.xlsx"));
        SalidaReporte::xlsx(d, archivo);
        const QMap<QString, CeldaXlsx> c = leeXlsx(archivo);
        int t = 1;
        while (t < 40 && c.value(QStringLiteral("A%1").arg(t)).valor != QStringLiteral("Nº")) ++t;
        QVERIFY(t < 40);
        QVERIFY(c.value(QStringLiteral("A%1").arg(t - 2)).valor.startsWith(QStringLiteral("Comparado con: 01/10/2024 al 31/12/2024")));
        const auto celda = [&](char col, int fila) { return c.value(QStringLiteral("%1%2").arg(QLatin1Char(col)).arg(fila)); };
        QStringList titulos;
        for (char col = 'G'; col <= 'N'; ++col) titulos << celda(col, t).valor;
        QCOMPARE(titulos, ColumnasReporte::titulos(true));
        // Every group by its total: A 80, B 30, E 1, C 0, D -10; shares over 111.
        QStringList codigos, clases, movimientos;
        double suma = 0;
        for (int i = 1; i <= 5; ++i) {
            codigos << celda('B', t + i).valor;
            clases << celda('I', t + i).valor;
            movimientos << celda('N', t + i).valor;
            if (celda('G', t + i).tipo == QLatin1String("n")) {
                QCOMPARE(celda('G', t + i).formato, QStringLiteral("0.00%"));
                suma += celda('G', t + i).valor.toDouble();
            }
        }
        QCOMPARE(codigos, (QStringList{"A", "B", "E", "C", "D"}));
        QCOMPARE(celda('G', t + 1).valor.toDouble(), 0.7207);  // 80 / 111
        QCOMPARE(celda('H', t + 3).valor.toDouble(), 1.0);
        QCOMPARE(celda('G', t + 4).valor, QStringLiteral("—"));
        QCOMPARE(suma, 1.0);
        QCOMPARE(clases, (QStringList{"A", "A", "C", "—", "—"}));
        QCOMPARE(movimientos, (QStringList{"▲1", "▼1", "nuevo", "nuevo", "nuevo"}));
        QCOMPARE(celda('J', t + 2).valor.toDouble(), 100.0);  // B's earlier total
        QCOMPARE(celda('K', t + 2).valor.toDouble(), -70.0);
        QCOMPARE(celda('L', t + 2).valor.toDouble(), -0.7);
        QCOMPARE(celda('L', t + 2).formato, QStringLiteral("0.00%"));
        QCOMPARE(celda('L', t + 3).valor, QStringLiteral("—"));
        QCOMPARE(celda('M', t + 1).valor.toDouble(), 2.0);
        const int total = t + 6;
        QCOMPARE(celda('B', total).valor, QStringLiteral("Total"));
        QCOMPARE(celda('J', total).valor.toDouble(), 197.0);
        QCOMPARE(celda('K', total).valor.toDouble(), -96.0);
        QCOMPARE(celda('A', total + 2).valor, ColumnasReporte::leyenda(true).first());
        QCOMPARE(celda('A', total + 3).valor, ColumnasReporte::leyenda(true).last());
    }

    // The pages: the columns after Total fit the A4 landscape sheet (nothing
    // drawn in the right margin), the legend is printed, and the chart per
    // group draws the earlier totals (a light bar, a dash) with a legend entry.
    void paginas_data() {
        QTest::addColumn<QString>("plantilla");
        QTest::addColumn<int>("meses");
        QTest::addColumn<bool>("comparacion");
        QTest::newRow("12 meses") << "Rp_RankingCtaTGP3" << 12 << false;
        QTest::newRow("12 meses comparados") << "Rp_RankingCtaTGP1" << 12 << true;
        QTest::newRow("24 meses comparados") << "Rp_RankingCtaTGP2" << 24 << true;
        QTest::newRow("por grupos, barras") << "Rp_RankingCtaTG3" << 12 << true;
        QTest::newRow("por grupos, líneas") << "Rp_RankingCtaTG1" << 12 << true;
        QTest::newRow("por grupos, importes enormes") << "Rp_RankingCtaTG2" << -1 << true;
    }
    void paginas() {
        QFETCH(QString, plantilla);
        QFETCH(int, meses);
        QFETCH(bool, comparacion);
        const DatosReporte d = datosDePaginas(plantilla, meses, comparacion);
        const auto datos = std::make_shared<const DatosReporte>(d);
        const DocumentoVista doc = MaquetaReporte::documento(datos);
        const QString pdf = dir_.filePath(QStringLiteral("columnas.pdf"));
        SalidaReporte::pdf(doc, pdf);
        const QString texto = pdfATexto(pdf);
        QVERIFY2(texto.contains(QStringLiteral("Clase: A mientras el % acumulado")), qPrintable(texto));
        QCOMPARE(texto.contains(QStringLiteral("Movimiento")), comparacion);
        for (int pagina = 0; pagina < doc.paginas; ++pagina) {
            QImage img(1754, 1240, QImage::Format_RGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            doc.pinta(p, pagina);
            p.end();
            QVERIFY2(!dibujaEnMargenDerecho(img), qPrintable(QStringLiteral("página %1").arg(pagina + 1)));
            if (pagina == 0 && comparacion && d.grafico.disposicion == Disposicion::Grupos)
                QVERIFY(tieneColor(img, d.grafico.tipo == TipoGrafico::Barras ? qRgb(0xc9, 0xd0, 0xd9) : qRgb(0x5b, 0x65, 0x72)));
        }
        if (d.grafico.disposicion == Disposicion::Grupos) QCOMPARE(texto.contains(QStringLiteral("Total anterior")), comparacion);
    }

    // Sample pages to look at: set RC_MUESTRAS_REPORTE to a folder.
    void muestras() {
        const QString destino = qEnvironmentVariable("RC_MUESTRAS_REPORTE");
        if (destino.isEmpty()) QSKIP("RC_MUESTRAS_REPORTE no está definida");
        QDir().mkpath(destino);
        for (const auto& [plantilla, meses, comparacion] :
             {std::tuple{"Rp_RankingCtaTGP3", 12, false}, std::tuple{"Rp_RankingCtaTGP1", 12, true},
              std::tuple{"Rp_RankingCtaTGP2", 24, true}, std::tuple{"Rp_RankingCtaTG3", 12, true},
              std::tuple{"Rp_RankingCtaTG1", 12, true}, std::tuple{"Rp_RankingCtaTG2", 3, false}}) {
            const auto datos = std::make_shared<const DatosReporte>(datosDePaginas(QLatin1String(plantilla), meses, comparacion));
            SalidaReporte::png(MaquetaReporte::documento(datos),
                               QDir(destino).filePath(QStringLiteral("columnas-%1-%2%3.png")
                                                          .arg(QLatin1String(plantilla)).arg(meses)
                                                          .arg(comparacion ? QStringLiteral("-comparado") : QString())));
        }
    }
};

QTEST_MAIN(TstReporteColumnas)
#include "tst_reporte_columnas.moc"

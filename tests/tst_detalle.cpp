// The detail of a group: the journal lines that make a group's total in the
// report. On random journals every group's lines add up to the total the
// report shows for it; the run's selection rules hold line by line; the
// preview finds a group's row under a point and opens its detail through the
// interaction seam; the files read back; and --detalle on the command line.
#include "tst_ranking_fixture.h"
#include "base/Fechas.h"
#include "ranking/Detalle.h"
#include "ranking/Periodos.h"
#include "ranking/SQLiteDirecto.h"
#include "reporte/DetalleReporte.h"
#include "reporte/SalidaDetalle.h"
#include "reporte/Dibujo.h"
#include "ui/VentanaDetalle.h"
#include "ui/VistaPrevia.h"
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <random>

namespace {

const QStringList kCuentas{"11", "1101", "1102", "1103 ", "21", "2101", "4101", "c-01", "C-01", "9999"};
const QStringList kVendedores{"", "0001", "0002", "0003", "7", "0007", "0a", "0A", " 0003"};
const QStringList kTipos{"A1", "NC", "FC", "fc", "XX"};
const QStringList kLados{"D", "H", "h", "d"};

// Formats a date as year-month-day text, the form the journal lines take here; the random journals
// append a time of day to some of these.
QString iso(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// The accounts and sellers the random journals use.
void catalogos(BaseRanking& b) {
    // Account 1103 is stored without the trailing blank that one kCuentas variant carries, and
    // C-01 only in upper case, so the journals mix catalogued codes with near variants and with
    // 9999, which has no entry.
    b.cuenta("11", "Activo", true);
    b.cuenta("1101", "Caja");
    b.cuenta("1102", "Banco; central");
    b.cuenta("1103", "Valores");
    b.cuenta("21", "Pasivo", true);
    b.cuenta("2101", "Proveedores");
    b.cuenta("4101", "Ventas");
    b.cuenta("C-01", "Cuenta con letras");
    // Only 0001 to 0003 have names; every other seller code in kVendedores, and the null seller,
    // has no catalogue entry.
    b.vendedor("0001", "Juan");
    b.vendedor("0002", "María");
    b.vendedor("0003", "Pedro");
}

// The detail of `grupo` as the preview's action makes it.
DetalleGrupo detalleDe(const ParametrosCorrida& p, const QString& grupo) {
    // DetalleReporte::completa dereferences the report the singleton holds, so a run must have
    // produced a report before this is called.
    DetalleGrupo d = Detalle::lee(p, grupo);
    DetalleReporte::completa(d, *Reporte::instancia().datos());
    return d;
}

// The path is built from the RC_BUILD_DIR environment variable; when it is unset the result is
// just a slash followed by the name.
QString binario(const char* nombre) { return qEnvironmentVariable("RC_BUILD_DIR") + u'/' + QLatin1String(nombre); }

// A detail of account 4101 for January 2025, shown as credits minus debits.
DetalleGrupo detalleDeEnero(const QString& descripcion, const QList<LineaDetalle>& lineas, Moneda total) {
    // Builds a detail in memory with no database; cantidad follows the list, but the total is
    // taken as given, so callers pass the sum of the lines' amounts.
    DetalleGrupo d;
    d.grupo = "4101";
    d.detalle = descripcion;
    d.agrupacion = "Cuenta";
    d.desde = QDate(2025, 1, 1);
    d.hasta = QDate(2025, 1, 31);
    // With invertido set, the window and files label the total "Haber − Debe" and show the
    // negative sum as positive.
    d.invertido = true;
    d.lineas = lineas;
    d.cantidad = lineas.size();
    d.total = total;
    return d;
}
}  // namespace

// A Qt Test class: each private slot is a test function, and each _data slot feeds rows to the
// slot of the same name.
class TstDetalle : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sumaLoQueMuestraElReporte_data();
    void sumaLoQueMuestraElReporte();
    void reglasDeLaCorrida();
    void filaBajoUnPunto();
    void vistaPreviaAbreElDetalle();
    void fallaDeLaConsulta();
    void ventanaDelDetalle();
    void archivosDelDetalle();
    void lineaDeComandos_data();
    void lineaDeComandos();
};

// There are 4 periodicities × 2 groupings × 3 seeds, which gives 24 rows. Each seed also adds 17
// times the periodicity's value, plus 7 for Vendedor, so no two rows share a journal. For s = 1
// under Cuenta the seed is 104729 + 17 × per.
void TstDetalle::sumaLoQueMuestraElReporte_data() {
    QTest::addColumn<int>("periodicidad");
    QTest::addColumn<QString>("grupo");
    QTest::addColumn<quint64>("semilla");
    for (int per : {Periodos::Diario, Periodos::Semanal, Periodos::Mensual, Periodos::Anual})
        for (const char* g : {"Cuenta", "Vendedor"})
            for (quint64 s = 1; s <= 3; ++s)
                QTest::addRow("%s %s %llu", qPrintable(Periodos::textos().at(per)), g, s)
                    << per << QString(g) << (s * 104729 + quint64(per) * 17 + (g[0] == 'V' ? 7 : 0));
}

// Every group of the report: its lines, in date order, add up to the total
// the report shows for it (with the report's sign), whatever the ranges, the
// voucher types, the periodicity and the way the run read the journal.
void TstDetalle::sumaLoQueMuestraElReporte() {
    QFETCH(int, periodicidad);
    QFETCH(QString, grupo);
    QFETCH(quint64, semilla);
    // Every random choice comes from this generator, so a failing row rebuilds the same journal
    // and the same ranges on every run.
    std::mt19937_64 azar(semilla);
    // uniform_int_distribution is closed at both ends, so entre(0, 3) yields 0, 1, 2 or 3.
    auto entre = [&](qint64 a, qint64 b) { return std::uniform_int_distribution<qint64>(a, b)(azar); };
    auto uno = [&](const QStringList& l) { return l.at(entre(0, l.size() - 1)); };
    // Even seeds run with permite(false) and odd ones with true, so both ways of reading are
    // covered. The guard restores true even when a QVERIFY returns early, so later rows start from
    // the same setting.
    SentenciaSQLite::permite(semilla % 2 == 0);
    const auto restablece = qScopeGuard([] { SentenciaSQLite::permite(true); });

    BaseRanking b;
    catalogos(b);
    // Seeds divisible by 3 leave out the Asiento column; then every detail line must have an empty
    // asiento, which is checked below.
    const bool conAsiento = semilla % 3 != 0;
    if (conAsiento) QVERIFY(b.sql("ALTER TABLE MV_ASIENTOS ADD COLUMN Asiento INTEGER"));
    // The range starts 0 to 300 days after 20 January 2024. A daily ranking spans at most 30 days,
    // while other periodicities span 20 to 400 days, so ranges can cross a year end.
    const QDate d = QDate(2024, 1, 20).addDays(entre(0, 300));
    const QDate h = d.addDays(periodicidad == Periodos::Diario ? entre(0, 30) : entre(20, 400));
    // The range ends and the days just outside them; a quarter of the lines fall on one of these
    // four dates, so inclusion at the borders is exercised in every row.
    const QList<QDate> bordes{d, h, d.addDays(-1), h.addDays(1)};
    for (qint64 i = 0, n = entre(150, 250); i < n; ++i) {
        // The other lines spread from two days before d to two days after h, so some fall outside
        // the range.
        const QDate f = entre(0, 3) == 0 ? bordes.at(entre(0, 3)) : d.addDays(entre(-2, d.daysTo(h) + 2));
        QString fecha = iso(f);
        // About one line in seven carries a time of day; the sum check must hold whatever the run
        // and the detail do with it.
        if (entre(0, 6) == 0) fecha += QStringLiteral(" 10:30:00");
        // Two decimals are always written: draws of 123 and 5 give "123.05".
        const QString importe = QString::number(entre(1, 99999)) + u'.' + QString::number(entre(0, 99)).rightJustified(2, u'0');
        // About one line in nine has a null seller rather than an empty code.
        const QVariant vendedor = entre(0, 8) == 0 ? QVariant() : QVariant(uno(kVendedores));
        // Arguments go account, date, side, amount, seller, voucher type, then the summary flag,
        // which is set on about one line in ten.
        b.linea(uno(kCuentas), fecha, uno(kLados), importe, vendedor, uno(kTipos), entre(0, 9) == 0 ? 1 : 0);
        // last_insert_rowid() names the row just inserted by b.linea, so each line gets an entry
        // number from 1 to 40, and duplicates are allowed.
        if (conAsiento) QVERIFY(b.sql("UPDATE MV_ASIENTOS SET Asiento = ? WHERE ID = last_insert_rowid()", {entre(1, 40)}));
    }
    // The stored list always holds A1, and may add FC and a lower-case "nc", while the journal
    // writes "NC" and both "FC" and "fc".
    QStringList tipos{"A1"};
    if (entre(0, 1)) tipos << "FC";
    if (entre(0, 1)) tipos << "nc";
    // Written as a quoted SQL list: {"A1", "nc"} becomes 'A1','nc'.
    b.definicion("PRUEBA", "'" + tipos.join("','") + "'");
    // Each pair is from/to. The pairs include a range ending in the letter D, one starting with a
    // trailing blank, and C..c-01, which differ only in case from catalogued codes.
    const std::pair<const char*, const char*> cuentas[] = {{"1", "D"}, {"1101", "2101"}, {"1103 ", "4101"}, {"C", "c-01"}};
    // Empty ends and the short codes "1" and "2" meet the four-digit and lettered seller codes in
    // kVendedores.
    const std::pair<const char*, const char*> vendedores[] = {{"", ""}, {"1", "2"}, {"", "3"}, {"0002", ""}};
    const auto [cD, cH] = cuentas[entre(0, 3)];
    const auto [vD, vH] = vendedores[entre(0, 3)];
    // The two dates use different text forms, d/M/yyyy and dd/MM/yyyy, so both go through the same
    // parameter parsing.
    ParametrosCorrida p = BaseRanking::parametros("PRUEBA", d.toString("d/M/yyyy"), h.toString("dd/MM/yyyy"), periodicidad, grupo, cD, cH);
    p.vendedorD = vD;
    p.vendedorH = vH;
    p.comprobantes = QStringLiteral("'A1'");  // not what the run reads: the stored list is
    // Every failure message starts with this text, so a failing row names its dates, ranges and
    // stored voucher list.
    const QString caso = QStringLiteral("%1..%2 cuentas %3..%4 vendedores %5..%6 comprobantes %7")
                             .arg(p.fechaD, p.fechaH, cD, cH, vD, vH, tipos.join(u','));
    QVERIFY2(b.corre(p).fin == FinCorrida::Completa, qPrintable(caso));
    const DatosReporte* datos = Reporte::instancia().datos();
    QVERIFY(datos);
    // datos->mostrado applies the report's sign to a stored total; the detail's totalMostrado must
    // give the same value for every group.
    for (const GrupoReporte& g : datos->grupos) {
        const DetalleGrupo det = detalleDe(p, g.codigo);
        const QString donde = caso + QStringLiteral(" grupo «%1»").arg(g.codigo);
        QVERIFY2(det.totalMostrado() == datos->mostrado(g.total),
                 qPrintable(donde + ": " + det.totalMostrado().textoSQL() + " en vez de " + datos->mostrado(g.total).textoSQL()));
        QCOMPARE(det.cantidad, det.lineas.size());
        Moneda suma;
        for (qsizetype i = 0; i < det.lineas.size(); ++i) {
            const LineaDetalle& l = det.lineas[i];
            suma += l.importe;
            QVERIFY2(l.fecha >= d && l.fecha <= h, qPrintable(donde + ": fecha " + l.fecha.toString()));
            // Credits carry negative amounts and debits positive ones, so the side follows from
            // the sign of the amount.
            QVERIFY2(l.haber == (l.importe < Moneda()), qPrintable(donde + ": lado " + l.lado()));
            QCOMPARE(l.asiento.isEmpty(), !conAsiento);
            // Lines must come in non-decreasing date order; equal dates may appear in any order.
            if (i > 0) QVERIFY2(det.lineas[i - 1].fecha <= l.fecha, qPrintable(donde + ": fuera del orden de fechas"));
        }
        // The plain sum of the signed amounts, before the display sign, is the detail's total.
        QCOMPARE(suma, det.total);
        QCOMPARE(det.detalle, g.detalle);
        QCOMPARE(det.invertido, datos->invertido);
    }
    // The script lists any event it did not expect in inesperados, and limpio() is false while
    // that list is not empty.
    QVERIFY2(b.guion.limpio(), qPrintable(b.guion.inesperados.join(" / ")));
}

// One group, one line per rule: what counts and what does not.
void TstDetalle::reglasDeLaCorrida() {
    BaseRanking b;
    catalogos(b);
    // With the Asiento column present, each line below gets an entry number that the rendered view
    // shows.
    QVERIFY(b.sql("ALTER TABLE MV_ASIENTOS ADD COLUMN Asiento INTEGER"));
    // By default a line has voucher type A1, is not a summary line and belongs to seller 0001,
    // which the range 1..2 below admits.
    const auto linea = [&](const QString& cuenta, const QString& fecha, const QString& lado, const QString& importe,
                           int asiento, const QString& tc = QStringLiteral("A1"), int resumen = 0, const QVariant& vendedor = QStringLiteral("0001")) {
        b.linea(cuenta, fecha, lado, importe, vendedor, tc, resumen);
        QVERIFY(b.sql("UPDATE MV_ASIENTOS SET Asiento = ? WHERE ID = last_insert_rowid()", {asiento}));
    };
    linea("1101", "2025-03-31", "D", "5", 9);            // Fecha Hasta: counted
    linea("1101", "2025-03-01", "H", "2", 7);            // Fecha Desde, a credit: counted
    linea("1101 ", "2025-03-01", "d", "1", 3);           // trailing blank: the same account
    linea("1101", "2025-04-01", "D", "100", 10);         // the day after: no
    linea("1101", "2025-03-31 08:00:00", "D", "200", 11);  // a time on the last day: no
    linea("1101", "2025-03-10", "D", "300", 12, "A1", 1);  // summary line: no
    linea("1101", "2025-03-10", "D", "400", 13, "XX");     // voucher type not chosen: no
    linea("1101", "2025-03-10", "D", "500", 14, "A1", 0, QStringLiteral("0009"));  // seller out of range: no
    linea("1102", "2025-03-10", "D", "600", 15);         // another account: no
    b.definicion("REGLAS", "'A1'");
    // The voucher list is stored as 'A1', and the run is weekly over March 2025.
    ParametrosCorrida p = BaseRanking::parametros("REGLAS", "1/3/2025", "31/3/2025", Periodos::Semanal);
    // The seller range 1..2 admits 0001 but rejects 0009, the case on the 0009 line.
    p.vendedorD = "1";
    p.vendedorH = "2";
    QCOMPARE(b.corre(p).fin, FinCorrida::Completa);
    const DetalleGrupo d = detalleDe(p, "1101");
    QStringList vistas;
    for (const LineaDetalle& l : d.lineas)
        vistas << QStringLiteral("%1 %2 %3 %4 %5").arg(Fechas::textoCorto(l.fecha), l.asiento, l.cuenta, l.lado(), l.importe.textoSQL());
    // The account keeps its trailing blank, hence the double space. The entry-3 line comes first
    // on 1 March although it was inserted after entry 7, and the total is 1 − 2 + 5 = 4.
    QCOMPARE(vistas, (QStringList{"01/03/2025 3 1101  Debe 1.0000", "01/03/2025 7 1101 Haber -2.0000", "31/03/2025 9 1101 Debe 5.0000"}));
    QCOMPARE(d.total, Moneda::desdeEntero(4));
    QCOMPARE(d.detalle, QStringLiteral("Caja"));
    // A daily ranking of the same range: a time of day never counts.
    linea("1101", "2025-03-15 09:00:00", "D", "50", 20);
    // The daily run still gives 4, so the line at 09:00 is left out.
    p.periodicidad = Periodos::Diario;
    QCOMPARE(b.corre(p).fin, FinCorrida::Completa);
    QCOMPARE(detalleDe(p, "1101").total, Moneda::desdeEntero(4));
    // The monthly run gives 54 = 4 + 50: the mid-month line with a time now counts, while the
    // 08:00 line on 31 March still does not.
    p.periodicidad = Periodos::Mensual;
    QCOMPARE(b.corre(p).fin, FinCorrida::Completa);
    QCOMPARE(detalleDe(p, "1101").total, Moneda::desdeEntero(54));
}

// The report's layout: a point on a group's row names the group; the
// header, the "Otros" line and the total line name none.
void TstDetalle::filaBajoUnPunto() {
    BaseRanking b;
    catalogos(b);
    // Every account gets 10 on the same day; 1102 gets 5 more, so it ranks first with 15.
    for (const char* c : {"1101", "1102", "1103", "2101", "4101"}) b.linea(c, "2025-02-10", "D", "10");
    b.linea("1102", "2025-02-11", "D", "5");
    b.definicion("FILAS", "'A1'");
    ParametrosCorrida p = BaseRanking::parametros("FILAS", "1/2/2025", "28/2/2025", Periodos::Mensual);
    // Only the two largest groups keep their own rows; the rest go into the "Otros" row.
    p.primeros = 2;
    QCOMPARE(ejecutaRanking(p).fin, FinCorrida::Completa);
    // Sending the report to "pantalla" records one DocumentoVista in the script instead of showing
    // a window.
    Reporte::instancia().emite(SolicitudReporte::deCorrida(p, "Empresa", "pantalla"));
    QCOMPARE(b.guion.vistas.size(), 1);
    const DocumentoVista doc = b.guion.vistas.last();
    const DatosReporte& datos = *Reporte::instancia().datos();
    QCOMPARE(datos.filas.size(), 3);  // two groups, then "Otros"
    QVERIFY(datos.filas[2].esOtros());
    QVERIFY(doc.filaEn && doc.grupoDeFila && doc.areasDeFila && doc.paginaDeFila);
    QVERIFY(!doc.abreGrupo);  // no query was offered
    // Rows 0 and 1 are groups, row 2 is "Otros" and row 3 is the total line, and all of them fit
    // on page 0.
    for (int fila = 0; fila <= 3; ++fila) {
        const int pagina = doc.paginaDeFila(fila);
        QCOMPARE(pagina, 0);
        const QList<QRectF> areas = doc.areasDeFila(pagina, fila);
        QVERIFY(!areas.isEmpty());
        QCOMPARE(doc.filaEn(pagina, areas.first().center()), fila);
        // A point just inside an area's top-left corner still hits the row, so the areas and the
        // hit test agree at the edges.
        QCOMPARE(doc.filaEn(pagina, areas.first().topLeft() + QPointF(1, 1)), fila);
        // Only group rows name a group; "Otros" and the total line give an empty code.
        QCOMPARE(doc.grupoDeFila(fila), fila < 2 ? datos.filas[fila].codigo : QString());
    }
    QCOMPARE(doc.grupoDeFila(0), QStringLiteral("1102"));  // the largest first
    const QRectF primera = doc.areasDeFila(0, 0).first();
    // A point at y = 20 is in the page's header.
    QCOMPARE(doc.filaEn(0, QPointF(primera.center().x(), 20)), -1);                       // the page's header
    QCOMPARE(doc.filaEn(0, QPointF(primera.center().x(), primera.top() - 3)), -1);        // the column titles
    QCOMPARE(doc.filaEn(0, QPointF(primera.left() - 5, primera.center().y())), -1);      // left of the table
    QCOMPARE(doc.filaEn(0, doc.areasDeFila(0, 3).first().bottomLeft() + QPointF(5, 2)), -1);  // under the total line
}

// The preview of a run that offers the query: Down selects the first
// group's row, Enter opens its detail through the seam.
void TstDetalle::vistaPreviaAbreElDetalle() {
    BaseRanking b;
    catalogos(b);
    b.linea("4101", "2025-02-10", "H", "70");
    b.linea("4101", "2025-02-12", "D", "20");
    b.linea("1101", "2025-02-12", "H", "5");
    b.definicion("VENTAS", "'A1'");
    const ParametrosCorrida p = BaseRanking::parametros("VENTAS", "1/2/2025", "28/2/2025", Periodos::Mensual);
    QCOMPARE(ejecutaRanking(p).fin, FinCorrida::Completa);
    SolicitudReporte s = SolicitudReporte::deCorrida(p, "Empresa", "pantalla");
    // Setting detalleGrupo is what makes the document offer abreGrupo. The lambda keeps its own
    // copy of p, so it stays usable after this function returns.
    s.detalleGrupo = [p](const QString& g) { return Detalle::lee(p, g); };
    Reporte::instancia().emite(s);
    QCOMPARE(b.guion.vistas.size(), 1);
    QVERIFY(b.guion.vistas.last().abreGrupo);
    // The unique_ptr owns the dialog and deletes it when the test ends.
    std::unique_ptr<QDialog> vista(VistaPrevia::crea(b.guion.vistas.last()));
    vista->show();
    QVERIFY(QTest::qWaitForWindowExposed(vista.get()));
    QWidget* foco = vista->focusWidget();
    QVERIFY(foco);
    // No row is selected yet, so Return opens nothing.
    QTest::keyClick(foco, Qt::Key_Return);  // nothing selected yet: nothing opens
    QCOMPARE(b.guion.detalles.size(), 0);
    QTest::keyClick(foco, Qt::Key_Down);
    QTest::keyClick(foco, Qt::Key_Return);
    QCOMPARE(b.guion.detalles.size(), 1);
    const DetalleGrupo& d = b.guion.detalles.first();
    QCOMPARE(d.grupo, QStringLiteral("4101"));
    QCOMPARE(d.detalle, QStringLiteral("Ventas"));
    QVERIFY(d.invertido);  // credits exceed debits: the report shows Haber − Debe
    // 4101 has a credit of 70 and a debit of 20: two lines, shown as 70 − 20 = 50.
    QCOMPARE(d.lineas.size(), 2);
    QCOMPARE(d.totalMostrado(), Moneda::desdeEntero(50));
    // The row's total is 50, and it heads the report because it is larger than 1101's 5.
    QCOMPARE(d.totalMostrado(), Reporte::instancia().datos()->filas.first().total);
    // Down again: the next group's row; Up back to the first.
    QTest::keyClick(foco, Qt::Key_Down);
    QTest::keyClick(foco, Qt::Key_Return);
    // The second Down moves the selection to 1101, the second row, and Return opens it as the
    // second detail.
    QCOMPARE(b.guion.detalles.last().grupo, QStringLiteral("1101"));
    // A double click on the first row of the page image opens that group.
    auto* hoja = vista->findChild<QLabel*>("hoja");
    QVERIFY(hoja);
    // QTRY_VERIFY polls until the page image has been drawn into the label.
    QTRY_VERIFY(!hoja->pixmap().isNull());
    const QSizeF pm = hoja->pixmap().deviceIndependentSize(), pt = b.guion.vistas.last().tamanoPagina;
    // Scale from page points to pixmap pixels, keeping the aspect ratio: a 600×800 pixmap of a
    // 595×842 page gives min(1.008, 0.950) = 0.950.
    const double escala = std::min(pm.width() / pt.width(), pm.height() / pt.height());
    // The label centres the pixmap inside itself, and the page is centred inside the pixmap; the
    // two offsets add up to the page's origin in label coordinates.
    const QPointF origen((hoja->width() - pm.width()) / 2 + (pm.width() - pt.width() * escala) / 2,
                         (hoja->height() - pm.height()) / 2 + (pm.height() - pt.height() * escala) / 2);
    const QRectF fila = b.guion.vistas.last().areasDeFila(0, 0).first();
    QTest::mouseDClick(hoja, Qt::LeftButton, {}, (origen + fila.center() * escala).toPoint());
    // A third detail is opened, after the two opened by keyboard.
    QCOMPARE(b.guion.detalles.size(), 3);
    QCOMPARE(b.guion.detalles.last().grupo, QStringLiteral("4101"));
    // The total line opens nothing.
    const QRectF total = b.guion.vistas.last().areasDeFila(0, 2).first();
    QTest::mouseDClick(hoja, Qt::LeftButton, {}, (origen + total.center() * escala).toPoint());
    QCOMPARE(b.guion.detalles.size(), 3);
    QVERIFY(b.guion.limpio());
}

// A query that fails goes through the program's error convention
// (procedure "DetalleGrupo"): abort shows nothing, retry runs it again.
void TstDetalle::fallaDeLaConsulta() {
    BaseRanking b;
    catalogos(b);
    b.linea("4101", "2025-02-10", "H", "70");
    b.definicion("VENTAS", "'A1'");
    const ParametrosCorrida p = BaseRanking::parametros("VENTAS", "1/2/2025", "28/2/2025", Periodos::Mensual);
    QCOMPARE(ejecutaRanking(p).fin, FinCorrida::Completa);
    SolicitudReporte s = SolicitudReporte::deCorrida(p, "Empresa", "pantalla");
    int llamadas = 0;
    // Only the first call throws; later calls read normally, and llamadas counts every attempt.
    s.detalleGrupo = [&](const QString& g) -> DetalleGrupo {
        if (++llamadas == 1) throw ErrorRC(ErrorRC::DatoInvalido, "sin diario");
        return Detalle::lee(p, g);
    };
    Reporte::instancia().emite(s);
    const DocumentoVista doc = b.guion.vistas.last();
    // The script answers the error raised under procedure "DetalleGrupo" with Abortar.
    b.guion.error(Respuesta::Abortar, "DetalleGrupo");
    doc.abreGrupo("4101");
    QVERIFY(b.guion.detalles.isEmpty());
    // The counter is reset, so the first attempt throws again; under Reintentar the second attempt
    // succeeds, which makes two calls and one detail.
    llamadas = 0;
    b.guion.error(Respuesta::Reintentar, "DetalleGrupo");
    doc.abreGrupo("4101");
    QCOMPARE(llamadas, 2);
    QCOMPARE(b.guion.detalles.size(), 1);
    QCOMPARE(b.guion.detalles.first().totalMostrado(), Moneda::desdeEntero(70));
    QVERIFY2(b.guion.limpio(), qPrintable(b.guion.inesperados.join(" / ")));
}

// The window: the lines with negatives in red, the total as the report
// shows it, copy to the clipboard and save.
void TstDetalle::ventanaDelDetalle() {
    // A credit of −1500 and a debit of 200 give −1300, which the window shows as 1.300,00 under
    // "Haber − Debe".
    const DetalleGrupo d = detalleDeEnero(
        "Ventas",
        {LineaDetalle{QDate(2025, 1, 2), "15", "4101", "FC", "0001", true, Moneda::desdeEntero(-1500)},
         LineaDetalle{QDate(2025, 1, 9), "16", "4101", "NC", "0002", false, Moneda::desdeEntero(200)}},
        Moneda::desdeEntero(-1300));
    QTemporaryDir dir;
    QString pedido;
    // The save callback gets the suggested file name and returns a path with no extension; the
    // saved files are then expected at that path with .csv and .xlsx added.
    std::unique_ptr<QDialog> v(VentanaDetalle::crea(d, nullptr, [&](const QString&, const QString& sugerido, const QString&) {
        pedido = sugerido;
        return dir.filePath("guardado");
    }));
    QVERIFY(v->windowTitle().contains("4101 — Ventas"));
    auto* tabla = v->findChild<QTableView*>("lineas");
    QVERIFY(tabla);
    const QAbstractItemModel* m = tabla->model();
    QCOMPARE(m->rowCount(), 2);
    QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("02/01/2025"));
    // Column 5 is the amount, written with a point between thousands and a comma before the
    // decimals.
    QCOMPARE(m->index(0, 5).data().toString(), QStringLiteral("-1.500,00"));
    QCOMPARE(m->index(0, 5).data(Qt::ForegroundRole).value<QColor>(), Dibujo::colorNegativo());
    // A positive amount sets no foreground colour at all.
    QVERIFY(!m->index(1, 5).data(Qt::ForegroundRole).isValid());
    QVERIFY(m->index(0, 5).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
    QCOMPARE(m->index(1, 4).data().toString(), QStringLiteral("Debe"));
    auto* total = v->findChild<QLabel*>("total");
    QVERIFY(total->text().contains("Total (Haber − Debe)") && total->text().contains("1.300,00"));
    // Finds a button by its text with the '&' shortcut markers removed, or gives nullptr when no
    // button matches.
    const auto boton = [&](const QString& texto) {
        for (QPushButton* b : v->findChildren<QPushButton*>())
            if (b->text().remove(u'&') == texto) return b;
        return static_cast<QPushButton*>(nullptr);
    };
    QApplication::clipboard()->clear();
    boton("Copiar")->click();
    // With no row selected, Copiar puts every line on the clipboard; after row 1 is selected, the
    // Copy shortcut puts only that row there.
    QCOMPARE(QApplication::clipboard()->text(), SalidaDetalle::textoTabulado(d));
    tabla->selectRow(1);
    QTest::keySequence(tabla, QKeySequence::Copy);
    QCOMPARE(QApplication::clipboard()->text(), SalidaDetalle::textoTabulado(d, {1}));
    boton("Guardar CSV")->click();
    QVERIFY(pedido.endsWith("Detalle 4101.csv"));
    QFile csv(dir.filePath("guardado.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QCOMPARE(csv.readAll(), SalidaDetalle::textoCsv(d));
    boton("Guardar Excel")->click();
    QVERIFY(QFile::exists(dir.filePath("guardado.xlsx")));
    v->show();
    QVERIFY(QTest::qWaitForWindowExposed(v.get()));
    // Escape in the table closes the window.
    QTest::keyClick(tabla, Qt::Key_Escape);
    QVERIFY(!v->isVisible());
}

// CSV and XLSX of a detail read back; the clipboard's text.
void TstDetalle::archivosDelDetalle() {
    // Amounts are given in ten-thousandths: −1234.5678 plus 1000 gives a total of −234.5678. The
    // first line has no seller, the second has no entry, and its voucher type starts with "=".
    const DetalleGrupo d = detalleDeEnero(
        "Ventas; mostrador",
        {LineaDetalle{QDate(2025, 1, 2), "15", "4101", "FC", "", true, Moneda::desdeDiezmilesimos(-12345678)},
         LineaDetalle{QDate(2025, 1, 9), "", "4101", "=NC", "0002", false, Moneda::desdeEntero(1000)}},
        Moneda::desdeDiezmilesimos(-12345678 + 10000000));
    QTemporaryDir dir;
    const QString csv = dir.filePath("d.csv");
    SalidaDetalle::guarda(d, csv);
    QFile f(csv);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The file must begin with these three bytes; they are skipped before the text is compared.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // The CSV uses semicolons, CRLF line ends and comma decimals rounded to two places (−1234.5678
    // becomes −1234,57). "=NC" gains a leading apostrophe, and the footer puts its label under
    // Lado and the shown total under Importe.
    QCOMPARE(QString::fromUtf8(bytes.mid(3)),
             QStringLiteral("Fecha;Asiento;Cuenta;Comprobante;Lado;Importe;Vendedor\r\n"
                            "02/01/2025;15;4101;FC;Haber;-1234,57;\r\n"
                            "09/01/2025;;4101;'=NC;Debe;1000,00;0002\r\n"
                            ";;;;Total (Haber − Debe);234,57;\r\n"));
    // The tab-separated text keeps "=NC" as it is and uses LF; with a selection it holds the
    // header and the selected rows only.
    QCOMPARE(SalidaDetalle::textoTabulado(d, {1}),
             QStringLiteral("Fecha\tAsiento\tCuenta\tComprobante\tLado\tImporte\tVendedor\n09/01/2025\t\t4101\t=NC\tDebe\t1000,00\t0002\n"));
    QVERIFY(SalidaDetalle::textoTabulado(d).endsWith("\t\t\t\tTotal (Haber − Debe)\t234,57\t\n"));
    const QString xlsx = dir.filePath("d.xlsx");
    SalidaDetalle::guarda(d, xlsx);
    // The external unzip tool must be on PATH; -p writes one member of the xlsx archive to
    // standard output.
    QProcess unzip;
    unzip.start("unzip", {"-p", xlsx, "xl/sharedStrings.xml"});
    QVERIFY(unzip.waitForFinished(60000));
    const QString textos = QString::fromUtf8(unzip.readAllStandardOutput());
    for (const char* t : {"Detalle de cuenta 4101 — Ventas; mostrador", "Fecha", "Importe", "Haber", "=NC", "Total (Haber − Debe)"})
        QVERIFY2(textos.contains(QString::fromUtf8(t)), t);
    unzip.start("unzip", {"-p", xlsx, "xl/worksheets/sheet1.xml"});
    QVERIFY(unzip.waitForFinished(60000));
    const QString hoja = QString::fromUtf8(unzip.readAllStandardOutput());
    // The sheet stores amounts with all four decimals, unlike the CSV's two.
    QVERIFY(hoja.contains("<v>-1234.5678</v>"));
    QVERIFY(hoja.contains("<v>234.5678</v>"));
    QVERIFY(hoja.contains("<v>45659</v>"));  // 02/01/2025 as a date serial
    // An unsupported extension throws ErrorRC and leaves no file behind.
    QVERIFY_THROWS_EXCEPTION(ErrorRC, SalidaDetalle::guarda(d, dir.filePath("d.pdf")));
    QVERIFY(!QFile::exists(dir.filePath("d.pdf")));
}

void TstDetalle::lineaDeComandos_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("estado");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("escrito");
    // Successful rows exit with 0, usage errors with 2, and an unknown group with 4. The error
    // column is a fragment that standard error must contain, and it is empty for successful rows.
    QTest::newRow("csv") << QStringList{"--ejecutar", "VENDEDORES", "--detalle", "0002", "--salida", "d.csv"} << 0 << "" << true;
    QTest::newRow("xlsx") << QStringList{"--ejecutar", "VENDEDORES", "--detalle", "0002", "--salida", "d.xlsx"} << 0 << "" << true;
    QTest::newRow("grupo desconocido") << QStringList{"--ejecutar", "VENDEDORES", "--detalle", "9999", "--salida", "d.csv"} << 4
                                       << "no tiene el grupo «9999»" << false;
    QTest::newRow("pdf") << QStringList{"--ejecutar", "VENDEDORES", "--detalle", "0002", "--salida", "d.pdf"} << 2
                         << "archivo .csv o .xlsx" << false;
    QTest::newRow("sin salida") << QStringList{"--ejecutar", "VENDEDORES", "--detalle", "0002"} << 2 << "--salida" << false;
    QTest::newRow("sin grupo") << QStringList{"--ejecutar", "VENDEDORES", "--detalle", " "} << 2 << "falta el código del grupo" << false;
    QTest::newRow("sin ejecutar") << QStringList{"--listar", "--detalle", "0002"} << 2
                                  << "--detalle solo se usa con --ejecutar" << false;
}

// The binary: the group's lines instead of the report; their total is the
// one the report's CSV holds for the group (with the report's sign).
void TstDetalle::lineaDeComandos() {
    QFETCH(QStringList, args);
    QFETCH(int, estado);
    QFETCH(QString, error);
    QFETCH(bool, escrito);
    // Static, so the demo database is built only once and shared by every row of this test until
    // the program ends.
    static QTemporaryDir dir;
    const QString demo = dir.filePath("demo.sqlite");
    if (!QFile::exists(demo)) {
        QProcess p;
        // The demo is generated with 3000 lines from seed 11, so every row reads the same journal.
        p.start(binario("crear-demo"), {demo, "--lineas", "3000", "--semilla", "11"});
        QVERIFY(p.waitForFinished(120000) && p.exitCode() == 0);
    }
    // The connection string is always passed as the last argument.
    const QString conexion = "@Server=sqlite;@DbName=" + demo + ";";
    const auto corre = [&](const QStringList& a) {
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(binario("ranking-cuentas"), a + QStringList{conexion});
        // The result of the wait is not checked; the exit code and standard error are read either
        // way.
        p.waitForFinished(120000);
        return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAllStandardError()));
    };
    // The output name is resolved inside the temporary directory, which is also the binary's
    // working directory, so relative names land there.
    const QString salida = args.contains("--salida") ? dir.filePath(args.at(args.indexOf("--salida") + 1)) : QString();
    // Any file left from an earlier row is removed, so the existence check reflects this run only.
    if (!salida.isEmpty()) QFile::remove(salida);
    const auto [codigo, err] = corre(args);
    QVERIFY2(codigo == estado, qPrintable(err));
    QVERIFY2(err.contains(error), qPrintable(err));
    QCOMPARE(!salida.isEmpty() && QFile::exists(salida), escrito);
    // Only rows that wrote a CSV go on to compare it with the report's CSV.
    if (!escrito || !salida.endsWith(".csv")) return;
    // The report's CSV of the same run: the group's stored total and the general total.
    QCOMPARE(corre({"--ejecutar", "VENDEDORES", "--salida", dir.filePath("r.csv")}).first, 0);
    QFile r(dir.filePath("r.csv")), d(salida);
    QVERIFY(r.open(QIODevice::ReadOnly) && d.open(QIODevice::ReadOnly));
    const QStringList lineasReporte = QString::fromUtf8(r.readAll()).split("\r\n");
    const QStringList lineasDetalle = QString::fromUtf8(d.readAll()).split("\r\n", Qt::SkipEmptyParts);
    QString totalGrupo, totalGeneral;
    for (const QString& l : lineasReporte) {
        const QStringList c = l.split(u';');
        // Rows with six fields are the report's lines: a group's row has its code in column 0, the
        // general total row has its label in column 1, and both keep the total in column 5.
        if (c.size() == 6 && c[0] == "0002") totalGrupo = c[5];
        if (c.size() == 6 && c[1] == "Total general") totalGeneral = c[5];
    }
    QVERIFY(!totalGrupo.isEmpty() && !totalGeneral.isEmpty());
    // A negative general total is taken to mean the report shows Haber − Debe.
    const bool invertido = totalGeneral.startsWith(u'-');
    // Comma decimals become points before parsing, and desdeTexto's result is dereferenced without
    // a check.
    const Moneda guardado = *Moneda::desdeTexto(QString(totalGrupo).replace(u',', u'.'));
    const QStringList pie = lineasDetalle.last().split(u';');
    // The detail's footer carries the sign label in column 4 and the shown total in column 5.
    QCOMPARE(pie.value(4), invertido ? QStringLiteral("Total (Haber − Debe)") : QStringLiteral("Total (Debe − Haber)"));
    QCOMPARE(*Moneda::desdeTexto(pie.value(5).replace(u',', u'.')), invertido ? -guardado : guardado);
    // Besides the header and the footer, at least two lines must remain, and each of them must
    // name seller 0002 in column 6.
    QVERIFY(lineasDetalle.size() > 3);
    for (const QString& l : lineasDetalle.mid(1, lineasDetalle.size() - 2)) QCOMPARE(l.split(u';').value(6), QStringLiteral("0002"));
}

// Because QApplication is included, QTEST_MAIN creates a QApplication, which the widget, clipboard
// and preview tests need.
QTEST_MAIN(TstDetalle)
#include "tst_detalle.moc"

// The ranking run: periods, voucher lists, statement texts, report texts,
// and whole runs on a small accounting database (amounts, totals,
// descriptions, users, cancel, failures).
#include "tst_ranking_fixture.h"
#include "ranking/Comprobantes.h"
#include "ranking/ConsultasRanking.h"
#include "ranking/Periodos.h"
#include "base/Fechas.h"
#include <QFile>
#include <QTest>

namespace {
// Parses a day/month/year text and dereferences the result without checking it, so every text
// passed here must be a valid date.
QDate f(const char* dma) { return *Fechas::parsea(QLatin1String(dma)); }
// Formats a period as "dd/MM/yyyy-dd/MM/yyyy", the form the expected lists below are written in.
QString tramo(const Periodos::Periodo& p) {
    return p.desde.toString(QStringLiteral("dd/MM/yyyy")) + u'-' + p.hasta.toString(QStringLiteral("dd/MM/yyyy"));
}
// Builds a Moneda from text by dereferencing the parse result unchecked, so only well-formed
// amounts may be passed.
Moneda m(const char* t) { return *Moneda::desdeTexto(QLatin1String(t)); }
}  // namespace

// Fails the first time it is asked and removes the cause before answering.
class InteraccionQueRepara : public InteraccionGuionada {
public:
    // Called after every error the scripted base answers, not only the first; an empty function is
    // skipped.
    std::function<void()> repara;
    int muestraError(const ErrorRC& e, const QString& procedimiento) override {
        // The base class picks the scripted answer first; the repair then runs before that answer
        // goes back to the caller, so a Reintentar finds the cause already gone.
        const int r = InteraccionGuionada::muestraError(e, procedimiento);
        if (repara) repara();
        return r;
    }
};

// QTest runs each private slot as a test; a slot named with "_data" fills the rows that the slot
// of the same name then reads with QFETCH.
class TstRanking : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void periodos_data();
    void periodos();
    void periodosArrastranFinDeMes();
    void periodoDeUnaLinea();
    void comprobantes_data();
    void comprobantes();
    void consultaDelServidor();
    void solicitudReporte_data();
    void solicitudReporte();
    void parametrosDeDefinicion();

    void ejemploTrabajadoConLineaEnFechaH_data();
    void ejemploTrabajadoConLineaEnFechaH();
    void importes();
    void limiteSemanal();
    void filtroVendedor_data();
    void filtroVendedor();
    void agrupadoPorVendedor();
    void totalesYDetalles();
    void dosUsuarios();
    void sinDefinicion();
    void cancelarNo();
    void cancelarSi();
    void fallaReintentada();
    void fallaIgnorada();
    void fallaAbandonada_data();
    void fallaAbandonada();
};

// ------------------------------------------------------------------ periods

void TstRanking::periodos_data() {
    // The periodicity is passed as a plain int so that out-of-range values such as 7 can be tested
    // as well as the named ones.
    QTest::addColumn<int>("periodicidad");
    QTest::addColumn<QString>("desde");
    QTest::addColumn<QString>("hasta");
    QTest::addColumn<int>("cuantos");
    QTest::addColumn<QStringList>("tramos");  // the first ones and the last one (no gaps between)
    // The names of the periodicities, indexed by their number, are used to build row names for the
    // cases generated in loops.
    const QStringList n = Periodos::textos();
    // 1 January to 31 March 2005.
    QTest::newRow("Diario") << 0 << "1/1/2005" << "31/3/2005" << 90
                            << QStringList{"01/01/2005-01/01/2005", "02/01/2005-02/01/2005", "31/03/2005-31/03/2005"};
    // Weekly periods share their boundary day: 1/1 + 7 = 8/1, and twelve steps reach 26/3, so the
    // thirteenth period is cut at the range end, 31/3.
    QTest::newRow("Semanal") << 1 << "1/1/2005" << "31/3/2005" << 13
                             << QStringList{"01/01/2005-08/01/2005", "08/01/2005-15/01/2005", "26/03/2005-31/03/2005"};
    // Fourteen-day steps from 1/1 give 15/1, 29/1, 12/2, 26/2, 12/3 and 26/3; the seventh period
    // is cut short at 31/3, so every period is listed here.
    QTest::newRow("Quicenal") << 2 << "1/1/2005" << "31/3/2005" << 7
                              << QStringList{"01/01/2005-15/01/2005", "15/01/2005-29/01/2005", "29/01/2005-12/02/2005",
                                             "12/02/2005-26/02/2005", "26/02/2005-12/03/2005", "12/03/2005-26/03/2005",
                                             "26/03/2005-31/03/2005"};
    QTest::newRow("Mensual") << 3 << "1/1/2005" << "31/3/2005" << 3
                             << QStringList{"01/01/2005-01/02/2005", "01/02/2005-01/03/2005", "01/03/2005-31/03/2005"};
    // Periodicities 4 to 6 are longer than the three-month range, so each yields one period that
    // covers the whole range.
    for (int i = 4; i <= 6; ++i)
        QTest::newRow(qPrintable(n[i])) << i << "1/1/2005" << "31/3/2005" << 1 << QStringList{"01/01/2005-31/03/2005"};
    // A one-day range yields exactly one period of that day under every periodicity.
    for (int i = 0; i <= 6; ++i)
        QTest::newRow(qPrintable(n[i] + QStringLiteral(" un día"))) << i << "15/5/2005" << "15/5/2005" << 1
                                                                    << QStringList{"15/05/2005-15/05/2005"};
    // A monthly run over only ten days gives one period truncated at the range end.
    QTest::newRow("Mensual de diez días") << 3 << "1/5/2005" << "10/5/2005" << 1 << QStringList{"01/05/2005-10/05/2005"};
    // A start after the end yields no periods at all, as does an unknown periodicity in the last
    // row.
    QTest::newRow("Semanal desde después de hasta") << 1 << "2/5/2005" << "1/5/2005" << 0 << QStringList{};
    QTest::newRow("Diario desde después de hasta") << 0 << "2/5/2005" << "1/5/2005" << 0 << QStringList{};
    QTest::newRow("periodicidad inválida") << 7 << "1/1/2005" << "31/3/2005" << 0 << QStringList{};
}

void TstRanking::periodos() {
    QFETCH(int, periodicidad);
    QFETCH(QString, desde);
    QFETCH(QString, hasta);
    QFETCH(int, cuantos);
    QFETCH(QStringList, tramos);
    const auto ps = Periodos::calcula(periodicidad, *Fechas::parsea(desde), *Fechas::parsea(hasta));
    QCOMPARE(int(ps.size()), cuantos);
    // With no periods expected, tramos is empty and there is nothing further to index.
    if (cuantos == 0) return;
    // All listed spans but the last are matched to the first periods in order; the last listed
    // span is always matched to the final period, whatever the count.
    for (int i = 0; i + 1 < tramos.size(); ++i) QCOMPARE(tramo(ps[size_t(i)]), tramos[i]);
    QCOMPARE(tramo(ps.back()), tramos.last());
    // Periods follow each other without gaps and never pass the end.
    for (size_t i = 1; i < ps.size(); ++i)
        QCOMPARE(ps[i].desde, periodicidad == 0 ? ps[i - 1].hasta.addDays(1) : ps[i - 1].hasta);
}

void TstRanking::periodosArrastranFinDeMes() {
    // Collects only the end date of each period computed for the given periodicity and range.
    auto ends = [](int per, const char* d, const char* h) {
        QStringList r;
        for (const auto& p : Periodos::calcula(per, f(d), f(h))) r << p.hasta.toString(QStringLiteral("dd/MM/yyyy"));
        return r;
    };
    // Starting on 31/1/2005, the first monthly end is clamped to 28/02, and that day 28 carries to
    // every later end; the final period is cut at 15/06. The mid(0, 4) keeps the four clamped ends
    // before the range end is appended.
    QCOMPARE(ends(3, "31/1/2005", "15/6/2005"),
             (QStringList{"28/02/2005", "28/03/2005", "28/04/2005", "28/05/2005", "28/06/2005"}.mid(0, 4) << "15/06/2005"));
    // In a leap year the clamp gives 29/02, and day 29 then carries forward.
    QCOMPARE(ends(3, "31/1/2024", "10/5/2024"), (QStringList{"29/02/2024", "29/03/2024", "29/04/2024", "10/05/2024"}));
    // Periodicity 4 steps three months at a time: from 30/11/2004 the first end clamps to
    // 28/02/2005, and day 28 carries on to May, August and November.
    QCOMPARE(ends(4, "30/11/2004", "1/12/2005"), (QStringList{"28/02/2005", "28/05/2005", "28/08/2005", "28/11/2005", "01/12/2005"}));
    // Periodicity 6 steps a year: 29/2/2024 plus one year clamps to 28/02/2025, which then carries
    // to 2026.
    QCOMPARE(ends(6, "29/2/2024", "1/6/2026"), (QStringList{"28/02/2025", "28/02/2026", "01/06/2026"}));
}

void TstRanking::periodoDeUnaLinea() {
    const auto sem = Periodos::calcula(Periodos::Semanal, f("1/1/2005"), f("31/3/2005"));
    // The assigner maps a line's date to the index of its period; the second argument marks a date
    // that carries a time of day, and -1 means no period.
    const Periodos::Asignador a(Periodos::Semanal, sem);
    // 7/1 lies inside the first weekly period, which runs from 1/1 to 8/1.
    QCOMPARE(a.indice(f("7/1/2005"), false), 0);
    QCOMPARE(a.indice(f("8/1/2005"), false), 1);  // a shared boundary belongs to the later period
    QCOMPARE(a.indice(f("1/1/2005"), false), 0);
    QCOMPARE(a.indice(f("31/3/2005"), false), 12);  // the range's end closes the last period
    QCOMPARE(a.indice(f("31/3/2005"), true), -1);   // ... but 10:00 on that day is after it
    QCOMPARE(a.indice(f("30/3/2005"), true), 12);
    // Dates before the first period or after the last one get -1.
    QCOMPARE(a.indice(f("31/12/2004"), false), -1);
    QCOMPARE(a.indice(f("1/4/2005"), false), -1);
    const auto dia = Periodos::calcula(Periodos::Diario, f("1/1/2005"), f("31/1/2005"));
    const Periodos::Asignador d(Periodos::Diario, dia);
    // Daily periods are one per day, so 5 January is index 4.
    QCOMPARE(d.indice(f("5/1/2005"), false), 4);
    QCOMPARE(d.indice(f("5/1/2005"), true), -1);  // FECHA <= the day itself leaves out a time of day
    // With no periods, every date maps to -1.
    const Periodos::Asignador vacio(Periodos::Mensual, {});
    QCOMPARE(vacio.indice(f("5/1/2005"), false), -1);
}

// ------------------------------------------------------------ voucher lists

void TstRanking::comprobantes_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valida");
    QTest::addColumn<QStringList>("codigos");
    QTest::newRow("dos") << "'A1','NC'" << true << QStringList{"A1", "NC"};
    QTest::newRow("uno") << "'FA'" << true << QStringList{"FA"};
    QTest::newRow("blancos alrededor") << " 'A1' , 'NC' " << true << QStringList{"A1", "NC"};
    QTest::newRow("blanco final en un código") << "'A1 ','NC'" << true << QStringList{"A1", "NC"};
    QTest::newRow("vacía") << "" << false << QStringList{};
    QTest::newRow("solo blancos") << "   " << false << QStringList{};
    QTest::newRow("sin comillas") << "A1,NC" << false << QStringList{};
    QTest::newRow("coma final") << "'A1','NC'," << false << QStringList{};
    QTest::newRow("comilla doblada") << "'A1''NC'" << false << QStringList{};
    QTest::newRow("código sin comillas") << "'A1', NC" << false << QStringList{};
    QTest::newRow("inyección") << "'A1') OR (1=1" << false << QStringList{};
    QTest::newRow("código vacío") << "'A1',''" << false << QStringList{};
    QTest::newRow("sin cierre") << "'A1" << false << QStringList{};
}

void TstRanking::comprobantes() {
    QFETCH(QString, texto);
    QFETCH(bool, valida);
    QFETCH(QStringList, codigos);
    QString motivo;
    // The reason is written only on failure; each invalid row checks that it is not left empty.
    const auto r = Comprobantes::lee(texto, &motivo);
    QCOMPARE(r.has_value(), valida);
    if (valida) {
        // Codes come back without the quotes and with blanks around and after them removed, as the
        // "blanco final" row shows.
        QCOMPARE(*r, codigos);
        // Writing the list back as text and reading it again must give the same codes.
        QCOMPARE(*Comprobantes::lee(Comprobantes::texto(*r)), codigos);
    } else {
        QVERIFY(!motivo.isEmpty());
    }
}

// -------------------------------------------------------- statement texts

void TstRanking::consultaDelServidor() {
    using namespace ConsultasRanking;
    // The server gets one aggregate query: only sums per key and date travel.
    auto s = movimientos(Motor::SQLServer, Agrupacion::Cuenta, {"A1", "NC "}, "1101 ", "4999", " 2", "", f("1/1/2005"),
                         f("31/3/2005"));
    // Lines on the 'H' side are summed with their sign flipped; summary lines are excluded, and
    // each voucher type gets its own placeholder.
    QCOMPARE(s.sql, QStringLiteral(
        "SELECT Cuenta, FECHA, SUM(CASE WHEN UPPER([DEBE-HABER]) = 'H' THEN -IMPORTE ELSE IMPORTE END) AS IMPORTE"
        " FROM MV_ASIENTOS WHERE (EsResumen = 0) AND TC IN (?,?) AND Cuenta >= ? AND Cuenta <= ?"
        " AND FECHA >= ? AND FECHA <= ? AND IdVendedor >= ? GROUP BY Cuenta, FECHA"));
    // Values are trimmed ("NC " gives "NC", "1101 " gives "1101"), and the seller " 2" is padded
    // to four digits as "0002"; an empty upper seller bound adds no condition.
    QCOMPARE(s.params, (QVariantList{"A1", "NC", "1101", "4999", f("1/1/2005"), f("31/3/2005"), "0002"}));
    // Grouping by seller replaces the seller range with IdVendedor IS NOT NULL, so the bounds "1"
    // and "3" are not sent as parameters here.
    s = movimientos(Motor::SQLServer, Agrupacion::Vendedor, {"FC"}, " 1101 ", "4999", "1", "3", f("1/1/2005"),
                    f("31/3/2005"));
    QCOMPARE(s.sql, QStringLiteral(
        "SELECT IdVendedor, FECHA, SUM(CASE WHEN UPPER([DEBE-HABER]) = 'H' THEN -IMPORTE ELSE IMPORTE END) AS IMPORTE"
        " FROM MV_ASIENTOS WHERE (EsResumen = 0) AND TC IN (?) AND Cuenta >= ? AND Cuenta <= ?"
        " AND FECHA >= ? AND FECHA <= ? AND IdVendedor IS NOT NULL GROUP BY IdVendedor, FECHA"));
    QCOMPARE(s.params, (QVariantList{"FC", "1101", "4999", f("1/1/2005"), f("31/3/2005")}));
    // The embedded engine streams the lines in index order, amounts as integers.
    s = movimientos(Motor::SQLite, Agrupacion::Cuenta, {"A1"}, "1", "2", "", "7", f("1/1/2005"), f("31/3/2005"));
    QVERIFY(s.sql.endsWith(QLatin1String("AND IdVendedor <= ? ORDER BY Cuenta, FECHA")));
    QVERIFY(s.sql.contains(QLatin1String("CAST(ROUND(IMPORTE * 10000) AS INTEGER)")));
    // The upper seller bound "7" is padded to "0007" and is the last parameter.
    QCOMPARE(s.params.last(), QVariant("0007"));
    // No value is ever part of a text.
    auto g = listaGrupos(Agrupacion::Vendedor, "", "", "", "12");
    // Only the bounds that are given add a HAVING condition; the seller bound "12" goes in as
    // "0012".
    QCOMPARE(g.sql, QStringLiteral("SELECT IdVendedor  From MV_ASIENTOS  GROUP BY IdVendedor HAVING (IdVendedor IS NOT NULL)"
                                   " and (LTRIM(RTRIM(IdVendedor)) <> '') and (IdVendedor <= ?)"));
    QCOMPARE(g.params, QVariantList{"0012"});
    g = listaGrupos(Agrupacion::Cuenta, " 11 ", "2' OR '1'='1", "", "");
    QCOMPARE(g.sql, QStringLiteral("SELECT Codigo  From MA_CUENTAS  GROUP BY Codigo HAVING (Codigo >= ?) and (Codigo <= ?)"));
    // Account bounds lose only their trailing blanks, so " 11 " becomes " 11", and a text with
    // quotes is passed unchanged as a parameter.
    QCOMPARE(g.params, (QVariantList{" 11", "2' OR '1'='1"}));
}

// ------------------------------------------------------------ report texts

void TstRanking::solicitudReporte_data() {
    QTest::addColumn<int>("modelo");
    QTest::addColumn<QString>("plantilla");
    // A chart model of -1, or one beyond the list as in the last row, falls back to the first
    // template.
    QTest::newRow("ninguno") << -1 << "Rp_RankingCtaTGP1";
    QTest::newRow("0") << 0 << "Rp_RankingCtaTGP1";
    QTest::newRow("1") << 1 << "Rp_RankingCtaTGP2";
    QTest::newRow("2") << 2 << "Rp_RankingCtaTGP3";
    QTest::newRow("3") << 3 << "Rp_RankingCtaTG1";
    QTest::newRow("4") << 4 << "Rp_RankingCtaTG2";
    QTest::newRow("5") << 5 << "Rp_RankingCtaTG3";
    QTest::newRow("6") << 6 << "Rp_RankingCtaTGP4";
    QTest::newRow("fuera de la lista") << 7 << "Rp_RankingCtaTGP1";
}

void TstRanking::solicitudReporte() {
    QFETCH(int, modelo);
    QFETCH(QString, plantilla);
    // The run's name keeps its trailing blank in the request, while the date texts are trimmed in
    // the parameter line checked below.
    ParametrosCorrida p = BaseRanking::parametros(QStringLiteral("D'Ventas "), QStringLiteral(" 1/1/05"),
                                                  QStringLiteral("31/3/05 "), Periodos::Mensual);
    p.modeloGrafico = modelo;
    // With no user set in the parameters, the request takes the session's current user.
    Sesion::UsuarioActual = QStringLiteral("ANA|PC1");
    const SolicitudReporte s = SolicitudReporte::deCorrida(p, QStringLiteral("Distribuidora del Sur S.A."));
    QCOMPARE(s.plantilla, plantilla);
    QCOMPARE(s.empresa, QStringLiteral("Distribuidora del Sur S.A."));
    QCOMPARE(s.nombre, QStringLiteral("D'Ventas "));
    QCOMPARE(s.parametros, QStringLiteral(" Fecha Desde: 1/1/05 Hasta: 31/3/05 Periodo: Mensual"));
    // The report reads the rows of the key the run writes.
    QCOMPARE(s.usuario, QStringLiteral("ANA|PC1"));
    p.usuario = QStringLiteral("BETO|PC2");
    // Once a user is set in the parameters, the request carries that run's user key instead.
    QCOMPARE(SolicitudReporte::deCorrida(p, {}).usuario, p.claveUsuario());
    QVERIFY(s.destino.isEmpty());
}

void TstRanking::parametrosDeDefinicion() {
    BaseRanking b;
    // The voucher list is stored as 'A1','NC'; the quotes are doubled only inside the SQL literal.
    QVERIFY(b.sql(QStringLiteral(
        "INSERT INTO MA_ESTADISTICACTA (NOMBRE, TipoGrafico, FECHAD, FECHAH, PERIODICIDAD, CuentaD, CuentaH, VendedorD, "
        "VendedorH, Comprobantes, Ranking, Agrupar, EsRanking) VALUES ('VENTAS', 3, '2005-01-01', '2005-03-31', 4, "
        "'1101', '4999', '0001', NULL, '''A1'',''NC''', 0, 'Vendedor', 1)")));
    // EsRanking = 0: a stored definition that the lookup must refuse.
    QVERIFY(b.sql(QStringLiteral("INSERT INTO MA_ESTADISTICACTA (NOMBRE, PERIODICIDAD, TipoGrafico, EsRanking) "
                                 "VALUES ('OTRO', 9, 1, 0)")));
    // NULL periodicity and a chart model of -1 exercise the defaults read back below.
    QVERIFY(b.sql(QStringLiteral("INSERT INTO MA_ESTADISTICACTA (NOMBRE, PERIODICIDAD, TipoGrafico, EsRanking) "
                                 "VALUES ('RARO', NULL, -1, 1)")));
    // The lookup is given the name in lower case and still finds "VENTAS".
    const auto p = ::parametrosDeDefinicion(QStringLiteral("ventas"));
    QVERIFY(p.has_value());
    QCOMPARE(p->nombre, QStringLiteral("VENTAS"));
    // Stored ISO dates come back as dd/MM/yyyy texts.
    QCOMPARE(p->fechaD, QStringLiteral("01/01/2005"));
    QCOMPARE(p->fechaH, QStringLiteral("31/03/2005"));
    QCOMPARE(p->cuentaD, QStringLiteral("1101"));
    QCOMPARE(p->cuentaH, QStringLiteral("4999"));
    QCOMPARE(p->vendedorD, QStringLiteral("0001"));
    // A NULL upper seller bound comes back as a null string, not as a text.
    QCOMPARE(p->vendedorH, QString());
    QCOMPARE(p->grupo, QStringLiteral("Vendedor"));
    QCOMPARE(p->periodicidad, 4);
    QCOMPARE(p->textoPeriodicidad, QStringLiteral("Trimestral"));
    QCOMPARE(p->modeloGrafico, 3);
    QVERIFY(!::parametrosDeDefinicion(QStringLiteral("OTRO")).has_value());  // not a ranking
    const auto raro = ::parametrosDeDefinicion(QStringLiteral("RARO"));
    QVERIFY(raro.has_value());
    // A NULL periodicity reads as 0 (Diario), and a missing grouping defaults to "Cuenta".
    QCOMPARE(raro->periodicidad, 0);
    QCOMPARE(raro->textoPeriodicidad, QStringLiteral("Diario"));
    QCOMPARE(raro->modeloGrafico, -1);
    QCOMPARE(raro->grupo, QStringLiteral("Cuenta"));
}

// -------------------------------------------------------------- whole runs

void TstRanking::ejemploTrabajadoConLineaEnFechaH_data() {
    QTest::addColumn<int>("periodicidad");
    QTest::addColumn<int>("porGrupo");
    QTest::addColumn<QString>("ultimo");
    // Period counts per group and the span of the last period, indexed by periodicity; the counts
    // match those of the periods test.
    const int n[] = {90, 13, 7, 3, 1, 1, 1};
    const char* ult[] = {"31/03/2005-31/03/2005", "26/03/2005-31/03/2005", "26/03/2005-31/03/2005",
                         "01/03/2005-31/03/2005", "01/01/2005-31/03/2005", "01/01/2005-31/03/2005",
                         "01/01/2005-31/03/2005"};
    // Each row is named after its periodicity's text and carries that periodicity's expected count
    // and last span.
    for (int i = 0; i < 7; ++i) QTest::newRow(qPrintable(Periodos::textos()[i])) << i << n[i] << QString(ult[i]);
}

// 1 January to 31 March 2005 over two accounts; a line dated on FechaH is
// counted in the last period under every periodicity.
void TstRanking::ejemploTrabajadoConLineaEnFechaH() {
    QFETCH(int, periodicidad);
    QFETCH(int, porGrupo);
    QFETCH(QString, ultimo);
    BaseRanking b;
    // Accounts 1101 and 1102 fall within the run's range; 2101 does not.
    b.cuenta("1101", "Caja");
    b.cuenta("1102", "Banco");
    b.cuenta("2101", "Proveedores");  // outside the range
    b.definicion("VENTAS", "'A1','NC'");
    // A line at midnight on the range's last day is counted in the last period under every
    // periodicity.
    b.linea("1102", "2005-03-31", "D", "5.25");
    b.linea("1102", "2005-03-31 10:30:00", "D", "1000");  // after the range's last day
    b.linea("1102", "2005-04-01", "D", "1000");
    b.linea("1102", "2004-12-31", "D", "1000");
    // 10:30 on the first day lies after that day itself: in the first
    // period, but in no daily one (a day's lines are those dated on it).
    b.linea("1101", "2005-01-01 10:30:00", "D", "3");
    // The upper account bound "1102 " has a trailing blank, which is trimmed so that 1102 stays in
    // range.
    ParametrosCorrida p = BaseRanking::parametros("VENTAS", "01/01/2005", "31/03/2005", periodicidad, "Cuenta", "1101",
                                                  "1102 ");
    const ResultadoCorrida r = b.corre(p);
    QCOMPARE(int(r.fin), int(FinCorrida::Completa));
    // Two groups times the periods of one group; for example Semanal gives 2 × 13 = 26 rows.
    QCOMPARE(r.filas, 2 * porGrupo);
    // Rows come ordered by group and then by period, so group g starts at index g × porGrupo.
    const auto fs = b.filas();
    QCOMPARE(fs.size(), 2 * porGrupo);
    for (int g = 0; g < 2; ++g) {
        const auto& primera = fs[g * porGrupo];
        const auto& ultima = fs[g * porGrupo + porGrupo - 1];
        QCOMPARE(primera.grupo, QString(g == 0 ? "1101" : "1102"));
        QCOMPARE(primera.desde, QDate(2005, 1, 1));
        QCOMPARE(ultima.desde.toString("dd/MM/yyyy") + u'-' + ultima.hasta.toString("dd/MM/yyyy"), ultimo);
        for (int i = 0; i < porGrupo; ++i) {
            const auto& x = fs[g * porGrupo + i];
            QCOMPARE(x.usuario, QStringLiteral("ANA|PC1"));
            QCOMPARE(x.nombre, QStringLiteral("VENTAS"));
            // The 10:30 line on 1 January falls in group 1101's first period, except under Diario,
            // where that period holds only lines dated on the day itself.
            const Moneda conHora = (g == 0 && i == 0 && periodicidad != Periodos::Diario) ? m("3") : Moneda();
            // Only group 1102's last period holds the 5.25 line; the 1000 lines fall outside the
            // range.
            QCOMPARE(x.importe, (g == 1 && i == porGrupo - 1) ? m("5.25") : conHora);
            // Every row of a group repeats its total: 5.25 for 1102, and 3 for 1101 unless the run
            // is daily.
            QCOMPARE(x.total.value<Moneda>(), g == 1 ? m("5.25") : (periodicidad != Periodos::Diario ? m("3") : Moneda()));
            QCOMPARE(x.detalle.toString(), QString(g == 0 ? "Caja" : "Banco"));
        }
    }
    QVERIFY(b.guion.limpio());
    QCOMPARE(b.guion.progresoAbierto, 0);
    // Progress names each row's group, row by row.
    QCOMPARE(b.guion.avances, 2 * porGrupo);
    QCOMPARE(b.guion.itemsProgreso.first(), QStringLiteral("1101"));
    QCOMPARE(b.guion.itemsProgreso.last(), QStringLiteral("1102"));
    // The report was written to the fixture's directory as reporte.csv.
    QCOMPARE(Reporte::instancia().destinoUsado(), b.dir.filePath("reporte.csv"));
    QVERIFY(QFile::exists(b.dir.filePath("reporte.csv")));
}

// Sign, sides, summary lines, voucher types, heading accounts, month
// boundaries, unknown accounts and exact cents, in one monthly run.
void TstRanking::importes() {
    BaseRanking b;
    // The third argument marks 11 as a heading account; it still gets its own group and holds only
    // the line posted to it directly.
    b.cuenta("11", "Activo", true);
    b.cuenta("1101", "Caja");
    b.cuenta("1102", "Banco");
    b.cuenta("1103", "Valores");
    b.cuenta("1104", "Grandes");
    b.cuenta("c-01", "Cuenta con letras");
    b.definicion("VENTAS", "'A1','FC'");
    b.linea("1101", "2005-01-10", "D", "30");
    b.linea("1101", "2005-01-20", "H", "100");  // -70 in January
    b.linea("1101", "2005-02-01", "D", "2");    // the boundary: February only
    b.linea("1102", "2005-01-05", "h", "20");   // "h" is a credit
    b.linea("1102", "2005-01-05", "d", "50");
    // The trailing 1 marks a summary line, which is left out of every sum.
    b.linea("1103", "2005-01-05", "D", "1000", {}, "A1", 1);  // summary line
    b.linea("1103", "2005-01-05", "D", "500", {}, "NC");      // voucher type not chosen
    // The voucher type "fc" matches the listed 'FC' without regard to case.
    b.linea("1103", "2005-01-05", "D", "1", {}, "fc");        // chosen, in any case
    b.linea("11", "2005-03-05", "D", "7");                    // posted to the heading account itself
    b.linea("9999", "2005-01-05", "D", "1");                  // no such account
    // A line posted as "C-01" is counted under account "c-01", and that account falls inside the
    // range "1" to "D", so codes are compared here without regard to case.
    b.linea("C-01", "2005-03-05", "D", "0.10");
    // Nine debits of 98765432109.87 make 888888888988.83; seven credits of 0.01 take off 0.07,
    // leaving 888888888988.76 with the cents exact.
    for (int i = 0; i < 9; ++i) b.linea("1104", "2005-03-07", "D", "98765432109.87");
    for (int i = 0; i < 7; ++i) b.linea("1104", "2005-03-07", "H", "0.01");
    QCOMPARE(int(b.corre(BaseRanking::parametros("VENTAS", "1/1/2005", "31/3/2005", Periodos::Mensual, "Cuenta", "1", "D")).fin),
             int(FinCorrida::Completa));
    QHash<QString, QList<Moneda>> por;
    for (const auto& x : b.filas()) por[x.grupo] << x.importe;
    // Six groups: 11, 1101, 1102, 1103, 1104 and c-01; 9999 has no account, so it makes no group.
    QCOMPARE(por.size(), 6);
    QCOMPARE(por["11"], (QList<Moneda>{Moneda(), Moneda(), m("7")}));
    QCOMPARE(por["1101"], (QList<Moneda>{m("-70"), m("2"), Moneda()}));
    // Within January, 1102 has -20 from the lowercase "h" line plus 50 from the "d" line, giving
    // 30.
    QCOMPARE(por["1102"], (QList<Moneda>{m("30"), Moneda(), Moneda()}));
    QCOMPARE(por["1103"], (QList<Moneda>{m("1"), Moneda(), Moneda()}));
    QCOMPARE(por["c-01"], (QList<Moneda>{Moneda(), Moneda(), m("0.10")}));
    // The 1104 lines are dated 7 March, so the whole sum goes to March, the third monthly period.
    QCOMPARE(por["1104"], (QList<Moneda>{Moneda(), Moneda(), m("888888888988.76")}));
    QVERIFY(b.guion.limpio());
}

void TstRanking::limiteSemanal() {
    BaseRanking b;
    b.cuenta("1101", "Caja");
    b.definicion("S", "'A1'");
    // 8 January is the boundary that weeks one and two share, so this line goes to the second
    // period.
    b.linea("1101", "2005-01-08", "D", "8");
    b.linea("1101", "2005-01-07", "D", "7");
    b.corre(BaseRanking::parametros("S", "1/1/2005", "31/3/2005", Periodos::Semanal));
    const auto fs = b.filas();
    QCOMPARE(fs.size(), 13);
    QCOMPARE(fs[0].hasta, QDate(2005, 1, 8));
    QCOMPARE(fs[0].importe, m("7"));
    QCOMPARE(fs[1].desde, QDate(2005, 1, 8));
    QCOMPARE(fs[1].importe, m("8"));
}

void TstRanking::filtroVendedor_data() {
    QTest::addColumn<QString>("vD");
    QTest::addColumn<QString>("vH");
    QTest::addColumn<QString>("importe");
    // Lines of 1, 10, 100 and 1000 for no seller and for sellers 0001, 0002 and 0003; with no
    // range, all four count: 1111.
    QTest::newRow("sin rango") << "" << "" << "1111";
    // Any bound excludes the line without a seller; up to 0002 leaves 10 + 100 = 110.
    QTest::newRow("solo hasta") << "" << "2" << "110";
    QTest::newRow("solo desde") << "2" << "" << "1100";
    // " 2 " is trimmed and padded to "0002", so both bounds are 0002, which leaves only 100.
    QTest::newRow("los dos") << " 2 " << "0002" << "100";
    // "0002 " loses its blank, and "3" becomes "0003": 100 + 1000 = 1100.
    QTest::newRow("blanco final") << "0002 " << "3" << "1100";
}

// Grouping "Cuenta" with a seller range: lines without a seller or outside
// the range are left out; with no range every line counts.
void TstRanking::filtroVendedor() {
    QFETCH(QString, vD);
    QFETCH(QString, vH);
    QFETCH(QString, importe);
    BaseRanking b;
    b.cuenta("2101", "Ventas");
    b.definicion("V", "'A1'");
    b.linea("2101", "2005-01-05", "D", "1");
    b.linea("2101", "2005-01-05", "D", "10", "0001");
    b.linea("2101", "2005-01-05", "D", "100", "0002");
    b.linea("2101", "2005-01-05", "D", "1000", "0003");
    // One period from the periodicity named Anual covers the whole of January, so exactly one row
    // is expected.
    ParametrosCorrida p = BaseRanking::parametros("V", "1/1/2005", "31/1/2005", Periodos::Anual);
    p.vendedorD = vD;
    p.vendedorH = vH;
    b.corre(p);
    const auto fs = b.filas();
    QCOMPARE(fs.size(), 1);
    QCOMPARE(fs[0].importe, m(qPrintable(importe)));
}

// Grouping "Vendedor": every seller on a journal line within the range is a
// group; lines outside the account range are left out; blank sellers make
// no group; names come from the sellers' view without apostrophes.
void TstRanking::agrupadoPorVendedor() {
    BaseRanking b;
    b.vendedor("0001", "Juan D'Angelo");
    b.vendedor("0002", "María");
    b.definicion("V", "'A1'");
    b.linea("1101", "2005-01-05", "D", "10", "0001");
    b.linea("1101", "2005-01-06", "H", "3", "0001");
    b.linea("5101", "2005-01-05", "D", "500", "0001");   // outside the account range
    b.linea("1101", "2005-06-05", "D", "500", "0002");   // outside the dates: still a group
    b.linea("1101", "2005-01-05", "D", "4", "0003");     // a seller without a name
    b.linea("1101", "2005-01-05", "D", "9", "");          // blank seller
    b.linea("1101", "2005-01-05", "D", "9");              // no seller
    b.linea("1101", "2005-01-05", "D", "9", "0009");      // outside the seller range
    // The grouping name is given in lower case, and the lower account bound has a leading blank;
    // the run still completes with seller groups.
    ParametrosCorrida p = BaseRanking::parametros("V", "1/1/2005", "31/1/2005", Periodos::Mensual, "vendedor", " 1101", "4999");
    // The upper seller bound "3" is padded to 0003, so 0009 falls outside.
    p.vendedorH = "3";
    QCOMPARE(int(b.corre(p).fin), int(FinCorrida::Completa));
    const auto fs = b.filas();
    QCOMPARE(fs.size(), 3);
    QCOMPARE(fs[0].grupo, QStringLiteral("0001"));
    // 10 debit minus 3 credit; the 500 line on account 5101 is outside the account range.
    QCOMPARE(fs[0].importe, m("7"));
    QCOMPARE(fs[0].detalle.toString(), QStringLiteral("Juan D'Angelo"));
    QCOMPARE(fs[1].grupo, QStringLiteral("0002"));
    // Seller 0002 has a line only in June, so it still makes a group, but with a zero amount for
    // January.
    QCOMPARE(fs[1].importe, Moneda());
    QCOMPARE(fs[1].detalle.toString(), QStringLiteral("María"));
    QCOMPARE(fs[2].grupo, QStringLiteral("0003"));
    QCOMPARE(fs[2].importe, m("4"));
    // A seller without a name gets an empty but non-null description.
    QVERIFY(!fs[2].detalle.isNull());
    QCOMPARE(fs[2].detalle.toString(), QString());
}

void TstRanking::totalesYDetalles() {
    BaseRanking b;
    b.cuenta("1101", "Banco d'Italia");
    b.cuenta("1102", "Caja");
    b.definicion("T", "'A1'");
    b.linea("1101", "2005-01-05", "D", "10");
    b.linea("1101", "2005-02-05", "H", "4");
    b.corre(BaseRanking::parametros("T", "1/1/2005", "31/3/2005", Periodos::Mensual));
    const auto fs = b.filas();
    QCOMPARE(fs.size(), 6);
    // 10 in January and -4 in February for 1101; 1102 has no lines, so all three of its amounts
    // are zero.
    const Moneda esperado[] = {m("10"), m("-4"), Moneda(), Moneda(), Moneda(), Moneda()};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(fs[i].importe, esperado[i]);
        // Each group's total, 10 - 4 = 6, repeats on every one of its rows; a group with no lines
        // gets a zero total, never null.
        QCOMPARE(fs[i].total.value<Moneda>(), i < 3 ? m("6") : Moneda());
        QVERIFY(!fs[i].total.isNull());
        // The apostrophe in the account name is kept in the description.
        QCOMPARE(fs[i].detalle.toString(), QString(i < 3 ? "Banco d'Italia" : "Caja"));
    }
}

// Each user's run deletes and writes only that user's rows.
void TstRanking::dosUsuarios() {
    BaseRanking b;
    b.cuenta("1101", "Caja");
    b.cuenta("1102", "Banco");
    b.definicion("VENTAS", "'A1'");
    b.linea("1101", "2005-01-05", "D", "10");
    b.linea("1102", "2005-02-05", "D", "20");
    ParametrosCorrida ana = BaseRanking::parametros("VENTAS", "1/1/2005", "31/3/2005", Periodos::Mensual);
    // Beto runs only January, one period per day: 2 accounts × 31 days = 62 rows.
    ParametrosCorrida beto = BaseRanking::parametros("VENTAS", "1/1/2005", "31/1/2005", Periodos::Diario);
    beto.usuario = "BETO|PC2";
    b.corre(ana);
    const auto deAna = b.filas();
    QCOMPARE(deAna.size(), 6);
    b.corre(beto);
    const auto deBeto = b.filas("BETO|PC2");
    // The fixture reads ANA|PC1's rows by default, or the user passed in.
    QCOMPARE(deBeto.size(), 62);
    auto igual = [](const QList<BaseRanking::Fila>& x, const QList<BaseRanking::Fila>& y) {
        if (x.size() != y.size()) return false;
        for (int i = 0; i < x.size(); ++i)
            if (x[i].grupo != y[i].grupo || x[i].desde != y[i].desde || x[i].importe != y[i].importe ||
                x[i].total.value<Moneda>() != y[i].total.value<Moneda>() || x[i].detalle != y[i].detalle)
                return false;
        return true;
    };
    // Beto's run left Ana's rows exactly as they were.
    QVERIFY(igual(b.filas(), deAna));
    // Index 4 is 5 January of account 1101; the total is only 10 because 1102's line in February
    // is outside Beto's range.
    QCOMPARE(deBeto[4].importe, m("10"));
    QCOMPARE(deBeto[4].total.value<Moneda>(), m("10"));
    b.corre(ana);  // again: starts from none of its rows
    QVERIFY(igual(b.filas(), deAna));
    QVERIFY(igual(b.filas("BETO|PC2"), deBeto));
    // 6 + 62 = 68 rows in all, so running Ana again replaced her rows instead of adding to them.
    QCOMPARE(b.valor("SELECT COUNT(*) FROM AUX_EstadisticaCta").toInt(), 68);
}

void TstRanking::sinDefinicion() {
    BaseRanking b;
    b.cuenta("1101", "Caja");
    b.definicion("VENTAS", "'A1'");
    b.definicion("OTRA", "'A1'", 0);  // stored, but not a ranking
    // A first, successful run leaves three rows for this user, so the refused run below can be
    // checked for leaving them alone.
    b.corre(BaseRanking::parametros("VENTAS", "1/1/2005", "31/3/2005", Periodos::Mensual));
    QCOMPARE(b.filas().size(), 3);
    QFile::remove(b.dir.filePath("reporte.csv"));
    // The script is cleared so that only the one expected message below is scripted and recorded.
    b.guion.reinicia();
    b.guion.mensaje("No existe el Nombre del Ranking Indicado");
    std::unique_ptr<Recordset> rs;
    // The run also hands back a recordset through the pointer; on this path it must exist and be
    // empty.
    const ResultadoCorrida r = b.corre(BaseRanking::parametros("OTRA", "1/1/2005", "31/3/2005", Periodos::Mensual), &rs);
    QCOMPARE(int(r.fin), int(FinCorrida::SinDefinicion));
    QVERIFY(b.guion.limpio());
    QCOMPARE(b.guion.registros.size(), 1);
    QCOMPARE(b.guion.registros[0].titulo, QStringLiteral("Ranking de Cuentas"));
    QCOMPARE(int(b.guion.registros[0].botones), int(Botones::Aceptar));
    QCOMPARE(int(b.guion.registros[0].icono), int(Icono::Ninguno));
    QCOMPARE(b.filas().size(), 3);  // nothing changed: the user's earlier rows stay
    QVERIFY(!QFile::exists(b.dir.filePath("reporte.csv")));
    QCOMPARE(b.guion.progresoAbierto, 0);
    QVERIFY(rs && rs->Eof());
}

void TstRanking::cancelarNo() {
    BaseRanking b;
    b.cuenta("1101", "Caja");
    b.cuenta("1102", "Banco");
    b.definicion("VENTAS", "'A1'");
    b.linea("1102", "2005-03-05", "D", "20");
    // The script asks to cancel at the second progress step and answers No to the confirmation, so
    // the run carries on.
    b.guion.cancelaEnAvance(2);
    b.guion.mensaje("Desea Cancelar el Proceso?", Respuesta::No);
    const ResultadoCorrida r = b.corre(BaseRanking::parametros("VENTAS", "1/1/2005", "31/3/2005", Periodos::Mensual));
    QCOMPARE(int(r.fin), int(FinCorrida::Completa));
    QVERIFY(b.guion.limpio());
    QCOMPARE(b.guion.registros[0].titulo, QStringLiteral("Cancelado por el usuario"));
    QCOMPARE(int(b.guion.registros[0].botones), int(Botones::SiNo));
    QCOMPARE(int(b.guion.registros[0].icono), int(Icono::Informacion));
    // After the No answer, the progress text returns to the current group with an "Actualizando
    // Estadistica" step between.
    QCOMPARE(b.guion.itemsProgreso.mid(0, 4), (QStringList{"1101", "1101", "Actualizando Estadistica", "1101"}));
    const auto fs = b.filas();
    QCOMPARE(fs.size(), 6);
    // The last row is 1102's March period, which holds the 20 line.
    QCOMPARE(fs[5].importe, m("20"));
    // Index 3 is 1102's first row, and it already carries that group's total.
    QCOMPARE(fs[3].total.value<Moneda>(), m("20"));
    QVERIFY(QFile::exists(b.dir.filePath("reporte.csv")));
    QCOMPARE(b.guion.progresoAbierto, 0);  // shown again after No, closed at the end
}

void TstRanking::cancelarSi() {
    BaseRanking b;
    b.cuenta("1101", "Caja");
    b.cuenta("1102", "Banco");
    b.definicion("VENTAS", "'A1'");
    b.linea("1101", "2005-01-05", "D", "10");
    b.linea("1101", "2005-02-05", "D", "20");
    b.linea("1101", "2005-03-05", "D", "30");
    b.linea("1102", "2005-01-05", "D", "40");
    // The cancel is asked for before the third row is written, and answered Si, which then brings
    // the abort message.
    b.guion.cancelaEnAvance(3);  // before the third row
    b.guion.mensaje("Desea Cancelar el Proceso?", Respuesta::Si).mensaje("Grabacion Abortada!");
    const ResultadoCorrida r = b.corre(BaseRanking::parametros("VENTAS", "1/1/2005", "31/3/2005", Periodos::Mensual));
    QCOMPARE(int(r.fin), int(FinCorrida::Cancelada));
    QVERIFY(b.guion.limpio());
    // The second record is the abort notice, with the run's title and no icon.
    QCOMPARE(b.guion.registros[1].titulo, QStringLiteral("Ranking de Cuentas"));
    QCOMPARE(int(b.guion.registros[1].icono), int(Icono::Ninguno));
    const auto fs = b.filas();
    // All six rows exist even though the run was cancelled, but only the two written before the
    // cancel hold amounts; 1102's 40 never arrives.
    QCOMPARE(fs.size(), 6);
    const Moneda esperado[] = {m("10"), m("20"), Moneda(), Moneda(), Moneda(), Moneda()};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(fs[i].importe, esperado[i]);
        // Totals and descriptions are never filled on a cancelled run.
        QVERIFY(fs[i].total.isNull());
        QVERIFY(fs[i].detalle.isNull());
    }
    QVERIFY(!QFile::exists(b.dir.filePath("reporte.csv")));
    QCOMPARE(b.guion.progresoAbierto, 0);
}

// A statement refused once, then run again after the cause is gone.
void TstRanking::fallaReintentada() {
    BaseRanking b;
    InteraccionQueRepara ui;
    // Errors are routed to this local object for this test only.
    Interaccion::establece(&ui);
    b.cuenta("1101", "Caja");
    b.definicion("VENTAS", "'A1'");
    b.linea("1101", "2005-01-05", "D", "10");
    // The trigger makes every insert into the run's table fail, so the step that writes the rows
    // raises an error.
    QVERIFY(b.sql("CREATE TRIGGER bloquea BEFORE INSERT ON AUX_EstadisticaCta BEGIN SELECT RAISE(ABORT, 'bloqueado'); END"));
    // The repair drops the trigger once the error has been shown, before the scripted Reintentar
    // answer reaches the run.
    ui.repara = [&] { b.sql("DROP TRIGGER bloquea"); };
    ui.error(Respuesta::Reintentar, "GeneraAuxiliar");
    const ResultadoCorrida r = b.corre(BaseRanking::parametros("VENTAS", "1/1/2005", "31/3/2005", Periodos::Mensual));
    // The fixture's script is put back before any check, since a failing QCOMPARE returns at once
    // and the local ui would then go out of scope while still installed.
    Interaccion::establece(&b.guion);
    QCOMPARE(int(r.fin), int(FinCorrida::Completa));
    QVERIFY(ui.limpio());
    // Exactly one error was shown, so the retry succeeded at the first attempt.
    QCOMPARE(ui.registros.size(), 1);
    // The failed step is still reported even though the run then completed.
    QCOMPARE(r.pasoFallido, QStringLiteral("grabar las filas"));
    const auto fs = b.filas();
    QCOMPARE(fs.size(), 3);
    QCOMPARE(fs[0].importe, m("10"));
    QCOMPARE(fs[2].total.value<Moneda>(), m("10"));
    QVERIFY(QFile::exists(b.dir.filePath("reporte.csv")));
}

// A failing step ignored: the run goes on with the next one.
void TstRanking::fallaIgnorada() {
    BaseRanking b;
    b.vendedor("0001", "Juan");
    b.definicion("V", "'A1'");
    b.linea("1101", "2005-01-05", "D", "10", "0001");
    // Without the sellers' view the step that reads descriptions fails; Ignorar lets the run write
    // its rows with null descriptions and still produce the report.
    QVERIFY(b.sql("DROP VIEW V_TA_Vendedores"));
    b.guion.error(Respuesta::Ignorar, "GeneraAuxiliar");
    const ResultadoCorrida r = b.corre(BaseRanking::parametros("V", "1/1/2005", "31/3/2005", Periodos::Mensual, "Vendedor"));
    QCOMPARE(int(r.fin), int(FinCorrida::Completa));
    QVERIFY(b.guion.limpio());
    QCOMPARE(r.pasoFallido, QStringLiteral("leer las descripciones"));
    const auto fs = b.filas();
    QCOMPARE(fs.size(), 3);
    QCOMPARE(fs[0].importe, m("10"));
    QCOMPARE(fs[1].total.value<Moneda>(), m("10"));
    QVERIFY(fs[0].detalle.isNull());
    QVERIFY(QFile::exists(b.dir.filePath("reporte.csv")));
}

void TstRanking::fallaAbandonada_data() {
    QTest::addColumn<QString>("comprobantes");
    QTest::addColumn<QString>("grupo");
    QTest::addColumn<QString>("fecha");
    QTest::addColumn<QString>("paso");
    QTest::addColumn<int>("filas");
    // Each case fails at a different check, named by paso; filas is 0 in every row, so only the
    // earlier row must remain.
    QTest::newRow("lista de comprobantes mal formada") << "'A1') OR (1=1" << "Cuenta" << "31/3/2005" << "leer los comprobantes" << 0;
    QTest::newRow("lista de comprobantes vacía") << "" << "Cuenta" << "31/3/2005" << "leer los comprobantes" << 0;
    // "Mes" is not a known grouping, so the step that lists the groups fails.
    QTest::newRow("agrupación desconocida") << "'A1'" << "Mes" << "31/3/2005" << "listar los grupos" << 0;
    // 31 February is not a date, so reading the dates fails.
    QTest::newRow("fecha inválida") << "'A1'" << "Cuenta" << "31/2/2005" << "leer las fechas" << 0;
}

// Every input is checked before anything changes: abort then leaves the
// user's earlier rows as they were; nothing malformed ever reaches the
// database as text.
void TstRanking::fallaAbandonada() {
    QFETCH(QString, comprobantes);
    QFETCH(QString, grupo);
    QFETCH(QString, fecha);
    QFETCH(QString, paso);
    QFETCH(int, filas);
    BaseRanking b;
    b.cuenta("1101", "Caja");
    b.definicion("VENTAS", comprobantes);
    b.linea("1101", "2005-01-05", "D", "10");
    // Rows of an earlier run of the user, which must survive.
    QVERIFY(b.sql("INSERT INTO AUX_EstadisticaCta (USUARIO, NOMBRE, GRUPO, IMPORTEG1) VALUES ('ANA|PC1', 'ANTES', 'X', 0)"));
    b.guion.error(Respuesta::Abortar, "GeneraAuxiliar");
    const ResultadoCorrida r = b.corre(BaseRanking::parametros("VENTAS", "1/1/2005", fecha, Periodos::Mensual, grupo));
    QCOMPARE(int(r.fin), int(FinCorrida::Abandonada));
    QVERIFY(b.guion.limpio());
    QCOMPARE(r.pasoFallido, paso);
    QVERIFY(!r.error.isEmpty());
    const auto fs = b.filas();
    // Only the earlier row remains, so nothing was deleted or written before the failure.
    QCOMPARE(fs.size(), filas + 1);
    QCOMPARE(fs.first().nombre, QStringLiteral("ANTES"));
    QVERIFY(!QFile::exists(b.dir.filePath("reporte.csv")));
    QCOMPARE(b.guion.progresoAbierto, 0);
}

// Generates main(), which builds a Qt application and runs every test slot of TstRanking.
QTEST_MAIN(TstRanking)
#include "tst_ranking.moc"

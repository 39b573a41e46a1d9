// "Comparar con": the earlier range of a ranking, the run's totals over it
// (equal to what a run over that range itself gives, never written to
// AUX_EstadisticaCta), its step under the run's convention and cancel, and
// the stored choice.
#include "tst_ranking_fixture.h"
#include "ranking/Periodos.h"
#include "ranking/RangoAnterior.h"
#include "ranking/SQLiteDirecto.h"
#include "base/Fechas.h"
#include "datos/AccesoDatos.h"
#include <QTest>

namespace {
QDate f(const QString& dma) { return *Fechas::parsea(dma); }
Moneda m(const QString& t) { return *Moneda::desdeTexto(t); }

// "codigo=importe" pairs as a map.
QHash<QString, Moneda> mapa(const QStringList& pares) {
    QHash<QString, Moneda> r;
    for (const QString& p : pares) r.insert(p.section(u'=', 0, 0), m(p.section(u'=', 1)));
    return r;
}

QString texto(const QHash<QString, Moneda>& h) {
    QStringList l;
    for (auto it = h.cbegin(); it != h.cend(); ++it) l << it.key() + u'=' + it.value().textoEs(2);
    l.sort();
    return l.join(u' ');
}

// A journal around the first quarter of 2025: lines in it, in the quarter
// before and in the same quarter of 2024, and around their edges the lines a
// comparison must leave out (a voucher type not chosen, a summary line, an
// account out of range, the day before, a time of day on the last day of
// either range). Seller 0009 has lines in 2024 only.
void diario(BaseRanking& b) {
    b.cuenta("1101", "Caja");
    b.cuenta("1102", "Banco");
    b.cuenta("1103", "Cheques");  // no lines at all
    b.cuenta("9999", "Fuera de rango");
    b.definicion("VENTAS", "'A1','FC'");
    struct L { const char *cuenta, *fecha, *lado, *importe, *vendedor, *tc; int resumen; };
    const L lineas[] = {
        {"1101", "2024-09-30", "D", "900", "0001", "A1", 0},           // the day before the quarter before
        {"1101", "2024-10-01", "D", "100", "0001", "A1", 0},
        {"1101", "2024-10-05", "D", "50", "0001", "FC", 0},
        {"1102", "2024-11-15", "H", "30", "0002", "A1", 0},
        {"1101", "2024-11-20", "D", "500", "0001", "NC", 0},           // voucher type not chosen
        {"1101", "2024-11-21", "D", "600", "0001", "A1", 1},           // summary line
        {"9999", "2024-11-22", "D", "800", "0002", "A1", 0},           // account out of range
        {"1101", "2024-12-10 10:00:00", "D", "3", "0001", "A1", 0},   // a time of day
        {"1102", "2024-12-31", "D", "7", "0009", "A1", 0},             // the last day
        {"1102", "2024-12-31 10:00:00", "D", "1000", "0009", "A1", 0}, // after the last day
        {"1102", "2024-12-31 T", "D", "3000", "0009", "A1", 0},        // after the last day as text
        {"1101", "2024-01-01", "D", "11", "0001", "A1", 0},
        {"1102", "2024-02-29", "D", "13", "0009", "A1", 0},
        {"1102", "2024-03-31", "D", "17", "0002", "A1", 0},
        {"1102", "2024-04-01", "D", "19", "0002", "A1", 0},
        {"1101", "2025-01-15", "D", "20", "0001", "A1", 0},
        {"1101", "2025-02-10", "H", "8", "0001", "A1", 0},
        {"1102", "2025-03-31", "H", "5", "0002", "A1", 0},
        {"1102", "2024-03-31 10:00:00", "D", "2000", "0002", "A1", 0},  // after the last day a year before
        {"1101", "2025-03-31 10:00:00", "D", "4000", "0001", "A1", 0},  // after the chosen range's last day
    };
    for (const L& l : lineas)
        b.linea(QLatin1String(l.cuenta), QLatin1String(l.fecha), QLatin1String(l.lado), QLatin1String(l.importe),
                QLatin1String(l.vendedor), QLatin1String(l.tc), l.resumen);
}

ParametrosCorrida primerTrimestre(int periodicidad, const QString& grupo, Comparar comparar) {
    ParametrosCorrida p = BaseRanking::parametros(QStringLiteral("VENTAS"), QStringLiteral("1/1/2025"),
                                                  QStringLiteral("31/3/2025"), periodicidad, grupo,
                                                  QStringLiteral("1"), QStringLiteral("5"));
    p.comparar = comparar;
    return p;
}

// Each group's total as the run wrote it in its rows.
QHash<QString, Moneda> totalesEscritos(const QList<BaseRanking::Fila>& filas) {
    QHash<QString, Moneda> r;
    for (const auto& fila : filas) r.insert(fila.grupo, fila.total.value<Moneda>());
    return r;
}

// Lines without a seller long before and long after the others: the journal
// spans decades, so a run over a quarter or two follows the (Cuenta, FECHA)
// index instead of reading the whole table.
void diarioLejano(BaseRanking& b) {
    b.linea("1101", "1990-01-01", "D", "1");
    diario(b);
    b.linea("1101", "2060-12-31", "D", "1");
}

struct VuelveDirecto {
    ~VuelveDirecto() { SentenciaSQLite::permite(true); }
};
}  // namespace

class TstComparacion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rangoAnterior_data();
    void rangoAnterior();
    void totalesComoCorridaDelRango_data();
    void totalesComoCorridaDelRango();
    void unaLecturaDelDiario_data();
    void unaLecturaDelDiario();
    void cancelarDuranteLaComparacion_data();
    void cancelarDuranteLaComparacion();
    void fallaDeLaComparacion_data();
    void fallaDeLaComparacion();
    void definicionGuardada_data();
    void definicionGuardada();
};

// ------------------------------------------------------------ earlier range

void TstComparacion::rangoAnterior_data() {
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("periodicidad");
    QTest::addColumn<QString>("desde");
    QTest::addColumn<QString>("hasta");
    QTest::addColumn<QString>("esperado");  // "desde-hasta", empty: none
    const int ant = int(Comparar::PeriodoAnterior), anio = int(Comparar::AnioAnterior);
    using namespace Periodos;
    // By whole months.
    QTest::newRow("trimestre, mensual") << ant << Mensual << "1/1/2025" << "31/3/2025" << "01/10/2024-31/12/2024";
    QTest::newRow("trimestre, trimestral") << ant << Trimestral << "1/1/2025" << "31/3/2025" << "01/10/2024-31/12/2024";
    QTest::newRow("semestre") << ant << Semestral << "1/7/2025" << "31/12/2025" << "01/01/2025-30/06/2025";
    QTest::newRow("año") << ant << Anual << "1/1/2025" << "31/12/2025" << "01/01/2024-31/12/2024";
    QTest::newRow("mayo tras abril") << ant << Mensual << "1/5/2025" << "31/5/2025" << "01/04/2025-30/04/2025";
    QTest::newRow("diciembre tras noviembre") << ant << Mensual << "1/12/2024" << "31/12/2024" << "01/11/2024-30/11/2024";
    QTest::newRow("marzo tras febrero bisiesto") << ant << Mensual << "1/3/2024" << "31/3/2024" << "01/02/2024-29/02/2024";
    QTest::newRow("desde el 31 de mayo") << ant << Mensual << "31/5/2025" << "30/6/2025" << "30/04/2025-30/05/2025";
    QTest::newRow("desde el 30 de noviembre") << ant << Mensual << "30/11/2025" << "29/12/2025" << "30/10/2025-29/11/2025";
    QTest::newRow("desde el 31 de enero") << ant << Trimestral << "31/1/2025" << "30/4/2025" << "31/10/2024-30/01/2025";
    QTest::newRow("desde el 29 de febrero") << ant << Anual << "29/2/2024" << "28/2/2025" << "28/02/2023-28/02/2024";
    QTest::newRow("a mitad de mes") << ant << Mensual << "15/1/2025" << "14/4/2025" << "15/10/2024-14/01/2025";
    QTest::newRow("mes y medio: dos meses") << ant << Mensual << "1/1/2025" << "20/2/2025" << "01/11/2024-31/12/2024";
    QTest::newRow("mes y pocos días: un mes") << ant << Mensual << "1/1/2025" << "5/2/2025" << "01/12/2024-31/12/2024";
    // By days: the other periodicities, and a monthly range shorter than a month.
    QTest::newRow("quincena, mensual") << ant << Mensual << "1/1/2025" << "15/1/2025" << "17/12/2024-31/12/2024";
    QTest::newRow("un día, mensual") << ant << Mensual << "15/5/2025" << "15/5/2025" << "14/05/2025-14/05/2025";
    QTest::newRow("un día, diario") << ant << Diario << "1/3/2024" << "1/3/2024" << "29/02/2024-29/02/2024";
    QTest::newRow("trimestre, diario") << ant << Diario << "1/1/2025" << "31/3/2025" << "03/10/2024-31/12/2024";
    QTest::newRow("semana") << ant << Semanal << "5/5/2025" << "11/5/2025" << "28/04/2025-04/05/2025";
    QTest::newRow("diez días, semanal") << ant << Semanal << "1/3/2024" << "10/3/2024" << "20/02/2024-29/02/2024";
    QTest::newRow("quincenal") << ant << Quincenal << "1/1/2025" << "14/1/2025" << "18/12/2024-31/12/2024";
    // A year back.
    QTest::newRow("año anterior, trimestre") << anio << Mensual << "1/1/2025" << "31/3/2025" << "01/01/2024-31/03/2024";
    QTest::newRow("año anterior, semana") << anio << Semanal << "5/5/2025" << "11/5/2025" << "05/05/2024-11/05/2024";
    QTest::newRow("año anterior, 29 de febrero") << anio << Diario << "29/2/2024" << "29/2/2024" << "28/02/2023-28/02/2023";
    QTest::newRow("año anterior, febrero bisiesto") << anio << Mensual << "1/2/2024" << "29/2/2024" << "01/02/2023-28/02/2023";
    QTest::newRow("año anterior, hasta fin de mayo") << anio << Mensual << "1/3/2025" << "31/5/2025" << "01/03/2024-31/05/2024";
    // None.
    QTest::newRow("nada") << int(Comparar::Nada) << Mensual << "1/1/2025" << "31/3/2025" << "";
    QTest::newRow("desde después de hasta") << ant << Mensual << "2/1/2025" << "1/1/2025" << "";
}

void TstComparacion::rangoAnterior() {
    QFETCH(int, tipo);
    QFETCH(int, periodicidad);
    QFETCH(QString, desde);
    QFETCH(QString, hasta);
    QFETCH(QString, esperado);
    const auto r = Periodos::rangoAnterior(compararDeEntero(tipo), periodicidad, f(desde), f(hasta));
    QCOMPARE(r.has_value(), !esperado.isEmpty());
    if (!r) return;
    QCOMPARE(Fechas::textoCorto(r->desde) + u'-' + Fechas::textoCorto(r->hasta), esperado);
    // The earlier range of "Período anterior" ends the day before the chosen one.
    if (tipo == int(Comparar::PeriodoAnterior)) QCOMPARE(r->hasta.addDays(1), f(desde));
}

// ------------------------------------------------------------------ the run

void TstComparacion::totalesComoCorridaDelRango_data() {
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("periodicidad");
    QTest::addColumn<QString>("grupo");
    QTest::addColumn<bool>("directo");    // the embedded engine's own passes, or Qt's driver
    QTest::addColumn<bool>("lejano");     // the journal spans decades (the index, not the whole table)
    QTest::addColumn<QString>("desde");
    QTest::addColumn<QString>("hasta");
    QTest::addColumn<QString>("rango");
    QTest::addColumn<QStringList>("totales");
    const int ant = int(Comparar::PeriodoAnterior), anio = int(Comparar::AnioAnterior);
    const int mensual = Periodos::Mensual, diario = Periodos::Diario;
    const QString cuenta = QStringLiteral("Cuenta"), vendedor = QStringLiteral("Vendedor");
    const QString d = QStringLiteral("1/1/2025"), h = QStringLiteral("31/3/2025");
    // The time of day on 10/12 counts monthly, never daily; daily starts on 3/10.
    QTest::newRow("anterior, mensual, cuenta") << ant << mensual << cuenta << true << false << d << h
                                               << "01/10/2024-31/12/2024" << QStringList{"1101=153", "1102=-23"};
    QTest::newRow("anterior, diario, cuenta") << ant << diario << cuenta << true << false << d << h
                                              << "03/10/2024-31/12/2024" << QStringList{"1101=50", "1102=-23"};
    QTest::newRow("anterior, mensual, vendedor") << ant << mensual << vendedor << true << false << d << h
                                                 << "01/10/2024-31/12/2024"
                                                 << QStringList{"0001=153", "0002=-30", "0009=7"};
    QTest::newRow("anterior, diario, vendedor") << ant << diario << vendedor << true << false << d << h
                                                << "03/10/2024-31/12/2024" << QStringList{"0001=50", "0002=-30", "0009=7"};
    // A gap of nine months between the ranges; 31/3/2024 at 10:00 is after the earlier range.
    QTest::newRow("año, mensual, cuenta") << anio << mensual << cuenta << true << false << d << h
                                          << "01/01/2024-31/03/2024" << QStringList{"1101=11", "1102=30"};
    QTest::newRow("año, mensual, vendedor") << anio << mensual << vendedor << true << false << d << h
                                            << "01/01/2024-31/03/2024" << QStringList{"0001=11", "0002=17", "0009=13"};
    QTest::newRow("anterior, mensual, cuenta, Qt") << ant << mensual << cuenta << false << false << d << h
                                                   << "01/10/2024-31/12/2024" << QStringList{"1101=153", "1102=-23"};
    QTest::newRow("año, diario, vendedor, Qt") << anio << diario << vendedor << false << false << d << h
                                               << "01/01/2024-31/03/2024" << QStringList{"0001=11", "0002=17", "0009=13"};
    // Following the index: ranges that meet, and ranges with a gap.
    QTest::newRow("anterior, mensual, cuenta, índice") << ant << mensual << cuenta << true << true << d << h
                                                       << "01/10/2024-31/12/2024" << QStringList{"1101=153", "1102=-23"};
    QTest::newRow("anterior, diario, cuenta, índice, Qt") << ant << diario << cuenta << false << true << d << h
                                                          << "03/10/2024-31/12/2024" << QStringList{"1101=50", "1102=-23"};
    QTest::newRow("año, mensual, cuenta, índice") << anio << mensual << cuenta << true << true << d << h
                                                  << "01/01/2024-31/03/2024" << QStringList{"1101=11", "1102=30"};
    QTest::newRow("año, mensual, vendedor, diario lejano") << anio << mensual << vendedor << true << true << d << h
                                                           << "01/01/2024-31/03/2024"
                                                           << QStringList{"0001=11", "0002=17", "0009=13"};
    // Fifteen months a year back: the ranges overlap (January to March 2024
    // is in both; 31/3/2024 at 10:00 counts in the chosen range only).
    const QString d15 = QStringLiteral("1/1/2024");
    QTest::newRow("año, 15 meses, cuenta") << anio << mensual << cuenta << true << false << d15 << h
                                           << "01/01/2023-31/03/2024" << QStringList{"1101=11", "1102=30"};
    QTest::newRow("año, 15 meses, vendedor") << anio << mensual << vendedor << true << false << d15 << h
                                             << "01/01/2023-31/03/2024" << QStringList{"0001=11", "0002=17", "0009=13"};
    QTest::newRow("año, 15 meses, diario, vendedor, Qt") << anio << diario << vendedor << false << false << d15 << h
                                                         << "01/01/2023-31/03/2024"
                                                         << QStringList{"0001=11", "0002=17", "0009=13"};
    // Ranges the journal covers in part: the chosen range runs past its last
    // line (31/3/2025 at 10:00 is no longer on a last day), the earlier one
    // holds 31/12/2024 at 10:00 and "2024-12-31 T" away from its last day;
    // or the earlier range lies before the journal.
    const QString dMar = QStringLiteral("1/3/2025"), hMay = QStringLiteral("31/5/2025");
    QTest::newRow("anterior, más allá del diario, cuenta") << ant << mensual << cuenta << true << false << dMar << hMay
                                                            << "01/12/2024-28/02/2025"
                                                            << QStringList{"1101=15", "1102=4007"};
    QTest::newRow("anterior, más allá del diario, vendedor") << ant << mensual << vendedor << true << false << dMar
                                                              << hMay << "01/12/2024-28/02/2025"
                                                              << QStringList{"0001=15", "0009=4007"};
    QTest::newRow("anterior, antes del diario, cuenta") << ant << mensual << cuenta << true << false << d15
                                                         << QStringLiteral("31/3/2024") << "01/10/2023-31/12/2023"
                                                         << QStringList{};
    QTest::newRow("anterior, antes del diario, vendedor, Qt") << ant << diario << vendedor << false << false << d15
                                                               << QStringLiteral("31/3/2024")
                                                               << "02/10/2023-31/12/2023" << QStringList{};
}

void TstComparacion::totalesComoCorridaDelRango() {
    QFETCH(int, tipo);
    QFETCH(int, periodicidad);
    QFETCH(QString, grupo);
    QFETCH(bool, directo);
    QFETCH(bool, lejano);
    QFETCH(QString, desde);
    QFETCH(QString, hasta);
    QFETCH(QString, rango);
    QFETCH(QStringList, totales);
    VuelveDirecto vuelve;
    SentenciaSQLite::permite(directo);
    BaseRanking b;
    if (lejano) diarioLejano(b);
    else diario(b);
    const auto corrida = [&](Comparar comparar) {
        ParametrosCorrida p = primerTrimestre(periodicidad, grupo, comparar);
        p.fechaD = desde;
        p.fechaH = hasta;
        return p;
    };

    const ResultadoCorrida sin = b.corre(corrida(Comparar::Nada));
    QVERIFY(!sin.anteriores.activa());
    const auto filasSin = b.filas();

    const ResultadoCorrida r = b.corre(corrida(compararDeEntero(tipo)));
    QCOMPARE(int(r.fin), int(FinCorrida::Completa));
    QVERIFY2(b.guion.limpio(), qPrintable(b.guion.inesperados.join(u'\n')));
    QCOMPARE(int(r.anteriores.tipo), tipo);
    QCOMPARE(Fechas::textoCorto(r.anteriores.desde) + u'-' + Fechas::textoCorto(r.anteriores.hasta), rango);
    QCOMPARE(texto(r.anteriores.totales), texto(mapa(totales)));

    // The rows are the chosen range's alone, as a run without comparison writes them.
    const auto filasCon = b.filas();
    QCOMPARE(filasCon.size(), filasSin.size());
    for (qsizetype i = 0; i < filasCon.size(); ++i) {
        QCOMPARE(filasCon[i].grupo, filasSin[i].grupo);
        QCOMPARE(filasCon[i].desde, filasSin[i].desde);
        QCOMPARE(filasCon[i].importe, filasSin[i].importe);
        QVERIFY(filasCon[i].desde >= f(desde));
    }

    // A run over the earlier range itself writes the same totals (zero for
    // the groups the comparison leaves out).
    ParametrosCorrida p = corrida(Comparar::Nada);
    p.fechaD = Fechas::textoCorto(r.anteriores.desde);
    p.fechaH = Fechas::textoCorto(r.anteriores.hasta);
    QCOMPARE(int(b.corre(p).fin), int(FinCorrida::Completa));
    const QHash<QString, Moneda> escritos = totalesEscritos(b.filas());
    QVERIFY(!escritos.isEmpty());
    for (auto it = escritos.cbegin(); it != escritos.cend(); ++it)
        QCOMPARE(r.anteriores.totales.value(it.key()), it.value());
    for (const QString& g : r.anteriores.totales.keys()) QVERIFY2(escritos.contains(g), qPrintable(g));
}

// Where the plain read goes through the whole journal table, the earlier
// range rides on it: one read of MV_ASIENTOS for both ranges. (Through Qt's
// driver the earlier range keeps a read of its own.)
void TstComparacion::unaLecturaDelDiario_data() {
    QTest::addColumn<QString>("grupo");
    QTest::newRow("cuenta") << QStringLiteral("Cuenta");
    QTest::newRow("vendedor") << QStringLiteral("Vendedor");
}

void TstComparacion::unaLecturaDelDiario() {
    QFETCH(QString, grupo);
    BaseRanking b;
    diario(b);
    const qint64 lineas = 15;  // a read of the whole table steps over (nearly) each of its 20 lines
    RegistroSentencias registro(AccesoDatos::instancia(), QStringLiteral("MV_ASIENTOS"));
    const ResultadoCorrida r = b.corre(primerTrimestre(Periodos::Mensual, grupo, Comparar::PeriodoAnterior));
    QCOMPARE(int(r.fin), int(FinCorrida::Completa));
    QVERIFY(r.anteriores.activa());
    int lecturas = 0;
    for (const auto& s : registro.sentencias())
        if (s.pasosRecorrido >= lineas) ++lecturas;
    QCOMPARE(lecturas, 1);
}

// A cancel asked while the earlier range is summed: answered Yes, the run
// ends as any cancel does (the chosen range's rows with their amounts, no
// totals, no report, no comparison); No goes on to the end.
void TstComparacion::cancelarDuranteLaComparacion_data() {
    QTest::addColumn<bool>("confirma");
    QTest::newRow("sí") << true;
    QTest::newRow("no") << false;
}

void TstComparacion::cancelarDuranteLaComparacion() {
    QFETCH(bool, confirma);
    BaseRanking b;
    diario(b);
    const ParametrosCorrida p = primerTrimestre(Periodos::Mensual, QStringLiteral("Cuenta"), Comparar::PeriodoAnterior);
    b.corre(p);
    // The comparison shows in the progress window: where it starts.
    const qsizetype primero = b.guion.itemsProgreso.indexOf(QStringLiteral("Período anterior"));
    QVERIFY(primero > 0);
    QVERIFY(b.guion.itemsProgreso.contains(QStringLiteral("Período anterior: 1102")));

    b.guion.reinicia();
    b.guion.cancelaEnAvance(int(primero) + 2);  // while the groups of the earlier range are gone through
    b.guion.mensaje("Desea Cancelar el Proceso?", confirma ? Respuesta::Si : Respuesta::No);
    if (confirma) b.guion.mensaje("Grabacion Abortada!");
    QFile::remove(b.destino);
    const ResultadoCorrida r = b.corre(p);
    QVERIFY2(b.guion.limpio(), qPrintable(b.guion.inesperados.join(u'\n')));
    QCOMPARE(b.guion.progresoAbierto, 0);
    const auto fs = b.filas();
    QCOMPARE(fs.size(), 9);  // 3 accounts, 3 months: none of the earlier range
    QCOMPARE(fs[0].desde, QDate(2025, 1, 1));
    QCOMPARE(fs[0].importe, m("20"));
    QCOMPARE(fs[5].importe, m("-5"));  // 1102, March
    if (confirma) {
        QCOMPARE(int(r.fin), int(FinCorrida::Cancelada));
        QVERIFY(!r.anteriores.activa());
        for (const auto& fila : fs) QVERIFY(fila.total.isNull());
        QVERIFY(!QFile::exists(b.destino));
    } else {
        QCOMPARE(int(r.fin), int(FinCorrida::Completa));
        QCOMPARE(texto(r.anteriores.totales), texto(mapa({"1101=153", "1102=-23"})));
        QCOMPARE(fs[0].total.value<Moneda>(), m("12"));
    }
}

// A sum beyond the money range in the earlier range only: the step fails
// under "GeneraAuxiliar", naming the group (also when the amounts' read
// summed the earlier range). Ignored, the run completes without a
// comparison; abandoned, it ends naming the step, the chosen range's rows
// written.
void TstComparacion::fallaDeLaComparacion_data() {
    QTest::addColumn<QString>("grupo");
    QTest::addColumn<bool>("directo");
    QTest::addColumn<int>("respuesta");
    for (const char* g : {"Cuenta", "Vendedor"})
        for (bool directo : {true, false})
            for (int resp : {int(Respuesta::Ignorar), int(Respuesta::Abortar)})
                QTest::addRow("%s %s %s", g, directo ? "directo" : "Qt", resp == Respuesta::Ignorar ? "ignorar" : "abandonar")
                    << QString(g) << directo << resp;
}

void TstComparacion::fallaDeLaComparacion() {
    QFETCH(QString, grupo);
    QFETCH(bool, directo);
    QFETCH(int, respuesta);
    VuelveDirecto vuelve;
    SentenciaSQLite::permite(directo);
    BaseRanking b;
    diario(b);
    b.linea("1101", "2024-11-01", "D", "900000000000000", QStringLiteral("0001"));
    b.linea("1101", "2024-11-02", "D", "900000000000000", QStringLiteral("0001"));
    b.guion.error(respuesta, "GeneraAuxiliar");
    const ResultadoCorrida r = b.corre(primerTrimestre(Periodos::Mensual, grupo, Comparar::PeriodoAnterior));
    QVERIFY2(b.guion.limpio(), qPrintable(b.guion.inesperados.join(u'\n')));
    QCOMPARE(r.pasoFallido, QStringLiteral("sumar el período anterior"));
    QVERIFY(r.error.contains(grupo == QLatin1String("Cuenta") ? QStringLiteral("1101") : QStringLiteral("0001")));
    QVERIFY(!r.anteriores.activa());
    const auto fs = b.filas();
    QCOMPARE(fs.size(), 9);
    QCOMPARE(fs[0].importe, m("20"));
    if (respuesta == Respuesta::Ignorar) {
        QCOMPARE(int(r.fin), int(FinCorrida::Completa));
        QCOMPARE(fs[0].total.value<Moneda>(), m("12"));
    } else {
        QCOMPARE(int(r.fin), int(FinCorrida::Abandonada));
        QVERIFY(fs[0].total.isNull());
    }
}

// ------------------------------------------------------------------ storage

void TstComparacion::definicionGuardada_data() {
    QTest::addColumn<QVariant>("guardado");
    QTest::addColumn<int>("leido");
    QTest::newRow("Null: definición anterior a la comparación") << QVariant(QMetaType::fromType<int>()) << 0;
    QTest::newRow("nada") << QVariant(0) << 0;
    QTest::newRow("período anterior") << QVariant(1) << 1;
    QTest::newRow("año anterior") << QVariant(2) << 2;
    QTest::newRow("desconocido") << QVariant(7) << 0;
    QTest::newRow("negativo") << QVariant(-1) << 0;
}

void TstComparacion::definicionGuardada() {
    QFETCH(QVariant, guardado);
    QFETCH(int, leido);
    BaseRanking b;
    QVERIFY(b.sql(QStringLiteral("INSERT INTO MA_ESTADISTICACTA (NOMBRE, Comprobantes, EsRanking, Agrupar, Comparar) "
                                 "VALUES ('VENTAS', '''A1''', 1, 'Cuenta', ?)"),
                  {guardado}));
    const auto p = parametrosDeDefinicion(QStringLiteral("VENTAS"));
    QVERIFY(p.has_value());
    QCOMPARE(int(p->comparar), leido);
}

QTEST_GUILESS_MAIN(TstComparacion)
#include "tst_comparacion.moc"

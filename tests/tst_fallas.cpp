// What goes wrong in a run, and what the user gets: a clear error naming the
// cause. A fault in the run's inputs (found before anything is written) or in
// the writing itself changes nothing: the user's earlier rows stay. A fault
// while the journal is read ends the run under the convention: abort writes
// the rows as they stand (amounts not reached are 0). One table of faults,
// each a small journal and a setting.
#include "tst_ranking_fixture.h"
#include "base/Fechas.h"
#include "ranking/Periodos.h"
#include <functional>

namespace {
Moneda m(const char* t) { return *Moneda::desdeTexto(QLatin1String(t)); }
}  // namespace

namespace {
using Prepara = std::function<void(BaseRanking&, ParametrosCorrida&)>;
}
Q_DECLARE_METATYPE(Prepara)

class TstFallas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fallas_data();
    void fallas();
    void datosRaros();
    void codigoNoUtf8();
    void nombreConBlancoFinal();
    void fechaGuardadaIlegible();
    void cancelarNoDevuelveElTitulo();
};

// Each row: what to break, the step that fails, part of its message.
void TstFallas::fallas_data() {
    QTest::addColumn<Prepara>("prepara");
    QTest::addColumn<QString>("paso");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<bool>("intacta");  // the earlier rows stay (else: the rows as they stand)
    QTest::newRow("demasiadas filas") << Prepara([](BaseRanking& b, ParametrosCorrida& p) {
        b.escribeIni(QStringLiteral("[Ranking]\nMaximoFilas=100\n"));
        p.periodicidad = Periodos::Diario;  // 2 accounts x 90 days
    }) << "medir el ranking" << "El ranking haría 180 filas (2 grupos por 90 períodos), más que el máximo de 100" << true;
    QTest::newRow("clave de usuario larga") << Prepara([](BaseRanking&, ParametrosCorrida& p) {
        p.usuario = QStringLiteral("ANA|") + QString(60, u'X');
    }) << "comprobar la clave del usuario" << "tiene 64 caracteres y la columna USUARIO" << true;
    QTest::newRow("suma fuera de rango") << Prepara([](BaseRanking& b, ParametrosCorrida&) {
        b.linea("1101", "2005-01-07", "D", "900000000000000");
        b.linea("1101", "2005-01-08", "D", "900000000000000");
    }) << "leer los movimientos" << "La suma del grupo «1101» queda fuera del rango de la moneda" << false;
    QTest::newRow("importe fuera de rango") << Prepara([](BaseRanking& b, ParametrosCorrida&) {
        b.linea("1102", "2005-02-07", "D", "1e300");
    }) << "leer los movimientos" << "del grupo «1102»" << false;
    QTest::newRow("lista de comprobantes rota") << Prepara([](BaseRanking& b, ParametrosCorrida&) {
        QVERIFY(b.sql("UPDATE MA_ESTADISTICACTA SET Comprobantes = 'A1'' OR 1=1'"));
    }) << "leer los comprobantes" << "" << true;
    QTest::newRow("falta el diario") << Prepara([](BaseRanking& b, ParametrosCorrida&) {
        QVERIFY(b.sql("DROP TABLE MV_ASIENTOS"));
    }) << "leer los movimientos" << "MV_ASIENTOS" << false;
    QTest::newRow("falta una columna") << Prepara([](BaseRanking& b, ParametrosCorrida&) {
        QVERIFY(b.sql("ALTER TABLE MV_ASIENTOS DROP COLUMN EsResumen"));
    }) << "leer los movimientos" << "EsResumen" << false;
    QTest::newRow("base de solo lectura") << Prepara([](BaseRanking& b, ParametrosCorrida&) {
        QVERIFY(b.sql("PRAGMA query_only = ON"));
    }) << "grabar las filas" << "" << true;
}

void TstFallas::fallas() {
    QFETCH(Prepara, prepara);
    QFETCH(QString, paso);
    QFETCH(QString, mensaje);
    QFETCH(bool, intacta);
    BaseRanking b;
    b.cuenta("1101", "Caja");
    b.cuenta("1102", "Banco");
    b.definicion("VENTAS", "'A1'");
    b.linea("1101", "2005-01-05", "D", "10");
    QVERIFY(b.sql("INSERT INTO AUX_EstadisticaCta (USUARIO, NOMBRE, GRUPO, IMPORTEG1) VALUES ('ANA|PC1', 'ANTES', 'X', 5)"));
    ParametrosCorrida p = BaseRanking::parametros("VENTAS", "1/1/2005", "31/3/2005", Periodos::Mensual);
    prepara(b, p);
    b.guion.error(Respuesta::Abortar, "GeneraAuxiliar");
    const ResultadoCorrida r = b.corre(p);
    QVERIFY2(b.guion.limpio(), qPrintable(b.guion.inesperados.join(u'\n')));
    QCOMPARE(int(r.fin), int(FinCorrida::Abandonada));
    QCOMPARE(r.pasoFallido, paso);
    QVERIFY2(r.error.contains(mensaje), qPrintable(r.error));
    QVERIFY(b.sql("PRAGMA query_only = OFF"));
    const auto fs = b.filas();
    if (intacta) {
        QCOMPARE(fs.size(), 1);
        QCOMPARE(fs.first().nombre, QStringLiteral("ANTES"));
    } else {
        QCOMPARE(fs.size(), 6);  // 2 accounts x 3 months, replacing the earlier row
        for (const auto& f : fs) QCOMPARE(f.importe, Moneda());
    }
    QCOMPARE(b.guion.progresoAbierto, 0);
}

// Nulls and odd values in the journal are lines that count for nothing; the
// run completes with the rest.
void TstFallas::datosRaros() {
    BaseRanking b;
    b.cuenta("1101", "Caja");
    b.definicion("VENTAS", "'A1'");
    b.linea("1101", "2005-01-05", "D", "10");
    QVERIFY(b.sql("INSERT INTO MV_ASIENTOS (Cuenta, FECHA, [DEBE-HABER], IMPORTE, TC) VALUES "
                  "('1101', '2005-01-06', 'D', 'no es número', 'A1'), ('1101', 'ayer', 'D', 5, 'A1'), "
                  "('1101', '2005-01-07', 'X', 3, 'A1')"));
    const ResultadoCorrida r = b.corre(BaseRanking::parametros("VENTAS", "1/1/2005", "31/1/2005", Periodos::Mensual));
    QCOMPARE(int(r.fin), int(FinCorrida::Completa));
    QVERIFY(b.guion.limpio());
    const auto fs = b.filas();
    QCOMPARE(fs.size(), 1);
    QCOMPARE(fs.first().importe, m("13"));  // 10 + 3 (a side other than H is a debit); the text and the bad date count nothing
}

// A code written by another tool with bytes that are not UTF-8 is listed as
// a group, and its lines count.
void TstFallas::codigoNoUtf8() {
    BaseRanking b;
    b.definicion("VENTAS", "'A1'");
    QVERIFY(b.sql("INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES (CAST(X'3131FF' AS TEXT), 'Rara')"));
    QVERIFY(b.sql("INSERT INTO MV_ASIENTOS (Cuenta, FECHA, [DEBE-HABER], IMPORTE, TC) VALUES "
                  "(CAST(X'3131FF' AS TEXT), '2005-01-05', 'D', 7, 'A1')"));
    const ResultadoCorrida r = b.corre(BaseRanking::parametros("VENTAS", "1/1/2005", "31/1/2005", Periodos::Mensual));
    QCOMPARE(int(r.fin), int(FinCorrida::Completa));
    const auto fs = b.filas();
    QCOMPARE(fs.size(), 1);
    QCOMPARE(fs.first().importe, m("7"));
}

// A name typed with a trailing blank finds the definition stored without it,
// as the server compares.
void TstFallas::nombreConBlancoFinal() {
    BaseRanking b;
    b.cuenta("1101", "Caja");
    b.definicion("VENTAS", "'A1'");
    b.linea("1101", "2005-01-05", "D", "10");
    const ResultadoCorrida r = b.corre(BaseRanking::parametros("VENTAS ", "1/1/2005", "31/1/2005", Periodos::Mensual));
    QCOMPARE(int(r.fin), int(FinCorrida::Completa));
    QVERIFY(b.guion.limpio());
    QCOMPARE(b.filas().size(), 1);
    QVERIFY(parametrosDeDefinicion(QStringLiteral("VENTAS  ")).has_value());
}

// A stored date that is no date: the error shows what is stored.
void TstFallas::fechaGuardadaIlegible() {
    BaseRanking b;
    b.definicion("VENTAS", "'A1'");
    QVERIFY(b.sql("UPDATE MA_ESTADISTICACTA SET FECHAD = '31/02/2005x', FECHAH = '2005-03-31'"));
    const auto p = parametrosDeDefinicion(QStringLiteral("VENTAS"));
    QVERIFY(p.has_value());
    b.guion.error(Respuesta::Abortar, "GeneraAuxiliar");
    const ResultadoCorrida r = b.corre(*p);
    QCOMPARE(r.pasoFallido, QStringLiteral("leer las fechas"));
    QCOMPARE(r.error, QStringLiteral("La fecha desde «31/02/2005x» no es una fecha válida."));
}

// Cancel answered No: the progress window comes back with its caption.
void TstFallas::cancelarNoDevuelveElTitulo() {
    BaseRanking b;
    b.cuenta("1101", "Caja");
    b.definicion("VENTAS", "'A1'");
    b.guion.cancelaEnAvance(1);
    b.guion.mensaje("Desea Cancelar el Proceso?", Respuesta::No);
    QCOMPARE(int(b.corre(BaseRanking::parametros("VENTAS", "1/1/2005", "31/3/2005", Periodos::Mensual)).fin),
             int(FinCorrida::Completa));
    QCOMPARE(b.guion.titulosProgreso, (QStringList{"Actualizando Ranking", "Actualizando Ranking"}));
    QCOMPARE(b.guion.progresoAbierto, 0);
}

QTEST_MAIN(TstFallas)
#include "tst_fallas.moc"

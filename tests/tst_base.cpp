// Start-up, configuration lookup, the error convention, the data layer and
// the upkeep of the program's tables.
#include "Fixture.h"
#include <QElapsedTimer>
#include <cmath>
#include "datos/Esquema.h"
#include "base/Fechas.h"
#include "base/Funciones.h"
#include "base/Moneda.h"
#include "base/Convencion.h"
#include "datos/Sesion.h"

// Qt Test runs each private slot as a test, in the order declared here; a slot ending in _data
// only fills the rows that the slot of the same name reads one by one with QFETCH.
class TstBase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void extraccion_data();
    void extraccion();
    void valorNumerico_data();
    void valorNumerico();
    void formateaCodigo_data();
    void formateaCodigo();
    void moneda_data();
    void moneda();
    void monedaDesborde();
    void bloqueoAjeno();
    void fechas_data();
    void fechas();
    void archivoIni();
    void inicioSistema();
    void conexionFallida();
    void cfg();
    void cfgErrores();
    void convencion();
    void errorDatos();
    void recordsetEscrituras();
    void rechazosDelMotor();
    void esquemaTextosServidor();
    void esquemaVacia();
    void esquemaCompleta();
    void esquemaVieja();
};

// Rows for Sesion::ExtraeParametro. A key matches whatever its case, and the value is trimmed of
// blanks. Equals signs inside the value are dropped. A value with no closing semicolon counts as
// absent. The first occurrence of a key wins.
void TstBase::extraccion_data() {
    QTest::addColumn<QString>("linea");
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("valor");
    // One line with four keys serves two rows, so each of them reads its key from among the
    // others.
    const QString comun = QStringLiteral("@Server=srv1;@DbName=conta;@Usuario=juan;@Password=s3cr;");
    QTest::newRow("servidor") << comun << "@Server" << "srv1";
    QTest::newRow("clave") << comun << "@Password" << "s3cr";
    QTest::newRow("minusculas") << "@server=SRV;" << "@Server" << "SRV";
    QTest::newRow("blancos") << "@DbName  =  mi base  ;" << "@DbName" << "mi base";
    QTest::newRow("iguales quitados") << "@Usuario=ju=an;" << "@Usuario" << "juan";
    QTest::newRow("sin punto y coma") << "@Server=srv1;@DbName=conta" << "@DbName" << "";
    QTest::newRow("ausente") << "@Server=srv1;" << "@Usuario" << "";
    QTest::newRow("primera aparicion") << "@Server=a;@Server=b;" << "@Server" << "a";
    // The key is matched even inside another key's value: "@DbName=" within @Menu's value comes
    // first, so the result is "y", not "z".
    QTest::newRow("dentro de un valor") << "@Menu=x@DbName=y;@DbName=z;" << "@DbName" << "y";
    QTest::newRow("vacia") << "" << "@Server" << "";
    QTest::newRow("otras claves") << "@Menu=1;@ParametroAdicional=2;@Server=s;" << "@Server" << "s";
}

// An absent key, an unterminated value and an empty line all come back as an empty string, never
// as an error.
void TstBase::extraccion() {
    QFETCH(QString, linea);
    QFETCH(QString, clave);
    QFETCH(QString, valor);
    QCOMPARE(Sesion::ExtraeParametro(linea, clave), valor);
}

// ValorNumerico never fails. Text with no digits gives 0. Blanks between digits are skipped, so "
// 1 2" reads as 12. Reading stops at the first letter, so "-2.5x" gives -2.5.
void TstBase::valorNumerico_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("valor");
    QTest::newRow("uno") << "1" << 1.0;
    QTest::newRow("cero") << "0" << 0.0;
    QTest::newRow("letras") << "plano" << 0.0;
    QTest::newRow("digitos y letras") << "12abc" << 12.0;
    QTest::newRow("blancos") << " 1 2" << 12.0;
    QTest::newRow("signo y decimal") << "-2.5x" << -2.5;
    QTest::newRow("vacio") << "" << 0.0;
}

void TstBase::valorNumerico() {
    QFETCH(QString, texto);
    QFETCH(double, valor);
    QCOMPARE(Funciones::ValorNumerico(texto), valor);
}

// FormateaCodigo trims blanks and left-pads all-digit codes with zeros up to ancho. A longer code
// is kept whole. Codes with dots or letters are trimmed but not padded. A code made only of blanks
// becomes empty.
void TstBase::formateaCodigo_data() {
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<int>("ancho");
    QTest::addColumn<QString>("resultado");
    QTest::newRow("rellena") << "7" << 4 << "0007";
    QTest::newRow("recorta") << "  12 " << 4 << "0012";
    QTest::newRow("ya ancho") << "1234" << 4 << "1234";
    QTest::newRow("mas largo") << "12345" << 4 << "12345";
    QTest::newRow("punteado") << " 1.1.01.001 " << 15 << "1.1.01.001";
    QTest::newRow("letras") << "ab" << 4 << "ab";
    QTest::newRow("vacio") << "   " << 4 << "";
}

void TstBase::formateaCodigo() {
    QFETCH(QString, codigo);
    QFETCH(int, ancho);
    QFETCH(QString, resultado);
    QCOMPARE(Funciones::FormateaCodigo(codigo, ancho), resultado);
}

// Moneda keeps amounts as a signed 64-bit count of ten-thousandths. The rows cover plain, Spanish
// and comma-thousands input, and textoEs shows two decimals by default with dots for thousands.
void TstBase::moneda_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<qlonglong>("diezmilesimos");
    QTest::addColumn<QString>("es");
    QTest::newRow("entero") << "1234" << 12340000LL << "1.234,00";
    QTest::newRow("punto decimal") << "1234.5" << 12345000LL << "1.234,50";
    QTest::newRow("forma espanola") << "1.234.567,89" << 12345678900LL << "1.234.567,89";
    QTest::newRow("negativo") << "-0,01" << -100LL << "-0,01";
    // A fifth decimal is rounded. 0.00005 is half a ten-thousandth and becomes 1, yet with two
    // decimals it still shows as 0,00.
    QTest::newRow("cinco decimales") << "0.00005" << 1LL << "0,00";
    QTest::newRow("coma de miles") << "1,234.56" << 12345600LL << "1.234,56";
    // The extremes are the 64-bit limits: 9223372036854775807 ten-thousandths is
    // 922337203685477.5807. The minimum has one more ten-thousandth in magnitude.
    QTest::newRow("máximo") << "922337203685477.5807" << 9223372036854775807LL << "922.337.203.685.477,58";
    QTest::newRow("mínimo") << "-922337203685477.5808" << (-9223372036854775807LL - 1) << "-922.337.203.685.477,58";
}

void TstBase::moneda() {
    QFETCH(QString, texto);
    QFETCH(qlonglong, diezmilesimos);
    QFETCH(QString, es);
    const auto m = Moneda::desdeTexto(texto);
    QVERIFY(m.has_value());
    QCOMPARE(m->diezmilesimos(), diezmilesimos);
    QCOMPARE(m->textoEs(), es);
    // The SQL literal must parse back to the same count, so textoSQL only writes forms that
    // desdeTexto accepts.
    QCOMPARE(Moneda::desdeTexto(m->textoSQL())->diezmilesimos(), diezmilesimos);
    // Ten cents added a thousand times is exactly one hundred.
    Moneda s;
    // desdeDouble(0.1) is exactly 1000 ten-thousandths, so a thousand additions give 1000000,
    // which is desdeEntero(100) with no drift. This part runs again for every row.
    for (int i = 0; i < 1000; ++i) s += Moneda::desdeDouble(0.1);
    QCOMPARE(s, Moneda::desdeEntero(100));
    // A trailing letter makes the whole text not an amount, unlike ValorNumerico, which would read
    // 12.
    QVERIFY(!Moneda::desdeTexto(QStringLiteral("12a")).has_value());
}

// Beyond the money range nothing wraps round: sums, negation and driver
// values throw, texts are not amounts.
void TstBase::monedaDesborde() {
    // Doubling INT64_MAX - 5 leaves the 64-bit range, so the sum must throw instead of wrapping to
    // a negative figure.
    const Moneda casiMax = Moneda::desdeDiezmilesimos(INT64_MAX - 5);
    QVERIFY_THROWS_EXCEPTION(DesbordeMoneda, casiMax + casiMax);
    // The minimum minus one ten-thousandth lies below INT64_MIN. Negating the minimum fails too,
    // since the maximum ends in 5807, not 5808.
    QVERIFY_THROWS_EXCEPTION(DesbordeMoneda, Moneda::minimo() - Moneda::desdeDiezmilesimos(1));
    QVERIFY_THROWS_EXCEPTION(DesbordeMoneda, -Moneda::minimo());
    Moneda s = casiMax;
    // The compound addition throws, and the next check requires s to keep its old value, so += may
    // only store a result that fits.
    QVERIFY_THROWS_EXCEPTION(DesbordeMoneda, s += Moneda::desdeEntero(1));
    QCOMPARE(s, casiMax);  // unchanged by the failed sum
    // Driver values arrive as doubles: 1e300 is out of range, and NaN is no amount at all, so both
    // throw.
    QVERIFY_THROWS_EXCEPTION(DesbordeMoneda, Moneda::desdeVariant(QVariant(1e300)));
    QVERIFY_THROWS_EXCEPTION(DesbordeMoneda, Moneda::desdeVariant(QVariant(std::nan(""))));
    // INT64_MAX / 1000 whole units is about 9.2e15. Times 10000 ten-thousandths that is about
    // 9.2e19, beyond the 64-bit limit of about 9.2e18.
    QVERIFY_THROWS_EXCEPTION(DesbordeMoneda, Moneda::desdeEntero(INT64_MAX / 1000));
    // Out-of-range texts give an empty optional, not an exception: one ten-thousandth above the
    // maximum, and a twenty-digit integer.
    QVERIFY(!Moneda::desdeTexto(QStringLiteral("922337203685477.5808")).has_value());
    QVERIFY(!Moneda::desdeTexto(QStringLiteral("99999999999999999999")).has_value());
    // Both extremes must print without loss: the SQL literal keeps all four decimals, and so does
    // textoEs(4).
    QCOMPARE(Moneda::minimo().textoSQL(), QStringLiteral("-922337203685477.5808"));
    QCOMPARE(Moneda::maximo().textoEs(4), QStringLiteral("922.337.203.685.477,5807"));
}

// Fechas::parsea reads day, month and year, with one separator kept throughout: slash, dash or
// dot. Two-digit years from 30 to 99 fall in the 1900s, and 00 to 29 in the 2000s, as the rows for
// 30 and 29 show.
void TstBase::fechas_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QDate>("fecha");
    QTest::newRow("corta") << "1/1/05" << QDate(2005, 1, 1);
    QTest::newRow("larga") << "31/03/2005" << QDate(2005, 3, 31);
    QTest::newRow("guiones") << "5-6-2025" << QDate(2025, 6, 5);
    QTest::newRow("puntos") << "5.6.25" << QDate(2025, 6, 5);
    QTest::newRow("siglo pasado") << "1/1/30" << QDate(1930, 1, 1);
    QTest::newRow("limite 29") << "1/1/29" << QDate(2029, 1, 1);
    // A null QDate marks a row where parsea must return nothing; fechas compares has_value() with
    // isValid().
    QTest::newRow("mes 31") << "31/31/99" << QDate();
    QTest::newRow("29 feb no bisiesto") << "29/2/2025" << QDate();
    QTest::newRow("vacio") << "" << QDate();
    QTest::newRow("texto") << "hoy" << QDate();
    QTest::newRow("mezcla separadores") << "1/1-2005" << QDate();
}

void TstBase::fechas() {
    QFETCH(QString, texto);
    QFETCH(QDate, fecha);
    const auto d = Fechas::parsea(texto);
    QCOMPARE(d.has_value(), fecha.isValid());
    if (d) QCOMPARE(*d, fecha);
    // Adding months or years clamps to the month's last day. January 31 plus one month is February
    // 28, 2025, and February 29, 2024 plus one year is February 28, 2025.
    QCOMPARE(Fechas::sumaMeses(QDate(2025, 1, 31), 1), QDate(2025, 2, 28));
    QCOMPARE(Fechas::sumaAnios(QDate(2024, 2, 29), 1), QDate(2025, 2, 28));
}

// ArchivoIni::LeeIni matches the file name, the section and the key without regard to case, and
// returns the default it is given when any of them is absent.
void TstBase::archivoIni() {
    BaseDePrueba b;
    // No INI has been written yet, so the default comes back.
    QCOMPARE(ArchivoIni::LeeIni("CN000pr.INI", "Iconos", "IconoDelSistema", "ICONQOR"), QStringLiteral("ICONQOR"));
    b.escribeIni(QStringLiteral("[ANA|PC1]\nFlatToolbars=0\n[iconos]\niconodelsistema = ICONRANKING\n"));
    // The file and section are asked for in another case, and the key line has blanks around "=".
    // The value still comes back trimmed.
    QCOMPARE(ArchivoIni::LeeIni("cn000pr.ini", "ICONOS", "IconoDelSistema", "ICONQOR"), QStringLiteral("ICONRANKING"));
    QCOMPARE(ArchivoIni::LeeIni("CN000pr.INI", "ana|pc1", "FlatToolbars", "1"), QStringLiteral("0"));
    QCOMPARE(ArchivoIni::LeeIni("CN000pr.INI", "otro|pc", "FlatToolbars", "1"), QStringLiteral("1"));
}

// InicioSistema takes the user from the INI's section and its FlatToolbars value, and ends
// CarpetaPrograma with a slash.
void TstBase::inicioSistema() {
    BaseDePrueba b;
    b.escribeIni(QStringLiteral("[ANA|PC1]\nFlatToolbars=0\n"));
    // The shared connection is open already: the line is not examined.
    QVERIFY(Sesion::InicioSistema(QString(), b.dir.path()));
    QCOMPARE(Sesion::UsuarioActual, QStringLiteral("ANA|PC1"));
    QCOMPARE(Sesion::BarrasPlanas, 0.0);
    QVERIFY(Sesion::CarpetaPrograma.endsWith(u'/'));
    // reinicia drops the shared connection, so the next InicioSistema must parse the command line
    // and open the file itself.
    AccesoDatos::reinicia();
    // A fresh start from the command line opens the file named there.
    QVERIFY(Sesion::InicioSistema(QStringLiteral("@Server=SQLite;@DbName=%1;@Usuario=ana;@Password=x=y;").arg(b.archivo),
                                     b.dir.path()));
    QVERIFY(AccesoDatos::instancia().Conectado());
    // Extraction drops equals signs, so the password "x=y" would read as "xy". The connection
    // string must not carry it.
    QVERIFY(!AccesoDatos::instancia().CadenaConexion().contains(QLatin1String("xy")));
}

void TstBase::conexionFallida() {
    BaseDePrueba b;
    // Without reinicia the connection already open would be reused, and the failing line would
    // never be examined.
    AccesoDatos::reinicia();
    // A file that does not exist is an error, never a new empty database.
    const QString falta = b.dir.filePath(QStringLiteral("no-existe.sqlite"));
    // Opening a missing SQLite file would normally create it. Here the start fails, no file
    // appears, and the message names the path.
    QVERIFY(!Sesion::InicioSistema(QStringLiteral("@Server=sqlite;@DbName=%1;").arg(falta), b.dir.path()));
    QVERIFY(!QFile::exists(falta));
    QVERIFY(AccesoDatos::instancia().errorConexion().contains(falta));
    // A database cut short (a copy that did not finish): refused, unchanged.
    {
        // 200 rows of 200 characters make about 40000 bytes of data. Cutting the file to a third
        // then loses most of its pages.
        BaseDePrueba llena;
        QVERIFY(llena.sql("CREATE TABLE t (a TEXT)"));
        for (int i = 0; i < 200; ++i) QVERIFY(llena.sql("INSERT INTO t VALUES (?)", {QString(200, u'x')}));
        // The connection is closed before the file is cut, so the cut and the next open both see
        // the shortened file.
        AccesoDatos::reinicia();
        QFile f(llena.archivo);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.resize(f.size() / 3));
        f.close();
        // Either outcome passes: the start refuses the file, or it opens and the first read of t
        // throws ErrorRC.
        QVERIFY(!Sesion::InicioSistema(QStringLiteral("@Server=sqlite;@DbName=%1;").arg(llena.archivo), b.dir.path()) ||
                [&] {  // the chart of the file may still be read: the first table read then fails
                    try {
                        AccesoDatos::instancia().ObtieneRecordset(QStringLiteral("SELECT COUNT(*) FROM t"));
                    } catch (const ErrorRC&) {
                        return true;
                    }
                    return false;
                }());
    }
    // Nor does an empty file or another kind of file become one: refused, unchanged.
    for (const QByteArray& contenido : {QByteArray(), QByteArray("Cuenta;Importe\n1;2\n")}) {
        const QString otro = b.dir.filePath(QStringLiteral("otro.sqlite"));
        QFile f(otro);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido);
        f.close();
        // Each pass starts from a closed connection, so a refusal from the first pass cannot carry
        // over into the second.
        AccesoDatos::reinicia();
        QVERIFY(!Sesion::InicioSistema(QStringLiteral("@Server=sqlite;@DbName=%1;").arg(otro), b.dir.path()));
        QVERIFY2(AccesoDatos::instancia().errorConexion().contains(QStringLiteral("no es una base de datos SQLite")),
                 qPrintable(AccesoDatos::instancia().errorConexion()));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), contenido);
        f.close();
    }
    // A server that does not answer: the message names it and never the password.
    AccesoDatos::reinicia();
    // A server name other than SQLite means a network server. With nothing answering, the message
    // must name the host and the database and leave out the password.
    QVERIFY(!Sesion::InicioSistema(
        QStringLiteral("@Server=127.0.0.1;@DbName=conta;@Usuario=sa;@Password=Secreto123;"), b.dir.path()));
    const QString msg = AccesoDatos::instancia().errorConexion();
    QVERIFY2(msg.contains(QLatin1String("127.0.0.1")) && msg.contains(QLatin1String("conta")), qPrintable(msg));
    QVERIFY2(!msg.contains(QLatin1String("Secreto123")), qPrintable(msg));
}

// Another process holding the file's lock: the program waits TiempoBloqueo,
// then says in Spanish that the database is in use.
void TstBase::bloqueoAjeno() {
    BaseDePrueba b;
    AccesoDatos& ad = AccesoDatos::instancia();
    // With TiempoBloqueo at 1, the failing write is then required to take at least 900 ms before
    // it gives up.
    ad.TiempoBloqueo = 1;
    ad.usaBaseSQLite(b.archivo);
    {
        // A second named connection to the same file stands in for the other process. Its BEGIN
        // EXCLUSIVE holds the lock until ROLLBACK.
        QSqlDatabase otro = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("otro-proceso"));
        otro.setDatabaseName(b.archivo);
        QVERIFY(otro.open());
        QVERIFY(QSqlQuery(otro).exec(QStringLiteral("BEGIN EXCLUSIVE")));
        QElapsedTimer t;
        t.start();
        try {
            ad.Ejecuta(QStringLiteral("CREATE TABLE t (a INT)"));
            QFAIL("se escribió con el archivo bloqueado");
        } catch (const ErrorRC& e) {
            QCOMPARE(e.Number(), int(ErrorRC::BaseEnUso));
            QVERIFY2(e.Description().contains(QStringLiteral("en uso por otro proceso")), qPrintable(e.Description()));
        }
        QVERIFY(t.elapsed() >= 900);
        // The lock is released, and the QSqlDatabase copy goes out of scope before removeDatabase;
        // Qt expects no live copies of a connection when it is removed.
        QVERIFY(QSqlQuery(otro).exec(QStringLiteral("ROLLBACK")));
        otro.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("otro-proceso"));
    // With the lock gone, the same statement that failed now succeeds.
    ad.Ejecuta(QStringLiteral("CREATE TABLE t (a INT)"));  // free again
}

void TstBase::cfg() {
    BaseDePrueba b;
    // The key column uses NOCASE, the way the server's collation compares, so lookups ignore case.
    QVERIFY(b.sql("CREATE TABLE TA_CONFIGURACION (CLAVE NVARCHAR(50) COLLATE NOCASE, Valor NVARCHAR(100))"));
    QVERIFY(b.sql("INSERT INTO TA_CONFIGURACION VALUES ('  NOMBRE ', 'Acme S.A. ')"));
    QVERIFY(b.sql("INSERT INTO TA_CONFIGURACION VALUES ('NULO', NULL)"));
    QVERIFY(b.sql("INSERT INTO TA_CONFIGURACION VALUES ('O''Brien', 'x')"));
    // The key was stored with blanks around it and is still found by the bare name, while the
    // value keeps its trailing blank. A lookup key with a leading blank finds nothing.
    QCOMPARE(Sesion::Cfg("NOMBRE"), QStringLiteral("Acme S.A. "));
    QCOMPARE(Sesion::Cfg("nombre"), QStringLiteral("Acme S.A. "));  // as the server's collation
    QCOMPARE(Sesion::Cfg(" NOMBRE"), QStringLiteral(" "));
    // A missing key gives a single space, while a NULL value gives a null QString; callers can
    // tell the two apart.
    QCOMPARE(Sesion::Cfg("FALTA"), QStringLiteral(" "));
    QCOMPARE(Sesion::Cfg("NULO"), QString());
    // A quote inside the key must still match, so the lookup does not break on an apostrophe.
    QCOMPARE(Sesion::Cfg("O'Brien"), QStringLiteral("x"));
    QVERIFY(b.guion.limpio());
}

void TstBase::cfgErrores() {
    BaseDePrueba b;  // no TA_CONFIGURACION
    // The fixture's guion supplies the answer for the error dialog with that title. With the table
    // missing, Cfg asks once, and abort makes it return a null QString.
    b.guion.error(Respuesta::Abortar, "Cfg");
    QCOMPARE(Sesion::Cfg("NOMBRE"), QString());
    QVERIFY2(b.guion.limpio(), qPrintable(b.guion.inesperados.join('\n')));
    // Ignore goes on with the next step, which fails in turn and asks again.
    b.guion.error(Respuesta::Ignorar, "Cfg").error(Respuesta::Abortar, "Cfg");
    QCOMPARE(Sesion::Cfg("NOMBRE"), QString());
    QVERIFY2(b.guion.limpio(), qPrintable(b.guion.inesperados.join('\n')));
}

void TstBase::convencion() {
    BaseDePrueba b;
    int intentos = 0, siguientes = 0;
    // falla throws on its first two calls and succeeds on the third, so it needs exactly two
    // retries.
    auto falla = [&] { if (++intentos < 3) throw ErrorRC(ErrorRC::ErrorBaseDatos, "falla"); };
    // Retry twice: the step runs three times and the procedure goes on.
    b.guion.error(Respuesta::Reintentar, "Prueba").error(Respuesta::Reintentar, "Prueba");
    Procedimiento p("Prueba");
    // paso reports true once the step finally runs. The counter of 3 shows that each retry ran the
    // step again.
    QVERIFY(p.paso(falla));
    QCOMPARE(intentos, 3);
    // Ignore: the step is skipped, the next runs.
    b.guion.error(Respuesta::Ignorar, "Prueba");
    // Ignore makes paso return false without throwing, and the same Procedimiento goes on with its
    // next step.
    QVERIFY(!p.paso([] { throw ErrorRC(1, "x"); }));
    QVERIFY(p.paso([&] { ++siguientes; }));
    QCOMPARE(siguientes, 1);
    // Abort leaves the procedure.
    b.guion.error(Respuesta::Abortar, "Prueba");
    bool abandono = false;
    // Abort throws Abandono out of paso, so the caller's remaining steps never run.
    try { p.paso([] { throw ErrorRC(1, "x"); }); } catch (const Abandono&) { abandono = true; }
    QVERIFY(abandono);
    // The quiet form asks nobody.
    QVERIFY(!pasoSilencioso([] { throw ErrorRC(1, "x"); }));
    QVERIFY2(b.guion.limpio(), qPrintable(b.guion.inesperados.join('\n')));
}

void TstBase::errorDatos() {
    BaseDePrueba b;
    const QString texto = QStringLiteral(
        "Verifique las siguientes opciones: \r\n\r\n1) Ha ingresado letras donde debe ingresar numeros\r\n\r\n"
        "2) Debe ingresar una fecha y el formato es incorrecto\r\n\r\nEn el campo: Actualizar_Datos");
    // TipoIncorrecto yields 0 and a critical message titled "Error en conversion de datos" with
    // this fixed text.
    b.guion.mensaje(texto);
    QCOMPARE(Sesion::ErrorDatos(ErrorRC(ErrorRC::TipoIncorrecto, "tipo"), "Actualizar_Datos"), 0);
    QCOMPARE(b.guion.registros.last().titulo, QStringLiteral("Error en conversion de datos"));
    QCOMPARE(b.guion.registros.last().icono, Icono::Critico);

    // A null into a NOT NULL column, refused by the database itself.
    QVERIFY(b.sql("CREATE TABLE T (ID INTEGER PRIMARY KEY, A NVARCHAR(5) NOT NULL CHECK(length(A) <= 5))"));
    try {
        // SQLite's NOT NULL refusal surfaces under native number 515. The title gains "NULOS NO
        // PERMITIDO", and Errors() is emptied afterwards.
        AccesoDatos::instancia().Ejecuta("INSERT INTO T (A) VALUES (?)", {QVariant()});
        QFAIL("the insert should fail");
    } catch (const ErrorRC& e) {
        b.guion.mensaje({});
        QCOMPARE(Sesion::ErrorDatos(e, "Actualizar_Datos"), 0);
        const auto& r = b.guion.registros.last();
        QCOMPARE(r.titulo, QStringLiteral("Error en conversion de datos - NULOS NO PERMITIDO"));
        QVERIFY2(r.texto.startsWith(QLatin1String("Descripcion del Error: 515 - ")), qPrintable(r.texto));
        QVERIFY(AccesoDatos::instancia().Errors().isEmpty());
    }
    // Any other error reaches the dialog as "Actualizar Datos".
    try {
        // The CHECK on length fails ("demasiado largo" is 15 characters against 5). It is kept in
        // Errors() as 8152, and the dialog appears under the name with the underscore turned into
        // a space.
        AccesoDatos::instancia().Ejecuta("INSERT INTO T (A) VALUES (?)", {"demasiado largo"});
        QFAIL("the insert should fail");
    } catch (const ErrorRC& e) {
        b.guion.error(Respuesta::Reintentar, "Actualizar Datos");
        // Answering retry makes ErrorDatos return 4; the later ignore returns 5.
        QCOMPARE(Sesion::ErrorDatos(e, "Actualizar_Datos"), 4);
        QCOMPARE(AccesoDatos::instancia().Errors().first().NativeError, 8152);
    }
    // Errors() is cleared first, so the last call sees only its own error.
    AccesoDatos::instancia().limpiaErrores();
    b.guion.error(Respuesta::Ignorar, "Actualizar Datos");
    QCOMPARE(Sesion::ErrorDatos(ErrorRC(7, "otra"), "Actualizar_Datos"), 5);
    QVERIFY2(b.guion.limpio(), qPrintable(b.guion.inesperados.join('\n')));
}

void TstBase::recordsetEscrituras() {
    BaseDePrueba b;
    Esquema::preparaTablas();
    AccesoDatos& ad = AccesoDatos::instancia();
    // The table is empty, so the recordset starts at both BOF and Eof. info looks up column names
    // in any case.
    auto rs = ad.ObtieneRecordset("SELECT TOP 1 * FROM MA_ESTADISTICACTA", {}, true);
    QVERIFY(rs->BOF() && rs->Eof());
    QCOMPARE(rs->info("cuentad").clase, ClaseTipo::Texto);
    QCOMPARE(rs->info("CuentaD").DefinedSize, 15);
    QCOMPARE(rs->info("FECHAD").clase, ClaseTipo::Fecha);
    QCOMPARE(rs->info("Ranking").clase, ClaseTipo::Numero);
    rs->AddNew();
    // The name holds a quote and a semicolon. The count below, found by parameter, shows it was
    // stored as a plain value.
    rs->setField("NOMBRE", "O'Higgins; DROP TABLE x");
    rs->setField("FECHAD", QDate(2025, 1, 31));
    rs->setField("Comprobantes", "'A1','NC'");
    rs->setField("EsRanking", 1);
    rs->Update();
    QCOMPARE(b.valor("SELECT COUNT(*) FROM MA_ESTADISTICACTA WHERE NOMBRE = ?", {"O'Higgins; DROP TABLE x"}).toInt(), 1);
    // The date is stored as ISO text, and DEBE, never set, takes its column default of 1.
    QCOMPARE(b.valor("SELECT FECHAD FROM MA_ESTADISTICACTA").toString(), QStringLiteral("2025-01-31"));
    QCOMPARE(b.valor("SELECT DEBE FROM MA_ESTADISTICACTA").toInt(), 1);  // default applied
    // ID is assigned by the database on insert and read back into the recordset after Update.
    const QVariant id = rs->Fields("ID");
    QVERIFY(id.toInt() > 0);

    // Found again by key: an update in place, a cancelled change, a delete.
    QVERIFY(ad.BuscaRegistro("MA_ESTADISTICACTA", "o'higgins; drop table x", "NOMBRE", rs, 8, "esranking = ?", {1}));
    QCOMPARE(rs->Fields("FECHAD").toDate(), QDate(2025, 1, 31));
    rs->setField("CuentaD", "1.1");
    rs->Update();
    rs->setField("CuentaH", "9");
    // CancelUpdate drops the unsaved CuentaH change, so only the earlier Update reaches the table.
    rs->CancelUpdate();
    QCOMPARE(b.valor("SELECT CuentaD FROM MA_ESTADISTICACTA WHERE ID = ?", {id}).toString(), QStringLiteral("1.1"));
    QVERIFY(b.valor("SELECT CuentaH FROM MA_ESTADISTICACTA WHERE ID = ?", {id}).isNull());
    // A value of the wrong type for its column.
    try { rs->setField("Ranking", "diez"); QFAIL("should fail"); } catch (const ErrorRC& e) { QCOMPARE(e.Number(), ErrorRC::TipoIncorrecto); }
    try { rs->setField("FECHAH", "31/31/99"); QFAIL("should fail"); } catch (const ErrorRC& e) { QCOMPARE(e.Number(), ErrorRC::TipoIncorrecto); }
    // Pending changes are discarded before Delete, which leaves rs at Eof and the table empty.
    rs->CancelUpdate();
    rs->Delete();
    QVERIFY(rs->Eof());
    QCOMPARE(b.valor("SELECT COUNT(*) FROM MA_ESTADISTICACTA").toInt(), 0);
    // A key that is not found gives an invalid QVariant rather than an error.
    QCOMPARE(ad.TraeCampo("MA_ESTADISTICACTA", "x", "NOMBRE", "NOMBRE").isValid(), false);
}

void TstBase::rechazosDelMotor() {
    BaseDePrueba b;
    Esquema::preparaTablas();
    AccesoDatos& ad = AccesoDatos::instancia();
    // Each case holds a column, the value the engine must refuse, and the native number expected.
    // NULL gives 515, and text longer than the column (101 against 100, 16 against 15) gives 8152.
    struct Caso { const char* columna; QVariant valor; int nativo; };
    const QList<Caso> casos = {
        {"NOMBRE", QVariant(), 515},
        {"Comprobantes", QString(101, u'A'), 8152},
        {"CuentaD", QString(16, u'1'), 8152},
    };
    for (const Caso& c : casos) {
        // A fresh recordset for each case, so an earlier refused row cannot linger as a pending
        // insert.
        auto rs = ad.ObtieneRecordset("SELECT TOP 1 * FROM MA_ESTADISTICACTA", {}, true);
        rs->AddNew();
        // NOMBRE is filled for the other cases, so the only refusal comes from the column under
        // test.
        if (QByteArray(c.columna) != "NOMBRE") rs->setField("NOMBRE", "x");
        rs->setField(c.columna, c.valor);
        try {
            rs->Update();
            QFAIL(c.columna);
        } catch (const ErrorRC& e) {
            // The exception's first native number and the first entry of Errors() must agree.
            QCOMPARE(e.primerNativo(), c.nativo);
            QCOMPARE(ad.Errors().first().NativeError, c.nativo);
        }
        rs->CancelUpdate();
    }
    QCOMPARE(b.valor("SELECT COUNT(*) FROM MA_ESTADISTICACTA").toInt(), 0);
    // Text comparisons ignore case on our columns, as on the server.
    QVERIFY(b.sql("INSERT INTO MA_ESTADISTICACTA (NOMBRE, EsRanking) VALUES ('Ventas', 1)"));
    std::unique_ptr<Recordset> rs;
    // 'Ventas' is found as "VENTAS" because the program's text columns compare without regard to
    // case.
    QVERIFY(ad.BuscaRegistro("MA_ESTADISTICACTA", "VENTAS", "NOMBRE", rs));
}

// The server statements are compared as exact text, doubled blanks included, so any change of
// spacing fails. There are three for the definitions table: create, primary key and index.
void TstBase::esquemaTextosServidor() {
    const QStringList ma = Esquema::sentenciasMaEstadistica(Motor::SQLServer);
    QCOMPARE(ma.size(), 3);
    QVERIFY(ma[0].startsWith(QLatin1String("CREATE TABLE [dbo].[MA_ESTADISTICACTA] ( [ID] [int] IDENTITY (1, 1) NOT NULL , ")));
    QVERIFY(ma[0].endsWith(QLatin1String("[FECHAH] [datetime] NULL , [PERIODICIDAD] [int] NULL ) ON [PRIMARY]")));
    QVERIFY(ma[1].contains(QLatin1String("CONSTRAINT [PK_MA_ESTADISTICACTA] PRIMARY KEY  NONCLUSTERED ([ID])  ON [PRIMARY]")));
    QCOMPARE(ma[2], QStringLiteral("CREATE  INDEX [IX_MA_ESTADISTICACTA] ON [dbo].[MA_ESTADISTICACTA]([NOMBRE], [GRUPO]) ON [PRIMARY]    "));
    const QStringList aux = Esquema::sentenciasAuxEstadistica(Motor::SQLServer);
    QCOMPARE(aux[0], QStringLiteral("CREATE TABLE [dbo].[AUX_EstadisticaCta] ( [ID] [int] IDENTITY (1, 1) NOT NULL ,"
                                    "[USUARIO] [nvarchar] (50) NOT NULL ,[NOMBRE] [nvarchar] (100) NULL ,"
                                    "[GRUPO] [nvarchar] (100) NULL ,[FECHAD] [datetime] NULL ,[FECHAH] [datetime] NULL ,"
                                    "[IMPORTEG1] [money] NULL,[IMPORTEG2] [money] NULL) ON [PRIMARY]"));
    QCOMPARE(aux[1], QStringLiteral("ALTER TABLE [dbo].[AUX_EstadisticaCta] WITH NOCHECK ADD CONSTRAINT [PK_PRUEBAESTADISTICA] "
                                    "PRIMARY KEY  NONCLUSTERED([ID])  ON [PRIMARY]"));
    // columnasMaEstadistica lists 13 added columns. Together with the 10 that the first create
    // statement ends with, they make the 23 that esquemaVieja counts.
    const auto cols = Esquema::columnasMaEstadistica();
    QCOMPARE(cols.size(), 13);
    QCOMPARE(cols[12].nombre, QStringLiteral("Comparar"));  // Null: no comparison
    QCOMPARE(cols[12].tipo, QStringLiteral("INT"));
    QCOMPARE(cols[6].tipo, QStringLiteral("NVARCHAR (4)"));   // CPostalD
    QCOMPARE(cols[7].tipo, QStringLiteral("NVARCHAR (10)"));  // CPostalH
    QCOMPARE(Dialecto::para(Motor::SQLServer).sqlAgregaColumna("MA_ESTADISTICACTA", "EsRanking", "Bit", "0"),
             QStringLiteral("ALTER TABLE [MA_ESTADISTICACTA] ADD [EsRanking] Bit NULL DEFAULT (0)"));
}

namespace {
// Names are upper-cased, so the checks below ignore how each column was spelled when it was
// created.
QStringList columnasDe(const QString& tabla) {
    QStringList r;
    for (const InfoColumna& c : AccesoDatos::instancia().columnas(tabla)) r << c.nombre.toUpper();
    return r;
}
}  // namespace

// Starting from an empty database, preparaTablas creates both tables without a dialog, and the
// auxiliary table ends with DETALLE.
void TstBase::esquemaVacia() {
    BaseDePrueba b;
    Esquema::preparaTablas();
    QVERIFY2(b.guion.limpio(), qPrintable(b.guion.inesperados.join('\n')));
    const QStringList ma = columnasDe("MA_ESTADISTICACTA");
    for (const char* c : {"ID", "NOMBRE", "GRUPO", "CUENTA", "DEBE", "HABER", "TIPOGRAFICO", "FECHAD", "FECHAH",
                          "PERIODICIDAD", "CUENTAD", "CUENTAH", "VENDEDORD", "VENDEDORH", "PROVINCIAD", "PROVINCIAH",
                          "CPOSTALD", "CPOSTALH", "COMPROBANTES", "RANKING", "AGRUPAR", "ESRANKING", "COMPARAR"})
        QVERIFY2(ma.contains(QLatin1String(c)), c);
    QCOMPARE(columnasDe("AUX_EstadisticaCta"),
             QStringList({"ID", "USUARIO", "NOMBRE", "GRUPO", "FECHAD", "FECHAH", "IMPORTEG1", "IMPORTEG2", "DETALLE"}));
    // The postal code columns are told apart by their exact names, and their sizes differ: 4 and
    // 10.
    for (const InfoColumna& c : AccesoDatos::instancia().columnas("MA_ESTADISTICACTA")) {
        if (c.nombre == QLatin1String("CPostalD")) QCOMPARE(c.DefinedSize, 4);
        if (c.nombre == QLatin1String("CPostalH")) QCOMPARE(c.DefinedSize, 10);
    }
}

void TstBase::esquemaCompleta() {
    BaseDePrueba b;
    Esquema::preparaTablas();
    QVERIFY(b.sql("INSERT INTO MA_ESTADISTICACTA (NOMBRE, EsRanking) VALUES ('A', 1)"));
    // A second preparaTablas must leave every definition in sqlite_master unchanged and keep the
    // existing row.
    const QString antes = b.valor("SELECT group_concat(sql, ';') FROM sqlite_master").toString();
    Esquema::preparaTablas();
    QCOMPARE(b.valor("SELECT group_concat(sql, ';') FROM sqlite_master").toString(), antes);
    QCOMPARE(b.valor("SELECT COUNT(*) FROM MA_ESTADISTICACTA").toInt(), 1);
    QVERIFY(b.guion.limpio());
}

void TstBase::esquemaVieja() {
    BaseDePrueba b;
    // A definitions table with only its first columns and a row; no auxiliary table.
    QVERIFY(b.sql(Esquema::sentenciasMaEstadistica(Motor::SQLite).first()));
    QVERIFY(b.sql("INSERT INTO MA_ESTADISTICACTA (NOMBRE) VALUES ('VIEJO')"));
    Esquema::preparaTablas();
    QVERIFY(b.guion.limpio());
    // The missing columns are added, and the old row survives. Its Comparar is NULL and its
    // EsRanking is not 1.
    QCOMPARE(columnasDe("MA_ESTADISTICACTA").size(), 23);
    QCOMPARE(b.valor("SELECT NOMBRE FROM MA_ESTADISTICACTA").toString(), QStringLiteral("VIEJO"));
    QVERIFY(b.valor("SELECT Comparar FROM MA_ESTADISTICACTA").isNull());
    QCOMPARE(b.valor("SELECT COUNT(*) FROM MA_ESTADISTICACTA WHERE EsRanking = 1").toInt(), 0);
    QVERIFY(columnasDe("AUX_EstadisticaCta").contains("DETALLE"));

    // A refused step asks under "Control MA_Estadistica"; abort leaves, and the
    // next start completes the work.
    BaseDePrueba c;
    // A view with the table's name makes each ALTER fail. Ignore goes on to the next column, and
    // abort stops before the auxiliary table gains DETALLE.
    QVERIFY(c.sql("CREATE TABLE AUX_EstadisticaCta (ID INTEGER PRIMARY KEY, USUARIO NVARCHAR(50))"));
    QVERIFY(c.sql("CREATE VIEW MA_ESTADISTICACTA AS SELECT 1 AS ID"));
    c.guion.error(Respuesta::Ignorar, "Control MA_Estadistica");   // CuentaD cannot be added to a view
    c.guion.error(Respuesta::Abortar, "Control MA_Estadistica");   // nor CuentaH
    Esquema::preparaTablas();
    QVERIFY2(c.guion.limpio(), qPrintable(c.guion.inesperados.join('\n')));
    QVERIFY(!columnasDe("AUX_EstadisticaCta").contains("DETALLE"));

    // A per-user table made before the program indexed it gets its index.
    BaseDePrueba d;
    // An auxiliary table from its first statement alone has no index; preparaTablas must add
    // IX_AUX_ESTADISTICACTA_USUARIO exactly once.
    QVERIFY(d.sql(Esquema::sentenciasAuxEstadistica(Motor::SQLite).first()));
    Esquema::preparaTablas();
    QVERIFY(d.guion.limpio());
    QCOMPARE(d.valor("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = 'IX_AUX_ESTADISTICACTA_USUARIO'").toInt(), 1);
}

// Builds a main that runs every slot above without a GUI application.
QTEST_GUILESS_MAIN(TstBase)
#include "tst_base.moc"

// The way to the server as text: addresses, ports, the connection text with
// its braced values, the failure kinds and their messages, the password kept
// out of everything shown.
#include "datos/ConexionServidor.h"
#include "datos/Esquema.h"
#include "datos/Nombres.h"
#include "datos/Sesion.h"
#include "ranking/ConsultasRanking.h"
#include <QDate>
#include "base/ArchivoIni.h"
#include "base/ErrorRC.h"
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Builds connection data with a fixed database, user and password, so each case differs only in
// driver, server and the two encryption settings. Empty cifrado and verificar stand for the
// defaults that the cases call "por omisión". The password "Secreto123" is the text later checks
// search for, to show it never shows up in what is displayed.
DatosConexion datos(const QString& driver, const QString& servidor, const QString& cifrado = {},
                    const QString& verificar = {}) {
    DatosConexion d;
    d.driver = driver;
    d.servidor = servidor;
    d.base = QStringLiteral("Conta");
    d.usuario = QStringLiteral("sa");
    d.clave = QStringLiteral("Secreto123");
    d.cifrado = cifrado;
    d.verificarCertificado = verificar;
    return d;
}
// The driver name the cases use for the Microsoft family; familia() shows that a name of this form
// is classified as Microsoft.
const QString MS = QStringLiteral("ODBC Driver 18 for SQL Server");
}  // namespace

// Qt Test cases for turning connection settings into the text handed to the ODBC driver,
// classifying failures into messages, and keeping the password out of shown text.
class TstConexion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the server text, the port from the settings file, and the host, instance and
    // port expected. For example, "srv,14330" with a setting of 1500 gives 14330 because the port
    // after the comma beats the setting. An instance without a port gives 0. "srv,abc" falls back
    // to 1433 as if no port had been written. Spaces around the host and the port are trimmed.
    void direccion_data() {
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<int>("puertoIni");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("instancia");
        QTest::addColumn<int>("puerto");  // the port the connection uses (0: asked to the browser service)
        QTest::newRow("solo host") << "srv" << 0 << "srv" << "" << 1433;
        QTest::newRow("host y ajuste") << "srv" << 14330 << "srv" << "" << 14330;
        QTest::newRow("instancia sin puerto") << "SRV\\SQLEXPRESS" << 0 << "SRV" << "SQLEXPRESS" << 0;
        QTest::newRow("instancia y ajuste") << "SRV\\SQLEXPRESS" << 1500 << "SRV" << "SQLEXPRESS" << 1500;
        QTest::newRow("puerto tras la coma gana") << "srv,14330" << 1500 << "srv" << "" << 14330;
        QTest::newRow("instancia y puerto") << "SRV\\SQL2019,50123" << 0 << "SRV" << "SQL2019" << 50123;
        QTest::newRow("blancos") << " 10.0.0.5 , 2000 " << 0 << "10.0.0.5" << "" << 2000;
        QTest::newRow("puerto no numérico") << "srv,abc" << 0 << "srv" << "" << 1433;
    }
    // Splits the text with leeDireccion, then resolves the port with puertoEfectivo, so both steps
    // are checked together the way a connection uses them.
    void direccion() {
        QFETCH(QString, servidor);
        QFETCH(int, puertoIni);
        QFETCH(QString, host);
        QFETCH(QString, instancia);
        QFETCH(int, puerto);
        const DireccionServidor d = leeDireccion(servidor);
        QCOMPARE(d.host, host);
        QCOMPARE(d.instancia, instancia);
        QCOMPARE(puertoEfectivo(d, puertoIni), puerto);
    }

    // FreeTDS text: an instance without a port leaves out the PORT key, and SERVER keeps
    // "host\instance". With both an instance and a port, SERVER holds only the host and PORT holds
    // the number. A value that starts with '{' gets an extra opening brace, so "{sa" becomes
    // "{{sa}".
    void cadena_data() {
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("simple") << "srv" << "sa" << "x"
                                << "DRIVER={FreeTDS};SERVER={srv};PORT=1433;DATABASE={Conta};UID={sa};PWD={x};"
                                   "TDS_Version=7.4;ClientCharset=UTF-8;Encryption=request;Timeout=360;";
        QTest::newRow("instancia: sin puerto") << "srv\\SQLEXPRESS" << "sa" << "x"
                                               << "DRIVER={FreeTDS};SERVER={srv\\SQLEXPRESS};DATABASE={Conta};UID={sa};"
                                                  "PWD={x};TDS_Version=7.4;ClientCharset=UTF-8;Encryption=request;Timeout=360;";
        QTest::newRow("instancia y puerto") << "srv\\SQLEXPRESS,1500" << "sa" << "x"
                                            << "DRIVER={FreeTDS};SERVER={srv};PORT=1500;DATABASE={Conta};UID={sa};"
                                               "PWD={x};TDS_Version=7.4;ClientCharset=UTF-8;Encryption=request;Timeout=360;";
        // A value that opens a brace or holds ';' or '=' reaches the driver whole.
        QTest::newRow("llave y punto y coma") << "srv" << "{sa" << "{a;b=c}"
                                              << "DRIVER={FreeTDS};SERVER={srv};PORT=1433;DATABASE={Conta};UID={{sa};"
                                                 "PWD={{a;b=c}};TDS_Version=7.4;ClientCharset=UTF-8;Encryption=request;Timeout=360;";
    }
    // No driver is set here, and the expected texts show this gives the FreeTDS form. The visible
    // variant must not hold the password in its braced form.
    void cadena() {
        QFETCH(QString, servidor);
        QFETCH(QString, usuario);
        QFETCH(QString, clave);
        QFETCH(QString, esperada);
        DatosConexion d;
        d.servidor = servidor;
        d.base = QStringLiteral("Conta");
        d.usuario = usuario;
        d.clave = clave;
        QCOMPARE(cadenaConexion(d), esperada);
        QVERIFY(!cadenaConexionVisible(d).contains(QStringLiteral("PWD={%1}").arg(clave)));
    }

    // "};" inside a value would end it early: refused, never sent cut.
    void cadenaIntransmisible() {
        DatosConexion d;
        d.servidor = QStringLiteral("srv");
        d.clave = QStringLiteral("abc};UID=otro");
        // cadenaConexion must throw ErrorRC with DatoInvalido. The description must not echo the
        // password, which is checked by searching for its first letters, "abc".
        try {
            cadenaConexion(d);
            QFAIL("se aceptó la clave");
        } catch (const ErrorRC& e) {
            QCOMPARE(e.Number(), int(ErrorRC::DatoInvalido));
            QVERIFY(!e.Description().contains(QLatin1String("abc")));
        }
    }

    // Driver text plus native codes joined by ';' map to one failure kind. The "base" row holds
    // both a database message and a login message, and must still come out as BaseNoDisponible
    // rather than UsuarioRechazado. Only the frase part of the Spanish message is checked, not the
    // whole line.
    void fallas_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("codigos");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("frase");  // part of the Spanish line
        QTest::newRow("rechazado") << "[FreeTDS][SQL Server]Unable to connect: Adaptive Server is unavailable or does "
                                      "not exist QODBC: Unable to connect" << "" << int(FallaConexion::ServidorInaccesible)
                                   << "No se encontró el servidor «srv» o rechazó la conexión";
        QTest::newRow("sin respuesta") << "[FreeTDS][SQL Server]Timeout expired" << "" << int(FallaConexion::SinRespuesta)
                                       << "no respondió a tiempo (15 s)";
        QTest::newRow("usuario") << "[FreeTDS][SQL Server]Login failed for user 'sa'." << "18456"
                                 << int(FallaConexion::UsuarioRechazado) << "rechazó el ingreso del usuario «sa»";
        QTest::newRow("base") << "[FreeTDS][SQL Server]Cannot open database \"Conta\" requested by the login. The login "
                                 "failed. [FreeTDS][SQL Server]Login failed for user 'sa'." << "4060;18456"
                              << int(FallaConexion::BaseNoDisponible) << "La base de datos «Conta» no existe";
        QTest::newRow("controlador") << "[unixODBC][Driver Manager]Can't open lib 'FreeTDS' : file not found" << ""
                                     << int(FallaConexion::SinControlador) << "instale el paquete tdsodbc";
        QTest::newRow("otra") << "algo raro" << "" << int(FallaConexion::Otra) << "No se pudo conectar con el servidor «srv»";
    }
    // " PWD=Secreto123" is added to the driver detail so the check shows the password is masked
    // even inside the driver's own text. The 15 is the wait in seconds, and it appears in the
    // message as "(15 s)". Every message must name the database and carry a separate line with the
    // driver detail.
    void fallas() {
        QFETCH(QString, texto);
        QFETCH(QString, codigos);
        QFETCH(int, tipo);
        QFETCH(QString, frase);
        QCOMPARE(int(clasificaFalla(texto, codigos)), tipo);
        DatosConexion d;
        d.servidor = QStringLiteral("srv");
        d.base = QStringLiteral("Conta");
        d.usuario = QStringLiteral("sa");
        d.clave = QStringLiteral("Secreto123");
        const QString m = mensajeFalla(FallaConexion(tipo), d, texto + QStringLiteral(" PWD=Secreto123"), 15);
        QVERIFY2(m.startsWith(frase) || m.contains(frase), qPrintable(m));
        QVERIFY2(m.contains(QStringLiteral("«Conta»")), qPrintable(m));
        QVERIFY(!m.contains(QLatin1String("Secreto123")));
        QVERIFY(m.contains(QLatin1String("\nDetalle del controlador: ")));
    }

    // Typing mistakes on the command line leave the password inside another
    // value: it is masked wherever it is echoed.
    void claveOculta_data() {
        // The mask is always four characters, whatever the password's length: "x" gives
        // "PWD=****". A "Password=" key is masked even when no password is known, as in the "con
        // igual" row. When the password is itself asterisks, '#' is used instead: "x****y" with
        // "****" gives "x####y". In the "aa***" row the whole text comes out as five asterisks.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("falta el punto y coma") << "Conta@PasswordSecreto" << "Secreto" << "Conta@Password=****";
        QTest::newRow("con igual") << "Conta@Password=Secreto" << "" << "Conta@Password=****";
        QTest::newRow("la clave sola") << "login de Secreto falló" << "Secreto" << "login de **** falló";
        QTest::newRow("sin clave") << "Conta" << "" << "Conta";
        QTest::newRow("clave corta sola") << "PWD=x; does not exist" << "x" << "PWD=****; does not exist";
        QTest::newRow("la máscara no la deletrea") << "aa***" << "a***" << "*****";
        QTest::newRow("clave de asteriscos") << "x****y" << "****" << "x####y";
    }
    // The cases compare ocultaClave's result directly against the expected text.
    void claveOculta() {
        QFETCH(QString, texto);
        QFETCH(QString, clave);
        QFETCH(QString, esperado);
        QCOMPARE(ocultaClave(texto, clave), esperado);
    }

    // The checker itself: a name of a table the statement names, in another case.
    void malEscritos_data() {
        // Each mismatch is reported as "written → expected". Text between apostrophes is not
        // checked. A name is checked against the tables the statement names, so "Nombre" passes
        // for V_TA_Vendedores but is reported as NOMBRE for AUX_EstadisticaCta. Bracketed names
        // such as [Debe-Haber] are checked too.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("bien") << "SELECT Codigo, Descripcion FROM MA_CUENTAS WHERE Codigo >= ?" << QStringList();
        QTest::newRow("tabla") << "SELECT Codigo FROM ma_Cuentas" << QStringList{"ma_Cuentas → MA_CUENTAS"};
        QTest::newRow("columna") << "SELECT CODIGO FROM MA_CUENTAS" << QStringList{"CODIGO → Codigo"};
        QTest::newRow("mismo nombre en otra tabla") << "SELECT IdVendedor, Nombre FROM V_TA_Vendedores" << QStringList();
        QTest::newRow("NOMBRE de las propias") << "DELETE FROM AUX_EstadisticaCta WHERE USUARIO = ? AND Nombre = ?"
                                               << QStringList{"Nombre → NOMBRE"};
        QTest::newRow("texto entre apóstrofos") << "SELECT Valor FROM TA_CONFIGURACION WHERE CLAVE = 'nombre'" << QStringList();
        QTest::newRow("DEBE-HABER") << "SELECT [Debe-Haber] FROM MV_ASIENTOS" << QStringList{"Debe-Haber → DEBE-HABER"};
    }
    // The cases compare the list of mismatches directly, so both the order and the exact wording
    // matter.
    void malEscritos() {
        QFETCH(QString, sql);
        QFETCH(QStringList, esperado);
        QCOMPARE(Nombres::malEscritos(sql), esperado);
    }

    // Every statement the server dialect and the schema upkeep send spells
    // names exactly (a server with a case-sensitive collation takes nothing else).
    void nombresEnSentencias() {
        // Gathers the schema upkeep statements for SQL Server: creation of both statistics tables,
        // the user index, and one add-column statement for each known MA_ESTADISTICACTA column.
        QStringList textos = Esquema::sentenciasMaEstadistica(Motor::SQLServer) + Esquema::sentenciasAuxEstadistica(Motor::SQLServer);
        textos << Esquema::sentenciaIndiceUsuario(Motor::SQLServer);
        for (const auto& c : Esquema::columnasMaEstadistica())
            textos << Dialecto::para(Motor::SQLServer).sqlAgregaColumna(QStringLiteral("MA_ESTADISTICACTA"), c.nombre, c.tipo, c.defecto);
        // The run's statements on the server, for both groupings.
        using namespace ConsultasRanking;
        // These dates and code bounds only fill parameters; the check reads just the SQL text.
        const QDate d(2025, 1, 1), h(2025, 12, 31);
        for (Agrupacion a : {Agrupacion::Cuenta, Agrupacion::Vendedor}) {
            textos << listaGrupos(a, "1", "9", "0001", "0009").sql << descripciones(a, "1", "9").sql
                   << movimientos(Motor::SQLServer, a, {"A1", "FC"}, "1", "9", "0001", "0009", d, h).sql;
        }
        // The server's seller query does not depend on the grouping, so it is added once.
        textos << vendedoresServidor({"A1", "FC"}, "1", "9", "0001", "0009", d, h).sql;
        textos << borraFilasUsuario("ANA|PC1").sql << insertaFilas(3) << cuentasEnRango("1", "9").sql << cuentasTotales().sql;
        // On failure the message shows the statement followed by its misspelt names.
        for (const QString& t : textos) QVERIFY2(Nombres::malEscritos(t).isEmpty(), qPrintable(t + QStringLiteral(": ") + Nombres::malEscritos(t).join(u' ')));
    }

    // Describes the server from the known tables that are not the program's own. Column names are
    // lowercased, so the comparison has to ignore case. IMPORTE is given as money, FECHA as
    // datetime and the rest as nvarchar, and that full set must report nothing.
    void problemasContables() {
        using Nombres::ColumnaServidor;
        QList<QPair<QString, QList<ColumnaServidor>>> hay;
        const auto completa = [](const TablaConocida& t) {
            QList<ColumnaServidor> c;
            for (const QString& n : t.columnas)
                c << ColumnaServidor{n.toLower(), n == QLatin1String("IMPORTE") ? QStringLiteral("money")
                                                  : n == QLatin1String("FECHA") ? QStringLiteral("datetime")
                                                                                : QStringLiteral("nvarchar")};
            return c;
        };
        for (const TablaConocida& t : Nombres::tablas())
            if (!t.propia) hay << qMakePair(t.nombre, completa(t));
        QVERIFY(Nombres::problemasContables(hay).isEmpty());
        // IMPORTE as text, FECHA missing, no sellers' view.
        for (auto& [tabla, columnas] : hay) {
            if (tabla == QLatin1String("MV_ASIENTOS")) {
                columnas.removeIf([](const ColumnaServidor& c) { return c.nombre == QLatin1String("fecha"); });
                for (auto& c : columnas) if (c.nombre == QLatin1String("importe")) c.tipo = QStringLiteral("varchar");
            }
            if (tabla == QLatin1String("V_TA_Vendedores")) columnas.clear();
        }
        QCOMPARE(Nombres::problemasContables(hay),
                 (QStringList{"falta la columna MV_ASIENTOS.FECHA", "la columna MV_ASIENTOS.IMPORTE es de tipo varchar, que no sirve",
                              "falta la tabla o vista V_TA_Vendedores"}));
    }

    // The driver may be a registered name or a library path. Case does not matter for the
    // Microsoft names.
    void familia_data() {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("microsoft");
        QTest::newRow("FreeTDS") << "FreeTDS" << false;
        QTest::newRow("biblioteca de FreeTDS") << "/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so" << false;
        QTest::newRow("Microsoft 18") << "ODBC Driver 18 for SQL Server" << true;
        QTest::newRow("Microsoft 17, minúsculas") << "odbc driver 17 for sql server" << true;
        QTest::newRow("biblioteca de Microsoft") << "/opt/microsoft/msodbcsql18/lib64/libmsodbcsql-18.3.so.1.1" << true;
    }
    void familia() {
        QFETCH(QString, driver);
        QFETCH(bool, microsoft);
        QCOMPARE(familiaDriver(driver) == FamiliaDriver::Microsoft, microsoft);
    }

    // Microsoft's driver: the port after a comma in Server, "}}" for a brace
    // inside a value, the encryption as Encrypt and TrustServerCertificate.
    void cadenaMicrosoft_data() {
        // With the Microsoft driver the port goes after a comma inside Server, defaulting to 1433
        // or taking the setting. An instance without a port keeps "srv\SQLEXPRESS" with no port.
        // With both an instance and a port, the instance is dropped. Every closing brace inside a
        // value is doubled.
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<int>("puertoIni");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("esperada");
        const QString resto = QStringLiteral(";Encrypt=no;TrustServerCertificate=yes;");
        QTest::newRow("simple") << "srv" << 0 << "x"
                                << "DRIVER={ODBC Driver 18 for SQL Server};Server={srv,1433};Database={Conta};UID={sa};PWD={x}" + resto;
        QTest::newRow("puerto del ajuste") << "srv" << 14330 << "x"
                                           << "DRIVER={ODBC Driver 18 for SQL Server};Server={srv,14330};Database={Conta};UID={sa};PWD={x}" + resto;
        QTest::newRow("instancia: sin puerto") << "srv\\SQLEXPRESS" << 0 << "x"
                                               << "DRIVER={ODBC Driver 18 for SQL Server};Server={srv\\SQLEXPRESS};Database={Conta};UID={sa};PWD={x}" + resto;
        QTest::newRow("instancia y puerto") << "srv\\SQLEXPRESS,1500" << 0 << "x"
                                            << "DRIVER={ODBC Driver 18 for SQL Server};Server={srv,1500};Database={Conta};UID={sa};PWD={x}" + resto;
        // Here "};" can be passed: the driver reads "}}" as one brace.
        QTest::newRow("llaves") << "srv" << 0 << "a}b};UID=otro"
                                << "DRIVER={ODBC Driver 18 for SQL Server};Server={srv,1433};Database={Conta};UID={sa};PWD={a}}b}};UID=otro}" + resto;
    }
    // Besides the exact text, this driver's form has no PORT key and no Timeout, and it needs no
    // FreeTDS configuration file.
    void cadenaMicrosoft() {
        QFETCH(QString, servidor);
        QFETCH(int, puertoIni);
        QFETCH(QString, clave);
        QFETCH(QString, esperada);
        DatosConexion d = datos(MS, servidor);
        d.usuario = QStringLiteral("sa");
        d.clave = clave;
        d.puertoConfigurado = puertoIni;
        QCOMPARE(cadenaConexion(d), esperada);
        QVERIFY(!cadenaConexionVisible(d).contains(clave));
        QVERIFY(!cadenaConexion(d).contains(QLatin1String("PORT=")));
        QVERIFY(!cadenaConexion(d).contains(QLatin1String("Timeout")));
        QVERIFY(configuracionFreeTDS(d).isEmpty());
    }

    // [Conexion] Cifrado and VerificarCertificado in each driver's words; a
    // misspelt value never weakens the connection: it stops it.
    void cifrado_data() {
        // The claves column holds parts separated by '|', and each part must appear in the text.
        // For FreeTDS, "requerido" with verification on uses SERVERNAME and its own file, while
        // "0" keeps SERVER with no file. Values ignore case ("Requerido"). "estricto" is refused
        // for FreeTDS but becomes Encrypt=strict for Microsoft.
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("cifrado");
        QTest::addColumn<QString>("verificar");
        QTest::addColumn<QString>("claves");  // expected in the text; empty: refused
        QTest::addColumn<bool>("conArchivo");  // FreeTDS: its own configuration file (SERVERNAME)
        QTest::newRow("FreeTDS por omisión") << "FreeTDS" << "" << "" << "SERVER={srv};|;Encryption=request;" << false;
        QTest::newRow("FreeTDS requerido") << "FreeTDS" << "requerido" << "" << "SERVERNAME={srv};PORT=1433;|;Encryption=require;" << true;
        QTest::newRow("FreeTDS requerido sin verificar") << "FreeTDS" << "Requerido" << "0" << "SERVER={srv};|;Encryption=require;" << false;
        QTest::newRow("FreeTDS preferido verificando") << "FreeTDS" << "preferido" << "1" << "SERVERNAME={srv};PORT=1433;|;Encryption=request;" << true;
        QTest::newRow("FreeTDS no") << "FreeTDS" << "no" << "" << "SERVER={srv};|;Encryption=off;" << false;
        QTest::newRow("FreeTDS estricto") << "FreeTDS" << "estricto" << "" << "" << false;
        QTest::newRow("valor mal escrito") << "FreeTDS" << "requirido" << "" << "" << false;
        QTest::newRow("verificar mal escrito") << "FreeTDS" << "requerido" << "si" << "" << false;
        QTest::newRow("Microsoft por omisión") << MS << "" << "" << ";Encrypt=no;TrustServerCertificate=yes;" << false;
        QTest::newRow("Microsoft requerido") << MS << "requerido" << "" << ";Encrypt=yes;TrustServerCertificate=no;" << false;
        QTest::newRow("Microsoft requerido sin verificar") << MS << "requerido" << "0" << ";Encrypt=yes;TrustServerCertificate=yes;" << false;
        QTest::newRow("Microsoft estricto") << MS << "estricto" << "" << ";Encrypt=strict;TrustServerCertificate=no;" << false;
        QTest::newRow("Microsoft no") << MS << "no" << "" << ";Encrypt=no;TrustServerCertificate=yes;" << false;
        QTest::newRow("Microsoft mal escrito") << MS << "sí" << "" << "" << false;
    }
    // A text produced for a row that expects a refusal fails the case. A refusal must be
    // DatoInvalido and must name the setting at fault.
    void cifrado() {
        QFETCH(QString, driver);
        QFETCH(QString, cifrado);
        QFETCH(QString, verificar);
        QFETCH(QString, claves);
        QFETCH(bool, conArchivo);
        const DatosConexion d = datos(driver, QStringLiteral("srv"), cifrado, verificar);
        try {
            const QString t = cadenaConexion(d);
            QVERIFY2(!claves.isEmpty(), qPrintable(t));
            for (const QString& c : claves.split(u'|')) QVERIFY2(t.contains(c), qPrintable(t + QStringLiteral(" ∌ ") + c));
            QCOMPARE(!configuracionFreeTDS(d).isEmpty(), conArchivo);
        } catch (const ErrorRC& e) {
            QVERIFY2(claves.isEmpty(), qPrintable(e.Description()));
            QCOMPARE(e.Number(), int(ErrorRC::DatoInvalido));
            QVERIFY2(e.Description().contains(QLatin1String("Cifrado")) || e.Description().contains(QLatin1String("VerificarCertificado")),
                     qPrintable(e.Description()));
        }
    }

    // What FreeTDS's own configuration file holds when the certificate is checked.
    void archivoFreeTDS_data() {
        // The file section is named after the host, and the port is dropped. An instance becomes
        // an "instance" line. An empty ArchivoCA gives "ca file = system". A path with ';' or '#',
        // a ']' in the server, or an empty host is refused.
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("archivoCA");
        QTest::addColumn<QString>("esperada");  // empty: refused
        const QString fin = QStringLiteral("\tcheck certificate hostname = yes\n");
        QTest::newRow("CA del sistema") << "db.empresa.local,1500" << ""
                                        << "[db.empresa.local]\n\thost = db.empresa.local\n\tca file = system\n" + fin;
        QTest::newRow("CA propia") << "db" << "/etc/ssl/ca empresa.pem"
                                   << "[db]\n\thost = db\n\tca file = /etc/ssl/ca empresa.pem\n" + fin;
        QTest::newRow("instancia sin puerto") << "db\\CONTA" << ""
                                              << "[db]\n\thost = db\n\tinstance = CONTA\n\tca file = system\n" + fin;
        QTest::newRow("ruta con punto y coma") << "db" << "/tmp/a;b.pem" << "";
        QTest::newRow("ruta con almohadilla") << "db" << "/tmp/a#b.pem" << "";
        QTest::newRow("corchete en el servidor") << "db]x" << "" << "";
        QTest::newRow("sin servidor") << ",1500" << "" << "";
    }
    // Whatever file is produced must never hold the password.
    void archivoFreeTDS() {
        QFETCH(QString, servidor);
        QFETCH(QString, archivoCA);
        QFETCH(QString, esperada);
        DatosConexion d = datos(QStringLiteral("FreeTDS"), servidor, QStringLiteral("requerido"));
        d.archivoCA = archivoCA;
        try {
            const QString t = configuracionFreeTDS(d);
            QCOMPARE(t, esperada);
            QVERIFY(!t.contains(d.clave));
        } catch (const ErrorRC& e) {
            QVERIFY2(esperada.isEmpty(), qPrintable(e.Description()));
            QCOMPARE(e.Number(), int(ErrorRC::DatoInvalido));
        }
    }

    // Failures of the encryption, with the settings in view: FreeTDS says
    // only "connection failed" (20002); a probe without credentials tells a
    // server without encryption from an untrusted certificate.
    void fallaCifrado_data() {
        // ofrece is the probe's answer given to clasificaFalla. Under "requerido" without
        // verification, a 20002 failure counts as SinCifrado. With verification on, probe 0 gives
        // SinCifrado and probe 1 gives CertificadoRechazado. A login code turns the same text into
        // UsuarioRechazado. The absent-server text stays ServidorInaccesible.
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("cifrado");
        QTest::addColumn<QString>("verificar");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("codigos");
        QTest::addColumn<int>("ofrece");
        QTest::addColumn<int>("tipo");
        const QString fallida = QStringLiteral("[FreeTDS][SQL Server]Unable to connect to data source "
                                               "[FreeTDS][SQL Server]Adaptive Server connection failed");
        const QString ausente = QStringLiteral("[FreeTDS][SQL Server]Unable to connect: Adaptive Server is unavailable or "
                                               "does not exist");
        const int sinCifrado = int(FallaConexion::SinCifrado), certificado = int(FallaConexion::CertificadoRechazado);
        QTest::newRow("requerido, sin verificar") << "FreeTDS" << "requerido" << "0" << fallida << "0;20002" << -1 << sinCifrado;
        QTest::newRow("requerido, la sonda no cifra") << "FreeTDS" << "requerido" << "" << fallida << "0;20002" << 0 << sinCifrado;
        QTest::newRow("requerido, la sonda cifra") << "FreeTDS" << "requerido" << "" << fallida << "0;20002" << 1 << certificado;
        QTest::newRow("preferido verificando, la sonda cifra") << "FreeTDS" << "preferido" << "1" << fallida << "" << 1 << certificado;
        QTest::newRow("preferido sin verificar") << "FreeTDS" << "" << "" << fallida << "" << -1 << int(FallaConexion::ServidorInaccesible);
        QTest::newRow("no") << "FreeTDS" << "no" << "" << fallida << "" << -1 << int(FallaConexion::ServidorInaccesible);
        QTest::newRow("requerido, servidor ausente") << "FreeTDS" << "requerido" << "0" << ausente << "0;20009" << -1
                                                     << int(FallaConexion::ServidorInaccesible);
        QTest::newRow("requerido, clave incorrecta") << "FreeTDS" << "requerido" << "0"
                                                     << "[FreeTDS][SQL Server]Login failed for user 'sa'. " + fallida
                                                     << "18456;20002" << -1 << int(FallaConexion::UsuarioRechazado);
        QTest::newRow("Microsoft sin cifrado") << MS << "requerido" << ""
                                               << "[Microsoft][ODBC Driver 18 for SQL Server]Client unable to establish "
                                                  "connection. Encryption not supported on SQL Server." << "21" << -1 << sinCifrado;
        QTest::newRow("Microsoft certificado") << MS << "requerido" << ""
                                               << "[Microsoft][ODBC Driver 18 for SQL Server]SSL Provider: [error:0A000086:SSL "
                                                  "routines::certificate verify failed:self-signed certificate]" << "" << -1 << certificado;
    }
    // The message names the server exactly as written, port included, and the database, and never
    // the password. The advice for a rejected certificate depends on the driver family: the
    // certificate store for Microsoft, ArchivoCA for FreeTDS.
    void fallaCifrado() {
        QFETCH(QString, driver);
        QFETCH(QString, cifrado);
        QFETCH(QString, verificar);
        QFETCH(QString, texto);
        QFETCH(QString, codigos);
        QFETCH(int, ofrece);
        QFETCH(int, tipo);
        const DatosConexion d = datos(driver, QStringLiteral("srv,1433"), cifrado, verificar);
        QCOMPARE(int(clasificaFalla(texto, codigos, d, ofrece)), tipo);
        const QString m = mensajeFalla(FallaConexion(tipo), d, texto + QStringLiteral(" Secreto123"), 15);
        QVERIFY2(m.contains(QStringLiteral("«srv,1433»")) && m.contains(QStringLiteral("«Conta»")), qPrintable(m));
        QVERIFY(!m.contains(d.clave));
        if (tipo == int(FallaConexion::SinCifrado))
            QVERIFY2(m.startsWith(QStringLiteral("El servidor «srv,1433» no ofrece conexión cifrada")), qPrintable(m));
        if (tipo == int(FallaConexion::CertificadoRechazado))
            QVERIFY2(m.startsWith(QStringLiteral("No se pudo verificar el certificado del servidor «srv,1433»")) &&
                         m.contains(driver == MS ? QStringLiteral("almacén de certificados") : QStringLiteral("ArchivoCA")),
                     qPrintable(m));
    }

    // The password without the command line: @Password wins (even empty),
    // then the one read from standard input, then RANKING_CLAVE.
    void claveDeConexion_data() {
        // The key is matched regardless of case ("@password="). An empty value on the line still
        // wins over standard input and the environment.
        QTest::addColumn<QString>("linea");
        QTest::addColumn<QString>("aparte");  // "-": none set apart
        QTest::addColumn<QString>("entorno");  // "-": RANKING_CLAVE unset
        QTest::addColumn<QString>("esperada");
        const QString base = QStringLiteral("@Server=srv;@DbName=Conta;@Usuario=sa;");
        QTest::newRow("línea") << base + "@Password=uno;" << "dos" << "tres" << "uno";
        QTest::newRow("línea vacía gana") << base + "@password=;" << "dos" << "tres" << "";
        QTest::newRow("entrada estándar") << base << "dos" << "tres" << "dos";
        QTest::newRow("entrada estándar vacía") << base << "" << "tres" << "";
        QTest::newRow("entorno") << base << "-" << "tres" << "tres";
        QTest::newRow("ninguna") << base << "-" << "-" << "";
    }
    // Saves RANKING_CLAVE and whether it was set. It restores both, and clears the password set
    // apart, before QCOMPARE, because a failing QCOMPARE returns from the function and would
    // otherwise leave them changed for later cases.
    void claveDeConexion() {
        QFETCH(QString, linea);
        QFETCH(QString, aparte);
        QFETCH(QString, entorno);
        QFETCH(QString, esperada);
        const QByteArray antes = qgetenv("RANKING_CLAVE");
        const bool habia = qEnvironmentVariableIsSet("RANKING_CLAVE");
        if (entorno == QLatin1String("-")) qunsetenv("RANKING_CLAVE");
        else qputenv("RANKING_CLAVE", entorno.toUtf8());
        Sesion::estableceClaveAparte(aparte == QLatin1String("-") ? std::nullopt : std::optional<QString>(aparte));
        const QString clave = Sesion::ClaveDeConexion(linea);
        Sesion::estableceClaveAparte(std::nullopt);
        if (habia) qputenv("RANKING_CLAVE", antes);
        else qunsetenv("RANKING_CLAVE");
        QCOMPARE(clave, esperada);
    }

    // The encryption settings come from [Conexion] as written.
    void ajustesCifrado() {
        // The section is written in lowercase, with spaces around '=', to show the reading accepts
        // both. The cifrado value is kept as written, and VerificarCertificado=0 reads as no
        // check.
        QTemporaryDir dir;
        QFile f(dir.filePath(QLatin1String(ArchivoIni::ArchivoPrograma)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[conexion]\ncifrado = Requerido\nVerificarCertificado=0\nArchivoCA=/etc/ssl/ca.pem\n");
        f.close();
        ArchivoIni::estableceCarpeta(dir.path());
        DatosConexion d;
        Sesion::leeAjustesCifrado(d);
        // The folder is reset before the checks, so a failing check cannot leave it pointing into
        // the temporary directory that is about to be deleted.
        ArchivoIni::estableceCarpeta({});
        QCOMPARE(d.cifrado, QStringLiteral("Requerido"));
        QCOMPARE(modoCifrado(d), Cifrado::Requerido);
        QCOMPARE(verificaCertificado(d), false);
        QCOMPARE(d.archivoCA, QStringLiteral("/etc/ssl/ca.pem"));
    }

    // A timeout is recognised from the text "Timeout expired" alone or from the HYT00 state alone.
    // A login failure is not a timeout.
    void tiempoAgotado() {
        QVERIFY(esTiempoAgotado(QStringLiteral("[FreeTDS][SQL Server]Timeout expired"), QString()));
        QVERIFY(esTiempoAgotado(QStringLiteral("x"), QStringLiteral("HYT00")));
        QVERIFY(!esTiempoAgotado(QStringLiteral("Login failed for user 'sa'."), QStringLiteral("18456")));
    }
};

// The cases need no windows, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TstConexion)
#include "tst_conexion.moc"

// The way to the server as text: addresses, ports, the connection text with
// its braced values, the failure kinds and their messages, the password kept
// out of everything shown.
#include "datos/ConexionServidor.h"
#include "datos/Esquema.h"
#include "datos/Nombres.h"
#include "ranking/ConsultasRanking.h"
#include <QDate>
#include "base/ErrorRC.h"
#include <QTest>

class TstConexion : public QObject {
    Q_OBJECT
private Q_SLOTS:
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

    void cadena_data() {
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("simple") << "srv" << "sa" << "x"
                                << "DRIVER={FreeTDS};SERVER={srv};PORT=1433;DATABASE={Conta};UID={sa};PWD={x};"
                                   "TDS_Version=7.4;ClientCharset=UTF-8;Timeout=360;";
        QTest::newRow("instancia: sin puerto") << "srv\\SQLEXPRESS" << "sa" << "x"
                                               << "DRIVER={FreeTDS};SERVER={srv\\SQLEXPRESS};DATABASE={Conta};UID={sa};"
                                                  "PWD={x};TDS_Version=7.4;ClientCharset=UTF-8;Timeout=360;";
        QTest::newRow("instancia y puerto") << "srv\\SQLEXPRESS,1500" << "sa" << "x"
                                            << "DRIVER={FreeTDS};SERVER={srv};PORT=1500;DATABASE={Conta};UID={sa};"
                                               "PWD={x};TDS_Version=7.4;ClientCharset=UTF-8;Timeout=360;";
        // A value that opens a brace or holds ';' or '=' reaches the driver whole.
        QTest::newRow("llave y punto y coma") << "srv" << "{sa" << "{a;b=c}"
                                              << "DRIVER={FreeTDS};SERVER={srv};PORT=1433;DATABASE={Conta};UID={{sa};"
                                                 "PWD={{a;b=c}};TDS_Version=7.4;ClientCharset=UTF-8;Timeout=360;";
    }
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
        try {
            cadenaConexion(d);
            QFAIL("se aceptó la clave");
        } catch (const ErrorRC& e) {
            QCOMPARE(e.Number(), int(ErrorRC::DatoInvalido));
            QVERIFY(!e.Description().contains(QLatin1String("abc")));
        }
    }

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
    void claveOculta() {
        QFETCH(QString, texto);
        QFETCH(QString, clave);
        QFETCH(QString, esperado);
        QCOMPARE(ocultaClave(texto, clave), esperado);
    }

    // The checker itself: a name of a table the statement names, in another case.
    void malEscritos_data() {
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
    void malEscritos() {
        QFETCH(QString, sql);
        QFETCH(QStringList, esperado);
        QCOMPARE(Nombres::malEscritos(sql), esperado);
    }

    // Every statement the server dialect and the schema upkeep send spells
    // names exactly (a server with a case-sensitive collation takes nothing else).
    void nombresEnSentencias() {
        QStringList textos = Esquema::sentenciasMaEstadistica(Motor::SQLServer) + Esquema::sentenciasAuxEstadistica(Motor::SQLServer);
        textos << Esquema::sentenciaIndiceUsuario(Motor::SQLServer);
        for (const auto& c : Esquema::columnasMaEstadistica())
            textos << Dialecto::para(Motor::SQLServer).sqlAgregaColumna(QStringLiteral("MA_ESTADISTICACTA"), c.nombre, c.tipo, c.defecto);
        // The run's statements on the server, for both groupings.
        using namespace ConsultasRanking;
        const QDate d(2025, 1, 1), h(2025, 12, 31);
        for (Agrupacion a : {Agrupacion::Cuenta, Agrupacion::Vendedor}) {
            textos << listaGrupos(a, "1", "9", "0001", "0009").sql << descripciones(a, "1", "9").sql
                   << movimientos(Motor::SQLServer, a, {"A1", "FC"}, "1", "9", "0001", "0009", d, h).sql;
        }
        textos << borraFilasUsuario("ANA|PC1").sql << insertaFilas(3) << cuentasEnRango("1", "9").sql << cuentasTotales().sql;
        for (const QString& t : textos) QVERIFY2(Nombres::malEscritos(t).isEmpty(), qPrintable(t + QStringLiteral(": ") + Nombres::malEscritos(t).join(u' ')));
    }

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

    void tiempoAgotado() {
        QVERIFY(esTiempoAgotado(QStringLiteral("[FreeTDS][SQL Server]Timeout expired"), QString()));
        QVERIFY(esTiempoAgotado(QStringLiteral("x"), QStringLiteral("HYT00")));
        QVERIFY(!esTiempoAgotado(QStringLiteral("Login failed for user 'sa'."), QStringLiteral("18456")));
    }
};

QTEST_GUILESS_MAIN(TstConexion)
#include "tst_conexion.moc"

// The program from the command line: batch runs, exports, listing, exit
// statuses, and a batch run compared with the window's run of the same ranking.
#include "datos/AccesoDatos.h"
#include "base/ArchivoIni.h"
#include "base/InteraccionGuionada.h"
#include "base/Sistema.h"
#include "reporte/Reporte.h"
#include "ui/CampoTexto.h"
#include "ventana/VentanaRanking.h"
#include <QApplication>
#include <QPushButton>
#include <QImage>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {
// Every program the tests start is looked up by file name in the build folder given by
// RC_BUILD_DIR; if the variable is unset, the name is taken from the root folder.
QString binario(const char* nombre) { return qEnvironmentVariable("RC_BUILD_DIR") + u'/' + QLatin1String(nombre); }

// The result of one command-line run. estado stays -1 when the process did not end with a normal
// exit, so a crash never equals an expected status such as 0 or 5.
struct Salida {
    int estado = -1;
    QString out, err;
};

// Runs the program to completion, waiting at most two minutes, with the user and host fixed and no
// display. configuracion, when not empty, becomes RANKING_CONFIG. Both output streams are decoded
// as UTF-8.
Salida corre(const QStringList& args, const QString& configuracion = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // ana and pc1 are the names the rows are written under; every test here reads them back with
    // the key ANA|PC1.
    env.insert(QStringLiteral("RANKING_USUARIO"), QStringLiteral("ana"));
    env.insert(QStringLiteral("RANKING_EQUIPO"), QStringLiteral("pc1"));
    // No display at all: batch runs need none, the window must say it needs one.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Clearing the platform too keeps the window from starting offscreen, so the "ventana sin
    // pantalla" row gets its status-2 message.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (!configuracion.isEmpty()) env.insert(QStringLiteral("RANKING_CONFIG"), configuracion);
    p.setProcessEnvironment(env);
    p.start(binario("ranking-cuentas"), args);
    p.waitForFinished(120000);
    // A crash or kill maps to -1 here, whatever exit code QProcess reports.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// The user's result rows, in the order they were written.
QStringList filasDe(const QString& archivo, const QString& usuario) {
    // Reads the user's rows as text, seven columns joined by '|': NOMBRE, GRUPO, FECHAD, FECHAH,
    // the two amounts and Detalle. FECHAD is therefore section 2. ID only orders the rows, so two
    // runs with different IDs but equal contents compare equal.
    QStringList r;
    {
        // A separate connection name, so the window's connection in the same process is left
        // alone.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lectura"));
        db.setDatabaseName(archivo);
        // Open and exec results are not checked: a file that cannot be read gives an empty list,
        // which the callers' isEmpty and size checks then fail on.
        db.open();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT NOMBRE, GRUPO, FECHAD, FECHAH, IMPORTEG1, IMPORTEG2, Detalle "
                                 "FROM AUX_EstadisticaCta WHERE USUARIO = ? ORDER BY ID"));
        q.addBindValue(usuario);
        q.exec();
        while (q.next()) {
            QStringList f;
            for (int i = 0; i < 7; ++i) f << q.value(i).toString();
            r << f.join(u'|');
        }
    }
    // Runs after the inner block, once the database handle and query are destroyed; Qt warns on
    // removeDatabase while a handle to the connection still exists.
    QSqlDatabase::removeDatabase(QStringLiteral("lectura"));
    return r;
}
}  // namespace

// The tests share one temporary folder and one demo database. Each run rewrites the ANA|PC1 rows,
// so every test takes its expected rows from a fresh run rather than from an earlier test.
class TstPrograma : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Both are set in initTestCase: the database path and the connection string every run is
    // given.
    QString demo, conexion;

private Q_SLOTS:
    void initTestCase();
    void estados_data();
    void estados();
    void listar();
    void exportaciones_data();
    void exportaciones();
    void comparar_data();
    void comparar();
    void mismoResultadoQueLaVentana();
    void loQueCorreEsLoGuardado();
    void mismaClaveALaVez();
    void baseBloqueada();
    void cortadaYRepetida();
};

// Builds the demo database with the crear-demo tool, using a fixed line count and seed. It then
// adds two definitions by SQL that the program itself would not write, for the estados and listar
// rows.
void TstPrograma::initTestCase() {
    demo = dir.filePath(QStringLiteral("demo.sqlite"));
    QProcess p;
    p.start(binario("crear-demo"), {demo, QStringLiteral("--lineas"), QStringLiteral("4000"), QStringLiteral("--semilla"), QStringLiteral("7")});
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitCode(), 0);
    conexion = QStringLiteral("@Server=sqlite;@DbName=%1;@Usuario=demo;@Password=demo;").arg(demo);
    // A definition whose stored voucher list is not in the stored form.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("arreglo"));
    db.setDatabaseName(demo);
    QVERIFY(db.open());
    // ROTO's voucher list holds a quote and a comment marker. The "falla la corrida" row expects a
    // run of it to end with status 5.
    QVERIFY(QSqlQuery(db).exec(QStringLiteral(
        "INSERT INTO MA_ESTADISTICACTA (NOMBRE, TipoGrafico, FECHAD, FECHAH, PERIODICIDAD, CuentaD, CuentaH, "
        "Comprobantes, Ranking, Agrupar, EsRanking) VALUES ('ROTO', 0, '2025-01-01', '2025-03-31', 3, '4', '4.9', "
        "'FC'') OR 1=1 --', 0, 'Cuenta', 1)")));
    // A name written by another tool, with a line break in it.
    QVERIFY(QSqlQuery(db).exec(QStringLiteral(
        "INSERT INTO MA_ESTADISTICACTA (NOMBRE, EsRanking) VALUES ('DOS' || char(10) || 'LINEAS', 1)")));
    db.close();
    // Drops the last handle before removeDatabase, for the same reason as in filasDe.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("arreglo"));
}

// Each row gives the arguments, the exit status and text expected in stdout plus stderr. The
// statuses are: 0 for help and version, 2 for usage errors, 3 when no connection opens, 4 for an
// unknown ranking and 5 for a failed run. DEMO is replaced by the demo path before the run.
void TstPrograma::estados_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("estado");
    QTest::addColumn<QString>("texto");  // expected in the output (stdout + stderr)
    const QString falta = QStringLiteral("@Server=sqlite;@DbName=/no/existe.sqlite;");
    QTest::newRow("ayuda") << QStringList{"--help"} << 0 << "--ejecutar NOMBRE";
    QTest::newRow("version") << QStringList{"--version"} << 0 << "ranking-cuentas 1.";
    QTest::newRow("opcion desconocida") << QStringList{"--rapido"} << 2 << "opción desconocida";
    QTest::newRow("sin nombre") << QStringList{"--ejecutar"} << 2 << "falta el nombre";
    QTest::newRow("extension") << QStringList{"--ejecutar", "X", "--salida", "a.txt", "@Server=sqlite;"} << 2 << ".pdf, .png, .csv o .xlsx";
    QTest::newRow("sin conexion") << QStringList{"--listar", falta} << 3 << "/no/existe.sqlite";
    // The only row with a password; estados checks, for every row, that Clave99 never reaches the
    // output.
    QTest::newRow("servidor mudo") << QStringList{"--listar", "@Server=127.0.0.1;@DbName=conta;@Usuario=sa;@Password=Clave99;"}
                                   << 3 << "127.0.0.1";
    QTest::newRow("sin ranking") << QStringList{"--ejecutar", "NO ESTA", "@Server=sqlite;@DbName=DEMO;"} << 4 << "NO ESTA";
    QTest::newRow("ventana sin pantalla") << QStringList{"@Server=sqlite;@DbName=DEMO;"} << 2 << "pantalla gráfica";
    QTest::newRow("falla la corrida") << QStringList{"--ejecutar", "ROTO", "@Server=sqlite;@DbName=DEMO;"} << 5 << "ranking-cuentas:";
    QTest::newRow("comparar con otro valor") << QStringList{"--ejecutar", "X", "--comparar", "semana", "@Server=sqlite;"} << 2
                                             << "valor no válido para --comparar: «semana»";
    QTest::newRow("comparar sin valor") << QStringList{"--ejecutar", "X", "--comparar"} << 2 << "falta el valor después de --comparar";
    QTest::newRow("comparar sin ejecutar") << QStringList{"--listar", "--comparar", "anio", "@Server=sqlite;"} << 2
                                           << "--comparar solo se usa con --ejecutar";
}

void TstPrograma::estados() {
    QFETCH(QStringList, args);
    QFETCH(int, estado);
    QFETCH(QString, texto);
    // Only whole occurrences of DEMO are replaced, so "NO ESTA" and the other arguments pass
    // unchanged.
    for (QString& a : args) a.replace(QLatin1String("DEMO"), demo);
    const Salida s = corre(args);
    const QString todo = s.out + s.err;
    QVERIFY2(s.estado == estado, qPrintable(QStringLiteral("%1: %2").arg(s.estado).arg(todo)));
    QVERIFY2(todo.contains(texto), qPrintable(todo));
    QVERIFY2(!todo.contains(QLatin1String("Clave99")), qPrintable(todo));
    // Every failure status must print exactly one line on stderr. Rows with status 0 are not
    // checked here.
    if (estado >= 2) QCOMPARE(s.err.count(u'\n'), 1);  // one clear line
}

// The listing is one name per line, sorted without regard to case. The name holding a line break
// is printed with a literal backslash-n, so it stays on one line and the split still yields one
// entry per name.
void TstPrograma::listar() {
    const Salida s = corre({QStringLiteral("--listar"), conexion});
    QCOMPARE(s.estado, 0);
    const QStringList nombres = s.out.split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(nombres.contains(QLatin1String("VENTAS MENSUAL")));
    QVERIFY(nombres.contains(QLatin1String("VENDEDORES")));
    QVERIFY(nombres.contains(QLatin1String("DOS\\nLINEAS")));  // one name, one line
    QStringList ordenados = nombres;
    ordenados.sort(Qt::CaseInsensitive);
    QCOMPARE(nombres, ordenados);
}

void TstPrograma::exportaciones_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("archivo");
    QTest::newRow("pdf") << "VENTAS MENSUAL" << "ventas.pdf";
    QTest::newRow("png") << "GASTOS TRIM" << "gastos.png";
    QTest::newRow("csv") << "VENDEDORES" << "vendedores.csv";
}

// Each format is checked by what it holds. The PDF text, read with the external pdftotext tool,
// must show the ranking name and a fixed heading. The PNG must load and be wider than 500 pixels.
// The CSV must have more than two lines and a seller's name. The run must also have left result
// rows.
void TstPrograma::exportaciones() {
    QFETCH(QString, nombre);
    QFETCH(QString, archivo);
    const QString ruta = dir.filePath(archivo);
    const Salida s = corre({QStringLiteral("--ejecutar"), nombre, QStringLiteral("--salida"), ruta, conexion});
    QVERIFY2(s.estado == 0, qPrintable(s.err));
    QVERIFY(!filasDe(demo, QStringLiteral("ANA|PC1")).isEmpty());
    if (archivo.endsWith(QLatin1String(".pdf"))) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {ruta, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(60000));
        const QString texto = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(texto.contains(nombre) && texto.contains(QLatin1String("Distribuidora del Sur")), qPrintable(texto.left(400)));
    } else if (archivo.endsWith(QLatin1String(".png"))) {
        QImage img(ruta);
        QVERIFY(!img.isNull());
        QVERIFY(img.width() > 500);
    } else {
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(f.readAll());
        QVERIFY(texto.count(u'\n') > 2);
        QVERIFY(texto.contains(QLatin1String("Juan Carlos")));  // a seller's name
    }
}

// --comparar overrides the stored "Comparar con" of a batch run: its report
// shows the earlier totals or not, and the rows stay the chosen range's.
void TstPrograma::comparar_data() {
    QTest::addColumn<QStringList>("opcion");
    QTest::addColumn<bool>("comparado");
    QTest::newRow("lo guardado: período anterior") << QStringList{} << true;
    QTest::newRow("nada") << QStringList{"--comparar", "nada"} << false;
    QTest::newRow("año anterior") << QStringList{"--comparar", "ANIO"} << true;
}

// Stores COMPARADA again for each data row, then runs it with the row's --comparar option. "Total
// anterior" must appear in the PDF exactly when a comparison is expected. Every stored row must
// still start on or after the start of the chosen range. "ANIO" shows the value is accepted in
// upper case.
void TstPrograma::comparar() {
    QFETCH(QStringList, opcion);
    QFETCH(bool, comparado);
    {  // the second half of 2025, stored with "Período anterior" (the first half)
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("comparada"));
        db.setDatabaseName(demo);
        QVERIFY(db.open());
        // Not verified: on the first data row there is nothing to delete.
        QSqlQuery(db).exec(QStringLiteral("DELETE FROM MA_ESTADISTICACTA WHERE NOMBRE = 'COMPARADA'"));
        QVERIFY(QSqlQuery(db).exec(QStringLiteral(
            "INSERT INTO MA_ESTADISTICACTA (NOMBRE, TipoGrafico, FECHAD, FECHAH, PERIODICIDAD, CuentaD, CuentaH, "
            "Comprobantes, Ranking, Agrupar, EsRanking, Comparar) VALUES ('COMPARADA', 3, '2025-07-01', '2025-12-31', 3, "
            "'4.1', '4.9', '''FC'',''NC'',''ND''', 0, 'Cuenta', 1, 1)")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("comparada"));
    const QString ruta = dir.filePath(QStringLiteral("comparada.pdf"));
    // Removing the previous row's PDF keeps a stale file from passing the text check.
    QFile::remove(ruta);
    const Salida s = corre(QStringList{QStringLiteral("--ejecutar"), QStringLiteral("COMPARADA"), QStringLiteral("--salida"), ruta}
                           << opcion << conexion);
    QVERIFY2(s.estado == 0, qPrintable(s.err));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {ruta, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(60000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(texto.contains(QStringLiteral("Total anterior")) == comparado, qPrintable(texto.left(600)));
    const QStringList filas = filasDe(demo, QStringLiteral("ANA|PC1"));
    QVERIFY(!filas.isEmpty());
    // FECHAD is stored as ISO text, so a text comparison orders it like dates.
    for (const QString& f : filas) QVERIFY2(f.section(u'|', 2, 2) >= QLatin1String("2025-07-01"), qPrintable(f));
}

// Drives the window with scripted answers: the user and host match those corre sets, and the
// settings folder is the temporary one. Typing the stored name and pressing Return loads it into
// modifying mode, and F7 runs it. limpio means no prompt came that the script did not expect.
void TstPrograma::mismoResultadoQueLaVentana() {
    // The window's run of a stored ranking, as a user drives it.
    InteraccionGuionada guion;
    Interaccion::establece(&guion);
    Sistema::estableceNombres(QStringLiteral("ana"), QStringLiteral("pc1"));
    ArchivoIni::estableceCarpeta(dir.path());
    {  // the window's report goes where the settings file says
        QFile ini(dir.filePath(QLatin1String(ArchivoIni::ArchivoPrograma)));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Reportes]\nDestino=" + dir.filePath(QStringLiteral("ventana.csv")).toUtf8() + '\n');
    }
    // Kept with its trailing slash.
    Reporte::instancia().RutaReportes = qEnvironmentVariable("RC_BUILD_DIR") + u'/';
    QStringList ventana;
    {
        VentanaRanking w;
        QVERIFY(w.carga(conexion, dir.path()));
        w.show();
        CampoTexto* nombre = w.campos().at(0);
        nombre->setFocus();
        QTest::keyClicks(nombre, QStringLiteral("VENDEDORES"));
        QTest::keyClick(nombre, Qt::Key_Return);
        QVERIFY(w.modificando());
        QTest::keyClick(&w, Qt::Key_F7);  // REPORTE
        QVERIFY2(guion.limpio(), qPrintable(guion.inesperados.join(u'\n')));
        AccesoDatos::reinicia();
        ventana = filasDe(demo, QStringLiteral("ANA|PC1"));
    }
    // Uninstalled only after the window's block ends, so the window never runs without the
    // scripted interaction.
    Interaccion::establece(nullptr);
    QVERIFY(ventana.size() > 12);
    // The same ranking from the command line leaves the same rows.
    const Salida s = corre({QStringLiteral("--ejecutar"), QStringLiteral("VENDEDORES"), conexion});
    QVERIFY2(s.estado == 0, qPrintable(s.err));
    // Equal only if the batch run replaces the window's rows rather than adding to them.
    QCOMPARE(filasDe(demo, QStringLiteral("ANA|PC1")), ventana);
}

// A ranking typed in the window with account bounds of digits only: the
// window's run, the run of it loaded again, and --ejecutar give the same rows,
// because what runs is what was stored.
void TstPrograma::loQueCorreEsLoGuardado() {
    // Types a new ranking field by field. focusWidget follows the field Return moved to, which is
    // why the window is made active before typing. The two empty entries press Return on the next
    // two fields without typing anything. Three Down keys select Mensual.
    InteraccionGuionada guion;
    Interaccion::establece(&guion);
    Sistema::estableceNombres(QStringLiteral("ana"), QStringLiteral("pc1"));
    ArchivoIni::estableceCarpeta(dir.path());
    Reporte::instancia().RutaReportes = qEnvironmentVariable("RC_BUILD_DIR") + u'/';
    QStringList tecleada, recargada;
    {
        VentanaRanking w;
        QVERIFY(w.carga(conexion, dir.path()));
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto foco = [] { return QApplication::focusWidget(); };
        auto completa = [&](const QString& t) {
            QTest::keyClicks(foco(), t);
            QTest::keyClick(foco(), Qt::Key_Return);
        };
        w.campos().at(0)->setFocus();
        completa(QStringLiteral("DIGITOS"));
        for (const char* t : {"1", "9", "1/1/25", "31/3/25", "", ""}) completa(QLatin1String(t));
        for (int i = 0; i < 3; ++i) QTest::keyClick(foco(), Qt::Key_Down);  // Mensual
        w.botonTodos()->click();  // "Marcar Todos"
        // The first F7 stores the definition before running, so the reload below and --ejecutar
        // both read the stored form.
        QTest::keyClick(&w, Qt::Key_F7);  // REPORTE: stores, runs, reports
        QVERIFY2(guion.limpio(), qPrintable(guion.inesperados.join(u'\n')));
        tecleada = filasDe(demo, QStringLiteral("ANA|PC1"));
        w.campos().at(0)->setFocus();
        completa(QStringLiteral("DIGITOS"));  // loaded again
        QTest::keyClick(&w, Qt::Key_F7);
        QVERIFY2(guion.limpio(), qPrintable(guion.inesperados.join(u'\n')));
        recargada = filasDe(demo, QStringLiteral("ANA|PC1"));
        AccesoDatos::reinicia();
    }
    Interaccion::establece(nullptr);
    // More than 12 rows: several accounts between 1 and 9 over three months.
    QVERIFY(tecleada.size() > 12);  // accounts of 1 to 9, three months
    QCOMPARE(recargada, tecleada);
    const Salida s = corre({QStringLiteral("--ejecutar"), QStringLiteral("DIGITOS"), conexion});
    QVERIFY2(s.estado == 0, qPrintable(s.err));
    QCOMPARE(filasDe(demo, QStringLiteral("ANA|PC1")), tecleada);
}

namespace {
// Starts the program and returns without waiting. The caller owns the process. Unlike corre, it
// keeps the display variables and sets no configuration.
QProcess* lanza(const QStringList& args) {
    auto* p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RANKING_USUARIO"), QStringLiteral("ana"));
    env.insert(QStringLiteral("RANKING_EQUIPO"), QStringLiteral("pc1"));
    p->setProcessEnvironment(env);
    p->start(binario("ranking-cuentas"), args);
    return p;
}
}  // namespace

// Two runs of the same user key at once (two windows, or a window and a
// scheduled run): the second waits for the first, and the table holds
// exactly one run's rows.
void TstPrograma::mismaClaveALaVez() {
    // A single run first gives the reference rows. Then two runs start together, and both must
    // succeed, leaving the same rows rather than both runs' rows or a mixture.
    const QStringList args{QStringLiteral("--ejecutar"), QStringLiteral("RESULTADOS SEM"), conexion};
    QCOMPARE(corre(args).estado, 0);
    const QStringList solo = filasDe(demo, QStringLiteral("ANA|PC1"));
    QVERIFY(!solo.isEmpty());
    std::unique_ptr<QProcess> a(lanza(args)), b(lanza(args));
    // With &&, b is only waited for once a has finished. If a times out, destroying the
    // still-running QProcess objects ends them.
    QVERIFY(a->waitForFinished(120000) && b->waitForFinished(120000));
    QCOMPARE(a->exitCode(), 0);
    QCOMPARE(b->exitCode(), 0);
    QCOMPARE(filasDe(demo, QStringLiteral("ANA|PC1")), solo);
}

// Another process holding the file past [Conexion] TiempoBloqueo: a Spanish
// line saying the database is in use, and the status of a failed run.
void TstPrograma::baseBloqueada() {
    // A configuration folder whose settings file sets a lock wait of one, passed to the program
    // through RANKING_CONFIG.
    QTemporaryDir config;
    {
        QFile ini(config.filePath(QStringLiteral("CN000pr.INI")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Conexion]\nTiempoBloqueo=1\n");
    }
    {
        QSqlDatabase otro = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("otro-proceso"));
        otro.setDatabaseName(demo);
        QVERIFY(otro.open());
        // An exclusive transaction on a second connection keeps the program from reading the file
        // until the rollback.
        QVERIFY(QSqlQuery(otro).exec(QStringLiteral("BEGIN EXCLUSIVE")));
        const Salida s = corre({QStringLiteral("--listar"), conexion}, config.path());
        // The rollback comes before the checks: a failing QCOMPARE returns at once, and the lock
        // must not outlive this test.
        QVERIFY(QSqlQuery(otro).exec(QStringLiteral("ROLLBACK")));
        otro.close();
        QCOMPARE(s.estado, 5);
        QVERIFY2(s.err.contains(QStringLiteral("en uso por otro proceso")), qPrintable(s.err));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("otro-proceso"));
}

// A run killed part of the way leaves the rows as they were; the next run
// gives a whole run's rows.
void TstPrograma::cortadaYRepetida() {
    // Kills runs of the same ranking after 0, 30 and 120 ms. The rows before the commit and after
    // it both equal the reference rows, because the reference comes from the same ranking. Any
    // other list means a partly written run.
    const QStringList args{QStringLiteral("--ejecutar"), QStringLiteral("VENTAS MENSUAL"), conexion};
    QCOMPARE(corre(args).estado, 0);
    const QStringList solo = filasDe(demo, QStringLiteral("ANA|PC1"));
    for (int espera : {0, 30, 120}) {
        std::unique_ptr<QProcess> p(lanza(args));
        QVERIFY(p->waitForStarted());
        QTest::qWait(espera);
        p->kill();
        p->waitForFinished();
        const QStringList tras = filasDe(demo, QStringLiteral("ANA|PC1"));
        QVERIFY(tras == solo);  // before or after the commit, never half
        // After each kill, a complete run must still succeed and leave the reference rows.
        QCOMPARE(corre(args).estado, 0);
        QCOMPARE(filasDe(demo, QStringLiteral("ANA|PC1")), solo);
    }
}

QTEST_MAIN(TstPrograma)
#include "tst_programa.moc"

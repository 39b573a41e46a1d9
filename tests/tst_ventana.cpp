// The ranking window on a small accounting database: its layout, start-up,
// toolbar, keyboard, validation, and keeping definitions. The window is
// driven through its real widgets; every dialog is scripted.
#include "datos/AccesoDatos.h"
#include "base/ArchivoIni.h"
#include "base/Fechas.h"
#include "base/Funciones.h"
#include "base/InteraccionGuionada.h"
#include "base/Sistema.h"
#include "reporte/Reporte.h"
#include "ui/CampoTexto.h"
#include "ui/IconosPrograma.h"
#include "ui/BarraComandos.h"
#include "datos/Sesion.h"
#include "ventana/VentanaRanking.h"
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// The eight toolbar commands, in the order botonesHabilitados reports them, so expected lists in
// the tests must follow this order.
const QStringList kBotones{"NUEVO", "CONSULTAR", "PLANILLA", "GRABAR", "BORRAR", "REPORTE", "CANCELAR", "CERRAR"};

// Types text that QTest::keyClicks cannot (anything outside ASCII).
void teclea(QWidget* w, const QString& texto) {
    // Each character becomes a press and a release. The key code is the upper-case code point,
    // because Qt key values for letters are their upper-case codes. The event's text carries the
    // character as typed, so a field receives 'ñ', not 'Ñ'.
    for (const QChar ch : texto) {
        const int tecla = ch.toUpper().unicode();
        QKeyEvent abajo(QEvent::KeyPress, tecla, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(w, &abajo);
        QKeyEvent arriba(QEvent::KeyRelease, tecla, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(w, &arriba);
    }
}

// Every item text of the combo, in list order, so the tests can compare whole lists at once.
QStringList textos(const QComboBox* c) {
    QStringList r;
    for (int i = 0; i < c->count(); ++i) r << c->itemText(i);
    return r;
}

// Every entry text of the list, in row order.
QStringList textos(const QListWidget* l) {
    QStringList r;
    for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
    return r;
}

// The texts of the ticked entries only, in row order. Partially checked entries are left out.
QStringList marcados(const QListWidget* l) {
    QStringList r;
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->checkState() == Qt::Checked) r << l->item(i)->text();
    return r;
}

// Where a click on a list entry lands: its check box, or its text.
QPoint puntoDeEntrada(const QListWidget* l, int fila, bool enLaCasilla) {
    // For a click on the text, the centre of the item rectangle is enough.
    const QRect r = l->visualItemRect(l->item(fila));
    if (!enLaCasilla) return QPoint(r.center().x(), r.center().y());
    // Describes the item to the style the way the list draws it, with a check indicator and a
    // text. The style can then say where the check box sits inside the item rectangle, whatever
    // the platform style is.
    QStyleOptionViewItem o;
    o.initFrom(l);
    o.rect = r;
    o.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    o.text = l->item(fila)->text();
    return l->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &o, l).center();
}

// QIcon has no equality, so icons are compared through the image of a 32x32 pixmap.
QImage imagen(const QIcon& i) { return i.pixmap(32, 32).toImage(); }

}  // namespace

// Drives a VentanaRanking through its widgets against a copy of a small SQLite database. Every
// dialog goes through a scripted interaction. The tests check window state, toolbar buttons and
// the rows stored in MA_ESTADISTICACTA.
class TstVentana : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // base_ is the database built once per run. archivo_ is the copy that each test opens and may
    // change. sinConexion points it at a file that does not exist.
    QString base_, archivo_;
    // Answers the window's messages, lists and date pickers from a script. It also records each
    // one, together with anything unscripted, for cleanup to check.
    InteraccionGuionada guion_;
    std::unique_ptr<VentanaRanking> w_;

    // SQLite server, with archivo_ as the database name and an empty user and password.
    QString lineaComando() const {
        return QStringLiteral("@Server=sqlite;@DbName=%1;@Usuario=;@Password=;").arg(archivo_);
    }

    // Runs statements on the database file before the window opens it.
    bool enArchivo(const QStringList& sentencias, const QString& archivo = {}) {
        // Any failing statement only logs a warning and sets ok to false; the rest still run. A
        // failed open also yields false.
        bool ok = true;
        {
            // A named connection, so it does not disturb the window's default connection. The
            // inner block ends the QSqlDatabase handle before removeDatabase, which Qt requires to
            // drop the connection without a warning.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("preparacion"));
            // With no file given, the per-test copy is changed. initTestCase passes base_ to build
            // the pristine database.
            db.setDatabaseName(archivo.isEmpty() ? archivo_ : archivo);
            ok = db.open();
            for (const QString& s : sentencias) {
                QSqlQuery q(db);
                if (!q.exec(s)) {
                    qWarning("%s: %s", qPrintable(s), qPrintable(q.lastError().text()));
                    ok = false;
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("preparacion"));
        return ok;
    }

    // Writes the INI file into the folder that init points ArchivoIni at, so the window reads it
    // while loading. A failed open ends this helper and fails the test.
    void escribeIni(const QString& texto) {
        QFile f(dir_.filePath(QStringLiteral("CN000pr.INI")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto.toUtf8());
    }

    // A fresh window, loaded and active as the user gets it.
    bool abre() {
        // A new window each time, so no state carries over from a previous abre in the same test.
        w_ = std::make_unique<VentanaRanking>();
        // Loading can fail, for example when the database is missing. In that case the window is
        // not shown.
        if (!w_->carga(lineaComando(), dir_.path())) return false;
        w_->show();
        // The window must be active for QTest key clicks to reach the widget that QApplication
        // reports as focused.
        QApplication::setActiveWindow(w_.get());
        return QTest::qWaitForWindowActive(w_.get());
    }

    CampoTexto* campo(const QString& columna) const { return w_->campo(columna); }
    // pulsa, completa and the focus-order checks all read the focus from here.
    QWidget* foco() const { return QApplication::focusWidget(); }
    // True when the toolbar button of that command is enabled.
    bool habilitado(const QString& boton) const { return w_->barra()->boton(boton)->isEnabled(); }
    QStringList botonesHabilitados() const {
        QStringList r;
        for (const QString& b : kBotones)
            if (habilitado(b)) r << b;
        return r;
    }
    // A key pressed wherever the focus is, as the user presses it.
    void pulsa(Qt::Key k) { QTest::keyClick(foco() ? foco() : w_.get(), k); }
    // Types into the focused field and leaves it with Enter.
    void completa(const QString& texto) {
        // Asserts that some widget has focus. Without one the helper returns early and the test
        // fails.
        QWidget* f = foco();
        QVERIFY(f);
        QTest::keyClicks(f, texto);
        QTest::keyClick(f, Qt::Key_Return);
    }
    // Reads through the window's own connection, so the test sees what the window stored. Only
    // rows with EsRanking = 1 count. Field names are upper-cased, so the keys do not depend on
    // column case. An empty map means no such ranking, or a failed query.
    QVariantMap fila(const QString& nombre) const {
        QSqlQuery q(AccesoDatos::instancia().Conexion());
        q.prepare(QStringLiteral("SELECT * FROM MA_ESTADISTICACTA WHERE NOMBRE = ? AND EsRanking = 1"));
        q.addBindValue(nombre);
        QVariantMap r;
        if (!q.exec() || !q.next()) return r;
        for (int i = 0; i < q.record().count(); ++i) r.insert(q.record().fieldName(i).toUpper(), q.value(i));
        return r;
    }
    // Runs a single-value query with positional parameters bound in order. It returns -1 when the
    // query fails or yields no row, which no COUNT can return.
    int cuenta(const QString& sql, const QVariantList& params = {}) const {
        QSqlQuery q(AccesoDatos::instancia().Conexion());
        q.prepare(sql);
        for (const QVariant& v : params) q.addBindValue(v);
        return q.exec() && q.next() ? q.value(0).toInt() : -1;
    }
    // Ticks the voucher entries of these codes with the keyboard.
    void marca(const QStringList& codigos) {
        // Space toggles the current entry, so a code that is already ticked ends up unticked.
        // After tecleaDefinicion, marca({"FA","RE","AJ"}) leaves only AJ ticked.
        QListWidget* l = w_->listaComprobantes();
        l->setFocus();
        for (int i = 0; i < l->count(); ++i) {
            // Entries are matched by the code in their text, not by position.
            if (!codigos.contains(VentanaRanking::codigoDeEntrada(l->item(i)->text()))) continue;
            l->setCurrentRow(i);
            QTest::keyClick(l, Qt::Key_Space);
        }
    }
    // A new definition typed from the keyboard, all fields valid, not saved.
    void tecleaDefinicion(const QString& nombre) {
        // The name may hold non-ASCII letters, so it is typed with teclea rather than keyClicks.
        campo("Nombre")->setFocus();
        teclea(campo("Nombre"), nombre);
        pulsa(Qt::Key_Return);
        // Enter after a new name moves focus to Cuenta Desde; every completa after this relies on
        // that chain.
        QCOMPARE(foco(), campo("CuentaD"));
        completa("1.1.01");
        completa("4.1.01");
        completa("1/1/24");
        completa("31/12/2024");
        // Vendedor Desde gets "7"; grabarYVolverACargar expects it stored and shown as "0007".
        completa("7");
        QCOMPARE(foco(), campo("VendedorH"));
        // Vendedor Hasta is left empty, and Enter moves to the first combo.
        pulsa(Qt::Key_Return);
        QCOMPARE(foco(), w_->comboPeriodicidad());
        // From Diario at index 0, three Downs reach index 3, which grabarYVolverACargar expects
        // stored as PERIODICIDAD 3.
        pulsa(Qt::Key_Down);
        pulsa(Qt::Key_Down);
        pulsa(Qt::Key_Down);  // Mensual
        pulsa(Qt::Key_Return);
        QCOMPARE(foco(), w_->comboGrupo());
        pulsa(Qt::Key_Down);  // Vendedor
        pulsa(Qt::Key_Return);
        QCOMPARE(foco(), w_->comboModelo());
        // The model combo starts with nothing chosen (index -1). The first Down selects index 0
        // and the second selects index 1, which is stored as TIPOGRAFICO 1.
        pulsa(Qt::Key_Down);
        pulsa(Qt::Key_Down);  // the second model
        pulsa(Qt::Key_Return);
        QCOMPARE(foco(), w_->comboComparar());
        pulsa(Qt::Key_Down);  // "Período anterior"
        pulsa(Qt::Key_Return);
        QCOMPARE(foco(), w_->comboPrimeros());
        for (int i = 0; i < 5; ++i) pulsa(Qt::Key_Down);  // " 5"
        // Leaves focus in the voucher list, with FA and RE ticked and nothing saved.
        marca({"FA", "RE"});
    }
    // Checks that the last recorded dialog is a message with this text, title and icon, and with
    // only an OK button.
    void mensajeEsperado(const QString& texto, const QString& titulo, Icono icono) {
        QVERIFY(!guion_.registros.isEmpty());
        const auto& r = guion_.registros.last();
        QCOMPARE(int(r.tipo), int(InteraccionGuionada::Tipo::Mensaje));
        QCOMPARE(r.texto, texto);
        QCOMPARE(r.titulo, titulo);
        QCOMPARE(int(r.icono), int(icono));
        QCOMPARE(int(r.botones), int(Botones::Aceptar));
    }

private Q_SLOTS:
    void initTestCase() {
        // Builds the base database once. init copies it for each test.
        QVERIFY(dir_.isValid());
        base_ = dir_.filePath(QStringLiteral("base.sqlite"));
        // Text columns compare without case, so codes, keys and names are found whatever their
        // case.
        const QString t = QStringLiteral(" TEXT COLLATE NOCASE");
        // The configuration row has blanks around its key and a trailing blank on its value;
        // cuentasConfiguradas depends on both.
        QVERIFY(enArchivo(
            {
                "CREATE TABLE MA_CUENTAS (Codigo" + t + ", Descripcion" + t + ", Titulo INT)",
                "INSERT INTO MA_CUENTAS VALUES ('4.1.01','Ventas',0), ('1.1.01','Caja',0), ('1.1.02','Bancos',0)",
                "CREATE TABLE TA_Comprobantes (Codigo" + t + ", Descripcion" + t + ", Sistema" + t + ")",
                QString::fromUtf8("INSERT INTO TA_Comprobantes VALUES ('FA','Factura A','01'), "
                                  "('NC','Nota de Crédito','02'), ('\u00FFRS','Resumen','00'), "
                                  "('RE','Recibo (cobranza)','03'), ('AJ',NULL,'04')"),
                "CREATE TABLE TA_CONFIGURACION (CLAVE" + t + ", Valor" + t + ")",
                "INSERT INTO TA_CONFIGURACION VALUES (' TituloClientes ','1.1.01 '), ('NOMBRE','Demo SA')",
                "CREATE TABLE V_TA_Vendedores (IdVendedor" + t + ", Nombre" + t + ")",
                "INSERT INTO V_TA_Vendedores VALUES ('0007','Juan')",
                "CREATE TABLE MV_ASIENTOS (Cuenta" + t + ", FECHA TEXT, [DEBE-HABER]" + t +
                    ", IMPORTE NUMERIC, IdVendedor" + t + ", TC" + t + ", EsResumen INT)",
                "INSERT INTO MV_ASIENTOS VALUES ('1.1.01','2024-03-05','D',100,'0007','FA',0), "
                "('4.1.01','2024-03-06','H',40,'0007','RE',0)",
            },
            base_));
        // The report templates, for the report command.
        Reporte::instancia().RutaReportes = qEnvironmentVariable("RC_SOURCE_DIR") + QStringLiteral("/reports/");
    }

    void init() {
        // Every test starts from an unchanged copy of the base, so what one test stores never
        // reaches another.
        archivo_ = dir_.filePath(QStringLiteral("prueba.sqlite"));
        QFile::remove(archivo_);
        QVERIFY(QFile::copy(base_, archivo_));
        // Removes an INI left by an earlier aspecto row, so a test reads one only when it writes
        // one.
        QFile::remove(dir_.filePath(QStringLiteral("CN000pr.INI")));
        // Resets the data-access singleton, so the window opens its own connection to this copy.
        AccesoDatos::reinicia();
        ArchivoIni::estableceCarpeta(dir_.path());
        // User and machine names. Upper-cased and joined with '|', they match the INI section in
        // aspecto and the USUARIO value that reporte counts.
        Sistema::estableceNombres(QStringLiteral("ana"), QStringLiteral("pc1"));
        // Clears scripted answers and records, then installs the script as the window's way of
        // asking the user.
        guion_.reinicia();
        Interaccion::establece(&guion_);
    }

    void cleanup() {
        // Copied before the window is destroyed, so only what happened during the test is
        // reported.
        const QStringList inesperados = guion_.inesperados;
        w_.reset();
        // The window goes first, then the interaction and the data access it used.
        Interaccion::establece(nullptr);
        AccesoDatos::reinicia();
        QVERIFY2(inesperados.isEmpty(), qPrintable(inesperados.join(QStringLiteral(" | "))));
        // An answer that was scripted but never asked for fails the test, so each scripted dialog
        // must really appear.
        QVERIFY2(!guion_.pendientes(), "a scripted answer was not used");
    }

    // ------------------------------------------------------------ layout and start-up

    void disposicion() {
        QVERIFY(abre());
        QCOMPARE(w_->windowTitle(), QStringLiteral("Ranking de Cuentas"));
        // Layout values are in twips, at 1440 per inch. At 96 dpi the window is 8610*96/1440 = 574
        // by 4335*96/1440 = 289 pixels.
        const int dx = w_->logicalDpiX(), dy = w_->logicalDpiY();
        // One row taller than first drawn (3975 twips), for "Comparar con".
        QCOMPARE(w_->size(), QSize(qRound(8610 * dx / 1440.0), qRound(4335 * dy / 1440.0)));
        // The window has a fixed size.
        QCOMPARE(w_->minimumSize(), w_->maximumSize());
        QVERIFY(!(w_->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // Each edge is rounded on its own and the width is the difference. At 96 dpi that gives x
        // 96 and y 16, width 185-96 = 89 and height 35-16 = 19.
        QCOMPARE(campo("CuentaD")->geometry(),
                 QRect(qRound(1440 * dx / 1440.0), qRound(240 * dy / 1440.0), qRound(2775 * dx / 1440.0) - qRound(1440 * dx / 1440.0),
                       qRound(525 * dy / 1440.0) - qRound(240 * dy / 1440.0)));

        const QList<QPair<QString, QString>> rotulos{
            {"Label15", "Nombre del Ranking"}, {"Label2", "Cuenta Desde"},     {"Label5", "Cuenta Hasta"},
            {"Label3", "Fecha Desde"},         {"Label1", "Fecha Hasta"},      {"Label7", "Vendedor Desde"},
            {"Label6", "Vendedor Hasta"},      {"Label9", "Provincia Desde"},  {"Label8", "Provincia Desde"},
            {"Label11", "C. Postal Desde"},    {"Label10", "C.Postal  Desde"}, {"Label4", "Periodicidad"},
            {"Label13", "Los Primeros"},       {"Label12", "Agrupado Por"},    {"TGrafico", QString::fromUtf8("Tipo de Gráfico:")},
            {"Label14", "Comprobantes Incluidos"}, {"LblComparar", "Comparar con"}};
        // Each label is found by object name, so renaming one breaks this loop.
        for (const auto& [nombre, texto] : rotulos) {
            auto* l = w_->findChild<QLabel*>(nombre);
            QVERIFY2(l, qPrintable(nombre));
            QCOMPARE(l->text(), texto);
        }
        QCOMPARE(w_->findChild<QGroupBox*>("FrmPrincipal")->title(), QStringLiteral("Parametros de Consulta"));
        QCOMPARE(w_->findChild<QGroupBox*>("Frame1")->title(), QString::fromUtf8("Opciones de Gráfico"));
        QCOMPARE(w_->botonTodos()->text(), QStringLiteral("&Marcar Todos"));

        // "Comparar con" has a row of its own under "Tipo de Gráfico", inside
        // the chart options, which grew by that row; the controls beside them
        // keep their places.
        const auto punto = [&](int x, int y) { return QPoint(qRound(x * dx / 1440.0), qRound(y * dy / 1440.0)); };
        // punto converts twips to pixels the same way as above: 1440 twips at 96 dpi is 96 pixels.
        QComboBox* comparar = w_->comboComparar();
        QCOMPARE(comparar->parentWidget()->objectName(), QStringLiteral("Frame1"));
        QCOMPARE(comparar->pos(), punto(1440, 1440));
        QCOMPARE(w_->comboModelo()->pos(), punto(1440, 1080));
        // Strictly below the model combo, so the two rows do not overlap.
        QVERIFY(comparar->y() > w_->comboModelo()->geometry().bottom());
        QCOMPARE(comparar->width(), w_->comboModelo()->width());
        // The combo lies inside the chart-options box, and the box lies inside the window.
        QVERIFY(comparar->parentWidget()->rect().contains(comparar->geometry()));
        QVERIFY(w_->rect().contains(comparar->parentWidget()->geometry()));
        QCOMPARE(w_->listaComprobantes()->pos(), punto(5760, 1320));
        QCOMPARE(w_->botonTodos()->pos(), punto(5760, 3720));

        // The fields: bound column, lookup kind, length; rows 7 to 10 out of sight.
        const QStringList columnas{"Nombre", "CuentaD", "CuentaH", "FechaD", "FechaH", "VendedorD",
                                   "VendedorH", "ProvinciaD", "ProvinciaH", "CPostalD", "CPostalH"};
        const QStringList tags{"MA_EstadisticaCta", "MA_CUENTAS", "MA_CUENTAS", "FECHA", "FECHA", "V_TA_VENDEDORES",
                               "V_TA_VENDEDORES", "TA_ESTADOS", "TA_ESTADOS", "", ""};
        // The fields are indexed 0 to 10 in this order. Other tests address them by these indices,
        // as campos()[i] and focoEnCampo(9).
        QCOMPARE(w_->campos().size(), 11);
        for (int i = 0; i < 11; ++i) {
            CampoTexto* c = w_->campos()[i];
            QCOMPARE(c->indice(), i);
            QCOMPARE(c->columna(), columnas[i]);
            QCOMPARE(c->tipoConsulta(), tags[i]);
            // The name and both account fields allow 15 characters; all the others allow 10.
            QCOMPARE(c->maxLength(), i < 3 ? 15 : 10);
            // Only the first seven fields can be seen. The province and postal-code fields exist
            // but are hidden.
            QCOMPARE(c->isVisibleTo(w_.get()), i < 7);
        }
        for (const char* oculto : {"Label8", "Label9", "Label10", "Label11"})
            QVERIFY(!w_->findChild<QLabel*>(oculto)->isVisibleTo(w_.get()));

        // The field refuses what is longer than its length.
        QTest::keyClicks(campo("Nombre"), QStringLiteral("1234567890123456789"));
        // Of 19 typed characters, the first 15 are kept.
        QCOMPARE(campo("Nombre")->text(), QStringLiteral("123456789012345"));
        QTest::keyClicks(campo("FechaD"), QStringLiteral("01/01/20245"));
        // "01/01/20245" has 11 characters, so the last one is dropped.
        QCOMPARE(campo("FechaD")->text(), QStringLiteral("01/01/2024"));
    }

    void ordenDeTabulacion() {
        QVERIFY(abre());
        // At start-up the focus is in the name field.
        QCOMPARE(foco(), campo("Nombre"));  // the user types the name first
        QList<QWidget*> esperado;
        // Tab goes through fields 1 to 6 (Cuenta Desde to Vendedor Desde). Vendedor Hasta and the
        // hidden fields are not in the chain.
        for (int i = 1; i <= 6; ++i) esperado << w_->campos()[i];
        esperado << w_->comboPeriodicidad() << w_->comboGrupo() << w_->comboModelo() << w_->comboComparar()
                 << w_->comboPrimeros()
                 << w_->listaComprobantes() << w_->botonTodos() << campo("Nombre");
        // Each Tab is sent to whatever holds focus at that moment, as a user would press it.
        for (QWidget* siguiente : esperado) {
            pulsa(Qt::Key_Tab);
            QCOMPARE(foco(), siguiente);
        }
    }

    void listasFijas() {
        QVERIFY(abre());
        QCOMPARE(textos(w_->comboPeriodicidad()),
                 QStringList({"Diario", "Semanal", "Quicenal", "Mensual", "Trimestral", "Semestral", "Anual"}));
        QCOMPARE(w_->comboPeriodicidad()->currentIndex(), 0);
        QCOMPARE(w_->comboPeriodicidad()->currentText(), QStringLiteral("Diario"));
        QCOMPARE(textos(w_->comboGrupo()), QStringList({"Cuenta", "Vendedor"}));
        QCOMPARE(w_->comboGrupo()->currentText(), QStringLiteral("Cuenta"));
        QCOMPARE(textos(w_->comboModelo()),
                 QStringList({"Totalizado por Periodos y Grupos - Lineas  ", "Totalizado por Periodos y Grupos - Listones",
                              "Totalizado por Periodos y Grupos - Barras  ", "Totalizado por Grupos            - Lineas  ",
                              "Totalizado por Grupos            - Listones", "Totalizado por Grupos            - Barras  ",
                              "Puestos por Periodo"}));
        // The six chart names are padded to the same 43 characters; "Puestos por Periodo" is not.
        for (const QString& t : textos(w_->comboModelo()).mid(0, 6)) QCOMPARE(t.size(), 43);
        QCOMPARE(w_->comboModelo()->currentIndex(), -1);
        // indiceElegido reports -1 when no entry is chosen, the same as currentIndex.
        QCOMPARE(VentanaRanking::indiceElegido(w_->comboModelo()), -1);
        const QStringList top = textos(w_->comboPrimeros());
        QCOMPARE(top.size(), 101);
        QCOMPARE(top.first(), QStringLiteral("Todos"));
        QCOMPARE(top[1], QStringLiteral(" 1"));
        QCOMPARE(top[5], QStringLiteral(" 5"));
        QCOMPARE(top[100], QStringLiteral(" 100"));
        QCOMPARE(w_->comboPrimeros()->currentIndex(), 0);
        QCOMPARE(w_->comboPrimeros()->currentText(), QStringLiteral("Todos"));
        QCOMPARE(textos(w_->comboComparar()),
                 QStringList({"Nada", QString::fromUtf8("Período anterior"), QString::fromUtf8("Mismo período del año anterior")}));
        QCOMPARE(w_->comboComparar()->currentIndex(), 0);
        QCOMPARE(w_->comboComparar()->currentText(), QStringLiteral("Nada"));
    }

    void listaDeComprobantes_data() {
        QTest::addColumn<QStringList>("antes");
        QTest::addColumn<QStringList>("entradas");
        // Entries are ordered by Sistema (01, 02, 03, 04), not by code. The Resumen row is
        // expected not to appear. A type with a NULL description shows only its code in
        // parentheses.
        QTest::newRow("por Sistema, sin el oculto")
            << QStringList() << QStringList({"Factura A (FA)", QString::fromUtf8("Nota de Crédito (NC)"),
                                             "Recibo (cobranza) (RE)", " (AJ)"});
        // An empty table, or no table at all, gives an empty list. cleanup also confirms that no
        // message was shown.
        QTest::newRow("tabla vacia") << QStringList({"DELETE FROM TA_Comprobantes"}) << QStringList();
        QTest::newRow("tabla ausente") << QStringList({"DROP TABLE TA_Comprobantes"}) << QStringList();
    }
    void listaDeComprobantes() {
        QFETCH(QStringList, antes);
        QFETCH(QStringList, entradas);
        QVERIFY(enArchivo(antes));
        QVERIFY(abre());
        QCOMPARE(textos(w_->listaComprobantes()), entradas);
        QVERIFY(marcados(w_->listaComprobantes()).isEmpty());
        // The code is taken from the last parentheses, so a description that holds its own
        // parentheses is not mistaken for the code.
        QCOMPARE(VentanaRanking::codigoDeEntrada("Recibo (cobranza) (RE)"), QStringLiteral("RE"));
    }

    void cuentasConfiguradas_data() {
        QTest::addColumn<QStringList>("antes");
        QTest::addColumn<QString>("cuenta");
        // The key is found despite its surrounding blanks, and the value keeps its trailing blank.
        QTest::newRow("clave con blancos, valor sin recortar") << QStringList() << QStringLiteral("1.1.01 ");
        // With no key, both account bounds get a single blank.
        QTest::newRow("clave ausente: un blanco")
            << QStringList({"DELETE FROM TA_CONFIGURACION WHERE CLAVE LIKE '%TituloClientes%'"}) << QStringLiteral(" ");
        // With a NULL value, both bounds are left empty.
        QTest::newRow("valor nulo: vacio")
            << QStringList({"UPDATE TA_CONFIGURACION SET Valor = NULL WHERE CLAVE LIKE '%TituloClientes%'"}) << QString();
    }
    void cuentasConfiguradas() {
        QFETCH(QStringList, antes);
        QFETCH(QString, cuenta);
        QVERIFY(enArchivo(antes));
        QVERIFY(abre());
        // The blank definition clears every field; the load's step is run again to see it.
        QCOMPARE(campo("CuentaD")->text(), QString());
        // Loading cleared the fields after this step ran, so the step is run again here to see
        // what it puts in.
        w_->cargaCuentasConfiguradas();
        QCOMPARE(campo("CuentaD")->text(), cuenta);
        QCOMPARE(campo("CuentaH")->text(), cuenta);
    }

    void barraAlIniciar() {
        QVERIFY(abre());
        // At start-up only New, Lookup and Close are enabled.
        QCOMPARE(botonesHabilitados(), QStringList({"NUEVO", "CONSULTAR", "CERRAR"}));
        QVERIFY(!w_->hayError() && !w_->agregando() && !w_->modificando() && !w_->borrando() && !w_->grabando());
        // A definition recordset already exists before any name is typed.
        QVERIFY(w_->recordsetDefinicion());
        // CONSULTAR follows the lookup of the field the user is in.
        for (int i : {1, 3, 5, 0}) {
            w_->campos()[i]->setFocus();
            QVERIFY(habilitado("CONSULTAR"));
        }
        // Field 9 is a postal-code field with no lookup kind. Moving onto it disables CONSULTAR.
        w_->focoEnCampo(9);  // postal code: no lookup
        QVERIFY(!habilitado("CONSULTAR"));
        // teclaEnCampo takes the key by reference, so it needs a variable. A key in the date field
        // turns CONSULTAR back on.
        int tecla = Qt::Key_A;
        w_->teclaEnCampo(3, tecla, Qt::NoModifier);
        QVERIFY(habilitado("CONSULTAR"));
        // Disabled buttons do not answer their keys; Escape never closes the window.
        pulsa(Qt::Key_F5);
        pulsa(Qt::Key_Escape);
        QVERIFY(w_->isVisible());
        // No dialog was shown, not even a question about cancelling.
        QVERIFY(guion_.registros.isEmpty());
        // Starting a blank definition twice leaves the same state.
        w_->limpiaEstado();
        w_->limpiaEstado();
        QCOMPARE(botonesHabilitados(), QStringList({"NUEVO", "CONSULTAR", "CERRAR"}));
    }

    void cerrar_data() {
        QTest::addColumn<bool>("conTecla");
        QTest::newRow("F10") << true;
        QTest::newRow("cuadro de cierre") << false;
    }
    void cerrar() {
        QFETCH(bool, conTecla);
        QVERIFY(abre());
        // F10 is the key of CERRAR.
        if (conTecla) pulsa(Qt::Key_F10);
        else QVERIFY(w_->close());
        QVERIFY(!w_->isVisible());
        // Closing with nothing pending asks nothing.
        QVERIFY(guion_.registros.isEmpty());
    }

    void marcarTodos() {
        QVERIFY(abre());
        QListWidget* l = w_->listaComprobantes();
        // All four entries are ticked, and the button now offers to untick.
        QTest::mouseClick(w_->botonTodos(), Qt::LeftButton);
        QCOMPARE(marcados(l).size(), 4);
        QCOMPARE(w_->botonTodos()->text(), QStringLiteral("&Desmarcar Todos"));
        // An entry unticked by hand does not change the button, so the next click still unticks
        // every entry.
        l->item(1)->setCheckState(Qt::Unchecked);
        QTest::mouseClick(w_->botonTodos(), Qt::LeftButton);
        QVERIFY(marcados(l).isEmpty());
        QCOMPARE(w_->botonTodos()->text(), QStringLiteral("&Marcar Todos"));
    }

    // A click on an entry's text ticks it as a click on its box does; what
    // looks chosen is what is stored.
    void clicEnComprobante_data() {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("enLaCasilla");
        QTest::addColumn<int>("boton");
        QTest::addColumn<QString>("guardados");
        // Clicking the text of an unticked entry ticks it. NC is added to FA and RE, and the
        // stored codes follow list order.
        QTest::newRow("texto de uno sin marcar") << "NC" << false << int(Qt::LeftButton) << "'FA','NC','RE'";
        QTest::newRow("texto de uno marcado") << "FA" << false << int(Qt::LeftButton) << "'RE'";
        // A click on the check box toggles the entry once; it is not toggled again as a click on
        // the text.
        QTest::newRow("casilla: una sola vez") << "NC" << true << int(Qt::LeftButton) << "'FA','NC','RE'";
        // A right click changes nothing, so the stored codes stay FA and RE.
        QTest::newRow("boton derecho: nada") << "NC" << false << int(Qt::RightButton) << "'FA','RE'";
    }
    void clicEnComprobante() {
        QFETCH(QString, codigo);
        QFETCH(bool, enLaCasilla);
        QFETCH(int, boton);
        QFETCH(QString, guardados);
        QVERIFY(abre());
        tecleaDefinicion(QStringLiteral("Clics"));  // FA and RE ticked
        QListWidget* l = w_->listaComprobantes();
        // Finds the entry by its code; the test fails if no entry has that code.
        int entrada = 0;
        while (entrada < l->count() && VentanaRanking::codigoDeEntrada(l->item(entrada)->text()) != codigo) ++entrada;
        QVERIFY(entrada < l->count());
        // The click goes to the viewport, where list views take their mouse input.
        QTest::mouseClick(l->viewport(), Qt::MouseButton(boton), Qt::NoModifier,
                          puntoDeEntrada(l, entrada, enLaCasilla));
        // F5 saves the definition, so the ticks are checked through what was stored.
        pulsa(Qt::Key_F5);
        QVERIFY(!w_->hayError());
        QCOMPARE(fila(QStringLiteral("Clics")).value("COMPROBANTES").toString(), guardados);
    }

    void marcarTodosSinComprobantes() {
        QVERIFY(enArchivo({"DELETE FROM TA_Comprobantes"}));
        QVERIFY(abre());
        // With no entries the button still switches its label, and no message appears.
        QTest::mouseClick(w_->botonTodos(), Qt::LeftButton);
        QCOMPARE(w_->listaComprobantes()->count(), 0);
        QCOMPARE(w_->botonTodos()->text(), QStringLiteral("&Desmarcar Todos"));
    }

    void aspecto_data() {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("icono");
        QTest::addColumn<double>("estilo");
        // No INI file gives icon ICONQOR and a StyleBar of 1.0.
        QTest::newRow("sin archivo") << QString() << "ICONQOR" << 1.0;
        // An INI section named for this user and machine sets FlatToolbars=0, which gives a
        // StyleBar of 0.0.
        QTest::newRow("icono del archivo, barras en relieve")
            << "[Iconos]\nIconoDelSistema=ICONCONTABLE\n[ANA|PC1]\nFlatToolbars=0\n" << "ICONCONTABLE" << 0.0;
        // An unknown icon name gives ICONRANKING. A section for another user and machine is not
        // read, so the style stays at 1.0.
        QTest::newRow("icono desconocido: el de diseno")
            << "[Iconos]\nIconoDelSistema=NOEXISTE\n[OTRO|PC]\nFlatToolbars=0\n" << "ICONRANKING" << 1.0;
    }
    void aspecto() {
        QFETCH(QString, ini);
        QFETCH(QString, icono);
        QFETCH(double, estilo);
        if (!ini.isEmpty()) escribeIni(ini);
        QVERIFY(abre());
        QCOMPARE(imagen(w_->windowIcon()), imagen(IconosPrograma::icono(icono)));
        QCOMPARE(w_->barra()->StyleBar(), estilo);
    }

    void sinConexion() {
        // A database file that does not exist, so loading fails.
        archivo_ = dir_.filePath(QStringLiteral("no-existe.sqlite"));
        // Scripts the single message that loading shows; it is answered with OK.
        guion_.mensaje(QString(), Respuesta::Aceptar);
        w_ = std::make_unique<VentanaRanking>();
        QVERIFY(!w_->carga(lineaComando(), dir_.path()));
        // Exactly one message: critical, with the window title, and naming the missing file.
        QCOMPARE(guion_.registros.size(), 1);
        QCOMPARE(guion_.registros[0].titulo, QStringLiteral("Ranking de Cuentas"));
        QCOMPARE(int(guion_.registros[0].icono), int(Icono::Critico));
        QVERIFY(guion_.registros[0].texto.contains(QStringLiteral("no-existe.sqlite")));
    }

    // ------------------------------------------------------------ keeping definitions

    void grabarYVolverACargar() {
        QVERIFY(abre());
        tecleaDefinicion(QStringLiteral("Ventas 2024"));
        QVERIFY(w_->agregando());
        // While adding, NEW and CERRAR are disabled and BORRAR does not apply.
        QCOMPARE(botonesHabilitados(), QStringList({"CONSULTAR", "GRABAR", "REPORTE", "CANCELAR"}));
        pulsa(Qt::Key_F5);
        // No error and no dialog: every field passed validation.
        QVERIFY(!w_->hayError());
        QVERIFY(guion_.registros.isEmpty());

        const QVariantMap r = fila(QStringLiteral("Ventas 2024"));
        QCOMPARE(r.value("NOMBRE").toString(), QStringLiteral("Ventas 2024"));
        QCOMPARE(r.value("CUENTAD").toString(), QStringLiteral("1.1.01"));
        QCOMPARE(r.value("CUENTAH").toString(), QStringLiteral("4.1.01"));
        // Dates are stored as ISO text, while the fields show day/month/year.
        QCOMPARE(r.value("FECHAD").toString(), QStringLiteral("2024-01-01"));
        QCOMPARE(r.value("FECHAH").toString(), QStringLiteral("2024-12-31"));
        QCOMPARE(r.value("VENDEDORD").toString(), QStringLiteral("0007"));
        // Fields left empty are stored as NULL, not as empty text.
        for (const char* nulo : {"VENDEDORH", "PROVINCIAD", "PROVINCIAH", "CPOSTALD", "CPOSTALH"})
            QVERIFY2(r.value(nulo).isNull(), nulo);
        // Combos are stored by index, except the grouping, which is stored as its text.
        QCOMPARE(r.value("PERIODICIDAD").toInt(), 3);
        QCOMPARE(r.value("TIPOGRAFICO").toInt(), 1);
        QCOMPARE(r.value("RANKING").toInt(), 5);
        QCOMPARE(r.value("AGRUPAR").toString(), QStringLiteral("Vendedor"));
        // Ticked vouchers are stored as quoted codes separated by commas, in list order.
        QCOMPARE(r.value("COMPROBANTES").toString(), QStringLiteral("'FA','RE'"));
        QCOMPARE(r.value("ESRANKING").toInt(), 1);
        QCOMPARE(r.value("COMPARAR").toInt(), int(Comparar::PeriodoAnterior));

        // Back to a blank definition.
        QCOMPARE(campo("Nombre")->text(), QString());
        QVERIFY(marcados(w_->listaComprobantes()).isEmpty());
        // After saving, CANCELAR stays enabled, unlike at start-up.
        QCOMPARE(botonesHabilitados(), QStringList({"NUEVO", "CONSULTAR", "CANCELAR", "CERRAR"}));
        QVERIFY(!w_->agregando() && !w_->grabando() && !w_->cambiosPendientes());

        // Typing the name again brings it back as it was stored.
        w_->comboGrupo()->setCurrentIndex(0);
        campo("Nombre")->setFocus();
        // Blanks around the typed name are dropped before the stored definition is looked up.
        completa(QStringLiteral("  Ventas 2024 "));
        QVERIFY(w_->modificando() && !w_->agregando());
        QCOMPARE(foco(), campo("CuentaD"));
        QCOMPARE(campo("Nombre")->text(), QStringLiteral("Ventas 2024"));
        QCOMPARE(campo("CuentaD")->text(), QStringLiteral("1.1.01"));
        QCOMPARE(campo("CuentaH")->text(), QStringLiteral("4.1.01"));
        QCOMPARE(campo("FechaD")->text(), QStringLiteral("01/01/2024"));
        QCOMPARE(campo("FechaH")->text(), QStringLiteral("31/12/2024"));
        QCOMPARE(campo("VendedorD")->text(), QStringLiteral("0007"));
        QCOMPARE(campo("VendedorH")->text(), QString());
        QCOMPARE(w_->comboPeriodicidad()->currentIndex(), 3);
        QCOMPARE(w_->comboModelo()->currentIndex(), 1);
        QCOMPARE(w_->comboPrimeros()->currentText(), QStringLiteral(" 5"));
        QCOMPARE(w_->comboGrupo()->currentText(), QStringLiteral("Vendedor"));
        QCOMPARE(w_->comboComparar()->currentText(), QString::fromUtf8("Período anterior"));
        // The ticks are restored from the stored codes.
        QCOMPARE(marcados(w_->listaComprobantes()), QStringList({"Factura A (FA)", "Recibo (cobranza) (RE)"}));
        QVERIFY(habilitado("BORRAR"));
        // Loading a definition does not count as a change.
        QVERIFY(!w_->cambiosPendientes());
    }

    // Every way back to a blank definition puts each combo on its start-up entry.
    void estadoEnBlancoReiniciaCombos_data() {
        QTest::addColumn<int>("tecla");
        // Saving, running the report and confirmed cancelling each end in the blank state.
        QTest::newRow("tras grabar") << int(Qt::Key_F5);
        QTest::newRow("tras reporte") << int(Qt::Key_F7);
        QTest::newRow("tras cancelar") << int(Qt::Key_Escape);
    }
    void estadoEnBlancoReiniciaCombos() {
        QFETCH(int, tecla);
        QVERIFY(abre());
        tecleaDefinicion(QStringLiteral("Combos"));  // Mensual, Vendedor, the second model, "Período anterior", " 5"
        // Typed text in "Los Primeros" must be cleared too, not only its index.
        QTest::keyClicks(w_->comboPrimeros(), QStringLiteral("7"));  // and a typed text over it
        // Escape asks before discarding changes, so a Yes is scripted.
        if (tecla == Qt::Key_Escape)
            guion_.mensaje(QStringLiteral("Esta seguro de Cancelar la Carga de Datos"), Respuesta::Si);
        pulsa(Qt::Key(tecla));
        QVERIFY(!w_->hayError() && !w_->agregando());
        QCOMPARE(campo("Nombre")->text(), QString());
        // Each combo with the index and text it has when the window opens. The model combo is -1
        // with empty text.
        const struct { QComboBox* combo; int indice; const char* texto; } inicio[] = {
            {w_->comboPeriodicidad(), 0, "Diario"},
            {w_->comboGrupo(), 0, "Cuenta"},
            {w_->comboModelo(), -1, ""},
            {w_->comboComparar(), 0, "Nada"},
            {w_->comboPrimeros(), 0, "Todos"},
        };
        for (const auto& [combo, indice, texto] : inicio) {
            QCOMPARE(combo->currentIndex(), indice);
            // indiceElegido must agree with currentIndex, including typed text left over in "Los
            // Primeros".
            QCOMPARE(VentanaRanking::indiceElegido(combo), indice);
            QCOMPARE(combo->currentText(), QString::fromUtf8(texto));
        }
    }

    void modificarEnSuLugar() {
        QVERIFY(abre());
        tecleaDefinicion(QStringLiteral("Caja"));
        pulsa(Qt::Key_F5);
        // The ID of the stored row, to check that a later save updates this row rather than adding
        // another.
        const int id = fila(QStringLiteral("Caja")).value("ID").toInt();
        campo("Nombre")->setFocus();
        // Finds "Caja" through the case-insensitive name column.
        completa(QStringLiteral("caja"));  // names are found without regard to case
        QVERIFY(w_->modificando());
        QCOMPARE(foco(), campo("CuentaD"));
        // Cuenta Desde is kept, and Enter moves on to Cuenta Hasta.
        pulsa(Qt::Key_Return);
        QCOMPARE(foco(), campo("CuentaH"));
        campo("CuentaH")->selectAll();
        QTest::keyClicks(campo("CuentaH"), QStringLiteral("1.1.02"));
        // NC is added to the FA and RE loaded from the stored row.
        marca({"NC"});
        pulsa(Qt::Key_F5);
        QVERIFY(!w_->hayError());
        // Still one row, with the same ID: the save updated the row in place.
        QCOMPARE(cuenta(QStringLiteral("SELECT COUNT(*) FROM MA_ESTADISTICACTA")), 1);
        const QVariantMap r = fila(QStringLiteral("Caja"));
        QCOMPARE(r.value("ID").toInt(), id);
        QCOMPARE(r.value("CUENTAH").toString(), QStringLiteral("1.1.02"));
        QCOMPARE(r.value("COMPROBANTES").toString(), QStringLiteral("'FA','NC','RE'"));
    }

    void borrar_data() {
        QTest::addColumn<int>("respuesta");
        // Both answers to the deletion question are tried.
        QTest::newRow("Sí") << int(Respuesta::Si);
        QTest::newRow("No") << int(Respuesta::No);
    }
    void borrar() {
        QFETCH(int, respuesta);
        QVERIFY(abre());
        tecleaDefinicion(QStringLiteral("Borrable"));
        pulsa(Qt::Key_F5);
        campo("Nombre")->setFocus();
        // Typed in lower case, but the question shows the stored "Borrable".
        completa(QStringLiteral("borrable"));  // the question names it as stored
        QVERIFY(habilitado("BORRAR"));
        guion_.mensaje(QString::fromUtf8("¿Borrar el ranking «Borrable»?"), respuesta);
        pulsa(Qt::Key_F6);
        QCOMPARE(guion_.registros.size(), 1);
        const auto pregunta = guion_.registros.last();
        // The question offers Yes and No, with No as the default.
        QCOMPARE(int(pregunta.botones), int(Botones::SiNo));
        QCOMPARE(pregunta.defecto, int(Respuesta::No));
        QVERIFY(!w_->hayError());
        if (respuesta == Respuesta::Si) {
            QCOMPARE(cuenta(QStringLiteral("SELECT COUNT(*) FROM MA_ESTADISTICACTA")), 0);
            // After a deletion the window is blank, with CANCELAR enabled as it is after a save.
            QCOMPARE(botonesHabilitados(), QStringList({"NUEVO", "CONSULTAR", "CANCELAR", "CERRAR"}));
            return;
        }
        // No: the definition stays stored and on screen, still being changed.
        QCOMPARE(cuenta(QStringLiteral("SELECT COUNT(*) FROM MA_ESTADISTICACTA")), 1);
        QVERIFY(w_->modificando() && !w_->borrando() && !w_->agregando());
        QCOMPARE(campo("Nombre")->text(), QStringLiteral("Borrable"));
        QCOMPARE(marcados(w_->listaComprobantes()), QStringList({"Factura A (FA)", "Recibo (cobranza) (RE)"}));
        QCOMPARE(botonesHabilitados(), QStringList({"CONSULTAR", "GRABAR", "BORRAR", "REPORTE", "CANCELAR"}));
    }

    // Deleting with no voucher ticked.
    void borrarSinComprobantes() {
        QVERIFY(abre());
        tecleaDefinicion(QStringLiteral("Queda"));
        pulsa(Qt::Key_F5);
        campo("Nombre")->setFocus();
        completa(QStringLiteral("Queda"));
        // The first click ticks every entry and the second unticks every entry, so nothing is
        // ticked.
        QTest::mouseClick(w_->botonTodos(), Qt::LeftButton);
        QTest::mouseClick(w_->botonTodos(), Qt::LeftButton);
        // The deletion is confirmed, and then the voucher check refuses it. Both dialogs must
        // appear.
        guion_.mensaje(QString::fromUtf8("¿Borrar el ranking «Queda»?"), Respuesta::Si)
            .mensaje(QStringLiteral("Debe Seleccionar los Comprobantes a Incluir"));
        pulsa(Qt::Key_F6);
        // The row is still there, and the window stays in delete mode with GRABAR enabled.
        QVERIFY(w_->hayError() && w_->borrando());
        QCOMPARE(cuenta(QStringLiteral("SELECT COUNT(*) FROM MA_ESTADISTICACTA")), 1);
        QVERIFY(habilitado("GRABAR"));
    }

    // "Comparar con" as stored: a definition saved before the choice existed
    // (Null) or an unknown value shows "Nada", whatever was on screen, as the
    // run reads it. The combo is chosen with the arrows only, Enter moves on.
    void compararGuardado_data() {
        QTest::addColumn<QVariant>("guardado");
        QTest::addColumn<QString>("mostrado");
        // A NULL of type int, as a definition stored before the column existed would hold.
        QTest::newRow("Null") << QVariant(QMetaType::fromType<int>()) << "Nada";
        QTest::newRow("año anterior") << QVariant(2) << "Mismo período del año anterior";
        QTest::newRow("desconocido") << QVariant(9) << "Nada";
    }
    void compararGuardado() {
        QFETCH(QVariant, guardado);
        QFETCH(QString, mostrado);
        QVERIFY(abre());
        // The row is inserted through the window's connection, with Comparar bound as a parameter.
        QVERIFY(AccesoDatos::instancia().Ejecuta(
                    QStringLiteral("INSERT INTO MA_ESTADISTICACTA (NOMBRE, CuentaD, CuentaH, FECHAD, FECHAH, TipoGrafico, "
                                   "PERIODICIDAD, Ranking, Agrupar, Comprobantes, EsRanking, Comparar) VALUES ('Comparada', "
                                   "'1', '2', '2024-01-01', '2024-06-30', 1, 3, 0, 'Cuenta', '''FA''', 1, ?)"),
                    {guardado}) == 1);
        // The combo is set to something else first, so the result shows what loading set.
        w_->comboComparar()->setCurrentIndex(1);
        campo("Nombre")->setFocus();
        completa(QStringLiteral("Comparada"));
        QVERIFY(w_->modificando());
        QCOMPARE(w_->comboComparar()->currentText(), mostrado);
        QVERIFY(!w_->cambiosPendientes());

        QComboBox* c = w_->comboComparar();
        c->setFocus();
        // Typed text does not change the combo; only the arrows do.
        QTest::keyClicks(c, QStringLiteral("xyz"));
        QCOMPARE(c->currentText(), mostrado);
        const int antes = c->currentIndex();
        // With "Nada" (0), Down goes to 1. With the stored 2, Up goes to 1.
        QTest::keyClick(c, antes == 0 ? Qt::Key_Down : Qt::Key_Up);
        QCOMPARE(c->currentIndex(), antes == 0 ? 1 : antes - 1);
        QVERIFY(w_->cambiosPendientes());
        // Enter moves focus on without changing the choice.
        pulsa(Qt::Key_Return);
        QCOMPARE(foco(), w_->comboPrimeros());
        pulsa(Qt::Key_F5);
        QVERIFY(!w_->hayError());
        // The stored value is the new index.
        QCOMPARE(fila(QStringLiteral("Comparada")).value("COMPARAR").toInt(), antes == 0 ? 1 : antes - 1);
    }

    // Values the user cannot see or that no longer fit the lists.
    void valoresGuardadosFueraDeLoVisible() {
        QVERIFY(abre());
        // TipoGrafico -1, Ranking 250 beyond the list's 100, a NULL periodicity, lower-case
        // grouping and voucher codes, and values in hidden fields.
        QVERIFY(AccesoDatos::instancia().Ejecuta(
                    QStringLiteral("INSERT INTO MA_ESTADISTICACTA (NOMBRE, CuentaD, CuentaH, FECHAD, FECHAH, TipoGrafico, "
                                   "PERIODICIDAD, Ranking, Agrupar, Comprobantes, ProvinciaD, CPostalH, EsRanking) "
                                   "VALUES ('Oculto', '1', '2', '2024-01-01', '2024-06-30', -1, NULL, 250, 'vendedor', "
                                   "'''fa'',''XX'',''R''', '12', '1900 ', 1)")) == 1);
        // Periodicity is set to 2 first, so the result shows that a NULL stored value leaves it
        // unchanged.
        w_->comboPeriodicidad()->setCurrentIndex(2);
        campo("Nombre")->setFocus();
        completa(QStringLiteral("Oculto"));
        QVERIFY(w_->modificando());
        QCOMPARE(campo("ProvinciaD")->text(), QStringLiteral("12"));
        // Hidden fields are filled too, with the stored text as it is, trailing blank included.
        QCOMPARE(campo("CPostalH")->text(), QStringLiteral("1900 "));
        QCOMPARE(w_->comboModelo()->currentIndex(), -1);                  // none chosen
        QCOMPARE(w_->comboPrimeros()->currentIndex(), 0);                  // 250: left as it was
        QCOMPARE(w_->comboPeriodicidad()->currentIndex(), 2);         // Null: left as it was
        // The grouping text is matched without regard to case.
        QCOMPARE(w_->comboGrupo()->currentText(), QStringLiteral("Vendedor"));
        // 'fa' matches FA without regard to case. 'XX' has no entry and is dropped. 'R' is not
        // taken as RE.
        QCOMPARE(marcados(w_->listaComprobantes()), QStringList({"Factura A (FA)"}));  // 'R' is not RE; XX is gone

        pulsa(Qt::Key_F5);
        QVERIFY(!w_->hayError());
        const QVariantMap r = fila(QStringLiteral("Oculto"));
        // Short columns hold codes in the utility library's form for their width.
        QCOMPARE(r.value("PROVINCIAD").toString(), Funciones::FormateaCodigo(QStringLiteral("12"), 4));
        QCOMPARE(r.value("CPOSTALH").toString(), Funciones::FormateaCodigo(QStringLiteral("1900"), 10));
        // Account bounds are kept as typed: "1" stays "1" (zeros in front would
        // make a range of dotted chart codes empty).
        QCOMPARE(r.value("CUENTAD").toString(), QStringLiteral("1"));
        // An unchosen model is stored back as -1.
        QCOMPARE(r.value("TIPOGRAFICO").toInt(), -1);
        // Only the entry that could be shown is stored again.
        QCOMPARE(r.value("COMPROBANTES").toString(), QStringLiteral("'FA'"));
    }

    void busquedaDelNombreFallida_data() {
        QTest::addColumn<int>("respuesta");
        // Both answers to the failed name lookup leave the same state.
        QTest::newRow("abandonar") << int(Respuesta::Abortar);
        QTest::newRow("ignorar") << int(Respuesta::Ignorar);
    }
    void busquedaDelNombreFallida() {
        QFETCH(int, respuesta);
        QVERIFY(abre());
        campo("Nombre")->setFocus();
        // An unknown name starts a new definition.
        completa(QStringLiteral("Nuevo"));
        QVERIFY(w_->agregando());
        // Kept to check later that the failed lookup does not replace it.
        const Recordset* antes = w_->recordsetDefinicion();
        // Dropping the table makes the next name lookup fail with a database error.
        QVERIFY(AccesoDatos::instancia().Ejecuta(QStringLiteral("DROP TABLE MA_ESTADISTICACTA")) >= 0);
        campo("Nombre")->setFocus();
        // The error is expected in the context "CAMPO_VALIDA" and is answered as scripted.
        guion_.error(respuesta, QStringLiteral("CAMPO_VALIDA"));
        pulsa(Qt::Key_Return);
        // Not taken for a stored name: the field failed, nothing else moved.
        QVERIFY(w_->hayError());
        // Still adding: the name is not taken as a stored one, and focus stays in the name field.
        QVERIFY(w_->agregando() && !w_->modificando());
        QCOMPARE(w_->recordsetDefinicion(), antes);
        QCOMPARE(foco(), campo("Nombre"));
    }

    void nombreConApostrofo() {
        QVERIFY(abre());
        // A name holding quotes is stored and found as ordinary text.
        tecleaDefinicion(QStringLiteral("O'Hara' OR 1=1"));
        pulsa(Qt::Key_F5);
        QVERIFY(!w_->hayError());
        QCOMPARE(fila(QStringLiteral("O'Hara' OR 1=1")).value("ESRANKING").toInt(), 1);
        campo("Nombre")->setFocus();
        completa(QStringLiteral("O'Hara' OR 1=1"));
        QVERIFY(w_->modificando());
        // The stored definition is loaded in full, not just matched.
        QCOMPARE(campo("CuentaH")->text(), QStringLiteral("4.1.01"));
        // A text that is no stored name finds nothing, whatever it holds.
        campo("Nombre")->setFocus();
        campo("Nombre")->clear();
        // Quotes in a typed name are matched as part of the name, so this text finds no row and
        // starts a new definition.
        completa(QStringLiteral("x' OR '1'='1"));
        QVERIFY(w_->agregando() && !w_->modificando());
    }

    void nombreConAcentos() {
        // Non-ASCII letters have to go through teclea, both when typed and when looked up.
        const QString nombre = QString::fromUtf8("Año Ñandú");
        QVERIFY(abre());
        tecleaDefinicion(nombre);
        pulsa(Qt::Key_F5);
        QCOMPARE(fila(nombre).value("NOMBRE").toString(), nombre);
        campo("Nombre")->setFocus();
        teclea(campo("Nombre"), nombre);
        pulsa(Qt::Key_Return);
        QVERIFY(w_->modificando());
    }

    void soloRankingsSonEncontrados() {
        // A table in an older shape, created before the window opens, holding a row named Viejo
        // that is not marked as a ranking.
        QVERIFY(enArchivo({"CREATE TABLE MA_ESTADISTICACTA (ID INTEGER PRIMARY KEY AUTOINCREMENT, NOMBRE NVARCHAR(100) "
                           "COLLATE NOCASE NOT NULL, GRUPO NVARCHAR(100), CUENTA NVARCHAR(15), DEBE BIT NOT NULL DEFAULT 1, "
                           "HABER BIT NOT NULL DEFAULT 1, TipoGrafico INT NOT NULL DEFAULT 1, FECHAD DATETIME, "
                           "FECHAH DATETIME, PERIODICIDAD INT DEFAULT 1)",
                           "INSERT INTO MA_ESTADISTICACTA (NOMBRE) VALUES ('Viejo')"}));
        QVERIFY(abre());
        campo("Nombre")->setFocus();
        completa(QStringLiteral("Viejo"));
        // The row is not found, so typing its name starts a new definition, and BORRAR stays
        // disabled.
        QVERIFY(w_->agregando());
        QVERIFY(!habilitado("BORRAR"));
    }

    void cancelar() {
        QVERIFY(abre());
        campo("Nombre")->setFocus();
        completa(QStringLiteral("Nuevo"));
        QVERIFY(w_->agregando() && !w_->cambiosPendientes());
        // Escape with nothing edited clears the screen without asking.
        pulsa(Qt::Key_Escape);  // nothing edited: no question
        QVERIFY(guion_.registros.isEmpty());
        QVERIFY(!w_->agregando());
        QCOMPARE(campo("Nombre")->text(), QString());
        // CANCELAR is enabled from the first edit on and stays enabled.
        QVERIFY(habilitado("CANCELAR"));  // stays enabled from the first edit on

        campo("Nombre")->setFocus();
        completa(QStringLiteral("Nuevo"));
        // A change to a field makes the next Escape ask first.
        QTest::keyClicks(campo("CuentaD"), QStringLiteral("1.1"));
        QVERIFY(w_->cambiosPendientes());
        guion_.mensaje(QStringLiteral("Esta seguro de Cancelar la Carga de Datos"), Respuesta::No);
        pulsa(Qt::Key_Escape);
        const auto pregunta = guion_.registros.last();
        // The question has an exclamation icon, Yes and No buttons, and No as the default.
        QCOMPARE(pregunta.titulo, QStringLiteral("Atención!!!"));
        QCOMPARE(int(pregunta.botones), int(Botones::SiNo));
        QCOMPARE(int(pregunta.icono), int(Icono::Exclamacion));
        QCOMPARE(pregunta.defecto, int(Respuesta::No));
        QVERIFY(w_->agregando());
        // Answering No keeps the definition and the typed text.
        QCOMPARE(campo("CuentaD")->text(), QStringLiteral("1.1"));

        guion_.mensaje(QStringLiteral("Esta seguro de Cancelar la Carga de Datos"), Respuesta::Si);
        pulsa(Qt::Key_Escape);
        // Answering Yes discards everything and clears the fields.
        QVERIFY(!w_->agregando() && !w_->cambiosPendientes());
        QCOMPARE(campo("CuentaD")->text(), QString());
    }

    void cambiosPendientes_data() {
        QTest::addColumn<int>("edicion");
        // Each kind of edit marks the definition as changed.
        QTest::newRow("texto de un campo") << 0;
        QTest::newRow("eleccion en un combo") << 1;
        QTest::newRow("marca de un comprobante") << 2;
        QTest::newRow("texto escrito en Los Primeros") << 3;
    }
    void cambiosPendientes() {
        QFETCH(int, edicion);
        QVERIFY(abre());
        // In the blank state nothing is pending, whatever the user does.
        QTest::keyClicks(campo("CuentaD"), QStringLiteral("1"));
        marca({"FA"});
        QVERIFY(!w_->cambiosPendientes());
        campo("Nombre")->setFocus();
        completa(QStringLiteral("Nuevo"));
        // Starting a new definition with a name is not a change in itself.
        QVERIFY(!w_->cambiosPendientes());
        switch (edicion) {
        case 0: QTest::keyClicks(campo("FechaD"), QStringLiteral("1")); break;
        case 1: w_->comboGrupo()->setFocus(); pulsa(Qt::Key_Down); break;
        case 2: marca({"NC"}); break;
        case 3: QTest::keyClicks(w_->comboPrimeros(), QStringLiteral("7")); break;
        }
        QVERIFY(w_->cambiosPendientes());
        // Typed text leaves "Los Primeros" without a chosen entry.
        if (edicion == 3) QCOMPARE(VentanaRanking::indiceElegido(w_->comboPrimeros()), -1);
    }

    void validacion_data() {
        QTest::addColumn<QString>("columna");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensaje");
        // Blanks alone do not count as a name.
        QTest::newRow("nombre en blanco") << "Nombre" << "   " << "Debe informar un Nombre";
        QTest::newRow("cuenta desde vacia") << "CuentaD" << "" << "Debe informar el Rango de Cuentas";
        QTest::newRow("cuenta hasta vacia") << "CuentaH" << " " << "Debe informar el Rango de Cuentas";
        // An impossible date is refused.
        QTest::newRow("fecha imposible") << "FechaD" << "31/31/99" << "Fecha Incorrecta";
        QTest::newRow("fecha hasta vacia") << "FechaH" << "" << "Fecha Incorrecta";
        // An empty columna means no field is changed; instead every voucher is unticked.
        QTest::newRow("sin comprobantes") << "" << "" << "Debe Seleccionar los Comprobantes a Incluir";
    }
    void validacion() {
        QFETCH(QString, columna);
        QFETCH(QString, texto);
        QFETCH(QString, mensaje);
        QVERIFY(abre());
        tecleaDefinicion(QStringLiteral("Valida"));
        // Two clicks on the button: the first ticks every entry and the second unticks every
        // entry.
        if (columna.isEmpty()) {
            QTest::mouseClick(w_->botonTodos(), Qt::LeftButton);
            QTest::mouseClick(w_->botonTodos(), Qt::LeftButton);
        } else {
            campo(columna)->setText(texto);
        }
        // Also an empty account with an empty name: only the first failure speaks.
        if (columna == "Nombre") campo("CuentaD")->clear();
        // Exactly one message is scripted, so a second one would be recorded as unexpected.
        guion_.mensaje(mensaje);
        pulsa(Qt::Key_F5);
        QCOMPARE(guion_.registros.size(), 1);
        // The voucher message uses its own title and an information icon; field messages are
        // critical.
        if (columna.isEmpty())
            mensajeEsperado(mensaje, QStringLiteral("Atención!"), Icono::Informacion);
        else
            mensajeEsperado(mensaje, QStringLiteral("Aviso al operador..."), Icono::Critico);
        QVERIFY(w_->hayError());
        QVERIFY(!w_->grabando());
        QVERIFY(habilitado("GRABAR"));  // still editing
        // Nothing is stored, and the window stays in edit mode.
        QCOMPARE(cuenta(QStringLiteral("SELECT COUNT(*) FROM MA_ESTADISTICACTA")), 0);

        // Enter in the failing field shows the same message and keeps the focus there.
        if (!columna.isEmpty()) {
            // Validating the field with Enter repeats its message and keeps the focus in that
            // field.
            campo(columna)->setFocus();
            guion_.mensaje(mensaje);
            pulsa(Qt::Key_Return);
            QCOMPARE(foco(), campo(columna));
        }
    }

    // GRABAR and REPORTE refuse a range that ends before it starts; one day is a range.
    void ordenDeFechas_data() {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("hasta");
        QTest::addColumn<bool>("rechazada");
        // A start date after the end date is refused by both saving and the report.
        QTest::newRow("grabar, desde posterior") << int(Qt::Key_F5) << "1/1/25" << "31/12/24" << true;
        QTest::newRow("reporte, desde posterior") << int(Qt::Key_F7) << "2/3/24" << "1/3/24" << true;
        // "5.3.24" and "05/03/2024" are the same day, and one day is a valid range.
        QTest::newRow("grabar, un solo dia") << int(Qt::Key_F5) << "5.3.24" << "05/03/2024" << false;
    }
    void ordenDeFechas() {
        QFETCH(int, tecla);
        QFETCH(QString, desde);
        QFETCH(QString, hasta);
        QFETCH(bool, rechazada);
        QVERIFY(abre());
        tecleaDefinicion(QStringLiteral("Fechas"));
        // Each date replaces the one typed by tecleaDefinicion.
        for (const auto& [columna, texto] : {std::pair{"FechaD", desde}, std::pair{"FechaH", hasta}}) {
            campo(columna)->setFocus();
            campo(columna)->selectAll();
            QTest::keyClicks(campo(columna), texto);
        }
        // Focus is moved off the date fields before the command key is pressed.
        w_->comboGrupo()->setFocus();
        if (rechazada) guion_.mensaje(QStringLiteral("La Fecha Desde es posterior a la Fecha Hasta"));
        pulsa(Qt::Key(tecla));
        if (!rechazada) {
            QVERIFY(!w_->hayError());
            QCOMPARE(cuenta(QStringLiteral("SELECT COUNT(*) FROM MA_ESTADISTICACTA")), 1);
            return;
        }
        mensajeEsperado(QStringLiteral("La Fecha Desde es posterior a la Fecha Hasta"),
                        QStringLiteral("Aviso al operador..."), Icono::Critico);
        QVERIFY(w_->hayError() && !w_->grabando());
        // After the refusal, focus is placed on Fecha Hasta.
        QCOMPARE(foco(), campo("FechaH"));
        // Nothing stored, nothing run; the definition is still on screen.
        QCOMPARE(cuenta(QStringLiteral("SELECT COUNT(*) FROM MA_ESTADISTICACTA")), 0);
        // No progress was shown, so the run did not start.
        QCOMPARE(guion_.avances, 0);
        QCOMPARE(campo("FechaD")->text(), desde);
        QVERIFY(w_->agregando() && habilitado("GRABAR"));
    }

    void fechaValidaAvanza() {
        QVERIFY(abre());
        campo("FechaD")->setFocus();
        completa(QStringLiteral("29.2.24"));
        QCOMPARE(foco(), campo("FechaH"));
        QVERIFY(!w_->hayError());
    }

    void listaDeComprobantesDemasiadoLarga() {
        QStringList altas;
        // Adds 25 voucher types, X00 to X24, to the four shown.
        for (int i = 0; i < 25; ++i)
            altas << QStringLiteral("INSERT INTO TA_Comprobantes VALUES ('X%1','Extra %1','9%1')").arg(i, 2, 10, QLatin1Char('0'));
        QVERIFY(enArchivo(altas));
        QVERIFY(abre());
        tecleaDefinicion(QStringLiteral("Larga"));
        // Ticking every type makes the stored text longer than 100 characters: the 25 extra codes
        // alone take 25 × 6 = 150.
        QTest::mouseClick(w_->botonTodos(), Qt::LeftButton);
        QVERIFY(w_->textoComprobantes().size() > 100);
        // Saving fails with an error in the context "Actualizar Datos", answered with Abortar.
        guion_.error(Respuesta::Abortar, QStringLiteral("Actualizar Datos"));
        pulsa(Qt::Key_F5);
        QVERIFY(w_->hayError());
        QVERIFY(!w_->grabando());
        QCOMPARE(cuenta(QStringLiteral("SELECT COUNT(*) FROM MA_ESTADISTICACTA")), 0);
        QVERIFY(habilitado("GRABAR"));
        // The definition stays on screen as typed.
        QCOMPARE(campo("Nombre")->text(), QStringLiteral("Larga"));
    }

    void combosSoloSeEligen() {
        QVERIFY(abre());
        QComboBox* c = w_->comboPeriodicidad();
        c->setFocus();
        // Typed text and Backspace leave the choice where it was.
        QTest::keyClicks(c, QStringLiteral("xyz"));
        pulsa(Qt::Key_Backspace);
        QCOMPARE(c->currentText(), QStringLiteral("Diario"));
        // Down moves to the next entry, and Enter moves focus on.
        pulsa(Qt::Key_Down);
        QCOMPARE(c->currentText(), QStringLiteral("Semanal"));
        pulsa(Qt::Key_Return);
        QCOMPARE(foco(), w_->comboGrupo());
    }

    void teclasDeLaBarra() {
        QVERIFY(abre());
        // ejecutaComando takes the key by reference, so it needs a variable.
        QString clave = QStringLiteral("inexistente");
        // An unknown command does nothing and shows nothing.
        w_->ejecutaComando(clave);
        QVERIFY(w_->isVisible() && guion_.registros.isEmpty());
        tecleaDefinicion(QStringLiteral("Minusculas"));
        marca({"FA", "RE", "AJ"});  // only the description-less type stays ticked
        // The command name is matched without regard to case.
        clave = QStringLiteral("grabar");
        w_->ejecutaComando(clave);
        // Toggling FA and RE again leaves only AJ ticked.
        QCOMPARE(fila(QStringLiteral("Minusculas")).value("COMPROBANTES").toString(), QStringLiteral("'AJ'"));
        QVERIFY(!w_->agregando());
    }

    // ------------------------------------------------------------ lookups

    void consultaDeNombres() {
        QVERIFY(abre());
        // Zeta is saved before Alfa, to show that the lookup list is ordered by name.
        tecleaDefinicion(QStringLiteral("Zeta"));
        pulsa(Qt::Key_F5);
        tecleaDefinicion(QStringLiteral("Alfa"));
        pulsa(Qt::Key_F5);
        campo("Nombre")->setFocus();
        // The lookup list is answered with Zeta.
        guion_.lista(QStringLiteral("Zeta"));
        pulsa(Qt::Key_F3);
        const auto& lista = guion_.registros.last();
        // The list holds the names in alphabetical order.
        QCOMPARE(lista.filas, QList<QStringList>({{"Alfa"}, {"Zeta"}}));
        QVERIFY(w_->modificando());
        QCOMPARE(campo("Nombre")->text(), QStringLiteral("Zeta"));
        QCOMPARE(campo("CuentaD")->text(), QStringLiteral("1.1.01"));
        QVERIFY(habilitado("BORRAR"));
        // Picking a name loads its definition and moves focus to Cuenta Desde.
        QCOMPARE(foco(), campo("CuentaD"));

        // Leaving the list without a pick leaves the name and its definition.
        campo("Nombre")->setFocus();
        // Leaving the list without a pick.
        guion_.lista(QString());
        pulsa(Qt::Key_F3);
        QCOMPARE(campo("Nombre")->text(), QStringLiteral("Zeta"));
        // Nothing changes: the name stays, focus stays, and no error.
        QCOMPARE(foco(), campo("Nombre"));
        QVERIFY(w_->modificando() && !w_->hayError());
        QCOMPARE(campo("CuentaD")->text(), QStringLiteral("1.1.01"));
    }

    // A lookup left without a pick changes nothing (no text, no check, no
    // message); the date picker opens on the field's date, or today.
    void consultaSinElegir_data() {
        QTest::addColumn<QString>("columna");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("ofrecida");  // the picker's first date; empty for a pick list
        // The date the picker offers when the field has no valid date.
        const QString hoy = Fechas::textoCorto(QDate::currentDate());
        QTest::newRow("nombre") << "Nombre" << "Zeta" << "";
        QTest::newRow("cuenta") << "CuentaH" << "4.1" << "";
        // The field's date in any accepted form is offered as dd/MM/yyyy.
        QTest::newRow("fecha del campo") << "FechaD" << "5.3.24" << "05/03/2024";
        QTest::newRow("fecha vacia: hoy") << "FechaH" << "" << hoy;
        QTest::newRow("fecha incorrecta: hoy") << "FechaD" << "31/31/99" << hoy;
    }
    void consultaSinElegir() {
        QFETCH(QString, columna);
        QFETCH(QString, texto);
        QFETCH(QString, ofrecida);
        QVERIFY(abre());
        campo(columna)->setFocus();
        QTest::keyClicks(campo(columna), texto);
        // A picker is scripted for date fields, a list for the others; either way no choice is
        // made.
        if (ofrecida.isEmpty()) guion_.lista(QString());
        else guion_.fecha(QString());
        pulsa(Qt::Key_F3);
        QCOMPARE(campo(columna)->text(), texto);
        QCOMPARE(foco(), campo(columna));
        QVERIFY(!w_->hayError());
        // Only the lookup itself is recorded; no message follows.
        QCOMPARE(guion_.registros.size(), 1);  // the lookup alone
        // Only date fields offer a date.
        QCOMPARE(guion_.fechasOfrecidas, ofrecida.isEmpty() ? QStringList() : QStringList{ofrecida});
    }

    void consultaDeCuentasConElBotonDerecho() {
        QVERIFY(abre());
        // Focus is in the name field, but the right click opens the lookup of the field under the
        // pointer.
        campo("Nombre")->setFocus();
        guion_.lista(QStringLiteral("4.1.01"));
        QTest::mouseClick(campo("CuentaH"), Qt::RightButton);
        // All three accounts, ordered by code: 1.1.01 comes first even though 4.1.01 was inserted
        // first.
        QCOMPARE(guion_.registros.last().filas.size(), 3);
        QCOMPARE(guion_.registros.last().filas.first().first(), QStringLiteral("1.1.01"));
        QCOMPARE(campo("CuentaH")->text(), QStringLiteral("4.1.01"));
        // The right-clicked field becomes the current field.
        QCOMPARE(w_->campoActual(), campo("CuentaH"));
        QVERIFY(!w_->hayError());
        // A seller field has no lookup, though its button is enabled.
        QTest::mouseClick(campo("VendedorD"), Qt::RightButton);
        campo("VendedorD")->setFocus();
        pulsa(Qt::Key_F3);
        QCOMPARE(guion_.registros.size(), 1);
    }

    void consultaDeFechas() {
        QVERIFY(abre());
        campo("FechaD")->setFocus();
        // A picked date is written into the field.
        guion_.fecha(QStringLiteral("01/02/2024"));
        pulsa(Qt::Key_F3);
        QCOMPARE(campo("FechaD")->text(), QStringLiteral("01/02/2024"));
        // The picked date is validated like a typed one, and focus moves on.
        QCOMPARE(foco(), campo("FechaH"));  // validated, and moved on
        guion_.fecha(QStringLiteral("28/02/2024"));
        // A right click opens the picker of Fecha Hasta.
        QTest::mouseClick(campo("FechaH"), Qt::RightButton);
        QCOMPARE(campo("FechaH")->text(), QStringLiteral("28/02/2024"));
        // Each picker opened on its own field's date: both were empty, so today.
        const QString hoy = Fechas::textoCorto(QDate::currentDate());
        QCOMPARE(guion_.fechasOfrecidas, QStringList({hoy, hoy}));
    }

    // ------------------------------------------------------------ the report command

    // What the run and its report are handed: "Los Primeros" as its list
    // index, and the voucher types as the window stores them.
    void parametrosDeLaVentana_data() {
        QTest::addColumn<int>("subidas");     // arrow-up presses on "Los Primeros" after " 5"
        QTest::addColumn<QString>("escrito");  // text typed over it
        QTest::addColumn<bool>("marcarTodos");
        QTest::addColumn<int>("primeros");
        QTest::addColumn<QString>("comprobantes");
        QTest::newRow("los 5 primeros") << 0 << "" << false << 5 << "'FA','RE'";
        QTest::newRow("los 3 primeros") << 2 << "" << false << 3 << "'FA','RE'";
        QTest::newRow("Todos, todos los comprobantes") << 5 << "" << true << 0 << "'FA','NC','RE','AJ'";
        // Typed text gives -1.
        QTest::newRow("texto escrito") << 0 << "7" << false << -1 << "'FA','RE'";
    }
    void parametrosDeLaVentana() {
        QFETCH(int, subidas);
        QFETCH(QString, escrito);
        QFETCH(bool, marcarTodos);
        QFETCH(int, primeros);
        QFETCH(QString, comprobantes);
        QVERIFY(abre());
        tecleaDefinicion(QStringLiteral("Parametros"));
        // Focus goes to "Los Primeros" so the arrows act on it.
        w_->comboPrimeros()->setFocus();
        for (int i = 0; i < subidas; ++i) pulsa(Qt::Key_Up);
        QTest::keyClicks(w_->comboPrimeros(), escrito);
        if (marcarTodos) QTest::mouseClick(w_->botonTodos(), Qt::LeftButton);
        // Reads what the window would hand to the run.
        const ParametrosCorrida p = w_->leeParametros();
        QCOMPARE(p.primeros, primeros);
        QCOMPARE(p.comprobantes, comprobantes);
        // The vouchers handed to the run are the same text the window stores.
        QCOMPARE(p.comprobantes, w_->textoComprobantes());
    }

    void reporte() {
        QVERIFY(abre());
        tecleaDefinicion(QStringLiteral("Corrida"));
        // F7 saves the definition, then runs it and opens the report.
        pulsa(Qt::Key_F7);
        QVERIFY(!w_->hayError());
        QCOMPARE(fila(QStringLiteral("Corrida")).value("COMPROBANTES").toString(), QStringLiteral("'FA','RE'"));
        // No progress is left open after the run.
        QCOMPARE(guion_.progresoAbierto, 0);
        // The run wrote rows for this user and machine.
        QVERIFY(cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_EstadisticaCta WHERE USUARIO = ?"), {"ANA|PC1"}) > 0);
        // The report is handed the run's comparison ("Período anterior" was chosen).
        QVERIFY(Reporte::instancia().datos());
        QCOMPARE(int(Reporte::instancia().datos()->anteriores.tipo), int(Comparar::PeriodoAnterior));
        // The previous period ends on 31/12/2023, the day before the Fecha Desde of 1/1/24.
        QCOMPARE(Reporte::instancia().datos()->anteriores.hasta, QDate(2023, 12, 31));
        // After the report the window is back to a blank definition.
        QCOMPARE(campo("Nombre")->text(), QString());
        QVERIFY(habilitado("NUEVO"));
    }
};

// Creates the application and runs every private slot as a test. The moc include is needed because
// the Q_OBJECT class is in this file.
QTEST_MAIN(TstVentana)
#include "tst_ventana.moc"

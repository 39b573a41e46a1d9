// The widget layer the window stands on: toolbar, text fields, control
// helpers, icons, and the pick list, error and progress windows.
#include "datos/AccesoDatos.h"
#include "base/ErrorRC.h"
#include "base/Fechas.h"
#include "ui/CampoTexto.h"
#include "ui/Controles.h"
#include "ui/IconosPrograma.h"
#include "ui/InteraccionQt.h"
#include "ui/BarraComandos.h"
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QToolButton>
#include <QtTest>
#include <functional>

namespace {

// Property that enables the button of a key text.
const char* propiedadDe(const QString& clave) {
    // Maps each toolbar key to the name of the bar property that enables its button. A key outside
    // the table gives nullptr, so callers pass only keys from BarraComandos::claves().
    static const QHash<QString, const char*> p = {
        {"NUEVO", "nuevoenabled"},       {"CONSULTAR", "consultaenabled"}, {"PLANILLA", "planillaenabled"},
        {"GRABAR", "grabarenabled"},     {"BORRAR", "borrarenabled"},      {"REPORTE", "reporteenabled"},
        {"CANCELAR", "cancelarenabled"}, {"CERRAR", "cerrarenabled"}};
    return p.value(clave, nullptr);
}

// Types text one character at a time as key events carrying the character,
// so that non-ASCII text ("Año") can be typed.
void teclea(QWidget* w, const QString& texto) {
    // Each character goes out as its own press and release pair, so a character with no Qt key of
    // its own, such as ñ, still reaches the field.
    for (const QChar c : texto) {
        // The key code is 0, so the character travels only in the event's text. This is what lets
        // campoTecleoFiltrado check the filtering of accented text.
        QKeyEvent abajo(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &abajo);
        QKeyEvent arriba(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &arriba);
    }
}

// The eleven fields of the ranking window, as they are declared there.
struct Campos {
    // The owner of every field: each CampoTexto is created as its child, so the fields go away
    // with this widget.
    QWidget ventana;
    // The fields in declaration order, each built with its position as its index, so IndiceCampo's
    // results match the rows of indiceCampo_data (Nombre 0, FechaD 3, FechaH 4, CPostalH 10).
    QList<CampoTexto*> lista;
    Campos() {
        // Data field, tag and maximum length of each field. The length 10 for the dates is what
        // truncates "01/02/20241" to "01/02/2024" in the "largo maximo" row.
        const struct { const char* df; const char* tag; int largo; } d[] = {
            {"Nombre", "MA_EstadisticaCta", 15}, {"CuentaD", "MA_CUENTAS", 15}, {"CuentaH", "MA_CUENTAS", 15},
            {"FechaD", "FECHA", 10},             {"FechaH", "FECHA", 10},        {"VendedorD", "V_TA_VENDEDORES", 10},
            {"VendedorH", "V_TA_VENDEDORES", 10}, {"ProvinciaD", "TA_ESTADOS", 10}, {"ProvinciaH", "TA_ESTADOS", 10},
            {"CPostalD", "", 10},                {"CPostalH", "", 10}};
        // 11 is the number of entries in d.
        for (int i = 0; i < 11; ++i)
            lista << new CampoTexto(i, QLatin1String(d[i].df), QLatin1String(d[i].tag), d[i].largo, QString(), &ventana);
    }
    // Looks a field up the same way the window does. It gives nullptr for an unknown column, which
    // callers check with QVERIFY before using the field.
    CampoTexto* por(const QString& dataField) const {
        const int i = Controles::IndiceCampo(dataField, lista);
        return i < 0 ? nullptr : lista[i];
    }
};

// Runs `accion` on the modal dialog that the code under test opens, and
// rejects any dialog still open after a generous delay, so that a test that
// goes wrong fails instead of waiting for a user.
class AlAbrirse : public QObject {
public:
    // The dialog's exec() runs its own event loop, so these timers still fire while the code under
    // test is blocked. Polling every 5 ms finds the modal dialog once it becomes the active modal
    // widget.
    explicit AlAbrirse(std::function<void(QDialog*)> accion) : accion_(std::move(accion)) {
        sondeo_.setInterval(5);
        connect(&sondeo_, &QTimer::timeout, this, [this] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // hecho_ runs the action on the first dialog only. A second dialog opened afterwards
            // is left to the guard timer.
            if (!d || hecho_) return;
            hecho_ = true;
            sondeo_.stop();
            accion_(d);
        });
        sondeo_.start();
        // The guard is never stopped, so a modal dialog still open 20 seconds after construction
        // is rejected and recorded in vencido. Rejecting ends exec() and lets the test fail
        // instead of hanging.
        guardia_.setSingleShot(true);
        connect(&guardia_, &QTimer::timeout, this, [this] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                vencido = true;
                d->reject();
            }
        });
        guardia_.start(20000);
    }
    // Set only by the guard timer. Each test checks that it is false after the call, which proves
    // that its own action closed the dialog.
    bool vencido = false;

private:
    std::function<void(QDialog*)> accion_;
    QTimer sondeo_, guardia_;
    bool hecho_ = false;
};

}  // namespace

// Data-driven tests: each X_data slot declares columns and rows, and the matching X slot reads one
// row with QFETCH per run.
class TstUi : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void barraEstadoInicialYEstilo_data();
    void barraEstadoInicialYEstilo();
    void barraTeclas_data();
    void barraTeclas();
    void barraClic_data();
    void barraClic();

    void iconos();

    void filtraTecla_data();
    void filtraTecla();
    void campoTecleoFiltrado_data();
    void campoTecleoFiltrado();
    void campoManejadoresCambianLaTecla();
    void campoEnterYEscapeNoSalenDelCampo();
    void campoBotonDerecho();

    void indiceCampo_data();
    void indiceCampo();
    void cargaCampos();
    void limpiaControles();
    void esTeclaAvance_data();
    void esTeclaAvance();
    void pasaFoco_data();
    void pasaFoco();

    void listaEleccion_data();
    void listaEleccion();
    void selectorFecha_data();
    void selectorFecha();
    void dialogoError_data();
    void dialogoError();
    void progresoCancelar();
};

// ---------------------------------------------------------------- toolbar

void TstUi::barraEstadoInicialYEstilo_data() {
    // estilo is the value written to StyleBar, leido the value read back, and plano whether every
    // button must then be auto-raised. Any value other than 0 reads back as 1: the row that writes
    // 3.0 expects 1.0 and flat buttons.
    QTest::addColumn<double>("estilo");
    QTest::addColumn<double>("leido");
    QTest::addColumn<bool>("plano");
    QTest::newRow("0 levantado") << 0.0 << 0.0 << false;
    QTest::newRow("1 plano") << 1.0 << 1.0 << true;
    QTest::newRow("otro valor: plano") << 3.0 << 1.0 << true;
}

void TstUi::barraEstadoInicialYEstilo() {
    QFETCH(double, estilo);
    QFETCH(double, leido);
    QFETCH(bool, plano);
    BarraComandos barra;
    // A new bar starts with style 1, before anything is set.
    QCOMPARE(barra.StyleBar(), 1.0);
    QCOMPARE(barra.focusPolicy(), Qt::NoFocus);
    const QStringList claves = BarraComandos::claves();
    // The order matters: atajos is matched to these keys by position, so NUEVO's tooltip must
    // mention F2 and CANCELAR's must mention Esc.
    QCOMPARE(claves, (QStringList{"NUEVO", "CONSULTAR", "PLANILLA", "GRABAR", "BORRAR", "REPORTE", "CANCELAR", "CERRAR"}));
    const QStringList atajos{"F2", "F3", "F4", "F5", "F6", "F7", "Esc", "F10"};
    for (int i = 0; i < claves.size(); ++i) {
        // Buttons are fetched here with lower-case keys and at the end with the keys as given, so
        // the lookup must accept both spellings.
        QToolButton* b = barra.boton(claves[i].toLower());
        QVERIFY2(b, qPrintable(claves[i]));
        // Every enabling property starts false, and its button starts disabled.
        QVERIFY2(!barra.property(propiedadDe(claves[i])).toBool(), qPrintable(claves[i]));
        QVERIFY(!b->isEnabled());
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        QVERIFY(!b->text().isEmpty());
        QVERIFY(!b->icon().isNull());
        QVERIFY2(b->toolTip().contains(atajos[i]), qPrintable(b->toolTip()));
    }
    // QObject::setProperty returns true only for a property declared with Q_PROPERTY, so this also
    // checks that StyleBar is a declared property and not a dynamic one.
    QVERIFY(barra.setProperty("StyleBar", estilo));
    QCOMPARE(barra.StyleBar(), leido);
    for (const QString& c : claves) QCOMPARE(barra.boton(c)->autoRaise(), plano);
}

void TstUi::barraTeclas_data() {
    // Each button gets two rows: enabled, where the key must be emitted under the button's name,
    // and disabled, where nothing is emitted. The rows with an empty clave test keys that belong
    // to no button.
    QTest::addColumn<QString>("clave");   // the button whose property is set
    QTest::addColumn<bool>("habilitado");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QString>("emitida");  // empty: no event, key left alone
    const struct { const char* clave; int tecla; } botones[] = {
        {"NUEVO", Qt::Key_F2},   {"CONSULTAR", Qt::Key_F3}, {"PLANILLA", Qt::Key_F4},       {"GRABAR", Qt::Key_F5},
        {"BORRAR", Qt::Key_F6},  {"REPORTE", Qt::Key_F7},   {"CANCELAR", Qt::Key_Escape}, {"CERRAR", Qt::Key_F10}};
    for (const auto& b : botones) {
        QTest::addRow("%s habilitado", b.clave) << b.clave << true << b.tecla << b.clave;
        // A disabled button's shortcut emits nothing and leaves the key for the caller.
        QTest::addRow("%s deshabilitado", b.clave) << b.clave << false << b.tecla << "";
    }
    // Keys that are no button's, with every button enabled.
    QTest::newRow("F9") << "" << true << int(Qt::Key_F9) << "";
    // With clave empty the extra property step is skipped, so every button stays enabled and only
    // the key decides.
    QTest::newRow("F1") << "" << true << int(Qt::Key_F1) << "";
    QTest::newRow("Enter") << "" << true << int(Qt::Key_Return) << "";
    QTest::newRow("letra") << "" << true << int(Qt::Key_A) << "";
}

void TstUi::barraTeclas() {
    QFETCH(QString, clave);
    QFETCH(bool, habilitado);
    QFETCH(int, tecla);
    QFETCH(QString, emitida);
    BarraComandos barra;
    // Every other button enabled: only the one under test may differ.
    for (const QString& c : BarraComandos::claves()) barra.setProperty(propiedadDe(c), true);
    if (!clave.isEmpty()) barra.setProperty(propiedadDe(clave), habilitado);
    QStringList recibidas;
    connect(&barra, &BarraComandos::BotonPresionado, this, [&](QString& c) { recibidas << c; });
    int k = tecla;
    // ProcesaTecla takes the key by reference. A key it handles is set to 0, and any other key is
    // left unchanged so the caller can still use it.
    barra.ProcesaTecla(k);
    if (emitida.isEmpty()) {
        QVERIFY(recibidas.isEmpty());
        QCOMPARE(k, tecla);
    } else {
        QCOMPARE(recibidas, QStringList{emitida});
        QCOMPARE(k, 0);
    }
}

void TstUi::barraClic_data() {
    QTest::addColumn<QString>("clave");
    QTest::addColumn<bool>("habilitado");
    QTest::newRow("GRABAR habilitado") << "GRABAR" << true;
    QTest::newRow("GRABAR deshabilitado") << "GRABAR" << false;
    QTest::newRow("CERRAR habilitado") << "CERRAR" << true;
    QTest::newRow("CANCELAR deshabilitado") << "CANCELAR" << false;
}

void TstUi::barraClic() {
    QFETCH(QString, clave);
    QFETCH(bool, habilitado);
    QWidget ventana;
    auto* barra = new BarraComandos(&ventana);
    // 569 by 41 is the bar's designed size. The check below requires the clicked button to fit
    // whole inside it.
    barra->setGeometry(0, 0, 569, 41);
    barra->setProperty(propiedadDe(clave), habilitado);
    ventana.show();
    // The click is only delivered once the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    QStringList recibidas;
    connect(barra, &BarraComandos::BotonPresionado, this, [&](QString& c) { recibidas << c; });
    QToolButton* b = barra->boton(clave);
    // The button shows whole inside the bar's designed height.
    QVERIFY(barra->rect().contains(b->geometry()));
    QTest::mouseClick(b, Qt::LeftButton);
    // Clicking a disabled button emits nothing.
    QCOMPARE(recibidas, habilitado ? QStringList{clave} : QStringList{});
}

// ---------------------------------------------------------------- icons

void TstUi::iconos() {
    const QStringList nombres = IconosPrograma::nombres();
    // Besides one icon per toolbar key, the set must include these three program icons.
    for (const char* n : {"ICONQOR", "ICONRANKING", "ICONCONTABLE"}) QVERIFY2(nombres.contains(n), n);
    for (const QString& c : BarraComandos::claves()) QVERIFY2(nombres.contains(c), qPrintable(c));
    for (const QString& n : nombres) {
        // Names are looked up in lower case here, and later with blanks and mixed case (" IconQor
        // "), so the lookup must ignore both case and surrounding blanks.
        const QIcon i = IconosPrograma::icono(n.toLower());
        QVERIFY2(!i.isNull(), qPrintable(n));
        // The image really draws: some pixel is not transparent.
        const QImage img = i.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!img.isNull(), qPrintable(n));
        bool pinta = false;
        // The scan stops at the first pixel that is not fully transparent.
        for (int y = 0; y < img.height() && !pinta; ++y)
            for (int x = 0; x < img.width() && !pinta; ++x) pinta = qAlpha(img.pixel(x, y)) > 0;
        QVERIFY2(pinta, qPrintable(n));
    }
    QVERIFY(!IconosPrograma::icono(" IconQor ").isNull());
    // An unknown name and an empty name both give a null icon.
    QVERIFY(IconosPrograma::icono("ICONOINEXISTENTE").isNull());
    QVERIFY(IconosPrograma::icono("").isNull());
}

// ---------------------------------------------------------------- text fields

void TstUi::filtraTecla_data() {
    // The rows give the accepted characters per column. Dates take digits and / - . ; accounts
    // take digits, letters, . and - ; vendors, provinces and postal codes take only letters and
    // digits; Nombre takes anything. U+00BD is rejected for dates.
    QTest::addColumn<QString>("campo");
    QTest::addColumn<int>("caracter");
    QTest::addColumn<bool>("queda");
    struct Caso { const char* campo; char32_t c; bool queda; };
    const Caso casos[] = {
        {"FechaD", U'5', true},  {"FechaH", U'/', true},   {"FechaD", U'-', true},  {"FechaH", U'.', true},
        {"FechaD", U'a', false}, {"FechaD", U' ', false},  {"FechaH", U',', false}, {"FechaD", U'\u00bd', false},
        {"CuentaD", U'1', true}, {"CuentaH", U'A', true},  {"CuentaD", U'.', true}, {"CuentaH", U'-', true},
        {"CuentaD", U'/', false}, {"CuentaH", U' ', false}, {"CuentaD", U'*', false},
        {"VendedorD", U'7', true}, {"VendedorH", U'b', true}, {"VendedorD", U'.', false}, {"VendedorH", U' ', false},
        {"ProvinciaD", U'Z', true}, {"ProvinciaH", U'-', false},
        {"CPostalD", U'9', true},  {"CPostalH", U'x', true}, {"CPostalD", U'/', false},
        {"Nombre", U' ', true},    {"Nombre", U'%', true},   {"Nombre", U'\u00f1', true}, {"Nombre", U'/', true},
        // Control characters always pass: backspace, Enter, Escape.
        {"FechaD", U'\b', true},   {"CuentaD", U'\r', true}, {"VendedorD", U'\x1b', true}, {"Nombre", U'\b', true},
    };
    for (const Caso& c : casos) {
        const char32_t ch = c.c;
        // Rows are named by column and code point, for example "FechaD U+0035" for the digit 5.
        QTest::addRow("%s U+%04X", c.campo, unsigned(c.c)) << c.campo << int(ch) << c.queda;
    }
    // The column name is compared without regard to case.
    QTest::newRow("fechad en minusculas") << "fechad" << int('x') << false;
}

void TstUi::filtraTecla() {
    QFETCH(QString, campo);
    QFETCH(int, caracter);
    QFETCH(bool, queda);
    // A field without a parent is enough here, since FiltraTecla works only from the field's
    // column.
    CampoTexto c(0, campo, QString(), 15, QString());
    int k = caracter;
    Controles::FiltraTecla(&c, k);
    // A rejected character is set to 0, and an accepted one is left unchanged.
    QCOMPARE(k, queda ? caracter : 0);
}

void TstUi::campoTecleoFiltrado_data() {
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("texto");
    // The letters a, x and z are dropped, which leaves "12/03.-24". The characters . and - stay
    // because dates accept them.
    QTest::newRow("fecha") << "FechaD" << "1a2/0x3.-24z" << "12/03.-24";
    // The letters a and b and the space are dropped: "1a2/b03 /2024" becomes "12/03/2024".
    QTest::newRow("fecha con barras") << "FechaH" << "1a2/b03 /2024" << "12/03/2024";
    // The space and the slash are dropped, while letters and - stay in accounts: "1.1 /01-a"
    // becomes "1.101-a".
    QTest::newRow("cuenta") << "CuentaH" << "1.1 /01-a" << "1.101-a";
    QTest::newRow("nombre con eñe") << "Nombre" << "Año ñandú 2º" << "Año ñandú 2º";
    // The eleventh character is refused by FechaH's length of 10.
    QTest::newRow("largo maximo") << "FechaH" << "01/02/20241" << "01/02/2024";
}

void TstUi::campoTecleoFiltrado() {
    QFETCH(QString, campo);
    QFETCH(QString, tecleado);
    QFETCH(QString, texto);
    Campos campos;
    CampoTexto* c = campos.por(campo);
    QVERIFY(c);
    // The filter is wired to teclaPresionada the same way the window wires it. Without this
    // connection the text would come through unfiltered.
    connect(c, &CampoTexto::teclaPresionada, this, [c](int, int& car) { Controles::FiltraTecla(c, car); });
    teclea(c, tecleado);
    QCOMPARE(c->text(), texto);
}

void TstUi::campoManejadoresCambianLaTecla() {
    // The index 4 given here must come back as the first argument of teclaAbajo.
    CampoTexto c(4, "Nombre", QString(), 15, QString());
    QList<int> abajo;
    // teclaAbajo sees key codes before teclaPresionada sees characters. Setting the key to 0 drops
    // it completely, so no X reaches the text.
    connect(&c, &CampoTexto::teclaAbajo, this, [&](int i, int& tecla, Qt::KeyboardModifiers) {
        QCOMPARE(i, 4);
        abajo << tecla;
        if (tecla == Qt::Key_X) tecla = 0;  // the window took it
    });
    // Characters can be replaced or dropped: 'a' becomes 'A' and 'q' is dropped, so typing "xaqb"
    // leaves "Ab".
    connect(&c, &CampoTexto::teclaPresionada, this, [&](int, int& car) {
        if (car == 'a') car = 'A';
        if (car == 'q') car = 0;
    });
    QTest::keyClicks(&c, "xaqb");
    QCOMPARE(c.text(), QStringLiteral("Ab"));
    // Q is still listed because teclaAbajo runs before teclaPresionada drops the character.
    QCOMPARE(abajo, (QList<int>{Qt::Key_X, Qt::Key_A, Qt::Key_Q, Qt::Key_B}));
    // Keys without text reach the field too: Backspace edits as usual.
    QTest::keyClick(&c, Qt::Key_Backspace);
    QCOMPARE(c.text(), QStringLiteral("A"));
    QCOMPARE(abajo.last(), int(Qt::Key_Backspace));
}

void TstUi::campoEnterYEscapeNoSalenDelCampo() {
    // In a dialog, Enter would press the default button and Escape would close it.
    QDialog d;
    auto* c = new CampoTexto(0, "Nombre", QString(), 15, QString(), &d);
    auto* boton = new QPushButton("&Marcar Todos", &d);
    boton->setGeometry(0, 40, 120, 24);
    // As the default button, it would be clicked by any Return that the field let through to the
    // dialog.
    boton->setDefault(true);
    int clics = 0;
    connect(boton, &QPushButton::clicked, this, [&] { ++clics; });
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QList<int> abajo;
    connect(c, &CampoTexto::teclaAbajo, this, [&](int, int& t, Qt::KeyboardModifiers) { abajo << t; });
    QTest::keyClick(c, Qt::Key_Return);
    QTest::keyClick(c, Qt::Key_Enter);
    QTest::keyClick(c, Qt::Key_Escape);
    // All three keys are reported to the window. None of them clicks the button or closes the
    // dialog, and result() keeps its initial 0.
    QCOMPARE(abajo, (QList<int>{Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}));
    QCOMPARE(clics, 0);
    QVERIFY(d.isVisible());
    QCOMPARE(d.result(), 0);
}

void TstUi::campoBotonDerecho() {
    QWidget ventana;
    auto* c = new CampoTexto(2, "CuentaH", "MA_CUENTAS", 15, QString(), &ventana);
    c->setGeometry(10, 10, 150, 24);
    c->setText("1.1.01");
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    QList<QPair<int, int>> recibidos;
    connect(c, &CampoTexto::ratonAbajo, this, [&](int i, int b) { recibidos << qMakePair(i, b); });
    // A right press and release must report the field's index and the button exactly once.
    QTest::mousePress(c, Qt::RightButton, {}, QPoint(20, 10));
    QTest::mouseRelease(c, Qt::RightButton, {}, QPoint(20, 10));
    // The context menu event is sent directly, so the test covers it whatever the platform does on
    // a right-click. It must open no menu and leave the text as it was.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(20, 10), c->mapToGlobal(QPoint(20, 10)));
    QCoreApplication::sendEvent(c, &menu);
    // There is exactly one entry, so the context menu event adds no report of its own.
    QCOMPARE(recibidos, (QList<QPair<int, int>>{{2, int(Qt::RightButton)}}));
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY(c->findChildren<QMenu*>().isEmpty());
    QCOMPARE(c->text(), QStringLiteral("1.1.01"));
    // Left clicks are reported the same way, with their own button value.
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(20, 10));
    QCOMPARE(recibidos.last(), qMakePair(2, int(Qt::LeftButton)));
}

// ---------------------------------------------------------------- control helpers

void TstUi::indiceCampo_data() {
    QTest::addColumn<QString>("columna");
    QTest::addColumn<int>("indice");
    QTest::newRow("NOMBRE") << "NOMBRE" << 0;
    QTest::newRow("fechad") << "fechad" << 3;
    QTest::newRow("FECHAH") << "FECHAH" << 4;
    QTest::newRow("CPostalH") << "CPostalH" << 10;
    QTest::newRow("con blancos") << " CuentaH " << 2;
    QTest::newRow("inexistente") << "Comprobantes" << -1;
    QTest::newRow("vacio") << "" << -1;
}

void TstUi::indiceCampo() {
    QFETCH(QString, columna);
    QFETCH(int, indice);
    Campos campos;
    QCOMPARE(Controles::IndiceCampo(columna, campos.lista), indice);
}

void TstUi::cargaCampos() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString archivo = dir.filePath("carga.sqlite");
    {
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    AccesoDatos& a = AccesoDatos::instancia();
    // AccesoDatos is a process-wide singleton, so it is reset at the end to leave no connection
    // behind for later tests.
    a.usaBaseSQLite(archivo);
    QVERIFY2(a.Conectado(), qPrintable(a.errorConexion()));
    // The table has columns for only some of the fields. The fields without a column must keep
    // their text.
    a.Ejecuta("CREATE TABLE MA_ESTADISTICACTA (ID INTEGER PRIMARY KEY, NOMBRE NVARCHAR(15), CUENTAD NVARCHAR(15), "
              "FECHAD DATETIME, FECHAH DATETIME, VENDEDORD NVARCHAR(10))");
    // FECHAH and VENDEDORD are stored as NULL.
    a.Ejecuta("INSERT INTO MA_ESTADISTICACTA (NOMBRE, CUENTAD, FECHAD, FECHAH, VENDEDORD) VALUES (?, ?, ?, ?, ?)",
              {"Ventas", "1.1.01", QDate(2024, 3, 5), QVariant(), QVariant()});
    std::unique_ptr<Recordset> rs;
    QVERIFY(a.BuscaRegistro("MA_ESTADISTICACTA", "Ventas", "NOMBRE", rs));

    Campos campos;
    campos.por("FechaH")->setText("31/12/2023");
    campos.por("VendedorD")->setText("0007");
    campos.por("ProvinciaD")->setText("BA");  // no such column: kept
    // A field with a matching column takes the value: a date is shown as dd/MM/yyyy and a NULL
    // empties the field's previous text. A field without a column keeps its text, as ProvinciaD
    // keeps "BA".
    Controles::CargaCampos(campos.lista, *rs);
    QCOMPARE(campos.por("Nombre")->text(), QStringLiteral("Ventas"));
    QCOMPARE(campos.por("CuentaD")->text(), QStringLiteral("1.1.01"));
    QCOMPARE(campos.por("FechaD")->text(), QStringLiteral("05/03/2024"));
    QCOMPARE(campos.por("FechaH")->text(), QString());
    QCOMPARE(campos.por("VendedorD")->text(), QString());
    QCOMPARE(campos.por("ProvinciaD")->text(), QStringLiteral("BA"));
    // The recordset is released before the singleton is reset, so nothing read from the connection
    // is still held when it goes.
    rs.reset();
    AccesoDatos::reinicia();
}

void TstUi::limpiaControles() {
    Campos campos;
    for (CampoTexto* c : campos.lista) c->setText("x");
    auto* lista = new QListWidget(&campos.ventana);
    // Checked, selected items test that clearing removes the marks but keeps the items.
    for (const char* t : {"Factura (FC)", "Nota de crédito (NC)", "Asiento (A1)"}) {
        auto* it = new QListWidgetItem(QString::fromUtf8(t), lista);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Checked);
    }
    lista->setSelectionMode(QAbstractItemView::MultiSelection);
    lista->item(0)->setSelected(true);
    lista->item(2)->setSelected(true);
    auto* combo = new QComboBox(&campos.ventana);
    combo->setEditable(true);
    combo->addItems({"Diario", "Mensual"});
    combo->setCurrentIndex(1);

    // LimpiaControles empties every text field, deselects and unchecks the list and leaves the
    // editable combo's items and current text as they were.
    Controles::LimpiaControles(&campos.ventana);
    for (CampoTexto* c : campos.lista) QVERIFY2(c->text().isEmpty(), qPrintable(c->columna()));
    QVERIFY(lista->selectedItems().isEmpty());
    for (int i = 0; i < lista->count(); ++i) QCOMPARE(lista->item(i)->checkState(), Qt::Unchecked);
    QCOMPARE(lista->count(), 3);
    QCOMPARE(combo->currentText(), QStringLiteral("Mensual"));
    QCOMPARE(combo->count(), 2);
}

void TstUi::esTeclaAvance_data() {
    QTest::addColumn<int>("tecla");
    QTest::addColumn<bool>("avanza");
    QTest::newRow("Return") << int(Qt::Key_Return) << true;
    QTest::newRow("Enter del teclado numerico") << int(Qt::Key_Enter) << true;
    // 13 is the carriage-return character code, not Qt::Key_Return, and it must advance too.
    QTest::newRow("13 (Enter simulado)") << 13 << true;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << false;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    QTest::newRow("F3") << int(Qt::Key_F3) << false;
    QTest::newRow("abajo") << int(Qt::Key_Down) << false;
    QTest::newRow("letra") << int(Qt::Key_A) << false;
}

void TstUi::esTeclaAvance() {
    QFETCH(int, tecla);
    QFETCH(bool, avanza);
    int k = tecla;
    QCOMPARE(Controles::EsTeclaAvance(k), avanza);
}

void TstUi::pasaFoco_data() {
    QTest::addColumn<QString>("desde");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QString>("hacia");
    // The hidden field sits between c0 and c1 in the tab order, so Return from c0 must land on c1.
    QTest::newRow("salta el campo oculto") << "txtfields_0" << int(Qt::Key_Return) << "txtfields_1";
    // The disabled field is skipped the same way, so Return from c1 goes to the combo.
    QTest::newRow("salta el deshabilitado") << "txtfields_1" << int(Qt::Key_Return) << "combo";
    QTest::newRow("del combo a la lista") << "combo" << 13 << "lista";
    // After the last control, focus wraps to the first field and never stops at the toolbar, which
    // is first in the layout.
    QTest::newRow("da la vuelta sin pasar por la barra") << "lista" << int(Qt::Key_Return) << "txtfields_0";
    // Backtab moves backwards and also skips the hidden field.
    QTest::newRow("hacia atras") << "txtfields_1" << int(Qt::Key_Backtab) << "txtfields_0";
}

void TstUi::pasaFoco() {
    QFETCH(QString, desde);
    QFETCH(int, tecla);
    QFETCH(QString, hacia);
    QWidget ventana;
    auto* fila = new QVBoxLayout(&ventana);
    fila->addWidget(new BarraComandos(&ventana));
    // The rows find these fields as txtfields_0 and txtfields_1, names that follow from the index
    // given as the first argument.
    auto* c0 = new CampoTexto(0, "Nombre", "", 15, "", &ventana);
    auto* oculto = new CampoTexto(7, "ProvinciaD", "", 10, "", &ventana);
    auto* c1 = new CampoTexto(1, "CuentaD", "", 15, "", &ventana);
    auto* apagado = new CampoTexto(2, "CuentaH", "", 15, "", &ventana);
    auto* combo = new QComboBox(&ventana);
    combo->setObjectName("combo");
    combo->setEditable(true);
    auto* lista = new QListWidget(&ventana);
    lista->setObjectName("lista");
    for (QWidget* w : std::initializer_list<QWidget*>{c0, oculto, c1, apagado, combo, lista}) fila->addWidget(w);
    oculto->hide();
    apagado->setEnabled(false);
    // The tab order lists the hidden and disabled fields on purpose, so PasaFoco must skip them
    // itself.
    QWidget::setTabOrder(c0, oculto);
    QWidget::setTabOrder(oculto, c1);
    QWidget::setTabOrder(c1, apagado);
    QWidget::setTabOrder(apagado, combo);
    QWidget::setTabOrder(combo, lista);
    ventana.show();
    // The window must be active for setFocus and focusWidget to mean anything.
    QVERIFY(QTest::qWaitForWindowActive(&ventana));

    auto* origen = ventana.findChild<QWidget*>(desde);
    auto* destino = ventana.findChild<QWidget*>(hacia);
    QVERIFY(origen && destino);
    origen->setFocus();
    Controles::PasaFoco(origen, tecla);
    QWidget* f = QApplication::focusWidget();
    // An editable combo box takes the focus through its line edit.
    while (f && f != destino && f->parentWidget() != &ventana) f = f->parentWidget();
    QCOMPARE(f ? f->objectName() : QString(), hacia);
}

// ---------------------------------------------------------------- dialogs

void TstUi::listaEleccion_data() {
    // Returned indices refer to the full list, not the filtered one. "banc" matches Banco Nación
    // (1) and Gastos bancarios (4), so one Down arrow gives 4, and "4.1" matches Ventas by its
    // code, giving 2.
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<int>("bajadas");
    QTest::addColumn<int>("salida");  // Qt::Key_Return or Qt::Key_Escape
    QTest::addColumn<int>("indice");
    QTest::newRow("sin filtro, la primera") << "" << 0 << int(Qt::Key_Return) << 0;
    QTest::newRow("sin filtro, flecha abajo") << "" << 2 << int(Qt::Key_Return) << 2;
    // Matching ignores case: "GASTOS" first finds Gastos generales, at index 3.
    QTest::newRow("filtro en mayusculas") << "GASTOS" << 0 << int(Qt::Key_Return) << 3;
    QTest::newRow("filtro y flecha abajo") << "banc" << 1 << int(Qt::Key_Return) << 4;
    QTest::newRow("filtro sobre el codigo") << "4.1" << 0 << int(Qt::Key_Enter) << 2;
    // Escape returns -1 whatever the filter.
    QTest::newRow("Escape") << "caja" << 0 << int(Qt::Key_Escape) << -1;
}

void TstUi::listaEleccion() {
    QFETCH(QString, filtro);
    QFETCH(int, bajadas);
    QFETCH(int, salida);
    QFETCH(int, indice);
    const QList<QStringList> filas = {{"1.1.01", "Caja"},
                                      {"1.1.02", "Banco Nación"},
                                      {"4.1.01", "Ventas"},
                                      {"5.1.01", "Gastos generales"},
                                      {"5.1.02", "Gastos bancarios"}};
    QString titulo;
    // The dialog is found through its line edit named "filtro". If it is missing, the dialog is
    // rejected so that the index check fails.
    AlAbrirse al([&](QDialog* d) {
        titulo = d->windowTitle();
        auto* caja = d->findChild<QLineEdit*>("filtro");
        if (!caja) return d->reject();
        QTest::keyClicks(caja, filtro);
        for (int i = 0; i < bajadas; ++i) QTest::keyClick(caja, Qt::Key_Down);
        QTest::keyClick(caja, Qt::Key(salida));
    });
    InteraccionQt i;
    // eligeDeLista blocks until the dialog closes. Meanwhile AlAbrirse types the filter, the
    // arrows and the closing key.
    const int elegida = i.eligeDeLista("Cuentas", {"CODIGO", "DESCRIPCION"}, filas);
    QVERIFY(!al.vencido);
    QCOMPARE(titulo, QStringLiteral("Cuentas"));
    QCOMPARE(elegida, indice);
}

void TstUi::selectorFecha_data() {
    QTest::addColumn<QString>("inicial");
    QTest::addColumn<int>("salida");  // Qt::Key_Return or Qt::Key_Escape
    QTest::addColumn<QDate>("mostrada");
    QTest::addColumn<QString>("devuelta");
    const QDate hoy = QDate::currentDate();
    QTest::newRow("la fecha dada") << "05/03/2024" << int(Qt::Key_Return) << QDate(2024, 3, 5) << "05/03/2024";
    QTest::newRow("sin fecha: hoy") << "" << int(Qt::Key_Return) << hoy << Fechas::textoCorto(hoy);
    // An invalid date such as "31/31/99" opens the calendar on today, as an empty one does.
    QTest::newRow("fecha incorrecta: hoy") << "31/31/99" << int(Qt::Key_Return) << hoy << Fechas::textoCorto(hoy);
    // Escape returns an empty text even though the given date was shown.
    QTest::newRow("Escape: ninguna") << "05/03/2024" << int(Qt::Key_Escape) << QDate(2024, 3, 5) << "";
}

void TstUi::selectorFecha() {
    QFETCH(QString, inicial);
    QFETCH(int, salida);
    QFETCH(QDate, mostrada);
    QFETCH(QString, devuelta);
    QDate vista;
    AlAbrirse al([&](QDialog* d) {
        // vista keeps the date the calendar showed on opening, before any key is pressed.
        auto* cal = d->findChild<QCalendarWidget*>("calendario");
        if (!cal) return d->reject();
        vista = cal->selectedDate();
        QTest::keyClick(d, Qt::Key(salida));
    });
    InteraccionQt i;
    const QString elegida = i.seleccionaFecha(inicial);
    QVERIFY(!al.vencido);
    QCOMPARE(vista, mostrada);
    QCOMPARE(elegida, devuelta);
}

void TstUi::dialogoError_data() {
    QTest::addColumn<QString>("boton");  // empty: Escape
    QTest::addColumn<int>("respuesta");
    // Each button is looked up by an object name equal to its caption. Escape gives the same
    // answer as Anular.
    QTest::newRow("Anular") << "Anular" << int(Respuesta::Abortar);
    QTest::newRow("Reintentar") << "Reintentar" << int(Respuesta::Reintentar);
    QTest::newRow("Omitir") << "Omitir" << int(Respuesta::Ignorar);
    QTest::newRow("Escape") << "" << int(Respuesta::Abortar);
}

void TstUi::dialogoError() {
    QFETCH(QString, boton);
    QFETCH(int, respuesta);
    QString titulo, textos;
    AlAbrirse al([&](QDialog* d) {
        titulo = d->windowTitle();
        // All label texts are gathered into one string, so the check finds the code and the
        // message whatever labels they sit in.
        for (QLabel* l : d->findChildren<QLabel*>()) textos += l->text() + u'\n';
        if (boton.isEmpty()) return QTest::keyClick(d, Qt::Key_Escape);
        auto* b = d->findChild<QPushButton*>(boton);
        if (!b) return d->reject();
        b->click();
    });
    InteraccionQt i;
    // The second argument becomes the dialog's title. The error's code and text must both appear
    // in its labels.
    const int r = i.muestraError(ErrorRC(8152, "Los datos de cadena se truncarían."), "Actualizar_Datos");
    QVERIFY(!al.vencido);
    QCOMPARE(titulo, QStringLiteral("Actualizar_Datos"));
    QVERIFY2(textos.contains("8152") && textos.contains("Los datos de cadena se truncarían."), qPrintable(textos));
    QCOMPARE(r, respuesta);
}

void TstUi::progresoCancelar() {
    InteraccionQt i;
    // The progress window is not modal, so it is found among the visible top-level widgets rather
    // than through AlAbrirse.
    i.progresoInicia("Generando ranking");
    QDialog* ventana = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "VentanaProgreso" && w->isVisible()) ventana = qobject_cast<QDialog*>(w);
    QVERIFY(ventana);
    QCOMPARE(ventana->windowTitle(), QStringLiteral("Generando ranking"));
    // progresoAvanza returns true only when a cancel request is pending. After reporting it once,
    // it returns false again.
    QVERIFY(!i.progresoAvanza("1.1.01", "", ""));
    auto* cancelar = ventana->findChild<QPushButton*>("Cancelar");
    QVERIFY(cancelar);
    QCOMPARE(cancelar->text(), QStringLiteral("Cancelar"));
    cancelar->click();
    QVERIFY(i.progresoAvanza("1.1.02", "", ""));   // the request, once
    QVERIFY(!i.progresoAvanza("1.1.03", "", ""));
    // Escape asks the same, and does not close the window.
    QTest::keyClick(ventana, Qt::Key_Escape);
    QVERIFY(i.progresoAvanza("1.1.04", "", ""));
    // A hidden window comes back on the next step.
    ventana->hide();
    // Each step shows the window again if it was hidden.
    QVERIFY(!i.progresoAvanza("1.1.05", "", ""));
    QVERIFY(ventana->isVisible());
    // Closing the process hides the window.
    i.progresoCierra();
    QVERIFY(!ventana->isVisible());
}

QTEST_MAIN(TstUi)
#include "tst_ui.moc"

// The window's controls as designed, its key preview and its closing.
#include "VentanaRanking.h"
#include "datos/AccesoDatos.h"
#include "base/ErrorRC.h"
#include "base/Funciones.h"
#include "ui/CampoTexto.h"
#include "ui/Controles.h"
#include "ui/IconosPrograma.h"
#include "ui/BarraComandos.h"
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

namespace {

// The window was designed in twips; a twip is 1/1440 of a logical inch.
struct Escala {
    int dpiX, dpiY;
    int x(int twips) const { return qRound(twips * dpiX / 1440.0); }
    int y(int twips) const { return qRound(twips * dpiY / 1440.0); }
    void coloca(QWidget* w, int izq, int arriba, int ancho, int alto) const {
        // Edges are rounded, not sizes, so neighbours stay flush.
        const int l = x(izq), t = y(arriba);
        w->setGeometry(l, t, x(izq + ancho) - l, y(arriba + alto) - t);
    }
};

struct DefCampo {
    const char* dataField;
    const char* tag;
    int maxLength;
    const char* formato;
};
// What the text fields 0..10 hold (their places are in kControles).
constexpr DefCampo kCampos[] = {
    {"Nombre", "MA_EstadisticaCta", 15, "MM/DD/YY"},
    {"CuentaD", "MA_CUENTAS", 15, "MM/DD/YY"},
    {"CuentaH", "MA_CUENTAS", 15, "MM/DD/YY"},
    {"FechaD", "FECHA", 10, "#,##0.00"},
    {"FechaH", "FECHA", 10, "#,##0.00"},
    {"VendedorD", "V_TA_VENDEDORES", 10, "#,##0.00"},
    {"VendedorH", "V_TA_VENDEDORES", 10, "#,##0.00"},
    {"ProvinciaD", "TA_ESTADOS", 10, "#,##0.00"},
    {"ProvinciaH", "TA_ESTADOS", 10, "#,##0.00"},
    {"CPostalD", "", 10, "#,##0.00"},
    {"CPostalH", "", 10, "#,##0.00"},
};

enum class Clase {
    Barra,       // the toolbar
    Rotulo,      // a caption, fitted to the platform's font
    Encabezado,  // the caption over the voucher list: coloured, kept as drawn
    Marco,       // a titled frame
    Campo,       // the next text field of kCampos
    Combo,       // a drop-down combo with its first text
    Lista,       // the voucher list
    Boton,       // a push button
};

struct DefControl {
    Clase clase;
    const char* padre;   // object name of the frame it lies in; null: the window
    const char* nombre;  // object name (a field names itself txtfields_<index>)
    const char* texto;   // caption, or a combo's first text
    int izq, arriba, ancho, alto;  // twips
    bool oculto;
};

constexpr const char* kParametros = "FrmPrincipal";
constexpr const char* kOpciones = "Frame1";

// The window's controls in the order they are made (which is also the order
// they are stacked and fitted in). The province and postal code rows lie
// below the frame's visible part: the user never sees them, though loading
// and saving carry them.
constexpr DefControl kControles[] = {
    {Clase::Barra, nullptr, "barraComandos", nullptr, 0, 0, 8535, 615, false},
    {Clase::Rotulo, nullptr, "Label15", "Nombre del Ranking", 120, 720, 1455, 255, false},
    {Clase::Marco, nullptr, kParametros, "Parametros de Consulta", 0, 1080, 5655, 1335, false},
    // One row taller than first drawn, for "Comparar con" under "Tipo de Gráfico".
    {Clase::Marco, nullptr, kOpciones, "Opciones de Gráfico", 0, 2400, 5655, 1815, false},
    {Clase::Campo, nullptr, nullptr, nullptr, 1680, 720, 6855, 285, false},  // Nombre
    {Clase::Campo, kParametros, nullptr, nullptr, 1440, 240, 1335, 285, false},  // CuentaD
    {Clase::Campo, kParametros, nullptr, nullptr, 4080, 240, 1455, 285, false},  // CuentaH
    {Clase::Campo, kParametros, nullptr, nullptr, 1440, 600, 975, 285, false},   // FechaD
    {Clase::Campo, kParametros, nullptr, nullptr, 4080, 600, 1095, 285, false},  // FechaH
    {Clase::Campo, kParametros, nullptr, nullptr, 1440, 960, 975, 285, false},   // VendedorD
    {Clase::Campo, kParametros, nullptr, nullptr, 4080, 960, 1095, 285, false},  // VendedorH
    {Clase::Campo, kParametros, nullptr, nullptr, 1440, 1320, 975, 285, true},   // ProvinciaD
    {Clase::Campo, kParametros, nullptr, nullptr, 4080, 1320, 1095, 285, true},  // ProvinciaH
    {Clase::Campo, kParametros, nullptr, nullptr, 1440, 1680, 975, 285, true},   // CPostalD
    {Clase::Campo, kParametros, nullptr, nullptr, 4080, 1680, 1095, 285, true},  // CPostalH
    {Clase::Rotulo, kParametros, "Label2", "Cuenta Desde", 120, 240, 1215, 255, false},
    {Clase::Rotulo, kParametros, "Label5", "Cuenta Hasta", 2880, 240, 1215, 255, false},
    {Clase::Rotulo, kParametros, "Label3", "Fecha Desde", 120, 600, 1215, 255, false},
    {Clase::Rotulo, kParametros, "Label1", "Fecha Hasta", 2880, 600, 975, 255, false},
    {Clase::Rotulo, kParametros, "Label7", "Vendedor Desde", 120, 960, 1215, 255, false},
    {Clase::Rotulo, kParametros, "Label6", "Vendedor Hasta", 2760, 960, 1455, 255, false},
    {Clase::Rotulo, kParametros, "Label9", "Provincia Desde", 120, 1320, 1215, 255, true},
    {Clase::Rotulo, kParametros, "Label8", "Provincia Desde", 2880, 1320, 1455, 255, true},
    {Clase::Rotulo, kParametros, "Label11", "C. Postal Desde", 120, 1680, 1455, 255, true},
    {Clase::Rotulo, kParametros, "Label10", "C.Postal  Desde", 2880, 1680, 1455, 255, true},
    {Clase::Rotulo, kOpciones, "Label4", "Periodicidad", 120, 240, 1215, 255, false},
    {Clase::Combo, kOpciones, "CmbPeriodicidad", "Diario", 1440, 240, 1575, 315, false},
    {Clase::Rotulo, kOpciones, "Label13", "Los Primeros", 120, 600, 1215, 255, false},
    {Clase::Combo, kOpciones, "CmbTop", "10", 1440, 600, 855, 315, false},
    {Clase::Rotulo, kOpciones, "Label12", "Agrupado Por", 2400, 600, 1095, 255, false},
    {Clase::Combo, kOpciones, "CmbGrupo", "Cuenta", 3480, 600, 1935, 315, false},
    {Clase::Rotulo, kOpciones, "TGrafico", "Tipo de Gráfico:", 120, 1080, 1335, 255, false},
    {Clase::Combo, kOpciones, "cmbModeloGrafico", "Modelo 1: Totalizado por Periodos y Grupos", 1440, 1080, 3975,
     315, false},
    {Clase::Rotulo, kOpciones, "LblComparar", "Comparar con", 120, 1440, 1335, 255, false},
    {Clase::Combo, kOpciones, "CmbComparar", "Nada", 1440, 1440, 3975, 315, false},
    {Clase::Encabezado, nullptr, "Label14", "Comprobantes Incluidos", 5760, 1080, 2775, 255, false},
    {Clase::Lista, nullptr, "lstComprobantes", nullptr, 5760, 1320, 2775, 2310, false},
    {Clase::Boton, nullptr, "CmdTodos", "&Marcar Todos", 5760, 3720, 2775, 255, false},
};

constexpr int cuentaCampos() {
    int n = 0;
    for (const DefControl& d : kControles) n += d.clase == Clase::Campo ? 1 : 0;
    return n;
}
static_assert(cuentaCampos() == static_cast<int>(std::size(kCampos)), "every text field has its place");

CampoTexto* nuevoCampo(int indice, QWidget* padre) {
    const DefCampo& d = kCampos[indice];
    return new CampoTexto(indice, QLatin1String(d.dataField), QLatin1String(d.tag), d.maxLength,
                          QLatin1String(d.formato), padre);
}

QLabel* nuevoRotulo(const DefControl& d, QWidget* padre) {
    auto* l = new QLabel(QString::fromUtf8(d.texto), padre);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

QLabel* nuevoEncabezado(const DefControl& d, QWidget* padre) {
    QLabel* l = nuevoRotulo(d, padre);
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, QColor(128, 255, 255));
    pal.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(pal);
    return l;
}

QComboBox* nuevoCombo(const DefControl& d, QWidget* padre) {
    auto* c = new QComboBox(padre);
    c->setEditable(true);
    // A drop-down combo: Enter in its edit box never adds to the list.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setEditText(QString::fromUtf8(d.texto));
    return c;
}

QListWidget* nuevaLista(QWidget* padre) {
    auto* l = new QListWidget(padre);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setUniformItemSizes(true);
    // A long description gives way in its middle: the code stays in sight.
    l->setTextElideMode(Qt::ElideMiddle);
    return l;
}

QPushButton* nuevoBoton(const DefControl& d, QWidget* padre) {
    auto* b = new QPushButton(QString::fromUtf8(d.texto), padre);
    b->setAutoDefault(false);
    return b;
}

// Every control but the text fields, named as the table says.
QWidget* nuevoControl(const DefControl& d, QWidget* padre) {
    QWidget* w = nullptr;
    switch (d.clase) {
    case Clase::Barra: w = new BarraComandos(padre); break;
    case Clase::Rotulo: w = nuevoRotulo(d, padre); break;
    case Clase::Encabezado: w = nuevoEncabezado(d, padre); break;
    case Clase::Marco: w = new QGroupBox(QString::fromUtf8(d.texto), padre); break;
    case Clase::Combo: w = nuevoCombo(d, padre); break;
    case Clase::Lista: w = nuevaLista(padre); break;
    case Clase::Boton: w = nuevoBoton(d, padre); break;
    case Clase::Campo: return nullptr;
    }
    w->setObjectName(QLatin1String(d.nombre));
    return w;
}

template <typename T>
T* hijo(const QWidget* ventana, const char* nombre) {
    return ventana->findChild<T*>(QLatin1String(nombre));
}

// The room from the left edge of `w` to the nearest visible sibling that
// starts to its right on the same band, or else to its parent's right edge,
// less a small margin.
int espacioLibre(const QWidget* w) {
    constexpr int kHolgura = 3;
    const QWidget* padre = w->parentWidget();
    int libre = padre->width() - w->x() - kHolgura;
    const QRect g = w->geometry();
    for (const QWidget* otro : padre->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (otro == w || !otro->isVisibleTo(padre)) continue;
        const QRect o = otro->geometry();
        if (o.left() > g.left() && o.top() < g.bottom() && o.bottom() > g.top())
            libre = qMin(libre, o.left() - g.left() - kHolgura);
    }
    return libre;
}

// A caption that does not fit its label in the platform's font (wider than
// the one the window was drawn for) first takes the free room up to the
// control on its right, then a slightly smaller size: it is never cut.
void ajustaRotulo(QLabel* l) {
    auto necesita = [&] { return l->fontMetrics().horizontalAdvance(l->text().remove(u'&')) + 2; };
    if (necesita() <= l->width()) return;
    const int libre = l->parentWidget() ? espacioLibre(l) : l->width();
    l->resize(qMax(l->width(), qMin(libre, necesita())), l->height());
    QFont f = l->font();
    while (necesita() > l->width() && f.pointSizeF() > 7.0) {
        f.setPointSizeF(f.pointSizeF() - 0.25);
        l->setFont(f);
    }
}

// A date field shows a whole date (dd/mm/yyyy): when the platform's font is
// wider than the window's design, the field grows to the right into free room.
void ajustaCampoFecha(QLineEdit* c) {
    const int marco = c->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, c);
    const int necesita = c->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 2 * marco + 6;
    if (necesita <= c->width()) return;
    c->resize(qMax(c->width(), qMin(espacioLibre(c), necesita)), c->height());
}

}  // namespace

VentanaRanking::VentanaRanking(QWidget* parent) : QWidget(parent) {
    construye();
    conectaCambios();
}

VentanaRanking::~VentanaRanking() {
    // Closing the window takes the focus out of a combo being typed in, and
    // the combo then reports a choice: by then this window's members are
    // gone, so nothing of it may hear its controls any more.
    for (QObject* hijo : findChildren<QObject*>()) hijo->disconnect(this);
}

void VentanaRanking::construye() {
    setObjectName(QStringLiteral("VentanaRanking"));
    setWindowTitle(QStringLiteral("Ranking de Cuentas"));
    // A fixed dialog: a title and a close box, no minimize or maximize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // The icon the window was designed with; start-up may replace it.
    setWindowIcon(IconosPrograma::icono(QStringLiteral("ICONRANKING")));

    // The window was drawn for a small dialog font (8.25 points); the
    // platform's own family keeps it readable.
    QFont letra = font();
    letra.setPointSizeF(8.25);
    setFont(letra);
    const Escala e{logicalDpiX(), logicalDpiY()};
    setFixedSize(e.x(8610), e.y(4335));  // 3975 as first drawn, and the row of "Comparar con"

    ajustaAlTipoDeLetra(creaControles());
    ordenaTabulacion();
    conectaEventos();

    // Key preview: every key pressed anywhere in the window passes through
    // eventFilter before the control that has the focus sees it.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

QList<QLabel*> VentanaRanking::creaControles() {
    const Escala e{logicalDpiX(), logicalDpiY()};
    QList<QLabel*> rotulos;
    for (const DefControl& d : kControles) {
        QWidget* padre = d.padre ? hijo<QWidget>(this, d.padre) : this;
        QWidget* w = nullptr;
        if (d.clase == Clase::Campo) {
            campos_ << nuevoCampo(static_cast<int>(campos_.size()), padre);
            w = campos_.last();
        } else {
            w = nuevoControl(d, padre);
        }
        if (d.clase == Clase::Rotulo) rotulos << static_cast<QLabel*>(w);
        e.coloca(w, d.izq, d.arriba, d.ancho, d.alto);
        if (d.oculto) w->setVisible(false);
    }
    barra_ = hijo<BarraComandos>(this, "barraComandos");
    marcoParametros_ = hijo<QGroupBox>(this, kParametros);
    marcoOpciones_ = hijo<QGroupBox>(this, kOpciones);
    comboPeriodicidad_ = hijo<QComboBox>(this, "CmbPeriodicidad");
    comboPrimeros_ = hijo<QComboBox>(this, "CmbTop");
    comboGrupo_ = hijo<QComboBox>(this, "CmbGrupo");
    comboModelo_ = hijo<QComboBox>(this, "cmbModeloGrafico");
    comboComparar_ = hijo<QComboBox>(this, "CmbComparar");
    listaComprobantes_ = hijo<QListWidget>(this, "lstComprobantes");
    botonTodos_ = hijo<QPushButton>(this, "CmdTodos");
    return rotulos;
}

void VentanaRanking::ajustaAlTipoDeLetra(const QList<QLabel*>& rotulos) {
    for (QLabel* l : rotulos) ajustaRotulo(l);
    for (CampoTexto* c : campos_)
        if (c->tipoConsulta().compare(QLatin1String("FECHA"), Qt::CaseInsensitive) == 0) ajustaCampoFecha(c);
}

// Tab order: the text fields, the combos, the list, the button (the toolbar
// takes no focus).
void VentanaRanking::ordenaTabulacion() {
    QList<QWidget*> orden;
    for (CampoTexto* c : campos_) orden << c;
    orden << comboPeriodicidad_ << comboGrupo_ << comboModelo_ << comboComparar_ << comboPrimeros_ << listaComprobantes_
          << botonTodos_;
    for (int i = 0; i + 1 < orden.size(); ++i) setTabOrder(orden[i], orden[i + 1]);
}

void VentanaRanking::conectaEventos() {
    connect(botonTodos_, &QPushButton::clicked, this, &VentanaRanking::marcaODesmarcaTodos);
    for (CampoTexto* c : campos_) {
        connect(c, &CampoTexto::foco, this, &VentanaRanking::focoEnCampo);
        connect(c, &CampoTexto::teclaAbajo, this, &VentanaRanking::teclaEnCampo);
        connect(c, &CampoTexto::teclaPresionada, this, &VentanaRanking::caracterEnCampo);
        connect(c, &CampoTexto::ratonAbajo, this, &VentanaRanking::ratonEnCampo);
    }
    connect(barra_, &BarraComandos::BotonPresionado, this, &VentanaRanking::ejecutaComando);
    conectaClicsEnComprobantes();
}

// A click on a voucher entry's text ticks or unticks it, as one on its box
// does: what looks chosen is what is saved. A click on the box has changed
// the tick by the time the click is signalled, so the entry's tick when the
// button went down tells the two apart.
void VentanaRanking::conectaClicsEnComprobantes() {
    connect(listaComprobantes_, &QListWidget::itemPressed, this, [this](QListWidgetItem* item) {
        entradaPresionada_ = item;
        marcaAlPresionar_ = item->checkState();
    });
    connect(listaComprobantes_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const bool cambiada = item != entradaPresionada_ || item->checkState() != marcaAlPresionar_;
        entradaPresionada_ = nullptr;
        if (cambiada || !(item->flags() & Qt::ItemIsUserCheckable)) return;
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
}

void VentanaRanking::conectaCambios() {
    for (CampoTexto* c : campos_) connect(c, &QLineEdit::textEdited, this, [this] { marcaCambio(); });
    for (QComboBox* c : {comboPeriodicidad_, comboGrupo_, comboModelo_, comboComparar_, comboPrimeros_}) {
        // A choice from the list (mouse, arrows, or Enter on a matching text).
        connect(c, &QComboBox::activated, this, [this, c] {
            c->setProperty("escrito", false);
            marcaCambio();
        });
        connect(c, &QComboBox::currentIndexChanged, this, [c] { c->setProperty("escrito", false); });
        // A text typed over the choice: the combo has no entry chosen.
        connect(c->lineEdit(), &QLineEdit::textEdited, this, [this, c] {
            c->setProperty("escrito", true);
            marcaCambio();
        });
    }
    connect(listaComprobantes_, &QListWidget::itemChanged, this, [this] { marcaCambio(); });
}

void VentanaRanking::marcaCambio() {
    if (edicion_ && cargando_ == 0) cambiosPendientes_ = true;
}

int VentanaRanking::indiceElegido(const QComboBox* combo) {
    if (combo->property("escrito").toBool()) return -1;
    return combo->currentIndex();
}

CampoTexto* VentanaRanking::campo(const QString& columna) const {
    const int i = Controles::IndiceCampo(columna, campos_);
    if (i < 0 || i >= campos_.size())
        throw ErrorRC(ErrorRC::FueraDeRango, QStringLiteral("No hay campo de texto para la columna «%1».").arg(columna));
    return campos_[i];
}

Recordset& VentanaRanking::definicion() const {
    if (!rsDefinicion_)
        throw ErrorRC(ErrorRC::ObjetoNoDisponible, QStringLiteral("No hay una definición abierta."));
    return *rsDefinicion_;
}

// ------------------------------------------------------------------ keys

bool VentanaRanking::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress) return QWidget::eventFilter(objeto, evento);
    auto* k = static_cast<QKeyEvent*>(evento);
    // The toolbar sees the key first: the shortcut of an enabled button runs
    // its command and the key goes no further.
    int tecla = k->key();
    barra_->ProcesaTecla(tecla);
    if (tecla == 0) {
        k->accept();
        return true;
    }
    if (objeto == comboGrupo_ || objeto == comboPeriodicidad_ || objeto == comboModelo_ || objeto == comboComparar_)
        return teclaCombo(static_cast<QComboBox*>(objeto), k);
    return false;
}

bool VentanaRanking::teclaCombo(QComboBox* c, QKeyEvent* k) {
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves on to the next control.
        Controles::PasaFoco(c, Qt::Key_Tab);
        k->accept();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    case Qt::Key_Delete:
        k->accept();
        return true;
    default:
        break;
    }
    // Nothing can be typed into these combos: an entry is chosen with the
    // arrow keys or the mouse.
    if (!k->text().isEmpty()) {
        k->accept();
        return true;
    }
    return false;
}

// Closing the window is the end of the run: nothing is asked or saved.
void VentanaRanking::closeEvent(QCloseEvent* evento) {
    evento->accept();
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void VentanaRanking::reportaEnEvento(const ErrorRC& e, const QString& donde) {
    Funciones::MuestraError(e, donde);
}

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
// The text fields txtfields(0..10).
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

// The rows of the "Parametros de Consulta" frame: a label and a field per bound.
struct DefFila {
    const char* etiqueta;
    const char* texto;
    int lLeft, lTop, lWidth;
    int campo;
    int cLeft, cTop, cWidth;
};
constexpr DefFila kFilas[] = {
    {"Label2", "Cuenta Desde", 120, 240, 1215, 1, 1440, 240, 1335},
    {"Label5", "Cuenta Hasta", 2880, 240, 1215, 2, 4080, 240, 1455},
    {"Label3", "Fecha Desde", 120, 600, 1215, 3, 1440, 600, 975},
    {"Label1", "Fecha Hasta", 2880, 600, 975, 4, 4080, 600, 1095},
    {"Label7", "Vendedor Desde", 120, 960, 1215, 5, 1440, 960, 975},
    {"Label6", "Vendedor Hasta", 2760, 960, 1455, 6, 4080, 960, 1095},
    {"Label9", "Provincia Desde", 120, 1320, 1215, 7, 1440, 1320, 975},
    {"Label8", "Provincia Desde", 2880, 1320, 1455, 8, 4080, 1320, 1095},
    {"Label11", "C. Postal Desde", 120, 1680, 1455, 9, 1440, 1680, 975},
    {"Label10", "C.Postal  Desde", 2880, 1680, 1455, 10, 4080, 1680, 1095},
};
// Fields 7 to 10 (province and postal code) lie below the frame's visible
// part: the user never sees them, though loading and saving carry them.
constexpr int kPrimerCampoOculto = 7;

QLabel* etiqueta(QWidget* padre, const char* nombre, const QString& texto) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QLatin1String(nombre));
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

QComboBox* combo(QWidget* padre, const char* nombre, const QString& texto) {
    auto* c = new QComboBox(padre);
    c->setObjectName(QLatin1String(nombre));
    c->setEditable(true);
    // A drop-down combo: Enter in its edit box never adds to the list.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setEditText(texto);
    return c;
}

// A caption that does not fit its label in the platform's font (wider than
// the one the window was drawn for) first takes the free room up to the
// control on its right, then a slightly smaller size: it is never cut.
void ajustaRotulo(QLabel* l) {
    constexpr int kHolgura = 3;
    auto necesita = [&] { return l->fontMetrics().horizontalAdvance(l->text().remove(u'&')) + 2; };
    if (necesita() <= l->width()) return;
    int libre = l->width();
    if (QWidget* padre = l->parentWidget()) {
        libre = padre->width() - l->x() - kHolgura;
        const QRect g = l->geometry();
        for (QWidget* otro : padre->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (otro == l || !otro->isVisibleTo(padre)) continue;
            const QRect o = otro->geometry();
            if (o.left() > g.left() && o.top() < g.bottom() && o.bottom() > g.top())
                libre = qMin(libre, o.left() - g.left() - kHolgura);
        }
    }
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
    constexpr int kHolgura = 3;
    const int marco = c->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, c);
    const int necesita = c->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 2 * marco + 6;
    if (necesita <= c->width()) return;
    QWidget* padre = c->parentWidget();
    int libre = padre->width() - c->x() - kHolgura;
    const QRect g = c->geometry();
    for (QWidget* otro : padre->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (otro == c || !otro->isVisibleTo(padre)) continue;
        const QRect o = otro->geometry();
        if (o.left() > g.left() && o.top() < g.bottom() && o.bottom() > g.top())
            libre = qMin(libre, o.left() - g.left() - kHolgura);
    }
    c->resize(qMax(c->width(), qMin(libre, necesita)), c->height());
}

}  // namespace

VentanaRanking::VentanaRanking(QWidget* parent) : QWidget(parent) {
    construye();
    conectaCambios();
}

VentanaRanking::~VentanaRanking() = default;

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
    setFixedSize(e.x(8610), e.y(3975));

    barra_ = new BarraComandos(this);
    barra_->setObjectName(QStringLiteral("barraComandos"));
    e.coloca(barra_, 0, 0, 8535, 615);

    auto* label15 = etiqueta(this, "Label15", QStringLiteral("Nombre del Ranking"));
    e.coloca(label15, 120, 720, 1455, 255);

    frmPrincipal_ = new QGroupBox(QStringLiteral("Parametros de Consulta"), this);
    frmPrincipal_->setObjectName(QStringLiteral("FrmPrincipal"));
    e.coloca(frmPrincipal_, 0, 1080, 5655, 1335);

    frame1_ = new QGroupBox(QStringLiteral("Opciones de Gráfico"), this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    e.coloca(frame1_, 0, 2400, 5655, 1455);

    for (int i = 0; i < static_cast<int>(std::size(kCampos)); ++i) {
        const DefCampo& d = kCampos[i];
        QWidget* padre = i == 0 ? static_cast<QWidget*>(this) : frmPrincipal_;
        auto* c = new CampoTexto(i, QLatin1String(d.dataField), QLatin1String(d.tag), d.maxLength,
                                 QLatin1String(d.formato), padre);
        txtfields_ << c;
    }
    e.coloca(txtfields_[0], 1680, 720, 6855, 285);
    for (const DefFila& f : kFilas) {
        auto* l = etiqueta(frmPrincipal_, f.etiqueta, QString::fromUtf8(f.texto));
        e.coloca(l, f.lLeft, f.lTop, f.lWidth, 255);
        e.coloca(txtfields_[f.campo], f.cLeft, f.cTop, f.cWidth, 285);
        if (f.campo >= kPrimerCampoOculto) {
            l->setVisible(false);
            txtfields_[f.campo]->setVisible(false);
        }
    }

    auto* label4 = etiqueta(frame1_, "Label4", QStringLiteral("Periodicidad"));
    e.coloca(label4, 120, 240, 1215, 255);
    cmbPeriodicidad_ = combo(frame1_, "CmbPeriodicidad", QStringLiteral("Diario"));
    e.coloca(cmbPeriodicidad_, 1440, 240, 1575, 315);
    auto* label13 = etiqueta(frame1_, "Label13", QStringLiteral("Los Primeros"));
    e.coloca(label13, 120, 600, 1215, 255);
    cmbTop_ = combo(frame1_, "CmbTop", QStringLiteral("10"));
    e.coloca(cmbTop_, 1440, 600, 855, 315);
    auto* label12 = etiqueta(frame1_, "Label12", QStringLiteral("Agrupado Por"));
    e.coloca(label12, 2400, 600, 1095, 255);
    cmbGrupo_ = combo(frame1_, "CmbGrupo", QStringLiteral("Cuenta"));
    e.coloca(cmbGrupo_, 3480, 600, 1935, 315);
    auto* tGrafico = etiqueta(frame1_, "TGrafico", QStringLiteral("Tipo de Gráfico:"));
    e.coloca(tGrafico, 120, 1080, 1335, 255);
    cmbModelo_ = combo(frame1_, "cmbModeloGrafico", QStringLiteral("Modelo 1: Totalizado por Periodos y Grupos"));
    e.coloca(cmbModelo_, 1440, 1080, 3975, 315);

    auto* label14 = etiqueta(this, "Label14", QStringLiteral("Comprobantes Incluidos"));
    label14->setAutoFillBackground(true);
    QPalette pal = label14->palette();
    pal.setColor(QPalette::Window, QColor(128, 255, 255));
    pal.setColor(QPalette::WindowText, Qt::black);
    label14->setPalette(pal);
    e.coloca(label14, 5760, 1080, 2775, 255);

    lstComprobantes_ = new QListWidget(this);
    lstComprobantes_->setObjectName(QStringLiteral("lstComprobantes"));
    lstComprobantes_->setSelectionMode(QAbstractItemView::SingleSelection);
    lstComprobantes_->setUniformItemSizes(true);
    // A long description gives way in its middle: the code stays in sight.
    lstComprobantes_->setTextElideMode(Qt::ElideMiddle);
    e.coloca(lstComprobantes_, 5760, 1320, 2775, 2310);

    cmdTodos_ = new QPushButton(QStringLiteral("&Marcar Todos"), this);
    cmdTodos_->setObjectName(QStringLiteral("CmdTodos"));
    cmdTodos_->setAutoDefault(false);
    e.coloca(cmdTodos_, 5760, 3720, 2775, 255);
    connect(cmdTodos_, &QPushButton::clicked, this, &VentanaRanking::CmdTodos_Click);

    for (QLabel* l : findChildren<QLabel*>())
        if (l != label14) ajustaRotulo(l);
    for (CampoTexto* c : txtfields_)
        if (c->Tag().compare(QLatin1String("FECHA"), Qt::CaseInsensitive) == 0) ajustaCampoFecha(c);

    // Tab order: the text fields, the combos, the list, the button (the
    // toolbar takes no focus).
    QList<QWidget*> orden;
    for (CampoTexto* c : txtfields_) orden << c;
    orden << cmbPeriodicidad_ << cmbGrupo_ << cmbModelo_ << cmbTop_ << lstComprobantes_ << cmdTodos_;
    for (int i = 0; i + 1 < orden.size(); ++i) setTabOrder(orden[i], orden[i + 1]);

    for (CampoTexto* c : txtfields_) {
        connect(c, &CampoTexto::foco, this, &VentanaRanking::txtfields_GotFocus);
        connect(c, &CampoTexto::teclaAbajo, this, &VentanaRanking::teclaEnCampo);
        connect(c, &CampoTexto::teclaPresionada, this, &VentanaRanking::txtfields_KeyPress);
        connect(c, &CampoTexto::ratonAbajo, this, &VentanaRanking::txtfields_MouseDown);
    }
    connect(barra_, &BarraComandos::BotonPresionado, this, &VentanaRanking::barraComandos_BotonPresionado);

    // Key preview: every key pressed anywhere in the window passes through
    // eventFilter before the control that has the focus sees it.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void VentanaRanking::conectaCambios() {
    for (CampoTexto* c : txtfields_) connect(c, &QLineEdit::textEdited, this, [this] { marcaCambio(); });
    for (QComboBox* c : {cmbPeriodicidad_, cmbGrupo_, cmbModelo_, cmbTop_}) {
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
    connect(lstComprobantes_, &QListWidget::itemChanged, this, [this] { marcaCambio(); });
}

void VentanaRanking::marcaCambio() {
    if (edicion_ && cargando_ == 0) cambiosPendientes_ = true;
}

int VentanaRanking::IndiceLista(const QComboBox* combo) {
    if (combo->property("escrito").toBool()) return -1;
    return combo->currentIndex();
}

CampoTexto* VentanaRanking::campo(const QString& columna) const {
    const int i = Controles::IndiceCampo(columna, txtfields_);
    if (i < 0 || i >= txtfields_.size())
        throw ErrorRC(ErrorRC::FueraDeRango, QStringLiteral("No hay campo de texto para la columna «%1».").arg(columna));
    return txtfields_[i];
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
    if (objeto == cmbGrupo_ || objeto == cmbPeriodicidad_ || objeto == cmbModelo_)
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

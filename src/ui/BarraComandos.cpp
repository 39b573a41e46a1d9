/*
 * Builds the command bar from the kBotones table and sends every press, whether a click or a key,
 * through presiona, which emits BotonPresionado with the button's key text. Each button's enabled
 * state is kept twice: in habilitados_, which the property getters report, and in the widget
 * itself. A press reports only when both allow it. A row's position in kBotones is the button's
 * index in botones_, habilitados_ and the eight accessor pairs at the end, from 0 for NUEVO to 7
 * for CERRAR.
 */
#include "BarraComandos.h"
#include "IconosPrograma.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace {
struct DefBoton {
    const char* clave;    // the key text the signal carries
    const char* titulo;   // caption under the icon
    const char* atajo;    // the key as the tooltip names it
    // ProcesaTecla compares this with the key it is handed, and the first row with that key wins.
    int tecla;            // Qt::Key
    bool separadorAntes;  // a thin line before the button
};
// Order on the bar: the blank-definition commands, the editing commands, then
// the two ways out, each group parted by a line.
constexpr DefBoton kBotones[] = {
    {"NUEVO", "Nuevo", "F2", Qt::Key_F2, false},
    {"CONSULTAR", "Consultar", "F3", Qt::Key_F3, false},
    {"PLANILLA", "Planilla", "F4", Qt::Key_F4, false},
    {"GRABAR", "Grabar", "F5", Qt::Key_F5, true},
    {"BORRAR", "Borrar", "F6", Qt::Key_F6, false},
    {"REPORTE", "Reporte", "F7", Qt::Key_F7, false},
    {"CANCELAR", "Cancelar", "Esc", Qt::Key_Escape, true},
    {"CERRAR", "Cerrar", "F10", Qt::Key_F10, false},
};
constexpr int kIconoPx = 16;
}  // namespace

BarraComandos::BarraComandos(QWidget* parent) : QWidget(parent) {
    // A row added to or removed from kBotones without changing kCantidad stops the build here,
    // before botones_ or habilitados_ could be indexed past their ends.
    static_assert(std::size(kBotones) == kCantidad);
    setObjectName(QStringLiteral("barraComandos"));
    setFocusPolicy(Qt::NoFocus);
    // The caption font the bar was designed with: a small dialog font.
    QFont f = font();
    f.setPointSizeF(8.25);
    setFont(f);

    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(2, 1, 2, 2);
    fila->setSpacing(1);
    // Gives every button the same minimum width: the pixel width of the caption "Consultar" plus
    // 12, and never less than 60.
    const int ancho = qMax(60, fontMetrics().horizontalAdvance(QStringLiteral("Consultar")) + 12);
    for (int i = 0; i < kCantidad; ++i) {
        const DefBoton& d = kBotones[i];
        // The flagged rows, GRABAR and CANCELAR, start the second and third groups.
        if (d.separadorAntes) {
            auto* linea = new QFrame(this);
            linea->setFrameShape(QFrame::VLine);
            linea->setFrameShadow(QFrame::Sunken);
            linea->setContentsMargins(2, 4, 2, 4);
            fila->addWidget(linea);
        }
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(d.clave));
        b->setText(QString::fromUtf8(d.titulo));
        // For example "Grabar (F5)"; the caption under the icon never shows the key.
        b->setToolTip(QStringLiteral("%1 (%2)").arg(QString::fromUtf8(d.titulo), QLatin1String(d.atajo)));
        b->setIcon(IconosPrograma::icono(QLatin1String(d.clave)));
        b->setIconSize(QSize(kIconoPx, kIconoPx));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(true);
        b->setMinimumWidth(ancho);
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        // Every button starts disabled, matching habilitados_, which starts all false; only the
        // property setters turn one on.
        b->setEnabled(false);
        // The index is captured by value, and presiona checks again whether the button may report.
        connect(b, &QToolButton::clicked, this, [this, i] { presiona(i); });
        botones_[i] = b;
        fila->addWidget(b);
    }
    fila->addStretch(1);
}

QStringList BarraComandos::claves() {
    QStringList r;
    for (const DefBoton& d : kBotones) r << QLatin1String(d.clave);
    return r;
}

// The text is trimmed and compared without regard to case, so " grabar " gives 3 and any other
// text gives -1.
int BarraComandos::indiceDe(const QString& clave) const {
    const QString c = clave.trimmed();
    for (int i = 0; i < kCantidad; ++i)
        if (c.compare(QLatin1String(kBotones[i].clave), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QToolButton* BarraComandos::boton(const QString& clave) const {
    const int i = indiceDe(clave);
    return i < 0 ? nullptr : botones_[i];
}

// Keeps the flag and the widget in step. i must lie in 0..kCantidad-1, which the accessors below
// always pass.
void BarraComandos::habilita(int i, bool v) {
    habilitados_[i] = v;
    botones_[i]->setEnabled(v);
}

void BarraComandos::presiona(int i) {
    // A button that the bar or the window has disabled never reports.
    if (!habilitados_[i] || !botones_[i]->isEnabled()) return;
    // A local copy is made because the signal takes a non-const reference: a receiver may change
    // it, and the change goes no further.
    QString clave = QLatin1String(kBotones[i].clave);
    Q_EMIT BotonPresionado(clave);
}

// Example: F5 with GRABAR enabled sets tecla to 0 and then emits BotonPresionado("GRABAR"). F5
// with GRABAR disabled, or a key no button has, leaves tecla as it was for the window to handle.
void BarraComandos::ProcesaTecla(int& tecla) {
    for (int i = 0; i < kCantidad; ++i) {
        if (kBotones[i].tecla != tecla) continue;
        if (!habilitados_[i] || !botones_[i]->isEnabled()) return;
        tecla = 0;
        presiona(i);
        return;
    }
}

double BarraComandos::StyleBar() const { return estilo_; }

void BarraComandos::setStyleBar(double estilo) {
    // Any value other than 0 counts as flat, so 2.5 is stored as 1.
    estilo_ = estilo == 0 ? 0 : 1;
    // Auto-raise draws a button's frame only while the mouse is over it, so style 1 gives flat
    // buttons and 0 gives framed ones.
    for (QToolButton* b : botones_) b->setAutoRaise(estilo_ != 0);
    update();
}

void BarraComandos::paintEvent(QPaintEvent*) {
    // A thin line under the bar parts it from the window's fields.
    QPainter p(this);
    // A Mid line on the second-to-last row and a Light line on the last row give a sunken groove
    // along the bottom edge.
    const int y = height() - 1;
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(0, y - 1, width(), y - 1);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(0, y, width(), y);
}

// The indices follow the rows of kBotones: 0 is NUEVO and 7 is CERRAR.
bool BarraComandos::nuevoenabled() const { return habilitado(0); }
void BarraComandos::setNuevoenabled(bool v) { habilita(0, v); }
bool BarraComandos::consultaenabled() const { return habilitado(1); }
void BarraComandos::setConsultaenabled(bool v) { habilita(1, v); }
bool BarraComandos::planillaenabled() const { return habilitado(2); }
void BarraComandos::setPlanillaenabled(bool v) { habilita(2, v); }
bool BarraComandos::grabarenabled() const { return habilitado(3); }
void BarraComandos::setGrabarenabled(bool v) { habilita(3, v); }
bool BarraComandos::borrarenabled() const { return habilitado(4); }
void BarraComandos::setBorrarenabled(bool v) { habilita(4, v); }
bool BarraComandos::reporteenabled() const { return habilitado(5); }
void BarraComandos::setReporteenabled(bool v) { habilita(5, v); }
bool BarraComandos::cancelarenabled() const { return habilitado(6); }
void BarraComandos::setCancelarenabled(bool v) { habilita(6, v); }
bool BarraComandos::cerrarenabled() const { return habilitado(7); }
void BarraComandos::setCerrarenabled(bool v) { habilita(7, v); }

/*
 * Implements the program's user-interaction calls with Qt widgets: message boxes, an error dialog
 * with Anular/Reintentar/Omitir, a progress window, a filterable pick list, a date picker and a
 * read-only table, and it hands off to the preview and detail windows. Each dialog runs with
 * exec() under the parent chosen by padreDialogo, so a caller waits for the answer. The progress
 * window is the only state kept between calls. progresoInicia or progresoAvanza creates it and
 * holds it in progreso_, a long run polls progresoAvanza, and progresoCierra destroys it.
 */
#include "InteraccionQt.h"
#include "base/ErrorRC.h"
#include "base/Fechas.h"
#include "ui/VentanaDetalle.h"
#include "ui/VistaPrevia.h"
#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

// ------------------------------------------------------------ progress window

class VentanaProgreso : public QDialog {
public:
    // Application-modal but opened with show(), not exec(). Input to other windows is blocked
    // while the caller's loop keeps running, and that loop lets events through in avanza.
    VentanaProgreso(QWidget* padre, const QString& titulo) : QDialog(padre) {
        setObjectName(QStringLiteral("VentanaProgreso"));
        setWindowTitle(titulo);
        setWindowModality(Qt::ApplicationModal);
        auto* v = new QVBoxLayout(this);
        item_ = new QLabel(this);
        QFont negrita = item_->font();
        negrita.setBold(true);
        item_->setFont(negrita);
        linea1_ = new QLabel(this);
        linea2_ = new QLabel(this);
        // Plain text, so item names containing "<" or "&" show literally.
        for (QLabel* l : {item_, linea1_, linea2_}) l->setTextFormat(Qt::PlainText);
        barra_ = new QProgressBar(this);
        // A range of 0..0 makes the bar a moving busy indicator.
        barra_->setRange(0, 0);  // busy: the run does not know its length
        barra_->setTextVisible(false);
        cancelar_ = new QPushButton(QStringLiteral("Cancelar"), this);
        cancelar_->setObjectName(QStringLiteral("Cancelar"));
        connect(cancelar_, &QPushButton::clicked, this, [this] { pideCancelar(); });
        v->addWidget(item_);
        v->addWidget(linea1_);
        v->addWidget(linea2_);
        v->addWidget(barra_);
        auto* h = new QHBoxLayout;
        h->addStretch(1);
        h->addWidget(cancelar_);
        v->addLayout(h);
        setMinimumWidth(400);
    }

    // Label updates and processEvents happen at most once per 50 ms; reloj_ is invalid on the
    // first call, so that call always updates. processEvents is where a Cancel click gets
    // delivered. Example: with calls every 10 ms, about every fifth call refreshes, and a click is
    // seen at the next refresh. A cancellation is reported once: the flag is cleared and the
    // button re-enabled, so a later press reports again.
    bool avanza(const QString& item, const QString& l1, const QString& l2) {
        if (!isVisible()) muestra();
        if (!reloj_.isValid() || reloj_.elapsed() >= 50) {
            item_->setText(item);
            linea1_->setText(l1);
            linea2_->setText(l2);
            QCoreApplication::processEvents();
            reloj_.restart();
        }
        if (!cancelado_) return false;
        cancelado_ = false;
        cancelar_->setEnabled(true);
        return true;
    }

    void muestra() {
        show();
        raise();
        activateWindow();
    }

    // Escape requests cancellation instead of hiding the dialog, so the window stays until
    // progresoCierra.
    void reject() override { pideCancelar(); }

protected:
    // The close box is ignored as a close and treated as a Cancel press.
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        pideCancelar();
    }

private:
    // The button stays disabled from the press until avanza reports it, which shows the request is
    // pending.
    void pideCancelar() {
        cancelado_ = true;
        cancelar_->setEnabled(false);
    }
    QLabel *item_, *linea1_, *linea2_;
    QProgressBar* barra_;
    QPushButton* cancelar_;
    QElapsedTimer reloj_;
    bool cancelado_ = false;
};

namespace {

// ------------------------------------------------------------ error dialog

class DialogoError : public QDialog {
public:
    // The title is the procedure name, and the body shows the error number and description. Native
    // errors from the data source follow, one line each.
    DialogoError(QWidget* padre, const ErrorRC& error, const QString& procedimiento) : QDialog(padre) {
        setObjectName(QStringLiteral("DialogoError"));
        setWindowTitle(procedimiento);
        auto* v = new QVBoxLayout(this);
        auto* h = new QHBoxLayout;
        auto* icono = new QLabel(this);
        const int lado = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icono->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(lado, lado));
        icono->setAlignment(Qt::AlignTop);
        h->addWidget(icono);
        auto* textos = new QVBoxLayout;
        auto* numero = new QLabel(QStringLiteral("Error %1").arg(error.Number()), this);
        QFont negrita = numero->font();
        negrita.setBold(true);
        numero->setFont(negrita);
        auto* descripcion = new QLabel(error.Description(), this);
        descripcion->setObjectName(QStringLiteral("descripcion"));
        descripcion->setTextFormat(Qt::PlainText);
        descripcion->setWordWrap(true);
        descripcion->setTextInteractionFlags(Qt::TextSelectableByMouse);
        descripcion->setMinimumWidth(320);
        textos->addWidget(numero);
        textos->addWidget(descripcion);
        if (!error.nativos().isEmpty()) {
            textos->addWidget(new QLabel(QStringLiteral("Errores del origen de datos:"), this));
            auto* lista = new QPlainTextEdit(this);
            lista->setReadOnly(true);
            QStringList lineas;
            for (const ErrorNativo& n : error.nativos())
                lineas << QStringLiteral("%1 [%2] %3").arg(n.NativeError).arg(n.SQLState, n.Description);
            lista->setPlainText(lineas.join(u'\n'));
            // Tall enough for about four lines; longer lists scroll.
            lista->setMaximumHeight(lista->fontMetrics().lineSpacing() * 4 + 12);
            textos->addWidget(lista);
        }
        h->addLayout(textos, 1);
        v->addLayout(h);
        auto* botones = new QDialogButtonBox(this);
        // Each button ends the dialog with its Respuesta code as exec()'s result. Anular is the
        // default, so Enter aborts.
        const struct { const char* texto; int codigo; } opciones[] = {
            {"Anular", Respuesta::Abortar}, {"Reintentar", Respuesta::Reintentar}, {"Omitir", Respuesta::Ignorar}};
        for (const auto& o : opciones) {
            auto* b = botones->addButton(QLatin1String(o.texto), QDialogButtonBox::ActionRole);
            b->setObjectName(QLatin1String(o.texto));
            const int codigo = o.codigo;
            connect(b, &QPushButton::clicked, this, [this, codigo] { done(codigo); });
            if (codigo == Respuesta::Abortar) b->setDefault(true);
        }
        v->addWidget(botones);
    }
    // Escape and the close box abort, as the first button does.
    void reject() override { done(Respuesta::Abortar); }
};

// ------------------------------------------------------------ tables

QTableWidget* nuevaTabla(QWidget* padre, const QStringList& columnas, const QList<QStringList>& filas) {
    // The column count is the larger of the header count and the longest row. Example: two headers
    // and a row of three values give three columns, the third with a blank header. Shorter rows
    // get empty cells through value(c).
    int ncol = columnas.size();
    for (const QStringList& f : filas) ncol = qMax(ncol, static_cast<int>(f.size()));
    auto* t = new QTableWidget(static_cast<int>(filas.size()), ncol, padre);
    t->setObjectName(QStringLiteral("tabla"));
    QStringList titulos = columnas;
    while (titulos.size() < ncol) titulos << QString();
    t->setHorizontalHeaderLabels(titulos);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setAlternatingRowColors(true);
    t->setWordWrap(false);
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
    t->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    t->horizontalHeader()->setHighlightSections(false);
    for (int r = 0; r < filas.size(); ++r) {
        for (int c = 0; c < ncol; ++c) {
            auto* it = new QTableWidgetItem(filas[r].value(c));
            it->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            // Column 0 keeps the row's position in filas, so the caller's index can still be
            // recovered after the pick list hides rows.
            if (c == 0) it->setData(Qt::UserRole, r);
            t->setItem(r, c, it);
        }
    }
    t->resizeColumnsToContents();
    // Adds 12 px to each column after fitting it to its contents.
    for (int c = 0; c < ncol; ++c) t->setColumnWidth(c, t->columnWidth(c) + 12);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// A comfortable first size for a dialog around a table.
QSize tamanoPara(QTableWidget* t, int filasVisibles) {
    // Every column counts as at least 60 px. Example: widths 50, 120 and 200 give 40+60+120+200 =
    // 420, inside the 420..900 clamp.
    int ancho = 40;
    for (int c = 0; c < t->columnCount(); ++c) ancho += qMax(t->columnWidth(c), 60);
    ancho = qBound(420, ancho, 900);
    // Between 6 and 16 rows are counted, plus the header and 110 px for the filter box, footer and
    // margins.
    const int alto = t->horizontalHeader()->sizeHint().height() +
                     t->verticalHeader()->defaultSectionSize() * qBound(6, filasVisibles, 16) + 110;
    return {ancho, alto};
}

// ------------------------------------------------------------ pick list

class ListaEleccion : public QDialog {
public:
    ListaEleccion(QWidget* padre, const QString& titulo, const QStringList& columnas, const QList<QStringList>& filas)
        : QDialog(padre) {
        setObjectName(QStringLiteral("ListaEleccion"));
        setWindowTitle(titulo);
        auto* v = new QVBoxLayout(this);
        filtro_ = new QLineEdit(this);
        filtro_->setObjectName(QStringLiteral("filtro"));
        filtro_->setPlaceholderText(QStringLiteral("Buscar..."));
        filtro_->setClearButtonEnabled(true);
        tabla_ = nuevaTabla(this, columnas, filas);
        tabla_->setTabKeyNavigation(false);
        cuenta_ = new QLabel(this);
        auto* botones = new QDialogButtonBox(this);
        auto* aceptar = botones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
        botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
        aceptar->setDefault(true);
        connect(aceptar, &QPushButton::clicked, this, [this] { elige(); });
        connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* pie = new QHBoxLayout;
        pie->addWidget(cuenta_, 1);
        pie->addWidget(botones);
        v->addWidget(filtro_);
        v->addWidget(tabla_, 1);
        v->addLayout(pie);

        claves_.reserve(filas.size());
        // Each row's search text is its cells joined by the 0x1f separator and case-folded, so a
        // query never matches across the boundary between two cells.
        for (const QStringList& f : filas) claves_ << f.join(QChar(0x1f)).toCaseFolded();
        connect(filtro_, &QLineEdit::textChanged, this, [this](const QString& t) { filtra(t); });
        connect(tabla_, &QTableWidget::doubleClicked, this, [this](const QModelIndex& i) {
            tabla_->setCurrentCell(i.row(), 0);
            elige();
        });
        // Both widgets are filtered so keys can be steered between them in eventFilter.
        filtro_->installEventFilter(this);
        tabla_->installEventFilter(this);
        // Run once with no text, to select the first row and set the row count before the dialog
        // shows.
        filtra(QString());
        resize(tamanoPara(tabla_, static_cast<int>(filas.size())));
        filtro_->setFocus();
    }

    int elegida() const { return elegida_; }

protected:
    // Enter in either widget picks the current row. Arrow and page keys typed in the filter box
    // move the table's selection, and printable keys typed in the table without Ctrl or Alt go
    // into the filter box. The same event object is forwarded in both cases.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(o, e);
        auto* k = static_cast<QKeyEvent*>(e);
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            elige();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (o == filtro_) {
                QCoreApplication::sendEvent(tabla_, k);
                return true;
            }
            break;
        default:
            // Typing in the table goes on in the filter box.
            if (o == tabla_ && !k->text().isEmpty() && k->text().at(0).isPrint() &&
                !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                filtro_->setFocus();
                QCoreApplication::sendEvent(filtro_, k);
                return true;
            }
            break;
        }
        return QDialog::eventFilter(o, e);
    }

private:
    // Substring match on the case-folded text, where an empty filter shows every row. When the
    // current row is hidden or unset, the first visible row becomes current; with no match at all,
    // the selection is cleared. Example: 3 of 10 rows match, so the label reads "3 de 10 filas".
    void filtra(const QString& texto) {
        const QString buscado = texto.trimmed().toCaseFolded();
        int visibles = 0, primera = -1;
        for (int r = 0; r < tabla_->rowCount(); ++r) {
            const bool ve = buscado.isEmpty() || claves_.value(r).contains(buscado);
            tabla_->setRowHidden(r, !ve);
            if (ve) {
                ++visibles;
                if (primera < 0) primera = r;
            }
        }
        const int actual = tabla_->currentRow();
        if (primera >= 0 && (actual < 0 || tabla_->isRowHidden(actual))) tabla_->setCurrentCell(primera, 0);
        if (primera < 0) tabla_->clearSelection();
        cuenta_->setText(visibles == tabla_->rowCount()
                             ? QStringLiteral("%1 filas").arg(visibles)
                             : QStringLiteral("%1 de %2 filas").arg(visibles).arg(tabla_->rowCount()));
    }

    // With no current row, or a hidden one, this does nothing and the dialog stays open. Otherwise
    // it stores the row's original position in filas from the UserRole data.
    void elige() {
        const int r = tabla_->currentRow();
        if (r < 0 || tabla_->isRowHidden(r)) return;
        elegida_ = tabla_->item(r, 0)->data(Qt::UserRole).toInt();
        accept();
    }

    QLineEdit* filtro_;
    QTableWidget* tabla_;
    QLabel* cuenta_;
    QStringList claves_;
    int elegida_ = -1;
};

// Ninguno and any value not listed give NoIcon.
QMessageBox::Icon iconoDe(Icono i) {
    switch (i) {
    case Icono::Critico: return QMessageBox::Critical;
    case Icono::Pregunta: return QMessageBox::Question;
    case Icono::Exclamacion: return QMessageBox::Warning;
    case Icono::Informacion: return QMessageBox::Information;
    case Icono::Ninguno: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

// ------------------------------------------------------------ InteraccionQt

InteraccionQt::~InteraccionQt() { delete progreso_.data(); }

// Prefers the topmost modal dialog, so a message raised from inside another dialog stacks above
// it. Otherwise it uses the owner's window, then whatever window is active.
QWidget* InteraccionQt::padreDialogo() const {
    if (QWidget* m = QApplication::activeModalWidget()) return m;
    if (padre_) return padre_->window();
    return QApplication::activeWindow();
}

// Only two layouts exist. SiNo answers Si or No, and every other Botones value shows a single
// Aceptar button and always returns Aceptar.
int InteraccionQt::mensaje(const QString& texto, const QString& titulo, Botones botones, Icono icono, int defecto) {
    QMessageBox caja(padreDialogo());
    caja.setWindowTitle(titulo);
    caja.setText(texto);
    caja.setTextFormat(Qt::PlainText);
    caja.setIcon(iconoDe(icono));
    if (botones == Botones::SiNo) {
        caja.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        caja.button(QMessageBox::Yes)->setText(QStringLiteral("Sí"));
        caja.button(QMessageBox::No)->setText(QStringLiteral("No"));
        // Only defecto equal to No makes No the default; any other value makes Sí the default.
        caja.setDefaultButton(defecto == Respuesta::No ? QMessageBox::No : QMessageBox::Yes);
        caja.setEscapeButton(QMessageBox::No);
        // Escape, the close box, or anything else besides Yes is reported as No.
        return caja.exec() == QMessageBox::Yes ? Respuesta::Si : Respuesta::No;
    }
    caja.setStandardButtons(QMessageBox::Ok);
    caja.button(QMessageBox::Ok)->setText(QStringLiteral("Aceptar"));
    caja.setDefaultButton(QMessageBox::Ok);
    caja.setEscapeButton(QMessageBox::Ok);
    caja.exec();
    return Respuesta::Aceptar;
}

int InteraccionQt::muestraError(const ErrorRC& error, const QString& procedimiento) {
    DialogoError d(padreDialogo(), error, procedimiento);
    const int r = d.exec();
    // Any result other than Reintentar or Ignorar counts as Abortar.
    return r == Respuesta::Reintentar || r == Respuesta::Ignorar ? r : Respuesta::Abortar;
}

void InteraccionQt::progresoInicia(const QString& titulo) {
    // A window left over from an earlier call is reused and only retitled. Its parent is the
    // owner's window, or none when there is no owner.
    if (!progreso_) progreso_ = new VentanaProgreso(padre_ ? padre_->window() : nullptr, titulo);
    progreso_->setWindowTitle(titulo);
    progreso_->muestra();
    // Lets the window paint before the caller's run takes its first step.
    QCoreApplication::processEvents();
}

bool InteraccionQt::progresoAvanza(const QString& item, const QString& l1, const QString& l2) {
    // Called without progresoInicia, this opens an untitled window first.
    if (!progreso_) progresoInicia(QString());
    return progreso_->avanza(item, l1, l2);
}

void InteraccionQt::progresoCierra() {
    if (!progreso_) return;
    progreso_->hide();
    // Hidden at once, while deletion waits for the event loop. The pointer is cleared so the next
    // progresoInicia builds a new window.
    progreso_->deleteLater();
    progreso_ = nullptr;
}

// Returns the chosen row's index in filas, or -1 for Cancelar, Escape or the close box.
int InteraccionQt::eligeDeLista(const QString& titulo, const QStringList& columnas, const QList<QStringList>& filas) {
    ListaEleccion d(padreDialogo(), titulo, columnas, filas);
    if (d.exec() != QDialog::Accepted) return -1;
    return d.elegida();
}

QString InteraccionQt::seleccionaFecha(const QString& inicial) {
    QDialog d(padreDialogo());
    d.setObjectName(QStringLiteral("SelectorFecha"));
    d.setWindowTitle(QStringLiteral("Fecha"));
    auto* v = new QVBoxLayout(&d);
    auto* cal = new QCalendarWidget(&d);
    cal->setObjectName(QStringLiteral("calendario"));
    // Spanish (Argentina) month and day names, with weeks starting on Monday.
    cal->setLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
    cal->setFirstDayOfWeek(Qt::Monday);
    cal->setGridVisible(true);
    cal->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    const auto fecha = Fechas::parsea(inicial);
    // An empty or unparsable initial text opens the calendar on today.
    cal->setSelectedDate(fecha ? *fecha : QDate::currentDate());
    v->addWidget(cal);
    auto* botones = new QDialogButtonBox(&d);
    auto* hoy = botones->addButton(QStringLiteral("Hoy"), QDialogButtonBox::ResetRole);
    auto* aceptar = botones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    aceptar->setDefault(true);
    // Keeps Enter from pressing Hoy when it has the focus.
    hoy->setAutoDefault(false);
    QObject::connect(hoy, &QPushButton::clicked, cal, [cal] { cal->setSelectedDate(QDate::currentDate()); });
    QObject::connect(botones, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(botones, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    // Enter or a double click on a day picks it.
    QObject::connect(cal, &QCalendarWidget::activated, &d, &QDialog::accept);
    v->addWidget(botones);
    cal->setFocus();
    if (d.exec() != QDialog::Accepted) return QString();
    // Returns the chosen date in the short text form, or an empty string on Cancelar.
    return Fechas::textoCorto(cal->selectedDate());
}

void InteraccionQt::muestraPlanilla(const QString& titulo, const QStringList& columnas, const QList<QStringList>& filas) {
    QDialog d(padreDialogo());
    d.setObjectName(QStringLiteral("Planilla"));
    d.setWindowTitle(titulo);
    auto* v = new QVBoxLayout(&d);
    QTableWidget* t = nuevaTabla(&d, columnas, filas);
    // Replaces the single-row selection nuevaTabla sets with free cell-by-cell multiple selection;
    // the cells stay read-only.
    t->setSelectionBehavior(QAbstractItemView::SelectItems);
    t->setSelectionMode(QAbstractItemView::ExtendedSelection);
    v->addWidget(t, 1);
    auto* pie = new QHBoxLayout;
    pie->addWidget(new QLabel(QStringLiteral("%1 filas").arg(filas.size()), &d), 1);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Close, &d);
    botones->button(QDialogButtonBox::Close)->setText(QStringLiteral("Cerrar"));
    QObject::connect(botones, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    pie->addWidget(botones);
    v->addLayout(pie);
    d.resize(tamanoPara(t, static_cast<int>(filas.size())));
    d.exec();
}

// The preview and detail windows get the same parent rule as the dialogs here.
void InteraccionQt::vistaPrevia(const DocumentoVista& doc) { VistaPrevia::muestra(doc, padreDialogo()); }

void InteraccionQt::muestraDetalle(const DetalleGrupo& d) { VentanaDetalle::muestra(d, padreDialogo()); }

/*
 * Shows a report document page by page in a modal window. DocumentoVista supplies the page count,
 * the page size in points and a pinta callback that draws one page. The window renders the current
 * page into an image sized by the zoom choice and shows it in a scroll area. Buttons and shortcuts
 * turn pages, zoom, print, and save as PDF, per-page PNG, spreadsheet or CSV. The last two need
 * the report data that MaquetaReporte::datosDe returns. When the document provides all five row
 * callbacks, a group's row can be picked with the mouse or the arrows, highlighted on the page and
 * opened through abreGrupo.
 */
#include "VistaPrevia.h"
#include "reporte/MaquetaReporte.h"
#include "reporte/SalidaReporte.h"
#include "base/ErrorRC.h"
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <cmath>

namespace {
// Folder of the last save, offered again in the same session.
QString& ultimaCarpeta() {
    // Function-local static starting at the home folder; pideArchivo overwrites it after each
    // chosen path.
    static QString c = QDir::homePath();
    return c;
}

class Dialogo : public QDialog {
public:
    // Order matters here. creaBarra creates zoom_, which dibuja reads, and estado_ must exist
    // before preparaSeleccion writes to it. irA(0) draws a first time at a provisional size, which
    // showEvent later redraws.
    Dialogo(const DocumentoVista& doc, QWidget* padre, VistaPrevia::PideArchivo pide)
        : QDialog(padre), doc_(doc), datos_(MaquetaReporte::datosDe(doc)), pide_(std::move(pide)) {
        setWindowTitle(QStringLiteral("Vista previa - ") + doc.titulo);
        setModal(true);
        QHBoxLayout* barra = creaBarra();
        creaHoja();
        estado_ = new QLabel;
        estado_->setObjectName(QStringLiteral("estado"));
        estado_->setTextInteractionFlags(Qt::TextSelectableByMouse);

        auto* l = new QVBoxLayout(this);
        l->addLayout(barra);
        l->addWidget(area_, 1);
        l->addWidget(estado_);
        conectaAtajos();
        preparaSeleccion();
        resize(tamanoInicial(padre));
        irA(0);
        area_->setFocus();
    }

protected:
    // The page fits the view once the layout has given the view its size:
    // redrawn after the pending layout of a show or a resize.
    void resizeEvent(QResizeEvent* e) override {
        QDialog::resizeEvent(e);
        // Only the fitting modes (data 0 and -1) depend on the view's size. A fixed percentage
        // keeps its image, and the deferred call lets the layout settle first.
        if (zoom_->currentData().toInt() <= 0) QTimer::singleShot(0, this, [this] { dibuja(); });
    }
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        // The first real viewport size is only known after the show's layout, hence the deferred
        // redraw.
        QTimer::singleShot(0, this, [this] { dibuja(); });
    }

    // A group's row of the report's table: a click selects it, a double
    // click opens its detail; Up/Down move the selection over the groups'
    // rows, Enter opens it.
    bool eventFilter(QObject* o, QEvent* e) override {
        // This filter is installed only by preparaSeleccion, so without the row callbacks clicks
        // and keys take their normal path.
        if (o == hoja_ && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)) {
            const auto* m = static_cast<QMouseEvent*>(e);
            // Other buttons go on to the label untouched.
            if (m->button() != Qt::LeftButton) return false;
            const QPointF punto = puntoEnPagina(m->position());
            const int fila = doc_.filaEn(actual_, punto);
            // A point outside any group's row is passed on, so clicks on headings or blank paper
            // select nothing.
            if (doc_.grupoDeFila(fila).isEmpty()) return false;
            elige(fila);
            // The press before a double click has already selected the row; the double click
            // selects it again and opens it.
            if (e->type() == QEvent::MouseButtonDblClick) abreElegida();
            return true;
        }
        if (o == area_ && e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            // Ctrl and Alt combinations are left alone so window shortcuts such as Ctrl+Home still
            // work.
            if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
            switch (k->key()) {
            case Qt::Key_Down: mueve(+1); return true;
            case Qt::Key_Up: mueve(-1); return true;
            case Qt::Key_Return:
            case Qt::Key_Enter: abreElegida(); return true;
            default: return false;
            }
        }
        return QDialog::eventFilter(o, e);
    }

private:
    // Selection needs all five callbacks; if any one is missing, it is off entirely.
    bool conSeleccion() const { return doc_.abreGrupo && doc_.filaEn && doc_.grupoDeFila && doc_.areasDeFila && doc_.paginaDeFila; }

    void preparaSeleccion() {
        if (!conSeleccion()) return;
        hoja_->installEventFilter(this);
        area_->installEventFilter(this);
        estado_->setText(QStringLiteral("Doble clic o Intro sobre un grupo: las líneas del diario que suman su total "
                                        "(flechas arriba y abajo para elegirlo)."));
    }

    // A point of the page image (hoja_'s coordinates) in page points.
    QPointF puntoEnPagina(const QPointF& enHoja) const {
        const QSizeF pm = hoja_->pixmap().deviceIndependentSize();
        const QSizeF pt = doc_.tamanoPagina;
        // With no image or no page size, the result lies outside every page, so filaEn finds no
        // row.
        if (pm.isEmpty() || pt.isEmpty()) return {-1, -1};
        // This mirrors the drawing: the pixmap is centred in the label and the page is centred in
        // the pixmap. Example: label 1000 px wide, pixmap 800×1100, page 400×550 points, so s = 2
        // and the origin x = 100; a click at x = 300 is page x 100.
        const double s = std::min(pm.width() / pt.width(), pm.height() / pt.height());
        const QPointF origen((hoja_->width() - pm.width()) / 2 + (pm.width() - pt.width() * s) / 2,
                             (hoja_->height() - pm.height()) / 2 + (pm.height() - pt.height() * s) / 2);
        return (enHoja - origen) / s;
    }

    void elige(int fila) {
        fila_ = fila;
        const int pagina = doc_.paginaDeFila(fila);
        // If the row has no area on the shown page and its page is known, the view moves there
        // (irA also redraws). Otherwise, redrawing the current page shows the new highlight.
        if (doc_.areasDeFila(actual_, fila).isEmpty() && pagina >= 0) irA(pagina);
        else dibuja();
        // Runs after drawing because it measures the new pixmap.
        muestraElegida();
        estado_->setText(QStringLiteral("Grupo %1: Intro o doble clic abre sus líneas del diario.").arg(doc_.grupoDeFila(fila)));
    }

    // The next group's row after (or before) the selected one; from the
    // first group's row of the page when none is selected.
    void mueve(int paso) {
        if (!conSeleccion()) return;
        int fila = fila_;
        if (fila < 0) {
            // Rows run on page after page: the scan stops past this page's
            // (looked at every so many rows: finding a row's page reads them all).
            for (int f = 0; fila < 0; ++f) {
                // Checked at f = 0 and every 256 rows after: a negative page (no such row) or a
                // page past the current one ends the scan.
                if (f % 256 == 0 && (doc_.paginaDeFila(f) < 0 || doc_.paginaDeFila(f) > actual_)) break;
                if (!doc_.areasDeFila(actual_, f).isEmpty() && !doc_.grupoDeFila(f).isEmpty()) fila = f;
            }
            if (fila >= 0) elige(fila);
            return;
        }
        // Steps from the selected row while rows still have a page; the first row with a group
        // wins. At either end, nothing changes.
        for (int f = fila + paso; f >= 0 && doc_.paginaDeFila(f) >= 0; f += paso)
            if (!doc_.grupoDeFila(f).isEmpty()) return elige(f);
    }

    // Scrolls the selected row into view.
    void muestraElegida() {
        const QList<QRectF> areas = doc_.areasDeFila(actual_, fila_);
        if (areas.isEmpty()) return;
        const QSizeF pm = hoja_->pixmap().deviceIndependentSize();
        const QSizeF pt = doc_.tamanoPagina;
        // The same scale and vertical offset as puntoEnPagina, turned the other way, to place the
        // row's centre in label coordinates.
        const double s = std::min(pm.width() / pt.width(), pm.height() / pt.height());
        const double y0 = (hoja_->height() - pm.height()) / 2 + (pm.height() - pt.height() * s) / 2;
        const QPointF centro = areas.first().center();
        // The vertical margin is twice the row's height on screen, so the row lands with some
        // context around it.
        area_->ensureVisible(int(hoja_->width() / 2), int(y0 + centro.y() * s), 10, int(areas.first().height() * s * 2));
    }

    void abreElegida() {
        // Enter with no selected row does nothing.
        if (!conSeleccion() || fila_ < 0) return;
        const QString grupo = doc_.grupoDeFila(fila_);
        if (!grupo.isEmpty()) doc_.abreGrupo(grupo);
    }

    // The selected row, drawn over the page (in page points, as pinta draws).
    void pintaElegida(QPainter& p, const QSize& img) const {
        // Draws in page points, scaled and centred on the image the same way as the page, so the
        // highlight lies over the row's text.
        if (fila_ < 0 || !conSeleccion()) return;
        const QSizeF pt = doc_.tamanoPagina;
        const double s = std::min(img.width() / pt.width(), img.height() / pt.height());
        // The saved state undoes the transform, so the grey frame that dibuja draws afterwards is
        // in image pixels.
        p.save();
        p.translate((img.width() - pt.width() * s) / 2, (img.height() - pt.height() * s) / 2);
        p.scale(s, s);
        p.setRenderHint(QPainter::Antialiasing, true);
        for (const QRectF& r : doc_.areasDeFila(actual_, fila_)) {
            // A translucent fill (alpha 60 of 255) keeps the row's text readable under it.
            p.fillRect(r, QColor(0x2f, 0x80, 0xed, 60));
            p.setPen(QPen(QColor(0x2f, 0x80, 0xed), 1.0));
            p.drawRect(r);
        }
        p.restore();
    }

    // Not auto-default, so Enter never clicks the focused button and can reach the page view's
    // filter.
    static QPushButton* boton(const QString& texto, const QString& ayuda = {}) {
        auto* b = new QPushButton(texto);
        if (!ayuda.isEmpty()) b->setToolTip(ayuda);
        b->setAutoDefault(false);
        return b;
    }

    // The zoom choices: the whole page, the page's width, or a size in percent
    // (item data: 0, -1, or the percentage).
    QComboBox* creaZoom() {
        // The item order is what Ctrl+plus and Ctrl+minus step through. Index 0 (the whole page)
        // is the initial choice; one step in gives the page width, the next gives 50 %.
        auto* zoom = new QComboBox;
        zoom->addItem(QStringLiteral("Página entera"), 0);
        zoom->addItem(QStringLiteral("Ancho de página"), -1);
        for (int z : {50, 75, 100, 125, 150, 200}) zoom->addItem(QStringLiteral("%1 %").arg(z), z);
        zoom->setToolTip(QStringLiteral("Tamaño de la página en pantalla (Ctrl+más, Ctrl+menos)"));
        return zoom;
    }

    // The toolbar: pages and zoom on the left, print, save and close on the right.
    QHBoxLayout* creaBarra() {
        anterior_ = boton(QStringLiteral("◀ &Anterior"));
        siguiente_ = boton(QStringLiteral("&Siguiente ▶"));
        pagina_ = new QLabel;
        pagina_->setObjectName(QStringLiteral("pagina"));
        pagina_->setMinimumWidth(110);
        pagina_->setAlignment(Qt::AlignCenter);
        zoom_ = creaZoom();
        auto* imprimir = boton(QStringLiteral("&Imprimir"), QStringLiteral("Imprimir el reporte (Ctrl+P)"));
        auto* pdf = boton(QStringLiteral("Guardar &PDF"), QStringLiteral("Guardar el reporte como PDF (Ctrl+S)"));
        auto* png = boton(QStringLiteral("Guardar P&NG"), QStringLiteral("Guardar cada página como imagen PNG"));
        auto* excel = boton(QStringLiteral("Guardar &Excel"), QStringLiteral("Guardar el reporte como hoja de cálculo (.xlsx)"));
        auto* csv = boton(QStringLiteral("Guardar CS&V"), QStringLiteral("Guardar los datos del reporte como texto separado por punto y coma"));
        // The data can be saved only from a report's own document.
        excel->setEnabled(datos_ != nullptr);
        csv->setEnabled(datos_ != nullptr);
        auto* cerrar = boton(QStringLiteral("&Cerrar"), QStringLiteral("Cerrar la vista previa (Esc)"));

        auto* barra = new QHBoxLayout;
        barra->addWidget(anterior_);
        barra->addWidget(pagina_);
        barra->addWidget(siguiente_);
        barra->addSpacing(16);
        barra->addWidget(zoom_);
        barra->addStretch(1);
        barra->addWidget(imprimir);
        barra->addWidget(pdf);
        barra->addWidget(png);
        barra->addWidget(excel);
        barra->addWidget(csv);
        barra->addSpacing(8);
        barra->addWidget(cerrar);

        // irA clamps the page, so these need no bounds check of their own.
        connect(anterior_, &QPushButton::clicked, this, [this] { irA(actual_ - 1); });
        connect(siguiente_, &QPushButton::clicked, this, [this] { irA(actual_ + 1); });
        connect(zoom_, &QComboBox::currentIndexChanged, this, [this] { dibuja(); });
        connect(imprimir, &QPushButton::clicked, this, [this] { imprime(); });
        connect(pdf, &QPushButton::clicked, this, [this] { guardaPdf(); });
        connect(png, &QPushButton::clicked, this, [this] { guardaPng(); });
        connect(excel, &QPushButton::clicked, this, [this] { guardaXlsx(); });
        connect(csv, &QPushButton::clicked, this, [this] { guardaCsv(); });
        connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);
        return barra;
    }

    // The page, drawn as an image in a scrolling view.
    void creaHoja() {
        // The label fills the scroll area (widgetResizable) and centres the pixmap; puntoEnPagina
        // and muestraElegida depend on that centring.
        hoja_ = new QLabel;
        hoja_->setObjectName(QStringLiteral("hoja"));
        hoja_->setAlignment(Qt::AlignCenter);
        area_ = new QScrollArea;
        area_->setWidget(hoja_);
        area_->setWidgetResizable(true);
        area_->setAlignment(Qt::AlignCenter);
        area_->setBackgroundRole(QPalette::Dark);
        // Strong focus lets the view take clicks and Tab focus, so arrows and Enter reach the
        // filter.
        area_->setFocusPolicy(Qt::StrongFocus);
    }

    // The keys of the window (see VistaPrevia.h).
    void conectaAtajos() {
        // Window-wide, so the keys work whatever widget has focus.
        const auto atajo = [this](const QKeySequence& k, auto f) {
            auto* s = new QShortcut(k, this);
            s->setContext(Qt::WindowShortcut);
            connect(s, &QShortcut::activated, this, f);
        };
        // Steps to the next zoom item, stopping at the last one (200 %).
        const auto acerca = [this] { zoom_->setCurrentIndex(std::min(zoom_->currentIndex() + 1, zoom_->count() - 1)); };
        atajo(QKeySequence(Qt::Key_PageDown), [this] { irA(actual_ + 1); });
        atajo(QKeySequence(Qt::Key_PageUp), [this] { irA(actual_ - 1); });
        atajo(QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { irA(0); });
        // With no pages this asks for page -1, which irA turns into page 0.
        atajo(QKeySequence(Qt::CTRL | Qt::Key_End), [this] { irA(doc_.paginas - 1); });
        atajo(QKeySequence::Print, [this] { imprime(); });
        atajo(QKeySequence::Save, [this] { guardaPdf(); });
        atajo(QKeySequence::ZoomIn, acerca);
        // A second binding for Ctrl with the plus key, beside the platform's ZoomIn.
        atajo(QKeySequence(Qt::CTRL | Qt::Key_Plus), acerca);
        atajo(QKeySequence::ZoomOut, [this] { zoom_->setCurrentIndex(std::max(zoom_->currentIndex() - 1, 0)); });
    }

    // 1100 × 820, or nine tenths of the screen when it is smaller.
    static QSize tamanoInicial(const QWidget* padre) {
        QSize tam(1100, 820);
        // Uses the parent's screen, else the primary one; with no screen at all, the fixed size
        // stays. Example: 1280×720 available gives 1152×648.
        if (const QScreen* pantalla = padre ? padre->screen() : QGuiApplication::primaryScreen()) {
            const QRect disp = pantalla->availableGeometry();
            tam = tam.boundedTo(QSize(disp.width() * 9 / 10, disp.height() * 9 / 10));
        }
        return tam;
    }

    void irA(int pagina) {
        // With zero pages everything falls to page 0: the label reads "Página 0 de 0" and both
        // buttons are disabled.
        if (doc_.paginas <= 0) pagina = 0;
        else pagina = std::clamp(pagina, 0, doc_.paginas - 1);
        actual_ = pagina;
        pagina_->setText(QStringLiteral("Página %1 de %2").arg(doc_.paginas ? actual_ + 1 : 0).arg(doc_.paginas));
        anterior_->setEnabled(actual_ > 0);
        siguiente_->setEnabled(actual_ < doc_.paginas - 1);
        dibuja();
        // A new page starts at its top.
        area_->verticalScrollBar()->setValue(0);
    }

    void dibuja() {
        // Nothing to draw leaves whatever pixmap the label already had.
        if (!doc_.pinta || doc_.paginas <= 0 || doc_.tamanoPagina.isEmpty()) return;
        const QSizeF pt = doc_.tamanoPagina;
        // 24 px is kept free so the fitted page does not touch the viewport's edges.
        const QSize vista = area_->viewport()->size() - QSize(24, 24);
        const int modo = zoom_->currentData().toInt();
        // Falls back to 96 dpi when the widget reports none.
        const double dpiPantalla = logicalDpiX() > 0 ? logicalDpiX() : 96;
        double escala;  // screen pixels per point
        // The whole page fits both sides; the page width leaves room for the vertical scrollbar a
        // longer page will bring. A percentage is relative to the page's real size at 72 points
        // per inch: 100 % at 96 dpi is 1.333 px per point, so a page 595 points wide is about 793
        // px.
        if (modo == 0) escala = std::min(vista.width() / pt.width(), vista.height() / pt.height());
        else if (modo < 0) escala = (vista.width() - area_->verticalScrollBar()->sizeHint().width()) / pt.width();
        else escala = modo / 100.0 * dpiPantalla / 72.0;
        // At least 0.2 px per point, so a tiny viewport still yields a usable image.
        escala = std::max(escala, 0.2);
        const qreal dpr = devicePixelRatioF();
        // The image has physical pixels: at a device pixel ratio of 2, each logical pixel gets
        // four. setDevicePixelRatio below makes it show at logical size.
        QImage img(QSize(qRound(pt.width() * escala * dpr), qRound(pt.height() * escala * dpr)), QImage::Format_ARGB32_Premultiplied);
        // Dots per metre are dpi divided by 0.0254 m per inch, times the ratio: 96 dpi at ratio 1
        // gives 3780.
        const int dpm = qRound(dpiPantalla * dpr / 0.0254);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        img.fill(Qt::white);
        {
            // The painter is scoped so it finishes before the image is converted to a pixmap.
            QPainter p(&img);
            doc_.pinta(p, actual_);
            // The highlight goes over the page, and the frame is drawn last so neither covers it.
            pintaElegida(p, img.size());
            p.setPen(QColor(0x90, 0x90, 0x90));
            p.drawRect(img.rect().adjusted(0, 0, -1, -1));
        }
        img.setDevicePixelRatio(dpr);
        hoja_->setPixmap(QPixmap::fromImage(img));
    }

    QString nombreSugerido(const QString& extension) const {
        QString n = doc_.titulo;
        // Runs of characters that file names cannot hold become one underscore, spaces are
        // collapsed, and an empty result falls back to "reporte".
        n.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]+")), QStringLiteral("_"));
        n = n.simplified();
        if (n.isEmpty()) n = QStringLiteral("reporte");
        return QDir(ultimaCarpeta()).filePath(n + extension);
    }

    QString pideArchivo(const QString& titulo, const QString& filtro, const QString& extension) {
        QString ruta = pide_ ? pide_(titulo, nombreSugerido(extension), filtro)
                             : QFileDialog::getSaveFileName(this, titulo, nombreSugerido(extension), filtro);
        // An empty answer means cancel, and the remembered folder is left alone.
        if (ruta.isEmpty()) return {};
        // The extension is added when it is missing, in any case: "x" becomes "x.pdf", and "x.PDF"
        // is kept.
        if (!ruta.endsWith(extension, Qt::CaseInsensitive)) ruta += extension;
        ultimaCarpeta() = QFileInfo(ruta).absolutePath();
        return ruta;
    }

    void avisa(const ErrorRC& e) {
        // A failed output only shows this message; the window stays open on the same page.
        Interaccion::actual().mensaje(e.Description(), QStringLiteral("Vista previa"), Botones::Aceptar, Icono::Exclamacion);
    }

    void guardaPdf() {
        const QString ruta = pideArchivo(QStringLiteral("Guardar el reporte como PDF"), QStringLiteral("Documentos PDF (*.pdf)"),
                                         QStringLiteral(".pdf"));
        if (ruta.isEmpty()) return;
        try {
            SalidaReporte::pdf(doc_, ruta);
            estado_->setText(QStringLiteral("Guardado en %1").arg(QDir::toNativeSeparators(ruta)));
        } catch (const ErrorRC& e) { avisa(e); }
    }

    void guardaPng() {
        const QString ruta = pideArchivo(QStringLiteral("Guardar el reporte como PNG"), QStringLiteral("Imágenes PNG (*.png)"),
                                         QStringLiteral(".png"));
        if (ruta.isEmpty()) return;
        try {
            // One file per page may be written. The status shows the first file's full path and
            // only the last file's name.
            const QStringList escritos = SalidaReporte::png(doc_, ruta);
            estado_->setText(escritos.size() == 1
                                 ? QStringLiteral("Guardado en %1").arg(QDir::toNativeSeparators(ruta))
                                 : QStringLiteral("Guardadas %1 imágenes, una por página: %2 … %3")
                                       .arg(escritos.size())
                                       .arg(QDir::toNativeSeparators(escritos.first()), QFileInfo(escritos.last()).fileName()));
        } catch (const ErrorRC& e) { avisa(e); }
    }

    // The report's data, in the form `guarda` writes (a spreadsheet or CSV).
    void guardaDatos(const QString& titulo, const QString& filtro, const QString& extension,
                     void (*guarda)(const DatosReporte&, const QString&)) {
        // Report data is required; without it the call is a no-op, like the disabled buttons.
        if (!datos_) return;
        const QString ruta = pideArchivo(titulo, filtro, extension);
        if (ruta.isEmpty()) return;
        try {
            // The function pointer picks the format: SalidaReporte::xlsx or SalidaReporte::csv.
            guarda(*datos_, ruta);
            estado_->setText(QStringLiteral("Guardado en %1").arg(QDir::toNativeSeparators(ruta)));
        } catch (const ErrorRC& e) { avisa(e); }
    }
    void guardaXlsx() {
        guardaDatos(QStringLiteral("Guardar el reporte como hoja de cálculo"), QStringLiteral("Libros de Excel (*.xlsx)"),
                    QStringLiteral(".xlsx"), &SalidaReporte::xlsx);
    }
    void guardaCsv() {
        guardaDatos(QStringLiteral("Guardar los datos del reporte como CSV"), QStringLiteral("Archivos CSV (*.csv)"),
                    QStringLiteral(".csv"), &SalidaReporte::csv);
    }

    void imprime() {
        // High resolution, so the printer's own dpi is used rather than the screen's.
        QPrinter impresora(QPrinter::HighResolution);
        impresora.setDocName(doc_.titulo);
        // Offers every page as the range. With zero pages the bounds are still 1 to 1, so the
        // dialog gets a valid range.
        impresora.setFromTo(1, std::max(1, doc_.paginas));
        QPrintDialog dialogo(&impresora, this);
        dialogo.setWindowTitle(QStringLiteral("Imprimir el reporte"));
        dialogo.setMinMax(1, std::max(1, doc_.paginas));
        dialogo.setOption(QAbstractPrintDialog::PrintPageRange, true);
        if (dialogo.exec() != QDialog::Accepted) return;
        // Anything other than an explicit page range clears the range; QPrinter reads 0 to 0 as
        // none set.
        if (impresora.printRange() != QPrinter::PageRange) impresora.setFromTo(0, 0);
        try {
            SalidaReporte::imprime(doc_, impresora);
            // When printing to a file there is no printer name, so the output file's name is
            // shown.
            estado_->setText(QStringLiteral("Enviado a %1").arg(impresora.printerName().isEmpty() ? impresora.outputFileName() : impresora.printerName()));
        } catch (const ErrorRC& e) { avisa(e); }
    }

    // A copy of the document, so the callbacks and sizes stay with the window.
    DocumentoVista doc_;
    std::shared_ptr<const DatosReporte> datos_;  // the report's data (nullptr: not a report)
    VistaPrevia::PideArchivo pide_;               // where to save (empty: the standard dialog)
    int actual_ = 0;
    int fila_ = -1;  // the selected row of the report's table (-1: none)
    QPushButton *anterior_ = nullptr, *siguiente_ = nullptr;
    QLabel *pagina_ = nullptr, *hoja_ = nullptr, *estado_ = nullptr;
    QComboBox* zoom_ = nullptr;
    QScrollArea* area_ = nullptr;
};
}  // namespace

namespace VistaPrevia {
// Blocks in exec until the window closes, and saves through the standard dialog.
void muestra(const DocumentoVista& doc, QWidget* padre) {
    Dialogo d(doc, padre, {});
    d.exec();
}

// Heap-allocated and not shown; the caller decides when to show it and must delete it.
QDialog* crea(const DocumentoVista& doc, QWidget* padre, PideArchivo pide) { return new Dialogo(doc, padre, std::move(pide)); }
}  // namespace VistaPrevia

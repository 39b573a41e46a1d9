/*
 * Builds the modal detail window for one group of a report. The top shows the group, its date
 * range and its line count. Below it is a read-only table of the group's journal lines, fed by a
 * table model that reads the lines in place. The foot has the total, a status text and the
 * buttons. Copying puts SalidaDetalle's tab-separated text on the clipboard: either every line
 * with the total, or only the selected rows. Saving asks for a path through the injected
 * PideArchivo, or the standard dialog, and remembers its folder for the session; failures reach
 * the user through Interaccion. muestra runs the window to its end, and crea hands it back
 * unshown.
 */
#include "VentanaDetalle.h"
#include "base/ErrorRC.h"
#include "base/Fechas.h"
#include "base/Interaccion.h"
#include "reporte/Dibujo.h"
#include "reporte/SalidaDetalle.h"
#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Index of the amount column: its heading and cells are right-aligned, and negative amounts are
// coloured; it matches case 5 in data and the "-000.000.000,00" width sample.
constexpr int ColumnaImporte = 5;

// The lines as a table model: a group can have many of them, none is copied
// into a widget of its own.
class ModeloDetalle : public QAbstractTableModel {
public:
    explicit ModeloDetalle(const DetalleGrupo& d, QObject* padre) : QAbstractTableModel(padre), d_(d) {}
    // A flat table: a valid parent (a child level) has no rows or columns.
    int rowCount(const QModelIndex& p) const override { return p.isValid() ? 0 : int(d_.lineas.size()); }
    int columnCount(const QModelIndex& p) const override { return p.isValid() ? 0 : int(columnasDetalle().size()); }
    QVariant headerData(int s, Qt::Orientation o, int rol) const override {
        if (o == Qt::Horizontal && rol == Qt::DisplayRole) return columnasDetalle().value(s);
        if (o == Qt::Horizontal && rol == Qt::TextAlignmentRole && s == ColumnaImporte)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return QAbstractTableModel::headerData(s, o, rol);
    }
    QVariant data(const QModelIndex& i, int rol) const override {
        // An index past the loaded lines yields no data rather than reading out of range.
        if (!i.isValid() || i.row() >= d_.lineas.size()) return {};
        const LineaDetalle& l = d_.lineas[i.row()];
        if (rol == Qt::TextAlignmentRole)
            return int((i.column() == ColumnaImporte ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        // Amounts that compare below a default Moneda are drawn in the report's negative colour.
        if (rol == Qt::ForegroundRole && i.column() == ColumnaImporte && l.importe < Moneda()) return Dibujo::colorNegativo();
        if (rol != Qt::DisplayRole) return {};
        switch (i.column()) {
        // A line without a valid date shows an empty cell, not a placeholder date.
        case 0: return l.fecha.isValid() ? Fechas::textoCorto(l.fecha) : QString();
        case 1: return l.asiento;
        case 2: return l.cuenta;
        case 3: return l.comprobante;
        case 4: return l.lado();
        case 5: return l.importe.textoEs(2);
        case 6: return l.vendedor;
        }
        // Any column beyond the seven handled above is left empty.
        return {};
    }

private:
    // Refers to the Dialogo's own copy of the group, so the lines are never copied into the model.
    const DetalleGrupo& d_;
};

// Folder of the last detail save, kept for the session. It starts at the home folder and is
// updated in guarda once a path is chosen; this translation unit's copy is separate from the
// preview's.
QString& ultimaCarpeta() {
    static QString c = QDir::homePath();
    return c;
}

class Dialogo : public QDialog {
public:
    // The table must exist before the width is summed. The window is as wide as its columns plus
    // 60 px, at least 720, and 560 high: columns summing to 900 px give 960×560, and columns
    // summing to 500 give 720×560.
    Dialogo(const DetalleGrupo& d, QWidget* padre, VentanaDetalle::PideArchivo pide)
        : QDialog(padre), d_(d), pide_(std::move(pide)) {
        setObjectName(QStringLiteral("VentanaDetalle"));
        setWindowTitle(QStringLiteral("Detalle de %1").arg(d_.nombre()));
        setModal(true);
        auto* l = new QVBoxLayout(this);
        l->addWidget(creaEncabezado());
        l->addWidget(creaTabla(), 1);
        l->addLayout(creaPie());
        conectaAtajos();
        int ancho = 0;
        for (int c = 0; c < tabla_->model()->columnCount(); ++c) ancho += tabla_->columnWidth(c);
        resize(std::max(ancho + 60, 720), 560);
        // Keyboard focus starts in the table, so the arrows and Ctrl+C act on the lines at once.
        tabla_->setFocus();
    }

protected:
    // The table copies its current cell on Ctrl+C by itself: here Ctrl+C
    // copies the selected lines, with headings.
    bool eventFilter(QObject* o, QEvent* e) override {
        // Returning true keeps the table's own single-cell copy from running as well.
        if (o == tabla_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->matches(QKeySequence::Copy)) {
            copia(elegidas());
            return true;
        }
        return QDialog::eventFilter(o, e);
    }

private:
    // Names are HTML-escaped because the label renders rich text.
    QLabel* creaEncabezado() {
        auto* t = new QLabel;
        t->setObjectName(QStringLiteral("encabezado"));
        QString texto = QStringLiteral("<b>%1 %2</b><br>Del %3 al %4 · %5 · importes de cada línea: Debe +, Haber −")
                            .arg(d_.agrupacion.toHtmlEscaped(), d_.nombre().toHtmlEscaped(), Fechas::textoCorto(d_.desde),
                                 Fechas::textoCorto(d_.hasta), cantidad());
        // When the lines were cut short, the note counts the loaded lines, while the count above
        // uses d_.cantidad, the full count.
        if (d_.recortado())
            texto += QStringLiteral("<br><span style='color:#a05a00'>Se muestran las primeras %1 líneas; el total es el de todas.</span>")
                         .arg(Moneda::desdeEntero(d_.lineas.size()).textoEs(0));
        t->setText(texto);
        return t;
    }
    // Exactly one gives the singular; any other count, 0 included, is formatted through Moneda
    // with no decimals.
    QString cantidad() const {
        return d_.cantidad == 1 ? QStringLiteral("1 línea")
                                : QStringLiteral("%1 líneas").arg(Moneda::desdeEntero(d_.cantidad).textoEs(0));
    }

    // Also sets tabla_, which the constructor, the event filter and elegidas all use afterwards.
    QTableView* creaTabla() {
        tabla_ = new QTableView;
        tabla_->setObjectName(QStringLiteral("lineas"));
        // The model is a child of the table, so the view deletes it.
        tabla_->setModel(new ModeloDetalle(d_, tabla_));
        tabla_->installEventFilter(this);
        tabla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tabla_->setSelectionBehavior(QAbstractItemView::SelectRows);
        tabla_->setSelectionMode(QAbstractItemView::ExtendedSelection);
        tabla_->setAlternatingRowColors(true);
        // Tab leaves the table for the buttons instead of walking cell by cell.
        tabla_->setTabKeyNavigation(false);
        tabla_->verticalHeader()->setVisible(false);
        // Row height is the font height plus 6 px.
        tabla_->verticalHeader()->setDefaultSectionSize(tabla_->fontMetrics().height() + 6);
        // Widths as the texts ask: dates, entry numbers, codes and amounts.
        const QFontMetrics m = tabla_->fontMetrics();
        const QString muestras[] = {QStringLiteral("00/00/0000"), QStringLiteral("0000000"), QStringLiteral("0.0.00.000.00"),
                                    QStringLiteral("Comprobante"), QStringLiteral("Haber"), QStringLiteral("-000.000.000,00"),
                                    QStringLiteral("Vendedor")};
        // Each column is as wide as its sample text plus 24 px of padding; the last one also
        // stretches to fill what is left.
        for (int c = 0; c < 7; ++c) tabla_->setColumnWidth(c, m.horizontalAdvance(muestras[c]) + 24);
        tabla_->horizontalHeader()->setStretchLastSection(true);
        // The first cell starts as current when there are lines; an empty group gets no current
        // index.
        if (!d_.lineas.isEmpty()) tabla_->setCurrentIndex(tabla_->model()->index(0, 0));
        return tabla_;
    }

    // The total, then the buttons.
    QHBoxLayout* creaPie() {
        auto* total = new QLabel(QStringLiteral("%1: <b>%2</b>").arg(d_.rotuloTotal(), d_.totalMostrado().textoEs(2)));
        total->setObjectName(QStringLiteral("total"));
        // A negative total gets the same colour as negative amounts in the table.
        if (d_.totalMostrado() < Moneda())
            total->setText(QStringLiteral("%1: <b style='color:%3'>%2</b>")
                               .arg(d_.rotuloTotal(), d_.totalMostrado().textoEs(2), Dibujo::colorNegativo().name()));
        estado_ = new QLabel;
        estado_->setObjectName(QStringLiteral("estado"));
        const auto boton = [](const QString& texto, const QString& ayuda) {
            auto* b = new QPushButton(texto);
            b->setToolTip(ayuda);
            // Without auto-default, Enter does not press whichever button has focus.
            b->setAutoDefault(false);
            return b;
        };
        auto* copiar = boton(QStringLiteral("C&opiar"), QStringLiteral("Copiar todas las líneas y el total (Ctrl+C copia las elegidas)"));
        auto* csv = boton(QStringLiteral("Guardar CS&V"), QStringLiteral("Guardar las líneas como texto separado por punto y coma"));
        auto* excel = boton(QStringLiteral("Guardar &Excel"), QStringLiteral("Guardar las líneas como hoja de cálculo (.xlsx)"));
        auto* cerrar = boton(QStringLiteral("&Cerrar"), QStringLiteral("Cerrar el detalle (Esc)"));
        // An empty row list tells copia to take every line and the total.
        connect(copiar, &QPushButton::clicked, this, [this] { copia({}); });
        connect(csv, &QPushButton::clicked, this, [this] { guarda(QStringLiteral(".csv")); });
        connect(excel, &QPushButton::clicked, this, [this] { guarda(QStringLiteral(".xlsx")); });
        connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);
        auto* pie = new QHBoxLayout;
        pie->addWidget(total);
        pie->addSpacing(12);
        pie->addWidget(estado_, 1);
        for (QPushButton* b : {copiar, csv, excel}) pie->addWidget(b);
        pie->addSpacing(8);
        pie->addWidget(cerrar);
        return pie;
    }

    void conectaAtajos() {
        auto* s = new QShortcut(QKeySequence::Copy, this);
        s->setContext(Qt::WindowShortcut);
        // Window-wide, so Ctrl+C copies the selection even when a button has focus.
        connect(s, &QShortcut::activated, this, [this] { copia(elegidas()); });
    }

    QList<qsizetype> elegidas() const {
        QList<qsizetype> filas;
        // selectedRows lists whole selected rows in the order they were picked. Sorting gives the
        // lines in table order. No selection returns an empty list, which copia reads as every
        // line.
        for (const QModelIndex& i : tabla_->selectionModel()->selectedRows()) filas << i.row();
        std::sort(filas.begin(), filas.end());
        return filas;
    }

    // `filas` empty: every line and the total.
    void copia(const QList<qsizetype>& filas) {
        // The status text then says what was copied, since the clipboard itself gives no feedback.
        QApplication::clipboard()->setText(SalidaDetalle::textoTabulado(d_, filas));
        estado_->setText(filas.isEmpty() ? QStringLiteral("Copiadas todas las líneas y el total")
                                         : QStringLiteral("Copiadas %1 líneas").arg(filas.size()));
    }

    void guarda(const QString& extension) {
        const bool csv = extension == QLatin1String(".csv");
        const QString titulo = csv ? QStringLiteral("Guardar el detalle como CSV") : QStringLiteral("Guardar el detalle como hoja de cálculo");
        const QString filtro = csv ? QStringLiteral("Archivos CSV (*.csv)") : QStringLiteral("Libros de Excel (*.xlsx)");
        // Runs of characters that file names cannot hold become one underscore: a group "A/B: C"
        // is offered as "Detalle A_B_ C".
        QString nombre = QStringLiteral("Detalle %1").arg(d_.grupo.trimmed());
        nombre.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]+")), QStringLiteral("_"));
        const QString sugerido = QDir(ultimaCarpeta()).filePath(nombre + extension);
        QString ruta = pide_ ? pide_(titulo, sugerido, filtro) : QFileDialog::getSaveFileName(this, titulo, sugerido, filtro);
        // An empty answer means cancel: nothing is written and the remembered folder stays.
        if (ruta.isEmpty()) return;
        // The extension is added when it is missing, in any case: "x" becomes "x.csv", "x.CSV" is
        // kept, and "x.txt" becomes "x.txt.csv".
        if (!ruta.endsWith(extension, Qt::CaseInsensitive)) ruta += extension;
        // The folder is remembered before writing, so a failed write still moves it.
        ultimaCarpeta() = QFileInfo(ruta).absolutePath();
        try {
            // Only the group and the path are passed, so the path's extension is all that
            // separates CSV from .xlsx here.
            SalidaDetalle::guarda(d_, ruta);
            estado_->setText(QStringLiteral("Guardado en %1").arg(QDir::toNativeSeparators(ruta)));
        } catch (const ErrorRC& e) {
            // A failed write shows a message titled like this window, and the status text is left
            // unchanged.
            Interaccion::actual().mensaje(e.Description(), windowTitle(), Botones::Aceptar, Icono::Exclamacion);
        }
    }

    // A copy, so the window outlives the group it was given.
    const DetalleGrupo d_;
    VentanaDetalle::PideArchivo pide_;
    QTableView* tabla_ = nullptr;
    QLabel* estado_ = nullptr;
};

}  // namespace

namespace VentanaDetalle {
// Blocks in exec until the window closes, and saves through the standard dialog.
void muestra(const DetalleGrupo& d, QWidget* padre) {
    Dialogo v(d, padre, {});
    v.exec();
}

// Heap-allocated and not shown: the caller decides when to show it and must delete it.
QDialog* crea(const DetalleGrupo& d, QWidget* padre, PideArchivo pide) { return new Dialogo(d, padre, std::move(pide)); }
}  // namespace VentanaDetalle

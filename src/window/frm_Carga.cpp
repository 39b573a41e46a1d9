// The window's load, its fixed lists and voucher types, and the editing
// state's routines (blank definition, edit state, definition recordset).
#include "database/ControlBase.h"
#include "frm_ParametrosRanking.h"
#include "outside/AccesoDatos.h"
#include "outside/Funciones.h"
#include "outside/Interaccion.h"
#include "outside/ui/CampoTexto.h"
#include "outside/ui/Controles.h"
#include "outside/ui/UtilQor.h"
#include "startup/Apariencia.h"
#include "startup/Convencion.h"
#include "startup/ModGlobal.h"
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

namespace {

// Marks the window as being filled by the program, not edited by the user.
struct Cargando {
    // The count rises when a guard is made and falls when it goes out of scope, even when a step
    // throws, so guards can nest. While cargando_ is above zero, the controls are being filled by
    // the program.
    explicit Cargando(int& n) : n_(n) { ++n_; }
    ~Cargando() { --n_; }
    int& n_;
};

const QStringList& periodicidades() {
    static const QStringList l{QStringLiteral("Diario"),     QStringLiteral("Semanal"),
                               QStringLiteral("Quicenal"),   QStringLiteral("Mensual"),
                               QStringLiteral("Trimestral"), QStringLiteral("Semestral"),
                               QStringLiteral("Anual")};
    return l;
}

// The chart models; each text is 43 characters, blanks included.
const QStringList& modelosGrafico() {
    // The trailing blanks pad the shorter texts to the same 43 characters as the longest one, so
    // any edit to one text must keep that width.
    static const QStringList l{
        QStringLiteral("Totalizado por Periodos y Grupos - Lineas  "),
        QStringLiteral("Totalizado por Periodos y Grupos - Listones"),
        QStringLiteral("Totalizado por Periodos y Grupos - Barras  "),
        QStringLiteral("Totalizado por Grupos            - Lineas  "),
        QStringLiteral("Totalizado por Grupos            - Listones"),
        QStringLiteral("Totalizado por Grupos            - Barras  "),
    };
    return l;
}

// The button's caption also holds its state: CmdTodos_Click compares it, ignoring case and
// including the '&', against kDesmarcar to decide whether to untick or tick. The button's text
// must therefore be set only from these two constants.
const QString kDesmarcar = QStringLiteral("&Desmarcar Todos");
const QString kMarcar = QStringLiteral("&Marcar Todos");

}  // namespace

bool frm_ParametrosRanking::Form_Load(const QString& lineaComando, const QString& carpetaPrograma) {
    // Nothing on the window is touched when start-up fails; the connection error is shown with a
    // critical icon and the load reports false.
    if (!ModGlobal::InicioSistema(lineaComando, carpetaPrograma)) {
        Interaccion::actual().mensaje(AccesoDatos::instancia().errorConexion(),
                                      QLatin1String(ModGlobal::TituloPrograma), Botones::Aceptar, Icono::Critico);
        return false;
    }
    // The load's own steps have no handler of their own: a failure is shown
    // and the user may retry it, skip it or stop loading (the window then
    // opens as far as it got).
    Procedimiento p(QStringLiteral("Form_Load"));
    try {
        // The table name has to be set before Inicializa, which prepares the fields for this table
        // and opens the definition recordset on it.
        nombreTabla_ = QStringLiteral("MA_ESTADISTICACTA");
        // (Preparing the form for the utility library needs nothing here.)
        ModGlobal::AspectoVentana(this);
        // These two calls run directly rather than through p.paso, so they are not offered the
        // retry or skip choice the steps below get.
        ControlBase::ControlEstadistica();

        p.paso([&] {
            Cargando c(cargando_);
            cmbPeriodicidad_->clear();
            cmbPeriodicidad_->addItems(periodicidades());
            cmbPeriodicidad_->setEditText(QStringLiteral("Diario"));
            cmbPeriodicidad_->setCurrentIndex(0);
        });
        p.paso([&] {
            Cargando c(cargando_);
            cmbGrupo_->clear();
            cmbGrupo_->addItems({QStringLiteral("Cuenta"), QStringLiteral("Vendedor")});
            cmbGrupo_->setEditText(QStringLiteral("Cuenta"));
            cmbGrupo_->setCurrentIndex(0);
        });
        p.paso([&] {
            Cargando c(cargando_);
            cmbTG_->clear();
            cmbTG_->addItems(modelosGrafico());
            // Index -1 leaves the chart model combo blank, so a fresh window starts with no model
            // chosen.
            cmbTG_->setCurrentIndex(-1);  // no model chosen
        });
        p.paso([&] { CargaCuentasConfiguradas(); });
        p.paso([&] {
            Cargando c(cargando_);
            cmbTop_->clear();
            cmbTop_->addItem(QStringLiteral("Todos"));
            // The numbers as their standard text form: a blank for the sign.
            for (qint16 i = 1; i <= 100; ++i) cmbTop_->addItem(QLatin1Char(' ') + QString::number(i));
            cmbTop_->setCurrentIndex(0);
            cmbTop_->setEditText(QStringLiteral("Todos"));
        });
        // Neither call is wrapped in p.paso: CargaCpte guards its own steps, and Inicializa has
        // its own Procedimiento and handler.
        CargaCpte();
        Inicializa();
    } catch (const Abandono&) {
    }
    return true;
}

void frm_ParametrosRanking::CargaCuentasConfiguradas() {
    campo(QStringLiteral("CuentaD"))->setText(ModGlobal::Cfg(QStringLiteral("TituloClientes")));
    campo(QStringLiteral("CuentaH"))->setText(ModGlobal::Cfg(QStringLiteral("TituloClientes")));
}

void frm_ParametrosRanking::CargaCpte() {
    Cargando c(cargando_);
    pasoSilencioso([&] { lstCpte_->clear(); });
    pasoSilencioso([&] {
        rsCpte_.reset();
        // The previous recordset is released before the new query. If no recordset results, the
        // check below ends the fill with an empty list.
        rsCpte_ = AccesoDatos::instancia().ObtieneRecordset(
            QStringLiteral("Select * from TA_Comprobantes where Codigo <> ? Order By Sistema"),
            {QStringLiteral("\u00FFRS")});
    });
    // With no rows, or no recordset, the list stays empty.
    if (!rsCpte_ || rsCpte_->RecordCount() == 0) return;
    rsCpte_->MoveFirst();
    while (!rsCpte_->Eof()) {
        pasoSilencioso([&] {
            // Example: Descripcion "Factura" with Codigo "A1" becomes "Factura (A1)", and
            // codigoDeEntrada later recovers "A1" from the last parenthesised part.
            const QString texto = Funciones::NoNulo(rsCpte_->Fields(QStringLiteral("Descripcion"))).toString() +
                                  QStringLiteral(" (") +
                                  Funciones::NoNulo(rsCpte_->Fields(QStringLiteral("Codigo"))).toString() +
                                  QStringLiteral(")");
            auto* item = new QListWidgetItem(texto);
            // The ticks, not the selection, carry the chosen voucher types, so each entry must be
            // user-checkable and starts unticked.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            item->setToolTip(texto);
            lstCpte_->addItem(item);
        });
        // Advancing sits outside the step that builds the entry, so the loop moves on to the next
        // row whatever that step did.
        rsCpte_->MoveNext();
    }
}

void frm_ParametrosRanking::CmdTodos_Click() {
    bool desmarcar = false;
    pasoSilencioso([&] { desmarcar = cmdTodos_->text().compare(kDesmarcar, Qt::CaseInsensitive) == 0; });
    for (int i = 0; i < lstCpte_->count(); ++i)
        pasoSilencioso([&] { lstCpte_->item(i)->setCheckState(desmarcar ? Qt::Unchecked : Qt::Checked); });
    pasoSilencioso([&] { cmdTodos_->setText(desmarcar ? kMarcar : kDesmarcar); });
}

void frm_ParametrosRanking::desmarcaComprobantes() {
    Cargando c(cargando_);
    for (int i = 0; i < lstCpte_->count(); ++i) lstCpte_->item(i)->setCheckState(Qt::Unchecked);
}

// ------------------------------------------------------------------ editing state

void frm_ParametrosRanking::AbrirRecordset(const QString& TablaActiva) {
    // If this step is abandoned, rsDefinicion_ keeps whatever it held before, since the assignment
    // happens only after the query returns.
    Procedimiento p(QStringLiteral("Abrir Recordset"));
    try {
        p.paso([&] {
            rsDefinicion_ = AccesoDatos::instancia().ObtieneRecordset(QStringLiteral("SELECT TOP 1 * FROM ") + TablaActiva,
                                                                     {}, true);
        });
    } catch (const Abandono&) {
    }
}

void frm_ParametrosRanking::Inicializa() {
    // An invalid call (error 5) leaves at once, without a message.
    Procedimiento p(QStringLiteral("Inicializa"), [](const ErrorRC& e) {
        // An invalid call leaves Inicializa silently. Any other error is shown, and the user's
        // answer decides whether to retry, skip or stop.
        if (e.Number() == ErrorRC::LlamadaInvalida) return Respuesta::Abortar;
        return Funciones::MuestraError(e, QStringLiteral("Inicializa"));
    });
    try {
        // All four mode flags are cleared first, so a blank definition is neither an insert, an
        // update nor a delete.
        p.paso([&] { agregando_ = borrando_ = modificando_ = grabando_ = false; });
        p.paso([&] {
            Cargando c(cargando_);
            // Clearing the controls and unticking the vouchers share one guard, so the blanking is
            // not taken as a user edit.
            Controles::LimpiaControles(this);
            // The voucher list's ticks are its selection.
            desmarcaComprobantes();
        });
        p.paso([&] { Controles::PreparaCampos(txtfields_, nombreTabla_, AccesoDatos::instancia().CadenaConexion()); });
        p.paso([&] { AbrirRecordset(nombreTabla_); });
        // Editing off enables Nuevo and Cerrar and disables Grabar, Reporte and Borrar.
        p.paso([&] { Habilita_Edicion(false); });
        // A blank definition starts with its name.
        if (isVisible()) txtfields_[0]->setFocus(Qt::OtherFocusReason);
        // What was on screen has been discarded.
        cambiosPendientes_ = false;
    } catch (const Abandono&) {
    }
}

void frm_ParametrosRanking::Habilita_Edicion(bool edicion) {
    for (CampoTexto* c : txtfields_) c->setEnabled(true);
    edicion_ = edicion;
    utilQor1_->setNuevoenabled(!edicion);
    utilQor1_->setCerrarenabled(!edicion);
    utilQor1_->setGrabarenabled(edicion);
    utilQor1_->setReporteenabled(edicion);
    // Cancelar is only ever enabled here; passing false leaves its state as it was.
    if (edicion) utilQor1_->setCancelarenabled(true);
    // Borrar needs both editing on and a stored definition (modificando_); a new name being
    // inserted cannot be deleted.
    utilQor1_->setBorrarenabled(edicion ? modificando_ : false);
}

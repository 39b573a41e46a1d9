// The window's load, its fixed lists and voucher types, and the editing
// state's routines (blank definition, edit state, definition recordset).
#include "datos/Esquema.h"
#include "VentanaRanking.h"
#include "datos/AccesoDatos.h"
#include "base/Funciones.h"
#include "base/Interaccion.h"
#include "ui/CampoTexto.h"
#include "ui/Controles.h"
#include "ui/BarraComandos.h"
#include "ventana/Apariencia.h"
#include "base/Convencion.h"
#include "datos/Sesion.h"
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

namespace {

// Marks the window as being filled by the program, not edited by the user.
struct Cargando {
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

const QString kDesmarcar = QStringLiteral("&Desmarcar Todos");
const QString kMarcar = QStringLiteral("&Marcar Todos");

}  // namespace

bool VentanaRanking::carga(const QString& lineaComando, const QString& carpetaPrograma) {
    if (!Sesion::InicioSistema(lineaComando, carpetaPrograma)) {
        Interaccion::actual().mensaje(AccesoDatos::instancia().errorConexion(),
                                      QLatin1String(Sesion::TituloPrograma), Botones::Aceptar, Icono::Critico);
        return false;
    }
    // The load's own steps have no handler of their own: a failure is shown
    // and the user may retry it, skip it or stop loading (the window then
    // opens as far as it got).
    Procedimiento p(QStringLiteral("Form_Load"));
    try {
        nombreTabla_ = QStringLiteral("MA_ESTADISTICACTA");
        // (Preparing the form for the utility library needs nothing here.)
        Sesion::AspectoVentana(this);
        Esquema::preparaTablas();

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
            cmbModelo_->clear();
            cmbModelo_->addItems(modelosGrafico());
            cmbModelo_->setCurrentIndex(-1);  // no model chosen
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
        CargaCpte();
        Inicializa();
    } catch (const Abandono&) {
    }
    return true;
}

void VentanaRanking::CargaCuentasConfiguradas() {
    campo(QStringLiteral("CuentaD"))->setText(Sesion::Cfg(QStringLiteral("TituloClientes")));
    campo(QStringLiteral("CuentaH"))->setText(Sesion::Cfg(QStringLiteral("TituloClientes")));
}

void VentanaRanking::CargaCpte() {
    Cargando c(cargando_);
    pasoSilencioso([&] { lstComprobantes_->clear(); });
    pasoSilencioso([&] {
        rsCpte_.reset();
        rsCpte_ = AccesoDatos::instancia().ObtieneRecordset(
            QStringLiteral("Select * from TA_Comprobantes where Codigo <> ? Order By Sistema"),
            {QStringLiteral("\u00FFRS")});
    });
    if (!rsCpte_ || rsCpte_->RecordCount() == 0) return;
    rsCpte_->MoveFirst();
    while (!rsCpte_->Eof()) {
        pasoSilencioso([&] {
            const QString texto = Funciones::NoNulo(rsCpte_->Fields(QStringLiteral("Descripcion"))).toString() +
                                  QStringLiteral(" (") +
                                  Funciones::NoNulo(rsCpte_->Fields(QStringLiteral("Codigo"))).toString() +
                                  QStringLiteral(")");
            auto* item = new QListWidgetItem(texto);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            item->setToolTip(texto);
            lstComprobantes_->addItem(item);
        });
        rsCpte_->MoveNext();
    }
}

void VentanaRanking::CmdTodos_Click() {
    bool desmarcar = false;
    pasoSilencioso([&] { desmarcar = cmdTodos_->text().compare(kDesmarcar, Qt::CaseInsensitive) == 0; });
    for (int i = 0; i < lstComprobantes_->count(); ++i)
        pasoSilencioso([&] { lstComprobantes_->item(i)->setCheckState(desmarcar ? Qt::Unchecked : Qt::Checked); });
    pasoSilencioso([&] { cmdTodos_->setText(desmarcar ? kMarcar : kDesmarcar); });
}

void VentanaRanking::desmarcaComprobantes() {
    Cargando c(cargando_);
    for (int i = 0; i < lstComprobantes_->count(); ++i) lstComprobantes_->item(i)->setCheckState(Qt::Unchecked);
}

// ------------------------------------------------------------------ editing state

void VentanaRanking::AbrirRecordset(const QString& TablaActiva) {
    Procedimiento p(QStringLiteral("Abrir Recordset"));
    try {
        p.paso([&] {
            rsDefinicion_ = AccesoDatos::instancia().ObtieneRecordset(QStringLiteral("SELECT TOP 1 * FROM ") + TablaActiva,
                                                                     {}, true);
        });
    } catch (const Abandono&) {
    }
}

void VentanaRanking::Inicializa() {
    // An invalid call (error 5) leaves at once, without a message.
    Procedimiento p(QStringLiteral("Inicializa"), [](const ErrorRC& e) {
        if (e.Number() == ErrorRC::LlamadaInvalida) return Respuesta::Abortar;
        return Funciones::MuestraError(e, QStringLiteral("Inicializa"));
    });
    try {
        p.paso([&] { agregando_ = borrando_ = modificando_ = grabando_ = false; });
        p.paso([&] {
            Cargando c(cargando_);
            Controles::LimpiaControles(this);
            // The voucher list's ticks are its selection.
            desmarcaComprobantes();
        });
        p.paso([&] { Controles::PreparaCampos(txtfields_, nombreTabla_, AccesoDatos::instancia().CadenaConexion()); });
        p.paso([&] { AbrirRecordset(nombreTabla_); });
        p.paso([&] { Habilita_Edicion(false); });
        // A blank definition starts with its name.
        if (isVisible()) txtfields_[0]->setFocus(Qt::OtherFocusReason);
        // What was on screen has been discarded.
        cambiosPendientes_ = false;
    } catch (const Abandono&) {
    }
}

void VentanaRanking::Habilita_Edicion(bool edicion) {
    for (CampoTexto* c : txtfields_) c->setEnabled(true);
    edicion_ = edicion;
    barra_->setNuevoenabled(!edicion);
    barra_->setCerrarenabled(!edicion);
    barra_->setGrabarenabled(edicion);
    barra_->setReporteenabled(edicion);
    if (edicion) barra_->setCancelarenabled(true);
    barra_->setBorrarenabled(edicion ? modificando_ : false);
}

// The window's load, its fixed lists and voucher types, and the editing
// state's routines (blank definition, edit state, definition recordset).
#include "datos/Esquema.h"
#include "VentanaRanking.h"
#include "Internos.h"
#include "datos/AccesoDatos.h"
#include "base/Funciones.h"
#include "base/Interaccion.h"
#include "ranking/Periodos.h"
#include "ui/CampoTexto.h"
#include "ui/Controles.h"
#include "ui/BarraComandos.h"
#include "ventana/Apariencia.h"
#include "base/Convencion.h"
#include "datos/Sesion.h"
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

using Internos::Cargando;

namespace {

const QStringList& grupos() {
    static const QStringList l{QStringLiteral("Cuenta"), QStringLiteral("Vendedor")};
    return l;
}

// The chart models, by the index stored in TipoGrafico: the six totals (each
// text 43 characters, blanks included), then the positions per period.
const QStringList& modelosGrafico() {
    static const QStringList l{
        QStringLiteral("Totalizado por Periodos y Grupos - Lineas  "),
        QStringLiteral("Totalizado por Periodos y Grupos - Listones"),
        QStringLiteral("Totalizado por Periodos y Grupos - Barras  "),
        QStringLiteral("Totalizado por Grupos            - Lineas  "),
        QStringLiteral("Totalizado por Grupos            - Listones"),
        QStringLiteral("Totalizado por Grupos            - Barras  "),
        QStringLiteral("Puestos por Periodo"),
    };
    return l;
}

// "Todos", then 1 to 100 as their standard text form: a blank for the sign.
const QStringList& primeros() {
    static const QStringList l = [] {
        QStringList r{QStringLiteral("Todos")};
        for (qint16 i = 1; i <= 100; ++i) r << QLatin1Char(' ') + QString::number(i);
        return r;
    }();
    return l;
}

const QString kDesmarcar = QStringLiteral("&Desmarcar Todos");
const QString kMarcar = QStringLiteral("&Marcar Todos");

}  // namespace

// On the server, what the runs read of the accounting system is checked once
// at start: a missing table or column is named now, not by a failing run.
// The window opens all the same (definitions can still be kept).
void VentanaRanking::avisaTablasContables() {
    if (AccesoDatos::instancia().motor() != Motor::SQLServer) return;
    pasoSilencioso([&] {
        const QString falta = Esquema::verificaTablasContables();
        if (!falta.isEmpty())
            Interaccion::actual().mensaje(falta, QLatin1String(Sesion::TituloPrograma), Botones::Aceptar, Icono::Exclamacion);
    });
}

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
        Sesion::AspectoVentana(this);
        Esquema::preparaTablas();
        avisaTablasContables();

        p.paso([&] { llenaCombo(comboPeriodicidad_, Periodos::textos()); });
        p.paso([&] { llenaCombo(comboGrupo_, grupos()); });
        p.paso([&] { llenaCombo(comboModelo_, modelosGrafico()); });
        p.paso([&] { llenaCombo(comboComparar_, textosComparar()); });
        p.paso([&] { cargaCuentasConfiguradas(); });
        p.paso([&] { llenaCombo(comboPrimeros_, primeros()); });
        cargaComprobantes();
        limpiaEstado();
    } catch (const Abandono&) {
    }
    return true;
}

// A fixed list into a combo, with its start-up entry chosen.
void VentanaRanking::llenaCombo(QComboBox* combo, const QStringList& entradas) {
    Cargando c(cargando_);
    combo->clear();
    combo->addItems(entradas);
    eligeInicial(combo);
}

// The entry each combo starts with: "Diario", "Cuenta", no chart model,
// "Nada" (no comparison), "Todos".
int VentanaRanking::eleccionInicial(const QComboBox* combo) const { return combo == comboModelo_ ? -1 : 0; }

// The combo back on its start-up entry, shown as chosen (not as typed).
void VentanaRanking::eligeInicial(QComboBox* combo) {
    Cargando c(cargando_);
    const int elegida = combo->count() > 0 ? eleccionInicial(combo) : -1;
    combo->setCurrentIndex(elegida);
    combo->setEditText(elegida >= 0 ? combo->itemText(elegida) : QString());
    combo->setProperty("escrito", false);
}

void VentanaRanking::cargaCuentasConfiguradas() {
    campo(QStringLiteral("CuentaD"))->setText(Sesion::Cfg(QStringLiteral("TituloClientes")));
    campo(QStringLiteral("CuentaH"))->setText(Sesion::Cfg(QStringLiteral("TituloClientes")));
}

void VentanaRanking::cargaComprobantes() {
    Cargando c(cargando_);
    pasoSilencioso([&] { listaComprobantes_->clear(); });
    pasoSilencioso([&] {
        rsComprobantes_.reset();
        rsComprobantes_ = AccesoDatos::instancia().ObtieneRecordset(
            QStringLiteral("Select * from TA_Comprobantes where Codigo <> ? Order By Sistema"),
            {QStringLiteral("\u00FFRS")});
    });
    if (!rsComprobantes_ || rsComprobantes_->RecordCount() == 0) return;
    rsComprobantes_->MoveFirst();
    while (!rsComprobantes_->Eof()) {
        pasoSilencioso([&] {
            const QString texto =
                Funciones::NoNulo(rsComprobantes_->Fields(QStringLiteral("Descripcion"))).toString() +
                QStringLiteral(" (") + Funciones::NoNulo(rsComprobantes_->Fields(QStringLiteral("Codigo"))).toString() +
                QStringLiteral(")");
            auto* item = new QListWidgetItem(texto);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            item->setToolTip(texto);
            listaComprobantes_->addItem(item);
        });
        rsComprobantes_->MoveNext();
    }
}

void VentanaRanking::marcaODesmarcaTodos() {
    bool desmarcar = false;
    pasoSilencioso([&] { desmarcar = botonTodos_->text().compare(kDesmarcar, Qt::CaseInsensitive) == 0; });
    for (int i = 0; i < listaComprobantes_->count(); ++i)
        pasoSilencioso([&] { listaComprobantes_->item(i)->setCheckState(desmarcar ? Qt::Unchecked : Qt::Checked); });
    pasoSilencioso([&] { botonTodos_->setText(desmarcar ? kMarcar : kDesmarcar); });
}

void VentanaRanking::desmarcaComprobantes() {
    Cargando c(cargando_);
    for (int i = 0; i < listaComprobantes_->count(); ++i) listaComprobantes_->item(i)->setCheckState(Qt::Unchecked);
}

// ------------------------------------------------------------------ editing state

void VentanaRanking::abreRecordsetDefinicion(const QString& tabla) {
    Procedimiento p(QStringLiteral("Abrir Recordset"));
    try {
        p.paso([&] {
            rsDefinicion_ = AccesoDatos::instancia().ObtieneRecordset(QStringLiteral("SELECT TOP 1 * FROM ") + tabla, {},
                                                                     true);
        });
    } catch (const Abandono&) {
    }
}

void VentanaRanking::limpiaEstado() {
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
            // The combos are not the helper's: they go back to their start-up entries here.
            for (QComboBox* combo : {comboPeriodicidad_, comboGrupo_, comboModelo_, comboComparar_, comboPrimeros_})
                eligeInicial(combo);
        });
        p.paso([&] { abreRecordsetDefinicion(nombreTabla_); });
        p.paso([&] { habilitaEdicion(false); });
        // A blank definition starts with its name.
        if (isVisible()) campos_[0]->setFocus(Qt::OtherFocusReason);
        // What was on screen has been discarded.
        cambiosPendientes_ = false;
    } catch (const Abandono&) {
    }
}

void VentanaRanking::habilitaEdicion(bool edicion) {
    for (CampoTexto* c : campos_) c->setEnabled(true);
    edicion_ = edicion;
    barra_->setNuevoenabled(!edicion);
    barra_->setCerrarenabled(!edicion);
    barra_->setGrabarenabled(edicion);
    barra_->setReporteenabled(edicion);
    if (edicion) barra_->setCancelarenabled(true);
    barra_->setBorrarenabled(edicion ? modificando_ : false);
}

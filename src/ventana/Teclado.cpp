// Keys, focus and mouse on the text fields, the lookups, and the hand-over
// to the ranking run.
#include "VentanaRanking.h"
#include "datos/AccesoDatos.h"
#include "datos/Consulta.h"
#include "base/Funciones.h"
#include "ui/CampoTexto.h"
#include "ui/Controles.h"
#include "ui/BarraComandos.h"
#include "ranking/Corrida.h"
#include "reporte/Reporte.h"
#include "base/Convencion.h"
#include "datos/Sesion.h"
#include <QComboBox>

namespace {
bool igual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }
bool conTag(const CampoTexto* c) { return !c->Tag().trimmed().isEmpty(); }
}  // namespace

void VentanaRanking::txtfields_GotFocus(int indice) {
    if (indice < 0 || indice >= txtfields_.size()) return;
    campoActual_ = txtfields_[indice];
    indiceActual_ = static_cast<qint16>(indice);
    barra_->setConsultaenabled(conTag(campoActual_));
}

void VentanaRanking::teclaEnCampo(int indice, int& tecla, Qt::KeyboardModifiers) {
    if (indice < 0 || indice >= txtfields_.size()) return;
    CampoTexto* c = txtfields_[indice];
    try {
        int k = tecla;
        if (Controles::EsTeclaAvance(k)) {
            Campo_Valida(c);
            // Moves on from this field, wherever the validation left the focus.
            if (!hayError_) Controles::PasaFoco(c, k);
            tecla = 0;  // the key has done its work
        }
    } catch (const ErrorRC& e) {
        reportaEnEvento(e, QStringLiteral("txtfields_KeyDown"));
    }
    barra_->setConsultaenabled(conTag(c));
}

void VentanaRanking::txtfields_KeyPress(int indice, int& caracter) {
    if (indice < 0 || indice >= txtfields_.size()) return;
    Controles::FiltraTecla(txtfields_[indice], caracter);
}

void VentanaRanking::txtfields_MouseDown(int indice, int boton) {
    if (indice < 0 || indice >= txtfields_.size() || boton != Qt::RightButton) return;
    campoActual_ = txtfields_[indice];
    indiceActual_ = static_cast<qint16>(indice);
    Consulta_Campo();
}

// ------------------------------------------------------------------ lookups

void VentanaRanking::Consulta_Campo() {
    if (!campoActual_) return;
    const QString tag = campoActual_->Tag().trimmed();
    if (tag.isEmpty()) return;
    // A failing query is shown; the user may try it again or give up.
    Procedimiento p(QStringLiteral("Consulta_Campo"));
    try {
        if (igual(tag, "MA_ESTADISTICACTA")) {
            Consulta& c = Consulta::instancia();
            c.Campos.clear();
            c.Campos << QStringLiteral("NOMBRE");
            if (!p.paso([&] {
                    c.Muestra(QStringLiteral("SELECT DISTINCT NOMBRE FROM MA_ESTADISTICACTA WHERE ESRANKING = 1 ORDER BY NOMBRE"),
                              c.Campos, QStringLiteral("Rankings guardados"));
                }))
                return;
            campoActual_->setText(c.Valor().toString().trimmed());
            marcaCambio();
            // As if Enter had been pressed in the field: the name is validated.
            int tecla = Qt::Key_Return;
            teclaEnCampo(campoActual_->indice(), tecla, Qt::NoModifier);
        } else if (igual(tag, "MA_CUENTAS")) {
            Consulta& c = Consulta::instancia();
            c.Campos.clear();
            c.Campos << QStringLiteral("CODIGO");
            if (!p.paso([&] {
                    c.Muestra(QStringLiteral("SELECT CODIGO,DESCRIPCION FROM MA_CUENTAS ORDER BY CODIGO"), c.Campos,
                              QStringLiteral("Cuentas"));
                }))
                return;
            campoActual_->setText(c.Valor().toString().trimmed());
            marcaCambio();
        } else if (igual(tag, "FECHA")) {
            // The picker opens on the last date picked in this run.
            Funciones::SeleccionaFecha(fechaElegida_);
            if (indiceActual_ < 0 || indiceActual_ >= txtfields_.size()) return;
            txtfields_[indiceActual_]->setText(fechaElegida_);
            marcaCambio();
            int tecla = Qt::Key_Return;
            teclaEnCampo(indiceActual_, tecla, Qt::NoModifier);
        }
    } catch (const Abandono&) {
    }
}

// ------------------------------------------------------------------ the run

ParametrosCorrida VentanaRanking::LeeParametros() const {
    ParametrosCorrida p;
    p.nombre = campo(QStringLiteral("Nombre"))->text();
    p.cuentaD = campo(QStringLiteral("CuentaD"))->text();
    p.cuentaH = campo(QStringLiteral("CuentaH"))->text();
    p.vendedorD = campo(QStringLiteral("VendedorD"))->text();
    p.vendedorH = campo(QStringLiteral("VendedorH"))->text();
    p.fechaD = campo(QStringLiteral("FechaD"))->text();
    p.fechaH = campo(QStringLiteral("FechaH"))->text();
    p.grupo = cmbGrupo_->currentText();
    p.periodicidad = IndiceLista(cmbPeriodicidad_);
    p.textoPeriodicidad = cmbPeriodicidad_->currentText();
    p.modeloGrafico = IndiceLista(cmbModelo_);
    p.usuario = Sesion::UsuarioActual;
    return p;
}

void VentanaRanking::ejecutaYMuestra() {
    const ParametrosCorrida p = LeeParametros();
    if (ejecutaRanking(p, &rsDefinicion_).fin != FinCorrida::Completa) return;
    // The report's failures follow the run's convention (same procedure name).
    Procedimiento proc(QStringLiteral("GeneraAuxiliar"));
    try {
        proc.paso([&] {
            Reporte::instancia().emite(SolicitudReporte::deCorrida(p, Sesion::Cfg(QStringLiteral("NOMBRE"))));
        });
    } catch (const Abandono&) {
    }
}

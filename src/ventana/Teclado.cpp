// Keys, focus and mouse on the text fields, the lookups, and the hand-over
// to the ranking run.
#include "VentanaRanking.h"
#include "Internos.h"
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

using Internos::igual;

namespace {
bool conConsulta(const CampoTexto* c) { return !c->tipoConsulta().trimmed().isEmpty(); }
}  // namespace

void VentanaRanking::focoEnCampo(int indice) {
    if (indice < 0 || indice >= campos_.size()) return;
    campoActual_ = campos_[indice];
    indiceActual_ = static_cast<qint16>(indice);
    barra_->setConsultaenabled(conConsulta(campoActual_));
}

void VentanaRanking::teclaEnCampo(int indice, int& tecla, Qt::KeyboardModifiers) {
    if (indice < 0 || indice >= campos_.size()) return;
    CampoTexto* c = campos_[indice];
    try {
        int k = tecla;
        if (Controles::EsTeclaAvance(k)) {
            validaCampo(c);
            // Moves on from this field, wherever the validation left the focus.
            if (!hayError_) Controles::PasaFoco(c, k);
            tecla = 0;  // the key has done its work
        }
    } catch (const ErrorRC& e) {
        reportaEnEvento(e, QStringLiteral("txtfields_KeyDown"));
    }
    barra_->setConsultaenabled(conConsulta(c));
}

void VentanaRanking::caracterEnCampo(int indice, int& caracter) {
    if (indice < 0 || indice >= campos_.size()) return;
    Controles::FiltraTecla(campos_[indice], caracter);
}

void VentanaRanking::ratonEnCampo(int indice, int boton) {
    if (indice < 0 || indice >= campos_.size() || boton != Qt::RightButton) return;
    campoActual_ = campos_[indice];
    indiceActual_ = static_cast<qint16>(indice);
    consultaCampo();
}

// ------------------------------------------------------------------ lookups

void VentanaRanking::consultaCampo() {
    if (!campoActual_) return;
    const QString tipo = campoActual_->tipoConsulta().trimmed();
    if (tipo.isEmpty()) return;
    // A failing query is shown; the user may try it again or give up.
    Procedimiento p(QStringLiteral("Consulta_Campo"));
    try {
        if (igual(tipo, "MA_ESTADISTICACTA")) {
            if (!eligeDeConsulta(p, QStringLiteral("NOMBRE"),
                                 QStringLiteral("SELECT DISTINCT NOMBRE FROM MA_ESTADISTICACTA WHERE ESRANKING = 1 "
                                                "ORDER BY NOMBRE"),
                                 QStringLiteral("Rankings guardados")))
                return;
            tomaConsulta(campoActual_, Consulta::instancia().Valor().toString().trimmed());
            // As if Enter had been pressed in the field: the name is validated.
            validaComoConEnter(campoActual_->indice());
        } else if (igual(tipo, "MA_CUENTAS")) {
            if (!eligeDeConsulta(p, QStringLiteral("CODIGO"),
                                 QStringLiteral("SELECT CODIGO,DESCRIPCION FROM MA_CUENTAS ORDER BY CODIGO"),
                                 QStringLiteral("Cuentas")))
                return;
            tomaConsulta(campoActual_, Consulta::instancia().Valor().toString().trimmed());
        } else if (igual(tipo, "FECHA")) {
            // The picker opens on the last date picked in this run.
            Funciones::SeleccionaFecha(fechaElegida_);
            if (indiceActual_ < 0 || indiceActual_ >= campos_.size()) return;
            tomaConsulta(campos_[indiceActual_], fechaElegida_);
            validaComoConEnter(indiceActual_);
        }
    } catch (const Abandono&) {
    }
}

bool VentanaRanking::eligeDeConsulta(Procedimiento& p, const QString& columna, const QString& sql,
                                     const QString& titulo) {
    Consulta& c = Consulta::instancia();
    c.Campos.clear();
    c.Campos << columna;
    return p.paso([&] { c.Muestra(sql, c.Campos, titulo); });
}

void VentanaRanking::tomaConsulta(CampoTexto* c, const QString& texto) {
    c->setText(texto);
    marcaCambio();
}

void VentanaRanking::validaComoConEnter(int indice) {
    int tecla = Qt::Key_Return;
    teclaEnCampo(indice, tecla, Qt::NoModifier);
}

// ------------------------------------------------------------------ the run

ParametrosCorrida VentanaRanking::leeParametros() const {
    ParametrosCorrida p;
    p.nombre = campo(QStringLiteral("Nombre"))->text();
    p.cuentaD = campo(QStringLiteral("CuentaD"))->text();
    p.cuentaH = campo(QStringLiteral("CuentaH"))->text();
    p.vendedorD = campo(QStringLiteral("VendedorD"))->text();
    p.vendedorH = campo(QStringLiteral("VendedorH"))->text();
    p.fechaD = campo(QStringLiteral("FechaD"))->text();
    p.fechaH = campo(QStringLiteral("FechaH"))->text();
    p.grupo = comboGrupo_->currentText();
    p.periodicidad = indiceElegido(comboPeriodicidad_);
    p.textoPeriodicidad = comboPeriodicidad_->currentText();
    p.modeloGrafico = indiceElegido(comboModelo_);
    p.usuario = Sesion::UsuarioActual;
    return p;
}

void VentanaRanking::ejecutaYMuestra() {
    const ParametrosCorrida p = leeParametros();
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

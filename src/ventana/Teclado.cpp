// Keys, focus and mouse on the text fields, the lookups, and the hand-over
// to the ranking run.
#include "VentanaRanking.h"
#include "Internos.h"
#include "datos/AccesoDatos.h"
#include "datos/Consulta.h"
#include "base/Fechas.h"
#include "base/Funciones.h"
#include "base/Interaccion.h"
#include "ui/CampoTexto.h"
#include "ui/Controles.h"
#include "ui/BarraComandos.h"
#include "ranking/Corrida.h"
#include "ranking/Detalle.h"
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

// A lookup left without a pick (Escape, Cancelar, its close box) changes
// nothing: the field keeps its text and the focus.
void VentanaRanking::consultaCampo() {
    if (!campoActual_) return;
    const QString tipo = campoActual_->tipoConsulta().trimmed();
    if (tipo.isEmpty()) return;
    // A failing query is shown; the user may try it again or give up.
    Procedimiento p(QStringLiteral("Consulta_Campo"));
    try {
        if (igual(tipo, "MA_ESTADISTICACTA")) {
            const QString nombre = eligeDeConsulta(p, QStringLiteral("NOMBRE"),
                                                   QStringLiteral("SELECT DISTINCT NOMBRE FROM MA_ESTADISTICACTA "
                                                                  "WHERE ESRANKING = 1 ORDER BY NOMBRE"),
                                                   QStringLiteral("Rankings guardados"));
            if (nombre.isEmpty()) return;
            tomaConsulta(campoActual_, nombre);
            // As if Enter had been pressed in the field: the name is validated.
            validaComoConEnter(campoActual_->indice());
        } else if (igual(tipo, "MA_CUENTAS")) {
            const QString cuenta =
                eligeDeConsulta(p, QStringLiteral("CODIGO"),
                                QStringLiteral("SELECT CODIGO,DESCRIPCION FROM MA_CUENTAS ORDER BY CODIGO"),
                                QStringLiteral("Cuentas"));
            if (!cuenta.isEmpty()) tomaConsulta(campoActual_, cuenta);
        } else if (igual(tipo, "FECHA")) {
            consultaFecha(campoActual_);
        }
    } catch (const Abandono&) {
    }
}

// The date picker opens on the field's date, or on today when the field
// holds none; a picked date is validated as if typed and Enter pressed.
void VentanaRanking::consultaFecha(CampoTexto* c) {
    const auto actual = Fechas::parsea(c->text());
    const QString elegida =
        Interaccion::actual().seleccionaFecha(Fechas::textoCorto(actual ? *actual : QDate::currentDate()));
    if (elegida.isEmpty()) return;
    tomaConsulta(c, elegida);
    validaComoConEnter(c->indice());
}

QString VentanaRanking::eligeDeConsulta(Procedimiento& p, const QString& columna, const QString& sql,
                                        const QString& titulo) {
    Consulta& c = Consulta::instancia();
    c.Campos.clear();
    c.Campos << columna;
    if (!p.paso([&] { c.Muestra(sql, c.Campos, titulo); })) return {};
    return c.Valor().toString().trimmed();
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
    p.comparar = compararDeEntero(indiceElegido(comboComparar_));
    p.primeros = indiceElegido(comboPrimeros_);
    p.comprobantes = textoComprobantes();
    p.usuario = Sesion::UsuarioActual;
    return p;
}

void VentanaRanking::ejecutaYMuestra() {
    // What runs is what was just stored: the definition read back, as a
    // reload or a batch run of it would read it.
    ParametrosCorrida p = leeParametros();
    pasoSilencioso([&] {
        if (auto guardada = parametrosDeDefinicion(p.nombre)) {
            guardada->usuario = p.usuario;
            p = *guardada;
        }
    });
    const ResultadoCorrida corrida = ejecutaRanking(p, &rsDefinicion_);
    if (corrida.fin != FinCorrida::Completa) return;
    // The report's failures follow the run's convention (same procedure name).
    Procedimiento proc(QStringLiteral("GeneraAuxiliar"));
    try {
        proc.paso([&] {
            SolicitudReporte s = SolicitudReporte::deCorrida(p, Sesion::Cfg(QStringLiteral("NOMBRE")));
            s.anteriores = corrida.anteriores;  // "Comparar con": the earlier range's totals
            // The preview's detail of a group: its journal lines under this run's rules.
            s.detalleGrupo = [p](const QString& grupo) { return Detalle::lee(p, grupo); };
            Reporte::instancia().emite(s);
        });
    } catch (const Abandono&) {
    }
}

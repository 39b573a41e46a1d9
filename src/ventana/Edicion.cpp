// Validation of the fields, loading and saving a definition, and the
// toolbar's commands.
#include "VentanaRanking.h"
#include "Internos.h"
#include "datos/AccesoDatos.h"
#include "datos/Consulta.h"
#include "base/Fechas.h"
#include "base/Funciones.h"
#include "base/Interaccion.h"
#include "ui/CampoTexto.h"
#include "ui/Controles.h"
#include "base/Convencion.h"
#include "datos/Sesion.h"
#include <QComboBox>
#include <QListWidget>

using Internos::Cargando;
using Internos::igual;

namespace {

// A list index read from a stored column: Null, a non-number or an index
// outside the list raise, so the caller's step is skipped.
void fijaIndice(QComboBox* c, const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) throw ErrorRC(ErrorRC::UsoInvalidoDeNull, QStringLiteral("Uso no válido de Null."));
    bool ok = false;
    const int n = valor.toInt(&ok);
    if (!ok) throw ErrorRC(ErrorRC::DatoInvalido, QStringLiteral("No coinciden los tipos."));
    if (n < -1 || n >= c->count()) throw ErrorRC(ErrorRC::ValorDePropiedad, QStringLiteral("Valor de propiedad no válido."));
    c->setCurrentIndex(n);
    c->setProperty("escrito", false);
}

}  // namespace

// ------------------------------------------------------------------ validation

void VentanaRanking::validaCampo(CampoTexto* c) {
    Procedimiento p(QStringLiteral("Campo_Valida"));
    try {
        hayError_ = false;
        QString texto, columna;
        p.paso([&] {
            texto = c->text().trimmed();
            columna = c->columna().trimmed();
        });
        QString mensaje;
        if (igual(columna, "Nombre"))
            mensaje = validaNombre(texto, p);
        else if (igual(columna, "CuentaD") || igual(columna, "CuentaH"))
            mensaje = validaCuenta(texto);
        else if (igual(columna, "FECHAD") || igual(columna, "FECHAH"))
            mensaje = validaFecha(columna, p);
        if (mensaje.isEmpty()) return;
        hayError_ = true;
        Interaccion::actual().mensaje(mensaje, QStringLiteral("Aviso al operador..."), Botones::Aceptar, Icono::Critico);
    } catch (const Abandono&) {
        // Given up: the field has not been checked, so it does not pass.
        hayError_ = true;
    }
}

// A name is required. A stored one is brought up for change, a new one is to
// be added; either way (outside a save) the definition can then be edited.
QString VentanaRanking::validaNombre(const QString& texto, Procedimiento& p) {
    if (texto.isEmpty()) return QStringLiteral("Debe informar un Nombre");
    std::unique_ptr<Recordset> rs;
    bool guardado = false;
    if (!buscaNombre(texto, rs, guardado)) {
        // Never go on as if the name were stored: the mode and the
        // definition recordset stay as they were.
        hayError_ = true;
        return {};
    }
    rsDefinicion_ = std::move(rs);
    tomaNombre(guardado, p);
    return {};
}

bool VentanaRanking::buscaNombre(const QString& nombre, std::unique_ptr<Recordset>& rs, bool& guardado) {
    // The name is looked up among the stored rankings, as typed (bound, so
    // any character is found as it is). A lookup that fails is still pending
    // when the check ends: it is reported there, and the field fails unless
    // the lookup, tried again, succeeds.
    try {
        Procedimiento pendiente(QStringLiteral("CAMPO_VALIDA"));
        return pendiente.paso([&] {
            guardado = AccesoDatos::instancia().BuscaRegistro(
                nombreTabla_.isEmpty() ? QStringLiteral("MA_ESTADISTICACTA") : nombreTabla_, nombre,
                QStringLiteral("NOMBRE"), rs, 8, QStringLiteral("Nombre = ? and  esranking = 1"), {nombre});
        });
    } catch (const Abandono&) {
        return false;
    }
}

void VentanaRanking::tomaNombre(bool guardado, Procedimiento& p) {
    modificando_ = guardado;
    borrando_ = false;
    agregando_ = !guardado;
    if (guardado) {
        p.paso([&] { campo(QStringLiteral("NOMBRE"))->setEnabled(false); });
        if (!grabando_) muestraDatos();
    }
    if (!grabando_) p.paso([&] { habilitaEdicion(true); });
}

QString VentanaRanking::validaCuenta(const QString& texto) {
    return texto.isEmpty() ? QStringLiteral("Debe informar el Rango de Cuentas") : QString();
}

QString VentanaRanking::validaFecha(const QString& columna, Procedimiento& p) {
    bool esFecha = false;
    p.paso([&] { esFecha = Fechas::esFecha(campo(columna.toUpper())->text()); });
    return esFecha ? QString() : QStringLiteral("Fecha Incorrecta");
}

bool VentanaRanking::validaCampos() {
    grabando_ = true;
    for (CampoTexto* c : campos_) {
        validaCampo(c);
        if (hayError_) return false;
    }
    return true;
}

// ------------------------------------------------------------------ load and save

QString VentanaRanking::codigoDeEntrada(const QString& entrada) {
    // "Descripcion (CODIGO)": the last parenthesised part, so a description
    // with parentheses of its own still gives the code.
    const int cierra = entrada.lastIndexOf(u')');
    if (cierra < 0) return {};
    const int abre = entrada.lastIndexOf(u'(', cierra);
    if (abre < 0) return {};
    return entrada.mid(abre + 1, cierra - abre - 1);
}

QString VentanaRanking::textoComprobantes() const {
    QString texto;
    for (int i = 0; i < listaComprobantes_->count(); ++i) {
        const QListWidgetItem* item = listaComprobantes_->item(i);
        if (item->checkState() != Qt::Checked) continue;
        texto += u'\'' + codigoDeEntrada(item->text()) + QStringLiteral("',");
    }
    texto = texto.trimmed();
    if (texto.size() > 1 && texto.endsWith(u',')) texto.chop(1);
    return texto;
}

void VentanaRanking::muestraDatos() {
    // Every step that fails is skipped, quietly.
    Cargando c(cargando_);
    modificando_ = true;
    pasoSilencioso([&] { Controles::CargaCampos(campos_, definicion()); });
    pasoSilencioso([&] { fijaIndice(comboPeriodicidad_, definicion().Fields(QStringLiteral("Periodicidad"))); });
    pasoSilencioso([&] { fijaIndice(comboModelo_, definicion().Fields(QStringLiteral("TipoGrafico"))); });
    // "Comparar con" as the run reads it: Null (stored before the choice
    // existed) or an unknown value is "Nada".
    pasoSilencioso([&] {
        fijaIndice(comboComparar_, int(compararDeEntero(definicion().Fields(QStringLiteral("Comparar")).toInt())));
    });
    pasoSilencioso([&] { fijaIndice(comboPrimeros_, definicion().Fields(QStringLiteral("Ranking"))); });
    pasoSilencioso([&] { fijaGrupo(); });
    pasoSilencioso([&] { cargaComprobantes(); });
    marcaComprobantesGuardados();
    // What is on screen is what is stored.
    cambiosPendientes_ = false;
}

// The stored grouping: its entry when the list has it, else its text as it is.
void VentanaRanking::fijaGrupo() {
    const QVariant v = definicion().Fields(QStringLiteral("Agrupar"));
    if (!v.isValid() || v.isNull()) throw ErrorRC(ErrorRC::UsoInvalidoDeNull, QStringLiteral("Uso no válido de Null."));
    const QString texto = v.toString();
    const int i = comboGrupo_->findText(texto, Qt::MatchFixedString);
    if (i >= 0) {
        comboGrupo_->setCurrentIndex(i);
    } else {
        comboGrupo_->setCurrentIndex(-1);
        comboGrupo_->setEditText(texto);
    }
    comboGrupo_->setProperty("escrito", false);
}

void VentanaRanking::marcaComprobantesGuardados() {
    QString guardados;
    pasoSilencioso([&] { guardados = Funciones::NoNulo(definicion().Fields(QStringLiteral("Comprobantes"))).toString(); });
    for (int i = 0; i < listaComprobantes_->count(); ++i) {
        pasoSilencioso([&] {
            QListWidgetItem* item = listaComprobantes_->item(i);
            const QString codigo = u'\'' + codigoDeEntrada(item->text()) + u'\'';
            if (guardados.contains(codigo, Qt::CaseInsensitive)) item->setCheckState(Qt::Checked);
        });
    }
}

void VentanaRanking::asignaCampo(Recordset& rs, const QString& columna, const QString& texto) {
    const InfoColumna info = rs.info(columna);
    if (AccesoDatos::EsTexto(info.clase)) {
        // Account bounds are kept as typed (trimmed): the chart's codes are
        // dotted ("4.1.01"), and zeros in front of "4" would make "4" to "4.9"
        // an empty range. Other short codes (sellers) are padded with zeros
        // to their width, as the accounting system keeps them.
        const bool cuenta = columna.compare(QLatin1String("CuentaD"), Qt::CaseInsensitive) == 0 ||
                            columna.compare(QLatin1String("CuentaH"), Qt::CaseInsensitive) == 0;
        const QString v = info.DefinedSize <= 29 && !cuenta ? Funciones::FormateaCodigo(texto, info.DefinedSize) : texto.trimmed();
        rs.setField(columna, v.trimmed().isEmpty() ? QVariant() : QVariant(v));
    } else if (AccesoDatos::EsNumero(info.clase)) {
        rs.setField(columna, Funciones::ValorNumerico(texto));
    } else if (AccesoDatos::EsMoneda(info.clase)) {
        rs.setField(columna, QVariant::fromValue(Funciones::TextoAMoneda(texto)));
    } else if (!AccesoDatos::EsFecha(info.clase)) {
        rs.setField(columna, texto);
    } else {
        const auto d = Fechas::parsea(texto);
        rs.setField(columna, d ? QVariant(*d) : QVariant());
    }
}

void VentanaRanking::actualizaDatos() {
    bool editaIniciada = false;
    // Data errors get their own screen first; the answer decides: 4 retry,
    // 5 ignore, anything else leaves. A retried step keeps the pending row,
    // so the write can still succeed.
    Procedimiento p(QStringLiteral("Actualizar_Datos"), [&](const ErrorRC& e) {
        const int r = Sesion::ErrorDatos(e, QStringLiteral("Actualizar_Datos"));
        if (r == Respuesta::Reintentar) return r;
        if (editaIniciada && rsDefinicion_) rsDefinicion_->CancelUpdate();
        hayError_ = true;
        return r == Respuesta::Ignorar ? r : Respuesta::Abortar;
    });
    try {
        const QString comprobantes = textoComprobantes();
        if (comprobantes.isEmpty()) {
            hayError_ = true;
            Interaccion::actual().mensaje(QStringLiteral("Debe Seleccionar los Comprobantes a Incluir"),
                                          QStringLiteral("Atención!"), Botones::Aceptar, Icono::Informacion);
            return;
        }
        if (agregando_) {
            editaIniciada = true;
            p.paso([&] { definicion().AddNew(); });
        } else if (modificando_) {
            // The stored definition found by the name is changed in place.
        } else if (borrando_) {
            editaIniciada = true;
            p.paso([&] { definicion().Delete(); });
            limpiaEstado();
            return;
        }
        asignaControles(p, comprobantes);
        if (agregando_ || modificando_) {
            editaIniciada = true;
            p.paso([&] { definicion().Update(); });
            p.paso([&] { definicion().Close(); });
        }
    } catch (const Abandono&) {
    }
}

// Every control into the definition's pending row, one step each.
void VentanaRanking::asignaControles(Procedimiento& p, const QString& comprobantes) {
    for (CampoTexto* c : campos_) p.paso([&] { asignaCampo(definicion(), c->columna(), c->text()); });
    p.paso([&] { definicion().setField(QStringLiteral("TipoGrafico"), indiceElegido(comboModelo_)); });
    p.paso([&] {
        const int comparar = indiceElegido(comboComparar_);
        definicion().setField(QStringLiteral("Comparar"), comparar >= 0 ? QVariant(comparar) : QVariant());
    });
    p.paso([&] { definicion().setField(QStringLiteral("Periodicidad"), indiceElegido(comboPeriodicidad_)); });
    p.paso([&] { definicion().setField(QStringLiteral("Comprobantes"), comprobantes); });
    p.paso([&] { definicion().setField(QStringLiteral("Ranking"), indiceElegido(comboPrimeros_)); });
    p.paso([&] { definicion().setField(QStringLiteral("Agrupar"), comboGrupo_->currentText()); });
    p.paso([&] { definicion().setField(QStringLiteral("EsRanking"), 1); });
}

// ------------------------------------------------------------------ commands

// The common start of GRABAR and REPORTE: every field validated, then the
// definition stored. True when it was stored (pending changes are then gone).
bool VentanaRanking::validaYGraba() {
    grabando_ = true;
    if (!validaCampos() || !validaOrdenDeFechas()) return false;
    actualizaDatos();
    if (hayError_) return false;
    cambiosPendientes_ = false;
    return true;
}

// Each date is valid on its own by now; a range that ends before it starts
// is refused, and the user is taken to "Fecha Hasta" to mend it.
bool VentanaRanking::validaOrdenDeFechas() {
    const auto desde = Fechas::parsea(campo(QStringLiteral("FechaD"))->text());
    const auto hasta = Fechas::parsea(campo(QStringLiteral("FechaH"))->text());
    if (!desde || !hasta || *desde <= *hasta) return true;
    hayError_ = true;
    Interaccion::actual().mensaje(QStringLiteral("La Fecha Desde es posterior a la Fecha Hasta"),
                                  QStringLiteral("Aviso al operador..."), Botones::Aceptar, Icono::Critico);
    CampoTexto* hastaCampo = campo(QStringLiteral("FechaH"));
    hastaCampo->setFocus(Qt::OtherFocusReason);
    hastaCampo->selectAll();
    return false;
}

// CANCELAR: what the user changed is dropped, once confirmed.
void VentanaRanking::cancela() {
    if (cambiosPendientes_) {
        const int r = Interaccion::actual().mensaje(QStringLiteral("Esta seguro de Cancelar la Carga de Datos"),
                                                    QStringLiteral("Atención!!!"), Botones::SiNo, Icono::Exclamacion,
                                                    Respuesta::No);
        if (r != Respuesta::Si) return;
        cambiosPendientes_ = false;
    }
    limpiaEstado();
}

// BORRAR: the stored definition goes, once confirmed; "No" (the default)
// leaves the window as it was.
void VentanaRanking::borra() {
    const int r = Interaccion::actual().mensaje(QStringLiteral("¿Borrar el ranking «%1»?").arg(nombreGuardado()),
                                                QStringLiteral("Atención!!!"), Botones::SiNo, Icono::Pregunta,
                                                Respuesta::No);
    if (r != Respuesta::Si) return;
    hayError_ = false;
    borrando_ = true;
    agregando_ = false;
    modificando_ = false;
    actualizaDatos();
    if (!hayError_) limpiaEstado();
}

// The name as stored (its case may differ from what was typed); the field's
// text when the definition cannot be read.
QString VentanaRanking::nombreGuardado() const {
    QString nombre;
    pasoSilencioso([&] { nombre = Funciones::NoNulo(definicion().Fields(QStringLiteral("Nombre"))).toString(); });
    if (nombre.trimmed().isEmpty()) nombre = campo(QStringLiteral("Nombre"))->text();
    return nombre.trimmed();
}

void VentanaRanking::ejecutaComando(QString& clave) {
    const QString k = clave.toUpper();
    // Grabando is set for the length of a save or report command.
    struct FinGrabando {
        bool& g;
        bool activo = false;
        ~FinGrabando() { if (activo) g = false; }
    } fin{grabando_};
    try {
        if (igual(k, "CERRAR")) {
            close();
        } else if (igual(k, "CANCELAR")) {
            cancela();
        } else if (igual(k, "NUEVO")) {
            limpiaEstado();
        } else if (igual(k, "GRABAR")) {
            fin.activo = true;
            if (validaYGraba()) limpiaEstado();
        } else if (igual(k, "CONSULTAR")) {
            consultaCampo();
        } else if (igual(k, "BORRAR")) {
            borra();
        } else if (igual(k, "PLANILLA")) {
            Planilla::Muestra(QStringLiteral("MA_CASH-FLOW"), QStringLiteral("CASH - FLOW"));
        } else if (igual(k, "REPORTE")) {
            fin.activo = true;
            if (validaYGraba()) {
                ejecutaYMuestra();
                limpiaEstado();
            }
        }
    } catch (const ErrorRC& e) {
        reportaEnEvento(e, k);
    } catch (const Abandono&) {
    }
}

// Validation of the fields, loading and saving a definition, and the
// toolbar's commands.
#include "VentanaRanking.h"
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

namespace {

struct Cargando {
    explicit Cargando(int& n) : n_(n) { ++n_; }
    ~Cargando() { --n_; }
    int& n_;
};

bool igual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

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

void VentanaRanking::Campo_Valida(CampoTexto* c) {
    Procedimiento p(QStringLiteral("Campo_Valida"));
    QString mensaje;
    try {
        hayError_ = false;
        QString texto, columna;
        p.paso([&] {
            texto = c->text().trimmed();
            columna = c->DataField().trimmed();
        });
        if (igual(columna, "Nombre")) {
            if (texto.isEmpty()) {
                mensaje = QStringLiteral("Debe informar un Nombre");
            } else {
                // The name is looked up among the stored rankings, as typed
                // (bound, so any character is found as it is).
                std::unique_ptr<Recordset> rs;
                bool guardado = false;
                bool hecho = false;
                try {
                    // A lookup that fails is still pending when the check
                    // ends: it is reported there, and the field fails unless
                    // the lookup, tried again, succeeds.
                    Procedimiento pendiente(QStringLiteral("CAMPO_VALIDA"));
                    hecho = pendiente.paso([&] {
                        guardado = AccesoDatos::instancia().BuscaRegistro(
                            nombreTabla_.isEmpty() ? QStringLiteral("MA_ESTADISTICACTA") : nombreTabla_, texto,
                            QStringLiteral("NOMBRE"), rs, 8, QStringLiteral("Nombre = ? and  esranking = 1"), {texto});
                    });
                } catch (const Abandono&) {
                    hecho = false;
                }
                if (!hecho) {
                    // Never go on as if the name were stored: the mode and
                    // the definition recordset stay as they were.
                    hayError_ = true;
                    return;
                }
                rsDefinicion_ = std::move(rs);
                if (guardado) {
                    modificando_ = true;
                    borrando_ = false;
                    agregando_ = false;
                    p.paso([&] { campo(QStringLiteral("NOMBRE"))->setEnabled(false); });
                    if (!grabando_) Mostrar_Datos();
                } else {
                    modificando_ = false;
                    borrando_ = false;
                    agregando_ = true;
                }
                if (!grabando_) p.paso([&] { Habilita_Edicion(true); });
                return;
            }
        } else if (igual(columna, "CuentaD") || igual(columna, "CuentaH")) {
            if (texto.isEmpty()) mensaje = QStringLiteral("Debe informar el Rango de Cuentas");
        } else if (igual(columna, "FECHAD") || igual(columna, "FECHAH")) {
            bool esFecha = false;
            p.paso([&] { esFecha = Fechas::esFecha(campo(columna.toUpper())->text()); });
            if (!esFecha) mensaje = QStringLiteral("Fecha Incorrecta");
        }
        if (mensaje.isEmpty()) return;
        hayError_ = true;
        Interaccion::actual().mensaje(mensaje, QStringLiteral("Aviso al operador..."), Botones::Aceptar, Icono::Critico);
    } catch (const Abandono&) {
        // Given up: the field has not been checked, so it does not pass.
        hayError_ = true;
    }
}

bool VentanaRanking::Valida_Campos() {
    grabando_ = true;
    for (CampoTexto* c : txtfields_) {
        Campo_Valida(c);
        if (hayError_) return false;
    }
    return true;
}

// ------------------------------------------------------------------ load and save

QString VentanaRanking::CodigoDeEntrada(const QString& entrada) {
    // "Descripcion (CODIGO)": the last parenthesised part, so a description
    // with parentheses of its own still gives the code.
    const int cierra = entrada.lastIndexOf(u')');
    if (cierra < 0) return {};
    const int abre = entrada.lastIndexOf(u'(', cierra);
    if (abre < 0) return {};
    return entrada.mid(abre + 1, cierra - abre - 1);
}

QString VentanaRanking::TextoComprobantes() const {
    QString texto;
    for (int i = 0; i < lstComprobantes_->count(); ++i) {
        const QListWidgetItem* item = lstComprobantes_->item(i);
        if (item->checkState() != Qt::Checked) continue;
        texto += u'\'' + CodigoDeEntrada(item->text()) + QStringLiteral("',");
    }
    texto = texto.trimmed();
    if (texto.size() > 1 && texto.endsWith(u',')) texto.chop(1);
    return texto;
}

void VentanaRanking::Mostrar_Datos() {
    // Every step that fails is skipped, quietly.
    Cargando c(cargando_);
    modificando_ = true;
    pasoSilencioso([&] { Controles::CargaCampos(txtfields_, definicion()); });
    pasoSilencioso([&] { fijaIndice(cmbPeriodicidad_, definicion().Fields(QStringLiteral("Periodicidad"))); });
    pasoSilencioso([&] { fijaIndice(cmbModelo_, definicion().Fields(QStringLiteral("TipoGrafico"))); });
    pasoSilencioso([&] { fijaIndice(cmbTop_, definicion().Fields(QStringLiteral("Ranking"))); });
    pasoSilencioso([&] {
        const QVariant v = definicion().Fields(QStringLiteral("Agrupar"));
        if (!v.isValid() || v.isNull()) throw ErrorRC(ErrorRC::UsoInvalidoDeNull, QStringLiteral("Uso no válido de Null."));
        const QString texto = v.toString();
        const int i = cmbGrupo_->findText(texto, Qt::MatchFixedString);
        if (i >= 0) {
            cmbGrupo_->setCurrentIndex(i);
        } else {
            cmbGrupo_->setCurrentIndex(-1);
            cmbGrupo_->setEditText(texto);
        }
        cmbGrupo_->setProperty("escrito", false);
    });
    pasoSilencioso([&] { CargaCpte(); });
    QString guardados;
    pasoSilencioso([&] { guardados = Funciones::NoNulo(definicion().Fields(QStringLiteral("Comprobantes"))).toString(); });
    for (int i = 0; i < lstComprobantes_->count(); ++i) {
        pasoSilencioso([&] {
            QListWidgetItem* item = lstComprobantes_->item(i);
            const QString codigo = u'\'' + CodigoDeEntrada(item->text()) + u'\'';
            if (guardados.contains(codigo, Qt::CaseInsensitive)) item->setCheckState(Qt::Checked);
        });
    }
    // What is on screen is what is stored.
    cambiosPendientes_ = false;
}

void VentanaRanking::Asigna_Campo(Recordset& rs, const QString& columna, const QString& texto) {
    const InfoColumna info = rs.info(columna);
    if (AccesoDatos::EsTexto(info.clase)) {
        const QString v = info.DefinedSize <= 29 ? Funciones::FormateaCodigo(texto, info.DefinedSize) : texto.trimmed();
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

void VentanaRanking::Actualizar_Datos() {
    bool editaIniciada = false;
    // Data errors get their own screen first; the answer decides: 4 retry,
    // 5 ignore, anything else leaves. A retried step keeps the pending row,
    // so the write can still succeed.
    Procedimiento p(QStringLiteral("Actualizar_Datos"), [&](const ErrorRC& e) {
        Funciones::Puntero(0);
        const int r = Sesion::ErrorDatos(e, QStringLiteral("Actualizar_Datos"));
        if (r == Respuesta::Reintentar) return r;
        if (editaIniciada && rsDefinicion_) rsDefinicion_->CancelUpdate();
        hayError_ = true;
        return r == Respuesta::Ignorar ? r : Respuesta::Abortar;
    });
    try {
        const QString comprobantes = TextoComprobantes();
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
            Inicializa();
            return;
        }
        for (CampoTexto* c : txtfields_)
            p.paso([&] { Asigna_Campo(definicion(), c->DataField(), c->text()); });
        p.paso([&] { definicion().setField(QStringLiteral("TipoGrafico"), IndiceLista(cmbModelo_)); });
        p.paso([&] { definicion().setField(QStringLiteral("Periodicidad"), IndiceLista(cmbPeriodicidad_)); });
        p.paso([&] { definicion().setField(QStringLiteral("Comprobantes"), comprobantes); });
        p.paso([&] { definicion().setField(QStringLiteral("Ranking"), IndiceLista(cmbTop_)); });
        p.paso([&] { definicion().setField(QStringLiteral("Agrupar"), cmbGrupo_->currentText()); });
        p.paso([&] { definicion().setField(QStringLiteral("EsRanking"), 1); });
        if (agregando_ || modificando_) {
            editaIniciada = true;
            p.paso([&] { definicion().Update(); });
            p.paso([&] { definicion().Close(); });
        }
    } catch (const Abandono&) {
    }
}

// ------------------------------------------------------------------ commands

// The common start of GRABAR and REPORTE: every field validated, then the
// definition stored. True when it was stored (pending changes are then gone).
bool VentanaRanking::validaYGraba() {
    grabando_ = true;
    if (!Valida_Campos()) return false;
    Actualizar_Datos();
    if (hayError_) return false;
    cambiosPendientes_ = false;
    return true;
}

void VentanaRanking::barraComandos_BotonPresionado(QString& clave) {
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
            if (cambiosPendientes_) {
                const int r = Interaccion::actual().mensaje(QStringLiteral("Esta seguro de Cancelar la Carga de Datos"),
                                                            QStringLiteral("Atención!!!"), Botones::SiNo,
                                                            Icono::Exclamacion, Respuesta::No);
                if (r != Respuesta::Si) return;
                cambiosPendientes_ = false;
            }
            Inicializa();
        } else if (igual(k, "NUEVO")) {
            Inicializa();
        } else if (igual(k, "GRABAR")) {
            fin.activo = true;
            if (validaYGraba()) Inicializa();
        } else if (igual(k, "CONSULTAR")) {
            Consulta_Campo();
        } else if (igual(k, "BORRAR")) {
            hayError_ = false;
            borrando_ = true;
            agregando_ = false;
            modificando_ = false;
            Actualizar_Datos();
            if (!hayError_) Inicializa();
        } else if (igual(k, "PLANILLA")) {
            Planilla::Muestra(QStringLiteral("MA_CASH-FLOW"), QStringLiteral("CASH - FLOW"));
        } else if (igual(k, "REPORTE")) {
            fin.activo = true;
            if (validaYGraba()) {
                ejecutaYMuestra();
                Inicializa();
            }
        }
    } catch (const ErrorRC& e) {
        reportaEnEvento(e, k);
    } catch (const Abandono&) {
    }
}

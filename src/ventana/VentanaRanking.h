#pragma once
// The ranking window: the user names a ranking, sets its ranges and options,
// ticks the voucher types and runs the toolbar's commands on it.
//
// The window edits one definition (a row of MA_ESTADISTICACTA whose EsRanking
// is 1) at a time. Its editing state lives in the window's members (readable
// from outside); the public routines are the window's own procedures.
#include "ranking/ParametrosCorrida.h"
#include <QList>
#include <QString>
#include <QWidget>
#include <memory>

class CampoTexto;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class Recordset;
class BarraComandos;
class ErrorRC;
class Procedimiento;

class VentanaRanking : public QWidget {
    Q_OBJECT
public:
    explicit VentanaRanking(QWidget* parent = nullptr);
    ~VentanaRanking() override;

    // The load of the window: start-up, dressing, schema upkeep, the lists,
    // the voucher types and a blank definition. False when the database
    // could not be opened (the message has been shown; the program ends).
    bool carga(const QString& lineaComando, const QString& carpetaPrograma);

    // ---- controls
    // The text fields, in the order of their indices (0 is the name).
    const QList<CampoTexto*>& campos() const { return campos_; }
    // The field bound to `columna` (ignoring case); raises when there is none.
    CampoTexto* campo(const QString& columna) const;
    QComboBox* comboPeriodicidad() const { return comboPeriodicidad_; }
    QComboBox* comboGrupo() const { return comboGrupo_; }
    QComboBox* comboModelo() const { return comboModelo_; }
    // "Comparar con": the earlier range the run also totals (textosComparar()).
    QComboBox* comboComparar() const { return comboComparar_; }
    // "Los Primeros": how many groups the ranking keeps ("Todos", 1 to 100).
    QComboBox* comboPrimeros() const { return comboPrimeros_; }
    QListWidget* listaComprobantes() const { return listaComprobantes_; }
    // "Marcar Todos" / "Desmarcar Todos".
    QPushButton* botonTodos() const { return botonTodos_; }
    BarraComandos* barra() const { return barra_; }

    // ---- editing state (read by the commands' callers and the tests)
    // The last validation or save failed.
    bool hayError() const { return hayError_; }
    // The editing mode: a new name (insert), a stored one (update), a delete.
    bool agregando() const { return agregando_; }
    bool modificando() const { return modificando_; }
    bool borrando() const { return borrando_; }
    // A save or report command is validating and saving.
    bool grabando() const { return grabando_; }
    // The user has changed what is on screen since it was loaded or blanked.
    bool cambiosPendientes() const { return cambiosPendientes_; }
    // The text field that last received the focus, and its index.
    CampoTexto* campoActual() const { return campoActual_; }
    qint16 indiceActual() const { return indiceActual_; }
    const QString& nombreTabla() const { return nombreTabla_; }
    // The updatable recordset on the definition being edited.
    Recordset* recordsetDefinicion() const { return rsDefinicion_.get(); }
    // True between habilitaEdicion(true) and habilitaEdicion(false).
    bool enEdicion() const { return edicion_; }

    // ---- editing state routines
    // Opens the definition recordset on the first row of `tabla`.
    void abreRecordsetDefinicion(const QString& tabla);
    // Back to a blank definition: no mode, empty controls, editing off.
    void limpiaEstado();
    void habilitaEdicion(bool edicion);

    // ---- start-up pieces
    // Both account boxes get the configured "TituloClientes", untrimmed.
    void cargaCuentasConfiguradas();
    // Fills the voucher list from TA_Comprobantes, every entry unticked.
    void cargaComprobantes();

    // ---- validation
    // Checks one field; a failure sets hayError() (and says why, but for a
    // name whose lookup failed). A valid name also chooses the editing mode.
    void validaCampo(CampoTexto* campo);
    // Every field in order, up to the first that fails.
    bool validaCampos();

    // ---- load and save
    // The definition recordset's row onto the controls.
    void muestraDatos();
    // The controls into the definition recordset, stored (or the stored
    // definition deleted), as the editing mode says.
    void actualizaDatos();
    // A typed text into a column of `rs`, converted to the column's type.
    void asignaCampo(Recordset& rs, const QString& columna, const QString& texto);
    // The stored text of the ticked voucher types: 'A1','NC' (empty when none).
    QString textoComprobantes() const;
    // The code of a voucher list entry: its last parenthesised part.
    static QString codigoDeEntrada(const QString& entrada);
    // The chosen entry of a combo, -1 when none is chosen or its text was typed.
    static int indiceElegido(const QComboBox* combo);

    // ---- lookups and the run
    // The lookup of the current field's kind (names, accounts, dates).
    void consultaCampo();
    // What the ranking run reads from the controls.
    ParametrosCorrida leeParametros() const;
    void ejecutaYMuestra();

public Q_SLOTS:
    // The toolbar's event: runs the command of the key.
    void ejecutaComando(QString& clave);
    // The button under the voucher list ticks every entry, or unticks them.
    void marcaODesmarcaTodos();

    // Handlers of the text fields (also called to simulate Enter).
    void focoEnCampo(int indice);
    void teclaEnCampo(int indice, int& tecla, Qt::KeyboardModifiers mods);
    void caracterEnCampo(int indice, int& caracter);
    void ratonEnCampo(int indice, int boton);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void avisaTablasContables();
    // ---- construction
    void construye();
    // Makes every control of the design table; returns the captions to fit.
    QList<QLabel*> creaControles();
    void ajustaAlTipoDeLetra(const QList<QLabel*>& rotulos);
    void ordenaTabulacion();
    void conectaEventos();
    void conectaClicsEnComprobantes();
    void conectaCambios();

    // ---- loading
    void llenaCombo(QComboBox* combo, const QStringList& entradas);
    int eleccionInicial(const QComboBox* combo) const;
    void eligeInicial(QComboBox* combo);
    void desmarcaComprobantes();

    // ---- validation, one check per kind of field (the message, empty when valid)
    QString validaNombre(const QString& texto, Procedimiento& p);
    static QString validaCuenta(const QString& texto);
    QString validaFecha(const QString& columna, Procedimiento& p);
    // Looks `nombre` up among the stored rankings; false when the lookup
    // itself failed (and was not retried to success).
    bool buscaNombre(const QString& nombre, std::unique_ptr<Recordset>& rs, bool& guardado);
    void tomaNombre(bool guardado, Procedimiento& p);

    // ---- load and save
    void fijaGrupo();
    void marcaComprobantesGuardados();
    void asignaControles(Procedimiento& p, const QString& comprobantes);

    // ---- commands
    bool validaYGraba();
    // "Fecha Desde" not after "Fecha Hasta"; false (and said) when it is.
    bool validaOrdenDeFechas();
    void cancela();
    void borra();
    QString nombreGuardado() const;

    // ---- lookups
    // Shows `sql` as a pick list of `columna`: the value picked, trimmed;
    // empty when nothing was shown or picked.
    QString eligeDeConsulta(Procedimiento& p, const QString& columna, const QString& sql, const QString& titulo);
    void consultaFecha(CampoTexto* campo);
    // The pick (or typed date) goes into the field, as the user's edit.
    void tomaConsulta(CampoTexto* campo, const QString& texto);
    void validaComoConEnter(int indice);

    // A real edit by the user while a definition is being edited.
    void marcaCambio();
    bool teclaCombo(QComboBox* combo, QKeyEvent* evento);
    // Reports an error that reached an event of the window.
    void reportaEnEvento(const ErrorRC& e, const QString& donde);
    Recordset& definicion() const;

    bool hayError_ = false;
    bool agregando_ = false;
    bool modificando_ = false;
    bool borrando_ = false;
    bool grabando_ = false;
    bool cambiosPendientes_ = false;
    CampoTexto* campoActual_ = nullptr;
    qint16 indiceActual_ = 0;
    QString nombreTabla_;
    std::unique_ptr<Recordset> rsDefinicion_;
    // The voucher types last read (kept open until the window goes).
    std::unique_ptr<Recordset> rsComprobantes_;

    QList<CampoTexto*> campos_;
    QComboBox* comboPeriodicidad_ = nullptr;
    QComboBox* comboGrupo_ = nullptr;
    QComboBox* comboModelo_ = nullptr;
    QComboBox* comboComparar_ = nullptr;
    QComboBox* comboPrimeros_ = nullptr;
    QListWidget* listaComprobantes_ = nullptr;
    QPushButton* botonTodos_ = nullptr;
    BarraComandos* barra_ = nullptr;
    QGroupBox* marcoParametros_ = nullptr;
    QGroupBox* marcoOpciones_ = nullptr;
    // The voucher entry under the last press of the mouse, and its tick then.
    QListWidgetItem* entradaPresionada_ = nullptr;
    Qt::CheckState marcaAlPresionar_ = Qt::Unchecked;
    bool edicion_ = false;
    int cargando_ = 0;  // > 0 while the program itself fills the controls
};

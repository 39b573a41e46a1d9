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
class QLabel;
class QListWidget;
class QPushButton;
class Recordset;
class BarraComandos;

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
    const QList<CampoTexto*>& txtfields() const { return txtfields_; }
    // The field bound to `columna` (ignoring case); raises when there is none.
    CampoTexto* campo(const QString& columna) const;
    QComboBox* CmbPeriodicidad() const { return cmbPeriodicidad_; }
    QComboBox* CmbGrupo() const { return cmbGrupo_; }
    QComboBox* cmbModelo() const { return cmbModelo_; }
    QComboBox* CmbTop() const { return cmbTop_; }
    QListWidget* lstComprobantes() const { return lstComprobantes_; }
    QPushButton* CmdTodos() const { return cmdTodos_; }
    BarraComandos* barra() const { return barra_; }

    // ---- editing state (read by the commands' callers and the tests)
    // The last validation or save failed.
    bool HayError() const { return hayError_; }
    // The editing mode: a new name (insert), a stored one (update), a delete.
    bool Agregando() const { return agregando_; }
    bool Modificando() const { return modificando_; }
    bool Borrando() const { return borrando_; }
    // A save or report command is validating and saving.
    bool Grabando() const { return grabando_; }
    // The user has changed what is on screen since it was loaded or blanked.
    bool CambiosPendientes() const { return cambiosPendientes_; }
    // The text field that last received the focus, and its index.
    CampoTexto* CampoActual() const { return campoActual_; }
    qint16 IndiceActual() const { return indiceActual_; }
    const QString& NombreTabla() const { return nombreTabla_; }
    // The updatable recordset on the definition being edited.
    Recordset* RsDefinicion() const { return rsDefinicion_.get(); }
    // True between Habilita_Edicion(true) and Habilita_Edicion(false).
    bool enEdicion() const { return edicion_; }
    // The last date picked in a date lookup, offered to the next one.
    const QString& FechaElegida() const { return fechaElegida_; }

    // ---- editing state routines
    void AbrirRecordset(const QString& TablaActiva);
    void Inicializa();
    void Habilita_Edicion(bool edicion);

    // ---- start-up pieces
    // Both account boxes get the configured "TituloClientes", untrimmed.
    void CargaCuentasConfiguradas();
    void CargaCpte();

    // ---- validation
    void Campo_Valida(CampoTexto* campo);
    bool Valida_Campos();

    // ---- load and save
    void Mostrar_Datos();
    void Actualizar_Datos();
    void Asigna_Campo(Recordset& rs, const QString& columna, const QString& texto);
    // The stored text of the ticked voucher types: 'A1','NC' (empty when none).
    QString TextoComprobantes() const;
    // The code of a voucher list entry: its last parenthesised part.
    static QString CodigoDeEntrada(const QString& entrada);
    // The chosen entry of a combo, -1 when none is chosen or its text was typed.
    static int IndiceLista(const QComboBox* combo);

    // ---- lookups and the run
    void Consulta_Campo();
    // What the ranking run reads from the controls.
    ParametrosCorrida LeeParametros() const;
    void ejecutaYMuestra();

public Q_SLOTS:
    // The toolbar's event: runs the command of the key.
    void barraComandos_BotonPresionado(QString& clave);
    void CmdTodos_Click();

    // Handlers of the text fields (also called to simulate Enter).
    void txtfields_GotFocus(int indice);
    void teclaEnCampo(int indice, int& tecla, Qt::KeyboardModifiers mods);
    void txtfields_KeyPress(int indice, int& caracter);
    void txtfields_MouseDown(int indice, int boton);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    bool validaYGraba();
    void construye();
    void conectaCambios();
    // A real edit by the user while a definition is being edited.
    void marcaCambio();
    void desmarcaComprobantes();
    bool teclaCombo(QComboBox* combo, class QKeyEvent* evento);
    // Reports an error that reached an event of the window.
    void reportaEnEvento(const class ErrorRC& e, const QString& donde);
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
    std::unique_ptr<Recordset> rsCpte_;
    QString fechaElegida_;

    QList<CampoTexto*> txtfields_;
    QComboBox* cmbPeriodicidad_ = nullptr;
    QComboBox* cmbGrupo_ = nullptr;
    QComboBox* cmbModelo_ = nullptr;
    QComboBox* cmbTop_ = nullptr;
    QListWidget* lstComprobantes_ = nullptr;
    QPushButton* cmdTodos_ = nullptr;
    BarraComandos* barra_ = nullptr;
    QGroupBox* frmPrincipal_ = nullptr;
    QGroupBox* frame1_ = nullptr;
    bool edicion_ = false;
    int cargando_ = 0;  // > 0 while the program itself fills the controls
};

#pragma once
// Scripted interaction for tests: each modal exchange takes the next queued
// answer of its kind; an exchange with nothing queued (or of another kind, or
// a message with another text) is recorded in `inesperados` and answered with
// the safe choice (OK, No, Abort, nothing picked). Nothing ever blocks.
#include "Interaccion.h"
#include <QSet>

class InteraccionGuionada : public Interaccion {
public:
    enum class Tipo { Mensaje, Error, Lista, Fecha, Planilla, Vista };
    struct Registro {
        Tipo tipo;
        QString texto;        // message text, error description, list/sheet title
        QString titulo{};     // message title, or the procedure name of an error dialog
        Botones botones = Botones::Aceptar;
        Icono icono = Icono::Ninguno;
        int defecto = 0;
        int respuesta = 0;
        int numeroError = 0;
        QList<QStringList> filas{};  // what a pick list or sheet showed
    };

    // Queue: the next message box must show `texto` (when not empty) and is answered `respuesta`.
    InteraccionGuionada& mensaje(const QString& texto, int respuesta = Respuesta::Aceptar);
    // Queue: the next error dialog (of procedure `procedimiento` when not empty) answers `respuesta`.
    InteraccionGuionada& error(int respuesta, const QString& procedimiento = {});
    // Queue: the next pick list picks the first row whose first column equals `valor`
    // (an empty `valor` leaves without picking).
    InteraccionGuionada& lista(const QString& valor);
    // Queue: the next date picker returns `fecha`.
    InteraccionGuionada& fecha(const QString& fecha);
    // Progress: the n-th call (1-based) of progresoAvanza reports a cancel request.
    InteraccionGuionada& cancelaEnAvance(int n) { cancelarEn_.insert(n); return *this; }

    bool pendientes() const { return !cola_.isEmpty(); }
    bool limpio() const { return cola_.isEmpty() && inesperados.isEmpty(); }
    void reinicia();

    QList<Registro> registros;   // every exchange, in order
    QStringList inesperados;     // exchanges nobody expected
    QStringList fechasOfrecidas; // what the date picker was offered each time
    int avances = 0;
    int progresoAbierto = 0;     // 1 while the progress window shows
    QStringList itemsProgreso;
    QStringList titulosProgreso;  // the caption of every opening of the progress window
    QList<DocumentoVista> vistas;
    QList<DetalleGrupo> detalles;  // every group detail shown, in order

    int mensaje(const QString& texto, const QString& titulo, Botones botones, Icono icono, int defecto) override;
    int muestraError(const ErrorRC& error, const QString& procedimiento) override;
    void progresoInicia(const QString& titulo) override;
    bool progresoAvanza(const QString& item, const QString& l1, const QString& l2) override;
    void progresoCierra() override;
    int eligeDeLista(const QString& titulo, const QStringList& columnas, const QList<QStringList>& filas) override;
    QString seleccionaFecha(const QString& inicial) override;
    void muestraPlanilla(const QString& titulo, const QStringList& columnas, const QList<QStringList>& filas) override;
    void vistaPrevia(const DocumentoVista& doc) override;
    void muestraDetalle(const DetalleGrupo& d) override { detalles << d; }

private:
    struct Paso { Tipo tipo; int respuesta = 0; QString valor; };
    bool toma(Tipo tipo, Paso& paso, const QString& descripcion);
    QList<Paso> cola_;
    QSet<int> cancelarEn_;
};

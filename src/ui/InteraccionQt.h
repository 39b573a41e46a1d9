#pragma once
// The interaction seam on real Qt dialogs.
#include "base/Interaccion.h"
#include <QPointer>

class QWidget;
class VentanaProgreso;

class InteraccionQt : public Interaccion {
public:
    explicit InteraccionQt(QWidget* padre = nullptr) : padre_(padre) {}
    ~InteraccionQt() override;
    void setPadre(QWidget* p) { padre_ = p; }

    int mensaje(const QString& texto, const QString& titulo, Botones botones, Icono icono, int defecto) override;
    int muestraError(const ErrorRC& error, const QString& procedimiento) override;
    // The progress window is not modal to its caller (the run goes on while it
    // shows) but keeps the rest of the program from taking input, so nothing
    // else starts in the middle of a run. Its "Cancelar" button, Escape and
    // its close box all ask to cancel.
    void progresoInicia(const QString& titulo) override;
    // Redraws and reads the user's input at most every 50 ms; true once for
    // every cancel request.
    bool progresoAvanza(const QString& item, const QString& l1, const QString& l2) override;
    void progresoCierra() override;
    int eligeDeLista(const QString& titulo, const QStringList& columnas, const QList<QStringList>& filas) override;
    QString seleccionaFecha(const QString& inicial) override;
    void muestraPlanilla(const QString& titulo, const QStringList& columnas, const QList<QStringList>& filas) override;
    void vistaPrevia(const DocumentoVista& doc) override;
    // Over the preview it was opened from (VentanaDetalle).
    void muestraDetalle(const DetalleGrupo& d) override;

private:
    // Where a dialog opens: over the modal window on top (the progress window
    // during a run), else over the program's window.
    QWidget* padreDialogo() const;
    QPointer<QWidget> padre_;
    QPointer<VentanaProgreso> progreso_;
};

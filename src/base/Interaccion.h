#pragma once
// Every modal exchange with the user goes through this interface: message
// boxes, the error dialog, the progress window, the pick list, the date
// picker, the sheet and the report preview. The window installs the Qt
// implementation; the command-line run and the tests install their own
// (the tests a scripted one, see InteraccionGuionada.h), so nothing blocks.
#include "DetalleGrupo.h"
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>

class ErrorRC;
class QPainter;

// Buttons and icons of a message box, with the classic numeric answers.
enum class Botones { Aceptar = 0, SiNo = 4 };
enum class Icono { Ninguno = 0, Critico = 16, Pregunta = 32, Exclamacion = 48, Informacion = 64 };
namespace Respuesta {
constexpr int Aceptar = 1, Abortar = 3, Reintentar = 4, Ignorar = 5, Si = 6, No = 7;
}

// A document the report component hands to the preview: its pages drawn
// on demand, at any size (screen, printer, PDF, PNG).
struct DocumentoVista {
    QString titulo;
    int paginas = 0;
    QSizeF tamanoPagina;  // in points (1/72 inch)
    std::function<void(QPainter&, int pagina)> pinta;

    // A report's table, for picking a group in the preview (all empty for
    // any other document). Rows are numbered as the table lists them (the
    // groups, "Otros", then the total line); points and areas in page points.
    std::function<int(int pagina, const QPointF& punto)> filaEn{};         // the row under a point, -1: none
    std::function<QString(int fila)> grupoDeFila{};                      // its group; empty: "Otros", the total, none
    std::function<QList<QRectF>(int pagina, int fila)> areasDeFila{};     // where the row lies on that page
    std::function<int(int fila)> paginaDeFila{};                         // the first page that shows it
    // Opens the detail of a group (the journal lines of its total): set by
    // the report when whoever ran the ranking offers it; empty: none.
    std::function<void(const QString& grupo)> abreGrupo{};
};

class Interaccion {
public:
    virtual ~Interaccion() = default;

    // The installed implementation (the non-interactive one when none was set).
    static Interaccion& actual();
    // Installs i (not owned); nullptr puts back the non-interactive default.
    static void establece(Interaccion* i);

    // A message box; returns Respuesta::Aceptar, Si or No. `defecto` is the
    // answer of the default button (for SiNo boxes).
    virtual int mensaje(const QString& texto, const QString& titulo, Botones botones, Icono icono,
                        int defecto = Respuesta::Aceptar) = 0;
    // The error dialog: returns Abortar, Reintentar or Ignorar.
    virtual int muestraError(const ErrorRC& error, const QString& procedimiento) = 0;

    // Progress window.
    virtual void progresoInicia(const QString& titulo) = 0;
    // Shows the item and the two lines; returns true when the user asked to cancel.
    virtual bool progresoAvanza(const QString& item, const QString& linea1, const QString& linea2) = 0;
    virtual void progresoCierra() = 0;

    // Pick list: shows `filas` under `columnas`; returns the index of the row
    // picked, or -1 when the user left without picking.
    virtual int eligeDeLista(const QString& titulo, const QStringList& columnas,
                             const QList<QStringList>& filas) = 0;
    // Date picker; `inicial` is the date shown first (dd/MM/yyyy or empty).
    // Returns the picked date as dd/MM/yyyy, or an empty text when none.
    virtual QString seleccionaFecha(const QString& inicial) = 0;
    // Read-only sheet of a table's rows.
    virtual void muestraPlanilla(const QString& titulo, const QStringList& columnas,
                                 const QList<QStringList>& filas) = 0;
    // Report preview (print and save are offered there).
    virtual void vistaPrevia(const DocumentoVista& doc) = 0;
    // The detail of a group of a report (its journal lines, copy and save
    // offered there). By default nothing is shown.
    virtual void muestraDetalle(const DetalleGrupo&) {}
};

// Used where no one can answer (batch runs, no display): messages go to
// standard error, the error dialog answers Abortar, cancel is never asked,
// pick lists pick nothing.
class InteraccionNoInteractiva : public Interaccion {
public:
    int mensaje(const QString& texto, const QString& titulo, Botones, Icono, int defecto) override;
    int muestraError(const ErrorRC& error, const QString& procedimiento) override;
    void progresoInicia(const QString& titulo) override;
    bool progresoAvanza(const QString& item, const QString& l1, const QString& l2) override;
    void progresoCierra() override;
    int eligeDeLista(const QString&, const QStringList&, const QList<QStringList>&) override { return -1; }
    QString seleccionaFecha(const QString&) override { return {}; }
    void muestraPlanilla(const QString&, const QStringList&, const QList<QStringList>&) override {}
    void vistaPrevia(const DocumentoVista&) override {}

    // Progress lines go to standard error only when it is a terminal.
    bool progresoVisible = false;
    // The last error shown (procedure and description), for the caller's exit message.
    QString ultimoProcedimiento, ultimoError;

private:
    qint64 ultimoDibujo_ = 0;
};

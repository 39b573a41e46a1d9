/*
 * Holds one installable Interaccion pointer and a fallback that is built on first use. The
 * fallback serves runs with no user: messages are printed to standard error, the error dialog
 * records the error and answers Abortar, and progress is drawn on one terminal line.
 */
#include "Interaccion.h"
#include "ErrorRC.h"
#include <QDateTime>
#include <cstdio>

namespace {
// A function-local static, so it is created on the first call to actual().
InteraccionNoInteractiva& porDefecto() { static InteraccionNoInteractiva i; return i; }
Interaccion* instalada = nullptr;
}

Interaccion& Interaccion::actual() { return instalada ? *instalada : porDefecto(); }
void Interaccion::establece(Interaccion* i) { instalada = i; }

int InteraccionNoInteractiva::mensaje(const QString& texto, const QString& titulo, Botones botones, Icono, int defecto) {
    // Line breaks become spaces so that each message takes one line.
    std::fprintf(stderr, "%s: %s\n", qPrintable(titulo), qPrintable(QString(texto).replace(u'\n', u' ').replace(u'\r', u' ')));
    // A yes/no box returns the caller's default answer; any other box returns Aceptar.
    return botones == Botones::SiNo ? defecto : Respuesta::Aceptar;
}

int InteraccionNoInteractiva::muestraError(const ErrorRC& error, const QString& procedimiento) {
    ultimoProcedimiento = procedimiento;
    ultimoError = error.Description();
    return Respuesta::Abortar;
}

void InteraccionNoInteractiva::progresoInicia(const QString& titulo) {
    if (progresoVisible) std::fprintf(stderr, "%s\n", qPrintable(titulo));
}

bool InteraccionNoInteractiva::progresoAvanza(const QString& item, const QString&, const QString&) {
    if (!progresoVisible || item.isEmpty()) return false;
    const qint64 ahora = QDateTime::currentMSecsSinceEpoch();
    // The line is redrawn at most once every 200 ms. The function always returns false, so a
    // cancel is never reported.
    if (ahora - ultimoDibujo_ < 200) return false;
    ultimoDibujo_ = ahora;
    // The \r returns to the start of the line, and padding to 40 columns lets a short item
    // overwrite a longer one.
    std::fprintf(stderr, "\r%-40s", qPrintable(item.left(40)));
    std::fflush(stderr);
    return false;
}

void InteraccionNoInteractiva::progresoCierra() {
    // Blanks the progress line and leaves the cursor at its start.
    if (progresoVisible) std::fprintf(stderr, "\r%-40s\r", "");
}

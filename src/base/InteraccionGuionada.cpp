/*
 * A scripted Interaccion for tests. The builder calls mensaje, error, lista and fecha queue Paso
 * entries in cola_, and each modal override takes the head of the queue through toma, which
 * accepts only a step of the same kind. Every exchange is appended to registros, and every
 * mismatch goes to inesperados, so limpio() afterwards tells whether the script was followed
 * exactly. Progress calls take nothing from the queue; a cancel comes from cancelarEn_, checked
 * against the avances count.
 */
#include "InteraccionGuionada.h"
#include "ErrorRC.h"

InteraccionGuionada& InteraccionGuionada::mensaje(const QString& texto, int respuesta) {
    // The expected text goes in valor; an empty valor matches any message.
    cola_.append({Tipo::Mensaje, respuesta, texto});
    return *this;
}
InteraccionGuionada& InteraccionGuionada::error(int respuesta, const QString& procedimiento) {
    cola_.append({Tipo::Error, respuesta, procedimiento});
    return *this;
}
InteraccionGuionada& InteraccionGuionada::lista(const QString& valor) {
    cola_.append({Tipo::Lista, 0, valor});
    return *this;
}
InteraccionGuionada& InteraccionGuionada::fecha(const QString& f) {
    cola_.append({Tipo::Fecha, 0, f});
    return *this;
}

void InteraccionGuionada::reinicia() {
    // Clears the queue, the cancel set, every record and both counters, leaving the progress
    // window marked closed.
    cola_.clear(); cancelarEn_.clear(); registros.clear(); inesperados.clear();
    fechasOfrecidas.clear(); avances = 0; progresoAbierto = 0; itemsProgreso.clear(); titulosProgreso.clear(); vistas.clear();
    detalles.clear();
}

bool InteraccionGuionada::toma(Tipo tipo, Paso& paso, const QString& descripcion) {
    // The queue is strictly ordered. A head step of another kind is not skipped: it stays queued,
    // so pendientes() remains true, and the exchange is recorded as unexpected.
    if (cola_.isEmpty() || cola_.first().tipo != tipo) {
        inesperados << descripcion;
        return false;
    }
    paso = cola_.takeFirst();
    return true;
}

int InteraccionGuionada::mensaje(const QString& texto, const QString& titulo, Botones botones, Icono icono, int defecto) {
    Registro r{Tipo::Mensaje, texto, titulo, botones, icono, defecto};
    Paso p;
    // The answer when the script does not match is No for a yes/no box and Aceptar for any other.
    const int seguro = botones == Botones::SiNo ? Respuesta::No : Respuesta::Aceptar;
    if (!toma(Tipo::Mensaje, p, QStringLiteral("mensaje: ") + texto)) r.respuesta = seguro;
    else if (!p.valor.isEmpty() && p.valor != texto) {
        inesperados << QStringLiteral("mensaje: se esperaba «%1» y se mostró «%2»").arg(p.valor, texto);
        r.respuesta = seguro;
    } else r.respuesta = p.respuesta;
    registros << r;
    return r.respuesta;
}

int InteraccionGuionada::muestraError(const ErrorRC& e, const QString& procedimiento) {
    Registro r{Tipo::Error, e.Description(), procedimiento};
    r.numeroError = e.Number();
    Paso p;
    // Works like mensaje: with no Error step, or one for another procedure, the dialog answers
    // Abortar.
    if (!toma(Tipo::Error, p, QStringLiteral("error en %1: %2").arg(procedimiento, e.Description())))
        r.respuesta = Respuesta::Abortar;
    else if (!p.valor.isEmpty() && p.valor != procedimiento) {
        inesperados << QStringLiteral("error: se esperaba %1 y llegó %2 (%3)").arg(p.valor, procedimiento, e.Description());
        r.respuesta = Respuesta::Abortar;
    } else r.respuesta = p.respuesta;
    registros << r;
    return r.respuesta;
}

void InteraccionGuionada::progresoInicia(const QString& titulo) {
    progresoAbierto = 1;
    titulosProgreso << titulo;
}
bool InteraccionGuionada::progresoAvanza(const QString& item, const QString&, const QString&) {
    ++avances;
    // An advance after progresoCierra marks the window open again.
    progresoAbierto = 1;  // advancing shows the window again
    itemsProgreso << item;
    // avances counts from 1, so cancelaEnAvance(3) makes the third call return true.
    return cancelarEn_.contains(avances);
}
void InteraccionGuionada::progresoCierra() { progresoAbierto = 0; }

int InteraccionGuionada::eligeDeLista(const QString& titulo, const QStringList&, const QList<QStringList>& filas) {
    Registro r{Tipo::Lista, titulo};
    r.filas = filas;
    Paso p;
    // The default is -1. A Lista step with an empty valor is consumed and picks nothing without
    // being recorded as unexpected.
    r.respuesta = -1;
    if (toma(Tipo::Lista, p, QStringLiteral("lista: ") + titulo) && !p.valor.isEmpty()) {
        for (int i = 0; i < filas.size(); ++i)
            if (!filas[i].isEmpty() && filas[i].first() == p.valor) { r.respuesta = i; break; }
        if (r.respuesta < 0) inesperados << QStringLiteral("lista: no está «%1»").arg(p.valor);
    }
    registros << r;
    return r.respuesta;
}

QString InteraccionGuionada::seleccionaFecha(const QString& inicial) {
    fechasOfrecidas << inicial;
    Registro r{Tipo::Fecha, inicial};
    Paso p;
    // With no Fecha step the picker returns empty text, as if left without a date; the Registro
    // gets no answer.
    const QString v = toma(Tipo::Fecha, p, QStringLiteral("fecha")) ? p.valor : QString();
    registros << r;
    return v;
}

void InteraccionGuionada::muestraPlanilla(const QString& titulo, const QStringList&, const QList<QStringList>& filas) {
    Registro r{Tipo::Planilla, titulo};
    r.filas = filas;
    // Sheets take no step from the queue; they are only recorded.
    registros << r;
}

void InteraccionGuionada::vistaPrevia(const DocumentoVista& doc) {
    registros << Registro{Tipo::Vista, doc.titulo};
    // The whole document is kept, so a test can draw its pages or call its row functions.
    vistas << doc;
}

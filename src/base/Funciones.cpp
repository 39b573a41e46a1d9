/*
 * Small text and value helpers. MuestraError passes the error to whichever Interaccion is
 * installed, and TextoAMoneda turns an unreadable amount into zero.
 */
#include "Funciones.h"
#include "ErrorRC.h"
#include "Interaccion.h"

namespace Funciones {

QString AgregaBarra(const QString& carpeta) {
    if (carpeta.endsWith(u'/') || carpeta.endsWith(u'\\')) return carpeta;
    return carpeta + u'/';
}

QString QuitaCaracter(const QString& texto, const QString& caracter) {
    if (caracter.isEmpty()) return texto;
    QString r = texto;
    // The copy is needed because texto is const; remove drops every occurrence.
    return r.remove(caracter);
}

QString FormateaCodigo(const QString& codigo, int ancho) {
    const QString t = codigo.trimmed();
    // An empty code, or one already at or past the width, comes back trimmed, so "12345" at width
    // 4 stays "12345".
    if (t.isEmpty() || t.size() >= ancho) return t;
    for (QChar c : t)
        if (c < u'0' || c > u'9') return t;
    return t.rightJustified(ancho, u'0');
}

QVariant NoNulo(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QString();
    return v;
}

int MuestraError(const ErrorRC& error, const QString& procedimiento) {
    return Interaccion::actual().muestraError(error, procedimiento);
}

Moneda TextoAMoneda(const QString& texto) { return Moneda::desdeTexto(texto).value_or(Moneda()); }

double ValorNumerico(const QString& texto) {
    QString n;
    bool punto = false, digito = false;
    int i = 0;
    auto saltaBlancos = [&] { while (i < texto.size() && (texto[i] == u' ' || texto[i] == u'\t')) ++i; };
    saltaBlancos();
    // A sign counts only at the start, after leading blanks.
    if (i < texto.size() && (texto[i] == u'-' || texto[i] == u'+')) { n += texto[i++]; }
    for (; i < texto.size(); ++i) {
        const QChar c = texto[i];
        // Inner blanks are skipped, so "1 234.5" gives 1234.5. A second point stops the scan, so
        // "1.2.3" gives 1.2.
        if (c == u' ' || c == u'\t') continue;
        if (c.isDigit() && c.unicode() < 128) { n += c; digito = true; continue; }
        if (c == u'.' && !punto) { n += c; punto = true; continue; }
        break;
    }
    // Text with no digit, such as "-" or ".", gives 0.
    if (!digito) return 0.0;
    return n.toDouble();
}

}  // namespace Funciones

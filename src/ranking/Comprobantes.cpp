/*
 * Parses a stored voucher list such as 'A1','NC' with a hand-written scanner, and writes a list of
 * codes back in that form. lee(texto(c)) gives c back when every code is non-blank and has no
 * apostrophe and no trailing blank.
 */
#include "Comprobantes.h"
#include "Codigos.h"

namespace Comprobantes {

namespace {
bool blanco(QChar c) { return c == u' ' || c == u'\t'; }
}  // namespace

std::optional<QStringList> lee(const QString& texto, QString* motivo) {
    // Every failure path goes through here; the reason is filled only when the caller asked for
    // one.
    auto falla = [&](const QString& m) -> std::optional<QStringList> {
        if (motivo) *motivo = m;
        return std::nullopt;
    };
    QStringList r;
    const qsizetype n = texto.size();
    qsizetype i = 0;
    auto saltaBlancos = [&] { while (i < n && blanco(texto.at(i))) ++i; };
    saltaBlancos();
    // Empty or all-blank text is reported as no codes chosen, apart from a malformed list.
    if (i >= n) return falla(QStringLiteral("La definición no tiene tipos de comprobante elegidos."));
    for (;;) {
        saltaBlancos();
        if (i >= n || texto.at(i) != u'\'')
            return falla(QStringLiteral("La lista de comprobantes «%1» no tiene la forma 'A1','NC': "
                                        "falta la comilla de apertura en la posición %2.").arg(texto).arg(i + 1));
        // The first apostrophe after the opening one closes the code, so a code can never contain
        // one.
        const qsizetype cierre = texto.indexOf(u'\'', i + 1);
        if (cierre < 0)
            return falla(QStringLiteral("La lista de comprobantes «%1» no tiene la forma 'A1','NC': "
                                        "falta la comilla de cierre.").arg(texto));
        const QString codigo = Codigos::recortaDerecha(texto.mid(i + 1, cierre - i - 1));
        // Leading blanks survive right-trimming, so trimmed() is what catches a code of blanks
        // only, such as '  '.
        if (codigo.trimmed().isEmpty())
            return falla(QStringLiteral("La lista de comprobantes «%1» no tiene la forma 'A1','NC': "
                                        "hay un código vacío.").arg(texto));
        r << codigo;
        i = cierre + 1;
        saltaBlancos();
        if (i >= n) break;
        if (texto.at(i) != u',')
            return falla(QStringLiteral("La lista de comprobantes «%1» no tiene la forma 'A1','NC': "
                                        "se esperaba una coma en la posición %2.").arg(texto).arg(i + 1));
        ++i;
        saltaBlancos();
        // A comma after the last code, as in 'A1', , is refused.
        if (i >= n)
            return falla(QStringLiteral("La lista de comprobantes «%1» no tiene la forma 'A1','NC': "
                                        "termina en una coma.").arg(texto));
    }
    return r;
}

QString texto(const QStringList& codigos) {
    QStringList q;
    q.reserve(codigos.size());
    for (const QString& c : codigos) q << u'\'' + c + u'\'';
    return q.join(u',');
}

}  // namespace Comprobantes

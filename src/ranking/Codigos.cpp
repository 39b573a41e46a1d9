/*
 * Turns typed codes into the keys the engines compare them by: right-trimmed, and case-folded the
 * way each engine folds.
 */
#include "Codigos.h"

namespace Codigos {

QString recortaDerecha(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ') --n;
    return s.left(n);
}

QString clave(const QString& s, Motor m) {
    QString r = recortaDerecha(s);
    if (m == Motor::SQLServer) return r.toCaseFolded();
    for (qsizetype i = 0; i < r.size(); ++i) {
        const QChar c = r.at(i);
        // Subtracting 32 maps 'a'..'z' onto 'A'..'Z'; every other character, accented ones
        // included, stays.
        if (c >= u'a' && c <= u'z') r[i] = QChar(c.unicode() - 32);
    }
    return r;
}

}  // namespace Codigos

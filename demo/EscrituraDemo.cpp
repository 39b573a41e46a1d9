#include "EscrituraDemo.h"

#include "TablasDemo.h"

#include <QStringList>

namespace demo {

namespace {

// The start of a statement, enough to tell which one failed (a block insert
// runs to thousands of placeholders).
QString resumen(const QString& sql) {
    const QString s = sql.simplified();
    return s.size() <= 160 ? s : s.left(160) + QStringLiteral("…");
}

}  // namespace

void ejecuta(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    q.setForwardOnly(true);  // no server cursor for a statement without rows
    if (!q.exec(sql)) falla(QStringLiteral("Error al ejecutar \"%1\"").arg(resumen(sql)), q.lastError());
}

// Named placeholders: Qt (6.4) formats a name for every positional bind,
// which cost nearly half of the build time on the embedded engine.
EscrituraEnBloques::EscrituraEnBloques(QSqlDatabase& db, const QString& insercion, int columnas,
                                       int filasPorSentencia)
    : db_(db), insercion_(insercion), columnas_(columnas), filasPorSentencia_(filasPorSentencia) {
    for (int i = 0; i < columnas * filasPorSentencia; ++i) nombres_.push_back(QStringLiteral(":v%1").arg(i));
    pendientes_.reserve(nombres_.size());
}

// The INSERT of `filas` rows of placeholders.
QString EscrituraEnBloques::sentencia(int filas) const {
    QStringList valores;
    for (int f = 0; f < filas; ++f) {
        QStringList fila;
        for (int c = 0; c < columnas_; ++c) fila << nombres_[static_cast<size_t>(f * columnas_ + c)];
        valores << u'(' + fila.join(QStringLiteral(", ")) + u')';
    }
    return insercion_ + QStringLiteral(" VALUES ") + valores.join(QStringLiteral(", "));
}

void EscrituraEnBloques::fila(std::initializer_list<QVariant> valores) {
    pendientes_.insert(pendientes_.end(), valores.begin(), valores.end());
    if (pendientes_.size() < nombres_.size()) return;
    if (!preparado_) {
        bloque_ = QSqlQuery(db_);
        bloque_.setForwardOnly(true);
        const QString sql = sentencia(filasPorSentencia_);
        if (!bloque_.prepare(sql))
            falla(QStringLiteral("Error al preparar \"%1\"").arg(resumen(sql)), bloque_.lastError());
        preparado_ = true;
    }
    escribe(bloque_, pendientes_.size());
    pendientes_.clear();
}

void EscrituraEnBloques::termina() {
    bloque_.finish();
    if (pendientes_.empty()) return;
    QSqlQuery resto(db_);
    resto.setForwardOnly(true);
    const QString sql = sentencia(static_cast<int>(pendientes_.size()) / columnas_);
    if (!resto.prepare(sql)) falla(QStringLiteral("Error al preparar \"%1\"").arg(resumen(sql)), resto.lastError());
    escribe(resto, pendientes_.size());
    resto.finish();
    pendientes_.clear();
}

void EscrituraEnBloques::escribe(QSqlQuery& q, size_t cuantos) {
    for (size_t i = 0; i < cuantos; ++i) q.bindValue(nombres_[i], pendientes_[i]);
    if (!q.exec()) falla(QStringLiteral("Error al ejecutar \"%1\"").arg(resumen(q.lastQuery())), q.lastError());
}

}  // namespace demo

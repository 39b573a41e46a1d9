#pragma once
// Rows of one table written in blocks: an INSERT of many rows prepared once
// and executed over and over, then one statement for the rows left.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <vector>

namespace demo {

// Runs `sql` (no rows expected); throws with the driver's text on failure.
void ejecuta(QSqlDatabase& db, const QString& sql);

class EscrituraEnBloques {
public:
    // `insercion` is "INSERT INTO T (a, b, c)"; `columnas` values a row,
    // `filasPorSentencia` rows a statement.
    EscrituraEnBloques(QSqlDatabase& db, const QString& insercion, int columnas, int filasPorSentencia);

    // Adds a row: `columnas` values, in column order.
    void fila(std::initializer_list<QVariant> valores);

    // Writes the rows still pending, in one statement.
    void termina();

private:
    QString sentencia(int filas) const;
    void escribe(QSqlQuery& q, size_t cuantos);

    QSqlDatabase& db_;
    QString insercion_;
    int columnas_, filasPorSentencia_;
    std::vector<QString> nombres_;  // :v0, :v1, ... one per value of a full statement
    QSqlQuery bloque_;  // prepared with the first full block
    bool preparado_ = false;
    std::vector<QVariant> pendientes_;  // values of the rows not yet written
};

}  // namespace demo

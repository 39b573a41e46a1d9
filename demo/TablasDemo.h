#pragma once
// The tables of the demo database and their filling, on an open SQLite
// connection.
#include "Demo.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

namespace demo {

// Throws std::runtime_error with "que: the driver's text".
[[noreturn]] void falla(const QString& que, const QSqlError& e);

// Creates and fills every table in one transaction, then indexes the journal.
void llenaTablas(QSqlDatabase& db, const OpcionesDemo& o);

}  // namespace demo

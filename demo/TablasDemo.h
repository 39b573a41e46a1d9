#pragma once
// The tables of the demo database and their filling, on an open connection:
// an SQLite file, or a server reached through the program's data access.
#include "Demo.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

namespace demo {

// The engine the tables are made for: the embedded file (the types, length
// checks and case-blind texts of the program's own SQLite tables) or a server
// (T-SQL types: money amounts, datetime dates, bit flags, nvarchar(n) texts).
enum class MotorDemo { SQLite, Servidor };

// Throws std::runtime_error with "que: the driver's text".
[[noreturn]] void falla(const QString& que, const QSqlError& e);

// The accounting tables and the sellers' view the demo makes, in the order
// they are dropped (the view before its table).
QStringList objetosContables();

// SQLite: creates and fills every table in one transaction of its own, then
// indexes the journal.
void llenaTablas(QSqlDatabase& db, const OpcionesDemo& o);

// Server: creates and fills every table and indexes the journal, inside the
// caller's transaction. Rows go in blocks within the server's limits (2,100
// parameters and 1,000 rows a statement).
void llenaTablasServidor(QSqlDatabase& db, const OpcionesDemo& o);

}  // namespace demo

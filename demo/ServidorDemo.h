#pragma once
// The demo database on a server (part of crear-demo, which links the
// program's data access): the connection text is read and opened as the
// program reads and opens its own command line, so the on-site check reaches
// the server exactly as the program will.
#include "Demo.h"

#include <QString>

class AccesoDatos;

// Exit statuses of crear-demo.
namespace SalidaDemo {
constexpr int Hecho = 0, Fallo = 1, Argumentos = 2, SinConexion = 3;
}

// Stores the sample ranking definitions, each replacing one of the same name,
// inside the caller's transaction. Defined in Completa.cpp.
void guardaEjemplos(AccesoDatos& ad);

// Builds the demo on the server and database of the connection text `linea`
// ("@Server=..;@DbName=..;@Usuario=..;@Password=..;", settings of [Conexion]
// from CN000pr.INI): the accounting tables with the server's types, the
// program's two tables by the program's schema upkeep and the sample
// rankings, all in one transaction (a failure leaves the database as it was).
// A database that holds any of those tables is left alone unless `forzar`,
// which drops them first. Returns a SalidaDemo status; `mensaje` is the line
// to show (what was built, or why not), never holding the password.
int construyeEnServidor(const QString& linea, const OpcionesDemo& o, bool forzar, QString& mensaje);

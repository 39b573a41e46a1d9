#pragma once
// The way to the server: the address a user types, the ODBC connection text
// for the driver, and one Spanish message per kind of failure to connect.
// Pure functions: the connection itself is AccesoDatos's.
#include <QString>

class QSqlError;

// "host", "host\instancia", "host,puerto" or "host\instancia,puerto".
struct DireccionServidor {
    QString host;
    QString instancia;  // empty: the default instance
    int puerto = 0;     // 0: none given after the comma
};
DireccionServidor leeDireccion(const QString& servidor);

// What the connection text is built from.
struct DatosConexion {
    QString driver = QStringLiteral("FreeTDS");  // [Conexion] Driver
    QString servidor, base, usuario, clave;     // from the command line, as typed
    int puertoConfigurado = 0;                  // [Conexion] Puerto (0: not set)
    int tiempoConsulta = 360;                   // [Conexion] TiempoConsulta, seconds (0: none)
};

// The port the connection uses: the one after the comma wins, then the
// setting; with a named instance and neither, none (the driver asks the
// server's browser service for it); otherwise 1433.
int puertoEfectivo(const DireccionServidor& d, int puertoConfigurado);

// A value of the connection text, braced so that ';', '=', blanks and a
// leading '{' reach the driver as typed. The FreeTDS driver of the systems we
// build on takes a braced value up to the first "};" and keeps "}}" as two
// braces, so '}' is not doubled; a value holding "};" cannot be passed and is
// refused by cadenaConexion.
QString valorBraceado(const QString& valor);

// DRIVER, SERVER, PORT, DATABASE, UID, PWD, TDS_Version, ClientCharset and the
// statement time-out, every value braced. Throws ErrorRC (DatoInvalido) for a
// value the driver cannot receive exactly.
QString cadenaConexion(const DatosConexion& d);
// The same text with the password masked (what may be shown or logged).
QString cadenaConexionVisible(const DatosConexion& d);

// Kinds of failure to connect, each with its own message.
enum class FallaConexion { ServidorInaccesible, SinRespuesta, UsuarioRechazado, BaseNoDisponible, SinControlador, Otra };
FallaConexion clasificaFalla(const QSqlError& error);
FallaConexion clasificaFalla(const QString& textoDriver, const QString& codigosNativos);
// One Spanish line naming server and database (and the user where it
// matters), then the driver's own words on a second line. The password never
// appears: `clave` is masked wherever it shows up, and so is any "@Password"
// left in a value by a typing mistake on the command line.
QString mensajeFalla(FallaConexion tipo, const DatosConexion& d, const QString& palabrasDriver, int segundosEspera);

// `texto` with the password and any "@Password...;" fragment masked.
QString ocultaClave(QString texto, const QString& clave);

// True when the driver reported that a statement ran past its time-out.
bool esTiempoAgotado(const QString& textoDriver, const QString& codigosNativos);

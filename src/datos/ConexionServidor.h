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

// What the connection text is built from. The encryption settings are kept
// as written in the settings file: the text builder checks them, so that a
// misspelt value stops the connection instead of weakening it.
struct DatosConexion {
    QString driver = QStringLiteral("FreeTDS");  // [Conexion] Driver
    QString servidor, base, usuario, clave;     // from the command line, as typed
    int puertoConfigurado = 0;                  // [Conexion] Puerto (0: not set)
    int tiempoConsulta = 360;                   // [Conexion] TiempoConsulta, seconds (0: none)
    QString cifrado;               // [Conexion] Cifrado: requerido, preferido, no, estricto (empty: preferido)
    QString verificarCertificado;  // [Conexion] VerificarCertificado: 1 or 0 (empty: 1 with requerido/estricto)
    QString archivoCA;             // [Conexion] ArchivoCA: the CA file FreeTDS checks with (empty: the system's)
};

// The two kinds of ODBC driver the program writes connection texts for.
// Microsoft's: a name starting "ODBC Driver" or a path to its library
// (msodbcsql); any other name is taken as FreeTDS (registered under another
// name, or given as the path of libtdsodbc).
enum class FamiliaDriver { FreeTDS, Microsoft };
FamiliaDriver familiaDriver(const QString& driver);

enum class Cifrado { Requerido, Preferido, No, Estricto };
// [Conexion] Cifrado and VerificarCertificado read; ErrorRC (DatoInvalido)
// naming the setting for a value that is none of the accepted ones.
Cifrado modoCifrado(const DatosConexion& d);
bool verificaCertificado(const DatosConexion& d);

// The port the connection uses: the one after the comma wins, then the
// setting; with a named instance and neither, none (the driver asks the
// server's browser service for it); otherwise 1433.
int puertoEfectivo(const DireccionServidor& d, int puertoConfigurado);

// A value of the connection text, braced so that ';', '=', blanks and a
// leading '{' reach the driver as typed. FreeTDS 1.3 takes a braced value up
// to the first "};" and keeps "}}" as two braces, so there '}' is not doubled
// and a value holding "};" cannot be passed (cadenaConexion refuses it).
// Microsoft's driver reads "}}" inside braces as one '}': there it is doubled
// and every value can be passed.
QString valorBraceado(const QString& valor, FamiliaDriver familia = FamiliaDriver::FreeTDS);

// The connection text for the driver's family, every value braced:
//   FreeTDS:   DRIVER, SERVER (or SERVERNAME, see configuracionFreeTDS), PORT,
//              DATABASE, UID, PWD, TDS_Version, ClientCharset, Encryption and
//              the statement time-out (Timeout);
//   Microsoft: DRIVER, Server (host\instancia or host,puerto), Database, UID,
//              PWD, Encrypt and TrustServerCertificate.
// Throws ErrorRC (DatoInvalido) for a value the driver cannot receive exactly
// and for a setting it cannot honour.
QString cadenaConexion(const DatosConexion& d);
// The same text with the password masked (what may be shown or logged).
QString cadenaConexionVisible(const DatosConexion& d);

// FreeTDS 1.3 checks the server's certificate only against a CA file named
// in its own configuration file: its connection text has no key for it. When
// the certificate is to be checked, the text names a section (SERVERNAME,
// the host as typed, which is also the server name the login carries) and
// this is the file holding it (host, instance, CA file, host name check); the
// connection points FREETDSCONF at it while it opens. Empty when no file is
// needed. Never holds the password.
QString configuracionFreeTDS(const DatosConexion& d);

// Kinds of failure to connect, each with its own message.
enum class FallaConexion {
    ServidorInaccesible, SinRespuesta, UsuarioRechazado, BaseNoDisponible, SinControlador, Otra,
    SinCifrado,           // encryption required, the server offers none: nothing was sent
    CertificadoRechazado  // the server's certificate could not be verified
};
FallaConexion clasificaFalla(const QSqlError& error);
FallaConexion clasificaFalla(const QString& textoDriver, const QString& codigosNativos);
// True when the driver gave up after the server's first answer with no word
// from the server itself: FreeTDS's "connection failed" (20002) alone. With
// encryption asked for, the encryption is what failed: the server offers
// none, or its certificate did not pass.
bool fallaTrasPrelogin(const QString& textoDriver, const QString& codigosNativos);
// The kind with the encryption settings in view. `ofreceCifrado` is what a
// probe without credentials found out (1 the server encrypts, 0 it does not,
// -1 no probe made).
FallaConexion clasificaFalla(const QString& textoDriver, const QString& codigosNativos, const DatosConexion& d,
                             int ofreceCifrado = -1);
// One Spanish line naming server and database (and the user where it
// matters), then the driver's own words on a second line. The password never
// appears: `clave` is masked wherever it shows up, and so is any "@Password"
// left in a value by a typing mistake on the command line.
QString mensajeFalla(FallaConexion tipo, const DatosConexion& d, const QString& palabrasDriver, int segundosEspera);

// `texto` with the password and any "@Password...;" fragment masked.
QString ocultaClave(QString texto, const QString& clave);

// True when the driver reported that a statement ran past its time-out.
bool esTiempoAgotado(const QString& textoDriver, const QString& codigosNativos);

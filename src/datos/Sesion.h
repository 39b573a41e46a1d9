#pragma once
// Start-up and the values it leaves for the rest of the program.
#include "base/ErrorRC.h"
#include <QString>
#include <optional>

class AccesoDatos;
struct DatosConexion;

namespace Sesion {
// Module-level values, set once by InicioSistema.
extern QString UsuarioActual;   // USER|HOST, upper case
extern double BarrasPlanas;     // toolbar style (INI "FlatToolbars", default 1)
extern QString CarpetaPrograma; // the program folder, ending in '/'

inline constexpr const char* TituloPrograma = "Ranking de Cuentas";

// The value of key `clave` on the command line `linea` (see the extraction
// rule: first occurrence, up to the next ';', '=' removed, trimmed).
QString ExtraeParametro(const QString& linea, const QString& clave);

// Reads [Conexion] of the settings file into the connection: Driver
// (FreeTDS), Puerto (none: from the address, else 1433), TiempoConexion (15 s)
// and TiempoConsulta (360 s; 0 waits for ever).
void leeAjustesConexion(AccesoDatos& ad);
// Reads [Conexion] Cifrado, VerificarCertificado and ArchivoCA into `d`, as
// written (the connection text checks them). Read at every connection.
void leeAjustesCifrado(DatosConexion& d);

// The password when the command line carries no @Password: the one a batch
// run read from its standard input (--clave-stdin), else the environment
// variable RANKING_CLAVE. An @Password on the command line, even empty, wins.
// std::nullopt forgets the one set apart (tests).
void estableceClaveAparte(const std::optional<QString>& clave);
QString ClaveDeConexion(const QString& lineaComando);

// Prepares a run: program folder, user key, toolbar style, the shared
// connection from the command line (unless already open), the report and
// lookup components. Returns false when the connection could not be opened;
// the caller then shows AccesoDatos::errorConexion() and ends the program.
// `carpetaPrograma` is the folder of the program file.
bool InicioSistema(const QString& lineaComando, const QString& carpetaPrograma);

// Configuration value of `clave` in TA_CONFIGURACION: " " when absent, ""
// when Null; errors follow the convention under "Cfg" (abort gives "").
QString Cfg(const QString& clave);

// The data-error screen in front of the error dialog of the save routine.
// Returns 0 after its own message, else the dialog's answer (3, 4, 5).
int ErrorDatos(const ErrorRC& error, const QString& nombre);
}  // namespace Sesion

/*
 * Starts a session. It builds the user key from the system user and machine, reads connection
 * settings from the program's ini file and connection parameters from the command line, connects
 * the shared AccesoDatos, and fills the Consulta singleton from it. The password comes from the
 * command line first, then from a value set with estableceClaveAparte, then from the RANKING_CLAVE
 * environment variable. Cfg reads one value of TA_CONFIGURACION, and ErrorDatos turns data-entry
 * errors into messages.
 */
#include "Sesion.h"
#include "base/Convencion.h"
#include "datos/AccesoDatos.h"
#include "base/ArchivoIni.h"
#include "datos/Consulta.h"
#include "base/Funciones.h"
#include "base/Interaccion.h"
#include "base/Sistema.h"
#include "datos/ConexionServidor.h"

namespace Sesion {

QString UsuarioActual;
double BarrasPlanas = 1;
QString CarpetaPrograma;

namespace {
// An empty optional means no password was set aside; an empty string that was set still takes
// precedence over the environment.
std::optional<QString> claveAparte;
}

QString ExtraeParametro(const QString& linea, const QString& clave) {
    const int p = linea.indexOf(clave, 0, Qt::CaseInsensitive);
    if (p < 0) return {};
    // A parameter is read only when a ; follows it; without one the result is empty.
    const int q = linea.indexOf(u';', p);
    if (q < 0) return {};
    const int desde = p + clave.size();
    // E.g. "@Server=abc;" with "@Server": p is 0, q is 11 and desde is 7, so "=abc" is taken and
    // passed to QuitaCaracter with "=" before trimming.
    QString bruto = desde <= q ? linea.mid(desde, q - desde) : QString();
    return Funciones::QuitaCaracter(bruto, QStringLiteral("=")).trimmed();
}

namespace {
// A whole number of [Conexion]; `defecto` when absent, not a number or negative.
int ajusteEntero(const char* clave, int defecto) {
    const QString t = ArchivoIni::LeeIni(QLatin1String(ArchivoIni::ArchivoPrograma), QStringLiteral("Conexion"),
                                         QLatin1String(clave), QString()).trimmed();
    bool ok = false;
    const int v = t.toInt(&ok);
    // E.g. "-5" or "abc" gives the default, while "0" is kept.
    return ok && v >= 0 ? v : defecto;
}
}  // namespace

void leeAjustesConexion(AccesoDatos& ad) {
    ad.DriverODBC = ArchivoIni::LeeIni(QLatin1String(ArchivoIni::ArchivoPrograma), QStringLiteral("Conexion"),
                                       QStringLiteral("Driver"), QStringLiteral("FreeTDS")).trimmed();
    if (ad.DriverODBC.isEmpty()) ad.DriverODBC = QStringLiteral("FreeTDS");
    ad.Puerto = ajusteEntero("Puerto", 0);
    const int espera = ajusteEntero("TiempoConexion", 15);
    // Unlike the other times, a connection timeout of 0 is replaced by 15.
    ad.TiempoConexion = espera > 0 ? espera : 15;
    ad.TiempoConsulta = ajusteEntero("TiempoConsulta", 360);
    ad.TiempoBloqueo = ajusteEntero("TiempoBloqueo", 30);
}

void leeAjustesCifrado(DatosConexion& d) {
    const auto lee = [](const char* clave) {
        return ArchivoIni::LeeIni(QLatin1String(ArchivoIni::ArchivoPrograma), QStringLiteral("Conexion"), QLatin1String(clave),
                                  QString()).trimmed();
    };
    d.cifrado = lee("Cifrado");
    d.verificarCertificado = lee("VerificarCertificado");
    d.archivoCA = lee("ArchivoCA");
}

void estableceClaveAparte(const std::optional<QString>& clave) { claveAparte = clave; }

QString ClaveDeConexion(const QString& lineaComando) {
    if (lineaComando.contains(QLatin1String("@Password"), Qt::CaseInsensitive))
        return ExtraeParametro(lineaComando, QStringLiteral("@Password"));
    // Reached only when the command line has no @Password at all. An @Password without a closing ;
    // still wins and yields an empty text.
    if (claveAparte) return *claveAparte;
    return qEnvironmentVariable("RANKING_CLAVE");
}

bool InicioSistema(const QString& lineaComando, const QString& carpetaPrograma) {
    AccesoDatos& ad = AccesoDatos::instancia();
    try {
        CarpetaPrograma = Funciones::AgregaBarra(carpetaPrograma);
        // Upper-cased "USER|MACHINE", also used as the ini section that holds FlatToolbars.
        UsuarioActual = Sistema::NombreUsuario().toUpper() + u'|' + Sistema::NombreEquipo().toUpper();
        BarrasPlanas = Funciones::ValorNumerico(
            ArchivoIni::LeeIni(QLatin1String(ArchivoIni::ArchivoPrograma), UsuarioActual, QStringLiteral("FlatToolbars"), QStringLiteral("1")));
        // An existing connection is reused: parameters and settings are read only when not yet
        // connected.
        if (!ad.Conectado()) {
            const QString servidor = ExtraeParametro(lineaComando, QStringLiteral("@Server"));
            const QString base = ExtraeParametro(lineaComando, QStringLiteral("@DbName"));
            const QString usuario = ExtraeParametro(lineaComando, QStringLiteral("@Usuario"));
            const QString clave = ClaveDeConexion(lineaComando);
            ad.Usuario = usuario;
            ad.NombreBase = base;
            ad.Clave = clave;
            ad.Servidor = servidor;
            leeAjustesConexion(ad);
            ad.Conecta(false, 3);
            // false is returned only here; an ErrorRC anywhere in the block still ends with true.
            if (!ad.Conectado()) return false;
        }
        Consulta& c = Consulta::instancia();
        c.CadenaConexion = ad.CadenaConexion();
        c.Activa = true;
        c.ArchivoConfiguracion = CarpetaPrograma + QStringLiteral("consultas.kzd");
    } catch (const ErrorRC&) {
        // Any other failure ends start-up quietly; the window's load goes on.
    }
    return true;
}

QString Cfg(const QString& clave) {
    Procedimiento p(QStringLiteral("Cfg"));
    QString resultado;
    std::unique_ptr<Recordset> rs;
    try {
        p.paso([&] {
            AccesoDatos& ad = AccesoDatos::instancia();
            // The stored key is trimmed before comparing, so padded keys still match, and the
            // dialect suffix makes SQLite ignore case.
            rs = ad.ObtieneRecordset(QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE LTRIM(RTRIM(CLAVE)) = ?") +
                                         ad.dialecto().comparaSinMayusculas(),
                                     {clave});
        });
        p.paso([&] {
            if (!rs) throw ErrorRC(ErrorRC::ObjetoNoDisponible, QStringLiteral("La consulta de configuración no se abrió."));
            // No matching row gives a single space, not an empty text; an Abandono from a step
            // gives an empty text.
            if (rs->BOF()) resultado = QStringLiteral(" ");
            else resultado = Funciones::NoNulo(rs->Fields(QStringLiteral("Valor"))).toString();
        });
        p.paso([&] { if (rs) rs->Close(); });
    } catch (const Abandono&) {
        return {};
    }
    return resultado;
}

int ErrorDatos(const ErrorRC& error, const QString& nombre) {
    const QString texto = QStringLiteral(
        "Verifique las siguientes opciones: \r\n\r\n"
        "1) Ha ingresado letras donde debe ingresar numeros\r\n\r\n"
        "2) Debe ingresar una fecha y el formato es incorrecto\r\n\r\n"
        "En el campo: ") + nombre;
    Interaccion& ui = Interaccion::actual();
    AccesoDatos& ad = AccesoDatos::instancia();
    // Checks run in order: a wrong-type error first, then the first native driver error with code
    // 1010 or 515. Both of those codes clear the connection's errors after their message.
    if (error.Number() == ErrorRC::TipoIncorrecto) {
        ui.mensaje(texto, QStringLiteral("Error en conversion de datos"), Botones::Aceptar, Icono::Critico);
        return 0;
    }
    if (!ad.Errors().isEmpty()) {
        const ErrorNativo primero = ad.Errors().first();
        if (primero.NativeError == 1010) {
            ui.mensaje(texto, QStringLiteral("Error en conversion de datos "), Botones::Aceptar, Icono::Critico);
            ad.limpiaErrores();
            return 0;
        }
        if (primero.NativeError == 515) {
            ui.mensaje(QStringLiteral("Descripcion del Error: ") + QString::number(primero.NativeError) +
                           QStringLiteral(" - ") + primero.Description,
                       QStringLiteral("Error en conversion de datos - NULOS NO PERMITIDO"), Botones::Aceptar, Icono::Critico);
            ad.limpiaErrores();
            return 0;
        }
    }
    // Anything else goes to the general error dialog. Only Reintentar, Ignorar or Abortar pass
    // through; other answers become 0.
    const int r = Funciones::MuestraError(error, QStringLiteral("Actualizar Datos"));
    if (r == Respuesta::Reintentar || r == Respuesta::Ignorar || r == Respuesta::Abortar) return r;
    return 0;
}

}  // namespace Sesion

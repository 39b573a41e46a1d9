#include "ConexionServidor.h"
#include "base/ErrorRC.h"
#include <QRegularExpression>
#include <QSqlError>
#include <QStringList>

DireccionServidor leeDireccion(const QString& servidor) {
    DireccionServidor d;
    QString resto = servidor.trimmed();
    if (const qsizetype coma = resto.lastIndexOf(u','); coma >= 0) {
        bool ok = false;
        const int puerto = resto.mid(coma + 1).trimmed().toInt(&ok);
        if (ok && puerto > 0 && puerto <= 65535) d.puerto = puerto;
        resto = resto.left(coma).trimmed();
    }
    if (const qsizetype barra = resto.indexOf(u'\\'); barra >= 0) {
        d.instancia = resto.mid(barra + 1).trimmed();
        resto = resto.left(barra).trimmed();
    }
    d.host = resto;
    return d;
}

int puertoEfectivo(const DireccionServidor& d, int puertoConfigurado) {
    if (d.puerto > 0) return d.puerto;
    if (puertoConfigurado > 0) return puertoConfigurado;
    return d.instancia.isEmpty() ? 1433 : 0;
}

QString valorBraceado(const QString& valor) { return u'{' + valor + u'}'; }

namespace {
// Every value the driver must receive exactly, with the name the user knows it by.
void exigeTransmisible(const QString& valor, const QString& nombre) {
    if (valor.contains(QLatin1String("};")))
        throw ErrorRC(ErrorRC::DatoInvalido,
                      QStringLiteral("%1 contiene «};», que el controlador ODBC no puede recibir tal cual.").arg(nombre));
}

QString armaCadena(const DatosConexion& d, const QString& clave) {
    const DireccionServidor dir = leeDireccion(d.servidor);
    const int puerto = puertoEfectivo(dir, d.puertoConfigurado);
    // With a port the instance name is not needed (and FreeTDS would ask the
    // browser service in its place); without one it names the instance.
    const QString servidor = puerto > 0 || dir.instancia.isEmpty() ? dir.host : dir.host + u'\\' + dir.instancia;
    QString t = QStringLiteral("DRIVER=") + valorBraceado(d.driver) + QStringLiteral(";SERVER=") + valorBraceado(servidor);
    if (puerto > 0) t += QStringLiteral(";PORT=%1").arg(puerto);
    t += QStringLiteral(";DATABASE=") + valorBraceado(d.base) + QStringLiteral(";UID=") + valorBraceado(d.usuario) +
         QStringLiteral(";PWD=") + valorBraceado(clave) + QStringLiteral(";TDS_Version=7.4;ClientCharset=UTF-8");
    if (d.tiempoConsulta > 0) t += QStringLiteral(";Timeout=%1").arg(d.tiempoConsulta);
    return t + u';';
}
}  // namespace

QString cadenaConexion(const DatosConexion& d) {
    exigeTransmisible(d.driver, QStringLiteral("El nombre del controlador"));
    exigeTransmisible(d.servidor, QStringLiteral("El nombre del servidor"));
    exigeTransmisible(d.base, QStringLiteral("El nombre de la base de datos"));
    exigeTransmisible(d.usuario, QStringLiteral("El usuario"));
    exigeTransmisible(d.clave, QStringLiteral("La clave"));
    return armaCadena(d, d.clave);
}

QString cadenaConexionVisible(const DatosConexion& d) { return ocultaClave(armaCadena(d, QStringLiteral("****")), d.clave); }

QString ocultaClave(QString texto, const QString& clave) {
    // A ';' forgotten before @Password leaves "@Password..." inside the
    // value before it: mask it up to the next ';' or the end.
    static const QRegularExpression fragmento(QStringLiteral("@password[^;]*"), QRegularExpression::CaseInsensitiveOption);
    texto.replace(fragmento, QStringLiteral("@Password=****"));
    if (clave.isEmpty()) return texto;
    // A long password is masked wherever it shows; a short one only where it
    // stands alone, so that "x" does not eat the x of every word.
    if (clave.size() >= 4) {
        // The mask may spell the password again with what stands beside it
        // ("a***" in "aa***" gives "a****"), or be the password itself: mask
        // until it is gone. Every round takes away a character that is not
        // in the mask, so it ends.
        const bool deMascara = clave.count(u'*') == clave.size();
        const QString mascara = deMascara ? QStringLiteral("####") : QStringLiteral("****");
        while (texto.contains(clave)) texto.replace(clave, mascara);
        return texto;
    }
    const QRegularExpression sola(QStringLiteral("(?<![\\w])") + QRegularExpression::escape(clave) +
                                  QStringLiteral("(?![\\w])"));
    return texto.replace(sola, QStringLiteral("****"));
}

FallaConexion clasificaFalla(const QString& textoDriver, const QString& codigosNativos) {
    const QString t = textoDriver.toLower();
    const QStringList codigos = codigosNativos.split(u';', Qt::SkipEmptyParts);
    const auto tiene = [&](const char* c) { return codigos.contains(QLatin1String(c)) || t.contains(QLatin1String(c)); };
    if (tiene("IM002") || tiene("IM003") || t.contains(QLatin1String("data source name not found")) ||
        t.contains(QLatin1String("can't open lib")) || t.contains(QLatin1String("driver could not be loaded")))
        return FallaConexion::SinControlador;
    // A database the login cannot open comes with 4060 and then 18456: the
    // database is what to name.
    if (tiene("4060") || t.contains(QLatin1String("cannot open database"))) return FallaConexion::BaseNoDisponible;
    if (tiene("18456") || t.contains(QLatin1String("login failed"))) return FallaConexion::UsuarioRechazado;
    if (tiene("HYT00") || tiene("20003") || t.contains(QLatin1String("timed out")) || t.contains(QLatin1String("timeout")))
        return FallaConexion::SinRespuesta;
    if (tiene("08001") || tiene("20009") || t.contains(QLatin1String("unable to connect")) ||
        t.contains(QLatin1String("unavailable or does not exist")) || t.contains(QLatin1String("connection refused")))
        return FallaConexion::ServidorInaccesible;
    return FallaConexion::Otra;
}

FallaConexion clasificaFalla(const QSqlError& error) {
    return clasificaFalla(error.text(), error.nativeErrorCode());
}

bool esTiempoAgotado(const QString& textoDriver, const QString& codigosNativos) {
    const QString t = textoDriver.toLower();
    return codigosNativos.split(u';').contains(QLatin1String("HYT00")) || codigosNativos.contains(QLatin1String("20003")) ||
           t.contains(QLatin1String("timeout expired")) || t.contains(QLatin1String("timed out"));
}

QString mensajeFalla(FallaConexion tipo, const DatosConexion& d, const QString& palabrasDriver, int segundosEspera) {
    const QString servidor = ocultaClave(d.servidor, d.clave), base = ocultaClave(d.base, d.clave),
                  usuario = ocultaClave(d.usuario, d.clave);
    QString linea;
    switch (tipo) {
    case FallaConexion::ServidorInaccesible:
        linea = QStringLiteral("No se encontró el servidor «%1» o rechazó la conexión (base de datos «%2»): compruebe el "
                               "nombre del servidor, la instancia y el puerto.").arg(servidor, base);
        break;
    case FallaConexion::SinRespuesta:
        linea = QStringLiteral("El servidor «%1» no respondió a tiempo (%2 s) al conectar con la base de datos «%3».")
                    .arg(servidor).arg(segundosEspera).arg(base);
        break;
    case FallaConexion::UsuarioRechazado:
        linea = QStringLiteral("El servidor «%1» rechazó el ingreso del usuario «%2» a la base de datos «%3»: usuario o "
                               "clave incorrectos.").arg(servidor, usuario, base);
        break;
    case FallaConexion::BaseNoDisponible:
        linea = QStringLiteral("La base de datos «%1» no existe en el servidor «%2» o el usuario «%3» no tiene acceso a ella.")
                    .arg(base, servidor, usuario);
        break;
    case FallaConexion::SinControlador:
        linea = QStringLiteral("No está instalado o registrado el controlador ODBC «%1» para conectar con el servidor «%2» "
                               "(base de datos «%3»): instale el paquete tdsodbc y regístrelo con odbcinst.")
                    .arg(ocultaClave(d.driver, d.clave), servidor, base);
        break;
    case FallaConexion::Otra:
        linea = QStringLiteral("No se pudo conectar con el servidor «%1», base de datos «%2».").arg(servidor, base);
        break;
    }
    // The driver's own words, untranslated, as a detail for whoever helps the user.
    const QString palabras = ocultaClave(palabrasDriver, d.clave).simplified();
    return palabras.isEmpty() ? linea : linea + QStringLiteral("\nDetalle del controlador: ") + palabras;
}

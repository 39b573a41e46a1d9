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

FamiliaDriver familiaDriver(const QString& driver) {
    const QString n = driver.trimmed();
    if (n.startsWith(QLatin1String("ODBC Driver"), Qt::CaseInsensitive) || n.contains(QLatin1String("msodbcsql"), Qt::CaseInsensitive))
        return FamiliaDriver::Microsoft;
    return FamiliaDriver::FreeTDS;
}

Cifrado modoCifrado(const DatosConexion& d) {
    const QString v = d.cifrado.trimmed().toLower();
    if (v.isEmpty() || v == QLatin1String("preferido")) return Cifrado::Preferido;
    if (v == QLatin1String("requerido")) return Cifrado::Requerido;
    if (v == QLatin1String("no")) return Cifrado::No;
    if (v == QLatin1String("estricto")) return Cifrado::Estricto;
    throw ErrorRC(ErrorRC::DatoInvalido, QStringLiteral("el ajuste [Conexion] Cifrado=%1 no es válido: use requerido, "
                                                        "preferido o no.").arg(d.cifrado.trimmed()));
}

bool verificaCertificado(const DatosConexion& d) {
    const QString v = d.verificarCertificado.trimmed();
    if (v.isEmpty()) {
        const Cifrado c = modoCifrado(d);
        return c == Cifrado::Requerido || c == Cifrado::Estricto;
    }
    if (v == QLatin1String("1")) return true;
    if (v == QLatin1String("0")) return false;
    throw ErrorRC(ErrorRC::DatoInvalido,
                  QStringLiteral("el ajuste [Conexion] VerificarCertificado=%1 no es válido: use 1 o 0.").arg(v));
}

QString valorBraceado(const QString& valor, FamiliaDriver familia) {
    if (familia == FamiliaDriver::Microsoft) return u'{' + QString(valor).replace(u'}', QLatin1String("}}")) + u'}';
    return u'{' + valor + u'}';
}

namespace {
// Every value FreeTDS must receive exactly, with the name the user knows it by.
void exigeTransmisible(const QString& valor, const QString& nombre) {
    if (valor.contains(QLatin1String("};")))
        throw ErrorRC(ErrorRC::DatoInvalido,
                      QStringLiteral("%1 contiene «};», que el controlador ODBC no puede recibir tal cual.").arg(nombre));
}

// A value of FreeTDS's configuration file: one line of under 256 characters,
// where ';' and '#' start a comment, blanks are trimmed and joined, and
// brackets would end a section's name.
void exigeLineaConfiguracion(const QString& valor, const QString& nombre) {
    static const QRegularExpression ilegible(QStringLiteral("[;#\\[\\]\\r\\n\\t]|  |^ | $"));
    if (valor.contains(ilegible) || valor.size() > 200)
        throw ErrorRC(ErrorRC::DatoInvalido, QStringLiteral("%1 no puede pasarse al controlador FreeTDS para verificar el "
                                                            "certificado (lleva «;», «#», corchetes, saltos de línea o blancos "
                                                            "dobles, o es demasiado largo).").arg(nombre));
}

QString servidorSinPuerto(const DireccionServidor& dir, int puerto) {
    // With a port the instance name is not needed (and the driver would ask
    // the browser service in its place); without one it names the instance.
    return puerto > 0 || dir.instancia.isEmpty() ? dir.host : dir.host + u'\\' + dir.instancia;
}

QString cifradoFreeTDS(Cifrado c) {
    switch (c) {
    case Cifrado::Requerido: return QStringLiteral("require");
    case Cifrado::No: return QStringLiteral("off");
    case Cifrado::Preferido: break;
    case Cifrado::Estricto:
        throw ErrorRC(ErrorRC::DatoInvalido, QStringLiteral("el controlador FreeTDS 1.3 no admite [Conexion] "
                                                            "Cifrado=estricto: use requerido, o el controlador ODBC de "
                                                            "Microsoft (Driver=ODBC Driver 18 for SQL Server)."));
    }
    return QStringLiteral("request");
}

// FreeTDS: SERVER and PORT, or with the certificate checked SERVERNAME (the
// section of configuracionFreeTDS) and PORT.
QString armaFreeTDS(const DatosConexion& d, const QString& clave) {
    const DireccionServidor dir = leeDireccion(d.servidor);
    const int puerto = puertoEfectivo(dir, d.puertoConfigurado);
    const QString cifrado = cifradoFreeTDS(modoCifrado(d));
    QString t = QStringLiteral("DRIVER=") + valorBraceado(d.driver);
    if (verificaCertificado(d)) t += QStringLiteral(";SERVERNAME=") + valorBraceado(dir.host);
    else t += QStringLiteral(";SERVER=") + valorBraceado(servidorSinPuerto(dir, puerto));
    if (puerto > 0) t += QStringLiteral(";PORT=%1").arg(puerto);
    t += QStringLiteral(";DATABASE=") + valorBraceado(d.base) + QStringLiteral(";UID=") + valorBraceado(d.usuario) +
         QStringLiteral(";PWD=") + valorBraceado(clave) + QStringLiteral(";TDS_Version=7.4;ClientCharset=UTF-8");
    t += QStringLiteral(";Encryption=") + cifrado;
    if (d.tiempoConsulta > 0) t += QStringLiteral(";Timeout=%1").arg(d.tiempoConsulta);
    return t + u';';
}

// Microsoft's driver: the port goes after a comma in Server (it has no PORT
// key). It has no key for the statement time-out either: that is a statement
// attribute (SQL_ATTR_QUERY_TIMEOUT) which Qt's ODBC layer does not set, so
// with this driver [Conexion] TiempoConsulta is not applied and a statement
// waits as long as the server takes. The login time-out is applied as with
// FreeTDS (SQL_ATTR_LOGIN_TIMEOUT, set on every connection).
QString armaMicrosoft(const DatosConexion& d, const QString& clave) {
    constexpr FamiliaDriver m = FamiliaDriver::Microsoft;
    const DireccionServidor dir = leeDireccion(d.servidor);
    const int puerto = puertoEfectivo(dir, d.puertoConfigurado);
    QString servidor = servidorSinPuerto(dir, puerto);
    if (puerto > 0) servidor += u',' + QString::number(puerto);
    const Cifrado c = modoCifrado(d);
    // "no" and "preferido" are one value here: the driver encrypts the login
    // whenever the server can, and the rest only when the server demands it.
    const QString cifrado = c == Cifrado::Requerido ? QStringLiteral("yes")
                            : c == Cifrado::Estricto ? QStringLiteral("strict") : QStringLiteral("no");
    return QStringLiteral("DRIVER=") + valorBraceado(d.driver, m) + QStringLiteral(";Server=") + valorBraceado(servidor, m) +
           QStringLiteral(";Database=") + valorBraceado(d.base, m) + QStringLiteral(";UID=") + valorBraceado(d.usuario, m) +
           QStringLiteral(";PWD=") + valorBraceado(clave, m) + QStringLiteral(";Encrypt=") + cifrado +
           QStringLiteral(";TrustServerCertificate=") + (verificaCertificado(d) ? QStringLiteral("no") : QStringLiteral("yes")) +
           u';';
}

QString armaCadena(const DatosConexion& d, const QString& clave) {
    return familiaDriver(d.driver) == FamiliaDriver::Microsoft ? armaMicrosoft(d, clave) : armaFreeTDS(d, clave);
}
}  // namespace

QString cadenaConexion(const DatosConexion& d) {
    if (familiaDriver(d.driver) == FamiliaDriver::FreeTDS) {
        exigeTransmisible(d.driver, QStringLiteral("El nombre del controlador"));
        exigeTransmisible(d.servidor, QStringLiteral("El nombre del servidor"));
        exigeTransmisible(d.base, QStringLiteral("El nombre de la base de datos"));
        exigeTransmisible(d.usuario, QStringLiteral("El usuario"));
        exigeTransmisible(d.clave, QStringLiteral("La clave"));
    }
    return armaCadena(d, d.clave);
}

QString cadenaConexionVisible(const DatosConexion& d) { return ocultaClave(armaCadena(d, QStringLiteral("****")), d.clave); }

QString configuracionFreeTDS(const DatosConexion& d) {
    if (familiaDriver(d.driver) != FamiliaDriver::FreeTDS || !verificaCertificado(d)) return {};
    const DireccionServidor dir = leeDireccion(d.servidor);
    const QString ca = d.archivoCA.trimmed().isEmpty() ? QStringLiteral("system") : d.archivoCA.trimmed();
    if (dir.host.isEmpty())
        throw ErrorRC(ErrorRC::DatoInvalido, QStringLiteral("falta el nombre del servidor para verificar su certificado."));
    exigeLineaConfiguracion(dir.host, QStringLiteral("El nombre del servidor"));
    exigeLineaConfiguracion(dir.instancia, QStringLiteral("El nombre de la instancia"));
    exigeLineaConfiguracion(ca, QStringLiteral("El archivo de [Conexion] ArchivoCA"));
    // The certificate must be signed by the CA file's authorities ("system":
    // the system's trusted ones) and name the host as typed.
    QString t = QStringLiteral("[%1]\n\thost = %1\n").arg(dir.host);
    if (puertoEfectivo(dir, d.puertoConfigurado) == 0) t += QStringLiteral("\tinstance = %1\n").arg(dir.instancia);
    return t + QStringLiteral("\tca file = %1\n\tcheck certificate hostname = yes\n").arg(ca);
}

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
    // Microsoft's driver says what failed in the encryption.
    if (t.contains(QLatin1String("encryption not supported"))) return FallaConexion::SinCifrado;
    if (t.contains(QLatin1String("certificate")) &&
        (t.contains(QLatin1String("verify")) || t.contains(QLatin1String("not trusted")) || t.contains(QLatin1String("ssl provider"))))
        return FallaConexion::CertificadoRechazado;
    // A database the login cannot open comes with 4060 and then 18456: the
    // database is what to name.
    if (tiene("4060") || t.contains(QLatin1String("cannot open database"))) return FallaConexion::BaseNoDisponible;
    if (tiene("18456") || t.contains(QLatin1String("login failed"))) return FallaConexion::UsuarioRechazado;
    if (tiene("HYT00") || tiene("20003") || t.contains(QLatin1String("timed out")) || t.contains(QLatin1String("timeout")))
        return FallaConexion::SinRespuesta;
    if (tiene("08001") || tiene("20009") || t.contains(QLatin1String("unable to connect")) ||
        t.contains(QLatin1String("unavailable or does not exist")) || t.contains(QLatin1String("connection refused")) ||
        t.contains(QLatin1String("unknown host")))
        return FallaConexion::ServidorInaccesible;
    return FallaConexion::Otra;
}

FallaConexion clasificaFalla(const QSqlError& error) {
    return clasificaFalla(error.text(), error.nativeErrorCode());
}

bool fallaTrasPrelogin(const QString& textoDriver, const QString& codigosNativos) {
    const QString t = textoDriver.toLower();
    const bool fallida = codigosNativos.split(u';').contains(QLatin1String("20002")) ||
                         t.contains(QLatin1String("adaptive server connection failed"));
    const FallaConexion otra = clasificaFalla(textoDriver, codigosNativos);
    // FreeTDS adds "unable to connect to data source" to every failure; only a
    // failure without the server's own words or a time-out counts.
    return fallida && otra != FallaConexion::UsuarioRechazado && otra != FallaConexion::BaseNoDisponible &&
           otra != FallaConexion::SinRespuesta && otra != FallaConexion::SinControlador &&
           !t.contains(QLatin1String("unavailable or does not exist"));
}

FallaConexion clasificaFalla(const QString& textoDriver, const QString& codigosNativos, const DatosConexion& d,
                             int ofreceCifrado) {
    const FallaConexion tipo = clasificaFalla(textoDriver, codigosNativos);
    Cifrado c = Cifrado::Preferido;
    bool verifica = false;
    try {
        c = modoCifrado(d);
        verifica = verificaCertificado(d);
    } catch (const ErrorRC&) {
        return tipo;
    }
    if (c == Cifrado::No || !fallaTrasPrelogin(textoDriver, codigosNativos)) return tipo;
    const bool exige = c == Cifrado::Requerido || c == Cifrado::Estricto;
    if (ofreceCifrado == 1 && verifica) return FallaConexion::CertificadoRechazado;
    if (ofreceCifrado == 0 || (ofreceCifrado < 0 && !verifica)) return exige ? FallaConexion::SinCifrado : tipo;
    return tipo;
}

bool esTiempoAgotado(const QString& textoDriver, const QString& codigosNativos) {
    const QString t = textoDriver.toLower();
    return codigosNativos.split(u';').contains(QLatin1String("HYT00")) || codigosNativos.contains(QLatin1String("20003")) ||
           t.contains(QLatin1String("timeout expired")) || t.contains(QLatin1String("timed out"));
}

namespace {
// The lines of the two encryption failures.
QString lineaCifrado(FallaConexion tipo, const DatosConexion& d, const QString& servidor, const QString& base) {
    if (tipo == FallaConexion::SinCifrado) {
        const QString modo = d.cifrado.trimmed().isEmpty() ? QStringLiteral("preferido") : d.cifrado.trimmed().toLower();
        return QStringLiteral("El servidor «%1» no ofrece conexión cifrada (base de datos «%2») y [Conexion] Cifrado=%3 no "
                              "permite conectar sin cifrar: no se envió la clave. Active el cifrado en el servidor o, en "
                              "una red de confianza, use Cifrado=preferido.")
            .arg(servidor, base, modo);
    }
    // The driver as shown (masked) decides, so the message is the same whether the values come masked or not.
    const QString donde = familiaDriver(ocultaClave(d.driver, d.clave)) == FamiliaDriver::FreeTDS
                              ? QStringLiteral("o indíquela en [Conexion] ArchivoCA")
                              : QStringLiteral("en el almacén de certificados del sistema");
    return QStringLiteral("No se pudo verificar el certificado del servidor «%1» (base de datos «%2»): no lo firmó una "
                          "autoridad de confianza o no corresponde al nombre «%3»; no se envió la clave. Instale en este "
                          "equipo la autoridad que lo firmó %4, o con VerificarCertificado=0 conecte cifrado sin "
                          "verificarlo.")
        .arg(servidor, base, leeDireccion(servidor).host, donde);
}

QString lineaControlador(const DatosConexion& d, const QString& servidor, const QString& base) {
    const QString driver = ocultaClave(d.driver, d.clave);
    if (familiaDriver(driver) == FamiliaDriver::Microsoft)
        return QStringLiteral("No está instalado o registrado el controlador ODBC «%1» para conectar con el servidor «%2» "
                              "(base de datos «%3»): instale el controlador ODBC de Microsoft para SQL Server.")
            .arg(driver, servidor, base);
    return QStringLiteral("No está instalado o registrado el controlador ODBC «%1» para conectar con el servidor «%2» "
                          "(base de datos «%3»): instale el paquete tdsodbc y regístrelo con odbcinst.")
        .arg(driver, servidor, base);
}
}  // namespace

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
        linea = lineaControlador(d, servidor, base);
        break;
    case FallaConexion::SinCifrado:
    case FallaConexion::CertificadoRechazado:
        linea = lineaCifrado(tipo, d, servidor, base);
        break;
    case FallaConexion::Otra:
        linea = QStringLiteral("No se pudo conectar con el servidor «%1», base de datos «%2».").arg(servidor, base);
        break;
    }
    // The driver's own words, untranslated, as a detail for whoever helps the user.
    const QString palabras = ocultaClave(palabrasDriver, d.clave).simplified();
    return palabras.isEmpty() ? linea : linea + QStringLiteral("\nDetalle del controlador: ") + palabras;
}

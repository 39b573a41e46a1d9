// The connection keys of the command line and the way to the server as text.
// Input: the command line, then driver, server, database, user, password, the
// driver's words, the configured port and the statement time-out, separated
// by NUL bytes. The connection text must hand the driver every value exactly
// as typed, and no shown text may hold a password of four or more characters.
#include "Fuzz.h"
#include "datos/ConexionServidor.h"
#include "datos/Sesion.h"
#include "base/ErrorRC.h"
#include <QMap>

namespace {

QString pieza(const QStringList& p, int i) { return i < p.size() ? p.at(i) : QString(); }

// The connection text read back the way the driver reads it: KEY=value
// pairs, each ended by ';'; a value that starts with '{' runs to the first "};".
bool leeCadena(const QString& t, QMap<QString, QString>& valores) {
    qsizetype i = 0;
    while (i < t.size()) {
        const qsizetype igual = t.indexOf(u'=', i);
        if (igual < 0) return false;
        const QString clave = t.mid(i, igual - i);
        qsizetype fin;
        QString valor;
        if (igual + 1 < t.size() && t.at(igual + 1) == u'{') {
            fin = t.indexOf(QLatin1String("};"), igual + 2);
            if (fin < 0) return false;
            valor = t.mid(igual + 2, fin - igual - 2);
            i = fin + 2;
        } else {
            fin = t.indexOf(u';', igual + 1);
            if (fin < 0) return false;
            valor = t.mid(igual + 1, fin - igual - 1);
            i = fin + 1;
        }
        if (valores.contains(clave)) return false;
        valores.insert(clave, valor);
    }
    return true;
}

void compruebaParametros(const QString& linea) {
    for (const char* clave : {"@Server", "@DbName", "@Usuario", "@Password"}) {
        const QString v = Sesion::ExtraeParametro(linea, QLatin1String(clave));
        FUZZ_EXIGE(!v.contains(u'=') && !v.contains(u';') && v == v.trimmed(), v);
    }
}

void compruebaCadena(const DatosConexion& d) {
    QString cadena;
    try {
        cadena = cadenaConexion(d);
    } catch (const ErrorRC& e) {
        FUZZ_EXIGE(e.Number() == ErrorRC::DatoInvalido, e.Description());
        return;
    }
    // Microsoft's driver reads braces by the ODBC rule ('}}' inside) and has
    // no PORT key: only the FreeTDS text is read back here.
    if (familiaDriver(d.driver) != FamiliaDriver::FreeTDS) return;
    QMap<QString, QString> v;
    FUZZ_EXIGE(leeCadena(cadena, v), cadena);
    FUZZ_EXIGE(v.value(QStringLiteral("DRIVER")) == d.driver, cadena);
    FUZZ_EXIGE(v.value(QStringLiteral("DATABASE")) == d.base, cadena);
    FUZZ_EXIGE(v.value(QStringLiteral("UID")) == d.usuario, cadena);
    FUZZ_EXIGE(v.value(QStringLiteral("PWD")) == d.clave, cadena);
    const DireccionServidor dir = leeDireccion(d.servidor);
    const int puerto = puertoEfectivo(dir, d.puertoConfigurado);
    FUZZ_EXIGE(puerto >= 0 && puerto <= 65535, cadena);
    FUZZ_EXIGE(v.contains(QStringLiteral("PORT")) == (puerto > 0), cadena);
    if (puerto > 0) FUZZ_EXIGE(v.value(QStringLiteral("PORT")) == QString::number(puerto), cadena);
    const QString servidor = puerto > 0 || dir.instancia.isEmpty() ? dir.host : dir.host + u'\\' + dir.instancia;
    FUZZ_EXIGE(v.value(QStringLiteral("SERVER")) == servidor, cadena);
}

void compruebaClaveOculta(const DatosConexion& d, const QString& palabras) {
    if (d.clave.size() < 4) return;
    const auto sinClave = [&](const QString& t) { FUZZ_EXIGE(!t.contains(d.clave), t + QStringLiteral("\nclave: ") + d.clave); };
    sinClave(ocultaClave(palabras, d.clave));
    sinClave(ocultaClave(d.servidor + u';' + d.base, d.clave));
    sinClave(cadenaConexionVisible(d));
    // Every value a failure message echoes goes through the same masking (the
    // message's own words may spell a password by chance: they are not checked).
    for (const QString& v : {d.driver, d.servidor, d.base, d.usuario}) sinClave(ocultaClave(v, d.clave));
    for (FallaConexion f : {FallaConexion::ServidorInaccesible, FallaConexion::SinRespuesta, FallaConexion::UsuarioRechazado,
                            FallaConexion::BaseNoDisponible, FallaConexion::SinControlador, FallaConexion::Otra})
        mensajeFalla(f, d, palabras, 15);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n) {
    const QStringList p = Fuzz::piezas(datos, n);
    compruebaParametros(pieza(p, 0));
    DatosConexion d;
    d.driver = pieza(p, 1);
    d.servidor = pieza(p, 2);
    d.base = pieza(p, 3);
    d.usuario = pieza(p, 4);
    d.clave = pieza(p, 5);
    d.puertoConfigurado = qBound(0, pieza(p, 7).toInt(), 65535);
    d.tiempoConsulta = qMax(0, pieza(p, 8).toInt());
    const QString palabras = pieza(p, 6);
    clasificaFalla(palabras, pieza(p, 0));
    esTiempoAgotado(palabras, pieza(p, 0));
    compruebaCadena(d);
    compruebaClaveOculta(d, palabras);
    return 0;
}

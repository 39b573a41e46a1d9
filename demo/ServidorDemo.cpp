/*
 * Builds the demo database on a server. construyeEnServidor connects the shared AccesoDatos
 * instance using the command line and the saved settings, finds which of the demo's tables and
 * views already exist, and leaves them alone unless forced. When it goes on, construye drops what
 * was found, then creates and fills everything inside one transaction. The result is a SalidaDemo
 * code and a message passed through ocultaClave with the password.
 */
#include "ServidorDemo.h"

#include "TablasDemo.h"
#include "base/Interaccion.h"
#include "datos/AccesoDatos.h"
#include "datos/ConexionServidor.h"
#include "datos/Esquema.h"
#include "datos/Sesion.h"

#include <QHash>
#include <QStringList>

#include <stdexcept>

namespace {

// The program's own tables, dropped after the accounting ones.
const QStringList& tablasDelPrograma() {
    static const QStringList t{QStringLiteral("AUX_EstadisticaCta"), QStringLiteral("MA_ESTADISTICACTA")};
    return t;
}

// The connection, read as the program reads its command line and its settings.
void leeConexion(AccesoDatos& ad, const QString& linea) {
    ad.Servidor = Sesion::ExtraeParametro(linea, QStringLiteral("@Server"));
    ad.NombreBase = Sesion::ExtraeParametro(linea, QStringLiteral("@DbName"));
    ad.Usuario = Sesion::ExtraeParametro(linea, QStringLiteral("@Usuario"));
    ad.Clave = Sesion::ExtraeParametro(linea, QStringLiteral("@Password"));
    Sesion::leeAjustesConexion(ad);
}

// Which of the demo's tables and views the database holds: lower-case name ->
// (name as the catalogue spells it, "VIEW" or "BASE TABLE").
QHash<QString, QPair<QString, QString>> existentes(AccesoDatos& ad) {
    // One ? placeholder per name, so the names are sent as parameters; three names would give the
    // list "?, ?, ?".
    const QStringList nombres = demo::objetosContables() + tablasDelPrograma();
    QVariantList params;
    QStringList marcas;
    for (const QString& n : nombres) {
        params << n;
        marcas << QStringLiteral("?");
    }
    auto rs = ad.ObtieneRecordset(QStringLiteral("SELECT TABLE_NAME, TABLE_TYPE FROM INFORMATION_SCHEMA.TABLES "
                                                 "WHERE TABLE_NAME IN (%1)").arg(marcas.join(QStringLiteral(", "))),
                                  params);
    QHash<QString, QPair<QString, QString>> hay;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString nombre = rs->Fields(0).toString();
        // Keys are lower-cased so that a name the catalogue spells in another case still matches;
        // "ma_cuentas" as a table gives "ma_cuentas" -> ("ma_cuentas", "BASE TABLE").
        hay.insert(nombre.toLower(), {nombre, rs->Fields(1).toString().trimmed().toUpper()});
    }
    return hay;
}

// The names found, in the order of the demo's objects.
QStringList nombresHallados(const QHash<QString, QPair<QString, QString>>& hay) {
    QStringList r;
    for (const QString& n : demo::objetosContables() + tablasDelPrograma())
        if (hay.contains(n.toLower())) r << hay.value(n.toLower()).first;
    return r;
}

// Drops what was found: the view before its table, the accounting tables,
// then the program's.
void borra(AccesoDatos& ad, const QHash<QString, QPair<QString, QString>>& hay) {
    for (const QString& n : demo::objetosContables() + tablasDelPrograma()) {
        if (!hay.contains(n.toLower())) continue;
        const auto& [nombre, tipo] = hay.value(n.toLower());
        // Anything not reported as VIEW is dropped as a table.
        const QString clase = tipo == QLatin1String("VIEW") ? QStringLiteral("VIEW") : QStringLiteral("TABLE");
        // The name goes between brackets with each ']' doubled, so "a]b" becomes [a]]b]; the
        // catalogue's spelling is used, not the demo's.
        ad.Ejecuta(QStringLiteral("DROP %1 [%2]").arg(clase, QString(nombre).replace(u']', QStringLiteral("]]"))));
    }
}

// Everything in one transaction: drops (when asked), the accounting tables
// and their rows, the program's tables, the sample rankings.
void construye(AccesoDatos& ad, const InteraccionNoInteractiva& silencio, const OpcionesDemo& o,
               const QHash<QString, QPair<QString, QString>>& borrar) {
    AccesoDatos::Transaccion t(ad);
    borra(ad, borrar);
    // The rows are written on the connection that holds the transaction, so the fill is part of
    // the transaction opened above.
    QSqlDatabase db = ad.Conexion();
    demo::llenaTablasServidor(db, o);
    // The outcome of preparaTablas is read from silencio.ultimoError; a non-empty text stops the
    // build before confirma is reached.
    Esquema::preparaTablas();
    if (!silencio.ultimoError.isEmpty())
        throw std::runtime_error(QStringLiteral("no se pudieron crear las tablas del programa: %1")
                                     .arg(silencio.ultimoError)
                                     .toStdString());
    guardaEjemplos(ad);
    t.confirma();
}

}  // namespace

int construyeEnServidor(const QString& linea, const OpcionesDemo& o, bool forzar, QString& mensaje) {
    InteraccionNoInteractiva silencio;
    Interaccion::establece(&silencio);
    // Runs on every return and throw: it puts the interaction back and calls AccesoDatos::reinicia
    // once the shared instance has been used.
    struct Restaura {
        ~Restaura() {
            Interaccion::establece(nullptr);
            AccesoDatos::reinicia();
        }
    } restaura;

    AccesoDatos& ad = AccesoDatos::instancia();
    leeConexion(ad, linea);
    ad.Conecta();
    if (!ad.Conectado()) {
        mensaje = ad.errorConexion();
        // Nothing has been started or changed yet; the connection's own error text is returned.
        return SalidaDemo::SinConexion;
    }
    const QString lugar = ocultaClave(QStringLiteral("el servidor «%1», base de datos «%2»").arg(ad.Servidor, ad.NombreBase),
                                      ad.Clave);
    try {
        // Inside the try, so an out-of-range option returns Fallo with its message instead of
        // leaving the function as an exception.
        validaOpcionesDemo(o);
        const auto hay = existentes(ad);
        // Checked before anything is dropped; with forzar, the same map becomes the list that
        // construye drops.
        if (!hay.isEmpty() && !forzar) {
            mensaje = ocultaClave(QStringLiteral("La base de datos «%1» del servidor «%2» ya tiene tablas que la "
                                                 "demostración crea (%3): no se modifica. Use --forzar para "
                                                 "borrarlas y crearlas de nuevo.")
                                      .arg(ad.NombreBase, ad.Servidor, nombresHallados(hay).join(QStringLiteral(", "))),
                                  ad.Clave);
            return SalidaDemo::Argumentos;
        }
        construye(ad, silencio, o, hay);
    } catch (const std::exception& e) {
        mensaje = ocultaClave(QStringLiteral("No se pudo crear la base de demostración en %1: %2")
                                  .arg(lugar, QString::fromUtf8(e.what())),
                              ad.Clave);
        return SalidaDemo::Fallo;
    }
    mensaje = lugar;
    return SalidaDemo::Hecho;
}

// Opening the shared connection: the embedded file (which must exist and be
// an SQLite database) or the server through ODBC, with the failure of each
// said in Spanish and the password never shown.
#include "AccesoDatos.h"
#include "ConexionServidor.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

void AccesoDatos::Conecta(bool, int) {
    cierra();
    errorConexion_.clear();
    errores_.clear();
    const bool sqlite = Servidor.trimmed().compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0;
    motor_ = sqlite ? Motor::SQLite : Motor::SQLServer;
    conectado_ = sqlite ? conectaSQLite(false) : conectaServidor();
}

namespace {
// Whether the file starts as every SQLite database does. Read only: the file
// is never changed by the test.
bool tieneCabeceraSQLite(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return true;  // the open itself will say why
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}
}  // namespace

bool AccesoDatos::conectaSQLite(bool admiteVacio) {
    const QFileInfo fi(NombreBase);
    if (NombreBase.trimmed().isEmpty() || !fi.isFile()) {
        errorConexion_ = QStringLiteral("No se pudo abrir la base de datos «%1»: el archivo no existe.").arg(NombreBase);
        return false;
    }
    // An empty file, or any other file, would silently become a new database.
    if (!(admiteVacio && fi.size() == 0) && !tieneCabeceraSQLite(fi.absoluteFilePath())) {
        errorConexion_ = QStringLiteral("No se pudo abrir la base de datos «%1»: el archivo %2 no es una base de datos SQLite.")
                             .arg(NombreBase, fi.size() == 0 ? QStringLiteral("está vacío y") : QString());
        errorConexion_.replace(QStringLiteral("  "), QStringLiteral(" "));
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(NombreConexion));
    db.setDatabaseName(fi.absoluteFilePath());
    // Another process writing: wait for it up to TiempoBloqueo before failing.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(qint64(TiempoBloqueo) * 1000));
    if (!db.open()) {
        errorConexion_ = QStringLiteral("No se pudo abrir la base de datos «%1»: %2").arg(NombreBase, db.lastError().text());
        return false;
    }
    // A file that is not a database fails on the first read, not on open.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"))) {
        errorConexion_ = esBloqueo(q.lastError()) ? mensajeBloqueo()
                                                  : QStringLiteral("No se pudo abrir la base de datos «%1»: %2").arg(NombreBase, q.lastError().text());
        q = QSqlQuery();
        db.close();
        return false;
    }
    return true;
}

DatosConexion AccesoDatos::datosConexion() const {
    DatosConexion d;
    d.driver = DriverODBC;
    d.servidor = Servidor;
    d.base = NombreBase;
    d.usuario = Usuario;
    d.clave = Clave;
    d.puertoConfigurado = Puerto;
    d.tiempoConsulta = TiempoConsulta;
    return d;
}

namespace {
// Where the FreeTDS driver library may be when it is installed but not
// registered with the driver manager under its name.
QString bibliotecaFreeTDS() {
    QStringList candidatas;
    for (const QString& base : {QStringLiteral("/usr/lib"), QStringLiteral("/usr/lib64"), QStringLiteral("/usr/local/lib")}) {
        candidatas << base + QStringLiteral("/odbc/libtdsodbc.so") << base + QStringLiteral("/libtdsodbc.so");
        const QDir dir(base);
        for (const QString& arq : dir.entryList({QStringLiteral("*-linux-gnu*")}, QDir::Dirs))
            candidatas << base + u'/' + arq + QStringLiteral("/odbc/libtdsodbc.so");
    }
    for (const QString& c : candidatas)
        if (QFileInfo(c).isFile()) return c;
    return {};
}
}  // namespace

bool AccesoDatos::abreServidor(const DatosConexion& d, QSqlError& error) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QLatin1String(NombreConexion));
    db.setDatabaseName(cadenaConexion(d));
    // Without a login time-out a silent server holds the open for minutes.
    db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(TiempoConexion));
    if (db.open()) return true;
    error = db.lastError();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QLatin1String(NombreConexion));
    return false;
}

bool AccesoDatos::conectaServidor() {
    DatosConexion d = datosConexion();
    QSqlError error;
    try {
        if (abreServidor(d, error)) return true;
        FallaConexion tipo = clasificaFalla(error);
        // FreeTDS installed but not registered under its name: its library's path will do.
        if (tipo == FallaConexion::SinControlador && d.driver.compare(QLatin1String("FreeTDS"), Qt::CaseInsensitive) == 0) {
            if (const QString biblioteca = bibliotecaFreeTDS(); !biblioteca.isEmpty()) {
                DatosConexion conRuta = d;
                conRuta.driver = biblioteca;
                if (abreServidor(conRuta, error)) return true;
                tipo = clasificaFalla(error);
            }
        }
        errorConexion_ = mensajeFalla(tipo, d, error.text(), TiempoConexion);
    } catch (const ErrorRC& e) {
        errorConexion_ = ocultaClave(QStringLiteral("No se pudo conectar con el servidor «%1», base de datos «%2»: %3")
                                         .arg(d.servidor, d.base, e.Description()),
                                     d.clave);
    }
    return false;
}

bool AccesoDatos::esBloqueo(const QSqlError& e) {
    // SQLITE_BUSY (5) and SQLITE_LOCKED (6): another connection holds the lock.
    const QString codigo = e.nativeErrorCode();
    return codigo == QLatin1String("5") || codigo == QLatin1String("6") ||
           e.databaseText().contains(QLatin1String("database is locked"), Qt::CaseInsensitive);
}

QString AccesoDatos::mensajeBloqueo() const {
    return QStringLiteral("La base de datos «%1» está en uso por otro proceso: se esperó %2 s a que la liberara "
                          "([Conexion] TiempoBloqueo). Intente de nuevo en unos momentos.")
        .arg(NombreBase)
        .arg(TiempoBloqueo);
}

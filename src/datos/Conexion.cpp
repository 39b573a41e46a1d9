// Opening the shared connection: the embedded file (which must exist and be
// an SQLite database) or the server through ODBC, with the failure of each
// said in Spanish and the password never shown.
#include "AccesoDatos.h"
#include "ConexionServidor.h"
#include "Sesion.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

void AccesoDatos::Conecta(bool, int) {
    cierra();
    errorConexion_.clear();
    errores_.clear();
    bloqueada_ = false;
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
        bloqueada_ = esBloqueo(q.lastError());
        errorConexion_ = bloqueada_ ? mensajeBloqueo()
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
    Sesion::leeAjustesCifrado(d);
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

namespace {
// FreeTDS's own configuration file for one connection (see
// configuracionFreeTDS): written to a private temporary folder, named by
// FREETDSCONF while the connection opens (the driver reads it then and only
// then), and the variable put back as it was and the file removed afterwards.
class ConfiguracionFreeTDS {
public:
    explicit ConfiguracionFreeTDS(const QString& texto) {
        if (texto.isEmpty()) return;
        carpeta_ = std::make_unique<QTemporaryDir>();
        QFile f(carpeta_->filePath(QStringLiteral("freetds.conf")));
        if (!carpeta_->isValid() || !f.open(QIODevice::WriteOnly) || f.write(texto.toUtf8()) < 0 || !f.flush())
            throw ErrorRC(ErrorRC::SinConexion, QStringLiteral("no se pudo escribir el archivo de configuración temporal del "
                                                               "controlador FreeTDS en %1.").arg(QDir::tempPath()));
        habia_ = qEnvironmentVariableIsSet("FREETDSCONF");
        anterior_ = qgetenv("FREETDSCONF");
        qputenv("FREETDSCONF", QFile::encodeName(f.fileName()));
        puesta_ = true;
    }
    ~ConfiguracionFreeTDS() {
        if (!puesta_) return;
        if (habia_) qputenv("FREETDSCONF", anterior_);
        else qunsetenv("FREETDSCONF");
    }
    ConfiguracionFreeTDS(const ConfiguracionFreeTDS&) = delete;
    ConfiguracionFreeTDS& operator=(const ConfiguracionFreeTDS&) = delete;

private:
    std::unique_ptr<QTemporaryDir> carpeta_;
    QByteArray anterior_;
    bool habia_ = false, puesta_ = false;
};
}  // namespace

bool AccesoDatos::abreServidor(const DatosConexion& d, QSqlError& error) {
    // Both texts first: a value they refuse leaves no half-made connection behind.
    const QString cadena = cadenaConexion(d), archivo = configuracionFreeTDS(d);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QLatin1String(NombreConexion));
    db.setDatabaseName(cadena);
    // Without a login time-out a silent server holds the open for minutes.
    db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(TiempoConexion));
    bool abierta = false;
    {
        const ConfiguracionFreeTDS configuracion(archivo);
        abierta = db.open();
    }
    if (abierta) return true;
    error = db.lastError();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QLatin1String(NombreConexion));
    return false;
}

namespace {
// Whether the server offers encryption, asked when FreeTDS gave up after the
// pre-login with the certificate checked: the server's answer alone does not
// tell an untrusted certificate from a server without encryption. The probe
// asks for encryption without checking the certificate and logs in as a user
// of its own with no password (FreeTDS takes an empty user for a Kerberos
// login), so nothing of the user's crosses an unverified channel, and a
// server without encryption is left before anything is sent. 1 it encrypts,
// 0 it does not.
template <class Abre>
int ofreceCifrado(const DatosConexion& d, Abre abre) {
    DatosConexion sonda = d;
    sonda.usuario = QStringLiteral("ranking-cuentas-sondeo");
    sonda.clave.clear();
    sonda.cifrado = QStringLiteral("requerido");
    sonda.verificarCertificado = QStringLiteral("0");
    QSqlError error;
    if (!abre(sonda, error)) return fallaTrasPrelogin(error.text(), error.nativeErrorCode()) ? 0 : 1;
    QSqlDatabase::database(QLatin1String(AccesoDatos::NombreConexion), false).close();
    QSqlDatabase::removeDatabase(QLatin1String(AccesoDatos::NombreConexion));
    return 1;
}
}  // namespace

bool AccesoDatos::conectaServidor() {
    const DatosConexion d = datosConexion();
    DatosConexion usado = d;  // with the driver's library in place of its name when that is what is tried
    QSqlError error;
    try {
        if (abreServidor(usado, error)) return true;
        // FreeTDS installed but not registered under its name: its library's path will do.
        if (clasificaFalla(error) == FallaConexion::SinControlador && d.driver.compare(QLatin1String("FreeTDS"), Qt::CaseInsensitive) == 0) {
            if (const QString biblioteca = bibliotecaFreeTDS(); !biblioteca.isEmpty()) {
                usado.driver = biblioteca;
                if (abreServidor(usado, error)) return true;
            }
        }
        int ofrece = -1;
        if (fallaTrasPrelogin(error.text(), error.nativeErrorCode()) && verificaCertificado(d) && modoCifrado(d) != Cifrado::No)
            ofrece = ofreceCifrado(usado, [this](const DatosConexion& x, QSqlError& e) { return abreServidor(x, e); });
        errorConexion_ = mensajeFalla(clasificaFalla(error.text(), error.nativeErrorCode(), d, ofrece), d, error.text(), TiempoConexion);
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

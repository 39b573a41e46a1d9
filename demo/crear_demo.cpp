// crear-demo ARCHIVO [--lineas N] [--semilla S] [--cuentas N] [--forzar]
// crear-demo "@Server=..;@DbName=..;@Usuario=..;@Password=..;" [same options]
// Builds the demo accounting database in a file or on a server. Exit 0 on
// success, 1 when the build fails, 2 on a wrong command line or when the file
// or the tables exist without --forzar, 3 when the server cannot be reached.
#include "Demo.h"
#include "ServidorDemo.h"
#include "base/ArchivoIni.h"
#include "datos/Sesion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

const char* const kUso =
    "Uso: crear-demo ARCHIVO [--lineas N] [--semilla S] [--cuentas N] [--forzar]\n"
    "     crear-demo \"@Server=SERVIDOR;@DbName=BASE;@Usuario=USUARIO;@Password=CLAVE;\" [opciones]\n"
    "Crea la base de datos contable de demostración en ARCHIVO (SQLite) o en la base\n"
    "de datos BASE del servidor (leída como la lee ranking-cuentas, con [Conexion] de CN000pr.INI).\n"
    "  --lineas N    líneas de asientos del año 2025 (por omisión 50000)\n"
    "  --semilla S   semilla del generador (por omisión 1): la misma semilla da la misma base\n"
    "  --cuentas N   cuentas de detalle del plan (por omisión, el plan estándar de unas 150 cuentas)\n"
    "  --forzar      reemplaza ARCHIVO si ya existe; en un servidor, borra y crea de nuevo\n"
    "                las tablas de la demostración que la base ya tenga\n"
    "  --ayuda       muestra esta ayuda\n"
    "Estado de salida: 0 hecho, 1 falló la creación, 2 argumentos incorrectos o destino\n"
    "existente sin --forzar, 3 sin conexión con el servidor.\n";

void escribe(FILE* f, const QString& s) {
    std::fputs(s.toUtf8().constData(), f);
    std::fflush(f);
}

int errorDeUso(const QString& mensaje) {
    escribe(stderr, QStringLiteral("crear-demo: %1\n").arg(mensaje));
    escribe(stderr, QString::fromUtf8(kUso));
    return SalidaDemo::Argumentos;
}

// What the command line asks for: a file, or a server's connection text.
struct Pedido {
    OpcionesDemo opciones;
    QString archivo;
    QString conexion;
    bool forzar = false;
};

bool esOpcionConValor(const QString& a) {
    return a == QLatin1String("--lineas") || a == QLatin1String("--semilla") || a == QLatin1String("--cuentas");
}

// Digits only: no sign, no blanks.
bool soloDigitos(const QString& valor) {
    return std::all_of(valor.begin(), valor.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Sets the numeric option `opcion` from `valor`; the exit status when either is wrong.
std::optional<int> aplicaOpcion(const QString& opcion, const QString& texto, OpcionesDemo& o) {
    const QString valor = soloDigitos(texto) ? texto : QString();
    bool ok = false;
    if (opcion == QLatin1String("--lineas")) {
        o.lineas = valor.toLongLong(&ok);
        if (!ok || o.lineas == 1 || o.lineas > LimitesDemo::maxLineas)
            return errorDeUso(QStringLiteral("--lineas espera 0 o un número entre 2 y %1.").arg(LimitesDemo::maxLineas));
    } else if (opcion == QLatin1String("--semilla")) {
        o.semilla = valor.toULongLong(&ok);
        if (!ok) return errorDeUso(QStringLiteral("--semilla espera un número entero no negativo."));
    } else if (opcion == QLatin1String("--cuentas")) {
        o.cuentas = valor.toInt(&ok);
        if (!ok || o.cuentas > LimitesDemo::maxCuentas)
            return errorDeUso(QStringLiteral("--cuentas espera un número entre 1 y %1.").arg(LimitesDemo::maxCuentas));
    } else {
        return errorDeUso(QStringLiteral("opción desconocida \"%1\".").arg(opcion));
    }
    return std::nullopt;
}

// A connection text is the arguments joined by one blank, as the program
// takes its command line; "@Server=sqlite" names a file. Anything else is
// one file name.
std::optional<int> leeDestino(const QStringList& destino, Pedido& p) {
    const QString linea = destino.join(u' ');
    if (linea.contains(QLatin1String("@Server"), Qt::CaseInsensitive)) {
        const QString servidor = Sesion::ExtraeParametro(linea, QStringLiteral("@Server"));
        if (servidor.compare(QLatin1String("sqlite"), Qt::CaseInsensitive) != 0) {
            p.conexion = linea;
            return std::nullopt;
        }
        p.archivo = Sesion::ExtraeParametro(linea, QStringLiteral("@DbName"));
        if (p.archivo.isEmpty()) return errorDeUso(QStringLiteral("falta el archivo en @DbName."));
        return std::nullopt;
    }
    if (destino.size() > 1) return errorDeUso(QStringLiteral("sobra el argumento \"%1\".").arg(destino[1]));
    if (destino.isEmpty()) return errorDeUso(QStringLiteral("falta el nombre del ARCHIVO."));
    p.archivo = destino[0];
    return std::nullopt;
}

// Reads the arguments (without the program's name) into `p`; the exit status
// when the program must end here (help shown or a wrong command line).
std::optional<int> leeArgumentos(const QStringList& args, Pedido& p) {
    QStringList destino;  // the arguments that are not options
    for (int i = 0; i < args.size(); ++i) {
        QString a = args[i];
        if (a == QLatin1String("--ayuda") || a == QLatin1String("--help") || a == QLatin1String("-h")) {
            escribe(stdout, QString::fromUtf8(kUso));
            return 0;
        }
        if (a == QLatin1String("--forzar")) {
            p.forzar = true;
            continue;
        }
        if (!a.startsWith(QLatin1String("--"))) {
            destino << a;
            continue;
        }
        // --opcion N or --opcion=N
        QString valor;
        const qsizetype igual = a.indexOf(u'=');
        if (igual >= 0) {
            valor = a.mid(igual + 1);
            a = a.left(igual);
        } else if (esOpcionConValor(a)) {
            if (i + 1 >= args.size()) return errorDeUso(QStringLiteral("falta el valor de %1.").arg(a));
            valor = args[++i];
        }
        if (const auto salida = aplicaOpcion(a, valor, p.opciones)) return salida;
    }
    return leeDestino(destino, p);
}

// Builds the demo on the server; the exit status. `lugar` is where it was
// built, for the summary line.
int construyeServidor(const Pedido& p, QString& lugar) {
    // The settings file beside the program unless RANKING_CONFIG names a folder, as for the program.
    if (qEnvironmentVariableIsEmpty("RANKING_CONFIG")) ArchivoIni::estableceCarpeta(QCoreApplication::applicationDirPath());
    QString mensaje;
    const int estado = construyeEnServidor(p.conexion, p.opciones, p.forzar, mensaje);
    if (estado == SalidaDemo::Hecho) lugar = mensaje;
    else escribe(stderr, QStringLiteral("crear-demo: %1\n").arg(mensaje));
    return estado;
}

// Builds and completes the database; the exit status.
int construye(const Pedido& p, QString& lugar) {
    if (!p.conexion.isEmpty()) return construyeServidor(p, lugar);
    lugar = p.archivo;
    try {
        construyeDemo(p.archivo, p.opciones, p.forzar);
        completaDemo(p.archivo);
    } catch (const ArchivoExistente& e) {
        escribe(stderr, QStringLiteral("crear-demo: %1 Use --forzar para reemplazarlo.\n").arg(QString::fromStdString(e.what())));
        return SalidaDemo::Argumentos;
    } catch (const std::exception& e) {
        escribe(stderr, QStringLiteral("crear-demo: %1\n").arg(QString::fromStdString(e.what())));
        return SalidaDemo::Fallo;
    }
    return SalidaDemo::Hecho;
}

// The one line that tells what was built and how long it took.
void informa(const Pedido& p, const QString& lugar, qint64 milisegundos) {
    const OpcionesDemo& o = p.opciones;
    const QString plan = o.cuentas == 0 ? QStringLiteral("plan de cuentas estándar")
                                        : QStringLiteral("%1 cuentas de detalle").arg(o.cuentas);
    escribe(stdout, QStringLiteral("Base de demostración creada en %1: %2 líneas de asientos de 2025, %3, semilla %4 (%5 s).\n")
                        .arg(lugar)
                        .arg(o.lineas)
                        .arg(plan)
                        .arg(o.semilla)
                        .arg(milisegundos / 1000.0, 0, 'f', 1));
}

}  // namespace

int main(int argc, char* argv[]) {
    // Standard error carries our own Spanish lines only: the toolkit's notices
    // (a driver's warning on a failed statement) are dropped, its errors kept.
    qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext&, const QString& m) {
        if (tipo == QtCriticalMsg || tipo == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(m));
    });
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();

    Pedido p;
    if (const auto salida = leeArgumentos(args, p)) return *salida;
    QElapsedTimer reloj;
    reloj.start();
    QString lugar;
    const int estado = construye(p, lugar);
    if (estado == SalidaDemo::Hecho) informa(p, lugar, reloj.elapsed());
    return estado;
}

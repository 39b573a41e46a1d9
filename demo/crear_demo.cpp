// crear-demo ARCHIVO [--lineas N] [--semilla S] [--cuentas N] [--forzar]
// Builds the demo accounting database. Exit 0 on success, 1 when the build
// fails, 2 on a wrong command line or when ARCHIVO exists without --forzar.
#include "Demo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

const char* const kUso =
    "Uso: crear-demo ARCHIVO [--lineas N] [--semilla S] [--cuentas N] [--forzar]\n"
    "Crea en ARCHIVO la base de datos contable de demostración (SQLite).\n"
    "  --lineas N    líneas de asientos del año 2025 (por omisión 50000)\n"
    "  --semilla S   semilla del generador (por omisión 1): la misma semilla da la misma base\n"
    "  --cuentas N   cuentas de detalle del plan (por omisión, el plan estándar de unas 150 cuentas)\n"
    "  --forzar      reemplaza ARCHIVO si ya existe\n"
    "  --ayuda       muestra esta ayuda\n";

void escribe(FILE* f, const QString& s) {
    std::fputs(s.toUtf8().constData(), f);
    std::fflush(f);
}

int errorDeUso(const QString& mensaje) {
    escribe(stderr, QStringLiteral("crear-demo: %1\n").arg(mensaje));
    escribe(stderr, QString::fromUtf8(kUso));
    return 2;
}

// What the command line asks for.
struct Pedido {
    OpcionesDemo opciones;
    QString archivo;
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

// Reads the arguments (without the program's name) into `p`; the exit status
// when the program must end here (help shown or a wrong command line).
std::optional<int> leeArgumentos(const QStringList& args, Pedido& p) {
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
            if (!p.archivo.isEmpty()) return errorDeUso(QStringLiteral("sobra el argumento \"%1\".").arg(a));
            p.archivo = a;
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
    if (p.archivo.isEmpty()) return errorDeUso(QStringLiteral("falta el nombre del ARCHIVO."));
    return std::nullopt;
}

// Builds and completes the database; the exit status.
int construye(const Pedido& p) {
    try {
        construyeDemo(p.archivo, p.opciones, p.forzar);
        completaDemo(p.archivo);
    } catch (const ArchivoExistente& e) {
        escribe(stderr, QStringLiteral("crear-demo: %1 Use --forzar para reemplazarlo.\n").arg(QString::fromStdString(e.what())));
        return 2;
    } catch (const std::exception& e) {
        escribe(stderr, QStringLiteral("crear-demo: %1\n").arg(QString::fromStdString(e.what())));
        return 1;
    }
    return 0;
}

// The one line that tells what was built and how long it took.
void informa(const Pedido& p, qint64 milisegundos) {
    const OpcionesDemo& o = p.opciones;
    const QString plan = o.cuentas == 0 ? QStringLiteral("plan de cuentas estándar")
                                        : QStringLiteral("%1 cuentas de detalle").arg(o.cuentas);
    escribe(stdout, QStringLiteral("Base de demostración creada en %1: %2 líneas de asientos de 2025, %3, semilla %4 (%5 s).\n")
                        .arg(p.archivo)
                        .arg(o.lineas)
                        .arg(plan)
                        .arg(o.semilla)
                        .arg(milisegundos / 1000.0, 0, 'f', 1));
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();

    Pedido p;
    if (const auto salida = leeArgumentos(args, p)) return *salida;
    QElapsedTimer reloj;
    reloj.start();
    const int estado = construye(p);
    if (estado == 0) informa(p, reloj.elapsed());
    return estado;
}

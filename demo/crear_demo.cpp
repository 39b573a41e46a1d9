// crear-demo ARCHIVO [--lineas N] [--semilla S] [--cuentas N] [--forzar]
// Builds the demo accounting database. Exit 0 on success, 1 when the build
// fails, 2 on a wrong command line or when ARCHIVO exists without --forzar.
#include "Demo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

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

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();

    OpcionesDemo o;
    QString archivo;
    bool forzar = false;
    for (int i = 0; i < args.size(); ++i) {
        QString a = args[i];
        if (a == QLatin1String("--ayuda") || a == QLatin1String("--help") || a == QLatin1String("-h")) {
            escribe(stdout, QString::fromUtf8(kUso));
            return 0;
        }
        if (a == QLatin1String("--forzar")) {
            forzar = true;
            continue;
        }
        if (!a.startsWith(QLatin1String("--"))) {
            if (!archivo.isEmpty()) return errorDeUso(QStringLiteral("sobra el argumento \"%1\".").arg(a));
            archivo = a;
            continue;
        }
        // --opcion N or --opcion=N
        QString valor;
        const qsizetype igual = a.indexOf(u'=');
        if (igual >= 0) {
            valor = a.mid(igual + 1);
            a = a.left(igual);
        } else if (a == QLatin1String("--lineas") || a == QLatin1String("--semilla") || a == QLatin1String("--cuentas")) {
            if (i + 1 >= args.size()) return errorDeUso(QStringLiteral("falta el valor de %1.").arg(a));
            valor = args[++i];
        }
        bool ok = false;
        for (QChar c : valor)
            if (c < u'0' || c > u'9') valor.clear();  // digits only: no sign, no blanks
        if (a == QLatin1String("--lineas")) {
            o.lineas = valor.toLongLong(&ok);
            if (!ok || o.lineas == 1 || o.lineas > LimitesDemo::maxLineas)
                return errorDeUso(QStringLiteral("--lineas espera 0 o un número entre 2 y %1.").arg(LimitesDemo::maxLineas));
        } else if (a == QLatin1String("--semilla")) {
            o.semilla = valor.toULongLong(&ok);
            if (!ok) return errorDeUso(QStringLiteral("--semilla espera un número entero no negativo."));
        } else if (a == QLatin1String("--cuentas")) {
            o.cuentas = valor.toInt(&ok);
            if (!ok || o.cuentas > LimitesDemo::maxCuentas)
                return errorDeUso(QStringLiteral("--cuentas espera un número entre 1 y %1.").arg(LimitesDemo::maxCuentas));
        } else {
            return errorDeUso(QStringLiteral("opción desconocida \"%1\".").arg(args[i].section(u'=', 0, 0)));
        }
    }
    if (archivo.isEmpty()) return errorDeUso(QStringLiteral("falta el nombre del ARCHIVO."));

    QElapsedTimer reloj;
    reloj.start();
    try {
        construyeDemo(archivo, o, forzar);
        completaDemo(archivo);
    } catch (const ArchivoExistente& e) {
        escribe(stderr, QStringLiteral("crear-demo: %1 Use --forzar para reemplazarlo.\n").arg(QString::fromStdString(e.what())));
        return 2;
    } catch (const std::exception& e) {
        escribe(stderr, QStringLiteral("crear-demo: %1\n").arg(QString::fromStdString(e.what())));
        return 1;
    }
    const QString plan = o.cuentas == 0 ? QStringLiteral("plan de cuentas estándar")
                                        : QStringLiteral("%1 cuentas de detalle").arg(o.cuentas);
    escribe(stdout, QStringLiteral("Base de demostración creada en %1: %2 líneas de asientos de 2025, %3, semilla %4 (%5 s).\n")
                        .arg(archivo)
                        .arg(o.lineas)
                        .arg(plan)
                        .arg(o.semilla)
                        .arg(reloj.elapsed() / 1000.0, 0, 'f', 1));
    return 0;
}

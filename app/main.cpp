// ranking-cuentas: the ranking window, or a batch run from the command line.
//
//   ranking-cuentas "@Server=...;@DbName=...;@Usuario=...;@Password=...;"
//   ranking-cuentas --ejecutar NOMBRE [--salida ARCHIVO] [--comparar nada|anterior|anio] "@Server=...;..."
//   ranking-cuentas --ejecutar NOMBRE --detalle GRUPO --salida ARCHIVO.csv|.xlsx "@Server=...;..."
//   ranking-cuentas --listar "@Server=...;..."
#include "Lote.h"
#include "base/ArchivoIni.h"
#include "base/Plataforma.h"
#include "reporte/Reporte.h"
#include "datos/Sesion.h"
#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>
#include <cstring>

#include "ui/InteraccionQt.h"
#include "ventana/VentanaRanking.h"
#include <QApplication>

namespace {
// The toolkit's own texts in Spanish (the standard save, print and message
// dialogs and their buttons), loaded as soon as an application object exists:
// the window's and the command line's alike. Without the translations
// installed the texts stay as the toolkit has them.
void cargaTraducciones() {
    auto* traductor = new QTranslator(QCoreApplication::instance());
    if (traductor->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(traductor);
    else
        delete traductor;
}
Q_COREAPP_STARTUP_FUNCTION(cargaTraducciones)

// Whether the window can be shown: Qt would otherwise abort with its own
// English messages. A platform chosen on purpose (offscreen, vnc...) is
// taken as is.
bool hayPantalla() {
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    const QString plataforma = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!plataforma.isEmpty() && !plataforma.startsWith(QLatin1String("xcb")) && !plataforma.startsWith(QLatin1String("wayland")))
        return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return true;
#endif
}
}  // namespace

int main(int argc, char** argv) {
    // The program folder: where the binary lives (templates and icons are there).
    const QString carpeta = Plataforma::carpetaDelEjecutable(argv[0]);
    // The INI file is looked for beside the program unless RANKING_CONFIG names a folder.
    if (qEnvironmentVariableIsEmpty("RANKING_CONFIG")) ArchivoIni::estableceCarpeta(carpeta);
    // The report templates are beside the program too.
    Reporte::instancia().RutaReportes = QDir(carpeta).absolutePath() + u'/';

    OrdenLote orden;
    QString error;
    if (!analizaArgumentos(argc, argv, orden, error)) {
        std::fprintf(stderr, "ranking-cuentas: %s (use --help para ver las opciones)\n", qPrintable(error));
        return SalidaLote::Argumentos;
    }
    if (orden.modo != OrdenLote::Ventana) return ejecutaLote(argc, argv, orden, carpeta);
    if (!hayPantalla()) {
        std::fprintf(stderr, "ranking-cuentas: la ventana necesita una pantalla gráfica (no hay DISPLAY ni "
                             "WAYLAND_DISPLAY); sin ella funcionan --ejecutar y --listar.\n");
        return SalidaLote::Argumentos;
    }

    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("ranking-cuentas"));
    InteraccionQt interaccion;
    Interaccion::establece(&interaccion);
    int estado = 0;
    {
        VentanaRanking ventana;
        interaccion.setPadre(&ventana);
        if (!ventana.carga(orden.lineaComando, carpeta)) {
            estado = SalidaLote::SinConexion;
        } else {
            ventana.show();
            estado = app.exec();
        }
    }
    Interaccion::establece(nullptr);
    return estado;
}

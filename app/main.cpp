// ranking-cuentas: the ranking window, or a batch run from the command line.
//
//   ranking-cuentas "@Server=...;@DbName=...;@Usuario=...;@Password=...;"
//   ranking-cuentas --ejecutar NOMBRE [--salida ARCHIVO] "@Server=...;..."
//   ranking-cuentas --listar "@Server=...;..."
#include "Lote.h"
#include "outside/ArchivoIni.h"
#include "outside/reporte/Reporte.h"
#include "startup/ModGlobal.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstring>

#ifdef RC_CON_VENTANA
#include "outside/ui/InteraccionQt.h"
#include "window/frm_ParametrosRanking.h"
#include <QApplication>
#endif

namespace {
QString carpetaDelPrograma(const char* argv0) {
    // The program folder: where the binary lives (templates and icons are there).
    QFileInfo fi(QString::fromLocal8Bit(argv0));
    if (const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(); !exe.isEmpty())
        fi = QFileInfo(exe);
    return fi.absolutePath();
}
}  // namespace

int main(int argc, char** argv) {
    const QString carpeta = carpetaDelPrograma(argv[0]);
    // The INI file is looked for beside the program unless RANKING_CONFIG names a folder.
    if (qEnvironmentVariableIsEmpty("RANKING_CONFIG")) ArchivoIni::estableceCarpeta(carpeta);
    ModGlobal::fijaRutaReportes = [](const QString& c) { Reporte::instancia().RutaReportes = c; };

    OrdenLote orden;
    QString error;
    if (!analizaArgumentos(argc, argv, orden, error)) {
        std::fprintf(stderr, "ranking-cuentas: %s (use --help para ver las opciones)\n", qPrintable(error));
        return SalidaLote::Argumentos;
    }
    if (orden.modo != OrdenLote::Ventana) return ejecutaLote(argc, argv, orden, carpeta);

#ifdef RC_CON_VENTANA
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("ranking-cuentas"));
    InteraccionQt interaccion;
    Interaccion::establece(&interaccion);
    int estado = 0;
    {
        frm_ParametrosRanking ventana;
        interaccion.setPadre(&ventana);
        if (!ventana.Form_Load(orden.lineaComando, carpeta)) {
            estado = SalidaLote::SinConexion;
        } else {
            ventana.show();
            estado = app.exec();
        }
    }
    Interaccion::establece(nullptr);
    return estado;
#else
    std::fprintf(stderr, "ranking-cuentas: esta compilación no incluye la ventana; use --ejecutar o --listar.\n");
    return SalidaLote::Argumentos;
#endif
}

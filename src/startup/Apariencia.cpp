#include "Apariencia.h"
#include "Convencion.h"
#include "ModGlobal.h"
#include "outside/ArchivoIni.h"
#include "outside/ui/IconosPrograma.h"
#include "outside/ui/UtilQor.h"
#include <QCoreApplication>
#include <QWidget>

namespace ModGlobal {

void AspectoVentana(QWidget* ventana) {
    if (!ventana) return;
    QString nombre = QStringLiteral("ICONQOR");
    pasoSilencioso([&] {
        nombre = ArchivoIni::LeeIni(QLatin1String(ArchivoIniPrograma), QStringLiteral("Iconos"),
                                    QStringLiteral("IconoDelSistema"), QStringLiteral("ICONQOR"));
    });
    pasoSilencioso([&] {
        const QIcon icono = IconosPrograma::icono(nombre);
        // No icon of that name: the window keeps the one it was made with.
        if (!icono.isNull()) ventana->setWindowIcon(icono);
    });
    // (The window needs no further preparation for the utility library.)
    pasoSilencioso([&] {
        if (auto* barra = ventana->findChild<UtilQor*>(QStringLiteral("UtilQor1"))) barra->setStyleBar(BarrasPlanas);
    });
    pasoSilencioso([&] { QCoreApplication::processEvents(); });
}

}  // namespace ModGlobal

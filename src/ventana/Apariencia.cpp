#include "Apariencia.h"
#include "base/Convencion.h"
#include "datos/Sesion.h"
#include "base/ArchivoIni.h"
#include "ui/IconosPrograma.h"
#include "ui/BarraComandos.h"
#include <QCoreApplication>
#include <QWidget>

namespace Sesion {

void AspectoVentana(QWidget* ventana) {
    if (!ventana) return;
    QString nombre = QStringLiteral("ICONQOR");
    pasoSilencioso([&] {
        nombre = ArchivoIni::LeeIni(QLatin1String(ArchivoIni::ArchivoPrograma), QStringLiteral("Iconos"),
                                    QStringLiteral("IconoDelSistema"), QStringLiteral("ICONQOR"));
    });
    pasoSilencioso([&] {
        const QIcon icono = IconosPrograma::icono(nombre);
        // No icon of that name: the window keeps the one it was made with.
        if (!icono.isNull()) ventana->setWindowIcon(icono);
    });
    // (The window needs no further preparation for the utility library.)
    pasoSilencioso([&] {
        if (auto* barra = ventana->findChild<BarraComandos*>(QStringLiteral("barraComandos"))) barra->setStyleBar(BarrasPlanas);
    });
    pasoSilencioso([&] { QCoreApplication::processEvents(); });
}

}  // namespace Sesion

#pragma once
// The look chosen for the site and the user: the window icon named in the
// INI file and the style of the window's toolbar.
class QWidget;

namespace Sesion {
// Dresses `ventana`: its icon from "CN000pr.INI" [Iconos] IconoDelSistema
// (default "ICONQOR"; a name the program has no icon for keeps the window's
// own), and the style of its toolbar "barraComandos" from BarrasPlanas. Every step
// that fails is skipped without a message.
void AspectoVentana(QWidget* ventana);
}  // namespace Sesion

#pragma once
// Drawing helpers shared by the page layout and the chart. The pages are laid
// out in points (1/72 inch) on an A4 landscape sheet; whatever the device
// (screen, image, PDF, printer), the painter's user space is scaled to those
// points and fonts are given in page points.
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace Dibujo {
constexpr double AnchoPagina = 841.89, AltoPagina = 595.28;

enum class Letra { Normal, Negrita, Estrecha, EstrechaNegrita };

// Sets on `p` a font of `puntos` page points (p's user space in page points),
// for texto() below.
void fuente(QPainter& p, double puntos, Letra letra = Letra::Normal);
// Draws `t` in `r` with the font set by fuente(). Glyphs are laid out at a
// large size and scaled down, so that small sizes keep the widths ancho()
// measures (font engines round small pixel sizes).
void texto(QPainter& p, const QRectF& r, int flags, const QString& t);
// Width in page points of `texto` in that font.
double ancho(const QString& texto, double puntos, Letra letra = Letra::Normal);
// `texto` shortened with "…" to fit `maximo` points.
QString recorta(const QString& texto, double puntos, Letra letra, double maximo);

QColor colorSerie(int i);   // a palette of ten distinguishable colours
QColor colorOtros();
QColor colorNegativo();
QColor colorTextoSuave();
}  // namespace Dibujo

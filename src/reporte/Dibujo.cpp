/*
 * Sets fonts and draws and measures text so that drawn widths agree with measured ones. Widths are
 * measured on a 72-dpi reference image at ten times the size and divided back by ten. Drawing uses
 * a font sixteen times too large in a painter scaled down by sixteen. Metrics are cached per size
 * and letter style for the life of the program.
 */
#include "Dibujo.h"
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <memory>

namespace Dibujo {
namespace {
QFont base(double puntosDispositivo, Letra letra) {
    QFont f;
    const bool estrecha = letra == Letra::Estrecha || letra == Letra::EstrechaNegrita;
    f.setFamilies(estrecha ? QStringList{QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Liberation Sans Narrow"),
                                         QStringLiteral("Arial Narrow"), QStringLiteral("DejaVu Sans")}
                           : QStringList{QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                                         QStringLiteral("Arial")});
    f.setStyleHint(QFont::SansSerif);
    if (estrecha) f.setStretch(QFont::SemiCondensed);
    f.setBold(letra == Letra::Negrita || letra == Letra::EstrechaNegrita);
    // Unhinted glyphs keep the widths measured below at every size.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setPointSizeF(puntosDispositivo);
    return f;
}

// Widths are measured at ten times the size on a 72-dpi reference, so that
// rounding of small sizes does not creep in.
const QImage& referencia() {
    static const QImage img = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        // 72 dots per inch is about 2835 dots per meter, so one reference pixel is one point.
        i.setDotsPerMeterX(qRound(72.0 / 0.0254));
        i.setDotsPerMeterY(qRound(72.0 / 0.0254));
        return i;
    }();
    return img;
}

const QFontMetricsF& metricas(double puntos, Letra letra) {
    static QHash<qint64, std::shared_ptr<QFontMetricsF>> cache;
    // Size in hundredths of a point times 8, plus the style's index (four styles, all below 8):
    // 6.5 pt Estrecha gives 650 × 8 + 2 = 5202.
    const qint64 k = qRound64(puntos * 100) * 8 + static_cast<int>(letra);
    auto it = cache.find(k);
    if (it == cache.end())
        it = cache.insert(k, std::make_shared<QFontMetricsF>(base(puntos * 10.0, letra), &referencia()));
    return **it;
}
}  // namespace

namespace {
constexpr double Ampliacion = 16;
}

void fuente(QPainter& p, double puntos, Letra letra) {
    // The font is Ampliacion times too large; texto() scales it back.
    const double dpi = p.device() ? p.device()->logicalDpiY() : 72.0;
    // The 72/dpi factor makes one font point equal one page point of user space; at 96 dpi, 7 pt
    // becomes 7 × 16 × 72 / 96 = 84.
    p.setFont(base(puntos * Ampliacion * 72.0 / dpi, letra));
}

void texto(QPainter& p, const QRectF& r, int flags, const QString& t) {
    p.save();
    p.scale(1 / Ampliacion, 1 / Ampliacion);
    // The rectangle is multiplied by 16 to undo the 1/16 scale, so text lands where `r` says in
    // page points.
    p.drawText(QRectF(r.x() * Ampliacion, r.y() * Ampliacion, r.width() * Ampliacion, r.height() * Ampliacion), flags, t);
    p.restore();
}

double ancho(const QString& texto, double puntos, Letra letra) {
    return metricas(puntos, letra).horizontalAdvance(texto) / 10.0;
}

QString recorta(const QString& texto, double puntos, Letra letra, double maximo) {
    if (ancho(texto, puntos, letra) <= maximo) return texto;
    // The limit goes in tenths of a point to match the reference metrics.
    return metricas(puntos, letra).elidedText(texto, Qt::ElideRight, maximo * 10.0);
}

QColor colorSerie(int i) {
    static const QColor paleta[] = {
        QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e), QColor(0x2c, 0xa0, 0x2c), QColor(0xd6, 0x27, 0x28),
        QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b), QColor(0xe3, 0x77, 0xc2), QColor(0xbc, 0xbd, 0x22),
        QColor(0x17, 0xbe, 0xcf), QColor(0x39, 0x3b, 0x79)};
    constexpr int n = sizeof(paleta) / sizeof(paleta[0]);
    // Adding n before the second modulo keeps negative indices in range: -1 gives 9.
    return paleta[((i % n) + n) % n];
}

QColor colorOtros() { return QColor(0x9e, 0x9e, 0x9e); }
QColor colorNegativo() { return QColor(0xb0, 0x1c, 0x1c); }
QColor colorTextoSuave() { return QColor(0x55, 0x5b, 0x66); }
}  // namespace Dibujo

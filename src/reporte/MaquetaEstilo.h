#pragma once
// Measures and colours of the report's pages, shared by the files of
// MaquetaReporte (page points on the A4 landscape sheet of Dibujo.h).
#include "Dibujo.h"
#include "base/Fechas.h"
#include "base/Moneda.h"
#include <QColor>
#include <QDate>
#include <QString>

namespace MaquetaEstilo {
constexpr double Margen = 28;
constexpr double InicioParametros = 62;  // page 1: the parameter lines start here
constexpr double AltoParametro = 11;     // one parameter line
constexpr int LineasParametrosMaximas = 4;
constexpr double InicioOtras = 46;       // below the short header of pages 2 on
constexpr double Fondo = Dibujo::AltoPagina - 38;  // above the footer

inline const QColor FondoTitulos{0x34, 0x49, 0x5e};
inline const QColor FondoAlterno{0xf3, 0xf5, 0xf8};
inline const QColor FondoTotal{0xe2, 0xe7, 0xee};
inline const QColor Tinta{0x1e, 0x1e, 0x1e};
inline const QColor ColorSube{0x1a, 0x7f, 0x37};  // a group that rose places
constexpr double Relleno = 3.5;                   // inside each cell of the table

inline QString textoImporte(const Moneda& m) { return m.textoEs(2); }
inline QString textoFecha(const QDate& d) { return d.isValid() ? Fechas::textoCorto(d) : QStringLiteral("—"); }
}  // namespace MaquetaEstilo

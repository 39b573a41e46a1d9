#pragma once
// The report suite's data: the rows it writes into AUX_EstadisticaCta (one
// user per case) and the requests it makes. Included by tst_reporte.cpp only.
#include "base/Moneda.h"
#include "reporte/SolicitudReporte.h"
#include <QDate>
#include <QList>
#include <QString>

namespace {
const QString Empresa = QStringLiteral("Ferretería O'Brien S.A.");
const QString Nombre = QStringLiteral("VENTAS");
const QString Parametros = QStringLiteral(" Fecha Desde: 1/1/05 Hasta: 31/3/05 Periodo: Mensual");

SolicitudReporte solicitud(const QString& plantilla, const QString& usuario, const QString& destino,
                           const QString& empresa = Empresa, const QString& nombre = Nombre,
                           const QString& parametros = Parametros) {
    SolicitudReporte s;
    s.plantilla = plantilla;
    s.usuario = usuario;
    s.empresa = empresa;
    s.nombre = nombre;
    s.parametros = parametros;
    s.destino = destino;
    return s;
}

// A request as a run makes it, with every parameter of the run: accounts
// 4.1 to 4.9 of the first quarter of 2025, by month; by seller when the
// seller range is given.
SolicitudReporte solicitudDeCorrida(const QString& plantilla, const QString& usuario, const QString& destino,
                                    int primeros = 0, const QString& vendedorD = {}, const QString& vendedorH = {}) {
    SolicitudReporte s = solicitud(plantilla, usuario, destino, Empresa, Nombre,
                                   QStringLiteral(" Fecha Desde: 1/1/25 Hasta: 31/3/25 Periodo: Mensual"));
    s.cuentaD = QStringLiteral("4.1");
    s.cuentaH = QStringLiteral("4.9");
    s.vendedorD = vendedorD;
    s.vendedorH = vendedorH;
    s.agrupacion = vendedorD.isEmpty() && vendedorH.isEmpty() ? QStringLiteral("Cuenta") : QStringLiteral("Vendedor");
    s.periodicidad = QStringLiteral("Mensual");
    s.fechaD = QStringLiteral("1/1/25");
    s.fechaH = QStringLiteral("31/3/25");
    s.comprobantes = QStringList{QStringLiteral("FC"), QStringLiteral("NC")};
    s.primeros = primeros;
    return s;
}

struct Fila {
    QString usuario, grupo, detalle;
    QDate desde, hasta;
    Moneda importe;
};

Moneda m(const char* t) { return *Moneda::desdeTexto(QString::fromLatin1(t)); }

QDate d(int a, int mes, int dia) { return QDate(a, mes, dia); }

// Monthly rows of one group for January to March 2005.
QList<Fila> trimestre(const QString& usuario, const QString& grupo, const QString& detalle, const QList<Moneda>& importes) {
    QList<Fila> f;
    for (int i = 0; i < importes.size(); ++i) {
        const QDate ini = d(2005, i + 1, 1);
        f << Fila{usuario, grupo, detalle, ini, ini.addMonths(1).addDays(-1), importes[i]};
    }
    return f;
}

// Monthly rows of one group for January to March 2025 as a run stores them:
// each period ends on the first day of the next one, the last on 31/03/2025.
QList<Fila> primerTrimestre(const QString& usuario, const QString& grupo, const QString& detalle, const QList<Moneda>& importes) {
    QList<Fila> f;
    for (int i = 0; i < importes.size(); ++i) {
        const QDate ini = d(2025, i + 1, 1);
        f << Fila{usuario, grupo, detalle, ini, i + 1 < importes.size() ? ini.addMonths(1) : d(2025, 3, 31), importes[i]};
    }
    return f;
}

// The rows of AUX_EstadisticaCta the suite reports on, one user per case.
QList<Fila> filasDePrueba() {
    QList<Fila> filas;
    // ANA: three groups, one of them negative; ranking 4.1.02, 4.1.01, 5.2.10.
    filas << trimestre(QStringLiteral("ANA|PC1"), QStringLiteral("4.1.01"), QStringLiteral("Ventas de contado"),
                       {m("1000.50"), m("2000.25"), m("1500")})
          << trimestre(QStringLiteral("ANA|PC1"), QStringLiteral("4.1.02"), QStringLiteral("Ventas a crédito"),
                       {m("500000"), m("634567.89"), m("100000")})
          << trimestre(QStringLiteral("ANA|PC1"), QStringLiteral("5.2.10"), QStringLiteral("Gastos bancarios"),
                       {m("-100.10"), m("-50"), m("-20.50")});
    // BETO, another workstation: never in ANA's report.
    filas << trimestre(QStringLiteral("BETO|PC2"), QStringLiteral("9.9.99"), QStringLiteral("Cuenta de Beto"),
                       {m("7777"), m("8888"), m("9999")});
    // CARLA: thirteen groups over two months; 6.0.13 is last by total but
    // among the largest by absolute total.
    for (int g = 1; g <= 13; ++g) {
        const QString codigo = QStringLiteral("6.0.%1").arg(g, 2, 10, QChar(u'0'));
        const Moneda importe = g == 13 ? m("-90000") : Moneda::desdeEntero(1000 * (14 - g));
        filas << trimestre(QStringLiteral("CARLA|PC3"), codigo, QStringLiteral("Cuenta %1").arg(g), {importe, importe});
    }
    // DANI: forty groups over two years, for a report of many pages.
    for (int g = 1; g <= 40; ++g)
        for (int mes = 0; mes < 24; ++mes) {
            const QDate ini = d(2004, 1, 1).addMonths(mes);
            filas << Fila{QStringLiteral("DANI|PC4"), QStringLiteral("7.%1").arg(g, 3, 10, QChar(u'0')),
                          QStringLiteral("Cuenta número %1").arg(g), ini, ini.addMonths(1).addDays(-1),
                          Moneda::desdeEntero(1234567 + g * 1000 + mes)};
        }
    // ELSA: descriptions a spreadsheet would take for formulas.
    filas << trimestre(QStringLiteral("ELSA|PC5"), QStringLiteral("-1"), QStringLiteral("=HYPERLINK(\"http://x\")"),
                       {m("1"), m("2"), m("3")})
          << trimestre(QStringLiteral("ELSA|PC5"), QStringLiteral("8.1"), QStringLiteral("@SUM(A1)"), {m("-4"), m("5"), m("6")});
    // VENTAS: sales accounts, stored as debits minus credits (negative),
    // with returns (a debit) and two accounts without movement.
    const QString v = QStringLiteral("VENTAS|PC6");
    filas << primerTrimestre(v, QStringLiteral("4.1.01"), QStringLiteral("Ventas de contado"), {m("-1000"), m("-2000"), m("-1500")})
          << primerTrimestre(v, QStringLiteral("4.1.02"), QStringLiteral("Ventas a crédito"), {m("-500000"), m("-634567.89"), m("-100000")})
          << primerTrimestre(v, QStringLiteral("4.1.03"), QStringLiteral("Devoluciones sobre ventas"), {m("300"), m("0"), m("50")})
          << primerTrimestre(v, QStringLiteral("4.1.04"), QStringLiteral("Ventas de exportación"), {m("0"), m("0"), m("0")})
          << primerTrimestre(v, QStringLiteral("4.1.05"), QStringLiteral("Ventas en consignación"), {m("0"), m("0"), m("0")});
    // VENDEDOR: sales by seller (codes of digits, kept as text), one
    // seller without sales.
    const QString vd = QStringLiteral("VENDEDOR|PC7");
    filas << primerTrimestre(vd, QStringLiteral("0009"), QStringLiteral("Juan Pérez"), {m("-9000"), m("-8000"), m("-7000")})
          << primerTrimestre(vd, QStringLiteral("0012"), QStringLiteral("Ana Gómez"), {m("-5000"), m("-5000"), m("-5000")})
          << primerTrimestre(vd, QStringLiteral("0003"), QStringLiteral("Luis Díaz"), {m("-4000"), m("-1000"), m("-1000")})
          << primerTrimestre(vd, QStringLiteral("0101"), QStringLiteral("Marta Ruiz"), {m("-1000"), m("-1000"), m("-1000")})
          << primerTrimestre(vd, QStringLiteral("0020"), QStringLiteral("Pedro Sosa"), {m("-500"), m("-250"), m("-250")})
          << primerTrimestre(vd, QStringLiteral("0007"), QStringLiteral("Sin ventas"), {m("0"), m("0"), m("0")});
    return filas;
}
}  // namespace

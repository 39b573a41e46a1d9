// The detail of a group: the journal lines of its total (see Detalle.h).
//
// One statement through Qt's driver on either engine, with the conditions
// of the run's own statement (ConsultasRanking::movimientos) and, when the
// engine compares the group's column as the run does, bounds that narrow it
// to the group. Each line read is then judged as the run's accumulator
// judges it: its code's key against the group's (Codigos::clave), its date
// against the run's periods (PeriodoLinea: the range's last day, a time of
// day). Only the lines kept are held in memory; texts that repeat (accounts,
// voucher types, sellers) share one copy.
#include "Detalle.h"
#include "Acumulador.h"
#include "Codigos.h"
#include "Comprobantes.h"
#include "FiltroDiario.h"
#include "Periodos.h"
#include "base/ErrorRC.h"
#include "base/Fechas.h"
#include "base/Funciones.h"
#include "datos/AccesoDatos.h"
#include <QHash>
#include <QSqlQuery>

using namespace ConsultasRanking;

namespace Detalle {

namespace {

// Blanks added to the group's code for the upper bound of its column: a
// stored code with up to this many trailing blanks is still the group's
// (the columns of codes are far narrower).
constexpr int kBlancosFinales = 64;

// The code a line of the group carries, before the engine's comparison:
// the account, or the seller brought to width 4 (as Acumulador keys groups).
QString codigoDeGrupo(Agrupacion a, const QString& grupo) {
    return a == Agrupacion::Cuenta ? grupo.trimmed() : Funciones::FormateaCodigo(grupo.trimmed(), 4);
}

QString marcas(qsizetype n) {
    QStringList m;
    for (qsizetype i = 0; i < n; ++i) m << QStringLiteral("?");
    return m.join(u',');
}

// The run's inputs, read and checked as the run reads them.
Entradas entradas(const ParametrosCorrida& p) {
    Entradas e;
    const auto a = agrupacion(p.grupo);
    if (!a) throw ErrorRC(ErrorRC::DatoInvalido, QStringLiteral("La agrupación «%1» no es Cuenta ni Vendedor.").arg(p.grupo));
    e.agrupacion = *a;
    const auto d = Fechas::parsea(p.fechaD);
    if (!d) throw ErrorRC(ErrorRC::DatoInvalido, QStringLiteral("La fecha desde «%1» no es una fecha válida.").arg(p.fechaD));
    const auto h = Fechas::parsea(p.fechaH);
    if (!h) throw ErrorRC(ErrorRC::DatoInvalido, QStringLiteral("La fecha hasta «%1» no es una fecha válida.").arg(p.fechaH));
    if (!Periodos::valida(p.periodicidad))
        throw ErrorRC(ErrorRC::LlamadaInvalida, QStringLiteral("La periodicidad %1 no es válida.").arg(p.periodicidad));
    e.desde = *d;
    e.hasta = *h;
    // The voucher types come from the stored definition, as in the run.
    std::unique_ptr<Recordset> rs;
    if (!AccesoDatos::instancia().BuscaRegistro(QStringLiteral("MA_ESTADISTICACTA"), Codigos::recortaDerecha(p.nombre),
                                                QStringLiteral("NOMBRE"), rs, 8, QStringLiteral("EsRanking = 1")))
        throw ErrorRC(ErrorRC::DatoInvalido, QStringLiteral("No existe el Nombre del Ranking Indicado"));
    QString motivo;
    const auto lista = Comprobantes::lee(Funciones::NoNulo(rs->Fields(QStringLiteral("Comprobantes"))).toString(), &motivo);
    if (!lista) throw ErrorRC(ErrorRC::DatoInvalido, motivo);
    e.comprobantes = *lista;
    e.cuentaD = p.cuentaD;
    e.cuentaH = p.cuentaH;
    e.vendedorD = p.vendedorD.trimmed();
    e.vendedorH = p.vendedorH.trimmed();
    return e;
}

// Whether the journal has the entry number column (the column list of the
// table, any letter case; the statement spells it as Nombres.cpp does).
bool tieneAsiento(AccesoDatos& ad) {
    for (const InfoColumna& c : ad.columnas(QStringLiteral("MV_ASIENTOS")))
        if (c.nombre.compare(QLatin1String("Asiento"), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Whether bounds on the group's column hold exactly the lines whose code
// the run finds equal to the group's: on the server (its collation ignores
// case and trailing blanks), and on the embedded engine when the journal's
// code columns are declared NOCASE as the program's databases declare them.
bool acotable(AccesoDatos& ad) { return ad.motor() == Motor::SQLServer || FiltroDiario::aplicable(ad); }

// Texts that repeat line after line, kept once.
class Textos {
public:
    QString de(const QVariant& v) {
        const QString t = Funciones::NoNulo(v).toString();
        auto it = vistos_.constFind(t);
        if (it == vistos_.cend()) it = vistos_.insert(t, t);
        return *it;
    }

private:
    QHash<QString, QString> vistos_;
};

void abre(AccesoDatos& ad, QSqlQuery& q, const Sentencia& s) {
    q.setForwardOnly(true);
    if (ad.motor() == Motor::SQLServer) q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    ad.prepara(q, s.sql);
    for (int i = 0; i < s.params.size(); ++i) q.bindValue(i, paraEnlazar(ad.dialecto(), s.params[i]));
    ad.ejecuta(q);
}

// A line's amount as read (signed ten-thousandths on the embedded engine,
// the money column on the server), signed and added to the group's total
// and count; a value or a sum beyond the money range is an error naming the group.
Moneda suma(DetalleGrupo& d, Motor m, bool haber, const QVariant& v) {
    try {
        Moneda importe = m == Motor::SQLite ? Moneda::desdeDiezmilesimos(v.toLongLong()) : Moneda::desdeVariant(v);
        if (m != Motor::SQLite && haber) importe = -importe;
        d.total += importe;
        ++d.cantidad;
        return importe;
    } catch (const DesbordeMoneda&) {
        throw ErrorRC(ErrorRC::Desborde, QStringLiteral("La suma del grupo «%1» queda fuera del rango de la moneda "
                                                        "(±922.337.203.685.477,5807).").arg(d.grupo));
    }
}

}  // namespace

Sentencia sentencia(Motor m, const Entradas& e, const QString& grupo, bool conAsiento, bool acotaGrupo) {
    const bool servidor = m == Motor::SQLServer;
    const bool porCuenta = e.agrupacion == Agrupacion::Cuenta;
    const QString clave = porCuenta ? QStringLiteral("Cuenta") : QStringLiteral("IdVendedor");
    // On the server the money column as it is (the side's sign is put by
    // the program: an expression's type is the server's to choose).
    const QString importe = servidor
        ? QStringLiteral("IMPORTE")
        : QStringLiteral("CASE WHEN UPPER([DEBE-HABER]) = 'H' THEN -CAST(ROUND(IMPORTE * 10000) AS INTEGER)"
                         " ELSE CAST(ROUND(IMPORTE * 10000) AS INTEGER) END");
    Sentencia s;
    s.sql = QStringLiteral("SELECT FECHA, Cuenta, TC, CASE WHEN UPPER([DEBE-HABER]) = 'H' THEN 1 ELSE 0 END, ") + importe +
            QStringLiteral(", IdVendedor") + (conAsiento ? QStringLiteral(", Asiento") : QString()) +
            QStringLiteral(" FROM MV_ASIENTOS WHERE (EsResumen = 0) AND TC IN (") +
            marcas(e.comprobantes.size()) + QStringLiteral(") AND Cuenta >= ? AND Cuenta <= ? AND FECHA >= ? AND FECHA <= ?");
    for (const QString& c : e.comprobantes) s.params << Codigos::recortaDerecha(c);
    if (porCuenta) s.params << Codigos::recortaDerecha(e.cuentaD) << Codigos::recortaDerecha(e.cuentaH);
    else s.params << e.cuentaD.trimmed() << e.cuentaH.trimmed();
    s.params << e.desde << e.hasta;
    const QString vD = Funciones::FormateaCodigo(e.vendedorD.trimmed(), 4);
    const QString vH = Funciones::FormateaCodigo(e.vendedorH.trimmed(), 4);
    if (!porCuenta) {
        s.sql += QStringLiteral(" AND IdVendedor IS NOT NULL");
    } else {
        if (!vD.isEmpty()) { s.sql += QStringLiteral(" AND IdVendedor >= ?"); s.params << vD; }
        if (!vH.isEmpty()) { s.sql += QStringLiteral(" AND IdVendedor <= ?"); s.params << vH; }
    }
    if (acotaGrupo) {
        const QString codigo = Codigos::recortaDerecha(codigoDeGrupo(e.agrupacion, grupo));
        s.sql += QStringLiteral(" AND ") + clave + QStringLiteral(" >= ? AND ") + clave + QStringLiteral(" <= ?");
        s.params << codigo << codigo + QString(kBlancosFinales, u' ');
    }
    s.sql += QStringLiteral(" ORDER BY FECHA") + (conAsiento ? QStringLiteral(", Asiento") : QString());
    return s;
}

DetalleGrupo lee(const ParametrosCorrida& p, const QString& grupo, qsizetype maximo) {
    AccesoDatos& ad = AccesoDatos::instancia();
    const Entradas e = entradas(p);
    const Motor motor = ad.motor();
    DetalleGrupo d;
    d.grupo = grupo;
    d.agrupacion = e.agrupacion == Agrupacion::Cuenta ? QStringLiteral("Cuenta") : QStringLiteral("Vendedor");
    d.desde = e.desde;
    d.hasta = e.hasta;
    const std::vector<Periodos::Periodo> periodos = Periodos::calcula(p.periodicidad, e.desde, e.hasta);
    if (periodos.empty() || e.comprobantes.isEmpty()) return d;

    const bool conAsiento = tieneAsiento(ad);
    const Sentencia s = sentencia(motor, e, grupo, conAsiento, acotable(ad));
    QSqlQuery q(ad.Conexion());
    abre(ad, q, s);

    const QString claveGrupo = Codigos::clave(codigoDeGrupo(e.agrupacion, grupo), motor);
    const int columnaClave = e.agrupacion == Agrupacion::Cuenta ? 1 : 5;
    PeriodoLinea periodo(p.periodicidad, periodos);
    Textos textos;
    while (q.next()) {
        const QVariant codigo = q.value(columnaClave);
        if (codigo.isNull() || Codigos::clave(codigo.toString(), motor) != claveGrupo) continue;
        const QVariant fecha = q.value(0);
        if (!periodo.fecha(fecha)) continue;
        const bool haber = q.value(3).toInt() == 1;
        const Moneda importe = suma(d, motor, haber, q.value(4));
        if (d.lineas.size() >= maximo) continue;
        LineaDetalle l;
        l.fecha = Fechas::desdeVariant(fecha).value_or(QDate());
        l.cuenta = textos.de(q.value(1));
        l.comprobante = textos.de(q.value(2));
        l.haber = haber;
        l.importe = importe;
        l.vendedor = textos.de(q.value(5));
        if (conAsiento) l.asiento = Funciones::NoNulo(q.value(6)).toString();
        d.lineas << l;
    }
    return d;
}

}  // namespace Detalle

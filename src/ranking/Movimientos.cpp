// The pass over the journal lines of a run: one statement over the whole
// range, read by one of two thin readers (straight from the SQLite handle, or
// through Qt's driver: the server's aggregate query, and the embedded engine
// when the direct passes are off), each feeding every line to the Acumulador.
#include "Acumulador.h"
#include "Codigos.h"
#include "CorridaInterna.h"
#include "SQLiteDirecto.h"
#include "base/Fechas.h"
#include "datos/AccesoDatos.h"
#include <QSqlQuery>
#include <algorithm>

using namespace ConsultasRanking;

namespace {
// Lines read between two looks at the cancel request while reading the
// journal (well under a second of work).
constexpr qint64 kLineasEntreConsultas = 1 << 16;
}  // namespace

void Corrida::leeMovimientos() {
    // The sums go in only when the whole pass has been read: a pass that
    // fails (and is ignored) leaves every amount at 0.
    const Agrupacion a = *agrupacionElegida();
    const Motor motor = ad_.motor();
    Acumulador acumulador(filas_.grupos, filas_.periodos, p_.periodicidad, a, motor);
    const bool embebido = motor == Motor::SQLite;
    const Sentencia s = movimientos(motor, a, comprobantes_, p_.cuentaD, p_.cuentaH, vendedorD_, vendedorH_, desde_,
                                    hasta_, embebido && convieneRecorrido(a));
    if (embebido && SentenciaSQLite::disponible(ad_)) recorreDirecto(s, acumulador);
    else recorreConQt(s, acumulador);
    filas_.importes = std::move(acumulador).sumas();
}

// Columns: key, date as ISO text, amount in integer ten-thousandths.
void Corrida::recorreDirecto(const Sentencia& s, Acumulador& acumulador) {
    SentenciaSQLite st(ad_, s.sql);
    st.enlaza(s.params);
    qint64 leidas = 0;
    while (st.paso()) {
        if (++leidas % kLineasEntreConsultas == 0) avanza(QString());
        if (st.nulo(0) || !acumulador.claveUtf8(st.texto(0)) || !acumulador.fechaUtf8(st.texto(1))) continue;
        acumulador.sumaDiezmilesimos(st.entero(2));
    }
}

// Columns: key, date (text on the embedded engine, a date-time on the
// server), amount (integer ten-thousandths on the embedded engine, money on
// the server).
void Corrida::recorreConQt(const Sentencia& s, Acumulador& acumulador) {
    const bool embebido = ad_.motor() == Motor::SQLite;
    QSqlQuery q(ad_.Conexion());
    if (!embebido) q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    abreConsulta(q, s);
    qint64 leidas = 0;
    while (q.next()) {
        if (++leidas % kLineasEntreConsultas == 0) avanza(QString());
        const QVariant clave = q.value(0);
        if (clave.isNull() || !acumulador.clave(clave.toString()) || !acumulador.fecha(q.value(1))) continue;
        const QVariant importe = q.value(2);
        if (embebido) acumulador.sumaDiezmilesimos(importe.toLongLong());
        else acumulador.sumaValor(importe);
    }
}

bool Corrida::convieneRecorrido(Agrupacion a) {
    // Following the (Cuenta, FECHA) index costs a lookup of the table row per
    // line in range; reading the whole table in its own order is about three
    // times cheaper per line. Read it all when a quarter of the accounts or
    // more and a quarter of the journal's dates or more are in range. (The
    // choice changes the speed only, never the result.)
    try {
        const QString cD = a == Agrupacion::Cuenta ? Codigos::recortaDerecha(p_.cuentaD) : p_.cuentaD.trimmed();
        const QString cH = a == Agrupacion::Cuenta ? Codigos::recortaDerecha(p_.cuentaH) : p_.cuentaH.trimmed();
        auto numero = [&](const Sentencia& s) {
            auto rs = ad_.ObtieneRecordset(s.sql, s.params);
            return rs->Eof() ? 0LL : rs->Fields(0).toLongLong();
        };
        const qint64 todas = numero(cuentasTotales());
        const qint64 enRango = a == Agrupacion::Cuenta ? filas_.grupos.size() : numero(cuentasEnRango(cD, cH));
        if (todas <= 0 || enRango * 4 < todas) return false;
        const Sentencia s = extremosDiario();
        auto rs = ad_.ObtieneRecordset(s.sql, s.params);
        if (rs->Eof()) return false;
        const auto f1 = Fechas::desdeVariant(rs->Fields(0)), f2 = Fechas::desdeVariant(rs->Fields(1));
        if (!f1 || !f2) return false;
        const qint64 primero = std::min(f1->toJulianDay(), f2->toJulianDay());
        const qint64 ultimo = std::max(f1->toJulianDay(), f2->toJulianDay());
        const qint64 comun = std::min(ultimo, hasta_.toJulianDay()) - std::max(primero, desde_.toJulianDay()) + 1;
        return comun > 0 && comun * 4 >= ultimo - primero + 1;
    } catch (const ErrorRC&) {
        ad_.limpiaErrores();
        return false;
    }
}

// The pass over the journal lines of a run: one statement over the whole
// range, read by one of three thin readers, each feeding every line to an
// accumulator:
//   - on the embedded engine, straight from its handle, a plain read of the
//     lines (lineasDiario) whose conditions FiltroDiario checks as the engine
//     would: the engine only reads;
//   - the same handle with the conditions in the statement (movimientos), for
//     a journal not declared as the plain read expects;
//   - through Qt's driver: the server's aggregate query, and the embedded
//     engine when the direct passes are off.
// Under "Vendedor" the pass is made while the groups are listed (they are
// found in it: on the server one aggregate query gives both) and its sums
// wait (Vendedores.h) until the amounts are asked for here.
#include "Acumulador.h"
#include "Codigos.h"
#include "CorridaInterna.h"
#include "FiltroDiario.h"
#include "SQLiteDirecto.h"
#include "Vendedores.h"
#include "base/Fechas.h"
#include "base/Funciones.h"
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
    if (vendedores_) {
        filas_.importes = vendedores_->importes(filas_.grupos);
        pasadaAnterior_ = vendedores_->anteriores(filas_.grupos);
        vendedores_.reset();
        return;
    }
    // The sums go in only when the whole pass has been read: a pass that
    // fails (and is ignored) leaves every amount at 0.
    const Agrupacion a = *agrupacionElegida();
    const Motor motor = ad_.motor();
    Acumulador acumulador(filas_.grupos, filas_.periodos, p_.periodicidad, a, motor);
    const bool directo = motor == Motor::SQLite && SentenciaSQLite::disponible(ad_);
    const bool plana = directo && a == Agrupacion::Cuenta && FiltroDiario::aplicable(ad_);
    const auto conjunta = plana ? lecturaConjunta() : std::nullopt;
    const bool recorrido =
        motor == Motor::SQLite && convieneRecorrido(a, conjunta.value_or(Periodos::Periodo{desde_, hasta_}));
    // The earlier range rides on the plain read when it reads the table in
    // its own order, or follows the index over dates with no gap between the
    // ranges (the same lines as two passes).
    const bool juntos = conjunta && (recorrido || rangosContiguos());
    if (plana) {
        if (juntos) acumulador.agregaAnterior(p_.periodicidad, *anterior_);
        recorreLineas(acumulador, recorrido, juntos ? *conjunta : Periodos::Periodo{desde_, hasta_});
    } else {
        const Sentencia s = movimientos(motor, a, comprobantes_, p_.cuentaD, p_.cuentaH, vendedorD_, vendedorH_, desde_,
                                        hasta_, recorrido);
        if (directo) recorreDirecto(s, acumulador);
        else recorreConQt(s, acumulador);
    }
    if (juntos) pasadaAnterior_ = acumulador.anteriores();
    filas_.importes = std::move(acumulador).sumas();
}

// With a comparison, the dates one plain read covers to sum both ranges
// (from the first day of either to the last of either). Only the plain read
// (a journal declared as it expects, straight from the embedded engine's
// handle) can tell the ranges apart exactly as two statements would: each
// range's date bounds are checked on the text's bytes as the engine checks
// them. The other readers keep a pass of their own for the earlier range.
std::optional<Periodos::Periodo> Corrida::lecturaConjunta() const {
    if (!anterior_ || ad_.motor() != Motor::SQLite || !SentenciaSQLite::disponible(ad_) || !FiltroDiario::aplicable(ad_))
        return std::nullopt;
    return Periodos::Periodo{std::min(desde_, anterior_->desde), std::max(hasta_, anterior_->hasta)};
}

// No day between the two ranges (they meet or overlap).
bool Corrida::rangosContiguos() const {
    return anterior_ && anterior_->desde <= hasta_.addDays(1) && desde_ <= anterior_->hasta.addDays(1);
}

FiltroDiario::Condiciones Corrida::condiciones(Agrupacion a) const {
    FiltroDiario::Condiciones c;
    for (const QString& t : comprobantes_) c.comprobantes << Codigos::recortaDerecha(t);
    c.cuentaD = a == Agrupacion::Cuenta ? Codigos::recortaDerecha(p_.cuentaD) : p_.cuentaD.trimmed();
    c.cuentaH = a == Agrupacion::Cuenta ? Codigos::recortaDerecha(p_.cuentaH) : p_.cuentaH.trimmed();
    c.vendedorD = Funciones::FormateaCodigo(vendedorD_.trimmed(), 4);
    c.vendedorH = Funciones::FormateaCodigo(vendedorH_.trimmed(), 4);
    c.desde = desde_;
    c.hasta = hasta_;
    return c;
}

// "Cuenta", the plain read: columns of ColumnaDiario.
void Corrida::recorreLineas(Acumulador& acumulador, bool recorrido, const Periodos::Periodo& lectura) {
    using namespace ConsultasRanking::ColumnaDiario;
    FiltroDiario filtro(ad_, condiciones(Agrupacion::Cuenta));
    const bool conVendedor = filtro.hayRangoVendedor();
    const Sentencia s =
        lineasDiario(Agrupacion::Cuenta, conVendedor, p_.cuentaD, p_.cuentaH, lectura.desde, lectura.hasta, recorrido);
    acumulador.limitaClaves([&filtro](std::string_view c) { return filtro.cuentaEnRango(SentenciaSQLite::Texto, c); });
    acumulador.limitaFechas(filtro.desde(), filtro.hasta());
    SentenciaSQLite st(ad_, s.sql);
    st.enlaza(s.params);
    qint64 leidas = 0;
    while (st.paso()) {
        if (++leidas % kLineasEntreConsultas == 0) avanza(QString());
        // A Null or a blob is within no account range.
        if (st.tipo(Clave) != SentenciaSQLite::Texto || !filtro.comun(st)) continue;
        if (conVendedor && !filtro.vendedorEnRango(st.tipo(Otra), st.texto(Otra))) continue;
        if (!acumulador.claveUtf8(st.texto(Clave)) || !acumulador.fechaUtf8(st.texto(Fecha))) continue;
        acumulador.sumaDiezmilesimos(filtro.importe(st));
    }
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

// ------------------------------------------------------- grouping "Vendedor"

void Corrida::recorreVendedores() {
    vendedores_.reset();
    if (ad_.motor() == Motor::SQLServer) {
        auto vs = std::make_unique<VendedoresServidor>(filas_.periodos, p_.periodicidad);
        recorreVendedoresServidor(*vs);
        vendedores_ = std::move(vs);
        return;
    }
    auto av = std::make_unique<AcumuladorVendedores>(filas_.periodos, p_.periodicidad);
    const bool directo = SentenciaSQLite::disponible(ad_);
    if (directo && FiltroDiario::aplicable(ad_)) {
        // This read goes through every line with a seller: the earlier range
        // of a comparison rides on it.
        if (lecturaConjunta()) av->agregaAnterior(p_.periodicidad, *anterior_);
        recorreVendedoresLineas(*av);
    } else {
        const Sentencia s = movimientosVendedores(comprobantes_, p_.cuentaD, p_.cuentaH, vendedorD_, vendedorH_, desde_, hasta_);
        if (directo) recorreVendedoresDirecto(s, *av);
        else recorreVendedoresConQt(s, *av);
    }
    vendedores_ = std::move(av);
}

// The plain read: columns of ColumnaDiario, the account in Otra.
void Corrida::recorreVendedoresLineas(AcumuladorVendedores& av) {
    using namespace ConsultasRanking::ColumnaDiario;
    FiltroDiario filtro(ad_, condiciones(Agrupacion::Vendedor));
    av.limitaFechas(filtro.desde(), filtro.hasta());
    const Sentencia s = lineasDiario(Agrupacion::Vendedor, true, p_.cuentaD, p_.cuentaH, desde_, hasta_, true);
    SentenciaSQLite st(ad_, s.sql);
    st.enlaza(s.params);
    qint64 leidas = 0;
    while (st.paso()) {
        if (++leidas % kLineasEntreConsultas == 0) avanza(QString());
        const SentenciaSQLite::Tipo tipo = st.tipo(Clave);
        const bool blob = tipo == SentenciaSQLite::Blob;
        av.vendedor(
            st.texto(Clave), blob,
            [&] { return !ComparaSQLite::enBlanco(st.texto(Clave)) && filtro.vendedorEnRango(tipo, st.texto(Clave)); },
            [&] { return blob ? QString::fromUtf8(st.texto(Clave)) : st.textoQt(Clave); });
        if (!filtro.comun(st) || !filtro.cuentaEnRango(st, Otra) || !av.fechaUtf8(st.texto(Fecha))) continue;
        av.sumaDiezmilesimos(filtro.importe(st));
    }
}

// Columns of movimientosVendedores: IdVendedor, FECHA, amount, Suma, Grupo.
void Corrida::recorreVendedoresDirecto(const Sentencia& s, AcumuladorVendedores& av) {
    SentenciaSQLite st(ad_, s.sql);
    st.enlaza(s.params);
    qint64 leidas = 0;
    while (st.paso()) {
        if (++leidas % kLineasEntreConsultas == 0) avanza(QString());
        const bool blob = st.tipo(0) == SentenciaSQLite::Blob;
        av.vendedor(st.texto(0), blob, [&] { return st.entero(4) == 1; },
                    [&] { return blob ? QString::fromUtf8(st.texto(0)) : st.textoQt(0); });
        if (st.entero(3) != 1 || !av.fechaUtf8(st.texto(1))) continue;
        av.sumaDiezmilesimos(st.entero(2));
    }
}

void Corrida::recorreVendedoresConQt(const Sentencia& s, AcumuladorVendedores& av) {
    QSqlQuery q(ad_.Conexion());
    abreConsulta(q, s);
    qint64 leidas = 0;
    while (q.next()) {
        if (++leidas % kLineasEntreConsultas == 0) avanza(QString());
        const QVariant v = q.value(0);
        const bool blob = v.typeId() == QMetaType::QByteArray;
        const QByteArray bytes = blob ? v.toByteArray() : v.toString().toUtf8();
        av.vendedor(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), blob,
                    [&] { return q.value(4).toInt() == 1; }, [&] { return Funciones::NoNulo(v).toString(); });
        if (q.value(3).toInt() != 1 || !av.fecha(q.value(1))) continue;
        av.sumaDiezmilesimos(q.value(2).toLongLong());
    }
}

// Columns of vendedoresServidor: IdVendedor, FECHA, IMPORTE (money), Grupo.
void Corrida::recorreVendedoresServidor(VendedoresServidor& vs) {
    QSqlQuery q(ad_.Conexion());
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    abreConsulta(q, vendedoresServidor(comprobantes_, p_.cuentaD, p_.cuentaH, vendedorD_, vendedorH_, desde_, hasta_));
    qint64 leidas = 0;
    while (q.next()) {
        if (++leidas % kLineasEntreConsultas == 0) avanza(QString());
        vs.fila(q.value(0), q.value(1), q.value(2), q.value(3).toInt() == 1);
    }
}

bool Corrida::convieneRecorrido(Agrupacion a, const Periodos::Periodo& lectura) {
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
        const qint64 comun =
            std::min(ultimo, lectura.hasta.toJulianDay()) - std::max(primero, lectura.desde.toJulianDay()) + 1;
        return comun > 0 && comun * 4 >= ultimo - primero + 1;
    } catch (const ErrorRC&) {
        ad_.limpiaErrores();
        return false;
    }
}

#include "GeneradorDemo.h"

#include <QStringList>

#include <iterator>
#include <utility>

namespace demo {

namespace {

// Splits total (>= k) cents into k positive parts.
void reparte(Azar& a, qint64 total, int k, std::vector<qint64>& partes) {
    partes.assign(static_cast<size_t>(k), 0);
    if (k == 1) {
        partes[0] = total;
        return;
    }
    qint64 pesos[8];
    qint64 suma = 0;
    for (int i = 0; i < k; ++i) suma += (pesos[i] = a.entre(1, 1000));
    qint64 resto = total;
    for (int i = 0; i < k - 1; ++i) {
        partes[static_cast<size_t>(i)] = 1 + (total - k) * pesos[i] / suma;
        resto -= partes[static_cast<size_t>(i)];
    }
    partes[static_cast<size_t>(k - 1)] = resto;  // >= 1, see the bound of the floors
}

// Total of a voucher in cents: $10 to $999,999.99, mostly hundreds and thousands.
qint64 totalAsiento(Azar& a) {
    static const int pesos[] = {10, 35, 35, 17, 3};  // 10^3 .. 10^7 cents
    int r = static_cast<int>(a.menor(100)), k = 0;
    while (r >= pesos[k]) r -= pesos[k++];
    qint64 desde = 1000;
    for (int i = 0; i < k; ++i) desde *= 10;
    return a.entre(desde, desde * 10 - 1);
}

// Lines of a voucher: 2 to 6, mostly 2 or 3.
int lineasAsiento(Azar& a) {
    static const int pesos[] = {35, 35, 18, 8, 4};
    int r = static_cast<int>(a.menor(100)), k = 0;
    while (r >= pesos[k]) r -= pesos[k++];
    return k + 2;
}

}  // namespace

Generador::Generador(const std::vector<Cuenta>& plan, quint64 semilla) : plan_(plan), azar_(semilla) {
    // A weight per detail account (1 .. 400), so rankings have leaders.
    std::vector<quint64> peso(plan.size(), 0);
    for (size_t i = 0; i < plan.size(); ++i)
        if (!plan[i].titulo) {
            const quint64 w = 1 + azar_.menor(20);
            peso[i] = w * w;
        }
    todas_ = cuentasConPrefijo("", peso);
    for (const auto& t : kTipos) {
        CuentasDelTipo c{cuentasConPrefijo(t.unico, peso), cuentasConPrefijo(t.multiple, peso), -1};
        for (size_t i = 0; i < plan.size(); ++i)
            if (*t.iva && !plan[i].titulo && plan[i].codigo == QLatin1String(t.iva)) c.iva = static_cast<int>(i);
        cuentasDelTipo_.push_back(std::move(c));
    }
    for (int i = 0; i < static_cast<int>(std::size(kTipos)); ++i) tipos_.agrega(i, static_cast<quint64>(kTipos[i].peso));
    for (int i = 0; i < static_cast<int>(std::size(kVendedores)); ++i) vendedores_.agrega(i, 1 + azar_.menor(10));
}

// The detail accounts under any of the '|'-separated prefixes, by their
// weights; any detail account when the chart has none of them.
Ponderado Generador::cuentasConPrefijo(const char* prefijos, const std::vector<quint64>& peso) const {
    Ponderado p;
    const QStringList lista = QString::fromLatin1(prefijos).split(u'|', Qt::SkipEmptyParts);
    for (size_t i = 0; i < plan_.size(); ++i) {
        if (plan_[i].titulo) continue;
        for (const auto& pre : lista)
            if (plan_[i].codigo == pre || plan_[i].codigo.startsWith(pre + u'.')) {
                p.agrega(static_cast<int>(i), peso[i]);
                break;
            }
    }
    if (p.vacio())  // the chart lacks these accounts: any detail account
        for (size_t i = 0; i < plan_.size(); ++i) p.agrega(static_cast<int>(i), peso[i]);
    return p;
}

// Lines of the next voucher: at most `maximo`, and not `maximo` - 1.
int Generador::lineasDelAsiento(qint64 maximo) {
    int n = lineasAsiento(azar_);
    if (n > maximo) n = static_cast<int>(maximo);
    if (maximo - n == 1) n = n < 6 ? n + 1 : n - 1;
    return n;
}

void Generador::asiento(qint64 maximo) {
    const int n = lineasDelAsiento(maximo);
    resumen = azar_.porMil(kResumenPorMil);
    tipo = resumen && azar_.porMil(kResumenOcultoPorMil) ? kTipoOculto : tipos_.elige(azar_);
    vendedor = azar_.porMil(kTipos[tipo].vendedorPorMil) ? vendedores_.elige(azar_) : -1;
    // Summary vouchers of the hidden type are laid out as manual ones.
    const int forma = tipo == kTipoOculto ? kTipoManual : tipo;
    lineas.clear();
    const qint64 total = totalAsiento(azar_);
    if (kTipos[forma].lado == 0)
        reparteLibre(total, n);
    else
        reparteConLadoUnico(kTipos[forma], cuentasDelTipo_[static_cast<size_t>(forma)], total, n);
}

// Between 1 and n - 1 debit lines, the rest credit lines, over all detail accounts.
void Generador::reparteLibre(qint64 total, int n) {
    const int debe = 1 + static_cast<int>(azar_.menor(static_cast<quint64>(n - 1)));
    reparte(azar_, total, debe, partes_);
    for (qint64 c : partes_) lineas.push_back({todas_.elige(azar_), false, c});
    reparte(azar_, total, n - debe, partes_);
    for (qint64 c : partes_) lineas.push_back({todas_.elige(azar_), true, c});
}

// One line on side t.lado, the others on the other side; with VAT, the last
// of those is the VAT (21 %) of the rest.
void Generador::reparteConLadoUnico(const TipoComprobante& t, const CuentasDelTipo& c, qint64 total, int n) {
    const bool unicoHaber = t.lado == 'H';
    const bool conIva = c.iva >= 0 && n >= 3;
    const int netas = n - 1 - (conIva ? 1 : 0);
    reparte(azar_, total, netas, partes_);
    const qint64 iva = conIva ? (total * 21 + 50) / 100 : 0;
    std::vector<Linea> otras;
    for (qint64 parte : partes_) otras.push_back({c.multiple.elige(azar_), !unicoHaber, parte});
    if (conIva) otras.push_back({c.iva, !unicoHaber, iva});
    const Linea unica{c.unico.elige(azar_), unicoHaber, total + iva};
    if (unicoHaber) {
        lineas = std::move(otras);
        lineas.push_back(unica);
    } else {
        lineas.push_back(unica);
        lineas.insert(lineas.end(), otras.begin(), otras.end());
    }
}

}  // namespace demo

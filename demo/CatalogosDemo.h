#pragma once
// The fixed content of the demo database: the chart of accounts, the sellers
// and the voucher types, with the chances the journal generator uses.
#include <QString>

#include <iterator>
#include <vector>

namespace demo {

// An account of the chart. A code with fewer than four segments is a heading
// account (Titulo = 1); journal lines post to detail accounts only.
struct Cuenta {
    QString codigo, descripcion;
    bool titulo = false;
};

// The chart: the default one (cuentas == 0), an evenly spread subset of its
// detail accounts, or all of them plus numbered accounts added under the
// third-level headings in turn. Headings are kept when they are a prefix of a
// kept detail account. Sorted by code.
std::vector<Cuenta> armaPlan(int cuentas);

// Sellers (4-character codes, as Funciones.FormateaCodigo leaves them).
struct Vendedor {
    const char* id;
    const char* nombre;
};
inline constexpr Vendedor kVendedores[] = {
    {"0001", "Juan Carlos Martínez"}, {"0002", "María Fernanda López"},  {"0003", "Roberto Gómez"},
    {"0004", "Ana Laura Fernández"},  {"0005", "Diego Sebastián Pérez"}, {"0006", "Lucía Rodríguez"},
    {"0007", "Martín Alejandro Sánchez"}, {"0008", "Sofía D'Alessandro"}, {"0009", "Gabriela Romero"},
    {"0010", "Pablo Ezequiel Díaz"},  {"0011", "Valeria Castro"},        {"0012", "Hernán Gutiérrez"},
};

// Voucher types. A voucher of a type with a side ('D' or 'H') has one line on
// that side (an account of `unico`) and its other lines on the other side
// (accounts of `multiple`, plus the VAT line when `iva` is set and the
// voucher has three lines or more). A type without a side ("Asiento manual")
// splits its lines freely between both sides over all detail accounts.
struct TipoComprobante {
    const char* codigo;  // nullptr: the hidden code "ÿRS"
    const char* descripcion;
    int sistema;          // ordering key of the voucher-type list
    int peso;             // weight among the vouchers; 0: never used by detail vouchers
    int vendedorPorMil;   // chance that the voucher carries a seller
    char lado;            // side of the single line: 'D', 'H' or 0 (free)
    const char* unico;    // account prefixes, separated by '|'
    const char* multiple;
    const char* iva;      // VAT account, or ""
};

inline constexpr TipoComprobante kTipos[] = {
    {"AS", "Asiento manual", 10, 8, 200, 0, "", "", ""},
    {"DB", "Depósito bancario", 8, 5, 0, 'D', "1.1.01.004|1.1.01.005|1.1.01.006", "1.1.01.001|1.1.01.007", ""},
    {"FC", "Factura de venta", 1, 30, 1000, 'D', "1.1.03", "4.1.01", "2.1.03.001"},
    {"FP", "Factura de proveedor", 5, 12, 150, 'H', "2.1.01.001|2.1.01.003",
     "5.1.01|5.2.01|5.3.02|1.2.01|1.1.05", "1.1.04.001"},
    {"LS", "Liquidación de sueldos", 9, 3, 0, 'H', "2.1.04", "5.3.01|5.2.01.001", ""},
    {"NC", "Nota de Crédito (ventas)", 3, 5, 1000, 'H', "1.1.03", "4.1.01.004|4.1.01.005|4.1.01.001", "2.1.03.001"},
    {"ND", "Nota de Débito", 2, 3, 1000, 'D', "1.1.03", "4.1.01|4.2.01", "2.1.03.001"},
    {"NP", "Nota de crédito de proveedor", 6, 2, 100, 'D', "2.1.01.001", "5.1.01.004|5.3.02", "1.1.04.001"},
    {"OP", "Orden de pago", 7, 10, 100, 'D', "2.1.01|2.1.03|2.1.04|2.1.05", "1.1.01", ""},
    {"RC", "Recibo de cobranza", 4, 22, 1000, 'H', "1.1.03", "1.1.01|1.1.04.002|1.1.04.003", ""},
    {"RE", "Remito", 11, 0, 0, 0, "", "", ""},
    {nullptr, "Asiento resumen", 0, 0, 200, 0, "", "", ""},
};
inline constexpr int kTipoManual = 0;                                        // "AS": the layout of summary vouchers of "ÿRS"
inline constexpr int kTipoOculto = static_cast<int>(std::size(kTipos)) - 1;  // "ÿRS"

// The code of a voucher type as stored in TA_Comprobantes and MV_ASIENTOS.
QString codigoTipo(const TipoComprobante& t);

inline constexpr int kResumenPorMil = 50;         // chance that a voucher is a summary voucher (all lines EsResumen = 1)
inline constexpr int kResumenOcultoPorMil = 300;  // chance that a summary voucher has the hidden type "ÿRS"

}  // namespace demo

#pragma once
// The one exception type of the program: a number, a description and, for
// database errors, the driver's native error list (as the connection keeps it).
#include <QList>
#include <QString>
#include <exception>
#include <string>

struct ErrorNativo {
    int NativeError = 0;
    QString Description;
    QString SQLState;
};

class ErrorRC : public std::exception {
public:
    // Numbers the program tests.
    static constexpr int LlamadaInvalida = 5;        // invalid procedure call or argument
    static constexpr int TipoIncorrecto = 3421;      // value of the wrong type for a column
    static constexpr int ErrorBaseDatos = -2147217900;  // statement refused by the database
    static constexpr int SinConexion = -2147467259;  // connection could not be opened / is closed
    static constexpr int ObjetoNoDisponible = 91;    // recordset closed, no current row
    static constexpr int DatoInvalido = 13;          // malformed input (for example a voucher list)
    static constexpr int Cancelado = 18;             // the user interrupted
    static constexpr int TiempoAgotado = -2147217871;  // a statement ran past the statement time-out
    static constexpr int BaseEnUso = 3260;           // another process holds the embedded file's lock
    static constexpr int Desborde = 6;               // an amount or a sum outside the money range
    static constexpr int FueraDeRango = 9;           // no element of that name or number
    static constexpr int UsoInvalidoDeNull = 94;     // a Null where a value is needed
    static constexpr int ValorDePropiedad = 380;     // a value a control cannot take (a list index)
    static constexpr int SinRegistroActual = 3021;   // recordset at BOF or EOF
    static constexpr int ColumnaInexistente = 3265;  // no column of that name or number

    ErrorRC(int numero, QString descripcion, QList<ErrorNativo> nativos = {})
        : numero_(numero), descripcion_(std::move(descripcion)), nativos_(std::move(nativos)),
          utf8_(descripcion_.toStdString()) {}

    int Number() const { return numero_; }
    const QString& Description() const { return descripcion_; }
    const QList<ErrorNativo>& nativos() const { return nativos_; }
    int primerNativo() const { return nativos_.isEmpty() ? 0 : nativos_.first().NativeError; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    int numero_;
    QString descripcion_;
    QList<ErrorNativo> nativos_;
    std::string utf8_;
};

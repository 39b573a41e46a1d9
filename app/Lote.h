#pragma once
// Command-line use without the window: batch runs of stored rankings,
// listing, help and version.
#include "base/Comparacion.h"
#include <QString>
#include <optional>

namespace SalidaLote {
// SinRanking: no such stored ranking, or (--detalle) no such group in its run.
constexpr int Hecho = 0, Argumentos = 2, SinConexion = 3, SinRanking = 4, FalloCorrida = 5;
}

struct OrdenLote {
    enum Modo { Ventana, Ejecutar, Listar, Ayuda, Version } modo = Ventana;
    QString nombre;        // --ejecutar NOMBRE
    QString salida;        // --salida ARCHIVO (.pdf, .png, .csv or .xlsx)
    QString lineaComando;  // the other arguments joined by one blank
    bool claveEntrada = false;  // --clave-stdin: the password is the first line of standard input
    QString detalle;       // --detalle GRUPO: that group's journal lines to --salida (.csv or .xlsx)
    bool conDetalle = false;
    std::optional<Comparar> comparar;  // --comparar nada|anterior|anio: instead of the stored choice
};

// Reads the arguments; false with a Spanish message when they are wrong.
bool analizaArgumentos(int argc, char** argv, OrdenLote& orden, QString& error);
// A stored name on one line of --listar: backslash, line breaks, tabs and
// other control characters written as \\, \n, \r, \t and \uXXXX.
QString nombreEnUnaLinea(const QString& nombre);
// Runs a non-window order; returns the exit status.
int ejecutaLote(int argc, char** argv, const OrdenLote& orden, const QString& carpeta);

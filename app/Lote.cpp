/*
 * Parses the command line into an OrdenLote and carries out the modes that need no window.
 * analizaArgumentos reads every option in one pass, lets only one mode be chosen, and keeps the
 * arguments that are not options as the connection line; compruebaCombinaciones then checks the
 * options against each other. ejecutaLote handles help and version before anything else. For the
 * other modes it reads a --clave-stdin password, starts an offscreen application with a
 * non-interactive interaction installed, opens the session and prepares the tables. It then lists
 * the stored rankings or runs one and makes its report. Every failure is one line on standard
 * error and returns one of the SalidaLote statuses.
 */
#include "Lote.h"
#include "datos/Esquema.h"
#include "datos/AccesoDatos.h"
#include "base/Interaccion.h"
#include "base/ErrorRC.h"
#include "base/Plataforma.h"
#include "reporte/Reporte.h"
#include "ranking/Corrida.h"
#include "LoteDetalle.h"
#include "datos/Sesion.h"
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

namespace {

// Usage text on standard output; ejecutaLote prints it for --help or -h and returns Hecho without
// connecting.
void ayuda() {
    std::printf(
        "Uso:\n"
        "  ranking-cuentas \"@Server=SERVIDOR;@DbName=BASE;@Usuario=USUARIO;@Password=CLAVE;\"\n"
        "      Abre la ventana de rankings.\n"
        "  ranking-cuentas --ejecutar NOMBRE [--salida ARCHIVO] \"@Server=...;@DbName=...;...\"\n"
        "      Ejecuta el ranking guardado NOMBRE sin ventana, como el botón Reporte,\n"
        "      y escribe el reporte en ARCHIVO (.pdf, .png, .csv o .xlsx) si se indica.\n"
        "      --comparar nada|anterior|anio reemplaza el \"Comparar con\" guardado: sin\n"
        "      comparación, con el período anterior o con el mismo período del año anterior.\n"
        "  ranking-cuentas --ejecutar NOMBRE --detalle GRUPO --salida ARCHIVO \"@Server=...\"\n"
        "      Ejecuta el ranking y escribe en ARCHIVO (.csv o .xlsx), en lugar del\n"
        "      reporte, las líneas del diario que suman el total del grupo GRUPO.\n"
        "  ranking-cuentas --listar \"@Server=...;@DbName=...;...\"\n"
        "      Lista los nombres de los rankings guardados, uno por línea.\n"
        "  ranking-cuentas --help | --version\n"
        "\n"
        "@Server=sqlite elige la base embebida: @DbName es entonces el archivo.\n"
        "Sin @Password, la clave se toma de la variable de entorno RANKING_CLAVE o,\n"
        "con --clave-stdin (solo con --ejecutar y --listar), de la primera línea de\n"
        "la entrada estándar: así no queda a la vista en la lista de procesos.\n"
        "Estados de salida: 0 hecho, 2 argumentos incorrectos, 3 sin conexión,\n"
        "4 no existe el ranking (o el grupo de --detalle), 5 falló la ejecución o el reporte.\n");
}

// Line breaks become blanks so that each message is exactly one line of standard error, after the
// program name: "a\nb" is printed as "ranking-cuentas: a b".
void error(const QString& texto) {
    std::fprintf(stderr, "ranking-cuentas: %s\n", qPrintable(QString(texto).replace(u'\n', u' ').replace(u'\r', u' ')));
}

}  // namespace

// Every backslash is doubled, so an escape cannot be confused with a name that contains those same
// characters: a real line break gives \n, while a name holding a backslash followed by n gives
// \\n.
QString nombreEnUnaLinea(const QString& nombre) {
    QString r;
    r.reserve(nombre.size());
    for (QChar c : nombre) {
        switch (c.unicode()) {
        case u'\\': r += QStringLiteral("\\\\"); break;
        case u'\n': r += QStringLiteral("\\n"); break;
        case u'\r': r += QStringLiteral("\\r"); break;
        case u'\t': r += QStringLiteral("\\t"); break;
        default:
            if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                r += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
            else
                r += c;
        }
    }
    return r;
}

namespace {

// --listar: the stored ranking names, one per line (see nombreEnUnaLinea).
int listaRankings() {
    // DISTINCT lists each name once even when several rows share it. A read error returns
    // FalloCorrida (5), not SinConexion, because the connection has already been opened by then.
    try {
        auto rs = AccesoDatos::instancia().ObtieneRecordset(
            QStringLiteral("SELECT DISTINCT NOMBRE FROM MA_ESTADISTICACTA WHERE ESRANKING = 1 ORDER BY NOMBRE"));
        // Each name passes through nombreEnUnaLinea, so one stored name is exactly one output
        // line.
        for (; !rs->Eof(); rs->MoveNext()) std::printf("%s\n", qPrintable(nombreEnUnaLinea(rs->Fields(0).toString())));
    } catch (const ErrorRC& e) {
        error(QStringLiteral("no se pudieron leer los rankings: %1").arg(e.Description()));
        return SalidaLote::FalloCorrida;
    }
    return SalidaLote::Hecho;
}

// The exit status of a finished run whose report is still to be made.
int estadoDeCorrida(const ResultadoCorrida& r, const OrdenLote& orden, const InteraccionNoInteractiva& interaccion) {
    // Only Completa gives Hecho, and callers go on to the detail or the report only on that
    // status. Every other end prints its own message here.
    switch (r.fin) {
    case FinCorrida::Completa:
        return SalidaLote::Hecho;
    case FinCorrida::SinDefinicion:
        error(QStringLiteral("no existe el ranking «%1».").arg(orden.nombre));
        return SalidaLote::SinRanking;
    case FinCorrida::Cancelada:
        error(QStringLiteral("la ejecución fue cancelada."));
        return SalidaLote::FalloCorrida;
    case FinCorrida::Abandonada:
        // When the run names no failed step, the message says "GeneraAuxiliar". When the run
        // carries no error text, the interaction's last error is shown instead.
        error(QStringLiteral("falló el paso «%1»: %2").arg(r.pasoFallido.isEmpty() ? QStringLiteral("GeneraAuxiliar") : r.pasoFallido,
                                                              r.error.isEmpty() ? interaccion.ultimoError : r.error));
        return SalidaLote::FalloCorrida;
    }
    // Reached only for a value outside the cases listed above; it is treated as a failed run.
    return SalidaLote::FalloCorrida;
}

// --ejecutar NOMBRE: the stored definition as stored, its run, its report.
int ejecutaRankingGuardado(const OrdenLote& orden, const InteraccionNoInteractiva& interaccion) {
    // The order is: read the definition, apply --comparar, run, check the end, then write either
    // the detail or the report, never both.
    std::optional<ParametrosCorrida> p;
    try {
        // A read that throws gives 5; a name with no definition comes back empty and gives 4 at
        // the next check.
        p = parametrosDeDefinicion(orden.nombre);
    } catch (const ErrorRC& e) {
        error(QStringLiteral("no se pudo leer el ranking «%1»: %2").arg(orden.nombre, e.Description()));
        return SalidaLote::FalloCorrida;
    }
    if (!p) {
        error(QStringLiteral("no existe el ranking «%1».").arg(orden.nombre));
        return SalidaLote::SinRanking;
    }
    // The override is applied before the run, so the run's earlier totals and the report both
    // follow the comparison chosen on the command line.
    if (orden.comparar) p->comparar = *orden.comparar;
    const ResultadoCorrida r = ejecutaRanking(*p);
    if (const int estado = estadoDeCorrida(r, orden, interaccion); estado != SalidaLote::Hecho) return estado;
    // With --detalle the group's lines replace the report, and escribeDetalleGrupo's status is the
    // program's status.
    if (orden.conDetalle) return escribeDetalleGrupo(orden, *p);
    // A relative --salida is resolved against the current directory at this point. No --salida
    // passes an empty destination.
    const QString destino = orden.salida.isEmpty() ? QString() : QFileInfo(orden.salida).absoluteFilePath();
    try {
        SolicitudReporte s = SolicitudReporte::deCorrida(*p, Sesion::Cfg(QStringLiteral("NOMBRE")), destino);
        s.anteriores = r.anteriores;  // "Comparar con": the earlier range's totals
        Reporte::instancia().emite(s);
    } catch (const ErrorRC& e) {
        error(QStringLiteral("falló el paso «abrir el reporte»: %1").arg(e.Description()));
        return SalidaLote::FalloCorrida;
    }
    // Errors reported through the interaction while the report is made do not throw. They are
    // checked here, so such a report still ends with status 5, naming the procedure that failed.
    if (!interaccion.ultimoError.isEmpty()) {
        error(QStringLiteral("falló %1: %2").arg(interaccion.ultimoProcedimiento, interaccion.ultimoError));
        return SalidaLote::FalloCorrida;
    }
    return SalidaLote::Hecho;
}

}  // namespace

namespace {
// --clave-stdin is for runs without a window, and the password is given once.
bool claveEntradaAdmitida(const OrdenLote& orden, QString& mensaje) {
    // Without --clave-stdin there is nothing to check.
    if (!orden.claveEntrada) return true;
    if (orden.modo != OrdenLote::Ejecutar && orden.modo != OrdenLote::Listar) {
        mensaje = QStringLiteral("--clave-stdin solo se usa con --ejecutar o --listar (la ventana toma la clave de "
                                 "@Password o de RANKING_CLAVE).");
        return false;
    }
    // The whole joined connection line is searched for @Password, in any letter case. This is why
    // lineaComando must be set before this call, as compruebaCombinaciones does.
    if (orden.lineaComando.contains(QLatin1String("@Password"), Qt::CaseInsensitive)) {
        mensaje = QStringLiteral("la clave se da una sola vez: @Password en la línea de órdenes o --clave-stdin.");
        return false;
    }
    return true;
}

// --detalle GRUPO goes with --ejecutar and a --salida file of the detail's kinds.
bool detalleAdmitido(const OrdenLote& orden, bool conSalida, QString& mensaje) {
    // Without --detalle there is nothing to check.
    if (!orden.conDetalle) return true;
    if (orden.modo != OrdenLote::Ejecutar) {
        mensaje = QStringLiteral("--detalle solo se usa con --ejecutar.");
        return false;
    }
    // With --salida x.pdf the message ends "con --salida (no x.pdf)."; without --salida there is
    // no parenthesis.
    const QString ext = QFileInfo(orden.salida).suffix().toLower();
    if (!conSalida || (ext != QLatin1String("csv") && ext != QLatin1String("xlsx"))) {
        mensaje = QStringLiteral("--detalle escribe las líneas del grupo en un archivo .csv o .xlsx: indíquelo con --salida%1.")
                      .arg(conSalida ? QStringLiteral(" (no %1)").arg(orden.salida) : QString());
        return false;
    }
    return true;
}

// --comparar VALOR: the comparison of a batch run, instead of the stored one.
bool leeComparar(const QString& valor, OrdenLote& orden, QString& mensaje) {
    // The position in this list goes to compararDeEntero: nada is 0, anterior 1, anio 2.
    // Surrounding blanks and letter case are ignored, so " Anio " is accepted.
    static const QStringList valores{QStringLiteral("nada"), QStringLiteral("anterior"), QStringLiteral("anio")};
    const qsizetype i = valores.indexOf(valor.trimmed().toLower());
    if (i < 0) {
        // An empty value, whether the option came last or its argument was empty, gives the
        // "missing value" message. A value made only of blanks gives the "not valid" one.
        mensaje = valor.isEmpty() ? QStringLiteral("falta el valor después de --comparar (nada, anterior o anio).")
                                  : QStringLiteral("valor no válido para --comparar: «%1» (debe ser nada, anterior o anio).")
                                        .arg(valor);
        return false;
    }
    orden.comparar = compararDeEntero(int(i));
    return true;
}

// The first line of standard input, without its line end; false when
// nothing at all arrived.
bool leeClaveEntrada(QString& clave) {
    // Standard input is wrapped in a QFile, and readLine keeps the line end. An empty result means
    // the input ended before any byte arrived.
    QFile entrada;
    if (!entrada.open(stdin, QIODevice::ReadOnly)) return false;
    QByteArray linea = entrada.readLine();
    if (linea.isEmpty()) return false;
    // The newline and then a carriage return are removed, so both "clave\n" and "clave\r\n" give
    // "clave". An empty first line gives an empty password and true.
    if (linea.endsWith('\n')) linea.chop(1);
    if (linea.endsWith('\r')) linea.chop(1);
    // Decoded with the local 8-bit encoding, the same way the arguments are read.
    clave = QString::fromLocal8Bit(linea);
    return true;
}

// With --clave-stdin, the password read and handed to start-up; false (said
// on standard error) when none arrived.
bool tomaClaveEntrada(const OrdenLote& orden) {
    // Called by ejecutaLote before Sesion::InicioSistema, so the session receives the password
    // before it connects.
    if (!orden.claveEntrada) return true;
    QString clave;
    if (!leeClaveEntrada(clave)) {
        error(QStringLiteral("--clave-stdin: no llegó ninguna línea con la clave por la entrada estándar."));
        return false;
    }
    Sesion::estableceClaveAparte(clave);
    return true;
}

// What the options given ask, checked together once every option is read.
bool compruebaCombinaciones(OrdenLote& orden, bool conSalida, const QStringList& resto, QString& mensaje) {
    // The checks run in this order, so when several combinations are wrong only the first message
    // found is shown.
    if (conSalida) {
        if (orden.modo != OrdenLote::Ejecutar) {
            mensaje = QStringLiteral("--salida solo se usa con --ejecutar.");
            return false;
        }
        // The suffix is lowered first, so "R.PDF" is accepted.
        const QString ext = QFileInfo(orden.salida).suffix().toLower();
        if (ext != QLatin1String("pdf") && ext != QLatin1String("png") && ext != QLatin1String("csv") && ext != QLatin1String("xlsx")) {
            mensaje = QStringLiteral("el archivo de salida debe terminar en .pdf, .png, .csv o .xlsx: %1").arg(orden.salida);
            return false;
        }
    }
    if (orden.comparar && orden.modo != OrdenLote::Ejecutar) {
        mensaje = QStringLiteral("--comparar solo se usa con --ejecutar.");
        return false;
    }
    if (!detalleAdmitido(orden, conSalida, mensaje)) return false;
    // The window mode may have an empty connection line; the batch modes cannot.
    if ((orden.modo == OrdenLote::Ejecutar || orden.modo == OrdenLote::Listar) && resto.isEmpty()) {
        mensaje = QStringLiteral("faltan los datos de conexión (\"@Server=...;@DbName=...;\").");
        return false;
    }
    // The remaining arguments are joined by single blanks in the order they came, whatever
    // position they held among the options.
    orden.lineaComando = resto.join(u' ');
    return claveEntradaAdmitida(orden, mensaje);
}
}  // namespace

// argv[0] is skipped, options may come in any order, and the first option that fails ends the
// parse with its message.
bool analizaArgumentos(int argc, char** argv, OrdenLote& orden, QString& mensaje) {
    QStringList resto;
    // The same mode may be repeated, but a second, different mode is refused: "--listar --ejecutar
    // X" fails at --ejecutar. --ejecutar reads its name before this check.
    auto fijaModo = [&](OrdenLote::Modo m, const QString& opcion) {
        if (orden.modo != OrdenLote::Ventana && orden.modo != m) {
            mensaje = QStringLiteral("la opción %1 no se combina con las anteriores.").arg(opcion);
            return false;
        }
        orden.modo = m;
        return true;
    };
    // The value after the option at i (moving i onto it); `falta` is the
    // message when there is none (or only blanks, unless `admiteBlanco`).
    auto valor = [&](int& i, const QString& falta, bool admiteBlanco, QString& v) {
        // The next argument is taken whatever it is, so "--salida --listar" takes "--listar" as
        // the file name. Values that must not be blank are refused when they hold only blanks.
        if (i + 1 >= argc || (!admiteBlanco && QString::fromLocal8Bit(argv[i + 1]).trimmed().isEmpty())) {
            mensaje = falta;
            return false;
        }
        v = QString::fromLocal8Bit(argv[++i]);
        return true;
    };
    bool conSalida = false;
    // Options that need a value move i past that value inside `valor`, so the loop's ++i lands on
    // the next option.
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        bool bien = true;
        if (a == QLatin1String("--ejecutar"))
            bien = valor(i, QStringLiteral("falta el nombre del ranking después de --ejecutar."), false, orden.nombre) &&
                   fijaModo(OrdenLote::Ejecutar, a);
        else if (a == QLatin1String("--salida"))
            bien = conSalida = valor(i, QStringLiteral("falta el archivo después de --salida."), true, orden.salida);
        else if (a == QLatin1String("--comparar"))
            bien = leeComparar(i + 1 < argc ? QString::fromLocal8Bit(argv[++i]) : QString(), orden, mensaje);
        else if (a == QLatin1String("--detalle"))
            bien = orden.conDetalle = valor(i, QStringLiteral("falta el código del grupo después de --detalle."), false, orden.detalle);
        else if (a == QLatin1String("--clave-stdin"))
            orden.claveEntrada = true;
        else if (a == QLatin1String("--listar"))
            bien = fijaModo(OrdenLote::Listar, a);
        else if (a == QLatin1String("--help") || a == QLatin1String("-h"))
            bien = fijaModo(OrdenLote::Ayuda, a);
        else if (a == QLatin1String("--version"))
            bien = fijaModo(OrdenLote::Version, a);
        else if (a.startsWith(QLatin1String("--"))) {
            // Any unknown argument that starts with "--" is refused instead of being passed into
            // the connection line. Single-dash arguments other than -h do go there.
            mensaje = QStringLiteral("opción desconocida: %1").arg(a);
            bien = false;
        } else
            resto << a;
        // The first option that fails ends the parse, leaving its message in `mensaje`.
        if (!bien) return false;
    }
    return compruebaCombinaciones(orden, conSalida, resto, mensaje);
}

// Help and version return before any password, application object or connection.
int ejecutaLote(int argc, char** argv, const OrdenLote& orden, const QString& carpeta) {
    if (orden.modo == OrdenLote::Ayuda) {
        ayuda();
        return SalidaLote::Hecho;
    }
    if (orden.modo == OrdenLote::Version) {
        std::printf("ranking-cuentas %s\n", RC_VERSION);
        return SalidaLote::Hecho;
    }
    // A --clave-stdin read that fails returns Argumentos (2), before any connection is tried.
    if (!tomaClaveEntrada(orden)) return SalidaLote::Argumentos;
    // No window is ever shown: the report is drawn off screen, display or not.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Standard error carries our own Spanish lines only: the toolkit's
    // notices (runtime folder, fonts) are dropped, its errors kept.
    qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext&, const QString& m) {
        // Every other kind of message is dropped.
        if (tipo == QtCriticalMsg || tipo == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(m));
    });
    // Built after QT_QPA_PLATFORM is set, because the platform is chosen when the application is
    // constructed.
    QGuiApplication app(argc, argv);

    InteraccionNoInteractiva interaccion;
    // Whether progress is shown depends on Plataforma::errorEsTerminal.
    interaccion.progresoVisible = Plataforma::errorEsTerminal();
    Interaccion::establece(&interaccion);
    // `restaura` is declared after `interaccion`, so it is destroyed first. On every return the
    // global pointer is cleared before the object it points to goes away.
    struct Restaura { ~Restaura() { Interaccion::establece(nullptr); } } restaura;

    // A failed start gives SinConexion (3), except for a blocked database, which gives
    // FalloCorrida (5).
    if (!Sesion::InicioSistema(orden.lineaComando, carpeta)) {
        error(AccesoDatos::instancia().errorConexion());
        // A database held by another process is there: the run failed, the
        // connection did not.
        return AccesoDatos::instancia().conexionBloqueada() ? SalidaLote::FalloCorrida : SalidaLote::SinConexion;
    }
    // Failures here are not thrown; they are read from the interaction's last error just below.
    Esquema::preparaTablas();
    if (!interaccion.ultimoError.isEmpty()) {
        error(QStringLiteral("no se pudieron preparar las tablas del programa: %1").arg(interaccion.ultimoError));
        return SalidaLote::FalloCorrida;
    }
    // On the server, what the run reads of the accounting system is checked
    // once here, so a missing column is named instead of failing a statement.
    if (AccesoDatos::instancia().motor() == Motor::SQLServer) {
        try {
            if (const QString falta = Esquema::verificaTablasContables(); !falta.isEmpty()) {
                error(falta);
                return SalidaLote::FalloCorrida;
            }
        } catch (const ErrorRC& e) {
            error(QStringLiteral("no se pudieron leer las columnas de las tablas contables: %1").arg(e.Description()));
            return SalidaLote::FalloCorrida;
        }
    }

    // Every mode other than listing reaching this point is Ejecutar, because Ayuda and Version
    // returned earlier.
    if (orden.modo == OrdenLote::Listar) return listaRankings();
    return ejecutaRankingGuardado(orden, interaccion);
}


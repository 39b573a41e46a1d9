/*
 * Implements the report component as one lazily created instance that reinicia can throw away.
 * Imprime parses the template, the selection, the formulas and the destination, and checks for a
 * graphical application, all before any row is read. Only then does it read the user's rows
 * through the shared connection, build DatosReporte, lay out pages (except for CSV) and hand them
 * to the preview, printer or file writers. The data, layout, destination and files of the last
 * call stay on the instance for its accessors. Templates are cached by lower-case name until
 * Finaliza.
 */
#include "Reporte.h"
#include "MaquetaReporte.h"
#include "SalidaReporte.h"
#include "outside/AccesoDatos.h"
#include "outside/ArchivoIni.h"
#include "outside/ErrorRC.h"
#include "outside/Fechas.h"
#include <QGuiApplication>
#include <QSqlQuery>
#include <QRegularExpression>
#include <memory>

namespace {
// The function-local static lets instancia and reinicia share one owner; resetting it destroys the
// instance, so the next instancia starts with empty RutaReportes and Destino.
std::unique_ptr<Reporte>& unica() {
    static std::unique_ptr<Reporte> r;
    return r;
}
}  // namespace

Reporte& Reporte::instancia() {
    auto& r = unica();
    if (!r) r.reset(new Reporte());
    return *r;
}

void Reporte::reinicia() { unica().reset(); }

QString Reporte::usuarioDeSeleccion(const QString& seleccion) {
    // The capture is greedy and dot matches newlines, so the key runs to the last apostrophe:
    // "UpperCase({Aux_EstadisticaCta.USUARIO}) = 'O'NEIL'" gives O'NEIL.
    static const QRegularExpression forma(
        QStringLiteral("^\\s*UpperCase\\s*\\(\\s*\\{\\s*Aux_EstadisticaCta\\s*\\.\\s*USUARIO\\s*\\}\\s*\\)\\s*=\\s*'(.*)'\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = forma.match(seleccion);
    if (!m.hasMatch())
        throw ErrorRC(ErrorRC::DatoInvalido,
                      QStringLiteral("La fórmula de selección del reporte no se reconoce: «%1». Se espera "
                                     "UpperCase({Aux_EstadisticaCta.USUARIO}) = '<usuario>'.")
                          .arg(seleccion));
    return m.captured(1);
}

std::pair<QString, QString> Reporte::parseaFormula(const QString& formula) {
    const auto mal = [&] {
        return ErrorRC(ErrorRC::DatoInvalido,
                       QStringLiteral("La fórmula del reporte no se reconoce: «%1». Se espera nombre = 'valor'.").arg(formula));
    };
    // -1 (no '=') and 0 (nothing before it) both mean there is no name.
    const qsizetype igual = formula.indexOf(u'=');
    if (igual <= 0) throw mal();
    const QString nombre = formula.left(igual).trimmed();
    static const QRegularExpression nombreValido(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!nombreValido.match(nombre).hasMatch()) throw mal();
    // Apostrophes are searched only after '=': "Titulo = 'Ventas 'A''" gives Titulo and Ventas
    // 'A'; "x = 'a" has one apostrophe (first equals last) and is rejected.
    const qsizetype primero = formula.indexOf(u'\'', igual + 1);
    const qsizetype ultimo = formula.lastIndexOf(u'\'');
    if (primero < 0 || ultimo <= primero) throw mal();
    // Nothing but blanks between '=' and the opening apostrophe, and after the closing one.
    if (!formula.mid(igual + 1, primero - igual - 1).trimmed().isEmpty() || !formula.mid(ultimo + 1).trimmed().isEmpty())
        throw mal();
    return {nombre, formula.mid(primero + 1, ultimo - primero - 1)};
}

QList<FilaAuxiliar> Reporte::leeFilas(const QString& usuario) {
    // A daily ranking holds a row per group and day: read them in one
    // forward pass, without keeping a recordset of them.
    AccesoDatos& ad = AccesoDatos::instancia();
    QSqlQuery q(ad.Conexion());
    ad.prepara(q, QStringLiteral("SELECT GRUPO, Detalle, FECHAD, FECHAH, IMPORTEG1, IMPORTEG2 FROM AUX_EstadisticaCta "
                                 "WHERE UPPER(USUARIO) = ?"));
    q.bindValue(0, usuario);
    ad.ejecuta(q);
    QList<FilaAuxiliar> filas;
    // Few distinct dates (the periods) stand on many rows: each is read once.
    QHash<QString, std::optional<QDate>> fechas;
    // Strings are memoized by their text, a failed parse (nullopt) included; other variant types
    // are converted on every call.
    auto fecha = [&](const QVariant& v) {
        if (v.typeId() != QMetaType::QString) return Fechas::desdeVariant(v);
        const QString t = v.toString();
        auto it = fechas.constFind(t);
        if (it == fechas.cend()) it = fechas.insert(t, Fechas::desdeVariant(v));
        return *it;
    };
    while (q.next()) {
        FilaAuxiliar f;
        f.grupo = q.value(0).toString();
        f.detalle = q.value(1).toString();
        f.desde = fecha(q.value(2));
        f.hasta = fecha(q.value(3));
        f.importe = Moneda::desdeVariant(q.value(4));
        const QVariant t = q.value(5);
        // IMPORTEG2 only fills total when the column is not Null; IMPORTEG1 is always converted.
        if (t.isValid() && !t.isNull()) f.total = Moneda::desdeVariant(t);
        filas << f;
    }
    return filas;
}

QString Reporte::destinoEfectivo() const {
    const QString d = Destino.trimmed();
    // A non-blank Destino wins; an empty result from both sources later means the screen.
    if (!d.isEmpty()) return d;
    return ArchivoIni::LeeIni(QStringLiteral("CN000pr.INI"), QStringLiteral("Reportes"), QStringLiteral("Destino"), {}).trimmed();
}

void Reporte::Imprime(const QString& plantilla, const QStringList&, const QString& seleccion, const QString&,
                      const QString& formula1, const QString& formula2, const QString& formula3) {
    // Everything is checked before anything is read or written.
    const QString clave = plantilla.trimmed().toLower();
    // carga runs before insert, so a template that fails to load throws without being cached and
    // the next call tries again. It receives the trimmed name in its own case.
    if (!plantillas_.contains(clave)) plantillas_.insert(clave, PlantillaReporte::carga(RutaReportes, plantilla.trimmed()));
    // The reference stays valid because nothing else is inserted during this call.
    const PlantillaReporte& p = plantillas_[clave];

    const QString usuario = usuarioDeSeleccion(seleccion);
    QHash<QString, QString> formulas;
    // Blank formulas are skipped. Names are lower-cased, so a later formula replaces an earlier
    // one: "Titulo='A'" then "TITULO='B'" leaves titulo = B.
    for (const QString& f : {formula1, formula2, formula3}) {
        if (f.trimmed().isEmpty()) continue;
        const auto [nombre, valor] = parseaFormula(f);
        formulas.insert(nombre.toLower(), valor);
    }

    const QString destino = destinoEfectivo();
    enum class Salida { Pantalla, Impresora, Pdf, Png, Csv } salida;
    // Exact words are tested before extensions: "Informe.PDF" gives Pdf, while "out.txt" raises
    // DatoInvalido.
    if (destino.isEmpty() || destino.compare(QLatin1String("pantalla"), Qt::CaseInsensitive) == 0) salida = Salida::Pantalla;
    else if (destino.compare(QLatin1String("impresora"), Qt::CaseInsensitive) == 0) salida = Salida::Impresora;
    else if (destino.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) salida = Salida::Pdf;
    else if (destino.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) salida = Salida::Png;
    else if (destino.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) salida = Salida::Csv;
    else
        throw ErrorRC(ErrorRC::DatoInvalido,
                      QStringLiteral("El destino del reporte «%1» no se reconoce: debe ser pantalla, impresora o un "
                                     "archivo .pdf, .png o .csv.")
                          .arg(destino));

    // Pages are laid out with fonts: that needs the graphical application
    // (the data alone, for CSV, does not).
    const bool grafica = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    // Refused before reading any rows, so nothing is queried for a report that cannot be drawn.
    if (!grafica && salida != Salida::Csv)
        throw ErrorRC(ErrorRC::LlamadaInvalida,
                      QStringLiteral("El reporte no puede dibujarse: el programa no inició su parte gráfica."));

    auto datos = std::make_shared<const DatosReporte>(
        DatosReporte::arma(p, leeFilas(usuario), formulas, QDateTime::currentDateTime()));
    // Data and layout are stored before output, so texto() and documento() show this report even
    // if the writer then throws.
    datos_ = datos;
    // A CSV file needs the data only; pages are laid out for the other destinations.
    documento_ = grafica && salida != Salida::Csv ? MaquetaReporte::documento(datos) : DocumentoVista{};
    // Files are appended only after their writer returns, so a failed write leaves the list empty.
    archivos_.clear();
    destinoUsado_ = destino;

    switch (salida) {
    case Salida::Pantalla:
        // The screen and the printer record a fixed word (an empty destination becomes
        // "pantalla"); file destinations keep the trimmed path.
        destinoUsado_ = QStringLiteral("pantalla");
        Interaccion::actual().vistaPrevia(documento_);
        break;
    case Salida::Impresora:
        destinoUsado_ = QStringLiteral("impresora");
        SalidaReporte::imprimePredeterminada(documento_);
        break;
    case Salida::Pdf:
        SalidaReporte::pdf(documento_, destino);
        archivos_ << destino;
        break;
    case Salida::Png:
        // The PNG writer returns every file it wrote, one per page.
        archivos_ = SalidaReporte::png(documento_, destino);
        break;
    case Salida::Csv:
        SalidaReporte::csv(*datos, destino);
        archivos_ << destino;
        break;
    }
}

// The argument is ignored; the last data and document stay available.
void Reporte::Finaliza(int) { plantillas_.clear(); }

QString Reporte::texto() const {
    // Empty before the first Imprime.
    return datos_ ? MaquetaReporte::texto(*datos_) : QString();
}

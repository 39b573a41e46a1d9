/*
 * Runs a report from request to output. A single Reporte, created lazily, keeps the last result.
 * emite loads the template, resolves and classifies the destination, requires the graphical
 * application unless the output is CSV or XLSX, reads the user's rows through leeFilas, builds the
 * report data, lays out pages and sends them on. deCorrida and plantillaReporte turn a ranking
 * run's parameters into a request.
 */
#include "Reporte.h"
#include "ranking/ParametrosCorrida.h"
#include "MaquetaReporte.h"
#include "DetalleReporte.h"
#include "SalidaReporte.h"
#include "datos/AccesoDatos.h"
#include "base/ArchivoIni.h"
#include "base/ErrorRC.h"
#include "base/Fechas.h"
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSqlQuery>
#include <iterator>
#include <memory>

namespace {
// A function-local static, created on the first call; reinicia empties it so the next instancia
// builds a fresh Reporte with an empty RutaReportes.
std::unique_ptr<Reporte>& unica() {
    static std::unique_ptr<Reporte> r;
    return r;
}
}  // namespace

Reporte& Reporte::instancia() {
    auto& r = unica();
    // reset with new, because the constructor is private to Reporte.
    if (!r) r.reset(new Reporte());
    return *r;
}

void Reporte::reinicia() { unica().reset(); }

QList<FilaAuxiliar> Reporte::leeFilas(const QString& usuario) {
    // A daily ranking holds a row per group and day: read them in one
    // forward pass, without keeping a recordset of them.
    AccesoDatos& ad = AccesoDatos::instancia();
    QSqlQuery q(ad.Conexion());
    ad.prepara(q, QStringLiteral("SELECT GRUPO, Detalle, FECHAD, FECHAH, IMPORTEG1, IMPORTEG2 FROM AUX_EstadisticaCta "
                                 "WHERE USUARIO = ?"));
    // The one placeholder takes the user key.
    q.bindValue(0, usuario);
    ad.ejecuta(q);
    QList<FilaAuxiliar> filas;
    // Few distinct dates (the periods) stand on many rows: each is read once.
    QHash<QString, std::optional<QDate>> fechas;
    auto fecha = [&](const QVariant& v) {
        // Values that are not strings are converted every time; strings are cached by their text,
        // failed parses included, so each distinct period date is parsed once.
        if (v.typeId() != QMetaType::QString) return Fechas::desdeVariant(v);
        const QString t = v.toString();
        auto it = fechas.constFind(t);
        if (it == fechas.cend()) it = fechas.insert(t, Fechas::desdeVariant(v));
        return *it;
    };
    // A group's rows come one after another: they share one copy of its code
    // and description instead of one per row.
    QString grupo, detalle;
    // Equal text keeps the stored string, so consecutive rows of one group share the same
    // implicitly shared QString.
    const auto compartido = [](QString& ultimo, const QString& leido) -> const QString& {
        if (leido != ultimo) ultimo = leido;
        return ultimo;
    };
    while (q.next()) {
        FilaAuxiliar f;
        f.grupo = compartido(grupo, q.value(0).toString());
        f.detalle = compartido(detalle, q.value(1).toString());
        f.desde = fecha(q.value(2));
        f.hasta = fecha(q.value(3));
        f.importe = Moneda::desdeVariant(q.value(4));
        const QVariant t = q.value(5);
        // total is set only when the column holds a value; otherwise the row keeps FilaAuxiliar's
        // default.
        if (t.isValid() && !t.isNull()) f.total = Moneda::desdeVariant(t);
        filas << f;
    }
    return filas;
}

namespace {
enum class Salida { Pantalla, Impresora, Pdf, Png, Csv, Xlsx };

// The destination asked for, or the settings file's when none was.
QString destinoEfectivo(const QString& pedido) {
    const QString d = pedido.trimmed();
    if (!d.isEmpty()) return d;
    // The settings file is read only when the request names no destination; a blank setting yields
    // an empty string, which means the preview.
    return ArchivoIni::LeeIni(QLatin1String(ArchivoIni::ArchivoPrograma), QStringLiteral("Reportes"),
                              QStringLiteral("Destino"), {})
        .trimmed();
}

Salida tipoDeSalida(const QString& destino) {
    // The two words are checked before the file extensions; anything left over is rejected with
    // DatoInvalido.
    if (destino.isEmpty() || destino.compare(QLatin1String("pantalla"), Qt::CaseInsensitive) == 0) return Salida::Pantalla;
    if (destino.compare(QLatin1String("impresora"), Qt::CaseInsensitive) == 0) return Salida::Impresora;
    if (destino.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) return Salida::Pdf;
    if (destino.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) return Salida::Png;
    if (destino.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) return Salida::Csv;
    if (destino.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) return Salida::Xlsx;
    throw ErrorRC(ErrorRC::DatoInvalido,
                  QStringLiteral("El destino del reporte «%1» no se reconoce: debe ser pantalla, impresora o un "
                                 "archivo .pdf, .png, .csv o .xlsx.")
                      .arg(destino));
}
}  // namespace

SolicitudReporte SolicitudReporte::deCorrida(const ParametrosCorrida& p, const QString& empresa, const QString& destino) {
    SolicitudReporte s;
    s.plantilla = plantillaReporte(p.modeloGrafico);
    s.usuario = p.claveUsuario();
    s.empresa = empresa;
    s.nombre = p.nombre;
    // parametros in PresentacionReporte prints this text only when agrupacion, periodicidad and
    // both dates are blank.
    s.parametros = QStringLiteral(" Fecha Desde: ") + p.fechaD.trimmed() + QStringLiteral(" Hasta: ") + p.fechaH.trimmed() +
                   QStringLiteral(" Periodo: ") + p.textoPeriodicidad;
    s.destino = destino;
    s.cuentaD = p.cuentaD.trimmed();
    s.cuentaH = p.cuentaH.trimmed();
    s.vendedorD = p.vendedorD.trimmed();
    s.vendedorH = p.vendedorH.trimmed();
    s.agrupacion = p.grupo;
    s.periodicidad = p.textoPeriodicidad;
    s.fechaD = p.fechaD.trimmed();
    s.fechaH = p.fechaH.trimmed();
    // The codes of the stored list 'A1','NC', for the header only.
    static const QRegularExpression codigo(QStringLiteral("'([^']*)'"));
    for (auto it = codigo.globalMatch(p.comprobantes); it.hasNext();) s.comprobantes << it.next().captured(1).trimmed();
    // Zero or a negative count becomes 0, which the presentation reads as every group.
    s.primeros = p.primeros > 0 ? p.primeros : 0;
    return s;
}

QString plantillaReporte(int modeloGrafico) {
    static const char* const plantillas[] = {"Rp_RankingCtaTGP1", "Rp_RankingCtaTGP2", "Rp_RankingCtaTGP3",
                                             "Rp_RankingCtaTG1",  "Rp_RankingCtaTG2",  "Rp_RankingCtaTG3",
                                             "Rp_RankingCtaTGP4"};
    constexpr int ultimo = int(std::size(plantillas)) - 1;
    // Models 1 to 6 index the table directly, so 3 gives "Rp_RankingCtaTG1"; 0, negatives and
    // anything above 6 fall back to the first name.
    return QLatin1String(plantillas[modeloGrafico >= 1 && modeloGrafico <= ultimo ? modeloGrafico : 0]);
}

void Reporte::emite(const SolicitudReporte& s) {
    // Everything is checked before anything is read or written.
    const PlantillaReporte plantilla = PlantillaReporte::carga(RutaReportes, s.plantilla.trimmed());
    const QString destino = destinoEfectivo(s.destino);
    const Salida salida = tipoDeSalida(destino);

    // Pages are laid out with fonts: that needs the graphical application
    // (the data alone, for CSV and XLSX, does not).
    const bool soloDatos = salida == Salida::Csv || salida == Salida::Xlsx;
    // qobject_cast gives nullptr when the application is a plain QCoreApplication.
    const bool grafica = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (!grafica && !soloDatos)
        throw ErrorRC(ErrorRC::LlamadaInvalida,
                      QStringLiteral("El reporte no puede dibujarse: el programa no inició su parte gráfica."));

    std::shared_ptr<const DatosReporte> datos;
    try {
        datos = std::make_shared<const DatosReporte>(
            DatosReporte::arma(plantilla, leeFilas(s.usuario), s, QDateTime::currentDateTime()));
    } catch (const DesbordeMoneda&) {
        throw ErrorRC(ErrorRC::Desborde, QStringLiteral("Un importe o un total del reporte queda fuera del rango de la "
                                                        "moneda (±922.337.203.685.477,5807)."));
    }
    // The stored state is replaced only after the data was built.
    datos_ = datos;
    // A CSV or XLSX file needs the data only; pages are laid out for the other destinations.
    documento_ = !soloDatos ? MaquetaReporte::documento(datos) : DocumentoVista{};
    // The detail action is attached only when the request asks for it and the layout set
    // grupoDeFila, which it skips for a report without rows.
    if (s.detalleGrupo && documento_.grupoDeFila) documento_.abreGrupo = DetalleReporte::accion(s.detalleGrupo, datos);
    archivos_.clear();
    // Set before output: the screen and printer cases overwrite it with their word, and files keep
    // the resolved path.
    destinoUsado_ = destino;

    switch (salida) {
    case Salida::Pantalla:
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
        // png returns the list of image files it wrote, one per page.
        archivos_ = SalidaReporte::png(documento_, destino);
        break;
    case Salida::Csv:
        SalidaReporte::csv(*datos, destino);
        archivos_ << destino;
        break;
    case Salida::Xlsx:
        SalidaReporte::xlsx(*datos, destino);
        archivos_ << destino;
        break;
    }
}

QString Reporte::texto() const {
    // Empty before the first emite, since datos_ is then null.
    return datos_ ? MaquetaReporte::texto(*datos_) : QString();
}

// The settings file: the input up to its first NUL byte is the file; the
// next two pieces, when present, are the section and the key looked for.
#include "Fuzz.h"
#include "base/ArchivoIni.h"
#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n) {
    static QTemporaryDir carpeta;
    const QByteArray entrada = Fuzz::bytes(datos, n);
    const qsizetype corte = entrada.indexOf('\0');
    const QByteArray contenido = corte < 0 ? entrada : entrada.left(corte);
    const QStringList resto = corte < 0 ? QStringList() : Fuzz::piezas(datos + corte + 1, n - static_cast<std::size_t>(corte) - 1);

    QFile f(carpeta.filePath(QLatin1String(ArchivoIni::ArchivoPrograma)));
    FUZZ_EXIGE(f.open(QIODevice::WriteOnly | QIODevice::Truncate), f.errorString());
    f.write(contenido);
    f.close();

    // Found by its name in another letter case, in the configuration folder.
    ArchivoIni::estableceCarpeta(carpeta.path());
    const QString defecto = QStringLiteral("\x01" "defecto");
    ArchivoIni::LeeIni(QStringLiteral("cn000pr.ini"), QStringLiteral("Conexion"), QStringLiteral("Driver"), defecto);
    ArchivoIni::LeeIni(f.fileName(), QStringLiteral("USUARIO|EQUIPO"), QStringLiteral("FlatToolbars"), defecto);
    if (resto.size() >= 2) {
        const QString v = ArchivoIni::LeeIni(f.fileName(), resto.at(0), resto.at(1), defecto);
        // A value read from the file is one line of it.
        if (v != defecto) FUZZ_EXIGE(!v.contains(u'\n'), v);
    }
    return 0;
}

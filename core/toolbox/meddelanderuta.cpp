#include "core/toolbox/funkts_u.h"

#include <QCoreApplication>
#include <QFile>

namespace {

MeddelandeSvarare &Svarare()
{
    static MeddelandeSvarare s;
    return s;
}

MeddelandeSvarare &Visare()
{
    static MeddelandeSvarare v;
    return v;
}

}  // namespace

void SattMeddelandeSvarare(MeddelandeSvarare svarare)
{
    Svarare() = std::move(svarare);
}

void SattMeddelandeVisare(MeddelandeSvarare visare)
{
    Visare() = std::move(visare);
}

// With LUNAVIK_MEDDELANDEN naming a file, boxes are written there instead
// of shown and get their first button: how a test reads the messages of a
// program it runs as a separate process.
static int LoggaMeddelande(const QString &fil, const Meddelanderuta &ruta)
{
    QFile f(fil);
    if (f.open(QIODevice::Append)) {
        f.write(QString("%1|%2|%3\n").arg(ruta.flaggor).arg(ruta.titel, ruta.text).toUtf8());
        f.close();
    }
    const int knappar = ruta.flaggor & 0x0f;
    return knappar == MB_OK ? ID_OK : ID_YES;
}

QString VisadText(const QString &text)
{
    return text.startsWith(u' ') ? text.mid(1) : text;
}

int VisaMeddelanderuta(const Meddelanderuta &ruta)
{
    if (Svarare()) return Svarare()(ruta);
    const QString logg = qEnvironmentVariable("LUNAVIK_MEDDELANDEN");
    if (!logg.isEmpty()) return LoggaMeddelande(logg, ruta);
    if (Visare()) return Visare()(ruta);
    // No window system (installation from the command line): say it on stderr.
    qWarning("%s: %s", qPrintable(ruta.titel.trimmed()), qPrintable(ruta.text.trimmed()));
    return (ruta.flaggor & 0x0f) == MB_OK ? ID_OK : ID_NO;
}


#include "core/funkts_u.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>

namespace {

MeddelandeSvarare &Svarare()
{
    static MeddelandeSvarare s;
    return s;
}

QMessageBox::StandardButtons Knappar(int flaggor)
{
    switch (flaggor & 0x0f) {
    case MB_YESNOCANCEL: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MB_YESNO: return QMessageBox::Yes | QMessageBox::No;
    default: return QMessageBox::Ok;
    }
}

QMessageBox::Icon Ikon(int flaggor)
{
    switch (flaggor & 0xf0) {
    case MB_ICONSTOP: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

int Resultat(int knapp)
{
    switch (knapp) {
    case QMessageBox::Yes: return ID_YES;
    case QMessageBox::No: return ID_NO;
    case QMessageBox::Cancel: return ID_CANCEL;
    default: return ID_OK;
    }
}

}  // namespace

void SattMeddelandeSvarare(MeddelandeSvarare svarare)
{
    Svarare() = std::move(svarare);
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

int VisaMeddelanderuta(const Meddelanderuta &ruta)
{
    if (Svarare()) return Svarare()(ruta);
    const QString logg = qEnvironmentVariable("LUNAVIK_MEDDELANDEN");
    if (!logg.isEmpty()) return LoggaMeddelande(logg, ruta);
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // No window system (installation from the command line): say it on stderr.
        qWarning("%s: %s", qPrintable(ruta.titel.trimmed()), qPrintable(ruta.text.trimmed()));
        return (ruta.flaggor & 0x0f) == MB_OK ? ID_OK : ID_NO;
    }
    QMessageBox box(Ikon(ruta.flaggor), ruta.titel, ruta.text, Knappar(ruta.flaggor),
                    QApplication::activeWindow());
    return Resultat(box.exec());
}


/*
 * Holds the source of numbered texts and builds message boxes. Meddelande and the error and
 * information helpers each build a Meddelanderuta that ends in VisaMeddelanderuta. HamtaText
 * returns empty until SattTextKalla has installed a source.
 */
#include "core/toolbox/funkts_u.h"

#include "core/toolbox/ansi.h"

namespace {

TextKalla &Kalla()
{
    static TextKalla k;
    return k;
}

}  // namespace

void SattTextKalla(TextKalla kalla)
{
    Kalla() = std::move(kalla);
}

QString HamtaText(int nummer)
{
    return Kalla() ? Kalla()(nummer) : QString();
}

int Meddelande(const QString &text, int typ, int knappar)
{
    static const int titlar[] = {txVarning, txFel, txInformation, txFraga};
    static const int ikoner[] = {MB_ICONEXCLAMATION, MB_ICONSTOP, MB_ICONINFORMATION,
                                 MB_ICONQUESTION};
    Meddelanderuta ruta;
    // The box holds 78 characters of text and of title, each after one blank.
    ruta.text = ' ' + text.left(78);
    // Types 0..3 index the title and icon tables. mtVanlig, or any other value, gets a blank title
    // and the button flags alone.
    if (typ >= mtVarning && typ <= mtFraga) {
        ruta.titel = ' ' + HamtaText(titlar[typ]).left(80).left(78);
        ruta.flaggor = ikoner[typ] + knappar;
    } else {
        ruta.titel = " ";
        ruta.flaggor = knappar;
    }
    return VisaMeddelanderuta(ruta);
}

int VisaFelruta(const QString &text)
{
    QString titel = HamtaText(txFel);
    if (titel.isEmpty()) titel = QStringLiteral("Fel");
    // Unlike Meddelande, this does not cut the text to 78 characters, so a long path shows whole.
    return VisaMeddelanderuta({' ' + text, ' ' + titel.left(78), MB_ICONSTOP + MB_OK});
}

int VisaIOFel(int mode, const QString &fil, const QString &tillagg)
{
    QString text = QString(mode == lsLas ? "I/O-fel: kan inte läsa %1" : "I/O-fel: kan inte skriva %1").arg(fil);
    if (!tillagg.isEmpty()) text += ", " + tillagg;
    return Meddelande(text, mtFel, MB_OK);
}

int VisaFilfel(const QString &fil, const QString &vad)
{
    return VisaFelruta(QString("I/O-fel i %1: %2").arg(fil, vad));
}

int VisaEjTillganglig(const QString &text)
{
    return Meddelande(text, mtInformation, MB_OK);
}

void AvslutaProgram(int kod)
{
    // The exception is thrown rather than exiting here, so the stack unwinds, running destructors,
    // until main catches it and returns the code.
    throw ProgramAvslut{kod};
}

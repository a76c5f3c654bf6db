/*
 * Checks and saves what the configuration and organisation dialogs edit. SparaKonfiguration checks
 * every directory and the workstation number before anything is written. It then writes the local
 * settings record first and the INI section second, and if the INI write fails it puts ComLok back
 * and writes the record again. SparaForetag checks the organisation texts, copies only the
 * organisation bytes of `ny` into the loaded record's bytes and passes the result to
 * AndraComGloFalt.
 */
#include "core/settings/konfiguration.h"

#include "core/settings/inifil.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/funkts_u.h"

#include <QFileInfo>

namespace {

bool Felaktigt()
{
    Meddelande(HamtaText(txFelaktigtVarde), mtFel, MB_OK);
    return false;
}

// Writes the five directories, each without its final separator; false after
// a message naming the file when one cannot be written.
bool SkrivKatalogerIIni(const std::array<QString, 6> &kataloger)
{
    const QString fil = HamtaDatabasAlias() + ".INI";
    for (int nr = kgProgram; nr <= kgExport; ++nr) {
        if (!SkrivIniVarde(fil, "KATALOGER", KatalogNyckel(nr), UtanSeparator(kataloger[nr]))) {
            VisaIOFel(lsSkriv, fil);
            return false;
        }
    }
    return true;
}

// Every text field of the organisation; SparaForetag checks each one for Windows-1252 before any
// byte is packed.
const QString TComGlo::*const ForetagsTexter[] = {
    &TComGlo::Namn, &TComGlo::Avd,    &TComGlo::UtdAdr,     &TComGlo::PAdr,   &TComGlo::Tele,          &TComGlo::Fax,
    &TComGlo::EMail, &TComGlo::SMTPServer, &TComGlo::SMTPId, &TComGlo::KontaktPerson, &TComGlo::Domain,
};

}  // namespace

bool ArAnsiText(const QString &text)
{
    // A character Windows-1252 lacks does not survive the round trip, so the two texts compare
    // unequal.
    return FranAnsi(TillAnsi(text)) == text;
}

QString KatalogFranEdit(const QString &text)
{
    QString k = text;
    while (k.endsWith('/')) k.chop(1);
    // Any number of final slashes become one: "C:/data//" and "C:/data" both give "C:/data/".
    return k + '/';
}

QString KatalogTillEdit(const QString &katalog)
{
    return UtanSeparator(katalog);
}

int SparatArbStationsnummer(int valt, int antalArbStationer)
{
    return antalArbStationer > 0 ? valt : 1;
}

bool SparaKonfiguration(const TKonfiguration &k)
{
    std::array<QString, 6> kataloger;
    for (int nr = kgProgram; nr <= kgExport; ++nr) {
        const QString &text = k.Katalog[nr];
        // A directory of only blanks counts as empty; the length bound leaves room for the
        // separator added next.
        if (text.trimmed().isEmpty() || text.size() > KatalogEditBredd || !ArAnsiText(text)) return Felaktigt();
        kataloger[nr] = KatalogFranEdit(text);
    }
    if (k.ArbStation < 1 || k.ArbStation > MaxArbStation) return Felaktigt();

    // A copy to restore, so a failed write leaves ComLok as it was.
    const TComLok forra = ComLok;
    for (int nr = kgProgram; nr <= kgExport; ++nr) ComLok.Katalog[nr] = kataloger[nr];
    ComLok.ArbStation = k.ArbStation;
    if (!LasSkrivComLok(lsSkriv)) {
        ComLok = forra;
        return false;
    }
    if (!SkrivKatalogerIIni(kataloger)) {
        // The record goes back to what the INI file still names.
        ComLok = forra;
        // This rewrite's result is not checked; false is returned either way.
        LasSkrivComLok(lsSkriv);
        return false;
    }
    return true;
}

TComGlo LasForetag()
{
    // A failed read leaves ComGlo as it was, so the last record in memory is returned.
    LasSkrivComGlo(lsLas);
    return ComGlo;
}

int SparaForetag(const TComGlo &laddad, const TComGlo &ny)
{
    for (const QString TComGlo::*falt : ForetagsTexter)
        if (!ArAnsiText(ny.*falt)) {
            Felaktigt();
            return fsFel;
        }
    // Only the organisation's bytes are this dialog's to change.
    FastPost egen = PackaComGlo(laddad);
    // Bytes 0..475 come from `ny` and the rest from `laddad`, so AndraComGloFalt sees no change
    // outside the organisation even when `ny` holds other values there.
    egen.bytes().replace(0, ForetagsBytes, PackaComGlo(ny).bytes().left(ForetagsBytes));
    const int resultat = AndraComGloFalt(laddad, PackaUppComGlo(egen));
    if (resultat == fsAndrad) Meddelande(ForetagAndrat, mtFel, MB_OK);
    return resultat;
}

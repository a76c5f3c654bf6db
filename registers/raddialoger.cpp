/*
 * Checks and stores the values of the person window's row dialogs in a TAktuellRad, normally the
 * shared AktuellRad. FelaktigtCirkFalt and FelaktigtDirFalt judge one edit each. LagraCirkVarden
 * and LagraDirVarden check every edit before writing any, so a refused dialog leaves the row as it
 * was.
 */
#include "registers/raddialoger.h"

#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

TAktuellRad AktuellRad;

namespace {

QString Varde(const QString &text, int bredd)
{
    return TrimHoger(text).left(bredd);
}

}  // namespace

bool FelaktigtCirkFalt(int tag, const QString &text, int listAntal)
{
    const QString t = TrimHoger(text);
    switch (tag) {
    case ceListNr: return FelaktigtVarde(vtHeltalEllerTomt, t, 1, listAntal);
    // Text 545 is compared with trailing blanks cut and case ignored.
    case ceMarkering: return !t.isEmpty() && t.toUpper() != TrimHoger(HamtaText(545)).toUpper();
    case cePosition: return FelaktigtVarde(vtHeltalEllerTomt, t, 1, 49);
    default: return false;
    }
}

bool FelaktigtDirFalt(int tag, const QString &text)
{
    const QString t = TrimHoger(text).toUpper();
    switch (tag) {
    case deTyp: return t != u"DI" && t != u"IH" && t != u"DB";
    case deAntal: return FelaktigtVarde(vtHeltal, t, 1, 99);
    default: return false;
    }
}

int LagraCirkVarden(TAktuellRad &rad, const QString &listNr, const QString &markering, const QString &position)
{
    // Indexed by Tag; slot 0 is unused because the tags start at 1.
    const QString *edits[] = {nullptr, &listNr, &markering, &position};
    for (int tag = ceListNr; tag <= cePosition; ++tag)
        if (FelaktigtCirkFalt(tag, *edits[tag], rad.ListAntal)) return tag;
    rad.ListNr = Varde(listNr, 3);
    rad.Markering = Varde(markering, 2).toUpper();
    rad.Position = Varde(position, 2);
    return 0;
}

int LagraDirVarden(TAktuellRad &rad, const QString &typ, const QString &antal)
{
    if (FelaktigtDirFalt(deTyp, typ)) return deTyp;
    if (FelaktigtDirFalt(deAntal, antal)) return deAntal;
    rad.Typ = Varde(typ, 4).toUpper();
    rad.Antal = Varde(antal, 2);
    return 0;
}

void TomRad(TAktuellRad &rad)
{
    // The journal's copy count is kept, so the list-number rule still holds for the emptied row.
    const int listAntal = rad.ListAntal;
    rad = TAktuellRad();
    rad.ListAntal = listAntal;
}

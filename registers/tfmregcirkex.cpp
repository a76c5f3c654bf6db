/*
 * Circulation-row dialog with three edits (list number, mark and position) that are read from and
 * stored into AktuellRad.
 */
#include "registers/tfmregcirkex.h"

#include "registers/raddialoger.h"

TfmRegCirkEx *fmRegCirkEx = nullptr;

TfmRegCirkEx::TfmRegCirkEx(QWidget *parent)
    : TfmRadDialog("fmRegCirkEx", 551, {548, 549, 550}, {3, 2, 2}, parent)
{
    // Only the first instance becomes fmRegCirkEx, and only that one clears it.
    if (!fmRegCirkEx) fmRegCirkEx = this;
}

TfmRegCirkEx::~TfmRegCirkEx()
{
    if (fmRegCirkEx == this) fmRegCirkEx = nullptr;
}

QStringList TfmRegCirkEx::Varden() const
{
    return {AktuellRad.ListNr, AktuellRad.Markering, AktuellRad.Position};
}

bool TfmRegCirkEx::Felaktigt(int tag, const QString &text) const
{
    // The check also gets the journal's list count.
    return FelaktigtCirkFalt(tag, text, AktuellRad.ListAntal);
}

int TfmRegCirkEx::Lagra(const QStringList &texter)
{
    return LagraCirkVarden(AktuellRad, texter.value(0), texter.value(1), texter.value(2));
}

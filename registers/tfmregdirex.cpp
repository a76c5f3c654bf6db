/*
 * Direct-distribution row dialog with two edits (kind and number of copies) that are read from and
 * stored into AktuellRad.
 */
#include "registers/tfmregdirex.h"

#include "registers/raddialoger.h"

TfmRegDirEx *fmRegDirEx = nullptr;

TfmRegDirEx::TfmRegDirEx(QWidget *parent) : TfmRadDialog("fmRegDirEx", 553, {140, 552}, {2, 2}, parent)
{
    // Only the first instance becomes fmRegDirEx, and only that one clears it on destruction.
    if (!fmRegDirEx) fmRegDirEx = this;
}

TfmRegDirEx::~TfmRegDirEx()
{
    if (fmRegDirEx == this) fmRegDirEx = nullptr;
}

QStringList TfmRegDirEx::Varden() const
{
    return {AktuellRad.Typ, AktuellRad.Antal};
}

bool TfmRegDirEx::Felaktigt(int tag, const QString &text) const
{
    return FelaktigtDirFalt(tag, text);
}

int TfmRegDirEx::Lagra(const QStringList &texter)
{
    return LagraDirVarden(AktuellRad, texter.value(0), texter.value(1));
}

/*
 * Packs a loan key into the fixed 54-column text and reads it back. Kolumn cuts or pads each
 * field, so a TsId longer than 10 characters loses its tail.
 */
#include "core/toolbox/overforpost.h"

TOverforPost OverforPost;

namespace {

QString Kolumn(const QString &text, int bredd)
{
    return text.left(bredd).leftJustified(bredd, u' ');
}

QString Del(const QString &text, int start, int bredd)
{
    return text.mid(start, bredd).trimmed();
}

}  // namespace

QString SkrivLanNyckel(const TLanNyckel &lan)
{
    return Kolumn(lan.TsId, 10) + Kolumn(lan.PsId, 15) + Kolumn(lan.Hanvisning, 15) + Kolumn(lan.LanTid, 14);
}

TLanNyckel LasLanNyckel(const QString &text)
{
    return {Del(text, 0, 10), Del(text, 10, 15), Del(text, 25, 15), Del(text, 40, 14)};
}

bool ArIngetLan(const QString &text)
{
    return text.isEmpty() || text == IngetLan;
}

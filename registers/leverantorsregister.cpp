#include "registers/leverantorsregister.h"

#include "core/data/kopplade.h"
#include "core/settings/deffiler.h"
#include "core/toolbox/strangrutiner.h"
#include "registers/registerlagring.h"

#include <functional>

namespace {

const QString Agare = QStringLiteral("LV");
const QString StandardWebb = QStringLiteral("http://www.");

// Where address i of the window lives in url.db.
QString Adresstyp(int i)
{
    return i <= AntalLevEpost ? QStringLiteral("M") : QStringLiteral("U");
}

int Adressnummer(int i)
{
    return i <= AntalLevEpost ? i : i - AntalLevEpost;
}

// An address as it is compared and stored: trailing blanks cut, the bare web
// default (in any case) counts as none.
QString Normerad(const QString &adress)
{
    const QString a = TrimHoger(adress);
    return a.trimmed().compare(StandardWebb, Qt::CaseInsensitive) == 0 ? QString() : a;
}

}  // namespace

bool OgiltigtLeverantorsfalt(int k, const QString &text)
{
    if (k < 1) return false;
    if (KopplingLv[1] == k) return FelaktigtVarde(vtTallista, text, 1, 10);
    if (KopplingLv[2] == k) return FelaktigtVarde(vtHeltalEllerTomt, text, 1, 50);
    return false;
}

TLevAdresser HamtaLeverantorsadresser(const QString &lvId)
{
    TLevAdresser a;
    for (int i = 1; i <= 2 * AntalLevEpost; ++i)
        a[i] = i <= AntalLevEpost ? HamtaEpost(Agare, lvId, i) : HamtaUrl(Agare, lvId, Adressnummer(i));
    return a;
}

QList<TPost> Leverantorsadressrader(const QString &lvId, const TLevAdresser &adresser)
{
    QList<TPost> rader;
    for (int i = 1; i <= 2 * AntalLevEpost; ++i)
        if (const std::optional<TPost> rad = Urlrad(Agare, lvId, Adresstyp(i), Adressnummer(i), Normerad(adresser[i])))
            rader << *rad;
    return rader;
}

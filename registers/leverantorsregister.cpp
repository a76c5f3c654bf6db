#include "registers/leverantorsregister.h"

#include "core/data/kopplade.h"
#include "core/settings/deffiler.h"
#include "core/toolbox/strangrutiner.h"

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

// Each table in turn: one that fails is reported and the rest still run.
void Steg(const std::function<void()> &gor)
{
    try {
        gor();
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
    }
}

QList<TPost> Adressrader(const QString &lvId)
{
    QList<TPost> rader;
    GaIgenomPoster(tbURL, ixPrimar, Nyckel(Agare, lvId), [&rader](const TPost &rad) {
        rader << rad;
        return true;
    });
    return rader;
}

// Index 1..6 of a row the window shows; 0 for any other row of the supplier.
int Adressindex(const TPost &rad)
{
    const int nr = rad[fURL::Nr].toInt();
    if (nr < 1 || nr > AntalLevEpost) return 0;
    if (rad[fURL::Typ] == u"M") return nr;
    if (rad[fURL::Typ] == u"U") return nr + AntalLevEpost;
    return 0;
}

// A journal linked to the old id and to the new one already would get its
// link twice, which the key of TSLEV.DB forbids: the old link goes, so the
// re-key leaves the journal one link and never stops half-way.
void TaBortDubbellankar(const QString &gammal, const QString &ny)
{
    QStringList ider;
    GaIgenomPoster(tbTsLev, ixSekundar, gammal, [&ider](const TPost &rad) {
        ider << rad[fTsLev::TsId];
        return true;
    });
    TPost post;
    for (const QString &tsId : std::as_const(ider))
        if (SokPost(tbTsLev, ixPrimar, Nyckel(tsId, ny), post)) TaBortPoster(tbTsLev, ixPrimar, Nyckel(tsId, gammal));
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

AdressUtfall SparaLeverantorsadresser(const QString &gammalId, const QString &nyttId, const TLevAdresser &laddade,
                                      const TLevAdresser &visade)
{
    const TabellSparr sparr(tbURL);
    TLevAdresser lagrade;
    QList<TPost> ovriga;  // rows of the supplier the window does not show
    for (const TPost &rad : Adressrader(gammalId)) {
        const int i = Adressindex(rad);
        if (i > 0)
            lagrade[i] = Normerad(rad[fURL::Adress]);
        else
            ovriga << rad;
    }
    TLevAdresser nya = lagrade;
    AdressUtfall utfall = auSparat;
    for (int i = 1; i <= 2 * AntalLevEpost; ++i) {
        const QString min = Normerad(visade[i]);
        const QString fore = Normerad(laddade[i]);
        if (min == fore) continue;
        if (lagrade[i] != fore && lagrade[i] != min) utfall = auKrock;
        nya[i] = min;
    }
    if (utfall == auKrock) nya = lagrade;
    if (nya == lagrade && gammalId == nyttId) return utfall;
    // Rows left under the new id belong to no supplier (the id was free).
    if (nyttId != gammalId) TaBortPoster(tbURL, ixPrimar, Nyckel(Agare, nyttId));
    TaBortPoster(tbURL, ixPrimar, Nyckel(Agare, gammalId));
    for (TPost rad : std::as_const(ovriga)) {
        rad[fURL::Id] = nyttId;
        LaggTillPost(tbURL, rad);
    }
    for (int i = 1; i <= 2 * AntalLevEpost; ++i) SparaUrl(Agare, nyttId, Adresstyp(i), Adressnummer(i), nya[i]);
    return utfall;
}

QList<QStringList> LeverantorensTidskrifter(const QString &lvId)
{
    QStringList ider;
    if (lvId.isEmpty()) return {};
    GaIgenomPoster(tbTsLev, ixSekundar, lvId, [&ider](const TPost &rad) {
        ider << rad[fTsLev::TsId];
        return true;
    });
    QList<QStringList> rader;
    for (const QString &id : std::as_const(ider)) {
        TPost ts;
        if (!SokPost(tbTsReg, ixPrimar, id, ts)) continue;
        QStringList celler;
        for (int k = 1; k <= FaltAntal(tbTsReg); ++k) celler << ts[k];
        rader << celler;
    }
    return rader;
}

void AndraLeverantorsId(const QString &gammal, const QString &ny)
{
    if (gammal.isEmpty() || gammal == ny) return;
    // AndraKopplade counts its field from 0.
    Steg([&] {
        TaBortDubbellankar(gammal, ny);
        AndraKopplade(tbTsLev, ixSekundar, kaAndra, fTsLev::LvId - 1, gammal, ny);
    });
    Steg([&] { AndraKopplade(tbPrelRekl, ixIngen, kaAndra, fPrelRekl::LvId - 1, gammal, ny); });
    Steg([&] { AndraKopplade(tbRekl, ixSekundar, kaAndra, fRekl::LvId - 1, gammal, ny); });
    // An order names its supplier as a claim does.
    Steg([&] { AndraKopplade(tbBestall, ixIngen, kaAndra, fBestall::LvId - 1, gammal, ny); });
}

void TaBortLeverantorsLankar(const QString &lvId)
{
    if (lvId.isEmpty()) return;
    Steg([&] { AndraKopplade(tbTsLev, ixSekundar, kaTaBort, fTsLev::LvId - 1, lvId, {}); });
    Steg([&] { AndraKopplade(tbPrelRekl, ixIngen, kaAndra, fPrelRekl::LvId - 1, lvId, {}); });
    Steg([&] { AndraKopplade(tbRekl, ixSekundar, kaAndra, fRekl::LvId - 1, lvId, {}); });
    Steg([&] { AndraKopplade(tbBestall, ixIngen, kaAndra, fBestall::LvId - 1, lvId, {}); });
    Steg([&] { TaBortPoster(tbURL, ixPrimar, Nyckel(Agare, lvId)); });
}

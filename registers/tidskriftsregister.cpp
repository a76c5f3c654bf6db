#include "registers/tidskriftsregister.h"

#include "core/data/kopplade.h"
#include "core/data/tabellsteg.h"
#include "core/data/tabellkatalog.h"

#include <exception>
#include <functional>

namespace {

// Where a table keeps a journal id: field `falt`, the leading field of
// `index` (ixIngen: found by walking the whole table).
struct Tsfalt {
    int tabell, index, falt;
};

// The workflow rows that follow a journal's id, then its old volumes.
constexpr Tsfalt Kaskad[] = {
    {tbTsLan, ixPrimar, fTsLan::TsId},          {tbRekl, ixPrimar, fRekl::TsId},
    {tbReklData, ixPrimar, fReklData::TsId},    {tbAnKom, ixPrimar, fAnKom::TsId},
    {tbPsTsCirk, ixSekundar, fPsTsCirk::TsId},  {tbPsTsDir, ixSekundar, fPsTsDir::TsId},
    {tbPrelRekl, ixIngen, fPrelRekl::TsId},     {tbGaReg, ixPrimar, fGaReg::TsId},
};

// Tables whose primary key holds the journal id: re-keying a row there
// fails when its new key is taken already.
constexpr Tsfalt Nyckeltabeller[] = {
    {tbTsLan, ixPrimar, fTsLan::TsId},          {tbRekl, ixPrimar, fRekl::TsId},
    {tbReklData, ixPrimar, fReklData::TsId},    {tbAnKom, ixPrimar, fAnKom::TsId},
    {tbPsTsCirk, ixSekundar, fPsTsCirk::TsId},  {tbPsTsDir, ixSekundar, fPsTsDir::TsId},
    {tbGaReg, ixPrimar, fGaReg::TsId},          {tbDagAnkom, ixIngen, fDagAnkom::TsId},
};

// Every row of the table whose journal field equals `tsId`.
QList<TPost> RaderMed(const Tsfalt &t, const QString &tsId)
{
    QList<TPost> rader;
    TPost post;
    if (t.index != ixIngen) {
        GaIgenomPoster(t.tabell, t.index, tsId, [&rader](const TPost &rad) {
            rader << rad;
            return true;
        });
        return rader;
    }
    for (bool slut = ForstaPost(t.tabell, ixPrimar, post); !slut && fmDBAnrop->tabell(t.tabell).harRad();
         slut = NastaPost(t.tabell, ixPrimar, post))
        if (post[t.falt] == tsId) rader << post;
    return rader;
}

// True when a row of `gammal` would take a key that another row holds.
bool NyckelKrock(const Tsfalt &t, const QString &gammal, const QString &ny)
{
    const OppenTabell oppen(t.tabell);
    TPost annan;
    for (TPost rad : RaderMed(t, gammal)) {
        rad[t.falt] = ny;
        if (SokPost(t.tabell, ixPrimar, Primarnyckel(t.tabell, rad), annan)) return true;
    }
    return false;
}

// Writes the new id into the day-arrival rows of the old one. The id is
// part of the primary key, which a walk that changes it would jump along,
// so the rows are gathered first and each is found again by its key.
void FlyttaDagankomster(const QString &gammal, const QString &ny)
{
    const Tsfalt t{tbDagAnkom, ixIngen, fDagAnkom::TsId};
    const TabellSparr sparr(tbDagAnkom);
    for (TPost rad : RaderMed(t, gammal)) {
        const QString nyckel = Primarnyckel(tbDagAnkom, rad);
        rad[fDagAnkom::TsId] = ny;
        SkrivOmPost(tbDagAnkom, ixPrimar, nyckel, rad);
    }
}

// Deletes the journal's tables of contents: each one's lines, then its head row.
void TaBortInnehall(const QString &tsId)
{
    const TabellSparr info(tbTocInfo);
    TPost post;
    while (SokPost(tbTocInfo, ixSekundar, tsId, post)) {
        if (!post[fTocInfo::Id].isEmpty()) TaBortPoster(tbTocData, ixPrimar, post[fTocInfo::Id]);
        // Only the lines' table has moved: the head row is still the current one.
        PostAtgard(tbTocInfo, pmTaBort);
    }
}

// The key prefix of the journal's rows in a link table.
QString Agare(int tabell, const QString &tsId)
{
    return tabell == tbURL ? Nyckel("TS", tsId) : tsId;
}

}  // namespace

void ErsattLankrader(int tabell, const QString &agare, const QList<TPost> &rader)
{
    const TabellSparr sparr(tabell);
    if (!agare.isEmpty()) TaBortPoster(tabell, ixPrimar, agare);
    for (const TPost &rad : rader) LaggTillPost(tabell, rad);
}

void LagraTidskriftLankar(const QString &gammal, const QString &ny, const TTidskriftLankar &lankar)
{
    AllaSteg steg;
    for (int tabell : TidskriftLanktabeller) {
        steg([&] {
            if (ny != gammal) ErsattLankrader(tabell, Agare(tabell, ny), {});
            ErsattLankrader(tabell, Agare(tabell, gammal), lankar.Rader.value(tabell));
            if (tabell == tbURL)
                for (int n = 1; n <= 5; ++n) SparaUrl("TS", ny, "U", n, lankar.Url.value(n - 1));
        });
    }
}

void TaBortTidskriftLankar(const QString &tsId)
{
    AllaSteg steg;
    for (int tabell : TidskriftLanktabeller) steg([&] { ErsattLankrader(tabell, Agare(tabell, tsId), {}); });
}

bool TidskriftNyckelKrock(const QString &gammal, const QString &ny)
{
    if (gammal.isEmpty() || gammal == ny) return false;
    for (const Tsfalt &t : Nyckeltabeller)
        if (NyckelKrock(t, gammal, ny)) return true;
    return false;
}

void AndraTidskriftKopplade(int mode, const QString &gammal, const QString &ny)
{
    if (gammal.isEmpty()) return;
    AllaSteg steg;
    // AndraKopplade counts its field from 0.
    for (const Tsfalt &t : Kaskad) steg([&] { AndraKopplade(t.tabell, t.index, mode, t.falt - 1, gammal, ny); });
    if (mode == kaTaBort) {
        steg([&] { AndraKopplade(tbDagAnkom, ixIngen, kaTaBort, fDagAnkom::TsId - 1, gammal, {}); });
        // An order outlives its journal; it only stops naming it.
        steg([&] { AndraKopplade(tbBestall, ixIngen, kaAndra, fBestall::TsId - 1, gammal, {}); });
        steg([&] { TaBortInnehall(gammal); });
        return;
    }
    steg([&] { FlyttaDagankomster(gammal, ny); });
    steg([&] { AndraKopplade(tbBestall, ixIngen, mode, fBestall::TsId - 1, gammal, ny); });
    steg([&] { AndraKopplade(tbTocInfo, ixSekundar, mode, fTocInfo::TsId - 1, gammal, ny); });
}

#include "registers/tidskriftsregister.h"

#include "core/data/kopplade.h"
#include "core/data/tabellsteg.h"
#include "core/data/tabellkatalog.h"
#include "core/settings/deffiler.h"

namespace {

// Where a table keeps a journal id: field `falt`, the leading field of
// `index` (ixIngen: found by walking the whole table).
struct Tsfalt {
    int tabell, index, falt;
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

}  // namespace

bool TidskriftNyckelKrock(const QString &gammal, const QString &ny)
{
    if (gammal.isEmpty() || gammal == ny) return false;
    for (const Tsfalt &t : Nyckeltabeller)
        if (NyckelKrock(t, gammal, ny)) return true;
    return false;
}

QList<QStringList> LankadeTidskrifter(int lanktabell, const QString &id)
{
    if (id.isEmpty()) return {};
    QStringList ider;
    GaIgenomPoster(lanktabell, ixSekundar, id, [&ider](const TPost &rad) {
        ider << rad[fRegister::Id];
        return true;
    });
    QList<QStringList> rader;
    for (const QString &tsId : std::as_const(ider)) {
        TPost ts;
        if (!SokPost(tbTsReg, ixPrimar, tsId, ts)) continue;
        QStringList celler;
        for (int k = 1; k <= FaltAntal(tbTsReg); ++k) celler << ts[k];
        rader << celler;
    }
    return rader;
}

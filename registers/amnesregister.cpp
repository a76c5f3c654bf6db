#include "registers/amnesregister.h"

#include "core/data/dbanrop.h"
#include "core/data/kopplade.h"
#include "core/settings/deffiler.h"

namespace {

// A journal that has the old code and the new one already would get the
// subject twice, which the key of TSAMNE.DB forbids: the old link goes, so
// the re-key leaves the journal one link and never stops half-way.
void TaBortDubbellankar(const QString &gammal, const QString &ny)
{
    QStringList ider;
    GaIgenomPoster(tbTsAmne, ixSekundar, gammal, [&ider](const TPost &rad) {
        ider << rad[fTsAmne::TsId];
        return true;
    });
    TPost post;
    for (const QString &tsId : std::as_const(ider))
        if (SokPost(tbTsAmne, ixPrimar, Nyckel(tsId, ny), post))
            TaBortPoster(tbTsAmne, ixPrimar, Nyckel(tsId, gammal));
}

}  // namespace

QList<QStringList> AmnetsTidskrifter(const QString &amKod)
{
    if (amKod.isEmpty()) return {};
    QStringList ider;
    GaIgenomPoster(tbTsAmne, ixSekundar, amKod, [&ider](const TPost &rad) {
        ider << rad[fTsAmne::TsId];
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

void AndraAmneskod(const QString &gammal, const QString &ny)
{
    if (gammal.isEmpty() || gammal == ny) return;
    TaBortDubbellankar(gammal, ny);
    AndraKopplade(tbTsAmne, ixSekundar, kaAndra, fTsAmne::AmKod - 1, gammal, ny);
}

void TaBortAmnesLankar(const QString &amKod)
{
    if (amKod.isEmpty()) return;
    AndraKopplade(tbTsAmne, ixSekundar, kaTaBort, fTsAmne::AmKod - 1, amKod, {});
}

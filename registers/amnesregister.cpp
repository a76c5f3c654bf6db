/*
 * Lists a subject's journals. It gathers the journal ids from the subject links by code, then
 * reads each journal by primary key into a row of its field texts.
 */
#include "registers/amnesregister.h"

#include "core/data/dbanrop.h"
#include "core/settings/deffiler.h"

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

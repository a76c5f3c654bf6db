/*
 * Builds the web order list newest first by walking TSBEST backwards from its last row, one
 * display line per row. A person's name is looked up only when the person id differs from the row
 * before, so repeated persons get a blank name column.
 */
#include "mail_intranet/intranetbestallning.h"

#include "core/data/dbanrop.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

QList<TWebBestallning> ListaWebBestallningar()
{
    QList<TWebBestallning> lista;
    // An empty table returns at once, so SistaPost is never called with no row to land on.
    if (AntalPoster(tbTsBest) == 0) return lista;
    QString forra;
    bool forst = true;
    const auto lagg = [&](const TPost &rad) {
        const QString tid = rad[fTsBest::Tid].left(14);
        const QString psId = rad[fTsBest::PsId].isEmpty() ? rad[fTsBest::Tid] : rad[fTsBest::PsId];
        QString namn;
        if (forst || psId != forra) {
            TPost person;
            namn = SokPost(tbPsReg, ixPrimar, psId, person) ? person[fPsReg::Namn] : HamtaText(603);
        }
        lista << TWebBestallning{VansterJustera(namn, 30, u' ') + VansterJustera(tid, 20, u' ') + u'\\' + psId, psId};
        forra = psId;
        forst = false;
    };
    TPost rad;
    SistaPost(tbTsBest, ixPrimar, rad);
    lagg(rad);
    while (!ForegaendePost(tbTsBest, ixPrimar, rad)) lagg(rad);
    return lista;
}

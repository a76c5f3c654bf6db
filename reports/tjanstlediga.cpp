/*
 * Lists the persons whose on-leave slot holds text and turns that list into the lines of the list
 * print. The persons are read in the register's secondary-index order, within one read run.
 */
#include "reports/tjanstlediga.h"

#include "core/data/dbanrop.h"
#include "core/settings/deffiler.h"
#include "core/toolbox/strangrutiner.h"

namespace {
constexpr int LedigSlot = 6;
}

bool HarTjanstledigFalt()
{
    return KopplingPs[LedigSlot] > 0;
}

QList<TTjanstledig> ListaTjanstlediga()
{
    QList<TTjanstledig> poster;
    // Without the slot there is nothing to read, so the person table is not even opened and the
    // list is empty.
    if (!HarTjanstledigFalt()) return poster;
    OppnaTabell(tbPsReg);
    // What the run reads is one state, its files' locks taken once.
    const LasKorning korning({tbPsReg});
    TPost ps;
    for (bool slut = ForstaPost(tbPsReg, ixSekundar, ps); !slut; slut = NastaPost(tbPsReg, ixSekundar, ps)) {
        const QString ledig = SlotVarde(ps, KopplingPs, LedigSlot);
        // A field holding only trailing blanks counts as not on leave and gives no line.
        if (TrimHoger(ledig).isEmpty()) continue;
        // The id is added to the end of the text and also kept in its own field, so a caller never
        // has to split it back out of the line.
        poster.append({VansterJustera(ps[fPsReg::Namn], 30, u' ') + VansterJustera(ledig, 40, u' ') + u'\\' +
                           ps[fPsReg::PsId],
                       ps[fPsReg::PsId]});
    }
    return poster;
}

QStringList Tjanstledigutskrift(const QString &rubrik, const QString &underrubrik,
                                const QList<TTjanstledig> &poster)
{
    QStringList rader{rubrik.toUpper(), " ", " ", " ", " ", underrubrik};
    for (const TTjanstledig &p : poster) rader << p.Text;
    return rader;
}

/*
 * Holds the window-free rules of the template editors and of the claim template choice. These
 * cover each editor's configuration and heading, line cutting, catalogue codes, and the choice
 * dialog's entries and lookups. An entry starts with its template number right-aligned in two,
 * which both MallnummerIPost and HittaMallpost rely on.
 */
#include "reports/mallredigering.h"

#include "core/data/dbanrop.h"
#include "core/templates/brevmall.h"
#include "core/templates/mallfalt.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

TMallEditor MallEditor(int sort)
{
    switch (sort) {
    case msRekl: return {msRekl, AntalReklMallar, SektionerRekl, 7};
    case msCirk: return {msCirk, 5, SektionerCirk, 6};
    // Any kind other than msRekl or msCirk gets the claim editor, with one template.
    default: return {msKrav, 1, SektionerKrav, 647};
    }
}

QString MallRubrik(int sort)
{
    const QString namn = HamtaText(MallEditor(sort).Namntext);
    return HamtaText(txRedigeraMall) + ' ' + (HamtaText(txSprakkod) == u"T" ? namn : namn.toLower());
}

bool KortaMallrad(QString &rad)
{
    // Trailing blanks do not count, and only the first MergeBredd characters are measured.
    if (TrimHoger(rad.left(MergeBredd)).size() <= MallRadBredd) return false;
    rad = rad.left(MallRadBredd);
    return true;
}

QString KatalogKod(const QString &rad)
{
    return TrimHoger(rad.left(KodBredd));
}

QStringList ListaReklamationsmallar()
{
    QStringList poster;
    for (int nr = 1; nr <= AntalReklMallar; ++nr) {
        QString beskrivning;
        QStringList rader;
        LasSkrivBrevmall(lsLas, msRekl, nr, ValKapacitet, beskrivning, rader);
        // Templates with a blank description are left out; template 3 with description X gives " 3
        // X".
        if (!TrimHoger(beskrivning).isEmpty()) poster << HogerJustera(QString::number(nr), 2, u' ') + ' ' + beskrivning;
    }
    return poster;
}

int MallnummerIPost(const QString &post)
{
    return LedandeTal(TrimVanster(post));
}

int HittaMallpost(const QStringList &poster, const QString &mallNr)
{
    // "3" and " 3 " both become " 3", which matches the entry for template 3.
    const QString nyckel = HogerJustera(TrimVanster(TrimHoger(mallNr)), 2, u' ');
    for (qsizetype i = 0; i < poster.size(); ++i)
        if (poster[i].left(2) == nyckel) return int(i);
    return -1;
}

TPrelReklVisning LasPrelReklVisning(const QString &lopNr)
{
    TPrelReklVisning v;
    TPost rad;
    // An empty number or an unknown claim returns Finns false with every text empty, and a missing
    // journal leaves Titel empty.
    if (lopNr.isEmpty() || !SokPost(tbPrelRekl, ixPrimar, lopNr, rad)) return v;
    v.Finns = true;
    v.Hanvisning = TrimHoger(rad[fPrelRekl::Hanvisning]);
    v.MallNr = TrimHoger(rad[fPrelRekl::MallNr]);
    TPost post;
    v.Leverantor = SokPost(tbLvReg, ixPrimar, rad[fPrelRekl::LvId], post) ? TrimHoger(post[fLvReg::Namn])
                                                                          : HamtaText(txUppgiftSaknas);
    if (SokPost(tbTsReg, ixPrimar, rad[fPrelRekl::TsId], post)) v.Titel = TrimHoger(post[fTsReg::Titel]);
    return v;
}

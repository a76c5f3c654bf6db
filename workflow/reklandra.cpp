/*
 * Builds and edits the on-screen list of preliminary claims from PRELREKL.DB. Bygg fills liRekl
 * with a heading per supplier followed by its claim lines, and cbLev with one entry per heading.
 * It also fills Kallor with one entry per liRekl line, empty for headings, naming the table row a
 * claim line came from. TaBort and AndraMall check under the table lock that the row still holds
 * the same journal and designation before changing it. They then mend liRekl and Kallor in place,
 * so both lists must keep the same length and order.
 */
#include "workflow/reklandra.h"

#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

#include <algorithm>

namespace {

// Width a supplier heading is filled to with '-' before its "\" and id.
constexpr int RadBredd = 70;

QString LopNrText(const QString &lopNr)
{
    // Example: "7 " becomes "00007", the form Kor stores, so list lines match the table keys.
    return TrimHoger(lopNr).rightJustified(5, u'0');
}

}  // namespace

bool ArRubrikrad(const QString &rad)
{
    return rad.startsWith(QStringLiteral("-----"));
}

QString RadId(const QString &rad)
{
    // Takes at most 15 characters after the last "\": a heading's supplier id or a claim line's
    // running number. A line without "\" yields its own start.
    return TrimHoger(rad.mid(rad.lastIndexOf(u'\\') + 1).left(15));
}

QString ReklRubrikrad(const QString &lvNamn, const QString &lvId)
{
    // Example: name "Bok" and id "12" give "----- Bok " filled with '-' to 70 characters, then
    // "\12"; ArRubrikrad knows it by the leading dashes.
    return VansterJustera(QStringLiteral("----- ") + lvNamn + ' ', RadBredd, u'-') + '\\' + lvId;
}

QString ReklRad(const TPost &prel, const QString &titel)
{
    // Columns are journal id 6, title 31 plus a space, designation 16, previous claim 9, copies 8
    // and template 5, then "\" and the running number.
    return VansterJustera(TrimHoger(prel[fPrelRekl::TsId]), 6, u' ') + VansterJustera(titel, 31, u' ') + ' ' +
           VansterJustera(TrimHoger(prel[fPrelRekl::Hanvisning]), 16, u' ') +
           VansterJustera(TrimHoger(prel[fPrelRekl::ForraKrav]), 9, u' ') +
           VansterJustera(TrimHoger(prel[fPrelRekl::Exemplar]), 8, u' ') +
           VansterJustera(TrimHoger(prel[fPrelRekl::MallNr]), 5, u' ') + '\\' + LopNrText(prel[fPrelRekl::LopNr]);
}

bool HittaReklRad(const TReklRadKalla &kalla, TPost &post)
{
    // The number alone is not enough, because a run since Bygg empties the table and restarts
    // numbers at 00001, so journal and designation must match as well. Heading sources have an
    // empty number and never match.
    return !kalla.LopNr.isEmpty() && SokPost(tbPrelRekl, ixPrimar, kalla.LopNr, post) &&
           TrimHoger(post[fPrelRekl::TsId]) == kalla.TsId && TrimHoger(post[fPrelRekl::Hanvisning]) == kalla.Hanvisning;
}

void TReklAndra::Bygg()
{
    liRekl.clear();
    Kallor.clear();
    cbLev.clear();
    // Starting from "\x01" makes the first row open a heading even with an empty supplier id.
    // After that, a heading opens at each change of supplier id in running-number order.
    QString forraLev = QStringLiteral("\x01");
    TPost prel;
    for (bool slut = ForstaPost(tbPrelRekl, ixPrimar, prel); !slut; slut = NastaPost(tbPrelRekl, ixPrimar, prel)) {
        const QString lvId = TrimHoger(prel[fPrelRekl::LvId]);
        if (lvId != forraLev) {
            forraLev = lvId;
            TPost lev;
            const bool finns = !lvId.isEmpty() && SokPost(tbLvReg, ixPrimar, lvId, lev);
            // An unknown supplier gets the missing-data text and an empty id, so
            // HittaLeverantor("") finds the first such heading.
            const QString namn = finns ? TrimHoger(lev[fLvReg::Namn]) : HamtaText(txUppgiftSaknas);
            const QString id = finns ? lvId : QString();
            liRekl << ReklRubrikrad(namn, id);
            // The empty source keeps Kallor index-aligned with liRekl.
            Kallor << TReklRadKalla();
            cbLev << VansterJustera(namn, LvValBredd, u' ') + QStringLiteral(" \\") + id;
        }
        TPost ts;
        const QString tsId = TrimHoger(prel[fPrelRekl::TsId]);
        const QString titel = SokPost(tbTsReg, ixPrimar, tsId, ts) ? TrimHoger(ts[fTsReg::Titel]) : QString();
        liRekl << ReklRad(prel, titel);
        Kallor << TReklRadKalla{TrimHoger(prel[fPrelRekl::LopNr]), tsId, TrimHoger(prel[fPrelRekl::Hanvisning])};
    }
}

int TReklAndra::HittaLeverantor(const QString &lvId) const
{
    for (qsizetype i = 0; i < liRekl.size(); ++i)
        if (ArRubrikrad(liRekl[i]) && RadId(liRekl[i]) == lvId) return int(i);
    return -1;
}

bool TReklAndra::HarReklamation(const QList<int> &valda) const
{
    return std::any_of(valda.begin(), valda.end(),
                       [&](int i) { return i >= 0 && i < liRekl.size() && !ArRubrikrad(liRekl[i]); });
}

bool TReklAndra::TaBort(QList<int> valda)
{
    // Highest index first, so removing a line never shifts the indexes still to come.
    std::sort(valda.begin(), valda.end(), std::greater<int>());
    bool hela = true;
    for (int i : valda) {
        if (i < 0 || i >= liRekl.size() || ArRubrikrad(liRekl[i])) continue;
        const TReklRadKalla kalla = Kallor[i];
        {
            // The lock covers only the check and the delete of this one row.
            const TabellSparr sparr(tbPrelRekl);
            TPost post;
            if (!HittaReklRad(kalla, post)) {
                // A row gone or changed elsewhere stays in the list and makes the result false;
                // the other rows are still removed.
                hela = false;
                continue;
            }
            TaBortPoster(tbPrelRekl, ixPrimar, kalla.LopNr);
        }
        // A heading stays even when its last claim goes.
        liRekl.removeAt(i);
        Kallor.removeAt(i);
    }
    return hela;
}

bool TReklAndra::AndraMall(int rad, int mallNr)
{
    // A heading or an index outside the list has nothing to change, which counts as done.
    if (rad < 0 || rad >= liRekl.size() || ArRubrikrad(liRekl[rad])) return true;
    // At most two digits: 123 is stored as "12".
    const QString nr = QString::number(mallNr).left(2);
    {
        const TabellSparr sparr(tbPrelRekl);
        TPost post;
        // When the row is gone or changed, false is returned and neither the table nor the list is
        // touched.
        if (!HittaReklRad(Kallor[rad], post)) return false;
        post[fPrelRekl::MallNr] = nr;
        SkrivOmPost(tbPrelRekl, ixPrimar, Kallor[rad].LopNr, post);
    }
    // Only the template field of the line is replaced; for example, 7 goes in as "7  " at
    // ReklMallKolumn.
    liRekl[rad] = ErsattPaPosition(liRekl[rad], VansterJustera(nr + ' ', 3, u' '), ReklMallKolumn);
    return true;
}

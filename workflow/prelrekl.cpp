/*
 * Chooses which issues of each journal to claim, prints them per supplier and refills PRELREKL.DB
 * with them. Kor gets the journals from ValjTidskrifter and loads each one's arrival list.
 * ValjReklamationer picks item indexes by comparing Dagnummer day numbers, and Kor passes each
 * pick to Reklamera. Reklamera prints the line through PNORub and FNSidKontroll and adds the row
 * built by BildaPrelReklRad. The current supplier, the page and the row counters stay in the
 * object between these calls, so Reklamera only works inside a Kor run.
 */
#include "workflow/prelrekl.h"

#include "core/data/kopplade.h"
#include "core/print/funkprn.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/templates/mallfalt.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

#include <QCollator>
#include <QDate>
#include <QLocale>
#include <algorithm>
#include <optional>

namespace {

// Width a title is wrapped to; the title sits between column 6 and the designation at column 40.
constexpr int TitelBredd = 32;
// Widths of the journal id and supplier id in a ValjTidskrifter row; Kor cuts them back out at
// offsets 50 and 60.
constexpr int TsIdBredd = 10;
constexpr int LvIdBredd = 15;

bool HarDatum(const TAnkomstPost &post)
{
    return !TrimHoger(post.AnkDatum).isEmpty();
}

// Only the first character of the status decides; ValjReklamationer treats "0" as not yet claimed,
// "2" as claimed, and any status above "0" as dealt with.
QString Status1(const TAnkomstPost &post)
{
    return post.Status.left(1);
}

// Each count is read by its leading number: "1" arrived of "2" expected is short, "2" of "2" is
// not.
bool Kort(const TAnkomstPost &post)
{
    return LedandeTal(post.ExAnkomna) < LedandeTal(post.ExForvantade);
}

// Positions are counted from the left margin, so the column numbers used below do not depend on
// VansterMarginal.
QString Kolumn(int kolumn)
{
    return PositionsText(VansterMarginal + kolumn);
}

}  // namespace

double Dagnummer(const QString &datum)
{
    // A whitespace-only date also gives 0. Example: "20240315" gives 2024 × 365 + 3 × 30 + 15 =
    // 738865.
    if (datum.trimmed().isEmpty()) return 0;
    return double(LedandeTal(datum.mid(0, 4))) * 365 + double(LedandeTal(datum.mid(4, 2))) * 30 +
           double(LedandeTal(datum.mid(6, 2)));
}

double Reklintervall(const QString &volPerAr, const QString &nrPerVol)
{
    // Example: 1 volume a year of 12 issues gives 365 / 12 ≈ 30.4 days; a count of 0 makes the
    // product 0, hence 365 days.
    const double produkt = double(LedandeTal(volPerAr)) * double(LedandeTal(nrPerVol));
    return 365 / (produkt == 0 ? 1 : produkt);
}

double Reklrespit(double intervall)
{
    // Example: 30.4 days gets 15; 26 issues a year (14.04 days) gets 7.02; 52 issues a year (7.02
    // days) gets 5.
    if (intervall > 30) return 15;
    if (intervall >= 10) return intervall / 2;
    return 5;
}

TReklLeverantor ReklLeverantor(const TPost &lev)
{
    TReklLeverantor r;
    r.LvId = TrimHoger(lev[fLvReg::LvId]);
    r.Namn = TrimHoger(lev[fLvReg::Namn]);
    QStringList mallar;
    const QString falt = SlotVarde(lev, KopplingLv, 1);
    // Slot 1 is a comma list of the first template, then the repeat template. "3,10" gives 3 and
    // 10, "4" gives 4 for both, and ",5" gives 1 and 5. A blank slot keeps both defaults.
    if (!falt.trimmed().isEmpty() && DelaKommalista(falt, mallar) > 0) {
        const QString forsta = mallar.value(0).trimmed();
        r.ForstaMall = forsta.isEmpty() ? QStringLiteral("1") : forsta;
        const QString upprepad = mallar.size() > 1 ? mallar.value(1).trimmed() : r.ForstaMall;
        r.UpprepadMall = upprepad.isEmpty() ? QStringLiteral("1") : upprepad;
    }
    // A blank slot 2 keeps StandardTroskel; otherwise its leading number becomes the threshold.
    const QString troskel = SlotVarde(lev, KopplingLv, 2).trimmed();
    if (!troskel.isEmpty()) r.Troskel = LedandeTal(troskel);
    return r;
}

TReklLeverantor LasReklLeverantor(const QString &lvId)
{
    TPost lev;
    if (lvId.isEmpty() || !SokPost(tbLvReg, ixPrimar, lvId, lev)) {
        TReklLeverantor r;
        r.Namn = QStringLiteral(" ");
        return r;
    }
    return ReklLeverantor(lev);
}

QString SenasteReklDatum(const QString &tsId, const TAnkomstPost &post)
{
    TPost rekl;
    // The REKL.DB key is the journal id joined with the same volume-and-issue key that
    // BildaPrelReklRad stores as the designation; left(8) keeps the YYYYMMDD part Dagnummer reads.
    const QString nyckel = Reklamationsnyckel(TrimHoger(post.Volym), TrimHoger(post.Nummer));
    if (SokPost(tbRekl, ixPrimar, Nyckel(tsId, nyckel), rekl) && !TrimHoger(rekl[fRekl::ReklDatum]).isEmpty())
        return TrimHoger(rekl[fRekl::ReklDatum]).left(8);
    return TrimHoger(post.AnkDatum).left(8);
}

QList<int> ValjReklamationer(const TAnkomstlista &lista, double idag, int troskel,
                             const std::function<QString(int)> &reklDatum)
{
    QList<int> valda;
    const int antal = int(lista.size());
    // sist is the last item with an arrival date, or -1 when nothing has arrived.
    int sist = -1;
    for (int i = antal - 1; i >= 0; --i)
        if (HarDatum(lista[i])) {
            sist = i;
            break;
        }
    // n is one past the last item that has arrived or has a status above "0", so it is the first
    // item not yet dealt with; when sist ≥ 0, n ≥ sist + 1.
    int n = 0;
    for (int i = antal - 1; i >= 0; --i)
        if (HarDatum(lista[i]) || Status1(lista[i]) > QStringLiteral("0")) {
            n = i + 1;
            break;
        }

    // Only items up to the last arrival are tested as short. An empty status is neither "0" nor
    // "2" and is never picked here. Thanks to the &&, reklDatum is called only for claimed items.
    for (int i = 0; i <= sist; ++i) {
        const TAnkomstPost &p = lista[i];
        if (!Kort(p)) continue;
        if (Status1(p) == u"0")
            valda << i;
        else if (Status1(p) == u"2" && idag - Dagnummer(reklDatum(i)) > troskel)
            valda << i;
    }
    // When nothing has arrived there is no date to count a due day from, so the first item is
    // picked whatever its status.
    if (sist < 0) {
        if (antal > 0) valda << 0;
        return valda;
    }
    // n == antal means every item is dealt with and nothing further is expected.
    if (n < antal) {
        const TAnkomstPost &p = lista[n];
        const double intervall = Reklintervall(p.VolPerAr, p.NrPerVol);
        // Item n's due day is the last arrival's day, plus one interval per item between them,
        // plus one for item n itself, plus the grace. Example: last arrival on day D at index 4, n
        // = 6, a 30.4-day interval: D + 30.4 + 30.4 + 15 = D + 75.8.
        const double forfallen = Dagnummer(lista[sist].AnkDatum) + (n - sist - 1) * intervall + intervall +
                                 Reklrespit(intervall);
        // n is above every index the loop picked, so the list stays ascending.
        if (forfallen < idag) valda << n;
    }
    return valda;
}

bool AllaAr(const QString &ar)
{
    return ar.contains(u'-');
}

QStringList ValjTidskrifter(const QString &fran, const QString &till)
{
    // An open end is 25 NUL or 25 U+FFFF characters, below or above every name. Names and ends are
    // padded to 25 and upper-cased, so the test ignores case and trailing blanks.
    const QString fRan = TrimHoger(fran).isEmpty() ? QString(LvNamnBredd, QChar(0))
                                                   : VansterJustera(TrimHoger(fran), LvNamnBredd, u' ').toUpper();
    const QString tIll = TrimHoger(till).isEmpty() ? QString(LvNamnBredd, QChar(0xffff))
                                                   : VansterJustera(TrimHoger(till), LvNamnBredd, u' ').toUpper();
    const QString ingenReklamation = HamtaText(39).toUpper();
    QStringList urval;
    TPost ts;
    for (bool slut = ForstaPost(tbTsReg, ixPrimar, ts); !slut; slut = NastaPost(tbTsReg, ixPrimar, ts)) {
        // A slot-3 count of 0 or less leaves the journal out, and so does a slot 8 equal to text
        // 39 when case is ignored.
        if (LedandeTal(TrimVanster(SlotVarde(ts, KopplingTs, 3))) <= 0) continue;
        if (TrimHoger(SlotVarde(ts, KopplingTs, 8)).toUpper() == ingenReklamation) continue;
        const QString tsId = TrimHoger(ts[fTsReg::TsId]);
        QString lvId;
        QString namn = QStringLiteral(" ");
        TPost lank;
        TPost lev;
        // Without a link or a supplier row, the journal is still listed under a blank name and an
        // empty supplier id.
        if (SokPost(tbTsLev, ixPrimar, tsId, lank) && SokPost(tbLvReg, ixPrimar, lank[fTsLev::LvId], lev)) {
            lvId = TrimHoger(lev[fLvReg::LvId]);
            namn = TrimHoger(lev[fLvReg::Namn]);
        }
        const QString jamfor = VansterJustera(namn, LvNamnBredd, u' ').toUpper();
        // The range is tested in code-unit order, while the sort below uses Swedish collation.
        if (QString::compare(jamfor, fRan) < 0 || QString::compare(jamfor, tIll) > 0) continue;
        // Layout: name at 0, title at 25, journal id at 50, supplier id at 60; Kor reads the ids
        // back by these offsets.
        urval << VansterJustera(namn, LvNamnBredd, u' ') + VansterJustera(TrimHoger(ts[fTsReg::Titel]), 25, u' ') +
                     VansterJustera(tsId, TsIdBredd, u' ') + VansterJustera(lvId, LvIdBredd, u' ');
    }
    QCollator kollator(QLocale(QLocale::Swedish, QLocale::Sweden));
    kollator.setCaseSensitivity(Qt::CaseInsensitive);
    // Sorting is on the first 50 characters (name and title); the stable sort keeps ties in the
    // order read from the journal table.
    std::stable_sort(urval.begin(), urval.end(),
                     [&](const QString &a, const QString &b) { return kollator.compare(a.left(50), b.left(50)) < 0; });
    return urval;
}

TPrelReklRad BildaPrelReklRad(const QString &tsId, const TAnkomstPost &post, const TReklLeverantor &lev,
                              const QString &forraKrav)
{
    TPrelReklRad r;
    // Status "2" marks an issue claimed before: it gets the previous claim date and the repeat
    // template. Any other status gets the first template and no date.
    const bool igen = Status1(post) == u"2";
    r.LvId = lev.LvId;
    r.TsId = tsId;
    r.Hanvisning = Reklamationsnyckel(TrimHoger(post.Volym), TrimHoger(post.Nummer));
    r.ForraKrav = igen ? forraKrav.left(8) : QString();
    // Example: 1 of 2 copies gives "1/2".
    r.Exemplar = (TrimHoger(post.ExAnkomna) + '/' + TrimHoger(post.ExForvantade)).left(7);
    // The whole number: template 10 stays 10.
    r.MallNr = (igen ? lev.UpprepadMall : lev.ForstaMall).left(2);
    return r;
}

int TPrelReklUtskrift::Kor(int satt, const QString &fran, const QString &till, const QString &ar,
                           const QString &idag)
{
    // What the run reads is one state, its files' locks taken once; the
    // screen waits for the clerk page by page and holds no table meanwhile.
    std::optional<LasKorning> lasning;
    // Table locks are taken for the printer and file modes only.
    if (satt != UtSkarm) lasning.emplace(std::initializer_list<int>{tbTsReg, tbTsLev, tbLvReg, tbAnKom, tbRekl});
    liSort = ValjTidskrifter(fran, till);
    // An empty m_ar turns off the year test in Reklamera.
    m_ar = AllaAr(ar) ? QString() : TrimHoger(ar);
    m_idag = idag;
    const double dag = Dagnummer(idag);

    UtskriftSatt = satt;
    // A failure here returns before PRELREKL.DB is touched and before the counters are reset.
    if (!StartaUtskrift(TypArbetslista) || !OppnaUtskrift(satt)) return -1;
    SidNr = 0;
    RadNr = 0;
    m_lopNr = 0;
    m_antal = 0;
    liLista.clear();
    Avbryt = false;
    try {
        // The lock, not an exclusive open: the claim step of another
        // workstation waits for it instead of failing.
        const TabellSparr sparr(tbPrelRekl);
        // Yesterday's list is replaced in one transaction: a run that is
        // killed or fails leaves it whole, and the claim letters never see
        // part of a list.
        fmDBAnrop->tabell(tbPrelRekl).iEnTransaktion([&] {
            TomTabell(tbPrelRekl);
            if (SattAntalSteg) SattAntalSteg(int(liSort.size()));
            // Starting from "\x01" makes the first journal open a new supplier, even when its
            // supplier id is empty.
            QString forraLev = QStringLiteral("\x01");
            // The loop stops before the next journal once Avbryt is set.
            for (qsizetype i = 0; i < liSort.size() && !Avbryt; ++i) {
                if (Steg) Steg(int(i));
                const QString &rad = liSort[i];
                const QString tsId = TrimHoger(rad.mid(50, TsIdBredd));
                const QString lvId = TrimHoger(rad.mid(60, LvIdBredd));
                TPost ts;
                if (!SokPost(tbTsReg, ixPrimar, tsId, ts)) continue;
                LaddaAnkomstlista(tsId, ts, liAnKom);
                // Rows sort by supplier name, so a supplier's journals come together and it is
                // read once per run of equal ids. Its heading waits in m_nyLeverantor until
                // Reklamera prints a claim, so a supplier with nothing to claim gets no page.
                if (lvId != forraLev) {
                    forraLev = lvId;
                    m_nyLeverantor = true;
                    m_lev = LasReklLeverantor(lvId);
                    m_lev.Namn = m_lev.Namn.left(60);
                }
                // The REKL.DB date is looked up only where needed: for ValjReklamationer's
                // threshold test and for the previous claim date Reklamera prints.
                const auto reklDatum = [&](int k) { return SenasteReklDatum(tsId, liAnKom[k]); };
                for (int k : ValjReklamationer(liAnKom, dag, m_lev.Troskel, reklDatum))
                    Reklamera(liAnKom[k], tsId, Status1(liAnKom[k]) == u"2" ? reklDatum(k) : QString());
            }
            if (Steg) Steg(int(liSort.size()));
        });
    } catch (const TabellFel &fel) {
        // A failed printer run cancels its job; the other modes close normally.
        StangUtskrift(satt == UtSkrivare ? int(UtAvbrytJobb) : satt);
        VisaTabellFel(fel);
        return -1;
    }
    // The last page built goes out here; a NySida result of 1 counts as a cancel.
    if (!Avbryt && SidNr > 0 && NySida(UtskriftSatt, liLista) == 1) Avbryt = true;
    // No sheet leaves the printer for a run that found nothing.
    StangUtskrift(satt == UtSkrivare && SidNr == 0 ? int(UtAvbrytJobb) : satt);
    // Counts the rows added, including those of a run cancelled part way.
    return m_antal;
}

// Starts liLista afresh as the next page. It holds the top margin, a title line with the date at
// column 63 and the page at 74, the supplier's name, and column headings at the columns Reklamera
// fills. RadNr then counts these lines.
void TPrelReklUtskrift::PNORub()
{
    liLista.clear();
    ++SidNr;
    for (int i = 0; i < ToppMarginal; ++i) liLista << QStringLiteral(" ");
    liLista << Kolumn(0) + VansterJustera(ComGlo.Namn, 31, u' ') + ' ' + VansterJustera(HamtaText(455), 30, u' ') +
                   Kolumn(63) + VisatDatum(m_idag) + Kolumn(74) + QString::number(SidNr);
    liLista << QStringLiteral(" ");
    liLista << Kolumn(0) + HamtaText(txLeverantor) + ": " + m_lev.Namn.left(45);
    liLista << QStringLiteral(" ") << QStringLiteral(" ");
    liLista << Kolumn(0) + HamtaText(199) + Kolumn(6) + HamtaText(txTitel) + Kolumn(40) + HamtaText(421) + Kolumn(55) +
                   HamtaText(157) + Kolumn(66) + HamtaText(552) + Kolumn(74) + HamtaText(txMall);
    RadNr = int(liLista.size());
}

void TPrelReklUtskrift::FNSidKontroll(int antal)
{
    // Example: with 62 lines a page, RadNr 60 and 3 lines to come, 63 > 62 starts a new page; 2
    // lines would still fit.
    if (RadNr + antal <= RaderPerSida) return;
    // After a cancel the full page is not output, but a heading is still built for the lines that
    // follow.
    if (!Avbryt && NySida(UtskriftSatt, liLista) == 1) Avbryt = true;
    PNORub();
}

void TPrelReklUtskrift::Reklamera(const TAnkomstPost &post, const QString &tsId, const QString &forraKrav)
{
    // The year test comes after ValjReklamationer, so an item of another year is neither printed
    // nor stored.
    if (!m_ar.isEmpty() && TrimHoger(post.Ar) != m_ar) return;
    if (m_nyLeverantor) {
        m_nyLeverantor = false;
        // The previous supplier's last page goes out first, so each supplier starts on its own
        // page.
        if (SidNr > 0 && NySida(UtskriftSatt, liLista) == 1) Avbryt = true;
        PNORub();
    }
    TPost ts;
    if (!SokPost(tbTsReg, ixPrimar, tsId, ts)) return;
    QStringList titel;
    Radbryt(TrimHoger(ts[fTsReg::Titel]), titel, TitelBredd);
    // An empty title still needs one line to carry the journal id and designation.
    if (titel.isEmpty()) titel << QString();
    // The blank separator and all title lines are kept together on one page.
    FNSidKontroll(int(titel.size()) + 1);
    liLista << QStringLiteral(" ");
    ++RadNr;

    const TPrelReklRad r = BildaPrelReklRad(tsId, post, m_lev, forraKrav);
    const QString hanvisning =
        (TrimHoger(post.Ar) + '/' + TrimHoger(post.Volym) + ':' + TrimHoger(post.Nummer)).left(25);
    QString rad = Kolumn(0) + tsId.left(6) + Kolumn(6) + titel[0].left(TitelBredd) + Kolumn(40) + hanvisning;
    // A long designation pushes the previous claim date to its right.
    if (!r.ForraKrav.isEmpty()) rad += Kolumn(std::max(55, 40 + int(hanvisning.size()) + 1)) + r.ForraKrav;
    rad += Kolumn(66) + r.Exemplar + Kolumn(74) + r.MallNr;
    liLista << rad;
    // Later title lines go under the title column; RadNr adds all title lines, the first one
    // included.
    for (qsizetype i = 1; i < titel.size(); ++i) liLista << Kolumn(6) + titel[i];
    RadNr += int(titel.size());

    TPost post14;
    // Numbers restart at 1 in each run, since the table was emptied, and follow print order; the
    // seventh row is "00007".
    post14[fPrelRekl::LopNr] = QString::number(++m_lopNr).rightJustified(5, u'0');
    post14[fPrelRekl::LvId] = r.LvId;
    post14[fPrelRekl::TsId] = r.TsId;
    post14[fPrelRekl::Hanvisning] = r.Hanvisning;
    post14[fPrelRekl::ForraKrav] = r.ForraKrav;
    post14[fPrelRekl::Exemplar] = r.Exemplar;
    post14[fPrelRekl::MallNr] = r.MallNr;
    LaggTillPost(tbPrelRekl, post14);
    ++m_antal;
}

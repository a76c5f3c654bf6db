/*
 * Prints, for each journal whose title is in Urval, a cost block and its readers per department
 * group, and then a summary page. SkrivTidskrift adds each journal's count and amounts to its
 * owner's item, and each group's readers and cost to that group's item. Both kinds of item live in
 * m_agare through Post, which keys them at 10 characters. SkrivSammanstallning prints every item
 * twice, first with journals and amounts, then with readers and reader costs, each list ending in
 * a sum line. With Detalj off only the summary page is printed, but the items are still filled.
 */
#include "reports/kostnadslista.h"

#include "core/print/funkprn.h"
#include "core/settings/deffiler.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

#include <optional>

namespace {

// Room for the circulation amount of a price below 1000 before the cost per reader at 51.
constexpr int KolumnCirkulation = 31;

// An amount with two decimals, left-aligned in 9.
QString VB(double belopp)
{
    // Two decimals are padded on the right to 9, and a longer amount is kept whole: 1234.5 gives
    // "1234.50" and two blanks.
    return QString::number(belopp, 'f', 2).leftJustified(9, u' ');
}

QString Tal(int tal, int bredd)
{
    return Hoger(QString::number(tal), bredd);
}

// Texts at their columns; a text that would run into the next column pushes
// that column one blank past its end, so a wide amount is neither cut nor
// drawn over.
QString Beloppsrad(const QList<QPair<int, QString>> &delar)
{
    QString rad;
    // Starting at -1 lets the first text sit at its own column, even column 0.
    int slut = -1;
    for (const auto &[kolumn, text] : delar) {
        const int plats = qMax(kolumn, slut + 1);
        const QString synlig = TrimHoger(text);
        rad += Kol(plats) + synlig;
        // A first text of 20 visible characters at column 0 ends at 20, so a text meant for column
        // 17 starts at 21.
        slut = plats + int(synlig.size());
    }
    return rad;
}

// The keys of a summary as its hidden sorted list holds them: in Swedish order.
QStringList SvenskOrdning(QStringList nycklar)
{
    SorteraNamn(nycklar);
    return nycklar;
}

}  // namespace

TKostnadslista::TKostnadslista() : TFastUtskrift(TypArbetslista, 282) {}

void TKostnadslista::PNORub()
{
    Standardrubrik(30);
    liLista << QStringLiteral(" ") << QStringLiteral(" ");
    RadNr = int(liLista.size());
    SattRubrikSlut();
}

int TKostnadslista::Skriv()
{
    for (int tabell : {tbPsReg, tbTsReg, tbPsTsCirk, tbPsTsDir}) OppnaTabell(tabell);
    // What the run reads is one state, its files' locks taken once; the
    // screen waits for the clerk page by page and holds no table meanwhile.
    std::optional<LasKorning> korning;
    if (Satt() != UtSkarm) korning.emplace(std::initializer_list<int>{tbPsReg, tbTsReg, tbPsTsCirk, tbPsTsDir});
    m_agare.clear();
    m_raknare = {};
    // With detail on, the journal blocks get a heading of their own, and the summary starts a new
    // page.
    if (Detalj) PNORub();
    QStringList idn;
    TPost ts;
    for (bool slut = ForstaPost(tbTsReg, ixSekundar, ts); !slut; slut = NastaPost(tbTsReg, ixSekundar, ts))
        if (Urval.Innehaller(ts[fTsReg::Titel])) idn << ts[fTsReg::TsId];
    int antal = 0;
    for (const QString &id : idn) {
        if (Avbryt) break;
        if (SokPost(tbTsReg, ixPrimar, id, ts)) {
            ++antal;
            SkrivTidskrift(ts);
        }
        // Progress counts the journals found, so a missing one does not advance it.
        if (Framsteg) Framsteg(antal);
    }
    if (!Avbryt && Detalj) MataUtSida();
    // A cancelled run prints no summary.
    if (!Avbryt) SkrivSammanstallning();
    return antal;
}

void TKostnadslista::SkrivTidskrift(const TPost &ts)
{
    const QString id = ts[fTsReg::TsId];
    const auto slot = [&](int s) { return SlotVarde(ts, KopplingTs, s); };
    const double pris = LedandeTal(slot(6).trimmed());
    // Slot 6 is taken as the price. A price of 200 with slot 3 reading 3 gives 600, and slot 4
    // reading 2 gives 400, which over 5 readers is 80 each.
    const double total = LedandeTal(slot(3).trimmed()) * pris;
    const double cirk = LedandeTal(slot(4).trimmed()) * pris;
    QString agare = slot(5).left(10);
    // A blank owner is filed under text 285.
    if (TrimHoger(agare).isEmpty()) agare = HamtaText(285);
    TKostnadspost &a = Post(agare);
    ++a.Tidskrifter;
    a.Total += total;
    a.Cirkulation += cirk;
    const int lasare = m_raknare.Alla(id);
    // No readers or no circulating amount gives 0 per reader.
    const double perLasare = lasare > 0 && cirk > 0 ? cirk / lasare : 0;

    if (Detalj) {
        // The ten detail lines below stay on one page.
        FNSidKontroll(10);
        Rad(QStringLiteral(" "));
        Rad(Kol(0) + HamtaText(txTitelEtikett) + u' ' + Fast(ts[fTsReg::Titel], 55) + Kol(59) +
            HamtaText(txIdNrEtikett) + u' ' + id);
        Rad(Kol(0) + HamtaText(227) + u' ' + Fast(slot(5), 20));
        Rad(QStringLiteral(" "));
        Rad(Kol(0) + HamtaText(230) + u' ' + Fast(slot(1), 5) + Kol(18) + HamtaText(231) + u' ' + Fast(slot(2), 5) +
            Kol(35) + HamtaText(232) + u' ' + Fast(slot(3), 5) + Kol(52) + HamtaText(233) + u' ' + Fast(slot(4), 5));
        Rad(QStringLiteral(" "));
        Rad(Beloppsrad({{0, HamtaText(283) + u' ' + VB(pris)},
                        {17, HamtaText(280) + u' ' + VB(total)},
                        {KolumnCirkulation, HamtaText(281) + u' ' + VB(cirk)},
                        {51, HamtaText(270) + u' ' + VB(perLasare)}}));
        Rad(QStringLiteral(" "));
        if (lasare > 0) {
            Rad(Kol(29) + HamtaText(txLasareKostnad));
            Rad(Kol(29) + Understrykning(HamtaText(txLasareKostnad)));
        } else {
            Rad(Kol(0) + HamtaText(223));
            Rad(Kol(0) + Linje(VansterMarginal + 70));
        }
    }

    // The readers per department group, each person once per row.
    QMap<QString, int> grupper;
    GaIgenomPoster(tbPsTsCirk, ixSekundar, id, [&](const TPost &rad) {
        TPost ps;
        if (!SokPost(tbPsReg, ixPrimar, rad[fPsTsCirk::PsId], ps)) return true;
        const QString avd = SlotVarde(ps, KopplingPs, 4);
        // A person missing from tbPsReg is not counted, and a blank department goes under text 285
        // padded to Niva. Every key is cut to 15, and Post then fixes it at 10.
        ++grupper[(TrimHoger(avd).isEmpty() ? Fast(HamtaText(285), Niva) : Gruppnyckel(avd, Niva)).left(15)];
        return true;
    });
    int summaLasare = 0;
    double summaKostnad = 0;
    for (const QString &nyckel : SvenskOrdning(grupper.keys())) {
        const int antal = grupper.value(nyckel);
        // 3 readers at 80 each cost 240.
        const double kostnad = antal * perLasare;
        TKostnadspost &g = Post(nyckel);
        g.Lasare += antal;
        g.Lasarkostnad += kostnad;
        summaLasare += antal;
        summaKostnad += kostnad;
        // The summary items grow whether or not the detail is printed.
        if (!Detalj) continue;
        FNSidKontroll(1);
        Rad(Kol(0) + nyckel + Kol(28) + Tal(antal, 5) + Kol(35) + Belopp(kostnad, 9));
    }
    // A journal with no readers gets no sum line.
    if (Detalj && !grupper.isEmpty()) {
        FNSidKontroll(3);
        Rad(QStringLiteral(" "));
        Rad(Kol(0) + HamtaText(txSumma) + Kol(28) + Tal(summaLasare, 5) + Kol(35) + Belopp(summaKostnad, 9));
        Rad(Kol(0) + Linje(VansterMarginal + 70));
    }
}

void TKostnadslista::SkrivSammanstallning()
{
    PNORub();
    Rad(Kol(0) + HamtaText(274));
    for (int i = 0; i < 3; ++i) Rad(QStringLiteral(" "));
    Rad(Kol(0) + HamtaText(275));
    Rad(QStringLiteral(" "));
    Rad(Kol(31) + HamtaText(277) + Kol(51) + HamtaText(277));
    Rad(Kol(0) + HamtaText(289));
    Rad(QStringLiteral(" "));
    int tidskrifter = 0;
    double total = 0, cirk = 0;
    // Owners and groups share one map, so each section lists every key in Swedish order.
    const QStringList nycklar = SvenskOrdning(m_agare.keys());
    for (const QString &nyckel : nycklar) {
        const TKostnadspost post = m_agare.value(nyckel);
        FNSidKontroll(1);
        Rad(Kol(0) + nyckel + Kol(20) + Tal(post.Tidskrifter, 5) + Kol(32) + Belopp(post.Total, 9) + Kol(52) +
            Belopp(post.Cirkulation, 9));
        tidskrifter += post.Tidskrifter;
        total += post.Total;
        cirk += post.Cirkulation;
    }
    FNSidKontroll(2);
    Rad(QStringLiteral(" "));
    // A sum field one wider and one column earlier ends where the item fields end.
    Rad(Kol(0) + HamtaText(txSumma) + Kol(20) + Tal(tidskrifter, 5) + Kol(31) + Belopp(total, 10) + Kol(51) +
        Belopp(cirk, 10));
    FNSidKontroll(2);
    Rad(QStringLiteral(" "));
    Rad(QStringLiteral(" "));
    // Each heading stays on one page with the line after it.
    FNSidKontroll(2);
    Rad(Kol(0) + HamtaText(276));
    Rad(QStringLiteral(" "));
    FNSidKontroll(2);
    Rad(Kol(0) + HamtaText(365) + Kol(29) + HamtaText(txLasareKostnad));
    Rad(Kol(29) + Understrykning(HamtaText(txLasareKostnad)));
    int lasare = 0;
    double kostnad = 0;
    for (const QString &nyckel : nycklar) {
        const TKostnadspost post = m_agare.value(nyckel);
        FNSidKontroll(1);
        Rad(Kol(0) + nyckel + Kol(27) + Tal(post.Lasare, 6) + Kol(35) + Belopp(post.Lasarkostnad, 9));
        lasare += post.Lasare;
        kostnad += post.Lasarkostnad;
    }
    FNSidKontroll(2);
    Rad(QStringLiteral(" "));
    Rad(Kol(0) + HamtaText(txSumma) + Kol(27) + Tal(lasare, 6) + Kol(34) + Belopp(kostnad, 10));
    MataUtSida();
}

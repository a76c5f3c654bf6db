#include "reports/kostnadslista.h"

#include "core/print/funkprn.h"
#include "core/settings/deffiler.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

namespace {

// An amount with two decimals, left-aligned in 9.
QString VB(double belopp)
{
    return QString::number(belopp, 'f', 2).leftJustified(9, u' ');
}

QString Tal(int tal, int bredd)
{
    return Hoger(QString::number(tal), bredd);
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
    m_agare.clear();
    m_raknare = {};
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
        if (Framsteg) Framsteg(antal);
    }
    if (!Avbryt && Detalj) MataUtSida();
    if (!Avbryt) SkrivSammanstallning();
    return antal;
}

void TKostnadslista::SkrivTidskrift(const TPost &ts)
{
    const QString id = ts[fTsReg::TsId];
    const auto slot = [&](int s) { return SlotVarde(ts, KopplingTs, s); };
    const double pris = LedandeTal(slot(6).trimmed());
    const double total = LedandeTal(slot(3).trimmed()) * pris;
    const double cirk = LedandeTal(slot(4).trimmed()) * pris;
    QString agare = slot(5).left(10);
    if (TrimHoger(agare).isEmpty()) agare = HamtaText(285);
    TKostnadspost &a = Post(agare);
    ++a.Tidskrifter;
    a.Total += total;
    a.Cirkulation += cirk;
    const int lasare = m_raknare.Alla(id);
    const double perLasare = lasare > 0 && cirk > 0 ? cirk / lasare : 0;

    if (Detalj) {
        FNSidKontroll(10);
        Rad(QStringLiteral(" "));
        Rad(Kol(0) + HamtaText(226) + u' ' + Fast(ts[fTsReg::Titel], 55) + Kol(59) + HamtaText(229) + u' ' + id);
        Rad(Kol(0) + HamtaText(227) + u' ' + Fast(slot(5), 20));
        Rad(QStringLiteral(" "));
        Rad(Kol(0) + HamtaText(230) + u' ' + Fast(slot(1), 5) + Kol(18) + HamtaText(231) + u' ' + Fast(slot(2), 5) +
            Kol(35) + HamtaText(232) + u' ' + Fast(slot(3), 5) + Kol(52) + HamtaText(233) + u' ' + Fast(slot(4), 5));
        Rad(QStringLiteral(" "));
        Rad(Kol(0) + HamtaText(283) + u' ' + VB(pris) + Kol(17) + HamtaText(280) + u' ' + VB(total) + Kol(34) +
            HamtaText(281) + u' ' + VB(cirk) + Kol(51) + HamtaText(270) + u' ' + VB(perLasare));
        Rad(QStringLiteral(" "));
        if (lasare > 0) {
            Rad(Kol(29) + HamtaText(271));
            Rad(Kol(29) + Understrykning(HamtaText(271)));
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
        ++grupper[(TrimHoger(avd).isEmpty() ? Fast(HamtaText(285), Niva) : Gruppnyckel(avd, Niva)).left(15)];
        return true;
    });
    int summaLasare = 0;
    double summaKostnad = 0;
    for (auto it = grupper.cbegin(); it != grupper.cend(); ++it) {
        const double kostnad = it.value() * perLasare;
        TKostnadspost &g = Post(it.key());
        g.Lasare += it.value();
        g.Lasarkostnad += kostnad;
        summaLasare += it.value();
        summaKostnad += kostnad;
        if (!Detalj) continue;
        FNSidKontroll(1);
        Rad(Kol(0) + it.key() + Kol(28) + Tal(it.value(), 5) + Kol(35) + Belopp(kostnad, 9));
    }
    if (Detalj && !grupper.isEmpty()) {
        FNSidKontroll(3);
        Rad(QStringLiteral(" "));
        Rad(Kol(0) + HamtaText(273) + Kol(28) + Tal(summaLasare, 5) + Kol(35) + Belopp(summaKostnad, 9));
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
    for (auto it = m_agare.cbegin(); it != m_agare.cend(); ++it) {
        FNSidKontroll(1);
        Rad(Kol(0) + it.key() + Kol(20) + Tal(it->Tidskrifter, 5) + Kol(32) + Belopp(it->Total, 9) + Kol(52) +
            Belopp(it->Cirkulation, 9));
        tidskrifter += it->Tidskrifter;
        total += it->Total;
        cirk += it->Cirkulation;
    }
    FNSidKontroll(2);
    Rad(QStringLiteral(" "));
    Rad(Kol(0) + HamtaText(273) + Kol(20) + Tal(tidskrifter, 5) + Kol(31) + Belopp(total, 10) + Kol(51) +
        Belopp(cirk, 10));
    FNSidKontroll(2);
    Rad(QStringLiteral(" "));
    Rad(QStringLiteral(" "));
    FNSidKontroll(2);
    Rad(Kol(0) + HamtaText(276));
    Rad(QStringLiteral(" "));
    FNSidKontroll(2);
    Rad(Kol(0) + HamtaText(365) + Kol(29) + HamtaText(271));
    Rad(Kol(29) + Understrykning(HamtaText(271)));
    int lasare = 0;
    double kostnad = 0;
    for (auto it = m_agare.cbegin(); it != m_agare.cend(); ++it) {
        FNSidKontroll(1);
        Rad(Kol(0) + it.key() + Kol(27) + Tal(it->Lasare, 6) + Kol(35) + Belopp(it->Lasarkostnad, 9));
        lasare += it->Lasare;
        kostnad += it->Lasarkostnad;
    }
    FNSidKontroll(2);
    Rad(QStringLiteral(" "));
    Rad(Kol(0) + HamtaText(273) + Kol(27) + Tal(lasare, 6) + Kol(34) + Belopp(kostnad, 10));
    MataUtSida();
}

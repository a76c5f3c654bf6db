/*
 * Prints one inquiry page per reader in Personer who receives at least one circulating or direct
 * journal that Kvalificerar accepts. Skriv lists the persons in name order, giving those outside
 * the range an empty id so that progress still counts them. It then reads each listed person again
 * and hands the qualifying lines to SkrivPerson. SkrivPerson starts every person under a fresh
 * heading and either feeds the page or, when the person has an e-mail address, stores it as a "P"
 * list row.
 */
#include "reports/fragelista.h"

#include "core/data/kopplade.h"
#include "core/links/lankrader.h"
#include "core/print/funkprn.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"
#include "reports/personlista.h"

#include <optional>

TFragelista::TFragelista() : TFastUtskrift(TypArbetslista, 431) {}

void TFragelista::PNORub()
{
    liLista.clear();
    ++SidNr;
    for (int i = 0; i < ToppMarginal; ++i) liLista << QStringLiteral(" ");
    // The company name is padded to 31 and followed by the upper-cased title, and the row is cut
    // to 120.
    liLista << (Kol(0) + Fast(ComGlo.Namn, 31) + HamtaText(431).toUpper()).left(120) << Kol(32) + VisatDatum(Idag)
            << QStringLiteral(" ");
    // The heading is the top margin, the title row, the date row and one blank.
    RadNr = ToppMarginal + 3;
    SattRubrikSlut();
}

bool TFragelista::Kvalificerar(const QString &rad) const
{
    TPost ts;
    if (!SokPost(tbTsReg, ixPrimar, LasKolumn(rad, kolPersTs::TsId), ts)) return false;
    // A blank or non-numeric month reads as 0, below every range.
    const int m = LedandeTal(SlotVarde(ts, KopplingTs, 7).trimmed());
    if (m < FranManad || m > TillManad) return false;
    TPost lv;
    // A journal whose supplier is not found fails, whatever its month.
    return HamtaLeverantor(ts[fTsReg::TsId], lv) && Leverantorer.Innehaller(lv[fLvReg::Namn]);
}

int TFragelista::Skriv()
{
    for (int tabell : {tbPsReg, tbPsTsCirk, tbPsTsDir, tbTsReg, tbRetur, tbLvReg, tbTsLev, tbPsLista})
        OppnaTabell(tabell);
    // What the run reads is one state, its files' locks taken once; the
    // screen waits for the clerk page by page and holds no table meanwhile.
    std::optional<LasKorning> korning;
    // tbPsLista is opened above but left out of the read lock.
    if (Satt() != UtSkarm) korning.emplace(std::initializer_list<int>{tbPsReg, tbPsTsCirk, tbPsTsDir, tbTsReg, tbRetur, tbLvReg, tbTsLev});
    m_personer = m_epost = 0;
    m_raknare = {};
    // Only stored runs clear earlier "P" rows; the screen leaves them in place.
    if (Satt() != UtSkarm) TaBortListrader(QStringLiteral("P"));
    m_prisRubrik = ComGlo.CirkPris == 1 ? HamtaText(328).left(30) : QString();
    QStringList idn;
    TPost ps;
    for (bool slut = ForstaPost(tbPsReg, ixSekundar, ps); !slut; slut = NastaPost(tbPsReg, ixSekundar, ps))
        idn << (Personer.Innehaller(ps[fPsReg::Namn]) ? ps[fPsReg::PsId] : QString());
    int gangna = 0;
    for (const QString &id : idn) {
        if (Avbryt) break;
        ++gangna;
        if (!id.isEmpty() && SokPost(tbPsReg, ixPrimar, id, ps)) {
            QStringList rader;
            for (const QString &rad : ListaPersonensTs(id, QStringLiteral("CD")))
                if (Kvalificerar(rad)) rader << rad;
            if (!rader.isEmpty()) SkrivPerson(ps, rader);
        }
        if (Framsteg) Framsteg(gangna);
    }
    // The result counts persons printed, not lines.
    return m_personer;
}

void TFragelista::SkrivPerson(const TPost &ps, const QStringList &rader)
{
    const QString id = ps[fPsReg::PsId];
    PNORub();
    ++m_personer;
    // The screen never mails, and with Epost off every page goes to paper.
    const QString adress = Satt() != UtSkarm && Epost ? HamtaEpost(QStringLiteral("PS"), id, 1) : QString();
    if (!adress.isEmpty()) {
        ++m_epost;
        Epostlage = true;
    }
    const bool visaPris = ComGlo.CirkPris == 1;
    // The block kept together is a blank, the name, the slot line, a blank, the free text, a blank
    // and the column heading.
    FNSidKontroll(int(Fritext.size()) + 6);
    Rad(QStringLiteral(" "));
    Rad(Kol(0) + HamtaText(251) + u' ' + Fast(ps[fPsReg::Namn], 50) + Kol(55) + HamtaText(txIdNrEtikett) + u' ' +
        Fast(id, 12));
    Rad(Kol(0) + HamtaText(253) + u' ' + Fast(SlotVarde(ps, KopplingPs, 1), 12) + Kol(49) + HamtaText(255) + u' ' +
        Fast(SlotVarde(ps, KopplingPs, 3), 12));
    Rad(QStringLiteral(" "));
    for (const QString &rad : Fritext) Rad(Kol(0) + rad);
    Rad(QStringLiteral(" "));
    Rad(Kol(10) + HamtaText(256));
    QChar forra;
    for (const QString &rad : rader) {
        const QChar sort = rad.at(0);
        // forra starts as a null character, so the first line always gets a kind heading, and each
        // change of kind gets another.
        if (sort != forra) {
            FNSidKontroll(1);
            Rad(Kol(0) + Sortrubrik(sort, m_prisRubrik));
            forra = sort;
        }
        QString text;
        if (sort == u'C') {
            const QString tsId = LasKolumn(rad, kolPersTs::TsId);
            const double belopp = double(LedandeTal(LasKolumn(rad, kolPersTs::Cirkulerande))) *
                                  LedandeTal(LasKolumn(rad, kolPersTs::Pris));
            const int lasare = m_raknare.Alla(tsId);
            // The cost is circulating copies times price, shared over all the journal's readers: 2
            // copies at 150 over 4 readers give 75. No readers or no amount gives 0.
            text = CirkRad(rad, lasare > 0 && belopp > 0 ? belopp / lasare : 0, visaPris);
        } else {
            text = DirektRad(rad, visaPris);
        }
        FNSidKontroll(1);
        Rad(Kol(0) + text.left(85));
    }
    // A mailed page is stored instead of fed, and Epostlage is cleared for the next person.
    if (!adress.isEmpty()) {
        SparaSomEpost(id, QStringLiteral("P"));
        Epostlage = false;
    } else {
        MataUtSida();
    }
}

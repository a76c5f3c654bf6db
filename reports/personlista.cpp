/*
 * Prints a block per selected reader of the journals reaching the person, grouped by kind under
 * dashed headings, with counts and, when circulation prices are shown, costs. Skriv picks the
 * persons in one name walk, either by name range or into the department groups of Grupper, and
 * then prints group by group through SkrivPerson. SkrivPerson writes the person lines and calls
 * SkrivTidskrifter for the journal lines and sums. A person with an e-mail address gets the block
 * stored as a "T" list row instead of printed. Sortrubrik, CirkRad and DirektRad are also used by
 * the inquiry list.
 */
#include "reports/personlista.h"

#include "core/data/kopplade.h"
#include "core/links/lankrader.h"
#include "core/print/funkprn.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

#include <optional>

namespace {

// Eight dashes and two blanks open each kind heading and the sum line.
const QString Streck8 = QStringLiteral("--------  ");
const QString Blank10(10, u' ');

}  // namespace

QString Sortrubrik(QChar sort, const QString &prisRubrik)
{
    const auto fyll = [](int text, int bredd) { return VansterJustera(HamtaText(text) + "  ", bredd, u'-'); };
    QString rad;
    switch (sort.unicode()) {
    case u'C':
        // With a price heading of p characters the dashes fill 61 - p, so the heading still ends
        // at 63: a p of 10 gives 51, then two blanks and the 10.
        rad = fyll(266, prisRubrik.isEmpty() ? 63 : 61 - int(prisRubrik.size())) + "  " + prisRubrik;
        break;
    case u'D':
        rad = fyll(267, 37) + "  " + HamtaText(269);
        break;
    case u'R':
        rad = fyll(23, 63);
        break;
    default:
        rad = fyll(63, 63);
        break;
    }
    // The dash prefix adds 10, and the whole heading is cut to 85.
    return (Streck8 + rad).left(85);
}

QString Tidskriftskod(const QString &rad)
{
    QString kod = LasKolumn(rad, kolPersTs::TsId);
    if (rad.startsWith(u'C')) {
        const QString f3 = LasKolumn(rad, kolPersTs::ListNr).trimmed();
        const QString f4 = LasKolumn(rad, kolPersTs::Markering).trimmed();
        const QString f5 = LasKolumn(rad, kolPersTs::Position).trimmed();
        // A circulating line appends its marking, list and position where these are not blank: id
        // AB with marking 2, list 5 and position 3 gives AB.2#5.3.
        if (!f4.isEmpty()) kod += u'.' + f4;
        if (!f3.isEmpty()) kod += u'#' + f3;
        if (!f5.isEmpty()) kod += u'.' + f5;
    }
    return kod.left(15);
}

int AntalDirektexemplar(const QString &rad)
{
    const QString falt = LasKolumn(rad, kolPersTs::Exemplar);
    const int ex = LedandeTal(falt);
    // A field that is not blank but reads as 0 counts as one copy, while a blank field counts
    // none.
    return ex == 0 && !falt.trimmed().isEmpty() ? 1 : ex;
}

QString CirkRad(const QString &rad, double kostnad, bool visaPris)
{
    // The line is taken from its second character on, past the kind letter, for 52 characters,
    // with the cost in 10 after it.
    QString ut = Fast(Tidskriftskod(rad), 9) + u' ' + rad.mid(1, 52) + u' ';
    if (visaPris) ut += Belopp(kostnad, 10);
    return ut;
}

QString DirektRad(const QString &rad, bool visaPris)
{
    QString ut = Fast(Tidskriftskod(rad), 9) + u' ' + rad.mid(1, 40) + u' ' +
                 Hoger(LasKolumn(rad, kolPersTs::Exemplar), 2);
    if (visaPris) {
        const double pris = LedandeTal(LasKolumn(rad, kolPersTs::Pris));
        // The price and the price times copies follow, each in 10.
        ut += Belopp(pris, 10) + Belopp(AntalDirektexemplar(rad) * pris, 10);
    }
    return ut;
}

TPersonlista::TPersonlista() : TFastUtskrift(TypArbetslista, 258) {}

int TPersonlista::Skriv()
{
    for (int tabell : {tbPsReg, tbPsTsCirk, tbPsTsDir, tbTsReg, tbRetur, tbPsLista, tbAnsvar}) OppnaTabell(tabell);
    m_personer = m_epost = 0;
    m_raknare = {};
    m_minne = {};
    // The screen never touches the stored mails, and waits for the clerk
    // page by page, holding no table. Any other run holds the mails' lock,
    // writes them in one transaction and reads every table in one read
    // transaction: a kill leaves the old lists or the new ones.
    const bool lagrar = Satt() != UtSkarm;
    std::optional<ProtokollSparr> sparr;
    std::optional<LasKorning> korning;
    if (lagrar) {
        sparr.emplace(tbPsLista);
        korning.emplace(std::initializer_list<int>{tbPsReg, tbPsTsCirk, tbPsTsDir, tbTsReg, tbRetur, tbPsLista, tbAnsvar, tbURL});
        TaBortListrader(QStringLiteral("T"));
    }
    // Inside the read transaction a journal read once stays as it was read.
    m_tidskrifter = lagrar ? &m_minne : nullptr;
    m_prisRubrik = ComGlo.CirkPris == 1 ? HamtaText(328).left(30) : QString();

    // One walk by name keeps the selected persons whole: the journal
    // routines move the person table, and no person is searched again.
    const QStringList grupper = PerAvdelning ? Grupper : QStringList{QString()};
    struct TVald {
        TPost ps;
        int plats;  // the person's place in the walk, for the progress
    };
    QList<QList<TVald>> valda(grupper.size());
    int alla = 0;
    TPost ps;
    for (bool slut = ForstaPost(tbPsReg, ixSekundar, ps); !slut; slut = NastaPost(tbPsReg, ixSekundar, ps)) {
        ++alla;
        // indexOf takes the first matching group, so a group listed twice gets its persons once. A
        // person whose group is not listed is left out.
        const qsizetype grupp = PerAvdelning ? grupper.indexOf(Gruppnyckel(SlotVarde(ps, KopplingPs, 4), Niva))
                                             : (Urval.Innehaller(ps[fPsReg::Namn]) ? 0 : -1);
        if (grupp >= 0) valda[grupp].append({ps, alla});
    }

    PNORub();
    for (qsizetype g = 0; g < valda.size() && !Avbryt; ++g) {
        for (const TVald &v : valda[g]) {
            if (Avbryt) break;
            SkrivPerson(v.ps);
            // Progress runs over groups times persons walked: with 200 walked, place 50 in group 1
            // reports 250, and the end of that group reports 400.
            if (Framsteg) Framsteg(int(g) * alla + v.plats);
        }
        if (Framsteg) Framsteg(int(g + 1) * alla);
    }
    // Only lines waiting for paper go out: a mailed person is never mailed twice.
    if (!Avbryt && !SidaPerPerson && (HarRader() || m_personer == 0)) MataUtSida();
    // Only stored runs hold a read run to end here.
    if (korning) korning->Avsluta();
    return m_personer;
}

void TPersonlista::SkrivPerson(const TPost &ps)
{
    const QString id = ps[fPsReg::PsId];
    const auto slot = [&](int s) { return SlotVarde(ps, KopplingPs, s); };
    ++m_personer;
    const QString adress = Satt() != UtSkarm && Epost ? HamtaEpost(QStringLiteral("PS"), id, 1) : QString();
    if (!adress.isEmpty()) {
        ++m_epost;
        // Earlier persons' lines go to paper first, so no other block is mailed.
        if (HarRader()) {
            MataUtSida();
            PNORub();
        }
        Epostlage = true;
    }
    // A mapped slot 6 adds one line to the block.
    const bool ledig = KopplingPs[6] > 0;
    // The person block's fixed six lines, the free text and the optional line stay together.
    FNSidKontroll(int(Fritext.size()) + 6 + (ledig ? 1 : 0));
    Rad(QStringLiteral(" "));
    Rad(Kol(0) + HamtaText(251) + u' ' + Fast(ps[fPsReg::Namn], 50) + Kol(55) + HamtaText(txIdNrEtikett) + u' ' +
        Fast(id, 12));
    Rad(Kol(0) + HamtaText(253) + u' ' + Fast(slot(1), 12) + Kol(27) + HamtaText(254) + u' ' + Fast(slot(2), 11) +
        Kol(49) + HamtaText(255) + u' ' + Fast(slot(3), 12));
    if (ledig) Rad(Kol(0) + HamtaText(107) + QStringLiteral(": ") + Fast(slot(6), 30));
    Rad(QStringLiteral(" "));
    for (const QString &rad : Fritext) Rad(Kol(0) + rad);
    Rad(QStringLiteral(" "));
    Rad(Kol(10) + HamtaText(256));
    SkrivTidskrifter(id);

    if (!adress.isEmpty()) {
        SparaSomEpost(id, QStringLiteral("T"));
        Epostlage = false;
        // After a mail the next person starts under a fresh heading.
        PNORub();
    } else if (SidaPerPerson) {
        MataUtSida();
        PNORub();
    }
}

void TPersonlista::SkrivTidskrifter(const QString &psId)
{
    const bool visaPris = ComGlo.CirkPris == 1;
    int cirk = 0, direkt = 0, retur = 0, innehall = 0;
    double kostnader = 0, priser = 0, exemplar = 0;
    QChar forra;
    for (const QString &rad : ListaPersonensTs(psId, QStringLiteral("CDRI"), m_tidskrifter)) {
        const QChar sort = rad.at(0);
        if (sort != forra) {
            FNSidKontroll(1);
            Rad(Kol(0) + Sortrubrik(sort, m_prisRubrik));
            forra = sort;
        }
        QString text;
        if (sort == u'C') {
            ++cirk;
            const QString tsId = LasKolumn(rad, kolPersTs::TsId);
            const double pris = LedandeTal(LasKolumn(rad, kolPersTs::Pris));
            double belopp = pris;
            int lasare = 0;
            if (Exakt) {
                // Exact mode shares the price over the readers on this person's list, so 150 over
                // 3 gives 50. Otherwise circulating copies times price are shared over all
                // readers, so 2 copies at 150 over 4 readers give 75.
                lasare = m_raknare.PaLista(tsId, psId);
            } else {
                belopp = LedandeTal(LasKolumn(rad, kolPersTs::Cirkulerande)) * pris;
                lasare = m_raknare.Alla(tsId);
            }
            const double kostnad = lasare > 0 && belopp > 0 ? belopp / lasare : 0;
            kostnader += kostnad;
            text = CirkRad(rad, kostnad, visaPris);
        } else if (sort == u'D') {
            ++direkt;
            const double pris = LedandeTal(LasKolumn(rad, kolPersTs::Pris));
            priser += pris;
            exemplar += AntalDirektexemplar(rad) * pris;
            text = DirektRad(rad, visaPris);
        } else {
            // Of the other kinds, R counts as a return and any other as a contents line.
            ++(sort == u'R' ? retur : innehall);
            text = Fast(Tidskriftskod(rad), 9) + u' ' + rad.mid(1, 40) + u' ';
        }
        FNSidKontroll(1);
        Rad(Kol(0) + text.left(85));
    }
    FNSidKontroll(6);
    Rad(Kol(0) + VansterJustera(Streck8 + HamtaText(txSumma) + u' ', 73, u'-'));
    // Blank10 fills the price column, so the circulating cost stands under the direct copies'
    // total.
    QString rad = Kol(0) + Blank10 + Fast(HamtaText(266), 33) + Hoger(QString::number(cirk), 10);
    if (visaPris) rad += Blank10 + Belopp(kostnader, 10);
    Rad(rad);
    rad = Kol(0) + Blank10 + Fast(HamtaText(txDirektexemplar), 33) + Hoger(QString::number(direkt), 10);
    if (visaPris) rad += Belopp(priser, 10) + Belopp(exemplar, 10);
    Rad(rad);
    // The contents and returns rows appear only when something was counted.
    if (innehall > 0)
        Rad(Kol(0) + Blank10 + Fast(HamtaText(txInnehallsforteckning), 33) + Hoger(QString::number(innehall), 10));
    if (retur > 0) Rad(Kol(0) + Blank10 + Fast(HamtaText(23), 33) + Hoger(QString::number(retur), 10));
    Rad(Kol(0) + QString(73, u'='));
    Rad(QStringLiteral(" "));
}

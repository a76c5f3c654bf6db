/*
 * Builds the journals-per-department printout. Skriv reads the persons once, each with the group
 * key of their department code. For exact shares it also keeps the reader and journal fields the
 * routing order needs. Then, for each group in Grupper, it gathers the members' journal lines
 * through PLLagraAvdTs, sorts them by title and prints one page of lines and a total.
 * BeraknaAvdKostnad turns a gathered journal into the line's amounts, taking the journal's
 * circulation rows from the run's TLasarraknare.
 */
#include "reports/avdelningslista.h"

#include "core/links/lankrader.h"
#include "core/print/funkprn.h"
#include "core/serials/cirkulationsordning.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"
#include "reports/personlista.h"

#include <optional>

// Worked example, not exact: price 300, 2 circulating copies, 6 circulation rows in all, 50
// percent gives 50 * (2 * 300 / 6) / 100 = 50 per reader, so 3 readers in the group give 150; one
// direct copy costs 50 * 1 * 300 / 100 = 150.
TAvdKostnad BeraknaAvdKostnad(const TAvdTidskrift &t, int allaLasare, int procent, bool exakt)
{
    TAvdKostnad k;
    // A journal without circulation rows costs its readers nothing.
    if (t.Lasare > 0 && allaLasare > 0) k.PerLasare = procent * (t.Cirkulerande * t.Pris / allaLasare) / 100.0;
    // Exact: the share is held in hundredths, so 7500 (75.00) at 50 percent gives 7500 * 50 / 100
    // / 100 = 37.5.
    k.Cirkulation = exakt ? double(t.Andel) * procent / 100.0 / 100.0 : t.Lasare * k.PerLasare;
    k.Direkt = procent * t.Exemplar * t.Pris / 100.0;
    return k;
}

TAvdelningslista::TAvdelningslista() : TFastUtskrift(TypArbetslista, 11) {}

// Replaces the standard heading with one that also names the group and the percentage; RadNr is
// taken from the buffer's size so the page check counts every heading line, and SattRubrikSlut
// marks where the body begins.
void TAvdelningslista::PNORub()
{
    liLista.clear();
    ++SidNr;
    for (int i = 0; i < ToppMarginal; ++i) liLista << QStringLiteral(" ");
    liLista << Kol(0) + Fast(ComGlo.Namn, 30) + Kol(33) + Fast(HamtaText(11), 30).toUpper() + Kol(70) +
                   QString::number(SidNr)
            << Kol(33) + VisatDatum(Idag) << QStringLiteral(" ") << Kol(33) + HamtaText(62) + m_grupp
            << Kol(33) + HamtaText(447) + QString::number(Procent) << QStringLiteral(" ") << Kol(0) + HamtaText(456)
            << Kol(0) + HamtaText(457);
    RadNr = int(liLista.size());
    SattRubrikSlut();
}

void TAvdelningslista::PLLagraAvdTs(const QString &psId, const QStringList &rader,
                                    QMap<QString, TAvdTidskrift> &avd)
{
    for (const QString &rad : rader) {
        const QString tsId = LasKolumn(rad, kolPersTs::TsId);
        int lasare = 0, exemplar = 0;
        qint64 andel = 0;
        // A line starting with C is a circulation row and counts the person as one reader; any
        // other line adds its direct copies instead.
        if (rad.startsWith(u'C')) {
            lasare = 1;
            if (Exakt) {
                const int n = PaLista(tsId, psId);
                // The person's share is the price split over the readers on their list, in
                // hundredths with the fraction dropped: price 300 and 4 readers give 7500; a
                // person on no list (n is 0) adds nothing.
                if (n > 0) andel = qint64(LedandeTal(LasKolumn(rad, kolPersTs::Pris))) * 100 / n;
            }
        } else {
            exemplar = AntalDirektexemplar(rad);
        }
        auto it = avd.find(tsId);
        // The first line of a journal fixes its title (the 30 characters after the type letter),
        // price and circulating copies; later lines only add to the counts.
        if (it == avd.end()) {
            TAvdTidskrift t;
            t.Titel = rad.mid(1, 30);
            t.TsId = tsId;
            t.Pris = LedandeTal(LasKolumn(rad, kolPersTs::Pris));
            t.Cirkulerande = LedandeTal(LasKolumn(rad, kolPersTs::Cirkulerande));
            it = avd.insert(tsId, t);
        }
        it->Lasare += lasare;
        it->Exemplar += exemplar;
        it->Andel += andel;
    }
}

int TAvdelningslista::PaLista(const QString &tsId, const QString &psId)
{
    auto it = m_paLista.constFind(tsId);
    if (it == m_paLista.cend()) {
        const auto ts = m_tidskrifter.constFind(tsId);
        // Built once per journal per run from the readers and journals Skriv read, a journal not
        // read being passed as null; a person missing from the result counts 0.
        it = m_paLista.insert(tsId, RaknaPaCirkLista(tsId, ts != m_tidskrifter.cend() ? &*ts : nullptr, &m_lasare));
    }
    return it->value(psId);
}

int TAvdelningslista::Skriv()
{
    for (int tabell : {tbPsReg, tbPsTsCirk, tbPsTsDir, tbTsReg, tbAnsvar}) OppnaTabell(tabell);
    // What the run reads is one state, its files' locks taken once; the
    // screen waits for the clerk page by page and holds no table meanwhile.
    // The routing orders of the exact shares read the responsible persons too.
    std::optional<LasKorning> korning;
    if (Satt() != UtSkarm)
        korning.emplace(std::initializer_list<int>{tbPsReg, tbPsTsCirk, tbPsTsDir, tbTsReg, tbAnsvar});
    m_raknare = {};
    m_paLista.clear();
    m_lasare.clear();
    m_tidskrifter.clear();
    // Each person's group key once, from the one field it comes from; for
    // the exact shares also the fields the routing order reads of a reader,
    // so that no reader is searched for.
    QList<int> falt{fPsReg::PsId};
    const auto behall = [&falt](int slot) {
        const int f = KopplingPs[size_t(slot)];
        // A slot mapped to no field or to a field outside the table is skipped, and a field
        // already listed is not read twice.
        if (f >= 1 && f <= AntalFalt(tbPsReg) && !falt.contains(f)) falt << f;
    };
    behall(4);
    if (Exakt)
        for (int slot : {1, 2, 3, 5, 6}) behall(slot);
    struct TPs {
        QString id, nyckel;
    };
    QList<TPs> personer;
    GaIgenomAllaFalt(tbPsReg, ixPrimar, falt, [&](const TPost &ps) {
        personer.append({ps[fPsReg::PsId], Gruppnyckel(SlotVarde(ps, KopplingPs, 4).left(50), Niva)});
        if (Exakt) m_lasare.insert(ps[fPsReg::PsId], ps);
        return true;
    });
    // The journals too, with the fields their routing order reads, in one walk.
    if (Exakt) {
        QList<int> tsFalt{fTsReg::TsId};
        for (int slot : {4, 5}) {
            const int f = KopplingTs[size_t(slot)];
            if (f >= 1 && f <= AntalFalt(tbTsReg) && !tsFalt.contains(f)) tsFalt << f;
        }
        GaIgenomAllaFalt(tbTsReg, ixPrimar, tsFalt, [this](const TPost &ts) {
            m_tidskrifter.insert(ts[fTsReg::TsId], ts);
            return true;
        });
    }
    int antal = 0;
    for (const QString &grupp : Grupper) {
        // A cancel from the preview stops before the next group, so the returned count holds only
        // the groups printed.
        if (Avbryt) break;
        ++antal;
        m_grupp = grupp;
        QMap<QString, TAvdTidskrift> avd;
        const QString nyckel = Gruppnyckel(grupp, Niva);
        for (const TPs &p : personer)
            if (p.nyckel == nyckel) PLLagraAvdTs(p.id, ListaPersonensTs(p.id, QStringLiteral("CD")), avd);
        QStringList ordning;
        // Each sort key is the title padded to 30, a backslash and the id, so equal titles order
        // by id and mid(31) below gives the id back.
        for (const TAvdTidskrift &t : avd) ordning << Fast(t.Titel, 30) + u'\\' + t.TsId;
        SorteraNamn(ordning);
        PNORub();
        int lasare = 0, exemplar = 0;
        double cirk = 0, direkt = 0;
        for (const QString &post : ordning) {
            const TAvdTidskrift &t = avd[post.mid(31)];
            const TAvdKostnad k = BeraknaAvdKostnad(t, m_raknare.Alla(t.TsId), Procent, Exakt);
            QString rad = Kol(0) + t.Titel.left(24) + Kol(25) + Hoger(QString::number(t.Lasare), 4);
            if (!Exakt) rad += Kol(30) + Belopp(k.PerLasare, 9);
            rad += Kol(40) + Belopp(k.Cirkulation, 9) + Kol(52) + Hoger(QString::number(t.Exemplar), 3) + Kol(57) +
                   Belopp(k.Direkt, 9) + Kol(67) + Belopp(k.Cirkulation + k.Direkt, 9);
            // Each line asks room for itself; the total below asks for two so the blank line and
            // the sum stay together.
            FNSidKontroll(1);
            Rad(rad);
            lasare += t.Lasare;
            exemplar += t.Exemplar;
            cirk += k.Cirkulation;
            direkt += k.Direkt;
        }
        FNSidKontroll(2);
        Rad(QStringLiteral(" "));
        Rad(Kol(0) + HamtaText(txSumma) + Kol(24) + Hoger(QString::number(lasare), 5) + Kol(40) + Belopp(cirk, 9) +
            Kol(52) + Hoger(QString::number(exemplar), 3) + Kol(57) + Belopp(direkt, 9) + Kol(67) +
            Belopp(cirk + direkt, 9));
        // Every group ends its own page, even one whose members reach no journal.
        MataUtSida();
        if (Framsteg) Framsteg(antal);
    }
    // The rows read for the exact shares are dropped once the run is done.
    m_lasare.clear();
    m_tidskrifter.clear();
    return antal;
}

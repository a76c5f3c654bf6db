/*
 * Prints one page per supplier whose name is in Leverantorer, listing the journals it delivers
 * whose renewal month lies between FranManad and TillManad. Skriv first gathers the matching
 * suppliers and their address blocks. For each supplier it then walks the delivery rows and
 * collects and sorts the journal lines. Before calling PNORub it stores the supplier's address in
 * m_adress, because the heading prints that address beside the library's own.
 */
#include "reports/fornyelselista.h"

#include "core/print/funkprn.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/templates/mallfalt.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

#include <algorithm>
#include <optional>

QString Prenumerationsperiod(int manad, const QDate &idag)
{
    // The period ends the month before it starts, so month 1 ends in December of the same year.
    const int slut = manad == 1 ? 12 : manad - 1;
    // A renewal month not yet reached this year starts this year, while the current or an earlier
    // month starts next year. Seen from month 5 of year Y, month 8 gives 08.Y-07.(Y+1), month 3
    // gives 03.(Y+1)-02.(Y+2) and month 1 gives 01.(Y+1)-12.(Y+1).
    const int startAr = idag.month() < manad ? idag.year() : idag.year() + 1;
    const int slutAr = manad == 1 ? startAr : startAr + 1;
    const auto tva = [](int v) { return QStringLiteral("%1").arg(v % 100, 2, 10, QChar(u'0')); };
    return tva(manad) + u'.' + tva(startAr) + u'-' + tva(slut) + u'.' + tva(slutAr);
}

std::array<QString, 4> Leverantorsadress(const TPost &lv)
{
    std::array<QString, 4> adress{lv[fLvReg::Namn].left(36)};
    int rad = 1;
    for (int f = fLvReg::F3; f <= FaltAntal(tbLvReg) && rad < int(adress.size()); ++f)
        if (std::find(KopplingLv.begin(), KopplingLv.end(), f) == KopplingLv.end()) adress[rad++] = lv[f].left(36);
    return adress;
}

TFornyelselista::TFornyelselista() : TFastUtskrift(TypArbetslista, 349) {}

void TFornyelselista::PNORub()
{
    // Each page starts from an empty buffer, and the page number is raised before it is printed.
    liLista.clear();
    ++SidNr;
    for (int i = 0; i < ToppMarginal; ++i) liLista << QStringLiteral(" ");
    liLista << Kol(24) + Fast(HamtaText(349), 35) + Kol(63) + VisatDatum(Idag) + Kol(74) + QString::number(SidNr)
            << QStringLiteral(" ") << Kol(0) + HamtaText(350) << QStringLiteral(" ");
    const std::array<QString, 4> egen{ComGlo.Namn, ComGlo.Avd, ComGlo.UtdAdr, ComGlo.PAdr};
    // The supplier's address stands at column 0 and the library's name, department and address
    // lines at 38, line by line.
    for (int k = 0; k < 4; ++k) liLista << Kol(0) + Fast(m_adress[k], 36) + Kol(38) + egen[k];
    // The rule fills 80 characters less the margin, its column code among them.
    liLista << QStringLiteral(" ") << Kol(0) + Understrykning(QString(qMax(0, 80 - VansterMarginal - 2), u'x'))
            << Kol(0) + HamtaText(351);
    RadNr = int(liLista.size());
    SattRubrikSlut();
}

int TFornyelselista::Skriv()
{
    for (int tabell : {tbLvReg, tbTsLev, tbTsReg}) OppnaTabell(tabell);
    // What the run reads is one state, its files' locks taken once; the
    // screen waits for the clerk page by page and holds no table meanwhile.
    std::optional<LasKorning> korning;
    if (Satt() != UtSkarm) korning.emplace(std::initializer_list<int>{tbLvReg, tbTsLev, tbTsReg});
    struct TLev {
        QString id;
        std::array<QString, 4> adress;
    };
    QList<TLev> leverantorer;
    int gangna = 0;
    TPost lv;
    // The whole supplier walk finishes before any delivery or journal table is read.
    for (bool slut = ForstaPost(tbLvReg, ixSekundar, lv); !slut; slut = NastaPost(tbLvReg, ixSekundar, lv)) {
        if (!Leverantorer.Innehaller(lv[fLvReg::Namn])) continue;
        leverantorer.append({lv[fLvReg::LvId], Leverantorsadress(lv)});
    }
    int antal = 0;
    for (const TLev &l : leverantorer) {
        if (Avbryt) break;
        QStringList poster;
        GaIgenomPoster(tbTsLev, ixSekundar, l.id, [&](const TPost &rad) {
            TPost ts;
            if (!SokPost(tbTsReg, ixPrimar, rad[fTsLev::TsId], ts)) return true;
            const int m = LedandeTal(SlotVarde(ts, KopplingTs, 7).trimmed());
            // A journal missing from tbTsReg is skipped. Each kept line is the title padded to 50
            // followed by the id padded to 10, so sorting orders the lines by title and the id can
            // be read back from position 50.
            if (m >= FranManad && m <= TillManad) poster << Fast(ts[fTsReg::Titel], 50) + Fast(ts[fTsReg::TsId], 10);
            return true;
        });
        if (Framsteg) Framsteg(++gangna);
        if (poster.isEmpty()) continue;
        // The result counts journal lines, not suppliers.
        antal += int(poster.size());
        SorteraNamn(poster);
        m_adress = l.adress;
        PNORub();
        for (const QString &post : poster) {
            TPost ts;
            // The line holds only title and id, so the journal is read again for its slots.
            if (!SokPost(tbTsReg, ixPrimar, post.mid(50).trimmed(), ts)) continue;
            const auto slot = [&](int s) { return SlotVarde(ts, KopplingTs, s); };
            QStringList titel;
            Radbryt(ts[fTsReg::Titel], titel, 38);
            if (titel.isEmpty()) titel << QString();
            // The wrapped title and its blank line stay on one page.
            FNSidKontroll(int(titel.size()) + 1);
            Rad(QStringLiteral(" "));
            // Slots 1 and 2 reading 4 and 3 give 12.
            const int nummer = LedandeTal(slot(1).trimmed()) * LedandeTal(slot(2).trimmed());
            Rad(Kol(0) + titel[0] + Kol(40) + Hoger(QString::number(nummer), 3) + Kol(44) +
                Hoger(slot(3).trimmed(), 3) + Kol(49) + Prenumerationsperiod(LedandeTal(slot(7).trimmed()), Idag) +
                Kol(62) + Fast(slot(11), 12));
            for (qsizetype i = 1; i < titel.size(); ++i) Rad(Kol(0) + titel[i]);
        }
        // A cancelled run leaves its last page unfed.
        if (!Avbryt) MataUtSida();
    }
    return antal;
}

#include "reports/tidskriftslista.h"

#include "core/links/lankrader.h"
#include "core/print/funkprn.h"
#include "core/serials/cirkulationsordning.h"
#include "core/settings/deffiler.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

#include <optional>

namespace {

// `falt` and the fields of the slots `platser` of `karta`, each once.
QList<int> Lasfalt(int tabell, QList<int> falt, const TKoppling &karta, std::initializer_list<int> platser)
{
    for (int s : platser) {
        const int f = karta[size_t(s)];
        if (f >= 1 && f <= AntalFalt(tabell) && !falt.contains(f)) falt << f;
    }
    return falt;
}

}  // namespace

TTidskriftslista::TTidskriftslista() : TFastUtskrift(TypArbetslista, 225) {}

int TTidskriftslista::Skriv()
{
    for (int tabell : {tbPsReg, tbTsReg, tbAnsvar, tbPsTsCirk, tbPsTsDir, tbTsAmne, tbAmReg, tbRetur, tbTsAnm})
        OppnaTabell(tabell);
    // One read transaction per table for the run, but for the screen, which
    // waits for the clerk page by page. The journals of the walk are kept
    // whole, as the recipient routines move the journal table.
    std::optional<LasKorning> korning;
    m_personer.reset();
    if (Satt() != UtSkarm) {
        korning.emplace(std::initializer_list<int>{tbPsReg, tbTsReg, tbAnsvar, tbPsTsCirk, tbPsTsDir, tbTsAmne, tbAmReg, tbRetur, tbTsAnm});
        m_personer.emplace();
    }
    PNORub();
    // Of each journal only what the list prints and its routing order reads.
    QList<TPost> valda;
    GaIgenomAllaFalt(tbTsReg, ixSekundar, Lasfalt(tbTsReg, {fTsReg::TsId, fTsReg::Titel}, KopplingTs, {1, 2, 3, 4, 5}),
                     [&](const TPost &ts) {
                         if (Urval.Innehaller(ts[fTsReg::Titel])) valda << ts;
                         return true;
                     });
    if (m_personer) LasPersoner(valda.size());
    int antal = 0;
    for (const TPost &t : valda) {
        if (Avbryt) break;
        ++antal;
        SkrivTidskrift(t);
        if (Framsteg) Framsteg(antal);
    }
    // With a page after every journal the last page would hold only its heading.
    if (!Avbryt && Sidbyte == 1) MataUtSida();
    if (korning) korning->Avsluta();
    m_personer.reset();
    return antal;
}

// A walk reads a person for about a quarter of what a key search costs: when
// the selected journals have more circulation rows than a quarter of the
// persons, every person is read once, in one walk, before the journals.
void TTidskriftslista::LasPersoner(qsizetype tidskrifter)
{
    const qint64 rader = qint64(AntalPoster(tbPsTsCirk)) * tidskrifter / qMax(1, AntalPoster(tbTsReg));
    if (rader * 4 < AntalPoster(tbPsReg)) return;
    // Only the fields the list prints and the routing order reads.
    m_personer->reserve(AntalPoster(tbPsReg));
    GaIgenomAllaFalt(tbPsReg, ixPrimar, Lasfalt(tbPsReg, {fPsReg::PsId, fPsReg::Namn}, KopplingPs, {1, 2, 3, 5, 6}),
                     [&](const TPost &ps) {
                         m_personer->insert(ps[fPsReg::PsId], ps);
                         return true;
                     });
}

void TTidskriftslista::SkrivTidskrift(const TPost &ts)
{
    const QString id = ts[fTsReg::TsId];
    const auto slot = [&](int s) { return SlotVarde(ts, KopplingTs, s); };
    const QStringList anm = VisaAnmarkning(id);
    FNSidKontroll(int(anm.size()) + 11);
    Rad(QStringLiteral(" "));
    Rad(Kol(0) + HamtaText(txTitelEtikett) + u' ' + Fast(ts[fTsReg::Titel], 72));
    Rad(Kol(0) + HamtaText(227) + u' ' + Fast(slot(5), 20) + Kol(32) + HamtaText(txAmnen) + QStringLiteral(": ") +
        ForstaAmne(id).left(17) + Kol(59) + HamtaText(txIdNrEtikett) + u' ' + Fast(id, 10));
    Rad(QStringLiteral(" "));
    Rad(Kol(0) + HamtaText(230) + u' ' + Fast(slot(1), 3) + Kol(18) + HamtaText(231) + u' ' + Fast(slot(2), 3) +
        Kol(38) + HamtaText(232) + u' ' + Fast(slot(3), 3) + Kol(52) + HamtaText(233) + u' ' + Fast(slot(4), 3));
    Rad(QStringLiteral(" "));
    const int anmKol = int(HamtaText(235).size()) + 1;
    Rad(Kol(0) + HamtaText(235) + Kol(anmKol) + anm.value(0) + Kol(48) + HamtaText(234));
    for (qsizetype i = 1; i < anm.size(); ++i) Rad(Kol(anmKol) + anm[i]);
    Rad(QStringLiteral(" "));
    Rad(Kol(0) + HamtaText(236));
    Rad(QStringLiteral(" "));

    if (LedandeTal(slot(4)) > 0) {
        QStringList ordning;
        // The readers' records as the order was built from them, so none is searched again.
        QHash<QString, TPost> lasta;
        QHash<QString, TPost> &personer = m_personer ? *m_personer : lasta;
        ByggCirkulationslista(id, ts, ordning, &personer);
        int forra = 0;
        for (const QString &rad : ordning) {
            const TCirkPost p = PackaUppCirkPost(rad);
            if (p.lista != forra) {
                FNSidKontroll(4);
                const QString rubrik = HamtaText(txListrubrik) + u' ' + QString::number(p.lista);
                Rad(Kol(0) + rubrik);
                Rad(Kol(0) + Understrykning(rubrik));
                forra = p.lista;
            }
            // The reader's record where it is kept, not a copy of it.
            const TPost *ps = nullptr;
            TPost sokt;
            const auto las = personer.constFind(p.psId);
            if (las != personer.cend())
                ps = &*las;
            else if (SokPost(tbPsReg, ixPrimar, p.psId, sokt))
                ps = &sokt;
            else
                continue;
            FNSidKontroll(1);
            Rad(Kol(0) + p.psId + Kol(13) + Fast((*ps)[fPsReg::Namn], 32) + Kol(46) +
                Fast(SlotVarde(*ps, KopplingPs, 3), 10) + Kol(57) + Fast(SlotVarde(*ps, KopplingPs, 1), 11) + Kol(69) +
                p.markering);
        }
    } else {
        Rad(Kol(0) + HamtaText(223));
    }
    SkrivMottagare(267, ListaDirektmottagare(id, QStringLiteral("DIDB")), true);
    SkrivMottagare(63, ListaDirektmottagare(id, QStringLiteral("IH")), false);
    SkrivMottagare(23, ListaReturpersoner(id), false);
    if (!FNSidKontroll(1)) Rad(Kol(0) + Linje(74));
    if (Sidbyte == 2) {
        MataUtSida();
        PNORub();
    }
}

void TTidskriftslista::SkrivMottagare(int rubrik, const QStringList &rader, bool medTyp)
{
    if (rader.isEmpty()) return;
    FNSidKontroll(4);
    Rad(QStringLiteral(" "));
    Rad(Kol(0) + HamtaText(rubrik));
    Rad(Kol(0) + Understrykning(HamtaText(rubrik)));
    for (const QString &r : rader) {
        FNSidKontroll(1);
        QString rad = Kol(0) + LasKolumn(r, 36, 12) + Kol(13) + LasKolumn(r, 1, 32) + Kol(46) + LasKolumn(r, 51, 10) +
                      Kol(57);
        if (medTyp)
            rad += LasKolumn(r, 66, 11) + Kol(69) + LasKolumn(r, kolPerson::Typ) + u'/' + LasKolumn(r, 81, 4);
        else
            rad += LasKolumn(r, 66, 13);
        Rad(rad);
    }
}

#include "registers/personregister.h"

#include "core/data/kopplade.h"
#include "core/data/tabellsteg.h"
#include "core/links/lankrader.h"
#include "core/settings/deffiler.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

#include <QMap>
#include <exception>
#include <functional>
#include <optional>

QString ValtId;

namespace {

// Where a table names a person: field `falt`, found by `index` (ixIngen: by
// walking the whole table).
struct Psfalt {
    int tabell, index, falt;
};
constexpr Psfalt Kaskad[] = {
    {tbTsLan, ixSekundar, fTsLan::PsId},  {tbAnsvar, ixIngen, fAnsvar::PsId},
    {tbRetur, ixSekundar, fRetur::Mottagare}, {tbPsLista, ixPrimar, fPsLista::PsId},
    {tbTsBest, ixPrimar, fTsBest::PsId},
};
// Of those, the tables whose primary key holds the person id.
constexpr Psfalt Nyckeltabeller[] = {
    {tbTsLan, ixSekundar, fTsLan::PsId},
    {tbPsLista, ixPrimar, fPsLista::PsId},
    {tbTsBest, ixPrimar, fTsBest::PsId},
};

QList<TPost> Rader(int tabell, int index, const QString &nyckel)
{
    QList<TPost> rader;
    if (nyckel.isEmpty()) return rader;
    const OppenTabell oppen(tabell);
    GaIgenomPoster(tabell, index, nyckel, [&rader](const TPost &rad) {
        rader << rad;
        return true;
    });
    return rader;
}

QString Titel(const QString &tsId)
{
    QString titel;
    int antal = 0;
    HamtaTidskrift(tsId, titel, antal);
    return titel;
}

// A link row's key without the person (field 1), and its values.
QString Radnyckel(int tabell, const TPost &post)
{
    QStringList delar;
    for (int k = 2; k <= HamtaTabellDef(tabell)->nyckelFalt; ++k) delar << post[k];
    return delar.join(NyckelSep);
}

QStringList Radvarden(int tabell, const TPost &post)
{
    QStringList v;
    for (int k = 2; k <= AntalFalt(tabell); ++k) v << post[k];
    return v;
}

using Radkarta = QMap<QString, QStringList>;

Radkarta Karta(int tabell, const QList<TPost> &rader)
{
    Radkarta karta;
    for (const TPost &r : rader) karta.insert(Radnyckel(tabell, r), Radvarden(tabell, r));
    return karta;
}

TPost Post(const QString &psId, const QStringList &varden)
{
    TPost p{};
    p[1] = psId;
    for (int i = 0; i < varden.size(); ++i) p[i + 2] = varden[i];
    return p;
}

// Three-way merge of one table's rows by key: the loaded rows, the window's
// and the table's now. Returns false when a row changed on both sides
// differently; the table's version then stays.
bool SlaSamman(const Radkarta &bas, const Radkarta &egna, const Radkarta &deras, Radkarta &resultat)
{
    bool helt = true;
    QStringList nycklar = bas.keys() + egna.keys() + deras.keys();
    nycklar.removeDuplicates();
    for (const QString &k : std::as_const(nycklar)) {
        const std::optional<QStringList> b = bas.contains(k) ? std::optional(bas[k]) : std::nullopt;
        const std::optional<QStringList> m = egna.contains(k) ? std::optional(egna[k]) : std::nullopt;
        const std::optional<QStringList> t = deras.contains(k) ? std::optional(deras[k]) : std::nullopt;
        std::optional<QStringList> r = t;
        if (m == b || m == t) r = t;
        else if (t == b) r = m;
        else helt = false;
        if (r) resultat.insert(k, *r);
    }
    return helt;
}

// Writes one link table of the person under its lock, in one transaction.
// Returns false when a row collided.
bool SkrivLankrader(int tabell, const QString &gammal, const QString &ny, bool nyPost, const QList<TPost> &laddade,
                    const QList<TPost> &egna)
{
    const TabellSparr sparr(tabell);
    const Radkarta deras = Karta(tabell, nyPost ? QList<TPost>() : Rader(tabell, ixPrimar, gammal));
    Radkarta resultat;
    const bool helt = nyPost ? (resultat = Karta(tabell, egna), true)
                             : SlaSamman(Karta(tabell, laddade), Karta(tabell, egna), deras, resultat);
    fmDBAnrop->tabell(tabell).iEnTransaktion([&] {
        if (nyPost || gammal != ny) {
            // Rows left under the new id belong to no person.
            TaBortPoster(tabell, ixPrimar, gammal);
            if (ny != gammal) TaBortPoster(tabell, ixPrimar, ny);
            for (auto it = resultat.cbegin(); it != resultat.cend(); ++it) LaggTillPost(tabell, Post(ny, it.value()));
            return;
        }
        for (auto it = deras.cbegin(); it != deras.cend(); ++it)
            if (resultat.value(it.key()) != it.value())
                TaBortPoster(tabell, ixPrimar, Primarnyckel(tabell, Post(ny, it.value())));
        for (auto it = resultat.cbegin(); it != resultat.cend(); ++it)
            if (!deras.contains(it.key()) || deras.value(it.key()) != it.value())
                LaggTillPost(tabell, Post(ny, it.value()));
    });
    return helt;
}

// One value of a person that the window may have changed: the table's value
// now under the lock, the loaded one and the window's. Returns what is to be
// stored; `krock` when both sides changed it differently (theirs stays).
QString Enskilt(const QString &deras, const QString &laddad, const QString &egen, bool &krock)
{
    if (egen == laddad || egen == deras) return deras;
    if (deras == laddad) return egen;
    krock = true;
    return deras;
}

QString EpostNyckel(const QString &psId)
{
    return Nyckel("PS", psId, "M", "1");
}

bool SkrivEpost(const QString &gammal, const QString &ny, bool nyPost, const QString &laddad, const QString &egen)
{
    const TabellSparr sparr(tbURL);
    bool krock = false;
    const QString deras = nyPost ? QString() : HamtaEpost("PS", gammal, 1);
    const QString varde = nyPost ? egen : Enskilt(deras, laddad, egen, krock);
    fmDBAnrop->tabell(tbURL).iEnTransaktion([&] {
        if (nyPost) {
            TaBortPoster(tbURL, ixPrimar, Nyckel("PS", ny));
        } else if (ny != gammal) {
            // Every address of the person moves, not only the one the window shows.
            TaBortPoster(tbURL, ixPrimar, Nyckel("PS", ny));
            const QList<TPost> rader = Rader(tbURL, ixPrimar, Nyckel("PS", gammal));
            TaBortPoster(tbURL, ixPrimar, Nyckel("PS", gammal));
            for (TPost rad : rader) {
                rad[fURL::Id] = ny;
                LaggTillPost(tbURL, rad);
            }
        }
        if (!nyPost && varde == deras) return;
        TaBortPoster(tbURL, ixPrimar, EpostNyckel(ny));
        SparaUrl("PS", ny, "M", 1, varde);
    });
    return !krock;
}

QString LasLosenord(const QString &psId)
{
    if (psId.isEmpty()) return {};
    const OppenTabell oppen(tbLosen);
    TPost post;
    return SokPost(tbLosen, ixPrimar, psId, post) ? TrimHoger(post[fLosen::Losen]) : QString();
}

bool SkrivLosen(const QString &gammal, const QString &ny, bool nyPost, const QString &laddad, const QString &egen)
{
    const TabellSparr sparr(tbLosen);
    bool krock = false;
    const QString deras = nyPost ? QString() : LasLosenord(gammal);
    const QString varde = nyPost ? egen : Enskilt(deras, laddad, egen, krock);
    fmDBAnrop->tabell(tbLosen).iEnTransaktion([&] {
        TaBortPoster(tbLosen, ixPrimar, gammal);
        if (ny != gammal) TaBortPoster(tbLosen, ixPrimar, ny);
        // No row for an empty password: the intranet then lets nobody in under the id.
        if (varde.isEmpty()) return;
        TPost post{};
        post[fLosen::PsId] = ny;
        post[fLosen::Losen] = varde;
        LaggTillPost(tbLosen, post);
    });
    return !krock;
}

QList<TPost> CirkPoster(const QString &psId, const QList<TCirkRad> &rader)
{
    QList<TPost> poster;
    for (const TCirkRad &r : rader) {
        if (TrimHoger(r.TsId).isEmpty()) continue;
        TPost p{};
        p[fPsTsCirk::PsId] = psId;
        p[fPsTsCirk::TsId] = TrimHoger(r.TsId);
        p[fPsTsCirk::ListNr] = r.ListNr;
        p[fPsTsCirk::Markering] = r.Markering;
        p[fPsTsCirk::Position] = r.Position;
        poster << p;
    }
    return poster;
}

QList<TPost> DirPoster(const QString &psId, const QList<TDirRad> &rader)
{
    QList<TPost> poster;
    for (const TDirRad &r : rader) {
        if (TrimHoger(r.TsId).isEmpty()) continue;
        TPost p{};
        p[fPsTsDir::PsId] = psId;
        p[fPsTsDir::TsId] = TrimHoger(r.TsId);
        p[fPsTsDir::Typ] = r.Typ;
        p[fPsTsDir::Antal] = r.Antal;
        poster << p;
    }
    return poster;
}

double Belopp(const QString &text)
{
    return TrimHoger(text).replace(u',', u'.').toDouble();
}

QString Beloppstext(double belopp)
{
    return QString::number(belopp, 'f', 2).rightJustified(10);
}

}  // namespace

bool HamtaTidskrift(const QString &tsId, QString &titel, int &listAntal)
{
    titel.clear();
    listAntal = 0;
    if (TrimHoger(tsId).isEmpty()) return false;
    const OppenTabell oppen(tbTsReg);
    TPost ts;
    if (!SokPost(tbTsReg, ixPrimar, TrimHoger(tsId), ts)) return false;
    titel = ts[fTsReg::Titel];
    listAntal = LedandeTal(SlotVarde(ts, KopplingTs, 4));
    return true;
}

TPersonLankar LasPersonLankar(const QString &psId)
{
    TPersonLankar l;
    if (psId.isEmpty()) return l;
    for (const TPost &r : Rader(tbPsTsCirk, ixPrimar, psId))
        l.Cirk << TCirkRad{r[fPsTsCirk::TsId], {}, r[fPsTsCirk::ListNr], r[fPsTsCirk::Markering],
                           r[fPsTsCirk::Position]};
    for (const TPost &r : Rader(tbPsTsDir, ixPrimar, psId))
        l.Dir << TDirRad{r[fPsTsDir::TsId], {}, r[fPsTsDir::Typ], r[fPsTsDir::Antal]};
    for (TCirkRad &r : l.Cirk) r.Titel = Titel(r.TsId);
    for (TDirRad &r : l.Dir) r.Titel = Titel(r.TsId);
    l.Epost = HamtaEpost("PS", psId, 1);
    l.Losen = LasLosenord(psId);
    return l;
}

int DubblettDirRad(const QList<TDirRad> &rader)
{
    QStringList sedda;
    for (int i = 0; i < rader.size(); ++i) {
        const QString ts = TrimHoger(rader[i].TsId);
        if (ts.isEmpty()) continue;
        const QString nyckel = Nyckel(ts, TrimHoger(rader[i].Typ).toUpper());
        if (sedda.contains(nyckel)) return i;
        sedda << nyckel;
    }
    return -1;
}

PersonLagring LagraPersonLankar(const QString &gammal, const QString &ny, bool nyPost,
                                const TPersonLankar &laddade, const TPersonLankar &egna)
{
    bool helt = true;
    {
        AllaSteg steg;
        steg([&] {
            helt = SkrivLankrader(tbPsTsCirk, gammal, ny, nyPost, CirkPoster(gammal, laddade.Cirk),
                                  CirkPoster(gammal, egna.Cirk)) && helt;
        });
        steg([&] {
            helt = SkrivLankrader(tbPsTsDir, gammal, ny, nyPost, DirPoster(gammal, laddade.Dir),
                                  DirPoster(gammal, egna.Dir)) && helt;
        });
        steg([&] { helt = SkrivEpost(gammal, ny, nyPost, laddade.Epost, egna.Epost) && helt; });
        steg([&] { helt = SkrivLosen(gammal, ny, nyPost, laddade.Losen, egna.Losen) && helt; });
    }
    return helt ? plSparad : plKrock;
}

void TaBortPersonLankar(const QString &psId)
{
    if (psId.isEmpty()) return;
    AllaSteg steg;
    steg([&] { TaBortPoster(tbPsTsCirk, ixPrimar, psId); });
    steg([&] { TaBortPoster(tbPsTsDir, ixPrimar, psId); });
    steg([&] { TaBortPoster(tbURL, ixPrimar, Nyckel("PS", psId)); });
    steg([&] { TaBortPoster(tbLosen, ixPrimar, psId); });
}

void AndraPersonKopplade(int mode, const QString &gammal, const QString &ny)
{
    if (gammal.isEmpty()) return;
    AllaSteg steg;
    // AndraKopplade counts its field from 0.
    for (const Psfalt &t : Kaskad)
        steg([&] { AndraKopplade(t.tabell, t.index, mode, t.falt - 1, gammal, mode == kaTaBort ? QString() : ny); });
}

bool PersonNyckelKrock(const QString &gammal, const QString &ny)
{
    if (gammal.isEmpty() || gammal == ny) return false;
    for (const Psfalt &t : Nyckeltabeller) {
        const OppenTabell oppen(t.tabell);
        TPost annan;
        for (TPost rad : Rader(t.tabell, t.index, gammal)) {
            rad[t.falt] = ny;
            if (SokPost(t.tabell, ixPrimar, Primarnyckel(t.tabell, rad), annan)) return true;
        }
    }
    return false;
}

QList<QStringList> PersonensTidskrifter(const QString &psId, bool medBelopp)
{
    QList<QStringList> rader;
    if (psId.isEmpty()) return rader;
    const QStringList linjer = ListaPersonensTs(psId, "CDRI");
    const std::pair<QChar, int> avsnitt[] = {{u'C', 266}, {u'D', 267}, {u'R', 23}, {u'I', 63}};
    int antal = 0;
    double summa = 0;
    for (const auto &[bokstav, rubrik] : avsnitt) {
        bool forsta = true;
        for (const QString &l : linjer) {
            if (l.at(0) != bokstav) continue;
            if (forsta) rader << QStringList{QString(), FyllUtMedStreck(HamtaText(rubrik))};
            forsta = false;
            QString detalj;
            if (bokstav == u'C')
                detalj = LasKolumn(l, 88, 3);
            else if (bokstav == u'R')
                detalj = LasKolumn(l, 95, 2);
            else
                detalj = LasKolumn(l, 95, 2) + ' ' + LasKolumn(l, 97, 4);
            QString belopp;
            if (medBelopp && bokstav != u'R' && bokstav != u'I') {
                const double b = Belopp(LasKolumn(l, 72, 10));
                summa += b;
                belopp = Beloppstext(b);
            }
            rader << QStringList{LasKolumn(l, 62, 10), LasKolumn(l, 2, 60), detalj, belopp};
            ++antal;
        }
    }
    QString summering = HamtaText(txSumma) + ' ' + QString::number(antal);
    rader << QStringList{QString(), FyllUtMedStreck(summering), QString(),
                         medBelopp ? Beloppstext(summa) : QString()};
    return rader;
}

QList<QStringList> PersonensLan(const QString &psId)
{
    QList<QStringList> rader;
    if (psId.isEmpty()) return rader;
    for (const QString &l : ListaLan(psId, ixSekundar, "0"))
        rader << QStringList{LasKolumn(l, 141, 55), LasKolumn(l, 26, 15), LasKolumn(l, 41, 8),
                             LasKolumn(l, 55, 8),   LasKolumn(l, 63, 8),  LasKolumn(l, 80, 60)};
    return rader;
}

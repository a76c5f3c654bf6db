/*
 * Reads a person's link rows and tab contents from the tables and builds table rows back from
 * them. LasPersonLankar loads the circulation rows, direct rows, e-mail address 1 and password
 * into a TPersonLankar. After the user edits it, Personlankrader turns it into rows for one link
 * table at a time, dropping grid rows with a blank journal id. DubblettDirRad and
 * PersonNyckelKrock are checks that read the tables but write nothing. The two tab routines cut
 * fixed columns out of the text lines that the listing routines return.
 */
#include "registers/personregister.h"

#include "core/data/kopplade.h"
#include "core/data/tabellsteg.h"
#include "core/links/lankrader.h"
#include "core/settings/deffiler.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"
#include "registers/registerlagring.h"

#include <QMap>
#include <exception>
#include <functional>
#include <optional>

QString ValtId;

namespace {

// Where a table names a person: field `falt`, found by `index` (ixIngen: by
// walking the whole table).
struct Psfalt {
    // tabell and falt name the table and its person-id field; index is the index that Rader
    // searches with the old id.
    int tabell, index, falt;
};
// The tables whose primary key holds the person id.
constexpr Psfalt Nyckeltabeller[] = {
    {tbTsLan, ixSekundar, fTsLan::PsId},
    {tbPsLista, ixPrimar, fPsLista::PsId},
    {tbTsBest, ixPrimar, fTsBest::PsId},
};

// Collects every row that `index` finds under `nyckel` while the table is held open; an empty key
// returns no rows without touching the table.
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

// The journal's title, or empty when the id is blank or names no journal, because HamtaTidskrift
// clears it before looking; the copies count is dropped.
QString Titel(const QString &tsId)
{
    QString titel;
    int antal = 0;
    HamtaTidskrift(tsId, titel, antal);
    return titel;
}

// An empty id and a missing losen.db row both give an empty password, which Personlankrader reads
// as no password.
QString LasLosenord(const QString &psId)
{
    if (psId.isEmpty()) return {};
    const OppenTabell oppen(tbLosen);
    TPost post;
    return SokPost(tbLosen, ixPrimar, psId, post) ? TrimHoger(post[fLosen::Losen]) : QString();
}

// Makes one PSTSCIRK row per grid row whose journal id is not blank. The id is stored with
// trailing blanks cut, the other fields as the grid holds them, and the person id goes into every
// row.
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

// Works as CirkPoster does, for the direct rows.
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

// Two decimals, right-justified to ten characters: 12.5 gives "     12.50". A longer number is not
// cut.
QString Beloppstext(double belopp)
{
    return QString::number(belopp, 'f', 2).rightJustified(10);
}

}  // namespace

bool HamtaTidskrift(const QString &tsId, QString &titel, int &listAntal)
{
    // The outputs are cleared first, so every false return leaves an empty title and 0.
    titel.clear();
    listAntal = 0;
    if (TrimHoger(tsId).isEmpty()) return false;
    const OppenTabell oppen(tbTsReg);
    TPost ts;
    if (!SokPost(tbTsReg, ixPrimar, TrimHoger(tsId), ts)) return false;
    titel = ts[fTsReg::Titel];
    // Slot 4 of the journal map is read as a leading number.
    listAntal = LedandeTal(SlotVarde(ts, KopplingTs, 4));
    return true;
}

TPersonLankar LasPersonLankar(const QString &psId)
{
    TPersonLankar l;
    if (psId.isEmpty()) return l;
    // Rows come in each table's primary-key order; titles are looked up only after both tables
    // have been read.
    for (const TPost &r : Rader(tbPsTsCirk, ixPrimar, psId))
        l.Cirk << TCirkRad{r[fPsTsCirk::TsId], {}, r[fPsTsCirk::ListNr], r[fPsTsCirk::Markering],
                           r[fPsTsCirk::Position]};
    for (const TPost &r : Rader(tbPsTsDir, ixPrimar, psId))
        l.Dir << TDirRad{r[fPsTsDir::TsId], {}, r[fPsTsDir::Typ], r[fPsTsDir::Antal]};
    for (TCirkRad &r : l.Cirk) r.Titel = Titel(r.TsId);
    for (TDirRad &r : l.Dir) r.Titel = Titel(r.TsId);
    // E-mail number 1 under owner code PS is the only address the person window keeps.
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
        // Keys use the trimmed id and the trimmed, upper-cased kind. Rows ("AB", "di") and ("AB ",
        // "DI") clash, so index 1 is returned. Rows with a blank id are skipped, as
        // Personlankrader drops them too.
        const QString nyckel = Nyckel(ts, TrimHoger(rader[i].Typ).toUpper());
        if (sedda.contains(nyckel)) return i;
        sedda << nyckel;
    }
    return -1;
}

QList<TPost> Personlankrader(int tabell, const QString &psId, const TPersonLankar &lankar)
{
    switch (tabell) {
    case tbPsTsCirk:
        return CirkPoster(psId, lankar.Cirk);
    case tbPsTsDir:
        return DirPoster(psId, lankar.Dir);
    case tbURL:
        // Uses the same owner, kind and number that LasPersonLankar reads back; Urlrad gives no
        // row for a blank address.
        if (const std::optional<TPost> rad = Urlrad("PS", psId, "M", 1, lankar.Epost)) return {*rad};
        return {};
    case tbLosen: {
        // No row for an empty password: the intranet then lets nobody in under the id.
        if (lankar.Losen.isEmpty()) return {};
        TPost post{};
        post[fLosen::PsId] = psId;
        post[fLosen::Losen] = lankar.Losen;
        return {post};
    }
    default:
        return {};
    }
}

bool PersonNyckelKrock(const QString &gammal, const QString &ny)
{
    // No move means no clash: an empty old id or an unchanged one returns false.
    if (gammal.isEmpty() || gammal == ny) return false;
    for (const Psfalt &t : Nyckeltabeller) {
        const OppenTabell oppen(t.tabell);
        TPost annan;
        // Each row naming the old id is rewritten with the new one and its new primary key is
        // looked up; a single existing key is enough for true. For example, a row keyed (old, X)
        // clashes when (new, X) is already stored.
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
    // Each listing line starts with its section letter C, D, R or I; the other columns are fixed
    // positions read by LasKolumn.
    const QStringList linjer = ListaPersonensTs(psId, "CDRI");
    // Gives the section order and the text numbers of the headings; a section with no lines gets
    // no heading row.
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
            // Only circulation and direct lines carry an amount. The sum adds the parsed values,
            // so an amount that does not parse adds 0.
            if (medBelopp && bokstav != u'R' && bokstav != u'I') {
                const double b = Belopp(LasKolumn(l, 72, 10));
                summa += b;
                belopp = Beloppstext(b);
            }
            rader << QStringList{LasKolumn(l, 62, 10), LasKolumn(l, 2, 60), detalj, belopp};
            ++antal;
        }
    }
    // The count covers the lines of every section, with or without an amount; the sum cell stays
    // empty without medBelopp.
    QString summering = HamtaText(txSumma) + ' ' + QString::number(antal);
    rader << QStringList{QString(), FyllUtMedStreck(summering), QString(),
                         medBelopp ? Beloppstext(summa) : QString()};
    return rader;
}

QList<QStringList> PersonensLan(const QString &psId)
{
    QList<QStringList> rader;
    if (psId.isEmpty()) return rader;
    // Loans are found by the person id on the secondary index, passing "0" to ListaLan. Each line
    // is cut into the tab's six fixed columns.
    for (const QString &l : ListaLan(psId, ixSekundar, "0"))
        rader << QStringList{LasKolumn(l, 141, 55), LasKolumn(l, 26, 15), LasKolumn(l, 41, 8),
                             LasKolumn(l, 55, 8),   LasKolumn(l, 63, 8),  LasKolumn(l, 80, 60)};
    return rader;
}

/*
 * Holds one journal's circulation order as an editable list of items. FlyttaTillEdit builds the
 * list from the builder's order, with a heading before each list's readers and, last of all, an
 * end item that holds the reader count. Klipp and Klistra, LaggTill, TaBort and LockUnLock change
 * liLasare in place, flag the readers they change and collect removed ids in liDelete. Lagra turns
 * the flags and liDelete into wished rows, checks them against the rows read at load and the rows
 * stored now, and writes only the differences. After a save, the loaded rows and the flags restart
 * from what was written.
 */
#include "workflow/cirkredigering.h"

#include "core/serials/cirkulationsordning.h"
#include "core/settings/deffiler.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

#include <algorithm>

namespace {

constexpr int SlutNummer = 513;  // the number behind "\#" of the end item

// Only a heading is cut to 100 characters and ends in two spaces; the end item's text ends in one
// space and shows its ListNr, which is the reader count.
QString Rubriktext(const TCirkRedPost &post)
{
    if (post.Typ == crRubrik)
        return (Upprepa(14, u'_') + "  " + HamtaText(txListKolumn) + ' ' + QString::number(post.ListNr) + "  ")
            .left(100);
    return Upprepa(14, u'_') + "  " + HamtaText(244) + ' ' + QString::number(post.ListNr) + ' ';
}

TCirkRedPost Rubrik(int lista)
{
    TCirkRedPost p;
    p.Typ = crRubrik;
    p.ListNr = lista;
    return p;
}

TCirkRedPost Lasare(const QString &psId, const TPost &person, const QString &markering, bool ansvarig)
{
    TCirkRedPost p;
    p.PsId = psId;
    p.Namn = TrimHoger(person[fPsReg::Namn]);
    p.Slot3 = TrimHoger(SlotVarde(person, KopplingPs, 3));
    p.Slot1 = TrimHoger(SlotVarde(person, KopplingPs, 1));
    p.Markering = markering;
    p.Ansvarig = ansvarig;
    return p;
}

}  // namespace

QString PackaCirkRedPost(const TCirkRedPost &post)
{
    if (post.Typ == crRubrik)
        return Rubriktext(post) + Upprepa(50, u'_') + "\\#" + QString::number(post.ListNr);
    if (post.Typ == crSlut) return Rubriktext(post) + Upprepa(50, u'_') + "\\#" + QString::number(SlutNummer);
    return VansterJustera(post.PsId, 15, u' ') + ' ' + VansterJustera(post.Namn, 28, u' ') + ' '
           + VansterJustera(post.Slot3, 12, u' ') + ' ' + VansterJustera(post.Slot1, 12, u' ') + ' '
           + VansterJustera(post.Markering, 10, u' ') + post.Flagga + '\\' + post.PsId;
}

QStringList CirkRedGridrad(const TCirkRedPost &post)
{
    if (post.Typ != crLasare) {
        const QString text = PackaCirkRedPost(post);
        // The search starts past the 14 leading underscores and two spaces, so it stops at the
        // first underscore after the text, normally the run of 50; if none is found the whole text
        // is kept.
        const int slut = int(text.indexOf(u'_', 16));
        return {QString(), VansterJustera(text.left(slut < 0 ? text.size() : slut), 80, u'-'), QString(), QString(),
                QString()};
    }
    return {post.PsId, post.Namn, post.Slot3, post.Slot1, post.Markering};
}

QStringList ListaCirkPersoner(int bredd)
{
    QStringList lista;
    TPost p;
    for (bool slut = ForstaPost(tbPsReg, ixPrimar, p); !slut; slut = NastaPost(tbPsReg, ixPrimar, p))
        lista << VansterJustera(TrimHoger(p[fPsReg::Namn]), bredd, u' ') + '\\' + p[fPsReg::PsId];
    return lista;
}

bool TCirkRedigering::FlyttaTillEdit(const QString &tsId)
{
    liLasare.clear();
    liSort.clear();
    liDelete.clear();
    m_laddade.clear();
    m_tsId = TrimHoger(tsId);
    m_titel.clear();
    m_cirkEx = 0;
    TPost ts;
    if (m_tsId.isEmpty() || !SokPost(tbTsReg, ixPrimar, m_tsId, ts)) {
        m_tsId.clear();
        return false;
    }
    m_titel = TrimHoger(ts[fTsReg::Titel]);
    // Slot 4 gives the list count, capped at MaxCirkListor; it decides how many headings appear
    // even when the last lists have no readers.
    m_cirkEx = std::min(LedandeTal(SlotVarde(ts, KopplingTs, 4)), MaxCirkListor);
    m_laddade = LasRader();
    QStringList ordning;
    ByggCirkulationslista(m_tsId, ts, ordning);

    int senaste = 0;
    int antal = 0;
    for (const QString &rad : std::as_const(ordning)) {
        const TCirkPost c = PackaUppCirkPost(rad);
        // Every list number up to the row's own gets a heading, so empty lists in between still
        // appear. Example: rows in lists 1, 1, 3 give heading 1, two readers, headings 2 and 3,
        // then the third reader. A row whose list is lower than senaste adds no heading.
        for (int n = senaste + 1; n <= c.lista; ++n) liLasare << Rubrik(n);
        senaste = std::max(senaste, c.lista);
        TPost person;
        if (!SokPost(tbPsReg, ixPrimar, c.psId, person)) continue;
        // Type "A" marks a responsible person, who is shown but never written by Lagra.
        liLasare << Lasare(c.psId, person, c.markering, c.typ == u'A');
        ++antal;
    }
    for (int n = senaste + 1; n <= m_cirkEx; ++n) liLasare << Rubrik(n);
    TCirkRedPost slut;
    slut.Typ = crSlut;
    slut.ListNr = antal;
    liLasare << slut;
    return true;
}

int TCirkRedigering::HittaLasare(const QString &psId) const
{
    for (int i = 0; i < liLasare.size(); ++i)
        if (liLasare[i].Typ == crLasare && liLasare[i].PsId == psId) return i;
    return -1;
}

int TCirkRedigering::Klipp(const QList<int> &valda, QList<int> *rubriker)
{
    QList<int> index;
    for (int i : valda)
        if (i >= 0 && i < liLasare.size() && !index.contains(i)) index << i;
    bool rubrik = false;
    for (int i : std::as_const(index)) {
        if (liLasare[i].Typ == crLasare) continue;
        rubrik = true;
        if (rubriker) *rubriker << i;
    }
    if (rubrik) return 703;
    if (index.isEmpty()) return 0;
    std::sort(index.begin(), index.end());
    QList<TCirkRedPost> klippta;
    // Taking from the highest index down keeps the lower indexes valid, and prepending restores
    // list order: for indexes 5 and 2, item 5 is taken first, then item 2 is put in front of it.
    // The end item's count is left untouched.
    for (auto it = index.crbegin(); it != index.crend(); ++it) klippta.prepend(liLasare.takeAt(*it));
    liSort = klippta;
    return 0;
}

int TCirkRedigering::Klistra(int efter)
{
    // Pasting is allowed after any heading or reader but not after the end item, which must stay
    // last.
    if (efter < 0 || efter >= SlutIndex()) return 704;
    for (int i = 0; i < liSort.size(); ++i) liLasare.insert(efter + 1 + i, liSort[i]);
    liSort.clear();
    return 0;
}

int TCirkRedigering::LaggTill(int efter, const TPost &person)
{
    if (efter < 0 || efter >= SlutIndex()) return 704;
    const QString psId = TrimHoger(person[fPsReg::PsId]);
    const bool klippt =
        std::any_of(liSort.cbegin(), liSort.cend(), [&](const TCirkRedPost &p) { return p.PsId == psId; });
    if (HittaLasare(psId) >= 0 || klippt) return txFinnsRedan;
    TCirkRedPost p = Lasare(psId, person, QString(), false);
    p.Flagga = FlaggaAndrad;
    liLasare.insert(efter + 1, p);
    // The new item sits before the end item, so last() is still the end item, and its count grows
    // by one.
    ++liLasare.last().ListNr;
    return 0;
}

int TCirkRedigering::KanTaBort(const QList<int> &valda) const
{
    // All indexes are checked for headings first, so 703 wins over -1 whatever their order;
    // indexes out of range are ignored.
    for (int i : valda) {
        if (i < 0 || i >= liLasare.size()) continue;
        if (liLasare[i].Typ != crLasare) return 703;
    }
    for (int i : valda)
        if (i >= 0 && i < liLasare.size() && liLasare[i].Ansvarig) return -1;
    return 0;
}

void TCirkRedigering::TaBort(const QList<int> &valda)
{
    if (KanTaBort(valda) != 0) return;
    QList<int> index;
    for (int i : valda)
        if (i >= 0 && i < liLasare.size() && !index.contains(i)) index << i;
    std::sort(index.begin(), index.end());
    // Going from the highest index down keeps the other indexes valid; each removal lowers the end
    // item's count, and each id enters liDelete only once.
    for (auto it = index.crbegin(); it != index.crend(); ++it) {
        const TCirkRedPost p = liLasare.takeAt(*it);
        if (!liDelete.contains(p.PsId)) liDelete << p.PsId;
        --liLasare.last().ListNr;
    }
}

void TCirkRedigering::MarkLista(int fran, bool las)
{
    int n = 0;
    // The walk stops at the next heading or at the end item, so only this list's readers change.
    for (int i = fran + 1; i < liLasare.size() && liLasare[i].Typ == crLasare; ++i) {
        TCirkRedPost &p = liLasare[i];
        if (p.Ansvarig) continue;
        if (las) {
            // Positions count from 1 and stop at MaxPosition: with 52 lockable readers, the last
            // three all get 50. Responsible persons take no position.
            n = std::min(n + 1, MaxPosition);
            p.Markering = "#." + QString::number(n);
            p.Flagga = FlaggaLast;
        } else {
            p.Markering.clear();
            p.Flagga = FlaggaAndrad;
        }
    }
}

int TCirkRedigering::LockUnLock(int vald, bool las)
{
    if (vald < 0 || vald >= liLasare.size() || liLasare[vald].Typ == crLasare) return 702;
    if (liLasare[vald].Typ == crRubrik) {
        MarkLista(vald, las);
        return 0;
    }
    for (int i = 0; i < liLasare.size(); ++i)
        if (liLasare[i].Typ == crRubrik) MarkLista(i, las);
    return 0;
}

bool TCirkRedigering::Andrad() const
{
    if (!liDelete.isEmpty()) return true;
    return std::any_of(liLasare.cbegin(), liLasare.cend(), [](const TCirkRedPost &p) {
        return p.Typ == crLasare && (p.Flagga == FlaggaLast || p.Flagga == FlaggaAndrad);
    });
}

QMap<QString, TCirkRedigering::Radvarden> TCirkRedigering::LasRader() const
{
    QMap<QString, Radvarden> rader;
    // The values are kept in the order list number, mark, position, which Lagra reads back as [0],
    // [1] and [2].
    GaIgenomPoster(tbPsTsCirk, ixSekundar, m_tsId, [&](const TPost &p) {
        rader.insert(p[fPsTsCirk::PsId], {p[fPsTsCirk::ListNr], p[fPsTsCirk::Markering], p[fPsTsCirk::Position]});
        return true;
    });
    return rader;
}

bool TCirkRedigering::Lagra()
{
    using Onskad = std::optional<Radvarden>;
    QMap<QString, Onskad> onskat;
    // Removals enter as nullopt; an insert below, for a reader that was added again, replaces the
    // entry.
    for (const QString &id : std::as_const(liDelete)) onskat.insert(id, std::nullopt);
    int lista = 0;
    for (const TCirkRedPost &p : std::as_const(liLasare)) {
        // lista follows the latest heading, so each reader gets the number of the list above it.
        if (p.Typ == crRubrik) lista = p.ListNr;
        if (p.Typ != crLasare || p.Ansvarig) continue;
        if (p.Flagga == FlaggaLast) {
            // The position is read back from the mark: "#.12" gives "12", and "#.5" gives "5 ",
            // which trims to "5".
            const QString position = TrimHoger(VansterJustera(p.Markering, 10, u' ').mid(2, 2));
            onskat.insert(p.PsId, Radvarden{QString::number(lista), QString(), position});
        } else if (p.Flagga == FlaggaAndrad) {
            onskat.insert(p.PsId, Radvarden{QString(), QString(), QString()});
        }
    }
    if (onskat.isEmpty()) return true;
    if (m_tsId.isEmpty()) return false;

    // The lock is held until the function returns, so it covers both the re-read and the writes.
    const TabellSparr sparr(tbPsTsCirk);
    const QMap<QString, Radvarden> deras = LasRader();
    const auto rad = [](const QMap<QString, Radvarden> &karta, const QString &id) -> Onskad {
        return karta.contains(id) ? Onskad(karta.value(id)) : std::nullopt;
    };
    for (auto it = onskat.cbegin(); it != onskat.cend(); ++it) {
        const Onskad nu = rad(deras, it.key());
        // A stored row that differs from the loaded one was changed elsewhere; it refuses the
        // whole save unless it already matches the wish.
        if (nu != rad(m_laddade, it.key()) && nu != it.value()) return false;
    }
    fmDBAnrop->tabell(tbPsTsCirk).iEnTransaktion([&] {
        for (auto it = onskat.cbegin(); it != onskat.cend(); ++it) {
            const Onskad nu = rad(deras, it.key());
            // A row that is already as wished is left alone; otherwise any existing row is
            // deleted, and a new one is added unless the wish is a deletion.
            if (nu == it.value()) continue;
            if (nu) TaBortPoster(tbPsTsCirk, ixPrimar, Nyckel(it.key(), m_tsId));
            if (!it.value()) continue;
            TPost post{};
            post[fPsTsCirk::PsId] = it.key();
            post[fPsTsCirk::TsId] = m_tsId;
            post[fPsTsCirk::ListNr] = (*it.value())[0];
            post[fPsTsCirk::Markering] = (*it.value())[1];
            post[fPsTsCirk::Position] = (*it.value())[2];
            LaggTillPost(tbPsTsCirk, post);
        }
    });

    // Saved: what was written is the new load, and nothing is pending.
    for (auto it = onskat.cbegin(); it != onskat.cend(); ++it) {
        if (it.value())
            m_laddade.insert(it.key(), *it.value());
        else
            m_laddade.remove(it.key());
    }
    liDelete.clear();
    for (TCirkRedPost &p : liLasare)
        if (p.Typ == crLasare) p.Flagga = FlaggaByggd;
    return true;
}

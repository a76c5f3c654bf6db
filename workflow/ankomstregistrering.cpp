#include "workflow/ankomstregistrering.h"

#include "core/data/kopplade.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

#include <QFile>
#include <algorithm>
#include <limits>
#include <optional>

namespace {

constexpr int TabTs = 1;
constexpr int TabTsAnm = 8;
constexpr int TabAnkomst = 12;

using TRad = std::optional<TPost>;

QString Radnyckel(const QString &tsId, int nr)
{
    return Nyckel(tsId, QString::number(nr));
}

TRad HittaRad(const QString &tsId, int nr)
{
    TPost rad;
    if (!SokPost(TabAnkomst, 0, Radnyckel(tsId, nr), rad)) return std::nullopt;
    return rad;
}

void TaBortRad(const QString &tsId, int nr)
{
    if (HittaRad(tsId, nr)) PostAtgard(TabAnkomst, 2);
}

// In place of the row with the same number, or as a new row.
void SkrivRad(const QString &tsId, const TPost &rad)
{
    PostAtgard(TabAnkomst, HittaRad(tsId, LedandeTal(rad[fAnKom::RadNr])) ? 1 : 0);
    SkrivTabellPost(TabAnkomst, rad);
    PostAtgard(TabAnkomst, 3);
}

// Rows of the journal numbered above `antal`. Keys order the row numbers as
// numbers: the walk starts at the highest row at or below `antal` there is,
// so it passes only the rows above.
QMap<int, TPost> RaderOver(const QString &tsId, int antal)
{
    QMap<int, TPost> rader;
    int start = antal;
    while (start > 0 && !HittaRad(tsId, start)) --start;
    TPost rad;
    bool hittad = start > 0 ? SokPost(TabAnkomst, 0, Radnyckel(tsId, start), rad)
                            : SokPost(TabAnkomst, 0, tsId, rad);
    while (hittad && rad[fAnKom::TsId] == tsId) {
        const int nr = LedandeTal(rad[fAnKom::RadNr]);
        if (nr > antal) rader.insert(nr, rad);
        hittad = !NastaPost(TabAnkomst, 0, rad);
    }
    return rader;
}

// A row as an item holds it, cut to the item's widths and without trailing
// blanks, so that it compares with the items of a list.
TPost SomIListan(const QString &tsId, const TPost &rad)
{
    TAnkomstPost post = RadTillAnkomst(rad);
    QString text;
    PackaAnkomst(post, text);
    PackaUppAnkomst(text, post);
    return AnkomstTillRad(tsId, post.RadNr, post);
}

// The fields of the row where `a` and `b` differ, by number.
QList<int> OlikaFalt(const TPost &a, const TPost &b)
{
    QList<int> falt;
    for (int f = fAnKom::Ar; f <= fAnKom::TocId; ++f)
        if (a[f] != b[f]) falt << f;
    return falt;
}

bool RorNumret(const QList<int> &falt)
{
    return falt.contains(fAnKom::Ar) || falt.contains(fAnKom::Volym) || falt.contains(fAnKom::Nummer);
}

// The rows a list was loaded from, seen from the save.
class TLaddning {
public:
    TLaddning(const QString &tsId, const TLaddadeRader *laddade) : m_tsId(tsId), m_laddade(laddade) {}

    // Row `nr` holds what it held when the list was loaded: no row then and
    // now, the same row, or, where there was none, the very expected issue
    // the list holds in its place (another save stored it, as this one would).
    bool oforandrad(int nr, const TRad &nu) const
    {
        if (!m_laddade) return true;
        const auto laddad = m_laddade->Rader.constFind(nr);
        if (laddad != m_laddade->Rader.cend()) return nu && OlikaFalt(*nu, *laddad).isEmpty();
        if (!nu) return true;
        const TRad forvantad = forvantadVid(nr);
        return forvantad && OlikaFalt(SomIListan(m_tsId, *nu), *forvantad).isEmpty();
    }

    // The row as loaded under the item now at row `nr`, when that item is
    // the one loaded there: its own stored row, or the expected issue of
    // that place with no item inserted or removed before it.
    TRad bas(const TAnkomstPost &post, int nr) const
    {
        if (!m_laddade) return std::nullopt;
        const auto laddad = m_laddade->Rader.constFind(nr);
        if (post.RadNr == nr)
            return laddad != m_laddade->Rader.cend() ? TRad(SomIListan(m_tsId, *laddad)) : std::nullopt;
        if (post.RadNr != 0 || nr - 1 >= m_laddade->Flyttade || laddad != m_laddade->Rader.cend())
            return std::nullopt;
        return forvantadVid(nr);
    }

private:
    TRad forvantadVid(int nr) const
    {
        if (nr < 1 || nr > m_laddade->Poster.size()) return std::nullopt;
        TAnkomstPost post;
        PackaUppAnkomst(m_laddade->Poster[nr - 1], post);
        if (post.RadNr != 0) return std::nullopt;
        return AnkomstTillRad(m_tsId, nr, post);
    }

    QString m_tsId;
    const TLaddadeRader *m_laddade;
};

// What a save does with one item's row, decided for every row before any is written.
struct TRadbeslut {
    enum Atgard { Ingen, Skriv, Lamna } atgard = Ingen;
    TRad rad;                 // Skriv: the row to write; Lamna: the row as it stands
    bool egnaEx = true;       // the copies written are this list's own change
    bool egenStatus = true;   // and so is the status
};

// The decision for item `post` at row `nr`; nullopt where it collides with
// what another workstation stored since the load.
std::optional<TRadbeslut> Besluta(const QString &tsId, const TLaddning &laddning, const TAnkomstPost &post,
                                  int nr)
{
    TRadbeslut beslut;
    const bool andrad = post.Andrad == u"1";
    if (post.RadNr == nr && !andrad) return beslut;
    const TPost egen = AnkomstTillRad(tsId, nr, post);
    const TRad nu = HittaRad(tsId, nr);
    if (laddning.oforandrad(nr, nu)) {
        beslut.atgard = TRadbeslut::Skriv;
        beslut.rad = egen;
        return beslut;
    }

    // Another workstation stored or changed the row since the load.
    const TRad bas = laddning.bas(post, nr);
    if (!bas) {
        // An item this list moved here or made: only a row that already holds it is no collision.
        if (post.RadNr > 0 && !andrad && nu && OlikaFalt(SomIListan(tsId, *nu), egen).isEmpty()) {
            beslut.atgard = TRadbeslut::Lamna;
            beslut.rad = nu;
            return beslut;
        }
        return std::nullopt;
    }
    const QList<int> egna = OlikaFalt(egen, *bas);
    if (egna.isEmpty()) {
        beslut.atgard = TRadbeslut::Lamna;
        beslut.rad = nu;
        return beslut;
    }
    if (!nu) return std::nullopt;
    const QList<int> deras = OlikaFalt(SomIListan(tsId, *nu), *bas);
    for (int f : egna)
        if (deras.contains(f)) return std::nullopt;
    // A row whose issue one side renumbered is another issue to the other side.
    if (!deras.isEmpty() && (RorNumret(egna) || RorNumret(deras))) return std::nullopt;

    TPost rad = *nu;
    for (int f : egna) rad[f] = egen[f];
    beslut.atgard = TRadbeslut::Skriv;
    beslut.rad = rad;
    beslut.egnaEx = egna.contains(fAnKom::ExAnkomna);
    beslut.egenStatus = egna.contains(fAnKom::Status);
    return beslut;
}

// What a save does beyond the arrival rows; done after the lock of the
// arrival table is released, so no two locks are ever held together.
struct TEfterarbete {
    QStringList koRader;
    QStringList dagar;
    QStringList reklNycklar;

    void utfor(const QString &tsId) const
    {
        for (const QString &rad : koRader)
            if (!SkrivCirkBest(rad)) Meddelande(QString("I/O-fel: kan inte skriva %1").arg(CirkBestFil()), 1, MB_OK);
        for (const QString &datum : dagar) UppdateraDagankomst(2, datum, tsId, "H");
        for (const QString &nyckel : reklNycklar) TaBortReklamation(tsId, nyckel);
    }
};

bool Spara(const QString &tsId, QStringList &lista, TLaddadeRader *laddade, int cirkEx)
{
    TEfterarbete efter;
    try {
        TabellSparr sparr(TabAnkomst);
        const TLaddning laddning(tsId, laddade);
        const int antal = int(lista.size());
        QList<TRadbeslut> beslut;
        for (int i = 0; i < antal; ++i) {
            TAnkomstPost post;
            PackaUppAnkomst(lista[i], post);
            const std::optional<TRadbeslut> b = Besluta(tsId, laddning, post, i + 1);
            if (!b) return false;
            beslut << *b;
        }
        // Rows above the list go only where they are as loaded: this list
        // dropped them. One that another workstation stored since is its own.
        QMap<int, TPost> over;
        const QMap<int, TPost> ovanfor = RaderOver(tsId, antal);
        for (auto it = ovanfor.cbegin(); it != ovanfor.cend(); ++it)
            if (laddning.oforandrad(it.key(), it.value())) over.insert(it.key(), it.value());

        for (int i = 0; i < antal; ++i) {
            const int n = i + 1;
            const TRadbeslut &b = beslut[i];
            TAnkomstPost post;
            PackaUppAnkomst(lista[i], post);
            if (b.atgard == TRadbeslut::Lamna) {
                // Left as the other workstation stored it (or removed it); the item follows the row.
                if (b.rad) post = RadTillAnkomst(*b.rad);
                if (laddade && b.rad) laddade->Rader.insert(n, *b.rad);
                if (laddade && !b.rad) laddade->Rader.remove(n);
                post.Andrad = "0";
                PackaAnkomst(post, lista[i]);
                continue;
            }
            const bool skriven = b.atgard == TRadbeslut::Skriv;
            if (skriven) {
                SkrivRad(tsId, *b.rad);
                if (laddade) laddade->Rader.insert(n, *b.rad);
                // The item takes the row as written; its claim stays this list's only where its status did.
                TAnkomstPost lagrad = RadTillAnkomst(*b.rad);
                lagrad.ExAnkomnaLaddade = post.ExAnkomnaLaddade;
                lagrad.Andrad = post.Andrad;
                if (b.egenStatus) {
                    lagrad.ReklNyckel = post.ReklNyckel;
                    lagrad.ReklMarke = post.ReklMarke;
                }
                post = lagrad;
            }
            const bool andrad = post.Andrad == u"1";
            if (skriven && andrad && b.egnaEx && LedandeTal(post.ExAnkomna) != LedandeTal(post.ExAnkomnaLaddade)) {
                efter.dagar << TrimHoger(post.AnkDatum);
                const QString rad = CirkBestRad(tsId, post, cirkEx);
                if (!rad.isEmpty()) efter.koRader << rad;
            }
            if (b.egenStatus && post.ReklMarke > QLatin1String("0") && TrimHoger(post.Status) != u"2") {
                efter.reklNycklar << post.ReklNyckel;
                post.ReklNyckel.clear();
                post.ReklMarke = "0";
            }
            if (skriven) {
                post.RadNr = n;
                post.Andrad = "0";
                post.ExAnkomnaLaddade = post.ExAnkomna;
                PackaAnkomst(post, lista[i]);
            }
        }
        for (auto it = over.cbegin(); it != over.cend(); ++it) {
            TaBortRad(tsId, it.key());
            if (laddade) laddade->Rader.remove(it.key());
        }
        if (laddade) {
            laddade->Poster = lista;
            laddade->Flyttade = std::numeric_limits<int>::max();
        }
    } catch (...) {
        efter.utfor(tsId);
        throw;
    }
    efter.utfor(tsId);
    return true;
}

}  // namespace

int CirkulerandeEx(const TPost &tidskrift)
{
    return LedandeTal(SlotVarde(tidskrift, KopplingTs, 4));
}

bool MarkeraAnkommen(QStringList &lista, int index)
{
    if (index < 0 || index >= lista.size()) return false;
    TAnkomstPost post;
    PackaUppAnkomst(lista[index], post);
    if (!TrimHoger(post.AnkDatum).isEmpty()) return false;
    post.AnkDatum = DagensDatum();
    post.ExAnkomna = post.ExForvantade;
    ErsattAnkomst(lista, post, index);
    return true;
}

bool RegistreraAterkomst(QStringList &lista, int index)
{
    if (index < 0 || index >= lista.size()) return false;
    TAnkomstPost post;
    PackaUppAnkomst(lista[index], post);
    const int aterkomna = LedandeTal(post.ExRetur);
    if (aterkomna >= LedandeTal(post.ExAnkomna)) return false;
    post.ExRetur = QString::number(aterkomna + 1).left(3);
    ErsattAnkomst(lista, post, index);
    return true;
}

TAnkomstPost NyAnkomstrad(const QStringList &lista, int index)
{
    TAnkomstPost post;
    if (index < 0 || index >= lista.size()) return post;
    PackaUppAnkomst(lista[index + 1 < lista.size() ? index + 1 : index], post);
    // Claim and contents belong to the issue they were made for.
    TomForvantad(post);
    post.Nummer.clear();
    post.Status.clear();
    return post;
}

QString CirkBestRad(const QString &tsId, const TAnkomstPost &post, int cirkEx)
{
    const int sista = std::min(LedandeTal(post.ExAnkomna), cirkEx);
    const int forsta = std::min(LedandeTal(post.ExAnkomnaLaddade), cirkEx);
    if (sista <= forsta) return {};
    return VansterJustera(tsId, 10, u' ')
           + VansterJustera(Reklamationsnyckel(TrimHoger(post.Volym), TrimHoger(post.Nummer)), 15, u' ')
           + VansterJustera(TrimHoger(post.AnkDatum), 8, u' ') + VansterJustera(QString::number(forsta), 3, u' ')
           + VansterJustera(QString::number(sista), 3, u' ');
}

QString CirkBestFil()
{
    return HamtaKatalog(3) + "cirkbest.dat";
}

bool SkrivCirkBest(const QString &rad)
{
    QFile f(CirkBestFil());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    // One write a line: workstations that share the directory never interleave.
    const QByteArray bytes = TillAnsi(rad) + "\r\n";
    return f.write(bytes) == bytes.size();
}

bool LagraAnkomster(const QString &tsId, QStringList &lista, TLaddadeRader &laddade, int cirkEx)
{
    return Spara(tsId, lista, &laddade, cirkEx);
}

void LagraAnkomster(const QString &tsId, QStringList &lista, int cirkEx)
{
    Spara(tsId, lista, nullptr, cirkEx);
}

void LagraReklamation(const QString &tsId, QStringList &lista, TLaddadeRader &laddade, int index)
{
    if (index < 0 || index >= lista.size()) return;
    TAnkomstPost post;
    PackaUppAnkomst(lista[index], post);
    TabellSparr sparr(TabAnkomst);
    // A stored row gets the claim's fields alone: what else another
    // workstation stored in it stays, and the list still sees it as theirs.
    const auto medReklamation = [&](const TPost &rad) {
        TAnkomstPost lagrad = RadTillAnkomst(rad);
        lagrad.AnkDatum = post.AnkDatum;
        lagrad.Status = post.Status;
        return AnkomstTillRad(tsId, post.RadNr, lagrad);
    };
    if (post.RadNr > 0) {
        if (const TRad rad = HittaRad(tsId, post.RadNr)) {
            SkrivRad(tsId, medReklamation(*rad));
            const auto laddad = laddade.Rader.find(post.RadNr);
            if (laddad != laddade.Rader.end()) *laddad = medReklamation(*laddad);
            return;
        }
    }
    int nr = post.RadNr;
    if (nr <= 0) {
        nr = index + 1;
        if (HittaRad(tsId, nr)) {
            TPost rad;
            bool hittad = SokPost(TabAnkomst, 0, tsId, rad);
            while (hittad && rad[fAnKom::TsId] == tsId) {
                nr = std::max(nr, LedandeTal(rad[fAnKom::RadNr]) + 1);
                hittad = !NastaPost(TabAnkomst, 0, rad);
            }
        }
    }
    const TPost rad = AnkomstTillRad(tsId, nr, post);
    SkrivRad(tsId, rad);
    laddade.Rader.insert(nr, rad);
    post.RadNr = nr;
    PackaAnkomst(post, lista[index]);
}

void LagraNumrering(const QString &tsId, const TAnkomstPost &post)
{
    TabellSparr sparr(TabTs);
    TPost rad;
    if (!SokPost(TabTs, 0, tsId, rad)) return;
    const QString varden[] = {post.VolPerAr, post.NrPerVol, post.ExForvantade};
    for (int slot = 1; slot <= 3; ++slot) {
        const int falt = KopplingTs[slot];
        if (falt >= 1 && falt <= FaltAntal(TabTs) && !varden[slot - 1].trimmed().isEmpty())
            rad[falt] = varden[slot - 1];
    }
    PostAtgard(TabTs, 1);
    SkrivTabellPost(TabTs, rad);
    PostAtgard(TabTs, 3);
}

void LagraAnmarkningar(const QString &tsId, const QStringList &rader)
{
    TabellSparr sparr(TabTsAnm);
    TPost rad;
    while (SokPost(TabTsAnm, 0, tsId, rad)) PostAtgard(TabTsAnm, 2);
    for (int i = 0; i < rader.size(); ++i) {
        if (TrimHoger(rader[i]).isEmpty()) continue;
        rad = TPost();
        rad[1] = tsId;
        rad[2] = QString::number(i + 1);
        rad[3] = rader[i];
        PostAtgard(TabTsAnm, 0);
        SkrivTabellPost(TabTsAnm, rad);
        PostAtgard(TabTsAnm, 3);
    }
}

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
#include <utility>

namespace {

using TRad = std::optional<TPost>;

QString Radnyckel(const QString &tsId, int nr)
{
    return Nyckel(tsId, QString::number(nr));
}

TRad HittaRad(const QString &tsId, int nr)
{
    TPost rad;
    if (!SokPost(tbAnKom, ixPrimar, Radnyckel(tsId, nr), rad)) return std::nullopt;
    return rad;
}

void TaBortRad(const QString &tsId, int nr)
{
    TaBortPoster(tbAnKom, ixPrimar, Radnyckel(tsId, nr));
}

// In place of the row with the same number, or as a new row.
void SkrivRad(const QString &tsId, const TPost &rad)
{
    if (!SkrivOmPost(tbAnKom, ixPrimar, Radnyckel(tsId, LedandeTal(rad[fAnKom::RadNr])), rad))
        LaggTillPost(tbAnKom, rad);
}

// The journal's row with the highest number, its last by key. Keys compare
// as stored, so the first row after the journal's rows is the first whose
// id is at least the id followed by the key separator; the one before it is
// the journal's last. False when the journal has no row.
bool SokSistaRad(const QString &tsId, TPost &rad)
{
    const bool ingenEfter = SokNarmastePost(tbAnKom, ixPrimar, tsId + NyckelSep, rad);
    if (!ingenEfter && ForegaendePost(tbAnKom, ixPrimar, rad)) return false;
    return rad[fAnKom::TsId] == tsId;
}

// Rows of the journal numbered above `antal`: read backwards from its last
// row, so only those rows and one more are read.
QMap<int, TPost> RaderOver(const QString &tsId, int antal)
{
    QMap<int, TPost> rader;
    TPost rad;
    bool finns = SokSistaRad(tsId, rad);
    while (finns) {
        const int nr = LedandeTal(rad[fAnKom::RadNr]);
        if (nr <= antal) break;
        rader.insert(nr, rad);
        finns = !ForegaendePost(tbAnKom, ixPrimar, rad) && rad[fAnKom::TsId] == tsId;
    }
    return rader;
}

// A row as an item holds it, cut to the item's widths and without trailing
// blanks, so that it compares with the items of a list.
TPost SomIListan(const QString &tsId, const TPost &rad)
{
    TAnkomstPost post = RadTillAnkomst(rad);
    KapaAnkomst(post);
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

// A claim the item no longer has: its claim rows go with the save.
bool ReklamationTagenTillbaka(const TAnkomstPost &post)
{
    return post.ReklMarke > QLatin1String("0") && TrimHoger(post.Status) != u"2";
}

// The rows a list was loaded from, seen from the save.
class TLaddning {
public:
    TLaddning(const QString &tsId, const TLaddadeRader &laddade) : m_tsId(tsId), m_laddade(laddade) {}

    // Row `nr` holds what it held when the list was loaded: no row then and
    // now, the same row, or, where there was none, the very expected issue
    // the list holds in its place (another save stored it, as this one would).
    bool oforandrad(int nr, const TRad &nu) const
    {
        if (const std::optional<TPost> laddad = m_laddade.Rader.hitta(nr))
            return nu && OlikaFalt(*nu, *laddad).isEmpty();
        if (!nu) return true;
        const TRad forvantad = forvantadVid(nr);
        return forvantad && OlikaFalt(SomIListan(m_tsId, *nu), *forvantad).isEmpty();
    }

    // The row as loaded under the item now at row `nr`, when that item is
    // the one loaded there: its own stored row, or the expected issue of
    // that place with no item inserted or removed before it.
    TRad bas(const TAnkomstPost &post, int nr) const
    {
        const std::optional<TPost> laddad = m_laddade.Rader.hitta(nr);
        if (post.RadNr == nr) return laddad ? TRad(SomIListan(m_tsId, *laddad)) : std::nullopt;
        if (post.RadNr != 0 || nr - 1 >= m_laddade.Flyttade || laddad) return std::nullopt;
        return forvantadVid(nr);
    }

private:
    TRad forvantadVid(int nr) const
    {
        const auto forvantad = m_laddade.Forvantade.constFind(nr);
        if (forvantad == m_laddade.Forvantade.cend()) return std::nullopt;
        return AnkomstTillRad(m_tsId, nr, *forvantad);
    }

    QString m_tsId;
    const TLaddadeRader &m_laddade;
};

// What a save does with the row of an item that is new, moved or changed,
// decided for every such item before any row is written.
struct TRadbeslut {
    enum Atgard { Skriv, Lamna } atgard = Skriv;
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
    const TPost egen = AnkomstTillRad(tsId, nr, post);
    const TRad nu = HittaRad(tsId, nr);
    if (laddning.oforandrad(nr, nu)) {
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
            if (!SkrivCirkBest(rad)) VisaIOFel(lsSkriv, CirkBestFil());
        for (const QString &datum : dagar) UppdateraDagankomst(daLaggTill, datum, tsId, "H");
        for (const QString &nyckel : reklNycklar) TaBortReklamation(tsId, nyckel);
    }
};

// Item `i` takes the row as the save decided it.
void Verkstall(const QString &tsId, TAnkomstlista &lista, TLaddadeRader &laddade, TEfterarbete &efter, int i,
               const TRadbeslut &b, int cirkEx)
{
    const int n = i + 1;
    TAnkomstPost post = lista.at(i);
    if (b.atgard == TRadbeslut::Lamna) {
        // Left as the other workstation stored it (or removed it); the item follows the row.
        if (b.rad) {
            post = RadTillAnkomst(*b.rad);
            laddade.Rader.satt(n, *b.rad);
        } else {
            laddade.Rader.taBort(n);
        }
        post.Andrad = "0";
        KapaAnkomst(post);
        lista[i] = post;
        return;
    }

    SkrivRad(tsId, *b.rad);
    laddade.Rader.satt(n, *b.rad);
    // The item takes the row as written; its claim stays this list's only where its status did.
    TAnkomstPost lagrad = RadTillAnkomst(*b.rad);
    lagrad.ExAnkomnaLaddade = post.ExAnkomnaLaddade;
    lagrad.Andrad = post.Andrad;
    if (b.egenStatus) {
        lagrad.ReklNyckel = post.ReklNyckel;
        lagrad.ReklMarke = post.ReklMarke;
    }
    post = lagrad;
    if (post.Andrad == u"1" && b.egnaEx && LedandeTal(post.ExAnkomna) != LedandeTal(post.ExAnkomnaLaddade)) {
        efter.dagar << TrimHoger(post.AnkDatum);
        const QString rad = CirkBestRad(tsId, post, cirkEx);
        if (!rad.isEmpty()) efter.koRader << rad;
    }
    if (b.egenStatus && ReklamationTagenTillbaka(post)) {
        efter.reklNycklar << post.ReklNyckel;
        post.ReklNyckel.clear();
        post.ReklMarke = "0";
    }
    post.RadNr = n;
    post.Andrad = "0";
    post.ExAnkomnaLaddade = post.ExAnkomna;
    KapaAnkomst(post);
    lista[i] = post;
}

bool Spara(const QString &tsId, TAnkomstlista &lista, TLaddadeRader &laddade, int cirkEx)
{
    TEfterarbete efter;
    try {
        TabellSparr sparr(tbAnKom);
        const int antal = int(lista.size());
        // Only an item that is new, moved or changed has a row to decide on:
        // one in its own row as loaded is neither read nor written.
        QList<std::pair<int, TRadbeslut>> beslut;
        QList<int> over;
        {
            const TLaddning laddning(tsId, laddade);
            for (int i = 0; i < antal; ++i) {
                const TAnkomstPost &post = lista.at(i);
                if (post.RadNr == i + 1 && post.Andrad != u"1") continue;
                const std::optional<TRadbeslut> b = Besluta(tsId, laddning, post, i + 1);
                if (!b) return false;
                beslut.append({i, *b});
            }
            // Rows above the list go only where they are as loaded: this list
            // dropped them. One that another workstation stored since is its own.
            const QMap<int, TPost> ovanfor = RaderOver(tsId, antal);
            for (auto it = ovanfor.cbegin(); it != ovanfor.cend(); ++it)
                if (laddning.oforandrad(it.key(), it.value())) over << it.key();
        }

        qsizetype nasta = 0;
        for (int i = 0; i < antal; ++i) {
            if (nasta < beslut.size() && beslut[nasta].first == i) {
                Verkstall(tsId, lista, laddade, efter, i, beslut[nasta].second, cirkEx);
                ++nasta;
            } else if (ReklamationTagenTillbaka(lista.at(i))) {
                efter.reklNycklar << lista.at(i).ReklNyckel;
            }
        }
        for (int nr : std::as_const(over)) {
            TaBortRad(tsId, nr);
            laddade.Rader.taBort(nr);
        }
        laddade.Forvantade.clear();
        for (const auto &[i, b] : std::as_const(beslut))
            if (lista.at(i).RadNr == 0) laddade.Forvantade.insert(i + 1, lista.at(i));
        laddade.Flyttade = std::numeric_limits<int>::max();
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

bool MarkeraAnkommen(TAnkomstlista &lista, int index)
{
    if (index < 0 || index >= lista.size()) return false;
    TAnkomstPost post = lista.at(index);
    if (!TrimHoger(post.AnkDatum).isEmpty()) return false;
    post.AnkDatum = DagensDatum();
    post.ExAnkomna = post.ExForvantade;
    ErsattAnkomst(lista, post, index);
    return true;
}

bool RegistreraAterkomst(TAnkomstlista &lista, int index)
{
    if (index < 0 || index >= lista.size()) return false;
    TAnkomstPost post = lista.at(index);
    const int aterkomna = LedandeTal(post.ExRetur);
    if (aterkomna >= LedandeTal(post.ExAnkomna)) return false;
    post.ExRetur = QString::number(aterkomna + 1).left(3);
    ErsattAnkomst(lista, post, index);
    return true;
}

TAnkomstPost NyAnkomstrad(const TAnkomstlista &lista, int index)
{
    if (index < 0 || index >= lista.size()) return {};
    TAnkomstPost post = lista.at(index + 1 < lista.size() ? index + 1 : index);
    // Claim and contents belong to the issue they were made for.
    TomForvantad(post);
    post.Nummer.clear();
    post.Status.clear();
    return post;
}

TAnkomstandring TillampaAnkomstandring(TAnkomstlista &lista, TLaddadeRader &laddade, int lage, int vald,
                                       const TAnkomstPost &fore, const TAnkomstPost &efter,
                                       TAnkomstPost &numrering)
{
    TAnkomstandring andring;
    if ((lage != alNy && lage != alAndra) || vald < 0 || vald >= lista.size()) return andring;

    const auto skiljer = [](const QString &a, const QString &b) { return a.trimmed() != b.trimmed(); };
    const bool volPerAr = skiljer(efter.VolPerAr, fore.VolPerAr);
    const bool nrPerVol = skiljer(efter.NrPerVol, fore.NrPerVol);
    const bool exForvantade = skiljer(efter.ExForvantade, fore.ExForvantade);
    const bool numreraOm = volPerAr || nrPerVol || exForvantade || skiljer(efter.Ar, fore.Ar)
                           || skiljer(efter.Volym, fore.Volym)
                           || (lage == alAndra && skiljer(efter.Nummer, fore.Nummer));

    TAnkomstPost post = efter;
    post.Andrad = "1";
    andring.Tillampad = true;
    andring.Rad = vald;
    if (lage == alNy) {
        andring.Rad = vald + 1;
        InfogaAnkomst(lista, laddade, andring.Rad, post);
    } else {
        ErsattAnkomst(lista, post, andring.Rad);
    }
    andring.Reklamerad = efter.ReklMarke == u"2" && fore.ReklMarke != u"2";

    if (volPerAr) numrering.VolPerAr = efter.VolPerAr;
    if (nrPerVol) numrering.NrPerVol = efter.NrPerVol;
    if (exForvantade) numrering.ExForvantade = efter.ExForvantade;
    andring.Numrering = volPerAr || nrPerVol || exForvantade;

    if (numreraOm) {
        andring.Stopp = NumreraAnkomster(andring.Rad, lista);
        for (int i = andring.Rad + 1; i < lista.size(); ++i) {
            TAnkomstPost foljande = lista.at(i);
            foljande.VolPerAr = efter.VolPerAr;
            foljande.NrPerVol = efter.NrPerVol;
            foljande.ExForvantade = efter.ExForvantade;
            ErsattAnkomst(lista, foljande, i);
        }
    }
    return andring;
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
    return HamtaKatalog(kgLokala) + "cirkbest.dat";
}

bool SkrivCirkBest(const QString &rad)
{
    QFile f(CirkBestFil());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    // One write a line: workstations that share the directory never interleave.
    const QByteArray bytes = TillAnsi(rad) + "\r\n";
    return f.write(bytes) == bytes.size();
}

bool LagraAnkomster(const QString &tsId, TAnkomstlista &lista, TLaddadeRader &laddade, int cirkEx)
{
    return Spara(tsId, lista, laddade, cirkEx);
}

void LagraReklamation(const QString &tsId, TAnkomstlista &lista, TLaddadeRader &laddade, int index)
{
    if (index < 0 || index >= lista.size()) return;
    const TAnkomstPost post = lista.at(index);
    TabellSparr sparr(tbAnKom);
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
            if (const std::optional<TPost> laddad = laddade.Rader.hitta(post.RadNr))
                laddade.Rader.satt(post.RadNr, medReklamation(*laddad));
            return;
        }
    }
    int nr = post.RadNr;
    if (nr <= 0) {
        nr = index + 1;
        TPost sista;
        if (HittaRad(tsId, nr) && SokSistaRad(tsId, sista)) nr = std::max(nr, LedandeTal(sista[fAnKom::RadNr]) + 1);
    }
    const TPost rad = AnkomstTillRad(tsId, nr, post);
    SkrivRad(tsId, rad);
    laddade.Rader.satt(nr, rad);
    lista[index].RadNr = nr;
}

void LagraNumrering(const QString &tsId, const TAnkomstPost &post)
{
    // Read and written under one lock, so no other change to the journal is lost.
    TabellSparr sparr(tbTsReg);
    TPost rad;
    if (!SokPost(tbTsReg, ixPrimar, tsId, rad)) return;
    const QString varden[] = {post.VolPerAr, post.NrPerVol, post.ExForvantade};
    for (int slot = 1; slot <= 3; ++slot) {
        const int falt = KopplingTs[slot];
        if (falt >= 1 && falt <= FaltAntal(tbTsReg) && !varden[slot - 1].trimmed().isEmpty())
            rad[falt] = varden[slot - 1];
    }
    SkrivOmPost(tbTsReg, ixPrimar, tsId, rad);
}

void LagraAnmarkningar(const QString &tsId, const QStringList &rader)
{
    TabellSparr sparr(tbTsAnm);
    TaBortPoster(tbTsAnm, ixPrimar, tsId);
    for (int i = 0; i < rader.size(); ++i) {
        if (TrimHoger(rader[i]).isEmpty()) continue;
        TPost rad;
        rad[fTsAnm::TsId] = tsId;
        rad[fTsAnm::RadNr] = QString::number(i + 1);
        rad[fTsAnm::RadText] = rader[i];
        LaggTillPost(tbTsAnm, rad);
    }
}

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

namespace {

constexpr int TabTs = 1;
constexpr int TabTsAnm = 8;
constexpr int TabAnkomst = 12;

QString Radnyckel(const QString &tsId, int nr)
{
    return Nyckel(tsId, QString::number(nr));
}

bool HittaRad(const QString &tsId, int nr)
{
    TPost rad;
    return SokPost(TabAnkomst, 0, Radnyckel(tsId, nr), rad);
}

void TaBortRad(const QString &tsId, int nr)
{
    if (HittaRad(tsId, nr)) PostAtgard(TabAnkomst, 2);
}

void SkrivRad(const QString &tsId, int nr, const TAnkomstPost &p)
{
    TPost rad;
    rad[1] = tsId;
    rad[2] = QString::number(nr);
    rad[3] = p.Ar;
    rad[4] = p.Volym;
    rad[5] = p.Nummer;
    rad[6] = p.AnkDatum;
    rad[7] = p.VolPerAr;
    rad[8] = p.NrPerVol;
    rad[9] = p.ExForvantade;
    rad[10] = p.ExAnkomna;
    rad[11] = p.ExRetur;
    rad[12] = p.Status;
    rad[13] = p.BevDatum;
    rad[14] = p.BevText;
    rad[15] = p.TocId;
    SkrivTabellPost(TabAnkomst, rad);
}

void InfogaRad(const QString &tsId, int nr, const TAnkomstPost &p)
{
    PostAtgard(TabAnkomst, 0);
    SkrivRad(tsId, nr, p);
    PostAtgard(TabAnkomst, 3);
}

// A row that another workstation removed meanwhile is written anew.
void RedigeraRad(const QString &tsId, int nr, const TAnkomstPost &p)
{
    if (!HittaRad(tsId, nr)) {
        InfogaRad(tsId, nr, p);
        return;
    }
    PostAtgard(TabAnkomst, 1);
    SkrivRad(tsId, nr, p);
    PostAtgard(TabAnkomst, 3);
}

// Rows of the journal numbered above `antal`. Keys order the row numbers as
// numbers, so they are the rows after row `antal`.
QList<int> RaderOver(const QString &tsId, int antal)
{
    QList<int> nummer;
    TPost rad;
    bool hittad = antal > 0 ? SokPost(TabAnkomst, 0, Radnyckel(tsId, antal), rad)
                            : SokPost(TabAnkomst, 0, tsId, rad);
    if (hittad && antal > 0) hittad = !NastaPost(TabAnkomst, 0, rad);
    while (hittad && rad[1] == tsId) {
        if (LedandeTal(rad[2]) > antal) nummer << LedandeTal(rad[2]);
        hittad = !NastaPost(TabAnkomst, 0, rad);
    }
    return nummer;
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
           + VansterJustera(TrimHoger(post.Volym) + u':' + TrimHoger(post.Nummer), 15, u' ')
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

void LagraAnkomster(const QString &tsId, QStringList &lista, int cirkEx)
{
    TEfterarbete efter;
    try {
        TabellSparr sparr(TabAnkomst);
        const int antal = int(lista.size());
        for (int i = 0; i < antal; ++i) {
            TAnkomstPost post;
            PackaUppAnkomst(lista[i], post);
            const int n = i + 1;
            const bool andrad = post.Andrad == u"1";
            if (post.RadNr != n) {
                TaBortRad(tsId, n);
                InfogaRad(tsId, n, post);
            } else if (andrad) {
                RedigeraRad(tsId, n, post);
            }
            if (andrad && LedandeTal(post.ExAnkomna) != LedandeTal(post.ExAnkomnaLaddade)) {
                efter.dagar << TrimHoger(post.AnkDatum);
                const QString rad = CirkBestRad(tsId, post, cirkEx);
                if (!rad.isEmpty()) efter.koRader << rad;
            }
            if (post.ReklMarke > QLatin1String("0") && TrimHoger(post.Status) != u"2") {
                efter.reklNycklar << post.ReklNyckel;
                post.ReklNyckel.clear();
                post.ReklMarke = "0";
            }
            if (post.RadNr != n || andrad) {
                post.RadNr = n;
                post.Andrad = "0";
                post.ExAnkomnaLaddade = post.ExAnkomna;
                PackaAnkomst(post, lista[i]);
            }
        }
        for (int nr : RaderOver(tsId, antal)) TaBortRad(tsId, nr);
    } catch (...) {
        efter.utfor(tsId);
        throw;
    }
    efter.utfor(tsId);
}

void LagraReklamation(const QString &tsId, QStringList &lista, int index)
{
    if (index < 0 || index >= lista.size()) return;
    TAnkomstPost post;
    PackaUppAnkomst(lista[index], post);
    TabellSparr sparr(TabAnkomst);
    if (post.RadNr > 0 && HittaRad(tsId, post.RadNr)) {
        TPost rad;
        LaesTabellPost(TabAnkomst, rad);
        PostAtgard(TabAnkomst, 1);
        rad[6] = post.AnkDatum;
        rad[12] = post.Status;
        SkrivTabellPost(TabAnkomst, rad);
        PostAtgard(TabAnkomst, 3);
        return;
    }
    int nr = post.RadNr;
    if (nr <= 0) {
        nr = index + 1;
        if (HittaRad(tsId, nr)) {
            TPost rad;
            bool hittad = SokPost(TabAnkomst, 0, tsId, rad);
            while (hittad && rad[1] == tsId) {
                nr = std::max(nr, LedandeTal(rad[2]) + 1);
                hittad = !NastaPost(TabAnkomst, 0, rad);
            }
        }
    }
    InfogaRad(tsId, nr, post);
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

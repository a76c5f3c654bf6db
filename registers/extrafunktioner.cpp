/*
 * Reads and saves the extra options of the global settings record, and the list conditions kept
 * one row per list. Options are clamped to their ranges on both read and save. Saving writes back
 * only the option bytes of the packed record. A TVillkor has a 0-based field and 0 for no
 * operator, while its row stores a 1-based position. The three-argument SparaVillkor writes only
 * after checking that the rows still match what was loaded.
 */
#include "registers/extrafunktioner.h"

#include "core/data/dbanrop.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"

#include <algorithm>

namespace {

// The seven option bytes of the record.
constexpr int ExtraValOffset = 484;
constexpr int ExtraValBytes = 7;

int Inom(int varde, int min, int max)
{
    return std::clamp(varde, min, max);
}

// A whole number as stored; `fel` when the text is not one.
int Tal(const QString &text, int fel)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : fel;
}

// Falt 3 is stored as position "4". An operator outside 1..6 is stored as 1, and the value is cut
// to 50 characters.
TPost Villkorsrad(const TVillkor &v)
{
    TPost p{};
    p[fWVillkor::ListKod] = v.ListKod;
    p[fWVillkor::VillkorNr] = VillkorsNr;
    p[fWVillkor::FaltPos] = QString::number(std::max(v.Falt, 0) + 1);
    p[fWVillkor::Operator] = QString::number(v.Operator >= 1 && v.Operator <= 6 ? v.Operator : 1);
    p[fWVillkor::Varde] = v.Varde.left(50);
    p[fWVillkor::Jamforelse] = v.Numerisk ? "1" : "2";
    p[fWVillkor::AntalDagar] = QString::number(Inom(v.AntalDagar, AntalDagarMin, AntalDagarMax));
    return p;
}

}  // namespace

// Only a stored 1 counts as set for the flags. The counts are clamped, so an AntArgAnKom of 0
// reads as 1.
TExtraVal HamtaExtraVal()
{
    TExtraVal v;
    v.AntDagLan = Inom(ComGlo.AntDagLan, 0, 99);
    v.AntArgAnKom = Inom(ComGlo.AntArgAnKom, 1, 99);
    v.DefaultMallCirk = Inom(ComGlo.DefaultMallCirk, 1, 4);
    v.DirektLista = ComGlo.DirektLista == 1 ? 1 : 0;
    v.CirkPris = ComGlo.CirkPris == 1 ? 1 : 0;
    v.Losen = ComGlo.Losen == 1 ? 1 : 0;
    v.IHLista = ComGlo.IHLista == 1 ? 1 : 0;
    return v;
}

int SparaExtraVal(const TComGlo &laddad, const TExtraVal &val)
{
    TComGlo c = laddad;
    c.AntDagLan = Inom(val.AntDagLan, 0, 99);
    c.AntArgAnKom = Inom(val.AntArgAnKom, 1, 99);
    c.DefaultMallCirk = Inom(val.DefaultMallCirk, 1, 4);
    c.DirektLista = val.DirektLista ? 1 : 0;
    c.CirkPris = val.CirkPris ? 1 : 0;
    c.Losen = val.Losen ? 1 : 0;
    c.IHLista = val.IHLista ? 1 : 0;
    // Only the option bytes are this dialog's to change.
    FastPost egen = PackaComGlo(laddad);
    // Both records are packed with the same layout, and only the seven option bytes of the changed
    // one are copied in. Every other byte is written back as loaded.
    egen.bytes().replace(ExtraValOffset, ExtraValBytes, PackaComGlo(c).bytes().mid(ExtraValOffset, ExtraValBytes));
    const int resultat = AndraComGloFalt(laddad, PackaUppComGlo(egen));
    if (resultat == fsAndrad) Meddelande(ExtraValAndrade, mtFel, MB_OK);
    return resultat;
}

int VillkorsRegister(const QString &listKod)
{
    // AMLI lists take their fields from the subject register; every other code takes them from the
    // journal register.
    return listKod == u"AMLI" ? tbAmReg : tbTsReg;
}

QList<int> Villkorsfalt(int reg)
{
    // Entry 0 stands for no field, so indices line up with Villkorsfaltnamn, whose first entry is
    // `ingen`. Both skip blank names and keep just that entry when the register cannot be read.
    QList<int> falt{0};
    TRegisterPost post;
    if (!LasSkrivRegister(lsLas, reg, post)) return falt;
    for (int k = 1; k <= FaltAntal(reg); ++k)
        if (!post.Namn[k].trimmed().isEmpty()) falt << k;
    return falt;
}

QStringList Villkorsfaltnamn(int reg, const QString &ingen)
{
    QStringList namn{ingen};
    TRegisterPost post;
    if (!LasSkrivRegister(lsLas, reg, post)) return namn;
    for (int k = 1; k <= FaltAntal(reg); ++k)
        if (!post.Namn[k].trimmed().isEmpty()) namn << post.Namn[k].trimmed();
    return namn;
}

int Faltpost(const QList<int> &falt, int faltNr)
{
    // With falt {0, 2, 5}, field 5 gives 2 and field 3 gives -1.
    return faltNr < 0 ? -1 : int(falt.indexOf(faltNr));
}

bool LasVillkor(const QString &listKod, TVillkor &villkor)
{
    TPost p;
    OppnaTabell(tbWVillkor);
    // With no row, villkor is left unchanged.
    if (!SokPost(tbWVillkor, ixPrimar, Nyckel(listKod, VillkorsNr), p)) return false;
    villkor = TVillkor{};
    villkor.ListKod = listKod;
    const int pos = Tal(p[fWVillkor::FaltPos], 0);
    // A position of 0 or unreadable text gives Falt -1. An unreadable day count becomes
    // AntalDagarMin.
    villkor.Falt = pos >= 1 ? pos - 1 : -1;
    const int op = Tal(p[fWVillkor::Operator], 0);
    villkor.Operator = op >= 1 && op <= 6 ? op : 0;
    villkor.Varde = p[fWVillkor::Varde];
    villkor.Numerisk = p[fWVillkor::Jamforelse].trimmed() == u"1";
    villkor.AntalDagar = Inom(Tal(p[fWVillkor::AntalDagar], AntalDagarMin), AntalDagarMin, AntalDagarMax);
    return true;
}

TVillkorsrader LasVillkorsrader()
{
    TVillkorsrader rader;
    OppnaTabell(tbWVillkor);
    for (size_t i = 0; i < rader.size(); ++i)
        if (!SokPost(tbWVillkor, ixPrimar, Nyckel(VillkorsListor[int(i)], VillkorsNr), rader[i])) rader[i] = TPost();
    return rader;
}

bool SparaVillkor(const QList<TVillkor> &egna, const QList<TVillkor> &visade, const TVillkorsrader &laddade)
{
    // A list without its row gets one: the dialog keeps the three rows.
    QList<int> andrade;
    // egna[i] is indexed directly below, so egna needs an entry for each index in andrade.
    for (int i = 0; i < int(laddade.size()); ++i)
        if (egna.value(i) != visade.value(i) || laddade[size_t(i)] == TPost()) andrade << i;
    // When nothing changed and every row exists, no lock is taken.
    if (andrade.isEmpty()) return true;
    const TabellSparr sparr(tbWVillkor);
    const TVillkorsrader nu = LasVillkorsrader();
    // The rows are read again under the lock. If any row to be written has changed since loading,
    // nothing is written.
    for (int i : std::as_const(andrade))
        if (nu[size_t(i)] != laddade[size_t(i)]) return false;
    // Rows of no list of the dialog's go, so the three are all it keeps.
    QStringList andra;
    TPost p;
    for (bool slut = ForstaPost(tbWVillkor, ixPrimar, p); !slut && fmDBAnrop->tabell(tbWVillkor).harRad();
         slut = NastaPost(tbWVillkor, ixPrimar, p))
        if (!VillkorsListor.contains(p[fWVillkor::ListKod]) || p[fWVillkor::VillkorNr] != VillkorsNr)
            andra << Nyckel(p[fWVillkor::ListKod], p[fWVillkor::VillkorNr]);
    fmDBAnrop->tabell(tbWVillkor).iEnTransaktion([&] {
        for (const QString &nyckel : std::as_const(andra)) TaBortPoster(tbWVillkor, ixPrimar, nyckel);
        for (int i : std::as_const(andrade)) {
            // Deleting and then adding replaces the row whether or not it existed.
            TaBortPoster(tbWVillkor, ixPrimar, Nyckel(VillkorsListor[i], VillkorsNr));
            LaggTillPost(tbWVillkor, Villkorsrad(egna[i]));
        }
    });
    return true;
}

void SparaVillkor(const QList<TVillkor> &villkor)
{
    const TabellSparr sparr(tbWVillkor);
    // The keys are gathered first: this walk is also where a stale table is
    // reopened, which must not happen inside the transaction.
    QStringList nycklar;
    TPost p;
    for (bool slut = ForstaPost(tbWVillkor, ixPrimar, p); !slut && fmDBAnrop->tabell(tbWVillkor).harRad();
         slut = NastaPost(tbWVillkor, ixPrimar, p))
        nycklar << Nyckel(p[fWVillkor::ListKod], p[fWVillkor::VillkorNr]);
    // The whole table ends up as one row per given condition.
    fmDBAnrop->tabell(tbWVillkor).iEnTransaktion([&] {
        for (const QString &nyckel : std::as_const(nycklar)) TaBortPoster(tbWVillkor, ixPrimar, nyckel);
        for (const TVillkor &v : villkor) LaggTillPost(tbWVillkor, Villkorsrad(v));
    });
}

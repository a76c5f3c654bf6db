/*
 * Lists, creates, reads, saves and deletes library notices. Each notice is a header row in
 * tbBiblInfo with numbered text rows in tbBiblData under the same id. LasNotis keeps in Laddad a
 * snapshot made by LagradNotis. SparaNotis and TaBortNotis hold both tables' locks, compare the
 * stored snapshot with Laddad and write nothing when they differ.
 */
#include "mail_intranet/bibliotekstext.h"

#include "core/data/dbanrop.h"
#include "core/links/lankrader.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/strangrutiner.h"
#include "mail_intranet/innehall.h"

#include <algorithm>

namespace {

constexpr int ArendeBredd = 45;
constexpr int DatumBredd = 10;

QString Fast(const QString &text, int bredd)
{
    return VansterJustera(text, bredd, u' ');
}

QStringList LagradNotis(const QString &id)
{
    TPost post;
    if (id.isEmpty() || !SokPost(tbBiblInfo, ixPrimar, id, post)) return {};
    // Subject, from, to, then the text lines. The result is empty when the id is empty or not
    // found, so a deleted notice never matches a non-empty Laddad.
    return QStringList{post[fBiblInfo::Arende], post[fBiblInfo::PublFrom], post[fBiblInfo::PublTom]}
           + VisaBiblText(id);
}

bool Visas(int filter, const QString &fran, const QString &tom, const QString &idag)
{
    switch (filter) {
    case pfFore: return ForePublicering(fran, idag);
    case pfUnder: return UnderPublicering(fran, tom, idag);
    case pfEfter: return EfterPublicering(tom, idag);
    // Any other filter shows every notice.
    default: return true;
    }
}

}  // namespace

bool ForePublicering(const QString &fran, const QString &idag)
{
    // Compares as text, which follows date order only for a single fixed-width form such as
    // YYYYMMDD.
    return fran > idag;
}

bool UnderPublicering(const QString &fran, const QString &tom, const QString &idag)
{
    return fran <= idag && tom >= idag;
}

bool EfterPublicering(const QString &tom, const QString &idag)
{
    // An empty end date sorts below any other, so such a notice counts as past.
    return tom < idag;
}

QStringList ListaNotiser(bool efterArende, int filter, const QString &idag)
{
    QStringList lista;
    const int index = efterArende ? ixSekundar : ixPrimar;
    TPost post;
    for (bool slut = ForstaPost(tbBiblInfo, index, post); !slut; slut = NastaPost(tbBiblInfo, index, post)) {
        const QString fran = post[fBiblInfo::PublFrom];
        const QString tom = post[fBiblInfo::PublTom];
        if (!Visas(filter, fran, tom, idag)) continue;
        const QString id = post[fBiblInfo::Id];
        // The subject takes 45 columns, then the first 8 characters of id, from and to take 10
        // columns each; the backslash is character 76, followed by the full id.
        lista << Fast(post[fBiblInfo::Arende], ArendeBredd) + Fast(id.left(8), DatumBredd)
                     + Fast(fran.left(8), DatumBredd) + Fast(tom.left(8), DatumBredd) + u'\\' + id;
    }
    // In primary-index order the list is reversed; by subject it stays as read.
    if (!efterArende) std::reverse(lista.begin(), lista.end());
    return lista;
}

TBiblNotis NyNotis(const QString &idag)
{
    TBiblNotis notis;
    notis.PublFrom = idag;
    // The end date is BiblPubliceringsDagar days after idag.
    notis.PublTom = LaggTillDagar(idag, BiblPubliceringsDagar);
    return notis;
}

bool LasNotis(const QString &id, TBiblNotis &notis)
{
    TPost post;
    if (id.isEmpty() || !SokPost(tbBiblInfo, ixPrimar, id, post)) return false;
    notis = TBiblNotis();
    notis.Id = id;
    notis.Arende = post[fBiblInfo::Arende];
    notis.PublFrom = post[fBiblInfo::PublFrom];
    notis.PublTom = post[fBiblInfo::PublTom];
    notis.Rader = VisaBiblText(id);
    // The snapshot for the later comparison. When false is returned, notis is left as it was.
    notis.Laddad = LagradNotis(id);
    return true;
}

BiblResultat SparaNotis(TBiblNotis &notis)
{
    // Works on a copy, so the caller's notis is unchanged when brAndrad is returned.
    TBiblNotis ny = notis;
    ny.Arende = ny.Arende.trimmed();
    {
        const TabellSparr sparrHuvud(tbBiblInfo);
        const TabellSparr sparrRader(tbBiblData);
        // An empty id means a new notice, with no comparison.
        if (ny.Id.isEmpty())
            ny.Id = NyttTidId(tbBiblInfo);
        else if (LagradNotis(ny.Id) != ny.Laddad)
            return brAndrad;
        // The header and all text rows are deleted and written again, so lines removed in the
        // editor disappear.
        TaBortPoster(tbBiblInfo, ixPrimar, ny.Id);
        TPost huvud;
        huvud[fBiblInfo::Id] = ny.Id;
        huvud[fBiblInfo::Arende] = ny.Arende;
        huvud[fBiblInfo::PublFrom] = ny.PublFrom;
        huvud[fBiblInfo::PublTom] = ny.PublTom;
        LaggTillPost(tbBiblInfo, huvud);
        TaBortPoster(tbBiblData, ixPrimar, ny.Id);
        for (int i = 0; i < ny.Rader.size(); ++i) {
            TPost rad;
            rad[fBiblData::Id] = ny.Id;
            rad[fBiblData::RadNr] = QStringLiteral("%1").arg(i + 1, 4, 10, QChar(u'0'));
            rad[fBiblData::RadText] = ny.Rader.at(i);
            LaggTillPost(tbBiblData, rad);
        }
        // Taken again under the lock, so a second save of the same notis passes the comparison.
        ny.Laddad = LagradNotis(ny.Id);
    }
    notis = ny;
    return brKlart;
}

BiblResultat TaBortNotis(const TBiblNotis &notis)
{
    // A notice that was never saved has nothing to delete.
    if (notis.Id.isEmpty()) return brKlart;
    const TabellSparr sparrHuvud(tbBiblInfo);
    const TabellSparr sparrRader(tbBiblData);
    if (LagradNotis(notis.Id) != notis.Laddad) return brAndrad;
    TaBortPoster(tbBiblInfo, ixPrimar, notis.Id);
    TaBortPoster(tbBiblData, ixPrimar, notis.Id);
    return brKlart;
}

/*
 * Keeps rows that name a master record in step with it by hand, and handles the day-arrival,
 * address and claim rows. AndraKopplade takes the table's lock once, then either searches the old
 * key again and again or walks the whole table. For each matching row, Atgarda does a delete or a
 * one-field edit through the PostAtgard cycle. The other routines build composite keys with Nyckel
 * and read or write through the numbered-table layer, whose LaggTillPost and TaBortPoster work
 * under the table's lock.
 */
#include "core/data/kopplade.h"

#include "core/data/dbanrop.h"

namespace {

const QString StandardUrl = QStringLiteral("http://www.");

// Acts on the row the table stands on. An edit runs the whole cycle: start the edit, read the
// buffer, set field falt0 + 1 (falt0 counts from 0), write the buffer back and post.
void Atgarda(int tabell, int mode, int falt0, const QString &nyttVarde, TPost &post)
{
    if (mode == kaTaBort) {
        PostAtgard(tabell, pmTaBort);
        return;
    }
    PostAtgard(tabell, pmRedigera);
    LaesTabellPost(tabell, post);
    post[falt0 + 1] = nyttVarde;
    SkrivTabellPost(tabell, post);
    PostAtgard(tabell, pmPosta);
}

bool ForstaIndexfalt(int tabell, int index, int falt0)
{
    const TabellDef *def = HamtaTabellDef(tabell);
    // The primary key's leading field is field 1, so only falt0 0 qualifies, and only when the
    // table has a key; any other index is judged by the table's first secondary field.
    if (index == ixPrimar) return def->nyckelFalt > 0 && falt0 == 0;
    return !def->sekFalt.empty() && def->sekFalt.front() == falt0 + 1;
}

}  // namespace

void AndraKopplade(int tabell, int index, int mode, int falt0, const QString &gammalNyckel,
                   const QString &nyttVarde)
{
    // An unchanged value is skipped as well as an empty key: the keyed loop below ends only once
    // no row has the old key, so setting a field to its own value would never end.
    if (gammalNyckel.isEmpty() || (mode != kaTaBort && nyttVarde == gammalNyckel)) return;
    // One lock is held for the whole change, so every row is altered under it.
    TabellSparr sparr(tabell);
    TPost post;
    // The keyed form ends only when each action takes the row out of the key;
    // any other field is handled by walking.
    if (index >= 0 && ForstaIndexfalt(tabell, index, falt0)) {
        while (SokPost(tabell, index, gammalNyckel, post)) Atgarda(tabell, mode, falt0, nyttVarde, post);
        return;
    }
    Tabell &t = fmDBAnrop->tabell(tabell);
    bool slut = ForstaPost(tabell, ixPrimar, post);
    // harRad ends the walk when deleting the last row leaves nothing to stand on; after a delete
    // slut is not advanced, since the row that followed is already current and is read into post.
    while (!slut && t.harRad()) {
        if (post[falt0 + 1] != gammalNyckel) {
            slut = NastaPost(tabell, ixPrimar, post);
        } else if (mode == kaTaBort) {
            // The table now stands on the row that followed the deleted one.
            PostAtgard(tabell, pmTaBort);
            LaesTabellPost(tabell, post);
        } else {
            Atgarda(tabell, mode, falt0, nyttVarde, post);
            slut = NastaPost(tabell, ixPrimar, post);
        }
    }
}

void UppdateraDagankomst(int operation, const QString &datum, const QString &tsId, const QString &typ)
{
    if (datum.isEmpty()) return;
    const QString nyckel = Nyckel(datum, tsId, typ);
    TPost post;
    if (operation == daTaBort) {
        TaBortPoster(tbDagAnkom, ixPrimar, nyckel);
    } else if (operation == daLaggTill) {
        // A row already there needs no lock; the lock is taken only when a row may have to be
        // added.
        if (SokPost(tbDagAnkom, ixPrimar, nyckel, post)) return;
        const TabellSparr sparr(tbDagAnkom);
        // Another workstation may have added it while we waited for the lock.
        if (SokPost(tbDagAnkom, ixPrimar, nyckel, post)) return;
        post = TPost();
        post[fDagAnkom::Datum] = datum;
        post[fDagAnkom::TsId] = tsId;
        post[fDagAnkom::Typ] = typ;
        LaggTillPost(tbDagAnkom, post);
    }
}

QString HamtaEpost(const QString &agare, const QString &id, int nummer)
{
    TPost post;
    OppnaTabell(tbURL);
    // Address rows are keyed by owner, id, kind and number, and this routine reads kind "M". A
    // missing row gives an empty text, and trailing blanks of the stored field are cut.
    if (!SokPost(tbURL, ixPrimar, Nyckel(agare, id, "M", QString::number(nummer)), post)) return {};
    QString adress = post[fURL::Adress];
    while (adress.endsWith(' ')) adress.chop(1);
    return adress;
}

QStringList EpostAdresser(const QString &agare, const QString &id)
{
    QStringList adresser;
    for (int nr = 1; nr <= 3; ++nr) {
        const QString a = HamtaEpost(agare, id, nr);
        if (!a.isEmpty()) adresser << a;
    }
    return adresser;
}

QString HamtaUrl(const QString &agare, const QString &id, int nummer)
{
    TPost post;
    OppnaTabell(tbURL);
    if (!SokPost(tbURL, ixPrimar, Nyckel(agare, id, "U", QString::number(nummer)), post)) return StandardUrl;
    QString adress = post[fURL::Adress];
    while (adress.endsWith(' ')) adress.chop(1);
    return adress;
}

void SparaUrl(const QString &agare, const QString &id, const QString &typ, int nummer, const QString &adress)
{
    // An empty address, or one that is only the default prefix in any letter case, is not stored.
    if (adress.trimmed().isEmpty() || adress.trimmed().toUpper() == StandardUrl.toUpper()) return;
    TPost post;
    post[fURL::Agare] = agare;
    post[fURL::Id] = id;
    post[fURL::Typ] = typ;
    post[fURL::Nr] = QString::number(nummer);
    post[fURL::Adress] = adress;
    LaggTillPost(tbURL, post);
}

QString Reklamationsnyckel(const QString &volym, const QString &nummer)
{
    // Example: volume "12" and issue "3-4" give "12:3-4"; a longer text loses every character past
    // the 15th.
    return (volym + ':' + nummer).left(15);
}

void TaBortReklamation(const QString &tsId, const QString &reklNyckel)
{
    // The claim key is cut to 20 characters. The data rows share the master row's key and are
    // deleted only when the master row exists.
    const QString nyckel = Nyckel(tsId, reklNyckel.left(20));
    TPost post;
    OppnaTabell(tbRekl);
    if (!SokPost(tbRekl, ixPrimar, nyckel, post)) return;
    TaBortPoster(tbRekl, ixPrimar, nyckel);
    TaBortPoster(tbReklData, ixPrimar, nyckel);
}

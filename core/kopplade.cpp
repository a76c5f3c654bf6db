/*
 * Keeps rows that refer to other rows in step, without help from the tables. `Sparr` locks a table
 * for a scope and opens it if it was closed. `AndraKopplade` deletes or rewrites every row whose
 * field equals an old key; it searches by key when that field leads the index and walks the whole
 * table otherwise. `UppdateraDagankomst` adds or deletes day-arrival rows in table 23. The address
 * helpers read and write table 20, keyed by owner, id, kind and number. `TaBortReklamation`
 * deletes a claim row from table 15 and the rows under the same key in table 16.
 */
#include "core/kopplade.h"

#include "core/dbanrop.h"

namespace {

const QString StandardUrl = QStringLiteral("http://www.");

// Locks a table for the life of the object; opens it when closed and closes
// it again afterwards.
class Sparr {
public:
    explicit Sparr(int tabell) : m_tabell(tabell)
    {
        // Remembers whether this object opened the table, so the destructor closes it only in that
        // case.
        m_oppnad = OppnaOmStangd(tabell);
        SparraTabell(tabell, 1);
    }
    ~Sparr()
    {
        // Unlocks first and closes afterwards, the reverse of the constructor's order.
        SparraTabell(m_tabell, 0);
        StangOmOppnad(m_tabell, m_oppnad);
    }

private:
    int m_tabell;
    bool m_oppnad;
};

void Atgarda(int tabell, int mode, int falt0, const QString &nyttVarde, TPost &post)
{
    // Mode 5 removes the row the table stands on. Any other mode reads the row fresh after the
    // first action, changes only field `falt0 + 1` and writes it back.
    if (mode == 5) {
        PostAtgard(tabell, 2);
        return;
    }
    PostAtgard(tabell, 1);
    LaesTabellPost(tabell, post);
    post[falt0 + 1] = nyttVarde;
    SkrivTabellPost(tabell, post);
    PostAtgard(tabell, 3);
}

bool ForstaIndexfalt(int tabell, int index, int falt0)
{
    const TabellDef *def = HamtaTabellDef(tabell);
    // Index 0 leads with the key field, which matches only `falt0` 0 and only when the table has
    // one. Other indexes lead with their first secondary field, stored 1-based: `falt0` 2 matches
    // a front value of 3.
    if (index == 0) return def->nyckelFalt > 0 && falt0 == 0;
    return !def->sekFalt.empty() && def->sekFalt.front() == falt0 + 1;
}

}  // namespace

void AndraKopplade(int tabell, int index, int mode, int falt0, const QString &gammalNyckel,
                   const QString &nyttVarde)
{
    // With no old key there is nothing to match. Rewriting to the same value would change nothing
    // and would keep the keyed loop below finding the same row forever.
    if (gammalNyckel.isEmpty() || (mode != 5 && nyttVarde == gammalNyckel)) return;
    Sparr sparr(tabell);
    TPost post;
    // The keyed form ends only when each action takes the row out of the key;
    // any other field is handled by walking.
    if (index >= 0 && ForstaIndexfalt(tabell, index, falt0)) {
        while (SokPost(tabell, index, gammalNyckel, post)) Atgarda(tabell, mode, falt0, nyttVarde, post);
        return;
    }
    Tabell &t = fmDBAnrop->tabell(tabell);
    bool slut = ForstaPost(tabell, 0, post);
    while (!slut && t.harRad()) {
        // Fields are compared whole: a row holding "ABC" does not match the key "AB".
        if (post[falt0 + 1] != gammalNyckel) {
            slut = NastaPost(tabell, 0, post);
        } else if (mode == 5) {
            // The table now stands on the row that followed the deleted one.
            PostAtgard(tabell, 2);
            // The walk does not advance after a delete; it rereads the row that moved up into
            // place.
            LaesTabellPost(tabell, post);
        } else {
            Atgarda(tabell, mode, falt0, nyttVarde, post);
            slut = NastaPost(tabell, 0, post);
        }
    }
}

void UppdateraDagankomst(int operation, const QString &datum, const QString &tsId, const QString &typ)
{
    if (datum.isEmpty()) return;
    const QString nyckel = Nyckel(datum, tsId, typ);
    TPost post;
    if (operation == 5) {
        Sparr sparr(23);
        while (SokPost(23, 0, nyckel, post)) PostAtgard(23, 2);
    } else if (operation == 2) {
        // The first check runs without the lock, so a row that already exists costs no lock.
        if (SokPost(23, 0, nyckel, post)) return;
        Sparr sparr(23);
        // Another workstation may have added it while we waited for the lock.
        if (SokPost(23, 0, nyckel, post)) return;
        post = TPost();
        post[1] = datum;
        post[2] = tsId;
        post[3] = typ;
        PostAtgard(23, 0);
        SkrivTabellPost(23, post);
        PostAtgard(23, 3);
    }
}

QString HamtaEpost(const QString &agare, const QString &id, int nummer)
{
    TPost post;
    OppnaTabell(20);
    // The key is the owner, the id, "M" and the number; the blanks that pad the stored address on
    // the right are removed.
    if (!SokPost(20, 0, Nyckel(agare, id, "M", QString::number(nummer)), post)) return {};
    QString adress = post[5];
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
    OppnaTabell(20);
    // With no stored row the result is the default prefix, not an empty string.
    if (!SokPost(20, 0, Nyckel(agare, id, "U", QString::number(nummer)), post)) return StandardUrl;
    QString adress = post[5];
    while (adress.endsWith(' ')) adress.chop(1);
    return adress;
}

void SparaUrl(const QString &agare, const QString &id, const QString &typ, int nummer, const QString &adress)
{
    if (adress.trimmed().isEmpty() || adress.trimmed().toUpper() == StandardUrl.toUpper()) return;
    Sparr sparr(20);
    TPost post;
    post[1] = agare;
    post[2] = id;
    post[3] = typ;
    post[4] = QString::number(nummer);
    post[5] = adress;
    PostAtgard(20, 0);
    SkrivTabellPost(20, post);
    PostAtgard(20, 3);
}

QString Reklamationsnyckel(const QString &volym, const QString &nummer)
{
    // Volume "12" and number "3" give "12:3"; anything past 15 characters is cut.
    return (volym + ':' + nummer).left(15);
}

void TaBortReklamation(const QString &tsId, const QString &reklNyckel)
{
    const QString nyckel = Nyckel(tsId, reklNyckel.left(20));
    TPost post;
    OppnaTabell(15);
    // Nothing happens when the claim row is missing; under the lock the row is looked up again
    // before it is deleted.
    if (!SokPost(15, 0, nyckel, post)) return;
    {
        Sparr sparr(15);
        if (SokPost(15, 0, nyckel, post)) PostAtgard(15, 2);
    }
    // The lock on table 15 is released before table 16 is locked. The rows in table 16 are deleted
    // even when the table 15 row vanished between the two lookups.
    Sparr sparr(16);
    while (SokPost(16, 0, nyckel, post)) PostAtgard(16, 2);
}

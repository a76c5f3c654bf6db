/*
 * Stores, lists and sends free e-mails kept as rows of tbEpost, and builds send lists from a
 * journal's recipients. A message read by LasFriEpost keeps its stored fields in Laddad, and
 * SparaFriEpost compares them under the table lock with what is stored now, so a save over another
 * workstation's change writes nothing. The send list and the attachments are stored joined by CRLF
 * and split back by Rader. SkickaFriEpost sends through one TEpostSandare and stamps the sent date
 * only when the result is srSkickat.
 */
#include "mail_intranet/friepost.h"

#include "core/data/dbanrop.h"
#include "core/data/kopplade.h"
#include "core/serials/cirkulationsordning.h"
#include "core/settings/deffiler.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"
#include "mail_intranet/epost.h"
#include "mail_intranet/innehall.h"

#include <algorithm>

namespace {

constexpr int PersonNamnBredd = 23;
constexpr int RubrikBredd = 65;
// The person slot that Ledig reads through KopplingPs.
constexpr int LedigSlot = 6;

QString Fast(const QString &text, int bredd)
{
    return VansterJustera(text, bredd, u' ');
}

// Seven underscores and two blanks go before the heading, then VansterJustera fills to RubrikBredd
// with underscores.
QString Rubrikrad(const QString &rubrik)
{
    return VansterJustera(QString(7, u'_') + "  " + rubrik, RubrikBredd, u'_');
}

// On leave: slot 6 holds something other than a date before today.
bool Ledig(const TPost &person)
{
    const QString till = SlotVarde(person, KopplingPs, LedigSlot).trimmed();
    if (till.isEmpty()) return false;
    // Text comparison orders the dates correctly because both are eight-digit YYYYMMDD. With today
    // at D: a valid date before D is not leave; a date of D or later, or any text that is not a
    // valid eight-digit date, is leave; a blank slot is not leave.
    return !(till.size() == 8 && !FelaktigtVarde(vtDatum, till, 19000101, 99991231) && till < DagensDatum());
}

// The two lists are joined with CRLF so that Rader can split them back into lines.
TPost Post(const TFriEpost &e)
{
    TPost post;
    post[fEpost::Id] = e.Id;
    post[fEpost::Amne] = e.Amne;
    post[fEpost::SandDatum] = e.SandDatum;
    post[fEpost::SandLista] = e.SandLista.join("\r\n");
    post[fEpost::MeddText] = e.Text;
    post[fEpost::Bilagor] = e.Bilagor.join("\r\n");
    return post;
}

// The fields from Amne to Bilagor, in field-number order, make the snapshot that SparaFriEpost
// compares with Laddad. An empty id or a missing row gives an empty list, so a deleted message
// never equals a snapshot taken while it existed.
QStringList Lagrad(const QString &id)
{
    TPost post;
    if (id.isEmpty() || !SokPost(tbEpost, ixPrimar, id, post)) return {};
    QStringList falt;
    for (int f = fEpost::Amne; f <= fEpost::Bilagor; ++f) falt << post[f];
    return falt;
}

// Only lines that are fully empty are dropped, so a line of blanks stays. For example,
// "a\r\n\r\nb" gives ["a", "b"].
QStringList Rader(QString text)
{
    text.replace("\r\n", "\n");
    QStringList rader = text.split(u'\n');
    rader.removeAll(QString());
    return rader;
}

}  // namespace

// A message counts as sent when its SandDatum is not blank; ekAlla filters nothing. An id is a
// YYYYMMDDHHMMSS time stamp, so its first 8 characters are the creation date. The id after the
// final "\" lets a caller recover it from an item.
QStringList ListaFriEpost(bool efterAmne, int kategori)
{
    QStringList lista;
    const int index = efterAmne ? ixSekundar : ixPrimar;
    TPost post;
    // ForstaPost and NastaPost return true once there is no row left, which ends the loop.
    for (bool slut = ForstaPost(tbEpost, index, post); !slut; slut = NastaPost(tbEpost, index, post)) {
        const bool sand = !post[fEpost::SandDatum].trimmed().isEmpty();
        if ((kategori == ekSanda && !sand) || (kategori == ekUtkast && sand)) continue;
        lista << Fast(post[fEpost::Amne], 40) + Fast(post[fEpost::Id].left(8), 12)
                     + Fast(post[fEpost::SandDatum].left(8), 14) + u'\\' + post[fEpost::Id];
    }
    // In primary order the time-stamp ids ascend, so reversing the list puts the newest first.
    if (!efterAmne) std::reverse(lista.begin(), lista.end());
    return lista;
}

bool LasFriEpost(const QString &id, TFriEpost &epost)
{
    TPost post;
    if (id.isEmpty() || !SokPost(tbEpost, ixPrimar, id, post)) return false;
    // Reset first so that nothing from an earlier message survives in the target.
    epost = TFriEpost();
    epost.Id = id;
    epost.Amne = post[fEpost::Amne];
    epost.SandDatum = post[fEpost::SandDatum];
    epost.SandLista = Rader(post[fEpost::SandLista]);
    epost.Text = post[fEpost::MeddText];
    epost.Bilagor = Rader(post[fEpost::Bilagor]);
    epost.Laddad = Lagrad(id);
    return true;
}

// The function works on a copy, so a refused save leaves the caller's message untouched. The lock
// is held through the id choice and the insert, which NyttTidId requires.
bool SparaFriEpost(TFriEpost &epost)
{
    const TabellSparr sparr(tbEpost);
    TFriEpost ny = epost;
    if (ny.Id.isEmpty())
        ny.Id = NyttTidId(tbEpost);
    else if (Lagrad(ny.Id) != ny.Laddad)
        return false;
    // Delete and insert replace the whole row. Then Laddad is refreshed, so a second save from the
    // same object passes the check.
    TaBortPoster(tbEpost, ixPrimar, ny.Id);
    LaggTillPost(tbEpost, Post(ny));
    epost.Id = ny.Id;
    epost.Laddad = Lagrad(ny.Id);
    return true;
}

void TaBortFriEpost(const QString &id)
{
    // An empty id deletes nothing.
    if (!id.isEmpty()) TaBortPoster(tbEpost, ixPrimar, id);
}

FriEpostFel KontrolleraFriEpost(const TFriEpost &epost)
{
    if (epost.Amne.trimmed().isEmpty()) return feAmne;
    if (epost.Text.trimmed().isEmpty()) return feText;
    // Joining the lines makes a list of only blank lines count as blank. A line holding only a
    // name still passes, though it yields no address.
    if (epost.SandLista.join(QString()).trimmed().isEmpty()) return feSandLista;
    return feInget;
}

QString Personrad(const QString &psId)
{
    TPost person;
    // A person who is not in the register gives an empty line.
    if (!SokPost(tbPsReg, ixPrimar, psId, person)) return {};
    const QString adress = HamtaEpost("PS", psId, 1).trimmed();
    QString rad = person[fPsReg::Namn].left(PersonNamnBredd) + u' ';
    // Without an address there is no "\", so SandListansAdresser skips the line. An empty address
    // from HamtaEpost has this effect too.
    if (!adress.isEmpty()) rad += u'\\' + adress;
    return rad;
}

QStringList TidskriftensMottagare(const QString &tsId, QList<int> *forval)
{
    QStringList rader;
    if (forval) forval->clear();
    // A person who is missing or on leave adds nothing, but the heading already written stays, so
    // a heading can stand alone. The index is taken before the append, so it is the new line's
    // index.
    const auto person = [&](const QString &psId) {
        TPost p;
        if (!SokPost(tbPsReg, ixPrimar, psId, p) || Ledig(p)) return;
        const QString rad = Personrad(psId);
        if (forval && rad.contains(u'\\')) *forval << int(rader.size());
        rader << rad;
    };
    TPost ts;
    if (!SokPost(tbTsReg, ixPrimar, tsId, ts)) return rader;
    QStringList ordning;
    ByggCirkulationslista(tsId, ts, ordning);
    int forraLista = -1;
    for (const QString &item : ordning) {
        const TCirkPost p = PackaUppCirkPost(item);
        // A heading is written each time the list number differs from the previous entry's. A list
        // number that reappears after another list gets a second heading.
        if (p.lista != forraLista) {
            rader << Rubrikrad(HamtaText(txListrubrik) + u' ' + QString::number(p.lista) + u' ' + QString(25, u'_'));
            forraLista = p.lista;
        }
        person(p.psId);
    }
    const QList<std::pair<QString, QString>> slag = {
        {"DB", HamtaText(txDirektexemplar) + ", DB " + QString(25, u'_')},
        {"DI", HamtaText(txDirektexemplar) + ", DI " + QString(25, u'_')},
        {"IH", HamtaText(txInnehallsforteckning) + u' ' + QString(65, u'_')}};
    for (const auto &[typ, rubrik] : slag) {
        QStringList psIdn;
        GaIgenomPoster(tbPsTsDir, ixSekundar, tsId, [&](const TPost &rad) {
            if (rad[fPsTsDir::Typ].trimmed() == typ) psIdn << rad[fPsTsDir::PsId];
            return true;
        });
        // A group's heading is written when any row of that type exists, even if every person in
        // it is later skipped.
        if (psIdn.isEmpty()) continue;
        rader << Rubrikrad(rubrik);
        for (const QString &psId : psIdn) person(psId);
    }
    QStringList retur;
    GaIgenomPoster(tbRetur, ixPrimar, tsId, [&](const TPost &rad) {
        TPost p;
        const QString psId = rad[fRetur::Mottagare].trimmed();
        // Return persons are kept once each, in first-seen order, and only when they exist in the
        // register.
        if (SokPost(tbPsReg, ixPrimar, psId, p) && !retur.contains(psId)) retur << psId;
        return true;
    });
    if (!retur.isEmpty()) {
        rader << Rubrikrad(HamtaText(23) + u' ' + QString(65, u'_'));
        for (const QString &psId : retur) person(psId);
    }
    return rader;
}

// Only the first "\" of a line counts, and a line without one adds nothing. For example, "Anna
// \a@x; ;b@y" adds 3 candidates and gives the addresses "a@x" and "b@y".
QStringList SandListansAdresser(const QStringList &sandLista, int &kandidater)
{
    kandidater = 0;
    QStringList adresser;
    for (const QString &rad : sandLista) {
        const qsizetype snedstreck = rad.indexOf(u'\\');
        if (snedstreck < 0) continue;
        for (const QString &del : rad.mid(snedstreck + 1).split(u';')) {
            ++kandidater;
            if (!del.trimmed().isEmpty()) adresser << del.trimmed();
        }
    }
    return adresser;
}

TFriEpostResultat SkickaFriEpost(TFriEpost &epost, bool lagrad)
{
    TFriEpostResultat r;
    const TEpostInstallning inst = LasEpostInstallning();
    const QString hinder = EpostHinder(inst);
    // Unusable settings return Visas false with nothing tried.
    if (!hinder.isEmpty()) {
        VisaFelruta(hinder);
        return r;
    }
    const QStringList adresser = SandListansAdresser(epost.SandLista, r.Kandidater);
    // The sender serves this one message, and its connection closes when the function returns.
    TEpostSandare sandare(inst);
    int antal = 0;
    const SandResultat resultat = sandare.Skicka({epost.Amne, epost.Text, adresser, epost.Bilagor}, &antal);
    switch (resultat) {
    case srSkickat:
        r.Skickade = antal;
        r.Visas = true;
        r.Ejskickade = sandare.EjMottagna();
        epost.SandDatum = DagensDatum();
        // A refused save means another workstation changed or deleted the row. If the row still
        // exists, only its sent date is rewritten under the lock; epost.Laddad is not refreshed.
        // If the row is gone, nothing is written. When `lagrad` is false, only the message in
        // memory changes.
        if (lagrad && !SparaFriEpost(epost)) {
            const TabellSparr sparr(tbEpost);
            TPost post;
            if (SokPost(tbEpost, ixPrimar, epost.Id, post)) {
                post[fEpost::SandDatum] = epost.SandDatum;
                SkrivOmPost(tbEpost, ixPrimar, epost.Id, post);
            }
        }
        break;
    // Connection and attachment failures leave Visas false and nothing counted.
    case srAnslutningsfel:
        Meddelande(HamtaText(txKanEjAnslutaEpost), mtFel, MB_OK);
        break;
    case srBilagaFel:
        VisaFelruta(sandare.Felorsak());
        break;
    case srAvvisat:
        r.Visas = true;
        r.Ejskickade = sandare.EjMottagna();
        break;
    // A stop or a message without recipients still shows the count, which is 0.
    case srAvbrutet:
    case srIngenMottagare:
        r.Visas = true;
        break;
    }
    return r;
}

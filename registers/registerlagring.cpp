/*
 * Saves and deletes a register record together with its link rows and the rows of other tables
 * that name it, under the locks of every table involved. LagraRegisterpost merges the user's edits
 * with what another workstation stored meanwhile (SkrivAndradeFalt, JamforLankrader) and collects
 * every row change as a TRadandring. It then hands the list to Verkstall, which writes up to
 * eleven tables in one transaction. Beyond that, Verkstall logs the earlier parts to a file per
 * register and writes the part holding the record's table last, so that TaSparrar can settle an
 * interrupted save on a later call.
 */
#include "registers/registerlagring.h"

#include "core/data/kopplade.h"
#include "core/data/tabellkatalog.h"
#include "core/data/tabellsteg.h"
#include "core/settings/deffiler.h"

#include <QDataStream>
#include <QFile>
#include <QMap>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

// One transaction holds a table's own file and at most ten attached ones.
constexpr int MaxFiler = 11;
// Written first in the log and checked, together with the register number, when the log is read
// back.
constexpr quint32 LoggMarke = 0x4c41474c;  // "LAGL"

// The link tables saved with a record. An owner code (url.db) makes the owner two key fields, the
// code and the id, instead of one.
QList<TLankdel> Lankdef(int reg)
{
    switch (reg) {
    case tbTsReg:
        return {{tbTsAnm, {}, {}, {}, {}},  {tbTsAmne, {}, {}, {}, {}}, {tbTsLev, {}, {}, {}, {}},
                {tbRetur, {}, {}, {}, {}},  {tbAnsvar, {}, {}, {}, {}}, {tbURL, "TS", {}, {}, {}}};
    case tbPsReg:
        return {{tbPsTsCirk, {}, {}, {}, {}}, {tbPsTsDir, {}, {}, {}, {}}, {tbURL, "PS", {}, {}, {}},
                {tbLosen, {}, {}, {}, {}}};
    case tbLvReg:
        return {{tbURL, "LV", {}, {}, {}}};
    default:
        return {};
    }
}

// Lists the rows elsewhere that name the record's id in field `falt`. On deletion kaRadera drops
// such a row and kaTomma empties the field; on a change of id both kinds take the new id. slaIhop
// merges a row whose new key is already stored, and `under` names a table whose rows keyed by the
// row's first field go along with it.
QList<TKaskad> Kaskaddef(int reg)
{
    switch (reg) {
    case tbTsReg:
        return {
            {tbTsLan, ixPrimar, fTsLan::TsId, kaRadera},
            {tbRekl, ixPrimar, fRekl::TsId, kaRadera},
            {tbReklData, ixPrimar, fReklData::TsId, kaRadera},
            {tbAnKom, ixPrimar, fAnKom::TsId, kaRadera},
            {tbPsTsCirk, ixSekundar, fPsTsCirk::TsId, kaRadera},
            {tbPsTsDir, ixSekundar, fPsTsDir::TsId, kaRadera},
            {tbPrelRekl, ixIngen, fPrelRekl::TsId, kaRadera},
            {tbGaReg, ixPrimar, fGaReg::TsId, kaRadera},
            {tbDagAnkom, ixIngen, fDagAnkom::TsId, kaRadera},
            // An order outlives its journal; it only stops naming it.
            {tbBestall, ixIngen, fBestall::TsId, kaTomma},
            // A deleted journal's tables of contents take their lines along.
            {tbTocInfo, ixSekundar, fTocInfo::TsId, kaRadera, false, tbTocData},
        };
    case tbPsReg:
        return {
            {tbTsLan, ixSekundar, fTsLan::PsId, kaRadera},   {tbAnsvar, ixIngen, fAnsvar::PsId, kaRadera},
            {tbRetur, ixSekundar, fRetur::Mottagare, kaRadera}, {tbPsLista, ixPrimar, fPsLista::PsId, kaRadera},
            {tbTsBest, ixPrimar, fTsBest::PsId, kaRadera},
        };
    case tbLvReg:
        // A journal linked to the old id and to the new one keeps one link.
        // Claims and orders keep their rows without the deleted supplier.
        return {
            {tbTsLev, ixSekundar, fTsLev::LvId, kaRadera, true},
            {tbPrelRekl, ixIngen, fPrelRekl::LvId, kaTomma},
            {tbRekl, ixSekundar, fRekl::LvId, kaTomma},
            {tbBestall, ixIngen, fBestall::LvId, kaTomma},
        };
    case tbAmReg:
        return {{tbTsAmne, ixSekundar, fTsAmne::AmKod, kaRadera, true}};
    default:
        return {};
    }
}

int Agardelar(const TLankdel &d)
{
    return d.agarkod.isEmpty() ? 1 : 2;
}

// The key prefix of the owner's rows: the id alone, or the owner code and id joined by Nyckel.
QString Agare(const TLankdel &d, const QString &id)
{
    return d.agarkod.isEmpty() ? id : Nyckel(d.agarkod, id);
}

// Opens nothing itself; an empty key returns no rows.
QList<TPost> Rader(int tabell, int index, const QString &nyckel)
{
    QList<TPost> rader;
    if (nyckel.isEmpty()) return rader;
    GaIgenomPoster(tabell, index, nyckel, [&rader](const TPost &rad) {
        rader << rad;
        return true;
    });
    return rader;
}

bool Finns(int tabell, const QString &nyckel)
{
    TPost post;
    return SokPost(tabell, ixPrimar, nyckel, post);
}

// Rows by their key after the owner's parts, the owner's fields emptied.
using Karta = QMap<QString, TPost>;

// Keys are the key fields after the owner's, joined by NyckelSep. Clearing the owner fields lets a
// row stored under the old id compare equal to the user's row under the new one. A later row with
// the same key replaces an earlier one.
Karta GorKarta(const TLankdel &d, const QList<TPost> &rader)
{
    const int delar = Agardelar(d);
    const int nyckelFalt = HamtaTabellDef(d.tabell)->nyckelFalt;
    Karta karta;
    for (TPost rad : rader) {
        QStringList nyckel;
        for (int k = delar + 1; k <= nyckelFalt; ++k) nyckel << rad[k];
        for (int k = 1; k <= delar; ++k) rad[k].clear();
        karta.insert(nyckel.join(NyckelSep), rad);
    }
    return karta;
}

// Puts the owner back into the fields GorKarta cleared: field 1 alone, or the code in field 1 and
// the id in field 2.
TPost MedAgare(const TLankdel &d, TPost rad, const QString &id)
{
    if (d.agarkod.isEmpty()) {
        rad[1] = id;
    } else {
        rad[1] = d.agarkod;
        rad[2] = id;
    }
    return rad;
}

std::optional<TPost> Hamta(const Karta &karta, const QString &nyckel)
{
    const auto it = karta.constFind(nyckel);
    return it == karta.cend() ? std::nullopt : std::optional<TPost>(*it);
}

// The rows of `k.tabell` whose field names `id`.
QList<TPost> Refererande(const TKaskad &k, const QString &id)
{
    // With an index the rows are found by key; without one every row is read and its field
    // compared with the id.
    if (k.index != ixIngen) return Rader(k.tabell, k.index, id);
    QList<TPost> rader;
    GaIgenomAllaUrval(k.tabell, ixPrimar, {Radvillkor{k.falt, Jamforelse::Lika, id}}, [&rader](const TPost &rad) {
        rader << rad;
        return true;
    });
    return rader;
}

void KaskadAndringar(int reg, int mode, const QString &gammal, const QString &ny, QList<TRadandring> &andringar)
{
    // An empty id names nothing, so there is nothing to carry along.
    if (gammal.isEmpty()) return;
    for (const TKaskad &k : Kaskaddef(reg)) {
        for (const TPost &rad : Refererande(k, gammal)) {
            TPost efter = rad;
            // Deleting drops a kaRadera row and, when `under` is set, the rows keyed by its first
            // field; a kaTomma row is kept with the field emptied.
            if (mode == kaTaBort && k.vidTaBort == kaRadera) {
                andringar << TRadandring{k.tabell, rad, std::nullopt};
                if (k.under && !rad[1].isEmpty())
                    for (const TPost &u : Rader(k.under, ixPrimar, rad[1]))
                        andringar << TRadandring{k.under, u, std::nullopt};
                continue;
            }
            efter[k.falt] = mode == kaTaBort ? QString() : ny;
            const QString nyNyckel = Primarnyckel(k.tabell, efter);
            // Merge: when the rewritten row's key is already stored, the row is dropped instead of
            // doubled. For example, if supplier 5 becomes 7 and a journal is linked to both, the
            // link to 5 goes and the link to 7 stays.
            if (k.slaIhop && nyNyckel != Primarnyckel(k.tabell, rad) && Finns(k.tabell, nyNyckel)) {
                andringar << TRadandring{k.tabell, rad, std::nullopt};
                continue;
            }
            andringar << TRadandring{k.tabell, rad, efter};
        }
    }
}

// Returns the record's table, its link tables and, with the cascade, the referring tables and
// their `under` tables. The list is sorted and duplicates removed, so every caller locks in the
// same order.
QList<int> Tabeller(int reg, bool medKaskad)
{
    QList<int> tabeller{reg};
    for (const TLankdel &d : Lankdef(reg)) tabeller << d.tabell;
    if (medKaskad) {
        for (const TKaskad &k : Kaskaddef(reg)) {
            tabeller << k.tabell;
            if (k.under) tabeller << k.under;
        }
    }
    std::sort(tabeller.begin(), tabeller.end());
    tabeller.erase(std::unique(tabeller.begin(), tabeller.end()), tabeller.end());
    return tabeller;
}

// The locks of the tables, taken in table order, so that two workstations
// that each want several of them never wait for each other.
class Sparrar {
public:
    explicit Sparrar(const QList<int> &tabeller)
    {
        // Makes one ProtokollSparr per table, in the list's order; they live as long as the
        // Sparrar.
        for (int t : tabeller) m_sparrar.push_back(std::make_unique<ProtokollSparr>(t));
    }

private:
    std::vector<std::unique_ptr<ProtokollSparr>> m_sparrar;
};

QString Loggfil(int reg)
{
    // One log per register number; for example register 3 gives "lagring3.logg" in the table
    // directory. Its presence alone tells TaSparrar that a save was cut short.
    return Tabellkatalog() + QStringLiteral("lagring%1.logg").arg(reg);
}

// The changes in the order their tables first appear.
QList<int> TabellerI(const QList<TRadandring> &andringar)
{
    QList<int> tabeller;
    for (const TRadandring &a : andringar)
        if (!tabeller.contains(a.tabell)) tabeller << a.tabell;
    return tabeller;
}

// Keeps the given order of the changes, so each part's deletes and adds stay in the order they
// were collected.
QList<TRadandring> AndringarI(const QList<TRadandring> &andringar, const QList<int> &tabeller)
{
    QList<TRadandring> ut;
    for (const TRadandring &a : andringar)
        if (tabeller.contains(a.tabell)) ut << a;
    return ut;
}

void IEnTransaktion(const QList<int> &tabeller, const std::function<void()> &arbete)
{
    // The first table leads the transaction and the others are attached to it, so the list must
    // not be empty.
    std::vector<Tabell *> med;
    for (int t : tabeller.mid(1)) med.push_back(&fmDBAnrop->tabell(t));
    fmDBAnrop->tabell(tabeller.first()).iEnTransaktion(med, arbete);
}

void Skriv(const QList<TRadandring> &andringar)
{
    // Every old row goes before any new one lands, so a key that moves from
    // one row to another never meets itself.
    for (const TRadandring &a : andringar)
        if (a.fore) TaBortPoster(a.tabell, ixPrimar, Primarnyckel(a.tabell, *a.fore));
    for (const TRadandring &a : andringar)
        if (a.efter) LaggTillPost(a.tabell, *a.efter);
}

// Each part in its transaction; what a part did is undone by running it again.
void AngraAndringar(const QList<TRadandring> &andringar)
{
    const QList<int> tabeller = TabellerI(andringar);
    // Works in chunks of MaxFiler tables, each in its own transaction.
    for (qsizetype i = 0; i < tabeller.size(); i += MaxFiler) {
        const QList<int> del = tabeller.mid(i, MaxFiler);
        const QList<TRadandring> delAndringar = AndringarI(andringar, del);
        IEnTransaktion(del, [&] {
            // New rows go first; then each old row returns unless its key is stored. A part that
            // never landed, or was already undone, is therefore left as it is.
            for (const TRadandring &a : delAndringar)
                if (a.efter) TaBortPoster(a.tabell, ixPrimar, Primarnyckel(a.tabell, *a.efter));
            for (const TRadandring &a : delAndringar)
                if (a.fore && !Finns(a.tabell, Primarnyckel(a.tabell, *a.fore))) LaggTillPost(a.tabell, *a.fore);
        });
    }
}

QStringList Falt(const TPost &post)
{
    return QStringList(post.cbegin(), post.cend());
}

TPost Post(const QStringList &falt)
{
    TPost post{};
    // Copies as many fields as both hold; missing fields stay empty and extra ones are ignored.
    for (int k = 0; k < int(post.size()) && k < falt.size(); ++k) post[k] = falt[k];
    return post;
}

void SkrivLogg(int reg, const QString &fore, const QString &efter, const QList<TRadandring> &andringar)
{
    // QSaveFile writes to a temporary file and replaces the log only on commit, so a reader never
    // sees a half-written log.
    QSaveFile fil(Loggfil(reg));
    if (!fil.open(QIODevice::WriteOnly)) throw TabellFel(fil.fileName(), fil.errorString());
    QDataStream ut(&fil);
    // The header holds the marker, the register, the record's old and new keys and the change
    // count. Then each change gives its table, whether it has an old row and a new row, and their
    // fields.
    ut << LoggMarke << qint32(reg) << fore << efter << qint32(andringar.size());
    for (const TRadandring &a : andringar)
        ut << qint32(a.tabell) << bool(a.fore) << Falt(a.fore.value_or(TPost{})) << bool(a.efter)
           << Falt(a.efter.value_or(TPost{}));
    if (ut.status() != QDataStream::Ok || !fil.commit()) throw TabellFel(fil.fileName(), fil.errorString());
}

// Under the locks of the register's tables: a logged change whose last
// transaction never landed is undone; the log goes.
void Aterstall(int reg)
{
    QFile fil(Loggfil(reg));
    if (!fil.exists()) return;
    if (!fil.open(QIODevice::ReadOnly)) throw TabellFel(fil.fileName(), fil.errorString());
    QDataStream in(&fil);
    quint32 marke = 0;
    qint32 loggReg = 0, antal = 0;
    QString fore, efter;
    in >> marke >> loggReg >> fore >> efter >> antal;
    QList<TRadandring> andringar;
    for (qint32 i = 0; i < antal && in.status() == QDataStream::Ok; ++i) {
        qint32 tabell = 0;
        bool harFore = false, harEfter = false;
        QStringList f, e;
        in >> tabell >> harFore >> f >> harEfter >> e;
        andringar << TRadandring{tabell, harFore ? std::optional(Post(f)) : std::nullopt,
                                 harEfter ? std::optional(Post(e)) : std::nullopt};
    }
    if (in.status() != QDataStream::Ok || marke != LoggMarke || loggReg != reg)
        throw TabellFel(fil.fileName(), "loggen över en avbruten lagring kan inte läsas");
    fil.close();
    // The last transaction holds the record's own change, so its landing shows in the record
    // table: the old key is gone and the new key is present, or for a deletion there is no new
    // key. Renaming "A" to "B": if "A" is missing and "B" is found, the save is done and the
    // logged parts stay; otherwise they are undone.
    const bool klar = !Finns(reg, fore) && (efter.isEmpty() || Finns(reg, efter));
    if (!klar) AngraAndringar(andringar);
    // The log is removed after undoing; if AngraAndringar throws, the log remains for the next
    // try.
    QFile::remove(fil.fileName());
}

// Throws a key error when a change of `andringar` would land on a key
// that a row holds which none of them moves away.
void KollaNyaNycklar(const QList<TRadandring> &andringar)
{
    // The keys that this batch's own old rows free, prefixed with the table number so that equal
    // keys of different tables stay apart.
    QSet<QString> lediga;
    for (const TRadandring &a : andringar)
        if (a.fore) lediga.insert(QString::number(a.tabell) + NyckelSep + Primarnyckel(a.tabell, *a.fore));
    for (const TRadandring &a : andringar) {
        if (!a.efter) continue;
        const QString nyckel = Primarnyckel(a.tabell, *a.efter);
        if (!lediga.contains(QString::number(a.tabell) + NyckelSep + nyckel) && Finns(a.tabell, nyckel))
            throw TabellFel(QString::fromLatin1(HamtaTabellDef(a.tabell)->fil), "nyckeln finns redan", true);
    }
}

// Writes the changes together. The record's own change comes first, so its
// table leads the last transaction, which decides: the parts before it are
// logged first and undone when anything fails. Their new keys are free
// beforehand, so undoing takes away only what they wrote.
void Verkstall(int reg, const QList<TRadandring> &andringar, const QString &fore, const QString &efter)
{
    // Tables come in order of first appearance; the record's change, collected first, puts the
    // register's table at the head.
    const QList<int> tabeller = TabellerI(andringar);
    if (tabeller.isEmpty()) return;
    // Up to MaxFiler tables fit in one transaction, and then no log is written.
    if (tabeller.size() <= MaxFiler) {
        IEnTransaktion(tabeller, [&] { Skriv(andringar); });
        return;
    }
    // For example, with 14 tables the first 11, led by the register's table, are written last; the
    // other 3 form one earlier part.
    const QList<int> sista = tabeller.mid(0, MaxFiler);
    const QList<int> ovriga = tabeller.mid(MaxFiler);
    const QList<TRadandring> forst = AndringarI(andringar, ovriga);
    // The keys are checked and the log written before any write, so a save cut short after the
    // first part finds the log.
    KollaNyaNycklar(forst);
    SkrivLogg(reg, fore, efter, forst);
    QList<TRadandring> gjorda;
    try {
        for (qsizetype i = 0; i < ovriga.size(); i += MaxFiler) {
            const QList<TRadandring> del = AndringarI(andringar, ovriga.mid(i, MaxFiler));
            IEnTransaktion(ovriga.mid(i, MaxFiler), [&] { Skriv(del); });
            // A part counts as done only after its transaction returns; a part whose transaction
            // throws is not added to the undo list.
            gjorda << del;
        }
        const QList<TRadandring> sistaAndringar = AndringarI(andringar, sista);
        IEnTransaktion(sista, [&] { Skriv(sistaAndringar); });
    } catch (const TabellFel &) {
        try {
            AngraAndringar(gjorda);
            QFile::remove(Loggfil(reg));
        } catch (const TabellFel &) {
            // The log stays: the register's next save undoes it. The first error is the one to tell.
        }
        throw;
    }
    QFile::remove(Loggfil(reg));
}

// The locks of the record's tables, with those of the tables that refer to
// it when `medKaskad` or when a change of the register was left unfinished,
// which is then undone.
std::unique_ptr<Sparrar> TaSparrar(int reg, bool medKaskad)
{
    // Locks without the cascade tables are enough unless a log exists, since undoing a log may
    // touch any of them. If a log appears between the check and the locking, the narrow locks go
    // when `sparrar` leaves scope, and the loop retries with the cascade.
    for (;;) {
        const bool kaskad = medKaskad || QFile::exists(Loggfil(reg));
        auto sparrar = std::make_unique<Sparrar>(Tabeller(reg, kaskad));
        if (kaskad || !QFile::exists(Loggfil(reg))) {
            // With no log this returns at once; otherwise the interrupted save is settled under
            // the locks before this one starts.
            Aterstall(reg);
            return sparrar;
        }
        medKaskad = true;
    }
}

}  // namespace

// Gives no row for a blank address or for the bare web default in any case, surrounding blanks
// ignored. Otherwise the address is stored as given and its number as text.
std::optional<TPost> Urlrad(const QString &agare, const QString &id, const QString &typ, int nummer,
                            const QString &adress)
{
    if (adress.trimmed().isEmpty() || adress.trimmed().compare(QStringLiteral("http://www."), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    TPost post{};
    post[fURL::Agare] = agare;
    post[fURL::Id] = id;
    post[fURL::Typ] = typ;
    post[fURL::Nr] = QString::number(nummer);
    post[fURL::Adress] = adress;
    return post;
}

QList<TLankdel> Lanktabeller(int reg)
{
    return Lankdef(reg);
}

QList<TKaskad> Kaskadtabeller(int reg)
{
    return Kaskaddef(reg);
}

// Fills only `laddade`, the rows stored now under the id's owner key; visade and egna stay empty.
QList<TLankdel> LasLankdelar(int reg, const QString &id)
{
    QList<TLankdel> delar = Lankdef(reg);
    for (TLankdel &d : delar) {
        const OppenTabell oppen(d.tabell);
        d.laddade = Rader(d.tabell, ixPrimar, Agare(d, id));
    }
    return delar;
}

// Three-way merge per field. A field the user changed (egen differs from visad) is written unless
// the stored value differs from both the loaded value and the user's, which is a clash and gives
// nullopt. Untouched fields keep the stored value. For example, loaded "A", shown "A" and user
// "B": stored "A" or "B" gives "B", and stored "C" gives nullopt.
std::optional<TPost> SkrivAndradeFalt(const TPostlagring &p, const TPost &lagrad)
{
    TPost ny = lagrad;
    for (int k = 1; k <= FaltAntal(p.reg); ++k) {
        if (p.egen[k] == p.visad[k]) continue;
        if (lagrad[k] != p.laddad[k] && lagrad[k] != p.egen[k]) return std::nullopt;
        ny[k] = p.egen[k];
    }
    return ny;
}

bool JamforLankrader(const TLankdel &del, bool nyPost, const QString &gammal, const QString &ny,
                     const QList<TPost> &lagrade, const QList<TPost> &kvarglomda, QList<TRadandring> &andringar)
{
    // egna are the user's rows and deras those stored now under the old id; laddade are the rows
    // as loaded and visade those shown. All are keyed without the owner.
    const Karta egna = GorKarta(del, del.egna);
    const Karta deras = GorKarta(del, lagrade);
    Karta resultat = nyPost ? egna : deras;
    if (!nyPost) {
        const Karta bas = GorKarta(del, del.laddade), visade = GorKarta(del, del.visade);
        QStringList nycklar = visade.keys() + egna.keys();
        nycklar.removeDuplicates();
        // Only keys the user changed are applied onto the stored rows, and each needs the stored
        // row still as loaded or already as the user left it, else false. For example, if the user
        // deleted row K while another station edited K, the stored row differs from the loaded one
        // and from nullopt, which is a clash.
        for (const QString &k : std::as_const(nycklar)) {
            const std::optional<TPost> fore = Hamta(visade, k), min = Hamta(egna, k);
            if (fore == min) continue;
            const std::optional<TPost> nu = Hamta(deras, k);
            if (nu != Hamta(bas, k) && nu != min) return false;
            if (min) resultat.insert(k, *min);
            else resultat.remove(k);
        }
    }
    // Rows already stored under the new id are removed so that the resulting rows can take their
    // keys.
    for (const TPost &rad : kvarglomda) andringar << TRadandring{del.tabell, rad, std::nullopt};
    // A new record or a new id rewrites the whole set: every stored row under the old id goes, and
    // every resulting row is added under the new id.
    if (nyPost || ny != gammal) {
        for (const TPost &rad : lagrade) andringar << TRadandring{del.tabell, rad, std::nullopt};
        for (const TPost &rad : std::as_const(resultat))
            andringar << TRadandring{del.tabell, std::nullopt, MedAgare(del, rad, ny)};
        return true;
    }
    // With the same id, only keys whose stored and resulting rows differ make a change: a delete,
    // an add or a replacement.
    QStringList nycklar = deras.keys() + resultat.keys();
    nycklar.removeDuplicates();
    for (const QString &k : std::as_const(nycklar)) {
        const std::optional<TPost> nu = Hamta(deras, k), blir = Hamta(resultat, k);
        if (nu == blir) continue;
        andringar << TRadandring{del.tabell, nu ? std::optional(MedAgare(del, *nu, gammal)) : std::nullopt,
                                 blir ? std::optional(MedAgare(del, *blir, ny)) : std::nullopt};
    }
    return true;
}

Lagringsutfall LagraRegisterpost(const TPostlagring &p)
{
    const int reg = p.reg;
    TPost egen{};
    // Field 0 is left empty; the key is built from the user's values.
    for (int k = 1; k <= FaltAntal(reg); ++k) egen[k] = p.egen[k];
    const QString nyckel = Primarnyckel(reg, egen);
    // A changed key of an existing record takes the cascade locks, since the referring rows will
    // move.
    const bool bytt = !p.ny && nyckel != p.gammal;
    const auto sparrar = TaSparrar(reg, bytt);
    // Checked after the locks are taken, just before any change is collected.
    if ((p.ny || bytt) && Finns(reg, nyckel)) return luFinnsRedan;
    QList<TRadandring> andringar;
    TPost lagrad;
    if (p.ny) {
        andringar << TRadandring{reg, std::nullopt, egen};
    } else {
        // No return before Verkstall writes anything, and the locks go with `sparrar`.
        if (!SokPost(reg, ixPrimar, p.gammal, lagrad)) return luBorttagen;
        const std::optional<TPost> ny = SkrivAndradeFalt(p, lagrad);
        if (!ny) return luAndradAvAnnan;
        // An unchanged record adds no change of its own, though its link rows may still change.
        if (*ny != lagrad) andringar << TRadandring{reg, lagrad, *ny};
    }
    const QString gammalId = p.ny ? QString() : lagrad[fRegister::Id];
    const QString nyttId = egen[fRegister::Id];
    for (const TLankdel &d : p.lankar) {
        const QList<TPost> lagrade = p.ny ? QList<TPost>() : Rader(d.tabell, ixPrimar, Agare(d, gammalId));
        // Rows already stored under the new id are read only for a new record or a changed key.
        const QList<TPost> kvar = p.ny || bytt ? Rader(d.tabell, ixPrimar, Agare(d, nyttId)) : QList<TPost>();
        if (!JamforLankrader(d, p.ny, gammalId, nyttId, lagrade, kvar, andringar)) return luAndradAvAnnan;
    }
    if (bytt) KaskadAndringar(reg, kaAndra, gammalId, nyttId, andringar);
    // The old and new keys go into the log so that an interrupted save can be judged later.
    Verkstall(reg, andringar, p.gammal, nyckel);
    return luSparad;
}

bool TaBortRegisterpost(int reg, const QString &nyckel)
{
    const auto sparrar = TaSparrar(reg, true);
    TPost lagrad;
    // The locks are taken first, so the record found is the one deleted; an empty key or a missing
    // record returns false without writing.
    if (nyckel.isEmpty() || !SokPost(reg, ixPrimar, nyckel, lagrad)) return false;
    QList<TRadandring> andringar{TRadandring{reg, lagrad, std::nullopt}};
    const QString id = lagrad[fRegister::Id];
    for (const TLankdel &d : Lankdef(reg))
        for (const TPost &rad : Rader(d.tabell, ixPrimar, Agare(d, id)))
            andringar << TRadandring{d.tabell, rad, std::nullopt};
    KaskadAndringar(reg, kaTaBort, id, {}, andringar);
    // An empty new key marks a deletion for Aterstall.
    Verkstall(reg, andringar, nyckel, {});
    return true;
}

void AterstallAvbrutenLagring(int reg)
{
    if (!QFile::exists(Loggfil(reg))) return;
    // Taking the locks does the work: TaSparrar settles the log under them, and the locks go when
    // `sparrar` does.
    const auto sparrar = TaSparrar(reg, true);
}

/*
 * Collects the object lines of an e-mail batch, builds one message per object (or per run of
 * claims from one supplier), sends the messages over one TEpostSandare, and marks only what the
 * server accepted. Each object line ends in "\" and its key. SamlaObjekt reads these lines in one
 * read run. SkickaBatch then walks them, asking ByggMeddelande how many lines each message takes,
 * and releases the read before each send. A message's recipient lines carry the address from
 * column AdressKolumn: Mottagarrad writes it there and MottagarAdress reads it back.
 */
#include "mail_intranet/byggmail.h"

#include "core/data/dbanrop.h"
#include "core/data/kopplade.h"
#include "core/links/lankrader.h"
#include "core/data/tabellmotor.h"
#include "core/settings/installningar.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"
#include "mail_intranet/innehall.h"

#include <algorithm>
#include <optional>

namespace {

// 1-based column where a recipient line's address starts; the first 25 columns are left for a
// name.
constexpr int AdressKolumn = 26;
// Separator line written after each claim in a claim message.
const QString Streck = QString(74, u'-');

QString Fast(const QString &text, int bredd)
{
    return VansterJustera(text, bredd, u' ');
}

// Stable, so lines that JamforNamn ranks equal keep the order in which they were read.
void SorteraRader(QStringList &rader)
{
    std::stable_sort(rader.begin(), rader.end(),
                     [](const QString &a, const QString &b) { return JamforNamn(a, b) < 0; });
}

QString Mottagarrad(const QString &adress)
{
    return QString(AdressKolumn - 1, u' ') + adress;
}

// Empty when the table of contents, its journal, or any "IH" e-mail recipient for that journal is
// missing; SamlaObjekt drops empty lines, so such ids are never listed. Otherwise the line is
// title (30), two spaces, designation (50), "\" and the id.
QString InnehallsRad(const QString &id)
{
    TPost toc, ts;
    if (!SokPost(tbTocInfo, ixPrimar, id, toc)) return {};
    const QString tsId = toc[fTocInfo::TsId];
    if (!SokPost(tbTsReg, ixPrimar, tsId, ts)) return {};
    QStringList mottagare;
    if (ListaEpostmottagare("IH", tsId, mottagare) < 1) return {};
    return Fast(ts[fTsReg::Titel], 30) + "  " + Fast(toc[fTocInfo::Hanvisning], 50) + u'\\' + id;
}

// Supplier name (30), two spaces, journal name (34), a space, designation (20), then the key
// Nyckel builds from journal id and designation. MarkeraReklamationer and FLByggReklMail look the
// claim up again by that key.
QString ReklamationsRad(const TPost &rekl)
{
    const QString tsId = rekl[fRekl::TsId];
    const QString hanvisning = rekl[fRekl::Hanvisning];
    return Fast(Registernamn(tbLvReg, rekl[fRekl::LvId]), 30) + "  " + Fast(Registernamn(tbTsReg, tsId), 34) + u' '
           + Fast(hanvisning, 20) + u'\\' + Nyckel(tsId, hanvisning);
}

// Under tbRekl's lock, each claim still found gets today's date as its mailed date; keys no longer
// found are skipped. A claim with a mailed date no longer appears in SamlaObjekt's list for kind
// 2.
void MarkeraReklamationer(const QStringList &nycklar)
{
    const TabellSparr sparr(tbRekl);
    for (const QString &nyckel : nycklar) {
        TPost rekl;
        if (!SokPost(tbRekl, ixPrimar, nyckel, rekl)) continue;
        rekl[fRekl::SandDatum] = DagensDatum();
        SkrivOmPost(tbRekl, ixPrimar, nyckel, rekl);
    }
}

// The sent mark holds date and time together; a list with a non-empty mark is no longer gathered
// for kinds 5 and 6.
void MarkeraPersonlistor(const QStringList &psIdn, const QString &typ)
{
    const TabellSparr sparr(tbPsLista);
    for (const QString &psId : psIdn) {
        TPost lista;
        const QString nyckel = Nyckel(psId, typ);
        if (!SokPost(tbPsLista, ixPrimar, nyckel, lista)) continue;
        lista[fPsLista::Skickad] = DagensDatum() + AktuellTid();
        SkrivOmPost(tbPsLista, ixPrimar, nyckel, lista);
    }
}

// Marks what one accepted message carried.
void MarkeraSkickat(int slag, const QString &typ, const QStringList &nycklar)
{
    // Kind 4, a single table of contents, falls to default, so nothing is marked for it and the
    // queue is left as it is.
    switch (slag) {
    case bsInnehall:
        TaBortUrCirkIh(nycklar);
        break;
    case bsReklamation:
    case bsReklamationer:
        MarkeraReklamationer(nycklar);
        break;
    case bsPersonlista:
    case bsPersonlistaMeny:
        MarkeraPersonlistor(nycklar, typ);
        break;
    default:
        break;
    }
}

}  // namespace

// A line with no "\" gives -1 + 1 = 0 and so returns the whole line; "Titel  ...\123" gives "123".
QString ObjektNyckel(const QString &rad)
{
    return rad.mid(rad.lastIndexOf(u'\\') + 1);
}

QString MottagarAdress(const QString &rad)
{
    // A line shorter than 25 characters yields an empty address.
    return TrimHoger(rad.mid(AdressKolumn - 1)).trimmed();
}

QStringList SamlaObjekt(int slag, const QString &typ, const QStringList &nycklar)
{
    // What the run reads is one state, its files' locks taken once.
    const LasKorning korning({tbTocInfo, tbTocData, tbTsReg, tbRekl, tbLvReg, tbPsLista, tbPsReg, tbPsTsCirk,
                              tbPsTsDir, tbTsAnm, tbURL});
    QStringList rader;
    switch (slag) {
    case bsInnehall:
    case bsEttInnehall:
        // Kind 1 with no keys given takes the queue from LasCirkIh; kind 4 always uses the keys it
        // is given. Ids are trimmed before lookup.
        for (const QString &id : (slag == bsInnehall && nycklar.isEmpty()) ? LasCirkIh() : nycklar) {
            const QString rad = InnehallsRad(id.trimmed());
            if (!rad.isEmpty()) rader << rad;
        }
        break;
    case bsReklamation: {
        TPost rekl;
        // ForstaPost and NastaPost return true once there is no record left, which ends the loop.
        bool slut = ForstaPost(tbRekl, ixPrimar, rekl);
        while (!slut) {
            // A claim is listed only when its status begins with the number 4 and it has no mailed
            // date yet.
            if (LedandeTal(rekl[fRekl::Status].trimmed()) == 4 && rekl[fRekl::SandDatum].trimmed().isEmpty())
                rader << ReklamationsRad(rekl);
            slut = NastaPost(tbRekl, ixPrimar, rekl);
        }
        // Sorting on the whole line puts the supplier name first, so one supplier's claims lie
        // next to each other, which FLByggReklMail relies on to group them.
        SorteraRader(rader);
        break;
    }
    case bsReklamationer:
        // Keys whose claim no longer exists are dropped silently.
        for (const QString &nyckel : nycklar) {
            TPost rekl;
            if (SokPost(tbRekl, ixPrimar, nyckel, rekl)) rader << ReklamationsRad(rekl);
        }
        SorteraRader(rader);
        break;
    case bsPersonlista:
    case bsPersonlistaMeny: {
        QStringList psIdn;
        // Collects the person ids of this type's lists that have no sent mark; the callback
        // returns true for every row.
        GaIgenomPoster(tbPsLista, ixSekundar, typ, [&](const TPost &rad) {
            if (rad[fPsLista::Skickad].trimmed().isEmpty()) psIdn << rad[fPsLista::PsId];
            return true;
        });
        for (const QString &psId : psIdn) {
            TPost person;
            // Persons no longer found in tbPsReg are left out; the line is name (30), 55 spaces,
            // "\" and the person id.
            if (SokPost(tbPsReg, ixPrimar, psId, person))
                rader << Fast(person[fPsReg::Namn], 30) + QString(55, u' ') + u'\\' + psId;
        }
        SorteraRader(rader);
        break;
    }
    default:
        break;
    }
    return rader;
}

int FLByggTocMail(const QString &id, TBatchMeddelande &m)
{
    // Cleared first so that nothing from a previous message carries over. When the table of
    // contents cannot be read, 0 is returned with no recipients, and SkickaBatch skips the
    // message.
    m = TBatchMeddelande();
    TInnehall toc;
    if (!LasInnehall(id, toc)) return 0;
    const QString titel = Registernamn(tbTsReg, toc.TsId);
    m.Amne = HamtaText(txInnehallsforteckning) + ", " + titel + ", " + toc.Hanvisning;
    m.Text << HamtaText(txInnehallsforteckning) << HamtaText(txTitel) + ": " + titel
           << HamtaText(txNummer) + ": " + toc.Hanvisning << " ";
    // An address type adds text 506 and the address. A file type adds text 383 and also attaches
    // the trimmed path. Any other type copies the stored text lines.
    switch (toc.Typ) {
    case itAdress:
        m.Text << HamtaText(506) << toc.Adress;
        break;
    case itFil:
        m.Text << HamtaText(383) << toc.Adress;
        m.Bilaga = toc.Adress.trimmed();
        break;
    default:
        m.Text << toc.Rader;
        break;
    }
    QStringList mottagare;
    // The return value is the recipient count; ByggMeddelande ignores it and counts the message as
    // taking one object.
    const int antal = ListaEpostmottagare("IH", toc.TsId, mottagare);
    for (const QString &rad : mottagare) m.Mottagare << rad;
    return antal;
}

int FLByggReklMail(const QStringList &objekt, int fran, TBatchMeddelande &m)
{
    m = TBatchMeddelande();
    m.Amne = HamtaText(301) + u' ' + ComGlo.Namn;
    m.Text << HamtaText(715) << ComGlo.Namn << ComGlo.KontaktPerson << ComGlo.Tele << HamtaText(714) << " " << Streck;
    QString lvId;
    int antal = 0;
    // The first claim fixes the supplier, and the run stops at the first claim that is missing or
    // belongs to another supplier. For claims A (supplier 7), B (7) and C (9) starting at 0, A
    // sets 7, B matches, C breaks, and 2 is returned.
    for (int i = fran; i < objekt.size(); ++i) {
        TPost rekl;
        const QString nyckel = ObjektNyckel(objekt.at(i));
        const bool finns = SokPost(tbRekl, ixPrimar, nyckel, rekl);
        if (i == fran)
            lvId = finns ? rekl[fRekl::LvId] : QString();
        else if (!finns || rekl[fRekl::LvId] != lvId)
            break;
        if (finns) {
            // Each claim's stored text rows are copied under its key, followed by a separator.
            GaIgenomPoster(tbReklData, ixPrimar, nyckel, [&](const TPost &rad) {
                m.Text << rad[fReklData::RadText];
                return true;
            });
            m.Text << Streck;
        }
        ++antal;
    }
    // Only the supplier's first e-mail address is used. With none, the message has no recipient
    // and SkickaBatch skips it.
    const QString adress = lvId.isEmpty() ? QString() : HamtaEpost("LV", lvId, 1).trimmed();
    if (!adress.isEmpty()) m.Mottagare << Mottagarrad(adress);
    // At least 1, so the caller always moves on, even when `fran` is already past the end.
    return std::max(antal, 1);
}

void FLByggPsMail(const QString &psId, const QString &typ, TBatchMeddelande &m)
{
    m = TBatchMeddelande();
    // Type "T" takes text 9 for the subject and every other type text 431.
    m.Amne = HamtaText(typ == "T" ? 9 : 431);
    TPost lista;
    if (SokPost(tbPsLista, ixPrimar, Nyckel(psId, typ), lista)) {
        QString text = lista[fPsLista::ListText];
        // The stored text is split into lines on "\n" after any "\r\n" has been turned into "\n".
        text.replace("\r\n", "\n");
        m.Text = text.split(u'\n');
    }
    const QString adress = HamtaEpost("PS", psId, 1).trimmed();
    if (!adress.isEmpty()) m.Mottagare << Mottagarrad(adress);
}

int ByggMeddelande(int slag, const QString &typ, const QStringList &objekt, int fran, TBatchMeddelande &m)
{
    // Only claims can span several objects; kinds 1, 4 and any unknown kind are built as a table
    // of contents from a single object.
    switch (slag) {
    case bsReklamation:
    case bsReklamationer:
        return FLByggReklMail(objekt, fran, m);
    case bsPersonlista:
    case bsPersonlistaMeny:
        FLByggPsMail(ObjektNyckel(objekt.at(fran)), typ, m);
        return 1;
    default:
        FLByggTocMail(ObjektNyckel(objekt.at(fran)), m);
        return 1;
    }
}

TBatchResultat SkickaBatch(int slag, const QString &typ, const QStringList &objekt, const TBatchStyrning &styrning)
{
    TBatchResultat r;
    const TEpostInstallning inst = LasEpostInstallning();
    // Unusable settings end the batch here, before any data is read or any connection is made.
    const QString hinder = EpostHinder(inst);
    if (!hinder.isEmpty()) {
        VisaFelruta(hinder);
        r.Avbruten = true;
        return r;
    }
    // One sender serves the whole batch, so its libcurl handle is reused from message to message.
    TEpostSandare sandare(inst);
    // Handing the stop question to the sender lets it cut a message that is already on its way.
    sandare.SkaAvbryta = styrning.SkaAvbryta;
    const auto stoppad = [&] { return styrning.SkaAvbryta && styrning.SkaAvbryta(); };
    // `i` is advanced inside the loop by the number of objects each message takes.
    for (int i = 0; i < objekt.size();) {
        // The progress lets the window run: a stop made there holds the next message back.
        if (i > 0 && styrning.Steg) styrning.Steg(i, int(objekt.size()));
        if (stoppad()) {
            r.Stoppad = true;
            r.Kvar = int(objekt.size()) - i;
            break;
        }
        TBatchMeddelande m;
        // A message is read as one state; no read is held while the server
        // is waited for, so another workstation's save never waits on a batch.
        std::optional<LasKorning> korning(std::in_place, std::initializer_list<int>{tbTocInfo, tbTocData, tbTsReg,
                                          tbLvReg, tbRekl, tbReklData, tbPsLista, tbPsReg, tbPsTsCirk, tbPsTsDir,
                                          tbTsAnm, tbURL});
        // Clamped to at least 1 so the loop always advances, and at most to what remains: with 5
        // objects, i = 3 and a builder reporting 4, antal becomes 2.
        const int antal = std::clamp(ByggMeddelande(slag, typ, objekt, i, m), 1, int(objekt.size()) - i);
        korning.reset();
        QStringList nycklar;
        // The keys are taken before `i` moves on, so that exactly this message's objects are
        // marked.
        for (int k = i; k < i + antal; ++k) nycklar << ObjektNyckel(objekt.at(k));
        i += antal;
        // A message with no recipient lines is neither sent nor marked, and it is not counted as
        // stopped.
        if (m.Mottagare.isEmpty()) continue;
        r.Mottagare += int(m.Mottagare.size());
        TEpost e{m.Amne, m.Text.join(u'\n'), {}, {}};
        for (const QString &rad : m.Mottagare) e.Till << MottagarAdress(rad);
        if (!m.Bilaga.isEmpty()) e.Bilagor << m.Bilaga;
        int till = 0;
        const SandResultat resultat = sandare.Skicka(e, &till);
        // Results not handled below, such as no valid address among the recipient lines, leave the
        // objects unmarked and go on to the next message.
        if (resultat == srSkickat) {
            r.Skickade += till;
            ++r.Accepterade;
            // Recipients refused within an accepted message are listed, yet the message's objects
            // are still marked.
            r.Ejskickade << sandare.EjMottagna();
            MarkeraSkickat(slag, typ, nycklar);
        } else if (resultat == srAnslutningsfel) {
            Meddelande(HamtaText(txKanEjAnslutaEpost), mtFel, MB_OK);
            r.Avbruten = true;
            break;
        } else if (resultat == srAvbrutet) {
            // The message cut short is left unsent with the rest.
            r.Stoppad = true;
            // `i` has already passed the cut message, so its objects are added back: with 10
            // objects and a cut message at i = 2 taking 2 objects, i is 4 and Kvar is 10 - 4 + 2 =
            // 8.
            r.Kvar = int(objekt.size()) - i + antal;
            break;
        } else if (resultat == srBilagaFel) {
            // The box names the missing file; the message stays unmarked and the batch goes on.
            VisaFelruta(sandare.Felorsak());
        } else if (resultat == srAvvisat) {
            // Refused for all recipients: the refusal is listed, nothing is marked, and the batch
            // goes on.
            r.Ejskickade << sandare.EjMottagna();
        }
    }
    r.Objekt = int(objekt.size());
    // The last progress call reports every object as done, even after a stop or a connection
    // failure.
    if (styrning.Steg) styrning.Steg(int(objekt.size()), int(objekt.size()));
    if (slag == bsInnehall) {
        // A queued table of contents that was deleted has nothing to send.
        QStringList borta;
        TPost toc;
        for (const QString &id : LasCirkIh())
            if (!SokPost(tbTocInfo, ixPrimar, id, toc)) borta << id;
        TaBortUrCirkIh(borta);
    }
    return r;
}

QString BatchRapport(const TBatchResultat &r)
{
    // With Skickade 5 and Mottagare 6 this gives text 51 followed by " 5(6)".
    return HamtaText(txSkickadeMeddelanden) + u' ' + QString::number(r.Skickade) + u'(' +
           QString::number(r.Mottagare) + u')';
}

QString StoppRapport(const TBatchResultat &r)
{
    if (!r.Stoppad) return {};
    return QStringLiteral("Utskicket avbröts: %1 av %2 i listan skickades inte.").arg(r.Kvar).arg(r.Objekt);
}

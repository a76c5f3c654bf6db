/*
 * Keeps the order rows of the order table and the journal a new order can create. A TBestallning
 * carries the row's fields plus Laddad, the stored row as read. UppDateraBestall compares Laddad
 * with the stored row under the table's lock before it replaces or deletes anything, and refreshes
 * Laddad after each write. SparaBestallning creates the journal, with its remarks and recipient
 * rows, before the order row, so the order can store the journal's id. Recipient lines are
 * fixed-column strings that are built, parsed and checked by the kolMottagare helpers.
 */
#include "workflow/bestallning.h"

#include "core/links/lankrader.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/funkts_u.h"
#include "mail_intranet/epost.h"
#include "mail_intranet/innehall.h"

namespace {

constexpr int NamnBredd = 30;
constexpr int IdBredd = 15;
constexpr int EtikettBredd = 25;
// LedigtTsId searches journal ids up to this value, and gives up after it.
constexpr int HogstaTsId = 9999;

QString Fast(const QString &text, int bredd)
{
    return VansterJustera(text, bredd, u' ');
}

// Snapshot used for the conflict check: the stored fields Titel through Anmarkning, in enum order.
// It is empty when the id is empty or the row is gone, so a deleted order never matches a
// non-empty Laddad.
QStringList Lagrad(const QString &id)
{
    TPost post;
    if (id.isEmpty() || !SokPost(tbBestall, ixPrimar, id, post)) return {};
    QStringList falt;
    for (int f = fBestall::Titel; f <= fBestall::Anmarkning; ++f) falt << post[f];
    return falt;
}

// Name-ordered items of a register through the name index.
QStringList Registerposter(int tabell, int idBredd)
{
    QStringList poster;
    TPost post;
    // ForstaPost and NastaPost return true once the index is exhausted, so the loop runs while
    // slut is false.
    for (bool slut = ForstaPost(tabell, ixSekundar, post); !slut; slut = NastaPost(tabell, ixSekundar, post)) {
        const QString id = post[fRegister::Id];
        // With idBredd 0 the id is left unpadded (suppliers). Persons get 15 characters, the most
        // MottagarPsId reads back.
        poster << Fast(post[fRegister::Namn], NamnBredd) + u'\\' + (idBredd > 0 ? Fast(id, idBredd) : id);
    }
    return poster;
}

// KopplingTs maps a slot to a journal field. A slot mapped to 0 or less is skipped, so unmapped
// defaults are never written.
void SattSlot(TPost &post, int slot, const QString &varde)
{
    const int falt = KopplingTs[slot];
    if (falt > 0) post[falt] = varde;
}

// The memo's lines by their position from 1; blank ones leave their number unused.
QStringList Memorader(const QString &text)
{
    QString t = text;
    t.replace("\r\n", "\n");
    return t.split(u'\n');
}

}  // namespace

int NastaFokusTag(int tag)
{
    const qsizetype i = FokusOrdning.indexOf(tag);
    // An unknown tag restarts at the first entry (2), and 14 wraps around to 2. For example, tag
    // 11 moves to 13, skipping 12.
    return i < 0 ? FokusOrdning.first() : FokusOrdning.at((i + 1) % FokusOrdning.size());
}

int BestallningsLangd(int tag)
{
    // The edit's Tag is turned into its field (Tag + 1) before the field's length is chosen.
    switch (BestallningsFalt(tag)) {
    case fBestall::Titel: return 100;
    case fBestall::LevText: return 30;
    case fBestall::Bestallare: return 48;
    case fBestall::Kontakt: return 36;
    case fBestall::Telefon: return 20;
    case fBestall::Epost: return 150;
    case fBestall::Issn: return 10;
    case fBestall::Falt10: return 25;
    case fBestall::Falt11: return 20;
    case fBestall::Falt12: return 20;
    case fBestall::TsId: return 10;
    case fBestall::DatumFrom: return 8;
    case fBestall::DatumTom: return 8;
    default: return 0;
    }
}

TBestallning NyBestallning(const QString &idag)
{
    TBestallning b;
    // Cut as the field's edit (Tag = field - 1) would take them.
    const auto satt = [&b](int falt, const QString &varde) { b.Falt[falt] = varde.left(BestallningsLangd(falt - 1)); };
    satt(fBestall::Bestallare, ComGlo.Namn);
    satt(fBestall::Kontakt, ComGlo.KontaktPerson);
    satt(fBestall::Telefon, ComGlo.Tele);
    satt(fBestall::Epost, ComGlo.EMail);
    b.Falt[fBestall::DatumFrom] = idag;
    // The second date is the order date plus BestallningsDagar (61) days.
    b.Falt[fBestall::DatumTom] = LaggTillDagar(idag, BestallningsDagar);
    return b;
}

bool LasBestallning(const QString &id, TBestallning &b)
{
    TPost post;
    if (id.isEmpty() || !SokPost(tbBestall, ixPrimar, id, post)) return false;
    b = TBestallning();
    b.Falt = post;
    b.Falt[0].clear();
    // This is the baseline that UppDateraBestall checks before overwriting or deleting the row.
    b.Laddad = Lagrad(id);
    return true;
}

QStringList ListaBestallningar(bool efterTitel)
{
    QStringList lista;
    // The secondary index orders the list by title. The primary index orders it by id, which
    // begins with the order date.
    const int index = efterTitel ? ixSekundar : ixPrimar;
    TPost post;
    for (bool slut = ForstaPost(tbBestall, index, post); !slut; slut = NastaPost(tbBestall, index, post)) {
        TPost lev;
        const QString levNamn =
            SokPost(tbLvReg, ixPrimar, post[fBestall::LvId], lev) ? lev[fLvReg::Namn] : QString();
        // The first 8 characters of the id fill the date column. The full id follows the backslash
        // so the row can be traced back to its order.
        lista << Fast(post[fBestall::Titel], 30) + "  " + Fast(post[fBestall::Id].left(8), 8) + "  "
                     + Fast(levNamn, 25) + QString(10, u' ') + u'\\' + post[fBestall::Id];
    }
    return lista;
}

QStringList ListaLeverantorer()
{
    return Registerposter(tbLvReg, 0);
}

QStringList ListaPersoner()
{
    return Registerposter(tbPsReg, IdBredd);
}

QStringList ListaBestallningsmottagare(const QString &tsId)
{
    QStringList rader;
    if (tsId.trimmed().isEmpty()) return rader;
    // Walks the direct rows of this journal in the secondary index, returning true for every row.
    GaIgenomPoster(tbPsTsDir, ixSekundar, tsId, [&](const TPost &rad) {
        const QString psId = rad[fPsTsDir::PsId];
        const QString namn = Registernamn(tbPsReg, psId);
        rader << Fast(namn, NamnBredd) + u'\\' + psId;
        return true;
    });
    return rader;
}

QString LeverantorsNamn(const QString &item)
{
    const qsizetype i = item.indexOf(u'\\');
    // An item without a backslash is treated as all name.
    return TrimHoger(i < 0 ? item : item.left(i));
}

QString LeverantorsId(const QString &item)
{
    const qsizetype i = item.indexOf(u'\\');
    // An item without a backslash has no id, so the result is empty.
    return i < 0 ? QString() : item.mid(i + 1).trimmed();
}

QString Mottagarrad(const QString &person, const QString &typ, const QString &antal)
{
    // The kind is trimmed and uppercased, so "di " is stored as "DI   " in its 4 columns.
    return Fast(person, kolMottagare::Person.bredd) + Fast(typ.trimmed().toUpper(), kolMottagare::Typ.bredd)
           + Fast(antal.trimmed(), kolMottagare::Antal.bredd);
}

QString MottagarPsId(const QString &rad)
{
    const QString person = rad.left(kolMottagare::Person.bredd);
    const qsizetype i = person.indexOf(u'\\');
    // Only the 46-column person entry is searched. The id is cut to 15 characters, the width
    // Registerposter padded it to.
    return i < 0 ? QString() : TrimHoger(person.mid(i + 1, IdBredd));
}

bool GiltigLeveranstyp(const QString &typ)
{
    const QString t = typ.trimmed().toUpper();
    return t == u"DI" || t == u"IH" || t == u"DB";
}

bool GiltigtAntal(const QString &antal)
{
    bool ok = false;
    const int n = antal.trimmed().toInt(&ok);
    return ok && n >= 1 && n <= 99;
}

MottagarFel KontrolleraMottagare(const QString &person, const QString &typ, const QString &antal)
{
    // The checks run in this order: kind, copies, then person. The first failure is the one
    // reported.
    if (!GiltigLeveranstyp(typ)) return mfTyp;
    if (!GiltigtAntal(antal)) return mfAntal;
    // The person must carry a backslash with a non-blank id after it. A bare name is rejected.
    if (!person.contains(u'\\') || MottagarPsId(Fast(person, kolMottagare::Person.bredd)).isEmpty()) return mfPerson;
    return mfInget;
}

int FelaktigMottagarrad(const QStringList &rader)
{
    for (int i = 0; i < rader.size(); ++i) {
        const QString &rad = rader.at(i);
        if (KontrolleraMottagare(rad.left(kolMottagare::Person.bredd), LasKolumn(rad, kolMottagare::Typ),
                                 LasKolumn(rad, kolMottagare::Antal))
            != mfInget)
            return i;
    }
    return -1;
}

BestallningsFel KontrolleraBestallning(const TBestallning &b)
{
    if (b.Falt[fBestall::LvId].trimmed().isEmpty()) return bfLeverantor;
    if (TrimHoger(b.Falt[fBestall::Titel]).isEmpty()) return bfTitel;
    return bfInget;
}

QString LedigtTsId()
{
    TPost post;
    // Linear scan from 1, so the smallest free id wins. For example, with 1, 2 and 4 taken, it
    // returns "3".
    for (int n = 1; n <= HogstaTsId; ++n)
        if (!SokPost(tbTsReg, ixPrimar, QString::number(n), post)) return QString::number(n);
    return {};
}

QString SkapaBestallningsTidskrift(const QString &titel, const QString &anmarkning, const QStringList &mottagare)
{
    QString tsId;
    {
        // The lock covers both the id search and the insert, so no other workstation can take the
        // same id in between. It ends with this block.
        const TabellSparr sparr(tbTsReg);
        tsId = LedigtTsId();
        if (tsId.isEmpty()) return {};
        TPost ts;
        ts[fTsReg::TsId] = tsId;
        ts[fTsReg::Titel] = titel;
        SattSlot(ts, 1, "1");
        SattSlot(ts, 2, "1");
        SattSlot(ts, 3, "0");
        SattSlot(ts, 4, "0");
        SattSlot(ts, 6, "0");
        LaggTillPost(tbTsReg, ts);
    }
    if (!anmarkning.isEmpty()) {
        const TabellSparr sparr(tbTsAnm);
        // Clears any remark rows already stored under the id before the new lines are added.
        TaBortPoster(tbTsAnm, ixPrimar, tsId);
        const QStringList rader = Memorader(anmarkning);
        for (int i = 0; i < rader.size(); ++i) {
            const QString rad = TrimHoger(rader.at(i));
            if (rad.isEmpty()) continue;
            TPost anm;
            anm[fTsAnm::TsId] = tsId;
            // A blank line is skipped but keeps its number. "x", "", "y" are stored as rows 1 and
            // 3.
            anm[fTsAnm::RadNr] = QString::number(i + 1);
            anm[fTsAnm::RadText] = rad;
            LaggTillPost(tbTsAnm, anm);
        }
    }
    if (!mottagare.isEmpty()) {
        const TabellSparr sparr(tbPsTsDir);
        for (const QString &rad : mottagare) {
            TPost dir;
            dir[fPsTsDir::PsId] = MottagarPsId(rad);
            dir[fPsTsDir::TsId] = tsId;
            dir[fPsTsDir::Typ] = LasKolumn(rad, kolMottagare::Typ).trimmed();
            dir[fPsTsDir::Antal] = LasKolumn(rad, kolMottagare::Antal).trimmed();
            LaggTillPost(tbPsTsDir, dir);
        }
    }
    return tsId;
}

SparaBestallningResultat UppDateraBestall(TBestallning &b, int atgard)
{
    TBestallning ny = b;
    const TabellSparr sparr(tbBestall);
    // A new order that is deleted before its first save has no stored row, so it counts as done.
    if (ny.Falt[fBestall::Id].isEmpty()) {
        if (atgard == baTaBort) return sbSparad;
        ny.Falt[fBestall::Id] = NyttTidId(tbBestall);
    } else if (Lagrad(ny.Falt[fBestall::Id]) != ny.Laddad) {
        return sbAndrad;
    }
    // The row is replaced whole: the old one is removed and the new one added.
    TaBortPoster(tbBestall, ixPrimar, ny.Falt[fBestall::Id]);
    if (atgard == baTaBort) {
        // Clearing the snapshot means that saving the same order again would not compare against
        // the removed row.
        b.Laddad.clear();
        return sbSparad;
    }
    ny.Falt[fBestall::Titel] = TrimHoger(ny.Falt[fBestall::Titel]);
    // These two fields are always written empty.
    ny.Falt[fBestall::Ledig16].clear();
    ny.Falt[fBestall::Ledig17].clear();
    LaggTillPost(tbBestall, ny.Falt);
    // The snapshot is re-read from what was just written, so the next save compares against this
    // version.
    ny.Laddad = Lagrad(ny.Falt[fBestall::Id]);
    // b is assigned only here, after a successful write; an earlier return leaves the caller's
    // order untouched.
    b = ny;
    return sbSparad;
}

SparaBestallningResultat SparaBestallning(TBestallning &b, bool skapaTidskrift, const QStringList &mottagare)
{
    // Only a new order without a journal id creates one, so saving again never makes a second
    // journal.
    if (skapaTidskrift && b.Falt[fBestall::Id].isEmpty() && b.Falt[fBestall::TsId].trimmed().isEmpty()) {
        const QString tsId = SkapaBestallningsTidskrift(TrimHoger(b.Falt[fBestall::Titel]),
                                                        b.Falt[fBestall::Anmarkning], mottagare);
        if (tsId.isEmpty()) return sbFulltRegister;
        // The journal exists now: a later failure must not lose its id.
        b.Falt[fBestall::TsId] = tsId;
    }
    return UppDateraBestall(b, baSpara);
}

QStringList SkapaBestallningsdokument(const TBestallning &b, const QString &levNamn, const QString &idag)
{
    const auto rad = [](int text, const QString &varde) { return Fast(HamtaText(text), EtikettBredd) + varde; };
    const TPost &f = b.Falt;
    QStringList d;
    // The heading is followed by two empty lines.
    d << HamtaText(719).toUpper() << QString() << QString();
    d << rad(14, idag) << rad(326, levNamn) << QString();
    d << rad(725, f[fBestall::LevText]) << rad(717, f[fBestall::Bestallare]) << rad(712, f[fBestall::Kontakt])
      << rad(572, f[fBestall::Telefon]) << rad(370, f[fBestall::Epost]) << QString();
    d << rad(194, f[fBestall::Titel]) << rad(743, f[fBestall::Issn]) << rad(718, f[fBestall::Falt10])
      << rad(318, f[fBestall::Falt11]) << rad(670, f[fBestall::Falt12]) << QString();
    // Remark lines go in as typed, blank ones included.
    if (!f[fBestall::Anmarkning].isEmpty()) d << Memorader(f[fBestall::Anmarkning]);
    return d;
}

bool MailaBestallning(const TBestallning &b, const QStringList &dokument, const QString &adress)
{
    TEpostInstallning inst = LasEpostInstallning();
    const QString hinder = EpostHinder(inst);
    // Settings are checked first. When they fail, nothing is validated further and nothing is
    // sent.
    if (!hinder.isEmpty()) {
        VisaFelruta(hinder);
        return false;
    }
    // The address is trimmed on both sides before it is checked, so surrounding blanks do not make
    // it invalid.
    const QString till = TrimHoger(adress).trimmed();
    if (!GiltigEpostadress(till)) {
        VisaFelruta(OgiltigMottagaradress.arg(till));
        return false;
    }
    // The sender's display name becomes the orderer's name, overriding the stored setting for this
    // message only.
    inst.Namn = b.Falt[fBestall::Bestallare].trimmed();
    TEpostSandare sandare(inst);
    const TEpost epost{HamtaText(719) + ", " + b.Falt[fBestall::Titel], dokument.join(u'\n'), {till}, {}};
    const SandResultat resultat = sandare.Skicka(epost);
    if (resultat == srAvvisat) {
        // The server was reached and said why: its reply, not a connection failure.
        VisaFelruta(EjSkickadeRapport(sandare.EjMottagna()));
        return false;
    }
    // Any result other than srSkickat or srAvvisat is shown as a connection failure.
    if (resultat != srSkickat) {
        Meddelande(HamtaText(txKanEjAnslutaEpost), mtFel, MB_OK);
        return false;
    }
    Meddelande(HamtaText(txSkickadeMeddelanden) + "  1(1)", mtInformation, MB_OK);
    return true;
}

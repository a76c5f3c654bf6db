/*
 * Builds, lists, checks and saves loans of journal issues in TSLAN.DB. A ListaLan line is cut into
 * display lines that end in " \" and the loan's key text. LanNyckelAvRad and UtanNyckel split that
 * key text off again, and LanSokNyckel turns it into a primary key. The dialog's values travel as
 * TLanUppgifter: NyttLan and LanUppgifter fill them, and KontrolleraLan checks them. SparaLan
 * writes them under the table lock, finding a free key second for a new loan and merging an edit
 * with the stored row.
 */
#include "workflow/lan.h"

#include "core/links/lankrader.h"
#include "core/settings/installningar.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/strangrutiner.h"

#include <QTime>

namespace {

// Bounds of an acceptable dialog date, given as YYYYMMDD numbers for FelaktigtVarde.
constexpr double ForstaDatum = 19850101;
constexpr double SistaDatum = 20500101;
constexpr int SekunderPerDygn = 24 * 60 * 60;

// Columns `start` (from 1) to `start + bredd - 1` of a loan line, padded to `ut`.
QString Kol(const QString &rad, int start, int bredd, int ut)
{
    // Example: Kol(rad, 26, 15, 16) takes columns 26-40 and pads them to 16, so one blank follows
    // the field.
    return VansterJustera(rad.mid(start - 1, bredd), ut, u' ');
}

QString Del(const QString &rad, TKolumn kol)
{
    return rad.mid(kol.start - 1, kol.bredd).trimmed();
}

QString Markering(const QString &rad, TKolumn kol)
{
    return Del(rad, kol).isEmpty() ? QStringLiteral(" ") : QStringLiteral("*");
}

QString Markeringar(const QString &rad)
{
    // One character each for the waiting-list, demand and remark columns: "*" when the column
    // holds anything but blanks.
    return Markering(rad, kolLan::VanteDatum) + Markering(rad, kolLan::KravDatum) + Markering(rad, kolLan::Anmarkning);
}

QString MedNyckel(const QString &text, const QString &rad)
{
    // The key text is the first LanNyckelBredd characters of the loan line. It follows a " \" that
    // LanNyckelAvRad and UtanNyckel search for from the end.
    return text + QStringLiteral(" \\") + rad.left(LanNyckelBredd);
}

bool HarStyrtecken(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.category() == QChar::Other_Control) return true;
    return false;
}

bool FelDatum(const QString &text)
{
    return FelaktigtVarde(vtDatum, text.trimmed(), ForstaDatum, SistaDatum);
}

QString TidEfter(const QString &tid, int sekunder)
{
    const QTime t = QTime::fromString(tid, QStringLiteral("HHmmss"));
    // A time that is not HHmmss counts as midnight. Example: "235959" plus 2 seconds is 86401, and
    // modulo 86400 that gives 1, so the result is "000001".
    const int bas = t.isValid() ? t.msecsSinceStartOfDay() / 1000 : 0;
    return QTime::fromMSecsSinceStartOfDay(((bas + sekunder) % SekunderPerDygn) * 1000).toString(QStringLiteral("HHmmss"));
}

// The row the dialog's values make; field 7 is left to the caller.
TPost RadAvUppgifter(const QString &tsId, const TLanUppgifter &u, const QString &tid, int lage)
{
    using namespace fTsLan;
    TPost rad;
    rad[TsId] = tsId;
    // A "\" marks a register borrower, whose id after it is kept to 15 characters. Any other text
    // is an outsider, stored by name under UtomstaendePsId.
    if (u.Lantagare.contains(u'\\')) {
        rad[PsId] = EfterBackslash(u.Lantagare).trimmed().left(15);
    } else {
        rad[PsId] = UtomstaendePsId;
        rad[LantagarNamn] = u.Lantagare.trimmed().left(LanNamnBredd);
    }
    rad[Hanvisning] = u.Hanvisning.trimmed().left(LanHanvisningBredd);
    // The loan date is padded to 8 characters so the time always starts at character 9, where
    // IUrval and SparaLan split date from time.
    rad[LanTid] = VansterJustera(u.LanDatum.trimmed(), 8, u' ') + tid;
    rad[ForfDatum] = u.ForfDatum.trimmed();
    rad[KravDatum] = u.KravDatum.trimmed();
    rad[VanteDatum] = u.VanteDatum.trimmed();
    rad[Anmarkning] = TrimHoger(u.Anmarkning).left(LanAnmarkningBredd);
    rad[Aterlamnad] = lage == llAterlamna ? LanAterlamnat : LanUte;
    return rad;
}

}  // namespace

QString LanSokNyckel(const TLanNyckel &lan)
{
    return Nyckel(lan.TsId, lan.PsId, lan.Hanvisning, lan.LanTid);
}

QString LanSokNyckel(const QString &nyckeltext)
{
    return LanSokNyckel(LasLanNyckel(nyckeltext));
}

bool LasLan(const QString &nyckeltext, TPost &rad)
{
    if (ArIngetLan(nyckeltext)) return false;
    return SokPost(tbTsLan, ixPrimar, LanSokNyckel(nyckeltext), rad);
}

QString LanNyckeltextAvRad(const TPost &rad)
{
    using namespace fTsLan;
    return SkrivLanNyckel({rad[TsId].trimmed(), rad[PsId].trimmed(), rad[Hanvisning].trimmed(), rad[LanTid].trimmed()});
}

QString LanNyckelAvRad(const QString &rad)
{
    const qsizetype plats = rad.lastIndexOf(QStringLiteral(" \\"));
    return plats < 0 ? IngetLan : rad.mid(plats + 2);
}

QString RegLanRad(const QString &lanrad)
{
    // Each field is cut and padded one wider, so one blank separates the columns; the marks
    // follow.
    return MedNyckel(Kol(lanrad, 26, 15, 16) + Kol(lanrad, 196, 28, 29) + Kol(lanrad, 41, 8, 9) +
                         Kol(lanrad, 55, 8, 9) + Markeringar(lanrad),
                     lanrad);
}

QString PersLanRad(const QString &lanrad)
{
    return MedNyckel(Kol(lanrad, 141, 28, 29) + Kol(lanrad, 26, 15, 16) + Kol(lanrad, 41, 8, 9) +
                         Kol(lanrad, 55, 8, 9) + Markeringar(lanrad),
                     lanrad);
}

QString AllaLanRad(const QString &lanrad)
{
    // Narrower fields and no marks: title, issue, borrower and loan date.
    return MedNyckel(Kol(lanrad, 141, 25, 26) + Kol(lanrad, 26, 14, 15) + Kol(lanrad, 196, 23, 24) +
                         Kol(lanrad, 41, 8, 9),
                     lanrad);
}

QString UtanNyckel(const QString &rad)
{
    const qsizetype plats = rad.lastIndexOf(QStringLiteral(" \\"));
    return plats < 0 ? rad : rad.left(plats);
}

bool IUrval(const QString &lanrad, int urval, const QString &idag)
{
    // Dates are YYYYMMDD strings, so string order is date order. Only the first 8 characters of
    // LanTid are the date; the rest is the time.
    const QString lanDatum = lanrad.mid(kolLan::LanTid.start - 1, 8).trimmed();
    const QString forf = Del(lanrad, kolLan::ForfDatum);
    const bool daterat = !lanDatum.isEmpty() && !forf.isEmpty();
    switch (urval) {
    case luAlla:
        return true;
    case luEjForfallna:
        return daterat && forf >= idag;
    case luForfallna:
        // A loan due today is not overdue; it is still listed under luEjForfallna.
        return daterat && Del(lanrad, kolLan::KravDatum).isEmpty() && forf < idag;
    case luKrav:
        // Either a demand date or a positive demand count qualifies.
        return !Del(lanrad, kolLan::KravDatum).isEmpty() || LedandeTal(Del(lanrad, kolLan::AntalKrav)) > 0;
    case luVantelista:
        return !Del(lanrad, kolLan::VanteDatum).isEmpty();
    default:
        return false;
    }
}

QStringList ListaTidskriftslan(const QString &tsId)
{
    QStringList lista;
    if (tsId.isEmpty()) return lista;
    for (const QString &r : ListaLan(tsId, ixPrimar, LanUte)) lista << RegLanRad(r);
    return lista;
}

QStringList ListaPersonslan(const QString &psId)
{
    QStringList lista;
    if (psId.isEmpty()) return lista;
    // The secondary index finds a person's loans; only loans still out are listed.
    for (const QString &r : ListaLan(psId, ixSekundar, LanUte)) lista << PersLanRad(r);
    return lista;
}

QStringList ListaAllaLan(int urval, const QString &idag)
{
    QStringList lista;
    for (const QString &r : ListaLan({}, ixPrimar, LanUte))
        if (IUrval(r, urval, idag)) lista << AllaLanRad(r);
    return lista;
}

QStringList ListaLanbaraNummer(const QString &tsId)
{
    QStringList nummer;
    for (const QString &h : ListaAnkomsthistorik(tsId, false))
        nummer << (LasKolumn(h, kolHistorik::Volym).trimmed() + u':' + LasKolumn(h, kolHistorik::Nummer).trimmed())
                      .left(LanHanvisningBredd);
    return nummer;
}

QStringList ListaLantagare()
{
    QStringList lista;
    TPost p;
    for (bool slut = ForstaPost(tbPsReg, ixSekundar, p); !slut; slut = NastaPost(tbPsReg, ixSekundar, p))
        lista << VansterJustera(p[fPsReg::Namn].left(26), 28, u' ') + u'\\' + p[fPsReg::PsId];
    return lista;
}

TLanUppgifter NyttLan(const QString &idag)
{
    TLanUppgifter u;
    u.LanDatum = idag;
    // The due date is today plus the configured number of loan days.
    u.ForfDatum = LaggTillDagar(idag, ComGlo.AntDagLan);
    return u;
}

TLanUppgifter LanUppgifter(const TPost &rad)
{
    using namespace fTsLan;
    TLanUppgifter u;
    u.Hanvisning = rad[Hanvisning].trimmed();
    // An outsider shows its stored name without a "\", so saving again keeps it an outsider. A
    // register borrower gets the same name\id form as ListaLantagare.
    if (rad[PsId] == UtomstaendePsId) {
        u.Lantagare = rad[LantagarNamn];
    } else {
        const QString namn = Registernamn(tbPsReg, rad[PsId]);
        u.Lantagare = VansterJustera(namn.left(26), 28, u' ') + u'\\' + rad[PsId];
    }
    u.LanDatum = rad[LanTid].left(8).trimmed();
    u.ForfDatum = rad[ForfDatum].trimmed();
    u.VanteDatum = rad[VanteDatum].trimmed();
    u.KravDatum = rad[KravDatum].trimmed();
    u.Anmarkning = rad[Anmarkning];
    return u;
}

int KontrolleraLan(const TLanUppgifter &u)
{
    const QString lantagare = u.Lantagare.trimmed();
    if (lantagare.isEmpty() || HarStyrtecken(lantagare)) return lfLantagare;
    if (lantagare.contains(u'\\')) {
        // A "\" names a person of the register; a typed one that names none would store a stranger's id.
        const QString psId = EfterBackslash(lantagare).trimmed();
        TPost p;
        if (psId.isEmpty() || psId.size() > 15 || !SokPost(tbPsReg, ixPrimar, psId, p)) return lfLantagare;
    }
    const QString hanvisning = u.Hanvisning.trimmed();
    if (hanvisning.isEmpty() || HarStyrtecken(hanvisning)) return lfHanvisning;
    // The loan date must be filled. The other dates go to FelDatum as they are, and the first
    // failing field is returned.
    if (u.LanDatum.trimmed().isEmpty() || FelDatum(u.LanDatum)) return lfLanDatum;
    if (FelDatum(u.ForfDatum)) return lfForfDatum;
    if (FelDatum(u.VanteDatum)) return lfVanteDatum;
    if (FelDatum(u.KravDatum)) return lfKravDatum;
    return lfInget;
}

TLanSparat SparaLan(int lage, const QString &tsId, const QString &nyckeltext, const TPost &laddad,
                    const TLanUppgifter &u, const QString &tid)
{
    using namespace fTsLan;
    TLanSparat res;
    res.Falt = KontrolleraLan(u);
    if (res.Falt != lfInget) return res;
    const TabellSparr sparr(tbTsLan);
    TPost finns;
    if (lage == llNytt) {
        TPost rad = RadAvUppgifter(tsId, u, tid, lage);
        const QString datum = rad[LanTid].left(8);
        // The time makes the key: a loan of the same issue to the same borrower
        // in the same second takes the next free one.
        int steg = 0;
        // Example: a clash at 101500 tries 101501, 101502 and so on, wrapping past midnight
        // through TidEfter while the date stays; lsKrock only when all 86400 seconds are taken.
        for (; steg < SekunderPerDygn; ++steg) {
            rad[LanTid] = datum + TidEfter(tid, steg);
            if (!SokPost(tbTsLan, ixPrimar, LanSokNyckel(LanNyckeltextAvRad(rad)), finns)) break;
        }
        if (steg == SekunderPerDygn) {
            res.Utfall = lsKrock;
            return res;
        }
        LaggTillPost(tbTsLan, rad);
        res.Utfall = lsSparad;
        res.Nyckeltext = LanNyckeltextAvRad(rad);
        return res;
    }
    const QString nyckel = LanSokNyckel(nyckeltext);
    if (ArIngetLan(nyckeltext) || !SokPost(tbTsLan, ixPrimar, nyckel, finns)) {
        res.Utfall = lsBorta;
        return res;
    }
    const TLanNyckel gammal = LasLanNyckel(nyckeltext);
    // The edited row keeps its journal and the time part of its original key.
    TPost rad = RadAvUppgifter(gammal.TsId, u, gammal.LanTid.mid(8), lage);
    // A three-way merge over the fields TsId through LantagarNamn, in enum order. A field the user
    // changed conflicts only if the stored value also changed to something else; an unchanged
    // field takes the stored value. Example: loaded "A" and typed "B" saves "B" when "A" is
    // stored, but conflicts when "C" is stored. Typed "A" with "C" stored keeps "C".
    for (int k = TsId; k <= LantagarNamn; ++k) {
        if (k == AntalKrav) continue;
        if (rad[k] != laddad[k]) {
            if (finns[k] != laddad[k] && finns[k] != rad[k]) {
                res.Utfall = lsKrock;
                return res;
            }
        } else {
            rad[k] = finns[k];
        }
    }
    // The demand count always comes from the stored row, since RadAvUppgifter does not fill it.
    rad[AntalKrav] = finns[AntalKrav];
    SkrivOmPost(tbTsLan, ixPrimar, nyckel, rad);
    res.Utfall = lsSparad;
    res.Nyckeltext = LanNyckeltextAvRad(rad);
    return res;
}

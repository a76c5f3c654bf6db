/*
 * Prints circulation lists for journals into the print buffer liLista. Kor gathers requests from
 * the queue file (through SkrivIdag), from one day's arrivals or from extra rows, and hands each
 * one to PNSkrivCirkLista. That function fills the journal's codes and prints its circulation
 * lists by list number, then its direct-recipient sheets and contents lists, each from its own
 * template; DelaMall splits a list template into a head, a per-person block and a foot. PNORub,
 * FNSidKontroll and FNAvSlutaEtikett count lines per page or label, and NySida flushes a page. A
 * cancelled page or a missing template sets Avbryt, which the loops check so they can stop early.
 */
#include "workflow/cirkutskrift.h"

#include "core/data/kopplade.h"
#include "core/links/lankrader.h"
#include "core/print/funkprn.h"
#include "core/serials/cirkulationsordning.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/templates/brevmall.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"
#include "workflow/ankomstregistrering.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr int MallKapacitet = 75;
// Circulation lists use templates 1 to 4, direct-recipient sheets use template 5, and contents
// lists use template 4.
constexpr int DirektMall = 5;
constexpr int InnehallsMall = 4;
constexpr int RadBredd = 50;
constexpr int DirektIdKolumn = 36;
constexpr int InnehallIdKolumn = 53;
constexpr int IdBredd = 15;

// Spaces pass, so a right-aligned " 2" is accepted, and so is an empty text.
bool BaraSiffror(const QString &text)
{
    for (QChar c : text)
        if (c != u' ' && !c.isDigit()) return false;
    return true;
}

int Listnummer(const QString &rad)
{
    return LedandeTal(TrimVanster(rad.left(2)));
}

// The journal's template when slot 9 names one of 1..4, else the default of
// the global settings, which counts as 1 when it is none of them.
int CirkMallNr(const TPost &ts)
{
    const int nr = LedandeTal(SlotVarde(ts, KopplingTs, 9));
    if (nr >= 1 && nr <= 4) return nr;
    return ComGlo.DefaultMallCirk >= 1 && ComGlo.DefaultMallCirk <= 4 ? ComGlo.DefaultMallCirk : 1;
}

}  // namespace

bool TolkaCirkBestRad(const QString &rad, TCirkBegaran &begaran, int &hanterade)
{
    // The numeric columns must hold only digits or spaces. Layout: id 0..9, reference 10..24, date
    // 25..32, lists handled 33..35, last list 36..38. Example: " 2" handled and " 5" last give
    // lists 3 to 5.
    if (rad.size() < CirkBestLangd || !BaraSiffror(rad.mid(33, 6))) return false;
    begaran = {};
    begaran.TsId = TrimHoger(rad.mid(0, 10));
    begaran.Hanvisning = TrimHoger(rad.mid(10, 15));
    begaran.Datum = TrimHoger(rad.mid(25, 8));
    hanterade = LedandeTal(TrimVanster(rad.mid(33, 3)));
    begaran.ForstaLista = hanterade + 1;
    begaran.SistaLista = LedandeTal(TrimVanster(rad.mid(36, 3)));
    return true;
}

TExtraRad TolkaExtraRad(const QStringList &kolumner, const QString &datum)
{
    // A missing column reads as empty, which gives 0 for the numbers and leaves the flags unset.
    const auto kol = [&](int k) { return k < kolumner.size() ? kolumner[k] : QString(); };
    TExtraRad rad;
    rad.Begaran.TsId = TrimHoger(kol(6));
    rad.Begaran.Hanvisning = TrimHoger(kol(1));
    rad.Begaran.Datum = datum;
    rad.Begaran.ForstaLista = LedandeTal(TrimVanster(kol(2)));
    rad.Begaran.SistaLista = LedandeTal(TrimVanster(kol(3)));
    const QString val = kol(4);
    // Column 4 holds three "x" flags by position: circulation list, direct sheets, contents lists.
    rad.Begaran.Cirk = val.mid(0, 1) == u"x";
    rad.Begaran.Direkt = val.mid(1, 1) == u"x";
    rad.Begaran.Innehall = val.mid(2, 1) == u"x";
    rad.Omgangar = LedandeTal(TrimVanster(kol(5)));
    return rad;
}

QStringList LasCirkBest(bool *ok)
{
    QFile f(CirkBestFil());
    if (!f.open(QIODevice::ReadOnly)) {
        if (ok) *ok = false;
        return {};
    }
    if (ok) *ok = true;
    const QByteArray bytes = f.readAll();
    QStringList rader;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype slut = start;
        while (slut < bytes.size() && bytes[slut] != '\r' && bytes[slut] != '\n') ++slut;
        rader << FranAnsi(bytes.mid(start, slut - start));
        if (slut + 1 < bytes.size() && bytes[slut] == '\r' && bytes[slut + 1] == '\n') ++slut;
        start = slut + 1;
    }
    return rader;
}

bool TomCirkBest(const QStringList &utskrivna)
{
    bool ok = false;
    QStringList kvar = LasCirkBest(&ok);
    if (!ok) return true;
    // removeOne takes one occurrence per printed row, so a request queued twice and printed once
    // stays queued once.
    for (const QString &rad : utskrivna) kvar.removeOne(rad);
    if (kvar.isEmpty()) {
        // A file that is already gone counts as removed.
        if (QFile::remove(CirkBestFil()) || !QFileInfo::exists(CirkBestFil())) return true;
        VisaIOFel(lsSkriv, CirkBestFil());
        return false;
    }
    QByteArray bytes;
    for (const QString &rad : kvar) bytes += TillAnsi(rad) + "\r\n";
    if (SkrivHelFil(CirkBestFil(), bytes)) return true;
    VisaIOFel(lsSkriv, CirkBestFil());
    return false;
}

TCirkUtskrift::TCirkUtskrift() = default;

void TCirkUtskrift::Forbered()
{
    // Forbered must run before Kor: Starta and PNSkrivCirkLista fill codes through these groups
    // and through liFalt.
    m_ts = LasRegistergrupp(tbTsReg);
    m_ps = LasRegistergrupp(tbPsReg);
    ListaMallfalt(SektionerCirk, liFalt);
    SattSkrivarFont(TypCirkLista);
}

bool TCirkUtskrift::Etiketter() const
{
    return CirkListTyp == 2;
}

void TCirkUtskrift::Starta()
{
    AntalListor = 0;
    AntalEtiketter = 0;
    SidNr = 0;
    RadNr = 0;
    liLista.clear();
    Avbryt = false;
    m_mallFel = false;
    // The person cache lives for one run only, so a later run reads the person records again.
    m_personer.clear();
    liVarde = {ComGlo.Namn, ComGlo.Avd, ComGlo.UtdAdr, ComGlo.PAdr, ComGlo.Tele};
    FyllKodrader("FT", liFalt, liVarde);
}

// A partly filled label page goes out too. A run a template ended prints
// nothing: the printer's job is dropped.
void TCirkUtskrift::Avsluta(int satt)
{
    if (!m_mallFel && Etiketter() && AntalEtiketter > 0) NySida(UtskriftSatt, liLista);
    StangUtskrift(m_mallFel && satt == UtSkrivare ? int(UtAvbrytJobb) : satt);
}

int TCirkUtskrift::Kor(int lage, int satt, const QString &datum, const QList<TExtraRad> &extra)
{
    if (lage == cuIdag) return SkrivIdag(satt);
    QList<TCirkBegaran> dagens;
    if (lage == cuVissDag) {
        TPost rad;
        for (bool slut = ForstaPost(tbAnKom, ixPrimar, rad); !slut; slut = NastaPost(tbAnKom, ixPrimar, rad)) {
            // Only arrivals of that date with status "0" become requests; Cirk keeps
            // TCirkBegaran's default, while Direkt and Innehall follow the global settings.
            if (TrimHoger(rad[fAnKom::AnkDatum]) != datum || TrimHoger(rad[fAnKom::Status]) != u"0") continue;
            TCirkBegaran b;
            b.TsId = TrimHoger(rad[fAnKom::TsId]);
            b.Hanvisning = Reklamationsnyckel(TrimHoger(rad[fAnKom::Volym]), TrimHoger(rad[fAnKom::Nummer]));
            b.Datum = datum;
            b.Direkt = ComGlo.DirektLista == 1;
            b.Innehall = ComGlo.IHLista == 1;
            dagens << b;
        }
    }
    // Nothing to print: said, rather than a blank sheet.
    if (lage == cuVissDag ? dagens.isEmpty() : extra.isEmpty()) {
        Meddelande(HamtaText(701), mtInformation, MB_OK);
        return 0;
    }
    UtskriftSatt = satt;
    if (!StartaUtskrift(TypCirkLista) || !OppnaUtskrift(satt)) return 0;
    Starta();
    if (lage == cuVissDag) {
        if (SattAntalSteg) SattAntalSteg(int(dagens.size()));
        // Avbryt stops the loop between requests; progress is counted per request.
        for (qsizetype i = 0; i < dagens.size() && !Avbryt; ++i) {
            PNSkrivCirkLista(dagens[i]);
            if (Steg) Steg(int(i) + 1);
        }
    } else {
        if (SattAntalSteg) SattAntalSteg(int(extra.size()));
        for (qsizetype i = 0; i < extra.size() && !Avbryt; ++i) {
            // An extra row prints its request Omgangar times within one progress step; with 0 it
            // prints nothing.
            for (int n = 0; n < extra[i].Omgangar && !Avbryt; ++n) PNSkrivCirkLista(extra[i].Begaran);
            if (Steg) Steg(int(i) + 1);
        }
    }
    Avsluta(satt);
    // A template error reports 0 lists, even after some lists were counted.
    return m_mallFel ? 0 : AntalListor;
}

int TCirkUtskrift::SkrivIdag(int satt)
{
    // A missing file has size 0, so it also counts as empty.
    if (QFileInfo(CirkBestFil()).size() < CirkBestLangd) {
        Meddelande(HamtaText(701), mtInformation, MB_OK);
        return 0;
    }
    bool ok = false;
    const QStringList ko = LasCirkBest(&ok);
    if (!ok) {
        VisaIOFel(lsLas, CirkBestFil());
        return 0;
    }
    UtskriftSatt = satt;
    if (!StartaUtskrift(TypCirkLista) || !OppnaUtskrift(satt)) return 0;
    Starta();
    if (SattAntalSteg) SattAntalSteg(int(ko.size()));
    QStringList utskrivna;
    QStringList felaktiga;
    for (qsizetype i = 0; i < ko.size() && !Avbryt; ++i) {
        TCirkBegaran b;
        int hanterade = 0;
        if (TolkaCirkBestRad(ko[i], b, hanterade)) {
            // Sheets and contents lists go with the first lists only.
            b.Direkt = ComGlo.DirektLista == 1 && hanterade == 0;
            b.Innehall = ComGlo.IHLista == 1 && hanterade == 0;
            // A row is recorded only when its request finished with no cancel, and only recorded
            // rows may be removed from the queue.
            if (PNSkrivCirkLista(b) && !Avbryt) utskrivna << ko[i];
        } else if (!ko[i].isEmpty()) {
            // Empty rows are skipped silently; other unreadable rows stay queued, and at most five
            // of them are listed.
            felaktiga << ko[i];
        }
        if (Steg) Steg(int(i) + 1);
    }
    Avsluta(satt);
    if (m_mallFel) return 0;
    if (!felaktiga.isEmpty())
        Meddelande(QString("%1 rad(er) i %2 kunde inte läsas och ligger kvar i kön:\n%3")
                       .arg(felaktiga.size())
                       .arg(QFileInfo(CirkBestFil()).fileName(), felaktiga.mid(0, 5).join(u'\n')),
                   mtVarning, MB_OK);
    Meddelande(QString::number(AntalListor) + ' ' + HamtaText(202), mtInformation, MB_OK);
    // Only paper (or its PDF) has really printed the lists.
    if (satt == UtSkrivare && !utskrivna.isEmpty() && Meddelande(HamtaText(209), mtFraga, MB_YESNO) == ID_YES)
        TomCirkBest(utskrivna);
    return AntalListor;
}

bool TCirkUtskrift::LaddaMall(int nr)
{
    QString beskrivning;
    // The description read along with the template is not used.
    return LasSkrivBrevmall(lsLas, msCirk, nr, MallKapacitet, beskrivning, meMall);
}

bool TCirkUtskrift::MallSaknas(int nr)
{
    // Returns true, the failure case, when the template can't be read or KollaBrevmall rejects it.
    if (LaddaMall(nr) && KollaBrevmall(msCirk, nr, meMall)) return false;
    // The template's message is said; a list without its body prints
    // nothing, and the run ends with no page printed and nothing recorded.
    Avbryt = true;
    m_mallFel = true;
    return true;
}

void TCirkUtskrift::DelaMall()
{
    // Example: lines A, &, B, C, &3, D give head A, block B and C, three blank blocks and foot D;
    // only the digit right after the second "&" counts. With just one "&", the block runs to the
    // end and there is no foot.
    m_huvud.clear();
    m_block.clear();
    m_fot.clear();
    m_blanka = 0;
    qsizetype i = 0;
    for (; i < meMall.size() && !meMall[i].startsWith(u'&'); ++i) m_huvud << meMall[i];
    if (i >= meMall.size()) return;
    for (++i; i < meMall.size() && !meMall[i].startsWith(u'&'); ++i) m_block << meMall[i];
    if (i >= meMall.size()) return;
    m_blanka = LedandeTal(meMall[i].mid(1, 1));
    for (++i; i < meMall.size(); ++i) m_fot << meMall[i];
}

void TCirkUtskrift::FyllCi(const QStringList &varden)
{
    // The CI codes take, in order: two return lines, the list number, the reference and the date.
    liVarde = varden;
    FyllKodrader("CI", liFalt, liVarde);
}

bool TCirkUtskrift::FyllPerson(const QString &psId, bool fyllNamn)
{
    // Values are cached per id; the padding below works on the copy in liVarde, so the cache keeps
    // the stored form.
    auto it = m_personer.constFind(psId);
    if (it == m_personer.cend()) {
        TPost ps;
        if (psId.isEmpty() || !SokPost(tbPsReg, ixPrimar, psId, ps)) return false;
        it = m_personer.insert(psId, RegistergruppVarden(m_ps, ps));
    }
    liVarde = *it;
    const qsizetype namn = m_ps.Falt.indexOf(fPsReg::Namn);
    // With fyllNamn, the name is run out with underscores to RadBredd, which leaves a line to sign
    // on.
    if (fyllNamn && namn >= 0) liVarde[namn] = VansterJustera(TrimHoger(liVarde[namn]), RadBredd, u'_');
    FyllKodrader("PS", liFalt, liVarde);
    return true;
}

QStringList TCirkUtskrift::Returrader(int lista) const
{
    const QString ingen = HamtaText(215).left(RadBredd);
    // liRetur holds one row per list, with list 1 at index 0; a list outside it gets text 215 on
    // both lines.
    if (lista < 1 || lista > liRetur.size()) return {ingen, ingen};
    const QString &rad = liRetur[lista - 1];
    // The id is what follows the last backslash; with none, lastIndexOf gives -1 and the whole row
    // is taken.
    const QString id = TrimHoger(rad.mid(rad.lastIndexOf(u'\\') + 1));
    if (id == u"*2") return {HamtaText(213).left(RadBredd), HamtaText(213).left(RadBredd)};
    TPost ps;
    if (id.isEmpty() || !SokPost(tbPsReg, ixPrimar, id, ps)) return {ingen, ingen};
    const QString kort = HamtaText(214) + ' ' + TrimHoger(ps[fPsReg::Namn]);
    return {kort.left(RadBredd), (kort + ", " + TrimHoger(SlotVarde(ps, KopplingPs, 1))).left(RadBredd)};
}

bool TCirkUtskrift::SkrivListor(const QStringList &rader, int idKolumn, int forsta, int sista, bool innehall,
                                int antal, const TCirkBegaran &begaran)
{
    // Rows of one list must be adjacent: each change of list number ends the current list and
    // starts another, so a list split in two prints twice.
    int aktuell = -1;
    for (const QString &rad : rader) {
        const int lista = innehall ? Listnummer(rad) : PackaUppCirkPost(rad).lista;
        // Skipped rows do not end the current list.
        if (lista < forsta || lista > sista) continue;
        if (lista != aktuell) {
            if (aktuell >= 0) {
                PrintPersonLines();
                if (Avbryt) return false;
            }
            aktuell = lista;
            ++AntalListor;
            // The list number is followed by the total in brackets: list 2 of 4 reads "2(4)".
            const QString nr = QString::number(lista) + '(' + QString::number(antal) + ')';
            if (innehall) {
                FyllCi({QString(), QString(), nr, begaran.Hanvisning, begaran.Datum});
            } else {
                const QStringList retur = Returrader(lista);
                FyllCi({retur[0], retur[1], nr, begaran.Hanvisning, begaran.Datum});
            }
            PNORub();
            for (const QString &m : m_huvud) {
                FNSidKontroll(1);
                SkrivMallrad(m);
            }
        }
        const QString psId = innehall ? LasKolumn(rad, idKolumn, IdBredd) : PackaUppCirkPost(rad).psId;
        if (!FyllPerson(psId, true)) continue;
        // The whole block is kept on one page or label.
        FNSidKontroll(int(m_block.size()));
        for (const QString &m : m_block) SkrivMallrad(m);
    }
    // A list is ended only when one was started, and not when cancelled.
    if (aktuell < 0) return true;
    if (Avbryt) return false;
    PrintPersonLines();
    return true;
}

bool TCirkUtskrift::PNSkrivCirkLista(const TCirkBegaran &begaran)
{
    TPost ts;
    // An empty or unknown journal prints nothing yet returns true, so a queue row for it counts as
    // printed.
    if (begaran.TsId.isEmpty() || !SokPost(tbTsReg, ixPrimar, begaran.TsId, ts)) return true;
    liVarde = RegistergruppVarden(m_ts, ts);
    FyllKodrader("TS", liFalt, liVarde);
    const int mallNr = CirkMallNr(ts);
    // The clamped list count is the total shown in each list's number, and it is also passed to
    // SkrivReturlista.
    const int cirkEx = qBound(0, LedandeTal(SlotVarde(ts, KopplingTs, 4)), MaxCirkListor);
    liRetur = SkrivReturlista(begaran.TsId, cirkEx, 0);
    // hel is the circulation part's result; it is returned unless a later part stops early.
    bool hel = true;

    if (begaran.Cirk) {
        if (MallSaknas(mallNr)) return false;
        DelaMall();
        ByggCirkulationslista(begaran.TsId, ts, liLasare);
        hel = SkrivListor(liLasare, 0, begaran.ForstaLista, begaran.SistaLista, false, cirkEx, begaran);
    }

    if (begaran.Direkt) {
        if (Avbryt) return false;
        // Each direct recipient gets the whole template, unsplit, on its own page or label, and
        // counts as one list.
        liLasare = ListaDirektmottagare(begaran.TsId, "DB");
        // The template is loaded only when there is someone to send to.
        if (!liLasare.isEmpty() && MallSaknas(DirektMall)) return false;
        for (qsizetype i = 0; i < liLasare.size(); ++i) {
            if (!FyllPerson(LasKolumn(liLasare[i], DirektIdKolumn, IdBredd), false)) continue;
            FyllCi({QString(), QString(), QString(), begaran.Hanvisning, begaran.Datum});
            PNORub();
            for (const QString &m : meMall) {
                FNSidKontroll(1);
                SkrivMallrad(m);
            }
            if (Etiketter())
                FNAvSlutaEtikett();
            else if (NySida(UtskriftSatt, liLista) == 1)
                Avbryt = true;
            ++AntalListor;
            // A cancel returns false here only while recipients remain.
            if (Avbryt && i + 1 < liLasare.size()) return false;
        }
    }

    // Contents lists print only when slot 13 gives a count above 0, and they take every list
    // number.
    const int antalIh = LedandeTal(SlotVarde(ts, KopplingTs, 13));
    if (begaran.Innehall && antalIh > 0) {
        if (Avbryt) return false;
        if (MallSaknas(InnehallsMall)) return false;
        DelaMall();
        liLasare = ListaInnehallsmottagare(begaran.TsId, antalIh);
        if (!SkrivListor(liLasare, InnehallIdKolumn, 1, AllaListor, true, antalIh, begaran)) return false;
    }
    return hel;
}

void TCirkUtskrift::PrintPersonLines()
{
    // m_blanka blocks, each with an empty person and an underscored name, are added after the
    // readers.
    if (m_blanka > 0) {
        liVarde = QStringList(m_ps.Falt.size() + 4, QString());
        const qsizetype namn = m_ps.Falt.indexOf(fPsReg::Namn);
        if (namn >= 0) liVarde[namn] = QString(RadBredd, u'_');
        FyllKodrader("PS", liFalt, liVarde);
        for (int i = 0; i < m_blanka; ++i) {
            FNSidKontroll(int(m_block.size()));
            for (const QString &m : m_block) SkrivMallrad(m);
        }
    }
    for (const QString &m : m_fot) {
        FNSidKontroll(1);
        SkrivMallrad(m);
    }
    if (Etiketter())
        FNAvSlutaEtikett();
    else if (NySida(UtskriftSatt, liLista) == 1)
        Avbryt = true;
}

void TCirkUtskrift::PNORub()
{
    // On pages, each list starts an empty buffer and a new page number; labels are appended to the
    // sheet being built.
    if (!Etiketter()) {
        liLista.clear();
        ++SidNr;
    }
    // The top margin's blank lines count in RadNr, so they take room on every page or label.
    for (int i = 0; i < ToppMarginal; ++i) liLista << QStringLiteral(" ");
    RadNr = ToppMarginal;
}

void TCirkUtskrift::FNSidKontroll(int antal)
{
    if (Etiketter()) {
        // A label holds EtikettAntal lines; when `antal` more lines won't fit, the label is closed
        // and a new one begun, just as RaderPerSida limits a page.
        if (RadNr + antal <= EtikettAntal) return;
        FNAvSlutaEtikett();
        PNORub();
        return;
    }
    if (RadNr + antal <= RaderPerSida) return;
    // A result of 1 from NySida is a cancel; the new page still begins, so the caller's lines have
    // a place to go.
    if (NySida(UtskriftSatt, liLista) == 1) Avbryt = true;
    PNORub();
}

void TCirkUtskrift::FNAvSlutaEtikett()
{
    // Each label is padded to EtikettAntal + 1 lines, so the labels line up in the buffer.
    while (RadNr < EtikettAntal + 1) {
        liLista << QStringLiteral(" ");
        ++RadNr;
    }
    ++AntalEtiketter;
    // EtikettBredd labels fill a sheet, which is then flushed and begun again.
    if (AntalEtiketter < EtikettBredd) return;
    if (NySida(UtskriftSatt, liLista) == 1) Avbryt = true;
    SidNr = 2;
    liLista.clear();
    AntalEtiketter = 0;
}

void TCirkUtskrift::SkrivMallrad(const QString &rad)
{
    // A template line is right-trimmed, has its field codes replaced, is cut to MergeBredd and is
    // indented by VansterMarginal.
    liLista << PositionsText(VansterMarginal) + ErsattFaltkoder(TrimHoger(rad), liFalt).left(MergeBredd);
    ++RadNr;
}

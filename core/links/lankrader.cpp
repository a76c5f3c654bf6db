/*
 * Builds the display rows for the tables that link journals and persons: subjects, suppliers,
 * responsible persons, the return list, direct, contents and circulation recipients, arrival
 * history, notes and loans. Rows take one of three forms: string lists for grids, fixed-width text
 * whose columns `Fast` cuts to width, or list-box items of the form "padded part, backslash, other
 * part". `HamtaListpost` splits the list-box items back apart. Most functions walk the rows under
 * one key with `GaIgenomPoster` and read the linked record with `Las`; most of them skip a row
 * whose record is missing. `LasKolumn` reads fixed columns back by a 1-based start and a width. A
 * `TTidskriftsminne` passed in keeps each journal's columns for later calls that share it.
 */
#include "core/links/lankrader.h"

#include "core/data/kopplade.h"
#include "core/data/tabellmotor.h"
#include "core/data/tabellsteg.h"
#include "core/settings/deffiler.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

#include <algorithm>

namespace {

// The person id of a borrower who is not in the person register; a loan row with this id carries
// the borrower's name itself.
const QString UtomstaendeLanare = QStringLiteral("000000000000000");

// Fixed columns cut long values; list-box items only pad, so a long name
// never loses the key beside it.
QString Fast(const QString &text, int bredd)
{
    // `Fast("abc", 5)` gives "abc  "; a longer text is cut to the width, so the columns after it
    // keep their positions.
    return VansterJustera(text, bredd, u' ');
}

QString Utfylld(const QString &text, int bredd)
{
    // `leftJustified` without truncation only pads, so a value longer than the width pushes the
    // rest of the item to the right.
    return text.leftJustified(bredd, u' ');
}

bool Tom(const QString &text)
{
    return text.trimmed().isEmpty();
}

// A failed key search leaves the cursor's row in the buffer, so the record is
// only handed out when it was found.
bool Las(int tabell, const QString &id, TPost &post)
{
    TPost funnen;
    if (!SokPost(tabell, ixPrimar, id, funnen)) return false;
    post = funnen;
    return true;
}

int Namnbredd(int reg)
{
    // Only the registers from `tbTsReg` to `tbAmReg` have a name width; any other register gives
    // 0.
    return reg >= tbTsReg && reg <= tbAmReg ? ComLok.NamnBredd[reg] : 0;
}

int AnsvarigBredd(int listBredd)
{
    // A list width of 400 gives 400 / 8 + 5 = 55 characters.
    return listBredd / 8 + 5;
}

// Name 35, id 15, person slot 3 15, person slot 1 15.
QString Personkolumner(const TPost &person)
{
    // The four columns add up to 80 characters.
    return Fast(person[fPsReg::Namn], 35) + Fast(person[fPsReg::PsId], 15) + Fast(SlotVarde(person, KopplingPs, 3), 15)
           + Fast(SlotVarde(person, KopplingPs, 1), 15);
}

// Title 60, id 10, journal slots 6 (10), 3 (3) and 4 (3); blanks for a missing journal.
TTidskriftsminne::TKolumner LasTidskriftskolumner(const QString &tsId)
{
    TPost ts;
    const bool hittad = Las(tbTsReg, tsId, ts);
    // A missing journal gives blank columns of the same widths, so rows still line up; `hittad`
    // reports the miss to the caller.
    if (!hittad) ts = TPost();
    return {Fast(ts[fTsReg::Titel], 60) + Fast(ts[fTsReg::TsId], 10) + Fast(SlotVarde(ts, KopplingTs, 6), 10)
                + Fast(SlotVarde(ts, KopplingTs, 3), 3) + Fast(SlotVarde(ts, KopplingTs, 4), 3),
            hittad};
}

QString Tidskriftskolumner(const QString &tsId, TTidskriftsminne *minne, bool *finns = nullptr)
{
    TTidskriftsminne::TKolumner k;
    if (!minne) {
        k = LasTidskriftskolumner(tsId);
    } else {
        auto it = minne->kolumner.constFind(tsId);
        // The first lookup of an id reads the journal and keeps the result, a miss included. Later
        // calls that share the same `minne` never read that journal again, so they do not see
        // changes made in between.
        if (it == minne->kolumner.cend()) it = minne->kolumner.insert(tsId, LasTidskriftskolumner(tsId));
        k = *it;
    }
    if (finns) *finns = k.finns;
    return k.text;
}

void SorteraNamn(QStringList &lista)
{
    // A stable sort keeps rows that `JamforNamn` ranks equal in the order the walk produced.
    std::stable_sort(lista.begin(), lista.end(),
                     [](const QString &a, const QString &b) { return JamforNamn(a, b) < 0; });
}

QString Ankomsthistorik(const TPost &rad)
{
    using namespace fAnKom;
    // 2 arrived, 3 expected and 0 returned give "2(3)0".
    const QString exemplar = rad[ExAnkomna].trimmed() + u'(' + rad[ExForvantade].trimmed() + u')'
                             + rad[ExRetur].trimmed();
    QString tillstand;
    // A star marks a row that has something in `BevDatum` or `BevText`.
    if (!Tom(rad[BevDatum]) || !Tom(rad[BevText])) tillstand = "* ";
    const QString status = TrimHoger(rad[Status]);
    if (status == "1") tillstand += HamtaText(txStatusUtgar);
    else if (status == "2") tillstand += HamtaText(txStatusRekl);
    if (!Tom(rad[TocId])) tillstand += u'#';
    return Fast(rad[Ar], 5) + Fast(rad[Volym], 6) + Fast(rad[Nummer], 10) + Fast(rad[AnkDatum], 9)
           + Fast(exemplar, 9) + Fast(tillstand, 9) + Fast(rad[BevDatum], 8) + Fast(rad[ExAnkomna], 3)
           + Fast(rad[ExForvantade], 3) + Fast(rad[ExRetur], 3) + Fast(rad[Status], 1) + Fast(rad[VolPerAr], 3)
           + Fast(rad[NrPerVol], 3) + Fast(rad[RadNr], 4) + Fast(rad[TocId], 14);
}

bool Raknas(const TPost &rad)
{
    using namespace fAnKom;
    // `Status` is compared as a string: "1" and "2" count, while an empty status or "0" does not.
    // A row counts when it holds any arrival data at all.
    return !Tom(rad[AnkDatum]) || TrimHoger(rad[Status]) > QStringLiteral("0") || !Tom(rad[BevDatum])
           || !Tom(rad[BevText]) || !Tom(rad[TocId]);
}

}  // namespace

QList<QStringList> VisaAmnen(const QString &tsId)
{
    QList<QStringList> rader;
    GaIgenomPoster(tbTsAmne, ixPrimar, tsId, [&](const TPost &rad) {
        TPost amne;
        // A subject code with no row in the subject register is left out of the list.
        if (Las(tbAmReg, rad[fTsAmne::AmKod], amne)) rader << QStringList{amne[fAmReg::Namn], amne[fAmReg::AmKod]};
        return true;
    });
    return rader;
}

QStringList ListaAmnen(const QString &tsId)
{
    QStringList lista;
    // The code is padded to the subject name width, followed by a backslash and the name; the code
    // comes first, so it is read back up to the first backslash.
    for (const QStringList &rad : VisaAmnen(tsId)) lista << Utfylld(rad[1], Namnbredd(tbAmReg)) + u'\\' + rad[0];
    return lista;
}

QString ForstaAmne(const QString &tsId)
{
    TPost rad;
    // The search may land on the next journal's row, so the journal id is compared before the
    // subject is used.
    if (!SokPost(tbTsAmne, ixPrimar, tsId, rad) || rad[fTsAmne::TsId] != tsId) return {};
    return Registernamn(tbAmReg, rad[fTsAmne::AmKod]);
}

QList<QStringList> VisaLeverantorer(const QString &tsId)
{
    QList<QStringList> rader;
    GaIgenomPoster(tbTsLev, ixPrimar, tsId, [&](const TPost &rad) {
        rader << QStringList{Registernamn(tbLvReg, rad[fTsLev::LvId]), rad[fTsLev::LvId]};
        return true;
    });
    return rader;
}

bool HamtaLeverantor(const QString &tsId, TPost &post)
{
    TPost rad;
    if (!SokPost(tbTsLev, ixPrimar, tsId, rad) || rad[fTsLev::TsId] != tsId) return false;
    return Las(tbLvReg, rad[fTsLev::LvId], post);
}

QList<QStringList> VisaAnsvariga(const QString &tsId)
{
    QList<QStringList> rader;
    GaIgenomPoster(tbAnsvar, ixPrimar, tsId, [&](const TPost &rad) {
        rader << QStringList{Registernamn(tbPsReg, rad[fAnsvar::PsId]), rad[fAnsvar::PsId]};
        return true;
    });
    return rader;
}

QStringList ListaAnsvariga(const QString &tsId, int listBredd)
{
    QStringList lista;
    for (const QStringList &rad : VisaAnsvariga(tsId))
        lista << Utfylld(rad[0], AnsvarigBredd(listBredd)) + u'\\' + rad[1];
    return lista;
}

QList<QStringList> VisaReturlista(const QString &tsId, int antal)
{
    QList<QStringList> rader;
    // Each of the `antal` slots starts as a placeholder with text 160 and "*1"; the return rows
    // then fill in the slots they name.
    for (int k = 1; k <= antal; ++k) rader << QStringList{QString::number(k), HamtaText(160), "*1"};
    if (antal < 1) return rader;
    GaIgenomPoster(tbRetur, ixPrimar, tsId, [&](const TPost &rad) {
        const int sekvens = rad[fRetur::ExNr].trimmed().toInt();
        if (sekvens < 1) return true;
        // A copy number beyond `antal` is folded onto the last slot: with `antal` 3, copy 5 lands
        // in slot 3. A later row overwrites an earlier one in the same slot.
        QStringList &plats = rader[std::min(sekvens, antal) - 1];
        const QString mottagare = TrimHoger(rad[fRetur::Mottagare]);
        TPost person;
        if (mottagare == "*2") {
            plats[1] = HamtaText(179);
            plats[2] = mottagare;
        } else if (!mottagare.startsWith(u'*') && Las(tbPsReg, mottagare, person)) {
            plats[1] = person[fPsReg::Namn];
            plats[2] = person[fPsReg::PsId];
        }
        return true;
    });
    return rader;
}

QStringList SkrivReturlista(const QString &tsId, int antal, int listBredd)
{
    QStringList lista;
    for (const QStringList &rad : VisaReturlista(tsId, antal))
        lista << Fast(rad[0], 3) + Utfylld(rad[1], AnsvarigBredd(listBredd)) + u'\\' + rad[2];
    return lista;
}

QStringList ListaReturpersoner(const QString &tsId)
{
    QStringList lista;
    GaIgenomPoster(tbRetur, ixPrimar, tsId, [&](const TPost &rad) {
        TPost person;
        const QString &mottagare = rad[fRetur::Mottagare];
        // The trailing blank pads the row past the 80 person columns.
        if (!mottagare.startsWith(u'*') && Las(tbPsReg, mottagare, person)) lista << Personkolumner(person) + u' ';
        return true;
    });
    return lista;
}

QStringList ListaDirektmottagare(const QString &tsId, const QString &typer)
{
    QStringList lista;
    GaIgenomPoster(tbPsTsDir, ixSekundar, tsId, [&](const TPost &rad) {
        const QString typ = rad[fPsTsDir::Typ].trimmed();
        TPost person;
        // `typer` is a string of codes searched as a substring, as in "DBDI". The number of copies
        // and the kind are appended after the person columns.
        if (!typ.isEmpty() && typer.contains(typ) && Las(tbPsReg, rad[fPsTsDir::PsId], person))
            lista << Personkolumner(person) + Fast(rad[fPsTsDir::Antal], 5) + Fast(rad[fPsTsDir::Typ], 4);
        return true;
    });
    return lista;
}

QList<QStringList> VisaMottagaravsnitt(const QString &tsId, qsizetype antalCirk, int bredd, int exBredd)
{
    // Reads each text row back into id, name, slot 3 and slot 1, with the start positions from
    // `kolPerson` and `bredd` as the width.
    const auto person = [&](const QString &rad) {
        return QStringList{LasKolumn(rad, kolPerson::PsId.start, bredd), LasKolumn(rad, kolPerson::Namn),
                           LasKolumn(rad, kolPerson::Slot3.start, bredd), LasKolumn(rad, kolPerson::Slot1.start, bredd)};
    };
    QList<QStringList> rader;
    // A heading row has an empty first cell and its text padded with dashes to 100 characters.
    const auto rubrik = [&rader](int text) { rader << QStringList{QString(), FyllUtMedStreck(HamtaText(text))}; };
    const QStringList direkt = tsId.isEmpty() ? QStringList() : ListaDirektmottagare(tsId, "DBDI");
    if (!direkt.isEmpty()) {
        rubrik(267);
        for (const QString &rad : direkt)
            rader << person(rad)
                         + QStringList{LasKolumn(rad, kolPerson::Typ) + '/'
                                       + LasKolumn(rad, kolPerson::Antal.start, exBredd)};
    }
    const QStringList innehall = tsId.isEmpty() ? QStringList() : ListaDirektmottagare(tsId, "IH");
    if (!innehall.isEmpty()) {
        rubrik(63);
        for (const QString &rad : innehall) rader << person(rad);
    }
    const QStringList retur = tsId.isEmpty() ? QStringList() : ListaReturpersoner(tsId);
    if (!retur.isEmpty()) {
        rubrik(23);
        for (const QString &rad : retur) rader << person(rad);
    }
    // 12 circulation readers, 4 direct recipients, 2 contents recipients and no return persons
    // give "<text 244> 12/4/2".
    QString summa = HamtaText(244) + ' ' + QString::number(antalCirk) + '/' + QString::number(direkt.size());
    if (!innehall.isEmpty()) summa += '/' + QString::number(innehall.size());
    if (!retur.isEmpty()) summa += '/' + QString::number(retur.size());
    rader << QStringList{QString(), FyllUtMedStreck(summa)};
    return rader;
}

QString LasKolumn(const QString &rad, int kolumn, int bredd)
{
    // The start is 1-based: `LasKolumn("abcdef", 2, 3)` gives "bcd", with blanks trimmed on the
    // right.
    return TrimHoger(rad.mid(kolumn - 1, bredd));
}

QString LasKolumn(const QString &rad, TKolumn kol)
{
    return LasKolumn(rad, kol.start, kol.bredd);
}

QString FyllUtMedStreck(const QString &text)
{
    return VansterJustera(text, 100, u'-');
}

QStringList ListaInnehallsmottagare(const QString &tsId, int antalGrupper)
{
    QStringList lista;
    GaIgenomPoster(tbPsTsDir, ixSekundar, tsId, [&](const TPost &rad) {
        TPost person;
        if (rad[fPsTsDir::Typ].trimmed() == "IH" && Las(tbPsReg, rad[fPsTsDir::PsId], person))
            lista << Fast(SlotVarde(person, KopplingPs, 1), 15) + Fast(person[fPsReg::Namn], 35)
                         + Fast(person[fPsReg::PsId], 15);
        return true;
    });
    SorteraNamn(lista);

    // The number of contents lists may be unset; everyone then shares one group.
    const int grupper = std::max(antalGrupper, 1);
    // With 7 persons in 3 groups, `per` is 2 and `extra` is 1, so group 1 gets 3 persons and
    // groups 2 and 3 get 2 each.
    const int per = int(lista.size()) / grupper;
    const int extra = int(lista.size()) % grupper;
    int grupp = 1;
    int iGruppen = 0;
    for (QString &rad : lista) {
        const int storlek = per + (grupp <= extra ? 1 : 0);
        // Moves on once the current group is full, but never past the last group; in the example
        // the rows at positions 3 and 5 start groups 2 and 3.
        if (iGruppen >= storlek && grupp < grupper) {
            ++grupp;
            iGruppen = 0;
        }
        // Each row gets its group number right-justified in 2 characters, for example " 1".
        rad.prepend(HogerJustera(QString::number(grupp), 2, u' '));
        ++iGruppen;
    }
    return lista;
}

int ListaEpostmottagare(const QString &typer, const QString &tsId, QStringList &lista)
{
    lista.clear();
    // Keeps the address, person, direct and circulation tables open for the whole function.
    const OppenTabell url(tbURL), ps(tbPsReg), dir(tbPsTsDir), cirk(tbPsTsCirk);
    const auto lagg = [&](const QString &psId) {
        TPost person;
        // The name is cut to 24 characters and followed by a blank, so the address starts at
        // column 26.
        if (Las(tbPsReg, psId, person)) lista << Fast(person[fPsReg::Namn], 24) + u' ' + HamtaEpost("PS", psId, 1);
    };
    // Circulation readers are added only when `typer` contains "CI".
    if (typer.contains("CI")) {
        GaIgenomPoster(tbPsTsCirk, ixSekundar, tsId, [&](const TPost &rad) {
            lagg(rad[fPsTsCirk::PsId]);
            return true;
        });
    }
    GaIgenomPoster(tbPsTsDir, ixSekundar, tsId, [&](const TPost &rad) {
        const QString typ = rad[fPsTsDir::Typ].trimmed();
        // Only DB, DI and IH rows qualify, so any other code in `typer` has no effect here.
        if ((typ == "DB" || typ == "DI" || typ == "IH") && typer.contains(typ)) lagg(rad[fPsTsDir::PsId]);
        return true;
    });
    SorteraNamn(lista);
    // Counts the rows that have an address after the name, from position 25 on.
    return int(std::count_if(lista.cbegin(), lista.cend(), [](const QString &rad) { return !Tom(rad.mid(25)); }));
}

QStringList VisaAnmarkning(const QString &tsId)
{
    QStringList rader;
    GaIgenomPoster(tbTsAnm, ixPrimar, tsId, [&](const TPost &rad) {
        rader << rad[fTsAnm::RadText];
        return true;
    });
    return rader;
}

QStringList VisaBiblText(const QString &id)
{
    QStringList rader;
    GaIgenomPoster(tbBiblData, ixPrimar, id, [&](const TPost &rad) {
        rader << rad[fBiblData::RadText];
        return true;
    });
    return rader;
}

QString VisaTocText(const QString &id)
{
    QString text;
    GaIgenomPoster(tbTocData, ixPrimar, id, [&](const TPost &rad) {
        // The row texts are joined with no separator between them.
        text += rad[fTocData::RadText];
        return true;
    });
    return text;
}

QStringList ListaAnkomsthistorik(const QString &tsId, bool behall)
{
    QStringList lista;
    qsizetype sistRaknad = 0;
    GaIgenomPoster(tbAnKom, ixPrimar, tsId, [&](const TPost &rad) {
        lista << Ankomsthistorik(rad);
        // `sistRaknad` is the list length just after the last counted row.
        if (Raknas(rad)) sistRaknad = lista.size();
        return true;
    });
    // Trimmed after the walk, however it ended: also the journal with the
    // highest id, whose walk runs off the end of the table.
    if (!behall) lista.resize(sistRaknad);
    return lista;
}

QStringList ListaPersonensTs(const QString &psId, const QString &bokstaver, TTidskriftsminne *minne)
{
    QStringList lista;
    if (bokstaver.contains(u'C')) {
        GaIgenomPoster(tbPsTsCirk, ixPrimar, psId, [&](const TPost &rad) {
            using namespace fPsTsCirk;
            bool finns = false;
            const QString ts = Tidskriftskolumner(rad[TsId], minne, &finns);
            // A circulation row is skipped when its journal is missing, but direct and return rows
            // are kept with blank journal columns.
            if (finns)
                lista << u'C' + ts + Fast(rad[ListNr], 3) + Fast(rad[Markering], 2) + Fast(rad[Position], 2) + "  ";
            return true;
        });
    }
    // The sections come out in the order C, D, R and then I, whatever the order of the letters in
    // `bokstaver`.
    const auto direkt = [&](QChar bokstav, const QStringList &typer) {
        GaIgenomPoster(tbPsTsDir, ixPrimar, psId, [&](const TPost &rad) {
            using namespace fPsTsDir;
            if (typer.contains(rad[Typ].trimmed()))
                lista << bokstav + Tidskriftskolumner(rad[TsId], minne) + Upprepa(7, u' ') + Fast(rad[Antal], 2)
                             + Fast(rad[Typ], 4);
            return true;
        });
    };
    if (bokstaver.contains(u'D')) direkt(u'D', {"DB", "DI"});
    if (bokstaver.contains(u'R')) {
        GaIgenomPoster(tbRetur, ixSekundar, psId, [&](const TPost &rad) {
            lista << u'R' + Tidskriftskolumner(rad[fRetur::TsId], minne) + Upprepa(7, u' ') + Fast(rad[fRetur::ExNr], 2);
            return true;
        });
    }
    if (bokstaver.contains(u'I')) direkt(u'I', {"IH"});
    return lista;
}

QString LanRad(const TPost &rad)
{
    using namespace fTsLan;
    QString borrower;
    if (rad[PsId] == UtomstaendeLanare) borrower = rad[LantagarNamn];
    else borrower = Registernamn(tbPsReg, rad[PsId]);
    return Fast(rad[TsId], 10) + Fast(rad[PsId], 15) + Fast(rad[Hanvisning], 15) + Fast(rad[LanTid], 14)
           + Fast(rad[ForfDatum], 8) + Fast(rad[KravDatum], 8) + Fast(rad[AntalKrav], 1)
           + Fast(rad[VanteDatum], 8) + Fast(rad[Anmarkning], 60) + Fast(rad[Aterlamnad], 1)
           + Fast(Registernamn(tbTsReg, rad[TsId]), 55) + Fast(borrower, 55);
}

QString Registernamn(int tabell, const QString &id)
{
    QString namn;
    // `namn` starts empty and holds the `Namn` field that `LasFalt` reads for `id`.
    LasFalt(tabell, id, fRegister::Namn, namn);
    return namn;
}

QStringList ListaLan(const QString &nyckel, int index, const QString &tillstand)
{
    QStringList lista;
    const auto lagg = [&](const TPost &rad) {
        // Only rows whose returned flag equals `tillstand` exactly are listed.
        if (rad[fTsLan::Aterlamnad] == tillstand) lista << LanRad(rad);
        return true;
    };
    // An empty key walks the whole index from its first row.
    if (!nyckel.isEmpty()) {
        GaIgenomPoster(tbTsLan, index, nyckel, lagg);
        return lista;
    }
    TPost rad;
    for (bool slut = ForstaPost(tbTsLan, index, rad); !slut; slut = NastaPost(tbTsLan, index, rad)) lagg(rad);
    return lista;
}

void LaggTillListpost(QStringList &lista, const TPost &post, int reg, int flagga, int listBredd)
{
    if (flagga == loIdForst) {
        lista << Utfylld(post[fRegister::Id], Namnbredd(reg)) + u'\\' + post[fRegister::Namn];
        return;
    }
    // A list width of 400, `Skalfaktor` 1.0 and a name width of 10 give 40 + 8 - 10 = 38; the
    // division by 10 is an integer division done first.
    const int bredd = int(double(listBredd / 10) / Skalfaktor) + 8 - Namnbredd(reg);
    lista << Utfylld(post[fRegister::Namn], bredd) + u'\\' + post[fRegister::Id];
}

bool HamtaListpost(const QStringList &lista, int index, int tabell, int flagga, TPost &post)
{
    if (index < 0 || index >= lista.size()) return false;
    const QString &text = lista[index];
    // With the id first, the id ends at the first backslash; with the name first, it starts after
    // the last one, so a backslash inside a name does not break the id.
    const qsizetype plats = flagga == loIdForst ? text.indexOf(u'\\') : text.lastIndexOf(u'\\');
    QString id = text;
    // Text with no backslash is taken whole as the id.
    if (plats >= 0) id = flagga == loIdForst ? text.left(plats) : text.mid(plats + 1);
    // The key part is padded to its column; the table holds ids without blanks round them.
    return Las(tabell, TrimHoger(TrimVanster(id)).left(20), post);
}

int RaknaCirkPersoner(const QString &tsId)
{
    // Returns the number that `GaIgenomPoster` gives for a walk whose callback never stops it
    // early.
    return GaIgenomPoster(tbPsTsCirk, ixSekundar, tsId, [](const TPost &) { return true; });
}

int RaknaCirkTidskrifter(const QString &psId)
{
    return GaIgenomPoster(tbPsTsCirk, ixPrimar, psId, [](const TPost &) { return true; });
}

int SummaPoster(const QString &nyckel, const QString &agare, const QString &typ)
{
    const bool person = agare == "PS";
    int summa = 0;
    // The owner "PS" walks by person on the primary index; any other owner walks by journal on the
    // secondary index.
    GaIgenomPoster(tbPsTsDir, person ? ixPrimar : ixSekundar, nyckel, [&](const TPost &rad) {
        // Only rows of kind `typ` are summed, each adding the leading number of its `Antal` field.
        if (rad[fPsTsDir::Typ].trimmed() == typ) summa += LedandeTal(rad[fPsTsDir::Antal]);
        return true;
    });
    return summa;
}

/*
 * Builds the lines and row lists that forms show for a journal or a person, drawn from the link
 * tables: subjects, suppliers, responsible persons, return and direct recipients, circulation,
 * notes, arrival history and loans. An owner's rows are read with Vandra, which searches the key
 * and walks forward while the owner field matches whole; Las then fetches the linked record by
 * primary key. Lines are built in fixed columns, and some routines read back columns that others
 * write, as VisaMottagaravsnitt does with ListaDirektmottagare. LaggTillListpost and HamtaListpost
 * share the "key\name" list form and AktuellPost.
 */
#include "core/data/lankrader.h"

#include "core/data/kopplade.h"
#include "core/data/tabellmotor.h"
#include "core/settings/deffiler.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

#include <algorithm>

namespace {

// Table numbers as tabell() takes them; the routines below read these link tables and the records
// they point to.
constexpr int TabTs = 1;
constexpr int TabPs = 2;
constexpr int TabLv = 3;
constexpr int TabAm = 5;
constexpr int TabTsAmne = 6;
constexpr int TabTsLev = 7;
constexpr int TabTsAnm = 8;
constexpr int TabRetur = 9;
constexpr int TabCirk = 10;
constexpr int TabDir = 11;
constexpr int TabAnkomst = 12;
constexpr int TabLan = 13;
constexpr int TabAnsvar = 19;
constexpr int TabUrl = 20;
constexpr int TabBiblData = 22;
constexpr int TabTocData = 25;

// A loan whose borrower field holds this id names its borrower in field 11 instead of through the
// person table.
const QString UtomstaendeLanare = QStringLiteral("000000000000000");

// Fixed columns cut long values; list-box items only pad, so a long name
// never loses the key beside it.
QString Fast(const QString &text, int bredd)
{
    return VansterJustera(text, bredd, u' ');
}

QString Utfylld(const QString &text, int bredd)
{
    return text.leftJustified(bredd, u' ');
}

bool Tom(const QString &text)
{
    // A field of blanks only counts as empty.
    return text.trimmed().isEmpty();
}

// Calls `rad` for every row of the owner: found by key on the index, walked
// while field `agarFalt` equals the whole key.
template <typename F>
void Vandra(int tabell, int index, int agarFalt, const QString &nyckel, F &&rad)
{
    TPost post;
    bool hittad = SokPost(tabell, index, nyckel, post);
    // The owner field is compared whole, so the walk for "1" stops at a row of "10". NastaPost
    // returns true at the end, hence the negation.
    while (hittad && post[agarFalt] == nyckel) {
        rad(post);
        hittad = !NastaPost(tabell, index, post);
    }
}

// A failed key search leaves the cursor's row in the buffer, so the record is
// only handed out when it was found.
bool Las(int tabell, const QString &id, TPost &post)
{
    TPost funnen;
    if (!SokPost(tabell, 0, id, funnen)) return false;
    post = funnen;
    return true;
}

QString Namn(int tabell, const QString &id)
{
    TPost post;
    // Field 2 of the found row, or an empty text when the id is missing.
    return Las(tabell, id, post) ? post[2] : QString();
}

int Namnbredd(int reg)
{
    // Widths exist only for registers 1 to 5; any other gives 0, which pads nothing.
    return reg >= 1 && reg <= 5 ? ComLok.NamnBredd[reg] : 0;
}

int AnsvarigBredd(int listBredd)
{
    // Example: a list 400 wide gives 400 / 8 + 5 = 55 characters for the name.
    return listBredd / 8 + 5;
}

// Name 35, id 15, person slot 3 15, person slot 1 15.
QString Personkolumner(const TPost &person)
{
    return Fast(person[2], 35) + Fast(person[1], 15) + Fast(SlotVarde(person, KopplingPs, 3), 15)
           + Fast(SlotVarde(person, KopplingPs, 1), 15);
}

// Title 60, id 10, journal slots 6 (10), 3 (3) and 4 (3); blanks for a missing journal.
QString Tidskriftskolumner(const QString &tsId, bool *finns = nullptr)
{
    TPost ts;
    const bool hittad = Las(TabTs, tsId, ts);
    if (finns) *finns = hittad;
    // A missing journal still yields the full 60 + 10 + 10 + 3 + 3 = 86 columns, all blanks, so
    // the columns after it stay in place.
    if (!hittad) ts = TPost();
    return Fast(ts[2], 60) + Fast(ts[1], 10) + Fast(SlotVarde(ts, KopplingTs, 6), 10)
           + Fast(SlotVarde(ts, KopplingTs, 3), 3) + Fast(SlotVarde(ts, KopplingTs, 4), 3);
}

void SorteraNamn(QStringList &lista)
{
    // Stable, so rows that JamforNamn counts as equal keep the order the walk produced.
    std::stable_sort(lista.begin(), lista.end(),
                     [](const QString &a, const QString &b) { return JamforNamn(a, b) < 0; });
}

// Opens a table for the life of the object when it was closed.
class OppenTabell {
public:
    explicit OppenTabell(int tabell) : m_tabell(tabell), m_oppnad(OppnaOmStangd(tabell)) {}
    ~OppenTabell() { StangOmOppnad(m_tabell, m_oppnad); }
    OppenTabell(const OppenTabell &) = delete;
    OppenTabell &operator=(const OppenTabell &) = delete;

private:
    int m_tabell;
    bool m_oppnad;
};

QString Ankomsthistorik(const TPost &rad)
{
    // Example: fields 10, 9 and 11 holding "3", "12" and "" give "3(12)".
    const QString exemplar = rad[10].trimmed() + u'(' + rad[9].trimmed() + u')' + rad[11].trimmed();
    QString tillstand;
    // The state starts with "* " when field 13 or 14 has content, then gets text 287 or 286 for
    // status 1 or 2, and "#" when field 15 has content.
    if (!Tom(rad[13]) || !Tom(rad[14])) tillstand = "* ";
    const QString status = TrimHoger(rad[12]);
    if (status == "1") tillstand += HamtaText(287);
    else if (status == "2") tillstand += HamtaText(286);
    if (!Tom(rad[15])) tillstand += u'#';
    return Fast(rad[3], 5) + Fast(rad[4], 6) + Fast(rad[5], 10) + Fast(rad[6], 9) + Fast(exemplar, 9)
           + Fast(tillstand, 9) + Fast(rad[13], 8) + Fast(rad[10], 3) + Fast(rad[9], 3) + Fast(rad[11], 3)
           + Fast(rad[12], 1) + Fast(rad[7], 3) + Fast(rad[8], 3) + Fast(rad[2], 4) + Fast(rad[15], 14);
}

bool Raknas(const TPost &rad)
{
    // A row counts when any of these has content. The status is compared as text, so "1" and "2"
    // count and "0" or a blank does not.
    return !Tom(rad[6]) || TrimHoger(rad[12]) > QStringLiteral("0") || !Tom(rad[13]) || !Tom(rad[14])
           || !Tom(rad[15]);
}

}  // namespace

QList<QStringList> VisaAmnen(const QString &tsId)
{
    QList<QStringList> rader;
    Vandra(TabTsAmne, 0, 1, tsId, [&](const TPost &rad) {
        TPost amne;
        // A link to a missing subject adds nothing.
        if (Las(TabAm, rad[2], amne)) rader << QStringList{amne[2], amne[1]};
    });
    return rader;
}

QStringList ListaAmnen(const QString &tsId)
{
    QStringList lista;
    // The id is padded to the subject register's width, followed by a backslash and the name, the
    // form HamtaListpost splits.
    for (const QStringList &rad : VisaAmnen(tsId)) lista << Utfylld(rad[1], Namnbredd(5)) + u'\\' + rad[0];
    return lista;
}

QString ForstaAmne(const QString &tsId)
{
    TPost rad;
    // The found row must carry the journal whole in field 1, as Vandra demands; otherwise the
    // journal has no subject.
    if (!SokPost(TabTsAmne, 0, tsId, rad) || rad[1] != tsId) return {};
    return Namn(TabAm, rad[2]);
}

QList<QStringList> VisaLeverantorer(const QString &tsId)
{
    QList<QStringList> rader;
    // A missing supplier stays in the list with an empty name.
    Vandra(TabTsLev, 0, 1, tsId, [&](const TPost &rad) { rader << QStringList{Namn(TabLv, rad[2]), rad[2]}; });
    return rader;
}

bool HamtaLeverantor(const QString &tsId, TPost &post)
{
    TPost rad;
    if (!SokPost(TabTsLev, 0, tsId, rad) || rad[1] != tsId) return false;
    // Only the first link row is used.
    return Las(TabLv, rad[2], post);
}

QList<QStringList> VisaAnsvariga(const QString &tsId)
{
    QList<QStringList> rader;
    Vandra(TabAnsvar, 0, 1, tsId, [&](const TPost &rad) { rader << QStringList{Namn(TabPs, rad[3]), rad[3]}; });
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
    // Each of the antal places starts as text 160 with the marker "*1"; a place that no return row
    // reaches keeps it.
    for (int k = 1; k <= antal; ++k) rader << QStringList{QString::number(k), HamtaText(160), "*1"};
    // With no places there is nothing to fill, and min(sekvens, antal) - 1 would fall below 0.
    if (antal < 1) return rader;
    Vandra(TabRetur, 0, 1, tsId, [&](const TPost &rad) {
        const int sekvens = rad[2].trimmed().toInt();
        if (sekvens < 1) return;
        // Sequences past antal land in the last place, each overwriting the one before. With antal
        // 3, a row of sequence 5 fills place 3.
        QStringList &plats = rader[std::min(sekvens, antal) - 1];
        const QString mottagare = TrimHoger(rad[3]);
        TPost person;
        // "*2" gets text 179. Other markers starting with "*", and ids with no person, leave the
        // place as it was.
        if (mottagare == "*2") {
            plats[1] = HamtaText(179);
            plats[2] = mottagare;
        } else if (!mottagare.startsWith(u'*') && Las(TabPs, mottagare, person)) {
            plats[1] = person[2];
            plats[2] = person[1];
        }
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
    Vandra(TabRetur, 0, 1, tsId, [&](const TPost &rad) {
        TPost person;
        // Marker rows and unknown persons are skipped. Each line is the 80 person columns and one
        // blank.
        if (!rad[3].startsWith(u'*') && Las(TabPs, rad[3], person)) lista << Personkolumner(person) + u' ';
    });
    return lista;
}

QStringList ListaDirektmottagare(const QString &tsId, const QString &typer)
{
    QStringList lista;
    Vandra(TabDir, 1, 2, tsId, [&](const TPost &rad) {
        const QString typ = rad[3].trimmed();
        TPost person;
        // typer is searched as text, so "DBDI" takes both DB and DI.
        if (!typ.isEmpty() && typer.contains(typ) && Las(TabPs, rad[1], person))
            lista << Personkolumner(person) + Fast(rad[4], 5) + Fast(rad[3], 4);
    });
    return lista;
}

QList<QStringList> VisaMottagaravsnitt(const QString &tsId, qsizetype antalCirk, int bredd, int exBredd)
{
    const auto person = [&](const QString &rad) {
        // Reads back the columns of Personkolumner, id first and then name.
        return QStringList{LasKolumn(rad, 36, bredd), LasKolumn(rad, 1, 35), LasKolumn(rad, 51, bredd),
                           LasKolumn(rad, 66, bredd)};
    };
    QList<QStringList> rader;
    const auto rubrik = [&rader](int text) { rader << QStringList{QString(), FyllUtMedStreck(HamtaText(text))}; };
    // An empty journal id gives no sections, only the summary line.
    const QStringList direkt = tsId.isEmpty() ? QStringList() : ListaDirektmottagare(tsId, "DBDI");
    if (!direkt.isEmpty()) {
        rubrik(267);
        for (const QString &rad : direkt)
            rader << person(rad) + QStringList{LasKolumn(rad, 86, 4) + '/' + LasKolumn(rad, 81, exBredd)};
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
    // Example: 4 circulation rows, 2 direct and 3 return recipients with no contents list give
    // text 244 followed by "4/2/3". The count of an empty contents or return section is left out.
    QString summa = HamtaText(244) + ' ' + QString::number(antalCirk) + '/' + QString::number(direkt.size());
    if (!innehall.isEmpty()) summa += '/' + QString::number(innehall.size());
    if (!retur.isEmpty()) summa += '/' + QString::number(retur.size());
    rader << QStringList{QString(), FyllUtMedStreck(summa)};
    return rader;
}

QString LasKolumn(const QString &rad, int kolumn, int bredd)
{
    // Columns count from 1, so column 36 with width 15 is characters 36 to 50, with trailing
    // blanks cut.
    return TrimHoger(rad.mid(kolumn - 1, bredd));
}

QString FyllUtMedStreck(const QString &text)
{
    // Sets the text in 100 columns filled out with dashes.
    return VansterJustera(text, 100, u'-');
}

QStringList ListaInnehallsmottagare(const QString &tsId, int antalGrupper)
{
    QStringList lista;
    Vandra(TabDir, 1, 2, tsId, [&](const TPost &rad) {
        TPost person;
        if (rad[3].trimmed() == "IH" && Las(TabPs, rad[1], person))
            lista << Fast(SlotVarde(person, KopplingPs, 1), 15) + Fast(person[2], 35) + Fast(person[1], 15);
    });
    SorteraNamn(lista);

    // The number of contents lists may be unset; everyone then shares one group.
    const int grupper = std::max(antalGrupper, 1);
    // The first `extra` groups take one person more. Example: 7 people in 3 groups give per 2 and
    // extra 1, sizes 3, 2 and 2, and numbers 1 1 1 2 2 3 3. 2 people in 3 groups give groups 1 and
    // 2.
    const int per = int(lista.size()) / grupper;
    const int extra = int(lista.size()) % grupper;
    int grupp = 1;
    int iGruppen = 0;
    for (QString &rad : lista) {
        const int storlek = per + (grupp <= extra ? 1 : 0);
        // The grupp < grupper test keeps the last group open for any row left over.
        if (iGruppen >= storlek && grupp < grupper) {
            ++grupp;
            iGruppen = 0;
        }
        // The group number, right-aligned in 2 columns, goes in front of the line.
        rad.prepend(HogerJustera(QString::number(grupp), 2, u' '));
        ++iGruppen;
    }
    return lista;
}

int ListaEpostmottagare(const QString &typer, const QString &tsId, QStringList &lista)
{
    lista.clear();
    // The four tables stay open until the function returns, so the walks and address lookups do
    // not open them one by one.
    const OppenTabell url(TabUrl), ps(TabPs), dir(TabDir), cirk(TabCirk);
    const auto lagg = [&](const QString &psId) {
        TPost person;
        // Name in 24 columns, a blank, then the person's first e-mail address, which therefore
        // starts at column 26.
        if (Las(TabPs, psId, person)) lista << Fast(person[2], 24) + u' ' + HamtaEpost("PS", psId, 1);
    };
    // A person reached by both circulation and direct rows is listed once for each row.
    if (typer.contains("CI")) Vandra(TabCirk, 1, 2, tsId, [&](const TPost &rad) { lagg(rad[1]); });
    Vandra(TabDir, 1, 2, tsId, [&](const TPost &rad) {
        const QString typ = rad[3].trimmed();
        if ((typ == "DB" || typ == "DI" || typ == "IH") && typer.contains(typ)) lagg(rad[1]);
    });
    SorteraNamn(lista);
    // Counts the lines that have an address after the name columns.
    return int(std::count_if(lista.cbegin(), lista.cend(), [](const QString &rad) { return !Tom(rad.mid(25)); }));
}

QStringList VisaAnmarkning(const QString &tsId)
{
    QStringList rader;
    Vandra(TabTsAnm, 0, 1, tsId, [&](const TPost &rad) { rader << rad[3]; });
    return rader;
}

QStringList VisaBiblText(const QString &id)
{
    QStringList rader;
    Vandra(TabBiblData, 0, 1, id, [&](const TPost &rad) { rader << rad[3]; });
    return rader;
}

QString VisaTocText(const QString &id)
{
    QString text;
    // The pieces are joined with nothing between them.
    Vandra(TabTocData, 0, 1, id, [&](const TPost &rad) { text += rad[3]; });
    return text;
}

QStringList ListaAnkomsthistorik(const QString &tsId, bool behall)
{
    QStringList lista;
    qsizetype sistRaknad = 0;
    Vandra(TabAnkomst, 0, 1, tsId, [&](const TPost &rad) {
        lista << Ankomsthistorik(rad);
        // Records how many lines there were after the last row that counts. Example: rows that
        // count yes, no, yes, no, no keep the first 3 lines when behall is false.
        if (Raknas(rad)) sistRaknad = lista.size();
    });
    // Trimmed after the walk, however it ended: also the journal with the
    // highest id, whose walk runs off the end of the table.
    if (!behall) lista.resize(sistRaknad);
    return lista;
}

QStringList ListaPersonensTs(const QString &psId, const QString &bokstaver)
{
    QStringList lista;
    // The sections come in the order C, D, R, I, whatever order the letters are given in.
    if (bokstaver.contains(u'C')) {
        Vandra(TabCirk, 0, 1, psId, [&](const TPost &rad) {
            bool finns = false;
            const QString ts = Tidskriftskolumner(rad[2], &finns);
            // Only journals that exist are listed here; circulation fields 3, 4 and 5 take 3 + 2 +
            // 2 columns.
            if (finns) lista << u'C' + ts + Fast(rad[3], 3) + Fast(rad[4], 2) + Fast(rad[5], 2) + "  ";
        });
    }
    const auto direkt = [&](QChar bokstav, const QStringList &typer) {
        Vandra(TabDir, 0, 1, psId, [&](const TPost &rad) {
            if (typer.contains(rad[3].trimmed()))
                lista << bokstav + Tidskriftskolumner(rad[2]) + Upprepa(7, u' ') + Fast(rad[4], 2) + Fast(rad[3], 4);
        });
    };
    if (bokstaver.contains(u'D')) direkt(u'D', {"DB", "DI"});
    if (bokstaver.contains(u'R')) {
        Vandra(TabRetur, 1, 3, psId, [&](const TPost &rad) {
            lista << u'R' + Tidskriftskolumner(rad[1]) + Upprepa(7, u' ') + Fast(rad[2], 2);
        });
    }
    if (bokstaver.contains(u'I')) direkt(u'I', {"IH"});
    return lista;
}

QStringList ListaLan(const QString &nyckel, int index, const QString &tillstand)
{
    QStringList lista;
    const auto lagg = [&](const TPost &rad) {
        // Field 10 must equal the state exactly; nothing is trimmed.
        if (rad[10] != tillstand) return;
        QString borrower;
        if (rad[2] == UtomstaendeLanare) borrower = rad[11];
        else borrower = Namn(TabPs, rad[2]);
        lista << Fast(rad[1], 10) + Fast(rad[2], 15) + Fast(rad[3], 15) + Fast(rad[4], 14) + Fast(rad[5], 8)
                     + Fast(rad[6], 8) + Fast(rad[7], 1) + Fast(rad[8], 8) + Fast(rad[9], 60) + Fast(rad[10], 1)
                     + Fast(Namn(TabTs, rad[1]), 55) + Fast(borrower, 55);
    };
    if (!nyckel.isEmpty()) {
        // On index 1 the owner is field 2; on any other index it is field 1.
        Vandra(TabLan, index, index == 1 ? 2 : 1, nyckel, lagg);
        return lista;
    }
    TPost rad;
    // Without a key, every row is read in index order. ForstaPost returns true on an empty table,
    // so no line is made.
    for (bool slut = ForstaPost(TabLan, index, rad); !slut; slut = NastaPost(TabLan, index, rad)) lagg(rad);
    return lista;
}

void LaggTillListpost(QStringList &lista, int reg, int flagga, int listBredd)
{
    if (flagga == 0) {
        // The id comes first, padded to the register's width, then a backslash and the name.
        lista << Utfylld(AktuellPost[1], Namnbredd(reg)) + u'\\' + AktuellPost[2];
        return;
    }
    // Example: listBredd 400, Skalfaktor 1 and name width 15 give 40 + 8 - 15 = 33 columns for the
    // name. listBredd / 10 is integer division before the scaling.
    const int bredd = int(double(listBredd / 10) / Skalfaktor) + 8 - Namnbredd(reg);
    lista << Utfylld(AktuellPost[2], bredd) + u'\\' + AktuellPost[1];
}

bool HamtaListpost(const QStringList &lista, int index, int tabell, int flagga)
{
    // An index outside the list gives false with AktuellPost untouched; otherwise the record is
    // read into AktuellPost only when found.
    if (index < 0 || index >= lista.size()) return false;
    const QString &post = lista[index];
    // With the id first the split is at the first backslash, with the name first at the last, so a
    // backslash within the name does not move it. A line without one is taken whole.
    const qsizetype plats = flagga == 0 ? post.indexOf(u'\\') : post.lastIndexOf(u'\\');
    QString id = post;
    if (plats >= 0) id = flagga == 0 ? post.left(plats) : post.mid(plats + 1);
    // The key part is padded to its column; the table holds ids without blanks round them.
    return Las(tabell, TrimHoger(TrimVanster(id)).left(20), AktuellPost);
}

int RaknaCirkPersoner(const QString &tsId)
{
    int antal = 0;
    // Circulation rows by journal: index 1, with the owner in field 2.
    Vandra(TabCirk, 1, 2, tsId, [&](const TPost &) { ++antal; });
    return antal;
}

int RaknaCirkTidskrifter(const QString &psId)
{
    int antal = 0;
    // Circulation rows by person: index 0, with the owner in field 1.
    Vandra(TabCirk, 0, 1, psId, [&](const TPost &) { ++antal; });
    return antal;
}

int SummaPoster(const QString &nyckel, const QString &agare, const QString &typ)
{
    const bool person = agare == "PS";
    int summa = 0;
    // Owner "PS" walks by person on index 0, any other owner by journal on index 1. The leading
    // number of field 4 is added for each row of the given type.
    Vandra(TabDir, person ? 0 : 1, person ? 1 : 2, nyckel, [&](const TPost &rad) {
        if (rad[3].trimmed() == typ) summa += LedandeTal(rad[4]);
    });
    return summa;
}

/*
 * Builds the catalogue of template field codes as a list of lines and merges template lines
 * against it. ListaMallfalt walks a fixed section order and appends each selected section: a "--"
 * heading, then one entry per field made of a prefix and a name. FyllKodrader then writes values
 * behind a group's entries, which turns the catalogue into a name/value list with the code in the
 * first KodBredd columns. TForberedRad parses a template line once into literal text and catalogue
 * indexes, and Ersatt fills those indexes from any list built in the same layout. Radbryt wraps
 * text, and the register-group routines keep a register's entries and values paired.
 */
#include "core/templates/mallfalt.h"

#include "core/data/kopplade.h"
#include "core/links/lankrader.h"
#include "core/settings/deffiler.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

#include <algorithm>

namespace {

// Appended after a heading's text so a heading line stands out in the catalogue.
const QString LangStreck = QStringLiteral(" ------------");

// Heading lines begin with "--", so FyllKodrader, which matches a group by the first two
// characters, stops at a heading. `blank` only chooses whether a space follows the dashes.
void Rubrik(QStringList &lista, int text, bool blank)
{
    lista << (blank ? QStringLiteral("-- ") : QStringLiteral("--")) + HamtaText(text) + LangStreck;
}

QString Post(const QString &prefix, const QString &namn)
{
    // With a three-character prefix such as "FT.", the name is justified to 20 characters, so the
    // code fills exactly the KodBredd (23) columns that Kod reads back.
    return prefix + VansterJustera(namn, 20, u' ');
}

void Poster(QStringList &lista, const QString &prefix, std::initializer_list<int> texter)
{
    for (int t : texter) lista << Post(prefix, HamtaText(t));
}

void RegisterSektion(QStringList &lista, int reg, int rubrik)
{
    // The heading comes from numbered text `rubrik`. A register whose names cannot be read gets a
    // heading and only its extra entries.
    ListaRegistergrupp(LasRegistergrupp(reg), rubrik, lista);
}

void LaggTillSektion(QStringList &lista, int bit)
{
    // Sections that name no register have fixed entries from numbered texts. Both TS bits list the
    // same register section, so a set with both shows it twice.
    switch (bit) {
    case fsTsFalt:
    case fsTsFalt2: RegisterSektion(lista, tbTsReg, 31); break;
    case fsPsFalt: RegisterSektion(lista, tbPsReg, 32); break;
    case fsLvFalt: RegisterSektion(lista, tbLvReg, 33); break;
    case fsGaFalt: RegisterSektion(lista, tbGaReg, 468); break;
    case fsAmFalt: RegisterSektion(lista, tbAmReg, txAmnen); break;
    case fsForetag:
        Rubrik(lista, 278, true);
        Poster(lista, "FT.", {122, 569, 197, 571, 572});
        break;
    case fsCirk:
        Rubrik(lista, 551, true);
        lista << Post("CI.", HamtaText(txReturrad) + " 1") << Post("CI.", HamtaText(txReturrad) + " 2")
              << Post("CI.", HamtaText(692) + " ") << Post("CI.", HamtaText(217) + " ")
              << Post("CI.", HamtaText(305) + " ");
        break;
    case fsRekl:
        Rubrik(lista, 573, false);
        Poster(lista, "RK.", {txNummer, 309, 310, 308});
        break;
    case fsSandning:
        Rubrik(lista, 307, false);
        Poster(lista, "SN.", {txNummer, 305});
        break;
    case fsLan:
        Rubrik(lista, 643, true);
        Poster(lista, "LN.", {217, txLanedatum, 653, txKrav, 646, 128});
        break;
    case fsOvrigt:
        Rubrik(lista, 528, false);
        Poster(lista, "OV.", {14, 592});
        break;
    case fsBerakning:
        Rubrik(lista, 400, false);
        // The calculated columns BE.1 to BE.9 use their number as the name.
        for (int i = 1; i <= 9; ++i) lista << Post("BE.", QString::number(i));
        break;
    case fsDetaljPs:
        Rubrik(lista, 487, false);
        // These lines are built as code, blank and text without Post, so their text is not padded
        // to a column.
        for (const auto &[kod, text] : {std::pair{"&PS.C ", 484}, {"&PS.D ", 485}, {"&PS.T ", 486}, {"&PS.A ", 500},
                                        {"&PS.R ", 325}, {"&AM.T ", 680}, {"&RE.T ", 128}, {"&LV.T ", 326}})
            lista << QString::fromLatin1(kod) + HamtaText(text);
        break;
    case fsDetaljTs:
        Rubrik(lista, 487, false);
        for (const auto &[kod, text] : {std::pair{"&TS.C ", 490}, {"&TS.D ", 491}, {"&TS.T ", 475}})
            lista << QString::fromLatin1(kod) + HamtaText(text);
        break;
    case fsDetaljTs112:
        Rubrik(lista, 487, false);
        lista << "&TS.T " + HamtaText(112);
        break;
    case fsDetaljTs352:
        Rubrik(lista, 487, false);
        lista << "&TS.T " + HamtaText(352);
        break;
    case fsAnmarkning:
        Rubrik(lista, 128, false);
        Poster(lista, "RE.", {476});
        break;
    case fsIntranat:
        Rubrik(lista, 2, false);
        Poster(lista, "UR.TS.", {txLeverantor, 694, 695, 729, 528});
        Rubrik(lista, 3, false);
        Poster(lista, "UR.LV.", {696, 697, 698});
        Rubrik(lista, 307, false);
        Poster(lista, "SN.", {txNummer, 305});
        Rubrik(lista, 700, false);
        Poster(lista, "AM.T.", {683});
        Poster(lista, "RE.T.", {128});
        Poster(lista, "LV.T.", {txLeverantor});
        Poster(lista, "AN.T.", {240, 359});
        Rubrik(lista, 528, false);
        Poster(lista, "OV.", {14});
        break;
    case fsIntranatNr:
        Rubrik(lista, 2, false);
        lista << Post("1 ", HamtaText(txLeverantor)) << Post("2 ", HamtaText(694)) << Post("3 ", HamtaText(695))
              << Post("4 ", HamtaText(729)) << Post("5 ", HamtaText(528));
        break;
    case fsIntranatAnkomst:
        Rubrik(lista, 240, false);
        lista << Post("6 ", HamtaText(741)) << Post("7 ", HamtaText(742)) << Post("8 ", HamtaText(358));
        break;
    case fsIntranatPerson:
        Poster(lista, "PS.", {57, 31});
        Rubrik(lista, 528, false);
        Poster(lista, "OV.", {14});
        break;
    case fsIntranatOvrigt:
        Rubrik(lista, 389, false);
        // An empty prefix makes the numbered text itself the entry's code.
        Poster(lista, QString(), {508, 599, 686, 689, 690});
        break;
    default: break;
    }
}

// For "FT." plus a padded name, this gives "FT.Name", because the padding is cut off.
QString Kod(const QString &rad)
{
    return TrimHoger(rad.left(KodBredd));
}

// The first entry whose code is `kod`.
qsizetype SokKod(const QStringList &lista, const QString &kod)
{
    // The search is linear, and when codes repeat the earliest entry wins. Returns -1 when nothing
    // matches.
    for (qsizetype i = 0; i < lista.size(); ++i)
        if (Kod(lista[i]) == kod) return i;
    return -1;
}

}  // namespace

void ListaMallfalt(quint32 sektioner, QStringList &lista)
{
    // The list is replaced rather than appended to.
    lista.clear();
    // All 23 section bits appear here once, in catalogue order rather than bit order; for example
    // fsGaFalt (4) comes before fsAmFalt (3), and fsTsFalt2 is sixth. Bits above 22 in `sektioner`
    // are ignored.
    static const int ordning[] = {fsTsFalt,      fsPsFalt,      fsLvFalt,       fsGaFalt,      fsAmFalt,
                                  fsTsFalt2,     fsForetag,     fsCirk,         fsRekl,        fsSandning,
                                  fsLan,         fsOvrigt,      fsBerakning,    fsDetaljPs,    fsDetaljTs,
                                  fsDetaljTs112, fsDetaljTs352, fsAnmarkning,   fsIntranat,    fsIntranatNr,
                                  fsIntranatAnkomst, fsIntranatPerson, fsIntranatOvrigt};
    for (int bit : ordning)
        if (sektioner & Sektion(bit)) LaggTillSektion(lista, bit);
}

void FyllKodrader(const QString &grupp, QStringList &lista, const QStringList &varden)
{
    // Skips to the group's first entry. `grupp` is compared with two characters, so a longer group
    // name never matches.
    qsizetype i = 0;
    while (i < lista.size() && lista[i].left(2) != grupp) ++i;
    for (const QString &v : varden) {
        // Stops at the end of the list or at the first line outside the group, such as the next
        // heading, so values after that are dropped.
        if (i >= lista.size() || lista[i].left(2) != grupp) return;
        // The code is cut or padded to 23 columns, so the value always starts at column 24, where
        // Ersatt and RegistergruppVarden's consumers read it. For example, a short line "FT.X"
        // becomes "FT.X" plus 19 blanks, then the value.
        lista[i] = VansterJustera(lista[i].left(KodBredd), KodBredd, u' ') + v;
        ++i;
    }
}

TForberedRad::TForberedRad(const QString &rad, const QStringList &lista)
{
    // Only the first MergeBredd characters of the template line are parsed.
    QString rest = rad.left(MergeBredd);
    QString text;
    for (qsizetype p = rest.indexOf(u'<'); p >= 0; p = rest.indexOf(u'<')) {
        text += rest.left(p);
        rest = rest.mid(p + 1);
        QString kod;
        int bredd;
        // A closed code "<FT.Namn  >" has q = 9 and gets width 11, so the value takes the columns
        // of the whole placeholder, brackets included. An unclosed "<" takes the rest of the line,
        // plus one column for the "<".
        const qsizetype q = rest.indexOf(u'>');
        if (q >= 0) {
            kod = TrimHoger(rest.left(q));
            bredd = int(q) + 2;
            rest = rest.mid(q + 1);
        } else {
            kod = TrimHoger(rest);
            bredd = int(rest.size()) + 1;
            rest.clear();
        }
        // Right alignment is marked by a blank right after "<". Only right blanks were trimmed so
        // far, so that blank still shows here.
        const bool hoger = kod.startsWith(u' ');
        kod = TrimVanster(kod).left(KodBredd);
        const qsizetype index = SokKod(lista, kod);
        // An unknown code stays in the text without its brackets and joins the surrounding literal
        // text.
        if (index < 0) {
            text += kod;
            continue;
        }
        // The pending literal text is stored before the code part so the parts keep their order on
        // the line.
        if (!text.isEmpty()) m_delar << Del{text};
        m_delar << Del{QString(), index, bredd, hoger};
        text.clear();
    }
    // Tested on what follows the last code, so a line with no codes is blank when it begins with
    // "##".
    m_blank = rest.startsWith(QStringLiteral("##"));
    text += rest;
    if (!text.isEmpty()) m_delar << Del{text};
}

QString TForberedRad::Ersatt(const QStringList &lista) const
{
    // A line marked "##" merges to a single blank, whatever the list holds.
    if (m_blank) return QStringLiteral(" ");
    QString ut;
    ut.reserve(MergeBredd);
    for (const Del &d : m_delar) {
        // Parts after the line has reached MergeBredd are skipped, and the final truncate cuts any
        // overshoot.
        if (ut.size() >= MergeBredd) break;
        if (d.Index < 0) {
            ut += d.Text;
            continue;
        }
        // The value as TrimHoger gives it.
        QStringView varde = QStringView(lista[d.Index]).mid(KodBredd).left(255);
        while (!varde.isEmpty() && varde.back() == u' ') varde.chop(1);
        // Example with width 11 and value "Lund" (4 characters): 7 blanks of padding. Left
        // alignment gives "Lund" plus 7 blanks, and right alignment gives 7 blanks plus "Lund".
        // For a 15-character value there is no padding, and the first or the last 11 characters
        // are kept.
        const qsizetype fyll = qMax<qsizetype>(0, d.Bredd - varde.size());
        if (d.Hoger) {
            ut.resize(ut.size() + fyll, u' ');
            ut.append(varde.right(d.Bredd));
        } else {
            ut.append(varde.left(d.Bredd));
            ut.resize(ut.size() + fyll, u' ');
        }
    }
    ut.truncate(MergeBredd);
    return ut;
}

QString ErsattFaltkoder(const QString &rad, const QStringList &lista)
{
    // A one-off merge that prepares and fills from the same list.
    return TForberedRad(rad, lista).Ersatt(lista);
}

int Radbryt(const QString &text, QStringList &rader, int bredd, int maxRader)
{
    rader.clear();
    // A width below 1 is raised to 1, so every step consumes at least one character and the loop
    // ends.
    bredd = qMax(1, bredd);
    // The added blank lets the last word end at a blank like the others.
    QString arbete = text + u' ';
    int n = 0;
    auto lagg = [&](const QString &rad) {
        ++n;
        if (rader.size() < maxRader) rader << rad.left(RadbrytBredd);
    };
    // Wrapping ends when only blanks remain. `n` counts every line, including those dropped beyond
    // `maxRader`.
    while (std::any_of(arbete.cbegin(), arbete.cend(), [](QChar c) { return c != u' '; })) {
        qsizetype i = qMin<qsizetype>(bredd, arbete.size());
        while (i >= 1 && arbete[i - 1] != u' ') --i;
        if (i >= 1) {
            lagg(arbete.left(i));
            arbete = arbete.mid(i);
        } else {
            // A word longer than the width has no blank to break at, so it is cut hard at `bredd`.
            lagg(arbete.left(bredd));
            arbete = arbete.mid(bredd);
        }
    }
    // Text that is empty or all blanks still yields one line, unless no lines may be kept.
    if (n == 0 && maxRader > 0) rader << text.left(RadbrytBredd);
    // The return value is the number of kept lines, not `n`.
    return int(rader.size());
}

TRegistergrupp LasRegistergrupp(int reg)
{
    TRegistergrupp grupp;
    grupp.Reg = reg;
    TRegisterPost post;
    // On a failed read, the group keeps its register number but has no fields.
    if (!LasSkrivRegister(lsLas, reg, post)) return grupp;
    for (int f = 1; f <= FaltAntal(reg); ++f) {
        // Blank-named fields are skipped in both lists together, so Falt[i] and Namn[i] stay
        // paired.
        if (TrimHoger(post.Namn[f]).isEmpty()) continue;
        grupp.Falt << f;
        grupp.Namn << post.Namn[f];
    }
    return grupp;
}

void ListaRegistergrupp(const TRegistergrupp &grupp, int rubrik, QStringList &lista)
{
    const QString prefix = RegisterKod(grupp.Reg) + u'.';
    // This heading is written in its own format rather than through Rubrik.
    lista << "-- " + HamtaText(rubrik) + " --------";
    for (const QString &namn : grupp.Namn) lista << Post(prefix, namn);
    // The counts of extra entries, three for tbTsReg and four for tbPsReg, must match the extra
    // values RegistergruppVarden appends, or FyllKodrader puts the values behind the wrong
    // entries.
    const QList<int> extra = grupp.Reg == tbTsReg   ? QList<int>{48, 206, 207}
                             : grupp.Reg == tbPsReg ? QList<int>{57, 208, 206, 207}
                                                    : QList<int>{};
    for (int t : extra) lista << Post(prefix, HamtaText(t));
}

QStringList RegistergruppVarden(const TRegistergrupp &grupp, const TPost &post)
{
    QStringList varden;
    for (int f : grupp.Falt) varden << post[f];
    // The counts and sums are looked up by the record's Id with its trailing blanks removed.
    const QString id = TrimHoger(post[fRegister::Id]);
    if (grupp.Reg == tbTsReg) {
        varden << QString::number(RaknaCirkPersoner(id)) << QString::number(SummaPoster(id, "TS", "DB"))
               << QString::number(SummaPoster(id, "TS", "DI"));
    } else if (grupp.Reg == tbPsReg) {
        varden << HamtaEpost("PS", id, 1) << QString::number(RaknaCirkTidskrifter(id))
               << QString::number(SummaPoster(id, "PS", "DB")) << QString::number(SummaPoster(id, "PS", "DI"));
    }
    return varden;
}

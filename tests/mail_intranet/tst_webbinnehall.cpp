// The content of the intranet pages: bracket placeholders, links and
// columns, the list condition, the arrivals page by day, ordered journals,
// the order form, the title list, the language selector and a person's and
// a journal's page, over small tables in a temporary installation.

#include "core/data/dbanrop.h"
#include "core/settings/deffiler.h"
#include "core/templates/mallfalt.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"
#include "mail_intranet/html.h"
#include "mail_intranet/webbinnehall.h"
#include "registers/extrafunktioner.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"

#include <QtTest>

namespace {

// Every date in these tests is relative to this fixed day, which is also passed in the context.
// Results therefore never depend on the clock.
const QDate Idag(2026, 6, 15);

// Date n days before Idag in table form. A negative n gives a later date: D(-1) is 20260616.
QString D(int dagarSedan)
{
    return Idag.addDays(-dagarSedan).toString("yyyyMMdd");
}

// Same as D but in the form used in page headings: Iso(1) is "2026-06-14".
QString Iso(int dagarSedan)
{
    return Idag.addDays(-dagarSedan).toString("yyyy-MM-dd");
}

// The "T" and "S" keys match those Text() stores, so the pages find the HTML texts added in init.
TWebbkontext Ktx(const QString &mall = {})
{
    return TWebbkontext{"T", "S", mall, Idag};
}

// The expected link markup. The caller passes id and text already escaped.
QString Lank(const QString &atgard, const QString &id, const QString &text)
{
    return QStringLiteral("<A HREF=\"/lunavik/webluv.dll/%1?IdNr=%2\">%3</A>").arg(atgard, id, text);
}

void Villkor(const QString &lista, int falt, int op, const QString &varde, bool numerisk, int dagar)
{
    SparaVillkor({TVillkor{lista, falt, op, varde, numerisk, dagar}});
}

// Stores an HTML text under the same "T"/"S" keys that Ktx uses.
void Text(const QString &namn, const QString &text)
{
    LaggTill(tbHTML, {namn, "T", "S", "", text});
}

// A journal that carries the intranet mark.
void Journal(const QString &id, const QString &titel, const QString &markering = "1")
{
    LaggTill(Tidskrift{.TsId = id, .Titel = titel, .F14 = markering});
}

void Nummer(const QString &ts, const QString &rad, const QString &nr, const QString &datum, const QString &toc = {},
            const QString &ex = "1")
{
    // An arrival in year 2026, volume 1. Pages show it as "2026/1:" plus the issue number.
    LaggTill(Ankomst{.TsId = ts, .RadNr = rad, .Ar = "2026", .Volym = "1", .Nummer = nr, .AnkDatum = datum,
                     .ExAnkomna = ex, .Status = "0", .TocId = toc});
}

// The code of a catalogue entry, as the catalogue makes it.
QString KodFor(const QString &prefix, const QString &namn)
{
    // The name is padded to 20 with blanks after the prefix, cut to KodBredd, and trailing blanks
    // are trimmed. This matches a catalogue code however long the name is.
    return TrimHoger((prefix + VansterJustera(namn, 20, u' ')).left(KodBredd));
}

QString FaltKod(int reg, int falt)
{
    // Finds the field's name in its register group by the field's position, with the prefix chosen
    // by register.
    const TRegistergrupp g = LasRegistergrupp(reg);
    return KodFor(reg == tbTsReg ? "TS." : "PS.", g.Namn.value(g.Falt.indexOf(falt)));
}

QString Rubrik(int dagarSedan)
{
    // A day's heading on the arrivals page: the ANKOMRUB text from init, the ISO date, and the
    // closing and reopening of the preformatted block.
    return "Ankomna " + Iso(dagarSedan) + "</PRE><P><PRE>";
}

}  // namespace

class TstWebbinnehall : public QObject {
    Q_OBJECT

private slots:
    void init();
    void webbkoder_data();
    void webbkoder();
    void lank_data();
    void lank();
    void villkor_data();
    void villkor();
    void period_data();
    void period();
    void datumgrupperIOrdning();
    void skottdagen();
    void titelordningInomDagen();
    void svenskTitelordning_data();
    void svenskTitelordning();
    void kolumner_data();
    void kolumner();
    void lankbaraAdresser_data();
    void lankbaraAdresser();
    void innehallsforteckningar();
    void bestalldaHoppaOverUtgangna();
    void bestallningsformular();
    void titellistaMarkeringOchVillkor();
    void titellistaAmnen_data();
    void titellistaAmnen();
    void titellistaAmnesrad();
    void sprakval();
    void minaTsListstorlek_data();
    void minaTsListstorlek();
    void minaTsOkandPerson();
    void minaTsSvenskOrdning();
    void tsEnstaka();
    void webbAnkomster();
    void sokKod_data();
    void sokKod();
    void kodaHtml_data();
    void kodaHtml();
    void apostrofIEnkelciteratVarde();

private:
    std::unique_ptr<TestInstallation> m_inst;
};

void TstWebbinnehall::init()
{
    m_inst.reset();
    m_inst = std::make_unique<TestInstallation>();
    QVERIFY(m_inst->ok());
    // Points link slot 14 at field F14, the field Journal() sets as the intranet mark.
    KopplingTs[14] = fTsReg::F14;
    // "Ankomna" is the heading text that Rubrik expects.
    Text("ANKOMRUB", "Ankomna");
}

void TstWebbinnehall::webbkoder_data()
{
    QTest::addColumn<QString>("rad");
    QTest::addColumn<QString>("resultat");
    // The bracket's full width, brackets included, is the field width. "[TS.Titel]" is 10 wide,
    // and "Q&A <b>" is 7 visible characters, so 3 blanks follow. Escaping does not count towards
    // the width.
    QTest::newRow("left-aligned in the bracket width") << "a[TS.Titel]b" << "aQ&amp;A &lt;b&gt;   b";
    // "[ TS.Id    ]" is 12 wide, so "12" gets 10 leading blanks.
    QTest::newRow("a blank after [ right-aligns") << "[ TS.Id    ]" << "          12";
    // "[TS.Lang]" is 9 wide, so the value is cut after 9 visible characters, "Q&A <bold", and the
    // entities are kept whole.
    QTest::newRow("cut to the bracket width by the visible text") << "[TS.Lang]" << "Q&amp;A &lt;bold";
    QTest::newRow("without ] the value goes whole") << "x [TS.Titel" << "x Q&amp;A &lt;b&gt;";
    QTest::newRow("markup codes are not escaped") << "[AM.Lista" << "<SELECT><OPTION>x</SELECT>";
    QTest::newRow("an unknown code disappears") << "a[XX.Okand]b" << "ab";
    // The TS.Tom entry is 26 characters of code and blanks. Its tail from column 23 is three
    // blanks, and those become the value.
    QTest::newRow("an unfilled entry yields its own tail") << "[TS.Tom" << "   ";
    QTest::newRow("no placeholders") << "plain text" << "plain text";
}

void TstWebbinnehall::webbkoder()
{
    QFETCH(QString, rad);
    QFETCH(QString, resultat);
    // Builds a catalogue entry with the value starting at column 23: "TS.Id" plus 18 blanks plus
    // "12".
    const auto post = [](const QString &kod, const QString &varde) {
        return kod + QString(23 - kod.size(), u' ') + varde;
    };
    const QStringList lista{post("TS.Titel", "Q&A <b>"), post("TS.Id", "12"), post("TS.Lang", "Q&A <bold> text"),
                            post("AM.Lista", "<SELECT><OPTION>x</SELECT>"), "TS.Tom" + QString(20, u' ')};
    // Values under the "AM." prefix are inserted as markup, unescaped.
    QCOMPARE(ErsattWebbkoder(rad, lista, {"AM."}), resultat);
}

void TstWebbinnehall::lank_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bredd");
    QTest::addColumn<QString>("resultat");
    // Padding counts the visible text: width 6 less the 3 characters of "Q&A" leaves 3 blanks
    // after the link.
    QTest::newRow("padded by the visible text")
        << "7" << "Q&A" << 6 << Lank("tsenstaka", "7", "Q&amp;A") + "   ";
    QTest::newRow("a quote in the id stays inside the href")
        << "7\"x" << "A" << 2 << Lank("tsenstaka", "7&quot;x", "A") + " ";
    QTest::newRow("a check-box label keeps its text on a link") << "7" << "[i]" << 4 << Lank("tsenstaka", "7", "[i]") + " ";
    // With no id, a "[i]" check-box label turns into an empty box "[ ]" of the same width.
    QTest::newRow("a check-box label without a link is [ ]") << "" << "[i]" << 4 << "[ ] ";
    QTest::newRow("no id: the text alone, escaped and padded") << "" << "a<b" << 5 << "a&lt;b  ";
}

void TstWebbinnehall::lank()
{
    QFETCH(QString, id);
    QFETCH(QString, text);
    QFETCH(int, bredd);
    QFETCH(QString, resultat);
    QCOMPARE(HTMLLank("webluv.dll", "tsenstaka", id, text, bredd), resultat);
}

void TstWebbinnehall::villkor_data()
{
    QTest::addColumn<int>("falt");
    QTest::addColumn<int>("op");
    QTest::addColumn<QString>("varde");
    QTest::addColumn<bool>("numerisk");
    QTest::addColumn<QString>("innehall");
    QTest::addColumn<bool>("uppfyller");
    // Operators as these rows show them: 1 equal, 2 less, 3 greater, 4 less or equal, 5 greater or
    // equal, 6 not equal. Field 0 means no condition. For text, the upper-cased field is compared
    // with the value's length of leading letters.
    QTest::newRow("no field: always") << 0 << 1 << "X" << false << "y" << true;
    QTest::newRow("text equal matches any case of the first letters") << 3 << 1 << "AB" << false << "abc" << true;
    QTest::newRow("text equal is not met by other letters") << 3 << 1 << "AB" << false << "ac" << false;
    QTest::newRow("a lower-case value never matches the upper-cased field") << 3 << 1 << "ab" << false << "abc" << false;
    QTest::newRow("number greater") << 3 << 3 << "5" << true << "12" << true;
    // A numeric comparison reads the leading number, so "12 st" counts as 12.
    QTest::newRow("number less or equal") << 3 << 4 << "12" << true << "12 st" << true;
    QTest::newRow("number not equal") << 3 << 6 << "12" << true << "12" << false;
    QTest::newRow("text greater or equal") << 3 << 5 << "M" << false << "n" << true;
    QTest::newRow("text less") << 3 << 2 << "M" << false << "n" << false;
    QTest::newRow("an operator outside 1-6 never holds") << 3 << 0 << "M" << false << "M" << false;
}

void TstWebbinnehall::villkor()
{
    QFETCH(int, falt);
    QFETCH(int, op);
    QFETCH(QString, varde);
    QFETCH(bool, numerisk);
    QFETCH(QString, innehall);
    QFETCH(bool, uppfyller);
    TPost post;
    // Rows that name field 3 are compared against this value.
    post[fTsReg::F3] = innehall;
    QCOMPARE(UppfyllerVillkor(TVillkor{"TSLI", falt, op, varde, numerisk, 1}, post), uppfyller);
}

void TstWebbinnehall::period_data()
{
    QTest::addColumn<int>("dagar");
    QTest::addColumn<QList<int>>("rader");   // days ago of the day-arrival rows; -1 is tomorrow
    QTest::addColumn<QList<int>>("listade");
    QTest::newRow("three days: today to the day before yesterday")
        << 3 << QList<int>{-1, 0, 1, 2, 3} << QList<int>{0, 1, 2};
    QTest::newRow("one day: today only") << 1 << QList<int>{0, 1} << QList<int>{0};
    QTest::newRow("no condition row: today only") << 0 << QList<int>{0, 1} << QList<int>{0};
}

void TstWebbinnehall::period()
{
    QFETCH(int, dagar);
    QFETCH(QList<int>, rader);
    QFETCH(QList<int>, listade);
    // Row three of the data stores no condition and still lists today.
    if (dagar > 0) Villkor("TSLI", 0, 1, "", false, dagar);
    Journal("1", "Alfa");
    for (int i = 0; i < rader.size(); ++i) {
        // Each row gives one day-arrival and one issue, numbered from 1 in row order.
        LaggTill(DagAnkomst{.Datum = D(rader[i]), .TsId = "1", .Typ = "H"});
        Nummer("1", QString::number(i + 1), QString::number(i + 1), D(rader[i]));
    }
    const QString sida = ByggAnkomstlista(Ktx());
    // A heading appears exactly for the listed days. With 3 days these are today, yesterday and
    // the day before; day 3 and tomorrow are left out.
    for (int d : rader) QCOMPARE(sida.contains(Rubrik(d)), listade.contains(d));
}

void TstWebbinnehall::datumgrupperIOrdning()
{
    Villkor("TSLI", 0, 1, "", false, 12);
    Journal("1", "Alfa");
    // Days are added oldest first, with row and issue numbers 20-d (9 up to 20). The page order
    // therefore has to come from sorting, not from insertion.
    for (int d = 11; d >= 0; --d) {
        LaggTill(DagAnkomst{.Datum = D(d), .TsId = "1", .Typ = "H"});
        Nummer("1", QString::number(20 - d), QString::number(20 - d), D(d));
    }
    const QString sida = ByggAnkomstlista(Ktx());
    qsizetype forra = -1;
    // Headings run from the newest day down, and each day appears once.
    for (int d = 0; d <= 11; ++d) {
        const qsizetype p = sida.indexOf(Rubrik(d));
        QVERIFY2(p > forra, qPrintable(Iso(d)));
        QCOMPARE(sida.count(Rubrik(d)), 1);
        forra = p;
    }
}

void TstWebbinnehall::skottdagen()
{
    Villkor("TSLI", 0, 1, "", false, 3);
    Journal("1", "Alfa");
    Journal("2", "Beta");
    Journal("3", "Gamma");
    const QStringList datum{"20280229", "20280228", "20280227"};
    for (int i = 0; i < datum.size(); ++i) {
        const QString id = QString::number(i + 1);
        LaggTill(DagAnkomst{.Datum = datum[i], .TsId = id, .Typ = "H"});
        Nummer(id, "1", "1", datum[i]);
    }
    // On 2028-03-01 a 3-day window is 03-01, 02-29 and 02-28. So 02-27 and its journal Gamma are
    // outside it, and the leap day is counted as a day.
    const QString sida = ByggAnkomstlista(TWebbkontext{"T", "S", {}, QDate(2028, 3, 1)});
    const qsizetype skott = sida.indexOf("Ankomna 2028-02-29"), forra = sida.indexOf("Ankomna 2028-02-28");
    QVERIFY2(skott >= 0 && skott < forra, qPrintable(sida));
    // Alfa, which arrived on the leap day, is listed between that day's heading and the next.
    QVERIFY(sida.indexOf(">Alfa<") > skott && sida.indexOf(">Alfa<") < forra);
    QVERIFY(!sida.contains("2028-02-27"));
    QVERIFY(!sida.contains(">Gamma<"));
}

void TstWebbinnehall::titelordningInomDagen()
{
    Villkor("TSLI", 0, 1, "", false, 2);
    Journal("1", "zeta");
    Journal("2", "Beta");
    Journal("3", "alfa");
    // Three titles in mixed case, all arriving today. The expected order is alfa, Beta, zeta, with
    // case ignored.
    for (const QString id : {"1", "2", "3"}) {
        LaggTill(DagAnkomst{.Datum = D(0), .TsId = id, .Typ = "H"});
        Nummer(id, "1", "1", D(0));
    }
    // alfa also arrives yesterday. indexOf finds today's alfa first, and zeta must still come
    // before yesterday's heading.
    LaggTill(DagAnkomst{.Datum = D(1), .TsId = "3", .Typ = "H"});
    Nummer("3", "2", "2", D(1));
    const QString sida = ByggAnkomstlista(Ktx());
    const qsizetype a = sida.indexOf(">alfa<"), b = sida.indexOf(">Beta<"), z = sida.indexOf(">zeta<");
    QVERIFY(a >= 0 && a < b && b < z);
    QVERIFY(z < sida.indexOf(Rubrik(1)));
}

void TstWebbinnehall::svenskTitelordning_data()
{
    QTest::addColumn<QStringList>("titlar");  // in the order a Swedish reader expects
    QTest::newRow("Å, Ä, Ö after Z") << QStringList{"Zoologi", "Åbo tidning", "Ärlig", "Öresund"};
    QTest::newRow("case ignored") << QStringList{"ärlig", "Östra"};
    QTest::newRow("accented letters with their base letter") << QStringList{"Économie", "Fysik"};
}

void TstWebbinnehall::svenskTitelordning()
{
    QFETCH(QStringList, titlar);
    Villkor("TSLI", 0, 1, "", false, 2);
    // Journals are added in reverse of the expected order, so only sorting can put them right.
    for (qsizetype i = titlar.size() - 1; i >= 0; --i) {
        const QString id = QString::number(i + 1);
        Journal(id, titlar[i]);
        LaggTill(DagAnkomst{.Datum = D(0), .TsId = id, .Typ = "H"});
        Nummer(id, "1", "1", D(0));
    }
    const QString sida = ByggAnkomstlista(Ktx());
    qsizetype forra = -1;
    for (const QString &t : titlar) {
        // Matching '>' and '<' around the title hits the link text only.
        const qsizetype plats = sida.indexOf('>' + t + '<');
        QVERIFY2(plats > forra, qPrintable(t));
        forra = plats;
    }
}

void TstWebbinnehall::kolumner_data()
{
    QTest::addColumn<QString>("mall");
    QTest::addColumn<bool>("markerad");
    QTest::addColumn<bool>("webbadress");
    QTest::addColumn<QString>("toc");
    QTest::addColumn<QString>("borjan");
    // Template lines are "code text". Code 6 puts the text as a check box on an arrived issue.
    QTest::newRow("code 6 check box on an arrived issue") << "6 [x]" << true << false << "" << "[x] ";
    QTest::newRow("code 7 with the mark") << "7 Intranet" << true << false << "" << "Intranet ";
    // Without the mark, code 7 gives blanks as wide as "Intranet " (9).
    QTest::newRow("code 7 without the mark") << "7 Intranet" << false << false << "" << QString(9, u' ');
    QTest::newRow("code 1 with web address 1")
        << "1 Web" << true << true << "" << "<A HREF=\"http://a.se/?q=&quot;x&quot;\">Web</A> ";
    // Without web address 1, code 1 gives blanks as wide as "Web ".
    QTest::newRow("code 1 without it") << "1 Web" << true << false << "" << "    ";
    // Code 8 links the contents only when the contents id's date is on or before the arrival day.
    // An id dated tomorrow gives an empty "[ ]".
    QTest::newRow("code 8 links the contents made by that day")
        << "8 [i]" << true << false << D(0) + "A" << Lank("tocs", D(0) + "A", "[i]") + " ";
    QTest::newRow("code 8 without contents") << "8 [i]" << true << false << "" << "[ ] ";
    QTest::newRow("code 8 with contents made later") << "8 [i]" << true << false << D(-1) + "A" << "[ ] ";
    // Both "\r\n" and "\n" end template lines, and the line "#" ends the template, so the code 1
    // line after it adds no column.
    QTest::newRow("two columns in template order; # ends the template")
        << "7 M\r\n6 [x]\n#\n1 Web" << true << true << "" << "M [x] <A HREF=\"/lunavik";
    QTest::newRow("codes 0 and 9 add nothing") << "0 Noll\n9 Nio" << true << false << "" << "<A HREF=\"/lunavik";
}

void TstWebbinnehall::kolumner()
{
    QFETCH(QString, mall);
    QFETCH(bool, markerad);
    QFETCH(bool, webbadress);
    QFETCH(QString, toc);
    QFETCH(QString, borjan);
    // The title carries & and < to check that the link text is escaped.
    Journal("1", "Q&A <News>", markerad ? "1" : "0");
    if (webbadress) LaggTill(Url{.Agare = "TS", .Id = "1", .Typ = "U", .Nr = "1", .Adress = "http://a.se/?q=\"x\""});
    LaggTill(DagAnkomst{.Datum = D(0), .TsId = "1", .Typ = "H"});
    Nummer("1", "1", "2", D(0), toc);
    const QString sida = ByggAnkomstlista(Ktx(mall));
    // The page is form start, today's heading, the single line and form end. The line ends with
    // the title link, " -- 2026/1:2<BR>" and form end.
    QVERIFY(sida.startsWith(FormStart + Rubrik(0)));
    const QString linje = sida.mid(FormStart.size() + Rubrik(0).size());
    QVERIFY2(linje.startsWith(borjan), qPrintable(linje));
    QVERIFY2(linje.endsWith(Lank("tsenstaka", "1", "Q&amp;A &lt;News&gt;") + " -- 2026/1:2<BR>" + FormSlut),
             qPrintable(linje));
}

void TstWebbinnehall::lankbaraAdresser_data()
{
    QTest::addColumn<QString>("adress");
    QTest::addColumn<bool>("lank");
    QTest::newRow("http") << "http://a.se/x?y=1" << true;
    QTest::newRow("https in capitals") << "HTTPS://a.se" << true;
    QTest::newRow("mailto") << "mailto:bibl@a.se" << true;
    QTest::newRow("relative path") << "sidor/info.html" << true;
    QTest::newRow("relative from the root") << "/lunavik/info" << true;
    QTest::newRow("a colon after the path begins") << "sidor/a:b.html" << true;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("javascript in mixed case") << "JavaScript:alert(1)" << false;
    QTest::newRow("javascript after blanks") << "  javascript:alert(1)" << false;
    QTest::newRow("javascript split by a tab") << "java\tscript:alert(1)" << false;
    QTest::newRow("javascript split by a line break") << "java\r\nscript:alert(1)" << false;
    QTest::newRow("javascript after a control character") << QString(QChar(2)) + "javascript:alert(1)" << false;
    QTest::newRow("data") << "data:text/html,<script>alert(1)</script>" << false;
    QTest::newRow("vbscript") << "vbscript:msgbox(1)" << false;
    QTest::newRow("another scheme") << "ftp://a.se/fil" << false;
}

// A journal's and a supplier's web address on the arrivals page, the title
// list and the journal's page: a link only for http, https, mailto and
// relative addresses, any other shown as text.
void TstWebbinnehall::lankbaraAdresser()
{
    QFETCH(QString, adress);
    QFETCH(bool, lank);
    // The predicate is checked on its own first. The same address then goes through all three
    // pages.
    QCOMPARE(ArLankbarAdress(adress), lank);
    Journal("1", "Acta");
    LaggTill(Url{.Agare = "TS", .Id = "1", .Typ = "U", .Nr = "1", .Adress = adress});
    LaggTill(Leverantor{.LvId = "L1", .Namn = "Förlaget"});
    LaggTill(TidskriftsLeverantor{.TsId = "1", .LvId = "L1"});
    // The supplier gets the same address, so the journal page shows it twice.
    LaggTill(Url{.Agare = "LV", .Id = "L1", .Typ = "U", .Nr = "1", .Adress = adress});
    LaggTill(DagAnkomst{.Datum = D(0), .TsId = "1", .Typ = "H"});
    Nummer("1", "1", "2", D(0));
    const QString href = "<A HREF=\"" + KodaHtml(adress) + "\">";
    // An address that can't be a link still takes the "Web " column width, as plain text.
    const QString kolumn = lank ? href + "Web</A> " : QStringLiteral("Web ");
    const QString ankomster = ByggAnkomstlista(Ktx("1 Web"));
    QVERIFY2(ankomster.startsWith(FormStart + Rubrik(0) + kolumn + "<A HREF=\"/lunavik"), qPrintable(ankomster));
    const QString titlar = ByggTitellista(Ktx("1 Web"), "A", "tsenstaka");
    QVERIFY2(titlar.startsWith(FormStart + kolumn + "<A HREF=\"/lunavik"), qPrintable(titlar));
    // A two-line template: the journal's web address, then its supplier's web address, each by its
    // catalogue code.
    const QString mall = "[" + KodFor("UR.TS.", HamtaText(txLeverantor)) + "\n[" + KodFor("UR.LV.", HamtaText(696));
    // On the journal page the address itself is the link text, escaped either way.
    const QString visad = lank ? href + KodaHtml(adress) + "</A>" : KodaHtml(adress);
    QCOMPARE(ByggTsEnstaka(Ktx(mall), "1"), FormStart + visad + "<BR>" + visad + "<BR>" + FormSlut);
}

void TstWebbinnehall::innehallsforteckningar()
{
    Villkor("TSLI", 0, 1, "", false, 10);
    Journal("1", "Alfa");
    // Arrived today with contents made today: one line, on its arrival.
    Nummer("1", "1", "5", D(0), D(0) + "A");
    LaggTill(DagAnkomst{.Datum = D(0), .TsId = "1", .Typ = "H"});
    LaggTill(DagAnkomst{.Datum = D(0), .TsId = "1", .Typ = "IH"});
    LaggTill(Innehall{.Id = D(0) + "A", .PublFrom = D(0), .TsId = "1"});
    // Arrived last week, contents published today: a line of its own today.
    Nummer("1", "2", "4", D(7), D(0) + "B");
    LaggTill(DagAnkomst{.Datum = D(7), .TsId = "1", .Typ = "H"});
    LaggTill(Innehall{.Id = D(0) + "B", .PublFrom = D(0), .TsId = "1"});
    // Contents no issue points to: no line.
    LaggTill(Innehall{.Id = D(0) + "C", .PublFrom = D(0), .TsId = "1"});
    // The contents column comes first, then the check box.
    const QString sida = ByggAnkomstlista(Ktx("8 [i]\n6 [x]"));
    // Splits the page at last week's heading: today's lines before it, the older lines after it.
    const QString idag = sida.section(Rubrik(7), 0, 0), forra = sida.section(Rubrik(7), 1);
    // Issue 5 appears once today, even though it has both an H and an IH day row.
    QCOMPARE(idag.count("2026/1:5"), 1);
    QVERIFY(idag.contains(Lank("tocs", D(0) + "A", "[i]") + " [x] "));
    QVERIFY(idag.contains(Lank("tocs", D(0) + "B", "[i]") + " [x] "));
    QVERIFY(!sida.contains(D(0) + "C"));
    // Last week's line shows an empty contents box, since its contents are dated after its arrival
    // day.
    QVERIFY(forra.contains("[ ] [x] "));
    QVERIFY(forra.contains("2026/1:4"));
}

void TstWebbinnehall::bestalldaHoppaOverUtgangna()
{
    Journal("1", "Första");
    Journal("2", "Andra");
    const auto order = [](const QString &id, const QString &titel, const QString &ts, int fran, int till) {
        LaggTill(Bestallning{.Id = id, .Titel = titel, .TsId = ts, .DatumFrom = D(fran), .DatumTom = D(till)});
    };
    // Order periods in days before today: 200 to 10 days ahead (running), 100 to 50 (ended), 10 to
    // today (running).
    order("20260101-1", "Gammal & giltig", "1", 200, -10);
    order("20260301-1", "Utgången", "2", 100, 50);
    order("20260601-1", "Ny \"titel\"", "2", 10, 0);
    const QString sida = ByggBestallda(Ktx("1 Web\n#"));
    // Newest order first, its date taken from the order id (20260601-1 shows as 2026-06-01, not
    // its start date) and padded to 16 columns. Each title link is padded to 100 visible
    // characters: "Ny \"titel\"" is 10, so 90 blanks follow.
    QCOMPARE(sida, FormStart + "2026-06-01      " + Lank("tsenstaka", "2", "Ny &quot;titel&quot;") +
                       QString(100 - 10, u' ') + "<BR>" + "2026-01-01      " +
                       Lank("tsenstaka", "1", "Gammal &amp; giltig") + QString(100 - 15, u' ') + "<BR>" + FormSlut);
}

void TstWebbinnehall::bestallningsformular()
{
    Journal("1", "Beta");
    Journal("2", "Alfa");
    Journal("3", "Gamma");
    Journal("4", "Delta <x>");
    LaggTill(Person{.PsId = "P1", .Namn = "Åsa"});
    LaggTill(Cirkulation{.PsId = "P1", .TsId = "3", .ListNr = "1"});
    LaggTill(Direktexemplar{.PsId = "P1", .TsId = "1", .Typ = "IH", .Antal = "1"});
    // A field-0 condition on the order list lets every journal through.
    Villkor("TSBS", 0, 1, "", false, 1);
    // An expected line: Cirk, Dir and IH check boxes valued with the journal id, each checked
    // where the person holds that kind, then the title.
    const auto rad = [](const QString &id, const QString &titel, bool c, bool d, bool i) {
        const auto ruta = [&](const QString &namn, bool m) {
            return "<input type=\"checkbox\" name=\"" + namn + "\" value=\"" + id + "\"" + (m ? " checked" : "") + ">";
        };
        return ruta("Cirk", c) + ruta("Dir", d) + ruta("IH", i) + " " + titel + "<BR>";
    };
    // Journals the person already has come first (Beta with a direct contents copy, Gamma in
    // circulation), then a blank line, then the others by title. Titles are escaped.
    QCOMPARE(ByggBestallningsformular("P1"), rad("1", "Beta", false, false, true) +
                                                 rad("3", "Gamma", true, false, false) + "<BR>" +
                                                 rad("2", "Alfa", false, false, false) +
                                                 rad("4", "Delta &lt;x&gt;", false, false, false));
}

void TstWebbinnehall::titellistaMarkeringOchVillkor()
{
    Journal("1", "Acta");
    // Anglia lacks the intranet mark and is left out.
    Journal("2", "Anglia", "0");
    Journal("3", "Archiv & <Co>");
    Journal("4", "Berlin");
    // Annals' F3 "x" upper-cases to "X", so the not-equal condition drops it. Berlin doesn't begin
    // with A.
    LaggTill(Tidskrift{.TsId = "5", .Titel = "Annals", .F3 = "x", .F14 = "1"});
    SparaVillkor({TVillkor{"TSLI", fTsReg::F3, 6, "X", false, 1}});
    const QString sida = ByggTitellista(Ktx(), "A", "tsenstaka");
    // Lines are padded to 100 visible characters: "Acta" is 4, so 96 blanks; "Archiv & <Co>" is
    // 13, so 87 blanks.
    QCOMPARE(sida, FormStart + Lank("tsenstaka", "1", "Acta") + QString(96, u' ') + "<BR>" +
                       Lank("tsenstaka", "3", "Archiv &amp; &lt;Co&gt;") + QString(87, u' ') + "<BR>" + FormSlut);
    // A leading "*" searches inside titles without regard to case, so "LIN" finds Berlin.
    QVERIFY(ByggTitellista(Ktx(), "*LIN", "tsenstaka").contains(">Berlin<"));
}

void TstWebbinnehall::titellistaAmnen_data()
{
    QTest::addColumn<QString>("sok");
    QTest::addColumn<QString>("listKod");  // the list whose condition is stored
    QTest::addColumn<int>("falt");
    QTest::addColumn<QString>("varde");
    QTest::addColumn<QStringList>("idn");
    // Under A: akustik, Arkitektur, Astronomi, sorted with case ignored. That gives A2, A1, A3.
    QTest::newRow("a letter: names that begin with it, in Swedish order, any case")
        << "A" << "AMLI" << 0 << "" << QStringList{"A2", "A1", "A3"};
    QTest::newRow("Å is a letter of its own after Z") << "Å" << "AMLI" << 0 << "" << QStringList{"Å1"};
    // "K" occurs in akustik, Arkitektur and Kemi och fysik, and the list keeps name order.
    QTest::newRow("*text: names that contain it, any case") << "*K" << "AMLI" << 0 << ""
                                                            << QStringList{"A2", "A1", "K1"};
    QTest::newRow("no name begins with it") << "Z" << "AMLI" << 0 << "" << QStringList{};
    QTest::newRow("the subject list's condition chooses by a subject field")
        << "A" << "AMLI" << int(fAmReg::F3) << "X" << QStringList{"A1"};
    QTest::newRow("the journal list's condition leaves the subjects alone")
        << "A" << "TSLI" << int(fTsReg::F3) << "X" << QStringList{"A2", "A1", "A3"};
}

// Subjects are listed by name from the subject register under their own
// condition; the journals, with or without the intranet mark, are not.
void TstWebbinnehall::titellistaAmnen()
{
    QFETCH(QString, sok);
    QFETCH(QString, listKod);
    QFETCH(int, falt);
    QFETCH(QString, varde);
    QFETCH(QStringList, idn);
    LaggTill(Amne{.AmKod = "A1", .Namn = "Arkitektur", .F3 = "x"});
    LaggTill(Amne{.AmKod = "A2", .Namn = "akustik"});
    LaggTill(Amne{.AmKod = "A3", .Namn = "Astronomi"});
    LaggTill(Amne{.AmKod = "B1", .Namn = "Biologi"});
    LaggTill(Amne{.AmKod = "K1", .Namn = "Kemi och fysik"});
    LaggTill(Amne{.AmKod = "Å1", .Namn = "Ålderdom"});
    Journal("T1", "Acta");
    Journal("T2", "Arkiv", "0");
    SparaVillkor({TVillkor{listKod, falt, 1, varde, false, 1}});
    const QString sida = ByggTitellista(Ktx(), sok, "amne", TListslag::Amnen);
    QVERIFY2(sida.startsWith(FormStart) && sida.endsWith(FormSlut), qPrintable(sida));
    QStringList listade;
    // Collects the IdNr of each link, in page order.
    static const QRegularExpression idNr("IdNr=([^\"]*)\"");
    for (auto m = idNr.globalMatch(sida); m.hasNext();) listade << m.next().captured(1);
    QCOMPARE(listade, idn);
}

// A subject's line is its name as a link padded to 100: the columns of
// "WEB2" are a journal's web addresses and stay off it, even where a
// journal shares the subject's id.
void TstWebbinnehall::titellistaAmnesrad()
{
    LaggTill(Amne{.AmKod = "7", .Namn = "Arkiv & <Co>"});
    Journal("7", "Acta");
    LaggTill(Url{.Agare = "TS", .Id = "7", .Typ = "U", .Nr = "1", .Adress = "http://acta.se"});
    // "Arkiv & <Co>" is 12 visible characters, so 88 blanks follow. Neither the web column nor the
    // check-box column appears.
    QCOMPARE(ByggTitellista(Ktx("1 Web\n3 [x]"), "A", "amne", TListslag::Amnen),
             FormStart + Lank("amne", "7", "Arkiv &amp; &lt;Co&gt;") + QString(100 - 12, u' ') + "<BR>" + FormSlut);
    // The same template on the journal list gives the web link, then code 3's empty box, then the
    // title.
    QVERIFY(ByggTitellista(Ktx("1 Web\n3 [x]"), "A", "tsenstaka", TListslag::Tidskrifter)
                .startsWith(FormStart + "<A HREF=\"http://acta.se\">Web</A> [ ] " + Lank("tsenstaka", "7", "Acta")));
}

void TstWebbinnehall::sprakval()
{
    // The empty line is skipped, "#" ends the list so F is never offered, and the option matching
    // "E" is marked selected.
    QCOMPARE(ByggSprakval("S Svenska\n\nE English\n#\nF Fel", "E"),
             "<SELECT NAME=\"sprak\"><OPTION VALUE=\"S\">Svenska<OPTION VALUE=\"E\" selected=\"selected\">English"
             "</SELECT>");
}

void TstWebbinnehall::minaTsListstorlek_data()
{
    QTest::addColumn<int>("antal");
    QTest::addColumn<QString>("storlek");
    // The list's SIZE depends on the number of lines: 30 journals give 20, 2 give 6.
    QTest::newRow("30 relation lines: 20") << 30 << "SIZE=20>";
    QTest::newRow("2 relation lines: 6") << 2 << "SIZE=6>";
}

void TstWebbinnehall::minaTsListstorlek()
{
    QFETCH(int, antal);
    QFETCH(QString, storlek);
    LaggTill(Person{.PsId = "P1", .Namn = "Åsa <Ek>"});
    for (int i = 1; i <= antal; ++i) {
        // Two-digit titles sort in number order.
        Journal(QString::number(i), QString("Tidskrift %1").arg(i, 2, 10, QChar('0')));
        LaggTill(Cirkulation{.PsId = "P1", .TsId = QString::number(i), .ListNr = "1"});
    }
    // A template of the person's name field, a blank template line, then a catalogue code built
    // from a text.
    const QString sida = ByggMinaTs(Ktx("[" + FaltKod(tbPsReg, fPsReg::Namn) + "]\n\n[" + KodFor("PS.", HamtaText(31))), "P1");
    QVERIFY2(sida.contains("<SELECT NAME=\"titlar\" " + storlek), qPrintable(sida));
    // The name is escaped and opens the page right after form start.
    QVERIFY2(sida.startsWith(FormStart + "Åsa &lt;Ek&gt;"), qPrintable(sida));
    // The blank template line comes out as "<BR></PRE><P><PRE>" just before the list.
    QVERIFY(sida.contains("<BR></PRE><P><PRE><SELECT"));
    // Only the C and D totals; D shown though it is 0.
    QVERIFY(sida.contains(QString(10, u' ') + VansterJustera(HamtaText(txDirektexemplar), 29, u' ') +
                          HogerJustera("0", 10, u' ')));
    QVERIFY(!sida.contains(VansterJustera(HamtaText(txInnehallsforteckning), 29, u' ')));
    QVERIFY(sida.endsWith("</OPTION></SELECT><BR>" + FormSlut));
}

void TstWebbinnehall::minaTsOkandPerson()
{
    // An unknown person gives an empty string, without even the form start and end.
    QCOMPARE(ByggMinaTs(Ktx("[" + FaltKod(tbPsReg, fPsReg::Namn) + "]"), "P9"), QString());
}

// Within each kind the journals follow the Swedish order: Å before Ä before Ö.
void TstWebbinnehall::minaTsSvenskOrdning()
{
    LaggTill(Person{.PsId = "P1", .Namn = "Eva"});
    const QStringList cirk{"Zoologi", "Åbo tidning", "Ärlig", "Öresund"};
    const QStringList direkt{"Åland", "Ämbetet"};
    for (qsizetype i = 0; i < cirk.size(); ++i) {
        // Titles are stored in reverse order under ids from 10, so only sorting can order them.
        Journal(QString::number(10 + i), cirk[cirk.size() - 1 - i]);
        LaggTill(Cirkulation{.PsId = "P1", .TsId = QString::number(10 + i), .ListNr = "1"});
    }
    for (qsizetype i = 0; i < direkt.size(); ++i) {
        Journal(QString::number(20 + i), direkt[direkt.size() - 1 - i]);
        // Typ "DB" gives the direct-copy group, which the loop below expects after the circulation
        // group.
        LaggTill(Direktexemplar{.PsId = "P1", .TsId = QString::number(20 + i), .Typ = "DB", .Antal = "1"});
    }
    const QString sida = ByggMinaTs(Ktx("[" + KodFor("PS.", HamtaText(31))), "P1");
    qsizetype forra = -1;
    // All circulation journals are listed before the direct ones.
    for (const QString &t : cirk + direkt) {
        const qsizetype plats = sida.indexOf("<OPTION>" + t);
        QVERIFY2(plats > forra, qPrintable(t));
        forra = plats;
    }
}

void TstWebbinnehall::tsEnstaka()
{
    Journal("1", "Q&A");
    LaggTill(Amne{.AmKod = "A1", .Namn = "Fysik & kemi"});
    LaggTill(TidskriftsAmne{.TsId = "1", .AmKod = "A1"});
    LaggTill(TidskriftsAmne{.TsId = "1", .AmKod = "A9"});
    // An address with quotes, stored as web address number 2.
    LaggTill(Url{.Agare = "TS", .Id = "1", .Typ = "U", .Nr = "2", .Adress = "http://x.se/\"a\""});
    const QString titel = FaltKod(tbTsReg, fTsReg::Titel);
    // The title's bracket holds three extra blanks and is followed by "|". The next lines ask for
    // the subject list and the web addresses.
    const QString mall = "[" + titel + "   ]|\n[" + KodFor("AM.T.", HamtaText(683)) + "\n[" +
                         KodFor("UR.TS.", HamtaText(694));
    const QString sida = ByggTsEnstaka(Ktx(mall), "1");
    // The bracket is the code's length plus 5 wide. "Q&A" is 3 visible characters, so the code's
    // length plus 2 blanks follow.
    QVERIFY2(sida.startsWith(FormStart + "Q&amp;A" + QString(titel.size() + 5 - 3, u' ') + "|<BR>"),
             qPrintable(sida));
    // Subject A9 is not in the subject register, so only Fysik & kemi is offered.
    QVERIFY(sida.contains("<SELECT NAME=\"amne\"><OPTION>Fysik &amp; kemi</OPTION></SELECT><BR>"));
    QVERIFY(sida.contains("<A HREF=\"http://x.se/&quot;a&quot;\">http://x.se/&quot;a&quot;</A><BR>"));
    // An unknown journal gives just form start and form end.
    QCOMPARE(ByggTsEnstaka(Ktx(mall), "9"), FormStart + FormSlut);
}

void TstWebbinnehall::webbAnkomster()
{
    LaggTill(Ankomst{.TsId = "1", .RadNr = "1", .Ar = "2026", .Volym = "1", .Nummer = "1", .AnkDatum = "20260110"});
    LaggTill(Ankomst{.TsId = "1", .RadNr = "2", .Ar = "2026", .Volym = "1", .Nummer = "2", .AnkDatum = "20260210"});
    LaggTill(Ankomst{.TsId = "1", .RadNr = "3", .Ar = "2026", .Volym = "1", .Nummer = "3"});
    LaggTill(Ankomst{.TsId = "1", .RadNr = "4", .Ar = "2026", .Volym = "1", .Nummer = "4"});
    LaggTill(Ankomst{.TsId = "10", .RadNr = "1", .Ar = "2026", .Volym = "1", .Nummer = "9", .AnkDatum = "20260310"});
    // Only journal 1's dated arrivals are listed, so the undated issues 3 and 4 and journal 10 are
    // not. Each line is the year, volume and issue padded with underscores to 5, 6 and 10, then
    // the date and "volume:issue".
    QCOMPARE(ListaWebAnkomster("1"),
             (QStringList{"2026_1_____1_________202601101:1", "2026_1_____2_________202602101:2"}));
    QVERIFY(ListaWebAnkomster("2").isEmpty());
}

void TstWebbinnehall::sokKod_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kod");
    QTest::newRow("first") << "a" << "1 ";
    QTest::newRow("twelfth") << "l" << "12";
    QTest::newRow("absent") << "q" << "  ";
}

void TstWebbinnehall::sokKod()
{
    QFETCH(QString, text);
    QFETCH(QString, kod);
    // The code is the 1-based position, left-aligned in two characters: "a" gives "1 ", the
    // twelfth gives "12", and a text not found gives two blanks.
    QCOMPARE(SokKod(text, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}), kod);
}

void TstWebbinnehall::kodaHtml_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kodad");
    QTest::newRow("nothing to escape") << "Årsbok 2026" << "Årsbok 2026";
    QTest::newRow("ampersand") << "Q&A" << "Q&amp;A";
    QTest::newRow("angle brackets") << "<b>" << "&lt;b&gt;";
    QTest::newRow("double quote") << "\"x\"" << "&quot;x&quot;";
    QTest::newRow("apostrophe") << "Kid's" << "Kid&#39;s";
    // Each of the five characters is replaced, the apostrophe by a numeric reference.
    QTest::newRow("all five together") << "'<&>\"" << "&#39;&lt;&amp;&gt;&quot;";
}

void TstWebbinnehall::kodaHtml()
{
    QFETCH(QString, text);
    QFETCH(QString, kodad);
    QCOMPARE(KodaHtml(text), kodad);
}

// A template may quote an attribute with apostrophes: a title holding one
// stays inside it.
void TstWebbinnehall::apostrofIEnkelciteratVarde()
{
    const QString titel = "Kid's <Q&A> \"x\"";
    Journal("1", titel);
    const QString kod = FaltKod(tbTsReg, fTsReg::Titel);
    // The bracket is the code's length plus 22 wide: the two brackets and 20 blanks.
    const QString mall = "<INPUT VALUE='[" + kod + QString(20, u' ') + "]'>";
    const QString sida = ByggTsEnstaka(Ktx(mall), "1");
    // The escaped title is padded by the bracket width less its 15 visible characters. Its
    // apostrophe becomes &#39;, so the single-quoted attribute stays closed.
    const QString varde = "Kid&#39;s &lt;Q&amp;A&gt; &quot;x&quot;" + QString(kod.size() + 22 - titel.size(), u' ');
    QVERIFY2(sida.contains("<INPUT VALUE='" + varde + "'>"), qPrintable(sida));
}

QTEST_GUILESS_MAIN(TstWebbinnehall)
#include "tst_webbinnehall.moc"

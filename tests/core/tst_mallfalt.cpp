/*
 * Tests the template-field code: replacing placeholders in a text line with values from a
 * name/value catalogue, filling a register group's code lines with values, word-wrapping text into
 * lines, and building the catalogue of codes for a set of sections. Each test gets a fresh
 * TestInstallation from init and loses it in cleanup, so tests that write register names or add
 * rows do not leak into later tests. Expected catalogue counts come from Sammanfatta and
 * NamngivnaFalt, which read the installation's own register names, so the expectations follow the
 * register definitions rather than fixed totals.
 */
#include "core/data/tabellnamn.h"
#include "core/settings/deffiler.h"
#include "core/templates/mallfalt.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/funkts_u.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"

#include <QtTest>

namespace {

// A name/value line: the code in columns 1-23, the value from 24.
QString Varde(const QString &kod, const QString &varde)
{
    // leftJustified is called without truncation, so a code longer than KodBredd is kept whole and
    // pushes its value further right.
    return kod.leftJustified(KodBredd, u' ') + varde;
}

// This is the shared catalogue for every ersatt row. BE.3 has ten digits so the rows can test
// cutting. TS.Titel has trailing blanks, TS.Tom is empty, and the leading heading line lets a
// heading be used as a placeholder.
const QStringList Vardelista{"-- Organisation ------------", Varde("FT.Namn", "ABC"),
                             Varde("BE.1", "7"),  Varde("BE.2", "123456"), Varde("BE.3", "1234567890"), Varde("TS.Titel", "Naturen  "),
                             Varde("TS.Tom", "")};

// The headings of a catalogue and, after each, how many entries it has.
QStringList Sammanfatta(const QStringList &katalog)
{
    // Heading lines start at ":0", and each later line adds one to the number after the last
    // colon. section(':', 0, -2) keeps a heading that itself contains colons. Lines before any
    // heading collapse into one ":n" entry, so {"x", "-- A", "a", "b"} gives {":1", "-- A:2"}.
    QStringList ut;
    for (const QString &rad : katalog) {
        if (rad.startsWith(QStringLiteral("--")))
            ut << rad + ":0";
        else if (!ut.isEmpty())
            ut.last() = ut.last().section(':', 0, -2) + ':' + QString::number(ut.last().section(':', -1).toInt() + 1);
        else
            ut << ":1";
    }
    return ut;
}

// Counts only fields 1..FaltAntal(reg) whose name is not blank, and returns -1 when the register
// cannot be read.
int NamngivnaFalt(int reg)
{
    TRegisterPost post;
    if (!LasSkrivRegister(lsLas, reg, post)) return -1;
    int n = 0;
    for (int f = 1; f <= FaltAntal(reg); ++f) n += !post.Namn[f].trimmed().isEmpty();
    return n;
}

// Kort, Lang and Reg rebuild the exact heading text ListaMallfalt writes: "-- " with twelve
// dashes, "--" with no blank, and "-- " with eight dashes. Any change in spacing must match on
// both sides.
QString Kort(int text)
{
    return "-- " + HamtaText(text) + " ------------";
}

QString Lang(int text)
{
    return "--" + HamtaText(text) + " ------------";
}

QString Reg(int text)
{
    return "-- " + HamtaText(text) + " --------";
}

}  // namespace

class TestMallfalt : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void ersatt_data();
    void ersatt();
    void fyllKodrader_data();
    void fyllKodrader();
    void radbryt_data();
    void radbryt();
    void radbrytSparasHogst25();
    void katalog_data();
    void katalog();
    void katalogensPoster();
    void allaSektionerIOrdning();
    void blanktFaltnamnFlyttarIngetVarde();
    void registergruppensExtraVarden();

private:
    // Owned per test: created in init, destroyed in cleanup.
    std::unique_ptr<TestInstallation> inst;
};

void TestMallfalt::init()
{
    // LaddaKopplingar must succeed as well, or the register and text lookups the tests rely on
    // cannot be used.
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    QVERIFY(LaddaKopplingar());
}

void TestMallfalt::cleanup()
{
    inst.reset();
}

void TestMallfalt::ersatt_data()
{
    QTest::addColumn<QString>("rad");
    QTest::addColumn<QString>("resultat");
    // A placeholder's width is the whole bracket including < and >: "<FT.Namn>" is 9 wide, so
    // "ABC" gets 6 padding blanks.
    QTest::newRow("left-aligned to the placeholder's width") << "<FT.Namn>slut" << "ABC      slut";
    QTest::newRow("blanks in the brackets widen it") << "x<FT.Namn    >y" << "xABC          y";
    // "< BE.1     >" is 12 wide, so 11 blanks then "7". In the next rows, the 7-wide "< BE.2>"
    // gives " 123456", and the 10 digits of BE.3 keep the last 7 right-aligned or the first 6
    // left-aligned.
    QTest::newRow("leading blank right-aligns") << "< BE.1     >|" << QString(11, u' ') + "7|";
    QTest::newRow("right-aligned pads on the left") << "< BE.2>" << " 123456";
    QTest::newRow("right-aligned cut keeps the end") << "< BE.3>" << "4567890";
    QTest::newRow("left-aligned cut keeps the start") << "<BE.3>" << "123456";
    // With no ">", the placeholder "<FT.Namn  " is 10 wide, so "ABC" plus 7 blanks.
    QTest::newRow("without > runs to the end of the line") << "Namn: <FT.Namn  " << "Namn: ABC" + QString(7, u' ');
    // An unknown code is trimmed to its text and not padded to the bracket's width.
    QTest::newRow("unknown code prints as its text") << "a <XX.Okand   > b" << "a XX.Okand b";
    QTest::newRow("value's trailing blanks dropped") << "<TS.Titel>." << "Naturen   .";
    QTest::newRow("empty value prints as blanks") << "[<TS.Tom>]" << "[" + QString(8, u' ') + "]";
    QTest::newRow("two placeholders") << "<FT.Namn>/< BE.1>" << "ABC      /" + QString(6, u' ') + "7";
    QTest::newRow("## alone is one blank") << "## kommentar" << " ";
    QTest::newRow("## after the last placeholder is one blank") << "<FT.Namn>## bort" << " ";
    QTest::newRow("## before a placeholder stays") << "##<FT.Namn>" << "##ABC      ";
    QTest::newRow("a heading matches no code") << "<-- Organisation>" << "-- Organisation";
    QTest::newRow("no placeholder") << "Hej" << "Hej";
    // 118 + 9 = 127 characters are cut to 120, leaving "<F". That runs to the line's end as an
    // unknown code and prints as "F".
    QTest::newRow("line cut to 120 before merging") << QString(118, u'a') + "<FT.Namn>" << QString(118, u'a') + "F";
    // 110 + 13 is cut to 120, leaving "<FT.Namn  " of width 10, so "ABC" plus 7 blanks ends
    // exactly at 120.
    QTest::newRow("result cut to 120") << QString(110, u'a') + "<FT.Namn    >" << QString(110, u'a') + "ABC       ";
}

void TestMallfalt::ersatt()
{
    QFETCH(QString, rad);
    QFETCH(QString, resultat);
    QCOMPARE(ErsattFaltkoder(rad, Vardelista), resultat);
}

void TestMallfalt::fyllKodrader_data()
{
    QTest::addColumn<QString>("grupp");
    QTest::addColumn<QStringList>("varden");
    QTest::addColumn<QStringList>("lista");
    // The unchanged catalogue, identical to the one fyllKodrader builds for each row.
    const QStringList fore{"-- Rubrik", "CI.A", "CI.B", "--Nasta", "CI.C"};
    // The test expects the third value not to reach CI.C, which comes after the next "--" heading.
    QTest::newRow("three values for two entries fill two")
        << "CI" << QStringList{"1", "2", "3"}
        << QStringList{"-- Rubrik", Varde("CI.A", "1"), Varde("CI.B", "2"), "--Nasta", "CI.C"};
    QTest::newRow("one value fills the first")
        << "CI" << QStringList{"1"} << QStringList{"-- Rubrik", Varde("CI.A", "1"), "CI.B", "--Nasta", "CI.C"};
    QTest::newRow("unknown group changes nothing") << "XX" << QStringList{"1"} << fore;
}

void TestMallfalt::fyllKodrader()
{
    QFETCH(QString, grupp);
    QFETCH(QStringList, varden);
    QFETCH(QStringList, lista);
    // The catalogue is rebuilt for each row so that rows do not share filled values.
    QStringList katalog{"-- Rubrik", "CI.A", "CI.B", "--Nasta", "CI.C"};
    FyllKodrader(grupp, katalog, varden);
    QCOMPARE(katalog, lista);
    // Filled again, the values are replaced, not appended.
    FyllKodrader(grupp, katalog, varden);
    QCOMPARE(katalog, lista);
}

void TestMallfalt::radbryt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bredd");
    QTest::addColumn<QStringList>("rader");
    // A line broken at a blank keeps that blank at its end, so the width-7 pieces are "aaa " and
    // so on.
    QTest::newRow("at blanks") << "aaa bbb ccc" << 7 << QStringList{"aaa ", "bbb ", "ccc "};
    QTest::newRow("a long word is cut") << QString(20, u'w') << 7
                                        << QStringList{QString(7, u'w'), QString(7, u'w'), QString(6, u'w') + ' '};
    QTest::newRow("empty text is one empty line") << "" << 7 << QStringList{""};
    QTest::newRow("blank text is itself") << "   " << 7 << QStringList{"   "};
    QTest::newRow("fits at once") << "kort text" << 40 << QStringList{"kort text "};
    // Width 60 still yields one 50-character line, with no trailing blank.
    QTest::newRow("lines never above 50") << QString(60, u'x') << 60 << QStringList{QString(50, u'x')};
    QTest::newRow("zero width counts as one") << "ab" << 0 << QStringList{"a", "b"};
}

void TestMallfalt::radbryt()
{
    QFETCH(QString, text);
    QFETCH(int, bredd);
    QFETCH(QStringList, rader);
    // ut starts non-empty to show that Radbryt replaces the list rather than appending to it. Its
    // return value must equal the number of lines.
    QStringList ut{"gammal"};
    QCOMPARE(Radbryt(text, ut, bredd), int(rader.size()));
    QCOMPARE(ut, rader);
}

// The printouts keep 25 lines; a text that needs more loses the rest, never more.
void TestMallfalt::radbrytSparasHogst25()
{
    QStringList ut;
    // Forty words "ord" at width 4 put each word on its own "ord " line, so 40 lines are needed
    // and only RadbrytRader are returned and kept.
    const QString text = QStringList(40, QStringLiteral("ord")).join(u' ');
    QCOMPARE(Radbryt(text, ut, 4), RadbrytRader);
    QCOMPARE(ut.size(), RadbrytRader);
    QCOMPARE(ut.last(), QString("ord "));
    // A fourth argument of 3 lowers the kept limit to 3.
    QCOMPARE(Radbryt(text, ut, 4, 3), 3);
}

// Sections as "R<text>+<extra>" (a register's fields and its extra
// entries), "K<text>:<n>" ("-- " heading) or "L<text>:<n>" ("--" heading).
void TestMallfalt::katalog_data()
{
    QTest::addColumn<quint32>("sektioner");
    QTest::addColumn<QStringList>("sektionslista");
    QTest::newRow("claim letters") << SektionerRekl
                                   << QStringList{"R31+3", "R33+0", "K278:5", "L573:4", "L307:2", "L528:2"};
    QTest::newRow("circulation lists") << SektionerCirk << QStringList{"R31+3", "R32+4", "K278:5", "K551:5"};
    QTest::newRow("demand letters") << SektionerKrav << QStringList{"R31+3", "R32+4", "K278:5", "K643:6", "L528:2"};
}

void TestMallfalt::katalog()
{
    QFETCH(quint32, sektioner);
    QFETCH(QStringList, sektionslista);
    QStringList forvantad;
    // "R31+3" becomes Reg(31) + ":" + (NamngivnaFalt(tbTsReg) + 3). Only 31 and 32 are mapped
    // explicitly, and every other R number is read against tbLvReg. K and L entries copy their
    // count as written.
    for (const QString &s : sektionslista) {
        if (s.startsWith(u'R')) {
            const int text = s.mid(1).section(u'+', 0, 0).toInt();
            const int reg = text == 31 ? tbTsReg : text == 32 ? tbPsReg : tbLvReg;
            forvantad << Reg(text) + ':' + QString::number(NamngivnaFalt(reg) + s.section(u'+', 1).toInt());
        } else {
            const int text = s.mid(1).section(u':', 0, 0).toInt();
            forvantad << (s.startsWith(u'K') ? Kort(text) : Lang(text)) + ':' + s.section(u':', 1);
        }
    }
    // Seeded with "gammal" to check that ListaMallfalt replaces the list.
    QStringList lista{"gammal"};
    ListaMallfalt(sektioner, lista);
    QCOMPARE(Sammanfatta(lista), forvantad);
}

void TestMallfalt::katalogensPoster()
{
    QStringList lista;
    ListaMallfalt(SektionerCirk, lista);
    // The name is padded or truncated to exactly 20 characters, because truncation is switched on.
    const auto post = [](const QString &prefix, const QString &namn) { return prefix + namn.leftJustified(20, u' ', true); };
    QVERIFY(lista.contains(post("TS.", "Titel")));
    QVERIFY(lista.contains(post("TS.", HamtaText(48))));
    QVERIFY(lista.contains(post("PS.", HamtaText(57))));
    // If the heading were absent, indexOf gives -1, mid(0, 5) compares the list's first lines, and
    // the test fails instead of crashing.
    const qsizetype ft = lista.indexOf(Kort(278));
    QCOMPARE(lista.mid(ft + 1, 5), (QStringList{post("FT.", HamtaText(122)), post("FT.", HamtaText(569)),
                                                post("FT.", HamtaText(197)), post("FT.", HamtaText(571)),
                                                post("FT.", HamtaText(572))}));
    const qsizetype ci = lista.indexOf(Kort(551));
    // mid(ci + 1) takes everything to the end, so the CI section must be the last one and hold
    // exactly these five entries.
    QCOMPARE(lista.mid(ci + 1),
             (QStringList{post("CI.", HamtaText(txReturrad) + " 1"), post("CI.", HamtaText(txReturrad) + " 2"),
                          post("CI.", HamtaText(692) + " "), post("CI.", HamtaText(217) + " "),
                          post("CI.", HamtaText(305) + " ")}));

    // Sektion turns each constant into a bit that is combined with |. The same list is reused, so
    // its earlier contents must be replaced.
    ListaMallfalt(Sektion(fsBerakning) | Sektion(fsDetaljTs) | Sektion(fsIntranatNr), lista);
    QCOMPARE(lista.mid(0, 3), (QStringList{Lang(400), post("BE.", "1"), post("BE.", "2")}));
    QVERIFY(lista.contains("&TS.C " + HamtaText(490)));
    QVERIFY(lista.contains(post("1 ", HamtaText(txLeverantor))));
}

void TestMallfalt::allaSektionerIOrdning()
{
    QStringList lista;
    // Only heading lines are collected, in order, so repeated headings such as Reg(31) and
    // Lang(487) must appear at exactly these positions.
    ListaMallfalt(0x7FFFFF, lista);
    QStringList rubriker;
    for (const QString &rad : lista)
        if (rad.startsWith(QStringLiteral("--"))) rubriker << rad;
    QCOMPARE(rubriker, (QStringList{Reg(31),   Reg(32),   Reg(33),   Reg(468),  Reg(680),  Reg(31),   Kort(278),
                                    Kort(551), Lang(573), Lang(307), Kort(643), Lang(528), Lang(400), Lang(487),
                                    Lang(487), Lang(487), Lang(487), Lang(128), Lang(2),   Lang(3),   Lang(307),
                                    Lang(700), Lang(528), Lang(2),   Lang(240), Lang(528), Lang(389)}));
    QVERIFY(lista.contains("&TS.T " + HamtaText(112)));
    // Both entries must be present, and the one for text 112 must precede the one for text 352.
    QVERIFY(lista.indexOf("&TS.T " + HamtaText(112)) < lista.indexOf("&TS.T " + HamtaText(352)));
}

// A field whose name was blanked has no code, and the codes after it still
// get their own fields' values.
void TestMallfalt::blanktFaltnamnFlyttarIngetVarde()
{
    TRegisterPost namn;
    QVERIFY(LasSkrivRegister(lsLas, tbTsReg, namn));
    // Blanking field 7's name and writing it back removes that field's code from the register
    // group.
    namn.Namn[7] = "   ";
    QVERIFY(LasSkrivRegister(lsSkriv, tbTsReg, namn));

    TPost ts{};
    // Each field gets a distinct "vardeN" value, so a value shifted into the wrong code would show
    // up as a mismatch.
    for (int f = 1; f <= FaltAntal(tbTsReg); ++f) ts[f] = "varde" + QString::number(f);
    // Overrides the generated value for the id field.
    ts[fTsReg::TsId] = "5";
    LaggTillRad(tbTsReg, ts);

    const TRegistergrupp grupp = LasRegistergrupp(tbTsReg);
    QVERIFY(!grupp.Falt.contains(7));
    QStringList lista;
    ListaMallfalt(SektionerCirk, lista);
    // Fills the TS code lines with the group's field values followed by its extra values, in
    // catalogue order.
    FyllKodrader("TS", lista, RegistergruppVarden(grupp, ts));
    const QString pris = namn.Namn[8].trimmed();
    // Field 8's code must still yield "varde8", so nothing moved into the blank field's slot.
    // trimmed() removes the padding to the placeholder's width.
    QCOMPARE(ErsattFaltkoder("<TS." + pris + ">", lista).trimmed(), QString("varde8"));
    QCOMPARE(ErsattFaltkoder("<TS.Titel>", lista).trimmed(), QString("varde2"));
    // The expected "0" differs from every "vardeN", so this entry is not taken from a field of the
    // row.
    QCOMPARE(ErsattFaltkoder("<TS." + HamtaText(48) + ">", lista).trimmed(), QString("0"));
}

void TestMallfalt::registergruppensExtraVarden()
{
    // The seed adds one journal, two persons on circulation list 1 at positions 1 and 2, one
    // direct-copy row each, and one address row for P1.
    LaggTill(Tidskrift{.TsId = "1", .Titel = "Naturen"});
    LaggTill(Person{.PsId = "P1", .Namn = "Anna"});
    LaggTill(Person{.PsId = "P2", .Namn = "Bo"});
    LaggTill(Cirkulation{.PsId = "P1", .TsId = "1", .ListNr = "1", .Position = "1"});
    LaggTill(Cirkulation{.PsId = "P2", .TsId = "1", .ListNr = "1", .Position = "2"});
    LaggTill(Direktexemplar{.PsId = "P1", .TsId = "1", .Typ = "DB", .Antal = "2"});
    LaggTill(Direktexemplar{.PsId = "P2", .TsId = "1", .Typ = "DI", .Antal = "1"});
    LaggTill(Url{.Agare = "PS", .Id = "P1", .Typ = "M", .Nr = "1", .Adress = "anna@exempel.se"});

    TPost ts, ps;
    QVERIFY(SokPost(tbTsReg, ixPrimar, "1", ts));
    QVERIFY(SokPost(tbPsReg, ixPrimar, "P1", ps));
    const TRegistergrupp tsGrupp = LasRegistergrupp(tbTsReg), psGrupp = LasRegistergrupp(tbPsReg);
    // The extra values follow the group's field values and are compared literally, in this fixed
    // order.
    QCOMPARE(RegistergruppVarden(tsGrupp, ts).mid(tsGrupp.Falt.size()), (QStringList{"2", "2", "1"}));
    QCOMPARE(RegistergruppVarden(psGrupp, ps).mid(psGrupp.Falt.size()),
             (QStringList{"anna@exempel.se", "1", "2", "0"}));
    // The TS group gets exactly three extras, so nothing else is appended.
    QCOMPARE(RegistergruppVarden(tsGrupp, ts).size(), tsGrupp.Falt.size() + 3);
}

// The Q_OBJECT class is declared in this .cpp file, so the generated .moc file must be included
// after it.
QTEST_MAIN(TestMallfalt)
#include "tst_mallfalt.moc"

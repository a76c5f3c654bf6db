/*
 * Tests the print engine, which writes a list's pages to a UTF-8 text file, to fixed-size
 * screen-preview records or to a PDF printer. Each test sets global print state, then goes through
 * SattSkrivarFont, StartaUtskrift, OppnaUtskrift, NySida per page and StangUtskrift. It then reads
 * back the file, the preview records or the words pdftotext finds in the PDF. init and cleanup
 * reset the shared globals (printer choice, file names, page viewer) so tests do not see each
 * other's state. Lines are built from column codes (PT) and the dash mark (M), which the engine
 * turns into padding and dash runs.
 */
#include "core/print/funkprn.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/ansi.h"
#include "tests/fixtures/testinstallation.h"
#include "tests/fixtures/utskriftsstod.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Dash mark: when a column code follows it, it becomes a run of dashes; when text follows it, it
// becomes as many dashes as the trimmed text is long.
const QString M = QString(StreckMarke);

// Builds the in-line code that moves output to the given 1-based column.
QString PT(int kolumn)
{
    return PositionsText(kolumn);
}

// Gives antal numbered lines, prefix + "1" up to prefix + antal, or an empty list when antal is 0
// or less.
QStringList Rader(int antal, const QString &prefix)
{
    QStringList r;
    for (int i = 1; i <= antal; ++i) r << prefix + QString::number(i);
    return r;
}

}  // namespace

class TestFunkprn : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void textfilRad_data();
    void textfilRad();
    void textfilUtskrift();
    void textfilSidor_data();
    void textfilSidor();
    void forstaSidanUtanSidbrytning_data();
    void forstaSidanUtanSidbrytning();
    void skarmsidor_data();
    void skarmsidor();
    void skarmpostByteForByte();
    void skarmfilPerTerminal_data();
    void skarmfilPerTerminal();
    void skarmkolumnerIMedelbredd();
    void stoppISkarmsidaSkriverInteMer();
    void pdfSkrivare();
    void pdfKolumnerAtskilda_data();
    void pdfKolumnerAtskilda();
    void pdfStannarVidKanten_data();
    void pdfStannarVidKanten();
    void pdfUtanFilStartarInte();
    void avbrutetJobbSkriverIngenFil();
    void ingenSkrivare();
    void sidmatt();
    void skrivarindexUtanforListan_data();
    void skrivarindexUtanforListan();
    void mmTillEnhet_data();
    void mmTillEnhet();
    void sattSkrivarFont_data();
    void sattSkrivarFont();
    void sattInstFont();
    void foreslaFilnamn_data();
    void foreslaFilnamn();

private:
    // A fresh test installation per test, so the print settings written by one test do not reach
    // the next.
    std::unique_ptr<TestInstallation> inst;
    // Output folder for text and PDF files, removed with its contents in cleanup.
    std::unique_ptr<QTemporaryDir> ut;
};

// Runs before each test: PDF only, so no system printer is needed, and no output file names, so
// each test sets the ones it needs.
void TestFunkprn::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    ut = std::make_unique<QTemporaryDir>();
    SkrivarUrval = Skrivarurval::BaraPdf;
    PdfFil.clear();
    TextFilNamn.clear();
}

void TestFunkprn::cleanup()
{
    // Clears the page viewer that stoppISkarmsidaSkriverInteMer installs, so later screen output
    // is not stopped by it.
    SattSidVisare({});
    SkrivarUrval = Skrivarurval::Systemets;
    PdfFil.clear();
    TextFilNamn.clear();
    // The folder is released before the installation, the reverse of the order init creates them
    // in.
    ut.reset();
    inst.reset();
}

void TestFunkprn::textfilRad_data()
{
    QTest::addColumn<QString>("rad");
    QTest::addColumn<QString>("vantat");
    // Adress lands on character 30: "Namn" is 4 characters, plus 25 blanks is 29.
    QTest::newRow("a column code pads to its column")
        << "Namn" + PT(30) + "Adress" << "Namn" + QString(25, ' ') + "Adress";
    // A dash mark before column 41 gives 40 dashes, one fewer than the column number, whatever
    // text comes before it.
    QTest::newRow("dash fill up to a column code") << "Total" + M + PT(41) << "Total" + QString(40, '-');
    // The text after the mark is dropped; "Summa" trimmed is 5 characters, so 5 dashes.
    QTest::newRow("dash fill as wide as the trimmed text") << M + "Summa   " << QString(5, '-');
    // Column 5 gives four blanks, then "Sum", then 10 dashes for column 11.
    QTest::newRow("dash fill after a column code") << PT(5) + "Sum" + M + PT(11) << "    Sum" + QString(10, '-');
    // These rows check that accented letters and the codes of low columns are not read as a dash
    // mark or a column code.
    QTest::newRow("a name with u acute is not a dash mark")
        << QString("Zúñiga") + PT(10) + "x" << QString("Zúñiga   x");
    QTest::newRow("the code of column 2 is not a dash mark") << PT(2) + "y" + PT(4) + "z" << " y z";
    // Column 3 keeps only 3 − 2 = 1 character, "a", then one blank, so text never touches the next
    // column.
    QTest::newRow("text running into a column is cut one blank short of it") << "abcdef" + PT(3) + "g" << "a g";
    QTest::newRow("text ending just before a column gets a blank") << "Nummer" + PT(7) + "Förväntat"
                                                                     << "Numme Förväntat";
    // Trailing blanks before a column are not kept as text, so "ab" fits and gets one blank.
    QTest::newRow("blanks running into a column are no text") << "ab    " + PT(4) + "c" << "ab c";
    // A column left of the text already placed writes over it, so "abc" at column 10 is lost and
    // "d" lands on column 5.
    QTest::newRow("a column left of the text before it") << PT(10) + "abc" + PT(5) + "d" << "    d";
    QTest::newRow("column 1") << PT(1) + "a" << "a";
    // Input is cut to 120 characters before its column codes are read.
    QTest::newRow("cut to 120") << QString(130, 'a') << QString(120, 'a');
    // With 119 characters the column code runs past the cut, so the code and the "b" after it are
    // both lost.
    QTest::newRow("a column code cut in half is dropped") << QString(119, 'a') + PT(125) + "b" << QString(119, 'a');
    // Here the code ends at character 120, so its padding to column 125 (118 + 6 = 124 characters)
    // is kept, but the "b" after the cut is lost.
    QTest::newRow("a column code ending at the cut pads to its column")
        << QString(118, 'a') + PT(125) + "b" << QString(118, 'a') + QString(6, ' ');
    // The 120 cut applies to the input, not the output: a short line can still pad out to column
    // 150.
    QTest::newRow("a column beyond 120 is still reached") << PT(150) + "x" << QString(149, ' ') + "x";
    QTest::newRow("Swedish letters cut one blank short of a column") << "Förväntade" + PT(5) + "Åår"
                                                                        << "För Åår";
    QTest::newRow("two columns in a row") << "a" + PT(5) + PT(10) + "b" << "a        b";
    QTest::newRow("the code of column 10 is not a second column code") << "ab" + PT(10) + "c"
                                                                          << "ab" + QString(7, ' ') + "c";
    QTest::newRow("dash fill after Swedish letters") << "Åtgärd" + M + PT(12) << "Åtgärd" + QString(11, '-');
}

void TestFunkprn::textfilRad()
{
    QFETCH(QString, rad);
    QFETCH(QString, vantat);
    QCOMPARE(TextfilRad(rad), vantat);
}

void TestFunkprn::textfilUtskrift()
{
    // Setting TextFilNamn before OppnaUtskrift chooses the file the text output goes to.
    TextFilNamn = ut->filePath("lista.txt");
    SattSkrivarFont(TypArbetslista);
    QVERIFY(StartaUtskrift(TypArbetslista));
    QVERIFY(OppnaUtskrift(UtTextfil));
    // SidNr is set before each NySida the way a caller numbers its pages.
    SidNr = 1;
    QCOMPARE(NySida(UtTextfil, {"Namn" + PT(30) + "Adress", "Total" + M + PT(41), QString("Åsa Zúñiga 12 €"),
                                QString("Łódź")}),
             0);
    SidNr = 2;
    // A line holding one blank stays a blank, and column 3 gives two leading blanks.
    QCOMPARE(NySida(UtTextfil, {" ", PT(3) + "Sida 2"}), 0);
    StangUtskrift(UtTextfil);

    // UTF-8, so that characters Windows-1252 lacks are kept too.
    QByteArray vantat = "Namn" + QByteArray(25, ' ') + "Adress\r\n";
    vantat += "Total" + QByteArray(40, '-') + "\r\n";
    // Å, ú, ñ and € are written as their UTF-8 bytes, each line ending in CR LF.
    vantat += "\xC3\x85sa Z\xC3\xBA\xC3\xB1iga 12 \xE2\x82\xAC\r\n";
    vantat += "\xC5\x81\xC3\xB3" "d\xC5\xBA\r\n";
    // Pages are separated by a form feed on a line of its own, written before page 2 and not after
    // the last page.
    vantat += "\f\r\n";
    vantat += " \r\n  Sida 2\r\n";
    QCOMPARE(LasFil(TextFilNamn), vantat);
}

void TestFunkprn::textfilSidor_data()
{
    QTest::addColumn<QList<QStringList>>("sidor");
    QTest::addColumn<QByteArray>("vantat");
    const QString lang = "Namn" + PT(30) + "Adress";
    const QByteArray langUt = "Namn" + QByteArray(25, ' ') + "Adress";
    QTest::newRow("a short line after a long one") << QList<QStringList>{{lang, "x"}}
                                                   << langUt + "\r\nx\r\n";
    QTest::newRow("ASCII after Swedish letters and a character beyond 16 bits")
        << QList<QStringList>{{QString("Åsa") + PT(6) + "ö", QString::fromUtf8("Not \xF0\x9D\x84\x9E"), "ab"}}
        << QByteArray("\xC3\x85sa  \xC3\xB6\r\nNot \xF0\x9D\x84\x9E\r\nab\r\n");
    // An empty last page still gets its form feed, so the file ends with "\f\r\n".
    QTest::newRow("a short page after a long one")
        << QList<QStringList>{{lang, lang, lang}, {"y"}, {}}
        << langUt + "\r\n" + langUt + "\r\n" + langUt + "\r\n\f\r\ny\r\n\f\r\n";
}

// Each page and line is written whole, whatever the page or line before it held.
void TestFunkprn::textfilSidor()
{
    QFETCH(QList<QStringList>, sidor);
    QFETCH(QByteArray, vantat);
    TextFilNamn = ut->filePath("sidor.txt");
    SattSkrivarFont(TypArbetslista);
    QVERIFY(StartaUtskrift(TypArbetslista));
    QVERIFY(OppnaUtskrift(UtTextfil));
    // NySida returns 0 for every page written to a text file.
    for (const QStringList &sida : sidor) QCOMPARE(NySida(UtTextfil, sida), 0);
    StangUtskrift(UtTextfil);
    QCOMPARE(LasFil(TextFilNamn), vantat);
}

void TestFunkprn::forstaSidanUtanSidbrytning_data()
{
    QTest::addColumn<int>("satt");
    QTest::addColumn<int>("forstaSidNr");
    QTest::newRow("text file, page 1") << int(UtTextfil) << 1;
    // A first page numbered 3 gets no leading page break either, so the first break is not decided
    // by SidNr alone.
    QTest::newRow("text file, first output page numbered 3") << int(UtTextfil) << 3;
    QTest::newRow("printer, page 1") << int(UtSkrivare) << 1;
    QTest::newRow("printer, first output page numbered 3") << int(UtSkrivare) << 3;
}

void TestFunkprn::forstaSidanUtanSidbrytning()
{
    QFETCH(int, satt);
    QFETCH(int, forstaSidNr);
    TextFilNamn = ut->filePath("lista.txt");
    PdfFil = ut->filePath("lista.pdf");
    SattSkrivarFont(TypArbetslista);
    QVERIFY(StartaUtskrift(TypArbetslista));
    QVERIFY(OppnaUtskrift(satt));
    SidNr = forstaSidNr;
    NySida(satt, {"Forsta"});
    ++SidNr;
    NySida(satt, {"Andra"});
    StangUtskrift(satt);
    // Both ways of output must give two pages with no blank page first.
    if (satt == UtTextfil) {
        QCOMPARE(LasFil(TextFilNamn), QByteArray("Forsta\r\n\f\r\nAndra\r\n"));
    } else {
        // PdfSidor gives the extracted text of each PDF page in order.
        const QStringList sidor = PdfSidor(PdfFil);
        QCOMPARE(sidor.size(), 2);
        QCOMPARE(sidor[0].trimmed(), QString("Forsta"));
        QCOMPARE(sidor[1].trimmed(), QString("Andra"));
    }
}

void TestFunkprn::skarmsidor_data()
{
    QTest::addColumn<int>("rader");
    QTest::addColumn<QList<int>>("poster");
    // Even an empty page writes one preview record.
    QTest::newRow("an empty page") << 0 << QList<int>{0};
    QTest::newRow("a short page") << 5 << QList<int>{5};
    QTest::newRow("99 lines fill one record") << 99 << QList<int>{99};
    QTest::newRow("100 lines go on in a second record") << 100 << QList<int>{99, 1};
    // 250 lines split as 99 + 99 + 52.
    QTest::newRow("250 lines take three records") << 250 << QList<int>{99, 99, 52};
}

void TestFunkprn::skarmsidor()
{
    QFETCH(int, rader);
    QFETCH(QList<int>, poster);
    SattSkrivarFont(TypArbetslista);
    QVERIFY(StartaUtskrift(TypArbetslista));
    QVERIFY(OppnaUtskrift(UtSkarm));
    SidNr = 1;
    const QStringList sida = Rader(rader, "Rad ");
    QCOMPARE(NySida(UtSkarm, sida), 0);
    StangUtskrift(UtSkarm);

    // AntalSidor counts records, not NySida calls, and AktuellSida is left on the last one.
    QCOMPARE(AntalSidor, int(poster.size()));
    QCOMPARE(AktuellSida, AntalSidor);
    // Every record takes exactly 12100 bytes, however few lines it holds.
    QCOMPARE(QFileInfo(SkarmFilNamn()).size(), qint64(poster.size()) * 12100);
    QStringList alla;
    for (int i = 0; i < poster.size(); ++i) {
        // LasSkarmsida is 1-based; joined together, the records must give back the page's lines in
        // order.
        const QStringList post = LasSkarmsida(i + 1);
        QCOMPARE(post.size(), poster[i]);
        alla += post;
    }
    QCOMPARE(alla, sida);
}

void TestFunkprn::skarmpostByteForByte()
{
    SattSkrivarFont(TypArbetslista);
    QVERIFY(StartaUtskrift(TypArbetslista));
    QVERIFY(OppnaUtskrift(UtSkarm));
    SidNr = 1;
    // A 130-character line checks that preview lines are cut to 120.
    NySida(UtSkarm, {"Åsa", QString(130, 'x')});
    SidNr = 2;
    NySida(UtSkarm, {"Två"});
    StangUtskrift(UtSkarm);

    const QByteArray fil = LasFil(SkarmFilNamn());
    QCOMPARE(fil.size(), 2 * 12100);
    // Each line starts with a length byte; Å is one byte, 0xC5, in the single-byte Latin-1
    // encoding of the record.
    QCOMPARE(fil.mid(0, 4), QByteArray("\x03\xC5sa"));
    // Each line takes a 121-byte slot, so the second line's length byte is at offset 121 and reads
    // 120 after the cut.
    QCOMPARE(quint8(fil[121]), quint8(120));
    QCOMPARE(fil.mid(122, 120), QByteArray(120, 'x'));
    // After the last line each record holds these three bytes; the second record shows the same at
    // offset 12100 + 121.
    QCOMPARE(fil.mid(242, 3), QByteArray("\x02\x01\x01"));
    QCOMPARE(fil.mid(12100, 4), QByteArray("\x03Tv\xE5"));
    QCOMPARE(fil.mid(12100 + 121, 3), QByteArray("\x02\x01\x01"));
    // LasSkarmsida decodes the single-byte å back to "Två".
    QCOMPARE(LasSkarmsida(2), QStringList{"Två"});
}

void TestFunkprn::skarmfilPerTerminal_data()
{
    QTest::addColumn<int>("anvandare");
    QTest::addColumn<QString>("namn");
    QTest::newRow("no terminal server") << 0 << "Screen.dat";
    QTest::newRow("terminal user 3") << 3 << "Screen3.dat";
    QTest::newRow("terminal user 25") << 25 << "Screen25.dat";
}

void TestFunkprn::skarmfilPerTerminal()
{
    QFETCH(int, anvandare);
    QFETCH(QString, namn);
    // A terminal user number other than 0 is added to the file name, so sessions sharing the local
    // folder each keep their own preview file.
    TerminalAnvandare = anvandare;
    QCOMPARE(SkarmFilNamn(), HamtaKatalog(kgLokala) + namn);
    QVERIFY(OppnaUtskrift(UtSkarm));
    SidNr = 1;
    NySida(UtSkarm, {"Rad"});
    StangUtskrift(UtSkarm);
    // One NySida with one line gives one full record of 12100 bytes in the per-user file.
    QCOMPARE(QFileInfo(HamtaKatalog(kgLokala) + namn).size(), qint64(12100));
    TerminalAnvandare = 0;
}

void TestFunkprn::skarmkolumnerIMedelbredd()
{
    SattSkrivarFont(TypArbetslista);
    QVERIFY(StartaUtskrift(TypArbetslista));
    QVERIFY(OppnaUtskrift(UtSkarm));
    SidNr = 1;
    // The same three lines as in textfilRad, so the preview can be checked against the text-file
    // rules.
    NySida(UtSkarm, {"Namn" + PT(30) + "Adress", "Total" + M + PT(41), "abcdef" + PT(3) + "g"});
    StangUtskrift(UtSkarm);

    // The print font is fixed-pitch: the preview's blanks land on character 30.
    const QStringList sida = LasSkarmsida(1);
    QCOMPARE(sida[0], "Namn" + QString(25, ' ') + "Adress");
    // In the preview a dash run is as wide as 40 average characters, counted in dashes of the
    // print font: 40 × average width / dash width.
    const int streck = 40 * MedelTeckenBredd(UtSkarm) / TextBredd(UtSkarm, "-");
    QCOMPARE(sida[1], "Total" + QString(streck, '-'));
    // Text running into a column is cut as in the text file.
    QCOMPARE(sida[2], QString("a g"));
}

void TestFunkprn::stoppISkarmsidaSkriverInteMer()
{
    QList<QStringList> visade;
    // The viewer gets each finished record's lines; returning 1 means stop.
    SattSidVisare([&](const QStringList &rader) {
        visade << rader;
        return 1;
    });
    SattSkrivarFont(TypArbetslista);
    QVERIFY(StartaUtskrift(TypArbetslista));
    QVERIFY(OppnaUtskrift(UtSkarm));
    SidNr = 1;
    // 150 lines would make two records, but the viewer stops after the first, and NySida passes
    // its 1 back.
    QCOMPARE(NySida(UtSkarm, Rader(150, "Rad ")), 1);
    StangUtskrift(UtSkarm);
    QCOMPARE(visade.size(), 1);
    // Only the first record, with its 99 lines, was shown, and only one record was counted.
    QCOMPARE(visade[0].size(), 99);
    QCOMPARE(AntalSidor, 1);
}

void TestFunkprn::pdfSkrivare()
{
    // PdfSidor and the word helpers call pdftotext, so the test is skipped where it is missing.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
    PdfFil = ut->filePath("lista.pdf");
    SattSkrivarFont(TypArbetslista);
    QVERIFY(StartaUtskrift(TypArbetslista));
    // With BaraPdf set in init the printer list is only the PDF printer.
    QCOMPARE(SkrivarLista(), QStringList{PdfSkrivare});
    QVERIFY(OppnaUtskrift(UtSkrivare));
    // Every line starts at the left margin column so text is not placed inside the page margin.
    const QString v = PT(VansterMarginal);
    SidNr = 1;
    NySida(UtSkrivare, {" ", v + "Namn" + PT(30) + "Adress", v + "Ett längre namn" + PT(30) + "Gata",
                        v + "Total" + M + PT(20), v + "Åke Östlund"});
    SidNr = 2;
    NySida(UtSkrivare, {v + "Andra sidan"});
    StangUtskrift(UtSkrivare);

    const QStringList sidor = PdfSidor(PdfFil);
    QCOMPARE(sidor.size(), 2);
    const QStringList rader = sidor[0].split('\n', Qt::SkipEmptyParts);
    const QStringList vantade{"Namn", "Ett längre namn", "Total", "Åke Östlund"};
    int i = 0;
    // Each expected text must be found on a later line than the one before it, so lines are kept
    // in order and none is lost.
    for (const QString &text : vantade) {
        while (i < rader.size() && !rader[i].contains(text)) ++i;
        QVERIFY2(i < rader.size(), qPrintable("missing or out of order: " + text));
        ++i;
    }
    // Extracted text is searched by character position: Adress and Gata share column 30 on paper,
    // so they start at the same index.
    const int adress = rader[0].indexOf("Adress");
    const int gata = rader[1].indexOf("Gata");
    // Adress must stand apart from Namn, not run into it.
    QVERIFY(adress > rader[0].indexOf("Namn") + 4);
    QCOMPARE(gata, adress);
    // The dash fill reaches paper as real dashes after Total.
    QVERIFY(rader[2].contains("Total---"));
    QVERIFY(sidor[1].contains("Andra sidan"));
}

void TestFunkprn::pdfKolumnerAtskilda_data()
{
    QTest::addColumn<QString>("rad");
    QTest::addColumn<QStringList>("ord");
    QTest::newRow("text before a column that fits keeps its place")
        << "Namn" + PT(30) + "Adress" << QStringList{"Namn", "Adress"};
    QTest::newRow("text ending just before a column gets a blank")
        << "Nummer" + PT(7) + "Förväntat" << QStringList{"Numme", "Förväntat"};
    QTest::newRow("text running into a column is cut one blank short of it")
        << "abcdef" + PT(3) + "g" << QStringList{"a", "g"};
    // Årgångar is cut before column 5 to "Årg" (5 − 2 characters) and Nummer before column 9 to
    // "Num" (9 − 5 − 1), leaving a blank before each column.
    QTest::newRow("three columns in a row") << "Årgångar" + PT(5) + "Nummer" + PT(9) + "Enhet"
                                            << QStringList{"Årg", "Num", "Enhet"};
}

// On paper a column keeps its place, and the text before it never runs into it.
void TestFunkprn::pdfKolumnerAtskilda()
{
    QFETCH(QString, rad);
    QFETCH(QStringList, ord);
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
    PdfFil = ut->filePath("kolumner.pdf");
    SattSkrivarFont(TypArbetslista);
    QVERIFY(StartaUtskrift(TypArbetslista));
    QVERIFY(OppnaUtskrift(UtSkrivare));
    SidNr = 1;
    NySida(UtSkrivare, {rad});
    StangUtskrift(UtSkrivare);

    // PdfOrdsidor gives each page's words with positions; PdfRad collects the words on the line of
    // the given word.
    const QList<PdfSida> sidor = PdfOrdsidor(PdfFil);
    QCOMPARE(sidor.size(), 1);
    QVERIFY(!sidor[0].ord.isEmpty());
    QCOMPARE(PdfRad(sidor[0], sidor[0].ord[0]), ord);
}

void TestFunkprn::pdfStannarVidKanten_data()
{
    QStringList langa;
    // Ord01 to Ord60 joined make 60 × 5 + 59 = 359 characters, more than fits on the page.
    for (int i = 1; i <= 60; ++i) langa << QString("Ord%1").arg(i, 2, 10, QChar('0'));
    // kolumn counts from the last column that starts on the page; no column code when efter is empty.
    QTest::addColumn<QString>("fore");
    QTest::addColumn<int>("kolumn");
    QTest::addColumn<QString>("efter");
    QTest::addColumn<QStringList>("synliga");
    QTest::newRow("a line longer than the page is drawn narrower, whole")
        << langa.join(' ') << 0 << QString() << QStringList{"Ord01", "Ord25", "Ord33", "Ord60"};
    QTest::newRow("text at a column near the edge keeps every character")
        << "Namn" << -3 << "Slutet1234567" << QStringList{"Namn", "Slutet1234567"};
    QTest::newRow("text at a column past the edge is drawn within it")
        << "Namn" << 2 << "Borta" << QStringList{"Namn", "Borta"};
    QTest::newRow("a dash fill wider than the page") << "Total" + M << 20 << QString() << QStringList{"Total---"};
}

// Nothing lies past the printable right edge of the page, and no character is lost: a
// line wider than the page is drawn narrower.
void TestFunkprn::pdfStannarVidKanten()
{
    QFETCH(QString, fore);
    QFETCH(int, kolumn);
    QFETCH(QString, efter);
    QFETCH(QStringList, synliga);
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
    PdfFil = ut->filePath("kant.pdf");
    SattSkrivarFont(TypArbetslista);
    QVERIFY(StartaUtskrift(TypArbetslista));
    QVERIFY(OppnaUtskrift(UtSkrivare));
    // Number of character columns the printable width holds; the kolumn values of the rows count
    // from this.
    const int sista = Skrivare()->width() / TeckenBredd;
    QString rad = PT(VansterMarginal) + fore;
    // kolumn -3 puts 13 characters 3 columns before the edge; kolumn 2 starts the text past the
    // edge.
    if (kolumn != 0) rad += PT(sista + kolumn) + efter;
    SidNr = 1;
    NySida(UtSkrivare, {rad});
    StangUtskrift(UtSkrivare);

    const QList<PdfSida> sidor = PdfOrdsidor(PdfFil);
    QCOMPARE(sidor.size(), 1);
    const QList<PdfOrd> &ord = sidor[0].ord;
    QVERIFY(!ord.isEmpty());
    // Every word must end within the printable right edge, with 0.5 point allowed for rounding in
    // the extracted positions.
    const double kant = SkrivbarHogerkant();
    QVERIFY2(kant < sidor[0].bredd, "the page has a right margin");
    double langst = 0;
    for (const PdfOrd &o : ord) {
        QVERIFY2(o.xMax <= kant + 0.5,
                 qPrintable(QString("%1 ends at %2, the edge is %3").arg(o.text).arg(o.xMax).arg(kant)));
        langst = qMax(langst, o.xMax);
    }
    const QStringList texter = PdfRad(sidor[0], ord[0]);
    // A word only needs to start with the expected text, since the dash row gives one word of
    // Total and dashes.
    for (const QString &s : synliga)
        QVERIFY2(std::any_of(texter.begin(), texter.end(), [&](const QString &t) { return t.startsWith(s); }),
                 qPrintable(s + " is missing: " + texter.join(' ')));
    // Reaching the edge, not stopping short of it: less than two characters short.
    const double tecken = TeckenBredd * 72.0 / SkrivarUpplosning;
    QVERIFY2(langst > kant - 2 * tecken, qPrintable(QString("ends at %1").arg(langst)));
}

void TestFunkprn::pdfUtanFilStartarInte()
{
    SattSkrivarFont(TypArbetslista);
    QVERIFY(StartaUtskrift(TypArbetslista));
    // With no PdfFil set and no way to ask for one, opening the PDF printer fails.
    QVERIFY(!OppnaUtskrift(UtSkrivare));
    QString foreslaget;
    // The asker gets the suggested name and returns an empty name, as when the user cancels, so
    // opening fails again.
    SattPdfFragare([&](const QString &namn) {
        foreslaget = namn;
        return QString();
    });
    UtskriftsNamn = "Lista";
    QVERIFY(!OppnaUtskrift(UtSkrivare));
    // The name suggested is UtskriftsNamn, unchanged.
    QCOMPARE(foreslaget, QString("Lista"));
    SattPdfFragare({});
    UtskriftsNamn.clear();
}

void TestFunkprn::avbrutetJobbSkriverIngenFil()
{
    PdfFil = ut->filePath("avbruten.pdf");
    SattSkrivarFont(TypArbetslista);
    QVERIFY(StartaUtskrift(TypArbetslista));
    QVERIFY(OppnaUtskrift(UtSkrivare));
    SidNr = 1;
    NySida(UtSkrivare, {"Sida 1"});
    // Stopping with UtAvbrytJobb throws away the started job, so the PDF file is never created.
    StangUtskrift(UtAvbrytJobb);
    QVERIFY(!QFile::exists(PdfFil));

    // The engine is ready for the next job.
    PdfFil = ut->filePath("nasta.pdf");
    // A new OppnaUtskrift works without another StartaUtskrift after a cancelled job.
    QVERIFY(OppnaUtskrift(UtSkrivare));
    NySida(UtSkrivare, {"Sida 1"});
    StangUtskrift(UtSkrivare);
    QVERIFY(QFileInfo(PdfFil).size() > 0);
}

void TestFunkprn::ingenSkrivare()
{
    SkrivarUrval = Skrivarurval::Inga;
    // MeddelandeLogg collects the message boxes shown while it lives, so their text and flags can
    // be checked.
    MeddelandeLogg logg;
    QVERIFY(SkrivarLista().isEmpty());
    // With no printer StartaUtskrift fails and shows one warning box.
    QVERIFY(!StartaUtskrift(TypArbetslista));
    QCOMPARE(logg.rutor.size(), 1);
    // The box text starts with one blank before the message.
    QCOMPARE(logg.rutor[0].text, ' ' + HamtaText(txIngenSkrivare));
    QCOMPARE(logg.rutor[0].flaggor, int(MB_ICONEXCLAMATION) + MB_OK);
}

void TestFunkprn::sidmatt()
{
    // The format settings are read, changed and written back, then StartaUtskrift reads them again
    // to set up the page.
    TUtskriftsFormat u;
    QVERIFY(LasSkrivUtskriftsformat(lsLas, u));
    u.Lista[2].MarginalTopp = 20;
    u.Lista[2].MarginalVanster = 25;
    u.Lista[2].MarginalBotten = 10;
    u.Lista[0].Layout = 2;
    u.Lista[0].EtikettBredd = 3;
    u.Lista[0].EtikettHojd = 14;
    QVERIFY(LasSkrivUtskriftsformat(lsSkriv, u));
    SattSkrivarFont(TypArbetslista);
    QVERIFY(StartaUtskrift(TypArbetslista));

    QVERIFY(QList<int>({75, 150, 300, 600, 1200}).contains(SkrivarUpplosning));
    QCOMPARE(Skrivare()->resolution(), SkrivarUpplosning);
    QVERIFY(RadHojd > 2);
    QVERIFY(TeckenBredd > 0);
    // MmTillEnhetX gives rows and MmTillEnhetY gives columns, so the top margin is in rows and the
    // left margin in columns.
    QCOMPARE(ToppMarginal, MmTillEnhetX(20));
    QCOMPARE(VansterMarginal, MmTillEnhetY(25));
    // Lines per page is the page height in rows minus the top and bottom margins in rows.
    QCOMPARE(RaderPerSida, Skrivare()->height() / RadHojd - MmTillEnhetX(20) - MmTillEnhetX(10));
    // The Layout, EtikettBredd and EtikettHojd of list 0 become CirkListTyp, EtikettBredd and
    // EtikettAntal.
    QCOMPARE(CirkListTyp, 2);
    QCOMPARE(EtikettBredd, 3);
    QCOMPARE(EtikettAntal, 14);
    QCOMPARE(MedelTeckenBredd(UtSkrivare), TeckenBredd);
    // For a text file widths count characters: the average width is 1 and "Åsa" is 3.
    QCOMPARE(MedelTeckenBredd(UtTextfil), 1);
    QCOMPARE(TextBredd(UtTextfil, "Åsa"), 3);
}

void TestFunkprn::skrivarindexUtanforListan_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("index 0") << 0;
    QTest::newRow("beyond the list") << 3;
    QTest::newRow("negative") << -1;
}

// An index of 0, past the list or negative is not used; the first printer, the PDF printer, is
// used in its place.
void TestFunkprn::skrivarindexUtanforListan()
{
    QFETCH(int, index);
    TUtskriftsFormat u;
    QVERIFY(LasSkrivUtskriftsformat(lsLas, u));
    u.Skrivare[0].SkrivarIndex = index;
    QVERIFY(LasSkrivUtskriftsformat(lsSkriv, u));
    SattSkrivarFont(TypArbetslista);
    QVERIFY(StartaUtskrift(TypArbetslista));
    QCOMPARE(SkrivarIndex(), 0);
    QCOMPARE(Skrivare()->outputFormat(), QPrinter::PdfFormat);
}

void TestFunkprn::mmTillEnhet_data()
{
    QTest::addColumn<int>("upplosning");
    QTest::addColumn<int>("radHojd");
    QTest::addColumn<int>("teckenBredd");
    QTest::addColumn<int>("mm");
    QTest::addColumn<int>("rader");
    QTest::addColumn<int>("kolumn");
    // 300 dpi, 15 mm gives 3 rows of 50 dots and column 8; the column is one more than the whole
    // characters that fit.
    QTest::newRow("300 dpi") << 300 << 50 << 25 << 15 << 3 << 8;
    QTest::newRow("1200 dpi") << 1200 << 200 << 100 << 20 << 4 << 10;
    QTest::newRow("no margin") << 600 << 100 << 50 << 0 << 0 << 1;
    // The expected values match 6 dots per mm at 150 dpi: 10 mm is 60 dots, 60 / 26 gives 2 rows
    // and 60 / 12 gives 5 characters, so column 6.
    QTest::newRow("150 dpi, 6 per mm truncates") << 150 << 26 << 12 << 10 << 2 << 6;
}

void TestFunkprn::mmTillEnhet()
{
    QFETCH(int, upplosning);
    QFETCH(int, radHojd);
    QFETCH(int, teckenBredd);
    QFETCH(int, mm);
    QFETCH(int, rader);
    QFETCH(int, kolumn);
    // MmTillEnhetX and MmTillEnhetY read these globals, so setting them here tests the maths
    // without a printer.
    SkrivarUpplosning = upplosning;
    RadHojd = radHojd;
    TeckenBredd = teckenBredd;
    QCOMPARE(MmTillEnhetX(mm), rader);
    QCOMPARE(MmTillEnhetY(mm), kolumn);
}

void TestFunkprn::sattSkrivarFont_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<int>("installning");
    QTest::newRow("claim letters on setup 2") << int(TypReklBrev) << 2;
    QTest::newRow("work lists on setup 1") << int(TypArbetslista) << 1;
}

void TestFunkprn::sattSkrivarFont()
{
    QFETCH(int, typ);
    QFETCH(int, installning);
    TUtskriftsFormat u;
    QVERIFY(LasSkrivUtskriftsformat(lsLas, u));
    u.Skrivare[1].FontNamn = "DejaVu Serif";
    u.Skrivare[1].FontStorlek = 14;
    // FontStil bit 1 is bold, 2 italic and 4 underline, as sattInstFont also shows.
    u.Skrivare[1].FontStil = 1 | 2;
    // FontFarg holds red in its low byte: 0x0000FF must come out as red, and 0x00FF00 in
    // sattInstFont as green.
    u.Skrivare[1].FontFarg = 0x0000FF;
    // Lista[typ].Skrivare is 1-based, so setup 2 is Skrivare[1], the one changed above.
    u.Lista[typ].Skrivare = installning;
    QVERIFY(LasSkrivUtskriftsformat(lsSkriv, u));

    SattSkrivarFont(typ);
    const TSkrivarInst &s = u.Skrivare[installning - 1];
    QCOMPARE(UtskriftsFont.family(), s.FontNamn);
    QCOMPARE(UtskriftsFont.pointSize(), s.FontStorlek);
    QCOMPARE(UtskriftsFont.bold(), bool(s.FontStil & 1));
    QCOMPARE(UtskriftsFont.italic(), bool(s.FontStil & 2));
    // Setup 1 keeps its stored colour, which here is expected to be black.
    QCOMPARE(UtskriftsFarg, installning == 2 ? QColor(Qt::red) : QColor(Qt::black));
}

void TestFunkprn::sattInstFont()
{
    QFont f(QString("Ett typsnitt med ett mycket långt namn"), 12);
    f.setBold(true);
    f.setUnderline(true);
    TSkrivarInst s;
    s.FontFarg = 0x00FF00;
    SattInstFont(s, f);
    // The font name is cut to 32 characters.
    QCOMPARE(s.FontNamn, QString("Ett typsnitt med ett mycket lång"));
    QCOMPARE(s.FontStorlek, 12);
    QCOMPARE(s.FontHojd, -50);
    QCOMPARE(s.FontStil, 1 | 4);
    // SattInstFont leaves the colour alone, since QFont holds none.
    QCOMPARE(s.FontFarg, 0x00FF00);
    QCOMPARE(HamtaInstFarg(s), QColor(Qt::green));
}

void TestFunkprn::foreslaFilnamn_data()
{
    QTest::addColumn<QString>("namn");
    QTest::addColumn<QString>("andelse");
    QTest::addColumn<QString>("vantat");
    QTest::newRow("a caption as it is") << "Tidskriftslista" << "txt" << "Tidskriftslista.txt";
    QTest::newRow("Swedish letters and blanks are kept") << "Förväntade nummer" << "pdf" << "Förväntade nummer.pdf";
    // Characters a file name cannot hold become blanks, and blank runs shrink to one.
    QTest::newRow("characters no file name may hold") << "Ankomst 1/2: \"A\" <B> | C?*\\" << "txt"
                                                       << "Ankomst 1 2 A B C.txt";
    QTest::newRow("control characters and runs of blanks") << "Lista\t\x01 \n  två" << "txt" << "Lista två.txt";
    // Dots and blanks at either end are removed.
    QTest::newRow("no leading or trailing dots") << " ..dold. " << "txt" << "dold.txt";
    // When nothing is left, or the name is empty, "Utskrift" is used.
    QTest::newRow("nothing left") << " / ? " << "pdf" << "Utskrift.pdf";
    QTest::newRow("empty") << "" << "txt" << "Utskrift.txt";
    // The name is cut to 64 characters before the extension is added.
    QTest::newRow("cut to 64 characters") << QString(70, 'x') << "txt" << QString(64, 'x') + ".txt";
}

void TestFunkprn::foreslaFilnamn()
{
    QFETCH(QString, namn);
    QFETCH(QString, andelse);
    QFETCH(QString, vantat);
    QCOMPARE(ForeslaFilnamn(namn, andelse), vantat);
}

QTEST_MAIN(TestFunkprn)
#include "tst_funkprn.moc"

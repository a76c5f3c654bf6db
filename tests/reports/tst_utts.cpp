/*
 * Tests the journal list report, which writes journals, their subjects, remarks and recipient
 * sections to a paged text file or a PDF. Each test builds its rows on a fresh Utskriftsmiljo. It
 * then runs TTidskriftslista::Kor and reads the result back page by page through Textfilsidor or
 * PdfSidor. init must set the global KopplingTs/KopplingPs slot maps before any run, because the
 * report takes journal and person fields through them. cleanup clears those maps again. The last
 * test drives the TfmUtTs form and checks that its journal boxes are filled only on the first
 * activation.
 */
#include "core/links/lankrader.h"
#include "core/print/funkprn.h"
#include "core/serials/cirkulationsordning.h"
#include "core/settings/deffiler.h"
#include "core/toolbox/funkts_u.h"
#include "reports/tfmutts.h"
#include "tests/fixtures/fastutskriftsstod.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/utskriftsstod.h"

#include <QComboBox>
#include <QRadioButton>
#include <QStandardPaths>
#include <QtTest>

namespace {

// A fixed day, so the date line of the page header is known ahead ("2026-03-15" in
// tidskriftsblock) and does not depend on the clock.
const QDate Idag(2026, 3, 15);

// Journal slots 1-5 in F3-F7; person slot 1 (room) in F3, slot 3 (unit) in F4.
void SattKopplingar()
{
    // Start from empty maps so no slot left over from an earlier test can still point at a field.
    KopplingTs = {};
    for (int s = 1; s <= 5; ++s) KopplingTs[s] = fTsReg::F3 + s - 1;
    KopplingPs = {};
    KopplingPs[1] = fPsReg::F3;
    KopplingPs[3] = fPsReg::F4;
}

// Every journal gets the same slot values: F3 "4", F4 "12", F5 "2" and F7 "KEMI", with F6 as the
// circulation field. They come back in the expected block as the values after T(230), T(231),
// T(232) and T(227), and the circulation value appears after T(233).
void LaggTillTs(const QString &id, const QString &titel, const QString &cirk = "0")
{
    LaggTill(Tidskrift{.TsId = id, .Titel = titel, .F3 = "4", .F4 = "12", .F5 = "2", .F6 = cirk, .F7 = "KEMI"});
}

QString T(int n)
{
    return HamtaText(n);
}

// Collects titles in page order and then line order. It keeps only lines that begin with the title
// label and a blank, and cuts off the label and the padding, so "<label> Alfa   " gives "Alfa".
QStringList Titlar(const QList<QStringList> &sidor)
{
    QStringList t;
    for (const QStringList &sida : sidor)
        for (const QString &rad : sida)
            if (rad.startsWith(T(txTitelEtikett) + ' ')) t << rad.mid(T(txTitelEtikett).size() + 1).trimmed();
    return t;
}

// The line count of the fullest page, or 0 when there are no pages. Tests compare it with
// RaderPerSida.
int LangstaSida(const QList<QStringList> &sidor)
{
    int langst = 0;
    for (const QStringList &s : sidor) langst = qMax(langst, int(s.size()));
    return langst;
}

}  // namespace

class TestUtTs : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tidskriftsblock();
    void urval_data();
    void urval();
    void namnintervall_data();
    void namnintervall();
    void sidaPerTidskrift();
    void tomtUrvalGerEnSida();
    void mottagaravsnittRymsPaSidan();
    void langaAnmarkningarFortsatterPaNastaSida();
    void pdfFil();
    void urvalFyllsEnGangPerOppning();

private:
    // Created anew in each init and dropped in cleanup, so no rows carry over between tests.
    std::unique_ptr<Utskriftsmiljo> miljo;
};

void TestUtTs::init()
{
    miljo = std::make_unique<Utskriftsmiljo>();
    // Checked before the maps are set, so a failed setup stops the test before anything is run.
    QVERIFY(miljo->ok());
    SattKopplingar();
}

void TestUtTs::cleanup()
{
    // The environment goes first and the global maps are cleared after it, leaving no slot mapping
    // behind for the next test.
    miljo.reset();
    KopplingTs = {};
    KopplingPs = {};
}

void TestUtTs::tidskriftsblock()
{
    // Circulation value "1" is what appears after T(233) in the expected block.
    LaggTillTs("7", "Kemisk tidskrift", "1");
    // The subject name is longer than its field: the block shows only "Kemi och kemitekn", so the
    // text ends before the id column at 59.
    LaggTill(Amne{.AmKod = "K", .Namn = "Kemi och kemiteknik i Norden"});
    LaggTill(TidskriftsAmne{.TsId = "7", .AmKod = "K"});
    LaggTill(Anmarkningsrad{.TsId = "7", .RadNr = "1", .RadText = "Bunden årgång"});
    LaggTill(Anmarkningsrad{.TsId = "7", .RadNr = "2", .RadText = "Hylla 4"});
    LaggTill(Person{.PsId = "AB", .Namn = "Berg, Anna", .F3 = "A12", .F4 = "Kemi"});
    LaggTill(Person{.PsId = "CD", .Namn = "Dahl, Carl", .F3 = "B7", .F4 = "Fysik"});
    // AB circulates on list 1 and also has an IH copy, while CD has a DI copy of 2 and gets the
    // return. Each of these lands in a different section of the block.
    LaggTill(Cirkulation{.PsId = "AB", .TsId = "7", .ListNr = "1"});
    LaggTill(Direktexemplar{.PsId = "CD", .TsId = "7", .Typ = "DI", .Antal = "2"});
    LaggTill(Direktexemplar{.PsId = "AB", .TsId = "7", .Typ = "IH", .Antal = "1"});
    LaggTill(Retur{.TsId = "7", .ExNr = "1", .Mottagare = "CD"});

    TTidskriftslista lista;
    lista.Idag = Idag;
    // Catches every message box shown during the run; the test ends by requiring that none
    // appeared.
    MeddelandeLogg logg;
    QCOMPARE(lista.Kor(UtTextfil), 1);
    const QList<QStringList> sidor = Textfilsidor(TextFilNamn);
    QCOMPARE(sidor.size(), 1);

    TPost ts;
    QVERIFY(SokPost(tbTsReg, ixPrimar, "7", ts));
    QStringList ordning;
    // The circulation order is built here the same way the report builds it, so the marking at
    // column 69 of AB's list line is compared with the real value and not a guess.
    ByggCirkulationslista("7", ts, ordning);
    QCOMPARE(ordning.size(), 1);
    const TCirkPost las = PackaUppCirkPost(ordning[0]);

    // Remark text starts one column after the remark label, and the second remark line is indented
    // to the same column.
    const int a = int(T(235).size()) + 1;
    const QStringList vantat = {
        Kolumnrad({{0, QString("Stadsbiblioteket").leftJustified(31) + ' ' + T(225).leftJustified(22)}, {70, "1"}}),
        Kolumnrad({{32, "2026-03-15"}}),
        "",
        "",
        Kolumnrad({{0, T(txTitelEtikett) + " Kemisk tidskrift"}}),
        Kolumnrad({{0, T(227) + " KEMI"}, {32, T(txAmnen) + ": Kemi och kemitekn"}, {59, T(txIdNrEtikett) + " 7"}}),
        "",
        Kolumnrad({{0, T(230) + " 4"}, {18, T(231) + " 12"}, {38, T(232) + " 2"}, {52, T(233) + " 1"}}),
        "",
        Kolumnrad({{0, T(235)}, {a, "Bunden årgång"}, {48, T(234)}}),
        Kolumnrad({{a, "Hylla 4"}}),
        "",
        T(236),
        "",
        T(txListrubrik) + " 1",
        QString(T(txListrubrik).size() + 2, '-'),
        Kolumnrad({{0, "AB"}, {13, "Berg, Anna"}, {46, "Kemi"}, {57, "A12"}, {69, las.markering}}),
        "",
        T(txDirektexemplar),
        QString(T(txDirektexemplar).size(), '-'),
        Kolumnrad({{0, "CD"}, {13, "Dahl, Carl"}, {46, "Fysik"}, {57, "B7"}, {69, "DI/2"}}),
        "",
        T(txInnehallsforteckning),
        QString(T(txInnehallsforteckning).size(), '-'),
        Kolumnrad({{0, "AB"}, {13, "Berg, Anna"}, {46, "Kemi"}, {57, "A12"}}),
        "",
        T(23),
        QString(T(23).size(), '-'),
        Kolumnrad({{0, "CD"}, {13, "Dahl, Carl"}, {46, "Fysik"}, {57, "B7"}}),
        QString(73, '-'),
    };
    // Lines are compared one by one up to the shorter length so the first differing line is
    // reported; the length check comes afterwards.
    for (qsizetype i = 0; i < qMin(sidor[0].size(), vantat.size()); ++i) QCOMPARE(sidor[0][i], vantat[i]);
    QCOMPARE(sidor[0].size(), vantat.size());
    QCOMPARE(logg.rutor.size(), 0);
}

void TestUtTs::namnintervall_data()
{
    QTest::addColumn<QString>("fran");
    QTest::addColumn<QString>("tom");
    QTest::addColumn<QString>("namn");
    QTest::addColumn<bool>("med");
    // Names whose first letter lies outside A–Z, and outside Latin letters altogether, must still
    // fall inside a range with both ends open.
    const char *namn[] = {"Škoda", "Œuvres", "Ÿ-tidningen", "Łódź", "Жизнь", "Ωmega"};
    for (const char *n : namn) QTest::addRow("open range holds %s", n) << "" << "" << QString::fromUtf8(n) << true;
    QTest::newRow("open end holds a name beyond Z") << "Kemi" << "" << "Ωmega" << true;
    QTest::newRow("case does not matter") << "kemisk" << "KEMISK TIDSKRIFT" << "Kemisk tidskrift" << true;
    // Swedish order puts Å before Ä before Ö, and all three after Z. That is why "Zoologi" falls
    // outside Å–Ö.
    QTest::newRow("Å before Ä") << "Å" << "Ä" << "Åbo tidning" << true;
    QTest::newRow("Ä between Å and Ö") << "Å" << "Ö" << "Ärlig" << true;
    QTest::newRow("Z before Å") << "Å" << "Ö" << "Zoologi" << false;
    QTest::newRow("beyond the end") << "A" << "K" << "Zoologi" << false;
}

// A name range holds what its boxes show between its ends, in Swedish order.
void TestUtTs::namnintervall()
{
    QFETCH(QString, fran);
    QFETCH(QString, tom);
    QFETCH(QString, namn);
    QFETCH(bool, med);
    // Av takes the two box texts as they stand; an empty text leaves that end of the range open.
    QCOMPARE(TNamnintervall::Av(fran, tom).Innehaller(namn), med);
}

void TestUtTs::urval_data()
{
    QTest::addColumn<QString>("fran");
    QTest::addColumn<QString>("till");
    QTest::addColumn<QStringList>("titlar");
    // A range end as the boxes show it: the title padded to 25 columns, then a backslash and the
    // journal id. Such an end still matches its whole title, so b..b yields just "Beta".
    const QString b = QString("Beta").leftJustified(25) + "\\2";
    const QString c = QString("gamma").leftJustified(25) + "\\3";
    QTest::newRow("both empty: every journal") << "" << "" << QStringList{"Alfa", "Beta", "gamma", "Östra"};
    QTest::newRow("from only") << b << "" << QStringList{"Beta", "gamma", "Östra"};
    QTest::newRow("to only, case ignored") << "" << c << QStringList{"Alfa", "Beta", "gamma"};
    QTest::newRow("one title") << b << b << QStringList{"Beta"};
    // With the ends reversed nothing matches, so Kor returns 0 and no titles are written.
    QTest::newRow("range upside down") << c << b << QStringList{};
}

void TestUtTs::urval()
{
    QFETCH(QString, fran);
    QFETCH(QString, till);
    QFETCH(QStringList, titlar);
    LaggTillTs("1", "Alfa");
    LaggTillTs("2", "Beta");
    LaggTillTs("3", "gamma");
    LaggTillTs("4", "Östra");
    TTidskriftslista lista;
    lista.Urval = TNamnintervall::Av(fran, till);
    // Kor returns the number of journals written, which must match the titles found in the file.
    QCOMPARE(lista.Kor(UtTextfil), int(titlar.size()));
    QCOMPARE(Titlar(Textfilsidor(TextFilNamn)), titlar);
}

void TestUtTs::sidaPerTidskrift()
{
    LaggTillTs("1", "Alfa");
    LaggTillTs("2", "Beta");
    LaggTillTs("3", "Gamma");
    TTidskriftslista lista;
    // Setting Sidbyte to 2 gives each journal its own page; the loop below checks both the page
    // number and the single title on each page.
    lista.Sidbyte = 2;
    QCOMPARE(lista.Kor(UtTextfil), 3);
    const QList<QStringList> sidor = Textfilsidor(TextFilNamn);
    QCOMPARE(sidor.size(), 3);
    for (int s = 0; s < 3; ++s) {
        // The first line of every page ends with that page's number, counting from 1.
        QVERIFY2(sidor[s][0].endsWith(' ' + QString::number(s + 1)), qPrintable(sidor[s][0]));
        QCOMPARE(Titlar({sidor[s]}).size(), 1);
    }
}

void TestUtTs::tomtUrvalGerEnSida()
{
    TTidskriftslista lista;
    // With no journals at all, Kor returns 0 but one page of three lines is still written.
    QCOMPARE(lista.Kor(UtTextfil), 0);
    const QList<QStringList> sidor = Textfilsidor(TextFilNamn);
    QCOMPARE(sidor.size(), 1);
    QCOMPARE(sidor[0].size(), 3);
}

void TestUtTs::mottagaravsnittRymsPaSidan()
{
    // Three recipient sections a journal: their three heading lines each
    // count, so no page holds more lines than it can.
    LaggTill(Person{.PsId = "P", .Namn = "Person"});
    // Twelve journals, each with a DB copy, an IH copy and a return, so each has three recipient
    // sections. Together they cannot fit on one page.
    for (int i = 1; i <= 12; ++i) {
        const QString id = QString::number(i);
        LaggTillTs(id, QString("Titel %1").arg(i, 2, 10, QChar('0')));
        LaggTill(Direktexemplar{.PsId = "P", .TsId = id, .Typ = "DB", .Antal = "1"});
        LaggTill(Direktexemplar{.PsId = "P", .TsId = id, .Typ = "IH", .Antal = "1"});
        LaggTill(Retur{.TsId = id, .ExNr = "1", .Mottagare = "P"});
    }
    TTidskriftslista lista;
    QCOMPARE(lista.Kor(UtTextfil), 12);
    const QList<QStringList> sidor = Textfilsidor(TextFilNamn);
    QVERIFY(sidor.size() > 1);
    // The message prints the longest page's line count when a page overflows.
    QVERIFY2(LangstaSida(sidor) <= RaderPerSida, qPrintable(QString::number(LangstaSida(sidor))));
    QCOMPARE(Titlar(sidor).size(), 12);
}

void TestUtTs::langaAnmarkningarFortsatterPaNastaSida()
{
    LaggTillTs("1", "Lang");
    // Far more remark lines than one page holds, so the remarks of a single journal must run over
    // onto later pages.
    const int antal = 150;
    for (int i = 1; i <= antal; ++i)
        LaggTill(Anmarkningsrad{.TsId = "1", .RadNr = QString::number(i), .RadText = "Rad " + QString::number(i)});
    TTidskriftslista lista;
    QCOMPARE(lista.Kor(UtTextfil), 1);
    const QList<QStringList> sidor = Textfilsidor(TextFilNamn);
    QVERIFY(sidor.size() >= 2);
    QVERIFY(LangstaSida(sidor) <= RaderPerSida);
    QStringList rader;
    for (int s = 0; s < sidor.size(); ++s) {
        // Every continuation page repeats the header, which starts with the library name and ends
        // with the page number.
        QVERIFY2(sidor[s][0].startsWith("Stadsbiblioteket"), qPrintable(sidor[s][0]));
        QVERIFY(sidor[s][0].endsWith(' ' + QString::number(s + 1)));
        for (const QString &r : sidor[s])
            if (r.contains("Rad ")) rader << r.mid(r.indexOf("Rad ")).trimmed();
    }
    QCOMPARE(rader.size(), antal);
    QCOMPARE(rader.last(), QString("Rad %1").arg(antal));
}

void TestUtTs::pdfFil()
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
    LaggTillTs("1", "Alfa");
    LaggTillTs("2", "Beta");
    TTidskriftslista lista;
    // UtSkrivare sends the same report to PdfFil, and here both journals fit on its one page.
    QCOMPARE(lista.Kor(UtSkrivare), 2);
    const QStringList sidor = PdfSidor(PdfFil);
    QCOMPARE(sidor.size(), 1);
    QVERIFY(sidor[0].contains(T(txTitelEtikett) + " Alfa"));
    QVERIFY(sidor[0].contains(T(txTitelEtikett) + " Beta"));
}

void TestUtTs::urvalFyllsEnGangPerOppning()
{
    LaggTillTs("1", "Alfa");
    LaggTillTs("2", "Beta");
    TfmUtTs fm;
    // The form's object name and title are checked before activation.
    QCOMPARE(fm.objectName(), QString("fmUtTs"));
    QCOMPARE(fm.windowTitle(), T(220));
    // The first activation fills cbTsFrom from the two journals present at that time.
    fm.FormActivate();
    QCOMPARE(fm.cbTsFrom->count(), 2);
    fm.cbTsFrom->setCurrentIndex(1);
    fm.rbClick(fm.rbJa);
    LaggTillTs("3", "Gamma");
    // A second activation after a third journal is added leaves the box at two entries and keeps
    // the chosen index, so filling happens once per opening.
    fm.FormActivate();
    QCOMPARE(fm.cbTsFrom->count(), 2);
    QCOMPARE(fm.cbTsFrom->currentIndex(), 1);
    MeddelandeLogg logg;
    // Printing to file stores the count of the last run in SenastAntal and reports it in one
    // message box, as " 2 " followed by T(222).
    fm.bnUtskriftClick(fm.acFil);
    QCOMPARE(fm.SenastAntal(), 2);
    QCOMPARE(Textfilsidor(TextFilNamn).size(), 2);
    QCOMPARE(Texter(logg), QStringList{" 2 " + T(222)});
}

QTEST_MAIN(TestUtTs)
#include "tst_utts.moc"

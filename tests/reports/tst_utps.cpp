/*
 * Tests the per-person circulation list (TPersonlista) and its form (TfmUtPs) against a seeded
 * register of journals, people, circulation rows, direct copies and e-mail addresses. Each test
 * seeds data through the anonymous-namespace helpers, runs the list to a text file, the screen or
 * the printer, and reads back the text-file pages or the stored list rows (tbPsLista, type "T").
 * The slot mappings and ComGlo.CirkPris are set in init and reset in cleanup, so every test starts
 * from the same configuration. People who have an address are written as list rows instead of
 * paper, and the tests check both sides of that split.
 */
#include "core/links/lankrader.h"
#include "core/print/funkprn.h"
#include "core/serials/cirkulationsordning.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/funkts_u.h"
#include "mail_intranet/byggmail.h"
#include "reports/tfmutps.h"
#include "tests/fixtures/fastutskriftsstod.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/smtpserver.h"
#include "tests/fixtures/utskriftsstod.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

namespace {

// Fixed run date passed to the list, so headings and stored row dates do not depend on the clock.
const QDate Idag(2026, 3, 15);

// Shorthand for a localized text by number; the tests compare against these texts rather than
// literal wording.
QString T(int n)
{
    return HamtaText(n);
}

// Person slots 1-4 in F3-F6 (room, title, unit, department); journal slot 3
// (expected) in F5, slot 4 (circulating) in F6, slot 6 (price) in F8.
void SattKopplingar()
{
    KopplingPs = {};
    // Assumes fPsReg::F3..F6 are consecutive, so slot s maps to F3 + s - 1: slot 1 to F3, and slot
    // 4 to F6.
    for (int s = 1; s <= 4; ++s) KopplingPs[s] = fPsReg::F3 + s - 1;
    KopplingTs = {};
    KopplingTs[3] = fTsReg::F5;
    KopplingTs[4] = fTsReg::F6;
    KopplingTs[6] = fTsReg::F8;
}

// Fills F3-F5 with "R", "T" and "E" plus the id, so the expected person block can show values such
// as "RA", "TA" and "EA". The e-mail row is added only when an address is given.
void LaggTillPs(const QString &id, const QString &namn, const QString &avd = {}, const QString &epost = {})
{
    LaggTill(Person{.PsId = id, .Namn = namn, .F3 = "R" + id, .F4 = "T" + id, .F5 = "E" + id, .F6 = avd});
    // A "PS"-owned Url of type "M" is what makes a person count as e-mailed in the tests below.
    if (!epost.isEmpty()) LaggTill(Url{.Agare = "PS", .Id = id, .Typ = "M", .Nr = "1", .Adress = epost});
}

// Journal 1: two circulating copies at 100; A and B on list 1, C on list 2.
void LaggTillCirkulation()
{
    // F5 is the expected count, F6 the circulating copies and F8 the price, as mapped in
    // SattKopplingar. Journal 2 has no price and journal 3 has no circulating copies, only A's two
    // direct copies.
    LaggTill(Tidskrift{.TsId = "1", .Titel = "Kemisk tidskrift", .F5 = "3", .F6 = "2", .F8 = "100"});
    LaggTill(Tidskrift{.TsId = "2", .Titel = "Gratisbladet", .F5 = "1", .F6 = "1", .F8 = ""});
    LaggTill(Tidskrift{.TsId = "3", .Titel = "Direkt", .F5 = "1", .F6 = "0", .F8 = "40"});
    // Department codes differ in case ("KEMI1" and "kemi2") so the grouping tests can show that
    // the comparison ignores case.
    LaggTillPs("A", "Andersson, Anna", "KEMI1");
    LaggTillPs("B", "Berg, Bo", "kemi2");
    LaggTillPs("C", "Carlsson, Cilla", "FYS");
    LaggTill(Cirkulation{.PsId = "A", .TsId = "1", .ListNr = "1"});
    LaggTill(Cirkulation{.PsId = "B", .TsId = "1", .ListNr = "1"});
    LaggTill(Cirkulation{.PsId = "C", .TsId = "1", .ListNr = "2"});
    LaggTill(Cirkulation{.PsId = "A", .TsId = "2", .ListNr = "1"});
    LaggTill(Direktexemplar{.PsId = "A", .TsId = "3", .Typ = "DI", .Antal = "2"});
}

// Collects person names in print order from every page. A name line starts with text 251 and a
// space, and left(54) cuts off the id label that starts at column 55.
QStringList Personer(const QList<QStringList> &sidor)
{
    QStringList namn;
    for (const QStringList &sida : sidor)
        for (const QString &rad : sida)
            if (rad.startsWith(T(251) + ' ')) namn << rad.left(54).mid(T(251).size() + 1).trimmed();
    return namn;
}

// Walks list rows of one type in secondary-index order and renders each as "id|date|sent". The
// sent field is trimmed, so an unsent row ends with '|'.
QStringList Listrader(const QString &typ)
{
    QStringList rader;
    GaIgenomPoster(tbPsLista, ixSekundar, typ, [&](const TPost &p) {
        rader << p[fPsLista::PsId] + '|' + p[fPsLista::Datum] + '|' + p[fPsLista::Skickad].trimmed();
        return true;
    });
    return rader;
}

QString Listtext(const QString &psId, const QString &typ)
{
    TPost p;
    // Returns an empty string when no row exists for the (person, type) key.
    return SokPost(tbPsLista, ixPrimar, Nyckel(psId, typ), p) ? p[fPsLista::ListText] : QString();
}

// The cost column of the person's "C" line of journal `tsId`.
QString Kostnad(const QList<QStringList> &sidor, const QString &person, const QString &tsId)
{
    // Tracks which person's block is current by watching name lines, so a journal line is matched
    // only inside the wanted person's block.
    QString aktuell;
    for (const QStringList &sida : sidor)
        for (const QString &rad : sida) {
            if (rad.startsWith(T(251) + ' ')) aktuell = rad.left(54).mid(T(251).size() + 1).trimmed();
            // The cost is taken as the last space-separated field of the line that starts with
            // "<tsId>#".
            if (aktuell == person && rad.startsWith(tsId + '#')) return rad.split(' ', Qt::SkipEmptyParts).last();
        }
    return {};
}

}  // namespace

// Qt Test fixture; each private slot is one test, and the _data slots supply rows for the slot of
// the same name.
class TestUtPs : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void personblock();
    void kostnad_data();
    void kostnad();
    void avdelningsgrupperSkrivsEnGang_data();
    void avdelningsgrupperSkrivsEnGang();
    void epostGerRadOchIngetPapper();
    void skarmenRorIngaRader();
    void epostInnehallerBaraPersonensBlock();
    void allaEpostadeAvbryterUtskriften();
    void batchenLevererarBlocket();
    void formularet();
    void urvaletsRubriker_data();
    void urvaletsRubriker();

private:
    // Recreated in init and destroyed in cleanup, so each test gets an empty register and fresh
    // output files.
    std::unique_ptr<Utskriftsmiljo> miljo;
};

void TestUtPs::init()
{
    miljo = std::make_unique<Utskriftsmiljo>();
    QVERIFY(miljo->ok());
    SattKopplingar();
    // Turned on per test and set back to 0 in cleanup, so the setting does not carry over to other
    // test programs.
    ComGlo.CirkPris = 1;
}

void TestUtPs::cleanup()
{
    miljo.reset();
    KopplingTs = {};
    KopplingPs = {};
    ComGlo.CirkPris = 0;
}

void TestUtPs::personblock()
{
    LaggTillCirkulation();
    TPersonlista lista;
    lista.Idag = Idag;
    // Selection from A to A, so only A's block is printed and Kor returns 1.
    lista.Urval = TNamnintervall::Av("Andersson, Anna", "Andersson, Anna");
    lista.Fritext = {"Kontrollera listan.", "Tack!"};
    QCOMPARE(lista.Kor(UtTextfil), 1);
    const QList<QStringList> sidor = Textfilsidor(TextFilNamn);
    QCOMPARE(sidor.size(), 1);
    const QString pr = T(328);
    // Builds a separator: the text, two spaces, then dashes out to the given width.
    const auto streck = [](const QString &text, int bredd) { return (text + "  ").leftJustified(bredd, '-'); };
    // A's direct-copy line: journal 3 and the two copies; the test appends the unit price 40.00
    // and the total 80.00.
    const QString d = "3        " + QString(" Direkt").leftJustified(41) + "  2";
    const QStringList vantat = {
        Kolumnrad({{0, QString("Stadsbiblioteket").leftJustified(31) + ' ' + T(258).leftJustified(22)}, {70, "1"}}),
        Kolumnrad({{32, "2026-03-15"}}),
        "",
        "",
        Kolumnrad({{0, T(251) + " Andersson, Anna"}, {55, T(txIdNrEtikett) + " A"}}),
        Kolumnrad({{0, T(253) + " RA"}, {27, T(254) + " TA"}, {49, T(255) + " EA"}}),
        "",
        "Kontrollera listan.",
        "Tack!",
        "",
        Kolumnrad({{10, T(256)}}),
        "--------  " + streck(T(266), 61 - pr.size()) + "  " + pr,
        QString("1#1").leftJustified(10) + QString("Kemisk tidskrift").leftJustified(52) + "      66.67",
        QString("2#1").leftJustified(10) + QString("Gratisbladet").leftJustified(52) + "       0.00",
        "--------  " + streck(T(txDirektexemplar), 37) + "  " + T(269),
        d + "     40.00     80.00",
        ("--------  " + T(txSumma) + ' ').leftJustified(73, '-'),
        QString(10, ' ') + T(266).leftJustified(33) + "         2" + QString(10, ' ') + "     66.67",
        QString(10, ' ') + T(txDirektexemplar).leftJustified(33) + "         1     40.00     80.00",
        QString(73, '='),
        "",
    };
    // Compares line by line before comparing sizes, so a failure names the first differing line
    // instead of only a length mismatch.
    for (qsizetype i = 0; i < qMin(sidor[0].size(), vantat.size()); ++i) QCOMPARE(sidor[0][i], vantat[i]);
    QCOMPARE(sidor[0].size(), vantat.size());
}

void TestUtPs::kostnad_data()
{
    QTest::addColumn<bool>("exakt");
    QTest::addColumn<QString>("person");
    QTest::addColumn<QString>("tsId");
    QTest::addColumn<QString>("kostnad");
    // Uniform pricing spreads the copies over all readers, giving 100 × 2 / 3 = 66.67. Exact
    // pricing gives each list the full price, split among that list's readers: 100 / 2 = 50.00 on
    // list 1, and 100.00 for C, who is alone on list 2.
    QTest::newRow("uniform: two copies over three readers") << false << "Berg, Bo" << "1" << "66.67";
    QTest::newRow("exact: the price over the two of list 1") << true << "Berg, Bo" << "1" << "50.00";
    QTest::newRow("exact: alone on list 2 carries the price") << true << "Carlsson, Cilla" << "1" << "100.00";
    QTest::newRow("no price costs nothing") << false << "Andersson, Anna" << "2" << "0.00";
    QTest::newRow("no price costs nothing, exact") << true << "Andersson, Anna" << "2" << "0.00";
}

void TestUtPs::kostnad()
{
    QFETCH(bool, exakt);
    QFETCH(QString, person);
    QFETCH(QString, tsId);
    QFETCH(QString, kostnad);
    LaggTillCirkulation();
    TPersonlista lista;
    lista.Exakt = exakt;
    // With no selection all three seeded people are printed.
    QCOMPARE(lista.Kor(UtTextfil), 3);
    QCOMPARE(Kostnad(Textfilsidor(TextFilNamn), person, tsId), kostnad);
}

void TestUtPs::avdelningsgrupperSkrivsEnGang_data()
{
    QTest::addColumn<QStringList>("koder");
    QTest::addColumn<int>("niva");
    QTest::addColumn<QStringList>("personer");
    // At level 4 the codes are compared on their first four characters upper-cased, so "KEMI1" and
    // "kemi2" both become "KEMI" and form one group. The expected order follows the order of the
    // codes given, with each group printed only once.
    QTest::newRow("codes sharing four upper-cased characters form one group")
        << QStringList{"FYS", "KEMI1", "kemi2"} << 4 << QStringList{"Carlsson, Cilla", "Andersson, Anna", "Berg, Bo"};
    QTest::newRow("the group prints once whatever the order")
        << QStringList{"KEMI1", "FYS", "kemi2"} << 4 << QStringList{"Andersson, Anna", "Berg, Bo", "Carlsson, Cilla"};
    QTest::newRow("the whole code keeps them apart")
        << QStringList{"KEMI1"} << 5 << QStringList{"Andersson, Anna"};
}

void TestUtPs::avdelningsgrupperSkrivsEnGang()
{
    QFETCH(QStringList, koder);
    QFETCH(int, niva);
    QFETCH(QStringList, personer);
    LaggTillCirkulation();
    TPersonlista lista;
    lista.PerAvdelning = true;
    lista.Niva = niva;
    lista.Grupper = Avdelningsgrupper(koder, niva);
    // Kor returns the number of people written, which must match the expected list.
    QCOMPARE(lista.Kor(UtTextfil), int(personer.size()));
    QCOMPARE(Personer(Textfilsidor(TextFilNamn)), personer);
}

void TestUtPs::epostGerRadOchIngetPapper()
{
    LaggTillCirkulation();
    // Only B has an address, so B is stored as an unsent list row and left out of the paper
    // output.
    LaggTill(Url{.Agare = "PS", .Id = "B", .Typ = "M", .Nr = "1", .Adress = "bo@x.se"});
    TPersonlista lista;
    lista.Idag = Idag;
    QCOMPARE(lista.Kor(UtTextfil), 3);
    QCOMPARE(lista.Epostade(), 1);
    const QList<QStringList> sidor = Textfilsidor(TextFilNamn);
    QCOMPARE(Personer(sidor), QStringList({"Andersson, Anna", "Carlsson, Cilla"}));
    // Printed pages are numbered without the mailed one.
    QCOMPARE(sidor.size(), 2);
    // The second printed page carries page number 2: the mailed person uses no page number.
    QVERIFY(sidor[1][0].endsWith(" 2"));
    QCOMPARE(Listrader("T"), QStringList{"B|20260315|"});
    // The stored text uses CRLF line ends and contains only B's block, with B's own name line.
    const QStringList text = Listtext("B", "T").split("\r\n");
    QVERIFY(text.contains(Kolumnrad({{0, T(251) + " Berg, Bo"}, {55, T(txIdNrEtikett) + " B"}})));
    QVERIFY(!Listtext("B", "T").contains("Andersson"));
}

void TestUtPs::skarmenRorIngaRader()
{
    LaggTillCirkulation();
    LaggTill(Url{.Agare = "PS", .Id = "B", .Typ = "M", .Nr = "1", .Adress = "bo@x.se"});
    // A pre-existing row for Q tests that a screen run leaves stored rows untouched.
    SparaListrad("Q", "T", Idag, {"gammal"});
    TPersonlista lista;
    // Screen output mails no one (Epostade is 0) even though B has an address, and Q's row and
    // text remain as they were.
    QCOMPARE(lista.Kor(UtSkarm), 3);
    QCOMPARE(lista.Epostade(), 0);
    QCOMPARE(Listrader("T"), QStringList{"Q|20260315|"});
    QCOMPARE(Listtext("Q", "T"), QString("gammal"));
}

void TestUtPs::epostInnehallerBaraPersonensBlock()
{
    // Continuous pages: Anna waits for paper when Bo, who has an address, is
    // reached; Cilla, last, is mailed too and is not mailed a second time.
    LaggTillCirkulation();
    LaggTill(Url{.Agare = "PS", .Id = "B", .Typ = "M", .Nr = "1", .Adress = "bo@x.se"});
    LaggTill(Url{.Agare = "PS", .Id = "C", .Typ = "M", .Nr = "1", .Adress = "cilla@x.se"});
    TPersonlista lista;
    lista.Idag = Idag;
    // Continuous pages: several people share a page, so each mailed text must be cut out of the
    // shared page buffer.
    lista.SidaPerPerson = false;
    QCOMPARE(lista.Kor(UtTextfil), 3);
    QCOMPARE(lista.Epostade(), 2);
    const QList<QStringList> sidor = Textfilsidor(TextFilNamn);
    QCOMPARE(sidor.size(), 1);
    QCOMPARE(Personer(sidor), QStringList{"Andersson, Anna"});
    QCOMPARE(Listrader("T"), QStringList({"B|20260315|", "C|20260315|"}));
    for (const QString &id : {"B", "C"}) {
        const QString text = Listtext(id, "T");
        QVERIFY2(!text.contains("Andersson"), qPrintable(text));
        // Each mailed text holds exactly one name line, its own.
        QCOMPARE(text.count(T(251) + ' '), 1);
    }
    QVERIFY(Listtext("C", "T").contains("Carlsson, Cilla"));
}

void TestUtPs::allaEpostadeAvbryterUtskriften()
{
    // Only person B, who has an address, is seeded, so every person is mailed and nothing reaches
    // paper.
    LaggTill(Tidskrift{.TsId = "1", .Titel = "Kemisk tidskrift", .F6 = "1", .F8 = "100"});
    LaggTillPs("B", "Berg, Bo", "", "bo@x.se");
    TPersonlista lista;
    // Kor still counts B, but no pages are produced and no PDF file is created, while B's list row
    // is stored.
    QCOMPARE(lista.Kor(UtSkrivare), 1);
    QCOMPARE(lista.Sidor(), 0);
    QVERIFY(!QFile::exists(PdfFil));
    QCOMPARE(Listrader("T").size(), 1);
}

void TestUtPs::batchenLevererarBlocket()
{
    SmtpServer server;
    // The test depends on the local SMTP fixture being available.
    KRAV_SMTPSERVER(server);
    ComGlo.SMTPServer = server.adress();
    ComGlo.EMail = "bibliotek@x.se";
    LaggTillCirkulation();
    LaggTill(Url{.Agare = "PS", .Id = "B", .Typ = "M", .Nr = "1", .Adress = "bo@x.se"});
    TPersonlista lista;
    lista.Idag = Idag;
    QCOMPARE(lista.Kor(UtTextfil), 3);
    const QString text = Listtext("B", "T");
    MeddelandeLogg logg;
    // Sends the collected unsent "T" rows; one message is accepted, addressed to B.
    const TBatchResultat r = SkickaBatch(bsPersonlista, "T", SamlaObjekt(bsPersonlista, "T"));
    QCOMPARE(r.Accepterade, 1);
    const QList<QJsonObject> m = server.meddelanden();
    QCOMPARE(m.size(), 1);
    QCOMPARE(m[0]["till"].toArray(), QJsonArray{"bo@x.se"});
    const QString mottaget = m[0]["text"].toString().replace("\r\n", "\n");
    // Line ends are normalized on both sides before the stored text is looked for in the received
    // body.
    QVERIFY2(mottaget.contains(QString(text).replace("\r\n", "\n").trimmed()), qPrintable(mottaget));
    const QStringList rader = Listrader("T");
    QCOMPARE(rader.size(), 1);
    // After delivery the sent field is filled, so the row no longer ends with '|'.
    QVERIFY(!rader[0].endsWith('|'));
}

void TestUtPs::formularet()
{
    LaggTillCirkulation();
    // D has no department, so the department box lists only the three seeded codes.
    LaggTillPs("D", "Dahl, Dan");
    // Pre-seeds the file that the form loads as its free text; the test later checks that it is
    // written back.
    SkrivAnsiRader(HamtaKatalog(kgLokala) + "perli.dat", {"Hej", "då"});
    {
        TfmUtPs fm;
        fm.FormActivate();
        QCOMPARE(fm.meText->toPlainText(), QString("Hej\ndå"));
        // One entry for each of the four people A-D.
        QCOMPARE(fm.cbPsFrom->count(), 4);
        QStringList avd;
        for (int i = 0; i < fm.cbAvdFrom->count(); ++i) avd << fm.cbAvdFrom->itemText(i);
        // A blank 11-space entry comes first, then the distinct department codes.
        QCOMPARE(avd, QStringList({QString(11, ' '), "FYS", "KEMI1", "kemi2"}));
        QCOMPARE(fm.seRedNiva->value(), 5);
        // The level box is enabled only while the department radio button is checked.
        QVERIFY(!fm.seRedNiva->isEnabled());
        fm.rbAvd->setChecked(true);
        QVERIFY(fm.seRedNiva->isEnabled());
        fm.seRedNiva->setValue(4);
        fm.cbAvdFrom->setCurrentIndex(2);
        fm.FormActivate();
        // A second FormActivate keeps the department chosen by the user instead of reloading the
        // box.
        QCOMPARE(fm.cbAvdFrom->currentIndex(), 2);
        fm.meText->setPlainText("Ny text");
        MeddelandeLogg logg;
        fm.bnUtskriftClick(fm.acFil);
        // The selection set above prints two people, and the closing message carries that count
        // together with a zero beside the e-mail text.
        QCOMPARE(fm.SenastAntal(), 2);
        QCOMPARE(Texter(logg), QStringList{" 2 " + T(576) + " 0 " + T(txViaEpost)});
        fm.show();
        fm.hide();
    }
    // After the form is destroyed at the end of the block, the file holds the edited free text.
    QCOMPARE(LasAnsiRader(HamtaKatalog(kgLokala) + "perli.dat"), QStringList{"Ny text"});
}

void TestUtPs::urvaletsRubriker_data()
{
    QTest::addColumn<bool>("avdelning");
    QTest::addColumn<int>("fran");
    QTest::addColumn<int>("till");
    // Caption text numbers for the From and To labels in each selection mode.
    QTest::newRow("by person: the person boxes") << false << 416 << 473;
    QTest::newRow("by department: the department boxes") << true << 792 << 793;
}

// The selection shows the pair of boxes it uses, under captions that name
// them, and the level has its caption.
void TestUtPs::urvaletsRubriker()
{
    QFETCH(bool, avdelning);
    QFETCH(int, fran);
    QFETCH(int, till);
    TfmUtPs fm;
    fm.show();
    // Waits until the window is shown, because isVisible below is true only for widgets of a shown
    // window.
    QVERIFY(QTest::qWaitForWindowExposed(&fm));
    (avdelning ? fm.rbAvd : fm.rbPerson)->setChecked(true);
    QCOMPARE(fm.lbPsFrom->text(), T(fran));
    QCOMPARE(fm.lbPsTom->text(), T(till));
    QVERIFY(!T(fran).isEmpty() && !T(till).isEmpty());
    QCOMPARE(fm.cbAvdFrom->isVisible(), avdelning);
    QCOMPARE(fm.cbAvdTom->isVisible(), avdelning);
    QCOMPARE(fm.cbPsFrom->isVisible(), !avdelning);
    QCOMPARE(fm.cbPsTom->isVisible(), !avdelning);
    QCOMPARE(fm.seRedNiva->isEnabled(), avdelning);
    auto *niva = fm.findChild<QLabel *>("lbRedNiva");
    QVERIFY(niva);
    // The level caption is found by object name, since the test has no member pointer to it.
    QCOMPARE(niva->text(), T(791));
}

QTEST_MAIN(TestUtPs)
#include "tst_utps.moc"

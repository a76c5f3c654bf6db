/*
 * Tests the demand workflow: choosing overdue or already demanded loans, printing demand letters
 * from a template, and recording each demand on its loan row. Before each test, init builds a
 * fresh installation with two journals, two persons, their circulation and direct-copy rows, and
 * three open loans, one of them to a borrower outside the register. It also writes a demand
 * template whose placeholders are built from catalogue codes. The tests select rows with
 * ListaKrav, turn them into key texts, and pass those to TKravUtskrift::Kor after Forbered. They
 * then read the text file back page by page and check KravDatum and AntalKrav in tbTsLan. cleanup
 * undoes the printer and text-file globals that init sets.
 */
#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/print/funkprn.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/templates/brevmall.h"
#include "core/templates/mallfalt.h"
#include "core/toolbox/overforpost.h"
#include "core/toolbox/strangrutiner.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"
#include "tests/fixtures/utskriftsstod.h"
#include "workflow/krav.h"
#include "workflow/lan.h"
#include "workflow/tfmkrav.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Fixed "today" so due dates compare the same on every run: the loan due 20240514 is overdue,
// while the loan due on Idag is not.
const QString Idag = QStringLiteral("20240615");

// Gives a placeholder exactly `bredd` characters wide when the code fits: for example, Plats("AB",
// 6) gives "<AB  >". leftJustified does not cut here, so a longer code gives a wider placeholder.
QString Plats(const QString &kod, int bredd)
{
    return '<' + kod.leftJustified(bredd - 2, u' ') + '>';
}

// The code of a register field as the catalogue names it.
QString Kod(int reg, int falt)
{
    // The field's position in the group's field list picks its name. If `falt` is not in the list,
    // indexOf gives -1 and value(-1) gives an empty name, so the code ends in a bare '.'.
    const TRegistergrupp g = LasRegistergrupp(reg);
    return RegisterKod(reg) + '.' + TrimHoger(g.Namn.value(g.Falt.indexOf(falt)));
}

// Writes demand template 1. The copies exist because LasSkrivBrevmall takes its description and
// lines by non-const reference. A failed QVERIFY only leaves this helper, but Qt still records the
// failure.
void SkrivMall(const QStringList &rader)
{
    QString beskrivning = "Krav";
    QStringList r = rader;
    QVERIFY(LasSkrivBrevmall(lsSkriv, msKrav, 1, 70, beskrivning, r));
}

// simplified() collapses the spaces that fixed-width placeholders leave, so "Åter 20240514" plus a
// padded empty remark compares as "Åter 20240514". Lines that end up empty are dropped.
QStringList UtanBlanka(const QStringList &rader)
{
    QStringList ut;
    for (const QString &r : rader)
        if (!r.simplified().isEmpty()) ut << r.simplified();
    return ut;
}

// Looks up by journal, person and designation without the loan time. The callback takes the first
// row's "KravDatum|AntalKrav" and returns false. The result is "" if no row is found, and "|" for
// a row with neither field set.
QString Kravfalt(const QString &ts, const QString &ps, const QString &han)
{
    QString ut;
    GaIgenomPoster(tbTsLan, ixPrimar, Nyckel(ts, ps, han), [&](const TPost &r) {
        ut = r[fTsLan::KravDatum] + '|' + r[fTsLan::AntalKrav];
        return false;
    });
    return ut;
}

// Turns list rows into the loan key texts that Kor and RegistreraKrav take.
QStringList Nycklar(const QStringList &rader)
{
    QStringList n;
    for (const QString &r : rader) n << LanNyckelAvRad(r);
    return n;
}

}  // namespace

class TestKrav : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void urval_data();
    void urval();
    void lantagarfiltret();
    void vardenFoljerKatalogen();
    void utomstaendeLantagare();
    void lage1OchSedanLage2();
    void skarmenRegistrerarInget();
    void forsvunnetLanRegistrerasInte();
    void mallUtanTextAvslutar_data();
    void mallUtanTextAvslutar();
    void formularet();
    void enstakaUtanValdRad();

private:
    // Rebuilt in each init and dropped in cleanup; the globals it sets go with it.
    std::unique_ptr<TestInstallation> inst;
    std::unique_ptr<MeddelandeLogg> logg;
    // Shared by all tests of the object; init deletes the old text file so checks for a missing or
    // empty file hold.
    QTemporaryDir ut;
    QString Text;
};

void TestKrav::init()
{
    // The installation must exist before LaddaKopplingar and before any table is written.
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    QVERIFY(LaddaKopplingar());
    logg = std::make_unique<MeddelandeLogg>();
    SkrivarUrval = Skrivarurval::BaraPdf;
    Text = ut.filePath("krav.txt");
    // Without this, one test's letters would still be in the file when the next test checks that
    // no file exists.
    QFile::remove(Text);
    TextFilNamn = Text;
    ComGlo.Namn = "Stadsbiblioteket";
    QVERIFY(LasSkrivComGlo(lsSkriv));

    LaggTill(Tidskrift{.TsId = "1", .Titel = "Naturen"});
    LaggTill(Tidskrift{.TsId = "2", .Titel = "Arkitektur"});
    LaggTill(Person{.PsId = "P1", .Namn = "Anna Andersson"});
    LaggTill(Person{.PsId = "P2", .Namn = "Bo Berg"});
    LaggTill(Url{.Agare = "PS", .Id = "P1", .Typ = "M", .Nr = "1", .Adress = "anna@example.se"});
    // P1 circulates both journals, and P2 circulates journal 1 in position 2. So journal 1 has two
    // readers and P1 has two journals, as vardenFoljerKatalogen expects.
    LaggTill(Cirkulation{.PsId = "P1", .TsId = "1", .ListNr = "1", .Position = "1"});
    LaggTill(Cirkulation{.PsId = "P1", .TsId = "2", .ListNr = "1", .Position = "1"});
    LaggTill(Cirkulation{.PsId = "P2", .TsId = "1", .ListNr = "1", .Position = "2"});
    LaggTill(Direktexemplar{.PsId = "P2", .TsId = "1", .Typ = "DB", .Antal = "3"});
    LaggTill(Direktexemplar{.PsId = "P1", .TsId = "2", .Typ = "DI", .Antal = "2"});
    // Due 20240514, so overdue on Idag.
    LaggTill(Utlan{.TsId = "1", .PsId = "P1", .Hanvisning = "12:1", .LanTid = "20240501100000",
                   .ForfDatum = "20240514", .Aterlamnad = "0"});
    // Due 20240601 with a remark, to an outside borrower: the second overdue loan.
    LaggTill(Utlan{.TsId = "2", .PsId = UtomstaendePsId, .Hanvisning = "3:4", .LanTid = "20240502100000",
                   .ForfDatum = "20240601", .Anmarkning = "Ring först", .Aterlamnad = "0",
                   .LantagarNamn = "Gäst Gustavsson"});
    // Due on Idag, so never listed in mode 1: ListaKrav(klForfallna) gives 2 of the 3 loans.
    LaggTill(Utlan{.TsId = "1", .PsId = "P2", .Hanvisning = "12:2", .LanTid = "20240610100000",
                   .ForfDatum = Idag, .Aterlamnad = "0"});

    // Title and name placeholders use the catalogue codes from Kod. The others join a register
    // prefix to a text fetched by number.
    SkrivMall({"Krav på " + Plats(Kod(tbTsReg, fTsReg::Titel), 20) + " nr " + Plats("LN." + HamtaText(217), 8),
               "Till " + Plats(Kod(tbPsReg, fPsReg::Namn), 20) + " " + Plats("PS." + HamtaText(57), 20),
               "Tidskrifter " + Plats("PS." + HamtaText(208), 4) + " DI " + Plats("PS." + HamtaText(207), 4),
               "Läsare " + Plats("TS." + HamtaText(48), 4) + " DB " + Plats("TS." + HamtaText(206), 4),
               "Åter " + Plats("LN." + HamtaText(653), 10) + " " + Plats("LN." + HamtaText(128), 12),
               "Från " + Plats("FT." + HamtaText(122), 20) + " " + Plats("OV." + HamtaText(14), 10)});
}

void TestKrav::cleanup()
{
    // Clears any dialog runner a test installed, so the next test starts without one.
    SattDialogKorare({});
    TextFilNamn.clear();
    SkrivarUrval = Skrivarurval::Systemets;
    logg.reset();
    inst.reset();
}

void TestKrav::urval_data()
{
    QTest::addColumn<int>("lage");
    QTest::addColumn<QString>("forf");
    QTest::addColumn<QString>("krav");
    QTest::addColumn<bool>("listas");
    // Mode 1 lists a loan only if its due date is before Idag and no demand is recorded. Mode 2
    // lists only loans with a demand date.
    QTest::newRow("due yesterday, mode 1") << int(klForfallna) << "20240614" << "" << true;
    QTest::newRow("due today, mode 1") << int(klForfallna) << Idag << "" << false;
    QTest::newRow("no due date, mode 1") << int(klForfallna) << "" << "" << false;
    QTest::newRow("demanded, mode 1") << int(klForfallna) << "20240614" << "20240614" << false;
    QTest::newRow("demanded, mode 2") << int(klUpprepade) << "20240614" << "20240614" << true;
    QTest::newRow("not demanded, mode 2") << int(klUpprepade) << "20240614" << "" << false;
}

void TestKrav::urval()
{
    QFETCH(int, lage);
    QFETCH(QString, forf);
    QFETCH(QString, krav);
    QFETCH(bool, listas);
    // Empties the loans from init so that only the row below is counted.
    TomTabell(tbTsLan);
    LaggTill(Utlan{.TsId = "1", .PsId = "P1", .Hanvisning = "12:1", .LanTid = "20240501100000", .ForfDatum = forf,
                   .KravDatum = krav, .Aterlamnad = "0"});
    QCOMPARE(ListaKrav(lage, {}, Idag).size(), listas ? 1 : 0);
}

// The filter compares the first 25 characters of the borrower name.
void TestKrav::lantagarfiltret()
{
    TomTabell(tbTsLan);
    const QString lang = "Gustavsson-Lindqvist, Karin Maria";
    // A 33-character outside borrower name; the list and the filter use its first 25 characters.
    LaggTill(Utlan{.TsId = "1", .PsId = UtomstaendePsId, .Hanvisning = "12:1", .LanTid = "20240501100000",
                   .ForfDatum = "20240514", .Aterlamnad = "0", .LantagarNamn = lang});
    LaggTill(Utlan{.TsId = "1", .PsId = "P2", .Hanvisning = "12:2", .LanTid = "20240501100000",
                   .ForfDatum = "20240514", .Aterlamnad = "0"});
    // Names come back in this order, with the long name cut to 25 characters.
    QCOMPARE(ListaKravLantagare(), QStringList({"Bo Berg", lang.left(25)}));
    QCOMPARE(ListaKrav(klForfallna, lang.left(25), Idag).size(), 1);
    QCOMPARE(ListaKrav(klForfallna, "Bo Berg", Idag).size(), 1);
    // "Bo" finds nothing, so the filter needs the whole listed name, not a prefix.
    QCOMPARE(ListaKrav(klForfallna, "Bo", Idag).size(), 0);
    // An empty filter lists both overdue loans.
    QCOMPARE(ListaKrav(klForfallna, {}, Idag).size(), 2);
}

// Each code of the journal and the person prints its own value, the extra
// entries (readers, copies, e-mail, journals) included.
void TestKrav::vardenFoljerKatalogen()
{
    TKravUtskrift u;
    u.Forbered();
    // Kor returns the number of letters, here 1 for one key.
    QVERIFY(u.Kor(UtTextfil, {SkrivLanNyckel({"1", "P1", "12:1", "20240501100000"})}, Idag) == 1);
    const QList<QStringList> sidor = Textsidor(Text);
    QCOMPARE(sidor.size(), 1);
    // P1 has two journals in circulation and DI 2, and journal 1 has two readers and DB 3. The
    // return line shows no remark because this loan has none.
    QCOMPARE(UtanBlanka(sidor[0]),
             QStringList({"Krav på Naturen nr 12:1", "Till Anna Andersson anna@example.se", "Tidskrifter 2 DI 2",
                          "Läsare 2 DB 3", "Åter 20240514", "Från Stadsbiblioteket 20240615"}));
}

void TestKrav::utomstaendeLantagare()
{
    TKravUtskrift u;
    u.Forbered();
    // The key uses UtomstaendePsId: the name comes from the loan's LantagarNamn, and the person
    // fields print empty.
    u.Kor(UtTextfil, {SkrivLanNyckel({"2", UtomstaendePsId, "3:4", "20240502100000"})}, Idag);
    // Only the first five lines are compared. "Tidskrifter DI" is what the empty person
    // placeholders collapse to. Journal 2 has one reader and no DB entry.
    QCOMPARE(UtanBlanka(Textsidor(Text).value(0)).mid(0, 5),
             QStringList({"Krav på Arkitektur nr 3:4", "Till Gäst Gustavsson", "Tidskrifter DI", "Läsare 1 DB 0",
                          "Åter 20240601 Ring först"}));
}

// Mode 1 to a text file: one page per loan and each counted once; the same
// loans are then listed in mode 2, and a second run counts 2.
void TestKrav::lage1OchSedanLage2()
{
    const QStringList forst = ListaKrav(klForfallna, {}, Idag);
    QCOMPARE(forst.size(), 2);
    TKravUtskrift u;
    u.Forbered();
    // Printing to a text file records the demand: each of the two loans gets Idag and count 1.
    QCOMPARE(u.Kor(UtTextfil, Nycklar(forst), Idag), 2);
    QCOMPARE(Textsidor(Text).size(), 2);
    QCOMPARE(Kravfalt("1", "P1", "12:1"), Idag + "|1");
    QCOMPARE(Kravfalt("2", UtomstaendePsId, "3:4"), Idag + "|1");
    // The loan due today was not printed, so its demand fields stay empty.
    QCOMPARE(Kravfalt("1", "P2", "12:2"), QString("|"));
    // Once demanded, both loans leave mode 1 and appear in mode 2 with the same keys.
    QVERIFY(ListaKrav(klForfallna, {}, Idag).isEmpty());
    const QStringList andra = ListaKrav(klUpprepade, {}, Idag);
    QCOMPARE(Nycklar(andra), Nycklar(forst));
    // A second run on 20240620 overwrites the date and raises the count to 2.
    QCOMPARE(u.Kor(UtTextfil, Nycklar(andra), "20240620"), 2);
    QCOMPARE(Kravfalt("1", "P1", "12:1"), QString("20240620|2"));
}

// A preview reaches no borrower: it records no demand.
void TestKrav::skarmenRegistrerarInget()
{
    const QStringList rader = TabellRader(tbTsLan);
    TKravUtskrift u;
    u.Forbered();
    // UtSkarm still counts two letters and two pages.
    QCOMPARE(u.Kor(UtSkarm, Nycklar(ListaKrav(klForfallna, {}, Idag)), Idag), 2);
    QCOMPARE(AntalSidor, 2);
    // The table rows compare equal before and after, so the preview wrote nothing.
    QCOMPARE(TabellRader(tbTsLan), rader);
    QCOMPARE(ListaKrav(klForfallna, {}, Idag).size(), 2);
}

void TestKrav::forsvunnetLanRegistrerasInte()
{
    // Designation 12:9 belongs to no loan, so the key points at a row that does not exist.
    const QString borta = SkrivLanNyckel({"1", "P1", "12:9", "20240501100000"});
    const QStringList rader = TabellRader(tbTsLan);
    // Recording a demand on a missing loan fails, and nothing is written.
    QVERIFY(!RegistreraKrav(borta, Idag));
    TKravUtskrift u;
    u.Forbered();
    // The letter is still printed: the title comes from the journal, but the designation prints
    // empty, leaving "Krav på Naturen nr".
    QCOMPARE(u.Kor(UtTextfil, {borta}, Idag), 1);
    QCOMPARE(UtanBlanka(Textsidor(Text).value(0)).value(0), QString("Krav på Naturen nr"));
    QCOMPARE(TabellRader(tbTsLan), rader);
}

// A template that cannot be read or holds no text ends the run with its
// message naming it: no letter without its body, no demand recorded.
enum class Kravmall { Olasbar, Saknas, BaraBeskrivning, BlankaRader };

void TestKrav::mallUtanTextAvslutar_data()
{
    QTest::addColumn<Kravmall>("mall");
    QTest::addColumn<int>("satt");
    QTest::newRow("unreadable, to a text file") << Kravmall::Olasbar << int(UtTextfil);
    QTest::newRow("missing (a fresh installation), to a text file") << Kravmall::Saknas << int(UtTextfil);
    QTest::newRow("missing, to the printer") << Kravmall::Saknas << int(UtSkrivare);
    QTest::newRow("description only, to the printer") << Kravmall::BaraBeskrivning << int(UtSkrivare);
    QTest::newRow("blank lines only, to a text file") << Kravmall::BlankaRader << int(UtTextfil);
}

void TestKrav::mallUtanTextAvslutar()
{
    QFETCH(Kravmall, mall);
    QFETCH(int, satt);
    // Template 1 of the demand kind. It is removed first, so only the case below decides its
    // state.
    const QString fil = BrevmallFil(msKrav, 1);
    QFile::remove(fil);
    switch (mall) {
    // A directory at the file's path makes a template that exists but cannot be read as a file.
    case Kravmall::Olasbar: QVERIFY(QDir().mkpath(fil)); break;
    case Kravmall::Saknas: break;
    case Kravmall::BaraBeskrivning: {
        QFile f(fil);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Only the description line, with no template text after it.
        f.write("Krav\r\n");
        break;
    }
    case Kravmall::BlankaRader: SkrivMall({"", "   ", ""}); break;
    }
    // PdfFil gives the printer path (BaraPdf from init) a file to check. The guard clears it even
    // when a QVERIFY leaves the test early.
    PdfFil = ut.filePath("krav.pdf");
    const auto tillbaka = qScopeGuard([] { PdfFil.clear(); });
    const QStringList rader = TabellRader(tbTsLan);
    // The checks below read this local log, not the member one.
    MeddelandeLogg logg;
    TKravUtskrift u;
    u.Forbered();
    // -1 ends the run before any letter is made.
    QCOMPARE(u.Kor(satt, Nycklar(ListaKrav(klForfallna, {}, Idag)), Idag), -1);
    // The text file may be created but must stay empty.
    QVERIFY(!QFile::exists(Text) || LasFil(Text).isEmpty());
    QVERIFY(!QFile::exists(PdfFil));
    QCOMPARE(TabellRader(tbTsLan), rader);
    QVERIFY(!logg.rutor.isEmpty());
    // Every message must name the template file, krav1.frm.
    for (const Meddelanderuta &r : logg.rutor) QVERIFY2(r.text.contains("krav1.frm"), qPrintable(r.text));
}

void TestKrav::formularet()
{
    TfmKrav fm;
    fm.Idag = Idag;
    // FormActivate opens in mode 1 with all loans in scope and lists them by title, so Arkitektur
    // comes before Naturen.
    fm.FormActivate();
    QCOMPARE(fm.windowTitle(), HamtaText(txUtskriftAv) + ' ' + HamtaText(txKrav).toLower());
    QCOMPARE(fm.Lage(), int(klForfallna));
    QCOMPARE(fm.Omfang(), int(koSamtliga));
    QCOMPARE(fm.liLan->count(), 2);
    QVERIFY(fm.liLan->item(0)->text().startsWith("Arkitektur"));
    QVERIFY(fm.liLan->item(1)->text().startsWith("Naturen"));
    QCOMPARE(fm.cbPerson->count(), 4);
    // Choosing a borrower narrows the list to that person's overdue loan.
    fm.cbPerson->setCurrentIndex(fm.cbPerson->findText("Anna Andersson"));
    QCOMPARE(fm.liLan->count(), 1);
    // Printing to a file records the demand only for the loan listed: the outside borrower's loan
    // stays untouched.
    fm.bnUtskriftClick(fm.acFil);
    QCOMPARE(Kravfalt("1", "P1", "12:1"), Idag + "|1");
    QCOMPARE(Kravfalt("2", UtomstaendePsId, "3:4"), QString("|"));
    // The demanded loan leaves mode 1, so the list is empty.
    QCOMPARE(fm.liLan->count(), 0);
    // Mode 2 lists the loan just demanded; printing it again raises its count to 2.
    fm.rbUppRepatKrav->click();
    QCOMPARE(fm.Lage(), int(klUpprepade));
    QCOMPARE(fm.liLan->count(), 1);
    fm.bnUtskriftClick(fm.acFil);
    QCOMPARE(Kravfalt("1", "P1", "12:1"), Idag + "|2");
}

void TestKrav::enstakaUtanValdRad()
{
    const QStringList rader = TabellRader(tbTsLan);
    TfmKrav fm;
    fm.Idag = Idag;
    fm.FormActivate();
    fm.rbEnstaka->click();
    QCOMPARE(fm.Omfang(), int(koEnstaka));
    // No row is selected: printing one loan must write no file and change no row.
    fm.liLan->setCurrentRow(-1);
    fm.bnUtskriftClick(fm.acFil);
    QVERIFY(!QFile::exists(Text));
    QCOMPARE(TabellRader(tbTsLan), rader);
    // Row 1 is Anna's loan of Naturen, following the title order seen in formularet.
    fm.liLan->setCurrentRow(1);
    fm.bnUtskriftClick(fm.acFil);
    QCOMPARE(Textsidor(Text).size(), 1);
    QCOMPARE(Kravfalt("1", "P1", "12:1"), Idag + "|1");
    QCOMPARE(Kravfalt("2", UtomstaendePsId, "3:4"), QString("|"));
}

QTEST_MAIN(TestKrav)
#include "tst_krav.moc"

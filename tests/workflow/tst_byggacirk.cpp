/*
 * Tests the circulation-list editor: the TCirkRedigering model, which builds a journal's reading
 * lists from stored rows, and the TfmByggaCirk form around it. Each test starts from a fresh
 * TestInstallation seeded with journal 1. It then drives the model through a small word-based step
 * language (Utfor, UtforAlla) or the form through its actions. Results are checked as stored
 * tbPsTsCirk rows, as message-box texts, or as the list in short words (Ord). The same executable
 * is also the second workstation: with the Station variable set, main runs AnnanStation instead of
 * the tests, and tvaStationer talks to it over stdin and stdout so that two saves of journal 1
 * meet.
 */
#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/formkit/funkkomp.h"
#include "core/forms/tfmprtscr.h"
#include "core/settings/deffiler.h"
#include "core/settings/globaler.h"
#include "core/settings/installation.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"
#include "registers/tfmregts.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"
#include "workflow/ankomstregistrering.h"
#include "workflow/cirkredigering.h"
#include "workflow/tfmbyggacirk.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QToolButton>
#include <QtTest>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

// Set in the environment of the second workstation's process.
constexpr char Station[] = "LUNAVIK_BYGGACIRK_STATION";

// The slots this test gives meaning: journal slot 4 (lists) in F5; person
// slot 1 (room) in F3, slot 3 (department) in F4.
void SattKopplingar()
{
    // Each map is emptied before filling, so slots left by an earlier test do not stay;
    // AnnanStation calls this too, because its process has its own copies of these globals.
    KopplingTs = {};
    KopplingTs[4] = fTsReg::F5;
    KopplingPs = {};
    KopplingPs[1] = fPsReg::F3;
    KopplingPs[3] = fPsReg::F4;
}

// Journal 1 with three lists: P1, P2 on list 1, P3, P4, P5 on list 2, each
// with its position; A1 responsible, so the builder puts it on free list 3.
void LaggTillJournal()
{
    // F5 carries the journal's list slot (slot 4 above), so "3" gives the three headings L1, L2
    // and L3 that bygg expects.
    LaggTill(Tidskrift{.TsId = "1", .Titel = "Naturen", .F5 = "3"});
    // P6 gets no circulation row; it is the reader the tests add with "ny P6".
    for (const QString &id : {"P1", "P2", "P3", "P4", "P5", "P6", "A1"})
        LaggTill(Person{.PsId = id, .Namn = "Namn " + id, .F3 = "Rum " + id, .F4 = "Avd"});
    // Each row is "person,list,position", split on the comma below.
    const QStringList rader{"P1,1,1", "P2,1,2", "P3,2,1", "P4,2,2", "P5,2,3"};
    for (const QString &r : rader) {
        const QStringList f = r.split(',');
        LaggTill(Cirkulation{.PsId = f[0], .TsId = "1", .ListNr = f[1], .Position = f[2]});
    }
    LaggTill(Ansvarig{.TsId = "1", .SekvNr = "1", .PsId = "A1"});
}

// The tbPsTsCirk rows of journal 1 as first seeded, in the form TabellRader gives: person,
// journal, list, an empty field, position. A1 has no row, so the responsible person is not stored
// here.
const QStringList Lagrade{"P1|1|1||1", "P2|1|1||2", "P3|1|2||1", "P4|1|2||2", "P5|1|2||3"};

// The list as short words: "L2" a heading, "S6" the end item, a reader by
// id and mark.
QStringList Ord(const TCirkRedigering &r)
{
    // The end item carries the total count, not a list number: journal 1 gives "S6" for P1 to P5
    // plus A1. A reader without a mark, such as a freshly added P6, is just its id.
    QStringList ord;
    for (const TCirkRedPost &p : r.liLasare) {
        if (p.Typ == crRubrik)
            ord << "L" + QString::number(p.ListNr);
        else if (p.Typ == crSlut)
            ord << "S" + QString::number(p.ListNr);
        else
            ord << (p.Markering.isEmpty() ? p.PsId : p.PsId + ' ' + p.Markering);
    }
    return ord;
}

// The item a word names: "L2" the heading of list 2, "S" the end item,
// otherwise the reader of that id.
int Index(const TCirkRedigering &r, const QString &namn)
{
    // Returns the first match and -1 when nothing matches. "S" matches the end item whatever its
    // count, and "L2" compares the number after the L with the heading's ListNr.
    for (int i = 0; i < r.liLasare.size(); ++i) {
        const TCirkRedPost &p = r.liLasare[i];
        if (namn == "S" && p.Typ == crSlut) return i;
        if (namn.startsWith('L') && p.Typ == crRubrik && namn.mid(1).toInt() == p.ListNr) return i;
        if (p.Typ == crLasare && p.PsId == namn) return i;
    }
    return -1;
}

// Indexes come back in the order the names are given; an unknown name adds -1.
QList<int> Indexar(const TCirkRedigering &r, const QString &namn)
{
    QList<int> index;
    for (const QString &n : namn.split(',')) index << Index(r, n);
    return index;
}

// One step on the list; its result as the editor gives it. Steps: "klipp
// P1,P2", "klistra L2" (after the item), "ny P6 L3" (after the item),
// "tabort P3", "las L1", "lasupp S".
int Utfor(TCirkRedigering &r, const QString &steg)
{
    // Precondition: the words are separated by single spaces, and each verb has the words it reads
    // below.
    const QStringList d = steg.split(' ');
    // The editor's return code is passed through unchanged: the tests treat 0 as done and any
    // other number as the text the editor would show.
    if (d[0] == "klipp") return r.Klipp(Indexar(r, d[1]));
    if (d[0] == "klistra") return r.Klistra(Index(r, d[1]));
    if (d[0] == "ny") {
        // The person is read by primary key and inserted after the named item.
        TPost person;
        SokPost(tbPsReg, ixPrimar, d[1], person);
        return r.LaggTill(Index(r, d[2]), person);
    }
    if (d[0] == "tabort") {
        // Asks first and removes only on 0, so a refused removal leaves the list, clipboard and
        // delete list untouched, as varningar checks.
        const int kan = r.KanTaBort(Indexar(r, d[1]));
        if (kan == 0) r.TaBort(Indexar(r, d[1]));
        return kan;
    }
    // true locks and false unlocks the list at the given item; at the end item the tests expect
    // this to act on all lists.
    if (d[0] == "las") return r.LockUnLock(Index(r, d[1]), true);
    if (d[0] == "lasupp") return r.LockUnLock(Index(r, d[1]), false);
    // An unknown verb returns a nonzero code, so a mistyped step fails the comparison with 0.
    return 999;
}

// Only the last step's result is returned; earlier results are dropped.
int UtforAlla(TCirkRedigering &r, const QString &steg)
{
    int resultat = 0;
    // Needed for the empty step string in stang: "".split(' ') gives one empty word, and Utfor
    // would return 999 for it.
    if (steg.isEmpty()) return 0;
    for (const QString &s : steg.split(';')) resultat = Utfor(r, s.trimmed());
    return resultat;
}

// The second workstation: loads journal 1, says READY, waits for a line,
// does its steps, saves and says LAGRAD, or KROCK when the save met the
// other's rows.
int AnnanStation(int argc, char *argv[])
{
    // A core application without widgets; this process only edits the model and saves.
    QCoreApplication app(argc, argv);
    LaddaInstallation();
    // The test process runs as station 1 (tvaStationer sets it), this one as station 2, so the two
    // saves come from different workstations.
    ComLok.ArbStation = 2;
    AntalArbStationer = 2;
    SattKopplingar();
    try {
        TCirkRedigering r;
        // Exit codes tell failure points apart: 4 failed load, 5 a step not returning 0, 1 a table
        // error. annanSparar expects 0.
        if (!r.FlyttaTillEdit("1")) return 4;
        // READY is flushed because stdout is a pipe here; unflushed, the parent's waitForReadyRead
        // would not see it while this process blocks on getline.
        std::printf("READY\n");
        std::fflush(stdout);
        std::string rad;
        // Blocks until the parent writes a line, so the parent has loaded its own copy before this
        // side saves.
        std::getline(std::cin, rad);
        // argv[1] holds the steps that tvaStationer passed as the only argument.
        if (UtforAlla(r, argc > 1 ? QString::fromUtf8(argv[1]) : QString()) != 0) return 5;
        // A save that meets the other's rows returns false, and the exit code is still 0.
        std::printf(r.Lagra() ? "LAGRAD\n" : "KROCK\n");
    } catch (const TabellFel &e) {
        // The table error's text goes to stdout, where the parent reads it as part of the
        // station's output.
        std::printf("FEL %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace

// Each slot gets a fresh installation from init and tears it down in cleanup; the _data slots feed
// the rows that QFETCH reads in their partner slot.
class TestByggaCirk : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void posttext_data();
    void posttext();
    void bygg_data();
    void bygg();
    void lagra_data();
    void lagra();
    void femtioEttLasare();
    void varningar_data();
    void varningar();
    void komponenter_data();
    void komponenter();
    void gridVisarRubriker();
    void flyttaMedKnappar();
    void rubrikKlippsInte();
    void laggTillDubbelklick();
    void taBortFragar_data();
    void taBortFragar();
    void stang_data();
    void stang();
    void avbrytLaddarOm();
    void utskrift();
    void vagen();
    void tvaStationer_data();
    void tvaStationer();

private:
    // Test installation; inst->sattArbetsstation sets this process's workstation number.
    std::unique_ptr<TestInstallation> inst;
    // Records each message box shown (rutor, Texter) and answers it from svar.
    std::unique_ptr<MeddelandeLogg> logg;
    // The form opened by Oppna; cleanup destroys it before the log and the installation.
    std::unique_ptr<TfmByggaCirk> fm;

    // Replaces any earlier form, sets the journal and shows it.
    TfmByggaCirk &Oppna(const QString &tsId = "1");
};

void TestByggaCirk::init()
{
    inst = std::make_unique<TestInstallation>();
    // On failure QVERIFY returns from init, so the journal is not seeded.
    QVERIFY(inst->ok());
    SattKopplingar();
    LaggTillJournal();
    logg = std::make_unique<MeddelandeLogg>();
}

void TestByggaCirk::cleanup()
{
    fm.reset();
    // Clears the hooks set by utskrift and vagen, whose lambdas capture locals of the finished
    // test by reference.
    SattDialogKorare({});
    SattCirkulationsredigering({});
    // The chained assignment empties all three slot maps.
    KopplingTs = KopplingPs = KopplingLv = TKoppling{};
    logg.reset();
    inst.reset();
}

TfmByggaCirk &TestByggaCirk::Oppna(const QString &tsId)
{
    fm = std::make_unique<TfmByggaCirk>();
    // TsId must be set before show. The tests read Redigering and the grid right after Oppna, so
    // the list is loaded by the time show returns.
    fm->TsId = tsId;
    fm->show();
    return *fm;
}

void TestByggaCirk::posttext_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<int>("lista");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("grid");
    // Widths of the underscore runs around the heading text; "  Lista 2  " and "  Totalt 6 " both
    // take 11 characters.
    const QString streck14(14, u'_');
    const QString streck50(50, u'_');
    // The grid shows the leading part left-justified to 80 characters, padded with '-'.
    QTest::newRow("heading of list 2") << int(crRubrik) << 2 << streck14 + "  Lista 2  " + streck50 + "\\#2"
                                        << VansterJustera(streck14 + "  Lista 2  ", 80, u'-');
    QTest::newRow("end item with its count") << int(crSlut) << 6 << streck14 + "  Totalt 6 " + streck50 + "\\#513"
                                              << VansterJustera(streck14 + "  Totalt 6 ", 80, u'-');
}

void TestByggaCirk::posttext()
{
    QFETCH(int, typ);
    QFETCH(int, lista);
    QFETCH(QString, text);
    QFETCH(QString, grid);
    TCirkRedPost p;
    p.Typ = typ;
    p.ListNr = lista;
    // The packed text carries the underscores on both sides and a trailing backslash part.
    QCOMPARE(PackaCirkRedPost(p), text);
    // A heading or end item fills only the second of the five grid cells.
    QCOMPARE(CirkRedGridrad(p), QStringList({QString(), grid, QString(), QString(), QString()}));

    // The reader packs into fixed columns: id at 0 (width 15), name at 16 (28), department at 45
    // (12), room at 58 (12), mark at 71 (10), then flag and id.
    TCirkRedPost l;
    l.PsId = "P1";
    l.Namn = "Anna Andersson med ett mycket långt namn";
    l.Slot3 = "Avdelningen för något";
    l.Slot1 = "Rum 12";
    l.Markering = "#.3";
    l.Flagga = FlaggaLast;
    const QString item = PackaCirkRedPost(l);
    QCOMPARE(item.mid(0, 15), QString("P1").leftJustified(15));
    // Truncation example: the 40-character name is cut to its first 28 characters, ending "mycke".
    QCOMPARE(item.mid(16, 28), QString("Anna Andersson med ett mycke"));
    // Slot3 (department) packs before Slot1 (room), the same order as the grid's columns;
    // "Avdelningen för något" is cut to 12 characters.
    QCOMPARE(item.mid(45, 12), QString("Avdelningen "));
    QCOMPARE(item.mid(58, 12), QString("Rum 12").leftJustified(12));
    QCOMPARE(item.mid(71, 10), QString("#.3").leftJustified(10));
    // The tail is what FlaggaLast packs as, here "1", then a backslash and the person id.
    QCOMPARE(item.mid(81), QString("1\\P1"));
}

void TestByggaCirk::bygg_data()
{
    QTest::addColumn<QString>("tsId");
    QTest::addColumn<QStringList>("ord");
    // A1, the responsible person, is placed on free list 3 with mark "*"; S6 counts P1 to P5 and
    // A1.
    QTest::newRow("lists with fixed places, the responsible person on the free list")
        << "1" << QStringList{"L1", "P1 #.1", "P2 #.2", "L2", "P3 #.1", "P4 #.2", "P5 #.3", "L3", "A1 *", "S6"};
    // Journal 2 has three lists but only P1 on list 1; headings L2 and L3 still appear, and the
    // end item counts 1.
    QTest::newRow("readers only on list 1 of three: every list has a heading")
        << "2" << QStringList{"L1", "P1 #.1", "L2", "L3", "S1"};
    // X9 has no person row, so only P2 is listed and the count is 1.
    QTest::newRow("a reader whose person is gone is left out") << "3" << QStringList{"L1", "P2 #.1", "S1"};
    QTest::newRow("no such journal: nothing") << "9" << QStringList{};
}

void TestByggaCirk::bygg()
{
    QFETCH(QString, tsId);
    QFETCH(QStringList, ord);
    // Extra journals for this test only: journal 2 with three lists, journal 3 with one list and a
    // reader without a person.
    LaggTill(Tidskrift{.TsId = "2", .Titel = "Tvåan", .F5 = "3"});
    LaggTill(Cirkulation{.PsId = "P1", .TsId = "2", .ListNr = "1", .Position = "1"});
    LaggTill(Tidskrift{.TsId = "3", .Titel = "Trean", .F5 = "1"});
    LaggTill(Cirkulation{.PsId = "P2", .TsId = "3", .ListNr = "1", .Position = "1"});
    LaggTill(Cirkulation{.PsId = "X9", .TsId = "3", .ListNr = "1", .Position = "2"});
    // A sentinel in the current journal record; building the list must leave it unchanged.
    AktuellPost[fTsReg::TsId] = "orörd";
    TCirkRedigering r;
    // The load succeeds exactly when some items are expected; for journal 9 it fails and leaves
    // the list empty.
    QCOMPARE(r.FlyttaTillEdit(tsId), !ord.isEmpty());
    QCOMPARE(Ord(r), ord);
    QCOMPARE(AktuellPost[fTsReg::TsId], QString("orörd"));
    // A freshly built list is not marked as changed.
    QVERIFY(!r.Andrad());
}

void TestByggaCirk::lagra_data()
{
    QTest::addColumn<QString>("steg");
    QTest::addColumn<QStringList>("rader");
    // Moves are written only for locked lists, so the stored rows stay as seeded.
    QTest::newRow("moving without locking writes nothing") << "klipp P1; klistra L2" << Lagrade;
    // Trace: P1 goes after heading L2, giving list 2 the order P1, P3, P4, P5 and positions 1 to
    // 4. List 1 is not locked, so P2 keeps position 2.
    QTest::newRow("locking list 2 stores list and positions")
        << "klipp P1; klistra L2; las L2"
        << QStringList{"P1|1|2||1", "P2|1|1||2", "P3|1|2||2", "P4|1|2||3", "P5|1|2||4"};
    // Unlocking list 1 clears the list and position fields of P1 and P2 but keeps their rows.
    QTest::newRow("unlocking empties the list's rows")
        << "lasupp L1" << QStringList{"P1|1|||", "P2|1|||", "P3|1|2||1", "P4|1|2||2", "P5|1|2||3"};
    QTest::newRow("an added reader is stored without list") << "ny P6 L3" << Lagrade + QStringList{"P6|1|||"};
    // Locking list 3 gives P6 list 3, position 1; A1 gets no row.
    QTest::newRow("locking skips the responsible person")
        << "ny P6 L3; las L3" << Lagrade + QStringList{"P6|1|3||1"};
    // Locking from the end item renumbers both lists: P5 is first on list 1, P1 and P2 move to 2
    // and 3, and P3 and P4 become 1 and 2 on list 2.
    QTest::newRow("locking every list from the end item")
        << "klipp P5; klistra L1; las S"
        << QStringList{"P1|1|1||2", "P2|1|1||3", "P3|1|2||1", "P4|1|2||2", "P5|1|1||1"};
    QTest::newRow("unlocking every list leaves the responsible person alone")
        << "lasupp S" << QStringList{"P1|1|||", "P2|1|||", "P3|1|||", "P4|1|||", "P5|1|||"};
    // P3's row is deleted; P4 and P5 keep positions 2 and 3 because no list was locked.
    QTest::newRow("a removed reader's row goes")
        << "tabort P3" << QStringList{"P1|1|1||1", "P2|1|1||2", "P4|1|2||2", "P5|1|2||3"};
    // A reader removed and added again comes back as a new row with no list or position.
    QTest::newRow("removed and added again") << "tabort P3; ny P3 L1"
                                             << QStringList{"P1|1|1||1", "P2|1|1||2", "P3|1|||", "P4|1|2||2",
                                                            "P5|1|2||3"};
}

void TestByggaCirk::lagra()
{
    QFETCH(QString, steg);
    QFETCH(QStringList, rader);
    TCirkRedigering r;
    QVERIFY(r.FlyttaTillEdit("1"));
    QCOMPARE(UtforAlla(r, steg), 0);
    // Saving succeeds and the model is no longer marked as changed afterwards.
    QVERIFY(r.Lagra());
    QCOMPARE(TabellRader(tbPsTsCirk), rader);
    QVERIFY(!r.Andrad());
}

void TestByggaCirk::femtioEttLasare()
{
    // One list, with readers stored without list or position.
    LaggTill(Tidskrift{.TsId = "5", .Titel = "Femman", .F5 = "1"});
    for (int i = 1; i <= 52; ++i) {
        // Ids Q01 to Q52, zero-padded to two digits.
        const QString id = QString("Q%1").arg(i, 2, 10, QChar(u'0'));
        LaggTill(Person{.PsId = id, .Namn = "Namn " + id});
        LaggTill(Cirkulation{.PsId = id, .TsId = "5"});
    }
    TCirkRedigering r;
    QVERIFY(r.FlyttaTillEdit("5"));
    // Locking the single list numbers all 52 readers.
    QCOMPARE(r.LockUnLock(Index(r, "L1"), true), 0);
    QVERIFY(r.Lagra());
    QStringList positioner;
    // Collects the positions of journal 5's rows through the secondary index; the callback returns
    // true so that the walk goes on.
    GaIgenomPoster(tbPsTsCirk, ixSekundar, "5", [&](const TPost &p) {
        positioner << p[fPsTsCirk::Position];
        return true;
    });
    // Both lists are sorted the same way as strings, so "10" before "2" does not matter; only the
    // multiset is compared.
    positioner.sort();
    QStringList vantade;
    for (int i = 1; i <= 50; ++i) vantade << QString::number(i);
    // Positions stop at 50: readers 51 and 52 also get 50, so 52 values in all.
    vantade << "50" << "50";
    vantade.sort();
    QCOMPARE(positioner, vantade);
}

void TestByggaCirk::varningar_data()
{
    QTest::addColumn<QString>("steg");
    QTest::addColumn<int>("text");
    // Each row's steps before the last must return 0; the last returns the given code and must
    // change nothing.
    QTest::newRow("cutting a heading") << "klipp L1" << 703;
    QTest::newRow("cutting a reader with a heading") << "klipp P1,L2" << 703;
    QTest::newRow("cutting the end item") << "klipp S" << 703;
    QTest::newRow("pasting after the end item") << "klipp P1; klistra S" << 704;
    QTest::newRow("adding after the end item") << "ny P6 S" << 704;
    QTest::newRow("adding a reader already listed") << "ny P2 L3" << 84;
    // A reader on the clipboard still counts as listed.
    QTest::newRow("adding a reader cut") << "klipp P2; ny P2 L3" << 84;
    QTest::newRow("locking at a reader") << "las P1" << 702;
    QTest::newRow("unlocking at a reader") << "lasupp P3" << 702;
    QTest::newRow("removing a heading") << "tabort L2" << 703;
    // Removal involving the responsible person is refused with -1, also when a reader is selected
    // with it.
    QTest::newRow("removing a responsible person") << "tabort A1" << -1;
    QTest::newRow("removing a responsible person with a reader") << "tabort P1,A1" << -1;
}

void TestByggaCirk::varningar()
{
    QFETCH(QString, steg);
    QFETCH(int, text);
    TCirkRedigering r;
    QVERIFY(r.FlyttaTillEdit("1"));
    const QStringList delar = steg.split(';');
    // Runs all steps but the last, each expected to succeed.
    for (int i = 0; i + 1 < delar.size(); ++i) QCOMPARE(Utfor(r, delar[i].trimmed()), 0);
    const QStringList innan = Ord(r);
    // liSort holds the cut items; its size must not change on a refused step.
    const qsizetype klippta = r.liSort.size();
    QCOMPARE(Utfor(r, delar.last().trimmed()), text);
    QCOMPARE(Ord(r), innan);
    QCOMPARE(r.liSort.size(), klippta);
    QVERIFY(r.liDelete.isEmpty());
    // Even after "klipp P1" with a refused paste, the save writes the seeded rows, because moves
    // of unlocked lists are not stored.
    QVERIFY(r.Lagra());
    QCOMPARE(TabellRader(tbPsTsCirk), Lagrade);
}

void TestByggaCirk::komponenter_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("knapp");
    QTest::addColumn<QStringList>("tangenter");
    QTest::addColumn<int>("text");
    QTest::newRow("save") << "acSpara" << "bnSpara" << QStringList{"Ctrl+S", "F3"} << 591;
    QTest::newRow("remove") << "acTaBort" << "bnTaBort" << QStringList{"Ctrl+D", "Shift+F3"} << 616;
    QTest::newRow("cancel") << "acAvbryt" << "bnAvbryt" << QStringList{"Ctrl+Z", "Shift+F1"} << 52;
    QTest::newRow("lock") << "acLock" << "bnLock" << QStringList{"Ctrl+L", "F6"} << 540;
    QTest::newRow("unlock") << "acUnLock" << "bnUnLock" << QStringList{"Ctrl+Alt+L"} << 596;
    QTest::newRow("cut") << "acKlipp" << "bnKlipp" << QStringList{"Ctrl+C", "F5"} << 477;
    QTest::newRow("paste") << "acKlistra" << "bnKlistra" << QStringList{"Ctrl+V", "Shift+F5"} << 606;
    QTest::newRow("print") << "acSkrivUt" << "bnSkrivUt" << QStringList{"Ctrl+P", "F12"} << 114;
    QTest::newRow("close") << "acAvsluta" << "bnAvsluta" << QStringList{"Ctrl+Q"} << 131;
}

void TestByggaCirk::komponenter()
{
    QFETCH(QString, action);
    QFETCH(QString, knapp);
    QFETCH(QStringList, tangenter);
    QFETCH(int, text);
    TfmByggaCirk &f = Oppna();
    QCOMPARE(f.objectName(), QString("fmByggaCirk"));
    // Title and label come from the text table through HamtaText.
    QCOMPARE(f.windowTitle(), HamtaText(519));
    QCOMPARE(Hitta<QLabel>(f, "lbPersoner")->text(), HamtaText(603));
    auto *a = Hitta<QAction>(f, action);
    QStringList fick;
    // toString gives the portable form such as "Ctrl+S", compared in order against the expected
    // list.
    for (const QKeySequence &k : a->shortcuts()) fick << k.toString();
    QCOMPARE(fick, tangenter);
    QCOMPARE(a->text(), HamtaText(text));
    // The toolbar button uses the action as its default action, so button and shortcuts share one
    // handler.
    QCOMPARE(Hitta<QToolButton>(f, knapp)->defaultAction(), a);
}

void TestByggaCirk::gridVisarRubriker()
{
    TfmByggaCirk &f = Oppna();
    // Row 0 holds the five column titles; Rader below returns only the ten item rows.
    QCOMPARE(f.sgPsLista->radCeller(0), QStringList({HamtaText(115), HamtaText(122), HamtaText(127), HamtaText(265),
                                                     HamtaText(762)}));
    const QList<QStringList> rader = Rader(f.sgPsLista);
    // Ten rows for journal 1: three headings, six people and the end item, so A1 is at 8 and the
    // end item at 9.
    QCOMPARE(rader.size(), 10);
    QCOMPARE(rader[0].value(1), VansterJustera(QString(14, u'_') + "  Lista 1  ", 80, u'-'));
    QCOMPARE(rader[1], QStringList({"P1", "Namn P1", "Avd", "Rum P1", "#.1"}));
    QCOMPARE(rader[8], QStringList({"A1", "Namn A1", "Avd", "Rum A1", "*"}));
    // 14 underscores plus "  Totalt 6" make the 24 characters compared.
    QCOMPARE(rader[9].value(1).left(24), QString(14, u'_') + "  Totalt 6");
    // Seven people P1 to P6 and A1; A1's entry comes first, with its name at the start and "\\A1"
    // at the end.
    QCOMPARE(f.cbCombo->count(), 7);
    QVERIFY(f.cbCombo->item(0)->text().endsWith("\\A1"));
    QVERIFY(f.cbCombo->item(0)->text().startsWith("Namn A1"));
    // Nothing is cut yet, so paste is disabled.
    QVERIFY(f.acKlipp->isEnabled());
    QVERIFY(!f.acKlistra->isEnabled());
}

void TestByggaCirk::flyttaMedKnappar()
{
    TfmByggaCirk &f = Oppna();
    f.MarkeraPoster({Index(f.Redigering, "P1"), Index(f.Redigering, "P2")});
    // Cutting takes P1 and P2 off the list and onto the clipboard, disabling cut and enabling
    // paste.
    f.acKlipp->trigger();
    QVERIFY(!f.acKlipp->isEnabled());
    QVERIFY(f.acKlistra->isEnabled());
    QCOMPARE(Ord(f.Redigering), QStringList({"L1", "L2", "P3 #.1", "P4 #.2", "P5 #.3", "L3", "A1 *", "S6"}));
    f.MarkeraPoster({Index(f.Redigering, "P4")});
    // Pasted after the selected P4, keeping their old marks until a lock renumbers them.
    f.acKlistra->trigger();
    QCOMPARE(Ord(f.Redigering),
             QStringList({"L1", "L2", "P3 #.1", "P4 #.2", "P1 #.1", "P2 #.2", "P5 #.3", "L3", "A1 *", "S6"}));
    // The pasted rows become the selection: indexes 4 and 5 in L1, L2, P3, P4, P1, P2.
    QCOMPARE(f.ValdaPoster(), QList<int>({4, 5}));
    QVERIFY(f.acKlipp->isEnabled());
    f.MarkeraPoster({Index(f.Redigering, "L2")});
    f.acLock->trigger();
    // Kolumn skips the header row, so items 2 to 6 are P3, P4, P1, P2 and P5, renumbered #.1 to
    // #.5 by locking list 2.
    QCOMPARE(Kolumn(f.sgPsLista, 4).mid(2, 5), QStringList({"#.1", "#.2", "#.3", "#.4", "#.5"}));
    QVERIFY(logg->rutor.isEmpty());
}

// A heading among the selected rows: warning 703, and the heading is no
// longer selected, so the next cut takes the readers.
void TestByggaCirk::rubrikKlippsInte()
{
    TfmByggaCirk &f = Oppna();
    f.MarkeraPoster({Index(f.Redigering, "L1"), Index(f.Redigering, "P1")});
    f.acKlipp->trigger();
    QCOMPARE(Texter(*logg), QStringList{' ' + HamtaText(703)});
    // The warning is shown with an exclamation icon and an OK button.
    QCOMPARE(logg->rutor[0].flaggor, MB_ICONEXCLAMATION + MB_OK);
    QCOMPARE(f.ValdaPoster(), QList<int>{Index(f.Redigering, "P1")});
    // Nothing was cut; the second trigger then cuts the one reader left selected.
    QVERIFY(f.Redigering.liSort.isEmpty());
    f.acKlipp->trigger();
    QCOMPARE(f.Redigering.liSort.size(), 1);
    f.MarkeraPoster({Index(f.Redigering, "S")});
    // Pasting after the end item is refused with 704, and P1 stays on the clipboard.
    f.acKlistra->trigger();
    QCOMPARE(Texter(*logg).last(), ' ' + HamtaText(704));
    QCOMPARE(f.Redigering.liSort.size(), 1);
}

void TestByggaCirk::laggTillDubbelklick()
{
    TfmByggaCirk &f = Oppna();
    f.MarkeraPoster({Index(f.Redigering, "L3")});
    // Makes current the combo row whose text ends in a backslash and the id, then emits a double
    // click as a user would.
    const auto valj = [&f](const QString &id) {
        for (int i = 0; i < f.cbCombo->count(); ++i)
            if (f.cbCombo->item(i)->text().endsWith('\\' + id)) f.cbCombo->setCurrentRow(i);
        emit f.cbCombo->itemDoubleClicked(f.cbCombo->currentItem());
    };
    valj("P6");
    // P6 goes after the selected heading L3 at index 8, and the end item now counts 7.
    QCOMPARE(Ord(f.Redigering).mid(7), QStringList({"L3", "P6", "A1 *", "S7"}));
    QCOMPARE(f.ValdaPoster(), QList<int>{8});
    QVERIFY(logg->rutor.isEmpty());
    valj("P2");
    // P2 is already on list 1, so the addition is refused with this message.
    QCOMPARE(Texter(*logg), QStringList{' ' + HamtaText(txFinnsRedan)});
    // The list stays marked as changed from P6's addition.
    QVERIFY(f.Redigering.Andrad());
}

void TestByggaCirk::taBortFragar_data()
{
    QTest::addColumn<int>("svar");
    QTest::addColumn<QStringList>("rader");
    QTest::newRow("yes removes") << int(ID_YES)
                                 << QStringList{"P1|1|1||1", "P2|1|1||2", "P4|1|2||2", "P5|1|2||3"};
    QTest::newRow("no keeps") << int(ID_NO) << Lagrade;
}

void TestByggaCirk::taBortFragar()
{
    QFETCH(int, svar);
    QFETCH(QStringList, rader);
    TfmByggaCirk &f = Oppna();
    // The queued answer is given to the next message box, here the removal question.
    logg->svar = {svar};
    f.MarkeraPoster({Index(f.Redigering, "P3")});
    f.acTaBort->trigger();
    QCOMPARE(Texter(*logg), QStringList{' ' + HamtaText(txTaBortPosten)});
    // Saving writes P3's deletion only when the answer was yes.
    f.acSpara->trigger();
    QCOMPARE(TabellRader(tbPsTsCirk), rader);
    // The test expects tag 1 after saving for both answers.
    QCOMPARE(HamtaTag(&f), 1);
}

void TestByggaCirk::stang_data()
{
    QTest::addColumn<QString>("steg");
    QTest::addColumn<int>("svar");
    QTest::addColumn<bool>("fraga");
    QTest::addColumn<bool>("stangd");
    QTest::addColumn<QStringList>("rader");
    const QStringList utanP3{"P1|1|1||1", "P2|1|1||2", "P4|1|2||2", "P5|1|2||3"};
    // With no change, closing asks nothing.
    QTest::newRow("nothing changed closes") << "" << int(ID_YES) << false << true << Lagrade;
    // A move alone does not count as a change worth asking about.
    QTest::newRow("a move alone writes nothing, asks nothing")
        << "klipp P1; klistra L2" << int(ID_YES) << false << true << Lagrade;
    QTest::newRow("a removal alone asks, yes saves") << "tabort P3" << int(ID_YES) << true << true << utanP3;
    QTest::newRow("a removal alone asks, no drops it") << "tabort P3" << int(ID_NO) << true << true << Lagrade;
    // Cancel keeps the form open and writes nothing.
    QTest::newRow("a lock asks, cancel stays") << "lasupp L1" << int(ID_CANCEL) << true << false << Lagrade;
}

void TestByggaCirk::stang()
{
    QFETCH(QString, steg);
    QFETCH(int, svar);
    QFETCH(bool, fraga);
    QFETCH(bool, stangd);
    QFETCH(QStringList, rader);
    TfmByggaCirk &f = Oppna();
    // The steps run on the form's model directly, not through its actions.
    QCOMPARE(UtforAlla(f.Redigering, steg), 0);
    logg->svar = {svar};
    f.acAvsluta->trigger();
    QCOMPARE(Texter(*logg), fraga ? QStringList{' ' + HamtaText(txSparaAndringar)} : QStringList{});
    // The question offers yes, no and cancel.
    if (fraga) QCOMPARE(logg->rutor[0].flaggor, MB_ICONQUESTION + MB_YESNOCANCEL);
    QCOMPARE(f.isVisible(), !stangd);
    QCOMPARE(TabellRader(tbPsTsCirk), rader);
}

void TestByggaCirk::avbrytLaddarOm()
{
    TfmByggaCirk &f = Oppna();
    const QStringList fore = Ord(f.Redigering);
    QCOMPARE(UtforAlla(f.Redigering, "klipp P1; klistra L3; tabort P4"), 0);
    // Cancel reloads from the stored rows, dropping the move and the removal.
    f.acAvbryt->trigger();
    QCOMPARE(Ord(f.Redigering), fore);
    QVERIFY(!f.Redigering.Andrad());
    // The grid is rebuilt too: the first reader row is P1 again after it had been moved to list 3.
    QCOMPARE(Kolumn(f.sgPsLista, 0).value(1), QString("P1"));
}

void TestByggaCirk::utskrift()
{
    TfmByggaCirk &f = Oppna();
    QString grid;
    QStringList huvud;
    // The hook receives the dialog the form opens and returns its result in place of a user;
    // rejecting the print dialog prints nothing.
    SattDialogKorare([&](QDialog &d) {
        auto *p = qobject_cast<TfmPrtScr *>(&d);
        if (!p) return int(QDialog::Rejected);
        grid = p->Grid ? p->Grid->objectName() : QString();
        for (int i = 0; i < p->liLista->count(); ++i) huvud << p->liLista->item(i)->text();
        return int(QDialog::Rejected);
    });
    f.acSkrivUt->trigger();
    QCOMPARE(grid, QString("sgPsLista"));
    // Print header: the window title in upper case, then the journal id and title.
    QCOMPARE(huvud, QStringList({HamtaText(519).toUpper(), "1        Naturen"}));
}

// From the journal register's button: lock list 2 after moving a reader
// there, save, and the register shows the readers as stored.
void TestByggaCirk::vagen()
{
    TfmByggaCirk editor;
    // Routes the register's button to the editor through VisaCirkulationsredigering.
    SattCirkulationsredigering(VisaCirkulationsredigering);
    int visad = 0;
    SattDialogKorare([&](QDialog &d) {
        auto *e = qobject_cast<TfmByggaCirk *>(&d);
        if (!e) return int(QDialog::Rejected);
        ++visad;
        // The hook loads the form itself with FormActivate before selecting items.
        e->FormActivate();
        // Trace: P2 is cut, pasted after heading L2, and list 2 is locked, so P2 gets position 1
        // and P3 to P5 get 2 to 4; P1 keeps list 1, position 1.
        e->MarkeraPoster({Index(e->Redigering, "P2")});
        e->acKlipp->trigger();
        e->MarkeraPoster({Index(e->Redigering, "L2")});
        e->acKlistra->trigger();
        e->MarkeraPoster({Index(e->Redigering, "L2")});
        e->acLock->trigger();
        e->acSpara->trigger();
        // The dialog's own result, as left by the save, is returned.
        return d.result();
    });
    TfmRegTs reg;
    reg.show();
    reg.AktuellNyckel = "1";
    reg.LaesPost();
    reg.acByggCirkLista->trigger();
    QCOMPARE(visad, 1);
    QCOMPARE(HamtaTag(&editor), 1);
    QVERIFY(logg->rutor.isEmpty());
    QCOMPARE(TabellRader(tbPsTsCirk),
             QStringList({"P1|1|1||1", "P2|1|2||1", "P3|1|2||2", "P4|1|2||3", "P5|1|2||4"}));
    // Keeps the cells that look like one letter A or P and a digit, so heading and total rows drop
    // out.
    const QStringList visade = Kolumn(reg.sgPsLista, 0).filter(QRegularExpression("^[AP]\\d$"));
    QCOMPARE(visade, QStringList({"P1", "P2", "P3", "P4", "P5", "A1"}));
}

void TestByggaCirk::tvaStationer_data()
{
    QTest::addColumn<QString>("annan");
    QTest::addColumn<QString>("egna");
    QTest::addColumn<bool>("annanForst");
    QTest::addColumn<QString>("annanUt");
    QTest::addColumn<bool>("krock");
    QTest::addColumn<QStringList>("rader");
    const QStringList bada{"P1|1|||", "P2|1|||", "P3|1|2||1", "P4|1|2||2"};
    // The other unlocks list 1 (P1, P2), this side removes P5; the changes touch different
    // readers, so both land.
    QTest::newRow("different readers: both land") << "lasupp L1" << "tabort P5" << true << "READY LAGRAD" << false
                                                  << bada;
    QTest::newRow("different readers, the other saving last") << "lasupp L1" << "tabort P5" << false
                                                              << "READY LAGRAD" << false << bada;
    const QStringList deras{"P1|1|1||1", "P2|1|1||2", "P3|1|||", "P4|1|||", "P5|1|||"};
    const QStringList vara{"P1|1|1||1", "P2|1|1||2", "P3|1|1||3", "P4|1|2||1", "P5|1|2||2"};
    // Both touch P3: the other clears list 2, this side moves P3 to list 1 and locks both lists.
    // The other saves first, so this side's save collides and the other's rows stand.
    QTest::newRow("one reader changed on both: the later save writes nothing")
        << "lasupp L2" << "klipp P3; klistra P2; las L1; las L2" << true << "READY LAGRAD" << true << deras;
    QTest::newRow("the same, this workstation first")
        << "lasupp L2" << "klipp P3; klistra P2; las L1; las L2" << false << "READY KROCK" << false << vara;
    QTest::newRow("a reader removed there, rewritten here")
        << "tabort P2" << "lasupp L1" << true << "READY LAGRAD" << true
        << QStringList{"P1|1|1||1", "P3|1|2||1", "P4|1|2||2", "P5|1|2||3"};
    QTest::newRow("the same change on both lands once")
        << "lasupp L1" << "lasupp L1" << true << "READY LAGRAD" << false
        << QStringList{"P1|1|||", "P2|1|||", "P3|1|2||1", "P4|1|2||2", "P5|1|2||3"};
}

// Both editors load journal 1 before either saves; then one save follows
// the other. No save writes over a row the other stored: where they
// collide, the later one writes nothing, says so and loads again.
void TestByggaCirk::tvaStationer()
{
    QFETCH(QString, annan);
    QFETCH(QString, egna);
    QFETCH(bool, annanForst);
    QFETCH(QString, annanUt);
    QFETCH(bool, krock);
    QFETCH(QStringList, rader);
    // This process is station 1; AnnanStation makes the child station 2.
    inst->sattArbetsstation(1);

    QProcess station;
    QProcessEnvironment miljo = QProcessEnvironment::systemEnvironment();
    // Only the variable's presence matters to main; the child reruns this executable with the
    // other steps as its single argument.
    miljo.insert(Station, "1");
    station.setProcessEnvironment(miljo);
    station.start(QCoreApplication::applicationFilePath(), {annan});
    // READY means the child has loaded journal 1, so both copies load before either saves.
    QVERIFY(station.waitForReadyRead(30000));
    // The READY line is read here, so readAll later returns only the save result.
    const QByteArray redo = station.readLine();
    const auto annanSparar = [&station] {
        // The newline releases the child's getline; it then runs its steps and saves.
        station.write("\n");
        QVERIFY(VantaPaAvslut(station, 60000));
        QCOMPARE(station.exitCode(), 0);
    };

    TfmByggaCirk &f = Oppna();
    QCOMPARE(UtforAlla(f.Redigering, egna), 0);
    if (annanForst) annanSparar();
    f.acSpara->trigger();
    if (!annanForst) annanSparar();
    // The two outputs are joined and whitespace simplified, giving e.g. "READY LAGRAD".
    QCOMPARE((QString::fromLocal8Bit(redo) + ' ' + QString::fromLocal8Bit(station.readAll())).simplified(), annanUt);
    // A collision shows AndratPaAnnanStation and keeps the form open; otherwise the save closes
    // it.
    QCOMPARE(Texter(*logg), krock ? QStringList{' ' + AndratPaAnnanStation} : QStringList{});
    QCOMPARE(f.isVisible(), krock);
    if (krock) {
        // Loaded again: the list is the stored one, nothing pending.
        QVERIFY(!f.Redigering.Andrad());
        TCirkRedigering nu;
        QVERIFY(nu.FlyttaTillEdit("1"));
        QCOMPARE(Ord(f.Redigering), Ord(nu));
    }
    QCOMPARE(TabellRader(tbPsTsCirk), rader);
}

int main(int argc, char *argv[])
{
    // The child path builds neither QApplication nor the test object, only the core application in
    // AnnanStation.
    if (qEnvironmentVariableIsSet(Station)) return AnnanStation(argc, argv);
    QApplication app(argc, argv);
    // Sets the source path that QtTest uses when reporting file locations.
    QTEST_SET_MAIN_SOURCE_PATH
    TestByggaCirk test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_byggacirk.moc"

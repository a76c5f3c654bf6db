/*
 * Exercises the journal register's saving and deleting against a seeded test installation. Each
 * test starts from a fresh installation holding journals 5 and 50, so any code matching ids by
 * prefix would also touch 50's rows. SparaTidskrift drives a save the way a window would,
 * re-keying journal 5 and its link rows, while Efter predicts how a table should look afterwards
 * and AllaRader snapshots every table. The tests check key collisions, that a failing save leaves
 * every table unchanged, how renaming and deleting carry through to the follower and link tables,
 * and that no storage log file is left behind.
 */
#include "core/data/dbanrop.h"
#include "core/data/kopplade.h"
#include "registers/registerlagring.h"
#include "registers/tidskriftsregister.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"

#include <QFile>
#include <QtTest>

// Registers TPost with Qt's meta-type system so it can serve as a column type in the data-driven
// tests.
Q_DECLARE_METATYPE(TPost)

namespace {

// Sorts a copy so row lists read in any order can be compared with QCOMPARE.
QStringList Sorterad(QStringList rader)
{
    rader.sort();
    return rader;
}

// The rows as they should stand once journal `fran`'s rows carry `till` in
// field `falt`; with an empty `till` they are gone.
QStringList Efter(const QStringList &rader, int falt, const QString &fran, const QString &till)
{
    QStringList ut;
    for (const QString &r : rader) {
        QStringList f = r.split('|');
        // Fields are numbered from 1, hence falt - 1. The compare is exact, so with fran "5" a row
        // of journal 50 stays as it is. For example, "5|2020" with falt 1 and till "7" becomes
        // "7|2020".
        if (f.value(falt - 1) == fran) {
            if (till.isEmpty()) continue;
            f[falt - 1] = till;
        }
        ut << f.join('|');
    }
    return Sorterad(ut);
}

// Journal 5 with rows in every table that follows its id, and journal 50,
// whose id begins with 5, beside it.
void FyllTidskrifter()
{
    for (const QString id : {"5", "50"}) {
        LaggTill(Tidskrift{.TsId = id, .Titel = "Tidskrift " + id});
        LaggTill(Argang{.TsId = id, .Ar = "2020"});
        LaggTill(TidskriftsAmne{.TsId = id, .AmKod = "A1"});
        LaggTill(TidskriftsLeverantor{.TsId = id, .LvId = "L1"});
        LaggTill(Anmarkningsrad{.TsId = id, .RadNr = "1", .RadText = "Rad " + id});
        LaggTill(Retur{.TsId = id, .ExNr = "1", .Mottagare = "P1"});
        LaggTill(Ansvarig{.TsId = id, .SekvNr = "1", .PsId = "P2"});
        LaggTill(Url{.Agare = "TS", .Id = id, .Typ = "U", .Nr = "1", .Adress = "http://www.a.se"});
        LaggTill(Cirkulation{.PsId = "P1", .TsId = id, .ListNr = "1", .Position = "1"});
        LaggTill(Direktexemplar{.PsId = "P2", .TsId = id, .Typ = "DB", .Antal = "1"});
        // The contents id ends with the journal id's last digit, so journal 5 gets 20240110120005
        // and journal 50 gets 20240110120000, which keeps the two apart.
        LaggTill(Ankomst{.TsId = id, .RadNr = "1", .Ar = "2024", .Volym = "1", .Nummer = "1", .Status = "0",
                         .TocId = "2024011012000" + id.right(1)});
        LaggTill(Utlan{.TsId = id, .PsId = "P1", .Hanvisning = "1:1", .LanTid = "20240106100000"});
        LaggTill(PrelReklamation{.LopNr = id, .LvId = "L1", .TsId = id, .Hanvisning = "1:2"});
        LaggTill(Reklamation{.TsId = id, .Hanvisning = "1:2", .LvId = "L1", .Status = "1"});
        LaggTill(Reklamationsrad{.TsId = id, .Hanvisning = "1:2", .RadNr = "1", .RadText = "Krav"});
        LaggTill(DagAnkomst{.Datum = "20240105", .TsId = id, .Typ = "H"});
        LaggTill(Innehall{.Id = "2024011012000" + id.right(1), .TsId = id, .Typ = "1", .Nummer = "0"});
        LaggTill(Innehallsrad{.Id = "2024011012000" + id.right(1), .RadNr = "1", .RadText = "Innehåll " + id});
        LaggTill(Bestallning{.Id = "2024010110000" + id.right(1), .Titel = "Best " + id, .TsId = id});
    }
    // A second day arrival for journal 5 alone; the day-arrival collision rows in nyckelKrock_data
    // are built against it.
    LaggTill(DagAnkomst{.Datum = "20240106", .TsId = "5", .Typ = "IH"});
}

void TabellRad(const char *namn, int tabell, int falt)
{
    // Adds one row to the data table whose columns Foljetabeller declares.
    QTest::newRow(namn) << tabell << falt;
}

// The tables whose rows follow the journal's id, by the field that holds it.
void Foljetabeller()
{
    QTest::addColumn<int>("tabell");
    QTest::addColumn<int>("falt");
    TabellRad("loans", tbTsLan, fTsLan::TsId);
    TabellRad("claims", tbRekl, fRekl::TsId);
    TabellRad("claim lines", tbReklData, fReklData::TsId);
    TabellRad("arrivals", tbAnKom, fAnKom::TsId);
    TabellRad("circulation", tbPsTsCirk, fPsTsCirk::TsId);
    TabellRad("direct copies", tbPsTsDir, fPsTsDir::TsId);
    TabellRad("preliminary claims", tbPrelRekl, fPrelRekl::TsId);
    TabellRad("old volumes", tbGaReg, fGaReg::TsId);
    TabellRad("day arrivals", tbDagAnkom, fDagAnkom::TsId);
}

// Journal 5 as a window read it, saved with id `ny` and, for the link
// tables named in `egna`, the window's rows; the other link rows as read.
Lagringsutfall SparaTidskrift(const QString &ny, const QMap<int, QList<TPost>> &egna = {})
{
    TPostlagring p;
    p.reg = tbTsReg;
    p.gammal = "5";
    // SokPost fills laddad with journal 5's row through the primary index. The shown and edited
    // copies start from it, and only the edited copy gets the new id.
    SokPost(tbTsReg, ixPrimar, "5", p.laddad);
    p.visad = p.egen = p.laddad;
    p.egen[fTsReg::TsId] = ny;
    p.lankar = LasLankdelar(tbTsReg, "5");
    for (TLankdel &d : p.lankar) {
        d.visade = d.laddade;
        // QMap::value falls back to the loaded rows for any table the caller doesn't name, so
        // those link rows are saved as they were read.
        d.egna = egna.value(d.tabell, d.laddade);
    }
    return LagraRegisterpost(p);
}

// Every row of every table, by table number.
QMap<int, QStringList> AllaRader()
{
    QMap<int, QStringList> rader;
    // Tables are numbered from 1 to AntalTabeller inclusive. Each list is sorted so two snapshots
    // compare equal whatever the row order.
    for (int t = 1; t <= AntalTabeller; ++t) rader[t] = Sorterad(TabellRader(t));
    return rader;
}

QString Logg()
{
    // The tests require this file to be absent after every save or delete, whether it succeeds or
    // throws.
    return Tabellkatalog() + "lagring1.logg";
}

}  // namespace

// Each private slot is one test; init and cleanup wrap every test with its own installation.
class TestTidskriftsregister : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void nyckelKrock_data();
    void nyckelKrock();
    void krockAndrarIngenting_data();
    void krockAndrarIngenting();
    void bytId_data();
    void bytId();
    void taBort_data();
    void taBort();
    void innehallVidBytOchBorttagning();
    void lagraLankar_data();
    void lagraLankar();
    void taBortLankar();

private:
    // Owns the installation. It is reset in cleanup, so one test's tables are gone before the next
    // init.
    std::unique_ptr<TestInstallation> inst;
};

void TestTidskriftsregister::init()
{
    // A fresh installation for each test, so rows that one test adds or changes never reach the
    // next.
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    FyllTidskrifter();
}

void TestTidskriftsregister::cleanup()
{
    inst.reset();
}

void TestTidskriftsregister::nyckelKrock_data()
{
    QTest::addColumn<QString>("gammal");
    QTest::addColumn<QString>("ny");
    QTest::addColumn<int>("tabell");
    QTest::addColumn<TPost>("rad");
    QTest::addColumn<bool>("krock");
    // An empty post for rows that add nothing; nyckelKrock adds no row when the table is tbTsReg.
    const TPost ingen;
    QTest::newRow("nothing under the new id") << "5" << "7" << int(tbTsReg) << ingen << false;
    QTest::newRow("the same id") << "5" << "5" << int(tbTsReg) << ingen << false;
    QTest::newRow("no old id") << "" << "7" << int(tbTsReg) << ingen << false;
    // Journal 50 already exists, so moving 5 onto it collides even though no row is added.
    QTest::newRow("onto the neighbour whose id it begins") << "5" << "50" << int(tbTsReg) << ingen << true;
    QTest::newRow("old volume of the same year") << "5" << "7" << int(tbGaReg)
                                                 << Argang{.TsId = "7", .Ar = "2020"}.post() << true;
    QTest::newRow("old volume of another year") << "5" << "7" << int(tbGaReg)
                                                << Argang{.TsId = "7", .Ar = "2019"}.post() << false;
    QTest::newRow("arrival of the same row") << "5" << "7" << int(tbAnKom) << Ankomst{.TsId = "7", .RadNr = "1"}.post()
                                             << true;
    QTest::newRow("arrival of another row") << "5" << "7" << int(tbAnKom) << Ankomst{.TsId = "7", .RadNr = "2"}.post()
                                            << false;
    // Journal 5 has an IH day arrival on 20240106, so the same date and kind under 7 collides. Its
    // H arrival falls on 20240105, so an H row on 20240106 doesn't collide.
    QTest::newRow("day arrival of the same day and kind")
        << "5" << "7" << int(tbDagAnkom) << DagAnkomst{.Datum = "20240106", .TsId = "7", .Typ = "IH"}.post() << true;
    QTest::newRow("day arrival of another kind")
        << "5" << "7" << int(tbDagAnkom) << DagAnkomst{.Datum = "20240106", .TsId = "7", .Typ = "H"}.post() << false;
    // Expected to collide even though its list number differs from journal 5's row.
    QTest::newRow("circulation row of the same person")
        << "5" << "7" << int(tbPsTsCirk) << Cirkulation{.PsId = "P1", .TsId = "7", .ListNr = "2"}.post() << true;
    QTest::newRow("direct copies of the same person and kind")
        << "5" << "7" << int(tbPsTsDir) << Direktexemplar{.PsId = "P2", .TsId = "7", .Typ = "DB"}.post() << true;
    QTest::newRow("loan with the same key")
        << "5" << "7" << int(tbTsLan)
        << Utlan{.TsId = "7", .PsId = "P1", .Hanvisning = "1:1", .LanTid = "20240106100000"}.post() << true;
    QTest::newRow("claim of the same issue")
        << "5" << "7" << int(tbRekl) << Reklamation{.TsId = "7", .Hanvisning = "1:2", .LvId = "L1"}.post() << true;
    QTest::newRow("claim line of the same issue")
        << "5" << "7" << int(tbReklData) << Reklamationsrad{.TsId = "7", .Hanvisning = "1:2", .RadNr = "1"}.post()
        << true;
    // Link rows under the new id belong to no journal: the save replaces them.
    QTest::newRow("subject under the new id")
        << "5" << "7" << int(tbTsAmne) << TidskriftsAmne{.TsId = "7", .AmKod = "A1"}.post() << false;
}

void TestTidskriftsregister::nyckelKrock()
{
    QFETCH(QString, gammal);
    QFETCH(QString, ny);
    QFETCH(int, tabell);
    QFETCH(TPost, rad);
    QFETCH(bool, krock);
    if (tabell != tbTsReg) LaggTillRad(tabell, rad);
    QCOMPARE(TidskriftNyckelKrock(gammal, ny), krock);
}

void TestTidskriftsregister::krockAndrarIngenting_data()
{
    // Reuses the collision rows; the test itself keeps only those that expect a clash.
    nyckelKrock_data();
}

// A new id whose rows would take a key held already, saved without the
// window's check: the write fails and no table is changed, whether the
// failing table is in the last transaction or in a part before it.
void TestTidskriftsregister::krockAndrarIngenting()
{
    QFETCH(QString, ny);
    QFETCH(int, tabell);
    QFETCH(TPost, rad);
    QFETCH(bool, krock);
    // Rows without a clash give the save nothing to fail on, and tbTsReg rows add no row to trip
    // over.
    if (!krock || tabell == tbTsReg) QSKIP("no row that takes a key");
    LaggTillRad(tabell, rad);
    // The snapshot is taken after the clashing row is in, so the comparison sees only what the
    // save did.
    const QMap<int, QStringList> fore = AllaRader();
    QVERIFY_THROWS_EXCEPTION(TabellFel, SparaTidskrift(ny));
    QCOMPARE(AllaRader(), fore);
    QVERIFY(!QFile::exists(Logg()));
}

void TestTidskriftsregister::bytId_data()
{
    Foljetabeller();
    // A rename must also re-key orders and tables of contents, so bytId checks them on top of the
    // shared follower tables.
    TabellRad("orders", tbBestall, fBestall::TsId);
    TabellRad("tables of contents", tbTocInfo, fTocInfo::TsId);
}

void TestTidskriftsregister::bytId()
{
    QFETCH(int, tabell);
    QFETCH(int, falt);
    // fore needn't be sorted, because Efter sorts its result.
    const QStringList fore = TabellRader(tabell);
    QCOMPARE(SparaTidskrift("7"), luSparad);
    QCOMPARE(Sorterad(TabellRader(tabell)), Efter(fore, falt, "5", "7"));
    QVERIFY(!QFile::exists(Logg()));
}

void TestTidskriftsregister::taBort_data()
{
    Foljetabeller();
    // Orders are left out here: a deleted journal's order stays with an empty id, which Efter's
    // removal of rows can't express.
    TabellRad("tables of contents", tbTocInfo, fTocInfo::TsId);
}

void TestTidskriftsregister::taBort()
{
    QFETCH(int, tabell);
    QFETCH(int, falt);
    const QStringList fore = TabellRader(tabell);
    QVERIFY(TaBortRegisterpost(tbTsReg, "5"));
    QCOMPARE(Sorterad(TabellRader(tabell)), Efter(fore, falt, "5", {}));
    QVERIFY(!QFile::exists(Logg()));
}

// A new id leaves a contents' lines where they are; a deleted journal takes
// its contents' lines along, and an order outlives it without its id.
void TestTidskriftsregister::innehallVidBytOchBorttagning()
{
    const QStringList rader = TabellRader(tbTocData);
    QCOMPARE(SparaTidskrift("7"), luSparad);
    // Contents lines carry the contents id, not the journal id, so the rename leaves this table
    // exactly as it was.
    QCOMPARE(TabellRader(tbTocData), rader);
    QVERIFY(TaBortRegisterpost(tbTsReg, "7"));
    // Only journal 50's line is left; its contents id ends in 0, taken from "50".right(1).
    QCOMPARE(TabellRader(tbTocData), QStringList({"20240110120000|1|Innehåll 50"}));
    const QStringList bestallningar = TabellRader(tbBestall);
    // Both orders remain: 50's unchanged, and the deleted journal's with an empty TsId field.
    QCOMPARE(bestallningar.size(), 2);
    for (const QString &r : bestallningar) {
        const QString id = r.split('|').value(fBestall::TsId - 1);
        QVERIFY2(id == "50" || id.isEmpty(), qPrintable(r));
    }
}

void TestTidskriftsregister::lagraLankar_data()
{
    QTest::addColumn<QString>("ny");
    QTest::addColumn<bool>("kvarglomda");
    QTest::newRow("the same id") << "5" << false;
    QTest::newRow("a new id") << "7" << false;
    // Leaves stray link rows under 7 before the save, which must replace them.
    QTest::newRow("a new id with rows left under it") << "7" << true;
}

void TestTidskriftsregister::lagraLankar()
{
    QFETCH(QString, ny);
    QFETCH(bool, kvarglomda);
    if (kvarglomda) {
        LaggTill(TidskriftsAmne{.TsId = ny, .AmKod = "A9"});
        LaggTill(Anmarkningsrad{.TsId = ny, .RadNr = "9", .RadText = "kvarglömd"});
        LaggTill(Url{.Agare = "TS", .Id = ny, .Typ = "U", .Nr = "4", .Adress = "http://www.kvar.se"});
    }
    QMap<int, QList<TPost>> egna;
    egna[tbTsAnm] = {Anmarkningsrad{.TsId = ny, .RadNr = "1", .RadText = "Ny rad"}.post()};
    egna[tbTsAmne] = {TidskriftsAmne{.TsId = ny, .AmKod = "A2"}.post()};
    egna[tbTsLev] = {TidskriftsLeverantor{.TsId = ny, .LvId = "L2"}.post()};
    egna[tbRetur] = {Retur{.TsId = ny, .ExNr = "1", .Mottagare = "P2"}.post()};
    // Present but empty, unlike an absent key, so no responsible rows are passed and the saved
    // journal ends up with none.
    egna[tbAnsvar] = {};
    egna[tbURL] = {*Urlrad("TS", ny, "U", 1, "http://www.ny.se")};
    QCOMPARE(SparaTidskrift(ny, egna), luSparad);

    // Matches the field exactly, so asking for "5" skips journal 50's rows.
    const auto rader = [](int tabell, int falt, const QString &id) {
        QStringList ut;
        for (const QString &r : TabellRader(tabell))
            if (r.split('|').value(falt - 1) == id) ut << r;
        return ut;
    };
    QCOMPARE(rader(tbTsAnm, fTsAnm::TsId, ny), QStringList{ny + "|1|Ny rad"});
    QCOMPARE(rader(tbTsAmne, fTsAmne::TsId, ny), QStringList{ny + "|A2"});
    QCOMPARE(rader(tbTsLev, fTsLev::TsId, ny), QStringList{ny + "|L2"});
    QCOMPARE(rader(tbRetur, fRetur::TsId, ny), QStringList{ny + "|1|P2"});
    QVERIFY(rader(tbAnsvar, fAnsvar::TsId, ny).isEmpty());
    QCOMPARE(HamtaUrl("TS", ny, 1), QString("http://www.ny.se"));
    // Number 4, where the stray URL stood, is expected to give only the bare prefix once the save
    // has replaced the URL rows.
    QCOMPARE(HamtaUrl("TS", ny, 4), QString("http://www."));
    // After a rename no link rows may stay under the old id. The check reads field 1 as the
    // journal id in each of these tables.
    if (ny != "5")
        for (int tabell : {tbTsAnm, tbTsAmne, tbTsLev, tbRetur, tbAnsvar})
            QVERIFY(rader(tabell, 1, "5").isEmpty());
    // The neighbour whose id begins the same keeps its rows.
    QCOMPARE(rader(tbTsAnm, fTsAnm::TsId, "50"), QStringList{"50|1|Rad 50"});
    QCOMPARE(rader(tbTsAmne, fTsAmne::TsId, "50"), QStringList{"50|A1"});
    QCOMPARE(HamtaUrl("TS", "50", 1), QString("http://www.a.se"));
}

void TestTidskriftsregister::taBortLankar()
{
    QVERIFY(TaBortRegisterpost(tbTsReg, "5"));
    // Each link table keeps exactly one row, journal 50's, which shows that the delete matched 5
    // exactly and not as a prefix.
    for (int tabell : {tbTsAnm, tbTsAmne, tbTsLev, tbRetur, tbAnsvar}) {
        const QStringList rader = TabellRader(tabell);
        QCOMPARE(rader.size(), 1);
        QVERIFY2(rader.first().startsWith("50|"), qPrintable(rader.first()));
    }
    // Journal 5's TS URL row is deleted too, leaving only 50's.
    QCOMPARE(TabellRader(tbURL), QStringList{"TS|50|U|1|http://www.a.se"});
}

// Generates main(), which runs every private slot with init and cleanup around each one.
QTEST_MAIN(TestTidskriftsregister)
#include "tst_tidskriftsregister.moc"

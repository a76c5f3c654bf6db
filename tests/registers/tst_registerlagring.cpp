// The register save without a window: the record's fields and its link rows
// compared with what the window read, and a journal's new id killed on its
// way, in a second process, leaving the old state or the new one.
#include "core/data/dbanrop.h"
#include "core/data/tabellkatalog.h"
#include "core/settings/installningar.h"
#include "registers/registerlagring.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>
#include <csignal>

namespace {

// Rows written "field|field|...", with "TS" as their first field for url.db.
TPost Rad(int tabell, const QString &text)
{
    // Splits on '|' and fills fields from 1, stopping at the table's field count, so extra parts
    // are dropped and missing fields keep their default; "5|1|a" gives fields 1, 2 and 3 as "5",
    // "1" and "a".
    TPost post{};
    const QStringList falt = text.split('|');
    for (int k = 1; k <= falt.size() && k <= AntalFalt(tabell); ++k) post[k] = falt[k - 1];
    return post;
}

// One record per text, in the same order, so a case's row list reads as the table would store it.
QList<TPost> Rader(int tabell, const QStringList &texter)
{
    QList<TPost> rader;
    for (const QString &t : texter) rader << Rad(tabell, t);
    return rader;
}

// Reverses Rad over every field the table definition lists; an absent record gives an empty
// string, so an added row prints as " > 5|2|b" and a removed one as "5|1|a > ".
QString Text(int tabell, const std::optional<TPost> &post)
{
    if (!post) return {};
    QStringList falt;
    for (int k = 1; k <= int(HamtaTabellDef(tabell)->falt.size()); ++k) falt << (*post)[k];
    return falt.join('|');
}

// Takes the list by value so the caller's list keeps its order; sorting makes two snapshots equal
// whatever order the rows were stored in.
QStringList Sorterad(QStringList rader)
{
    rader.sort();
    return rader;
}

// A snapshot of every table as sorted text rows; two snapshots compare equal only when each table
// holds exactly the same rows.
QMap<int, QStringList> AllaRader()
{
    QMap<int, QStringList> rader;
    for (int t = 1; t <= AntalTabeller; ++t) rader[t] = Sorterad(TabellRader(t));
    return rader;
}

// Journal 5 with rows in its link tables and in every table that follows
// its id, and journal 50 beside it.
void FyllTidskrift()
{
    // For "5" the last digit gives toc "20240110120005", for "50" it gives "20240110120000", so
    // each journal's arrival and contents rows share their own toc id.
    for (const QString id : {"5", "50"}) {
        const QString toc = "2024011012000" + id.right(1);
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
        LaggTill(Ankomst{.TsId = id, .RadNr = "1", .Ar = "2024", .Volym = "1", .Nummer = "1", .Status = "0",
                         .TocId = toc});
        LaggTill(Utlan{.TsId = id, .PsId = "P1", .Hanvisning = "1:1", .LanTid = "20240106100000"});
        LaggTill(PrelReklamation{.LopNr = id, .LvId = "L1", .TsId = id, .Hanvisning = "1:2"});
        LaggTill(Reklamation{.TsId = id, .Hanvisning = "1:2", .LvId = "L1", .Status = "1"});
        LaggTill(Reklamationsrad{.TsId = id, .Hanvisning = "1:2", .RadNr = "1", .RadText = "Krav"});
        LaggTill(DagAnkomst{.Datum = "20240105", .TsId = id, .Typ = "H"});
        LaggTill(Innehall{.Id = toc, .TsId = id, .Typ = "1", .Nummer = "0"});
        LaggTill(Innehallsrad{.Id = toc, .RadNr = "1", .RadText = "Innehåll " + id});
        LaggTill(Bestallning{.Id = "2024010110000" + id.right(1), .Titel = "Best " + id, .TsId = id});
    }
}

// Where each table holds a journal id.
const QList<std::pair<int, int>> Tsfalt = {
    {tbTsReg, fTsReg::TsId},       {tbTsAnm, fTsAnm::TsId},     {tbTsAmne, fTsAmne::TsId},
    {tbTsLev, fTsLev::TsId},       {tbRetur, fRetur::TsId},     {tbAnsvar, fAnsvar::TsId},
    {tbURL, fURL::Id},             {tbTsLan, fTsLan::TsId},     {tbRekl, fRekl::TsId},
    {tbReklData, fReklData::TsId}, {tbAnKom, fAnKom::TsId},     {tbPsTsCirk, fPsTsCirk::TsId},
    {tbPsTsDir, fPsTsDir::TsId},   {tbPrelRekl, fPrelRekl::TsId}, {tbGaReg, fGaReg::TsId},
    {tbDagAnkom, fDagAnkom::TsId}, {tbBestall, fBestall::TsId}, {tbTocInfo, fTocInfo::TsId},
};

// Compares one field exactly, 1-based hence falt - 1; value() yields an empty string for a short
// row, so such a row never counts for a non-empty id, and rows of journal "50" never count for
// "5".
int AntalMed(int tabell, int falt, const QString &id)
{
    int antal = 0;
    for (const QString &r : TabellRader(tabell))
        if (r.split('|').value(falt - 1) == id) ++antal;
    return antal;
}

}  // namespace

// Lets TPost travel through QVariant and the test data tables.
Q_DECLARE_METATYPE(TPost)

class TestRegisterlagring : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls each _data slot first to build its rows, then runs the slot of the same name
    // once per row.
    void jamforLankrader_data();
    void jamforLankrader();
    void skrivAndradeFalt_data();
    void skrivAndradeFalt();
    void krockIEnTransaktion_data();
    void krockIEnTransaktion();
    void nyttIdDodat();
};

void TestRegisterlagring::jamforLankrader_data()
{
    QTest::addColumn<int>("tabell");
    QTest::addColumn<QString>("ny");           // the id saved; journal 5 was read
    QTest::addColumn<QStringList>("laddade");  // as stored at the read
    QTest::addColumn<QStringList>("visade");   // the window's rows after the read
    QTest::addColumn<QStringList>("egna");     // the window's rows at the save
    QTest::addColumn<QStringList>("lagrade");  // as stored at the save
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("andringar");  // "before > after"
    const int anm = tbTsAnm;
    const QStringList a{"5|1|a"};
    QTest::newRow("nothing changed, the other added a row: nothing written")
        << anm << "5" << a << a << a << QStringList{"5|1|a", "5|2|x"} << true << QStringList{};
    QTest::newRow("this added a row") << anm << "5" << a << a << QStringList{"5|1|a", "5|2|b"} << a << true
                                      << QStringList{" > 5|2|b"};
    QTest::newRow("this changed a row the other left") << anm << "5" << a << a << QStringList{"5|1|b"} << a << true
                                                       << QStringList{"5|1|a > 5|1|b"};
    QTest::newRow("this removed a row the other left")
        << anm << "5" << a << a << QStringList{} << a << true << QStringList{"5|1|a > "};
    QTest::newRow("the other changed a row this left: theirs stays")
        << anm << "5" << a << a << a << QStringList{"5|1|x"} << true << QStringList{};
    QTest::newRow("both changed a row, differently: refused")
        << anm << "5" << a << a << QStringList{"5|1|b"} << QStringList{"5|1|x"} << false << QStringList{};
    QTest::newRow("both changed a row alike: nothing to write")
        << anm << "5" << a << a << QStringList{"5|1|b"} << QStringList{"5|1|b"} << true << QStringList{};
    QTest::newRow("the other removed the row this changed: refused")
        << anm << "5" << a << a << QStringList{"5|1|b"} << QStringList{} << false << QStringList{};
    QTest::newRow("the other changed the row this removed: refused")
        << anm << "5" << a << a << QStringList{} << QStringList{"5|1|x"} << false << QStringList{};
    QTest::newRow("both added the same line, differently: refused")
        << anm << "5" << QStringList{} << QStringList{} << QStringList{"5|2|b"} << QStringList{"5|2|x"} << false
        << QStringList{};
    // Row 9 was stored at the read but never shown, so its absence from the window's rows is not a
    // removal.
    QTest::newRow("a row the window cannot show stays")
        << anm << "5" << QStringList{"5|1|a", "5|9|z"} << a << a << QStringList{"5|1|a", "5|9|z"} << true
        << QStringList{};
    // The other's row 5|2|x moves too: each stored row is removed under 5 and added under 7,
    // removals listed first.
    QTest::newRow("a new id moves every row, the other's too")
        << anm << "7" << a << a << a << QStringList{"5|1|a", "5|2|x"} << true
        << QStringList{"5|1|a > ", "5|2|x > ", " > 7|1|a", " > 7|2|x"};
    // The M row with id 5 exists only at the save and was neither read nor shown, so it stays
    // while the U row is written.
    QTest::newRow("a web address changed") << int(tbURL) << "5" << QStringList{"TS|5|U|1|a"}
                                           << QStringList{"TS|5|U|1|a"} << QStringList{"TS|5|U|1|b"}
                                           << QStringList{"TS|5|U|1|a", "TS|5|M|1|e"} << true
                                           << QStringList{"TS|5|U|1|a > TS|5|U|1|b"};
}

// One link table's compare, table by table of cases; no table is read.
void TestRegisterlagring::jamforLankrader()
{
    QFETCH(int, tabell);
    QFETCH(QString, ny);
    QFETCH(QStringList, laddade);
    QFETCH(QStringList, visade);
    QFETCH(QStringList, egna);
    QFETCH(QStringList, lagrade);
    QFETCH(bool, ok);
    QFETCH(QStringList, andringar);
    TLankdel del;
    del.tabell = tabell;
    // Url rows carry an owner code as their first field, so the compare must know which owner's
    // rows it handles.
    if (tabell == tbURL) del.agarkod = "TS";
    del.laddade = Rader(tabell, laddade);
    del.visade = Rader(tabell, visade);
    del.egna = Rader(tabell, egna);
    QList<TRadandring> fick;
    // Old id "5" and the saved id ny; the result must match ok, and fick collects the row changes
    // to write.
    QCOMPARE(JamforLankrader(del, false, "5", ny, Rader(tabell, lagrade), {}, fick), ok);
    QStringList text;
    // Each change as "before > after", with an empty side for a row that is added or removed.
    for (const TRadandring &a : std::as_const(fick)) text << Text(a.tabell, a.fore) + " > " + Text(a.tabell, a.efter);
    // A refused compare's changes are not checked; its expected list is empty.
    QCOMPARE(ok ? text : QStringList(), andringar);
}

void TestRegisterlagring::skrivAndradeFalt_data()
{
    QTest::addColumn<QString>("egen");    // field 3 in the window; "1" as read
    QTest::addColumn<QString>("lagrad");  // field 3 as stored now
    QTest::addColumn<QString>("annan4");  // field 4 as stored now; "12" as read
    QTest::addColumn<QString>("falt3");   // field 3 written; "refused" when nothing is
    QTest::newRow("nothing changed") << "1" << "1" << "12" << "1";
    QTest::newRow("this changed it") << "2" << "1" << "12" << "2";
    QTest::newRow("the other changed it: theirs stays") << "1" << "3" << "12" << "3";
    QTest::newRow("the other changed another field") << "2" << "1" << "24" << "2";
    QTest::newRow("both changed it alike") << "2" << "2" << "12" << "2";
    // Both sides changed field 3 to different values, so nothing is returned.
    QTest::newRow("both changed it differently") << "2" << "3" << "12" << "refused";
}

void TestRegisterlagring::skrivAndradeFalt()
{
    QFETCH(QString, egen);
    QFETCH(QString, lagrad);
    QFETCH(QString, annan4);
    QFETCH(QString, falt3);
    // The record as read: field 1 "5", field 3 "1", field 4 "12"; the window shows it unchanged
    // except for field 3.
    TPostlagring p;
    p.reg = tbTsReg;
    p.laddad[1] = "5";
    p.laddad[3] = "1";
    p.laddad[4] = "12";
    p.visad = p.laddad;
    p.egen = p.laddad;
    p.egen[3] = egen;
    // The record as stored at the save, differing from the read only where the other side wrote.
    TPost nu = p.laddad;
    nu[3] = lagrad;
    nu[4] = annan4;
    // Returns the record to write, or nothing when a field was changed differently on both sides.
    const std::optional<TPost> ny = SkrivAndradeFalt(p, nu);
    QCOMPARE(ny ? (*ny)[3] : QString("refused"), falt3);
    // Field 4 was never edited here, so the stored value is written; in "the other changed another
    // field" field 3 is "2" and field 4 "24".
    if (ny) QCOMPARE((*ny)[4], annan4);
}

void TestRegisterlagring::krockIEnTransaktion_data()
{
    QTest::addColumn<bool>("krock");
    QTest::newRow("a loan under the new id with the same key: nothing changes") << true;
    QTest::newRow("no such loan: every row follows") << false;
}

// A person's new id spans one transaction: the record, its circulation row,
// address and password, its loan, responsible-person and return rows. Saved
// without the window's check onto a loan key held already, the write fails
// and no table changes.
void TestRegisterlagring::krockIEnTransaktion()
{
    QFETCH(bool, krock);
    TestInstallation inst;
    QVERIFY(inst.ok());
    LaggTill(Person{.PsId = "P1", .Namn = "Anna"});
    LaggTill(Cirkulation{.PsId = "P1", .TsId = "5", .ListNr = "1", .Position = "1"});
    LaggTill(Url{.Agare = "PS", .Id = "P1", .Typ = "M", .Nr = "1", .Adress = "anna@exempel.se"});
    // A password row given as text, filled field by field through Rad.
    LaggTillRad(tbLosen, Rad(tbLosen, "P1|hemligt"));
    LaggTill(Utlan{.TsId = "5", .PsId = "P1", .Hanvisning = "1:1", .LanTid = "20240106100000"});
    LaggTill(Ansvarig{.TsId = "5", .SekvNr = "1", .PsId = "P1"});
    LaggTill(Retur{.TsId = "5", .ExNr = "1", .Mottagare = "P1"});
    // Same journal, reference and loan time as P1's loan, so renaming P1 to P9 would repeat this
    // loan's key.
    if (krock) LaggTill(Utlan{.TsId = "5", .PsId = "P9", .Hanvisning = "1:1", .LanTid = "20240106100000"});
    const QMap<int, QStringList> fore = AllaRader();

    TPostlagring p;
    p.reg = tbPsReg;
    p.gammal = "P1";
    // Reads P1's record through the primary index into the as-read copy.
    QVERIFY(SokPost(tbPsReg, ixPrimar, "P1", p.laddad));
    p.visad = p.egen = p.laddad;
    p.egen[fPsReg::PsId] = "P9";
    p.lankar = LasLankdelar(tbPsReg, "P1");
    // No link row was edited in the window, so shown and own rows equal those read.
    for (TLankdel &d : p.lankar) d.visade = d.egna = d.laddade;
    if (krock) {
        // The save is made without the window's check, so the key clash surfaces as a TabellFel
        // from the write itself.
        QVERIFY_THROWS_EXCEPTION(TabellFel, LagraRegisterpost(p));
        // Every table equals its earlier snapshot, so no part of the rename stayed.
        QCOMPARE(AllaRader(), fore);
        return;
    }
    QCOMPARE(LagraRegisterpost(p), luSparad);
    const QMap<int, QStringList> nu = AllaRader();
    for (int t = 1; t <= AntalTabeller; ++t) {
        QCOMPARE(nu[t].size(), fore[t].size());
        // Same row count in every table and no row text still containing "P1"; the message names
        // the table's file.
        QVERIFY2(!nu[t].join('\n').contains("P1"), HamtaTabellDef(t)->fil);
    }
}

// A second workstation saves journal 5 under id 7, which spans more files
// than one transaction holds, and is killed at moments spread over the
// save. The next save of the register (here its undo at the window's first
// showing) leaves the old state whole or the new one whole, never a mix.
void TestRegisterlagring::nyttIdDodat()
{
    // The seed is printed so a failing run's kill moments can be drawn again.
    const quint32 fro = QRandomGenerator::global()->generate();
    qInfo("kill moments drawn from seed %u", fro);
    QRandomGenerator slump(fro);
    constexpr int Rundor = 12;
    qint64 tid = 0;
    int gamla = 0, nya = 0, angrade = 0;
    for (int runda = -1; runda < Rundor; ++runda) {
        TestInstallation inst;
        QVERIFY(inst.ok());
        FyllTidskrift();
        QMap<int, int> antal;
        // How many rows each table holds for journal 5, the count journal 7 must reach if the new
        // state wins.
        for (const auto &[tabell, falt] : Tsfalt) antal[tabell] = AntalMed(tabell, falt, "5");
        const QMap<int, QStringList> fore = AllaRader();

        QProcess annan;
        annan.start(REGISTERHJALP, {HamtaKatalog(kgGlobala), "2", QString::number(tbTsReg), "bytid", "5", "7"});
        // The helper prints BORJAR as its save starts, so the clock starts with the save and not
        // with the process launch.
        QVERIFY(annan.waitForReadyRead(30000));
        QCOMPARE(annan.readLine().trimmed(), QByteArray("BORJAR"));
        QElapsedTimer klocka;
        klocka.start();
        // Round -1 runs whole and times the save; each later round kills in its own part of it.
        const int ms = runda < 0 ? 120000 : int(tid * runda / Rundor + slump.bounded(int(tid / Rundor) + 1));
        // If the helper outlives its moment it is killed outright and then awaited, so its files
        // are closed before the check.
        if (!annan.waitForFinished(ms)) {
            ::kill(pid_t(annan.processId()), SIGKILL);
            annan.waitForFinished(10000);
        }
        if (runda < 0) {
            tid = klocka.elapsed();
            // The whole run must report one finished save.
            QCOMPARE(annan.readAllStandardOutput().trimmed(), QByteArray("KLAR 1"));
        }

        // A log still present means the kill fell inside the save.
        if (QFile::exists(Tabellkatalog() + "lagring1.logg")) ++angrade;
        // The register's next save rolls an interrupted one back or forward; the log must be gone
        // afterwards.
        AterstallAvbrutenLagring(tbTsReg);
        QVERIFY(!QFile::exists(Tabellkatalog() + "lagring1.logg"));
        const QMap<int, QStringList> nu = AllaRader();
        // The old state, exactly as snapshotted.
        if (nu == fore) {
            ++gamla;
            continue;
        }
        ++nya;
        // In the new state no row was lost or doubled, and every row for journal 5 now carries 7.
        for (int t = 1; t <= AntalTabeller; ++t) QCOMPARE(nu[t].size(), fore[t].size());
        for (const auto &[tabell, falt] : Tsfalt) {
            QVERIFY2(AntalMed(tabell, falt, "5") == 0, HamtaTabellDef(tabell)->fil);
            QVERIFY2(AntalMed(tabell, falt, "7") == antal[tabell], HamtaTabellDef(tabell)->fil);
        }
    }
    // How often each outcome occurred over the drawn moments, and how many were recovered from the
    // log.
    qInfo("save of %lld ms: old state %d times (%d undone from the log), new state %d times", tid, gamla, angrade,
          nya);
}

// Generates a main that runs every test slot of this object.
QTEST_MAIN(TestRegisterlagring)
#include "tst_registerlagring.moc"

/*
 * Tests the table-access calls against a fresh test installation for each test slot, seeded by
 * init with five loan rows. The tests cover key searches with partial keys, cursor walks in both
 * directions, and workstation locks kept as lock files holding the holder's number. They also
 * cover single-row and bulk writes, and transactions spanning several tables. Another workstation
 * is played either by a second Tabell connection on the same file or by the SPARRHJALP helper
 * process. The helper reports on its standard output with lines such as "LOCKED n" and "RELEASED
 * n", and it releases when it is sent a newline. MeddelandeLogg records each message box in rutor
 * and answers the questions with the replies it is built with. RaderIFilen counts rows through its
 * own SQLite connection, so it shows only what has been committed to the file.
 */
#include "core/data/dbanrop.h"
#include "core/data/kopplade.h"
#include "core/data/tabellmotor.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "tests/fixtures/skadatindex.h"
#include "tests/fixtures/testinstallation.h"
#include "tests/fixtures/utskriftsstod.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QtTest>
#include <csignal>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// Returns the first line of a table's lock file, trimmed, which the tests use as the holder's
// workstation number. It returns empty text when the file cannot be opened, including when there
// is no lock file.
QString LasSparrfil(int tabell)
{
    QFile f(SparrfilNamn(tabell));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readLine()).trimmed();
}

// The three kinds of global-files directory in which a lock file cannot be created.
enum class Oanvandbar { Fil, Saknas, Skrivskyddad };

// A global-files directory in which no lock file can be made, for root too
// where the kind allows it: a path through a regular file, or a missing directory.
QString OanvandbarKatalog(Oanvandbar hur, const QString &rot)
{
    // Fil creates a regular file and returns a path that runs through it, so nothing can be
    // created beneath it, whatever the process's rights. Saknas names a directory that is never
    // made. Skrivskyddad makes a directory with owner read and search rights only. An empty result
    // means the setup itself failed, and the caller checks for that.
    switch (hur) {
    case Oanvandbar::Fil: {
        QFile f(rot + "/en_fil");
        if (!f.open(QIODevice::WriteOnly)) return {};
        return f.fileName() + '/';
    }
    case Oanvandbar::Saknas:
        return rot + "/saknas/";
    case Oanvandbar::Skrivskyddad: {
        const QString k = rot + "/skrivskyddad/";
        if (!QDir().mkpath(k) || !QFile::setPermissions(k, QFile::ReadOwner | QFile::ExeOwner)) return {};
        return k;
    }
    }
    // Reached only for a value outside the enum.
    return {};
}

// Builds a loan row from up to four fields in key order. QStringList::value gives empty text past
// the end, so Lan({"3", "DORA"}) leaves the issue and the loan time empty.
TPost Lan(const QStringList &falt)
{
    TPost p;
    p[fTsLan::TsId] = falt.value(0);
    p[fTsLan::PsId] = falt.value(1);
    p[fTsLan::Hanvisning] = falt.value(2);
    p[fTsLan::LanTid] = falt.value(3);
    return p;
}

// One field of every row, in primary order.
QStringList Kolumn(int tabell, int falt)
{
    QStringList varden;
    for (const QString &rad : TabellRader(tabell)) varden << rad.section('|', falt - 1, falt - 1);
    return varden;
}

// A lock counts as released only when the in-memory flag is cleared and the lock file is gone. The
// two are tested together so that a stale file is not missed.
bool SparrenSlappt(int tabell)
{
    return !fmDBAnrop->harSparr[tabell] && !QFile::exists(SparrfilNamn(tabell));
}

enum class Skrivning { LaggTill, SkrivOm, TaBort };

// Rows of a table file as a connection of its own reads them: what is in the file.
int RaderIFilen(int tabell)
{
    sqlite3 *db = nullptr;
    const QString fil = HamtaKatalog(kgGlobala) + QString::fromLatin1(HamtaTabellDef(tabell)->fil);
    int antal = -1;
    if (sqlite3_open_v2(fil.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        const QByteArray sql = "SELECT count(*) FROM " + Tabell::tabellNamn(*HamtaTabellDef(tabell)).toUtf8();
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            antal = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    // The handle is closed after a failed open as well, since sqlite3_open_v2 may still hand one
    // back.
    sqlite3_close(db);
    return antal;
}

// A complaint row for a journal, with the fixed issue reference "1:1" matching ReklData.
TPost Rekl(const QString &ts)
{
    TPost p;
    p[fRekl::TsId] = ts;
    p[fRekl::Hanvisning] = "1:1";
    return p;
}

// One text line of a complaint. The line number is its last key part, and its text is derived from
// it, e.g. "02" gives "Rad 02".
TPost ReklData(const QString &ts, const QString &rad)
{
    TPost p;
    p[fReklData::TsId] = ts;
    p[fReklData::Hanvisning] = "1:1";
    p[fReklData::RadNr] = rad;
    p[fReklData::RadText] = "Rad " + rad;
    return p;
}

}  // namespace

// One test slot per behaviour. The _data slots share row columns with their test slot by name.
class TestDbAnrop : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sokPostMedDelnycklar_data();
    void sokPostMedDelnycklar();
    void lasFaltFlyttarInte_data();
    void lasFaltFlyttarInte();
    void delarKapasVid80();
    void sokNarmastePost();
    void radnummerSorterasNumeriskt();
    void namnindexISvenskOrdning();
    void vandringAtBadaHall();
    void misslyckadSokningFlyttarInte();
    void uppdateringBehallerIndexOchRad();
    void borttagenBokmarktRadGerNasta();
    void enAnvandareGerIngenSparrfil();
    void misslyckadPostSlapperSparren();
    void slappaAnnansSparrBehallerFilen();
    void sparrVantarPaAnnanArbetsstation();
    void jaTarOverSparren();
    void skadatNamnindexByggsOm_data();
    void skadatNamnindexByggsOm();
    void nejAvslutarVantan_data();
    void nejAvslutarVantan();
    void signalEllerStangningAvslutarVantan_data();
    void signalEllerStangningAvslutarVantan();
    void sparrfilKanInteSkapas_data();
    void sparrfilKanInteSkapas();
    void sparrvantanSlutarIAnnanProcess();
    void overtagenSparrKanInteSkrivas();
    void slappaSparrHelaNumret_data();
    void slappaSparrHelaNumret();
    void uppdateringVantarPaPost_data();
    void uppdateringVantarPaPost();
    void laggTillPost_data();
    void laggTillPost();
    void skrivOmPost_data();
    void skrivOmPost();
    void taBortPoster_data();
    void taBortPoster();
    void taBortUrval_data();
    void taBortUrval();
    void felSlapperSparren_data();
    void felSlapperSparren();
    void sparrSomInteKanTas_data();
    void sparrSomInteKanTas();
    void gaIgenomPoster_data();
    void gaIgenomPoster();
    void gaIgenomAllaFalt_data();
    void gaIgenomAllaFalt();
    void gaIgenomPosterFalt_data();
    void gaIgenomPosterFalt();
    void vandringMedEnPostLaserVarjeRad_data();
    void vandringMedEnPostLaserVarjeRad();
    void vandringSerRaderSkrivnaEfterForraVandringen_data();
    void vandringSerRaderSkrivnaEfterForraVandringen();
    void korningOverFleraTabeller_data();
    void korningOverFleraTabeller();
    void inreTransaktionAngrasEnsam();
    void lasKorning_data();
    void lasKorning();

private:
    // Replaced by init and destroyed by cleanup, so no table contents or lock files carry over
    // between test functions.
    std::unique_ptr<TestInstallation> inst;
};

// In primary order the rows come as journal 1 ANNA 2024:1, 1 ANNA 2024:2, 1 BERTIL, 10 ANNA, then
// 2 CESAR, because journals compare as text and "10" sorts between "1" and "2". In the
// person-first secondary index they come as the three ANNA rows (journals 1, 1, 10), then BERTIL,
// then CESAR.
void TestDbAnrop::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    // Loans: journal, person, issue, loan time (four key parts).
    LaggTill(tbTsLan, {"1", "ANNA", "2024:1", "20240101120000"});
    LaggTill(tbTsLan, {"1", "ANNA", "2024:2", "20240102120000"});
    LaggTill(tbTsLan, {"1", "BERTIL", "2024:1", "20240103120000"});
    LaggTill(tbTsLan, {"10", "ANNA", "2024:1", "20240104120000"});
    LaggTill(tbTsLan, {"2", "CESAR", "2024:5", "20240105120000"});
}

void TestDbAnrop::cleanup()
{
    inst.reset();
}

// Each extra key part narrows the match. A part must equal the stored value whole, an empty key
// finds nothing, and a key with more parts than the index is refused rather than cut.
void TestDbAnrop::sokPostMedDelnycklar_data()
{
    QTest::addColumn<QString>("nyckel");
    QTest::addColumn<bool>("hittad");
    QTest::addColumn<QString>("tid");
    QTest::newRow("one part finds the first of the journal") << "1" << true << "20240101120000";
    QTest::newRow("one part is the whole value, not a prefix") << "" << false << "";
    QTest::newRow("two parts") << Nyckel("1", "BERTIL") << true << "20240103120000";
    QTest::newRow("three parts") << Nyckel("1", "ANNA", "2024:2") << true << "20240102120000";
    QTest::newRow("four parts") << Nyckel("10", "ANNA", "2024:1", "20240104120000") << true
                                << "20240104120000";
    QTest::newRow("four parts, last differs") << Nyckel("10", "ANNA", "2024:1", "20240104120001")
                                              << false << "";
    QTest::newRow("five parts are refused") << Nyckel("1", "ANNA", "2024:1", "20240101120000") + NyckelSep + "x"
                                            << false << "";
}

void TestDbAnrop::sokPostMedDelnycklar()
{
    QFETCH(QString, nyckel);
    QFETCH(bool, hittad);
    QFETCH(QString, tid);
    // Element 0 is set to junk to show that SokPost clears it whether or not a row is found.
    TPost p;
    p[0] = "skräp";
    QCOMPARE(SokPost(tbTsLan, ixPrimar, nyckel, p), hittad);
    QCOMPARE(p[0], QString());
    if (hittad) QCOMPARE(p[fTsLan::LanTid], tid);
}

// The same keys and outcomes are reused, this time read through LasFalt.
void TestDbAnrop::lasFaltFlyttarInte_data()
{
    sokPostMedDelnycklar_data();
}

// One field by key, as a key search finds it; the cursor stays where it stood.
void TestDbAnrop::lasFaltFlyttarInte()
{
    QFETCH(QString, nyckel);
    QFETCH(bool, hittad);
    QFETCH(QString, tid);
    // The cursor is put on journal 2, the last row in primary order, before the field read.
    TPost p;
    QVERIFY(SokPost(tbTsLan, ixPrimar, "2", p));
    QString varde = "orörd";
    QCOMPARE(LasFalt(tbTsLan, nyckel, fTsLan::LanTid, varde), hittad);
    QCOMPARE(varde, hittad ? tid : QString("orörd"));
    // Stepping back from journal 2 lands on journal 10 without reaching the start, which proves
    // that LasFalt left the cursor on journal 2.
    QCOMPARE(ForegaendePost(tbTsLan, ixPrimar, p), false);
    QCOMPARE(p[fTsLan::TsId], QString("10"));
}

// The stored title is 80 characters. A search with 81 characters still finds it, so only the first
// 80 characters of a key part take part.
void TestDbAnrop::delarKapasVid80()
{
    const QString lang = QString(80, 'A');
    LaggTill(tbTsReg, {"7", lang});
    TPost p;
    QVERIFY(SokPost(tbTsReg, ixSekundar, lang + "B", p));
    QCOMPARE(p[fTsReg::TsId], QString("7"));
    // Cut to 80 characters, this part is BERTIL followed by 74 blanks. It must not match BERTIL,
    // so the blanks are not dropped to make it match.
    QVERIFY(SokPost(tbTsLan, ixPrimar, Nyckel("1", "BERTIL" + QString(80, ' ') + "X"), p) == false);
}

// The return value is true only when no row stands at or after the key. On false, p holds the
// first row at or after the key.
void TestDbAnrop::sokNarmastePost()
{
    TPost p;
    QCOMPARE(SokNarmastePost(tbTsLan, ixPrimar, "", p), false);
    QCOMPARE(p[fTsLan::TsId], QString("1"));
    QCOMPARE(p[fTsLan::PsId], QString("ANNA"));
    // "11" falls between "10" and "2" as text, so the nearest row is journal 2.
    QCOMPARE(SokNarmastePost(tbTsLan, ixPrimar, "11", p), false);
    QCOMPARE(p[fTsLan::TsId], QString("2"));
    // "3" sorts after every journal, so there is no nearest row and true is returned.
    QCOMPARE(SokNarmastePost(tbTsLan, ixPrimar, "3", p), true);
    // Secondary index: person first.
    QCOMPARE(SokNarmastePost(tbTsLan, ixSekundar, "B", p), false);
    QCOMPARE(p[fTsLan::PsId], QString("BERTIL"));
}

// Row numbers are inserted out of order, as 10, 2, 1, 9. As text, 10 would come before 2.
void TestDbAnrop::radnummerSorterasNumeriskt()
{
    for (int rad : {10, 2, 1, 9})
        LaggTill(tbAnKom, {"5", QString::number(rad), "2024"});
    TPost p;
    QStringList ordning;
    // SokPost returns true on a hit while NastaPost returns true at the end, so the first result
    // is inverted to seed the same end flag.
    bool slut = SokPost(tbAnKom, ixPrimar, "5", p) ? false : true;
    while (!slut && p[fAnKom::TsId] == "5") {
        ordning << p[fAnKom::RadNr];
        slut = NastaPost(tbAnKom, ixPrimar, p);
    }
    QCOMPARE(ordning, QStringList({"1", "2", "9", "10"}));
    // The key part "0009" finds row 9, so this part is compared as a number and not as text.
    QVERIFY(SokPost(tbAnKom, ixPrimar, Nyckel("5", "0009"), p));
    QCOMPARE(p[fAnKom::RadNr], QString("9"));
}

// The names are inserted unsorted and with mixed case.
void TestDbAnrop::namnindexISvenskOrdning()
{
    const QStringList namn{"Östgöta", "abc", "Zeta", "ABBA", "Ärlig", "Abbot", "Åsa"};
    for (int i = 0; i < namn.size(); ++i) LaggTill(tbTsReg, {QString::number(i + 1), namn[i]});
    TPost p;
    QStringList ordning;
    for (bool slut = ForstaPost(tbTsReg, ixSekundar, p); !slut; slut = NastaPost(tbTsReg, ixSekundar, p))
        ordning << p[fTsReg::Titel];
    // Case does not separate the names: ABBA, Abbot and abc interleave by letters. Å, Ä and Ö
    // follow Z in that order.
    QCOMPARE(ordning, QStringList({"ABBA", "Abbot", "abc", "Zeta", "Åsa", "Ärlig", "Östgöta"}));
    // The lower-case key finds Zeta, so searches on this index ignore case as the ordering does.
    QVERIFY(SokPost(tbTsReg, ixSekundar, "zeta", p));
    QCOMPARE(p[fTsReg::TsId], QString("3"));
}

// ForstaPost and NastaPost return false while a row was read, so the loop collects all five rows
// in secondary order.
void TestDbAnrop::vandringAtBadaHall()
{
    TPost p;
    QCOMPARE(ForstaPost(tbTsLan, ixSekundar, p), false);
    QCOMPARE(p[fTsLan::PsId], QString("ANNA"));
    QStringList framat{p[fTsLan::LanTid]};
    while (!NastaPost(tbTsLan, ixSekundar, p)) framat << p[fTsLan::LanTid];
    QCOMPARE(framat.size(), 5);
    // At the end the table stays on the last row.
    QCOMPARE(p[fTsLan::PsId], QString("CESAR"));
    // The backward walk, once reversed, must give the same five loan times as the forward walk.
    QCOMPARE(SistaPost(tbTsLan, ixSekundar, p), true);
    QStringList bakat{p[fTsLan::LanTid]};
    while (!ForegaendePost(tbTsLan, ixSekundar, p)) bakat << p[fTsLan::LanTid];
    std::reverse(bakat.begin(), bakat.end());
    QCOMPARE(bakat, framat);
    QCOMPARE(p[fTsLan::PsId], QString("ANNA"));
}

// The search for journal 99 fails. The cursor must stay on BERTIL, so the next row is journal 10.
void TestDbAnrop::misslyckadSokningFlyttarInte()
{
    TPost p;
    QVERIFY(SokPost(tbTsLan, ixPrimar, Nyckel("1", "BERTIL"), p));
    QVERIFY(!SokPost(tbTsLan, ixPrimar, "99", p));
    QCOMPARE(p[fTsLan::PsId], QString("BERTIL"));
    QCOMPARE(NastaPost(tbTsLan, ixPrimar, p), false);
    QCOMPARE(p[fTsLan::TsId], QString("10"));
}

// The cursor is placed through the secondary index before the refresh.
void TestDbAnrop::uppdateringBehallerIndexOchRad()
{
    TPost p;
    QVERIFY(SokPost(tbTsLan, ixSekundar, "BERTIL", p));
    UppdateraTabell(tbTsLan);
    LaesTabellPost(tbTsLan, p);
    QCOMPARE(p[fTsLan::PsId], QString("BERTIL"));
    // After the refresh the table still uses the person index, reported by its name ixPsTs, and
    // still stands on BERTIL.
    QCOMPARE(fmDBAnrop->tabell(tbTsLan).indexNamn(), QString("ixPsTs"));
    // The walk continues in person order from BERTIL to CESAR, which would not follow if the
    // refresh had switched to the primary index.
    NastaPost(tbTsLan, ixSekundar, p);
    QCOMPARE(p[fTsLan::PsId], QString("CESAR"));
}

void TestDbAnrop::borttagenBokmarktRadGerNasta()
{
    TPost p;
    QVERIFY(SokPost(tbTsLan, ixPrimar, Nyckel("1", "ANNA", "2024:2"), p));
    // The bookmark is taken on 1 ANNA 2024:2, the row the other connection is about to delete.
    const Bokmarke b = HamtaBokmarke(tbTsLan);
    {
        // Another workstation's connection deletes the row.
        Tabell annan(*HamtaTabellDef(tbTsLan));
        annan.sattKatalog(HamtaKatalog(kgGlobala));
        annan.oppna();
        QVERIFY(annan.sokNyckel({"1", "ANNA", "2024:2"}));
        annan.taBort();
    }
    // The bookmarked row is gone, so the cursor lands on the next row in primary order, 1 BERTIL.
    // A refresh keeps it there.
    GaTillBokmarke(tbTsLan, b, p);
    QCOMPARE(p[fTsLan::PsId], QString("BERTIL"));
    UppdateraTabell(tbTsLan);
    LaesTabellPost(tbTsLan, p);
    QCOMPARE(p[fTsLan::PsId], QString("BERTIL"));
}

// Workstation 0, and workstation 3 with a second argument of 0, lock without writing a file.
// Workstation 3 alone writes its number and removes the file on release.
void TestDbAnrop::enAnvandareGerIngenSparrfil()
{
    inst->sattArbetsstation(0);
    QVERIFY(SparraTabell(tbTsLev, spSparra));
    QVERIFY(!QFile::exists(SparrfilNamn(tbTsLev)));
    QVERIFY(SparraTabell(tbTsLev, spFrigor));
    inst->sattArbetsstation(3, 0);
    QVERIFY(SparraTabell(tbTsLev, spSparra));
    QVERIFY(!QFile::exists(SparrfilNamn(tbTsLev)));
    inst->sattArbetsstation(3);
    QVERIFY(SparraTabell(tbTsLev, spSparra));
    QCOMPARE(LasSparrfil(tbTsLev), QString("3"));
    QVERIFY(SparraTabell(tbTsLev, spFrigor));
    QVERIFY(!QFile::exists(SparrfilNamn(tbTsLev)));
}

// A failed post must undo the lock it took as well as the row.
void TestDbAnrop::misslyckadPostSlapperSparren()
{
    inst->sattArbetsstation(1);
    TPost p;
    p[fTsLan::TsId] = "1";
    p[fTsLan::PsId] = "ANNA";
    p[fTsLan::Hanvisning] = "2024:1";
    p[fTsLan::LanTid] = "20240101120000";
    // The insert duplicates the first seeded row, so posting it raises a key error.
    QVERIFY(SparraTabell(tbTsLan, spSparra));
    PostAtgard(tbTsLan, pmInfoga);
    SkrivTabellPost(tbTsLan, p);
    bool nyckelfel = false;
    try {
        PostAtgard(tbTsLan, pmPosta);
    } catch (const TabellFel &e) {
        nyckelfel = e.nyckelfel;
    }
    QVERIFY(nyckelfel);
    QVERIFY(!QFile::exists(SparrfilNamn(tbTsLan)));
    // Nothing was added, and the table is back in browse state.
    QCOMPARE(AntalPoster(tbTsLan), 5);
    QCOMPARE(fmDBAnrop->tabell(tbTsLan).tillstand(), Tabell::Bladdra);

    // A number typed into an integer field is refused whole.
    QVERIFY(SparraTabell(tbAnKom, spSparra));
    PostAtgard(tbAnKom, pmInfoga);
    TPost rad;
    rad[fAnKom::TsId] = "7";
    rad[fAnKom::RadNr] = "tre";
    SkrivTabellPost(tbAnKom, rad);
    QVERIFY_THROWS_EXCEPTION(TabellFel, PostAtgard(tbAnKom, pmPosta));
    QVERIFY(!QFile::exists(SparrfilNamn(tbAnKom)));
    QCOMPARE(AntalPoster(tbAnKom), 0);
}

// The lock file holds workstation 2's number, in the \r\n-ended form that locks are written in.
// Workstation 1's release therefore returns false and must leave the file and its content alone.
void TestDbAnrop::slappaAnnansSparrBehallerFilen()
{
    inst->sattArbetsstation(1);
    QFile f(SparrfilNamn(tbTsLev));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("2\r\n");
    f.close();
    QVERIFY(!SparraTabell(tbTsLev, spFrigor));
    QVERIFY(QFile::exists(SparrfilNamn(tbTsLev)));
    QCOMPARE(LasSparrfil(tbTsLev), QString("2"));
}

// The helper locks tbTsLev as workstation 2. "LOCKED 1" means it wrote its lock file, and the file
// then holds "2".
void TestDbAnrop::sparrVantarPaAnnanArbetsstation()
{
    inst->sattArbetsstation(1);
    QProcess annan;
    annan.start(SPARRHJALP, {HamtaKatalog(kgGlobala), "2", QString::number(tbTsLev)});
    QVERIFY(annan.waitForReadyRead(10000));
    QCOMPARE(annan.readLine().trimmed(), QByteArray("LOCKED 1"));
    QCOMPARE(LasSparrfil(tbTsLev), QString("2"));

    // The other workstation lets go long before the question would come.
    MeddelandeLogg logg({}, ID_NO);
    // Let the other workstation go shortly; our lock waits for it.
    QTimer::singleShot(300, [&] { annan.write("\n"); });
    QVERIFY(SparraTabell(tbTsLev, spSparra));
    QVERIFY(VantaPaAvslut(annan, 10000));
    // It released its own lock: ours was taken only after that.
    QCOMPARE(annan.readAll().trimmed(), QByteArray("RELEASED 1"));
    QCOMPARE(LasSparrfil(tbTsLev), QString("1"));
    QVERIFY(SparraTabell(tbTsLev, spFrigor));
}

// The helper holds the lock as workstation 2, and workstation 1 answers Yes to the takeover
// question.
void TestDbAnrop::jaTarOverSparren()
{
    inst->sattArbetsstation(1);
    QProcess annan;
    annan.start(SPARRHJALP, {HamtaKatalog(kgGlobala), "2", QString::number(tbTsLev)});
    QVERIFY(annan.waitForReadyRead(10000));
    QCOMPARE(annan.readLine().trimmed(), QByteArray("LOCKED 1"));

    // Yes takes the lock over.
    MeddelandeLogg logg({ID_YES});
    QVERIFY(SparraTabell(tbTsLev, spSparra));
    QCOMPARE(logg.rutor.size(), 1);
    // The question is text 465, cut to 78 characters and preceded by a blank, shown as a Yes/No
    // question box.
    QCOMPARE(logg.rutor[0].text, ' ' + HamtaText(465).left(78));
    QCOMPARE(logg.rutor[0].flaggor, MB_ICONQUESTION + MB_YESNO);
    QCOMPARE(LasSparrfil(tbTsLev), QString("1"));

    // The other workstation's release now finds our number and keeps the file.
    annan.write("\n");
    QVERIFY(VantaPaAvslut(annan, 10000));
    // "RELEASED 0": the helper found number 1 in the file and left it in place, so taking a lock
    // over is not undone by the old holder's release.
    QCOMPARE(annan.readAll().trimmed(), QByteArray("RELEASED 0"));
    QVERIFY(QFile::exists(SparrfilNamn(tbTsLev)));
    QVERIFY(SparraTabell(tbTsLev, spFrigor));
    QVERIFY(!QFile::exists(SparrfilNamn(tbTsLev)));
}

// The damaged index is met either in a walk of its own or inside a run's read transaction. The two
// rows differ in when the index is rebuilt.
void TestDbAnrop::skadatNamnindexByggsOm_data()
{
    QTest::addColumn<bool>("iKorning");
    QTest::newRow("a walk of its own: rebuilt at once") << false;
    QTest::newRow("a walk in a run's read transaction: rebuilt when the run ends") << true;
}

// The person list walks the persons by name. With the name index written
// under another order the walk ends, the index is rebuilt and the clerk is
// told which table; the next walk gives every person in Swedish order.
void TestDbAnrop::skadatNamnindexByggsOm()
{
    QFETCH(bool, iKorning);
    // 600 rows are enough for the walk through the damaged index to end before all of them are
    // read. The test relies on that through forsta.size() < Antal.
    constexpr int Antal = 600;
    const QStringList forst{"Åsa", "Äpple", "Ärlig", "Åke", "Acta", "Zeta", "Östra", "Ånge", "Älv", "Ö"};
    QStringList namn;
    OppnaTabell(tbPsReg);
    // All rows go in under one transaction.
    fmDBAnrop->tabell(tbPsReg).iEnTransaktion([&] {
        for (int i = 0; i < Antal; ++i) {
            TPost ps;
            ps[fPsReg::PsId] = QString::number(i + 1);
            // Since 7 and 10 share no factor, (i * 7) % 10 cycles through all ten first words. For
            // example, i = 3 gives "Äpple 03". The suffix i % 37 repeats, so equal names occur.
            ps[fPsReg::Namn] = forst[(i * 7) % forst.size()] + QString::asprintf(" %02d", i % 37);
            namn << ps[fPsReg::Namn];
            LaggTillPost(tbPsReg, ps);
        }
    });
    // stable_sort with JamforNamn gives the order that a sound index must produce, with equal
    // names kept in insertion order.
    std::stable_sort(namn.begin(), namn.end(), [](const QString &a, const QString &b) { return JamforNamn(a, b) < 0; });
    // Rewrites the person-name index of the file so it is sorted under a different order.
    QVERIFY(SkrivIndexAnnorlunda(HamtaKatalog(kgGlobala) + "PSREG.DB", "ixPsNamn"));

    // The guard only turns a walk that never ends into a failure.
    const auto vandra = [] {
        QStringList v;
        TPost ps;
        for (bool slut = ForstaPost(tbPsReg, ixSekundar, ps); !slut && v.size() <= 3 * Antal;
             slut = NastaPost(tbPsReg, ixSekundar, ps))
            v << ps[fPsReg::Namn];
        return v;
    };
    MeddelandeLogg logg;
    QStringList forsta;
    if (iKorning) {
        // The run is scoped to this branch. It ends, and the index is rebuilt, before the second
        // walk below.
        const LasKorning korning({tbPsReg});
        forsta = vandra();
        QCOMPARE(logg.rutor.size(), 1);
        QVERIFY2(logg.rutor[0].text.contains("PSREG.DB") && logg.rutor[0].text.contains("när körningen är slut"),
                 qPrintable(logg.rutor[0].text));
    } else {
        forsta = vandra();
        QCOMPARE(logg.rutor.size(), 1);
        QVERIFY2(logg.rutor[0].text.contains("PSREG.DB") && logg.rutor[0].text.contains("har byggts om"),
                 qPrintable(logg.rutor[0].text));
    }
    QVERIFY(forsta.size() < Antal);
    // The second walk reads every person in Swedish order, and no further message appears.
    QCOMPARE(vandra(), namn);
    QCOMPARE(logg.rutor.size(), 1);
}

// The lock is held either by the helper process, or by a lock file that names workstation 2 with
// no process behind it.
void TestDbAnrop::nejAvslutarVantan_data()
{
    QTest::addColumn<bool>("tabell");
    QTest::newRow("a table's lock, held by a live workstation") << true;
    QTest::newRow("the settings file's lock, left by a dead workstation") << false;
}

// No to taking the lock over ends the wait: the save is refused with a
// message naming what is locked, nothing is written, the lock stays the other's.
void TestDbAnrop::nejAvslutarVantan()
{
    // The question, not the wait before it, is what this shows.
    SattSparrtester(50);
    const auto aterstall = qScopeGuard([] { SattSparrtester(Sparrtester); });
    QFETCH(bool, tabell);
    inst->sattArbetsstation(1);
    QProcess annan;
    // On any exit the helper is released with a newline and killed if it does not end, so no
    // helper outlives the test.
    const auto stoppa = qScopeGuard([&] {
        if (annan.state() == QProcess::NotRunning) return;
        annan.write("\n");
        if (!VantaPaAvslut(annan, 10000)) annan.kill();
    });
    const QString comglo = HamtaKatalog(kgGlobala) + "comglo.dat";
    // The settings file's bytes are kept so that the test can show the refused change wrote
    // nothing.
    const QByteArray forr = LasFil(comglo);
    QString sparrfil;
    if (tabell) {
        annan.start(SPARRHJALP, {HamtaKatalog(kgGlobala), "2", QString::number(tbTsLev)});
        QVERIFY(annan.waitForReadyRead(10000));
        QCOMPARE(annan.readLine().trimmed(), QByteArray("LOCKED 1"));
        sparrfil = SparrfilNamn(tbTsLev);
    } else {
        sparrfil = HamtaKatalog(kgGlobala) + "comglo.dat.lck";
        QFile f(sparrfil);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("2\r\n");
    }
    MeddelandeLogg logg({ID_NO});
    if (tabell) {
        TPost rad;
        rad[fTsLev::TsId] = "T1";
        rad[fTsLev::LvId] = "L1";
        QVERIFY_THROWS_EXCEPTION(SparrFel, LaggTillPost(tbTsLev, rad));
        QCOMPARE(RaderIFilen(tbTsLev), 0);
        QVERIFY(!fmDBAnrop->harSparr[tbTsLev]);
    } else {
        // AndraComGlo returns false when the change is refused, and the file keeps its earlier
        // bytes.
        QVERIFY(!AndraComGlo([](FastPost &p) { p.sattText(0, 40, "Ändrat"); }));
        QCOMPARE(LasFil(comglo), forr);
    }
    // There are two boxes: the takeover question answered No, then a message naming the locked
    // file.
    QCOMPARE(logg.rutor.size(), 2);
    QCOMPARE(logg.rutor[0].text, ' ' + HamtaText(465).left(78));
    QVERIFY2(logg.rutor[1].text.contains(tabell ? "TSLEV.DB" : "comglo.dat"), qPrintable(logg.rutor[1].text));
    // The lock file still holds "2", so the No did not take the lock over.
    QFile f(sparrfil);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readLine().trimmed(), QByteArray("2"));
}

// "vanta" has the waiting helper sent SIGTERM. With "stang" no signal is sent, and the helper is
// started in that mode instead.
void TestDbAnrop::signalEllerStangningAvslutarVantan_data()
{
    QTest::addColumn<QString>("hur");
    QTest::newRow("the session ends: SIGTERM") << "vanta";
    QTest::newRow("the main window is closed") << "stang";
}

// A workstation whose save waits for a lock ends, the save refused and
// nothing written, when its session ends or its window closes.
void TestDbAnrop::signalEllerStangningAvslutarVantan()
{
    QFETCH(QString, hur);
    QProcess annan, vantande;
    // Both helpers are killed on an early return, the waiting one first.
    const auto stoppa = qScopeGuard([&] {
        for (QProcess *p : {&vantande, &annan}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->kill();
            p->waitForFinished(5000);
        }
    });
    annan.start(SPARRHJALP, {HamtaKatalog(kgGlobala), "2", QString::number(tbTsLev)});
    QVERIFY(annan.waitForReadyRead(10000));
    QCOMPARE(annan.readLine().trimmed(), QByteArray("LOCKED 1"));

    vantande.start(SPARRHJALP, {HamtaKatalog(kgGlobala), "3", QString::number(tbTsLev), hur});
    QByteArray ut;
    while (!ut.contains("VANTAR\n") && vantande.waitForReadyRead(30000)) ut += vantande.readAllStandardOutput();
    QVERIFY2(ut.contains("VANTAR\n"), ut.constData());
    if (hur == "vanta") QCOMPARE(::kill(pid_t(vantande.processId()), SIGTERM), 0);
    // Only a guard against a wait that never ends: the exit is the sign.
    QVERIFY(VantaPaAvslut(vantande, 60000));
    ut += vantande.readAllStandardOutput();
    // A normal exit with code 0 shows that the wait ended through the program's own path and not
    // by the signal killing it.
    QCOMPARE(vantande.exitStatus(), QProcess::NormalExit);
    QCOMPARE(vantande.exitCode(), 0);
    // "AVVISAT" and "SLUT 0" must appear and "SPARAT" must not: the save was refused, and the file
    // and the lock stay as they were.
    QVERIFY2(ut.contains("AVVISAT\n") && ut.contains("SLUT 0\n") && !ut.contains("SPARAT"), ut.constData());
    QCOMPARE(RaderIFilen(tbTsLev), 0);
    QCOMPARE(LasSparrfil(tbTsLev), QString("2"));
    annan.write("\n");
    QVERIFY(VantaPaAvslut(annan, 10000));
    QCOMPARE(annan.readAll().trimmed(), QByteArray("RELEASED 1"));
}

void TestDbAnrop::sparrfilKanInteSkapas_data()
{
    QTest::addColumn<Oanvandbar>("hur");
    QTest::newRow("global-files path through a regular file") << Oanvandbar::Fil;
    QTest::newRow("global-files directory missing") << Oanvandbar::Saknas;
    QTest::newRow("global-files directory read-only") << Oanvandbar::Skrivskyddad;
}

// Locking must fail with one stop message naming the directory and the lock file, and a write that
// needs the lock must fail after it.
void TestDbAnrop::sparrfilKanInteSkapas()
{
    QFETCH(Oanvandbar, hur);
    // Root can write into a directory without write permission, so this row tests nothing for
    // root.
    if (hur == Oanvandbar::Skrivskyddad && geteuid() == 0)
        QSKIP("root writes into a read-only directory; the other rows cover root");
    inst->sattArbetsstation(1);
    // The tables stay open where they are; only the lock files go to the unusable directory.
    OppnaTabell(tbDagAnkom);
    const QString global = ComLok.Katalog[kgGlobala];
    const QString katalog = OanvandbarKatalog(hur, inst->rot());
    QVERIFY(!katalog.isEmpty());
    // The guard puts back the real directory and restores write permission, so the installation's
    // removal can clean up after a failure.
    const auto tillbaka = qScopeGuard([&] {
        ComLok.Katalog[kgGlobala] = global;
        QFile::setPermissions(katalog, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    ComLok.Katalog[kgGlobala] = katalog;

    MeddelandeLogg logg;
    QVERIFY(!SparraTabell(tbDagAnkom, spSparra));
    QVERIFY(!fmDBAnrop->harSparr[tbDagAnkom]);
    QCOMPARE(logg.rutor.size(), 1);
    QVERIFY2(logg.rutor[0].text.contains(katalog) && logg.rutor[0].text.contains("lock23.dat"),
             qPrintable(logg.rutor[0].text));
    QCOMPARE(logg.rutor[0].flaggor, MB_ICONSTOP + MB_OK);

    // A caller's write does not happen; the lock's own message is the only one.
    bool fel = false;
    try {
        // The write needs the lock, so it throws, and VisaTabellFel adds the second box naming the
        // directory.
        UppdateraDagankomst(daLaggTill, "20240105", "7", "A");
    } catch (const TabellFel &e) {
        fel = true;
        VisaTabellFel(e);
    }
    QVERIFY(fel);
    QCOMPARE(logg.rutor.size(), 2);
    QVERIFY(logg.rutor[1].text.contains(katalog));
    // The real directory is put back first, so the count and the lock-file check look at the real
    // files.
    ComLok.Katalog[kgGlobala] = global;
    QCOMPARE(AntalPoster(tbDagAnkom), 0);
    QVERIFY(!QFile::exists(SparrfilNamn(tbDagAnkom)));
}

// The helper is given a global-files path that runs through a regular file.
void TestDbAnrop::sparrvantanSlutarIAnnanProcess()
{
    // In a process of its own, so a wait that never ends fails here instead of hanging.
    QFile fil(inst->rot() + "/en_fil");
    QVERIFY(fil.open(QIODevice::WriteOnly));
    fil.close();
    const QString katalog = fil.fileName() + '/';
    QProcess annan;
    annan.start(SPARRHJALP, {katalog, "2", QString::number(tbTsLev)});
    const auto stoppa = qScopeGuard([&] {
        if (annan.state() != QProcess::NotRunning) {
            annan.kill();
            annan.waitForFinished(5000);
        }
    });
    QVERIFY(annan.waitForReadyRead(10000));
    // "LOCKED 0" means the helper could not write its lock file. It still continues and waits for
    // the newline.
    QCOMPARE(annan.readLine().trimmed(), QByteArray("LOCKED 0"));
    annan.write("\n");
    QVERIFY(VantaPaAvslut(annan, 10000));
    QCOMPARE(annan.readAll().trimmed(), QByteArray("RELEASED 0"));
    const QString fel = QString::fromUtf8(annan.readAllStandardError());
    // The error output names the directory and the lock file that could not be made, and no lock
    // file exists afterwards.
    QVERIFY2(fel.contains(katalog) && fel.contains("lock07.dat"), qPrintable(fel));
    QVERIFY(!QFile::exists(katalog + "lock07.dat"));
}

// A directory with the lock file's name makes the lock look held. The Yes to the takeover cannot
// replace it, so the lock stays untaken.
void TestDbAnrop::overtagenSparrKanInteSkrivas()
{
    // The question, not the wait before it, is what this shows.
    SattSparrtester(50);
    const auto aterstall = qScopeGuard([] { SattSparrtester(Sparrtester); });
    // A directory in the lock file's place: it looks held, and a Yes cannot rewrite it.
    inst->sattArbetsstation(1);
    QVERIFY(QDir().mkdir(SparrfilNamn(tbTsLev)));
    MeddelandeLogg logg({ID_YES});
    QVERIFY(!SparraTabell(tbTsLev, spSparra));
    QVERIFY(!fmDBAnrop->harSparr[tbTsLev]);
    // There are two boxes: the question, then a stop message naming the global-files directory.
    QCOMPARE(logg.rutor.size(), 2);
    QCOMPARE(logg.rutor[0].text, ' ' + HamtaText(465).left(78));
    QVERIFY2(logg.rutor[1].text.contains(HamtaKatalog(kgGlobala)), qPrintable(logg.rutor[1].text));
    QCOMPARE(logg.rutor[1].flaggor, MB_ICONSTOP + MB_OK);
    QVERIFY(QFileInfo(SparrfilNamn(tbTsLev)).isDir());
}

// Release compares the whole number in the file with the workstation's own number, not a prefix.
// Workstation 10 keeps "100", workstation 1 keeps "12", and "1x" is no number at all.
void TestDbAnrop::slappaSparrHelaNumret_data()
{
    QTest::addColumn<int>("egen");
    QTest::addColumn<QByteArray>("fil");
    QTest::addColumn<bool>("slappt");
    QTest::newRow("workstation 1, own lock") << 1 << QByteArray("1\r\n") << true;
    QTest::newRow("workstation 99, own lock") << 99 << QByteArray("99\r\n") << true;
    QTest::newRow("workstation 100, own lock") << 100 << QByteArray("100\r\n") << true;
    QTest::newRow("workstation 10 keeps the lock of 100") << 10 << QByteArray("100\r\n") << false;
    QTest::newRow("workstation 12 keeps the lock of 123") << 12 << QByteArray("123\r\n") << false;
    QTest::newRow("workstation 1 keeps the lock of 12") << 1 << QByteArray("12\r\n") << false;
    QTest::newRow("workstation 1 keeps a lock that is no number") << 1 << QByteArray("1x\r\n") << false;
}

void TestDbAnrop::slappaSparrHelaNumret()
{
    QFETCH(int, egen);
    QFETCH(QByteArray, fil);
    QFETCH(bool, slappt);
    inst->sattArbetsstation(egen);
    QFile f(SparrfilNamn(tbTsLev));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(fil);
    f.close();
    QCOMPARE(SparraTabell(tbTsLev, spFrigor), slappt);
    QCOMPARE(QFile::exists(SparrfilNamn(tbTsLev)), !slappt);
}

// Each row leaves the table in insert or edit state with a refresh due, then makes one call that
// would normally refresh.
void TestDbAnrop::uppdateringVantarPaPost_data()
{
    QTest::addColumn<bool>("infoga");
    QTest::addColumn<int>("anrop");  // 0 key search, 1 nearest-key search, 2 first row, 3 refresh
    QTest::addColumn<bool>("avbryt");
    QTest::newRow("insert, key search") << true << 0 << false;
    QTest::newRow("insert, nearest-key search") << true << 1 << false;
    QTest::newRow("insert, first row") << true << 2 << false;
    QTest::newRow("insert, refresh") << true << 3 << false;
    QTest::newRow("edit, key search") << false << 0 << false;
    QTest::newRow("edit, refresh") << false << 3 << false;
    QTest::newRow("insert cancelled") << true << 0 << true;
}

// A due refresh must wait while a row is being inserted or edited, since it would throw away the
// unposted row. It runs after the post or the cancel.
void TestDbAnrop::uppdateringVantarPaPost()
{
    QFETCH(bool, infoga);
    QFETCH(int, anrop);
    QFETCH(bool, avbryt);
    inst->sattArbetsstation(1);
    const QString andrad = Nyckel("1", "ANNA", "2024:2");
    TPost p;
    QVERIFY(SparraTabell(tbTsLan, spSparra));
    if (infoga) {
        PostAtgard(tbTsLan, pmInfoga);
        p[fTsLan::TsId] = "3";
        p[fTsLan::PsId] = "DORA";
        p[fTsLan::Hanvisning] = "2024:9";
        p[fTsLan::LanTid] = "20240109120000";
    } else {
        QVERIFY(SokPost(tbTsLan, ixPrimar, andrad, p));
        PostAtgard(tbTsLan, pmRedigera);
    }
    p[fTsLan::ForfDatum] = "20240201";
    SkrivTabellPost(tbTsLan, p);

    // Setting the last refresh time to 0 makes a refresh due at once.
    fmDBAnrop->SenastUppdaterad[tbTsLan] = 0;
    TPost q;
    switch (anrop) {
    case 0: SokPost(tbTsLan, ixPrimar, infoga ? QString("1") : andrad, q); break;
    case 1: SokNarmastePost(tbTsLan, ixPrimar, "1", q); break;
    case 2: ForstaPost(tbTsLan, ixPrimar, q); break;
    default: UppdateraTabell(tbTsLan); break;
    }
    QCOMPARE(fmDBAnrop->tabell(tbTsLan).tillstand(), infoga ? Tabell::Infoga : Tabell::Redigera);
    // Still due: it comes after the post or cancel.
    QCOMPARE(fmDBAnrop->SenastUppdaterad[tbTsLan], qint64(0));

    // In insert state, pmTaBort cancels the new row.
    PostAtgard(tbTsLan, avbryt ? pmTaBort : pmPosta);
    QVERIFY(SparraTabell(tbTsLan, spFrigor));
    QVERIFY(SokPost(tbTsLan, ixPrimar, "1", q));
    // The search after posting is the first call outside edit state, and it carries out the
    // refresh that was held back.
    QVERIFY(fmDBAnrop->SenastUppdaterad[tbTsLan] > 0);
    const QString nyckel = infoga ? Nyckel("3", "DORA", "2024:9") : andrad;
    // A cancelled insert leaves no DORA row. A posted insert or edit is found and carries the new
    // due date.
    QCOMPARE(SokPost(tbTsLan, ixPrimar, nyckel, q), !avbryt || !infoga);
    if (!avbryt) QCOMPARE(q[fTsLan::ForfDatum], QString("20240201"));
    QCOMPARE(AntalPoster(tbTsLan), infoga && !avbryt ? 6 : 5);
}

// Each row lists the loan times expected afterwards in primary order. A key differing only in its
// last part sorts right after the row it resembles.
void TestDbAnrop::laggTillPost_data()
{
    QTest::addColumn<QStringList>("falt");
    QTest::addColumn<bool>("haller");
    QTest::addColumn<QStringList>("tider");
    QTest::newRow("new journal") << QStringList{"3", "DORA", "2024:9", "20240109120000"} << false
                                 << QStringList{"20240101120000", "20240102120000", "20240103120000",
                                                "20240104120000", "20240105120000", "20240109120000"};
    QTest::newRow("key differing in its last part")
        << QStringList{"1", "ANNA", "2024:1", "20240101120001"} << false
        << QStringList{"20240101120000", "20240101120001", "20240102120000", "20240103120000",
                       "20240104120000", "20240105120000"};
    QTest::newRow("under the caller's lock, which stays held")
        << QStringList{"3", "DORA", "2024:9", "20240109120000"} << true
        << QStringList{"20240101120000", "20240102120000", "20240103120000", "20240104120000",
                       "20240105120000", "20240109120000"};
}

// Without a lock of the caller's, LaggTillPost takes and releases its own. With one, the caller's
// lock and its file are still there afterwards.
void TestDbAnrop::laggTillPost()
{
    QFETCH(QStringList, falt);
    QFETCH(bool, haller);
    QFETCH(QStringList, tider);
    inst->sattArbetsstation(1);
    // A Yes would take over the lock, so a wait on its own lock fails here instead of hanging.
    MeddelandeLogg logg({}, ID_YES);
    if (haller) QVERIFY(SparraTabell(tbTsLan, spSparra));
    LaggTillPost(tbTsLan, Lan(falt));
    QCOMPARE(Kolumn(tbTsLan, fTsLan::LanTid), tider);
    QCOMPARE(QFile::exists(SparrfilNamn(tbTsLan)), haller);
    if (haller) QVERIFY(SparraTabell(tbTsLan, spFrigor));
    QVERIFY(SparrenSlappt(tbTsLan));
    // No message box appeared, so no lock wait and no takeover question happened.
    QCOMPARE(logg.rutor.size(), 0);
}

// The key is taken whole part by part. "1" finds the first row of journal 1, never journal 10, and
// a part's beginning such as "ANN" finds nothing.
void TestDbAnrop::skrivOmPost_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("nyckel");
    QTest::addColumn<QStringList>("rad");  // the row the key finds; empty when none
    QTest::newRow("whole key") << int(ixPrimar) << Nyckel("1", "ANNA", "2024:2")
                               << QStringList{"1", "ANNA", "2024:2", "20240102120000"};
    QTest::newRow("journal 1 is the first of its rows, never 10")
        << int(ixPrimar) << "1" << QStringList{"1", "ANNA", "2024:1", "20240101120000"};
    QTest::newRow("journal 10") << int(ixPrimar) << "10" << QStringList{"10", "ANNA", "2024:1", "20240104120000"};
    QTest::newRow("the last row of the table") << int(ixPrimar) << "2"
                                               << QStringList{"2", "CESAR", "2024:5", "20240105120000"};
    QTest::newRow("person index") << int(ixSekundar) << Nyckel("BERTIL")
                                  << QStringList{"1", "BERTIL", "2024:1", "20240103120000"};
    QTest::newRow("no row has the key") << int(ixPrimar) << "99" << QStringList();
    QTest::newRow("a part's beginning is no key") << int(ixPrimar) << Nyckel("1", "ANN") << QStringList();
}

void TestDbAnrop::skrivOmPost()
{
    QFETCH(int, index);
    QFETCH(QString, nyckel);
    QFETCH(QStringList, rad);
    inst->sattArbetsstation(1);
    const QStringList fore = TabellRader(tbTsLan);
    // With no target row the new row gets unrelated values. It must not be written anywhere.
    TPost ny = Lan(rad.isEmpty() ? QStringList{"9", "NY", "1:1", "20240909120000"} : rad);
    ny[fTsLan::ForfDatum] = "20240301";
    // SkrivOmPost returns whether the key found a row, and it releases its lock either way.
    QCOMPARE(SkrivOmPost(tbTsLan, index, nyckel, ny), !rad.isEmpty());
    QVERIFY(SparrenSlappt(tbTsLan));
    if (rad.isEmpty()) {
        QCOMPARE(TabellRader(tbTsLan), fore);
        return;
    }
    // A rewrite changes the row without adding one, so the count stays 5.
    QCOMPARE(AntalPoster(tbTsLan), 5);
    QStringList andrade;
    TPost p;
    // Only the rewritten row has a due date set, so exactly one loan time is collected.
    for (bool slut = ForstaPost(tbTsLan, ixPrimar, p); !slut; slut = NastaPost(tbTsLan, ixPrimar, p))
        if (!p[fTsLan::ForfDatum].isEmpty()) andrade << p[fTsLan::LanTid];
    // The QStringList is indexed from 0 while field numbers start at 1, hence the - 1.
    QCOMPARE(andrade, QStringList{rad[fTsLan::LanTid - 1]});
}

// antal is the number of deleted rows that TaBortPoster must return, and kvar lists the remaining
// loan times in primary order.
void TestDbAnrop::taBortPoster_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("nyckel");
    QTest::addColumn<int>("antal");
    QTest::addColumn<QStringList>("kvar");
    // Journal "1" deletes the three rows of journal 1, leaving journal 10 and journal 2.
    QTest::newRow("journal 1, never 10") << int(ixPrimar) << "1" << 3
                                         << QStringList{"20240104120000", "20240105120000"};
    QTest::newRow("journal and person") << int(ixPrimar) << Nyckel("1", "ANNA") << 2
                                        << QStringList{"20240103120000", "20240104120000", "20240105120000"};
    QTest::newRow("whole key") << int(ixPrimar) << Nyckel("1", "ANNA", "2024:1", "20240101120000") << 1
                               << QStringList{"20240102120000", "20240103120000", "20240104120000",
                                              "20240105120000"};
    // On the person index, "ANNA" deletes her rows in every journal, 1, 1 and 10.
    QTest::newRow("person index, every journal") << int(ixSekundar) << "ANNA" << 3
                                                 << QStringList{"20240103120000", "20240105120000"};
    QTest::newRow("person index, journal 10 only")
        << int(ixSekundar) << Nyckel("ANNA", "10") << 1
        << QStringList{"20240101120000", "20240102120000", "20240103120000", "20240105120000"};
    QTest::newRow("the last row of the table") << int(ixPrimar) << "2" << 1
                                               << QStringList{"20240101120000", "20240102120000",
                                                              "20240103120000", "20240104120000"};
    QTest::newRow("no row has the key") << int(ixPrimar) << "99" << 0
                                        << QStringList{"20240101120000", "20240102120000", "20240103120000",
                                                       "20240104120000", "20240105120000"};
    QTest::newRow("a part's beginning is no key")
        << int(ixPrimar) << Nyckel("1", "ANN") << 0
        << QStringList{"20240101120000", "20240102120000", "20240103120000", "20240104120000", "20240105120000"};
}

void TestDbAnrop::taBortPoster()
{
    QFETCH(int, index);
    QFETCH(QString, nyckel);
    QFETCH(int, antal);
    QFETCH(QStringList, kvar);
    inst->sattArbetsstation(1);
    QCOMPARE(TaBortPoster(tbTsLan, index, nyckel), antal);
    QCOMPARE(Kolumn(tbTsLan, fTsLan::LanTid), kvar);
    QVERIFY(SparrenSlappt(tbTsLan));
}

// On the primary index the key selects the rows, and the condition is a trimmed equality on the
// issue field.
void TestDbAnrop::taBortUrval_data()
{
    QTest::addColumn<QString>("nyckel");
    QTest::addColumn<QString>("hanvisning");
    QTest::addColumn<int>("antal");
    QTest::addColumn<QStringList>("kvar");
    // Journal 1 with issue 2024:1 removes ANNA's and BERTIL's rows. The first two remaining times
    // are swapped because of the blank-padded issue described below.
    QTest::newRow("journal 1, one issue, never 10")
        << "1" << "2024:1" << 2 << QStringList{"20240102120000", "20240104120000", "20240105120000"};
    QTest::newRow("blanks around the value are trimmed")
        << "1" << "2024:2" << 1
        << QStringList{"20240101120000", "20240103120000", "20240104120000", "20240105120000"};
    // The issue with blanks comes first in the key's order.
    QTest::newRow("journal and person") << Nyckel("1", "BERTIL") << "2024:1" << 1
                                        << QStringList{"20240102120000", "20240101120000", "20240104120000",
                                                       "20240105120000"};
    QTest::newRow("no row meets the condition")
        << "2" << "2024:1" << 0
        << QStringList{"20240102120000", "20240101120000", "20240103120000", "20240104120000", "20240105120000"};
    QTest::newRow("a value's beginning is no match")
        << "1" << "2024" << 0
        << QStringList{"20240102120000", "20240101120000", "20240103120000", "20240104120000", "20240105120000"};
}

// The rows under a key that meet a condition go in one statement, under the lock.
void TestDbAnrop::taBortUrval()
{
    QFETCH(QString, nyckel);
    QFETCH(QString, hanvisning);
    QFETCH(int, antal);
    QFETCH(QStringList, kvar);
    inst->sattArbetsstation(1);
    // A stored value with blanks around it meets the trimmed condition.
    TPost p;
    QVERIFY(SokPost(tbTsLan, ixPrimar, Nyckel("1", "ANNA", "2024:2"), p));
    p[fTsLan::Hanvisning] = " 2024:2 ";
    QVERIFY(SkrivOmPost(tbTsLan, ixPrimar, Nyckel("1", "ANNA", "2024:2"), p));
    // With trimmed set, " 2024:2 " meets the condition "2024:2". A bare "2024" matches no value.
    const std::vector<Radvillkor> villkor{
        {.falt = fTsLan::Hanvisning, .jamfor = Jamforelse::Lika, .varde = hanvisning, .trimmad = true}};
    QCOMPARE(TaBortUrval(tbTsLan, ixPrimar, nyckel, villkor), antal);
    QCOMPARE(Kolumn(tbTsLan, fTsLan::LanTid), kvar);
    QVERIFY(SparrenSlappt(tbTsLan));
}

// Each row has a write that must throw. nyckelfel tells a key clash from a bad field value.
void TestDbAnrop::felSlapperSparren_data()
{
    QTest::addColumn<Skrivning>("vad");
    QTest::addColumn<int>("tabell");
    QTest::addColumn<QString>("nyckel");
    QTest::addColumn<QStringList>("falt");
    QTest::addColumn<bool>("nyckelfel");
    QTest::newRow("insert of a taken key") << Skrivning::LaggTill << int(tbTsLan) << QString()
                                           << QStringList{"1", "ANNA", "2024:1", "20240101120000"} << true;
    QTest::newRow("insert of text in a number field")
        << Skrivning::LaggTill << int(tbAnKom) << QString() << QStringList{"7", "tre"} << false;
    QTest::newRow("rewrite onto another row's key")
        << Skrivning::SkrivOm << int(tbTsLan) << Nyckel("1", "ANNA", "2024:2")
        << QStringList{"1", "ANNA", "2024:1", "20240101120000"} << true;
    QTest::newRow("rewrite with text in a number field")
        << Skrivning::SkrivOm << int(tbAnKom) << Nyckel("5", "1") << QStringList{"5", "ett"} << false;
}

void TestDbAnrop::felSlapperSparren()
{
    QFETCH(Skrivning, vad);
    QFETCH(int, tabell);
    QFETCH(QString, nyckel);
    QFETCH(QStringList, falt);
    QFETCH(bool, nyckelfel);
    // Seeds the tbAnKom row 5/1, which the rewrite rows target.
    LaggTill(tbAnKom, {"5", "1", "2024"});
    inst->sattArbetsstation(1);
    const QStringList fore = TabellRader(tabell);
    TPost post;
    // Fields are numbered from 1, so list entry i goes to field i + 1.
    for (int i = 0; i < falt.size(); ++i) post[i + 1] = falt[i];
    bool kastat = false;
    try {
        if (vad == Skrivning::LaggTill) LaggTillPost(tabell, post);
        else SkrivOmPost(tabell, ixPrimar, nyckel, post);
    } catch (const TabellFel &e) {
        kastat = true;
        QCOMPARE(e.nyckelfel, nyckelfel);
    }
    QVERIFY(kastat);
    // After the throw the lock is released, the table is back in browse state, and the rows are
    // exactly as before.
    QVERIFY(SparrenSlappt(tabell));
    QCOMPARE(fmDBAnrop->tabell(tabell).tillstand(), Tabell::Bladdra);
    QCOMPARE(TabellRader(tabell), fore);
}

void TestDbAnrop::sparrSomInteKanTas_data()
{
    QTest::addColumn<Skrivning>("vad");
    QTest::newRow("insert") << Skrivning::LaggTill;
    QTest::newRow("rewrite") << Skrivning::SkrivOm;
    QTest::newRow("delete") << Skrivning::TaBort;
}

// The global-files directory points at a missing path, so every write fails while taking its lock
// and throws SparrFel.
void TestDbAnrop::sparrSomInteKanTas()
{
    QFETCH(Skrivning, vad);
    inst->sattArbetsstation(1);
    // The table is opened before the directory is switched, so only the lock file lands in the
    // missing directory.
    OppnaTabell(tbTsLan);
    const QStringList fore = TabellRader(tbTsLan);
    const QString global = ComLok.Katalog[kgGlobala];
    const auto tillbaka = qScopeGuard([&] { ComLok.Katalog[kgGlobala] = global; });
    ComLok.Katalog[kgGlobala] = inst->rot() + "/saknas/";
    MeddelandeLogg logg;
    TPost post = Lan({"1", "ANNA", "2024:1", "20240101120000"});
    post[fTsLan::ForfDatum] = "20240301";
    switch (vad) {
    case Skrivning::LaggTill: QVERIFY_THROWS_EXCEPTION(SparrFel, LaggTillPost(tbTsLan, Lan({"3", "DORA"}))); break;
    case Skrivning::SkrivOm: QVERIFY_THROWS_EXCEPTION(SparrFel, SkrivOmPost(tbTsLan, ixPrimar, "1", post)); break;
    case Skrivning::TaBort: QVERIFY_THROWS_EXCEPTION(SparrFel, TaBortPoster(tbTsLan, ixPrimar, "1")); break;
    }
    // The lock's own message, naming the directory, is the only one.
    QCOMPARE(logg.rutor.size(), 1);
    QVERIFY(logg.rutor[0].text.contains(inst->rot() + "/saknas/"));
    ComLok.Katalog[kgGlobala] = global;
    QCOMPARE(TabellRader(tbTsLan), fore);
}

// Walks the rows under a key. A part must match whole, an empty key or one with too many parts
// gives nothing, and the callback can stop the walk.
void TestDbAnrop::gaIgenomPoster_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("nyckel");
    QTest::addColumn<int>("stopp");  // rows after which the walk is told to stop; 0 never
    QTest::addColumn<QStringList>("tider");
    QTest::newRow("journal 1, never 10") << int(ixPrimar) << "1" << 0
                                         << QStringList{"20240101120000", "20240102120000", "20240103120000"};
    QTest::newRow("journal 10") << int(ixPrimar) << "10" << 0 << QStringList{"20240104120000"};
    QTest::newRow("journal and person") << int(ixPrimar) << Nyckel("1", "ANNA") << 0
                                        << QStringList{"20240101120000", "20240102120000"};
    QTest::newRow("whole key") << int(ixPrimar) << Nyckel("1", "BERTIL", "2024:1", "20240103120000") << 0
                               << QStringList{"20240103120000"};
    QTest::newRow("runs to the end of the table") << int(ixPrimar) << "2" << 0 << QStringList{"20240105120000"};
    QTest::newRow("person index in its order")
        << int(ixSekundar) << "ANNA" << 0 << QStringList{"20240101120000", "20240102120000", "20240104120000"};
    QTest::newRow("person index, two parts") << int(ixSekundar) << Nyckel("ANNA", "10") << 0
                                             << QStringList{"20240104120000"};
    QTest::newRow("stops when told") << int(ixPrimar) << "1" << 2 << QStringList{"20240101120000", "20240102120000"};
    QTest::newRow("no row has the key") << int(ixPrimar) << "99" << 0 << QStringList();
    QTest::newRow("empty key") << int(ixPrimar) << "" << 0 << QStringList();
    QTest::newRow("a part's beginning is no key") << int(ixPrimar) << Nyckel("1", "ANN") << 0 << QStringList();
    QTest::newRow("more parts than the index has")
        << int(ixPrimar) << Nyckel("1", "ANNA", "2024:1", "20240101120000") + NyckelSep + "x" << 0 << QStringList();
}

// The callback returns false to stop. With stopp 0 the size after an append is never 0, so the
// walk runs to the end.
void TestDbAnrop::gaIgenomPoster()
{
    QFETCH(int, index);
    QFETCH(QString, nyckel);
    QFETCH(int, stopp);
    QFETCH(QStringList, tider);
    QStringList fatt;
    const int antal = GaIgenomPoster(tbTsLan, index, nyckel, [&](const TPost &rad) {
        fatt << rad[fTsLan::LanTid];
        return fatt.size() != stopp;
    });
    QCOMPARE(fatt, tider);
    // The returned count is the number of rows handed to the callback, including the row at which
    // it stopped.
    QCOMPARE(antal, int(tider.size()));
}

// The three rows cover the primary index, the secondary index and a walk stopped by its callback.
void TestDbAnrop::gaIgenomAllaFalt_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("stopp");
    QTest::newRow("by key") << int(ixPrimar) << 0;
    QTest::newRow("by title in Swedish order") << int(ixSekundar) << 0;
    QTest::newRow("stops when told") << int(ixSekundar) << 2;
}

// The chosen fields of every row as a walk reads them, in the index's order;
// a field empty on one row and set on the next arrives as it is, and the
// fields not chosen stay empty.
void TestDbAnrop::gaIgenomAllaFalt()
{
    QFETCH(int, index);
    QFETCH(int, stopp);
    const QStringList namn{"Östgöta", "abc", "Zeta", "ABBA", "Ärlig"};
    for (int i = 0; i < namn.size(); ++i)
        LaggTill(tbTsReg, {QString::number(i + 1), namn[i], i % 2 ? QString() : "Avd " + namn[i]});
    QStringList vantat;
    TPost p;
    // The expected list comes from an ordinary full walk on the same index.
    for (bool slut = ForstaPost(tbTsReg, index, p); !slut; slut = NastaPost(tbTsReg, index, p))
        vantat << p[fTsReg::TsId] + '|' + p[fTsReg::F3];
    if (stopp > 0) vantat = vantat.mid(0, stopp);
    QStringList fatt;
    const int antal = GaIgenomAllaFalt(tbTsReg, index, {fTsReg::F3, fTsReg::TsId}, [&](const TPost &rad) {
        // Any field other than F3 that arrives non-empty adds an entry that the expected list
        // lacks. That shows whether fields not asked for were read.
        for (int f = fTsReg::Titel; f < int(rad.size()); ++f)
            if (f != fTsReg::F3 && !rad[f].isEmpty()) fatt << "field " + QString::number(f) + " read";
        fatt << rad[fTsReg::TsId] + '|' + rad[fTsReg::F3];
        // One entry per row keeps the size equal to the row count, as long as no unchosen field
        // was read.
        return fatt.size() != stopp;
    });
    QCOMPARE(fatt, vantat);
    QCOMPARE(antal, int(vantat.size()));
}

// The same keys, stops and expected times as gaIgenomPoster.
void TestDbAnrop::gaIgenomPosterFalt_data()
{
    gaIgenomPoster_data();
}

// The rows of a key as GaIgenomPoster hands them, with only the chosen
// field read; the cursor stays on its row.
void TestDbAnrop::gaIgenomPosterFalt()
{
    QFETCH(int, index);
    QFETCH(QString, nyckel);
    QFETCH(int, stopp);
    QFETCH(QStringList, tider);
    TPost forsta;
    // The cursor is put on journal 2, so the check at the end can show that it did not move.
    QVERIFY(SokPost(tbTsLan, ixPrimar, "2", forsta));
    QStringList fatt;
    const int antal = GaIgenomPosterFalt(tbTsLan, index, nyckel, {fTsLan::LanTid}, [&](const TPost &rad) {
        // A field other than the loan time that arrives non-empty adds an entry the expected list
        // lacks.
        for (int f = 1; f < int(rad.size()); ++f)
            if (f != fTsLan::LanTid && !rad[f].isEmpty()) fatt << "field " + QString::number(f) + " read";
        fatt << rad[fTsLan::LanTid];
        return fatt.size() != stopp;
    });
    QCOMPARE(fatt, tider);
    QCOMPARE(antal, int(tider.size()));
    TPost nu;
    LaesTabellPost(tbTsLan, nu);
    QCOMPARE(nu[fTsLan::LanTid], forsta[fTsLan::LanTid]);
}

// Each row holds the remark lines of journal 7, with texts that repeat, change length, become
// empty, or differ late. These cases stress reuse of the fields already held in the record.
void TestDbAnrop::vandringMedEnPostLaserVarjeRad_data()
{
    QTest::addColumn<QStringList>("texter");  // the remark lines of one journal, in order
    QTest::newRow("the same text on every row") << QStringList{"Lika", "Lika", "Lika"};
    QTest::newRow("texts of one length that differ") << QStringList{"abc", "abd", "abc", "abe"};
    QTest::newRow("texts growing and shrinking") << QStringList{"abcdef", "xyz", "abcdefgh", "", "q", "abcdefghij"};
    QTest::newRow("Swedish letters, differing after them") << QStringList{"Åsa", "Åse", "Östra", "Östra", "Åsa"};
    QTest::newRow("a text, then an empty one, then the text") << QStringList{"Krav", "", "Krav", ""};
    QTest::newRow("a text that begins the next") << QStringList{"Påminnelse", "Påminn", "Påminnelse skickad"};
    QTest::newRow("long texts that differ at their end")
        << QStringList{QString(250, 'x') + "a", QString(250, 'x') + "ä", QString(250, 'x') + "ä"};
}

// Fields that a walk's record already holds are kept, not read again, and a
// field the record holds alone is written over in place: every row must still
// arrive whole, a copy the caller kept of an earlier row must not change, and
// the elements above the table's fields stay untouched.
void TestDbAnrop::vandringMedEnPostLaserVarjeRad()
{
    // Journal 8 follows journal 7, so the walk sees a row with a different key before it ends.
    QFETCH(QStringList, texter);
    for (int i = 0; i < texter.size(); ++i) LaggTill(tbTsAnm, {"7", QString::number(i + 1), texter[i]});
    LaggTill(tbTsAnm, {"8", "1", "Nästa tidskrift"});
    TPost p;
    // This element lies just above the table's fields and must not be touched by any read.
    p[fTsAnm::RadText + 1] = "orörd";
    int rad = 0;
    TPost kopia;
    // The walk stops at the first row not in journal 7, which leaves p on journal 8's line.
    for (bool finns = SokPost(tbTsAnm, ixPrimar, "7", p); finns && p[fTsAnm::TsId] == "7";
         finns = !NastaPost(tbTsAnm, ixPrimar, p)) {
        // On an odd row, the copy kept from the row before must still hold that row's text after p
        // was overwritten.
        if (rad % 2 == 1) QCOMPARE(kopia[fTsAnm::RadText], texter[rad - 1]);
        QVERIFY(rad < texter.size());
        QCOMPARE(p[fTsAnm::RadText], texter[rad]);
        QCOMPARE(p[fTsAnm::RadNr], QString::number(rad + 1));
        // An empty field is empty text, as a key part too.
        QVERIFY(!p[fTsAnm::RadText].isNull());
        // Every other row is kept by the caller; the rows between are not.
        if (rad % 2 == 0) kopia = p;
        ++rad;
    }
    // Every line of journal 7 was seen once and in order.
    QCOMPARE(rad, texter.size());
    QCOMPARE(p[fTsAnm::RadText], QString("Nästa tidskrift"));
    QCOMPARE(p[fTsAnm::RadText + 1], QString("orörd"));
}

// The walk starts either from the first row or from a nearest-key search with an empty key.
void TestDbAnrop::vandringSerRaderSkrivnaEfterForraVandringen_data()
{
    QTest::addColumn<bool>("narmast");
    QTest::newRow("from the first row") << false;
    QTest::newRow("from the nearest key") << true;
}

// A walk reads ahead as many rows as the walk before it took, from its first
// row on: rows another workstation writes in between must still show.
void TestDbAnrop::vandringSerRaderSkrivnaEfterForraVandringen()
{
    QFETCH(bool, narmast);
    // The first walk reads exactly 40 rows, which sets how far the next walk reads ahead.
    for (int i = 1; i <= 40; ++i) LaggTill(tbTsAnm, {"7", QString::number(i), "rad"});
    const auto antalRader = [narmast] {
        TPost p;
        int antal = 0;
        for (bool slut = narmast ? SokNarmastePost(tbTsAnm, ixPrimar, "", p) : ForstaPost(tbTsAnm, ixPrimar, p);
             !slut; slut = NastaPost(tbTsAnm, ixPrimar, p))
            ++antal;
        return antal;
    };
    QCOMPARE(antalRader(), 40);
    {
        // A second connection on the same file stands in for another workstation, and it is closed
        // at the brace.
        Tabell annan(*HamtaTabellDef(tbTsAnm));
        annan.sattKatalog(HamtaKatalog(kgGlobala));
        annan.oppna();
        for (const QString &ts : {"10", "5"}) {
            annan.infoga();
            annan.sattFalt(fTsAnm::TsId, ts);
            annan.sattFalt(fTsAnm::RadNr, "1");
            annan.posta();
        }
    }
    // Two rows were added after the first walk, so the second walk must count 42 and not stop at
    // the 40 it read ahead.
    QCOMPARE(antalRader(), 42);
}


// Three cases: a successful run, a run that throws, and a run under multi-workstation locks.
void TestDbAnrop::korningOverFleraTabeller_data()
{
    QTest::addColumn<bool>("fel");
    QTest::addColumn<bool>("flerStationer");
    QTest::newRow("every file gets its rows") << false << false;
    QTest::newRow("an error leaves every file as it was") << true << false;
    QTest::newRow("under the workstations' locks") << false << true;
}

// Three tables are written inside one transaction held by the tbRekl table. Either all of the
// changes reach the files or none of them do.
void TestDbAnrop::korningOverFleraTabeller()
{
    QFETCH(bool, fel);
    QFETCH(bool, flerStationer);
    if (flerStationer) inst->sattArbetsstation(1);
    // Complaint line T0 is seeded so that the run has a row to delete.
    LaggTill(tbReklData, {"T0", "1:1", "01", "Gammal"});
    for (int nr : {tbRekl, tbReklData, tbTsLan}) OppnaTabell(nr);
    Tabell &rekl = fmDBAnrop->tabell(tbRekl);
    const auto kor = [&] {
        // The three locks are held for the whole run and released when kor returns or throws.
        const ProtokollSparr a(tbRekl), b(tbReklData), c(tbTsLan);
        rekl.iEnTransaktion({&fmDBAnrop->tabell(tbReklData), &fmDBAnrop->tabell(tbTsLan)}, [&] {
            LaggTillPost(tbRekl, Rekl("T1"));
            QCOMPARE(TaBortPoster(tbReklData, ixPrimar, "T0"), 1);
            for (const QString &r : {"01", "02"}) LaggTillPost(tbReklData, ReklData("T1", r));
            // Journal 1 has three loans. Journal 10 is not under the key "1".
            QCOMPARE(TaBortPoster(tbTsLan, ixPrimar, "1"), 3);
            // What the run wrote, it reads back before the commit.
            TPost p;
            QVERIFY(SokPost(tbReklData, ixPrimar, Nyckel("T1", "1:1", "02"), p));
            if (fel) throw TabellFel("REKL.DB", "provfel");
        });
    };
    if (fel)
        QVERIFY_THROWS_EXCEPTION(TabellFel, kor());
    else
        kor();
    // Traced from the seed: tbRekl goes 0 to 1, tbReklData goes 1 − 1 + 2 = 2, and tbTsLan goes 5
    // − 3 = 2. When the run throws, all three files keep 0, 1 and 5.
    QCOMPARE(RaderIFilen(tbRekl), fel ? 0 : 1);
    QCOMPARE(RaderIFilen(tbReklData), fel ? 1 : 2);
    QCOMPARE(RaderIFilen(tbTsLan), fel ? 5 : 2);
    for (int nr : {tbRekl, tbReklData, tbTsLan}) QVERIFY(SparrenSlappt(nr));
    // Each table works on its own connection again.
    LaggTillPost(tbReklData, ReklData("T2", "01"));
    QCOMPARE(RaderIFilen(tbReklData), fel ? 2 : 3);
    TPost p;
    QCOMPARE(SokPost(tbRekl, ixPrimar, "T1", p), !fel);
    QVERIFY(!fmDBAnrop->tabell(tbReklData).iTransaktion());
}

// A nested transaction that throws undoes only its own writes. The outer one still commits.
void TestDbAnrop::inreTransaktionAngrasEnsam()
{
    OppnaTabell(tbTsLan);
    Tabell &t = fmDBAnrop->tabell(tbTsLan);
    t.iEnTransaktion([&] {
        // DORA, written in the outer transaction, must survive.
        LaggTillPost(tbTsLan, Lan({"3", "DORA", "2024:1", "20240106120000"}));
        QVERIFY_THROWS_EXCEPTION(TabellFel, t.iEnTransaktion([&] {
            LaggTillPost(tbTsLan, Lan({"4", "ERIK", "2024:1", "20240107120000"}));
            // A taken key fails the inner part alone.
            LaggTillPost(tbTsLan, Lan({"1", "ANNA", "2024:1", "20240101120000"}));
        }));
    });
    // The five seeded rows plus DORA give 6. ERIK, written inside the failed inner part, is gone.
    QCOMPARE(RaderIFilen(tbTsLan), 6);
    TPost p;
    QVERIFY(SokPost(tbTsLan, ixPrimar, "3", p));
    QVERIFY(!SokPost(tbTsLan, ixPrimar, "4", p));
}

// A LasKorning commits only when Avsluta is called, and leaving its scope without Avsluta rolls
// back.
void TestDbAnrop::lasKorning_data()
{
    QTest::addColumn<bool>("avsluta");
    QTest::newRow("ended: the writes land") << true;
    QTest::newRow("not ended: they are undone") << false;
}

void TestDbAnrop::lasKorning()
{
    QFETCH(bool, avsluta);
    inst->sattArbetsstation(1);
    {
        // Starting the run puts the listed tables in a transaction at once.
        LasKorning korning({tbTsLan, tbTsReg});
        QVERIFY(fmDBAnrop->tabell(tbTsLan).iTransaktion());
        LaggTillPost(tbTsLan, Lan({"3", "DORA", "2024:1", "20240106120000"}));
        // The refresh a workstation makes after a minute must not close the run's connection.
        fmDBAnrop->SenastUppdaterad[tbTsLan] = 0;
        TPost p;
        // The search has a refresh due, which it must not use to close the transaction. The row
        // written in the run is still readable through it.
        QVERIFY(SokPost(tbTsLan, ixPrimar, "3", p));
        // The insert inside the run took its lock and released it again, without waiting for the
        // run to end.
        QVERIFY(SparrenSlappt(tbTsLan));
        if (avsluta) korning.Avsluta();
    }
    QVERIFY(!fmDBAnrop->tabell(tbTsLan).iTransaktion());
    // The file holds 6 rows only if Avsluta committed the run. Otherwise it keeps the seeded 5.
    QCOMPARE(RaderIFilen(tbTsLan), avsluta ? 6 : 5);
}

QTEST_MAIN(TestDbAnrop)
#include "tst_dbanrop.moc"

/*
 * Tests the report-template reader and writer LasRapportmall and the name parser Rapportnummer.
 * With lsLas, LasRapportmall parses a .frm file made of lines with a two-digit code into a
 * TRapportmall; with lsSkriv, it writes a template back out. Each test function gets a fresh
 * TestInstallation from init. Template files are placed in, or read from, the kgGlobala directory
 * through SkrivBytes and LasFil. Rows feed raw file bytes or in-memory templates and compare the
 * result section by section, while other tests cover a round trip, names that must stay inside the
 * directory, and a save that fails partway under a file-size limit.
 */
#include "core/settings/installningar.h"
#include "core/templates/rapportmall.h"
#include "core/toolbox/ansi.h"
#include "tests/fixtures/testinstallation.h"
#include "tests/fixtures/utskriftsstod.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

namespace {

// Pads with blanks to RapportRadBredd and cuts anything longer (the true argument), which is how
// detail lines come back after a read, so expected values are built the same way.
QString Bred(const QString &text)
{
    return text.leftJustified(RapportRadBredd, u' ', true);
}

// Joins the kgGlobala directory and the file name by plain concatenation, with no separator added
// here.
QString Fil(const QString &namn)
{
    return HamtaKatalog(kgGlobala) + namn;
}

}  // namespace

class TestRapportmall : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void saknadFilGerTomMall();
    void lasa_data();
    void lasa();
    void skriva_data();
    void skriva();
    void varvRunt();
    void registerUtanforIntervallet_data();
    void registerUtanforIntervallet();
    void baraNamnTas_data();
    void baraNamnTas();
    void misslyckadSparningBehallerMallen();
    void rapportnummer_data();
    void rapportnummer();

private:
    // Owned per test function: init builds it and cleanup resets it, so no template file written
    // by one test is seen by the next.
    std::unique_ptr<TestInstallation> inst;
};

void TestRapportmall::init()
{
    inst = std::make_unique<TestInstallation>();
    // Every test below needs a working installation, so a failed setup stops the test here instead
    // of failing later with a confusing message.
    QVERIFY(inst->ok());
}

void TestRapportmall::cleanup()
{
    inst.reset();
}

void TestRapportmall::saknadFilGerTomMall()
{
    // The fields are filled first so the checks below show that reading a missing file replaces
    // old content instead of leaving it. The read still succeeds: Register is 1, Berakning holds
    // the nine default entries BE.1 to BE.9, and Detalj[0] holds 15 blank lines of 116 characters.
    // The file itself must not be created.
    TRapportmall mall;
    mall.Beskrivning = "gammal";
    mall.Sortering = {"TS.Titel"};
    QVERIFY(LasRapportmall(lsLas, "rapp9.frm", mall, 80));
    QCOMPARE(mall.Register, 1);
    QCOMPARE(mall.Beskrivning, QString());
    QCOMPARE(mall.Sortering, QStringList());
    QCOMPARE(mall.Berakning, QStringList({"BE.1", "BE.2", "BE.3", "BE.4", "BE.5", "BE.6", "BE.7", "BE.8", "BE.9"}));
    QCOMPARE(mall.Detalj[0], QStringList(15, QString(116, u' ')));
    for (int k = 1; k < DetaljAntal; ++k) QVERIFY(mall.Detalj[k].isEmpty());
    QVERIFY(mall.SidRubrik.isEmpty());
    QVERIFY(!QFile::exists(Fil("rapp9.frm")));
}

void TestRapportmall::lasa_data()
{
    QTest::addColumn<QByteArray>("fil");
    QTest::addColumn<int>("register");
    QTest::addColumn<QString>("beskrivning");
    QTest::addColumn<QStringList>("sortering");
    QTest::addColumn<QStringList>("berakning");
    QTest::addColumn<QStringList>("sidrubrik");
    QTest::addColumn<QStringList>("detalj");
    QTest::addColumn<QStringList>("detalj2");

    // A later 01 line wins, so Register ends as 3 and not 2. Both 06 lines join SidRubrik in file
    // order. Detail lines come back padded by Bred, while other sections keep their text as
    // written.
    QTest::newRow("lines in any order append to their section")
        << QByteArray("10<TS.Titel>\r\n0203 Beskr\r\n062:a rubrik\r\n012\r\n03PS.Namn\r\n0103\r\n0610\r\n")
        << 3 << "03 Beskr" << QStringList{"PS.Namn"} << QStringList{} << QStringList{"2:a rubrik", "10"}
        << QStringList{Bred("<TS.Titel>")} << QStringList{};
    // With no 01 line, Register defaults to 1. With no 05 line, Berakning stays empty here, unlike
    // the nine defaults of a missing file. The 11 code fills Detalj[1].
    QTest::newRow("no register line reads journals, no 05 lines read none")
        << QByteArray("02Bara\r\n11&& \r\n") << 1 << "Bara" << QStringList{} << QStringList{} << QStringList{}
        << QStringList{} << QStringList{Bred("&&")};
    // Only codes 1 to 18 are kept. In the 05 line, trailing blanks are dropped and inner blanks
    // are kept.
    QTest::newRow("codes 0 and above 18 and lines without digits are skipped")
        << QByteArray("00noll\r\n19nitton\r\nxxtext\r\n05BE.1=TS   \\<TS.Pris>  \r\n")
        << 1 << "" << QStringList{} << QStringList{"BE.1=TS   \\<TS.Pris>"} << QStringList{} << QStringList{}
        << QStringList{};
    QTest::newRow("LF and lone CR end lines too")
        << QByteArray("06a\n06b\r06c\r\n") << 1 << "" << QStringList{} << QStringList{} << QStringList{"a", "b", "c"}
        << QStringList{} << QStringList{};
    // Worked lengths: the 10 line carries 130 characters and is cut to 116. The 06 line is read as
    // 120 characters in all, so its two-digit code leaves 118 for the text.
    QTest::newRow("a detail line is cut to 116, a long line read 120 long")
        << QByteArray("10" + QByteArray(130, 'x') + "\r\n06" + QByteArray(130, 'y') + "\r\n") << 1 << ""
        << QStringList{} << QStringList{} << QStringList{QString(118, u'y')} << QStringList{QString(116, u'x')}
        << QStringList{};
    // Ninety characters of description come back as 80. The 06 line's bytes must decode as
    // Windows-1252 into the text in the expected column.
    QTest::newRow("description cut to its capacity, Windows-1252 read")
        << QByteArray("02") + QByteArray(90, 'd') + "\r\n06\xc5r \x80\r\n" << 1 << QString(80, u'd') << QStringList{}
        << QStringList{} << QStringList{QString::fromUtf8("År €")} << QStringList{} << QStringList{};
}

void TestRapportmall::lasa()
{
    QFETCH(QByteArray, fil);
    // Every row writes to the same file name; init gives each row a fresh installation.
    SkrivBytes(Fil("rapp1.frm"), fil);
    TRapportmall mall;
    QVERIFY(LasRapportmall(lsLas, "rapp1.frm", mall, 80));
    QTEST(mall.Register, "register");
    QTEST(mall.Beskrivning, "beskrivning");
    QTEST(mall.Sortering, "sortering");
    QTEST(mall.Berakning, "berakning");
    QTEST(mall.SidRubrik, "sidrubrik");
    QTEST(mall.Detalj[0], "detalj");
    QTEST(mall.Detalj[1], "detalj2");
}

void TestRapportmall::skriva_data()
{
    QTest::addColumn<QStringList>("detalj");
    QTest::addColumn<QStringList>("sortering");
    QTest::addColumn<QByteArray>("forvantat");

    // The written file always starts with the 01 and 02 lines, then any 03 lines, then the nine
    // default 05 lines, then the 10 detail lines, as each expected value shows.
    const QByteArray huvud = "012\r\n02Personer\r\n";
    QByteArray nio;
    for (int n = 1; n <= 9; ++n) nio += "05BE." + QByteArray::number(n) + "\r\n";
    // Inner lines of blanks are written as a bare code (10 with nothing after it), while the blank
    // tail of a section is left out entirely.
    QTest::newRow("trailing blank lines dropped, inner ones kept")
        << QStringList{"a", "", "  ", "b", "", "   "} << QStringList{} << huvud + nio + "10a\r\n10\r\n10\r\n10b\r\n";
    QTest::newRow("a section of blanks writes nothing")
        << QStringList{"", "  "} << QStringList{} << huvud + nio;
    QTest::newRow("blank sort lines are not written")
        << QStringList{} << QStringList{"", "PS.Namn  ", " "} << huvud + "03PS.Namn\r\n" + nio;
    // Worked length: 2 characters of code plus 118 of text make 120, so 12 of the 130 characters
    // are dropped.
    QTest::newRow("a line is cut to 120 in all")
        << QStringList{QString(130, u'z')} << QStringList{} << huvud + nio + "10" + QByteArray(118, 'z') + "\r\n";
}

void TestRapportmall::skriva()
{
    QFETCH(QStringList, detalj);
    QFETCH(QStringList, sortering);
    TRapportmall mall = TomRapportmall();
    mall.Register = 2;
    mall.Beskrivning = "Personer";
    mall.Sortering = sortering;
    mall.Detalj[0] = detalj;
    // A copy is kept so the test can show that saving leaves the in-memory Detalj[0] and Sortering
    // untouched, even though blank and trailing-blank lines are trimmed in the file.
    const TRapportmall fore = mall;
    QVERIFY(LasRapportmall(lsSkriv, "rapp3.frm", mall, 70));
    QTEST(LasFil(Fil("rapp3.frm")), "forvantat");
    QCOMPARE(mall.Detalj[0], fore.Detalj[0]);
    QCOMPARE(mall.Sortering, fore.Sortering);
}

void TestRapportmall::varvRunt()
{
    // Fills almost every section, including an inner empty SidRubrik line and a replaced third
    // Berakning entry. Writing and then reading back must reproduce each field.
    TRapportmall mall = TomRapportmall();
    mall.Register = 5;
    mall.Beskrivning = QString::fromUtf8("Ämnen och tidskrifter");
    mall.Sortering = {"AM.Namn", "AM.Kod"};
    mall.Grupp = {"AM.Kod"};
    mall.Berakning[2] = "BE.3=TS   \\SUM(<TS.Pris>)";
    mall.SidRubrik = {"<OV.Datum>", "", "Sida <OV.Sidnummer>"};
    mall.GruppRubrik = {"<AM.Namn>"};
    mall.GruppSlut = {"Summa <BE.3>"};
    mall.RapportSlut = {"Slut"};
    mall.Detalj[0] = {Bred("<AM.Namn>"), Bred("&TS.T")};
    mall.Detalj[1] = {Bred("  <TS.Titel>"), Bred("&&")};
    QVERIFY(LasRapportmall(lsSkriv, "rapp4.frm", mall, 70));
    TRapportmall last;
    QVERIFY(LasRapportmall(lsLas, "rapp4.frm", last, 70));
    QCOMPARE(last.Register, 5);
    QCOMPARE(last.Beskrivning, mall.Beskrivning);
    QCOMPARE(last.Sortering, mall.Sortering);
    QCOMPARE(last.Grupp, mall.Grupp);
    QCOMPARE(last.Berakning, mall.Berakning);
    QCOMPARE(last.SidRubrik, mall.SidRubrik);
    QCOMPARE(last.GruppRubrik, mall.GruppRubrik);
    QCOMPARE(last.GruppSlut, mall.GruppSlut);
    QCOMPARE(last.RapportSlut, mall.RapportSlut);
    QCOMPARE(last.Detalj[0], mall.Detalj[0]);
    QCOMPARE(last.Detalj[1], mall.Detalj[1]);
    // The description is written in Windows-1252, one byte for the letter, rather than as UTF-8.
    QVERIFY(LasFil(Fil("rapp4.frm")).contains("02\xc4mnen och tidskrifter\r\n"));
}

void TestRapportmall::registerUtanforIntervallet_data()
{
    QTest::addColumn<QByteArray>("rad");
    QTest::addColumn<int>("register");
    // Register 5 is kept as read, while 0, 6, 42 and a non-number all fall back to 1.
    QTest::newRow("register 5") << QByteArray("015") << 5;
    QTest::newRow("register 0 reads as 1") << QByteArray("010") << 1;
    QTest::newRow("register 6 reads as 1") << QByteArray("016") << 1;
    QTest::newRow("register 42 reads as 1") << QByteArray("0142") << 1;
    QTest::newRow("letters read as 1") << QByteArray("01x") << 1;
}

void TestRapportmall::registerUtanforIntervallet()
{
    QFETCH(QByteArray, rad);
    SkrivBytes(Fil("rapp2.frm"), rad + "\r\n02Text\r\n");
    TRapportmall mall;
    QVERIFY(LasRapportmall(lsLas, "rapp2.frm", mall, 80));
    QTEST(mall.Register, "register");
}

void TestRapportmall::baraNamnTas_data()
{
    QTest::addColumn<QString>("namn");
    QTest::newRow("a path") << "../rapp1.frm";
    QTest::newRow("a directory part") << "sub/rapp1.frm";
    QTest::newRow("a backslash") << "..\\rapp1.frm";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("absolute") << "/tmp/rapp1.frm";
    QTest::newRow("empty") << "";
}

// Nothing outside the global-files directory is read or written.
void TestRapportmall::baraNamnTas()
{
    QFETCH(QString, namn);
    // A real template is placed one level above the directory, so a read or write that escaped the
    // directory would be detected.
    const QString utanfor = QDir(HamtaKatalog(kgGlobala)).absoluteFilePath("../rapp1.frm");
    SkrivBytes(utanfor, "012\r\n02Utanfor\r\n");
    TRapportmall mall = TomRapportmall();
    mall.Beskrivning = "Skriven";
    MeddelandeLogg logg;
    QVERIFY(!LasRapportmall(lsSkriv, namn, mall, 70));
    QCOMPARE(LasFil(utanfor), QByteArray("012\r\n02Utanfor\r\n"));
    QVERIFY(!LasRapportmall(lsLas, namn, mall, 70));
    // The failed read still resets the template to its empty state, which clears the description
    // set above.
    QCOMPARE(mall.Beskrivning, QString());
    QCOMPARE(mall.Register, 1);
    // The two failed calls together must leave exactly two entries in logg.
    QCOMPARE(logg.rutor.size(), 2);
    QFile::remove(utanfor);
}

// A save that fails half-way (the disk takes no more than 100 bytes of a
// file) leaves the template as it was and says so.
void TestRapportmall::misslyckadSparningBehallerMallen()
{
    SkrivBytes(Fil("rapp1.frm"), "011\r\n02Gammal\r\n");
    TRapportmall mall = TomRapportmall();
    // Twenty lines of 100 characters make the file far larger than the 100-byte limit set below.
    mall.Detalj[0] = QStringList(20, QString(100, u'z'));

    // Without ignoring SIGXFSZ, a write past the limit would end the process; with it ignored, the
    // write fails and LasRapportmall can report the error.
    const auto gammalSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit gammal{};
    getrlimit(RLIMIT_FSIZE, &gammal);
    rlimit liten = gammal;
    liten.rlim_cur = 100;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &liten), 0);
    MeddelandeLogg logg;
    const bool ok = LasRapportmall(lsSkriv, "rapp1.frm", mall, 70);
    // The limit and signal handler are restored before any QVERIFY, because a failing check
    // returns early and would otherwise leave the rest of the run limited.
    setrlimit(RLIMIT_FSIZE, &gammal);
    std::signal(SIGXFSZ, gammalSignal);

    QVERIFY(!ok);
    QCOMPARE(logg.rutor.size(), 1);
    QVERIFY2(logg.rutor.first().text.contains("kan inte skriva"), qPrintable(logg.rutor.first().text));
    QCOMPARE(LasFil(Fil("rapp1.frm")), QByteArray("011\r\n02Gammal\r\n"));
    // Besides the old content surviving, no other file matching these patterns, including hidden
    // ones, may be left in the directory.
    QCOMPARE(QDir(HamtaKatalog(kgGlobala)).entryList({"*rapp1*", ".*.tmp"}, QDir::Files | QDir::Hidden),
             QStringList{"rapp1.frm"});
}

void TestRapportmall::rapportnummer_data()
{
    QTest::addColumn<QString>("namn");
    QTest::addColumn<int>("nummer");
    // Only digits between rapp and .frm give a number; a missing number, letters, or any extra
    // character give 0.
    QTest::newRow("rapp1.frm") << "rapp1.frm" << 1;
    QTest::newRow("rapp12.frm") << "rapp12.frm" << 12;
    QTest::newRow("no digits") << "rapp.frm" << 0;
    QTest::newRow("letters") << "rappx.frm" << 0;
    QTest::newRow("digits and letters") << "rapp1a.frm" << 0;
    QTest::newRow("the model") << "rappmall.def" << 0;
}

void TestRapportmall::rapportnummer()
{
    QFETCH(QString, namn);
    QTEST(Rapportnummer(namn), "nummer");
}

QTEST_GUILESS_MAIN(TestRapportmall)
#include "tst_rapportmall.moc"

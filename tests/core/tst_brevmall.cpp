/*
 * Tests the letter-template files that LasSkrivBrevmall reads (lsLas) or writes (lsSkriv),
 * addressed by template kind and number, in the kgGlobala directory. Reading cuts or pads lines
 * and bounds the description. Writing drops trailing blank lines and stores Windows-1252 text with
 * CR LF endings. Further tests cover a write-read round trip, a file already named in capitals, a
 * save that fails part way, and removal of temporary files left by a killed save. init and cleanup
 * give each test its own installation.
 */
#include "core/settings/installningar.h"
#include "core/templates/brevmall.h"
#include "core/toolbox/ansi.h"
#include "tests/fixtures/testinstallation.h"
#include "tests/fixtures/utskriftsstod.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

namespace {

// Pads with blanks or cuts to MallRadBredd (the true argument truncates), which is the form the
// read lines are expected to take.
QString Rad70(const QString &text)
{
    return text.leftJustified(MallRadBredd, u' ', true);
}

}  // namespace

class TestBrevmall : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void filnamn_data();
    void filnamn();
    void saknadMall();
    void lasa_data();
    void lasa();
    void skriva_data();
    void skriva();
    void varvRunt();
    void andraSkiftlage();
    void misslyckadSparningBehallerMallen();
    void kvarlamnadeFilerRensas_data();
    void kvarlamnadeFilerRensas();
    void sparningensFilFoljerMonstret();

private:
    std::unique_ptr<TestInstallation> inst;
};

void TestBrevmall::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
}

void TestBrevmall::cleanup()
{
    inst.reset();
}

// The name is a kind prefix, the number without padding and ".frm", for example msRekl 10 gives
// "rekl10.frm". Kind 7 is not a kind, so the name is empty.
void TestBrevmall::filnamn_data()
{
    QTest::addColumn<int>("sort");
    QTest::addColumn<int>("nr");
    QTest::addColumn<QString>("namn");
    QTest::newRow("demand letter") << int(msKrav) << 1 << "krav1.frm";
    QTest::newRow("circulation 3") << int(msCirk) << 3 << "cirk3.frm";
    QTest::newRow("claim 10 has no leading zero") << int(msRekl) << 10 << "rekl10.frm";
    QTest::newRow("unknown kind") << 7 << 1 << "";
}

void TestBrevmall::filnamn()
{
    QFETCH(int, sort);
    QFETCH(int, nr);
    QFETCH(QString, namn);
    QCOMPARE(BrevmallNamn(sort, nr), namn);
}

// A missing template still reads as success. Whatever the caller passed is replaced by an empty
// description and TomMallRader lines of full width.
void TestBrevmall::saknadMall()
{
    QString beskrivning = "gammal";
    QStringList rader{"gammal"};
    QVERIFY(LasSkrivBrevmall(lsLas, msRekl, 7, 70, beskrivning, rader));
    QCOMPARE(beskrivning, QString());
    QCOMPARE(rader, QStringList(TomMallRader, QString(MallRadBredd, u' ')));
}

// Rows give the file bytes, the caller's description capacity and the expected output. The first
// line is the description: trailing blanks dropped, cut to the capacity but never past 80, so 83
// gives 80. Every further line is one template line cut or padded to width however long it is; 100
// or 200 characters stay one line. CR LF, LF and CR alone each end a line, and the last line needs
// no ending. An empty file gives no lines, unlike a missing one.
void TestBrevmall::lasa_data()
{
    QTest::addColumn<QByteArray>("fil");
    QTest::addColumn<int>("kapacitet");
    QTest::addColumn<QString>("beskrivning");
    QTest::addColumn<QStringList>("rader");

    const QByteArray x75(75, 'x'), y30(30, 'y');
    QTest::newRow("75 characters cut, 30 padded")
        << QByteArray("Brev  \r\n" + x75 + "\r\n" + y30 + "\r\n") << 70 << "Brev"
        << QStringList{QString(70, u'x'), Rad70(QString(30, u'y'))};
    QTest::newRow("100 characters are one line")
        << QByteArray("B\r\n" + QByteArray(80, 'a') + QByteArray(20, 'b') + "\r\nsist\r\n") << 70 << "B"
        << QStringList{QString(70, u'a'), Rad70("sist")};
    QTest::newRow("200 characters are one line")
        << QByteArray("B\r\n" + QByteArray(200, 'c') + "\r\n") << 70 << "B" << QStringList{QString(70, u'c')};
    QTest::newRow("description cut to the caller's capacity")
        << QByteArray(QByteArray(75, 'd') + "\r\nrad\r\n") << 50 << QString(50, u'd') << QStringList{Rad70("rad")};
    QTest::newRow("long description read as 80") << QByteArray(QByteArray(90, 'd') + "\r\n") << 83
                                                   << QString(80, u'd') << QStringList{};
    QTest::newRow("LF endings") << QByteArray("B\nett\n\ntre\n") << 70 << "B"
                                << QStringList{Rad70("ett"), Rad70(""), Rad70("tre")};
    QTest::newRow("CR-only endings") << QByteArray("B\rett\r\rtre\r") << 70 << "B"
                                     << QStringList{Rad70("ett"), Rad70(""), Rad70("tre")};
    QTest::newRow("no ending on the last line") << QByteArray("B\r\nsist") << 70 << "B" << QStringList{Rad70("sist")};
    QTest::newRow("bytes above 127 are Windows-1252")
        << QByteArray("R\xe4kning\r\n\xc5r \x80 \xf6\r\n") << 70 << "Räkning" << QStringList{Rad70("År € ö")};
    QTest::newRow("empty file") << QByteArray() << 70 << "" << QStringList{};
}

void TestBrevmall::lasa()
{
    QFETCH(QByteArray, fil);
    QFETCH(int, kapacitet);
    QFETCH(QString, beskrivning);
    QFETCH(QStringList, rader);
    // Written as cirk2.frm because the read below asks for msCirk number 2.
    SkrivBytes(HamtaKatalog(kgGlobala) + "cirk2.frm", fil);
    QString b;
    QStringList r;
    QVERIFY(LasSkrivBrevmall(lsLas, msCirk, 2, kapacitet, b, r));
    QCOMPARE(b, beskrivning);
    QCOMPARE(r, rader);
}

// Rows give what is written and the exact bytes expected. Trailing blank lines go, but an
// all-blank template still writes one empty line after the description. Leading and middle blank
// lines stay, trailing blanks within a line go, and description and lines are cut to 80. Text is
// written as Windows-1252 ("två" becomes "tv\xe5"), and a character it lacks, such as Ω, becomes
// "?".
void TestBrevmall::skriva_data()
{
    QTest::addColumn<QString>("beskrivning");
    QTest::addColumn<QStringList>("rader");
    QTest::addColumn<QByteArray>("fil");

    QTest::newRow("all blank keeps one empty line")
        << "Tom" << QStringList(15, QString(70, u' ')) << QByteArray("Tom\r\n\r\n");
    QTest::newRow("no lines at all") << "Tom" << QStringList{} << QByteArray("Tom\r\n\r\n");
    QTest::newRow("middle blanks kept, trailing dropped")
        << "B" << QStringList{Rad70("ett"), Rad70(""), Rad70("tre"), Rad70(""), Rad70("")}
        << QByteArray("B\r\nett\r\n\r\ntre\r\n");
    QTest::newRow("leading blank line kept") << "B" << QStringList{"", "två"} << QByteArray("B\r\n\r\ntv\xe5\r\n");
    QTest::newRow("lines and description cut to 80")
        << QString(90, u'd') << QStringList{QString(100, u'x')}
        << QByteArray(QByteArray(80, 'd') + "\r\n" + QByteArray(80, 'x') + "\r\n");
    QTest::newRow("a character outside Windows-1252 is ?") << "B" << QStringList{"Ω"} << QByteArray("B\r\n?\r\n");
}

void TestBrevmall::skriva()
{
    QFETCH(QString, beskrivning);
    QFETCH(QStringList, rader);
    QFETCH(QByteArray, fil);
    QVERIFY(LasSkrivBrevmall(lsSkriv, msRekl, 3, 70, beskrivning, rader));
    QCOMPARE(LasFil(HamtaKatalog(kgGlobala) + "rekl3.frm"), fil);
}

// Written with capacity 70 and read with 75, the template comes back unchanged. The lines are
// already at full width and the description is shorter than both capacities.
void TestBrevmall::varvRunt()
{
    QString beskrivning = "Påminnelse";
    QStringList rader{Rad70("<TS.Titel           >"), Rad70(""), Rad70("Hälsningar")};
    QVERIFY(LasSkrivBrevmall(lsSkriv, msKrav, 1, 70, beskrivning, rader));
    QString b;
    QStringList r;
    QVERIFY(LasSkrivBrevmall(lsLas, msKrav, 1, 75, b, r));
    QCOMPARE(b, beskrivning);
    QCOMPARE(r, rader);
}

// A template copied from an older installation may be named in capitals.
void TestBrevmall::andraSkiftlage()
{
    const QString versaler = HamtaKatalog(kgGlobala) + "CIRK4.FRM";
    SkrivBytes(versaler, "Gammal\r\nrad\r\n");
    QString b;
    QStringList r;
    // The lower-case name is looked up, yet the capitalised file is read.
    QVERIFY(LasSkrivBrevmall(lsLas, msCirk, 4, 75, b, r));
    QCOMPARE(b, QString("Gammal"));
    QCOMPARE(r, QStringList{Rad70("rad")});

    b = "Ny";
    r = QStringList{"ny rad"};
    QVERIFY(LasSkrivBrevmall(lsSkriv, msCirk, 4, 70, b, r));
    QCOMPARE(LasFil(versaler), QByteArray("Ny\r\nny rad\r\n"));
    // The save rewrote CIRK4.FRM in place, and no lower-case copy was made beside it.
    QCOMPARE(QDir(HamtaKatalog(kgGlobala)).entryList({"*.frm", "*.FRM"}, QDir::Files), QStringList{"CIRK4.FRM"});
}

// A save that fails half-way (here: the disk takes no more than 100 bytes of
// a file) leaves the template as it was and says so.
void TestBrevmall::misslyckadSparningBehallerMallen()
{
    const QString fil = HamtaKatalog(kgGlobala) + "rekl1.frm";
    SkrivBytes(fil, "Gammal\r\nrad\r\n");
    QString b = "Ny";
    QStringList r(20, QString(70, u'z'));

    // A write beyond RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. Ignoring it
    // makes the write fail with an error instead.
    const auto gammalSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit gammal{};
    getrlimit(RLIMIT_FSIZE, &gammal);
    // Only the soft limit is lowered to 100 bytes, which the 20 lines of 70 characters exceed.
    rlimit liten = gammal;
    liten.rlim_cur = 100;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &liten), 0);
    MeddelandeLogg logg;
    const bool ok = LasSkrivBrevmall(lsSkriv, msRekl, 1, 70, b, r);
    // Limit and signal are restored before any check, so a failing QVERIFY cannot leave them in
    // force for later tests.
    setrlimit(RLIMIT_FSIZE, &gammal);
    std::signal(SIGXFSZ, gammalSignal);

    QVERIFY(!ok);
    QCOMPARE(logg.rutor.size(), 1);
    QVERIFY(logg.rutor.first().text.contains("rekl1.frm"));
    QCOMPARE(LasFil(fil), QByteArray("Gammal\r\nrad\r\n"));
    // Besides the old content surviving, no partly written file with a rekl1 name is left behind.
    QCOMPARE(QDir(HamtaKatalog(kgGlobala)).entryList({"rekl1*"}, QDir::Files), QStringList{"rekl1.frm"});
}

// Rows name a file placed beside the templates and give its age in seconds. A hidden name with six
// characters between the dot and ".tmp" is removed when two hours old and kept when new. Other
// names, or other lengths, are kept whatever their age.
void TestBrevmall::kvarlamnadeFilerRensas_data()
{
    QTest::addColumn<QString>("namn");
    QTest::addColumn<int>("sekunder");
    QTest::addColumn<bool>("kvar");
    QTest::newRow("a killed save's file, two hours old: removed") << ".Ab3xY9.tmp" << 7200 << false;
    QTest::newRow("a save under way, just made: kept") << ".Ab3xY9.tmp" << 0 << true;
    QTest::newRow("another name, old: kept") << "anteckning.tmp" << 7200 << true;
    QTest::newRow("not six characters, old: kept") << ".kort.tmp" << 7200 << true;
}

// A save killed between writing its file and renaming it leaves the file
// beside the template; the next save in the directory removes it.
void TestBrevmall::kvarlamnadeFilerRensas()
{
    QFETCH(QString, namn);
    QFETCH(int, sekunder);
    QFETCH(bool, kvar);
    const QString fil = HamtaKatalog(kgGlobala) + namn;
    QFile f(fil);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.write("halv mall") > 0 && f.flush());
    // Backdating the modification time sets the age that the clean-up judges by.
    QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-sekunder), QFileDevice::FileModificationTime));
    f.close();
    QString beskrivning = "Brev";
    QStringList rader{"rad"};
    QVERIFY(LasSkrivBrevmall(lsSkriv, msRekl, 1, 70, beskrivning, rader));
    QCOMPARE(QFile::exists(fil), kvar);
    QCOMPARE(LasFil(HamtaKatalog(kgGlobala) + "rekl1.frm"), QByteArray("Brev\r\nrad\r\n"));
    // The filter needs a leading dot, so "anteckning.tmp" never appears here even when it is kept.
    const QStringList temporara = QDir(HamtaKatalog(kgGlobala)).entryList({".*.tmp"}, QDir::Files | QDir::Hidden);
    // A kept hidden file must be the only match. This also shows that the save's own temporary
    // file was renamed away.
    QCOMPARE(temporara, kvar && namn.startsWith(u'.') ? QStringList{namn} : QStringList());
}

// The pattern the clean-up knows is the one a save's own file gets.
void TestBrevmall::sparningensFilFoljerMonstret()
{
    // QTemporaryFile picks different characters for the six X's each time, so twenty rounds cover
    // a spread of real names.
    for (int i = 0; i < 20; ++i) {
        QTemporaryFile tmp(HamtaKatalog(kgGlobala) + ".XXXXXX.tmp");
        QVERIFY(tmp.open());
        QVERIFY2(ArTemporarFil(QFileInfo(tmp.fileName()).fileName()), qPrintable(tmp.fileName()));
    }
}

QTEST_GUILESS_MAIN(TestBrevmall)
#include "tst_brevmall.moc"

// Copies inside the system's directories: whole, byte for byte, and never a
// half-written target.
#include "core/settings/filkopia.h"
#include "core/settings/installningar.h"
#include "tests/fixtures/testinstallation.h"

#include <QFile>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

class TestFilkopia : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void kopieraFil_data();
    void kopieraFil();
    void saknadKalla();
    void misslyckadKopiaLamnarMalet();
    void fulltMediumLamnarMalet();

private:
    std::unique_ptr<TestInstallation> m_inst;
};

void TestFilkopia::init()
{
    m_inst = std::make_unique<TestInstallation>();
    QVERIFY(m_inst->ok());
}

void TestFilkopia::cleanup()
{
    m_inst.reset();
}

void TestFilkopia::kopieraFil_data()
{
    QTest::addColumn<QByteArray>("innehall");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("less than a block") << QByteArray("abc\r\n\xe5\xe4\xf6");
    QTest::newRow("exactly one block") << QByteArray(512, 'x');
    QTest::newRow("blocks and a rest, every byte value") << [] {
        QByteArray b;
        for (int i = 0; i < 1300; ++i) b.append(char(i % 256));
        return b;
    }();
}

void TestFilkopia::kopieraFil()
{
    QFETCH(QByteArray, innehall);
    const QString glob = HamtaKatalog(kgGlobala);
    SkrivBytes(glob + "krav1.frm", innehall);
    SkrivBytes(glob + "kopia.frm", "longer text that the copy replaces entirely, longer than some sources");
    QVERIFY(KopieraFil("krav1.frm", "kopia.frm"));
    QCOMPARE(LasBytes(glob + "kopia.frm"), innehall);
    QCOMPARE(LasBytes(glob + "krav1.frm"), innehall);
}

void TestFilkopia::saknadKalla()
{
    const QString lok = HamtaKatalog(kgLokala);
    SkrivBytes(lok + "mal.dat", "kvar");
    QVERIFY(!KopieraIKatalog(kgLokala, "finns-inte.dat", "mal.dat"));
    QCOMPARE(LasBytes(lok + "mal.dat"), QByteArray("kvar"));
}

void TestFilkopia::misslyckadKopiaLamnarMalet()
{
    // A target that is a directory cannot be replaced: the copy fails and
    // nothing is left beside it.
    const QString glob = HamtaKatalog(kgGlobala);
    SkrivBytes(glob + "kalla.dat", "data");
    QVERIFY(QDir(glob).mkdir("mal.dat"));
    QVERIFY(!KopieraFil("kalla.dat", "mal.dat"));
    QVERIFY(QFileInfo(glob + "mal.dat").isDir());
    QCOMPARE(QDir(glob).entryList({"mal.dat*"}, QDir::Files).size(), 0);
}

void TestFilkopia::fulltMediumLamnarMalet()
{
    // A file-size limit stands in for a full disk: the write comes up short.
    const QString glob = HamtaKatalog(kgGlobala);
    SkrivBytes(glob + "stor.dat", QByteArray(3000, 'z'));
    SkrivBytes(glob + "mal.dat", "gammalt");
    rlimit fore{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &fore) == 0);
    const auto gammal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit grans = fore;
    grans.rlim_cur = 1024;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &grans) == 0);
    const bool ok = KopieraFil("stor.dat", "mal.dat");
    setrlimit(RLIMIT_FSIZE, &fore);
    std::signal(SIGXFSZ, gammal);
    QVERIFY(!ok);
    QCOMPARE(LasBytes(glob + "mal.dat"), QByteArray("gammalt"));
    QCOMPARE(QDir(glob).entryList({"mal.dat*"}, QDir::Files), QStringList{"mal.dat"});
}

QTEST_GUILESS_MAIN(TestFilkopia)
#include "tst_filkopia.moc"

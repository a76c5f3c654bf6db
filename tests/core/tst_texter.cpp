#include "core/settings/installation.h"
#include "core/settings/installningar.h"
#include "core/toolbox/ansi.h"
#include "tests/fixtures/testinstallation.h"

#include <QtTest>

class TestTexter : public QObject {
    Q_OBJECT
private slots:
    void meddelandetyper_data();
    void meddelandetyper();
    void langTextKapas();
    void saknadTextArTom();
    void fabrikstexterFinnsIFilOchTabell();
};

void TestTexter::meddelandetyper_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<int>("knappar");
    QTest::addColumn<int>("titeltext");
    QTest::addColumn<int>("ikon");
    QTest::newRow("warning") << 0 << int(MB_OK) << 509 << int(MB_ICONEXCLAMATION);
    QTest::newRow("error") << 1 << int(MB_OK) << 510 << int(MB_ICONSTOP);
    QTest::newRow("information") << 2 << int(MB_OK) << 516 << int(MB_ICONINFORMATION);
    QTest::newRow("question yes/no") << 3 << int(MB_YESNO) << 517 << int(MB_ICONQUESTION);
    QTest::newRow("question yes/no/cancel") << 3 << int(MB_YESNOCANCEL) << 517 << int(MB_ICONQUESTION);
    QTest::newRow("plain") << 4 << int(MB_OK) << 0 << 0;
}

void TestTexter::meddelandetyper()
{
    QFETCH(int, typ);
    QFETCH(int, knappar);
    QFETCH(int, titeltext);
    QFETCH(int, ikon);
    TestInstallation inst;
    QVERIFY(inst.ok());
    MeddelandeLogg logg({ID_YES});
    QCOMPARE(Meddelande("Hej", typ, knappar), ID_YES);
    QCOMPARE(logg.rutor.size(), 1);
    const Meddelanderuta &r = logg.rutor[0];
    QCOMPARE(r.text, QString(" Hej"));
    QCOMPARE(r.titel, titeltext ? ' ' + HamtaText(titeltext) : QString(" "));
    QVERIFY(r.titel.size() > 1 || typ == 4);
    QCOMPARE(r.flaggor, ikon + knappar);
}

void TestTexter::langTextKapas()
{
    TestInstallation inst;
    MeddelandeLogg logg;
    Meddelande(QString(100, 'x'), 2, MB_OK);
    QCOMPARE(logg.rutor[0].text, ' ' + QString(78, 'x'));
}

void TestTexter::saknadTextArTom()
{
    TestInstallation inst;
    QCOMPARE(HamtaText(509), QString("Varning"));
    QCOMPARE(HamtaText(99999), QString());
    QCOMPARE(HamtaText(-1), QString());
}

void TestTexter::fabrikstexterFinnsIFilOchTabell()
{
    TestInstallation inst;
    // texters.dat: record n - 1 holds text n as a length byte and 80 positions.
    FastPost p(81);
    QVERIFY(LasFastPost(inst.katalog(3) + "texters.dat", 516, p));
    QCOMPARE(p.text(0, 80), HamtaText(517));
    QFile f(inst.katalog(3) + "texters.dat");
    QCOMPARE(f.size(), qint64(709 * 81));
    for (const auto &[nr, text] : FabriksTexter()) {
        QCOMPARE(HamtaText(nr), text);
        if (nr < 710) QVERIFY2(text.size() <= 80, qPrintable(QString::number(nr)));
        QCOMPARE(FranAnsi(TillAnsi(text)), text);
    }
}

QTEST_MAIN(TestTexter)
#include "tst_texter.moc"

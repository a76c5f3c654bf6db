/*
 * Tests how preliminary claims are edited, both in the list model TReklAndra and in its form
 * TfmAndraRekl, which are built from the tbPrelRekl table. Every test gets a fresh
 * TestInstallation seeded in init with one supplier, two journals and three claims. One claim
 * names the supplier L7, which has no record, so it falls under the heading for missing data. The
 * executable can also act as a second workstation: main checks an environment variable and, when
 * it is set, rebuilds the table in a child process instead of running tests. Form tests answer
 * message boxes through MeddelandeLogg and dialogs through DialogSkript.
 */
#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "core/templates/brevmall.h"
#include "core/toolbox/overforpost.h"
#include "reports/tfmandramall.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"
#include "tests/fixtures/utskriftsstod.h"
#include "workflow/reklandra.h"
#include "workflow/tfmandrarekl.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QScrollBar>
#include <QtTest>

namespace {

// When this environment variable is present, main runs the second workstation; its value carries
// the global directory of the test installation.
const char *AndraStationKatalog = "LUNAVIK_REKLANDRA_KATALOG";

// The second workstation: rebuilds the preliminary claims under the lock,
// with the running numbers of the first run on other journals.
int AndraStation(const QString &katalog)
{
    // Opens the parent test's data as workstation 2 of 2.
    ComLok.Katalog[kgGlobala] = katalog;
    ComLok.ArbStation = 2;
    AntalArbStationer = 2;
    SkapaDBAnrop();
    // The lock lives as long as sparr, so clearing the table and adding all four claims happen
    // under it.
    const TabellSparr sparr(tbPrelRekl);
    TomTabell(tbPrelRekl);
    // Four claims, one more than the seed has, so a row count of 4 shows the rebuild took place;
    // with L2 and T3 each claim differs from every seeded one.
    for (const QString &nr : {"1", "2", "3", "4"}) {
        TPost p;
        p[fPrelRekl::LopNr] = nr;
        p[fPrelRekl::LvId] = "L2";
        p[fPrelRekl::TsId] = "T3";
        p[fPrelRekl::Hanvisning] = "9:" + nr;
        p[fPrelRekl::Exemplar] = "0/1";
        p[fPrelRekl::MallNr] = "1";
        LaggTillPost(tbPrelRekl, p);
    }
    return 0;
}

// Starts this same executable with the variable set and no arguments, waits up to 20 s for it to
// finish and expects exit code 0.
void KorAndraStation(const TestInstallation &inst)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(AndraStationKatalog, inst.katalog(kgGlobala));
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(p.waitForStarted());
    QVERIFY(VantaPaAvslut(p, 20000));
    QCOMPARE(p.exitCode(), 0);
}

// Pads with spaces to bredd and cuts longer text, matching the fixed columns of list rows; for
// example Fyll("1:1", 16) is "1:1" followed by 13 spaces.
QString Fyll(const QString &t, int bredd)
{
    return t.leftJustified(bredd, u' ', true);
}

}  // namespace

class TestReklAndra : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void listan();
    void taBort_data();
    void taBort();
    void andraMallTillTio();
    void ombyggdTabellLamnasOrord_data();
    void ombyggdTabellLamnasOrord();

    void formularet();
    void formularetTarBort_data();
    void formularetTarBort();
    void fragarBaraOmReklamationer_data();
    void fragarBaraOmReklamationer();
    void formularetAndrarGenomMallvalet();
    void leverantorsvalRullar();

private:
    // Created in every init and destroyed in cleanup, so each test starts from freshly seeded
    // data.
    std::unique_ptr<TestInstallation> inst;
};

void TestReklAndra::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    LaggTill(Leverantor{.LvId = "L1", .Namn = "Alfa Förlag"});
    LaggTill(Tidskrift{.TsId = "T1", .Titel = "Naturen"});
    LaggTill(Tidskrift{.TsId = "T2", .Titel = "Arkitektur"});
    LaggTill(PrelReklamation{.LopNr = "00001", .LvId = "L1", .TsId = "T2", .Hanvisning = "1:1", .Exemplar = "1/2",
                             .MallNr = "2"});
    LaggTill(PrelReklamation{.LopNr = "00002", .LvId = "L1", .TsId = "T1", .Hanvisning = "1:2",
                             .ForraKrav = "20240601", .Exemplar = "0/1", .MallNr = "10"});
    // L7 has no supplier record, which puts this claim under the missing-supplier heading.
    LaggTill(PrelReklamation{.LopNr = "00003", .LvId = "L7", .TsId = "T1", .Hanvisning = "1:4", .Exemplar = "0/1",
                             .MallNr = "1"});
}

void TestReklAndra::cleanup()
{
    // Sets the workstation back to 0 before the installation is destroyed, since
    // ombyggdTabellLamnasOrord switches it to 1.
    inst->sattArbetsstation(0);
    inst.reset();
}

void TestReklAndra::listan()
{
    TReklAndra l;
    l.Bygg();
    // Each row ends in a backslash and a key: the running number for claims, the supplier id for
    // headings (empty for the missing one). Headings are padded with dashes to 70 characters
    // before the key, for example 6 + 11 + 1 + 52 for Alfa Förlag.
    QCOMPARE(l.liRekl, QStringList({"----- Alfa Förlag " + QString(52, u'-') + "\\L1",
                                    "T2    " + Fyll("Arkitektur", 31) + " " + Fyll("1:1", 16) + Fyll("", 9) +
                                        Fyll("1/2", 8) + Fyll("2", 5) + "\\00001",
                                    "T1    " + Fyll("Naturen", 31) + " " + Fyll("1:2", 16) + Fyll("20240601", 9) +
                                        Fyll("0/1", 8) + Fyll("10", 5) + "\\00002",
                                    "----- " + HamtaText(txUppgiftSaknas) + ' ' +
                                        QString(70 - 7 - HamtaText(txUppgiftSaknas).size(), u'-') + "\\",
                                    "T1    " + Fyll("Naturen", 31) + " " + Fyll("1:4", 16) + Fyll("", 9) +
                                        Fyll("0/1", 8) + Fyll("1", 5) + "\\00003"}));
    // ReklMallKolumn counts from 1, hence the -1 for mid.
    QCOMPARE(l.liRekl[2].mid(ReklMallKolumn - 1, 2), QString("10"));
    QCOMPARE(l.cbLev, QStringList({Fyll("Alfa Förlag", LvValBredd) + " \\L1",
                                   Fyll(HamtaText(txUppgiftSaknas), LvValBredd) + " \\"}));
    // Returns the list row of the supplier's heading: L1 is row 0, the empty id is row 3, an
    // unknown id gives -1.
    QCOMPARE(l.HittaLeverantor("L1"), 0);
    QCOMPARE(l.HittaLeverantor(""), 3);
    QCOMPARE(l.HittaLeverantor("L9"), -1);
}

void TestReklAndra::taBort_data()
{
    // Indices are list rows: 0 heading L1, 1 claim 00001, 2 claim 00002, 3 missing heading, 4
    // claim 00003.
    QTest::addColumn<QList<int>>("valda");
    QTest::addColumn<QStringList>("kvar");
    QTest::addColumn<int>("rader");
    QTest::newRow("one claim") << QList<int>{2} << QStringList{"1", "3"} << 4;
    QTest::newRow("a heading with its claims: the heading stays") << QList<int>{0, 1, 2} << QStringList{"3"} << 3;
    // Selecting only headings deletes no claim, yet TaBort still returns true.
    QTest::newRow("only headings: nothing") << QList<int>{0, 3} << QStringList{"1", "2", "3"} << 5;
    QTest::newRow("nothing selected") << QList<int>{} << QStringList{"1", "2", "3"} << 5;
}

void TestReklAndra::taBort()
{
    QFETCH(QList<int>, valda);
    QFETCH(QStringList, kvar);
    QFETCH(int, rader);
    TReklAndra l;
    l.Bygg();
    QVERIFY(l.TaBort(valda));
    QStringList nr;
    for (const QString &r : TabellRader(tbPrelRekl)) nr << r.section('|', 0, 0);
    QCOMPARE(nr, kvar);
    QCOMPARE(l.liRekl.size(), rader);
    // Kallor has to stay the same length as liRekl after a deletion.
    QCOMPARE(l.Kallor.size(), rader);
    QVERIFY(ArRubrikrad(l.liRekl[0]));
}

void TestReklAndra::andraMallTillTio()
{
    TReklAndra l;
    l.Bygg();
    QVERIFY(l.AndraMall(1, 10));
    TPost p;
    QVERIFY(SokPost(tbPrelRekl, ixPrimar, "1", p));
    QCOMPARE(p[fPrelRekl::MallNr], QString("10"));
    // A two-digit template keeps the columns aligned and the key at the end of the row.
    QCOMPARE(l.liRekl[1].mid(ReklMallKolumn - 1, 3), QString("10 "));
    QVERIFY(l.liRekl[1].endsWith("\\00001"));
    // Row 2 held "10"; changing it to 3 must clear the old second digit, giving "3  ".
    QVERIFY(l.AndraMall(2, 3));
    QCOMPARE(l.liRekl[2].mid(ReklMallKolumn - 1, 3), QString("3  "));
}

// Another workstation rebuilt the table after the list was loaded: the
// running numbers now name other claims, which stay as they are.
void TestReklAndra::ombyggdTabellLamnasOrord_data()
{
    QTest::addColumn<bool>("taBort");
    QTest::newRow("delete") << true;
    QTest::newRow("change the template") << false;
}

// This process is workstation 1; the child rebuilds the table after Bygg. Both TaBort and
// AndraMall must then return false and leave the rows exactly as the child wrote them.
void TestReklAndra::ombyggdTabellLamnasOrord()
{
    QFETCH(bool, taBort);
    inst->sattArbetsstation(1);
    TReklAndra l;
    l.Bygg();
    KorAndraStation(*inst);
    const QStringList fore = TabellRader(tbPrelRekl);
    QCOMPARE(fore.size(), 4);
    if (taBort)
        QVERIFY(!l.TaBort({1, 2}));
    else
        QVERIFY(!l.AndraMall(1, 10));
    QCOMPARE(TabellRader(tbPrelRekl), fore);
}

void TestReklAndra::formularet()
{
    TfmAndraRekl fm;
    fm.FormActivate();
    QCOMPARE(fm.objectName(), QString("fmAndraRekl"));
    QCOMPARE(fm.windowTitle(), HamtaText(566) + " preliminära reklamationer");
    QCOMPARE(fm.lbLev->text(), HamtaText(txLeverantor) + ':');
    QCOMPARE(fm.lbRubrik->text(), HamtaText(532));
    // Five list rows (two headings, three claims) and two supplier choices from the seed.
    QCOMPARE(fm.liRekl->count(), 5);
    QCOMPARE(fm.cbLev->count(), 2);
    QCOMPARE(fm.cbLev->currentIndex(), 0);
    // The global fmAndraRekl points at the active form.
    QCOMPARE(fmAndraRekl, &fm);
}

void TestReklAndra::formularetTarBort_data()
{
    QTest::addColumn<int>("svar");
    QTest::addColumn<int>("kvar");
    QTest::newRow("yes") << int(ID_YES) << 1;
    QTest::newRow("no") << int(ID_NO) << 3;
}

void TestReklAndra::formularetTarBort()
{
    QFETCH(int, svar);
    QFETCH(int, kvar);
    TfmAndraRekl fm;
    fm.FormActivate();
    MeddelandeLogg logg({svar});
    // With nothing selected no question is asked.
    fm.bnTaBortClick();
    QCOMPARE(logg.rutor.size(), 0);
    fm.liRekl->item(0)->setSelected(true);
    fm.liRekl->item(1)->setSelected(true);
    // Heading 0 and claims 00001 and 00003 are selected; answering yes removes the two claims and
    // leaves 1 row, answering no keeps all 3.
    fm.liRekl->item(4)->setSelected(true);
    fm.bnTaBortClick();
    QCOMPARE(logg.rutor.size(), 1);
    QCOMPARE(logg.rutor[0].text.trimmed(), HamtaText(txTaBortPosten));
    QCOMPARE(TabellRader(tbPrelRekl).size(), kvar);
    // The two headings stay in the list in both cases.
    QCOMPARE(fm.liRekl->count(), kvar + 2);
}

void TestReklAndra::fragarBaraOmReklamationer_data()
{
    QTest::addColumn<QList<int>>("valda");
    QTest::addColumn<bool>("fragar");
    QTest::newRow("one heading") << QList<int>{0} << false;
    QTest::newRow("both headings") << QList<int>{0, 3} << false;
    QTest::newRow("a heading and a claim") << QList<int>{3, 4} << true;
    QTest::newRow("one claim") << QList<int>{1} << true;
}

// Deleting asks its question only when something can be deleted.
void TestReklAndra::fragarBaraOmReklamationer()
{
    QFETCH(QList<int>, valda);
    QFETCH(bool, fragar);
    TfmAndraRekl fm;
    fm.FormActivate();
    MeddelandeLogg logg({ID_NO});
    for (int i : valda) fm.liRekl->item(i)->setSelected(true);
    fm.bnTaBortClick();
    // The logged question text begins with a space.
    QCOMPARE(Texter(logg), fragar ? QStringList{' ' + HamtaText(txTaBortPosten)} : QStringList{});
    QCOMPARE(TabellRader(tbPrelRekl).size(), 3);
    QCOMPARE(fm.liRekl->count(), 5);
}

void TestReklAndra::formularetAndrarGenomMallvalet()
{
    for (int nr : {1, 10}) {
        QString beskrivning = "Mall " + QString::number(nr);
        QStringList rader{"Text"};
        // Writes claim letter templates 1 and 10, 70 wide, so the template dialog offers both.
        QVERIFY(LasSkrivBrevmall(lsSkriv, msRekl, nr, 70, beskrivning, rader));
    }
    TfmAndraRekl fm;
    fm.FormActivate();
    QString forvald;
    // For the template dialog: records the preselected entry, picks the last one (template 10) and
    // confirms; any other dialog is rejected.
    DialogSkript skript([&](QDialog &d) {
        auto *mall = qobject_cast<TfmAndraMall *>(&d);
        if (!mall) return int(QDialog::Rejected);
        mall->FormActivate();
        forvald = mall->cbMall->currentText();
        mall->cbMall->setCurrentIndex(mall->cbMall->count() - 1);
        mall->bnOkClick();
        return int(QDialog::Accepted);
    });
    // Row 4 is claim 00003, whose template is 1, so " 1 Mall 1" must be preselected.
    fm.liRekl->setCurrentRow(4);
    fm.bnAndraClick();
    QCOMPARE(forvald, QString(" 1 Mall 1"));
    TPost p;
    QVERIFY(SokPost(tbPrelRekl, ixPrimar, "3", p));
    QCOMPARE(p[fPrelRekl::MallNr], QString("10"));
    QCOMPARE(fm.liRekl->item(4)->text().mid(ReklMallKolumn - 1, 3), QString("10 "));

    // On a heading row no dialog opens, so forvald stays empty.
    fm.liRekl->setCurrentRow(0);
    forvald.clear();
    fm.bnAndraClick();
    QCOMPARE(forvald, QString());
}

void TestReklAndra::leverantorsvalRullar()
{
    TomTabell(tbPrelRekl);
    LaggTill(Leverantor{.LvId = "L2", .Namn = "Beta Press"});
    // Claims 1–39 go to L1 and claim 40 to Beta Press, giving 42 rows with two headings after the
    // cleared table.
    for (int i = 1; i <= 40; ++i)
        LaggTill(PrelReklamation{.LopNr = QString::number(i), .LvId = i < 40 ? "L1" : "L2", .TsId = "T1",
                                 .Hanvisning = "1:" + QString::number(i), .Exemplar = "0/1", .MallNr = "1"});
    TfmAndraRekl fm;
    // A 300 px high window makes the list scroll.
    fm.resize(640, 300);
    fm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fm));
    QCOMPARE(fm.liRekl->count(), 42);
    // Choosing Beta Press, whose group comes last, must scroll the list to the bottom; choosing
    // Alfa Förlag scrolls back to the top.
    fm.cbLev->setCurrentIndex(1);
    fm.cbLevClick();
    QScrollBar *rull = fm.liRekl->verticalScrollBar();
    QVERIFY(rull->maximum() > 0);
    QCOMPARE(rull->value(), rull->maximum());
    fm.cbLev->setCurrentIndex(0);
    fm.cbLevClick();
    QCOMPARE(rull->value(), 0);
    fm.hide();
}

int main(int argc, char *argv[])
{
    // The child only needs a QCoreApplication; the tests need a QApplication because they create
    // widgets.
    if (qEnvironmentVariableIsSet(AndraStationKatalog)) {
        QCoreApplication app(argc, argv);
        return AndraStation(qEnvironmentVariable(AndraStationKatalog));
    }
    QApplication app(argc, argv);
    TestReklAndra test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reklandra.moc"

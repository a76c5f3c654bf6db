#include "core/formkit/formstil.h"
#include "core/settings/deffiler.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"
#include "workflow/lan.h"
#include "workflow/tfmandralan.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QtTest>

// A message box takes the focus from the dialog under it while it shows: the
// field that lost it to the box is not checked again.
class TestDialogfokus : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void felaktigtDatumSagsEnGang_data();
    void felaktigtDatumSagsEnGang();

private:
    std::unique_ptr<TestInstallation> inst;
};

void TestDialogfokus::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    QVERIFY(LaddaKopplingar());
    ComGlo.AntDagLan = 14;
    QVERIFY(LasSkrivComGlo(lsSkriv));
    LaggTill(Tidskrift{.TsId = "1", .Titel = "Naturen"});
    LaggTill(Person{.PsId = "P1", .Namn = "Anna Andersson"});
    LaggTill(Ankomst{.TsId = "1", .RadNr = "1", .Ar = "2024", .Volym = "12", .Nummer = "1", .AnkDatum = "20240601",
                     .ExRetur = "0", .Status = "1"});
}

void TestDialogfokus::cleanup()
{
    SattMeddelandeVisare({});
    inst.reset();
}

void TestDialogfokus::felaktigtDatumSagsEnGang_data()
{
    QTest::addColumn<QString>("lantagare");
    QTest::addColumn<QString>("falt");
    QTest::addColumn<QString>("datum");
    QTest::addColumn<QString>("fokus");  // where the save leaves the focus
    QTest::newRow("due date") << "Anna Andersson" << "Edit4" << "20241340" << "Edit4";
    QTest::newRow("waiting-list date") << "Anna Andersson" << "Edit5" << "1234" << "Edit5";
    QTest::newRow("no borrower: the focus moves to the first box, past the wrong date")
        << "" << "Edit4" << "20241340" << "cbPerson";
}

// Saving with Ctrl+S from a wrong date says "Felaktigt värde." once, with a
// box that takes the focus as a real one does, and leaves the focus in the
// field the save found wrong first.
void TestDialogfokus::felaktigtDatumSagsEnGang()
{
    QFETCH(QString, lantagare);
    QFETCH(QString, falt);
    QFETCH(QString, datum);
    QFETCH(QString, fokus);
    TfmAndraLan fm;
    fm.Idag = "20240615";
    fm.Tid = "120000";
    fm.TsId = "1";
    SattTag(&fm, llNytt);
    fm.show();
    QVERIFY(QTest::qWaitForWindowActive(&fm));
    QStringList visade;
    SattMeddelandeVisare([&visade, &fm](const Meddelanderuta &ruta) {
        visade << ruta.text;
        QDialog box(&fm);
        box.setWindowTitle(ruta.titel);
        box.show();
        if (!QTest::qWaitForWindowActive(&box)) qWarning("the box did not take the focus");
        box.close();
        // As the window system gives it back when the box closes.
        fm.activateWindow();
        return ID_OK;
    });
    fm.cbPerson->setEditText(lantagare);
    auto *edit = Hitta<QLineEdit>(fm, falt);
    edit->setFocus();
    edit->setText(datum);
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(QTest::qWaitForWindowActive(&fm));
    QCOMPARE(visade, QStringList{' ' + HamtaText(txFelaktigtVarde)});
    QWidget *mal = Hitta<QWidget>(fm, fokus);
    QWidget *har = QApplication::focusWidget();
    QVERIFY2(har && (har == mal || mal->isAncestorOf(har)), qPrintable(har ? har->objectName() : QString("none")));
    QVERIFY(TabellRader(tbTsLan).isEmpty());
}

QTEST_MAIN(TestDialogfokus)
#include "tst_dialogfokus.moc"

// One issue's road through the program as a user takes it: a journal made in
// the journal register, an issue registered in the arrival window, both opened
// from the main window, and what lands in the tables and the print queue.
#include "app/mainform.h"
#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/formkit/funkkomp.h"
#include "core/settings/deffiler.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/datumrutiner.h"
#include "registers/tfmregts.h"
#include "tests/fixtures/testinstallation.h"
#include "workflow/ankomstregistrering.h"
#include "workflow/tfmandraankom.h"
#include "workflow/tfmregankom.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

namespace {

QTreeWidgetItem *NodMedKod(TMainForm &huvud, int kod)
{
    int position = 0;
    for (QTreeWidgetItemIterator it(huvud.tvMeny); *it; ++it, ++position)
        if (huvud.nodkod(position) == kod) return *it;
    return nullptr;
}

template <typename T>
T *Barn(TMainForm &huvud, const QString &namn)
{
    for (QMdiSubWindow *s : huvud.MDIRam->subWindowList())
        if (s->widget()->objectName() == namn) return qobject_cast<T *>(s->widget());
    return nullptr;
}

}  // namespace

class TestVagen : public QObject {
    Q_OBJECT
private slots:
    void tidskriftTillCirkulationsko();
};

void TestVagen::tidskriftTillCirkulationsko()
{
    TestInstallation inst;
    QVERIFY(inst.ok());
    QVERIFY(LaddaKopplingar());
    TfmAndraAnKom dialog;
    MeddelandeLogg logg;
    TMainForm huvud;
    huvud.show();
    QVERIFY(QTest::qWaitForWindowExposed(&huvud));

    // The journal register from the tree menu (code 11).
    QTreeWidgetItem *nod = NodMedKod(huvud, 11);
    QVERIFY(nod);
    huvud.tvMeny->setCurrentItem(nod);
    huvud.tvMenyClick();
    auto *register_ = Barn<TfmRegTs>(huvud, "fmRegTs");
    QVERIFY(register_);
    register_->findChild<QToolButton *>("bnNy")->click();
    register_->findChild<QToolButton *>("bnNastaId")->click();
    const QMap<int, QString> falt{{2, "Tidskrift för bibliotek"}, {3, "1"}, {4, "12"}, {5, "2"},
                                  {6, "2"}, {8, "450"}, {9, "1"}};
    for (auto it = falt.begin(); it != falt.end(); ++it)
        register_->findChild<QLineEdit *>(QString("Edit%1").arg(it.key()))->setText(it.value());
    register_->findChild<QToolButton *>("bnSpara")->click();
    QCOMPARE(logg.rutor.size(), 0);
    TPost tidskrift;
    QVERIFY(SokPost(1, 0, "1", tidskrift));
    QCOMPARE(tidskrift[2], QString("Tidskrift för bibliotek"));

    // Two readers on its circulation rows, until persons have their register.
    LaggTill(2, {"P1", "Anna Andersson"});
    LaggTill(2, {"P2", "Bertil Berg"});
    LaggTill(10, {"P1", "1", "1", "", "1"});
    LaggTill(10, {"P2", "1", "2", "", "1"});

    // Arrival registration from the main menu; the journal is found by typing.
    huvud.findChild<QAction *>("meAnkomst")->trigger();
    auto *ankomst = Barn<TfmRegAnKom>(huvud, "fmRegAnKom");
    QVERIFY(ankomst);
    QTest::keyClicks(ankomst->findChild<QLineEdit *>("edSok"), "Tidskrift f");
    QCOMPARE(ankomst->tsId(), QString("1"));
    ankomst->findChild<QToolButton *>("bnAnkommen")->click();
    ankomst->findChild<QToolButton *>("bnSpara")->click();
    QCOMPARE(logg.rutor.size(), 0);

    const QString idag = DagensDatum();
    TPost rad;
    QVERIFY(SokPost(12, 0, Nyckel("1", "1"), rad));
    QCOMPARE(QStringList({rad[5], rad[6], rad[10], rad[11]}), QStringList({"1", idag, "2", "0"}));
    QCOMPARE(TabellRader(23), QStringList{idag + "|1|H"});
    const QStringList ko = LasAnsiRader(CirkBestFil());
    QCOMPARE(ko.size(), 1);
    QVERIFY(ko[0].startsWith("1 "));

    // The issue comes back from its first list: the user picks its row first.
    auto *sgAnkom = ankomst->findChild<TGrid *>("sgAnkom");
    QTest::mouseClick(sgAnkom->viewport(), Qt::LeftButton, {},
                      sgAnkom->visualRect(sgAnkom->model()->index(0, 0)).center());
    ankomst->findChild<QToolButton *>("bnAterkomst")->click();
    ankomst->findChild<QToolButton *>("bnSpara")->click();
    QVERIFY(SokPost(12, 0, Nyckel("1", "1"), rad));
    QCOMPARE(rad[11], QString("1"));
    QCOMPARE(LasAnsiRader(CirkBestFil()).size(), 1);
    QCOMPARE(logg.rutor.size(), 0);
}

QTEST_MAIN(TestVagen)
#include "tst_vagen.moc"

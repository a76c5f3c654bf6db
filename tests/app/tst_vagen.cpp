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
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"
#include "workflow/ankomstregistrering.h"
#include "workflow/tfmandraankom.h"
#include "workflow/tfmregankom.h"

#include <QLineEdit>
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
    auto *register_ = Barn<TfmRegTs>(huvud.MDIRam, "fmRegTs");
    QVERIFY(register_);
    Klicka(*register_, "bnNy");
    Klicka(*register_, "bnNastaId");
    // Journal fields 3-6 are slots 1-4 of the factory map (volumes per year,
    // issues per volume, expected copies, circulating copies), 8 the price, 9
    // the renewal month.
    const QMap<int, QString> falt{{fTsReg::Titel, "Tidskrift för bibliotek"}, {fTsReg::F3, "1"}, {fTsReg::F4, "12"},
                                  {fTsReg::F5, "2"}, {fTsReg::F6, "2"}, {fTsReg::F8, "450"}, {fTsReg::F9, "1"}};
    for (auto it = falt.begin(); it != falt.end(); ++it) Edit(*register_, it.key())->setText(it.value());
    Klicka(*register_, "bnSpara");
    QCOMPARE(logg.rutor.size(), 0);
    TPost tidskrift;
    QVERIFY(SokPost(tbTsReg, ixPrimar, "1", tidskrift));
    QCOMPARE(tidskrift[fTsReg::Titel], QString("Tidskrift för bibliotek"));

    // Two readers on its circulation rows, until persons have their register.
    LaggTill(Person{.PsId = "P1", .Namn = "Anna Andersson"});
    LaggTill(Person{.PsId = "P2", .Namn = "Bertil Berg"});
    LaggTill(Cirkulation{.PsId = "P1", .TsId = "1", .ListNr = "1", .Position = "1"});
    LaggTill(Cirkulation{.PsId = "P2", .TsId = "1", .ListNr = "2", .Position = "1"});

    // Arrival registration from the main menu; the journal is found by typing.
    Hitta<QAction>(huvud, "meAnkomst")->trigger();
    auto *ankomst = Barn<TfmRegAnKom>(huvud.MDIRam, "fmRegAnKom");
    QVERIFY(ankomst);
    QTest::keyClicks(Hitta<QLineEdit>(*ankomst, "edSok"), "Tidskrift f");
    QCOMPARE(ankomst->tsId(), QString("1"));
    Klicka(*ankomst, "bnAnkommen");
    Klicka(*ankomst, "bnSpara");
    QCOMPARE(logg.rutor.size(), 0);

    const QString idag = DagensDatum();
    TPost rad;
    QVERIFY(SokPost(tbAnKom, ixPrimar, Nyckel("1", "1"), rad));
    QCOMPARE(QStringList({rad[fAnKom::Nummer], rad[fAnKom::AnkDatum], rad[fAnKom::ExAnkomna], rad[fAnKom::ExRetur]}),
             QStringList({"1", idag, "2", "0"}));
    QCOMPARE(TabellRader(tbDagAnkom), QStringList{idag + "|1|H"});
    const QStringList ko = LasAnsiRader(CirkBestFil());
    QCOMPARE(ko.size(), 1);
    QVERIFY(ko[0].startsWith("1 "));

    // The issue comes back from its first list: the user picks its row first.
    KlickaRad(Hitta<TGrid>(*ankomst, "sgAnkom"), 1);
    Klicka(*ankomst, "bnAterkomst");
    Klicka(*ankomst, "bnSpara");
    QVERIFY(SokPost(tbAnKom, ixPrimar, Nyckel("1", "1"), rad));
    QCOMPARE(rad[fAnKom::ExRetur], QString("1"));
    QCOMPARE(LasAnsiRader(CirkBestFil()).size(), 1);
    QCOMPARE(logg.rutor.size(), 0);
}

QTEST_MAIN(TestVagen)
#include "tst_vagen.moc"

/*
 * Tests the TfmVisaTjanstlediga window, which lists persons whose field mapped by person link slot
 * 6 holds a non-blank value, and its return path from the person register. init loads the links,
 * maps slot 6 to F20 when it is unmapped, and seeds four persons of which P1 and P3 have a filled
 * value. cleanup resets the dialog runner, the selection hook, the three link tables and ValtId,
 * as this state is not owned by the test object and outlives each case. Cases cover the list, the
 * warning when no field is mapped, picking a person whose name holds a backslash, printing through
 * TfmPrtScr and returning from TfmRegPs.
 */
#include "core/formkit/formstil.h"
#include "core/print/funkprn.h"
#include "core/forms/tfmprtscr.h"
#include "core/settings/deffiler.h"
#include "core/toolbox/funkts_u.h"
#include "registers/personregister.h"
#include "registers/tfmregps.h"
#include "reports/tfmvisatjanstlediga.h"
#include "tests/fixtures/fastutskriftsstod.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/utskriftsstod.h"

#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

namespace {

int LedigFalt()
{
    // A slot value of 0 means no field is mapped, which utanFaltVarnar relies on.
    return KopplingPs[6];
}

void LaggTillPs(const QString &id, const QString &namn, const QString &ledig)
{
    TPost p = Person{.PsId = id, .Namn = namn}.post();
    // Written after post() so the value lands in whichever field slot 6 names.
    p[LedigFalt()] = ledig;
    LaggTillRad(tbPsReg, p);
}

QStringList Texter(const QListWidget *li)
{
    QStringList t;
    for (int i = 0; i < li->count(); ++i) t << li->item(i)->text();
    return t;
}

QString Post(const QString &namn, const QString &ledig, const QString &id)
{
    // Expected row: name padded to 30, value to 40, then a backslash and the id; with "Berg\Bo"
    // the row holds two backslashes, and visaPersonMedBackslashINamnet expects P3 to be read from
    // after the last one.
    return namn.leftJustified(30) + ledig.leftJustified(40) + '\\' + id;
}

}  // namespace

class TestTjanstlediga : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void lista();
    void utanFaltVarnar();
    void visaPersonMedBackslashINamnet();
    void avslutaGerIngenPerson();
    void skrivUt();
    void personregistretAtervanderTillListan_data();
    void personregistretAtervanderTillListan();

private:
    std::unique_ptr<Utskriftsmiljo> miljo;
};

void TestTjanstlediga::init()
{
    miljo = std::make_unique<Utskriftsmiljo>();
    QVERIFY(miljo->ok());
    QVERIFY(LaddaKopplingar());
    if (LedigFalt() == 0) KopplingPs[6] = fPsReg::F20;
    // P1 has a future date, P2 is empty, P3 a past date and P4 only blanks; lista expects P3 and
    // P1, with Berg sorted before Östlund.
    LaggTillPs("P1", "Östlund, Örjan", "20991231");
    LaggTillPs("P2", "Andersson, Anna", "");
    LaggTillPs("P3", "Berg\\Bo", "20200101");
    LaggTillPs("P4", "Carlsson, Cilla", "   ");
}

void TestTjanstlediga::cleanup()
{
    SattDialogKorare({});
    SattTjanstledigaVal({});
    KopplingTs = KopplingPs = KopplingLv = TKoppling{};
    ValtId.clear();
    miljo.reset();
}

void TestTjanstlediga::lista()
{
    // A leave that has passed but is still filled in is listed.
    TfmVisaTjanstlediga fm;
    // Title is text txVisa, a space, and text 713 in lower case.
    QCOMPARE(fm.windowTitle(), HamtaText(txVisa) + ' ' + HamtaText(713).toLower());
    fm.FormActivate();
    QCOMPARE(Texter(fm.liLista),
             QStringList({Post("Berg\\Bo", "20200101", "P3"), Post("Östlund, Örjan", "20991231", "P1")}));
}

void TestTjanstlediga::utanFaltVarnar()
{
    // Unmapping the slot must give an empty list and one message box reading a space plus text
    // txFinnsInte.
    KopplingPs[6] = 0;
    TfmVisaTjanstlediga fm;
    MeddelandeLogg logg;
    fm.FormActivate();
    QCOMPARE(fm.liLista->count(), 0);
    QCOMPARE(logg.rutor.size(), 1);
    QCOMPARE(logg.rutor[0].text, ' ' + HamtaText(txFinnsInte));
}

void TestTjanstlediga::visaPersonMedBackslashINamnet()
{
    TfmVisaTjanstlediga fm;
    fm.FormActivate();
    // Row 0 is P3 after the name sort.
    fm.liLista->setCurrentRow(0);
    fm.bnVisaPersonClick();
    QCOMPARE(fm.ValdPerson(), QString("P3"));
    QCOMPARE(fm.result(), int(QDialog::Accepted));
}

void TestTjanstlediga::avslutaGerIngenPerson()
{
    TfmVisaTjanstlediga fm;
    fm.FormActivate();
    fm.liLista->setCurrentRow(1);
    fm.bnVisaPersonClick();
    QCOMPARE(fm.ValdPerson(), QString("P1"));
    // Closing clears the earlier choice of P1.
    fm.bnAvslutaClick();
    QCOMPARE(fm.ValdPerson(), QString());
}

void TestTjanstlediga::skrivUt()
{
    TfmVisaTjanstlediga fm;
    fm.FormActivate();
    QStringList lista;
    // Answers the modal dialog that bnSkrivUtClick opens and rejects any other; the list is
    // captured before FormActivate and the output goes to file through acFil, with its messages
    // caught by the inner log.
    DialogSkript skript([&](QDialog &d) {
        auto *prt = qobject_cast<TfmPrtScr *>(&d);
        if (!prt) return int(QDialog::Rejected);
        lista = Texter(prt->liLista);
        prt->FormActivate();
        MeddelandeLogg logg;
        prt->bnUtskriftClick(prt->acFil);
        return int(QDialog::Accepted);
    });
    fm.bnSkrivUtClick();
    // The preview starts with the upper-case title, four single-blank lines and the heading text
    // 122, then the listed rows.
    QCOMPARE(lista, QStringList({fm.windowTitle().toUpper(), " ", " ", " ", " ", HamtaText(122),
                                 Post("Berg\\Bo", "20200101", "P3"), Post("Östlund, Örjan", "20991231", "P1")}));
    // Read as UTF-8 so the Swedish letters in "Östlund" compare.
    const QString text = QString::fromUtf8(LasFil(TextFilNamn));
    QVERIFY(text.contains(fm.windowTitle().toUpper()));
    QVERIFY(text.contains("Östlund, Örjan"));
}

void TestTjanstlediga::personregistretAtervanderTillListan_data()
{
    QTest::addColumn<int>("rad");
    QTest::addColumn<bool>("oppen");
    QTest::addColumn<QString>("namn");
    QTest::newRow("a chosen person is shown") << 0 << true << "Berg\\Bo";
    QTest::newRow("no choice closes the window") << -1 << false << "";
}

void TestTjanstlediga::personregistretAtervanderTillListan()
{
    QFETCH(int, rad);
    QFETCH(bool, oppen);
    QFETCH(QString, namn);
    // Makes the register open on P1.
    ValtId = "P1";
    // The main window sets the list the person window returns to.
    SattTjanstledigaVal(ValjTjanstledig);
    TfmRegPs fm;
    fm.FranTjanstlediga = true;
    fm.show();
    QCOMPARE(Edit(fm, fPsReg::Namn)->text(), QString("Östlund, Örjan"));
    int visade = 0;
    // Counts openings of the list; a negative rad closes the list without a choice.
    DialogSkript skript([&](QDialog &d) {
        auto *lista = qobject_cast<TfmVisaTjanstlediga *>(&d);
        if (!lista) return int(QDialog::Rejected);
        ++visade;
        lista->FormActivate();
        if (rad < 0) {
            lista->bnAvslutaClick();
            return int(QDialog::Rejected);
        }
        lista->liLista->setCurrentRow(rad);
        lista->bnVisaPersonClick();
        return int(QDialog::Accepted);
    });
    // Closing the register must open the list exactly once; a chosen person keeps the register
    // open on that person, and no choice closes it.
    fm.bnStangClick();
    QCOMPARE(visade, 1);
    QCOMPARE(fm.isVisible(), oppen);
    if (oppen) QCOMPARE(Edit(fm, fPsReg::Namn)->text(), namn);
}

QTEST_MAIN(TestTjanstlediga)
#include "tst_tjanstlediga.moc"

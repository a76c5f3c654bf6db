/*
 * Qt Test cases for the subject register window TfmRegAm and the old-volume window TfmRegGa. They
 * cover how Lagra checks fields, changing a subject code, deleting with its journal links, the
 * journal list tab, and reading the record again on FormActivate. Each test seeds rows with
 * LaggTill into a fresh installation with its links loaded. It then drives the window through
 * AktuellNyckel, LaesPost, the edit components and the button handlers, and reads the tables back
 * as '|'-separated rows. cleanup resets the globals the windows share, such as Sokvarden and the
 * Koppling structs, because they outlive each window and installation.
 */
#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/formkit/funkkomp.h"
#include "core/settings/deffiler.h"
#include "core/settings/globaler.h"
#include "core/toolbox/funkts_u.h"
#include "registers/gamlaargangar.h"
#include "registers/tfmregamne.h"
#include "registers/tfmreggamla.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

namespace {

QString Ruta(int text)
{
    return ' ' + HamtaText(text);
}

// Expected box texts, in order, for a list of text numbers.
QStringList Rutor(const QList<int> &texter)
{
    QStringList ut;
    for (int t : texter) ut << Ruta(t);
    return ut;
}

// Field falt, counted from 1, of every row in the table. Row "6|A10" with falt 2 gives "A10", and
// a row with too few fields gives an empty string.
QStringList Falt(int tabell, int falt)
{
    QStringList ut;
    for (const QString &r : TabellRader(tabell)) ut << r.split(u'|').value(falt - 1);
    return ut;
}

// Subject A1 on journals 5 and 6, A10 (its code begins with A1) on 6.
void FyllAmnen()
{
    LaggTill(Tidskrift{.TsId = "5", .Titel = "Femte"});
    LaggTill(Tidskrift{.TsId = "6", .Titel = "Sjätte"});
    LaggTill(Amne{.AmKod = "A1", .Namn = "Astronomi"});
    LaggTill(Amne{.AmKod = "A10", .Namn = "Biologi"});
    LaggTill(TidskriftsAmne{.TsId = "5", .AmKod = "A1"});
    LaggTill(TidskriftsAmne{.TsId = "6", .AmKod = "A1"});
    LaggTill(TidskriftsAmne{.TsId = "6", .AmKod = "A10"});
    // The link to the missing journal 9 shows that renames and deletes also reach links whose
    // journal is gone, while journal lists leave it out.
    LaggTill(TidskriftsAmne{.TsId = "9", .AmKod = "A1"});  // no such journal
}

}  // namespace

class TestRegAmne : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void amneUtseende();
    void amneKontroll_data();
    void amneKontroll();
    void amneUtanSlotregler();
    void amnesTidskrifter();
    void bytKod();
    void taBortAmne();
    void argangKontroll_data();
    void argangKontroll();
    void argangSparas();
    void argangVidAktivering();
    void argangAndringarBehalls();
    void argangTaBort();

private:
    std::unique_ptr<TestInstallation> inst;
    std::unique_ptr<MeddelandeLogg> logg;
};

void TestRegAmne::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    // The links must load, because amneUtanSlotregler reads KopplingLv.
    QVERIFY(LaddaKopplingar());
    logg = std::make_unique<MeddelandeLogg>();
}

void TestRegAmne::cleanup()
{
    // Shared globals go back to their defaults so the next test's window starts from a known
    // state.
    Fonsterram.lista.clear();
    Sokvarden.fill(QString());
    Listordning.fill(ixSekundar);
    KopplingTs = KopplingPs = KopplingLv = TKoppling{};
    logg.reset();
    inst.reset();
}

void TestRegAmne::amneUtseende()
{
    // A stale search value, to prove the subject window clears it on opening.
    Sokvarden[3] = "kvar från förra fönstret";
    TfmRegAm f;
    f.show();
    QCOMPARE(f.objectName(), QString("fmRegAm"));
    QCOMPARE(f.windowTitle(), HamtaText(681));
    QCOMPARE(f.PageControl1->count(), 1);
    QCOMPARE(f.PageControl1->tabText(0), HamtaText(31));
    QCOMPARE(f.meTsLista->text(), HamtaText(31));
    // The subject window starts with empty search values.
    QCOMPARE(Sokvarden[3], QString());
    // The component map holds field 10 but not field 11.
    QVERIFY(f.FaltKomponenter[10]);
    QVERIFY(!f.FaltKomponenter[11]);
}

void TestRegAmne::amneKontroll_data()
{
    QTest::addColumn<QString>("kod");
    QTest::addColumn<QList<int>>("rutor");  // numbered texts of the boxes
    QTest::newRow("empty") << "" << QList<int>{77};
    // An empty code or one that holds the key separator QChar(1) gives box 77. The other subject's
    // code A10 gives box 84. Keeping A1 itself is not a duplicate.
    QTest::newRow("key separator inside") << QString("A") + QChar(1) << QList<int>{77};
    QTest::newRow("another subject's") << "A10" << QList<int>{84};
    QTest::newRow("its own") << "A1" << QList<int>{};
    QTest::newRow("a free one") << "B2" << QList<int>{};
}

void TestRegAmne::amneKontroll()
{
    QFETCH(QString, kod);
    QFETCH(QList<int>, rutor);
    FyllAmnen();
    TfmRegAm f;
    f.show();
    f.AktuellNyckel = "A1";
    f.LaesPost();
    f.FaltKomponenter[fAmReg::AmKod]->setText(kod);
    QCOMPARE(f.Lagra(), rutor.isEmpty());
    QCOMPARE(Texter(*logg), Rutor(rutor));
    // The table keeps two rows either way, since an accepted save rewrites A1 rather than adding a
    // row.
    QCOMPARE(TabellRader(tbAmReg).size(), 2);
}

// Subjects have no map of their own: a field that a supplier slot names holds
// any text.
void TestRegAmne::amneUtanSlotregler()
{
    // The slot must name a field index from 3 to 10, so that a component exists for it.
    QVERIFY(KopplingLv[1] >= 3 && KopplingLv[1] <= 10);
    LaggTill(Amne{.AmKod = "A1", .Namn = "Astronomi"});
    TfmRegAm f;
    f.show();
    f.AktuellNyckel = "A1";
    f.LaesPost();
    f.FaltKomponenter[KopplingLv[1]]->setText("Mallar saknas");
    QVERIFY(f.Lagra());
    QVERIFY(logg->rutor.isEmpty());
    // The text is stored as typed, with no slot rule applied.
    QCOMPARE(Falt(tbAmReg, KopplingLv[1]), QStringList{"Mallar saknas"});
}

void TestRegAmne::amnesTidskrifter()
{
    FyllAmnen();
    TfmRegAm f;
    f.show();
    f.AktuellNyckel = "A1";
    f.LaesPost();
    // A1 lists journals 5 and 6 in order; the link to missing journal 9 gives no row.
    QCOMPARE(Kolumn(f.sgTsLista, 0), QStringList({"5", "6"}));
    QCOMPARE(Kolumn(f.sgTsLista, 1), QStringList({"Femte", "Sjätte"}));
    f.AktuellNyckel = "A10";
    f.LaesPost();
    QCOMPARE(Kolumn(f.sgTsLista, 1), QStringList{"Sjätte"});
    f.bnNyClick();
    // A new record shows one empty journal row.
    QCOMPARE(Kolumn(f.sgTsLista, 0), QStringList{""});
}

void TestRegAmne::bytKod()
{
    FyllAmnen();
    // Journal 6 still has a subject Z1 that is gone: it keeps one link.
    LaggTill(TidskriftsAmne{.TsId = "6", .AmKod = "Z1"});
    TfmRegAm f;
    f.show();
    f.AktuellNyckel = "A1";
    f.LaesPost();
    f.FaltKomponenter[fAmReg::AmKod]->setText("Z1");
    // After renaming A1 to Z1, 5|A1 and 9|A1 become Z1 links and 6|A1 merges into the existing
    // 6|Z1. The current key follows the new code.
    QVERIFY(f.Lagra());
    QVERIFY(logg->rutor.isEmpty());
    QCOMPARE(f.AktuellNyckel, QString("Z1"));
    QCOMPARE(Falt(tbAmReg, fAmReg::AmKod), QStringList({"A10", "Z1"}));
    QCOMPARE(TabellRader(tbTsAmne), QStringList({"5|Z1", "6|A10", "6|Z1", "9|Z1"}));
    QCOMPARE(Kolumn(f.sgTsLista, 0), QStringList({"5", "6"}));
}

void TestRegAmne::taBortAmne()
{
    FyllAmnen();
    TfmRegAm f;
    f.show();
    f.AktuellNyckel = "A1";
    f.LaesPost();
    // Yes to the delete question.
    logg->svar = {ID_YES};
    f.bnTaBortClick();
    QCOMPARE(Texter(*logg), QStringList{Ruta(txTaBortPosten)});
    QCOMPARE(Falt(tbAmReg, fAmReg::AmKod), QStringList{"A10"});
    // Every link to A1 goes, journal 9's included, while the journals stay.
    QCOMPARE(TabellRader(tbTsAmne), QStringList{"6|A10"});
    QCOMPARE(Falt(tbTsReg, fTsReg::TsId), QStringList({"5", "6"}));
}

void TestRegAmne::argangKontroll_data()
{
    QTest::addColumn<QString>("tsId");
    QTest::addColumn<QString>("ar");
    QTest::addColumn<QList<int>>("rutor");  // numbered texts of the boxes
    QTest::newRow("another year of the journal") << "7" << "2021" << QList<int>{};
    QTest::newRow("the first year") << "7" << "1901" << QList<int>{};
    QTest::newRow("the last year") << "7" << "2050" << QList<int>{};
    QTest::newRow("year 1900") << "7" << "1900" << QList<int>{77};
    QTest::newRow("year 2051") << "7" << "2051" << QList<int>{77};
    QTest::newRow("no year") << "7" << "" << QList<int>{77};
    QTest::newRow("the same journal and year") << "7" << "2020" << QList<int>{84};
    QTest::newRow("journal 0") << "0" << "2021" << QList<int>{77};
    QTest::newRow("journal 10000") << "10000" << "2021" << QList<int>{77};
    QTest::newRow("journal id with a key separator") << QString("7") + QChar(1) << "2021" << QList<int>{77};
    QTest::newRow("another journal, the same year") << "8" << "2020" << QList<int>{};
}

void TestRegAmne::argangKontroll()
{
    QFETCH(QString, tsId);
    QFETCH(QString, ar);
    QFETCH(QList<int>, rutor);
    // The field check alone fails exactly in the rows that expect box 77: years outside
    // 1901..2050, journal ids 0 and 10000, and ids with a separator. The duplicate 7/2020 passes
    // it and is caught by Lagra with box 84.
    QCOMPARE(OgiltigtArgangsfalt(fGaReg::Ar, tsId, ar), rutor == QList<int>{77});
    LaggTill(Argang{.TsId = "7", .Ar = "2020"});
    TfmRegGa f;
    f.show();
    QCOMPARE(f.objectName(), QString("fmRegGa"));
    QCOMPARE(f.windowTitle(), HamtaText(468));
    // A new record, so an accepted save adds a row instead of rewriting 7/2020.
    f.bnNyClick();
    f.FaltKomponenter[fGaReg::TsId]->setText(tsId);
    f.FaltKomponenter[fGaReg::Ar]->setText(ar);
    QCOMPARE(f.Lagra(), rutor.isEmpty());
    QCOMPARE(Texter(*logg), Rutor(rutor));
    QCOMPARE(TabellRader(tbGaReg).size(), rutor.isEmpty() ? 2 : 1);
}

void TestRegAmne::argangSparas()
{
    LaggTill(Argang{.TsId = "7", .Ar = "2020", .F3 = "12"});
    TfmRegGa f;
    f.show();
    // The window opens on the only record, so its key is already current.
    QCOMPARE(f.AktuellNyckel, Nyckel("7", "2020"));
    // Unchanged id and year of the record shown are its own key.
    f.FaltKomponenter[fGaReg::F3]->setText("11");
    QVERIFY(f.Lagra());
    QVERIFY(logg->rutor.isEmpty());
    // Only the first three fields are compared: id, year and the changed F3.
    QCOMPARE(TabellRader(tbGaReg).value(0).split(u'|').mid(0, 3), QStringList({"7", "2020", "11"}));
    // HamtaUtgAr gives the year of the record shown.
    QCOMPARE(f.HamtaUtgAr(), QString("2020"));
}

// Every activation reads the record again: what another window stored shows.
void TestRegAmne::argangVidAktivering()
{
    LaggTill(Argang{.TsId = "7", .Ar = "2020", .F3 = "12"});
    LaggTill(Argang{.TsId = "7", .Ar = "2021", .F3 = "10"});
    TfmRegGa f;
    f.show();
    f.AktuellNyckel = Nyckel("7", "2021");
    f.LaesPost();
    // The row is rewritten straight in the table, as another window would do.
    TPost post = Argang{.TsId = "7", .Ar = "2021", .F3 = "9"}.post();
    QVERIFY(SkrivOmPost(tbGaReg, ixPrimar, Nyckel("7", "2021"), post));
    f.FormActivate();
    QCOMPARE(f.FaltKomponenter[fGaReg::F3]->text(), QString("9"));
    // Reading the record again keeps the same key.
    QCOMPARE(f.AktuellNyckel, Nyckel("7", "2021"));
}

// Changes not yet saved are never read over by an activation.
void TestRegAmne::argangAndringarBehalls()
{
    LaggTill(Argang{.TsId = "7", .Ar = "2020", .F3 = "12"});
    TfmRegGa f;
    f.show();
    // Skriv marks the window as changed, which makes the next activation skip the reread.
    Skriv(f.FaltKomponenter[fGaReg::F3], "8");
    QVERIFY(f.Andrad);
    f.FormActivate();
    QCOMPARE(f.FaltKomponenter[fGaReg::F3]->text(), QString("8"));
    f.bnNyClick();
    f.FormActivate();
    // After a new record, activation leaves the window in its new-record state.
    QCOMPARE(f.Tag(), rlNyPost);
}

void TestRegAmne::argangTaBort()
{
    LaggTill(Tidskrift{.TsId = "7", .Titel = "Sjunde"});
    LaggTill(Argang{.TsId = "7", .Ar = "2020"});
    LaggTill(Argang{.TsId = "7", .Ar = "2021"});
    TfmRegGa f;
    f.show();
    f.AktuellNyckel = Nyckel("7", "2020");
    f.LaesPost();
    logg->svar = {ID_YES};
    f.bnTaBortClick();
    QCOMPARE(TabellRader(tbGaReg).size(), 1);
    QCOMPARE(Falt(tbGaReg, fGaReg::Ar), QStringList{"2021"});
    // Deleting one volume leaves the other volume and journal 7 in place.
    QCOMPARE(TabellRader(tbTsReg).size(), 1);
}

QTEST_MAIN(TestRegAmne)
#include "tst_regamne.moc"

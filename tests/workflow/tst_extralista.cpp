/*
 * Qt Test suite for the extra circulation list. ByggExtraRad builds and checks rows of seven
 * cells, SparaExtraLista saves them as ANSI lines, and LasExtraLista reads them back, skipping
 * incomplete rows or rows of unknown journals and reporting why. Other tests drive the
 * TfmExtraLista dialog, which proposes list ranges and issues for a chosen journal and writes its
 * cells only when every check passes. They also drive the extra-list panel of TfmUtCirk, which
 * opens that dialog for new and edited grid rows, saves and loads the grid and prints the chosen
 * lists. Each test starts from a fresh installation seeded with three journals, and dialogs opened
 * by the panel are answered through a runner installed with SattDialogKorare.
 */
#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/print/funkprn.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/templates/brevmall.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"
#include "tests/fixtures/utskriftsstod.h"
#include "workflow/cirkutskrift.h"
#include "workflow/extralista.h"
#include "workflow/tfmextralista.h"
#include "workflow/tfmutcirk.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Journal fields 3-6 are slots 1-4 (circulating copies in 6).
void LaggTillJournaler()
{
    // Journal 1 has two copies and is the only one with arrivals; journal 2 has an empty copy
    // field and journal 3 a copy field with trailing text, which the proposal tests rely on.
    LaggTill(Tidskrift{.TsId = "1", .Titel = "Naturen", .F6 = "2"});
    LaggTill(Tidskrift{.TsId = "2", .Titel = "Utan listor", .F6 = ""});
    LaggTill(Tidskrift{.TsId = "3", .Titel = "Tre ex", .F6 = "3 ex"});
    LaggTill(Ankomst{.TsId = "1", .RadNr = "1", .Ar = "2026", .Volym = "12", .Nummer = "3"});
    LaggTill(Ankomst{.TsId = "1", .RadNr = "2", .Ar = "2026", .Volym = "12", .Nummer = "4"});
}

// Cells in order: title, issue, first list, last list, a three-character tick mask whose positions
// follow the circulation, direct-copy and contents boxes, set count, and journal id in the last
// cell; Rad1 is what ByggExtraRad makes for Naturen issue 12:3 with lists 1 to 2.
const QStringList Rad1{"Naturen", "12:3", "1", "2", "x  ", "1", "1"};
// A full row for journal 3 with a typed issue, first list 0, every box ticked and a set count of
// 2.
const QStringList Rad3{"Tre ex", "1:1", "0", "3", "xxx", "2", "3"};

// Builds the combobox entry that ListaExtraTidskrifter gives a journal: the title padded with
// spaces to ExtraTitelBredd, a backslash, then the id that ExtraTsId later cuts back out.
QString NaturenPost(const QString &id)
{
    return VansterJustera("Naturen", ExtraTitelBredd, u' ') + '\\' + id;
}

}  // namespace

class TestExtraLista : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void sparaOchLas();
    void tommaRaderGerTomFil();
    void las_data();
    void las();
    void saknadFilLamnarListan();
    void byggExtraRad_data();
    void byggExtraRad();
    void foreslaListor_data();
    void foreslaListor();
    void nummer();
    void tidskrifter();
    void dialogForval_data();
    void dialogForval();
    void dialogValjerTidskrift();
    void dialogAndrarRad();
    void dialogFel_data();
    void dialogFel();
    void dialogSparar();
    void panelRader();
    void panelSparaHamta();
    void panelHamtaFelaktig();
    void vagen();

private:
    // Recreated in init and dropped in cleanup, so each test sees only the journals seeded there.
    std::unique_ptr<TestInstallation> inst;
    // Catches message boxes instead of showing them: rutor records each box's text and flags, and
    // svar supplies the answers, as the delete confirmation in panelRader uses.
    std::unique_ptr<MeddelandeLogg> logg;
    // Holds the PDF written by vagen for as long as the test object lives.
    QTemporaryDir ut;
};

void TestExtraLista::init()
{
    // The installation comes first because the connections and the seed rows need it; the log is
    // made last.
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    QVERIFY(LaddaKopplingar());
    LaggTillJournaler();
    logg = std::make_unique<MeddelandeLogg>();
}

void TestExtraLista::cleanup()
{
    // The runner is cleared first because the lambdas in panelRader and vagen capture locals by
    // reference; the log then goes before the installation, reversing init.
    SattDialogKorare({});
    logg.reset();
    inst.reset();
}

void TestExtraLista::sparaOchLas()
{
    // A row of ExtraKolumner empty cells counts as free and is dropped on save, so the file holds
    // Rad1 and Rad3 as one cell per line, CRLF-ended and ANSI-encoded.
    const QStringList fri(ExtraKolumner);
    QVERIFY(SparaExtraLista({Rad1, fri, Rad3}));
    QCOMPARE(LasBytes(ExtraListaFil()), TillAnsi((Rad1 + Rad3).join("\r\n") + "\r\n"));
    const TExtraLaddning l = LasExtraLista();
    QVERIFY(l.Finns);
    QCOMPARE(l.Rader, QList<QStringList>({Rad1, Rad3}));
    QVERIFY(l.Overhoppade.isEmpty());
}

void TestExtraLista::tommaRaderGerTomFil()
{
    QVERIFY(SparaExtraLista({Rad1}));
    // Saving only free rows still rewrites the file, replacing Rad1 with an empty but existing
    // file, which reads as found with no rows.
    QVERIFY(SparaExtraLista({QStringList(ExtraKolumner), QStringList(ExtraKolumner)}));
    QVERIFY(QFile::exists(ExtraListaFil()));
    QCOMPARE(LasBytes(ExtraListaFil()), QByteArray());
    const TExtraLaddning l = LasExtraLista();
    QVERIFY(l.Finns);
    QVERIFY(l.Rader.isEmpty());
    QVERIFY(l.Overhoppade.isEmpty());
}

void TestExtraLista::las_data()
{
    QTest::addColumn<QStringList>("linjer");
    QTest::addColumn<QList<QStringList>>("rader");
    QTest::addColumn<QStringList>("overhoppade");
    // A file is a flat run of lines cut into rows of seven; each skipped row yields one message
    // naming its 1-based row number.
    QTest::newRow("whole rows") << Rad1 + Rad3 << QList<QStringList>{Rad1, Rad3} << QStringList{};
    // Ten lines: the first seven form Rad1, and the last three are reported as an incomplete row
    // 2.
    QTest::newRow("a short file fills the whole rows and names the rest")
        << Rad1 + Rad3.mid(0, 3) << QList<QStringList>{Rad1}
        << QStringList{"Rad 2: ofullständig, 3 av 7 rader."};
    QStringList annan = Rad3;
    annan[ekTsId] = "77";
    QTest::newRow("a row whose journal is gone is left out")
        << Rad1 + annan << QList<QStringList>{Rad1}
        << QStringList{"Rad 2 (Tre ex): ingen tidskrift har id-nr \"77\"."};
    QStringList utanId = Rad1;
    // The id is trimmed before lookup, so a blank id is reported as "".
    utanId[ekTsId] = " ";
    QTest::newRow("a row without a journal id is left out")
        << utanId + Rad3 << QList<QStringList>{Rad3}
        << QStringList{"Rad 1 (Naturen): ingen tidskrift har id-nr \"\"."};
    QStringList antal = Rad1;
    antal[ekAntal] = "två";
    // The set count is not validated on load; las then checks that its parsed rounds equal
    // LedandeTal of the cell.
    QTest::newRow("a set count that is no number is kept") << antal << QList<QStringList>{antal} << QStringList{};
    QTest::newRow("an empty file") << QStringList{} << QList<QStringList>{} << QStringList{};
}

void TestExtraLista::las()
{
    QFETCH(QStringList, linjer);
    QFETCH(QList<QStringList>, rader);
    QFETCH(QStringList, overhoppade);
    QVERIFY(SkrivAnsiRader(ExtraListaFil(), linjer));
    const TExtraLaddning l = LasExtraLista();
    QVERIFY(l.Finns);
    QCOMPARE(l.Rader, rader);
    QCOMPARE(l.Overhoppade, overhoppade);
    for (const QStringList &r : l.Rader) {
        // TolkaExtraRad takes its rounds from the leading number of the count cell, which also
        // covers the non-numeric count kept above.
        const TExtraRad tolkad = TolkaExtraRad(r, "20260105");
        QCOMPARE(tolkad.Omgangar, LedandeTal(r[ekAntal]));
    }
}

void TestExtraLista::saknadFilLamnarListan()
{
    // Without a file Finns turns false and no rows come back.
    QFile::remove(ExtraListaFil());
    const TExtraLaddning l = LasExtraLista();
    QVERIFY(!l.Finns);
    QVERIFY(l.Rader.isEmpty());
}

void TestExtraLista::byggExtraRad_data()
{
    QTest::addColumn<QString>("titel");
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<QString>("forsta");
    QTest::addColumn<QString>("sista");
    QTest::addColumn<int>("fel");
    QTest::addColumn<QStringList>("celler");
    // On success the returned cells match Rad1; the untouched TExtraVal defaults give the mask "x
    // " and the count "1".
    QTest::newRow("a journal from the list") << NaturenPost("1") << "12:3" << "1" << "2" << int(efIngen) << Rad1;
    // Typed text is accepted when the part after the last backslash names a journal; the issue
    // loses only its trailing space and the first list is trimmed.
    QTest::newRow("a typed title and id of a journal")
        << "Naturen\\1" << " 12:3 " << " 1" << "2" << int(efIngen) << QStringList{"Naturen", " 12:3", "1", "2",
                                                                                   "x  ", "1", "1"};
    // Each error case returns the code of the bad field and leaves fick empty.
    QTest::newRow("a typed id that is no journal") << "Naturen\\77" << "12:3" << "1" << "2" << int(efTitel)
                                                   << QStringList{};
    QTest::newRow("no journal chosen") << "Naturen" << "12:3" << "1" << "2" << int(efTitel) << QStringList{};
    QTest::newRow("an id with a control character")
        << QString("Naturen\\1") + QChar(1) << "12:3" << "1" << "2" << int(efTitel) << QStringList{};
    QTest::newRow("an issue with a control character")
        << NaturenPost("1") << QString("12") + QChar(9) + "3" << "1" << "2" << int(efNummer) << QStringList{};
    QTest::newRow("an issue of 16 characters") << NaturenPost("1") << QString(16, u'1') << "1" << "2" << int(efNummer)
                                               << QStringList{};
    // Naturen has two copies, so a first list of 3 is out of range.
    QTest::newRow("first list above the copies") << NaturenPost("1") << "12:3" << "3" << "2" << int(efForsta)
                                                 << QStringList{};
    QTest::newRow("last list not a number") << NaturenPost("1") << "12:3" << "1" << "x" << int(efSista)
                                            << QStringList{};
    // Even with first list 0, an empty last list is rejected.
    QTest::newRow("last list empty") << NaturenPost("1") << "12:3" << "0" << "" << int(efSista) << QStringList{};
}

void TestExtraLista::byggExtraRad()
{
    QFETCH(QString, titel);
    QFETCH(QString, nummer);
    QFETCH(QString, forsta);
    QFETCH(QString, sista);
    QFETCH(int, fel);
    QFETCH(QStringList, celler);
    TExtraVal val;
    val.Titel = titel;
    val.Nummer = nummer;
    val.Forsta = forsta;
    val.Sista = sista;
    QStringList fick;
    QCOMPARE(ByggExtraRad(val, fick), fel);
    QCOMPARE(fick, celler);
}

void TestExtraLista::foreslaListor_data()
{
    QTest::addColumn<QString>("tsId");
    QTest::addColumn<bool>("finns");
    QTest::addColumn<QString>("forsta");
    QTest::addColumn<QString>("sista");
    QTest::addColumn<int>("cirkEx");
    // The last list is the copy field as stored and the copy count is its leading number; the
    // first list is 1 when there are copies and 0 otherwise.
    QTest::newRow("two copies") << "1" << true << "1" << "2" << 2;
    QTest::newRow("no copies proposes list 0, the copy field as stored") << "2" << true << "0" << "" << 0;
    QTest::newRow("a copy field with text") << "3" << true << "1" << "3 ex" << 3;
    // An unknown id returns false, leaves both strings empty and keeps the count at 0.
    QTest::newRow("no such journal") << "9" << false << "" << "" << 0;
}

void TestExtraLista::foreslaListor()
{
    QFETCH(QString, tsId);
    QFETCH(bool, finns);
    QFETCH(QString, forsta);
    QFETCH(QString, sista);
    QFETCH(int, cirkEx);
    QString f, s;
    int ex = 0;
    QCOMPARE(ForeslaExtraListor(tsId, f, s, ex), finns);
    QCOMPARE(f, forsta);
    QCOMPARE(s, sista);
    QCOMPARE(ex, cirkEx);
}

void TestExtraLista::nummer()
{
    // A journal's arrivals come back as volume:number in row order; a journal without arrivals
    // gives an empty list.
    QCOMPARE(ListaExtraNummer("1"), QStringList({"12:3", "12:4"}));
    QCOMPARE(ListaExtraNummer("2"), QStringList{});
}

void TestExtraLista::tidskrifter()
{
    QCOMPARE(ListaExtraTidskrifter(),
             QStringList({NaturenPost("1"), VansterJustera("Utan listor", 32, u' ') + "\\2",
                          VansterJustera("Tre ex", 32, u' ') + "\\3"}));
    // The id is the trimmed text after the last backslash, so a backslash inside the title is
    // harmless; text without one gives an empty id.
    QCOMPARE(ExtraTsId("Titel med \\ i\\12 "), QString("12"));
    QCOMPARE(ExtraTsId("Titel"), QString());
}

void TestExtraLista::dialogForval_data()
{
    QTest::addColumn<int>("direkt");
    QTest::addColumn<int>("innehall");
    QTest::newRow("neither option") << 0 << 0;
    QTest::newRow("direct copies") << 1 << 0;
    QTest::newRow("contents recipients") << 0 << 1;
    QTest::newRow("both") << 1 << 1;
}

// Options 487 and 490 of the global settings tick direct copies and
// contents recipients of a new row.
void TestExtraLista::dialogForval()
{
    QFETCH(int, direkt);
    QFETCH(int, innehall);
    ComGlo.DirektLista = direkt;
    ComGlo.IHLista = innehall;
    TfmExtraLista d;
    d.cbTitel->addItems(ListaExtraTidskrifter());
    // Tag -1 opens the dialog for a new row; a row index opens it for editing, as in
    // dialogAndrarRad.
    SattTag(&d, -1);
    // FormActivate sets the defaults: circulation ticked, set count 1, no journal or list chosen,
    // and the other two boxes taken from the settings.
    d.FormActivate();
    QCOMPARE(d.windowTitle(), HamtaText(343));
    QCOMPARE(d.cbTitel->currentText(), QString());
    QVERIFY(d.cbCirk->isChecked());
    QCOMPARE(d.cbDirekt->isChecked(), direkt == 1);
    QCOMPARE(d.cbInneHall->isChecked(), innehall == 1);
    QCOMPARE(d.seAntal->value(), 1);
    QVERIFY(d.edFrom->text().isEmpty());
    QCOMPARE(d.cbCirk->text(), HamtaText(266));
    QCOMPARE(d.cbDirekt->text(), HamtaText(txDirektexemplar));
    QCOMPARE(d.cbInneHall->text(), HamtaText(txInnehallsforteckning));
}

void TestExtraLista::dialogValjerTidskrift()
{
    TfmExtraLista d;
    d.cbTitel->addItems(ListaExtraTidskrifter());
    SattTag(&d, -1);
    d.FormActivate();
    // Choosing a journal reloads the issue combo from its arrivals and proposes lists from its
    // copy field, 1 to 2 for Naturen.
    d.cbTitel->setCurrentIndex(0);
    QCOMPARE(d.cbNr->count(), 2);
    QCOMPARE(d.cbNr->itemText(1), QString("12:4"));
    QCOMPARE(d.edFrom->text(), QString("1"));
    QCOMPARE(d.edTom->text(), QString("2"));
    // Journal 2 has no arrivals and no copies, so the combo empties and the proposal is 0 to an
    // empty last list.
    d.cbTitel->setCurrentIndex(1);
    QCOMPARE(d.cbNr->count(), 0);
    QCOMPARE(d.edFrom->text(), QString("0"));
    QCOMPARE(d.edTom->text(), QString());
}

void TestExtraLista::dialogAndrarRad()
{
    TfmExtraLista d;
    d.cbTitel->addItems(ListaExtraTidskrifter());
    SattTag(&d, 4);
    // Celler is set before FormActivate, which selects the journal by the id cell (Tre ex at index
    // 2) and loads the other cells into their widgets.
    d.Celler = Rad3;
    d.FormActivate();
    QCOMPARE(d.cbTitel->currentIndex(), 2);
    QCOMPARE(d.cbNr->currentText(), QString("1:1"));
    QCOMPARE(d.edFrom->text(), QString("0"));
    QCOMPARE(d.edTom->text(), QString("3"));
    QVERIFY(d.cbCirk->isChecked() && d.cbDirekt->isChecked() && d.cbInneHall->isChecked());
    QCOMPARE(d.seAntal->value(), 2);
    // OK on unchanged fields rebuilds the identical row and keeps the tag that names the grid row.
    d.bnOkClick();
    QCOMPARE(d.Celler, Rad3);
    QCOMPARE(HamtaTag(&d), 4);
    QCOMPARE(d.result(), int(QDialog::Accepted));
}

void TestExtraLista::dialogFel_data()
{
    QTest::addColumn<QString>("titel");
    QTest::addColumn<QString>("forsta");
    QTest::addColumn<QString>("sista");
    QTest::addColumn<QString>("fokus");
    QTest::newRow("typed id no journal") << "Naturen\\77" << "1" << "2" << "cbTitel";
    QTest::newRow("first list above the copies") << "Naturen\\1" << "3" << "2" << "edFrom";
    QTest::newRow("last list typed as text") << "Naturen\\1" << "1" << "tv" << "edTom";
}

// OK repeats every check: a field never left is checked all the same.
void TestExtraLista::dialogFel()
{
    QFETCH(QString, titel);
    QFETCH(QString, forsta);
    QFETCH(QString, sista);
    QFETCH(QString, fokus);
    TfmExtraLista d;
    d.cbTitel->addItems(ListaExtraTidskrifter());
    SattTag(&d, -1);
    // The dialog is shown and made active so that the focus move can be checked.
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    d.cbTitel->setEditText(titel);
    d.edFrom->setText(forsta);
    d.edTom->setText(sista);
    // A sentinel in Celler shows that a failed OK writes no cells.
    d.Celler = {"orörd"};
    d.bnOkClick();
    // Exactly one stop box with the bad-value text is raised, and the dialog stays open with focus
    // on the faulty field.
    QCOMPARE(Texter(*logg), QStringList{' ' + HamtaText(txFelaktigtVarde)});
    QCOMPARE(logg->rutor[0].flaggor, MB_ICONSTOP + MB_OK);
    QCOMPARE(d.Celler, QStringList{"orörd"});
    QVERIFY(d.isVisible());
    QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), fokus);
}

void TestExtraLista::dialogSparar()
{
    TfmExtraLista d;
    d.cbTitel->addItems(ListaExtraTidskrifter());
    SattTag(&d, -1);
    d.FormActivate();
    d.cbTitel->setCurrentIndex(0);
    // Index 0 is issue 12:3; ticking direct copies beside the default circulation gives the mask
    // "xx ".
    d.cbNr->setCurrentIndex(0);
    d.cbDirekt->setChecked(true);
    d.seAntal->setValue(3);
    d.bnOkClick();
    QVERIFY(logg->rutor.isEmpty());
    QCOMPARE(d.Celler, QStringList({"Naturen", "12:3", "1", "2", "xx ", "3", "1"}));
}

void TestExtraLista::panelRader()
{
    TfmExtraLista dialog;
    TfmUtCirk fm;
    // Tag cuExtra shows the extra-list page of the panel.
    SattTag(&fm, cuExtra);
    fm.FormActivate();
    QCOMPARE(fm.sgExtra->columnCount(), ExtraKolumner);
    QVERIFY(fm.sgExtra->isColumnHidden(ekTsId));
    QCOMPARE(fm.sgExtra->horizontalHeaderItem(0)->text(), HamtaText(txTitel));
    QCOMPARE(fm.sgExtra->horizontalHeaderItem(5)->text(), HamtaText(552));
    // The dialog built before the panel holds the three seeded journals once the panel has
    // activated.
    QCOMPARE(dialog.cbTitel->count(), 3);
    QList<int> taggar;
    // Stands in for exec: it records each dialog's tag, then fills a new row with Naturen the
    // first time and Tre ex after that, typing issue 1:1, or raises an edited row's count to 5,
    // and returns the result of OK.
    SattDialogKorare([&](QDialog &d) {
        auto *e = qobject_cast<TfmExtraLista *>(&d);
        if (!e) return int(QDialog::Rejected);
        taggar << HamtaTag(e);
        e->FormActivate();
        if (HamtaTag(e) < 0) {
            e->cbTitel->setCurrentIndex(taggar.size() == 1 ? 0 : 2);
            e->cbNr->setEditText("1:1");
        } else {
            e->seAntal->setValue(5);
        }
        e->bnOkClick();
        return e->result();
    });
    Klicka(fm, "bnNy");
    Klicka(fm, "bnNy");
    QCOMPARE(Kolumn(fm.sgExtra, ekTsId), QStringList({"1", "3"}));
    QCOMPARE(Kolumn(fm.sgExtra, ekNummer), QStringList({"1:1", "1:1"}));
    // Each new row is appended and becomes current.
    QCOMPARE(fm.sgExtra->currentRow(), 1);
    fm.sgExtra->setCurrentCell(0, 0);
    Klicka(fm, "bnAndra");
    // Editing passes the grid row index, 0, as the tag.
    QCOMPARE(taggar, QList<int>({-1, -1, 0}));
    QCOMPARE(Kolumn(fm.sgExtra, ekAntal), QStringList({"5", "1"}));
    // The queued yes answers the delete confirmation.
    logg->svar = {ID_YES};
    Klicka(fm, "bnTaBort");
    QCOMPARE(Texter(*logg), QStringList{' ' + HamtaText(txTaBortPosten)});
    // Deleting blanks the row rather than removing it, so row 1 keeps Tre ex.
    QCOMPARE(Kolumn(fm.sgExtra, ekTsId), QStringList({"", "3"}));
    // A free row opens no dialog.
    Klicka(fm, "bnAndra");
    QCOMPARE(taggar.size(), 3);
}

void TestExtraLista::panelSparaHamta()
{
    TfmUtCirk fm;
    SattTag(&fm, cuExtra);
    fm.FormActivate();
    // Row 1 is left free, so saving writes only rows 0 and 2.
    fm.sgExtra->setRowCount(3);
    for (int k = 0; k < ExtraKolumner; ++k) {
        fm.sgExtra->setItem(0, k, new QTableWidgetItem(Rad1[k]));
        fm.sgExtra->setItem(2, k, new QTableWidgetItem(Rad3[k]));
    }
    Klicka(fm, "bnSpara");
    fm.sgExtra->setRowCount(1);
    fm.sgExtra->clearContents();
    Klicka(fm, "bnSparade");
    // Loading replaces the grid with the two saved rows plus one free row at the end.
    QCOMPARE(fm.sgExtra->rowCount(), 3);
    QCOMPARE(Kolumn(fm.sgExtra, ekTsId), QStringList({"1", "3", ""}));
    QCOMPARE(Kolumn(fm.sgExtra, ekVal), QStringList({"x  ", "xxx", ""}));
    QVERIFY(logg->rutor.isEmpty());
}

// A row of another installation's journal never reaches the printout: it
// is left out of the grid, and the user is told.
void TestExtraLista::panelHamtaFelaktig()
{
    QStringList annan = Rad3;
    annan[ekTsId] = "77";
    // The file holds a row with the unknown id 77, a valid Rad1, and two stray lines that form an
    // incomplete row 3.
    QVERIFY(SkrivAnsiRader(ExtraListaFil(), annan + Rad1 + QStringList{"Naturen", "1:1"}));
    TfmUtCirk fm;
    SattTag(&fm, cuExtra);
    fm.FormActivate();
    Klicka(fm, "bnSparade");
    QCOMPARE(Kolumn(fm.sgExtra, ekTsId), QStringList({"1", ""}));
    // Both skipped rows are reported in a single exclamation box, while only Rad1 and a free row
    // reach the grid.
    QCOMPARE(logg->rutor.size(), 1);
    QVERIFY(logg->rutor[0].text.contains("\"77\""));
    QVERIFY(logg->rutor[0].text.contains("Rad 3: ofullständig, 2 av 7 rader."));
    QCOMPARE(logg->rutor[0].flaggor, MB_ICONEXCLAMATION + MB_OK);
}

// A row set up in the dialog prints its lists to "PDF-fil".
void TestExtraLista::vagen()
{
    // Only the PDF printer is offered, and it writes into the temporary directory.
    SkrivarUrval = Skrivarurval::BaraPdf;
    PdfFil = ut.filePath("extra.pdf");
    LaggTill(Person{.PsId = "P1", .Namn = "Anna"});
    LaggTill(Person{.PsId = "P2", .Namn = "Bo"});
    // Anna circulates Naturen on list 1 and Bo on list 2.
    LaggTill(Cirkulation{.PsId = "P1", .TsId = "1", .ListNr = "1", .Position = "1"});
    LaggTill(Cirkulation{.PsId = "P2", .TsId = "1", .ListNr = "2", .Position = "1"});
    QString beskrivning = "Mall 1";
    QStringList mall{"Lista <CI.Listnummer> nr <CI.Årgång:nummer    >", "<TS.Titel                   >", "&",
                     "<PS.Namn                                                  >", "&"};
    // Stores circulation template 1, whose placeholders print the list number, issue, title and
    // person names; the global settings are then read back in.
    QVERIFY(LasSkrivBrevmall(lsSkriv, msCirk, 1, 70, beskrivning, mall));
    LasSkrivComGlo(lsLas);

    TfmExtraLista dialog;
    TfmUtCirk fm;
    SattTag(&fm, cuExtra);
    fm.show();
    SattDialogKorare([&](QDialog &d) {
        auto *e = qobject_cast<TfmExtraLista *>(&d);
        if (!e) return int(QDialog::Rejected);
        e->FormActivate();
        e->cbTitel->setCurrentIndex(0);
        // The dialog picks the second issue, 12:4, and moves the first list to 2 while keeping the
        // proposed last list of 2.
        e->cbNr->setCurrentIndex(1);
        e->edFrom->setText("2");
        e->bnOkClick();
        return e->result();
    });
    Klicka(fm, "bnNy");
    QCOMPARE(fm.sgExtra->rowCount(), 1);
    fm.acSkrivare->trigger();
    // Only list 2 is printed, so the single page names Bo and the chosen issue but not Anna.
    const QStringList sidor = PdfSidor(PdfFil);
    QCOMPARE(sidor.size(), 1);
    QVERIFY2(sidor[0].contains("nr 12:4"), qPrintable(sidor[0]));
    QVERIFY(sidor[0].contains("Bo"));
    QVERIFY(!sidor[0].contains("Anna"));
}

QTEST_MAIN(TestExtraLista)
#include "tst_extralista.moc"

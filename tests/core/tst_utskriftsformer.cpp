/*
 * Qt Test cases that drive the print forms and check what they show, ask and write: paging through
 * printed screen pages in TfmUtskrift, the text and PDF save dialogs of TfmSparaFil, the margin
 * dialog, the list and printer setups of TfmListInst and TfmSkrivare, and grid or list printouts
 * from TfmPrtScr. Modal dialogs are answered by a DialogSkript callback that is handed the dialog
 * on show and returns its result code, and MeddelandeLogg records message boxes and can supply
 * scripted answers. Saved setups are checked in the format file through FastPost at fixed byte
 * offsets, and the rest of the file is compared with a snapshot taken before the change.
 */
#include "core/formkit/funkkomp.h"
#include "core/print/funkprn.h"
#include "core/forms/tfmlistinst.h"
#include "core/forms/tfmmarginal.h"
#include "core/forms/tfmprtscr.h"
#include "core/forms/tfmskrivare.h"
#include "core/forms/tfmsparafil.h"
#include "core/forms/tfmutskrift.h"
#include "core/settings/installningar.h"
#include "core/toolbox/ansi.h"
#include "tests/fixtures/testinstallation.h"
#include "tests/fixtures/utskriftsstod.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// Reads the 32-bit integer at a byte offset of a saved format record, so a test can check one
// field of the file without loading the whole setup.
qint32 Heltal(const QByteArray &b, int offset)
{
    return FastPost(b).heltal(offset);
}

// Fourteen headings for the wide grid, in column order; index 0 doubles as the word that finds the
// heading line in printed output, and the list is what a cut heading line is compared against.
const QStringList Rubriker{"Årgångar",   "Nummer",   "Förväntat", "Cirkulation", "Enhet",
                           "Ankomstdatum", "Reklamerad", "Anmärkning", "Bindning",   "Placering",
                           "Exemplar",   "Leverantör", "Status",    "Sist"};

// The name a save dialog proposes, as its file-name field shows it.
QString Foreslaget(QFileDialog &d)
{
    // The save dialogs are expected to be Qt's own widget dialogs, whose name field has this
    // object name; the fallback text makes a comparison fail with a readable value instead of
    // dereferencing null.
    auto *falt = d.findChild<QLineEdit *>("fileNameEdit");
    return falt ? falt->text() : QStringLiteral("(no file-name field)");
}

// The user presses the dialog's save button.
void BekraftaFildialog(QFileDialog &d)
{
    // QVERIFY returns from this helper on failure, so the click below is only reached with a real
    // Save button; the calling test still goes on and fails on its own checks.
    auto *knappar = d.findChild<QDialogButtonBox *>("buttonBox");
    QVERIFY(knappar && knappar->button(QDialogButtonBox::Save));
    knappar->button(QDialogButtonBox::Save)->click();
}

}  // namespace

// Each _data slot supplies rows for the slot of the same name without the suffix, which QFETCHes
// them; init and cleanup run around every row.
class TestUtskriftsformer : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void forhandsgranskningBladdrar();
    void forhandsgranskningAvslutas_data();
    void forhandsgranskningAvslutas();
    void sparadialogen_data();
    void sparadialogen();
    void pdfFilGenomSparadialogen_data();
    void pdfFilGenomSparadialogen();
    void sparadialogenForeslarUtskriftensNamn_data();
    void sparadialogenForeslarUtskriftensNamn();

    void marginaldialogen_data();
    void marginaldialogen();
    void listInstSkriverPosten_data();
    void listInstSkriverPosten();
    void listInstMarginalAvbruten();
    void listInstFragarVidStangning_data();
    void listInstFragarVidStangning();
    void listInstUtanSkrivare();

    void skrivareIndexUtanforListan();
    void skrivareFont_data();
    void skrivareFont();
    void skrivareVal();
    void skrivareUtanSkrivare();
    void skrivareFragarVidStangning_data();
    void skrivareFragarVidStangning();

    void prtScrGridrubrikEnGang();
    void prtScrSidorMedRubrikrader_data();
    void prtScrSidorMedRubrikrader();
    void prtScrBrettGrid_data();
    void prtScrBrettGrid();
    void prtScrUtanGrid();
    void prtScrStoppadForhandsvisning();
    void prtScrFilAvbruten();

private:
    TGrid *NyttGrid(int rader);
    TGrid *NyttBrettGrid();

    // The fixtures are released in cleanup; grid is owned here because TfmPrtScr only receives a
    // raw pointer to it, which must outlive the form.
    std::unique_ptr<TestInstallation> inst;
    std::unique_ptr<QTemporaryDir> ut;
    std::unique_ptr<TGrid> grid;
};

void TestUtskriftsformer::init()
{
    // The installation is created first and verified, since every later setting and file path in
    // the test is read from it.
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    ut = std::make_unique<QTemporaryDir>();
    // With this selection the printer list holds only the PDF printer at index 0, which the
    // printer-index tests rely on.
    SkrivarUrval = Skrivarurval::BaraPdf;
    PdfFil.clear();
    TextFilNamn.clear();
    // Reloads the global print format from the fresh installation's file, so changes a previous
    // test saved do not leak into the next.
    LasSkrivUtskriftsformat(lsLas, UtskriftsFormat);
}

void TestUtskriftsformer::cleanup()
{
    // Printer selection and file names are global, so they are reset here; grid goes before the
    // directory and installation, the reverse of their creation.
    SkrivarUrval = Skrivarurval::Systemets;
    PdfFil.clear();
    TextFilNamn.clear();
    grid.reset();
    ut.reset();
    inst.reset();
}

// A grid with its title row and `rader` rows of persons.
TGrid *TestUtskriftsformer::NyttGrid(int rader)
{
    // Any earlier grid is replaced. Row 0 is the fixed heading row "Id", "Namn" with widths 60 and
    // 200; for rader = 3 the grid has 4 rows, the last reading "3", "Person 3".
    grid = std::make_unique<TGrid>();
    grid->sattFastaRader(1);
    grid->sattKolumner(2);
    grid->sattRader(rader + 1);
    grid->sattRadCeller(0, {"Id", "Namn"});
    grid->sattKolumnbredd(0, 60);
    grid->sattKolumnbredd(1, 200);
    for (int r = 1; r <= rader; ++r) grid->sattRadCeller(r, {QString::number(r), "Person " + QString::number(r)});
    return grid.get();
}

// More columns than a page holds, each narrower than its heading; one cell
// longer than its column.
TGrid *TestUtskriftsformer::NyttBrettGrid()
{
    // Fourteen columns of width 30 and three rows: the headings, then "a1".."a14" and "b1".."b14".
    grid = std::make_unique<TGrid>();
    grid->sattFastaRader(1);
    grid->sattKolumner(int(Rubriker.size()));
    grid->sattRader(3);
    grid->sattRadCeller(0, Rubriker);
    QStringList rad1, rad2;
    for (int c = 0; c < Rubriker.size(); ++c) {
        grid->sattKolumnbredd(c, 30);
        rad1 << QString("a%1").arg(c + 1);
        rad2 << QString("b%1").arg(c + 1);
    }
    // Column 4 of the first data row gets a value far longer than 30 wide, so the printout must
    // cut it; prtScrBrettGrid expects "Huvud".
    rad1[4] = "Huvudbiblioteket";
    grid->sattRadCeller(1, rad1);
    grid->sattRadCeller(2, rad2);
    return grid.get();
}

// Screen pages 1-3 are printed; on page 3 the user pages back to page 1
// and forward again, then hands back to the printout.
void TestUtskriftsformer::forhandsgranskningBladdrar()
{
    TfmUtskrift fm;
    MeddelandeLogg logg;
    struct Lage {
        int sida;
        bool prev;
        QString forsta;
    };
    QList<Lage> spar;
    // Records the current page, whether the previous-page button is enabled, and the first line of
    // the shown page.
    auto noter = [&] { spar << Lage{AktuellSida, fm.tbPrev->isEnabled(), fm.liSida->item(0)->text()}; };
    // Called once per printed page; on pages 1 and 2 it records and moves on, on page 3 it also
    // walks back to page 1 and forward again before the final next returns control.
    DialogSkript skript([&](QDialog &d) {
        auto *f = qobject_cast<TfmUtskrift *>(&d);
        if (!f) return int(QDialog::Rejected);
        noter();
        // Trace: page 3, prev to 2, PageUp to 1, prev on page 1 stays at 1, Down to 2, next to 3;
        // together with pages 1 and 2 that gives the seven expected states.
        if (AntalSidor == 3) {
            f->tbPrevClick();
            noter();
            f->liSidaKeyDown(Qt::Key_PageUp, Qt::NoModifier);
            noter();
            f->tbPrevClick();
            f->liSidaKeyDown(Qt::Key_Down, Qt::NoModifier);
            noter();
            f->tbNextClick();
            noter();
        }
        f->tbNextClick();
        return int(QDialog::Accepted);
    });

    // SidNr is set before each NySida; a return of 0 means the printout goes on.
    QVERIFY(OppnaUtskrift(UtSkarm));
    for (int s = 1; s <= 3; ++s) {
        SidNr = s;
        QCOMPARE(NySida(UtSkarm, {"Sida " + QString::number(s)}), 0);
    }
    StangUtskrift(UtSkarm);

    const QList<Lage> vantat{{1, false, "Sida 1"}, {2, true, "Sida 2"}, {3, true, "Sida 3"}, {2, true, "Sida 2"},
                             {1, false, "Sida 1"}, {2, true, "Sida 2"}, {3, true, "Sida 3"}};
    QCOMPARE(spar.size(), vantat.size());
    for (int i = 0; i < vantat.size(); ++i) {
        QCOMPARE(spar[i].sida, vantat[i].sida);
        QCOMPARE(spar[i].prev, vantat[i].prev);
        QCOMPARE(spar[i].forsta, vantat[i].forsta);
    }
    // Over the whole run exactly one information box with txFinnsInte is expected, with the
    // leading blank the message text carries.
    QCOMPARE(logg.rutor.size(), 1);
    QCOMPARE(logg.rutor[0].text, ' ' + HamtaText(txFinnsInte));
    QCOMPARE(logg.rutor[0].flaggor, int(MB_ICONINFORMATION) + MB_OK);
}

void TestUtskriftsformer::forhandsgranskningAvslutas_data()
{
    // atgard picks how the page view is left; utfall is what NySida must then return, 0 to go on
    // and 1 to stop.
    QTest::addColumn<int>("atgard");
    QTest::addColumn<int>("utfall");
    QTest::newRow("next on the newest page goes on") << 0 << 0;
    QTest::newRow("the close action stops") << 1 << 1;
    QTest::newRow("closing the window stops") << 2 << 1;
}

void TestUtskriftsformer::forhandsgranskningAvslutas()
{
    QFETCH(int, atgard);
    QFETCH(int, utfall);
    TfmUtskrift fm;
    QString font;
    DialogSkript skript([&](QDialog &d) {
        auto *f = qobject_cast<TfmUtskrift *>(&d);
        // The page list's font is read while the dialog is shown, to check it matches the printer
        // font set below.
        font = f->liSida->font().family();
        switch (atgard) {
        case 0: f->tbNextClick(); break;
        case 1: f->acStang->trigger(); break;
        default: f->reject(); break;
        }
        // Returns whatever result the chosen action left on the dialog, so the test sees the
        // form's own outcome.
        return f->result();
    });
    // Sets UtskriftsFont from the work-list setup before the printout opens, so the compare at the
    // end has a value to match.
    SattSkrivarFont(TypArbetslista);
    QVERIFY(OppnaUtskrift(UtSkarm));
    SidNr = 1;
    QCOMPARE(NySida(UtSkarm, {"Rad"}), utfall);
    StangUtskrift(UtSkarm);
    QCOMPARE(font, UtskriftsFont.family());
}

void TestUtskriftsformer::sparadialogen_data()
{
    QTest::addColumn<QString>("svar");
    QTest::addColumn<bool>("vald");
    QTest::addColumn<QString>("fil");
    // The save dialog's default suffix "txt" turns a bare "rapport" into "rapport.txt"; a name
    // with its own extension keeps it, and cancelling keeps the earlier file name.
    QTest::newRow("a name without extension gets .txt") << "rapport" << true << "rapport.txt";
    QTest::newRow("a name with its own extension") << "rapport.lst" << true << "rapport.lst";
    QTest::newRow("cancelled") << "" << false << "tidigare.txt";
}

void TestUtskriftsformer::sparadialogen()
{
    QFETCH(QString, svar);
    QFETCH(bool, vald);
    QFETCH(QString, fil);
    TfmSparaFil fm;
    // Constructing the form is expected to register it as the global fmSparaFil.
    QCOMPARE(fmSparaFil, &fm);
    // A previous file name is set so the cancelled row can show it survives unchanged.
    TextFilNamn = HamtaKatalog(kgLokala) + "tidigare.txt";
    QString namn, titel, katalog, andelse, foreslaget;
    QStringList filter;
    DialogSkript skript([&](QDialog &d) {
        auto *f = qobject_cast<QFileDialog *>(&d);
        foreslaget = Foreslaget(*f);
        namn = f->objectName();
        titel = f->windowTitle();
        katalog = f->directory().absolutePath();
        filter = f->nameFilters();
        andelse = f->defaultSuffix();
        if (svar.isEmpty()) return int(QDialog::Rejected);
        f->selectFile(HamtaKatalog(kgLokala) + svar);
        return int(QDialog::Accepted);
    });
    // The argument "Lista" is the name the dialog proposes, as "Lista.txt", in the local-files
    // directory with text and all-files filters.
    QCOMPARE(fm.ValjTextfil("Lista"), vald);
    QCOMPARE(TextFilNamn, HamtaKatalog(kgLokala) + fil);
    QCOMPARE(foreslaget, QString("Lista.txt"));
    QCOMPARE(namn, QString("SaveDialog1"));
    QCOMPARE(titel, HamtaText(773));
    QCOMPARE(katalog, QDir(HamtaKatalog(kgLokala)).absolutePath());
    QCOMPARE(filter, QStringList({"Textfiler(*.txt)", "Alla filer(*.*)"}));
    QCOMPARE(andelse, QString("txt"));
}

void TestUtskriftsformer::pdfFilGenomSparadialogen_data()
{
    QTest::addColumn<bool>("svara");
    QTest::newRow("a file is chosen") << true;
    QTest::newRow("cancelled") << false;
}

void TestUtskriftsformer::pdfFilGenomSparadialogen()
{
    QFETCH(bool, svara);
    TfmSparaFil fm;
    const QString pdf = ut->filePath("vald.pdf");
    DialogSkript skript([&](QDialog &d) {
        auto *f = qobject_cast<QFileDialog *>(&d);
        // Only the PDF save dialog, SaveDialog2, is answered; any other dialog, or every dialog in
        // the cancelled row, is rejected.
        if (!svara || f->objectName() != "SaveDialog2") return int(QDialog::Rejected);
        f->selectFile(pdf);
        return int(QDialog::Accepted);
    });
    SattSkrivarFont(TypArbetslista);
    // init cleared PdfFil, so opening printer output is expected to go through the save dialog.
    QVERIFY(StartaUtskrift(TypArbetslista));
    // Opening returns true only when a file was chosen; the PDF exists only after a page is
    // written and the printout closed.
    QCOMPARE(OppnaUtskrift(UtSkrivare), svara);
    if (svara) {
        SidNr = 1;
        NySida(UtSkrivare, {"Rad"});
        StangUtskrift(UtSkrivare);
    }
    QCOMPARE(QFile::exists(pdf), svara);
}

void TestUtskriftsformer::sparadialogenForeslarUtskriftensNamn_data()
{
    QTest::addColumn<QString>("titel");
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<QString>("fil");
    QTest::newRow("a text file named after the list") << "ANKOMSTLISTA" << false << "ANKOMSTLISTA.txt";
    QTest::newRow("a PDF file named after the list") << "ANKOMSTLISTA" << true << "ANKOMSTLISTA.pdf";
    // Characters a file name cannot hold are dropped or become blanks and outer blanks are
    // trimmed: " Nummer 3/4: väntade? " becomes "Nummer 3 4 väntade".
    QTest::newRow("a title no file name may hold") << " Nummer 3/4: väntade? " << false << "Nummer 3 4 väntade.txt";
    QTest::newRow("no title: the caption") << "" << true << "<caption>.pdf";
}

// The user only confirms the save dialog: the printout goes to the file
// the dialog proposed, in the local-files directory.
void TestUtskriftsformer::sparadialogenForeslarUtskriftensNamn()
{
    QFETCH(QString, titel);
    QFETCH(bool, pdf);
    QFETCH(QString, fil);
    TfmSparaFil spara;
    TfmPrtScr fm;
    // With an empty title the proposal falls back to text 114, so the expected name is built from
    // it here.
    fil.replace("<caption>", HamtaText(114));
    // Item 0 is the title, five blank lines follow, and "Rad 1" is the body line searched for in
    // the written file.
    fm.liLista->addItems({titel, "", "", "", "", "", "Rad 1"});
    QStringList foreslagna, dialoger;
    DialogSkript skript([&](QDialog &d) {
        auto *f = qobject_cast<QFileDialog *>(&d);
        if (!f) return int(QDialog::Rejected);
        dialoger << f->objectName();
        foreslagna << Foreslaget(*f);
        BekraftaFildialog(*f);
        // The dialog result comes from the button click, so the dialog's own accept logic decides,
        // not the callback.
        return f->result();
    });
    fm.FormActivate();
    if (pdf)
        fm.acSkrivare->trigger();
    else
        fm.acFil->trigger();
    QCOMPARE(dialoger, QStringList{pdf ? "SaveDialog2" : "SaveDialog1"});
    QCOMPARE(foreslagna, QStringList{fil});
    // The file is read from the local-files directory because the test only confirmed the dialog's
    // proposed name and folder.
    const QByteArray skrivet = LasFil(HamtaKatalog(kgLokala) + fil);
    if (pdf)
        QVERIFY(skrivet.startsWith("%PDF-"));
    else
        QVERIFY(skrivet.contains("Rad 1"));
}

void TestUtskriftsformer::marginaldialogen_data()
{
    QTest::addColumn<bool>("spara");
    QTest::newRow("save hands the values back") << true;
    QTest::newRow("close keeps the values") << false;
}

void TestUtskriftsformer::marginaldialogen()
{
    QFETCH(bool, spara);
    TfmMarginal fm;
    // MarginalPost holds top, left, bottom in that order, as the spin boxes read back below.
    MarginalPost = {10, 20, 30};
    fm.FormActivate();
    QCOMPARE(fm.seOver->value(), 10);
    QCOMPARE(fm.seLeft->value(), 20);
    QCOMPARE(fm.seUnder->value(), 30);
    QCOMPARE(fm.windowTitle(), HamtaText(602));
    QCOMPARE(fm.lbOver->text(), HamtaText(360));
    fm.seOver->setValue(11);
    // 300 and 1 must be accepted by the spin boxes unclamped, or the saved-value checks below
    // fail.
    fm.seLeft->setValue(300);
    fm.seUnder->setValue(1);
    if (spara)
        fm.bnSparaClick();
    else
        fm.bnStangClick();
    // Tag reports how the dialog ended: 1 after save, 0 after close, which leaves MarginalPost
    // untouched.
    QCOMPARE(fm.property("Tag").toInt(), spara ? 1 : 0);
    QCOMPARE(MarginalPost.Topp, spara ? 11 : 10);
    QCOMPARE(MarginalPost.Vanster, spara ? 300 : 20);
    QCOMPARE(MarginalPost.Botten, spara ? 1 : 30);
}

void TestUtskriftsformer::listInstSkriverPosten_data()
{
    QTest::addColumn<int>("atgard");
    QTest::addColumn<QList<int>>("offset");
    QTest::addColumn<QList<int>>("varde");
    // Offsets point into the 284-byte format file. The list setups appear at 104, 140 and 176, 36
    // bytes apart, for Lista[0], Lista[1] and Lista[2]; combo index 1 is stored as setup 2.
    QTest::newRow("second entry of cbSkrivareR gives claim letters setup 2") << 0 << QList<int>{104 + 36} << QList<int>{2};
    QTest::newRow("circulation lists on setup 2") << 1 << QList<int>{104} << QList<int>{2};
    QTest::newRow("labels as layout") << 2 << QList<int>{104 + 4} << QList<int>{2};
    QTest::newRow("label width and height") << 3 << QList<int>{104 + 28, 104 + 32} << QList<int>{7, 18};
    // Fields inside a list setup: +4 layout, +8..+16 margins, +20 and +24 window distances, +28
    // width and +32 height of labels.
    QTest::newRow("window distances of claim letters") << 4 << QList<int>{140 + 20, 140 + 24} << QList<int>{55, 300};
    QTest::newRow("margins of work lists") << 5 << QList<int>{176 + 8, 176 + 12, 176 + 16} << QList<int>{5, 6, 7};
}

void TestUtskriftsformer::listInstSkriverPosten()
{
    QFETCH(int, atgard);
    QFETCH(QList<int>, offset);
    QFETCH(QList<int>, varde);
    TfmListInst fm;
    TfmMarginal marginal;
    // Answers the margin dialog opened by action 5 with margins 5, 6 and 7 and saves them.
    DialogSkript skript([&](QDialog &d) {
        auto *m = qobject_cast<TfmMarginal *>(&d);
        m->FormActivate();
        m->seOver->setValue(5);
        m->seLeft->setValue(6);
        m->seUnder->setValue(7);
        m->bnSparaClick();
        return m->result();
    });
    // Snapshot of the file before any change, to prove the save touched only the expected fields.
    const QByteArray fore = LasFil(UtskriftsformatFil());
    fm.FormActivate();
    switch (atgard) {
    case 0:
        fm.cbSkrivareR->setCurrentIndex(1);
        fm.cbSkrivareChange(fm.cbSkrivareR);
        break;
    case 1:
        fm.cbSkrivareC->setCurrentIndex(1);
        fm.cbSkrivareChange(fm.cbSkrivareC);
        break;
    case 2:
        fm.rbEtikett->setChecked(true);
        fm.rbLayoutClick(fm.rbEtikett);
        break;
    case 3:
        fm.seBredd->setValue(7);
        fm.seHojd->setValue(18);
        break;
    case 4:
        fm.seFOver->setValue(55);
        fm.seFLeft->setValue(300);
        break;
    default:
        fm.bnMarginalClick(fm.bnAMarginal);
        break;
    }
    // Each action must mark the form changed, and saving must clear the mark.
    QVERIFY(fm.Andrad);
    fm.bnSparaClick();
    QVERIFY(!fm.Andrad);

    QByteArray efter = LasFil(UtskriftsformatFil());
    QCOMPARE(efter.size(), 284);
    for (int i = 0; i < offset.size(); ++i) {
        QCOMPARE(Heltal(efter, offset[i]), varde[i]);
        // Each checked field is restored from the snapshot, so the final compare proves no other
        // byte changed.
        efter.replace(offset[i], 4, fore.mid(offset[i], 4));
    }
    QCOMPARE(efter, fore);
}

void TestUtskriftsformer::listInstMarginalAvbruten()
{
    TfmListInst fm;
    // The margin dialog must exist while the list form is shown, so the script can act on it.
    TfmMarginal marginal;
    DialogSkript skript([&](QDialog &d) {
        auto *m = qobject_cast<TfmMarginal *>(&d);
        m->FormActivate();
        m->seOver->setValue(99);
        // Closing instead of saving must leave Lista[1]'s margins as they were and the list form
        // unchanged.
        m->bnStangClick();
        return m->result();
    });
    fm.FormActivate();
    const TListInst fore = UtskriftsFormat.Lista[1];
    fm.bnMarginalClick(fm.bnRMarginal);
    QCOMPARE(UtskriftsFormat.Lista[1].MarginalTopp, fore.MarginalTopp);
    QCOMPARE(UtskriftsFormat.Lista[1].MarginalVanster, fore.MarginalVanster);
    QCOMPARE(UtskriftsFormat.Lista[1].MarginalBotten, fore.MarginalBotten);
    QVERIFY(!fm.Andrad);
}

void TestUtskriftsformer::listInstFragarVidStangning_data()
{
    QTest::addColumn<int>("svar");
    QTest::newRow("yes saves") << int(ID_YES);
    QTest::newRow("no leaves the file") << int(ID_NO);
}

void TestUtskriftsformer::listInstFragarVidStangning()
{
    QFETCH(int, svar);
    TfmListInst fm;
    fm.FormActivate();
    // The installation stores label height 12; 19 makes the form changed, so closing must ask to
    // save.
    fm.seHojd->setValue(19);
    MeddelandeLogg logg({svar});
    fm.bnStangClick();
    QCOMPARE(logg.rutor.size(), 1);
    QCOMPARE(logg.rutor[0].text, ' ' + HamtaText(txSparaAndringar));
    // A yes writes 19 to the file and to memory; a no leaves 12 in both.
    QCOMPARE(Heltal(LasFil(UtskriftsformatFil()), 104 + 32), svar == ID_YES ? 19 : 12);
    QCOMPARE(UtskriftsFormat.Lista[0].EtikettHojd, svar == ID_YES ? 19 : 12);

    // After the question has been answered, a second close asks nothing more, so still one box.
    fm.bnStangClick();
    QCOMPARE(logg.rutor.size(), 1);
}

void TestUtskriftsformer::listInstUtanSkrivare()
{
    // With no printers the form shows one txIngenSkrivare box and disables every control except
    // close.
    SkrivarUrval = Skrivarurval::Inga;
    TfmListInst fm;
    MeddelandeLogg logg;
    fm.FormActivate();
    QCOMPARE(logg.rutor.size(), 1);
    QCOMPARE(logg.rutor[0].text, ' ' + HamtaText(txIngenSkrivare));
    for (QWidget *w : QList<QWidget *>{fm.cbSkrivareC, fm.rbLista, fm.seBredd, fm.bnLMarginal, fm.cbSkrivareR,
                                       fm.seFOver, fm.cbSkrivareA, fm.bnAMarginal, fm.bnSpara})
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    QVERIFY(fm.bnStang->isEnabled());
}

void TestUtskriftsformer::skrivareIndexUtanforListan()
{
    // Index 3 lies beyond the printer list, which holds only the PDF printer under the selection
    // set in init.
    UtskriftsFormat.Skrivare[0].SkrivarIndex = 3;
    QVERIFY(LasSkrivUtskriftsformat(lsSkriv, UtskriftsFormat));
    TfmSkrivare fm;
    fm.FormActivate();
    // The form falls back to setup 1, names the PDF printer and sets the index to 0 in memory;
    // saving writes that 0 at offset 0.
    QCOMPARE(fm.Installning(), 1);
    QCOMPARE(fm.lbSkrivarNamn->text(), PdfSkrivare);
    QCOMPARE(UtskriftsFormat.Skrivare[0].SkrivarIndex, 0);
    QCOMPARE(fm.windowTitle(), HamtaText(132));
    QCOMPARE(fm.tcSkrivare->tabText(1), HamtaText(txSkrivare) + " 2");
    fm.bnSparaClick();
    QCOMPARE(Heltal(LasFil(UtskriftsformatFil()), 0), 0);
}

void TestUtskriftsformer::skrivareFont_data()
{
    QTest::addColumn<int>("installning");
    QTest::newRow("setup 1") << 1;
    QTest::newRow("setup 2") << 2;
}

void TestUtskriftsformer::skrivareFont()
{
    QFETCH(int, installning);
    // Setup number 1 or 2 as tab index 0 or 1, also used to step through the per-setup fields.
    const int s = installning - 1;
    TfmSkrivare fm;
    DialogSkript skript([&](QDialog &d) {
        auto *f = qobject_cast<QFontDialog *>(&d);
        // Faces that fonts-dejavu-core has, so the dialog resolves the same
        // style on every machine; underline is an effect and needs no face.
        QFont font("DejaVu Serif", 14);
        font.setBold(true);
        font.setUnderline(true);
        f->setCurrentFont(font);
        return int(QDialog::Accepted);
    });
    const QByteArray fore = LasFil(UtskriftsformatFil());
    fm.FormActivate();
    // Selects the tab, which Installning() must report as the setup number.
    fm.tcSkrivare->setCurrentIndex(s);
    QCOMPARE(fm.Installning(), installning);
    fm.bnAFontClick();
    QVERIFY(fm.Andrad);
    QCOMPARE(fm.lbProvText->font().family(), QString("DejaVu Serif"));
    fm.bnSparaClick();

    QByteArray efter = LasFil(UtskriftsformatFil());
    FastPost p(efter);
    // Per setup: the font name in a 33-byte field at 8 + 33*s, integers at 84 + 4*s and 92 + 4*s,
    // and one style byte at 100 + s; for s = 1 that is 41, 88, 96 and 101.
    QCOMPARE(p.text(8 + 33 * s, 32), QString("DejaVu Serif"));
    QCOMPARE(p.heltal(84 + 4 * s), -58);
    QCOMPARE(p.heltal(92 + 4 * s), 14);
    // Bold and underline are expected as the bits 1 and 4 of the style byte.
    QCOMPARE(int(p.byte(100 + s)), 1 | 4);
    // Nothing else of the record changed.
    for (int o : {8 + 33 * s, 84 + 4 * s, 92 + 4 * s}) {
        // The name field is 33 bytes wide, the two integers 4 bytes each.
        const int n = o == 8 + 33 * s ? 33 : 4;
        efter.replace(o, n, fore.mid(o, n));
    }
    efter[100 + s] = fore[100 + s];
    QCOMPARE(efter, fore);
}

void TestUtskriftsformer::skrivareVal()
{
    // Setup 2 stores index 7, outside the one-entry printer list.
    UtskriftsFormat.Skrivare[1].SkrivarIndex = 7;
    QVERIFY(LasSkrivUtskriftsformat(lsSkriv, UtskriftsFormat));
    TfmSkrivare fm;
    QString dialog;
    DialogSkript skript([&](QDialog &d) {
        dialog = d.metaObject()->className();
        return int(QDialog::Accepted);
    });
    fm.FormActivate();
    fm.tcSkrivare->setCurrentIndex(1);
    // The printer button must open a QPrintDialog; accepting it sets the index to 0, the only
    // printer, and marks the form changed.
    fm.bnASkrivareClick();
    QCOMPARE(dialog, QString("QPrintDialog"));
    QCOMPARE(UtskriftsFormat.Skrivare[1].SkrivarIndex, 0);
    QVERIFY(fm.Andrad);
}

void TestUtskriftsformer::skrivareUtanSkrivare()
{
    // Without printers the printer and font buttons and save are disabled after one
    // txIngenSkrivare box; only close remains.
    SkrivarUrval = Skrivarurval::Inga;
    TfmSkrivare fm;
    MeddelandeLogg logg;
    fm.FormActivate();
    QCOMPARE(logg.rutor.size(), 1);
    QCOMPARE(logg.rutor[0].text, ' ' + HamtaText(txIngenSkrivare));
    QVERIFY(!fm.bnASkrivare->isEnabled());
    QVERIFY(!fm.bnAFont->isEnabled());
    QVERIFY(!fm.bnSpara->isEnabled());
    QVERIFY(fm.bnStang->isEnabled());
}

void TestUtskriftsformer::skrivareFragarVidStangning_data()
{
    QTest::addColumn<int>("svar");
    QTest::newRow("yes saves") << int(ID_YES);
    QTest::newRow("no leaves the file") << int(ID_NO);
}

void TestUtskriftsformer::skrivareFragarVidStangning()
{
    QFETCH(int, svar);
    TfmSkrivare fm;
    DialogSkript skript([&](QDialog &d) {
        qobject_cast<QFontDialog *>(&d)->setCurrentFont(QFont("DejaVu Sans", 9));
        return int(QDialog::Accepted);
    });
    fm.FormActivate();
    // A font change marks the form changed, so the close below must ask a yes/no question.
    fm.bnAFontClick();
    MeddelandeLogg logg({svar});
    fm.bnStangClick();
    QCOMPARE(logg.rutor.size(), 1);
    QCOMPARE(logg.rutor[0].text, ' ' + HamtaText(txSparaAndringar));
    QCOMPARE(logg.rutor[0].flaggor, int(MB_ICONQUESTION) + MB_YESNO);
    const QString namn = FastPost(LasFil(UtskriftsformatFil())).text(8, 32);
    // Yes saves "DejaVu Sans"; no keeps "Courier New" from the installation, and memory must match
    // the file either way.
    QCOMPARE(namn, svar == ID_YES ? QString("DejaVu Sans") : QString("Courier New"));
    QCOMPARE(UtskriftsFormat.Skrivare[0].FontNamn, namn);
}

void TestUtskriftsformer::prtScrGridrubrikEnGang()
{
    TfmPrtScr fm;
    fm.Grid = NyttGrid(3);
    fm.liLista->addItems({"PERSONER", "Avdelning: A"});
    TextFilNamn = ut->filePath("grid.txt");
    fm.FormActivate();
    // Printing twice must add the grid heading to the list only once: two title items plus one
    // heading make 3.
    fm.bnUtskriftClick(fm.acFil);
    fm.bnUtskriftClick(fm.acFil);
    QCOMPARE(fm.liLista->count(), 3);

    const int medel = MedelTeckenBredd(UtSkarm);
    // Each column is padded to its width divided by the average character width, plus one; with an
    // average width of 6, "Id" takes 11 characters and "Namn" 34.
    const QString rubrik = QString("Id").leftJustified(60 / medel + 1) + QString("Namn").leftJustified(200 / medel + 1);
    QCOMPARE(fm.liLista->item(2)->text(), rubrik);
    const QStringList sida = Textsidor(TextFilNamn).value(0);
    const int v = VansterMarginal - 1;
    // The page holds the top margin lines, three list lines and three persons; lines are indented
    // by VansterMarginal - 1 blanks.
    QCOMPARE(sida.size(), ToppMarginal + 3 + 3);
    QCOMPARE(sida[ToppMarginal + 2], QString(v, ' ') + rubrik);
    QCOMPARE(sida[ToppMarginal + 3], QString(v, ' ') + QString("1").leftJustified(60 / medel + 1) +
                                         QString("Person 1").leftJustified(200 / medel + 1));
    // The progress bar ends at the number of grid rows printed.
    QCOMPARE(fm.gaProgress->value(), 3);
}

void TestUtskriftsformer::prtScrSidorMedRubrikrader_data()
{
    QTest::addColumn<int>("rubrikrader");
    QTest::newRow("one heading line") << 1;
    QTest::newRow("three heading lines") << 3;
    QTest::newRow("eight heading lines") << 8;
}

// Every full page holds exactly the lines that fit, heading lines counted,
// and the page number stands at column VansterMarginal + 70 of its first heading line.
void TestUtskriftsformer::prtScrSidorMedRubrikrader()
{
    QFETCH(int, rubrikrader);
    TfmPrtScr fm;
    // 150 persons force several pages whatever the number of heading lines.
    fm.Grid = NyttGrid(150);
    fm.liLista->addItem("LISTA");
    for (int i = 1; i < rubrikrader; ++i) fm.liLista->addItem("Rubrik " + QString::number(i));
    TextFilNamn = ut->filePath("sidor.txt");
    fm.FormActivate();
    fm.bnUtskriftClick(fm.acFil);

    const QList<QStringList> sidor = Textsidor(TextFilNamn);
    QVERIFY(sidor.size() > 1);
    int personer = 0;
    for (int s = 0; s < sidor.size(); ++s) {
        const QStringList &sida = sidor[s];
        // Every page but the last must be full; the last may be shorter.
        if (s < sidor.size() - 1) QCOMPARE(sida.size(), RaderPerSida);
        // The page number starts at column VansterMarginal + 70, 1-based, and the title "LISTA" is
        // repeated on each page.
        QCOMPARE(sida[ToppMarginal].mid(VansterMarginal + 70 - 1), QString::number(s + 1));
        QVERIFY(sida[ToppMarginal].mid(VansterMarginal - 1).startsWith("LISTA"));
        for (const QString &rad : sida)
            if (rad.contains("Person ")) ++personer;
    }
    // Counting lines that contain "Person " shows all 150 rows were printed.
    QCOMPARE(personer, 150);
}

void TestUtskriftsformer::prtScrBrettGrid_data()
{
    QTest::addColumn<int>("satt");
    QTest::newRow("printer PDF-fil") << int(UtSkrivare);
    QTest::newRow("text file") << int(UtTextfil);
}

// Every heading stands whole with a blank after it; a cell longer than its
// column is cut with a blank after it; what does not fit the line is cut
// at the printable edge (in the text file after its 120 characters).
void TestUtskriftsformer::prtScrBrettGrid()
{
    QFETCH(int, satt);
    // PdfOrdsidor needs the pdftotext tool to read words back from the PDF, so that row is skipped
    // without it.
    if (satt == UtSkrivare && QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    TfmPrtScr fm;
    fm.Grid = NyttBrettGrid();
    fm.liLista->addItem("ANKOMSTER");
    PdfFil = ut->filePath("brett.pdf");
    TextFilNamn = ut->filePath("brett.txt");
    fm.FormActivate();
    fm.bnUtskriftClick(satt == UtSkrivare ? fm.acSkrivare : fm.acFil);

    QStringList rubrik, rad1, rad2;
    if (satt == UtSkrivare) {
        const QList<PdfSida> sidor = PdfOrdsidor(PdfFil);
        QCOMPARE(sidor.size(), 1);
        const double kant = SkrivbarHogerkant();
        for (const PdfOrd &o : sidor[0].ord) {
            // 0.5 allows for rounding in the word positions read from the PDF.
            QVERIFY2(o.xMax <= kant + 0.5,
                     qPrintable(QString("%1 ends at %2, the edge is %3").arg(o.text).arg(o.xMax).arg(kant)));
            // The heading and data lines are found by their first word, then collected as whole
            // lines.
            if (o.text == Rubriker[0]) rubrik = PdfRad(sidor[0], o);
            if (o.text == "a1") rad1 = PdfRad(sidor[0], o);
            if (o.text == "b1") rad2 = PdfRad(sidor[0], o);
        }
        // The columns that fit line up under their headings.
        const auto vanster = [&](const QString &text) {
            for (const PdfOrd &o : sidor[0].ord)
                if (o.text == text) return o.xMin;
            return -1.0;
        };
        // Left edges of a data cell and its heading must match exactly, proving the columns line
        // up.
        QCOMPARE(vanster("b2"), vanster("Nummer"));
        QCOMPARE(vanster("b6"), vanster("Ankomstdatum"));
    } else {
        for (const QString &rad : Textsidor(TextFilNamn).value(0)) {
            // Splitting on blanks turns each text line into its cells, as long as no cell holds a
            // blank.
            const QStringList ord = rad.split(' ', Qt::SkipEmptyParts);
            if (ord.value(0) == Rubriker[0]) rubrik = ord;
            if (ord.value(0) == "a1") rad1 = ord;
            if (ord.value(0) == "b1") rad2 = ord;
        }
    }
    // Whole headings in order; past the edge the line ends, the last one maybe cut.
    QVERIFY2(rubrik.size() >= 5 && rubrik.size() < Rubriker.size(), qPrintable(rubrik.join('|')));
    for (int c = 0; c < rubrik.size() - 1; ++c) QCOMPARE(rubrik[c], Rubriker[c]);
    QVERIFY(Rubriker[rubrik.size() - 1].startsWith(rubrik.last()));
    // The fifth cell shows the long value cut to fit its column.
    QCOMPARE(rad1.mid(0, 5), QStringList({"a1", "a2", "a3", "a4", "Huvud"}));
    QVERIFY(rad2.size() >= rubrik.size() - 1);
    for (int c = 0; c < rubrik.size() - 1; ++c) QCOMPARE(rad2[c], QString("b%1").arg(c + 1));
}

void TestUtskriftsformer::prtScrUtanGrid()
{
    TfmPrtScr fm;
    // Without a grid the list lines are printed as they stand, blank items included.
    fm.liLista->addItems({"TJÄNSTLEDIGA", " ", " ", " ", " ", "Avdelning"});
    for (int i = 1; i <= 4; ++i) fm.liLista->addItem("Person " + QString::number(i));
    TextFilNamn = ut->filePath("lista.txt");
    fm.FormActivate();
    fm.bnUtskriftClick(fm.acFil);

    const QList<QStringList> sidor = Textsidor(TextFilNamn);
    QCOMPARE(sidor.size(), 1);
    const QStringList &sida = sidor[0];
    const QString v(VansterMarginal - 1, ' ');
    QCOMPARE(sida.size(), ToppMarginal + 6 + 4);
    // The title is padded to VansterMarginal + 69 characters, so the page number "1" lands at
    // column VansterMarginal + 70 as in the grid printouts.
    QCOMPARE(sida[ToppMarginal], (v + "TJÄNSTLEDIGA").leftJustified(VansterMarginal + 69) + "1");
    QCOMPARE(sida[ToppMarginal + 5], v + "Avdelning");
    QCOMPARE(sida.last(), v + "Person 4");
}

void TestUtskriftsformer::prtScrStoppadForhandsvisning()
{
    TfmUtskrift forhand;
    TfmPrtScr fm;
    // 300 rows are enough that the page view is stopped before all pages are printed.
    fm.Grid = NyttGrid(300);
    fm.liLista->addItem("LISTA");
    QList<bool> utdataPa;
    int kapslade = 0;
    DialogSkript skript([&](QDialog &d) {
        auto *f = qobject_cast<TfmUtskrift *>(&d);
        // Records whether any output action is enabled while a page is shown; all must be
        // disabled.
        utdataPa << (fm.acSkrivare->isEnabled() || fm.acSkarm->isEnabled() || fm.acFil->isEnabled() ||
                     fm.acAvsluta->isEnabled());
        // A second run asked for from inside the first starts nothing.
        const int sidor = AntalSidor;
        // A second printout requested from inside the first must not start: AntalSidor must not
        // change.
        fm.ValjUtskriftSatt(fm.acSkarm);
        fm.acSkrivare->trigger();
        if (AntalSidor != sidor) ++kapslade;
        // Closing on page 2 stops the printout; on page 1 the view moves on.
        if (AktuellSida == 2)
            f->acStangExecute();
        else
            f->tbNextClick();
        return f->result();
    });
    fm.FormActivate();
    fm.ValjUtskriftSatt(fm.acSkarm);

    QCOMPARE(AntalSidor, 2);
    // The screen file holds exactly the two printed pages, 12100 bytes each.
    QCOMPARE(QFileInfo(SkarmFilNamn()).size(), qint64(2 * 12100));
    QCOMPARE(utdataPa, QList<bool>({false, false}));
    QCOMPARE(kapslade, 0);
    // Once stopped, the form no longer prints and its output actions are enabled again.
    QVERIFY(!fm.Skriver());
    QVERIFY(fm.acSkarm->isEnabled());
    QVERIFY(fm.acAvsluta->isEnabled());
}

void TestUtskriftsformer::prtScrFilAvbruten()
{
    TfmSparaFil spara;
    TfmPrtScr fm;
    fm.liLista->addItems({"LISTA", "", "", "", "", "", "Rad"});
    // Every dialog is rejected, so choosing file output is cancelled at the save dialog.
    DialogSkript skript([](QDialog &) { return int(QDialog::Rejected); });
    fm.FormActivate();
    // A value NySida would not set, to show no page was written after the cancel.
    SidNr = -1;
    fm.ValjUtskriftSatt(fm.acFil);
    QVERIFY(TextFilNamn.isEmpty());
    QCOMPARE(SidNr, -1);
    // The file action stays enabled, so the user can try again after cancelling.
    QVERIFY(fm.acFil->isEnabled());
}

// The test class is declared in this .cpp file, so its moc output is included here.
QTEST_MAIN(TestUtskriftsformer)
#include "tst_utskriftsformer.moc"

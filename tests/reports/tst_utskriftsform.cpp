/*
 * Tests the shared print-run machinery in TUtskriftsform through TfmProvlista, a small subclass
 * whose SkrivPoster writes `antal` items of `block` lines each. Before each block (or each line
 * when `radvis` is set) it calls FNSidKontroll, and after each item it advances the progress bar
 * and calls the `efterPost` hook, which tests use to act in the middle of a run. Output goes to a
 * text file, the screen preview, or a PDF in a temporary directory set up in init. The tests read
 * the pages back and check page numbers, heading layout and date, the closing message, cancelling,
 * blocking a second run, failed starts, the save dialog, page breaks and font choice.
 */
#include "core/formkit/formstil.h"
#include "core/print/funkprn.h"
#include "core/forms/tfmsparafil.h"
#include "core/forms/tfmutskrift.h"
#include "core/settings/installningar.h"
#include "core/toolbox/ansi.h"
#include "reports/utskriftsform.h"
#include "tests/fixtures/testinstallation.h"
#include "tests/fixtures/utskriftsstod.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// A printout of numbered items, each a block of lines; the test looks in
// on the walk after each item.
class TfmProvlista : public TUtskriftsform {
public:
    // Constructs the form with the caption text 225 that appears in every page heading and the
    // object name "liSort" for the page buffer. The window title comes from text 220 through
    // SattTag, and FormCreate runs only after these are set.
    TfmProvlista() : TUtskriftsform(TypArbetslista, 225, "liSort")
    {
        setObjectName("fmProvlista");
        SattTag(this, 220);
        FormCreate();
    }

    // Number of items SkrivPoster writes; zero gives the heading-only page of tomtUrvalGerEnSida.
    int antal = 0;
    // Lines per item; FNSidKontroll is asked to keep this many lines on one page.
    int block = 1;
    bool radvis = false;  // one page check per line instead of one per block
    // Returned by SkrivSistaSidan; false lets a run leave out the trailing heading-only page.
    bool sistaSidan = true;
    // Called with the zero-based item index after each item, while the run is still active.
    std::function<void(int)> efterPost;
    // Counts calls to SkrivPoster, so tests can show that a run started once or not at all.
    int korningar = 0;

protected:
    int AntalPoster() override { return antal; }
    bool SkrivSistaSidan() const override { return sistaSidan; }

    // Returns the number of items finished; the closing message reports this count. The outer loop
    // stops once Avbryt is set, but the inner loop does not check it, so an item already started
    // is always counted.
    int SkrivPoster() override
    {
        ++korningar;
        int skrivna = 0;
        for (int i = 0; i < antal && !Avbryt; ++i) {
            if (!radvis) FNSidKontroll(block);
            for (int k = 0; k < block; ++k) {
                if (radvis) FNSidKontroll(1);
                LaggTillRad(PositionsText(VansterMarginal) + QString("Post %1.%2").arg(i + 1).arg(k + 1));
                // RadNr is advanced by hand after each line, since page checks rely on it.
                ++RadNr;
            }
            ++skrivna;
            PNSpeedBar(i + 1);
            if (efterPost) efterPost(i);
        }
        return skrivna;
    }
};

// Splits the pdftotext text of each PDF page into non-empty lines; callers skip the PDF case when
// pdftotext is missing.
QList<QStringList> PdfSidrader(const QString &pdf)
{
    QList<QStringList> sidor;
    for (const QString &d : PdfSidor(pdf)) sidor << d.split('\n', Qt::SkipEmptyParts);
    return sidor;
}

// Reads preview pages 1..AntalSidor from the screen output.
QList<QStringList> Skarmsidor()
{
    QList<QStringList> sidor;
    for (int s = 1; s <= AntalSidor; ++s) sidor << LasSkarmsida(s);
    return sidor;
}

// Collects the item lines written by SkrivPoster, in order, from all pages.
QStringList Poster(const QList<QStringList> &sidor)
{
    QStringList p;
    for (const QStringList &sida : sidor)
        for (const QString &rad : sida)
            if (rad.trimmed().startsWith("Post ")) p << rad.trimmed();
    return p;
}

}  // namespace

class TestUtskriftsform : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void formCreate();
    void sidnummerBorjarPaEtt_data();
    void sidnummerBorjarPaEtt();
    void rubrikdatumPaSvenska_data();
    void rubrikdatumPaSvenska();
    void enKorningAtGangen();
    void avbrytUnderKorning_data();
    void avbrytUnderKorning();
    void stoppadForhandsvisningGerIngaFlerSidor();
    void misslyckadStartStartarInget();
    void avbrutenFildialogStartarInget();
    void sparadialogenForeslarFormensNamn_data();
    void sparadialogenForeslarFormensNamn();
    void tomtUrvalGerEnSida();
    void blockSomInteRymsBorjarNySida();
    void sistaSidanUtanSidbrytning();
    void valjFont();

private:
    int PosterPerSida(int block) const;

    std::unique_ptr<TestInstallation> inst;
    std::unique_ptr<QTemporaryDir> ut;
};

void TestUtskriftsform::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    ut = std::make_unique<QTemporaryDir>();
    // The printer option writes PdfFil instead of a real printer, and every output file lives in
    // the temporary directory.
    SkrivarUrval = Skrivarurval::BaraPdf;
    TextFilNamn = ut->filePath("lista.txt");
    PdfFil = ut->filePath("lista.pdf");
    ComGlo.Namn = "Stadsbiblioteket";
    // Stores the library name in the settings so each heading starts with it.
    QVERIFY(LasSkrivComGlo(lsSkriv));
}

void TestUtskriftsform::cleanup()
{
    // Restores the globals changed in init, so state does not leak into later test programs.
    SkrivarUrval = Skrivarurval::Systemets;
    TextFilNamn.clear();
    PdfFil.clear();
    ut.reset();
    inst.reset();
}

int TestUtskriftsform::PosterPerSida(int block) const
{
    // Item blocks that fit below the heading, which takes ToppMarginal + 3 lines. For example,
    // with 60 lines per page and a top margin of 3, one-line items give (60 - 6) / 1 = 54 per
    // page, and 5-line blocks give 54 / 5 = 10.
    return (RaderPerSida - (ToppMarginal + 3)) / block;
}

void TestUtskriftsform::formCreate()
{
    TfmProvlista fm;
    QCOMPARE(fm.windowTitle(), HamtaText(220));
    QCOMPARE(fm.bnSkrivare->text(), HamtaText(54));
    QCOMPARE(fm.bnAvbrytUtskrift->text(), HamtaText(758));
    // The three output actions carry tags 1-3, and the font action reuses tag 2.
    QCOMPARE(HamtaTag(fm.acSkrivare), 1);
    QCOMPARE(HamtaTag(fm.acSkarm), 2);
    QCOMPARE(HamtaTag(fm.acFil), 3);
    QCOMPARE(HamtaTag(fm.acValjFont), 2);
    QCOMPARE(fm.acSkrivare->shortcuts(), QList<QKeySequence>({QKeySequence("Ctrl+P"), QKeySequence(Qt::Key_F12)}));
    QCOMPARE(fm.Sidbuffert->objectName(), QString("liSort"));
    QVERIFY(fm.Sidbuffert->isHidden());
    QVERIFY(!fm.acAvbrytUtskrift->isEnabled());
    QCOMPARE(fm.findChild<QAction *>("acAvsluta"), fm.acAvsluta);
}

void TestUtskriftsform::sidnummerBorjarPaEtt_data()
{
    QTest::addColumn<int>("satt");
    QTest::newRow("text file") << int(UtTextfil);
    QTest::newRow("screen preview") << int(UtSkarm);
    QTest::newRow("printer PDF-fil") << int(UtSkrivare);
}

void TestUtskriftsform::sidnummerBorjarPaEtt()
{
    QFETCH(int, satt);
    if (satt == UtSkrivare && QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    TfmProvlista fm;
    fm.FormActivate();
    QVERIFY(StartaUtskrift(TypArbetslista));
    // Two full pages plus three items, so the run must end on page 3.
    fm.antal = 2 * PosterPerSida(1) + 3;
    MeddelandeLogg logg;
    fm.bnUtskriftClick(satt == UtTextfil ? fm.acFil : satt == UtSkarm ? fm.acSkarm : fm.acSkrivare);

    QList<QStringList> sidor;
    if (satt == UtTextfil) {
        // The first page must not start with a form feed; only later pages do.
        QVERIFY(!LasFil(TextFilNamn).startsWith('\f'));
        sidor = Textsidor(TextFilNamn);
    } else if (satt == UtSkarm) {
        sidor = Skarmsidor();
    } else {
        sidor = PdfSidrader(PdfFil);
    }
    QCOMPARE(sidor.size(), 3);
    for (int s = 0; s < 3; ++s) {
        // The pdf text has no blank top lines; the others start with the top margin.
        const QString rubrik = satt == UtSkrivare ? sidor[s][0] : sidor[s][ToppMarginal];
        QVERIFY2(rubrik.trimmed().startsWith("Stadsbiblioteket"), qPrintable(rubrik));
        QVERIFY(rubrik.contains(HamtaText(225)));
        QVERIFY2(rubrik.trimmed().endsWith(' ' + QString::number(s + 1)), qPrintable(rubrik));
    }
    if (satt == UtTextfil) {
        const QString rubrik = sidor[0][ToppMarginal];
        QCOMPARE(rubrik.mid(VansterMarginal - 1, 32), QString("Stadsbiblioteket").leftJustified(31) + ' ');
        QCOMPARE(rubrik.mid(VansterMarginal + 70 - 1), QString("1"));
        // The date line is indented VansterMarginal + 31, which puts the date under the end of the
        // 31-wide name field.
        QCOMPARE(sidor[0][ToppMarginal + 1].size() - sidor[0][ToppMarginal + 1].trimmed().size(), VansterMarginal + 31);
    }
    QCOMPARE(Poster(sidor).size(), fm.antal);
    QCOMPARE(logg.rutor.size(), 1);
    // Exactly one information box, reporting the number of items with text 222.
    QCOMPARE(logg.rutor[0].text, ' ' + QString::number(fm.antal) + ' ' + HamtaText(222));
    QCOMPARE(logg.rutor[0].flaggor, int(MB_ICONINFORMATION) + MB_OK);
}

void TestUtskriftsform::rubrikdatumPaSvenska_data()
{
    QTest::addColumn<int>("satt");
    QTest::addColumn<QLocale>("lokal");
    const QLocale engelska(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("text file, English machine") << int(UtTextfil) << engelska;
    QTest::newRow("text file, German machine") << int(UtTextfil) << QLocale(QLocale::German, QLocale::Germany);
    QTest::newRow("printer PDF-fil, English machine") << int(UtSkrivare) << engelska;
}

// The heading's date reads the same on every machine.
void TestUtskriftsform::rubrikdatumPaSvenska()
{
    QFETCH(int, satt);
    QFETCH(QLocale, lokal);
    if (satt == UtSkrivare && QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const QLocale forra;
    // The locale is restored right after printing and before the checks, so a failing check cannot
    // leave it changed.
    QLocale::setDefault(lokal);
    TfmProvlista fm;
    fm.FormActivate();
    fm.antal = 1;
    MeddelandeLogg logg;
    fm.bnUtskriftClick(satt == UtTextfil ? fm.acFil : fm.acSkrivare);
    QLocale::setDefault(forra);
    const QString idag = QDate::currentDate().toString(u"yyyy-MM-dd");
    const QStringList sida = satt == UtTextfil ? Textsidor(TextFilNamn).value(0) : PdfSidrader(PdfFil).value(0);
    const QString datumrad = sida.value(satt == UtTextfil ? ToppMarginal + 1 : 1);
    QCOMPARE(datumrad.trimmed(), idag);
}

void TestUtskriftsform::enKorningAtGangen()
{
    TfmSparaFil spara;
    TfmProvlista fm;
    fm.FormActivate();
    fm.antal = 5;
    QSignalSpy stangd(&fm, &QDialog::finished);
    QList<bool> paUnder;
    int dialoger = 0;
    DialogSkript skript([&](QDialog &) {
        ++dialoger;
        return int(QDialog::Rejected);
    });
    // Mid-run, after item 2, the hook records which actions are enabled, then tries to start a
    // screen run, change the output, print, quit and reject the dialog. None of these may open a
    // dialog, close the form or start a second run.
    fm.efterPost = [&](int i) {
        if (i != 1) return;
        paUnder = {fm.acSkrivare->isEnabled(), fm.acSkarm->isEnabled(), fm.acFil->isEnabled(),
                   fm.acValjSkrivare->isEnabled(), fm.acValjFont->isEnabled(), fm.acAvsluta->isEnabled(),
                   fm.acAvbrytUtskrift->isEnabled()};
        fm.bnUtskriftClick(fm.acSkarm);
        fm.ValjUtskriftSatt(fm.acFil);
        fm.acSkrivare->trigger();
        fm.acAvsluta->trigger();
        fm.reject();
    };
    MeddelandeLogg logg;
    fm.bnUtskriftClick(fm.acFil);

    QCOMPARE(fm.korningar, 1);
    QCOMPARE(dialoger, 0);
    QCOMPARE(stangd.count(), 0);
    // While running, only the cancel action is enabled; afterwards the state is reversed.
    QCOMPARE(paUnder, QList<bool>({false, false, false, false, false, false, true}));
    QVERIFY(!fm.Skriver());
    for (QAction *a : {fm.acSkrivare, fm.acSkarm, fm.acFil, fm.acValjSkrivare, fm.acValjFont, fm.acAvsluta})
        QVERIFY(a->isEnabled());
    QVERIFY(!fm.acAvbrytUtskrift->isEnabled());
    QCOMPARE(Poster(Textsidor(TextFilNamn)).size(), 5);
    QCOMPARE(logg.rutor.size(), 1);
}

void TestUtskriftsform::avbrytUnderKorning_data()
{
    QTest::addColumn<int>("svar");
    QTest::newRow("yes stops the run") << int(ID_YES);
    QTest::newRow("no goes on") << int(ID_NO);
}

// Cancelled on page 2: page 1 is out, page 2 is not, and the count says
// how many items were printed.
void TestUtskriftsform::avbrytUnderKorning()
{
    QFETCH(int, svar);
    TfmProvlista fm;
    fm.FormActivate();
    QVERIFY(StartaUtskrift(TypArbetslista));
    const int perSida = PosterPerSida(1);
    // Cancel after item index perSida + 2, which is an item on page 2.
    const int avbryt = perSida + 2;
    fm.antal = 3 * perSida;
    // The log answers the yes/no question with the row's value.
    MeddelandeLogg logg({svar});
    fm.efterPost = [&](int i) {
        if (i == avbryt) fm.bnAvbrytUtskriftClick();
    };
    fm.bnUtskriftClick(fm.acFil);

    QCOMPARE(logg.rutor[0].text, ' ' + HamtaText(82));
    QCOMPARE(logg.rutor[0].flaggor, int(MB_ICONQUESTION) + MB_YESNO);
    const QList<QStringList> sidor = Textsidor(TextFilNamn);
    if (svar == ID_YES) {
        QCOMPARE(sidor.size(), 1);
        QCOMPARE(Poster(sidor).size(), perSida);
        // On yes only page 1 is written, yet the message counts avbryt + 1 items, because the
        // cancelled item is counted before the loop stops.
        QCOMPARE(logg.rutor[1].text, ' ' + QString::number(avbryt + 1) + ' ' + HamtaText(222));
    } else {
        QCOMPARE(sidor.size(), 3);
        QCOMPARE(Poster(sidor).size(), fm.antal);
        QCOMPARE(logg.rutor[1].text, ' ' + QString::number(fm.antal) + ' ' + HamtaText(222));
    }
    QVERIFY(!fm.acAvbrytUtskrift->isEnabled());
}

// One item longer than a page, checked line by line: the stop on page 2
// comes in the middle of it, and the rest of it outputs no page.
void TestUtskriftsform::stoppadForhandsvisningGerIngaFlerSidor()
{
    TfmUtskrift forhand;
    TfmProvlista fm;
    fm.FormActivate();
    fm.antal = 2;
    fm.radvis = true;
    // One item of four pages' worth of lines, checked line by line, so the stop on page 2 lands
    // inside the item.
    fm.block = 4 * RaderPerSida;
    int visningar = 0;
    DialogSkript skript([&](QDialog &d) {
        auto *f = qobject_cast<TfmUtskrift *>(&d);
        ++visningar;
        // The preview script closes on page 2 and moves to the next page otherwise, so exactly two
        // previews are shown.
        if (AktuellSida == 2)
            f->acStangExecute();
        else
            f->tbNextClick();
        return f->result();
    });
    MeddelandeLogg logg;
    fm.bnUtskriftClick(fm.acSkarm);
    QCOMPARE(visningar, 2);
    QCOMPARE(AntalSidor, 2);
    // The screen file holds exactly two pages of output and nothing after the stop.
    QCOMPARE(QFileInfo(SkarmFilNamn()).size(), qint64(2 * 12100));
    QCOMPARE(logg.rutor.size(), 1);
    QCOMPARE(logg.rutor[0].text, " 1 " + HamtaText(222));
}

void TestUtskriftsform::misslyckadStartStartarInget()
{
    TfmProvlista fm;
    fm.FormActivate();
    // Set after FormActivate so the run fails at start with the no-printer message.
    SkrivarUrval = Skrivarurval::Inga;
    fm.antal = 3;
    MeddelandeLogg logg;
    fm.bnUtskriftClick(fm.acFil);
    QCOMPARE(fm.korningar, 0);
    QCOMPARE(logg.rutor.size(), 1);
    QCOMPARE(logg.rutor[0].text, ' ' + HamtaText(txIngenSkrivare));
    // No output file is created and the form is left ready for another run.
    QVERIFY(!QFile::exists(TextFilNamn));
    QVERIFY(fm.acFil->isEnabled());
    QVERIFY(!fm.Skriver());
}

void TestUtskriftsform::avbrutenFildialogStartarInget()
{
    TfmSparaFil spara;
    TfmProvlista fm;
    fm.FormActivate();
    fm.antal = 3;
    // An empty file name makes choosing file output open the save dialog, which the script
    // rejects.
    TextFilNamn.clear();
    DialogSkript skript([](QDialog &) { return int(QDialog::Rejected); });
    MeddelandeLogg logg;
    fm.ValjUtskriftSatt(fm.acFil);
    QCOMPARE(fm.korningar, 0);
    QVERIFY(logg.rutor.isEmpty());
    QVERIFY(TextFilNamn.isEmpty());
    QVERIFY(fm.acFil->isEnabled());
}

void TestUtskriftsform::sparadialogenForeslarFormensNamn_data()
{
    QTest::addColumn<bool>("pdf");
    QTest::newRow("text file") << false;
    QTest::newRow("printer PDF-fil") << true;
}

// The save dialog proposes the printout's caption; the user only presses Save.
void TestUtskriftsform::sparadialogenForeslarFormensNamn()
{
    QFETCH(bool, pdf);
    TfmSparaFil spara;
    TfmProvlista fm;
    fm.FormActivate();
    fm.antal = 2;
    TextFilNamn.clear();
    PdfFil.clear();
    QStringList foreslagna;
    DialogSkript skript([&](QDialog &d) {
        auto *f = qobject_cast<QFileDialog *>(&d);
        auto *falt = f ? f->findChild<QLineEdit *>("fileNameEdit") : nullptr;
        auto *knappar = f ? f->findChild<QDialogButtonBox *>("buttonBox") : nullptr;
        // Rejects if the file dialog's widgets are not found by name, which makes the test fail on
        // the proposed-name check.
        if (!falt || !knappar || !knappar->button(QDialogButtonBox::Save)) return int(QDialog::Rejected);
        foreslagna << falt->text();
        knappar->button(QDialogButtonBox::Save)->click();
        return f->result();
    });
    MeddelandeLogg logg;
    if (pdf)
        fm.acSkrivare->trigger();
    else
        fm.acFil->trigger();
    // The proposed file is the form's title text plus the extension, saved in the local folder.
    const QString fil = HamtaText(220) + (pdf ? ".pdf" : ".txt");
    QCOMPARE(foreslagna, QStringList{fil});
    QCOMPARE(fm.korningar, 1);
    const QByteArray skrivet = LasFil(HamtaKatalog(kgLokala) + fil);
    if (pdf)
        QVERIFY(skrivet.startsWith("%PDF-"));
    else
        QCOMPARE(Poster(Textsidor(HamtaKatalog(kgLokala) + fil)).size(), 2);
}

void TestUtskriftsform::tomtUrvalGerEnSida()
{
    TfmProvlista fm;
    fm.FormActivate();
    MeddelandeLogg logg;
    fm.bnUtskriftClick(fm.acFil);
    const QList<QStringList> sidor = Textsidor(TextFilNamn);
    QCOMPARE(sidor.size(), 1);
    // An empty run still writes one page holding only the heading and reports 0 items.
    QCOMPARE(sidor[0].size(), ToppMarginal + 3);
    QCOMPARE(logg.rutor[0].text, " 0 " + HamtaText(222));
}

void TestUtskriftsform::blockSomInteRymsBorjarNySida()
{
    TfmProvlista fm;
    fm.FormActivate();
    QVERIFY(StartaUtskrift(TypArbetslista));
    fm.block = 5;
    // One 5-line block more than a page holds, so the last block must move to page 2.
    fm.antal = PosterPerSida(5) + 1;
    MeddelandeLogg logg;
    fm.bnUtskriftClick(fm.acFil);
    const QList<QStringList> sidor = Textsidor(TextFilNamn);
    QCOMPARE(sidor.size(), 2);
    QCOMPARE(sidor[1].size(), ToppMarginal + 3 + 5);
    QVERIFY(sidor[1][ToppMarginal].trimmed().endsWith(" 2"));
    QCOMPARE(sidor[1][ToppMarginal + 3].trimmed(), QString("Post %1.1").arg(fm.antal));
    // After the run RadNr stands just past that block on page 2.
    QCOMPARE(RadNr, ToppMarginal + 3 + 5);
}

// A page per item, as the journal list's switch gives: every item ends
// with a page break, so the page left over holds only a heading.
void TestUtskriftsform::sistaSidanUtanSidbrytning()
{
    TfmProvlista fm;
    fm.FormActivate();
    fm.antal = 2;
    fm.sistaSidan = false;
    // The hook forces a page break after each item and prints a fresh heading, so the run ends
    // with a page that has only a heading. SkrivSistaSidan returns false, so that page is left
    // out, giving two pages.
    fm.efterPost = [&](int) {
        QStringList sida;
        for (int i = 0; i < fm.Sidbuffert->count(); ++i) sida << fm.Sidbuffert->item(i)->text();
        // NySida returning 1 stops the run.
        Avbryt = NySida(UtskriftSatt, sida) == 1;
        fm.PNORub();
    };
    MeddelandeLogg logg;
    fm.bnUtskriftClick(fm.acFil);
    const QList<QStringList> sidor = Textsidor(TextFilNamn);
    QCOMPARE(sidor.size(), 2);
    QCOMPARE(Poster(sidor), QStringList({"Post 1.1", "Post 2.1"}));
}

void TestUtskriftsform::valjFont()
{
    TfmProvlista fm;
    fm.FormActivate();
    DialogSkript skript([](QDialog &d) {
        // The script sets the font on whatever dialog it gets, but accepts only the one named
        // "FontDialog1".
        d.setProperty("currentFont", QFont("DejaVu Serif", 13));
        return d.objectName() == "FontDialog1" ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    fm.acValjFont->trigger();
    QCOMPARE(UtskriftsFont.family(), QString("DejaVu Serif"));
    QCOMPARE(UtskriftsFont.pointSize(), 13);
}

QTEST_MAIN(TestUtskriftsform)
#include "tst_utskriftsform.moc"

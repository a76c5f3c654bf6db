/*
 * Tests the dialog that edits one arrival record, the global AnkomstPost, for journal TsId, and
 * the claim registration it can start when saving. init builds a fresh installation, maps supplier
 * slot 1 to the field that holds claim templates, resets AnkomstPost to an unarrived issue and
 * creates the dialog. The dialog's tag carries its mode: showing or activating it sets alAvbruten,
 * and only a save that passes every field check puts back alNy or alAndra and writes the edits
 * into AnkomstPost. Claim letters are replaced by Brevskrivare, which records the temporary
 * PRELREKL row that exists while the letter is asked for. The tests then check that the row and
 * its lock file are gone afterwards.
 */
#include "core/data/dbanrop.h"
#include "core/data/kopplade.h"
#include "core/formkit/formstil.h"
#include "core/print/funkprn.h"
#include "core/serials/ankomstlista.h"
#include "core/settings/deffiler.h"
#include "core/settings/globaler.h"
#include "core/toolbox/datumrutiner.h"
#include "core/users/behorighet.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"
#include "workflow/ankomstregistrering.h"
#include "workflow/enskildreklamation.h"
#include "workflow/tfmandraankom.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// The journal id on the dialog and at the start of every recorded claim row; the claim rows also
// show it as their TsId field.
const QString TsId = "12";
constexpr int LvMallfalt = fLvReg::F5;  // the supplier field that slot 1 maps to here

// The journal's supplier, whose slot-1 field holds the claim templates.
void LaggTillLeverantor(const QString &mallar)
{
    // The template list goes into F5, the field that init maps to supplier slot 1. With "3,4", a
    // first claim uses template 3 and a repeat claim uses template 4 (see reklamationsrad_data).
    LaggTill(Leverantor{.LvId = "LV1", .Namn = "Leverantören AB", .F5 = mallar});
    LaggTill(TidskriftsLeverantor{.TsId = TsId, .LvId = "LV1"});
}

// An issue that has not arrived: 1 copy expected, none come.
TAnkomstPost Nummer(const QString &nr = "3")
{
    TAnkomstPost p;
    // A row number the dialog does not show; lagrarPosten checks that it survives a save.
    p.RadNr = 4;
    p.Ar = "2024";
    // Volume "12" and issue "3" form the claim key "12:3" seen in every claim row.
    p.Volym = "12";
    p.Nummer = nr;
    p.VolPerAr = "1";
    p.NrPerVol = "12";
    // One expected and none arrived gives the copy field "0/1" in the claim row.
    p.ExForvantade = "1";
    p.ExAnkomna = "0";
    p.ExRetur = "0";
    p.Status = "0";
    p.ExAnkomnaLaddade = "0";
    p.Andrad = "0";
    p.ReklMarke = "0";
    return p;
}

// A claim letter that records the temporary row it was asked for.
struct Brevskrivare {
    // The value handed back to the claim code: true means the letter was made, false means it was
    // not.
    bool svar = true;
    QStringList rader;  // the last PRELREKL.DB row at each call
    // Set if the PRELREKL lock file existed during any call.
    bool sparrad = false;
    void registrera()
    {
        // The hook runs while the claim is being made. It takes the last PRELREKL row and stores
        // the journal id followed by the fields LopNr through MallNr, joined with "|". For a first
        // claim that gives "12|1|LV1|12|12:3||0/1|3".
        SattEnskildReklamation([this](const QString &tsId) {
            TPost p;
            SistaPost(tbPrelRekl, ixPrimar, p);
            QStringList f{tsId};
            for (int i = fPrelRekl::LopNr; i <= fPrelRekl::MallNr; ++i) f << p[i];
            rader << f.join('|');
            sparrad = sparrad || QFile::exists(SparrfilNamn(tbPrelRekl));
            return svar;
        });
    }
};

}  // namespace

class TestAndraAnKom : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void visarPosten_data();
    void visarPosten();
    void stangLamnarTagNoll_data();
    void stangLamnarTagNoll();
    void avbrytVisarPostenIgen();
    void faltkontroll_data();
    void faltkontroll();
    void felaktigtVardeSkriverInget_data();
    void felaktigtVardeSkriverInget();
    void lagrarPosten();
    void datumSatt_data();
    void datumSatt();
    void returFlyttarFokus();
    void kortkommando();
    void kopieraOchKlistra();
    void skrivUtOchHjalp();

    void reklamationVidOk_data();
    void reklamationVidOk();
    void behorighetSaknas();
    void delvisLevereradBehallerDatum();
    void reklamationsrad_data();
    void reklamationsrad();
    void lopnummerUnderSparr();

private:
    std::unique_ptr<TestInstallation> inst;
    std::unique_ptr<TfmAndraAnKom> dlg;
    QTemporaryDir ut;
};

void TestAndraAnKom::initTestCase()
{
    // With PDF-only output, bnSkrivUtClick writes to PdfFil instead of a printer.
    SkrivarUrval = Skrivarurval::BaraPdf;
}

void TestAndraAnKom::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    // Cleared before slot 1 is set, so only slot 1 is mapped while the test runs.
    KopplingLv = TKoppling{};
    KopplingLv[1] = LvMallfalt;
    // Every test starts from issue "3" of volume 12, whatever an earlier test saved into the
    // global record.
    AnkomstPost = Nummer();
    // The dialog is created only after the globals are in place, and it is bound to the test
    // journal.
    dlg = std::make_unique<TfmAndraAnKom>();
    dlg->TsId = TsId;
}

void TestAndraAnKom::cleanup()
{
    // The dialog goes before the hook, the rights, the slot map and PdfFil are reset, and the
    // installation is dropped last.
    dlg.reset();
    SattEnskildReklamation({});
    Rattighetskontroll = false;
    Behorighet.clear();
    KopplingLv = TKoppling{};
    PdfFil.clear();
    inst.reset();
}

void TestAndraAnKom::visarPosten_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("visas");
    // Stored status "0" shows as empty, "1" as "Utgår" and "2" as "Rekl".
    QTest::newRow("open") << "0" << "";
    QTest::newRow("discontinued") << "1" << "Utgår";
    QTest::newRow("claimed") << "2" << "Rekl";
}

void TestAndraAnKom::visarPosten()
{
    QFETCH(QString, status);
    QFETCH(QString, visas);
    AnkomstPost.Status = status;
    // The trailing blanks of the stored issue are not shown: the edit reads "3/4".
    AnkomstPost.Nummer = "3/4      ";
    AnkomstPost.BevText = "ring förlaget";
    SattTag(dlg.get(), alAndra);
    dlg->FormActivate();
    // Activating the dialog resets its tag to alAvbruten, so it reports a cancel until a save
    // succeeds.
    QCOMPARE(HamtaTag(dlg.get()), alAvbruten);
    QCOMPARE(dlg->Edit[3]->text(), QString("3/4"));
    QCOMPARE(dlg->Edit[1]->text(), QString("2024"));
    QCOMPARE(dlg->Edit[11]->text(), QString("ring förlaget"));
    QCOMPARE(dlg->Edit[10]->text(), visas);
    QCOMPARE(dlg->focusWidget(), dlg->Edit[1]);
    QCOMPARE(dlg->windowTitle(), QString("Ankomster"));
    QCOMPARE(dlg->Label[1]->text(), QString("År"));
    QCOMPARE(dlg->Label[12]->text(), QString("Datum"));
    // Each edit carries its own index as its tag.
    QCOMPARE(HamtaTag(dlg->Edit[12]), 12);
    QCOMPARE(dlg->bnOk->text(), QString("Spara"));
    // Paste stays disabled until something has been copied (see kopieraOchKlistra).
    QVERIFY(!dlg->bnPast->isEnabled());
}

void TestAndraAnKom::stangLamnarTagNoll_data()
{
    QTest::addColumn<int>("lage");
    QTest::newRow("new row") << int(alNy);
    QTest::newRow("change") << int(alAndra);
}

void TestAndraAnKom::stangLamnarTagNoll()
{
    QFETCH(int, lage);
    const TAnkomstPost fore = AnkomstPost;
    SattTag(dlg.get(), lage);
    dlg->show();
    QCOMPARE(HamtaTag(dlg.get()), alAvbruten);
    dlg->Edit[3]->setText("9");
    // Closing hides the dialog as rejected, keeps alAvbruten and leaves the typed "9" out of
    // AnkomstPost.
    dlg->bnStang->click();
    QVERIFY(!dlg->isVisible());
    QCOMPARE(HamtaTag(dlg.get()), alAvbruten);
    QCOMPARE(dlg->result(), int(QDialog::Rejected));
    QCOMPARE(AnkomstPost.Nummer, fore.Nummer);

    SattTag(dlg.get(), lage);
    dlg->show();
    dlg->Edit[3]->setText("9");
    // A save that passes the checks accepts the dialog, puts the mode back into the tag and writes
    // the issue.
    dlg->bnOkClick();
    QCOMPARE(HamtaTag(dlg.get()), lage);
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
    QCOMPARE(AnkomstPost.Nummer, QString("9"));
}

void TestAndraAnKom::avbrytVisarPostenIgen()
{
    SattTag(dlg.get(), alAndra);
    dlg->FormActivate();
    dlg->Edit[2]->setText("99");
    dlg->Edit[10]->setText("Rekl");
    // Avbryt reloads the edits from AnkomstPost: volume "12" comes back and status "0" shows as
    // empty.
    dlg->bnAvbrytClick();
    QCOMPARE(dlg->Edit[2]->text(), QString("12"));
    QCOMPARE(dlg->Edit[10]->text(), QString());
    // Discarding the typing keeps the mode: saving afterwards still applies.
    dlg->bnOkClick();
    QCOMPARE(HamtaTag(dlg.get()), alAndra);
}

void TestAndraAnKom::faltkontroll_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("varde");
    QTest::addColumn<bool>("godkand");
    // Year must be four digits from 1985 to 2050. Volume 0 fails while 1 and 99999 pass. Dates are
    // YYYYMMDD, valid, and no earlier than 19850101 (20500101 passes, month 13 fails). Volumes per
    // year run from 1 to 511. Copy counts must be whole numbers, not negative. Status accepts
    // empty, "Rekl" or "Utgår" in any case.
    QTest::newRow("year 1984") << 1 << "1984" << false;
    QTest::newRow("year 1985") << 1 << "1985" << true;
    QTest::newRow("year 2050") << 1 << "2050" << true;
    QTest::newRow("year 2051") << 1 << "2051" << false;
    QTest::newRow("year empty") << 1 << "" << false;
    QTest::newRow("year with letters") << 1 << "20x4" << false;
    QTest::newRow("volume 0") << 2 << "0" << false;
    QTest::newRow("volume 1") << 2 << "1" << true;
    QTest::newRow("volume 99999") << 2 << "99999" << true;
    QTest::newRow("issue is free text") << 3 << "3/4 extra" << true;
    QTest::newRow("arrival date empty") << 4 << "" << true;
    QTest::newRow("arrival date 19841231") << 4 << "19841231" << false;
    QTest::newRow("arrival date 20500101") << 4 << "20500101" << true;
    QTest::newRow("arrival date month 13") << 4 << "20241301" << false;
    QTest::newRow("arrival date short") << 4 << "202401" << false;
    QTest::newRow("volumes per year 0") << 5 << "0" << false;
    QTest::newRow("volumes per year 511") << 5 << "511" << true;
    QTest::newRow("volumes per year 512") << 5 << "512" << false;
    QTest::newRow("issues per volume 12") << 6 << "12" << true;
    QTest::newRow("expected copies 0") << 7 << "0" << true;
    QTest::newRow("arrived copies 0") << 8 << "0" << true;
    QTest::newRow("returned copies 0") << 9 << "0" << true;
    QTest::newRow("returned copies 999") << 9 << "999" << true;
    QTest::newRow("copies negative") << 8 << "-1" << false;
    QTest::newRow("copies decimal") << 7 << "1,5" << false;
    QTest::newRow("status empty") << 10 << "" << true;
    QTest::newRow("status claimed") << 10 << "Rekl" << true;
    QTest::newRow("status discontinued, any case") << 10 << "UTGÅR" << true;
    QTest::newRow("status unknown") << 10 << "x" << false;
    QTest::newRow("watch text") << 11 << "vad som helst" << true;
    QTest::newRow("watch date 20051232") << 12 << "20051232" << false;
    QTest::newRow("watch date empty") << 12 << "" << true;
}

void TestAndraAnKom::faltkontroll()
{
    QFETCH(int, tag);
    QFETCH(QString, varde);
    QFETCH(bool, godkand);
    MeddelandeLogg logg;
    dlg->FormActivate();
    QLineEdit *edit = dlg->Edit[tag];
    edit->setText(varde);
    // Focus moves on first, as when the user leaves the field: tag 12 wraps to edit 1. A rejected
    // value must pull focus back to the checked edit.
    dlg->Edit[tag % 12 + 1]->setFocus();
    QCOMPARE(dlg->Edit1Exit(edit), godkand);
    if (godkand) {
        QCOMPARE(logg.rutor.size(), 0);
        QCOMPARE(dlg->focusWidget(), dlg->Edit[tag % 12 + 1]);
    } else {
        QCOMPARE(logg.rutor.size(), 1);
        QCOMPARE(logg.rutor[0].text, QString(" Felaktigt värde."));
        // Errors use a stop icon with an OK button.
        QCOMPARE(logg.rutor[0].flaggor, int(MB_ICONSTOP) + int(MB_OK));
        QCOMPARE(dlg->focusWidget(), edit);
    }
}

void TestAndraAnKom::felaktigtVardeSkriverInget_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("varde");
    QTest::newRow("year 1984") << 1 << "1984";
    QTest::newRow("year 2051") << 1 << "2051";
    QTest::newRow("volume 0") << 2 << "0";
    QTest::newRow("arrival date outside the range") << 4 << "20510101";
    QTest::newRow("unknown status") << 10 << "Klar";
}

void TestAndraAnKom::felaktigtVardeSkriverInget()
{
    QFETCH(int, tag);
    QFETCH(QString, varde);
    MeddelandeLogg logg;
    SattTag(dlg.get(), alAndra);
    dlg->show();
    // A valid change that must not be saved: after the error, AnkomstPost.Nummer is still "3", the
    // tag stays alAvbruten and no claim row is written.
    dlg->Edit[3]->setText("7");
    dlg->Edit[tag]->setText(varde);
    dlg->bnOkClick();
    QCOMPARE(logg.rutor.size(), 1);
    QCOMPARE(logg.rutor[0].text, QString(" Felaktigt värde."));
    QCOMPARE(dlg->focusWidget(), dlg->Edit[tag]);
    QVERIFY(dlg->isVisible());
    QCOMPARE(HamtaTag(dlg.get()), alAvbruten);
    QCOMPARE(AnkomstPost.Nummer, QString("3"));
    QCOMPARE(AntalPoster(tbPrelRekl), 0);
}

void TestAndraAnKom::lagrarPosten()
{
    SattTag(dlg.get(), alNy);
    dlg->FormActivate();
    // The status "Utgår" is stored as "1", and the watch text loses its trailing blanks.
    const QStringList varden{"2025", "13", "1/2", "20250115", "2", "6", "3", "0", "0", "Utgår",
                             "bevaka  ", "20250201"};
    for (int k = 1; k <= 12; ++k) dlg->Edit[k]->setText(varden[k - 1]);
    dlg->bnOkClick();
    QCOMPARE(HamtaTag(dlg.get()), alNy);
    const TAnkomstPost &p = AnkomstPost;
    QCOMPARE(QStringList({p.Ar, p.Volym, p.Nummer, p.AnkDatum, p.VolPerAr, p.NrPerVol, p.ExForvantade,
                          p.ExAnkomna, p.ExRetur, p.Status, p.BevText, p.BevDatum}),
             QStringList({"2025", "13", "1/2", "20250115", "2", "6", "3", "0", "0", "1", "bevaka", "20250201"}));
    // Fields the dialog does not show stay as they were.
    QCOMPARE(p.RadNr, 4);
    QCOMPARE(p.ReklMarke, QString("0"));

    SattTag(dlg.get(), alAndra);
    dlg->FormActivate();
    // An empty status is stored as "0".
    dlg->Edit[10]->clear();
    dlg->bnOkClick();
    QCOMPARE(AnkomstPost.Status, QString("0"));
    // The watch text edit holds at most 55 characters and the issue edit 9.
    QCOMPARE(dlg->Edit[11]->maxLength(), 55);
    QCOMPARE(dlg->Edit[3]->maxLength(), 9);
}

void TestAndraAnKom::datumSatt_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("sparat");
    QTest::addColumn<bool>("vagras");
    QTest::newRow("arrival date empty") << 4 << "" << false;
    QTest::newRow("arrival date set") << 4 << "20240105" << true;
    QTest::newRow("watch date empty") << 12 << "" << false;
    QTest::newRow("watch date set") << 12 << "20240301" << true;
}

void TestAndraAnKom::datumSatt()
{
    QFETCH(int, tag);
    QFETCH(QString, sparat);
    QFETCH(bool, vagras);
    (tag == 4 ? AnkomstPost.AnkDatum : AnkomstPost.BevDatum) = sparat;
    MeddelandeLogg logg;
    dlg->FormActivate();
    dlg->Edit[tag]->setFocus();
    // DatumSatt puts today's date only into an empty date field. A field already set is refused
    // with one message and keeps its value. Focus stays in the field in both cases.
    dlg->DatumSatt();
    if (vagras) {
        QCOMPARE(logg.rutor.size(), 1);
        QCOMPARE(logg.rutor[0].text, QString(" Uppgiften är redan registrerad."));
        QCOMPARE(dlg->Edit[tag]->text(), sparat);
    } else {
        QCOMPARE(logg.rutor.size(), 0);
        QCOMPARE(dlg->Edit[tag]->text(), DagensDatum());
    }
    QCOMPARE(dlg->focusWidget(), dlg->Edit[tag]);
    // Elsewhere the action changes nothing.
    dlg->Edit[3]->setFocus();
    dlg->DatumSatt();
    QCOMPARE(dlg->Edit[3]->text(), QString("3"));
}

void TestAndraAnKom::returFlyttarFokus()
{
    dlg->FormActivate();
    // Return moves focus to the next edit, and from edit 12 it wraps to edit 1.
    dlg->Edit1KeyPress(dlg->Edit[5]);
    QCOMPARE(dlg->focusWidget(), dlg->Edit[6]);
    dlg->Edit1KeyPress(dlg->Edit[12]);
    QCOMPARE(dlg->focusWidget(), dlg->Edit[1]);
}

void TestAndraAnKom::kortkommando()
{
    MeddelandeLogg logg;
    dlg->show();
    dlg->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    dlg->Edit[4]->setFocus();
    // Ctrl+D fills today's date into the empty arrival date.
    QTest::keyClick(dlg->Edit[4], Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(dlg->Edit[4]->text(), DagensDatum());
    // Ctrl+Z is the form's discard, not the edit's undo.
    QTest::keyClick(dlg->Edit[4], Qt::Key_Z, Qt::ControlModifier);
    // The discard reloads the record, whose arrival date is empty.
    QCOMPARE(dlg->Edit[4]->text(), QString());
    QTest::keyClick(dlg->Edit[1], Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), dlg->Edit[2]);
    QCOMPARE(logg.rutor.size(), 0);

    // Leaving a field with a bad value brings one error and the focus back.
    dlg->Edit[2]->setText("0");
    QTest::keyClick(dlg->Edit[2], Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dlg->Edit[3]);
    // The check on leaving runs only when events are processed: one error follows and focus
    // returns to Edit[2]. A second pass adds no further message.
    QCoreApplication::processEvents();
    QCOMPARE(logg.rutor.size(), 1);
    QCOMPARE(logg.rutor[0].text, QString(" Felaktigt värde."));
    QCOMPARE(QApplication::focusWidget(), dlg->Edit[2]);
    QCoreApplication::processEvents();
    QCOMPARE(logg.rutor.size(), 1);
}

void TestAndraAnKom::kopieraOchKlistra()
{
    dlg->FormActivate();
    QVERIFY(!dlg->acPast->isEnabled());
    dlg->Edit[2]->setFocus();
    // Copy takes the focused edit's text, the volume "12", and enables both the paste action and
    // the paste button.
    dlg->bnKopieraClick();
    QVERIFY(dlg->acPast->isEnabled());
    QVERIFY(dlg->bnPast->isEnabled());
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("12"));
    dlg->Edit[9]->clear();
    dlg->Edit[9]->setFocus();
    dlg->bnPastClick();
    QCOMPARE(dlg->Edit[9]->text(), QString("12"));
}

void TestAndraAnKom::skrivUtOchHjalp()
{
    MeddelandeLogg logg;
    // The PDF goes into the temporary directory, and its first five bytes must be the PDF
    // signature.
    PdfFil = ut.filePath("dialog.pdf");
    dlg->FormActivate();
    dlg->bnSkrivUtClick();
    QFile pdf(PdfFil);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    QCOMPARE(logg.rutor.size(), 0);
    // Help shows one information box and no error.
    dlg->bnHelpClick();
    QCOMPARE(logg.rutor.size(), 1);
    QCOMPARE(logg.rutor[0].flaggor, int(MB_ICONINFORMATION) + int(MB_OK));
}

void TestAndraAnKom::reklamationVidOk_data()
{
    QTest::addColumn<int>("brev");  // 0 none registered, 1 made, 2 not made
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("rutor");
    // A made letter marks the record claimed (status "2"). A letter not made leaves status "1".
    // With no letter writer registered, one information box appears and the status stays "1".
    QTest::newRow("letter made") << 1 << "2" << 0;
    QTest::newRow("letter not made") << 2 << "1" << 0;
    QTest::newRow("no claim letters yet") << 0 << "1" << 1;
}

void TestAndraAnKom::reklamationVidOk()
{
    QFETCH(int, brev);
    QFETCH(QString, status);
    QFETCH(int, rutor);
    LaggTillLeverantor("3,4");
    Brevskrivare skrivare;
    skrivare.svar = brev == 1;
    if (brev > 0) skrivare.registrera();
    inst->sattArbetsstation(1);
    // Starts from status "1", so a claim that does not go through visibly keeps it.
    AnkomstPost.Status = "1";
    MeddelandeLogg logg;
    SattTag(dlg.get(), alAndra);
    dlg->FormActivate();
    dlg->Edit[10]->setText("Rekl");
    dlg->bnOkClick();

    // The claim row exists while the letter is made, before the arrival window saves.
    if (brev > 0) {
        // A first claim: first-claim template, no previous claim date.
        QCOMPARE(skrivare.rader, QStringList({TsId + "|1|LV1|12|12:3||0/1|3"}));
        QVERIFY(!skrivare.sparrad);
    }
    QCOMPARE(logg.rutor.size(), rutor);
    if (rutor) QCOMPARE(logg.rutor[0].flaggor, int(MB_ICONINFORMATION) + int(MB_OK));
    // Whatever the outcome, the temporary row is deleted and no lock file is left afterwards.
    QCOMPARE(AntalPoster(tbPrelRekl), 0);
    QVERIFY(!QFile::exists(SparrfilNamn(tbPrelRekl)));
    QCOMPARE(HamtaTag(dlg.get()), alAndra);
    const TAnkomstPost &p = AnkomstPost;
    QCOMPARE(p.Status, status);
    // Only a made letter sets mark "2", the key "12:3" and today's arrival date; otherwise all
    // three keep their earlier values.
    QCOMPARE(p.ReklMarke, QString(brev == 1 ? "2" : "0"));
    QCOMPARE(p.ReklNyckel, QString(brev == 1 ? "12:3" : ""));
    QCOMPARE(p.AnkDatum, brev == 1 ? DagensDatum() : QString());
}

void TestAndraAnKom::behorighetSaknas()
{
    LaggTillLeverantor("3,4");
    Brevskrivare skrivare;
    skrivare.registrera();
    // With the rights check on, a set without 3 is refused before any letter. The record keeps
    // status and mark "0", and no claim row is written.
    Rattighetskontroll = true;
    Behorighet = {0, 1, 2, 4};
    MeddelandeLogg logg;
    SattTag(dlg.get(), alAndra);
    dlg->FormActivate();
    dlg->Edit[10]->setText("Rekl");
    dlg->bnOkClick();
    QCOMPARE(logg.rutor.size(), 1);
    QCOMPARE(logg.rutor[0].text, QString(" Du har inte behörighet till den här funktionen."));
    QVERIFY(skrivare.rader.isEmpty());
    QCOMPARE(AntalPoster(tbPrelRekl), 0);
    QCOMPARE(AnkomstPost.Status, QString("0"));
    QCOMPARE(AnkomstPost.ReklMarke, QString("0"));

    // With the right the same claim goes through.
    Behorighet = {3};
    dlg->FormActivate();
    dlg->Edit[10]->setText("Rekl");
    dlg->bnOkClick();
    QCOMPARE(skrivare.rader.size(), 1);
    QCOMPARE(AnkomstPost.Status, QString("2"));
}

void TestAndraAnKom::delvisLevereradBehallerDatum()
{
    LaggTillLeverantor("3,4");
    Brevskrivare skrivare;
    skrivare.registrera();
    // One of three copies has arrived with a date. The claim row shows "1/3", and the date stays
    // instead of becoming today.
    AnkomstPost.ExForvantade = "3";
    AnkomstPost.ExAnkomna = "1";
    AnkomstPost.AnkDatum = "20240301";
    SattTag(dlg.get(), alAndra);
    dlg->FormActivate();
    dlg->Edit[10]->setText("Rekl");
    dlg->bnOkClick();
    QCOMPARE(skrivare.rader, QStringList({TsId + "|1|LV1|12|12:3||1/3|3"}));
    QCOMPARE(AnkomstPost.AnkDatum, QString("20240301"));
    QCOMPARE(AnkomstPost.Status, QString("2"));
    QCOMPARE(AnkomstPost.ReklMarke, QString("2"));

    // A repeat claim of the same issue keeps the date as well.
    const auto igen = RegistreraReklamation(TsId, AnkomstPost);
    QVERIFY(igen);
    QCOMPARE(igen->AnkDatum, QString("20240301"));
    QCOMPARE(skrivare.rader.size(), 2);
    QCOMPARE(skrivare.rader[1], TsId + "|1|LV1|12|12:3||1/3|4");
}

void TestAndraAnKom::reklamationsrad_data()
{
    QTest::addColumn<QString>("mallar");     // supplier slot-1 field; "-" no supplier
    QTest::addColumn<QString>("marke");      // claim mark of the record
    QTest::addColumn<QString>("datum");      // the record's date field
    QTest::addColumn<QString>("ankomna");    // copies arrived
    QTest::addColumn<QString>("reklDatum");  // claim date in REKL.DB; empty when no row
    QTest::addColumn<QString>("rad");        // f2..f7 of the temporary row
    QTest::addColumn<QString>("nyttDatum");  // the date field after the claim; "+" today
    // A first claim has no previous claim date and uses template 3. A repeat claim with mark 1 or
    // 2 takes the record's date (20240110) as the previous date and uses template 4.
    QTest::newRow("first claim") << "3,4" << "0" << "" << "0" << "" << "LV1|12|12:3||0/1|3" << "+";
    QTest::newRow("repeat claim") << "3,4" << "1" << "20240110" << "0" << ""
                                  << "LV1|12|12:3|20240110|0/1|4" << "+";
    QTest::newRow("repeat claim of a claim made this session") << "3,4" << "2" << "20240110" << "0" << ""
                                                               << "LV1|12|12:3|20240110|0/1|4" << "+";
    // When REKL.DB holds a row for 12:3, its claim date 20240105 is used instead of the record's
    // date. With one copy arrived, the record keeps 20240301.
    QTest::newRow("repeat claim, date from the claim row") << "3,4" << "1" << "20240301" << "1" << "20240105"
                                                          << "LV1|12|12:3|20240105|1/1|4" << "20240301";
    QTest::newRow("repeat claim of a partly delivered issue, no claim row")
        << "3,4" << "1" << "20240301" << "1" << "" << "LV1|12|12:3||1/1|4" << "20240301";
    // A single template number serves first and repeat claims alike.
    QTest::newRow("one template for both") << "5" << "1" << "20240110" << "0" << ""
                                           << "LV1|12|12:3|20240110|0/1|5" << "+";
    // Blanks around the numbers are ignored, so the repeat claim takes 7.
    QTest::newRow("blanks round the numbers") << " 6 , 7" << "1" << "20240110" << "0" << ""
                                              << "LV1|12|12:3|20240110|0/1|7" << "+";
    // With no template in the field, template 1 is used. The same happens with no supplier, where
    // the supplier field is also left empty.
    QTest::newRow("empty field") << "" << "0" << "" << "0" << "" << "LV1|12|12:3||0/1|1" << "+";
    QTest::newRow("no supplier") << "-" << "1" << "20240110" << "0" << "" << "|12|12:3|20240110|0/1|1" << "+";
}

void TestAndraAnKom::reklamationsrad()
{
    QFETCH(QString, mallar);
    QFETCH(QString, marke);
    QFETCH(QString, datum);
    QFETCH(QString, ankomna);
    QFETCH(QString, reklDatum);
    QFETCH(QString, rad);
    QFETCH(QString, nyttDatum);
    if (mallar != "-") LaggTillLeverantor(mallar);
    if (!reklDatum.isEmpty())
        LaggTill(Reklamation{.TsId = TsId, .Hanvisning = "12:3", .LvId = "LV1", .Status = "1", .ReklDatum = reklDatum,
                             .SandDatum = reklDatum});
    Brevskrivare skrivare;
    skrivare.registrera();
    TAnkomstPost post = AnkomstPost;
    post.ReklMarke = marke;
    // Builds the record from the row: any mark other than "0" means an earlier claim, with status
    // "2" and key "12:3".
    post.Status = marke == "0" ? "0" : "2";
    post.ReklNyckel = marke == "0" ? "" : "12:3";
    post.AnkDatum = datum;
    post.ExAnkomna = ankomna;
    const auto reklamerad = RegistreraReklamation(TsId, post);
    QVERIFY(reklamerad);
    // The table starts empty here, so the row gets LopNr 1.
    QCOMPARE(skrivare.rader, QStringList({TsId + "|1|" + rad}));
    QCOMPARE(AntalPoster(tbPrelRekl), 0);
    QCOMPARE(reklamerad->AnkDatum, nyttDatum == "+" ? DagensDatum() : nyttDatum);
    QCOMPARE(reklamerad->Status, QString("2"));
    QCOMPARE(reklamerad->ReklNyckel, QString("12:3"));
    QCOMPARE(reklamerad->ReklMarke, QString("2"));
}

void TestAndraAnKom::lopnummerUnderSparr()
{
    inst->sattArbetsstation(1);
    // Rows of a claim run stay; the new row takes the highest number + 1.
    LaggTill(PrelReklamation{.LopNr = "00001", .LvId = "LV1", .TsId = "7", .Hanvisning = "1:1", .Exemplar = "0/1",
                             .MallNr = "1"});
    LaggTill(PrelReklamation{.LopNr = "00009", .LvId = "LV1", .TsId = "8", .Hanvisning = "1:2", .Exemplar = "0/1",
                             .MallNr = "1"});
    Brevskrivare skrivare;
    skrivare.svar = false;
    skrivare.registrera();
    // The letter is not made, so nothing is returned.
    QVERIFY(!RegistreraReklamation(TsId, AnkomstPost));
    // The highest existing number is 9, so the new row gets 10, not 3, which a count of rows would
    // give. Its supplier field is empty because no supplier is set up.
    QCOMPARE(skrivare.rader, QStringList({TsId + "|10||12|12:3||0/1|1"}));
    // The rows that were already there are left exactly as they were.
    QCOMPARE(TabellRader(tbPrelRekl), QStringList({"1|LV1|7|1:1||0/1|1", "9|LV1|8|1:2||0/1|1"}));
    QVERIFY(!QFile::exists(SparrfilNamn(tbPrelRekl)));
}

QTEST_MAIN(TestAndraAnKom)
#include "tst_andraankom.moc"

/*
 * Tests the letter-template editors and the dialog that picks a template for a preliminary claim,
 * using real widgets. Each test checks both the screen and the template files written to the
 * global catalogue. Each case gets a fresh TestInstallation from init, seeds templates through
 * LasSkrivBrevmall and opens the editor Skapa returns. It then acts through typed keys, clicks and
 * direct calls. MeddelandeLogg collects the message boxes shown while it exists, and the button
 * ids it is built with are the answers the case gives, so the save-changes question and the
 * conflict notice can be steered and checked.
 */
#include "core/formkit/formstil.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/templates/brevmall.h"
#include "core/templates/mallfalt.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/overforpost.h"
#include "reports/mallredigering.h"
#include "reports/tfmandramall.h"
#include "reports/tfmmall.h"
#include "tests/fixtures/annanstation.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"
#include "tests/fixtures/utskriftsstod.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextBlock>
#include <QToolButton>
#include <QtTest>

namespace {

// Writes template nr of the given sort through the same routine the editors read; QVERIFY in a
// void helper only leaves the helper, so a failed write is logged while the calling case goes on.
void SkrivMall(int sort, int nr, const QString &beskrivning, const QStringList &rader)
{
    QString b = beskrivning;
    QStringList r = rader;
    QVERIFY(LasSkrivBrevmall(lsSkriv, sort, nr, 70, b, r));
}

// msRekl and msCirk get their own editors; every other sort, msKrav included, gets the
// demand-letter editor. The unique_ptr deletes the dialog when the case returns.
std::unique_ptr<TfmMall> Skapa(int sort)
{
    switch (sort) {
    case msRekl: return std::make_unique<TfmReklMall>();
    case msCirk: return std::make_unique<TfmCirkMall>();
    default: return std::make_unique<TfmKravMall>();
    }
}

// Text of block i counted from 0; the editors do not wrap, so each block is one template line, and
// a number past the end gives an invalid block whose text is empty.
QString Rad(const QPlainTextEdit *me, int i)
{
    return me->document()->findBlockByNumber(i).text();
}

// Types at column `kolumn` (from 0) of line `i`, as a user would.
void SkrivPaRad(QPlainTextEdit *me, int i, int kolumn, const QString &text)
{
    QTextCursor c(me->document()->findBlockByNumber(i));
    c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, kolumn);
    me->setTextCursor(c);
    // Focus plus keyClicks sends real key events, so the editor's own per-key handling runs,
    // including the cut at column 70 that setPlainText would bypass.
    me->setFocus();
    QTest::keyClicks(me, text);
}

}  // namespace

// Qt Test runs each private slot as a case, calls init before and cleanup after each one, and
// feeds each case from the rows of its _data slot.
class TestMallredigerare : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void konfiguration_data();
    void konfiguration();
    void lasesNarDenVisas();
    void langaRaderKortas_data();
    void langaRaderKortas();
    void sparaSkriverOchStanger();
    void stangMedAndringar_data();
    void stangMedAndringar();
    void ateraktiveringBehallerAndringar();
    void avbrytLaserOm();
    void annanStationSparadeEmellan_data();
    void annanStationSparadeEmellan();
    void bytaMall_data();
    void bytaMall();
    void faltkodKopierasOchKlistras();
    void beskrivningHogst70();
    void valdialogen();
    void valdialogenUtanValSparasInget();
    void valdialogenOkandLeverantor();

private:
    std::unique_ptr<TestInstallation> inst;
};

void TestMallredigerare::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    QVERIFY(LaddaKopplingar());
    // Resetting the shared transfer record keeps an Id or Nr set by an earlier case (the
    // choice-dialog cases set both) from reaching the next one.
    OverforPost = TOverforPost();
}

void TestMallredigerare::cleanup()
{
    inst.reset();
}

// Per editor: object name, number of template radio buttons, the text number whose lower-cased
// text ends the window title, and the section mask whose field catalogue the field list must show.
// The demand-letter editor has no buttons at all.
void TestMallredigerare::konfiguration_data()
{
    QTest::addColumn<int>("sort");
    QTest::addColumn<QString>("namn");
    QTest::addColumn<int>("knappar");
    QTest::addColumn<int>("text");
    QTest::addColumn<quint32>("sektioner");
    QTest::newRow("claim letters") << int(msRekl) << "fmReklMall" << 10 << 7 << SektionerRekl;
    QTest::newRow("circulation lists") << int(msCirk) << "fmCirkMall" << 5 << 6 << SektionerCirk;
    QTest::newRow("demand letter") << int(msKrav) << "fmKravMall" << 0 << 647 << SektionerKrav;
}

void TestMallredigerare::konfiguration()
{
    QFETCH(int, sort);
    QFETCH(QString, namn);
    QFETCH(int, knappar);
    QFETCH(int, text);
    QFETCH(quint32, sektioner);
    auto fm = Skapa(sort);
    fm->show();
    QCOMPARE(fm->objectName(), namn);
    QCOMPARE(fm->windowTitle(), HamtaText(txRedigeraMall) + ' ' + HamtaText(text).toLower());
    QCOMPARE(fm->findChildren<QRadioButton *>().size(), knappar);
    // For the last button, rbMallN, both the mode value and the caption are N (10 for claim
    // letters, 5 for circulation lists), and the first button starts checked.
    if (knappar > 0) {
        QCOMPARE(HamtaLage(Hitta<QRadioButton>(*fm, "rbMall" + QString::number(knappar))), knappar);
        // The mode value is the template's number; the caption stays the number.
        QCOMPARE(Hitta<QRadioButton>(*fm, "rbMall" + QString::number(knappar))->text(), QString::number(knappar));
        QVERIFY(Hitta<QRadioButton>(*fm, "rbMall1")->isChecked());
    }
    // The list must match the catalogue item for item and in the same order.
    QStringList katalog;
    ListaMallfalt(sektioner, katalog);
    auto *li = Hitta<QListWidget>(*fm, "liFalt");
    QStringList visade;
    for (int i = 0; i < li->count(); ++i) visade << li->item(i)->text();
    QCOMPARE(visade, katalog);
    // The ruler spans the 70 usable columns, and no-wrap keeps each template line on one screen
    // line so block numbers equal line numbers.
    QCOMPARE(Hitta<QLabel>(*fm, "lbLinjal2")->text().size(), 70);
    QCOMPARE(Hitta<QPlainTextEdit>(*fm, "meMall")->lineWrapMode(), QPlainTextEdit::NoWrap);
}

void TestMallredigerare::lasesNarDenVisas()
{
    // Reading pads every line with blanks to 70 columns, an empty line included, and loading does
    // not count as a change.
    SkrivMall(msRekl, 1, "Första brevet", {"Hej", "", "<LV.Namn>"});
    auto fm = Skapa(msRekl);
    fm->show();
    auto *me = Hitta<QPlainTextEdit>(*fm, "meMall");
    QCOMPARE(me->toPlainText().split(u'\n'),
             (QStringList{QString("Hej").leftJustified(70), QString(70, u' '), QString("<LV.Namn>").leftJustified(70)}));
    QCOMPARE(Hitta<QLineEdit>(*fm, "edBeskrivning")->text(), QString("Första brevet"));
    QVERIFY(!fm->Andrad());

    // With no file written, the demand-letter editor shows TomMallRader lines of 70 blanks.
    auto krav = Skapa(msKrav);
    krav->show();
    QCOMPARE(Hitta<QPlainTextEdit>(*krav, "meMall")->toPlainText().split(u'\n'),
             QStringList(TomMallRader, QString(70, u' ')));
}

// Each seeded line is 68 'a's, padded to 70 on reading, and typing at column 68 inserts before the
// two padding blanks. "bcde" gives 74 characters with text past column 70, so the line is cut to
// 70 and ends "bc"; "b" gives 71 characters whose extra one is a blank, so the line stays as
// typed.
void TestMallredigerare::langaRaderKortas_data()
{
    QTest::addColumn<int>("rad");
    QTest::addColumn<QString>("skrivet");
    QTest::addColumn<QString>("resultat");
    const QString fyllt = QString(68, u'a');
    QTest::newRow("past column 70 on line 1 is cut") << 0 << "bcde" << fyllt + "bc";
    QTest::newRow("up to column 70 stays") << 0 << "b" << fyllt + "b  ";
    // Only the first 20 lines are checked: index 19 is cut, index 20 keeps all 74 characters.
    QTest::newRow("line 20 is checked") << 19 << "bcde" << fyllt + "bc";
    QTest::newRow("line 21 is not") << 20 << "bcde" << fyllt + "bcde  ";
}

void TestMallredigerare::langaRaderKortas()
{
    QFETCH(int, rad);
    QFETCH(QString, skrivet);
    QFETCH(QString, resultat);
    // 25 lines, so both index 19 and index 20 exist.
    SkrivMall(msCirk, 1, "Lista", QStringList(25, QString(68, u'a')));
    auto fm = Skapa(msCirk);
    fm->show();
    auto *me = Hitta<QPlainTextEdit>(*fm, "meMall");
    // Lines come back 70 long: typing after the text pushes the blanks out.
    SkrivPaRad(me, rad, 68, skrivet);
    QCOMPARE(Rad(me, rad), resultat);
    QVERIFY(fm->Andrad());
}

void TestMallredigerare::sparaSkriverOchStanger()
{
    auto fm = Skapa(msCirk);
    fm->show();
    auto *me = Hitta<QPlainTextEdit>(*fm, "meMall");
    // The two trailing empty lines are not saved, and every line after the description ends in
    // CRLF.
    me->setPlainText("Lista <CI.Listnummer>\n&\n<PS.Namn>\n\n");
    Skriv(Hitta<QLineEdit>(*fm, "edBeskrivning"), "Standard");
    MeddelandeLogg logg;
    Klicka(*fm, "bnSpara");
    QCOMPARE(LasFil(HamtaKatalog(kgGlobala) + "cirk1.frm"),
             QByteArray("Standard\r\nLista <CI.Listnummer>\r\n&\r\n<PS.Namn>\r\n"));
    // A successful save closes the dialog as accepted and shows no message box.
    QVERIFY(!fm->isVisible());
    QCOMPARE(fm->result(), int(QDialog::Accepted));
    QCOMPARE(logg.rutor.size(), 0);
}

// The answer given to the save-changes question on closing. The description is empty, so each
// expected file begins with an empty line.
void TestMallredigerare::stangMedAndringar_data()
{
    QTest::addColumn<int>("svar");
    QTest::addColumn<bool>("oppen");
    QTest::addColumn<QByteArray>("fil");
    QTest::newRow("yes saves and closes") << int(ID_YES) << false << QByteArray("\r\nny\r\n");
    QTest::newRow("no closes") << int(ID_NO) << false << QByteArray("\r\ngammal\r\n");
    QTest::newRow("cancel stays with the edits") << int(ID_CANCEL) << true << QByteArray("\r\ngammal\r\n");
}

void TestMallredigerare::stangMedAndringar()
{
    QFETCH(int, svar);
    QFETCH(bool, oppen);
    QFETCH(QByteArray, fil);
    SkrivMall(msKrav, 1, "", {"gammal"});
    auto fm = Skapa(msKrav);
    fm->show();
    auto *me = Hitta<QPlainTextEdit>(*fm, "meMall");
    me->setPlainText("ny");
    MeddelandeLogg logg({svar});
    Klicka(*fm, "bnStang");
    QCOMPARE(Texter(logg), QStringList{' ' + HamtaText(txSparaAndringar)});
    QCOMPARE(fm->isVisible(), oppen);
    QCOMPARE(LasFil(HamtaKatalog(kgGlobala) + "krav1.frm"), fil);
    // Cancel keeps the typed text rather than rereading the file.
    if (oppen) QCOMPARE(me->toPlainText(), QString("ny"));
}

// Cancel to text 70, another window, back again: what was typed is still there.
void TestMallredigerare::ateraktiveringBehallerAndringar()
{
    SkrivMall(msRekl, 1, "Brev", {"gammal"});
    auto fm = Skapa(msRekl);
    fm->show();
    auto *me = Hitta<QPlainTextEdit>(*fm, "meMall");
    SkrivPaRad(me, 0, 6, "x");
    MeddelandeLogg logg({ID_CANCEL});
    Klicka(*fm, "bnStang");
    fm->hide();
    fm->show();
    fm->FormActivate();
    // "gammal" is read back padded to 70; the x typed at column 6 pushes one blank along, giving
    // 71 characters, which shows activation did not read the file again.
    QCOMPARE(Rad(me, 0), QString("gammalx").leftJustified(71));
    QVERIFY(fm->Andrad());
}

void TestMallredigerare::avbrytLaserOm()
{
    SkrivMall(msRekl, 1, "Brev", {"gammal"});
    auto fm = Skapa(msRekl);
    fm->show();
    auto *me = Hitta<QPlainTextEdit>(*fm, "meMall");
    me->setPlainText("ändrat");
    // Cancel reloads the template and drops the edit, yet the dialog stays open; the text now
    // matches the file, so the change flag clears.
    Klicka(*fm, "bnAvbryt");
    QCOMPARE(Rad(me, 0), QString("gammal").leftJustified(70));
    QVERIFY(!fm->Andrad());
    QVERIFY(fm->isVisible());
}

// fanns: the template exists before the editor reads it; annanSparar: workstation 2 saves between
// this editor's read and its save. Each of the three sorts runs all three cases.
void TestMallredigerare::annanStationSparadeEmellan_data()
{
    QTest::addColumn<int>("sort");
    QTest::addColumn<bool>("fanns");
    QTest::addColumn<bool>("annanSparar");
    const QList<std::pair<const char *, int>> sorter = {{"claim", msRekl}, {"circulation", msCirk}, {"demand", msKrav}};
    for (const auto &[namn, sort] : sorter) {
        QTest::addRow("%s: saved since the read: refused, read again", namn) << sort << true << true;
        QTest::addRow("%s: made since the read: refused, read again", namn) << sort << false << true;
        QTest::addRow("%s: nobody else saved: saved", namn) << sort << true << false;
    }
}

// Workstation 2 reads the same template after this editor and saves first.
void TestMallredigerare::annanStationSparadeEmellan()
{
    QFETCH(int, sort);
    QFETCH(bool, fanns);
    QFETCH(bool, annanSparar);
    // This editor runs as workstation 1, so the competing save can come from workstation 2.
    inst->sattArbetsstation(1);
    if (fanns) SkrivMall(sort, 1, "Brev", {"gammal"});
    const QString fil = HamtaKatalog(kgGlobala) + BrevmallNamn(sort, 1);
    auto fm = Skapa(sort);
    fm->show();
    auto *me = Hitta<QPlainTextEdit>(*fm, "meMall");
    auto *beskrivning = Hitta<QLineEdit>(*fm, "edBeskrivning");
    me->setPlainText("vår");
    if (annanSparar)
        QCOMPARE(AnnanLagrar({"brevmall", QString::number(sort), "1", "Annans"}), QByteArray("KLAR 1"));
    // Taken after the other save, so the check below shows the refused save left the other
    // workstation's bytes untouched.
    const QByteArray fore = LasFil(fil);
    MeddelandeLogg logg;
    Klicka(*fm, "bnSpara");
    if (!annanSparar) {
        QVERIFY(logg.rutor.isEmpty());
        QVERIFY(!fm->isVisible());
        // "vår" is stored with å as the single byte 0xE5, after the description line, each line
        // ending in CRLF.
        QCOMPARE(LasFil(fil), QByteArray("Brev\r\nv\xE5r\r\n"));
        return;
    }
    // A refused save shows the MallAndrad notice, keeps the dialog open and rereads, so the
    // description becomes Annans and the text no longer counts as changed.
    QCOMPARE(Texter(logg), QStringList{' ' + MallAndrad});
    QCOMPARE(LasFil(fil), fore);
    QVERIFY(fm->isVisible());
    QCOMPARE(beskrivning->text(), QString("Annans"));
    QVERIFY(!fm->Andrad());

    // Typed again on what was read, the save goes through.
    logg.rutor.clear();
    // This save starts from the reread state, so it is not refused, and it keeps the other
    // workstation's description; no lock file may be left beside the template.
    me->setPlainText("vår");
    Klicka(*fm, "bnSpara");
    QVERIFY(logg.rutor.isEmpty());
    QCOMPARE(LasFil(fil), QByteArray("Annans\r\nv\xE5r\r\n"));
    QVERIFY(!QFile::exists(fil + ".lck"));
}

// The answer to the question raised when switching from edited template 3 to template 5, the
// template then shown, and the bytes of rekl3.frm. Only yes writes "nytt" into template 3.
void TestMallredigerare::bytaMall_data()
{
    QTest::addColumn<int>("svar");
    QTest::addColumn<int>("visad");
    QTest::addColumn<QByteArray>("mall3");
    QTest::newRow("cancel keeps template 3") << int(ID_CANCEL) << 3 << QByteArray("Tre\r\ntre\r\n");
    QTest::newRow("no drops the edits") << int(ID_NO) << 5 << QByteArray("Tre\r\ntre\r\n");
    QTest::newRow("yes saves template 3 first") << int(ID_YES) << 5 << QByteArray("Tre\r\nnytt\r\n");
}

void TestMallredigerare::bytaMall()
{
    QFETCH(int, svar);
    QFETCH(int, visad);
    QFETCH(QByteArray, mall3);
    SkrivMall(msRekl, 3, "Tre", {"tre"});
    SkrivMall(msRekl, 5, "Fem", {"fem"});
    auto fm = Skapa(msRekl);
    fm->show();
    Klicka(*fm, "rbMall3");
    QCOMPARE(fm->MallNr(), 3);
    auto *me = Hitta<QPlainTextEdit>(*fm, "meMall");
    me->setPlainText("nytt");
    MeddelandeLogg logg({svar});
    Klicka(*fm, "rbMall5");
    QCOMPARE(logg.rutor.size(), 1);
    QCOMPARE(fm->MallNr(), visad);
    QVERIFY(Hitta<QRadioButton>(*fm, "rbMall" + QString::number(visad))->isChecked());
    QCOMPARE(Hitta<QLineEdit>(*fm, "edBeskrivning")->text(), visad == 3 ? QString("Tre") : QString("Fem"));
    QCOMPARE(Rad(me, 0), visad == 3 ? QString("nytt") : QString("fem").leftJustified(70));
    QCOMPARE(LasFil(HamtaKatalog(kgGlobala) + "rekl3.frm"), mall3);
}

void TestMallredigerare::faltkodKopierasOchKlistras()
{
    auto fm = Skapa(msCirk);
    fm->show();
    auto *li = Hitta<QListWidget>(*fm, "liFalt");
    // Exactly one catalogue entry may start with this code.
    const QList<QListWidgetItem *> ci = li->findItems("CI." + HamtaText(692), Qt::MatchStartsWith);
    QCOMPARE(ci.size(), 1);
    // Double-clicking a catalogue entry puts its code in edFalt, selects all of it and copies it
    // to the clipboard.
    fm->liFaltDblClick(ci.first());
    auto *edFalt = Hitta<QLineEdit>(*fm, "edFalt");
    QCOMPARE(edFalt->text(), "CI." + HamtaText(692));
    QCOMPARE(edFalt->selectedText(), edFalt->text());
    QCOMPARE(QApplication::clipboard()->text(), edFalt->text());

    auto *me = Hitta<QPlainTextEdit>(*fm, "meMall");
    QTextCursor c(me->document()->findBlockByNumber(1));
    me->setTextCursor(c);
    QTest::mouseDClick(edFalt, Qt::LeftButton);
    QVERIFY(Rad(me, 1).startsWith("CI." + HamtaText(692)));
    QVERIFY(fm->Andrad());
}

void TestMallredigerare::beskrivningHogst70()
{
    auto fm = Skapa(msKrav);
    fm->show();
    auto *ed = Hitta<QLineEdit>(*fm, "edBeskrivning");
    // Typing 75 characters leaves 70, so the limit is in the field. SkrivDb saves directly, and
    // reading back with 75 passed instead of 70 still yields the 70 stored.
    Skriv(ed, QString(75, u'b'));
    QCOMPARE(ed->text().size(), 70);
    QVERIFY(fm->Andrad());
    QVERIFY(fm->SkrivDb());
    QString b;
    QStringList r;
    QVERIFY(LasSkrivBrevmall(lsLas, msKrav, 1, 75, b, r));
    QCOMPARE(b, QString(70, u'b'));
}

void TestMallredigerare::valdialogen()
{
    // Template 2 has no description and is left out of the list, so two items remain, for
    // templates 1 and 10.
    SkrivMall(msRekl, 1, "Första påminnelsen", {"a"});
    SkrivMall(msRekl, 2, "", {"utan beskrivning"});
    SkrivMall(msRekl, 10, QString(60, u'd'), {"b"});
    LaggTill(Tidskrift{.TsId = "5", .Titel = "Naturen"});
    LaggTill(Leverantor{.LvId = "L1", .Namn = "Prenumerationsbolaget"});
    LaggTill(PrelReklamation{.LopNr = "1", .LvId = "L1", .TsId = "5", .Hanvisning = "26:3", .MallNr = "10"});
    // Id names the preliminary claim with LopNr 1, whose MallNr is 10; Nr starts at -1 so any
    // stored choice shows.
    OverforPost.Id = "1";
    OverforPost.Nr = -1;
    TfmAndraMall fm;
    fm.show();
    auto *cb = Hitta<QComboBox>(fm, "cbMall");
    QCOMPARE(cb->count(), 2);
    // Numbers are right-aligned in two columns and descriptions are cut to 50 characters: the 60
    // d's show as 50.
    QCOMPARE(cb->itemText(0), QString(" 1 Första påminnelsen"));
    QCOMPARE(cb->itemText(1), "10 " + QString(50, u'd'));
    // The claim's MallNr 10 selects the second item.
    QCOMPARE(cb->currentIndex(), 1);
    QCOMPARE(Hitta<QLabel>(fm, "lbTitel")->text(), QString("Naturen"));
    QCOMPARE(Hitta<QLabel>(fm, "lbLeverantor")->text(), QString("Prenumerationsbolaget"));
    QCOMPARE(Hitta<QLabel>(fm, "lbNummer")->text(), QString("26:3"));
    QCOMPARE(fm.windowTitle(), HamtaText(371));

    cb->setCurrentIndex(0);
    // OK stores the chosen number in Nr, sets the tag to 1 and hides the dialog.
    Klicka(fm, "bnOk");
    QCOMPARE(OverforPost.Nr, 1);
    QCOMPARE(HamtaTag(&fm), 1);
    QVERIFY(!fm.isVisible());
}

// OK with no template chosen stores nothing: template "0" never reaches a claim.
void TestMallredigerare::valdialogenUtanValSparasInget()
{
    SkrivMall(msRekl, 1, "Första", {"a"});
    // MallNr 7 matches no listed template, so nothing is selected and the index is -1.
    LaggTill(PrelReklamation{.LopNr = "1", .LvId = "L1", .TsId = "5", .Hanvisning = "26:3", .MallNr = "7"});
    OverforPost.Id = "1";
    OverforPost.Nr = -1;
    TfmAndraMall fm;
    fm.show();
    QCOMPARE(Hitta<QComboBox>(fm, "cbMall")->currentIndex(), -1);
    Klicka(fm, "bnOk");
    // OK without a choice leaves the tag at 0 and Nr at -1; closing afterwards still leaves the
    // tag at 0.
    QCOMPARE(HamtaTag(&fm), 0);
    QCOMPARE(OverforPost.Nr, -1);
    Klicka(fm, "bnStang");
    QVERIFY(!fm.isVisible());
    QCOMPARE(HamtaTag(&fm), 0);
}

void TestMallredigerare::valdialogenOkandLeverantor()
{
    LaggTill(PrelReklamation{.LopNr = "2", .LvId = "X", .TsId = "9", .Hanvisning = "1:1", .MallNr = "1"});
    // The claim names supplier X and journal 9, and neither exists: the supplier shows
    // txUppgiftSaknas and the title stays empty.
    const TPrelReklVisning v = LasPrelReklVisning("2");
    QVERIFY(v.Finns);
    QCOMPARE(v.Leverantor, HamtaText(txUppgiftSaknas));
    QCOMPARE(v.Titel, QString());
    QVERIFY(!LasPrelReklVisning("3").Finns);
    // HittaMallpost matches the number against the padded start of each item: "1" finds " 1 a" and
    // not "10 b", and "0" finds nothing, giving -1.
    QCOMPARE(HittaMallpost({" 1 a", "10 b"}, "10"), 1);
    QCOMPARE(HittaMallpost({" 1 a", "10 b"}, "1"), 0);
    QCOMPARE(HittaMallpost({" 1 a"}, "0"), -1);
}

QTEST_MAIN(TestMallredigerare)
#include "tst_mallredigerare.moc"

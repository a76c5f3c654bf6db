/*
 * Exercises the report designer from end to end: the report list form TfmRappVal, the template
 * editor TfmRappMall, the calculation dialog and the report output dialog, all working on report
 * files written into the global directory of a throwaway test installation. Each test writes raw
 * template bytes with SkrivBytes and opens a form with the report name in OverforPost.Id and a
 * tag: 0 for a new report, 1 for an existing one. It then checks the widgets and the files left on
 * disk. Modal dialogs are answered by DialogSkript callbacks, and message boxes by MeddelandeLogg,
 * which records each box and replies with the answers it was given. init and cleanup redirect
 * printing to a text file and reset OverforPost, so every test starts from the same shared state.
 * The same executable also acts as a second workstation: started with the helper flag, main saves
 * one new report and prints its name instead of running the tests.
 */
#include "core/formkit/formstil.h"
#include "core/print/funkprn.h"
#include "core/settings/installningar.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/overforpost.h"
#include "reports/rapportdesign.h"
#include "reports/tfmrappmall.h"
#include "reports/tfmrappval.h"
#include "reports/tfmutrapport.h"
#include "tests/fixtures/annanstation.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"
#include "tests/fixtures/utskriftsstod.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <cstring>

namespace {

// Flag that main checks as argv[1]; StartaAnnan passes it, followed by the directory and the
// description, so the child takes the helper path instead of running the tests.
const char *HjalpFlagga = "--skapa-rapport";

// Concatenates with no separator, so it relies on HamtaKatalog returning the directory with a
// trailing separator.
QString Fil(const QString &namn)
{
    return HamtaKatalog(kgGlobala) + namn;
}

// Plain files starting with rapp, sorted by name so comparisons with fixed lists are stable; the
// model rappmall.def and rapptest.tmp match this pattern too.
QStringList Filer()
{
    return QDir(HamtaKatalog(kgGlobala)).entryList({"rapp*"}, QDir::Files, QDir::Name);
}

// A second workstation: creates a new report from number 1 in the same
// directory and says which name it got.
QProcess *StartaAnnan(QObject *agare, const QString &beskrivning)
{
    // Parented to agare so the process object is deleted with it; callers wait with VantaPaAvslut
    // before reading its output.
    auto *p = new QProcess(agare);
    // Reruns this same binary; main reads the directory and the description as argv[2] and
    // argv[3].
    p->start(QCoreApplication::applicationFilePath(),
             {HjalpFlagga, HamtaKatalog(kgGlobala), beskrivning});
    return p;
}

}  // namespace

// Qt Test suite: each private slot is a test, and each *_data slot supplies the rows for the test
// of the same name without the suffix.
class TestRapportDesigner : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void rapportlistan();
    void anvandningar_data();
    void anvandningar();
    void nyFranModellen();
    void nyUtanModell();
    void avbrytPaNyGarTillModellen();
    void nummerTagetUnderTiden();
    void tvaArbetsstationerSamtidigt();
    void kopiera_data();
    void kopiera();
    void taBort_data();
    void taBort();
    void barListadeNamn();
    void annanStationSparadeEmellan_data();
    void annanStationSparadeEmellan();
    void kapas116_data();
    void kapas116();
    void nioBerakningar();
    void registerbyteArEnAndring();
    void stangFragar_data();
    void stangFragar();
    void berakningSparas();
    void testkorningLamnarFilen();
    void detaljposterOchFaltlistor();
    void korningFranListan();
    void registerOchFaltlistaArSkildaVal_data();
    void registerOchFaltlistaArSkildaVal();

private:
    // Recreated in every init, so report files written by one test are gone in the next.
    std::unique_ptr<TestInstallation> inst;
    // Holds the text file that print output goes to; removed in cleanup.
    std::unique_ptr<QTemporaryDir> ut;
};

void TestRapportDesigner::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    ut = std::make_unique<QTemporaryDir>();
    // Moves the printer choice off the system setting for the duration of the test; cleanup
    // restores Skrivarurval::Systemets.
    SkrivarUrval = Skrivarurval::BaraPdf;
    // Text output lands here; the run tests read it back with Textsidor.
    TextFilNamn = ut->filePath("rapport.txt");
    // Clears the shared transfer record so an Id left by a previous test cannot choose the report
    // the next form opens.
    OverforPost = TOverforPost();
}

void TestRapportDesigner::cleanup()
{
    // These globals outlive the test object, so the values init changed are put back here.
    SkrivarUrval = Skrivarurval::Systemets;
    TextFilNamn.clear();
    // Directory and installation are both dropped so that the next test gets fresh ones.
    ut.reset();
    inst.reset();
}

void TestRapportDesigner::rapportlistan()
{
    // Four .frm files, one of them without a number; the model rappmall.def must stay out of the
    // list.
    SkrivBytes(Fil("rapp1.frm"), "011\r\n02Tidskriftslista\r\n");
    SkrivBytes(Fil("rapp2.frm"), "012\r\n02Personlista\r\n");
    SkrivBytes(Fil("rapp7.frm"), "019\r\n02Ok\xe4nt register\r\n");
    SkrivBytes(Fil("rappx.frm"), "015\r\n02Utan nummer\r\n");
    SkrivBytes(Fil("rappmall.def"), "011\r\n02Modellen\r\n");
    TfmRappVal fm(1);
    fm.FormActivate();
    QCOMPARE(Kolumn(fm.sgMallar, 2), QStringList({"rapp1.frm", "rapp2.frm", "rapp7.frm", "rappx.frm"}));
    // Column 0 holds the register text, which is empty for a register the list does not know;
    // column 1 holds the description and column 2 the file name.
    QCOMPARE(Kolumn(fm.sgMallar, 0), QStringList({HamtaText(31), HamtaText(32), "", HamtaText(txAmnen)}));
    QCOMPARE(Kolumn(fm.sgMallar, 1),
             QStringList({"Tidskriftslista", "Personlista", QString::fromUtf8("Okänt register"), "Utan nummer"}));
    // The highest number found is 7; rappx.frm contributes none.
    QCOMPARE(fm.Hogsta(), 7);
    QCOMPARE(fm.flMallar->count(), 4);
}

void TestRapportDesigner::anvandningar_data()
{
    // Tag 1 is manage use, which shows New, Change, Delete and Copy; tag 2 is run use, which shows
    // only Print.
    QTest::addColumn<int>("tag");
    QTest::addColumn<bool>("hantera");
    QTest::newRow("manage") << 1 << true;
    QTest::newRow("run") << 2 << false;
}

void TestRapportDesigner::anvandningar()
{
    QFETCH(int, tag);
    QFETCH(bool, hantera);
    TfmRappVal fm(tag);
    fm.show();
    // Visibility only means something once the window is exposed, so the test waits for that
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(&fm));
    QCOMPARE(fm.bnSkrivUt->isVisible(), !hantera);
    for (QToolButton *b : {fm.bnNy, fm.bnAndra, fm.bnTaBort, fm.bnKopiera}) QCOMPARE(b->isVisible(), hantera);
    // The form keeps the tag it was built with.
    QCOMPARE(HamtaTag(&fm), tag);
}

// A new report opens with the model and is saved under the next free number.
void TestRapportDesigner::nyFranModellen()
{
    // The assertions below expect the designer to load this model as description, register 2, sort
    // field PS.Namn, heading and detail line.
    const QByteArray modell = "012\r\n02Modellen\r\n03PS.Namn\r\n06Rubrik\r\n10<PS.Namn>\r\n";
    SkrivBytes(Fil("rappmall.def"), modell);
    // With numbers 1, 2 and 7 taken, the next number is 8, one past the highest, not the gap at 3.
    SkrivBytes(Fil("rapp1.frm"), "011\r\n02Ett\r\n");
    SkrivBytes(Fil("rapp2.frm"), "011\r\n02Tva\r\n");
    SkrivBytes(Fil("rapp7.frm"), "011\r\n02Sju\r\n");
    TfmRappVal fm(1);
    fm.FormActivate();
    QString rubrik;
    int tag = -1;
    // Runs in place of the modal exec of the designer opened by bnNyClick; the int it returns
    // becomes the dialog result.
    DialogSkript skript([&](QDialog &d) {
        auto *mall = qobject_cast<TfmRappMall *>(&d);
        tag = HamtaTag(mall);
        mall->FormActivate();
        rubrik = mall->windowTitle();
        // QCOMPARE returns from its enclosing function on failure, so the checks sit in a void
        // lambda invoked at once; the callback can still go on and return an int.
        [&] {
            QCOMPARE(mall->edBeskrivning->text(), QString("Modellen"));
            QCOMPARE(mall->Register(), 2);
            QVERIFY(mall->rbPs->isChecked());
            QCOMPARE(mall->meRubrik->toPlainText(), QString("Rubrik"));
            // Detail lines come padded with blanks to 116 characters, the width that kapas116 caps
            // them at.
            QCOMPARE(mall->meDetalj->toPlainText(), QString("<PS.Namn>").leftJustified(116));
        }();
        mall->edBeskrivning->setText("Ny rapport");
        mall->bnSparaClick();
        return mall->result();
    });
    fm.bnNyClick();
    // The designer was opened with tag 0, meaning a new report.
    QCOMPARE(tag, 0);
    // The title names the model the report came from, and the model file is left byte for byte as
    // it was.
    QVERIFY(rubrik.contains("rappmall.def"));
    QCOMPARE(LasFil(Fil("rappmall.def")), modell);
    QCOMPARE(Filer(), QStringList({"rapp1.frm", "rapp2.frm", "rapp7.frm", "rapp8.frm", "rappmall.def"}));
    TRapportmall sparad;
    QVERIFY(LasRapportmall(lsLas, "rapp8.frm", sparad, 70));
    QCOMPARE(sparad.Beskrivning, QString("Ny rapport"));
    QCOMPARE(sparad.Register, 2);
    QCOMPARE(sparad.Sortering, QStringList{"PS.Namn"});
    // Nine calculation slots are stored even though the model lists none.
    QCOMPARE(sparad.Berakning.size(), 9);
    // The list is refreshed, and the new file is its last row.
    QCOMPARE(Kolumn(fm.sgMallar, 2).last(), QString("rapp8.frm"));
}

void TestRapportDesigner::nyUtanModell()
{
    // With no rappmall.def present, the designer starts from an empty template: register 1, the
    // journal radio, nine detail choices, nine calculations and 15 detail lines.
    OverforPost.Id = "rapp1.frm";
    TfmRappMall fm;
    SattTag(&fm, 0);
    fm.FormActivate();
    QCOMPARE(fm.Register(), 1);
    QVERIFY(fm.rbTs->isChecked());
    QCOMPARE(fm.cbDetaljer->count(), 9);
    QCOMPARE(fm.liBerakning->count(), 9);
    QCOMPARE(fm.meDetalj->toPlainText().split('\n').size(), 15);
    fm.edBeskrivning->setText("Tom");
    QVERIFY(fm.bnSparaClick());
    // The name in OverforPost.Id is only a proposal; with no reports on disk, saving takes number
    // 1.
    QCOMPARE(Filer(), QStringList{"rapp1.frm"});
}

// Cancel on a new report goes back to the model it opened with, not to an
// empty template.
void TestRapportDesigner::avbrytPaNyGarTillModellen()
{
    SkrivBytes(Fil("rappmall.def"), "013\r\n02Modellen\r\n10<LV.Namn>\r\n");
    OverforPost.Id = "rapp1.frm";
    TfmRappMall fm;
    SattTag(&fm, 0);
    fm.FormActivate();
    // Changes the register away from the model's, so the cancel must restore register 3 as well as
    // the texts.
    fm.rbTsClick(1);
    QTest::keyClicks(fm.edBeskrivning, " och mer");
    fm.meDetalj->setPlainText("annat");
    QVERIFY(fm.Andrad());
    fm.bnAvbrytClick();
    QCOMPARE(fm.edBeskrivning->text(), QString("Modellen"));
    QCOMPARE(fm.Register(), 3);
    QVERIFY(fm.rbLv->isChecked());
    QCOMPARE(fm.meDetalj->toPlainText(), QString("<LV.Namn>").leftJustified(116));
    // After the cancel, the form counts as unchanged again.
    QVERIFY(!fm.Andrad());
}

// Another workstation takes the proposed number while the designer is open:
// the save takes the next free one, and both reports stay.
void TestRapportDesigner::nummerTagetUnderTiden()
{
    OverforPost.Id = "rapp1.frm";
    TfmRappMall fm;
    SattTag(&fm, 0);
    fm.FormActivate();
    fm.edBeskrivning->setText("Min");
    // The child saves a new report while this form still holds its proposal of number 1.
    QProcess *annan = StartaAnnan(this, "Den andras");
    QVERIFY(VantaPaAvslut(*annan, 30000));
    QCOMPARE(annan->readAllStandardOutput().trimmed(), QByteArray("rapp1.frm"));
    QVERIFY(fm.bnSparaClick());
    // The save moved on to the next free number and wrote the chosen name back into
    // OverforPost.Id.
    QCOMPARE(OverforPost.Id, QString("rapp2.frm"));
    TRapportmall a, b;
    QVERIFY(LasRapportmall(lsLas, "rapp1.frm", a, 70));
    QVERIFY(LasRapportmall(lsLas, "rapp2.frm", b, 70));
    QCOMPARE(a.Beskrivning, QString("Den andras"));
    QCOMPARE(b.Beskrivning, QString("Min"));
}

void TestRapportDesigner::tvaArbetsstationerSamtidigt()
{
    QList<QProcess *> andra;
    // Four children started together race for numbers from 1 in the same directory.
    for (int i = 0; i < 4; ++i) andra << StartaAnnan(this, "Station " + QString::number(i));
    QSet<QByteArray> namn;
    for (QProcess *p : andra) {
        QVERIFY(VantaPaAvslut(*p, 30000));
        QCOMPARE(p->exitCode(), 0);
        namn.insert(p->readAllStandardOutput().trimmed());
    }
    // Four distinct names, and exactly rapp1 to rapp4 on disk: no number was skipped and no
    // station overwrote another.
    QCOMPARE(namn.size(), 4);
    QCOMPARE(Filer(), QStringList({"rapp1.frm", "rapp2.frm", "rapp3.frm", "rapp4.frm"}));
    QSet<QString> beskrivningar;
    for (const QString &f : Filer()) {
        TRapportmall m;
        QVERIFY(LasRapportmall(lsLas, f, m, 70));
        beskrivningar.insert(m.Beskrivning);
    }
    // Four distinct descriptions on disk confirm that no file was written twice.
    QCOMPARE(beskrivningar.size(), 4);
}

void TestRapportDesigner::kopiera_data()
{
    // The reply given to the copy confirmation box.
    QTest::addColumn<int>("svar");
    QTest::newRow("yes saves the copy") << int(ID_YES);
    QTest::newRow("no saves nothing") << int(ID_NO);
}

void TestRapportDesigner::kopiera()
{
    QFETCH(int, svar);
    const QByteArray original = "015\r\n02Amnen\r\n05BE.1\r\n10<AM.Namn>\r\n";
    SkrivBytes(Fil("rapp3.frm"), original);
    // With rapp3 and rapp5 present, the copy is proposed as rapp6, one past the highest.
    SkrivBytes(Fil("rapp5.frm"), "011\r\n02Fem\r\n");
    TfmRappVal fm(1);
    fm.FormActivate();
    // Row 0 is rapp3.frm, since the list is sorted by name.
    Markera(fm.sgMallar, 0);
    MeddelandeLogg logg({svar});
    fm.bnKopieraClick();
    // The single question is text 404 followed by the proposed name; the box offers yes and no.
    QCOMPARE(Texter(logg), QStringList{' ' + HamtaText(404) + " rapp6.frm"});
    QCOMPARE(logg.rutor[0].flaggor, int(MB_ICONQUESTION) + MB_YESNO);
    if (svar == ID_YES) {
        QCOMPARE(Filer(), QStringList({"rapp3.frm", "rapp5.frm", "rapp6.frm"}));
        TRapportmall a, b;
        QVERIFY(LasRapportmall(lsLas, "rapp3.frm", a, 70));
        QVERIFY(LasRapportmall(lsLas, "rapp6.frm", b, 70));
        // The copy has the same template rows as the original, not just the same description.
        QCOMPARE(RapportmallRader(a), RapportmallRader(b));
        QCOMPARE(fm.sgMallar->rowCount(), 3);
    } else {
        QCOMPARE(Filer(), QStringList({"rapp3.frm", "rapp5.frm"}));
    }
    // Whatever the answer, the source file's bytes are unchanged.
    QCOMPARE(LasFil(Fil("rapp3.frm")), original);
}

void TestRapportDesigner::taBort_data()
{
    QTest::addColumn<int>("svar");
    QTest::addColumn<QStringList>("kvar");
    QTest::newRow("yes deletes") << int(ID_YES) << QStringList{"rapp2.frm"};
    QTest::newRow("no keeps") << int(ID_NO) << QStringList{"rapp1.frm", "rapp2.frm"};
}

void TestRapportDesigner::taBort()
{
    QFETCH(int, svar);
    SkrivBytes(Fil("rapp1.frm"), "011\r\n02Ett\r\n");
    SkrivBytes(Fil("rapp2.frm"), "011\r\n02Tva\r\n");
    TfmRappVal fm(1);
    fm.FormActivate();
    Markera(fm.sgMallar, 0);
    MeddelandeLogg logg({svar});
    fm.bnTaBortClick();
    // One confirmation with the delete text is asked whatever the answer turns out to be.
    QCOMPARE(Texter(logg), QStringList{' ' + HamtaText(txTaBortPosten)});
    // Disk and column 2 must both match the expected remainder, so the list is refreshed after a
    // delete.
    QTEST(Filer(), "kvar");
    QTEST(Kolumn(fm.sgMallar, 2), "kvar");
}

// Delete acts on the names the list holds: the model and paths are not reports.
void TestRapportDesigner::barListadeNamn()
{
    SkrivBytes(Fil("rappmall.def"), "011\r\n");
    SkrivBytes(Fil("rapp1.frm"), "011\r\n");
    // A file with a valid report name one directory up, reachable through a relative name.
    const QString utanfor = QDir(HamtaKatalog(kgGlobala)).absoluteFilePath("../rapp1.frm");
    SkrivBytes(utanfor, "011\r\n");
    // The model name, a ../ path and an empty name are refused, and neither file they could reach
    // is deleted.
    QVERIFY(!TaBortRapport("rappmall.def"));
    QVERIFY(!TaBortRapport("../rapp1.frm"));
    QVERIFY(!TaBortRapport(""));
    QVERIFY(QFile::exists(Fil("rappmall.def")));
    QVERIFY(QFile::exists(utanfor));
    QVERIFY(TaBortRapport("rapp1.frm"));
    QVERIFY(!QFile::exists(Fil("rapp1.frm")));
    QFile::remove(utanfor);

    // Once rapp1.frm is deleted the list is empty, since the model is never listed, so delete and
    // copy must show no box at all.
    TfmRappVal fm(1);
    fm.FormActivate();
    MeddelandeLogg logg;
    fm.bnTaBortClick();
    fm.bnKopieraClick();
    QVERIFY(logg.rutor.isEmpty());
}

void TestRapportDesigner::annanStationSparadeEmellan_data()
{
    // Whether the other station saves between this form's read and its save.
    QTest::addColumn<bool>("annanSparar");
    QTest::newRow("saved by workstation 2 since the read: refused, read again") << true;
    QTest::newRow("nobody else saved: saved") << false;
}

// Workstation 2 reads the same report after this designer and saves first.
void TestRapportDesigner::annanStationSparadeEmellan()
{
    QFETCH(bool, annanSparar);
    // This process acts as workstation 1, so the save by workstation 2 counts as someone else's.
    inst->sattArbetsstation(1);
    SkrivBytes(Fil("rapp1.frm"), "011\r\n02Ett\r\n");
    OverforPost.Id = "rapp1.frm";
    TfmRappMall fm;
    SattTag(&fm, 1);
    fm.FormActivate();
    fm.edBeskrivning->setText("Vår");
    // The other station saves description Annans into rapp1.frm after this form has read it; its
    // reply is expected to be KLAR 1.
    if (annanSparar) QCOMPARE(AnnanLagrar({"rapportmall", "rapp1.frm", "Annans"}), QByteArray("KLAR 1"));
    const QByteArray fore = LasFil(Fil("rapp1.frm"));
    MeddelandeLogg logg;
    TRapportmall lagrad;
    if (!annanSparar) {
        QVERIFY(fm.bnSparaClick());
        QVERIFY(logg.rutor.isEmpty());
        QVERIFY(LasRapportmall(lsLas, "rapp1.frm", lagrad, 70));
        QCOMPARE(lagrad.Beskrivning, QString("Vår"));
        return;
    }
    // The save is refused with the MallAndrad message and the file is untouched; the form reloads
    // the other station's version and holds no pending edits.
    QVERIFY(!fm.bnSparaClick());
    QCOMPARE(Texter(logg), QStringList{' ' + MallAndrad});
    QCOMPARE(LasFil(Fil("rapp1.frm")), fore);
    QCOMPARE(fm.edBeskrivning->text(), QString("Annans"));
    QVERIFY(!fm.Andrad());

    logg.rutor.clear();
    // Saving again after the reload succeeds, since the form now holds what is on disk.
    fm.edBeskrivning->setText("Vår");
    QVERIFY(fm.bnSparaClick());
    QVERIFY(logg.rutor.isEmpty());
    QVERIFY(LasRapportmall(lsLas, "rapp1.frm", lagrad, 70));
    QCOMPARE(lagrad.Beskrivning, QString("Vår"));
    // The save leaves no lock file behind.
    QVERIFY(!QFile::exists(Fil("rapp1.frm.lck")));
}

void TestRapportDesigner::kapas116_data()
{
    // Each text is put into both memos; lines over 116 characters are cut to 116.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rader");
    QTest::newRow("a long line is cut") << QString(130, u'x') << QStringList{QString(116, u'x')};
    QTest::newRow("a line of 116 stays") << QString(116, u'y') << QStringList{QString(116, u'y')};
    // 110 letters plus 20 blanks make 130 characters, yet the line is kept whole because trailing
    // blanks are not counted toward 116.
    QTest::newRow("trailing blanks do not count")
        << QString(110, u'z') + QString(20, u' ') << QStringList{QString(110, u'z') + QString(20, u' ')};
    // The short line stays, and the 117-character line loses one character.
    QTest::newRow("only the long line of several")
        << "kort\n" + QString(117, u'w') << QStringList{"kort", QString(116, u'w')};
}

void TestRapportDesigner::kapas116()
{
    QFETCH(QString, text);
    OverforPost.Id = "rapp1.frm";
    TfmRappMall fm;
    SattTag(&fm, 1);
    fm.FormActivate();
    for (QPlainTextEdit *me : {fm.meDetalj, fm.meRubrik}) {
        // The cut happens as the text is set, in both the detail memo and the heading memo.
        me->setPlainText(text);
        QTEST(me->toPlainText().split('\n'), "rader");
    }
    // The cut text counts as a change.
    QVERIFY(fm.Andrad());
}

// The designer shows nine columns whatever the file holds.
void TestRapportDesigner::nioBerakningar()
{
    // Two BE.2 lines and one line that is not a BE line: the later BE.2 wins, the stray line is
    // dropped, and the missing numbers show as bare BE.n.
    SkrivBytes(Fil("rapp1.frm"), "011\r\n05BE.2=TS   \\TS.Pris\r\n05BE.2=TS   \\Dubblett\r\n05xyz\r\n");
    OverforPost.Id = "rapp1.frm";
    TfmRappMall fm;
    SattTag(&fm, 1);
    fm.FormActivate();
    QStringList rader;
    for (int i = 0; i < fm.liBerakning->count(); ++i) rader << fm.liBerakning->item(i)->text();
    QCOMPARE(rader, QStringList({"BE.1", "BE.2=TS   \\Dubblett", "BE.3", "BE.4", "BE.5", "BE.6", "BE.7", "BE.8",
                                 "BE.9"}));
}

void TestRapportDesigner::registerbyteArEnAndring()
{
    SkrivBytes(Fil("rapp1.frm"), "011\r\n02Ett\r\n");
    OverforPost.Id = "rapp1.frm";
    TfmRappMall fm;
    SattTag(&fm, 1);
    fm.FormActivate();
    QVERIFY(!fm.Andrad());
    // Switching the radio counts as a change and refills the detail choices for the new register:
    // 4 entries, the second starting with &TS.C.
    fm.rbPs->click();
    QVERIFY(fm.Andrad());
    QCOMPARE(fm.cbDetaljer->count(), 4);
    QVERIFY(fm.cbDetaljer->itemText(1).startsWith("&TS.C "));
    // Closing with a change asks once whether to save; the yes reply writes register 2.
    MeddelandeLogg logg({ID_YES});
    fm.bnStangClick();
    QCOMPARE(Texter(logg), QStringList{' ' + HamtaText(txSparaAndringar)});
    TRapportmall m;
    QVERIFY(LasRapportmall(lsLas, "rapp1.frm", m, 70));
    QCOMPARE(m.Register, 2);
}

void TestRapportDesigner::stangFragar_data()
{
    // Reply to the save question, whether the form then closes, and the description left on disk.
    QTest::addColumn<int>("svar");
    QTest::addColumn<bool>("stangd");
    QTest::addColumn<QString>("beskrivning");
    QTest::newRow("yes saves and closes") << int(ID_YES) << true << "Ett nytt";
    QTest::newRow("no closes") << int(ID_NO) << true << "Ett";
    QTest::newRow("cancel stays") << int(ID_CANCEL) << false << "Ett";
}

void TestRapportDesigner::stangFragar()
{
    QFETCH(int, svar);
    QFETCH(bool, stangd);
    SkrivBytes(Fil("rapp1.frm"), "011\r\n02Ett\r\n");
    OverforPost.Id = "rapp1.frm";
    TfmRappMall fm;
    SattTag(&fm, 1);
    // Shown and exposed so that closing can be observed through isVisible.
    fm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fm));
    // Typed keys append to the loaded description, giving Ett nytt.
    QTest::keyClicks(fm.edBeskrivning, " nytt");
    MeddelandeLogg logg({svar});
    fm.bnStangClick();
    QCOMPARE(logg.rutor.size(), 1);
    // The question offers yes, no and cancel.
    QCOMPARE(logg.rutor[0].flaggor, int(MB_ICONQUESTION) + MB_YESNOCANCEL);
    QCOMPARE(!fm.isVisible(), stangd);
    TRapportmall m;
    QVERIFY(LasRapportmall(lsLas, "rapp1.frm", m, 70));
    // Only the yes row saved the typed text.
    QTEST(m.Beskrivning, "beskrivning");
}

// The calculation dialog writes its line back and the designer counts it as a change.
void TestRapportDesigner::berakningSparas()
{
    // BE.1 has no register part; BE.2 names &PS.C with the field PS.Avd.
    SkrivBytes(Fil("rapp1.frm"), "011\r\n02Ett\r\n05BE.1\r\n05BE.2=&PS.C\\PS.Avd\r\n");
    OverforPost.Id = "rapp1.frm";
    TfmRappMall fm;
    SattTag(&fm, 1);
    fm.FormActivate();
    fm.edBeskrivning->setText("Behålls");
    QStringList poster;
    QString rubrik;
    // Runs once for each bnAndraClick; the dialog's tag is the row being edited, so tag 1 means
    // BE.2 and any other tag means BE.1.
    DialogSkript skript([&](QDialog &d) {
        auto *b = qobject_cast<TfmBerakning *>(&d);
        b->FormActivate();
        rubrik = b->windowTitle();
        // Keeps the first six characters of each register entry; only the first run's entries are
        // compared, before the second dialog appends more.
        for (int i = 0; i < b->cbRegister->count(); ++i) poster << b->cbRegister->itemText(i).left(6);
        if (HamtaTag(b) == 1) {
            [&] { QCOMPARE(b->cbRegister->currentIndex(), 1); }();
            [&] { QCOMPARE(b->edBerakning->text(), QString("PS.Avd")); }();
            b->bnSparaClick();
            return b->result();
        }
        [&] { QCOMPARE(b->cbRegister->currentIndex(), 0); }();
        // The field list ends with a SUM() entry.
        [&] { QCOMPARE(b->liFalt->item(b->liFalt->count() - 1)->text(), QString("SUM()")); }();
        b->edBerakning->setText("SUM(TS.Pris)");
        b->bnSparaClick();
        return b->result();
    });
    fm.liBerakning->setCurrentRow(0);
    fm.bnAndraClick();
    // The title is text 480 followed by the calculation's name.
    QCOMPARE(rubrik, HamtaText(480) + " BE.1");
    QCOMPARE(poster, QStringList({"TS    ", "&PS.C ", "&PS.D ", "&PS.T ", "&PS.A ", "&PS.R ", "&AM.T ", "&RE.T ",
                                    "&LV.T "}));
    QCOMPARE(fm.liBerakning->currentRow(), 0);
    // The line written back pads the register part (TS plus three blanks) and pads the formula to
    // 70 characters; the file stores it trimmed, as checked at the end.
    QCOMPARE(fm.liBerakning->item(0)->text(), "BE.1=TS   \\" + QString("SUM(TS.Pris)").leftJustified(70));
    QVERIFY(fm.Andrad());
    fm.liBerakning->setCurrentRow(1);
    fm.bnAndraClick();
    // Saving BE.2 unchanged keeps the register &PS.C and pads PS.Avd to 70.
    QCOMPARE(fm.liBerakning->item(1)->text(), "BE.2=&PS.C\\" + QString("PS.Avd").leftJustified(70));
    // Read once: the edits made before the dialogs are kept.
    fm.FormActivate();
    QCOMPARE(fm.edBeskrivning->text(), QString("Behålls"));
    QVERIFY(fm.bnSparaClick());
    TRapportmall m;
    QVERIFY(LasRapportmall(lsLas, "rapp1.frm", m, 70));
    QCOMPARE(m.Berakning.mid(0, 2), QStringList({"BE.1=TS   \\SUM(TS.Pris)", "BE.2=&PS.C\\PS.Avd"}));
}

// The test run writes the edits to the test copy, runs it, and leaves the
// report's file and the designer's edits as they were.
void TestRapportDesigner::testkorningLamnarFilen()
{
    // One journal record, whose title the test run must print.
    LaggTill(Tidskrift{.TsId = "1", .Titel = "Alfa"});
    const QByteArray original = "011\r\n02Ett\r\n10<TS.Titel>\r\n";
    SkrivBytes(Fil("rapp1.frm"), original);
    OverforPost.Id = "rapp1.frm";
    TfmRappMall fm;
    SattTag(&fm, 1);
    fm.FormActivate();
    // An unsaved edit that only the test copy should carry.
    fm.meDetalj->setPlainText("Test <TS.Titel>");
    QString las;
    int antal = -1;
    DialogSkript skript([&](QDialog &d) {
        auto *k = qobject_cast<TfmUtRapport *>(&d);
        // Captured when the output dialog opens: by then the designer has pointed OverforPost.Id
        // at the test copy.
        las = OverforPost.Id;
        k->FormActivate();
        MeddelandeLogg logg;
        // Prints to file through the acFil action; the local log answers any box this raises.
        k->bnUtskriftClick(k->acFil);
        antal = k->SenastAntal();
        // Rejected closes the output dialog without further action.
        return int(QDialog::Rejected);
    });
    fm.bnTestClick();
    QCOMPARE(las, QString("rapptest.tmp"));
    QCOMPARE(antal, 1);
    // Afterwards OverforPost.Id points at the real report again.
    QCOMPARE(OverforPost.Id, QString("rapp1.frm"));
    QCOMPARE(LasFil(Fil("rapp1.frm")), original);
    // The test copy holds the edited detail line.
    QVERIFY(LasFil(Fil("rapptest.tmp")).contains("10Test <TS.Titel>\r\n"));
    QCOMPARE(fm.meDetalj->toPlainText(), QString("Test <TS.Titel>"));
    QVERIFY(fm.Andrad());
    QStringList rader;
    // Blank lines and padding are dropped, leaving only the one printed record.
    for (const QStringList &s : Textsidor(TextFilNamn))
        for (const QString &r : s)
            if (!r.trimmed().isEmpty()) rader << r.trimmed();
    QCOMPARE(rader, QStringList{"Test Alfa"});
}

void TestRapportDesigner::detaljposterOchFaltlistor()
{
    // Two detail blocks: block 0 with a journal field, block 1 with a person field.
    SkrivBytes(Fil("rapp1.frm"), "011\r\n10<TS.Titel>\r\n11<PS.Namn>\r\n");
    OverforPost.Id = "rapp1.frm";
    TfmRappMall fm;
    SattTag(&fm, 1);
    fm.FormActivate();
    // Text of the last three entries in the field list.
    const auto sista = [&] {
        QStringList s;
        for (int i = fm.liFalt->count() - 3; i < fm.liFalt->count(); ++i) s << fm.liFalt->item(i)->text();
        return s;
    };
    QCOMPARE(sista(), QStringList({"-- " + HamtaText(498) + " ----------", "## " + HamtaText(601),
                                   "&& " + HamtaText(499)}));
    // Picking detail block 1 checks the details radio and loads that block, and the field list
    // follows its person register.
    fm.cbDetaljerClick(1);
    QVERIFY(fm.rbDetaljer->isChecked());
    QCOMPARE(fm.meDetalj->toPlainText(), QString("<PS.Namn>").leftJustified(116));
    QVERIFY(fm.liFalt->item(0)->text().contains(HamtaText(32)));
    fm.meDetalj->setPlainText("<PS.Namn> ny");
    // Switching back to block 0 keeps the edit to block 1 in memory; it is saved below.
    fm.cbDetaljerClick(0);
    QCOMPARE(fm.meDetalj->toPlainText(), QString("<TS.Titel>").leftJustified(116));
    // Heading choice 2 makes the field list start with a separator, followed by the calculations.
    fm.cbRubrikerClick(2);
    QVERIFY(fm.rbRubriker->isChecked());
    QCOMPARE(fm.liFalt->item(0)->text().left(2), QString("--"));
    QVERIFY(fm.liFalt->item(1)->text().startsWith("BE.1"));
    fm.meRubrik->setPlainText("Summa <BE.1>");
    fm.liFalt->setCurrentRow(1);
    // Double-clicking a field copies its name into edFalt.
    fm.liFaltDblClick(fm.liFalt->item(1));
    QCOMPARE(fm.edFalt->text(), QString("BE.1"));
    QVERIFY(fm.bnSparaClick());
    TRapportmall m;
    QVERIFY(LasRapportmall(lsLas, "rapp1.frm", m, 70));
    // The heading memo's text ends up in GruppSlut, and block 1 keeps its padded edit.
    QCOMPARE(m.GruppSlut, QStringList{"Summa <BE.1>"});
    QCOMPARE(m.Detalj[1], QStringList{QString("<PS.Namn> ny").leftJustified(116)});
}

// A report designed in the designer runs from the list in run use.
void TestRapportDesigner::korningFranListan()
{
    LaggTill(Tidskrift{.TsId = "1", .Titel = "Alfa"});
    LaggTill(Tidskrift{.TsId = "2", .Titel = "Beta"});
    // Report 4, sorted by title, with one detail line.
    SkrivBytes(Fil("rapp4.frm"), "011\r\n02Titlar\r\n03TS.Titel\r\n10Titel <TS.Titel>\r\n");
    TfmRappVal fm(2);
    fm.FormActivate();
    // Row 0 is rapp4.frm, the only report.
    Markera(fm.sgMallar, 0);
    QString las;
    DialogSkript skript([&](QDialog &d) {
        auto *k = qobject_cast<TfmUtRapport *>(&d);
        las = OverforPost.Id;
        k->FormActivate();
        // With this selection in the first field, only the Beta record is printed.
        k->Edit[0]->setText("TS.Titel=b");
        MeddelandeLogg logg;
        k->bnUtskriftClick(k->acFil);
        return int(QDialog::Rejected);
    });
    fm.bnSkrivUtClick();
    QCOMPARE(las, QString("rapp4.frm"));
    QStringList rader;
    for (const QStringList &s : Textsidor(TextFilNamn))
        for (const QString &r : s)
            if (!r.trimmed().isEmpty()) rader << r.simplified();
    QCOMPARE(rader, QStringList{"Titel Beta"});
}

void TestRapportDesigner::registerOchFaltlistaArSkildaVal_data()
{
    // The template bytes, the objectName of the radio that must stay checked, and the objectNames
    // of the radios clicked, in order.
    QTest::addColumn<QString>("mall");
    QTest::addColumn<QString>("registret");
    QTest::addColumn<QStringList>("klick");
    QTest::newRow("journals, a click on Detaljer") << "011\r\n10<TS.Titel>\r\n" << "rbTs" << QStringList{"rbDetaljer"};
    QTest::newRow("persons, Detaljer then Rubriker")
        << "012\r\n10<PS.Namn>\r\n" << "rbPs" << QStringList{"rbDetaljer", "rbRubriker"};
    QTest::newRow("suppliers, a click on Rubriker") << "013\r\n10<LV.Namn>\r\n" << "rbLv" << QStringList{"rbRubriker"};
}

// Choosing which memo the field list serves leaves the report's register
// chosen, and its radio the one checked.
void TestRapportDesigner::registerOchFaltlistaArSkildaVal()
{
    QFETCH(QString, mall);
    QFETCH(QString, registret);
    QFETCH(QStringList, klick);
    SkrivBytes(Fil("rapp1.frm"), mall.toLatin1());
    OverforPost.Id = "rapp1.frm";
    TfmRappMall fm;
    SattTag(&fm, 1);
    fm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fm));
    // Looked up by objectName, so the form's radios must carry these names.
    auto *valt = fm.findChild<QRadioButton *>(registret);
    QVERIFY(valt);
    QVERIFY(valt->isChecked());
    for (const QString &namn : klick) {
        auto *rb = fm.findChild<QRadioButton *>(namn);
        QVERIFY(rb);
        // Clicks six pixels in from the left edge at mid-height, the way a user would, so the
        // form's own click handling runs.
        QTest::mouseClick(rb, Qt::LeftButton, {}, QPoint(6, rb->height() / 2));
        QVERIFY2(rb->isChecked(), qPrintable(namn));
        QVERIFY2(valt->isChecked(), qPrintable(namn + " unchecked " + registret));
    }
    // In the end, exactly one register radio is checked: the one the file selects.
    for (QRadioButton *rb : {fm.rbTs, fm.rbPs, fm.rbLv, fm.rbGa, fm.rbAm})
        QCOMPARE(rb->isChecked(), rb == valt);
}

int main(int argc, char *argv[])
{
    // Helper mode needs the flag, the directory and the description, so argc must exceed 3;
    // otherwise the normal test run starts.
    if (argc > 3 && std::strcmp(argv[1], HjalpFlagga) == 0) {
        // QCoreApplication is enough here because the helper shows no widgets.
        QCoreApplication app(argc, argv);
        // Points the global directory at the parent's test directory.
        ComLok.Katalog[kgGlobala] = QString::fromLocal8Bit(argv[2]);
        TRapportmall mall = TomRapportmall();
        mall.Beskrivning = QString::fromLocal8Bit(argv[3]);
        // Saves from number 1 upward and returns the name it got; an empty name means failure and
        // gives exit code 1.
        const QString namn = SparaNyRapport(mall, 1);
        // The parent reads this line from standard output and trims it.
        std::printf("%s\n", qPrintable(namn));
        return namn.isEmpty() ? 1 : 0;
    }
    QApplication app(argc, argv);
    TestRapportDesigner test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_rapportdesigner.moc"

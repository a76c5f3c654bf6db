/*
 * Tests the extra-functions dialog TfmExtraFunk: its texts and ranges, how its options reach bytes
 * 484 to 490 of the global settings record, and how its three condition lists become rows of
 * tbWVillkor and read back. It also tests what happens when another workstation saves between this
 * window's read and its save. init gives each test function a fresh TestInstallation and message
 * log, and cleanup drops both. The same executable also serves as a reader process: when the
 * Lasare variable is set, main skips the tests and runs LasVillkorTillStopp, which
 * lasareSerAldrigHalvTabell starts and then stops through a file.
 */
#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/settings/deffiler.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "core/settings/konfiguration.h"
#include "registers/extrafunktioner.h"
#include "registers/tfmextra.h"
#include "tests/fixtures/annanstation.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/testinstallation.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>
#include <climits>
#include <cstdio>

namespace {

// Set in the environment of the test's own executable run as a reader of
// the condition table: "global directory|stop file".
const char *const Lasare = "LUNAVIK_TST_VILLKORSLASARE";

// Counts the condition rows as fast as it can until the stop file appears;
// reports the fewest and the most it saw.
int LasVillkorTillStopp()
{
    // The variable must split into exactly two parts on '|'. Anything else ends the reader with
    // exit code 2 before any table is touched.
    const QStringList d = qEnvironmentVariable(Lasare).split(u'|');
    if (d.size() != 2) return 2;
    // Points the reader at the parent's global directory and makes it workstation 2 of 2, so it
    // works on the same files as the test, as another station would.
    ComLok.Katalog[kgGlobala] = d[0];
    ComLok.ArbStation = 2;
    AntalArbStationer = 2;
    SkapaDBAnrop();
    // minst starts at INT_MAX so the first count replaces it. If the stop file exists before the
    // first pass, the output is "MIN 2147483647 MAX 0 VARV 0", which the parent's "MIN 3 MAX 3"
    // check rejects.
    int minst = INT_MAX, mest = 0, varv = 0;
    try {
        OppnaTabell(tbWVillkor);
        // START is printed and flushed only after the table is open. The parent waits for this
        // line before it starts saving, so every save falls inside the counting loop.
        std::printf("START\n");
        std::fflush(stdout);
        // Counts with no pause, so a save that leaves the table with fewer or more rows, even
        // briefly, can show up as a minimum or maximum other than the final count.
        while (!QFile::exists(d[1])) {
            const int n = AntalPoster(tbWVillkor);
            minst = std::min(minst, n);
            mest = std::max(mest, n);
            ++varv;
        }
    } catch (const TabellFel &e) {
        // A table error ends the reader with exit code 1 and a FEL line, which fails the parent's
        // startsWith check.
        std::printf("FEL %s\n", e.what());
        return 1;
    }
    // The parent reads this single line after the reader exits; VARV is the number of counts made.
    std::printf("MIN %d MAX %d VARV %d\n", minst, mest, varv);
    return 0;
}

QString Ruta(int text)
{
    // Puts a space before a numbered text, the form in which the logged message box texts are
    // compared in these tests.
    return ' ' + HamtaText(text);
}

QString ComGloFil()
{
    // The settings record file in the global directory, the same directory that is handed to the
    // reader process.
    return HamtaKatalog(kgGlobala) + "comglo.dat";
}

// The global settings record as it lies in its file.
FastPost LasComGlo()
{
    // Reads one record of ComGloStorlek bytes from offset 0; the read's return value is not
    // checked.
    FastPost p(ComGloStorlek);
    LasFastPost(ComGloFil(), 0, p);
    return p;
}

// Blanks field `k`'s name in the register's field names.
void TomtFaltnamn(int reg, int k)
{
    TRegisterPost post;
    // On failure QVERIFY records the failure and returns from this helper only; the calling test
    // goes on.
    QVERIFY(LasSkrivRegister(lsLas, reg, post));
    // Read, change, write: only name k is cleared and the rest of the record is written back as
    // read.
    post.Namn[k].clear();
    QVERIFY(LasSkrivRegister(lsSkriv, reg, post));
}

QString Faltnamn(int reg, int k)
{
    TRegisterPost post;
    // The read's result is ignored. The name is trimmed, as the comparisons with the dialog's box
    // texts expect.
    LasSkrivRegister(lsLas, reg, post);
    return post.Namn[k].trimmed();
}

// Row fields, as the checks below read them: list name (TSLI, AMLI, TSBS), "0001", field position
// (field number + 1, "1" for none), operator (box index + 1), value, numeric flag ("1" checked,
// "2" not), and the seAntDagarW days.
void LaggTillVillkor(const QStringList &falt)
{
    LaggTill(tbWVillkor, falt);
}

}  // namespace

class TestExtra : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void utseende();
    void alternativ();
    void alternativAndraFaltOverlever();
    void alternativUtanforIntervall();
    void faltval_data();
    void faltval();
    void lagratUtanforBoxen_data();
    void lagratUtanforBoxen();
    void blanktNamnEfterSparning();
    void sparaTvaGanger();
    void stang();
    void lasareSerAldrigHalvTabell();
    void sparasPaBadaStationerna_data();
    void sparasPaBadaStationerna();
    void alternativPaTvaStationer_data();
    void alternativPaTvaStationer();
    void villkorPaTvaStationer_data();
    void villkorPaTvaStationer();

private:
    std::unique_ptr<TestInstallation> inst;
    // Collects the message boxes shown during a test in rutor; tests check that it is empty or
    // holds the expected text.
    std::unique_ptr<MeddelandeLogg> logg;
};

void TestExtra::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    logg = std::make_unique<MeddelandeLogg>();
}

void TestExtra::cleanup()
{
    // The log is released before the installation, in reverse order of creation.
    logg.reset();
    inst.reset();
}

void TestExtra::utseende()
{
    TfmExtraFunk f;
    f.show();
    QCOMPARE(f.objectName(), QString("fmExtraFunk"));
    QCOMPARE(f.windowTitle(), HamtaText(472));
    QCOMPARE(f.gbTs->title(), HamtaText(344));
    QCOMPARE(f.gbAm->title(), HamtaText(txAmnen));
    QCOMPARE(f.gbTsBest->title(), HamtaText(525));
    QCOMPARE(f.lbVillkor->text(), HamtaText(165));
    QCOMPARE(f.chTsNumerisk->text(), HamtaText(153));
    QCOMPARE(f.cbTsFalt->itemText(0), HamtaText(150));
    QCOMPARE(f.cbTsFalt->itemText(1), Faltnamn(tbTsReg, 1));
    QCOMPARE(f.cbAmFalt->itemText(2), Faltnamn(tbAmReg, 2));
    QCOMPARE(f.cbTsBestFalt->count(), f.cbTsFalt->count());
    QStringList op;
    for (int i = 0; i < f.cbAmOperator->count(); ++i) op << f.cbAmOperator->itemText(i);
    // Box order matters because the stored operator is the box index + 1: ">=" at index 4 is
    // stored as "5".
    QCOMPARE(op, QStringList({"=", "<", ">", "<=", ">=", "<>"}));
    QCOMPARE(f.seAntDagLan->maximum(), 99);
    QCOMPARE(f.seAntArgAnKom->minimum(), 1);
    QCOMPARE(f.seDefaultMallCirk->maximum(), 4);
    QCOMPARE(f.seAntDagarW->maximum(), 15);
    // No rows yet: nothing chosen is a condition.
    QVERIFY(TabellRader(tbWVillkor).isEmpty());
}

void TestExtra::alternativ()
{
    TfmExtraFunk f;
    f.show();
    f.seAntDagLan->setValue(21);
    f.seAntArgAnKom->setValue(5);
    f.seDefaultMallCirk->setValue(3);
    f.chDirektLista->setChecked(true);
    f.chCirkPris->setChecked(false);
    f.chLosen->setChecked(true);
    f.chIHLista->setChecked(true);
    f.bnSparaClick();
    QCOMPARE(f.result(), int(QDialog::Accepted));
    // Tag 1 marks a save; stang expects 0 after closing.
    QCOMPARE(HamtaTag(&f), 1);
    const FastPost p = LasComGlo();
    QList<int> bytes;
    // Bytes 484 to 490 hold the seven options in the order they are set above: 21, 5, 3, then the
    // four check boxes as 1 for checked and 0 for not.
    for (int b = 484; b <= 490; ++b) bytes << p.byte(b);
    QCOMPARE(bytes, QList<int>({21, 5, 3, 1, 0, 1, 1}));
    QCOMPARE(HamtaExtraVal(), (TExtraVal{21, 5, 3, 1, 0, 1, 1}));
    // Saving with no condition chosen still writes one row per list, three in all.
    QCOMPARE(TabellRader(tbWVillkor).size(), 3);

    // A second dialog reads the saved values back.
    TfmExtraFunk igen;
    igen.show();
    QCOMPARE(igen.seAntDagLan->value(), 21);
    QCOMPARE(igen.seDefaultMallCirk->value(), 3);
    QVERIFY(igen.chLosen->isChecked());
    QVERIFY(!igen.chCirkPris->isChecked());
}

// Organisation and mail settings that another workstation wrote while the
// dialog was open are in the record after the save.
void TestExtra::alternativAndraFaltOverlever()
{
    TfmExtraFunk f;
    f.show();
    // Writes the other workstation's changes straight into the file after f has opened on the old
    // record.
    TComGlo annan = PackaUppComGlo(LasComGlo());
    annan.Namn = "Annan organisation";
    annan.SMTPServer = "smtp.annan.se";
    annan.NamnOrdning = 1;
    QVERIFY(SkrivFastPost(ComGloFil(), 0, PackaComGlo(annan)));
    f.seAntDagLan->setValue(30);
    f.bnSparaClick();
    const TComGlo efter = PackaUppComGlo(LasComGlo());
    QCOMPARE(efter.Namn, QString("Annan organisation"));
    QCOMPARE(efter.SMTPServer, QString("smtp.annan.se"));
    QCOMPARE(efter.NamnOrdning, 1);
    QCOMPARE(efter.AntDagLan, 30);
    // The in-memory ComGlo also holds the other station's mail server after the save.
    QCOMPARE(ComGlo.SMTPServer, QString("smtp.annan.se"));
}

void TestExtra::alternativUtanforIntervall()
{
    FastPost p = LasComGlo();
    // Every option byte is set to 200, above each box's range.
    for (int b = 484; b <= 490; ++b) p.sattByte(b, 200);
    QVERIFY(SkrivFastPost(ComGloFil(), 0, p));
    // Reloads the record so the dialog opens on the out-of-range values.
    QVERIFY(LasSkrivComGlo(lsLas));
    TfmExtraFunk f;
    f.show();
    // The spin boxes clamp 200 to their maximum (99, 99 and 4), and a byte of 200 does not check
    // chLosen.
    QCOMPARE(f.seAntDagLan->value(), 99);
    QCOMPARE(f.seAntArgAnKom->value(), 99);
    QCOMPARE(f.seDefaultMallCirk->value(), 4);
    QVERIFY(!f.chLosen->isChecked());
}

void TestExtra::faltval_data()
{
    QTest::addColumn<int>("blankt");   // a journal field whose name is blanked first; 0 none
    QTest::addColumn<int>("falt");     // the journal field chosen; 0 no condition
    QTest::addColumn<QString>("pos");  // stored field 3
    QTest::newRow("no condition") << 0 << 0 << "1";
    // Field 2 is stored as "3": the position is the field number + 1, and "1" means no condition.
    QTest::newRow("the title") << 0 << 2 << "3";
    QTest::newRow("field 5") << 0 << 5 << "6";
    QTest::newRow("field 5 with field 3 unnamed") << 3 << 5 << "6";
    QTest::newRow("field 5 with field 1 unnamed") << 1 << 5 << "6";
}

// The stored position is the field's number + 1 whatever names are blank,
// and reads back as that field.
void TestExtra::faltval()
{
    QFETCH(int, blankt);
    QFETCH(int, falt);
    QFETCH(QString, pos);
    // The name is blanked before the dialog opens, so the dialog's box lacks that name.
    if (blankt > 0) TomtFaltnamn(tbTsReg, blankt);
    {
        TfmExtraFunk f;
        f.show();
        // Index 0 is the no-condition item. Other fields are found by name, because box positions
        // shift when an earlier name is blank; findText gives -1 if the name is absent.
        const int post = falt == 0 ? 0 : f.cbTsFalt->findText(Faltnamn(tbTsReg, falt));
        QVERIFY(post >= 0);
        f.cbTsFalt->setCurrentIndex(post);
        // Index 4 is ">=", stored as "5".
        f.cbTsOperator->setCurrentIndex(4);
        f.edTsVarde->setText("1990");
        f.chTsNumerisk->setChecked(true);
        // The days value ends every row as its last field.
        f.seAntDagarW->setValue(7);
        // Saving inside its own block destroys the dialog before the rows are read and a second
        // dialog opens.
        f.bnSparaClick();
    }
    // Only the TSLI row is checked; if no row matches, value(0) gives an empty string and the
    // comparison fails.
    const QStringList rad = TabellRader(tbWVillkor).filter("TSLI").value(0).split(u'|');
    QCOMPARE(rad, QStringList({"TSLI", "0001", pos, "5", "1990", "1", "7"}));
    TfmExtraFunk igen;
    igen.show();
    QCOMPARE(igen.cbTsFalt->currentText(), falt == 0 ? HamtaText(150) : Faltnamn(tbTsReg, falt));
    QCOMPARE(igen.cbTsOperator->currentText(), QString(">="));
    QCOMPARE(igen.edTsVarde->text(), QString("1990"));
    QVERIFY(igen.chTsNumerisk->isChecked());
    QCOMPARE(igen.seAntDagarW->value(), 7);
}

void TestExtra::lagratUtanforBoxen_data()
{
    QTest::addColumn<QString>("pos");
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("faltPost");
    QTest::addColumn<int>("opPost");
    // faltPost -1 means the field box shows no choice. opPost is the stored operator minus 1, or
    // -1 for a value outside the six operators.
    QTest::newRow("beyond every field") << "99" << "2" << -1 << 1;
    QTest::newRow("field position 0") << "0" << "2" << -1 << 1;
    QTest::newRow("field position negative") << "-3" << "1" << -1 << 0;
    QTest::newRow("field position a word") << "abc" << "1" << -1 << 0;
    // Position "1" is the no-condition item at index 0.
    QTest::newRow("operator 7") << "1" << "7" << 0 << -1;
    QTest::newRow("operator 0") << "1" << "0" << 0 << -1;
    QTest::newRow("operator a sign") << "1" << "=" << 0 << -1;
    // Position "12" is field 11, which the subject field box does not hold.
    QTest::newRow("subject field beyond the register") << "12" << "1" << -1 << 0;
}

void TestExtra::lagratUtanforBoxen()
{
    QFETCH(QString, pos);
    QFETCH(QString, op);
    QFETCH(int, faltPost);
    QFETCH(int, opPost);
    // A subject row written straight into the table with the given position and operator, numeric
    // flag "2" and days "3".
    LaggTillVillkor({"AMLI", "0001", pos, op, "värde", "2", "3"});
    TfmExtraFunk f;
    f.show();
    QCOMPARE(f.cbAmFalt->currentIndex(), faltPost);
    QCOMPARE(f.cbAmOperator->currentIndex(), opPost);
    // The value and flag come through whatever the position and operator hold.
    QCOMPARE(f.edAmVarde->text(), QString("värde"));
    QVERIFY(!f.chAmNumerisk->isChecked());
    // Bad stored data shows as no choice, with no message box.
    QVERIFY(logg->rutor.isEmpty());
}

// A field named when the condition was saved and blanked since is shown as
// no choice at all, never as the field that took its place in the box.
void TestExtra::blanktNamnEfterSparning()
{
    {
        TfmExtraFunk f;
        f.show();
        // Subject field 3 is chosen by name and saved as position "4".
        f.cbAmFalt->setCurrentIndex(f.cbAmFalt->findText(Faltnamn(tbAmReg, 3)));
        f.bnSparaClick();
    }
    QCOMPARE(TabellRader(tbWVillkor).filter("AMLI").value(0).split(u'|').value(2), QString("4"));
    // The name is blanked after the save, so the box no longer holds field 3's name.
    TomtFaltnamn(tbAmReg, 3);
    TfmExtraFunk f;
    f.show();
    // The box shows -1, not whichever field now sits where field 3's name used to be.
    QCOMPARE(f.cbAmFalt->currentIndex(), -1);
}

void TestExtra::sparaTvaGanger()
{
    // An unknown list row is added before the saves.
    LaggTillVillkor({"XXXX", "0001", "1", "1", "", "2", "1"});
    for (int varv = 0; varv < 2; ++varv) {
        TfmExtraFunk f;
        f.show();
        f.seAntDagarW->setValue(12);
        // A different value on each pass shows which save's rows remain.
        f.edTsBestVarde->setText(QString("v%1").arg(varv));
        f.bnSparaClick();
    }
    const QStringList rader = TabellRader(tbWVillkor);
    // Exactly three rows remain after two saves: the XXXX row is gone and TSBS holds only the
    // second pass's v1, so a save replaces the rows rather than adding to them.
    QCOMPARE(rader, QStringList({"AMLI|0001|1|1||2|12", "TSBS|0001|1|1|v1|2|12", "TSLI|0001|1|1||2|12"}));
}

void TestExtra::stang()
{
    TfmExtraFunk f;
    f.show();
    f.seAntDagLan->setValue(42);
    f.bnStangClick();
    QCOMPARE(f.result(), int(QDialog::Rejected));
    QCOMPARE(HamtaTag(&f), 0);
    // Byte 484 holds seAntDagLan, as alternativ shows.
    QVERIFY(LasComGlo().byte(484) != 42);
    QVERIFY(TabellRader(tbWVillkor).isEmpty());
}

// Another workstation reading the conditions while they are saved again
// and again sees three rows every time.
void TestExtra::lasareSerAldrigHalvTabell()
{
    // This process is workstation 1; the reader is workstation 2.
    inst->sattArbetsstation(1);
    {
        TfmExtraFunk f;
        f.show();
        // Creates the three rows that the reader must see throughout.
        f.bnSparaClick();
    }
    // The stop file goes in the local directory and is passed to the reader together with the
    // global directory.
    const QString stopp = HamtaKatalog(kgLokala) + "stopp";
    QProcess lasare;
    QProcessEnvironment miljo = QProcessEnvironment::systemEnvironment();
    miljo.insert(Lasare, HamtaKatalog(kgGlobala) + '|' + stopp);
    lasare.setProcessEnvironment(miljo);
    // Runs this same test executable; main sees Lasare and runs the reader.
    lasare.start(QCoreApplication::applicationFilePath(), {});
    // Waits up to 30 s for START, so the reader has the table open before the first save.
    QVERIFY(lasare.waitForReadyRead(30000));
    QCOMPARE(lasare.readLine().trimmed(), QByteArray("START"));
    TfmExtraFunk f;
    f.show();
    const QList<TVillkor> villkor = f.Villkor();
    // Saves the same conditions 200 times while the reader counts.
    for (int varv = 0; varv < 200; ++varv) SparaVillkor(villkor);
    // Opening for writing creates the empty file, and the temporary QFile closes it at once. The
    // reader stops at its next check.
    QFile(stopp).open(QIODevice::WriteOnly);
    QVERIFY(VantaPaAvslut(lasare, 30000));
    const QByteArray svar = lasare.readAllStandardOutput().trimmed();
    // A minimum and maximum of 3 mean that no count taken during any save saw a missing or extra
    // row. The reader's output is printed if the check fails.
    QVERIFY2(svar.startsWith("MIN 3 MAX 3"), svar.constData());
    QVERIFY(logg->rutor.isEmpty());
}

void TestExtra::sparasPaBadaStationerna_data()
{
    QTest::addColumn<bool>("foretagHar");
    QTest::newRow("organisation data here, options on workstation 2") << true;
    QTest::newRow("options here, organisation data on workstation 2") << false;
}

// Workstation 2 is half-way through saving its part of the settings record
// (read under the record's lock, not yet written) when this one saves its
// own: this save waits for the lock and keeps what the other wrote.
void TestExtra::sparasPaBadaStationerna()
{
    QFETCH(bool, foretagHar);
    inst->sattArbetsstation(1);
    QProcess annan;
    // foretagHar chooses the split: either the other saves option 42 while this one saves the
    // name, or the other saves the name "Annans" while this one saves the options.
    QVERIFY(StartaLagrare(annan, {"comglo", foretagHar ? "extraval" : "foretag", foretagHar ? "42" : "Annans"}));
    // Sent while this save waits for the lock; a save that does not wait sends it after.
    bool sant = false;
    // The timer can fire only if the event loop runs while this save waits for the lock; it then
    // sets sant and releases the other process.
    QTimer::singleShot(200, &annan, [&annan, &sant] {
        sant = true;
        annan.write("\n");
    });
    if (foretagHar) {
        const TComGlo laddad = LasForetag();
        TComGlo foretag = laddad;
        foretag.Namn = "Eget";
        // fsSparad: the save went through.
        QCOMPARE(SparaForetag(laddad, foretag), int(fsSparad));
    } else {
        const TComGlo laddad = LasForetag();
        TExtraVal val = HamtaExtraVal();
        val.AntArgAnKom = 42;
        QCOMPARE(SparaExtraVal(laddad, val), int(fsSparad));
    }
    // If the save ended before the timer fired, the other process is released now, after this
    // save's write.
    if (!sant) annan.write("\n");
    QVERIFY(VantaPaAvslut(annan, 30000));
    // "KLAR 1" is the other process reporting its save.
    QCOMPARE(annan.readAllStandardOutput().trimmed(), QByteArray("KLAR 1"));
    QVERIFY(LasSkrivComGlo(lsLas));
    // Both parts must be in the record: the name from one side and option 42 from the other.
    QCOMPARE(ComGlo.Namn, QString(foretagHar ? "Eget" : "Annans"));
    QCOMPARE(ComGlo.AntArgAnKom, 42);
    // The lock file is gone once both saves have ended.
    QVERIFY(!QFile::exists(HamtaKatalog(kgGlobala) + "comglo.dat.lck"));
}

void TestExtra::alternativPaTvaStationer_data()
{
    QTest::addColumn<bool>("sammaAlternativ");
    QTest::newRow("another option here: both kept") << false;
    QTest::newRow("the same option here: refused and read again") << true;
}

// Workstation 2 saves the years of arrivals after this window read the
// options; this window then saves its own change.
void TestExtra::alternativPaTvaStationer()
{
    QFETCH(bool, sammaAlternativ);
    inst->sattArbetsstation(1);
    TfmExtraFunk f;
    f.show();
    // The other workstation saves years of arrivals as 42 and exits before this window saves.
    QCOMPARE(AnnanLagrar({"comglo", "extraval", "42"}), QByteArray("KLAR 1"));
    if (sammaAlternativ)
        f.seAntArgAnKom->setValue(7);
    else
        f.seAntDagLan->setValue(30);
    f.bnSparaClick();
    const TComGlo efter = PackaUppComGlo(LasComGlo());
    QCOMPARE(efter.AntArgAnKom, 42);
    // When the save is refused, the record keeps the earlier days value.
    QCOMPARE(efter.AntDagLan, sammaAlternativ ? HamtaExtraVal().AntDagLan : 30);
    QCOMPARE(f.result(), int(sammaAlternativ ? QDialog::Rejected : QDialog::Accepted));
    if (sammaAlternativ) {
        QCOMPARE(logg->rutor.size(), 1);
        QCOMPARE(logg->rutor[0].text, ' ' + ExtraValAndrade);
        // The window has read the record again and shows 42.
        QCOMPARE(f.seAntArgAnKom->value(), 42);
    }
}

void TestExtra::villkorPaTvaStationer_data()
{
    QTest::addColumn<int>("annans");  // the list workstation 2 changes, in the order of VillkorsListor
    QTest::addColumn<int>("egen");    // the list this window changes; -1 none
    QTest::addColumn<bool>("sparad");
    QTest::newRow("different lists: both kept") << 0 << 2 << true;
    QTest::newRow("the same list: refused and read again") << 1 << 1 << false;
    QTest::newRow("no change here: nothing written") << 0 << -1 << true;
}

// Workstation 2 changes one list's value after this window read the
// conditions; this window then saves its own change.
void TestExtra::villkorPaTvaStationer()
{
    QFETCH(int, annans);
    QFETCH(int, egen);
    QFETCH(bool, sparad);
    inst->sattArbetsstation(1);
    {
        TfmExtraFunk f;
        f.show();
        // Creates the rows first, so the other process has a row to change.
        f.bnSparaClick();
    }
    TfmExtraFunk f;
    f.show();
    QProcess annan;
    // A helper process acting as workstation 2 on tbWVillkor: it sets field Varde of the row keyed
    // by the chosen list and VillkorsNr to "annans". It prints LAST and then waits for a newline.
    annan.start(REGISTERHJALP, {HamtaKatalog(kgGlobala), "2", QString::number(tbWVillkor), "falt",
                                Nyckel(VillkorsListor[annans], VillkorsNr), QString::number(fWVillkor::Varde),
                                "annans"});
    QVERIFY(annan.waitForReadyRead(30000));
    QCOMPARE(annan.readLine().trimmed(), QByteArray("LAST"));
    // Releases the helper, which then finishes and reports "KLAR 1".
    annan.write("\n");
    QVERIFY(VantaPaAvslut(annan, 30000));
    QCOMPARE(annan.readAllStandardOutput().trimmed(), QByteArray("KLAR 1"));

    // This order must match VillkorsListor, because the "same list" data row uses one index for
    // both.
    QLineEdit *const varden[] = {f.edTsVarde, f.edAmVarde, f.edTsBestVarde};
    if (egen >= 0) varden[egen]->setText("egen");
    // Snapshot taken after the other's change and before this save.
    const QStringList fore = TabellRader(tbWVillkor);
    f.bnSparaClick();
    const auto varde = [](int lista) {
        // Field 4 of the row, the condition value.
        return TabellRader(tbWVillkor).filter(VillkorsListor[lista]).value(0).section(u'|', 4, 4);
    };
    // The other station's value stays in every case.
    QCOMPARE(varde(annans), QString("annans"));
    QCOMPARE(f.result(), int(sparad ? QDialog::Accepted : QDialog::Rejected));
    // With nothing changed here, the save writes nothing and the table is as before.
    if (egen < 0) QCOMPARE(TabellRader(tbWVillkor), fore);
    if (sparad) {
        if (egen >= 0) QCOMPARE(varde(egen), QString("egen"));
        QVERIFY(logg->rutor.isEmpty());
    } else {
        // When refused, no row is written.
        QCOMPARE(TabellRader(tbWVillkor), fore);
        QCOMPARE(logg->rutor.size(), 1);
        QCOMPARE(logg->rutor[0].text, ' ' + VillkorAndradeAvAnnan);
        // Read again: the window shows the other workstation's value.
        QCOMPARE(varden[egen]->text(), QString("annans"));
    }
}

int main(int argc, char *argv[])
{
    // Set only in the reader started by lasareSerAldrigHalvTabell. It runs with a
    // QCoreApplication, without widgets, and the reader's return value becomes the exit code.
    if (qEnvironmentVariableIsSet(Lasare)) {
        QCoreApplication app(argc, argv);
        return LasVillkorTillStopp();
    }
    QApplication app(argc, argv);
    TestExtra test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_extra.moc"

/*
 * Drives the directory dialog TfmKonfiguration and the organisation dialog TfmForeTag as a user
 * would, then reads back what they wrote: the fixed record comlok.dat with directories and
 * workstation number, the INI file LUNAVIK7.INI and the fixed record comglo.dat. Each test builds
 * its own TestInstallation and a MeddelandeLogg whose recorded message texts are compared, types
 * with Skriv and presses buttons with Klicka or the click slots. Several tests let a second
 * workstation store into comglo.dat between this dialog's load and its save, through AnnanLagrar,
 * StartaLagrare or this very executable, to check that only a field changed on both sides to
 * different values is refused. When AndraStationen is set in the environment, main runs no tests
 * and instead writes comglo.dat once as that second workstation.
 */
#include "core/settings/globaler.h"
#include "core/settings/inifil.h"
#include "core/settings/installation.h"
#include "core/settings/installningar.h"
#include "core/settings/konfiguration.h"
#include "core/forms/tfmforetag.h"
#include "core/forms/tfmkonfiguration.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"
#include "tests/fixtures/annanstation.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/testinstallation.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

namespace {

// Set in the environment of the second workstation that this executable
// becomes: the option byte it changes in "comglo.dat".
const char *const AndraStationen = "TST_KONFIGURATION_ANDRA";

// Whole contents of a file, or an empty array when it cannot be opened; tests take a snapshot
// before an action and compare it afterwards to prove that nothing was written.
QByteArray LasFil(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Directory slot nr, counted from 1, of the comlok record: slots start 151 positions apart and 150
// of them are read, so slot 1 starts at 0 and slot 3 at 302.
QString Katalog(const FastPost &comlok, int nr)
{
    return comlok.text(151 * (nr - 1), 150);
}

}  // namespace

// Qt Test runs each private slot as a test function; a slot ending in _data supplies the rows that
// the slot of the same name without the suffix fetches with QFETCH.
class TestKonfiguration : public QObject {
    Q_OBJECT
private slots:
    void kataloger_data();
    void kataloger();
    void langstaKatalogenFarSeparatorn();
    void felaktigKatalogSparasInte_data();
    void felaktigKatalogSparasInte();
    void arbetsstation_data();
    void arbetsstation();
    void lamnaMedAndringar_data();
    void lamnaMedAndringar();
    void foretagFaltKapas();
    void foretagBehallerAndraStationensVal();
    void foretagVagrarTeckenUtanforAnsi();
    void foretagPaTvaStationer_data();
    void foretagPaTvaStationer();
    void foretagSparatForstHar();
    void foretagFaltForFalt_data();
    void foretagFaltForFalt();
    void kopieraOchKlistraIn();
};

void TestKonfiguration::kataloger_data()
{
    // One row for each way of typing the directory, so the stored form is shown not to depend on a
    // trailing separator.
    QTest::addColumn<bool>("avslutande");
    QTest::newRow("typed without a final separator") << false;
    QTest::newRow("typed with a final separator") << true;
}

// Each directory ends in exactly one separator in the record and in none in
// the INI file, however it was typed.
void TestKonfiguration::kataloger()
{
    QFETCH(bool, avslutande);
    TestInstallation inst;
    QVERIFY(inst.ok());
    MeddelandeLogg logg;
    TfmKonfiguration fm;
    fm.show();
    // The edit shows the loaded directory without its trailing separator, and a freshly shown
    // dialog counts as unchanged.
    QCOMPARE(fm.edLokalaFiler->text(), UtanSeparator(inst.katalog(kgLokala)));
    QVERIFY(!fm.andrad());
    const QString exp = inst.rot() + "/annan/export";
    Skriv(fm.edExport, exp + (avslutande ? "/" : ""));
    // With avslutande the backup directory is typed with two separators; the record must still get
    // exactly one.
    Skriv(fm.edBackUp, inst.rot() + "/annan/backup" + (avslutande ? "//" : ""));
    QVERIFY(fm.andrad());
    // The spy is attached before the save so that it counts the single ArbStationSparad signal the
    // save emits.
    QSignalSpy sparad(&fm, &TfmKonfiguration::ArbStationSparad);
    Klicka(fm, "bnSpara");
    // No message may appear; on failure the recorded texts are printed joined by '|'.
    QVERIFY2(logg.rutor.isEmpty(), qPrintable(Texter(logg).join('|')));
    // A successful save closes the dialog.
    QVERIFY(!fm.isVisible());
    QCOMPARE(sparad.size(), 1);

    FastPost comlok(ComLokStorlek);
    // Record 0 of comlok.dat in the local directory holds the directories; the global directory,
    // not touched here, keeps its stored value.
    QVERIFY(LasFastPost(inst.katalog(kgLokala) + "comlok.dat", 0, comlok));
    QCOMPARE(Katalog(comlok, kgExport), exp + "/");
    QCOMPARE(Katalog(comlok, kgBackup), inst.rot() + "/annan/backup/");
    QCOMPARE(Katalog(comlok, kgGlobala), inst.katalog(kgGlobala));
    // HamtaKatalog returns the new directory at once, so the settings in memory change along with
    // the file.
    QCOMPARE(HamtaKatalog(kgExport), exp + "/");
    // The INI file stores each directory without a trailing separator, whatever the record holds.
    QCOMPARE(LasIniVarde("LUNAVIK7.INI", "KATALOGER", "Export", ""), exp);
    QCOMPARE(LasIniVarde("LUNAVIK7.INI", "KATALOGER", "BackUp", ""), inst.rot() + "/annan/backup");
    QCOMPARE(LasIniVarde("LUNAVIK7.INI", "KATALOGER", "GlobalaFiler", ""), UtanSeparator(inst.katalog(kgGlobala)));
}

// The edit leaves room for the separator: 149 characters and "/" fill the
// record's 150 positions, so the stored directory still ends in one.
void TestKonfiguration::langstaKatalogenFarSeparatorn()
{
    TestInstallation inst;
    QVERIFY(inst.ok());
    MeddelandeLogg logg;
    TfmKonfiguration fm;
    fm.show();
    // A slash and 170 characters, 171 in all, more than the edit accepts.
    const QString lang = "/" + QString(170, 'x');
    Skriv(fm.edExport, lang);
    // The edit stops at 149 characters, leaving the record's 150th position for the separator.
    QCOMPARE(fm.edExport->text().size(), 149);
    Klicka(fm, "bnSpara");
    QVERIFY(logg.rutor.isEmpty());
    FastPost comlok(ComLokStorlek);
    QVERIFY(LasFastPost(inst.katalog(kgLokala) + "comlok.dat", 0, comlok));
    // 149 characters plus "/" make 150, exactly the width Katalog reads.
    QCOMPARE(Katalog(comlok, kgExport), lang.left(149) + "/");
    QCOMPARE(Katalog(comlok, kgExport).size(), 150);
}

void TestKonfiguration::felaktigKatalogSparasInte_data()
{
    QTest::addColumn<QString>("text");
    // A letter outside Windows-1252, an empty text and only blanks are each expected to be
    // refused.
    QTest::newRow("a character Windows-1252 cannot hold") << QString::fromUtf8("/data/\u0101r");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QString("   ");
}

void TestKonfiguration::felaktigKatalogSparasInte()
{
    QFETCH(QString, text);
    TestInstallation inst;
    QVERIFY(inst.ok());
    // Snapshots of both files before the attempt, compared byte for byte afterwards.
    const QByteArray forut = LasFil(inst.katalog(kgLokala) + "comlok.dat");
    const QByteArray iniForut = LasFil(inst.iniKatalog() + "LUNAVIK7.INI");
    MeddelandeLogg logg;
    TfmKonfiguration fm;
    fm.show();
    // setText and bnSparaClick are called directly rather than typed and clicked.
    fm.edExport->setText(text);
    fm.bnSparaClick();
    // Exactly one message: the text txFelaktigtVarde with a leading blank.
    QCOMPARE(Texter(logg), QStringList{' ' + HamtaText(txFelaktigtVarde)});
    // The dialog stays open, and neither file nor the export directory in memory changes.
    QVERIFY(fm.isVisible());
    QCOMPARE(LasFil(inst.katalog(kgLokala) + "comlok.dat"), forut);
    QCOMPARE(LasFil(inst.iniKatalog() + "LUNAVIK7.INI"), iniForut);
    QCOMPARE(HamtaKatalog(kgExport), inst.katalog(kgExport));
}

void TestKonfiguration::arbetsstation_data()
{
    QTest::addColumn<int>("antal");   // workstations of the program record
    QTest::addColumn<int>("vald");    // what the spin edit is set to
    QTest::addColumn<int>("sparad");
    QTest::addColumn<bool>("synlig");
    // With no workstations set up, the spin edit and its label are hidden and 1 is saved whatever
    // the edit holds.
    QTest::newRow("single-user saves 1") << 0 << 7 << 1 << false;
    QTest::newRow("multi-user saves the number") << 3 << 12 << 12 << true;
    QTest::newRow("multi-user, the highest a lock file tells apart") << 3 << 99 << 99 << true;
    // QSpinBox::setValue clamps to the maximum, MaxArbStation, so 150 is expected to arrive as 99.
    QTest::newRow("multi-user, above 99 is held at 99") << 3 << 150 << 99 << true;
}

void TestKonfiguration::arbetsstation()
{
    QFETCH(int, antal);
    QFETCH(int, vald);
    QFETCH(int, sparad);
    QFETCH(bool, synlig);
    TestInstallation inst;
    QVERIFY(inst.ok());
    // Only the multi-user rows set up workstations; the single-user row leaves the installation as
    // created.
    if (antal > 0) inst.sattArbetsstation(2, antal);
    MeddelandeLogg logg;
    TfmKonfiguration fm;
    fm.show();
    QCOMPARE(fm.seArbStation->isVisible(), synlig);
    QCOMPARE(fm.lbArbStation->isVisible(), synlig);
    // The spin edit's range is 1 to MaxArbStation whether or not it is visible.
    QCOMPARE(fm.seArbStation->minimum(), 1);
    QCOMPARE(fm.seArbStation->maximum(), MaxArbStation);
    fm.seArbStation->setValue(vald);
    QSignalSpy sparadSignal(&fm, &TfmKonfiguration::ArbStationSparad);
    fm.bnSparaClick();
    QVERIFY(logg.rutor.isEmpty());
    // The saved number appears in ComLok, as the first argument of ArbStationSparad and as the
    // integer at position 908 of the record.
    QCOMPARE(ComLok.ArbStation, sparad);
    QCOMPARE(sparadSignal.value(0).value(0).toInt(), sparad);
    FastPost comlok(ComLokStorlek);
    QVERIFY(LasFastPost(inst.katalog(kgLokala) + "comlok.dat", 0, comlok));
    QCOMPARE(comlok.heltal(908), sparad);
}

void TestKonfiguration::lamnaMedAndringar_data()
{
    QTest::addColumn<int>("svar");
    QTest::addColumn<bool>("sparad");
    QTest::newRow("Yes saves") << ID_YES << true;
    QTest::newRow("No leaves the files alone") << ID_NO << false;
}

void TestKonfiguration::lamnaMedAndringar()
{
    QFETCH(int, svar);
    QFETCH(bool, sparad);
    TestInstallation inst;
    QVERIFY(inst.ok());
    // The logger gets this row's reply, used to answer the question shown on closing.
    MeddelandeLogg logg({svar});
    TfmKonfiguration fm;
    fm.show();
    Skriv(fm.edExport, "/ny/export");
    // Closing with an unsaved change asks txSparaAndringar once and then closes whatever the
    // answer.
    Klicka(fm, "bnStang");
    QCOMPARE(Texter(logg), QStringList{' ' + HamtaText(txSparaAndringar)});
    QVERIFY(!fm.isVisible());
    // The new export directory reaches the INI file only when the answer was Yes.
    QCOMPARE(LasIniVarde("LUNAVIK7.INI", "KATALOGER", "Export", "") == "/ny/export", sparad);

    // Cancel shows the saved values again, without a question.
    fm.show();
    Skriv(fm.edExport, "/annan");
    Klicka(fm, "bnAvbryt");
    // After Cancel the edit shows the last saved value: the new directory after Yes, the
    // installation's directory without separator after No.
    QCOMPARE(fm.edExport->text(), sparad ? QString("/ny/export") : UtanSeparator(inst.katalog(kgExport)));
    QVERIFY(!fm.andrad());
}

// A name of 60 characters is stored as its first 48; every field at its offset.
void TestKonfiguration::foretagFaltKapas()
{
    TestInstallation inst;
    QVERIFY(inst.ok());
    MeddelandeLogg logg;
    TfmForeTag fm;
    fm.show();
    // Å followed by 59 letters, 60 characters, more than the 48 the name field holds.
    const QString namn = QString::fromUtf8("Å") + QString(59, 'n');
    Skriv(fm.edNamn, namn);
    Skriv(fm.edSMTPServer, "smtp.example.se");
    Skriv(fm.edDomain, "example.se");
    // rbEfterNamn sets the option byte at 475 to 1; rbForNamn below sets it back to 0.
    Hitta<QRadioButton>(fm, "rbEfterNamn")->click();
    Klicka(fm, "bnSpara");
    QVERIFY(logg.rutor.isEmpty());
    QVERIFY(!fm.isVisible());
    FastPost p(ComGloStorlek);
    // Each field sits at a fixed position of the comglo record: name at 0 for 48, SMTP server at
    // 281 for 60, domain at 414 for 60.
    QVERIFY(LasFastPost(inst.katalog(kgGlobala) + "comglo.dat", 0, p));
    QCOMPARE(p.text(0, 48), namn.left(48));
    QCOMPARE(p.text(281, 60), QString("smtp.example.se"));
    QCOMPARE(p.text(414, 60), QString("example.se"));
    QCOMPARE(p.byte(475), quint8(1));
    // ComGlo in memory holds the cut name as well.
    QCOMPARE(ComGlo.Namn, namn.left(48));

    fm.show();
    // Shown again, the dialog shows the stored record, so the cut name and the chosen radio button
    // come back.
    QCOMPARE(fm.edNamn->text(), namn.left(48));
    QVERIFY(fm.rbEfterNamn->isChecked());
    fm.rbForNamn->click();
    fm.bnSparaClick();
    QVERIFY(LasFastPost(inst.katalog(kgGlobala) + "comglo.dat", 0, p));
    QCOMPARE(p.byte(475), quint8(0));
}

// Another workstation turns on an option while the dialog is open; saving the
// organisation keeps it.
void TestKonfiguration::foretagBehallerAndraStationensVal()
{
    TestInstallation inst;
    QVERIFY(inst.ok());
    MeddelandeLogg logg;
    const QString fil = inst.katalog(kgGlobala) + "comglo.dat";
    TfmForeTag fm;
    fm.show();
    // Before the other workstation runs, byte 489 of the file is 0.
    QCOMPARE(LasFil(fil).at(489), char(0));

    QProcess annan;
    // This executable is started again with AndraStationen set and LUNAVIK_WINDIR pointing at this
    // installation's INI directory, so its main writes comglo.dat as a second workstation.
    QProcessEnvironment miljo = QProcessEnvironment::systemEnvironment();
    miljo.insert(AndraStationen, "1");
    miljo.insert("LUNAVIK_WINDIR", inst.iniKatalog());
    annan.setProcessEnvironment(miljo);
    annan.setProcessChannelMode(QProcess::ForwardedChannels);
    annan.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(annan.waitForStarted());
    // Waits at most 60000 ms; exit code 0 means the write succeeded.
    QVERIFY(VantaPaAvslut(annan, 60000));
    QCOMPARE(annan.exitCode(), 0);
    // The second process's write has turned byte 489 to 1 while this dialog still holds the record
    // as it was.
    QCOMPARE(LasFil(fil).at(489), char(1));

    Skriv(fm.edNamn, "Biblioteket");
    // Saving a changed name must not bring byte 489 back to the 0 the dialog loaded.
    fm.bnSparaClick();
    QVERIFY(logg.rutor.isEmpty());
    const QByteArray efter = LasFil(fil);
    // The file keeps its full record size and the new name, and ComGlo in memory picks up the
    // other workstation's value too.
    QCOMPARE(efter.size(), ComGloStorlek);
    QCOMPARE(efter.at(489), char(1));
    QCOMPARE(FastPost(efter).text(0, 48), QString("Biblioteket"));
    QCOMPARE(ComGlo.Losen, 1);
}

void TestKonfiguration::foretagVagrarTeckenUtanforAnsi()
{
    TestInstallation inst;
    QVERIFY(inst.ok());
    const QString fil = inst.katalog(kgGlobala) + "comglo.dat";
    const QByteArray forut = LasFil(fil);
    MeddelandeLogg logg;
    TfmForeTag fm;
    fm.show();
    // Ł has no place in the ANSI character set, so the contact person cannot be stored.
    fm.edKontaktPerson->setText(QString::fromUtf8("Łukasz"));
    fm.bnSparaClick();
    // One txFelaktigtVarde message; the dialog stays open and comglo.dat is unchanged byte for
    // byte.
    QCOMPARE(Texter(logg), QStringList{' ' + HamtaText(txFelaktigtVarde)});
    QVERIFY(fm.isVisible());
    QCOMPARE(LasFil(fil), forut);
}

void TestKonfiguration::foretagPaTvaStationer_data()
{
    QTest::addColumn<QString>("annansFalt");  // what workstation 2 saves, between this load and save
    QTest::addColumn<QString>("annansVarde");
    QTest::addColumn<bool>("egetNamn");        // this dialog changes the name
    QTest::addColumn<QString>("namn");         // stored afterwards
    QTest::addColumn<QString>("kontakt");
    QTest::addColumn<bool>("vagrad");
    // Rows 1 to 3 change different fields on each side, so both changes survive; row 4 changes the
    // name on both to different values and is refused; row 5 stores the same name on both, which
    // is no conflict.
    QTest::newRow("contact person there, name here: both kept")
        << "kontakt" << "Anna Annan" << true << "Eget" << "Anna Annan" << false;
    QTest::newRow("e-mail there, name here: both kept")
        << "epost" << "annan@example.se" << true << "Eget" << "" << false;
    QTest::newRow("name there, contact person here: both kept")
        << "namn" << "Annans" << false << "Annans" << "Egen Kontakt" << false;
    QTest::newRow("name on both: refused, read again") << "namn" << "Annans" << true << "Annans" << "" << true;
    QTest::newRow("the same name on both: nothing to refuse") << "namn" << "Eget" << true << "Eget" << "" << false;
}

// Workstation 2 loads the organisation after this dialog and saves first.
void TestKonfiguration::foretagPaTvaStationer()
{
    QFETCH(QString, annansFalt);
    QFETCH(QString, annansVarde);
    QFETCH(bool, egetNamn);
    QFETCH(QString, namn);
    QFETCH(QString, kontakt);
    QFETCH(bool, vagrad);
    TestInstallation inst;
    QVERIFY(inst.ok());
    // This process is workstation 1; the one run by AnnanLagrar stores as another.
    inst.sattArbetsstation(1);
    const QString fil = inst.katalog(kgGlobala) + "comglo.dat";
    MeddelandeLogg logg;
    TfmForeTag fm;
    fm.show();
    // This dialog changes either the name or the contact person, as egetNamn says, before the
    // other workstation stores.
    if (egetNamn)
        Skriv(fm.edNamn, "Eget");
    else
        Skriv(fm.edKontaktPerson, "Egen Kontakt");
    // The other workstation loads the record, stores its field and replies "KLAR 1" on success.
    QCOMPARE(AnnanLagrar({"foretag", annansFalt, annansVarde}), QByteArray("KLAR 1"));
    // The file as the other workstation left it, to prove that a refused save writes nothing.
    const QByteArray annans = LasFil(fil);
    Klicka(fm, "bnSpara");
    const FastPost efter(LasFil(fil));
    QCOMPARE(efter.text(0, 48), namn);
    QCOMPARE(efter.text(378, 35), kontakt);
    // The e-mail address lies at position 180, 100 wide, and must survive this dialog's save of
    // the name.
    if (annansFalt == "epost") QCOMPARE(efter.text(180, 100), annansVarde);
    // No lock file remains after the save, refused or not.
    QVERIFY(!QFile::exists(fil + ".lck"));
    if (!vagrad) {
        QVERIFY2(logg.rutor.isEmpty(), qPrintable(Texter(logg).join('|')));
        QVERIFY(!fm.isVisible());
        return;
    }
    // A refusal shows ForetagAndrat, leaves the file as the other workstation wrote it, keeps the
    // dialog open and reloads it: the name edit shows the other value and nothing counts as
    // changed.
    QCOMPARE(Texter(logg), QStringList{' ' + ForetagAndrat});
    QCOMPARE(LasFil(fil), annans);
    QVERIFY(fm.isVisible());
    QCOMPARE(fm.edNamn->text(), annansVarde);
    QVERIFY(!fm.andrad());

    // Typed again on what was read, the save goes through.
    logg.rutor.clear();
    // Typed on the reloaded record, the same change no longer conflicts.
    Skriv(fm.edNamn, "Eget");
    Klicka(fm, "bnSpara");
    QVERIFY(logg.rutor.isEmpty());
    QVERIFY(!fm.isVisible());
    QCOMPARE(FastPost(LasFil(fil)).text(0, 48), QString("Eget"));
}

// This dialog saves the name while workstation 2 has the record loaded: its
// save of the same field is the one refused, of another field kept.
void TestKonfiguration::foretagSparatForstHar()
{
    TestInstallation inst;
    QVERIFY(inst.ok());
    inst.sattArbetsstation(1);
    MeddelandeLogg logg;
    QProcess sammaFalt, annatFalt;
    // Both storing processes are started first, so each holds the record as loaded before this
    // dialog saves.
    QVERIFY(StartaLagrare(sammaFalt, {"foretag", "namn", "Annans"}));
    QVERIFY(StartaLagrare(annatFalt, {"foretag", "kontakt", "Anna Annan"}));
    TfmForeTag fm;
    fm.show();
    Skriv(fm.edNamn, "Eget");
    Klicka(fm, "bnSpara");
    QVERIFY(logg.rutor.isEmpty());
    // The process storing the same field gets "KLAR 0", refused; the one storing the contact
    // person gets "KLAR 1".
    QCOMPARE(AvslutaLagrare(sammaFalt), QByteArray("KLAR 0"));
    QCOMPARE(AvslutaLagrare(annatFalt), QByteArray("KLAR 1"));
    const FastPost efter(LasFil(inst.katalog(kgGlobala) + "comglo.dat"));
    // The stored record has this dialog's name and the other process's contact person.
    QCOMPARE(efter.text(0, 48), QString("Eget"));
    QCOMPARE(efter.text(378, 35), QString("Anna Annan"));
}

void TestKonfiguration::foretagFaltForFalt_data()
{
    QTest::addColumn<QString>("laddatNamn");  // as the window read it
    QTest::addColumn<QString>("filensNamn");  // in the file at the save
    QTest::addColumn<QString>("nyttNamn");    // as the window saves it
    QTest::addColumn<int>("resultat");
    QTest::addColumn<QString>("sparat");
    // Unchanged means the saved name equals the loaded one; then nothing is written and the file's
    // name stays, even another workstation's.
    QTest::newRow("unchanged: nothing written") << "A" << "A" << "A" << int(fsOforandrad) << "A";
    QTest::newRow("unchanged, another workstation's name kept") << "A" << "B" << "A" << int(fsOforandrad) << "B";
    // Trailing blanks of the loaded value are ignored: "A  " and "A" count as the same.
    QTest::newRow("trailing blanks as read count as unchanged") << "A  " << "B" << "A" << int(fsOforandrad) << "B";
    QTest::newRow("changed here only") << "A" << "A" << "C" << int(fsSparad) << "C";
    // Both sides changed to C, one value: saved, no conflict.
    QTest::newRow("changed on both to one value") << "A" << "C" << "C" << int(fsSparad) << "C";
    // Loaded A, file B, saving C: changed on both to different values, so fsAndrad and the file
    // keeps B.
    QTest::newRow("changed on both to two values") << "A" << "B" << "C" << int(fsAndrad) << "B";
    // 60 x's are cut to 48, which equals the 48 x's already in the file, so the save goes through.
    QTest::newRow("cut to the field on both") << "A" << QString(48, 'x') << QString(60, 'x') << int(fsSparad)
                                              << QString(48, 'x');
}

// The rule of each field, without a window: the record in the file against
// what was read and what is saved.
void TestKonfiguration::foretagFaltForFalt()
{
    QFETCH(QString, laddatNamn);
    QFETCH(QString, filensNamn);
    QFETCH(QString, nyttNamn);
    QFETCH(int, resultat);
    QFETCH(QString, sparat);
    TestInstallation inst;
    QVERIFY(inst.ok());
    const QString fil = inst.katalog(kgGlobala) + "comglo.dat";
    // laddad is the record as the window read it, with this row's loaded name; ra holds its packed
    // bytes.
    TComGlo laddad = LasForetag();
    laddad.Namn = laddatNamn;
    laddad.ra = PackaComGlo(laddad);
    TComGlo iFilen = laddad;
    iFilen.Namn = filensNamn;
    // AntDagLan 30 exists only in the file; position 484 must still hold 30 whatever the result,
    // so fields not changed here keep the file's value.
    iFilen.AntDagLan = 30;
    QVERIFY(SkrivFastPost(fil, 0, PackaComGlo(iFilen)));
    const QByteArray forut = LasFil(fil);
    TComGlo ny = laddad;
    ny.Namn = nyttNamn;
    MeddelandeLogg logg;
    // SparaForetag weighs the loaded record, the new one and the file, returns fsOforandrad,
    // fsSparad or fsAndrad, and shows ForetagAndrat only for fsAndrad.
    QCOMPARE(SparaForetag(laddad, ny), resultat);
    QCOMPARE(Texter(logg), resultat == fsAndrad ? QStringList{' ' + ForetagAndrat} : QStringList());
    const FastPost efter(LasFil(fil));
    QCOMPARE(TrimHoger(efter.text(0, 48)), sparat);
    QCOMPARE(efter.byte(484), quint8(30));
    // Only fsSparad may write; every other result leaves the file byte for byte as it was.
    if (resultat != fsSparad) QCOMPARE(LasFil(fil), forut);
}

void TestKonfiguration::kopieraOchKlistraIn()
{
    TestInstallation inst;
    QVERIFY(inst.ok());
    MeddelandeLogg logg;
    TfmForeTag fm;
    fm.show();
    // Copy and paste work on the focused edit, so the window must be active before focus is set.
    QVERIFY(QTest::qWaitForWindowActive(&fm));
    // Paste starts disabled and is enabled once something has been copied.
    QVERIFY(!fm.verktyg.acPast->isEnabled());
    fm.edTele->setText("08-123 45");
    fm.edTele->setFocus();
    Klicka(fm, "bnKopiera");
    QVERIFY(fm.verktyg.acPast->isEnabled());
    fm.edFax->setFocus();
    Klicka(fm, "bnPast");
    // Paste puts the telephone number into the fax edit and marks the dialog changed.
    QCOMPARE(fm.edFax->text(), QString("08-123 45"));
    QVERIFY(fm.andrad());
}

int main(int argc, char *argv[])
{
    // Second-workstation mode for foretagBehallerAndraStationensVal: no widgets, load the
    // installation named by the environment, set Losen to 1 and write comglo.dat, exiting with 0
    // on success and 1 on failure.
    if (qEnvironmentVariableIsSet(AndraStationen)) {
        QCoreApplication app(argc, argv);
        LaddaInstallation();
        ComGlo.Losen = 1;
        return LasSkrivComGlo(lsSkriv) ? 0 : 1;
    }
    // Otherwise a normal test run, with QApplication because the dialogs need widgets.
    QApplication app(argc, argv);
    TestKonfiguration test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_konfiguration.moc"

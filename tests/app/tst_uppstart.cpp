/*
 * Tests how the program starts and ends, from outside and from inside. Some cases run the built
 * program as its own process against a fresh TestInstallation and check its exit status, the
 * messages it logged and, through SHA-1 snapshots of every file, that the run changed nothing.
 * Other cases call Starta in this process and answer each dialog through SattDialogKorare instead
 * of a user; afterwards they read the globals for permissions, the terminal user and the logged-in
 * user, which cleanup resets after every case. The remaining cases cover the command line,
 * CopyLocalFile and Qt's Swedish translation in its own dialogs.
 */
#include "app/mainform.h"
#include "app/uppstart.h"
#include "core/data/dbanrop.h"
#include "core/data/texter.h"
#include "core/forms/tfmsparafil.h"
#include "core/formkit/formstil.h"
#include "core/settings/globaler.h"
#include "core/settings/inifil.h"
#include "core/settings/installation.h"
#include "core/settings/installningar.h"
#include "core/users/behorighet.h"
#include "core/users/losenord.h"
#include "core/forms/tfmlosen.h"
#include "core/forms/tfmterminalserverinlogg.h"
#include "tests/fixtures/programkorning.h"
#include "tests/fixtures/testinstallation.h"

#include <QCryptographicHash>
#include <QDialog>
#include <QDirIterator>
#include <QLineEdit>
#include <QProcess>
#include <QtTest>
#include <QFileDialog>
#include <QAbstractItemView>
#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTranslator>
#include <csignal>
#include <sqlite3.h>
#include <stdexcept>

namespace {

// Every file of the installation with a hash of its contents.
QMap<QString, QByteArray> Ogonblick(const QString &rot)
{
    // Keys are the full paths the iterator returns, so two snapshots compare equal only when the
    // same set of files exists with the same content; taking one before a run and one after shows
    // that nothing was created, removed or rewritten.
    QMap<QString, QByteArray> filer;
    QDirIterator it(rot, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        QFile fil(f);
        fil.open(QIODevice::ReadOnly);
        filer[f] = QCryptographicHash::hash(fil.readAll(), QCryptographicHash::Sha1);
    }
    return filer;
}

// Runs the program on the installation; once it shows a window it waits
// for its user and is ended with `signal`.
Programkorning KorLunavik(const TestInstallation &inst, const QStringList &argument = {}, int signal = SIGTERM)
{
    // The environment is built empty here rather than copied from the system. Only LUNAVIK_WINDIR,
    // this installation's ini directory, is put in before KorProgrammet runs the program and ends
    // it with the given signal.
    QProcessEnvironment env;
    env.insert("LUNAVIK_WINDIR", inst.iniKatalog());
    return KorProgrammet(env, argument, signal);
}

// status stays -1 when the process had to be killed or did not exit normally; ut and fel hold its
// standard output and standard error as UTF-8.
struct Kommandorad {
    int status = -1;
    QString ut;
    QString fel;
};

// Runs the program with a command line that should end at once. Should it
// start instead, it finds an empty configuration directory, not the user's.
Kommandorad KorKommando(const QStringList &argument)
{
    // The temporary directory is removed when this function returns, after the process has ended.
    // The offscreen platform lets the program run without a display, and the message file also
    // lies inside this directory.
    QTemporaryDir tmp;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LUNAVIK_WINDIR", tmp.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LUNAVIK_MEDDELANDEN", tmp.path() + "/meddelanden.txt");
    p.setProcessEnvironment(env);
    p.start(LUNAVIK_BIN, argument);
    Kommandorad k;
    // Only a guard: such a command ends at once.
    if (!p.waitForFinished(120000)) {
        // After the timeout the process is killed and reaped, and k goes back with status -1 and
        // no output, so the case fails on its status comparison.
        p.kill();
        p.waitForFinished();
        return k;
    }
    // A crash counts as -1 and never as an exit code, so a crashing run cannot pass as exit status
    // 0 or 2.
    k.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    k.ut = QString::fromUtf8(p.readAllStandardOutput());
    k.fel = QString::fromUtf8(p.readAllStandardError());
    return k;
}

void SattProgrampost(const TestInstallation &inst, int stationer)
{
    // Reads record 0 of the program file, puts the station count at integer offset 92 and writes
    // the record back. QVERIFY inside this helper returns only from the helper: the case is marked
    // failed, but the calling test keeps running.
    FastPost p(ProgramPostStorlek);
    QVERIFY(LasFastPost(inst.katalog(kgProgram) + "gloprg.dat", 0, p));
    p.sattHeltal(92, stationer);
    QVERIFY(SkrivFastPost(inst.katalog(kgProgram) + "gloprg.dat", 0, p));
}

// Patches record 0 of any fixed-record file. With heltal false the value is written as one byte
// and cut to quint8, so 300 would be stored as 44.
void SattPostfalt(const QString &fil, int storlek, int offset, int varde, bool heltal)
{
    FastPost p(storlek);
    QVERIFY(LasFastPost(fil, 0, p));
    if (heltal)
        p.sattHeltal(offset, varde);
    else
        p.sattByte(offset, quint8(varde));
    QVERIFY(SkrivFastPost(fil, 0, p));
}

// Each number r in ratter sets field Ratt0 + r to "1"; for example {1, 4} sets Ratt0+1 and
// Ratt0+4. The password is stored in its hashed form.
void LaggTillAnvandare(const QString &namn, const QString &losen, QList<int> ratter)
{
    TPost post;
    post[fPUser::Anvandare] = namn;
    post[fPUser::Losen] = HashaLosenord(losen);
    for (int r : ratter) post[fPUser::Ratt0 + r] = "1";
    LaggTillPost(PUser, post);
}

// Closes the test's own connections, so the table files may be changed and read as bytes.
void StangTabeller()
{
    // The texts are closed first, then tables 1 to AntalTabeller, and only if fmDBAnrop exists.
    // Without this the test process would keep files open while a case overwrites them or hashes
    // them.
    StangTexter();
    if (fmDBAnrop)
        for (int nr = 1; nr <= AntalTabeller; ++nr) fmDBAnrop->tabell(nr).stang();
}

void SkapaDatabas(const QString &path, const QString &sql)
{
    // The old file must exist, because a failed remove fails the case. SQLite then creates a new
    // file. The handle is closed before rc is checked, so a failing statement does not leave it
    // open.
    QVERIFY(QFile::remove(path));
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    QCOMPARE(rc, SQLITE_OK);
}

}  // namespace

// QtTest runs each private slot as a case. A slot ending in _data supplies the rows for the slot
// of the same name, and cleanup runs after every case and every row.
class TestUppstart : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void nyInstallationStartarOchStangs();
    void saknadKatalognyckelAvslutarUtanAndring();
    void saknadProgrampostAvslutarMedText608();
    void terminalanvandareFarEgnaFiler();
    void arbetsstationNollFarRattigheter56();
    void inloggningMedRiktigAnvandare();
    void huvudkodVisarIngenGammalAnvandare();
    void skadadTexttabellAvslutarMedMeddelande_data();
    void skadadTexttabellAvslutarMedMeddelande();
    void startstegSomAvbrytsVisarMeddelande_data();
    void startstegSomAvbrytsVisarMeddelande();
    void kommandoraden_data();
    void kommandoraden();
    void qtsFlaggorStartarProgrammet();
    void signalIInloggningenAvslutar_data();
    void signalIInloggningenAvslutar();
    void kopieraLokalFil_data();
    void kopieraLokalFil();
    void qtsDialogerTalarSvenska_data();
    void qtsDialogerTalarSvenska();
    void fildialogensOrdArSvenska_data();
    void fildialogensOrdArSvenska();
    void fildialogByggsNarDenOppnas_data();
    void fildialogByggsNarDenOppnas();
};

void TestUppstart::cleanup()
{
    // The dialog runner, the permission set, the check flag, the terminal flags and the logged-in
    // user are globals of this process. Resetting them keeps in-process starts from seeing the
    // previous case's login.
    SattDialogKorare({});
    Behorighet.clear();
    Rattighetskontroll = false;
    TerminalKlient = false;
    TerminalAnvandare = 0;
    InloggadAnvandare.clear();
}

void TestUppstart::nyInstallationStartarOchStangs()
{
    TestInstallation inst;
    QVERIFY(inst.ok());
    // An untouched installation has to reach its window, exit with 0 after SIGTERM and log no
    // message.
    const Programkorning k = KorLunavik(inst);
    QVERIFY(k.startad);
    QCOMPARE(k.status, 0);
    QCOMPARE(k.meddelanden, QStringList());
}

void TestUppstart::saknadKatalognyckelAvslutarUtanAndring()
{
    TestInstallation inst;
    QFile ini(inst.iniKatalog() + "LUNAVIK7.INI");
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QByteArray text = ini.readAll();
    ini.close();
    // Renaming the BackUp= key removes that directory setting. The snapshot is taken after this
    // edit, so the program must then stop before its window with one message and write nothing.
    text.replace("BackUp=", "Bakåt=");
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(text);
    ini.close();
    const auto fore = Ogonblick(inst.rot());
    const Programkorning k = KorLunavik(inst);
    QVERIFY(!k.startad);
    QVERIFY(k.status != 0);
    QCOMPARE(k.meddelanden.size(), 1);
    QVERIFY(k.meddelanden[0].contains("Directories are wrong, correct in LUNAVIK.INI"));
    QCOMPARE(Ogonblick(inst.rot()), fore);
}

void TestUppstart::saknadProgrampostAvslutarMedText608()
{
    TestInstallation inst;
    // Without the program record the single message must hold text 608 and the error word, both
    // read through HamtaText.
    QVERIFY(QFile::remove(inst.katalog(kgProgram) + "gloprg.dat"));
    const auto fore = Ogonblick(inst.rot());
    const Programkorning k = KorLunavik(inst);
    QVERIFY(!k.startad);
    QVERIFY(k.status != 0);
    QCOMPARE(k.meddelanden.size(), 1);
    QVERIFY2(k.meddelanden[0].contains(HamtaText(608)), qPrintable(k.meddelanden[0]));
    QVERIFY(k.meddelanden[0].contains(HamtaText(txFel)));
    QCOMPARE(Ogonblick(inst.rot()), fore);
}

void TestUppstart::terminalanvandareFarEgnaFiler()
{
    TestInstallation inst;
    // Client type TerminalServer makes start-up show the terminal-server login. The runner types
    // "7a", and the case expects user 7, the files utskfo7.dat and comlok7.dat with 7 at offset
    // 908, the shared comlok.dat still at 0, and " 7" in status field 2.
    SkrivIniVarde("LUNAVIK7.INI", "KLIENTTYP", "TerminalServer", "J");
    SattDialogKorare([](QDialog &d) {
        auto &fm = dynamic_cast<TfmTerminalServerInLogg &>(d);
        fm.edUser->setText("7a");
        fm.bnOKClick();
        return d.result();
    });
    const std::unique_ptr<TMainForm> huvud = Starta();
    QCOMPARE(TerminalAnvandare, 7);
    QVERIFY(QFile::exists(inst.katalog(kgLokala) + "utskfo7.dat"));
    QVERIFY(QFile::exists(inst.katalog(kgLokala) + "comlok7.dat"));
    FastPost p(ComLokStorlek);
    QVERIFY(LasFastPost(inst.katalog(kgLokala) + "comlok7.dat", 0, p));
    QCOMPARE(p.heltal(908), 7);
    QVERIFY(LasFastPost(inst.katalog(kgLokala) + "comlok.dat", 0, p));
    QCOMPARE(p.heltal(908), 0);
    QCOMPARE(huvud->statustext(2), QString(" 7"));
}

void TestUppstart::arbetsstationNollFarRattigheter56()
{
    TestInstallation inst;
    // Three stations in the program record and byte 489 of the global file set to 0. The case
    // expects start-up to show no dialog at all and to grant exactly rights 5 and 6.
    SattProgrampost(inst, 3);
    SattPostfalt(inst.katalog(kgGlobala) + "comglo.dat", ComGloStorlek, 489, 0, false);
    int dialoger = 0;
    SattDialogKorare([&](QDialog &) { return ++dialoger, 0; });
    const std::unique_ptr<TMainForm> huvud = Starta();
    QCOMPARE(dialoger, 0);
    QCOMPARE(Behorighet, std::set<int>({5, 6}));
    QVERIFY(HarBehorighet(rtStatistik, false));
    QVERIFY(!HarBehorighet(rtUtskrift, false));
    // A form that re-reads the global settings does not switch the check off.
    QVERIFY(LasSkrivComGlo(lsLas));
    QCOMPARE(ComGlo.Losen, 0);
    QVERIFY(!HarBehorighet(rtAdministration, false));
    QCOMPARE(huvud->statustext(2), QString(" 0"));
    // Status field 0 shows today's date as yyyy-MM-dd.
    QCOMPARE(huvud->statustext(0), QDate::currentDate().toString("yyyy-MM-dd"));
}

void TestUppstart::inloggningMedRiktigAnvandare()
{
    TestInstallation inst;
    // Eva gets rights 1 and 4. Two stations, station number 2 at offset 908 of the local file and
    // byte 489 set to 1 make start-up ask for a login, and the runner answers it once with her
    // name and password.
    LaggTillAnvandare("Eva", "Rätt!lösen", {1, 4});
    SattProgrampost(inst, 2);
    SattPostfalt(inst.katalog(kgLokala) + "comlok.dat", ComLokStorlek, 908, 2, true);
    SattPostfalt(inst.katalog(kgGlobala) + "comglo.dat", ComGloStorlek, 489, 1, false);
    int forsok = 0;
    SattDialogKorare([&](QDialog &d) {
        ++forsok;
        auto &fm = dynamic_cast<TfmLosen &>(d);
        fm.edUser->setText("Eva");
        fm.edLosen->setText("Rätt!lösen");
        fm.bnOKClick();
        return d.result();
    });
    const std::unique_ptr<TMainForm> huvud = Starta();
    QCOMPARE(forsok, 1);
    QCOMPARE(Behorighet, std::set<int>({1, 4}));
    QVERIFY(Rattighetskontroll);
    QCOMPARE(huvud->statustext(3), QString("Eva"));
    QCOMPARE(huvud->statustext(2), QString(" 2"));
}

void TestUppstart::huvudkodVisarIngenGammalAnvandare()
{
    TestInstallation inst;
    SattProgrampost(inst, 2);
    SattPostfalt(inst.katalog(kgLokala) + "comlok.dat", ComLokStorlek, 908, 2, true);
    SattPostfalt(inst.katalog(kgGlobala) + "comglo.dat", ComGloStorlek, 489, 1, false);
    FastPost p(ComLokStorlek);
    QVERIFY(LasFastPost(inst.katalog(kgLokala) + "comlok.dat", 0, p));
    // An old name "Gammal" is written into the 30-wide text at offset 956 of the local file. The
    // runner then logs in as an unknown "%%%%", and the case expects only right 0 and an empty
    // status field 3, so the stored name never shows.
    p.sattText(956, 30, "Gammal");
    QVERIFY(SkrivFastPost(inst.katalog(kgLokala) + "comlok.dat", 0, p));
    SattDialogKorare([&](QDialog &d) {
        auto &fm = dynamic_cast<TfmLosen &>(d);
        fm.edUser->setText("%%%%");
        fm.edLosen->setText("%%%%");
        fm.bnOKClick();
        return d.result();
    });
    const std::unique_ptr<TMainForm> huvud = Starta();
    QCOMPARE(Behorighet, std::set<int>({0}));
    QCOMPARE(huvud->statustext(3), QString());
}

void TestUppstart::skadadTexttabellAvslutarMedMeddelande_data()
{
    QTest::addColumn<QString>("skada");
    // Each row damages the installation in one way. In every case the program must refuse to
    // start, show one stop box naming the failed file or directory, and leave the installation and
    // the ini directory as they were.
    QTest::newRow("empty texts file") << "tom";
    QTest::newRow("garbage bytes in the texts file") << "skrap";
    QTest::newRow("texts file missing") << "saknas";
    QTest::newRow("texts file without its table") << "annan tabell";
    QTest::newRow("texts table without its text column") << "saknar kolumn";
    QTest::newRow("global-files directory missing") << "katalog";
}

void TestUppstart::skadadTexttabellAvslutarMedMeddelande()
{
    QFETCH(QString, skada);
    TestInstallation inst;
    QVERIFY(inst.ok());
    StangTabeller();
    const QString texter = inst.katalog(kgGlobala) + "TEXTER.DB";
    const QString saknadKatalog = inst.rot() + "/saknas";
    QString namnges = "TEXTER.DB";
    if (skada == "tom") {
        SkrivBytes(texter, {});
    } else if (skada == "skrap") {
        SkrivBytes(texter, QByteArray("\x13\x37 no table here ").repeated(300));
    } else if (skada == "saknas") {
        QVERIFY(QFile::remove(texter));
    } else if (skada == "annan tabell") {
        SkapaDatabas(texter, "CREATE TABLE annan (x); INSERT INTO annan VALUES (1);");
    } else if (skada == "saknar kolumn") {
        SkapaDatabas(texter, "CREATE TABLE TEXTER (TextNr INT PRIMARY KEY); INSERT INTO TEXTER VALUES (510);");
    } else if (skada == "katalog") {
        QVERIFY(SkrivIniVarde("LUNAVIK7.INI", "KATALOGER", "GlobalaFiler", saknadKatalog));
        namnges = saknadKatalog;
    }
    const auto fore = Ogonblick(inst.rot());
    const auto foreIni = Ogonblick(inst.iniKatalog());
    const Programkorning k = KorLunavik(inst);
    QVERIFY(!k.startad);
    // Strictly positive, not just non-zero as in the other failure cases.
    QVERIFY2(k.status > 0, qPrintable(QString::number(k.status)));
    QCOMPARE(k.meddelanden.size(), 1);
    // flags|title|text; the title is the factory wording, the texts being what failed.
    const QStringList ruta = k.meddelanden[0].split('|');
    // The title is compared with the literal " Fel" and not through HamtaText, because the texts
    // are exactly what failed to load here.
    QCOMPARE(ruta.value(0).toInt(), MB_ICONSTOP + MB_OK);
    QCOMPARE(ruta.value(1), QString(" Fel"));
    QVERIFY2(ruta.value(2).contains(namnges), qPrintable(k.meddelanden[0]));
    QCOMPARE(Ogonblick(inst.rot()), fore);
    QCOMPARE(Ogonblick(inst.iniKatalog()), foreIni);
    QVERIFY(!QFileInfo::exists(saknadKatalog));
}

void TestUppstart::startstegSomAvbrytsVisarMeddelande_data()
{
    QTest::addColumn<QString>("slag");
    QTest::addColumn<bool>("klar");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    // klar is what KorStartsteg should return, status the code expected in utfall (3 or 0 as
    // passed to AvslutaProgram, 1 for an exception), and text what the single error box must hold;
    // an empty text means that no box is expected.
    QTest::newRow("step comes through") << "inget" << true << 0 << QString();
    QTest::newRow("program ended by the step") << "avslut" << false << 3 << QString();
    QTest::newRow("login cancelled") << "avbruten" << false << 0 << QString();
    QTest::newRow("engine error") << "tabellfel" << false << 1 << "PUSER.DB: kan inte öppnas";
    QTest::newRow("other standard exception") << "annat" << false << 1 << "slut på minne";
}

void TestUppstart::startstegSomAvbrytsVisarMeddelande()
{
    QFETCH(QString, slag);
    QFETCH(bool, klar);
    QFETCH(int, status);
    QFETCH(QString, text);
    TestInstallation inst;
    QVERIFY(inst.ok());
    MeddelandeLogg logg;
    int utfall = -1;
    // The MeddelandeLogg created above collects the boxes shown while the step runs. The step
    // either comes through, calls AvslutaProgram or throws.
    const bool gick = KorStartsteg(
        [&] {
            if (slag == "avslut") AvslutaProgram(3);
            if (slag == "avbruten") AvslutaProgram(0);
            if (slag == "tabellfel") throw TabellFel("PUSER.DB", "kan inte öppnas");
            if (slag == "annat") throw std::runtime_error("slut på minne");
        },
        utfall);
    QCOMPARE(gick, klar);
    // utfall is only compared when the step failed, so its starting value of -1 is never checked
    // in the "inget" row.
    if (!klar) QCOMPARE(utfall, status);
    // Ending the program through AvslutaProgram, with 3 or with 0, must show no box. Only the two
    // exceptions show a stop box, titled with a space and the error text.
    QCOMPARE(logg.rutor.size(), text.isEmpty() ? 0 : 1);
    if (!text.isEmpty()) {
        QVERIFY2(logg.rutor[0].text.contains(text), qPrintable(logg.rutor[0].text));
        QCOMPARE(logg.rutor[0].titel, ' ' + HamtaText(txFel));
        QCOMPARE(logg.rutor[0].flaggor, MB_ICONSTOP + MB_OK);
    }
}

void TestUppstart::kommandoraden_data()
{
    QTest::addColumn<QStringList>("argument");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("ut");
    QTest::addColumn<QString>("fel");
    // --help must print each of these four entries. --version must print "Lunavik " with
    // LUNAVIK_VERSION, joined at compile time, and a newline. Unknown options must exit with 2.
    const QStringList flaggor{"--install KATALOG", "--huvudkod", "--help", "--version"};
    QTest::newRow("--help lists the options") << QStringList{"--help"} << 0 << flaggor << QString();
    QTest::newRow("--version names the version")
        << QStringList{"--version"} << 0 << QStringList{"Lunavik " LUNAVIK_VERSION "\n"} << QString();
    QTest::newRow("unknown long option") << QStringList{"--hjalp"} << 2 << QStringList() << "okänd flagga: --hjalp";
    QTest::newRow("unknown short option") << QStringList{"-x"} << 2 << QStringList() << "okänd flagga: -x";
    // Qt's own "-platform offscreen" is passed over, so the error names only "--x".
    QTest::newRow("unknown option after Qt's own")
        << QStringList{"-platform", "offscreen", "--x"} << 2 << QStringList() << "okänd flagga: --x";
    QTest::newRow("--install without its directory")
        << QStringList{"--install"} << 2 << QStringList() << "--install behöver en katalog";
}

void TestUppstart::kommandoraden()
{
    QFETCH(QStringList, argument);
    QFETCH(int, status);
    QFETCH(QStringList, ut);
    QFETCH(QString, fel);
    const Kommandorad k = KorKommando(argument);
    QCOMPARE(k.status, status);
    // Each expected piece only has to appear somewhere in the output; their order is not checked.
    for (const QString &del : ut) QVERIFY2(k.ut.contains(del), qPrintable(k.ut));
    if (fel.isEmpty()) {
        QCOMPARE(k.fel, QString());
    } else {
        // On an error the usage line must follow the message on standard error, and standard
        // output must stay empty.
        QVERIFY2(k.fel.contains(fel), qPrintable(k.fel));
        QVERIFY2(k.fel.contains(Anvandningsrad), qPrintable(k.fel));
        QCOMPARE(k.ut, QString());
    }
}

void TestUppstart::qtsFlaggorStartarProgrammet()
{
    TestInstallation inst;
    QVERIFY(inst.ok());
    // Qt's own -platform and -style options must not count as unknown, so the program starts,
    // exits 0 and logs nothing.
    const Programkorning k = KorLunavik(inst, {"-platform", "offscreen", "-style", "fusion"});
    QVERIFY(k.startad);
    QCOMPARE(k.status, 0);
    QCOMPARE(k.meddelanden, QStringList());
}

void TestUppstart::signalIInloggningenAvslutar_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
}

void TestUppstart::signalIInloggningenAvslutar()
{
    QFETCH(int, signal);
    TestInstallation inst;
    // Same setup as the login case, so the program stops in its login dialog. The tables are
    // closed before the snapshot so that the case reads the files as they lie on disk. SIGTERM and
    // SIGINT alike must then end the program with 0, no message and no changed file.
    LaggTillAnvandare("Eva", "Rätt!lösen", {1});
    SattProgrampost(inst, 2);
    SattPostfalt(inst.katalog(kgLokala) + "comlok.dat", ComLokStorlek, 908, 2, true);
    SattPostfalt(inst.katalog(kgGlobala) + "comglo.dat", ComGloStorlek, 489, 1, false);
    StangTabeller();
    const auto fore = Ogonblick(inst.rot());
    // The program waits in its login dialog until the signal comes.
    const Programkorning k = KorLunavik(inst, {}, signal);
    QVERIFY(k.startad);
    QCOMPARE(k.status, 0);
    QCOMPARE(k.meddelanden, QStringList());
    QCOMPARE(Ogonblick(inst.rot()), fore);
}

void TestUppstart::kopieraLokalFil_data()
{
    QTest::addColumn<int>("storlek");
    QTest::addColumn<bool>("malFinns");
    QTest::addColumn<bool>("kopierad");
    // storlek -1 means that no source file is written; malFinns puts old content into the target
    // first.
    QTest::newRow("several blocks and a part block") << 1300 << false << true;
    QTest::newRow("empty file") << 0 << false << true;
    QTest::newRow("existing target replaced") << 700 << true << true;
    QTest::newRow("missing source leaves the target") << -1 << true << false;
    QTest::newRow("missing source makes no target") << -1 << false << false;
}

void TestUppstart::kopieraLokalFil()
{
    QFETCH(int, storlek);
    QFETCH(bool, malFinns);
    QFETCH(bool, kopierad);
    TestInstallation inst;
    QVERIFY(inst.ok());
    const QString fran = inst.katalog(kgLokala) + "kalla.dat";
    const QString till = inst.katalog(kgLokala) + "mal.dat";
    QByteArray innehall;
    // Byte i is i*7 mod 251, for example 280 mod 251 = 29 at i = 40, so the content does not
    // repeat with a period that matches the sizes used here.
    for (int i = 0; i < storlek; ++i) innehall += char(i * 7 % 251);
    if (storlek >= 0) SkrivBytes(fran, innehall);
    const QByteArray gammalt("gammalt innehåll");
    if (malFinns) SkrivBytes(till, gammalt);
    // Bare names are passed, and the files were written in the local directory, so the call has to
    // find them there.
    QCOMPARE(CopyLocalFile("kalla.dat", "mal.dat"), kopierad);
    if (kopierad)
        QCOMPARE(LasBytes(till), innehall);
    else if (malFinns)
        QCOMPARE(LasBytes(till), gammalt);
    // Hidden files matching mal.dat* are listed too. After a copy or with an old target exactly
    // mal.dat must remain, and otherwise no file at all, which also rules out any leftover file
    // named after the target.
    QCOMPARE(QDir(inst.katalog(kgLokala)).entryList({"mal.dat*"}, QDir::Files | QDir::Hidden),
             malFinns || kopierad ? QStringList{"mal.dat"} : QStringList());
}

void TestUppstart::qtsDialogerTalarSvenska_data()
{
    QTest::addColumn<QString>("sammanhang");
    QTest::addColumn<QString>("engelska");
    QTest::addColumn<QString>("svenska");
    // Each row names a Qt translation context, its English source and the Swedish text expected
    // once the translation is loaded.
    QTest::newRow("file dialog's name field") << "QFileDialog" << "File &name:" << "Fil&namn:";
    QTest::newRow("print dialog's button") << "QPrintDialog" << "Print" << "Skriv ut";
    QTest::newRow("font dialog's title") << "QFontDialog" << "Select Font" << "Välj typsnitt";
}

void TestUppstart::qtsDialogerTalarSvenska()
{
    QFETCH(QString, sammanhang);
    QFETCH(QString, engelska);
    QFETCH(QString, svenska);
    const QByteArray s = sammanhang.toUtf8(), e = engelska.toUtf8();
    // Before loading, translate returns the English source unchanged, which shows that no
    // translator is installed yet.
    QCOMPARE(QCoreApplication::translate(s, e), engelska);
    QVERIFY(LaddaQtOversattning());
    QCOMPARE(QCoreApplication::translate(s, e), svenska);
    // Qt's own file dialog, as a save or open dialog shows it.
    QFileDialog dialog;
    // DontUseNativeDialog makes Qt build its own widget dialog, whose QLabel children can be
    // searched.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QStringList etiketter;
    for (const QLabel *l : dialog.findChildren<QLabel *>()) etiketter << l->text();
    QVERIFY2(etiketter.contains("Fil&namn:"), qPrintable(etiketter.join(", ")));
    // The next case starts without it.
    for (QTranslator *t : QCoreApplication::instance()->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

void TestUppstart::fildialogensOrdArSvenska_data()
{
    QTest::addColumn<bool>("spara");
    QTest::newRow("save dialog") << true;
    QTest::newRow("open dialog") << false;
}

// Every word a save or open dialog shows is Swedish: labels, buttons, hints,
// the places of the side bar and the entries of its context menu.
void TestUppstart::fildialogensOrdArSvenska()
{
    QFETCH(bool, spara);
    // The dialog lives in its own block, so it is destroyed before the translators are removed at
    // the end.
    QVERIFY(LaddaQtOversattning());
    {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(spara ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setDirectory(QDir::tempPath());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QStringList ord;
        for (const QLabel *l : dialog.findChildren<QLabel *>()) ord << l->text();
        // Labels, button texts and tooltips, action texts and the sidebar's rows are all
        // collected; none of the listed English words may appear among them.
        for (const QAbstractButton *b : dialog.findChildren<QAbstractButton *>()) ord << b->text() << b->toolTip();
        for (const QAction *a : dialog.findChildren<QAction *>()) ord << a->text();
        const auto *sidopanel = dialog.findChild<QAbstractItemView *>("sidebar");
        QVERIFY(sidopanel && sidopanel->model());
        for (int r = 0; r < sidopanel->model()->rowCount(); ++r)
            ord << sidopanel->model()->index(r, 0).data().toString();
        for (const QString &engelska : {"Look in:", "Computer", "Cancel", "&New Folder", "Open", "Save", "&Open",
                                        "&Save", "Go back", "Create a New Folder", "Remove"})
            QVERIFY2(!ord.contains(engelska), qPrintable(engelska + " in: " + ord.join(", ")));
        // lookInLabel, buttonBox and sidebar are object names of widgets inside Qt's own file
        // dialog.
        QCOMPARE(dialog.findChild<QLabel *>("lookInLabel")->text(), QString("Leta i:"));
        const auto *knappar = dialog.findChild<QDialogButtonBox *>("buttonBox");
        QVERIFY(knappar);
        QCOMPARE(knappar->button(QDialogButtonBox::Cancel)->text(), QString("Avbryt"));
        QCOMPARE(knappar->button(spara ? QDialogButtonBox::Save : QDialogButtonBox::Open)->text(),
                 spara ? QString("&Spara") : QString("&Öppna"));
        QVERIFY2(ord.contains("Dator"), qPrintable(ord.join(", ")));
    }
    for (QTranslator *t : QCoreApplication::instance()->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

void TestUppstart::fildialogByggsNarDenOppnas_data()
{
    QTest::addColumn<QStringList>("oppnas");  // the save dialogs opened after start-up, in order
    QTest::addColumn<QStringList>("byggda");
    QTest::newRow("none after start-up") << QStringList{} << QStringList{};
    QTest::newRow("the text file's, twice") << QStringList{"text", "text"} << QStringList{"SaveDialog1"};
    QTest::newRow("the text file's and the PDF file's")
        << QStringList{"pdf", "text", "pdf"} << QStringList{"SaveDialog1", "SaveDialog2"};
}

// A file dialog watches its directory from the moment it is built and saves
// its state at exit: start-up builds none, and each is built once, when first opened.
void TestUppstart::fildialogByggsNarDenOppnas()
{
    QFETCH(QStringList, oppnas);
    QFETCH(QStringList, byggda);
    TestInstallation inst;
    QStringList visade;
    // The runner records each dialog it is handed by objectName and rejects it, so no open blocks
    // the case.
    SattDialogKorare([&](QDialog &d) {
        visade << d.objectName();
        return int(QDialog::Rejected);
    });
    const std::unique_ptr<TMainForm> huvud = Starta();
    // Start-up must not hand any dialog to the runner.
    QVERIFY(visade.isEmpty());
    for (const QString &vad : oppnas) {
        // The same long-lived save form is fetched for each open. A rejected dialog makes
        // ValjTextfil return false and ValjPdfFil return an empty name.
        TfmSparaFil &spara = Langlivat(fmSparaFil, huvud.get());
        if (vad == "text")
            QVERIFY(!spara.ValjTextfil("Lista"));
        else
            QVERIFY(spara.ValjPdfFil("Lista").isEmpty());
    }
    QStringList namn;
    // The names are sorted, so only the set of built dialogs is compared: "text" twice builds one
    // dialog, and both kinds build two.
    for (const QFileDialog *d : huvud->findChildren<QFileDialog *>()) namn << d->objectName();
    namn.sort();
    QCOMPARE(namn, byggda);
    // Every open, including a repeated one, reached the runner exactly once.
    QCOMPARE(visade.size(), oppnas.size());
}

QTEST_MAIN(TestUppstart)
#include "tst_uppstart.moc"

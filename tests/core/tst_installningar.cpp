/*
 * Tests the settings layer: conversion between strings and single-byte ANSI text, line and INI
 * file reading and writing, database and directory lookup, and the fixed-size settings records and
 * where their fields sit. Most tests build a throwaway installation with TestInstallation and then
 * read and write the global ComGlo, ComLok and UtskriftsFormat records through the LasSkriv
 * functions, with lsLas to read and lsSkriv to write. Failures are checked through MeddelandeLogg,
 * which collects the message boxes shown, and through the ProgramAvslut exception thrown where the
 * program would exit. Tests that change globals such as TerminalKlient or TerminalAnvandare set
 * them back, because later tests read them.
 */
#include "core/data/tabellnamn.h"
#include "core/settings/globaler.h"
#include "core/settings/inifil.h"
#include "core/settings/installation.h"
#include "core/settings/deffiler.h"
#include "core/settings/filkopia.h"
#include "core/settings/installningar.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/helfil.h"
#include "tests/fixtures/testinstallation.h"
#include "workflow/extralista.h"

#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

#include <unistd.h>

// QtTest runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name without that suffix.
class TestInstallningar : public QObject {
    Q_OBJECT
private slots:
    void ansiEttTeckenPerByte();
    void radslutLasesBada();
    void iniUtanHansynTillVersaler();
    void databasnamn_data();
    void databasnamn();
    void katalogerFranIni();
    void saknadKatalognyckelAvslutar();
    void comGloByteForByte();
    void comLokOchTerminalfiler();
    void utskriftsformatByteForByte();
    void programfilSaknasAvslutar();
    void trasigPostLasesSakert();
    void oforandradPostSkrivs_data();
    void oforandradPostSkrivs();
    void arbetsstationsnummer_data();
    void arbetsstationsnummer();
    void installationVagrarSkrivaOver();
    void dodadSparningsFilRensas_data();
    void dodadSparningsFilRensas();
    void gammalSparningsFilRensas();
};

void TestInstallningar::ansiEttTeckenPerByte()
{
    // The string mixes characters that have a single-byte ANSI form with one, U+0101, that has
    // none.
    const QString text = QString::fromUtf8("Åsa Öberg é € \u0101 x");
    const QByteArray b = TillAnsi(text);
    // Each character becomes exactly one byte, so the byte count equals the character count.
    QCOMPARE(b.size(), text.size());
    QCOMPARE(b, QByteArray("\xc5sa \xd6" "berg \xe9 \x80 ? x"));
    // The round trip gives back the original text, except that the character with no ANSI form
    // comes back as '?'.
    QCOMPARE(FranAnsi(b), QString::fromUtf8("Åsa Öberg é € ? x"));
}

void TestInstallningar::radslutLasesBada()
{
    QTemporaryDir d;
    const QString path = d.path() + "/rader.txt";
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The three lines end with CRLF, with a bare LF and with no line end at all, and the second
    // holds a non-ASCII ANSI byte.
    f.write("ett\r\ntv\xe5\ntre");
    f.close();
    QCOMPARE(LasAnsiRader(path), QStringList({"ett", QString::fromUtf8("två"), "tre"}));
    QVERIFY(SkrivAnsiRader(path, {"a", QString::fromUtf8("ö")}));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Writing ends every line with CRLF, the last one included, and stores ö as a single byte.
    QCOMPARE(f.readAll(), QByteArray("a\r\n\xf6\r\n"));
}

void TestInstallningar::iniUtanHansynTillVersaler()
{
    QTemporaryDir d;
    // INI files are looked up in the directory that LUNAVIK_WINDIR names, so the test's temporary
    // directory stands in for it.
    qputenv("LUNAVIK_WINDIR", d.path().toUtf8());
    QFile f(d.path() + "/TEST.INI");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("; kommentar\r\n[Kataloger]\r\nprogram = C:\\LUN\\PRG\r\n\r\n[Annat]\nx=1\n");
    f.close();
    // Section and key are matched regardless of case, and the spaces around '=' are dropped from
    // the value.
    QCOMPARE(LasIniVarde("TEST.INI", "KATALOGER", "Program", "ERROR"), QString("C:\\LUN\\PRG"));
    QCOMPARE(LasIniVarde("TEST.INI", "KATALOGER", "Saknas", "ERROR"), QString("ERROR"));
    QCOMPARE(LasIniVarde("TEST.INI", "ANNAT", "X", ""), QString("1"));
    // Rewriting an existing key keeps the spelling already in the file ("program") and drops the
    // spaces around '='.
    QVERIFY(SkrivIniVarde("TEST.INI", "kataloger", "PROGRAM", "D:\\NY"));
    QVERIFY(SkrivIniVarde("TEST.INI", "Kataloger", "Export", "E:\\EXP"));
    QVERIFY(SkrivIniVarde("TEST.INI", "Ny", "k", "v"));
    // The new key Export goes after the last entry of its section, ahead of the blank line, and
    // the new section [Ny] is added at the end after a blank line.
    QCOMPARE(LasAnsiRader(d.path() + "/TEST.INI"),
             QStringList({"; kommentar", "[Kataloger]", "program=D:\\NY", "Export=E:\\EXP", "",
                          "[Annat]", "x=1", "", "[Ny]", "k=v"}));
}

void TestInstallningar::databasnamn_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("namn");
    // With FleraDataBaser=FALSE the [AKTUELL] entry is ignored and the default name is returned.
    QTest::newRow("one database") << "[DATABASINSTALLATION]\nFleraDataBaser=FALSE\n[AKTUELL]\nDataBas=ANNAN\n"
                                  << "LUNAVIK7";
    QTest::newRow("several, current named") << "[DATABASINSTALLATION]\nFleraDataBaser=TRUE\n[AKTUELL]\nDataBas=ANNAN\n"
                                            << "ANNAN";
    QTest::newRow("several, current missing") << "[DATABASINSTALLATION]\nFleraDataBaser=TRUE\n" << "LUNAVIK7";
    // An empty ini string means no DATABAS7.INI is written at all.
    QTest::newRow("no file") << "" << "LUNAVIK7";
}

void TestInstallningar::databasnamn()
{
    QFETCH(QString, ini);
    QFETCH(QString, namn);
    QTemporaryDir d;
    qputenv("LUNAVIK_WINDIR", d.path().toUtf8());
    if (!ini.isEmpty()) {
        QFile f(d.path() + "/DATABAS7.INI");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini.toLatin1());
    }
    QCOMPARE(HamtaDatabasAlias(), namn);
}

void TestInstallningar::katalogerFranIni()
{
    TestInstallation inst;
    QVERIFY(inst.ok());
    // Each directory from kgProgram through kgExport must match the one the fixture wrote.
    for (int nr = kgProgram; nr <= kgExport; ++nr) QCOMPARE(IniKataloger[nr], inst.katalog(nr));
    QVERIFY(!TerminalKlient);
    SkrivIniVarde("LUNAVIK7.INI", "KATALOGER", "Export", "/data/exp/");
    SkrivIniVarde("LUNAVIK7.INI", "KLIENTTYP", "TerminalServer", "J");
    LasIniKataloger("LUNAVIK7");
    QCOMPARE(IniKataloger[kgExport], QString("/data/exp/"));
    QVERIFY(TerminalKlient);
    // TerminalKlient is global state, so it is reset before later tests read it.
    TerminalKlient = false;

    SkrivIniVarde("LUNAVIK7.INI", "KATALOGER", "Export", "/data/exp3");
    LasIniKataloger("LUNAVIK7");
    // A directory given without a trailing slash gets one, so "/data/exp3" is read as
    // "/data/exp3/".
    QCOMPARE(IniKataloger[kgExport], QString("/data/exp3/"));

    // A database name that reaches outside the INI directory is refused.
    SkrivIniVarde("DATABAS7.INI", "DATABASINSTALLATION", "FleraDataBaser", "TRUE");
    SkrivIniVarde("DATABAS7.INI", "AKTUELL", "DataBas", "../../etc/x");
    MeddelandeLogg logg;
    bool avslut = false;
    try {
        HamtaDatabasAlias();
    } catch (const ProgramAvslut &) {
        avslut = true;
    }
    QVERIFY(avslut);
    // The refusal shows exactly one message box before it throws ProgramAvslut.
    QCOMPARE(logg.rutor.size(), 1);
}

void TestInstallningar::saknadKatalognyckelAvslutar()
{
    TestInstallation inst;
    QFile ini(inst.iniKatalog() + "LUNAVIK7.INI");
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // The INI keeps only the Program key, so every other directory key is missing.
    ini.write("[KATALOGER]\r\nProgram=/p\r\n");
    ini.close();
    MeddelandeLogg logg;
    int kod = 0;
    try {
        LasIniKataloger("LUNAVIK7");
    } catch (const ProgramAvslut &a) {
        kod = a.kod;
    }
    // Any nonzero exit code counts, since the test pins down only the message.
    QVERIFY(kod != 0);
    QCOMPARE(logg.rutor.size(), 1);
    // The message text and the title carry trailing spaces, and the comparison checks them
    // exactly.
    QCOMPARE(logg.rutor[0].text, QString("Directories are wrong, correct in LUNAVIK.INI    "));
    QCOMPARE(logg.rutor[0].titel, "ERROR" + QString(15, ' '));
    QCOMPARE(logg.rutor[0].flaggor, int(MB_ICONSTOP));
}

void TestInstallningar::comGloByteForByte()
{
    TestInstallation inst;
    const QString path = inst.katalog(kgGlobala) + "comglo.dat";
    // Reserved bytes must survive a write.
    FastPost ra(ComGloStorlek);
    // Reading the raw record first lets the test plant bytes that no field of ComGlo covers.
    QVERIFY(LasFastPost(path, 0, ra));
    ra.bytes().replace(476, 8, "RESERVED");
    QVERIFY(SkrivFastPost(path, 0, ra));
    QVERIFY(LasSkrivComGlo(lsLas));
    // The name is 60 characters long, more than the field holds.
    ComGlo.Namn = QString(60, 'N');
    ComGlo.SMTPServer = QString::fromUtf8("smtp.bibliotek.se");
    ComGlo.NamnOrdning = 1;
    ComGlo.Losen = 1;
    ComGlo.AntDagLan = 30;
    QVERIFY(LasSkrivComGlo(lsSkriv));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    QCOMPARE(b.size(), ComGloStorlek);
    // The length byte is 48 and not 60, so the name was cut to the 48 bytes its field holds.
    QCOMPARE(quint8(b[0]), quint8(48));
    QCOMPARE(b.mid(1, 48), QByteArray(48, 'N'));
    // SMTPServer is stored as a length byte at 281 (17, the length of "smtp.bibliotek.se")
    // followed by the text from 282.
    QCOMPARE(quint8(b[281]), quint8(17));
    QCOMPARE(b.mid(282, 17), QByteArray("smtp.bibliotek.se"));
    // The planted reserved bytes survive the read and write through ComGlo unchanged.
    QCOMPARE(b.mid(476, 8), QByteArray("RESERVED"));
    // The fields set to 1 land at 475 and 489, and AntDagLan's 30 lands at 484, around the
    // reserved block.
    QCOMPARE(quint8(b[475]), quint8(1));
    QCOMPARE(quint8(b[484]), quint8(30));
    QCOMPARE(quint8(b[489]), quint8(1));
}

void TestInstallningar::comLokOchTerminalfiler()
{
    TestInstallation inst;
    QCOMPARE(ComLokFil(), inst.katalog(kgLokala) + "comlok.dat");
    QCOMPARE(UtskriftsformatFil(), inst.katalog(kgLokala) + "utskform.dat");
    // These values are checked below at fixed offsets in the raw record.
    ComLok.ArbStation = 3;
    ComLok.AnvNamn = QString::fromUtf8("Åsa");
    ComLok.Skarmmall[tbPsReg] = 4;
    QVERIFY(LasSkrivComLok(lsSkriv));
    FastPost p(ComLokStorlek);
    QVERIFY(LasFastPost(ComLokFil(), 0, p));
    QCOMPARE(p.heltal(908), 3);
    QCOMPARE(p.heltal(924), 4);
    // The user name field starts at 956 and is 30 bytes wide.
    QCOMPARE(p.text(956, 30), QString::fromUtf8("Åsa"));
    // Byte 957 is the first byte of the text after the length byte, and Å is stored as a single
    // byte.
    QCOMPARE(quint8(p.bytes()[957]), quint8(0xc5));
    // The record also holds the global directory in a 150-byte field at 151.
    QCOMPARE(p.text(151, 150), inst.katalog(kgGlobala));

    // A terminal user number gives each user their own files, with the number put into the name:
    // comlok3.dat and the shortened utskfo3.dat.
    TerminalAnvandare = 3;
    QCOMPARE(ComLokFil(), inst.katalog(kgLokala) + "comlok3.dat");
    QCOMPARE(UtskriftsformatFil(), inst.katalog(kgLokala) + "utskfo3.dat");
    // TerminalAnvandare is global, so it goes back to 0 for the tests that follow.
    TerminalAnvandare = 0;
}

void TestInstallningar::utskriftsformatByteForByte()
{
    TestInstallation inst;
    TUtskriftsFormat u;
    QVERIFY(LasSkrivUtskriftsformat(lsLas, u));
    u.Skrivare[1].FontNamn = "DejaVu Sans Mono";
    // FontStil is a bit set, so 1 | 2 is stored as the single byte 3 at offset 101.
    u.Skrivare[1].FontStil = 1 | 2;
    u.Lista[1].FonsterTopp = 45;
    u.Lista[0].EtikettHojd = 20;
    QVERIFY(LasSkrivUtskriftsformat(lsSkriv, u));
    FastPost p(UtskriftsFormatStorlek);
    QVERIFY(LasFastPost(UtskriftsformatFil(), 0, p));
    QCOMPARE(p.text(41, 32), QString("DejaVu Sans Mono"));
    QCOMPARE(p.byte(101), quint8(3));
    // The Lista entries start at 104 and are 36 bytes each, so FonsterTopp, at 20 within an entry,
    // sits at 104 + 36 + 20 = 160 for Lista[1].
    QCOMPARE(p.heltal(104 + 36 + 20), 45);
    // EtikettHojd sits at 32 within an entry, so for Lista[0] it is at 104 + 32 = 136.
    QCOMPARE(p.heltal(104 + 32), 20);
}

void TestInstallningar::programfilSaknasAvslutar()
{
    TestInstallation inst;
    // Without gloprg.dat, reading the program file has nothing to load and must end the program.
    QVERIFY(QFile::remove(inst.katalog(kgProgram) + "gloprg.dat"));
    MeddelandeLogg logg;
    bool avslut = false;
    try {
        TProgramPost p;
        LasSkrivProgramfil(lsLas, "gloprg", p);
    } catch (const ProgramAvslut &) {
        avslut = true;
    }
    QVERIFY(avslut);
    QCOMPARE(logg.rutor.size(), 1);
    // The message is text number 608 with a leading space.
    QCOMPARE(logg.rutor[0].text, ' ' + HamtaText(608));
    QVERIFY(!HamtaText(608).isEmpty());
}

void TestInstallningar::trasigPostLasesSakert()
{
    TestInstallation inst;
    const QString path = inst.katalog(kgGlobala) + "comglo.dat";
    // A short file is refused and the record in memory stays as it was.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // 100 bytes is shorter than ComGloStorlek, so the read must fail.
    f.write(QByteArray(100, 'x'));
    f.close();
    // A marker value shows whether the failed read touched the record in memory.
    ComGlo.Namn = "Kvar";
    MeddelandeLogg logg;
    QVERIFY(!LasSkrivComGlo(lsLas));
    QCOMPARE(ComGlo.Namn, QString("Kvar"));
    QCOMPARE(logg.rutor.size(), 1);
    QVERIFY(logg.rutor[0].text.contains("comglo.dat"));

    // A length byte beyond its field is clamped to the field.
    FastPost p(ComGloStorlek);
    // With 255 as the length byte, reading a 48-byte field still yields just 48 characters.
    p.sattByte(0, 255);
    QCOMPARE(p.text(0, 48).size(), 48);
}

void TestInstallningar::oforandradPostSkrivs_data()
{
    QTest::addColumn<bool>("andrad");
    QTest::addColumn<QFile::Permissions>("filRatt");
    QTest::addColumn<QFile::Permissions>("katalogRatt");
    QTest::addColumn<bool>("skrivs");
    // The permissions apply to the owner only: rw for the file, rwx for a writable directory and
    // rx for one that cannot be written.
    const QFile::Permissions rw = QFile::ReadOwner | QFile::WriteOwner;
    const QFile::Permissions rwx = rw | QFile::ExeOwner;
    const QFile::Permissions rx = QFile::ReadOwner | QFile::ExeOwner;
    QTest::newRow("unchanged, writable") << false << rw << rwx << true;
    QTest::newRow("unchanged, read-only file") << false << QFile::Permissions(QFile::ReadOwner) << rwx << false;
    QTest::newRow("unchanged, read-only directory") << false << rw << rx << false;
    QTest::newRow("changed, writable") << true << rw << rwx << true;
    QTest::newRow("changed, read-only directory") << true << rw << rx << false;
}

// Start-up writes the settings back as read: an unchanged record need not be
// rewritten, but it must fail wherever a rewrite would.
void TestInstallningar::oforandradPostSkrivs()
{
    QFETCH(bool, andrad);
    QFETCH(QFile::Permissions, filRatt);
    QFETCH(QFile::Permissions, katalogRatt);
    QFETCH(bool, skrivs);
    // Root ignores these permissions, so rows that expect a failure cannot fail for root and are
    // skipped.
    if (geteuid() == 0 && !skrivs) QSKIP("root writes whatever the permissions say");
    QTemporaryDir tmp;
    const QString katalog = tmp.path() + "/poster";
    QVERIFY(QDir().mkpath(katalog));
    const QString path = katalog + "/post.dat";
    // A 16-byte record of all 'a' is written once, and then written again either unchanged or with
    // byte 3 changed.
    FastPost p(16);
    p.bytes().fill('a');
    QVERIFY(SkrivFastPost(path, 0, p));
    if (andrad) p.bytes()[3] = 'b';
    QVERIFY(QFile::setPermissions(path, filRatt));
    QVERIFY(QFile::setPermissions(katalog, katalogRatt));
    const bool skrev = SkrivFastPost(path, 0, p);
    // Permissions are restored before QCOMPARE, because a failing compare returns at once and
    // would leave the directory undeletable and the file unreadable for the read below.
    QFile::setPermissions(katalog, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(skrev, skrivs);
    FastPost last(16);
    QVERIFY(LasFastPost(path, 0, last));
    // When the write is refused the file must still hold the original 16 'a' bytes.
    QCOMPARE(last.bytes(), skrivs ? p.bytes() : QByteArray(16, 'a'));
}

void TestInstallningar::arbetsstationsnummer_data()
{
    QTest::addColumn<int>("nummer");
    QTest::addColumn<bool>("godtas");
    // Workstation numbers from 0 to 99 are accepted, and 100, -1 and 65537 are refused.
    QTest::newRow("0, no workstation number") << 0 << true;
    QTest::newRow("1") << 1 << true;
    QTest::newRow("99") << 99 << true;
    QTest::newRow("100") << 100 << false;
    QTest::newRow("negative") << -1 << false;
    QTest::newRow("beyond 16 bits") << 65537 << false;
}

void TestInstallningar::arbetsstationsnummer()
{
    QFETCH(int, nummer);
    QFETCH(bool, godtas);
    TestInstallation inst;
    FastPost p(ComLokStorlek);
    QVERIFY(LasFastPost(ComLokFil(), 0, p));
    // The number and a new user name are written straight into the raw record, so the read must
    // judge them.
    p.sattHeltal(908, nummer);
    p.sattText(956, 30, "Ny");
    QVERIFY(SkrivFastPost(ComLokFil(), 0, p));
    // Marker values show whether a refused read left the record in memory as it was.
    ComLok.ArbStation = 7;
    ComLok.AnvNamn = "Kvar";
    MeddelandeLogg logg;
    QCOMPARE(LasSkrivComLok(lsLas), godtas);
    QCOMPARE(ComLok.ArbStation, godtas ? nummer : 7);
    QCOMPARE(ComLok.AnvNamn, QString(godtas ? "Ny" : "Kvar"));
    QCOMPARE(logg.rutor.size(), godtas ? 0 : 1);
    if (!godtas) {
        QVERIFY(logg.rutor[0].text.contains("comlok.dat"));
        // The message names both the file and the refused number, and on failure QVERIFY2 prints
        // the text.
        QVERIFY2(logg.rutor[0].text.contains(QString::number(nummer)), qPrintable(logg.rutor[0].text));
        QCOMPARE(logg.rutor[0].flaggor, MB_ICONSTOP + MB_OK);
    }
}

void TestInstallningar::installationVagrarSkrivaOver()
{
    TestInstallation inst;
    QString fel;
    // Creating a second installation is refused because LUNAVIK7.INI already exists, and the error
    // names that file.
    QVERIFY(!SkapaInstallation(inst.rot() + "2", &fel));
    QVERIFY(fel.contains("LUNAVIK7.INI"));
    // The refused call must leave the existing installation's files in place at their fixture
    // sizes.
    QVERIFY(QFile::exists(inst.katalog(kgGlobala) + "TSREG.DB"));
    for (const char *f : {"gloprg.dat"}) QCOMPARE(QFileInfo(inst.katalog(kgProgram) + f).size(), qint64(100));
    QCOMPARE(QFileInfo(inst.katalog(kgGlobala) + "comglo.dat").size(), qint64(491));
    QCOMPARE(QFileInfo(inst.katalog(kgLokala) + "comlok.dat").size(), qint64(988));
    QCOMPARE(QFileInfo(inst.katalog(kgLokala) + "utskform.dat").size(), qint64(284));
}

// The saves of settings files, each in its own directory.
enum Installningsfil : int { ifComGlo, ifComLok, ifUtskriftsformat, ifIni, ifSkarmmall, ifExtraLista, ifKopia };

void TestInstallningar::dodadSparningsFilRensas_data()
{
    QTest::addColumn<int>("fil");
    QTest::newRow("global settings record") << int(ifComGlo);
    QTest::newRow("local settings record") << int(ifComLok);
    QTest::newRow("print format") << int(ifUtskriftsformat);
    QTest::newRow("INI file") << int(ifIni);
    QTest::newRow("screen template") << int(ifSkarmmall);
    QTest::newRow("extra list") << int(ifExtraLista);
    QTest::newRow("a terminal user's copy of the local settings") << int(ifKopia);
}

// A save killed between its write and its rename leaves its file beside the
// target: the next save in that directory removes it once it is older than
// a save can take, and leaves a younger one, which may be a save under way.
void TestInstallningar::dodadSparningsFilRensas()
{
    QFETCH(int, fil);
    TestInstallation inst;
    QVERIFY(inst.ok());
    // The INI file lives in the INI directory, ComGlo and screen templates in the global
    // directory, and the other files in the local directory.
    const QString katalog = fil == ifIni                                                ? inst.iniKatalog()
                            : fil == ifComGlo || fil == ifSkarmmall                     ? inst.katalog(kgGlobala)
                                                                                        : inst.katalog(kgLokala);
    QStringList filer;
    // One leftover file is made two hours old and one a minute old, an age a save under way could
    // have.
    for (const qint64 alder : {2 * 60 * 60, 60}) {
        // The template makes a hidden ".XXXXXX.tmp" name, with the Xs filled by QTemporaryFile.
        QTemporaryFile tmp(QDir(katalog).filePath(".XXXXXX.tmp"));
        QVERIFY(tmp.open());
        QVERIFY(tmp.write("halv post") > 0 && tmp.flush());
        QVERIFY(tmp.setFileTime(QDateTime::currentDateTime().addSecs(-alder), QFileDevice::FileModificationTime));
        // Turning off auto-removal keeps the file after tmp goes out of scope, as a killed save
        // would leave it.
        tmp.setAutoRemove(false);
        filer << QFileInfo(tmp.fileName()).fileName();
        // ArTemporarFil must recognise the name, or the cleanup would not consider the file at
        // all.
        QVERIFY(ArTemporarFil(filer.last()));
    }

    MeddelandeLogg logg;
    switch (fil) {
    case ifComGlo:
        ComGlo.Namn = "Ny";
        QVERIFY(LasSkrivComGlo(lsSkriv));
        break;
    case ifComLok:
        ComLok.AnvNamn = "Ny";
        QVERIFY(LasSkrivComLok(lsSkriv));
        break;
    case ifUtskriftsformat:
        UtskriftsFormat.Skrivare[0].FontNamn = "Ny";
        QVERIFY(LasSkrivUtskriftsformat(lsSkriv, UtskriftsFormat));
        break;
    case ifIni: QVERIFY(SkrivIniVarde("LUNAVIK7.INI", "KLIENTTYP", "TerminalServer", "N")); break;
    case ifSkarmmall: {
        TSkarmmall mall;
        QVERIFY(LasSkrivSkarmmall(lsLas, tbTsReg, 1, mall));
        mall.Etikett[1].Text = "Ny";
        QVERIFY(LasSkrivSkarmmall(lsSkriv, tbTsReg, 1, mall));
        break;
    }
    case ifExtraLista: QVERIFY(SparaExtraLista({})); break;
    // The default case is ifKopia: copying comlok.dat to comlok3.dat within the local directory.
    default: QVERIFY(KopieraIKatalog(kgLokala, "comlok.dat", "comlok3.dat")); break;
    }
    // Cleanup happens without showing any message.
    QVERIFY(logg.rutor.isEmpty());
    // The old one is gone, the young one stays, and the save left none of its own.
    QCOMPARE(QDir(katalog).entryList({".*.tmp"}, QDir::Files | QDir::Hidden), QStringList{filer[1]});
}

// Earlier versions left "comglo.dat.XXXXXX" when killed: old ones go with
// the next save, young ones and a person's own copies stay.
void TestInstallningar::gammalSparningsFilRensas()
{
    TestInstallation inst;
    QVERIFY(inst.ok());
    const QString katalog = inst.katalog(kgGlobala);
    // lagg writes a short file under the given name and sets its modification time alder seconds
    // in the past.
    const auto lagg = [&](const QString &namn, qint64 alder) {
        QFile f(katalog + namn);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write("halv post") > 0 && f.flush());
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-alder), QFileDevice::FileModificationTime));
    };
    // Only this one is expected to go, since it is two hours old and not one of the kept names.
    lagg("comglo.dat.aB3xQz", 2 * 60 * 60);
    // A minute-old leftover stays, because a save may still be writing it.
    lagg("comglo.dat.Kp0qW2", 60);
    // "backup" and "202401" stay even though they are old.
    lagg("comglo.dat.backup", 2 * 60 * 60);
    lagg("comglo.dat.202401", 2 * 60 * 60);
    // A name based on another file is left alone by a save of comglo.dat.
    lagg("small.dat.aB3xQz", 2 * 60 * 60);
    ComGlo.Namn = "Ny";
    QVERIFY(LasSkrivComGlo(lsSkriv));
    // The sorted list holds every name except comglo.dat.aB3xQz.
    QCOMPARE(QDir(katalog).entryList({"comglo.dat.*", "small.dat.*"}, QDir::Files, QDir::Name),
             QStringList({"comglo.dat.202401", "comglo.dat.Kp0qW2", "comglo.dat.backup", "small.dat.aB3xQz"}));
}

// QTEST_MAIN supplies main(), which creates the application object and runs every test slot.
QTEST_MAIN(TestInstallningar)
#include "tst_installningar.moc"

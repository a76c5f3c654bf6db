/*
 * Tests the access-right check, how rights are read from a user record, password hashing and
 * verification, and the master code stored in the database's ini file, including the console
 * command that changes it. init gives each test a fresh TestInstallation. cleanup drops that
 * installation and resets the global control flag and right set, so no row's state reaches the
 * next one. initTestCase sets the test iteration count for the whole run, and hashensForm switches
 * to the program's own count once and then back.
 */
#include "core/settings/globaler.h"
#include "core/settings/inifil.h"
#include "core/settings/installningar.h"
#include "core/users/behorighet.h"
#include "core/users/losenord.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"

#include <QFile>
#include <QPasswordDigestor>
#include <QtTest>
#include <cstdio>
#include <cstring>

namespace {

QString DatabasensIni()
{
    // The ini directory plus the database alias plus ".INI". This is the same file whose
    // INLOGGNING section the master-code tests read and write through LasIniVarde and
    // SkrivIniVarde.
    return IniKatalog() + HamtaDatabasAlias() + ".INI";
}

QByteArray LasFil(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array, so a missing file shows up as a
    // content mismatch instead of stopping the test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs the master-code command with `inmatning` as its standard input.
int KorAndraHuvudkod(const QByteArray &inmatning)
{
    // fmemopen takes a writable buffer, so the const input is copied into a local array that stays
    // alive until the stream is closed below.
    QByteArray buffert = inmatning;
    std::FILE *in = fmemopen(buffert.data(), size_t(buffert.size()), "r");
    // The command's prompts go to an anonymous temporary file, which is discarded when it is
    // closed.
    std::FILE *ut = std::tmpfile();
    // The rows expect 0 when a new code was accepted and stored, and 1 when the input was refused.
    const int kod = AndraHuvudkod(in, ut);
    std::fclose(in);
    std::fclose(ut);
    return kod;
}

}  // namespace

class TestBehorighet : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void harBehorighet_data();
    void harBehorighet();
    void rattigheterIPost_data();
    void rattigheterIPost();
    void losenordJamforsExakt_data();
    void losenordJamforsExakt();
    void hashensForm();
    void lagradeHasharGaller_data();
    void lagradeHasharGaller();
    void trasigtLagratVardeNekas_data();
    void trasigtLagratVardeNekas();
    void jamforKonstantTid_data();
    void jamforKonstantTid();
    void standardHuvudkod_data();
    void standardHuvudkod();
    void nyHuvudkodErsatterDenGamla();
    void iniHallerIngenKlartext();
    void handskrivenHuvudkod_data();
    void handskrivenHuvudkod();
    void andraHuvudkod_data();
    void andraHuvudkod();
    void andraHuvudkodUtanInstallation();
    void huvudkodenGerAdministration();

private:
    std::unique_ptr<TestInstallation> inst;
};

void TestBehorighet::initTestCase()
{
    // Some cases hash before their installation is made.
    SattHashIterationer(TestHashIterationer);
}

void TestBehorighet::init()
{
    // A new installation per test, so a master code or ini entry written by one row never reaches
    // the next.
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
}

void TestBehorighet::cleanup()
{
    inst.reset();
    // Rattighetskontroll and Behorighet are globals that harBehorighet and
    // huvudkodenGerAdministration overwrite, so they are put back to control off and no rights.
    Rattighetskontroll = false;
    Behorighet.clear();
}

// Each row gives the control flag, the rights held, the right asked for, whether a message may be
// shown, and the expected answer. With the control on and rights {5, 6}, right 5 passes and right
// 0 does not. Rights {0} pass 0 but not 3. Right 7 fails even when 0 to 6 are all held.
void TestBehorighet::harBehorighet_data()
{
    QTest::addColumn<bool>("kontroll");
    QTest::addColumn<QList<int>>("ratter");
    QTest::addColumn<int>("ratt");
    QTest::addColumn<bool>("visa");
    QTest::addColumn<bool>("tillaten");
    QTest::newRow("control off allows every right, even without login") << false << QList<int>{} << 0 << true << true;
    QTest::newRow("control off allows right 7") << false << QList<int>{} << 7 << true << true;
    QTest::newRow("right held") << true << QList<int>{2} << 2 << true << true;
    QTest::newRow("right missing, with message") << true << QList<int>{2} << 3 << true << false;
    QTest::newRow("right missing, silent") << true << QList<int>{2} << 3 << false << false;
    QTest::newRow("workstation 0 gets statistics") << true << QList<int>{5, 6} << 5 << true << true;
    QTest::newRow("workstation 0 gets no administration") << true << QList<int>{5, 6} << 0 << true << false;
    QTest::newRow("master login administers") << true << QList<int>{0} << 0 << true << true;
    QTest::newRow("master login makes no claims") << true << QList<int>{0} << 3 << true << false;
    QTest::newRow("right 7 is never granted") << true << QList<int>{0, 1, 2, 3, 4, 5, 6} << 7 << true << false;
}

void TestBehorighet::harBehorighet()
{
    QFETCH(bool, kontroll);
    QFETCH(QList<int>, ratter);
    QFETCH(int, ratt);
    QFETCH(bool, visa);
    QFETCH(bool, tillaten);
    Rattighetskontroll = kontroll;
    Behorighet = std::set<int>(ratter.begin(), ratter.end());
    MeddelandeLogg logg;
    QCOMPARE(HarBehorighet(ratt, visa), tillaten);
    // A box is expected only for a refused right when visa is true. A granted right, or a refusal
    // with visa false, must log none.
    const bool meddelande = !tillaten && visa;
    QCOMPARE(logg.rutor.size(), meddelande ? 1 : 0);
    if (meddelande) {
        // The box text is text 628 cut to 78 characters with one leading blank, shown as an
        // information box with an OK button.
        QCOMPARE(logg.rutor[0].text, ' ' + HamtaText(628).left(78));
        QCOMPARE(logg.rutor[0].flaggor, int(MB_ICONINFORMATION) + MB_OK);
    }
}

// Rows fill named record fields. Ratt0 to Ratt6, called fields 3 to 9 in the row names, give
// rights 0 to 6, and only the exact text "1" grants. "J", " 1", "1 " and "0" give nothing, and the
// Ledig fields, the name and the password never count as rights.
void TestBehorighet::rattigheterIPost_data()
{
    QTest::addColumn<Anvandarkonto>("konto");
    QTest::addColumn<QList<int>>("ratter");
    QTest::newRow("field 5 alone gives right 2") << Anvandarkonto{.Ratt2 = "1"} << QList<int>{2};
    QTest::newRow("no fields, no rights") << Anvandarkonto{} << QList<int>{};
    QTest::newRow("fields 3 to 9 give rights 0 to 6")
        << Anvandarkonto{.Ratt0 = "1", .Ratt1 = "1", .Ratt2 = "1", .Ratt3 = "1", .Ratt4 = "1", .Ratt5 = "1",
                         .Ratt6 = "1"}
        << QList<int>{0, 1, 2, 3, 4, 5, 6};
    QTest::newRow("only \"1\" grants") << Anvandarkonto{.Ratt0 = "J", .Ratt1 = " 1", .Ratt3 = "1 ", .Ratt4 = "0"}
                                      << QList<int>{};
    QTest::newRow("unused fields grant nothing")
        << Anvandarkonto{.Ledig1 = "1", .Ledig2 = "1", .Ledig3 = "1"} << QList<int>{};
    QTest::newRow("name and password are not rights")
        << Anvandarkonto{.Anvandare = "1", .Losen = "1", .Ratt6 = "1"} << QList<int>{6};
}

void TestBehorighet::rattigheterIPost()
{
    QFETCH(Anvandarkonto, konto);
    QFETCH(QList<int>, ratter);
    // Compared as sets, so the order in which rights are collected does not matter.
    QCOMPARE(RattigheterIPost(konto.post()), std::set<int>(ratter.begin(), ratter.end()));
}

// Rows check that verification compares the whole typed text exactly: case, a trailing blank, a
// prefix and empty input all fail. Blanks inside the stored text, non-ASCII letters and phrases
// longer than eight characters must pass.
void TestBehorighet::losenordJamforsExakt_data()
{
    QTest::addColumn<QString>("lagrat");
    QTest::addColumn<QString>("skrivet");
    QTest::addColumn<bool>("lika");
    QTest::newRow("same text") << "Hemligt9" << "Hemligt9" << true;
    QTest::newRow("case matters") << "Hemligt9" << "hemligt9" << false;
    QTest::newRow("no trimming of the typed text") << "Hemligt9" << "Hemligt9 " << false;
    QTest::newRow("blanks are part of the password") << " Hemligt9 " << " Hemligt9 " << true;
    QTest::newRow("a prefix is not enough") << "Hemligt9" << "Hemligt" << false;
    QTest::newRow("empty typed") << "Hemligt9" << "" << false;
    QTest::newRow("letters beyond ASCII") << "Lösen€åÄ" << "Lösen€åÄ" << true;
    QTest::newRow("longer than the old eight characters")
        << "en lång lösenfras med fler än åtta tecken" << "en lång lösenfras med fler än åtta tecken" << true;
}

void TestBehorighet::losenordJamforsExakt()
{
    QFETCH(QString, lagrat);
    QFETCH(QString, skrivet);
    QFETCH(bool, lika);
    // The stored side is hashed here first, so each row exercises the round trip through
    // HashaLosenord and KontrolleraLosenord.
    QCOMPARE(KontrolleraLosenord(skrivet, HashaLosenord(lagrat)), lika);
}

// Rows give the password, a raw salt and an iteration count of 1, 1000 or 4096, so stored counts
// other than the program's own are accepted.
void TestBehorighet::lagradeHasharGaller_data()
{
    QTest::addColumn<QString>("losen");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("iterationer");
    QTest::newRow("one iteration") << "Hemligt9" << QByteArray("0123456789abcdef") << 1;
    QTest::newRow("Swedish letters") << QString::fromUtf8("Åsa-Öl 7ä") << QByteArray::fromHex("00ff10e2") << 1000;
    QTest::newRow("a long password") << QString(100, u'x') << QByteArray("salt") << 4096;
}

// Rows stored before keep working: the derivation is PBKDF2-HMAC-SHA-256 as
// Qt's network module computes it.
void TestBehorighet::lagradeHasharGaller()
{
    QFETCH(QString, losen);
    QFETCH(QByteArray, salt);
    QFETCH(int, iterationer);
    // The stored value is built by hand as four '$'-joined parts: "pbkdf2-sha256", the count, the
    // base64 salt and the base64 32-byte key. This does not go through HashaLosenord, so a change
    // in how KontrolleraLosenord reads that form shows up here.
    const QByteArray hash =
        QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, losen.toUtf8(), salt, iterationer, 32);
    const QString lagrad = QStringList{"pbkdf2-sha256", QString::number(iterationer), QString::fromLatin1(salt.toBase64()),
                                       QString::fromLatin1(hash.toBase64())}
                               .join('$');
    QVERIFY(KontrolleraLosenord(losen, lagrad));
    // One extra or one missing character must both fail, so the whole derived key is compared and
    // not a prefix.
    QVERIFY(!KontrolleraLosenord(losen + 'x', lagrad));
    QVERIFY(!KontrolleraLosenord(losen.chopped(1), lagrad));
}

void TestBehorighet::hashensForm()
{
    const QString losen = "Hemligt9";
    // The program's own rounds, once.
    SattHashIterationer(HashIterationer);
    const QString a = HashaLosenord(losen);
    SattHashIterationer(TestHashIterationer);
    // Hashing again at the test count gives a second value whose salt can be compared with the
    // first.
    const QString b = HashaLosenord(losen);
    const QStringList delar = a.split('$');
    // Four parts: scheme, iteration count, salt and derived key.
    QCOMPARE(delar.size(), 4);
    QCOMPARE(delar[0], QString("pbkdf2-sha256"));
    QCOMPARE(delar[1].toInt(), 600000);
    // The salt decodes to 16 bytes and the key to 32, the SHA-256 output size.
    QCOMPARE(QByteArray::fromBase64(delar[2].toLatin1()).size(), 16);
    QCOMPARE(QByteArray::fromBase64(delar[3].toLatin1()).size(), 32);
    QVERIFY(!a.contains(losen));
    // The users table's password field holds 200 characters.
    QVERIFY(a.size() <= 200);
    // A fresh salt each time: equal passwords do not give equal rows.
    QVERIFY(a.section('$', 2) != b.section('$', 2));
    QVERIFY(KontrolleraLosenord(losen, a));
}

void TestBehorighet::trasigtLagratVardeNekas_data()
{
    // A valid value is made first and the lambda changes one part at a time, so each row is broken
    // in exactly one way. For example, med(1, "0") gives "pbkdf2-sha256$0$<salt>$<key>".
    const QString giltig = HashaLosenord("Hemligt9");
    const QStringList d = giltig.split('$');
    auto med = [&](int i, const QString &v) {
        // Copies the parts so every row starts from the same valid value.
        QStringList k = d;
        k[i] = v;
        return k.join('$');
    };
    QTest::addColumn<QString>("lagrat");
    QTest::newRow("empty field") << QString();
    QTest::newRow("the password in clear text") << "Hemligt9";
    QTest::newRow("another scheme") << med(0, "pbkdf2-sha1");
    QTest::newRow("zero iterations") << med(1, "0");
    QTest::newRow("too many iterations") << med(1, "2000000000");
    QTest::newRow("iterations not a number") << med(1, "många");
    QTest::newRow("salt not base64") << med(2, "***");
    QTest::newRow("empty salt") << med(2, "");
    // Valid base64, but of 16 bytes where the key should be 32.
    QTest::newRow("short hash") << med(3, QString::fromLatin1(QByteArray(16, 'x').toBase64()));
    // Appending "$x" makes a fifth part.
    QTest::newRow("a fifth part") << giltig + "$x";
    QTest::newRow("the placeholder for unknown names") << AtrappHash();
}

void TestBehorighet::trasigtLagratVardeNekas()
{
    QFETCH(QString, lagrat);
    QVERIFY(!KontrolleraLosenord("Hemligt9", lagrat));
    // An empty typed password must also be refused, so no broken value ever lets an empty login
    // through.
    QVERIFY(!KontrolleraLosenord(QString(), lagrat));
}

// Rows cover equal data, two empty arrays (equal), a difference in the first or last byte, and
// different lengths.
void TestBehorighet::jamforKonstantTid_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<bool>("lika");
    QTest::newRow("equal") << QByteArray("%%%%") << QByteArray("%%%%") << true;
    QTest::newRow("both empty") << QByteArray() << QByteArray() << true;
    QTest::newRow("last byte differs") << QByteArray("abcd") << QByteArray("abce") << false;
    QTest::newRow("first byte differs") << QByteArray("xbcd") << QByteArray("abcd") << false;
    QTest::newRow("lengths differ") << QByteArray("abc") << QByteArray("abcd") << false;
}

void TestBehorighet::jamforKonstantTid()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(bool, lika);
    QCOMPARE(JamforKonstantTid(a, b), lika);
}

// With no Huvudkod stored, only "%%%%" typed as both name and password is the master code. One
// side alone, three or five characters, or a trailing blank are refused.
void TestBehorighet::standardHuvudkod_data()
{
    QTest::addColumn<QString>("namn");
    QTest::addColumn<QString>("losen");
    QTest::addColumn<bool>("godkand");
    QTest::newRow("the default code as name and password") << "%%%%" << "%%%%" << true;
    QTest::newRow("only as name") << "%%%%" << "x" << false;
    QTest::newRow("only as password") << "x" << "%%%%" << false;
    QTest::newRow("three characters") << "%%%" << "%%%" << false;
    QTest::newRow("five characters") << "%%%%%" << "%%%%%" << false;
    QTest::newRow("with a blank") << "%%%% " << "%%%% " << false;
}

void TestBehorighet::standardHuvudkod()
{
    QFETCH(QString, namn);
    QFETCH(QString, losen);
    QFETCH(bool, godkand);
    // Reading with the default "saknas" and getting it back shows the installation stores no
    // Huvudkod, so the row tests the fallback to the default code.
    QCOMPARE(LasIniVarde(HamtaDatabasAlias() + ".INI", "INLOGGNING", "Huvudkod", "saknas"), QString("saknas"));
    QCOMPARE(ArHuvudkod(namn, losen), godkand);
}

// Setting "abcd" turns the default code off. Only the exact text in its exact case then passes,
// and the value on disk is a pbkdf2-sha256 string, not the code. A second SattHuvudkod replaces
// the first code entirely.
void TestBehorighet::nyHuvudkodErsatterDenGamla()
{
    QVERIFY(SattHuvudkod("abcd"));
    QVERIFY(!ArHuvudkod("%%%%", "%%%%"));
    QVERIFY(ArHuvudkod("abcd", "abcd"));
    QVERIFY(!ArHuvudkod("ABCD", "ABCD"));
    QVERIFY(!ArHuvudkod("abcd", "abc"));
    const QString lagrad = LasIniVarde(HamtaDatabasAlias() + ".INI", "INLOGGNING", "Huvudkod", "");
    QVERIFY(lagrad.startsWith("pbkdf2-sha256$"));
    QVERIFY(lagrad != "abcd");
    // The directories of the same file are untouched.
    QCOMPARE(LasIniVarde(HamtaDatabasAlias() + ".INI", "KATALOGER", KatalogNyckel(kgGlobala), ""),
             UtanSeparator(inst->katalog(kgGlobala)));
    QVERIFY(SattHuvudkod("efgh"));
    QVERIFY(!ArHuvudkod("abcd", "abcd"));
    QVERIFY(ArHuvudkod("efgh", "efgh"));
}

void TestBehorighet::iniHallerIngenKlartext()
{
    // Blanks and "%" never occur in base64, so any match would be the clear text.
    const QString kod = "%hemlig kod%";
    QVERIFY(SattHuvudkod(kod));
    QVERIFY(ArHuvudkod(kod, kod));
    const QByteArray ini = LasFil(DatabasensIni());
    QVERIFY(ini.contains("Huvudkod=pbkdf2-sha256$"));
    // The whole code as bytes must appear nowhere in the file.
    QVERIFY(!ini.contains(kod.toLatin1()));
}

// Rows write the Huvudkod entry directly. An empty value counts as absent, so the default code
// still works. A clear-text "%%%%" or a malformed hash turns the default off without giving a
// usable code.
void TestBehorighet::handskrivenHuvudkod_data()
{
    QTest::addColumn<QString>("varde");
    QTest::addColumn<bool>("standardGodkand");
    QTest::newRow("empty value counts as missing") << "" << true;
    QTest::newRow("clear text is no code") << "%%%%" << false;
    QTest::newRow("garbage is no code") << "pbkdf2-sha256$1$x$y" << false;
}

void TestBehorighet::handskrivenHuvudkod()
{
    QFETCH(QString, varde);
    QFETCH(bool, standardGodkand);
    QVERIFY(SkrivIniVarde(HamtaDatabasAlias() + ".INI", "INLOGGNING", "Huvudkod", varde));
    QCOMPARE(ArHuvudkod("%%%%", "%%%%"), standardGodkand);
}

// Each row is the console input: the new code typed twice. Exit code 0 needs two equal, non-empty
// lines of at most 30 characters; CR LF endings and a final line without a newline are accepted.
// 31 characters, a mismatch, empty lines or no input give 1 and leave the default code in force.
void TestBehorighet::andraHuvudkod_data()
{
    QTest::addColumn<QByteArray>("inmatning");
    QTest::addColumn<int>("slutkod");
    QTest::addColumn<QString>("giltigKod");
    QTest::newRow("typed twice alike") << QByteArray("ny kod\nny kod\n") << 0 << "ny kod";
    QTest::newRow("lines ending in CR LF") << QByteArray("ny kod\r\nny kod\r\n") << 0 << "ny kod";
    QTest::newRow("last line without end") << QByteArray("nykod\nnykod") << 0 << "nykod";
    QTest::newRow("letters beyond ASCII") << QByteArray("Åsa€\nÅsa€\n") << 0 << "Åsa€";
    QTest::newRow("thirty characters") << QByteArray(30, 'k') + '\n' + QByteArray(30, 'k') + '\n' << 0
                                       << QString(30, 'k');
    QTest::newRow("the two differ") << QByteArray("ny kod\nny kud\n") << 1 << "%%%%";
    QTest::newRow("empty code") << QByteArray("\n\n") << 1 << "%%%%";
    QTest::newRow("no input") << QByteArray() << 1 << "%%%%";
    QTest::newRow("too long for the name edit") << QByteArray(31, 'k') + '\n' + QByteArray(31, 'k') + '\n'
                                                << 1 << "%%%%";
}

void TestBehorighet::andraHuvudkod()
{
    QFETCH(QByteArray, inmatning);
    QFETCH(int, slutkod);
    QFETCH(QString, giltigKod);
    QCOMPARE(KorAndraHuvudkod(inmatning), slutkod);
    // The code that must open afterwards: the new one on success, otherwise still the default.
    QVERIFY(ArHuvudkod(giltigKod, giltigKod));
    // Only when a new code was stored must the default be refused.
    if (giltigKod != "%%%%") QVERIFY(!ArHuvudkod("%%%%", "%%%%"));
}

// The environment variable that locates the ini directory is pointed at an empty temporary
// directory. The command must then fail with 1 and create nothing there.
void TestBehorighet::andraHuvudkodUtanInstallation()
{
    QTemporaryDir tom;
    qputenv("LUNAVIK_WINDIR", tom.path().toUtf8());
    QCOMPARE(KorAndraHuvudkod("ny kod\nny kod\n"), 1);
    QVERIFY(QDir(tom.path()).isEmpty());
    // Points the variable back at the installation's ini directory so later tests in the run find
    // their files.
    qputenv("LUNAVIK_WINDIR", inst->iniKatalog().toUtf8());
}

// Logging in with the default code replaces the held rights {5} with {0} alone, and the current
// user name in ComLok stays as it was.
void TestBehorighet::huvudkodenGerAdministration()
{
    Behorighet = {5};
    ComLok.AnvNamn = "ANNA";
    QVERIFY(LoggaIn("%%%%", "%%%%"));
    QCOMPARE(Behorighet, std::set<int>{0});
    QCOMPARE(ComLok.AnvNamn, QString("ANNA"));
}

QTEST_MAIN(TestBehorighet)
#include "tst_behorighet.moc"

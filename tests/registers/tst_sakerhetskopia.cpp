/*
 * Tests the backup and restore runs, Sakerhetskopiera and Aterlas, and the parts under them:
 * single dump fields, dump line layout, the backup log's bytes, table trials, extra files, several
 * media, damaged or partial backups, full disks and the TfmKopiera form. init gives each test slot
 * a new TestInstallation and cleanup drops it, along with any rights, message responder and tmpfs
 * mounts the test set up. Rows are written and read through EgenAnslutning, a separate SQLite
 * connection to the table file, so results never depend on the program's own engine. Message boxes
 * are answered by MeddelandeLogg or a SattMeddelandeSvarare callback; callbacks also stand in for
 * swapping media by moving files between directories.
 */
#include "core/data/dbanrop.h"
#include "core/data/tabellkatalog.h"
#include "core/data/tabellmotor.h"
#include "core/print/funkprn.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/funkts_u.h"
#include "core/users/behorighet.h"
#include "registers/sakerhetskopia.h"
#include "registers/tabelldump.h"
#include "registers/tfmkopiera.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/testinstallation.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QtTest>
#include <sqlite3.h>
#include <sys/mount.h>

using Rad = QList<Lagratvarde>;
// Registers Lagratvarde with Qt's meta-type system so dumpfalt_data can use it as the type of a
// QTest data column.
Q_DECLARE_METATYPE(Lagratvarde)

namespace {

// Fixed start time handed to Sakerhetskopiera; the tests compare log stamps against its
// yyyyMMddHHmmss form.
const QDateTime Start(QDate(2026, 3, 14), QTime(9, 26, 53));
// A second start time, so that a later run's log stamp can be told apart from Start's, or a log
// can be forged as belonging to another backup.
const QDateTime AnnanStart(QDate(2025, 1, 2), QTime(3, 4, 5));

// Builds a value of text class; Text({}) is empty text, which is stored as '' and kept apart from
// NULL.
Lagratvarde Text(const QString &t)
{
    return {Lagring::Text, t};
}
// Builds an integer-class value whose text holds the decimal digits; infoga parses them back with
// toLongLong.
Lagratvarde Tal(qint64 n)
{
    return {Lagring::Heltal, QString::number(n)};
}
// A NULL-class value; its text stays empty.
const Lagratvarde Null{Lagring::Null, {}};

// Path of a table's file: the global directory joined straight to the definition's file name, with
// no separator added, as is done with HamtaKatalog elsewhere in this file.
QString Sokvag(int tabell)
{
    return HamtaKatalog(kgGlobala) + QString::fromLatin1(HamtaTabellDef(tabell)->fil);
}

// Wraps a name in double quotes so it can be used as an SQL identifier, as in typeof("TsId").
QString Citat(const char *namn)
{
    return '"' + QString::fromLatin1(namn) + '"';
}

// A connection of the test's own to a table file, as a second program would have.
class EgenAnslutning {
public:
    // Opens the existing table file read-write without SQLITE_OPEN_CREATE, so a missing file gives
    // no new database; m_def refers to the definition HamtaTabellDef returns.
    explicit EgenAnslutning(int tabell) : m_def(*HamtaTabellDef(tabell))
    {
        sqlite3_open_v2(Sokvag(tabell).toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        // Waits up to 20 seconds on a lock held by another connection, for example the program's
        // own engine, before a statement fails with SQLITE_BUSY.
        sqlite3_busy_timeout(m_db, 20000);
        // SQLite refuses any statement that touches a column or index declared with a collation it
        // does not know, so "SVENSKA" is registered with the same comparison, JamforNamnUtf8.
        sqlite3_create_collation(m_db, "SVENSKA", SQLITE_UTF8, nullptr, JamforNamnUtf8);
    }
    ~EgenAnslutning() { sqlite3_close(m_db); }

    // Quoted table name taken from the definition, used in every statement this class builds.
    QString namn() const { return Citat(Tabell::tabellNamn(m_def).toLatin1().constData()); }

    // Runs one or more SQL statements with no result rows. On error the message is copied before
    // sqlite3_free releases it, and the test is then failed.
    void utfor(const QString &sql)
    {
        char *fel = nullptr;
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &fel) != SQLITE_OK) {
            const QString m = QString::fromUtf8(fel);
            sqlite3_free(fel);
            // QFAIL returns from this helper alone; the caller's next line still runs.
            QFAIL(qPrintable(m));
        }
    }

    // Inserts one row with a placeholder per value, so the column count must match the table
    // exactly. A duplicate key or wrong count makes the step fail and the QVERIFY2 below reports
    // SQLite's message.
    void infoga(const Rad &rad)
    {
        QStringList platser;
        // One "?" per value: three values give VALUES (?,?,?).
        for (int i = 0; i < rad.size(); ++i) platser << "?";
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(m_db, ("INSERT INTO " + namn() + " VALUES (" + platser.join(',') + ")").toUtf8().constData(),
                           -1, &st, nullptr);
        // SQLITE_STATIC makes SQLite use the text bytes without copying them, so each UTF-8 buffer
        // is kept in this list until the statement has been stepped and finalized.
        QList<QByteArray> texter;
        for (int i = 0; i < rad.size(); ++i) {
            const Lagratvarde &v = rad[i];
            if (v.klass == Lagring::Null) {
                sqlite3_bind_null(st, i + 1);
            } else if (v.klass == Lagring::Heltal) {
                // An integer value is bound as a 64-bit integer, so the column stores an integer
                // whatever its declared type.
                sqlite3_bind_int64(st, i + 1, v.text.toLongLong());
            } else {
                // Anything that is neither NULL nor integer is bound as text, including Text({}),
                // bound with length 0 and stored as empty text, and "abc" put into an integer
                // field.
                texter << v.text.toUtf8();
                sqlite3_bind_text(st, i + 1, texter.last().constData(), int(texter.last().size()), SQLITE_STATIC);
            }
        }
        // The result code is saved before finalize so the check below still sees the step's
        // outcome.
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        QVERIFY2(rc == SQLITE_DONE, sqlite3_errmsg(m_db));
    }

    // Every row in key order: each value's storage class and value.
    QStringList rader()
    {
        QStringList kol, nyckel;
        // Each column becomes typeof(col) || ':' || quote(col), joined by '|', so a row reads like
        // text:'abc'|integer:42|null:NULL and a change of storage class shows up as well as a
        // change of value.
        for (const FaltDef &f : m_def.falt) kol << "typeof(" + Citat(f.namn) + ") || ':' || quote(" + Citat(f.namn) + ")";
        // Orders by the first nyckelFalt fields, the key, so two readings of the same rows give
        // lists in the same order.
        for (int i = 0; i < m_def.nyckelFalt; ++i) nyckel << Citat(m_def.falt[size_t(i)].namn);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(m_db,
                           ("SELECT " + kol.join(" || '|' || ") + " FROM " + namn() + " ORDER BY " + nyckel.join(','))
                               .toUtf8()
                               .constData(),
                           -1, &st, nullptr);
        QStringList ut;
        // quote() turns NULL into the word NULL, so the joined text is never NULL and column 0
        // always has text to read.
        while (sqlite3_step(st) == SQLITE_ROW)
            ut << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return ut;
    }

private:
    const TabellDef &m_def;
    sqlite3 *m_db = nullptr;
};

// Reads through a connection made and closed for this call alone.
QStringList Rader(int tabell)
{
    return EgenAnslutning(tabell).rader();
}

// Empties the table through a separate connection; the file and its schema stay.
void Tom(int tabell)
{
    EgenAnslutning r(tabell);
    r.utfor("DELETE FROM " + r.namn());
}

// Three rows for any table: line breaks, Swedish letters and letters
// Windows-1252 lacks, the dump's own codes, NULL, integers and empty text;
// a field over 253 characters; a line broken just before an empty field.
QList<Rad> Provrader(int tabell)
{
    const TabellDef &def = *HamtaTabellDef(tabell);
    // 300 'L' followed by ö, 301 characters, well over the 253 that the dump tests count as a
    // line's limit.
    const QString lang = QString(300, u'L') + "ö";
    // Mixes the control characters the dump itself uses, characters Windows-1252 has and lacks,
    // one outside the BMP, and CR LF, lone CR and lone LF.
    const QString svara = QString::fromUtf8("a\x01" "b\x02" "c\x03" "d\x04" "e\x05 € ‰ Ω 中 😀 ÅÄÖ\r\nny\rrad\n");
    // Key texts for rows 0 to 2; row 1's contains a line break, so a key spanning two dump lines
    // is covered too.
    const QStringList nycklar{"ö1", QString::fromUtf8("Ω\n2"), "k3"};
    QList<Rad> rader;
    for (int r = 0; r < 3; ++r) {
        Rad rad;
        int ickeNyckel = 0;
        for (int i = 0; i < int(def.falt.size()); ++i) {
            const bool heltal = def.falt[size_t(i)].typ == FaltTyp::Heltal;
            // Text fields are NOT NULL; an integer key may hold NULL.
            if (i < def.nyckelFalt) {
                // A text key gets the row's key text plus its field index, for example row 1,
                // field 0 is Ω, LF, 2, 0; an integer key is 100000 + r, except row 1, which gets
                // NULL.
                rad << (heltal ? (r == 1 ? Null : Tal(100000 + r)) : Text(nycklar[r] + QString::number(i)));
                continue;
            }
            // k counts only the non-key fields, so the value lists below start at the first field
            // after the key.
            const int k = ickeNyckel++;
            if (r == 0) {
                const QList<Lagratvarde> text{Text("rad1\r\nrad2\nrad3 åäö"), Text("-"), Text({}), Text(svara),
                                              Text(lang), Text("x")};
                const QList<Lagratvarde> tal{Tal(42), Null, Text({}), Text("abc"), Tal(-7), Tal(0)};
                // Row 0 cycles through six values per field kind by k % 6; integer fields get
                // integers, NULL, empty text and the text "abc", so several storage classes pass
                // through an integer column.
                rad << (heltal ? tal : text)[k % 6];
            } else if (r == 1) {
                // Row 1 holds nothing: every integer field NULL and every text field empty.
                rad << (heltal ? Null : Text({}));
            } else {
                // Row 2's first non-key field is a large integer or 252 minus the key text's
                // length 'y's, that is 250 for "k3"; every later field is empty or NULL.
                rad << (k == 0 ? (heltal ? Tal(123456789012) : Text(QString(252 - nycklar[r].size(), u'y')))
                               : (heltal ? Null : Text({})));
            }
        }
        rader << rad;
    }
    return rader;
}

// A file that cannot be opened reads as empty bytes, the same as an empty file.
QByteArray LasFil(const QString &path)
{
    QFile f(path);
    // Reads the whole file into memory in one call.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Overwrites or creates the file; a failed open fails the test and returns without writing.
void SkrivFil(const QString &path, const QByteArray &b)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
}

// Moves every file of `fran` into `till`, as a medium taken out or put in.
void FlyttaFiler(const QString &fran, const QString &till)
{
    // Creates the target directory first, since the copies below need it.
    QDir().mkpath(till);
    for (const QString &f : QDir(fran).entryList(QDir::Files)) {
        // QFile::copy will not overwrite an existing file, so a same-named file in the target is
        // removed first.
        QFile::remove(till + "/" + f);
        QVERIFY(QFile::copy(fran + "/" + f, till + "/" + f));
        QVERIFY(QFile::remove(fran + "/" + f));
    }
}

// A directory without a log file gives empty bytes to PackaUppBackupLogg.
TBackupLogg LasLogg(const QString &katalog)
{
    return PackaUppBackupLogg(LasFil(katalog + "/" + BackupLoggNamn));
}

// Lists the log's file names, with "+" added to each one that continues on the next medium;
// {"PsTsCirk.bak", true} gives "PsTsCirk.bak+".
QStringList Loggnamn(const TBackupLogg &logg)
{
    QStringList n;
    // The "+" suffix lets whole-log comparisons check the continuation flags too.
    for (const auto &p : logg.poster) n << p.namn + (p.fortsatter ? "+" : "");
    return n;
}

// Every table's rows, in table order.
QList<QStringList> AllaRader()
{
    QList<QStringList> alla;
    // Tables are numbered 1 to AntalTabeller, so table nr's rows sit at index nr - 1.
    for (int nr = 1; nr <= AntalTabeller; ++nr) alla << Rader(nr);
    return alla;
}

// The files of a directory and their bytes.
QMap<QString, QByteArray> Filer(const QString &katalog)
{
    QMap<QString, QByteArray> filer;
    // A QMap keeps the names sorted, so comparing two results compares both the set of names and
    // every file's bytes.
    for (const QString &f : QDir(katalog).entryList(QDir::Files)) filer[f] = LasFil(katalog + "/" + f);
    return filer;
}

// Splits the one medium's backup in `medium` over `m1` and `m2`, the file
// `delad` cut in two between them; the second medium's log gets `andraTid`.
void DelaPaTvaMedier(const QString &medium, const QString &m1, const QString &m2, const QString &delad,
                     const QString &andraTid)
{
    // The whole backup moves to m2 first; files then go to m1 by rename, and the cut file is split
    // from m2's copy.
    FlyttaFiler(medium, m2);
    const TBackupLogg hela = LasLogg(m2);
    QDir().mkpath(m1);
    // The first medium keeps the original stamp and is not last; the second is marked last and
    // gets andraTid.
    TBackupLogg forsta{false, hela.tid, {}}, andra{true, andraTid, {}};
    bool delat = false;
    for (const TBackupLogg::Post &p : hela.poster) {
        // Entries before the cut file move whole to m1 and keep their flags.
        if (!delat && p.namn != delad) {
            QVERIFY(QFile::rename(m2 + "/" + p.namn, m1 + "/" + p.namn));
            forsta.poster << p;
        } else if (!delat) {
            // The cut file's first half goes to m1, marked as continuing, and the second half
            // stays on m2, marked not continuing; a 10-byte file becomes 5 and 5 bytes.
            const QByteArray b = LasFil(m2 + "/" + p.namn);
            SkrivFil(m1 + "/" + p.namn, b.left(b.size() / 2));
            SkrivFil(m2 + "/" + p.namn, b.mid(b.size() / 2));
            forsta.poster << TBackupLogg::Post{p.namn, true};
            andra.poster << TBackupLogg::Post{p.namn, false};
            delat = true;
        } else {
            andra.poster << p;
        }
    }
    // A delad name that the log does not list leaves nothing cut, and the test fails here.
    QVERIFY(delat);
    SkrivFil(m1 + "/" + BackupLoggNamn, PackaBackupLogg(forsta));
    SkrivFil(m2 + "/" + BackupLoggNamn, PackaBackupLogg(andra));
}

// A TKopieringsvy whose callback appends each line it is given to lista, or drops it when lista is
// null.
TKopieringsvy Vy(QStringList *lista = nullptr)
{
    // The lambda captures the pointer by value; the list it points to must outlive the run.
    return {{}, [lista](const QString &rad) {
                if (lista) *lista << rad;
            }};
}

}  // namespace

// QtTest runs each private slot as a test, init before it and cleanup after; a slot named x_data
// supplies the rows for slot x.
class TestSakerhetskopia : public QObject {
    Q_OBJECT
private slots:
    // Makes a new installation per test and clears the shared cancel flag.
    void init();
    void cleanup();

    void dumpfalt_data();
    void dumpfalt();
    void gamlaDumpfalt_data();
    void gamlaDumpfalt();
    void dumprader_data();
    void dumprader();
    void provadTabellSomSaknasLamnarTabellen();
    void loggensLayout();
    void rundresa();
    void treFaltsraderOmvandlas_data();
    void treFaltsraderOmvandlas();
    void gammalArbetsfilLasesAldrig();
    void andraProcessenSerHelaTabeller();
    void avbrutenSakerhetskopia();
    void aterlasningKraverRatt0();
    void flerMedier();
    void skadadDumpVagras_data();
    void skadadDumpVagras();
    void tomTabellAterlases();
    void gammalSakerhetskopiaMedTomDump_data();
    void gammalSakerhetskopiaMedTomDump();
    void avbrutenGammalSakerhetskopia_data();
    void avbrutenGammalSakerhetskopia();
    void tvaMedierMedMallar();
    void nySakerhetskopiaHalvvagsPaPlats();
    void fulltBehallerForraSakerhetskopian_data();
    void fulltBehallerForraSakerhetskopian();
    void gamlaIntranettexterOmvandlas();
    void rapporterMedAllaNummer();
    void medierMedEgnaTidsstamplar_data();
    void medierMedEgnaTidsstamplar();
    void avslutadKorning_data();
    void avslutadKorning();
    void formularet();

private:
    // The installation each test works in; replaced by init and dropped by cleanup.
    std::unique_ptr<TestInstallation> inst;
    // Mount points made by montera, newest first, so cleanup unmounts in the reverse of mounting
    // and takeFirst gives the latest.
    QStringList m_monterade;
    bool montera(const QString &katalog, int kilobyte);
};

// Each test starts from a fresh installation; a failed setup fails the test here.
void TestSakerhetskopia::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    // Avbryt is a global flag that avbrutenSakerhetskopia and formularet set; it must start false
    // or the next run would stop at once.
    Avbryt = false;
}

// Puts back the global state tests change: message responder, rights checking and Behorighet, then
// unmounts every tmpfs before dropping the installation.
void TestSakerhetskopia::cleanup()
{
    SattMeddelandeSvarare({});
    Rattighetskontroll = false;
    Behorighet.clear();
    // umount's result is not checked here; a mount already removed by the test is just skipped
    // over.
    for (const QString &k : m_monterade) umount(k.toLocal8Bit().constData());
    m_monterade.clear();
    inst.reset();
}

// A small disk of its own at `katalog`, so that it fills up as a medium does.
bool TestSakerhetskopia::montera(const QString &katalog, int kilobyte)
{
    // The directory name is used without its trailing separator as the mount point.
    const QString k = UtanSeparator(katalog);
    QDir().mkpath(k);
    const QByteArray val = QString("size=%1k").arg(kilobyte).toLatin1();
    // Mounting a tmpfs needs privileges; on failure nothing is recorded and the caller skips the
    // test.
    if (mount("tmpfs", k.toLocal8Bit().constData(), "tmpfs", 0, val.constData()) != 0) return false;
    // Prepending keeps the newest mount first, which fulltBehallerForraSakerhetskopian relies on
    // when it takes the work folder's mount off.
    m_monterade.prepend(k);
    return true;
}

// Field numbers in the rows are 1-based; dumpfalt subtracts 1. Each row gives a value, its
// expected dump text and, when the decoded value differs, what decoding gives back.
void TestSakerhetskopia::dumpfalt_data()
{
    QTest::addColumn<int>("tabell");
    QTest::addColumn<int>("falt");
    QTest::addColumn<Lagratvarde>("varde");
    QTest::addColumn<QString>("dump");
    QTest::addColumn<Lagratvarde>("tillbaka");  // what the dump gives back, when not the value itself

    // c5 is the character with code 5, which starts every code or mark in the rows below.
    const QString c5(QChar(5));
    QTest::newRow("plain text") << int(tbTsReg) << 2 << Text("Nature") << "Nature" << Lagratvarde{};
    QTest::newRow("line breaks become chr(3) and chr(4)")
        << int(tbTsReg) << 3 << Text("a\r\nb") << QString("a") + QChar(4) + QChar(3) + "b" << Lagratvarde{};
    QTest::newRow("Swedish letters stay") << int(tbPsReg) << 2 << Text("Åsa Öberg") << "Åsa Öberg" << Lagratvarde{};
    // A character outside Windows-1252 becomes c5 and six hex digits of its code point: Ω, U+03A9,
    // gives 0003A9.
    QTest::newRow("a letter 1252 lacks gets its code")
        << int(tbTsReg) << 2 << Text("Ω") << c5 + "0003A9" << Lagratvarde{};
    QTest::newRow("a letter outside the BMP") << int(tbTsReg) << 2 << Text("😀") << c5 + "01F600" << Lagratvarde{};
    // The dump's own control characters in a value are coded the same way, so they can never be
    // taken for separators when the dump is read.
    QTest::newRow("the dump's own codes in a value")
        << int(tbTsReg) << 2 << Text(QString(QChar(1)) + QChar(2) + QChar(5)) << c5 + "000001" + c5 + "000002" + c5 + "000005"
        << Lagratvarde{};
    QTest::newRow("empty text of a text field") << int(tbTsReg) << 3 << Text({}) << "" << Lagratvarde{};
    QTest::newRow("NULL of a text field") << int(tbTsReg) << 3 << Null << c5 + "N" << Lagratvarde{};
    // An integer dumps as its digits and comes back as text "17", not as an integer value.
    QTest::newRow("an integer") << int(tbAnKom) << 2 << Tal(17) << "17" << Text("17");
    QTest::newRow("NULL of an indexed integer is marked") << int(tbAnKom) << 2 << Null << c5 + "N" << Lagratvarde{};
    // Empty text in an integer field is marked with c5 and T, apart from NULL's c5 and N and from
    // an empty dump field.
    QTest::newRow("empty text of an integer field is marked")
        << int(tbTsAnm) << 2 << Text({}) << c5 + "T" << Lagratvarde{};
}

// Encodes a value, checks the dump text, decodes that text and compares class and text with what
// the row expects.
void TestSakerhetskopia::dumpfalt()
{
    QFETCH(int, tabell);
    QFETCH(int, falt);
    QFETCH(Lagratvarde, varde);
    QFETCH(QString, dump);
    QFETCH(Lagratvarde, tillbaka);
    const TabellDef &def = *HamtaTabellDef(tabell);
    // KodaDumpfalt and AvkodaDumpfalt take 0-based field indexes.
    QCOMPARE(KodaDumpfalt(def, falt - 1, varde), dump);
    const Lagratvarde ut = AvkodaDumpfalt(def, falt - 1, dump);
    // A tillbaka with Null class and empty text means the decoded value should equal the original
    // value.
    const Lagratvarde vantat = tillbaka.text.isEmpty() && tillbaka.klass == Lagring::Null ? varde : tillbaka;
    QCOMPARE(int(ut.klass), int(vantat.klass));
    QCOMPARE(ut.text, vantat.text);
    // Every character of the dump is one Windows-1252 holds.
    QCOMPARE(FranAnsi(TillAnsi(dump)), dump);
}

// Dump texts as an older program wrote them, with the class and value decoding must give; these
// rows only decode.
void TestSakerhetskopia::gamlaDumpfalt_data()
{
    QTest::addColumn<int>("tabell");
    QTest::addColumn<int>("falt");
    QTest::addColumn<QString>("dump");
    QTest::addColumn<int>("klass");
    QTest::addColumn<QString>("varde");

    // An empty dump field of an indexed integer decodes as the integer 0, not as NULL.
    QTest::newRow("an empty indexed integer is 0, as the engine stores it")
        << int(tbAnKom) << 2 << "" << int(Lagring::Heltal) << "0";
    QTest::newRow("an empty text field is empty text") << int(tbAnKom) << 14 << "" << int(Lagring::Text) << "";
    QTest::newRow("escaped line breaks of an older dump")
        << int(tbHTML) << 5 << QString("a") + QChar(4) + QChar(3) + "b" << int(Lagring::Text) << "a\r\nb";
    QTest::newRow("an integer as text takes the field's affinity")
        << int(tbAnKom) << 2 << "12" << int(Lagring::Text) << "12";
}

// Decodes an older dump field and checks the storage class and text.
void TestSakerhetskopia::gamlaDumpfalt()
{
    QFETCH(int, tabell);
    QFETCH(int, falt);
    QFETCH(QString, dump);
    QFETCH(int, klass);
    QFETCH(QString, varde);
    const Lagratvarde v = AvkodaDumpfalt(*HamtaTabellDef(tabell), falt - 1, dump);
    QCOMPARE(int(v.klass), klass);
    // Turns a written backslash-r or backslash-n in the expected value into CR or LF; the rows
    // here already hold real line breaks.
    QCOMPARE(v.text, QString(varde).replace("\\r", "\r").replace("\\n", "\n"));
}

// Each row gives one record's text fields and how many CR LF lines its dump should have.
void TestSakerhetskopia::dumprader_data()
{
    QTest::addColumn<QStringList>("falt");
    QTest::addColumn<int>("rader");

    // Short fields fit one line; "" is an empty third field.
    QTest::newRow("a short record is one line") << QStringList{"1", "Titel", ""} << 1;
    QTest::newRow("a field of 300 characters stands alone")
        << QStringList{"1", QString(300, u'x'), "slut"} << 3;
    QTest::newRow("an empty field starts the next line")
        << QStringList{QString(252, u'a'), "", "z"} << 2;
    QTest::newRow("the first field over 253 characters") << QStringList{QString(400, u'b'), "c"} << 2;
}

// Dumps a single-row table, checks its line count and layout, then loads it back through the trial
// folder and checks the rows match.
void TestSakerhetskopia::dumprader()
{
    QFETCH(QStringList, falt);
    QFETCH(int, rader);
    // Through a table of two or three text fields: TsAmne or TsRetur's shape does not matter, TsLev has two.
    const int tabell = falt.size() == 2 ? tbTsLev : tbDagAnkom;
    Tom(tabell);
    EgenAnslutning r(tabell);
    Rad rad;
    for (const QString &f : falt) rad << Text(f);
    r.infoga(rad);
    const QString fil = inst->katalog(kgLokala) + "/prov.bak";
    // The lambdas handed to DumpaTabell and ProvaDump always return true; each call is expected to
    // give 1 for the single row.
    QCOMPARE(DumpaTabell(tabell, fil, [] { return true; }), 1);
    const QByteArray bytes = LasFil(fil);
    QCOMPARE(bytes.count("\r\n"), rader);
    // Every line is under 254 bytes or holds no chr(1) field separator, so a long line carries one
    // field alone.
    for (const QByteArray &l : bytes.split('\n')) QVERIFY(l.size() < 253 + 1 || !l.contains('\x01'));
    const QStringList fore = Rader(tabell);
    Tom(tabell);
    const QString prov = HamtaKatalog(kgGlobala) + "prov/";
    QVERIFY(QDir().mkpath(prov));
    // ProvaDump loads the dump into the trial folder only; the live table is still empty after it.
    QCOMPARE(ProvaDump(tabell, fil, prov, [] { return true; }), 1);
    // The table stays empty until SattInProvad puts the tried table in place.
    QVERIFY(Rader(tabell).isEmpty());
    QCOMPARE(SattInProvad(tabell, prov), 1);
    QCOMPARE(Rader(tabell), fore);
}

// Putting in place a tried table that is not there throws and leaves the table as it was.
void TestSakerhetskopia::provadTabellSomSaknasLamnarTabellen()
{
    LaggTill(tbTsReg, {"1", "Kvar"});
    const QStringList fore = Rader(tbTsReg);
    // The trial folder exists but holds no tried TsReg, which makes SattInProvad throw.
    const QString prov = HamtaKatalog(kgGlobala) + "prov/";
    QVERIFY(QDir().mkpath(prov));
    bool kastat = false;
    try {
        SattInProvad(tbTsReg, prov);
    } catch (const DumpFel &f) {
        kastat = true;
        // The exception names the missing file, TSREG.DB.
        QCOMPARE(f.fil, QString("TSREG.DB"));
    }
    QVERIFY(kastat);
    QCOMPARE(Rader(tbTsReg), fore);
    // The table still takes new rows after the throw, so it was left usable and unlocked.
    LaggTill(tbTsReg, {"2", "Efter"});
    QCOMPARE(Rader(tbTsReg).size(), 2);
}

// Packs a two-entry log, checks its fixed binary layout byte by byte, then unpacks it again.
void TestSakerhetskopia::loggensLayout()
{
    TBackupLogg logg;
    logg.sista = false;
    logg.tid = "20260314092653";
    logg.poster = {{"TsReg.bak", false}, {"PsTsCirk.bak", true}};
    const QByteArray b = PackaBackupLogg(logg);
    // A packed log is always 2820 bytes, whatever the number of entries; the rest is zero-filled.
    QCOMPARE(b.size(), 2820);
    QCOMPARE(b[0], '\0');
    // Byte 0 is the sista flag; bytes 1 to 15 hold the stamp as a length byte, 0x0e for 14, then
    // its characters.
    QCOMPARE(b.mid(1, 15), QByteArray("\x0e" "20260314092653"));
    // Bytes 16 to 19 hold 01 00 00 00 for these two entries.
    QCOMPARE(b.mid(16, 4), QByteArray("\x01\0\0\0", 4));
    // Each entry takes 14 bytes: a length byte, the name padded with zeros to 12 characters, and
    // the continuation flag; TsReg.bak is 9 long, so 3 pad bytes and then flag 0.
    QCOMPARE(b.mid(20, 14), QByteArray("\x09TsReg.bak\0\0\0\0", 14));
    // A 12-character name fills its field with no padding; the flag byte here is 1.
    QCOMPARE(b.mid(34, 14), QByteArray("\x0cPsTsCirk.bak\x01", 14));
    QCOMPARE(b.mid(48), QByteArray(2820 - 48, '\0'));
    const TBackupLogg tillbaka = PackaUppBackupLogg(b);
    QCOMPARE(tillbaka.sista, false);
    QCOMPARE(tillbaka.tid, logg.tid);
    QCOMPARE(Loggnamn(tillbaka), QStringList({"TsReg.bak", "PsTsCirk.bak+"}));
}

// Fills every table with Provrader's three rows and adds extra files, backs everything up, spoils
// tables, files and a setting in memory, restores, and checks all of it is back byte for byte.
void TestSakerhetskopia::rundresa()
{
    for (int nr = 1; nr <= AntalTabeller; ++nr) {
        EgenAnslutning r(nr);
        for (const Rad &rad : Provrader(nr)) r.infoga(rad);
    }
    QList<QStringList> fore;
    for (int nr = 1; nr <= AntalTabeller; ++nr) fore << Rader(nr);
    // Extra files, among them a report template of a number beyond the old list.
    QByteArray binart;
    // 20000 bytes of char(i * 7), wrapping through every byte value, so a binary template must
    // come back unchanged.
    for (int i = 0; i < 20000; ++i) binart += char(i * 7);
    SkrivFil(HamtaKatalog(kgGlobala) + "rapp45.frm", binart);
    SkrivFil(HamtaKatalog(kgGlobala) + "rekl3.frm", "Reklamation\r\nrad\r\n");
    QStringList extra;
    // Only the extra files that actually exist in this installation are collected and checked.
    for (const TExtrafil &e : Extrafiler())
        if (QFileInfo::exists(HamtaKatalog(e.katalog) + e.namn)) extra << HamtaKatalog(e.katalog) + e.namn;
    QVERIFY(extra.contains(HamtaKatalog(kgLokala) + "texters.dat"));
    QMap<QString, QByteArray> filer;
    for (const QString &f : extra) filer[f] = LasFil(f);

    const MeddelandeLogg logg;
    QStringList lista;
    // The progress list gets one line per table.
    QCOMPARE(Sakerhetskopiera(Vy(&lista), Start), Kopieringsutfall::Klar);
    QCOMPARE(Texter(logg), QStringList{" " + HamtaText(167)});
    QCOMPARE(lista.size(), AntalTabeller);
    // Each line is the table's short name padded to 14 characters, then its row count: 3 for
    // TsReg.
    QCOMPARE(lista.first(), QString("TsReg").leftJustified(14) + "3");
    // The dumps hold password hashes: their owner alone reads them.
    const QFileInfo dump(HamtaKatalog(kgBackup) + "PUser.bak");
    QCOMPARE(dump.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    QVERIFY(!QFileInfo::exists(Arbetskatalog()));

    // Tables are emptied and extra files overwritten so that the restore has to bring every one
    // back.
    for (int nr = 1; nr <= AntalTabeller; ++nr) Tom(nr);
    for (const QString &f : extra) SkrivFil(f, "skräp");
    // An in-memory setting set to 99 must be replaced by the restored file's value.
    ComGlo.AntArgAnKom = 99;
    QCOMPARE(Aterlas(Vy()), Kopieringsutfall::Klar);
    // The settings held in memory are read again from the restored files.
    QCOMPARE(ComGlo.AntArgAnKom, 3);
    // Rows are compared by storage class and value, so a NULL that came back as empty text would
    // fail here.
    for (int nr = 1; nr <= AntalTabeller; ++nr) QCOMPARE(Rader(nr), fore[nr - 1]);
    for (const QString &f : extra) QVERIFY2(LasFil(f) == filer[f], qPrintable(f));
    QVERIFY(!QFileInfo::exists(Arbetskatalog()));
    // The texts held in memory are the restored ones.
    QCOMPARE(HamtaText(100000), Provrader(tbTexter)[0][1].text);
}

void TestSakerhetskopia::treFaltsraderOmvandlas_data()
{
    QTest::addColumn<bool>("medLogg");
    QTest::addColumn<bool>("gammalFil");
    QTest::newRow("straight from the directory") << false << false;
    QTest::newRow("through the log") << true << false;
    QTest::newRow("into a table file of three fields, rebuilt") << true << true;
}

// Loads a PsTsDir dump whose lines have three fields, or in one case four, and checks the fourth
// column the restore fills in.
void TestSakerhetskopia::treFaltsraderOmvandlas()
{
    QFETCH(bool, medLogg);
    QFETCH(bool, gammalFil);
    // Replaces PsTsDir's file with a three-column table holding one row; after the restore that
    // row is gone, so the table was rebuilt in the current shape.
    if (gammalFil) {
        // The program's own handle is closed first so the file can be removed and created anew.
        fmDBAnrop->tabell(tbPsTsDir).stang();
        QVERIFY(QFile::remove(Sokvag(tbPsTsDir)));
        sqlite3 *db = nullptr;
        sqlite3_open_v2(Sokvag(tbPsTsDir).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        QCOMPARE(sqlite3_exec(db,
                              "CREATE TABLE PSTSDIR (PsId VARCHAR(15), TsId VARCHAR(10), Typ VARCHAR(4), "
                              "PRIMARY KEY (PsId, TsId)); INSERT INTO PSTSDIR VALUES ('X', 'Y', '3');",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(db);
    }
    const QString medium = HamtaKatalog(kgBackup);
    QDir().mkpath(medium);
    const QString s1(QChar(1));
    // SkrivAnsiRader writes the lines itself; the expected result maps DI with no fourth field to
    // DI|1, 5 to DB|5, an empty third field to DB| and DB with 2 to DB|2.
    QVERIFY(SkrivAnsiRader(medium + "PsTsDir.bak", {"P1" + s1 + "T1" + s1 + "DI", "P2" + s1 + "T2" + s1 + "5",
                                                    "P3" + s1 + "T3" + s1 + "", "P4" + s1 + "T4" + s1 + "DB" + s1 + "2"}));
    if (medLogg) {
        TBackupLogg logg;
        logg.tid = "20200101000000";
        logg.poster = {{"PsTsDir.bak", false}};
        SkrivFil(medium + BackupLoggNamn, PackaBackupLogg(logg));
    }
    // Every question is answered No; the restore's outcome is not checked here, only the rows.
    const MeddelandeLogg svar({}, ID_NO);
    Aterlas(Vy());
    // TabellRader gives rows as '|'-joined values, with no storage classes.
    QCOMPARE(TabellRader(tbPsTsDir), QStringList({"P1|T1|DI|1", "P2|T2|DB|5", "P3|T3|DB|", "P4|T4|DB|2"}));
    QVERIFY(!QFileInfo::exists(HamtaKatalog(kgGlobala) + "aterlasning"));
}

// Checks that leftover dumps in the work folder are never restored in place of the medium's.
void TestSakerhetskopia::gammalArbetsfilLasesAldrig()
{
    LaggTill(tbAnKom, {"1", "1", "2024"});
    LaggTill(tbTsLan, {"1", "P1", "2024:1"});
    {
        const MeddelandeLogg tyst;
        QCOMPARE(Sakerhetskopiera(Vy(), Start), Kopieringsutfall::Klar);
    }
    const QStringList ankomster = Rader(tbAnKom);
    // A log without the loans, and an earlier run's dumps left in the work folder.
    const QString medium = HamtaKatalog(kgBackup);
    TBackupLogg logg = LasLogg(medium);
    // TsLan.bak is taken out of the log, so the medium no longer offers the loans.
    logg.poster.removeIf([](const TBackupLogg::Post &p) { return p.namn == u"TsLan.bak"; });
    SkrivFil(medium + BackupLoggNamn, PackaBackupLogg(logg));
    QDir().mkpath(Arbetskatalog());
    const QString s1(QChar(1));
    // Stale dumps with row 7 are planted in the work folder; neither one may reach the tables.
    QVERIFY(SkrivAnsiRader(Arbetskatalog() + "TsAnKom.bak", {"7" + s1 + "1" + s1 + "1999"}));
    QVERIFY(SkrivAnsiRader(Arbetskatalog() + "TsLan.bak", {"7" + s1 + "P7" + s1 + "1999:1"}));
    Tom(tbAnKom);
    Tom(tbTsLan);
    LaggTill(tbTsLan, {"2", "P2", "2025:1"});
    const QStringList lan = Rader(tbTsLan);
    const MeddelandeLogg svar({}, ID_NO);
    // The No answer goes on without TsLan, so the outcome is Ofullstandig, not Klar.
    QCOMPARE(Aterlas(Vy()), Kopieringsutfall::Ofullstandig);
    QCOMPARE(Rader(tbAnKom), ankomster);
    QCOMPARE(Rader(tbTsLan), lan);
    // The question names the dump missing from the log.
    QVERIFY(Texter(svar).contains(" TsLan.bak " + HamtaText(709) + ". " + HamtaText(txVillAvbryta)));
}

void TestSakerhetskopia::andraProcessenSerHelaTabeller()
{
    // The table gets 6000 rows, is backed up, then cut to 3000; another process's count may only
    // ever see 3000 or 6000.
    constexpr int Gamla = 3000, Nya = 6000;
    {
        EgenAnslutning r(tbAnKom);
        r.utfor("BEGIN");
        for (int i = 1; i <= Nya; ++i) {
            // A TsAnKom row has 15 fields, padded here with empty text.
            Rad rad{Text("1"), Tal(i), Text("2024")};
            while (rad.size() < 15) rad << Text({});
            r.infoga(rad);
        }
        r.utfor("COMMIT");
    }
    {
        const MeddelandeLogg tyst;
        QCOMPARE(Sakerhetskopiera(Vy(), Start), Kopieringsutfall::Klar);
    }
    {
        EgenAnslutning r(tbAnKom);
        // Leaves the first 3000 rows, so the restore has to bring back the other 3000.
        r.utfor("DELETE FROM " + r.namn() + " WHERE RadNr > " + QString::number(Gamla));
    }
    // A second program counts the rows as fast as it can while the table is restored.
    QProcess lasare;
    const QString skript = QString(R"(
import sqlite3, sys, time
db = sqlite3.connect(sys.argv[1], timeout=60)
sett = set()
slut = time.time() + 60
print("start", flush=True)
while time.time() < slut:
    n = db.execute("SELECT count(*) FROM TSANKOM").fetchone()[0]
    sett.add(n)
    if n == %1:
        break
print(" ".join(str(s) for s in sorted(sett)), flush=True)
)").arg(Nya);
    // The script polls the row count until it sees 6000 or 60 seconds pass, then prints every
    // count it saw.
    lasare.start("/usr/bin/python3", {"-c", skript, Sokvag(tbAnKom)});
    QVERIFY(lasare.waitForStarted());
    // The restore starts only after the reader has printed "start", so it is polling before the
    // table changes.
    QVERIFY(lasare.waitForReadyRead(10000));
    QCOMPARE(lasare.readLine().trimmed(), QByteArray("start"));
    const MeddelandeLogg svar;
    QCOMPARE(Aterlas(Vy()), Kopieringsutfall::Klar);
    QVERIFY(VantaPaAvslut(lasare, 60000));
    const QList<QByteArray> sett = lasare.readAllStandardOutput().trimmed().split(' ');
    // Any count other than 3000 or 6000 would mean the reader saw a half-restored table.
    for (const QByteArray &n : sett) QVERIFY2(n.toInt() == Gamla || n.toInt() == Nya, n.constData());
    // The reader must have seen the restored table before it stopped.
    QVERIFY(sett.contains(QByteArray::number(Nya)));
}

// A cancelled backup leaves the backup that was there whole, and no part of its own.
void TestSakerhetskopia::avbrutenSakerhetskopia()
{
    LaggTill(tbTsReg, {"1", "Titel"});
    {
        const MeddelandeLogg tyst;
        QCOMPARE(Sakerhetskopiera(Vy(), Start), Kopieringsutfall::Klar);
    }
    const QMap<QString, QByteArray> forra = Filer(HamtaKatalog(kgBackup));
    const QList<QStringList> fore = AllaRader();
    LaggTill(tbTsReg, {"2", "Ny"});
    QStringList lista;
    // Sets the shared cancel flag when the third progress line arrives, so the backup stops
    // partway through.
    const TKopieringsvy vy{{}, [&](const QString &rad) {
                               lista << rad;
                               if (lista.size() == 3) Avbryt = true;
                           }};
    const MeddelandeLogg logg;
    // AnnanStart gives the cancelled run a stamp other than the kept backup's.
    QCOMPARE(Sakerhetskopiera(vy, AnnanStart), Kopieringsutfall::Avbruten);
    QCOMPARE(Texter(logg), QStringList{" Säkerhetskopieringen avbröts. Den nya säkerhetskopian är inte fullständig. "
                                       "Den säkerhetskopia som redan fanns i " +
                                       HamtaKatalog(kgBackup) + " är kvar som den var."});
    // The earlier backup's files are unchanged, with nothing added or removed.
    QCOMPARE(Filer(HamtaKatalog(kgBackup)), forra);
    // No staging subdirectory is left on the medium.
    QVERIFY(QDir(HamtaKatalog(kgBackup)).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    QVERIFY(!QFileInfo::exists(Arbetskatalog()));
    Tom(tbTsReg);
    QCOMPARE(Aterlas(Vy()), Kopieringsutfall::Klar);
    QCOMPARE(AllaRader(), fore);
}

void TestSakerhetskopia::aterlasningKraverRatt0()
{
    LaggTill(tbTsReg, {"1", "Titel"});
    {
        const MeddelandeLogg tyst;
        QCOMPARE(Sakerhetskopiera(Vy(), Start), Kopieringsutfall::Klar);
    }
    Tom(tbTsReg);
    // With rights checking on, Behorighet {1} lacks right 0, so the restore is refused before any
    // table changes.
    Rattighetskontroll = true;
    Behorighet = {1};
    const MeddelandeLogg logg;
    // Misslyckad, and TsReg stays empty.
    QCOMPARE(Aterlas(Vy()), Kopieringsutfall::Misslyckad);
    QCOMPARE(Texter(logg), QStringList{" " + HamtaText(628)});
    QVERIFY(TabellRader(tbTsReg).isEmpty());
    // Adding right 0 lets the same restore finish.
    Behorighet = {0, 1};
    QCOMPARE(Aterlas(Vy()), Kopieringsutfall::Klar);
    QCOMPARE(TabellRader(tbTsReg).value(0).section('|', 0, 1), QString("1|Titel"));
}

// Backs up onto a 96 KB tmpfs that fills up and asks for new media, then restores from the media
// in order, and finally checks that a medium from another backup is refused.
void TestSakerhetskopia::flerMedier()
{
    // Without root, no medium fills up and the test is skipped.
    if (!montera(HamtaKatalog(kgBackup), 96))
        QSKIP("a tmpfs cannot be mounted here (the test needs root): the medium change is not tested");
    {
        EgenAnslutning r(tbAnKom);
        r.utfor("BEGIN");
        for (int i = 1; i <= 2500; ++i)
            r.infoga({Text(QString::number(i % 40)), Tal(i), Text("2024"), Text("12"), Text(QString::number(i)),
                      Text("20240101"), Text("1"), Text("12"), Text("2"), Text("2"), Text("0"), Text("0"), Text({}),
                      Text(QString("Bevakning %1 åäö").arg(i)), Text({})});
        r.utfor("COMMIT");
    }
    QList<QStringList> fore;
    for (int nr = 1; nr <= AntalTabeller; ++nr) fore << Rader(nr);
    const QByteArray small = LasFil(HamtaKatalog(kgGlobala) + "small.dat");

    // Path without its separator, used as the drive directory that FlyttaFiler empties and fills.
    const QString medium = UtanSeparator(HamtaKatalog(kgBackup));
    const QString lada = inst->rot() + "/lada";
    const QString text184 = " " + HamtaText(184) + " " + HamtaKatalog(kgBackup) + ".";
    QStringList media;  // the media taken out, in order
    QStringList texter;
    bool bytt = false;  // the first time, the full medium stays in the drive
    // The responder records every box; on the text asking for the next medium it moves the drive's
    // files into a new lada/mediumN, except the first time.
    SattMeddelandeSvarare([&](const Meddelanderuta &r) {
        texter << r.text;
        // std::exchange returns the old value, so this branch answers OK without changing media
        // only on the first request.
        if (r.text == text184 && !std::exchange(bytt, true)) return ID_OK;
        if (r.text == text184) {
            const QString ut = lada + QString("/medium%1").arg(media.size() + 1);
            FlyttaFiler(medium, ut);
            media << ut;
        }
        return ID_OK;
    });
    // Whatever is in the drive at the end is the last medium and is moved out just below.
    QCOMPARE(Sakerhetskopiera(Vy(), Start), Kopieringsutfall::Klar);
    QVERIFY2(media.size() >= 1, qPrintable(texter.join('\n')));
    // A medium left in the drive is not written over.
    QCOMPARE(texter.filter("är inte bytt").size(), 1);
    // The medium still in the drive after the run is taken out as the last one.
    FlyttaFiler(medium, lada + QString("/medium%1").arg(media.size() + 1));
    media << lada + QString("/medium%1").arg(media.size() + 1);

    // Each medium but the last continues; every file is whole on one medium or cut over two.
    QStringList alla;
    int delade = 0;
    // Each log has Start's stamp, sista set only on the last medium, and the fixed 2820-byte size.
    for (int i = 0; i < media.size(); ++i) {
        const TBackupLogg logg = LasLogg(media[i]);
        QCOMPARE(logg.tid, QString("20260314092653"));
        QCOMPARE(logg.sista, i == media.size() - 1);
        QCOMPARE(QFileInfo(media[i] + "/" + BackupLoggNamn).size(), 2820);
        const QStringList namn = Loggnamn(logg);
        // A file cut at the medium's end goes on first on the next one.
        if (i < media.size() - 1 && namn.last().endsWith('+')) {
            QCOMPARE(Loggnamn(LasLogg(media[i + 1])).first(), namn.last().chopped(1));
            ++delade;
        }
        for (const QString &n : namn)
            if (!n.endsWith('+')) alla << n;
    }
    QVERIFY(delade >= 1);
    // No file appears whole more than once across the media.
    QCOMPARE(alla.size(), QSet<QString>(alla.begin(), alla.end()).size());
    QVERIFY(alla.contains("TsAnKom.bak") && alla.contains("small.dat") && alla.contains("texters.dat"));
    // A file split over two media is whole when put together.
    QByteArray skarvad;
    // Putting the halves of TsAnKom.bak together, in media order, gives back all 2500 lines.
    for (const QString &m : media)
        if (QFileInfo::exists(m + "/TsAnKom.bak")) skarvad += LasFil(m + "/TsAnKom.bak");
    QVERIFY(skarvad.count("\r\n") >= 2500);

    // The texts stay: the boxes that ask for the next medium read them.
    for (int nr = 1; nr <= AntalTabeller; ++nr)
        if (nr != tbTexter) Tom(nr);
    SkrivFil(HamtaKatalog(kgGlobala) + "small.dat", "skräp");
    // Restore: medium 1 in the drive; each text 184 puts in the next.
    int insatt = 0;
    // The restore responder moves media[insatt] out and media[insatt + 1] in on each request,
    // insatt counting media already read.
    FlyttaFiler(media[0], medium);
    texter.clear();
    SattMeddelandeSvarare([&](const Meddelanderuta &r) {
        texter << r.text;
        // Swaps only while a next medium exists; another request after the last would get no new
        // files.
        if (r.text == text184 && insatt + 1 < media.size()) {
            FlyttaFiler(medium, media[insatt]);
            ++insatt;
            FlyttaFiler(media[insatt], medium);
        }
        return ID_OK;
    });
    QCOMPARE(Aterlas(Vy()), Kopieringsutfall::Klar);
    // One swap for each medium after the first.
    QCOMPARE(insatt, media.size() - 1);
    for (int nr = 1; nr <= AntalTabeller; ++nr) QCOMPARE(Rader(nr), fore[nr - 1]);
    QCOMPARE(LasFil(HamtaKatalog(kgGlobala) + "small.dat"), small);

    // Another backup's medium is refused.
    FlyttaFiler(medium, media[insatt]);
    // Medium 1 goes back in; the last medium's log is re-stamped with AnnanStart and put in a
    // folder of its own.
    FlyttaFiler(media[0], medium);
    TBackupLogg annan = LasLogg(media.last());
    annan.tid = AnnanStart.toString("yyyyMMddHHmmss");
    const QString frammande = lada + "/frammande";
    FlyttaFiler(media.last(), frammande);
    SkrivFil(frammande + "/" + BackupLoggNamn, PackaBackupLogg(annan));
    for (int nr = 1; nr <= AntalTabeller; ++nr)
        if (nr != tbTexter) Tom(nr);
    texter.clear();
    bool byttTill = false;
    // At the first request the foreign medium is put in, and the box saying it belongs to another
    // backup is answered Yes.
    SattMeddelandeSvarare([&](const Meddelanderuta &r) {
        texter << r.text;
        if (r.text == text184 && !byttTill) {
            FlyttaFiler(medium, media[0]);
            FlyttaFiler(frammande, medium);
            byttTill = true;
        }
        return r.text.contains("hör till en annan säkerhetskopia") ? ID_YES : ID_OK;
    });
    // Answering Yes on the foreign medium cancels the restore.
    QCOMPARE(Aterlas(Vy()), Kopieringsutfall::Avbruten);
    QVERIFY(byttTill);
    // The message names both stamps, the foreign one first.
    QVERIFY2(texter.filter("hör till en annan säkerhetskopia (20250102030405, inte 20260314092653)").size() == 1,
             qPrintable(texter.join('\n')));
    QVERIFY(Rader(tbAnKom).isEmpty());
}

void TestSakerhetskopia::skadadDumpVagras_data()
{
    QTest::addColumn<QString>("skada");
    QTest::addColumn<QString>("meddelande");
    QTest::newRow("cut off in the middle of its last line")
        << "avklippt" << "TsAnKom.bak rad 2: dumpen slutar mitt i en rad";
    QTest::newRow("no bytes, which the log does not vouch for")
        << "tom" << "TsAnKom.bak rad 1: dumpen är tom (0 byte) men loggen säger inte att tabellen var tom";
    QTest::newRow("the suppliers' dump copied over the journals'")
        << "leverantorer" << "TsReg.bak rad 1: raden har 20 fält men tabellen TSREG har 25";
    QTest::newRow("a line of fewer fields") << "for fa" << "TsAnKom.bak rad 2: raden har 5 fält";
    QTest::newRow("a line of too many fields") << "for manga" << "TsAnKom.bak rad 2: raden har 16 fält";
    QTest::newRow("a taken key") << "dubbel" << "TsAnKom.bak rad 2: posten finns redan";
    QTest::newRow("a record cut after its line's chr(2)") << "avkortad" << "TsAnKom.bak rad 2: dumpen slutar mitt i en post";
    QTest::newRow("a journal id of a million characters")
        << "for lang" << "TsReg.bak rad 2: fält 1 (TsId) har 1000000 tecken men är deklarerat för 10";
    QTest::newRow("a row number of five million characters")
        << "radnummer" << "TsAnKom.bak rad 2: fält 2 (RadNr) har 5000000 tecken men är ett talfält";
    // %1 is filled with the backup directory by the test.
    QTest::newRow("a dump the log lists is not on the medium")
        << "borta" << "TsAnKom.bak står i loggen men finns inte i " + QString("%1");
    QTest::newRow("the last medium leaves a file unfinished")
        << "ofullbordad" << "loggen i %1 säger att TsAnKom.bak fortsätter på nästa medium, men den är inte sist";
    // A log entry that climbs out of the medium with ../ is refused.
    QTest::newRow("a log naming a file outside the medium")
        << "utanfor" << "loggen i %1 namnger filen \"../small.dat\", som ingen säkerhetskopia har";
}

// A damaged backup is refused whole, before anything changes: every table
// and file stays as it was, and the message names the dump and its line.
void TestSakerhetskopia::skadadDumpVagras()
{
    QFETCH(QString, skada);
    QFETCH(QString, meddelande);
    // Messages naming a directory get the backup directory put in.
    meddelande = meddelande.arg(HamtaKatalog(kgBackup));
    LaggTill(tbTsReg, {"1", "Före"});
    LaggTill(tbTsReg, {"2", "Andra"});
    LaggTill(tbLvReg, {"L1", "Leverantör"});
    LaggTill(tbAnKom, {"1", "1", "2024"});
    LaggTill(tbAnKom, {"1", "2", "2024"});
    {
        const MeddelandeLogg tyst;
        QCOMPARE(Sakerhetskopiera(Vy(), Start), Kopieringsutfall::Klar);
    }
    // The tables are changed after the backup, so "nothing changed" can be told apart from
    // "restored".
    Tom(tbTsReg);
    LaggTill(tbTsReg, {"9", "Efter"});
    Tom(tbLvReg);
    Tom(tbAnKom);
    LaggTill(tbAnKom, {"9", "1", "2025"});
    SkrivFil(HamtaKatalog(kgGlobala) + "rekl3.frm", "I dag\r\n");
    const QList<QStringList> fore = AllaRader();
    const QMap<QString, QByteArray> globala = Filer(HamtaKatalog(kgGlobala));

    const QString medium = HamtaKatalog(kgBackup);
    // Two damages act on TsReg's dump; the rest act on TsAnKom's.
    const QString dump = skada == "for lang" || skada == "leverantorer" ? "TsReg.bak" : "TsAnKom.bak";
    QByteArray b = LasFil(medium + dump);
    QList<QByteArray> rader = b.split('\n');
    const auto andraRad = [&](const std::function<void(QList<QByteArray> &)> &andra) {
        QByteArray rad = rader[1];
        // The dump's lines end in CR LF, so splitting on LF leaves a CR on each line.
        rad.chop(1);  // its CR
        QList<QByteArray> falt = rad.split('\x01');
        andra(falt);
        rader[1] = falt.join('\x01') + "\r";
        b = rader.join('\n');
    };
    // Five bytes off the end leaves the last line unfinished.
    if (skada == "avklippt") b.chop(5);
    if (skada == "tom") b.clear();
    // LvReg's dump over TsReg's gives lines of the wrong field count, 20 where TSREG has 25.
    if (skada == "leverantorer") b = LasFil(medium + "LvReg.bak");
    if (skada == "for fa") andraRad([](QList<QByteArray> &f) { f = f.mid(0, 5); });
    if (skada == "for manga") andraRad([](QList<QByteArray> &f) { f << "extra"; });
    if (skada == "dubbel") {
        rader[1] = rader[0];
        b = rader.join('\n');
    }
    if (skada == "avkortad") {
        rader[1] = rader[1].left(3) + "\x02\r";
        b = rader.join('\n');
    }
    if (skada == "for lang") andraRad([](QList<QByteArray> &f) { f[0] = QByteArray(1000000, '7'); });
    if (skada == "radnummer") andraRad([](QList<QByteArray> &f) { f[1] = QByteArray(5000000, '5'); });
    SkrivFil(medium + dump, b);
    // The log is read before the dump is removed, so it still lists the missing file.
    TBackupLogg bl = LasLogg(medium);
    if (skada == "borta") QVERIFY(QFile::remove(medium + dump));
    for (TBackupLogg::Post &p : bl.poster) {
        // A single medium whose log is marked last yet says a file goes on.
        if (skada == "ofullbordad" && p.namn == dump) p.fortsatter = true;
        // The small.dat entry is renamed to climb out of the medium directory.
        if (skada == "utanfor" && p.namn == u"small.dat") p.namn = "../small.dat";
    }
    SkrivFil(medium + BackupLoggNamn, PackaBackupLogg(bl));

    const MeddelandeLogg logg;
    // Every damage is refused before any change, so tables and global files compare equal below.
    QCOMPARE(Aterlas(Vy()), Kopieringsutfall::Misslyckad);
    QCOMPARE(AllaRader(), fore);
    QCOMPARE(Filer(HamtaKatalog(kgGlobala)), globala);
    // Exactly one box, the refusal.
    QCOMPARE(logg.rutor.size(), 1);
    QVERIFY2(logg.rutor[0].text.contains(meddelande), qPrintable(logg.rutor[0].text));
    QVERIFY2(logg.rutor[0].text.endsWith(". Ingen tabell och ingen fil har ändrats."), qPrintable(logg.rutor[0].text));
    // No mark of a partial restore and no work or trial folder is left.
    QVERIFY(AvbrutenAterlasning().isEmpty());
    QVERIFY(!QFileInfo::exists(HamtaKatalog(kgGlobala) + "aterlasning"));
    QVERIFY(!QFileInfo::exists(Arbetskatalog()));
}

// The log vouches for an empty table's dump of no bytes: restored, it
// empties the table.
void TestSakerhetskopia::tomTabellAterlases()
{
    {
        const MeddelandeLogg tyst;
        QCOMPARE(Sakerhetskopiera(Vy(), Start), Kopieringsutfall::Klar);
    }
    // TsLan holds no rows at backup, so its dump is 0 bytes.
    QCOMPARE(QFileInfo(HamtaKatalog(kgBackup) + "TsLan.bak").size(), 0);
    // The log flags that dump as an empty table's, on one medium.
    for (const TBackupLogg::Post &p : LasLogg(HamtaKatalog(kgBackup)).poster)
        if (p.namn == u"TsLan.bak") QVERIFY(p.tom && !p.fortsatter);
    LaggTill(tbTsLan, {"1", "P1", "2024:1"});
    const MeddelandeLogg logg;
    QCOMPARE(Aterlas(Vy()), Kopieringsutfall::Klar);
    QVERIFY(Rader(tbTsLan).isEmpty());
}

// Whether a log stays, with its empty-table flags cleared, and whether TsLan's dump is cut within
// a line.
void TestSakerhetskopia::gammalSakerhetskopiaMedTomDump_data()
{
    QTest::addColumn<bool>("medLogg");
    QTest::addColumn<bool>("avklippt");
    QTest::newRow("a log of flags 0 and 1, an empty table's dump") << true << false;
    QTest::newRow("no log, an empty table's dump") << false << false;
    QTest::newRow("a log of flags 0 and 1, a dump cut in a line") << true << true;
    QTest::newRow("no log, a dump cut in a line") << false << true;
}

// An older backup wrote an empty table as a dump of no bytes and knew no
// flag for it: such a dump empties its table. A dump cut in a line is still
// refused, nothing changed.
void TestSakerhetskopia::gammalSakerhetskopiaMedTomDump()
{
    QFETCH(bool, medLogg);
    QFETCH(bool, avklippt);
    LaggTill(tbTsReg, {"1", "Säkerhetskopian"});
    {
        const MeddelandeLogg tyst;
        QCOMPARE(Sakerhetskopiera(Vy(), Start), Kopieringsutfall::Klar);
    }
    const QString medium = HamtaKatalog(kgBackup);
    QCOMPARE(QFileInfo(medium + "TsLan.bak").size(), 0);
    if (medLogg) {
        TBackupLogg logg = LasLogg(medium);
        // Clearing every tom flag makes the log look like one written before that flag existed.
        for (TBackupLogg::Post &p : logg.poster) p.tom = false;
        SkrivFil(medium + BackupLoggNamn, PackaBackupLogg(logg));
    } else {
        // Without a log the restore reads the directory as it stands.
        QVERIFY(QFile::remove(medium + BackupLoggNamn));
    }
    // A line with no end in place of the empty dump must be refused even without the flag.
    if (avklippt) SkrivFil(medium + "TsLan.bak", "1\x01P1\x01" "20");
    Tom(tbTsReg);
    LaggTill(tbTsReg, {"2", "I dag"});
    LaggTill(tbTsLan, {"1", "P1", "2024:1"});
    const QList<QStringList> fore = AllaRader();
    const MeddelandeLogg logg;
    // A cut dump fails the whole restore and leaves today's rows in place.
    if (avklippt) {
        QCOMPARE(Aterlas(Vy()), Kopieringsutfall::Misslyckad);
        QCOMPARE(AllaRader(), fore);
        QVERIFY2(logg.rutor.last().text.contains("TsLan.bak rad 1: dumpen slutar mitt i en rad"),
                 qPrintable(logg.rutor.last().text));
        return;
    }
    QCOMPARE(Aterlas(Vy()), Kopieringsutfall::Klar);
    QVERIFY(Rader(tbTsLan).isEmpty());
    QCOMPARE(TabellRader(tbTsReg).value(0).section('|', 0, 1), QString("1|Säkerhetskopian"));
    QCOMPARE(Texter(logg).last(), QString(" Återläsningen är klar."));
}

void TestSakerhetskopia::avbrutenGammalSakerhetskopia_data()
{
    QTest::addColumn<QString>("sista");  // the last file the killed backup's log lists
    QTest::addColumn<bool>("avbryt");    // the clerk cancels at the first file missing
    QTest::addColumn<QStringList>("saknas");
    const QStringList filer{"comglo.dat", "utskform.dat", "texters.dat"};
    QStringList tabeller;
    // Every table's dump from tbAnKom up to AntalTabeller, in table order.
    for (int nr = tbAnKom; nr <= AntalTabeller; ++nr) tabeller << Kortnamn(nr) + ".bak";
    QTest::newRow("killed after the suppliers, cancelled") << "LvReg.bak" << true << QStringList();
    // Each going-on row lists, in the order asked, every file the truncated log leaves out.
    QTest::newRow("killed after the old volumes' links, going on")
        << "PsTsDir.bak" << false << tabeller + QStringList{"register.dat", "regkoppl.dat", "small.dat"} + filer;
    QTest::newRow("killed after its tables, cancelled") << "WebStat.bak" << true << QStringList();
    QTest::newRow("killed after its tables, going on")
        << "WebStat.bak" << false << QStringList{"register.dat", "regkoppl.dat", "small.dat"} + filer;
    QTest::newRow("killed before the global settings, going on") << "small.dat" << false << filer;
}

// A backup killed half-way by an older version left a log of the files it
// had written. The restore asks about each one missing before it changes
// anything: a cancel changes nothing; going on restores the rest, never says
// it is done, names what is missing and leaves the mark.
void TestSakerhetskopia::avbrutenGammalSakerhetskopia()
{
    QFETCH(QString, sista);
    QFETCH(bool, avbryt);
    QFETCH(QStringList, saknas);
    LaggTill(tbTsReg, {"1", "Säkerhetskopian"});
    LaggTill(tbAnKom, {"1", "1", "2024"});
    ComGlo.AntArgAnKom = 5;
    QVERIFY(LasSkrivComGlo(lsSkriv));
    {
        const MeddelandeLogg tyst;
        QCOMPARE(Sakerhetskopiera(Vy(), Start), Kopieringsutfall::Klar);
    }
    const QList<QStringList> backup = AllaRader();
    const QString medium = HamtaKatalog(kgBackup);
    TBackupLogg logg = LasLogg(medium);
    // Index of the sista entry; it equals the size if the name is not in the log.
    const qsizetype sist = std::find_if(logg.poster.begin(), logg.poster.end(),
                                        [&](const TBackupLogg::Post &p) { return p.namn == sista; }) -
                           logg.poster.begin();
    QVERIFY(sist < logg.poster.size());
    // The log is cut after that entry, as if the run had been killed there.
    logg.poster = logg.poster.mid(0, sist + 1);
    SkrivFil(medium + BackupLoggNamn, PackaBackupLogg(logg));

    Tom(tbTsReg);
    LaggTill(tbTsReg, {"2", "I dag"});
    Tom(tbAnKom);
    LaggTill(tbAnKom, {"2", "1", "2025"});
    ComGlo.AntArgAnKom = 7;
    QVERIFY(LasSkrivComGlo(lsSkriv));
    const QList<QStringList> idag = AllaRader();
    const QByteArray comglo = LasFil(HamtaKatalog(kgGlobala) + "comglo.dat");

    // Yes cancels at the first question about a missing file; No goes on.
    const MeddelandeLogg svar({}, avbryt ? ID_YES : ID_NO);
    const Kopieringsutfall utfall = Aterlas(Vy());
    const QStringList texter = Texter(svar);
    // A restore with files missing never reports it is done.
    QVERIFY(!texter.contains(" Återläsningen är klar."));
    if (avbryt) {
        QCOMPARE(utfall, Kopieringsutfall::Avbruten);
        QCOMPARE(AllaRader(), idag);
        QCOMPARE(LasFil(HamtaKatalog(kgGlobala) + "comglo.dat"), comglo);
        QVERIFY(AvbrutenAterlasning().isEmpty());
        QCOMPARE(texter.last(), QString(" Återläsningen avbröts. Ingen tabell och ingen fil har ändrats."));
        return;
    }
    QCOMPARE(utfall, Kopieringsutfall::Ofullstandig);
    QStringList fragor;
    for (const QString &n : saknas) fragor << " " + n + " " + HamtaText(709) + ". " + HamtaText(txVillAvbryta);
    // One question for each missing file, in order, then the summary box.
    QCOMPARE(texter.mid(0, texter.size() - 1), fragor);
    QCOMPARE(texter.last(), " Återläsningen är inte fullständig: säkerhetskopian saknar " + saknas.join(", ") +
                                ". Det som saknas är kvar som det var; allt annat är återläst.");
    const QList<QStringList> nu = AllaRader();
    QStringList aterlasta;
    // Each table holds the backup's rows if its dump was on the medium, today's rows otherwise.
    for (int nr = 1; nr <= AntalTabeller; ++nr) {
        const bool finns = !saknas.contains(Kortnamn(nr) + ".bak");
        QCOMPARE(nu[nr - 1], finns ? backup[nr - 1] : idag[nr - 1]);
        if (finns) aterlasta << Kortnamn(nr);
    }
    // comglo.dat is missing in every going-on row, so the file and the value in memory stay as
    // they were today.
    QCOMPARE(LasFil(HamtaKatalog(kgGlobala) + "comglo.dat"), comglo);
    QCOMPARE(ComGlo.AntArgAnKom, 7);
    const QString marke = AvbrutenAterlasning();
    QVERIFY2(marke.contains("Återlästa tabeller: " + aterlasta.join(", ") + "."), qPrintable(marke));
    QVERIFY2(marke.contains(" blev inte fullständig: säkerhetskopian saknade delar."), qPrintable(marke));
    QVERIFY2(marke.endsWith(". Kör återläsningen igen från en hel säkerhetskopia."), qPrintable(marke));
}

// Two media of the program's own shape, a report template cut between them
// and a fixed template the installation lacks: every medium's files are
// restored, each whole, the media asked for once each.
void TestSakerhetskopia::tvaMedierMedMallar()
{
    const QString global = HamtaKatalog(kgGlobala);
    // Without krav1.frm the backup must not log it, and the restore must not create it.
    QFile::remove(global + "krav1.frm");
    QByteArray lang;
    for (int i = 0; i < 500; ++i) lang += "Rad " + QByteArray::number(i) + "\r\n";
    SkrivFil(global + "rapp7.frm", "Sju\r\n");
    SkrivFil(global + "rapp100.frm", lang);
    LaggTill(tbTsReg, {"1", "Titel"});
    {
        const MeddelandeLogg tyst;
        QCOMPARE(Sakerhetskopiera(Vy(), Start), Kopieringsutfall::Klar);
    }
    // A fixed template the installation lacks is not written to the medium.
    QVERIFY(!Loggnamn(LasLogg(HamtaKatalog(kgBackup))).contains("krav1.frm"));
    const QString medium = UtanSeparator(HamtaKatalog(kgBackup));
    const QString m1 = inst->rot() + "/lada/medium1", m2 = inst->rot() + "/lada/medium2";
    // The 500-line template is cut over the two media; the second medium's log holds it alone.
    DelaPaTvaMedier(medium, m1, m2, "rapp100.frm", Start.toString("yyyyMMddHHmmss"));
    QVERIFY(Loggnamn(LasLogg(m1)).contains("rapp7.frm"));
    // rapp100.frm is the log's last entry, so only it goes on the second medium.
    QCOMPARE(Loggnamn(LasLogg(m2)), QStringList{"rapp100.frm"});
    QVERIFY(QFile::remove(global + "rapp7.frm"));
    QVERIFY(QFile::remove(global + "rapp100.frm"));
    Tom(tbTsReg);

    FlyttaFiler(m1, medium);
    const QString text184 = " " + HamtaText(184) + " " + HamtaKatalog(kgBackup) + ".";
    int insatta = 0;
    SattMeddelandeSvarare([&](const Meddelanderuta &r) {
        // The first request for the next medium takes medium 1 out and puts medium 2 in; insatta
        // counts the requests.
        if (r.text == text184 && insatta++ == 0) {
            FlyttaFiler(medium, m1);
            FlyttaFiler(m2, medium);
        }
        return ID_OK;
    });
    QCOMPARE(Aterlas(Vy()), Kopieringsutfall::Klar);
    QCOMPARE(insatta, 1);
    QCOMPARE(LasFil(global + "rapp7.frm"), QByteArray("Sju\r\n"));
    QCOMPARE(LasFil(global + "rapp100.frm"), lang);
    QVERIFY(!QFileInfo::exists(global + "krav1.frm"));
    QCOMPARE(TabellRader(tbTsReg).value(0).section('|', 0, 1), QString("1|Titel"));
}

// A backup killed while its whole new files move over the old ones: the
// restore reads the new backup, the moved files and those not yet moved,
// and the next backup puts it in place first.
void TestSakerhetskopia::nySakerhetskopiaHalvvagsPaPlats()
{
    const QString medium = HamtaKatalog(kgBackup);
    const QString ny = medium + "backupts.ny/";
    LaggTill(tbTsReg, {"1", "Förra"});
    LaggTill(tbAnKom, {"1", "1", "2024"});
    {
        const MeddelandeLogg tyst;
        QCOMPARE(Sakerhetskopiera(Vy(), Start), Kopieringsutfall::Klar);
    }
    const QMap<QString, QByteArray> forra = Filer(medium);
    Tom(tbTsReg);
    LaggTill(tbTsReg, {"2", "Nya"});
    LaggTill(tbAnKom, {"2", "1", "2025"});
    SkrivFil(HamtaKatalog(kgGlobala) + "rapp12.frm", "Tolv\r\n");
    const QList<QStringList> nya = AllaRader();
    {
        const MeddelandeLogg tyst;
        QCOMPARE(Sakerhetskopiera(Vy(), AnnanStart), Kopieringsutfall::Klar);
    }
    // The new backup beside the old, its log in, half its files moved.
    const QMap<QString, QByteArray> nyaFiler = Filer(medium);
    // The medium is rebuilt by hand: the earlier backup's files, then the new ones split between
    // the medium and backupts.ny.
    QDir(medium).removeRecursively();
    QVERIFY(QDir().mkpath(ny));
    for (auto it = forra.begin(); it != forra.end(); ++it) SkrivFil(medium + it.key(), it.value());
    int i = 0;
    // The log always goes to backupts.ny, and the short-circuit keeps it from moving i; the other
    // new files alternate, even positions overwriting the old files in the medium.
    for (auto it = nyaFiler.begin(); it != nyaFiler.end(); ++it)
        SkrivFil((it.key() != BackupLoggNamn && i++ % 2 == 0 ? medium : ny) + it.key(), it.value());
    // The medium's own log is still the earlier backup's.
    QCOMPARE(LasLogg(UtanSeparator(medium)).tid, Start.toString("yyyyMMddHHmmss"));
    const QList<QMap<QString, QByteArray>> mediet{Filer(medium), Filer(ny)};

    for (int nr = 1; nr <= AntalTabeller; ++nr)
        if (nr != tbTexter) Tom(nr);
    QVERIFY(QFile::remove(HamtaKatalog(kgGlobala) + "rapp12.frm"));
    {
        const MeddelandeLogg logg;
        QCOMPARE(Aterlas(Vy()), Kopieringsutfall::Klar);
    }
    QCOMPARE(AllaRader(), nya);
    QCOMPARE(LasFil(HamtaKatalog(kgGlobala) + "rapp12.frm"), QByteArray("Tolv\r\n"));
    // The restore only reads the medium.
    QCOMPARE((QList<QMap<QString, QByteArray>>{Filer(medium), Filer(ny)}), mediet);

    const MeddelandeLogg tyst;
    // A third backup with a later time puts the half-placed backup in place first, then writes its
    // own.
    QCOMPARE(Sakerhetskopiera(Vy(), QDateTime(QDate(2026, 4, 1), QTime(10, 0))), Kopieringsutfall::Klar);
    // The staging folder is gone once that run is done.
    QVERIFY(!QFileInfo::exists(ny));
    QCOMPARE(LasLogg(UtanSeparator(medium)).tid, QString("20260401100000"));
    // The new run writes the same set of file names.
    QCOMPARE(Filer(medium).keys(), nyaFiler.keys());
}

void TestSakerhetskopia::fulltBehallerForraSakerhetskopian_data()
{
    QTest::addColumn<QString>("full");
    QTest::newRow("the medium") << "medium";
    QTest::newRow("the work folder, backing up") << "arbete";
    QTest::newRow("the work folder, restoring") << "aterlasning";
    QTest::newRow("the tables' trial folder, restoring") << "prov";
}

// A backup that does not fit leaves the one before it whole and says the
// disk is full; a restore that does not fit in the work folder changes nothing.
// The disks are small tmpfs mounts.
void TestSakerhetskopia::fulltBehallerForraSakerhetskopian()
{
    QFETCH(QString, full);
    LaggTill(tbTsReg, {"1", "Titel"});
    {
        const MeddelandeLogg tyst;
        QCOMPARE(Sakerhetskopiera(Vy(), Start), Kopieringsutfall::Klar);
    }
    const QString medium = HamtaKatalog(kgBackup);
    const QList<QStringList> fore = AllaRader();
    {
        EgenAnslutning r(tbAnKom);
        r.utfor("BEGIN");
        for (int i = 1; i <= 4000; ++i)
            r.infoga({Text(QString::number(i % 40)), Tal(i), Text("2024"), Text("12"), Text(QString::number(i)),
                      Text("20240101"), Text("1"), Text("12"), Text("2"), Text("2"), Text("0"), Text("0"), Text({}),
                      Text(QString("Bevakning %1 åäö").arg(i)), Text({})});
        r.utfor("COMMIT");
    }
    // For the restore cases a second backup with the 4000 rows is made before the small disk is
    // mounted.
    if (full == "aterlasning" || full == "prov") {
        {
            const MeddelandeLogg tyst;
            QCOMPARE(Sakerhetskopiera(Vy(), Start), Kopieringsutfall::Klar);
        }
        Tom(tbAnKom);
        const QList<QStringList> idag = AllaRader();
        const QString prov = HamtaKatalog(kgGlobala) + "aterlasning/";
        // 64 KB on either the work folder or the trial folder, too small for the 4000-row table.
        if (!montera(full == "prov" ? prov : Arbetskatalog(), 64))
            QSKIP("a tmpfs cannot be mounted here (the test needs root)");
        const MeddelandeLogg logg;
        // The restore fails before changing any table.
        QCOMPARE(Aterlas(Vy()), Kopieringsutfall::Misslyckad);
        QCOMPARE(AllaRader(), idag);
        const QString plats = full == "prov" ? ".bak: det finns inte plats i " + prov
                                             : "det finns inte plats i arbetskatalogen " + Arbetskatalog();
        QVERIFY2(logg.rutor.last().text.contains(plats + " (disken är full). Ingen tabell och ingen fil har ändrats."),
                 qPrintable(logg.rutor.last().text));
        return;
    }
    // The backup there is moved onto a small medium with room for it and a little more.
    const QString forraKatalog = inst->rot() + "/forra";
    // Room for the earlier backup plus 64 KB, each file rounded up to 4 KB pages: a 5000-byte file
    // gives (5000 + 4095) / 4096 = 2 pages, 8 KB.
    qint64 kilobyte = 64;
    if (full == "medium") {
        FlyttaFiler(UtanSeparator(medium), forraKatalog);
        // Sizes are read from the moved-out backup before the tmpfs is mounted over the directory.
        for (const QFileInfo &f : QDir(forraKatalog).entryInfoList(QDir::Files)) kilobyte += (f.size() + 4095) / 4096 * 4;
    }
    if (!montera(full == "medium" ? medium : Arbetskatalog(), int(kilobyte)))
        QSKIP("a tmpfs cannot be mounted here (the test needs root)");
    // Moving back in fills the new tmpfs with the earlier backup.
    if (full == "medium") FlyttaFiler(forraKatalog, UtanSeparator(medium));
    const QMap<QString, QByteArray> forra = Filer(medium);
    // Yes answers the question the medium-full case asks, so the run cancels.
    const MeddelandeLogg logg({}, ID_YES);
    // A full medium asks and is cancelled; a full work folder fails outright.
    QCOMPARE(Sakerhetskopiera(Vy(), AnnanStart), full == "medium" ? Kopieringsutfall::Avbruten : Kopieringsutfall::Misslyckad);
    const QString kvar = "Den säkerhetskopia som redan fanns i " + medium + " är kvar som den var.";
    if (full == "medium") {
        QCOMPARE(Texter(logg), QStringList({" Mediet i " + medium + " är fullt. " + HamtaText(txVillAvbryta),
                                            " Säkerhetskopieringen avbröts: mediet i " + medium +
                                                " är fullt. Den nya säkerhetskopian är inte fullständig. " + kvar}));
    } else {
        QVERIFY2(logg.rutor.last().text.contains("TsAnKom.bak: kan inte skrivas: det finns inte plats i " +
                                                 UtanSeparator(Arbetskatalog()) + " (disken är full). " + kvar),
                 qPrintable(logg.rutor.last().text));
    }
    // Either way the earlier backup is untouched, with no staging folder left.
    QCOMPARE(Filer(medium), forra);
    QVERIFY(!QFileInfo::exists(medium + "backupts.ny"));
    // The work folder gets its room back for the restore.
    if (full == "arbete") QCOMPARE(umount(m_monterade.takeFirst().toLocal8Bit().constData()), 0);
    // The restore then brings back the rows as they were before the 4000 were added.
    Tom(tbAnKom);
    // Clears any responder left set so the MeddelandeLogg below answers the boxes.
    SattMeddelandeSvarare({});
    const MeddelandeLogg tyst;
    QCOMPARE(Aterlas(Vy()), Kopieringsutfall::Klar);
    QCOMPARE(AllaRader(), fore);
}

// A dump of the intranet texts from before their upgrade, three fields a
// line, loads as the upgrade converts them: both versions in the default language.
void TestSakerhetskopia::gamlaIntranettexterOmvandlas()
{
    const QString medium = HamtaKatalog(kgBackup);
    QDir().mkpath(medium);
    const QString s1(QChar(1));
    // One three-field line: the key, the title, and text with a lone chr(3).
    QVERIFY(SkrivAnsiRader(medium + "HTMLInfo.bak", {"start" + s1 + "Startsidan" + s1 + "<p>rad" + QChar(3) + "rad</p>"}));
    const MeddelandeLogg svar({}, ID_NO);
    Aterlas(Vy());
    const QString sprak = HamtaText(txSprakkod);
    // The line becomes two rows, P and T, both in the default language's code, and the lone chr(3)
    // comes back as LF.
    QCOMPARE(TabellRader(tbHTML), QStringList({"start|P|" + sprak + "|Startsidan|<p>rad\nrad</p>",
                                                "start|T|" + sprak + "|Startsidan|<p>rad\nrad</p>"}));
}

// Every report template is backed up and restored, whatever its number.
void TestSakerhetskopia::rapporterMedAllaNummer()
{
    const QString global = HamtaKatalog(kgGlobala);
    // Template numbers from one to four digits.
    const QStringList namn{"rapp7.frm", "rapp99.frm", "rapp100.frm", "rapp1234.frm"};
    for (const QString &n : namn) SkrivFil(global + n, n.toLatin1() + "\r\nRad\r\n");
    {
        const MeddelandeLogg tyst;
        QCOMPARE(Sakerhetskopiera(Vy(), Start), Kopieringsutfall::Klar);
    }
    const QStringList iLoggen = Loggnamn(LasLogg(HamtaKatalog(kgBackup)));
    for (const QString &n : namn) QVERIFY2(iLoggen.contains(n), qPrintable(n));
    for (const QString &n : namn) QVERIFY(QFile::remove(global + n));
    const MeddelandeLogg logg;
    QCOMPARE(Aterlas(Vy()), Kopieringsutfall::Klar);
    for (const QString &n : namn) QCOMPARE(LasFil(global + n), n.toLatin1() + "\r\nRad\r\n");
    // Straight from the directory, without a log, too.
    for (const QString &n : namn) QVERIFY(QFile::remove(global + n));
    // Without the log the templates are found from the directory's files.
    QVERIFY(QFile::remove(HamtaKatalog(kgBackup) + BackupLoggNamn));
    QCOMPARE(Aterlas(Vy()), Kopieringsutfall::Klar);
    for (const QString &n : namn) QCOMPARE(LasFil(global + n), n.toLatin1() + "\r\nRad\r\n");
}

void TestSakerhetskopia::medierMedEgnaTidsstamplar_data()
{
    QTest::addColumn<int>("sammaIgen");    // times the first medium is put in again
    QTest::addColumn<bool>("avbryt");      // the clerk cancels when told it is the same
    QTest::addColumn<int>("utfall");
    QTest::newRow("each medium with a time stamp of its own") << 0 << false << int(Kopieringsutfall::Klar);
    QTest::newRow("the same medium again, then the next") << 2 << false << int(Kopieringsutfall::Klar);
    QTest::newRow("the same medium again, cancelled") << 1 << true << int(Kopieringsutfall::Avbruten);
}

// Two media written with a new time stamp on the second, the arrivals' dump
// cut between them: the restore reads them, tells when the medium put in is
// the one read already, and lets the clerk cancel then.
void TestSakerhetskopia::medierMedEgnaTidsstamplar()
{
    QFETCH(int, sammaIgen);
    QFETCH(bool, avbryt);
    QFETCH(int, utfall);
    LaggTill(tbTsReg, {"1", "Titel"});
    for (int i = 1; i <= 50; ++i) LaggTill(tbAnKom, {"1", QString::number(i), "2024"});
    {
        const MeddelandeLogg tyst;
        QCOMPARE(Sakerhetskopiera(Vy(), Start), Kopieringsutfall::Klar);
    }
    const QList<QStringList> fore{Rader(tbTsReg), Rader(tbAnKom)};
    // Split the one medium in two after the first half of the arrivals' dump.
    const QString medium = UtanSeparator(HamtaKatalog(kgBackup));
    const QString lada = inst->rot() + "/lada";
    const QString m1 = lada + "/medium1", m2 = lada + "/medium2";
    // TsAnKom.bak is cut over two media, the second carrying its own later stamp.
    DelaPaTvaMedier(medium, m1, m2, "TsAnKom.bak", "20260314093107");
    Tom(tbTsReg);
    Tom(tbAnKom);

    // The first medium is put in; m1 is left empty for the rest of the test.
    FlyttaFiler(m1, medium);
    const QString text184 = " " + HamtaText(184) + " " + HamtaKatalog(kgBackup) + ".";
    int fragor = 0, igen = 0;
    QStringList texter;
    SattMeddelandeSvarare([&](const Meddelanderuta &r) {
        texter << r.text;
        // "är inte bytt" is the box for the medium just read being put in again: Yes cancels, No
        // goes on.
        if (r.text.contains("är inte bytt")) return avbryt ? ID_YES : ID_NO;
        // A run that never notices the same medium would ask for ever.
        if (r.text == text184 && (igen++ >= sammaIgen || fragor > 50)) FlyttaFiler(m2, medium);
        // fragor counts requests for the next medium; past 50, the second medium is put in
        // whatever the row says.
        if (r.text == text184) ++fragor;
        return r.text.contains("hör till en annan") ? ID_YES : ID_OK;
    });
    QCOMPARE(int(Aterlas(Vy())), utfall);
    // With sammaIgen 2 and no cancel the same medium is reported twice; with a cancel, the first
    // report ends the run.
    QCOMPARE(texter.filter("är inte bytt").size(), std::min(sammaIgen, avbryt ? 1 : sammaIgen));
    // A medium with a newer stamp is never called another backup's.
    QCOMPARE(texter.filter("hör till en annan").size(), 0);
    if (avbryt) {
        QVERIFY(Rader(tbAnKom).isEmpty());
        return;
    }
    QCOMPARE(Rader(tbTsReg), fore[0]);
    QCOMPARE(Rader(tbAnKom), fore[1]);
}

void TestSakerhetskopia::avslutadKorning_data()
{
    QTest::addColumn<int>("tag");
    QTest::newRow("backup") << 1;
    QTest::newRow("restore") << 2;
}

// A run that ends says so, and leaves nothing to cancel.
void TestSakerhetskopia::avslutadKorning()
{
    QFETCH(int, tag);
    const QString slut = tag == 1 ? " " + HamtaText(167) : QString(" Återläsningen är klar.");
    LaggTill(tbTsReg, {"1", "Titel"});
    if (tag == 2) {
        const MeddelandeLogg tyst;
        QCOMPARE(Sakerhetskopiera(Vy(), Start), Kopieringsutfall::Klar);
    }
    // Tag 1 opens the form for a backup, tag 2 for a restore.
    TfmKopiera fm(tag);
    fm.FormActivate();
    bool aktivUnder = false;
    QStringList texter;
    SattMeddelandeSvarare([&](const Meddelanderuta &r) {
        texter << r.text;
        // Records whether the cancel button is enabled while a box is open during the run.
        aktivUnder = fm.bnAvbryt->isEnabled();
        return ID_OK;
    });
    // Runs the whole backup or restore synchronously through the form's button.
    fm.bnKopieraClick();
    QCOMPARE(texter.value(texter.size() - 1), slut);
    QVERIFY(aktivUnder);
    QVERIFY(!fm.bnAvbryt->isEnabled());
    QVERIFY(fm.bnKopiera->isEnabled());
}

void TestSakerhetskopia::formularet()
{
    LaggTill(tbTsReg, {"1", "Titel"});
    TfmKopiera backup(1);
    backup.FormActivate();
    QCOMPARE(backup.windowTitle(), HamtaText(173));
    QCOMPARE(backup.Label1->text(), HamtaText(175) + " " + HamtaKatalog(kgBackup) + ".");
    QCOMPARE(backup.Label2->text(), HamtaText(176));
    {
        // Closing the window while it runs does nothing.
        int stangd = 0;
        // Counts every rejected signal the dialog emits.
        connect(&backup, &QDialog::rejected, [&] { ++stangd; });
        QStringList texter;
        SattMeddelandeSvarare([&](const Meddelanderuta &r) {
            texter << r.text;
            // Tries to close the dialog while a box is open mid-run.
            backup.reject();
            return ID_OK;
        });
        backup.bnKopieraClick();
        SattMeddelandeSvarare({});
        QCOMPARE(texter, QStringList{" " + HamtaText(167)});
        // The close attempt during the run emitted no rejected signal.
        QCOMPARE(stangd, 0);
        backup.reject();
        QCOMPARE(stangd, 1);
    }
    // The form's list gets one line per table, TsReg's showing its single row.
    QCOMPARE(backup.lbKopiering->count(), AntalTabeller);
    QCOMPARE(backup.lbKopiering->item(0)->text(), QString("TsReg").leftJustified(14) + "1");
    QVERIFY(backup.bnKopiera->isEnabled());

    Tom(tbTsReg);
    TfmKopiera aterlas(2);
    aterlas.FormActivate();
    QCOMPARE(aterlas.windowTitle(), HamtaText(174));
    QCOMPARE(aterlas.Label1->text(), HamtaText(168) + " " + HamtaText(169));
    QCOMPARE(aterlas.Label2->text(), HamtaKatalog(kgBackup) + ".");
    aterlas.bnKopieraClick();
    QCOMPARE(TabellRader(tbTsReg).value(0).section('|', 0, 1), QString("1|Titel"));

    // The cancel button asks first; yes sets the shared flag.
    const MeddelandeLogg svar({ID_NO, ID_YES});
    // The first click gets No and leaves Avbryt false; the second gets Yes and sets it.
    aterlas.bnAvbrytClick();
    QVERIFY(!Avbryt);
    aterlas.bnAvbrytClick();
    QVERIFY(Avbryt);
    QCOMPARE(Texter(svar), QStringList({" " + HamtaText(txVillAvbryta), " " + HamtaText(txVillAvbryta)}));
}

// QTEST_MAIN supplies main() and sets up the application object, which the TfmKopiera form tests
// need.
QTEST_MAIN(TestSakerhetskopia)
#include "tst_sakerhetskopia.moc"

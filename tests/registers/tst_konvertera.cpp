/*
 * Tests that convert files and tables from earlier layouts inside a fresh test installation. Each
 * case builds the old bytes with a small front-to-back writer and the expected new fixed-size
 * record with FastPost. It writes the old bytes into the installation, runs the conversion steps
 * and compares the result byte for byte, along with the numbered .old backups and the message log.
 * Other cases cover textdiff text updates, gridpos creation, dump lines, the PsTsDir, HTML and URL
 * table upgrades, failed upgrades that must leave every file as it was, and a new installation
 * that must stay unchanged. Table files are read as raw bytes only between StangAllt and
 * OppnaTexter.
 */
#include "core/data/dbanrop.h"
#include "core/data/tabellmotor.h"
#include "core/data/texter.h"
#include "core/settings/installation.h"
#include "core/settings/installningar.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/funkts_u.h"
#include "registers/konvertera.h"
#include "tests/fixtures/testinstallation.h"

#include <QDirIterator>
#include <QtEndian>
#include <QtTest>
#include <sqlite3.h>

using Rader = QList<QStringList>;

namespace {

// An old layout written front to back, as the earlier versions did.
class Strom {
public:
    // Appends v cut to 16 bits, little-endian; for example -3 gives the bytes fd ff and 7 gives 07
    // 00.
    Strom &tal16(int v)
    {
        char b[2];
        qToLittleEndian<qint16>(qint16(v), b);
        m_b.append(b, 2);
        return *this;
    }
    // Appends v as four little-endian bytes; Comlok2 uses it for widths times 1000, which do not
    // fit in 16 bits.
    Strom &tal32(int v)
    {
        char b[4];
        qToLittleEndian<qint32>(v, b);
        m_b.append(b, 4);
        return *this;
    }
    // A short string of `storlek` bytes: length byte, text, zero fill.
    Strom &text(int storlek, const QByteArray &t)
    {
        // Starts from storlek zero bytes, so the text's tail is zero fill; for example text(9,
        // "LUN") gives 03, L, U, N and five zeros, nine bytes in all.
        QByteArray s(storlek, '\0');
        s[0] = char(t.size());
        // Overwrites the bytes after the length byte, so the result keeps the size storlek when
        // the text fits.
        s.replace(1, t.size(), t);
        m_b += s;
        return *this;
    }
    Strom &bytes(const QByteArray &b)
    {
        m_b += b;
        return *this;
    }
    Strom &byte(int v)
    {
        // Only the low 8 bits of v are kept.
        m_b += char(v);
        return *this;
    }
    QByteArray b() const { return m_b; }

private:
    QByteArray m_b;
};

// Gives an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray LasFil(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the file was opened, truncated and every byte was written.
bool SkrivFil(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// ----------------------------------------------------------- old and new layouts

QPair<QByteArray, QByteArray> Gloprg()
{
    // Old program record: 2 + 9 + 11 + 49 + 11 + 3×2 + 2 + 2 = 92 bytes, the size the test row
    // names.
    const QByteArray old = Strom()
                               .tal16(7)
                               .text(9, "LUN")
                               .text(11, "ABC")
                               .text(49, "Bibliotek \xc5n")
                               .text(11, "X1")
                               .tal16(1).tal16(2).tal16(-3)
                               .tal16(4)
                               .tal16(-1)
                               .b();
    // Each text field occupies its capacity plus one byte: LUN at 4 with capacity 8 ends where ABC
    // starts at 13, and 13 + 10 + 1 = 24. An old short string of n bytes therefore becomes a field
    // of capacity n - 1 here.
    FastPost p(ProgramPostStorlek);
    p.sattHeltal(0, 7);
    p.sattText(4, 8, "LUN");
    p.sattText(13, 10, "ABC");
    // The old bytes are Windows-1252 (\xc5), and the expected field is set from the same words as
    // Unicode text.
    p.sattText(24, 48, QString::fromUtf8("Bibliotek Ån"));
    p.sattText(73, 10, "X1");
    // The three values 1, 2 and -3 stay as 16-bit little-endian pairs at 84 to 89. They are not
    // widened like the integers at 0, 92 and 96.
    p.bytes().replace(84, 6, QByteArray("\x01\x00\x02\x00\xfd\xff", 6));
    p.sattHeltal(92, 4);
    p.sattHeltal(96, -1);
    return {old, p.bytes()};
}

// Five pairs of template number and width, with a negative and a zero width among them, shared by
// both local-record layouts.
const int NamnBredder[][2] = {{1, 300}, {2, 250}, {3, -1}, {4, 0}, {5, 120}};

// Old local record: six paths of 31 bytes (186), a 16-bit count and one byte (189), five pairs of
// 16-bit values (209) and a 31-byte name, 240 bytes in all.
QPair<QByteArray, QByteArray> Comlok1()
{
    Strom s;
    for (int i = 1; i <= 6; ++i) s.text(31, "C:\\LUN\\K" + QByteArray::number(i));
    s.tal16(3).byte(0x4a);
    for (const auto &[mall, bredd] : NamnBredder) s.tal16(mall).tal16(bredd);
    s.text(31, "Anna \xc5" "berg");
    FastPost p(ComLokStorlek);
    // Paths sit every 151 bytes with capacity 150, so the sixth starts at 755 and ends before 906.
    for (int i = 1; i <= 6; ++i) p.sattText(151 * (i - 1), 150, "C:\\LUN\\K" + QString::number(i));
    p.sattHeltal(908, 3);
    p.sattByte(912, 0x4a);
    // Each pair takes 8 bytes from 916, so the five pairs fill 916 to 955 and the name follows at
    // 956.
    for (int r = 0; r < 5; ++r) {
        p.sattHeltal(916 + 8 * r, NamnBredder[r][0]);
        p.sattHeltal(920 + 8 * r, NamnBredder[r][1]);
    }
    p.sattText(956, 30, QString::fromUtf8("Anna Åberg"));
    return {s.b(), p.bytes()};
}

// Second old local layout: 186 bytes of paths, 2 filler, a 32-bit count, two bytes, 2 filler, five
// pairs of 32-bit values (236) and a 31-byte name, 267 bytes plus extra.
QPair<QByteArray, QByteArray> Comlok2(int extra)
{
    Strom s;
    for (int i = 1; i <= 6; ++i) s.text(31, "D:\\DATA" + QByteArray::number(i));
    // The two \xee filler pairs have no place in the new record. Only the count 12 and the bytes 1
    // and 2 appear, at 908, 912 and 913.
    s.bytes("\xee\xee").tal32(12).bytes("\x01\x02").bytes("\xee\xee");
    for (const auto &[mall, bredd] : NamnBredder) s.tal32(mall).tal32(bredd * 1000);
    // The test uses extra = 1, which gives 268 bytes. With extra = 0 the file would be 267 bytes,
    // a size forKortFilVagras expects to be refused. The trailing 0x55 bytes are not carried over.
    s.text(31, "Bertil").bytes(QByteArray(extra, '\x55'));
    FastPost p(ComLokStorlek);
    for (int i = 1; i <= 6; ++i) p.sattText(151 * (i - 1), 150, "D:\\DATA" + QString::number(i));
    p.sattHeltal(908, 12);
    p.sattByte(912, 1);
    p.sattByte(913, 2);
    for (int r = 0; r < 5; ++r) {
        p.sattHeltal(916 + 8 * r, NamnBredder[r][0]);
        p.sattHeltal(920 + 8 * r, NamnBredder[r][1] * 1000);
    }
    p.sattText(956, 30, "Bertil");
    return {s.b(), p.bytes()};
}

// Five maps of 25 slots: 16-bit values in the old file (250 bytes), 4-byte values in 100-byte
// records in the new one.
QPair<QByteArray, QByteArray> Regkoppl()
{
    Strom s;
    QByteArray ny;
    for (int karta = 1; karta <= 5; ++karta) {
        FastPost p(100);
        for (int slot = 1; slot <= 25; ++slot) {
            // Slot 25 holds -1 and the others hold (karta × 7 + slot) mod 30; for example map 1,
            // slot 1 gives 8.
            const int v = slot == 25 ? -1 : (karta * 7 + slot) % 30;
            s.tal16(v);
            p.sattHeltal(4 * (slot - 1), v);
        }
        ny += p.bytes();
    }
    return {s.b(), ny};
}

// Per register, the old layout holds a 16-bit value and 30 entries of a 21-byte name plus 5
// attribute bytes (782 bytes). The new record is 4 + 40 × 26 = 1044 bytes.
QPair<QByteArray, QByteArray> Register()
{
    Strom s;
    QByteArray ny;
    for (int reg = 1; reg <= 5; ++reg) {
        FastPost p(1044);
        s.tal16(reg * 5);
        p.sattHeltal(0, reg * 5);
        for (int f = 1; f <= 30; ++f) {
            const QByteArray namn = "F\xe4lt " + QByteArray::number(f);
            // The attribute bytes hold the field number, the register number and then 00 01 02, so
            // each entry is distinguishable byte for byte.
            const QByteArray attribut = QByteArray(1, char(f)) + char(reg) + QByteArray("\x00\x01\x02", 3);
            s.text(21, namn).bytes(attribut);
            const int o = 4 + 26 * (f - 1);
            p.sattText(o, 20, FranAnsi(namn));
            // The attributes follow the name's 21 bytes (capacity 20 plus one) and are copied
            // unchanged.
            p.bytes().replace(o + 21, 5, attribut);
        }
        // Entries 31 to 40 do not exist in the old layout. They get a single space as name and
        // zero attributes.
        for (int f = 31; f <= 40; ++f) p.sattText(4 + 26 * (f - 1), 20, " ");
        ny += p.bytes();
    }
    return {s.b(), ny};
}

// Old template: 4 + 30 × 52 + 30 × 11 = 1894 bytes, so 25 templates make 47350. The new template
// is 8 + 40 × 64 + 40 × 24 = 3528 bytes.
QPair<QByteArray, QByteArray> Small()
{
    Strom s;
    QByteArray ny;
    for (int mall = 1; mall <= 25; ++mall) {
        FastPost p(3528);
        s.tal16(mall).tal16(mall + 1);
        p.sattHeltal(0, mall);
        p.sattHeltal(4, mall + 1);
        for (int k = 1; k <= 30; ++k) {
            const int v[] = {k, 10 * k, 20 * k + mall, 65, 20};
            // A 64-byte entry holds five 4-byte values, one byte and a 40-character text (41
            // bytes), leaving two bytes unused.
            const int o = 8 + 64 * (k - 1);
            for (int i = 0; i < 5; ++i) {
                s.tal16(v[i]);
                p.sattHeltal(o + 4 * i, v[i]);
            }
            s.byte(k % 2).text(41, "Rubrik " + QByteArray::number(k));
            p.sattByte(o + 20, quint8(k % 2));
            p.sattText(o + 21, 40, "Rubrik " + QString::number(k));
        }
        // Entries 31 to 40 of the first block are absent from the old file and get the fixed
        // values k, 276, 85, 65, 20, the byte 1 and the number as text.
        for (int k = 31; k <= 40; ++k) {
            const int o = 8 + 64 * (k - 1);
            const int v[] = {k, 276, 85, 65, 20};
            for (int i = 0; i < 5; ++i) p.sattHeltal(o + 4 * i, v[i]);
            p.sattByte(o + 20, 1);
            p.sattText(o + 21, 40, QString::number(k));
        }
        for (int k = 1; k <= 30; ++k) {
            const int v[] = {k, 10 * k + 1, 20 * k + 1, 100, -21};
            // The second block starts at 2568 = 8 + 40 × 64, with 24-byte entries of five values
            // and one byte.
            const int o = 2568 + 24 * (k - 1);
            for (int i = 0; i < 5; ++i) {
                s.tal16(v[i]);
                p.sattHeltal(o + 4 * i, v[i]);
            }
            s.byte((k + 1) % 2);
            p.sattByte(o + 20, quint8((k + 1) % 2));
        }
        // Its new entries 31 to 40 get top 276 and left 240, except entry 32 with top 291 and
        // entry 33 with left 175. Their byte stays zero.
        for (int k = 31; k <= 40; ++k) {
            const int o = 2568 + 24 * (k - 1);
            const int top = k == 32 ? 291 : 276;
            const int left = k == 33 ? 175 : 240;
            const int v[] = {k, top, left, 65, 20};
            for (int i = 0; i < 5; ++i) p.sattHeltal(o + 4 * i, v[i]);
        }
        ny += p.bytes();
    }
    return {s.b(), ny};
}

// Old print format: 2 + 2 + 32 + 32 + 4 + 4 + 4 × 2 + 1 + 1 = 86 bytes plus 45 values of 16 bits,
// 176 in all. The new record is 104 + 5 × 36 = 284 bytes.
QPair<QByteArray, QByteArray> Utskform()
{
    Strom s;
    s.tal16(2).tal16(-1).text(32, "Arial").text(32, "Courier New");
    // The two four-byte groups are read as little-endian integers, so 00 00 ff 00 becomes
    // 0x00ff0000 and 10 20 30 00 becomes 0x00302010.
    s.bytes(QByteArray("\x00\x00\xff\x00", 4)).bytes(QByteArray("\x10\x20\x30\x00", 4));
    s.tal16(-13).tal16(-16).tal16(12).tal16(9).byte(1).byte(6);
    FastPost p(284);
    p.sattHeltal(0, 2);
    p.sattHeltal(4, -1);
    // Unlike the other records, the old 32-byte font strings become fields of capacity 32: the
    // second starts at 41 = 8 + 33.
    p.sattText(8, 32, "Arial");
    p.sattText(41, 32, "Courier New");
    p.sattHeltal(76, 0x00ff0000);
    p.sattHeltal(80, 0x00302010);
    p.sattHeltal(84, -13);
    p.sattHeltal(88, -16);
    // The old 12 and 9 do not survive. The new record expects 10 at both 92 and 96, while -13, -16
    // and the two bytes carry over.
    p.sattHeltal(92, 10);
    p.sattHeltal(96, 10);
    p.sattByte(100, 1);
    p.sattByte(101, 6);
    for (int k = 0; k < 5; ++k)
        for (int i = 0; i < 9; ++i) {
            s.tal16(k * 10 + i);
            // Five groups of nine values go from 16-bit pairs to 4-byte values 36 bytes apart, for
            // example group 1, value 2 at 104 + 36 + 8 = 148.
            p.sattHeltal(104 + 36 * k + 4 * i, k * 10 + i);
        }
    return {s.b(), p.bytes()};
}

// Old global record: seven short strings totalling 211 bytes, then 8 reserved and 6 choice bytes,
// 225 in all. The new record is 491 bytes.
QPair<QByteArray, QByteArray> Comglo()
{
    const QByteArray texter[] = {"Stadsbiblioteket", "Tidskrifter", "Box 1", "123 45 \xd6rby",
                                 "08-123", "08-456", "bibl@orby.se"};
    const int storlek[] = {49, 36, 28, 25, 21, 21, 31};
    const int offset[] = {0, 49, 85, 113, 138, 159, 180};
    // The first six capacities are one less than the old sizes, so each offset plus capacity plus
    // one gives the next offset. The last text widens from 30 to 100 characters.
    const int kapacitet[] = {48, 35, 27, 24, 20, 20, 100};
    Strom s;
    FastPost p(491);
    for (int i = 0; i < 7; ++i) {
        s.text(storlek[i], texter[i]);
        p.sattText(offset[i], kapacitet[i], FranAnsi(texter[i]));
    }
    const QByteArray reserverat("\x01\x02\x03\x04\x05\x06\x07\x08");
    const QByteArray val("\x0e\x03\x02\x01\x00\x01", 6);
    s.bytes(reserverat).bytes(val);
    p.bytes().replace(476, 8, reserverat);
    p.bytes().replace(484, 6, val);
    // Byte 475 has no counterpart in the old layout and is expected to be 1.
    p.sattByte(475, 1);
    return {s.b(), p.bytes()};
}

// ----------------------------------------------------------- tables

void Utfor(sqlite3 *db, const QString &sql)
{
    // On failure, the SQLite message becomes the test failure. QFAIL returns from this helper
    // only, so the caller carries on.
    char *err = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString m = QString::fromUtf8(err);
        sqlite3_free(err);
        QFAIL(qPrintable(m));
    }
}

// Closes every connection of the process, so table files may be read as bytes.
void StangAllt()
{
    StangTexter();
    // Every numbered table from 1 to AntalTabeller is closed, not only the ones a test used.
    for (int nr = 1; nr <= AntalTabeller; ++nr) fmDBAnrop->tabell(nr).stang();
}

QString Tabellfil(int nr)
{
    // Table files live in the global directory under the file name of their table definition.
    return HamtaKatalog(kgGlobala) + QString::fromLatin1(HamtaTabellDef(nr)->fil);
}

// A table of an earlier version, made by hand.
void SkapaGammalTabell(int nr, const QStringList &kolumner, const Rader &rader)
{
    // Connections are closed first so the current table file can be removed and recreated from
    // scratch.
    StangAllt();
    const QString path = Tabellfil(nr);
    // Removing the file makes sqlite3_open create an empty database holding only the hand-made
    // table.
    QFile::remove(path);
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    const QString namn = Tabell::tabellNamn(*HamtaTabellDef(nr));
    // The column definitions are raw SQL, so the declared types of the earlier version end up in
    // the file.
    Utfor(db, "CREATE TABLE \"" + namn + "\" (" + kolumner.join(", ") + ")");
    for (const QStringList &rad : rader) {
        QStringList varden;
        // Every value is inserted as a quoted string with single quotes doubled; for example
        // O'Hara becomes 'O''Hara'.
        for (const QString &v : rad) varden << "'" + QString(v).replace("'", "''") + "'";
        Utfor(db, "INSERT INTO \"" + namn + "\" VALUES (" + varden.join(", ") + ")");
    }
    sqlite3_close(db);
    // Reopens what StangAllt closed, so the rest of the test can use the text layer again.
    OppnaTexter();
}

// Runs one query read-only and returns every row as strings. It gives an empty list when the file
// cannot be opened, and no rows when the query cannot be prepared.
Rader LasRaa(const QString &path, const QString &sql)
{
    Rader rader;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 can hand back a connection even when it fails, so it is closed here too.
        sqlite3_close(db);
        return rader;
    }
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList rad;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                rad << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
            rader << rad;
        }
    }
    // Reached also when preparing failed; finalizing a null statement does nothing.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rader;
}

Rader GamlaRader(const QString &path, int nr)
{
    // Ordering by rowid keeps insertion order, so duplicate rows stay visible.
    return LasRaa(path, "SELECT * FROM \"" + Tabell::tabellNamn(*HamtaTabellDef(nr)) + "\" ORDER BY rowid");
}

QStringList Typer(const QString &path, int nr)
{
    QStringList typer;
    for (const QStringList &r : LasRaa(path, "PRAGMA table_info(\"" + Tabell::tabellNamn(*HamtaTabellDef(nr)) + "\")"))
        typer << r.value(2);
    return typer;
}

// The rows through the numbered-table layer, in primary key order.
Rader NyaRader(int nr)
{
    Rader rader;
    TPost p;
    // ForstaPost returning true means no first record, so an empty table gives an empty list.
    if (ForstaPost(nr, ixPrimar, p)) return rader;
    do {
        QStringList rad;
        // Fields are numbered from 1 to AntalFalt, so each row holds every field of the table.
        for (int i = 1; i <= AntalFalt(nr); ++i) rad << p[i];
        rader << rad;
    } while (!NastaPost(nr, ixPrimar, p));
    return rader;
}

// Every file under the installation, for byte-for-byte comparison.
QMap<QString, QByteArray> Ogonblick(const QString &rot)
{
    // Connections are closed so every table file is read as it stands on disk.
    StangAllt();
    QMap<QString, QByteArray> filer;
    // Hidden files and subdirectories are included. Keys are full paths, so an added or removed
    // file shows up in the comparison.
    QDirIterator it(rot, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        filer[path] = LasFil(path);
    }
    OppnaTexter();
    return filer;
}

bool AllaSteg()
{
    // Each step runs even after an earlier one failed, because the step comes before && ok. The
    // result is true only when every step succeeded.
    bool ok = KonverteraFiler();
    ok = KonverteraComlok2() && ok;
    ok = LasTextdiff() && ok;
    ok = UppgraderaPsTsDir() && ok;
    ok = UppgraderaLunHtml() && ok;
    ok = UppgraderaVidStart() && ok;
    return ok;
}

}  // namespace

// QtTest calls init before and cleanup after each test function and each data row, so every case
// starts from its own fresh installation.
class TestKonvertera : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void installningsfil_data();
    void installningsfil();
    void comlokAktuellOrord_data();
    void comlokAktuellOrord();
    void forKortFilVagras_data();
    void forKortFilVagras();
    void tidigareOldBehalls();
    void sammaOldAteranvands();

    void textdiff_data();
    void textdiff();
    void textdiffTidigareOldBehalls();
    void textdiffUtanTextTabell();

    void skapaGridpos();
    void gridposFinnsRedan();

    void dumprader_data();
    void dumprader();

    void psTsDirRad_data();
    void psTsDirRad();
    void nyaFabrikstexterLaggsTill();
    void uppgraderaPsTsDir();
    void uppgraderaLunHtml();
    void uppgraderaUrl();
    void likaRaderBlirEn();
    void misslyckadUppgradering_data();
    void misslyckadUppgradering();
    void andraStartEfterMisslyckande();

    void nyInstallationOforandrad();

private:
    std::unique_ptr<TestInstallation> inst;
};

void TestKonvertera::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
}

void TestKonvertera::cleanup()
{
    inst.reset();
}

void TestKonvertera::installningsfil_data()
{
    // The directory is given as a plain number; forKortFilVagras names the directories of the same
    // files by their constants.
    QTest::addColumn<QString>("fil");
    QTest::addColumn<int>("katalog");
    QTest::addColumn<QByteArray>("gammal");
    QTest::addColumn<QByteArray>("ny");
    const auto rad = [](const char *namn, const char *fil, int katalog, QPair<QByteArray, QByteArray> p) {
        QTest::newRow(namn) << fil << katalog << p.first << p.second;
    };
    // Every row pairs an old layout with the exact record expected after conversion.
    rad("program record of 92 bytes", "gloprg.dat", 1, Gloprg());
    rad("local record of 240 bytes, first step only", "comlok.dat", 3, Comlok1());
    rad("local record of 268 bytes, second step", "comlok.dat", 3, Comlok2(1));
    rad("slot maps of 16-bit values", "regkoppl.dat", 2, Regkoppl());
    rad("field names of 30 entries", "register.dat", 2, Register());
    rad("screen templates of 30 entries", "small.dat", 2, Small());
    rad("print format", "utskform.dat", 3, Utskform());
    rad("global record", "comglo.dat", 2, Comglo());
}

void TestKonvertera::installningsfil()
{
    QFETCH(QString, fil);
    QFETCH(int, katalog);
    QFETCH(QByteArray, gammal);
    QFETCH(QByteArray, ny);
    const QString path = HamtaKatalog(katalog) + fil;
    // The old bytes replace whatever the fresh installation held in that file.
    QVERIFY(SkrivFil(path, gammal));
    MeddelandeLogg logg;
    QVERIFY(KonverteraFiler());
    QVERIFY(KonverteraComlok2());
    // No message box may be logged during a successful conversion.
    QCOMPARE(logg.rutor.size(), 0);
    // Comparing sizes first reports the two lengths before the full byte comparison.
    QCOMPARE(LasFil(path).size(), ny.size());
    QCOMPARE(LasFil(path), ny);
    // completeBaseName of comlok.dat is comlok, so the original is expected in comlok.old beside
    // the file.
    const QString stam = HamtaKatalog(katalog) + QFileInfo(fil).completeBaseName();
    QCOMPARE(LasFil(stam + ".old"), gammal);
    QVERIFY(!QFile::exists(stam + ".2.old"));
    // A second start finds the file current.
    QVERIFY(KonverteraFiler());
    QVERIFY(KonverteraComlok2());
    QCOMPARE(LasFil(path), ny);
    // A rerun that converted again would have left a second backup under .2.old.
    QVERIFY(!QFile::exists(stam + ".2.old"));
}

void TestKonvertera::comlokAktuellOrord_data()
{
    QTest::addColumn<int>("storlek");
    QTest::newRow("988 bytes") << 988;
    QTest::newRow("1000 bytes") << 1000;
}

void TestKonvertera::comlokAktuellOrord()
{
    QFETCH(int, storlek);
    const QString path = HamtaKatalog(kgLokala) + "comlok.dat";
    // Starts from the installation's current local record and pads it with 0x07 bytes or cuts it
    // to the wanted size.
    QByteArray data = LasFil(path);
    data.resize(storlek, '\x07');
    QVERIFY(SkrivFil(path, data));
    QVERIFY(KonverteraFiler());
    QVERIFY(KonverteraComlok2());
    // Both 988 and 1000 bytes count as current: the file stays as written and no backup appears.
    QCOMPARE(LasFil(path), data);
    QVERIFY(!QFile::exists(HamtaKatalog(kgLokala) + "comlok.old"));
}

void TestKonvertera::forKortFilVagras_data()
{
    // Each size sits just beside an accepted one: 93 against 92, 241 against 240, 267 and 269
    // against 268, 987 against 988, 251 against 250, 47349 and 47351 against 47350, 177 against
    // 176 and 224 against 225.
    QTest::addColumn<QString>("fil");
    QTest::addColumn<int>("katalog");
    QTest::addColumn<int>("storlek");
    QTest::newRow("empty program record") << "gloprg.dat" << int(kgProgram) << 0;
    QTest::newRow("program record of 93 bytes") << "gloprg.dat" << int(kgProgram) << 93;
    QTest::newRow("local record of 100 bytes") << "comlok.dat" << int(kgLokala) << 100;
    QTest::newRow("local record of 241 bytes") << "comlok.dat" << int(kgLokala) << 241;
    QTest::newRow("local record of 267 bytes") << "comlok.dat" << int(kgLokala) << 267;
    QTest::newRow("local record of 269 bytes") << "comlok.dat" << int(kgLokala) << 269;
    QTest::newRow("local record of 500 bytes") << "comlok.dat" << int(kgLokala) << 500;
    QTest::newRow("local record of 987 bytes") << "comlok.dat" << int(kgLokala) << 987;
    QTest::newRow("slot maps of 251 bytes") << "regkoppl.dat" << int(kgGlobala) << 251;
    QTest::newRow("field names of 1000 bytes") << "register.dat" << int(kgGlobala) << 1000;
    QTest::newRow("screen templates of 47349 bytes") << "small.dat" << int(kgGlobala) << 47349;
    QTest::newRow("screen templates of 47351 bytes") << "small.dat" << int(kgGlobala) << 47351;
    QTest::newRow("print format of 177 bytes") << "utskform.dat" << int(kgLokala) << 177;
    QTest::newRow("global record of 224 bytes") << "comglo.dat" << int(kgGlobala) << 224;
    QTest::newRow("global record of 245 bytes, cut short") << "comglo.dat" << int(kgGlobala) << 245;
    QTest::newRow("global record of 490 bytes") << "comglo.dat" << int(kgGlobala) << 490;
}

void TestKonvertera::forKortFilVagras()
{
    QFETCH(QString, fil);
    QFETCH(int, katalog);
    QFETCH(int, storlek);
    const QString path = HamtaKatalog(katalog) + fil;
    // The contents are 0x21 bytes only; the refusal must rest on the size alone.
    QByteArray data(storlek, '\x21');
    QVERIFY(SkrivFil(path, data));
    MeddelandeLogg logg;
    const bool filer = KonverteraFiler();
    const bool comlok2 = KonverteraComlok2();
    // At least one of the two steps must report failure. Which one refuses depends on the file.
    QVERIFY(!(filer && comlok2));
    QCOMPARE(logg.rutor.size(), 1);
    // The message names the file and the size, for example "I/O-fel i comlok.dat: fel storlek, 500
    // byte".
    QVERIFY2(logg.rutor[0].text.contains("I/O-fel i " + fil + ": fel storlek, " + QString::number(storlek) + " byte"),
             qPrintable(logg.rutor[0].text));
    // The icon bits of the flags, masked with 0xf0, must mark the message as a stop.
    QCOMPARE(logg.rutor[0].flaggor & 0xf0, int(MB_ICONSTOP));
    // A refused file stays byte for byte as written, and no backup is made of it.
    QCOMPARE(LasFil(path), data);
    QVERIFY(!QFile::exists(HamtaKatalog(katalog) + QFileInfo(fil).completeBaseName() + ".old"));
}

void TestKonvertera::tidigareOldBehalls()
{
    const auto [gammal, ny] = Comlok1();
    const QString lokal = HamtaKatalog(kgLokala);
    const QByteArray tidigare = "original från en tidigare version";
    QVERIFY(SkrivFil(lokal + "comlok.old", tidigare));
    QVERIFY(SkrivFil(lokal + "comlok.2.old", "ännu ett original"));
    QVERIFY(SkrivFil(lokal + "comlok.dat", gammal));
    // comlok.old and comlok.2.old are taken, so the original goes to the first free number,
    // comlok.3.old. The two earlier backups stay untouched.
    QVERIFY(KonverteraFiler());
    QCOMPARE(LasFil(lokal + "comlok.dat"), ny);
    QCOMPARE(LasFil(lokal + "comlok.old"), tidigare);
    QCOMPARE(LasFil(lokal + "comlok.2.old"), QByteArray("ännu ett original"));
    QCOMPARE(LasFil(lokal + "comlok.3.old"), gammal);
}

void TestKonvertera::sammaOldAteranvands()
{
    // An earlier start saved the original and then stopped before the new file was in place.
    const auto [gammal, ny] = Utskform();
    const QString lokal = HamtaKatalog(kgLokala);
    // The existing backup already equals the old file, so it is reused instead of a second copy
    // being made under .2.old.
    QVERIFY(SkrivFil(lokal + "utskform.old", gammal));
    QVERIFY(SkrivFil(lokal + "utskform.dat", gammal));
    QVERIFY(KonverteraFiler());
    QCOMPARE(LasFil(lokal + "utskform.dat"), ny);
    QCOMPARE(LasFil(lokal + "utskform.old"), gammal);
    QVERIFY(!QFile::exists(lokal + "utskform.2.old"));
}

void TestKonvertera::textdiff_data()
{
    QTest::addColumn<QString>("fil");
    QTest::addColumn<QByteArray>("innehall");
    QTest::addColumn<int>("nummer");
    // finns tells whether the number is found afterwards. A null text means the factory wording
    // must be left as it was.
    QTest::addColumn<bool>("finns");
    QTest::addColumn<QString>("text");
    QTest::newRow("replaces an existing text, CR LF") << "textdiff" << QByteArray("13\x01Ny text\r\n") << 13
                                                      << true << "Ny text";
    QTest::newRow("replaces an existing text, LF") << "textdiff" << QByteArray("13\x01Ny text\n") << 13 << true
                                                   << "Ny text";
    // Only the first chr(1) splits a line into number and text; later ones belong to the text.
    QTest::newRow("the text is everything after the first chr(1)")
        << "textdiff" << QByteArray("13\x01" "a\x01" "b") << 13 << true << "a\x01" "b";
    QTest::newRow("windows-1252") << "textdiff" << QByteArray("13\x01Tr\xe5" "d") << 13 << true
                                  << QString::fromUtf8("Tråd");
    QTest::newRow("line without chr(1) is skipped") << "textdiff" << QByteArray("13 Ny text\r\n") << 13
                                                    << true << QString();
    QTest::newRow("missing number is skipped") << "textdiff" << QByteArray("9999\x01Ny\r\n") << 9999 << false
                                               << QString();
    // textdiff8 is handled by UppgraderaVidStart and may insert new numbers, while textdiff only
    // replaces existing ones.
    QTest::newRow("textdiff8 inserts a missing number") << "textdiff8" << QByteArray("9999\x01Ny\r\n")
                                                        << 9999 << true << "Ny";
    QTest::newRow("textdiff8 replaces an existing text") << "textdiff8" << QByteArray("13\x01Ny\r\n") << 13
                                                         << true << "Ny";
    // The number 0 here only makes the lookup fail: a line without chr(1) must add no text at all.
    QTest::newRow("textdiff8 line without chr(1) inserts nothing")
        << "textdiff8" << QByteArray("9999 Ny\r\n") << 0 << false << QString();
}

void TestKonvertera::textdiff()
{
    QFETCH(QString, fil);
    QFETCH(QByteArray, innehall);
    QFETCH(int, nummer);
    QFETCH(bool, finns);
    QFETCH(QString, text);
    const QString fabrik = HamtaText(nummer);
    // A null expected text means the factory wording, read before the update.
    if (text.isNull()) text = fabrik;
    const int antal = AntalPoster(tbTexter);
    const QString path = HamtaKatalog(kgGlobala) + fil + ".dat";
    QVERIFY(SkrivFil(path, innehall));
    MeddelandeLogg logg;
    // textdiff is read by LasTextdiff and textdiff8 by UppgraderaVidStart.
    QVERIFY(fil == "textdiff" ? LasTextdiff() : UppgraderaVidStart());
    QCOMPARE(logg.rutor.size(), 0);
    TPost p;
    QCOMPARE(SokPost(tbTexter, ixPrimar, QString::number(nummer), p), finns);
    if (finns) QCOMPARE(p[fTexter::TextNamn], text);
    // The count grows by one only when the number is found afterwards and had no factory wording
    // before, that is when it was inserted.
    QCOMPARE(AntalPoster(tbTexter), antal + (finns && fabrik.isEmpty() ? 1 : 0));
    // After reading, the .dat file is gone and its exact contents sit in the .old file.
    QVERIFY(!QFile::exists(path));
    QCOMPARE(LasFil(HamtaKatalog(kgGlobala) + fil + ".old"), innehall);
}

// A text table from an earlier version lacks the texts added since: they
// come in with their factory wording, and a text an administrator reworded
// keeps its words.
void TestKonvertera::nyaFabrikstexterLaggsTill()
{
    // The last factory text stands for one added since the earlier version.
    const QPair<int, QString> ny = FabriksTexter().constLast();
    TPost p;
    {
        // The lock is held only for this block, while the table is edited to look like an earlier
        // one.
        const TabellSparr sparr(tbTexter);
        TaBortPoster(tbTexter, ixPrimar, QString::number(ny.first));
        QVERIFY(SokPost(tbTexter, ixPrimar, "13", p));
        p[fTexter::TextNamn] = "Egen text";
        QVERIFY(SkrivOmPost(tbTexter, ixPrimar, "13", p));
    }
    const int antal = AntalPoster(tbTexter);
    QVERIFY(UppgraderaVidStart());
    QVERIFY(SokPost(tbTexter, ixPrimar, QString::number(ny.first), p));
    QCOMPARE(p[fTexter::TextNamn], ny.second);
    QVERIFY(SokPost(tbTexter, ixPrimar, "13", p));
    QCOMPARE(p[fTexter::TextNamn], QString("Egen text"));
    // Exactly one text is added: the reworded text 13 is neither replaced nor counted again.
    QCOMPARE(AntalPoster(tbTexter), antal + 1);
}

void TestKonvertera::textdiffTidigareOldBehalls()
{
    const QString global = HamtaKatalog(kgGlobala);
    // An older textdiff.old exists, so the new contents must go to textdiff.2.old.
    QVERIFY(SkrivFil(global + "textdiff.old", "13\x01" "Tidigare"));
    QVERIFY(SkrivFil(global + "textdiff.dat", "13\x01" "Nu"));
    QVERIFY(LasTextdiff());
    QCOMPARE(HamtaText(13), QString("Nu"));
    QCOMPARE(LasFil(global + "textdiff.old"), QByteArray("13\x01" "Tidigare"));
    QCOMPARE(LasFil(global + "textdiff.2.old"), QByteArray("13\x01" "Nu"));
}

void TestKonvertera::textdiffUtanTextTabell()
{
    const QString global = HamtaKatalog(kgGlobala);
    QVERIFY(SkrivFil(global + "textdiff.dat", "13\x01" "Nu"));
    // Connections are closed so the text table file can be renamed away.
    StangAllt();
    QVERIFY(QFile::rename(global + "TEXTER.DB", global + "undan.db"));
    MeddelandeLogg logg;
    // Without the text table the step fails with one message naming textdiff.dat. It leaves
    // textdiff.dat in place with no backup, so a later start can still apply it.
    QVERIFY(!LasTextdiff());
    QCOMPARE(logg.rutor.size(), 1);
    QVERIFY(logg.rutor[0].text.contains("textdiff.dat"));
    QVERIFY(QFile::exists(global + "textdiff.dat"));
    QVERIFY(!QFile::exists(global + "textdiff.old"));
    QVERIFY(QFile::rename(global + "undan.db", global + "TEXTER.DB"));
    // The text table is back under its name and open again before the retry.
    OppnaTexter();
    // The next start applies it.
    QVERIFY(LasTextdiff());
    QCOMPARE(HamtaText(13), QString("Nu"));
}

void TestKonvertera::skapaGridpos()
{
    const QString path = HamtaKatalog(kgLokala) + "gridpos.dat";
    QFile::remove(path);
    QVERIFY(SkapaGridpos());
    const FastPost fil(LasFil(path));
    // 500 bytes: five registers of 25 four-byte widths, 100 bytes each.
    QCOMPARE(fil.storlek(), 500);
    for (int reg = 0; reg < 5; ++reg)
        for (int c = 1; c <= 25; ++c) QCOMPARE(fil.heltal(100 * reg + 4 * (c - 1)), c == 2 ? 300 : 50);
}

void TestKonvertera::gridposFinnsRedan()
{
    const QString path = HamtaKatalog(kgLokala) + "gridpos.dat";
    QVERIFY(SkrivFil(path, QByteArray(500, '\x01')));
    QVERIFY(SkapaGridpos());
    // An existing gridpos.dat is kept as it is, whatever it holds.
    QCOMPARE(LasFil(path), QByteArray(500, '\x01'));
}

void TestKonvertera::dumprader_data()
{
    QTest::addColumn<QStringList>("falt");
    QTest::addColumn<QStringList>("rader");
    // e (chr(1)) separates fields on a line, and t (chr(2)) ends a line whose record goes on to
    // the next line.
    const QChar e(1), t(2);
    const QString a250(250, 'a'), b5(5, 'b'), c300(300, 'c');
    QTest::newRow("short fields on one line") << QStringList{"A", "1", "DB"} << QStringList{QString("A") + e + "1" + e + "DB"};
    // Empty fields keep their separators, so "", "1", "" becomes chr(1), 1, chr(1).
    QTest::newRow("empty fields keep their place") << QStringList{"", "1", ""} << QStringList{e + QString("1") + e};
    // 250 characters, a separator and "bb" would make 253, so the line closes with chr(2) and "bb"
    // starts the next one.
    QTest::newRow("a field that would reach 253 starts a new line")
        << QStringList{a250, "bb"} << QStringList{a250 + t, "bb"};
    // 249 + 1 + 2 = 252 characters still fit on one line.
    QTest::newRow("252 characters stay on the line")
        << QStringList{QString(249, 'a'), "bb"} << QStringList{QString(249, 'a') + e + "bb"};
    // A field of 300 characters cannot share a line: x closes its own line, the long field stands
    // on one line, and the short field follows on another.
    QTest::newRow("a long field stands alone") << QStringList{"x", c300, b5}
                                               << QStringList{QString("x") + t, c300 + t, b5};
}

void TestKonvertera::dumprader()
{
    QFETCH(QStringList, falt);
    QFETCH(QStringList, rader);
    // The split is compared exactly, including the chr(2) at the end of each continued line.
    QCOMPARE(SkapaDumpRader(falt), rader);
    // Read back together with a second record.
    QCOMPARE(DelaDumpRader(rader + QStringList{"Z"}), (Rader{falt, {"Z"}}));
}

void TestKonvertera::psTsDirRad_data()
{
    // The old third column is split into a kind and a number of copies; the rows show which texts
    // count as a kind.
    QTest::addColumn<QString>("tredje");
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("antal");
    QTest::newRow("kind DB") << "DB" << "DB" << "1";
    QTest::newRow("kind DI") << "DI" << "DI" << "1";
    QTest::newRow("part of DBDI") << "BD" << "BD" << "1";
    // An empty old value becomes kind DB with no copies, not one copy.
    QTest::newRow("empty becomes DB with no copies") << "" << "DB" << "";
    QTest::newRow("a number is the copies") << "3" << "DB" << "3";
    QTest::newRow("a longer number") << "12" << "DB" << "12";
    // Only the upper-case kinds count, so "db" goes to the copies and the kind becomes DB.
    QTest::newRow("lower case is no kind") << "db" << "DB" << "db";
}

void TestKonvertera::psTsDirRad()
{
    QFETCH(QString, tredje);
    QFETCH(QString, typ);
    QFETCH(QString, antal);
    // A one-row table in the old three-column layout; the upgrade must add the fourth field.
    SkapaGammalTabell(tbPsTsDir, {"PsId VARCHAR(15)", "TsId VARCHAR(10)", "Typ VARCHAR(4)"}, {{"ANNA", "7", tredje}});
    MeddelandeLogg logg;
    QVERIFY(UppgraderaPsTsDir());
    QCOMPARE(logg.rutor.size(), 0);
    QCOMPARE(NyaRader(tbPsTsDir), (Rader{{"ANNA", "7", typ, antal}}));
}

void TestKonvertera::uppgraderaPsTsDir()
{
    const Rader gamla{{"ANNA", "1", "DB"}, {"BERTIL", "1", "DI"}, {"CESAR", "2", ""}, {"DAVID", "3", "3"}};
    SkapaGammalTabell(tbPsTsDir, {"PsId VARCHAR(15)", "TsId VARCHAR(10)", "Typ VARCHAR(4)"}, gamla);
    const QString path = Tabellfil(tbPsTsDir);
    MeddelandeLogg logg;
    QVERIFY(UppgraderaPsTsDir());
    QCOMPARE(logg.rutor.size(), 0);
    // The upgraded file declares four columns.
    QCOMPARE(Typer(path, tbPsTsDir).size(), 4);
    QCOMPARE(NyaRader(tbPsTsDir), (Rader{{"ANNA", "1", "DB", "1"},
                                  {"BERTIL", "1", "DI", "1"},
                                  {"CESAR", "2", "DB", ""},
                                  {"DAVID", "3", "DB", "3"}}));
    // The secondary index works on the new file.
    TPost p;
    // Finding DAVID through the secondary index shows that the index was built on the new file as
    // well.
    QVERIFY(SokPost(tbPsTsDir, ixSekundar, Nyckel("3", "DAVID"), p));
    // The original table file is kept under .old with its rows unchanged.
    QCOMPARE(GamlaRader(path + ".old", tbPsTsDir), gamla);
    bool ok = false;
    // The old rows are also dumped to PsTsDir.bak in the local directory, in the dump-line format
    // that DelaDumpRader reads.
    QCOMPARE(DelaDumpRader(LasAnsiRader(HamtaKatalog(kgLokala) + "PsTsDir.bak", &ok)), gamla);
    QVERIFY(ok);
    // No uppgradering entry is left in the global directory after success.
    QVERIFY(!QFileInfo::exists(HamtaKatalog(kgGlobala) + "uppgradering"));
    // The next start finds it current.
    StangAllt();
    // The bytes after the first upgrade are read with every connection closed, so the rerun can be
    // compared exactly.
    const QByteArray efter = LasFil(path);
    OppnaTexter();
    QVERIFY(UppgraderaPsTsDir());
    StangAllt();
    QCOMPARE(LasFil(path), efter);
    QVERIFY(!QFile::exists(path + ".2.old"));
}

void TestKonvertera::uppgraderaLunHtml()
{
    // The long text mixes CR LF, a bare LF, two characters missing from Windows-1252 and the euro
    // sign, which it does hold.
    const QString lang = QString::fromUtf8("<html>\r\n<body>\nŐ 中 €\n");
    const Rader gamla{{"definfo", "Ramen", lang}, {"avslut", "Slutet", "</body>"}};
    SkapaGammalTabell(tbHTML, {"Namn VARCHAR(15)", "Beskrivning VARCHAR(100)", "HtmlText TEXT"}, gamla);
    // The language of the new rows comes from text txSprakkod, which is S in the test
    // installation.
    const QString sprak = HamtaText(txSprakkod);
    QCOMPARE(sprak, QString("S"));
    MeddelandeLogg logg;
    QVERIFY(UppgraderaLunHtml());
    QCOMPARE(logg.rutor.size(), 0);
    // Every character of the old rows arrives, whatever the dump can hold.
    QCOMPARE(NyaRader(tbHTML), (Rader{{"avslut", "P", sprak, "Slutet", "</body>"},
                                  {"avslut", "T", sprak, "Slutet", "</body>"},
                                  {"definfo", "P", sprak, "Ramen", lang},
                                  {"definfo", "T", sprak, "Ramen", lang}}));
    QCOMPARE(GamlaRader(Tabellfil(tbHTML) + ".old", tbHTML), gamla);
    bool ok = false;
    const QStringList dump = LasAnsiRader(HamtaKatalog(kgLokala) + "HTMLInfo.bak", &ok);
    QVERIFY(ok);
    QCOMPARE(dump.size(), 2);
    // In the dump, CR becomes chr(4) and LF chr(3), and the two characters the code page lacks
    // become "?", while the euro sign survives.
    QCOMPARE(dump[0], QString("definfo\x01Ramen\x01<html>\x04\x03<body>\x03? ? \u20ac\x03"));
    QCOMPARE(dump[1], QString("avslut\x01Slutet\x01</body>"));
}

void TestKonvertera::uppgraderaUrl()
{
    const Rader gamla{{"TS", "1", "U", "1", "http://tidskrift.se"}, {"PS", "ANNA", "M", "2", "anna@orby.se"}};
    SkapaGammalTabell(tbURL, {"Agare VARCHAR(2)", "Id VARCHAR(15)", "Typ VARCHAR(1)", "Nr INT", "Adress VARCHAR(100)",
                           "PRIMARY KEY (Agare, Id, Typ, Nr)"},
                      gamla);
    const QString path = Tabellfil(tbURL);
    // The old address column is declared as VARCHAR(100).
    QCOMPARE(Typer(path, tbURL).value(4), QString("VARCHAR(100)"));
    MeddelandeLogg logg;
    QVERIFY(UppgraderaVidStart());
    QCOMPARE(logg.rutor.size(), 0);
    // After UppgraderaVidStart, the address column is declared as VARCHAR(250) while every row
    // keeps its values.
    QCOMPARE(Typer(path, tbURL).value(4), QString("VARCHAR(250)"));
    // Primary key order puts the PS row before the TS row.
    QCOMPARE(NyaRader(tbURL), (Rader{gamla[1], gamla[0]}));
    QCOMPARE(GamlaRader(path + ".old", tbURL), gamla);
    // The .old file keeps the narrow declaration, so it is the untouched original.
    QCOMPARE(Typer(path + ".old", tbURL).value(4), QString("VARCHAR(100)"));
    QCOMPARE(LasAnsiRader(HamtaKatalog(kgLokala) + "URL.bak"),
             (QStringList{"TS\x01" "1\x01U\x01" "1\x01http://tidskrift.se", "PS\x01" "ANNA\x01M\x01" "2\x01" "anna@orby.se"}));
}

void TestKonvertera::likaRaderBlirEn()
{
    // A table without a key may hold one row twice; the copy adds nothing.
    const QStringList rad{"definfo", "Ramen", "<html>"};
    // Both rows are identical; the upgrade must still succeed.
    SkapaGammalTabell(tbHTML, {"Namn VARCHAR(15)", "Beskrivning VARCHAR(100)", "HtmlText TEXT"}, {rad, rad});
    MeddelandeLogg logg;
    QVERIFY(UppgraderaLunHtml());
    QCOMPARE(logg.rutor.size(), 0);
    // The duplicate yields a single P row and a single T row.
    QCOMPARE(NyaRader(tbHTML),
             (Rader{{"definfo", "P", "S", "Ramen", "<html>"}, {"definfo", "T", "S", "Ramen", "<html>"}}));
    // The original file still holds both copies.
    QCOMPARE(GamlaRader(Tabellfil(tbHTML) + ".old", tbHTML), (Rader{rad, rad}));
}

void TestKonvertera::misslyckadUppgradering_data()
{
    QTest::addColumn<int>("tabell");
    QTest::addColumn<QStringList>("kolumner");
    QTest::addColumn<Rader>("rader");
    // orsak is a piece of text the failure message must contain next to the table's file name.
    QTest::addColumn<QString>("orsak");
    QTest::newRow("distribution table of two fields")
        << int(tbPsTsDir) << QStringList{"PsId VARCHAR(15)", "TsId VARCHAR(10)"} << Rader{{"ANNA", "1"}} << "2 fält";
    // The second old row, "3", becomes kind DB with 3 copies and so meets the first row on the key
    // ANNA/1/DB.
    QTest::newRow("two rows meet on one key")
        << int(tbPsTsDir) << QStringList{"PsId VARCHAR(15)", "TsId VARCHAR(10)", "Typ VARCHAR(4)"}
        << Rader{{"ANNA", "1", "DB"}, {"ANNA", "1", "3"}} << "ANNA/1/DB";
    QTest::newRow("copies too long for the new field")
        << int(tbPsTsDir) << QStringList{"PsId VARCHAR(15)", "TsId VARCHAR(10)", "Typ VARCHAR(10)"}
        << Rader{{"ANNA", "1", "12345"}} << "12345";
    QTest::newRow("intranet texts of four fields")
        << int(tbHTML)
        << QStringList{"Namn VARCHAR(15)", "Version VARCHAR(1)", "Beskrivning VARCHAR(100)", "HtmlText TEXT"}
        << Rader{{"definfo", "P", "Ramen", "<html>"}} << "4 fält";
    // The name has 16 characters, one more than the Namn VARCHAR(15) the other rows declare.
    QTest::newRow("intranet text name too long")
        << int(tbHTML) << QStringList{"Namn VARCHAR(20)", "Beskrivning VARCHAR(100)", "HtmlText TEXT"}
        << Rader{{"sexton_tecken_xx", "B", "T"}} << "sexton_tecken_xx";
    QTest::newRow("address table without its address field")
        << int(tbURL) << QStringList{"Agare VARCHAR(2)", "Id VARCHAR(15)", "Typ VARCHAR(1)", "Nr INT"}
        << Rader{{"TS", "1", "U", "1"}} << "4 fält";
    // Empty columns make the test build a file holding only an unrelated table; the message must
    // then name PSTSDIR.
    QTest::newRow("a file without the table")
        << int(tbPsTsDir) << QStringList{} << Rader{} << "PSTSDIR";
}

void TestKonvertera::misslyckadUppgradering()
{
    QFETCH(int, tabell);
    QFETCH(QStringList, kolumner);
    QFETCH(Rader, rader);
    QFETCH(QString, orsak);
    // The file gets just a table named annan, so the expected table is absent.
    if (kolumner.isEmpty()) {
        StangAllt();
        QFile::remove(Tabellfil(tabell));
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(Tabellfil(tabell).toUtf8().constData(), &db), SQLITE_OK);
        Utfor(db, "CREATE TABLE annan (x)");
        sqlite3_close(db);
        OppnaTexter();
    } else {
        SkapaGammalTabell(tabell, kolumner, rader);
    }
    // Every file of the installation is captured before the attempt.
    const auto fore = Ogonblick(inst->rot());
    MeddelandeLogg logg;
    // Each table is upgraded by its own step, and that step must report failure.
    QVERIFY(!(tabell == tbPsTsDir ? UppgraderaPsTsDir()
              : tabell == tbHTML  ? UppgraderaLunHtml()
                                  : UppgraderaVidStart()));
    QCOMPARE(logg.rutor.size(), 1);
    const QString fil = QString::fromLatin1(HamtaTabellDef(tabell)->fil);
    QVERIFY2(logg.rutor[0].text.contains(fil) && logg.rutor[0].text.contains(orsak),
             qPrintable(logg.rutor[0].text));
    QCOMPARE(logg.rutor[0].flaggor & 0xf0, int(MB_ICONSTOP));
    // A failed upgrade leaves every file byte for byte as it was: no backup, no dump, no partial
    // table.
    QCOMPARE(Ogonblick(inst->rot()), fore);
}

void TestKonvertera::andraStartEfterMisslyckande()
{
    const Rader gamla{{"definfo", "Ramen", "<html>"}};
    SkapaGammalTabell(tbHTML, {"Namn VARCHAR(15)", "Beskrivning VARCHAR(100)", "HtmlText TEXT"}, gamla);
    const QString path = Tabellfil(tbHTML);
    // A backup that an earlier version left behind.
    StangAllt();
    // The earlier backup is written with the connections closed, alongside a copy of the table's
    // bytes.
    QVERIFY(SkrivFil(path + ".old", "tidigare original"));
    const QByteArray original = LasFil(path);
    OppnaTexter();

    // The first start cannot find the default language.
    QCOMPARE(TaBortPoster(tbTexter, ixPrimar, "219"), 1);
    MeddelandeLogg logg;
    QVERIFY(!UppgraderaLunHtml());
    QCOMPARE(logg.rutor.size(), 1);
    // The failure message names the missing text number.
    QVERIFY(logg.rutor[0].text.contains("219"));
    StangAllt();
    // The failed attempt left the table file as it was and made no second backup.
    QCOMPARE(LasFil(path), original);
    QVERIFY(!QFile::exists(path + ".2.old"));
    OppnaTexter();

    // The next start, with the text back, upgrades and keeps both originals.
    TPost p;
    p[fTexter::TextNr] = "219";
    p[fTexter::TextNamn] = "S";
    // Text 219 comes back with the value S, the language the new rows will carry.
    LaggTillPost(tbTexter, p);
    QVERIFY(UppgraderaLunHtml());
    // The count is still 1: the successful second start adds no message.
    QCOMPARE(logg.rutor.size(), 1);
    QCOMPARE(NyaRader(tbHTML).size(), 2);
    StangAllt();
    // The earlier version's backup stays in .old, and this upgrade's original goes to .2.old.
    QCOMPARE(LasFil(path + ".old"), QByteArray("tidigare original"));
    OppnaTexter();
    QCOMPARE(GamlaRader(path + ".2.old", tbHTML), gamla);
}

void TestKonvertera::nyInstallationOforandrad()
{
    const QString gridpos = HamtaKatalog(kgLokala) + "gridpos.dat";
    // gridpos.dat may be missing from a new installation; if so, the steps may create it.
    const bool gridposFanns = QFile::exists(gridpos);
    const auto fore = Ogonblick(inst->rot());
    MeddelandeLogg logg;
    QVERIFY(AllaSteg());
    QCOMPARE(logg.rutor.size(), 0);
    auto efter = Ogonblick(inst->rot());
    // take removes the created gridpos.dat from the map, so only that file may differ, and it must
    // have 500 bytes.
    if (!gridposFanns) QCOMPARE(efter.take(gridpos).size(), 500);
    // Comparing the keys first shows any file that was added or removed before the contents are
    // compared.
    QCOMPARE(efter.keys(), fore.keys());
    QCOMPARE(efter, fore);
    // A second run starts from the state after the first and must change nothing, gridpos.dat
    // included.
    const auto andra = Ogonblick(inst->rot());
    QVERIFY(AllaSteg());
    QCOMPARE(Ogonblick(inst->rot()), andra);
}

// Runs the tests without a GUI application object. The moc include below supplies the Q_OBJECT
// code of the class declared in this file.
QTEST_GUILESS_MAIN(TestKonvertera)
#include "tst_konvertera.moc"

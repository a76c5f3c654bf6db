/*
 * Tests the table engine Tabell against SQLite files that a second connection writes, reads or
 * locks, the way another program would. The helpers in the anonymous namespace build files with
 * raw SQL. They also compute the expected title order with one ORDER BY statement, and they probe
 * whether a write lock can be taken. init gives every test run a fresh temporary directory, so no
 * file carries over from one data row to the next. The slots cover refusing files of another shape
 * without altering them, reading accepted shapes, the rules of posting, and numbers in integer
 * fields. They also cover the SVENSKA comparison, walks over the title index across read-ahead
 * refills, damaged indexes, changes made during a walk, bookmarks to deleted rows, and filtered
 * selections.
 */
#include "core/data/tabellmotor.h"
#include "core/data/tabellnamn.h"
#include "tests/fixtures/skadatindex.h"
#include "tests/fixtures/testinstallation.h"

#include <QCryptographicHash>
#include <QtTest>
#include <algorithm>
#include <numeric>
#include <sqlite3.h>

// Lets QTest::addColumn and QFETCH carry a list of conditions as a column of a data table in
// urvalFiltrerarISQLite.
Q_DECLARE_METATYPE(std::vector<Radvillkor>)

namespace {

// The result of HamtaTabellDef is dereferenced unchecked, so these shorthands rely on each table
// constant being in the catalogue.
const TabellDef &Texter()
{
    return *HamtaTabellDef(tbTexter);
}

const TabellDef &Tidskrifter()
{
    return *HamtaTabellDef(tbTsReg);
}

const TabellDef &Adresser()
{
    return *HamtaTabellDef(tbURL);
}

const TabellDef &Anmarkningar()
{
    return *HamtaTabellDef(tbTsAnm);
}

// Plain concatenation, so katalog must already end in a separator, as init makes it.
QString Fil(const QString &katalog, const TabellDef &def)
{
    return katalog + QString::fromLatin1(def.fil);
}

// SHA-1 of the whole file, used to prove that a refused open or create left its bytes as they
// were; a file that cannot be opened gives an empty array.
QByteArray Hash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

// Runs statements on the file through a connection of its own, as another
// program would.
void KorRaa(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    // Tables and indexes declared with COLLATE SVENSKA need the collation registered on this
    // connection too; without it, SQLite rejects statements that must use them.
    sqlite3_create_collation(db, "SVENSKA", SQLITE_UTF8, nullptr, JamforNamnUtf8);
    char *err = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    // The message is copied before sqlite3_free releases it; with no message it is empty.
    const QString m = QString::fromUtf8(err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
    // Checked only after the connection is closed, so a failing statement still releases the file.
    QVERIFY2(rc == SQLITE_OK, qPrintable(m));
}

// Counts rows on a read-only connection; -1 when the statement cannot be prepared or gives no row,
// for example when the table is absent. The table name goes into the SQL unquoted.
int AntalRader(const QString &path, const QString &tabell)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(db, ("SELECT count(*) FROM " + tabell).toUtf8().constData(), -1, &st, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

// The catalogue's columns of a table, as text, with some left out or renamed.
QString Kolumner(const TabellDef &def, const QMap<QString, QString> &andra = {})
{
    // Only names are listed, with no declared types. `andra` maps a catalogue name to a new one,
    // and an empty new name drops the column. For example, {{"Titel", ""}} gives every TSREG
    // column but Titel, which is the 24-of-25 case the first rejection row expects.
    QStringList k;
    for (const FaltDef &f : def.falt) {
        const QString namn = QString::fromLatin1(f.namn);
        // A name missing from the map stands for itself.
        const QString ny = andra.value(namn, namn);
        if (!ny.isEmpty()) k << '"' + ny + '"';
    }
    return k.join(", ");
}

// Returns the text of a TabellFel thrown by `arbete`, or an empty string when nothing is thrown;
// exceptions of any other type pass through to the test.
QString Fel(const std::function<void()> &arbete)
{
    try {
        arbete();
    } catch (const TabellFel &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// A journal file with these keys and titles, inserted out of order so that
// rowids follow neither. A null title is NULL in the file, which only a file
// written by another program, without the NOT NULL of the catalogue, holds.
void SkapaTidskrifter(const QString &katalog, const QStringList &ids, const QStringList &titlar)
{
    const QString path = Fil(katalog, Tidskrifter());
    QString sql;
    // The engine's skapaFil would make Titel NOT NULL, so a NULL title needs a table and a title
    // index written by hand, with the same SVENSKA ordering the engine's ixTitel is walked on.
    if (std::any_of(titlar.begin(), titlar.end(), [](const QString &t) { return t.isNull(); }))
        sql = "CREATE TABLE TSREG (" + Kolumner(Tidskrifter()) + ", PRIMARY KEY (TsId));"
              "CREATE INDEX ixTitel ON TSREG (Titel COLLATE SVENSKA, TsId COLLATE SVENSKA);";
    else
        Tabell::skapaFil(Tidskrifter(), katalog);
    // A null QString becomes SQL NULL, while QString("") becomes the empty literal '', so NULL and
    // empty titles stay distinct in the file; single quotes are doubled.
    const auto literal = [](QString v) { return v.isNull() ? QString("NULL") : "'" + v.replace('\'', "''") + "'"; };
    // One transaction, so the hundreds of inserts commit once.
    sql += "BEGIN;";
    const qsizetype n = ids.size();
    for (qsizetype k = 0; k < n; ++k) {
        // Multiplying by a number coprime to n permutes 0..n-1. With n = 600, 7919 mod 600 is 119,
        // so k = 1, 2, 3 insert rows 119, 238 and 357. With n = 0 the loop never runs, so there is
        // no modulo by zero.
        const qsizetype i = k * 7919 % n;  // 7919 is prime: every row once
        sql += "INSERT INTO TSREG (TsId, Titel) VALUES (" + literal(ids[i]) + ", " + literal(titlar[i]) + ");";
    }
    KorRaa(path, sql + "COMMIT;");
}

// The keys in the order of the title index, as one statement gives them.
QStringList Titelordning(const QString &katalog)
{
    sqlite3 *db = nullptr;
    // Read-only, yet the collation is still registered because the ORDER BY uses it.
    sqlite3_open_v2(Fil(katalog, Tidskrifter()).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_create_collation(db, "SVENSKA", SQLITE_UTF8, nullptr, JamforNamnUtf8);
    sqlite3_stmt *st = nullptr;
    QStringList ids;
    // rowid breaks ties that remain equal under the collation. SQLite sorts NULL titles before
    // every text, so rows with a NULL title come first.
    if (sqlite3_prepare_v2(db, "SELECT TsId FROM TSREG ORDER BY Titel COLLATE SVENSKA, TsId COLLATE SVENSKA, rowid",
                           -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            ids << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ids;
}

// Whether another program can write the file at once: no statement of ours
// holds its read lock.
bool KanSkrivas(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    // With no busy timeout, a lock held by any other connection makes BEGIN EXCLUSIVE fail at once
    // instead of waiting, so the result shows whether the engine left a read open on the file.
    sqlite3_busy_timeout(db, 0);
    const int rc = sqlite3_exec(db, "BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

// The journal table of `katalog`, open on its title index.
void OppnaPaTitel(Tabell &t, const QString &katalog)
{
    // The directory is set before the table is opened, and the index is chosen once it is open.
    t.sattKatalog(katalog);
    t.oppna();
    t.sattIndex("ixTitel");
}

// The keys of a walk forward from the first row to the end.
QStringList VandraFramat(Tabell &t, int max)
{
    QStringList ids;
    // The walk stops when there is no row, at eof, or once more than `max` keys are collected. A
    // walk longer than expected therefore ends with max + 1 keys and fails the comparison instead
    // of running forever; with max = 600, at most 601 keys come back.
    for (t.forsta(); t.harRad() && !t.eof() && ids.size() <= max; t.nasta()) ids << t.falt(fTsReg::TsId);
    return ids;
}

// A row of a data table: `antal` journals, journal i with the title titel(i)
// and the key id(i).
void NyaTidskrifter(const char *namn, int antal, const std::function<QString(int)> &titel,
                    const std::function<QString(int)> &id = [](int i) { return QString::asprintf("T%04d", i); })
{
    // The default key is T plus four digits, so journal 7 gets T0007; the data row has the columns
    // ids and titlar.
    QStringList ids, titlar;
    for (int i = 0; i < antal; ++i) {
        ids << id(i);
        titlar << titel(i);
    }
    QTest::newRow(namn) << ids << titlar;
}


const TabellDef &Ankomster()
{
    return *HamtaTabellDef(tbAnKom);
}

// Arrival rows of two journals with dates and statuses padded, empty, NULL
// and with Swedish letters, in a file another program made without the
// engine's NOT NULL.
void SkapaAnkomster(const QString &katalog)
{
    QStringList kolumner;
    // Column names only, so no value is checked against NOT NULL or a type.
    for (const FaltDef &f : Ankomster().falt) kolumner << QString::fromLatin1(f.namn);
    // SQLite's char() builds characters from code points, here a tab, the white space of the
    // wide-space row, and padding around dates and statuses. Key A has rows 1 to 7; AB holds a row
    // so that a match on the key as a prefix would show; B and D hold rows for the keyless and
    // wide-space rows.
    KorRaa(Fil(katalog, Ankomster()),
           "CREATE TABLE TSANKOM (" + kolumner.join(", ") + ", PRIMARY KEY (TsId, RadNr)); "
           "INSERT INTO TSANKOM (TsId, RadNr, AnkDatum, Status, BevText) VALUES "
           "('A', 1, '20240101', '0', 'Åsa'), ('A', 2, ' 20240215 ', '0 ', 'Bo'), "
           "('A', 3, NULL, NULL, NULL), ('A', 4, '', '2', ''), ('A', 5, '20240301', '0', 'Örjan'), "
           "('A', 6, '20231231', char(9) || '0', 'ärlig'), ('A', 7, '2024' || char(9), '1', 'Åke'), "
           "('B', 1, '20240101', '0', 'Östen'), ('AB', 1, '20240101', '0', 'Per'), "
           "('D', 1, char(160) || '20240110' || char(12288), char(8239) || '0', 'Ärende'), "
           "('D', 2, '20240110', '0', 'Äre')");
}

// Collects each row as key plus row number: TsId A with RadNr 3 gives "A3". The callback returns
// true every time.
QStringList Urval(Tabell &t, const QStringList &nyckel, const std::vector<Radvillkor> &villkor)
{
    QStringList rader;
    t.gaIgenomUrval(nyckel, villkor, [&] {
        rader << t.falt(fAnKom::TsId) + t.falt(fAnKom::RadNr);
        return true;
    });
    return rader;
}

}  // namespace

// One QTemporaryDir per run keeps the files of different data rows apart.
class TestTabellmotor : public QObject {
    Q_OBJECT
private slots:
    void init();
    void filAvAnnanFormVagras_data();
    void filAvAnnanFormVagras();
    void godkandForm_data();
    void godkandForm();
    void kolumnBorttagenUnderOppenLasesInteSomNamn();
    void skapaFilPaAnnanFormVagras();
    void postaUtanPostAttSkrivaVagras_data();
    void postaUtanPostAttSkrivaVagras();
    void talIHeltalsfaltLasesSomTal_data();
    void talIHeltalsfaltLasesSomTal();
    void namnjamforelseSomSQLiteKallarDen_data();
    void namnjamforelseSomSQLiteKallarDen();
    void vandringINamnordning_data();
    void vandringINamnordning();
    void skadatNamnindexStopparVandringen_data();
    void skadatNamnindexStopparVandringen();
    void vandringFramOchTillbaka_data();
    void vandringFramOchTillbaka();
    void andringUnderVandring_data();
    void andringUnderVandring();
    void borttagetBokmarkeINamnordning_data();
    void borttagetBokmarkeINamnordning();
    void urvalFiltrerarISQLite_data();
    void urvalFiltrerarISQLite();
    void urvalPaHeltalsfaltVagras();
    void urvalNarAnnanAndrarRader();

private:
    // Replacing the pointer in init deletes the previous QTemporaryDir, which removes its
    // directory.
    std::unique_ptr<QTemporaryDir> tmp;
    QString katalog;
};

// QtTest calls this before every run of a test function, each data row included.
void TestTabellmotor::init()
{
    tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(tmp->isValid());
    // The trailing '/' is what Fil and the helpers concatenate onto.
    katalog = tmp->path() + '/';
}

void TestTabellmotor::filAvAnnanFormVagras_data()
{
    QTest::addColumn<int>("tabell");
    QTest::addColumn<QString>("sql");
    // The bytes column is used only when sql is empty; the empty-file row has both empty, so the
    // file is written with no bytes.
    QTest::addColumn<QByteArray>("bytes");  // the file's bytes when there is no sql
    // orsak is a part of the message that the refusal must contain.
    QTest::addColumn<QString>("orsak");
    QTest::newRow("journal table without its title column")
        << int(tbTsReg) << "CREATE TABLE TSREG (" + Kolumner(Tidskrifter(), {{"Titel", ""}}) + ");"
               "INSERT INTO TSREG (TsId) VALUES ('1');"
        << QByteArray() << "24 fält i stället för 25";
    QTest::newRow("title column renamed")
        << int(tbTsReg) << "CREATE TABLE TSREG (" + Kolumner(Tidskrifter(), {{"Titel", "Namn"}}) + ");"
        << QByteArray() << "heter Namn i stället för Titel";
    QTest::newRow("texts table without its text column")
        << int(tbTexter) << QString("CREATE TABLE TEXTER (TextNr INT PRIMARY KEY); INSERT INTO TEXTER VALUES (510);")
        << QByteArray() << "1 fält i stället för 2";
    QTest::newRow("one column too many")
        << int(tbTexter) << QString("CREATE TABLE TEXTER (TextNr INT, TextNamn VARCHAR(255), Extra TEXT);")
        << QByteArray() << "3 fält i stället för 2";
    QTest::newRow("columns in another order")
        << int(tbTexter) << QString("CREATE TABLE TEXTER (TextNamn VARCHAR(255), TextNr INT);")
        << QByteArray() << "heter TextNamn i stället för TextNr";
    QTest::newRow("another table in the file")
        << int(tbTexter) << QString("CREATE TABLE annan (TextNr INT, TextNamn VARCHAR(255));")
        << QByteArray() << "ingen tabell TEXTER";
    QTest::newRow("database without tables")
        << int(tbTexter) << QString("CREATE TABLE x (y); DROP TABLE x;") << QByteArray() << "ingen tabell TEXTER";
    QTest::newRow("empty file") << int(tbTexter) << QString() << QByteArray() << "ingen tabell TEXTER";
    QTest::newRow("garbage bytes")
        << int(tbTexter) << QString() << QByteArray("not a table file at all\n").repeated(200) << "kan inte öppnas";
}

void TestTabellmotor::filAvAnnanFormVagras()
{
    QFETCH(int, tabell);
    QFETCH(QString, sql);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, orsak);
    const TabellDef &def = *HamtaTabellDef(tabell);
    const QString path = Fil(katalog, def);
    if (sql.isEmpty())
        SkrivBytes(path, bytes);
    else
        KorRaa(path, sql);
    // The hash is taken after the file is written and before the engine sees it.
    const QByteArray fore = Hash(path);

    Tabell t(def);
    t.sattKatalog(katalog);
    const QString fel = Fel([&] { t.oppna(); });
    QVERIFY2(fel.contains(orsak), qPrintable(fel));
    // The message must also name the file and its directory, not only the reason.
    QVERIFY2(fel.contains(QString::fromLatin1(def.fil)) && fel.contains(katalog), qPrintable(fel));
    QVERIFY(!t.oppen());
    // The file's bytes must be unchanged, and no rollback journal may be left beside it.
    QCOMPARE(Hash(path), fore);
    QVERIFY(!QFile::exists(path + "-journal"));
}

void TestTabellmotor::godkandForm_data()
{
    QTest::addColumn<int>("tabell");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("rad");
    QTest::newRow("made from the catalogue") << int(tbTexter) << QString() << QStringList{"510", "Fel"};
    // Both the table name and the column names differ from the catalogue only in case.
    QTest::newRow("column names in other case")
        << int(tbTexter) << QString("CREATE TABLE texter (textnr INT PRIMARY KEY, TEXTNAMN VARCHAR(255));")
        << QStringList{"510", "Fel"};
    // The start-up upgrade finds and widens such a field; until then it reads.
    QTest::newRow("address field declared shorter")
        << int(tbURL) << "CREATE TABLE url (" + Kolumner(Adresser()).replace("\"Adress\"", "\"Adress\" VARCHAR(100)") + ");"
        << QStringList{"TS", "1", "U", "1", "http://tidskrift.se"};
}

void TestTabellmotor::godkandForm()
{
    QFETCH(int, tabell);
    QFETCH(QString, sql);
    QFETCH(QStringList, rad);
    const TabellDef &def = *HamtaTabellDef(tabell);
    // With no SQL, the engine itself creates the file; otherwise the hand-written table is used.
    const QString path = Fil(katalog, def);
    if (sql.isEmpty())
        Tabell::skapaFil(def, katalog);
    else
        KorRaa(path, sql);
    QStringList varden;
    for (const QString &v : rad) varden << "'" + v + "'";
    // Every value is inserted as a quoted text literal, in the column order of the table.
    KorRaa(path, "INSERT INTO \"" + Tabell::tabellNamn(def) + "\" VALUES (" + varden.join(", ") + ")");

    Tabell t(def);
    t.sattKatalog(katalog);
    t.oppna();
    QVERIFY(t.harRad());
    // Fields are numbered from 1, so field i + 1 holds the i-th value of the row.
    for (int i = 0; i < rad.size(); ++i) QCOMPARE(t.falt(i + 1), rad[i]);
}

void TestTabellmotor::kolumnBorttagenUnderOppenLasesInteSomNamn()
{
    Tabell::skapaFil(Tidskrifter(), katalog);
    const QString path = Fil(katalog, Tidskrifter());
    // The file is made by the engine, so the column F25 exists until another connection drops it.
    KorRaa(path, "INSERT INTO TSREG (TsId, Titel, F25) VALUES ('1', 'Nature', 'fri text')");
    Tabell t(Tidskrifter());
    t.sattKatalog(katalog);
    t.oppna();
    QCOMPARE(t.falt(fTsReg::F25), QString("fri text"));
    // Another program takes the column away while the table is open.
    KorRaa(path, "ALTER TABLE TSREG DROP COLUMN F25");
    // The next read after the drop must fail and name the missing column.
    const QString fel = Fel([&] { t.forsta(); });
    QVERIFY2(fel.contains("F25"), qPrintable(fel));
    // The field must not read back as the column's own name, which is the value SQLite gives for a
    // double-quoted name that matches no column.
    QVERIFY(t.falt(fTsReg::F25) != QString("F25"));
}

void TestTabellmotor::skapaFilPaAnnanFormVagras()
{
    const QString path = Fil(katalog, Texter());
    // The table has the right name but a column Text where the catalogue has TextNamn.
    KorRaa(path, "CREATE TABLE TEXTER (TextNr INT PRIMARY KEY, Text VARCHAR(255))");
    const QByteArray fore = Hash(path);
    // Creating must refuse the existing file, naming it and the expected column, and leave its
    // bytes unchanged.
    const QString fel = Fel([&] { Tabell::skapaFil(Texter(), katalog); });
    QVERIFY2(fel.contains("TEXTER.DB") && fel.contains("TextNamn"), qPrintable(fel));
    QCOMPARE(Hash(path), fore);
}

void TestTabellmotor::postaUtanPostAttSkrivaVagras_data()
{
    QTest::addColumn<QStringList>("steg");
    QTest::addColumn<QString>("orsak");
    // Each row ends in a state with nothing left to post; only the last leaves the table closed,
    // and so expects a different reason.
    QTest::newRow("nothing inserted or edited") << QStringList{} << "ingen post att spara";
    QTest::newRow("insert, then the table closed and opened")
        << QStringList{"infoga", "satt", "stang", "oppna"} << "ingen post att spara";
    QTest::newRow("edit, then the table closed and opened")
        << QStringList{"redigera", "satt", "stang", "oppna"} << "ingen post att spara";
    QTest::newRow("insert cancelled") << QStringList{"infoga", "satt", "avbryt"} << "ingen post att spara";
    QTest::newRow("posted twice") << QStringList{"infoga", "satt", "posta"} << "ingen post att spara";
    QTest::newRow("insert, then the table closed")
        << QStringList{"infoga", "satt", "stang"} << "inte öppen";
}

void TestTabellmotor::postaUtanPostAttSkrivaVagras()
{
    QFETCH(QStringList, steg);
    QFETCH(QString, orsak);
    Tabell::skapaFil(Texter(), katalog);
    KorRaa(Fil(katalog, Texter()), "INSERT INTO TEXTER VALUES (510, 'Fel')");
    Tabell t(Texter());
    t.sattKatalog(katalog);
    t.oppna();
    // Inserted keys start at 601, so they never collide with row 510.
    int nummer = 600;
    for (const QString &s : steg) {
        if (s == "infoga") {
            t.infoga();
            t.sattFalt(fTexter::TextNr, QString::number(++nummer));
        } else if (s == "redigera") {
            QVERIFY(t.sokNyckel({"510"}));
            t.redigera();
        } else if (s == "satt") {
            t.sattFalt(fTexter::TextNamn, "ändrad");
        } else if (s == "stang") {
            t.stang();
        } else if (s == "oppna") {
            t.oppna();
        } else if (s == "avbryt") {
            t.avbryt();
        } else if (s == "posta") {
            t.posta();
        }
    }
    const QString path = Fil(katalog, Texter());
    // The count is taken before the refused posta, to show that no row was added.
    const int fore = AntalRader(path, "TEXTER");
    const QString fel = Fel([&] { t.posta(); });
    QVERIFY2(fel.contains(orsak), qPrintable(fel));
    QVERIFY(fel.contains("TEXTER.DB"));
    QCOMPARE(AntalRader(path, "TEXTER"), fore);
    // Reopening, which the closed-table row needs, then finding 510 unchanged shows that neither
    // an edit nor an insert reached the file.
    t.oppna();
    QVERIFY(t.sokNyckel({"510"}));
    QCOMPARE(t.falt(fTexter::TextNamn), QString("Fel"));
}

void TestTabellmotor::talIHeltalsfaltLasesSomTal_data()
{
    // The value goes into the SQL unquoted, so only the last row stores text; the others are
    // stored as SQLite numbers.
    QTest::addColumn<QString>("varde");  // as another program writes it into an integer field
    QTest::addColumn<QString>("text");
    QTest::newRow("an integer") << "7" << "7";
    QTest::newRow("a fraction stays a fraction") << "2.5" << "2.5";
    QTest::newRow("a whole real is an integer") << "3.0" << "3";
    // 1e20 is beyond a 64-bit integer, so it stays a real and is expected as 1e+20.
    QTest::newRow("too large for an integer") << "1e20" << "1e+20";
    QTest::newRow("text that is no number") << "'tre'" << "tre";
}

// A row reads the same whether a walk reaches it or a search does.
void TestTabellmotor::talIHeltalsfaltLasesSomTal()
{
    QFETCH(QString, varde);
    QFETCH(QString, text);
    Tabell::skapaFil(Anmarkningar(), katalog);
    // Row ('7', 0) sorts before the row under test, so the walk starts on it and must take one
    // step to reach the other.
    KorRaa(Fil(katalog, Anmarkningar()), "INSERT INTO TSANM VALUES ('7', 0, 'före');"
                                         "INSERT INTO TSANM VALUES ('7', " + varde + ", 'rad')");
    Tabell t(Anmarkningar());
    t.sattKatalog(katalog);
    t.oppna();
    QCOMPARE(t.falt(fTsAnm::RadText), QString("före"));
    t.nasta();
    QVERIFY(!t.eof());
    QCOMPARE(t.falt(fTsAnm::RadNr), text);
    QCOMPARE(t.falt(fTsAnm::RadText), QString("rad"));
    t.forsta();
    // The search key is the expected text, for example "1e+20", so the test fails unless reading
    // and searching agree on the same text form.
    QVERIFY(t.sokNyckel({"7", text}));
    QCOMPARE(t.falt(fTsAnm::RadNr), text);
    QCOMPARE(t.falt(fTsAnm::RadText), QString("rad"));
}

void TestTabellmotor::namnjamforelseSomSQLiteKallarDen_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<int>("ordning");
    // 300 å of two UTF-8 bytes each, 600 bytes, so the pair differs only in its last byte.
    const QByteArray lang = QString(300, QChar(u'å')).toUtf8();
    QTest::newRow("case does not count") << QByteArray("abc") << QByteArray("ABD") << -1;
    QTest::newRow("equal but for case") << QByteArray("Åsa") << QByteArray("åSA") << 0;
    QTest::newRow("Å before Ä before Ö") << QByteArray("Åsa") << QByteArray("Ärlig") << -1;
    QTest::newRow("Ö after Z") << QByteArray("Östra") << QByteArray("Zeta") << 1;
    QTest::newRow("empty first") << QByteArray() << QByteArray("a") << -1;
    QTest::newRow("longer than a name usually is") << lang + "b" << lang + "a" << 1;
    QTest::newRow("plain letters before Swedish ones") << QByteArray("Acta botanica")
                                                       << QByteArray("Ärkestiftets blad") << -1;
}

// Name indexes compare the UTF-8 in the file in the order of the sorted lists.
void TestTabellmotor::namnjamforelseSomSQLiteKallarDen()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(int, ordning);
    // Maps any comparison result to -1, 0 or 1.
    const auto tecken = [](int v) { return (v > 0) - (v < 0); };
    // Called the way SQLite calls a collation: user data (none here), then the length and bytes of
    // each side. The swapped call must give the opposite sign.
    QCOMPARE(tecken(JamforNamnUtf8(nullptr, int(a.size()), a.constData(), int(b.size()), b.constData())), ordning);
    QCOMPARE(tecken(JamforNamnUtf8(nullptr, int(b.size()), b.constData(), int(a.size()), a.constData())), -ordning);
    // The QString comparison must order every pair the same way as the UTF-8 one.
    QCOMPARE(tecken(JamforNamn(QString::fromUtf8(a), QString::fromUtf8(b))), ordning);
}

void TestTabellmotor::vandringINamnordning_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("titlar");
    const QStringList namn{"Nature", "Science", "Acta botanica", "Zeitschrift", "Lancet", "Cell", "Ymer"};
    NyaTidskrifter("titles in runs of equal bytes", 600, [&](int i) { return namn[i % namn.size()]; });
    // 400 rows share the title Nature, so a run of equal titles spans several refills of the
    // read-ahead.
    NyaTidskrifter("one title for more rows than the read-ahead", 600,
                   [](int i) { return i < 400 ? QString("Nature") : QString::asprintf("Titel %03d", i); });
    const QStringList skiftlage{"abc", "ABC", "Abc", "aBC", "åsa", "ÅSA", "Åsa", "abd"};
    NyaTidskrifter("titles equal only under the collation", 600,
                   [&](int i) { return skiftlage[i % skiftlage.size()]; });
    // Keys come in pairs that differ only in case: i = 0 gives A0000 and i = 1 gives a0000. Each
    // title holds 20 rows, so 600 rows give Titel 00 to Titel 29.
    NyaTidskrifter("keys equal only under the collation within a title", 600,
                   [](int i) { return QString::asprintf("Titel %02d", i / 20); },
                   [](int i) { return QString::asprintf(i % 2 ? "a%04d" : "A%04d", i / 2); });
    const QStringList svenska{"Zeta", "Östra", "Ärlig", "Åsa", "ångström", "Acta",
                              "zoo", "Öland", "äpple", "Aalborg", "Ö"};
    NyaTidskrifter("Swedish letters after z", 600,
                   [&](int i) { return svenska[i % svenska.size()] + (i % 3 ? "" : " blad"); });
    // i mod 5 == 0 gives NULL, 1 gives an empty title, and the rest give one of 40 titles.
    NyaTidskrifter("NULL and empty titles among others", 600, [](int i) {
        return i % 5 == 0 ? QString() : i % 5 == 1 ? QString("") : QString::asprintf("Titel %02d", i % 40);
    });
    NyaTidskrifter("NULL titles for more rows than the read-ahead", 600, [](int i) {
        return i < 300 ? QString() : i < 400 ? QString("") : QString::asprintf("Titel %03d", i);
    });
    NyaTidskrifter("every title once", 600, [](int i) { return QString::asprintf("Titel %03d", i); });
    NyaTidskrifter("one journal with a NULL title", 1, [](int) { return QString(); });
    NyaTidskrifter("one journal", 1, [](int) { return QString("Nature"); });
    // With no rows, SkapaTidskrifter inserts nothing, and the walk must give an empty list.
    NyaTidskrifter("no journals", 0, [](int) { return QString(); });
}

// A walk forward on the title index gives the rows of one ORDER BY statement
// in its order, across every refill of its read-ahead; so does a second walk,
// which starts with the read-ahead the first one grew to.
void TestTabellmotor::vandringINamnordning()
{
    QFETCH(QStringList, ids);
    QFETCH(QStringList, titlar);
    SkapaTidskrifter(katalog, ids, titlar);
    const QStringList vantat = Titelordning(katalog);
    // Checks that the statement itself reads every row, so the comparison below is over the whole
    // file.
    QCOMPARE(vantat.size(), ids.size());
    Tabell t(Tidskrifter());
    OppnaPaTitel(t, katalog);
    for (int varv = 0; varv < 2; ++varv) {
        QCOMPARE(VandraFramat(t, int(vantat.size())), vantat);
        // After each walk, no read lock of the engine may remain on the file.
        QVERIFY(KanSkrivas(Fil(katalog, Tidskrifter())));
    }
}

void TestTabellmotor::skadatNamnindexStopparVandringen_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("titlar");
    const QStringList forst{"Åsa", "Äpple", "Ärlig", "Åke", "Acta", "Zeta", "Östra", "Ånge", "Älv", "Ö"};
    NyaTidskrifter("Å and Ä first in titles", 600,
                   [&](int i) { return forst[i % forst.size()] + QString::asprintf(" %02d", i % 37); });
    const QStringList inuti{"Bår", "Bär", "Bås", "Bäst", "Bo", "Bz", "Bö", "Båge", "Bälg"};
    NyaTidskrifter("Å and Ä inside titles", 600,
                   [&](int i) { return inuti[i % inuti.size()] + QString::asprintf(" %03d", i); });
    // Among 2000 rows, every 50th has a Swedish title: i = 50, 150, … give Ålder and i = 100, 200,
    // … give Äldre.
    NyaTidskrifter("a few titles with Å and Ä among many", 2000, [](int i) {
        if (i % 50 != 0) return QString::asprintf("Titel %04d", i);
        return QString::asprintf(i % 100 ? "Ålder %d" : "Äldre %d", i);
    });
}

// A title index written under another order leads a walk astray: the walk
// ends, at a step that does not move forward, or after every row in order;
// the index rebuilt, a walk gives every row in the Swedish order.
void TestTabellmotor::skadatNamnindexStopparVandringen()
{
    QFETCH(QStringList, ids);
    QFETCH(QStringList, titlar);
    SkapaTidskrifter(katalog, ids, titlar);
    const QString fil = Fil(katalog, Tidskrifter());
    // The fixture must report success; the test depends on the index having been rewritten.
    QVERIFY(SkrivIndexAnnorlunda(fil, "ixTitel"));
    // The Swedish order, Å before Ä: by title, then by key.
    QList<qsizetype> ordning(ids.size());
    std::iota(ordning.begin(), ordning.end(), 0);
    // Expected order computed outside SQLite with JamforNamn: by title, then by key.
    std::stable_sort(ordning.begin(), ordning.end(), [&](qsizetype a, qsizetype b) {
        const int titel = JamforNamn(titlar[a], titlar[b]);
        return titel != 0 ? titel < 0 : JamforNamn(ids[a], ids[b]) < 0;
    });
    QStringList vantat;
    for (qsizetype i : ordning) vantat << ids[i];
    Tabell t(Tidskrifter());
    OppnaPaTitel(t, katalog);
    for (int varv = 0; varv < 2; ++varv) {
        // The guard only turns a walk that never ends into a failure.
        const QStringList vandrat = VandraFramat(t, 3 * int(ids.size()));
        // A walk on the damaged index may stop early, but it must never hand out more rows than
        // the file holds.
        QVERIFY2(vandrat.size() <= ids.size(), qPrintable(QString::number(vandrat.size())));
        // The engine must flag the index as damaged, on both walks.
        QVERIFY(t.indexSkadat());
        QVERIFY(KanSkrivas(fil));
    }
    t.byggOmIndex();
    // After the rebuild the table stands on no row, so a walk has to start with forsta, which
    // VandraFramat calls.
    QVERIFY(!t.harRad());
    QCOMPARE(VandraFramat(t, int(ids.size())), vantat);
    // The rebuilt index must now agree with both SQLite's own ORDER BY and the order computed
    // here.
    QCOMPARE(Titelordning(katalog), vantat);
    QVERIFY(!t.indexSkadat());
}

void TestTabellmotor::vandringFramOchTillbaka_data()
{
    // f first, l last, n next, p previous; a number repeats the move.
    QTest::addColumn<QString>("steg");
    // Steps are separated by spaces; n300 means 300 moves to the next row.
    QTest::newRow("forward across refills, back a few, on to the end") << "f n300 p5 n400";
    // With 600 rows, p650 and n650 each go 51 moves past the first or last row, checking that the
    // position stays there.
    QTest::newRow("from the end back to the start, then forward again") << "l p650 n650";
    QTest::newRow("back and forth around each refill")
        << "f n1 p1 n2 p2 n4 p4 n8 p8 n16 p16 n32 p32 n64 p64 n128 p128 n256 p256 n650";
    QTest::newRow("one step back now and then") << "f n100 p1 n50 p1 n50 p1 n500";
    QTest::newRow("a second walk after a long one") << "f n500 f n650";
}

// Steps back between walks forward land on the rows the index order gives,
// and a walk forward goes on from wherever they left it.
void TestTabellmotor::vandringFramOchTillbaka()
{
    QFETCH(QString, steg);
    // The empty name with no suffix gives an empty title, and the others differ only in case or in
    // a Swedish letter.
    const QStringList namn{"", "Nature", "abc", "ABC", "Åsa", "Östra", "Zeta", "Ärlig"};
    QStringList ids, titlar;
    for (int i = 0; i < 600; ++i) {
        ids << QString::asprintf("T%04d", i);
        // Two thirds of the rows get a suffix of i mod 7, so titles repeat often.
        titlar << namn[i % namn.size()] + (i % 3 ? QString(" %1").arg(i % 7) : QString(""));
    }
    SkapaTidskrifter(katalog, ids, titlar);
    const QStringList ordning = Titelordning(katalog);
    const int sist = int(ordning.size()) - 1;
    Tabell t(Tidskrifter());
    OppnaPaTitel(t, katalog);
    // pos is the expected index in `ordning`, clamped to 0..sist the way the walk is expected to
    // stop at either end.
    int pos = 0;
    for (const QString &s : steg.split(' ')) {
        // A letter alone counts as one move: f gives 1 and n300 gives 300.
        const int antal = s.size() > 1 ? s.mid(1).toInt() : 1;
        for (int i = 0; i < antal; ++i) {
            bool bof = false, eof = false;
            switch (s[0].unicode()) {
            case 'f': t.forsta(); pos = 0; bof = true; break;
            case 'l': t.sista(); pos = sist; eof = true; break;
            // eof is expected only for a move made from the last row. The move that lands on the
            // last row is not eof, while sista is eof at once.
            case 'n': t.nasta(); eof = pos == sist; pos = std::min(pos + 1, sist); break;
            // Likewise, bof is expected only for a move made from the first row, or for forsta.
            // With "l p650", move 599 reaches row 0 with bof false, and moves 600 to 650 each keep
            // row 0 with bof true.
            case 'p': t.foregaende(); bof = pos == 0; pos = std::max(pos - 1, 0); break;
            }
            const QString var = QString("%1, move %2: ").arg(s).arg(i + 1);
            QVERIFY2(t.falt(fTsReg::TsId) == ordning[pos],
                     qPrintable(var + t.falt(fTsReg::TsId) + " instead of " + ordning[pos]));
            QVERIFY2(t.bof() == bof && t.eof() == eof, qPrintable(var + "bof/eof"));
        }
        QVERIFY(KanSkrivas(Fil(katalog, Tidskrifter())));
    }
}

void TestTabellmotor::andringUnderVandring_data()
{
    QTest::addColumn<QString>("sql");    // run by another program in the middle of the walk
    QTest::addColumn<QString>("titel");  // posted by the walk itself in the middle of the walk
    QTest::addColumn<bool>("taBort");    // the walk deletes the row it stands on
    QTest::addColumn<QString>("star");   // the row the walk stands on then
    QTest::newRow("another program inserts a row far ahead")
        << "INSERT INTO TSREG (TsId, Titel) VALUES ('NY', 'Titel 225a')" << QString() << false << "T0100";
    QTest::newRow("another program deletes rows far ahead")
        << "DELETE FROM TSREG WHERE Titel = 'Titel 250'" << QString() << false << "T0100";
    QTest::newRow("another program inserts a row behind")
        << "INSERT INTO TSREG (TsId, Titel) VALUES ('NY', 'Titel 010a')" << QString() << false << "T0100";
    QTest::newRow("another program renames a row passed to a title far ahead: it is met again")
        << "UPDATE TSREG SET Titel = 'Titel 250a' WHERE TsId = 'T0010'" << QString() << false << "T0100";
    QTest::newRow("the walk deletes its row and stands on the next") << QString() << QString() << true << "T0101";
    QTest::newRow("the walk posts a row ahead and goes on from it")
        << QString() << "Titel 225a" << false << "NY";
    // Under the collation, "titel 010" equals Titel 010 except in case, so the key decides where
    // NY stands among those rows.
    QTest::newRow("the walk posts a row behind and goes on from it")
        << QString() << "titel 010" << false << "NY";
}

// A walk goes on from its row by the index: what others changed beyond the
// rows it read ahead shows, and a write of its own starts it afresh.
void TestTabellmotor::andringUnderVandring()
{
    QFETCH(QString, sql);
    QFETCH(QString, titel);
    QFETCH(bool, taBort);
    QFETCH(QString, star);
    QStringList ids, titlar;
    for (int i = 0; i < 600; ++i) {
        ids << QString::asprintf("T%04d", i);
        titlar << QString::asprintf("Titel %03d", i / 2);
    }
    SkapaTidskrifter(katalog, ids, titlar);
    // The order before the change, used only to check where the 100 steps land.
    const QStringList fore = Titelordning(katalog);
    Tabell t(Tidskrifter());
    OppnaPaTitel(t, katalog);
    t.forsta();
    for (int i = 0; i < 100; ++i) t.nasta();
    QCOMPARE(t.falt(fTsReg::TsId), fore[100]);
    // The change is made by another connection while the walk stands on T0100.
    if (!sql.isEmpty()) KorRaa(Fil(katalog, Tidskrifter()), sql);
    if (taBort) t.taBort();
    if (!titel.isEmpty()) {
        t.infoga();
        t.sattFalt(fTsReg::TsId, "NY");
        t.sattFalt(fTsReg::Titel, titel);
        t.posta();
    }
    // The order after the change is the reference for the rest of the walk.
    const QStringList efter = Titelordning(katalog);
    QCOMPARE(t.falt(fTsReg::TsId), star);
    QStringList resten;
    // Bounded by the size of the new order, so a walk that does not end fails the comparison.
    for (t.nasta(); !t.eof() && resten.size() <= efter.size(); t.nasta()) resten << t.falt(fTsReg::TsId);
    // The rest of the walk must be exactly the rows after `star` in the order the file now holds.
    QCOMPARE(resten, efter.mid(efter.indexOf(star) + 1));
    QVERIFY(!t.indexSkadat());
}

void TestTabellmotor::borttagetBokmarkeINamnordning_data()
{
    // Index in the title order: rows 0 to 2 have NULL titles, 3 to 5 empty ones, and 6 to 8 are
    // "a", "A", "a", which are equal under the collation and ordered by key.
    QTest::addColumn<int>("plats");  // of the bookmarked row in the title order
    QTest::newRow("a NULL title before other NULL titles") << 0;
    QTest::newRow("the last NULL title") << 2;
    QTest::newRow("an empty title") << 3;
    QTest::newRow("the last empty title") << 5;
    QTest::newRow("a title equal to the next but for case") << 6;
    QTest::newRow("the last row") << 8;
}

// A bookmarked row another program deleted gives the row after its place,
// NULL and empty titles too.
void TestTabellmotor::borttagetBokmarkeINamnordning()
{
    QFETCH(int, plats);
    SkapaTidskrifter(katalog, {"T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9"},
                     {QString(), QString(), QString(), "", "", "", "a", "A", "a"});
    const QStringList fore = Titelordning(katalog);
    Tabell t(Tidskrifter());
    OppnaPaTitel(t, katalog);
    t.forsta();
    for (int i = 0; i < plats; ++i) t.nasta();
    QCOMPARE(t.falt(fTsReg::TsId), fore[plats]);
    const Bokmarke b = t.hamtaBokmarke();
    // The bookmarked row is deleted by another connection, not through the engine.
    KorRaa(Fil(katalog, Tidskrifter()), "DELETE FROM TSREG WHERE TsId = '" + fore[plats] + "'");
    t.gaTillBokmarke(b);
    // The walk lands on the row after the deleted one; for the last row, where none follows, it
    // lands on the one before. For plats = 2, deleting T3 must bring the walk to T4, the first
    // empty title.
    QCOMPARE(t.falt(fTsReg::TsId), plats + 1 < fore.size() ? fore[plats + 1] : fore[plats - 1]);
}

void TestTabellmotor::urvalFiltrerarISQLite_data()
{
    using namespace fAnKom;
    using J = Jamforelse;
    QTest::addColumn<QStringList>("nyckel");
    QTest::addColumn<std::vector<Radvillkor>>("villkor");
    QTest::addColumn<QStringList>("rader");
    const QStringList a{"A"};
    QTest::newRow("no condition: the rows of the key")
        << a << std::vector<Radvillkor>{} << QStringList{"A1", "A2", "A3", "A4", "A5", "A6", "A7"};
    QTest::newRow("a date range over trimmed dates")
        << a
        << std::vector<Radvillkor>{{AnkDatum, J::StorreLika, "20240101", true},
                                   {AnkDatum, J::MindreLika, "20240228", true}}
        << QStringList{"A1", "A2"};
    QTest::newRow("untrimmed, blanks count") << a << std::vector<Radvillkor>{{AnkDatum, J::Lika, "20240215"}}
                                              << QStringList{};
    // A3's NULL and A4's empty date both equal the empty text.
    QTest::newRow("NULL reads as empty") << a << std::vector<Radvillkor>{{AnkDatum, J::Lika, ""}}
                                          << QStringList{"A3", "A4"};
    QTest::newRow("not empty once trimmed") << a << std::vector<Radvillkor>{{AnkDatum, J::Olika, "", true}}
                                             << QStringList{"A1", "A2", "A5", "A6", "A7"};
    QTest::newRow("a tab is trimmed as white space")
        << a << std::vector<Radvillkor>{{Status, J::Lika, "0", true}} << QStringList{"A1", "A2", "A5", "A6"};
    // The fifth member is a count of first characters, taken before trimming. A7's '2024' plus a
    // tab gives 2024, while A2's ' 20240215 ' gives ' 202' and is left out.
    QTest::newRow("the first characters") << a << std::vector<Radvillkor>{{AnkDatum, J::Lika, "2024", true, 4}}
                                           << QStringList{"A1", "A5", "A7"};
    QTest::newRow("Swedish letters compare as stored")
        << a << std::vector<Radvillkor>{{BevText, J::StorreLika, "Å"}} << QStringList{"A1", "A5", "A6", "A7"};
    QTest::newRow("Swedish letters, equal") << a << std::vector<Radvillkor>{{BevText, J::Lika, "Örjan"}}
                                             << QStringList{"A5"};
    QTest::newRow("above and below") << a
                                     << std::vector<Radvillkor>{{BevText, J::Storre, "Bo"}, {BevText, J::Mindre, "Ö"}}
                                     << QStringList{"A1", "A7"};
    // Per belongs to key AB, so a key of A must match its key part whole, not as a prefix.
    QTest::newRow("the whole key part: A is not AB") << a << std::vector<Radvillkor>{{BevText, J::Lika, "Per"}}
                                                      << QStringList{};
    QTest::newRow("no key: every row, a key range by condition")
        << QStringList{}
        << std::vector<Radvillkor>{{TsId, J::StorreLika, "AB"}, {TsId, J::MindreLika, "B"}, {Status, J::Lika, "0"}}
        << QStringList{"AB1", "B1"};
    QTest::newRow("wide white space is trimmed too")
        << QStringList{"D"}
        << std::vector<Radvillkor>{{AnkDatum, J::Lika, "20240110", true}, {Status, J::Lika, "0", true}}
        << QStringList{"D1", "D2"};
    // Three characters of Ärende give Äre; three bytes would cut the second letter.
    QTest::newRow("the first characters are letters, not bytes")
        << QStringList{"D"} << std::vector<Radvillkor>{{BevText, J::Lika, "Äre", false, 3}} << QStringList{"D1", "D2"};
    QTest::newRow("a key without rows") << QStringList{"C"} << std::vector<Radvillkor>{} << QStringList{};
}

// The engine hands only the rows that meet every condition, in key order.
void TestTabellmotor::urvalFiltrerarISQLite()
{
    QFETCH(QStringList, nyckel);
    QFETCH(std::vector<Radvillkor>, villkor);
    QFETCH(QStringList, rader);
    SkapaAnkomster(katalog);
    Tabell t(Ankomster());
    t.sattKatalog(katalog);
    t.oppna();
    QCOMPARE(Urval(t, nyckel, villkor), rader);
    // The statement is kept and bound anew: the same walk gives the same rows.
    QCOMPARE(Urval(t, nyckel, villkor), rader);
}

// Conditions compare texts; a number field is refused, not compared as text.
void TestTabellmotor::urvalPaHeltalsfaltVagras()
{
    // The arrival rows of SkapaAnkomster are used, with RadNr as the number field.
    SkapaAnkomster(katalog);
    Tabell t(Ankomster());
    t.sattKatalog(katalog);
    t.oppna();
    // Field 0 is outside the numbering from 1 and must be refused as well.
    QVERIFY_THROWS_EXCEPTION(TabellFel, Urval(t, {"A"}, {{fAnKom::RadNr, Jamforelse::Lika, "1"}}));
    QVERIFY_THROWS_EXCEPTION(TabellFel, Urval(t, {"A"}, {{0, Jamforelse::Lika, "1"}}));
    // Status is a text field, so the same comparison is accepted there, and only A4 holds '2'.
    QCOMPARE(Urval(t, {"A"}, {{fAnKom::Status, Jamforelse::Lika, "2"}}), QStringList{"A4"});
}

// The rows of a walk are read in one statement: another program's change
// during the walk holds no lock against it and shows in the next walk.
void TestTabellmotor::urvalNarAnnanAndrarRader()
{
    SkapaAnkomster(katalog);
    Tabell t(Ankomster());
    t.sattKatalog(katalog);
    t.oppna();
    const std::vector<Radvillkor> villkor{{fAnKom::Status, Jamforelse::Lika, "0", true}};
    QStringList rader;
    t.gaIgenomUrval({"A"}, villkor, [&] {
        // Only during the first row: A7's status becomes '0' and A5's becomes '3'. KorRaa checks
        // that the commit succeeds, so the walk may hold no read lock at that point.
        if (rader.isEmpty())
            KorRaa(Fil(katalog, Ankomster()), "UPDATE TSANKOM SET Status = '0' WHERE RadNr = 7; "
                                              "UPDATE TSANKOM SET Status = '3' WHERE TsId = 'A' AND RadNr = 5");
        rader << t.falt(fAnKom::RadNr);
        return true;
    });
    // The running walk still gives the rows that matched when it began: A5 is still there and A7
    // is not.
    QCOMPARE(rader, (QStringList{"1", "2", "5", "6"}));
    // A new walk sees the change: A5 drops out and A7 comes in.
    QCOMPARE(Urval(t, {"A"}, villkor), (QStringList{"A1", "A2", "A6", "A7"}));
}

// QtTest's main for a test with no GUI; the .moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_GUILESS_MAIN(TestTabellmotor)
#include "tst_tabellmotor.moc"

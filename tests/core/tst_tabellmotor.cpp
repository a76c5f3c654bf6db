#include "core/data/tabellmotor.h"
#include "core/data/tabellnamn.h"
#include "tests/fixtures/testinstallation.h"

#include <QCryptographicHash>
#include <QtTest>
#include <sqlite3.h>

namespace {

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

QString Fil(const QString &katalog, const TabellDef &def)
{
    return katalog + QString::fromLatin1(def.fil);
}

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
    sqlite3_create_collation(db, "SVENSKA", SQLITE_UTF8, nullptr, JamforNamnUtf8);
    char *err = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    const QString m = QString::fromUtf8(err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(m));
}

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
    QStringList k;
    for (const FaltDef &f : def.falt) {
        const QString namn = QString::fromLatin1(f.namn);
        const QString ny = andra.value(namn, namn);
        if (!ny.isEmpty()) k << '"' + ny + '"';
    }
    return k.join(", ");
}

QString Fel(const std::function<void()> &arbete)
{
    try {
        arbete();
    } catch (const TabellFel &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

}  // namespace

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

private:
    std::unique_ptr<QTemporaryDir> tmp;
    QString katalog;
};

void TestTabellmotor::init()
{
    tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(tmp->isValid());
    katalog = tmp->path() + '/';
}

void TestTabellmotor::filAvAnnanFormVagras_data()
{
    QTest::addColumn<int>("tabell");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QByteArray>("bytes");  // the file's bytes when there is no sql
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
    const QByteArray fore = Hash(path);

    Tabell t(def);
    t.sattKatalog(katalog);
    const QString fel = Fel([&] { t.oppna(); });
    QVERIFY2(fel.contains(orsak), qPrintable(fel));
    QVERIFY2(fel.contains(QString::fromLatin1(def.fil)) && fel.contains(katalog), qPrintable(fel));
    QVERIFY(!t.oppen());
    QCOMPARE(Hash(path), fore);
    QVERIFY(!QFile::exists(path + "-journal"));
}

void TestTabellmotor::godkandForm_data()
{
    QTest::addColumn<int>("tabell");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("rad");
    QTest::newRow("made from the catalogue") << int(tbTexter) << QString() << QStringList{"510", "Fel"};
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
    const QString path = Fil(katalog, def);
    if (sql.isEmpty())
        Tabell::skapaFil(def, katalog);
    else
        KorRaa(path, sql);
    QStringList varden;
    for (const QString &v : rad) varden << "'" + v + "'";
    KorRaa(path, "INSERT INTO \"" + Tabell::tabellNamn(def) + "\" VALUES (" + varden.join(", ") + ")");

    Tabell t(def);
    t.sattKatalog(katalog);
    t.oppna();
    QVERIFY(t.harRad());
    for (int i = 0; i < rad.size(); ++i) QCOMPARE(t.falt(i + 1), rad[i]);
}

void TestTabellmotor::kolumnBorttagenUnderOppenLasesInteSomNamn()
{
    Tabell::skapaFil(Tidskrifter(), katalog);
    const QString path = Fil(katalog, Tidskrifter());
    KorRaa(path, "INSERT INTO TSREG (TsId, Titel, F25) VALUES ('1', 'Nature', 'fri text')");
    Tabell t(Tidskrifter());
    t.sattKatalog(katalog);
    t.oppna();
    QCOMPARE(t.falt(fTsReg::F25), QString("fri text"));
    // Another program takes the column away while the table is open.
    KorRaa(path, "ALTER TABLE TSREG DROP COLUMN F25");
    const QString fel = Fel([&] { t.forsta(); });
    QVERIFY2(fel.contains("F25"), qPrintable(fel));
    QVERIFY(t.falt(fTsReg::F25) != QString("F25"));
}

void TestTabellmotor::skapaFilPaAnnanFormVagras()
{
    const QString path = Fil(katalog, Texter());
    KorRaa(path, "CREATE TABLE TEXTER (TextNr INT PRIMARY KEY, Text VARCHAR(255))");
    const QByteArray fore = Hash(path);
    const QString fel = Fel([&] { Tabell::skapaFil(Texter(), katalog); });
    QVERIFY2(fel.contains("TEXTER.DB") && fel.contains("TextNamn"), qPrintable(fel));
    QCOMPARE(Hash(path), fore);
}

void TestTabellmotor::postaUtanPostAttSkrivaVagras_data()
{
    QTest::addColumn<QStringList>("steg");
    QTest::addColumn<QString>("orsak");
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
    const int fore = AntalRader(path, "TEXTER");
    const QString fel = Fel([&] { t.posta(); });
    QVERIFY2(fel.contains(orsak), qPrintable(fel));
    QVERIFY(fel.contains("TEXTER.DB"));
    QCOMPARE(AntalRader(path, "TEXTER"), fore);
    t.oppna();
    QVERIFY(t.sokNyckel({"510"}));
    QCOMPARE(t.falt(fTexter::TextNamn), QString("Fel"));
}

void TestTabellmotor::talIHeltalsfaltLasesSomTal_data()
{
    QTest::addColumn<QString>("varde");  // as another program writes it into an integer field
    QTest::addColumn<QString>("text");
    QTest::newRow("an integer") << "7" << "7";
    QTest::newRow("a fraction stays a fraction") << "2.5" << "2.5";
    QTest::newRow("a whole real is an integer") << "3.0" << "3";
    QTest::newRow("too large for an integer") << "1e20" << "1e+20";
    QTest::newRow("text that is no number") << "'tre'" << "tre";
}

// A row reads the same whether a walk reaches it or a search does.
void TestTabellmotor::talIHeltalsfaltLasesSomTal()
{
    QFETCH(QString, varde);
    QFETCH(QString, text);
    Tabell::skapaFil(Anmarkningar(), katalog);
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
    QVERIFY(t.sokNyckel({"7", text}));
    QCOMPARE(t.falt(fTsAnm::RadNr), text);
    QCOMPARE(t.falt(fTsAnm::RadText), QString("rad"));
}

void TestTabellmotor::namnjamforelseSomSQLiteKallarDen_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<int>("ordning");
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
    const auto tecken = [](int v) { return (v > 0) - (v < 0); };
    QCOMPARE(tecken(JamforNamnUtf8(nullptr, int(a.size()), a.constData(), int(b.size()), b.constData())), ordning);
    QCOMPARE(tecken(JamforNamnUtf8(nullptr, int(b.size()), b.constData(), int(a.size()), a.constData())), -ordning);
    QCOMPARE(tecken(JamforNamn(QString::fromUtf8(a), QString::fromUtf8(b))), ordning);
}

QTEST_GUILESS_MAIN(TestTabellmotor)
#include "tst_tabellmotor.moc"

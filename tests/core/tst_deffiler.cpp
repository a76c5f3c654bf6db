/*
 * Tests the fixed-size definition files of an installation: per-register field names
 * (register.dat), slot maps (regkoppl.dat), screen templates (small.dat) and column widths
 * (gridpos.dat). init builds a fresh TestInstallation for each test, and cleanup drops it and
 * clears the three global maps. Most tests cover a record with a position-dependent byte pattern
 * through LasBytes/SkrivBytes, then call a LasSkriv routine in read or write mode. They then
 * compare the file byte for byte, which pins the record layout and shows that neighbouring records
 * stay untouched. Other tests check the factory contents, and that wrong sizes or out-of-range
 * record numbers fail with one error box per call.
 */
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"
#include "tests/fixtures/testinstallation.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QRect>
#include <QStyle>
#include <QtEndian>
#include <QtTest>
#include <functional>

namespace {

// Reads the signed 32-bit little-endian value at a byte offset, the form in which the tests read
// counts, slots, coordinates and widths; offset must leave four bytes in b.
qint32 Heltal(const QByteArray &b, int offset)
{
    return qFromLittleEndian<qint32>(b.constData() + offset);
}

// A byte pattern that differs per position, for telling kept bytes from rewritten ones.
char Monster(int i)
{
    // Values run from 0x30 to 0x6F and are never zero, and consecutive positions differ by 7
    // modulo 64: i = 0 gives 0x30, i = 9 gives 0x30 + 63 = 0x6F, and i = 10 wraps to 0x36.
    return char(0x30 + (i * 7) % 64);
}

// Screen rectangles of a label and a field, used to check that visible template entries do not
// overlap.
QRect EtikettRect(const TMalletikett &e) { return QRect(e.Left, e.Top, e.Width, e.Height); }
QRect FaltRect(const TMallfalt &f) { return QRect(f.Left, f.Top, f.Width, f.Height); }

}  // namespace

// Qt Test slots; each slot ending in _data supplies the rows that its namesake runs once per row.
class TestDeffiler : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void registerKod_data();
    void registerKod();
    void fabriksfilernasStorlek_data();
    void fabriksfilernasStorlek();
    void kartornaPekarPaNamngivnaFalt_data();
    void kartornaPekarPaNamngivnaFalt();
    void arkivkartanHarGiltigaKallor();
    void fabriksmallarVisarNamngivnaFalt_data();
    void fabriksmallarVisarNamngivnaFalt();
    void fabriksfilerSkrivsInteOver();
    void registerpostByteForByte_data();
    void registerpostByteForByte();
    void kopplingByteForByte_data();
    void kopplingByteForByte();
    void skarmmallPost_data();
    void skarmmallPost();
    void fabriksetiketterRyms_data();
    void fabriksetiketterRyms();
    void fabriksGridposGerRubrikernaPlats_data();
    void fabriksGridposGerRubrikernaPlats();
    void gridposByteForByte();
    void blanktNamnSaknasIKatalogen();
    void katalogensExtraRader_data();
    void katalogensExtraRader();
    void felStorlekVagras_data();
    void felStorlekVagras();
    void postUtanforVagras_data();
    void postUtanforVagras();
    void laddaKopplingar();

private:
    // The name is appended directly to the directory string returned by katalog.
    QString global(const QString &namn) const { return inst->katalog(kgGlobala) + namn; }
    // Replaced for every test by init and released by cleanup.
    std::unique_ptr<TestInstallation> inst;
};

void TestDeffiler::init()
{
    // A new installation per test, so byte edits and removed files in one test are not seen by the
    // next; QVERIFY fails the test if setup did not succeed.
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
}

void TestDeffiler::cleanup()
{
    inst.reset();
    // LaddaKopplingar fills these globals, so they are reset to all zeros to keep one test's
    // loaded maps out of the next.
    KopplingTs = KopplingPs = KopplingLv = TKoppling{};
}

void TestDeffiler::registerKod_data()
{
    QTest::addColumn<int>("reg");
    QTest::addColumn<QString>("kod");
    QTest::addColumn<int>("antal");
    QTest::newRow("journals") << int(tbTsReg) << "TS" << 25;
    QTest::newRow("persons") << int(tbPsReg) << "PS" << 20;
    QTest::newRow("suppliers") << int(tbLvReg) << "LV" << 20;
    QTest::newRow("old volumes") << int(tbGaReg) << "GA" << 25;
    QTest::newRow("subjects") << int(tbAmReg) << "AM" << 10;
    // Numbers just outside the first and last register give an empty code and a field count of
    // zero.
    QTest::newRow("below the registers") << int(tbTsReg) - 1 << "" << 0;
    QTest::newRow("above the registers") << int(tbAmReg) + 1 << "" << 0;
}

void TestDeffiler::registerKod()
{
    QFETCH(int, reg);
    QFETCH(QString, kod);
    QFETCH(int, antal);
    QCOMPARE(RegisterKod(reg), kod);
    QCOMPARE(FaltAntal(reg), antal);
}

void TestDeffiler::fabriksfilernasStorlek_data()
{
    QTest::addColumn<int>("katalog");
    QTest::addColumn<QString>("namn");
    QTest::addColumn<int>("storlek");
    // Five records of 1044 bytes: a 4-byte field count, then 40 names of 26 bytes each (length
    // byte plus 25 characters), 4 + 40 * 26 = 1044.
    QTest::newRow("field names") << int(kgGlobala) << "register.dat" << 5 * 1044;
    // One 100-byte map per register, holding 25 four-byte slots.
    QTest::newRow("slot maps") << int(kgGlobala) << "regkoppl.dat" << 5 * 100;
    // Five templates for each of the five registers, 3528 bytes each.
    QTest::newRow("screen templates") << int(kgGlobala) << "small.dat" << 25 * 3528;
    // Kept in the local directory, 25 four-byte widths per register.
    QTest::newRow("column widths, local") << int(kgLokala) << "gridpos.dat" << 5 * 100;
}

void TestDeffiler::fabriksfilernasStorlek()
{
    QFETCH(int, katalog);
    QFETCH(QString, namn);
    QFETCH(int, storlek);
    QCOMPARE(QFileInfo(inst->katalog(katalog) + namn).size(), qint64(storlek));
}

void TestDeffiler::kartornaPekarPaNamngivnaFalt_data()
{
    QTest::addColumn<int>("karta");
    QTest::addColumn<int>("antalSlots");
    // Number of leading slots that the factory map fills; the slots after them must be zero.
    QTest::newRow("journals") << int(tbTsReg) << 14;
    QTest::newRow("persons") << int(tbPsReg) << 6;
    QTest::newRow("suppliers") << int(tbLvReg) << 3;
}

void TestDeffiler::kartornaPekarPaNamngivnaFalt()
{
    QFETCH(int, karta);
    QFETCH(int, antalSlots);
    TRegisterPost reg;
    TKoppling k{};
    QVERIFY(LasSkrivRegister(lsLas, karta, reg));
    QVERIFY(LasSkrivRegKoppl(lsLas, karta, k));
    QSet<int> falt;
    for (int s = 1; s <= antalSlots; ++s) {
        // A slot must point past the first two fields and stay within the record's count of named
        // fields.
        QVERIFY2(k[s] > 2 && k[s] <= reg.Antal, qPrintable(QString("slot %1").arg(s)));
        QVERIFY(!reg.Namn[k[s]].trimmed().isEmpty());
        falt.insert(k[s]);
    }
    QCOMPARE(falt.size(), antalSlots);  // no field plays two roles
    for (int s = antalSlots + 1; s <= 25; ++s) QCOMPARE(k[s], 0);
    // The count covers exactly the named fields, which come first.
    for (int f = 1; f <= FaltAntal(karta); ++f) QCOMPARE(reg.Namn[f].trimmed().isEmpty(), f > reg.Antal);
}

void TestDeffiler::arkivkartanHarGiltigaKallor()
{
    TRegisterPost ts, ga;
    TKoppling arkiv{}, oanvand{};
    // Filled with -1 first, so the read has to overwrite every slot for the zero check below to
    // pass.
    oanvand.fill(-1);
    QVERIFY(LasSkrivRegister(lsLas, tbTsReg, ts));
    QVERIFY(LasSkrivRegister(lsLas, tbGaReg, ga));
    QVERIFY(LasSkrivRegKoppl(lsLas, tbGaReg, arkiv));
    QVERIFY(LasSkrivRegKoppl(lsLas, tbAmReg, oanvand));
    QCOMPARE(arkiv[1], 1);   // journal id
    QCOMPARE(arkiv[2], 91);  // the chosen year: the row's key is complete
    // Archive slots encode their source: 1..25 a journal field, 41..65 an old-volume field (value
    // minus 40, so 45 means field 5), and 0, 26, 27 or 90..92 other sources; an unnamed old-volume
    // field must map to 0.
    for (int k = 1; k <= 25; ++k) {
        const int v = arkiv[k];
        if (ga.Namn[k].trimmed().isEmpty()) QCOMPARE(v, 0);
        if (v >= 1 && v <= 25) QVERIFY(!ts.Namn[v].trimmed().isEmpty());
        else if (v >= 41 && v <= 65) QVERIFY(!ga.Namn[v - 40].trimmed().isEmpty());
        else QVERIFY2(v == 0 || v == 26 || v == 27 || (v >= 90 && v <= 92), qPrintable(QString::number(v)));
        QCOMPARE(oanvand[k], 0);
    }
}

void TestDeffiler::fabriksmallarVisarNamngivnaFalt_data()
{
    QTest::addColumn<int>("reg");
    QTest::addColumn<QList<int>>("listor");
    // Entries beyond the named fields that the factory template also shows; visibility must equal
    // the named fields plus these.
    QTest::newRow("journals") << int(tbTsReg) << QList<int>{26, 27, 28, 29, 30, 31, 32, 33};
    QTest::newRow("persons") << int(tbPsReg) << QList<int>{26, 27, 31, 32, 33};
    QTest::newRow("suppliers") << int(tbLvReg) << QList<int>{};
    QTest::newRow("old volumes") << int(tbGaReg) << QList<int>{};
    QTest::newRow("subjects") << int(tbAmReg) << QList<int>{};
}

void TestDeffiler::fabriksmallarVisarNamngivnaFalt()
{
    QFETCH(int, reg);
    QFETCH(QList<int>, listor);
    TRegisterPost namn;
    QVERIFY(LasSkrivRegister(lsLas, reg, namn));
    TSkarmmall m;
    QVERIFY(LasSkrivSkarmmall(lsLas, reg, 1, m));
    const QByteArray small = LasBytes(global("small.dat"));
    // Templates are stored register by register, five per register, so register r's template t
    // starts at ((r - 1) * 5 + t - 1) * 3528; persons (2), template 1 starts at 5 * 3528 = 17640.
    const QByteArray forsta = small.mid((reg - 1) * 5 * 3528, 3528);
    // All five factory templates of a register are byte-identical to the first.
    for (int mall = 2; mall <= 5; ++mall) QCOMPARE(small.mid(((reg - 1) * 5 + mall - 1) * 3528, 3528), forsta);

    QList<QRect> upptagna;
    int faltSynliga = 0, etikettSynliga = 0;
    for (int k = 1; k <= 40; ++k) {
        const TMalletikett &e = m.Etikett[k];
        const TMallfalt &f = m.Falt[k];
        QCOMPARE(e.Nr, k);
        QCOMPARE(f.Nr, k);
        // Entries past FaltAntal never count as named, whatever Namn holds there.
        const bool namngiven = k <= FaltAntal(reg) && !namn.Namn[k].trimmed().isEmpty();
        const bool synlig = namngiven || listor.contains(k);
        QCOMPARE(int(f.Synlig), int(synlig));
        QCOMPARE(int(e.Synlig), int(synlig));
        faltSynliga += f.Synlig;
        etikettSynliga += e.Synlig;
        // A named entry's caption is the field name itself.
        if (namngiven) QCOMPARE(e.Text, namn.Namn[k]);
        if (!synlig) {
            // Where the template editor keeps hidden entries.
            QVERIFY(e.Top >= 272 && f.Top >= 272);
            continue;
        }
        // Visible entries start inside the 536 by 272 area, and no two of their rectangles, label
        // or field, may intersect.
        QVERIFY2(e.Left < 536 && e.Top < 272 && f.Left < 536 && f.Top < 272, qPrintable(QString::number(k)));
        QVERIFY(!e.Text.isEmpty());
        for (const QRect &r : {EtikettRect(e), FaltRect(f)}) {
            for (const QRect &u : upptagna)
                QVERIFY2(!r.intersects(u), qPrintable(QString("entry %1 overlaps").arg(k)));
            upptagna << r;
        }
    }
    // The first two header values are the counts of visible fields and of visible labels.
    QCOMPARE(m.Huvud[0], faltSynliga);
    QCOMPARE(m.Huvud[1], etikettSynliga);
}

void TestDeffiler::fabriksfilerSkrivsInteOver()
{
    // SkrivFabriksDefinitioner must refuse when the files already exist, name register.dat in the
    // error text and leave its bytes as they were.
    const QByteArray fore = LasBytes(global("register.dat"));
    QString fel;
    QVERIFY(!SkrivFabriksDefinitioner(inst->katalog(kgGlobala), inst->katalog(kgLokala), &fel));
    QVERIFY(fel.contains("register.dat"));
    QCOMPARE(LasBytes(global("register.dat")), fore);
}

void TestDeffiler::registerpostByteForByte_data()
{
    QTest::addColumn<int>("reg");
    QTest::newRow("journals, first record") << int(tbTsReg);
    QTest::newRow("old volumes") << int(tbGaReg);
    QTest::newRow("subjects, last record") << int(tbAmReg);
}

void TestDeffiler::registerpostByteForByte()
{
    QFETCH(int, reg);
    const QString path = global("register.dat");
    QByteArray fil = LasBytes(path);
    // Record r starts at (r - 1) * 1044; for old volumes (4) that is 3132.
    const int bas = (reg - 1) * 1044;
    // The whole record is covered with the pattern first, so any byte the routine rewrites shows
    // up in the comparisons below.
    for (int i = 0; i < 1044; ++i) fil[bas + i] = Monster(i);
    // Each name's length byte, at 4 + 26 * (f - 1), is set to f % 21, a value from 0 to 20 that
    // fits the 25-character slot; name 3 gets length 3 and name 21 is empty.
    for (int f = 1; f <= 40; ++f) fil[bas + 4 + 26 * (f - 1)] = char(f % 21);
    SkrivBytes(path, fil);

    TRegisterPost post;
    QVERIFY(LasSkrivRegister(lsLas, reg, post));
    // The field count is the first four pattern bytes, read little-endian.
    QCOMPARE(post.Antal, Heltal(fil, bas));
    // Name 3's length byte sits at bas + 56, and its three characters follow from bas + 57, read
    // as Latin-1.
    QCOMPARE(post.Namn[3], QString::fromLatin1(fil.mid(bas + 4 + 52 + 1, 3)));
    QVERIFY(LasSkrivRegister(lsSkriv, reg, post));
    QCOMPARE(LasBytes(path), fil);  // unchanged record written back unchanged

    // Changing the count and two names may alter only the count, name 3's length and text, and
    // name 40's length and first character; the pattern after each written text stays.
    post.Antal = 7;
    post.Namn[3] = "Årgångar per år";
    post.Namn[40] = "x";
    QVERIFY(LasSkrivRegister(lsSkriv, reg, post));
    QByteArray vantat = fil;
    qToLittleEndian<qint32>(7, vantat.data() + bas);
    // Name 3 in Latin-1: length byte 15, then one byte per character, so Å and å are single bytes.
    const QByteArray namn3 = QByteArray("\x0f" "\xc5rg\xe5ngar per \xe5r");
    vantat.replace(bas + 56, namn3.size(), namn3);
    // Name 40 is the last slot, at bas + 4 + 26 * 39 = bas + 1018; its old length 40 % 21 = 19
    // becomes 1.
    vantat[bas + 4 + 26 * 39] = 1;
    vantat[bas + 4 + 26 * 39 + 1] = 'x';
    QCOMPARE(LasBytes(path), vantat);

    TRegisterPost igen;
    // Reading back decodes the Latin-1 bytes to the same text.
    QVERIFY(LasSkrivRegister(lsLas, reg, igen));
    QCOMPARE(igen.Namn[3], QString("Årgångar per år"));
    QCOMPARE(igen.Namn[40], QString("x"));
}

void TestDeffiler::kopplingByteForByte_data()
{
    QTest::addColumn<int>("karta");
    QTest::newRow("journal map") << int(tbTsReg);
    QTest::newRow("supplier map") << int(tbLvReg);
    QTest::newRow("archive map") << int(tbGaReg);
    QTest::newRow("the subjects' unused map") << int(tbAmReg);
}

void TestDeffiler::kopplingByteForByte()
{
    QFETCH(int, karta);
    const QString path = global("regkoppl.dat");
    const QByteArray fore = LasBytes(path);
    TKoppling k{};
    // Slots get 91..114 and slot 25 gets -2, so a negative value must also survive the
    // little-endian round trip.
    for (int s = 1; s <= 25; ++s) k[s] = s == 25 ? -2 : 90 + s;
    QVERIFY(LasSkrivRegKoppl(lsSkriv, karta, k));
    const QByteArray efter = LasBytes(path);
    QCOMPARE(efter.size(), 500);
    // Map r occupies bytes (r - 1) * 100 to r * 100 - 1; everything outside that range must be
    // unchanged.
    const int bas = (karta - 1) * 100;
    for (int s = 1; s <= 25; ++s) QCOMPARE(Heltal(efter, bas + 4 * (s - 1)), k[s]);
    QCOMPARE(efter.left(bas), fore.left(bas));
    QCOMPARE(efter.mid(bas + 100), fore.mid(bas + 100));
    TKoppling igen{};
    QVERIFY(LasSkrivRegKoppl(lsLas, karta, igen));
    QCOMPARE(igen, k);
}

void TestDeffiler::skarmmallPost_data()
{
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("mall");
    QTest::addColumn<int>("postnr");
    QTest::newRow("journals, template 1") << int(tbTsReg) << 1 << 1;
    // Record number is (register - 1) * 5 + template: persons is register 2, so its template 3 is
    // record 8, and suppliers' template 5 is record 15.
    QTest::newRow("persons, template 3 is record 8") << int(tbPsReg) << 3 << 8;
    QTest::newRow("suppliers, template 5") << int(tbLvReg) << 5 << 15;
    QTest::newRow("subjects, template 5 is the last record") << int(tbAmReg) << 5 << 25;
}

void TestDeffiler::skarmmallPost()
{
    QFETCH(int, reg);
    QFETCH(int, mall);
    QFETCH(int, postnr);
    const QString path = global("small.dat");
    QByteArray fil = LasBytes(path);
    const int bas = (postnr - 1) * 3528;
    for (int i = 0; i < 3528; ++i) fil[bas + i] = Monster(i);
    SkrivBytes(path, fil);

    TSkarmmall m;
    QVERIFY(LasSkrivSkarmmall(lsLas, reg, mall, m));
    // The second header value is the four bytes at bas + 4; field 40's height is the fifth int of
    // the last 24-byte field entry, at bas + 2568 + 936 + 16.
    QCOMPARE(m.Huvud[1], Heltal(fil, bas + 4));
    QCOMPARE(m.Falt[40].Height, Heltal(fil, bas + 2568 + 24 * 39 + 16));
    m.Huvud = {7, 9};
    for (int k = 1; k <= 40; ++k) {
        // Labels are shown on odd entries and fields on even ones, so each entry checks both
        // values of the flag.
        m.Etikett[k] = {k, 100 + k, 200 + k, 300 + k, 20, quint8(k % 2), QString("Etikett %1").arg(k)};
        m.Falt[k] = {k, 400 + k, 500 + k, 600 + k, 30, quint8((k + 1) % 2)};
    }
    QVERIFY(LasSkrivSkarmmall(lsSkriv, reg, mall, m));

    const QByteArray efter = LasBytes(path);
    QCOMPARE(efter.left(bas), fil.left(bas));
    QCOMPARE(efter.mid(bas + 3528), fil.mid(bas + 3528));
    // Template layout: two header ints, then 40 labels of 64 bytes from offset 8, then 40 fields
    // of 24 bytes from 2568 = 8 + 40 * 64, ending at 2568 + 960 = 3528.
    QCOMPARE(Heltal(efter, bas), 7);
    QCOMPARE(Heltal(efter, bas + 4), 9);
    for (int k = 1; k <= 40; ++k) {
        // A label holds five ints, a visibility byte at 20, a length byte at 21 and 42 caption
        // bytes from 22.
        const int e = bas + 8 + 64 * (k - 1);
        const int ev[] = {k, 100 + k, 200 + k, 300 + k, 20};
        for (int i = 0; i < 5; ++i) QCOMPARE(Heltal(efter, e + 4 * i), ev[i]);
        QCOMPARE(int(efter[e + 20]), k % 2);
        const QByteArray text = QString("Etikett %1").arg(k).toLatin1();
        QCOMPARE(int(efter[e + 21]), text.size());
        QCOMPARE(efter.mid(e + 22, text.size()), text);
        // Unused caption positions and the padding keep what was there.
        QCOMPARE(efter.mid(e + 22 + text.size(), 42 - text.size()), fil.mid(e + 22 + text.size(), 42 - text.size()));
        // A field holds five ints and a visibility byte; its last three bytes keep their old
        // content.
        const int f = bas + 2568 + 24 * (k - 1);
        const int fv[] = {k, 400 + k, 500 + k, 600 + k, 30};
        for (int i = 0; i < 5; ++i) QCOMPARE(Heltal(efter, f + 4 * i), fv[i]);
        QCOMPARE(int(efter[f + 20]), (k + 1) % 2);
        QCOMPARE(efter.mid(f + 21, 3), fil.mid(f + 21, 3));
    }
    TSkarmmall igen;
    QVERIFY(LasSkrivSkarmmall(lsLas, reg, mall, igen));
    QCOMPARE(igen.Etikett[17].Text, QString("Etikett 17"));
    // Left is the third member of a field, so entry 33's written 500 + 33 reads back as 533; 33 is
    // odd, so its field is hidden.
    QCOMPARE(igen.Falt[33].Left, 533);
    QCOMPARE(int(igen.Falt[33].Synlig), 0);
}

void TestDeffiler::fabriksetiketterRyms_data()
{
    QTest::addColumn<int>("reg");
    QTest::newRow("journals: the counts beside the id") << int(tbTsReg);
    QTest::newRow("persons: the counts beside the id") << int(tbPsReg);
    QTest::newRow("suppliers") << int(tbLvReg);
    QTest::newRow("old volumes: the longest field name") << int(tbGaReg);
    QTest::newRow("subjects") << int(tbAmReg);
}

// Every caption that a factory template shows fits its label at the default font.
void TestDeffiler::fabriksetiketterRyms()
{
    QFETCH(int, reg);
    // A default QLabel supplies the font that the captions are measured with.
    const QLabel etikett;
    const QFontMetrics fm(etikett.font());
    TSkarmmall m;
    QVERIFY(LasSkrivSkarmmall(lsLas, reg, 1, m));
    for (int k = 1; k <= 40; ++k) {
        const TMalletikett &e = m.Etikett[k];
        if (!e.Synlig) continue;
        const int behov = fm.horizontalAdvance(e.Text);
        // Hidden labels are skipped; a visible caption's advance at that font must not exceed the
        // label's width.
        QVERIFY2(behov <= e.Width,
                 qPrintable(QString("\"%1\" needs %2 pixels, has %3").arg(e.Text).arg(behov).arg(e.Width)));
    }
}

void TestDeffiler::fabriksGridposGerRubrikernaPlats_data()
{
    QTest::addColumn<int>("reg");
    QTest::newRow("journals") << int(tbTsReg);
    QTest::newRow("persons") << int(tbPsReg);
    QTest::newRow("suppliers") << int(tbLvReg);
    QTest::newRow("old volumes") << int(tbGaReg);
    QTest::newRow("subjects") << int(tbAmReg);
}

// The search list's name column gets 300 pixels; every other column room for
// its heading at the default font, and at least 50.
void TestDeffiler::fabriksGridposGerRubrikernaPlats()
{
    QFETCH(int, reg);
    const QHeaderView rubriker(Qt::Horizontal);
    const QFontMetrics fm(rubriker.font());
    // Header text is padded by the style's header margin on both sides, so twice that metric is
    // added to each heading width.
    const int marginal = 2 * rubriker.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &rubriker);
    TRegisterPost namn;
    QVERIFY(LasSkrivRegister(lsLas, reg, namn));
    TGridpos g{};
    QVERIFY(LasSkrivGridpos(lsLas, reg, g));
    // Column 2 is the name column and gets exactly 300 pixels.
    QCOMPARE(g[2], 300);
    for (int c = 1; c <= 25; ++c) {
        QVERIFY(g[c] >= 50);
        const int behov = fm.horizontalAdvance(namn.Namn[c]) + marginal;
        QVERIFY2(behov <= g[c],
                 qPrintable(QString("\"%1\" needs %2 pixels, has %3").arg(namn.Namn[c]).arg(behov).arg(g[c])));
    }
}

void TestDeffiler::gridposByteForByte()
{
    const QString path = inst->katalog(kgLokala) + "gridpos.dat";
    const QByteArray fore = LasBytes(path);
    TGridpos g{};
    // Widths 10, 20, ..., 250 written for old volumes (register 4) land at 300 + 4 * (c - 1), in
    // bytes 300..399, while the other registers' widths keep their bytes.
    for (int c = 1; c <= 25; ++c) g[c] = c * 10;
    QVERIFY(LasSkrivGridpos(lsSkriv, tbGaReg, g));
    const QByteArray efter = LasBytes(path);
    for (int c = 1; c <= 25; ++c) QCOMPARE(Heltal(efter, 300 + 4 * (c - 1)), c * 10);
    QCOMPARE(efter.left(300), fore.left(300));
    QCOMPARE(efter.mid(400), fore.mid(400));
}

void TestDeffiler::blanktNamnSaknasIKatalogen()
{
    TRegisterPost lv;
    QVERIFY(LasSkrivRegister(lsLas, tbLvReg, lv));
    // A name made only of spaces counts as blank, so the catalog must skip field 4.
    lv.Namn[4] = "    ";
    QVERIFY(LasSkrivRegister(lsSkriv, tbLvReg, lv));
    QStringList lista{"fanns"};
    // The list is appended to: the existing entry stays first, then a heading from the given text
    // number, then "LV." plus each name padded to 20.
    ListaRegisterfalt(tbLvReg, 33, lista);
    QCOMPARE(lista.value(0), QString("fanns"));
    QCOMPARE(lista.value(1), "-- " + HamtaText(33) + " --------");
    QCOMPARE(lista.value(2), QString("LV.Id").leftJustified(23));
    QCOMPARE(lista.value(3), QString("LV.Namn").leftJustified(23));
    QCOMPARE(lista.value(4), QString("LV.Reklamationsmallar").leftJustified(23));
    QCOMPARE(lista.value(5), QString("LV.Kundnummer").leftJustified(23));
    // The existing entry, the heading and 11 non-blank supplier fields.
    QCOMPARE(lista.size(), 1 + 1 + 11);
    QVERIFY(!lista.contains("LV." + QString(20, ' ')));
}

void TestDeffiler::katalogensExtraRader_data()
{
    QTest::addColumn<int>("reg");
    QTest::addColumn<QList<int>>("texter");
    QTest::newRow("journals: readers and direct copies") << int(tbTsReg) << QList<int>{48, 206, 207};
    QTest::newRow("persons: e-mail, journals, direct copies") << int(tbPsReg) << QList<int>{57, 208, 206, 207};
    QTest::newRow("subjects: none") << int(tbAmReg) << QList<int>{};
}

void TestDeffiler::katalogensExtraRader()
{
    QFETCH(int, reg);
    QFETCH(QList<int>, texter);
    TRegisterPost post;
    QVERIFY(LasSkrivRegister(lsLas, reg, post));
    QStringList lista;
    ListaRegisterfalt(reg, 31, lista);
    // The listing is a heading, then one line per named field up to Antal, then the register's
    // extra lines in the given order, so the last field sits at index Antal.
    QCOMPARE(lista.size(), 1 + post.Antal + texter.size());
    QCOMPARE(lista[post.Antal], RegisterKod(reg) + '.' + VansterJustera(post.Namn[post.Antal], 20, ' '));
    for (int i = 0; i < texter.size(); ++i)
        QCOMPARE(lista[1 + post.Antal + i], RegisterKod(reg) + '.' + VansterJustera(HamtaText(texter[i]), 20, ' '));
}

void TestDeffiler::felStorlekVagras_data()
{
    QTest::addColumn<QString>("namn");
    QTest::addColumn<int>("katalog");
    QTest::addColumn<int>("andring");  // bytes added; -1000000 removes the file
    const struct {
        const char *namn;
        int katalog;
    } filer[] = {{"register.dat", kgGlobala}, {"regkoppl.dat", kgGlobala}, {"small.dat", kgGlobala},
                 {"gridpos.dat", kgLokala}};
    for (const auto &f : filer) {
        QTest::addRow("%s one byte short", f.namn) << f.namn << f.katalog << -1;
        QTest::addRow("%s one byte long", f.namn) << f.namn << f.katalog << 1;
        // -100000 is larger than any of these files, so the std::max below truncates the file to
        // empty.
        QTest::addRow("%s empty", f.namn) << f.namn << f.katalog << -100000;
        QTest::addRow("%s missing", f.namn) << f.namn << f.katalog << -1000000;
    }
}

void TestDeffiler::felStorlekVagras()
{
    QFETCH(QString, namn);
    QFETCH(int, katalog);
    QFETCH(int, andring);
    const QString path = inst->katalog(katalog) + namn;
    QByteArray fil = LasBytes(path);
    if (andring == -1000000) {
        QVERIFY(QFile::remove(path));
    } else {
        fil = andring > 0 ? fil + QByteArray(andring, 'x') : fil.left(std::max<qsizetype>(0, fil.size() + andring));
        SkrivBytes(path, fil);
    }

    // Each routine, reading the last record then writing the first.
    TRegisterPost reg;
    // Sentinel values in every buffer show that a refused call leaves the caller's data untouched.
    reg.Namn[1] = "orörd";
    TKoppling k{};
    k[1] = 77;
    TSkarmmall m;
    m.Etikett[1].Text = "orörd";
    TGridpos g{};
    g[1] = 77;
    std::function<bool(int)> rutin;
    // Reading asks for the subjects record (template 5 in small.dat), so a file one byte short
    // fails where the data ends; the first record lies inside any non-empty file, so refusing it
    // shows that the size itself is checked.
    const auto post = [](int mode) { return mode == lsLas ? tbAmReg : tbTsReg; };
    if (namn == "register.dat")
        rutin = [&](int mode) { return LasSkrivRegister(mode, post(mode), reg); };
    else if (namn == "regkoppl.dat")
        rutin = [&](int mode) { return LasSkrivRegKoppl(mode, post(mode), k); };
    else if (namn == "small.dat")
        rutin = [&](int mode) { return LasSkrivSkarmmall(mode, post(mode), mode == lsLas ? 5 : 1, m); };
    else
        rutin = [&](int mode) { return LasSkrivGridpos(mode, post(mode), g); };

    // MeddelandeLogg collects the message boxes that the calls raise; each failed call must raise
    // exactly one.
    MeddelandeLogg logg;
    QVERIFY(!rutin(lsLas));
    QVERIFY(!rutin(lsSkriv));
    QCOMPARE(logg.rutor.size(), 2);
    for (const Meddelanderuta &r : logg.rutor) {
        QVERIFY2(r.text.contains(namn), qPrintable(r.text));
        // Each box is a stop box titled with the error text after a leading space.
        QCOMPARE(r.flaggor, int(MB_ICONSTOP));
        QCOMPARE(r.titel, ' ' + HamtaText(txFel));
    }
    QCOMPARE(reg.Namn[1], QString("orörd"));
    QCOMPARE(k[1], 77);
    QCOMPARE(m.Etikett[1].Text, QString("orörd"));
    QCOMPARE(g[1], 77);
    // A refused write must not recreate a missing file or change a wrongly sized one.
    QCOMPARE(QFile::exists(path), andring != -1000000);
    if (andring != -1000000) QCOMPARE(LasBytes(path), fil);
}

void TestDeffiler::postUtanforVagras_data()
{
    QTest::addColumn<QString>("fil");
    QTest::addColumn<int>("nr");
    QTest::addColumn<int>("mall");
    // Register and template numbers run from 1 to 5; each row takes one of them just outside that
    // range.
    QTest::newRow("register 0") << "register.dat" << 0 << 1;
    QTest::newRow("register 6") << "register.dat" << 6 << 1;
    QTest::newRow("map 6") << "regkoppl.dat" << 6 << 1;
    QTest::newRow("map -1") << "regkoppl.dat" << -1 << 1;
    QTest::newRow("template of register 6") << "small.dat" << 6 << 1;
    QTest::newRow("template 6") << "small.dat" << 1 << 6;
    QTest::newRow("template 0") << "small.dat" << 2 << 0;
    QTest::newRow("widths of register 6") << "gridpos.dat" << 6 << 1;
}

void TestDeffiler::postUtanforVagras()
{
    QFETCH(QString, fil);
    QFETCH(int, nr);
    QFETCH(int, mall);
    const QString path = (fil == "gridpos.dat" ? inst->katalog(kgLokala) : inst->katalog(kgGlobala)) + fil;
    const QByteArray fore = LasBytes(path);
    MeddelandeLogg logg;
    for (int mode : {lsLas, lsSkriv}) {
        TRegisterPost reg;
        TKoppling k{};
        TSkarmmall m;
        TGridpos g{};
        const bool ok = fil == "register.dat"   ? LasSkrivRegister(mode, nr, reg)
                        : fil == "regkoppl.dat" ? LasSkrivRegKoppl(mode, nr, k)
                        : fil == "small.dat"    ? LasSkrivSkarmmall(mode, nr, mall, m)
                                                : LasSkrivGridpos(mode, nr, g);
        QVERIFY(!ok);
    }
    // One box per mode, and the first one names the file.
    QCOMPARE(logg.rutor.size(), 2);
    QVERIFY(logg.rutor[0].text.contains(fil));
    // Refused writes leave the file as it was.
    QCOMPARE(LasBytes(path), fore);
}

void TestDeffiler::laddaKopplingar()
{
    TKoppling ts{}, ps{}, lv{};
    QVERIFY(LasSkrivRegKoppl(lsLas, tbTsReg, ts));
    QVERIFY(LasSkrivRegKoppl(lsLas, tbPsReg, ps));
    QVERIFY(LasSkrivRegKoppl(lsLas, tbLvReg, lv));
    // The persons slot is changed on disk before loading, which shows that LaddaKopplingar reads
    // the file.
    ps[6] = fPsReg::F12;
    QVERIFY(LasSkrivRegKoppl(lsSkriv, tbPsReg, ps));
    QVERIFY(LaddaKopplingar());
    QCOMPARE(KopplingTs, ts);
    QCOMPARE(KopplingPs, ps);
    QCOMPARE(KopplingLv, lv);
    QCOMPARE(KopplingPs[6], fPsReg::F12);

    // A map that cannot be read keeps what was loaded.
    QFile::resize(global("regkoppl.dat"), 450);
    MeddelandeLogg logg;
    QVERIFY(!LaddaKopplingar());
    QCOMPARE(logg.rutor.size(), 3);
    QCOMPARE(KopplingPs[6], fPsReg::F12);
}

QTEST_MAIN(TestDeffiler)
#include "tst_deffiler.moc"

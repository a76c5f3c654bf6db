/*
 * Tests the arrival list of a journal: a TAnkomstPost is packed into a fixed-width text of
 * AnkomstLangd and unpacked again, grid cells are built from the packed columns, and a journal's
 * stored rows are loaded into a list padded with expected issues. Further cases renumber the
 * expected items after a row and check TRadkarta and TLaddadeRader, which remember the loaded
 * rows, the expected items and the first moved place. init builds a fresh installation for each
 * case, maps factory slots 1-4 to journal fields 3-6 through KopplingTs, and stores rows of
 * journals "10" and "2", so that loading journal "1" has to pick only its own rows. The helpers
 * turn "year|volume|issue|date|status" strings into rows or records and summarise lists as strings
 * for comparison.
 */
#include "core/data/dbanrop.h"
#include "core/data/tabellkatalog.h"
#include "core/serials/ankomstlista.h"
#include "core/settings/deffiler.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"

#include <QtTest>

// Registered so that records can be data columns in the _data slots.
Q_DECLARE_METATYPE(TAnkomstPost)

namespace {

const QString TsId = "1";

// A stored row written as "year|volume|issue|arrival date|status".
void LaggTillAnkomst(const QString &tsId, int radNr, const QString &rad, const QString &volPerAr,
                     const QString &nrPerVol)
{
    // A missing part becomes an empty string through value(), and the status defaults to "0". A
    // non-empty date means both expected copies arrived, otherwise none; returns are always 0.
    const QStringList d = rad.split(u'|');
    const bool ankommen = !d.value(3).isEmpty();
    LaggTill(Ankomst{.TsId = tsId, .RadNr = QString::number(radNr), .Ar = d.value(0), .Volym = d.value(1),
                     .Nummer = d.value(2), .AnkDatum = d.value(3), .VolPerAr = volPerAr, .NrPerVol = nrPerVol,
                     .ExForvantade = "2", .ExAnkomna = ankommen ? "2" : "0", .ExRetur = "0",
                     .Status = d.value(4, "0")});
}

// Issues fran..till of one volume, as "year volume issue".
QStringList Serie(int ar, int volym, int fran, int till)
{
    QStringList s;
    // Serie(2024, 3, 5, 6) gives "2024 3 5" and "2024 3 6"; with fran above till it gives an empty
    // list.
    for (int nr = fran; nr <= till; ++nr) s << QString("%1 %2 %3").arg(ar).arg(volym).arg(nr);
    return s;
}

QStringList Sammanfatta(const TAnkomstlista &lista)
{
    QStringList s;
    for (const TAnkomstPost &p : lista) s << QString("%1 %2 %3").arg(p.Ar, p.Volym, p.Nummer);
    return s;
}

QStringList Falt(const TAnkomstPost &p)
{
    // RadNr comes first and then the string fields in Faltpekare order, so field number n (1 =
    // year) sits at index n of this list and at index n - 1 there.
    return {QString::number(p.RadNr), p.Ar, p.Volym, p.Nummer, p.AnkDatum, p.VolPerAr, p.NrPerVol,
            p.ExForvantade, p.ExAnkomna, p.ExRetur, p.Status, p.BevDatum, p.BevText,
            p.ExAnkomnaLaddade, p.Andrad, p.ReklNyckel, p.ReklMarke, p.TocId};
}

TAnkomstPost Post(const QString &ar, const QString &volym, const QString &nummer, const QString &datum,
                  const QString &volPerAr, const QString &nrPerVol)
{
    TAnkomstPost p;
    p.Ar = ar;
    p.Volym = volym;
    p.Nummer = nummer;
    p.AnkDatum = datum;
    p.VolPerAr = volPerAr;
    p.NrPerVol = nrPerVol;
    // One copy is expected and one arrived when a date is given, and ExAnkomnaLaddade starts equal
    // to ExAnkomna. RadNr keeps the record's default value.
    p.ExForvantade = "1";
    p.ExAnkomna = datum.isEmpty() ? "0" : "1";
    p.ExRetur = "0";
    p.Status = "0";
    p.ExAnkomnaLaddade = p.ExAnkomna;
    p.Andrad = "0";
    p.ReklMarke = "0";
    return p;
}

// A list from items "year|volume|issue|arrival date", all with the same counts.
TAnkomstlista Lista(const QStringList &poster, const QString &volPerAr, const QString &nrPerVol)
{
    TAnkomstlista lista;
    // Row numbers are given from 1 in list order.
    int radNr = 0;
    for (const QString &rad : poster) {
        const QStringList d = rad.split(u'|');
        TAnkomstPost p = Post(d.value(0), d.value(1), d.value(2), d.value(3), volPerAr, nrPerVol);
        p.RadNr = ++radNr;
        lista << p;
    }
    return lista;
}

// "year volume issue changed-mark" of every item.
QStringList SammanfattaMedMarke(const TAnkomstlista &lista)
{
    QStringList s;
    for (const TAnkomstPost &p : lista) s << QString("%1 %2 %3 %4").arg(p.Ar, p.Volym, p.Nummer, p.Andrad);
    return s;
}

// A record with every field set, the packing's columns filled.
TAnkomstPost HelPost()
{
    TAnkomstPost p;
    // Volume, issue, claim key and contents id fill their packed widths exactly (5, 9, 15 and 14
    // characters), so packing cuts nothing from this record.
    p.RadNr = 317;
    p.Ar = "2024";
    p.Volym = "12345";
    p.Nummer = "123456789";
    p.AnkDatum = "20240315";
    p.VolPerAr = "1";
    p.NrPerVol = "12";
    p.ExForvantade = "3";
    p.ExAnkomna = "2";
    p.ExRetur = "1";
    p.Status = "2";
    p.BevDatum = "20240401";
    p.BevText = "Bevaka";
    p.ExAnkomnaLaddade = "0";
    p.Andrad = "1";
    p.ReklNyckel = "12345:123456789";
    p.ReklMarke = "1";
    p.TocId = "20240315101500";
    return p;
}

// Every field of the record, so that a field can be set by its number here.
QList<QString *> Faltpekare(TAnkomstPost &p)
{
    // The record's fields in packed order, without RadNr; element 0 is the year.
    return {&p.Ar,           &p.Volym,     &p.Nummer,  &p.AnkDatum,         &p.VolPerAr, &p.NrPerVol,
            &p.ExForvantade, &p.ExAnkomna, &p.ExRetur, &p.Status,           &p.BevDatum, &p.BevText,
            &p.ExAnkomnaLaddade, &p.Andrad, &p.ReklNyckel, &p.ReklMarke, &p.TocId};
}

}  // namespace

class TestAnkomstlista : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void packadeKolumner();
    void packaVisning_data();
    void packaVisning();
    void packaKaparVarden_data();
    void packaKaparVarden();
    void packaRadnummer_data();
    void packaRadnummer();
    void packaUppAnkomst_data();
    void packaUppAnkomst();
    void kapaAnkomst_data();
    void kapaAnkomst();
    void ankomstceller_data();
    void ankomstceller();
    void innehallsval_data();
    void innehallsval();
    void laddaAnkomstlista_data();
    void laddaAnkomstlista();
    void laddadePosterFalt_data();
    void laddadePosterFalt();
    void laddadeVardenSomIListan();
    void journalUtanRader_data();
    void journalUtanRader();
    void numreraAnkomster_data();
    void numreraAnkomster();
    void ersattAnkomst_data();
    void ersattAnkomst();
    void radOchAnkomst_data();
    void radOchAnkomst();
    void laddadeRader();
    void radkarta_data();
    void radkarta();
    void radkartaFalt_data();
    void radkartaFalt();
    void flyttade_data();
    void flyttade();

private:
    std::unique_ptr<TestInstallation> inst;
};

void TestAnkomstlista::init()
{
    // Each case gets its own installation, and cleanup drops it again.
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    KopplingTs = {};
    // Slots 1-4 map to journal fields 3-6.
    for (int slot = 1; slot <= 4; ++slot) KopplingTs[slot] = slot + 2;
    // Neighbouring journals' rows that must never enter journal 1's list.
    LaggTillAnkomst("10", 1, "1999|1|40|19990101|0", "1", "4");
    LaggTillAnkomst("2", 1, "1999|1|50|19990101|0", "1", "4");
}

void TestAnkomstlista::cleanup()
{
    // KopplingTs and AktuellPost are globals, so they are cleared here and do not reach the next
    // case.
    KopplingTs = {};
    AktuellPost = {};
    inst.reset();
}

void TestAnkomstlista::packadeKolumner()
{
    const TAnkomstPost p = HelPost();
    QString text;
    PackaAnkomst(p, text);
    // Traced by column: year, volume, issue and date each followed by a blank, the count text
    // "2(3)1" padded to 8, the state, the watch date, the watch text "Bevaka" padded with 49
    // blanks to 55, row number 317 in 5 columns, and then the packed fields without separators.
    // "Rekl" is the text that the packing shows for a claimed item in this installation.
    const QString vantat = QString("2024") + " " + "12345" + " " + "123456789" + " " + "20240315" + " "
                           + "2(3)1   " + " " + "* Rekl# " + " " + "20240401" + " " + "Bevaka" + QString(49, ' ')
                           + "317  " + "1  " + "12 " + "3  " + "2  " + "1  " + "2     " + "1" + "0  "
                           + "12345:123456789" + "1" + "20240315101500";
    QCOMPARE(vantat.size(), AnkomstLangd);
    QCOMPARE(text, vantat);

    TAnkomstPost tillbaka;
    PackaUppAnkomst(text, tillbaka);
    // Unpacking must give every field back, so no column is lost between the two.
    QCOMPARE(Falt(tillbaka), Falt(p));
}

void TestAnkomstlista::packaVisning_data()
{
    QTest::addColumn<TAnkomstPost>("post");
    QTest::addColumn<QString>("exemplar");
    QTest::addColumn<QString>("tillstand");

    TAnkomstPost p = Post("2024", "1", "1", "20240101", "1", "12");
    p.ExForvantade = "3";
    p.ExAnkomna = "2";
    p.ExRetur = "1";
    QTest::newRow("open issue") << p << "2(3)1" << "";
    TAnkomstPost q = p;
    q.BevDatum = "20240201";
    QTest::newRow("watch date marks the item") << q << "2(3)1" << "*";
    q = p;
    q.BevText = "se upp";
    q.Status = "1";
    QTest::newRow("watch text, discontinued") << q << "2(3)1" << "* <287>";
    q = p;
    q.BevText = "   ";
    QTest::newRow("blank watch text marks nothing") << q << "2(3)1" << "";
    q = p;
    q.Status = "2";
    q.TocId = "20240101120000";
    QTest::newRow("claimed with contents") << q << "2(3)1" << "<286>#";
    q.BevDatum = "20240201";
    QTest::newRow("watch, claimed, contents") << q << "2(3)1" << "* <286>#";
    q = p;
    q.Status = "1";
    q.BevDatum = "20240201";
    q.TocId = "1";
    q.ExAnkomna = "123";
    q.ExForvantade = "456";
    q.ExRetur = "789";
    QTest::newRow("counts cut to 8; watch, discontinued, contents fill 8") << q << "123(456)" << "* <287>#";
    q = p;
    q.ExAnkomna = " 2 ";
    q.ExForvantade = "3 ";
    q.ExRetur = "";
    QTest::newRow("counts trimmed") << q << "2(3)" << "";
}

void TestAnkomstlista::packaVisning()
{
    QFETCH(TAnkomstPost, post);
    QFETCH(QString, exemplar);
    QFETCH(QString, tillstand);
    // The placeholders become the installation's status texts; the expected value is then cut to 8
    // characters like the column.
    tillstand.replace("<286>", HamtaText(txStatusRekl)).replace("<287>", HamtaText(txStatusUtgar));
    tillstand.truncate(8);
    QString text;
    PackaAnkomst(post, text);
    QCOMPARE(text.size(), AnkomstLangd);
    // Counts take columns 31-38 and the state columns 40-47. The counts read as
    // arrived(expected)returned; in the cut row "123(456)789" is 11 characters, so only "123(456)"
    // is kept.
    QCOMPARE(text.mid(30, 8), exemplar.leftJustified(8));
    QCOMPARE(text.mid(39, 8), tillstand.leftJustified(8));
    // Columns 5, 11, 21, 30, 39, 48 and 57 separate the shown fields and must stay blank.
    for (int kolumn : {5, 11, 21, 30, 39, 48, 57}) QCOMPARE(text.at(kolumn - 1), QChar(' '));
}

void TestAnkomstlista::packaKaparVarden_data()
{
    QTest::addColumn<int>("falt");
    QTest::addColumn<QString>("varde");
    QTest::addColumn<QString>("tillbaka");
    QTest::newRow("issue cut to 9") << 3 << "1234567890" << "123456789";
    QTest::newRow("watch text cut to 55") << 12 << QString(60, 'x') << QString(55, 'x');
    QTest::newRow("status cut to 6") << 10 << "1234567" << "123456";
    QTest::newRow("claim key cut to 15") << 15 << "12345:123456789X" << "12345:123456789";
}

void TestAnkomstlista::packaKaparVarden()
{
    QFETCH(int, falt);
    QFETCH(QString, varde);
    QFETCH(QString, tillbaka);
    TAnkomstPost p = Post("2024", "1", "1", "", "1", "4");
    *Faltpekare(p)[falt - 1] = varde;
    QString text;
    PackaAnkomst(p, text);
    QCOMPARE(text.size(), AnkomstLangd);
    TAnkomstPost q;
    PackaUppAnkomst(text, q);
    QStringList vantat = Falt(p);
    // Index falt and not falt - 1, because Falt puts RadNr before the fields.
    vantat[falt] = tillbaka;
    QCOMPARE(Falt(q), vantat);
}

void TestAnkomstlista::packaRadnummer_data()
{
    QTest::addColumn<int>("radNr");
    QTest::addColumn<QString>("kolumn");
    QTest::newRow("not stored: 0") << 0 << "0    ";
    QTest::newRow("one digit, blanks after") << 7 << "7    ";
    QTest::newRow("five digits fill the column") << 12345 << "12345";
    QTest::newRow("six digits: the first five") << 123456 << "12345";
}

// Columns 113-117 hold the row number as digits, cut to the column; the
// grid's hidden cell holds the same columns.
void TestAnkomstlista::packaRadnummer()
{
    QFETCH(int, radNr);
    QFETCH(QString, kolumn);
    TAnkomstPost p = HelPost();
    p.RadNr = radNr;
    QString text;
    PackaAnkomst(p, text);
    QCOMPARE(text.size(), AnkomstLangd);
    // Columns 113-117. For example 123456 keeps "12345" and 7 becomes "7    ".
    QCOMPARE(text.mid(112, 5), kolumn);
    // Everything after the row number must stay the same whatever row number is packed.
    QCOMPARE(text.mid(117), QString("1  12 3  2  1  2     10  12345:123456789120240315101500"));
    // The grid's last, hidden cell is the text from column 49 on, so it carries the same row
    // number.
    QCOMPARE(BildaAnkomstceller(p).constLast(), text.mid(48));
}

void TestAnkomstlista::packaUppAnkomst_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("falt");

    // Blank text with a few columns filled: the year at 1, "3/4" at 12, "12ab " at 113, the status
    // at 133 and the contents id at 159. Unpacking must give RadNr 12, the leading integer of
    // "12ab", and right-trimmed values.
    QString hel = QString(AnkomstLangd, ' ');
    hel.replace(0, 4, "2024");
    hel.replace(11, 9, "3/4      ");
    hel.replace(112, 5, "12ab ");
    hel.replace(132, 6, "2     ");
    hel.replace(158, 14, "20240101120000");
    QTest::newRow("values right-trimmed, row number its leading integer")
        << hel
        << QStringList{"12", "2024", "", "3/4", "", "", "", "", "", "", "2", "", "", "", "", "", "", "20240101120000"};

    // The text ends after the date; every later field must come back empty and RadNr 0.
    QTest::newRow("a short item leaves the later fields empty")
        << QString("2023 ") + "7    " + " " + "5        " + " " + "20230101"
        << QStringList{"0", "2023", "7", "5", "20230101", "", "", "", "", "", "", "", "", "", "", "", "", ""};

    // Columns 31-47 hold only what the packing shows; unpacking must ignore them and leave every
    // field empty.
    QString display = QString(AnkomstLangd, ' ');
    display.replace(30, 17, "2(3)1    * Rekl# ");
    QTest::newRow("display columns are not read back")
        << display << QStringList{"0", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""};
}

void TestAnkomstlista::packaUppAnkomst()
{
    QFETCH(QString, text);
    QFETCH(QStringList, falt);
    TAnkomstPost p;
    // Starting with junk in BevText shows that unpacking overwrites every field, even where the
    // text gives an empty value.
    p.BevText = "skräp";
    PackaUppAnkomst(text, p);
    QCOMPARE(Falt(p), falt);
}

void TestAnkomstlista::kapaAnkomst_data()
{
    QTest::addColumn<int>("falt");
    QTest::addColumn<QString>("varde");
    QTest::addColumn<QString>("kapat");
    QTest::newRow("year cut to 4") << 1 << "20245" << "2024";
    QTest::newRow("volume: trailing blanks go") << 2 << "12   " << "12";
    QTest::newRow("issue: leading blanks stay") << 3 << " 3/4" << " 3/4";
    // 54 x's, two blanks and y are 57 characters; cutting to 55 leaves 54 x's and a blank, and
    // trimming drops the blank.
    QTest::newRow("watch text cut to 55, then trimmed") << 12 << QString(54, 'x') + "  y" << QString(54, 'x');
    QTest::newRow("status cut to 6") << 10 << "1234567" << "123456";
    QTest::newRow("claim key cut to 15") << 15 << "12345:123456789X" << "12345:123456789";
    QTest::newRow("contents id cut to 14") << 17 << "202401011200001" << "20240101120000";
    QTest::newRow("a value that fits stays") << 4 << "20240101" << "20240101";
}

// The record as the list holds it is the record packed and unpacked.
void TestAnkomstlista::kapaAnkomst()
{
    QFETCH(int, falt);
    QFETCH(QString, varde);
    QFETCH(QString, kapat);
    TAnkomstPost p = HelPost();
    *Faltpekare(p)[falt - 1] = varde;
    TAnkomstPost kapad = p;
    // The kept record must equal the record packed and unpacked, so KapaAnkomst gives what a save
    // would read back.
    KapaAnkomst(kapad);
    QCOMPARE(*Faltpekare(kapad)[falt - 1], kapat);
    QString text;
    PackaAnkomst(p, text);
    TAnkomstPost uppackad;
    PackaUppAnkomst(text, uppackad);
    QCOMPARE(Falt(kapad), Falt(uppackad));
}

void TestAnkomstlista::ankomstceller_data()
{
    QTest::addColumn<TAnkomstPost>("post");
    QTest::addColumn<QStringList>("bevakning");
    TAnkomstPost p = HelPost();
    // The watch cells are year, volume, issue, watch date and watch text. An item with neither
    // watch date nor watch text gives no cells at all.
    QTest::newRow("every column filled") << p << QStringList{"2024", "12345", "123456789", "20240401", "Bevaka"};
    p = Post("2024", "3", "5", "", "1", "12");
    QTest::newRow("expected issue, no watch") << p << QStringList{};
    p.BevText = "ring";
    QTest::newRow("watch text alone") << p << QStringList{"2024", "3", "5", "", "ring"};
    // The year "20245" is cut to "2024" and the volume "12   " loses its blanks.
    p = Post("20245", "12   ", "3/4", "20240101", "1", "12");
    p.BevDatum = "20240201";
    QTest::newRow("values past their width and trailing blanks") << p
                                                                 << QStringList{"2024", "12", "3/4", "20240201", ""};
}

// The grid shows the packed item's columns: what the cells hold is what the
// item's columns 1-5, 6-11, 12-21, 22-30, 31-39, 40-48 show, and the rest.
void TestAnkomstlista::ankomstceller()
{
    QFETCH(TAnkomstPost, post);
    QFETCH(QStringList, bevakning);
    QString text;
    PackaAnkomst(post, text);
    // kolumn takes a 1-based first column and a width and trims the right end, as the grid cells
    // are expected to.
    const auto kolumn = [&text](int forsta, int bredd) { return TrimHoger(text.mid(forsta - 1, bredd)); };
    QCOMPARE(BildaAnkomstceller(post), (QStringList{kolumn(1, 5), kolumn(6, 6), kolumn(12, 10), kolumn(22, 9),
                                                    kolumn(31, 9), kolumn(40, 9), text.mid(48)}));
    QCOMPARE(BildaBevakningsceller(post), bevakning);
}

void TestAnkomstlista::innehallsval_data()
{
    QTest::addColumn<TAnkomstPost>("post");
    QTest::addColumn<QString>("text");
    TAnkomstPost p = Post("2024", "2024", "1", "20240105", "1", "12");
    p.RadNr = 1;
    p.TocId = "20240106101010";
    QTest::newRow("stored issue with contents")
        << p << QString("2024 2024  1").leftJustified(21) + "1   " + "20240106101010";
    p = Post("2024", "12345", "123456789", "", "1", "12");
    QTest::newRow("expected issue, wide volume and issue")
        << p << QString("2024 12345 123456789 ") + "0   " + QString(14, ' ');
}

void TestAnkomstlista::innehallsval()
{
    QFETCH(TAnkomstPost, post);
    QFETCH(QString, text);
    QCOMPARE(PackaInnehallsval(post), text);
    QCOMPARE(PackaInnehallsval(post).size(), 21 + 4 + 14);
}

void TestAnkomstlista::laddaAnkomstlista_data()
{
    QTest::addColumn<QString>("volPerAr");
    QTest::addColumn<QString>("nrPerVol");
    QTest::addColumn<QStringList>("rader");
    QTest::addColumn<QStringList>("vantat");
    QTest::addColumn<int>("sistAnkommen");
    QTest::addColumn<int>("topp");

    // After the last arrived item the list reaches 12 more items, or 12 in all when none arrived,
    // and never fewer than the stored rows. Here the last arrived item is at 1 and the list has 2
    // + 12 = 14 items; issue 4 of 4 closes volume 12 and the year, so 2024 starts volume 13 at
    // issue 1.
    QTest::newRow("issue 4 of 4 ends the volume and the year")
        << "1" << "4" << QStringList{"2023|12|3|20230901|0", "2023|12|4|20231201|0"}
        << Serie(2023, 12, 3, 4) + Serie(2024, 13, 1, 4) + Serie(2025, 14, 1, 4) + Serie(2026, 15, 1, 4) << 1
        << 0;

    // An issue number above the count per volume does not restart at 1. After 7 come 8-10 in
    // volume 5, then 11-14 in volume 6, and so on for 13 items in all.
    QTest::newRow("numbers run on across volumes")
        << "1" << "4" << QStringList{"2023|5|7|20230901|0"}
        << Serie(2023, 5, 7, 10) + Serie(2024, 6, 11, 14) + Serie(2025, 7, 15, 18) + Serie(2026, 8, 19, 19) << 0
        << 0;

    QTest::newRow("two volumes a year")
        << "2" << "3" << QStringList{"2024|1|3|20240601|0"}
        << Serie(2024, 1, 3, 3) + Serie(2024, 2, 1, 3) + Serie(2025, 3, 1, 3) + Serie(2025, 4, 1, 3)
               + Serie(2026, 5, 1, 3)
        << 0 << 0;

    // The arrived "3/4" counts as issue 4, so expected issues go on with 5 and 6, and the list
    // holds 3 + 12 = 15 items.
    QTest::newRow("arrived double issue counts as its last number")
        << "1" << "6" << QStringList{"2024|3|1|20240101|0", "2024|3|2|20240201|0", "2024|3|3/4|20240401|0"}
        << Serie(2024, 3, 1, 2) + QStringList{"2024 3 3/4"} + Serie(2024, 3, 5, 6) + Serie(2025, 4, 1, 6)
               + Serie(2026, 5, 1, 4)
        << 2 << 0;

    // An arrived supplement is passed over: numbering goes on from issue 2, the last number before
    // it.
    QTest::newRow("supplement last: expected issues go on from the last number")
        << "1" << "4" << QStringList{"2024|8|1|20240101|0", "2024|8|2|20240301|0", "2024|8|Suppl|20240315|0"}
        << Serie(2024, 8, 1, 2) + QStringList{"2024 8 Suppl"} + Serie(2024, 8, 3, 4) + Serie(2025, 9, 1, 4)
               + Serie(2026, 10, 1, 4) + Serie(2027, 11, 1, 2)
        << 2 << 0;

    QTest::newRow("supplement not yet arrived stays as it is")
        << "1" << "12" << QStringList{"2024|1|1|20240101|0", "2024|1|Index||0"}
        << Serie(2024, 1, 1, 1) + QStringList{"2024 1 Index"} + Serie(2024, 1, 2, 12) << 0 << 0;

    QTest::newRow("only supplements: numbering starts at 1")
        << "1" << "4" << QStringList{"2024|8|Suppl|20240101|0"}
        << QStringList{"2024 8 Suppl"} + Serie(2024, 8, 1, 4) + Serie(2025, 9, 1, 4) + Serie(2026, 10, 1, 4)
        << 0 << 0;

    // Status 2 (claimed) and, in the next row, status 1 (discontinued) do not count as arrived
    // even with a date, so the last arrived item is at 0.
    QTest::newRow("claimed row is not arrived")
        << "1" << "12" << QStringList{"2024|1|1|20240101|0", "2024|1|2|20240301|2"}
        << Serie(2024, 1, 1, 12) + Serie(2025, 2, 1, 1) << 0 << 0;

    QTest::newRow("discontinued row is not arrived")
        << "1" << "12" << QStringList{"2024|1|1|20240101|0", "2024|1|2|20240201|1"}
        << Serie(2024, 1, 1, 12) + Serie(2025, 2, 1, 1) << 0 << 0;

    QTest::newRow("nothing arrived: twelve items in all")
        << "1" << "12" << QStringList{"2024|1|1||0"} << Serie(2024, 1, 1, 12) << -1 << 0;

    QStringList rader;
    // Dates 20240101 to 20240111, with the day padded to two digits. Rows 10 and 11 must follow
    // row 9, so the ordering is by number, not by text.
    for (int nr = 1; nr <= 11; ++nr) rader << QString("2024|1|%1|202401%2|0").arg(nr).arg(nr, 2, 10, QChar('0'));
    QTest::newRow("row 10 follows row 9")
        << "1" << "52" << rader << Serie(2024, 1, 1, 23) << 10 << 0;

    rader.clear();
    for (int nr = 1; nr <= 14; ++nr) rader << QString("2024|1|%1||0").arg(nr);
    QTest::newRow("a list reaching further is not padded") << "1" << "52" << rader << Serie(2024, 1, 1, 14) << -1 << 0;

    rader.clear();
    for (int nr = 1; nr <= 20; ++nr) rader << QString("2024|1|%1|%2|0").arg(nr).arg(nr <= 15 ? "20240101" : "");
    // Rows 16-20 have no date, so the last arrived item is the 15th at index 14, and 15 + 12 = 27
    // items follow.
    QTest::newRow("20 rows, the 15th last arrived: 27 items")
        << "1" << "52" << rader << Serie(2024, 1, 1, 27) << 14 << 4;
}

void TestAnkomstlista::laddaAnkomstlista()
{
    QFETCH(QString, volPerAr);
    QFETCH(QString, nrPerVol);
    QFETCH(QStringList, rader);
    QFETCH(QStringList, vantat);
    QFETCH(int, sistAnkommen);
    QFETCH(int, topp);

    // Inserted last row first, so only the row number can give the order.
    for (int i = rader.size() - 1; i >= 0; --i) LaggTillAnkomst(TsId, i + 1, rader[i], volPerAr, nrPerVol);

    // The old item and a toppIndex of -7 show that loading replaces the whole list and always sets
    // the top index.
    TAnkomstlista lista{Post("1999", "1", "gammal", "", "1", "1")};
    int toppIndex = -7;
    QCOMPARE(LaddaAnkomstlista(TsId, TPost(), lista, &toppIndex), sistAnkommen);
    QCOMPARE(Sammanfatta(lista), vantat);
    QCOMPARE(toppIndex, topp);

    for (int i = 0; i < lista.size(); ++i) {
        const TAnkomstPost &p = lista[i];
        // Stored rows keep their number and are unchanged; padded expected items have 0. Every
        // item carries the journal's counts.
        QCOMPARE(p.RadNr, i < rader.size() ? i + 1 : 0);
        if (i < rader.size()) QCOMPARE(p.Andrad, QString("0"));
        QCOMPARE(p.VolPerAr, volPerAr);
        QCOMPARE(p.NrPerVol, nrPerVol);
    }
}

void TestAnkomstlista::laddadePosterFalt_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("reklNyckel");
    QTest::addColumn<QString>("reklMarke");
    QTest::newRow("open") << "0" << "" << "0";
    QTest::newRow("discontinued") << "1" << "" << "0";
    QTest::newRow("claimed: volume and issue as claim key") << "2" << "12:3/4" << "1";
}

void TestAnkomstlista::laddadePosterFalt()
{
    QFETCH(QString, status);
    QFETCH(QString, reklNyckel);
    QFETCH(QString, reklMarke);
    // Loading must copy every stored field. ExAnkomnaLaddade takes the arrived count 2; a claimed
    // status gives the claim key "volume:issue", "12:3/4", and claim mark 1.
    LaggTill(Ankomst{.TsId = TsId, .RadNr = "1", .Ar = "2024", .Volym = "12", .Nummer = "3/4",
                     .AnkDatum = "20240310", .VolPerAr = "1", .NrPerVol = "6", .ExForvantade = "3",
                     .ExAnkomna = "2", .ExRetur = "1", .Status = status, .BevDatum = "20240401",
                     .BevText = "Kolla bilagan", .TocId = "20240310120000"});

    TAnkomstlista lista;
    LaddaAnkomstlista(TsId, TPost(), lista);
    QCOMPARE(Falt(lista[0]), (QStringList{"1", "2024", "12", "3/4", "20240310", "1", "6", "3", "2", "1", status,
                                          "20240401", "Kolla bilagan", "2", "0", reklNyckel, reklMarke,
                                          "20240310120000"}));

    // An expected issue keeps only the numbering and the expected copies.
    QCOMPARE(Falt(lista[1]), (QStringList{"0", "2024", "12", "5", "", "1", "6", "3", "0", "0", "0", "", "", "0",
                                          "1", "", "0", ""}));
}

// A row's values enter the list as the packed item would hold them: the
// save compares items with rows in that form.
void TestAnkomstlista::laddadeVardenSomIListan()
{
    // The volume "12   ", expected copies "3 " and status "0  " must be trimmed, the 60-character
    // watch text cut to 55 and the 15-digit contents id cut to 14.
    LaggTill(Ankomst{.TsId = TsId, .RadNr = "1", .Ar = "2024", .Volym = "12   ", .Nummer = "3",
                     .AnkDatum = "20240310", .VolPerAr = "1", .NrPerVol = "6", .ExForvantade = "3 ",
                     .ExAnkomna = "2", .ExRetur = "0", .Status = "0  ", .BevText = QString(60, 'x'),
                     .TocId = "202403101200001"});
    TAnkomstlista lista;
    TLaddadeRader laddade;
    LaddaAnkomstlista(TsId, TPost(), lista, nullptr, &laddade);
    QCOMPARE(Falt(lista[0]), (QStringList{"1", "2024", "12", "3", "20240310", "1", "6", "3", "2", "0", "0", "",
                                          QString(55, 'x'), "2", "0", "", "0", "20240310120000"}));
    // The rows as loaded are kept as the table holds them.
    QVERIFY(laddade.Rader.hitta(1));
    // The raw row keeps the trailing blanks of "12   ", unlike the list item.
    QCOMPARE((*laddade.Rader.hitta(1))[fAnKom::Volym], QString("12   "));
}

void TestAnkomstlista::journalUtanRader_data()
{
    QTest::addColumn<bool>("kopplad");
    QTest::addColumn<QString>("volPerAr");
    QTest::addColumn<QString>("nrPerVol");
    QTest::addColumn<QStringList>("vantat");
    QTest::addColumn<QString>("skrivnaAntal");

    // A journal without rows starts its expected issues in the current year, with the year also
    // used as the volume and issue 1.
    const int y = DagensDatum().left(4).toInt();
    QTest::newRow("one volume of 4 a year")
        << true << "1" << "4" << Serie(y, y, 1, 4) + Serie(y + 1, y + 1, 1, 4) + Serie(y + 2, y + 2, 1, 4)
        << "1 4";
    QTest::newRow("one volume of 12 a year") << true << "1" << "12" << Serie(y, y, 1, 12) << "1 12";
    // Two volumes a year: the year stays y while the volume moves from y to y + 1 after 6 issues.
    QTest::newRow("two volumes of 6 a year")
        << true << "2" << "6" << Serie(y, y, 1, 6) + Serie(y, y + 1, 1, 6) << "2 6";
    QTest::newRow("one issue a volume")
        << true << "1" << "1"
        << [y] {
               QStringList s;
               for (int k = 0; k < 12; ++k) s += Serie(y + k, y + k, 1, 1);
               return s;
           }()
        << "1 1";
    // With 0 volumes per year the year never turns and only the volume counts up; 0 issues per
    // volume keeps one volume for all 12 issues.
    QTest::newRow("no volumes per year: the year stays")
        << true << "0" << "4" << Serie(y, y, 1, 4) + Serie(y, y + 1, 1, 4) + Serie(y, y + 2, 1, 4) << "0 4";
    QTest::newRow("no issues per volume: the volume never ends")
        << true << "1" << "0" << Serie(y, y, 1, 12) << "1 0";
    QTest::newRow("empty slot values") << true << "" << "" << Serie(y, y, 1, 12) << "0 0";
    // Unreadable or negative counts, and unmapped slots, give the same 12 issues in one volume,
    // and later items are written with counts "0 0".
    QTest::newRow("slot values not numbers") << true << "x" << "-4" << Serie(y, y, 1, 12) << "0 0";
    QTest::newRow("slots not mapped") << false << "1" << "4" << Serie(y, y, 1, 12) << "0 0";
}

void TestAnkomstlista::journalUtanRader()
{
    QFETCH(bool, kopplad);
    QFETCH(QString, volPerAr);
    QFETCH(QString, nrPerVol);
    QFETCH(QStringList, vantat);
    QFETCH(QString, skrivnaAntal);

    // Journal fields 3-5 are slots 1-3 here: volumes per year, issues per volume, expected copies.
    LaggTill(Tidskrift{.TsId = TsId, .Titel = "Tidskrift", .F3 = volPerAr, .F4 = nrPerVol, .F5 = "3", .F6 = "2"});
    TPost ts;
    QVERIFY(SokPost(tbTsReg, ixPrimar, TsId, ts));
    if (!kopplad) KopplingTs = {};

    TAnkomstlista lista;
    int topp = -1;
    // Nothing has arrived, so the result is -1, and the top index is 0.
    QCOMPARE(LaddaAnkomstlista(TsId, ts, lista, &topp), -1);
    QCOMPARE(topp, 0);
    QCOMPARE(Sammanfatta(lista), vantat);

    // The first item keeps the slot values as read, or empty ones when unmapped. Only the later
    // items carry the counts as written, checked below.
    QCOMPARE(Falt(lista.first()), (QStringList{"0", vantat.first().left(4), vantat.first().left(4), "1", "",
                                               kopplad ? volPerAr : "", kopplad ? nrPerVol : "",
                                               kopplad ? "3" : "", "0", "0", "0", "", "", "0", "0", "", "0", ""}));
    for (int i = 1; i < lista.size(); ++i) {
        const TAnkomstPost &p = lista[i];
        QCOMPARE(p.VolPerAr + ' ' + p.NrPerVol, skrivnaAntal);
        QCOMPARE(p.ExForvantade, QString(kopplad ? "3" : ""));
        QCOMPARE(p.AnkDatum, QString());
    }
}

void TestAnkomstlista::numreraAnkomster_data()
{
    QTest::addColumn<QString>("volPerAr");
    QTest::addColumn<QString>("nrPerVol");
    QTest::addColumn<QStringList>("poster");
    QTest::addColumn<int>("rad");
    QTest::addColumn<int>("resultat");
    QTest::addColumn<QStringList>("vantat");

    // Items after row rad are renumbered from it and marked changed. An arrived "5/6" that matches
    // the next number 5 is kept, so the next issue is 7 and then 8.
    QTest::newRow("arrived double issue kept, the next is 7")
        << "1" << "12" << QStringList{"2024|3|4|20240401", "2024|3|5/6|20240601", "2024|3|9|", "2024|3|9|"} << 0
        << 0 << QStringList{"2024 3 4 0", "2024 3 5/6 1", "2024 3 7 1", "2024 3 8 1"};
    // With 6 issues per volume, "5/6" closes volume 3, and the next item becomes 2025, volume 4,
    // issue 1.
    QTest::newRow("double issue ending the volume moves the place on")
        << "1" << "6" << QStringList{"2024|3|4|20240401", "2024|3|5/6|20240601", "2024|3|9|"} << 0 << 0
        << QStringList{"2024 3 4 0", "2024 3 5/6 1", "2025 4 1 1"};
    QTest::newRow("double issue not yet arrived is renumbered")
        << "1" << "12" << QStringList{"2024|3|4|20240401", "2024|3|5/6|", "2024|3|5|"} << 0 << 0
        << QStringList{"2024 3 4 0", "2024 3 5 1", "2024 3 6 1"};
    QTest::newRow("double issue that disagrees is renumbered")
        << "1" << "12" << QStringList{"2024|3|4|20240401", "2024|3|7/8|", "2024|3|5|"} << 0 << 0
        << QStringList{"2024 3 4 0", "2024 3 5 1", "2024 3 6 1"};
    QTest::newRow("start double issue counts as its last number")
        << "1" << "12" << QStringList{"2024|3|3/4|20240401", "2024|3|1|"} << 0 << 0
        << QStringList{"2024 3 3/4 0", "2024 3 5 1"};
    // The arrived issue 7 does not match the expected issue 4, so numbering stops there and
    // returns its index 3; the items after it stay unchanged and unmarked.
    QTest::newRow("arrived item that disagrees stops there")
        << "1" << "12" << QStringList{"2024|1|1|20240101", "2024|1|9|", "2024|1|9|", "2024|1|7|20240401", "2024|1|9|"}
        << 0 << 3 << QStringList{"2024 1 1 0", "2024 1 2 1", "2024 1 3 1", "2024 1 7 0", "2024 1 9 0"};
    // The arrived issue 2 matches the number expected after 2025, volume 5, issue 1, so it takes
    // that year and volume.
    QTest::newRow("arrived item that agrees takes the new year and volume")
        << "1" << "12" << QStringList{"2025|5|1|20250101", "2024|4|2|20250201"} << 0 << 0
        << QStringList{"2025 5 1 0", "2025 5 2 1"};
    QTest::newRow("supplement inside is passed over")
        << "1" << "4" << QStringList{"2024|1|3|20240101", "2024|1|Suppl|20240115", "2024|1|9|", "2024|1|9|"} << 0
        << 0 << QStringList{"2024 1 3 0", "2024 1 Suppl 0", "2024 1 4 1", "2025 2 1 1"};
    // When the start item cannot be read as a number, nothing changes and the call returns rad;
    // "6/5" fails the same way because its second number is not larger.
    QTest::newRow("start issue not a number returns the row")
        << "1" << "4" << QStringList{"2024|1|1|20240101", "2024|1|Suppl|", "2024|1|9|"} << 1 << 1
        << QStringList{"2024 1 1 0", "2024 1 Suppl 0", "2024 1 9 0"};
    QTest::newRow("start issue b not above a returns the row")
        << "1" << "4" << QStringList{"2024|1|6/5|", "2024|1|9|"} << 0 << 0
        << QStringList{"2024 1 6/5 0", "2024 1 9 0"};
    QTest::newRow("start year not a number returns the row")
        << "1" << "4" << QStringList{"2024|1|1|", "|1|2|", "2024|1|9|"} << 1 << 1
        << QStringList{"2024 1 1 0", " 1 2 0", "2024 1 9 0"};
    QTest::newRow("start volume not a number returns the row")
        << "1" << "4" << QStringList{"2024|1|1|", "2024|XII|2|", "2024|1|9|"} << 1 << 1
        << QStringList{"2024 1 1 0", "2024 XII 2 0", "2024 1 9 0"};
    // rad on the last item, past the end, or negative changes nothing and returns 0.
    QTest::newRow("last row: nothing to number")
        << "1" << "4" << QStringList{"2024|1|1|", "2024|1|2|"} << 1 << 0 << QStringList{"2024 1 1 0", "2024 1 2 0"};
    QTest::newRow("row past the end changes nothing")
        << "1" << "4" << QStringList{"2024|1|1|", "2024|1|9|"} << 2 << 0 << QStringList{"2024 1 1 0", "2024 1 9 0"};
    QTest::newRow("negative row changes nothing")
        << "1" << "4" << QStringList{"2024|1|1|", "2024|1|9|"} << -1 << 0 << QStringList{"2024 1 1 0", "2024 1 9 0"};
    // Three volumes a year, two issues each: after volume 7 issue 2 come volumes 8 and 9 in 2024,
    // and volume 10 starts 2025.
    QTest::newRow("year turns after the last volume of the year")
        << "3" << "2" << QStringList{"2024|7|2|", "2024|7|9|", "2024|7|9|", "2024|7|9|", "2024|7|9|", "2024|7|9|", "2024|7|9|"}
        << 0 << 0
        << QStringList{"2024 7 2 0", "2024 8 1 1", "2024 8 2 1", "2024 9 1 1", "2024 9 2 1", "2025 10 1 1",
                       "2025 10 2 1"};
    // Counts of 0 never close the volume, so 11 is followed by 12 and 13.
    QTest::newRow("zero counts: the volume never ends")
        << "0" << "0" << QStringList{"2024|7|11|", "2024|7|1|", "2024|7|1|"} << 0 << 0
        << QStringList{"2024 7 11 0", "2024 7 12 1", "2024 7 13 1"};
}

void TestAnkomstlista::numreraAnkomster()
{
    QFETCH(QString, volPerAr);
    QFETCH(QString, nrPerVol);
    QFETCH(QStringList, poster);
    QFETCH(int, rad);
    QFETCH(int, resultat);
    QFETCH(QStringList, vantat);

    TAnkomstlista lista = Lista(poster, volPerAr, nrPerVol);
    QCOMPARE(NumreraAnkomster(rad, lista), resultat);
    QCOMPARE(SammanfattaMedMarke(lista), vantat);
    // Numbering only rewrites items; the list never grows or shrinks.
    QCOMPARE(lista.size(), poster.size());
}

void TestAnkomstlista::ersattAnkomst_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("vantat");
    QTest::newRow("replaces the item, marked changed") << 1 << QStringList{"2024 1 1 0", "2024 1 X 1"};
    QTest::newRow("index outside the list replaces nothing") << 2 << QStringList{"2024 1 1 0", "2024 1 2 0"};
    QTest::newRow("negative index replaces nothing") << -1 << QStringList{"2024 1 1 0", "2024 1 2 0"};
}

void TestAnkomstlista::ersattAnkomst()
{
    QFETCH(int, index);
    QFETCH(QStringList, vantat);
    TAnkomstlista lista = Lista({"2024|1|1|", "2024|1|2|"}, "1", "4");
    TAnkomstPost p = Post("2024", "1", "X", "", "1", "4");
    ErsattAnkomst(lista, p, index);
    // The passed record is marked changed even when the index is outside the list and nothing is
    // replaced.
    QCOMPARE(p.Andrad, QString("1"));
    QCOMPARE(SammanfattaMedMarke(lista), vantat);
}

void TestAnkomstlista::radOchAnkomst_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("reklNyckel");
    QTest::addColumn<QString>("reklMarke");
    QTest::newRow("open") << "0" << "" << "0";
    QTest::newRow("claimed: volume and issue as claim key") << "2" << "12:3/4" << "1";
    QTest::newRow("claimed, trailing blanks: the key without them") << "2  " << "12:3/4" << "1";
}

// Every field of a row reaches the record and comes back to the same place.
void TestAnkomstlista::radOchAnkomst()
{
    QFETCH(QString, status);
    QFETCH(QString, reklNyckel);
    QFETCH(QString, reklMarke);
    TPost rad;
    // The row is filled from field 1 on, in field-number order, starting with the journal id and
    // the row number 7. The volume "12   " reaches the record untrimmed.
    const QStringList falt{TsId, "7", "2024", "12   ", "3/4", "20240310", "1", "6", "3", "2", "1", status,
                           "20240401", "Kolla bilagan", "20240310120000"};
    for (int f = 0; f < falt.size(); ++f) rad[f + 1] = falt[f];

    const TAnkomstPost p = RadTillAnkomst(rad);
    QCOMPARE(Falt(p), (QStringList{"7", "2024", "12   ", "3/4", "20240310", "1", "6", "3", "2", "1", status,
                                   "20240401", "Kolla bilagan", "2", "0", reklNyckel, reklMarke, "20240310120000"}));
    // Building the row again from the record and number 7 must give exactly the original row; a
    // status with trailing blanks still counts as claimed.
    QCOMPARE(AnkomstTillRad(TsId, 7, p), rad);
    // Written under another number, only the number changes.
    rad[fAnKom::RadNr] = "9";
    QCOMPARE(AnkomstTillRad(TsId, 9, p), rad);
}

// The list remembers the journal's rows by number, gaps and all, and its
// expected issues by their place.
void TestAnkomstlista::laddadeRader()
{
    // Rows 1, 2 and 5 leave gaps. The preset contents of laddade (row 9, an expected item at place
    // 1 and Flyttade 3) show that loading clears them first.
    LaggTillAnkomst(TsId, 1, "2024|1|1|20240101|0", "1", "12");
    LaggTillAnkomst(TsId, 2, "2024|1|2|20240201|0", "1", "12");
    LaggTillAnkomst(TsId, 5, "2024|1|3|20240301|0", "1", "12");
    TLaddadeRader laddade;
    laddade.Rader.satt(9, TPost());
    laddade.Forvantade.insert(1, TAnkomstPost());
    laddade.Flyttade = 3;
    TAnkomstlista lista;
    LaddaAnkomstlista(TsId, TPost(), lista, nullptr, &laddade);
    QCOMPARE(laddade.Rader.nummer(), (QList<int>{1, 2, 5}));
    TPost rad;
    QVERIFY(SokPost(tbAnKom, ixPrimar, Nyckel(TsId, "5"), rad));
    QVERIFY(laddade.Rader.hitta(5));
    QCOMPARE(*laddade.Rader.hitta(5), rad);
    // 3 stored rows and 12 expected items. The expected items are keyed by 1-based place, 4 to 15,
    // and must equal the items at those places.
    QCOMPARE(lista.size(), 15);
    QCOMPARE(laddade.Forvantade.keys().first(), 4);
    QCOMPARE(laddade.Forvantade.keys().last(), 15);
    for (int plats : laddade.Forvantade.keys()) QCOMPARE(laddade.Forvantade[plats], lista[plats - 1]);
    // After loading, no place counts as moved, which is marked by the largest int.
    QCOMPARE(laddade.Flyttade, std::numeric_limits<int>::max());

    // A journal without rows: nothing stored, every item expected.
    LaddaAnkomstlista("3", TPost(), lista, nullptr, &laddade);
    QVERIFY(laddade.Rader.isEmpty());
    QCOMPARE(laddade.Forvantade.size(), lista.size());
    QCOMPARE(laddade.Forvantade.first(), lista.first());
}

void TestAnkomstlista::radkarta_data()
{
    QTest::addColumn<QStringList>("steg");  // "+nr:text" puts row nr in, "-nr" takes it out
    QTest::addColumn<QStringList>("vantat");  // "nr:text" in number order
    QTest::newRow("in order") << QStringList{"+1:a", "+2:b", "+5:c"} << QStringList{"1:a", "2:b", "5:c"};
    QTest::newRow("out of order") << QStringList{"+5:c", "+1:a", "+3:b"} << QStringList{"1:a", "3:b", "5:c"};
    QTest::newRow("a row in place of one there")
        << QStringList{"+1:a", "+2:b", "+1:x", "+2:y"} << QStringList{"1:x", "2:y"};
    QTest::newRow("taken out, the others stay")
        << QStringList{"+1:a", "+2:b", "+3:c", "-2", "-7"} << QStringList{"1:a", "3:c"};
    QTest::newRow("all taken out") << QStringList{"+4:a", "-4"} << QStringList{};
}

void TestAnkomstlista::radkarta()
{
    QFETCH(QStringList, steg);
    QFETCH(QStringList, vantat);
    TRadkarta karta;
    for (const QString &s : std::as_const(steg)) {
        // The number sits between the sign and ':'. For "-7" the section after ':' is empty, and
        // removing the absent row 7 changes nothing.
        const int nr = s.mid(1).section(u':', 0, 0).toInt();
        TPost rad;
        rad[fAnKom::Nummer] = s.section(u':', 1);
        if (s.startsWith(u'+')) karta.satt(nr, rad);
        else karta.taBort(nr);
    }
    QStringList rader;
    for (int nr : karta.nummer()) {
        QVERIFY(karta.hitta(nr));
        rader << QString::number(nr) + ':' + (*karta.hitta(nr))[fAnKom::Nummer];
    }
    QCOMPARE(rader, vantat);
    QCOMPARE(karta.isEmpty(), vantat.isEmpty());
    // Row 6 is never put in, so no row is found for it.
    QVERIFY(!karta.hitta(6));
}

void TestAnkomstlista::radkartaFalt_data()
{
    QTest::addColumn<QStringList>("falt");  // field by field from 0; "~" a null field
    QTest::newRow("no field") << QStringList{};
    QTest::newRow("empty apart from null") << QStringList{"~", "", "~", ""};
    QTest::newRow("Swedish letters") << QStringList{"~", "1", "2", "2025", "Årsbok för Göteborg"};
    // 26 null fields, then "x" at index 26.
    QTest::newRow("the last field") << (QStringList(26, "~") << "x");
    QTest::newRow("a text longer than 65,535") << QStringList{"~", QString(70'000, u'ä'), "kort"};
}

// A row comes back from the map as it went in, null fields apart from
// empty ones, whatever rows went in before and after it and when it is
// put in again.
void TestAnkomstlista::radkartaFalt()
{
    QFETCH(QStringList, falt);
    TPost rad;
    for (qsizetype i = 0; i < falt.size(); ++i)
        if (falt[i] != u"~") rad[size_t(i)] = falt[i];
    TPost annan;
    annan[fAnKom::Nummer] = "annan";
    TRadkarta karta;
    karta.satt(1, annan);
    karta.satt(3, annan);
    karta.satt(2, rad);
    // The first pass reads row 2 between rows 1 and 3; the second reads it after it was put in
    // again, and row 3 must stay the same in both.
    for (int gang = 0; gang < 2; ++gang) {
        const std::optional<TPost> tillbaka = karta.hitta(2);
        QVERIFY(tillbaka);
        QCOMPARE(*tillbaka, rad);
        for (size_t i = 0; i < rad.size(); ++i) QCOMPARE(tillbaka->at(i).isNull(), rad[i].isNull());
        QCOMPARE(*karta.hitta(3), annan);
        karta.satt(2, rad);
    }
    // tom empties the whole map.
    karta.tom();
    QVERIFY(karta.isEmpty());
    QVERIFY(!karta.hitta(2));
}

void TestAnkomstlista::flyttade_data()
{
    QTest::addColumn<QString>("atgard");  // "infoga" or "tabort"
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("fore");        // Flyttade before
    QTest::addColumn<QStringList>("vantat");
    QTest::addColumn<int>("flyttade");
    // Ingen marks that no place has moved.
    constexpr int Ingen = std::numeric_limits<int>::max();
    // Flyttade keeps the lowest index touched: inserting at 1 gives 1, inserting at 3, right after
    // the last item, gives 3, and with an earlier 1 an insert at 2 leaves 1.
    QTest::newRow("insert in the middle")
        << "infoga" << 1 << Ingen << QStringList{"2024 1 1", "2024 1 X", "2024 1 2", "2024 1 3"} << 1;
    QTest::newRow("insert after the last item moves nothing before it")
        << "infoga" << 3 << Ingen << QStringList{"2024 1 1", "2024 1 2", "2024 1 3", "2024 1 X"} << 3;
    QTest::newRow("an earlier move stays the first")
        << "infoga" << 2 << 1 << QStringList{"2024 1 1", "2024 1 2", "2024 1 X", "2024 1 3"} << 1;
    // Removing at 0 lowers Flyttade from 2 to 0.
    QTest::newRow("remove") << "tabort" << 0 << 2 << QStringList{"2024 1 2", "2024 1 3"} << 0;
    // Inserting beyond the end, or removing at index 3 of a three-item list, changes neither the
    // list nor Flyttade.
    QTest::newRow("insert outside the list does nothing")
        << "infoga" << 4 << Ingen << QStringList{"2024 1 1", "2024 1 2", "2024 1 3"} << Ingen;
    QTest::newRow("remove outside the list does nothing")
        << "tabort" << 3 << Ingen << QStringList{"2024 1 1", "2024 1 2", "2024 1 3"} << Ingen;
}

void TestAnkomstlista::flyttade()
{
    QFETCH(QString, atgard);
    QFETCH(int, index);
    QFETCH(int, fore);
    QFETCH(QStringList, vantat);
    QFETCH(int, flyttade);
    TAnkomstlista lista = Lista({"2024|1|1|", "2024|1|2|", "2024|1|3|"}, "1", "12");
    TLaddadeRader laddade;
    laddade.Flyttade = fore;
    if (atgard == u"infoga") {
        InfogaAnkomst(lista, laddade, index, Post("2024", "1", "X", "", "1", "12"));
    } else {
        TaBortAnkomst(lista, laddade, index);
    }
    QCOMPARE(Sammanfatta(lista), vantat);
    QCOMPARE(laddade.Flyttade, flyttade);
}

QTEST_MAIN(TestAnkomstlista)
#include "tst_ankomstlista.moc"

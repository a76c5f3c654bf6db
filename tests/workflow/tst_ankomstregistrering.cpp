#include "core/data/dbanrop.h"
#include "core/data/tabellnamn.h"
#include "core/serials/ankomstlista.h"
#include "core/settings/deffiler.h"
#include "core/toolbox/datumrutiner.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"
#include "workflow/ankomstregistrering.h"

#include <QtTest>
#include <limits>

namespace {

constexpr int IngenFlyttad = -1;  // in the tables: no item has moved

// An item "year|volume|issue|arrival date" of a monthly with 2 copies, in its own row.
TAnkomstPost Post(const QString &falt, int radNr)
{
    const QStringList d = falt.split(u'|');
    TAnkomstPost p;
    p.RadNr = radNr;
    p.Ar = d.value(0);
    p.Volym = d.value(1);
    p.Nummer = d.value(2);
    p.AnkDatum = d.value(3);
    p.VolPerAr = "1";
    p.NrPerVol = "12";
    p.ExForvantade = "2";
    p.ExAnkomna = p.AnkDatum.isEmpty() ? "0" : "2";
    p.ExRetur = "0";
    p.Status = "0";
    p.ExAnkomnaLaddade = p.ExAnkomna;
    p.Andrad = "0";
    p.ReklMarke = "0";
    return p;
}

TAnkomstlista Lista(const QStringList &poster)
{
    TAnkomstlista lista;
    for (const QString &p : poster) lista << Post(p, int(lista.size()) + 1);
    return lista;
}

// Sets the fields named in "Falt=varde;Falt=varde".
void Andra(TAnkomstPost &p, const QString &andringar)
{
    const QMap<QString, QString *> falt{{"Ar", &p.Ar},         {"Volym", &p.Volym},
                                        {"Nummer", &p.Nummer}, {"AnkDatum", &p.AnkDatum},
                                        {"VolPerAr", &p.VolPerAr}, {"NrPerVol", &p.NrPerVol},
                                        {"ExForvantade", &p.ExForvantade}, {"BevText", &p.BevText},
                                        {"Status", &p.Status}, {"ReklNyckel", &p.ReklNyckel},
                                        {"ReklMarke", &p.ReklMarke}};
    for (const QString &andring : andringar.split(u';', Qt::SkipEmptyParts)) {
        QString *mal = falt.value(andring.section(u'=', 0, 0));
        QVERIFY2(mal, qPrintable("okänt fält i " + andring));
        *mal = andring.section(u'=', 1);
    }
}

// "year volume issue changed-mark volumes/issues/copies" of every item.
QStringList Sammanfatta(const TAnkomstlista &lista)
{
    QStringList s;
    for (const TAnkomstPost &p : lista)
        s << QString("%1 %2 %3 %4 %5/%6/%7")
                 .arg(p.Ar, p.Volym, p.Nummer, p.Andrad, p.VolPerAr, p.NrPerVol, p.ExForvantade);
    return s;
}

// A journal's arrival rows in key order, as "row=issue|arrival date|watch text".
QStringList Ankomstrader(const QString &tsId)
{
    QStringList rader;
    GaIgenomPoster(tbAnKom, ixPrimar, tsId, [&rader](const TPost &rad) {
        rader << rad[fAnKom::RadNr] + '=' + rad[fAnKom::Nummer] + '|' + rad[fAnKom::AnkDatum] + '|'
                     + rad[fAnKom::BevText];
        return true;
    });
    return rader;
}

// Row `nr` of a journal: an issue of volume 1 of 2024, arrived with both copies when it has a date.
void LaggTillAnkomst(const QString &tsId, int nr, const QString &nummer, const QString &datum)
{
    LaggTill(Ankomst{.TsId = tsId, .RadNr = QString::number(nr), .Ar = "2024", .Volym = "1", .Nummer = nummer,
                     .AnkDatum = datum, .VolPerAr = "1", .NrPerVol = "12", .ExForvantade = "2",
                     .ExAnkomna = datum.isEmpty() ? "0" : "2", .ExRetur = "0", .Status = "0"});
}

}  // namespace

class TestAnkomstregistrering : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void tillampaAnkomstandring_data();
    void tillampaAnkomstandring();
    void raderOverListan_data();
    void raderOverListan();
    void sparaSkriverBaraAndrade_data();
    void sparaSkriverBaraAndrade();
    void reklamationEfterSistaRaden_data();
    void reklamationEfterSistaRaden();

private:
    std::unique_ptr<TestInstallation> inst;
    TPost Installera();
};

void TestAnkomstregistrering::cleanup()
{
    AktuellPost = {};
    inst.reset();
}

// An installation with journal "1": 1 volume a year, 12 issues, 2 copies, 2 circulating.
TPost TestAnkomstregistrering::Installera()
{
    inst = std::make_unique<TestInstallation>();
    if (!inst->ok() || !LaddaKopplingar()) return {};
    LaggTill(Tidskrift{.TsId = "1", .Titel = "Tidskrift", .F3 = "1", .F4 = "12", .F5 = "2", .F6 = "2"});
    TPost ts;
    SokPost(tbTsReg, ixPrimar, "1", ts);
    return ts;
}

void TestAnkomstregistrering::tillampaAnkomstandring_data()
{
    QTest::addColumn<QStringList>("poster");   // the list, each item in its own row
    QTest::addColumn<QString>("forut");        // changes the chosen item had before the dialog
    QTest::addColumn<int>("lage");
    QTest::addColumn<int>("vald");
    QTest::addColumn<QString>("andring");      // what the dialog changed in the record it got
    QTest::addColumn<bool>("tillampad");
    QTest::addColumn<int>("rad");
    QTest::addColumn<int>("stopp");
    QTest::addColumn<bool>("reklamerad");
    QTest::addColumn<QString>("numrering");    // the journal's numbering to store: volumes|issues|copies
    QTest::addColumn<QStringList>("vantat");
    QTest::addColumn<int>("flyttade");

    const QStringList tre{"2024|1|1|20240105", "2024|1|2|", "2024|1|3|"};
    QTest::newRow("cancelled: nothing changes")
        << tre << "" << int(alAvbruten) << 1 << "Nummer=9" << false << -1 << 0 << false << "||"
        << QStringList{"2024 1 1 0 1/12/2", "2024 1 2 0 1/12/2", "2024 1 3 0 1/12/2"} << IngenFlyttad;
    QTest::newRow("no item chosen: nothing changes")
        << tre << "" << int(alAndra) << 3 << "Nummer=9" << false << -1 << 0 << false << "||"
        << QStringList{"2024 1 1 0 1/12/2", "2024 1 2 0 1/12/2", "2024 1 3 0 1/12/2"} << IngenFlyttad;
    QTest::newRow("watch text: the item alone changes")
        << tre << "" << int(alAndra) << 1 << "BevText=ring" << true << 1 << 0 << false << "||"
        << QStringList{"2024 1 1 0 1/12/2", "2024 1 2 1 1/12/2", "2024 1 3 0 1/12/2"} << IngenFlyttad;
    QTest::newRow("issue changed: the items after follow it")
        << tre << "" << int(alAndra) << 0 << "Nummer=5" << true << 0 << 0 << false << "||"
        << QStringList{"2024 1 5 1 1/12/2", "2024 1 6 1 1/12/2", "2024 1 7 1 1/12/2"} << IngenFlyttad;
    QTest::newRow("blanks around a count are no change")
        << tre << "" << int(alAndra) << 1 << "VolPerAr= 1 " << true << 1 << 0 << false << "||"
        << QStringList{"2024 1 1 0 1/12/2", "2024 1 2 1  1/12/2", "2024 1 3 0 1/12/2"} << IngenFlyttad;
    QTest::newRow("new row: its issue renumbers nothing")
        << tre << "" << int(alNy) << 0 << "Nummer=Suppl" << true << 1 << 0 << false << "||"
        << QStringList{"2024 1 1 0 1/12/2", "2024 1 Suppl 1 1/12/2", "2024 1 2 0 1/12/2", "2024 1 3 0 1/12/2"}
        << 1;
    QTest::newRow("new row in another volume: the items after follow it")
        << tre << "" << int(alNy) << 0 << "Volym=2;Nummer=1" << true << 1 << 0 << false << "||"
        << QStringList{"2024 1 1 0 1/12/2", "2024 2 1 1 1/12/2", "2024 2 2 1 1/12/2", "2024 2 3 1 1/12/2"} << 1;
    QTest::newRow("new row after the last item")
        << tre << "" << int(alNy) << 2 << "Nummer=Index" << true << 3 << 0 << false << "||"
        << QStringList{"2024 1 1 0 1/12/2", "2024 1 2 0 1/12/2", "2024 1 3 0 1/12/2", "2024 1 Index 1 1/12/2"}
        << 3;
    QTest::newRow("issues per volume: the journal and the items after take them")
        << tre << "" << int(alAndra) << 1 << "NrPerVol=2" << true << 1 << 0 << false << "|2|"
        << QStringList{"2024 1 1 0 1/12/2", "2024 1 2 1 1/2/2", "2025 2 1 1 1/2/2"} << IngenFlyttad;
    QTest::newRow("expected copies: the journal and the items after take them")
        << tre << "" << int(alAndra) << 1 << "ExForvantade=3" << true << 1 << 0 << false << "||3"
        << QStringList{"2024 1 1 0 1/12/2", "2024 1 2 1 1/12/3", "2024 1 3 1 1/12/3"} << IngenFlyttad;
    QTest::newRow("volumes per year and issues per volume at once")
        << tre << "" << int(alAndra) << 0 << "VolPerAr=2;NrPerVol=6" << true << 0 << 0 << false << "2|6|"
        << QStringList{"2024 1 1 1 2/6/2", "2024 1 2 1 2/6/2", "2024 1 3 1 2/6/2"} << IngenFlyttad;
    QTest::newRow("an arrived item that disagrees stops the numbering")
        << QStringList{"2024|1|1|20240105", "2024|1|2|", "2024|1|3|20240305"} << "" << int(alAndra) << 0
        << "Nummer=5" << true << 0 << 2 << false << "||"
        << QStringList{"2024 1 5 1 1/12/2", "2024 1 6 1 1/12/2", "2024 1 3 1 1/12/2"} << IngenFlyttad;
    QTest::newRow("claimed in the dialog: to be recorded at once")
        << tre << "" << int(alAndra) << 1 << "Status=2;ReklMarke=2;AnkDatum=20240110;ReklNyckel=1:2" << true << 1
        << 0 << true << "||" << QStringList{"2024 1 1 0 1/12/2", "2024 1 2 1 1/12/2", "2024 1 3 0 1/12/2"}
        << IngenFlyttad;
    QTest::newRow("claimed before: no new claim")
        << tre << "Status=2;ReklMarke=2;ReklNyckel=1:2" << int(alAndra) << 1 << "BevText=ring" << true << 1 << 0
        << false << "||" << QStringList{"2024 1 1 0 1/12/2", "2024 1 2 1 1/12/2", "2024 1 3 0 1/12/2"}
        << IngenFlyttad;
}

// The rules of a row from the arrival-row dialog, as the window applies them.
void TestAnkomstregistrering::tillampaAnkomstandring()
{
    QFETCH(QStringList, poster);
    QFETCH(QString, forut);
    QFETCH(int, lage);
    QFETCH(int, vald);
    QFETCH(QString, andring);
    QFETCH(bool, tillampad);
    QFETCH(int, rad);
    QFETCH(int, stopp);
    QFETCH(bool, reklamerad);
    QFETCH(QString, numrering);
    QFETCH(QStringList, vantat);
    QFETCH(int, flyttade);

    TAnkomstlista lista = Lista(poster);
    if (vald < lista.size()) Andra(lista[vald], forut);
    // The dialog gets the chosen item, or for a new row the record made from the item after it.
    TAnkomstPost fore = lage == alNy ? NyAnkomstrad(lista, vald) : lista.value(vald);
    TAnkomstPost efter = fore;
    Andra(efter, andring);
    TLaddadeRader laddade;
    TAnkomstPost journal;

    const TAnkomstandring resultat = TillampaAnkomstandring(lista, laddade, lage, vald, fore, efter, journal);
    QCOMPARE(resultat.Tillampad, tillampad);
    QCOMPARE(resultat.Rad, rad);
    QCOMPARE(resultat.Stopp, stopp);
    QCOMPARE(resultat.Reklamerad, reklamerad);
    QCOMPARE(QStringList({journal.VolPerAr, journal.NrPerVol, journal.ExForvantade}).join('|'), numrering);
    QCOMPARE(resultat.Numrering, numrering != "||");
    QCOMPARE(Sammanfatta(lista), vantat);
    QCOMPARE(laddade.Flyttade, flyttade == IngenFlyttad ? std::numeric_limits<int>::max() : flyttade);
    if (tillampad) QCOMPARE(lista[rad].ReklMarke, efter.ReklMarke);
}

void TestAnkomstregistrering::raderOverListan_data()
{
    QTest::addColumn<QStringList>("grannar");  // other journals with rows of their own
    QTest::addColumn<int>("sista");            // the number of the journal's 15th and last row
    QTest::newRow("the journal alone in the table") << QStringList{} << 15;
    QTest::newRow("journals before and after it") << QStringList{"0", "2"} << 15;
    QTest::newRow("journals whose ids begin with its id") << QStringList{"10", "1A"} << 15;
    QTest::newRow("a gap before its last row") << QStringList{"2"} << 20;
}

// A list that lost an item gives up its last row number: the save reads the
// rows above the list from the journal's last row back, and deletes them
// without touching any other journal's rows.
void TestAnkomstregistrering::raderOverListan()
{
    QFETCH(QStringList, grannar);
    QFETCH(int, sista);
    const TPost ts = Installera();
    QVERIFY(inst && inst->ok());
    // Three arrived issues and the twelve expected after them, all stored.
    for (int nr = 1; nr <= 15; ++nr)
        LaggTillAnkomst("1", nr < 15 ? nr : sista, QString::number((nr - 1) % 12 + 1), nr <= 3 ? "20240105" : "");
    for (const QString &id : std::as_const(grannar))
        for (int nr = 1; nr <= 20; ++nr) LaggTillAnkomst(id, nr, QString::number(nr), "20240105");
    QMap<QString, QStringList> fore;
    for (const QString &id : std::as_const(grannar)) fore[id] = Ankomstrader(id);

    TAnkomstlista lista;
    TLaddadeRader laddade;
    LaddaAnkomstlista("1", ts, lista, nullptr, &laddade);
    QCOMPARE(lista.size(), 15);
    TaBortAnkomst(lista, laddade, 1);
    QVERIFY(LagraAnkomster("1", lista, laddade, CirkulerandeEx(ts)));

    const QStringList kvar = Ankomstrader("1");
    QCOMPARE(kvar.size(), 14);
    for (int i = 0; i < kvar.size(); ++i) QCOMPARE(kvar[i].section('=', 0, 0), QString::number(i + 1));
    QCOMPARE(kvar[1].section('=', 1).section('|', 0, 0), QString("3"));
    for (const QString &id : std::as_const(grannar)) QCOMPARE(Ankomstrader(id), fore[id]);
}

void TestAnkomstregistrering::sparaSkriverBaraAndrade_data()
{
    QTest::addColumn<QString>("steg");  // "ankommen", "retur" or "" for none
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("vantat");  // the item's row: "issue|arrival date|returned", D today
    QTest::newRow("nothing changed") << "" << 4 << "5|20240105|0";
    QTest::newRow("a stored issue comes back") << "retur" << 4 << "5|20240105|1";
    QTest::newRow("the next issue arrives") << "ankommen" << 20 << "9|D|0";
}

// The rows of items this list did not change are neither read nor written:
// what another hand stored in all of them stays, and the changed item's row
// gets its change beside it.
void TestAnkomstregistrering::sparaSkriverBaraAndrade()
{
    QFETCH(QString, steg);
    QFETCH(int, index);
    QFETCH(QString, vantat);
    const TPost ts = Installera();
    QVERIFY(inst && inst->ok());
    for (int nr = 1; nr <= 20; ++nr) LaggTillAnkomst("1", nr, QString::number((nr - 1) % 12 + 1), "20240105");
    TAnkomstlista lista;
    TLaddadeRader laddade;
    LaddaAnkomstlista("1", ts, lista, nullptr, &laddade);
    QCOMPARE(lista.size(), 32);
    // The expected issues are stored too; every item is then in its own row.
    QVERIFY(LagraAnkomster("1", lista, laddade, CirkulerandeEx(ts)));
    for (int nr = 1; nr <= 32; ++nr) {
        const QString nyckel = Nyckel("1", QString::number(nr));
        TPost rad;
        QVERIFY(SokPost(tbAnKom, ixPrimar, nyckel, rad));
        rad[fAnKom::BevText] = "utanför";
        QVERIFY(SkrivOmPost(tbAnKom, ixPrimar, nyckel, rad));
    }

    if (steg == u"retur") QVERIFY(RegistreraAterkomst(lista, index));
    if (steg == u"ankommen") QVERIFY(MarkeraAnkommen(lista, index));
    QVERIFY(LagraAnkomster("1", lista, laddade, CirkulerandeEx(ts)));

    QStringList overskrivna;
    const int antal = GaIgenomPoster(tbAnKom, ixPrimar, "1", [&overskrivna](const TPost &rad) {
        if (rad[fAnKom::BevText] != u"utanför") overskrivna << rad[fAnKom::RadNr];
        return true;
    });
    QCOMPARE(antal, 32);
    QCOMPARE(overskrivna, QStringList());
    TPost rad;
    QVERIFY(SokPost(tbAnKom, ixPrimar, Nyckel("1", QString::number(index + 1)), rad));
    QCOMPARE(QStringList({rad[fAnKom::Nummer], rad[fAnKom::AnkDatum], rad[fAnKom::ExRetur]}).join('|'),
             QString(vantat).replace("|D|", '|' + DagensDatum() + '|'));
}

void TestAnkomstregistrering::reklamationEfterSistaRaden_data()
{
    QTest::addColumn<QList<int>>("rader");     // the journal's row numbers
    QTest::addColumn<QStringList>("grannar");  // other journals, with rows 1..20
    QTest::addColumn<int>("nr");               // the row the claimed new item gets
    QTest::newRow("its place is free") << QList<int>{1} << QStringList{} << 2;
    QTest::newRow("its place is taken: after the last row") << QList<int>{1, 2} << QStringList{} << 3;
    QTest::newRow("a gap: after the highest number") << QList<int>{1, 2, 7} << QStringList{} << 8;
    QTest::newRow("another journal's rows are not its own")
        << QList<int>{1, 2} << QStringList{"10", "2"} << 3;
}

// A claim on an item without a row stores it at once, at its place when that
// row is free, else after the journal's last row.
void TestAnkomstregistrering::reklamationEfterSistaRaden()
{
    QFETCH(QList<int>, rader);
    QFETCH(QStringList, grannar);
    QFETCH(int, nr);
    const TPost ts = Installera();
    QVERIFY(inst && inst->ok());
    for (int i = 0; i < rader.size(); ++i) LaggTillAnkomst("1", rader[i], QString::number(i + 1), "20240105");
    for (const QString &id : std::as_const(grannar))
        for (int n = 1; n <= 20; ++n) LaggTillAnkomst(id, n, QString::number(n), "");

    TAnkomstlista lista;
    TLaddadeRader laddade;
    LaddaAnkomstlista("1", ts, lista, nullptr, &laddade);
    TAnkomstPost ny = NyAnkomstrad(lista, 0);
    ny.Nummer = "Extra";
    InfogaAnkomst(lista, laddade, 1, ny);
    lista[1].AnkDatum = DagensDatum();
    lista[1].Status = "2";
    LagraReklamation("1", lista, laddade, 1);

    QCOMPARE(lista[1].RadNr, nr);
    TPost rad;
    QVERIFY(SokPost(tbAnKom, ixPrimar, Nyckel("1", QString::number(nr)), rad));
    QCOMPARE(rad[fAnKom::Nummer], QString("Extra"));
    QCOMPARE(rad[fAnKom::Status], QString("2"));
    QVERIFY(laddade.Rader.hitta(nr));
    QCOMPARE(*laddade.Rader.hitta(nr), rad);
}

QTEST_MAIN(TestAnkomstregistrering)
#include "tst_ankomstregistrering.moc"

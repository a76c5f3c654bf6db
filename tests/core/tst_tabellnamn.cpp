/*
 * Qt tests of the table catalogue. katalogensForm runs once per table number, 1 to AntalTabeller,
 * and checks the shape of each definition. namnenArKatalogens pins a few file, component and field
 * names as the code spells them. index checks what IndexNamn returns for primary and secondary
 * indexes. Each *_data function builds rows that its matching test slot reads back through QFETCH.
 */
#include "core/data/tabellkatalog.h"
#include "core/data/tabellnamn.h"

#include <QTest>

class TstTabellnamn : public QObject
{
    Q_OBJECT

private slots:
    void katalogensForm_data();
    void katalogensForm();
    void namnenArKatalogens();
    void index_data();
    void index();
};

void TstTabellnamn::katalogensForm_data()
{
    QTest::addColumn<int>("nr");
    // Each row's name is the table number followed by the definition's komponent, so a failing row
    // names its table.
    for (int nr = 1; nr <= AntalTabeller; ++nr)
        QTest::addRow("%d %s", nr, HamtaTabellDef(nr)->komponent) << nr;
}

// What the engine and the record buffer take for granted of every table.
void TstTabellnamn::katalogensForm()
{
    QFETCH(int, nr);
    const TabellDef *def = HamtaTabellDef(nr);
    // HamtaTabellDef(nr) must return the definition that carries the same nr, so lookup by number
    // and the stored numbers agree for every table.
    QCOMPARE(def->nr, nr);
    const int falt = int(def->falt.size());
    // A table must have between 1 and 26 fields.
    QVERIFY2(falt >= 1 && falt <= 26, "a record buffer holds 26 fields");
    // The key field is a 1-based field number inside the table.
    QVERIFY(def->nyckelFalt >= 1 && def->nyckelFalt <= falt);
    // A table names a secondary index exactly when it lists fields for it. Both are empty, or both
    // are set.
    QCOMPARE(QByteArray(def->sekIndex).isEmpty(), def->sekFalt.empty());
    // Secondary index fields are 1-based field numbers and must lie inside the table.
    for (int f : def->sekFalt) QVERIFY2(f >= 1 && f <= falt, "index field outside the table");
    // Only text fields must have a positive size; fields of other types may have size zero.
    for (const FaltDef &f : def->falt) QVERIFY(f.storlek > 0 || f.typ != FaltTyp::Text);
}

// The names come from the catalogue's own list; a few of them as the code spells them.
void TstTabellnamn::namnenArKatalogens()
{
    QCOMPARE(QByteArray(HamtaTabellDef(tbAnKom)->komponent), QByteArray("tbAnKom"));
    QCOMPARE(QByteArray(HamtaTabellDef(PUser)->fil), QByteArray("PUSER.DB"));
    // Field enum values are 1-based, hence the -1 when indexing falt.
    QCOMPARE(QByteArray(HamtaTabellDef(tbAnKom)->falt[fAnKom::Status - 1].namn), QByteArray("Status"));
    QCOMPARE(QByteArray(HamtaTabellDef(tbWebStat)->falt[fWebStat::Raknare11 - 1].namn), QByteArray("Raknare11"));
    // Raknare11 is the last field of tbWebStat: its enum value equals the field count.
    QCOMPARE(int(fWebStat::Raknare11), int(HamtaTabellDef(tbWebStat)->falt.size()));
}

void TstTabellnamn::index_data()
{
    QTest::addColumn<int>("tabell");
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("vantat");

    // An empty QByteArray here matches IndexNamn returning either an empty string or a null
    // pointer.
    QTest::newRow("primary key has no index name") << int(tbTsReg) << int(ixPrimar) << QByteArray();
    QTest::newRow("secondary is the table's name index")
        << int(tbTsReg) << int(ixSekundar) << QByteArray("ixTitel");
    QTest::newRow("secondary on a composite key") << int(tbTsLan) << int(ixSekundar)
                                                  << QByteArray("ixPsTs");
    QTest::newRow("table without a secondary index") << int(tbAnKom) << int(ixSekundar)
                                                     << QByteArray();
}

void TstTabellnamn::index()
{
    QFETCH(int, tabell);
    QFETCH(int, index);
    QFETCH(QByteArray, vantat);
    // IndexNamn's result is wrapped in a QByteArray, so the comparison is on content, not on
    // pointers.
    QCOMPARE(QByteArray(IndexNamn(tabell, index)), vantat);
}

QTEST_GUILESS_MAIN(TstTabellnamn)
#include "tst_tabellnamn.moc"

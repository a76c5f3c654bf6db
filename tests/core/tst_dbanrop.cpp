#include "core/data/dbanrop.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "tests/fixtures/testinstallation.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

QString LasSparrfil(int tabell)
{
    QFile f(SparrfilNamn(tabell));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readLine()).trimmed();
}

}  // namespace

class TestDbAnrop : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sokPostMedDelnycklar_data();
    void sokPostMedDelnycklar();
    void delarKapasVid80();
    void sokNarmastePost();
    void radnummerSorterasNumeriskt();
    void namnindexISvenskOrdning();
    void vandringAtBadaHall();
    void misslyckadSokningFlyttarInte();
    void uppdateringBehallerIndexOchRad();
    void borttagenBokmarktRadGerNasta();
    void enAnvandareGerIngenSparrfil();
    void misslyckadPostSlapperSparren();
    void slappaAnnansSparrBehallerFilen();
    void sparrVantarPaAnnanArbetsstation();
    void jaTarOverSparren();

private:
    std::unique_ptr<TestInstallation> inst;
};

void TestDbAnrop::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    // Loans: journal, person, issue, loan time (four key parts).
    LaggTill(13, {"1", "ANNA", "2024:1", "20240101120000"});
    LaggTill(13, {"1", "ANNA", "2024:2", "20240102120000"});
    LaggTill(13, {"1", "BERTIL", "2024:1", "20240103120000"});
    LaggTill(13, {"10", "ANNA", "2024:1", "20240104120000"});
    LaggTill(13, {"2", "CESAR", "2024:5", "20240105120000"});
}

void TestDbAnrop::cleanup()
{
    inst.reset();
}

void TestDbAnrop::sokPostMedDelnycklar_data()
{
    QTest::addColumn<QString>("nyckel");
    QTest::addColumn<bool>("hittad");
    QTest::addColumn<QString>("tid");
    QTest::newRow("one part finds the first of the journal") << "1" << true << "20240101120000";
    QTest::newRow("one part is the whole value, not a prefix") << "" << false << "";
    QTest::newRow("two parts") << Nyckel("1", "BERTIL") << true << "20240103120000";
    QTest::newRow("three parts") << Nyckel("1", "ANNA", "2024:2") << true << "20240102120000";
    QTest::newRow("four parts") << Nyckel("10", "ANNA", "2024:1", "20240104120000") << true
                                << "20240104120000";
    QTest::newRow("four parts, last differs") << Nyckel("10", "ANNA", "2024:1", "20240104120001")
                                              << false << "";
    QTest::newRow("five parts are refused") << Nyckel("1", "ANNA", "2024:1", "20240101120000") + NyckelSep + "x"
                                            << false << "";
}

void TestDbAnrop::sokPostMedDelnycklar()
{
    QFETCH(QString, nyckel);
    QFETCH(bool, hittad);
    QFETCH(QString, tid);
    TPost p;
    p[0] = "skräp";
    QCOMPARE(SokPost(13, 0, nyckel, p), hittad);
    QCOMPARE(p[0], QString());
    if (hittad) QCOMPARE(p[4], tid);
}

void TestDbAnrop::delarKapasVid80()
{
    const QString lang = QString(80, 'A');
    LaggTill(1, {"7", lang});
    TPost p;
    QVERIFY(SokPost(1, 1, lang + "B", p));
    QCOMPARE(p[1], QString("7"));
    QVERIFY(SokPost(13, 0, Nyckel("1", "BERTIL" + QString(80, ' ') + "X"), p) == false);
}

void TestDbAnrop::sokNarmastePost()
{
    TPost p;
    QCOMPARE(SokNarmastePost(13, 0, "", p), false);
    QCOMPARE(p[1], QString("1"));
    QCOMPARE(p[2], QString("ANNA"));
    QCOMPARE(SokNarmastePost(13, 0, "11", p), false);
    QCOMPARE(p[1], QString("2"));
    QCOMPARE(SokNarmastePost(13, 0, "3", p), true);
    // Secondary index: person first.
    QCOMPARE(SokNarmastePost(13, 1, "B", p), false);
    QCOMPARE(p[2], QString("BERTIL"));
}

void TestDbAnrop::radnummerSorterasNumeriskt()
{
    for (int rad : {10, 2, 1, 9})
        LaggTill(12, {"5", QString::number(rad), "2024"});
    TPost p;
    QStringList ordning;
    bool slut = SokPost(12, 0, "5", p) ? false : true;
    while (!slut && p[1] == "5") {
        ordning << p[2];
        slut = NastaPost(12, 0, p);
    }
    QCOMPARE(ordning, QStringList({"1", "2", "9", "10"}));
    QVERIFY(SokPost(12, 0, Nyckel("5", "0009"), p));
    QCOMPARE(p[2], QString("9"));
}

void TestDbAnrop::namnindexISvenskOrdning()
{
    const QStringList namn{"Östgöta", "abc", "Zeta", "ABBA", "Ärlig", "Abbot", "Åsa"};
    for (int i = 0; i < namn.size(); ++i) LaggTill(1, {QString::number(i + 1), namn[i]});
    TPost p;
    QStringList ordning;
    for (bool slut = ForstaPost(1, 1, p); !slut; slut = NastaPost(1, 1, p)) ordning << p[2];
    QCOMPARE(ordning, QStringList({"ABBA", "Abbot", "abc", "Zeta", "Åsa", "Ärlig", "Östgöta"}));
    QVERIFY(SokPost(1, 1, "zeta", p));
    QCOMPARE(p[1], QString("3"));
}

void TestDbAnrop::vandringAtBadaHall()
{
    TPost p;
    QCOMPARE(ForstaPost(13, 1, p), false);
    QCOMPARE(p[2], QString("ANNA"));
    QStringList framat{p[4]};
    while (!NastaPost(13, 1, p)) framat << p[4];
    QCOMPARE(framat.size(), 5);
    // At the end the table stays on the last row.
    QCOMPARE(p[2], QString("CESAR"));
    QCOMPARE(SistaPost(13, 1, p), true);
    QStringList bakat{p[4]};
    while (!ForegaendePost(13, 1, p)) bakat << p[4];
    std::reverse(bakat.begin(), bakat.end());
    QCOMPARE(bakat, framat);
    QCOMPARE(p[2], QString("ANNA"));
}

void TestDbAnrop::misslyckadSokningFlyttarInte()
{
    TPost p;
    QVERIFY(SokPost(13, 0, Nyckel("1", "BERTIL"), p));
    QVERIFY(!SokPost(13, 0, "99", p));
    QCOMPARE(p[2], QString("BERTIL"));
    QCOMPARE(NastaPost(13, 0, p), false);
    QCOMPARE(p[1], QString("10"));
}

void TestDbAnrop::uppdateringBehallerIndexOchRad()
{
    TPost p;
    QVERIFY(SokPost(13, 1, "BERTIL", p));
    UppdateraTabell(13);
    LaesTabellPost(13, p);
    QCOMPARE(p[2], QString("BERTIL"));
    QCOMPARE(fmDBAnrop->tabell(13).indexNamn(), QString("ixPsTs"));
    NastaPost(13, 1, p);
    QCOMPARE(p[2], QString("CESAR"));
}

void TestDbAnrop::borttagenBokmarktRadGerNasta()
{
    TPost p;
    QVERIFY(SokPost(13, 0, Nyckel("1", "ANNA", "2024:2"), p));
    const Bokmarke b = HamtaBokmarke(13);
    {
        // Another workstation's connection deletes the row.
        Tabell annan(*HamtaTabellDef(13));
        annan.sattKatalog(HamtaKatalog(2));
        annan.oppna();
        QVERIFY(annan.sokNyckel({"1", "ANNA", "2024:2"}));
        annan.taBort();
    }
    GaTillBokmarke(13, b, p);
    QCOMPARE(p[2], QString("BERTIL"));
    UppdateraTabell(13);
    LaesTabellPost(13, p);
    QCOMPARE(p[2], QString("BERTIL"));
}

void TestDbAnrop::enAnvandareGerIngenSparrfil()
{
    inst->sattArbetsstation(0);
    QVERIFY(SparraTabell(7, 1));
    QVERIFY(!QFile::exists(SparrfilNamn(7)));
    QVERIFY(SparraTabell(7, 0));
    inst->sattArbetsstation(3, 0);
    QVERIFY(SparraTabell(7, 1));
    QVERIFY(!QFile::exists(SparrfilNamn(7)));
    inst->sattArbetsstation(3);
    QVERIFY(SparraTabell(7, 1));
    QCOMPARE(LasSparrfil(7), QString("3"));
    QVERIFY(SparraTabell(7, 0));
    QVERIFY(!QFile::exists(SparrfilNamn(7)));
}

void TestDbAnrop::misslyckadPostSlapperSparren()
{
    inst->sattArbetsstation(1);
    TPost p;
    p[1] = "1";
    p[2] = "ANNA";
    p[3] = "2024:1";
    p[4] = "20240101120000";
    QVERIFY(SparraTabell(13, 1));
    PostAtgard(13, 0);
    SkrivTabellPost(13, p);
    bool nyckelfel = false;
    try {
        PostAtgard(13, 3);
    } catch (const TabellFel &e) {
        nyckelfel = e.nyckelfel;
    }
    QVERIFY(nyckelfel);
    QVERIFY(!QFile::exists(SparrfilNamn(13)));
    QCOMPARE(AntalPoster(13), 5);
    QCOMPARE(fmDBAnrop->tabell(13).tillstand(), Tabell::Bladdra);

    // A number typed into an integer field is refused whole.
    QVERIFY(SparraTabell(12, 1));
    PostAtgard(12, 0);
    TPost rad;
    rad[1] = "7";
    rad[2] = "tre";
    SkrivTabellPost(12, rad);
    QVERIFY_THROWS_EXCEPTION(TabellFel, PostAtgard(12, 3));
    QVERIFY(!QFile::exists(SparrfilNamn(12)));
    QCOMPARE(AntalPoster(12), 0);
}

void TestDbAnrop::slappaAnnansSparrBehallerFilen()
{
    inst->sattArbetsstation(1);
    QFile f(SparrfilNamn(7));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("2\r\n");
    f.close();
    QVERIFY(!SparraTabell(7, 0));
    QVERIFY(QFile::exists(SparrfilNamn(7)));
    QCOMPARE(LasSparrfil(7), QString("2"));
}

void TestDbAnrop::sparrVantarPaAnnanArbetsstation()
{
    inst->sattArbetsstation(1);
    QProcess annan;
    annan.start(SPARRHJALP, {HamtaKatalog(2), "2", "7"});
    QVERIFY(annan.waitForReadyRead(10000));
    QCOMPARE(annan.readLine().trimmed(), QByteArray("LOCKED 1"));
    QCOMPARE(LasSparrfil(7), QString("2"));

    // Under heavy load the question may come; No keeps waiting.
    MeddelandeLogg logg({}, ID_NO);
    // Let the other workstation go shortly; our lock waits for it.
    QTimer::singleShot(300, [&] { annan.write("\n"); });
    QVERIFY(SparraTabell(7, 1));
    QVERIFY(VantaPaAvslut(annan, 10000));
    // It released its own lock: ours was taken only after that.
    QCOMPARE(annan.readAll().trimmed(), QByteArray("RELEASED 1"));
    QCOMPARE(LasSparrfil(7), QString("1"));
    QVERIFY(SparraTabell(7, 0));
}

void TestDbAnrop::jaTarOverSparren()
{
    inst->sattArbetsstation(1);
    QProcess annan;
    annan.start(SPARRHJALP, {HamtaKatalog(2), "2", "7"});
    QVERIFY(annan.waitForReadyRead(10000));
    QCOMPARE(annan.readLine().trimmed(), QByteArray("LOCKED 1"));

    // No waits for another round of tests; Yes takes the lock over.
    MeddelandeLogg logg({ID_NO, ID_YES});
    QVERIFY(SparraTabell(7, 1));
    QCOMPARE(logg.rutor.size(), 2);
    QCOMPARE(logg.rutor[0].text, ' ' + HamtaText(465).left(78));
    QCOMPARE(logg.rutor[0].flaggor, MB_ICONQUESTION + MB_YESNO);
    QCOMPARE(LasSparrfil(7), QString("1"));

    // The other workstation's release now finds our number and keeps the file.
    annan.write("\n");
    QVERIFY(VantaPaAvslut(annan, 10000));
    QCOMPARE(annan.readAll().trimmed(), QByteArray("RELEASED 0"));
    QVERIFY(QFile::exists(SparrfilNamn(7)));
    QVERIFY(SparraTabell(7, 0));
    QVERIFY(!QFile::exists(SparrfilNamn(7)));
}

QTEST_MAIN(TestDbAnrop)
#include "tst_dbanrop.moc"

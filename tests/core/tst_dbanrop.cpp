#include "core/data/dbanrop.h"
#include "core/data/kopplade.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "tests/fixtures/testinstallation.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QtTest>
#include <unistd.h>

namespace {

QString LasSparrfil(int tabell)
{
    QFile f(SparrfilNamn(tabell));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readLine()).trimmed();
}

enum class Oanvandbar { Fil, Saknas, Skrivskyddad };

// A global-files directory in which no lock file can be made, for root too
// where the kind allows it: a path through a regular file, or a missing directory.
QString OanvandbarKatalog(Oanvandbar hur, const QString &rot)
{
    switch (hur) {
    case Oanvandbar::Fil: {
        QFile f(rot + "/en_fil");
        if (!f.open(QIODevice::WriteOnly)) return {};
        return f.fileName() + '/';
    }
    case Oanvandbar::Saknas:
        return rot + "/saknas/";
    case Oanvandbar::Skrivskyddad: {
        const QString k = rot + "/skrivskyddad/";
        if (!QDir().mkpath(k) || !QFile::setPermissions(k, QFile::ReadOwner | QFile::ExeOwner)) return {};
        return k;
    }
    }
    return {};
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
    void sparrfilKanInteSkapas_data();
    void sparrfilKanInteSkapas();
    void sparrvantanSlutarIAnnanProcess();
    void overtagenSparrKanInteSkrivas();
    void slappaSparrHelaNumret_data();
    void slappaSparrHelaNumret();
    void uppdateringVantarPaPost_data();
    void uppdateringVantarPaPost();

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

void TestDbAnrop::sparrfilKanInteSkapas_data()
{
    QTest::addColumn<Oanvandbar>("hur");
    QTest::newRow("global-files path through a regular file") << Oanvandbar::Fil;
    QTest::newRow("global-files directory missing") << Oanvandbar::Saknas;
    QTest::newRow("global-files directory read-only") << Oanvandbar::Skrivskyddad;
}

void TestDbAnrop::sparrfilKanInteSkapas()
{
    QFETCH(Oanvandbar, hur);
    if (hur == Oanvandbar::Skrivskyddad && geteuid() == 0)
        QSKIP("root writes into a read-only directory; the other rows cover root");
    inst->sattArbetsstation(1);
    // The tables stay open where they are; only the lock files go to the unusable directory.
    OppnaTabell(23);
    const QString global = ComLok.Katalog[2];
    const QString katalog = OanvandbarKatalog(hur, inst->rot());
    QVERIFY(!katalog.isEmpty());
    const auto tillbaka = qScopeGuard([&] {
        ComLok.Katalog[2] = global;
        QFile::setPermissions(katalog, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    ComLok.Katalog[2] = katalog;

    MeddelandeLogg logg;
    QVERIFY(!SparraTabell(23, 1));
    QVERIFY(!fmDBAnrop->harSparr[23]);
    QCOMPARE(logg.rutor.size(), 1);
    QVERIFY2(logg.rutor[0].text.contains(katalog) && logg.rutor[0].text.contains("lock23.dat"),
             qPrintable(logg.rutor[0].text));
    QCOMPARE(logg.rutor[0].flaggor, MB_ICONSTOP + MB_OK);

    // A caller's write does not happen; the lock's own message is the only one.
    bool fel = false;
    try {
        UppdateraDagankomst(2, "20240105", "7", "A");
    } catch (const TabellFel &e) {
        fel = true;
        VisaTabellFel(e);
    }
    QVERIFY(fel);
    QCOMPARE(logg.rutor.size(), 2);
    QVERIFY(logg.rutor[1].text.contains(katalog));
    ComLok.Katalog[2] = global;
    QCOMPARE(AntalPoster(23), 0);
    QVERIFY(!QFile::exists(SparrfilNamn(23)));
}

void TestDbAnrop::sparrvantanSlutarIAnnanProcess()
{
    // In a process of its own, so a wait that never ends fails here instead of hanging.
    QFile fil(inst->rot() + "/en_fil");
    QVERIFY(fil.open(QIODevice::WriteOnly));
    fil.close();
    const QString katalog = fil.fileName() + '/';
    QProcess annan;
    annan.start(SPARRHJALP, {katalog, "2", "7"});
    const auto stoppa = qScopeGuard([&] {
        if (annan.state() != QProcess::NotRunning) {
            annan.kill();
            annan.waitForFinished(5000);
        }
    });
    QVERIFY(annan.waitForReadyRead(10000));
    QCOMPARE(annan.readLine().trimmed(), QByteArray("LOCKED 0"));
    annan.write("\n");
    QVERIFY(VantaPaAvslut(annan, 10000));
    QCOMPARE(annan.readAll().trimmed(), QByteArray("RELEASED 0"));
    const QString fel = QString::fromUtf8(annan.readAllStandardError());
    QVERIFY2(fel.contains(katalog) && fel.contains("lock07.dat"), qPrintable(fel));
    QVERIFY(!QFile::exists(katalog + "lock07.dat"));
}

void TestDbAnrop::overtagenSparrKanInteSkrivas()
{
    // A directory in the lock file's place: it looks held, and a Yes cannot rewrite it.
    inst->sattArbetsstation(1);
    QVERIFY(QDir().mkdir(SparrfilNamn(7)));
    MeddelandeLogg logg({ID_YES});
    QVERIFY(!SparraTabell(7, 1));
    QVERIFY(!fmDBAnrop->harSparr[7]);
    QCOMPARE(logg.rutor.size(), 2);
    QCOMPARE(logg.rutor[0].text, ' ' + HamtaText(465).left(78));
    QVERIFY2(logg.rutor[1].text.contains(HamtaKatalog(2)), qPrintable(logg.rutor[1].text));
    QCOMPARE(logg.rutor[1].flaggor, MB_ICONSTOP + MB_OK);
    QVERIFY(QFileInfo(SparrfilNamn(7)).isDir());
}

void TestDbAnrop::slappaSparrHelaNumret_data()
{
    QTest::addColumn<int>("egen");
    QTest::addColumn<QByteArray>("fil");
    QTest::addColumn<bool>("slappt");
    QTest::newRow("workstation 1, own lock") << 1 << QByteArray("1\r\n") << true;
    QTest::newRow("workstation 99, own lock") << 99 << QByteArray("99\r\n") << true;
    QTest::newRow("workstation 100, own lock") << 100 << QByteArray("100\r\n") << true;
    QTest::newRow("workstation 10 keeps the lock of 100") << 10 << QByteArray("100\r\n") << false;
    QTest::newRow("workstation 12 keeps the lock of 123") << 12 << QByteArray("123\r\n") << false;
    QTest::newRow("workstation 1 keeps the lock of 12") << 1 << QByteArray("12\r\n") << false;
    QTest::newRow("workstation 1 keeps a lock that is no number") << 1 << QByteArray("1x\r\n") << false;
}

void TestDbAnrop::slappaSparrHelaNumret()
{
    QFETCH(int, egen);
    QFETCH(QByteArray, fil);
    QFETCH(bool, slappt);
    inst->sattArbetsstation(egen);
    QFile f(SparrfilNamn(7));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(fil);
    f.close();
    QCOMPARE(SparraTabell(7, 0), slappt);
    QCOMPARE(QFile::exists(SparrfilNamn(7)), !slappt);
}

void TestDbAnrop::uppdateringVantarPaPost_data()
{
    QTest::addColumn<bool>("infoga");
    QTest::addColumn<int>("anrop");  // 0 key search, 1 nearest-key search, 2 first row, 3 refresh
    QTest::addColumn<bool>("avbryt");
    QTest::newRow("insert, key search") << true << 0 << false;
    QTest::newRow("insert, nearest-key search") << true << 1 << false;
    QTest::newRow("insert, first row") << true << 2 << false;
    QTest::newRow("insert, refresh") << true << 3 << false;
    QTest::newRow("edit, key search") << false << 0 << false;
    QTest::newRow("edit, refresh") << false << 3 << false;
    QTest::newRow("insert cancelled") << true << 0 << true;
}

void TestDbAnrop::uppdateringVantarPaPost()
{
    QFETCH(bool, infoga);
    QFETCH(int, anrop);
    QFETCH(bool, avbryt);
    inst->sattArbetsstation(1);
    const QString andrad = Nyckel("1", "ANNA", "2024:2");
    TPost p;
    QVERIFY(SparraTabell(13, 1));
    if (infoga) {
        PostAtgard(13, 0);
        p[1] = "3";
        p[2] = "DORA";
        p[3] = "2024:9";
        p[4] = "20240109120000";
    } else {
        QVERIFY(SokPost(13, 0, andrad, p));
        PostAtgard(13, 1);
    }
    p[5] = "20240201";
    SkrivTabellPost(13, p);

    fmDBAnrop->SenastUppdaterad[13] = 0;
    TPost q;
    switch (anrop) {
    case 0: SokPost(13, 0, infoga ? QString("1") : andrad, q); break;
    case 1: SokNarmastePost(13, 0, "1", q); break;
    case 2: ForstaPost(13, 0, q); break;
    default: UppdateraTabell(13); break;
    }
    QCOMPARE(fmDBAnrop->tabell(13).tillstand(), infoga ? Tabell::Infoga : Tabell::Redigera);
    // Still due: it comes after the post or cancel.
    QCOMPARE(fmDBAnrop->SenastUppdaterad[13], qint64(0));

    PostAtgard(13, avbryt ? 2 : 3);
    QVERIFY(SparraTabell(13, 0));
    QVERIFY(SokPost(13, 0, "1", q));
    QVERIFY(fmDBAnrop->SenastUppdaterad[13] > 0);
    const QString nyckel = infoga ? Nyckel("3", "DORA", "2024:9") : andrad;
    QCOMPARE(SokPost(13, 0, nyckel, q), !avbryt || !infoga);
    if (!avbryt) QCOMPARE(q[5], QString("20240201"));
    QCOMPARE(AntalPoster(13), infoga && !avbryt ? 6 : 5);
}

QTEST_MAIN(TestDbAnrop)
#include "tst_dbanrop.moc"

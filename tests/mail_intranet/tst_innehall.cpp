// Tables of contents: what a save and a delete write, the check, the ids,
// the mailing queue, and the contents window as a user drives it.

#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/serials/ankomstlista.h"
#include "core/settings/installningar.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/strangrutiner.h"
#include "mail_intranet/innehall.h"
#include "mail_intranet/tfmbyggmail.h"
#include "mail_intranet/tfminnehall.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/smtpserver.h"
#include "tests/fixtures/annanstation.h"
#include "tests/fixtures/testinstallation.h"

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QtTest>

namespace {

// Journal 5 with arrival row 3 (2026, volume 12, issue 4) and one contents
// recipient with an address.
void LaggTillNummer()
{
    LaggTill(Tidskrift{.TsId = "5", .Titel = "Tidskrift för bibliotek"});
    LaggTill(Ankomst{.TsId = "5", .RadNr = "3", .Ar = "2026", .Volym = "12", .Nummer = "4", .AnkDatum = DagensDatum(),
                     .ExAnkomna = "1", .Status = "0"});
    LaggTill(Person{.PsId = "P1", .Namn = "Åsa Ek"});
    // The "IH" copy makes P1 a recipient of journal 5's contents.
    LaggTill(Direktexemplar{.PsId = "P1", .TsId = "5", .Typ = "IH", .Antal = "1"});
    // avvisadLasareFranFonster later looks this URL row up by the key PS, P1, M, 1 and changes its
    // address.
    LaggTill(Url{.Agare = "PS", .Id = "P1", .Typ = "M", .Nr = "1", .Adress = "asa@x.se"});
}

// Packs arrival row 3's number, year, volume and issue, plus an optional contents id, into the
// string the contents window and TolkaInnehallsval read. Tests pass no id for an issue without
// contents and an existing id to reopen one.
QString Utbyte(const QString &tocId = {})
{
    TAnkomstPost post;
    post.RadNr = 3;
    post.Ar = "2026";
    post.Volym = "12";
    post.Nummer = "4";
    post.TocId = tocId;
    return PackaInnehallsval(post);
}

// The texts of the boxes shown, without the blank a box's text starts with.
QStringList Rutor(const MeddelandeLogg &logg)
{
    QStringList texter;
    for (const QString &t : Texter(logg)) texter << t.trimmed();
    return texter;
}

QString AnkomstToc()
{
    TPost rad;
    return SokPost(tbAnKom, ixPrimar, Nyckel("5", "3"), rad) ? rad[fAnKom::TocId] : QStringLiteral("<none>");
}

// Fills the SMTP server and the sender fields in ComGlo that mailing from the contents window
// uses.
void SattEpost(const QString &server)
{
    ComGlo.SMTPServer = server;
    ComGlo.EMail = "bibliotek@x.se";
    ComGlo.KontaktPerson = "Kontakt";
}

// Runs the batch form the contents window opens by pressing its send button.
struct SkickaVidOppning {
    // Every dialog handed to the runner is returned with its own result; a TfmByggMail gets its
    // send button pressed first.
    SkickaVidOppning()
    {
        SattDialogKorare([](QDialog &d) {
            if (auto *fm = qobject_cast<TfmByggMail *>(&d)) fm->bnSendClick();
            return d.result();
        });
    }
    // Clears the runner, so dialogs after this object ends are not auto-sent.
    ~SkickaVidOppning() { SattDialogKorare({}); }
};

}  // namespace

class TstInnehall : public QObject {
    Q_OBJECT

private slots:
    void init();
    void tolkaUtbyte();
    void kontroll_data();
    void kontroll();
    void nyttAdressInnehall();
    void textradernaLasesRadForRad();
    void sparaTvaGangerErsatter();
    void ankomstSaknasSkriverInget();
    void tagetIdTarNastaSekund();
    void taBortLamnarDagankomst();
    void koFranFonster_data();
    void koFranFonster();
    void avbrytEfterSparaGerIngetNytt();
    void mailatFranFonsterKoasInte();
    void ejMailatKoasFortfarande();
    void avvisadLasareFranFonster_data();
    void avvisadLasareFranFonster();
    void koTarBortBaraDetSomSkickats();
    void nyttPaBadaStationerna_data();
    void nyttPaBadaStationerna();
    void annanStationSparadeEmellan_data();
    void annanStationSparadeEmellan();

private:
    std::unique_ptr<TestInstallation> m_inst;
};

// Each test starts from a fresh installation that holds the issue and recipient from
// LaggTillNummer.
void TstInnehall::init()
{
    m_inst.reset();
    m_inst = std::make_unique<TestInstallation>();
    QVERIFY(m_inst->ok());
    LaggTillNummer();
}

// Unpacking returns the packed values, with TsId given separately. NyttInnehall builds the
// designation from year, volume and issue, and sets PublTom ten days after today.
void TstInnehall::tolkaUtbyte()
{
    const TInnehallsval val = TolkaInnehallsval("5", Utbyte("20260101120000"));
    QCOMPARE(val.TsId, "5");
    QCOMPARE(val.Ar, "2026");
    QCOMPARE(val.Volym, "12");
    QCOMPARE(val.Nummer, "4");
    QCOMPARE(val.RadNr, 3);
    QCOMPARE(val.TocId, "20260101120000");
    QCOMPARE(NyttInnehall(val).Hanvisning, SattIhopHanvisning("2026", "12", "4"));
    QCOMPARE(NyttInnehall(val).PublTom, LaggTillDagar(DagensDatum(), 10));
}

// Each row breaks one rule and expects its error code; the first breaks none. A designation of one
// blank counts as missing. A from-date before 2000, or an impossible one like month 13, fails. A
// text of blank lines fails. A text entry passes with no address.
void TstInnehall::kontroll_data()
{
    QTest::addColumn<QString>("hanvisning");
    QTest::addColumn<QString>("fran");
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("adress");
    QTest::addColumn<QStringList>("rader");
    QTest::addColumn<int>("fel");
    QTest::newRow("a whole address entry") << "2026/12:4" << "20260105" << 1 << "http://x" << QStringList() << int(ifInget);
    QTest::newRow("no designation") << " " << "20260105" << 1 << "http://x" << QStringList() << int(ifHanvisning);
    QTest::newRow("publish date before 2000") << "a" << "19991231" << 1 << "http://x" << QStringList() << int(ifPublFrom);
    QTest::newRow("publish date not a date") << "a" << "20261345" << 1 << "http://x" << QStringList() << int(ifPublFrom);
    QTest::newRow("file without path") << "a" << "20260105" << 2 << "" << QStringList() << int(ifAdress);
    QTest::newRow("text of blank lines") << "a" << "20260105" << 3 << "" << QStringList{"", " "} << int(ifText);
    QTest::newRow("text kind ignores the address") << "a" << "20260105" << 3 << "" << QStringList{"rad"} << int(ifInget);
}

void TstInnehall::kontroll()
{
    QFETCH(QString, hanvisning);
    QFETCH(QString, fran);
    QFETCH(int, typ);
    QFETCH(QString, adress);
    QFETCH(QStringList, rader);
    QFETCH(int, fel);
    // PublTom is fixed, so only the from-date varies between rows.
    TInnehall toc;
    toc.Hanvisning = hanvisning;
    toc.PublFrom = fran;
    toc.PublTom = "20260115";
    toc.Typ = typ;
    toc.Adress = adress;
    toc.Rader = rader;
    QCOMPARE(int(KontrolleraInnehall(toc)), fel);
}

void TstInnehall::nyttAdressInnehall()
{
    TInnehall toc = NyttInnehall(TolkaInnehallsval("5", Utbyte()));
    toc.Adress = "x";
    bool ny = false;
    QCOMPARE(UppDateraDB(toc, iaSpara, 3, &ny), irKlart);
    QVERIFY(ny);
    QCOMPARE(toc.Id.size(), 14);
    QCOMPARE(TabellRader(tbTocInfo), QStringList{toc.Id + "|2026/12:4|" + toc.PublFrom + "|" + toc.PublTom + "|5|1|0"});
    QCOMPARE(TabellRader(tbTocData), QStringList{toc.Id + "|1|x"});
    QCOMPARE(AnkomstToc(), toc.Id);
    QCOMPARE(TabellRader(tbDagAnkom), QStringList{DagensDatum() + "|5|IH"});
}

// Text lines are stored one per TocData row and read back exactly, including an empty line and
// non-ASCII characters. Cancel after a save restores the saved text, and saving again gives the
// same four lines, not eight. Twelve lines give twelve rows numbered 1 to 12.
void TstInnehall::textradernaLasesRadForRad()
{
    TfmIhallTxt fm("5", Utbyte());
    fm.rbText->click();
    fm.edNr->setText("Nr 4");
    const QString text = "Ämne: åäö\n\nPris 12 €\nsista";
    fm.meText->setPlainText(text);
    QVERIFY(fm.bnSparaClick());
    QCOMPARE(LasInnehallsrader(fm.InnehallsId()), QStringList({"Ämne: åäö", "", "Pris 12 €", "sista"}));
    fm.bnAvbrytClick();
    QCOMPARE(fm.meText->toPlainText(), text);
    QVERIFY(fm.bnSparaClick());
    QCOMPARE(LasInnehallsrader(fm.InnehallsId()), QStringList({"Ämne: åäö", "", "Pris 12 €", "sista"}));
    TInnehall toc;
    QVERIFY(LasInnehall(fm.InnehallsId(), toc));
    toc.Rader = QStringList();
    for (int i = 1; i <= 12; ++i) toc.Rader << QString("rad %1").arg(i);
    QCOMPARE(UppDateraDB(toc, iaSpara, 3), irKlart);
    QCOMPARE(TabellRader(tbTocData).size(), 12);
    QCOMPARE(TabellRader(tbTocData).last(), toc.Id + "|12|rad 12");
}

// The second save keeps the id, reports ny as false and still has one TocInfo row. Its data lines
// replace the earlier ones: the three text lines go and only the address line remains.
void TstInnehall::sparaTvaGangerErsatter()
{
    TInnehall toc = NyttInnehall(TolkaInnehallsval("5", Utbyte()));
    toc.Typ = itText;
    toc.Rader = {"a", "b", "c"};
    QCOMPARE(UppDateraDB(toc, iaSpara, 3), irKlart);
    const QString id = toc.Id;
    toc.Typ = itAdress;
    toc.Adress = "http://y";
    bool ny = true;
    QCOMPARE(UppDateraDB(toc, iaSpara, 3, &ny), irKlart);
    QVERIFY(!ny);
    QCOMPARE(toc.Id, id);
    QCOMPARE(TabellRader(tbTocInfo).size(), 1);
    QCOMPARE(TabellRader(tbTocData), QStringList{id + "|1|http://y"});
}

// Arrival row 9 does not exist. The save returns irAnkomstSaknas, leaves Id empty and writes to
// none of the three tables.
void TstInnehall::ankomstSaknasSkriverInget()
{
    TInnehall toc = NyttInnehall(TolkaInnehallsval("5", Utbyte()));
    toc.Adress = "x";
    QCOMPARE(UppDateraDB(toc, iaSpara, 9), irAnkomstSaknas);
    QVERIFY(toc.Id.isEmpty());
    QVERIFY(TabellRader(tbTocInfo).isEmpty());
    QVERIFY(TabellRader(tbTocData).isEmpty());
    QVERIFY(TabellRader(tbDagAnkom).isEmpty());

    MeddelandeLogg logg;
    // Overwrites the four characters from offset 21, where this packed string holds the row
    // number, so the window opens on row 9. The failed save shows AnkomstSaknas, and closing
    // leaves no queue file.
    TfmIhallTxt fm("5", Utbyte().replace(21, 4, "9   "));
    fm.edURL->setText("x");
    QVERIFY(!fm.bnSparaClick());
    QCOMPARE(Rutor(logg), QStringList{AnkomstSaknas});
    fm.bnStangClick();
    QVERIFY(!QFile::exists(CirkIhFil()));
}

void TstInnehall::tagetIdTarNastaSekund()
{
    // Ids of the coming seconds are taken: another workstation was quicker.
    const QDateTime nu = QDateTime::currentDateTime();
    // Ids are yyyyMMddhhmmss times. With now, now+1 and now+2 taken, NyttTidId must return a later
    // second. The upper bound of now+5 allows for time passing during the test, and the save then
    // adds a fourth row.
    for (int s = 0; s < 3; ++s)
        LaggTill(Innehall{.Id = nu.addSecs(s).toString("yyyyMMddhhmmss"), .Hanvisning = "x", .TsId = "5", .Typ = "1"});
    const QString id = NyttTidId(tbTocInfo);
    QVERIFY2(id > nu.addSecs(2).toString("yyyyMMddhhmmss"), qPrintable(id));
    QVERIFY(id <= nu.addSecs(5).toString("yyyyMMddhhmmss"));
    TInnehall toc = NyttInnehall(TolkaInnehallsval("5", Utbyte()));
    toc.Adress = "x";
    QCOMPARE(UppDateraDB(toc, iaSpara, 3), irKlart);
    QCOMPARE(TabellRader(tbTocInfo).size(), 4);
}

void TstInnehall::taBortLamnarDagankomst()
{
    TInnehall toc = NyttInnehall(TolkaInnehallsval("5", Utbyte()));
    toc.Adress = "x";
    QCOMPARE(UppDateraDB(toc, iaSpara, 3), irKlart);
    QCOMPARE(UppDateraDB(toc, iaTaBort, 3), irKlart);
    QVERIFY(toc.Id.isEmpty());
    QVERIFY(TabellRader(tbTocInfo).isEmpty());
    QVERIFY(TabellRader(tbTocData).isEmpty());
    QCOMPARE(AnkomstToc(), QString());
    QCOMPARE(TabellRader(tbDagAnkom).size(), 1);
}

void TstInnehall::koFranFonster_data()
{
    // bnStangClick runs again after each way of closing, and the queue must still hold the id only
    // once.
    QTest::addColumn<QString>("stangning");
    QTest::newRow("close button") << "stang";
    QTest::newRow("window closed by Escape") << "escape";
    QTest::newRow("window closed by its frame") << "ram";
}

void TstInnehall::koFranFonster()
{
    QFETCH(QString, stangning);
    QString id;
    {
        TfmIhallTxt fm("5", Utbyte());
        fm.edURL->setText("http://x");
        QVERIFY(fm.bnSparaClick());
        id = fm.InnehallsId();
        if (stangning == "stang") fm.bnStangClick();
        if (stangning == "escape") fm.reject();
        if (stangning == "ram") fm.close();
        fm.bnStangClick();
    }
    QCOMPARE(LasCirkIh(), QStringList{id});
    // An existing table of contents reopened and saved is not queued again.
    TfmIhallTxt fm("5", Utbyte(id));
    QCOMPARE(fm.edURL->text(), "http://x");
    QVERIFY(fm.bnSparaClick());
    fm.bnStangClick();
    QCOMPARE(LasCirkIh(), QStringList{id});
}

// Cancel after a save keeps the id and leaves mailing enabled. The next save rewrites the same
// record, so one TocInfo row, one data line and one queued id remain.
void TstInnehall::avbrytEfterSparaGerIngetNytt()
{
    TfmIhallTxt fm("5", Utbyte());
    fm.edURL->setText("http://x");
    QVERIFY(fm.bnSparaClick());
    const QString id = fm.InnehallsId();
    fm.bnAvbrytClick();
    QCOMPARE(fm.InnehallsId(), id);
    QVERIFY(fm.acMaila->isEnabled());
    fm.edURL->setText("http://y");
    QVERIFY(fm.bnSparaClick());
    fm.bnStangClick();
    QCOMPARE(TabellRader(tbTocInfo).size(), 1);
    QCOMPARE(TabellRader(tbTocData), QStringList{id + "|1|http://y"});
    QCOMPARE(LasCirkIh(), QStringList{id});
}

// A successful send from the window delivers one message, reports 1(1) and leaves nothing in the
// queue.
void TstInnehall::mailatFranFonsterKoasInte()
{
    SmtpServer server;
    KRAV_SMTPSERVER(server);
    SattEpost(server.adress());
    MeddelandeLogg logg;
    SkickaVidOppning skicka;
    TfmIhallTxt fm("5", Utbyte());
    fm.edURL->setText("http://x");
    QVERIFY(fm.bnSparaClick());
    fm.bnMailaClick();
    fm.bnStangClick();
    QCOMPARE(server.meddelanden().size(), 1);
    QCOMPARE(Rutor(logg), QStringList{HamtaText(txSkickadeMeddelanden) + " 1(1)"});
    QVERIFY(LasCirkIh().isEmpty());
}

void TstInnehall::ejMailatKoasFortfarande()
{
    // No server listens on the free port, so the connection fails first and the id stays queued
    // for a later batch.
    SattEpost(QString("127.0.0.1:%1").arg(SmtpServer::LedigPort()));
    MeddelandeLogg logg;
    SkickaVidOppning skicka;
    TfmIhallTxt fm("5", Utbyte());
    fm.edURL->setText("http://x");
    QVERIFY(fm.bnSparaClick());
    fm.bnMailaClick();
    fm.bnStangClick();
    QCOMPARE(Rutor(logg).value(0), HamtaText(txKanEjAnslutaEpost));
    QCOMPARE(LasCirkIh(), QStringList{fm.InnehallsId()});
}

void TstInnehall::avvisadLasareFranFonster_data()
{
    QTest::addColumn<QString>("adress");
    QTest::addColumn<QString>("antal");
    QTest::addColumn<QString>("ejSkickade");
    QTest::addColumn<bool>("koas");
    QTest::newRow("one reader refused: the other gets it, not queued")
        << "asa@x.se" << " 1(2)" << "Servern tog inte emot:\nvagras@x.se: 550 5.1.1 Mottagaren finns inte" << false;
    QTest::newRow("both readers refused: queued for the menu batch")
        << "full@x.se" << " 0(2)"
        << "Servern tog inte emot:\nvagras@x.se: 550 5.1.1 Mottagaren finns inte\n"
           "full@x.se: 452 4.2.2 Brevladan ar full"
        << true;
}

void TstInnehall::avvisadLasareFranFonster()
{
    QFETCH(QString, adress);
    QFETCH(QString, antal);
    QFETCH(QString, ejSkickade);
    QFETCH(bool, koas);
    SmtpServer server("vagra_mottagare");
    KRAV_SMTPSERVER(server);
    SattEpost(server.adress());
    // Changes P1's address in place, then adds P2 as a second recipient whose address the server
    // refuses.
    TPost url;
    const QString nyckel = Nyckel("PS", "P1", "M", "1");
    QVERIFY(SokPost(tbURL, ixPrimar, nyckel, url));
    url[fURL::Adress] = adress;
    SkrivOmPost(tbURL, ixPrimar, nyckel, url);
    LaggTill(Person{.PsId = "P2", .Namn = "Vägrad"});
    LaggTill(Direktexemplar{.PsId = "P2", .TsId = "5", .Typ = "IH", .Antal = "1"});
    LaggTill(Url{.Agare = "PS", .Id = "P2", .Typ = "M", .Nr = "1", .Adress = "vagras@x.se"});
    MeddelandeLogg logg;
    SkickaVidOppning skicka;
    TfmIhallTxt fm("5", Utbyte());
    fm.edURL->setText("http://x");
    QVERIFY(fm.bnSparaClick());
    fm.bnMailaClick();
    fm.bnStangClick();
    QCOMPARE(Rutor(logg), QStringList({HamtaText(txSkickadeMeddelanden) + antal, ejSkickade}));
    QCOMPARE(server.meddelanden().size(), koas ? 0 : 1);
    QCOMPARE(LasCirkIh(), koas ? QStringList{fm.InnehallsId()} : QStringList{});
}

// The queue file keeps ids in order. Removing "B" from A, B, C leaves A and C, each written
// followed by CR LF.
void TstInnehall::koTarBortBaraDetSomSkickats()
{
    QVERIFY(KoaInnehall("A"));
    QVERIFY(KoaInnehall("B"));
    QVERIFY(KoaInnehall("C"));
    QVERIFY(TaBortUrCirkIh({"B"}));
    QCOMPARE(LasCirkIh(), QStringList({"A", "C"}));
    QFile f(CirkIhFil());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("A\r\nC\r\n"));
}

void TstInnehall::annanStationSparadeEmellan_data()
{
    QTest::addColumn<bool>("sammaInnehall");
    QTest::newRow("the same table of contents: nothing written, read again") << true;
    QTest::newRow("another table of contents: saved") << false;
}

void TstInnehall::annanStationSparadeEmellan()
{
    QFETCH(bool, sammaInnehall);
    // Workstation 1 saves forsta, and an older record 20200101000000 is added. The window opens
    // forsta and edits its URL. The helper, as workstation 2, then sets the designation of either
    // forsta or the older record to "Annans".
    m_inst->sattArbetsstation(1);
    TInnehall forsta = NyttInnehall(TolkaInnehallsval("5", Utbyte()));
    forsta.Adress = "http://x";
    QCOMPARE(UppDateraDB(forsta, iaSpara, 3), irKlart);
    LaggTill(Innehall{.Id = "20200101000000", .Hanvisning = "Gammal", .TsId = "5", .Typ = "1"});

    TfmIhallTxt fm("5", Utbyte(forsta.Id));
    fm.edURL->setText("http://mitt");
    // Workstation 2 renames a table of contents after this window read its own.
    QProcess annan;
    annan.start(REGISTERHJALP, {HamtaKatalog(kgGlobala), "2", QString::number(tbTocInfo), "andra",
                                sammaInnehall ? forsta.Id : QStringLiteral("20200101000000"), "Annans"});
    // The helper prints LAST, waits for a newline on its input, then ends with KLAR 1.
    QVERIFY(annan.waitForReadyRead(30000));
    QCOMPARE(annan.readLine().trimmed(), QByteArray("LAST"));
    annan.write("\n");
    QVERIFY(VantaPaAvslut(annan, 30000));
    QCOMPARE(annan.readAllStandardOutput().trimmed(), QByteArray("KLAR 1"));

    MeddelandeLogg logg;
    QCOMPARE(fm.bnSparaClick(), !sammaInnehall);
    TInnehall lagrad;
    QVERIFY(LasInnehall(forsta.Id, lagrad));
    // When the same record changed, the save is refused with InnehallAndrat: the stored record
    // keeps the other's designation and the old address, and the window reloads the designation.
    // Entering the URL again then saves it without losing "Annans". When another record changed,
    // the save goes through with no box.
    if (sammaInnehall) {
        QCOMPARE(Rutor(logg), QStringList{InnehallAndrat});
        QCOMPARE(lagrad.Hanvisning, "Annans");
        QCOMPARE(lagrad.Adress, "http://x");
        QCOMPARE(fm.edNr->text(), "Annans");
        fm.edURL->setText("http://mitt");
        QVERIFY(fm.bnSparaClick());
        QVERIFY(LasInnehall(forsta.Id, lagrad));
        QCOMPARE(lagrad.Hanvisning, "Annans");
    } else {
        QVERIFY(Rutor(logg).isEmpty());
    }
    QCOMPARE(lagrad.Adress, "http://mitt");
}

void TstInnehall::nyttPaBadaStationerna_data()
{
    QTest::addColumn<bool>("sammaNummer");
    QTest::newRow("the same issue: one record, the other's read") << true;
    QTest::newRow("another issue: each its own") << false;
}

// Both stations open the same issue without contents and make them; workstation 2 saves first.
void TstInnehall::nyttPaBadaStationerna()
{
    QFETCH(bool, sammaNummer);
    m_inst->sattArbetsstation(1);
    LaggTill(Ankomst{.TsId = "5", .RadNr = "4", .Ar = "2026", .Volym = "12", .Nummer = "5", .AnkDatum = DagensDatum(),
                     .ExAnkomna = "1", .Status = "0"});
    TfmIhallTxt fm("5", Utbyte());
    fm.edURL->setText("http://mitt");
    QCOMPARE(AnnanLagrar({"innehall", "5", sammaNummer ? "3" : "4", "http://annans"}), QByteArray("KLAR 1"));
    TPost ankomst;
    QVERIFY(SokPost(tbAnKom, ixPrimar, Nyckel("5", sammaNummer ? "3" : "4"), ankomst));
    const QString annans = ankomst[fAnKom::TocId];
    QVERIFY(!annans.isEmpty());

    MeddelandeLogg logg;
    // On another issue, the save succeeds silently and makes a second record with its own id on
    // row 3. On the same issue, it is refused with InnehallAndrat, no second record is made, and
    // the window takes over the other station's id and URL.
    QCOMPARE(fm.bnSparaClick(), !sammaNummer);
    if (!sammaNummer) {
        QVERIFY(Rutor(logg).isEmpty());
        QCOMPARE(TabellRader(tbTocInfo).size(), 2);
        QCOMPARE(AnkomstToc(), fm.InnehallsId());
        QVERIFY(fm.InnehallsId() != annans);
        return;
    }
    QCOMPARE(Rutor(logg), QStringList{InnehallAndrat});
    QCOMPARE(TabellRader(tbTocInfo).size(), 1);
    QCOMPARE(AnkomstToc(), annans);
    QCOMPARE(fm.InnehallsId(), annans);
    QCOMPARE(fm.edURL->text(), QString("http://annans"));

    // The second round changes the one record.
    fm.edURL->setText("http://mitt");
    // Now that the window holds the other station's id, saving changes that single record's
    // address instead of adding one.
    QVERIFY(fm.bnSparaClick());
    QCOMPARE(TabellRader(tbTocInfo).size(), 1);
    QCOMPARE(TabellRader(tbTocData), QStringList{annans + "|1|http://mitt"});
    QCOMPARE(AnkomstToc(), annans);
}

QTEST_MAIN(TstInnehall)
#include "tst_innehall.moc"

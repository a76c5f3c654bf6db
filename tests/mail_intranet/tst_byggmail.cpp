// E-mail batches against a real SMTP server: the objects of each kind, the
// messages they make, and what is marked or kept after accepted, refused and
// failed messages; the batch window as a user drives it.

#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/settings/installningar.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/strangrutiner.h"
#include "mail_intranet/byggmail.h"
#include "mail_intranet/innehall.h"
#include "mail_intranet/tfmbyggmail.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/smtpserver.h"
#include "tests/fixtures/testinstallation.h"

#include <QJsonArray>
#include <QAction>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

const QString Titel = QStringLiteral("Tidskrift för bibliotek");

// Trims each text the log caught, so the expected texts need not match the leading or trailing
// whitespace or line breaks of the message boxes.
QStringList Rutor(const MeddelandeLogg &logg)
{
    QStringList texter;
    for (const QString &t : Texter(logg)) texter << t.trimmed();
    return texter;
}

// Fills the global settings that every mail here is built from. The From header is made of the
// contact person and the library address, and a claim body repeats the name, the contact and the
// phone. Each call overwrites the previous test's values.
void SattEpost(const QString &server)
{
    ComGlo.Namn = "Stadsbiblioteket";
    ComGlo.Tele = "08-123";
    ComGlo.SMTPServer = server;
    ComGlo.SMTPId = "lunavik";
    ComGlo.EMail = "bibliotek@x.se";
    ComGlo.KontaktPerson = "Örjan Kontakt";
}

// Turns the CRLF endings of the recorded body into LF before splitting, so the expected line lists
// hold the body lines whatever line endings the server stored.
QStringList Rader(const QJsonObject &m)
{
    return m["text"].toString().replace("\r\n", "\n").split(u'\n');
}

// Journal 5 with one contents recipient who has an address; journal 6 with
// one who has none.
void LaggTillTidskrifter()
{
    LaggTill(Tidskrift{.TsId = "5", .Titel = Titel});
    LaggTill(Tidskrift{.TsId = "6", .Titel = "Utan adress"});
    LaggTill(Person{.PsId = "P1", .Namn = "Åsa Ek"});
    LaggTill(Person{.PsId = "P2", .Namn = "Bo Ask"});
    LaggTill(Direktexemplar{.PsId = "P1", .TsId = "5", .Typ = "IH", .Antal = "1"});
    LaggTill(Direktexemplar{.PsId = "P2", .TsId = "6", .Typ = "IH", .Antal = "1"});
    // Only P1 gets a mail address. P2 has none, so journal 6's contents has no one to receive it
    // and is never listed or sent.
    LaggTill(Url{.Agare = "PS", .Id = "P1", .Typ = "M", .Nr = "1", .Adress = "asa@x.se"});
}

void LaggTillInnehall(const QString &id, const QString &tsId, const QString &typ, const QStringList &rader)
{
    // Both publication dates are today, and every entry gets the same reference, which the tests
    // expect in subjects and object texts. The tests pass typ 1 with a link row, 2 with a file
    // path that is sent as an attachment, and 3 with plain text rows.
    LaggTill(Innehall{.Id = id, .Hanvisning = "2026/12:4", .PublFrom = DagensDatum(), .PublTom = DagensDatum(),
                      .TsId = tsId, .Typ = typ, .Nummer = "0"});
    // Rows are numbered from 1 in list order. For example, {"a", "", "b"} gives RadNr 1, 2 and 3,
    // and the body shows them in that order, blank row included.
    for (int i = 0; i < rader.size(); ++i)
        LaggTill(Innehallsrad{.Id = id, .RadNr = QString::number(i + 1), .RadText = rader.at(i)});
}

// Supplier L1 with an address and three waiting claims, L2 without an
// address and one, and two rows that are not waiting.
void LaggTillReklamationer()
{
    LaggTill(Tidskrift{.TsId = "5", .Titel = Titel});
    LaggTill(Leverantor{.LvId = "L1", .Namn = "Leverantör Ett"});
    LaggTill(Leverantor{.LvId = "L2", .Namn = "Leverantör Två"});
    LaggTill(Url{.Agare = "LV", .Id = "L1", .Typ = "M", .Nr = "1", .Adress = "lev@x.se"});
    // Each of the three L1 claims gets two rows. In the claim message they appear between dashed
    // separator lines, in reference order.
    for (const QString &h : {"12:1", "12:2", "12:3"}) {
        LaggTill(Reklamation{.TsId = "5", .Hanvisning = h, .LvId = "L1", .Status = "4", .ReklDatum = "20260101"});
        LaggTill(Reklamationsrad{.TsId = "5", .Hanvisning = h, .RadNr = "1", .RadText = QString("Nummer %1 saknas").arg(h)});
        LaggTill(Reklamationsrad{.TsId = "5", .Hanvisning = h, .RadNr = "2", .RadText = "Pris 10 €"});
    }
    // This claim is waiting and is listed as the fourth object, but its supplier has no address,
    // so no message goes out and its sent date stays empty.
    LaggTill(Reklamation{.TsId = "5", .Hanvisning = "12:4", .LvId = "L2", .Status = "4"});
    // This claim already has a sent date, so it is not collected and the date must survive the
    // batch unchanged.
    LaggTill(Reklamation{.TsId = "5", .Hanvisning = "12:5", .LvId = "L1", .Status = "4", .SandDatum = "20251201"});
    // Status 3 is not waiting, so this claim is neither collected nor dated.
    LaggTill(Reklamation{.TsId = "5", .Hanvisning = "12:6", .LvId = "L1", .Status = "3"});
}

// Walks the table in primary-index order until ForstaPost or NastaPost report the end, collecting
// one field per row. The expected lists depend on that order; for claims it runs 12:1 to 12:6.
QStringList Skickade(int tabell, int falt)
{
    QStringList ut;
    TPost p;
    for (bool slut = ForstaPost(tabell, ixPrimar, p); !slut; slut = NastaPost(tabell, ixPrimar, p)) ut << p[falt];
    return ut;
}

// Persons P1.. with an address each and a journal list waiting to be mailed;
// the addresses of `vagras` begin "vagras".
void LaggTillPersonlistor(int antal, const QList<int> &vagras = {})
{
    for (int i = 1; i <= antal; ++i) {
        const QString id = "P" + QString::number(i);
        LaggTill(Person{.PsId = id, .Namn = "Person " + QString::number(i)});
        // An address that begins with "vagras" is refused by the "vagra_mottagare" server with a
        // 550 reply. Every other address is accepted.
        const QString adress = (vagras.contains(i) ? "vagras" : "person") + QString::number(i) + "@x.se";
        LaggTill(Url{.Agare = "PS", .Id = id, .Typ = "M", .Nr = "1", .Adress = adress});
        // Each list is of type "T" and has no sent mark yet, so every one of them is collected by
        // a "T" batch.
        LaggTill(tbPsLista, {id, "T", "20260101", "", "Lista " + QString::number(i)});
    }
}

// Counts the lists whose sent field is no longer empty. For example, two lists with one refused
// gives 1.
int Markerade()
{
    int antal = 0;
    for (const QString &s : Skickade(tbPsLista, fPsLista::Skickad)) antal += s.isEmpty() ? 0 : 1;
    return antal;
}

}  // namespace

// Qt Test runs each private slot as a test case, calls init before and cleanup after each one, and
// feeds each _data slot's rows to the slot of the same name.
class TstByggMail : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void innehallsobjekt();
    void innehallSkickas();
    void innehallMedFil();
    void saknadBilagaBehallsIKon();
    void misslyckadeBehallerKon_data();
    void misslyckadeBehallerKon();
    void avvisadLasareHallerInteTillbaka_data();
    void avvisadLasareHallerInteTillbaka();
    void tomInstallningStopparFore_data();
    void tomInstallningStopparFore();
    void ogiltigAdressRaknasInte();

    void reklamationsobjekt();
    void enLeverantorEttMeddelande();
    void avvisadReklamationMarkerasInte();
    void reklamationerFranBrev();

    void personlistor();

    void fonsterRubrikOchObjekt_data();
    void fonsterRubrikOchObjekt();
    void fonsterTaBortOchVisa();
    void fonsterSkickar();
    void avvisadeVisarServernsSkal();
    void avbrytForeNastaMeddelande();
    void avbrytMedanServernDrojer();
    void fonstretAvbryter_data();
    void fonstretAvbryter();

private:
    // Holds the installation each test runs against; init replaces it before every test.
    std::unique_ptr<TestInstallation> m_inst;
};

void TstByggMail::init()
{
    // Resetting first destroys the old installation before the new one is constructed; plain
    // assignment would construct the new one while the old still exists.
    m_inst.reset();
    m_inst = std::make_unique<TestInstallation>();
    // A failed installation stops the test here, before any data is added.
    QVERIFY(m_inst->ok());
}

void TstByggMail::cleanup()
{
    // Window tests install handlers whose lambdas capture their own locals by reference. Clearing
    // the handler keeps a later dialog from calling into a finished test's stack.
    SattDialogKorare({});
}

void TstByggMail::innehallsobjekt()
{
    LaggTillTidskrifter();
    LaggTillInnehall("20260101100000", "5", "1", {"http://x"});
    LaggTillInnehall("20260101100001", "6", "1", {"http://y"});
    // The third id has no contents record yet is still queued, so the collection below must skip
    // it by itself.
    for (const QString &id : {"20260101100000", "20260101100001", "20260101100002"}) QVERIFY(KoaInnehall(id));
    const QStringList objekt = SamlaObjekt(bsInnehall, {});
    // Only journal 5's entry is listed: journal 6 has no reader with an address, and the third id
    // has no record. The text is the title padded to 30, two spaces, the reference padded to 50,
    // then a backslash and the key.
    QCOMPARE(objekt, QStringList{VansterJustera(Titel, 30, u' ') + "  " + VansterJustera("2026/12:4", 50, u' ')
                                 + "\\20260101100000"});
    // Asking for journal 6's entry by key still yields nothing, because it has no recipient.
    QCOMPARE(SamlaObjekt(bsEttInnehall, {}, {"20260101100001"}), QStringList());
    // ObjektNyckel gives back the key after the backslash, which is what the batch and the window
    // work with.
    QCOMPARE(ObjektNyckel(objekt.first()), "20260101100000");
}

void TstByggMail::innehallSkickas()
{
    SmtpServer server;
    KRAV_SMTPSERVER(server);
    SattEpost(server.adress());
    LaggTillTidskrifter();
    LaggTillInnehall("20260101100000", "5", "3", {"Åäö första", "", "Pris 12 €"});
    LaggTillInnehall("20260101100001", "6", "1", {"http://y"});
    for (const QString &id : {"20260101100000", "20260101100001", "20260101100002"}) QVERIFY(KoaInnehall(id));
    // The objects are fixed here. The entry queued on the next two lines is not in this batch and
    // must be left in the queue.
    const QStringList objekt = SamlaObjekt(bsInnehall, {});
    LaggTillInnehall("20260101100003", "5", "1", {"http://z"});
    QVERIFY(KoaInnehall("20260101100003"));  // queued while the batch was open
    MeddelandeLogg logg;
    // Reports nothing through message boxes on success; the counts come back in the result, as 1
    // accepted out of 1.
    const TBatchResultat r = SkickaBatch(bsInnehall, {}, objekt);
    QCOMPARE(r.Accepterade, 1);
    QCOMPARE(BatchRapport(r), HamtaText(txSkickadeMeddelanden) + " 1(1)");
    QVERIFY(Rutor(logg).isEmpty());
    const auto m = server.meddelanden();
    QCOMPARE(m.size(), 1);
    QCOMPARE(m[0]["till"].toArray(), QJsonArray{"asa@x.se"});
    QCOMPARE(m[0]["rubriker"].toObject()["subject"].toString(),
             HamtaText(txInnehallsforteckning) + ", " + Titel + ", 2026/12:4");
    QCOMPARE(m[0]["rubriker"].toObject()["from"].toString(), "Örjan Kontakt <bibliotek@x.se>");
    // The body is a heading line, a title line, a number line, a line holding one space, and then
    // the rows verbatim. The empty row and the non-ASCII characters must come through unchanged.
    QCOMPARE(Rader(m[0]), QStringList({HamtaText(txInnehallsforteckning), HamtaText(txTitel) + ": " + Titel,
                                       HamtaText(txNummer) + ": 2026/12:4", " ", "Åäö första", "", "Pris 12 €"}));
    // Kept: no recipient for now, and queued meanwhile; gone: sent, and deleted.
    QCOMPARE(LasCirkIh(), QStringList({"20260101100001", "20260101100003"}));
}

void TstByggMail::innehallMedFil()
{
    SmtpServer server;
    KRAV_SMTPSERVER(server);
    SattEpost(server.adress());
    LaggTillTidskrifter();
    QTemporaryDir dir;
    // The file name holds a non-ASCII letter, and the message must still carry the full path and
    // the attachment.
    QFile f(dir.filePath("innehåll.pdf"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("%PDF data");
    f.close();
    LaggTillInnehall("20260101100000", "5", "2", {f.fileName()});
    const TBatchResultat r = SkickaBatch(bsEttInnehall, {}, SamlaObjekt(bsEttInnehall, {}, {"20260101100000"}));
    QCOMPARE(r.Accepterade, 1);
    const auto m = server.meddelanden();
    // The lines after the four header lines are text 383 and the file path.
    QCOMPARE(Rader(m[0]).mid(4), QStringList({HamtaText(383), f.fileName()}));
    const QJsonArray bilagor = m[0]["bilagor"].toArray();
    QCOMPARE(bilagor.size(), 1);
    // The fixture records the attachment as base64; decoded, it must equal the bytes written
    // above.
    QCOMPARE(QByteArray::fromBase64(bilagor[0].toObject()["data"].toString().toLatin1()), QByteArray("%PDF data"));
    // After a single-entry send, the file CirkIhFil names is expected not to exist.
    QVERIFY(!QFile::exists(CirkIhFil()));
}

void TstByggMail::saknadBilagaBehallsIKon()
{
    SmtpServer server;
    KRAV_SMTPSERVER(server);
    SattEpost(server.adress());
    LaggTillTidskrifter();
    // The path does not exist, so the message cannot be built.
    LaggTillInnehall("20260101100000", "5", "2", {"/finns/inte/toc.pdf"});
    QVERIFY(KoaInnehall("20260101100000"));
    MeddelandeLogg logg;
    const TBatchResultat r = SkickaBatch(bsInnehall, {}, SamlaObjekt(bsInnehall, {}));
    QCOMPARE(r.Accepterade, 0);
    // The missing attachment is reported by its path, and nothing reaches the server.
    QCOMPARE(Rutor(logg), QStringList{BilagaSaknas("/finns/inte/toc.pdf")});
    QVERIFY(server.meddelanden().isEmpty());
    QCOMPARE(LasCirkIh(), QStringList{"20260101100000"});
}

void TstByggMail::misslyckadeBehallerKon_data()
{
    QTest::addColumn<QString>("lage");
    QTest::addColumn<QStringList>("rutor");
    // In "stangd" the server is stopped and a free port is used, so the connection fails.
    QTest::newRow("server stopped: text 181") << "stangd" << QStringList{HamtaText(txKanEjAnslutaEpost)};
    // In "vagra_data" the server refuses the message at DATA. Both readers appear on one line,
    // followed by the server's reply.
    QTest::newRow("554 at DATA: the message listed with its recipients")
        << "vagra_data"
        << QStringList{HamtaText(txSkickadeMeddelanden) + " 0(2)",
                       "Servern tog inte emot:\nvagras@x.se, asa@x.se: 554 5.6.0 Meddelandet avvisas"};
}

void TstByggMail::misslyckadeBehallerKon()
{
    QFETCH(QString, lage);
    QFETCH(QStringList, rutor);
    // Even for "stangd" the server starts in accept mode so that KRAV_SMTPSERVER passes; it is
    // stopped just below.
    SmtpServer server(lage == "stangd" ? QStringLiteral("ta_emot") : lage);
    KRAV_SMTPSERVER(server);
    QString adress = server.adress();
    if (lage == "stangd") {
        server.stoppa();
        // A port nobody listens on makes the connection attempt fail instead of reaching the
        // stopped fixture.
        adress = QString("127.0.0.1:%1").arg(SmtpServer::LedigPort());
    }
    SattEpost(adress);
    LaggTillTidskrifter();
    // P3 becomes a second reader of journal 5, so the refused message lists two recipients.
    LaggTill(Direktexemplar{.PsId = "P3", .TsId = "5", .Typ = "IH", .Antal = "1"});
    LaggTill(Person{.PsId = "P3", .Namn = "Vägras"});
    LaggTill(Url{.Agare = "PS", .Id = "P3", .Typ = "M", .Nr = "1", .Adress = "vagras@x.se"});
    LaggTillInnehall("20260101100000", "5", "1", {"http://x"});
    QVERIFY(KoaInnehall("20260101100000"));
    MeddelandeLogg logg;
    const TBatchResultat r = SkickaBatch(bsInnehall, {}, SamlaObjekt(bsInnehall, {}));
    QCOMPARE(r.Accepterade, 0);
    QStringList visade = Rutor(logg);
    // Only a batch that was not aborted shows the count report and the refused list. For the
    // stopped server the batch is aborted, and the single logged text is all that appears.
    if (!r.Avbruten) visade << BatchRapport(r) << EjSkickadeRapport(r.Ejskickade);
    QCOMPARE(visade, rutor);
    QCOMPARE(LasCirkIh(), QStringList{"20260101100000"});
}

void TstByggMail::avvisadLasareHallerInteTillbaka_data()
{
    QTest::addColumn<QStringList>("adresser");
    QTest::addColumn<QStringList>("mottagna");
    QTest::addColumn<QStringList>("rutor");
    QTest::addColumn<QStringList>("kvar");
    const QString ej = QStringLiteral("Servern tog inte emot:\n");
    // The "vagra_mottagare" server refuses addresses beginning "vagras" with the first reply and
    // "full" with the second. The message still goes to the remaining recipients.
    const QString saknas = QStringLiteral("550 5.1.1 Mottagaren finns inte"), full = QStringLiteral("452 4.2.2 Brevladan ar full");
    QTest::newRow("one of two refused: the other gets it, the queue empties")
        << QStringList{"asa@x.se", "vagras@x.se"} << QStringList{"asa@x.se"}
        << QStringList{HamtaText(txSkickadeMeddelanden) + " 1(2)", ej + "vagras@x.se: " + saknas} << QStringList{};
    QTest::newRow("two of three refused, each with its own reply")
        << QStringList{"vagras@x.se", "asa@x.se", "full@x.se"} << QStringList{"asa@x.se"}
        << QStringList{HamtaText(txSkickadeMeddelanden) + " 1(3)",
                       ej + "vagras@x.se: " + saknas + "\nfull@x.se: " + full}
        << QStringList{};
    // The report still counts three readers, while the blank address leaves no empty entry in the
    // refused list.
    QTest::newRow("a blank address adds no comma to the list")
        << QStringList{"asa@x.se", "", "vagras@x.se"} << QStringList{"asa@x.se"}
        << QStringList{HamtaText(txSkickadeMeddelanden) + " 1(3)", ej + "vagras@x.se: " + saknas} << QStringList{};
    // Nothing was delivered, so the entry must stay queued for the next batch.
    QTest::newRow("every reader refused: listed, and it stays queued")
        << QStringList{"vagras@x.se", "full@x.se"} << QStringList{}
        << QStringList{HamtaText(txSkickadeMeddelanden) + " 0(2)",
                       ej + "vagras@x.se: " + saknas + "\nfull@x.se: " + full}
        << QStringList{"20260101100000"};
}

void TstByggMail::avvisadLasareHallerInteTillbaka()
{
    QFETCH(QStringList, adresser);
    QFETCH(QStringList, mottagna);
    QFETCH(QStringList, rutor);
    QFETCH(QStringList, kvar);
    SmtpServer server("vagra_mottagare");
    KRAV_SMTPSERVER(server);
    SattEpost(server.adress());
    LaggTill(Tidskrift{.TsId = "5", .Titel = Titel});
    for (int i = 0; i < adresser.size(); ++i) {
        const QString psId = "P" + QString::number(i + 1);
        LaggTill(Person{.PsId = psId, .Namn = "Läsare " + QString::number(i + 1)});
        LaggTill(Direktexemplar{.PsId = psId, .TsId = "5", .Typ = "IH", .Antal = "1"});
        LaggTill(Url{.Agare = "PS", .Id = psId, .Typ = "M", .Nr = "1", .Adress = adresser.at(i)});
    }
    LaggTillInnehall("20260101100000", "5", "1", {"http://x"});
    QVERIFY(KoaInnehall("20260101100000"));
    MeddelandeLogg logg;
    TfmByggMail fm;
    // Drives the window as a user does: the tag chooses the kind, FormActivate fills the list, and
    // bnSendClick sends the whole list.
    SattTag(&fm, bsInnehall);
    fm.FormActivate();
    fm.bnSendClick();
    QCOMPARE(Rutor(logg), rutor);
    const auto m = server.meddelanden();
    QCOMPARE(m.size(), mottagna.isEmpty() ? 0 : 1);
    if (!mottagna.isEmpty()) QCOMPARE(m[0]["till"].toArray(), QJsonArray::fromStringList(mottagna));
    // The tag becomes BatchSkickad only when at least one reader received the message; otherwise
    // it stays 0.
    QCOMPARE(HamtaTag(&fm), mottagna.isEmpty() ? 0 : BatchSkickad);
    // The next batch meets only what no reader received.
    QCOMPARE(LasCirkIh(), kvar);
    // The next collection agrees with the queue: an entry that someone received is not offered
    // again.
    QCOMPARE(SamlaObjekt(bsInnehall, {}).size(), kvar.size());
}

void TstByggMail::tomInstallningStopparFore_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("adress");
    // An empty server or an empty library address must stop the batch before any connection is
    // tried.
    QTest::newRow("no server") << "" << "bibliotek@x.se";
    QTest::newRow("no library address") << "127.0.0.1:25" << "";
}

void TstByggMail::tomInstallningStopparFore()
{
    QFETCH(QString, server);
    QFETCH(QString, adress);
    LaggTillTidskrifter();
    LaggTillInnehall("20260101100000", "5", "1", {"http://x"});
    QVERIFY(KoaInnehall("20260101100000"));
    SattEpost(server);
    // SattEpost fills every setting, and only the library address is then overridden for the case.
    ComGlo.EMail = adress;
    MeddelandeLogg logg;
    const TBatchResultat r = SkickaBatch(bsInnehall, {}, SamlaObjekt(bsInnehall, {}));
    QVERIFY(r.Avbruten);
    // The batch is aborted before any recipient is counted.
    QCOMPARE(r.Mottagare, 0);
    // The expected text is built from the same settings check, so only the wiring is tested, not
    // the wording.
    QCOMPARE(Rutor(logg), QStringList{EpostHinder(LasEpostInstallning()).trimmed()});
    QCOMPARE(LasCirkIh(), QStringList{"20260101100000"});
}

void TstByggMail::ogiltigAdressRaknasInte()
{
    SmtpServer server;
    KRAV_SMTPSERVER(server);
    SattEpost(server.adress());
    LaggTillTidskrifter();
    LaggTill(Direktexemplar{.PsId = "P3", .TsId = "5", .Typ = "IH", .Antal = "1"});
    LaggTill(Person{.PsId = "P3", .Namn = "Fel"});
    // A space and a ">" inside the address keep it off the recipient list, yet the report still
    // reads 1(2).
    LaggTill(Url{.Agare = "PS", .Id = "P3", .Typ = "M", .Nr = "1", .Adress = "fel adress>@x.se"});
    LaggTillInnehall("20260101100000", "5", "1", {"http://x"});
    const TBatchResultat r = SkickaBatch(bsEttInnehall, {}, SamlaObjekt(bsEttInnehall, {}, {"20260101100000"}));
    QCOMPARE(BatchRapport(r), HamtaText(txSkickadeMeddelanden) + " 1(2)");
    QCOMPARE(server.meddelanden().at(0)["till"].toArray(), QJsonArray{"asa@x.se"});
}

void TstByggMail::reklamationsobjekt()
{
    LaggTillReklamationer();
    const QStringList objekt = SamlaObjekt(bsReklamation, {});
    QCOMPARE(objekt.size(), 4);
    // A claim object is the supplier padded to 30, two spaces, the title padded to 34, one space,
    // and the reference padded to 20. The key after the backslash joins the journal id and the
    // reference with QChar(1).
    QCOMPARE(objekt.first(), VansterJustera("Leverantör Ett", 30, u' ') + "  " + VansterJustera(Titel, 34, u' ') + " "
                                 + VansterJustera("12:1", 20, u' ') + "\\5" + QChar(1) + "12:1");
    // The L2 claim sorts last even though it was added after L1's three.
    QVERIFY(objekt.last().startsWith("Leverantör Två"));
}

void TstByggMail::enLeverantorEttMeddelande()
{
    SmtpServer server;
    KRAV_SMTPSERVER(server);
    SattEpost(server.adress());
    LaggTillReklamationer();
    // All three waiting L1 claims go to one supplier in a single message, and L2 has no address,
    // so the report reads 1 of 1.
    const TBatchResultat r = SkickaBatch(bsReklamation, {}, SamlaObjekt(bsReklamation, {}));
    QCOMPARE(BatchRapport(r), HamtaText(txSkickadeMeddelanden) + " 1(1)");
    const auto m = server.meddelanden();
    QCOMPARE(m.size(), 1);
    QCOMPARE(m[0]["till"].toArray(), QJsonArray{"lev@x.se"});
    QCOMPARE(m[0]["rubriker"].toObject()["subject"].toString(), HamtaText(301) + " Stadsbiblioteket");
    const QString streck(74, u'-');
    QCOMPARE(Rader(m[0]), QStringList({HamtaText(715), "Stadsbiblioteket", "Örjan Kontakt", "08-123", HamtaText(714), " ",
                                       streck, "Nummer 12:1 saknas", "Pris 10 €", streck, "Nummer 12:2 saknas",
                                       "Pris 10 €", streck, "Nummer 12:3 saknas", "Pris 10 €", streck}));
    // The three of L1 are mailed today; L2 has no address; the state stays.
    const QString idag = DagensDatum();
    QCOMPARE(Skickade(tbRekl, fRekl::SandDatum), QStringList({idag, idag, idag, "", "20251201", ""}));
    QCOMPARE(Skickade(tbRekl, fRekl::Status), QStringList({"4", "4", "4", "4", "4", "3"}));
}

void TstByggMail::avvisadReklamationMarkerasInte()
{
    // The server refuses every message at DATA.
    SmtpServer server("vagra_data");
    KRAV_SMTPSERVER(server);
    SattEpost(server.adress());
    LaggTillReklamationer();
    const TBatchResultat r = SkickaBatch(bsReklamation, {}, SamlaObjekt(bsReklamation, {}));
    QCOMPARE(r.Accepterade, 0);
    // A refused message dates none of its claims, and the earlier date of 12:5 survives.
    QCOMPARE(Skickade(tbRekl, fRekl::SandDatum), QStringList({"", "", "", "", "20251201", ""}));
}

void TstByggMail::reklamationerFranBrev()
{
    SmtpServer server;
    KRAV_SMTPSERVER(server);
    SattEpost(server.adress());
    LaggTillReklamationer();
    // The explicit keys pick two of L1's claims; both must go in one message and be the only ones
    // dated.
    const QStringList objekt = SamlaObjekt(bsReklamationer, {}, {Nyckel("5", "12:2"), Nyckel("5", "12:3")});
    QCOMPARE(objekt.size(), 2);
    QCOMPARE(SkickaBatch(bsReklamationer, {}, objekt).Accepterade, 1);
    QCOMPARE(Skickade(tbRekl, fRekl::SandDatum), QStringList({"", DagensDatum(), DagensDatum(), "", "20251201", ""}));
}

void TstByggMail::personlistor()
{
    SmtpServer server;
    KRAV_SMTPSERVER(server);
    SattEpost(server.adress());
    LaggTill(Person{.PsId = "P1", .Namn = "Åsa Ek"});
    LaggTill(Person{.PsId = "P2", .Namn = "Bo Ask"});
    LaggTill(Url{.Agare = "PS", .Id = "P1", .Typ = "M", .Nr = "1", .Adress = "asa@x.se"});
    // P1's "T" list has two lines separated by CRLF; the body must show them as two lines.
    LaggTill(tbPsLista, {"P1", "T", "20260101", "", "Tidskrift A\r\nTidskrift B"});
    LaggTill(tbPsLista, {"P2", "T", "20260101", "", "Tidskrift C"});
    // A "P" row belongs to another batch type and must not be sent or marked by the "T" batch.
    LaggTill(tbPsLista, {"P1", "P", "20260101", "", "Förnya?"});
    const QStringList objekt = SamlaObjekt(bsPersonlistaMeny, "T");
    // The name is padded to 30, followed by 55 spaces, a backslash and the person id. The two
    // persons come out in this order, not in the order they were added.
    QCOMPARE(objekt, QStringList({VansterJustera("Bo Ask", 30, u' ') + QString(55, u' ') + "\\P2",
                                  VansterJustera("Åsa Ek", 30, u' ') + QString(55, u' ') + "\\P1"}));
    // Only P1 has an address, so the report reads one of one.
    QCOMPARE(BatchRapport(SkickaBatch(bsPersonlistaMeny, "T", objekt)), HamtaText(txSkickadeMeddelanden) + " 1(1)");
    const auto m = server.meddelanden();
    QCOMPARE(m[0]["rubriker"].toObject()["subject"].toString(), HamtaText(9));
    QCOMPARE(Rader(m[0]), QStringList({"Tidskrift A", "Tidskrift B"}));
    const QStringList skickad = Skickade(tbPsLista, fPsLista::Skickad);
    QCOMPARE(skickad.size(), 3);
    QVERIFY(skickad.at(0).isEmpty());                     // P1 "P"
    QVERIFY(skickad.at(1).startsWith(DagensDatum()));     // P1 "T"
    QVERIFY(skickad.at(2).isEmpty());                     // P2 "T": no address
    // Sent once: a second batch no longer lists it.
    QCOMPARE(SamlaObjekt(bsPersonlistaMeny, "T").size(), 1);
    // P1's "P" row is untouched by the "T" batch.
    QCOMPARE(SamlaObjekt(bsPersonlista, "P").size(), 1);
}

void TstByggMail::fonsterRubrikOchObjekt_data()
{
    QTest::addColumn<int>("slag");
    QTest::addColumn<QString>("typ");
    QTest::addColumn<int>("text");
    // Each row gives the kind, the list type, and the text id the window title must end with.
    QTest::newRow("contents") << int(bsInnehall) << "" << 358;
    QTest::newRow("claims") << int(bsReklamation) << "" << 672;
    QTest::newRow("journal lists") << int(bsPersonlistaMeny) << "T" << 9;
    QTest::newRow("renewal inquiries") << int(bsPersonlistaMeny) << "P" << 431;
}

void TstByggMail::fonsterRubrikOchObjekt()
{
    QFETCH(int, slag);
    QFETCH(QString, typ);
    QFETCH(int, text);
    QString rubrik;
    // Records the title and rejects at once, so the window returns without waiting for a user.
    SattDialogKorare([&](QDialog &d) {
        rubrik = d.windowTitle();
        return int(QDialog::Rejected);
    });
    // OppnaByggMail hands back the kind it was given.
    QCOMPARE(OppnaByggMail(nullptr, slag, typ), slag);
    // The title is text 57, a space, and the row's text in lower case.
    QCOMPARE(rubrik, HamtaText(57) + " " + HamtaText(text).toLower());
}

void TstByggMail::fonsterTaBortOchVisa()
{
    LaggTillTidskrifter();
    LaggTillInnehall("20260101100000", "5", "1", {"http://x"});
    LaggTillInnehall("20260101100001", "5", "1", {"http://y"});
    QVERIFY(KoaInnehall("20260101100000"));
    QVERIFY(KoaInnehall("20260101100001"));
    TfmByggMail fm;
    SattTag(&fm, bsInnehall);
    fm.FormActivate();
    QCOMPARE(fm.liObjektLista->count(), 2);
    QStringList mottagare;
    QString amne;
    // Answers every dialog with Accepted. When the dialog is the mail preview, it first copies the
    // subject and the first column of the recipient grid.
    SattDialogKorare([&](QDialog &d) {
        auto *visa = qobject_cast<TfmVisaMail *>(&d);
        if (visa) {
            amne = visa->edAmne->toPlainText();
            mottagare = Kolumn(visa->sgMottagare, 0);
        }
        return int(QDialog::Accepted);
    });
    // The preview shows the current row.
    fm.liObjektLista->setCurrentRow(1);
    fm.bnVisaClick();
    QCOMPARE(amne, HamtaText(txInnehallsforteckning) + ", " + Titel + ", 2026/12:4");
    QCOMPARE(mottagare, QStringList{"asa@x.se"});
    // The queued YES answers the confirmation that removal asks for.
    MeddelandeLogg logg({ID_YES});
    // Removal acts on the selected items, not the current row, so only the first entry is selected
    // here.
    fm.liObjektLista->item(0)->setSelected(true);
    fm.liObjektLista->item(1)->setSelected(false);
    fm.bnTaBortClick();
    QCOMPARE(fm.Objekt().size(), 1);
    QCOMPARE(ObjektNyckel(fm.Objekt().first()), "20260101100001");
}

void TstByggMail::fonsterSkickar()
{
    SmtpServer server;
    KRAV_SMTPSERVER(server);
    SattEpost(server.adress());
    LaggTillTidskrifter();
    LaggTillInnehall("20260101100000", "5", "1", {"http://x"});
    LaggTillInnehall("20260101100001", "5", "1", {"http://y"});
    QVERIFY(KoaInnehall("20260101100000"));
    QVERIFY(KoaInnehall("20260101100001"));
    // The YES confirms the removal below.
    MeddelandeLogg logg({ID_YES});
    TfmByggMail fm;
    SattTag(&fm, bsInnehall);
    fm.FormActivate();
    fm.liObjektLista->setCurrentRow(0);
    fm.bnTaBortClick();  // dropped from this batch: stays queued
    fm.bnSendClick();
    // The tag is set to BatchSkickad because the one remaining entry was accepted.
    QCOMPARE(HamtaTag(&fm), BatchSkickad);
    // The count report is the last text the window shows.
    QCOMPARE(Rutor(logg).last(), HamtaText(txSkickadeMeddelanden) + " 1(1)");
    QCOMPARE(server.meddelanden().size(), 1);
    // The removed entry is still queued, and the sent one is gone.
    QCOMPARE(LasCirkIh(), QStringList{"20260101100000"});
}

void TstByggMail::avvisadeVisarServernsSkal()
{
    SmtpServer server("vagra_mottagare");
    KRAV_SMTPSERVER(server);
    SattEpost(server.adress());
    LaggTillPersonlistor(2, {2});
    const TBatchResultat r = SkickaBatch(bsPersonlistaMeny, "T", SamlaObjekt(bsPersonlistaMeny, "T"));
    QCOMPARE(r.Accepterade, 1);
    // Each refused address is paired with the server's own reply.
    QCOMPARE(r.Ejskickade, QStringList{"vagras2@x.se: 550 5.1.1 Mottagaren finns inte"});
    // Only the accepted list is marked, so the refused one stays collectable.
    QCOMPARE(Markerade(), 1);

    // The window shows the counts, then each refused message with the server's reason.
    MeddelandeLogg logg;
    // The window now finds only the refused list, because the other one was marked by the batch
    // above.
    TfmByggMail fm;
    SattTag(&fm, bsPersonlistaMeny);
    fm.Typ = "T";
    fm.FormActivate();
    fm.bnSendClick();
    // The window first shows the counts, then the refused list.
    QCOMPARE(Rutor(logg), QStringList({HamtaText(txSkickadeMeddelanden) + " 0(1)",
                                       "Servern tog inte emot:\nvagras2@x.se: 550 5.1.1 Mottagaren finns inte"}));
}

void TstByggMail::avbrytForeNastaMeddelande()
{
    SmtpServer server;
    KRAV_SMTPSERVER(server);
    SattEpost(server.adress());
    LaggTillPersonlistor(3);
    bool stopp = false;
    QList<int> steg;
    TBatchStyrning styrning;
    // Steg is called after each message with the number done and the total. Setting stopp after
    // the first message makes the next SkaAvbryta poll end the batch.
    styrning.Steg = [&](int klara, int alla) {
        steg << klara;
        QCOMPARE(alla, 3);
        stopp = klara >= 1;
    };
    styrning.SkaAvbryta = [&] { return stopp; };
    const TBatchResultat r = SkickaBatch(bsPersonlistaMeny, "T", SamlaObjekt(bsPersonlistaMeny, "T"), styrning);
    // Stoppad means the batch was cut short on request, as opposed to Avbruten before sending
    // began.
    QVERIFY(r.Stoppad);
    QCOMPARE(r.Accepterade, 1);
    QCOMPARE(server.meddelanden().size(), 1);
    QCOMPARE(Markerade(), 1);
    // The first progress call comes after the first message, not with 0 before it.
    QCOMPARE(steg.first(), 1);
    // The two lists that were never sent are counted against the three in the list.
    QCOMPARE(StoppRapport(r), "Utskicket avbröts: 2 av 3 i listan skickades inte.");
}

void TstByggMail::avbrytMedanServernDrojer()
{
    // The "langsam" server holds each message, so the stop has to come during the wait rather than
    // between messages.
    SmtpServer server("langsam");
    KRAV_SMTPSERVER(server);
    SattEpost(server.adress());
    LaggTillPersonlistor(2);
    QElapsedTimer klocka;
    klocka.start();
    int fragor = 0;
    TBatchStyrning styrning;
    // Asked while the server holds the message: the stop comes from inside the wait.
    styrning.SkaAvbryta = [&] {
        ++fragor;
        return klocka.elapsed() > 1500;
    };
    const TBatchResultat r = SkickaBatch(bsPersonlistaMeny, "T", SamlaObjekt(bsPersonlistaMeny, "T"), styrning);
    QVERIFY(r.Stoppad);
    // More than two polls show the flag is checked repeatedly during the wait, not once per
    // message.
    QVERIFY(fragor > 2);
    QCOMPARE(r.Accepterade, 0);
    // The held message is not counted as accepted, and its list is not marked.
    QCOMPARE(Markerade(), 0);
}

void TstByggMail::fonstretAvbryter_data()
{
    // Stops the batch with the Avbryt button in one row and by closing the window in the other.
    QTest::addColumn<bool>("stang");
    QTest::newRow("Avbryt") << false;
    QTest::newRow("closing the window") << true;
}

void TstByggMail::fonstretAvbryter()
{
    QFETCH(bool, stang);
    SmtpServer server("langsam");
    KRAV_SMTPSERVER(server);
    SattEpost(server.adress());
    LaggTillPersonlistor(2);
    MeddelandeLogg logg;
    TfmByggMail fm;
    SattTag(&fm, bsPersonlistaMeny);
    fm.Typ = "T";
    fm.FormActivate();
    // Before sending, the progress bar is hidden and Avbryt is disabled.
    QVERIFY(fm.gaProgress->isHidden());
    QVERIFY(!fm.acAvbryt->isEnabled());
    bool visad = false, kanAvbrytas = false, kanSkicka = true;
    // Fires while bnSendClick is still waiting on the slow server. It records the controls' state
    // mid-send and then stops the batch by button or by reject.
    QTimer::singleShot(1000, &fm, [&] {
        visad = !fm.gaProgress->isHidden();
        kanAvbrytas = fm.acAvbryt->isEnabled();
        kanSkicka = fm.acSend->isEnabled();
        if (stang)
            fm.reject();
        else
            fm.bnAvbryt->click();
    });
    fm.bnSendClick();
    // While sending, the progress bar is shown, Avbryt is enabled, and Send is disabled.
    QVERIFY(visad);
    QVERIFY(kanAvbrytas);
    QVERIFY(!kanSkicka);
    // After the stop, the progress bar is hidden again and the tag stays 0, because nothing was
    // accepted.
    QVERIFY(fm.gaProgress->isHidden());
    QCOMPARE(HamtaTag(&fm), 0);
    // The message cut short is left unsent with the one after it.
    QCOMPARE(Rutor(logg), QStringList{HamtaText(txSkickadeMeddelanden) + " 0(1)\n"
                                      "Utskicket avbröts: 2 av 2 i listan skickades inte."});
    // No list is marked, so both are offered again by the next batch.
    QCOMPARE(Markerade(), 0);
}

QTEST_MAIN(TstByggMail)
#include "tst_byggmail.moc"

// Free e-mails: stored, listed, checked, their journal's recipients offered,
// and sent to a real SMTP server, dated sent only when it accepted them.

#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/strangrutiner.h"
#include "mail_intranet/epost.h"
#include "mail_intranet/friepost.h"
#include "mail_intranet/tfmeposttxt.h"
#include "mail_intranet/tfmepostval.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/smtpserver.h"
#include "tests/fixtures/testinstallation.h"

#include <QComboBox>
#include <QDateTime>
#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QtTest>

namespace {

// The trimmed texts of the messages the log captured, so comparisons ignore surrounding
// whitespace.
QStringList Rutor(const MeddelandeLogg &logg)
{
    QStringList texter;
    for (const QString &t : Texter(logg)) texter << t.trimmed();
    return texter;
}

// Sets the global settings the send path reads: the server, the library address and the contact
// name.
void SattEpost(const QString &server)
{
    ComGlo.SMTPServer = server;
    ComGlo.EMail = "bibliotek@x.se";
    ComGlo.KontaktPerson = "Kontakt";
}

// The texts of the list widget's rows, in display order.
QStringList Poster(const QListWidget *l)
{
    QStringList rader;
    for (int i = 0; i < l->count(); ++i) rader << l->item(i)->text();
    return rader;
}

// A heading line in the form TidskriftensMottagare writes it: seven underscores, two blanks and
// the text, passed through VansterJustera with width 65 and underscore fill.
QString Rubrik(const QString &text)
{
    return VansterJustera(QString(7, u'_') + "  " + text, 65, u'_');
}

}  // namespace

class TstFriEpost : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void adresserOchKandidater_data();
    void adresserOchKandidater();
    void kontroll_data();
    void kontroll();
    void lista_data();
    void lista();
    void sparaNyttTarNastaSekund();
    void tidskriftensMottagare();
    void sammaPersonTvaGanger();
    void skickaOsparadLagrasInte();
    void skickaLagradDateras();
    void misslyckadDaterasInte_data();
    void misslyckadDaterasInte();
    void avvisadMottagareListasOchDeAndraFar();
    void valFonsterOppnarOchListar();
    void annanStationSparadeEmellan();

private:
    std::unique_ptr<TestInstallation> m_inst;
};

void TstFriEpost::init()
{
    // Resetting first destroys the previous installation before the new one is built, so the two
    // never exist at once.
    m_inst.reset();
    m_inst = std::make_unique<TestInstallation>();
    QVERIFY(m_inst->ok());
    // Person slot 6, "on leave until", is field 8 here.
    KopplingPs[6] = fPsReg::F8;
    // Only P1 gets an address (type M); P2 has none, which later tests use for a recipient without
    // an address.
    LaggTill(Person{.PsId = "P1", .Namn = "Åsa Ek"});
    LaggTill(Person{.PsId = "P2", .Namn = "Bo Ask"});
    LaggTill(Url{.Agare = "PS", .Id = "P1", .Typ = "M", .Nr = "1", .Adress = "asa@x.se"});
}

void TstFriEpost::cleanup()
{
    // Clears the dialog runner so a hook set in one test does not handle dialogs in the next.
    SattDialogKorare({});
}

void TstFriEpost::adresserOchKandidater_data()
{
    // A send-list line is a label, a backslash, then addresses separated by semicolons. kandidater
    // counts the pieces, including the empty one after a trailing semicolon (3 for "a;b;"), while
    // only real addresses are returned.
    QTest::addColumn<QStringList>("lista");
    QTest::addColumn<QStringList>("adresser");
    QTest::addColumn<int>("kandidater");
    QTest::newRow("two addresses and a trailing semicolon")
        << QStringList{"Grupp \\a@x.se;b@x.se;"} << QStringList{"a@x.se", "b@x.se"} << 3;
    QTest::newRow("a line without backslash is no recipient") << QStringList{"Bo Ask "} << QStringList{} << 0;
    QTest::newRow("person lines") << QStringList{"Åsa Ek \\asa@x.se", "Cy \\c@x.se"} << QStringList{"asa@x.se", "c@x.se"} << 2;
}

void TstFriEpost::adresserOchKandidater()
{
    QFETCH(QStringList, lista);
    QFETCH(QStringList, adresser);
    QFETCH(int, kandidater);
    int k = -1;
    QCOMPARE(SandListansAdresser(lista, k), adresser);
    QCOMPARE(k, kandidater);
}

void TstFriEpost::kontroll_data()
{
    // Each row has at most one fault; "blank" means whitespace only.
    QTest::addColumn<QString>("amne");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lista");
    QTest::addColumn<int>("fel");
    QTest::newRow("whole") << "Ämne" << "Text" << QStringList{"a \\a@x.se"} << int(feInget);
    QTest::newRow("blank subject") << " " << "Text" << QStringList{"a \\a@x.se"} << int(feAmne);
    QTest::newRow("blank text") << "Ämne" << "\n " << QStringList{"a \\a@x.se"} << int(feText);
    QTest::newRow("empty send list") << "Ämne" << "Text" << QStringList{} << int(feSandLista);
}

void TstFriEpost::kontroll()
{
    QFETCH(QString, amne);
    QFETCH(QString, text);
    QFETCH(QStringList, lista);
    QFETCH(int, fel);
    // The same case goes through the pure check and through the form. The form must show one
    // "missing" message when a field is missing, and save a row only when the message is whole.
    QCOMPARE(int(KontrolleraFriEpost({{}, amne, {}, lista, text, {}})), fel);
    TfmEpostTxt fm{QString()};
    fm.edArende->setText(amne);
    fm.meText->setPlainText(text);
    fm.liSendLista->addItems(lista);
    MeddelandeLogg logg;
    // FLKontrollera returns true when something is wrong.
    QCOMPARE(fm.FLKontrollera(), fel != feInget);
    QCOMPARE(Rutor(logg), fel != feInget ? QStringList{HamtaText(txUppgiftSaknas)} : QStringList{});
    if (fel == feInget) QVERIFY(fm.bnSparaClick());
    QCOMPARE(TabellRader(tbEpost).size(), fel == feInget ? 1 : 0);
}

void TstFriEpost::lista_data()
{
    QTest::addColumn<bool>("efterAmne");
    QTest::addColumn<int>("kategori");
    QTest::addColumn<QStringList>("idn");
    // Two drafts without a send date and one sent message. Drafts sorted by subject put "Alfa"
    // before "Ö sist"; all messages are listed newest id first.
    QTest::newRow("unsent by subject") << true << int(ekUtkast) << QStringList{"20260102000000", "20260101000000"};
    QTest::newRow("sent") << true << int(ekSanda) << QStringList{"20260103000000"};
    QTest::newRow("all, newest first") << false << int(ekAlla)
                                       << QStringList{"20260103000000", "20260102000000", "20260101000000"};
}

void TstFriEpost::lista()
{
    QFETCH(bool, efterAmne);
    QFETCH(int, kategori);
    QFETCH(QStringList, idn);
    LaggTill(tbEpost, {"20260101000000", "Ö sist", "", "", "t", ""});
    LaggTill(tbEpost, {"20260102000000", "Alfa", "", "", "t", ""});
    LaggTill(tbEpost, {"20260103000000", "Beta", "20260105", "", "t", ""});
    const QStringList lista = ListaFriEpost(efterAmne, kategori);
    QStringList funna;
    // Each row ends with a backslash and the id, so the id is taken after the last backslash.
    for (const QString &rad : lista) funna << rad.mid(rad.lastIndexOf(u'\\') + 1);
    QCOMPARE(funna, idn);
    if (kategori == ekSanda)
        QCOMPARE(lista.first(), VansterJustera("Beta", 40, u' ') + VansterJustera("20260103", 12, u' ')
                                    + VansterJustera("20260105", 14, u' ') + "\\20260103000000");
}

void TstFriEpost::sparaNyttTarNastaSekund()
{
    // Ids are the save time to the second. The two existing rows take this second and the next, so
    // the new message must take a later id instead of overwriting one; fixed-width digits make
    // string comparison follow time order.
    const QString nu = QDateTime::currentDateTime().toString("yyyyMMddhhmmss");
    const QString sedan = QDateTime::currentDateTime().addSecs(1).toString("yyyyMMddhhmmss");
    LaggTill(tbEpost, {nu, "Annan", "", "", "t", ""});
    LaggTill(tbEpost, {sedan, "Annan", "", "", "t", ""});
    TFriEpost e{{}, "Ämne", {}, {"a \\a@x.se"}, "Text", {}};
    QVERIFY(SparaFriEpost(e));
    QVERIFY2(e.Id > sedan, qPrintable(e.Id));
    QCOMPARE(TabellRader(tbEpost).size(), 3);
    TFriEpost las;
    QVERIFY(LasFriEpost(e.Id, las));
    QCOMPARE(las.SandLista, QStringList{"a \\a@x.se"});
}

void TstFriEpost::tidskriftensMottagare()
{
    LaggTill(Tidskrift{.TsId = "5", .Titel = "Femte", .F6 = "1"});
    // P3 is on leave for 30 more days and must be left out; P4's leave ended in 2020, so P4 is
    // listed.
    LaggTill(Person{.PsId = "P3", .Namn = "Ledig Länge", .F8 = LaggTillDagar(DagensDatum(), 30)});
    LaggTill(Person{.PsId = "P4", .Namn = "Var Ledig", .F8 = "20200101"});
    LaggTill(Url{.Agare = "PS", .Id = "P4", .Typ = "M", .Nr = "1", .Adress = "p4@x.se"});
    LaggTill(Cirkulation{.PsId = "P1", .TsId = "5", .ListNr = "1"});
    LaggTill(Cirkulation{.PsId = "P3", .TsId = "5", .ListNr = "1"});
    LaggTill(Cirkulation{.PsId = "P4", .TsId = "5", .ListNr = "1"});
    // P2 gets a direct copy of type IH and appears under the table-of-contents heading as a line
    // without a backslash, so it is no recipient.
    LaggTill(Direktexemplar{.PsId = "P2", .TsId = "5", .Typ = "IH", .Antal = "1"});
    QList<int> forval;
    // forval receives the indexes of preselected rows; both must be address lines, those of P1 and
    // P4.
    const QStringList rader = TidskriftensMottagare("5", &forval);
    QVERIFY(!rader.join("").contains("Ledig Länge"));
    QCOMPARE(rader.first(), Rubrik(HamtaText(txListrubrik) + " 1 " + QString(25, u'_')));
    QVERIFY(rader.contains("Åsa Ek \\asa@x.se"));
    QVERIFY(rader.contains("Var Ledig \\p4@x.se"));
    const qsizetype ih = rader.indexOf(Rubrik(HamtaText(txInnehallsforteckning) + " " + QString(65, u'_')));
    QVERIFY(ih > 0);
    QCOMPARE(rader.at(ih + 1), "Bo Ask ");
    QCOMPARE(forval.size(), 2);
    for (int i : forval) QVERIFY(rader.at(i).contains(u'\\'));

    TfmEpostTxt fm{QString()};
    fm.cbTitel->setCurrentIndex(fm.cbTitel->findData("5"));
    fm.cbTitelChange();
    // Picking the journal and pressing add twice puts its two address lines in once; the second
    // click adds no duplicates.
    fm.bbLaggTillClick();
    QCOMPARE(Poster(fm.liSendLista).size(), 2);
    fm.bbLaggTillClick();
    QCOMPARE(Poster(fm.liSendLista).size(), 2);
}

void TstFriEpost::sammaPersonTvaGanger()
{
    TfmEpostTxt fm{QString()};
    MeddelandeLogg logg;
    fm.cbPerson->setCurrentIndex(fm.cbPerson->findData("P1"));
    // The second add of P1 warns that the line already exists. P2 has no address, brings message
    // 745 and is not added.
    fm.bbLaggTillPClick();
    fm.bbLaggTillPClick();
    fm.cbPerson->setCurrentIndex(fm.cbPerson->findData("P2"));
    fm.bbLaggTillPClick();
    QCOMPARE(Poster(fm.liSendLista), QStringList{"Åsa Ek \\asa@x.se"});
    QCOMPARE(Rutor(logg), QStringList({HamtaText(txFinnsRedan), HamtaText(745)}));
}

void TstFriEpost::skickaOsparadLagrasInte()
{
    SmtpServer server;
    KRAV_SMTPSERVER(server);
    SattEpost(server.adress());
    TfmEpostTxt fm{QString()};
    fm.edArende->setText("Möte på fredag");
    fm.meText->setPlainText("Hej!\nKaffe 20 €");
    fm.liSendLista->addItem("Grupp \\a@x.se;b@x.se;");
    MeddelandeLogg logg;
    // The report "2(3)" counts addresses sent against candidates, the empty piece after the
    // trailing semicolon being the third. An unsaved message leaves the table empty.
    fm.bnMailaClick();
    QCOMPARE(Rutor(logg), QStringList{HamtaText(txSkickadeMeddelanden) + " 2(3)"});
    QVERIFY(TabellRader(tbEpost).isEmpty());
    const auto m = server.meddelanden();
    QCOMPARE(m.size(), 1);
    QCOMPARE(m[0]["till"].toArray(), QJsonArray({"a@x.se", "b@x.se"}));
    QCOMPARE(m[0]["rubriker"].toObject()["subject"].toString(), "Möte på fredag");
}

void TstFriEpost::skickaLagradDateras()
{
    SmtpServer server;
    KRAV_SMTPSERVER(server);
    SattEpost(server.adress());
    // A saved message that the server accepts gets today as its send date and moves to the sent
    // list.
    TFriEpost e{{}, "Ämne", {}, {"Åsa Ek \\asa@x.se"}, "Text", {}};
    QVERIFY(SparaFriEpost(e));
    TfmEpostTxt fm(e.Id);
    QCOMPARE(fm.edArende->text(), "Ämne");
    MeddelandeLogg logg;
    fm.bnMailaClick();
    QCOMPARE(Rutor(logg), QStringList{HamtaText(txSkickadeMeddelanden) + " 1(1)"});
    TFriEpost las;
    QVERIFY(LasFriEpost(e.Id, las));
    QCOMPARE(las.SandDatum, DagensDatum());
    QCOMPARE(ListaFriEpost(true, ekSanda).size(), 1);
}

void TstFriEpost::misslyckadDaterasInte_data()
{
    QTest::addColumn<QString>("lage");
    QTest::addColumn<QString>("sandLista");
    QTest::addColumn<QStringList>("rutor");
    const QString ej = QStringLiteral("Servern tog inte emot:\n");
    // In every failure the send date stays empty; a refusal adds "0(n)" and the report of refused
    // addresses.
    QTest::newRow("server stopped") << "stangd" << "Åsa Ek \\asa@x.se" << QStringList{HamtaText(txKanEjAnslutaEpost)};
    QTest::newRow("554 at DATA: the message listed with the reply")
        << "vagra_data" << "Åsa Ek \\asa@x.se"
        << QStringList{HamtaText(txSkickadeMeddelanden) + " 0(1)", ej + "asa@x.se: 554 5.6.0 Meddelandet avvisas"};
    QTest::newRow("every recipient refused: each listed with its reply")
        << "vagra_mottagare" << "Grupp \\vagras@x.se;full@x.se"
        << QStringList{HamtaText(txSkickadeMeddelanden) + " 0(2)",
                       ej + "vagras@x.se: 550 5.1.1 Mottagaren finns inte\nfull@x.se: 452 4.2.2 Brevladan ar full"};
    QTest::newRow("missing attachment") << "bilaga" << "Åsa Ek \\asa@x.se" << QStringList{BilagaSaknas("/finns/inte.pdf")};
}

void TstFriEpost::misslyckadDaterasInte()
{
    QFETCH(QString, lage);
    QFETCH(QString, sandLista);
    QFETCH(QStringList, rutor);
    // Only the "vagra" cases use a refusing fixture; "stangd" and "bilaga" start an accepting one,
    // and "stangd" then stops it.
    SmtpServer server(lage.startsWith("vagra") ? lage : QStringLiteral("ta_emot"));
    KRAV_SMTPSERVER(server);
    QString adress = server.adress();
    if (lage == "stangd") {
        server.stoppa();
        adress = QString("127.0.0.1:%1").arg(SmtpServer::LedigPort());
    }
    SattEpost(adress);
    TFriEpost e{{}, "Ämne", {}, {sandLista}, "Text", {}};
    if (lage == "bilaga") e.Bilagor << "/finns/inte.pdf";
    QVERIFY(SparaFriEpost(e));
    TfmEpostTxt fm(e.Id);
    MeddelandeLogg logg;
    fm.bnMailaClick();
    QCOMPARE(Rutor(logg), rutor);
    TFriEpost las;
    QVERIFY(LasFriEpost(e.Id, las));
    // Both the stored row and the form's own copy stay unsent, so a later save from the form
    // cannot write a send date.
    QCOMPARE(las.SandDatum, QString());
    QCOMPARE(fm.Epost().SandDatum, QString());
}

void TstFriEpost::avvisadMottagareListasOchDeAndraFar()
{
    SmtpServer server("vagra_mottagare");
    KRAV_SMTPSERVER(server);
    SattEpost(server.adress());
    TFriEpost e{{}, "Ämne", {}, {"Åsa Ek \\asa@x.se", "Grupp \\vagras@x.se;bo@x.se;"}, "Text", {}};
    QVERIFY(SparaFriEpost(e));
    TfmEpostTxt fm(e.Id);
    MeddelandeLogg logg;
    fm.bnMailaClick();
    QCOMPARE(Rutor(logg), QStringList({HamtaText(txSkickadeMeddelanden) + " 2(4)",
                                       "Servern tog inte emot:\nvagras@x.se: 550 5.1.1 Mottagaren finns inte"}));
    const auto m = server.meddelanden();
    QCOMPARE(m.size(), 1);
    QCOMPARE(m[0]["till"].toArray(), QJsonArray({"asa@x.se", "bo@x.se"}));
    // Sent to those the server accepted: dated sent.
    TFriEpost las;
    QVERIFY(LasFriEpost(e.Id, las));
    QCOMPARE(las.SandDatum, DagensDatum());
}

void TstFriEpost::valFonsterOppnarOchListar()
{
    // One draft with a send list and one sent message. The chooser opens on drafts only, so it
    // shows 1 row; "all" shows 2.
    LaggTill(tbEpost, {"20260101000000", "Utkast", "", "Åsa Ek \\asa@x.se", "t", ""});
    LaggTill(tbEpost, {"20260102000000", "Skickat", "20260102", "", "t", ""});
    TfmEpostVal fm;
    QCOMPARE(fm.liArende->count(), 1);
    fm.rbAlla->click();
    QCOMPARE(fm.liArende->count(), 2);
    QString oppnad;
    // The runner stands in for showing dialogs: it records the subject of any opened text window
    // and accepts at once.
    SattDialogKorare([&](QDialog &d) {
        if (auto *txt = qobject_cast<TfmEpostTxt *>(&d)) oppnad = txt->edArende->text();
        return int(QDialog::Accepted);
    });
    fm.rbUtkast->click();
    fm.liArende->setCurrentRow(0);
    fm.bnAndraClick();
    QCOMPARE(oppnad, "Utkast");
    // "New" opens a text window with an empty subject.
    fm.bnNyClick();
    QCOMPARE(oppnad, QString());
}

void TstFriEpost::annanStationSparadeEmellan()
{
    // Workstation 1 saves the message and opens it. A helper process acting as workstation 2 then
    // changes the subject in the table.
    m_inst->sattArbetsstation(1);
    TFriEpost e{{}, "Ämne", {}, {"Åsa Ek \\asa@x.se"}, "Text", {}};
    QVERIFY(SparaFriEpost(e));
    TfmEpostTxt fm(e.Id);
    fm.meText->setPlainText("Min text");
    // Workstation 2 changes the subject after this window read the message.
    QProcess annan;
    // The helper prints LAST, waits for a line on its input, then finishes and prints KLAR 1. This
    // handshake makes sure the change is done before the form saves.
    annan.start(REGISTERHJALP, {HamtaKatalog(kgGlobala), "2", QString::number(tbEpost), "andra", e.Id, "Annans"});
    QVERIFY(annan.waitForReadyRead(30000));
    QCOMPARE(annan.readLine().trimmed(), QByteArray("LAST"));
    annan.write("\n");
    QVERIFY(VantaPaAvslut(annan, 30000));
    QCOMPARE(annan.readAllStandardOutput().trimmed(), QByteArray("KLAR 1"));
    MeddelandeLogg logg;
    // The first save is refused with EpostAndrad and reloads the row: the other station's subject
    // and the stored text replace the form's, so the local text must be entered again.
    QVERIFY(!fm.bnSparaClick());
    QCOMPARE(Rutor(logg), QStringList{EpostAndrad});
    TFriEpost las;
    QVERIFY(LasFriEpost(e.Id, las));
    QCOMPARE(las.Amne, "Annans");
    QCOMPARE(las.Text, "Text");
    QCOMPARE(fm.edArende->text(), "Annans");
    fm.meText->setPlainText("Min text");
    // The second save succeeds because the form now holds the row as last read.
    QVERIFY(fm.bnSparaClick());
    QVERIFY(LasFriEpost(e.Id, las));
    QCOMPARE(las.Amne, "Annans");
    QCOMPARE(las.Text, "Min text");
}

QTEST_MAIN(TstFriEpost)
#include "tst_friepost.moc"

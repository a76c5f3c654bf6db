// A user's road through e-mail: an arrival gets its table of contents from
// the arrival window, the contents batch mails it to a real SMTP server (or
// keeps it queued when the server is down), waiting claims of one supplier go
// as one message, and a free message reaches a journal's readers.

#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/formkit/funkkomp.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/datumrutiner.h"
#include "mail_intranet/byggmail.h"
#include "mail_intranet/friepost.h"
#include "mail_intranet/innehall.h"
#include "mail_intranet/tfmbyggmail.h"
#include "mail_intranet/tfmeposttxt.h"
#include "mail_intranet/tfminnehall.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/smtpserver.h"
#include "tests/fixtures/testinstallation.h"
#include "workflow/tfmregankom.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QtTest>

namespace {

const QString Titel = QStringLiteral("Tidskrift för bibliotek");
// Titel is journal 1's title and recurs in the expected mail subject. It holds a non-ASCII letter,
// so the raw subject header has to be encoded.
const QStringList Innehallsrader = {"Ledare: Åke Öst", "", "Årets bästa böcker, 249 €", "Ωmega och Дмитрий"};

// Trims each logged message text so that comparisons ignore surrounding blanks and line breaks.
QStringList Rutor(const MeddelandeLogg &logg)
{
    QStringList texter;
    for (const QString &t : Texter(logg)) texter << t.trimmed();
    return texter;
}

// Only the server address differs between tests. The sender name, id, address and contact are
// fixed.
void SattEpost(const QString &server)
{
    ComGlo.Namn = "Stadsbiblioteket";
    ComGlo.SMTPServer = server;
    ComGlo.SMTPId = "lunavik";
    ComGlo.EMail = "bibliotek@x.se";
    ComGlo.KontaktPerson = "Kontakt";
}

// Runs the modal forms as the user fills them: the contents window gets
// text lines, is saved and closed; the batch window sends.
void KorFormular()
{
    // The runner is called for each modal dialog. The contents window is switched to text mode,
    // filled, saved and closed, and the batch window presses send. Any other dialog is left alone,
    // and its own result is passed back.
    SattDialogKorare([](QDialog &d) {
        if (auto *toc = qobject_cast<TfmIhallTxt *>(&d)) {
            toc->rbText->click();
            toc->meText->setPlainText(Innehallsrader.join(u'\n'));
            toc->bnSparaClick();
            toc->bnStangClick();
        } else if (auto *batch = qobject_cast<TfmByggMail *>(&d)) {
            batch->bnSendClick();
        }
        return d.result();
    });
}

}  // namespace

class TstVagen : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void vagen_data();
    void vagen();
    void reklamationerOchFriEpost();

private:
    // A fresh temporary installation for each test function, made in init.
    std::unique_ptr<TestInstallation> m_inst;
};

void TstVagen::init()
{
    // Resetting first destroys the previous installation before the new one is built. Without it,
    // make_unique would construct the new one while the old still exists.
    m_inst.reset();
    m_inst = std::make_unique<TestInstallation>();
    QVERIFY(m_inst->ok());
    QVERIFY(LaddaKopplingar());
    // Journal slots 1-4: volumes per year, issues per volume, expected and circulating copies.
    LaggTill(Tidskrift{.TsId = "1", .Titel = Titel, .F3 = "1", .F4 = "12", .F5 = "1", .F6 = "1"});
    // Two persons, each with one direct contents copy of journal 1 and a mail address. Together
    // they are the two recipients expected in the mail's "till" list.
    LaggTill(Person{.PsId = "P1", .Namn = "Åsa Ek"});
    LaggTill(Person{.PsId = "P2", .Namn = "Bo Ask"});
    LaggTill(Direktexemplar{.PsId = "P1", .TsId = "1", .Typ = "IH", .Antal = "1"});
    LaggTill(Direktexemplar{.PsId = "P2", .TsId = "1", .Typ = "IH", .Antal = "1"});
    LaggTill(Url{.Agare = "PS", .Id = "P1", .Typ = "M", .Nr = "1", .Adress = "asa@x.se"});
    LaggTill(Url{.Agare = "PS", .Id = "P2", .Typ = "M", .Nr = "1", .Adress = "bo@x.se"});
    // The contents hook opens the contents window. KorFormular's runner then fills that window
    // when it appears as a modal dialog.
    SattInnehallsforteckning([] { VisaInnehallsforteckning(); });
    KorFormular();
}

void TstVagen::cleanup()
{
    // Clears both hooks, so a later test never runs this test's lambdas against a destroyed
    // installation.
    SattDialogKorare({});
    SattInnehallsforteckning({});
}

void TstVagen::vagen_data()
{
    // Each row runs vagen once, with the SMTP server either reachable or not.
    QTest::addColumn<bool>("serverUppe");
    QTest::newRow("server up: mailed, queue empty") << true;
    QTest::newRow("server down: text 181, queue kept") << false;
}

void TstVagen::vagen()
{
    QFETCH(bool, serverUppe);
    SmtpServer server;
    KRAV_SMTPSERVER(server);
    // When the server is down, the address used is a free loopback port, so nothing answers there.
    if (!serverUppe) server.stoppa();
    SattEpost(serverUppe ? server.adress() : QString("127.0.0.1:%1").arg(SmtpServer::LedigPort()));

    // The log gathers the message texts shown from here on, and Rutor reads them back.
    MeddelandeLogg logg({ID_YES});
    {
        // The block destroys the arrival window before the contents queue is read.
        TfmRegAnKom fm;
        fm.show();
        QCOMPARE(fm.tsId(), "1");
        TGrid *g = fm.sgAnkom;
        const QModelIndex cell = g->model()->index(0, 0);
        // Selects the first arrival row, marks it arrived and saves.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(cell).center());
        fm.bnAnkommenClick();
        fm.bnSparaClick();
        // The row is clicked again before the contents button, which goes through the hook into
        // the contents window.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(cell).center());
        fm.bnIHClick();
        // A non-empty TocId shows that the saved contents were tied to the arrival.
        QVERIFY(!fm.ankomster().at(0).TocId.isEmpty());
    }
    // The circulation queue holds exactly one entry, whose stored lines equal the typed ones.
    const QStringList ko = LasCirkIh();
    QCOMPARE(ko.size(), 1);
    QCOMPARE(LasInnehallsrader(ko.first()), Innehallsrader);

    // BatchSkickad is returned only when the batch was sent; 0 is returned when the server can't
    // be reached.
    QCOMPARE(OppnaByggMail(nullptr, bsInnehall), serverUppe ? BatchSkickad : 0);
    if (!serverUppe) {
        // With the server down, exactly one message is shown and the queue is left as it was, so a
        // later batch can still send it.
        QCOMPARE(Rutor(logg), QStringList{HamtaText(txKanEjAnslutaEpost)});
        QCOMPARE(LasCirkIh(), ko);
        return;
    }
    // One count of sent messages, "2(2)": both recipients were reached.
    QCOMPARE(Rutor(logg), QStringList{HamtaText(txSkickadeMeddelanden) + " 2(2)"});
    const auto m = server.meddelanden();
    QCOMPARE(m.size(), 1);
    // Both recipients go in one message, in this order.
    QCOMPARE(m[0]["till"].toArray(), QJsonArray({"bo@x.se", "asa@x.se"}));
    // The raw header must carry the subject as a UTF-8 base64 encoded word, because the title is
    // not plain ASCII.
    QVERIFY(m[0]["ra_rubriker"].toString().contains("Subject: =?UTF-8?B?"));
    TInnehall toc;
    QVERIFY(LasInnehall(ko.first(), toc));
    QVERIFY(!toc.Hanvisning.isEmpty());
    // The decoded subject is the contents text, the title and the issue reference, joined by ", ".
    QCOMPARE(m[0]["rubriker"].toObject()["subject"].toString(),
             HamtaText(txInnehallsforteckning) + ", " + Titel + ", " + toc.Hanvisning);
    QCOMPARE(m[0]["teckenkodning"].toString(), "utf-8");
    QCOMPARE(m[0]["text"].toString().replace("\r\n", "\n").split(u'\n').mid(4, 4), Innehallsrader);
    // A sent batch empties the queue.
    QVERIFY(LasCirkIh().isEmpty());
}

void TstVagen::reklamationerOchFriEpost()
{
    SmtpServer server;
    KRAV_SMTPSERVER(server);
    SattEpost(server.adress());
    // One supplier with a mail address, the only expected recipient of the claims.
    LaggTill(Leverantor{.LvId = "L1", .Namn = "Leverantör"});
    LaggTill(Url{.Agare = "LV", .Id = "L1", .Typ = "M", .Nr = "1", .Adress = "lev@x.se"});
    // Two claims for different issues of the same supplier, both with status 4 and today's date,
    // each with one row of text.
    for (const QString &h : {"1:3", "1:4"}) {
        LaggTill(Reklamation{.TsId = "1", .Hanvisning = h, .LvId = "L1", .Status = "4", .ReklDatum = DagensDatum()});
        LaggTill(Reklamationsrad{.TsId = "1", .Hanvisning = h, .RadNr = "1", .RadText = "Saknas: " + h});
    }
    MeddelandeLogg logg;
    // Both claims leave in a single message to the supplier.
    QCOMPARE(OppnaByggMail(nullptr, bsReklamation), BatchSkickad);
    QCOMPARE(server.meddelanden().size(), 1);
    QCOMPARE(server.meddelanden().at(0)["till"].toArray(), QJsonArray{"lev@x.se"});
    // Each claim row now ends with a sixth column, not part of the seeded claim, that equals
    // today's date.
    QCOMPARE(TabellRader(tbRekl), QStringList({"1|1:3|L1|4|" + DagensDatum() + "|" + DagensDatum(),
                                               "1|1:4|L1|4|" + DagensDatum() + "|" + DagensDatum()}));

    // A free message to the journal's contents recipients, stored first.
    TfmEpostTxt fm{QString()};
    fm.edArende->setText("Nytt i biblioteket");
    fm.meText->setPlainText("Välkomna!");
    // The title is chosen by its item data (the journal id). cbTitelChange applies the choice and
    // bbLaggTillClick adds that journal's contents recipients.
    fm.cbTitel->setCurrentIndex(fm.cbTitel->findData("1"));
    fm.cbTitelChange();
    fm.bbLaggTillClick();
    // Saving must succeed first: the stored record and its Id are what LasFriEpost reads below.
    QVERIFY(fm.bnSparaClick());
    fm.bnMailaClick();
    QCOMPARE(Rutor(logg).last(), HamtaText(txSkickadeMeddelanden) + " 2(2)");
    // The second server message is the free one, so its two recipients share one message.
    QCOMPARE(server.meddelanden().size(), 2);
    TFriEpost lagrad;
    QVERIFY(LasFriEpost(fm.Epost().Id, lagrad));
    // Mailing marks the stored message with today as its sending date.
    QCOMPARE(lagrad.SandDatum, DagensDatum());
}

QTEST_MAIN(TstVagen)
#include "tst_vagen.moc"

// The e-mail sender: header values, addresses and server settings as tables
// of cases, and messages sent to a real SMTP server and read back.

#include "core/settings/installningar.h"
#include "mail_intranet/epost.h"
#include "tests/fixtures/smtpserver.h"
#include "tests/fixtures/testinstallation.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

namespace {

// The text of a header value made of encoded words, as a reader decodes it.
QString AvkodaOrd(const QString &varde)
{
    // Matches one encoded word in UTF-8 with base64 only and captures its payload, so words in any
    // other charset or in Q encoding pass through as raw text.
    static const QRegularExpression ord(R"(=\?UTF-8\?B\?([A-Za-z0-9+/=]*)\?=)");
    QString ut;
    qsizetype pos = 0;
    bool foregaendeOrd = false;
    // Walks the matches in order, copying the literal text between them and replacing each word
    // with its payload read as UTF-8; pos marks the end of the last match, so the tail after the
    // last word is appended on return. Two encoded words separated by one blank decode to their
    // texts joined with nothing between, while "x " before a word is kept.
    for (auto it = ord.globalMatch(varde); it.hasNext();) {
        const auto m = it.next();
        const QString mellan = varde.mid(pos, m.capturedStart() - pos);
        // Blanks between two encoded words belong to neither.
        if (!(foregaendeOrd && mellan.trimmed().isEmpty())) ut += mellan;
        ut += QString::fromUtf8(QByteArray::fromBase64(m.captured(1).toLatin1()));
        pos = m.capturedEnd();
        foregaendeOrd = true;
    }
    return ut + varde.mid(pos);
}

// Sender settings for a server written as "host" or "host:port". The client name, library address
// and display name are what the send tests read back from the fixture's record, and the display
// name has non-ASCII letters, so the From header must be encoded.
TEpostInstallning Installning(const QString &server)
{
    return {server, "lunavik-klient", "bibliotek@example.org", "Åsa Öberg"};
}

// Writes data into a file inside the temporary directory and returns its full path, or an empty
// string if the file cannot be opened; the file is gone once the directory object is destroyed.
QString Fil(const QTemporaryDir &dir, const QString &namn, const QByteArray &data)
{
    QFile f(dir.filePath(namn));
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(data);
    return f.fileName();
}

}  // namespace

// The slots up to the blank line call pure functions from tables of cases; the later ones send
// through the SmtpServer fixture and check what it recorded.
class TstEpost : public QObject {
    Q_OBJECT

private slots:
    void kodaRubrik_data();
    void kodaRubrik();
    void kodadeOrdHallerLangden();
    void giltigAdress_data();
    void giltigAdress();
    void tolkaServer_data();
    void tolkaServer();
    void hinder_data();
    void hinder();
    void rubrikerUtanRadbrytning();
    void felaktigBilaga();

    void skickaLasTillbaka();
    void ogiltigaAdresserLamnasUtanfor();
    void enAnslutningForFleraMeddelanden();
    void misslyckanden_data();
    void misslyckanden();
    void avvisatGerServernsSvar_data();
    void avvisatGerServernsSvar();
    void avvisadMottagareHallerInteTillbaka_data();
    void avvisadMottagareHallerInteTillbaka();
};

void TstEpost::kodaRubrik_data()
{
    // Each row gives the header text, whether KodaRubrik must turn it into encoded words, and the
    // text a reader gets back after decoding.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("kodad");
    QTest::addColumn<QString>("lases");
    QTest::newRow("plain ASCII stays as written") << "Contents, Nature 12" << false << "Contents, Nature 12";
    QTest::newRow("Swedish letters become encoded words") << "Innehåll, Ämnen" << true << "Innehåll, Ämnen";
    QTest::newRow("the euro sign survives") << "Pris 10 €" << true << "Pris 10 €";
    QTest::newRow("a name beyond Western Europe") << "Дмитрий Łukasz" << true << "Дмитрий Łukasz";
    // Each of CR and LF becomes a blank, so the decoded text has two blanks, and "Bcc:" stays
    // inside the subject instead of starting a header.
    QTest::newRow("CR LF never reaches a header") << "Ämne\r\nBcc: x@y.z" << true << "Ämne  Bcc: x@y.z";
    // A bare LF in pure ASCII is replaced by a blank and the value is still written plainly.
    QTest::newRow("a bare LF in ASCII becomes a blank") << "a\nb" << false << "a b";
    // The note character is a surrogate pair in QString; decoding to the same text shows the
    // encoder did not split the pair across two words.
    QTest::newRow("a character beyond the BMP stays whole") << "Not 🎵 here" << true << "Not 🎵 here";
}

void TstEpost::kodaRubrik()
{
    QFETCH(QString, text);
    QFETCH(bool, kodad);
    QFETCH(QString, lases);
    const QString rubrik = KodaRubrik(text);
    // Encoded or not, the header must be printable ASCII only (0x20 to 0x7e) and contain no line
    // break.
    QVERIFY(!rubrik.contains(u'\r') && !rubrik.contains(u'\n'));
    QCOMPARE(rubrik.startsWith("=?UTF-8?B?"), kodad);
    for (QChar c : rubrik) QVERIFY(c.unicode() >= 0x20 && c.unicode() < 0x7f);
    QCOMPARE(AvkodaOrd(rubrik), lases);
}

void TstEpost::kodadeOrdHallerLangden()
{
    // 40 repetitions of four multibyte characters and a blank give a header too long for one
    // encoded word, so KodaRubrik must split it.
    const QString text = QString("Åäö€ ").repeated(40);
    const QString rubrik = KodaRubrik(text);
    // Splitting on blanks yields each encoded word, and each must be at most 75 characters, the
    // encoded-word limit of RFC 2047.
    for (const QString &ord : rubrik.split(u' ')) QVERIFY2(ord.size() <= 75, qPrintable(ord));
    // AvkodaOrd drops blanks between words, so this equality holds only if the text's own blanks
    // travel inside the encoded payloads.
    QCOMPARE(AvkodaOrd(rubrik), text);
}

void TstEpost::giltigAdress_data()
{
    // An address is valid only with exactly one @, text on both sides, and no blank, tab, angle
    // bracket or line break. The smuggled row shows why: a CR LF inside the address could open a
    // second envelope command.
    QTest::addColumn<QString>("adress");
    QTest::addColumn<bool>("giltig");
    QTest::newRow("plain address") << "anna@example.org" << true;
    QTest::newRow("no @") << "anna.example.org" << false;
    QTest::newRow("two @") << "anna@b@example.org" << false;
    QTest::newRow("nothing before @") << "@example.org" << false;
    QTest::newRow("nothing after @") << "anna@" << false;
    QTest::newRow("a blank inside") << "anna berg@example.org" << false;
    QTest::newRow("angle bracket") << "anna@example.org>" << false;
    QTest::newRow("smuggled envelope command") << "a@b.se>\r\nRCPT TO:<c@d.se" << false;
    QTest::newRow("a tab") << "anna\t@example.org" << false;
    QTest::newRow("empty") << "" << false;
}

void TstEpost::giltigAdress()
{
    QFETCH(QString, adress);
    QFETCH(bool, giltig);
    QCOMPARE(GiltigEpostadress(adress), giltig);
}

void TstEpost::tolkaServer_data()
{
    // TolkaServer trims blanks and splits "host[:port]", with 25 as the default port. In rows that
    // must fail, the host and port columns are never compared, so their values there carry no
    // meaning.
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("vard");
    QTest::addColumn<int>("port");
    QTest::newRow("host alone takes port 25") << "smtp.example.org" << true << "smtp.example.org" << 25;
    QTest::newRow("host and port") << "127.0.0.1:2525" << true << "127.0.0.1" << 2525;
    QTest::newRow("blanks round it") << "  mail.x.se:587 " << true << "mail.x.se" << 587;
    QTest::newRow("port not a number") << "mail.x.se:abc" << false << "mail.x.se:abc" << 25;
    QTest::newRow("port out of range") << "mail.x.se:70000" << false << "mail.x.se:70000" << 70000;
    QTest::newRow("empty") << "" << false << "" << 25;
    QTest::newRow("a path is no host") << "mail.x.se/evil" << false << "mail.x.se/evil" << 25;
}

void TstEpost::tolkaServer()
{
    QFETCH(QString, server);
    QFETCH(bool, ok);
    QFETCH(QString, vard);
    QFETCH(int, port);
    QString v;
    // p starts at 0, not 25, so a successful parse that left the port unset would fail the check.
    int p = 0;
    QCOMPARE(TolkaServer(server, v, p), ok);
    if (ok) {
        QCOMPARE(v, vard);
        QCOMPARE(p, port);
    }
}

void TstEpost::hinder_data()
{
    // EpostHinder returns a non-empty reason when sending cannot start: no server, or a library
    // address that is missing or has no @.
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("adress");
    QTest::addColumn<bool>("hinder");
    QTest::newRow("both set") << "smtp.x.se" << "bibl@x.se" << false;
    QTest::newRow("no server") << "" << "bibl@x.se" << true;
    QTest::newRow("no library address") << "smtp.x.se" << "" << true;
    QTest::newRow("library address without @") << "smtp.x.se" << "bibl" << true;
}

void TstEpost::hinder()
{
    QFETCH(QString, server);
    QFETCH(QString, adress);
    QFETCH(bool, hinder);
    // Only whether the reason is empty is checked, not its wording; the client id and contact name
    // are arbitrary.
    QCOMPARE(!EpostHinder({server, "id", adress, "Kontakt"}).isEmpty(), hinder);
}

void TstEpost::rubrikerUtanRadbrytning()
{
    // The subject and the display name both try to inject a Bcc header through line breaks. The
    // recipients mix valid, empty and blank-containing addresses.
    TEpost e{"Ämne\nBcc: spion@x.se", "text", {"a@x.se", "", "b c@x.se", "d@x.se"}, {}};
    TEpostInstallning inst = Installning("h");
    inst.Namn = "Kontakt\r\nBcc: spion@x.se";
    // The fixed message id "abc" and a fixed UTC time make the Date and Message-ID lines exact;
    // the id's domain comes from the library address.
    const QStringList rubriker = EpostRubriker(inst, e, "abc", QDateTime(QDate(2026, 3, 1), QTime(8, 5, 9), QTimeZone::utc()));
    // 1 March 2026 is a Sunday, and UTC is printed as +0000.
    QCOMPARE(rubriker.at(0), "Date: Sun, 01 Mar 2026 08:05:09 +0000");
    QCOMPARE(rubriker.at(1), "Message-ID: <abc@example.org>");
    // In the display name each of CR and LF becomes a blank and the name is quoted, so the Bcc
    // text stays inside the From header.
    QCOMPARE(rubriker.at(2), "From: \"Kontakt  Bcc: spion@x.se\" <bibliotek@example.org>");
    QCOMPARE(rubriker.at(3), "Reply-To: bibliotek@example.org");
    QCOMPARE(rubriker.at(4), "To: a@x.se,\r\n d@x.se");
    // mid(9) strips "Subject: ", which is 9 characters, before decoding.
    QCOMPARE(AvkodaOrd(rubriker.at(5).mid(9)), "Ämne Bcc: spion@x.se");
    // r is a copy so that remove() can strip the legal folding sequence; any LF left after that
    // means a header was broken. No header may be Cc or Bcc.
    for (QString r : rubriker) {
        QVERIFY(!r.startsWith("Cc") && !r.startsWith("Bcc"));
        QVERIFY(!r.remove(",\r\n ").contains(u'\n'));
    }
}

void TstEpost::felaktigBilaga()
{
    QTemporaryDir dir;
    const QString fil = Fil(dir, "a.txt", "x");
    QCOMPARE(FelaktigBilaga({fil}), QString());
    QCOMPARE(FelaktigBilaga({fil, dir.filePath("saknas.pdf")}), dir.filePath("saknas.pdf"));
    QCOMPARE(FelaktigBilaga({dir.path()}), dir.path());
}

void TstEpost::skickaLasTillbaka()
{
    SmtpServer server;
    KRAV_SMTPSERVER(server);
    QTemporaryDir dir;
    // The explicit length 24 keeps the NUL and 0xff bytes, which a C-string constructor would cut
    // at the first NUL; the attachment must come back byte for byte.
    const QByteArray data("%PDF-1.4\n\x00\x01\x02\xff binary", 24);
    const QString bilaga = Fil(dir, "toc.pdf", data);
    TEpostSandare sandare(Installning(server.adress()));
    // The " " recipient is dropped, so only two addresses are sent and antal becomes 2.
    TEpost e{"Innehåll, Tidskrift för €", "Rad ett: åäö ÅÄÖ\nRad två: 12 €\n\nSlut", {"anna@x.se", " ", "bo@y.se"}, {bilaga}};
    // -1 makes a call that never writes the count fail the check.
    int antal = -1;
    QCOMPARE(sandare.Skicka(e, &antal), srSkickat);
    QCOMPARE(antal, 2);
    const auto m = server.meddelanden();
    QCOMPARE(m.size(), 1);
    const QJsonObject p = m.first();
    QCOMPARE(p["fran"].toString(), "bibliotek@example.org");
    QCOMPARE(p["till"].toArray(), QJsonArray({"anna@x.se", "bo@y.se"}));
    QCOMPARE(p["klient"].toString(), "lunavik-klient");
    const QJsonObject r = p["rubriker"].toObject();
    QCOMPARE(r["subject"].toString(), "Innehåll, Tidskrift för €");
    QCOMPARE(r["from"].toString(), "Åsa Öberg <bibliotek@example.org>");
    QCOMPARE(r["reply-to"].toString(), "bibliotek@example.org");
    QCOMPARE(r["to"].toString(), "anna@x.se, bo@y.se");
    QVERIFY(r.contains("date"));
    QVERIFY(r["message-id"].toString().endsWith("@example.org>"));
    QVERIFY(!r.contains("cc") && !r.contains("bcc"));
    // A U+FFFD in the fixture's text of the raw headers would mean bytes that are not valid text
    // reached it, so non-ASCII must go out only as encoded words.
    const QString ra = p["ra_rubriker"].toString();
    QVERIFY2(!ra.contains(QChar(0xfffd)), "8-bit bytes in the headers");
    QCOMPARE(p["teckenkodning"].toString(), "utf-8");
    // The body may come back with CRLF line ends; normalising them lets the empty line between
    // paragraphs be compared as its own element.
    QCOMPARE(p["text"].toString().replace("\r\n", "\n").split(u'\n'),
             QStringList({"Rad ett: åäö ÅÄÖ", "Rad två: 12 €", "", "Slut"}));
    const QJsonArray bilagor = p["bilagor"].toArray();
    QCOMPARE(bilagor.size(), 1);
    QCOMPARE(bilagor[0].toObject()["namn"].toString(), "toc.pdf");
    QCOMPARE(bilagor[0].toObject()["kodning"].toString(), "base64");
    QCOMPARE(QByteArray::fromBase64(bilagor[0].toObject()["data"].toString().toLatin1()), data);
}

void TstEpost::ogiltigaAdresserLamnasUtanfor()
{
    SmtpServer server;
    KRAV_SMTPSERVER(server);
    TEpostSandare sandare(Installning(server.adress()));
    int antal = -1;
    QCOMPARE(sandare.Skicka({"a", "b", {"ok@x.se", "fel adress@x.se", "<c@x.se>", "d@@x.se"}, {}}, &antal), srSkickat);
    QCOMPARE(antal, 1);
    // With no valid candidate the result is srIngenMottagare and antal is 0; the server then holds
    // only the first message.
    QCOMPARE(sandare.Skicka({"a", "b", {"fel adress@x.se", "ingen"}, {}}, &antal), srIngenMottagare);
    QCOMPARE(antal, 0);
    const auto m = server.meddelanden();
    QCOMPARE(m.size(), 1);
    QCOMPARE(m.first()["till"].toArray(), QJsonArray({"ok@x.se"}));
}

void TstEpost::enAnslutningForFleraMeddelanden()
{
    SmtpServer server;
    KRAV_SMTPSERVER(server);
    TEpostSandare sandare(Installning(server.adress()));
    // Three sends through one sender. The fixture tags each message with its connection, and equal
    // tags show that the connection stays open between calls.
    for (int i = 0; i < 3; ++i) QCOMPARE(sandare.Skicka({QString::number(i), "b", {"ok@x.se"}, {}}), srSkickat);
    const auto m = server.meddelanden();
    QCOMPARE(m.size(), 3);
    QCOMPARE(m.at(1)["anslutning"], m.at(0)["anslutning"]);
    QCOMPARE(m.at(2)["anslutning"], m.at(0)["anslutning"]);
}

void TstEpost::misslyckanden_data()
{
    // lage selects the fixture's behaviour; the expected result is kept as int so the column type
    // stays simple.
    QTest::addColumn<QString>("lage");
    QTest::addColumn<QStringList>("till");
    QTest::addColumn<bool>("bilagaSaknas");
    QTest::addColumn<int>("resultat");
    QTest::newRow("every recipient refused") << "vagra_mottagare" << QStringList{"vagras@x.se", "full@x.se"} << false << int(srAvvisat);
    QTest::newRow("554 at DATA") << "vagra_data" << QStringList{"ok@x.se"} << false << int(srAvvisat);
    QTest::newRow("closed port") << "stangd" << QStringList{"ok@x.se"} << false << int(srAnslutningsfel);
    QTest::newRow("missing attachment sends nothing") << "ta_emot" << QStringList{"ok@x.se"} << true << int(srBilagaFel);
}

void TstEpost::misslyckanden()
{
    QFETCH(QString, lage);
    QFETCH(QStringList, till);
    QFETCH(bool, bilagaSaknas);
    QFETCH(int, resultat);
    // For "stangd" the fixture starts as an accepting server, is then stopped, and the sender is
    // pointed at a free port, so the connection is refused.
    SmtpServer server(lage == "stangd" ? QStringLiteral("ta_emot") : lage);
    KRAV_SMTPSERVER(server);
    QString adress = server.adress();
    if (lage == "stangd") {
        server.stoppa();
        adress = QString("127.0.0.1:%1").arg(SmtpServer::LedigPort());
    }
    TEpostSandare sandare(Installning(adress));
    int antal = -1;
    // A missing attachment must stop the send before the server sees anything.
    const QStringList bilagor = bilagaSaknas ? QStringList{"/finns/inte.pdf"} : QStringList{};
    QCOMPARE(int(sandare.Skicka({"a", "b", till, bilagor}, &antal)), resultat);
    // Whatever the failure, no recipient counts as reached and a reason is always given.
    QCOMPARE(antal, 0);
    QVERIFY(!sandare.Felorsak().isEmpty());
    QVERIFY(!sandare.Felorsak().contains("lunavik-klient@"));
    // With a stopped server there is nothing to ask for its record.
    if (lage != "stangd") QVERIFY(server.meddelanden().isEmpty());
}

void TstEpost::avvisatGerServernsSvar_data()
{
    // The server's reply line must be passed on unchanged as the failure reason.
    QTest::addColumn<QString>("lage");
    QTest::addColumn<QString>("svar");
    QTest::newRow("recipient refused") << "vagra_mottagare" << "550 5.1.1 Mottagaren finns inte";
    QTest::newRow("554 at DATA") << "vagra_data" << "554 5.6.0 Meddelandet avvisas";
}

void TstEpost::avvisatGerServernsSvar()
{
    QFETCH(QString, lage);
    QFETCH(QString, svar);
    SmtpServer server(lage);
    KRAV_SMTPSERVER(server);
    TEpostSandare sandare(Installning(server.adress()));
    QCOMPARE(sandare.Skicka({"a", "b", {"vagras@x.se"}, {}}), srAvvisat);
    QCOMPARE(sandare.Felorsak(), svar);
    // The next message on the same connection starts with no reason of the last.
    QCOMPARE(sandare.Skicka({"a", "b", {"ok@x.se"}, {}}), lage == "vagra_data" ? srAvvisat : srSkickat);
}

void TstEpost::avvisadMottagareHallerInteTillbaka_data()
{
    QTest::addColumn<QString>("lage");
    QTest::addColumn<QStringList>("till");
    QTest::addColumn<int>("resultat");
    QTest::addColumn<QStringList>("mottagna");
    QTest::addColumn<QStringList>("ejMottagna");
    const QString saknas = QStringLiteral("550 5.1.1 Mottagaren finns inte"), full = QStringLiteral("452 4.2.2 Brevladan ar full");
    // EjMottagna lists each refused address with its reply in send order. A refusal at DATA gives
    // one line naming all attempted recipients joined with ", ". Blank and invalid candidates are
    // never sent or listed.
    QTest::newRow("one of two refused: sent to the other")
        << "vagra_mottagare" << QStringList{"ok@x.se", "vagras@x.se"} << int(srSkickat) << QStringList{"ok@x.se"}
        << QStringList{"vagras@x.se: " + saknas};
    QTest::newRow("the refused one first")
        << "vagra_mottagare" << QStringList{"vagras@x.se", "ok@x.se", "bo@x.se"} << int(srSkickat)
        << QStringList{"ok@x.se", "bo@x.se"} << QStringList{"vagras@x.se: " + saknas};
    QTest::newRow("each refused address with its own reply")
        << "vagra_mottagare" << QStringList{"full@x.se", "ok@x.se", "vagras@x.se"} << int(srSkickat)
        << QStringList{"ok@x.se"} << QStringList{"full@x.se: " + full, "vagras@x.se: " + saknas};
    QTest::newRow("blank and invalid candidates add nothing to the list")
        << "vagra_mottagare" << QStringList{"", "ok@x.se", " ", "vagras@x.se", "fel adress"} << int(srSkickat)
        << QStringList{"ok@x.se"} << QStringList{"vagras@x.se: " + saknas};
    QTest::newRow("every recipient refused: each listed alone")
        << "vagra_mottagare" << QStringList{"vagras@x.se", "full@x.se"} << int(srAvvisat) << QStringList{}
        << QStringList{"vagras@x.se: " + saknas, "full@x.se: " + full};
    QTest::newRow("refused at DATA: the message with its recipients")
        << "vagra_data" << QStringList{"ok@x.se", "", "bo@x.se"} << int(srAvvisat) << QStringList{}
        << QStringList{"ok@x.se, bo@x.se: 554 5.6.0 Meddelandet avvisas"};
    QTest::newRow("accepted by all: nothing listed")
        << "ta_emot" << QStringList{"ok@x.se", "bo@x.se"} << int(srSkickat) << QStringList{"ok@x.se", "bo@x.se"}
        << QStringList{};
}

void TstEpost::avvisadMottagareHallerInteTillbaka()
{
    QFETCH(QString, lage);
    QFETCH(QStringList, till);
    QFETCH(int, resultat);
    QFETCH(QStringList, mottagna);
    QFETCH(QStringList, ejMottagna);
    SmtpServer server(lage);
    KRAV_SMTPSERVER(server);
    TEpostSandare sandare(Installning(server.adress()));
    int antal = -1;
    QCOMPARE(int(sandare.Skicka({"a", "b", till, {}}, &antal)), resultat);
    // antal equals the number of recipients the server accepted.
    QCOMPARE(antal, int(mottagna.size()));
    QCOMPARE(sandare.EjMottagna(), ejMottagna);
    const auto m = server.meddelanden();
    // The server records a message only when at least one recipient was accepted and DATA went
    // through.
    QCOMPARE(m.size(), mottagna.isEmpty() ? 0 : 1);
    if (!mottagna.isEmpty()) QCOMPARE(m[0]["till"].toArray(), QJsonArray::fromStringList(mottagna));
    // The next message on the same connection carries nothing of this one's refusals.
    QCOMPARE(sandare.Skicka({"c", "d", {"ok@x.se"}, {}}), lage == "vagra_data" ? srAvvisat : srSkickat);
    // A refusal at DATA also refuses the second send, so EjMottagna is filled again there; only in
    // the other cases must it be empty.
    if (lage != "vagra_data") QVERIFY(sandare.EjMottagna().isEmpty());
    // EjSkickadeRapport gives an empty string for an empty list, and otherwise a heading line
    // followed by one line per entry.
    QCOMPARE(EjSkickadeRapport(ejMottagna), ejMottagna.isEmpty() ? QString()
                                                                  : "Servern tog inte emot:\n" + ejMottagna.join(u'\n'));
}

QTEST_GUILESS_MAIN(TstEpost)
#include "tst_epost.moc"

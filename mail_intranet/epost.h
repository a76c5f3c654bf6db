#pragma once
// E-mail out through libcurl's SMTP. A batch keeps one connection; each
// message goes from the library's address under the contact person's name,
// to its own recipients only, its text plain UTF-8 with the charset named,
// its attachments base64. A message counts as sent only when the server
// accepted it, and then for the recipients it accepted: a refused recipient
// holds back none of the others.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// What every message takes from the global settings record.
struct TEpostInstallning {
    QString Server;      // "host" or "host:port"; port 25 when none is given
    QString Id;          // the SMTP user id, given as the client name of EHLO
    QString Avsandare;   // the library's address: sender and reply-to
    QString Namn;        // the contact person: the sender's display name
};
TEpostInstallning LasEpostInstallning();
// Why no batch can be sent with these settings; empty when one can.
QString EpostHinder(const TEpostInstallning &inst);
// "host" or "host:port" into its parts; false for an empty host or a port
// outside 1..65535.
bool TolkaServer(const QString &server, QString &vard, int &port);

// An address the envelope may carry: no control character, blank or angle
// bracket, and exactly one "@" with text on both sides.
bool GiltigEpostadress(const QString &adress);
// A header value: control characters become blanks, so no CR or LF reaches
// a header; text beyond ASCII goes as RFC 2047 encoded words in UTF-8.
QString KodaRubrik(const QString &text);
// "Name <address>", the name quoted or encoded; the address alone without one.
QString Adressrubrik(const QString &namn, const QString &adress);

struct TEpost {
    QString Amne;
    QString Text;          // lines joined by line breaks
    QStringList Till;      // candidate addresses; blank ones are skipped
    QStringList Bilagor;   // full file names
};
// The recipients the envelope takes: the non-blank candidates that are
// valid addresses, in order.
QStringList GiltigaMottagare(const TEpost &epost);
// The header lines of the message: Date, Message-ID, From, Reply-To, To,
// Subject; no Cc or Bcc.
QStringList EpostRubriker(const TEpostInstallning &inst, const TEpost &epost, const QString &meddelandeId,
                          const QDateTime &tid);
// The first attachment that is missing or not a regular file; empty when all are fine.
QString FelaktigBilaga(const QStringList &bilagor);
inline QString BilagaSaknas(const QString &fil)
{
    return QStringLiteral("Bilagan finns inte eller är ingen vanlig fil: %1").arg(fil);
}

enum SandResultat : int {
    srSkickat = 0,         // the server accepted the message for one recipient or more
    srAvvisat = 1,         // the server refused it for every recipient; the connection may serve the next one
    srAnslutningsfel = 2,  // no server to talk to: the batch ends
    srIngenMottagare = 3,  // no valid recipient: nothing was sent
    srBilagaFel = 4,       // an attachment is missing or not a regular file: nothing was sent
    srAvbrutet = 5         // stopped by the user before the server accepted it
};

// One SMTP connection for a batch, opened by the first message and closed
// with the object.
class TEpostSandare {
public:
    explicit TEpostSandare(TEpostInstallning inst);
    ~TEpostSandare();
    TEpostSandare(const TEpostSandare &) = delete;
    TEpostSandare &operator=(const TEpostSandare &) = delete;

    // Sends one message; `antal` gets the number of recipients the server
    // accepted it for, 0 when it was not sent.
    SandResultat Skicka(const TEpost &epost, int *antal = nullptr);
    // The server's or the library's reason for the last failure: the
    // server's own reply when it refused.
    QString Felorsak() const { return m_fel; }
    // Whom the last message did not reach though the server answered, one a
    // line: each refused recipient alone, "address: the server's reply"; when
    // the server then refused the message as a whole, the recipients it had
    // accepted, joined by ", ", and that reply. Empty after an accepted
    // message that reached all, a connection failure or a stop.
    QStringList EjMottagna() const { return m_ejMottagna; }

    // Asked every 50 ms while a message is on its way, on the calling thread,
    // so a window stays alive; true stops the message, which counts as not
    // sent unless the server had accepted it already.
    std::function<bool()> SkaAvbryta;

private:
    TEpostInstallning m_inst;
    void *m_curl = nullptr;
    QString m_fel;
    QStringList m_ejMottagna;
    std::shared_ptr<struct Uttag> m_uttag;
};

// The messages or recipients the server refused (lines as EjMottagna gives
// them) under one heading; empty when it refused none.
QString EjSkickadeRapport(const QStringList &ejSkickade);

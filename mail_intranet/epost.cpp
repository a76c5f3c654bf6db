/*
 * Sends one plain-text message with any attachments over SMTP through the run-time-loaded libcurl,
 * after checking the settings, the addresses and the attachment files. TEpostSandare::Skicka
 * builds the URL, envelope, headers and MIME body, then runs the transfer either directly or on a
 * worker thread while polling SkaAvbryta. LasDialog reads the SMTP replies to tell which
 * recipients were refused. The socket callbacks store the open socket in a shared Uttag so that a
 * stop can shut it down. The handle is kept between messages and reset before each one.
 */
#include "mail_intranet/epost.h"

#include "core/settings/installningar.h"
#include "mail_intranet/curlbibliotek.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>
#include <QUuid>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

// The port used when the server text carries no ":port".
constexpr int StandardPort = 25;
// Bytes of UTF-8 in one encoded word: 45 give 60 of base64, so a word
// stays within the 75 characters RFC 2047 allows.
constexpr int OrdBytes = 45;

// Checks only the upper bound; callers pass text through UtanStyrtecken first, so control
// characters are already gone. Empty text counts as ASCII.
bool ArAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() > 0x7e) return false;
    return true;
}

// Control characters, DEL and the Unicode line and paragraph separators become spaces, so a header
// value cannot break onto a new line.
QString UtanStyrtecken(const QString &text)
{
    QString ren = text;
    for (QChar &c : ren)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    return ren;
}

// Encoded words, split between characters, never inside one.
QString KodadeOrd(const QString &text)
{
    QStringList ord;
    QByteArray bit;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair moves as one character, so its 4 UTF-8 bytes never end up split between
        // two words; a lone high surrogate at the end is taken alone.
        qsizetype n = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QByteArray tecken = text.mid(i, n).toUtf8();
        // With 22 two-byte "ö" the chunk holds 44 bytes; the 23rd would make 46 > 45, so a word is
        // emitted and a new chunk starts. Decoders ignore the spaces between adjacent encoded
        // words.
        if (bit.size() + tecken.size() > OrdBytes) {
            ord << "=?UTF-8?B?" + QString::fromLatin1(bit.toBase64()) + "?=";
            bit.clear();
        }
        bit += tecken;
        i += n - 1;
    }
    if (!bit.isEmpty()) ord << "=?UTF-8?B?" + QString::fromLatin1(bit.toBase64()) + "?=";
    return ord.join(u' ');
}

QString Datumrubrik(const QDateTime &tid)
{
    // The C locale gives the English day and month names that mail dates use. An offset of 7200 s
    // gives "+0200"; -19800 s gives 330 minutes and so "-0530".
    const QLocale c = QLocale::c();
    const int sekunder = tid.offsetFromUtc();
    const int minuter = std::abs(sekunder) / 60;
    return c.toString(tid, "ddd, dd MMM yyyy hh:mm:ss ")
           + QString("%1%2%3").arg(QChar(sekunder < 0 ? u'-' : u'+')).arg(minuter / 60, 2, 10, QChar(u'0')).arg(minuter % 60, 2, 10, QChar(u'0'));
}

QString Doman(const QString &adress)
{
    const qsizetype at = adress.indexOf(u'@');
    // Used for the Message-ID; "localhost" only when the address has no "@".
    return at >= 0 ? adress.mid(at + 1) : QStringLiteral("localhost");
}

bool Anslutningsfel(CURLcode kod, long svar)
{
    // A server that answered with a code refused the message, not the connection.
    if (svar >= 400) return false;
    // These codes always count as connection failures. Any other code counts as one only when the
    // server sent no reply code at all, whereas a reply of 400 or more, such as 550, means a
    // refusal.
    switch (kod) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_WEIRD_SERVER_REPLY:
        return true;
    default:
        return svar == 0;
    }
}

// What the server answered, read from the dialogue: the final reply to
// each RCPT in the order sent (empty when it accepted), the last refusal (a
// reply of 400 or more) of any other command, and the last refusal of all.
struct TDialog {
    // One entry per RCPT reply, empty when accepted, so that index k matches the k-th recipient
    // sent.
    QStringList rcptSvar;
    QString meddelandeVagran;
    QString vagran;
    // Set while a RCPT command is waiting for its reply.
    bool vantarRcpt = false;
    // Whether the next outgoing piece starts a new command.
    bool nyttKommando = true;
};

// Debug callback: HEADER_OUT carries the commands sent, HEADER_IN the server's reply lines. It
// always returns 0, as libcurl expects.
int LasDialog(CURL *, curl_infotype typ, char *data, size_t storlek, void *till)
{
    auto *d = static_cast<TDialog *>(till);
    const QByteArray rad(data, qsizetype(storlek));
    if (typ == CURLINFO_HEADER_OUT) {
        // A command sent in pieces goes on where the last piece stopped.
        if (d->nyttKommando) d->vantarRcpt = rad.left(8).toUpper() == "RCPT TO:";
        d->nyttKommando = rad.endsWith('\n');
        return 0;
    }
    if (typ != CURLINFO_HEADER_IN || rad.size() < 3) return 0;
    // Only the last line of a reply, its code followed by no "-", ends it.
    if (rad.size() > 3 && rad.at(3) == '-') return 0;
    // Only replies starting with 4 or 5 keep their text; accepted replies are stored empty.
    const bool avvisning = rad.at(0) == '4' || rad.at(0) == '5';
    const QString svar = avvisning ? QString::fromUtf8(rad).trimmed() : QString();
    if (d->vantarRcpt) {
        d->rcptSvar << svar;
        d->vantarRcpt = false;
    } else if (avvisning) {
        d->meddelandeVagran = svar;
    }
    if (avvisning) d->vagran = svar;
    return 0;
}

}  // namespace

// The connection's socket while it is open, so a stop can cut a message
// short from outside the transfer: libcurl waits for the server's answer to
// a message without asking anyone.
struct Uttag {
    // Guards `fd` between callbacks running on the transfer thread and KlippUttag running on the
    // caller's thread.
    std::mutex las;
    curl_socket_t fd = CURL_SOCKET_BAD;
};

namespace {

// Called when libcurl creates a socket; records it as the open one.
int NyttUttag(void *uttag, curl_socket_t fd, curlsocktype)
{
    auto *u = static_cast<Uttag *>(uttag);
    const std::lock_guard<std::mutex> g(u->las);
    u->fd = fd;
    return CURL_SOCKOPT_OK;
}

// Clears the record only if it is this socket, then closes the socket and returns the result of
// close.
int StangUttag(void *uttag, curl_socket_t fd)
{
    auto *u = static_cast<Uttag *>(uttag);
    const std::lock_guard<std::mutex> g(u->las);
    if (u->fd == fd) u->fd = CURL_SOCKET_BAD;
    return ::close(fd);
}

void KlippUttag(Uttag &u)
{
    const std::lock_guard<std::mutex> g(u.las);
    // shutdown rather than close: libcurl still owns the socket and closes it later through
    // StangUttag, but its pending read now fails and the transfer returns. Holding the lock keeps
    // the descriptor from being closed between the check and the shutdown.
    if (u.fd != CURL_SOCKET_BAD) ::shutdown(u.fd, SHUT_RDWR);
}

// Owns a libcurl string list and frees it at scope end; each appended line is copied by libcurl.
struct CurlLista {
    const TCurl &c;
    curl_slist *lista = nullptr;
    explicit CurlLista(const TCurl &curl) : c(curl) {}
    ~CurlLista() { c.slist_free_all(lista); }
    void lagg(const QString &rad) { lista = c.slist_append(lista, rad.toUtf8().constData()); }
};

// Owns the MIME structure for one message and frees it at scope end.
struct CurlMime {
    const TCurl &c;
    curl_mime *mime;
    CurlMime(const TCurl &curl, CURL *handtag) : c(curl), mime(curl.mime_init(handtag)) {}
    ~CurlMime() { c.mime_free(mime); }
};

}  // namespace

TEpostInstallning LasEpostInstallning()
{
    // Server, user id, sender address and name, each trimmed from the global settings.
    return {ComGlo.SMTPServer.trimmed(), ComGlo.SMTPId.trimmed(), ComGlo.EMail.trimmed(),
            ComGlo.KontaktPerson.trimmed()};
}

// Empty when the settings can be used. The checks run in order: server given, server parseable,
// then sender address valid.
QString EpostHinder(const TEpostInstallning &inst)
{
    QString vard;
    int port = 0;
    if (inst.Server.trimmed().isEmpty())
        return QStringLiteral("Ingen e-postserver är angiven under organisationsuppgifterna. Inget skickades.");
    if (!TolkaServer(inst.Server, vard, port))
        return QStringLiteral("E-postservern \"%1\" är ingen giltig adress. Inget skickades.").arg(inst.Server);
    if (!GiltigEpostadress(inst.Avsandare))
        return QStringLiteral("Bibliotekets e-postadress saknas eller är ogiltig under organisationsuppgifterna. "
                              "Inget skickades.");
    return {};
}

// "mail.x.se:587" gives host mail.x.se and port 587; "mail.x.se" keeps port 25. Text with more
// than one colon keeps port 25 and is taken whole as the host. A port that is not a number or lies
// outside 1-65535 is rejected.
bool TolkaServer(const QString &server, QString &vard, int &port)
{
    const QString s = server.trimmed();
    port = StandardPort;
    vard = s;
    const qsizetype kolon = s.lastIndexOf(u':');
    if (kolon >= 0 && s.indexOf(u':') == kolon) {
        bool ok = false;
        port = s.mid(kolon + 1).toInt(&ok);
        if (!ok || port < 1 || port > 65535) return false;
        vard = s.left(kolon);
    }
    if (vard.isEmpty()) return false;
    for (QChar c : vard)
        if (c.unicode() <= 0x20 || c == u'/' || c == u'@' || c == u'?' || c == u'#' || c.unicode() > 0x7e) return false;
    return true;
}

bool GiltigEpostadress(const QString &adress)
{
    // Exactly one "@", neither first nor last, and no whitespace, control characters or angle
    // brackets, because Skicka puts the address inside "<" and ">". "a@b" passes; "@b" fails.
    if (adress.count(u'@') != 1) return false;
    const qsizetype at = adress.indexOf(u'@');
    if (at == 0 || at == adress.size() - 1) return false;
    for (QChar c : adress)
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f || c == u'<' || c == u'>' || c.isSpace()
            || c.category() == QChar::Other_Control)
            return false;
    return true;
}

QString KodaRubrik(const QString &text)
{
    const QString ren = UtanStyrtecken(text);
    return ArAscii(ren) ? ren : KodadeOrd(ren);
}

// An empty name gives the bare address. An ASCII name is quoted with "\" and '"' escaped; any
// other name becomes encoded words.
QString Adressrubrik(const QString &namn, const QString &adress)
{
    const QString ren = UtanStyrtecken(namn).trimmed();
    if (ren.isEmpty()) return adress;
    QString visning;
    if (ArAscii(ren)) {
        QString citerat = ren;
        citerat.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
        visning = u'"' + citerat + u'"';
    } else {
        visning = KodadeOrd(ren);
    }
    return visning + " <" + adress + u'>';
}

// Keeps the order and any duplicates and drops invalid addresses silently. Skicka uses this same
// list for RCPT and for To, so To names only addresses that were actually sent to.
QStringList GiltigaMottagare(const TEpost &epost)
{
    QStringList giltiga;
    for (const QString &a : epost.Till) {
        const QString adress = a.trimmed();
        if (!adress.isEmpty() && GiltigEpostadress(adress)) giltiga << adress;
    }
    return giltiga;
}

QStringList EpostRubriker(const TEpostInstallning &inst, const TEpost &epost, const QString &meddelandeId,
                          const QDateTime &tid)
{
    // Long recipient lists fold after each comma: a header line stays short.
    return {"Date: " + Datumrubrik(tid),
            "Message-ID: <" + meddelandeId + u'@' + Doman(inst.Avsandare) + u'>',
            "From: " + Adressrubrik(inst.Namn, inst.Avsandare),
            "Reply-To: " + inst.Avsandare,
            "To: " + GiltigaMottagare(epost).join(",\r\n "),
            "Subject: " + KodaRubrik(epost.Amne)};
}

// Returns the first path that is missing, not a regular file or not readable; empty when all are
// fine, including when there are none.
QString FelaktigBilaga(const QStringList &bilagor)
{
    for (const QString &fil : bilagor) {
        const QFileInfo info(fil);
        if (!info.exists() || !info.isFile() || !info.isReadable()) return fil;
    }
    return {};
}

// The Uttag is shared-owned because its address is handed to libcurl as callback data.
TEpostSandare::TEpostSandare(TEpostInstallning inst) : m_inst(std::move(inst)), m_uttag(std::make_shared<Uttag>()) {}

TEpostSandare::~TEpostSandare()
{
    // A handle exists only once the library is loaded.
    if (m_curl) LaddaCurl()->easy_cleanup(static_cast<CURL *>(m_curl));
}

// Every check runs before any network use; `antal` stays 0 unless the result is srSkickat.
SandResultat TEpostSandare::Skicka(const TEpost &epost, int *antal)
{
    if (antal) *antal = 0;
    m_fel.clear();
    m_ejMottagna.clear();
    const QStringList till = GiltigaMottagare(epost);
    if (till.isEmpty()) return srIngenMottagare;
    const QString bilaga = FelaktigBilaga(epost.Bilagor);
    if (!bilaga.isEmpty()) {
        m_fel = BilagaSaknas(bilaga);
        return srBilagaFel;
    }
    QString vard;
    int port = 0;
    // Checked again here, since a sender can be made with any settings; failure is reported as a
    // connection failure with EpostHinder's text.
    if (!TolkaServer(m_inst.Server, vard, port) || !GiltigEpostadress(m_inst.Avsandare)) {
        m_fel = EpostHinder(m_inst);
        return srAnslutningsfel;
    }
    const TCurl *bib = LaddaCurl(&m_fel);
    if (!bib) return srAnslutningsfel;
    const TCurl &c = *bib;
    // The handle is made once and reused. easy_reset clears the previous message's options while
    // keeping libcurl's open connections, so the batch can send over one connection.
    if (!m_curl) m_curl = c.easy_init();
    CURL *curl = static_cast<CURL *>(m_curl);
    if (!curl) {
        m_fel = QStringLiteral("libcurl kunde inte startas.");
        return srAnslutningsfel;
    }
    c.easy_reset(curl);

    // The path of an smtp URL is the client name EHLO gives: the user id.
    QString url = QString("smtp://%1:%2/").arg(vard).arg(port);
    // Percent-encoded so that the user id cannot break the URL.
    if (!m_inst.Id.isEmpty()) url += QString::fromLatin1(QUrl::toPercentEncoding(UtanStyrtecken(m_inst.Id)));
    const QByteArray urlBytes = url.toUtf8();
    const QByteArray fran = ('<' + m_inst.Avsandare + '>').toUtf8();
    CurlLista mottagare(c), rubriker(c);
    for (const QString &a : till) mottagare.lagg('<' + a + '>');
    // A UUID without braces becomes the local part of the Message-ID.
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    for (const QString &r : EpostRubriker(m_inst, epost, id, QDateTime::currentDateTime())) rubriker.lagg(r);

    CurlMime mime(c, curl);
    QString text = epost.Text;
    // Every line end ends up as CRLF: "a\rb\r\nc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
    text.replace("\r\n", "\n").replace(u'\r', u'\n');
    const QByteArray kropp = text.replace(u'\n', QStringLiteral("\r\n")).toUtf8();
    curl_mimepart *del = c.mime_addpart(mime.mime);
    c.mime_data(del, kropp.constData(), size_t(kropp.size()));
    c.mime_type(del, "text/plain; charset=UTF-8");
    // Quoted-printable keeps the UTF-8 body within 7-bit lines.
    c.mime_encoder(del, "quoted-printable");
    for (const QString &fil : epost.Bilagor) {
        curl_mimepart *b = c.mime_addpart(mime.mime);
        // The file is read during the transfer, from the path checked by FelaktigBilaga above.
        c.mime_filedata(b, QFile::encodeName(fil).constData());
        c.mime_filename(b, KodaRubrik(QFileInfo(fil).fileName()).toUtf8().constData());
        c.mime_type(b, "application/octet-stream");
        c.mime_encoder(b, "base64");
    }

    c.easy_setopt(curl, CURLOPT_URL, urlBytes.constData());
    c.easy_setopt(curl, CURLOPT_MAIL_FROM, fran.constData());
    c.easy_setopt(curl, CURLOPT_MAIL_RCPT, mottagare.lista);
    c.easy_setopt(curl, CURLOPT_HTTPHEADER, rubriker.lista);
    c.easy_setopt(curl, CURLOPT_MIMEPOST, mime.mime);
    // 20 s to connect; the transfer is abandoned after 60 s below 1 byte/s. NOSIGNAL is needed
    // because the transfer may run on a second thread.
    c.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
    c.easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    c.easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    c.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // The buffer lives on the stack, so it is removed from the kept handle below, before this call
    // returns.
    char felbuffert[CURL_ERROR_SIZE] = {};
    c.easy_setopt(curl, CURLOPT_ERRORBUFFER, felbuffert);
    // A refused recipient holds back none of the others.
    c.easy_setopt(curl, CURLOPT_MAIL_RCPT_ALLLOWFAILS, 1L);
    TDialog dialog;
    c.easy_setopt(curl, CURLOPT_DEBUGFUNCTION, LasDialog);
    c.easy_setopt(curl, CURLOPT_DEBUGDATA, &dialog);
    // VERBOSE is what makes libcurl call the debug callback.
    c.easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    c.easy_setopt(curl, CURLOPT_SOCKOPTFUNCTION, NyttUttag);
    c.easy_setopt(curl, CURLOPT_SOCKOPTDATA, m_uttag.get());
    c.easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, StangUttag);
    c.easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, m_uttag.get());

    CURLcode kod = CURLE_OK;
    bool avbrutet = false;
    // Without a stop question, the transfer runs on the calling thread.
    if (!SkaAvbryta) {
        kod = c.easy_perform(curl);
    } else {
        // The transfer runs beside the caller, who is asked every 50 ms
        // whether to stop: a stop cuts the connection, ending the wait.
        std::mutex las;
        std::condition_variable klarSignal;
        bool klar = false;
        std::thread overforing([&] {
            const CURLcode k = c.easy_perform(curl);
            const std::lock_guard<std::mutex> g(las);
            kod = k;
            klar = true;
            klarSignal.notify_one();
        });
        std::unique_lock<std::mutex> vantan(las);
        while (!klar) {
            if (klarSignal.wait_for(vantan, std::chrono::milliseconds(50), [&] { return klar; })) break;
            // The lock is released while SkaAvbryta runs so that the transfer thread can store its
            // result. After a stop the question is not asked again, and the loop waits only for
            // the transfer to return.
            vantan.unlock();
            const bool stopp = !avbrutet && SkaAvbryta();
            if (stopp) {
                avbrutet = true;
                KlippUttag(*m_uttag);
            }
            vantan.lock();
        }
        vantan.unlock();
        // The thread is joined before the locals it refers to go out of scope.
        overforing.join();
    }
    long svar = 0;
    c.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &svar);
    // Clears the handle's pointers to this call's stack objects, since the handle outlives the
    // call.
    c.easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    c.easy_setopt(curl, CURLOPT_DEBUGDATA, nullptr);
    QStringList godtagna;
    // The k-th recipient is paired with the k-th RCPT reply; one with no recorded reply counts
    // among those not refused.
    for (qsizetype k = 0; k < till.size(); ++k) {
        if (k < dialog.rcptSvar.size() && !dialog.rcptSvar.at(k).isEmpty())
            m_ejMottagna << till.at(k) + QStringLiteral(": ") + dialog.rcptSvar.at(k);
        else
            godtagna << till.at(k);
    }
    if (kod == CURLE_OK) {
        if (antal) *antal = int(godtagna.size());
        return srSkickat;
    }
    // A stop outranks any other error: the list is cleared, since the message counts as not sent.
    if (avbrutet) {
        m_ejMottagna.clear();
        m_fel = QStringLiteral("Avbrutet innan servern tog emot meddelandet.");
        return srAvbrutet;
    }
    // The text comes from the server's last refusal if there is one, otherwise from libcurl's
    // error buffer, otherwise from the generic text for the code.
    m_fel = !dialog.vagran.isEmpty() ? dialog.vagran
            : felbuffert[0]          ? QString::fromUtf8(felbuffert)
                                     : QString::fromUtf8(c.easy_strerror(kod));
    if (Anslutningsfel(kod, svar)) {
        // On a connection failure no recipient is listed; the caller ends the batch.
        m_ejMottagna.clear();
        return srAnslutningsfel;
    }
    // Refused as a whole (sender or content): the recipients it still had.
    if (!godtagna.isEmpty())
        m_ejMottagna << godtagna.join(QStringLiteral(", ")) + QStringLiteral(": ")
                            + (dialog.meddelandeVagran.isEmpty() ? m_fel : dialog.meddelandeVagran);
    return srAvvisat;
}

QString EjSkickadeRapport(const QStringList &ejSkickade)
{
    // Empty when nothing was refused; otherwise a heading followed by one entry per line.
    if (ejSkickade.isEmpty()) return {};
    return QStringLiteral("Servern tog inte emot:\n") + ejSkickade.join(u'\n');
}

/*
 * Stores passwords as PBKDF2-HMAC-SHA-256 strings of four '$'-separated parts and checks typed
 * passwords against them. HashaLosenord and AtrappHash build such strings with the round count in
 * NyaIterationer. KontrolleraLosenord splits a stored string, derives again with the rounds and
 * salt written in it, and compares through JamforKonstantTid.
 */
#include "core/users/losenord.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

namespace {

const QString Prefix = QStringLiteral("pbkdf2-sha256");
constexpr int MaxIterationer = 10000000;  // a tampered row must not hang the login
constexpr int SaltLangd = 16;
constexpr int HashLangd = 32;

// PBKDF2 with HMAC-SHA-256 (RFC 8018). HashLangd is one block of it.
QByteArray Harled(const QString &losen, const QByteArray &salt, int iterationer)
{
    static_assert(HashLangd == 32);
    QMessageAuthenticationCode hmac(QCryptographicHash::Sha256, losen.toUtf8());
    hmac.addData(salt);
    // The block index 1, as four big-endian bytes, ends the first input, so U1 = HMAC(password,
    // salt || 1).
    hmac.addData("\0\0\0\1", 4);
    QByteArray u = hmac.result();
    QByteArray t = u;
    for (int i = 1; i < iterationer; ++i) {
        // reset clears only the data, so the password stays the key. Each round makes U(i) =
        // HMAC(password, U(i-1)) and XORs it into t. With iterationer 1 the loop does not run and
        // t is U1.
        hmac.reset();
        hmac.addData(u);
        u = hmac.result();
        for (qsizetype j = 0; j < t.size(); ++j) t[j] = char(t[j] ^ u[j]);
    }
    return t;
}

QByteArray Avkoda(const QString &text)
{
    const auto r = QByteArray::fromBase64Encoding(text.toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    // Any character outside base64 gives an empty array, which KontrolleraLosenord rejects.
    return r ? *r : QByteArray();
}

int &NyaIterationer()
{
    // Set up on first use and shared by HashaLosenord and AtrappHash, so a test's
    // SattHashIterationer reaches both.
    static int antal = HashIterationer;
    return antal;
}

}  // namespace

void SattHashIterationer(int antal)
{
    NyaIterationer() = antal;
}

QString HashaLosenord(const QString &losen)
{
    QByteArray salt(SaltLangd, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    // 16 salt bytes take 24 base64 characters and 32 hash bytes take 44, giving for example
    // "pbkdf2-sha256$600000$<24 chars>$<44 chars>".
    return QStringList{Prefix, QString::number(NyaIterationer()), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(Harled(losen, salt, NyaIterationer()).toBase64())}
        .join('$');
}

bool KontrolleraLosenord(const QString &losen, const QString &lagrad)
{
    const QStringList delar = lagrad.split('$');
    if (delar.size() != 4 || delar[0] != Prefix) return false;
    bool ok = false;
    // The rounds come from the stored string, so hashes made with another round count still
    // verify.
    const int iterationer = delar[1].toInt(&ok);
    if (!ok || iterationer < 1 || iterationer > MaxIterationer) return false;
    const QByteArray salt = Avkoda(delar[2]);
    const QByteArray hash = Avkoda(delar[3]);
    if (salt.isEmpty() || hash.size() != HashLangd) return false;
    return JamforKonstantTid(Harled(losen, salt, iterationer), hash);
}

QString AtrappHash()
{
    return QStringList{Prefix, QString::number(NyaIterationer()),
                       QString::fromLatin1(QByteArray(SaltLangd, '\0').toBase64()),
                       QString::fromLatin1(QByteArray(HashLangd, '\0').toBase64())}
        .join('$');
}

bool JamforKonstantTid(const QByteArray &a, const QByteArray &b)
{
    // An early return here reveals only the lengths.
    if (a.size() != b.size()) return false;
    // volatile keeps the compiler from ending the loop at the first difference.
    volatile unsigned char skillnad = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        skillnad = skillnad | static_cast<unsigned char>(a[i] ^ b[i]);
    return skillnad == 0;
}

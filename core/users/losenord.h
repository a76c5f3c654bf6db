#pragma once
// Passwords are kept only as salted, slow hashes:
// "pbkdf2-sha256$iterations$salt_base64$hash_base64".

#include <QByteArray>
#include <QString>

// Longest password a user may type; the stored hash has the same length whatever it is.
constexpr int MaxLosenLangd = 64;

// Rounds of a new hash.
constexpr int HashIterationer = 600000;
// Tests lower the rounds of new hashes, for speed; the program keeps HashIterationer.
void SattHashIterationer(int antal);

// A new hash of the password with a fresh random salt.
QString HashaLosenord(const QString &losen);
// True when the password gives the stored hash; false for anything that is not a hash.
bool KontrolleraLosenord(const QString &losen, const QString &lagrad);
// A well-formed hash that no password gives: checking against it costs what a real check costs.
QString AtrappHash();
// Compares in time that depends only on the lengths, so a guess learns nothing from timing.
bool JamforKonstantTid(const QByteArray &a, const QByteArray &b);

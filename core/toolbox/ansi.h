#pragma once
// The one place where text crosses between QString and the Windows-1252
// bytes of the system's own files, and where fixed records are packed.

#include <QByteArray>
#include <QString>
#include <QStringList>

QString FranAnsi(const QByteArray &bytes);
QByteArray TillAnsi(const QString &text);  // unmappable characters become '?'

// Text file lines: written with CR LF, read with either ending.
QStringList LasAnsiRader(const QString &path, bool *ok = nullptr);
// Lines ending in CR LF, LF or a lone CR; only the first `bredd` bytes of a
// line count, and a longer line never spills into a line of its own.
QStringList DelaAnsiRader(const QByteArray &bytes, int bredd);
// Replaces the file whole or not at all (SkrivHelFil).
bool SkrivAnsiRader(const QString &path, const QStringList &rader);

// A fixed-size record held as bytes, read and written whole.
class FastPost {
public:
    explicit FastPost(int storlek);
    explicit FastPost(QByteArray bytes);

    int storlek() const { return m_b.size(); }
    const QByteArray &bytes() const { return m_b; }
    QByteArray &bytes() { return m_b; }

    // Length byte + `kapacitet` positions; a length byte beyond the capacity is clamped.
    QString text(int offset, int kapacitet) const;
    void sattText(int offset, int kapacitet, const QString &text);

    qint32 heltal(int offset) const;  // little-endian
    void sattHeltal(int offset, qint32 varde);
    quint8 byte(int offset) const;
    void sattByte(int offset, quint8 varde);

private:
    QByteArray m_b;
};

// The mode of the routines that read or write a settings record or a
// definition file's record whole (LasSkrivComGlo, LasSkrivRegister, ...).
enum LasSkrivMode : int { lsLas = 0, lsSkriv = 1 };

// Whole-record file access. A record beyond the end or a short file is an error
// that the caller reports; nothing is written on a failed read.
bool LasFastPost(const QString &path, qint64 postnr, FastPost &post);   // postnr from 0
// Rewrites the file whole or not at all (SkrivHelFil).
bool SkrivFastPost(const QString &path, qint64 postnr, const FastPost &post);

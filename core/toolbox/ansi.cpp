/*
 * Converts between QString and Windows-1252 bytes, reads and writes text files as lines, and packs
 * fields into fixed-size records that are read and written whole. TillAnsi always gives one byte
 * per character, and FastPost's length-prefixed texts and fixed offsets depend on that.
 * SkrivAnsiRader and SkrivFastPost write through SkrivHelFil, so a file is replaced completely or
 * left as it was.
 */
#include "core/toolbox/ansi.h"

#include "core/toolbox/helfil.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>

QString FranAnsi(const QByteArray &bytes)
{
    QStringDecoder dec("windows-1252");
    return dec.decode(bytes);
}

QByteArray TillAnsi(const QString &text)
{
    QStringEncoder enc("windows-1252", QStringConverter::Flag::Stateless);
    QByteArray out = enc.encode(text);
    if (!enc.hasError() && out.size() == text.size()) return out;
    // The encoder marks unmappable characters its own way; the files need
    // exactly one byte per character, with '?' for what 1252 cannot hold.
    out.clear();
    for (QChar c : text) {
        // A fresh stateless encoder for each character keeps one unmappable character from setting
        // the error flag for the ones after it.
        QStringEncoder one("windows-1252", QStringConverter::Flag::Stateless);
        QByteArray b = one.encode(QString(c));
        out.append(one.hasError() || b.size() != 1 ? QByteArray("?") : b);
    }
    return out;
}

QStringList LasAnsiRader(const QString &path, bool *ok)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (ok) *ok = false;
        return {};
    }
    QByteArray all = f.readAll();
    if (ok) *ok = true;
    QStringList rader;
    // An empty file gives no lines, not one empty line.
    if (all.isEmpty()) return rader;
    for (QByteArray rad : all.split('\n')) {
        if (rad.endsWith('\r')) rad.chop(1);
        rader << FranAnsi(rad);
    }
    // split leaves an empty piece after a final newline, so dropping it makes "a\r\nb\r\n" read as
    // two lines, the same as "a\r\nb".
    if (all.endsWith('\n')) rader.removeLast();
    return rader;
}

bool SkrivAnsiRader(const QString &path, const QStringList &rader)
{
    QByteArray bytes;
    for (const QString &r : rader) bytes += TillAnsi(r) + "\r\n";
    return SkrivHelFil(path, bytes);
}

FastPost::FastPost(int storlek) : m_b(storlek, '\0') {}
FastPost::FastPost(QByteArray bytes) : m_b(std::move(bytes)) {}

QString FastPost::text(int offset, int kapacitet) const
{
    // The length byte and all kapacitet positions must lie inside the record. For example, offset
    // 10 with kapacitet 20 needs at least 31 bytes; otherwise the result is empty.
    if (offset < 0 || offset + 1 + kapacitet > m_b.size()) return {};
    int len = quint8(m_b[offset]);
    if (len > kapacitet) len = kapacitet;
    return FranAnsi(m_b.mid(offset + 1, len));
}

void FastPost::sattText(int offset, int kapacitet, const QString &text)
{
    if (offset < 0 || offset + 1 + kapacitet > m_b.size()) return;
    // The text is cut to kapacitet before encoding, and TillAnsi gives one byte per character, so
    // the length byte never exceeds kapacitet.
    QByteArray b = TillAnsi(text.left(kapacitet));
    m_b[offset] = char(quint8(b.size()));
    // Positions beyond the text keep what was there, as the original records do.
    for (int i = 0; i < b.size(); ++i) m_b[offset + 1 + i] = b[i];
}

qint32 FastPost::heltal(int offset) const
{
    // Out-of-range reads give 0 and out-of-range writes do nothing, so a record that is too short
    // never causes a fault.
    if (offset < 0 || offset + 4 > m_b.size()) return 0;
    return qFromLittleEndian<qint32>(m_b.constData() + offset);
}

void FastPost::sattHeltal(int offset, qint32 varde)
{
    if (offset < 0 || offset + 4 > m_b.size()) return;
    qToLittleEndian<qint32>(varde, m_b.data() + offset);
}

quint8 FastPost::byte(int offset) const
{
    if (offset < 0 || offset >= m_b.size()) return 0;
    return quint8(m_b[offset]);
}

void FastPost::sattByte(int offset, quint8 varde)
{
    if (offset < 0 || offset >= m_b.size()) return;
    m_b[offset] = char(varde);
}

bool LasFastPost(const QString &path, qint64 postnr, FastPost &post)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    // Record n starts at n times the record size. With 100-byte records, postnr 3 covers bytes
    // 300..399, so the file must hold at least 400 bytes.
    const qint64 pos = postnr * post.storlek();
    if (postnr < 0 || f.size() < pos + post.storlek() || !f.seek(pos)) return false;
    QByteArray b = f.read(post.storlek());
    if (b.size() != post.storlek()) return false;
    post.bytes() = b;
    return true;
}

bool SkrivFastPost(const QString &path, qint64 postnr, const FastPost &post)
{
    if (postnr < 0) return false;
    // Rewrite the whole file through a temporary so a failed write never
    // leaves a torn record behind.
    QByteArray all;
    {
        QFile f(path);
        if (f.exists()) {
            if (!f.open(QIODevice::ReadOnly)) return false;
            all = f.readAll();
        }
    }
    const qint64 pos = postnr * post.storlek();
    // Start-up writes the settings back as read; an unchanged record skips the
    // synced rewrite but still fails where a rewrite would.
    if (all.size() >= pos + post.storlek() && all.mid(pos, post.storlek()) == post.bytes()) {
        const QFileInfo fil(path);
        return fil.isWritable() && QFileInfo(fil.absolutePath()).isWritable();
    }
    // Writing past the end fills the gap with zero bytes: postnr 5 on a two-record file creates
    // records 2..4 as zeros.
    if (all.size() < pos + post.storlek()) all.resize(pos + post.storlek(), '\0');
    all.replace(pos, post.storlek(), post.bytes());
    return SkrivHelFil(path, all);
}

QStringList DelaAnsiRader(const QByteArray &bytes, int bredd)
{
    QStringList rader;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    while (start < n) {
        qsizetype slut = start;
        while (slut < n && bytes[slut] != '\r' && bytes[slut] != '\n') ++slut;
        // A line longer than bredd keeps only its first bredd bytes; the rest, up to the line
        // ending, is skipped rather than wrapped.
        rader << FranAnsi(bytes.mid(start, qMin<qsizetype>(slut - start, bredd)));
        // CR LF counts as one ending, while a lone CR or LF ends a line by itself. So "a\r\rb"
        // gives "a", an empty line and "b", and a final ending adds no empty line.
        if (slut < n && bytes[slut] == '\r' && slut + 1 < n && bytes[slut + 1] == '\n') ++slut;
        start = slut + 1;
    }
    return rader;
}

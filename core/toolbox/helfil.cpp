#include "core/toolbox/helfil.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Older than any save can take: the file of a save that was killed.
constexpr qint64 TemporarFilAlder = 60 * 60;

// Earlier versions wrote beside the target as "<name>.XXXXXX", six random
// letters and digits; a name of one kind only (".backup", ".202401") is a
// person's copy and stays.
bool ArGammalSparfil(const QString &namn, const QString &mal)
{
    if (namn.size() != mal.size() + 7 || !namn.startsWith(mal + u'.')) return false;
    const QStringView slump = QStringView(namn).right(6);
    bool gemen = false, versal = false, siffra = false;
    for (const QChar c : slump) {
        if (c >= u'a' && c <= u'z') gemen = true;
        else if (c >= u'A' && c <= u'Z') versal = true;
        else if (c >= u'0' && c <= u'9') siffra = true;
        else return false;
    }
    return int(gemen) + int(versal) + int(siffra) >= 2;
}

void RensaGamlaSparfiler(const QString &fil)
{
    const QFileInfo mal(fil);
    const QDateTime grans = QDateTime::currentDateTimeUtc().addSecs(-TemporarFilAlder);
    const QFileInfoList filer = QDir(mal.absolutePath()).entryInfoList({mal.fileName() + ".*"}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &f : filer)
        if (ArGammalSparfil(f.fileName(), mal.fileName()) && f.lastModified().toUTC() < grans)
            QFile::remove(f.absoluteFilePath());
}

}  // namespace

bool ArTemporarFil(const QString &namn)
{
    static const QRegularExpression monster(QStringLiteral("^\\.[A-Za-z0-9]{6}\\.tmp$"));
    return monster.match(namn).hasMatch();
}

void RensaTemporaraFiler(const QString &katalog)
{
    const QDateTime grans = QDateTime::currentDateTimeUtc().addSecs(-TemporarFilAlder);
    const QFileInfoList filer = QDir(katalog).entryInfoList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &f : filer)
        if (ArTemporarFil(f.fileName()) && f.lastModified().toUTC() < grans) QFile::remove(f.absoluteFilePath());
}

bool SkrivHelFil(const QString &fil, const QByteArray &bytes)
{
    RensaTemporaraFiler(QFileInfo(fil).absolutePath());
    RensaGamlaSparfiler(fil);
    QTemporaryFile tmp(QFileInfo(fil).absolutePath() + "/.XXXXXX.tmp");
    if (!tmp.open()) return false;
    // A full disk can cut a write short without an error from the write
    // itself; the size on disk is what counts.
    if (tmp.write(bytes) != bytes.size() || !tmp.flush() || fsync(tmp.handle()) != 0 ||
        QFileInfo(tmp.fileName()).size() != bytes.size())
        return false;
    // As a file created in place would be: what the umask allows, not the temporary file's 0600.
    const mode_t maske = umask(0);
    umask(maske);
    fchmod(tmp.handle(), 0666 & ~maske);
    tmp.close();
    if (std::rename(QFile::encodeName(tmp.fileName()).constData(), QFile::encodeName(fil).constData()) != 0)
        return false;
    tmp.setAutoRemove(false);
    return true;
}

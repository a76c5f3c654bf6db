/*
 * Reads and writes single keys of INI files in IniKatalog, going through the whole file as ANSI
 * lines on every call. Sections and keys are matched without regard to case, and a key above the
 * first section header is never found. A write rewrites the whole file but changes or inserts only
 * one line.
 */
#include "core/settings/inifil.h"

#include "core/toolbox/ansi.h"

#include <QDir>
#include <QStandardPaths>

QString IniKatalog()
{
    QString dir = qEnvironmentVariable("LUNAVIK_WINDIR");
    if (dir.isEmpty()) {
        QString cfg = qEnvironmentVariable("XDG_CONFIG_HOME");
        if (cfg.isEmpty()) cfg = QDir::homePath() + "/.config";
        dir = cfg + "/lunavik";
    }
    // The trailing '/' lets IniSokvag append a file name directly.
    if (!dir.endsWith('/')) dir += '/';
    return dir;
}

namespace {

QString IniSokvag(const QString &fil)
{
    return IniKatalog() + fil;
}

QString SektionsNamn(const QString &rad)
{
    const QString t = rad.trimmed();
    // "[ Name ]" gives "Name"; any other line gives an empty name.
    if (t.startsWith('[') && t.endsWith(']')) return t.mid(1, t.size() - 2).trimmed();
    return {};
}

bool ArSektion(const QString &rad)
{
    const QString t = rad.trimmed();
    return t.startsWith('[') && t.endsWith(']');
}

// Returns the key's name when the line is "key=value", else empty.
QString NyckelNamn(const QString &rad, QString *varde = nullptr)
{
    const int eq = rad.indexOf('=');
    // eq <= 0 covers a line with no '=' and one whose key is empty; a ';' comment is skipped even
    // when it holds '='.
    if (eq <= 0 || rad.trimmed().startsWith(';')) return {};
    if (varde) *varde = rad.mid(eq + 1).trimmed();
    return rad.left(eq).trimmed();
}

}  // namespace

QString LasIniVarde(const QString &fil, const QString &sektion, const QString &nyckel,
                    const QString &standard)
{
    bool ok = false;
    const QStringList rader = LasAnsiRader(IniSokvag(fil), &ok);
    // An unreadable file gives the default, just as a missing key does.
    if (!ok) return standard;
    bool iSektion = false;
    for (const QString &rad : rader) {
        if (ArSektion(rad)) {
            // A later header with the same name reopens the search, so repeated sections are all
            // searched and the first match wins.
            iSektion = SektionsNamn(rad).compare(sektion, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!iSektion) continue;
        QString varde;
        const QString namn = NyckelNamn(rad, &varde);
        if (!namn.isEmpty() && namn.compare(nyckel, Qt::CaseInsensitive) == 0) return varde;
    }
    return standard;
}

bool SkrivIniVarde(const QString &fil, const QString &sektion, const QString &nyckel,
                   const QString &varde)
{
    const QString path = IniSokvag(fil);
    QDir().mkpath(IniKatalog());
    QStringList rader = LasAnsiRader(path);
    const QString ny = nyckel + '=' + varde;
    int sektionsRad = -1;
    int sistaIRad = -1;
    for (int i = 0; i < rader.size(); ++i) {
        if (ArSektion(rader[i])) {
            // Only the first matching section is searched: the next header ends it.
            if (sektionsRad >= 0) break;
            if (SektionsNamn(rader[i]).compare(sektion, Qt::CaseInsensitive) == 0) {
                sektionsRad = i;
                sistaIRad = i;
            }
            continue;
        }
        if (sektionsRad < 0) continue;
        // The last non-blank line of the section, so a new key goes after its last entry and
        // before the blank lines that separate sections.
        if (!rader[i].trimmed().isEmpty()) sistaIRad = i;
        const QString namn = NyckelNamn(rader[i]);
        if (!namn.isEmpty() && namn.compare(nyckel, Qt::CaseInsensitive) == 0) {
            rader[i] = namn + '=' + varde;  // the key keeps its spelling
            return SkrivAnsiRader(path, rader);
        }
    }
    if (sektionsRad < 0) {
        // A new section gets a blank line before it unless the file is empty or already ends with
        // one.
        if (!rader.isEmpty() && !rader.last().trimmed().isEmpty()) rader << QString();
        rader << '[' + sektion + ']' << ny;
    } else {
        rader.insert(sistaIRad + 1, ny);
    }
    return SkrivAnsiRader(path, rader);
}

#pragma once
// Backup and restore: every shared table as a text dump (registers/tabelldump)
// and the settings, definition and template files, copied to the backup
// directory and spread over several media when one fills; and back, each
// table whole or left as it was.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

// The dump's name of a table, "TsReg" for tbTsReg ... "WebStat" for tbWebStat.
QString Kortnamn(int tabell);

// The files copied besides the tables, by name and directory number; those
// that do not exist are skipped.
struct TExtrafil {
    QString namn;
    int katalog;
};
QList<TExtrafil> Extrafiler();

// The log "backupts.log" on each medium: one record of 2820 bytes.
constexpr int BackupLoggStorlek = 2820;
constexpr int BackupLoggPoster = 200;
inline const QString BackupLoggNamn = QStringLiteral("backupts.log");
struct TBackupLogg {
    bool sista = true;  // the backup ends on this medium
    QString tid;        // YYYYMMDDHHMMSS of the backup's start, the same on every medium
    struct Post {
        QString namn;
        bool fortsatter = false;  // the file goes on on the next medium
    };
    QList<Post> poster;
};
QByteArray PackaBackupLogg(const TBackupLogg &logg);
TBackupLogg PackaUppBackupLogg(const QByteArray &post);

// What a run shows: the file being copied, and one line per table done
// (the dump's name in 14 characters, then the number of rows).
struct TKopieringsvy {
    std::function<void(const QString &)> visaFil;
    std::function<void(const QString &)> listaTabell;
};

// The run's outcome; a run that did not finish has said why.
enum class Kopieringsutfall { Klar, Avbruten, Misslyckad };

// Backs up to the backup directory, the time stamp taken from `start`.
// Asks text 184 when a medium is full; the shared cancel flag `Avbryt` stops
// the run after the current row or file. Ends with text 167 when done, and
// otherwise with a message saying that the backup is not whole.
Kopieringsutfall Sakerhetskopiera(const TKopieringsvy &vy, const QDateTime &start);

// Restores from the backup directory, through its log when it has one. Needs
// rights 0 and 1 (text 628), since it rewrites the users table and the login
// switch. A table whose dump cannot be loaded stays as it was; the run then
// stops, naming the dump and its line and the tables not restored.
Kopieringsutfall Aterlas(const TKopieringsvy &vy);

// The work folder "temp" under the local-files directory.
QString Arbetskatalog();

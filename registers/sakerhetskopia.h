#pragma once
// Backup and restore: every shared table as a text dump (registers/tabelldump)
// and the settings, definition and template files, copied to the backup
// directory and spread over several media when one fills; and back, all of
// it or nothing.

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
    // Every installation has it: a backup with a log but without it is not whole.
    bool alltid = false;
};
// The settings, definition, letter and list template files.
QList<TExtrafil> FastaExtrafiler();
// Those and every report template "rapp" + number + ".frm" of the
// global-files directory, whatever its number, in number order.
QList<TExtrafil> Extrafiler();
bool ArRapportfil(const QString &namn);
// The report templates in `katalog`, in number order.
QStringList Rapportfiler(const QString &katalog);

// A restore under way is marked in the global-files directory before its
// first table, the mark naming each table once it is restored, and unmarked
// after its last file.
inline const QString AterlasningsMarke = QStringLiteral("aterlasning.dat");
// What a mark left by a restore that did not end, or went on without part
// of the backup, says at start-up: the tables restored and those not, and
// that the restore must run again. Empty when no restore was left so.
QString AvbrutenAterlasning();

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
        // The file was written with no bytes (the dump of an empty table),
        // flag byte 2: a reader that knows only 1 reads it as whole.
        bool tom = false;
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

// The run's outcome; a run that did not finish has said why. Ofullstandig:
// a restore that went on, at the clerk's word, without what the backup lacks.
enum class Kopieringsutfall { Klar, Avbruten, Misslyckad, Ofullstandig };

// Backs up to the backup directory, the time stamp taken from `start`,
// beside the backup there, which it replaces only when the new one is
// whole, its log last. Asks text 184 when a medium is full; the shared
// cancel flag `Avbryt` stops the run after the current row or file. Ends
// with text 167 when done, and otherwise with a message saying that the
// backup is not whole, why (a full medium or disk as such), and what is left.
Kopieringsutfall Sakerhetskopiera(const TKopieringsvy &vy, const QDateTime &start);

// Restores from the backup directory, through its log when it has one. Needs
// rights 0 and 1 (text 628), since it rewrites the users table and the login
// switch. First fetches every file of every medium, each whole, and tries
// every dump: a missing, cut or damaged one refuses the restore, naming the
// dump and its line, with no table and no file changed; so does a cancel.
// Only then are the tables and files put in place, under the mark. What the
// backup lacks is asked about (Yes cancels); a run that went on without it
// says so and leaves the mark. Only a run that ends whole says it is done.
Kopieringsutfall Aterlas(const TKopieringsvy &vy);

// The work folder "temp" under the local-files directory.
QString Arbetskatalog();

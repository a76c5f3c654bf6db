#include "registers/sakerhetskopia.h"

#include "core/data/dbanrop.h"
#include "core/data/texter.h"
#include "core/print/funkprn.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/funkts_u.h"
#include "core/users/behorighet.h"
#include "registers/tabelldump.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QHash>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

const char *const Kortnamnen[] = {"",         "TsReg",    "PsReg",    "LvReg",    "GaReg",   "AmReg",
                                  "TsAmne",   "TsLev",    "TsAnm",    "TsRetur",  "PsTsCirk", "PsTsDir",
                                  "TsAnKom",  "TsLan",    "PrelRekl", "Rekl",     "ReklData", "PUser",
                                  "Texter",   "TsAnsvar", "URLReg",   "BiblInfo", "BiblData", "DagAnkom",
                                  "TocInfo",  "TocData",  "HTMLInfo", "Bestall",  "PsLista",  "Epost",
                                  "WVillkor", "TsBest",   "Losen",    "WebStat"};

constexpr int Blockstorlek = 8192;
constexpr int NamnKapacitet = 12;

// The run stops: cancelled by the user.
struct Avbrott {};
// The run stops: the clerk gave up on a full medium.
struct Fullt {};
// The run stops: a file could not be read or written.
struct Fel {
    QString orsak;
};

QString Medium()
{
    return HamtaKatalog(kgBackup);
}

QString DumpNamn(int tabell)
{
    return Kortnamn(tabell) + ".bak";
}

// Between rows: queued events run now and then, so the cancel button works.
bool Fortsatt()
{
    static int raknare = 0;
    if (++raknare % 256 == 0) QCoreApplication::processEvents();
    return !Avbryt;
}

// Emptied at the start of a run, so nothing of an earlier run is ever
// loaded; the folder itself stays, it may be a disk of its own.
void GorArbetskatalog()
{
    QDir d(Arbetskatalog());
    for (const QFileInfo &f : d.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const bool borta = f.isDir() && !f.isSymLink() ? QDir(f.filePath()).removeRecursively() : QFile::remove(f.filePath());
        if (!borta) throw Fel{"arbetskatalogen " + Arbetskatalog() + " kan inte tömmas"};
    }
    if (!QDir().mkpath(Arbetskatalog())) throw Fel{"arbetskatalogen " + Arbetskatalog() + " kan inte skapas"};
    QFile::setPermissions(Arbetskatalog(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TaBortArbetskatalog()
{
    QDir(Arbetskatalog()).removeRecursively();
}

// A new file readable by its owner only: the dumps hold password hashes.
int SkapaAgarfil(const QString &path)
{
    QFile::remove(path);
    int fd;
    do {
        fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) throw Fel{path + " kan inte skapas: " + qt_error_string(errno)};
    return fd;
}

// Writes as much as goes; the number of bytes written, or -1 with errno set.
qint64 SkrivAllt(int fd, const char *data, qint64 n)
{
    qint64 klart = 0;
    while (klart < n) {
        const ssize_t w = ::write(fd, data + klart, size_t(n - klart));
        if (w > 0) {
            klart += w;
        } else if (w < 0 && errno == EINTR) {
            continue;
        } else {
            if (w == 0) errno = ENOSPC;
            return klart > 0 ? klart : -1;
        }
    }
    return klart;
}

bool ArFullt(int e)
{
    return e == ENOSPC || e == EDQUOT || e == EFBIG;
}

// A box whose text shows whole: it names directories and tables.
int VisaHel(const QString &text, int typ, int knappar)
{
    static const int titlar[] = {txVarning, txFel, txInformation, txFraga};
    static const int ikoner[] = {MB_ICONEXCLAMATION, MB_ICONSTOP, MB_ICONINFORMATION, MB_ICONQUESTION};
    return VisaMeddelanderuta({' ' + text, ' ' + HamtaText(titlar[typ]).left(78), ikoner[typ] + knappar});
}

QString Text184()
{
    return HamtaText(184) + " " + Medium() + ".";
}

// A new backup is written into this folder of the medium, beside the one
// there, and its log last; once that log is in, the files move out over the
// old ones and the log last of all. Until then a reader takes the folder's
// files over the medium's: the backup on a medium is always one whole.
const QString NyMapp = QStringLiteral("backupts.ny/");
// The new backup's log while it is written.
const QString NyLogg = QStringLiteral("backupts.tmp");

QString NyKatalog()
{
    return Medium() + NyMapp;
}

bool HarNyBackup()
{
    return QFileInfo(NyKatalog() + BackupLoggNamn).isFile();
}

// The log of the backup on the medium.
QString Loggfil()
{
    return HarNyBackup() ? NyKatalog() + BackupLoggNamn : Medium() + BackupLoggNamn;
}

// A file of the backup on the medium.
QString Mediumfil(const QString &namn)
{
    if (HarNyBackup() && QFileInfo(NyKatalog() + namn).isFile()) return NyKatalog() + namn;
    return Medium() + namn;
}

TBackupLogg LasLoggfil(const QString &fil)
{
    QFile f(fil);
    if (!f.open(QIODevice::ReadOnly)) return {false, {}, {}};
    const QByteArray b = f.read(BackupLoggStorlek);
    if (b.size() != BackupLoggStorlek) return {false, {}, {}};
    return PackaUppBackupLogg(b);
}

void Flytta(const QString &fran, const QString &till)
{
    if (std::rename(QFile::encodeName(fran).constData(), QFile::encodeName(till).constData()) != 0)
        throw Fel{fran + " kan inte flyttas till " + till + ": " + qt_error_string(errno)};
}

// Puts a whole new backup of the medium in place of the old one; a run
// killed meanwhile is finished by the next backup, and read right by a
// restore before that.
void FlyttaPaPlats()
{
    if (!HarNyBackup()) return;
    const TBackupLogg gammal = LasLoggfil(Medium() + BackupLoggNamn);
    const TBackupLogg ny = LasLoggfil(NyKatalog() + BackupLoggNamn);
    for (const QString &namn : QDir(NyKatalog()).entryList(QDir::Files))
        if (namn != BackupLoggNamn && namn != NyLogg) Flytta(NyKatalog() + namn, Medium() + namn);
    Flytta(NyKatalog() + BackupLoggNamn, Medium() + BackupLoggNamn);
    // The old backup's files the new one has not.
    for (const TBackupLogg::Post &p : gammal.poster) {
        bool kvar = false;
        for (const TBackupLogg::Post &n : ny.poster) kvar = kvar || n.namn.compare(p.namn, Qt::CaseInsensitive) == 0;
        if (!kvar && !p.namn.contains(u'/')) QFile::remove(Medium() + p.namn);
    }
    QDir(NyKatalog()).removeRecursively();
}

// A copy whose failure says why, a full disk as such.
void KopieraFil(const QString &kalla, const QString &mal)
{
    QFile in(kalla);
    if (!in.open(QIODevice::ReadOnly)) throw Fel{kalla + " kan inte läsas: " + in.errorString()};
    const int fd = SkapaAgarfil(mal);
    QByteArray block(Blockstorlek, '\0');
    for (;;) {
        const qint64 n = in.read(block.data(), Blockstorlek);
        if (n < 0) {
            ::close(fd);
            throw Fel{kalla + " kan inte läsas: " + in.errorString()};
        }
        if (n == 0) break;
        if (SkrivAllt(fd, block.constData(), n) != n) {
            const int e = errno;
            ::close(fd);
            QFile::remove(mal);
            const QString katalog = QFileInfo(mal).absolutePath();
            throw Fel{ArFullt(e) ? "det finns inte plats i " + katalog + " (disken är full)"
                                 : mal + " kan inte skrivas: " + qt_error_string(e)};
        }
    }
    if (::close(fd) != 0) throw Fel{mal + " kan inte skrivas: " + qt_error_string(errno)};
}

// Writes the backup to the media, on each beside the backup there, and
// keeps each medium's log.
class Mediumskrivare {
public:
    explicit Mediumskrivare(const QString &tid)
    {
        m_logg.tid = tid;
    }

    void borja()
    {
        while (!forbered()) fragaOmNyttMedium();
    }

    int bytta() const { return m_bytta; }

    void kopiera(const QString &kalla, const QString &namn)
    {
        if (m_logg.poster.size() >= BackupLoggPoster) throw Fel{"loggen rymmer inte fler filer än 200"};
        QFile in(kalla);
        if (!in.open(QIODevice::ReadOnly)) throw Fel{kalla + " kan inte läsas: " + in.errorString()};
        const QString mal = NyKatalog() + namn;
        int fd = SkapaAgarfil(mal);
        bool tomt = true;  // nothing of the file on this medium yet
        QByteArray block(Blockstorlek, '\0');
        try {
            for (;;) {
                const qint64 n = in.read(block.data(), Blockstorlek);
                if (n < 0) throw Fel{kalla + " kan inte läsas: " + in.errorString()};
                if (n == 0) break;
                qint64 klart = 0;
                while (klart < n) {
                    const qint64 w = SkrivAllt(fd, block.constData() + klart, n - klart);
                    if (w > 0) {
                        klart += w;
                        tomt = false;
                        if (klart == n) break;
                    }
                    const int e = errno;
                    if (!ArFullt(e)) throw Fel{mal + " kan inte skrivas: " + qt_error_string(e)};
                    // Going on replaces the backup on this medium with the new one's first part.
                    fragaOmFullt();
                    ::close(fd);
                    fd = -1;
                    if (tomt) QFile::remove(mal);
                    // The rest starts on the next medium at the first byte not written.
                    if (!tomt) m_logg.poster << TBackupLogg::Post{namn, true};
                    m_logg.sista = false;
                    skrivLogg();
                    lamna();
                    bytMedium();
                    m_logg.poster.clear();
                    m_logg.sista = true;
                    while (!forbered()) fragaOmNyttMedium();
                    fd = SkapaAgarfil(mal);
                    tomt = true;
                }
                QCoreApplication::processEvents();
            }
        } catch (...) {
            if (fd >= 0) ::close(fd);
            QFile::remove(mal);
            throw;
        }
        const bool ok = ::fsync(fd) == 0;
        const int e = errno;
        if (::close(fd) != 0 || !ok) {
            QFile::remove(mal);
            throw Fel{mal + " kan inte skrivas: " + qt_error_string(ok ? errno : e)};
        }
        m_logg.poster << TBackupLogg::Post{namn, false, in.size() == 0};
        skrivLogg();
    }

    // The last medium's final log; the backup replaces the one there.
    void avsluta()
    {
        m_logg.sista = true;
        skrivLogg();
        lamna();
    }

    // A run that does not end leaves the medium's backup as it was.
    void overge()
    {
        QDir(NyKatalog()).removeRecursively();
    }

private:
    QString loggfil() const { return NyKatalog() + NyLogg; }

    // A medium ready for this backup: an earlier whole one put in place, an
    // unfinished one gone, and the log written at full size, so that a
    // medium that fills up can still take its final log in place. False
    // when the medium has no room for the log.
    bool forbered()
    {
        if (!QDir().mkpath(Medium())) throw Fel{"katalogen " + Medium() + " kan inte skapas"};
        FlyttaPaPlats();
        QDir(NyKatalog()).removeRecursively();
        if (!QDir().mkpath(NyKatalog())) throw Fel{"katalogen " + NyKatalog() + " kan inte skapas"};
        const int fd = SkapaAgarfil(loggfil());
        const QByteArray post = PackaBackupLogg(m_logg);
        const qint64 w = SkrivAllt(fd, post.constData(), post.size());
        const int e = errno;
        const bool ok = ::fsync(fd) == 0;
        ::close(fd);
        if (w == post.size() && ok) return true;
        overge();
        if (w >= 0 && ok) return false;
        if (!ArFullt(e)) throw Fel{loggfil() + " kan inte skrivas: " + qt_error_string(e)};
        return false;
    }

    // Over the log's own bytes: no new room is needed on the medium.
    void skrivLogg()
    {
        int fd;
        do {
            fd = ::open(QFile::encodeName(loggfil()).constData(), O_WRONLY | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) throw Fel{loggfil() + " kan inte skrivas: " + qt_error_string(errno)};
        const QByteArray post = PackaBackupLogg(m_logg);
        const bool ok = SkrivAllt(fd, post.constData(), post.size()) == post.size() && ::fsync(fd) == 0;
        const int e = errno;
        ::close(fd);
        if (!ok) throw Fel{loggfil() + " kan inte skrivas: " + qt_error_string(e)};
    }

    // This medium's part is whole: its log is in, and it replaces the old.
    void lamna()
    {
        Flytta(loggfil(), NyKatalog() + BackupLoggNamn);
        FlyttaPaPlats();
        ++m_bytta;
    }

    QString mediumTid() const { return LasLoggfil(Loggfil()).tid; }

    // A medium that still holds this backup's log was not changed: its log
    // and files must stay as they are.
    void bytMedium()
    {
        VisaHel(Text184(), mtInformation, MB_OK);
        while (mediumTid() == m_logg.tid) {
            if (VisaHel("Mediet i " + Medium() + " är inte bytt. " + HamtaText(txVillAvbryta), mtFraga, MB_YESNO) ==
                ID_YES)
                throw Avbrott{};
            VisaHel(Text184(), mtInformation, MB_OK);
        }
    }

    void fragaOmFullt()
    {
        if (VisaHel("Mediet i " + Medium() + " är fullt. " + HamtaText(txVillAvbryta), mtFraga, MB_YESNO) == ID_YES)
            throw Fullt{};
    }

    // A medium with no room for even the log.
    void fragaOmNyttMedium()
    {
        fragaOmFullt();
        VisaHel(Text184(), mtInformation, MB_OK);
    }

    TBackupLogg m_logg;
    int m_bytta = 0;           // media whose backup this run has replaced
};

// A file of the backup fetched whole into the work folder.
struct THamtad {
    QString fil;
    bool tom = false;  // the log says it was written empty
};

// The files of a backup, fetched from its media into the work folder, each
// whole from all its pieces. A medium that follows carries either the first
// medium's time stamp, or a later one of its own and first the file the
// medium before it left unfinished: backups are written both ways.
class Mediumlasare {
public:
    void borja()
    {
        for (;;) {
            m_logg = lasLogg();
            m_tid = m_logg.tid;
            if (!m_tid.isEmpty()) return;
            if (VisaHel("Mediet i " + Medium() + " har ingen säkerhetskopia. " + HamtaText(txVillAvbryta), mtFraga,
                        MB_YESNO) == ID_YES)
                throw Avbrott{};
            VisaHel(Text184(), mtInformation, MB_OK);
        }
    }

    // Every file every medium's log lists, by its name in lower case. A log
    // that marks empty files (flag 2) says so in `tommaMarkta`.
    QHash<QString, THamtad> hamtaAlla(const std::function<void(const QString &)> &visaFil, bool &tommaMarkta)
    {
        QHash<QString, THamtad> filer;
        tommaMarkta = false;
        QString pagaende;  // the file the medium before left unfinished
        for (;;) {
            for (qsizetype i = 0; i < m_logg.poster.size(); ++i) {
                if (Avbryt) throw Avbrott{};
                const TBackupLogg::Post &p = m_logg.poster[i];
                if (p.namn.contains(u'/') || p.namn == u"." || p.namn == u"..")
                    throw Fel{"loggen i " + Medium() + " namnger filen \"" + p.namn + "\", som ingen säkerhetskopia har"};
                const QString nyckel = p.namn.toLower();
                const bool ny = pagaende.isEmpty();
                if (!ny && (i != 0 || nyckel != pagaende.toLower()))
                    throw Fel{"fortsättningen av " + pagaende + " finns inte först på mediet i " + Medium()};
                if (ny && filer.contains(nyckel)) throw Fel{p.namn + " står två gånger i säkerhetskopians loggar"};
                if (p.fortsatter && i != m_logg.poster.size() - 1)
                    throw Fel{"loggen i " + Medium() + " säger att " + p.namn + " fortsätter på nästa medium, men den är inte sist"};
                if (!QFileInfo(Mediumfil(p.namn)).isFile())
                    throw Fel{p.namn + " står i loggen men finns inte i " + Medium()};
                tommaMarkta = tommaMarkta || p.tom;
                if (visaFil) visaFil(p.namn);
                lagg(Mediumfil(p.namn), Arbetskatalog() + p.namn, ny);
                if (ny) filer.insert(nyckel, {Arbetskatalog() + p.namn, p.tom});
                pagaende = p.fortsatter ? p.namn : QString();
            }
            if (m_logg.sista) {
                if (!pagaende.isEmpty())
                    throw Fel{"fortsättningen av " + pagaende + " saknas: mediet i " + Medium() + " är säkerhetskopians sista"};
                return filer;
            }
            nastaMedium();
        }
    }

private:
    static TBackupLogg lasLogg() { return LasLoggfil(Loggfil()); }

    static bool Lika(const TBackupLogg &a, const TBackupLogg &b)
    {
        if (a.sista != b.sista || a.tid != b.tid || a.poster.size() != b.poster.size()) return false;
        for (qsizetype i = 0; i < a.poster.size(); ++i)
            if (a.poster[i].namn != b.poster[i].namn || a.poster[i].fortsatter != b.poster[i].fortsatter) return false;
        return true;
    }

    // Whether `ny` is the medium that follows the one read last.
    bool foljer(const TBackupLogg &ny) const
    {
        if (ny.tid.isEmpty()) return false;
        if (ny.tid == m_tid) return true;
        if (ny.tid <= m_logg.tid || m_logg.poster.isEmpty() || ny.poster.isEmpty()) return false;
        const TBackupLogg::Post &sist = m_logg.poster.last();
        return sist.fortsatter && ny.poster.first().namn.compare(sist.namn, Qt::CaseInsensitive) == 0;
    }

    // Asks for the next medium until one that follows is put in, or the
    // clerk cancels; the same medium again is said as such, never read twice.
    void nastaMedium()
    {
        for (;;) {
            VisaHel(Text184(), mtInformation, MB_OK);
            const TBackupLogg logg = lasLogg();
            QString varfor;
            if (Lika(logg, m_logg))
                varfor = "Mediet i " + Medium() + " är inte bytt.";
            else if (foljer(logg)) {
                m_logg = logg;
                return;
            } else if (logg.tid.isEmpty())
                varfor = "Mediet i " + Medium() + " har ingen säkerhetskopia.";
            else
                varfor = "Mediet i " + Medium() + " hör till en annan säkerhetskopia (" + logg.tid + ", inte " + m_tid + ").";
            if (VisaHel(varfor + " " + HamtaText(txVillAvbryta), mtFraga, MB_YESNO) == ID_YES) throw Avbrott{};
        }
    }

    static void lagg(const QString &kalla, const QString &ut, bool ny)
    {
        QFile in(kalla);
        if (!in.open(QIODevice::ReadOnly)) throw Fel{kalla + " kan inte läsas: " + in.errorString()};
        int fd;
        if (ny) {
            fd = SkapaAgarfil(ut);
        } else {
            do {
                fd = ::open(QFile::encodeName(ut).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
            } while (fd < 0 && errno == EINTR);
            if (fd < 0) throw Fel{ut + " kan inte skrivas: " + qt_error_string(errno)};
        }
        QByteArray block(Blockstorlek, '\0');
        for (;;) {
            const qint64 n = in.read(block.data(), Blockstorlek);
            if (n < 0 || (n > 0 && SkrivAllt(fd, block.constData(), n) != n)) {
                const int e = errno;
                ::close(fd);
                if (n < 0) throw Fel{kalla + ": " + in.errorString()};
                throw Fel{ArFullt(e) ? "det finns inte plats i arbetskatalogen " + Arbetskatalog() + " (disken är full)"
                                     : ut + ": " + qt_error_string(e)};
            }
            if (n == 0) break;
            QCoreApplication::processEvents();
        }
        ::close(fd);
    }

    TBackupLogg m_logg;  // the medium in the drive
    QString m_tid;       // the first medium's time stamp
};

// An extra file goes beside the old one and replaces it by a rename.
void SkrivExtrafil(const QString &kalla, const QString &mal)
{
    QFile in(kalla);
    if (!in.open(QIODevice::ReadOnly)) throw Fel{kalla + " kan inte läsas: " + in.errorString()};
    QSaveFile ut(mal);
    if (!ut.open(QIODevice::WriteOnly) || ut.write(in.readAll()) != in.size() || !ut.commit())
        throw Fel{mal + " kan inte skrivas: " + ut.errorString()};
}

// What this run keeps in memory of the restored files is read again.
void LasInstallningarIgen()
{
    LasSkrivComGlo(lsLas);
    LaddaKopplingar();
    LasSkrivUtskriftsformat(lsLas, UtskriftsFormat);
    StangTexter();
    OppnaTexter();
}

// The mark of a restore under way names the tables it has restored, and
// its last line says when the files are back too: until it is gone, the
// tables may be part backup, part today.
const QString FilerAterlasta = QStringLiteral("*filer*");

void SkrivMarke(const QString &start, const QStringList &aterlasta)
{
    if (!SkrivAnsiRader(HamtaKatalog(kgGlobala) + AterlasningsMarke, QStringList{start} + aterlasta))
        throw Fel{"märket " + AterlasningsMarke + " kan inte skrivas i " + HamtaKatalog(kgGlobala)};
}

QString Tabellrad(int tabell, qint64 antal)
{
    return Kortnamn(tabell).leftJustified(14) + QString::number(antal);
}

// The tables are tried here, beside their files on the same disk.
QString Provkatalog()
{
    return HamtaKatalog(kgGlobala) + "aterlasning/";
}

// What a restore puts in place once all of it is checked.
struct TAterlasning {
    QList<int> tabeller;
    QList<std::pair<TExtrafil, QString>> filer;  // each file and its work-folder copy
    QStringList saknas;                          // what the backup lacks, the clerk going on without it
};

// Whether the clerk goes on without `namn`, which the backup lacks.
void FragaOmSaknad(const QString &namn, TAterlasning &a)
{
    if (VisaHel(namn + " " + HamtaText(709) + ". " + HamtaText(txVillAvbryta), mtFraga, MB_YESNO) == ID_YES)
        throw Avbrott{};
    a.saknas << namn;
}

// Fetches every file of the backup into the work folder, tries every dump
// beside its table, and finds every file that goes back; changes nothing.
TAterlasning Forbered(const std::function<void(const QString &)> &visaFil)
{
    TAterlasning a;
    const bool medLogg = QFileInfo(Loggfil()).isFile();
    QHash<QString, THamtad> filer;
    bool tommaMarkta = false;
    if (medLogg) {
        Mediumlasare lasare;
        lasare.borja();
        filer = lasare.hamtaAlla(visaFil, tommaMarkta);
    } else {
        // A backup without a log is of the older kind: two media, the second
        // from the arrivals on, and no texts.
        const auto hamta = [&](const QString &namn) {
            if (Avbryt) throw Avbrott{};
            if (!QFileInfo(Medium() + namn).isFile()) return;
            visaFil(namn);
            KopieraFil(Medium() + namn, Arbetskatalog() + namn);
            filer.insert(namn.toLower(), {Arbetskatalog() + namn, false});
        };
        for (int nr = 1; nr <= AntalTabeller; ++nr) {
            if (nr == tbAnKom) VisaHel(Text184(), mtInformation, MB_OK);
            if (nr != tbTexter) hamta(DumpNamn(nr));
        }
        for (const TExtrafil &e : FastaExtrafiler())
            if (e.namn != u"texters.dat") hamta(e.namn);
        for (const QString &namn : Rapportfiler(Medium())) hamta(namn);
    }

    QDir(Provkatalog()).removeRecursively();
    if (!QDir().mkpath(Provkatalog())) throw Fel{"katalogen " + Provkatalog() + " kan inte skapas"};
    for (int nr = 1; nr <= AntalTabeller; ++nr) {
        if (Avbryt) throw Avbrott{};
        if (!medLogg && nr == tbTexter) continue;
        const QString namn = DumpNamn(nr);
        const auto f = filer.constFind(namn.toLower());
        if (f == filer.constEnd()) {
            // The older backups without a log had no tables after the responsible persons.
            if (nr <= tbAnsvar || medLogg) FragaOmSaknad(namn, a);
            continue;
        }
        // A log that marks the empty tables' dumps vouches for every dump of no bytes.
        if (tommaMarkta && !f->tom && QFileInfo(f->fil).size() == 0)
            throw DumpFel{namn, 1, "dumpen är tom (0 byte) men loggen säger inte att tabellen var tom"};
        visaFil(namn);
        ProvaDump(nr, f->fil, Provkatalog(), Fortsatt);
        a.tabeller << nr;
    }
    for (const TExtrafil &e : FastaExtrafiler()) {
        if (!medLogg && e.namn == u"texters.dat") continue;
        const auto f = filer.constFind(e.namn.toLower());
        if (f != filer.constEnd())
            a.filer.append({e, f->fil});
        else if (medLogg && e.alltid)
            FragaOmSaknad(e.namn, a);
    }
    QList<std::pair<qint64, QString>> rapporter;
    for (const THamtad &f : filer) {
        const QString namn = QFileInfo(f.fil).fileName();
        if (ArRapportfil(namn)) rapporter.append({namn.mid(4, namn.size() - 8).toLongLong(), namn});
    }
    std::sort(rapporter.begin(), rapporter.end());
    for (const auto &r : rapporter) a.filer.append({TExtrafil{r.second, kgGlobala}, Arbetskatalog() + r.second});
    return a;
}

// Takes the locks of every table the restore changes, or none.
void SparraAlla(const QList<int> &tabeller, QList<int> &sparrade)
{
    for (int nr : tabeller) {
        if (!SparraTabell(nr, spSparra)) throw Fel{"tabellen " + Kortnamn(nr) + " kunde inte låsas"};
        sparrade << nr;
    }
}

void FrigorAlla(QList<int> &sparrade)
{
    for (int nr : sparrade)
        if (fmDBAnrop->harSparr[nr]) SparraTabell(nr, spFrigor);
    sparrade.clear();
}

QString Lista(const QStringList &namn)
{
    return namn.isEmpty() ? QString("inga") : namn.join(", ");
}

}  // namespace

QString Kortnamn(int tabell)
{
    return tabell >= 1 && tabell <= AntalTabeller ? QString::fromLatin1(Kortnamnen[tabell]) : QString();
}

QList<TExtrafil> FastaExtrafiler()
{
    QList<TExtrafil> filer{{"register.dat", kgGlobala, true}, {"regkoppl.dat", kgGlobala, true},
                           {"small.dat", kgGlobala, true},    {"comglo.dat", kgGlobala, true},
                           {"utskform.dat", kgLokala, true},  {"texters.dat", kgLokala, true},
                           {"krav1.frm", kgGlobala}};
    for (int i = 1; i <= 5; ++i) filer.append({QString("cirk%1.frm").arg(i), kgGlobala});
    for (int i = 1; i <= 10; ++i) filer.append({QString("rekl%1.frm").arg(i), kgGlobala});
    return filer;
}

bool ArRapportfil(const QString &namn)
{
    static const QRegularExpression monster(QStringLiteral("^rapp[0-9]+\\.frm$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return monster.match(namn).hasMatch();
}

QStringList Rapportfiler(const QString &katalog)
{
    QList<std::pair<qint64, QString>> filer;
    for (const QString &namn : QDir(katalog).entryList(QDir::Files))
        if (ArRapportfil(namn)) filer.append({namn.mid(4, namn.size() - 8).toLongLong(), namn});
    std::sort(filer.begin(), filer.end());
    QStringList namn;
    for (const auto &f : filer) namn << f.second;
    return namn;
}

QList<TExtrafil> Extrafiler()
{
    QList<TExtrafil> filer = FastaExtrafiler();
    for (const QString &namn : Rapportfiler(HamtaKatalog(kgGlobala))) filer.append({namn, kgGlobala});
    return filer;
}

QString AvbrutenAterlasning()
{
    bool ok = false;
    const QStringList rader = LasAnsiRader(HamtaKatalog(kgGlobala) + AterlasningsMarke, &ok);
    if (!ok) return {};
    QStringList aterlasta, inte;
    for (int nr = 1; nr <= AntalTabeller; ++nr) (rader.contains(Kortnamn(nr)) ? aterlasta : inte) << Kortnamn(nr);
    const QString tid = rader.value(0);
    QString text = "En återläsning av säkerhetskopian";
    if (tid.size() == 14)
        text += " (påbörjad " + tid.left(4) + "-" + tid.mid(4, 2) + "-" + tid.mid(6, 2) + " " + tid.mid(8, 2) + ":" +
                tid.mid(10, 2) + ")";
    // The files come after the last table; a run that put them back went on without part of the backup.
    if (rader.contains(FilerAterlasta))
        return text + " blev inte fullständig: säkerhetskopian saknade delar. Återlästa tabeller: " + Lista(aterlasta) +
               ". Inte återlästa: " + Lista(inte) + ". Kör återläsningen igen från en hel säkerhetskopia.";
    inte << "inställnings- och mallfilerna";
    return text + " avslutades inte. Återlästa tabeller: " + Lista(aterlasta) + ". Inte återlästa: " + Lista(inte) +
           ". Kör återläsningen igen.";
}

QByteArray PackaBackupLogg(const TBackupLogg &logg)
{
    FastPost p(BackupLoggStorlek);
    p.sattByte(0, logg.sista ? 1 : 0);
    p.sattText(1, 14, logg.tid);
    p.sattHeltal(16, 1);
    for (int i = 0; i < logg.poster.size() && i < BackupLoggPoster; ++i) {
        p.sattText(20 + 14 * i, NamnKapacitet, logg.poster[i].namn);
        p.sattByte(20 + 14 * i + 13, logg.poster[i].fortsatter ? 1 : logg.poster[i].tom ? 2 : 0);
    }
    return p.bytes();
}

TBackupLogg PackaUppBackupLogg(const QByteArray &post)
{
    const FastPost p(post.left(BackupLoggStorlek).leftJustified(BackupLoggStorlek, '\0'));
    TBackupLogg logg;
    logg.sista = p.byte(0) == 1;
    logg.tid = p.text(1, 14);
    for (int i = 0; i < BackupLoggPoster; ++i) {
        const QString namn = p.text(20 + 14 * i, NamnKapacitet);
        if (namn.isEmpty()) continue;
        const int flagga = p.byte(20 + 14 * i + 13);
        logg.poster << TBackupLogg::Post{namn, flagga == 1, flagga == 2};
    }
    return logg;
}

QString Arbetskatalog()
{
    return HamtaKatalog(kgLokala) + "temp/";
}

Kopieringsutfall Sakerhetskopiera(const TKopieringsvy &vy, const QDateTime &start)
{
    Avbryt = false;
    const auto visaFil = [&](const QString &t) {
        if (vy.visaFil) vy.visaFil(t);
    };
    QString orsak;
    bool avbruten = false, fullt = false;
    int bytta = 0;
    try {
        GorArbetskatalog();
        Mediumskrivare medium(start.toString("yyyyMMddHHmmss"));
        try {
            medium.borja();
            for (int nr = 1; nr <= AntalTabeller; ++nr) {
                if (Avbryt) throw Avbrott{};
                const QString namn = DumpNamn(nr);
                visaFil(namn);
                const qint64 antal = DumpaTabell(nr, Arbetskatalog() + namn, Fortsatt);
                if (antal < 0) throw Avbrott{};
                if (vy.listaTabell) vy.listaTabell(Tabellrad(nr, antal));
                medium.kopiera(Arbetskatalog() + namn, namn);
                QFile::remove(Arbetskatalog() + namn);
            }
            for (const TExtrafil &e : Extrafiler()) {
                if (Avbryt) throw Avbrott{};
                const QString kalla = HamtaKatalog(e.katalog) + e.namn;
                if (!QFileInfo(kalla).isFile()) continue;
                visaFil(e.namn);
                const QString kopia = Arbetskatalog() + e.namn;
                KopieraFil(kalla, kopia);
                medium.kopiera(kopia, e.namn);
                QFile::remove(kopia);
            }
            medium.avsluta();
        } catch (...) {
            bytta = medium.bytta();
            medium.overge();
            throw;
        }
    } catch (const Avbrott &) {
        avbruten = true;
    } catch (const Fullt &) {
        fullt = true;
    } catch (const Fel &f) {
        orsak = f.orsak;
    } catch (const DumpFel &d) {
        orsak = d.fil + ": " + d.orsak;
    } catch (const TabellFel &e) {
        orsak = e.fil + ": " + e.meddelande;
    }
    TaBortArbetskatalog();
    visaFil({});
    // What the medium in the drive holds now.
    const QString kvar = bytta == 0 ? " Den säkerhetskopia som redan fanns i " + Medium() + " är kvar som den var."
                                    : " Mediet i " + Medium() + " har kvar den säkerhetskopia som fanns där.";
    if (avbruten || fullt) {
        VisaHel(QString(fullt ? "Säkerhetskopieringen avbröts: mediet i " + Medium() + " är fullt. "
                              : "Säkerhetskopieringen avbröts. ") +
                    "Den nya säkerhetskopian är inte fullständig." + kvar,
                mtVarning, MB_OK);
        return Kopieringsutfall::Avbruten;
    }
    if (!orsak.isEmpty()) {
        VisaFelruta("Säkerhetskopieringen misslyckades och är inte fullständig: " + orsak + "." + kvar);
        return Kopieringsutfall::Misslyckad;
    }
    Meddelande(HamtaText(167), mtInformation, MB_OK);
    return Kopieringsutfall::Klar;
}

Kopieringsutfall Aterlas(const TKopieringsvy &vy)
{
    if (!HarBehorighet(rtArbete, true) || !HarBehorighet(rtAdministration, true)) return Kopieringsutfall::Misslyckad;
    Avbryt = false;
    const auto visaFil = [&](const QString &t) {
        if (vy.visaFil) vy.visaFil(t);
    };
    QString orsak;
    bool avbruten = false;
    TAterlasning a;
    // First all of it is fetched and checked: nothing changes until it is whole.
    try {
        GorArbetskatalog();
        a = Forbered(visaFil);
    } catch (const Avbrott &) {
        avbruten = true;
    } catch (const Fel &f) {
        orsak = f.orsak;
    } catch (const DumpFel &d) {
        if (d.orsak.isEmpty())
            avbruten = true;
        else
            orsak = d.rad > 0 ? QString("%1 rad %2: %3").arg(d.fil).arg(d.rad).arg(d.orsak) : d.fil + ": " + d.orsak;
    } catch (const TabellFel &e) {
        orsak = e.fil + ": " + e.meddelande;
    }
    if (avbruten || !orsak.isEmpty()) {
        TaBortArbetskatalog();
        QDir(Provkatalog()).removeRecursively();
        visaFil({});
        const QString orort = " Ingen tabell och ingen fil har ändrats.";
        if (avbruten) {
            VisaHel("Återläsningen avbröts." + orort, mtVarning, MB_OK);
            return Kopieringsutfall::Avbruten;
        }
        VisaFelruta("Återläsningen avbröts: " + orsak + "." + orort);
        return Kopieringsutfall::Misslyckad;
    }

    // Then every table and file goes in; a cancel would only leave a mix.
    QStringList aterlasta;
    QList<int> sparrade;
    bool andrad = false;
    const QString marke = HamtaKatalog(kgGlobala) + AterlasningsMarke;
    const bool tidigareMarke = QFileInfo::exists(marke);  // an earlier restore was left unfinished
    try {
        SparraAlla(a.tabeller, sparrade);
        const QString start = QDateTime::currentDateTime().toString("yyyyMMddHHmmss");
        SkrivMarke(start, aterlasta);
        andrad = true;
        for (int nr : a.tabeller) {
            visaFil(DumpNamn(nr));
            if (nr == tbTexter) StangTexter();
            qint64 antal;
            try {
                antal = SattInProvad(nr, Provkatalog());
            } catch (...) {
                if (nr == tbTexter) OppnaTexter();
                throw;
            }
            if (nr == tbTexter) OppnaTexter();
            aterlasta << Kortnamn(nr);
            SkrivMarke(start, aterlasta);
            if (vy.listaTabell) vy.listaTabell(Tabellrad(nr, antal));
            QCoreApplication::processEvents();
        }
        for (const auto &[e, fil] : a.filer) {
            visaFil(e.namn);
            SkrivExtrafil(fil, HamtaKatalog(e.katalog) + e.namn);
        }
        if (a.saknas.isEmpty())
            QFile::remove(marke);
        else
            SkrivMarke(start, aterlasta + QStringList{FilerAterlasta});
    } catch (const Fel &f) {
        orsak = f.orsak;
    } catch (const DumpFel &d) {
        orsak = d.fil + ": " + d.orsak;
    } catch (const TabellFel &e) {
        orsak = e.fil + ": " + e.meddelande;
    }
    // A run that changed no table leaves nothing mixed to warn of.
    if (!orsak.isEmpty() && aterlasta.isEmpty() && !tidigareMarke) {
        QFile::remove(marke);
        andrad = false;
    }
    FrigorAlla(sparrade);
    TaBortArbetskatalog();
    QDir(Provkatalog()).removeRecursively();
    if (andrad) LasInstallningarIgen();
    visaFil({});
    QStringList inte;
    for (int nr = 1; nr <= AntalTabeller; ++nr)
        if (!aterlasta.contains(Kortnamn(nr)) && a.tabeller.contains(nr)) inte << Kortnamn(nr);
    if (!orsak.isEmpty()) {
        if (!andrad) {
            VisaFelruta("Återläsningen avbröts: " + orsak + ". Ingen tabell och ingen fil har ändrats.");
        } else {
            VisaFelruta("Återläsningen avbröts: " + orsak + ". Återlästa tabeller: " + Lista(aterlasta) +
                        ". Tabeller som inte återlästes: " + Lista(inte) + ". Kör återläsningen igen.");
        }
        return Kopieringsutfall::Misslyckad;
    }
    if (!a.saknas.isEmpty()) {
        VisaHel("Återläsningen är inte fullständig: säkerhetskopian saknar " + a.saknas.join(", ") +
                    ". Det som saknas är kvar som det var; allt annat är återläst.",
                mtVarning, MB_OK);
        return Kopieringsutfall::Ofullstandig;
    }
    VisaHel("Återläsningen är klar.", mtInformation, MB_OK);
    return Kopieringsutfall::Klar;
}

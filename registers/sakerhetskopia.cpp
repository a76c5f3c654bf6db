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
#include <QSet>
#include <algorithm>
#include <cerrno>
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

// Emptied at the start of a run, so nothing of an earlier run is ever loaded.
void GorArbetskatalog()
{
    QDir d(Arbetskatalog());
    if (d.exists() && !d.removeRecursively()) throw Fel{"arbetskatalogen " + Arbetskatalog() + " kan inte tömmas"};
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

// Writes the backup to the media and keeps each medium's log.
class Mediumskrivare {
public:
    explicit Mediumskrivare(const QString &tid)
    {
        m_logg.tid = tid;
    }

    // The log is written first, at full size, so a medium that fills up can
    // still take its final log in place.
    void borja()
    {
        if (!QDir().mkpath(Medium())) throw Fel{"katalogen " + Medium() + " kan inte skapas"};
        while (!skapaLogg()) fragaOmNyttMedium();
    }

    void kopiera(const QString &kalla, const QString &namn)
    {
        if (m_logg.poster.size() >= BackupLoggPoster) throw Fel{"loggen rymmer inte fler filer än 200"};
        QFile in(kalla);
        if (!in.open(QIODevice::ReadOnly)) throw Fel{kalla + " kan inte läsas: " + in.errorString()};
        const QString mal = Medium() + namn;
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
                        m_nyttMedium = false;
                        if (klart == n) break;
                    }
                    const int e = errno;
                    if (!ArFullt(e)) throw Fel{mal + " kan inte skrivas: " + qt_error_string(e)};
                    ::close(fd);
                    fd = -1;
                    if (tomt) QFile::remove(mal);
                    // The rest starts on the next medium at the first byte not written.
                    if (!tomt) m_logg.poster << TBackupLogg::Post{namn, true};
                    m_logg.sista = false;
                    skrivLogg();
                    bytMedium();
                    m_logg.poster.clear();
                    m_logg.sista = true;
                    while (!skapaLogg()) fragaOmNyttMedium();
                    m_nyttMedium = true;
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

    // The last medium's final log.
    void avsluta()
    {
        m_logg.sista = true;
        skrivLogg();
    }

private:
    QString loggfil() const { return Medium() + BackupLoggNamn; }

    bool skapaLogg()
    {
        const int fd = SkapaAgarfil(loggfil());
        const QByteArray post = PackaBackupLogg(m_logg);
        const qint64 w = SkrivAllt(fd, post.constData(), post.size());
        const int e = errno;
        const bool ok = ::fsync(fd) == 0;
        ::close(fd);
        if (w == post.size() && ok) return true;
        QFile::remove(loggfil());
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

    QString mediumTid() const
    {
        QFile f(loggfil());
        if (!f.open(QIODevice::ReadOnly)) return {};
        return PackaUppBackupLogg(f.read(BackupLoggStorlek)).tid;
    }

    // A medium that still holds this backup's log was not changed: its log
    // and files must stay as they are.
    void bytMedium()
    {
        if (m_nyttMedium)
            fragaOmNyttMedium();
        else
            VisaHel(Text184(), mtInformation, MB_OK);
        while (mediumTid() == m_logg.tid) {
            if (VisaHel("Mediet i " + Medium() + " är inte bytt. " + HamtaText(txVillAvbryta), mtFraga, MB_YESNO) ==
                ID_YES)
                throw Avbrott{};
            VisaHel(Text184(), mtInformation, MB_OK);
        }
    }

    // A medium with no room for even the log or the first block.
    void fragaOmNyttMedium()
    {
        if (VisaHel("Mediet i " + Medium() + " är fullt. " + HamtaText(txVillAvbryta), mtFraga, MB_YESNO) == ID_YES)
            throw Avbrott{};
        VisaHel(Text184(), mtInformation, MB_OK);
    }

    TBackupLogg m_logg;
    bool m_nyttMedium = true;  // nothing of any file on this medium yet
};

// Fetches the files of a backup from its media into the work folder. A
// medium that follows carries either the first medium's time stamp, or a
// later one of its own and first the file the medium before it left
// unfinished: backups are written both ways.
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

    // The work-folder copy of `namn`, made anew; empty when the backup has no
    // such file. `tom` tells whether the log says the file was written empty.
    QString hamta(const QString &namn, bool *tom = nullptr)
    {
        const QString ut = Arbetskatalog() + namn;
        bool forstaBiten = true;
        for (;;) {
            const TBackupLogg::Post *post = nullptr;
            for (const TBackupLogg::Post &p : m_logg.poster)
                if (p.namn.compare(namn, Qt::CaseInsensitive) == 0) post = &p;
            if (post) {
                const bool fortsatter = post->fortsatter;
                if (tom) *tom = post->tom && forstaBiten;
                lagg(Medium() + namn, ut, forstaBiten);
                forstaBiten = false;
                m_hamtade.insert(namn.toLower());
                if (!fortsatter) return ut;
            } else if (!forstaBiten) {
                throw Fel{"fortsättningen av " + namn + " finns inte på mediet i " + Medium()};
            } else if (m_logg.sista) {
                return {};
            }
            nastaMedium();
        }
    }

    // Fetches every file of this medium and the following ones whose name
    // `valj` takes and that was not fetched yet; `klar` gets each copy.
    void hamtaOvriga(const std::function<bool(const QString &)> &valj,
                     const std::function<void(const QString &, const QString &)> &klar)
    {
        for (;;) {
            QString namn;
            for (const TBackupLogg::Post &p : m_logg.poster)
                if (valj(p.namn) && !m_hamtade.contains(p.namn.toLower())) {
                    namn = p.namn;
                    break;
                }
            if (!namn.isEmpty()) {
                klar(namn, hamta(namn));
                continue;
            }
            if (m_logg.sista) return;
            nastaMedium();
        }
    }

private:
    TBackupLogg lasLogg() const
    {
        QFile f(Medium() + BackupLoggNamn);
        if (!f.open(QIODevice::ReadOnly)) return {false, {}, {}};
        const QByteArray b = f.read(BackupLoggStorlek);
        if (b.size() != BackupLoggStorlek) return {false, {}, {}};
        return PackaUppBackupLogg(b);
    }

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
                const QString orsak = n < 0 ? in.errorString() : qt_error_string(errno);
                ::close(fd);
                throw Fel{(n < 0 ? kalla : ut) + ": " + orsak};
            }
            if (n == 0) break;
            QCoreApplication::processEvents();
        }
        ::close(fd);
    }

    TBackupLogg m_logg;  // the medium in the drive
    QString m_tid;       // the first medium's time stamp
    QSet<QString> m_hamtade;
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

// The mark of a restore under way names the tables it has restored: until
// it is gone, the tables may be part backup, part today.
void SkrivMarke(const QString &start, const QStringList &aterlasta)
{
    if (!SkrivAnsiRader(HamtaKatalog(kgGlobala) + AterlasningsMarke, QStringList{start} + aterlasta))
        throw Fel{"märket " + AterlasningsMarke + " kan inte skrivas i " + HamtaKatalog(kgGlobala)};
}

QString Tabellrad(int tabell, qint64 antal)
{
    return Kortnamn(tabell).leftJustified(14) + QString::number(antal);
}

}  // namespace

QString Kortnamn(int tabell)
{
    return tabell >= 1 && tabell <= AntalTabeller ? QString::fromLatin1(Kortnamnen[tabell]) : QString();
}

QList<TExtrafil> FastaExtrafiler()
{
    QList<TExtrafil> filer{{"register.dat", kgGlobala}, {"regkoppl.dat", kgGlobala}, {"small.dat", kgGlobala},
                           {"comglo.dat", kgGlobala},   {"utskform.dat", kgLokala}, {"texters.dat", kgLokala},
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
    // The files come after the last table.
    inte << "inställnings- och mallfilerna";
    text += " avslutades inte. Återlästa tabeller: " + (aterlasta.isEmpty() ? QString("inga") : aterlasta.join(", ")) +
            ". Inte återlästa: " + inte.join(", ") + ". Kör återläsningen igen.";
    return text;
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
    bool avbruten = false;
    try {
        GorArbetskatalog();
        Mediumskrivare medium(start.toString("yyyyMMddHHmmss"));
        medium.borja();
        try {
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
                QFile::remove(kopia);
                if (!QFile::copy(kalla, kopia)) throw Fel{kalla + " kan inte kopieras till " + Arbetskatalog()};
                QFile::setPermissions(kopia, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
                medium.kopiera(kopia, e.namn);
                QFile::remove(kopia);
            }
        } catch (...) {
            medium.avsluta();
            throw;
        }
        medium.avsluta();
    } catch (const Avbrott &) {
        avbruten = true;
    } catch (const Fel &f) {
        orsak = f.orsak;
    } catch (const DumpFel &d) {
        orsak = d.fil + ": " + d.orsak;
    } catch (const TabellFel &e) {
        orsak = e.fil + ": " + e.meddelande;
    }
    TaBortArbetskatalog();
    visaFil({});
    if (avbruten) {
        VisaHel("Säkerhetskopieringen avbröts och är inte fullständig.", mtVarning, MB_OK);
        return Kopieringsutfall::Avbruten;
    }
    if (!orsak.isEmpty()) {
        VisaFelruta("Säkerhetskopieringen misslyckades och är inte fullständig: " + orsak);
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
    QStringList ejAterlasta, aterlasta;
    bool tidigareMarke = false;  // an earlier restore was left unfinished
    int aktuell = 1;  // the first table this run has not finished
    QString orsak;
    bool avbruten = false;
    try {
        GorArbetskatalog();
        const bool medLogg = QFileInfo(Medium() + BackupLoggNamn).isFile();
        Mediumlasare lasare;
        if (medLogg) lasare.borja();
        const QString start = QDateTime::currentDateTime().toString("yyyyMMddHHmmss");
        tidigareMarke = QFileInfo::exists(HamtaKatalog(kgGlobala) + AterlasningsMarke);
        SkrivMarke(start, aterlasta);
        for (; aktuell <= AntalTabeller; ++aktuell) {
            const int nr = aktuell;
            if (Avbryt) throw Avbrott{};
            const QString namn = DumpNamn(nr);
            // Backups without a log are of the older kind: their texts are not loaded.
            if (!medLogg && nr == tbTexter) continue;
            if (!medLogg && nr == tbAnKom) VisaHel(Text184(), mtInformation, MB_OK);
            visaFil(namn);
            QString fil;
            bool tom = false;
            if (medLogg)
                fil = lasare.hamta(namn, &tom);
            else if (QFileInfo(Medium() + namn).isFile())
                fil = Medium() + namn;
            if (fil.isEmpty()) {
                if ((nr <= tbAnsvar || medLogg) &&
                    VisaHel(namn + " " + HamtaText(709) + ". " + HamtaText(txVillAvbryta), mtFraga, MB_YESNO) == ID_YES)
                    throw Avbrott{};
                ejAterlasta << Kortnamn(nr);
                continue;
            }
            if (nr == tbTexter) StangTexter();
            // The lock alone, without opening: a table file of an older shape does not open.
            if (!SparraTabell(nr, spSparra)) {
                if (nr == tbTexter) OppnaTexter();
                throw Fel{"tabellen " + Kortnamn(nr) + " kunde inte låsas"};
            }
            qint64 antal = 0;
            try {
                antal = LasInDump(nr, fil, Fortsatt, tom);
            } catch (...) {
                if (fmDBAnrop->harSparr[nr]) SparraTabell(nr, spFrigor);
                if (nr == tbTexter) OppnaTexter();
                throw;
            }
            if (fmDBAnrop->harSparr[nr]) SparraTabell(nr, spFrigor);
            if (nr == tbTexter) OppnaTexter();
            if (medLogg) QFile::remove(fil);
            aterlasta << Kortnamn(nr);
            SkrivMarke(start, aterlasta);
            if (vy.listaTabell) vy.listaTabell(Tabellrad(nr, antal));
        }
        const auto lagg = [&](const QString &namn, const QString &fil, int katalog) {
            if (Avbryt) throw Avbrott{};
            if (fil.isEmpty()) return;
            visaFil(namn);
            SkrivExtrafil(fil, HamtaKatalog(katalog) + namn);
        };
        for (const TExtrafil &e : FastaExtrafiler()) {
            if (Avbryt) throw Avbrott{};
            if (!medLogg && e.namn == u"texters.dat") continue;
            QString fil;
            if (medLogg)
                fil = lasare.hamta(e.namn);
            else if (QFileInfo(Medium() + e.namn).isFile())
                fil = Medium() + e.namn;
            lagg(e.namn, fil, e.katalog);
        }
        // Every report the backup holds, whatever its number.
        if (medLogg)
            lasare.hamtaOvriga(ArRapportfil, [&](const QString &namn, const QString &fil) { lagg(namn, fil, kgGlobala); });
        else
            for (const QString &namn : Rapportfiler(Medium())) lagg(namn, Medium() + namn, kgGlobala);
        QFile::remove(HamtaKatalog(kgGlobala) + AterlasningsMarke);
    } catch (const Avbrott &) {
        avbruten = true;
    } catch (const Fel &f) {
        orsak = f.orsak;
    } catch (const DumpFel &d) {
        if (d.orsak.isEmpty())
            avbruten = true;
        else
            orsak = QString("%1 rad %2: %3").arg(d.fil).arg(d.rad).arg(d.orsak);
    } catch (const TabellFel &e) {
        orsak = e.fil + ": " + e.meddelande;
    }
    TaBortArbetskatalog();
    LasInstallningarIgen();
    visaFil({});
    if (!avbruten && orsak.isEmpty()) {
        VisaHel("Återläsningen är klar.", mtInformation, MB_OK);
        return Kopieringsutfall::Klar;
    }
    // A run that changed no table leaves nothing mixed to warn of.
    if (aterlasta.isEmpty() && !tidigareMarke) QFile::remove(HamtaKatalog(kgGlobala) + AterlasningsMarke);
    for (int nr = aktuell; nr <= AntalTabeller; ++nr) ejAterlasta << Kortnamn(nr);
    const QString lista = ejAterlasta.isEmpty() ? QString() : " Tabeller som inte återlästes: " + ejAterlasta.join(", ") + ".";
    if (avbruten) {
        VisaHel("Återläsningen avbröts." + lista, mtVarning, MB_OK);
        return Kopieringsutfall::Avbruten;
    }
    VisaFelruta("Återläsningen avbröts: " + orsak + "." + lista);
    return Kopieringsutfall::Misslyckad;
}

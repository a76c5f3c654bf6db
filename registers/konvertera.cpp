/*
 * Brings an installation's files up to the current layouts at start. Old fixed-size settings files
 * are read as little-endian streams and rebuilt as current records; each original is first kept as
 * a verified ".old" copy, and the file is then replaced in one step. Text patch files update the
 * texts table in one transaction and are renamed away afterwards, so each applies once. Tables
 * with an older column layout are rebuilt through a raw SQLite connection in a work directory,
 * backed up, dumped and swapped in by rename while the table is locked. The step lists run every
 * step even after one fails and return false if any did.
 */
#include "registers/konvertera.h"

#include "core/data/dbanrop.h"
#include "core/data/tabellmotor.h"
#include "core/data/tabellnamn.h"
#include "core/settings/deffiler.h"
#include "core/settings/installation.h"
#include "core/settings/installningar.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/funkts_u.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QtEndian>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace {

// Backups never replace one another: "name.old", then "name.2.old", ...
QString BackupNamn(const QString &stam, int n)
{
    // n = 1 gives "stam.old", n = 3 gives "stam.3.old".
    return stam + (n == 1 ? QString() : '.' + QString::number(n)) + ".old";
}

constexpr int MaxBackupNummer = 999;

// Returns the first of "stam.old" .. "stam.999.old" that does not exist yet. When all 999 are
// taken it returns an empty string, and each caller treats that as failure.
QString FrittBackupNamn(const QString &stam)
{
    for (int n = 1; n <= MaxBackupNummer; ++n)
        if (!QFileInfo::exists(BackupNamn(stam, n))) return BackupNamn(stam, n);
    return {};
}

// "dir/comlok.dat" -> "dir/comlok": the backup takes the file's place with ".old".
QString Stam(const QString &path)
{
    // completeBaseName drops only the last suffix, so "dir/a.b.dat" gives "dir/a.b" and the backup
    // "dir/a.b.old".
    const QFileInfo info(path);
    return info.path() + '/' + info.completeBaseName();
}

// ok is false when the file cannot be opened or a read error occurs. Whatever was read is still
// returned, so callers check ok as well as the bytes.
QByteArray LasHelaFilen(const QString &path, bool *ok)
{
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    if (!*ok) return {};
    const QByteArray b = f.readAll();
    *ok = f.error() == QFileDevice::NoError;
    return b;
}

// Keeps `original` as the file's ".old" copy, written whole and read back
// before the file itself may change. An earlier backup with other contents
// (an original from an earlier version or start) is kept; one with the same
// contents already is the copy.
bool SparaOriginal(const QString &path, const QByteArray &original, QString *kopia)
{
    const QString stam = Stam(path);
    // Walks the backup names in order. A file holding exactly these bytes is reused as the copy. A
    // file with other bytes is left alone and the next number is tried. The first free name gets a
    // new copy.
    for (int n = 1; n <= MaxBackupNummer; ++n) {
        const QString namn = BackupNamn(stam, n);
        *kopia = namn;
        if (QFileInfo::exists(namn)) {
            bool ok = false;
            // The read must succeed too; a backup that cannot be read counts as different and is
            // kept.
            if (LasHelaFilen(namn, &ok) == original && ok) return true;
            continue;
        }
        QFile f(namn);
        // NewOnly refuses a file that appeared after the exists check, so another backup is not
        // overwritten here.
        bool ok = f.open(QIODevice::NewOnly) && f.write(original) == original.size() && f.flush();
        f.close();
        bool last = false;
        // The copy is read back from disk and compared, so the original is replaced only once its
        // copy is known to hold the same bytes.
        ok = ok && LasHelaFilen(namn, &last) == original && last;
        // On any failure the file at this name is removed and false is returned; no later number
        // is tried.
        if (!ok) QFile::remove(namn);
        return ok;
    }
    // Every name holds other contents, so kopia is cleared and the caller's message names no file.
    kopia->clear();
    return false;
}

bool SkrivFilHel(const QString &path, const QByteArray &data)
{
    // QSaveFile writes a temporary file and renames it over the target only on commit, so a failed
    // write leaves the old file in place.
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size() && f.commit();
}

// ---------------------------------------------------------------- settings files

// An old layout read front to back; its 16-bit integers are signed.
class GammalStrom {
public:
    // Only a reference is held, so the byte array must outlive the stream.
    explicit GammalStrom(const QByteArray &b) : m_b(b) {}
    QByteArray bytes(int n)
    {
        // Reading past the end yields zero bytes instead of failing, and the position still
        // advances. With 3 bytes left, bytes(4) returns those 3 and one '\0'.
        const QByteArray b = m_b.mid(m_pos, n).leftJustified(n, '\0');
        m_pos += n;
        return b;
    }
    // The value is sign-extended: the bytes FF FF read as -1, not 65535.
    qint32 tal16() { return qFromLittleEndian<qint16>(bytes(2).constData()); }
    qint32 tal32() { return qFromLittleEndian<qint32>(bytes(4).constData()); }
    quint8 byte() { return quint8(bytes(1)[0]); }
    void hoppa(int n) { m_pos += n; }

private:
    const QByteArray &m_b;
    int m_pos = 0;
};

void Kopiera(FastPost &p, int offset, const QByteArray &b)
{
    // Exactly b.size() bytes are replaced, so the record keeps its length as long as the span lies
    // inside it.
    p.bytes().replace(offset, b.size(), b);
}

// A short string of the old layout (length byte and positions) into a slot of
// `kapacitet` positions, byte for byte: no character passes through a codec.
void KopieraText(FastPost &p, int offset, int kapacitet, const QByteArray &gammal)
{
    // gammal is a length byte followed by its positions, and at most kapacitet positions are
    // copied. Example: 31 old bytes into a 100-position slot give 30 positions. A stored length
    // byte of 45 is cut to 30, so the length never covers bytes that were not copied.
    const int platser = qMin<int>(gammal.size() - 1, kapacitet);
    const int langd = qMin<int>(quint8(gammal[0]), platser);
    p.sattByte(offset, quint8(langd));
    Kopiera(p, offset + 1, gammal.mid(1, platser));
}

QByteArray NyGloprg(const QByteArray &g)
{
    // The reads add up to GammalGloprg, 92 bytes. Each text slot follows the one before: a length
    // byte at 4 plus 8 positions ends at 12, so the next slot starts at 13.
    GammalStrom s(g);
    FastPost p(ProgramPostStorlek);
    p.sattHeltal(0, s.tal16());
    KopieraText(p, 4, 8, s.bytes(9));
    KopieraText(p, 13, 10, s.bytes(11));
    KopieraText(p, 24, 48, s.bytes(49));
    KopieraText(p, 73, 10, s.bytes(11));
    Kopiera(p, 84, s.bytes(6));  // three 16-bit values stay 16-bit
    p.sattHeltal(92, s.tal16());  // workstation count
    p.sattHeltal(96, s.tal16());
    return p.bytes();
}

// One path slot is a length byte and 150 positions, so the six paths fill bytes 0..905.
constexpr int ComLokBana = 151;

QByteArray NyComlok1(const QByteArray &g)
{
    // The first old layout packs its values without padding: six 31-byte paths, a 16-bit value,
    // one byte, five pairs of 16-bit values and a 31-byte text, 240 bytes in all.
    GammalStrom s(g);
    FastPost p(ComLokStorlek);
    for (int i = 0; i < 6; ++i) KopieraText(p, ComLokBana * i, 150, s.bytes(31));
    p.sattHeltal(908, s.tal16());
    p.sattByte(912, s.byte());
    for (int r = 0; r < 5; ++r) {
        p.sattHeltal(916 + 8 * r, s.tal16());
        p.sattHeltal(920 + 8 * r, s.tal16());
    }
    KopieraText(p, 956, 30, s.bytes(31));
    return p.bytes();
}

QByteArray NyComlok2(const QByteArray &g)
{
    GammalStrom s(g);
    FastPost p(ComLokStorlek);
    for (int i = 0; i < 6; ++i) KopieraText(p, ComLokBana * i, 150, s.bytes(31));
    // The second old layout aligns its 32-bit integers. After the six paths (186 bytes), two
    // padding bytes bring the next integer to offset 188.
    s.hoppa(2);
    p.sattHeltal(908, s.tal32());
    // These two bytes are copied as they stand, where the first layout supplies only the single
    // byte at 912. The two bytes after them are padding.
    Kopiera(p, 912, s.bytes(2));
    s.hoppa(2);
    for (int r = 0; r < 5; ++r) {
        p.sattHeltal(916 + 8 * r, s.tal32());
        p.sattHeltal(920 + 8 * r, s.tal32());
    }
    KopieraText(p, 956, 30, s.bytes(31));
    return p.bytes();
}

QByteArray NyRegkoppl(const QByteArray &g)
{
    // Five maps of 25 16-bit slots, 250 bytes in all. Each map becomes one record with its slots
    // four bytes apart.
    GammalStrom s(g);
    QByteArray ut;
    for (int karta = 0; karta < 5; ++karta) {
        FastPost p(RegKopplPostStorlek);
        for (int slot = 0; slot < 25; ++slot) p.sattHeltal(4 * slot, s.tal16());
        ut += p.bytes();
    }
    return ut;
}

// The size of one field entry, the same in the old and the new register record.
constexpr int RegisterFaltPost = 26;

QByteArray NyRegister(const QByteArray &g)
{
    GammalStrom s(g);
    QByteArray ut;
    for (int reg = 0; reg < 5; ++reg) {
        FastPost p(RegisterPostStorlek);
        p.sattHeltal(0, s.tal16());
        // The leading value and the 30 field entries are kept byte for byte. Fields 31 to 40 exist
        // only in the new layout and get a blank name; field 40 lands at 4 + 26 × 39 = 1018.
        for (int f = 1; f <= 30; ++f) Kopiera(p, 4 + RegisterFaltPost * (f - 1), s.bytes(RegisterFaltPost));
        for (int f = 31; f <= 40; ++f) p.sattText(4 + RegisterFaltPost * (f - 1), 20, " ");
        ut += p.bytes();
    }
    return ut;
}

// Label k of a template starts at 8 + 64 × (k − 1) and field k at 2568 + 24 × (k − 1). The 40
// labels end exactly where the fields begin: 8 + 64 × 40 = 2568.
constexpr int EtikettStart = 8, EtikettPost = 64, FaltStart = 2568, FaltPost = 24;

void SattMallvarden(FastPost &p, int offset, std::initializer_list<int> varden)
{
    int i = 0;
    for (int v : varden) p.sattHeltal(offset + 4 * i++, v);
}

QByteArray NySmall(const QByteArray &g)
{
    // Each of the 25 old templates holds two 16-bit values, then 30 labels (five 16-bit values, a
    // byte and a 41-byte text each), then 30 fields (five 16-bit values and a byte each): 1894
    // bytes per template.
    GammalStrom s(g);
    QByteArray ut;
    for (int mall = 0; mall < 25; ++mall) {
        FastPost p(SkarmmallStorlek);
        p.sattHeltal(0, s.tal16());
        p.sattHeltal(4, s.tal16());
        for (int k = 1; k <= 30; ++k) {
            const int o = EtikettStart + EtikettPost * (k - 1);
            for (int i = 0; i < 5; ++i) p.sattHeltal(o + 4 * i, s.tal16());
            p.sattByte(o + 20, s.byte());
            KopieraText(p, o + 21, 40, s.bytes(41));
        }
        // Labels 31 to 40 exist only in the new layout. Each gets fixed values and its own number
        // as its text, so label 35 shows "35".
        for (int k = 31; k <= 40; ++k) {
            const int o = EtikettStart + EtikettPost * (k - 1);
            SattMallvarden(p, o, {k, 276, 85, 65, 20});
            p.sattByte(o + 20, 1);
            p.sattText(o + 21, 40, QString::number(k));
        }
        for (int k = 1; k <= 30; ++k) {
            const int o = FaltStart + FaltPost * (k - 1);
            for (int i = 0; i < 5; ++i) p.sattHeltal(o + 4 * i, s.tal16());
            p.sattByte(o + 20, s.byte());
        }
        for (int k = 31; k <= 40; ++k) {
            const int o = FaltStart + FaltPost * (k - 1);
            // The new fields 31 to 40 get fixed positions; fields 32 and 33 each differ from the
            // rest in one value.
            const int top = k == 32 ? 291 : 276;
            const int left = k == 33 ? 175 : 240;
            SattMallvarden(p, o, {k, top, left, 65, 20});  // hidden
        }
        ut += p.bytes();
    }
    return ut;
}

QByteArray NyUtskform(const QByteArray &g)
{
    GammalStrom s(g);
    FastPost p(UtskriftsFormatStorlek);
    p.sattHeltal(0, s.tal16());
    p.sattHeltal(4, s.tal16());
    // The old 32 bytes hold a length byte and 31 positions, so at most 31 of the slot's 32
    // positions are used.
    KopieraText(p, 8, 32, s.bytes(32));
    KopieraText(p, 41, 32, s.bytes(32));
    Kopiera(p, 76, s.bytes(4));
    Kopiera(p, 80, s.bytes(4));
    p.sattHeltal(84, s.tal16());
    p.sattHeltal(88, s.tal16());
    s.hoppa(4);  // the old font sizes: the new record starts at 10 points
    p.sattHeltal(92, 10);
    p.sattHeltal(96, 10);
    p.sattByte(100, s.byte());
    p.sattByte(101, s.byte());
    for (int k = 0; k < 5; ++k)
        for (int i = 0; i < 9; ++i) p.sattHeltal(104 + 36 * k + 4 * i, s.tal16());
    return p.bytes();
}

QByteArray NyComglo(const QByteArray &g)
{
    GammalStrom s(g);
    FastPost p(ComGloStorlek);
    // Each row gives the new offset, the capacity and the old byte count. The slots are
    // contiguous: 0 + 1 + 48 = 49 starts the next one. The last old text has only 30 positions, so
    // its 100-position slot is never filled past 30.
    const int falt[][3] = {{0, 48, 49},   {49, 35, 36},  {85, 27, 28},  {113, 24, 25},
                           {138, 20, 21}, {159, 20, 21}, {180, 100, 31}};
    for (const auto &f : falt) KopieraText(p, f[0], f[1], s.bytes(f[2]));
    Kopiera(p, 476, s.bytes(8));
    // The old record brings six of the option bytes, 484..489. Byte 490, the last of the extra
    // functions' options, starts at 0.
    Kopiera(p, 484, s.bytes(6));
    p.sattByte(475, 1);  // surname first
    p.sattByte(490, 0);
    return p.bytes();
}

// One settings file to convert: its name, its directory number, the exact old size accepted, the
// current size, and the function that rebuilds the bytes.
struct Konvertering {
    const char *fil;
    int katalog;
    int gammalStorlek;  // the older layout: only a file of exactly this size is converted
    qint64 storlek;     // the current layout; smaller files are old
    QByteArray (*konvertera)(const QByteArray &);
    // The local record's two steps split its old files between them by size.
    qint64 franStorlek = 0;
    qint64 grans = 0;  // 0: the current size
};

bool KonverteraFil(const Konvertering &k)
{
    const QString fil = QString::fromLatin1(k.fil);
    const QString path = HamtaKatalog(k.katalog) + fil;
    const QFileInfo info(path);
    // Only files with a size in [franStorlek, grans) belong to this step. A "comlok.dat" of 240
    // bytes falls to the first step (grans 268), and one of 268 bytes to the second. Missing
    // files, and files of the current size or larger, are left alone and count as done.
    const qint64 grans = k.grans > 0 ? k.grans : k.storlek;
    if (!info.isFile() || info.size() < k.franStorlek || info.size() >= grans) return true;
    // A file cut short would be read as an older layout and silently misread.
    if (info.size() != k.gammalStorlek) {
        VisaFilfel(fil, QString("fel storlek, %1 byte i stället för %2 (eller %3 i en äldre layout). "
                                "Filen är oförändrad.")
                            .arg(info.size())
                            .arg(k.storlek)
                            .arg(k.gammalStorlek));
        return false;
    }

    bool ok = false;
    const QByteArray gammal = LasHelaFilen(path, &ok);
    // The size read must match the size seen before, so a file that changed between the two is not
    // converted.
    if (!ok || gammal.size() != info.size()) {
        VisaFelruta(QString("%1 konverterades inte: filen kan inte läsas.").arg(fil));
        return false;
    }
    // The conversion runs before anything is written, so every failure below leaves the file as it
    // was.
    const QByteArray ny = k.konvertera(gammal);
    QString kopia;
    if (!SparaOriginal(path, gammal, &kopia)) {
        VisaFelruta(QString("%1 konverterades inte: originalet kan inte sparas som %2. Filen är oförändrad.")
                    .arg(fil, QFileInfo(kopia).fileName()));
        return false;
    }
    // Replaced in one step: the file is either the old one or the new one.
    if (!SkrivFilHel(path, ny)) {
        VisaFelruta(QString("%1 konverterades inte: den nya filen kan inte skrivas. Filen är oförändrad.")
                    .arg(fil));
        return false;
    }
    return true;
}

// Old layouts: bytes per record as a stream, times records.
constexpr int GammalGloprg = 2 + 9 + 11 + 49 + 11 + 3 * 2 + 2 * 2;
// Each old size is the sum of the fields its converter reads, e.g. GammalComlok1 = 186 + 2 + 1 +
// 20 + 31 = 240.
constexpr int GammalComlok1 = 6 * 31 + 2 + 1 + 5 * 4 + 31;
// The record's 32-bit integers pad its end to a multiple of four.
constexpr int GammalComlok2 = 6 * 31 + 2 + 4 + 2 + 2 + 5 * 8 + 31 + 1;
constexpr int GammalRegkoppl = 5 * 25 * 2;
constexpr int GammalRegister = 5 * (2 + 30 * RegisterFaltPost);
constexpr int GammalSmall = 25 * (2 * 2 + 30 * (5 * 2 + 1 + 41) + 30 * (5 * 2 + 1));
constexpr int GammalUtskform = 2 * 2 + 2 * 32 + 2 * 4 + 4 * 2 + 2 + 5 * 9 * 2;
constexpr int GammalComglo = 49 + 36 + 28 + 25 + 21 + 21 + 31 + 8 + 6;

// The first comlok step takes files smaller than the second layout's size, and the second step
// starts at that size.
constexpr int ComlokForstaGrans = GammalComlok2;

// ---------------------------------------------------------------- text patches

constexpr QChar Sep1(1), Sep2(2), Sep3(3), Sep4(4);

// Each line holds a text number, then Sep1, then the text: "42", Sep1, "Öppna" sets text 42 to
// "Öppna". The number is trimmed and the text kept as it stands. Lines without Sep1, or with a
// number below 1, are skipped. Existing texts are overwritten; missing numbers are added only when
// infogaSaknade is set.
bool LasTextfil(const QString &namn, bool infogaSaknade)
{
    const QString path = HamtaKatalog(kgGlobala) + namn + ".dat";
    // A missing patch file means there is nothing to apply, and that counts as success.
    if (!QFileInfo(path).isFile()) return true;
    const QString fil = QFileInfo(path).fileName();
    bool ok = false;
    const QStringList rader = LasAnsiRader(path, &ok);
    if (!ok) {
        VisaFelruta(QString("%1 lästes inte in: filen kan inte läsas. Texterna är oförändrade.").arg(fil));
        return false;
    }
    try {
        Tabell t(*HamtaTabellDef(tbTexter));
        t.sattKatalog(HamtaKatalog(kgGlobala));
        t.oppna();
        // All lines or none: a failed patch stays in place for the next start.
        t.iEnTransaktion([&] {
            for (const QString &rad : rader) {
                const int sep = rad.indexOf(Sep1);
                if (sep < 0) continue;  // no number
                bool tal = false;
                const int nr = rad.left(sep).trimmed().toInt(&tal);
                if (!tal || nr < 1) continue;
                const QString text = rad.mid(sep + 1);
                if (t.sokNyckel({QString::number(nr)})) {
                    t.redigera();
                } else if (infogaSaknade) {
                    t.infoga();
                    t.sattFalt(fTexter::TextNr, QString::number(nr));
                } else {
                    continue;
                }
                t.sattFalt(fTexter::TextNamn, text);
                t.posta();
            }
        });
    } catch (const TabellFel &e) {
        VisaFelruta(QString("%1 lästes inte in; texterna är oförändrade: %2").arg(fil, e.meddelande));
        return false;
    }
    // After a successful load the file is renamed to its first free backup name, so the next start
    // does not apply it again.
    const QString gammal = FrittBackupNamn(Stam(path));
    // Another workstation may have consumed the same patch meanwhile.
    if (QFileInfo(path).isFile() && (gammal.isEmpty() || !QFile::rename(path, gammal))) {
        VisaFelruta(QString("%1 är inläst men kan inte döpas om till %2.")
                    .arg(fil, gammal.isEmpty() ? namn + ".old" : QFileInfo(gammal).fileName()));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- table upgrades

// Why an upgrade stopped; the table is left as it was.
struct Avbrott {
    QString orsak;
};

// A connection of the upgrade's own, on a table of a shape the catalogue no
// longer describes: only this unit reads such tables.
class Anslutning {
public:
    Anslutning(const QString &path, int flaggor)
    {
        // sqlite3_open_v2 can hand back a handle even when it fails; the handle is read for the
        // message and then closed.
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flaggor, nullptr) != SQLITE_OK) {
            const QString m = QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : "kan inte öppnas");
            sqlite3_close(m_db);
            m_db = nullptr;
            throw Avbrott{m};
        }
        // A statement waits up to 10 seconds on a lock held by another connection before it fails
        // as busy.
        sqlite3_busy_timeout(m_db, 10000);
        // Without this collation, statements on columns declared COLLATE SVENSKA fail as using an
        // unknown collation.
        sqlite3_create_collation(m_db, "SVENSKA", SQLITE_UTF8, nullptr, &Anslutning::Svenska);
    }
    ~Anslutning() { stang(); }
    Anslutning(const Anslutning &) = delete;
    Anslutning &operator=(const Anslutning &) = delete;

    // A second call closes nothing, because sqlite3_close accepts a null handle as a no-op.
    void stang()
    {
        sqlite3_close(m_db);
        m_db = nullptr;
    }

    void utfor(const QString &sql)
    {
        char *err = nullptr;
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
            const QString m = QString::fromUtf8(err ? err : sqlite3_errmsg(m_db));
            sqlite3_free(err);
            throw Avbrott{m};
        }
    }

    // Each row comes back as one text per column, and a NULL becomes a null QString. The text is
    // taken with its byte length, so it is not cut at an embedded zero.
    QList<QStringList> fraga(const QString &sql)
    {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            throw Avbrott{QString::fromUtf8(sqlite3_errmsg(m_db))};
        QList<QStringList> rader;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList rad;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
                rad << (t ? QString::fromUtf8(t, sqlite3_column_bytes(st, i)) : QString());
            }
            rader << rad;
        }
        sqlite3_finalize(st);
        // A step that ends with anything other than SQLITE_DONE throws instead of returning the
        // rows read so far.
        if (rc != SQLITE_DONE) throw Avbrott{QString::fromUtf8(sqlite3_errmsg(m_db))};
        return rader;
    }

    // A page-for-page copy through the engine, consistent with this connection's view.
    void kopieraTill(const QString &path)
    {
        // The target file is created if needed and closed when mal goes out of scope. A step of -1
        // copies every page in one call.
        Anslutning mal(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        sqlite3_backup *b = sqlite3_backup_init(mal.m_db, "main", m_db, "main");
        if (!b) throw Avbrott{QString::fromUtf8(sqlite3_errmsg(mal.m_db))};
        const int rc = sqlite3_backup_step(b, -1);
        sqlite3_backup_finish(b);
        if (rc != SQLITE_DONE) throw Avbrott{QString::fromUtf8(sqlite3_errstr(rc))};
    }

private:
    // SQLite orders the two UTF-8 texts, given with their byte lengths, by the sign of the result.
    static int Svenska(void *, int la, const void *a, int lb, const void *b)
    {
        return JamforNamn(QString::fromUtf8(static_cast<const char *>(a), la),
                          QString::fromUtf8(static_cast<const char *>(b), lb));
    }

    sqlite3 *m_db = nullptr;
};

// Quotes an SQL identifier and doubles any quote inside it: a"b becomes "a""b".
QString Citera(const QString &namn)
{
    return '"' + QString(namn).replace('"', "\"\"") + '"';
}

struct Struktur {
    QStringList falt;  // field names in order
    QStringList typer; // declared types
};

Struktur LasStruktur(Anslutning &a, const QString &tabell)
{
    Struktur s;
    for (const QStringList &rad : a.fraga("PRAGMA table_info(" + Citera(tabell) + ")")) {
        s.falt << rad.value(1);
        s.typer << rad.value(2);
    }
    return s;
}

// The declared size of a text field, "VARCHAR(100)" -> 100; -1 when it has none.
int DeklareradStorlek(const QString &typ)
{
    // Takes the first whole number in parentheses: "VARCHAR ( 80 )" gives 80, while "TEXT" and
    // "DECIMAL(10,2)" give -1.
    static const QRegularExpression re(R"(\(\s*(\d+)\s*\))");
    const QRegularExpressionMatch m = re.match(typ);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// One table upgrade: the catalogue table number, the dump name, the old layout's exact field
// count, the field escaped in the dump, an extra test that marks a table old, and the row
// conversion.
struct Uppgradering {
    int tabell;
    const char *dump;   // dump file name without ".bak"
    int gamlaFalt;      // fields of the old layout
    int escapeFalt;     // 1-based field whose line breaks are escaped in the dump; 0 none
    std::function<bool(const Struktur &)> gammal;  // beyond having fewer fields than the catalogue
    std::function<QList<QStringList>(const QList<QStringList> &)> konvertera;
};

void KontrolleraVarden(const TabellDef &def, const QList<QStringList> &rader)
{
    // Every text value must fit its catalogue size before any file is made. A row shorter than the
    // catalogue reads its missing fields as empty. The message shows at most the first 40
    // characters of the value.
    for (const QStringList &rad : rader)
        for (int i = 0; i < int(def.falt.size()); ++i) {
            const FaltDef &f = def.falt[i];
            if (f.typ == FaltTyp::Text && rad.value(i).size() > f.storlek)
                throw Avbrott{QString("värdet \"%1\" ryms inte i fältet %2 (%3 tecken)")
                                  .arg(rad.value(i).left(40), QString::fromLatin1(f.namn))
                                  .arg(f.storlek)};
        }
}

QString Nyckeltext(const QStringList &varden)
{
    return varden.join('/');
}

// Loads the rows into a new table file; a row whose key is already there must
// be the same row, or data would be lost.
void LaddaNyTabell(const TabellDef &def, const QString &katalog, const QList<QStringList> &rader)
{
    // The first nyckelFalt values of a row form its key. A repeated key with the same content is
    // skipped and not counted.
    Tabell::skapaFil(def, katalog);
    Tabell t(def);
    t.sattKatalog(katalog);
    t.oppna();
    int nya = 0;
    t.iEnTransaktion([&] {
        for (const QStringList &rad : rader) {
            const QStringList nyckel = rad.mid(0, def.nyckelFalt);
            if (t.sokNyckel(nyckel)) {
                for (int i = 1; i <= t.antalFalt(); ++i)
                    if (t.falt(i) != rad.value(i - 1))
                        throw Avbrott{QString("två rader har nyckeln %1 med olika innehåll")
                                          .arg(Nyckeltext(nyckel))};
                continue;
            }
            t.infoga();
            for (int i = 1; i <= t.antalFalt(); ++i) t.sattFalt(i, rad.value(i - 1));
            t.posta();
            ++nya;
        }
    });
    // nya counts only inserted rows, so the table must hold exactly those; skipped duplicates do
    // not upset the check.
    const int antal = t.antalPoster();
    t.stang();
    if (antal != nya)
        throw Avbrott{QString("den nya tabellen fick %1 rader i stället för %2").arg(antal).arg(nya)};
}

void TaBortTabellfil(const QString &path)
{
    // SQLite names a rollback journal by appending "-journal", so the file goes together with its
    // journal.
    QFile::remove(path + "-journal");
    QFile::remove(path);
}

void Uppgradera(const Uppgradering &u, const TabellDef &def, const QString &path)
{
    const QString namn = Tabell::tabellNamn(def);
    // The new table is built in "uppgradering/" under the global directory and moved over the
    // original only at the end.
    const QString arbete = HamtaKatalog(kgGlobala) + "uppgradering/";
    const QString ny = arbete + QString::fromLatin1(def.fil);
    QString kopia;
    bool klar = false;
    // Whatever this run made goes again when it stops; the original is never touched.
    const auto stada = qScopeGuard([&] {
        if (klar) return;
        TaBortTabellfil(ny);
        if (!kopia.isEmpty()) TaBortTabellfil(kopia);
        QDir().rmdir(arbete);
    });

    Anslutning kalla(path, SQLITE_OPEN_READWRITE);
    // One read transaction: the rows, the backup and the dump are the same
    // snapshot, and no one writes to the old table while the new one is built.
    kalla.utfor("BEGIN");
    const Struktur s = LasStruktur(kalla, namn);
    if (s.falt.isEmpty()) throw Avbrott{QString("filen har ingen tabell %1").arg(namn)};
    // The old layout is recognised by its exact field count; any other count stops the upgrade.
    if (s.falt.size() != u.gamlaFalt)
        throw Avbrott{QString("den har %1 fält men den äldre layouten har %2")
                          .arg(s.falt.size()).arg(u.gamlaFalt)};
    // Ordering by rowid keeps the stored order of the rows in the new table and in the dump.
    const QList<QStringList> gamla = kalla.fraga("SELECT * FROM " + Citera(namn) + " ORDER BY rowid");
    const QList<QStringList> nya = u.konvertera(gamla);
    KontrolleraVarden(def, nya);

    if (!QDir().mkpath(arbete)) throw Avbrott{"arbetskatalogen " + arbete + " kan inte skapas"};
    TaBortTabellfil(ny);  // left by an earlier start that stopped
    // If a leftover work file cannot be removed, the new file cannot be built cleanly, so the run
    // stops.
    if (QFileInfo::exists(ny)) throw Avbrott{"en gammal arbetsfil " + ny + " kan inte tas bort"};
    LaddaNyTabell(def, arbete, nya);

    // Here FrittBackupNamn gets the full path, so the copy keeps the extension: "x.db" gets
    // "x.db.old". Settings files, by contrast, have their extension replaced.
    const QString backup = FrittBackupNamn(path);
    if (backup.isEmpty()) throw Avbrott{"det finns inget ledigt namn för kopian av originalet"};
    // kopia is set before the copy, so the guard also removes a half-written copy.
    kopia = backup;
    kalla.kopieraTill(kopia);
    {
        // A separate read-only connection counts the copy's rows and checks them against the rows
        // read.
        Anslutning kontroll(kopia, SQLITE_OPEN_READONLY);
        const int antal = kontroll.fraga("SELECT count(*) FROM " + Citera(namn)).value(0).value(0).toInt();
        if (antal != gamla.size())
            throw Avbrott{QString("kopian %1 har %2 rader i stället för %3")
                              .arg(QFileInfo(kopia).fileName()).arg(antal).arg(gamla.size())};
    }

    QStringList dump;
    // Each row is taken by value, so escaping it leaves gamla untouched. Line breaks in the
    // escaped field become Sep3 and Sep4, so a stored break does not start a new dump line.
    for (QStringList rad : gamla) {
        if (u.escapeFalt > 0 && u.escapeFalt <= rad.size()) {
            QString &f = rad[u.escapeFalt - 1];
            f.replace('\n', Sep3).replace('\r', Sep4);
        }
        dump << SkapaDumpRader(rad);
    }
    const QString dumpfil = HamtaKatalog(kgLokala) + u.dump + ".bak";
    if (!SkrivAnsiRader(dumpfil, dump)) throw Avbrott{"dumpfilen " + dumpfil + " kan inte skrivas"};

    // The read transaction ends only after the backup and the dump exist. The connection is closed
    // before the file under it is replaced.
    kalla.utfor("COMMIT");
    kalla.stang();
    // One rename replaces the old file: the table is never missing.
    if (std::rename(QFile::encodeName(ny).constData(), QFile::encodeName(path).constData()) != 0)
        throw Avbrott{"den nya tabellen kan inte flyttas till " + path};
    // From here on the guard keeps the backup, and the now-empty work directory is removed.
    klar = true;
    QDir().rmdir(arbete);
}

bool UppgraderaTabell(const Uppgradering &u)
{
    const TabellDef &def = *HamtaTabellDef(u.tabell);
    const QString fil = QString::fromLatin1(def.fil);
    const QString path = HamtaKatalog(kgGlobala) + fil;
    // A table file that does not exist needs no upgrade.
    if (!QFileInfo(path).isFile()) return true;
    try {
        Anslutning a(path, SQLITE_OPEN_READONLY);
        const Struktur s = LasStruktur(a, Tabell::tabellNamn(def));
        // A table with enough fields that the extra test does not call old is current. A URL table
        // whose address column is declared VARCHAR(100) is upgraded even when its field count
        // matches.
        if (s.falt.size() >= int(def.falt.size()) && !(u.gammal && u.gammal(s))) return true;
    } catch (const Avbrott &a) {
        VisaFelruta(QString("Tabellen %1 kan inte läsas: %2").arg(fil, a.orsak));
        return false;
    }

    // The numbered layer's connection is closed while the file is replaced.
    ExklusivTabell(u.tabell, true);
    // This message applies when the lock cannot be taken; it is cleared once the lock is held.
    QString orsak = "tabellens spärrfil kan inte skapas";
    if (SparraTabell(u.tabell, spSparra)) {
        orsak.clear();
        try {
            Uppgradera(u, def, path);
        } catch (const Avbrott &a) {
            orsak = a.orsak;
        } catch (const TabellFel &e) {
            orsak = e.meddelande;
        }
        // The lock is released whether or not the upgrade succeeded, and exclusive mode is left
        // after that.
        SparraTabell(u.tabell, spFrigor);
    }
    ExklusivTabell(u.tabell, false);
    if (orsak.isEmpty()) return true;
    VisaFelruta(QString("Tabellen %1 uppgraderades inte och är oförändrad: %2").arg(fil, orsak));
    return false;
}

// contains() on a QString tests for a substring. So the third field stays a code whenever it is a
// non-empty part of "DBDI", e.g. "DI".
const QString KoderDBDI = QStringLiteral("DBDI");

QList<QStringList> NyaPsTsDir(const QList<QStringList> &gamla)
{
    QList<QStringList> nya;
    // Three old fields become four. {a, b, "DI"} becomes {a, b, "DI", "1"}, while {a, b, "3"}
    // becomes {a, b, "DB", "3"}.
    for (const QStringList &g : gamla) {
        const QString tredje = g.value(2);
        if (!tredje.isEmpty() && KoderDBDI.contains(tredje))
            nya << QStringList{g.value(0), g.value(1), tredje, "1"};
        else
            nya << QStringList{g.value(0), g.value(1), "DB", tredje};  // the old field held the copies
    }
    return nya;
}

QList<QStringList> NyaLunHtml(const QList<QStringList> &gamla)
{
    // Each old row becomes two, versions "P" and "T", both in the standard language, so 10 old
    // rows give 20. An empty language code stops the upgrade before any file is made.
    const QString sprak = HamtaText(txSprakkod);
    if (sprak.isEmpty()) throw Avbrott{"text 219 (standardspråkets kod) saknas"};
    QList<QStringList> nya;
    for (const QStringList &g : gamla)
        for (const char *version : {"P", "T"})
            nya << QStringList{g.value(0), version, sprak, g.value(1), g.value(2)};
    return nya;
}

// An address column declared shorter than this marks the URL table as old.
constexpr int UrlAdressStorlek = 250;

}  // namespace

QStringList SkapaDumpRader(const QStringList &falt)
{
    // Fields are joined with Sep1 into lines shorter than 253 characters. When the next field
    // would bring a line to 253 or more, the line ends with Sep2 instead of Sep1 and the field
    // starts the next line. Example: a 200-character line plus a 60-character field gives 261, so
    // they split. A single field of 253 or more still stays on one line.
    constexpr int MaxRad = 253;
    QStringList rader;
    QString rad = falt.value(0);
    for (int i = 1; i < falt.size(); ++i) {
        if (rad.size() + 1 + falt[i].size() >= MaxRad) {
            rader << rad + Sep2;
            rad = falt[i];
        } else {
            rad += Sep1 + falt[i];
        }
    }
    rader << rad;
    return rader;
}

QList<QStringList> DelaDumpRader(const QStringList &rader)
{
    // Undoes SkapaDumpRader. A line ending in Sep2 continues in the next, rejoined by the Sep1
    // that the break replaced, and each record is split on Sep1. A continuation still open after
    // the last line is kept as a record. Sep3 and Sep4 are not turned back into line breaks here.
    QList<QStringList> poster;
    QString post;
    bool fortsatter = false;
    for (const QString &rad : rader) {
        post = fortsatter ? post + Sep1 + rad : rad;
        fortsatter = post.endsWith(Sep2);
        if (fortsatter) {
            post.chop(1);
            continue;
        }
        poster << post.split(Sep1);
    }
    if (fortsatter) poster << post.split(Sep1);
    return poster;
}

bool KonverteraGloprg()
{
    return KonverteraFil({"gloprg.dat", kgProgram, GammalGloprg, ProgramPostStorlek, NyGloprg});
}

bool KonverteraComlok()
{
    // This step takes only files below ComlokForstaGrans; KonverteraComlok2 takes the sizes from
    // there up to the current one.
    return KonverteraFil({"comlok.dat", kgLokala, GammalComlok1, ComLokStorlek, NyComlok1, 0, ComlokForstaGrans});
}

bool KonverteraComlok2()
{
    // Smaller files are the first step's.
    return KonverteraFil({"comlok.dat", kgLokala, GammalComlok2, ComLokStorlek, NyComlok2, ComlokForstaGrans});
}

bool KonverteraRegkoppl()
{
    // The current size is the whole file, five records of RegKopplPostStorlek each.
    return KonverteraFil({"regkoppl.dat", kgGlobala, GammalRegkoppl, 5 * RegKopplPostStorlek, NyRegkoppl});
}

bool KonverteraRegister()
{
    return KonverteraFil({"register.dat", kgGlobala, GammalRegister, 5 * RegisterPostStorlek, NyRegister});
}

bool KonverteraSmall()
{
    return KonverteraFil({"small.dat", kgGlobala, GammalSmall, 25 * SkarmmallStorlek, NySmall});
}

bool KonverteraUtskform()
{
    return KonverteraFil({"utskform.dat", kgLokala, GammalUtskform, UtskriftsFormatStorlek, NyUtskform});
}

bool KonverteraComglo()
{
    return KonverteraFil({"comglo.dat", kgGlobala, GammalComglo, ComGloStorlek, NyComglo});
}

bool KonverteraFiler()
{
    // The converters find the directories before "comlok.dat" is read.
    LasIniKataloger(HamtaDatabasAlias().left(20));
    // Each directory is cut to 150 characters, the positions of one path slot in the local record.
    for (int nr = kgProgram; nr <= kgExport; ++nr) ComLok.Katalog[nr] = IniKataloger[nr].left(150);
    // Each converter is called before "&& ok" is tested, so a failure never skips the converters
    // after it.
    bool ok = KonverteraGloprg();
    ok = KonverteraComlok() && ok;
    ok = KonverteraRegkoppl() && ok;
    ok = KonverteraRegister() && ok;
    ok = KonverteraSmall() && ok;
    ok = KonverteraUtskform() && ok;
    ok = KonverteraComglo() && ok;
    return ok;
}

bool LasTextdiff()
{
    return LasTextfil("textdiff", false);
}

bool SkapaGridpos()
{
    const QString path = HamtaKatalog(kgLokala) + "gridpos.dat";
    // gridpos.dat is only ever created: an existing file is left as it is.
    if (QFileInfo::exists(path)) return true;
    QByteArray fil;
    for (int reg = tbTsReg; reg <= tbAmReg; ++reg) {
        FastPost p(GridposStorlek);
        // One record per register from tbTsReg to tbAmReg, with 25 values each: 50 for every
        // column except the second, which gets 300.
        for (int c = 1; c <= 25; ++c) p.sattHeltal(4 * (c - 1), c == 2 ? 300 : 50);  // the name column
        fil += p.bytes();
    }
    if (SkrivFilHel(path, fil)) return true;
    VisaFelruta("gridpos.dat kan inte skapas i " + HamtaKatalog(kgLokala) + ".");
    return false;
}

bool UppgraderaPsTsDir()
{
    return UppgraderaTabell({tbPsTsDir, "PsTsDir", 3, 0, {}, NyaPsTsDir});
}

bool UppgraderaLunHtml()
{
    return UppgraderaTabell({tbHTML, "HTMLInfo", 3, 3, {}, NyaLunHtml});
}

bool LaggTillNyaFabrikstexter()
{
    try {
        Tabell t(*HamtaTabellDef(tbTexter));
        t.sattKatalog(HamtaKatalog(kgGlobala));
        t.oppna();
        // The numbers of all stored texts are read first, so only factory texts with a new number
        // are added; existing texts are never overwritten.
        QSet<int> finns;
        QString rad[2];
        t.gaIgenomFalt({fTexter::TextNr}, rad, [&] {
            finns.insert(rad[fTexter::TextNr - 1].toInt());
            return true;
        });
        QList<QPair<int, QString>> nya;
        for (const auto &text : FabriksTexter())
            if (!finns.contains(text.first)) nya << text;
        if (nya.isEmpty()) return true;
        t.iEnTransaktion([&] {
            for (const auto &[nummer, text] : std::as_const(nya)) {
                // The number is checked again inside the transaction, so a text another
                // workstation added meanwhile is not inserted twice.
                if (t.sokNyckel({QString::number(nummer)})) continue;
                t.infoga();
                t.sattFalt(fTexter::TextNr, QString::number(nummer));
                t.sattFalt(fTexter::TextNamn, text);
                t.posta();
            }
        });
    } catch (const TabellFel &e) {
        VisaFelruta("De nya texterna kunde inte läggas till: " + e.meddelande);
        return false;
    }
    return true;
}

bool UppgraderaVidStart()
{
    bool ok = SkapaGridpos();
    // With "textdiff8" missing texts may be added, whereas textdiff only changes existing ones.
    ok = LasTextfil("textdiff8", true) && ok;
    ok = LaggTillNyaFabrikstexter() && ok;
    const auto kortAdress = [](const Struktur &s) {
        // The columns of the file, counted from 0, are the catalogue's fields.
        const int storlek = DeklareradStorlek(s.typer.value(fURL::Adress - 1));
        return storlek >= 0 && storlek < UrlAdressStorlek;
    };
    // The URL rows carry over unchanged; only the column declarations of the new file differ.
    const auto oforandrade = [](const QList<QStringList> &rader) { return rader; };
    ok = UppgraderaTabell({tbURL, "URL", 5, 0, kortAdress, oforandrade}) && ok;
    return ok;
}

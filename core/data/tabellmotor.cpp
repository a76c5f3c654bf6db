/*
 * A table engine over SQLite: each Tabell serves one shared table from the catalogue, refuses a
 * file whose columns differ from the catalogue's, and keeps a cursor over the current index with
 * an edit buffer for insert, edit and post. Statements are built from the catalogue's names,
 * prepared once and cached by index and query shape; every read fills a compact Rader block of
 * UTF-8 text with offsets, which the cursor, bookmarks and callers' records read from. A walk
 * forward reads ahead in batches that double up to MaxFramat, and a name index sorts through a
 * Swedish QCollator registered on each connection as SVENSKA. Several tables can share one
 * transaction by attaching their files to one connection and then going back to their own. Bulk
 * paths read or replace every row, copy from another file, or select and delete by conditions.
 */
#include "core/data/tabellmotor.h"

#include <QAnyStringView>
#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>
#include <QVarLengthArray>
#include <sqlite3.h>

#include <algorithm>

// The std::exception text joins file and message with ": ", so a handler that knows only
// std::exception still sees both; nyckel marks a taken key, as posta and ersattAllaRader report
// it.
TabellFel::TabellFel(const QString &f, const QString &m, bool nyckel)
    : std::runtime_error((f + ": " + m).toStdString()), fil(f), meddelande(m), nyckelfel(nyckel)
{
}

namespace {

// One collator for the whole process, built on the first call; Swedish rules put Å, Ä and Ö after
// Z, and case alone does not separate two names.
const QCollator &Kollator()
{
    static const QCollator kollator = [] {
        QCollator k(QLocale(QLocale::Swedish, QLocale::Sweden));
        k.setCaseSensitivity(Qt::CaseInsensitive);
        return k;
    }();
    return kollator;
}

using Utf16Buffert = QVarLengthArray<char16_t, 256>;

// A name index compares at every step of a seek: names of ordinary length
// are decoded on the stack, not on the heap.
QStringView TillUtf16(const void *utf8, int n, Utf16Buffert &buffert)
{
    // ASCII bytes are copied one per UTF-16 unit; at the first byte of 0x80 or above the rest goes
    // to the decoder, written after the copied prefix. For "Abö" i stops at 2 and only "ö" is
    // decoded. Up to 256 units stay on the stack.
    const auto *t = static_cast<const char *>(utf8);
    buffert.resize(n);
    int i = 0;
    for (; i < n && uchar(t[i]) < 0x80; ++i) buffert[i] = uchar(t[i]);
    if (i == n) return QStringView(buffert.data(), n);
    // Stateless, so no partial sequence carries over between calls; a leading byte-order mark is
    // kept as a character, so the decoded text is the whole stored value.
    QStringDecoder avkodare(QStringDecoder::Utf8,
                            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // requiredSpace is an upper bound for the remaining bytes; the view's length is taken from the
    // pointer the decoder returns, not from the buffer size.
    buffert.resize(i + avkodare.requiredSpace(n - i));
    auto *start = reinterpret_cast<QChar *>(buffert.data());
    const QChar *slut = avkodare.appendToBuffer(start + i, QByteArrayView(t + i, n - i));
    return QStringView(start, slut - start);
}

// The code point that starts at t[i] and the byte after it; a stray byte reads as itself.
char32_t LasTecken(const unsigned char *t, int n, int &i)
{
    // The lead byte gives the count of continuation bytes: 0xF0 and up three, 0xE0 two, 0xC0 one.
    // For "é", bytes C3 A9, c starts at 0x03 and becomes (0x03 << 6) | 0x29 = 0xE9, and i moves on
    // by two. A sequence cut short by n or by a non-continuation byte ends early.
    const unsigned char b = t[i++];
    int foljande = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t c = foljande == 3 ? b & 0x07 : foljande == 2 ? b & 0x0F : foljande == 1 ? b & 0x1F : b;
    for (; foljande > 0 && i < n && (t[i] & 0xC0) == 0x80; --foljande) c = (c << 6) | (t[i++] & 0x3F);
    return c;
}

// The white space QString::trimmed takes away.
bool ArBlanktecken(char32_t c)
{
    // Tested on code points from LasTecken, so a stray byte 0x85 or 0xA0, which reads as itself,
    // counts as white space too.
    return (c >= 9 && c <= 13) || c == 32 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// falttext(value, characters, trimmed): the field as a condition reads it,
// NULL as empty, cut to its first characters when above 0, trimmed of white
// space when trimmed is 1. SQLite's trim with a list of characters costs
// more than the rest of a walk over two million rows.
void Falttext(sqlite3_context *ctx, int, sqlite3_value **arg)
{
    // SQLite gives a null pointer for NULL, so slut is 0 and the result is the empty text.
    const auto *t = sqlite3_value_text(arg[0]);
    int slut = t ? sqlite3_value_bytes(arg[0]) : 0;
    const int tecken = sqlite3_value_int(arg[1]);
    // The cut counts code points, not bytes: "Göteborg" cut to 3 walks G, ö (two bytes) and t, so
    // slut is 4.
    if (tecken > 0) {
        int antal = 0, i = 0;
        while (i < slut && antal < tecken) {
            LasTecken(t, slut, i);
            ++antal;
        }
        slut = i;
    }
    int borjan = 0;
    // From the left: each code point is decoded and borjan moves past it while it is white space.
    if (sqlite3_value_int(arg[2])) {
        while (borjan < slut) {
            int i = borjan;
            if (!ArBlanktecken(LasTecken(t, slut, i))) break;
            borjan = i;
        }
        // From the right: step back over continuation bytes to the lead byte of the last code
        // point, decode it up to slut and drop it when it is white space.
        while (slut > borjan) {
            int forra = slut - 1;
            while (forra > borjan && (t[forra] & 0xC0) == 0x80) --forra;
            int i = forra;
            if (!ArBlanktecken(LasTecken(t, slut, i))) break;
            slut = forra;
        }
    }
    // SQLITE_TRANSIENT has SQLite copy the bytes, which belong to the argument value; borjan and
    // slut bound the result.
    sqlite3_result_text(ctx, t ? reinterpret_cast<const char *>(t) + borjan : "", slut - borjan, SQLITE_TRANSIENT);
}

}  // namespace

// Negative, zero or positive as a sorts before, equal to or after b by the Swedish collator.
int JamforNamn(const QString &a, const QString &b)
{
    return Kollator().compare(a, b);
}

// Sort keys compare in the same order as JamforNamn, so a list sorted many times builds each key
// once.
QCollatorSortKey NamnSortnyckel(const QString &text)
{
    return Kollator().sortKey(text);
}

// The callback behind the SVENSKA collation: SQLite passes byte lengths with no terminator, and
// the user-data pointer is unused. foljer calls it directly, so its order matches the index's.
int JamforNamnUtf8(void *, int la, const void *a, int lb, const void *b)
{
    Utf16Buffert ba, bb;
    return Kollator().compare(TillUtf16(a, la, ba), TillUtf16(b, lb, bb));
}

namespace {

// Doubles every inner quote: a"b becomes "a""b". Double-quoted string literals are off on each
// connection, so a quoted name that is no column fails instead of reading as text.
QString Citera(const QString &namn)
{
    return '"' + QString(namn).replace('"', "\"\"") + '"';
}

// Memo counts as text for collation and conditions; Heltal and Tal are the numeric kinds.
bool ArText(FaltTyp t)
{
    return t == FaltTyp::Text || t == FaltTyp::Memo;
}

// sqlite3_exec runs each statement of a text separated by semicolons in turn and stops at the
// first failure, whose message, owned by SQLite, is freed before the throw.
void Utfor(sqlite3 *db, const QString &sql, const QString &fil)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        QString m = QString::fromUtf8(err ? err : "okänt fel");
        sqlite3_free(err);
        throw TabellFel(fil, m);
    }
}

// Every connection this engine opens is set up here, so each one knows SVENSKA and falttext before
// it reads an index or a condition that names them.
sqlite3 *OppnaAnslutning(const QString &path, int flaggor, const QString &fil)
{
    sqlite3 *db = nullptr;
    // A connection belongs to one table object on the thread that uses it,
    // so no call on it need take the library's mutex.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, flaggor | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 may give a handle even when it fails; it is closed before the error is
        // thrown.
        QString m = QString::fromUtf8(db ? sqlite3_errmsg(db) : "kan inte öppnas");
        sqlite3_close(db);
        throw TabellFel(fil, m);
    }
    // Extended codes are on, which is why posta and ersattAllaRader mask the result with 0xff to
    // find SQLITE_CONSTRAINT.
    sqlite3_extended_result_codes(db, 1);
    // A quoted name that is no column is an error, never a text of that name:
    // a file of another shape must not read as data.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // Waits up to ten seconds for a lock another workstation holds before a statement fails as
    // busy.
    sqlite3_busy_timeout(db, 10000);
    // SQLite refuses a statement that uses an index declared COLLATE SVENSKA on a connection where
    // that collation is unknown.
    sqlite3_create_collation(db, "SVENSKA", SQLITE_UTF8, nullptr, JamforNamnUtf8);
    // Deterministic, so SQLite may treat equal arguments as giving the same result within a
    // statement; three arguments, as gaIgenomUrval and mangdSats build the call.
    sqlite3_create_function(db, "falttext", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                            Falttext, nullptr, nullptr);
    try {
        // Shared directories may be network file systems: rollback journal, full sync.
        Utfor(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", fil);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    return db;
}

// The column names of the table in the file, in order; empty when it has no such table.
QStringList LasKolumner(sqlite3 *db, const QString &tabell, const QString &fil)
{
    sqlite3_stmt *st = nullptr;
    // table_info gives one row per column with the name in column 1; a table that does not exist
    // gives no rows rather than an error, hence the empty list.
    const QByteArray sql = ("PRAGMA table_info(" + Citera(tabell) + ")").toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        throw TabellFel(fil, QString::fromUtf8(sqlite3_errmsg(db)));
    QStringList kolumner;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        kolumner << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    // Checked after finalize, so the statement is gone even when reading failed.
    if (rc != SQLITE_DONE) throw TabellFel(fil, QString::fromUtf8(sqlite3_errmsg(db)));
    return kolumner;
}

// Whether `s` holds the UTF-8 text t[0..n), as not null.
bool LikaText(const QString &s, const char *t, qsizetype n)
{
    // A null QString never equals even an empty text: a NULL field and an empty one stay apart.
    // The ASCII prefix is compared unit by unit; the first non-ASCII byte hands the rest to Qt's
    // full comparison. s "Abc" against "Ab" ends with i == n but not m, so false.
    if (s.isNull()) return false;
    const QChar *u = s.constData();
    const qsizetype m = s.size();
    qsizetype i = 0;
    for (; i < n && i < m; ++i) {
        const auto c = uchar(t[i]);
        if (c >= 0x80) return QAnyStringView::equal(QStringView(u + i, m - i), QUtf8StringView(t + i, n - i));
        if (u[i].unicode() != c) return false;
    }
    return i == n && i == m;
}

// Sets `s` to the UTF-8 text t[0..n). A field the caller's record holds
// alone keeps its storage when the text fits, so a walk with one record
// allocates nothing for the fields that change from row to row.
void SattText(QString &s, const char *t, qsizetype n)
{
    // Storage is reused only for a non-empty, all-ASCII text, when s shares its data with no other
    // QString and its capacity is at least n; changing "Lund" to "Umeå" goes through fromUtf8
    // because of "å".
    qsizetype ascii = 0;
    while (ascii < n && uchar(t[ascii]) < 0x80) ++ascii;
    if (ascii < n || n == 0 || !s.isDetached() || s.capacity() < n) {
        s = QString::fromUtf8(t, n);
        return;
    }
    // s is detached and large enough here, so the resize writes into its own storage.
    s.resize(n);
    QChar *u = s.data();
    for (qsizetype i = 0; i < n; ++i) u[i] = QChar(uchar(t[i]));
}

// A field of a read row into the caller's record: null when `langd` is
// below 0, and left as it is when it holds the text already.
void FyllFalt(QString &till, const char *t, qint32 langd)
{
    // A length below 0 marks NULL; a field already null is left alone.
    if (langd < 0) {
        if (!till.isNull()) till = QString();
        return;
    }
    // Equal text is left untouched, so its storage stays and nothing is allocated.
    if (!LikaText(till, t, langd)) SattText(till, t, langd);
}

// f0 is 0-based while sekFalt holds 1-based numbers. For GAREG, key length 2 and secondary (3, 1,
// 2), fields 0, 1 and 2 are indexed and 3 onwards are not.
bool ArIIndex(const TabellDef &def, int f0)
{
    if (f0 < def.nyckelFalt) return true;
    for (int s : def.sekFalt)
        if (s - 1 == f0) return true;
    return false;
}

}  // namespace

Tabell::Tabell(const TabellDef &def) : m_def(def)
{
    // The primary key order; m_index.falt is still empty, so sattIndex's early return does not
    // skip this first call.
    sattIndex({});
}

Tabell::~Tabell()
{
    // stang finalizes the statements; a lent connection is left open for its owner.
    stang();
}

QString Tabell::tabellNamn(const TabellDef &def)
{
    // "TSREG.DB" gives "TSREG" and "url.db" gives "url"; a name with no dot stays whole, as
    // left(-1) returns the whole string.
    QString f = QString::fromLatin1(def.fil);
    return f.left(f.lastIndexOf('.'));
}

// Builds the file from the catalogue: Text as VARCHAR(size) NOT NULL DEFAULT '', Memo as TEXT NOT
// NULL DEFAULT '', the primary key over the first nyckelFalt fields. For TSREG the index "ixTitel"
// is on ("Titel" COLLATE SVENSKA, "TsId" COLLATE SVENSKA). SQLite does not enforce the VARCHAR
// size; sattFalt cuts instead.
void Tabell::skapaFil(const TabellDef &def, const QString &katalog)
{
    const QString fil = QString::fromLatin1(def.fil);
    sqlite3 *db = OppnaAnslutning(katalog + fil, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, fil);
    QStringList kolumner, nyckel;
    for (int i = 0; i < int(def.falt.size()); ++i) {
        const FaltDef &f = def.falt[i];
        QString typ;
        switch (f.typ) {
        case FaltTyp::Text: typ = QString("VARCHAR(%1) NOT NULL DEFAULT ''").arg(f.storlek); break;
        case FaltTyp::Memo: typ = "TEXT NOT NULL DEFAULT ''"; break;
        case FaltTyp::Heltal: typ = "INT"; break;  // INT, not INTEGER: never a rowid alias
        case FaltTyp::Tal: typ = "REAL"; break;
        }
        kolumner << Citera(f.namn) + ' ' + typ;
        if (i < def.nyckelFalt) nyckel << Citera(f.namn);
    }
    if (!nyckel.isEmpty()) kolumner << "PRIMARY KEY (" + nyckel.join(", ") + ')';
    // IF NOT EXISTS makes a second run harmless but does not change the shape of a table already
    // in the file.
    QString sql = "CREATE TABLE IF NOT EXISTS " + Citera(tabellNamn(def)) + " (" +
                  kolumner.join(", ") + ");";
    // An empty sekIndex means no secondary index, as in TSANM or TSANKOM.
    if (*def.sekIndex) {
        QStringList delar;
        for (int s : def.sekFalt) {
            const FaltDef &f = def.falt[s - 1];
            delar << Citera(f.namn) + (def.sekNamnordning && ArText(f.typ) ? " COLLATE SVENSKA" : "");
        }
        sql += "CREATE INDEX IF NOT EXISTS " + Citera(def.sekIndex) + " ON " +
               Citera(tabellNamn(def)) + " (" + delar.join(", ") + ");";
    }
    try {
        // Table and index are created by one exec; a failure closes the connection before the
        // error goes on.
        Utfor(db, sql, fil);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
}

// Only the count and the names of the columns, case-insensitively, are compared; their types are
// not. A file with no such table gives no columns and so false, while a missing file throws from
// OppnaAnslutning.
bool Tabell::harKatalogensForm(const TabellDef &def, const QString &katalog)
{
    const QString fil = QString::fromLatin1(def.fil);
    // Read-write: a journal left by a stopped writer is rolled back first.
    sqlite3 *db = OppnaAnslutning(katalog + fil, SQLITE_OPEN_READWRITE, fil);
    QStringList kolumner;
    try {
        kolumner = LasKolumner(db, tabellNamn(def), fil);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
    if (kolumner.size() != int(def.falt.size())) return false;
    for (int i = 0; i < kolumner.size(); ++i)
        if (kolumner[i].compare(QString::fromLatin1(def.falt[size_t(i)].namn), Qt::CaseInsensitive) != 0) return false;
    return true;
}

// Never returns: it always throws a TabellFel naming this table's file, so callers use it to end a
// branch.
void Tabell::fel(const QString &vad, bool nyckelfel) const
{
    throw TabellFel(QString::fromLatin1(m_def.fil), vad, nyckelfel);
}

void Tabell::kollaOppen() const
{
    if (!m_db) fel("tabellen är inte öppen");
}

// Closing first makes the next oppna use the new directory.
void Tabell::sattKatalog(const QString &katalog)
{
    stang();
    m_katalog = katalog;
}

// Opening an open table does nothing.
void Tabell::oppna()
{
    if (m_db) return;
    // An empty or existing directory means the file is missing; otherwise the directory itself is.
    if (!QFile::exists(sokvag()))
        fel(m_katalog.isEmpty() || QFileInfo(m_katalog).isDir() ? "tabellfilen saknas i " + m_katalog
                                                                : "katalogen " + m_katalog + " finns inte");
    try {
        m_db = OppnaAnslutning(sokvag(), SQLITE_OPEN_READWRITE, QString::fromLatin1(m_def.fil));
        // One counter for all tables in the process: each opening gets a new number, which
        // andringsmarke puts first, so a mark taken before a reopening never equals one after it.
        static qint64 oppningar = 0;
        m_oppning = ++oppningar;
        kollaKolumner();
        // In exclusive locking mode SQLite keeps a lock once taken; the empty exclusive
        // transaction takes the exclusive lock at once, so other workstations are kept out from
        // here on.
        if (m_exklusiv) Utfor(m_db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", m_def.fil);
    } catch (const TabellFel &e) {
        stang();
        fel("kan inte öppnas i " + m_katalog + ": " + e.meddelande);
    }
    m_tillstand = Bladdra;
    // Opening is no walk: it reads no rows ahead.
    gaForsta(false);
}

// Every statement names the catalogue's columns: a file that holds another
// table, or this one in another shape, is refused before anything is read.
void Tabell::kollaKolumner() const
{
    // Three different errors, unlike harKatalogensForm's plain false: no such table, a wrong count
    // of columns, or a wrong name at a position, compared case-insensitively.
    const QString namn = tabellNamn(m_def);
    const QStringList kolumner = LasKolumner(m_db, namn, QString::fromLatin1(m_def.fil));
    if (kolumner.isEmpty()) throw TabellFel(m_def.fil, "filen har ingen tabell " + namn);
    if (kolumner.size() != antalFalt())
        throw TabellFel(m_def.fil, QString("tabellen %1 har %2 fält i stället för %3")
                                       .arg(namn).arg(kolumner.size()).arg(antalFalt()));
    for (int i = 0; i < antalFalt(); ++i) {
        const QString ska = QString::fromLatin1(m_def.falt[i].namn);
        if (kolumner[i].compare(ska, Qt::CaseInsensitive) != 0)
            throw TabellFel(m_def.fil, QString("fält %1 i tabellen %2 heter %3 i stället för %4")
                                           .arg(i + 1).arg(namn, kolumner[i], ska));
    }
}

// Prepared statements belong to one connection, so every cached one is finalized before the
// connection closes or is swapped for another. The cursor is cleared too: no row, both ends set,
// browse state.
void Tabell::glomSatser()
{
    glomFramat();
    for (auto &[k, st] : m_satser) sqlite3_finalize(st);
    m_satser.clear();
    for (auto &[k, st] : m_urval) sqlite3_finalize(st);
    m_urval.clear();
    for (auto &[k, st] : m_faltSatser) sqlite3_finalize(st);
    m_faltSatser.clear();
    for (auto &[k, st] : m_mangdSatser) sqlite3_finalize(st);
    m_mangdSatser.clear();
    // sqlite3_finalize does nothing with a null statement, so those never prepared need no test.
    sqlite3_finalize(m_insert);
    sqlite3_finalize(m_update);
    sqlite3_finalize(m_taBort);
    sqlite3_finalize(m_borja);
    sqlite3_finalize(m_avsluta);
    m_insert = m_update = m_taBort = m_borja = m_avsluta = nullptr;
    m_harRad = false;
    m_bof = m_eof = true;
    m_tillstand = Bladdra;
}

void Tabell::stang()
{
    glomSatser();
    // A connection lent by another table is that table's to close.
    if (m_lanad) return;
    // Counters of borjaLasa go with the connection whose read transaction they counted.
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
    m_lasningar = 0;
    m_egenLasning = false;
}

// Each table's file holds one table of its own name, so the statements of
// an attached table need no schema name.
void Tabell::anslutTill(Tabell &agare)
{
    // stang drops the edit buffer and any open transaction, so attaching is refused while a record
    // is edited or a read or transaction is open.
    if (m_tillstand != Bladdra) fel("en post är under ändring");
    if (m_lasningar > 0 || iTransaktion()) fel("tabellen är mitt i en transaktion");
    if (!QFile::exists(sokvag())) fel("tabellfilen saknas i " + m_katalog);
    // This table's own connection is closed, leaving the file reachable only through the owner's.
    stang();
    const QString schema = tabellNamn(m_def);
    sqlite3_stmt *st = nullptr;
    // Path and schema name go in as bound values, so neither needs quoting.
    int rc = sqlite3_prepare_v2(agare.m_db, "ATTACH DATABASE ?1 AS ?2", -1, &st, nullptr);
    const QByteArray fil = sokvag().toUtf8(), namn = schema.toUtf8();
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(st, 1, fil.constData(), int(fil.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 2, namn.constData(), int(namn.size()), SQLITE_STATIC);
        rc = sqlite3_step(st);
    }
    sqlite3_finalize(st);
    // Attaching failed: the table reopens its own connection, so it stays usable, and then throws.
    if (rc != SQLITE_DONE) {
        const QString m = QString::fromUtf8(sqlite3_errmsg(agare.m_db));
        oppna();
        fel(m);
    }
    m_db = agare.m_db;
    // m_lanad keeps stang from closing a connection this table does not own.
    m_lanad = true;
    try {
        // Journal mode and synchronous are set per database, so the attached file gets its own.
        Utfor(m_db, "PRAGMA " + Citera(schema) + ".journal_mode=DELETE; PRAGMA " + Citera(schema) +
                        ".synchronous=FULL;", m_def.fil);
        kollaKolumner();
    } catch (...) {
        // egenAnslutning detaches the file and reopens it alone before the error goes on.
        egenAnslutning();
        throw;
    }
}

// Statements are finalized while m_db still names the connection that prepared them; the file is
// then detached from that connection and opened alone. A failed DETACH throws before oppna and
// leaves this table closed.
void Tabell::egenAnslutning()
{
    sqlite3 *delad = m_db;
    glomSatser();
    m_db = nullptr;
    m_lanad = false;
    if (delad) Utfor(delad, "DETACH DATABASE " + Citera(tabellNamn(m_def)), m_def.fil);
    oppna();
}

int Tabell::faltStorlek(int faltIndex0) const
{
    // 0-based; out of range gives 0, as does a Memo or Heltal field by the catalogue.
    if (faltIndex0 < 0 || faltIndex0 >= antalFalt()) return 0;
    return m_def.falt[faltIndex0].storlek;
}

// "" selects the primary key; the secondary index is matched by name case-insensitively; any other
// name throws. For GAREG, "ixgatitel" gives fields {2, 0, 1} in name order.
void Tabell::sattIndex(const QString &namn)
{
    // Selecting the current index again keeps its read-ahead.
    if (!m_index.falt.empty() && namn.compare(m_index.namn, Qt::CaseInsensitive) == 0) return;
    Index ix;
    if (namn.isEmpty()) {
        for (int i = 0; i < m_def.nyckelFalt; ++i) ix.falt.push_back(i);
    } else if (namn.compare(QString::fromLatin1(m_def.sekIndex), Qt::CaseInsensitive) == 0 &&
               *m_def.sekIndex) {
        ix.namn = QString::fromLatin1(m_def.sekIndex);
        for (int s : m_def.sekFalt) ix.falt.push_back(s - 1);
        ix.namnordning = m_def.sekNamnordning;
    } else {
        fel("okänt index " + namn);
    }
    // The statements of both indexes stay prepared: callers switch often.
    glomFramat();
    m_index = ix;
    m_indexNamn = ix.namn;
}

// The collation must match the index's for SQLite to seek and sort through it, so every term that
// touches a text field of a name index carries it.
QString Tabell::uttryck(int f) const
{
    const FaltDef &fd = m_def.falt[f];
    return Citera(fd.namn) + (m_index.namnordning && ArText(fd.typ) ? " COLLATE SVENSKA" : "");
}

// rowid ends every order, so the order is total even when index values repeat; Nasta and Foreg
// rely on this to continue from (values, rowid). Descending ixTitel gives "Titel" COLLATE SVENSKA
// DESC, "TsId" COLLATE SVENSKA DESC, rowid DESC.
QString Tabell::ordning(bool fallande) const
{
    QStringList delar;
    for (int f : m_index.falt) delar << uttryck(f) + (fallande ? " DESC" : "");
    delar << QString("rowid") + (fallande ? " DESC" : "");
    return delar.join(", ");
}

// Cached by whether the secondary index is in use, the kind of query and the count of key parts.
// Every SELECT reads rowid first and then all fields in catalogue order, as lasRad expects.
sqlite3_stmt *Tabell::sats(Fraga f, int delar)
{
    kollaOppen();
    const std::tuple<bool, int, int> nyckel{!m_index.namn.isEmpty(), f, delar};
    auto it = m_satser.find(nyckel);
    if (it != m_satser.end()) return it->second;

    QStringList kol{"rowid"};
    for (const FaltDef &fd : m_def.falt) kol << Citera(fd.namn);
    QString sql = "SELECT " + kol.join(", ") + " FROM " + Citera(tabellNamn(m_def));
    // The delete replaces the SELECT text outright; the switch below adds nothing for it and it
    // gets no LIMIT.
    if (f == TaBortNyckel) {
        QStringList villkor;
        for (int i = 0; i < delar; ++i) villkor << uttryck(m_index.falt[i]) + " = ?";
        sql = "DELETE FROM " + Citera(tabellNamn(m_def)) + " WHERE " + villkor.join(" AND ");
    }
    // pos is the index terms plus rowid, platser their numbered placeholders; for ixTitel:
    // ("Titel" COLLATE SVENSKA, "TsId" COLLATE SVENSKA, rowid) and (?1, ?2, ?3).
    QStringList pos, platser;
    for (int fi : m_index.falt) {
        pos << uttryck(fi);
        platser << "?";
    }
    pos << "rowid";
    platser << "?";
    for (int i = 0; i < platser.size(); ++i) platser[i] = '?' + QString::number(i + 1);
    switch (f) {
    case Forsta: sql += " ORDER BY " + ordning(false); break;
    case Sista: sql += " ORDER BY " + ordning(true); break;
    case Nasta:
    case Foreg: {
        // SQLite cannot seek on a row value whose terms carry a collation; a
        // bound on the leading field lets it seek in a name index (a walk
        // forward there reads ahead with NastaLika and NastaStorre). Other
        // indexes seek on the row value itself, which the bound would spoil.
        const bool fram = f == Nasta;
        // Only a backward step on a name index gets the bound: ... WHERE "Titel" COLLATE SVENSKA
        // <= ?1 AND (...) < (?1, ?2, ?3). ?1 serves both places, as bindPosition binds it once.
        const QString forsta = fram || m_index.falt.empty() || !m_index.namnordning
            ? QString()
            : uttryck(m_index.falt[0]) + " <= ?1 AND ";
        sql += " WHERE " + forsta + '(' + pos.join(", ") + (fram ? ") > (" : ") < (") + platser.join(", ") +
               ") ORDER BY " + ordning(!fram);
        break;
    }
    // The first delar fields of the index must equal the values; Nyckel later gets LIMIT 1,
    // NyckelAlla no limit.
    case Nyckel:
    case NyckelAlla: {
        QStringList villkor;
        for (int i = 0; i < delar; ++i) villkor << uttryck(m_index.falt[i]) + " = ?";
        sql += " WHERE " + villkor.join(" AND ") + " ORDER BY " + ordning(false);
        break;
    }
    // The first row whose leading field is at or after the value, in index order.
    case Narmast:
        sql += " WHERE " + uttryck(m_index.falt[0]) + " >= ? ORDER BY " + ordning(false);
        break;
    case Rad: sql += " WHERE rowid = ?"; break;
    // The index's equality on the leading name, and a filter over the rows
    // of that name only. IS, not =: NULL is a name of its own, before all others.
    case NastaLika:
        // For a two-field name index: "Titel" COLLATE SVENSKA IS ?1 AND ("TsId" COLLATE SVENSKA,
        // rowid) > (?2, ?3), then LIMIT ?4.
        sql += " WHERE " + pos[0] + " IS ?1 AND (" + pos.mid(1).join(", ") + ") > (" +
               platser.mid(1).join(", ") + ") ORDER BY " + ordning(false);
        break;
    // A range seek and nothing to compare row by row.
    case NastaStorre: sql += " WHERE " + pos[0] + " > ?1 ORDER BY " + ordning(false); break;
    case NastaEjNull:
        // IS NOT NULL needs no collation, so the plain column name serves; these are the rows
        // after a NULL leading name.
        sql += " WHERE " + Citera(m_def.falt[m_index.falt[0]].namn) + " IS NOT NULL ORDER BY " + ordning(false);
        break;
    case TaBortNyckel: break;
    }
    // A walk forward reads ahead, and so do the moves a walk starts from:
    // the limit is bound after the statement's values.
    if (f == Nasta || f == NastaLika)
        sql += " LIMIT ?" + QString::number(m_index.falt.size() + 2);
    else if (f == Forsta || f == NastaEjNull)
        sql += " LIMIT ?1";
    else if (f == Narmast || f == NastaStorre)
        sql += " LIMIT ?2";
    else if (f != TaBortNyckel && f != NyckelAlla)
        sql += " LIMIT 1";
    // The limit's placeholder follows the statement's values: Nasta and NastaLika after k index
    // values and rowid (?4 for two fields), Narmast and NastaStorre after one value, Forsta and
    // NastaEjNull first of all. PERSISTENT tells SQLite the statement is kept for many runs.
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v3(m_db, sql.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &st,
                           nullptr) != SQLITE_OK)
        fel(QString::fromUtf8(sqlite3_errmsg(m_db)));
    m_satser[nyckel] = st;
    return st;
}

// Numbers are parsed from the trimmed value: Heltal "12 " binds 12, Tal "3,5" binds 3.5. An empty
// number binds NULL, or 0 for an integer in an index; a value that does not parse falls through
// and binds as text.
void Tabell::bindVarde(sqlite3_stmt *st, int pos, int faltIndex, const QString &v)
{
    const FaltDef &fd = m_def.falt[faltIndex];
    const QString t = v.trimmed();
    if (fd.typ == FaltTyp::Heltal) {
        bool ok = false;
        const qint64 n = t.toLongLong(&ok);
        if (ok) {
            sqlite3_bind_int64(st, pos, n);
            return;
        }
        // Indexed integers are never empty in the file (see posta), so an empty
        // key value means 0 there too.
        if (t.isEmpty() && ArIIndex(m_def, faltIndex)) {
            sqlite3_bind_int64(st, pos, 0);
            return;
        }
        if (t.isEmpty()) {
            sqlite3_bind_null(st, pos);
            return;
        }
    } else if (fd.typ == FaltTyp::Tal) {
        bool ok = false;
        const double d = QString(t).replace(',', '.').toDouble(&ok);
        if (ok) {
            sqlite3_bind_double(st, pos, d);
            return;
        }
        if (t.isEmpty()) {
            sqlite3_bind_null(st, pos);
            return;
        }
    }
    // The untrimmed v: text fields keep their spaces when bound.
    const QByteArray u = v.toUtf8();
    sqlite3_bind_text(st, pos, u.constData(), u.size(), SQLITE_TRANSIENT);
}

// The current row's index values, read back as text through radFalt and parsed again by bindVarde,
// then its rowid: with start 1 and two fields, ?1, ?2 and rowid at ?3.
void Tabell::bindPosition(sqlite3_stmt *st, int start)
{
    int p = start;
    for (int fi : m_index.falt) bindVarde(st, p++, fi, radFalt(fi + 1));
    sqlite3_bind_int64(st, p, m_rowid);
}

// Column 0 is rowid and columns 1..n the fields, as sats selects them; each row adds antalFalt
// places, so row r's fields start at r * antalFalt.
void Tabell::lasRad(sqlite3_stmt *st, Rader &rader) const
{
    rader.rowid.push_back(sqlite3_column_int64(st, 0));
    for (int i = 0; i < antalFalt(); ++i) lasVarde(st, i + 1, i, rader);
}

// Appends the value to the block's shared text and records its start and length; a length of -1
// marks NULL.
void Tabell::lasVarde(sqlite3_stmt *st, int kolumn, int faltIndex, Rader &rader) const
{
    const qint32 start = qint32(rader.text.size());
    // The connection takes no mutex (OppnaAnslutning), so a column's value
    // may be read through the value itself: one lookup of the column, not three.
    sqlite3_value *v = sqlite3_column_value(st, kolumn);
    const int typ = sqlite3_value_type(v);
    if (typ == SQLITE_NULL) {
        rader.falt.push_back({start, -1});
        return;
    }
    // Only a numeric column can hold a real; it reads as the engine writes numbers.
    if (typ == SQLITE_FLOAT && !ArText(m_def.falt[faltIndex].typ)) {
        const QByteArray tal = QString::number(sqlite3_value_double(v), 'g', 15).toUtf8();
        rader.text.append(tal.constData(), size_t(tal.size()));
        rader.falt.push_back({start, qint32(tal.size())});
        return;
    }
    const auto *t = reinterpret_cast<const char *>(sqlite3_value_text(v));
    // A null pointer from SQLite reads as a NULL field as well.
    if (!t) {
        rader.falt.push_back({start, -1});
        return;
    }
    // The length is asked for after the text, the order SQLite advises, so it counts the converted
    // bytes.
    const int n = sqlite3_value_bytes(v);
    rader.text.append(t, size_t(n));
    rader.falt.push_back({start, n});
}

// 1-based; with no current row, or a NULL field, the result is a null QString.
QString Tabell::radFalt(int nr) const
{
    if (!m_harRad) return {};
    const Rader::Plats p = plats(nr);
    return p.langd < 0 ? QString() : QString::fromUtf8(m_rader->text.data() + p.start, p.langd);
}

QStringList Tabell::radText() const
{
    QStringList rad;
    rad.reserve(antalFalt());
    for (int nr = 1; nr <= antalFalt(); ++nr) rad << radFalt(nr);
    return rad;
}

// A one-row block from given text, so the cursor can stand at a row that may be gone;
// gaTillBokmarke steps on from it. Entries missing from a short list read as null through value
// and become NULL fields.
void Tabell::sattRad(qint64 rowid, const QStringList &rad)
{
    auto rader = nyaRader();
    rader->rowid.push_back(rowid);
    for (int i = 0; i < antalFalt(); ++i) {
        const qint32 start = qint32(rader->text.size());
        if (rad.value(i).isNull()) {
            rader->falt.push_back({start, -1});
            continue;
        }
        const QByteArray u = rad[i].toUtf8();
        rader->text.append(u.constData(), size_t(u.size()));
        rader->falt.push_back({start, qint32(u.size())});
    }
    bytRader(std::move(rader));
    m_radNr = 0;
    m_rowid = rowid;
    m_harRad = true;
}

std::shared_ptr<Tabell::Rader> Tabell::nyaRader()
{
    // The spare block is reused only when this table alone holds it; one still shared, for example
    // as a read-ahead batch, is left as it is and a new one made.
    if (m_reserv.use_count() != 1) return std::make_shared<Rader>();
    std::shared_ptr<Rader> rader = std::move(m_reserv);
    rader->text.clear();
    rader->falt.clear();
    rader->rowid.clear();
    return rader;
}

// The replaced block becomes the spare unless there is one already; installing the current block
// again does nothing.
void Tabell::bytRader(std::shared_ptr<Rader> rader)
{
    if (rader == m_rader) return;
    std::swap(m_rader, rader);
    if (!m_reserv) m_reserv = std::move(rader);
}

// Ends read-ahead and loop detection and sets the next start size: after a walk of 40 rows the
// next read-ahead starts at 40, capped at MaxFramat; each later move without a walk halves it, 20,
// 10, 5, 2, 1, and it stays at 1.
void Tabell::glomFramat()
{
    m_indexSkadat = false;
    m_franForsta = false;
    if (!m_passerade.isEmpty()) m_passerade.clear();
    m_framat.reset();
    m_framatNasta = 0;
    // A move no walk followed halves the read-ahead of the next one.
    m_framatStart = m_vandrat > 0 ? std::min(m_vandrat, MaxFramat) : std::max(1, m_framatStart / 2);
    m_vandrat = 0;
    m_framatAntal = m_framatStart;
}

// Runs a positioning statement: the first row becomes current, any more become the read-ahead
// batch. With a start size of 8 the limit is 9, up to 8 rows wait ahead and the next batch asks
// for 16.
bool Tabell::stegaTill(sqlite3_stmt *st, int limitPlats, bool lasFramat)
{
    glomFramat();
    // No read-ahead for a statement with a fixed limit, when the caller asks for none, or when the
    // start size is 1.
    const int framat = limitPlats > 0 && lasFramat && m_framatStart > 1 ? m_framatStart : 0;
    if (limitPlats > 0) sqlite3_bind_int(st, limitPlats, 1 + framat);
    int rc = sqlite3_step(st);
    const bool hittad = rc == SQLITE_ROW;
    std::shared_ptr<Rader> fram;
    if (hittad) {
        auto rader = nyaRader();
        lasRad(st, *rader);
        bytRader(std::move(rader));
        m_radNr = 0;
        m_rowid = m_rader->rowid.front();
        m_harRad = true;
        if (framat > 0) {
            fram = nyaRader();
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) lasRad(st, *fram);
        }
    }
    // Reset at once: a statement left open would hold the file's read lock.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    // Checked after the reset, so the read lock is let go even when the step failed.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) fel(QString::fromUtf8(sqlite3_errmsg(m_db)));
    if (fram) {
        m_framat = std::move(fram);
        m_framatAntal = std::min(framat * 2, MaxFramat);
    }
    return hittad;
}

// Every remaining row of a statement into one block.
void Tabell::lasRader(sqlite3_stmt *st, Rader &rader)
{
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) lasRad(st, rader);
    // Reset at once: a statement left open would hold the file's read lock.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_DONE) fel(QString::fromUtf8(sqlite3_errmsg(m_db)));
}

// Reads the next batch from the current row; a plain index uses one Nasta statement, a name index
// the two seeks below. Batch sizes then double, 1, 2, 4, up to MaxFramat.
void Tabell::lasFramat()
{
    auto rader = nyaRader();
    rader->rowid.reserve(size_t(m_framatAntal));
    rader->falt.reserve(size_t(m_framatAntal) * m_def.falt.size());
    if (m_index.namnordning) {
        lasFramatINamnordning(*rader);
    } else {
        sqlite3_stmt *st = sats(Nasta);
        bindPosition(st, 1);
        sqlite3_bind_int(st, int(m_index.falt.size()) + 2, m_framatAntal);
        lasRader(st, *rader);
    }
    m_framat = std::move(rader);
    m_framatNasta = 0;
    m_framatAntal = std::min(m_framatAntal * 2, MaxFramat);
}

// One statement from the current row would compare its row value, whose
// names carry a collation, on every row it reads. Two seeks compare only the
// rows of the current name: first those after the current row, then the
// names after it. They run in one transaction, so the rows they read are
// one state of the file, as those of one statement are.
void Tabell::lasFramatINamnordning(Rader &rader)
{
    const int ledande = m_index.falt[0];
    // NULL sorts before every name, and no name is > NULL.
    const bool utanNamn = plats(ledande + 1).langd < 0;
    // Inside a caller's transaction both statements already see one state of the file, so no
    // transaction is begun here.
    const bool egenTransaktion = sqlite3_get_autocommit(m_db);
    try {
        if (egenTransaktion) utforFast(m_borja, "BEGIN");
        sqlite3_stmt *lika = sats(NastaLika);
        bindPosition(lika, 1);
        // bindPosition bound a NULL name as '' (or 0 for an integer), which IS would not match;
        // NULL rebinds it so the other NULL-named rows after this one are found.
        if (utanNamn) sqlite3_bind_null(lika, 1);
        sqlite3_bind_int(lika, int(m_index.falt.size()) + 2, m_framatAntal);
        lasRader(lika, rader);
        // With a batch of 16 and 5 rows left under the current name, 11 are taken from the names
        // after it.
        const int kvar = m_framatAntal - rader.antal();
        if (kvar > 0 && utanNamn) {
            sqlite3_stmt *st = sats(NastaEjNull);
            sqlite3_bind_int(st, 1, kvar);
            lasRader(st, rader);
        } else if (kvar > 0) {
            sqlite3_stmt *st = sats(NastaStorre);
            // The leading value alone at ?1 and the remainder as the limit at ?2.
            bindVarde(st, 1, ledande, radFalt(ledande + 1));
            sqlite3_bind_int(st, 2, kvar);
            lasRader(st, rader);
        }
        if (egenTransaktion) utforFast(m_avsluta, "COMMIT");
    } catch (...) {
        // Rolled back only when this call began the transaction and SQLite has not ended it
        // already.
        if (egenTransaktion && !sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// Prepares the fixed text once into the member passed in, m_borja or m_avsluta, and keeps it; the
// reset lets it run again.
void Tabell::utforFast(sqlite3_stmt *&st, const char *sql)
{
    if (!st && sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
        fel(QString::fromUtf8(sqlite3_errmsg(m_db)));
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) fel(QString::fromUtf8(sqlite3_errmsg(m_db)));
}

void Tabell::forsta()
{
    gaForsta(true);
    // Remembered only when a row was found; nasta uses it to judge a walk that ends short.
    m_franForsta = m_harRad;
}

void Tabell::gaForsta(bool lasFramat)
{
    // The opening move of a walk may read ahead; an empty table leaves no row and both ends set.
    if (stegaTill(sats(Forsta), 1, lasFramat)) {
        m_bof = true;
        m_eof = false;
    } else {
        m_harRad = false;
        m_bof = m_eof = true;
    }
}

// Stands on the last row with eof already set, so a loop that stops on eof stops there.
void Tabell::sista()
{
    if (stegaTill(sats(Sista))) {
        m_bof = false;
        m_eof = true;
    } else {
        m_harRad = false;
        m_bof = m_eof = true;
    }
}

void Tabell::nasta()
{
    // With no current row a step goes to the first row and marks the end.
    if (!m_harRad) {
        forsta();
        m_eof = true;
        return;
    }
    // The batch is used up: the next one is read from the current row.
    if (!m_framat || m_framatNasta >= m_framat->antal()) lasFramat();
    // An empty batch is the end; the current row stays where it was.
    if (m_framatNasta >= m_framat->antal()) {
        m_eof = true;
        // A walk from the first row that ends short of the rows of the table
        // may have been led past some by a name index out of order.
        if (m_index.namnordning && m_franForsta && antalPoster() != m_vandrat + 1 && !indexIOrdning())
            m_indexSkadat = true;
        m_franForsta = false;
        return;
    }
    // A row the walk has passed, met again: a name index out of order leads a
    // walk round for ever. Another workstation's change of a name can bring a
    // row back on an index in order, and the walk goes on.
    if (m_index.namnordning) {
        // m_passerade is cleared by glomFramat, so it holds only the rows of this walk.
        m_passerade.insert(m_rowid);
        if (m_passerade.contains(m_framat->rowid[size_t(m_framatNasta)]) && !indexIOrdning()) {
            m_indexSkadat = true;
            m_eof = true;
            return;
        }
    }
    // The batch's block becomes the current rows; m_radNr indexes the row within it.
    bytRader(m_framat);
    m_radNr = m_framatNasta++;
    ++m_vandrat;
    m_rowid = m_rader->rowid[size_t(m_radNr)];
    m_bof = m_eof = false;
}

// Whether row na of ra sorts before row nb of rb under the current index, as SQLite sorts: NULL
// first, equal bytes equal, text by the Swedish collator so "Zorn" precedes "Ärlig", numbers as
// doubles, and rowid last.
bool Tabell::foljer(const Rader &ra, int na, const Rader &rb, int nb) const
{
    const size_t bredd = m_def.falt.size();
    const Rader::Plats *a = &ra.falt[size_t(na) * bredd];
    const Rader::Plats *b = &rb.falt[size_t(nb) * bredd];
    for (int f : m_index.falt) {
        const Rader::Plats pa = a[f], pb = b[f];
        // NULL sorts before every value, as in SQLite.
        if (pa.langd < 0 || pb.langd < 0) {
            if (pa.langd < 0 && pb.langd < 0) continue;
            return pa.langd < 0;
        }
        const char *ta = ra.text.data() + pa.start, *tb = rb.text.data() + pb.start;
        if (pa.langd == pb.langd && std::equal(ta, ta + pa.langd, tb)) continue;
        int jamfort;
        if (ArText(m_def.falt[f].typ)) {
            jamfort = JamforNamnUtf8(nullptr, pa.langd, ta, pb.langd, tb);
        } else {
            // Stored numbers compare as numbers: "9" before "10", though byte order puts "10"
            // first.
            const double da = QByteArray::fromRawData(ta, pa.langd).toDouble();
            const double db = QByteArray::fromRawData(tb, pb.langd).toDouble();
            jamfort = da < db ? -1 : da > db ? 1 : 0;
        }
        if (jamfort != 0) return jamfort < 0;
    }
    return ra.rowid[size_t(na)] < rb.rowid[size_t(nb)];
}

// INDEXED BY makes SQLite read through the index itself, so the rows come in the order its pages
// hold; each pair is checked with foljer and the scan stops at the first pair out of order.
bool Tabell::indexIOrdning()
{
    QStringList kol{"rowid"};
    for (const FaltDef &fd : m_def.falt) kol << Citera(fd.namn);
    // The index itself, in the order its pages hold it.
    const QString sql = "SELECT " + kol.join(", ") + " FROM " + Citera(tabellNamn(m_def)) + " INDEXED BY " +
                        Citera(m_index.namn) + " ORDER BY " + ordning(false);
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        fel(QString::fromUtf8(sqlite3_errmsg(m_db)));
    Rader forra, nasta;
    bool iOrdning = true;
    int rc = SQLITE_DONE;
    while (iOrdning && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        nasta.text.clear();
        nasta.falt.clear();
        nasta.rowid.clear();
        lasRad(st, nasta);
        iOrdning = forra.antal() == 0 || foljer(forra, 0, nasta, 0);
        std::swap(forra, nasta);
    }
    // An error counts only when the scan ended by itself; a stop for disorder leaves rc at
    // SQLITE_ROW.
    const QString msg = iOrdning && rc != SQLITE_DONE ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
    sqlite3_finalize(st);
    if (!msg.isEmpty()) fel(msg);
    return iOrdning;
}

// REINDEX rebuilds the secondary index from the table's rows, in the schema the file has on this
// connection: main, or its table name when attached. The cursor is cleared afterwards.
void Tabell::byggOmIndex()
{
    kollaOppen();
    if (iTransaktion()) fel("index kan inte byggas om mitt i en transaktion");
    if (!*m_def.sekIndex) return;
    glomFramat();
    const QString schema = m_lanad ? tabellNamn(m_def) : QStringLiteral("main");
    Utfor(m_db, "REINDEX " + Citera(schema) + '.' + Citera(QString::fromLatin1(m_def.sekIndex)), m_def.fil);
    m_harRad = false;
    m_bof = m_eof = true;
}

void Tabell::foregaende()
{
    // With no current row a step back goes to the last row and marks the start.
    if (!m_harRad) {
        sista();
        m_bof = true;
        return;
    }
    sqlite3_stmt *st = sats(Foreg);
    bindPosition(st, 1);
    // Not found leaves the current row where it stood, with bof set.
    if (stegaTill(st))
        m_bof = m_eof = false;
    else
        m_bof = true;
}

// Values for the first n fields of the current index; n of 0 or above the index's width is false
// without a move. On a name index the comparison uses SVENSKA, so "nature" finds "Nature".
bool Tabell::sokNyckel(const QStringList &varden)
{
    const int n = varden.size();
    if (n < 1 || n > int(m_index.falt.size())) return false;
    sqlite3_stmt *st = sats(Nyckel, n);
    for (int i = 0; i < n; ++i) bindVarde(st, i + 1, m_index.falt[i], varden[i]);
    // A failed search leaves the cursor where it stood.
    if (!stegaTill(st)) return false;
    m_bof = m_eof = false;
    return true;
}

// A pending insert or edit is dropped; the count of deleted rows is returned.
int Tabell::taBortNyckel(const QStringList &varden)
{
    const int n = varden.size();
    if (n < 1 || n > int(m_index.falt.size())) return 0;
    if (m_tillstand != Bladdra) avbryt();
    sqlite3_stmt *st = sats(TaBortNyckel, n);
    for (int i = 0; i < n; ++i) bindVarde(st, i + 1, m_index.falt[i], varden[i]);
    return utforBorttagning(st);
}

// sqlite3_changes counts the rows this statement deleted; when there are any, lasOm finds the
// current row again, or the row after it.
int Tabell::utforBorttagning(sqlite3_stmt *st)
{
    glomFramat();
    const int rc = sqlite3_step(st);
    const QString msg = rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_DONE) fel(msg);
    const int antal = sqlite3_changes(m_db);
    if (antal > 0) lasOm();
    return antal;
}

// All rows are read and the statement reset before the first callback, so a callback may write to
// the table. The cursor stands on each row in turn; a callback returning false stops, and the row
// it stopped on is counted.
int Tabell::stegaRader(sqlite3_stmt *st, const std::function<bool()> &rad)
{
    glomFramat();
    auto rader = std::make_shared<Rader>();
    lasRader(st, *rader);
    int antal = 0;
    for (int i = 0; i < rader->antal(); ++i) {
        bytRader(rader);
        m_radNr = i;
        m_rowid = rader->rowid[size_t(i)];
        m_harRad = true;
        m_bof = m_eof = false;
        ++antal;
        if (!rad()) break;
    }
    return antal;
}

int Tabell::gaIgenomNyckel(const QStringList &varden, const std::function<bool()> &rad)
{
    const int n = varden.size();
    if (n < 1 || n > int(m_index.falt.size())) return 0;
    sqlite3_stmt *st = sats(NyckelAlla, n);
    for (int i = 0; i < n; ++i) bindVarde(st, i + 1, m_index.falt[i], varden[i]);
    return stegaRader(st, rad);
}

int Tabell::gaIgenomUrval(const QStringList &varden, const std::vector<Radvillkor> &villkor,
                          const std::function<bool()> &rad)
{
    kollaOppen();
    const int n = varden.size();
    // n may be 0: then the conditions alone choose, over the whole table.
    if (n > int(m_index.falt.size())) return 0;
    // A run asks for the same shape of conditions again and again: the
    // statement is found by its shape, and its text built only once.
    QByteArray form;
    // The shape is the index kind and n, then per condition field, operator, trim flag and the
    // bytes of the count of characters; conditions equal in all but their values share a
    // statement.
    form.reserve(2 + 7 * qsizetype(villkor.size()));
    form.append(char(!m_index.namn.isEmpty())).append(char(n));
    for (const Radvillkor &v : villkor) {
        // Only Text and Memo fields can be chosen on; anything else throws before a statement is
        // built.
        if (v.falt < 1 || v.falt > antalFalt() || !ArText(m_def.falt[v.falt - 1].typ))
            fel(QString("fält %1 kan inte väljas på").arg(v.falt));
        form.append(char(v.falt)).append(char(v.jamfor)).append(char(v.trimmad));
        form.append(reinterpret_cast<const char *>(&v.tecken), sizeof v.tecken);
    }
    sqlite3_stmt *&st = m_urval[form];
    if (!st) {
        // The text is built from the catalogue's names and fixed operators
        // only; every value is bound.
        QStringList kol{"rowid"}, delar;
        for (const FaltDef &fd : m_def.falt) kol << Citera(fd.namn);
        for (int i = 0; i < n; ++i) delar << uttryck(m_index.falt[i]) + " = ?";
        for (const Radvillkor &v : villkor) {
            const QString namn = Citera(m_def.falt[v.falt - 1].namn);
            // falttext only when the field is cut or trimmed; otherwise ifnull makes NULL compare
            // as ''.
            const QString varde = v.tecken > 0 || v.trimmad ? QString("falttext(%1, %2, %3)")
                                                                  .arg(namn)
                                                                  .arg(std::max(v.tecken, 0))
                                                                  .arg(int(v.trimmad))
                                                            : "ifnull(" + namn + ", '')";
            static const char *const tecken[] = {" = ", " <> ", " < ", " <= ", " > ", " >= "};
            // BINARY compares bytes whatever the index's order: "B" sorts before "a" here.
            delar << varde + tecken[int(v.jamfor)] + "? COLLATE BINARY";
        }
        QString sql = "SELECT " + kol.join(", ") + " FROM " + Citera(tabellNamn(m_def));
        if (!delar.isEmpty()) sql += " WHERE " + delar.join(" AND ");
        sql += " ORDER BY " + ordning(false);
        if (sqlite3_prepare_v3(m_db, sql.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) !=
            SQLITE_OK) {
            const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
            // A failed prepare leaves no empty entry in the cache, so the next call tries again.
            m_urval.erase(form);
            fel(msg);
        }
    }
    int p = 1;
    for (int i = 0; i < n; ++i) bindVarde(st, p++, m_index.falt[i], varden[i]);
    for (const Radvillkor &v : villkor) {
        // Condition values are bound as text exactly as given, untrimmed.
        const QByteArray u = v.varde.toUtf8();
        sqlite3_bind_text(st, p++, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    return stegaRader(st, rad);
}

// Reads one text field of the first row whose first n primary-key fields match, in primary key
// order, without touching the cursor or the current index. No match returns false and leaves varde
// as it was; NULL clears it.
bool Tabell::lasFalt(const QStringList &nyckel, int falt, QString &varde)
{
    kollaOppen();
    const int n = int(nyckel.size());
    if (n < 1 || n > m_def.nyckelFalt) return false;
    if (falt < 1 || falt > antalFalt() || !ArText(m_def.falt[falt - 1].typ))
        fel(QString("fält %1 kan inte läsas ensamt").arg(falt));
    sqlite3_stmt *&st = m_faltSatser[{falt, n}];
    if (!st) {
        QStringList villkor, ordning;
        for (int i = 0; i < m_def.nyckelFalt; ++i) {
            if (i < n) villkor << Citera(m_def.falt[i].namn) + " = ?";
            ordning << Citera(m_def.falt[i].namn);
        }
        const QString sql = "SELECT " + Citera(m_def.falt[falt - 1].namn) + " FROM " + Citera(tabellNamn(m_def)) +
                            " WHERE " + villkor.join(" AND ") + " ORDER BY " + ordning.join(", ") + ", rowid LIMIT 1";
        if (sqlite3_prepare_v3(m_db, sql.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) !=
            SQLITE_OK) {
            const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
            m_faltSatser.erase({falt, n});
            fel(msg);
        }
    }
    // The key values belong to fields 0..n-1, so bindVarde parses each by that field's type.
    for (int i = 0; i < n; ++i) bindVarde(st, i + 1, i, nyckel[i]);
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        if (t) SattText(varde, t, sqlite3_column_bytes(st, 0));
        else varde.clear();
    }
    const QString msg = rc == SQLITE_ROW || rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(m_db));
    // Reset at once: a statement left open would hold the file's read lock.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (!msg.isEmpty()) fel(msg);
    return rc == SQLITE_ROW;
}

void Tabell::sokNarmast(const QString &varde)
{
    // With no index fields there is nothing to compare, so the first row is taken.
    if (m_index.falt.empty()) {
        forsta();
        return;
    }
    sqlite3_stmt *st = sats(Narmast);
    bindVarde(st, 1, m_index.falt[0], varde);
    // Found: a walk reads ahead from here. Not found: every leading value is smaller, so the
    // cursor stands on the last row with eof set.
    if (stegaTill(st, 2)) {
        m_bof = m_eof = false;
    } else {
        sista();
        m_eof = true;
    }
}

// The whole row as text together with its rowid, so a row since deleted can still be stepped past.
Bokmarke Tabell::hamtaBokmarke() const
{
    Bokmarke b;
    b.giltig = m_harRad;
    b.rad = radText();
    b.rowid = m_rowid;
    return b;
}

void Tabell::gaTillBokmarke(const Bokmarke &b)
{
    if (!b.giltig) {
        forsta();
        return;
    }
    sqlite3_stmt *st = sats(Rad);
    sqlite3_bind_int64(st, 1, b.rowid);
    if (stegaTill(st)) {
        // A reused rowid is another row: the bookmarked one is gone.
        bool sammaNyckel = true;
        for (int i = 0; i < m_def.nyckelFalt; ++i)
            sammaNyckel = sammaNyckel && radFalt(i + 1) == b.rad.value(i);
        if (sammaNyckel) {
            m_bof = m_eof = false;
            return;
        }
    }
    // Deleted meanwhile: stand on the row that followed it.
    sattRad(b.rowid, b.rad);
    nasta();
    if (m_eof) sista();
}

void Tabell::lasOm()
{
    // With no current row there is nothing to find again.
    if (m_harRad) gaTillBokmarke(hamtaBokmarke());
}

// Deletes every row with one statement and clears the cursor and any edit.
void Tabell::tom()
{
    kollaOppen();
    glomFramat();
    Utfor(m_db, "DELETE FROM " + Citera(tabellNamn(m_def)), m_def.fil);
    m_harRad = false;
    m_bof = m_eof = true;
    m_tillstand = Bladdra;
}

// A full count on every call.
int Tabell::antalPoster()
{
    kollaOppen();
    sqlite3_stmt *st = nullptr;
    const QByteArray sql = ("SELECT count(*) FROM " + Citera(tabellNamn(m_def))).toUtf8();
    if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        fel(QString::fromUtf8(sqlite3_errmsg(m_db)));
    int n = 0;
    if (sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return n;
}

// Opening number, data version and total changes joined with colons, such as "3:7:120". The data
// version moves when another connection changes the file, the total when this one does; empty when
// closed.
QByteArray Tabell::andringsmarke()
{
    if (!m_db) return {};
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(m_db, "PRAGMA data_version", -1, &st, nullptr) != SQLITE_OK)
        fel(QString::fromUtf8(sqlite3_errmsg(m_db)));
    const qint64 version = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    sqlite3_finalize(st);
    return QByteArray::number(m_oppning) + ':' + QByteArray::number(version) + ':' +
           QByteArray::number(sqlite3_total_changes64(m_db));
}

// Nothing is written until posta; every field starts null.
void Tabell::infoga()
{
    kollaOppen();
    m_buffert = QStringList();
    for (int i = 0; i < antalFalt(); ++i) m_buffert << QString();
    m_tillstand = Infoga;
}

// The buffer starts as a copy of the current row.
void Tabell::redigera()
{
    kollaOppen();
    if (!m_harRad) fel("ingen post att ändra");
    m_buffert = radText();
    m_tillstand = Redigera;
}

void Tabell::avbryt()
{
    m_tillstand = Bladdra;
    m_buffert.clear();
}

// During an insert or edit this only cancels it.
void Tabell::taBort()
{
    kollaOppen();
    if (m_tillstand != Bladdra) {
        avbryt();
        return;
    }
    if (!m_harRad) fel("ingen post att ta bort");
    glomFramat();
    if (!m_taBort) {
        const QByteArray sql = ("DELETE FROM " + Citera(tabellNamn(m_def)) + " WHERE rowid = ?").toUtf8();
        if (sqlite3_prepare_v3(m_db, sql.constData(), -1, SQLITE_PREPARE_PERSISTENT, &m_taBort, nullptr) !=
            SQLITE_OK)
            fel(QString::fromUtf8(sqlite3_errmsg(m_db)));
    }
    // Deleted by rowid; nasta then seeks from the gone row's values, which the block still holds.
    sqlite3_bind_int64(m_taBort, 1, m_rowid);
    const int rc = sqlite3_step(m_taBort);
    const QString msg = rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_reset(m_taBort);
    if (rc != SQLITE_DONE) fel(msg);
    // Like the original engine: stand on the next row, or on the new last one.
    nasta();
    if (m_eof) {
        sista();
        // A last row was found, so the cursor is not at the end.
        if (m_harRad) m_eof = false;
    }
}

// The outermost level takes the write lock at the start, so the work does not wait for it
// half-way; a nested call uses a savepoint, which can be undone alone.
void Tabell::iEnTransaktion(const std::function<void()> &arbete)
{
    kollaOppen();
    const bool inre = !sqlite3_get_autocommit(m_db);
    Utfor(m_db, inre ? "SAVEPOINT korning" : "BEGIN IMMEDIATE", m_def.fil);
    try {
        arbete();
        Utfor(m_db, inre ? "RELEASE korning" : "COMMIT", m_def.fil);
    } catch (...) {
        // A transaction SQLite has ended already takes no rollback: the error is what counts.
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, inre ? "ROLLBACK TO korning; RELEASE korning" : "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// Attaches each listed table not already lent to this connection, runs the work in one transaction
// and gives each its own connection back. SQLite refuses ATTACH inside a transaction, hence the
// first check.
void Tabell::iEnTransaktion(const std::vector<Tabell *> &med, const std::function<void()> &arbete)
{
    kollaOppen();
    if (!sqlite3_get_autocommit(m_db)) fel("tabeller kan inte läggas till i en pågående transaktion");
    std::vector<Tabell *> lanade;
    const auto lamnaTillbaka = [&] {
        for (Tabell *t : lanade) t->egenAnslutning();
    };
    try {
        for (Tabell *t : med) {
            if (t == this || t->m_lanad) continue;
            t->anslutTill(*this);
            lanade.push_back(t);
        }
        iEnTransaktion(arbete);
    } catch (...) {
        // An error while giving back is swallowed so the work's own error goes on.
        try {
            lamnaTillbaka();
        } catch (const TabellFel &) {
            // The first error is the one to tell.
        }
        throw;
    }
    lamnaTillbaka();
}

// Counted, so nested reads share one read transaction; only the outermost begins one, and only
// when none is open, which keeps one state of the file and its shared lock across many reads.
void Tabell::borjaLasa()
{
    kollaOppen();
    if (m_lasningar++ > 0) return;
    m_egenLasning = sqlite3_get_autocommit(m_db);
    if (m_egenLasning) Utfor(m_db, "BEGIN", m_def.fil);
}

// Only the last end acts, and only on a transaction this table began; behall commits, otherwise it
// rolls back.
void Tabell::slutaLasa(bool behall)
{
    if (m_lasningar == 0 || --m_lasningar > 0) return;
    const bool egen = m_egenLasning;
    m_egenLasning = false;
    if (!egen || !m_db || sqlite3_get_autocommit(m_db)) return;
    if (!behall) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return;
    }
    try {
        Utfor(m_db, "COMMIT", m_def.fil);
    } catch (...) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

bool Tabell::iTransaktion() const
{
    return m_db && !sqlite3_get_autocommit(m_db);
}

// Every row in primary key and rowid order, each field with its storage class, inside one read
// transaction. Reals keep 17 digits so they read back as the same double; blobs go as hex. A
// callback returning false ends early and returns false.
bool Tabell::lasAllaRader(const std::function<bool(const Lagradrad &)> &rad)
{
    kollaOppen();
    glomFramat();
    QStringList kol, nyckel;
    for (const FaltDef &fd : m_def.falt) kol << Citera(fd.namn);
    for (int i = 0; i < m_def.nyckelFalt; ++i) nyckel << Citera(m_def.falt[i].namn);
    nyckel << "rowid";
    const QByteArray sql = ("SELECT " + kol.join(", ") + " FROM " + Citera(tabellNamn(m_def)) + " ORDER BY " +
                            nyckel.join(", "))
                               .toUtf8();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        fel(QString::fromUtf8(sqlite3_errmsg(m_db)));
    Utfor(m_db, "BEGIN", m_def.fil);
    Lagradrad varden(static_cast<size_t>(antalFalt()));
    bool hela = true;
    int rc;
    try {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            for (int i = 0; i < antalFalt(); ++i) {
                Lagratvarde &v = varden[size_t(i)];
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER:
                    v.klass = Lagring::Heltal;
                    v.text = QString::number(sqlite3_column_int64(st, i));
                    break;
                case SQLITE_FLOAT:
                    v.klass = Lagring::Tal;
                    v.text = QString::number(sqlite3_column_double(st, i), 'g', 17);
                    break;
                case SQLITE_TEXT:
                    v.klass = Lagring::Text;
                    SattText(v.text, reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                             sqlite3_column_bytes(st, i));
                    break;
                case SQLITE_BLOB:
                    v.klass = Lagring::Blob;
                    v.text = QString::fromLatin1(
                        QByteArray(static_cast<const char *>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i))
                            .toHex());
                    break;
                default:
                    v.klass = Lagring::Null;
                    v.text.clear();
                }
            }
            if (!rad(varden)) {
                hela = false;
                rc = SQLITE_DONE;
                break;
            }
        }
    } catch (...) {
        sqlite3_finalize(st);
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    // The message is taken before finalize and commit can change it.
    const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_finalize(st);
    sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_DONE) fel(msg);
    return hela;
}

// In one exclusive transaction, deletes every row and inserts each row the callback gives until it
// returns false, restoring each storage class; a row of lasAllaRader can go in unchanged. Any
// failure rolls back, so the old rows stay.
qint64 Tabell::ersattAllaRader(const std::function<bool(Lagradrad &)> &nasta)
{
    kollaOppen();
    glomFramat();
    avbryt();
    QStringList kol, platser;
    for (const FaltDef &fd : m_def.falt) {
        kol << Citera(fd.namn);
        platser << "?";
    }
    const QByteArray sql = ("INSERT INTO " + Citera(tabellNamn(m_def)) + " (" + kol.join(", ") + ") VALUES (" +
                            platser.join(", ") + ")")
                               .toUtf8();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        fel(QString::fromUtf8(sqlite3_errmsg(m_db)));
    qint64 antal = 0;
    try {
        Utfor(m_db, "BEGIN EXCLUSIVE", m_def.fil);
    } catch (...) {
        sqlite3_finalize(st);
        throw;
    }
    try {
        Utfor(m_db, "DELETE FROM " + Citera(tabellNamn(m_def)), m_def.fil);
        Lagradrad rad;
        while (nasta(rad)) {
            // A row with a wrong count of values throws and rolls everything back.
            if (int(rad.size()) != antalFalt())
                fel(QString("raden har %1 värden i stället för %2").arg(rad.size()).arg(antalFalt()));
            for (int i = 0; i < antalFalt(); ++i) {
                const Lagratvarde &v = rad[size_t(i)];
                switch (v.klass) {
                case Lagring::Null: sqlite3_bind_null(st, i + 1); break;
                case Lagring::Heltal: sqlite3_bind_int64(st, i + 1, v.text.toLongLong()); break;
                case Lagring::Tal: sqlite3_bind_double(st, i + 1, v.text.toDouble()); break;
                case Lagring::Blob: {
                    const QByteArray b = QByteArray::fromHex(v.text.toLatin1());
                    sqlite3_bind_blob(st, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                    break;
                }
                case Lagring::Text: {
                    const QByteArray u = v.text.toUtf8();
                    sqlite3_bind_text(st, i + 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
                    break;
                }
                }
            }
            const int rc = sqlite3_step(st);
            const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            if ((rc & 0xff) == SQLITE_CONSTRAINT) fel("posten finns redan (nyckeln är upptagen)", true);
            if (rc != SQLITE_DONE) fel(msg);
            ++antal;
        }
        Utfor(m_db, "COMMIT", m_def.fil);
    } catch (...) {
        sqlite3_finalize(st);
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_harRad = false;
        m_bof = m_eof = true;
        throw;
    }
    sqlite3_finalize(st);
    m_harRad = false;
    m_bof = m_eof = true;
    return antal;
}

// Copies the same-named table from another file, attached as kalla, over this one's rows in one
// exclusive transaction; a lent connection or an open transaction is refused, as SQLite allows no
// ATTACH inside a transaction.
qint64 Tabell::ersattMedFil(const QString &fil)
{
    kollaOppen();
    if (m_lanad || iTransaktion()) fel("tabellen är mitt i en transaktion");
    glomFramat();
    avbryt();
    QStringList kol;
    for (const FaltDef &fd : m_def.falt) kol << Citera(fd.namn);
    const QString tabell = Citera(tabellNamn(m_def));
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "ATTACH DATABASE ?1 AS kalla", -1, &st, nullptr);
    const QByteArray sokvag = fil.toUtf8();
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(st, 1, sokvag.constData(), int(sokvag.size()), SQLITE_STATIC);
        rc = sqlite3_step(st);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) fel(QString::fromUtf8(sqlite3_errmsg(m_db)));
    qint64 antal = 0;
    try {
        Utfor(m_db, "BEGIN EXCLUSIVE", m_def.fil);
        try {
            Utfor(m_db, "DELETE FROM main." + tabell + "; INSERT INTO main." + tabell + " (" + kol.join(", ") +
                            ") SELECT " + kol.join(", ") + " FROM kalla." + tabell,
                  m_def.fil);
            // sqlite3_changes64 after the exec counts the last statement's rows, the INSERT's: the
            // rows copied.
            antal = sqlite3_changes64(m_db);
            Utfor(m_db, "COMMIT", m_def.fil);
        } catch (...) {
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    } catch (...) {
        sqlite3_exec(m_db, "DETACH DATABASE kalla", nullptr, nullptr, nullptr);
        m_harRad = false;
        m_bof = m_eof = true;
        throw;
    }
    sqlite3_exec(m_db, "DETACH DATABASE kalla", nullptr, nullptr, nullptr);
    m_harRad = false;
    m_bof = m_eof = true;
    return antal;
}

QString Tabell::falt(int nr) const
{
    if (nr < 1 || nr > antalFalt()) return {};
    // During an insert or edit fields come from the buffer; out of range gives an empty text.
    if (m_tillstand != Bladdra) return m_buffert.value(nr - 1);
    return radFalt(nr);
}

// till holds antalFalt strings; on the current row each keeps its storage when its text is
// unchanged.
void Tabell::hamtaRad(QString *till) const
{
    if (m_tillstand != Bladdra || !m_harRad) {
        for (int nr = 1; nr <= antalFalt(); ++nr) till[nr - 1] = falt(nr);
        return;
    }
    const char *text = m_rader->text.data();
    const Rader::Plats *p = &m_rader->falt[size_t(m_radNr) * m_def.falt.size()];
    for (int i = 0; i < antalFalt(); ++i) FyllFalt(till[i], text + p[i].start, p[i].langd);
}

// Only the listed fields, over the whole table in the current index's order; each goes to till[f -
// 1] and the other entries stay as they are.
int Tabell::gaIgenomFalt(const QList<int> &falt, QString *till, const std::function<bool()> &rad)
{
    kollaOppen();
    QStringList kol{"rowid"};
    for (int f : falt) {
        if (f < 1 || f > antalFalt()) fel(QString("fält %1 finns inte").arg(f));
        kol << Citera(m_def.falt[f - 1].namn);
    }
    const QString sql =
        "SELECT " + kol.join(", ") + " FROM " + Citera(tabellNamn(m_def)) + " ORDER BY " + ordning(false);
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        fel(QString::fromUtf8(sqlite3_errmsg(m_db)));
    // Finalized at once: a statement left open would hold the file's read lock.
    return lamnaFalt(st, falt, till, rad, true);
}

// All rows are read before the first callback; the places run through falt.size() entries per row,
// in the order of falt. A one-off statement is finalized, a cached one reset for the next run.
int Tabell::lamnaFalt(sqlite3_stmt *st, const QList<int> &falt, QString *till, const std::function<bool()> &rad,
                      bool finalisera)
{
    Rader rader;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        rader.rowid.push_back(sqlite3_column_int64(st, 0));
        for (qsizetype k = 0; k < falt.size(); ++k) lasVarde(st, int(k) + 1, falt[k] - 1, rader);
    }
    const QString msg = rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(m_db));
    if (finalisera) {
        sqlite3_finalize(st);
    } else {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
    if (rc != SQLITE_DONE) fel(msg);
    const Rader::Plats *p = rader.falt.data();
    for (int i = 0; i < rader.antal(); ++i) {
        for (int f : falt) {
            FyllFalt(till[f - 1], rader.text.data() + p->start, p->langd);
            ++p;
        }
        if (!rad()) return i + 1;
    }
    return rader.antal();
}

// The shape is delete or select, index kind, key parts, the field numbers, a zero byte ending them
// and the conditions; the zero keeps field numbers apart from the bytes of conditions.
sqlite3_stmt *Tabell::mangdSats(bool taBort, int delar, const QList<int> &falt,
                                const std::vector<Radvillkor> &villkor)
{
    kollaOppen();
    QByteArray form;
    form.append(char(taBort)).append(char(!m_index.namn.isEmpty())).append(char(delar));
    for (int f : falt) {
        if (f < 1 || f > antalFalt()) fel(QString("fält %1 finns inte").arg(f));
        form.append(char(f));
    }
    form.append(char(0));
    for (const Radvillkor &v : villkor) {
        if (v.falt < 1 || v.falt > antalFalt() || !ArText(m_def.falt[v.falt - 1].typ))
            fel(QString("fält %1 kan inte väljas på").arg(v.falt));
        form.append(char(v.falt)).append(char(v.jamfor)).append(char(v.trimmad));
        form.append(reinterpret_cast<const char *>(&v.tecken), sizeof v.tecken);
    }
    sqlite3_stmt *&st = m_mangdSatser[form];
    if (st) return st;
    // Built from the catalogue's names and fixed operators only; every value is bound.
    QStringList delarText;
    for (int i = 0; i < delar; ++i) delarText << uttryck(m_index.falt[i]) + " = ?";
    for (const Radvillkor &v : villkor) {
        const QString namn = Citera(m_def.falt[v.falt - 1].namn);
        const QString varde = v.tecken > 0 || v.trimmad
                                  ? QString("falttext(%1, %2, %3)").arg(namn).arg(std::max(v.tecken, 0)).arg(int(v.trimmad))
                                  : "ifnull(" + namn + ", '')";
        static const char *const tecken[] = {" = ", " <> ", " < ", " <= ", " > ", " >= "};
        delarText << varde + tecken[int(v.jamfor)] + "? COLLATE BINARY";
    }
    QString sql;
    if (taBort) {
        sql = "DELETE FROM " + Citera(tabellNamn(m_def));
    } else {
        QStringList kol{"rowid"};
        for (int f : falt) kol << Citera(m_def.falt[f - 1].namn);
        sql = "SELECT " + kol.join(", ") + " FROM " + Citera(tabellNamn(m_def));
    }
    if (!delarText.isEmpty()) sql += " WHERE " + delarText.join(" AND ");
    if (!taBort) sql += " ORDER BY " + ordning(false);
    if (sqlite3_prepare_v3(m_db, sql.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) !=
        SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
        m_mangdSatser.erase(form);
        fel(msg);
    }
    return st;
}

int Tabell::gaIgenomNyckelFalt(const QStringList &varden, const QList<int> &falt, QString *till,
                               const std::function<bool()> &rad)
{
    const int n = int(varden.size());
    // n may be 0: every row in index order.
    if (n > int(m_index.falt.size())) return 0;
    sqlite3_stmt *st = mangdSats(false, n, falt, {});
    for (int i = 0; i < n; ++i) bindVarde(st, i + 1, m_index.falt[i], varden[i]);
    return lamnaFalt(st, falt, till, rad, false);
}

// n of 0 with no conditions deletes every row; a pending edit is dropped first.
int Tabell::taBortUrval(const QStringList &varden, const std::vector<Radvillkor> &villkor)
{
    const int n = int(varden.size());
    if (n > int(m_index.falt.size())) return 0;
    if (m_tillstand != Bladdra) avbryt();
    sqlite3_stmt *st = mangdSats(true, n, {}, villkor);
    int p = 1;
    for (int i = 0; i < n; ++i) bindVarde(st, p++, m_index.falt[i], varden[i]);
    for (const Radvillkor &v : villkor) {
        const QByteArray u = v.varde.toUtf8();
        sqlite3_bind_text(st, p++, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    return utforBorttagning(st);
}

// A Text value is cut to its declared size: "bevakad" in the 6-character Status of TSANKOM becomes
// "bevaka". Memo and numbers are kept whole; a field out of range is ignored.
void Tabell::sattFalt(int nr, const QString &varde)
{
    if (m_tillstand == Bladdra) fel("tabellen är inte i redigeringsläge");
    if (nr < 1 || nr > antalFalt()) return;
    const FaltDef &fd = m_def.falt[nr - 1];
    m_buffert[nr - 1] = fd.typ == FaltTyp::Text ? varde.left(fd.storlek) : varde;
}

void Tabell::posta()
{
    kollaOppen();
    glomFramat();
    // Nothing to post means the insert or edit was lost on the way: say so.
    if (m_tillstand == Bladdra) fel("ingen post att spara: tabellen är inte i infognings- eller redigeringsläge");
    const Tillstand t = m_tillstand;
    const QStringList buffert = m_buffert;
    avbryt();  // a failed post leaves nothing pending

    // Every number is checked before anything is written: "12a" in an integer field throws, "3,5"
    // in a decimal field passes.
    for (int i = 0; i < antalFalt(); ++i) {
        const FaltDef &fd = m_def.falt[i];
        const QString v = buffert[i].trimmed();
        bool ok = true;
        if (fd.typ == FaltTyp::Heltal && !v.isEmpty()) v.toLongLong(&ok);
        if (fd.typ == FaltTyp::Tal && !v.isEmpty()) QString(v).replace(',', '.').toDouble(&ok);
        if (!ok) fel(QString("fältet %1 är inget tal: %2").arg(fd.namn, buffert[i]));
    }

    // Insert and update each keep one prepared statement, referred to here so preparing fills the
    // member.
    sqlite3_stmt *&st = t == Infoga ? m_insert : m_update;
    if (!st) {
        QStringList kol, platser, satt;
        for (const FaltDef &fd : m_def.falt) {
            kol << Citera(fd.namn);
            platser << "?";
            satt << Citera(fd.namn) + " = ?";
        }
        const QString sql = t == Infoga
            ? "INSERT INTO " + Citera(tabellNamn(m_def)) + " (" + kol.join(", ") + ") VALUES (" +
                  platser.join(", ") + ")"
            : "UPDATE " + Citera(tabellNamn(m_def)) + " SET " + satt.join(", ") + " WHERE rowid = ?";
        if (sqlite3_prepare_v3(m_db, sql.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &st,
                               nullptr) != SQLITE_OK)
            fel(QString::fromUtf8(sqlite3_errmsg(m_db)));
    }
    for (int i = 0; i < antalFalt(); ++i) {
        // Empty indexed integers are stored as 0 so every key compares.
        if (m_def.falt[i].typ == FaltTyp::Heltal && buffert[i].trimmed().isEmpty() && ArIIndex(m_def, i))
            sqlite3_bind_int64(st, i + 1, 0);
        else
            bindVarde(st, i + 1, i, buffert[i]);
    }
    // The update's rowid placeholder follows all the fields.
    if (t == Redigera) sqlite3_bind_int64(st, antalFalt() + 1, m_rowid);
    const int rc = sqlite3_step(st);
    const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    // Any constraint failure is told as a taken key, with the key flag set.
    if ((rc & 0xff) == SQLITE_CONSTRAINT) fel("posten finns redan (nyckeln är upptagen)", true);
    if (rc != SQLITE_DONE) fel(msg);
    // An update whose rowid is gone changes nothing and succeeds in SQLite; here it throws.
    if (t == Redigera && sqlite3_changes(m_db) == 0)
        fel("posten har tagits bort av en annan arbetsstation");
    // The written row is read back so the cursor stands on it as stored: an integer entered as
    // "007" reads "7".
    const qint64 rowid = t == Infoga ? sqlite3_last_insert_rowid(m_db) : m_rowid;
    sqlite3_stmt *rad = sats(Rad);
    sqlite3_bind_int64(rad, 1, rowid);
    if (stegaTill(rad)) m_bof = m_eof = false;
}

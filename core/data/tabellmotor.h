#pragma once
// One shared table as the system sees it: a file in a directory, an index
// chosen by name, a cursor that moves by key, and insert/edit/delete/post.
// Built on SQLite; every move is a keyed range query on the selected index.

#include "core/data/tabellkatalog.h"

#include <QCollatorSortKey>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The one error type of the table engine: a missing file, a key violation,
// a row that vanished under an edit, a failed write.
class TabellFel : public std::runtime_error {
public:
    TabellFel(const QString &fil, const QString &meddelande, bool nyckelfel = false);
    QString fil;
    QString meddelande;
    bool nyckelfel;
};

// A value as the file stores it: its storage class and its text (an integer
// in decimal, a real in 17 significant digits, a blob in hex).
enum class Lagring { Null, Heltal, Tal, Text, Blob };
struct Lagratvarde {
    Lagring klass = Lagring::Null;
    QString text;
};
using Lagradrad = std::vector<Lagratvarde>;

// A condition on a text field for Tabell::gaIgenomUrval. The field reads as
// the record buffer holds it (NULL as empty), cut to its first `tecken`
// characters when that is above 0 and trimmed of white space when `trimmad`;
// it compares with `varde` as keys do, as stored (binary).
enum class Jamforelse { Lika, Olika, Mindre, MindreLika, Storre, StorreLika };
struct Radvillkor {
    int falt = 0;  // 1..count
    Jamforelse jamfor = Jamforelse::Lika;
    QString varde;
    bool trimmad = false;
    int tecken = 0;
};

struct Bokmarke {
    QStringList rad;  // the row's values, so its place is known even after it is deleted
    qint64 rowid = 0;
    bool giltig = false;
};

class Tabell {
public:
    enum Tillstand { Bladdra, Infoga, Redigera };

    explicit Tabell(const TabellDef &def);
    ~Tabell();
    Tabell(const Tabell &) = delete;
    Tabell &operator=(const Tabell &) = delete;

    const TabellDef &def() const { return m_def; }
    QString sokvag() const { return m_katalog + QString::fromLatin1(m_def.fil); }

    void sattKatalog(const QString &katalog);  // closes the table
    // Throws TabellFel when the file is missing, unreadable or not of the
    // catalogue's shape (its table, its columns by name and number).
    void oppna();
    void stang();
    bool oppen() const { return m_db != nullptr; }
    void sattExklusiv(bool exklusiv) { m_exklusiv = exklusiv; }

    void tom();
    int antalPoster();
    // Changes whenever a write to the file is committed, by this connection
    // or any other, and whenever the table is opened again; empty while it is
    // closed. A run that keeps rows it read compares it to know they still hold.
    QByteArray andringsmarke();
    int antalFalt() const { return int(m_def.falt.size()); }
    int faltStorlek(int faltIndex0) const;

    void sattIndex(const QString &namn);  // "" = primary
    QString indexNamn() const { return m_indexNamn; }

    bool sokNyckel(const QStringList &varden);    // exact key on the leading index fields
    // Deletes in one statement every row that sokNyckel would find with
    // `varden`; returns how many. The cursor stays on its row, or goes to
    // the row after it when that was deleted.
    int taBortNyckel(const QStringList &varden);
    // Hands `rad` in index order every row that sokNyckel would find with
    // `varden`, the cursor standing on each in turn; the rows are read first,
    // in one statement. Stops when `rad` returns false; returns how many rows
    // it handed.
    int gaIgenomNyckel(const QStringList &varden, const std::function<bool()> &rad);
    // The same over the rows under `varden` (all rows when it is empty) that
    // meet every condition of `villkor`, filtered by SQLite: only the rows
    // that pass are read. The rows are read first, in one statement.
    int gaIgenomUrval(const QStringList &varden, const std::vector<Radvillkor> &villkor,
                      const std::function<bool()> &rad);
    // Text field `falt` (1..count) of the first row with the primary key
    // `nyckel`, read alone; the cursor stays where it stood. False when no
    // row has the key.
    bool lasFalt(const QStringList &nyckel, int falt, QString &varde);
    void sokNarmast(const QString &varde);         // first row whose first index field >= value
    void forsta();
    void nasta();
    void foregaende();
    void sista();
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    bool harRad() const { return m_harRad; }
    // A name index written under another order (a tool, another collation)
    // can lead a walk back among rows it has passed, for ever, or past rows:
    // a step of nasta that comes back to a row the walk has passed ends the
    // walk there (eof), and so does a walk from the first row that ends short
    // of the table's rows, each when the index is found out of order; either
    // sets this until the next move.
    bool indexSkadat() const { return m_indexSkadat; }
    // Rebuilds the secondary index under this connection's collation; not
    // inside a transaction, which could undo it. The cursor stands on no row.
    void byggOmIndex();

    Bokmarke hamtaBokmarke() const;
    // Goes to the bookmarked row; when it is gone, to the row after its place.
    void gaTillBokmarke(const Bokmarke &b);
    void lasOm();  // re-reads the current row from the file

    Tillstand tillstand() const { return m_tillstand; }
    void infoga();
    void redigera();
    void taBort();
    void posta();
    void avbryt();

    // Runs many writes as one transaction: all of them land or none. Inside
    // a transaction of the connection it is a savepoint: its writes are
    // undone alone when `arbete` throws, and otherwise land with the outer one.
    void iEnTransaktion(const std::function<void()> &arbete);
    // The same over several tables: the tables of `med` work through this
    // table's connection, their files attached, while `arbete` runs, so the
    // one commit lands in every file or in none. Afterwards each has its own
    // connection again, standing on no row.
    void iEnTransaktion(const std::vector<Tabell *> &med, const std::function<void()> &arbete);
    // A run's reads: from borjaLasa to slutaLasa the table stays in one read
    // transaction, so what the run reads is one state and no statement
    // opens the file anew. Writes made meanwhile land when slutaLasa keeps
    // them, and are undone otherwise. Calls nest; the outermost counts.
    void borjaLasa();
    void slutaLasa(bool behall);
    bool iTransaktion() const;

    // Hands `rad` every row in primary key order with each value as stored,
    // read in one transaction, so a save made meanwhile is in it whole or not
    // at all. Stops when `rad` returns false, and returns false then.
    bool lasAllaRader(const std::function<bool(const Lagradrad &)> &rad);
    // Empties the table and inserts the rows `nasta` gives until it returns
    // false, each value bound in its own storage class (the column's affinity
    // applies as on any insert), through one prepared statement in one
    // exclusive transaction: when `nasta` or an insert throws, the table
    // stays as it was. Returns how many rows were inserted.
    qint64 ersattAllaRader(const std::function<bool(Lagradrad &)> &nasta);
    // Empties the table and fills it with the rows of the same table in the
    // file `fil`, of the catalogue's shape, in one exclusive transaction: all
    // of them land or none. Returns how many rows it holds then.
    qint64 ersattMedFil(const QString &fil);

    QString falt(int nr) const;  // field 1..count of the current row (or of the row being edited)
    // Fields 1..count into till[0..count-1], each left as it is when it
    // holds that text already: a walk converts only what changes from row to row.
    void hamtaRad(QString *till) const;
    // Hands `rad` every row in index order with only the fields `falt`
    // (1..count) read, each into till[f - 1] as hamtaRad leaves it. The rows
    // are read first, in one statement; the cursor stays where it stood.
    // Stops when `rad` returns false; returns how many rows it handed.
    int gaIgenomFalt(const QList<int> &falt, QString *till, const std::function<bool()> &rad);
    // The same over the rows that sokNyckel would find with `varden`: a run
    // that needs a few fields of a key's rows reads no more than those.
    int gaIgenomNyckelFalt(const QStringList &varden, const QList<int> &falt, QString *till,
                           const std::function<bool()> &rad);
    // Deletes in one statement every row under `varden` that meets every
    // condition of `villkor`, read as gaIgenomUrval reads them; returns how
    // many. The cursor stays on its row, or goes to the row after it.
    int taBortUrval(const QStringList &varden, const std::vector<Radvillkor> &villkor);
    void sattFalt(int nr, const QString &varde);

    static void skapaFil(const TabellDef &def, const QString &katalog);
    // Whether the file in `katalog` holds the catalogue's table with the
    // catalogue's columns; throws TabellFel when it cannot be read at all.
    static bool harKatalogensForm(const TabellDef &def, const QString &katalog);
    static QString tabellNamn(const TabellDef &def);

private:
    struct Index {
        QString namn;
        std::vector<int> falt;  // 0-based field positions
        bool namnordning = false;
    };
    // NastaLika, NastaStorre and NastaEjNull read ahead on a name index: the
    // rows of the current leading name after the current row, then those of
    // the names after it (after a NULL, of every name).
    enum Fraga { Forsta, Sista, Nasta, Foreg, Nyckel, Narmast, Rad, NastaLika, NastaStorre, NastaEjNull, TaBortNyckel, NyckelAlla };

    // Rows as SQLite gave them, each field's bytes back to back; a field
    // becomes a QString only when it is read.
    struct Rader {
        struct Plats {
            qint32 start;
            qint32 langd;  // -1: NULL
        };
        std::string text;
        std::vector<Plats> falt;  // the fields of row 0, then of row 1, ...
        std::vector<qint64> rowid;
        int antal() const { return int(rowid.size()); }
    };

    sqlite3_stmt *sats(Fraga f, int delar = 0);
    void bindVarde(sqlite3_stmt *st, int pos, int faltIndex, const QString &v);
    // Runs a statement whose values are bound; its first row becomes the
    // current one (false when it has none, and the cursor stays). A move a
    // walk starts from binds its limit at `limitPlats` and, unless told not
    // to, reads as many rows ahead as the last walk took.
    bool stegaTill(sqlite3_stmt *st, int limitPlats = 0, bool lasFramat = true);
    void gaForsta(bool lasFramat);
    void lasRad(sqlite3_stmt *st, Rader &rader) const;
    // Result column `kolumn` of `st`, the value of field `faltIndex` (from 0).
    void lasVarde(sqlite3_stmt *st, int kolumn, int faltIndex, Rader &rader) const;
    void lasRader(sqlite3_stmt *st, Rader &rader);  // every row of a bound statement, which it then resets
    // Reads a bound statement's rows and stands on each in turn while `rad` returns true.
    int stegaRader(sqlite3_stmt *st, const std::function<bool()> &rad);
    // Runs a bound delete, resets it and re-reads the current row when rows
    // went; returns how many.
    int utforBorttagning(sqlite3_stmt *st);
    // Reads every row of `st` with the fields `falt`, finalizes or resets
    // it, then hands the rows to `rad` as gaIgenomFalt does.
    int lamnaFalt(sqlite3_stmt *st, const QList<int> &falt, QString *till, const std::function<bool()> &rad,
                  bool finalisera);
    Rader::Plats plats(int nr) const { return m_rader->falt[size_t(m_radNr) * m_def.falt.size() + nr - 1]; }
    QString radFalt(int nr) const;  // field nr of the current row, whatever the state
    QStringList radText() const;
    void sattRad(qint64 rowid, const QStringList &rad);
    // Rows to read into: the spare set when nothing holds it any longer, so
    // a walk reuses two sets of rows instead of allocating.
    std::shared_ptr<Rader> nyaRader();
    void bytRader(std::shared_ptr<Rader> rader);  // the set the current row lies in
    void lasFramat();
    void lasFramatINamnordning(Rader &rader);
    // Whether row `nb` of `rb` lies after row `na` of `ra` in the order of the index.
    bool foljer(const Rader &ra, int na, const Rader &rb, int nb) const;
    // Whether the selected index holds its rows in the order of its collation.
    bool indexIOrdning();
    void utforFast(sqlite3_stmt *&st, const char *sql);
    void glomFramat();
    void bindPosition(sqlite3_stmt *st, int start);
    QString ordning(bool fallande) const;
    QString uttryck(int faltIndex) const;
    void kollaOppen() const;
    void kollaKolumner() const;
    void glomSatser();
    void anslutTill(Tabell &agare);
    void egenAnslutning();
    [[noreturn]] void fel(const QString &vad, bool nyckelfel = false) const;

    const TabellDef &m_def;
    QString m_katalog;
    sqlite3 *m_db = nullptr;
    qint64 m_oppning = 0;  // which opening of any table m_db belongs to
    bool m_exklusiv = false;
    bool m_lanad = false;  // works through another table's connection, attached to it
    int m_lasningar = 0;
    bool m_egenLasning = false;
    QString m_indexNamn;
    Index m_index;
    std::map<std::tuple<bool, int, int>, sqlite3_stmt *> m_satser;  // secondary index?, Fraga, key parts
    std::map<QByteArray, sqlite3_stmt *> m_urval;  // gaIgenomUrval's statements by the shape of their conditions
    std::map<std::pair<int, int>, sqlite3_stmt *> m_faltSatser;  // lasFalt's by field and key parts
    // gaIgenomNyckelFalt's and taBortUrval's statements by their shape.
    std::map<QByteArray, sqlite3_stmt *> m_mangdSatser;
    sqlite3_stmt *mangdSats(bool taBort, int delar, const QList<int> &falt, const std::vector<Radvillkor> &villkor);
    sqlite3_stmt *m_insert = nullptr;
    sqlite3_stmt *m_update = nullptr;
    sqlite3_stmt *m_taBort = nullptr;
    sqlite3_stmt *m_borja = nullptr;
    sqlite3_stmt *m_avsluta = nullptr;

    bool m_harRad = false;
    bool m_bof = true;
    bool m_eof = true;
    qint64 m_rowid = 0;
    // The current row is row m_radNr of m_rader; m_reserv is a spare set.
    std::shared_ptr<Rader> m_rader, m_reserv;
    int m_radNr = 0;
    QStringList m_buffert;  // row being inserted or edited
    // Rows after the current one, read ahead by a walk forward. The first
    // row of a walk (first row, nearest key) or its first step reads as many
    // rows as the walk before it took, so a list read again costs one
    // statement; each further refill reads twice as many, so a walk longer
    // than the last takes few statements. A move that no walk follows halves
    // the next read-ahead. Any other move or write forgets the rows.
    static constexpr int MaxFramat = 256;
    std::shared_ptr<Rader> m_framat;
    int m_framatNasta = 0;
    int m_framatAntal = 1;
    int m_framatStart = 1;
    int m_vandrat = 0;  // rows this walk has taken from the read-ahead
    bool m_indexSkadat = false;
    bool m_franForsta = false;  // the walk began at the first row
    QSet<qint64> m_passerade;   // the rows a walk on a name index has passed
    Tillstand m_tillstand = Bladdra;
};

// The collation of name indexes and sorted lists: Swedish, case-insensitive.
int JamforNamn(const QString &a, const QString &b);
// The key under the same collation: keys compare as JamforNamn compares their texts.
QCollatorSortKey NamnSortnyckel(const QString &text);
// The same on UTF-8 texts, as SQLite calls a collation; every connection to
// a table file registers it as SVENSKA.
int JamforNamnUtf8(void *, int la, const void *a, int lb, const void *b);

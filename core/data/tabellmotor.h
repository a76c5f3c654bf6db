#pragma once
// One shared table as the system sees it: a file in a directory, an index
// chosen by name, a cursor that moves by key, and insert/edit/delete/post.
// Built on SQLite; every move is a keyed range query on the selected index.

#include "core/data/tabellkatalog.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>
#include <stdexcept>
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
    int antalFalt() const { return int(m_def.falt.size()); }
    int faltStorlek(int faltIndex0) const;

    void sattIndex(const QString &namn);  // "" = primary
    QString indexNamn() const { return m_indexNamn; }

    bool sokNyckel(const QStringList &varden);    // exact key on the leading index fields
    void sokNarmast(const QString &varde);         // first row whose first index field >= value
    void forsta();
    void nasta();
    void foregaende();
    void sista();
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    bool harRad() const { return m_harRad; }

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

    // Runs many writes as one transaction: all of them land or none.
    void iEnTransaktion(const std::function<void()> &arbete);

    QString falt(int nr) const;  // field 1..count of the current row (or of the row being edited)
    void sattFalt(int nr, const QString &varde);

    static void skapaFil(const TabellDef &def, const QString &katalog);
    static QString tabellNamn(const TabellDef &def);

private:
    struct Index {
        QString namn;
        std::vector<int> falt;  // 0-based field positions
        bool namnordning = false;
    };
    enum Fraga { Forsta, Sista, Nasta, Foreg, Nyckel, Narmast, Rad };

    sqlite3_stmt *sats(Fraga f, int delar = 0);
    void bindVarde(sqlite3_stmt *st, int pos, int faltIndex, const QString &v);
    bool stegaTill(sqlite3_stmt *st);  // reads one row into the cursor; false when none
    QStringList lasRad(sqlite3_stmt *st) const;
    void lasFramat();
    void glomFramat();
    void bindPosition(sqlite3_stmt *st, int start);
    QString ordning(bool fallande) const;
    QString uttryck(int faltIndex) const;
    void kollaOppen() const;
    void kollaKolumner() const;
    [[noreturn]] void fel(const QString &vad, bool nyckelfel = false) const;

    const TabellDef &m_def;
    QString m_katalog;
    sqlite3 *m_db = nullptr;
    bool m_exklusiv = false;
    QString m_indexNamn;
    Index m_index;
    std::map<std::pair<int, int>, sqlite3_stmt *> m_satser;
    sqlite3_stmt *m_insert = nullptr;
    sqlite3_stmt *m_update = nullptr;

    bool m_harRad = false;
    bool m_bof = true;
    bool m_eof = true;
    qint64 m_rowid = 0;
    QStringList m_rad;  // current row
    QStringList m_buffert;  // row being inserted or edited
    // Rows after the current one, read ahead by a walk forward; each refill
    // reads twice as many, so a short walk reads no extra rows and a long one
    // few statements. Any other move or write forgets them.
    static constexpr int MaxFramat = 256;
    std::deque<std::pair<qint64, QStringList>> m_framat;
    int m_framatAntal = 1;
    Tillstand m_tillstand = Bladdra;
};

// The collation of name indexes and sorted lists: Swedish, case-insensitive.
int JamforNamn(const QString &a, const QString &b);

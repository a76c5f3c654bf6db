#pragma once
// The numbered-table layer: every shared table is reached by its number
// 1..33, the current record travels as a record buffer of field texts, and
// writes between workstations are serialised by one lock file per table.

#include "core/data/tabellmotor.h"
#include "core/data/tabellnamn.h"
#include "core/data/tabellplats.h"

#include <QString>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

// Element k holds field k of a record; element 0 carries nothing.
using TPost = std::array<QString, 27>;

extern TPost AktuellPost;

// Separator of the parts of a composite key.
inline const QChar NyckelSep = QChar(1);

// Joins up to four key parts with the separator.
QString Nyckel(const QString &a, const QString &b = {}, const QString &c = {},
               const QString &d = {});

class TfmDBAnrop {
public:
    TfmDBAnrop();
    Tabell &tabell(int nr);  // throws TabellFel for a number outside 1..33
    std::array<qint64, 34> SenastUppdaterad{};  // ms since the epoch; 0 = never
    std::array<bool, 34> harSparr{};
    std::array<bool, 34> skadatIndex{};  // a name index to rebuild once no run holds the table

private:
    std::array<std::unique_ptr<Tabell>, 34> m_tabeller;
};

// Created at start-up; every routine below works on it.
extern std::unique_ptr<TfmDBAnrop> fmDBAnrop;
void SkapaDBAnrop();

QString SparrfilNamn(int tabell);

// The program is closing (its window closed, the session ends): a wait for
// a lock under way ends, refused, and every later one is refused at once.
// Safe to call from a signal handler.
void AvslutaSparrvantan();

bool OppnaTabell(int tabell);
bool StangTabell(int tabell);
bool OppnaOmStangd(int tabell);
void StangOmOppnad(int tabell, bool flagga);
bool TomTabell(int tabell);
bool ExklusivTabell(int tabell, bool flagga);
int AntalPoster(int tabell);
// See Tabell::andringsmarke; the table is opened first.
QByteArray Andringsmarke(int tabell);
int AntalFalt(int tabell);
// The declared size of a field counted from 0: field fX::Namn is fX::Namn - 1.
int FaltStorlek(int tabell, int faltIndex0);
void SattIndex(int tabell, int index);
// The moves read the row they reach into `post`. A key search returns true
// when a row has the key and otherwise stays where it stood; the other moves
// return true at the end of the table (ForegaendePost: at its beginning).
bool SokPost(int tabell, int index, const QString &nyckel, TPost &post);
// Text field `falt` of the row with the primary key `nyckel`, read alone:
// the table's cursor and record buffer stay as they were. False, and
// `varde` untouched, when no row has the key.
bool LasFalt(int tabell, const QString &nyckel, int falt, QString &varde);
// The first row whose leading index field is at least `nyckel`.
bool SokNarmastePost(int tabell, int index, const QString &nyckel, TPost &post);
bool ForstaPost(int tabell, int index, TPost &post);
// A step on a name index that does not move forward (the index was written
// under another order) ends the walk: true, as at the end. The index is
// rebuilt under the table's lock, at once or when the run that holds the
// table in a transaction ends, and the clerk is told which table.
bool NastaPost(int tabell, int index, TPost &post);
bool ForegaendePost(int tabell, int index, TPost &post);
bool SistaPost(int tabell, int index, TPost &post);
Bokmarke HamtaBokmarke(int tabell);
void GaTillBokmarke(int tabell, const Bokmarke &bokmarke, TPost &post);
// Tries at a lock held by another workstation before the clerk is asked
// whether to take it over.
constexpr int Sparrtester = 5000;
// Tests that wait for that question lower the tries; the program keeps Sparrtester.
void SattSparrtester(int antal);
// The flag of SparraTabell: take this workstation's lock, or let it go.
enum SparrFlagga : int { spFrigor = 0, spSparra = 1 };
// Taking a lock whose file cannot be made (the directory is missing or not
// writable) ends at once with a message naming the directory, and false.
// A lock another workstation holds is waited for; after many tries the
// clerk is asked whether to take it over, and No ends the wait with a
// message, false and nothing written.
bool SparraTabell(int tabell, int flagga);
// The modes of PostAtgard. pmInfoga starts a new empty row and pmRedigera an
// edit of the current one; pmPosta writes the row so started. pmTaBort
// deletes the current row, after which the table stands on the row that
// followed it (or the new last one); during an insert or edit it drops
// that instead and writes nothing.
enum PostMode : int { pmInfoga = 0, pmRedigera = 1, pmTaBort = 2, pmPosta = 3 };
// A failed post throws TabellFel, leaves nothing half-written and releases
// this workstation's lock.
void PostAtgard(int tabell, int mode);
void LaesTabellPost(int tabell, TPost &post);
void SkrivTabellPost(int tabell, const TPost &post);
void UppdateraOmGammal(int tabell);
// Closes and reopens, back on the same row; not while a row is being
// inserted or edited.
void UppdateraTabell(int tabell);
void SattDatakatalog(const QString &databas);
// Start-up: the tables before tbTsBest count as refreshed now;
// tbTsBest, tbLosen and tbWebStat as never.
void SattUppdateringstider();

// A lock that could not be taken; the lock routine has already said why.
class SparrFel : public TabellFel {
public:
    using TabellFel::TabellFel;
};

// Holds a table open and locked for its lifetime; a table it opened is
// closed again afterwards. A lock that cannot be taken throws SparrFel.
class TabellSparr {
public:
    explicit TabellSparr(int tabell);
    ~TabellSparr();
    TabellSparr(const TabellSparr &) = delete;
    TabellSparr &operator=(const TabellSparr &) = delete;

private:
    int m_tabell;
    bool m_oppnad;
};

// The same protocol for a file that workstations share outside the tables
// (a template, a settings record): holds the lock file `namn` + ".lck" of
// the global-files directory for its lifetime. A lock that cannot be taken
// throws SparrFel, the reason already shown.
class FilSparr {
public:
    explicit FilSparr(const QString &namn);
    ~FilSparr();
    FilSparr(const FilSparr &) = delete;
    FilSparr &operator=(const FilSparr &) = delete;

private:
    QString m_fil;
    bool m_tagen = false;
};

// The table's lock unless this workstation holds it already: then the
// holder's lock covers what is done meanwhile, and stays held.
class ProtokollSparr {
public:
    explicit ProtokollSparr(int tabell);

private:
    std::optional<TabellSparr> m_sparr;
};

// A run's reads: each table, opened, stays in one read transaction until the
// run ends, so what the run reads is one state and no statement opens a file
// anew. Writes made meanwhile to one of the tables land with Avsluta, table
// by table in the order given (after one that fails, the rest are undone),
// and are undone when the run ends without it (an error under way).
class LasKorning {
public:
    explicit LasKorning(std::initializer_list<int> tabeller);
    ~LasKorning();
    LasKorning(const LasKorning &) = delete;
    LasKorning &operator=(const LasKorning &) = delete;
    void Avsluta();

private:
    std::vector<int> m_tabeller;
};

// The writing protocol. Each routine does its writes under the table's lock
// (TabellSparr), or under the lock this workstation holds already, which then
// stays held: a caller may make several writes under one lock. A lock that
// cannot be taken throws SparrFel; a failed write throws TabellFel with
// nothing half-written. Keys are matched as by SokPost.

// Inserts `post` as a new row.
void LaggTillPost(int tabell, const TPost &post);
// Writes `post` over the first row that has `nyckel` on `index`; false, and
// nothing written, when no row has it.
bool SkrivOmPost(int tabell, int index, const QString &nyckel, const TPost &post);
// Deletes every row that has `nyckel` on `index`; returns how many.
int TaBortPoster(int tabell, int index, const QString &nyckel);
// Deletes the rows of each primary key in `nycklar` under one lock; a run
// that deletes many rows calls it inside its transaction. Returns how many
// rows went.
int TaBortNycklar(int tabell, const QStringList &nycklar);

// Deletes in one statement every row under `nyckel` on `index` that meets
// every condition of `villkor` (see Radvillkor); returns how many.
int TaBortUrval(int tabell, int index, const QString &nyckel, const std::vector<Radvillkor> &villkor);

// Hands `rad` the rows under `nyckel` on `index` in index order: each key
// part equals the row's index field as stored, the whole field, so "1" never
// takes the rows of "10". Stops when `rad` returns false or the rows end;
// returns how many rows `rad` got. Reads only, so it takes no lock; `rad`
// must not move this table.
int GaIgenomPoster(int tabell, int index, const QString &nyckel,
                   const std::function<bool(const TPost &)> &rad);
// The same over the rows under `nyckel` that meet every condition of
// `villkor` (see Radvillkor): SQLite filters them, so a run reads only the rows
// it wants. The conditions name text fields by their fX:: constants.
int GaIgenomUrval(int tabell, int index, const QString &nyckel, const std::vector<Radvillkor> &villkor,
                  const std::function<bool(const TPost &)> &rad);
// The same over every row of the table in the order of `index`.
int GaIgenomAllaUrval(int tabell, int index, const std::vector<Radvillkor> &villkor,
                      const std::function<bool(const TPost &)> &rad);

// Hands `rad` every row of the table in the order of `index` with only the
// fields `falt` read; the record's other fields are empty. A run that keeps
// a few fields of every row reads no more than those.
int GaIgenomAllaFalt(int tabell, int index, const QList<int> &falt, const std::function<bool(const TPost &)> &rad);
// The same over the rows under `nyckel` on `index`, in index order.
int GaIgenomPosterFalt(int tabell, int index, const QString &nyckel, const QList<int> &falt,
                       const std::function<bool(const TPost &)> &rad);

// An engine error as every form shows it: a taken key as text 84. A SparrFel
// shows nothing more.
void VisaTabellFel(const TabellFel &fel);

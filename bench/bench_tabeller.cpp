// The numbered-table layer against raw SQLite on the same files: key search on
// the primary and the name index, nearest-key search, a walk, and an insert
// under the workstation lock, on tables of 100,000 and 1,000,000 rows and on
// small ones of 1,000, so growth with table size shows as well as overhead.
// Goals: a key search within 1.3x of the raw lookup, a walk within 1.5x of
// one raw statement stepped through the same rows.
// The tables are generated once per run in a temporary installation.

#include "bench/benchstod.h"
#include "core/data/dbanrop.h"
#include "core/data/tabellmotor.h"
#include "core/data/texter.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace benchstod;

constexpr int TsRegStor = 100'000;
constexpr int AnkomstTidskrifter = 5'000;
constexpr int AnkomstRader = 200;  // rows per journal: 5,000 x 200 = 1,000,000
constexpr int Liten = 1'000;
constexpr int VandringSteg = 10'000;
constexpr int NamnSteg = 20;  // steps of a walk on the name index
constexpr int AntalNycklar = 4096;
constexpr int Uppvarmning = 512;  // calls before timing, so both sides start with warm page caches

// ---------------------------------------------------------------- raw SQLite

// Reads the row the way the engine does: rowid as an integer, every field as text.
size_t LasRad(sqlite3_stmt *st)
{
    // Starts the sum with the rowid and adds each field's byte length; the total only keeps the
    // reads from being optimised away. Each field's text is fetched before its byte count, so the
    // count is the UTF-8 length of the text that was produced.
    size_t n = size_t(sqlite3_column_int64(st, 0));
    for (int i = 1; i < sqlite3_column_count(st); ++i) {
        const unsigned char *t = sqlite3_column_text(st, i);
        benchmark::DoNotOptimize(t);
        n += size_t(sqlite3_column_bytes(st, i));
    }
    return n;
}

// SQLITE_STATIC makes SQLite use the caller's bytes without copying them. `s` must therefore stay
// alive and unchanged until the statement is reset or rebound. The key vectors in Storlek meet
// this for the whole run.
void BindText(sqlite3_stmt *st, int pos, const std::string &s)
{
    sqlite3_bind_text(st, pos, s.data(), int(s.size()), SQLITE_STATIC);
}

// ------------------------------------------------------------ generated data

void FyllTsReg(const QString &katalog, int antal)
{
    // Row `i` is numbered from zero and gets id i+1. The third field is built from the id. For id
    // 1234 it is 1000 + 1234 % 9000 = 2234 and 1234 % 10000 = 1234, each padded to four digits,
    // giving "2234-1234".
    FyllTabell(katalog, tbTsReg, antal, 200'000, [antal](int i, std::vector<std::string> &v) {
        const int id = i + 1;
        v = {std::to_string(id), U8(BildaTitel(id, antal)),
             QString("%1-%2").arg(1000 + id % 9000, 4, 10, QChar('0')).arg(id % 10000, 4, 10, QChar('0')).toStdString(),
             U8(QString::fromUtf8("Förlaget Åsa & Söner, Göteborg")), "Kvartalsvis",
             U8(QString::fromUtf8("Hylla %1, rum Ö%2").arg(id % 97).arg(id % 7))};
    });
}

void FyllTsAnkom(const QString &katalog, int tidskrifter)
{
    // Row numbers `rad` run from 1 to AnkomstRader, and the year advances every 12 rows. For rad
    // 13: year 2001, second field 51, third field 1, fourth "2001" + "0" + "4" + "15" =
    // "20010415". Rows whose number is a multiple of 17 (17, 34, …) get "0" in the eighth field
    // and carry the two text remarks.
    FyllAnkomster(katalog, tidskrifter, AnkomstRader, [](int, int rad) -> std::vector<std::string> {
        const int ar = 2000 + (rad - 1) / 12;
        return {std::to_string(ar), std::to_string(ar - 1950), std::to_string((rad - 1) % 12 + 1),
                std::to_string(ar) + "0" + std::to_string((rad - 1) % 9 + 1) + "15",
                "1", "12", "1", rad % 17 ? "1" : "0", "0", rad % 17 ? "" : "Krav",
                "", rad % 17 ? "" : U8(QString::fromUtf8("Påminnelse skickad")), ""};
    });
}

// --------------------------------------------------------------- the setting

struct Storlek {
    QString katalog;  // global-files directory holding this size's tables
    // Row count of the journal table for this size; the random ids are drawn from 1 to this value.
    int tsReg = 0;
    // Number of journals in the arrival table, each with AnkomstRader rows; the random arrival
    // keys are drawn from 1 to this value.
    int tidskrifter = 0;
    // Direct SQLite connections to this size's two files, used by the raw side and for the
    // middle-title lookup.
    std::unique_ptr<RaAnslutning> raTsReg, raAnkomst;
    // Keys picked at random, as QStrings for the engine and UTF-8 for raw SQLite.
    std::vector<QString> id, titel, prefix, ankomst;
    // The same keys as the QString vectors above, index for index, so engine and raw side look up
    // identical rows. ankomstId and ankomstRad are the two halves of each entry in `ankomst`.
    std::vector<std::string> idU8, titelU8, prefixU8, ankomstId;
    std::vector<int> ankomstRad;
    QString mittTitel;  // the title half-way through the name index
    std::string mittTitelU8, mittIdU8;
    // Rowid of the middle row, the third part of the (title, id, rowid) position that
    // RaVandraTitel starts from.
    qint64 mittRowid = 0;
};

struct Miljo {
    // Declared first so it is destroyed last: both sizes' raw connections close before the
    // temporary directory is removed.
    QTemporaryDir dir;
    Storlek stor, liten;
    // The global-files directory the engine currently points at, so Valj only switches when the
    // size changes.
    QString aktuell;
};

// Built by ByggMiljo before any benchmark is registered. Read by every benchmark and by the
// summary, and released by RivMiljo.
std::unique_ptr<Miljo> M;

void ForberedStorlek(Storlek &s, const QString &katalog, int tsReg, int tidskrifter)
{
    s.katalog = katalog;
    s.tsReg = tsReg;
    s.tidskrifter = tidskrifter;
    FyllTsReg(katalog, tsReg);
    FyllTsAnkom(katalog, tidskrifter);
    s.raTsReg = std::make_unique<RaAnslutning>(katalog + "TSREG.DB");
    s.raAnkomst = std::make_unique<RaAnslutning>(katalog + "TSANKOM.DB");

    // A fixed seed gives the same key sequence on every run and for both sides of each comparison.
    std::mt19937 slump(4711);
    std::uniform_int_distribution<int> ts(1, tsReg), tsk(1, tidskrifter), rad(1, AnkomstRader);
    for (int i = 0; i < AntalNycklar; ++i) {
        const int id = ts(slump);
        s.id.push_back(QString::number(id));
        s.titel.push_back(BildaTitel(id, tsReg));
        // The prefix keeps 3 to 12 characters of the title. For id 57 it keeps 3 + 57 % 10 = 10.
        s.prefix.push_back(s.titel.back().left(3 + id % 10));
        const int t = tsk(slump), r = rad(slump);
        s.ankomst.push_back(Nyckel(QString::number(t), QString::number(r)));
        s.idU8.push_back(U8(s.id.back()));
        s.titelU8.push_back(U8(s.titel.back()));
        s.prefixU8.push_back(U8(s.prefix.back()));
        s.ankomstId.push_back(std::to_string(t));
        s.ankomstRad.push_back(r);
    }
    // Uses the same ordering as NamnOrdning, so OFFSET tsReg/2 lands on the row a name-index walk
    // meets halfway. With 100,000 rows that is the 50,001st row.
    sqlite3_stmt *st = s.raTsReg->sats(
        "SELECT rowid, \"TsId\", \"Titel\" FROM \"TSREG\" ORDER BY \"Titel\" COLLATE SVENSKA, "
        "\"TsId\" COLLATE SVENSKA, rowid LIMIT 1 OFFSET " + std::to_string(tsReg / 2));
    if (sqlite3_step(st) != SQLITE_ROW) Avbryt("no middle title");
    s.mittRowid = sqlite3_column_int64(st, 0);
    // Copied into strings before the reset below, since column pointers are no longer valid after
    // it.
    s.mittIdU8 = reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
    s.mittTitelU8 = reinterpret_cast<const char *>(sqlite3_column_text(st, 2));
    s.mittTitel = QString::fromStdString(s.mittTitelU8);
    // Reset so the statement ends its read and can be prepared or stepped again later.
    sqlite3_reset(st);
}

bool ByggMiljo()
{
    M = std::make_unique<Miljo>();
    if (!M->dir.isValid()) return false;
    // The big tables are filled in the installation's own global-files directory, so the engine
    // needs no switch for them.
    InstalleraOchLadda(M->dir.path());

    const QString liten = M->dir.path() + "/liten/";
    QDir().mkpath(liten);
    // Creates the files for table definitions 1 and 12 in the small directory first, so they exist
    // before ForberedStorlek fills them.
    for (int nr : {1, 12}) Tabell::skapaFil(*HamtaTabellDef(nr), liten);
    ForberedStorlek(M->stor, HamtaKatalog(kgGlobala), TsRegStor, AnkomstTidskrifter);
    // Small size: 1,000 journals and 1,000 / 200 = 5 arrival journals with 200 rows each, so 1,000
    // arrival rows.
    ForberedStorlek(M->liten, liten, Liten, Liten / AnkomstRader);
    // The engine still points at the installation's directory, which holds the big tables.
    M->aktuell = HamtaKatalog(kgGlobala);
    return true;
}

void RivMiljo()
{
    // Closes the texts and releases fmDBAnrop before M. The raw connections and the temporary
    // directory held in M go last.
    StangTexter();
    fmDBAnrop.reset();
    M.reset();
}

// Points the engine's global-files directory at one size's tables.
Storlek &Valj(bool stor)
{
    Storlek &s = stor ? M->stor : M->liten;
    // Switches only on a change, so consecutive benchmarks of one size pay for the switch once.
    if (M->aktuell != s.katalog) {
        ComLok.Katalog[kgGlobala] = s.katalog;
        // Called right after the directory entry changes, with an empty argument.
        SattDatakatalog({});
        M->aktuell = s.katalog;
    }
    return s;
}

const char *Storleksnamn(bool stor)
{
    return stor ? "big" : "small";
}

// The engine's statements, written out so the raw side can run the same plan.
const std::string TsRegKol = "SELECT rowid, * FROM \"TSREG\"";
// `rowid, *` puts the rowid in column 0 and the table's fields from column 1, the layout LasRad
// and the walks read by position.
const std::string AnkomstKol = "SELECT rowid, * FROM \"TSANKOM\"";
// The rowid comes last as a tiebreaker, so rows with equal title and id still have a strict order
// a walk can step past.
const std::string NamnOrdning = " ORDER BY \"Titel\" COLLATE SVENSKA, \"TsId\" COLLATE SVENSKA, rowid";
// The next step on a name index carries a bound on the leading field that the planner can seek on.
const std::string NamnNasta =
    TsRegKol + " WHERE \"Titel\" COLLATE SVENSKA >= ?4 AND (\"Titel\" COLLATE SVENSKA, \"TsId\" COLLATE SVENSKA, rowid) > (?4, ?5, ?6)" +
    NamnOrdning + " LIMIT 1";
// Starts at the first arrival of the given journal and steps onward through later journals in key
// order.
const std::string AnkomstSats = AnkomstKol + " WHERE \"TsId\" >= ? ORDER BY \"TsId\", \"RadNr\", rowid";
// The row-value comparison seeks the row strictly after (journal, row number, rowid), so each step
// is a fresh seek with no open cursor.
const std::string AnkomstNasta =
    AnkomstKol + " WHERE (\"TsId\", \"RadNr\", rowid) > (?, ?, ?) ORDER BY \"TsId\", \"RadNr\", rowid LIMIT 1";

// ------------------------------------------------------------ the benchmarks

void SokTsRegId(benchmark::State &state, bool stor)
{
    Storlek &s = Valj(stor);
    TPost p;
    // The warm-up uses the first 512 keys, which the timed loop then repeats, so pages are already
    // cached.
    for (int k = 0; k < Uppvarmning; ++k) SokPost(tbTsReg, ixPrimar, s.id[k], p);
    size_t i = 0;
    for (auto _ : state) {
        // Keys cycle through all 4096 entries; a miss marks the run as failed instead of timing a
        // cheaper not-found path.
        if (!SokPost(tbTsReg, ixPrimar, s.id[i++ % AntalNycklar], p)) state.SkipWithError("not found");
        benchmark::DoNotOptimize(p);
    }
}

// Runs one prepared single-row query per key, with a warm-up as the engine gets.
template <typename Bind>
void KorRa(benchmark::State &state, sqlite3_stmt *st, Bind bind)
{
    // Binds key `k`, steps once, and reads the row only if one came back. It resets afterwards so
    // the statement can be bound again for the next key.
    auto hamta = [&](size_t k) {
        bind(k);
        const bool rad = sqlite3_step(st) == SQLITE_ROW;
        if (rad) benchmark::DoNotOptimize(LasRad(st));
        sqlite3_reset(st);
        return rad;
    };
    for (int k = 0; k < Uppvarmning; ++k) hamta(k);
    size_t i = 0;
    for (auto _ : state)
        if (!hamta(i++ % AntalNycklar)) state.SkipWithError("not found");
}

void RaSokTsRegId(benchmark::State &state, bool stor)
{
    Storlek &s = Valj(stor);
    // Prepared outside the timed loop, so the loop times only bind, step, read and reset.
    sqlite3_stmt *st = s.raTsReg->sats(TsRegKol + " WHERE \"TsId\" = ? LIMIT 1");
    KorRa(state, st, [&](size_t k) { BindText(st, 1, s.idU8[k]); });
}

void SokTsRegTitel(benchmark::State &state, bool stor)
{
    Storlek &s = Valj(stor);
    TPost p;
    for (int k = 0; k < Uppvarmning; ++k) SokPost(tbTsReg, ixSekundar, s.titel[k], p);
    size_t i = 0;
    for (auto _ : state) {
        if (!SokPost(tbTsReg, ixSekundar, s.titel[i++ % AntalNycklar], p)) state.SkipWithError("not found");
        benchmark::DoNotOptimize(p);
    }
}

void RaSokTsRegTitel(benchmark::State &state, bool stor)
{
    Storlek &s = Valj(stor);
    // The collation sits on the comparison, so the lookup matches titles the way the name index
    // orders them.
    sqlite3_stmt *st = s.raTsReg->sats(TsRegKol + " WHERE \"Titel\" = ? COLLATE SVENSKA LIMIT 1");
    KorRa(state, st, [&](size_t k) { BindText(st, 1, s.titelU8[k]); });
}

void SokAnkomst(benchmark::State &state, bool stor, bool flera)
{
    Storlek &s = Valj(stor);
    FleraArbetsstationer(flera);
    TPost p;
    for (int k = 0; k < Uppvarmning; ++k) SokPost(tbAnKom, ixPrimar, s.ankomst[k], p);
    size_t i = 0;
    for (auto _ : state) {
        if (!SokPost(tbAnKom, ixPrimar, s.ankomst[i++ % AntalNycklar], p)) state.SkipWithError("not found");
        benchmark::DoNotOptimize(p);
    }
    FleraArbetsstationer(false);
}

void RaSokAnkomst(benchmark::State &state, bool stor)
{
    Storlek &s = Valj(stor);
    // The journal id is bound as text and the row number as an integer, matching how the arrival
    // rows were generated.
    sqlite3_stmt *st = s.raAnkomst->sats(AnkomstKol + " WHERE \"TsId\" = ? AND \"RadNr\" = ? LIMIT 1");
    KorRa(state, st, [&](size_t k) {
        BindText(st, 1, s.ankomstId[k]);
        sqlite3_bind_int(st, 2, s.ankomstRad[k]);
    });
}

void NarmastTitel(benchmark::State &state)
{
    Storlek &s = Valj(true);
    TPost p;
    // Big tables only. Every prefix is the start of an existing title, so a row at or after it
    // always exists.
    for (int k = 0; k < Uppvarmning; ++k) SokNarmastePost(tbTsReg, ixSekundar, s.prefix[k], p);
    size_t i = 0;
    for (auto _ : state) {
        // A true return is treated as running past the end of the index.
        if (SokNarmastePost(tbTsReg, ixSekundar, s.prefix[i++ % AntalNycklar], p)) state.SkipWithError("at end");
        benchmark::DoNotOptimize(p);
    }
}

void RaNarmastTitel(benchmark::State &state)
{
    Storlek &s = Valj(true);
    // The first row in name order at or after the prefix, the raw counterpart of a nearest-key
    // search.
    sqlite3_stmt *st = s.raTsReg->sats(TsRegKol + " WHERE \"Titel\" COLLATE SVENSKA >= ?" + NamnOrdning + " LIMIT 1");
    KorRa(state, st, [&](size_t k) { BindText(st, 1, s.prefixU8[k]); });
}

// 10,000 steps through the arrivals, from the middle of the table.
void VandraAnkomst(benchmark::State &state)
{
    Storlek &s = Valj(true);
    // The walk starts in journal tidskrifter/2. For the big tables that is journal 2500, and
    // 10,000 steps at 200 rows per journal span 50 journals.
    const QString start = QString::number(s.tidskrifter / 2);
    TPost p;
    for (auto _ : state) {
        // Each iteration searches afresh, so every iteration times one search plus 10,000 steps.
        SokPost(tbAnKom, ixPrimar, start, p);
        for (int n = 0; n < VandringSteg; ++n)
            if (NastaPost(tbAnKom, ixPrimar, p)) state.SkipWithError("at end");
        benchmark::DoNotOptimize(p);
    }
    // Items count only the steps, so items per second compare directly with the raw walks.
    state.SetItemsProcessed(state.iterations() * VandringSteg);
}

// The same keyed walk as raw statements: one seek per step.
void RaVandraAnkomstNyckel(benchmark::State &state)
{
    Storlek &s = Valj(true);
    const std::string start = std::to_string(s.tidskrifter / 2);
    // The first arrival of the start journal in key order, from which the keyed steps continue.
    sqlite3_stmt *sok = s.raAnkomst->sats(AnkomstKol + " WHERE \"TsId\" = ? ORDER BY \"TsId\", \"RadNr\", rowid LIMIT 1");
    sqlite3_stmt *nasta = s.raAnkomst->sats(AnkomstNasta);
    std::string ts;
    for (auto _ : state) {
        BindText(sok, 1, start);
        if (sqlite3_step(sok) != SQLITE_ROW) state.SkipWithError("not found");
        // TsId, RadNr and rowid are columns 1, 2 and 0. They are saved before the reset because
        // column values are gone after it.
        ts.assign(reinterpret_cast<const char *>(sqlite3_column_text(sok, 1)));
        int rad = sqlite3_column_int(sok, 2);
        qint64 rowid = sqlite3_column_int64(sok, 0);
        benchmark::DoNotOptimize(LasRad(sok));
        sqlite3_reset(sok);
        for (int n = 0; n < VandringSteg; ++n) {
            // SQLITE_TRANSIENT makes SQLite copy the bound bytes, because `ts` is reassigned below
            // while this binding is still held.
            sqlite3_bind_text(nasta, 1, ts.data(), int(ts.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(nasta, 2, rad);
            sqlite3_bind_int64(nasta, 3, rowid);
            if (sqlite3_step(nasta) != SQLITE_ROW) state.SkipWithError("at end");
            benchmark::DoNotOptimize(LasRad(nasta));
            ts.assign(reinterpret_cast<const char *>(sqlite3_column_text(nasta, 1)));
            rad = sqlite3_column_int(nasta, 2);
            rowid = sqlite3_column_int64(nasta, 0);
            sqlite3_reset(nasta);
        }
    }
    state.SetItemsProcessed(state.iterations() * VandringSteg);
}

// The floor of any walk: one statement stepped through the range.
void RaVandraAnkomstSats(benchmark::State &state)
{
    Storlek &s = Valj(true);
    const std::string start = std::to_string(s.tidskrifter / 2);
    sqlite3_stmt *st = s.raAnkomst->sats(AnkomstSats);
    for (auto _ : state) {
        BindText(st, 1, start);
        // `<=` steps 10,001 rows: the starting row, as the engine's search returns, plus 10,000
        // steps.
        for (int n = 0; n <= VandringSteg; ++n) {
            if (sqlite3_step(st) != SQLITE_ROW) state.SkipWithError("at end");
            benchmark::DoNotOptimize(LasRad(st));
        }
        sqlite3_reset(st);
    }
    state.SetItemsProcessed(state.iterations() * VandringSteg);
}

// A walk on the name index from its first row or from its middle.
void VandraTitel(benchmark::State &state, bool stor, bool mitt)
{
    Storlek &s = Valj(stor);
    TPost p;
    // One untimed walk first, so the engine's statements are prepared and the pages read, as for the floor.
    const auto vandra = [&] {
        // The middle variant starts with a search on the middle title; the other starts at the
        // first row of the index.
        if (mitt)
            SokPost(tbTsReg, ixSekundar, s.mittTitel, p);
        else
            ForstaPost(tbTsReg, ixSekundar, p);
        for (int n = 0; n < NamnSteg; ++n)
            if (NastaPost(tbTsReg, ixSekundar, p)) state.SkipWithError("at end");
    };
    // Done once before timing, as the comment above says.
    vandra();
    for (auto _ : state) {
        vandra();
        benchmark::DoNotOptimize(p);
    }
    // Items count the 20 steps and leave out the search or first-row fetch.
    state.SetItemsProcessed(state.iterations() * NamnSteg);
}

void RaVandraTitel(benchmark::State &state, bool stor)
{
    Storlek &s = Valj(stor);
    sqlite3_stmt *nasta = s.raTsReg->sats(NamnNasta);
    // The next-step statement numbers its parameters ?4 to ?6, so binding starts at 4.
    const int forsta = 4;
    std::string titel, id;
    for (auto _ : state) {
        // Starts from the known middle position without reading a row for it, so each iteration
        // times only the 20 keyed steps.
        titel = s.mittTitelU8;
        id = s.mittIdU8;
        qint64 rowid = s.mittRowid;
        for (int n = 0; n < NamnSteg; ++n) {
            sqlite3_bind_text(nasta, forsta, titel.data(), int(titel.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(nasta, forsta + 1, id.data(), int(id.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(nasta, forsta + 2, rowid);
            if (sqlite3_step(nasta) != SQLITE_ROW) state.SkipWithError("at end");
            benchmark::DoNotOptimize(LasRad(nasta));
            // The rowid, id and title just read become the position the next step binds.
            rowid = sqlite3_column_int64(nasta, 0);
            id.assign(reinterpret_cast<const char *>(sqlite3_column_text(nasta, 1)));
            titel.assign(reinterpret_cast<const char *>(sqlite3_column_text(nasta, 2)));
            sqlite3_reset(nasta);
        }
    }
    state.SetItemsProcessed(state.iterations() * NamnSteg);
}

// The floor of the name-index walk: one statement from the same title
// stepped through the same 21 rows (the search's row and 20 steps), or from
// the first row of the index.
void RaVandraTitelSats(benchmark::State &state, bool stor, bool mitt)
{
    Storlek &s = Valj(stor);
    // With `mitt` the statement starts at the first row whose title collates at or after the
    // middle title; without it, at the first row of the index.
    sqlite3_stmt *st = mitt ? s.raTsReg->sats(TsRegKol + " WHERE \"Titel\" COLLATE SVENSKA >= ?" + NamnOrdning)
                            : s.raTsReg->sats(TsRegKol + NamnOrdning);
    for (auto _ : state) {
        if (mitt) BindText(st, 1, s.mittTitelU8);
        // `<=` reads 21 rows, as the comment above the function states.
        for (int n = 0; n <= NamnSteg; ++n) {
            if (sqlite3_step(st) != SQLITE_ROW) state.SkipWithError("at end");
            benchmark::DoNotOptimize(LasRad(st));
        }
        sqlite3_reset(st);
    }
    state.SetItemsProcessed(state.iterations() * NamnSteg);
}

int NastaRadNr()
{
    // One counter shared by all insert benchmarks in the process, so each insert gets a new row
    // number. Each benchmark also uses its own journal id: 800001, 800002, 900001 or 900002.
    static int rad = 0;
    return ++rad;
}

TPost AnkomstPost(const QString &ts, int rad)
{
    TPost p;
    const QStringList v{ts, QString::number(rad), "2024", "74", "3", "20240315", "1", "12", "1", "1", "0"};
    // Fields are numbered from 1, so the eleven values go into fields 1 to 11.
    for (int i = 0; i < v.size(); ++i) p[i + 1] = v[i];
    return p;
}

// One arrival posted as a form posts it: lock, insert, fields, post, unlock.
void InfogaAnkomst(benchmark::State &state, bool flera)
{
    Valj(true);
    FleraArbetsstationer(flera);
    // Each mode inserts under its own journal id, so the two insert benchmarks add rows under
    // different keys.
    const QString ts = flera ? "800001" : "800002";
    // Returns whether the lock file was there while the lock was held (checked only when asked).
    auto infoga = [&](bool kolla) {
        const TPost p = AnkomstPost(ts, NastaRadNr());
        if (!SparraTabell(tbAnKom, spSparra)) state.SkipWithError("no lock");
        // The file check runs only on the untimed first call, so the timed calls do not pay for a
        // file-system lookup.
        const bool sparrfil = kolla && QFile::exists(SparrfilNamn(tbAnKom));
        PostAtgard(tbAnKom, pmInfoga);
        SkrivTabellPost(tbAnKom, p);
        PostAtgard(tbAnKom, pmPosta);
        if (!SparraTabell(tbAnKom, spFrigor)) state.SkipWithError("lock not released");
        return sparrfil;
    };
    // The first insert checks the mode: the lock file must exist while the lock is held in
    // multi-user mode, and must not exist in single-user mode.
    if (infoga(true) != flera) state.SkipWithError("lock file not as the mode says");
    for (auto _ : state) infoga(false);
    FleraArbetsstationer(false);
}

void RaInfogaAnkomst(benchmark::State &state)
{
    Storlek &s = Valj(true);
    // Fifteen values: the journal id, the row number, and thirteen text fields from `v`.
    sqlite3_stmt *st = s.raAnkomst->sats("INSERT INTO \"TSANKOM\" VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    const std::string ts = "900001";
    const std::string v[] = {"2024", "74", "3", "20240315", "1", "12", "1", "1", "0", "", "", "", ""};
    for (auto _ : state) {
        BindText(st, 1, ts);
        sqlite3_bind_int(st, 2, NastaRadNr());
        for (int i = 0; i < 13; ++i) BindText(st, i + 3, v[i]);
        // On failure the run is marked with SQLite's own error message from the connection.
        if (sqlite3_step(st) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(s.raAnkomst->db()));
        sqlite3_reset(st);
    }
}

void RaInfogaAnkomstSparr(benchmark::State &state)
{
    Storlek &s = Valj(true);
    // The same lock-file name the engine uses for the arrival table, so the raw insert pays the
    // same file-system calls.
    const QByteArray sparr = SparrfilNamn(tbAnKom).toLocal8Bit();
    sqlite3_stmt *st = s.raAnkomst->sats("INSERT INTO \"TSANKOM\" VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    const std::string ts = "900002";
    const std::string v[] = {"2024", "74", "3", "20240315", "1", "12", "1", "1", "0", "", "", "", ""};
    for (auto _ : state) {
        // Takes the lock before binding and releases it only after the reset, so the whole insert
        // runs inside the lock.
        TaRaSparr(sparr);
        BindText(st, 1, ts);
        sqlite3_bind_int(st, 2, NastaRadNr());
        for (int i = 0; i < 13; ++i) BindText(st, i + 3, v[i]);
        if (sqlite3_step(st) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(s.raAnkomst->db()));
        sqlite3_reset(st);
        SlappRaSparr(sparr);
    }
}

// --------------------------------------------------------------- the summary

std::vector<Golvjamforelse> &Jamforelser()
{
    // Function-local static. It is filled while the benchmarks are registered and read once by
    // SkrivSammanfattning after they run.
    static std::vector<Golvjamforelse> j;
    return j;
}

void Registrera(const std::string &namn, std::function<void(benchmark::State &)> f, bool langsam = false)
{
    // The lambda owns a copy of `f`, since the benchmark runs long after this call returns.
    auto *b = benchmark::RegisterBenchmark(namn.c_str(), [f](benchmark::State &s) {
        f(s);
        // One column set for every line keeps the console to one header.
        if (!s.counters.count("items_per_second")) s.SetItemsProcessed(s.iterations());
    });
    // Wall-clock time, so time spent waiting on disk, such as syncs and lock files, counts toward
    // the result.
    b->Unit(benchmark::kMicrosecond)->UseRealTime();
    // Slow benchmarks get a fixed three iterations instead of the time-based count.
    if (langsam) b->Iterations(3);
}

void Par(const std::string &vad, const std::string &motor, std::function<void(benchmark::State &)> fm,
         const std::string &ra, std::function<void(benchmark::State &)> fr, double mal, bool langsam = false)
{
    // An empty function means the name was already registered by an earlier Par. Only the
    // comparison row is added, and it reuses that measurement.
    if (fm) Registrera(motor, std::move(fm), langsam);
    if (!ra.empty() && fr) Registrera(ra, std::move(fr), langsam);
    // The comparison is always recorded. The summary skips it if either name never produced a
    // time.
    Jamforelser().push_back({vad, motor, ra, mal});
}

void RegistreraAlla()
{
    for (bool stor : {true, false}) {
        const std::string sz = Storleksnamn(stor);
        // Names end in "big" or "small"; the growth table in the summary finds each pair by that
        // suffix.
        const std::string rader = stor ? "100k" : "1k";
        const std::string ankrader = stor ? "1M" : "1k";
        Par("SokPost TSREG by id, " + rader + " rows", "SokPost/TSREG/id/" + sz,
            [stor](auto &st) { SokTsRegId(st, stor); }, "raw/TSREG/id/" + sz,
            [stor](auto &st) { RaSokTsRegId(st, stor); }, 1.3);
        Par("SokPost TSREG by title (ixTitel), " + rader + " rows", "SokPost/TSREG/ixTitel/" + sz,
            [stor](auto &st) { SokTsRegTitel(st, stor); }, "raw/TSREG/ixTitel/" + sz,
            [stor](auto &st) { RaSokTsRegTitel(st, stor); }, 1.3);
        Par("SokPost TSANKOM by id+row, " + ankrader + " rows", "SokPost/TSANKOM/key/" + sz,
            [stor](auto &st) { SokAnkomst(st, stor, false); }, "raw/TSANKOM/key/" + sz,
            [stor](auto &st) { RaSokAnkomst(st, stor); }, 1.3);
    }
    // The raw side has no function, so this reuses the single-user raw lookup on the big table as
    // its floor.
    Par("SokPost TSANKOM by id+row, 1M rows, multi-user", "SokPost/TSANKOM/key/big/multiuser",
        [](auto &st) { SokAnkomst(st, true, true); }, "raw/TSANKOM/key/big", {}, 1.3);
    // Registered for the big tables only.
    Par("SokNarmastePost TSREG by title prefix, 100k rows", "SokNarmastePost/TSREG/ixTitel/big", NarmastTitel,
        "raw/TSREG/ixTitel>=/big", RaNarmastTitel, 1.3);
    // A walk's floor is one statement stepped to the end; a keyed statement
    // per step, as the engine's own moves are written, is shown beside it.
    Par("NastaPost TSANKOM, 10,000 steps vs one raw statement", "NastaPost/TSANKOM/10000/big", VandraAnkomst,
        "raw/TSANKOM/onestatement/10000/big", RaVandraAnkomstSats, 1.5);
    // A goal of 0 shows no goal or met column; the line only reports the ratio.
    Par("  the same walk vs a raw keyed statement per step", "NastaPost/TSANKOM/10000/big", {},
        "raw/TSANKOM/keyedwalk/10000/big", RaVandraAnkomstNyckel, 0);

    // The name index walk: cost per step by table size and by position.
    for (bool stor : {false, true}) {
        const std::string sz = Storleksnamn(stor);
        const std::string rader = stor ? "100k" : "1k";
        Par("NastaPost TSREG ixTitel, first + 20 steps vs one raw statement, " + rader + " rows",
            "NastaPost/TSREG/ixTitel/20/first/" + sz, [stor](auto &st) { VandraTitel(st, stor, false); },
            "raw/TSREG/ixTitel/onestatement/20/first/" + sz,
            [stor](auto &st) { RaVandraTitelSats(st, stor, false); }, 1.5, stor);
        Par("NastaPost TSREG ixTitel, search + 20 steps vs one raw statement, " + rader + " rows",
            "NastaPost/TSREG/ixTitel/20/middle/" + sz, [stor](auto &st) { VandraTitel(st, stor, true); },
            "raw/TSREG/ixTitel/onestatement/20/middle/" + sz,
            [stor](auto &st) { RaVandraTitelSats(st, stor, true); }, 1.5, stor);
        Par("  the same walk vs a raw keyed statement per step, " + rader + " rows",
            "NastaPost/TSREG/ixTitel/20/middle/" + sz, {}, "raw/TSREG/ixTitel/keyedwalk/20/middle/" + sz,
            [stor](auto &st) { RaVandraTitel(st, stor); }, 0, stor);
    }

    Par("Insert under lock (multi-user) vs raw INSERT, synchronous=FULL", "Insert/TSANKOM/locked/multiuser",
        [](auto &st) { InfogaAnkomst(st, true); }, "raw/TSANKOM/insert", RaInfogaAnkomst, 0);
    Par("Insert under lock (multi-user) vs raw INSERT inside the same lock-file calls",
        "Insert/TSANKOM/locked/multiuser", {}, "raw/TSANKOM/insert+lockfile", RaInfogaAnkomstSparr, 0);
    // Reuses the raw insert registered two lines up as its floor, so no second raw run is needed.
    Par("Insert single-user (no lock file) vs raw INSERT", "Insert/TSANKOM/singleuser",
        [](auto &st) { InfogaAnkomst(st, false); }, "raw/TSANKOM/insert", {}, 0);
}

std::string Tid(double s)
{
    char b[32];
    // Times under a millisecond print in microseconds. For example, 0.000345 s gives "345.00 us"
    // and 0.0123 s gives "12.30 ms".
    if (s < 1e-3)
        std::snprintf(b, sizeof b, "%.2f us", s * 1e6);
    else
        std::snprintf(b, sizeof b, "%.2f ms", s * 1e3);
    return b;
}

void SkrivSammanfattning(const Samlare &s)
{
    std::printf("\n%-84s %10s %10s %7s %6s %4s %9s\n", "engine vs raw SQLite (real time per iteration, median)",
                "engine", "raw", "ratio", "goal", "met", "cpu ratio");
    for (const Golvjamforelse &j : Jamforelser()) {
        const auto m = s.tider.find(j.motor), r = s.tider.find(j.ra);
        if (m == s.tider.end() || r == s.tider.end()) continue;
        // Engine time over raw time. For example, 13 us against 10 us gives 1.30x, which meets a
        // 1.3x goal since the test is `<=`.
        const double kvot = m->second.real / r->second.real;
        char mal[16] = "-";
        if (j.mal > 0) std::snprintf(mal, sizeof mal, "%.1fx", j.mal);
        // Goals of 0 or less show "-" in both the goal and met columns.
        const char *uppfyllt = j.mal <= 0 ? "-" : kvot <= j.mal ? "yes" : "no";
        std::printf("%-84s %10s %10s %6.2fx %6s %4s %8.2fx\n", j.vad.c_str(), Tid(m->second.real).c_str(),
                    Tid(r->second.real).c_str(), kvot, mal, uppfyllt, m->second.cpu / r->second.cpu);
    }
    // Raw SQLite grows the same way: B-tree depth and page-cache misses, not the engine.
    std::printf("\n%-46s %10s %10s %7s   %10s %10s %7s\n", "growth with table size (1k rows -> big)", "engine 1k",
                "big", "growth", "raw 1k", "big", "growth");
    const std::pair<const char *, const char *> vaxt[] = {
        {"SokPost/TSREG/id/", "raw/TSREG/id/"},
        {"SokPost/TSREG/ixTitel/", "raw/TSREG/ixTitel/"},
        {"SokPost/TSANKOM/key/", "raw/TSANKOM/key/"},
        {"NastaPost/TSREG/ixTitel/20/first/", "raw/TSREG/ixTitel/onestatement/20/first/"},
        {"NastaPost/TSREG/ixTitel/20/middle/", "raw/TSREG/ixTitel/onestatement/20/middle/"}};
    for (const auto &[motor, ra] : vaxt) {
        // Growth is big time over small time for the same name, so 20 us small and 60 us big gives
        // 3.00x.
        const auto a = s.tider.find(std::string(motor) + "small"), b = s.tider.find(std::string(motor) + "big");
        if (a == s.tider.end() || b == s.tider.end()) continue;
        std::printf("%-46s %10s %10s %6.2fx", motor, Tid(a->second.real).c_str(), Tid(b->second.real).c_str(),
                    b->second.real / a->second.real);
        const auto c = s.tider.find(std::string(ra) + "small"), d = s.tider.find(std::string(ra) + "big");
        // The raw columns print only when both raw sizes were measured; otherwise the engine's
        // growth stands alone on the line.
        if (c != s.tider.end() && d != s.tider.end())
            std::printf("   %10s %10s %6.2fx", Tid(c->second.real).c_str(), Tid(d->second.real).c_str(),
                        d->second.real / c->second.real);
        std::printf("\n");
    }
    // Prints SQLite's plans for the big tables, showing whether each step and walk seeks on an
    // index.
    std::printf("\nplan of the next-row step on ixTitel:  %s\n", M->stor.raTsReg->plan(NamnNasta).c_str());
    std::printf("plan of the next-row step on TSANKOM: %s\n",
                M->stor.raAnkomst->plan(AnkomstNasta).c_str());
    std::printf("plan of the one-statement walk on ixTitel: %s\n",
                M->stor.raTsReg->plan(TsRegKol + " WHERE \"Titel\" COLLATE SVENSKA >= ?" + NamnOrdning).c_str());
    std::printf("plan of the one-statement walk on TSANKOM: %s\n",
                M->stor.raAnkomst->plan(AnkomstSats).c_str());
}

}  // namespace

int main(int argc, char **argv)
{
    // Medians of interleaved repetitions, so that load elsewhere on the machine
    // falls on both sides of a ratio; flags given on the command line win.
    if (!StartaBenchmark(argc, argv,
                         {"--benchmark_repetitions=5", "--benchmark_enable_random_interleaving=true",
                          "--benchmark_min_time=0.2"}))
        return 1;
    // The tables are built after the flags are parsed, so invalid flags exit before the long
    // build.
    std::fprintf(stderr, "building tables (100,000 journals, 1,000,000 arrivals)...\n");
    if (!ByggMiljo()) Avbryt("no temporary directory");
    // Registered only after the environment exists, because the benchmark lambdas read M.
    RegistreraAlla();
    Samlare samlare;
    benchmark::RunSpecifiedBenchmarks(&samlare);
    // The summary runs before RivMiljo because it reads the raw connections in M for the plans.
    SkrivSammanfattning(samlare);
    // Torn down before benchmark::Shutdown; the temporary directory goes with M.
    RivMiljo();
    benchmark::Shutdown();
    return 0;
}

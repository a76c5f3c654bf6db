#pragma once
// What the benchmarks share: the temporary installation they run in, raw
// SQLite connections set up as the engine sets up its own, tables filled fast
// in one transaction, generated journal titles and arrival rows, the tables
// the printouts read, lock files as plain file calls, the command line, the
// reporter that keeps each benchmark's time and the summaries printed from it.
// Every benchmark is an executable of its own; this header is its only
// shared part.

#include "core/data/dbanrop.h"
#include "core/data/tabellkatalog.h"
#include "core/data/tabellmotor.h"
#include "core/data/texter.h"
#include "core/settings/deffiler.h"
#include "core/settings/globaler.h"
#include "core/settings/installation.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"

#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace benchstod {

// ---------------------------------------------------------------- raw SQLite

// Stops the run with the reason, under the benchmark's own name.
[[noreturn]] inline void Avbryt(const std::string &vad)
{
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, vad.c_str());
    std::exit(1);
}

inline void Utfor(sqlite3 *db, const char *sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK)
        Avbryt(std::string(sql) + ": " + (err ? err : "?"));
}

inline std::string U8(const QString &s)
{
    return s.toStdString();
}

// A table's and a field's name as SQL quotes them.
inline std::string Tab(int tabell)
{
    return '"' + U8(Tabell::tabellNamn(*HamtaTabellDef(tabell))) + '"';
}

inline std::string Falt(int tabell, int falt)
{
    return '"' + std::string(HamtaTabellDef(tabell)->falt[size_t(falt - 1)].namn) + '"';
}

// A column as the engine reads every field: as text, empty for NULL.
inline std::string Text(sqlite3_stmt *st, int kol)
{
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, kol));
    return t ? std::string(t, size_t(sqlite3_column_bytes(st, kol))) : std::string();
}

// A raw connection set up as the engine sets up its own: same journal, same
// sync, same busy timeout, the same Swedish collation, no library mutex.
class RaAnslutning {
public:
    explicit RaAnslutning(const QString &fil)
    {
        if (sqlite3_open_v2(fil.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK)
            Avbryt("cannot open " + fil.toStdString());
        sqlite3_busy_timeout(m_db, 10000);
        sqlite3_create_collation(m_db, "SVENSKA", SQLITE_UTF8, nullptr, JamforNamnUtf8);
        Utfor(m_db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;");
    }
    ~RaAnslutning()
    {
        for (auto &[sql, st] : m_satser) sqlite3_finalize(st);
        sqlite3_close(m_db);
    }
    RaAnslutning(const RaAnslutning &) = delete;
    RaAnslutning &operator=(const RaAnslutning &) = delete;

    sqlite3 *db() const { return m_db; }

    // Prepared once, reused by every iteration. Every user resets it at once,
    // so no raw statement ever holds a read lock the engine would wait on.
    sqlite3_stmt *sats(const std::string &sql)
    {
        auto it = m_satser.find(sql);
        if (it != m_satser.end()) return it->second;
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v3(m_db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
            Avbryt(sql + ": " + sqlite3_errmsg(m_db));
        m_satser[sql] = st;
        return st;
    }

    // The query plan of `sql`, its steps joined by "; "; the error when it does not prepare.
    std::string plan(const std::string &sql)
    {
        sqlite3_stmt *st = nullptr;
        std::string p;
        if (sqlite3_prepare_v2(m_db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &st, nullptr) != SQLITE_OK)
            return sqlite3_errmsg(m_db);
        while (sqlite3_step(st) == SQLITE_ROW) {
            if (!p.empty()) p += "; ";
            p += reinterpret_cast<const char *>(sqlite3_column_text(st, 3));
        }
        sqlite3_finalize(st);
        return p;
    }

private:
    sqlite3 *m_db = nullptr;
    std::map<std::string, sqlite3_stmt *> m_satser;
};

// ------------------------------------------------------------- lock calls

// Every lock call of the process, counted: SQLite's byte-range locks (the
// fcntl calls F_SETLK, F_SETLKW and F_GETLK of its unix VFS) and the opens
// and removals of the lock files of the program's own protocol. On a shared
// folder of a file server each of them is a network round trip.
namespace lasanrop {
inline std::atomic<long long> Antal{0};
inline sqlite3_syscall_ptr Fcntl = nullptr;
inline int Bevakning = -1;  // inotify on the global-files directory

// The lock-file calls the directory reported since the last look.
inline void LasBevakning()
{
    if (Bevakning < 0) return;
    alignas(inotify_event) char buf[16384];
    for (;;) {
        const ssize_t n = ::read(Bevakning, buf, sizeof buf);
        if (n <= 0) return;
        for (ssize_t i = 0; i < n;) {
            const auto *h = reinterpret_cast<const inotify_event *>(buf + i);
            if (h->mask & IN_Q_OVERFLOW) Avbryt("lock-file events overflowed");
            const std::string namn = h->len ? std::string(h->name) : std::string();
            if (namn.size() > 4 && namn.compare(namn.size() - 4, 4, ".lck") == 0)
                Antal.fetch_add(1, std::memory_order_relaxed);
            i += ssize_t(sizeof(inotify_event) + h->len);
        }
    }
}

inline int RaknandeFcntl(int fd, int op, ...)
{
    va_list ap;
    va_start(ap, op);
    void *arg = va_arg(ap, void *);
    va_end(ap);
    if (op == F_SETLK || op == F_SETLKW || op == F_GETLK) Antal.fetch_add(1, std::memory_order_relaxed);
    // The directory's events are taken now and then, before its queue fills.
    static thread_local unsigned steg = 0;
    if ((++steg & 1023) == 0) LasBevakning();
    return reinterpret_cast<int (*)(int, int, ...)>(Fcntl)(fd, op, arg);
}

}  // namespace lasanrop

// Starts counting the lock calls: SQLite's from now on, on every connection,
// and the lock files made, opened and removed in `katalog`.
inline void RaknaLasanrop(const QString &katalog)
{
    using namespace lasanrop;
    if (!Fcntl) {
        sqlite3_vfs *v = sqlite3_vfs_find(nullptr);
        Fcntl = v->xGetSystemCall(v, "fcntl");
        if (!Fcntl ||
            v->xSetSystemCall(v, "fcntl", reinterpret_cast<sqlite3_syscall_ptr>(&RaknandeFcntl)) != SQLITE_OK)
            Avbryt("cannot count SQLite's lock calls");
    }
    if (Bevakning < 0) Bevakning = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (Bevakning < 0 || inotify_add_watch(Bevakning, katalog.toLocal8Bit().constData(), IN_OPEN | IN_DELETE) < 0)
        Avbryt("cannot watch the lock files");
}

// The lock calls counted so far.
inline long long Lasanrop()
{
    lasanrop::LasBevakning();
    return lasanrop::Antal.load(std::memory_order_relaxed);
}

// `f()`, its lock calls left out of the count: a benchmark's check of its
// result is no part of what it measures.
template <class F>
auto Oraknat(F f)
{
    const long long fore = Lasanrop();
    auto resultat = f();
    lasanrop::Antal -= Lasanrop() - fore;
    return resultat;
}

// Runs the benchmark `f` and gives it its lock calls per iteration.
inline void MedLasanrop(benchmark::State &state, void (*f)(benchmark::State &))
{
    const long long fore = Lasanrop();
    f(state);
    state.counters["lock calls"] =
        benchmark::Counter(double(Lasanrop() - fore), benchmark::Counter::kAvgIterations);
}

// What a lock call costs on a file server on a local network.
constexpr double SekunderPerLasanrop = 0.2e-3;

// ------------------------------------------------------------ generated data

// A connection that fills tables fast: no journal, no sync, a cache of
// `cacheKb` kilobytes, the Swedish collation, a transaction begun.
inline sqlite3 *OppnaForFyllning(const QString &fil, int cacheKb)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(fil.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        Avbryt("cannot open " + fil.toStdString());
    sqlite3_create_collation(db, "SVENSKA", SQLITE_UTF8, nullptr, JamforNamnUtf8);
    const std::string sql = "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-" +
                            std::to_string(cacheKb) + "; BEGIN;";
    Utfor(db, sql.c_str());
    return db;
}

// Fills table `tabell` in `katalog` with `antal` rows in one transaction:
// `rad(i, values)` gives row i's leading values, the rest stay empty.
inline void FyllTabell(const QString &katalog, int tabell, int antal, int cacheKb,
                       const std::function<void(int, std::vector<std::string> &)> &rad)
{
    const TabellDef *def = HamtaTabellDef(tabell);
    sqlite3 *db = OppnaForFyllning(katalog + QString::fromLatin1(def->fil), cacheKb);
    const int falt = int(def->falt.size());
    std::string sql = "INSERT INTO \"" + U8(Tabell::tabellNamn(*def)) + "\" VALUES (?";
    for (int i = 1; i < falt; ++i) sql += ",?";
    sql += ')';
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) Avbryt(sqlite3_errmsg(db));
    std::vector<std::string> v;
    for (int i = 0; i < antal; ++i) {
        v.clear();
        rad(i, v);
        for (int f = 0; f < falt; ++f) {
            if (f < int(v.size()))
                sqlite3_bind_text(st, f + 1, v[f].data(), int(v[f].size()), SQLITE_STATIC);
            else
                sqlite3_bind_text(st, f + 1, "", 0, SQLITE_STATIC);
        }
        if (sqlite3_step(st) != SQLITE_DONE) Avbryt(sqlite3_errmsg(db));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    Utfor(db, "COMMIT;");
    sqlite3_close(db);
}

// Fills TSANKOM in `katalog` journal by journal, rows 1..`raderPer` of
// journals 1..`tidskrifter`: each row its journal id and row number, then
// `varden(ts, rad)`.
inline void FyllAnkomster(const QString &katalog, int tidskrifter, int raderPer,
                          const std::function<std::vector<std::string>(int, int)> &varden)
{
    FyllTabell(katalog, tbAnKom, tidskrifter * raderPer, 200'000, [&](int i, std::vector<std::string> &v) {
        const int ts = i / raderPer + 1, rad = i % raderPer + 1;
        v = {std::to_string(ts), std::to_string(rad)};
        const std::vector<std::string> resten = varden(ts, rad);
        v.insert(v.end(), resten.begin(), resten.end());
    });
}

// `tal` with leading zeros to `bredd` digits.
inline std::string Siffror(int tal, int bredd)
{
    std::string s = std::to_string(tal);
    return std::string(std::max(0, bredd - int(s.size())), '0') + s;
}

inline const char *const Forled[] = {
    "Acta", "Annales", "Archiv för", "Bulletin de", "Journal of", "Nordisk tidskrift för",
    "Svensk tidskrift för", "Tidskrift för", "Årsbok för", "Ärkestiftets blad om",
    "Östgöta studier i", "Zeitschrift für", "Studia", "Revue de", "Meddelanden om",
    "Läkartidningen om", "Fönster mot", "Åländsk forskning i", "Översikt över", "Nytt om"};
inline const char *const Amnen[] = {
    "botanik", "ämnesdidaktik", "översättning", "språkvetenskap", "kemi", "läkemedel",
    "fåglar", "sjöfart", "skogsbruk", "historia", "fysik", "matematik", "medicin",
    "juridik", "pedagogik", "ekonomi", "arkitektur", "musik", "konst", "teologi",
    "geologi", "zoologi", "öronsjukdomar", "ålderdomen", "ärftlighet"};
inline constexpr int AntalForled = std::size(Forled);
inline constexpr int AntalAmnen = std::size(Amnen);

// Title of journal id 1..antal: a permutation of (prefix, subject, series) so
// that titles are unique, unsorted by id, of mixed case and Swedish letters.
inline QString BildaTitel(int id, int antal)
{
    const int h = int((qint64(id - 1) * 7919) % antal);
    QString t = QString::fromUtf8(Forled[h % AntalForled]) + ' ' +
                QString::fromUtf8(Amnen[(h / AntalForled) % AntalAmnen]);
    const int serie = h / (AntalForled * AntalAmnen);
    if (serie > 0) t += QString(" %1").arg(serie);
    if (h % 11 == 0) t = t.toLower();
    if (h % 13 == 0) t = t.toUpper();
    return t;
}

// --------------------------------------------------------------- the setting

// A fresh installation under `rot`, its INI files there too, loaded as the program loads it.
inline void InstalleraOchLadda(const QString &rot)
{
    qputenv("LUNAVIK_WINDIR", (rot + "/ini/").toUtf8());
    QString fel;
    if (!SkapaInstallation(rot + "/data", &fel)) Avbryt(fel.toStdString());
    LaddaInstallation();
}

// A fresh installation in the temporary directory `dir`, loaded; its global-files directory.
inline QString InstalleraTillfalligt(const QTemporaryDir &dir)
{
    if (!dir.isValid()) Avbryt("no temporary directory");
    InstalleraOchLadda(dir.path());
    return HamtaKatalog(kgGlobala);
}

// Every message goes to stderr, answered OK, so that no run waits on a box.
inline void SvaraPaStderr()
{
    SattMeddelandeSvarare([](const Meddelanderuta &r) {
        std::fprintf(stderr, "%s\n", qPrintable(r.text));
        return ID_OK;
    });
}

inline void FleraArbetsstationer(bool ja)
{
    ComLok.ArbStation = ja ? 1 : 0;
    AntalArbStationer = ja ? 2 : 0;
}

// The lock-file protocol as plain file calls: made exclusively, the station
// number written, read back at release, removed.
inline void TaRaSparr(const QByteArray &fil)
{
    const int fd = ::open(fil.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0 || ::write(fd, "1\r\n", 3) != 3) Avbryt("lock file");
    ::close(fd);
}

inline void SlappRaSparr(const QByteArray &fil)
{
    char rad[12];
    const int fd = ::open(fil.constData(), O_RDONLY);
    if (fd < 0 || ::read(fd, rad, sizeof rad) <= 0 || rad[0] != '1') Avbryt("lock file");
    ::close(fd);
    ::unlink(fil.constData());
}

// ------------------------------------------------------ the printouts' setting

// What the printouts and the batch runs read; their floors are measured on the same rows.
namespace utskriftsdata {
constexpr int Tidskrifter = 10'000;
constexpr int Personer = 50'000;
constexpr int CirkPerPerson = 2;
constexpr int Ankomster = 2'000'000;
constexpr int RaderPerTidskrift = Ankomster / Tidskrifter;
constexpr int Avdelningar = 40;
}  // namespace utskriftsdata

// Journal slots 3, 4, 6 in fields 5, 6, 8 (expected, circulating, price);
// person slots 1, 3, 4 in fields 3, 5, 6 (room, unit, department).
inline void SattUtskriftskopplingar()
{
    KopplingTs = {};
    KopplingTs[3] = fTsReg::F5;
    KopplingTs[4] = fTsReg::F6;
    KopplingTs[6] = fTsReg::F8;
    KopplingPs = {};
    KopplingPs[1] = fPsReg::F3;
    KopplingPs[3] = fPsReg::F5;
    KopplingPs[4] = fPsReg::F6;
}

// The journals with their price, the persons in their departments with
// their circulation rows, and the arrival rows a year at a time across the
// journals; `saknas(rad)`: row `rad` (from 0) of every journal has not come.
inline void FyllUtskriftstabeller(const QString &katalog, const std::function<bool(int)> &saknas)
{
    using namespace utskriftsdata;
    const auto s = [](int v) { return std::to_string(v); };
    FyllTabell(katalog, tbTsReg, Tidskrifter, 65536, [&](int i, std::vector<std::string> &v) {
        v = {s(i + 1), U8(BildaTitel(i + 1, Tidskrifter)), "4", "12", "2", "2", "", s(100 + i % 900)};
    });
    FyllTabell(katalog, tbPsReg, Personer, 65536, [&](int i, std::vector<std::string> &v) {
        v = {"P" + s(i + 1), "Person " + s((i * 7919) % Personer), "R" + s(i % 500), "", "Enhet",
             "AVD" + s(i % Avdelningar)};
    });
    FyllTabell(katalog, tbPsTsCirk, Personer * CirkPerPerson, 65536, [&](int i, std::vector<std::string> &v) {
        const int ps = i / CirkPerPerson;
        const int ts = (ps * 13 + i % CirkPerPerson * 4999) % Tidskrifter;
        v = {"P" + s(ps + 1), s(ts + 1), s(1 + ps % 2), "", ""};
    });
    FyllTabell(katalog, tbAnKom, Ankomster, 262144, [&](int i, std::vector<std::string> &v) {
        const int ts = i % Tidskrifter, rad = i / Tidskrifter;
        const int ar = 2020 + rad % 7, man = 1 + rad % 12;
        char datum[9];
        std::snprintf(datum, sizeof datum, "%04d%02d%02d", ar, man, 1 + rad % 28);
        const bool borta = saknas(rad);
        v = {s(ts + 1), s(rad + 1), s(ar), "1", s(rad + 1), borta ? "" : datum, "1", "12", "1",
             borta ? "0" : "1", "0", borta ? "0" : (rad % 5 ? "0" : "1")};
    });
}

// The printouts' setting in `dir`: a fresh installation, every table closed
// and filled as FyllUtskriftstabeller fills it, the slots mapped, messages on
// stderr. Its global-files directory.
inline QString ByggUtskriftsmiljo(const QTemporaryDir &dir, const std::function<bool(int)> &saknas)
{
    const QString katalog = InstalleraTillfalligt(dir);
    SvaraPaStderr();
    for (int t = 1; t <= AntalTabeller; ++t) StangTabell(t);
    FyllUtskriftstabeller(katalog, saknas);
    SattUtskriftskopplingar();
    return katalog;
}

// --------------------------------------------------------------- the summary

// Starts the library with `forval` ahead of the command line's own flags,
// which win. False when the command line holds a flag it does not know.
inline bool StartaBenchmark(int argc, char **argv, std::initializer_list<const char *> forval)
{
    static std::vector<char *> arg;
    arg = {argv[0]};
    for (const char *flagga : forval) arg.push_back(const_cast<char *>(flagga));
    arg.insert(arg.end(), argv + 1, argv + argc);
    arg.push_back(nullptr);
    int antal = int(arg.size()) - 1;
    benchmark::Initialize(&antal, arg.data());
    return !benchmark::ReportUnrecognizedArguments(antal, arg.data());
}

// An engine benchmark against its raw floor and the ratio it is to keep
// within; 0 is no goal, the line shown for information. With the two
// functions given, KorJamforelser registers both benchmarks itself.
struct Golvjamforelse {
    std::string vad, motor, ra;
    double mal;
    void (*fMotor)(benchmark::State &) = nullptr;
    void (*fRa)(benchmark::State &) = nullptr;
};

// A benchmark of `iterationer` iterations a repetition, timed in real milliseconds.
inline void RegistreraMatning(const std::string &namn, void (*f)(benchmark::State &), int iterationer)
{
    benchmark::RegisterBenchmark(namn.c_str(), [f](benchmark::State &s) { MedLasanrop(s, f); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(iterationer);
}

inline std::string Millisekunder(double s)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.1f ms", s * 1e3);
    return b;
}

struct Tider {
    double real = 0, cpu = 0;  // seconds per iteration
    double lasanrop = -1;      // lock calls per iteration; -1 when not counted
};

// Keeps each benchmark's time per iteration (the median when repeated) and
// prints only that line of each.
class Samlare : public benchmark::ConsoleReporter {
public:
    std::map<std::string, Tider> tider;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        std::vector<Run> visas;
        for (const Run &r : runs) {
            const bool upprepad = r.repetitions > 1;
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            const bool anvands = median || (!upprepad && r.run_type == Run::RT_Iteration);
            if (r.error_occurred || anvands) visas.push_back(r);
            if (r.error_occurred || !anvands) continue;
            const double enhet = benchmark::GetTimeUnitMultiplier(r.time_unit);
            const auto las = r.counters.find("lock calls");
            tider[r.run_name.function_name] = {r.GetAdjustedRealTime() / enhet, r.GetAdjustedCPUTime() / enhet,
                                               las == r.counters.end() || !lasanrop::Fcntl ? -1.0 : las->second.value};
        }
        if (!visas.empty()) ConsoleReporter::ReportRuns(visas);
    }
};

// The lock calls of both as text, and the run's time with SekunderPerLasanrop
// added to each of its calls: the columns LasKolumner heads.
inline const char *LasRubrik()
{
    return "   locks floor-locks  +0.2ms/lock";
}

inline std::string LasKolumner(const Tider &eget, const Tider &golv)
{
    const auto antal = [](double n) {
        char b[32];
        if (n < 0) return std::string("-");
        std::snprintf(b, sizeof b, "%.0f", n);
        return std::string(b);
    };
    char b[96];
    if (eget.lasanrop < 0) {
        std::snprintf(b, sizeof b, " %7s %11s %12s", "-", "-", "-");
    } else {
        const double s = eget.real + eget.lasanrop * SekunderPerLasanrop;
        char tid[32];
        if (s < 1)
            std::snprintf(tid, sizeof tid, "%.1f ms", s * 1e3);
        else
            std::snprintf(tid, sizeof tid, "%.2f s", s);
        std::snprintf(b, sizeof b, " %7s %11s %12s", antal(eget.lasanrop).c_str(), antal(golv.lasanrop).c_str(), tid);
    }
    return b;
}

// One line for each comparison that ran: both times, their ratio, the goal
// and whether it is met, the first column `namnBredd` wide. With `tak` above
// 0 the engine's own time is also to stay under `tak` seconds, in a column of
// its own.
inline void SkrivJamforelser(const Samlare &s, const std::vector<Golvjamforelse> &jamforelser, int namnBredd,
                             double tak = 0)
{
    char takRubrik[16];
    std::snprintf(takRubrik, sizeof takRubrik, "< %.0f ms", tak * 1e3);
    std::printf("\n%-*s %10s %10s %7s %6s", namnBredd, "engine vs raw SQLite (real time per iteration, median)",
                "engine", "raw", "ratio", "goal");
    if (tak > 0) std::printf(" %9s", takRubrik);
    std::printf(" %4s%s\n", "met", LasRubrik());
    for (const Golvjamforelse &j : jamforelser) {
        const auto m = s.tider.find(j.motor), r = s.tider.find(j.ra);
        if (m == s.tider.end() || r == s.tider.end()) continue;
        const double kvot = m->second.real / r->second.real;
        const bool under = tak <= 0 || m->second.real < tak;
        std::printf("%-*s %10s %10s %6.2fx %5.1fx", namnBredd, j.vad.c_str(), Millisekunder(m->second.real).c_str(),
                    Millisekunder(r->second.real).c_str(), kvot, j.mal);
        if (tak > 0) std::printf(" %9s", under ? "yes" : "no");
        std::printf(" %4s%s\n", kvot <= j.mal && under ? "yes" : "no", LasKolumner(m->second, r->second).c_str());
    }
}

// Registers the engine's and the floor's benchmark of each comparison,
// `iterationer` iterations a repetition, runs them and prints the
// comparisons; then closes the engine's texts and tables, so that the files
// under them can go.
inline void KorJamforelser(const std::vector<Golvjamforelse> &jamforelser, int iterationer, int namnBredd,
                           double tak = 0)
{
    for (const Golvjamforelse &j : jamforelser) {
        RegistreraMatning(j.motor, j.fMotor, iterationer);
        RegistreraMatning(j.ra, j.fRa, iterationer);
    }
    Samlare samlare;
    benchmark::RunSpecifiedBenchmarks(&samlare);
    SkrivJamforelser(samlare, jamforelser, namnBredd, tak);
    StangTexter();
    fmDBAnrop.reset();
}

// Registers `ordning`'s benchmarks in that order, one iteration a
// repetition, timed in real seconds.
inline void RegistreraISekunder(std::initializer_list<std::pair<const char *, void (*)(benchmark::State &)>> ordning)
{
    for (const auto &[namn, funktion] : ordning)
        benchmark::RegisterBenchmark(namn, [f = funktion](benchmark::State &s) { MedLasanrop(s, f); })
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kSecond);
}

// A run of the program against its floor; `sekunder` above 0 is also a goal
// on the run's own time.
struct Golvrad {
    const char *vad, *eget, *golv;
    double sekunder;
};

// Under `rubrik`, one line for each run that ran: both times in seconds,
// their ratio, the goal and whether it is met, the run to keep within `mal`
// times its floor. `golvNamn` heads the floor's column; the first column is
// `namnBredd` wide, the goal's `malBredd`.
inline void SkrivMotGolv(const Samlare &s, const char *rubrik, const char *golvNamn, int namnBredd, int malBredd,
                         double mal, std::initializer_list<Golvrad> rader)
{
    std::printf("\n%-*s %10s %10s %7s %*s %7s%s\n", namnBredd, rubrik, "program", golvNamn, "ratio", malBredd, "goal",
                "", LasRubrik());
    for (const Golvrad &r : rader) {
        const auto e = s.tider.find(r.eget), g = s.tider.find(r.golv);
        if (e == s.tider.end() || g == s.tider.end()) continue;
        const double kvot = e->second.real / g->second.real;
        const bool uppnatt = kvot <= mal && (r.sekunder <= 0 || e->second.real < r.sekunder);
        char malText[32];
        if (r.sekunder > 0)
            std::snprintf(malText, sizeof malText, "%.1fx, <%.0fs", mal, r.sekunder);
        else
            std::snprintf(malText, sizeof malText, "%.1fx", mal);
        std::printf("%-*s %9.2fs %9.2fs %7.2f %*s %7s%s\n", namnBredd, r.vad, e->second.real, g->second.real, kvot,
                    malBredd, malText, uppnatt ? "met" : "not met", LasKolumner(e->second, g->second).c_str());
    }
}

}  // namespace benchstod

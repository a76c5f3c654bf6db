// Backup and restore of every table against the sqlite3 shell on copies of
// the same table files: the backup against ".dump" of each file, the restore
// against ".read" of those dumps into fresh files. 2,000,000 rows: 10,000
// journals, 50,000 persons, the rest arrivals. In the shell's copies the name
// indexes use NOCASE, since the shell does not know the program's collation.
// Goal: each within 2x of the shell.

#include "bench/benchstod.h"
#include "core/data/dbanrop.h"
#include "core/settings/installningar.h"
#include "registers/sakerhetskopia.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

using namespace benchstod;

// Times the program's backup and restore of every table against the sqlite3 shell doing the same
// work on copies of the same table files, then prints each time beside the shell's against the
// goal Mal. main installs and fills the tables once, makes the shell's copies, and registers four
// benchmarks whose order matters because BM_SkalRead loads the .sql files that BM_SkalDump writes.
// Each benchmark reports Rader rows per iteration as its items. The shell's work lives under Skal:
// filer holds the copies, dump the .sql files, and nya the fresh files each load builds.
constexpr int Tidskrifter = 10'000;
constexpr int Personer = 50'000;
constexpr int Rader = 2'000'000;
// The three filled tables together hold Rader rows: 2,000,000 − 10,000 − 50,000 = 1,940,000
// arrivals.
constexpr int Ankomster = Rader - Tidskrifter - Personer;
constexpr double Mal = 2.0;

QString Rot;
QString Skal;  // the shell's copies, its dumps and its fresh files

QString Sqlite3()
{
    return QStringLiteral("/usr/bin/sqlite3");
}

void Generera()
{
    const QString g = HamtaKatalog(kgGlobala);
    FyllTabell(g, tbTsReg, Tidskrifter, 65536, [](int i, std::vector<std::string> &v) {
        v = {std::to_string(i + 1), U8(BildaTitel(i + 1, Tidskrifter)), "1", "12", "2", "2", "Förlaget AB", "250"};
    });
    FyllTabell(g, tbPsReg, Personer, 65536, [](int i, std::vector<std::string> &v) {
        v = {"P" + std::to_string(i + 1), "Person " + std::to_string((i * 7919) % Personer) + " Åström", "Rum 12",
             "Enhet " + std::to_string(i % 40)};
    });
    FyllTabell(g, tbAnKom, Ankomster, 262144, [](int i, std::vector<std::string> &v) {
        const int ts = i % Tidskrifter + 1, nr = i / Tidskrifter + 1;
        const std::string ar = std::to_string(2000 + nr / 12);
        v = {std::to_string(ts), std::to_string(nr), ar, ar, std::to_string(nr % 12 + 1), ar + "0115", "1", "12",
             "2", "2", "0", "0", "", "", ""};
    });
}

// The shell's copy of each table file: the same rows, NOCASE for SVENSKA.
void KopieraForSkal()
{
    QDir().mkpath(Skal + "/filer");
    for (int nr = 1; nr <= AntalTabeller; ++nr) {
        const TabellDef &def = *HamtaTabellDef(nr);
        const QString kalla = HamtaKatalog(kgGlobala) + QString::fromLatin1(def.fil);
        const QString mal = Skal + "/filer/" + QString::fromLatin1(def.fil);
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(mal.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK)
            Avbryt("cannot create " + U8(mal));
        // The collation is registered before the source is attached, so the source's schema
        // entries that name SVENSKA can be used on this connection.
        sqlite3_create_collation(db, "SVENSKA", SQLITE_UTF8, nullptr, JamforNamnUtf8);
        // The copy needs no crash safety because it is made once per run in a temporary directory,
        // so journaling and syncing are turned off to speed up the bulk insert.
        Utfor(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-262144;");
        Utfor(db, ("ATTACH '" + U8(kalla) + "' AS k;").c_str());
        sqlite3_stmt *st = nullptr;
        // Sorting by type descending puts 'table' rows before 'index' rows, so each CREATE TABLE
        // runs before the indexes that depend on it.
        sqlite3_prepare_v2(db, "SELECT sql FROM k.sqlite_master WHERE sql IS NOT NULL ORDER BY type DESC", -1, &st,
                           nullptr);
        std::vector<std::string> skapa;
        while (sqlite3_step(st) == SQLITE_ROW)
            skapa.push_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        for (std::string sql : skapa) {
            // The loop searches again from the start after each replacement; this ends because
            // NOCASE does not contain SVENSKA.
            for (size_t p; (p = sql.find("SVENSKA")) != std::string::npos;) sql.replace(p, 7, "NOCASE");
            Utfor(db, sql.c_str());
        }
        const std::string namn = U8(Tabell::tabellNamn(def));
        // The rows are copied after the indexes exist, so the copy's indexes are filled as the
        // rows arrive.
        Utfor(db, ("INSERT INTO main.\"" + namn + "\" SELECT * FROM k.\"" + namn + "\";").c_str());
        Utfor(db, "DETACH k;");
        sqlite3_close(db);
    }
}

// The shell runs to its end with no time limit. Its standard output goes to ut when ut is given.
// If the wait fails or the exit code is non-zero, the whole benchmark stops with the shell's
// standard error.
void KorSkal(const QStringList &arg, const QString &ut = {})
{
    QProcess p;
    if (!ut.isEmpty()) p.setStandardOutputFile(ut);
    p.start(Sqlite3(), arg);
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        Avbryt("sqlite3 " + U8(arg.join(' ')) + ": " + p.readAllStandardError().toStdString());
}

void BM_Sakerhetskopiera(benchmark::State &state)
{
    for (auto _ : state)
        if (Sakerhetskopiera({}, QDateTime::currentDateTime()) != Kopieringsutfall::Klar) state.SkipWithError("backup");
    // Both sides count the same Rader rows, so their items per second compare directly.
    state.SetItemsProcessed(state.iterations() * Rader);
}

void BM_SkalDump(benchmark::State &state)
{
    QDir().mkpath(Skal + "/dump");
    for (auto _ : state)
        for (int nr = 1; nr <= AntalTabeller; ++nr) {
            const QString fil = QString::fromLatin1(HamtaTabellDef(nr)->fil);
            // Each dump is named after its table file, which is the name BM_SkalRead looks for.
            KorSkal({Skal + "/filer/" + fil, ".dump"}, Skal + "/dump/" + fil + ".sql");
        }
    state.SetItemsProcessed(state.iterations() * Rader);
}

void BM_Aterlas(benchmark::State &state)
{
    for (auto _ : state)
        if (Aterlas({}) != Kopieringsutfall::Klar) state.SkipWithError("restore");
    state.SetItemsProcessed(state.iterations() * Rader);
}

void BM_SkalRead(benchmark::State &state)
{
    for (auto _ : state) {
        // Clearing and recreating nya is kept out of the timing, and it makes each .read start
        // from an empty file rather than from the tables of the previous iteration.
        state.PauseTiming();
        QDir(Skal + "/nya").removeRecursively();
        QDir().mkpath(Skal + "/nya");
        state.ResumeTiming();
        for (int nr = 1; nr <= AntalTabeller; ++nr) {
            const QString fil = QString::fromLatin1(HamtaTabellDef(nr)->fil);
            KorSkal({Skal + "/nya/" + fil, ".read " + Skal + "/dump/" + fil + ".sql"});
        }
    }
    state.SetItemsProcessed(state.iterations() * Rader);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!StartaBenchmark(argc, argv, {})) return 1;
    // The shell is checked for before anything is installed, so a missing shell stops the run
    // before the data is generated.
    if (!QFile::exists(Sqlite3())) Avbryt("the sqlite3 shell (Debian sqlite3) is not installed");
    QTemporaryDir dir;
    Rot = dir.path();
    Skal = Rot + "/skal";
    InstalleraOchLadda(Rot);
    SvaraPaStderr();
    Generera();
    KopieraForSkal();

    // The shell's dump runs first: its files are what the restore's rival reads.
    RegistreraISekunder({{"BM_SkalDump", BM_SkalDump},
                         {"BM_Sakerhetskopiera", BM_Sakerhetskopiera},
                         {"BM_SkalRead", BM_SkalRead},
                         {"BM_Aterlas", BM_Aterlas}});
    Samlare samlare;
    benchmark::RunSpecifiedBenchmarks(&samlare);
    // Each row divides the program's time by the shell's time for the same work and judges the
    // ratio against Mal.
    SkrivMotGolv(samlare, "backup and restore vs the sqlite3 shell", "shell", 40, 6, Mal,
                 {{"backup (dump of 33 tables)", "BM_Sakerhetskopiera", "BM_SkalDump", 0},
                  {"restore (load of 33 tables)", "BM_Aterlas", "BM_SkalRead", 0}});
    return 0;
}

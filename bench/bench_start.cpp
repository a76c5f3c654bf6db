// Start-up: the program from process start to its painted main window,
// beside an empty Qt Widgets program that shows a main window with a menu
// bar; both fresh processes on Qt's offscreen platform, both going out once
// their window is painted. start_lunavik runs the program's own start-up
// and exit (KorProgram, as main() runs it), start_tom the empty program,
// built alike; each run is timed from the spawn to the exit of the process.
// Also the program with the journal register opened from its menu, on an
// empty register and on one of 100,000 journals, so that memory that grows
// with the table shows. Each run reports its peak resident memory. The
// installations are made by the program itself (lunavik --install) in a
// temporary directory.
// Goal: start-up within 2x of the empty program.

#include "bench/benchstod.h"
#include "core/data/tabellnamn.h"
#include "core/settings/installation.h"
#include "core/settings/installningar.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

extern char **environ;

namespace {

using namespace benchstod;

constexpr int StorRegister = 100'000;
constexpr int Tidsgrans = 60;  // seconds before a run that does not end is stopped

struct Korning {
    double sekunder = 0;
    long toppKb = -1;
    std::string fel;  // empty when the run went as it should
};

// Runs `program` with `argument` as a fresh process, the environment with
// `satt` on top, its standard output kept and its standard error dropped.
Korning Kor(const std::string &program, const std::vector<std::string> &argument,
            const std::map<std::string, std::string> &satt)
{
    std::vector<std::string> miljo;
    for (char **e = environ; *e; ++e) {
        const std::string rad = *e;
        if (!satt.count(rad.substr(0, rad.find('=')))) miljo.push_back(rad);
    }
    for (const auto &[nyckel, varde] : satt) miljo.push_back(nyckel + '=' + varde);
    std::vector<char *> envp, argv{const_cast<char *>(program.c_str())};
    for (std::string &m : miljo) envp.push_back(m.data());
    envp.push_back(nullptr);
    for (const std::string &a : argument) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);

    Korning k;
    int ror[2];
    if (::pipe2(ror, O_CLOEXEC) != 0) Avbryt("pipe");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, ror[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    const int rc = posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    ::close(ror[1]);
    if (rc != 0) {
        ::close(ror[0]);
        k.fel = "cannot start " + program + ": " + std::strerror(rc);
        return k;
    }
    std::string ut;
    char buf[4096];
    pollfd p{ror[0], POLLIN, 0};
    for (;;) {
        const int klar = ::poll(&p, 1, Tidsgrans * 1000);
        if (klar <= 0) {
            ::kill(pid, SIGKILL);
            k.fel = "no end within the time limit";
            break;
        }
        const ssize_t n = ::read(ror[0], buf, sizeof buf);
        if (n <= 0) break;
        ut.append(buf, size_t(n));
    }
    ::close(ror[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    k.sekunder = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (k.fel.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        k.fel = "exit status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    const auto pos = ut.find("peak_kb=");
    if (pos != std::string::npos) k.toppKb = std::atol(ut.c_str() + pos + 8);
    return k;
}

struct Installation {
    QString rot, ini, logg;
};

struct Miljo {
    QTemporaryDir dir;
    Installation tom, stor;
    std::map<std::string, std::vector<long>> toppar;  // peak kB of every measured run, by benchmark
};

std::unique_ptr<Miljo> M;

// A fresh installation made by the program itself.
Installation Installera(const QString &namn)
{
    const QString bas = M->dir.path() + '/' + namn;
    Installation i{bas, bas + "-ini/", bas + ".log"};
    const Korning k = Kor(LUNAVIK_BIN, {"--install", U8(i.rot)}, {{"LUNAVIK_WINDIR", U8(i.ini)}});
    if (!k.fel.empty()) Avbryt("lunavik --install: " + k.fel);
    return i;
}

void FyllRegister(const Installation &i, int antal)
{
    FyllTabell(InstallationsKatalog(i.rot, kgGlobala), tbTsReg, antal, 200'000, [antal](int n, std::vector<std::string> &v) {
        const int id = n + 1;
        v = {std::to_string(id), U8(BildaTitel(id, antal)), "1", "12", "2", "2",
             U8(QString("%1-%2").arg(1000 + id % 9000).arg(id % 10000, 4, 10, QChar('0'))),
             U8(QString::fromUtf8("Förlaget Åsa & Söner, Göteborg")), "Kvartalsvis"};
    });
}

// One run of a start-up program; a message box the program showed fails it.
Korning KorStart(const std::string &program, const Installation *i, bool tsreg)
{
    std::map<std::string, std::string> satt{{"QT_QPA_PLATFORM", "offscreen"}};
    if (i) {
        satt["LUNAVIK_WINDIR"] = U8(i->ini);
        satt["LUNAVIK_MEDDELANDEN"] = U8(i->logg);
    }
    Korning k = Kor(program, tsreg ? std::vector<std::string>{"--tsreg"} : std::vector<std::string>{}, satt);
    if (i && k.fel.empty()) {
        QFile logg(i->logg);
        if (logg.exists() && logg.size() > 0 && logg.open(QIODevice::ReadOnly))
            k.fel = "message box: " + logg.readAll().trimmed().left(200).toStdString();
    }
    if (k.fel.empty() && k.toppKb < 0) k.fel = "no peak memory reported";
    return k;
}

void MatStart(benchmark::State &state, const std::string &namn, const std::string &program, const Installation *i,
           bool tsreg)
{
    std::vector<long> &toppar = M->toppar[namn];
    for (auto _ : state) {
        const Korning k = KorStart(program, i, tsreg);
        if (!k.fel.empty()) {
            state.SkipWithError(k.fel.c_str());
            break;
        }
        state.SetIterationTime(k.sekunder);
        toppar.push_back(k.toppKb);
    }
}

struct Rad {
    std::string vad, namn;
};

const std::vector<Rad> &Rader()
{
    static const std::vector<Rad> r = {
        {"empty Qt program: main window with a menu bar, painted", "Start/empty-qt"},
        {"lunavik: start-up to its main window, painted", "Start/lunavik"},
        {"lunavik: then the journal register opened, empty register", "Start/lunavik+register/0"},
        {"lunavik: then the journal register opened, 100,000 journals", "Start/lunavik+register/100000"},
    };
    return r;
}

void RegistreraAlla()
{
    const auto reg = [](const std::string &namn, std::string program, const Installation *i, bool tsreg) {
        benchmark::RegisterBenchmark(namn.c_str(), [=](benchmark::State &s) { MatStart(s, namn, program, i, tsreg); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(3);
    };
    reg(Rader()[0].namn, START_TOM, nullptr, false);
    reg(Rader()[1].namn, START_LUNAVIK, &M->tom, false);
    reg(Rader()[2].namn, START_LUNAVIK, &M->tom, true);
    reg(Rader()[3].namn, START_LUNAVIK, &M->stor, true);
}

double TaMedian(std::vector<long> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? double(v[v.size() / 2]) : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2.0;
}

void SkrivSammanfattning(const Samlare &s)
{
    constexpr double MalKvot = 2;
    const auto tom = s.tider.find(Rader()[0].namn);
    if (tom == s.tider.end()) return;
    const double tomTopp = TaMedian(M->toppar[Rader()[0].namn]);
    std::printf("\n%-64s %8s %7s %6s %4s %10s %7s\n", "start-up (wall time per run, median; fresh processes)",
                "ms", "ratio", "goal", "met", "peak MB", "ratio");
    for (const Rad &r : Rader()) {
        const auto t = s.tider.find(r.namn);
        if (t == s.tider.end()) continue;
        const double kvot = t->second.real / tom->second.real;
        const double topp = TaMedian(M->toppar[r.namn]);
        const bool malrad = r.namn == Rader()[1].namn;
        std::printf("%-64s %8.1f %6.2fx %6s %4s %10.1f %6.2fx\n", r.vad.c_str(), t->second.real * 1e3, kvot,
                    malrad ? "2x" : "-", !malrad ? "-" : kvot <= MalKvot ? "yes" : "no", topp / 1024,
                    tomTopp > 0 ? topp / tomTopp : 0);
    }
}

}  // namespace

int main(int argc, char **argv)
{
    // Medians of interleaved repetitions, so that load elsewhere on the
    // machine falls on every program alike; flags given on the command line win.
    if (!StartaBenchmark(argc, argv,
                         {"--benchmark_repetitions=15", "--benchmark_enable_random_interleaving=true"}))
        return 1;
    M = std::make_unique<Miljo>();
    if (!M->dir.isValid()) Avbryt("no temporary directory");
    std::fprintf(stderr, "installing (lunavik --install), filling 100,000 journals...\n");
    M->tom = Installera("tom");
    M->stor = Installera("stor");
    FyllRegister(M->stor, StorRegister);
    // A first run of each, so that every measured run finds the files in the page cache.
    for (const auto &[program, i, tsreg] : {std::tuple{START_TOM, (const Installation *)nullptr, false},
                                            {START_LUNAVIK, &M->tom, true}, {START_LUNAVIK, &M->stor, true}}) {
        const Korning k = KorStart(program, i, tsreg);
        if (!k.fel.empty()) Avbryt(std::string(program) + ": " + k.fel);
    }
    RegistreraAlla();
    Samlare samlare;
    benchmark::RunSpecifiedBenchmarks(&samlare);
    SkrivSammanfattning(samlare);
    M.reset();
    benchmark::Shutdown();
    return 0;
}

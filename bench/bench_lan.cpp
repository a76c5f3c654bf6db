// Issues not returned and the demand selection against raw SQLite, on
// 10,000 journals, 50,000 persons, 100,000 loans and 2,000,000 arrival rows.
// Issues not returned walks the arrival rows once, keeping each journal's
// first five issues, then every journal; its floor is one statement over the same rows, the
// journals joined to their arrival rows and filtered by SQLite, keeping the
// first five of each journal with their designations. The demand selection
// walks every loan with its journal title and borrower name; its floor is
// one statement that selects the same loans with their titles and names, in
// title order. Each floor reads in one transaction and checks that it found
// what the engine found.
// Goal: within 3x of the floor.

#include "bench/benchstod.h"
#include "core/data/dbanrop.h"
#include "core/data/texter.h"
#include "core/settings/installningar.h"
#include "reports/ejater.h"
#include "workflow/krav.h"
#include "workflow/lan.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace benchstod;

constexpr int Tidskrifter = 10'000;
constexpr int Personer = 50'000;
constexpr int Lan = 100'000;
constexpr int AnkomstRader = 200;  // per journal: 2,000,000 in all
const QString Idag = QStringLiteral("20240615");
const QString Fran = QStringLiteral("20240101");
const QString Tom = QStringLiteral("20241231");

void ByggTabeller(const QString &katalog)
{
    FyllTabell(katalog, tbTsReg, Tidskrifter, 100'000, [](int i, std::vector<std::string> &v) {
        v = {std::to_string(i + 1), U8(BildaTitel(i + 1, Tidskrifter))};
    });
    FyllTabell(katalog, tbPsReg, Personer, 100'000, [](int i, std::vector<std::string> &v) {
        v = {"P" + Siffror(i + 1, 6), U8(QStringLiteral("Person %1 Åkesson").arg(i + 1))};
    });
    FyllTabell(katalog, tbTsLan, Lan, 100'000, [](int i, std::vector<std::string> &v) {
        const bool utomstaende = i % 10 == 0;
        // Due dates on both sides of today; every fifth loan returned, every seventh demanded.
        v = {std::to_string(i % Tidskrifter + 1),
             utomstaende ? U8(UtomstaendePsId) : "P" + Siffror(i % Personer + 1, 6),
             std::to_string(i % 30) + ":" + std::to_string(i % 12 + 1),
             "2024" + Siffror(i % 6 + 1, 2) + "01" + Siffror(i % 86400, 6),
             "2024" + Siffror(i % 12 + 1, 2) + "15",
             i % 7 == 0 ? "20240610" : "",
             i % 7 == 0 ? "1" : "",
             "",
             "",
             i % 5 == 0 ? "1" : "0",
             utomstaende ? U8(QStringLiteral("Gäst %1").arg(i)) : ""};
    });
    FyllAnkomster(katalog, Tidskrifter, AnkomstRader, [](int ts, int rad) -> std::vector<std::string> {
        const int ar = 2000 + (rad - 1) / 12;
        // Most issues came back; a few of this year's journals still have some out.
        const bool ute = ar == 2016 && ts % 4 == 0;
        const std::string ank =
            (ute ? std::string("2024") : std::to_string(ar)) + Siffror((rad - 1) % 12 + 1, 2) + "15";
        return {std::to_string(ar), std::to_string(ar - 1950), std::to_string((rad - 1) % 12 + 1),
                ank, "1", "12", "1", "1", ute ? "0" : "1", "0", "", "", ""};
    });
}

struct Miljo {
    QTemporaryDir dir;
    std::unique_ptr<RaAnslutning> ts, ps, lan, ank;
};
std::unique_ptr<Miljo> M;

void ByggMiljo()
{
    M = std::make_unique<Miljo>();
    const QString katalog = InstalleraTillfalligt(M->dir);
    ByggTabeller(katalog);
    M->ts = std::make_unique<RaAnslutning>(katalog + "TSREG.DB");
    M->ps = std::make_unique<RaAnslutning>(katalog + "PSREG.DB");
    M->lan = std::make_unique<RaAnslutning>(katalog + "TSLAN.DB");
    M->ank = std::make_unique<RaAnslutning>(katalog + "TSANKOM.DB");
    // The floors' one statements join the registers to the rows.
    const std::string k = U8(katalog);
    Utfor(M->ank->db(), ("ATTACH '" + k + "TSREG.DB' AS ts").c_str());
    Utfor(M->lan->db(), ("ATTACH '" + k + "TSREG.DB' AS ts; ATTACH '" + k + "PSREG.DB' AS ps").c_str());
    for (int t : {tbTsReg, tbPsReg, tbTsLan, tbAnKom}) OppnaTabell(t);
}

// ------------------------------------------------------- issues not returned

void EjAter(benchmark::State &state)
{
    const TTitelintervall alla = TTitelintervall::Av({}, {});
    for (auto _ : state) {
        int listade = 0;
        const QHash<QString, QList<TEjAterNummer>> ejAter = SamlaEjAter(Fran, Tom);
        TPost ts;
        for (bool slut = ForstaPost(tbTsReg, ixPrimar, ts); !slut; slut = NastaPost(tbTsReg, ixPrimar, ts))
            if (alla.Innehaller(ts[fTsReg::Titel]) && ejAter.contains(ts[fTsReg::TsId].trimmed())) ++listade;
        if (listade != Tidskrifter / 4) state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(listade);
    }
}

void RaEjAter(benchmark::State &state)
{
    sqlite3_stmt *st = M->ank->sats(
        "SELECT t.\"TsId\", t.\"Titel\", a.\"Volym\", a.\"Nummer\", a.\"AnkDatum\" FROM ts.\"TSREG\" t "
        "JOIN \"TSANKOM\" a ON a.\"TsId\" = t.\"TsId\" WHERE a.\"AnkDatum\" >= ? AND a.\"AnkDatum\" <= ? "
        "AND a.\"Status\" = '0' AND a.\"ExRetur\" = '0' ORDER BY t.\"TsId\", a.\"RadNr\"");
    const std::string fran = U8(Fran), tom = U8(Tom);
    for (auto _ : state) {
        Utfor(M->ank->db(), "BEGIN");
        int listade = 0;
        std::string forra;
        std::vector<std::string> nummer;
        sqlite3_bind_text(st, 1, fran.data(), int(fran.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 2, tom.data(), int(tom.size()), SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const std::string id = Text(st, 0);
            if (id != forra) {
                forra = id;
                nummer.clear();
                ++listade;
            }
            if (nummer.size() >= size_t(EjAterMax)) continue;
            const std::string datum = Text(st, 4);
            nummer.push_back(Text(st, 2) + ':' + Text(st, 3) + ' ' + datum.substr(0, 4) + '-' + datum.substr(4, 2) +
                             '-' + datum.substr(6, 2));
            benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
        }
        sqlite3_reset(st);
        Utfor(M->ank->db(), "COMMIT");
        if (listade != Tidskrifter / 4) state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(listade);
    }
}

// ------------------------------------------------------- demand selection

void Kravurval(benchmark::State &state)
{
    for (auto _ : state) {
        const QStringList lista = ListaKrav(klForfallna, {}, Idag);
        if (lista.isEmpty()) state.SkipWithError("nothing selected");
        benchmark::DoNotOptimize(lista);
    }
}

void RaKravurval(benchmark::State &state)
{
    sqlite3_stmt *st = M->lan->sats(
        "SELECT l.\"TsId\", l.\"PsId\", l.\"Hanvisning\", l.\"LanTid\", l.\"ForfDatum\", l.\"LantagarNamn\", "
        "t.\"Titel\", p.\"Namn\" FROM \"TSLAN\" l LEFT JOIN ts.\"TSREG\" t ON t.\"TsId\" = l.\"TsId\" "
        "LEFT JOIN ps.\"PSREG\" p ON p.\"PsId\" = l.\"PsId\" WHERE l.\"Aterlamnad\" = '0' AND l.\"LanTid\" <> '' "
        "AND l.\"ForfDatum\" <> '' AND l.\"KravDatum\" = '' AND l.\"ForfDatum\" < ? "
        "ORDER BY t.\"Titel\" COLLATE SVENSKA, l.\"Hanvisning\", l.\"TsId\", l.\"PsId\", l.\"LanTid\"");
    const std::string idag = U8(Idag);
    int valda = 0;
    for (auto _ : state) {
        Utfor(M->lan->db(), "BEGIN");
        valda = 0;
        sqlite3_bind_text(st, 1, idag.data(), int(idag.size()), SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int k = 0; k < 8; ++k) benchmark::DoNotOptimize(sqlite3_column_text(st, k));
            ++valda;
        }
        sqlite3_reset(st);
        Utfor(M->lan->db(), "COMMIT");
        if (valda == 0) state.SkipWithError("nothing selected");
        benchmark::DoNotOptimize(valda);
    }
    if (valda != int(ListaKrav(klForfallna, {}, Idag).size())) state.SkipWithError("the floor selected other loans");
}

const std::vector<Golvjamforelse> Jamforelser = {
    {"issues not returned, 10,000 journals / 2,000,000 arrival rows", "EjAter/all", "raw/EjAter/all", 3.0, EjAter,
     RaEjAter},
    {"demand selection (mode 1), 100,000 loans", "Krav/select", "raw/Krav/select", 3.0, Kravurval, RaKravurval},
};

}  // namespace

int main(int argc, char **argv)
{
    // Medians of interleaved repetitions, so that load elsewhere falls on both sides of a ratio.
    if (!StartaBenchmark(argc, argv, {"--benchmark_repetitions=3", "--benchmark_enable_random_interleaving=true"}))
        return 1;
    std::fprintf(stderr, "building tables (10,000 journals, 100,000 loans, 2,000,000 arrivals)...\n");
    ByggMiljo();
    RaknaLasanrop(HamtaKatalog(kgGlobala));
    KorJamforelser(Jamforelser, 3, 66);
    M.reset();
    benchmark::Shutdown();
    return 0;
}

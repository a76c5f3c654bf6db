// The fixed printouts against the raw SQLite reads they need, on 10,000
// journals, 50,000 persons with circulation rows and 2,000,000 arrival
// rows: the journal list, the person list and journals per department in
// both cost modes to a text file, and one year's arrival statistics.
// Goal: each within 3x of its floor; a journal's routing order is built once
// per run, so the exact mode costs about as much as the uniform one.
// The tables are generated once per run in a temporary installation.

#include "bench/benchstod.h"
#include "core/data/dbanrop.h"
#include "core/data/tabellkatalog.h"
#include "core/print/funkprn.h"
#include "core/settings/deffiler.h"
#include "reports/avdelningslista.h"
#include "reports/personlista.h"
#include "reports/statistik.h"
#include "reports/tidskriftslista.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <functional>
#include <string>

namespace {

using namespace benchstod;
using namespace benchstod::utskriftsdata;

constexpr double Mal = 3.0;

QString Katalog;

size_t Steg(sqlite3_stmt *st)
{
    size_t n = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            benchmark::DoNotOptimize(sqlite3_column_text(st, i));
            n += size_t(sqlite3_column_bytes(st, i));
        }
    sqlite3_reset(st);
    return n;
}

QString Fil(int tabell)
{
    return Katalog + QString::fromLatin1(HamtaTabellDef(tabell)->fil);
}

// Rows of `tabell` whose field `falt` equals a key, each stepped to the end;
// `per` gets each row's statement.
class Rader {
public:
    Rader(int tabell, int falt)
        : m_db(Fil(tabell)),
          m_st(m_db.sats("SELECT * FROM " + Tab(tabell) + " WHERE " + Falt(tabell, falt) + "=?"))
    {
    }
    size_t Las(const std::string &nyckel, const std::function<size_t(sqlite3_stmt *)> &per = {})
    {
        sqlite3_bind_text(m_st, 1, nyckel.c_str(), -1, SQLITE_TRANSIENT);
        size_t n = 0;
        while (sqlite3_step(m_st) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(m_st); ++i) n += size_t(sqlite3_column_bytes(m_st, i));
            if (per) n += per(m_st);
        }
        sqlite3_reset(m_st);
        return n;
    }

private:
    RaAnslutning m_db;
    sqlite3_stmt *m_st;
};

// The reads the journal list needs: the journals by title, per journal its
// remarks, subjects, circulation, direct and return rows with each reader's
// record.
void BM_RaTidskriftslista(benchmark::State &state)
{
    RaAnslutning ts(Fil(tbTsReg));
    sqlite3_stmt *alla = ts.sats("SELECT * FROM " + Tab(tbTsReg) + " ORDER BY " + Falt(tbTsReg, fTsReg::Titel) +
                                 " COLLATE SVENSKA");
    Rader anm(tbTsAnm, fTsAnm::TsId), amne(tbTsAmne, fTsAmne::TsId), ansvar(tbAnsvar, fAnsvar::TsId),
        cirk(tbPsTsCirk, fPsTsCirk::TsId), dir(tbPsTsDir, fPsTsDir::TsId), retur(tbRetur, fRetur::TsId),
        person(tbPsReg, fPsReg::PsId);
    const auto medPerson = [&](int kolumn) {
        return [&, kolumn](sqlite3_stmt *st) { return person.Las(Text(st, kolumn)); };
    };
    for (auto _ : state) {
        size_t n = 0;
        while (sqlite3_step(alla) == SQLITE_ROW) {
            const std::string id = Text(alla, 0);
            n += anm.Las(id) + amne.Las(id) + ansvar.Las(id) + cirk.Las(id, medPerson(0)) +
                 dir.Las(id, medPerson(0)) + retur.Las(id, medPerson(2));
        }
        sqlite3_reset(alla);
        benchmark::DoNotOptimize(n);
    }
}

// The reads the person list needs: the persons by name, per person the
// address, the circulation, direct and return rows with each journal's
// record. `allt` false: only circulation and direct rows (the department
// report).
void RaPersoner(benchmark::State &state, bool allt)
{
    RaAnslutning ps(Fil(tbPsReg));
    sqlite3_stmt *alla = ps.sats("SELECT * FROM " + Tab(tbPsReg) + " ORDER BY " + Falt(tbPsReg, fPsReg::Namn) +
                                 " COLLATE SVENSKA");
    Rader url(tbURL, fURL::Id), cirk(tbPsTsCirk, fPsTsCirk::PsId), dir(tbPsTsDir, fPsTsDir::PsId),
        retur(tbRetur, fRetur::Mottagare), tidskrift(tbTsReg, fTsReg::TsId);
    const auto medTs = [&](int kolumn) {
        return [&, kolumn](sqlite3_stmt *st) { return tidskrift.Las(Text(st, kolumn)); };
    };
    for (auto _ : state) {
        size_t n = 0;
        while (sqlite3_step(alla) == SQLITE_ROW) {
            const std::string id = Text(alla, 0);
            n += cirk.Las(id, medTs(1)) + dir.Las(id, medTs(1));
            if (allt) n += url.Las(id) + retur.Las(id, medTs(0)) + dir.Las(id, medTs(1));
        }
        sqlite3_reset(alla);
        benchmark::DoNotOptimize(n);
    }
}

void BM_RaPersonlista(benchmark::State &state)
{
    RaPersoner(state, true);
}

void BM_RaAvdelning(benchmark::State &state)
{
    RaPersoner(state, false);
}

void BM_RaAnkomster(benchmark::State &state)
{
    RaAnslutning ank(Fil(tbAnKom));
    sqlite3_stmt *alla = ank.sats("SELECT * FROM " + Tab(tbAnKom));
    for (auto _ : state) benchmark::DoNotOptimize(Steg(alla));
}

void BM_Tidskriftslista(benchmark::State &state)
{
    for (auto _ : state) {
        TTidskriftslista lista;
        benchmark::DoNotOptimize(lista.Kor(UtTextfil));
    }
}

void BM_Personlista(benchmark::State &state)
{
    for (auto _ : state) {
        TPersonlista lista;
        lista.SidaPerPerson = false;
        benchmark::DoNotOptimize(lista.Kor(UtTextfil));
    }
}

void KorAvdelning(benchmark::State &state, bool exakt)
{
    QStringList koder;
    for (int a = 0; a < Avdelningar; ++a) koder << "AVD" + QString::number(a);
    for (auto _ : state) {
        TAvdelningslista lista;
        lista.Exakt = exakt;
        lista.Grupper = Avdelningsgrupper(koder, lista.Niva);
        benchmark::DoNotOptimize(lista.Kor(UtTextfil));
    }
}

void BM_AvdelningLikformig(benchmark::State &state)
{
    KorAvdelning(state, false);
}

void BM_AvdelningExakt(benchmark::State &state)
{
    KorAvdelning(state, true);
}

void BM_Ankomststatistik(benchmark::State &state)
{
    for (auto _ : state) benchmark::DoNotOptimize(BeraknaAnkomster(2024).Ankomster[1]);
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!StartaBenchmark(argc, argv, {})) return 1;
    QTemporaryDir dir;
    Katalog = ByggUtskriftsmiljo(dir, [](int) { return false; });
    SkrivarUrval = Skrivarurval::BaraPdf;
    TextFilNamn = dir.filePath("utskrift.txt");

    RegistreraISekunder({{"BM_RaTidskriftslista", BM_RaTidskriftslista},
                         {"BM_Tidskriftslista", BM_Tidskriftslista},
                         {"BM_RaPersonlista", BM_RaPersonlista},
                         {"BM_Personlista", BM_Personlista},
                         {"BM_RaAvdelning", BM_RaAvdelning},
                         {"BM_AvdelningLikformig", BM_AvdelningLikformig},
                         {"BM_AvdelningExakt", BM_AvdelningExakt},
                         {"BM_RaAnkomster", BM_RaAnkomster},
                         {"BM_Ankomststatistik", BM_Ankomststatistik}});
    Samlare samlare;
    benchmark::RunSpecifiedBenchmarks(&samlare);
    SkrivMotGolv(samlare, "printouts vs raw SQLite reads", "floor", 40, 6, Mal,
                 {{"journal list, text file", "BM_Tidskriftslista", "BM_RaTidskriftslista", 0},
                  {"person list, text file", "BM_Personlista", "BM_RaPersonlista", 0},
                  {"journals per department, uniform", "BM_AvdelningLikformig", "BM_RaAvdelning", 0},
                  {"journals per department, exact", "BM_AvdelningExakt", "BM_RaAvdelning", 0},
                  {"arrival statistics, one year", "BM_Ankomststatistik", "BM_RaAnkomster", 0}});
    return 0;
}

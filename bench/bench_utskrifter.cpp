// The fixed printouts against the raw SQLite reads they need, on 10,000
// journals, 50,000 persons with circulation rows and 2,000,000 arrival
// rows: the journal list, the person list and journals per department in
// both cost modes to a text file, and one year's arrival statistics.
// Each floor reads on one connection with the tables attached, in one read
// transaction, every row once and set-based: one statement per table,
// joined with the records its rows name.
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

#include <string>
#include <unordered_map>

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

// One connection to `tabeller`' files, the first the main one and every
// other attached, so one read transaction covers them all.
class Samlad {
public:
    explicit Samlad(std::initializer_list<int> tabeller) : m_db(Fil(*tabeller.begin()))
    {
        for (int t : tabeller)
            if (t != *tabeller.begin())
                Utfor(m_db.db(), ("ATTACH DATABASE '" + U8(Fil(t)) + "' AS f" + std::to_string(t)).c_str());
    }
    RaAnslutning &db() { return m_db; }

private:
    RaAnslutning m_db;
};

// The bytes of every row of `st`, each row once, summed per value of its
// first column: the rows a printout takes per journal or person, read set-based.
using Perkey = std::unordered_map<std::string, size_t>;
void Gruppera(sqlite3_stmt *st, Perkey &ut)
{
    ut.clear();
    while (sqlite3_step(st) == SQLITE_ROW) {
        size_t n = 0;
        for (int i = 1; i < sqlite3_column_count(st); ++i) {
            benchmark::DoNotOptimize(sqlite3_column_text(st, i));
            n += size_t(sqlite3_column_bytes(st, i));
        }
        ut[Text(st, 0)] += n;
    }
    sqlite3_reset(st);
}

size_t Summa(const Perkey &p, const std::string &nyckel)
{
    const auto it = p.find(nyckel);
    return it == p.end() ? 0 : it->second;
}

// The rows of `tabell` keyed on its field `nyckel`, each joined with the
// record its field `lank` names in `reg` (a left join when `lank` is 0: the
// rows alone).
std::string Lankrader(int tabell, int nyckel, int lank = 0, int reg = 0)
{
    std::string sql = "SELECT r." + Falt(tabell, nyckel) + ", r.*";
    if (lank) sql += ", p.*";
    sql += " FROM " + Tab(tabell) + " r";
    if (lank) sql += " LEFT JOIN " + Tab(reg) + " p ON p." + Falt(reg, 1) + " = r." + Falt(tabell, lank);
    return sql;
}

// The reads the journal list needs, in one read transaction on one
// connection: the journals by title; the remarks, subjects with their names,
// the responsible persons, circulation, direct and return rows, each with
// its person, each row read once, set-based.
void BM_RaTidskriftslista(benchmark::State &state)
{
    Samlad s({tbTsReg, tbTsAnm, tbTsAmne, tbAmReg, tbAnsvar, tbPsTsCirk, tbPsTsDir, tbRetur, tbPsReg});
    RaAnslutning &db = s.db();
    sqlite3_stmt *alla = db.sats("SELECT * FROM " + Tab(tbTsReg) + " ORDER BY " + Falt(tbTsReg, fTsReg::Titel) +
                                 " COLLATE SVENSKA, " + Falt(tbTsReg, fTsReg::TsId) + " COLLATE SVENSKA");
    sqlite3_stmt *anm = db.sats(Lankrader(tbTsAnm, fTsAnm::TsId));
    sqlite3_stmt *amne = db.sats(Lankrader(tbTsAmne, fTsAmne::TsId, fTsAmne::AmKod, tbAmReg));
    sqlite3_stmt *ansvar = db.sats(Lankrader(tbAnsvar, fAnsvar::TsId, fAnsvar::PsId, tbPsReg));
    sqlite3_stmt *cirk = db.sats(Lankrader(tbPsTsCirk, fPsTsCirk::TsId, fPsTsCirk::PsId, tbPsReg));
    sqlite3_stmt *dir = db.sats(Lankrader(tbPsTsDir, fPsTsDir::TsId, fPsTsDir::PsId, tbPsReg));
    sqlite3_stmt *retur = db.sats(Lankrader(tbRetur, fRetur::TsId, fRetur::Mottagare, tbPsReg));
    Perkey pAnm, pAmne, pAnsvar, pCirk, pDir, pRetur;
    for (auto _ : state) {
        Utfor(db.db(), "BEGIN");
        Gruppera(anm, pAnm);
        Gruppera(amne, pAmne);
        Gruppera(ansvar, pAnsvar);
        Gruppera(cirk, pCirk);
        Gruppera(dir, pDir);
        Gruppera(retur, pRetur);
        size_t n = 0;
        while (sqlite3_step(alla) == SQLITE_ROW) {
            const std::string id = Text(alla, 0);
            n += Summa(pAnm, id) + Summa(pAmne, id) + Summa(pAnsvar, id) + Summa(pCirk, id) + Summa(pDir, id) +
                 Summa(pRetur, id);
        }
        sqlite3_reset(alla);
        Utfor(db.db(), "COMMIT");
        benchmark::DoNotOptimize(n);
    }
}

// The reads the person list needs, in one read transaction on one
// connection: the persons by name; the addresses, circulation, direct and
// return rows, each with its journal, each row read once, set-based.
// `allt` false: only circulation and direct rows (the department report).
void RaPersoner(benchmark::State &state, bool allt)
{
    Samlad s({tbPsReg, tbURL, tbPsTsCirk, tbPsTsDir, tbRetur, tbTsReg});
    RaAnslutning &db = s.db();
    sqlite3_stmt *alla = db.sats("SELECT * FROM " + Tab(tbPsReg) + " ORDER BY " + Falt(tbPsReg, fPsReg::Namn) +
                                 " COLLATE SVENSKA, " + Falt(tbPsReg, fPsReg::PsId) + " COLLATE SVENSKA");
    sqlite3_stmt *url = db.sats(Lankrader(tbURL, fURL::Id));
    sqlite3_stmt *cirk = db.sats(Lankrader(tbPsTsCirk, fPsTsCirk::PsId, fPsTsCirk::TsId, tbTsReg));
    sqlite3_stmt *dir = db.sats(Lankrader(tbPsTsDir, fPsTsDir::PsId, fPsTsDir::TsId, tbTsReg));
    sqlite3_stmt *retur = db.sats(Lankrader(tbRetur, fRetur::Mottagare, fRetur::TsId, tbTsReg));
    Perkey pUrl, pCirk, pDir, pRetur;
    for (auto _ : state) {
        Utfor(db.db(), "BEGIN");
        Gruppera(cirk, pCirk);
        Gruppera(dir, pDir);
        if (allt) {
            Gruppera(url, pUrl);
            Gruppera(retur, pRetur);
        }
        size_t n = 0;
        while (sqlite3_step(alla) == SQLITE_ROW) {
            const std::string id = Text(alla, 0);
            n += Summa(pCirk, id) + Summa(pDir, id);
            if (allt) n += Summa(pUrl, id) + Summa(pRetur, id);
        }
        sqlite3_reset(alla);
        Utfor(db.db(), "COMMIT");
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
    RaknaLasanrop(Katalog);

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

// Own reports on the arrival benchmark's installation (10,000 journals,
// 50,000 persons, 2,000,000 arrival rows): a journal report with a
// condition, two sort fields, a group sum and the circulation readers, and a
// report over all persons sorted by name, both to a text file. Each runs first without
// arrival rows and again with them.
// The person report's floor is raw SQLite writing the same text file: one
// statement in one read transaction over the persons in name order,
// each line merged and paged as the report does, every page written as the
// print engine writes it; the run checks that both files are the same. The
// journal report's floor reads the same rows and writes nothing.
// Goal: within 3x of the floor, no slower than without arrival rows.

#include "bench/benchstod.h"
#include "core/data/dbanrop.h"
#include "core/print/funkprn.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "reports/rapportkorning.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <tuple>

namespace {

using namespace benchstod;

constexpr int Tidskrifter = 10'000;
constexpr int Personer = 50'000;
constexpr int Ankomster = 2'000'000;
constexpr double Mal = 3.0;

QString Rot;

// Field names the reports use; field 8 of a journal is its price.
void SattFaltnamn(int reg, const QStringList &namn)
{
    TRegisterPost p;
    if (!LasSkrivRegister(lsLas, reg, p)) benchstod::Avbryt("register.dat");
    for (int f = 1; f <= FaltAntal(reg); ++f) p.Namn[f] = f <= namn.size() ? namn[f - 1] : QString();
    if (!LasSkrivRegister(lsSkriv, reg, p)) benchstod::Avbryt("register.dat");
}

void Generera()
{
    const QString g = HamtaKatalog(kgGlobala);
    FyllTabell(g, tbTsReg, Tidskrifter, 65536, [](int i, std::vector<std::string> &v) {
        v = {std::to_string(i + 1), U8(BildaTitel(i + 1, Tidskrifter)), "Avd " + std::to_string(i % 25), "12", "2",
             "2", "Förlaget AB", std::to_string(50 + (i * 37) % 400) + ".50"};
    });
    FyllTabell(g, tbPsReg, Personer, 65536, [](int i, std::vector<std::string> &v) {
        v = {"P" + std::to_string(i + 1), "Person " + std::to_string((i * 7919) % Personer) + " Åström", "Rum 12",
             "Enhet " + std::to_string(i % 40)};
    });
    // Five readers per journal.
    FyllTabell(g, tbPsTsCirk, Personer, 65536, [](int i, std::vector<std::string> &v) {
        v = {"P" + std::to_string(i + 1), std::to_string(i % Tidskrifter + 1), "1", "", std::to_string(i / Tidskrifter + 1)};
    });
    SattFaltnamn(tbTsReg, {"Id", "Titel", "Avd", "F4", "F5", "F6", "F7", "Pris"});
    SattFaltnamn(tbPsReg, {"Id", "Namn", "Rum", "Enhet"});
}

void FyllAnkomster()
{
    FyllTabell(HamtaKatalog(kgGlobala), tbAnKom, Ankomster, 262144, [](int i, std::vector<std::string> &v) {
        const int ts = i % Tidskrifter + 1, nr = i / Tidskrifter + 1;
        const std::string ar = std::to_string(2000 + nr / 12);
        v = {std::to_string(ts), std::to_string(nr), ar, ar, std::to_string(nr % 12 + 1), ar + "0115", "1", "12",
             "2", "2", "0", "0", "", "", ""};
    });
}

TRapportmall Tidskriftsrapport()
{
    TRapportmall mall = TomRapportmall();
    mall.Register = tbTsReg;
    mall.Sortering = {"TS.Avd", "TS.Titel"};
    mall.Grupp = {"TS.Avd"};
    mall.Berakning[0] = "BE.1=TS   \\SUM(TS.Pris)";
    mall.SidRubrik = {"Tidskrifter <OV.Datum>"};
    mall.GruppRubrik = {"<TS.Avd>"};
    mall.GruppSlut = {"Summa <BE.1      >"};
    mall.Detalj[0] = {"<TS.Id> <TS.Titel                   > <TS.Pris>", "&PS.C"};
    mall.Detalj[1] = {"    <PS.Namn                   >"};
    return mall;
}

TRapportmall Personrapport()
{
    TRapportmall mall = TomRapportmall();
    mall.Register = tbPsReg;
    mall.Sortering = {"PS.Namn"};
    mall.Detalj[0] = {"<PS.Id> <PS.Namn                   > <PS.Enhet>"};
    return mall;
}

QString Utfil(const char *namn)
{
    return Rot + '/' + QString::fromLatin1(namn);
}

void Kor(benchmark::State &state, const TRapportmall &mall, const QStringList &villkor, const char *fil)
{
    TextFilNamn = Utfil(fil);
    for (auto _ : state) {
        TRapportkorning k(mall);
        QList<TRapportvillkor> v;
        if (TolkaVillkor(villkor, QList<bool>(9, false), k.liVarde, v) >= 0) state.SkipWithError("conditions");
        if (k.Kor(UtTextfil, v) < 0) state.SkipWithError("output");
    }
}

const QStringList TidskriftsVillkor{"TS.Pris>#200"};

void BM_TidskrifterUtanAnkomster(benchmark::State &state)
{
    Kor(state, Tidskriftsrapport(), TidskriftsVillkor, "tidskrifter.txt");
}

void BM_PersonerUtanAnkomster(benchmark::State &state)
{
    Kor(state, Personrapport(), {}, "personer.txt");
}

void BM_FyllAnkomster(benchmark::State &state)
{
    for (auto _ : state) FyllAnkomster();
}

void BM_Tidskrifter(benchmark::State &state)
{
    Kor(state, Tidskriftsrapport(), TidskriftsVillkor, "tidskrifter.txt");
}

void BM_Personer(benchmark::State &state)
{
    Kor(state, Personrapport(), {}, "personer.txt");
}

// The floor of the journal report: every journal row, and for those that
// pass, their circulation rows and each reader's row, by prepared statements,
// in one read transaction on each file.
void BM_RaTidskrifter(benchmark::State &state)
{
    const QString g = HamtaKatalog(kgGlobala);
    RaAnslutning ts(g + HamtaTabellDef(tbTsReg)->fil), cirk(g + HamtaTabellDef(tbPsTsCirk)->fil),
        ps(g + HamtaTabellDef(tbPsReg)->fil);
    sqlite3_stmt *alla = ts.sats("SELECT * FROM \"" + U8(Tabell::tabellNamn(*HamtaTabellDef(tbTsReg))) + "\"");
    sqlite3_stmt *lasare =
        cirk.sats("SELECT PsId FROM \"" + U8(Tabell::tabellNamn(*HamtaTabellDef(tbPsTsCirk))) + "\" WHERE TsId = ?");
    sqlite3_stmt *person =
        ps.sats("SELECT * FROM \"" + U8(Tabell::tabellNamn(*HamtaTabellDef(tbPsReg))) + "\" WHERE PsId = ?");
    for (auto _ : state) {
        for (RaAnslutning *a : {&ts, &cirk, &ps}) Utfor(a->db(), "BEGIN");
        qint64 n = 0;
        while (sqlite3_step(alla) == SQLITE_ROW) {
            if (std::atoi(reinterpret_cast<const char *>(sqlite3_column_text(alla, 7))) <= 200) continue;
            sqlite3_bind_text(lasare, 1, reinterpret_cast<const char *>(sqlite3_column_text(alla, 0)), -1,
                              SQLITE_TRANSIENT);
            while (sqlite3_step(lasare) == SQLITE_ROW) {
                sqlite3_bind_text(person, 1, reinterpret_cast<const char *>(sqlite3_column_text(lasare, 0)), -1,
                                  SQLITE_TRANSIENT);
                if (sqlite3_step(person) == SQLITE_ROW) ++n;
                sqlite3_reset(person);
            }
            sqlite3_reset(lasare);
        }
        sqlite3_reset(alla);
        for (RaAnslutning *a : {&ts, &cirk, &ps}) Utfor(a->db(), "COMMIT");
        benchmark::DoNotOptimize(n);
    }
}

// Appends UTF-8 text t[0..n) without its trailing blanks, cut or padded
// with blanks to `bredd` characters, as a merge places a value.
void LaggTillFalt(std::string &ut, const unsigned char *t, int n, int bredd)
{
    if (!t) n = 0;
    while (n > 0 && t[n - 1] == ' ') --n;
    int tecken = 0, i = 0;
    for (; i < n; ++i) {
        if ((t[i] & 0xC0) != 0x80) {
            if (tecken == bredd) break;
            ++tecken;
        }
    }
    ut.append(reinterpret_cast<const char *>(t), size_t(i));
    ut.append(size_t(bredd - tecken), ' ');
}

// The floor of the person report: the persons in the report's order (by
// name, then id, under the Swedish collation), each merged
// into "<PS.Id> <PS.Namn                   > <PS.Enhet>" and paged as the
// report pages it: top-margin lines, a new page when the next line passes
// the page's lines, a form feed before every page after the first.
void BM_RaPersoner(benchmark::State &state)
{
    const TabellDef *def = HamtaTabellDef(tbPsReg);
    RaAnslutning ps(HamtaKatalog(kgGlobala) + def->fil);
    const auto kolumn = [&](int falt) { return '"' + std::string(def->falt[size_t(falt - 1)].namn) + '"'; };
    sqlite3_stmt *alla = ps.sats("SELECT " + kolumn(fPsReg::PsId) + ", " + kolumn(fPsReg::Namn) + ", " +
                                 kolumn(4) + " FROM \"" + U8(Tabell::tabellNamn(*def)) + "\" ORDER BY " +
                                 kolumn(fPsReg::Namn) + " COLLATE SVENSKA, " + kolumn(fPsReg::PsId) +
                                 " COLLATE SVENSKA");
    const std::string marginal(size_t(qMax(0, VansterMarginal - 1)), ' ');
    const QByteArray fil = Utfil("ra_personer.txt").toLocal8Bit();
    for (auto _ : state) {
        std::FILE *ut = std::fopen(fil.constData(), "wb");
        if (!ut) benchstod::Avbryt("cannot write " + fil.toStdString());
        std::string sida;
        int sidor = 0;
        int rad = 0;
        const auto nySida = [&] {
            sida.clear();
            if (sidor > 0) sida += "\f\r\n";
            for (int i = 0; i < ToppMarginal; ++i) sida += " \r\n";
            rad = ToppMarginal;
        };
        const auto skrivSida = [&] {
            if (std::fwrite(sida.data(), 1, sida.size(), ut) != sida.size()) benchstod::Avbryt("write");
            ++sidor;
        };
        nySida();
        Utfor(ps.db(), "BEGIN");
        while (sqlite3_step(alla) == SQLITE_ROW) {
            if (rad + 1 > RaderPerSida) {
                skrivSida();
                nySida();
            }
            std::string text;
            LaggTillFalt(text, sqlite3_column_text(alla, 0), sqlite3_column_bytes(alla, 0), 7);
            text += ' ';
            LaggTillFalt(text, sqlite3_column_text(alla, 1), sqlite3_column_bytes(alla, 1), 28);
            text += ' ';
            LaggTillFalt(text, sqlite3_column_text(alla, 2), sqlite3_column_bytes(alla, 2), 10);
            // A line whose codes all merge to blanks is not printed.
            if (text.find_first_not_of(' ') == std::string::npos) continue;
            sida += marginal;
            sida += text;
            sida += "\r\n";
            ++rad;
        }
        sqlite3_reset(alla);
        Utfor(ps.db(), "COMMIT");
        skrivSida();
        std::fclose(ut);
    }
    QFile eget(Utfil("personer.txt")), golv(Utfil("ra_personer.txt"));
    if (!eget.open(QIODevice::ReadOnly) || !golv.open(QIODevice::ReadOnly) || eget.readAll() != golv.readAll())
        state.SkipWithError("the floor's text file differs from the report's");
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!StartaBenchmark(argc, argv, {})) return 1;
    QTemporaryDir dir;
    Rot = dir.path();
    InstalleraOchLadda(Rot);
    SattMeddelandeSvarare([](const Meddelanderuta &r) {
        std::fprintf(stderr, "%s\n", qPrintable(r.text));
        return ID_OK;
    });
    Generera();
    SkrivarUrval = Skrivarurval::BaraPdf;
    SattSkrivarFont(TypCirkLista);

    using Funktion = void (*)(benchmark::State &);
    const std::pair<const char *, Funktion> ordning[] = {{"BM_TidskrifterUtanAnkomster", BM_TidskrifterUtanAnkomster},
                                                         {"BM_PersonerUtanAnkomster", BM_PersonerUtanAnkomster},
                                                         {"BM_FyllAnkomster", BM_FyllAnkomster},
                                                         {"BM_Tidskrifter", BM_Tidskrifter},
                                                         {"BM_Personer", BM_Personer},
                                                         {"BM_RaTidskrifter", BM_RaTidskrifter},
                                                         {"BM_RaPersoner", BM_RaPersoner}};
    RaknaLasanrop(HamtaKatalog(kgGlobala));
    for (const auto &[namn, funktion] : ordning)
        benchmark::RegisterBenchmark(namn, [f = funktion](benchmark::State &s) { MedLasanrop(s, f); })
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    Samlare samlare;
    benchmark::RunSpecifiedBenchmarks(&samlare);

    std::printf("\n%-44s %10s %10s %7s %6s %7s%s\n", "own reports", "program", "floor", "ratio", "goal", "",
                LasRubrik());
    const std::tuple<const char *, const char *, const char *, double> jamforelser[] = {
        {"journal report vs raw reads", "BM_Tidskrifter", "BM_RaTidskrifter", Mal},
        {"person report vs raw reads", "BM_Personer", "BM_RaPersoner", Mal},
        {"journal report vs without arrival rows", "BM_Tidskrifter", "BM_TidskrifterUtanAnkomster", 1.0},
        {"person report vs without arrival rows", "BM_Personer", "BM_PersonerUtanAnkomster", 1.0}};
    for (const auto &[namn, eget, golv, mal] : jamforelser) {
        const auto e = samlare.tider.find(eget), s = samlare.tider.find(golv);
        if (e == samlare.tider.end() || s == samlare.tider.end()) continue;
        const double kvot = e->second.real / s->second.real;
        std::printf("%-44s %9.3fs %9.3fs %7.2f %5.1fx %7s%s\n", namn, e->second.real, s->second.real, kvot, mal,
                    kvot <= mal ? "met" : "not met", LasKolumner(e->second, s->second).c_str());
    }
    return 0;
}

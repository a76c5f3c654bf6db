// Two batch runs at the large installation against raw SQLite doing the
// same reads and writes in one transaction per file: 10,000 journals and
// 2,000,000 arrival rows (200 a journal, twelve a year from 2008).
//
// Preliminary claims: every journal with expected copies, its supplier and
// its arrival rows are read, the issues to claim are found (a fifth of the
// journals lack one issue and are overdue with the next: 4,000 claims), the
// list goes to a text file and replaces PRELREKL.DB. The floor reads the
// same rows with one statement over the journals and one keyed statement per
// journal and per lookup, applies the same rules to them, writes the same
// lines to a text file and replaces the table in one transaction.
//
// Archiving one year (2010, keep period 1): each journal's old-volume row is
// written from its record, supplier, subjects, last year's row and the
// summary of its year, and the year's arrival rows (120,000) go with their
// claims (10,000) and claim lines (20,000). The floor works on one connection
// with every file attached, in one transaction: it reads the year's arrival
// rows in one statement, only the fields the summary needs, looks up the
// same rows per journal, writes the old-volume row, and deletes the rows of
// the summed years and their claims set-based, one statement a table.
// Every repetition starts from the same files.
// Goals: within 3x of the floor; archiving also under 10 s.

#include "bench/benchstod.h"
#include "core/data/dbanrop.h"
#include "core/data/texter.h"
#include "core/print/funkprn.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "registers/arkivering.h"
#include "workflow/prelrekl.h"

#include <QApplication>
#include <QCollator>
#include <QDate>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace benchstod;

constexpr int Tidskrifter = 10'000;
constexpr int RaderPerTidskrift = 200;
constexpr int Leverantorer = 50;
constexpr int Reklamationer = 2 * Tidskrifter / 5;
const QString IdagKrav = QStringLiteral("20240915");
const QString ArkivAr = QStringLiteral("2010");
const QDate IdagArkiv(2026, 6, 1);
constexpr int Kvar = 1;  // years kept

// Holds for rows 150 and 200 of every fifth journal (ts 5, 10, …), so 2,000 journals each lack two
// issues: that gives the 4,000 claims `Reklamationer` expects.
bool Saknas(int ts, int rad)
{
    return ts % 5 == 0 && (rad == 150 || rad == RaderPerTidskrift);
}

void ByggTabeller(const QString &katalog)
{
    // Journal fields 3-5: volumes per year, issues per volume, expected copies (slot 3).
    FyllTabell(katalog, tbTsReg, Tidskrifter, 100'000, [](int i, std::vector<std::string> &v) {
        // The fifth value, "1", is the expected copies the preliminary run tests, and the floor
        // reads it as `t[4]`.
        v = {std::to_string(i + 1), U8(BildaTitel(i + 1, Tidskrifter)), "1", "12", "1"};
    });
    FyllTabell(katalog, tbLvReg, Leverantorer, 10'000, [](int i, std::vector<std::string> &v) {
        v = {"L" + std::to_string(i + 1), "Leverantör " + std::to_string((i * 17) % Leverantorer)};
    });
    FyllTabell(katalog, tbTsLev, Tidskrifter, 10'000, [](int i, std::vector<std::string> &v) {
        v = {std::to_string(i + 1), "L" + std::to_string(i % Leverantorer + 1)};
    });
    // A claim of issue 3 of 2010 for every journal, with two letter lines.
    FyllTabell(katalog, tbRekl, Tidskrifter, 10'000, [](int i, std::vector<std::string> &v) {
        v = {std::to_string(i + 1), "60:3", "L" + std::to_string(i % Leverantorer + 1), "1", "20100401", "20100401"};
    });
    FyllTabell(katalog, tbReklData, 2 * Tidskrifter, 10'000, [](int i, std::vector<std::string> &v) {
        v = {std::to_string(i / 2 + 1), "60:3", std::to_string(i % 2 + 1), "Numret har inte kommit."};
    });
    // Row `rad` runs from 1 to 200, one a month from January 2008. Row 150 falls in June 2020, and
    // row 200 in August 2024; with `Saknas` true, a row gets no arrival date and "0" copies
    // arrived.
    FyllAnkomster(katalog, Tidskrifter, RaderPerTidskrift, [](int ts, int rad) -> std::vector<std::string> {
        const int ar = 2008 + (rad - 1) / 12, man = (rad - 1) % 12 + 1;
        const bool saknas = Saknas(ts, rad);
        return {std::to_string(ar), std::to_string(ar - 1950), std::to_string(man),
                saknas ? "" : std::to_string(ar) + Siffror(man, 2) + "15", "1", "12", "1",
                saknas ? "0" : "1", "0", "0", "", "", ""};
    });
}

struct Miljo {
    QTemporaryDir dir;
    QString katalog;
    QString orort;  // the untouched files every archiving starts from
};
std::unique_ptr<Miljo> M;

const QList<int> &ArkivTabeller()
{
    static const QList<int> t{tbAnKom, tbRekl, tbReklData, tbGaReg, tbPrelRekl};
    return t;
}

// Puts back the files archiving changes, with every connection to them closed.
void Aterstall()
{
    for (int nr : ArkivTabeller()) {
        // The engine's connection to the file is closed before the file is removed, so the copy
        // below is the one it opens next.
        fmDBAnrop->tabell(nr).stang();
        const QString fil = QString::fromLatin1(HamtaTabellDef(nr)->fil);
        QFile::remove(M->katalog + fil);
        // Removes a leftover rollback journal so it cannot be applied to the freshly copied file.
        QFile::remove(M->katalog + fil + "-journal");
        if (!QFile::copy(M->orort + fil, M->katalog + fil)) benchstod::Avbryt("cannot copy " + U8(fil));
    }
}

void ByggMiljo()
{
    M = std::make_unique<Miljo>();
    M->katalog = InstalleraTillfalligt(M->dir);
    ByggTabeller(M->katalog);
    M->orort = M->dir.path() + "/orort/";
    QDir().mkpath(M->orort);
    for (int nr : ArkivTabeller()) {
        const QString fil = QString::fromLatin1(HamtaTabellDef(nr)->fil);
        if (!QFile::copy(M->katalog + fil, M->orort + fil)) benchstod::Avbryt("cannot copy " + U8(fil));
    }
    // The slot maps must be loaded before the entries below overwrite them. Slot 3 points at
    // journal field 5 and slot 8 at field 10: the floor reads these fields as `t[4]` and `t[9]`.
    if (!LaddaKopplingar()) benchstod::Avbryt("field-slot maps");
    KopplingTs[3] = fTsReg::F5;
    KopplingTs[8] = fTsReg::F10;
    KopplingLv[1] = fLvReg::F5;
    KopplingLv[2] = fLvReg::F6;
    // The engine's keep period is the same `Kvar` the floor uses to compute its cut-off year.
    ComGlo.AntArgAnKom = Kvar;
    SkrivarUrval = Skrivarurval::BaraPdf;
    TextFilNamn = M->dir.path() + "/prelrekl.txt";
    SattSkrivarFont(TypArbetslista);
}

// Every field of the row as text, as the engine reads it.
std::vector<std::string> Rad(sqlite3_stmt *st)
{
    std::vector<std::string> v;
    for (int i = 0; i < sqlite3_column_count(st); ++i) v.push_back(Text(st, i));
    return v;
}

int Tal(const std::string &s)
{
    return std::atoi(s.c_str());
}

double Dag(const std::string &d)
{
    if (d.size() < 8) return 0;
    // Approximates a day count from a `yyyyMMdd` text, using 365-day years and 30-day months. For
    // example, 20240915 minus 20240715 gives 60. Text under eight characters counts as day 0, so
    // an empty date looks far in the past.
    return Tal(d.substr(0, 4)) * 365.0 + Tal(d.substr(4, 2)) * 30.0 + Tal(d.substr(6, 2));
}

// ------------------------------------------------------- preliminary claims

void PrelRekl(benchmark::State &state)
{
    for (auto _ : state) {
        TPrelReklUtskrift u;
        // The engine writes the text file and returns how many claims it made, which must match
        // the 4,000 the built tables hold.
        const int antal = u.Kor(UtTextfil, {}, {}, "1990 - 2100", IdagKrav);
        if (antal != Reklamationer) state.SkipWithError(("claims: " + std::to_string(antal)).c_str());
    }
}

void RaPrelRekl(benchmark::State &state)
{
    // Uses one connection per file, so each file gets its own transaction below.
    RaAnslutning ts(M->katalog + "TSREG.DB"), lev(M->katalog + "TSLEV.DB"), lv(M->katalog + "LVREG.DB"),
        ank(M->katalog + "TSANKOM.DB"), rekl(M->katalog + "REKL.DB"), prel(M->katalog + "PRELREKL.DB");
    sqlite3_stmt *alla = ts.sats("SELECT * FROM \"TSREG\" ORDER BY \"TsId\"");
    sqlite3_stmt *enLev = lev.sats("SELECT * FROM \"TSLEV\" WHERE \"TsId\" = ? ORDER BY \"LvId\" LIMIT 1");
    sqlite3_stmt *enLv = lv.sats("SELECT * FROM \"LVREG\" WHERE \"LvId\" = ? LIMIT 1");
    sqlite3_stmt *rader = ank.sats("SELECT * FROM \"TSANKOM\" WHERE \"TsId\" = ? ORDER BY \"RadNr\"");
    sqlite3_stmt *enRekl = rekl.sats("SELECT * FROM \"REKL\" WHERE \"TsId\" = ? AND \"Hanvisning\" = ? LIMIT 1");
    sqlite3_stmt *infoga = prel.sats("INSERT INTO \"PRELREKL\" VALUES (?,?,?,?,?,?,?)");
    // Journals whose field 10, uppercased, equals this text are left out, like journals with no
    // expected copies.
    const std::string ingen = U8(HamtaText(39).toUpper());
    // Swedish, case-insensitive collation orders the supplier and title keys as the engine's list
    // does.
    QCollator kollator(QLocale(QLocale::Swedish, QLocale::Sweden));
    kollator.setCaseSensitivity(Qt::CaseInsensitive);
    const double idag = Dag(U8(IdagKrav));
    for (auto _ : state) {
        struct Val {
            QString sort;
            std::string tsId, lvId, lvNamn, titel;
        };
        std::vector<Val> val;
        // Read transactions on the three register files let the keyed lookups of the whole pass
        // share one snapshot each, instead of one implicit transaction per step.
        Utfor(ts.db(), "BEGIN");
        Utfor(lev.db(), "BEGIN");
        Utfor(lv.db(), "BEGIN");
        while (sqlite3_step(alla) == SQLITE_ROW) {
            const std::vector<std::string> t = Rad(alla);
            // `t[4]` is the expected-copies field, and `Tal` turns empty or non-numeric text into
            // 0, so such journals are skipped too.
            if (Tal(t[4]) <= 0 || QString::fromStdString(t[9]).toUpper().toStdString() == ingen) continue;
            // The supplier name starts as a single space, so a journal with no supplier row sorts
            // with a blank name and gets an empty supplier id.
            Val v{{}, t[0], {}, " ", t[1]};
            // The bound text must stay alive until `sqlite3_reset`, because `SQLITE_STATIC` tells
            // SQLite not to copy it; `t` lives to the end of the loop body.
            sqlite3_bind_text(enLev, 1, t[0].data(), int(t[0].size()), SQLITE_STATIC);
            if (sqlite3_step(enLev) == SQLITE_ROW) {
                const std::string lvId = Text(enLev, 1);
                sqlite3_bind_text(enLv, 1, lvId.data(), int(lvId.size()), SQLITE_STATIC);
                if (sqlite3_step(enLv) == SQLITE_ROW) {
                    const std::vector<std::string> l = Rad(enLv);
                    v.lvId = l[0];
                    v.lvNamn = l[1];
                }
                sqlite3_reset(enLv);
            }
            sqlite3_reset(enLev);
            // `leftJustified` pads to 25 characters but does not cut, so a supplier name longer
            // than 25 shifts where the title starts in the key.
            v.sort = QString::fromStdString(v.lvNamn).leftJustified(25) + QString::fromStdString(v.titel).leftJustified(25);
            val.push_back(std::move(v));
        }
        // Resets the statement so the next repetition can step it from the first journal again.
        sqlite3_reset(alla);
        Utfor(lv.db(), "COMMIT");
        Utfor(lev.db(), "COMMIT");
        Utfor(ts.db(), "COMMIT");
        // The sort is stable, so journals with equal keys keep the `TsId` order they were read in.
        std::stable_sort(val.begin(), val.end(), [&](const Val &a, const Val &b) { return kollator.compare(a.sort, b.sort) < 0; });

        QFile ut(M->dir.path() + "/prelrekl-ra.txt");
        if (!ut.open(QIODevice::WriteOnly | QIODevice::Truncate)) benchstod::Avbryt("output file");
        QByteArray sida;
        Utfor(ank.db(), "BEGIN");
        Utfor(rekl.db(), "BEGIN");
        // `IMMEDIATE` takes the write lock before the delete, so the table is emptied and refilled
        // within one write transaction.
        Utfor(prel.db(), "BEGIN IMMEDIATE");
        Utfor(prel.db(), "DELETE FROM \"PRELREKL\"");
        int lopNr = 0;
        // The supplier id of the last header printed. The first journal with claims prints a
        // header unless its supplier id equals this start value.
        std::string forraLev = "\x01";
        for (const Val &v : val) {
            sqlite3_bind_text(rader, 1, v.tsId.data(), int(v.tsId.size()), SQLITE_STATIC);
            std::vector<std::vector<std::string>> lista;
            while (sqlite3_step(rader) == SQLITE_ROW) lista.push_back(Rad(rader));
            sqlite3_reset(rader);
            // The rules: short issues up to the last arrival, then the next one once it is overdue.
            int sist = -1;
            // Scans from the end for the last row with an arrival date, leaving `sist` at -1 when
            // no row has one. For a fifth journal this is row 199 (July 2024), since row 200 has
            // no date.
            for (int i = int(lista.size()) - 1; i >= 0 && sist < 0; --i)
                if (!lista[size_t(i)][5].empty()) sist = i;
            // The second member is the date of the previous claim, left empty for a first claim.
            std::vector<std::pair<std::string, std::string>> krav;  // designation, previous claim
            for (int i = 0; i <= sist; ++i) {
                const auto &r = lista[size_t(i)];
                // Rows where arrived copies reach the expected number are never claimed. Row 150
                // of a fifth journal has 0 of 1 and goes on.
                if (Tal(r[9]) >= Tal(r[8])) continue;
                // Status "2" means the issue was claimed before. The date comes from the matching
                // `REKL` row's fifth field, or else from the row's own date, and it is claimed
                // again only when more than 15 days have passed.
                if (r[11] == "2") {
                    const std::string han = r[3] + ":" + r[4];
                    sqlite3_bind_text(enRekl, 1, v.tsId.data(), int(v.tsId.size()), SQLITE_STATIC);
                    sqlite3_bind_text(enRekl, 2, han.data(), int(han.size()), SQLITE_STATIC);
                    std::string datum = r[5];
                    if (sqlite3_step(enRekl) == SQLITE_ROW) datum = Text(enRekl, 4);
                    sqlite3_reset(enRekl);
                    // An empty or short date gives `Dag` 0, so such a row is always claimed again.
                    if (idag - Dag(datum) > 15) krav.push_back({han, datum});
                } else if (r[11].empty() || r[11][0] == '0') {
                    krav.push_back({r[3] + ":" + r[4], {}});
                }
            }
            if (sist >= 0) {
                const auto &l = lista[size_t(sist)];
                // Gives the days between issues from the two per-year fields; for example, 1 × 12
                // gives 30.42. `std::max` keeps the divisor at least 1 when a field is 0 or empty.
                const double intervall = 365.0 / std::max(1, Tal(l[6]) * Tal(l[7]));
                // The grace period is 15 days above a 30-day interval, half the interval from 10
                // to 30 days, and 5 days below 10. The example's 30.42 days gets 15.
                const double respit = intervall > 30 ? 15 : intervall >= 10 ? intervall / 2 : 5;
                const int n = sist + 1;
                // For a fifth journal: day 0 is the last arrival, 20240715; adding 30.42 + 15
                // gives about day 45, earlier than 20240915 at day 60, so the next issue is
                // claimed. Other journals end on 20240815, day 30 against 60 − 15 = 45, and are
                // not claimed.
                if (Dag(l[5]) + intervall + respit < idag) {
                    // The next issue: a stored row, or the one the list expects after the last.
                    const std::string han = n < int(lista.size())
                        ? lista[size_t(n)][3] + ":" + lista[size_t(n)][4]
                        : l[3] + ":" + std::to_string(Tal(l[4]) % 12 + 1);
                    // When the last dated row is the list's last, the fallback keeps the volume
                    // and wraps the number: 12 becomes 1.
                    krav.push_back({han, {}});
                }
            }
            // Journals without claims print nothing, not even their supplier header.
            if (krav.empty()) continue;
            // A header is printed only when the supplier changes, which relies on the list being
            // sorted by supplier name first.
            if (v.lvId != forraLev) {
                forraLev = v.lvId;
                sida += QString("Stadsbiblioteket Preliminära reklamationer %1 1\r\n\r\nLeverantör: %2\r\n\r\n")
                            .arg(U8(IdagKrav).c_str(), QString::fromStdString(v.lvNamn)).toUtf8();
            }
            for (const auto &[han, forra] : krav) {
                // `lopNr` numbers the claims across all suppliers. Its final value is the claim
                // count checked after the commit.
                const std::string nr = Siffror(++lopNr, 5), ex = "0/1", mall = "1";
                const std::string falt[] = {nr, v.lvId, v.tsId, han, forra, ex, mall};
                for (int i = 0; i < 7; ++i)
                    sqlite3_bind_text(infoga, i + 1, falt[i].data(), int(falt[i].size()), SQLITE_STATIC);
                if (sqlite3_step(infoga) != SQLITE_DONE) benchstod::Avbryt(sqlite3_errmsg(prel.db()));
                sqlite3_reset(infoga);
                sida += QString("\r\n%1 %2 %3 %4 %5\r\n")
                            .arg(QString::fromStdString(v.tsId).leftJustified(6),
                                 QString::fromStdString(v.titel).left(32).leftJustified(33),
                                 QString::fromStdString(han).leftJustified(25), QString::fromStdString(forra),
                                 "0/1 1")
                            .toUtf8();
            }
        }
        Utfor(prel.db(), "COMMIT");
        Utfor(rekl.db(), "COMMIT");
        Utfor(ank.db(), "COMMIT");
        // The text is written only after all three transactions are committed.
        ut.write(sida);
        ut.close();
        if (lopNr != Reklamationer) state.SkipWithError(("raw claims: " + std::to_string(lopNr)).c_str());
    }
}

// ------------------------------------------------------------- archiving

void Arkiv(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Restoring the files is kept out of the timing, so each repetition archives the same
        // starting data.
        Aterstall();
        state.ResumeTiming();
        int utan = 0;
        // Returns the number of journals archived; `utan` receives a second count through the
        // pointer and is only kept alive here.
        const int antal = Arkivera({}, {}, ArkivAr, IdagArkiv, {}, &utan);
        if (antal != Tidskrifter) state.SkipWithError("journals");
        benchmark::DoNotOptimize(utan);
    }
}

void RaArkiv(benchmark::State &state)
{
    TKoppling karta{};
    // Reads the old-volume field map: each of the 25 slots holds a code that says where that
    // field's value comes from.
    if (!LasSkrivRegKoppl(lsLas, tbGaReg, karta)) benchstod::Avbryt("map 4");
    // The cut-off year is 2026 − 1 − 1 = 2024. Arrival rows of summed years up to and including it
    // are deleted below.
    const int grans = IdagArkiv.year() - Kvar - 1;
    const std::string ar = U8(ArkivAr), forraAr = std::to_string(Tal(ar) - 1), idag = U8(IdagArkiv.toString("yyyyMMdd"));
    for (auto _ : state) {
        state.PauseTiming();
        Aterstall();
        // One connection with every file attached: one transaction over all of them.
        RaAnslutning db(M->katalog + "TSREG.DB");
        // Attaching every file makes the later joins and the one `BEGIN` cover all of them on a
        // single connection.
        for (const char *fil : {"TSANKOM", "GAREG", "TSLEV", "LVREG", "TSAMNE", "AMREG", "REKL", "REKLDATA"})
            Utfor(db.db(), ("ATTACH DATABASE '" + U8(M->katalog) + fil + ".DB' AS f_" + fil).c_str());
        sqlite3_stmt *alla = db.sats("SELECT * FROM \"TSREG\" ORDER BY \"TsId\"");
        // Ordering by journal and then row keeps each journal's short issues in row order within
        // its summary.
        sqlite3_stmt *arets = db.sats("SELECT \"TsId\", \"Volym\", \"Nummer\", \"ExForvantade\", \"ExAnkomna\" FROM "
                                      "\"TSANKOM\" WHERE \"Ar\" = ? ORDER BY \"TsId\", \"RadNr\"");
        sqlite3_stmt *argang = db.sats("SELECT * FROM \"GAREG\" WHERE \"TsId\" = ? AND \"Ar\" = ? LIMIT 1");
        std::string skrivSql = "INSERT OR REPLACE INTO \"GAREG\" VALUES (?";
        for (int i = 1; i < 25; ++i) skrivSql += ",?";
        sqlite3_stmt *skriv = db.sats(skrivSql + ")");
        sqlite3_stmt *enLev = db.sats("SELECT \"LvId\" FROM \"TSLEV\" WHERE \"TsId\" = ? ORDER BY \"LvId\" LIMIT 1");
        sqlite3_stmt *enLv = db.sats("SELECT \"Namn\" FROM \"LVREG\" WHERE \"LvId\" = ? LIMIT 1");
        sqlite3_stmt *amnen = db.sats("SELECT m.\"Namn\" FROM \"TSAMNE\" a JOIN \"AMREG\" m ON m.\"AmKod\" = a.\"AmKod\" "
                                      "WHERE a.\"TsId\" = ?");
        state.ResumeTiming();

        // Writing starts here, so the write lock is taken before the first read, avoiding an
        // upgrade from read to write.
        Utfor(db.db(), "BEGIN IMMEDIATE");
        // The year's rows, only the fields its summary reads: the issues that came short.
        std::map<std::string, std::string> summor;
        sqlite3_bind_text(arets, 1, ar.data(), int(ar.size()), SQLITE_STATIC);
        while (sqlite3_step(arets) == SQLITE_ROW) {
            // `operator[]` creates an empty entry for every journal that has rows in the year. A
            // journal with rows but no short issue thus gets an empty summary, not the fallback
            // text.
            std::string &summa = summor[Text(arets, 0)];
            const std::string ex = Text(arets, 3), ank = Text(arets, 4);
            // In 2010, rows 25 to 36, no issue was short, so every journal's summary stays empty.
            if (Tal(ank) < Tal(ex))
                summa += (summa.empty() ? "" : ",") + Text(arets, 1) + ":" + Text(arets, 2) + "(" + ank + "/" + ex + ")";
        }
        sqlite3_reset(arets);
        // Returns the `GAREG` row for a journal and year as text fields, or an empty vector when
        // there is none.
        const auto finns = [&](const std::string &tsId, const std::string &a) {
            sqlite3_bind_text(argang, 1, tsId.data(), int(tsId.size()), SQLITE_STATIC);
            sqlite3_bind_text(argang, 2, a.data(), int(a.size()), SQLITE_STATIC);
            std::vector<std::string> r;
            if (sqlite3_step(argang) == SQLITE_ROW) r = Rad(argang);
            sqlite3_reset(argang);
            return r;
        };
        while (sqlite3_step(alla) == SQLITE_ROW) {
            const std::vector<std::string> t = Rad(alla);
            const std::string &tsId = t[0];
            const auto s = summor.find(tsId);
            // Text 586 is used only for journals with no arrival rows in the year.
            const std::string summa = s == summor.end() ? U8(HamtaText(586)) : s->second;
            // The existing row for the year is the base that code-0 slots keep. The previous
            // year's row feeds codes 41 to 65.
            const std::vector<std::string> gammal = finns(tsId, ar), forra = finns(tsId, forraAr);
            std::string levNamn;
            sqlite3_bind_text(enLev, 1, tsId.data(), int(tsId.size()), SQLITE_STATIC);
            if (sqlite3_step(enLev) == SQLITE_ROW) {
                const std::string lvId = Text(enLev, 0);
                sqlite3_bind_text(enLv, 1, lvId.data(), int(lvId.size()), SQLITE_STATIC);
                if (sqlite3_step(enLv) == SQLITE_ROW) levNamn = Text(enLv, 0);
                sqlite3_reset(enLv);
            }
            sqlite3_reset(enLev);
            std::string amnesText;
            sqlite3_bind_text(amnen, 1, tsId.data(), int(tsId.size()), SQLITE_STATIC);
            while (sqlite3_step(amnen) == SQLITE_ROW) amnesText += (amnesText.empty() ? "" : ",") + Text(amnen, 0);
            sqlite3_reset(amnen);
            // Without an existing row, the base is 25 empty fields.
            std::vector<std::string> rad = gammal.empty() ? std::vector<std::string>(25) : gammal;
            for (int k = 1; k <= 25; ++k) {
                // Codes 1–25 copy that journal field, 26 the supplier name, 27 the subjects, and
                // 41–65 field `kod − 41` of last year's row. Code 90 gives today's date, 91 the
                // year, and 92 the first 75 characters of the summary. Any other nonzero code
                // clears the slot, and 0 leaves the base value.
                const int kod = karta[k];
                std::string &f = rad[size_t(k - 1)];
                if (kod >= 1 && kod <= 25) f = size_t(kod) <= t.size() ? t[size_t(kod - 1)] : std::string();
                else if (kod == 90) f = idag;
                else if (kod == 91) f = ar;
                else if (kod == 92) f = summa.substr(0, 75);
                else if (kod == 26) f = levNamn;
                else if (kod == 27) f = amnesText;
                else if (kod > 40 && kod <= 65) f = forra.empty() ? std::string() : forra[size_t(kod - 41)];
                else if (kod != 0) f.clear();
            }
            // The key fields are forced after the map, so `INSERT OR REPLACE` always replaces this
            // journal's row for the archived year.
            rad[0] = tsId;
            rad[1] = ar;
            for (int i = 0; i < 25; ++i) sqlite3_bind_text(skriv, i + 1, rad[size_t(i)].data(), int(rad[size_t(i)].size()), SQLITE_STATIC);
            if (sqlite3_step(skriv) != SQLITE_DONE) benchstod::Avbryt(sqlite3_errmsg(db.db()));
            sqlite3_reset(skriv);
        }
        sqlite3_reset(alla);
        // The rows of every summed year up to the cut-off (the year itself is
        // summed now) go, with their claims, each table in one statement.
        Utfor(db.db(), ("CREATE TEMP TABLE bort AS SELECT a.rowid AS rid, a.\"TsId\" AS TsId, a.\"Volym\" || ':' || "
                        "a.\"Nummer\" AS han FROM \"GAREG\" g JOIN \"TSANKOM\" a ON a.\"TsId\" = g.\"TsId\" AND "
                        "a.\"Ar\" = g.\"Ar\" WHERE g.\"Ar\" <= '" + std::to_string(grans) + "'").c_str());
        // Claims are matched to the arrival rows being removed by journal and "volume:number".
        // Issue 3 of 2010 is "60:3", so all 10,000 claims and 20,000 lines match. `REKLDATA` goes
        // first, though the statements do not depend on each other.
        for (const char *tabell : {"REKLDATA", "REKL"})
            Utfor(db.db(), (std::string("DELETE FROM \"") + tabell + "\" WHERE rowid IN (SELECT r.rowid FROM temp.bort b "
                            "JOIN \"" + tabell + "\" r ON r.\"TsId\" = b.TsId AND r.\"Hanvisning\" = b.han)").c_str());
        // Each removed arrival row is found by the rowid saved in `bort`.
        Utfor(db.db(), "DELETE FROM \"TSANKOM\" WHERE rowid IN (SELECT rid FROM temp.bort)");
        // The count is read right after the `TSANKOM` delete, so it counts only those rows. With
        // the old-volume rows of 2010 alone, this is 12 a journal, or 120,000.
        const int borta = sqlite3_changes(db.db());
        Utfor(db.db(), "DROP TABLE temp.bort");
        Utfor(db.db(), "COMMIT");
        if (borta != 12 * Tidskrifter) state.SkipWithError(("raw deleted: " + std::to_string(borta)).c_str());
    }
}

struct Jamforelse {
    // `motor` and `ra` are the benchmark names to pair, `mal` the goal as printed, `kvot` the
    // highest ratio allowed, and `sekunder` a time limit for the engine, where 0 means none.
    std::string vad, motor, ra, mal;
    double kvot, sekunder;
};

const std::vector<Jamforelse> Jamforelser = {
    {"preliminary claims, 4,000 claims (10,000 journals)", "PrelRekl", "raw/PrelRekl", "3x", 3.0, 0},
    {"archiving one year, 10,000 journals / 2,000,000 arrival rows", "Arkivera", "raw/Arkivera", "10 s, 3x", 3.0, 10.0},
};

std::string Tid(double s)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.2f s", s);
    return b;
}

void SkrivSammanfattning(const Samlare &s)
{
    std::printf("\n%-64s %10s %10s %7s %9s %4s%s\n", "batch run vs raw SQLite (real time, median)", "system",
                "floor", "ratio", "goal", "met", LasRubrik());
    for (const Jamforelse &j : Jamforelser) {
        const auto m = s.tider.find(j.motor), r = s.tider.find(j.ra);
        // Skips a comparison when either side was filtered out or did not run.
        if (m == s.tider.end() || r == s.tider.end()) continue;
        const double kvot = m->second.real / r->second.real;
        // For example, 6 s against a 2.5 s floor is 2.4x: that meets the 3x goal and, for
        // archiving, the 10 s limit too.
        const bool nadd = kvot <= j.kvot && (j.sekunder <= 0 || m->second.real <= j.sekunder);
        std::printf("%-64s %10s %10s %6.2fx %9s %4s%s\n", j.vad.c_str(), Tid(m->second.real).c_str(),
                    Tid(r->second.real).c_str(), kvot, j.mal.c_str(), nadd ? "yes" : "no",
                    LasKolumner(m->second, r->second).c_str());
    }
}

void Registrera(const std::string &namn, void (*f)(benchmark::State &))
{
    // One iteration per repetition, timed in wall time, because each run is a whole batch job.
    // `MedLasanrop` wraps the run.
    benchmark::RegisterBenchmark(namn.c_str(), [f](benchmark::State &s) { MedLasanrop(s, f); })
        ->Unit(benchmark::kSecond)
        ->UseRealTime()
        ->Iterations(1);
}

}  // namespace

int main(int argc, char **argv)
{
    // The offscreen platform lets `QApplication` start with no display, unless the caller chose a
    // platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Medians of interleaved repetitions, so that load elsewhere falls on both sides of a ratio.
    if (!StartaBenchmark(argc, argv, {"--benchmark_repetitions=3", "--benchmark_enable_random_interleaving=true"}))
        return 1;
    std::fprintf(stderr, "building tables (10,000 journals, 2,000,000 arrival rows)...\n");
    // The tables are built before read calls are counted or any benchmark is registered, so
    // building is never timed.
    ByggMiljo();
    RaknaLasanrop(M->katalog);
    SvaraPaStderr();
    Registrera("PrelRekl", PrelRekl);
    Registrera("raw/PrelRekl", RaPrelRekl);
    Registrera("Arkivera", Arkiv);
    Registrera("raw/Arkivera", RaArkiv);
    Samlare samlare;
    benchmark::RunSpecifiedBenchmarks(&samlare);
    SkrivSammanfattning(samlare);
    StangTexter();
    // The engine's connections close before `M` removes the temporary directory holding their
    // files.
    fmDBAnrop.reset();
    M.reset();
    benchmark::Shutdown();
    return 0;
}

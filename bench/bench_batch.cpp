// The batch runs against raw SQLite doing the same reads and writes in one
// transaction and writing the same output, on 10,000 journals, 50,000
// persons with an e-mail address and two circulation rows each, and
// 2,000,000 arrival rows: claim letters for 2,000 issues, recorded, to a text
// file; the person list with the e-mail box on (50,000 lists stored); the
// person list to a text file with the e-mail box off; the journal list to a
// text file. Goals: each within 3x of its floor; claim letters and the
// person list with e-mail under 10 s.
// The tables are generated once per run in a temporary installation.

#include "bench/benchstod.h"
#include "core/data/dbanrop.h"
#include "core/data/tabellkatalog.h"
#include "core/print/funkprn.h"
#include "core/settings/deffiler.h"
#include "core/templates/brevmall.h"
#include "core/templates/mallfalt.h"
#include "core/toolbox/strangrutiner.h"
#include "reports/personlista.h"
#include "reports/tidskriftslista.h"
#include "workflow/reklbrev.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

namespace {

using namespace benchstod;
using namespace benchstod::utskriftsdata;

// Preliminary claim rows generated, and so the letter count BM_Reklamationsbrev must report.
constexpr int Reklamationer = 2'000;
// Claim i goes to supplier 1 + i % 200, so each of the 200 suppliers gets 10 of the 2,000 claims.
constexpr int Leverantorer = 200;
// The ratio SkrivMotGolv allows between each program run and its raw floor.
constexpr double Mal = 3.0;
// The absolute limit in seconds for the claim letters and the person list with e-mail; the other
// rows pass 0.
constexpr double MalSekunder = 10.0;

// The generated installation's table directory, from ByggUtskriftsmiljo; Fil builds every table
// path on it.
QString Katalog;
// Set in main before any run; both the program's runs and the raw runs write this one file.
QString Textfil;
QStringList Brevmall;  // the template's lines, field codes in place

// Shorthand for building the generated field values.
std::string S(int v)
{
    return std::to_string(v);
}

// The claimed issue of a journal: the last of its rows, not yet come.
bool Reklamerad(int rad)
{
    // Passed to ByggUtskriftsmiljo: of RaderPerTidskrift rows per journal, only the last index
    // counts as claimed.
    return rad == RaderPerTidskrift - 1;
}

// The printouts' tables, the claimed issue of every journal not come; the
// suppliers, the persons' e-mail addresses and the preliminary claims.
void Generera(const QTemporaryDir &dir)
{
    // The printout tables come first, then the three tables the claim letters and the e-mail list
    // add on top of them.
    Katalog = ByggUtskriftsmiljo(dir, Reklamerad);
    FyllTabell(Katalog, tbLvReg, Leverantorer, 4096, [](int i, std::vector<std::string> &v) {
        v = {"L" + S(i + 1), "Leverantör " + S(i + 1), "Box " + S(i), "123 45", "Staden"};
    });
    FyllTabell(Katalog, tbURL, Personer, 65536, [](int i, std::vector<std::string> &v) {
        // Every person gets one address row with the same fixed codes the raw person list selects
        // ('PS', 'M', 1), so every person has an e-mail address.
        v = {"PS", "P" + S(i + 1), "M", "1", "person" + S(i + 1) + "@bibliotek.example"};
    });
    FyllTabell(Katalog, tbPrelRekl, Reklamationer, 4096, [](int i, std::vector<std::string> &v) {
        // The journal index steps by five per claim: i = 3 gives index 15, journal id 16.
        const int ts = (i * 5) % Tidskrifter;
        char lopNr[6];
        // Five digits plus the terminator fill the buffer exactly; i = 41 gives "00042".
        std::snprintf(lopNr, sizeof lopNr, "%05d", i + 1);
        // The reference "1:<RaderPerTidskrift>": the part after ':' is the issue number the raw
        // run matches against column 4 of the arrival rows.
        v = {lopNr, "L" + S(1 + i % Leverantorer), S(ts + 1), "1:" + S(RaderPerTidskrift), "", "0/1", "1"};
    });
}

QString Plats(const QString &kod, int bredd)
{
    // A placeholder `bredd` characters wide when the code fits: Plats("RK.Nummer", 12) pads the
    // nine-character code to ten and gives "<RK.Nummer >"; a longer code is not cut, so the result
    // is wider.
    return '<' + kod.leftJustified(bredd - 2, u' ') + '>';
}

QString Kod(int reg, int falt)
{
    // The register's code, a dot and the name of field `falt` in its group, trimmed on the right;
    // a field missing from g.Falt gives index -1, an empty name, and a code ending in the dot.
    const TRegistergrupp g = LasRegistergrupp(reg);
    return RegisterKod(reg) + '.' + TrimHoger(g.Namn.value(g.Falt.indexOf(falt)));
}

void SkrivBrevmall()
{
    // The raw merge replaces exactly these placeholders, so the template and BM_RaReklamationsbrev
    // must change together.
    Brevmall = {"Reklamation " + Plats("RK.Nummer", 12), Plats(Kod(tbTsReg, fTsReg::Titel), 40),
                "Ex " + Plats("RK.Ankommet antal", 5) + " av " + Plats("RK.Förväntat antal", 5),
                "Till " + Plats(Kod(tbLvReg, fLvReg::Namn), 30),
                "Senast " + Plats("SN.Nummer", 15) + " " + Plats("SN.Ankomstdatum", 12),
                "Datum " + Plats("OV.Datum", 10), "Med vänlig hälsning"};
    QString beskrivning = "Bänkens mall";
    QStringList rader = Brevmall;
    // Stored through LasSkrivBrevmall so the program's claim run reads the same lines; a failed
    // write ends the bench.
    if (!LasSkrivBrevmall(lsSkriv, msRekl, 1, 70, beskrivning, rader)) benchstod::Avbryt("claim template");
}

QString Fil(int tabell)
{
    // The table's file name from its definition, under the generated directory.
    return Katalog + QString::fromLatin1(HamtaTabellDef(tabell)->fil);
}

QString Kolumn(sqlite3_stmt *st, int kolumn)
{
    // The text is fetched before its byte count, the order SQLite needs for the count to match the
    // UTF-8 text; a NULL column gives an empty string.
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, kolumn)),
                             sqlite3_column_bytes(st, kolumn));
}

void Bind(sqlite3_stmt *st, int pos, const QByteArray &v)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so temporaries such as radNr.toUtf8() may end
    // right after the call.
    sqlite3_bind_text(st, pos, v.constData(), int(v.size()), SQLITE_TRANSIENT);
}

void Klar(sqlite3 *db, sqlite3_stmt *st)
{
    // For statements that return no rows: anything but SQLITE_DONE ends the bench with the
    // connection's message; the reset readies the statement for its next bindings.
    if (sqlite3_step(st) != SQLITE_DONE) benchstod::Avbryt(sqlite3_errmsg(db));
    sqlite3_reset(st);
}

// The text file a floor writes: lines in UTF-8 with CR LF, a form feed between pages.
class Utfil {
public:
    // Opening with Truncate empties the file at the start of every iteration; failure to open ends
    // the bench.
    Utfil() : m_fil(Textfil)
    {
        if (!m_fil.open(QIODevice::WriteOnly | QIODevice::Truncate)) benchstod::Avbryt("text file");
    }
    // Each line is encoded as UTF-8 and ended with CR LF.
    void Rad(const QString &rad) { m_fil.write(rad.toUtf8() + "\r\n"); }
    void NySida() { m_fil.write("\f"); }

private:
    QFile m_fil;
};

// ------------------------------------------------------------ claim letters

// Per claim: the journal, its arrival rows, the supplier; the letter merged
// from the template into the text file; the arrival row marked,
// the claim's row and letter lines replaced. One connection with the three
// written files attached, one transaction.
void BM_RaReklamationsbrev(benchmark::State &state)
{
    // The connection opens the preliminary claims file and attaches the others under their table
    // names, so every statement can name a table as Tab(tabell).
    RaAnslutning db(Fil(tbPrelRekl));
    const auto bifoga = [&](int tabell) {
        const std::string sql = "ATTACH DATABASE '" + U8(Fil(tabell)) + "' AS " + Tab(tabell) + ';';
        Utfor(db.db(), sql.c_str());
    };
    for (int tabell : {tbTsReg, tbLvReg, tbAnKom, tbRekl, tbReklData}) bifoga(tabell);
    // Every statement is prepared once, outside the timed loop, and reset after each use.
    sqlite3_stmt *prel = db.sats("SELECT * FROM " + Tab(tbPrelRekl) + " ORDER BY " + Falt(tbPrelRekl, 1));
    sqlite3_stmt *ts = db.sats("SELECT * FROM " + Tab(tbTsReg) + " WHERE " + Falt(tbTsReg, fTsReg::TsId) + "=?");
    sqlite3_stmt *lv = db.sats("SELECT * FROM " + Tab(tbLvReg) + " WHERE " + Falt(tbLvReg, fLvReg::LvId) + "=?");
    sqlite3_stmt *ank = db.sats("SELECT * FROM " + Tab(tbAnKom) + " WHERE " + Falt(tbAnKom, fAnKom::TsId) +
                                "=? ORDER BY " + Falt(tbAnKom, fAnKom::RadNr));
    sqlite3_stmt *markera = db.sats("UPDATE " + Tab(tbAnKom) + " SET " + Falt(tbAnKom, fAnKom::AnkDatum) + "=?, " +
                                    Falt(tbAnKom, fAnKom::Status) + "='2' WHERE " + Falt(tbAnKom, fAnKom::TsId) +
                                    "=? AND " + Falt(tbAnKom, fAnKom::RadNr) + "=?");
    const auto nyckel = [&](int tabell) {
        return " WHERE " + Falt(tabell, 1) + "=? AND " + Falt(tabell, 2) + "=?";
    };
    sqlite3_stmt *bortRekl = db.sats("DELETE FROM " + Tab(tbRekl) + nyckel(tbRekl));
    sqlite3_stmt *nyRekl = db.sats("INSERT INTO " + Tab(tbRekl) + " VALUES (?,?,?,'1',?,?)");
    sqlite3_stmt *bortData = db.sats("DELETE FROM " + Tab(tbReklData) + nyckel(tbReklData));
    sqlite3_stmt *nyData = db.sats("INSERT INTO " + Tab(tbReklData) + " VALUES (?,?,?,?)");
    const QByteArray idag = "20240615";
    const QString titelKod = Plats(Kod(tbTsReg, fTsReg::Titel), 40), lvKod = Plats(Kod(tbLvReg, fLvReg::Namn), 30);
    for (auto _ : state) {
        Utfil ut;
        // BEGIN IMMEDIATE takes the write lock at once rather than at the first write.
        Utfor(db.db(), "BEGIN IMMEDIATE");
        QString forraLev;
        while (sqlite3_step(prel) == SQLITE_ROW) {
            const QByteArray lvId = Kolumn(prel, 1).toUtf8(), tsId = Kolumn(prel, 2).toUtf8();
            const QString hanvisning = Kolumn(prel, 3);
            // A form feed precedes each change of supplier except the first, so every new supplier
            // in the query's order starts a page.
            if (lvId != forraLev) {
                if (!forraLev.isEmpty()) ut.NySida();
                forraLev = QString::fromUtf8(lvId);
            }
            Bind(ts, 1, tsId);
            // A journal or supplier that is not found gives an empty title or name in the letter.
            const QString titel = sqlite3_step(ts) == SQLITE_ROW ? Kolumn(ts, 1) : QString();
            sqlite3_reset(ts);
            Bind(lv, 1, lvId);
            const QString lvNamn = sqlite3_step(lv) == SQLITE_ROW ? Kolumn(lv, 1) : QString();
            sqlite3_reset(lv);
            // Everything after the first ':' of the reference: "1:12" gives "12".
            const QString nummer = hanvisning.section(':', 1);
            QString radNr, senast, senastDatum;
            Bind(ank, 1, tsId);
            // One pass over the journal's arrival rows in row order: radNr ends as the last row
            // whose column 4 equals the claimed number, and senast and senastDatum as those of the
            // last row with a non-empty column 5.
            while (sqlite3_step(ank) == SQLITE_ROW) {
                if (Kolumn(ank, 4) == nummer) radNr = Kolumn(ank, 1);
                if (!Kolumn(ank, 5).isEmpty()) {
                    senast = Kolumn(ank, 3) + ':' + Kolumn(ank, 4);
                    senastDatum = Kolumn(ank, 5);
                }
            }
            sqlite3_reset(ank);
            QStringList brev;
            // Each line is taken by value, so Brevmall keeps its placeholders for the next claim.
            for (QString rad : Brevmall) {
                rad.replace(Plats("RK.Nummer", 12), hanvisning)
                    .replace(titelKod, titel)
                    .replace(Plats("RK.Ankommet antal", 5), "0")
                    .replace(Plats("RK.Förväntat antal", 5), "1")
                    .replace(lvKod, lvNamn)
                    .replace(Plats("SN.Nummer", 15), senast)
                    .replace(Plats("SN.Ankomstdatum", 12), senastDatum)
                    .replace(Plats("OV.Datum", 10), QString::fromLatin1(idag));
                ut.Rad(rad);
                brev << rad;
            }
            // A blank line follows every letter.
            ut.Rad(" ");
            const QByteArray hv = hanvisning.toUtf8();
            // The matched arrival row gets today's date and status '2'; with no match radNr is
            // empty and the update changes no row, which still ends in SQLITE_DONE.
            Bind(markera, 1, idag);
            Bind(markera, 2, tsId);
            Bind(markera, 3, radNr.toUtf8());
            Klar(db.db(), markera);
            // The claim's old row and letter lines, by journal and reference, are deleted before
            // the inserts, so repeated iterations do not add rows.
            for (sqlite3_stmt *bort : {bortRekl, bortData}) {
                Bind(bort, 1, tsId);
                Bind(bort, 2, hv);
                Klar(db.db(), bort);
            }
            Bind(nyRekl, 1, tsId);
            Bind(nyRekl, 2, hv);
            Bind(nyRekl, 3, lvId);
            Bind(nyRekl, 4, idag);
            Bind(nyRekl, 5, idag);
            Klar(db.db(), nyRekl);
            // Letter lines are numbered from 1 with two digits: i = 0 gives "01".
            for (qsizetype i = 0; i < brev.size(); ++i) {
                Bind(nyData, 1, tsId);
                Bind(nyData, 2, hv);
                Bind(nyData, 3, QByteArray::number(i + 1).rightJustified(2, '0'));
                Bind(nyData, 4, brev[i].toUtf8());
                Klar(db.db(), nyData);
            }
        }
        // The reset lets the next iteration read the claims from the first row again.
        sqlite3_reset(prel);
        // One commit per iteration covers every claim's writes.
        Utfor(db.db(), "COMMIT");
    }
}

void BM_Reklamationsbrev(benchmark::State &state)
{
    for (auto _ : state) {
        TReklBrevUtskrift u;
        u.Forbered();
        // The program's claim run over all claims to the text file with the same fixed date; any
        // count other than Reklamationer ends the bench.
        const TReklBrevResultat res = u.Kor(UtTextfil, rbAlla, QStringLiteral("20240615"));
        if (res.Brev != Reklamationer) benchstod::Avbryt("claim letters: " + std::to_string(res.Brev));
    }
}

// ------------------------------------------------------------- person list

// Per person by name: the address, the circulation and direct rows with
// each journal's record, the returns; the block written to the text file or,
// with `epost`, stored as the person's list in one transaction after the
// old lists are deleted.
void RaPersonlista(benchmark::State &state, bool epost)
{
    // The connection opens the person register; the address, circulation, direct, return, journal
    // and list tables are attached under their table names.
    RaAnslutning db(Fil(tbPsReg));
    for (int tabell : {tbURL, tbPsTsCirk, tbPsTsDir, tbRetur, tbTsReg, tbPsLista}) {
        const std::string sql = "ATTACH DATABASE '" + U8(Fil(tabell)) + "' AS " + Tab(tabell) + ';';
        Utfor(db.db(), sql.c_str());
    }
    // Persons are read by name with the SVENSKA collation.
    sqlite3_stmt *alla = db.sats("SELECT * FROM " + Tab(tbPsReg) + " ORDER BY " + Falt(tbPsReg, fPsReg::Namn) +
                                 " COLLATE SVENSKA");
    // The fixed codes match the address rows Generera wrote, so each person's lookup finds its one
    // address.
    sqlite3_stmt *url = db.sats("SELECT " + Falt(tbURL, fURL::Adress) + " FROM " + Tab(tbURL) + " WHERE " +
                                Falt(tbURL, 1) + "='PS' AND " + Falt(tbURL, 2) + "=? AND " + Falt(tbURL, 3) +
                                "='M' AND " + Falt(tbURL, 4) + "=1");
    sqlite3_stmt *cirk = db.sats("SELECT c.*, t." + Falt(tbTsReg, fTsReg::Titel) + ", t." +
                                 Falt(tbTsReg, fTsReg::F8) + ", t." + Falt(tbTsReg, fTsReg::F6) + " FROM " +
                                 Tab(tbPsTsCirk) + " c JOIN " + Tab(tbTsReg) + " t ON t." +
                                 Falt(tbTsReg, fTsReg::TsId) + "=c." + Falt(tbPsTsCirk, fPsTsCirk::TsId) +
                                 " WHERE c." + Falt(tbPsTsCirk, fPsTsCirk::PsId) + "=?");
    sqlite3_stmt *dir = db.sats("SELECT d.*, t." + Falt(tbTsReg, fTsReg::Titel) + " FROM " + Tab(tbPsTsDir) +
                                " d JOIN " + Tab(tbTsReg) + " t ON t." + Falt(tbTsReg, fTsReg::TsId) + "=d." +
                                Falt(tbPsTsDir, fPsTsDir::TsId) + " WHERE d." + Falt(tbPsTsDir, fPsTsDir::PsId) +
                                "=?");
    sqlite3_stmt *retur = db.sats("SELECT * FROM " + Tab(tbRetur) + " WHERE " + Falt(tbRetur, fRetur::Mottagare) +
                                  "=?");
    // Deletes every stored list of type 'T'; run once per e-mail iteration before any insert, so
    // each iteration replaces the previous 50,000 lists.
    sqlite3_stmt *tomma = db.sats("DELETE FROM " + Tab(tbPsLista) + " WHERE " + Falt(tbPsLista, fPsLista::Typ) +
                                  "='T'");
    sqlite3_stmt *spara = db.sats("INSERT INTO " + Tab(tbPsLista) + " VALUES (?,'T','20240615','',?)");
    for (auto _ : state) {
        Utfil ut;
        // Only the e-mail variant writes, so only it takes the write lock at the start.
        Utfor(db.db(), epost ? "BEGIN IMMEDIATE" : "BEGIN");
        if (epost) Klar(db.db(), tomma);
        while (sqlite3_step(alla) == SQLITE_ROW) {
            const QByteArray id = Kolumn(alla, 0).toUtf8();
            QStringList block{" ", "Namn: " + Kolumn(alla, 1).leftJustified(50) + "  Id: " + QString::fromUtf8(id),
                              "Rum: " + Kolumn(alla, 2).leftJustified(12) + "Enhet: " + Kolumn(alla, 4), " ",
                              "          Tidskrifter"};
            Bind(url, 1, id);
            const QString adress = sqlite3_step(url) == SQLITE_ROW ? Kolumn(url, 0) : QString();
            sqlite3_reset(url);
            double kostnad = 0;
            int antal = 0;
            Bind(cirk, 1, id);
            while (sqlite3_step(cirk) == SQLITE_ROW) {
                // Columns 5, 6 and 7 are the joined journal's title and its two appended fields;
                // their product is the row's price, summed into kostnad and counted in antal.
                const double pris = sqlite3_column_double(cirk, 6) * sqlite3_column_double(cirk, 7);
                kostnad += pris;
                ++antal;
                block << Kolumn(cirk, 1).leftJustified(9) + ' ' + Kolumn(cirk, 5).leftJustified(52) + ' ' +
                             QString::number(pris, 'f', 2).rightJustified(10);
            }
            sqlite3_reset(cirk);
            Bind(dir, 1, id);
            // Direct rows are listed with their title but add no cost.
            while (sqlite3_step(dir) == SQLITE_ROW)
                block << Kolumn(dir, 1).leftJustified(9) + ' ' + Kolumn(dir, 5).leftJustified(40) + ' ' +
                             Kolumn(dir, 3);
            sqlite3_reset(dir);
            Bind(retur, 1, id);
            while (sqlite3_step(retur) == SQLITE_ROW) block << Kolumn(retur, 0);
            sqlite3_reset(retur);
            // The closing lines carry the circulation count and the total cost with two decimals.
            block << "--------  Summa  " + QString(56, u'-')
                  << "          Cirkulation" + QString::number(antal).rightJustified(33) +
                         QString::number(kostnad, 'f', 2).rightJustified(20)
                  << QString(73, u'=') << " ";
            // With e-mail on, a person with an address gets the block stored as one CR LF-joined
            // list; every other person, and every person in text mode, goes to the text file.
            if (epost && !adress.isEmpty()) {
                Bind(spara, 1, id);
                Bind(spara, 2, block.join("\r\n").toUtf8());
                Klar(db.db(), spara);
            } else {
                for (const QString &rad : block) ut.Rad(rad);
            }
        }
        sqlite3_reset(alla);
        Utfor(db.db(), "COMMIT");
    }
}

void BM_RaPersonlistaEpost(benchmark::State &state)
{
    RaPersonlista(state, true);
}

void BM_RaPersonlistaText(benchmark::State &state)
{
    RaPersonlista(state, false);
}

void KorPersonlista(benchmark::State &state, bool epost)
{
    // As the window does before a run.
    SattSkrivarFont(TypArbetslista);
    for (auto _ : state) {
        TPersonlista lista;
        // No page break between persons, as in the raw run.
        lista.SidaPerPerson = false;
        lista.Epost = epost;
        const int antal = lista.Kor(UtTextfil);
        // Every person must be listed and, with e-mail on, every person mailed; with it off, none.
        if (antal != Personer || lista.Epostade() != (epost ? Personer : 0))
            benchstod::Avbryt("person list: " + std::to_string(antal) + " persons, " + std::to_string(lista.Epostade()) +
                   " mailed");
    }
}

void BM_PersonlistaEpost(benchmark::State &state)
{
    KorPersonlista(state, true);
}

void BM_PersonlistaText(benchmark::State &state)
{
    KorPersonlista(state, false);
}

// ------------------------------------------------------------ journal list

// Per journal by title: remarks, subjects, responsibles, circulation,
// direct and return rows with each reader's record; the block to the text file.
void BM_RaTidskriftslista(benchmark::State &state)
{
    // The connection opens the journal register; the remark, subject, responsible, circulation,
    // direct, return and person tables are attached under their table names.
    RaAnslutning db(Fil(tbTsReg));
    for (int tabell : {tbTsAnm, tbTsAmne, tbAnsvar, tbPsTsCirk, tbPsTsDir, tbRetur, tbPsReg}) {
        const std::string sql = "ATTACH DATABASE '" + U8(Fil(tabell)) + "' AS " + Tab(tabell) + ';';
        Utfor(db.db(), sql.c_str());
    }
    sqlite3_stmt *alla = db.sats("SELECT * FROM " + Tab(tbTsReg) + " ORDER BY " + Falt(tbTsReg, fTsReg::Titel) +
                                 " COLLATE SVENSKA");
    // Plain lookups by the journal's field; each row found is written as its columns 1 and 2.
    const auto rader = [&](int tabell, int falt) {
        return db.sats("SELECT * FROM " + Tab(tabell) + " WHERE " + Falt(tabell, falt) + "=?");
    };
    sqlite3_stmt *anm = rader(tbTsAnm, fTsAnm::TsId), *amne = rader(tbTsAmne, fTsAmne::TsId),
                 *ansvar = rader(tbAnsvar, fAnsvar::TsId), *retur = rader(tbRetur, fRetur::TsId);
    // Each circulation or direct row joined to its reader's name and two more person fields,
    // appended as the last three columns.
    const auto medPerson = [&](int tabell, int falt) {
        return db.sats("SELECT x.*, p." + Falt(tbPsReg, fPsReg::Namn) + ", p." + Falt(tbPsReg, fPsReg::F5) + ", p." +
                       Falt(tbPsReg, fPsReg::F3) + " FROM " + Tab(tabell) + " x JOIN " + Tab(tbPsReg) + " p ON p." +
                       Falt(tbPsReg, fPsReg::PsId) + "=x." + Falt(tabell, fPsTsCirk::PsId) + " WHERE x." +
                       Falt(tabell, falt) + "=?");
    };
    sqlite3_stmt *cirk = medPerson(tbPsTsCirk, fPsTsCirk::TsId), *dir = medPerson(tbPsTsDir, fPsTsDir::TsId);
    for (auto _ : state) {
        Utfil ut;
        // The read-only run still takes one transaction, as the batch runs do.
        Utfor(db.db(), "BEGIN");
        while (sqlite3_step(alla) == SQLITE_ROW) {
            const QByteArray id = Kolumn(alla, 0).toUtf8();
            ut.Rad(" ");
            ut.Rad("Titel: " + Kolumn(alla, 1).leftJustified(72));
            ut.Rad("Förkortning: " + Kolumn(alla, 6).leftJustified(20) + "Id: " + QString::fromUtf8(id));
            ut.Rad(" ");
            ut.Rad("Per år: " + Kolumn(alla, 2).leftJustified(3) + " Nr/vol: " + Kolumn(alla, 3).leftJustified(3) +
                   " Ex: " + Kolumn(alla, 4).leftJustified(3) + " Cirk: " + Kolumn(alla, 5));
            for (sqlite3_stmt *st : {anm, amne, ansvar, retur}) {
                Bind(st, 1, id);
                while (sqlite3_step(st) == SQLITE_ROW) ut.Rad(Kolumn(st, 1) + ' ' + Kolumn(st, 2));
                sqlite3_reset(st);
            }
            for (sqlite3_stmt *st : {cirk, dir}) {
                Bind(st, 1, id);
                // The column count is known once the statement is prepared, so n - 3 to n - 1
                // reach the three appended person columns whatever the row table's width.
                const int n = sqlite3_column_count(st);
                while (sqlite3_step(st) == SQLITE_ROW)
                    ut.Rad(Kolumn(st, 0).leftJustified(13) + Kolumn(st, n - 3).leftJustified(33) +
                           Kolumn(st, n - 2).leftJustified(11) + Kolumn(st, n - 1).leftJustified(12) + Kolumn(st, 3));
                sqlite3_reset(st);
            }
            // A line of 74 dashes ends every journal's block.
            ut.Rad(QString(74, u'-'));
        }
        sqlite3_reset(alla);
        Utfor(db.db(), "COMMIT");
    }
}

void BM_Tidskriftslista(benchmark::State &state)
{
    SattSkrivarFont(TypArbetslista);
    for (auto _ : state) {
        TTidskriftslista lista;
        // Any count other than Tidskrifter ends the bench.
        if (lista.Kor(UtTextfil) != Tidskrifter) benchstod::Avbryt("journal list");
    }
}

}  // namespace

int main(int argc, char **argv)
{
    // The offscreen platform unless one is chosen, so the bench runs without a display; it must be
    // set before QApplication starts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Three repetitions are passed by default; a false return ends the bench with status 1.
    if (!StartaBenchmark(argc, argv, {"--benchmark_repetitions=3"})) return 1;
    // The temporary installation lives until main returns, so every run sees the same tables.
    QTemporaryDir dir;
    Generera(dir);
    SkrivBrevmall();
    SkrivarUrval = Skrivarurval::BaraPdf;
    Textfil = dir.filePath("utskrift.txt");
    // The program's text output goes to the same file the raw runs write.
    TextFilNamn = Textfil;
    RaknaLasanrop(HamtaKatalog(kgGlobala));

    // These names reappear in the SkrivMotGolv pairs below, each program run matched with its raw
    // floor.
    RegistreraISekunder({{"BM_RaReklamationsbrev", BM_RaReklamationsbrev},
                         {"BM_Reklamationsbrev", BM_Reklamationsbrev},
                         {"BM_RaPersonlistaEpost", BM_RaPersonlistaEpost},
                         {"BM_PersonlistaEpost", BM_PersonlistaEpost},
                         {"BM_RaPersonlistaText", BM_RaPersonlistaText},
                         {"BM_PersonlistaText", BM_PersonlistaText},
                         {"BM_RaTidskriftslista", BM_RaTidskriftslista},
                         {"BM_Tidskriftslista", BM_Tidskriftslista}});
    Samlare samlare;
    benchmark::RunSpecifiedBenchmarks(&samlare);
    // Each row names a program run and its floor; Mal is the ratio allowed and the last value a
    // limit in seconds, 0 for none.
    SkrivMotGolv(samlare, "batch runs vs raw SQLite", "floor", 42, 12, Mal,
                 {{"claim letters, 2,000, recorded", "BM_Reklamationsbrev", "BM_RaReklamationsbrev", MalSekunder},
                  {"person list, e-mail on (50,000 stored)", "BM_PersonlistaEpost", "BM_RaPersonlistaEpost",
                   MalSekunder},
                  {"person list, text file, e-mail off", "BM_PersonlistaText", "BM_RaPersonlistaText", 0},
                  {"journal list, text file", "BM_Tidskriftslista", "BM_RaTidskriftslista", 0}});
    return 0;
}

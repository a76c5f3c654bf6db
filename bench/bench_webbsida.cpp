// The intranet preview's pages against raw SQLite, on 10,000 journals,
// 50,000 persons and 2,000,000 arrival rows: the arrivals page (300
// day-arrival rows a day, three days listed, 900 lines), the title list for "A", the
// order form of a person (every journal in title order) and the
// single-journal page (its catalogue texts, counts and 200 arrival rows).
// The floors of the arrivals page and the order form build the same HTML
// from raw SQLite in one read transaction, each row asked for by one
// statement that SQLite filters itself, and the run checks that the HTML is
// the same; the floors of the title list and the single-journal page step
// the same rows through prepared statements and build nothing.
// Goal: under 50 ms and within 3x of the floor.

#include "bench/benchstod.h"
#include "core/data/dbanrop.h"
#include "core/data/texter.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "mail_intranet/webbinnehall.h"
#include "mail_intranet/webbsida.h"
#include "registers/extrafunktioner.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using namespace benchstod;

constexpr int Tidskrifter = 10'000;
constexpr int Personer = 50'000;
constexpr int AnkomstRader = 200;  // per journal: 2,000,000 in all
constexpr int Dagar = 30;          // day-arrival rows for the last 30 days
constexpr int PerDag = 300;
constexpr int Listade = 3 * PerDag;  // the arrivals page's lines: each day-arrival row of three days has one
// A fixed "today", so that every generated date, the engine's pages and the floors agree on which
// day-arrival rows fall in the period, whatever day the run happens on.
const QDate Idag(2024, 6, 15);

// The day `sedan` days before Idag as yyyyMMdd text, e.g. Dag(0) is "20240615" and Dag(2) is
// "20240613"; as fixed-width digits these strings compare as text in date order.
std::string Dag(int sedan)
{
    return U8(Idag.addDays(-sedan).toString("yyyyMMdd"));
}

// The table's SQL name unquoted; the floors' statements put the quotes around it themselves.
std::string Namn(int tabell)
{
    return U8(Tabell::tabellNamn(*HamtaTabellDef(tabell)));
}

void ByggTabeller(const QString &katalog)
{
    // Journal ids run 1..10,000 with 14 fields each, the unset ones left empty.
    FyllTabell(katalog, tbTsReg, Tidskrifter, 100'000, [](int i, std::vector<std::string> &v) {
        v.assign(14, std::string());
        v[0] = std::to_string(i + 1);
        v[1] = U8(BildaTitel(i + 1, Tidskrifter));
        v[13] = "1";  // the intranet mark
    });
    FyllTabell(katalog, tbPsReg, Personer, 100'000, [](int i, std::vector<std::string> &v) {
        v = {"P" + Siffror(i + 1, 6), U8(QStringLiteral("Person %1 Åkesson").arg(i + 1))};
    });
    // Row i is dated i / PerDag days back, so rows 0..299 are today and 300..599 yesterday; since
    // 37 and 10,000 share no factor, (i * 37) % 10,000 is distinct for all 9,000 rows, so no
    // journal has two day-arrival rows.
    FyllTabell(katalog, tbDagAnkom, Dagar * PerDag, 100'000, [](int i, std::vector<std::string> &v) {
        v = {Dag(i / PerDag), std::to_string((i * 37) % Tidskrifter + 1), "H"};
    });
    // Forty circulation rows of the first person, on journals 1, 251, 501, … 9,751.
    FyllTabell(katalog, tbPsTsCirk, 40, 10'000, [](int i, std::vector<std::string> &v) {
        v = {"P000001", std::to_string(i * 250 + 1), "1"};
    });
    // For journal J's day row d days back, only its arrival row 200 - d carries that date, so each
    // listed entry yields exactly one line. Row 200 gives year 2016, volume 17, number 9.
    FyllAnkomster(katalog, Tidskrifter, AnkomstRader, [](int, int rad) -> std::vector<std::string> {
        // The last rows of each journal arrived one a day, on the days of the day-arrival rows.
        const int sedan = AnkomstRader - rad;
        return {std::to_string(2000 + rad / 12), std::to_string(rad / 12 + 1), std::to_string(rad % 12 + 1),
                Dag(sedan), "1", "12", "1", "1", "0", "0", "", "", ""};
    });
}

// Members are destroyed in reverse order, so every connection closes before the temporary
// directory under them is removed.
struct Miljo {
    QTemporaryDir dir;
    std::unique_ptr<RaAnslutning> ts, dag, ank, cirk, dir2, url, texter, html, villkor;
};
// Global because the benchmark functions receive only their State; main resets it before shutting
// the library down.
std::unique_ptr<Miljo> M;

void ByggMiljo()
{
    M = std::make_unique<Miljo>();
    const QString katalog = InstalleraTillfalligt(M->dir);
    ByggTabeller(katalog);
    // Maps slot 14 to field 14, the field ByggTabeller sets to "1" on every journal.
    KopplingTs[14] = fTsReg::F14;
    SparaVillkor({TVillkor{"TSLI", 0, 1, {}, false, 3}, TVillkor{"TSBS", 0, 1, {}, false, 1}});
    // The arrivals page's frame holds its list alone, so that the page the
    // preview builds is the list the floor builds.
    for (const auto &[namn, html] : {std::pair{"DEFINFO", "<#INFODEL>"}, {"ANKOM", ""}, {"AVSLUT", ""}}) {
        TPost post;
        post[fHTML::Namn] = namn;
        post[fHTML::Version] = "T";
        post[fHTML::Sprak] = "S";
        post[fHTML::HtmlText] = html;
        // Rewrites an existing row by its key and adds one only when none exists, so no name gets
        // two rows.
        if (!SkrivOmPost(tbHTML, ixPrimar, Nyckel(namn, "T", "S"), post)) LaggTillPost(tbHTML, post);
    }
    const auto fil = [&](int t) { return katalog + QString::fromLatin1(HamtaTabellDef(t)->fil); };
    M->ts = std::make_unique<RaAnslutning>(fil(tbTsReg));
    M->dag = std::make_unique<RaAnslutning>(fil(tbDagAnkom));
    M->ank = std::make_unique<RaAnslutning>(fil(tbAnKom));
    M->cirk = std::make_unique<RaAnslutning>(fil(tbPsTsCirk));
    M->dir2 = std::make_unique<RaAnslutning>(fil(tbPsTsDir));
    M->url = std::make_unique<RaAnslutning>(fil(tbURL));
    M->texter = std::make_unique<RaAnslutning>(fil(tbTexter));
    M->html = std::make_unique<RaAnslutning>(fil(tbHTML));
    M->villkor = std::make_unique<RaAnslutning>(fil(tbWVillkor));
    // The engine's own tables are opened after the filling connections have committed and closed.
    for (int t : {tbTsReg, tbPsReg, tbDagAnkom, tbAnKom, tbPsTsCirk, tbPsTsDir, tbURL, tbHTML, tbTocInfo})
        OppnaTabell(t);
}

// Column 0 is the rowid of "SELECT rowid, *"; every further column is fetched as text, so the
// floor pays for each field the way the engine reads it.
void LasRad(sqlite3_stmt *st)
{
    benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
    for (int i = 1; i < sqlite3_column_count(st); ++i) benchmark::DoNotOptimize(sqlite3_column_text(st, i));
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary such as the string built for
// Bind(cirk, 1, "P000001") may end before the statement steps.
void Bind(sqlite3_stmt *st, int nr, const std::string &s)
{
    sqlite3_bind_text(st, nr, s.data(), int(s.size()), SQLITE_TRANSIENT);
}

// Version "T" and language "S", the same keys as the HTML rows ByggMiljo writes; no template.
const TWebbkontext Ktx{"T", "S", {}, Idag};

// The text as KodaHtml escapes it, in UTF-8.
void LaggTillHtml(std::string &ut, const std::string &t)
{
    // Works byte by byte: no byte of a multi-byte UTF-8 letter equals one of these four ASCII
    // characters, so Swedish letters pass unchanged, while "A&B" becomes "A&amp;B".
    for (char c : t) {
        switch (c) {
        case '&': ut += "&amp;"; break;
        case '<': ut += "&lt;"; break;
        case '>': ut += "&gt;"; break;
        case '"': ut += "&quot;"; break;
        default: ut += c;
        }
    }
}

// Only trailing blanks go: "12  " becomes "12", and a string of blanks becomes empty.
std::string UtanSlutblanka(std::string t)
{
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

// Reads in one transaction on each connection used, as a run does.
class LasTransaktion {
public:
    // One BEGIN per connection, in the order given, and COMMIT on each when the object dies at the
    // end of the iteration, after every statement has been reset.
    explicit LasTransaktion(std::initializer_list<RaAnslutning *> anslutningar) : m_anslutningar(anslutningar)
    {
        for (RaAnslutning *a : m_anslutningar) Utfor(a->db(), "BEGIN");
    }
    ~LasTransaktion()
    {
        for (RaAnslutning *a : m_anslutningar) Utfor(a->db(), "COMMIT");
    }

private:
    std::vector<RaAnslutning *> m_anslutningar;
};

// The floor's page is the engine's, or the run says where they part.
void JamforHtml(benchmark::State &state, const QString &motor, const std::string &golv)
{
    // On a mismatch, i is the first position where the two texts differ; 80 characters of each
    // from there are printed and the benchmark is marked as failed.
    const QString g = QString::fromStdString(golv);
    if (g == motor) return;
    qsizetype i = 0;
    while (i < g.size() && i < motor.size() && g[i] == motor[i]) ++i;
    std::fprintf(stderr, "engine: ...%s\nfloor:  ...%s\n", qPrintable(motor.mid(i, 80)), qPrintable(g.mid(i, 80)));
    state.SkipWithError("the floor's HTML differs from the engine's");
}

// ------------------------------------------------------------ arrivals page

// The page as the preview builds it: its own entry, which holds the read
// transaction, not the list routine it calls.
QString Ankomstsida()
{
    return ByggWebbsida(TWebbsidaUppdrag{"Ankomst", Ktx.Version, Ktx.Sprak, {}, {}}, Idag);
}

// Each listed line ends in one "<BR>", so a full page has 900.
void Ankomster(benchmark::State &state)
{
    for (auto _ : state) {
        const QString sida = Ankomstsida();
        if (sida.count("<BR>") != Listade) state.SkipWithError("wrong count of lines");
        benchmark::DoNotOptimize(sida);
    }
}

// The floor of the arrivals page: the condition row, the template, the
// frame's texts and the heading text; the day-arrival rows of the period with each journal's
// title; the entries sorted as the page sorts them; per entry the journal's
// rows of that day that have copies arrived. The template is empty, so no
// columns; every entry is of kind "H".
void RaAnkomster(benchmark::State &state)
{
    const auto falt = [](int tabell, int nr) {
        return '"' + std::string(HamtaTabellDef(tabell)->falt[size_t(nr - 1)].namn) + '"';
    };
    // Fields 3 and 7 of condition row TSLI/0001, read below as the field position and the period
    // in days.
    sqlite3_stmt *villkor = M->villkor->sats("SELECT " + falt(tbWVillkor, 3) + ", " + falt(tbWVillkor, 7) +
                                             " FROM \"" + Namn(tbWVillkor) + "\" WHERE " + falt(tbWVillkor, 1) +
                                             " = 'TSLI' AND " + falt(tbWVillkor, 2) + " = '0001'");
    sqlite3_stmt *text = M->html->sats("SELECT " + falt(tbHTML, 5) + " FROM \"" + Namn(tbHTML) + "\" WHERE " +
                                       falt(tbHTML, 1) + " = ? AND " + falt(tbHTML, 2) + " = 'T' AND " +
                                       falt(tbHTML, 3) + " = 'S'");
    sqlite3_stmt *dag = M->dag->sats("SELECT \"Datum\", \"TsId\", \"Typ\" FROM \"" + Namn(tbDagAnkom) +
                                     "\" WHERE \"Datum\" >= ? ORDER BY \"Datum\", \"TsId\", \"Typ\", rowid");
    sqlite3_stmt *ts = M->ts->sats("SELECT \"Titel\" FROM \"" + Namn(tbTsReg) + "\" WHERE \"TsId\" = ?");
    // The arrived rows of one journal on one date; ExAnkomna is compared as text, as it is stored.
    sqlite3_stmt *ank = M->ank->sats("SELECT \"Ar\", \"Volym\", \"Nummer\" FROM \"" + Namn(tbAnKom) +
                                     "\" WHERE \"TsId\" = ? AND \"AnkDatum\" = ? AND \"ExAnkomna\" > '0' "
                                     "ORDER BY \"RadNr\"");
    const std::string idag = Dag(0);
    struct Post {
        std::string datum, tsId, typ, titel;
        // QString::left counts characters, not UTF-8 bytes, so the cut matches the page's.
        QString jamfor;  // the title, cut to 80, as the page compares it
    };
    std::string sida;
    for (auto _ : state) {
        // All reads of an iteration share one transaction per connection, as the engine's run
        // does.
        LasTransaktion las({M->villkor.get(), M->html.get(), M->dag.get(), M->ts.get(), M->ank.get()});
        int period = 0, faltPos = 0;
        // Without a condition row both values stay 0, and the clamp below turns the period into
        // one day.
        if (sqlite3_step(villkor) == SQLITE_ROW) {
            faltPos = std::atoi(Text(villkor, 0).c_str());
            period = std::atoi(Text(villkor, 1).c_str());
        }
        sqlite3_reset(villkor);
        if (faltPos > 1) Avbryt("the floor applies no field condition");
        // E.g. 0 becomes 1 and 20 becomes 16; with 3, start is Dag(2), and days 0..2 give 900
        // day-arrival rows.
        period = std::clamp(period, 1, 16);
        // The HtmlText of the named row for version T, language S, empty when there is none;
        // SQLITE_STATIC holds because every name is a string literal.
        const auto fragment = [&](const char *namn) {
            sqlite3_bind_text(text, 1, namn, -1, SQLITE_STATIC);
            const std::string t = sqlite3_step(text) == SQLITE_ROW ? Text(text, 0) : std::string();
            sqlite3_reset(text);
            return t;
        };
        if (!fragment("WEB99").empty()) Avbryt("the floor lays out no template columns");
        const std::string ram = fragment("DEFINFO");
        if (ram != "<#INFODEL>") Avbryt("the floor's frame is the list alone");
        const std::string fore = fragment("ANKOM"), efter = fragment("AVSLUT");
        const std::string rubrik = fragment("ANKOMRUB");
        const std::string start = Dag(period - 1);

        std::vector<Post> poster;
        Bind(dag, 1, start);
        while (sqlite3_step(dag) == SQLITE_ROW) {
            Post p{Text(dag, 0), Text(dag, 1), Text(dag, 2), {}, {}};
            // Rows dated after Idag are never listed.
            if (p.datum > idag) continue;
            if (p.typ != "H") Avbryt("the floor lists kind H only");
            Bind(ts, 1, p.tsId);
            const bool finns = sqlite3_step(ts) == SQLITE_ROW;
            if (finns) p.titel = Text(ts, 0);
            sqlite3_reset(ts);
            // A day-arrival row whose journal has no row here is dropped before sorting.
            if (!finns) continue;
            p.jamfor = QString::fromStdString(p.titel).left(80);
            poster.push_back(std::move(p));
        }
        sqlite3_reset(dag);
        // Newest date first, then titles as JamforNamn orders them, then the first four characters
        // of the id; the stable sort keeps the SQL order of TsId, Typ and rowid for anything still
        // equal.
        std::stable_sort(poster.begin(), poster.end(), [](const Post &a, const Post &b) {
            if (a.datum != b.datum) return a.datum > b.datum;
            if (const int t = JamforNamn(a.jamfor, b.jamfor)) return t < 0;
            return a.tsId.substr(0, 4) < b.tsId.substr(0, 4);
        });

        sida = fore + U8(FormStart);
        std::string forra;
        int rader = 0;
        for (const Post &p : poster) {
            Bind(ank, 1, p.tsId);
            Bind(ank, 2, p.datum);
            while (sqlite3_step(ank) == SQLITE_ROW) {
                // A heading opens each new date, on the first line and whenever the date changes,
                // e.g. "20240615" shown as 2024-06-15; a date whose entries have no arrived rows
                // gets no heading.
                if (rader == 0 || p.datum != forra) {
                    sida += rubrik + ' ';
                    LaggTillHtml(sida, p.datum.substr(0, 4) + '-' + p.datum.substr(4, 2) + '-' + p.datum.substr(6, 2));
                    sida += "</PRE><P><PRE>";
                }
                forra = p.datum;
                ++rader;
                sida += "<A HREF=\"/lunavik/webluv.dll/tsenstaka?IdNr=";
                LaggTillHtml(sida, p.tsId);
                sida += "\">";
                LaggTillHtml(sida, p.titel);
                sida += "</A> -- ";
                // Year, volume and number with trailing blanks trimmed, e.g. "2016/17:9".
                LaggTillHtml(sida, UtanSlutblanka(Text(ank, 0)) + '/' + UtanSlutblanka(Text(ank, 1)) + ':' +
                                       UtanSlutblanka(Text(ank, 2)));
                sida += "<BR>";
            }
            sqlite3_reset(ank);
        }
        sida += U8(FormSlut) + efter;
        if (rader != Listade) state.SkipWithError("wrong count of lines");
        benchmark::DoNotOptimize(sida);
    }
    // The engine's page is built once, after timing, with its lock calls left out, and compared
    // with the floor's last page.
    JamforHtml(state, Oraknat(Ankomstsida), sida);
}

// ------------------------------------------------------------ title list

void Titellista(benchmark::State &state)
{
    for (auto _ : state) {
        const QString sida = ByggTitellista(Ktx, "A", "tsenstaka");
        if (!sida.contains("<BR>")) state.SkipWithError("nothing listed");
        benchmark::DoNotOptimize(sida);
    }
}

void RaTitellista(benchmark::State &state)
{
    // Starts at the first title that sorts at or after "A" under the Swedish collation and walks
    // on in title order.
    sqlite3_stmt *ts = M->ts->sats("SELECT rowid, * FROM \"" + Namn(tbTsReg) +
                                   "\" WHERE \"Titel\" >= 'A' COLLATE SVENSKA ORDER BY \"Titel\" COLLATE SVENSKA, "
                                   "\"TsId\", rowid");
    for (auto _ : state) {
        int listade = 0;
        while (sqlite3_step(ts) == SQLITE_ROW) {
            LasRad(ts);
            const std::string t = Text(ts, 2);
            // The first title not starting with the byte 'A' or 'a' ends the list; that row has
            // already been read, as the engine reads it too.
            if (t.empty() || (t[0] != 'A' && t[0] != 'a')) break;
            ++listade;
        }
        sqlite3_reset(ts);
        if (listade == 0) state.SkipWithError("nothing listed");
        benchmark::DoNotOptimize(listade);
    }
}

// ------------------------------------------------------------ order form

void Bestallningsformular(benchmark::State &state)
{
    for (auto _ : state) {
        const QString sida = ByggBestallningsformular("P000001");
        // One "<BR>" per journal, plus the one that separates the marked journals from the rest.
        if (sida.count("<BR>") != Tidskrifter + 1) state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(sida);
    }
}

// The floor of the order form: the condition row (no field chosen), the
// person's circulation and direct rows, every journal in title order with
// its three check boxes, the marked ones first.
void RaBestallningsformular(benchmark::State &state)
{
    sqlite3_stmt *villkor = M->villkor->sats("SELECT \"FaltPos\" FROM \"" + Namn(tbWVillkor) +
                                             "\" WHERE \"ListKod\" = 'TSBS' AND \"VillkorNr\" = '0001'");
    sqlite3_stmt *ts = M->ts->sats("SELECT \"TsId\", \"Titel\" FROM \"" + Namn(tbTsReg) +
                                   "\" ORDER BY \"Titel\" COLLATE SVENSKA, \"TsId\", rowid");
    sqlite3_stmt *cirk = M->cirk->sats("SELECT \"TsId\" FROM \"" + Namn(tbPsTsCirk) + "\" WHERE \"PsId\" = ?");
    sqlite3_stmt *dir = M->dir2->sats("SELECT \"TsId\", \"Typ\" FROM \"" + Namn(tbPsTsDir) + "\" WHERE \"PsId\" = ?");
    const auto ruta = [](std::string &ut, const char *namn, const std::string &id, bool markerad) {
        ut += "<input type=\"checkbox\" name=\"";
        ut += namn;
        ut += "\" value=\"";
        LaggTillHtml(ut, id);
        ut += markerad ? "\" checked>" : "\">";
    };
    // Kept outside the loop so their capacity is reused; each iteration clears them.
    std::string markerade, ovriga;
    for (auto _ : state) {
        LasTransaktion las({M->villkor.get(), M->ts.get(), M->cirk.get(), M->dir2.get()});
        const int faltPos = sqlite3_step(villkor) == SQLITE_ROW ? std::atoi(Text(villkor, 0).c_str()) : 0;
        sqlite3_reset(villkor);
        if (faltPos > 1) Avbryt("the floor applies no field condition");
        std::unordered_set<std::string> cirkel, direkt, ih;
        Bind(cirk, 1, "P000001");
        while (sqlite3_step(cirk) == SQLITE_ROW) cirkel.insert(Text(cirk, 0));
        sqlite3_reset(cirk);
        Bind(dir, 1, "P000001");
        while (sqlite3_step(dir) == SQLITE_ROW) {
            const std::string typ = UtanSlutblanka(Text(dir, 1));
            // DB and DI both count as direct; blanks are trimmed first, so "DI " matches too.
            if (typ == "DB" || typ == "DI") direkt.insert(Text(dir, 0));
            if (typ == "IH") ih.insert(Text(dir, 0));
        }
        sqlite3_reset(dir);
        markerade.clear();
        ovriga.clear();
        int antal = 0;
        while (sqlite3_step(ts) == SQLITE_ROW) {
            const std::string id = Text(ts, 0);
            const bool c = cirkel.count(id) > 0, d = direkt.count(id) > 0, i = ih.count(id) > 0;
            // Journals checked in any box go to the first group, the rest to the second, each
            // group in title order.
            std::string &ut = c || d || i ? markerade : ovriga;
            ruta(ut, "Cirk", id, c);
            ruta(ut, "Dir", id, d);
            ruta(ut, "IH", id, i);
            ut += ' ';
            LaggTillHtml(ut, Text(ts, 1));
            ut += "<BR>";
            ++antal;
        }
        sqlite3_reset(ts);
        // The separator, then the unmarked journals appended after the marked ones.
        markerade += "<BR>";
        markerade += ovriga;
        if (antal != Tidskrifter) state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(markerade);
    }
    JamforHtml(state, Oraknat([] { return ByggBestallningsformular("P000001"); }), markerade);
}

// ------------------------------------------------------------ single journal

const QString EnstakaMall = QStringLiteral("[TS.Titel\n[AN.T.Ankomster\n[UR.TS.Webbadress\n");

void TsEnstaka(benchmark::State &state)
{
    // Three template lines: the title, the T arrivals list and the first web address of the
    // journal.
    const TWebbkontext ktx{"T", "S", EnstakaMall, Idag};
    for (auto _ : state) {
        const QString sida = ByggTsEnstaka(ktx, "17");
        // The arrivals list is rendered as options, so a page without "<OPTION>" listed none.
        if (!sida.contains("<OPTION>")) state.SkipWithError("no arrivals");
        benchmark::DoNotOptimize(sida);
    }
}

void RaTsEnstaka(benchmark::State &state)
{
    sqlite3_stmt *ts = M->ts->sats("SELECT rowid, * FROM \"" + Namn(tbTsReg) + "\" WHERE \"TsId\" = ? LIMIT 1");
    sqlite3_stmt *ank = M->ank->sats("SELECT rowid, * FROM \"" + Namn(tbAnKom) +
                                     "\" WHERE \"TsId\" = ? ORDER BY \"RadNr\", rowid");
    sqlite3_stmt *url = M->url->sats("SELECT rowid, * FROM \"" + Namn(tbURL) +
                                     "\" WHERE \"Agare\" = ? AND \"Id\" = ? AND \"Typ\" = 'U' AND \"Nr\" = ? LIMIT 1");
    sqlite3_stmt *cirk = M->cirk->sats("SELECT rowid, * FROM \"" + Namn(tbPsTsCirk) +
                                       "\" WHERE \"TsId\" = ? ORDER BY \"PsId\", rowid");
    sqlite3_stmt *dir = M->dir2->sats("SELECT rowid, * FROM \"" + Namn(tbPsTsDir) +
                                      "\" WHERE \"TsId\" = ? ORDER BY \"PsId\", \"Typ\", rowid");
    sqlite3_stmt *text = M->texter->sats("SELECT rowid, * FROM \"" + Namn(tbTexter) + "\" WHERE \"TextNr\" = ? LIMIT 1");
    // The catalogue's texts: three journal entries, five organisation
    // entries, sixteen intranet entries, and the contents link's text.
    const int texter[] = {48,  206, 207, 122, 569, 197, 571, 572, 326, 694, 695, 729, 528,
                          696, 697, 698, 303, 305, 683, 128, 326, 240, 359, 14,  359};
    for (auto _ : state) {
        int rader = 0;
        // Every number in the list is looked up in turn, repeats included, so 326 and 359 are read
        // twice each: 25 lookups in all.
        for (int t : texter) {
            sqlite3_bind_int(text, 1, t);
            if (sqlite3_step(text) == SQLITE_ROW) LasRad(text);
            sqlite3_reset(text);
        }
        // The circulation rows once and the direct rows twice.
        for (sqlite3_stmt *st : {cirk, dir, dir}) {
            Bind(st, 1, "17");
            while (sqlite3_step(st) == SQLITE_ROW) LasRad(st);
            sqlite3_reset(st);
        }
        Bind(ts, 1, "17");
        if (sqlite3_step(ts) == SQLITE_ROW) LasRad(ts);
        sqlite3_reset(ts);
        Bind(ank, 1, "17");
        while (sqlite3_step(ank) == SQLITE_ROW) {
            LasRad(ank);
            ++rader;
        }
        sqlite3_reset(ank);
        // Numbers 1..5 for each of the owners TS and LV: ten single-row lookups, each bound afresh
        // after its reset.
        for (const char *agare : {"TS", "LV"}) {
            for (int nr = 1; nr <= 5; ++nr) {
                Bind(url, 1, agare);
                Bind(url, 2, "17");
                sqlite3_bind_int(url, 3, nr);
                if (sqlite3_step(url) == SQLITE_ROW) LasRad(url);
                sqlite3_reset(url);
            }
        }
        if (rader != AnkomstRader) state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(rader);
    }
}

// Each comparison names the engine's benchmark and its floor and sets a goal of three times the
// floor's time.
const std::vector<Golvjamforelse> Jamforelser = {
    {"arrivals page, 900 lines of 3 days (same HTML)", "Webb/ankomster", "raw/Webb/ankomster", 3.0,
     Ankomster, RaAnkomster},
    {"title list for A, 10,000 journals (reads only)", "Webb/titellista", "raw/Webb/titellista", 3.0, Titellista,
     RaTitellista},
    {"order form, every journal in title order (same HTML)", "Webb/bestallning", "raw/Webb/bestallning", 3.0,
     Bestallningsformular, RaBestallningsformular},
    {"single-journal page, 200 arrival rows (reads only)", "Webb/tsenstaka", "raw/Webb/tsenstaka", 3.0, TsEnstaka,
     RaTsEnstaka},
};

}  // namespace

int main(int argc, char **argv)
{
    // Three repetitions, so a median is reported, interleaved in random order; flags given on the
    // command line override both.
    if (!StartaBenchmark(argc, argv, {"--benchmark_repetitions=3", "--benchmark_enable_random_interleaving=true"}))
        return 1;
    std::fprintf(stderr, "building tables (10,000 journals, 50,000 persons, 2,000,000 arrivals)...\n");
    ByggMiljo();
    // Counting starts only after the tables are built, so the filling's lock calls stay out of
    // every benchmark's count.
    RaknaLasanrop(HamtaKatalog(kgGlobala));
    // Five iterations per repetition, a 60-character name column, and 0.05 s as the engine's
    // ceiling of 50 ms.
    KorJamforelser(Jamforelser, 5, 60, 0.05);
    // The raw connections close after KorJamforelser has closed the engine's texts and tables, and
    // before the library shuts down.
    M.reset();
    benchmark::Shutdown();
    return 0;
}

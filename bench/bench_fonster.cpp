// The windows as the user works them, in the main window's frame: opening
// the journal register and the arrival window from their menu entries,
// showing a journal with 500 or 5,000 arrivals, loading its arrival list,
// and the save the user triggers (save, the journal read again, the window
// repainted), each beside the raw SQLite work it needs. Every window
// operation is timed until its window has been painted. A window operation
// has two floors: the raw SQLite work alone, and that work with a lean copy
// of the same window (bench/magerkopia.h) built, filled and painted; its
// goal's ratio is judged on the second.
// The goals are judged on a library of 10,000 journals, 50,000 persons and
// 2,000,000 arrival rows: every user action under 50 ms and within 3x of its
// floor, a walk within 1.5x of one raw statement stepped to the end. The
// same operations run on 1,000 and 100,000 journals, so that a cost that
// grows with a table the window only shows part of shows.
// The tables of each size are generated once per run, in parallel, in a
// temporary installation; the windows run on Qt's offscreen platform.

#include "app/mainform.h"
#include "bench/benchstod.h"
#include "bench/magerkopia.h"
#include "bench/startstod.h"
#include "core/data/dbanrop.h"
#include "core/data/tabellmotor.h"
#include "core/data/texter.h"
#include "core/formkit/funkkomp.h"
#include "core/serials/ankomstlista.h"
#include "core/settings/deffiler.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/funkts_u.h"
#include "registers/tfmregister.h"
#include "workflow/ankomstregistrering.h"
#include "workflow/tfmregankom.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace benchstod;

constexpr int Storlekar[] = {1'000, 10'000, 100'000};  // journals
constexpr int MalStorlek = 10'000;                     // the size the goals are judged on
constexpr int AntalPersoner = 50'000;
constexpr int Forvantade = 12;       // stored expected issues after the last arrived one
constexpr int Listor = 3;            // circulating copies of a measured journal
constexpr int Lasare = 30;           // its readers, spread over the lists
constexpr int CirkPerTidskrift = 5;  // readers of every other journal
constexpr int Skarmrader = 40;       // list rows a register window shows at once

// Arrival rows of every other journal: 2,000,000 rows in all at 10,000
// journals, and no more than that at 100,000.
int RaderPerTidskrift(int tidskrifter)
{
    return tidskrifter >= 100'000 ? 20 : 200;
}

// The two measured journals sort last in name order (Ö after Å and Ä; "Övr"
// after "Öve"; "tidning" before "tidskrift"), so the navigator's Last shows
// the one with 500 arrivals and Previous from there the one with 5,000.
struct Matt {
    int ankomna;
    const char *titel;
    int rader() const { return ankomna + Forvantade; }
};
const Matt Matt500{500, "Övre Norrlands tidskrift"};
const Matt Matt5000{5'000, "Övre Norrlands tidning"};

// ---------------------------------------------------------------- raw SQLite

void BindText(sqlite3_stmt *st, int pos, const std::string &s)
{
    sqlite3_bind_text(st, pos, s.data(), int(s.size()), SQLITE_TRANSIENT);
}

// Touches every column of the current row, as a reader of it would.
size_t LasRad(sqlite3_stmt *st)
{
    size_t n = 0;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
        const unsigned char *t = sqlite3_column_text(st, i);
        benchmark::DoNotOptimize(t);
        n += size_t(sqlite3_column_bytes(st, i));
    }
    return n;
}

// The values a lean window's raw reads give, every column of every row in
// the order read. At setup it keeps them all; timed, only the places the
// window shows, each made a QString as a form would.
struct Fangst {
    std::vector<char> behovs;  // empty: keep every value
    std::vector<QString> varden;
    size_t plats = 0;

    void borja() { plats = 0; }
    void rad(sqlite3_stmt *st)
    {
        const int n = sqlite3_column_count(st);
        for (int i = 0; i < n; ++i, ++plats) {
            if (behovs.empty())
                varden.push_back(Text(st, i));
            else if (plats < behovs.size() && behovs[plats])
                varden[plats] = Text(st, i);
        }
    }
    static QString Text(sqlite3_stmt *st, int i)
    {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                                 sqlite3_column_bytes(st, i));
    }
};

// Set while a lean window's raw reads run; every row stepped reaches it.
Fangst *Fangare = nullptr;

// Steps the bound statement to its end, at most `hogst` rows; the number of rows.
int Stega(sqlite3_stmt *st, const std::function<void(sqlite3_stmt *)> &varje = {}, int hogst = -1)
{
    int n = 0;
    while (n != hogst && sqlite3_step(st) == SQLITE_ROW) {
        benchmark::DoNotOptimize(LasRad(st));
        if (Fangare) Fangare->rad(st);
        if (varje) varje(st);
        ++n;
    }
    sqlite3_reset(st);
    return n;
}

void Skriv(sqlite3 *db, sqlite3_stmt *st)
{
    if (sqlite3_step(st) != SQLITE_DONE) Avbryt(sqlite3_errmsg(db));
    sqlite3_reset(st);
}

// ------------------------------------------------------------ generated data

const char *const Fornamn[] = {"Anna", "Bertil", "Cecilia", "David", "Eva", "Fredrik", "Görel", "Håkan",
                               "Ingrid", "Jöns", "Karin", "Lars", "Märta", "Nils", "Örjan", "Åsa",
                               "Per", "Ragnhild", "Sören", "Tove", "Ulf", "Viveka", "Yngve", "Ärla"};
const char *const Efternamn[] = {"Andersson", "Berg", "Carlsson", "Dahl", "Ek", "Forsberg", "Gustafsson",
                                 "Holm", "Isaksson", "Johansson", "Karlström", "Lindqvist", "Månsson",
                                 "Nyström", "Olsson", "Persson", "Quist", "Rosén", "Sjöberg", "Törnqvist",
                                 "Ullén", "Wahlström", "Åberg", "Öhman", "Ärnström"};

QString PersonId(int nr)
{
    return QString("P%1").arg(nr, 5, 10, QChar('0'));
}

// One library of `tidskrifter` journals in a global-files directory of its own.
struct Storlek {
    int tidskrifter = 0;
    QString katalog;
    int id500 = 0, id5000 = 0;  // the measured journals
    QString forstaTitel;        // first in name order
    QString forstaId;
    std::map<int, std::unique_ptr<RaAnslutning>> ra;

    int rader() const { return RaderPerTidskrift(tidskrifter); }
    const Matt *matt(int id) const { return id == id500 ? &Matt500 : id == id5000 ? &Matt5000 : nullptr; }
    QString id(const Matt &m) const { return QString::number(&m == &Matt500 ? id500 : id5000); }
    RaAnslutning &tabell(int nr)
    {
        auto &a = ra[nr];
        if (!a) a = std::make_unique<RaAnslutning>(katalog + QString::fromLatin1(HamtaTabellDef(nr)->fil));
        return *a;
    }
};

// Journal fields 3-6 are slots 1-4: volumes per year, issues per volume,
// expected copies, circulating copies.
void FyllTidskrifter(const Storlek &s)
{
    FyllTabell(s.katalog, tbTsReg, s.tidskrifter, 100'000, [&s](int i, std::vector<std::string> &v) {
        const int id = i + 1;
        const Matt *m = s.matt(id);
        v = {std::to_string(id), m ? m->titel : U8(BildaTitel(id, s.tidskrifter)), "1", "12", "2",
             std::to_string(m ? Listor : 2),
             U8(QString("%1-%2").arg(1000 + id % 9000).arg(id % 10000, 4, 10, QChar('0'))),
             U8(QString::fromUtf8("Förlaget Åsa & Söner, Göteborg")), "Kvartalsvis",
             U8(QString::fromUtf8("Hylla %1, rum Ö%2").arg(id % 97).arg(id % 7))};
    });
}

// Person fields 3-8 are slots 1-6: room, title, unit, sort group, ..., absent until.
void FyllPersoner(const Storlek &s)
{
    FyllTabell(s.katalog, tbPsReg, AntalPersoner, 100'000, [](int i, std::vector<std::string> &v) {
        const QString namn = QString::fromUtf8(Efternamn[i % std::size(Efternamn)]) + ", " +
                             QString::fromUtf8(Fornamn[(i / 7) % std::size(Fornamn)]);
        v = {U8(PersonId(i + 1)), U8(namn), U8(QString("R%1").arg(i % 400)), "", U8(QString("Enhet %1").arg(i % 60))};
    });
}

// Issue r (1-based) of a monthly: twelve issues a volume, a volume a year,
// ending with `ankomna` arrived issues (the last in 2025) and twelve expected.
void Ankomstrad(const std::string &ts, int r, int ankomna, std::vector<std::string> &v)
{
    const int forstaAr = 2025 - (ankomna - 1) / 12;
    const int ar = forstaAr + (r - 1) / 12;
    const int nummer = (r - 1) % 12 + 1;
    const bool ankommen = r <= ankomna;
    const bool bevakad = ankommen && r % 17 == 0;
    v = {ts, std::to_string(r), std::to_string(ar), std::to_string(ar), std::to_string(nummer),
         ankommen ? std::to_string(ar) + (nummer < 10 ? "0" : "") + std::to_string(nummer) + "15" : "",
         "1", "12", "2", ankommen ? "2" : "0", ankommen ? "2" : "0", "0", bevakad ? std::to_string(ar) + "0301" : "",
         bevakad ? U8(QString::fromUtf8("Påminnelse skickad")) : "", ""};
}

// Journal by journal: (id, rows) in id order, the measured ones with their own counts.
void FyllAnkomster(const Storlek &s)
{
    std::vector<std::pair<int, int>> tidskrifter;
    int antal = 0;
    for (int id = 1; id <= s.tidskrifter; ++id) {
        const Matt *m = s.matt(id);
        tidskrifter.emplace_back(antal, m ? m->ankomna : s.rader() - Forvantade);
        antal += m ? m->rader() : s.rader();
    }
    size_t ts = 0;
    FyllTabell(s.katalog, tbAnKom, antal, 200'000, [&](int i, std::vector<std::string> &v) {
        while (ts + 1 < tidskrifter.size() && tidskrifter[ts + 1].first <= i) ++ts;
        Ankomstrad(std::to_string(ts + 1), i - tidskrifter[ts].first + 1, tidskrifter[ts].second, v);
    });
}

// The measured journals' readers are persons 1000, 2000, ...; every other
// journal has five readers of its own on two lists.
void FyllCirkulation(const Storlek &s)
{
    const int ovriga = (s.tidskrifter - 2) * CirkPerTidskrift;
    const int matt[] = {s.id500, s.id5000};
    FyllTabell(s.katalog, tbPsTsCirk, ovriga + 2 * Lasare, 100'000, [&](int i, std::vector<std::string> &v) {
        if (i >= ovriga) {
            const int n = (i - ovriga) % Lasare;
            v = {U8(PersonId(1000 * (n + 1))), std::to_string(matt[(i - ovriga) / Lasare]),
                 std::to_string(n % Listor + 1), "", std::to_string(n / Listor + 1)};
            return;
        }
        int ts = i / CirkPerTidskrift + 1;
        if (ts >= s.id500) ts += 2;
        const int n = i % CirkPerTidskrift;
        v = {U8(PersonId((ts * 37 + n * 7919) % AntalPersoner + 1)), std::to_string(ts), std::to_string(n % 2 + 1),
             "", std::to_string(n / 2 + 1)};
    });
    // Direct copies, returns and remarks of the measured journals.
    const QString dir[][3] = {{PersonId(111), "DB", "2"}, {PersonId(222), "DI", "1"}, {PersonId(333), "IH", "1"},
                              {PersonId(444), "DB", "1"}};
    constexpr int AntalDir = int(std::size(dir));
    FyllTabell(s.katalog, tbPsTsDir, 2 * AntalDir, 1'000, [&](int i, std::vector<std::string> &v) {
        v = {U8(dir[i % AntalDir][0]), std::to_string(matt[i / AntalDir]), U8(dir[i % AntalDir][1]),
             U8(dir[i % AntalDir][2])};
    });
    FyllTabell(s.katalog, tbRetur, 2 * Listor, 1'000, [&](int i, std::vector<std::string> &v) {
        v = {std::to_string(matt[i / Listor]), std::to_string(i % Listor + 1),
             i % Listor == 1 ? "*2" : U8(PersonId(555 + i % Listor))};
    });
    FyllTabell(s.katalog, tbTsAnm, 6, 1'000, [&](int i, std::vector<std::string> &v) {
        v = {std::to_string(matt[i / 3]), std::to_string(i % 3 + 1),
             U8(QString::fromUtf8("Anmärkning %1: bunden årgång på läsesalen").arg(i % 3 + 1))};
    });
}

// --------------------------------------------------------------- the setting

struct Miljo {
    QTemporaryDir dir;
    std::map<int, std::unique_ptr<Storlek>> storlekar;
    QString tom;  // a global-files directory with every table empty
    QString aktuell;
    std::unique_ptr<TMainForm> huvud;
    QList<Meddelanderuta> rutor;
};

std::unique_ptr<Miljo> M;

// A global-files directory under the installation: every table created
// empty, the definition files (screen templates, texts ...) copied.
QString SkapaKatalog(const QString &namn)
{
    const QString katalog = M->dir.path() + '/' + namn + '/';
    QDir().mkpath(katalog);
    QStringList tabeller;
    for (int nr = 1; nr <= AntalTabeller; ++nr) {
        Tabell::skapaFil(*HamtaTabellDef(nr), katalog);
        tabeller << QString::fromLatin1(HamtaTabellDef(nr)->fil);
    }
    for (const QString &fil : QDir(HamtaKatalog(kgGlobala)).entryList(QDir::Files))
        if (!tabeller.contains(fil)) QFile::copy(HamtaKatalog(kgGlobala) + fil, katalog + fil);
    return katalog;
}

void ForberedStorlek(Storlek &s)
{
    RaAnslutning &ts = s.tabell(tbTsReg);
    sqlite3_stmt *st = ts.sats(
        "SELECT \"TsId\", \"Titel\" FROM \"TSREG\" ORDER BY \"Titel\" COLLATE SVENSKA, \"TsId\" COLLATE SVENSKA, "
        "rowid LIMIT 1");
    if (sqlite3_step(st) != SQLITE_ROW) Avbryt("no first title");
    s.forstaId = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    s.forstaTitel = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
    sqlite3_reset(st);
}

bool ByggMiljo()
{
    M = std::make_unique<Miljo>();
    if (!M->dir.isValid()) return false;
    InstalleraOchLadda(M->dir.path());
    if (!LaddaKopplingar()) Avbryt("no slot maps");
    // A message box in a window under measurement is recorded, never shown.
    SattMeddelandeSvarare([](const Meddelanderuta &r) {
        M->rutor << r;
        return int(ID_NO);
    });
    M->aktuell = HamtaKatalog(kgGlobala);
    M->tom = SkapaKatalog("tom");

    // The collator is made on first use; made here, every filling thread shares it read-only.
    JamforNamn("a", "b");
    std::vector<std::future<void>> fyllning;
    for (int antal : Storlekar) {
        auto s = std::make_unique<Storlek>();
        s->tidskrifter = antal;
        s->katalog = SkapaKatalog(QString::number(antal));
        s->id500 = antal / 2;
        s->id5000 = antal / 2 + 1;
        const Storlek *p = s.get();
        for (auto *fyll : {FyllTidskrifter, FyllPersoner, FyllAnkomster, FyllCirkulation})
            fyllning.push_back(std::async(std::launch::async, fyll, std::cref(*p)));
        M->storlekar[antal] = std::move(s);
    }
    for (auto &f : fyllning) f.get();
    for (auto &[antal, s] : M->storlekar) ForberedStorlek(*s);

    M->huvud = std::make_unique<TMainForm>();
    M->huvud->show();
    QCoreApplication::processEvents();
    return true;
}

// Runs what is pending (deferred deletes, repaints), so that a step's
// repaint falls in its own time.
void TomKo()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

void StangFonster()
{
    M->huvud->MDIRam->closeAllSubWindows();
    TomKo();
}

void RivMiljo()
{
    StangFonster();
    M->huvud.reset();
    SattMeddelandeSvarare({});
    StangTexter();
    fmDBAnrop.reset();
    M.reset();
}

// Points the engine's global-files directory at `katalog`; the windows of
// the one before are closed first.
void ValjKatalog(const QString &katalog)
{
    if (M->aktuell == katalog) return;
    StangFonster();
    ComLok.Katalog[kgGlobala] = katalog;
    SattDatakatalog({});
    M->aktuell = katalog;
}

Storlek &Valj(int antal)
{
    Storlek &s = *M->storlekar.at(antal);
    ValjKatalog(s.katalog);
    return s;
}

// Reports any message box a measured step showed.
void KollaRutor(benchmark::State &state)
{
    if (!M->rutor.isEmpty()) {
        state.SkipWithError(("message box: " + M->rutor.first().text.trimmed()).toStdString().c_str());
        M->rutor.clear();
    }
}

// The first failed check of a step. A benchmark that is skipped may not
// pause or resume its timer, so the failure is reported with the timer
// running and the loop left at once.
struct Kontroll {
    std::string fel;
    void krav(bool ok, const char *vad)
    {
        if (!ok && fel.empty()) fel = vad;
    }
    // True, and the benchmark skipped, when a check failed.
    bool misslyckad(benchmark::State &state) const
    {
        if (fel.empty()) return false;
        state.SkipWithError(fel.c_str());
        return true;
    }
};

// Counts the paint events of the widgets inside the form named `form`.
class Malningar : public QObject {
public:
    explicit Malningar(QString form) : m_form(std::move(form)) { qApp->installEventFilter(this); }
    ~Malningar() override { qApp->removeEventFilter(this); }
    int antal = 0;

protected:
    bool eventFilter(QObject *objekt, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && objekt->isWidgetType() &&
            startstod::Inom(static_cast<QWidget *>(objekt), m_form))
            ++antal;
        return QObject::eventFilter(objekt, e);
    }

private:
    QString m_form;
};

// Runs the event loop until the form has been painted (or nothing more comes).
void VantaPaMalning(Malningar &m)
{
    for (int i = 0; i < 10 && m.antal == 0; ++i) QCoreApplication::processEvents();
}

// The menu entry the user picks, then the window painted.
QWidget *OppnaFranMeny(const char *post, const char *form, Malningar &m)
{
    M->huvud->findChild<QAction *>(post)->trigger();
    VantaPaMalning(m);
    return M->huvud->MDIRam->findChild<QWidget *>(form);
}

// ------------------------------------------- 1. opening the journal register

// The first time checks the window: painted, the first title first in its
// list and its record shown.
void OppnaRegister(benchmark::State &state, int antal)
{
    Storlek &s = Valj(antal);
    StangFonster();
    bool kollad = false;
    Kontroll k;
    for (auto _ : state) {
        Malningar m("fmRegTs");
        auto *fm = qobject_cast<TfmRegister *>(OppnaFranMeny("meTsReg", "fmRegTs", m));
        state.PauseTiming();
        if (!kollad) {
            kollad = true;
            k.krav(fm && m.antal > 0, "register not opened and painted");
            k.krav(!fm || fm->sgLista->radCeller(fm->sgLista->fastaRader()).contains(s.forstaTitel),
                   "first title not first in the list");
            k.krav(!fm || fm->FaltKomponenter[2]->text() == s.forstaTitel, "first record is not the first title");
        }
        StangFonster();
        state.ResumeTiming();
        if (k.misslyckad(state)) break;
    }
    KollaRutor(state);
}

// The window's own cost: the same opening on a register with no journals.
void OppnaTomtRegister(benchmark::State &state)
{
    ValjKatalog(M->tom);
    StangFonster();
    for (auto _ : state) {
        Malningar m("fmRegTs");
        OppnaFranMeny("meTsReg", "fmRegTs", m);
        state.PauseTiming();
        StangFonster();
        state.ResumeTiming();
    }
    KollaRutor(state);
}

const std::string NamnOrdning = " ORDER BY \"Titel\" COLLATE SVENSKA, \"TsId\" COLLATE SVENSKA, rowid";

// The floor as the issue of the goals set it: every (id, title) in name
// order (the first `rader`) and the first record, on a prepared statement
// each. The reason when the reads fell short, else null.
const char *RaLasRegister(Storlek &s, int rader)
{
    RaAnslutning &ts = s.tabell(tbTsReg);
    sqlite3_stmt *lista = ts.sats("SELECT \"TsId\", \"Titel\" FROM \"TSREG\"" + NamnOrdning);
    sqlite3_stmt *forsta = ts.sats("SELECT rowid, * FROM \"TSREG\"" + NamnOrdning + " LIMIT 1");
    if (Stega(lista, {}, rader) != rader) return "not every journal";
    if (Stega(forsta) != 1) return "no first record";
    return nullptr;
}

// With `skarm` only the rows one screen of the list shows.
void RaOppnaRegister(benchmark::State &state, int antal, bool skarm)
{
    Storlek &s = Valj(antal);
    const int rader = skarm ? std::min(Skarmrader, s.tidskrifter) : s.tidskrifter;
    for (auto _ : state)
        if (const char *fel = RaLasRegister(s, rader)) state.SkipWithError(fel);
}

// The engine's walk of the name index: first record, then next-steps to the end.
void VandraTitel(benchmark::State &state)
{
    Storlek &s = Valj(MalStorlek);
    TPost p;
    for (auto _ : state) {
        int n = ForstaPost(tbTsReg, ixSekundar, p) ? 0 : 1;
        while (!NastaPost(tbTsReg, ixSekundar, p)) ++n;
        if (n != s.tidskrifter) state.SkipWithError("walk did not reach every journal");
        benchmark::DoNotOptimize(p);
    }
}

// Its floor: one statement, every column in name order, stepped to the end.
void RaVandraTitel(benchmark::State &state)
{
    Storlek &s = Valj(MalStorlek);
    sqlite3_stmt *st = s.tabell(tbTsReg).sats("SELECT rowid, * FROM \"TSREG\"" + NamnOrdning);
    for (auto _ : state)
        if (Stega(st) != s.tidskrifter) state.SkipWithError("not every journal");
}

// ---------------------------------------------------- 2. the arrival window

// Every row the window shows of a journal, each read once: its record, its
// arrival rows, its circulation, direct and return rows with their persons,
// its remarks. The number of rows.
int RaLasTidskrift(Storlek &s, const QString &tsId)
{
    sqlite3_stmt *ts = s.tabell(tbTsReg).sats("SELECT rowid, * FROM \"TSREG\" WHERE \"TsId\" = ? LIMIT 1");
    sqlite3_stmt *ank = s.tabell(tbAnKom).sats(
        "SELECT rowid, * FROM \"TSANKOM\" WHERE \"TsId\" = ? ORDER BY \"TsId\", \"RadNr\", rowid");
    sqlite3_stmt *cirk = s.tabell(tbPsTsCirk).sats(
        "SELECT rowid, * FROM \"PSTSCIRK\" WHERE \"TsId\" = ? ORDER BY \"TsId\", \"PsId\", rowid");
    sqlite3_stmt *dir = s.tabell(tbPsTsDir).sats(
        "SELECT rowid, * FROM \"PSTSDIR\" WHERE \"TsId\" = ? ORDER BY \"TsId\", \"PsId\", \"Typ\", rowid");
    sqlite3_stmt *retur = s.tabell(tbRetur).sats(
        "SELECT rowid, * FROM \"TSRETUR\" WHERE \"TsId\" = ? ORDER BY \"TsId\", \"ExNr\", rowid");
    sqlite3_stmt *anm = s.tabell(tbTsAnm).sats(
        "SELECT rowid, * FROM \"TSANM\" WHERE \"TsId\" = ? ORDER BY \"TsId\", \"RadNr\", rowid");
    sqlite3_stmt *person = s.tabell(tbPsReg).sats("SELECT rowid, * FROM \"PSREG\" WHERE \"PsId\" = ? LIMIT 1");
    const auto las = [person](int kolumn) {
        return [person, kolumn](sqlite3_stmt *rad) {
            sqlite3_bind_text(person, 1, reinterpret_cast<const char *>(sqlite3_column_text(rad, kolumn)),
                              sqlite3_column_bytes(rad, kolumn), SQLITE_TRANSIENT);
            Stega(person);
        };
    };
    const std::string id = U8(tsId);
    int n = 0;
    const std::pair<sqlite3_stmt *, std::function<void(sqlite3_stmt *)>> satser[] = {
        {ts, {}}, {ank, {}}, {cirk, las(1)}, {dir, las(1)}, {retur, las(3)}, {anm, {}}};
    for (const auto &[st, varje] : satser) {
        BindText(st, 1, id);
        n += Stega(st, varje);
    }
    return n;
}

int RaderVisade(const Matt &m)
{
    return 1 + m.rader() + Lasare + 4 + Listor + 3;
}

// The arrival window of this size, opened from its menu entry when it is not open.
TfmRegAnKom &AnkomstFonster()
{
    if (auto *fm = M->huvud->MDIRam->findChild<TfmRegAnKom *>("fmRegAnKom")) return *fm;
    Malningar m("fmRegAnKom");
    auto *fm = qobject_cast<TfmRegAnKom *>(OppnaFranMeny("meAnkomst", "fmRegAnKom", m));
    if (!fm) Avbryt("arrival window not opened");
    TomKo();
    return *fm;
}

// The window opened from the menu: its list of journals, the first journal shown.
void OppnaAnkomstfonster(benchmark::State &state, int antal)
{
    Storlek &s = Valj(antal);
    // An arrival window left open by the steps below would only be brought to the front.
    StangFonster();
    bool kollad = false;
    Kontroll k;
    for (auto _ : state) {
        Malningar m("fmRegAnKom");
        auto *fm = qobject_cast<TfmRegAnKom *>(OppnaFranMeny("meAnkomst", "fmRegAnKom", m));
        state.PauseTiming();
        if (!kollad) {
            kollad = true;
            k.krav(fm && m.antal > 0, "arrival window not opened and painted");
            k.krav(!fm || fm->tsId() == s.forstaId, "first journal not shown");
        }
        StangFonster();
        state.ResumeTiming();
        if (k.misslyckad(state)) break;
    }
    KollaRutor(state);
}

// Its floor: the list as the register's, and the first journal's rows.
const char *RaLasAnkomstfonster(Storlek &s)
{
    sqlite3_stmt *lista = s.tabell(tbTsReg).sats("SELECT \"TsId\", \"Titel\" FROM \"TSREG\"" + NamnOrdning);
    if (Stega(lista) != s.tidskrifter) return "not every journal";
    if (RaLasTidskrift(s, s.forstaId) < 1 + s.rader()) return "rows missing";
    return nullptr;
}

void RaOppnaAnkomstfonster(benchmark::State &state, int antal)
{
    Storlek &s = Valj(antal);
    for (auto _ : state)
        if (const char *fel = RaLasAnkomstfonster(s)) state.SkipWithError(fel);
}

// Goes to the measured journal with the navigator: Last for the one with
// 500 arrivals, Previous from there for the one with 5,000.
void GaTill(TfmRegAnKom &fm, Storlek &s, const Matt &m)
{
    if (&m == &Matt500) {
        fm.tbuttonClick(fm.tbLast);
    } else {
        if (fm.tsId() != s.id(Matt500)) fm.tbuttonClick(fm.tbLast);
        fm.tbuttonClick(fm.tbPrev);
    }
}

// The window on the other measured journal; timed: the navigator's step to
// this one, until the window is painted.
void VisaTidskrift(benchmark::State &state, int antal, const Matt &matt)
{
    Storlek &s = Valj(antal);
    TfmRegAnKom &fm = AnkomstFonster();
    const Matt &annan = &matt == &Matt500 ? Matt5000 : Matt500;
    bool kollad = false;
    Kontroll k;
    for (auto _ : state) {
        state.PauseTiming();
        if (fm.tsId() != s.id(annan)) GaTill(fm, s, annan);
        k.krav(fm.tsId() == s.id(annan), "navigator did not reach the other journal");
        TomKo();
        Malningar m("fmRegAnKom");
        state.ResumeTiming();
        if (k.misslyckad(state)) break;
        fm.tbuttonClick(&matt == &Matt500 ? fm.tbLast : fm.tbPrev);
        VantaPaMalning(m);
        if (!kollad) {
            state.PauseTiming();
            kollad = true;
            k.krav(m.antal > 0, "window not painted");
            k.krav(fm.tsId() == s.id(matt), "not the measured journal");
            k.krav(fm.ankomster().size() == matt.rader(), "arrival list not as stored");
            k.krav(fm.aktuellRad() == matt.ankomna, "next expected issue not current");
            k.krav(fm.sgPsLista->rader() >= Lasare, "persons tab not filled");
            k.krav(fm.meAnm->toPlainText().count(u'\n') == 2, "remarks not shown");
            state.ResumeTiming();
            if (k.misslyckad(state)) break;
        }
    }
    KollaRutor(state);
}

void RaVisaTidskrift(benchmark::State &state, int antal, const Matt &matt)
{
    Storlek &s = Valj(antal);
    const QString id = s.id(matt);
    for (auto _ : state)
        if (RaLasTidskrift(s, id) != RaderVisade(matt)) state.SkipWithError("rows missing");
}

TPost Tidskrift(const QString &id)
{
    TPost p;
    if (!SokPost(tbTsReg, ixPrimar, id, p)) Avbryt("measured journal missing");
    return p;
}

void LaddaLista(benchmark::State &state, int antal, const Matt &matt)
{
    Storlek &s = Valj(antal);
    const QString id = s.id(matt);
    const TPost tidskrift = Tidskrift(id);
    TAnkomstlista lista;
    for (auto _ : state) {
        const int sist = LaddaAnkomstlista(id, tidskrift, lista);
        if (sist != matt.ankomna - 1 || lista.size() != matt.rader()) state.SkipWithError("not the stored list");
    }
}

// Its floor: one statement over the journal's rows, stepped to the end.
void RaLaddaLista(benchmark::State &state, int antal, const Matt &matt)
{
    Storlek &s = Valj(antal);
    sqlite3_stmt *st = s.tabell(tbAnKom).sats(
        "SELECT rowid, * FROM \"TSANKOM\" WHERE \"TsId\" = ? ORDER BY \"TsId\", \"RadNr\", rowid");
    const std::string id = U8(s.id(matt));
    for (auto _ : state) {
        BindText(st, 1, id);
        if (Stega(st) != matt.rader()) state.SkipWithError("not every row");
    }
}

// -------------------------------------------------------- 3. one arrival save

// Puts the next expected issue back as it was and drops the day's arrival rows and the queue.
void Aterstall(Storlek &s, const Matt &matt)
{
    RaAnslutning &ank = s.tabell(tbAnKom);
    sqlite3_stmt *st = ank.sats("UPDATE \"TSANKOM\" SET \"AnkDatum\" = '', \"ExAnkomna\" = '0' "
                                "WHERE \"TsId\" = ? AND \"RadNr\" = ?");
    BindText(st, 1, U8(s.id(matt)));
    sqlite3_bind_int(st, 2, matt.ankomna + 1);
    Skriv(ank.db(), st);
    RaAnslutning &dag = s.tabell(tbDagAnkom);
    Skriv(dag.db(), dag.sats("DELETE FROM \"dagankom\""));
    QFile::remove(CirkBestFil());
}

QString RadensDatum(const QString &id, const Matt &matt)
{
    TPost p;
    if (!SokPost(tbAnKom, ixPrimar, Nyckel(id, QString::number(matt.ankomna + 1)), p)) return "(missing)";
    return p[6];
}

// The user marks the next expected issue arrived, then saves; timed: the
// save, the journal read again and the window repainted.
void SparaAnkomst(benchmark::State &state, int antal, const Matt &matt, bool flera)
{
    Storlek &s = Valj(antal);
    const QString id = s.id(matt);
    TfmRegAnKom &fm = AnkomstFonster();
    FleraArbetsstationer(flera);
    Aterstall(s, matt);
    if (fm.tsId() != id) GaTill(fm, s, matt);
    bool kollad = false;
    Kontroll k;
    for (auto _ : state) {
        state.PauseTiming();
        fm.bnAvbrytClick();
        k.krav(fm.tsId() == id, "not the measured journal");
        fm.bnAnkommenClick();
        k.krav(fm.ankomsterAndrade(), "issue not marked arrived");
        TomKo();
        Malningar m("fmRegAnKom");
        state.ResumeTiming();
        if (k.misslyckad(state)) break;
        fm.bnSparaClick();
        VantaPaMalning(m);
        state.PauseTiming();
        if (!kollad) {
            kollad = true;
            k.krav(m.antal > 0, "window not painted");
            k.krav(fm.tsId() == id, "not the measured journal after the save");
            k.krav(!fm.ankomsterAndrade(), "list still changed after the save");
            k.krav(RadensDatum(id, matt) == DagensDatum(), "arrival not stored");
            TPost dag;
            k.krav(SokPost(tbDagAnkom, ixPrimar, Nyckel(DagensDatum(), id, "H"), dag), "no day arrival row");
            k.krav(!flera || (!QFile::exists(SparrfilNamn(tbAnKom)) && !QFile::exists(SparrfilNamn(tbDagAnkom))),
                   "lock file left");
        }
        Aterstall(s, matt);
        state.ResumeTiming();
        if (k.misslyckad(state)) break;
    }
    FleraArbetsstationer(false);
    fm.bnAvbrytClick();
    KollaRutor(state);
}

// The raw work the save needs: under the table's lock file (multi-user) the
// row read to compare and written, the day's arrival row inserted, the
// queue line appended; then every row the window shows read again.
class RaSparning {
public:
    RaSparning(Storlek &s, const Matt &matt, bool sparr)
        : m_s(s), m_matt(matt), m_sparr(sparr), m_ank(s.tabell(tbAnKom)), m_dag(s.tabell(tbDagAnkom)), m_tsId(s.id(matt)),
          m_id(U8(m_tsId)), m_datum(U8(DagensDatum())), m_ko(CirkBestFil().toLocal8Bit()),
          m_sparr12(SparrfilNamn(tbAnKom).toLocal8Bit()), m_sparr23(SparrfilNamn(tbDagAnkom).toLocal8Bit())
    {
        m_las = m_ank.sats("SELECT rowid, * FROM \"TSANKOM\" WHERE \"TsId\" = ? AND \"RadNr\" = ? LIMIT 1");
        m_uppdatera = m_ank.sats("UPDATE \"TSANKOM\" SET \"AnkDatum\" = ?, \"ExAnkomna\" = ? "
                                 "WHERE \"TsId\" = ? AND \"RadNr\" = ?");
        m_infoga = m_dag.sats("INSERT INTO \"dagankom\" VALUES (?, ?, ?)");
        TAnkomstPost post;
        post.Volym = "2026";
        post.Nummer = "1";
        post.AnkDatum = DagensDatum();
        post.ExAnkomna = "2";
        post.ExAnkomnaLaddade = "0";
        m_korad = U8(CirkBestRad(m_tsId, post, Listor)) + "\r\n";
    }

    // One save; the first failed check is kept in `k`.
    void utfor(Kontroll &k)
    {
        if (m_sparr) TaRaSparr(m_sparr12);
        BindText(m_las, 1, m_id);
        sqlite3_bind_int(m_las, 2, m_matt.ankomna + 1);
        k.krav(Stega(m_las) == 1, "no row");
        BindText(m_uppdatera, 1, m_datum);
        BindText(m_uppdatera, 2, "2");
        BindText(m_uppdatera, 3, m_id);
        sqlite3_bind_int(m_uppdatera, 4, m_matt.ankomna + 1);
        Skriv(m_ank.db(), m_uppdatera);
        if (m_sparr) SlappRaSparr(m_sparr12);
        if (m_sparr) TaRaSparr(m_sparr23);
        BindText(m_infoga, 1, m_datum);
        BindText(m_infoga, 2, m_id);
        BindText(m_infoga, 3, "H");
        Skriv(m_dag.db(), m_infoga);
        if (m_sparr) SlappRaSparr(m_sparr23);
        const int fd = ::open(m_ko.constData(), O_WRONLY | O_APPEND | O_CREAT, 0644);
        if (fd < 0 || ::write(fd, m_korad.data(), m_korad.size()) != ssize_t(m_korad.size())) Avbryt("queue file");
        ::close(fd);
        k.krav(RaLasTidskrift(m_s, m_tsId) == RaderVisade(m_matt), "rows missing");
    }

private:
    Storlek &m_s;
    const Matt &m_matt;
    bool m_sparr;
    RaAnslutning &m_ank, &m_dag;
    sqlite3_stmt *m_las, *m_uppdatera, *m_infoga;
    QString m_tsId;
    std::string m_id, m_datum, m_korad;
    QByteArray m_ko, m_sparr12, m_sparr23;
};

void RaSparaAnkomst(benchmark::State &state, int antal, const Matt &matt, bool sparr)
{
    Storlek &s = Valj(antal);
    RaSparning sparning(s, matt, sparr);
    Aterstall(s, matt);
    Kontroll k;
    for (auto _ : state) {
        sparning.utfor(k);
        if (k.misslyckad(state)) break;
        state.PauseTiming();
        Aterstall(s, matt);
        state.ResumeTiming();
    }
}

// ------------------------------------------------------ 4. the lean windows

// The floor of a window operation with its window: the data floor's raw
// reads and writes, and the same window built and painted the fastest raw
// way, plain Qt Widgets with none of the program's form code. The copy holds
// the real window's widgets as it stands after the operation, kind for kind
// and in the same places (checked at setup), its grids the same rows over
// the leanest model; no layouts, event filters or signal connections, since
// none of them shows. It pays what showing needs: the widgets made
// (opening), the values read made texts and set, the grids' models reset
// with their rows, the paint. A text the reads do not give as it is shown
// (headings, formatted dates, counts, rows the data floor does not read)
// is set as the window showed it.
using magerkopia::Beskrivning;
using magerkopia::Nod;

const QString MagerNamn = "fmMager";

// A window operation's copy: the window as it stands before it (what the
// step changes from) and after it, with the places of the raw reads' values.
struct MagerOperation {
    Beskrivning fore, efter;
    std::vector<char> behovs;
};
std::map<std::string, MagerOperation> Magra;

// The values `ra` reads, every one, in the order read.
std::vector<QString> Fanga(const std::function<void()> &ra)
{
    Fangst f;
    Fangare = &f;
    ra();
    Fangare = nullptr;
    return std::move(f.varden);
}

void SkrivAntal(const char *fonster, const Beskrivning &verklig, const Beskrivning &mager)
{
    const auto v = magerkopia::Rakna(verklig), m = magerkopia::Rakna(mager);
    std::fprintf(stderr, "%s: widgets per kind, window / lean copy:", fonster);
    for (const auto &[slag, antal] : v) {
        const auto l = m.find(slag);
        std::fprintf(stderr, " %s %d/%d", magerkopia::SlagNamn(slag), antal, l == m.end() ? 0 : l->second);
    }
    std::fprintf(stderr, " (%zu/%zu in all)\n", verklig.noder.size(), mager.noder.size());
}

// The copy of `op` built, filled as the window showed it and painted, then
// walked as the window was: the same widgets kind for kind, the same rows in
// every grid, else the run stops.
void KollaKopia(const std::string &namn, const MagerOperation &op, bool skriv)
{
    for (const Nod &n : op.efter.noder)
        if (n.slag == magerkopia::Slag::Annan)
            Avbryt(namn + ": no lean kind for " + n.klass.toStdString() + " " + n.namn.toStdString());
    if (op.fore.noder.size() != op.efter.noder.size()) Avbryt(namn + ": the window changed its widgets");
    auto mager = magerkopia::Bygg(op.efter, M->huvud->MDIRam, MagerNamn);
    magerkopia::Fyll(mager, op.efter, nullptr);
    mager.fonster->show();
    TomKo();
    const Beskrivning kopia = magerkopia::Beskriv(mager.widgets[0]);
    delete mager.fonster;
    TomKo();
    if (skriv) SkrivAntal(namn.c_str(), op.efter, kopia);
    if (magerkopia::Rakna(op.efter) != magerkopia::Rakna(kopia) || kopia.noder.size() != op.efter.noder.size())
        Avbryt(namn + ": the lean copy's widgets differ from the window's");
    std::string rader, annanPlats;
    for (size_t i = 0; i < kopia.noder.size(); ++i) {
        const Nod &v = op.efter.noder[i], &k = kopia.noder[i];
        if (v.slag != k.slag) Avbryt(namn + ": widget " + v.namn.toStdString() + " of another kind in the copy");
        if (i > 0 && !v.dold && v.geometri != k.geometri) annanPlats += ' ' + v.namn.toStdString();
        if (v.slag != magerkopia::Slag::TableView) continue;
        if (v.rader != k.rader || v.kolumner != k.kolumner)
            Avbryt(namn + ": grid " + v.namn.toStdString() + " not as the window's");
        rader += ' ' + v.namn.toStdString() + ' ' + std::to_string(v.rader);
    }
    std::fprintf(stderr, "%s: rows per grid, window = lean copy:%s\n", namn.c_str(), rader.c_str());
    int texter = 0, lasta = 0, celler = 0, lastaCeller = 0;
    for (const Nod &n : op.efter.noder) {
        texter += !n.text.visad.isEmpty();
        lasta += !n.text.kallor.empty();
        for (size_t c = 0; c < n.celler.size(); ++c) {
            celler += !n.celler[c].isEmpty();
            lastaCeller += n.cellKallor[c] >= 0;
        }
    }
    std::fprintf(stderr, "%s: from the raw reads: %d of %d texts, %d of %d grid cells\n", namn.c_str(), lasta,
                 texter, lastaCeller, celler);
    if (skriv)
        std::fprintf(stderr, "%s: shown widgets placed elsewhere in the copy:%s\n", namn.c_str(),
                     annanPlats.empty() ? " none" : annanPlats.c_str());
}

// Every window operation's window as it stands after it, walked once.
void BeskrivFonstren()
{
    Storlek &s = Valj(MalStorlek);
    StangFonster();
    const auto oppna = [](const char *post, const char *form) {
        Malningar m(form);
        QWidget *fm = OppnaFranMeny(post, form, m);
        if (!fm) Avbryt(std::string(form) + " not opened");
        TomKo();
        Beskrivning b = magerkopia::Beskriv(fm);
        StangFonster();
        return b;
    };
    MagerOperation &reg = Magra["Register/open"];
    reg.efter = oppna("meTsReg", "fmRegTs");
    reg.fore = reg.efter;
    reg.behovs = magerkopia::SattKallor(reg.efter, Fanga([&s] { RaLasRegister(s, s.tidskrifter); }));
    MagerOperation &ank = Magra["Arrival/open"];
    ank.efter = oppna("meAnkomst", "fmRegAnKom");
    ank.fore = ank.efter;
    ank.behovs = magerkopia::SattKallor(ank.efter, Fanga([&s] { RaLasAnkomstfonster(s); }));

    TfmRegAnKom &fm = AnkomstFonster();
    std::map<const Matt *, Beskrivning> visad;
    for (const Matt *m : {&Matt500, &Matt5000}) {
        GaTill(fm, s, *m);
        TomKo();
        if (fm.tsId() != s.id(*m)) Avbryt("measured journal not reached");
        visad[m] = magerkopia::Beskriv(&fm);
    }
    for (const Matt *m : {&Matt500, &Matt5000}) {
        const std::string rader = std::to_string(m->ankomna);
        MagerOperation &visa = Magra["Arrival/show/" + rader];
        visa.fore = visad[m == &Matt500 ? &Matt5000 : &Matt500];
        visa.efter = visad[m];
        visa.behovs = magerkopia::SattKallor(visa.efter, Fanga([&s, m] { RaLasTidskrift(s, s.id(*m)); }));

        MagerOperation &spara = Magra["Save/" + rader];
        Aterstall(s, *m);
        if (fm.tsId() != s.id(*m)) GaTill(fm, s, *m);
        fm.bnAvbrytClick();
        fm.bnAnkommenClick();
        TomKo();
        spara.fore = magerkopia::Beskriv(&fm);
        fm.bnSparaClick();
        TomKo();
        if (fm.ankomsterAndrade() || RadensDatum(s.id(*m), *m) != DagensDatum()) Avbryt("arrival not saved");
        spara.efter = magerkopia::Beskriv(&fm);
        Aterstall(s, *m);
        RaSparning sparning(s, *m, false);
        Kontroll k;
        spara.behovs = magerkopia::SattKallor(spara.efter, Fanga([&] { sparning.utfor(k); }));
        Aterstall(s, *m);
        if (!k.fel.empty()) Avbryt(k.fel);
        fm.bnAvbrytClick();
    }
    StangFonster();
    if (!M->rutor.isEmpty()) Avbryt("message box: " + M->rutor.first().text.trimmed().toStdString());
    for (const auto &[namn, op] : Magra) KollaKopia(namn, op, namn == "Register/open" || namn == "Arrival/open");
}

// Whether every grid of the copy holds the rows of the window's.
bool RaderSom(const magerkopia::Mager &mager, const Beskrivning &b)
{
    for (size_t i = 0; i < b.noder.size(); ++i)
        if (mager.modeller[i] && mager.modeller[i]->rowCount() != b.noder[i].rader) return false;
    return true;
}

// Opening: the raw reads, the copy built in a new child window of the main
// window's frame, the values made texts and set, the rows put in the grids,
// shown and painted. Closed outside the time, as the window is.
void MagerOppna(benchmark::State &state, const std::string &namn, const std::function<const char *()> &ra)
{
    Valj(MalStorlek);
    const MagerOperation &op = Magra.at(namn);
    Fangst f;
    f.behovs = op.behovs;
    f.varden.resize(op.behovs.size());
    bool kollad = false;
    Kontroll k;
    for (auto _ : state) {
        Malningar m(MagerNamn);
        f.borja();
        Fangare = &f;
        const char *fel = ra();
        Fangare = nullptr;
        auto mager = magerkopia::Bygg(op.efter, M->huvud->MDIRam, MagerNamn);
        magerkopia::Fyll(mager, op.efter, &f.varden);
        mager.fonster->show();
        VantaPaMalning(m);
        state.PauseTiming();
        k.krav(!fel, fel);
        if (!kollad) {
            kollad = true;
            k.krav(m.antal > 0, "lean window not painted");
            k.krav(RaderSom(mager, op.efter), "lean grids not as the window's");
        }
        delete mager.fonster;
        TomKo();
        state.ResumeTiming();
        if (k.misslyckad(state)) break;
    }
}

// A step on a built copy: it shows the window as before the step (outside
// the time); timed, the raw work, the values set, the grids' models reset
// with their rows, until painted.
void MagerSteg(benchmark::State &state, const std::string &namn, const std::function<void(Kontroll &)> &ra,
               const std::function<void()> &aterstall)
{
    const MagerOperation &op = Magra.at(namn);
    Fangst f;
    f.behovs = op.behovs;
    f.varden.resize(op.behovs.size());
    auto mager = magerkopia::Bygg(op.efter, M->huvud->MDIRam, MagerNamn);
    magerkopia::Fyll(mager, op.fore, nullptr);
    mager.fonster->show();
    TomKo();
    bool kollad = false;
    Kontroll k;
    for (auto _ : state) {
        state.PauseTiming();
        magerkopia::Fyll(mager, op.fore, nullptr);
        TomKo();
        Malningar m(MagerNamn);
        f.borja();
        state.ResumeTiming();
        Fangare = &f;
        ra(k);
        Fangare = nullptr;
        magerkopia::Fyll(mager, op.efter, &f.varden);
        VantaPaMalning(m);
        state.PauseTiming();
        if (!kollad) {
            kollad = true;
            k.krav(m.antal > 0, "lean window not painted");
            k.krav(RaderSom(mager, op.efter), "lean grids not as the window's");
        }
        if (aterstall) aterstall();
        state.ResumeTiming();
        if (k.misslyckad(state)) break;
    }
    delete mager.fonster;
    TomKo();
}

void MagerVisa(benchmark::State &state, const Matt &matt)
{
    Storlek &s = Valj(MalStorlek);
    const QString id = s.id(matt);
    MagerSteg(state, "Arrival/show/" + std::to_string(matt.ankomna), [&s, &id, &matt](Kontroll &k) {
        k.krav(RaLasTidskrift(s, id) == RaderVisade(matt), "rows missing");
    }, {});
}

void MagerSpara(benchmark::State &state, const Matt &matt, bool sparr)
{
    Storlek &s = Valj(MalStorlek);
    RaSparning sparning(s, matt, sparr);
    Aterstall(s, matt);
    MagerSteg(state, "Save/" + std::to_string(matt.ankomna), [&sparning](Kontroll &k) { sparning.utfor(k); },
              [&s, &matt] { Aterstall(s, matt); });
}

// --------------------------------------------------------------- the summary

constexpr double MalMs = 50;
constexpr double MalKvot = 3;
constexpr double MalVandring = 1.5;
constexpr double MalVaxt = 1.5;  // no growth: within noise and a B-tree level of the smallest size

std::string BildaNamn(const std::string &vad, int antal)
{
    return vad + '/' + std::to_string(antal);
}

void Registrera(const std::string &namn, std::function<void(benchmark::State &)> f, int iterationer)
{
    benchmark::RegisterBenchmark(namn.c_str(), [f](benchmark::State &s) { f(s); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(iterationer);
}

// A window operation and its floor, at every size.
struct Operation {
    std::string vad, namn;
    bool atgard;  // a user action: under 50 ms as well as within 3x
};

const std::vector<Operation> &Operationer()
{
    static const std::vector<Operation> o = {
        {"open the journal register (list, first record, painted)", "Register/open", true},
        {"open the arrival window (list, first journal, painted)", "Arrival/open", true},
        {"show a journal with 500 arrivals and its tabs", "Arrival/show/500", true},
        {"show a journal with 5,000 arrivals and its tabs", "Arrival/show/5000", true},
        {"load the arrival list, 500 rows (LaddaAnkomstlista)", "Arrival/load/500", false},
        {"load the arrival list, 5,000 rows (LaddaAnkomstlista)", "Arrival/load/5000", false},
        {"save one arrival as the user does, 500 rows, single-user", "Save/single/500", true},
        {"save one arrival as the user does, 5,000 rows, single-user", "Save/single/5000", true},
        {"save one arrival as the user does, 500 rows, multi-user", "Save/multi/500", true},
        {"save one arrival as the user does, 5,000 rows, multi-user", "Save/multi/5000", true},
    };
    return o;
}

void RegistreraAlla()
{
    for (int antal : Storlekar) {
        const bool stor = antal >= 100'000;
        const auto reg = [antal](const std::string &namn, auto f, int it) {
            Registrera(BildaNamn(namn, antal), [antal, f](benchmark::State &s) { f(s, antal); }, it);
        };
        reg("Register/open/engine", OppnaRegister, stor ? 3 : 5);
        reg("Register/open/raw", [](auto &s, int a) { RaOppnaRegister(s, a, false); }, stor ? 5 : 20);
        reg("Register/open/raw-screen", [](auto &s, int a) { RaOppnaRegister(s, a, true); }, 100);
        reg("Arrival/open/engine", OppnaAnkomstfonster, stor ? 3 : 5);
        reg("Arrival/open/raw", RaOppnaAnkomstfonster, stor ? 5 : 20);
        for (const Matt *m : {&Matt500, &Matt5000}) {
            const std::string rader = std::to_string(m->ankomna);
            const bool lang = m == &Matt5000;
            reg("Arrival/show/" + rader + "/engine", [m](auto &s, int a) { VisaTidskrift(s, a, *m); }, lang ? 5 : 10);
            reg("Arrival/show/" + rader + "/raw", [m](auto &s, int a) { RaVisaTidskrift(s, a, *m); }, lang ? 20 : 50);
            reg("Arrival/load/" + rader + "/engine", [m](auto &s, int a) { LaddaLista(s, a, *m); }, lang ? 5 : 20);
            reg("Arrival/load/" + rader + "/raw", [m](auto &s, int a) { RaLaddaLista(s, a, *m); }, lang ? 20 : 50);
            reg("Save/single/" + rader + "/engine", [m](auto &s, int a) { SparaAnkomst(s, a, *m, false); }, 5);
            reg("Save/single/" + rader + "/raw", [m](auto &s, int a) { RaSparaAnkomst(s, a, *m, false); }, 10);
            if (antal != MalStorlek) continue;
            reg("Save/multi/" + rader + "/engine", [m](auto &s, int a) { SparaAnkomst(s, a, *m, true); }, 5);
            reg("Save/multi/" + rader + "/raw", [m](auto &s, int a) { RaSparaAnkomst(s, a, *m, true); }, 10);
        }
    }
    const auto mager = [](const std::string &namn, std::function<void(benchmark::State &, Storlek &)> f) {
        Registrera(BildaNamn(namn + "/lean", MalStorlek),
                   [f](benchmark::State &state) { f(state, *M->storlekar.at(MalStorlek)); }, 10);
    };
    mager("Register/open", [](auto &state, Storlek &s) {
        MagerOppna(state, "Register/open", [&s] { return RaLasRegister(s, s.tidskrifter); });
    });
    mager("Arrival/open", [](auto &state, Storlek &s) {
        MagerOppna(state, "Arrival/open", [&s] { return RaLasAnkomstfonster(s); });
    });
    for (const Matt *m : {&Matt500, &Matt5000}) {
        const std::string rader = std::to_string(m->ankomna);
        mager("Arrival/show/" + rader, [m](auto &state, Storlek &) { MagerVisa(state, *m); });
        mager("Save/single/" + rader, [m](auto &state, Storlek &) { MagerSpara(state, *m, false); });
        mager("Save/multi/" + rader, [m](auto &state, Storlek &) { MagerSpara(state, *m, true); });
    }
    Registrera("Register/open-empty/engine", OppnaTomtRegister, 5);
    Registrera("Register/walk/engine", VandraTitel, 5);
    Registrera("Register/walk/raw", RaVandraTitel, 10);
}

const Tider *Hitta(const Samlare &s, const std::string &namn)
{
    const auto t = s.tider.find(namn);
    return t == s.tider.end() ? nullptr : &t->second;
}

// The goal's ratio is judged on the lean-window floor `l` where the
// operation has one, else on the data floor `r`.
void SkrivRad(const std::string &vad, const Tider *m, const Tider *r, const Tider *l, double malMs, double malKvot)
{
    if (!m || !r) return;
    const double motor = m->real * 1e3, ra = r->real * 1e3, dataKvot = motor / ra;
    const double kvot = l ? motor / (l->real * 1e3) : dataKvot;
    char mager[32] = "-";
    if (l) std::snprintf(mager, sizeof mager, "%9.2f %7.2fx", l->real * 1e3, kvot);
    char mal[24] = "-";
    if (malMs > 0)
        std::snprintf(mal, sizeof mal, "%.0f ms, %.1fx", malMs, malKvot);
    else if (malKvot > 0)
        std::snprintf(mal, sizeof mal, "%.1fx", malKvot);
    const bool tid = malMs <= 0 || motor <= malMs, forhallande = malKvot <= 0 || kvot <= malKvot;
    const char *uppfyllt = malMs <= 0 && malKvot <= 0 ? "-"
                           : tid && forhallande       ? "yes"
                           : tid                      ? "no (ratio)"
                           : forhallande              ? "no (time)"
                                                      : "no (both)";
    std::printf("%-66s %9.2f %9.2f %7.2fx %18s %13s %s\n", vad.c_str(), motor, ra, dataKvot, mager, mal, uppfyllt);
}

void SkrivSammanfattning(const Samlare &s)
{
    const auto t = [&s](const std::string &namn) { return Hitta(s, namn); };
    const auto vid = [&t](const std::string &namn, const char *sida, int antal) {
        return t(BildaNamn(namn + '/' + sida, antal));
    };
    std::printf("\nat 10,000 journals, 50,000 persons, 2,000,000 arrival rows (real time, median)\n");
    std::printf("floors: data (the raw SQLite work alone) and lean window (that work, and the same window "
                "built and painted with plain Qt Widgets);\nthe goal's ratio is judged on the lean-window floor "
                "where there is one\n");
    std::printf("%-66s %9s %9s %8s %9s %8s %13s %s\n", "operation", "ms", "data ms", "ratio", "lean ms", "ratio",
                "goal", "met");
    for (const Operation &o : Operationer())
        SkrivRad(o.vad, vid(o.namn, "engine", MalStorlek), vid(o.namn, "raw", MalStorlek),
                 vid(o.namn, "lean", MalStorlek), o.atgard ? MalMs : 0, MalKvot);
    SkrivRad("walk of the name index, 10,000 journals, vs one raw statement", t("Register/walk/engine"),
        t("Register/walk/raw"), nullptr, 0, MalVandring);
    SkrivRad("  the register window alone, on an empty register", t("Register/open-empty/engine"),
        vid("Register/open", "raw", MalStorlek), nullptr, 0, 0);
    SkrivRad("  open the journal register vs raw: only the rows one screen shows",
        vid("Register/open", "engine", MalStorlek), vid("Register/open", "raw-screen", MalStorlek), nullptr, 0, 0);

    std::printf("\ngrowth with the number of journals (real time, median, ms; goal: no growth, within %.1fx)\n",
                MalVaxt);
    std::printf("%-58s %8s %8s %8s %8s %4s   %8s %8s %8s %8s\n", "operation", "1k", "10k", "100k", "growth", "met",
                "floor 1k", "10k", "100k", "growth");
    for (const Operation &o : Operationer()) {
        const Tider *m[] = {vid(o.namn, "engine", Storlekar[0]), vid(o.namn, "engine", Storlekar[1]),
                            vid(o.namn, "engine", Storlekar[2])};
        const Tider *r[] = {vid(o.namn, "raw", Storlekar[0]), vid(o.namn, "raw", Storlekar[1]),
                            vid(o.namn, "raw", Storlekar[2])};
        if (!m[0] || !m[1] || !m[2]) continue;
        const double vaxt = m[2]->real / m[0]->real;
        std::printf("%-58s %8.2f %8.2f %8.2f %7.2fx %4s", o.vad.c_str(), m[0]->real * 1e3, m[1]->real * 1e3,
                    m[2]->real * 1e3, vaxt, vaxt <= MalVaxt ? "yes" : "no");
        if (r[0] && r[1] && r[2])
            std::printf("   %8.2f %8.2f %8.2f %7.2fx", r[0]->real * 1e3, r[1]->real * 1e3, r[2]->real * 1e3,
                        r[2]->real / r[0]->real);
        std::printf("\n");
    }

    std::printf("\ngrowth with the journal's arrival rows, 10,000 journals (real time, median, ms)\n");
    std::printf("%-58s %8s %8s %8s   %8s %8s %8s\n", "operation", "500", "5,000", "growth", "floor", "5,000",
                "growth");
    const std::pair<const char *, const char *> rader[] = {{"show a journal and its tabs", "Arrival/show/"},
                                                           {"load the arrival list", "Arrival/load/"},
                                                           {"save one arrival, single-user", "Save/single/"},
                                                           {"save one arrival, multi-user", "Save/multi/"}};
    for (const auto &[vad, namn] : rader) {
        const Tider *a = vid(namn + std::string("500"), "engine", MalStorlek);
        const Tider *b = vid(namn + std::string("5000"), "engine", MalStorlek);
        const Tider *c = vid(namn + std::string("500"), "raw", MalStorlek);
        const Tider *d = vid(namn + std::string("5000"), "raw", MalStorlek);
        if (!a || !b || !c || !d) continue;
        std::printf("%-58s %8.2f %8.2f %7.2fx   %8.2f %8.2f %7.2fx\n", vad, a->real * 1e3, b->real * 1e3,
                    b->real / a->real, c->real * 1e3, d->real * 1e3, d->real / c->real);
    }
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform says for every child window that it cannot
    // propagate size hints; said once per window it would bury the results.
    static const QtMessageHandler qtEgen = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType typ, const QMessageLogContext &plats, const QString &text) {
        if (!text.contains(QLatin1String("propagateSizeHints"))) qtEgen(typ, plats, text);
    });
    int qargc = 1;
    QApplication app(qargc, argv);
    // Medians of interleaved repetitions, so that load elsewhere on the
    // machine falls on both sides of a ratio; flags given on the command line win.
    if (!StartaBenchmark(argc, argv,
                         {"--benchmark_repetitions=5", "--benchmark_enable_random_interleaving=true"}))
        return 1;
    std::fprintf(stderr, "building tables (1,000, 10,000 and 100,000 journals; 50,000 persons; "
                         "200,000 to 2,000,000 arrival rows)...\n");
    if (!ByggMiljo()) Avbryt("no temporary directory");
    BeskrivFonstren();
    RegistreraAlla();
    Samlare samlare;
    benchmark::RunSpecifiedBenchmarks(&samlare);
    SkrivSammanfattning(samlare);
    RivMiljo();
    benchmark::Shutdown();
    return 0;
}

// The windows on a full library: 10,000 journals, 50,000 persons and
// 2,000,000 arrival rows. Opening the journal register, showing one journal
// with 500 arrivals and its tabs in the arrival window, and one arrival save
// in single-user and multi-user mode, each beside the raw SQLite work it
// needs. Goal: every one under 100 ms and within 3x of its raw floor.
// The tables are generated once per run in a temporary installation; the
// windows run on Qt's offscreen platform.

#include "bench/benchstod.h"
#include "core/data/dbanrop.h"
#include "core/data/lankrader.h"
#include "core/data/tabellmotor.h"
#include "core/formkit/formstil.h"
#include "core/formkit/funkkomp.h"
#include "core/serials/ankomstlista.h"
#include "core/settings/deffiler.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/funkts_u.h"
#include "registers/tfmregister.h"
#include "registers/tfmregts.h"
#include "workflow/ankomstregistrering.h"
#include "workflow/tfmregankom.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace benchstod;

constexpr int AntalTidskrifter = 10'000;
constexpr int AntalPersoner = 50'000;
constexpr int RaderPerTidskrift = 200;  // 9,999 x 200 + 512 = 2,000,312 arrival rows
constexpr int Forvantade = 12;          // stored expected issues after the last arrived one
constexpr int MattAnkomna = 500;        // arrived issues of the measured journal
constexpr int MattRader = MattAnkomna + Forvantade;
constexpr int MattListor = 3;           // circulating copies of the measured journal
constexpr int MattLasare = 30;          // its readers, spread over the lists
constexpr int CirkPerTidskrift = 5;     // readers of every other journal

const QString MattId = QStringLiteral("5000");
// Sorts last in name order (Ö after Å and Ä; "Övr" after "Öve").
const QString MattTitel = QStringLiteral("Övre Norrlands tidskrift");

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

// Steps the bound statement to its end; the number of rows.
int Stega(sqlite3_stmt *st, const std::function<void(sqlite3_stmt *)> &varje = {})
{
    int n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        benchmark::DoNotOptimize(LasRad(st));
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

// Unique titles, unsorted by id, of mixed case and Swedish letters.
QString Titel(int id)
{
    if (QString::number(id) == MattId) return MattTitel;
    return BildaTitel(id, AntalTidskrifter);
}

QString PersonId(int nr)
{
    return QString("P%1").arg(nr, 5, 10, QChar('0'));
}

// Fills one table of the installation in one transaction: `rad(i, values)` gives row i's leading values.
void Fyll(int tabell, int antal, const std::function<void(int, std::vector<std::string> &)> &rad)
{
    FyllTabell(HamtaKatalog(2), tabell, antal, 400'000, rad);
}

// Journal fields 3-6 are slots 1-4: volumes per year, issues per volume,
// expected copies, circulating copies.
void FyllTidskrifter()
{
    Fyll(1, AntalTidskrifter, [](int i, std::vector<std::string> &v) {
        const int id = i + 1;
        v = {std::to_string(id), U8(Titel(id)), "1", "12", "2", std::to_string(id == MattId.toInt() ? MattListor : 2),
             U8(QString("%1-%2").arg(1000 + id % 9000).arg(id % 10000, 4, 10, QChar('0'))),
             U8(QString::fromUtf8("Förlaget Åsa & Söner, Göteborg")), "Kvartalsvis",
             U8(QString::fromUtf8("Hylla %1, rum Ö%2").arg(id % 97).arg(id % 7))};
    });
}

// Person fields 3-8 are slots 1-6: room, title, unit, sort group, ..., absent until.
void FyllPersoner()
{
    Fyll(2, AntalPersoner, [](int i, std::vector<std::string> &v) {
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

void FyllAnkomster()
{
    const int vanliga = (AntalTidskrifter - 1) * RaderPerTidskrift;
    const int matt = MattId.toInt();
    Fyll(12, vanliga + MattRader, [matt](int i, std::vector<std::string> &v) {
        // Journal by journal; the measured one in its place among the others.
        const int fore = (matt - 1) * RaderPerTidskrift;
        if (i < fore) {
            Ankomstrad(std::to_string(i / RaderPerTidskrift + 1), i % RaderPerTidskrift + 1,
                       RaderPerTidskrift - Forvantade, v);
        } else if (i < fore + MattRader) {
            Ankomstrad(U8(MattId), i - fore + 1, MattAnkomna, v);
        } else {
            const int j = i - MattRader + RaderPerTidskrift;  // past the measured journal's id
            Ankomstrad(std::to_string(j / RaderPerTidskrift + 1), j % RaderPerTidskrift + 1,
                       RaderPerTidskrift - Forvantade, v);
        }
    });
}

// The measured journal's readers are persons 1000, 2000, ...; every other
// journal has five readers of its own on two lists.
QString MattLasareId(int n)
{
    return PersonId(1000 * (n + 1));
}

void FyllCirkulation()
{
    const int ovriga = (AntalTidskrifter - 1) * CirkPerTidskrift;
    Fyll(10, ovriga + MattLasare, [ovriga](int i, std::vector<std::string> &v) {
        if (i >= ovriga) {
            const int n = i - ovriga;
            v = {U8(MattLasareId(n)), U8(MattId), std::to_string(n % MattListor + 1), "",
                 std::to_string(n / MattListor + 1)};
            return;
        }
        int ts = i / CirkPerTidskrift + 1;
        if (ts >= MattId.toInt()) ++ts;
        const int n = i % CirkPerTidskrift;
        v = {U8(PersonId((ts * 37 + n * 7919) % AntalPersoner + 1)), std::to_string(ts), std::to_string(n % 2 + 1),
             "", std::to_string(n / 2 + 1)};
    });
    // Direct copies, contents, returns and remarks of the measured journal.
    const QString dir[][3] = {{PersonId(111), "DB", "2"}, {PersonId(222), "DI", "1"}, {PersonId(333), "IH", "1"},
                              {PersonId(444), "DB", "1"}};
    Fyll(11, int(std::size(dir)), [&](int i, std::vector<std::string> &v) {
        v = {U8(dir[i][0]), U8(MattId), U8(dir[i][1]), U8(dir[i][2])};
    });
    Fyll(9, MattListor, [](int i, std::vector<std::string> &v) {
        v = {U8(MattId), std::to_string(i + 1), i == 1 ? "*2" : U8(PersonId(555 + i))};
    });
    Fyll(8, 3, [](int i, std::vector<std::string> &v) {
        v = {U8(MattId), std::to_string(i + 1), U8(QString::fromUtf8("Anmärkning %1: bunden årgång på läsesalen").arg(i + 1))};
    });
}

// --------------------------------------------------------------- the setting

QString RaFil(int tabell)
{
    return HamtaKatalog(2) + QString::fromLatin1(HamtaTabellDef(tabell)->fil);
}

struct Miljo {
    QTemporaryDir dir;
    std::map<int, std::unique_ptr<RaAnslutning>> ra;
    QString forstaTitel;  // the first title in name order
    QString tom;          // a global-files directory with every table empty
    QList<Meddelanderuta> rutor;

    RaAnslutning &tabell(int nr)
    {
        auto &a = ra[nr];
        if (!a) a = std::make_unique<RaAnslutning>(RaFil(nr));
        return *a;
    }
};

std::unique_ptr<Miljo> M;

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

    FyllTidskrifter();
    FyllPersoner();
    FyllAnkomster();
    FyllCirkulation();

    M->tom = M->dir.path() + "/tom/";
    QDir().mkpath(M->tom);
    QStringList tabeller;
    for (int nr = 1; nr <= AntalTabeller; ++nr) {
        Tabell::skapaFil(*HamtaTabellDef(nr), M->tom);
        tabeller << QString::fromLatin1(HamtaTabellDef(nr)->fil);
    }
    // The definition files (screen templates, texts ...) as the real directory has them.
    for (const QString &fil : QDir(HamtaKatalog(2)).entryList(QDir::Files))
        if (!tabeller.contains(fil)) QFile::copy(HamtaKatalog(2) + fil, M->tom + fil);

    sqlite3_stmt *st = M->tabell(1).sats(
        "SELECT \"Titel\" FROM \"TSREG\" ORDER BY \"Titel\" COLLATE SVENSKA, \"TsId\" COLLATE SVENSKA, rowid LIMIT 1");
    if (sqlite3_step(st) != SQLITE_ROW) Avbryt("no first title");
    M->forstaTitel = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_reset(st);
    return true;
}

void RivMiljo()
{
    SattMeddelandeSvarare({});
    StangTexter();
    fmDBAnrop.reset();
    M.reset();
}

// Reports any message box a measured step showed.
void KollaRutor(benchmark::State &state)
{
    if (!M->rutor.isEmpty()) {
        state.SkipWithError(("message box: " + M->rutor.first().text.trimmed()).toStdString().c_str());
        M->rutor.clear();
    }
}

// ------------------------------------------- 1. opening the journal register

// The shared register window with a minimal journal subclass: the remark
// memo as its one link, a persons tab, tables 1, 6 and 8.
class TsRegister : public TfmRegister {
public:
    explicit TsRegister(QWidget *parent = nullptr) : TfmRegister(1, 27, parent)
    {
        setObjectName("fmRegTs");
        meAnm = new QPlainTextEdit(this);
        meAnm->setObjectName("meAnm");
        SattTag(meAnm, 29);
        auto *flik = new QWidget;
        flik->setObjectName("tsPersoner");
        SattTag(flik, 32);
        PageControl1->addTab(flik, QString());
        FormCreate();
    }

    QPlainTextEdit *meAnm;

protected:
    QList<int> Tabeller() const override { return {1, 6, 8}; }
    void VisaLankar() override { meAnm->setPlainText(VisaAnmarkning(AktuellNyckel).join(u'\n')); }
    void RensaLankar() override { meAnm->clear(); }
};

int Listrader(TGrid *g)
{
    return g->rader() - g->fastaRader();
}

// Opens the register window `F` and shows it until its first activation is
// done and painted; the first time checks the list and the first record.
template <typename F>
void OppnaRegister(benchmark::State &state)
{
    bool kollad = false;
    for (auto _ : state) {
        auto fm = std::make_unique<F>();
        fm->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (!kollad) {
            kollad = true;
            if (Listrader(fm->sgLista) != AntalTidskrifter)
                state.SkipWithError("list does not hold every journal");
            if (fm->FaltKomponenter[2]->text() != M->forstaTitel)
                state.SkipWithError("first record is not the first title");
            state.counters["list_columns"] = fm->sgLista->kolumner();
        }
        fm.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    KollaRutor(state);
}

// The list alone: the search list filled in name order on a grid of its own.
void FyllRegisterlista(benchmark::State &state)
{
    TGrid grid;
    grid.resize(300, 600);
    for (auto _ : state) {
        VisaRegisterlista(&grid, 1, 1);
        if (Listrader(&grid) != AntalTidskrifter) state.SkipWithError("list does not hold every journal");
    }
}

// The engine's walk under the list: first record, then 9,999 next-steps on ixTitel.
void VandraTitel(benchmark::State &state)
{
    TPost p;
    for (auto _ : state) {
        int n = ForstaPost(1, 1, p) ? 0 : 1;
        while (!NastaPost(1, 1, p)) ++n;
        if (n != AntalTidskrifter) state.SkipWithError("walk did not reach every journal");
        benchmark::DoNotOptimize(p);
    }
}

const std::string NamnOrdning = " ORDER BY \"Titel\" COLLATE SVENSKA, \"TsId\" COLLATE SVENSKA, rowid";

// Every (id, title) in name order and the first record, on a prepared statement each.
void RaOppnaRegister(benchmark::State &state)
{
    RaAnslutning &ts = M->tabell(1);
    sqlite3_stmt *lista = ts.sats("SELECT \"TsId\", \"Titel\" FROM \"TSREG\"" + NamnOrdning);
    sqlite3_stmt *forsta = ts.sats("SELECT rowid, * FROM \"TSREG\"" + NamnOrdning + " LIMIT 1");
    for (auto _ : state) {
        if (Stega(lista) != AntalTidskrifter) state.SkipWithError("not every journal");
        if (Stega(forsta) != 1) state.SkipWithError("no first record");
    }
}

// The same with every column of every journal, as the list's grid holds them.
void RaOppnaRegisterAllaKolumner(benchmark::State &state)
{
    RaAnslutning &ts = M->tabell(1);
    sqlite3_stmt *lista = ts.sats("SELECT rowid, * FROM \"TSREG\"" + NamnOrdning);
    for (auto _ : state)
        if (Stega(lista) != AntalTidskrifter) state.SkipWithError("not every journal");
}

// The window's own cost: the same opening on a register with no journals.
void OppnaTomtRegister(benchmark::State &state)
{
    const QString full = ComLok.Katalog[2];
    ComLok.Katalog[2] = M->tom;
    SattDatakatalog({});
    for (auto _ : state) {
        auto fm = std::make_unique<TfmRegTs>();
        fm->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        fm.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    ComLok.Katalog[2] = full;
    SattDatakatalog({});
    KollaRutor(state);
}

// A walk as the engine walks: a first-row statement, then one next-row
// statement per step bound to the key of the row before (columns `nyckel`
// in bind order); with `transaktion` every step inside one read transaction.
// `inom` says whether a row still belongs to the walk. The number of rows.
int RaNyckelvandring(RaAnslutning &a, sqlite3_stmt *forsta, sqlite3_stmt *nasta, const std::vector<int> &nyckel,
                     bool transaktion, const std::function<bool(sqlite3_stmt *)> &inom)
{
    if (transaktion) Utfor(a.db(), "BEGIN");
    std::vector<sqlite3_value *> varden(nyckel.size(), nullptr);
    const auto las = [&](sqlite3_stmt *st) {
        if (sqlite3_step(st) != SQLITE_ROW || !inom(st)) {
            sqlite3_reset(st);
            return false;
        }
        benchmark::DoNotOptimize(LasRad(st));
        for (size_t i = 0; i < nyckel.size(); ++i) {
            sqlite3_value_free(varden[i]);
            varden[i] = sqlite3_value_dup(sqlite3_column_value(st, nyckel[i]));
        }
        sqlite3_reset(st);
        return true;
    };
    int n = 0;
    for (bool rad = las(forsta); rad; ++n) {
        for (size_t i = 0; i < varden.size(); ++i) sqlite3_bind_value(nasta, int(i + 1), varden[i]);
        rad = las(nasta);
    }
    for (sqlite3_value *v : varden) sqlite3_value_free(v);
    if (transaktion) Utfor(a.db(), "COMMIT");
    return n;
}

const std::string TsRegEfter =
    "SELECT rowid, * FROM \"TSREG\" WHERE \"Titel\" COLLATE SVENSKA >= ?1 AND (\"Titel\" COLLATE SVENSKA, "
    "\"TsId\" COLLATE SVENSKA, rowid) > (?1, ?2, ?3)" + NamnOrdning;
const std::string TsRegNasta = TsRegEfter + " LIMIT 1";
constexpr int Omgang = 200;  // rows a batch, as many as the list fills between repaints

// The list's walk done the engine's way on raw statements: 10,000 keyed steps.
void RaVandraTitel(benchmark::State &state, bool transaktion)
{
    RaAnslutning &ts = M->tabell(1);
    sqlite3_stmt *forsta = ts.sats("SELECT rowid, * FROM \"TSREG\"" + NamnOrdning + " LIMIT 1");
    sqlite3_stmt *nasta = ts.sats(TsRegNasta);
    for (auto _ : state)
        if (RaNyckelvandring(ts, forsta, nasta, {2, 1, 0}, transaktion, [](sqlite3_stmt *) { return true; }) !=
            AntalTidskrifter)
            state.SkipWithError("not every journal");
}

// The list's walk with one statement a batch: the engine's next-row
// statement with LIMIT 200 instead of 1, each stepped to its end, so 50
// statements and seeks read the 10,000 journals.
void RaVandraTitelOmgangar(benchmark::State &state)
{
    RaAnslutning &ts = M->tabell(1);
    sqlite3_stmt *forsta = ts.sats("SELECT rowid, * FROM \"TSREG\"" + NamnOrdning + " LIMIT " + std::to_string(Omgang));
    sqlite3_stmt *nasta = ts.sats(TsRegEfter + " LIMIT " + std::to_string(Omgang));
    const int nyckel[] = {2, 1, 0};
    for (auto _ : state) {
        int n = 0;
        sqlite3_value *varden[3] = {};
        for (sqlite3_stmt *st = forsta;; st = nasta) {
            if (st == nasta)
                for (int i = 0; i < 3; ++i) sqlite3_bind_value(st, i + 1, varden[i]);
            int rader = 0;
            while (sqlite3_step(st) == SQLITE_ROW) {
                benchmark::DoNotOptimize(LasRad(st));
                if (++rader < Omgang) continue;
                for (int i = 0; i < 3; ++i) {
                    sqlite3_value_free(varden[i]);
                    varden[i] = sqlite3_value_dup(sqlite3_column_value(st, nyckel[i]));
                }
            }
            sqlite3_reset(st);
            n += rader;
            if (rader < Omgang) break;
        }
        for (sqlite3_value *v : varden) sqlite3_value_free(v);
        if (n != AntalTidskrifter) state.SkipWithError("not every journal");
    }
}

// ------------------------ 2. showing one journal with 500 arrivals and its tabs

std::unique_ptr<TfmRegAnKom> ankomstFonster;

TfmRegAnKom &AnkomstFonster()
{
    if (!ankomstFonster) {
        ankomstFonster = std::make_unique<TfmRegAnKom>();
        ankomstFonster->show();
        QCoreApplication::processEvents();
    }
    return *ankomstFonster;
}

// The window itself opened (its own list of 10,000 journals, the first journal shown).
void OppnaAnkomstfonster(benchmark::State &state)
{
    for (auto _ : state) {
        auto fm = std::make_unique<TfmRegAnKom>();
        fm->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (Listrader(fm->sgLista) != AntalTidskrifter) state.SkipWithError("list does not hold every journal");
        fm.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    KollaRutor(state);
}

// The last journal of the list picked with the navigator: its record, its
// arrival list, the arrival grid, the persons tab, remarks and the other tabs.
void VisaTidskrift(benchmark::State &state)
{
    TfmRegAnKom &fm = AnkomstFonster();
    bool kollad = false;
    for (auto _ : state) {
        fm.tbuttonClick(fm.tbLast);
        QCoreApplication::processEvents();
        if (!kollad) {
            kollad = true;
            if (fm.tsId() != MattId) state.SkipWithError("not the measured journal");
            if (fm.ankomster().size() != MattRader) state.SkipWithError("arrival list is not 512 items");
            if (fm.aktuellRad() != MattAnkomna) state.SkipWithError("next expected issue not current");
            if (fm.sgPsLista->rader() < MattLasare) state.SkipWithError("persons tab not filled");
            if (fm.meAnm->toPlainText().count(u'\n') != 2) state.SkipWithError("remarks not shown");
            state.counters["persons_tab_rows"] = fm.sgPsLista->rader() - 1;
        }
    }
    KollaRutor(state);
}

TPost MattTidskrift()
{
    TPost p;
    if (!SokPost(1, 0, MattId, p)) Avbryt("measured journal missing");
    return p;
}

void LaddaLista(benchmark::State &state)
{
    const TPost tidskrift = MattTidskrift();
    QStringList lista;
    for (auto _ : state) {
        AktuellPost = tidskrift;
        const int sist = LaddaAnkomstlista(MattId, lista);
        if (sist != MattAnkomna - 1 || lista.size() != MattRader) state.SkipWithError("not the stored list");
    }
}

const std::string AnkomstSql = "SELECT rowid, * FROM \"TSANKOM\" WHERE \"TsId\" = ? ORDER BY \"TsId\", \"RadNr\", rowid";

void RaLaddaLista(benchmark::State &state)
{
    sqlite3_stmt *st = M->tabell(12).sats(AnkomstSql);
    const std::string id = U8(MattId);
    for (auto _ : state) {
        BindText(st, 1, id);
        if (Stega(st) != MattRader) state.SkipWithError("not every row");
    }
}

const std::string AnkomstForsta =
    "SELECT rowid, * FROM \"TSANKOM\" WHERE \"TsId\" = ? ORDER BY \"TsId\", \"RadNr\", rowid LIMIT 1";
// The engine's next-row step on the primary index: it seeks on the row value.
const std::string AnkomstNasta =
    "SELECT rowid, * FROM \"TSANKOM\" WHERE (\"TsId\", \"RadNr\", rowid) > (?1, ?2, ?3) "
    "ORDER BY \"TsId\", \"RadNr\", rowid LIMIT 1";

// The journal's 512 rows walked the engine's way on raw statements.
void RaVandraAnkomster(benchmark::State &state, bool transaktion)
{
    RaAnslutning &ank = M->tabell(12);
    sqlite3_stmt *forsta = ank.sats(AnkomstForsta);
    sqlite3_stmt *nasta = ank.sats(AnkomstNasta);
    const std::string id = U8(MattId);
    const auto inom = [&id](sqlite3_stmt *st) {
        return id == reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
    };
    for (auto _ : state) {
        BindText(forsta, 1, id);
        if (RaNyckelvandring(ank, forsta, nasta, {1, 2, 0}, transaktion, inom) != MattRader)
            state.SkipWithError("not every row");
    }
}

// Every row the window shows of the journal, each read once: its record, its
// arrival rows, its circulation, direct and return rows with their persons,
// its remarks.
void RaVisaTidskrift(benchmark::State &state)
{
    sqlite3_stmt *ts = M->tabell(1).sats("SELECT rowid, * FROM \"TSREG\" WHERE \"TsId\" = ? LIMIT 1");
    sqlite3_stmt *ank = M->tabell(12).sats(AnkomstSql);
    sqlite3_stmt *cirk =
        M->tabell(10).sats("SELECT rowid, * FROM \"PSTSCIRK\" WHERE \"TsId\" = ? ORDER BY \"TsId\", \"PsId\", rowid");
    sqlite3_stmt *dir = M->tabell(11).sats(
        "SELECT rowid, * FROM \"PSTSDIR\" WHERE \"TsId\" = ? ORDER BY \"TsId\", \"PsId\", \"Typ\", rowid");
    sqlite3_stmt *retur =
        M->tabell(9).sats("SELECT rowid, * FROM \"TSRETUR\" WHERE \"TsId\" = ? ORDER BY \"TsId\", \"ExNr\", rowid");
    sqlite3_stmt *anm =
        M->tabell(8).sats("SELECT rowid, * FROM \"TSANM\" WHERE \"TsId\" = ? ORDER BY \"TsId\", \"RadNr\", rowid");
    sqlite3_stmt *person = M->tabell(2).sats("SELECT rowid, * FROM \"PSREG\" WHERE \"PsId\" = ? LIMIT 1");
    const auto las = [person](int kolumn) {
        return [person, kolumn](sqlite3_stmt *rad) {
            sqlite3_bind_text(person, 1, reinterpret_cast<const char *>(sqlite3_column_text(rad, kolumn)),
                              sqlite3_column_bytes(rad, kolumn), SQLITE_TRANSIENT);
            Stega(person);
        };
    };
    const std::string id = U8(MattId);
    for (auto _ : state) {
        BindText(ts, 1, id);
        int n = Stega(ts);
        BindText(ank, 1, id);
        n += Stega(ank);
        BindText(cirk, 1, id);
        n += Stega(cirk, las(1));
        BindText(dir, 1, id);
        n += Stega(dir, las(1));
        BindText(retur, 1, id);
        n += Stega(retur, las(3));
        BindText(anm, 1, id);
        n += Stega(anm);
        if (n != 1 + MattRader + MattLasare + 4 + MattListor + 3) state.SkipWithError("rows missing");
    }
}

// -------------------------------------------------------- 3. one arrival save

// Puts the next expected issue back as it was and drops the day's arrival row.
void Aterstall()
{
    RaAnslutning &ank = M->tabell(12);
    sqlite3_stmt *st = ank.sats("UPDATE \"TSANKOM\" SET \"AnkDatum\" = '', \"ExAnkomna\" = '0' "
                                "WHERE \"TsId\" = ? AND \"RadNr\" = ?");
    BindText(st, 1, U8(MattId));
    sqlite3_bind_int(st, 2, MattAnkomna + 1);
    Skriv(ank.db(), st);
    RaAnslutning &dag = M->tabell(23);
    sqlite3_stmt *bort = dag.sats("DELETE FROM \"dagankom\"");
    Skriv(dag.db(), bort);
}

QString RadensDatum()
{
    TPost p;
    if (!SokPost(12, 0, Nyckel(MattId, QString::number(MattAnkomna + 1)), p)) return "(missing)";
    return p[6];
}

void SparaAnkomst(benchmark::State &state, bool flera)
{
    const TPost tidskrift = MattTidskrift();
    const int cirkEx = CirkulerandeEx(tidskrift);
    FleraArbetsstationer(flera);
    Aterstall();
    QStringList lista;
    bool kollad = false;
    for (auto _ : state) {
        state.PauseTiming();
        AktuellPost = tidskrift;
        const int nasta = LaddaAnkomstlista(MattId, lista) + 1;
        state.ResumeTiming();
        if (!MarkeraAnkommen(lista, nasta)) state.SkipWithError("issue already arrived");
        LagraAnkomster(MattId, lista, cirkEx);
        state.PauseTiming();
        if (!kollad) {
            kollad = true;
            if (nasta != MattAnkomna) state.SkipWithError("not the next expected issue");
            if (RadensDatum() != DagensDatum()) state.SkipWithError("arrival not stored");
            TPost dag;
            if (!SokPost(23, 0, Nyckel(DagensDatum(), MattId, "H"), dag)) state.SkipWithError("no day arrival row");
            if (flera && (QFile::exists(SparrfilNamn(12)) || QFile::exists(SparrfilNamn(23))))
                state.SkipWithError("lock file left");
        }
        Aterstall();
        state.ResumeTiming();
    }
    FleraArbetsstationer(false);
    QFile::remove(CirkBestFil());
    KollaRutor(state);
}

// The writes a save needs, each in its own transaction: the arrival row, the
// day's arrival row, the queue line appended; with `sparr` each table write
// inside its lock file.
void RaSparaAnkomst(benchmark::State &state, bool sparr)
{
    RaAnslutning &ank = M->tabell(12);
    RaAnslutning &dag = M->tabell(23);
    sqlite3_stmt *uppdatera = ank.sats("UPDATE \"TSANKOM\" SET \"AnkDatum\" = ?, \"ExAnkomna\" = ? "
                                       "WHERE \"TsId\" = ? AND \"RadNr\" = ?");
    sqlite3_stmt *infoga = dag.sats("INSERT INTO \"dagankom\" VALUES (?, ?, ?)");
    const std::string id = U8(MattId), datum = U8(DagensDatum());
    const QByteArray ko = CirkBestFil().toLocal8Bit();
    const QByteArray sparr12 = SparrfilNamn(12).toLocal8Bit(), sparr23 = SparrfilNamn(23).toLocal8Bit();
    TAnkomstPost post;
    post.Volym = "2026";
    post.Nummer = "1";
    post.AnkDatum = DagensDatum();
    post.ExAnkomna = "2";
    post.ExAnkomnaLaddade = "0";
    const std::string korad = U8(CirkBestRad(MattId, post, MattListor)) + "\r\n";
    Aterstall();
    for (auto _ : state) {
        if (sparr) TaRaSparr(sparr12);
        BindText(uppdatera, 1, datum);
        BindText(uppdatera, 2, "2");
        BindText(uppdatera, 3, id);
        sqlite3_bind_int(uppdatera, 4, MattAnkomna + 1);
        Skriv(ank.db(), uppdatera);
        if (sparr) SlappRaSparr(sparr12);
        if (sparr) TaRaSparr(sparr23);
        BindText(infoga, 1, datum);
        BindText(infoga, 2, id);
        BindText(infoga, 3, "H");
        Skriv(dag.db(), infoga);
        if (sparr) SlappRaSparr(sparr23);
        const int fd = ::open(ko.constData(), O_WRONLY | O_APPEND | O_CREAT, 0644);
        if (fd < 0 || ::write(fd, korad.data(), korad.size()) != ssize_t(korad.size())) Avbryt("queue file");
        ::close(fd);
        state.PauseTiming();
        Aterstall();
        state.ResumeTiming();
    }
    QFile::remove(CirkBestFil());
}

// --------------------------------------------------------------- the summary

constexpr double MalMs = 100;
constexpr double MalKvot = 3;

struct Jamforelse {
    std::string vad, motor, ra;
    bool mal;  // false: shown for information
};

std::vector<Jamforelse> &Jamforelser()
{
    static std::vector<Jamforelse> j;
    return j;
}

void Registrera(const std::string &namn, std::function<void(benchmark::State &)> f, int iterationer)
{
    benchmark::RegisterBenchmark(namn.c_str(), [f](benchmark::State &s) { f(s); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(iterationer);
}

void RegistreraAlla()
{
    Registrera("Register/open/engine", OppnaRegister<TfmRegTs>, 5);
    Registrera("Register/open-base/engine", OppnaRegister<TsRegister>, 5);
    Registrera("Register/open/raw", RaOppnaRegister, 20);
    Registrera("Register/open/raw-allcolumns", RaOppnaRegisterAllaKolumner, 20);
    Registrera("Register/list/engine", FyllRegisterlista, 5);
    Registrera("Register/walk/engine", VandraTitel, 5);
    Registrera("Register/walk/raw-keyed", [](auto &s) { RaVandraTitel(s, false); }, 3);
    Registrera("Register/walk/raw-keyed-in-transaction", [](auto &s) { RaVandraTitel(s, true); }, 3);
    Registrera("Register/walk/raw-batches", RaVandraTitelOmgangar, 20);
    Registrera("Register/open-empty/engine", OppnaTomtRegister, 5);
    Registrera("Arrival/openwindow/engine", OppnaAnkomstfonster, 5);
    Registrera("Arrival/showjournal/engine", VisaTidskrift, 20);
    Registrera("Arrival/showjournal/raw", RaVisaTidskrift, 100);
    Registrera("Arrival/LaddaAnkomstlista/engine", LaddaLista, 30);
    Registrera("Arrival/LaddaAnkomstlista/raw", RaLaddaLista, 100);
    Registrera("Arrival/walk/raw-keyed", [](auto &s) { RaVandraAnkomster(s, false); }, 30);
    Registrera("Arrival/walk/raw-keyed-in-transaction", [](auto &s) { RaVandraAnkomster(s, true); }, 30);
    Registrera("Save/singleuser/engine", [](auto &s) { SparaAnkomst(s, false); }, 30);
    Registrera("Save/multiuser/engine", [](auto &s) { SparaAnkomst(s, true); }, 30);
    Registrera("Save/raw", [](auto &s) { RaSparaAnkomst(s, false); }, 30);
    Registrera("Save/raw+lockfiles", [](auto &s) { RaSparaAnkomst(s, true); }, 30);

    Jamforelser() = {
        {"opening the journal register TfmRegTs (10,000 journals, first record)", "Register/open/engine",
         "Register/open/raw", true},
        {"  the shared base TfmRegister with a minimal journal subclass", "Register/open-base/engine",
         "Register/open/raw", false},
        {"  raw: every column of every journal in name order", "Register/open/raw-allcolumns",
         "Register/open/raw", false},
        {"  its search list alone (VisaRegisterlista)", "Register/list/engine", "Register/open/raw", false},
        {"  the engine walk alone (ForstaPost + 9,999 NastaPost, ixTitel)", "Register/walk/engine",
         "Register/open/raw", false},
        {"  raw keyed walk, engine SQL, a statement per step", "Register/walk/raw-keyed", "Register/open/raw",
         false},
        {"  raw keyed walk, engine SQL, all steps in one read transaction", "Register/walk/raw-keyed-in-transaction",
         "Register/open/raw", false},
        {"  raw keyed walk, engine SQL with LIMIT 200: 50 statements", "Register/walk/raw-batches",
         "Register/open/raw", false},
        {"  the window alone: TfmRegTs opened on an empty register", "Register/open-empty/engine",
         "Register/open/raw", false},
        {"opening the arrival window (its own list, first journal)", "Arrival/openwindow/engine",
         "Register/open/raw", false},
        {"showing one journal with 500 arrivals and its tabs", "Arrival/showjournal/engine",
         "Arrival/showjournal/raw", true},
        {"  LaddaAnkomstlista alone (512 rows)", "Arrival/LaddaAnkomstlista/engine",
         "Arrival/LaddaAnkomstlista/raw", false},
        {"  raw keyed walk of the 512 rows, engine SQL, a statement per step", "Arrival/walk/raw-keyed",
         "Arrival/LaddaAnkomstlista/raw", false},
        {"  raw keyed walk, engine SQL, all steps in one read transaction", "Arrival/walk/raw-keyed-in-transaction",
         "Arrival/LaddaAnkomstlista/raw", false},
        {"one arrival save, single-user", "Save/singleuser/engine", "Save/raw", true},
        {"one arrival save, multi-user", "Save/multiuser/engine", "Save/raw", true},
        {"  multi-user vs raw writes inside the same lock-file calls", "Save/multiuser/engine",
         "Save/raw+lockfiles", false},
    };
}

void SkrivSammanfattning(const Samlare &s)
{
    std::printf("\n%-66s %10s %9s %7s %11s %s\n", "operation (real time per iteration, median)", "engine ms", "raw ms",
                "ratio", "goal", "met");
    for (const Jamforelse &j : Jamforelser()) {
        const auto m = s.tider.find(j.motor), r = s.tider.find(j.ra);
        if (m == s.tider.end() || r == s.tider.end()) continue;
        const double motor = m->second.real * 1e3, ra = r->second.real * 1e3, kvot = motor / ra;
        const char *uppfyllt = !j.mal ? "-" : motor <= MalMs && kvot <= MalKvot ? "yes"
                                        : motor <= MalMs                         ? "no (ratio)"
                                        : kvot <= MalKvot                        ? "no (100 ms)"
                                                                                 : "no (both)";
        std::printf("%-66s %10.2f %9.2f %6.2fx %11s %s\n", j.vad.c_str(), motor, ra, kvot,
                    j.mal ? "100 ms, 3x" : "-", uppfyllt);
    }
    std::printf("\nplan of the engine's next-row step on TSANKOM: %s\n", M->tabell(12).plan(AnkomstNasta).c_str());
    std::printf("plan of the engine's next-row step on ixTitel: %s\n", M->tabell(1).plan(TsRegNasta).c_str());
    std::printf("plan of a batch of 200 on ixTitel:             %s\n",
                M->tabell(1).plan(TsRegEfter + " LIMIT 200").c_str());
    std::printf("plan of every column in name order:            %s\n",
                M->tabell(1).plan("SELECT rowid, * FROM \"TSREG\"" + NamnOrdning).c_str());
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qargc = 1;
    QApplication app(qargc, argv);
    // Medians of interleaved repetitions, so that load elsewhere on the
    // machine falls on both sides of a ratio; flags given on the command line win.
    if (!StartaBenchmark(argc, argv,
                         {"--benchmark_repetitions=5", "--benchmark_enable_random_interleaving=true"}))
        return 1;
    std::fprintf(stderr, "building tables (10,000 journals, 50,000 persons, 2,000,312 arrival rows)...\n");
    if (!ByggMiljo()) Avbryt("no temporary directory");
    RegistreraAlla();
    Samlare samlare;
    benchmark::RunSpecifiedBenchmarks(&samlare);
    SkrivSammanfattning(samlare);
    ankomstFonster.reset();
    RivMiljo();
    benchmark::Shutdown();
    return 0;
}

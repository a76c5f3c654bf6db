/*
 * Tests the journal register window TfmRegTs against the tables it reads and writes. Each test
 * starts from a fresh TestInstallation (init) and seeds rows through the fixture helpers
 * (LaggTill, Register, FyllKaskad). It then opens the window with Oppna, which optionally reads
 * one record by key, drives its buttons and grids, saves with Lagra, and compares the pipe-joined
 * rows that TabellRader returns. Pick lists are answered by a Val object, which installs the
 * global dialog handler, and message boxes are recorded in the MeddelandeLogg, whose svar list
 * supplies their answers. The two-workstation tests run a helper process as a second station, and
 * cleanup resets the window, every hook and the global state so no test sees another's.
 */
#include "core/data/dbanrop.h"
#include "core/data/kopplade.h"
#include "core/links/lankrader.h"
#include "core/formkit/formstil.h"
#include "core/formkit/funkkomp.h"
#include "core/print/funkprn.h"
#include "core/forms/tfmprtscr.h"
#include "core/settings/deffiler.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "registers/tfmreglista.h"
#include "registers/tfmregts.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTableWidget>
#include <QStyleFactory>
#include <QToolButton>
#include <QtTest>

namespace {

// The text an empty web-address slot shows; saving it, in any letter case, stores no address row.
const QString Std = QStringLiteral("http://www.");

// Journal fields 3-6 are slots 1-4 of the factory map (volumes per year,
// issues per volume, expected copies, circulating copies), 8 the price, 9 the
// renewal month.
void LaggTillTidskrift(const QString &id, const QString &titel, const QString &cirk = "2")
{
    // F6 defaults to "2" circulating copies, and the return-route grid gets one slot per copy, so
    // callers pass `cirk` to size that grid.
    LaggTill(Tidskrift{.TsId = id, .Titel = titel, .F3 = "1", .F4 = "12", .F5 = "2", .F6 = cirk, .F8 = "100",
                       .F9 = "1"});
}

// Person fields 3 and 5 are person slots 1 (room) and 3 (unit).
void LaggTillPerson(const QString &id, const QString &namn, const QString &rum = {}, const QString &enhet = {})
{
    // Room and unit default to empty, for tests that never show them.
    LaggTill(Person{.PsId = id, .Namn = namn, .F3 = rum, .F5 = enhet});
}

// The shared register: persons P1 and P2, suppliers L1 and L2 and subjects A1 and A2, which are
// the ids the pick scripts name.
void Register()
{
    LaggTillPerson("P1", "Anna Andersson", "A12", "Kemi");
    LaggTillPerson("P2", "Bertil Berg", "B7", "Fysik");
    LaggTill(Leverantor{.LvId = "L1", .Namn = "Leverantören AB"});
    LaggTill(Leverantor{.LvId = "L2", .Namn = "Andra AB"});
    LaggTill(Amne{.AmKod = "A1", .Namn = "Astronomi"});
    LaggTill(Amne{.AmKod = "A2", .Namn = "Biologi"});
}

// Takes the list by value and sorts the copy, so comparisons ignore the order in which a table
// returns its rows.
QStringList Sorterad(QStringList rader)
{
    rader.sort();
    return rader;
}

// The rows of a table that belong to journal `id` by field `falt`.
QStringList RaderFor(int tabell, int falt, const QString &id)
{
    // Field numbers are 1-based, hence `falt - 1`; value() gives an empty string for a row that is
    // too short, so such a row never matches a non-empty id. For example, "5|A1" with field 1
    // yields "5".
    QStringList ut;
    for (const QString &r : TabellRader(tabell))
        if (r.split('|').value(falt - 1) == id) ut << r;
    return ut;
}

QString Streck(const QString &t)
{
    // Pads to 100 characters with '-', the shape of the section rows on the person tab: "Lista 1"
    // becomes the text followed by 93 dashes.
    return t.leftJustified(100, '-');
}

// Answers the pick list while it lives: each showing takes the next id of
// the script and chooses its row, or closes without a choice for "".
class Val {
public:
    // The handler is global, so only one Val may live at a time; the script is consumed one id per
    // showing.
    explicit Val(QStringList ider) : m_ider(std::move(ider))
    {
        SattDialogKorare([this](QDialog &d) {
            // Any dialog that is not the pick list is rejected, so other dialogs opened meanwhile
            // do not consume the script.
            auto *f = qobject_cast<TfmRegLista *>(&d);
            if (!f) return int(QDialog::Rejected);
            rubriker << f->windowTitle();
            // Row 0 is the header, so cell (0, 1) is the id in column 0 of the first offered row.
            forsta << f->sgLista->cell(0, 1);
            // Once the script runs out, the id is empty and the list is closed without a choice.
            const QString id = m_ider.isEmpty() ? QString() : m_ider.takeFirst();
            // The scan starts at row 1 to skip the header and is skipped entirely for an empty id.
            for (int r = 1; !id.isEmpty() && r < f->sgLista->rader(); ++r) {
                if (f->sgLista->cell(0, r) != id) continue;
                // Selects the whole row, column 0 through the last, before pressing choose, so the
                // dialog returns that row.
                f->sgLista->markera(GridRadRect(r, r, 0, f->sgLista->kolumner()));
                f->bnValjClick();
                return f->result();
            }
            // Reached for "" or for an id the list does not offer: close leaves the window's data
            // unchanged.
            f->bnStangClick();
            return f->result();
        });
    }
    // Clears the handler so no later dialog in the test calls into a destroyed Val.
    ~Val() { SattDialogKorare({}); }
    // One entry per showing, in order, so a test can check which list each button opened.
    QStringList rubriker;
    QStringList forsta;  // the first row's id as offered

private:
    QStringList m_ider;
};

// Tables that hold a journal id and the field that holds it.
struct IdFalt {
    // `falt` is the 1-based field number of the journal id in `tabell`.
    int tabell, falt;
};
// Every table that follows a journal's id, 17 in all. The journal table itself and the
// table-of-contents lines are checked on their own by the tests.
const QList<IdFalt> IdFalten = {
    {tbGaReg, fGaReg::TsId},       {tbTsAmne, fTsAmne::TsId},     {tbTsLev, fTsLev::TsId},
    {tbTsAnm, fTsAnm::TsId},       {tbRetur, fRetur::TsId},       {tbPsTsCirk, fPsTsCirk::TsId},
    {tbPsTsDir, fPsTsDir::TsId},   {tbAnKom, fAnKom::TsId},       {tbTsLan, fTsLan::TsId},
    {tbPrelRekl, fPrelRekl::TsId}, {tbRekl, fRekl::TsId},         {tbReklData, fReklData::TsId},
    {tbAnsvar, fAnsvar::TsId},     {tbURL, fURL::Id},             {tbDagAnkom, fDagAnkom::TsId},
    {tbTocInfo, fTocInfo::TsId},   {tbBestall, fBestall::TsId}};

bool ArTidskriftsrad(int tabell, const QStringList &f, int falt, const QString &id)
{
    // The web-address table keys several owners by the same id field; only rows whose owner is
    // "TS" belong to a journal. This keeps a person's address with id "5" out of the match.
    return f.value(falt - 1) == id && (tabell != tbURL || f.value(fURL::Agare - 1) == "TS");
}

// The rows as they are expected after journal `fran` became `till`; an
// empty `till` is a deletion (orders keep their row with the id cleared).
QStringList Efter(int tabell, int falt, const QStringList &rader, const QString &fran, const QString &till)
{
    // Builds the expected table after a rename or deletion from the rows taken before it, so the
    // tests need no per-table expectations.
    QStringList ut;
    for (const QString &r : rader) {
        QStringList f = r.split('|');
        if (ArTidskriftsrad(tabell, f, falt, fran)) {
            // A deletion drops the journal's rows from each table except orders, which fall
            // through and get their id cleared on the next line.
            if (till.isEmpty() && tabell != tbBestall) continue;
            // For a rename, "5|A1" becomes "7|A1"; for an order under deletion, the id field
            // becomes empty.
            f[falt - 1] = till;
        }
        ut << f.join('|');
    }
    // Sorted, because a moved key can change the order in which a table returns its rows.
    return Sorterad(ut);
}

// Journal 5 with a row in every table that follows it, journal 50 beside it
// (its id begins with 5) and a person whose id is "5".
void FyllKaskad()
{
    // Journal 50 and person 5 sit beside journal 5, so a match on an id prefix or on the wrong
    // owner would move or delete rows it must not.
    Register();
    LaggTillTidskrift("5", "Femte");
    LaggTillTidskrift("50", "Femtionde");
    LaggTillPerson("5", "Fem Person");
    LaggTill(Argang{.TsId = "5", .Ar = "2020"});
    LaggTill(Argang{.TsId = "5", .Ar = "2021"});
    LaggTill(Argang{.TsId = "50", .Ar = "2020"});
    LaggTill(TidskriftsAmne{.TsId = "5", .AmKod = "A1"});
    LaggTill(TidskriftsAmne{.TsId = "5", .AmKod = "A2"});
    LaggTill(TidskriftsAmne{.TsId = "50", .AmKod = "A1"});
    LaggTill(TidskriftsLeverantor{.TsId = "5", .LvId = "L1"});
    LaggTill(TidskriftsLeverantor{.TsId = "50", .LvId = "L2"});
    LaggTill(Anmarkningsrad{.TsId = "5", .RadNr = "1", .RadText = "Första"});
    LaggTill(Anmarkningsrad{.TsId = "5", .RadNr = "2", .RadText = "Andra"});
    LaggTill(Anmarkningsrad{.TsId = "50", .RadNr = "1", .RadText = "Annan"});
    LaggTill(Retur{.TsId = "5", .ExNr = "1", .Mottagare = "P1"});
    LaggTill(Retur{.TsId = "5", .ExNr = "2", .Mottagare = "*2"});
    LaggTill(Retur{.TsId = "50", .ExNr = "1", .Mottagare = "P2"});
    // Of the three circulation rows, only the first is journal 5's; the last has person "5" on
    // journal 50.
    LaggTill(Cirkulation{.PsId = "P1", .TsId = "5", .ListNr = "1", .Position = "1"});
    LaggTill(Cirkulation{.PsId = "P2", .TsId = "50", .ListNr = "1", .Position = "1"});
    LaggTill(Cirkulation{.PsId = "5", .TsId = "50", .ListNr = "1", .Position = "2"});
    LaggTill(Direktexemplar{.PsId = "P2", .TsId = "5", .Typ = "DB", .Antal = "2"});
    LaggTill(Direktexemplar{.PsId = "P1", .TsId = "50", .Typ = "DI", .Antal = "1"});
    // The TocId ties this arrival to the table-of-contents record with the same id further down.
    LaggTill(Ankomst{.TsId = "5", .RadNr = "1", .Ar = "2024", .Volym = "1", .Nummer = "1", .AnkDatum = "20240105",
                     .VolPerAr = "1", .NrPerVol = "12", .ExForvantade = "2", .ExAnkomna = "2", .ExRetur = "0",
                     .Status = "0", .TocId = "20240110120000"});
    LaggTill(Ankomst{.TsId = "5", .RadNr = "2", .Ar = "2024", .Volym = "1", .Nummer = "2", .VolPerAr = "1",
                     .NrPerVol = "12", .ExForvantade = "2", .ExAnkomna = "0", .ExRetur = "0", .Status = "2"});
    LaggTill(Ankomst{.TsId = "50", .RadNr = "1", .Ar = "2024", .Volym = "1", .Nummer = "1", .AnkDatum = "20240105",
                     .VolPerAr = "1", .NrPerVol = "12", .ExForvantade = "2", .ExAnkomna = "2", .ExRetur = "0",
                     .Status = "0"});
    LaggTill(Utlan{.TsId = "5", .PsId = "P1", .Hanvisning = "1:1", .LanTid = "20240106100000", .ForfDatum = "20240206",
                   .AntalKrav = "0", .Aterlamnad = "0"});
    LaggTill(Utlan{.TsId = "50", .PsId = "P1", .Hanvisning = "1:1", .LanTid = "20240106100000", .ForfDatum = "20240206",
                   .AntalKrav = "0", .Aterlamnad = "0"});
    LaggTill(PrelReklamation{.LopNr = "1", .LvId = "L1", .TsId = "5", .Hanvisning = "1:2", .Exemplar = "0/2",
                             .MallNr = "1"});
    LaggTill(PrelReklamation{.LopNr = "2", .LvId = "L2", .TsId = "50", .Hanvisning = "1:2", .Exemplar = "0/2",
                             .MallNr = "1"});
    LaggTill(Reklamation{.TsId = "5", .Hanvisning = "1:2", .LvId = "L1", .Status = "1", .ReklDatum = "20240301"});
    LaggTill(Reklamation{.TsId = "50", .Hanvisning = "1:2", .LvId = "L2", .Status = "1", .ReklDatum = "20240301"});
    LaggTill(Reklamationsrad{.TsId = "5", .Hanvisning = "1:2", .RadNr = "1", .RadText = "Krav rad"});
    LaggTill(Reklamationsrad{.TsId = "5", .Hanvisning = "1:2", .RadNr = "2", .RadText = "Krav rad 2"});
    LaggTill(Reklamationsrad{.TsId = "50", .Hanvisning = "1:2", .RadNr = "1", .RadText = "Krav rad"});
    LaggTill(Ansvarig{.TsId = "5", .SekvNr = "1", .PsId = "P1"});
    LaggTill(Ansvarig{.TsId = "5", .SekvNr = "2", .PsId = "P2"});
    LaggTill(Ansvarig{.TsId = "50", .SekvNr = "1", .PsId = "P2"});
    LaggTill(Url{.Agare = "TS", .Id = "5", .Typ = "U", .Nr = "1", .Adress = "http://www.a.se"});
    LaggTill(Url{.Agare = "TS", .Id = "5", .Typ = "U", .Nr = "3", .Adress = "http://www.c.se"});
    LaggTill(Url{.Agare = "TS", .Id = "50", .Typ = "U", .Nr = "1", .Adress = "http://www.b.se"});
    // A person-owned address with id "5": renames and deletions of journal 5 must leave it in
    // place.
    LaggTill(Url{.Agare = "PS", .Id = "5", .Typ = "M", .Nr = "1", .Adress = "fem@exempel.se"});
    LaggTill(DagAnkomst{.Datum = "20240105", .TsId = "5", .Typ = "H"});
    LaggTill(DagAnkomst{.Datum = "20240105", .TsId = "5", .Typ = "IH"});
    LaggTill(DagAnkomst{.Datum = "20240105", .TsId = "50", .Typ = "H"});
    LaggTill(DagAnkomst{.Datum = "20240106", .TsId = "5", .Typ = "H"});
    // Two table-of-contents records, one per journal; their lines below make three lines in all.
    LaggTill(Innehall{.Id = "20240110120000", .Hanvisning = "1/1", .PublFrom = "20240110", .PublTom = "20240120",
                      .TsId = "5", .Typ = "3", .Nummer = "0"});
    LaggTill(Innehall{.Id = "20240111120000", .Hanvisning = "1/1", .PublFrom = "20240111", .PublTom = "20240121",
                      .TsId = "50", .Typ = "1", .Nummer = "0"});
    LaggTill(Innehallsrad{.Id = "20240110120000", .RadNr = "1", .RadText = "Innehåll ett"});
    LaggTill(Innehallsrad{.Id = "20240110120000", .RadNr = "2", .RadText = "Innehåll två"});
    LaggTill(Innehallsrad{.Id = "20240111120000", .RadNr = "1", .RadText = "http://www.toc.se"});
    // Orders: on deletion they keep their row with the journal id cleared rather than going away.
    LaggTill(Bestallning{.Id = "20240101100000", .Titel = "Femte", .LvId = "L1", .TsId = "5"});
    LaggTill(Bestallning{.Id = "20240102100000", .Titel = "Femtionde", .LvId = "L2", .TsId = "50"});
}

// Joins the parts of a compound key handed to the helper process, as in the remark key "1" Sep
// "1".
const QChar Sep(1);

// A second workstation (number 2) makes one change to a table under its lock.
QByteArray AnnanArbetsstation(const QStringList &argument)
{
    // The helper runs as workstation 2 on the same global directory and applies the change given
    // in `argument` under the table's lock.
    QProcess annan;
    annan.start(REGISTERHJALP, QStringList{HamtaKatalog(kgGlobala), "2"} + argument);
    // It prints "LAST" once it holds the lock. The 30-second wait covers process start-up, and a
    // failure returns a readable string so the QCOMPARE shows which step failed.
    if (!annan.waitForReadyRead(30000) || annan.readLine().trimmed() != "LAST") return "inget lås";
    // The newline lets the helper finish its change and exit.
    annan.write("\n");
    if (!VantaPaAvslut(annan, 30000)) return "inget svar";
    // The helper's last output; the tests expect "KLAR 1".
    return annan.readAllStandardOutput().trimmed();
}

// The change marks of the journal table and its link tables: a save that
// writes nothing leaves every one of them.
QList<QByteArray> Andringsmarken()
{
    // Taken before a save and again after it: equal lists show that the save wrote none of these
    // seven tables.
    QList<QByteArray> marken;
    for (int t : {tbTsReg, tbTsAnm, tbTsAmne, tbTsLev, tbRetur, tbAnsvar, tbURL}) marken << Andringsmarke(t);
    return marken;
}

}  // namespace

// One window per test, held in `fm`; the installation and message log live from init to cleanup.
class TestRegTs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void utseende();
    void skapaTidskrift();
    void leverantorByts();
    void amneTvaGanger();
    void valUtanResultat_data();
    void valUtanResultat();
    void taBortLank_data();
    void taBortLank();
    void tomLeverantorsradValjer();
    void anmarkningar_data();
    void anmarkningar();
    void returvag_data();
    void returvag();
    void webbadresser_data();
    void webbadresser();
    void lankraderOrorda();
    void tvaArbetsstationer_data();
    void tvaArbetsstationer();
    void bytId_data();
    void bytId();
    void bytIdKrock_data();
    void bytIdKrock();
    void bytIdUtanKrock();
    void taBort();
    void nyPostRensar();
    void ikonerHamtasEnGang();
    void rakningar();
    void personfliken();
    void ankomstfliken();
    void lanefliken();
    void ejTillganglig_data();
    void ejTillganglig();
    void cirkulationsredigering();
    void utlaning();
    void sokformular();
    void utskrift_data();
    void utskrift();
    void olasbarMallSagsEnGang();

private:
    // cleanup resets these in the order window, log, installation, so the window is destroyed
    // while both still exist.
    std::unique_ptr<TestInstallation> inst;
    std::unique_ptr<MeddelandeLogg> logg;
    std::unique_ptr<TfmRegTs> fm;

    // Replaces any earlier window, so references to the old one must not be used afterwards.
    TfmRegTs &Oppna(const QString &id = {});
};

void TestRegTs::initTestCase()
{
    // Limits printer selection to PDF for the whole run.
    SkrivarUrval = Skrivarurval::BaraPdf;
}

void TestRegTs::init()
{
    // A new installation per test, so every test starts from the same empty tables.
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    // The links must be loaded before any window opens.
    QVERIFY(LaddaKopplingar());
    // Created after the installation, so it records only the messages the test itself causes.
    logg = std::make_unique<MeddelandeLogg>();
}

void TestRegTs::cleanup()
{
    // The window goes first, so its destructor runs while the hooks, log and installation are
    // still there.
    fm.reset();
    // Hooks may capture locals of the finished test; clearing them stops later tests from calling
    // those lambdas.
    SattDialogKorare({});
    SattCirkulationsredigering({});
    SattTidskriftslan({});
    // Window-frame, search-value, list-order and link globals are put back to their start values,
    // because the window changes them and they outlive it.
    Fonsterram.lista.clear();
    Sokvarden.fill(QString());
    Listordning.fill(ixSekundar);
    KopplingTs = KopplingPs = KopplingLv = TKoppling{};
    logg.reset();
    inst.reset();
}

TfmRegTs &TestRegTs::Oppna(const QString &id)
{
    // The assignment destroys the previous window before the new one is in use.
    fm = std::make_unique<TfmRegTs>();
    fm->show();
    // With no id, the window opens blank; otherwise the key is set first because LaesPost reads
    // the record named by AktuellNyckel.
    if (!id.isEmpty()) {
        fm->AktuellNyckel = id;
        fm->LaesPost();
    }
    return *fm;
}

void TestRegTs::utseende()
{
    TfmRegTs &f = Oppna();
    QCOMPARE(f.objectName(), QString("fmRegTs"));
    QCOMPARE(f.windowTitle(), HamtaText(27));
    QStringList flikar;
    for (int i = 0; i < f.PageControl1->count(); ++i) flikar << f.PageControl1->tabText(i);
    QCOMPARE(flikar, QStringList({"Webbadresser", "Ämnen/Retur", "Personer", "Ankomster", "Utlån"}));

    // The template places the supplier, remark and responsible lists with their captions and the counts.
    TSkarmmall mall;
    // Screen template 1 of the journal table, the layout the window is built from.
    QVERIFY(LasSkrivSkarmmall(lsLas, tbTsReg, 1, mall));
    // Template coordinates are scaled by Skalfaktor, rounded, and shifted 40 pixels down; for
    // example, a Top of 10 at a scale of 1.5 becomes 15 + 40 = 55.
    const auto plats = [](const TMallfalt &e) {
        return QRect(int(std::lround(e.Left * Skalfaktor)), int(std::lround(e.Top * Skalfaktor)) + 40,
                     int(std::lround(e.Width * Skalfaktor)), int(std::lround(e.Height * Skalfaktor)));
    };
    // Fields 27, 29, 30 and 31 of the template place these four widgets.
    QCOMPARE(f.sgLev->geometry(), plats(mall.Falt[27]));
    QCOMPARE(f.meAnm->geometry(), plats(mall.Falt[29]));
    QCOMPARE(f.sgAnsvar->geometry(), plats(mall.Falt[30]));
    QCOMPARE(f.Edit31->geometry(), plats(mall.Falt[31]));
    for (QWidget *w : std::initializer_list<QWidget *>{f.sgLev, f.meAnm, f.sgAnsvar, f.sbLev, f.sbAnsvar, f.Edit31,
                                                        f.Edit32, f.Edit33, f.Label27, f.Label33})
        QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
    QCOMPARE(f.Label27->text(), mall.Etikett[27].Text);
    QCOMPARE(f.Label31->text(), mall.Etikett[31].Text);
    // The supplier pick button sits directly right of its grid, and the responsible pick button
    // level with its grid.
    QCOMPARE(f.sbLev->x(), f.sgLev->geometry().right() + 1);
    QCOMPARE(f.sbAnsvar->y(), f.sgAnsvar->y());

    QCOMPARE(f.sgAmne->item(0, 0)->text(), HamtaText(txAmnen));
    QCOMPARE(f.sgRetur->item(0, 1)->text(), HamtaText(txReturRubrik));
    // Row 0 of each tab grid is its header.
    QCOMPARE(f.sgPsLista->radCeller(0), QStringList({"Id-nr", "Namn", "Enhet", "Placering", "Markering"}));
    QCOMPARE(f.sgAnkomnaLista->radCeller(0),
             QStringList({"År", "Årgång", "Nummer", "Datum", "Ex.", "Status", "Bevakningsdatum", "Bevakning"}));
    QCOMPARE(f.sgLanare->radCeller(0), QStringList({"Nummer", "Låntagare", "Lånedatum", "Åter senast", "Väntelista",
                                                    "Krav", "Anmärkning"}));
    QCOMPARE(f.lbURL[1]->text(), HamtaText(txLeverantor));
    QCOMPARE(f.lbURL[5]->text(), HamtaText(528));

    QStringList meny;
    for (QAction *a : f.puSkrivUt->actions()) meny << a->objectName();
    // The print menu's actions, in this order.
    QCOMPARE(meny, QStringList({"mePsLista", "meAnkomst", "meLanare", "meSkarmKopia", "meSokLista"}));
    QCOMPARE(f.acByggCirkLista->shortcut(), QKeySequence("Ctrl+Y"));
    QCOMPARE(f.acLan->shortcut(), QKeySequence("Ctrl+U"));
    QVERIFY(f.findChild<QToolButton *>("bnByggCirkLista"));
    QVERIFY(f.findChild<QToolButton *>("bnUtlaning"));
    // Opening the window shows no message.
    QVERIFY(logg->rutor.isEmpty());
}

void TestRegTs::skapaTidskrift()
{
    Register();
    TfmRegTs &f = Oppna();
    // The new-record mode the window enters on "new".
    f.bnNyClick();
    QCOMPARE(f.Tag(), rlNyPost);
    const QStringList falt = {"5", "Femte", "1", "12", "2", "3", "", "100", "1"};
    // FaltKomponenter is indexed from 1, so field k takes falt[k - 1]; field 6 gets 3 copies,
    // which later gives the return route three slots, and field 7 stays empty.
    for (int k = 1; k <= falt.size(); ++k) f.FaltKomponenter[k]->setText(falt[k - 1]);
    {
        // Five picks in call order: supplier L1, subjects A2 then A1, responsible persons P1 then
        // P2.
        Val val({"L1", "A2", "A1", "P1", "P2"});
        f.sbLevClick();
        f.sbAmneClick();
        f.sbAmneClick();
        f.sbAnsvarClick();
        f.sbAnsvarClick();
        // Each button opened its own list, checked by title in call order.
        QCOMPARE(val.rubriker, QStringList({HamtaText(129), HamtaText(txAmnen), HamtaText(txAmnen), HamtaText(500),
                                            HamtaText(500)}));
    }
    f.meAnm->setPlainText("rad 1\n\nrad 3");
    // Slot 1 holds an address and slot 5 a non-web one, both stored; slot 2 holds the default and
    // slot 4 the default in capitals, so neither is stored.
    f.edURL[1]->setText("http://www.lev.se");
    f.edURL[2]->setText(Std);
    f.edURL[4]->setText("HTTP://WWW.");
    f.edURL[5]->setText("ftp://arkiv");
    QVERIFY(f.Lagra());
    // On failure, the joined message texts are printed.
    QVERIFY2(logg->rutor.isEmpty(), qPrintable(Texter(*logg).join('|')));

    QCOMPARE(TabellRader(tbTsLev), QStringList({"5|L1"}));
    // Stored in key order, not pick order.
    QCOMPARE(TabellRader(tbTsAmne), QStringList({"5|A1", "5|A2"}));
    QCOMPARE(TabellRader(tbTsAnm), QStringList({"5|1|rad 1", "5|3|rad 3"}));
    // Picked persons go in first: the last pick is row 0, sequence 1.
    QCOMPARE(TabellRader(tbAnsvar), QStringList({"5|1|P2", "5|2|P1"}));
    // Only slots 1 and 5 produce rows.
    QCOMPARE(TabellRader(tbURL), QStringList({"TS|5|U|1|http://www.lev.se", "TS|5|U|5|ftp://arkiv"}));
    // No return row is stored while every copy still has the default destination.
    QVERIFY(TabellRader(tbRetur).isEmpty());

    // Read back, the window shows what was stored; the return route has a slot per copy.
    Oppna("5");
    QCOMPARE(fm->AktuellNyckel, QString("5"));
    // The supplier grid shows its one supplier and a blank row after it.
    QCOMPARE(Kolumn(fm->sgLev, 0), QStringList({"Leverantören AB", ""}));
    QCOMPARE(Kolumn(fm->sgAmne, 0, 1), QStringList({"Astronomi", "Biologi"}));
    QCOMPARE(Kolumn(fm->sgAnsvar, 0), QStringList({"Bertil Berg", "Anna Andersson"}));
    QCOMPARE(fm->meAnm->toPlainText(), QString("rad 1\nrad 3"));
    QCOMPARE(fm->edURL[1]->text(), QString("http://www.lev.se"));
    QCOMPARE(fm->edURL[2]->text(), Std);
    // Three slots for the three copies, each showing the default destination text.
    QCOMPARE(Kolumn(fm->sgRetur, 1, 1), QStringList(3, HamtaText(160)));
    QCOMPARE(Kolumn(fm->sgRetur, 0, 1), QStringList({"1", "2", "3"}));

    {
        // Slot 2 is set through the pick button and slot 3 by double-click, which is done with the
        // subject/return tab current.
        Val val({"*2", "P1"});
        Markera(fm->sgRetur, 2);
        fm->sbReturClick();
        fm->PageControl1->setCurrentWidget(fm->tsAmne);
        DubbelKlicka(fm->sgRetur, 3);
        // Both showings offered "*1" as the first row.
        QCOMPARE(val.forsta, QStringList({"*1", "*1"}));
    }
    QVERIFY(fm->Andrad);
    // Slot 1 still shows the default, slot 2 the text for the picked destination, and slot 3 the
    // person's name.
    QCOMPARE(Kolumn(fm->sgRetur, 1, 1), QStringList({HamtaText(160), HamtaText(179), "Anna Andersson"}));
    QVERIFY(fm->Lagra());
    // Slot 1, left at the default, stores no row.
    QCOMPARE(TabellRader(tbRetur), QStringList({"5|2|*2", "5|3|P1"}));
    // The memo, left as it was shown, leaves the stored lines as they are.
    QCOMPARE(TabellRader(tbTsAnm), QStringList({"5|1|rad 1", "5|3|rad 3"}));
    QCOMPARE(TabellRader(tbTsAmne), QStringList({"5|A1", "5|A2"}));
    QVERIFY(logg->rutor.isEmpty());
}

void TestRegTs::leverantorByts()
{
    Register();
    LaggTillTidskrift("1", "Ett");
    LaggTill(TidskriftsLeverantor{.TsId = "1", .LvId = "L1"});
    TfmRegTs &f = Oppna("1");
    QCOMPARE(Kolumn(f.sgLev, 1), QStringList({"L1", ""}));
    {
        // The journal has a single supplier slot, so each pick replaces the last: L2, then L1,
        // then L2 again.
        Val val({"L2", "L1", "L2"});
        f.sbLevClick();
        QCOMPARE(Kolumn(f.sgLev, 1), QStringList({"L2", ""}));
        f.sbLevClick();
        f.sbLevClick();
    }
    QCOMPARE(Kolumn(f.sgLev, 0), QStringList({"Andra AB", ""}));
    QCOMPARE(Kolumn(f.sgLev, 1), QStringList({"L2", ""}));
    QVERIFY(f.Lagra());
    // One row, however many picks were made.
    QCOMPARE(TabellRader(tbTsLev), QStringList({"1|L2"}));
}

void TestRegTs::amneTvaGanger()
{
    Register();
    LaggTillTidskrift("1", "Ett");
    LaggTill(TidskriftsAmne{.TsId = "1", .AmKod = "A1"});
    TfmRegTs &f = Oppna("1");
    {
        // Each pick goes in at the top of the grid: [A1] becomes [A2, A1], then [A1, A2, A1], then
        // [A2, A1, A2, A1].
        Val val({"A2", "A1", "A2"});
        f.sbAmneClick();
        f.sbAmneClick();
        f.sbAmneClick();
    }
    QCOMPARE(Kolumn(f.sgAmne, 1, 1), QStringList({"A2", "A1", "A2", "A1"}));
    QVERIFY(f.Lagra());
    QVERIFY(logg->rutor.isEmpty());
    // Saving stores each subject once, in key order, and the grid is reloaded to match.
    QCOMPARE(TabellRader(tbTsAmne), QStringList({"1|A1", "1|A2"}));
    QCOMPARE(Kolumn(f.sgAmne, 1, 1), QStringList({"A1", "A2"}));
}

void TestRegTs::valUtanResultat_data()
{
    QTest::addColumn<QString>("knapp");
    QTest::addColumn<int>("rubrik");
    QTest::addColumn<QString>("forsta");
    // Columns: the pick button, the text number of the list's title, and the id the list offers
    // first.
    QTest::newRow("supplier") << "sbLev" << 129 << "L2";
    QTest::newRow("subject") << "sbAmne" << 680 << "A1";
    QTest::newRow("responsible") << "sbAnsvar" << 500 << "P1";
    QTest::newRow("return destination") << "sbRetur" << 325 << "*1";
}

void TestRegTs::valUtanResultat()
{
    QFETCH(QString, knapp);
    QFETCH(int, rubrik);
    QFETCH(QString, forsta);
    Register();
    LaggTillTidskrift("1", "Ett");
    LaggTill(TidskriftsLeverantor{.TsId = "1", .LvId = "L1"});
    LaggTill(TidskriftsAmne{.TsId = "1", .AmKod = "A1"});
    LaggTill(Ansvarig{.TsId = "1", .SekvNr = "1", .PsId = "P1"});
    TfmRegTs &f = Oppna("1");
    // A return slot is marked so the return button has a row to act on.
    Markera(f.sgRetur, 1);
    // A snapshot of every id column the four buttons could change.
    const QStringList fore = Kolumn(f.sgLev, 1) + Kolumn(f.sgAmne, 1) + Kolumn(f.sgAnsvar, 1) + Kolumn(f.sgRetur, 2);
    // The script's only answer closes the list without a choice.
    Val val({""});
    Klicka(f, knapp);
    QCOMPARE(val.rubriker, QStringList{HamtaText(rubrik)});
    QCOMPARE(val.forsta, QStringList{forsta});
    QCOMPARE(Kolumn(f.sgLev, 1) + Kolumn(f.sgAmne, 1) + Kolumn(f.sgAnsvar, 1) + Kolumn(f.sgRetur, 2), fore);
    // A pick list closed without a choice does not mark the record as changed.
    QVERIFY(!f.Andrad);
}

void TestRegTs::taBortLank_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("rad");
    QTest::addColumn<int>("svar");
    QTest::addColumn<int>("tabell");
    QTest::addColumn<QStringList>("kvar");
    // Columns: the grid, the row double-clicked, the answer given, the table, and the rows it
    // holds after a save.
    QTest::newRow("supplier, yes") << "sgLev" << 0 << ID_YES << int(tbTsLev) << QStringList{};
    QTest::newRow("supplier, no") << "sgLev" << 0 << ID_NO << int(tbTsLev) << QStringList{"1|L1"};
    // Row 0 of the subject grid is its header, so row 2 is the second subject, A2.
    QTest::newRow("second subject, yes") << "sgAmne" << 2 << ID_YES << int(tbTsAmne) << QStringList{"1|A1"};
    // Deleting the first responsible person leaves the second with its sequence number 2
    // unchanged.
    QTest::newRow("first responsible, yes") << "sgAnsvar" << 0 << ID_YES << int(tbAnsvar) << QStringList{"1|2|P2"};
    QTest::newRow("responsible, no") << "sgAnsvar" << 1 << ID_NO << int(tbAnsvar)
                                     << QStringList{"1|1|P1", "1|2|P2"};
}

void TestRegTs::taBortLank()
{
    QFETCH(QString, grid);
    QFETCH(int, rad);
    QFETCH(int, svar);
    QFETCH(int, tabell);
    QFETCH(QStringList, kvar);
    Register();
    LaggTillTidskrift("1", "Ett");
    LaggTill(TidskriftsLeverantor{.TsId = "1", .LvId = "L1"});
    LaggTill(TidskriftsAmne{.TsId = "1", .AmKod = "A1"});
    LaggTill(TidskriftsAmne{.TsId = "1", .AmKod = "A2"});
    LaggTill(Ansvarig{.TsId = "1", .SekvNr = "1", .PsId = "P1"});
    LaggTill(Ansvarig{.TsId = "1", .SekvNr = "2", .PsId = "P2"});
    TfmRegTs &f = Oppna("1");
    // The double-click acts on these grids with this tab current.
    f.PageControl1->setCurrentWidget(f.tsAmne);
    // The answer is queued before the double-click because the confirmation box takes it from the
    // log.
    logg->svar = {svar};
    auto *g = Hitta<QTableWidget>(f, grid);
    DubbelKlicka(g, rad);
    // Recorded message texts begin with a space.
    QCOMPARE(Texter(*logg), QStringList{' ' + HamtaText(txTaBortPosten)});
    // "Yes" empties column 1 of the row; "no" leaves it.
    QCOMPARE(g->item(rad, 1)->text().isEmpty(), svar == ID_YES);
    QCOMPARE(f.Andrad, svar == ID_YES);
    // The save runs in both cases; after "no", the table keeps its rows.
    QVERIFY(f.Lagra());
    QCOMPARE(TabellRader(tabell), kvar);
}

void TestRegTs::tomLeverantorsradValjer()
{
    Register();
    LaggTillTidskrift("1", "Ett");
    TfmRegTs &f = Oppna("1");
    Val val({"L1"});
    // Double-clicking an empty supplier row opens the pick list instead of asking about deletion.
    DubbelKlicka(f.sgLev, 0);
    QCOMPARE(val.rubriker, QStringList{HamtaText(129)});
    QVERIFY(logg->rutor.isEmpty());
    QCOMPARE(Kolumn(f.sgLev, 1), QStringList({"L1"}));
    QVERIFY(f.Andrad);
}

void TestRegTs::anmarkningar_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QStringList>("rader");
    // Memo lines keep their line numbers; a line of only blanks is not stored, leading blanks on
    // other lines are kept, and an empty memo deletes every stored line.
    QTest::newRow("an empty middle line leaves its gap") << "a\n\nb" << QStringList{"1|1|a", "1|3|b"};
    QTest::newRow("a line of blanks is empty") << "   \nx" << QStringList{"1|2|x"};
    QTest::newRow("text as typed") << "  indrag" << QStringList{"1|1|  indrag"};
    QTest::newRow("nothing") << "" << QStringList{};
}

void TestRegTs::anmarkningar()
{
    QFETCH(QString, memo);
    QFETCH(QStringList, rader);
    LaggTillTidskrift("1", "Ett");
    LaggTill(Anmarkningsrad{.TsId = "1", .RadNr = "1", .RadText = "gammal"});
    TfmRegTs &f = Oppna("1");
    // The stored line is shown before it is replaced.
    QCOMPARE(f.meAnm->toPlainText(), QString("gammal"));
    f.meAnm->setPlainText(memo);
    QVERIFY(f.Andrad);
    QVERIFY(f.Lagra());
    QCOMPARE(TabellRader(tbTsAnm), rader);
}

void TestRegTs::returvag_data()
{
    QTest::addColumn<QString>("kopior");
    QTest::addColumn<QStringList>("lagrade");
    QTest::addColumn<QStringList>("val");  // destination picked for copy rows 1, 2, ... ("" leaves the row)
    QTest::addColumn<QString>("nyaKopior");
    QTest::addColumn<QStringList>("rader");
    // Columns: copies at open, stored route rows, the picks per copy row, copies at save, and the
    // stored rows expected.
    QTest::newRow("all *1 stores no row") << "2" << QStringList{} << QStringList{"*1", "*1"} << "2" << QStringList{};
    QTest::newRow("*2 and a person") << "3" << QStringList{} << QStringList{"", "*2", "P1"} << "3"
                                     << QStringList{"1|2|*2", "1|3|P1"};
    QTest::newRow("a person set back to *1 goes") << "2" << QStringList{"1|1|P1", "1|2|P2"} << QStringList{"*1"}
                                                  << "2" << QStringList{"1|2|P2"};
    // Lowering the copies to 0 deletes every route row; lowering them to 1 keeps only copy 1's
    // row.
    QTest::newRow("0 copies keeps no route") << "2" << QStringList{"1|1|P1", "1|2|*2"} << QStringList{} << "0"
                                             << QStringList{};
    QTest::newRow("fewer copies keep the first rows") << "2" << QStringList{"1|1|P1", "1|2|*2"} << QStringList{}
                                                      << "1" << QStringList{"1|1|P1"};
}

void TestRegTs::returvag()
{
    QFETCH(QString, kopior);
    QFETCH(QStringList, lagrade);
    QFETCH(QStringList, val);
    QFETCH(QString, nyaKopior);
    QFETCH(QStringList, rader);
    Register();
    LaggTillTidskrift("1", "Ett", kopior);
    for (const QString &r : lagrade) {
        const QStringList f = r.split('|');
        LaggTill(Retur{.TsId = f[0], .ExNr = f[1], .Mottagare = f[2]});
    }
    TfmRegTs &f = Oppna("1");
    // One row per copy plus the header, but at least two rows: 2 copies give 3 rows and 0 copies
    // give 2.
    QCOMPARE(f.sgRetur->rowCount(), std::max(kopior.toInt() + 1, 2));
    QStringList ider;
    // Blank entries are left out of the script as they are skipped in the clicks below, so the
    // script's ids line up with the rows clicked.
    for (const QString &v : val)
        if (!v.isEmpty()) ider << v;
    {
        Val valen(ider);
        for (int r = 0; r < val.size(); ++r) {
            if (val[r].isEmpty()) continue;
            // Copy row r + 1, since row 0 is the header.
            Markera(f.sgRetur, r + 1);
            f.sbReturClick();
        }
    }
    f.FaltKomponenter[fTsReg::F6]->setText(nyaKopior);
    // Set by hand so the save runs even when the copy count is typed unchanged.
    f.Andrad = true;
    QVERIFY(f.Lagra());
    QCOMPARE(TabellRader(tbRetur), rader);
}

void TestRegTs::webbadresser_data()
{
    QTest::addColumn<QString>("adress");
    QTest::addColumn<QStringList>("rader");
    // A real address is stored in place of the old one; the default or empty text deletes the row.
    QTest::newRow("an address") << "http://www.tidskrift.se" << QStringList{"TS|1|U|2|http://www.tidskrift.se"};
    QTest::newRow("the bare default") << Std << QStringList{};
    QTest::newRow("the default in capitals") << "HTTP://WWW." << QStringList{};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestRegTs::webbadresser()
{
    QFETCH(QString, adress);
    QFETCH(QStringList, rader);
    LaggTillTidskrift("1", "Ett");
    LaggTill(Url{.Agare = "TS", .Id = "1", .Typ = "U", .Nr = "2", .Adress = "http://www.gammal.se"});
    TfmRegTs &f = Oppna("1");
    // An empty slot shows the default, and a stored address shows as it is.
    QCOMPARE(f.edURL[1]->text(), Std);
    QCOMPARE(f.edURL[2]->text(), QString("http://www.gammal.se"));
    Skriv(f.edURL[2], adress);
    QVERIFY(f.Andrad);
    QVERIFY(f.Lagra());
    QCOMPARE(TabellRader(tbURL), rader);
    // A slot whose address was deleted shows the default again after the save.
    QCOMPARE(f.edURL[2]->text(), rader.isEmpty() ? Std : adress);
}

// Saving a changed field leaves every link row the window did not change as
// it is stored, also rows the window cannot show as they stand.
void TestRegTs::lankraderOrorda()
{
    Register();
    LaggTillTidskrift("1", "Ett", "2");
    LaggTill(Anmarkningsrad{.TsId = "1", .RadNr = "4", .RadText = "fjärde"});
    LaggTill(Ansvarig{.TsId = "1", .SekvNr = "5", .PsId = "P2"});
    LaggTill(Retur{.TsId = "1", .ExNr = "1", .Mottagare = "*2"});
    LaggTill(Retur{.TsId = "1", .ExNr = "5", .Mottagare = "P1"});
    LaggTill(Url{.Agare = "TS", .Id = "1", .Typ = "U", .Nr = "1", .Adress = "http://www.a.se   "});
    LaggTill(TidskriftsAmne{.TsId = "1", .AmKod = "A1"});
    LaggTill(TidskriftsAmne{.TsId = "1", .AmKod = "X9"});  // no such subject
    LaggTill(TidskriftsLeverantor{.TsId = "1", .LvId = "L1"});
    TfmRegTs &f = Oppna("1");
    // Only the title changes, so any change to the link tables would come from the save itself.
    f.FaltKomponenter[fTsReg::Titel]->setText("Ett nytt namn");
    QVERIFY(f.Lagra());
    QVERIFY(logg->rutor.isEmpty());
    QCOMPARE(TabellRader(tbTsReg).value(0).split('|').value(fTsReg::Titel - 1), QString("Ett nytt namn"));
    QCOMPARE(TabellRader(tbTsAnm), QStringList({"1|4|fjärde"}));
    QCOMPARE(TabellRader(tbAnsvar), QStringList({"1|5|P2"}));
    QCOMPARE(TabellRader(tbRetur), QStringList({"1|1|*2", "1|5|P1"}));
    QCOMPARE(TabellRader(tbURL), QStringList({"TS|1|U|1|http://www.a.se   "}));
    QCOMPARE(TabellRader(tbTsAmne), QStringList({"1|A1", "1|X9"}));
    QCOMPARE(TabellRader(tbTsLev), QStringList({"1|L1"}));
}

void TestRegTs::tvaArbetsstationer_data()
{
    // The helper's arguments: the table number, then "rad" with a new row's fields, "falt" with a
    // key, a field number and its value, or "tabort" with a key.
    QTest::addColumn<QStringList>("annan");  // the other station's change
    QTest::addColumn<QString>("egen");       // this window's: "", "titel", "anm" (line 1) or "url" (address 1)
    QTest::addColumn<bool>("sparad");
    QTest::addColumn<QStringList>("anm");
    QTest::addColumn<QStringList>("url");
    const QString anm = QString::number(tbTsAnm), url = QString::number(tbURL);
    const QString rad1 = QString("1") + Sep + "1", url1 = QString("TS") + Sep + "1" + Sep + "U" + Sep + "1";
    const QStringList varaAnm{"1|1|rad ett"}, varaUrl{"TS|1|U|1|http://www.a.se"};
    QTest::newRow("other adds a remark, this saves no change: kept, nothing written")
        << QStringList{anm, "rad", "1", "2", "annans rad"} << "" << true
        << QStringList{"1|1|rad ett", "1|2|annans rad"} << varaUrl;
    QTest::newRow("other adds a web address, this changes the title: kept")
        << QStringList{url, "rad", "TS", "1", "U", "2", "http://www.annan.se"} << "titel" << true << varaAnm
        << QStringList{"TS|1|U|1|http://www.a.se", "TS|1|U|2|http://www.annan.se"};
    QTest::newRow("other adds a remark, this changes line 1: both kept")
        << QStringList{anm, "rad", "1", "2", "annans rad"} << "anm" << true
        << QStringList{"1|1|min rad", "1|2|annans rad"} << varaUrl;
    // Field 3 of a remark row is its text, and field 5 of an address row the address.
    QTest::newRow("both change remark line 1: told, nothing written, read again")
        << QStringList{anm, "falt", rad1, "3", "annans text"} << "anm" << false << QStringList{"1|1|annans text"}
        << varaUrl;
    QTest::newRow("both change remark line 1 alike: kept")
        << QStringList{anm, "falt", rad1, "3", "min rad"} << "anm" << true << QStringList{"1|1|min rad"} << varaUrl;
    QTest::newRow("other deletes the remark line this changes: told, nothing written")
        << QStringList{anm, "tabort", rad1} << "anm" << false << QStringList{} << varaUrl;
    QTest::newRow("both change web address 1: told, nothing written")
        << QStringList{url, "falt", url1, "5", "http://www.annan.se"} << "url" << false << varaAnm
        << QStringList{"TS|1|U|1|http://www.annan.se"};
}

// Another workstation changes the journal's link rows between this window's
// read and its save.
void TestRegTs::tvaArbetsstationer()
{
    QFETCH(QStringList, annan);
    QFETCH(QString, egen);
    QFETCH(bool, sparad);
    QFETCH(QStringList, anm);
    QFETCH(QStringList, url);
    // This window works as station 1, the helper as station 2.
    inst->sattArbetsstation(1);
    Register();
    LaggTillTidskrift("1", "Ett");
    LaggTill(Anmarkningsrad{.TsId = "1", .RadNr = "1", .RadText = "rad ett"});
    LaggTill(Url{.Agare = "TS", .Id = "1", .Typ = "U", .Nr = "1", .Adress = "http://www.a.se"});
    LaggTill(TidskriftsAmne{.TsId = "1", .AmKod = "A1"});
    TfmRegTs &f = Oppna("1");
    if (egen == "titel") f.FaltKomponenter[fTsReg::Titel]->setText("Nytt namn");
    if (egen == "anm") f.meAnm->setPlainText("min rad");
    if (egen == "url") Skriv(f.edURL[1], "http://www.min.se");
    // Only the cases with a change of their own have anything unsaved.
    QCOMPARE(f.Andrad, !egen.isEmpty());

    // The other station's change is committed before this window saves.
    QCOMPARE(AnnanArbetsstation(annan), QByteArray("KLAR 1"));
    // Taken after the other station's write, so only this save could change them.
    const QList<QByteArray> marken = Andringsmarken();
    QCOMPARE(f.Lagra(), sparad);
    QCOMPARE(TabellRader(tbTsAnm), anm);
    QCOMPARE(TabellRader(tbURL), url);
    QCOMPARE(TabellRader(tbTsAmne), QStringList{"1|A1"});
    QStringList rutor;
    for (const Meddelanderuta &r : logg->rutor)
        if (r.text != ' ' + HamtaText(465).left(78)) rutor << r.text;
    const QString titel = TabellRader(tbTsReg).value(0).split('|').value(fTsReg::Titel - 1);
    // A save with nothing changed in the window writes none of the tables.
    if (egen.isEmpty()) QCOMPARE(Andringsmarken(), marken);
    if (sparad) {
        QVERIFY2(rutor.isEmpty(), qPrintable(rutor.join('|')));
        QCOMPARE(titel, egen == "titel" ? QString("Nytt namn") : QString("Ett"));
        return;
    }
    // On a conflict, the save stops with this message and the window's edits are dropped.
    QCOMPARE(rutor, QStringList{" Annan arbetsstation har ändrat posten. Inget sparades: den läses in igen."});
    QCOMPARE(titel, QString("Ett"));
    // Read again: the window shows what is stored and holds nothing unsaved.
    QVERIFY(!f.Andrad);
    // The window now shows the stored remarks and address 1.
    QCOMPARE(f.meAnm->toPlainText(), VisaAnmarkning("1").join('\n'));
    QCOMPARE(f.edURL[1]->text(), HamtaUrl("TS", "1", 1));
}

void TestRegTs::bytId_data()
{
    QTest::addColumn<QString>("nytt");
    // The new ids sort before and after 5; "0007" checks that the typed id is read as a number.
    QTest::newRow("to an id that sorts before") << "3";
    QTest::newRow("to an id that sorts after") << "70";
    QTest::newRow("typed with a leading zero") << "0007";
}

void TestRegTs::bytId()
{
    QFETCH(QString, nytt);
    FyllKaskad();
    QMap<int, QStringList> fore;
    // Every table's rows before the rename, for Efter to transform.
    for (const IdFalt &t : IdFalten) fore[t.tabell] = TabellRader(t.tabell);
    TfmRegTs &f = Oppna("5");
    f.FaltKomponenter[fTsReg::TsId]->setText(nytt);
    QVERIFY(f.Lagra());
    QVERIFY2(logg->rutor.isEmpty(), qPrintable(Texter(*logg).join('|')));

    // The stored id is the typed text read as a number: "0007" gives "7".
    const QString id = QString::number(nytt.toInt());
    QCOMPARE(f.AktuellNyckel, id);
    // The journal table holds journal 50's row and the renamed row, and nothing else.
    QCOMPARE(Sorterad(TabellRader(tbTsReg)),
             Sorterad({RaderFor(tbTsReg, fTsReg::TsId, "50").value(0), RaderFor(tbTsReg, fTsReg::TsId, id).value(0)}));
    QVERIFY(RaderFor(tbTsReg, fTsReg::TsId, "5").isEmpty());
    // Each following table equals its earlier rows with journal 5's ids moved, and rows of journal
    // 50 or person "5" left alone.
    for (const IdFalt &t : IdFalten)
        QCOMPARE(Sorterad(TabellRader(t.tabell)), Efter(t.tabell, t.falt, fore[t.tabell], "5", id));
    // The tables of contents keep their lines; only the journal id moved.
    QCOMPARE(TabellRader(tbTocData).size(), 3);
    QCOMPARE(f.FaltKomponenter[fTsReg::TsId]->text(), id);
    QCOMPARE(Kolumn(f.sgAmne, 1, 1), QStringList({"A1", "A2"}));
}

void TestRegTs::bytIdKrock_data()
{
    QTest::addColumn<int>("tabell");
    QTest::addColumn<TPost>("rad");
    // Each row uses id 7 with the same key as a row of journal 5, so moving 5 to 7 would produce a
    // duplicate key.
    QTest::newRow("old volume of the same year") << int(tbGaReg) << Argang{.TsId = "7", .Ar = "2020"}.post();
    QTest::newRow("arrival row of the same number") << int(tbAnKom) << Ankomst{.TsId = "7", .RadNr = "2"}.post();
    QTest::newRow("day arrival of the same day and kind")
        << int(tbDagAnkom) << DagAnkomst{.Datum = "20240106", .TsId = "7", .Typ = "H"}.post();
    QTest::newRow("circulation row of the same person")
        << int(tbPsTsCirk) << Cirkulation{.PsId = "P1", .TsId = "7", .ListNr = "1", .Position = "1"}.post();
    QTest::newRow("loan with the same key")
        << int(tbTsLan) << Utlan{.TsId = "7", .PsId = "P1", .Hanvisning = "1:1", .LanTid = "20240106100000"}.post();
    QTest::newRow("claim of the same issue")
        << int(tbRekl) << Reklamation{.TsId = "7", .Hanvisning = "1:2", .LvId = "L1"}.post();
}

// Rows of the new id that no journal owns would be met by the moved ones: nothing changes.
void TestRegTs::bytIdKrock()
{
    QFETCH(int, tabell);
    QFETCH(TPost, rad);
    FyllKaskad();
    // The row is added with no journal 7 to own it.
    LaggTillRad(tabell, rad);
    QMap<int, QStringList> fore;
    for (const IdFalt &t : IdFalten) fore[t.tabell] = TabellRader(t.tabell);
    const QStringList tidskrifter = TabellRader(tbTsReg);
    TfmRegTs &f = Oppna("5");
    f.FaltKomponenter[fTsReg::TsId]->setText("7");
    // The save is refused with a stop box and nothing is written.
    QVERIFY(!f.Lagra());
    QCOMPARE(Texter(*logg), QStringList{' ' + HamtaText(txFinnsRedan)});
    QCOMPARE(logg->rutor[0].flaggor, MB_ICONSTOP + MB_OK);
    QCOMPARE(TabellRader(tbTsReg), tidskrifter);
    for (const IdFalt &t : IdFalten) QCOMPARE(TabellRader(t.tabell), fore[t.tabell]);
    // The window keeps the old key and the unsaved edit.
    QCOMPARE(f.AktuellNyckel, QString("5"));
    QVERIFY(f.Andrad);
}

// Rows of the new id that nothing meets join the journal; link rows left there are replaced.
void TestRegTs::bytIdUtanKrock()
{
    FyllKaskad();
    // The volume of 2019 meets no volume of journal 5, so it stays and joins the moved ones.
    LaggTill(Argang{.TsId = "7", .Ar = "2019"});
    // Subject A9 and remark 9 are link rows of id 7 and are replaced by journal 5's.
    LaggTill(TidskriftsAmne{.TsId = "7", .AmKod = "A9"});
    LaggTill(Anmarkningsrad{.TsId = "7", .RadNr = "9", .RadText = "kvarglömd"});
    TfmRegTs &f = Oppna("5");
    f.FaltKomponenter[fTsReg::TsId]->setText("7");
    QVERIFY(f.Lagra());
    QVERIFY(logg->rutor.isEmpty());
    QStringList ar;
    for (const QString &r : RaderFor(tbGaReg, fGaReg::TsId, "7")) ar << r.split('|').value(fGaReg::Ar - 1);
    // 2019 plus the moved 2020 and 2021.
    QCOMPARE(ar, QStringList({"2019", "2020", "2021"}));
    QCOMPARE(RaderFor(tbTsAmne, fTsAmne::TsId, "7"), QStringList({"7|A1", "7|A2"}));
    QCOMPARE(RaderFor(tbTsAnm, fTsAnm::TsId, "7"), QStringList({"7|1|Första", "7|2|Andra"}));
}

void TestRegTs::taBort()
{
    FyllKaskad();
    QMap<int, QStringList> fore;
    for (const IdFalt &t : IdFalten) fore[t.tabell] = TabellRader(t.tabell);
    TfmRegTs &f = Oppna("5");
    // Answers the delete confirmation with yes.
    logg->svar = {ID_YES};
    f.bnTaBortClick();
    QCOMPARE(Texter(*logg), QStringList{' ' + HamtaText(txTaBortPosten)});
    QVERIFY(RaderFor(tbTsReg, fTsReg::TsId, "5").isEmpty());
    QCOMPARE(RaderFor(tbTsReg, fTsReg::TsId, "50").size(), 1);
    for (const IdFalt &t : IdFalten) {
        // The same rows as before, less journal 5's, with the order kept and its id cleared;
        // person "5"'s address row is kept, since its owner is not "TS".
        QCOMPARE(Sorterad(TabellRader(t.tabell)), Efter(t.tabell, t.falt, fore[t.tabell], "5", {}));
        for (const QString &r : TabellRader(t.tabell))
            QVERIFY2(!ArTidskriftsrad(t.tabell, r.split('|'), t.falt, "5"), qPrintable(r));
    }
    // The lines of its table of contents went with it; the other journal's stay.
    QCOMPARE(TabellRader(tbTocData), QStringList({"20240111120000|1|http://www.toc.se"}));
    // The order stays, without its journal.
    QCOMPARE(TabellRader(tbBestall).size(), 2);
    // After deletion, the window no longer points at the deleted journal.
    QVERIFY(f.AktuellNyckel != "5");
}

void TestRegTs::nyPostRensar()
{
    FyllKaskad();
    TfmRegTs &f = Oppna("5");
    // Checked first, so the blank slots after "new" show it really clears.
    QVERIFY(!f.edURL[1]->text().isEmpty());
    f.bnNyClick();
    QVERIFY(!f.Andrad);
    QCOMPARE(Kolumn(f.sgLev, 1), QStringList{""});
    // Each grid is emptied down to its header and one blank row.
    QCOMPARE(f.sgAmne->rowCount(), 2);
    QCOMPARE(Kolumn(f.sgAmne, 1, 1), QStringList{""});
    QCOMPARE(f.sgRetur->rowCount(), 2);
    QCOMPARE(Kolumn(f.sgAnsvar, 1), QStringList{""});
    QVERIFY(f.meAnm->toPlainText().isEmpty());
    // On a new record the address slots are empty, not set to the default.
    for (int n = 1; n <= 5; ++n) QVERIFY(f.edURL[n]->text().isEmpty());
    QCOMPARE(f.Edit31->text(), QString());
    QCOMPARE(f.sgPsLista->rader(), 2);
    // The arrivals grid keeps one row of eight empty cells.
    QCOMPARE(f.sgAnkomnaLista->radCeller(1), QStringList(8));
    QCOMPARE(f.sgLanare->rader(), 2);
}

void TestRegTs::rakningar()
{
    Register();
    LaggTillTidskrift("1", "Ett");
    LaggTillTidskrift("10", "Tio");
    LaggTill(Cirkulation{.PsId = "P1", .TsId = "1", .ListNr = "1", .Position = "1"});
    LaggTill(Cirkulation{.PsId = "P2", .TsId = "1", .ListNr = "2", .Position = "1"});
    LaggTill(Cirkulation{.PsId = "P1", .TsId = "10", .ListNr = "1", .Position = "1"});
    LaggTill(Direktexemplar{.PsId = "P1", .TsId = "1", .Typ = "DB", .Antal = "2"});
    LaggTill(Direktexemplar{.PsId = "P2", .TsId = "1", .Typ = "DB", .Antal = "3"});
    LaggTill(Direktexemplar{.PsId = "P2", .TsId = "1", .Typ = "DI", .Antal = "1"});
    LaggTill(Direktexemplar{.PsId = "P1", .TsId = "1", .Typ = "IH", .Antal = "4"});
    LaggTill(Direktexemplar{.PsId = "P1", .TsId = "10", .Typ = "DI", .Antal = "5"});
    TfmRegTs &f = Oppna("1");
    // Journal 1 has lists 1 and 2, giving 2; its DB copies are 2 + 3 = 5; its DI copies are 1. The
    // IH row and every row of journal 10 are not counted.
    QCOMPARE(f.Edit31->text(), QString("2"));
    QCOMPARE(f.Edit32->text(), QString("5"));
    QCOMPARE(f.Edit33->text(), QString("1"));
}

void TestRegTs::personfliken()
{
    // Three lists; readers on lists 1 and 3 only.
    LaggTill(Tidskrift{.TsId = "3", .Titel = "Tre listor", .F3 = "1", .F4 = "12", .F5 = "3", .F6 = "3", .F8 = "100",
                       .F9 = "1"});
    LaggTillPerson("P1", "Anna Andersson", "A12", "Kemi");
    LaggTillPerson("P2", "Bertil Berg", "B7", "Fysik");
    LaggTillPerson("P3", "Cecilia Ek", "C1", "Bibl");
    LaggTillPerson("P4", "David Dahl", "D4", "Adm");
    LaggTillPerson("P5", "Erik Ek", "E5", "Kemi");
    LaggTill(Cirkulation{.PsId = "P1", .TsId = "3", .ListNr = "1", .Position = "1"});
    LaggTill(Cirkulation{.PsId = "P5", .TsId = "3", .ListNr = "1", .Position = "2"});
    LaggTill(Cirkulation{.PsId = "P2", .TsId = "3", .ListNr = "3", .Position = "1"});
    LaggTill(Retur{.TsId = "3", .ExNr = "1", .Mottagare = "P3"});
    LaggTill(Direktexemplar{.PsId = "P4", .TsId = "3", .Typ = "DB", .Antal = "2"});
    LaggTill(Direktexemplar{.PsId = "P3", .TsId = "3", .Typ = "IH", .Antal = "1"});
    TfmRegTs &f = Oppna("3");
    // Rows below the header of the person grid.
    const QList<QStringList> rader = Rader(f.sgPsLista);
    const QList<QStringList> vantade = {
        {"Retur #1", Streck("Lista 2"), "", "", ""},
        {"P1", "Anna Andersson", "Kemi", "A12"},
        {"P5", "Erik Ek", "Kemi", "E5"},
        {"Retur #3", Streck("Lista 1"), "", "", ""},
        {"P2", "Bertil Berg", "Fysik", "B7"},
        {"", Streck("Direktexemplar"), "", "", ""},
        {"P4", "David Dahl", "Adm", "D4", "DB/2"},
        {"", Streck("Innehållsförteckning"), "", "", ""},
        {"P3", "Cecilia Ek", "Bibl", "C1", ""},
        {"", Streck("Returpersoner"), "", "", ""},
        {"P3", "Cecilia Ek", "Bibl", "C1", ""},
        {"", Streck("Totalt 3/1/1/1"), "", "", ""},
    };
    QCOMPARE(rader.size(), vantade.size());
    // A reader's display mark comes from the routing order; the rest is compared whole.
    for (int i = 0; i < rader.size(); ++i)
        QCOMPARE(rader[i].mid(0, vantade[i].size()), vantade[i]);
}

void TestRegTs::ankomstfliken()
{
    LaggTillTidskrift("1", "Ett");
    LaggTillTidskrift("10", "Tio");
    const auto rad = [](const QString &ts, const QString &nr, const QString &nummer, const QString &datum,
                        const QString &status = "0", const QString &bevDatum = {}, const QString &bevText = {}) {
        LaggTill(Ankomst{.TsId = ts, .RadNr = nr, .Ar = "2024", .Volym = "1", .Nummer = nummer, .AnkDatum = datum,
                         .VolPerAr = "1", .NrPerVol = "12", .ExForvantade = "2",
                         .ExAnkomna = datum.isEmpty() ? "0" : "2", .ExRetur = "0", .Status = status,
                         .BevDatum = bevDatum, .BevText = bevText});
    };
    // Numbers 5 and 6 have not arrived and are not status 2; they do not appear in the expected
    // rows, nor does journal 10's row.
    rad("1", "1", "1", "20240105");
    rad("1", "2", "2", "");
    rad("1", "3", "3", "20240305", "0", "20240401", "Saknar bilaga");
    rad("1", "4", "4", "", "2");
    rad("1", "5", "5", "");
    rad("1", "6", "6", "");
    rad("10", "1", "1", "20240110");
    TfmRegTs &f = Oppna("1");
    // Newest number first; the copies column reads arrived(expected)returned, so "2(2)0" has 2 of
    // 2 arrived and none returned.
    const QList<QStringList> vantade = {
        {"2024", "1", "4", "", "0(2)0", HamtaText(txStatusRekl), "", ""},
        {"2024", "1", "3", "20240305", "2(2)0", "*", "20240401", "Saknar bilaga"},
        {"2024", "1", "2", "", "0(2)0", "", "", ""},
        {"2024", "1", "1", "20240105", "2(2)0", "", "", ""},
    };
    QCOMPARE(Rader(f.sgAnkomnaLista), vantade);
}

void TestRegTs::lanefliken()
{
    LaggTillPerson("P1", "Anna Andersson");
    LaggTillPerson("P2", "Bertil Berg");
    LaggTillTidskrift("1", "Ett");
    LaggTillTidskrift("10", "Tio");
    LaggTill(Utlan{.TsId = "1", .PsId = "P1", .Hanvisning = "1:1", .LanTid = "20240101120000", .ForfDatum = "20240201",
                   .AntalKrav = "0", .Aterlamnad = "0"});
    LaggTill(Utlan{.TsId = "1", .PsId = "000000000000000", .Hanvisning = "1:2", .LanTid = "20240102120000",
                   .ForfDatum = "20240202", .KravDatum = "20240210", .AntalKrav = "1", .VanteDatum = "20240115",
                   .Anmarkning = "Anm", .Aterlamnad = "0", .LantagarNamn = "Extern Person"});
    LaggTill(Utlan{.TsId = "1", .PsId = "P2", .Hanvisning = "1:3", .LanTid = "20240103120000", .ForfDatum = "20240203",
                   .AntalKrav = "0", .Anmarkning = "Bara anm", .Aterlamnad = "0"});
    LaggTill(Utlan{.TsId = "1", .PsId = "P2", .Hanvisning = "1:4", .LanTid = "20240104120000", .ForfDatum = "20240204",
                   .AntalKrav = "0", .Aterlamnad = "1"});
    LaggTill(Utlan{.TsId = "10", .PsId = "P1", .Hanvisning = "10:1", .LanTid = "20240105120000",
                   .ForfDatum = "20240205", .AntalKrav = "0", .Aterlamnad = "0"});
    TfmRegTs &f = Oppna("1");
    // The returned loan 1:4 and journal 10's loan are absent; the loan under the all-zero borrower
    // id shows the name stored on the loan.
    const QList<QStringList> vantade = {
        {"1:2", "Extern Person", "20240102", "20240202", "***", "20240210", "Anm"},
        {"1:1", "Anna Andersson", "20240101", "20240201", "   ", "", ""},
        {"1:3", "Bertil Berg", "20240103", "20240203", "  *", "", "Bara anm"},
    };
    QCOMPARE(Rader(f.sgLanare), vantade);
}

void TestRegTs::ejTillganglig_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("circulation-list editor") << "acByggCirkLista";
    QTest::newRow("loans") << "acLan";
}

void TestRegTs::ejTillganglig()
{
    QFETCH(QString, action);
    LaggTillTidskrift("1", "Ett");
    TfmRegTs &f = Oppna("1");
    // No editor or loan hook is installed in this test.
    Hitta<QAction>(f, action)->trigger();
    // Without a hook, the action only shows this information box.
    QCOMPARE(Texter(*logg), QStringList{' ' + FunktionEjTillganglig});
    QCOMPARE(logg->rutor[0].flaggor, MB_ICONINFORMATION + MB_OK);
}

void TestRegTs::cirkulationsredigering()
{
    Register();
    LaggTillTidskrift("1", "Ett");
    QStringList anrop;
    // The hook adds a reader, so the tab can be checked for a rebuild after it returns.
    SattCirkulationsredigering([&](const QString &id) {
        anrop << id;
        LaggTill(Cirkulation{.PsId = "P2", .TsId = "1", .ListNr = "1", .Position = "1"});
    });
    TfmRegTs &f = Oppna("1");
    QCOMPARE(Rader(f.sgPsLista).size(), 1);
    f.acByggCirkLista->trigger();
    // The hook receives the open journal's id.
    QCOMPARE(anrop, QStringList{"1"});
    QVERIFY(logg->rutor.isEmpty());
    // Rebuilt from the tables after the hook: the new reader is on the first list and the list
    // count is 1.
    QCOMPARE(Rader(f.sgPsLista).value(1).value(0), QString("P2"));
    QCOMPARE(f.Edit31->text(), QString("1"));
}

void TestRegTs::utlaning()
{
    Register();
    LaggTillTidskrift("1", "Ett");
    LaggTillTidskrift("2", "Två");
    QStringList anrop;
    // The hook reads the journal's title by its id, to check that it received the open record's
    // key.
    SattTidskriftslan([&](const QString &tsId) {
        TPost ts;
        SokPost(tbTsReg, ixPrimar, tsId, ts);
        anrop << tsId + '|' + ts[fTsReg::Titel];
        LaggTill(Utlan{.TsId = "2", .PsId = "P1", .Hanvisning = "1:1", .LanTid = "20240101120000",
                       .ForfDatum = "20240201", .AntalKrav = "0", .Aterlamnad = "0"});
    });
    TfmRegTs &f = Oppna("2");
    QCOMPARE(Rader(f.sgLanare), QList<QStringList>{QStringList(7)});
    f.acLan->trigger();
    QCOMPARE(anrop, QStringList{"2|Två"});
    QVERIFY(logg->rutor.isEmpty());
    // The loans tab is rebuilt after the hook returns and shows the new loan.
    QCOMPARE(Rader(f.sgLanare).value(0).mid(0, 2), QStringList({"1:1", "Anna Andersson"}));
}

void TestRegTs::sokformular()
{
    LaggTillTidskrift("1", "Ett");
    TfmRegTs &f = Oppna("1");
    QVERIFY(f.acByggCirkLista->isEnabled());
    f.bnSokFormClick();
    // The search form disables the circulation action and empties the memo.
    QCOMPARE(f.Tag(), rlSokform);
    QVERIFY(!f.acByggCirkLista->isEnabled());
    QVERIFY(f.meAnm->toPlainText().isEmpty());
    f.bnAvbrytClick();
    // Cancel returns to the saved record and enables the action again.
    QCOMPARE(f.Tag(), rlSparadPost);
    QVERIFY(f.acByggCirkLista->isEnabled());
}

void TestRegTs::utskrift_data()
{
    QTest::addColumn<QString>("meny");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("rubrik");
    // Columns: the print menu action, the grid it prints, and the first header line.
    QTest::newRow("persons") << "mePsLista" << "sgPsLista" << "PERSONER";
    QTest::newRow("issues") << "meAnkomst" << "sgAnkomnaLista" << "ANKOMSTER";
    QTest::newRow("loans") << "meLanare" << "sgLanare" << "UTLÅN";
}

void TestRegTs::utskrift()
{
    QFETCH(QString, meny);
    QFETCH(QString, grid);
    QFETCH(QString, rubrik);
    LaggTillTidskrift("1", "Ett");
    TfmRegTs &f = Oppna("1");
    QString fick;
    QStringList huvud;
    // Catches the print preview dialog, notes the grid it got and its header lines, and rejects it
    // so nothing is printed.
    SattDialogKorare([&](QDialog &d) {
        auto *p = qobject_cast<TfmPrtScr *>(&d);
        if (!p) return int(QDialog::Rejected);
        fick = p->Grid ? p->Grid->objectName() : QString();
        for (int i = 0; i < p->liLista->count(); ++i) huvud << p->liLista->item(i)->text();
        return int(QDialog::Rejected);
    });
    Hitta<QAction>(f, meny)->trigger();
    QCOMPARE(fick, grid);
    QCOMPARE(huvud.value(0), rubrik);
    QVERIFY(huvud.value(1).endsWith(" 1"));
    QVERIFY(huvud.value(2).endsWith("Ett"));
    QCOMPARE(huvud.value(3), QString(72, '_'));
}

// A screen template that cannot be read is said once, and the window opens all the same.
void TestRegTs::olasbarMallSagsEnGang()
{
    // The screen template file is removed before the window opens.
    QVERIFY(QFile::remove(HamtaKatalog(kgGlobala) + "small.dat"));
    const TfmRegTs &f = Oppna();
    // One message only, even though the window may need the template more than once.
    QCOMPARE(logg->rutor.size(), 1);
    QVERIFY(logg->rutor.first().text.contains("small.dat"));
    QVERIFY(f.isVisible());
}

// Generates the test program's main for this class.
QTEST_MAIN(TestRegTs)
// The style decodes an icon's images on every call: register windows share
// theirs, so a second window asks for none.
void TestRegTs::ikonerHamtasEnGang()
{
    const QString stilnamn = QApplication::style()->name();
    // Wraps the current style to count standard-icon requests per icon.
    auto *stil = new RaknandeStil(QStyleFactory::create(stilnamn));
    QApplication::setStyle(stil);
    // Puts a fresh style of the same name back when the test ends, whichever way it ends.
    const auto aterstall = qScopeGuard([&] { QApplication::setStyle(QStyleFactory::create(stilnamn)); });
    // Qt's tool bar asks for its own extension button each time.
    const auto egna = [stil] {
        auto antal = stil->antal;
        // Requests for that one icon are left out of the counts.
        antal.erase(QStyle::SP_ToolBarHorizontalExtensionButton);
        return antal;
    };
    TfmRegTs forsta;
    const auto efterForsta = egna();
    // The first window asked for this icon at least once.
    QVERIFY(efterForsta.count(QStyle::SP_MediaSkipForward));
    TfmRegTs andra;
    // The second window adds no request of its own.
    QCOMPARE(egna(), efterForsta);
}

#include "tst_regts.moc"

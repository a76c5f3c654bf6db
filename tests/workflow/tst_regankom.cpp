/*
 * Drives the arrival-registration window TfmRegAnKom with Qt Test, each test against a fresh test
 * installation built in init and torn down in cleanup. Tests seed tables through the LaggTill
 * helpers, open the window with Oppna, and act through button slots, grid clicks, key presses or a
 * scripted Dialogsvar. They then check stored rows through Rad, Nummerrad and RaderFor, the
 * circulation queue file through Ko, and message boxes through MeddelandeLogg. Some tests start
 * ANKOMSTHJALP as a second workstation, which waits after printing READY until a newline is
 * written to it.
 */
#include "app/mainform.h"
#include "core/data/dbanrop.h"
#include "core/data/tabellnamn.h"
#include "core/data/kopplade.h"
#include "core/formkit/formstil.h"
#include "core/formkit/funkkomp.h"
#include "core/print/funkprn.h"
#include "core/forms/tfmprtscr.h"
#include "core/serials/ankomstlista.h"
#include "core/settings/deffiler.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/overforpost.h"
#include "core/users/behorighet.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"
#include "workflow/ankomstregistrering.h"
#include "workflow/enskildreklamation.h"
#include "workflow/tfmandraankom.h"
#include "workflow/tfmregankom.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

namespace {

// Title of journal "1", which init seeds in every test; field, list and print-header checks
// compare against it.
const QString Titel = QStringLiteral("Tidskrift för bibliotek");

// Journal fields 3-6 are slots 1-4 of the factory map: volumes per year,
// issues per volume, expected copies, circulating copies.
void LaggTillTidskrift(const QString &id, const QString &titel, const QString &volPerAr, const QString &nrPerVol,
                       const QString &ex, const QString &cirk)
{
    // Only the id, title and fields 3-6 are given; every other member keeps the Tidskrift type's
    // own default.
    LaggTill(Tidskrift{.TsId = id, .Titel = titel, .F3 = volPerAr, .F4 = nrPerVol, .F5 = ex, .F6 = cirk});
}

// Person fields 3 and 5 are person slots 1 (room) and 3 (unit).
void LaggTillPerson(const QString &id, const QString &namn, const QString &rum = {}, const QString &enhet = {})
{
    // Room and unit default to empty, so callers that only need a name can leave both out.
    LaggTill(Person{.PsId = id, .Namn = namn, .F3 = rum, .F5 = enhet});
}

// One arrival row; the numbering of a 12-issue monthly with 2 copies.
void LaggTillAnkomst(const QString &tsId, int nr, const QString &ar, const QString &nummer, const QString &datum,
                     const QString &ankomna = "2", const QString &retur = "0", const QString &status = "0",
                     const QString &toc = {})
{
    // Year and volume always get the same value, and the numbering is fixed at 1 volume per year,
    // 12 issues per volume and 2 expected copies, as init sets for journal "1". Arrived defaults
    // to "2", so a caller who wants an unarrived row must pass "0" along with the empty date.
    LaggTill(Ankomst{.TsId = tsId, .RadNr = QString::number(nr), .Ar = ar, .Volym = ar, .Nummer = nummer,
                     .AnkDatum = datum, .VolPerAr = "1", .NrPerVol = "12", .ExForvantade = "2",
                     .ExAnkomna = ankomna, .ExRetur = retur, .Status = status, .TocId = toc});
}

// A reader on list `lista` of a journal.
void LaggTillLasare(const QString &psId, const QString &tsId, const QString &lista)
{
    // Every reader gets position 1, so tests that need several readers put them on different
    // lists.
    LaggTill(Cirkulation{.PsId = psId, .TsId = tsId, .ListNr = lista, .Position = "1"});
}

// Returns the table's raw rows whose first field is exactly `borjan`, in the order TabellRader
// gives them.
QStringList RaderFor(int tabell, const QString &borjan)
{
    QStringList alla = TabellRader(tabell);
    // Matching on the key plus '|' keeps journal "1" from also catching rows of journals "10" or
    // "12".
    alla.removeIf([&](const QString &r) { return !r.startsWith(borjan + '|'); });
    return alla;
}

// Arrival row nr of a journal as "year|volume|issue|date|arrived|returned|status".
QString Rad(const QString &tsId, int nr)
{
    TPost p;
    // Reads by primary key (journal id, row number). A missing row yields the text "(saknas)", so
    // a comparison shows the absence rather than a row of empty fields.
    if (!SokPost(tbAnKom, ixPrimar, Nyckel(tsId, QString::number(nr)), p)) return "(saknas)";
    // Joined with '|' so callers can pick one field with section: index 3 is the arrival date,
    // index 5 the returned copies.
    return QStringList{p[fAnKom::Ar],        p[fAnKom::Volym],   p[fAnKom::Nummer], p[fAnKom::AnkDatum],
                       p[fAnKom::ExAnkomna], p[fAnKom::ExRetur], p[fAnKom::Status]}
        .join('|');
}

// Row nr of a journal as "issue|date|arrived|returned|watch text".
QString Nummerrad(const QString &tsId, int nr)
{
    TPost p;
    if (!SokPost(tbAnKom, ixPrimar, Nyckel(tsId, QString::number(nr)), p)) return "(saknas)";
    // The watch text comes last, so an empty watch leaves a trailing bar, as in "13=1|D|2|0|".
    return QStringList{p[fAnKom::Nummer], p[fAnKom::AnkDatum], p[fAnKom::ExAnkomna], p[fAnKom::ExRetur],
                       p[fAnKom::BevText]}
        .join('|');
}

QStringList Ko()
{
    // The lines of the circulation order file that saves append to. Each line is 39 characters:
    // the journal id in 10 columns, "volume:issue" in 15, the date in 8 and two 3-wide copy
    // fields.
    return LasAnsiRader(CirkBestFil());
}

QString Idag()
{
    // Today's date in the window's own format; the tests use it as the date that marking an
    // arrival writes.
    return DagensDatum();
}

QString Ar()
{
    // The first four characters are the year. A journal with no stored rows starts its numbering
    // in that year.
    return DagensDatum().left(4);
}

// The arrival dialog as a test fills it in: edits by Tag, then OK (or close).
class Dialogsvar {
public:
    explicit Dialogsvar(QMap<int, QString> varden, bool ok = true)
    {
        // Captures `this`, so the object must outlive every dialog it answers. The tests keep it
        // on the stack around the call.
        SattDialogKorare([this, varden, ok](QDialog &d) {
            auto *dlg = qobject_cast<TfmAndraAnKom *>(&d);
            // Dialogs of any other class are rejected without being counted.
            if (!dlg) return int(QDialog::Rejected);
            ++anrop;
            // The dialog's Tag tells the mode it was opened in; the tests compare it with alNy or
            // alAndra.
            lage = HamtaTag(dlg);
            // The dialog is activated first so that `visat` holds what activation filled in, and
            // so the test's values then overwrite those fields rather than being overwritten by
            // them.
            dlg->FormActivate();
            visat = dlg->Edit[3]->text();
            for (auto it = varden.begin(); it != varden.end(); ++it) dlg->Edit[it.key()]->setText(it.value());
            if (ok)
                dlg->bnOkClick();
            else
                dlg->bnStangClick();
            // The dialog's own result is returned, so the window sees accept or reject exactly as
            // from a real OK or Close click.
            return dlg->result();
        });
    }
    ~Dialogsvar() { SattDialogKorare({}); }
    // Number of TfmAndraAnKom dialogs answered; a test uses it to check that a dialog did or did
    // not open.
    int anrop = 0;
    int lage = 0;
    QString visat;  // the issue the dialog showed
};

}  // namespace

// Test class; the slots run in declaration order, each between init and cleanup, and each `_data`
// slot feeds the slot of the same name one row at a time.
class TestRegAnKom : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void vagen();
    void tvaArbetsstationer();
    void tvaStationerEnTidskrift_data();
    void tvaStationerEnTidskrift();
    void visarTidskriften();
    void journalfaltenLasbara();
    void ankomstlistan_data();
    void ankomstlistan();
    void markeraAnkommen_data();
    void markeraAnkommen();
    void aterkomst_data();
    void aterkomst();
    void koregeln_data();
    void koregeln();
    void sparaTvaGangerKoarInget();
    void andradKopiaKoar_data();
    void andradKopiaKoar();
    void nyRad_data();
    void nyRad();
    void nyRadAvbruten();
    void andraRad_data();
    void andraRad();
    void numreringStopparVidAnkommet();
    void taBort_data();
    void taBort();
    void ejSparadPostSkrivsInte();
    void reklamationSparasDirekt_data();
    void reklamationSparasDirekt();
    void reklamationTasBort();
    void reklamationSedanSpara_data();
    void reklamationSedanSpara();
    void innehall_data();
    void innehall();
    void anmarkningar();
    void stang_data();
    void stang();
    void bytaTidskrift_data();
    void bytaTidskrift();
    void raderVisarListan_data();
    void raderVisarListan();
    void olasbarMallSagsEnGang();
    void stjarntextVantarPaEnter();
    void tidskriftenLasesOmEfterDialogen();
    void personfliken();
    void direktfliken();
    void bevakningar();
    void kortkommandon();
    void utskrift_data();
    void utskrift();
    void skarmkopiaOchHjalp();
    void mallval();
    void expandera();
    void kopieraOchKlistra();
    void lagradeRaderMarkeras();

private:
    // Owns the temporary installation; every table, file and lock the tests touch lives in it.
    std::unique_ptr<TestInstallation> inst;
    std::unique_ptr<TfmAndraAnKom> dialog;
    // Made without a parent in init. utskrift resets it to check that the window then makes its
    // own print form.
    std::unique_ptr<TfmPrtScr> prtScr;
    std::unique_ptr<TfmRegAnKom> fm;

    // Oppna replaces any earlier window; Markera and UtforSteg act on that window through `fm`.
    TfmRegAnKom &Oppna();
    void Markera(int index);
    void UtforSteg(const QString &steg);
};

void TestRegAnKom::init()
{
    // A failed installation aborts the test here, before any table is touched.
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    QVERIFY(LaddaKopplingar());
    dialog = std::make_unique<TfmAndraAnKom>();
    prtScr = std::make_unique<TfmPrtScr>();
    // Journal "1" with 1 volume per year, 12 issues per volume, 2 expected and 2 circulating
    // copies is present in every test.
    LaggTillTidskrift("1", Titel, "1", "12", "2", "2");
}

void TestRegAnKom::cleanup()
{
    // The window goes first, before the dialog and print form it may use, and the installation
    // goes last, after everything that works on its tables.
    fm.reset();
    prtScr.reset();
    dialog.reset();
    // Global hooks and switches are reset so that one test's answers, permissions or PDF target do
    // not carry into the next.
    SattDialogKorare({});
    SattInnehallsforteckning({});
    SattEnskildReklamation({});
    Rattighetskontroll = false;
    Behorighet.clear();
    PdfFil.clear();
    inst.reset();
}

TfmRegAnKom &TestRegAnKom::Oppna()
{
    // The returned reference is owned by `fm` and stays valid until the next Oppna or cleanup.
    fm = std::make_unique<TfmRegAnKom>();
    fm->show();
    return *fm;
}

// Clicks the arrival grid's row of item `index`, as the user picks an issue.
void TestRegAnKom::Markera(int index)
{
    // Clicks the centre of column 0 of model row `index` and then requires the window's current
    // item to be that same index.
    TGrid *g = fm->sgAnkom;
    const QModelIndex cell = g->model()->index(index, 0);
    // Scrolling first keeps the cell's visual rectangle inside the viewport, so the click lands on
    // it.
    g->scrollTo(cell);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(cell).center());
    QCOMPARE(fm->aktuellRad(), index);
}

// Steps on the window's list, as the user takes them: "ankommen=I",
// "retur=I", "ny=I" (the new row "Extra" after item I) and "bevakning=I"
// (the watch text "ring" on item I).
void TestRegAnKom::UtforSteg(const QString &steg)
{
    for (const QString &s : steg.split(' ', Qt::SkipEmptyParts)) {
        const QString namn = s.section('=', 0, 0);
        Markera(s.section('=', 1, 1).toInt());
        if (namn == "ankommen") {
            fm->bnAnkommenClick();
        } else if (namn == "retur") {
            fm->bnAterkomstClick();
        } else if (namn == "ny") {
            // The dialog answer is scoped to this branch, so it only answers the dialog that
            // bnNyClick opens.
            Dialogsvar svar({{3, "Extra"}});
            fm->bnNyClick();
        } else if (namn == "bevakning") {
            Dialogsvar svar({{11, "ring"}});
            fm->bnAndraClick();
        } else {
            // Step names meant for the other workstation's process, such as "lagra", fail here.
            QFAIL(qPrintable("okänt steg " + s));
        }
    }
}

// End to end through the main frame: the menu opens the window as an MDI child, a search picks the
// journal, then an arrival is marked and saved, a return is marked and saved, and the window is
// closed.
void TestRegAnKom::vagen()
{
    LaggTillTidskrift("2", "Annan tidskrift", "1", "4", "1", "1");
    LaggTillPerson("P1", "Anna Andersson", "A12", "Kemi");
    LaggTillPerson("P2", "Bertil Berg", "B7", "Fysik");
    LaggTillLasare("P1", "1", "1");
    LaggTillLasare("P2", "1", "2");
    MeddelandeLogg logg;

    TMainForm huvud;
    huvud.show();
    QVERIFY(QTest::qWaitForWindowExposed(&huvud));
    // Registers the factory under "fmRegAnKom", so the menu action creates this window.
    huvud.KopplaBarnfonster("fmRegAnKom", [] { return new TfmRegAnKom; });
    huvud.findChild<QAction *>("meAnkomst")->trigger();
    QCOMPARE(huvud.MDIRam->subWindowList().size(), 1);
    auto *form = qobject_cast<TfmRegAnKom *>(huvud.MDIRam->subWindowList().first()->widget());
    QVERIFY(form);
    QCOMPARE(form->objectName(), QString("fmRegAnKom"));
    QCOMPARE(huvud.tcFonster->tabText(0), QString("Ankomstregistrering"));

    auto *edSok = form->findChild<QLineEdit *>("edSok");
    // Typing a prefix of the title selects journal "1" and fills its fields.
    QTest::keyClicks(edSok, "Tidskrift");
    QCOMPARE(form->tsId(), QString("1"));
    QCOMPARE(form->findChild<QLineEdit *>("Edit2")->text(), Titel);

    // The next expected issue is the current row; two copies are expected.
    auto *sgAnkom = form->findChild<TGrid *>("sgAnkom");
    QCOMPARE(form->aktuellRad(), 0);
    // Columns are year, volume, issue, date and "arrived(expected)returned". Before anything
    // arrives the cell reads "0(2)0"; after the arrival it reads "2(2)0", and after one return
    // "2(2)1".
    QCOMPARE(sgAnkom->radCeller(1).mid(0, 5), QStringList({Ar(), Ar(), "1", "", "0(2)0"}));
    form->findChild<QToolButton *>("bnAnkommen")->click();
    QCOMPARE(sgAnkom->cell(3, 1), Idag());
    QCOMPARE(sgAnkom->cell(4, 1), QString("2(2)0"));
    form->findChild<QToolButton *>("bnSpara")->click();
    QCOMPARE(logg.rutor.size(), 0);

    QCOMPARE(Rad("1", 1), QStringList({Ar(), Ar(), "1", Idag(), "2", "0", "0"}).join('|'));
    // The first save stores the whole 12-item list: issue 1 arrived and issues 2-12 with no date.
    QCOMPARE(RaderFor(tbAnKom, "1").size(), 12);
    QCOMPARE(Rad("1", 12), QStringList({Ar(), Ar(), "12", "", "0", "0", "0"}).join('|'));
    // One day-arrival row per journal and day: date, journal id and "H".
    QCOMPARE(TabellRader(tbDagAnkom), QStringList{Idag() + "|1|H"});
    // Worked layout: "1" padded to 10 columns, year plus ":1" padded to 15, today's date, then "0
    // 2  ". That makes 10 + 15 + 8 + 6 = 39 characters.
    QCOMPARE(Ko(), QStringList{"1         " + (Ar() + ":1").leftJustified(15) + Idag() + "0  2  "});
    // Reloaded: the next expected issue is current, a thirteenth is expected.
    QCOMPARE(form->aktuellRad(), 1);
    // After the save the list is loaded again: the 12 stored rows plus one more expected item make
    // 13.
    QCOMPARE(form->ankomster().size(), 13);
    QVERIFY(!form->ankomsterAndrade());

    // The first copy comes back.
    QTest::mouseClick(sgAnkom->viewport(), Qt::LeftButton, {},
                      sgAnkom->visualRect(sgAnkom->model()->index(0, 0)).center());
    QCOMPARE(form->aktuellRad(), 0);
    form->findChild<QToolButton *>("bnAterkomst")->click();
    QCOMPARE(sgAnkom->cell(4, 1), QString("2(2)1"));
    form->findChild<QToolButton *>("bnSpara")->click();
    // The returned count goes from 0 to 1; the arrival date and the 2 arrived copies stay.
    QCOMPARE(Rad("1", 1), QStringList({Ar(), Ar(), "1", Idag(), "2", "1", "0"}).join('|'));
    // A return queues nothing and adds no arrival of the day.
    QCOMPARE(Ko().size(), 1);
    QCOMPARE(TabellRader(tbDagAnkom).size(), 1);
    QCOMPARE(logg.rutor.size(), 0);

    form->findChild<QToolButton *>("bnStang")->click();
    // Closing deletes the window later; posting the deferred deletes first makes the subwindow and
    // tab counts final.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(huvud.MDIRam->subWindowList().size(), 0);
    QCOMPARE(huvud.tcFonster->count(), 0);
    QVERIFY(Fonsterram.lista.isEmpty());
}

// Two workstations each mark and save Antal arrivals at once, this window on journal "1" and the
// helper on journal "2". Neither loses the other's rows, queue lines or day-arrival row.
void TestRegAnKom::tvaArbetsstationer()
{
    constexpr int Antal = 4;
    LaggTillTidskrift("2", "Veckans nyheter", "1", "12", "1", "1");
    // This process is workstation 1; the helper gets "2" as its first extra argument.
    inst->sattArbetsstation(1);

    QProcess annan;
    annan.start(ANKOMSTHJALP, {HamtaKatalog(kgGlobala), HamtaKatalog(kgLokala), "2", "2", QString::number(Antal)});
    // The helper prints READY once loaded and then waits; writing the newline releases it, so both
    // saves run at the same time.
    QVERIFY(annan.waitForReadyRead(30000));
    QCOMPARE(annan.readLine().trimmed(), QByteArray("READY"));

    // Under heavy load the lock question may come; No keeps waiting.
    MeddelandeLogg logg({}, ID_NO);
    TfmRegAnKom &f = Oppna();
    QCOMPARE(f.tsId(), QString("1"));
    annan.write("\n");
    for (int i = 0; i < Antal; ++i) {
        QCOMPARE(f.aktuellRad(), i);
        f.bnAnkommen->click();
        f.bnSpara->click();
    }
    QVERIFY(VantaPaAvslut(annan, 60000));
    QCOMPARE(annan.exitCode(), 0);
    QCOMPARE(annan.readAll().trimmed(), QByteArray("DONE ") + QByteArray::number(Antal));
    for (const Meddelanderuta &r : std::as_const(logg.rutor)) QCOMPARE(r.text, ' ' + HamtaText(465).left(78));

    for (const QString &ts : {QString("1"), QString("2")}) {
        for (int nr = 1; nr <= Antal; ++nr) QCOMPARE(Rad(ts, nr).section('|', 3, 3), Idag());
        QCOMPARE(Rad(ts, Antal + 1).section('|', 3, 3), QString());
        // Each save stores the list up to 11 items past the last arrival: 1 arrival gives 12 rows,
        // so 4 arrivals give 4 + 11 = 15.
        QCOMPARE(RaderFor(tbAnKom, ts).size(), Antal + 11);
    }
    QCOMPARE(TabellRader(tbDagAnkom), QStringList({Idag() + "|1|H", Idag() + "|2|H"}));
    QStringList ko = Ko();
    // Four lines per journal, each 39 characters wide. After sorting, journal "1" comes first; its
    // copy fields read "0  2  " against journal "2"'s "0  1  ", because the two journals circulate
    // 2 and 1 copies.
    QCOMPARE(ko.size(), 2 * Antal);
    for (const QString &rad : std::as_const(ko)) QCOMPARE(rad.size(), 39);
    ko.sort();
    for (int i = 0; i < Antal; ++i) {
        QCOMPARE(ko[i], "1         " + (Ar() + ':' + QString::number(i + 1)).leftJustified(15) + Idag() + "0  2  ");
        QCOMPARE(ko[Antal + i],
                 "2         " + (Ar() + ':' + QString::number(i + 1)).leftJustified(15) + Idag() + "0  1  ");
    }
    // No lock file is left once both saves are done.
    for (int t : {tbAnKom, tbDagAnkom}) QVERIFY(!QFile::exists(SparrfilNamn(t)));
}

void TestRegAnKom::tvaStationerEnTidskrift_data()
{
    // Issues 1-12 of 2024 have arrived; both lists hold the twelve expected
    // issues of 2025 after them, items 12-23, which no save has stored yet.
    QTest::addColumn<QString>("annan");      // the other workstation's steps on its list
    // Steps as UtforSteg reads them; the other workstation's steps also include "lagra" and
    // "tabort=I".
    QTest::addColumn<QString>("egna");       // this window's
    QTest::addColumn<bool>("annanForst");    // the other saves before this window, else after it
    QTest::addColumn<QString>("annanUt");    // what the other reports
    QTest::addColumn<bool>("krock");         // this window's save is refused, told and loaded again
    QTest::addColumn<QStringList>("rader");  // "row=issue|date|arrived|returned|watch"; D is today
    QTest::addColumn<QStringList>("ko");     // volume:issue of the queued lines
    QTest::newRow("arrivals of two issues, the other saves first")
        << "ankommen=12 lagra" << "ankommen=13" << true << "LAGRAD DONE" << false
        << QStringList{"13=1|D|2|0|", "14=2|D|2|0|", "15=3||0|0|"} << QStringList{"2025:1", "2025:2"};
    QTest::newRow("arrivals of two issues, this window saves first")
        << "ankommen=12 lagra" << "ankommen=13" << false << "LAGRAD DONE" << false
        << QStringList{"13=1|D|2|0|", "14=2|D|2|0|", "15=3||0|0|"} << QStringList{"2025:1", "2025:2"};
    QTest::newRow("returns of two issues, one stored by the other since the load")
        << "ankommen=12 retur=12 lagra" << "retur=11" << true << "LAGRAD DONE" << false
        << QStringList{"12=12|20240105|2|1|", "13=1|D|2|1|", "14=2||0|0|"} << QStringList{"2025:1"};
    QTest::newRow("a return there and a watch here on one issue")
        << "retur=11 lagra" << "bevakning=11" << true << "LAGRAD DONE" << false
        << QStringList{"12=12|20240105|2|1|ring"} << QStringList{};
    QTest::newRow("a new row after the last item here, an arrival there")
        << "ankommen=12 lagra" << "ny=23" << true << "LAGRAD DONE" << false
        << QStringList{"13=1|D|2|0|", "24=12||0|0|", "25=Extra||0|0|"} << QStringList{"2025:1"};
    // The other stores an arrival on item 14 (row 15). A new row here after item 12 would shift
    // rows 13 onward, so this save is refused: row 15 keeps the other's arrival and row 25 is
    // never written.
    QTest::newRow("a new row here moves items onto the other's arrival")
        << "ankommen=14 lagra" << "ny=12" << true << "LAGRAD DONE" << true
        << QStringList{"13=1||0|0|", "14=2||0|0|", "15=3|D|2|0|", "25=(saknas)"} << QStringList{"2025:3"};
    QTest::newRow("a new row and a removed one there, an arrival here before them")
        << "ny=14 tabort=20 lagra" << "ankommen=12" << true << "LAGRAD DONE" << false
        << QStringList{"13=1|D|2|0|", "16=Extra||0|0|", "20=7||0|0|", "21=9||0|0|"} << QStringList{"2025:1"};
    // The other's new row and removal move the item marked here onto a different row number, so
    // this window's arrival on item 16 is refused and rows 16-18 show the other's numbering.
    QTest::newRow("a new row and a removed one there renumber the issue marked here")
        << "ny=14 tabort=20 lagra" << "ankommen=16" << true << "LAGRAD DONE" << true
        << QStringList{"16=Extra||0|0|", "17=4||0|0|", "18=5||0|0|"} << QStringList{};
    QTest::newRow("a new row there moves its rows past this list, which keeps them")
        << "ny=14 lagra" << "ankommen=12" << true << "LAGRAD DONE" << false
        << QStringList{"13=1|D|2|0|", "16=Extra||0|0|", "17=4||0|0|", "25=12||0|0|"} << QStringList{"2025:1"};
    QTest::newRow("one issue's returns both ways, the other saves first")
        << "retur=11 lagra" << "retur=10 retur=11 ankommen=12" << true << "LAGRAD DONE" << true
        << QStringList{"11=11|20240105|2|0|", "12=12|20240105|2|1|", "13=1||0|0|"} << QStringList{};
    // With this window saving first, the helper reports KROCK instead of LAGRAD, and this window's
    // return on issue 11 is the one on record.
    QTest::newRow("one issue's returns both ways, this window saves first")
        << "ankommen=12 retur=11 lagra" << "retur=10 retur=11" << false << "KROCK DONE" << false
        << QStringList{"11=11|20240105|2|1|", "12=12|20240105|2|1|", "13=1||0|0|"} << QStringList{};
}

// Both lists are loaded before either is saved; then one save follows the
// other. No save writes over what the other stored: each lands where the two
// do not collide, and otherwise the later one writes nothing and says so.
void TestRegAnKom::tvaStationerEnTidskrift()
{
    QFETCH(QString, annan);
    QFETCH(QString, egna);
    QFETCH(bool, annanForst);
    QFETCH(QString, annanUt);
    QFETCH(bool, krock);
    QFETCH(QStringList, rader);
    QFETCH(QStringList, ko);
    // Issues 1-12 of 2024 are stored as arrived, so each list loads 12 rows plus 12 expected items
    // of 2025: 24 in all.
    for (int nr = 1; nr <= 12; ++nr) LaggTillAnkomst("1", nr, "2024", QString::number(nr), "20240105");
    inst->sattArbetsstation(1);

    QProcess annanStation;
    annanStation.start(ANKOMSTHJALP,
                       QStringList{HamtaKatalog(kgGlobala), HamtaKatalog(kgLokala), "2", "1"} + annan.split(' '));
    QVERIFY(annanStation.waitForReadyRead(30000));
    QCOMPARE(annanStation.readLine().trimmed(), QByteArray("READY"));
    // Releases the helper and requires it to exit with code 0; it runs before or after this save
    // depending on annanForst.
    const auto annanSparar = [&annanStation] {
        annanStation.write("\n");
        QVERIFY(VantaPaAvslut(annanStation, 60000));
        QCOMPARE(annanStation.exitCode(), 0);
    };

    MeddelandeLogg logg({}, ID_NO);
    TfmRegAnKom &f = Oppna();
    QCOMPARE(f.ankomster().size(), 24);
    UtforSteg(egna);
    if (annanForst) annanSparar();
    f.bnSparaClick();
    if (!annanForst) annanSparar();
    // simplified folds the helper's output lines into one, such as "LAGRAD DONE".
    QCOMPARE(QString::fromLocal8Bit(annanStation.readAll()).simplified(), annanUt);

    // Lock-wait boxes may come under load and are dropped. What remains must be nothing, or
    // exactly one AndratPaAnnanStation box when this save is refused.
    QStringList rutor;
    for (const Meddelanderuta &r : std::as_const(logg.rutor))
        if (r.text != ' ' + HamtaText(465).left(78)) rutor << r.text;
    QCOMPARE(rutor, krock ? QStringList{' ' + AndratPaAnnanStation} : QStringList{});
    if (krock) QCOMPARE(logg.rutor.last().flaggor, int(MB_ICONEXCLAMATION) + int(MB_OK));
    // Saved or refused, the window has loaded its list again; saving last, it shows the other's rows too.
    QVERIFY(!f.ankomsterAndrade());
    // When the other saved first, this window's list must equal a fresh load of journal "1", so it
    // shows the other's rows too.
    if (annanForst) {
        TAnkomstlista lista;
        TPost ts;
        QVERIFY(SokPost(tbTsReg, ixPrimar, "1", ts));
        LaddaAnkomstlista("1", ts, lista);
        QCOMPARE(f.ankomster(), lista);
    }

    for (QString rad : std::as_const(rader)) {
        const QString nr = rad.section('=', 0, 0);
        // Replacing "|D|" with today's date between bars touches only the date field, never an
        // issue number.
        QCOMPARE(nr + '=' + Nummerrad("1", nr.toInt()), rad.replace("|D|", '|' + Idag() + '|'));
    }
    QStringList koade;
    // Columns 10-24 of each queue line hold the padded "volume:issue", per the 10 and 15 column
    // layout.
    for (const QString &rad : Ko()) koade << rad.mid(10, 15).trimmed();
    koade.sort();
    QCOMPARE(koade, ko);
    // A day-arrival row exists exactly when at least one line was queued.
    QCOMPARE(TabellRader(tbDagAnkom), ko.isEmpty() ? QStringList{} : QStringList{Idag() + "|1|H"});
    for (int t : {tbAnKom, tbDagAnkom}) QVERIFY(!QFile::exists(SparrfilNamn(t)));
}

// Seeds one of each linked record for journal "1" and checks that every panel of the window shows
// it.
void TestRegAnKom::visarTidskriften()
{
    LaggTill(Leverantor{.LvId = "LV1", .Namn = "Leverantören AB"});
    LaggTill(TidskriftsLeverantor{.TsId = "1", .LvId = "LV1"});
    LaggTill(Amne{.AmKod = "AM1", .Namn = "Biblioteksväsen"});
    LaggTill(TidskriftsAmne{.TsId = "1", .AmKod = "AM1"});
    LaggTillPerson("P1", "Anna Andersson");
    LaggTill(Ansvarig{.TsId = "1", .SekvNr = "1", .PsId = "P1"});
    LaggTill(Retur{.TsId = "1", .ExNr = "2", .Mottagare = "P1"});
    LaggTill(Anmarkningsrad{.TsId = "1", .RadNr = "1", .RadText = "Ligger i läsesalen"});
    LaggTillLasare("P1", "1", "1");
    LaggTill(Direktexemplar{.PsId = "P1", .TsId = "1", .Typ = "DB", .Antal = "2"});
    LaggTill(Direktexemplar{.PsId = "P1", .TsId = "1", .Typ = "DI", .Antal = "1"});
    MeddelandeLogg logg;
    TfmRegAnKom &f = Oppna();
    QCOMPARE(f.windowTitle(), QString("Ankomstregistrering"));
    QCOMPARE(HamtaTag(&f), 2);  // idle
    QCOMPARE(f.Label[2]->text(), QString("Titel"));
    QCOMPARE(f.Edit[1]->text(), QString("1"));
    QCOMPARE(f.Edit[4]->text(), QString("12"));
    QCOMPARE(f.sgLev->item(0, 0)->text(), QString("Leverantören AB"));
    QCOMPARE(f.sgAmne->item(1, 0)->text(), QString("Biblioteksväsen"));
    QCOMPARE(f.sgAnsvar->item(0, 0)->text(), QString("Anna Andersson"));
    // Three rows, with copy 2's receiver on row 2, as seeded by the return record with copy number
    // "2".
    QCOMPARE(f.sgRetur->rowCount(), 3);
    QCOMPARE(f.sgRetur->item(2, 1)->text(), QString("Anna Andersson"));
    QCOMPARE(f.meAnm->toPlainText(), QString("Ligger i läsesalen"));
    QCOMPARE(f.Edit[31]->text(), QString("1"));
    QCOMPARE(f.Edit[32]->text(), QString("2"));
    QCOMPARE(f.Edit[33]->text(), QString("1"));
    QCOMPARE(f.pcFlikar->tabText(0), QString("Ämnen/Retur"));
    QCOMPARE(f.pcFlikar->tabText(1), QString("Personer"));
    QCOMPARE(f.pcFlikar->tabText(2), QString("Bevakning"));
    QCOMPARE(f.pcFlikar->tabText(3), QString("Direktexemplar"));
    QCOMPARE(f.sgAnkom->radCeller(0).mid(0, 6), QStringList({"År", "Årgång", "Nummer", "Datum", "Ex.", "Status"}));
    // Column 6 of the arrival grid has zero width and does not show.
    QCOMPARE(f.sgAnkom->kolumnbredd(6), 0);
    QCOMPARE(f.bnAnkommen->text(), QString("Ankommen"));
    QCOMPARE(f.sgLista->cell(1, 1), Titel);
    QVERIFY(!f.ankomsterAndrade());
    QCOMPARE(logg.rutor.size(), 0);
}

void TestRegAnKom::journalfaltenLasbara()
{
    TfmRegAnKom &f = Oppna();
    // Journal fields 1-25 are read-only: typing leaves the title as it was and marks nothing
    // changed.
    for (int k = 1; k <= 25; ++k) QVERIFY(f.Edit[k]->isReadOnly());
    QTest::keyClicks(f.Edit[2], "x");
    QCOMPARE(f.Edit[2]->text(), Titel);
    QVERIFY(!f.ankomsterAndrade());
}

void TestRegAnKom::ankomstlistan_data()
{
    QTest::addColumn<int>("sparade");   // stored rows, the first `ankomna` of them arrived
    QTest::addColumn<int>("ankomna");
    QTest::addColumn<int>("antal");      // items in the list
    QTest::addColumn<int>("aktuell");    // the row current after loading
    // Each row gives the stored rows and how many of them arrived, then the item count and current
    // item after loading. Worked case: 3 arrived plus 12 expected gives 15 items, with the first
    // unarrived item (3) current. With 14 stored and 2 arrived, the stored rows already cover the
    // expected issues, so nothing is added.
    QTest::newRow("no rows") << 0 << 0 << 12 << 0;
    QTest::newRow("three arrived") << 3 << 3 << 15 << 3;
    QTest::newRow("stored expected rows are not padded again") << 14 << 2 << 14 << 2;
    QTest::newRow("twenty arrived") << 20 << 20 << 32 << 20;
}

void TestRegAnKom::ankomstlistan()
{
    QFETCH(int, sparade);
    QFETCH(int, ankomna);
    QFETCH(int, antal);
    QFETCH(int, aktuell);
    // Issue numbers wrap every 12 rows: (13 - 1) % 12 + 1 gives issue 1 for row 13.
    for (int nr = 1; nr <= sparade; ++nr)
        LaggTillAnkomst("1", nr, "2024", QString::number((nr - 1) % 12 + 1), nr <= ankomna ? "20240105" : "",
                        nr <= ankomna ? "2" : "0");
    TfmRegAnKom &f = Oppna();
    QCOMPARE(f.ankomster().size(), antal);
    // The grid has one row more than the list. The current item i sits on grid row i + 1, and the
    // label shows it 1-based.
    QCOMPARE(f.sgAnkom->rader(), antal + 1);
    QCOMPARE(f.aktuellRad(), aktuell);
    QCOMPARE(f.sgAnkom->rad(), aktuell + 1);
    QCOMPARE(f.lbRad->text(), QString::number(aktuell + 1));
}

void TestRegAnKom::markeraAnkommen_data()
{
    QTest::addColumn<QString>("datum");
    QTest::addColumn<QString>("ankomna");
    QTest::addColumn<bool>("godtas");
    QTest::newRow("expected issue") << "" << "0" << true;
    QTest::newRow("already arrived") << "20240105" << "2" << false;
}

void TestRegAnKom::markeraAnkommen()
{
    QFETCH(QString, datum);
    QFETCH(QString, ankomna);
    QFETCH(bool, godtas);
    LaggTillAnkomst("1", 1, "2024", "1", "20240105");
    LaggTillAnkomst("1", 2, "2024", "2", datum, ankomna);
    MeddelandeLogg logg;
    TfmRegAnKom &f = Oppna();
    Markera(1);
    f.bnAnkommenClick();
    // A copy of item 1, taken before any save.
    const TAnkomstPost p = f.ankomster()[1];
    if (godtas) {
        QCOMPARE(logg.rutor.size(), 0);
        QCOMPARE(p.AnkDatum, Idag());
        QCOMPARE(p.ExAnkomna, QString("2"));
        QCOMPARE(p.Andrad, QString("1"));
        QVERIFY(f.ankomsterAndrade());
    } else {
        QCOMPARE(logg.rutor.size(), 1);
        // An already arrived item is refused with a stop box, and the item keeps its stored date.
        QCOMPARE(logg.rutor[0].text, ' ' + HamtaText(txRedanRegistrerad));
        QCOMPARE(logg.rutor[0].flaggor, int(MB_ICONSTOP) + int(MB_OK));
        QCOMPARE(p.AnkDatum, datum);
        QVERIFY(!f.ankomsterAndrade());
    }
    QCOMPARE(f.aktuellRad(), 1);
    // Nothing is written before the save.
    QCOMPARE(Rad("1", 2).section('|', 3, 3), datum);
}

void TestRegAnKom::aterkomst_data()
{
    QTest::addColumn<QString>("retur");
    QTest::addColumn<QString>("efter");  // empty: refused
    // Each return adds one to the returned count until it reaches the 2 arrived copies. With 2 of
    // 2 back the click is refused with the same box as a repeated arrival.
    QTest::newRow("first copy back") << "0" << "1";
    QTest::newRow("second copy back") << "1" << "2";
    QTest::newRow("all back") << "2" << "";
}

void TestRegAnKom::aterkomst()
{
    QFETCH(QString, retur);
    QFETCH(QString, efter);
    LaggTillAnkomst("1", 1, "2024", "1", "20240105", "2", retur);
    MeddelandeLogg logg;
    TfmRegAnKom &f = Oppna();
    Markera(0);
    f.bnAterkomstClick();
    if (efter.isEmpty()) {
        QCOMPARE(logg.rutor.size(), 1);
        QCOMPARE(logg.rutor[0].text, ' ' + HamtaText(txRedanRegistrerad));
        QVERIFY(!f.ankomsterAndrade());
        return;
    }
    QCOMPARE(logg.rutor.size(), 0);
    QCOMPARE(f.sgAnkom->cell(4, 1), "2(2)" + efter);
    f.bnSparaClick();
    QCOMPARE(Rad("1", 1), "2024|2024|1|20240105|2|" + efter + "|0");
    // A return never adds a line to the circulation queue.
    QVERIFY(Ko().isEmpty());
}

void TestRegAnKom::koregeln_data()
{
    QTest::addColumn<QString>("ankomna");
    QTest::addColumn<QString>("laddade");
    QTest::addColumn<int>("cirk");
    QTest::addColumn<QString>("kopior");  // columns 34-39; empty: no line
    // The rows fit one rule: a line is made when min(arrived, circulating) exceeds the copies
    // arrived at load, and its fields are the loaded count and that minimum. Worked: 2 arrived, 1
    // loaded and 3 circulating give min(2, 3) = 2 > 1, so "1  2  ".
    QTest::newRow("3 expected, 2 circulating") << "3" << "0" << 2 << "0  2  ";
    QTest::newRow("one more copy comes") << "2" << "1" << 3 << "1  2  ";
    // min(1, 2) = 1 is below the 3 loaded, so no line is made.
    QTest::newRow("cut from 3 to 1 after arriving") << "1" << "3" << 2 << "";
    // min(3, 2) = 2 equals the 2 loaded, so no line is made.
    QTest::newRow("every list already circulates") << "3" << "2" << 2 << "";
    QTest::newRow("no circulating copies") << "2" << "0" << 0 << "";
    QTest::newRow("copies beyond the lists") << "5" << "0" << 12 << "0  5  ";
}

void TestRegAnKom::koregeln()
{
    QFETCH(QString, ankomna);
    QFETCH(QString, laddade);
    QFETCH(int, cirk);
    QFETCH(QString, kopior);
    TAnkomstPost p;
    p.Volym = "12   ";
    p.Nummer = "3/4      ";
    p.AnkDatum = "20240105";
    p.ExAnkomna = ankomna;
    p.ExAnkomnaLaddade = laddade;
    // Volume "12   " and issue "3/4      " come out trimmed as "12:3/4" in the 15-column field
    // after the 10-column journal id.
    const QString rad = CirkBestRad("17", p, cirk);
    QCOMPARE(rad, kopior.isEmpty() ? QString() : "17        12:3/4         20240105" + kopior);
}

void TestRegAnKom::sparaTvaGangerKoarInget()
{
    TfmRegAnKom &f = Oppna();
    f.bnAnkommenClick();
    // The second save finds the items already marked stored, so it adds no queue line and no
    // day-arrival row.
    f.bnSparaClick();
    f.bnSparaClick();
    QCOMPARE(Ko().size(), 1);
    QCOMPARE(TabellRader(tbDagAnkom).size(), 1);
}

void TestRegAnKom::andradKopiaKoar_data()
{
    QTest::addColumn<QString>("fore");
    QTest::addColumn<QString>("nytt");
    QTest::addColumn<QString>("ko");  // empty: nothing queued
    // Raising the arrived copies from 1 to 2 queues "1  2  "; lowering them from 2 to 1 queues
    // nothing.
    QTest::newRow("one copy more") << "1" << "2" << "1  2  ";
    QTest::newRow("one copy less") << "2" << "1" << "";
}

void TestRegAnKom::andradKopiaKoar()
{
    QFETCH(QString, fore);
    QFETCH(QString, nytt);
    QFETCH(QString, ko);
    LaggTillAnkomst("1", 1, "2024", "1", "20240105", fore);
    TfmRegAnKom &f = Oppna();
    Markera(0);
    // Tag 8 is the arrived-copies field of the row dialog.
    Dialogsvar svar({{8, nytt}});
    f.bnAndraClick();
    QCOMPARE(svar.lage, alAndra);
    f.bnSparaClick();
    QCOMPARE(Rad("1", 1), "2024|2024|1|20240105|" + nytt + "|0|0");
    QCOMPARE(Ko(), ko.isEmpty() ? QStringList() : QStringList{"1         2024:1         20240105" + ko});
    // The day-arrival row follows any change of the arrived copies.
    QCOMPARE(TabellRader(tbDagAnkom), QStringList{"20240105|1|H"});
}

void TestRegAnKom::nyRad_data()
{
    QTest::addColumn<int>("vald");         // -1: the last item
    QTest::addColumn<QString>("monster");  // year of the item the new row starts from
    // The new row copies year and volume from the item after the selected one; when the last item
    // is selected there is none, so it copies that item itself.
    QTest::newRow("after a middle row: the row after it") << 0 << "2025";
    QTest::newRow("after the last row: the row itself") << -1 << "2026";
}

void TestRegAnKom::nyRad()
{
    QFETCH(int, vald);
    QFETCH(QString, monster);
    // Issue 2 of 2025 is claimed and has contents; the expected issues run
    // on to issue 1 of 2026 in the last item.
    LaggTillAnkomst("1", 1, "2024", "1", "20240105");
    // Row 2 is claimed (status "2") and carries a contents id, so the new item must not take over
    // either of these.
    LaggTillAnkomst("1", 2, "2025", "2", "20250110", "0", "0", "2", "20250101000000");
    TfmRegAnKom &f = Oppna();
    const int antal = int(f.ankomster().size());
    const int index = vald < 0 ? antal - 1 : vald;
    Markera(index);
    Dialogsvar svar({{3, "Suppl"}});
    f.bnNyClick();
    QCOMPARE(svar.lage, alNy);
    // The dialog opens with an empty issue number for a new row.
    QCOMPARE(svar.visat, QString());
    QCOMPARE(f.ankomster().size(), antal + 1);
    const TAnkomstPost ny = f.ankomster()[index + 1];
    QCOMPARE(ny.Nummer, QString("Suppl"));
    QCOMPARE(ny.Ar, monster);
    QCOMPARE(ny.Volym, monster);
    QCOMPARE(ny.NrPerVol, QString("12"));
    QCOMPARE(ny.ExForvantade, QString("2"));
    // RadNr 0 marks an item that has no stored row yet.
    QCOMPARE(ny.RadNr, 0);
    QCOMPARE(ny.AnkDatum, QString());
    QCOMPARE(ny.ExAnkomna, QString("0"));
    QCOMPARE(ny.Status, QString("0"));
    QCOMPARE(ny.ReklMarke, QString("0"));
    QCOMPARE(ny.ReklNyckel, QString());
    QCOMPARE(ny.TocId, QString());
    QCOMPARE(ny.Andrad, QString("1"));
    // The new item directly after the selected one becomes current.
    QCOMPARE(f.aktuellRad(), index + 1);
    QVERIFY(f.ankomsterAndrade());
}

void TestRegAnKom::nyRadAvbruten()
{
    TfmRegAnKom &f = Oppna();
    const TAnkomstlista fore = f.ankomster();
    // The dialog is closed without OK, so the list must stay equal to its state before the click.
    Dialogsvar svar({{3, "9"}}, false);
    f.bnNyClick();
    QCOMPARE(svar.anrop, 1);
    QCOMPARE(f.ankomster(), fore);
    QVERIFY(!f.ankomsterAndrade());
    // Without a selected row nothing opens.
    f.sgAnkom->clearSelection();
    // With no selection, neither New nor Change opens a dialog, so the call count stays at 1.
    f.bnNyClick();
    f.bnAndraClick();
    QCOMPARE(svar.anrop, 1);
}

void TestRegAnKom::andraRad_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("varde");
    QTest::addColumn<QString>("tidskrift");  // journal fields 3-5 after the save
    // Tags 5, 6 and 7 are volumes per year, issues per volume and expected copies. Only the field
    // that was edited reaches journal fields 3-5. Worked: tag 6 set to "6" gives "1|6|2", while an
    // issue or watch edit leaves "1|12|2".
    QTest::newRow("issue only") << 3 << "2" << "1|12|2";
    QTest::newRow("watch text only") << 11 << "ring" << "1|12|2";
    QTest::newRow("issues per volume") << 6 << "6" << "1|6|2";
    QTest::newRow("expected copies") << 7 << "3" << "1|12|3";
    QTest::newRow("volumes per year") << 5 << "4" << "4|12|2";
}

// An old row keeps numbering that differs from the journal's: editing it
// changes the journal only when the edit changed the numbering itself.
void TestRegAnKom::andraRad()
{
    QFETCH(int, tag);
    QFETCH(QString, varde);
    QFETCH(QString, tidskrift);
    // The row's own numbering is 2 volumes per year, 4 issues per volume and 1 expected copy,
    // unlike the journal's 1/12/2.
    LaggTill(Ankomst{.TsId = "1", .RadNr = "1", .Ar = "2020", .Volym = "8", .Nummer = "1", .AnkDatum = "20200105",
                     .VolPerAr = "2", .NrPerVol = "4", .ExForvantade = "1", .ExAnkomna = "1", .ExRetur = "0",
                     .Status = "0"});
    TfmRegAnKom &f = Oppna();
    Markera(0);
    Dialogsvar svar({{tag, varde}});
    f.bnAndraClick();
    QCOMPARE(svar.lage, alAndra);
    f.bnSparaClick();
    TPost ts;
    QVERIFY(SokPost(tbTsReg, ixPrimar, "1", ts));
    QCOMPARE(QStringList({ts[fTsReg::F3], ts[fTsReg::F4], ts[fTsReg::F5]}).join('|'), tidskrift);
    // Saving never touches the journal's title.
    QCOMPARE(ts[fTsReg::Titel], Titel);
}

void TestRegAnKom::numreringStopparVidAnkommet()
{
    LaggTillAnkomst("1", 1, "2024", "1", "20240105");
    LaggTillAnkomst("1", 2, "2024", "2", "");
    LaggTillAnkomst("1", 3, "2024", "3", "20240305");
    MeddelandeLogg logg;
    TfmRegAnKom &f = Oppna();
    Markera(0);
    // Issue 1 becomes 5: the next arrived issue, 3, no longer fits.
    Dialogsvar svar({{3, "5"}});
    f.bnAndraClick();
    QCOMPARE(logg.rutor.size(), 1);
    QCOMPARE(logg.rutor[0].text, ' ' + HamtaText(75).left(78));
    // After the stop, the current item is item 2, the arrived issue 3.
    QCOMPARE(f.aktuellRad(), 2);
    // Numbering runs on from 5 to item 1 (issue 6) and stops at the arrived item 2, which keeps
    // issue 3.
    QCOMPARE(f.ankomster()[1].Nummer, QString("6"));
    QCOMPARE(f.ankomster()[2].Nummer, QString("3"));
}

void TestRegAnKom::taBort_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("nummer");  // issues of rows 1.. after the save
    QTest::newRow("the last stored row") << 14 << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11",
                                                              "12", "1", "2"};
    QTest::newRow("a middle row") << 1 << QStringList{"1", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "1",
                                                      "2", "3"};
}

void TestRegAnKom::taBort()
{
    QFETCH(int, index);
    QFETCH(QStringList, nummer);
    // Three arrived issues and the twelve expected after them, all stored.
    for (int nr = 1; nr <= 15; ++nr)
        LaggTillAnkomst("1", nr, nr <= 12 ? "2024" : "2025", QString::number((nr - 1) % 12 + 1),
                        nr <= 3 ? "20240105" : "", nr <= 3 ? "2" : "0");
    // The delete question is answered Yes.
    MeddelandeLogg logg({ID_YES});
    TfmRegAnKom &f = Oppna();
    QCOMPARE(f.ankomster().size(), 15);
    Markera(index);
    f.bnTaBortClick();
    QCOMPARE(logg.rutor.size(), 1);
    QCOMPARE(logg.rutor[0].text, ' ' + HamtaText(txTaBortPosten));
    QCOMPARE(logg.rutor[0].flaggor, int(MB_ICONQUESTION) + int(MB_YESNO));
    QCOMPARE(f.ankomster().size(), 14);
    // The current item stays at the same index, or moves back to the new last item (13) when the
    // last one was removed.
    QCOMPARE(f.aktuellRad(), std::min(index, 13));
    f.bnSparaClick();
    const QStringList rader = RaderFor(tbAnKom, "1");
    QCOMPARE(rader.size(), 14);
    for (int i = 0; i < rader.size(); ++i) {
        // The row numbers are rewritten 1-14 with no gap. Field 1 of a raw row is its row number
        // and field 4 its issue.
        QCOMPARE(rader[i].section('|', 1, 1), QString::number(i + 1));
        QCOMPARE(rader[i].section('|', 4, 4), nummer[i]);
    }
}

void TestRegAnKom::ejSparadPostSkrivsInte()
{
    LaggTillAnkomst("1", 1, "2024", "1", "20240105");
    TfmRegAnKom &f = Oppna();
    // An untouched row in place is not written: a change behind the window's back stays.
    TPost p;
    QVERIFY(SokPost(tbAnKom, ixPrimar, Nyckel("1", "1"), p));
    p[fAnKom::BevText] = "ändrad utanför";
    QVERIFY(SkrivOmPost(tbAnKom, ixPrimar, Nyckel("1", "1"), p));
    // Item 1 has no stored row, so marking it arrived only writes row 2.
    Markera(1);
    f.bnAnkommenClick();
    f.bnSparaClick();
    QVERIFY(SokPost(tbAnKom, ixPrimar, Nyckel("1", "1"), p));
    QCOMPARE(p[fAnKom::BevText], QString("ändrad utanför"));
    QCOMPARE(Rad("1", 2).section('|', 3, 3), Idag());
}

void TestRegAnKom::reklamationSparasDirekt_data()
{
    QTest::addColumn<bool>("sparad");  // the issue has a stored row
    QTest::addColumn<bool>("gjord");   // the letter was made
    // The EnskildReklamation hook answers whether the claim letter was made.
    QTest::addColumn<bool>("dialog");  // claimed through the row dialog, not the button
    QTest::newRow("stored row") << true << true << false;
    QTest::newRow("expected issue not stored") << false << true << false;
    QTest::newRow("letter not made") << true << false << false;
    QTest::newRow("through the row dialog") << true << true << true;
    QTest::newRow("through the row dialog, not stored") << false << true << true;
}

void TestRegAnKom::reklamationSparasDirekt()
{
    QFETCH(bool, sparad);
    QFETCH(bool, gjord);
    QFETCH(bool, dialog);
    LaggTillAnkomst("1", 1, "2024", "1", "20240105");
    // Without this row, item 1 is an unstored item from the loaded list.
    if (sparad) LaggTillAnkomst("1", 2, "2024", "2", "", "0");
    SattEnskildReklamation([gjord](const QString &) { return gjord; });
    MeddelandeLogg logg;
    TfmRegAnKom &f = Oppna();
    Markera(1);
    if (dialog) {
        // Setting the status field (tag 10) to the claim text claims the issue through the dialog.
        Dialogsvar svar({{10, HamtaText(txStatusRekl)}});
        f.bnAndraClick();
    } else {
        f.bnReklClick();
    }
    QCOMPARE(logg.rutor.size(), 0);
    TAnkomstPost p = f.ankomster()[1];
    if (!gjord) {
        // No letter, no change: the stored row and the item keep status "0".
        QCOMPARE(Rad("1", 2), QString("2024|2024|2||0|0|0"));
        QCOMPARE(p.Status, QString("0"));
        QVERIFY(!f.ankomsterAndrade());
        return;
    }
    QCOMPARE(p.Status, QString("2"));
    QCOMPARE(p.ReklMarke, QString("2"));
    // The claim is written at once and the item gets row 2 even when it had no stored row before.
    QCOMPARE(p.RadNr, 2);
    QCOMPARE(f.sgAnkom->cell(5, 2), HamtaText(txStatusRekl));
    // On record before any save, as the claim letters record a claim.
    QCOMPARE(Rad("1", 2), "2024|2024|2|" + Idag() + "|0|0|2");
    // Dropping the window's changes keeps the claim.
    f.bnAvbrytClick();
    p = f.ankomster()[1];
    QCOMPARE(p.Status, QString("2"));
    QCOMPARE(p.ReklMarke, QString("1"));
    QCOMPARE(p.ReklNyckel, QString("2024:2"));
}

void TestRegAnKom::reklamationSedanSpara_data()
{
    QTest::addColumn<bool>("sparad");  // the claimed issue has a stored row
    QTest::newRow("stored row") << true;
    QTest::newRow("expected issue not stored") << false;
}

// The claim row this window stored at once is its own to the later save,
// not one another workstation changed since the load.
void TestRegAnKom::reklamationSedanSpara()
{
    QFETCH(bool, sparad);
    LaggTillAnkomst("1", 1, "2024", "1", "20240105");
    if (sparad) LaggTillAnkomst("1", 2, "2024", "2", "", "0");
    SattEnskildReklamation([](const QString &) { return true; });
    MeddelandeLogg logg;
    TfmRegAnKom &f = Oppna();
    Markera(1);
    f.bnReklClick();
    Markera(2);
    f.bnAnkommenClick();
    f.bnSparaClick();
    QCOMPARE(logg.rutor.size(), 0);
    QCOMPARE(Rad("1", 2), "2024|2024|2|" + Idag() + "|0|0|2");
    QCOMPARE(Rad("1", 3), "2024|2024|3|" + Idag() + "|2|0|0");
}

void TestRegAnKom::reklamationTasBort()
{
    LaggTillAnkomst("1", 1, "2024", "1", "20240110", "0", "0", "2");
    LaggTill(Reklamation{.TsId = "1", .Hanvisning = "2024:1", .Status = "1", .ReklDatum = "20240110"});
    LaggTill(Reklamationsrad{.TsId = "1", .Hanvisning = "2024:1", .RadNr = "1", .RadText = "Rad 1"});
    LaggTill(Reklamationsrad{.TsId = "1", .Hanvisning = "2024:1", .RadNr = "2", .RadText = "Rad 2"});
    TfmRegAnKom &f = Oppna();
    Markera(0);
    // The issue came after all: the claim is taken back.
    Dialogsvar svar({{4, "20240120"}, {8, "2"}, {10, ""}});
    f.bnAndraClick();
    // The claim and its two lines stay until the save, which removes them.
    QCOMPARE(TabellRader(tbRekl).size(), 1);
    f.bnSparaClick();
    QCOMPARE(Rad("1", 1), QString("2024|2024|1|20240120|2|0|0"));
    QVERIFY(TabellRader(tbRekl).isEmpty());
    QVERIFY(TabellRader(tbReklData).isEmpty());
}

void TestRegAnKom::innehall_data()
{
    QTest::addColumn<int>("svar");       // answer to text 70
    QTest::addColumn<bool>("formular");  // a contents form is connected
    // bnIH with unsaved changes asks text txSparaAndringar first. Yes saves (row 2 gets today and
    // one queue line) and No drops the change; with no contents form connected, an information box
    // follows.
    QTest::newRow("save first, no form yet") << int(ID_YES) << false;
    QTest::newRow("drop the mark, no form yet") << int(ID_NO) << false;
    QTest::newRow("save first, then the form") << int(ID_YES) << true;
}

void TestRegAnKom::innehall()
{
    QFETCH(int, svar);
    QFETCH(bool, formular);
    LaggTillAnkomst("1", 1, "2024", "1", "20240105", "2", "0", "0", "20240106101010");
    int anrop = 0;
    QString id;
    QString text;
    if (formular)
        SattInnehallsforteckning([&] {
            ++anrop;
            // The hook reads the global transfer record that the window fills before calling it.
            id = OverforPost.Id;
            text = OverforPost.Text;
        });
    MeddelandeLogg logg({svar});
    TfmRegAnKom &f = Oppna();
    Markera(1);
    f.bnAnkommenClick();
    Markera(0);
    f.bnIHClick();
    QCOMPARE(logg.rutor.value(0).text, ' ' + HamtaText(txSparaAndringar));
    QCOMPARE(Rad("1", 2).section('|', 3, 3), svar == ID_YES ? Idag() : QString());
    QCOMPARE(Ko().size(), svar == ID_YES ? 1 : 0);
    if (formular) {
        QCOMPARE(logg.rutor.size(), 1);
        QCOMPARE(anrop, 1);
        QCOMPARE(id, QString("1"));
        // Worked text: "2024 2024  1" padded to 21 columns, then row number "1" and three spaces,
        // then the contents id.
        QCOMPARE(text, QString("2024 2024  1").leftJustified(21) + "1   20240106101010");
    } else {
        QCOMPARE(logg.rutor.size(), 2);
        QCOMPARE(logg.rutor[1].flaggor, int(MB_ICONINFORMATION) + int(MB_OK));
    }
    // The issue stays selected; nothing unsaved is left behind.
    QCOMPARE(f.aktuellRad(), 0);
    QVERIFY(f.sgAnkom->selectionModel()->hasSelection());
    QVERIFY(!f.ankomsterAndrade());
    // "#" in the status column marks the item that has contents.
    QCOMPARE(f.sgAnkom->cell(5, 1), QString("#"));
}

void TestRegAnKom::anmarkningar()
{
    LaggTill(Anmarkningsrad{.TsId = "1", .RadNr = "4", .RadText = "gammal rad"});
    TfmRegAnKom &f = Oppna();
    // Each memo line is stored under its line number and the empty second line is skipped, so
    // "a\n\nb" becomes rows 1 and 3 and the old row 4 goes.
    f.meAnm->setPlainText("a\n\nb");
    QVERIFY(f.ankomsterAndrade());
    f.bnSparaClick();
    QCOMPARE(TabellRader(tbTsAnm), QStringList({"1|1|a", "1|3|b"}));
    QVERIFY(!f.ankomsterAndrade());
    // Saved again unchanged, the remarks are left as they are.
    LaggTill(Anmarkningsrad{.TsId = "1", .RadNr = "5", .RadText = "annan arbetsstation"});
    // The memo is unchanged, so this save leaves the remark rows alone, including row 5 added
    // behind the window's back.
    f.bnAnkommenClick();
    f.bnSparaClick();
    QCOMPARE(TabellRader(tbTsAnm), QStringList({"1|1|a", "1|3|b", "1|5|annan arbetsstation"}));
}

void TestRegAnKom::stang_data()
{
    QTest::addColumn<int>("svar");
    // Closing with an unsaved arrival asks once. Yes stores the 12 rows and No stores none; either
    // way the window is hidden.
    QTest::newRow("yes saves") << int(ID_YES);
    QTest::newRow("no drops") << int(ID_NO);
}

void TestRegAnKom::stang()
{
    QFETCH(int, svar);
    MeddelandeLogg logg({svar});
    TfmRegAnKom &f = Oppna();
    f.bnAnkommenClick();
    f.bnStangClick();
    QVERIFY(!f.isVisible());
    QCOMPARE(logg.rutor.size(), 1);
    QCOMPARE(logg.rutor[0].text, ' ' + HamtaText(txSparaAndringar));
    QCOMPARE(logg.rutor[0].flaggor, int(MB_ICONQUESTION) + int(MB_YESNO));
    QCOMPARE(RaderFor(tbAnKom, "1").size(), svar == ID_YES ? 12 : 0);
}

void TestRegAnKom::bytaTidskrift_data()
{
    QTest::addColumn<int>("svar");
    QTest::newRow("yes saves first") << int(ID_YES);
    QTest::newRow("no drops") << int(ID_NO);
}

void TestRegAnKom::bytaTidskrift()
{
    QFETCH(int, svar);
    LaggTillTidskrift("2", "Annan tidskrift", "1", "4", "1", "1");
    MeddelandeLogg logg({svar});
    TfmRegAnKom &f = Oppna();
    // Journals are listed by name, so "Annan tidskrift" (id 2) opens first.
    QCOMPARE(f.tsId(), QString("2"));  // name order: "Annan" first
    f.bnAnkommenClick();
    // Switching journals with an unsaved arrival asks once, and the answer decides whether journal
    // 2's 12 rows are stored.
    QTest::keyClicks(f.edSok, "Tid");
    QCOMPARE(logg.rutor.size(), 1);
    QCOMPARE(f.tsId(), QString("1"));
    QCOMPARE(RaderFor(tbAnKom, "2").size(), svar == ID_YES ? 12 : 0);
    QVERIFY(!f.ankomsterAndrade());

    // The navigator and the list go without a question now.
    f.tbuttonClick(f.tbFirst);
    QCOMPARE(f.tsId(), QString("1"));
    f.edSok->clear();
    f.tbuttonClick(f.tbFirst);
    QCOMPARE(f.tsId(), QString("2"));
    f.tbuttonClick(f.tbNext);
    QCOMPARE(f.tsId(), QString("1"));
    // Ordering by id puts journal "1" on list row 0.
    f.puOrdningClick(f.puOrdningIdNr);
    QCOMPARE(f.sgLista->cell(0, 1), QString("1"));
    QCOMPARE(logg.rutor.size(), 1);
}

void TestRegAnKom::raderVisarListan_data()
{
    QTest::addColumn<QString>("steg");
    // Every case ends with the grid matching the list cell for cell, with exactly one grid row per
    // item plus one.
    QTest::newRow("marked arrived, then dropped") << "ankommen=6 avbryt";
    QTest::newRow("marked arrived and saved") << "ankommen=6 spara";
    QTest::newRow("a row changed elsewhere") << "annan=2 avbryt";
    QTest::newRow("a row removed elsewhere") << "bort=1 avbryt";
    QTest::newRow("a shorter journal") << "nasta";
    QTest::newRow("a shorter journal and back") << "nasta forra";
}

// However the list came to change, every row of the grid shows its item
// and none is left over: rows are only built again where the item differs.
void TestRegAnKom::raderVisarListan()
{
    QFETCH(QString, steg);
    LaggTillTidskrift("2", "Veckans nyheter", "1", "12", "2", "2");
    for (int nr = 1; nr <= 5; ++nr)
        LaggTillAnkomst("1", nr, "2025", QString::number(nr), "2025010" + QString::number(nr));
    LaggTillAnkomst("2", 1, "2025", "7", "20250301");
    // Any save question is answered No, so switching journals drops unsaved changes.
    MeddelandeLogg logg({ID_NO});
    TfmRegAnKom &f = Oppna();
    QCOMPARE(f.tsId(), QString("1"));
    for (const QString &s : steg.split(' ')) {
        const QString namn = s.section('=', 0, 0);
        const int nr = s.section('=', 1, 1).toInt();
        if (namn == "ankommen") {
            Markera(nr - 1);
            f.bnAnkommenClick();
        } else if (namn == "spara") {
            f.bnSparaClick();
        } else if (namn == "avbryt") {
            f.bnAvbrytClick();
        } else if (namn == "annan") {
            TPost rad;
            QVERIFY(SokPost(tbAnKom, ixPrimar, Nyckel("1", QString::number(nr)), rad));
            // Changes the stored row directly, as another workstation would, before the window
            // reloads.
            rad[fAnKom::ExAnkomna] = "1";
            rad[fAnKom::Status] = "2";
            QVERIFY(SkrivOmPost(tbAnKom, ixPrimar, Nyckel("1", QString::number(nr)), rad));
        } else if (namn == "bort") {
            QCOMPARE(TaBortPoster(tbAnKom, ixPrimar, Nyckel("1", QString::number(nr))), 1);
        } else if (namn == "nasta") {
            f.tbuttonClick(f.tbNext);
        } else {
            QCOMPARE(namn, QString("forra"));
            f.tbuttonClick(f.tbPrev);
        }
    }
    const TAnkomstlista &lista = f.ankomster();
    QStringList fel;
    for (qsizetype i = 0; i < lista.size(); ++i)
        if (const QStringList visad = f.sgAnkom->radCeller(int(i) + 1); visad != BildaAnkomstceller(lista.at(i)))
            fel << QString::number(i + 1) + ": " + visad.join('|');
    QCOMPARE(fel, QStringList());
    QCOMPARE(f.sgAnkom->rader(), int(lista.size()) + 1);
}

// A screen template that cannot be read is said once, and the window opens all the same.
void TestRegAnKom::olasbarMallSagsEnGang()
{
    // The template file is removed from the global directory; opening must log one box naming it
    // and still show journal "1".
    QVERIFY(QFile::remove(HamtaKatalog(kgGlobala) + "small.dat"));
    MeddelandeLogg logg;
    const TfmRegAnKom &f = Oppna();
    QCOMPARE(logg.rutor.size(), 1);
    QVERIFY(logg.rutor.first().text.contains("small.dat"));
    QCOMPARE(f.tsId(), QString("1"));
}

void TestRegAnKom::stjarntextVantarPaEnter()
{
    LaggTillTidskrift("2", "Annan tidskrift", "1", "4", "1", "1");
    TfmRegAnKom &f = Oppna();
    const QStringList fore{f.sgLista->cell(0, 1), f.sgLista->cell(1, 1)};
    QVERIFY(!fore[0].isEmpty() && !fore[1].isEmpty());
    // A search starting with "*" leaves the list as it was until Enter is pressed, which then
    // filters it (to nothing for "zz").
    QTest::keyClicks(f.edSok, "*zz");
    QCOMPARE((QStringList{f.sgLista->cell(0, 1), f.sgLista->cell(1, 1)}), fore);
    QTest::keyClick(f.edSok, Qt::Key_Return);
    QCOMPARE(f.sgLista->cell(0, 1), QString());
}

void TestRegAnKom::tidskriftenLasesOmEfterDialogen()
{
    TfmRegAnKom &f = Oppna();
    // Another workstation renames the journal while the window is open.
    {
        // The lock is held only inside this block, so the window can read the table again when the
        // dialog ends.
        TabellSparr sparr(tbTsReg);
        TPost post;
        QVERIFY(SokPost(tbTsReg, ixPrimar, "1", post));
        post[fTsReg::Titel] = "Nytt namn";
        QVERIFY(SkrivOmPost(tbTsReg, ixPrimar, "1", post));
    }
    Markera(0);
    Dialogsvar svar({{4, "x"}});
    f.bnAndraClick();
    QCOMPARE(svar.anrop, 1);
    // After the dialog, the window's journal record is read again and shows the new title.
    QCOMPARE(f.Tidskrift()[fTsReg::TsId], QString("1"));
    QCOMPARE(f.Tidskrift()[fTsReg::Titel], QString("Nytt namn"));
}

void TestRegAnKom::personfliken()
{
    // Three lists; readers on lists 1 and 3 only, so the numbers skip 2.
    LaggTillTidskrift("3", "Tre listor", "1", "12", "3", "3");
    LaggTillPerson("P1", "Anna Andersson", "A12", "Kemi");
    LaggTillPerson("P2", "Bertil Berg", "B7", "Fysik");
    LaggTillPerson("P3", "Cecilia Ek", "C1", "Bibl");
    LaggTillPerson("P4", "David Dahl", "D4", "Adm");
    LaggTillLasare("P1", "3", "1");
    LaggTillLasare("P2", "3", "3");
    // Copy 1 returns to a person; copy 3's receiver "*2" is not a person id and shows as text 179.
    LaggTill(Retur{.TsId = "3", .ExNr = "1", .Mottagare = "P3"});
    LaggTill(Retur{.TsId = "3", .ExNr = "3", .Mottagare = "*2"});
    LaggTill(Direktexemplar{.PsId = "P4", .TsId = "3", .Typ = "DB", .Antal = "2"});
    LaggTill(Direktexemplar{.PsId = "P3", .TsId = "3", .Typ = "IH", .Antal = "1"});
    TfmRegAnKom &f = Oppna();
    // Ordering by id makes Last reach journal "3".
    f.puOrdningClick(f.puOrdningIdNr);
    f.tbuttonClick(f.tbLast);
    QCOMPARE(f.tsId(), QString("3"));
    QList<QStringList> rader;
    for (int r = 1; r < f.sgPsLista->rader(); ++r) rader << f.sgPsLista->radCeller(r);
    // Section headings are padded to 100 characters with dashes.
    const auto streck = [](const QString &t) { return t.leftJustified(100, '-'); };
    const QList<QStringList> vantade = {
        {"", streck("Lista 1"), "", "", ""},
        {"P1", "Anna Andersson", "Kemi", "A12", ""},
        {"Retur #1", "Cecilia Ek", "", "", ""},
        {"", streck("Lista 3"), "", "", ""},
        {"P2", "Bertil Berg", "Fysik", "B7", ""},
        {"Retur #3", HamtaText(179), "", "", ""},
        {"", streck("Direktexemplar"), "", "", ""},
        {"P4", "David Dahl", "Adm", "D4", "DB/2"},
        {"", streck("Innehållsförteckning"), "", "", ""},
        {"P3", "Cecilia Ek", "Bibl", "C1", ""},
        {"", streck("Returpersoner"), "", "", ""},
        {"P3", "Cecilia Ek", "Bibl", "C1", ""},
        {"", streck("Totalt 2/1/1/1"), "", "", ""},
    };
    QCOMPARE(rader.size(), vantade.size());
    // The readers' display marks come from the routing order; the rest is compared whole.
    for (int i = 0; i < rader.size(); ++i)
        QCOMPARE(vantade[i][0].startsWith('P') && i < 6 ? rader[i].mid(0, 4) : rader[i],
                 vantade[i][0].startsWith('P') && i < 6 ? vantade[i].mid(0, 4) : vantade[i]);
    QCOMPARE(f.sgPsLista->radCeller(0), QStringList({"Id-nr", "Namn", "Enhet", "Placering", "Markering"}));
}

void TestRegAnKom::direktfliken()
{
    LaggTillPerson("P1", "Anna Andersson");
    LaggTillPerson("P2", "Bertil Berg");
    LaggTill(Direktexemplar{.PsId = "P1", .TsId = "1", .Typ = "DI", .Antal = "1"});
    LaggTill(Direktexemplar{.PsId = "P2", .TsId = "1", .Typ = "DB", .Antal = "3"});
    LaggTill(Direktexemplar{.PsId = "P2", .TsId = "1", .Typ = "IH", .Antal = "1"});
    // P9 has no person record, and IH entries are not direct copies, so neither shows: a heading
    // row plus two rows makes 3.
    LaggTill(Direktexemplar{.PsId = "P9", .TsId = "1", .Typ = "DB", .Antal = "1"});
    TfmRegAnKom &f = Oppna();
    QCOMPARE(f.sgDir->rader(), 3);
    QCOMPARE(f.sgDir->radCeller(1), QStringList({"P1", "Anna Andersson", "DI/1"}));
    QCOMPARE(f.sgDir->radCeller(2), QStringList({"P2", "Bertil Berg", "DB/3"}));
}

void TestRegAnKom::bevakningar()
{
    // A template row; each stored row below copies it and changes only row number, issue and the
    // watch fields.
    const Ankomst nummer{.TsId = "1", .Ar = "2024", .Volym = "2024", .VolPerAr = "1", .NrPerVol = "12",
                         .ExForvantade = "2", .ExAnkomna = "0", .ExRetur = "0", .Status = "0"};
    Ankomst rad = nummer;
    rad.RadNr = rad.Nummer = "1";
    rad.AnkDatum = "20240105";
    rad.ExAnkomna = "2";
    rad.BevDatum = "20240301";
    LaggTill(rad);
    rad = nummer;
    rad.RadNr = rad.Nummer = "2";
    rad.BevText = "ring förlaget";
    LaggTill(rad);
    rad = nummer;
    rad.RadNr = rad.Nummer = "3";
    LaggTill(rad);
    TfmRegAnKom &f = Oppna();
    QCOMPARE(f.sgBevakning->rader(), 3);
    // Only rows with a watch date or a watch text show, so row 3 is left out.
    QCOMPARE(f.sgBevakning->radCeller(1), QStringList({"2024", "2024", "1", "20240301", ""}));
    QCOMPARE(f.sgBevakning->radCeller(2), QStringList({"2024", "2024", "2", "", "ring förlaget"}));
    // The item with a watch text gets "*" in the status column.
    QCOMPARE(f.sgAnkom->cell(5, 2), QString("*"));
}

void TestRegAnKom::kortkommandon()
{
    MeddelandeLogg logg;
    TMainForm huvud;
    huvud.show();
    // The frame must be the active window for key shortcuts to reach the grid.
    huvud.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&huvud));
    huvud.KopplaBarnfonster("fmRegAnKom", [] { return new TfmRegAnKom; });
    huvud.findChild<QAction *>("meAnkomst")->trigger();
    auto *form = qobject_cast<TfmRegAnKom *>(huvud.MDIRam->subWindowList().first()->widget());
    QVERIFY(form);
    form->sgAnkom->setFocus();
    QVERIFY(form->sgAnkom->hasFocus());
    QTest::keyClick(form->sgAnkom, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(form->sgAnkom->cell(3, 1), Idag());
    // Ctrl+Alt+A is this window's return here, not the frame's arrival entry.
    QTest::keyClick(form->sgAnkom, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(form->sgAnkom->cell(4, 1), QString("2(2)1"));
    // Ctrl+N is a new row, not the frame's text window.
    Dialogsvar svar({{3, "Extra"}}, false);
    QTest::keyClick(form->sgAnkom, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(svar.anrop, 1);
    QCOMPARE(huvud.MDIRam->subWindowList().size(), 1);
    // Ctrl+S stores row 1 with the arrival from Ctrl+A and the return from Ctrl+Alt+A.
    QTest::keyClick(form->sgAnkom, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(Rad("1", 1), QStringList({Ar(), Ar(), "1", Idag(), "2", "1", "0"}).join('|'));
    QCOMPARE(logg.rutor.size(), 0);
    form->sgAnkom->setFocus();
    // Ctrl+Q closes the window; the deferred delete is posted before counting subwindows.
    QTest::keyClick(form->sgAnkom, Qt::Key_Q, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(huvud.MDIRam->subWindowList().size(), 0);
}

void TestRegAnKom::utskrift_data()
{
    QTest::addColumn<QString>("meny");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("rubrik");
    QTest::addColumn<bool>("formularFinns");  // the print form was made before
    // Each menu entry prints its own grid with a heading word, the journal id and title, and a
    // rule of 72 underscores.
    QTest::newRow("persons") << "mePsLista" << "sgPsLista" << "PERSONER" << true;
    QTest::newRow("arrivals") << "meAnkomst" << "sgAnkom" << "ANKOMSTER" << true;
    QTest::newRow("arrivals, the print form made now") << "meAnkomst" << "sgAnkom" << "ANKOMSTER" << false;
    QTest::newRow("watches") << "meBevakning" << "sgBevakning" << "BEVAKNING" << true;
    QTest::newRow("direct copies") << "meDirektEx" << "sgDir" << "DIREKTEXEMPLAR" << true;
}

// A grid printed through the print form; one made on the first print is kept.
void TestRegAnKom::utskrift()
{
    QFETCH(QString, meny);
    QFETCH(QString, grid);
    QFETCH(QString, rubrik);
    QFETCH(bool, formularFinns);
    if (!formularFinns) prtScr.reset();
    TfmRegAnKom &f = Oppna();
    QStringList rader;
    TGrid *skrivet = nullptr;
    // Captures the print form's header lines and grid instead of showing it, and accepts it.
    SattDialogKorare([&](QDialog &d) {
        auto *p = qobject_cast<TfmPrtScr *>(&d);
        if (!p) return int(QDialog::Rejected);
        for (int i = 0; i < p->liLista->count(); ++i) rader << p->liLista->item(i)->text();
        skrivet = p->Grid;
        return int(QDialog::Accepted);
    });
    f.findChild<QAction *>(meny)->trigger();
    QCOMPARE(skrivet, f.findChild<TGrid *>(grid));
    QCOMPARE(rader, QStringList({rubrik, "", "Id:     1", "Titel:  " + Titel, QString(72, '_'), ""}));
    QVERIFY(fmPrtScr);
    // After printing, the print form no longer refers to the window's grid.
    QCOMPARE(fmPrtScr->Grid, nullptr);
    // The print form made in init has no parent; one the window makes for itself is parented to
    // the window.
    QCOMPARE(fmPrtScr->parent(), formularFinns ? nullptr : &f);
}

void TestRegAnKom::skarmkopiaOchHjalp()
{
    QTemporaryDir ut;
    // The screen copy is written to this PDF path; the file must begin with the PDF signature.
    PdfFil = ut.filePath("fonster.pdf");
    MeddelandeLogg logg;
    TfmRegAnKom &f = Oppna();
    f.meSkarmKopia->trigger();
    QFile pdf(PdfFil);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    QCOMPARE(logg.rutor.size(), 0);
    // Help shows a single information box.
    f.bnHelpClick();
    QCOMPARE(logg.rutor.size(), 1);
    QCOMPARE(logg.rutor[0].flaggor, int(MB_ICONINFORMATION) + int(MB_OK));
}

void TestRegAnKom::mallval()
{
    TfmRegAnKom &f = Oppna();
    QList<QAction *> mallar = f.puMenyLv->actions();
    QCOMPARE(mallar.size(), 5);
    QCOMPARE(mallar[2]->text(), QString("Mall 3"));
    // Choosing the third of five templates stores 3 for the journal table. Zeroing it in memory
    // and reading the settings back proves it was written to the file.
    f.Mall11Click(mallar[2]);
    QCOMPARE(ComLok.Skarmmall[tbTsReg], 3);
    ComLok.Skarmmall[tbTsReg] = 0;
    QVERIFY(LasSkrivComLok(lsLas));
    QCOMPARE(ComLok.Skarmmall[tbTsReg], 3);
}

void TestRegAnKom::expandera()
{
    TfmRegAnKom &f = Oppna();
    const int hojd = f.pcFlikar->height();
    const int topp = f.sgAnkom->y();
    // Each click toggles between the tab panel growing by 100 pixels with the grid moving down by
    // 100, and the original layout.
    f.bnExpandClick();
    QCOMPARE(f.pcFlikar->height(), hojd + 100);
    QCOMPARE(f.sgAnkom->y(), topp + 100);
    f.bnExpandClick();
    QCOMPARE(f.pcFlikar->height(), hojd);
    QCOMPARE(f.sgAnkom->y(), topp);
}

void TestRegAnKom::kopieraOchKlistra()
{
    TfmRegAnKom &f = Oppna();
    // Paste stays disabled until something is copied.
    QVERIFY(!f.acPast->isEnabled());
    f.Edit[2]->setFocus();
    f.bnKopieraClick();
    QCOMPARE(QGuiApplication::clipboard()->text(), Titel);
    QVERIFY(f.acPast->isEnabled());
    // A journal field takes nothing; the remark memo does.
    f.bnPastClick();
    QCOMPARE(f.Edit[2]->text(), Titel);
    f.meAnm->setFocus();
    f.bnPastClick();
    QCOMPARE(f.meAnm->toPlainText(), Titel);
    QVERIFY(f.ankomsterAndrade());
}

void TestRegAnKom::lagradeRaderMarkeras()
{
    // Each written item is marked saved: the list saved again writes and queues nothing more.
    LaggTillTidskrift("2", "Bibliotekets nyheter", "1", "12", "1", "1");
    TPost ts;
    QVERIFY(SokPost(tbTsReg, ixPrimar, "2", ts));
    TAnkomstlista lista;
    TLaddadeRader laddade;
    // Loads journal "2" directly, recording in `laddade` which rows were loaded, without opening a
    // window.
    LaddaAnkomstlista("2", ts, lista, nullptr, &laddade);
    QVERIFY(MarkeraAnkommen(lista, 0));
    // Journal "2" circulates 1 copy, so this save queues one line.
    QVERIFY(LagraAnkomster("2", lista, laddade, CirkulerandeEx(ts)));
    const TAnkomstPost p = lista[0];
    // After storing, the item has row 1, is no longer marked changed, and records 1 copy as
    // arrived at load. That is why the second save below adds neither a row nor a queue line.
    QCOMPARE(p.RadNr, 1);
    QCOMPARE(p.Andrad, QString("0"));
    QCOMPARE(p.ExAnkomnaLaddade, QString("1"));
    QVERIFY(LagraAnkomster("2", lista, laddade, CirkulerandeEx(ts)));
    QCOMPARE(Ko().size(), 1);
    QCOMPARE(RaderFor(tbAnKom, "2").size(), 12);
}

// QTEST_MAIN makes the application object that the widgets, clipboard and key events need.
QTEST_MAIN(TestRegAnKom)
#include "tst_regankom.moc"

/*
 * Drives the person register window (TfmRegPs) and its save routines against a fresh test
 * installation, checking both the grids it shows and the table rows a save writes. Scripted
 * dialogs stand in for the user: `Dialoger` queues one step per dialog the window opens, and
 * `MeddelandeLogg` records message boxes and answers them from `svar`. `init` builds the
 * installation and log, each test fills tables through `LaggTill`, opens the window with `Oppna`,
 * then calls `Lagra` or a button handler. `cleanup` resets the window and every global the window
 * touches, so no test sees another's state. Two tests start a helper process as a second
 * workstation to exercise the merge of concurrent changes.
 */
#include "core/data/dbanrop.h"
#include "core/data/kopplade.h"
#include "core/formkit/formstil.h"
#include "core/formkit/funkkomp.h"
#include "core/forms/tfmprtscr.h"
#include "core/settings/deffiler.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "registers/personregister.h"
#include "registers/raddialoger.h"
#include "registers/registerlagring.h"
#include "registers/tfmregcirkex.h"
#include "registers/tfmregdirex.h"
#include "registers/tfmreglista.h"
#include "registers/tfmregps.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>
#include <deque>
#include <functional>

namespace {

// Joins the parts of a compound key, as in the "P1" + Sep + "5" key handed to the second
// workstation; an id containing it must be refused.
const QChar Sep(1);

QString Ruta(int text)
{
    // Logged message texts carry a leading blank, which is why the literal box text compared in
    // tvaArbetsstationer also starts with one.
    return ' ' + HamtaText(text);
}

// Journal fields 3-6 are slots 1-4 of the factory map (volumes per year,
// issues per volume, expected copies, circulating copies), 8 the price.
void LaggTillTidskrift(const QString &id, const QString &titel, const QString &cirk = "3")
{
    LaggTill(Tidskrift{.TsId = id, .Titel = titel, .F3 = "1", .F4 = "12", .F5 = "2", .F6 = cirk, .F8 = "100"});
}

// Each showing of a dialog takes the next step of the script; a pick list
// step names the id to choose ("" closes it without a choice).
class Dialoger {
public:
    using Steg = std::function<int(QDialog &)>;
    // Installs one global dialog runner for the object's lifetime; every dialog the window opens
    // calls it instead of waiting for a user.
    Dialoger()
    {
        SattDialogKorare([this](QDialog &d) {
            // With no step left, any further dialog is rejected, so an unexpected dialog cannot
            // hang the test.
            if (m_steg.empty()) return int(QDialog::Rejected);
            Steg steg = std::move(m_steg.front());
            m_steg.pop_front();
            return steg(d);
        });
    }
    // Removes the runner so later dialogs do not reach a destroyed object.
    ~Dialoger() { SattDialogKorare({}); }
    void valj(const QString &id)
    {
        m_steg.push_back([id](QDialog &d) {
            auto *f = qobject_cast<TfmRegLista *>(&d);
            if (!f) return int(QDialog::Rejected);
            // Matching starts at row 1, so row 0 of the pick list is never chosen; an empty id
            // skips the search and falls through to closing the list.
            for (int r = 1; !id.isEmpty() && r < f->sgLista->rader(); ++r) {
                if (f->sgLista->cell(0, r) != id) continue;
                // Marks the whole matched row across all columns before pressing the choose
                // button, so the list's own selection logic picks it up.
                f->sgLista->markera(GridRadRect(r, r, 0, f->sgLista->kolumner()));
                f->bnValjClick();
                return f->result();
            }
            f->bnStangClick();
            return f->result();
        });
    }
    // Types the texts into Edit1.. of a row dialog and saves.
    void rad(const QStringList &texter)
    {
        m_steg.push_back([texter](QDialog &d) {
            auto *f = qobject_cast<TfmRadDialog *>(&d);
            if (!f) return int(QDialog::Rejected);
            // The dialog is shown while its edits are typed into and saved, then hidden again
            // before its result is handed back as the modal result.
            f->show();
            for (int i = 0; i < texter.size(); ++i) Skriv(f->Edit[i], texter[i]);
            f->bnSparaClick();
            f->hide();
            return f->result();
        });
    }
    void taBort()
    {
        m_steg.push_back([](QDialog &d) {
            auto *f = qobject_cast<TfmRadDialog *>(&d);
            if (!f) return int(QDialog::Rejected);
            f->show();
            f->bnTaBortClick();
            f->hide();
            return f->result();
        });
    }

private:
    std::deque<Steg> m_steg;
};

// Person P1 with a row in every table that names a person; P10 (its id
// begins with P1) and P2 beside it.
void FyllPerson()
{
    LaggTillTidskrift("5", "Femte");
    LaggTillTidskrift("6", "Sjätte");
    LaggTill(Person{.PsId = "P1", .Namn = "Anna Andersson"});
    LaggTill(Person{.PsId = "P10", .Namn = "Tio Tiosson"});
    LaggTill(Person{.PsId = "P2", .Namn = "Bertil Berg"});
    for (const QString ps : {"P1", "P10"}) {
        LaggTill(Cirkulation{.PsId = ps, .TsId = "5", .ListNr = "1", .Position = "2"});
        LaggTill(Direktexemplar{.PsId = ps, .TsId = "6", .Typ = "DB", .Antal = "1"});
        LaggTill(Url{.Agare = "PS", .Id = ps, .Typ = "M", .Nr = "1", .Adress = ps + "@exempel.se"});
        // Passwords live in their own table, one row per person with the id first.
        LaggTill(tbLosen, {ps, "hemligt"});
        LaggTill(Utlan{.TsId = "5", .PsId = ps, .Hanvisning = "1:1", .LanTid = "20240106100000",
                       .ForfDatum = "20240206", .AntalKrav = "0", .Aterlamnad = "0"});
        LaggTill(tbPsLista, {ps, "T", "20240101", "20240101120000", "lista"});
        LaggTill(tbTsBest, {ps, "20240101120000", "Femte"});
    }
    LaggTill(Url{.Agare = "PS", .Id = "P1", .Typ = "M", .Nr = "2", .Adress = "andra@exempel.se"});
    LaggTill(Url{.Agare = "PS", .Id = "P1", .Typ = "U", .Nr = "1", .Adress = "http://www.anna.se"});
    // A journal-owned address whose id happens to be "P1"; ArPersonrad skips it because its owner
    // is not PS, so renaming or deleting P1 must leave it alone.
    LaggTill(Url{.Agare = "TS", .Id = "P1", .Typ = "U", .Nr = "1", .Adress = "http://www.ts.se"});
    LaggTill(Ansvarig{.TsId = "5", .SekvNr = "1", .PsId = "P1"});
    LaggTill(Ansvarig{.TsId = "5", .SekvNr = "2", .PsId = "P10"});
    LaggTill(Retur{.TsId = "5", .ExNr = "1", .Mottagare = "P1"});
    LaggTill(Retur{.TsId = "5", .ExNr = "2", .Mottagare = "P10"});
    // A claim row with no person field; bytId and taBort check it survives unchanged.
    LaggTill(Reklamation{.TsId = "5", .Hanvisning = "1:2", .LvId = "L1", .Status = "1", .ReklDatum = "20240301"});
}

// Where a table names a person: the field, and for url.db the owner too.
struct PsFalt {
    // Field numbers are 1-based, as the split rows are indexed with falt - 1.
    int tabell, falt;
};
const QList<PsFalt> PsFalten = {
    {tbPsTsCirk, fPsTsCirk::PsId}, {tbPsTsDir, fPsTsDir::PsId}, {tbURL, fURL::Id},
    {tbLosen, fLosen::PsId},       {tbTsLan, fTsLan::PsId},     {tbPsLista, fPsLista::PsId},
    {tbTsBest, fTsBest::PsId},     {tbAnsvar, fAnsvar::PsId},   {tbRetur, fRetur::Mottagare},
};

// QStringList::value returns an empty string past the end, so a short row simply does not match
// instead of failing.
bool ArPersonrad(int tabell, const QStringList &f, int falt, const QString &id)
{
    return f.value(falt - 1) == id && (tabell != tbURL || f.value(fURL::Agare - 1) == "PS");
}

QStringList Sorterad(QStringList rader)
{
    rader.sort();
    return rader;
}

// The rows as expected after person `fran` became `till` ("" deleted).
QStringList Efter(int tabell, int falt, const QStringList &rader, const QString &fran, const QString &till)
{
    // For example, password rows "P1|hemligt" and "P10|hemligt" with fran P1 and till P7 give
    // "P10|hemligt", "P7|hemligt" after sorting; with till empty only "P10|hemligt" remains.
    QStringList ut;
    for (const QString &r : rader) {
        QStringList f = r.split('|');
        if (ArPersonrad(tabell, f, falt, fran)) {
            if (till.isEmpty()) continue;
            f[falt - 1] = till;
        }
        ut << f.join('|');
    }
    return Sorterad(ut);
}

// A second workstation (number 2) makes one change to a table under its lock.
QByteArray AnnanArbetsstation(const QStringList &argument)
{
    QProcess annan;
    // The helper gets the global folder, workstation number 2 and the table number, action and
    // values from the caller.
    annan.start(REGISTERHJALP, QStringList{HamtaKatalog(kgGlobala), "2"} + argument);
    // The helper announces "LAST" once it holds the lock; either timeout or a different first line
    // is reported as a string the caller's compare will show.
    if (!annan.waitForReadyRead(30000) || annan.readLine().trimmed() != "LAST") return "inget lås";
    // The newline lets the helper go on and make its change after the window has already read the
    // person.
    annan.write("\n");
    if (!VantaPaAvslut(annan, 30000)) return "inget svar";
    return annan.readAllStandardOutput().trimmed();
}

QString Cell(const QTableWidget *g, int rad, int kolumn)
{
    // Cells never filled have no item, and those read as an empty string.
    const QTableWidgetItem *i = g->item(rad, kolumn);
    return i ? i->text() : QString();
}

}  // namespace

class TestRegPs : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void visaPerson();
    void startarVidValtId();
    void vagen();
    void losenord_data();
    void losenord();
    void losenordVisasAldrig();
    void bytId();
    void taBort();
    void sparaErsatterBaraEpost1();
    void cirkulationDubblettVidVal();
    void direktradMedKnapp();
    void direktDubblett_data();
    void direktDubblett();
    void radTasBort();
    void bytIdKrock();
    void styrteckenIId_data();
    void styrteckenIId();
    void tidskriftsflikenMedBelopp();
    void tvaArbetsstationer_data();
    void tvaArbetsstationer();
    void enskildaVardenSlasSamman_data();
    void enskildaVardenSlasSamman();
    void utskrift_data();
    void utskrift();

private:
    // Declared before the window so, on destruction, the window goes first; cleanup also resets
    // them in that order.
    std::unique_ptr<TestInstallation> inst;
    std::unique_ptr<MeddelandeLogg> logg;
    std::unique_ptr<TfmRegPs> fm;

    TfmRegPs &Oppna(const QString &id = {});
};

void TestRegPs::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    QVERIFY(LaddaKopplingar());
    logg = std::make_unique<MeddelandeLogg>();
    ValtId.clear();
}

void TestRegPs::cleanup()
{
    // The window is destroyed first, while the installation, log and globals it was built on still
    // exist, and only then are the globals reset.
    fm.reset();
    SattDialogKorare({});
    Fonsterram.lista.clear();
    Sokvarden.fill(QString());
    Listordning.fill(ixSekundar);
    KopplingTs = KopplingPs = KopplingLv = TKoppling{};
    ComGlo.CirkPris = 0;
    ValtId.clear();
    logg.reset();
    inst.reset();
}

TfmRegPs &TestRegPs::Oppna(const QString &id)
{
    // Set before construction, since the new window starts at ValtId (see startarVidValtId).
    ValtId = id;
    fm = std::make_unique<TfmRegPs>();
    fm->show();
    return *fm;
}

void TestRegPs::visaPerson()
{
    FyllPerson();
    // A second direct row for P1, added after the Sjätte one, still shows first in the grid (Femte
    // before Sjätte).
    LaggTill(Direktexemplar{.PsId = "P1", .TsId = "5", .Typ = "DI", .Antal = "3"});
    TfmRegPs &f = Oppna("P1");
    QCOMPARE(f.windowTitle(), HamtaText(28));
    QCOMPARE(Edit(f, fPsReg::Namn)->text(), QString("Anna Andersson"));
    // The circulation grid keeps ten rows, only the first filled here; column 1 is the list
    // number, 3 the position and 4 the journal id.
    QCOMPARE(Kolumn(f.sgCirk, 0), (QStringList{"Femte", "", "", "", "", "", "", "", "", ""}));
    QCOMPARE(Cell(f.sgCirk, 0, 1), QString("1"));
    QCOMPARE(Cell(f.sgCirk, 0, 3), QString("2"));
    QCOMPARE(Cell(f.sgCirk, 0, 4), QString("5"));
    QCOMPARE(f.sgDir->rowCount(), 10);
    QCOMPARE((QStringList{Cell(f.sgDir, 0, 0), Cell(f.sgDir, 0, 1), Cell(f.sgDir, 0, 2), Cell(f.sgDir, 0, 3)}),
             (QStringList{"Femte", "DI", "3", "5"}));
    QCOMPARE((QStringList{Cell(f.sgDir, 1, 0), Cell(f.sgDir, 1, 1), Cell(f.sgDir, 1, 2), Cell(f.sgDir, 1, 3)}),
             (QStringList{"Sjätte", "DB", "1", "6"}));
    QCOMPARE(f.edEpost->text(), QString("P1@exempel.se"));
    QCOMPARE(f.edLosen->text(), QString("hemligt"));
    QCOMPARE(f.Edit31->text(), QString("1"));
    QCOMPARE(f.Edit32->text(), QString("1"));
    QCOMPARE(f.Edit33->text(), QString("3"));
    const QStringList titlar = Kolumn(f.sgTsLista, 1);
    QVERIFY(titlar.contains("Femte"));
    QVERIFY(titlar.contains("Sjätte"));
    QVERIFY(titlar.first().startsWith(HamtaText(266)));
    QVERIFY(titlar.last().startsWith(HamtaText(txSumma) + " 4"));
    QCOMPARE(Kolumn(f.sgLanadeTs, 0), QStringList{"Femte"});
    QCOMPARE(Kolumn(f.sgLanadeTs, 1), QStringList{"1:1"});
    // Loading the person must not count as a change.
    QVERIFY(!f.Andrad);
    QVERIFY(logg->rutor.isEmpty());
}

void TestRegPs::startarVidValtId()
{
    FyllPerson();
    QCOMPARE(Edit(Oppna("P2"), fPsReg::PsId)->text(), QString("P2"));
    fm.reset();
    // Without a chosen id the window starts at the first person in name order.
    QCOMPARE(Edit(Oppna(), fPsReg::PsId)->text(), QString("P1"));
}

// A user's road: a new person with a circulation row through the pick list
// and the row dialog, a direct row, an e-mail address and a password.
void TestRegPs::vagen()
{
    LaggTillTidskrift("5", "Femte", "3");
    LaggTillTidskrift("6", "Sjätte");
    TfmRegPs &f = Oppna();
    Klicka(f, "bnNy");
    Skriv(Edit(f, fPsReg::PsId), "P9");
    Skriv(Edit(f, fPsReg::Namn), "Nina Nilsson");
    Dialoger d;
    // The pick step is queued before the button press that opens the list, as each dialog takes
    // the next queued step.
    d.valj("5");
    f.sbCirkClick();
    QCOMPARE(Cell(f.sgCirk, 0, 4), QString("5"));
    d.rad({"2", "c", "4"});
    Markera(f.sgCirk, 0);
    f.sgCirkDblClick();
    // The row dialog's ListAntal is 3, the cirk value passed for journal 5 above.
    QCOMPARE(AktuellRad.ListAntal, 3);
    d.valj("6");
    f.sbDirClick();
    d.rad({"ih", "2"});
    Markera(f.sgDir, 0);
    f.sbDirDblClick();
    Skriv(f.edEpost, "nina@exempel.se");
    Skriv(f.edLosen, "tulpan");
    QVERIFY(f.Andrad);
    QVERIFY(f.Lagra());
    QVERIFY(logg->rutor.isEmpty());
    // The row dialog's "c" and "ih" are stored upper case.
    QCOMPARE(TabellRader(tbPsTsCirk), QStringList{"P9|5|2|C|4"});
    QCOMPARE(TabellRader(tbPsTsDir), QStringList{"P9|6|IH|2"});
    QCOMPARE(TabellRader(tbURL), QStringList{"PS|P9|M|1|nina@exempel.se"});
    QCOMPARE(TabellRader(tbLosen), QStringList{"P9|tulpan"});
    QCOMPARE(TabellRader(tbPsReg).size(), 1);
    // Tag tells the caller a record was saved.
    QCOMPARE(f.Tag(), int(rlSparadPost));
    QCOMPARE(Cell(f.sgCirk, 0, 0), QString("Femte"));
    QCOMPARE(Cell(f.sgCirk, 0, 2), QString("C"));
}

// The password row follows the edit: none when it is empty.
void TestRegPs::losenord_data()
{
    QTest::addColumn<QString>("fore");
    QTest::addColumn<QString>("ny");
    QTest::addColumn<QStringList>("rader");
    QTest::newRow("entering one creates the row") << "" << "ros" << QStringList{"P1|ros"};
    QTest::newRow("clearing it deletes the row") << "hemligt" << "" << QStringList{};
    QTest::newRow("changing it replaces the row") << "hemligt" << "ros" << QStringList{"P1|ros"};
    QTest::newRow("left empty, no row") << "" << "" << QStringList{};
}

void TestRegPs::losenord()
{
    QFETCH(QString, fore);
    QFETCH(QString, ny);
    QFETCH(QStringList, rader);
    LaggTill(Person{.PsId = "P1", .Namn = "Anna"});
    if (!fore.isEmpty()) LaggTill(tbLosen, {"P1", fore});
    TfmRegPs &f = Oppna("P1");
    QCOMPARE(f.edLosen->text(), fore);
    // The edit gets focus as it would when a user clicks into it before typing.
    f.edLosen->setFocus();
    Skriv(f.edLosen, ny);
    QVERIFY(f.Lagra());
    QCOMPARE(TabellRader(tbLosen), rader);
}

// The edit masks the password and gives nothing to copy.
void TestRegPs::losenordVisasAldrig()
{
    LaggTill(Person{.PsId = "P1", .Namn = "Anna"});
    LaggTill(tbLosen, {"P1", "hemligt"});
    TfmRegPs &f = Oppna("P1");
    QCOMPARE(f.edLosen->echoMode(), QLineEdit::Password);
    // A known clipboard text first, so any copy from the edit or through the copy button would
    // show as a change.
    QGuiApplication::clipboard()->setText("före");
    f.edLosen->setFocus();
    f.edLosen->selectAll();
    f.edLosen->copy();
    f.bnKopieraClick();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("före"));
    QVERIFY(!f.edLosen->displayText().contains("hemligt"));
}

// Every row naming the person follows the new id; P10 and P2 stay.
void TestRegPs::bytId()
{
    FyllPerson();
    QMap<int, QStringList> fore;
    for (const PsFalt &t : PsFalten) fore[t.tabell] = TabellRader(t.tabell);
    const QStringList rekl = TabellRader(tbRekl);
    const QStringList tidskrifter = TabellRader(tbTsReg);
    TfmRegPs &f = Oppna("P1");
    Skriv(Edit(f, fPsReg::PsId), "P7");
    QVERIFY(f.Lagra());
    QVERIFY(logg->rutor.isEmpty());
    // Each table naming a person must equal its earlier rows with exactly the P1 rows renamed;
    // sorting both sides makes the compare order free.
    for (const PsFalt &t : PsFalten)
        QCOMPARE(Sorterad(TabellRader(t.tabell)), Efter(t.tabell, t.falt, fore[t.tabell], "P1", "P7"));
    QCOMPARE(TabellRader(tbRekl), rekl);
    QCOMPARE(TabellRader(tbTsReg), tidskrifter);
    QCOMPARE(f.AktuellNyckel, QString("P7"));
    QCOMPARE(f.edEpost->text(), QString("P1@exempel.se"));
}

// Nothing names the person afterwards; journals, claims and P10 are untouched.
void TestRegPs::taBort()
{
    FyllPerson();
    QMap<int, QStringList> fore;
    for (const PsFalt &t : PsFalten) fore[t.tabell] = TabellRader(t.tabell);
    const QStringList rekl = TabellRader(tbRekl);
    const QStringList tidskrifter = TabellRader(tbTsReg);
    TfmRegPs &f = Oppna("P1");
    // Answers the confirmation box with yes; the log must show that box and no other.
    logg->svar = {ID_YES};
    f.bnTaBortClick();
    QCOMPARE(Texter(*logg), QStringList{Ruta(txTaBortPosten)});
    for (const PsFalt &t : PsFalten)
        QCOMPARE(Sorterad(TabellRader(t.tabell)), Efter(t.tabell, t.falt, fore[t.tabell], "P1", ""));
    QCOMPARE(TabellRader(tbRekl), rekl);
    QCOMPARE(TabellRader(tbTsReg), tidskrifter);
    // Matching "P1|" keeps the P10 row from counting.
    QVERIFY(!TabellRader(tbPsReg).join(',').contains("P1|"));
}

// A save writes e-mail address 1 only; the person's other addresses stay.
void TestRegPs::sparaErsatterBaraEpost1()
{
    FyllPerson();
    TfmRegPs &f = Oppna("P1");
    Skriv(f.edEpost, "ny@exempel.se");
    QVERIFY(f.Lagra());
    QStringList p1;
    for (const QString &r : TabellRader(tbURL))
        if (r.startsWith("PS|P1|")) p1 << r;
    QCOMPARE(Sorterad(p1), (QStringList{"PS|P1|M|1|ny@exempel.se", "PS|P1|M|2|andra@exempel.se",
                                        "PS|P1|U|1|http://www.anna.se"}));
}

void TestRegPs::cirkulationDubblettVidVal()
{
    FyllPerson();
    TfmRegPs &f = Oppna("P1");
    Dialoger d;
    d.valj("5");
    f.sbCirkClick();
    QCOMPARE(Texter(*logg), QStringList{Ruta(txFinnsRedan)});
    QCOMPARE(logg->rutor.first().titel, Ruta(txVarning));
    // Journal 5 already has a row for P1, so the pick raises a warning, adds no second row and
    // moves the cursor to the existing one.
    QCOMPARE(Kolumn(f.sgCirk, 4).count("5"), 1);
    QCOMPARE(f.sgCirk->currentRow(), 0);
    QVERIFY(!f.Andrad);
}

void TestRegPs::direktradMedKnapp()
{
    FyllPerson();
    TfmRegPs &f = Oppna("P1");
    Dialoger d;
    d.valj("5");
    f.sbDirClick();
    // A direct row made through the pick list starts with kind DB and count 1.
    QCOMPARE((QStringList{Cell(f.sgDir, 0, 1), Cell(f.sgDir, 0, 2), Cell(f.sgDir, 0, 3)}),
             (QStringList{"DB", "1", "5"}));
    QVERIFY(f.Andrad);
    QVERIFY(f.Lagra());
    QVERIFY(TabellRader(tbPsTsDir).contains("P1|5|DB|1"));
}

// Two rows of one journal with one kind would take one key: the save stops
// before anything is written, whether or not the journal has a title.
void TestRegPs::direktDubblett_data()
{
    QTest::addColumn<QString>("tsId");
    QTest::addColumn<QString>("typ");
    QTest::addColumn<bool>("dubblett");
    QTest::newRow("same journal and kind") << "6" << "DB" << true;
    QTest::newRow("same kind in lower case") << "6" << "db" << true;
    QTest::newRow("missing journal, same kind") << "77" << "DB" << true;
    QTest::newRow("same journal, other kind") << "6" << "IH" << false;
}

void TestRegPs::direktDubblett()
{
    QFETCH(QString, tsId);
    QFETCH(QString, typ);
    QFETCH(bool, dubblett);
    FyllPerson();
    // A row for journal 77, which has no journal record, to check the clash is found without a
    // title.
    LaggTill(Direktexemplar{.PsId = "P1", .TsId = "77", .Typ = "DB", .Antal = "1"});
    LaggTill(Direktexemplar{.PsId = "P1", .TsId = tsId, .Typ = "DI", .Antal = "1"});
    const QStringList fore = TabellRader(tbPsTsDir);
    TfmRegPs &f = Oppna("P1");
    Skriv(Edit(f, fPsReg::Namn), "Ändrad");
    int rad = -1;
    for (int r = 0; r < f.sgDir->rowCount(); ++r)
        if (Cell(f.sgDir, r, 3) == tsId && Cell(f.sgDir, r, 1) == "DI") rad = r;
    QVERIFY(rad >= 0);
    f.sgDir->item(rad, 1)->setText(typ);
    QCOMPARE(f.Lagra(), !dubblett);
    if (dubblett) {
        QCOMPARE(Texter(*logg), QStringList{Ruta(txFinnsRedan)});
        QCOMPARE(logg->rutor.first().titel, Ruta(txVarning));
        QCOMPARE(TabellRader(tbPsTsDir), fore);
        // The cursor lands on the later of the two clashing rows, the edited one or the first row
        // of that journal.
        QCOMPARE(f.sgDir->currentRow(), std::max(rad, int(Kolumn(f.sgDir, 3).indexOf(tsId))));
        // The person row still holds the old name, since the save stopped before writing the name
        // change.
        QVERIFY(TabellRader(tbPsReg).contains(QString("P1|Anna Andersson") + QString(18, u'|')));
    } else {
        QVERIFY(logg->rutor.isEmpty());
        QVERIFY(TabellRader(tbPsTsDir).contains(QString("P1|%1|%2|1").arg(tsId, typ)));
    }
}

// Removing a row in its dialog drops it at the save.
void TestRegPs::radTasBort()
{
    FyllPerson();
    TfmRegPs &f = Oppna("P1");
    Dialoger d;
    // Each yes answers the confirmation raised inside a row dialog's delete; it is set again
    // before the second deletion.
    logg->svar = {ID_YES};
    d.taBort();
    Markera(f.sgCirk, 0);
    f.sgCirkDblClick();
    QVERIFY(f.Andrad);
    d.taBort();
    logg->svar = {ID_YES};
    Markera(f.sgDir, 0);
    f.sbDirDblClick();
    QVERIFY(f.Lagra());
    // Only P10's rows remain once both of P1's rows are dropped.
    QCOMPARE(TabellRader(tbPsTsCirk), QStringList{"P10|5|1||2"});
    QCOMPARE(TabellRader(tbPsTsDir), QStringList{"P10|6|DB|1"});
}

// A row of another person id already stands where a re-keyed row would go:
// text 84 and nothing changes.
void TestRegPs::bytIdKrock()
{
    FyllPerson();
    // An old list row already keyed P7, so moving P1's list row to P7 would clash.
    LaggTill(tbPsLista, {"P7", "T", "20230101", "20230101120000", "gammal"});
    const QStringList fore = TabellRader(tbPsLista);
    const QStringList lan = TabellRader(tbTsLan);
    TfmRegPs &f = Oppna("P1");
    Skriv(Edit(f, fPsReg::PsId), "P7");
    QVERIFY(!f.Lagra());
    QCOMPARE(Texter(*logg), QStringList{Ruta(txFinnsRedan)});
    QCOMPARE(TabellRader(tbPsLista), fore);
    QCOMPARE(TabellRader(tbTsLan), lan);
    QVERIFY(TabellRader(tbPsReg).join(',').contains("P1|Anna"));
}

void TestRegPs::styrteckenIId_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("felaktigt");
    QTest::newRow("key separator") << QString("A") + Sep + "B" << true;
    QTest::newRow("tab") << QString("A\tB") << true;
    QTest::newRow("plain id") << QString("AB") << false;
    QTest::newRow("id with a blank inside") << QString("A B") << false;
}

void TestRegPs::styrteckenIId()
{
    QFETCH(QString, id);
    QFETCH(bool, felaktigt);
    TfmRegPs &f = Oppna();
    Klicka(f, "bnNy");
    // setText places the id, control characters included, directly in the edit.
    Edit(f, fPsReg::PsId)->setText(id);
    Skriv(Edit(f, fPsReg::Namn), "Namn");
    QCOMPARE(f.Lagra(), !felaktigt);
    QCOMPARE(Texter(*logg), felaktigt ? QStringList{Ruta(txFelaktigtVarde)} : QStringList{});
    QCOMPARE(TabellRader(tbPsReg).size(), felaktigt ? 0 : 1);
}

void TestRegPs::tidskriftsflikenMedBelopp()
{
    FyllPerson();
    // A nonzero CirkPris adds an amount column to the journal tab.
    ComGlo.CirkPris = 1;
    TfmRegPs &f = Oppna("P1");
    const QList<QStringList> rader = Rader(f.sgTsLista);
    QStringList femte;
    for (const QStringList &r : rader)
        if (femte.isEmpty() && r.value(1) == "Femte") femte = r;
    QCOMPARE(femte.value(0), QString("5"));
    QCOMPARE(femte.value(3).trimmed(), QString("100.00"));
    // The sum row adds the two journals P1 takes, each priced 100 by LaggTillTidskrift.
    QCOMPARE(rader.last().value(3).trimmed(), QString("200.00"));
}

// Another workstation changes the person's rows after this window read
// them: rows this window left alone keep its change; a row both changed
// stops the save, which says so, writes nothing and reads the person again.
void TestRegPs::tvaArbetsstationer_data()
{
    QTest::addColumn<QStringList>("annan");  // the other station's change
    QTest::addColumn<QString>("egen");       // list number this window gives journal 5, "" none
    QTest::addColumn<QStringList>("cirk");
    QTest::addColumn<bool>("krock");
    QTest::newRow("other adds a row, this changes another")
        << QStringList{QString::number(tbPsTsCirk), "ny", "P1", "6"} << "3"
        << QStringList{"P1|5|3||2", "P1|6|||", "P10|5|1||2"} << false;
    QTest::newRow("other adds a row, this changes nothing in the grid")
        << QStringList{QString::number(tbPsTsCirk), "ny", "P1", "6"} << ""
        << QStringList{"P1|5|1||2", "P1|6|||", "P10|5|1||2"} << false;
    QTest::newRow("other deletes the row this changes")
        << QStringList{QString::number(tbPsTsCirk), "tabort", QString("P1") + Sep + "5"} << "3"
        << QStringList{"P10|5|1||2"} << true;
}

void TestRegPs::tvaArbetsstationer()
{
    QFETCH(QStringList, annan);
    QFETCH(QString, egen);
    QFETCH(QStringList, cirk);
    QFETCH(bool, krock);
    // This window is workstation 1, the helper number 2.
    inst->sattArbetsstation(1);
    FyllPerson();
    TfmRegPs &f = Oppna("P1");
    Skriv(Edit(f, fPsReg::Namn), "Anna Ändrad");
    // Row 0 of the circulation grid is journal 5; column 1 is its list number.
    if (!egen.isEmpty()) f.sgCirk->item(0, 1)->setText(egen);
    QCOMPARE(AnnanArbetsstation(annan), QByteArray("KLAR 1"));
    QCOMPARE(f.Lagra(), !krock);
    QCOMPARE(TabellRader(tbPsTsCirk), cirk);
    QStringList rutor;
    for (const Meddelanderuta &r : logg->rutor)
        if (r.text != ' ' + HamtaText(465).left(78)) rutor << r.text;
    QCOMPARE(rutor, krock ? QStringList{" Annan arbetsstation har ändrat posten. Inget sparades: den läses in igen."}
                          : QStringList());
    // After a clash the window reads the person again, so the stored name replaces the unsaved
    // edit.
    QCOMPARE(Edit(f, fPsReg::Namn)->text(), krock ? QString("Anna Andersson") : QString("Anna Ändrad"));
    QVERIFY(!f.Andrad);
    // The grid shows only P1's rows, so the count of numeric ids in column 4 is the stored rows
    // minus P10's; for example three rows in the first case give two.
    QCOMPARE(Kolumn(f.sgCirk, 4).filter(QRegularExpression("^\\d+$")).size(), int(cirk.size()) - 1);
}

// The e-mail address and the password changed between the load and the
// save, by this window, by another workstation or by both.
void TestRegPs::enskildaVardenSlasSamman_data()
{
    QTest::addColumn<QString>("annan");  // the value stored meanwhile
    QTest::addColumn<QString>("egen");   // the window's value
    QTest::addColumn<QString>("lagrat");
    QTest::addColumn<bool>("krock");
    QTest::newRow("only the other changed it") << "deras" << "forr" << "deras" << false;
    QTest::newRow("only this window changed it") << "forr" << "egen" << "egen" << false;
    QTest::newRow("both, alike") << "samma" << "samma" << "samma" << false;
    QTest::newRow("both, differently") << "deras" << "egen" << "deras" << true;
    QTest::newRow("other cleared it, this did not change it") << "" << "forr" << "" << false;
}

void TestRegPs::enskildaVardenSlasSamman()
{
    QFETCH(QString, annan);
    QFETCH(QString, egen);
    QFETCH(QString, lagrat);
    QFETCH(bool, krock);
    LaggTill(Person{.PsId = "P1", .Namn = "Anna"});
    LaggTill(Url{.Agare = "PS", .Id = "P1", .Typ = "M", .Nr = "1", .Adress = "forr"});
    LaggTill(tbLosen, {"P1", "forr"});
    // Builds by hand the save state a window would hold: what was loaded, shown and edited.
    const TPersonLankar laddade = LasPersonLankar("P1");
    QCOMPARE(laddade.Epost, QString("forr"));
    TPostlagring p;
    p.reg = tbPsReg;
    p.gammal = "P1";
    QVERIFY(SokPost(tbPsReg, ixPrimar, "P1", p.laddad));
    p.visad = p.egen = p.laddad;
    p.lankar = LasLankdelar(tbPsReg, "P1");
    // Stands in for the other workstation: the loaded address and password are removed and, unless
    // annan is empty, stored again with annan.
    TaBortPoster(tbURL, ixPrimar, Nyckel("PS", "P1"));
    TaBortPoster(tbLosen, ixPrimar, "P1");
    if (!annan.isEmpty()) {
        LaggTill(Url{.Agare = "PS", .Id = "P1", .Typ = "M", .Nr = "1", .Adress = annan});
        LaggTill(tbLosen, {"P1", annan});
    }
    TPersonLankar egna = laddade;
    egna.Epost = egna.Losen = egen;
    // Shown rows come from the loaded values, own rows from egen, so each link table can be
    // compared three ways against what is now stored.
    for (TLankdel &d : p.lankar) {
        d.visade = Personlankrader(d.tabell, "P1", laddade);
        d.egna = Personlankrader(d.tabell, "P1", egna);
    }
    // A value changed only on one side takes that side, e.g. loaded "forr", own "forr" and stored
    // "deras" keep "deras"; differing changes on both sides give luAndradAvAnnan and leave the
    // stored "deras".
    QCOMPARE(LagraRegisterpost(p), krock ? luAndradAvAnnan : luSparad);
    const TPersonLankar nu = LasPersonLankar("P1");
    QCOMPARE(nu.Epost, lagrat);
    QCOMPARE(nu.Losen, lagrat);
}

void TestRegPs::utskrift_data()
{
    QTest::addColumn<QString>("meny");
    QTest::addColumn<QString>("grid");
    QTest::newRow("journals") << "meTsLista" << "sgTsLista";
    QTest::newRow("loans") << "meLanadeTs" << "sgLanadeTs";
}

void TestRegPs::utskrift()
{
    QFETCH(QString, meny);
    QFETCH(QString, grid);
    FyllPerson();
    TfmRegPs &f = Oppna("P1");
    QString fick;
    QStringList huvud;
    // Records which grid the print dialog got and its heading lines, then rejects it so nothing is
    // printed.
    SattDialogKorare([&](QDialog &d) {
        auto *p = qobject_cast<TfmPrtScr *>(&d);
        if (!p) return int(QDialog::Rejected);
        fick = p->Grid ? p->Grid->objectName() : QString();
        for (int i = 0; i < p->liLista->count(); ++i) huvud << p->liLista->item(i)->text();
        return int(QDialog::Rejected);
    });
    auto *action = Hitta<QAction>(f, meny);
    action->trigger();
    QCOMPARE(fick, grid);
    // The heading lines are the menu text upper-cased, then lines ending with the id and with the
    // name, then a rule of 72 underscores.
    QCOMPARE(huvud.value(0), action->text().toUpper());
    QVERIFY(huvud.value(1).endsWith(" P1"));
    QVERIFY(huvud.value(2).endsWith("Anna Andersson"));
    QCOMPARE(huvud.value(3), QString(72, '_'));
    // The password is in no line handed to the printout.
    QVERIFY(!huvud.join('\n').contains("hemligt"));
}

QTEST_MAIN(TestRegPs)
#include "tst_regps.moc"

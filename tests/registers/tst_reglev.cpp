/*
 * Tests the supplier register window TfmRegLv against a seeded test installation. It covers the
 * window's texts, the rules for its numbered slots and its id, the address rows it keeps in the
 * URL table, and what renaming or deleting a supplier does to every table that names it. Each test
 * gets a fresh installation in init, fills it through LaggTill, opens the window with Oppna and
 * compares stored rows through TabellRader and Falt. Message boxes go to a MeddelandeLogg, whose
 * svar list answers them, and modal dialogs are answered by a handler set with SattDialogKorare,
 * which cleanup clears. Started with LUNAVIK_TST_ANNAN_ADRESS set, the same executable acts as a
 * second workstation that writes one address row and exits, so tvaArbetsstationer can change
 * stored data between the window's load and its save.
 */
#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/formkit/funkkomp.h"
#include "core/settings/deffiler.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "core/forms/tfmprtscr.h"
#include "core/toolbox/funkts_u.h"
#include "registers/leverantorsregister.h"
#include "registers/tfmregamne.h"
#include "registers/tfmreglev.h"
#include "registers/tfmreglista.h"
#include "registers/tfmregts.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"

#include <QApplication>
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QProcess>
#include <QTabWidget>
#include <QtTest>

namespace {

// The default web address an empty web box shows; saved as it stands, in any case, it stores no
// row (see adresser).
const QString Std = QStringLiteral("http://www.");
// Set in the environment of the test's own executable run as a second
// workstation: "directory|owner|id|kind|number|address".
const char *const AnnanAdress = "LUNAVIK_TST_ANNAN_ADRESS";

// The second workstation: writes one address row over what is stored.
int AndraAdress()
{
    const QStringList d = qEnvironmentVariable(AnnanAdress).split(u'|');
    if (d.size() != 6) return 2;
    // These settings are made before SkapaDBAnrop so that the calls it builds use the parent's
    // global directory and workstation 2 of 2.
    ComLok.Katalog[kgGlobala] = d[0];
    ComLok.ArbStation = 2;
    AntalArbStationer = 2;
    SkapaDBAnrop();
    try {
        TPost p{};
        p[fURL::Agare] = d[1];
        p[fURL::Id] = d[2];
        p[fURL::Typ] = d[3];
        p[fURL::Nr] = d[4];
        p[fURL::Adress] = d[5];
        const QString nyckel = Nyckel(d[1], d[2], d[3], d[4]);
        // Overwrites the row under its primary key, built from owner, id, kind and number; when
        // SkrivOmPost reports failure the row is added instead.
        if (!SkrivOmPost(tbURL, ixPrimar, nyckel, p)) LaggTillPost(tbURL, p);
    } catch (const TabellFel &) {
        // A table error ends with exit code 1, which AnnanArbetsstation counts as failure.
        return 1;
    }
    return 0;
}

bool AnnanArbetsstation(const QStringList &rad)
{
    QProcess annan;
    QProcessEnvironment miljo = QProcessEnvironment::systemEnvironment();
    // Puts the global directory in front of the five given fields, making the six-field value
    // AndraAdress splits.
    miljo.insert(AnnanAdress, (QStringList{HamtaKatalog(kgGlobala)} + rad).join(u'|'));
    annan.setProcessEnvironment(miljo);
    // Runs this same executable without arguments; main sees the variable and plays the second
    // station instead of running the tests.
    annan.start(QCoreApplication::applicationFilePath(), {});
    // True only if the process ends within 30000 ms and reports exit code 0.
    return VantaPaAvslut(annan, 30000) && annan.exitCode() == 0;
}

QString Ruta(int text)
{
    // A numbered text as it appears in Texter(*logg), with one leading space.
    return ' ' + HamtaText(text);
}

QStringList Rutor(const QList<int> &texter)
{
    QStringList ut;
    for (int t : texter) ut << Ruta(t);
    return ut;
}

QStringList Sorterad(QStringList rader)
{
    rader.sort();
    return rader;
}

// Field `falt` of every row of a table.
QStringList Falt(int tabell, int falt)
{
    QStringList ut;
    for (const QString &r : TabellRader(tabell)) ut << r.split(u'|').value(falt - 1);
    return ut;
}

// Supplier L1 with a row in every table that names it; L10 beside it (its id
// begins with L1) keeps its own.
void FyllKaskad()
{
    LaggTill(Tidskrift{.TsId = "5", .Titel = "Femte"});
    LaggTill(Tidskrift{.TsId = "6", .Titel = "Sjätte"});
    LaggTill(Leverantor{.LvId = "L1", .Namn = "Leverantören AB"});
    LaggTill(Leverantor{.LvId = "L10", .Namn = "Tionde AB"});
    LaggTill(TidskriftsLeverantor{.TsId = "5", .LvId = "L1"});
    LaggTill(TidskriftsLeverantor{.TsId = "6", .LvId = "L1"});
    // L10 shares journal 6 with L1, so a change to L1 must leave this link alone.
    LaggTill(TidskriftsLeverantor{.TsId = "6", .LvId = "L10"});
    LaggTill(PrelReklamation{.LopNr = "1", .LvId = "L1", .TsId = "5", .Hanvisning = "1:2"});
    LaggTill(PrelReklamation{.LopNr = "2", .LvId = "L10", .TsId = "6", .Hanvisning = "1:2"});
    LaggTill(Reklamation{.TsId = "5", .Hanvisning = "1:2", .LvId = "L1", .Status = "1"});
    LaggTill(Reklamation{.TsId = "6", .Hanvisning = "1:2", .LvId = "L10", .Status = "1"});
    LaggTill(Bestallning{.Id = "20240101100000", .Titel = "Femte", .LvId = "L1", .TsId = "5"});
    LaggTill(Bestallning{.Id = "20240102100000", .Titel = "Sjätte", .LvId = "L10", .TsId = "6"});
    LaggTill(Url{.Agare = "LV", .Id = "L1", .Typ = "M", .Nr = "1", .Adress = "order@lev.se"});
    LaggTill(Url{.Agare = "LV", .Id = "L1", .Typ = "U", .Nr = "2", .Adress = "http://www.lev.se"});
    // A row the window does not show: it moves with the id all the same.
    LaggTill(Url{.Agare = "LV", .Id = "L1", .Typ = "M", .Nr = "4", .Adress = "arkiv@lev.se"});
    LaggTill(Url{.Agare = "LV", .Id = "L10", .Typ = "M", .Nr = "1", .Adress = "tio@lev.se"});
    // Same id but owner PS: only LV rows belong to the supplier, so this row stays through renames
    // and deletes.
    LaggTill(Url{.Agare = "PS", .Id = "L1", .Typ = "M", .Nr = "1", .Adress = "person@exempel.se"});
}

// Answers the pick list: each showing chooses the row of the next id.
class Val {
public:
    explicit Val(QStringList ider) : m_ider(std::move(ider))
    {
        // The handler captures this, so a Val must outlive every dialog it answers.
        SattDialogKorare([this](QDialog &d) {
            auto *f = qobject_cast<TfmRegLista *>(&d);
            // Any other dialog is rejected unseen.
            if (!f) return int(QDialog::Rejected);
            // Once the ids are used up, id is empty and the loop is skipped, so the list is closed
            // without a choice.
            const QString id = m_ider.isEmpty() ? QString() : m_ider.takeFirst();
            // Row 0 holds the headers, so data rows are searched from 1, matching column 0 against
            // the id.
            for (int r = 1; !id.isEmpty() && r < f->sgLista->rader(); ++r) {
                if (f->sgLista->cell(0, r) != id) continue;
                // Selects the whole matching row across all columns before choosing, as a click on
                // it would.
                f->sgLista->markera(GridRadRect(r, r, 0, f->sgLista->kolumner()));
                f->bnValjClick();
                return f->result();
            }
            // No row matched, so the list is closed and the caller gets no choice.
            f->bnStangClick();
            return f->result();
        });
    }
    // Clears the handler so that dialogs after this object is gone run without it.
    ~Val() { SattDialogKorare({}); }

private:
    QStringList m_ider;
};

}  // namespace

// Each test slot runs between init and cleanup, and the three owners below are rebuilt for every
// test.
class TestRegLv : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void utseende();
    void slotregler_data();
    void slotregler();
    void idKontroll_data();
    void idKontroll();
    void skapaLeverantor();
    void adresser_data();
    void adresser();
    void bytId();
    void taBort();
    void tvaArbetsstationer_data();
    void tvaArbetsstationer();
    void utskrift_data();
    void utskrift();
    void vag();

private:
    // Reset last in cleanup, after the window and the log.
    std::unique_ptr<TestInstallation> inst;
    // Records the message boxes shown and supplies their answers from its svar list.
    std::unique_ptr<MeddelandeLogg> logg;
    // Set by Oppna, which replaces any earlier window.
    std::unique_ptr<TfmRegLv> fm;

    TfmRegLv &Oppna(const QString &id = {});
};

void TestRegLv::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    // Loads the slot mappings such as KopplingLv, which slotregler reads before any window exists
    // and cleanup resets.
    QVERIFY(LaddaKopplingar());
    logg = std::make_unique<MeddelandeLogg>();
}

void TestRegLv::cleanup()
{
    // The window is destroyed before the installation it was opened on.
    fm.reset();
    SattDialogKorare({});
    // Window, search and list-order state is global and would carry into the next test, so it is
    // set back to empty values and the secondary index here.
    Fonsterram.lista.clear();
    Sokvarden.fill(QString());
    Listordning.fill(ixSekundar);
    KopplingTs = KopplingPs = KopplingLv = TKoppling{};
    logg.reset();
    inst.reset();
}

TfmRegLv &TestRegLv::Oppna(const QString &id)
{
    fm = std::make_unique<TfmRegLv>();
    fm->show();
    // With an id, the window loads that supplier through AktuellNyckel and LaesPost; without one,
    // no record is requested.
    if (!id.isEmpty()) {
        fm->AktuellNyckel = id;
        fm->LaesPost();
    }
    return *fm;
}

void TestRegLv::utseende()
{
    TfmRegLv &f = Oppna();
    QCOMPARE(f.objectName(), QString("fmRegLv"));
    QCOMPARE(f.windowTitle(), HamtaText(29));
    QStringList flikar;
    // Tab captions in order: three numbered texts, the last shared with the journals-list menu.
    for (int i = 0; i < f.PageControl1->count(); ++i) flikar << f.PageControl1->tabText(i);
    QCOMPARE(flikar, QStringList({HamtaText(730), HamtaText(673), HamtaText(31)}));
    QCOMPARE(f.lbEpost[1]->text(), HamtaText(466));
    QCOMPARE(f.lbURL[3]->text(), HamtaText(698));
    QCOMPARE(f.lbUrlRubrik->text(), HamtaText(180));
    // Both the e-mail and the web boxes accept at most 200 characters.
    for (QLineEdit *e : {f.edEpost1, f.edEpost3, f.edURL1, f.edURL3}) QCOMPARE(e->maxLength(), 200);
    QCOMPARE(f.meTsLista->text(), HamtaText(31));
    TRegisterPost namn;
    // The journals grid takes its column 1 header from the journal register's second name, with
    // blanks trimmed.
    QVERIFY(LasSkrivRegister(lsLas, tbTsReg, namn));
    QCOMPARE(f.sgTsLista->cell(1, 0), namn.Namn[2].trimmed());
}

void TestRegLv::slotregler_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ogiltigt");
    // Slot 1 takes a comma list of template numbers: 1, 3 and 10 pass, while 0, 11 and letters
    // fail. Slot 2 takes a day count, where 50 passes and 0, 51 and words fail. Empty text is
    // allowed in both.
    QTest::newRow("templates 1 and 3") << 1 << "1,3" << false;
    QTest::newRow("template 11") << 1 << "1,11" << true;
    QTest::newRow("template list of a letter") << 1 << "a" << true;
    QTest::newRow("no templates") << 1 << "" << false;
    QTest::newRow("template 10 alone") << 1 << "10" << false;
    QTest::newRow("template 0") << 1 << "0" << true;
    QTest::newRow("50 days") << 2 << "50" << false;
    QTest::newRow("51 days") << 2 << "51" << true;
    QTest::newRow("0 days") << 2 << "0" << true;
    QTest::newRow("no days") << 2 << "" << false;
    QTest::newRow("days as a word") << 2 << "tio" << true;
}

void TestRegLv::slotregler()
{
    QFETCH(int, slot);
    QFETCH(QString, text);
    QFETCH(bool, ogiltigt);
    // KopplingLv maps a slot to a field number of the supplier register; the check keeps the test
    // off the first two fields.
    const int k = KopplingLv[slot];
    QVERIFY(k > 2);
    // The rule is checked on its own first and then through the window, so both must agree.
    QCOMPARE(OgiltigtLeverantorsfalt(k, text), ogiltigt);

    LaggTill(Leverantor{.LvId = "L1", .Namn = "Leverantören AB"});
    TfmRegLv &f = Oppna("L1");
    f.FaltKomponenter[k]->setText(text);
    // An invalid value refuses the save, shows exactly one box and leaves the stored field empty;
    // a valid one is stored as typed.
    QCOMPARE(f.Lagra(), !ogiltigt);
    QCOMPARE(Texter(*logg), ogiltigt ? QStringList{Ruta(txFelaktigtVarde)} : QStringList{});
    QCOMPARE(Falt(tbLvReg, k), QStringList{ogiltigt ? QString() : text});
}

void TestRegLv::idKontroll_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QList<int>>("rutor");  // numbered texts of the boxes
    // An id that is empty, blank, or holds QChar(1) or a tab draws box 77, and another supplier's
    // id draws box 84. Keeping its own id or taking a free one saves without a box.
    QTest::newRow("empty") << "" << QList<int>{77};
    QTest::newRow("blanks only") << "   " << QList<int>{77};
    QTest::newRow("key separator inside") << QString("L") + QChar(1) + "2" << QList<int>{77};
    QTest::newRow("tab inside") << "L\t2" << QList<int>{77};
    QTest::newRow("another supplier's") << "L2" << QList<int>{84};
    QTest::newRow("its own") << "L1" << QList<int>{};
    QTest::newRow("a free one") << "L3" << QList<int>{};
}

void TestRegLv::idKontroll()
{
    QFETCH(QString, id);
    QFETCH(QList<int>, rutor);
    LaggTill(Leverantor{.LvId = "L1", .Namn = "Ett"});
    LaggTill(Leverantor{.LvId = "L2", .Namn = "Två"});
    TfmRegLv &f = Oppna("L1");
    f.FaltKomponenter[fLvReg::LvId]->setText(id);
    QCOMPARE(f.Lagra(), rutor.isEmpty());
    QCOMPARE(Texter(*logg), Rutor(rutor));
    // Whatever the outcome, the register still has exactly two rows.
    QCOMPARE(TabellRader(tbLvReg).size(), 2);
}

void TestRegLv::skapaLeverantor()
{
    LaggTill(Tidskrift{.TsId = "5", .Titel = "Femte"});
    LaggTill(Tidskrift{.TsId = "7", .Titel = "Sjunde"});
    LaggTill(TidskriftsLeverantor{.TsId = "5", .LvId = "L1"});
    // The grid lists only journals that exist, so this link is not shown.
    LaggTill(TidskriftsLeverantor{.TsId = "6", .LvId = "L1"});  // no such journal
    LaggTill(TidskriftsLeverantor{.TsId = "7", .LvId = "L1"});
    TfmRegLv &f = Oppna();
    f.bnNyClick();
    Skriv(f.FaltKomponenter[fLvReg::LvId], "L1");
    Skriv(f.FaltKomponenter[fLvReg::Namn], "Leverantören AB");
    Skriv(f.edEpost1, "order@lev.se");
    Skriv(f.edEpost3, "krav@lev.se");
    Skriv(f.edURL2, "http://www.lev.se");
    // Typing marked the window changed; the successful save clears the flag, as checked at the
    // end.
    QVERIFY(f.Andrad);
    QVERIFY(f.Lagra());
    QVERIFY2(logg->rutor.isEmpty(), qPrintable(Texter(*logg).join('|')));
    QCOMPARE(Falt(tbLvReg, fLvReg::LvId), QStringList{"L1"});
    // Each filled box becomes one LV row: kind M for e-mail, U for web, with the box number. Empty
    // boxes store nothing.
    QCOMPARE(TabellRader(tbURL), QStringList({"LV|L1|M|1|order@lev.se", "LV|L1|M|3|krav@lev.se",
                                              "LV|L1|U|2|http://www.lev.se"}));
    // After the save, the empty first web box shows the default prefix, while an empty e-mail box
    // stays empty.
    QCOMPARE(f.edURL1->text(), Std);
    QCOMPARE(f.edEpost2->text(), QString());
    // Only the links whose journals exist are listed, 5 and 7, with their titles.
    QCOMPARE(Kolumn(f.sgTsLista, 0), QStringList({"5", "7"}));
    QCOMPARE(Kolumn(f.sgTsLista, 1), QStringList({"Femte", "Sjunde"}));
    QVERIFY(!f.Andrad);
}

void TestRegLv::adresser_data()
{
    QTest::addColumn<QString>("epost2");
    QTest::addColumn<QString>("url1");
    QTest::addColumn<QStringList>("rader");
    // Changing a box rewrites its row and clearing an e-mail box deletes its row. The default web
    // prefix, in either case, counts as empty and deletes the web row.
    QTest::newRow("both changed")
        << "ny@lev.se" << "http://www.ny.se"
        << QStringList{"LV|L1|M|1|order@lev.se", "LV|L1|M|2|ny@lev.se", "LV|L1|U|1|http://www.ny.se"};
    QTest::newRow("e-mail cleared, web set to the default")
        << "" << Std << QStringList{"LV|L1|M|1|order@lev.se"};
    QTest::newRow("web default in capitals") << "" << "HTTP://WWW." << QStringList{"LV|L1|M|1|order@lev.se"};
}

void TestRegLv::adresser()
{
    QFETCH(QString, epost2);
    QFETCH(QString, url1);
    QFETCH(QStringList, rader);
    LaggTill(Leverantor{.LvId = "L1", .Namn = "Ett"});
    LaggTill(Url{.Agare = "LV", .Id = "L1", .Typ = "M", .Nr = "1", .Adress = "order@lev.se"});
    LaggTill(Url{.Agare = "LV", .Id = "L1", .Typ = "M", .Nr = "2", .Adress = "gammal@lev.se"});
    LaggTill(Url{.Agare = "LV", .Id = "L1", .Typ = "U", .Nr = "1", .Adress = "http://www.gammal.se"});
    TfmRegLv &f = Oppna("L1");
    // Each stored row lands in the box of its kind and number.
    QCOMPARE(f.edEpost2->text(), QString("gammal@lev.se"));
    Skriv(f.edEpost2, epost2);
    Skriv(f.edURL1, url1);
    QVERIFY(f.Lagra());
    QCOMPARE(Sorterad(TabellRader(tbURL)), Sorterad(rader));
}

// Every table that names the supplier follows a new id; a supplier whose id
// begins with the old one keeps its rows. Orders follow as claims do.
void TestRegLv::bytId()
{
    FyllKaskad();
    // Journal 6 still links to a supplier L9 that is gone: it keeps one link.
    LaggTill(TidskriftsLeverantor{.TsId = "6", .LvId = "L9"});
    TfmRegLv &f = Oppna("L1");
    QCOMPARE(Kolumn(f.sgTsLista, 0), QStringList({"5", "6"}));
    f.FaltKomponenter[fLvReg::LvId]->setText("L9");
    QVERIFY(f.Lagra());
    QVERIFY2(logg->rutor.isEmpty(), qPrintable(Texter(*logg).join('|')));
    // The window now points at the new key.
    QCOMPARE(f.AktuellNyckel, QString("L9"));
    QCOMPARE(Sorterad(Falt(tbLvReg, fLvReg::LvId)), QStringList({"L10", "L9"}));
    // Links are "journal|supplier" rows, and L10's link to 6 is unchanged.
    QCOMPARE(TabellRader(tbTsLev), QStringList({"5|L9", "6|L10", "6|L9"}));
    // Claims, preliminary claims and orders change only their L1 rows, and the stored row order
    // stays.
    QCOMPARE(Falt(tbPrelRekl, fPrelRekl::LvId), QStringList({"L9", "L10"}));
    QCOMPARE(Falt(tbRekl, fRekl::LvId), QStringList({"L9", "L10"}));
    QCOMPARE(Falt(tbBestall, fBestall::LvId), QStringList({"L9", "L10"}));
    // Every LV address of L1 moves, including number 4, which no box shows; the PS row with id L1
    // stays.
    QCOMPARE(Sorterad(TabellRader(tbURL)),
             Sorterad({"LV|L9|M|1|order@lev.se", "LV|L9|U|2|http://www.lev.se", "LV|L9|M|4|arkiv@lev.se",
                       "LV|L10|M|1|tio@lev.se", "PS|L1|M|1|person@exempel.se"}));
    // The boxes and the journals grid still show the supplier's data under the new id.
    QCOMPARE(f.edEpost1->text(), QString("order@lev.se"));
    QCOMPARE(Kolumn(f.sgTsLista, 0), QStringList({"5", "6"}));
    // The journals and their other rows are untouched.
    QCOMPARE(Falt(tbTsReg, fTsReg::TsId), QStringList({"5", "6"}));
    QCOMPARE(Falt(tbRekl, fRekl::TsId), QStringList({"5", "6"}));
}

void TestRegLv::taBort()
{
    FyllKaskad();
    TfmRegLv &f = Oppna("L1");
    // One yes answers the delete confirmation, the only box shown.
    logg->svar = {ID_YES};
    f.bnTaBortClick();
    QCOMPARE(Texter(*logg), QStringList{Ruta(txTaBortPosten)});
    QCOMPARE(Falt(tbLvReg, fLvReg::LvId), QStringList{"L10"});
    // All of L1's links are gone, and L10 keeps journal 6.
    QCOMPARE(TabellRader(tbTsLev), QStringList({"6|L10"}));
    // Claims and orders stay with an empty supplier field.
    QCOMPARE(Falt(tbPrelRekl, fPrelRekl::LvId), QStringList({"", "L10"}));
    QCOMPARE(Falt(tbPrelRekl, fPrelRekl::TsId), QStringList({"5", "6"}));
    QCOMPARE(Falt(tbRekl, fRekl::LvId), QStringList({"", "L10"}));
    QCOMPARE(Falt(tbBestall, fBestall::LvId), QStringList({"", "L10"}));
    QCOMPARE(Falt(tbBestall, fBestall::Titel), QStringList({"Femte", "Sjätte"}));
    // L1's LV addresses are removed, including the unshown number 4, while the PS row stays.
    QCOMPARE(Sorterad(TabellRader(tbURL)), Sorterad({"LV|L10|M|1|tio@lev.se", "PS|L1|M|1|person@exempel.se"}));
    QCOMPARE(Falt(tbTsReg, fTsReg::TsId), QStringList({"5", "6"}));
    // After the delete, the window moves on to the remaining supplier L10.
    QCOMPARE(f.AktuellNyckel, QString("L10"));
}

void TestRegLv::tvaArbetsstationer_data()
{
    QTest::addColumn<QStringList>("annan");  // kind, number, address the other station writes
    QTest::addColumn<QStringList>("rader");
    QTest::addColumn<bool>("krock");
    // The other station writes one row. Only a different value in the row this window also changed
    // is a clash; writing this window's value, or another row, merges without a box.
    QTest::newRow("another address changed meanwhile")
        << QStringList{"M", "2", "annan@lev.se"}
        << QStringList{"LV|L1|M|1|min@lev.se", "LV|L1|M|2|annan@lev.se", "LV|L1|U|1|http://www.lev.se"} << false;
    QTest::newRow("the same address changed meanwhile")
        << QStringList{"M", "1", "annan@lev.se"}
        << QStringList{"LV|L1|M|1|annan@lev.se", "LV|L1|U|1|http://www.lev.se"} << true;
    QTest::newRow("the same address changed alike") << QStringList{"M", "1", "min@lev.se"}
                                                    << QStringList{"LV|L1|M|1|min@lev.se", "LV|L1|U|1|http://www.lev.se"}
                                                    << false;
}

// The window loaded the addresses; another workstation stores one before
// this one saves.
void TestRegLv::tvaArbetsstationer()
{
    QFETCH(QStringList, annan);
    QFETCH(QStringList, rader);
    QFETCH(bool, krock);
    // This window is workstation 1, and the child process runs as workstation 2.
    inst->sattArbetsstation(1);
    LaggTill(Leverantor{.LvId = "L1", .Namn = "Ett"});
    LaggTill(Url{.Agare = "LV", .Id = "L1", .Typ = "M", .Nr = "1", .Adress = "order@lev.se"});
    LaggTill(Url{.Agare = "LV", .Id = "L1", .Typ = "U", .Nr = "1", .Adress = "http://www.lev.se"});
    TfmRegLv &f = Oppna("L1");
    Skriv(f.edEpost1, "min@lev.se");
    QVERIFY(AnnanArbetsstation(QStringList{"LV", "L1"} + annan));
    // On a clash, the save is refused, the other station's value is kept and one box is logged.
    QCOMPARE(f.Lagra(), !krock);
    QCOMPARE(Sorterad(TabellRader(tbURL)), Sorterad(rader));
    QCOMPARE(logg->rutor.size(), krock ? 1 : 0);
    // The window shows what is stored.
    QCOMPARE(f.edEpost1->text(), rader[0].section(u'|', 4));
}

void TestRegLv::utskrift_data()
{
    QTest::addColumn<QString>("meny");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<bool>("medPost");
    // The journals-tab action also puts the supplier's id and name in the header; the search-list
    // action does not.
    QTest::newRow("journals tab") << "meTsLista" << "sgTsLista" << true;
    QTest::newRow("search list") << "meSokLista" << "sgLista" << false;
}

// The popup hands the grid to the grid printout under the menu text.
void TestRegLv::utskrift()
{
    QFETCH(QString, meny);
    QFETCH(QString, grid);
    QFETCH(bool, medPost);
    FyllKaskad();
    TfmRegLv &f = Oppna("L1");
    QString fick;
    QStringList huvud;
    // Captures what the printout dialog received and rejects it, so nothing is printed.
    SattDialogKorare([&](QDialog &d) {
        auto *p = qobject_cast<TfmPrtScr *>(&d);
        if (!p) return int(QDialog::Rejected);
        // Empty when no grid was handed over.
        fick = p->Grid ? p->Grid->objectName() : QString();
        for (int i = 0; i < p->liLista->count(); ++i) huvud << p->liLista->item(i)->text();
        return int(QDialog::Rejected);
    });
    QAction *a = Hitta<QAction>(f, meny);
    // The action runs the printout dialog modally through the handler above.
    a->trigger();
    QCOMPARE(fick, grid);
    QCOMPARE(huvud.value(0), a->text().toUpper());
    if (medPost) {
        QVERIFY(huvud.value(1).endsWith(" L1"));
        QVERIFY(huvud.value(2).endsWith("Leverantören AB"));
    }
    // The header ends with a rule of 72 underscores.
    QCOMPARE(huvud.last(), QString(72, '_'));
}

// A user's road: a supplier and a subject, a journal that has both, then
// both renamed and deleted through their windows.
void TestRegLv::vag()
{
    // The supplier window stays open through the whole road and is reused with new keys.
    TfmRegLv &lv = Oppna();
    lv.bnNyClick();
    Skriv(lv.FaltKomponenter[fLvReg::LvId], "L1");
    Skriv(lv.FaltKomponenter[fLvReg::Namn], "Leverantören AB");
    Skriv(lv.edEpost1, "order@lev.se");
    QVERIFY(lv.Lagra());

    TfmRegAm am;
    am.show();
    am.bnNyClick();
    Skriv(am.FaltKomponenter[fAmReg::AmKod], "A1");
    Skriv(am.FaltKomponenter[fAmReg::Namn], "Astronomi");
    QVERIFY(am.Lagra());

    {
        TfmRegTs ts;
        ts.show();
        ts.bnNyClick();
        // Journal fields 1 to 9 in field-number order, with field 7 left empty.
        const QStringList falt = {"5", "Femte", "1", "12", "2", "1", "", "100", "1"};
        for (int k = 1; k <= falt.size(); ++k) ts.FaltKomponenter[k]->setText(falt[k - 1]);
        // Val answers the next two pick lists in order: the supplier button gets L1 and the
        // subject button gets A1.
        Val val({"L1", "A1"});
        ts.sbLevClick();
        ts.sbAmneClick();
        QVERIFY(ts.Lagra());
    }
    // The journal window and the Val are gone by now, and no box was shown along the way.
    QVERIFY2(logg->rutor.isEmpty(), qPrintable(Texter(*logg).join('|')));
    QCOMPARE(TabellRader(tbTsLev), QStringList{"5|L1"});
    QCOMPARE(TabellRader(tbTsAmne), QStringList{"5|A1"});
    QCOMPARE(TabellRader(tbURL), QStringList{"LV|L1|M|1|order@lev.se"});

    // Reloads L1 so that the journal stored after L1 was saved shows in the grid.
    lv.AktuellNyckel = "L1";
    lv.LaesPost();
    QCOMPARE(Kolumn(lv.sgTsLista, 1), QStringList{"Femte"});
    lv.FaltKomponenter[fLvReg::LvId]->setText("L2");
    // Renaming L1 to L2, and A1 to A2 below, carries the links and the address along.
    QVERIFY(lv.Lagra());
    am.AktuellNyckel = "A1";
    am.LaesPost();
    QCOMPARE(Kolumn(am.sgTsLista, 1), QStringList{"Femte"});
    am.FaltKomponenter[fAmReg::AmKod]->setText("A2");
    QVERIFY(am.Lagra());
    QCOMPARE(TabellRader(tbTsLev), QStringList{"5|L2"});
    QCOMPARE(TabellRader(tbTsAmne), QStringList{"5|A2"});
    QCOMPARE(TabellRader(tbURL), QStringList{"LV|L2|M|1|order@lev.se"});

    // Two yes answers, one for each delete confirmation, in order.
    logg->svar = {ID_YES, ID_YES};
    lv.bnTaBortClick();
    am.bnTaBortClick();
    QVERIFY(TabellRader(tbLvReg).isEmpty());
    QVERIFY(TabellRader(tbAmReg).isEmpty());
    QVERIFY(TabellRader(tbTsLev).isEmpty());
    QVERIFY(TabellRader(tbTsAmne).isEmpty());
    QVERIFY(TabellRader(tbURL).isEmpty());
    // The journal itself survives both deletes.
    QCOMPARE(Falt(tbTsReg, fTsReg::Titel), QStringList{"Femte"});
}

int main(int argc, char *argv[])
{
    // With the variable set, this run is the second workstation: no widgets and no tests, only
    // AndraAdress and its exit code.
    if (qEnvironmentVariableIsSet(AnnanAdress)) {
        QCoreApplication app(argc, argv);
        return AndraAdress();
    }
    // Otherwise a widget application runs the test slots.
    QApplication app(argc, argv);
    TestRegLv test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reglev.moc"

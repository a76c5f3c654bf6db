// Orders: the recipient lines, the free journal id, the order road through
// the order form (a new order that creates its journal, a second save, a
// delete), the document, the e-mail against a real SMTP server, and two
// workstations saving at once.

#include "core/data/dbanrop.h"
#include "core/forms/tfmprtscr.h"
#include "core/settings/deffiler.h"
#include "core/settings/globaler.h"
#include "core/settings/installation.h"
#include "core/settings/installningar.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"
#include "workflow/bestallning.h"
#include "workflow/tfmbestval.h"
#include "workflow/tfmmottagare.h"
#include "workflow/tfmregorder.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/smtpserver.h"
#include "tests/fixtures/testinstallation.h"
#include "tests/fixtures/utskriftsstod.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <iostream>
#include <string>

namespace {

// The fixed "today" handed to every form in these tests. A new order's date edits start from it,
// and its valid-until date is 61 days after it.
const QString Idag = QStringLiteral("20260310");
// Set in the environment of the test's own executable run as another
// workstation: "station|title". It says "REDO", waits for a line, saves a
// new order that creates its journal and says "KLAR <order id> <journal id>".
const char *const AnnanStation = "LUNAVIK_TST_BESTALLNING";

// Journal slots 1..4 in fields 3..6 and the price (slot 6) in field 8;
// the supplier's customer number (slot 3) in field 5.
void SattKopplingar()
{
    // Both maps are emptied first, so only the slots set here exist for the test.
    KopplingTs = {};
    // Slot 1 maps to F3 and slot 4 to F3 + 3. The range stops at 4, so slot 5 gets no field.
    for (int slot = 1; slot <= 4; ++slot) KopplingTs[slot] = fTsReg::F3 + slot - 1;
    KopplingTs[6] = fTsReg::F8;
    KopplingLv = {};
    KopplingLv[3] = fLvReg::F5;
}

// Runs as the body of a second workstation process. Exit code 2 means the variable was not
// "station|title", 3 means the save did not report sbSparad, 1 means a TabellFel was thrown, and 0
// means the order was saved and reported on stdout.
int AnnanBestallning()
{
    const QStringList d = qEnvironmentVariable(AnnanStation).split(u'|');
    // split gives two parts only when the value holds exactly one '|'. A title containing '|' is
    // therefore refused here.
    if (d.size() != 2) return 2;
    LaddaInstallation();
    ComLok.ArbStation = d[0].toInt();
    // Two stations, matching the two processes tvaStationerSamtidigt starts.
    AntalArbStationer = 2;
    SattKopplingar();
    // The parent waits for this line from both children before it releases either one.
    std::cout << "REDO" << std::endl;
    std::string rad;
    // Blocks until the parent writes a line. The parent writes to both children only after both
    // have said REDO, so their saves start at nearly the same moment.
    std::getline(std::cin, rad);
    try {
        TBestallning b = NyBestallning(DagensDatum());
        b.Falt[fBestall::Titel] = d[1];
        b.Falt[fBestall::LvId] = "L1";
        // The second argument is true here, unlike tagetIdTarNastaSekund, so the new order also
        // gets a journal, whose id is reported below.
        if (SparaBestallning(b, true, {}) != sbSparad) return 3;
        // The parent splits this line on spaces and expects exactly three parts: "KLAR", the order
        // id and the journal id.
        std::cout << "KLAR " << b.Falt[fBestall::Id].toStdString() << ' ' << b.Falt[fBestall::TsId].toStdString()
                  << std::endl;
    } catch (const TabellFel &e) {
        // The message goes to the parent's stdout. The exit code 1 fails the parent's exitCode
        // check.
        std::cout << "FEL " << e.what() << std::endl;
        return 1;
    }
    return 0;
}

// Message-box texts from the log, trimmed so that padding or trailing line breaks do not affect
// comparisons.
QStringList Rutor(const MeddelandeLogg &logg)
{
    QStringList texter;
    for (const QString &t : Texter(logg)) texter << t.trimmed();
    return texter;
}

// Field `falt` of every row of a table.
QStringList Falt(int tabell, int falt)
{
    // TabellRader gives each row as fields joined by '|'. Field numbers count from 1, hence falt -
    // 1. value() yields an empty string for a row with fewer fields.
    QStringList ut;
    for (const QString &r : TabellRader(tabell)) ut << r.split(u'|').value(falt - 1);
    return ut;
}

// A name padded to 30, a backslash and an id padded to 15 give 46 characters. That is the person
// part of a recipient line, as mottagarrad checks with left(46).
QString Personpost(const QString &namn, const QString &id)
{
    return VansterJustera(namn, 30, u' ') + u'\\' + VansterJustera(id, 15, u' ');
}

// L1 has the customer number K-123 in F5 (slot 3) and two mail addresses, numbered 1 and 2. L2 has
// none, which epostUtanServer relies on. P1 and P2 are the persons the recipient dialogs pick.
void LaggTillGrund()
{
    LaggTill(Leverantor{.LvId = "L1", .Namn = "Leverantören AB", .F5 = "K-123"});
    LaggTill(Leverantor{.LvId = "L2", .Namn = "Andra förlaget"});
    LaggTill(Url{.Agare = "LV", .Id = "L1", .Typ = "M", .Nr = "1", .Adress = "info@lev.se"});
    LaggTill(Url{.Agare = "LV", .Id = "L1", .Typ = "M", .Nr = "2", .Adress = "order@lev.se"});
    LaggTill(Person{.PsId = "P1", .Namn = "Åsa Ek"});
    LaggTill(Person{.PsId = "P2", .Namn = "Bo Ek"});
}

// The recipient dialog as a user fills it in: a person, a kind, copies, OK.
class Mottagarval {
public:
    // The lambda answers a TfmMottagare dialog and rejects any other kind. The person is chosen by
    // the item whose trimmed text ends in "\" plus the id; trimming drops the 15-wide padding. The
    // loop does not break, so the last matching item wins. If nothing matches, the combo keeps its
    // current item.
    Mottagarval(const QString &psId, const QString &typ, const QString &antal)
        : m_skript([=](QDialog &d) {
              auto *fm = qobject_cast<TfmMottagare *>(&d);
              if (!fm) return int(QDialog::Rejected);
              for (int i = 0; i < fm->cbPerson->count(); ++i)
                  if (fm->cbPerson->itemText(i).trimmed().endsWith(u'\\' + psId)) fm->cbPerson->setCurrentIndex(i);
              fm->Edit1->setText(typ);
              fm->Edit2->setText(antal);
              fm->bnOkClick();
              return fm->result();
          })
    {
    }

private:
    // Held as a member so that the script lives exactly as long as the Mottagarval. Callers scope
    // it in a block around the one click that opens the dialog.
    DialogSkript m_skript;
};

// LasBestallning's return value is not checked. Callers only compare the fields they expect to
// have been stored.
TBestallning Lagrad(const QString &id)
{
    TBestallning b;
    LasBestallning(id, b);
    return b;
}

// The sender address set here is the one epost expects in "fran" and in the From and Reply-To
// headers.
void SattEpost(const QString &server)
{
    ComGlo.SMTPServer = server;
    ComGlo.EMail = "bibliotek@x.se";
    ComGlo.KontaktPerson = "Kontakt";
}

}  // namespace

// init gives every test slot a fresh installation and fresh journal and supplier mappings.
class TstBestallning : public QObject {
    Q_OBJECT

private slots:
    void init();
    void mottagarrad();
    void kontrollMottagare_data();
    void kontrollMottagare();
    void fokusordning_data();
    void fokusordning();
    void ledigtTsId_data();
    void ledigtTsId();
    void bestallningslistan_data();
    void bestallningslistan();
    void mottagardialogen_data();
    void mottagardialogen();
    void bestallningsvagen();
    void sparaUtanLeverantorEllerTitel_data();
    void sparaUtanLeverantorEllerTitel();
    void felaktigMottagarradSparasInte();
    void befintligBestallning();
    void dokumentetDaterasAlltid();
    void tagetIdTarNastaSekund();
    void ingetLedigtTsIdSkaparInget();
    void annanStationAndradeBestallningen_data();
    void annanStationAndradeBestallningen();
    void tvaStationerSamtidigt();
    void utskriftAvDokumentet();
    void epost();
    void epostUtanServer();
    void epostAvvisadVisarSkalet_data();
    void epostAvvisadVisarSkalet();
    void epostRubrikerOchAdress_data();
    void epostRubrikerOchAdress();
    void bestallningslistanOppnarFormularet();

private:
    // Owns the installation of the running test. init replaces it before each test.
    std::unique_ptr<TestInstallation> m_inst;
};

void TstBestallning::init()
{
    // Reset first, so the previous installation is destroyed before the next one is constructed
    // rather than after it.
    m_inst.reset();
    m_inst = std::make_unique<TestInstallation>();
    QVERIFY(m_inst->ok());
    // The mappings are set again after each new installation, so every test sees slots 1..4, 6 and
    // supplier slot 3.
    SattKopplingar();
}

// A recipient line is 46 characters of person, then the kind and the copy count, each padded to 4:
// 46 + 4 + 4 = 54. The kind is upper-cased ("db" becomes "DB  "), and MottagarPsId recovers "P1"
// through the padding.
void TstBestallning::mottagarrad()
{
    const QString rad = Mottagarrad(Personpost("Åsa Ek", "P1"), "db", "12");
    QCOMPARE(rad.size(), 54);
    QCOMPARE(rad.left(46), Personpost("Åsa Ek", "P1"));
    QCOMPARE(rad.mid(46, 4), "DB  ");
    QCOMPARE(rad.mid(50, 4), "12  ");
    QCOMPARE(MottagarPsId(rad), "P1");
}

// The kinds DB, DI and IH pass in any case. The copy count must be a number from 1 to 99: the rows
// try 1, 99, 0, 100 and a word. The person must carry "\id"; a blank or a bare name is mfPerson.
void TstBestallning::kontrollMottagare_data()
{
    QTest::addColumn<QString>("person");
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("antal");
    QTest::addColumn<int>("fel");
    const QString p = Personpost("Åsa Ek", "P1");
    QTest::newRow("DB, one copy") << p << "DB" << "1" << int(mfInget);
    QTest::newRow("di in lower case, 99 copies") << p << "di" << "99" << int(mfInget);
    QTest::newRow("IH") << p << "IH" << "3" << int(mfInget);
    QTest::newRow("unknown kind") << p << "XX" << "1" << int(mfTyp);
    QTest::newRow("empty kind") << p << "" << "1" << int(mfTyp);
    QTest::newRow("no copies") << p << "DB" << "0" << int(mfAntal);
    QTest::newRow("100 copies") << p << "DB" << "100" << int(mfAntal);
    QTest::newRow("copies not a number") << p << "DB" << "två" << int(mfAntal);
    QTest::newRow("no person chosen") << " " << "DB" << "1" << int(mfPerson);
    QTest::newRow("a name without an id") << "Åsa Ek" << "DB" << "1" << int(mfPerson);
}

void TstBestallning::kontrollMottagare()
{
    QFETCH(QString, person);
    QFETCH(QString, typ);
    QFETCH(QString, antal);
    QFETCH(int, fel);
    QCOMPARE(int(KontrolleraMottagare(person, typ, antal)), fel);
}

// tag is the edit Return is pressed in, and nasta is the one that should get focus. Tag 14 wraps
// back to 2, and 11 skips 12.
void TstBestallning::fokusordning_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("nasta");
    QTest::newRow("supplier's number to orderer") << 2 << 3;
    QTest::newRow("address to title") << 6 << 1;
    QTest::newRow("title to ISSN") << 1 << 8;
    QTest::newRow("past the journal id") << 11 << 13;
    QTest::newRow("last date back to the start") << 14 << 2;
}

void TstBestallning::fokusordning()
{
    // NastaFokusTag is checked alone and then through the real form, so both must agree.
    QFETCH(int, tag);
    QFETCH(int, nasta);
    QCOMPARE(NastaFokusTag(tag), nasta);
    TfmRegOrder fm(QString(), nullptr, Idag);
    fm.show();
    QLineEdit *fran = nullptr;
    QLineEdit *till = nullptr;
    // Edits are found by their tag, not by their index in Editar. Null entries in Editar are
    // skipped.
    for (QLineEdit *e : fm.Editar) {
        if (e && HamtaTag(e) == tag) fran = e;
        if (e && HamtaTag(e) == nasta) till = e;
    }
    QVERIFY(fran && till);
    fran->setFocus();
    QTest::keyClick(fran, Qt::Key_Return);
    QCOMPARE(fm.focusWidget(), till);
}

// The lowest free numeric id is expected. The last row shows that "10" is found by number,
// although as text "10" and "11" sort before "2".
void TstBestallning::ledigtTsId_data()
{
    QTest::addColumn<QStringList>("finns");
    QTest::addColumn<QString>("ledigt");
    QTest::newRow("empty register") << QStringList{} << "1";
    QTest::newRow("a gap after 2") << QStringList{"1", "2", "4"} << "3";
    QTest::newRow("1 free before others") << QStringList{"2", "3"} << "1";
    QTest::newRow("10 after 1 to 9 (text order aside)") << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "11"}
                                                        << "10";
}

void TstBestallning::ledigtTsId()
{
    QFETCH(QStringList, finns);
    QFETCH(QString, ledigt);
    for (const QString &id : finns) LaggTill(Tidskrift{.TsId = id, .Titel = "T" + id});
    QCOMPARE(LedigtTsId(), ledigt);
}

// By title, the order is Arkiv, Bibliotek, Öresund. By date and time, it is ascending id order,
// since the id is a 14-digit timestamp.
void TstBestallning::bestallningslistan_data()
{
    QTest::addColumn<bool>("efterTitel");
    QTest::addColumn<QStringList>("ordning");
    QTest::newRow("by title") << true << QStringList{"20250101120000", "20240101100000", "20260101090000"};
    QTest::newRow("by date and time") << false << QStringList{"20240101100000", "20250101120000", "20260101090000"};
}

void TstBestallning::bestallningslistan()
{
    QFETCH(bool, efterTitel);
    QFETCH(QStringList, ordning);
    LaggTillGrund();
    LaggTill(Bestallning{.Id = "20240101100000", .Titel = "Bibliotek", .LvId = "L1"});
    LaggTill(Bestallning{.Id = "20250101120000", .Titel = "Arkiv", .LvId = "L2"});
    LaggTill(Bestallning{.Id = "20260101090000", .Titel = "Öresund", .LvId = "L9"});
    const QStringList lista = ListaBestallningar(efterTitel);
    QStringList idn;
    // Each list line ends in "\" and the order id.
    for (const QString &rad : lista) idn << rad.mid(rad.lastIndexOf(u'\\') + 1);
    QCOMPARE(idn, ordning);
    const QString bibliotek = lista.at(efterTitel ? 1 : 0);
    // Title padded to 30, two blanks, the date 20240101, two blanks, the supplier name padded to
    // 25, ten blanks, then "\" and the id. The name column thus starts at 30 + 2 + 8 + 2 = 42,
    // which the next check uses.
    QCOMPARE(bibliotek, VansterJustera("Bibliotek", 30, u' ') + "  20240101  " + VansterJustera("Leverantören AB", 25, u' ')
                            + QString(10, u' ') + "\\20240101100000");
    // A supplier no longer in the register leaves the name column empty.
    QCOMPARE(lista.at(2).mid(42, 25), QString(25, u' '));
}

// fokus is the objectName that should hold focus after a refused OK. It is empty when the line is
// saved.
void TstBestallning::mottagardialogen_data()
{
    QTest::addColumn<QString>("psId");
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("antal");
    QTest::addColumn<bool>("sparad");
    QTest::addColumn<QString>("fokus");
    QTest::newRow("a whole line") << "P2" << "ih" << "5" << true << "";
    QTest::newRow("no person") << "" << "DB" << "1" << false << "cbPerson";
    QTest::newRow("wrong kind") << "P2" << "XY" << "1" << false << "Edit1";
    QTest::newRow("too many copies") << "P2" << "DB" << "120" << false << "Edit2";
}

// OK repeats the checks of the edits; a refused line leaves the list as it was.
void TstBestallning::mottagardialogen()
{
    QFETCH(QString, psId);
    QFETCH(QString, typ);
    QFETCH(QString, antal);
    QFETCH(bool, sparad);
    QFETCH(QString, fokus);
    LaggTillGrund();
    QListWidget lista;
    const QString fore = Mottagarrad(Personpost("Åsa Ek", "P1"), "DB", "1");
    lista.addItem(fore);
    TfmMottagare fm;
    fm.show();
    // The dialog edits line Tag of the list. FormActivate loads that line into the person combo
    // and the two edits, as the next three checks show.
    fm.Lista = &lista;
    fm.Tag = 0;
    fm.FormActivate();
    QCOMPARE(fm.cbPerson->currentText(), Personpost("Åsa Ek", "P1"));
    QCOMPARE(fm.Edit1->text(), "DB");
    QCOMPARE(fm.Edit2->text(), "1");
    // Index 0 is set before the search, so an empty psId, or one with no match, leaves the combo
    // there and the line is refused with focus on cbPerson.
    fm.cbPerson->setCurrentIndex(0);
    for (int i = 1; i < fm.cbPerson->count(); ++i)
        if (!psId.isEmpty() && fm.cbPerson->itemText(i).trimmed().endsWith(u'\\' + psId)) fm.cbPerson->setCurrentIndex(i);
    fm.Edit1->setText(typ);
    fm.Edit2->setText(antal);
    // Created before the click so that it collects any message box the click raises.
    MeddelandeLogg logg;
    fm.bnOkClick();
    if (sparad) {
        QVERIFY(logg.rutor.isEmpty());
        QCOMPARE(lista.item(0)->text(), Mottagarrad(Personpost("Bo Ek", "P2"), "IH", "5"));
        QCOMPARE(fm.result(), int(QDialog::Accepted));
    } else {
        QCOMPARE(Rutor(logg), QStringList{HamtaText(txFelaktigtVarde)});
        QCOMPARE(lista.item(0)->text(), fore);
        QCOMPARE(fm.focusWidget()->objectName(), fokus);
    }
    QCOMPARE(lista.count(), 1);
}

// A new order that creates its journal, then saved again, then deleted.
void TstBestallning::bestallningsvagen()
{
    LaggTillGrund();
    // Journals 1, 2 and 4 exist, so the new journal must take 3, the lowest free id.
    for (const QString id : {"1", "2", "4"}) LaggTill(Tidskrift{.TsId = id, .Titel = "T" + id});
    TfmRegOrder fm(QString(), nullptr, Idag);
    // Edits 14 and 11 start at today and 12 at today + 61. Delete, mail and new-recipient stay
    // disabled until the order is saved or the journal is filled in.
    QCOMPARE(fm.Editar[14]->text(), Idag);
    QCOMPARE(fm.Editar[11]->text(), Idag);
    QCOMPARE(fm.Editar[12]->text(), LaggTillDagar(Idag, 61));
    QVERIFY(!fm.acTaBort->isEnabled());
    QVERIFY(!fm.acMaila->isEnabled());
    QVERIFY(!fm.bnNy->isEnabled());

    fm.cbLev->setCurrentIndex(fm.cbLev->findText("Leverantören AB", Qt::MatchStartsWith));
    // Choosing L1 copies its customer number from supplier slot 3 (F5) into edit 1.
    QCOMPARE(fm.Editar[1]->text(), "K-123");
    QCOMPARE(fm.cbEmail->count(), 2);
    // The second address is chosen, so the stored EpostNr is "2".
    fm.cbEmail->setCurrentIndex(1);
    fm.Editar[6]->setText("Ny tidskrift");
    fm.ckTsReg->setChecked(true);
    // A supplier, a title and "create journal" together enable adding recipients.
    QVERIFY(fm.bnNy->isEnabled());
    {
        // The block ends the script's life right after the dialog it answers.
        Mottagarval val("P1", "di", "2");
        fm.bnNyClick();
    }
    QCOMPARE(fm.liMottagare->count(), 1);
    // The blank middle line tests how remarks are split into journal remark rows.
    fm.meAnm->setPlainText("Första raden\n   \nTredje raden");

    MeddelandeLogg logg;
    QVERIFY(fm.bnSparaClick());
    QVERIFY(logg.rutor.isEmpty());
    const QString id = fm.Bestallning().Falt[fBestall::Id];
    // The id is a 14-character timestamp, yyyyMMddhhmmss as tagetIdTarNastaSekund builds it.
    QCOMPARE(id.size(), 14);
    QCOMPARE(fm.Editar[13]->text(), "3");
    QVERIFY(fm.acTaBort->isEnabled() && fm.acMaila->isEnabled());
    // Once saved, the order's journal link can no longer be toggled.
    QVERIFY(!fm.ckTsReg->isEnabled());

    TPost ts;
    QVERIFY(SokPost(tbTsReg, ixPrimar, "3", ts));
    QCOMPARE(ts[fTsReg::Titel], "Ny tidskrift");
    QCOMPARE((QStringList{ts[fTsReg::F3], ts[fTsReg::F4], ts[fTsReg::F5], ts[fTsReg::F6], ts[fTsReg::F7],
                          ts[fTsReg::F8]}),
             (QStringList{"1", "1", "0", "0", "", "0"}));
    // The whitespace-only line gets no row, but the third line keeps its number 3. The order
    // itself keeps the remark text whole, as its Anmarkning check shows.
    QCOMPARE(TabellRader(tbTsAnm), (QStringList{"3|1|Första raden", "3|3|Tredje raden"}));
    // The recipient is stored for journal 3 with the kind upper-cased.
    QCOMPARE(TabellRader(tbPsTsDir), QStringList{"P1|3|DI|2"});
    const TBestallning b = Lagrad(id);
    QCOMPARE(b.Falt[fBestall::Titel], "Ny tidskrift");
    QCOMPARE(b.Falt[fBestall::LevText], "K-123");
    QCOMPARE(b.Falt[fBestall::LvId], "L1");
    QCOMPARE(b.Falt[fBestall::TsId], "3");
    QCOMPARE(b.Falt[fBestall::DatumFrom], Idag);
    QCOMPARE(b.Falt[fBestall::EpostNr], "2");
    QCOMPARE(b.Falt[fBestall::Anmarkning], "Första raden\n   \nTredje raden");

    // Saved again: the same order, no second journal.
    fm.Editar[8]->setText("Förlaget");
    // A second save updates the same id. The journal list stays 1, 2, 3, 4, and edit 8 lands in
    // Falt10.
    QVERIFY(fm.bnSparaClick());
    QCOMPARE(fm.Bestallning().Falt[fBestall::Id], id);
    QCOMPARE(Falt(tbBestall, fBestall::Id), QStringList{id});
    QCOMPARE(Falt(tbTsReg, fTsReg::TsId), (QStringList{"1", "2", "3", "4"}));
    QCOMPARE(Lagrad(id).Falt[fBestall::Falt10], "Förlaget");

    // Deleted: the journal, its remarks and its recipient stay.
    MeddelandeLogg ja({ID_YES});
    fm.bnTaBortClick();
    QCOMPARE(Rutor(ja), QStringList{HamtaText(txTaBortPosten)});
    QVERIFY(TabellRader(tbBestall).isEmpty());
    QCOMPARE(Falt(tbTsReg, fTsReg::TsId), (QStringList{"1", "2", "3", "4"}));
    QCOMPARE(TabellRader(tbTsAnm).size(), 2);
    QCOMPARE(TabellRader(tbPsTsDir), QStringList{"P1|3|DI|2"});
}

// With neither field given, the supplier is reported first. A title of blanks counts as missing.
void TstBestallning::sparaUtanLeverantorEllerTitel_data()
{
    QTest::addColumn<bool>("leverantor");
    QTest::addColumn<QString>("titel");
    QTest::addColumn<QString>("fokus");
    QTest::newRow("no supplier") << false << "Titel" << "cbLev";
    QTest::newRow("no title") << true << "   " << "Edit6";
    QTest::newRow("neither: the supplier first") << false << "" << "cbLev";
}

void TstBestallning::sparaUtanLeverantorEllerTitel()
{
    QFETCH(bool, leverantor);
    QFETCH(QString, titel);
    QFETCH(QString, fokus);
    LaggTillGrund();
    TfmRegOrder fm(QString(), nullptr, Idag);
    fm.show();
    // When leverantor is false, the combo is left as the form opened it, and the save treats that
    // as no supplier.
    if (leverantor) fm.cbLev->setCurrentIndex(0);
    fm.Editar[6]->setText(titel);
    fm.ckTsReg->setChecked(true);
    MeddelandeLogg logg;
    // The refusal comes before anything is written: neither an order nor a journal exists
    // afterwards.
    QVERIFY(!fm.bnSparaClick());
    QCOMPARE(Rutor(logg), QStringList{HamtaText(txUppgiftSaknas)});
    QCOMPARE(fm.focusWidget()->objectName(), fokus);
    QVERIFY(TabellRader(tbBestall).isEmpty());
    QVERIFY(TabellRader(tbTsReg).isEmpty());
}

// A recipient line that no longer passes the dialog's check stops the save
// before the journal is made.
void TstBestallning::felaktigMottagarradSparasInte()
{
    LaggTillGrund();
    TfmRegOrder fm(QString(), nullptr, Idag);
    // A supplier, a title and a journal request are given, so only the recipient lines can stop
    // the save.
    fm.cbLev->setCurrentIndex(0);
    fm.Editar[6]->setText("Ny tidskrift");
    fm.ckTsReg->setChecked(true);
    fm.liMottagare->addItem(Mottagarrad(Personpost("Åsa Ek", "P1"), "DB", "1"));
    fm.liMottagare->addItem(Mottagarrad(Personpost("Bo Ek", "P2"), "XX", "1"));
    // -1 means no bad line among those given; the first line alone passes.
    QCOMPARE(FelaktigMottagarrad({fm.liMottagare->item(0)->text()}), -1);
    MeddelandeLogg logg;
    QVERIFY(!fm.bnSparaClick());
    QCOMPARE(Rutor(logg), QStringList{HamtaText(txFelaktigtVarde)});
    // The save selects the bad line, row 1 with kind XX. It refuses before the journal, recipients
    // or order are written.
    QCOMPARE(fm.liMottagare->currentRow(), 1);
    QVERIFY(TabellRader(tbTsReg).isEmpty());
    QVERIFY(TabellRader(tbPsTsDir).isEmpty());
    QVERIFY(TabellRader(tbBestall).isEmpty());
}

void TstBestallning::befintligBestallning()
{
    LaggTillGrund();
    LaggTill(Tidskrift{.TsId = "7", .Titel = "Sjunde"});
    LaggTill(Direktexemplar{.PsId = "P2", .TsId = "7", .Typ = "DB", .Antal = "1"});
    LaggTill(Bestallning{.Id = "20240101100000", .Titel = "Sjunde", .LevText = "K-9", .Bestallare = "Biblioteket",
                         .LvId = "L1", .TsId = "7", .DatumFrom = "20240101", .DatumTom = "20240302",
                         .EpostNr = "2", .Anmarkning = "Anm"});
    TfmRegOrder fm("20240101100000", nullptr, Idag);
    QVERIFY(fm.cbLev->currentText().startsWith("Leverantören AB"));
    QCOMPARE(fm.Editar[6]->text(), "Sjunde");
    QCOMPARE(fm.Editar[1]->text(), "K-9");
    QCOMPARE(fm.Editar[2]->text(), "Biblioteket");
    QCOMPARE(fm.Editar[11]->text(), "20240101");
    QCOMPARE(fm.Editar[13]->text(), "7");
    QCOMPARE(fm.meAnm->toPlainText(), "Anm");
    QVERIFY(fm.ckTsReg->isChecked());
    QVERIFY(!fm.ckTsReg->isEnabled());
    QCOMPARE(fm.cbEmail->currentText(), "order@lev.se");
    QCOMPARE(fm.liMottagare->count(), 1);
    // A loaded recipient line holds only the padded name and "\P2", without the kind and copy
    // columns that Mottagarrad adds.
    QCOMPARE(fm.liMottagare->item(0)->text(), VansterJustera("Bo Ek", 30, u' ') + "\\P2");
    QVERIFY(fm.acTaBort->isEnabled() && fm.acMaila->isEnabled());
    // Saving an existing order never creates a journal.
    QVERIFY(fm.bnSparaClick());
    QCOMPARE(Falt(tbTsReg, fTsReg::TsId), QStringList{"7"});
}

// The date line of the document is today for an existing order too.
void TstBestallning::dokumentetDaterasAlltid()
{
    // The stored order's from-date is 20240101, yet the date line in row 3 must show Idag.
    LaggTillGrund();
    LaggTill(Bestallning{.Id = "20240101100000", .Titel = "Sjunde", .LvId = "L1", .DatumFrom = "20240101"});
    TfmRegOrder fm("20240101100000", nullptr, Idag);
    fm.meAnm->setPlainText("Rad 1\nRad 2");
    fm.SkapaLista();
    QStringList rader;
    for (int i = 0; i < fm.liLista->count(); ++i) rader << fm.liLista->item(i)->text();
    // Each labelled document line is the text padded to 25 followed by the value. The remark lines
    // start at row 18.
    const auto rad = [](int text, const QString &varde) { return VansterJustera(HamtaText(text), 25, u' ') + varde; };
    QCOMPARE(rader.at(0), HamtaText(719).toUpper());
    QCOMPARE(rader.at(3), rad(14, Idag));
    QCOMPARE(rader.at(4), rad(326, "Leverantören AB"));
    QCOMPARE(rader.at(12), rad(194, "Sjunde"));
    QCOMPARE(rader.mid(18), (QStringList{"Rad 1", "Rad 2"}));
}

// Orders with ids for now through now + 3 seconds are stored first. The new order must skip them
// all and keep clear of their rows.
void TstBestallning::tagetIdTarNastaSekund()
{
    LaggTillGrund();
    // Ids of the coming seconds are taken: another workstation was quicker.
    const QDateTime nu = QDateTime::currentDateTime();
    QStringList tagna;
    for (int s = 0; s < 4; ++s) {
        tagna << nu.addSecs(s).toString("yyyyMMddhhmmss");
        LaggTill(Bestallning{.Id = tagna.last(), .Titel = "Annans", .LvId = "L2"});
    }
    TBestallning b = NyBestallning(Idag);
    b.Falt[fBestall::Titel] = "Min";
    b.Falt[fBestall::LvId] = "L1";
    QCOMPARE(SparaBestallning(b, false, {}), sbSparad);
    QVERIFY(!tagna.contains(b.Falt[fBestall::Id]));
    // The ids are fixed-width digit strings, so string order equals time order. The new id
    // therefore lies after the last taken second.
    QVERIFY(b.Falt[fBestall::Id] > tagna.last());
    for (const QString &id : tagna) QCOMPARE(Lagrad(id).Falt[fBestall::Titel], "Annans");
    QCOMPARE(Lagrad(b.Falt[fBestall::Id]).Falt[fBestall::Titel], "Min");
}

// Every journal id 1..9999 taken: the order says so and writes nothing.
void TstBestallning::ingetLedigtTsIdSkaparInget()
{
    // All of ids 1..9999 are filled, so LedigtTsId returns an empty string. The save must then
    // refuse with IngetLedigtTsId, leave no order, remarks or recipients, and keep the count at
    // 9999.
    LaggTillGrund();
    // In one transaction, so that the file is synced once.
    OppnaTabell(tbTsReg);
    fmDBAnrop->tabell(tbTsReg).iEnTransaktion([] {
        for (int n = 1; n <= 9999; ++n) LaggTill(Tidskrift{.TsId = QString::number(n)});
    });
    QCOMPARE(LedigtTsId(), QString());
    TfmRegOrder fm(QString(), nullptr, Idag);
    fm.cbLev->setCurrentIndex(0);
    fm.Editar[6]->setText("En för mycket");
    fm.ckTsReg->setChecked(true);
    fm.meAnm->setPlainText("Anm");
    {
        Mottagarval val("P1", "DB", "1");
        fm.bnNyClick();
    }
    MeddelandeLogg logg;
    QVERIFY(!fm.bnSparaClick());
    QCOMPARE(Rutor(logg), QStringList{IngetLedigtTsId});
    QVERIFY(TabellRader(tbBestall).isEmpty());
    QVERIFY(TabellRader(tbTsAnm).isEmpty());
    QVERIFY(TabellRader(tbPsTsDir).isEmpty());
    QCOMPARE(AntalPoster(tbTsReg), 9999);
}

void TstBestallning::annanStationAndradeBestallningen_data()
{
    // The save path and the delete path should both detect the other station's change and reload
    // the form.
    QTest::addColumn<bool>("taBort");
    QTest::newRow("a save writes nothing and reads again") << false;
    QTest::newRow("a delete deletes nothing and reads again") << true;
}

void TstBestallning::annanStationAndradeBestallningen()
{
    QFETCH(bool, taBort);
    LaggTillGrund();
    // This process is workstation 1. The helper process below runs as workstation 2.
    m_inst->sattArbetsstation(1);
    LaggTill(Bestallning{.Id = "20240101100000", .Titel = "Sjunde", .LvId = "L1"});
    TfmRegOrder fm("20240101100000", nullptr, Idag);
    fm.Editar[8]->setText("Mitt förlag");
    // Workstation 2 retitles the order after this window read it.
    QProcess annan;
    // The helper says "LAST", waits for a line, writes the new title and says "KLAR 1". The change
    // is thus made after this form read the order.
    annan.start(REGISTERHJALP, {HamtaKatalog(kgGlobala), "2", QString::number(tbBestall), "andra",
                                "20240101100000", "Annans titel"});
    QVERIFY(annan.waitForReadyRead(30000));
    QCOMPARE(annan.readLine().trimmed(), QByteArray("LAST"));
    annan.write("\n");
    QVERIFY(VantaPaAvslut(annan, 30000));
    QCOMPARE(annan.readAllStandardOutput().trimmed(), QByteArray("KLAR 1"));

    MeddelandeLogg logg({ID_YES});
    if (taBort) {
        fm.bnTaBortClick();
        // The delete first asks for confirmation, answered Yes by the log, and then reports
        // BestallningAndrad without deleting.
        QCOMPARE(Rutor(logg), (QStringList{HamtaText(txTaBortPosten), BestallningAndrad}));
    } else {
        QVERIFY(!fm.bnSparaClick());
        QCOMPARE(Rutor(logg), QStringList{BestallningAndrad});
    }
    QCOMPARE(Lagrad("20240101100000").Falt[fBestall::Titel], "Annans titel");
    // Falt10 stays empty: the local edit to field 8 was not written over the other station's row.
    QCOMPARE(Lagrad("20240101100000").Falt[fBestall::Falt10], "");
    // Read again: the other's title is on the form, and a save keeps it.
    QCOMPARE(fm.Editar[6]->text(), "Annans titel");
    // After the reload the form carries the other title. Editing field 8 again and saving keeps
    // that title and stores the publisher.
    fm.Editar[8]->setText("Mitt förlag");
    QVERIFY(fm.bnSparaClick());
    QCOMPARE(Lagrad("20240101100000").Falt[fBestall::Titel], "Annans titel");
    QCOMPARE(Lagrad("20240101100000").Falt[fBestall::Falt10], "Mitt förlag");
}

// Two workstations save a new order that creates its journal at the same moment.
void TstBestallning::tvaStationerSamtidigt()
{
    // Journal 1 exists, so the two stations compete for the lowest free ids, 2 and 3.
    LaggTillGrund();
    LaggTill(Tidskrift{.TsId = "1", .Titel = "Ett"});
    std::array<QProcess, 2> station;
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment miljo = QProcessEnvironment::systemEnvironment();
        // Both %1 take the same number, giving for example "1|Station 1".
        miljo.insert(AnnanStation, QString("%1|Station %1").arg(i + 1));
        station[i].setProcessEnvironment(miljo);
        // The test's own executable. main sees the variable and runs AnnanBestallning instead of
        // the tests.
        station[i].start(QCoreApplication::applicationFilePath(), {});
    }
    for (QProcess &p : station) {
        QVERIFY(p.waitForReadyRead(30000));
        QCOMPARE(p.readLine().trimmed(), QByteArray("REDO"));
    }
    // Both children are released only after both have said REDO.
    for (QProcess &p : station) p.write("\n");
    QStringList bestallningar, tidskrifter;
    for (QProcess &p : station) {
        QVERIFY(VantaPaAvslut(p, 60000));
        // An answer reads "KLAR <order id> <journal id>". Anything else fails the size or
        // first-word checks.
        const QList<QByteArray> svar = p.readAllStandardOutput().trimmed().split(' ');
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(svar.size(), 3);
        QCOMPARE(svar.at(0), QByteArray("KLAR"));
        bestallningar << QString::fromUtf8(svar.at(1));
        tidskrifter << QString::fromUtf8(svar.at(2));
    }
    QVERIFY(bestallningar.at(0) != bestallningar.at(1));
    QVERIFY(tidskrifter.at(0) != tidskrifter.at(1));
    tidskrifter.sort();
    // Each station got one of 2 and 3, and no third journal was made.
    QCOMPARE(tidskrifter, (QStringList{"2", "3"}));
    QStringList titlar = Falt(tbBestall, fBestall::Titel);
    titlar.sort();
    QCOMPARE(titlar, (QStringList{"Station 1", "Station 2"}));
    QCOMPARE(Falt(tbTsReg, fTsReg::TsId), (QStringList{"1", "2", "3"}));
}

// The document goes to the list printout: heading in lines 0..5, body from 6.
void TstBestallning::utskriftAvDokumentet()
{
    // The screen-copy action passes the document to TfmPrtScr. The script copies its lines and
    // rejects the dialog, so nothing is printed.
    LaggTillGrund();
    LaggTill(Bestallning{.Id = "20240101100000", .Titel = "Sjunde", .LvId = "L1"});
    TfmRegOrder fm("20240101100000", nullptr, Idag);
    QStringList lista;
    DialogSkript skript([&](QDialog &d) {
        if (auto *p = qobject_cast<TfmPrtScr *>(&d))
            for (int i = 0; i < p->liLista->count(); ++i) lista << p->liLista->item(i)->text();
        return int(QDialog::Rejected);
    });
    fm.meSkarmKopia->trigger();
    QCOMPARE(lista.value(0), HamtaText(719).toUpper());
    QCOMPARE(lista.value(3), VansterJustera(HamtaText(14), 25, u' ') + Idag);
    QCOMPARE(lista.value(12), VansterJustera(HamtaText(txTitel), 25, u' ') + "Sjunde");
}

void TstBestallning::epost()
{
    // KRAV_SMTPSERVER guards the rest of each mail test on the fixture server.
    SmtpServer server;
    KRAV_SMTPSERVER(server);
    SattEpost(server.adress());
    LaggTillGrund();
    LaggTill(Bestallning{.Id = "20240101100000", .Titel = "Sjunde", .Bestallare = "Stadsbiblioteket",
                         .LvId = "L1", .EpostNr = "2"});
    TfmRegOrder fm("20240101100000", nullptr, Idag);
    fm.meAnm->setPlainText("Leverans till Åsa");
    MeddelandeLogg logg;
    fm.bnMailaClick();
    // The box reports one message sent out of one.
    QCOMPARE(Rutor(logg), QStringList{HamtaText(txSkickadeMeddelanden) + "  1(1)"});
    QVERIFY(fm.acStang->isEnabled());
    const QList<QJsonObject> m = server.meddelanden();
    QCOMPARE(m.size(), 1);
    QCOMPARE(m[0]["fran"].toString(), "bibliotek@x.se");
    QCOMPARE(m[0]["till"].toArray().toVariantList(), QVariantList{"order@lev.se"});
    const QJsonObject r = m[0]["rubriker"].toObject();
    // The display name comes from the order's Bestallare. The address comes from SattEpost, which
    // also sets Reply-To.
    QCOMPARE(r["from"].toString(), "Stadsbiblioteket <bibliotek@x.se>");
    QCOMPARE(r["reply-to"].toString(), "bibliotek@x.se");
    QCOMPARE(r["to"].toString(), "order@lev.se");
    QCOMPARE(r["subject"].toString(), HamtaText(719) + ", Sjunde");
    QVERIFY(!r.contains("cc") && !r.contains("bcc"));
    fm.SkapaLista();
    QStringList dokument;
    for (int i = 0; i < fm.liLista->count(); ++i) dokument << fm.liLista->item(i)->text();
    // SMTP text lines end in CRLF, so they are turned into LF before comparing with the document
    // lines.
    QCOMPARE(m[0]["text"].toString().replace("\r\n", "\n").trimmed(), dokument.join(u'\n').trimmed());

    // The server gone: text 181 alone, never counted as sent.
    server.stoppa();
    MeddelandeLogg fel;
    // With the server stopped, the same click gives only the connection-failure text and no sent
    // count.
    fm.bnMailaClick();
    QCOMPARE(Rutor(fel), QStringList{HamtaText(txKanEjAnslutaEpost)});
}

// No address to send to: a box, and nothing sent.
void TstBestallning::epostUtanServer()
{
    // Supplier L2 has no mail address, so the address combo is empty and the click only shows a
    // box.
    SmtpServer server;
    KRAV_SMTPSERVER(server);
    SattEpost(server.adress());
    LaggTillGrund();
    LaggTill(Bestallning{.Id = "20240101100000", .Titel = "Sjunde", .LvId = "L2"});
    TfmRegOrder fm("20240101100000", nullptr, Idag);
    QCOMPARE(fm.cbEmail->count(), 0);
    MeddelandeLogg logg;
    fm.bnMailaClick();
    QCOMPARE(Rutor(logg), QStringList{HamtaText(370) + u' ' + HamtaText(txFinnsInte).toLower()});
    QVERIFY(server.meddelanden().isEmpty());
}

void TstBestallning::epostAvvisadVisarSkalet_data()
{
    QTest::addColumn<QString>("lage");
    QTest::addColumn<QString>("adress");
    QTest::addColumn<QString>("svar");
    // lage selects how the fixture server refuses. svar is the reply line the box must quote after
    // the address.
    QTest::newRow("the address refused") << "vagra_mottagare" << "vagras@lev.se" << "550 5.1.1 Mottagaren finns inte";
    QTest::newRow("the message refused at DATA") << "vagra_data" << "order@lev.se" << "554 5.6.0 Meddelandet avvisas";
}

// The server reached and refusing: its reply, not "could not connect".
void TstBestallning::epostAvvisadVisarSkalet()
{
    QFETCH(QString, lage);
    QFETCH(QString, adress);
    QFETCH(QString, svar);
    SmtpServer server(lage);
    KRAV_SMTPSERVER(server);
    SattEpost(server.adress());
    LaggTillGrund();
    LaggTill(Url{.Agare = "LV", .Id = "L1", .Typ = "M", .Nr = "3", .Adress = "vagras@lev.se"});
    const QString nr = adress == "order@lev.se" ? "2" : "3";
    LaggTill(Bestallning{.Id = "20240101100000", .Titel = "Sjunde", .LvId = "L1", .EpostNr = nr});
    TfmRegOrder fm("20240101100000", nullptr, Idag);
    QCOMPARE(fm.cbEmail->currentText().trimmed(), adress);
    MeddelandeLogg logg;
    fm.bnMailaClick();
    QCOMPARE(Rutor(logg), QStringList{"Servern tog inte emot:\n" + adress + ": " + svar});
    QVERIFY(fm.acStang->isEnabled());
    QVERIFY(server.meddelanden().isEmpty());
}

void TstBestallning::epostRubrikerOchAdress_data()
{
    QTest::addColumn<QString>("titel");
    QTest::addColumn<QString>("bestallare");
    QTest::addColumn<QString>("adress");
    QTest::addColumn<bool>("skickat");
    // Each CR and LF becomes a blank: "\r\n" turns into two blanks in the subject. So "Bcc:" and
    // "X-Extra:" stay inside the subject and From values and never start headers of their own.
    QTest::newRow("line breaks in title and orderer stay out of the headers")
        << "Sjunde\r\nBcc: spion@x.se" << "Bibliotek\nX-Extra: 1" << "order@lev.se" << true;
    QTest::newRow("an address with a line break is refused")
        << "Sjunde" << "Bibliotek" << "order@lev.se\r\nRCPT TO:<spion@x.se>" << false;
    QTest::newRow("an address without @ is refused") << "Sjunde" << "Bibliotek" << "order.lev.se" << false;
}

void TstBestallning::epostRubrikerOchAdress()
{
    QFETCH(QString, titel);
    QFETCH(QString, bestallare);
    QFETCH(QString, adress);
    QFETCH(bool, skickat);
    SmtpServer server;
    KRAV_SMTPSERVER(server);
    SattEpost(server.adress());
    TBestallning b = NyBestallning(Idag);
    b.Falt[fBestall::Titel] = titel;
    b.Falt[fBestall::Bestallare] = bestallare;
    MeddelandeLogg logg;
    // The address is checked before anything is sent. A refused address gives the
    // OgiltigMottagaradress box with the address trimmed, and the server receives nothing.
    QCOMPARE(MailaBestallning(b, {"Rad"}, adress), skickat);
    const QList<QJsonObject> m = server.meddelanden();
    if (!skickat) {
        QCOMPARE(Rutor(logg), QStringList{OgiltigMottagaradress.arg(adress.trimmed())});
        QVERIFY(m.isEmpty());
        return;
    }
    QCOMPARE(m.size(), 1);
    QCOMPARE(m[0]["till"].toArray().toVariantList(), QVariantList{"order@lev.se"});
    const QJsonObject r = m[0]["rubriker"].toObject();
    QVERIFY(!r.contains("bcc"));
    QVERIFY(!r.contains("x-extra"));
    QCOMPARE(r["subject"].toString(), HamtaText(719) + ", Sjunde  Bcc: spion@x.se");
    QVERIFY(r["from"].toString().contains("Bibliotek X-Extra: 1"));
    QVERIFY(r["from"].toString().endsWith("<bibliotek@x.se>"));
}

void TstBestallning::bestallningslistanOppnarFormularet()
{
    LaggTillGrund();
    LaggTill(Bestallning{.Id = "20240101100000", .Titel = "Bibliotek", .LvId = "L1"});
    LaggTill(Bestallning{.Id = "20250101120000", .Titel = "Arkiv", .LvId = "L2"});
    TfmBestVal fm;
    // The list starts sorted by title with the first line selected, so Arkiv's id comes first.
    // rbDatum re-sorts it by date.
    QCOMPARE(fm.liBestallning->count(), 2);
    QCOMPARE(fm.liBestallning->currentRow(), 0);
    QVERIFY(fm.liBestallning->item(0)->text().endsWith("20250101120000"));
    Klicka(fm, "rbDatum");
    QVERIFY(fm.liBestallning->item(0)->text().endsWith("20240101100000"));
    fm.liBestallning->setCurrentRow(1);
    QString oppnad;
    // The script reads the opened order's title, renames it and saves, and then accepts the
    // dialog.
    DialogSkript skript([&](QDialog &d) {
        if (auto *o = qobject_cast<TfmRegOrder *>(&d)) {
            oppnad = o->Editar[6]->text();
            o->Editar[6]->setText("Arkivet");
            o->bnSparaClick();
        }
        return int(QDialog::Accepted);
    });
    fm.bnAndraClick();
    QCOMPARE(oppnad, "Arkiv");
    // After the form closes, the list is rebuilt with the same row selected, showing the new
    // title.
    QCOMPARE(fm.liBestallning->currentRow(), 1);
    QVERIFY(fm.liBestallning->item(1)->text().startsWith("Arkivet"));
}

int main(int argc, char *argv[])
{
    // The variable is checked before any application object exists. A workstation child needs only
    // a QCoreApplication, with no widgets, and returns its own exit code.
    if (qEnvironmentVariableIsSet(AnnanStation)) {
        QCoreApplication app(argc, argv);
        return AnnanBestallning();
    }
    QApplication app(argc, argv);
    TstBestallning test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_bestallning.moc"

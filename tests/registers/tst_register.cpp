/*
 * Qt Test cases that drive register windows through their buttons, actions, keys and search box,
 * then check the stored tables, the list grid, the focus and the message boxes recorded in a
 * MeddelandeLogg, whose svar list gives the answers to those boxes. Three small subclasses of
 * TfmRegister make concrete windows: TsRegister adds a memo whose non-blank lines become rows of
 * tbTsAnm on each save, while AmRegister and EttRegister add nothing. Free helpers seed journals,
 * read keys and fields back through the table functions, and start a helper process that acts as a
 * second workstation holding a table's lock. init builds a fresh TestInstallation and log before
 * every test and data row, and cleanup resets the globals that tests change, such as search
 * values, list order, dialog runner and output file names, because these outlast any one window.
 */
#include "app/mainform.h"
#include "core/data/dbanrop.h"
#include "core/data/kopplade.h"
#include "core/data/tabellkatalog.h"
#include "core/links/lankrader.h"
#include "core/formkit/formstil.h"
#include "core/formkit/funkkomp.h"
#include "core/print/funkprn.h"
#include "core/forms/tfmprtscr.h"
#include "core/forms/tfmsparafil.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/ansi.h"
#include "registers/tfmregister.h"
#include "registers/tidskriftsregister.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/testinstallation.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

// Journal fields that the factory map gives a slot role (slot s is field s + 2).
constexpr int TsArgangar = fTsReg::F3;  // slot 1, volumes per year
// Price rules as slotregler checks them: an empty value and 1000000 are refused, 12,50 with a
// decimal comma is taken; GiltigTidskrift stores 100.
constexpr int TsPris = fTsReg::F8;      // slot 6
// Month 13 is refused; GiltigTidskrift stores 1.
constexpr int TsManad = fTsReg::F9;     // slot 7, renewal month
// Empty and 5 are accepted, 6 is refused.
constexpr int TsMall = fTsReg::F11;     // slot 9, circulation-list template

// The journal register as the base serves it: the journal checks, remark
// rows kept in TSANM.DB from a memo, subject links carried along.
class TsRegister : public TfmRegister {
public:
    // The memo and the extra page are made and tagged before FormCreate, the last step of the
    // constructor, so they already exist when it runs.
    explicit TsRegister(QWidget *parent = nullptr) : TfmRegister(tbTsReg, 27, parent)
    {
        setObjectName("fmRegTs");
        meAnm = new QPlainTextEdit(this);
        meAnm->setObjectName("meAnm");
        SattTag(meAnm, 29);
        // textChanged also fires for setPlainText and clear, so a memo change made from code sets
        // Andrad as well as one typed by the user.
        connect(meAnm, &QPlainTextEdit::textChanged, this, [this] { Andrad = true; });
        auto *flik = new QWidget;
        flik->setObjectName("tsPersoner");
        SattTag(flik, 32);
        // The page is added with an empty title.
        PageControl1->addTab(flik, QString());
        FormCreate();
    }

    // One line per remark row: line i, counted from 0, is stored as row number i + 1.
    QPlainTextEdit *meAnm;

protected:
    // The record's own table followed by its two link tables, the subject links and the remark
    // rows.
    QList<int> Tabeller() const override { return {tbTsReg, tbTsAmne, tbTsAnm}; }
    // VisaAnmarkning gives the stored rows without gaps, so a memo saved as "rad 1\n\nrad 3" reads
    // back as two lines, as skapaPost checks.
    void VisaLankar() override { meAnm->setPlainText(VisaAnmarkning(AktuellNyckel).join(u'\n')); }
    // Leaves the memo empty, as skapaPost sees right after bnNy.
    void RensaLankar() override { meAnm->clear(); }
    // Builds rows for tbTsAnm only; for every other table the loop condition is false at once and
    // the list comes back empty.
    QList<TPost> Lankrader(int tabell) const override
    {
        QList<TPost> rader;
        const QStringList linjer = meAnm->toPlainText().split(u'\n');
        for (int i = 0; tabell == tbTsAnm && i < linjer.size(); ++i) {
            // Blank or whitespace-only lines give no row but still use up their number: "rad
            // 1\n\nrad 3" yields rows 1 and 3.
            if (linjer[i].trimmed().isEmpty()) continue;
            // Rows go under NyNyckel rather than AktuellNyckel, so a record saved under a changed
            // id takes its rows along; RadText keeps the line untrimmed.
            rader << Anmarkningsrad{.TsId = NyNyckel, .RadNr = QString::number(i + 1), .RadText = linjer[i]}.post();
        }
        return rader;
    }
};

// The subject register as the base serves it, with nothing of its own.
class AmRegister : public TfmRegister {
public:
    // 681 is also the text number of this window's caption, since mallbyte and iHuvudfonstret
    // compare windowTitle with HamtaText(681).
    explicit AmRegister(QWidget *parent = nullptr) : TfmRegister(tbAmReg, 681, parent)
    {
        setObjectName("fmRegAm");
        FormCreate();
    }
};

// Any of the five registers with nothing of its own.
class EttRegister : public TfmRegister {
public:
    // Takes any register number, which lets the two multi-register workstation tests run one body
    // over all five tables; every instance is named "fmReg".
    explicit EttRegister(int reg, QWidget *parent = nullptr) : TfmRegister(reg, 27, parent)
    {
        setObjectName("fmReg");
        FormCreate();
    }
};

// Finds a child by object name; when none exists qFatal ends the whole test run, not only the
// current test.
template <typename T>
T *Hitta(QWidget &form, const QString &namn)
{
    T *w = form.findChild<T *>(namn);
    if (!w) qFatal("no %s on %s", qPrintable(namn), qPrintable(form.objectName()));
    return w;
}

// A journal that every check of the factory map accepts.
Tidskrift GiltigTidskrift(const QString &id, const QString &titel)
{
    // Fills F3, F4, F5, F6, F8 and F9 so every slot check passes: one volume per year, price 100,
    // renewal month 1; F11 stays empty, which slotregler shows is accepted.
    return Tidskrift{.TsId = id, .Titel = titel, .F3 = "1", .F4 = "12", .F5 = "1", .F6 = "1", .F8 = "100", .F9 = "1"};
}

// Journals 1..antal titled "Tidskrift 001" on, in one transaction so that
// the file is synced once.
void LaggTillTidskrifter(int antal)
{
    // The table is opened before a transaction is taken on it.
    OppnaTabell(tbTsReg);
    // Titles are padded to three digits, e.g. i = 7 gives "Tidskrift 007", so as text they sort in
    // the same order as their numbers up to 999.
    fmDBAnrop->tabell(tbTsReg).iEnTransaktion([antal] {
        for (int i = 1; i <= antal; ++i)
            LaggTill(GiltigTidskrift(QString::number(i), QString("Tidskrift %1").arg(i, 3, 10, QChar('0'))));
    });
}

// Every key of a table in id order.
QStringList Nycklar(int tabell)
{
    QStringList nycklar;
    TPost p;
    // ForstaPost and NastaPost return true once there is no record, so the loop runs while slut is
    // false; an empty table gives an empty list.
    for (bool slut = ForstaPost(tabell, ixPrimar, p); !slut; slut = NastaPost(tabell, ixPrimar, p))
        nycklar << p[fRegister::Id];
    return nycklar;
}

QString Varde(int tabell, const QString &nyckel, int falt)
{
    TPost p;
    // A missing key shows as "(saknas)" in a failed comparison rather than as an empty string.
    return SokPost(tabell, ixPrimar, nyckel, p) ? p[falt] : QString("(saknas)");
}

QStringList Amnen(const QString &ts)
{
    QStringList koder;
    TPost p;
    // The walk stops at the table's end (NastaPost returning true, hence the negation) or at the
    // first record whose TsId differs, so only the codes linked to ts are collected, in index
    // order.
    for (bool finns = SokPost(tbTsAmne, ixPrimar, ts, p); finns && p[fTsAmne::TsId] == ts;
         finns = !NastaPost(tbTsAmne, ixPrimar, p))
        koder << p[fTsAmne::AmKod];
    return koder;
}

// Column `kolumn` of the search list's data rows.
QStringList Listan(const TfmRegister &fm, int kolumn)
{
    QStringList celler;
    // Row 0 is the header, so data rows start at 1; a list with no match still has one row of
    // empty cells, which is why sokILista expects {""}.
    for (int r = 1; r < fm.sgLista->rader(); ++r) celler << fm.sgLista->cell(kolumn, r);
    return celler;
}

QString Ruta(int text)
{
    // The log keeps each box's text with a leading blank, as the literal texts in the workstation
    // tests also show.
    return ' ' + HamtaText(text);
}

// A second workstation (number 2) starts and holds the table's lock.
bool StartaAnnan(QProcess &annan, const QStringList &argument)
{
    // Runs REGISTERHJALP with the global directory, station number 2 and the task's own arguments;
    // true only when its first line arrives within 30 seconds and reads LAST.
    annan.start(REGISTERHJALP, QStringList{HamtaKatalog(kgGlobala), "2"} + argument);
    return annan.waitForReadyRead(30000) && annan.readLine().trimmed() == "LAST";
}

// Lets it make its change and release the lock; its report.
QByteArray AvslutaAnnan(QProcess &annan)
{
    // The newline lets the helper go on with its change.
    annan.write("\n");
    // Gives "inget svar" when the helper has not ended within 30 seconds; otherwise its trimmed
    // output, such as the "KLAR 1" the tests expect.
    if (!VantaPaAvslut(annan, 30000)) return "inget svar";
    return annan.readAllStandardOutput().trimmed();
}

// The other station's change, made while this one does nothing.
QByteArray AnnanArbetsstation(const QStringList &argument)
{
    QProcess annan;
    // A helper that never reported the lock shows as "inget lås" in the calling test's comparison.
    if (!StartaAnnan(annan, argument)) return "inget lås";
    return AvslutaAnnan(annan);
}

// The boxes apart from the lock question that heavy load may bring while waiting.
QStringList UtomSparrfraga(const MeddelandeLogg &logg)
{
    QStringList texter;
    for (const Meddelanderuta &r : logg.rutor)
        if (r.text != ' ' + HamtaText(465).left(78)) texter << r.text;
    return texter;
}

}  // namespace

// Each private slot is one test function; a slot named with _data supplies rows that run through
// the slot of the same name, each row wrapped in init and cleanup.
class TestRegister : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tomtRegister_data();
    void tomtRegister();
    void nastaId_data();
    void nastaId();
    void skapaPost_data();
    void skapaPost();
    void andraPost();
    void bytId_data();
    void bytId();
    void idKontrollUtanSlots_data();
    void idKontrollUtanSlots();
    void slotregler_data();
    void slotregler();
    void lankraderVidVarjeSparning();
    void sokILista_data();
    void sokILista();
    void listanFoljerSparning_data();
    void listanFoljerSparning();
    void langListaVidOppning();
    void sokformular();
    void sokformularFragarAldrig();
    void navigera_data();
    void navigera();
    void navigeringstangenter();
    void listklickFragarForst_data();
    void listklickFragarForst();
    void taBort_data();
    void taBort();
    void taBortUnderNyPost();
    void stangMedAndringar_data();
    void stangMedAndringar();
    void enterOchLamnaFalt();
    void ordning_data();
    void ordning();
    void mallbyte();
    void expandera();
    void kopieraOchKlistra();
    void skrivUtSoklista();
    void skarmkopia();
    void skarmkopiansFilnamn();
    void skrivUtLangSoklista();
    void iHuvudfonstret();
    void ryms_data();
    void ryms();
    void borttagenAvAnnanArbetsstation_data();
    void borttagenAvAnnanArbetsstation();
    void idTagetAvAnnanArbetsstation_data();
    void idTagetAvAnnanArbetsstation();
    void sammaPostFranTvaArbetsstationer_data();
    void sammaPostFranTvaArbetsstationer();
    void sparaUtanAndringSkriverInget_data();
    void sparaUtanAndringSkriverInget();

private:
    // Made new in init and dropped in cleanup, so every test and every data row starts from a
    // fresh installation.
    std::unique_ptr<TestInstallation> inst;
    // Reset before inst in cleanup, the reverse of the order init builds them.
    std::unique_ptr<MeddelandeLogg> logg;
    // Lives for the whole run; the print and screen-copy tests write their files here, each under
    // its own name.
    QTemporaryDir ut;
};

void TestRegister::initTestCase()
{
    // Runs once before any test; skarmkopia and skarmkopiansFilnamn rely on it to get a PDF file
    // whose first bytes they read.
    SkrivarUrval = Skrivarurval::BaraPdf;
}

void TestRegister::init()
{
    inst = std::make_unique<TestInstallation>();
    // A failing check in init keeps the coming test function from running on a half-made
    // installation.
    QVERIFY(inst->ok());
    QVERIFY(LaddaKopplingar());
    logg = std::make_unique<MeddelandeLogg>();
}

void TestRegister::cleanup()
{
    // These globals survive a window and would carry into the next test: the dialog runner, frame
    // list, output file names, search values and list order, which goes back to ixSekundar.
    SattDialogKorare({});
    Fonsterram.lista.clear();
    PdfFil.clear();
    TextFilNamn.clear();
    Sokvarden.fill(QString());
    Listordning.fill(ixSekundar);
    // The connections of three registers go back to default-constructed values.
    KopplingTs = KopplingPs = KopplingLv = TKoppling{};
    logg.reset();
    inst.reset();
}

void TestRegister::tomtRegister_data()
{
    QTest::addColumn<int>("reg");
    QTest::newRow("journals") << int(tbTsReg);
    QTest::newRow("subjects") << int(tbAmReg);
}

void TestRegister::tomtRegister()
{
    QFETCH(int, reg);
    std::unique_ptr<TfmRegister> fm;
    if (reg == tbTsReg)
        fm = std::make_unique<TsRegister>();
    else
        fm = std::make_unique<AmRegister>();
    fm->show();
    // A window on an empty table opens in the saved-record state with no key and every field
    // empty.
    QCOMPARE(fm->Tag(), rlSparadPost);
    QVERIFY(fm->AktuellNyckel.isEmpty());
    for (int k = 1; k <= FaltAntal(reg); ++k) QVERIFY(Edit(*fm, k)->text().isEmpty());
    // The next-id action is enabled only while a new record is being entered.
    QVERIFY(!fm->acNastaId->isEnabled());

    Klicka(*fm, "bnNy");
    QCOMPARE(fm->Tag(), rlNyPost);
    QVERIFY(fm->acNastaId->isEnabled());
    Klicka(*fm, "bnNastaId");
    // On an empty table the first free id is 1; filling it counts as a change, so Andrad is set.
    QCOMPARE(Edit(*fm, fRegister::Id)->text(), QString("1"));
    QVERIFY(fm->Andrad);
    QVERIFY(logg->rutor.isEmpty());
}

void TestRegister::nastaId_data()
{
    QTest::addColumn<QStringList>("nycklar");
    QTest::addColumn<QString>("nasta");
    // The lowest free number from 1 is proposed, not the highest plus one: with 1, 2 and 4 taken
    // it is 3.
    QTest::newRow("1, 2 and 4 in use") << QStringList{"1", "2", "4"} << "3";
    QTest::newRow("1 free") << QStringList{"2", "3"} << "1";
    // The keys are added out of order to show the order of insertion does not matter.
    QTest::newRow("all taken up to 3") << QStringList{"3", "1", "2"} << "4";
    // "A" is not a number and is passed over, and 10 leaves 2 free, so 2 is proposed.
    QTest::newRow("text codes are no numbers") << QStringList{"1", "A", "10"} << "2";
}

void TestRegister::nastaId()
{
    QFETCH(QStringList, nycklar);
    QFETCH(QString, nasta);
    for (const QString &n : nycklar) LaggTill(Amne{.AmKod = n, .Namn = "Ämne " + n});
    AmRegister fm;
    fm.show();
    Klicka(fm, "bnNy");
    Klicka(fm, "bnNastaId");
    QCOMPARE(Edit(fm, fRegister::Id)->text(), nasta);
    // The id field keeps the focus after the proposal.
    QCOMPARE(fm.focusWidget(), Edit(fm, fRegister::Id));
}

void TestRegister::skapaPost_data()
{
    QTest::addColumn<QString>("skrivet");
    QTest::addColumn<QString>("lagrat");
    QTest::newRow("plain id") << "12" << "12";
    // The typed id is stored as a number: "007" becomes "7" and "+5" becomes "5".
    QTest::newRow("leading zeros are dropped") << "007" << "7";
    QTest::newRow("a plus sign is dropped") << "+5" << "5";
}

void TestRegister::skapaPost()
{
    QFETCH(QString, skrivet);
    QFETCH(QString, lagrat);
    LaggTill(GiltigTidskrift("1", "Alfa"));
    TsRegister fm;
    fm.show();
    QCOMPARE(fm.AktuellNyckel, QString("1"));

    Klicka(fm, "bnNy");
    QVERIFY(Edit(fm, fRegister::Namn)->text().isEmpty());
    QVERIFY(fm.meAnm->toPlainText().isEmpty());
    const TPost ny = GiltigTidskrift(skrivet, "Nature").post();
    // Fields 1 to 25 are filled from a valid record, skipping empty values, so the new record
    // passes every slot check.
    for (int k = 1; k <= 25; ++k)
        if (!ny[k].isEmpty()) Skriv(Edit(fm, k), ny[k]);
    // The blank second line shows that its number is used up without a row.
    fm.meAnm->setPlainText("rad 1\n\nrad 3");
    QVERIFY(fm.Andrad);
    Klicka(fm, "bnSpara");

    QVERIFY2(logg->rutor.isEmpty(), qPrintable(Texter(*logg).join('|')));
    // The stored key is the normalised one, next to the existing "1".
    QCOMPARE(Nycklar(tbTsReg), QStringList({"1", lagrat}));
    QCOMPARE(Varde(tbTsReg, lagrat, fTsReg::Titel), QString("Nature"));
    QCOMPARE(Varde(tbTsReg, lagrat, TsPris), QString("100"));
    QCOMPARE(fm.Tag(), rlSparadPost);
    QVERIFY(!fm.Andrad);
    QCOMPARE(fm.AktuellNyckel, lagrat);
    QCOMPARE(Edit(fm, fRegister::Id)->text(), lagrat);
    // After a save the window returns to the saved-record state and the next-id action is off
    // again.
    QVERIFY(!fm.acNastaId->isEnabled());
    // The link rows go under the stored id, blank lines leaving their gap.
    QCOMPARE(VisaAnmarkning(lagrat), QStringList({"rad 1", "rad 3"}));
    TPost rad;
    // Row 3 is found under the compound key of id and row number, so the blank line did take
    // number 2.
    QVERIFY(SokPost(tbTsAnm, ixPrimar, Nyckel(lagrat, "3"), rad));
    // A successful save moves the focus to the search box.
    QCOMPARE(fm.focusWidget(), fm.edSok);
}

void TestRegister::andraPost()
{
    LaggTill(GiltigTidskrift("1", "Alfa"));
    LaggTill(GiltigTidskrift("2", "Beta"));
    TsRegister fm;
    fm.show();
    // Typing "Be" moves the window to journal 2 by name without marking a change.
    Skriv(fm.edSok, "Be");
    QCOMPARE(fm.AktuellNyckel, QString("2"));
    QVERIFY(!fm.Andrad);

    Skriv(Edit(fm, fRegister::Namn), "Beta Nova");
    QVERIFY(fm.Andrad);
    fm.acSpara->trigger();
    QVERIFY(logg->rutor.isEmpty());
    // Saving under the same id writes no extra key.
    QCOMPARE(Nycklar(tbTsReg), QStringList({"1", "2"}));
    QCOMPARE(Varde(tbTsReg, "2", fTsReg::Titel), QString("Beta Nova"));
    QCOMPARE(Varde(tbTsReg, "1", fTsReg::Titel), QString("Alfa"));
}

void TestRegister::bytId_data()
{
    QTest::addColumn<QString>("nyttId");
    QTest::addColumn<bool>("sparad");
    QTest::addColumn<QStringList>("nycklar");
    QTest::addColumn<QString>("amnenFor");  // the id the subject links stand under afterwards
    // Id 1 belongs to another record, so nothing is stored and the links stay under 2.
    QTest::newRow("to an id in use: 84") << "1" << false << QStringList{"1", "2"} << "2";
    QTest::newRow("back to its own id") << "2" << true << QStringList{"1", "2"} << "2";
    // "02" is read as 2, the record's own id, so it is no clash.
    QTest::newRow("its own id with a leading zero") << "02" << true << QStringList{"1", "2"} << "2";
    // A free id moves the record, its subject link and its remark row under 5.
    QTest::newRow("to a free id: links follow") << "5" << true << QStringList{"1", "5"} << "5";
}

void TestRegister::bytId()
{
    QFETCH(QString, nyttId);
    QFETCH(bool, sparad);
    QFETCH(QStringList, nycklar);
    QFETCH(QString, amnenFor);
    LaggTill(GiltigTidskrift("1", "Alfa"));
    LaggTill(GiltigTidskrift("2", "Beta"));
    // Journal 2 gets one subject link and one remark row so the test can see whether they move
    // with the id.
    LaggTill(TidskriftsAmne{.TsId = "2", .AmKod = "MED"});
    LaggTill(Anmarkningsrad{.TsId = "2", .RadNr = "1", .RadText = "Anmärkning"});
    TsRegister fm;
    fm.show();
    Skriv(fm.edSok, "Beta");
    QCOMPARE(fm.AktuellNyckel, QString("2"));

    Skriv(Edit(fm, fRegister::Id), nyttId);
    // Lagra is called directly and returns false when it refuses.
    QCOMPARE(fm.Lagra(), sparad);
    QCOMPARE(Nycklar(tbTsReg), nycklar);
    QCOMPARE(Amnen(amnenFor), QStringList{"MED"});
    QCOMPARE(VisaAnmarkning(amnenFor), QStringList{"Anmärkning"});
    if (!sparad) {
        QCOMPARE(Texter(*logg), QStringList{Ruta(txFinnsRedan)});
        // A clash brings a stop box with OK as its only button.
        QCOMPARE(logg->rutor[0].flaggor, MB_ICONSTOP + MB_OK);
        QVERIFY(fm.Andrad);
        // The window stays on 2 with the change pending and the focus on the id field.
        QCOMPARE(fm.AktuellNyckel, QString("2"));
        QCOMPARE(fm.focusWidget(), Edit(fm, fRegister::Id));
        return;
    }
    QVERIFY(logg->rutor.isEmpty());
    QCOMPARE(fm.AktuellNyckel, amnenFor);
    // Only a real move leaves nothing under the old id.
    if (amnenFor != "2") {
        QVERIFY(Amnen("2").isEmpty());
        QVERIFY(VisaAnmarkning("2").isEmpty());
    }
}

void TestRegister::idKontrollUtanSlots_data()
{
    QTest::addColumn<bool>("ny");
    QTest::addColumn<QString>("kod");
    QTest::addColumn<int>("text");  // 0 when accepted
    // A code of blanks counts as empty; these rows expect text 77 for an empty code and 84 for a
    // code in use.
    QTest::newRow("new: empty code") << true << "  " << 77;
    QTest::newRow("new: a code in use") << true << "A" << 84;
    QTest::newRow("new: a free code") << true << "C" << 0;
    QTest::newRow("changed to a code in use") << false << "A" << 84;
    // The subject register has no slot rules for its id, so its own code, even with trailing
    // blanks, and any free code are taken.
    QTest::newRow("its own code") << false << "B" << 0;
    QTest::newRow("its own code with trailing blanks") << false << "B  " << 0;
}

void TestRegister::idKontrollUtanSlots()
{
    QFETCH(bool, ny);
    QFETCH(QString, kod);
    QFETCH(int, text);
    LaggTill(Amne{.AmKod = "A", .Namn = "Arkitektur"});
    LaggTill(Amne{.AmKod = "B", .Namn = "Biologi"});
    AmRegister fm;
    fm.show();
    // The window stands on B before the id is typed; with ny a new record is started from there
    // and given a name.
    Skriv(fm.edSok, "Bio");
    if (ny) {
        Klicka(fm, "bnNy");
        Skriv(Edit(fm, fRegister::Namn), "Nytt");
    }
    Skriv(Edit(fm, fRegister::Id), kod);
    Klicka(fm, "bnSpara");
    if (text == 0) {
        QVERIFY(logg->rutor.isEmpty());
        QCOMPARE(Nycklar(tbAmReg), ny ? QStringList({"A", "B", "C"}) : QStringList({"A", "B"}));
    } else {
        QCOMPARE(Texter(*logg), QStringList{Ruta(text)});
        QCOMPARE(Nycklar(tbAmReg), QStringList({"A", "B"}));
        // After a refusal the window keeps its state: a new record stays new, a saved one stays
        // saved.
        QCOMPARE(fm.Tag(), ny ? rlNyPost : rlSparadPost);
    }
}

void TestRegister::slotregler_data()
{
    QTest::addColumn<int>("falt");
    QTest::addColumn<QString>("varde");
    QTest::addColumn<bool>("giltigt");
    QTest::newRow("price empty") << TsPris << "" << false;
    QTest::newRow("price with a decimal comma") << TsPris << "12,50" << true;
    QTest::newRow("price above the range") << TsPris << "1000000" << false;
    QTest::newRow("template empty") << TsMall << "" << true;
    QTest::newRow("template 5") << TsMall << "5" << true;
    QTest::newRow("template 6") << TsMall << "6" << false;
    QTest::newRow("volumes per year 0") << TsArgangar << "0" << false;
    QTest::newRow("renewal month 13") << TsManad << "13" << false;
    QTest::newRow("a field without a slot takes anything") << int(fTsReg::F17) << "vad som helst" << true;
    // The id must be a whole number from 1 to 9999: 0, 10000 and "1a" are refused.
    QTest::newRow("id 0") << int(fTsReg::TsId) << "0" << false;
    QTest::newRow("id 10000") << int(fTsReg::TsId) << "10000" << false;
    QTest::newRow("id not a number") << int(fTsReg::TsId) << "1a" << false;
    QTest::newRow("id 9999") << int(fTsReg::TsId) << "9999" << true;
}

void TestRegister::slotregler()
{
    QFETCH(int, falt);
    QFETCH(QString, varde);
    QFETCH(bool, giltigt);
    LaggTill(GiltigTidskrift("1", "Alfa"));
    TsRegister fm;
    fm.show();
    // Only this field of journal 1 changes; the others keep GiltigTidskrift's valid values, so the
    // outcome rests on this field alone.
    Skriv(Edit(fm, falt), varde);
    QCOMPARE(fm.Lagra(), giltigt);
    if (giltigt) {
        QVERIFY(logg->rutor.isEmpty());
        return;
    }
    // A refusal logs one stop box, focuses the field and leaves journal 1 as stored, its price
    // still 100.
    QCOMPARE(Texter(*logg), QStringList{Ruta(txFelaktigtVarde)});
    QCOMPARE(logg->rutor[0].flaggor, MB_ICONSTOP + MB_OK);
    QCOMPARE(fm.focusWidget(), Edit(fm, falt));
    QCOMPARE(Nycklar(tbTsReg), QStringList{"1"});
    QCOMPARE(Varde(tbTsReg, "1", TsPris), QString("100"));
}

// Link rows change without the record: every save writes them again.
void TestRegister::lankraderVidVarjeSparning()
{
    LaggTill(GiltigTidskrift("1", "Alfa"));
    LaggTill(Anmarkningsrad{.TsId = "1", .RadNr = "1", .RadText = "gammal"});
    TsRegister fm;
    fm.show();
    // The memo opens filled from the stored row.
    QCOMPARE(fm.meAnm->toPlainText(), QString("gammal"));
    // Only the memo changes; Lagra still succeeds and replaces the old row with two new ones.
    fm.meAnm->setPlainText("ny\nrad");
    QVERIFY(fm.Andrad);
    QVERIFY(fm.Lagra());
    QCOMPARE(VisaAnmarkning("1"), QStringList({"ny", "rad"}));
    // The memo keeps its text after the save.
    QCOMPARE(fm.meAnm->toPlainText(), QString("ny\nrad"));
}

void TestRegister::sokILista_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<QStringList>("namn");
    // Plain text matches the start of a name regardless of case.
    QTest::newRow("prefix in any case") << "ab" << false << QStringList{"ABBA", "Abbot"};
    QTest::newRow("prefix without a match") << "x" << false << QStringList{""};
    // A leading star searches anywhere in the name, but only after Return; a star alone lists
    // everything.
    QTest::newRow("contains") << "*ab" << true << QStringList{"ABBA", "Abbot", "Babs", "Cab"};
    QTest::newRow("contains, narrower") << "*bo" << true << QStringList{"Abbot"};
    QTest::newRow("a star alone lists everything") << "*" << true << QStringList{"ABBA", "Abbot", "Babs", "Cab"};
    QTest::newRow("a star waits for Enter") << "*bo" << false << QStringList{"ABBA", "Abbot", "Babs", "Cab"};
    // Return after plain text also searches anywhere: "bb" finds ABBA and Abbot, neither "Babs"
    // nor "Cab".
    QTest::newRow("Enter after a prefix searches within") << "bb" << true << QStringList{"ABBA", "Abbot"};
}

void TestRegister::sokILista()
{
    QFETCH(QString, text);
    QFETCH(bool, enter);
    QFETCH(QStringList, namn);
    // Ids run opposite to the order of insertion.
    LaggTill(Amne{.AmKod = "4", .Namn = "Cab"});
    LaggTill(Amne{.AmKod = "3", .Namn = "Babs"});
    LaggTill(Amne{.AmKod = "2", .Namn = "Abbot"});
    LaggTill(Amne{.AmKod = "1", .Namn = "ABBA"});
    AmRegister fm;
    fm.show();
    QCOMPARE(Edit(fm, fRegister::Namn)->text(), QString("ABBA"));

    // keyClicks types one character at a time, so the list follows each keystroke.
    QTest::keyClicks(fm.edSok, text);
    if (enter) QTest::keyClick(fm.edSok, Qt::Key_Return);
    QCOMPARE(Listan(fm, 1), namn);
    // value(0) gives an empty string for an empty expectation; with a match the window shows row
    // 1, whose column 0 holds AktuellNyckel.
    const QString forsta = namn.value(0);
    if (!forsta.isEmpty()) {
        QCOMPARE(Edit(fm, fRegister::Namn)->text(), forsta);
        QCOMPARE(fm.AktuellNyckel, fm.sgLista->cell(0, 1));
        QCOMPARE(fm.sgLista->rad(), 1);
    }
    QVERIFY(logg->rutor.isEmpty());
}

void TestRegister::listanFoljerSparning_data()
{
    QTest::addColumn<int>("befintliga");   // journals 1.. before the window opens
    QTest::addColumn<QString>("sok");      // typed into the search box first
    QTest::addColumn<QStringList>("sparas");  // "id=title" saved in turn; a stored id is changed
    QTest::addColumn<QString>("forra");    // the titles around the last saved one in the list
    QTest::addColumn<QString>("nasta");
    QTest::newRow("an empty register, journals 1 and 2 saved")
        << 0 << "" << QStringList{"1=Alfa", "2=Beta"} << "Alfa" << "";
    // 301, titled "Tidskrift 150a", sorts between 150 and 151.
    QTest::newRow("a new journal among 300") << 300 << "" << QStringList{"301=Tidskrift 150a"} << "Tidskrift 150"
                                             << "Tidskrift 151";
    // Journal 5 renamed "Tidskrift 250a" leaves its place near the top and shows between 250 and
    // 251.
    QTest::newRow("a changed title moves to its place")
        << 300 << "" << QStringList{"5=Tidskrift 250a"} << "Tidskrift 250" << "Tidskrift 251";
    // With the search "Tidskrift 00" shown, saving 400 "Zeta" clears the search and shows the
    // whole register; Zeta sorts after "Tidskrift 300" with nothing below.
    QTest::newRow("a search shown: the whole register, on the saved one")
        << 300 << "Tidskrift 00" << QStringList{"400=Zeta"} << "Tidskrift 300" << "";
}

// After a save the list shows the saved record, selected and in view, among
// its neighbours, without reading the register whole.
void TestRegister::listanFoljerSparning()
{
    QFETCH(int, befintliga);
    QFETCH(QString, sok);
    QFETCH(QStringList, sparas);
    QFETCH(QString, forra);
    QFETCH(QString, nasta);
    LaggTillTidskrifter(befintliga);
    TsRegister fm;
    fm.show();
    // The window is waited for until exposed, so the grid has its real size before rows are
    // counted.
    QVERIFY(QTest::qWaitForWindowExposed(&fm));
    if (!sok.isEmpty()) Skriv(fm.edSok, sok);
    for (const QString &s : sparas) {
        const QString id = s.section('=', 0, 0), titel = s.section('=', 1);
        // Ids up to befintliga exist already: the journal is found by its padded title and
        // retitled; higher ids are entered as a new record.
        if (id.toInt() <= befintliga) {
            Skriv(fm.edSok, QString("Tidskrift %1").arg(id.toInt(), 3, 10, QChar('0')));
            QCOMPARE(fm.AktuellNyckel, id);
            Skriv(Edit(fm, fTsReg::Titel), titel);
        } else {
            Klicka(fm, "bnNy");
            const TPost post = GiltigTidskrift(id, titel).post();
            for (int k = 1; k <= FaltAntal(tbTsReg); ++k)
                if (!post[k].isEmpty()) Skriv(Edit(fm, k), post[k]);
        }
        Klicka(fm, "bnSpara");
        QVERIFY2(logg->rutor.isEmpty(), qPrintable(Texter(*logg).join('|')));
        const TGrid *lista = fm.sgLista;
        const int rad = lista->rad();
        QCOMPARE(lista->cell(0, rad), id);
        QCOMPARE(lista->cell(1, rad), titel);
        // isRowSelected takes a model row, so the grid row is shifted by the fixed header rows.
        QVERIFY(lista->selectionModel()->isRowSelected(rad - lista->fastaRader(), {}));
    }
    const TGrid *lista = fm.sgLista;
    const int rad = lista->rad();
    // With the saved row at 1 there is no row above it, and the expected cell is empty.
    QCOMPARE(lista->cell(1, rad - 1), rad > 1 ? forra : QString());
    QCOMPARE(lista->cell(1, rad + 1), nasta);
    // The saved row lies between the top row and the last visible one.
    QVERIFY(rad >= lista->toppRad() && rad < lista->toppRad() + lista->synligaRader());
    QVERIFY(fm.edSok->text().isEmpty());
    // Fewer than max(befintliga, 3) data rows are read: with 300 journals only a part of them, and
    // the 3 admits the two rows of the empty-register case.
    QVERIFY(lista->rader() - 1 < std::max(befintliga, 3));
    // The list goes on from there: the next row is a click away.
    if (!nasta.isEmpty()) {
        // Clicking the next row loads that journal.
        KlickaRad(fm.sgLista, rad + 1);
        QCOMPARE(Edit(fm, fTsReg::Titel)->text(), nasta);
    }
}

// Opening a large register reads the rows its list shows, and the navigator
// reaches both ends of it.
void TestRegister::langListaVidOppning()
{
    LaggTillTidskrifter(300);
    TsRegister fm;
    fm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fm));
    QCOMPARE(Edit(fm, fTsReg::Titel)->text(), QString("Tidskrift 001"));
    // Fewer than 300 data rows are read at opening, yet tbLast and tbFirst still reach both ends.
    QVERIFY(fm.sgLista->rader() - 1 < 300);
    Klicka(fm, "tbLast");
    QCOMPARE(Edit(fm, fTsReg::Titel)->text(), QString("Tidskrift 300"));
    Klicka(fm, "tbPrev");
    QCOMPARE(Edit(fm, fTsReg::Titel)->text(), QString("Tidskrift 299"));
    QVERIFY(fm.sgLista->rader() - 1 < 300);
    Klicka(fm, "tbFirst");
    QCOMPARE(Edit(fm, fTsReg::Titel)->text(), QString("Tidskrift 001"));
    QVERIFY(logg->rutor.isEmpty());
}

void TestRegister::sokformular()
{
    LaggTill(GiltigTidskrift("1", "Nature"));
    LaggTill(GiltigTidskrift("2", "Science"));
    Tidskrift nano = GiltigTidskrift("3", "Nano Letters");
    // Nautilus matches "na" by name but is left out by its F17 value "Förlag X", as the list
    // comparison shows.
    nano.F17 = "";
    LaggTill(nano);
    Tidskrift ovrig = GiltigTidskrift("4", "Nautilus");
    ovrig.F17 = "Förlag X";
    LaggTill(ovrig);
    TsRegister fm;
    fm.show();

    Klicka(fm, "bnSokForm");
    // In the search form the tabs are hidden, the record actions off and only the search action
    // on.
    QCOMPARE(fm.Tag(), rlSokform);
    QVERIFY(fm.PageControl1->isHidden());
    for (QAction *a : {fm.acNy, fm.acTaBort, fm.acSpara, fm.acNastaId}) QVERIFY(!a->isEnabled());
    QVERIFY(fm.acSok->isEnabled());
    // Every field starts empty in the search form.
    for (int k = 1; k <= 25; ++k) QVERIFY(Edit(fm, k)->text().isEmpty());

    Skriv(Edit(fm, fRegister::Namn), "na");
    Skriv(Edit(fm, fTsReg::F17), "*");
    Klicka(fm, "bnSok");
    // The hits are listed by name and the first, key 3, is loaded; the window is back in the
    // saved-record state.
    QCOMPARE(Listan(fm, 1), QStringList({"Nano Letters", "Nature"}));
    QCOMPARE(fm.Tag(), rlSparadPost);
    QCOMPARE(fm.AktuellNyckel, QString("3"));
    QCOMPARE(Edit(fm, fRegister::Namn)->text(), QString("Nano Letters"));
    QVERIFY(!fm.PageControl1->isHidden());
    for (QAction *a : {fm.acNy, fm.acTaBort, fm.acSpara}) QVERIFY(a->isEnabled());
    QVERIFY(!fm.acSok->isEnabled());
    // Sokvarden holds the search values by field number.
    QCOMPARE(Sokvarden[fTsReg::Titel], QString("na"));
    QCOMPARE(Sokvarden[fTsReg::F17], QString("*"));

    // The values are kept for the next search, in any register window.
    TsRegister annat;
    annat.show();
    Klicka(annat, "bnSokForm");
    // The new window's search form starts from the stored "na".
    QCOMPARE(Edit(annat, fRegister::Namn)->text(), QString("na"));
    Skriv(Edit(annat, fRegister::Namn), "zz");
    Klicka(annat, "bnSok");
    // "zz" finds nothing: the list keeps one empty row and the window stays on 3, the record it
    // opened on.
    QCOMPARE(Listan(annat, 0), QStringList{""});
    QCOMPARE(annat.AktuellNyckel, QString("3"));
    QVERIFY(logg->rutor.isEmpty());
}

void TestRegister::sokformularFragarAldrig()
{
    LaggTill(GiltigTidskrift("1", "Nature"));
    TsRegister fm;
    fm.show();
    Klicka(fm, "bnSokForm");
    // In the search form invalid values and Return bring no check and no box.
    Skriv(Edit(fm, TsPris), "inget pris");
    Skriv(Edit(fm, fRegister::Id), "x");
    QTest::keyClick(Edit(fm, fRegister::Id), Qt::Key_Return);
    // Typing still sets Andrad, yet Lagra refuses without a message and close goes through without
    // a question; the table is untouched.
    QVERIFY(fm.Andrad);
    QVERIFY(!fm.Lagra());
    QVERIFY(fm.TestAndrad());
    Skriv(Edit(fm, fRegister::Namn), "Nat");
    QVERIFY(fm.close());
    QVERIFY(logg->rutor.isEmpty());
    QCOMPARE(Nycklar(tbTsReg), QStringList{"1"});
    QCOMPARE(Varde(tbTsReg, "1", TsPris), QString("100"));
}

void TestRegister::navigera_data()
{
    QTest::addColumn<QStringList>("knappar");
    QTest::addColumn<QString>("namn");
    // Navigation follows name order, Alfa, Beta, Delta, Gamma; Next on the last and Previous on
    // the first stay put.
    QTest::newRow("next") << QStringList{"tbNext"} << "Beta";
    QTest::newRow("last") << QStringList{"tbLast"} << "Gamma";
    QTest::newRow("last, previous") << QStringList{"tbLast", "tbPrev"} << "Delta";
    QTest::newRow("next on the last row stays") << QStringList{"tbLast", "tbNext"} << "Gamma";
    QTest::newRow("previous on the first row stays") << QStringList{"tbPrev"} << "Alfa";
    QTest::newRow("last, first") << QStringList{"tbLast", "tbFirst"} << "Alfa";
}

void TestRegister::navigera()
{
    QFETCH(QStringList, knappar);
    QFETCH(QString, namn);
    // The ids differ from the name order, so the checks tell the two orders apart.
    LaggTill(Amne{.AmKod = "1", .Namn = "Alfa"});
    LaggTill(Amne{.AmKod = "2", .Namn = "Gamma"});
    LaggTill(Amne{.AmKod = "3", .Namn = "Beta"});
    LaggTill(Amne{.AmKod = "4", .Namn = "Delta"});
    AmRegister fm;
    fm.show();
    QCOMPARE(Edit(fm, fRegister::Namn)->text(), QString("Alfa"));
    for (const QString &knapp : knappar) Klicka(fm, qPrintable(knapp));
    QCOMPARE(Edit(fm, fRegister::Namn)->text(), namn);
    QCOMPARE(fm.sgLista->cell(1, fm.sgLista->rad()), namn);
    QVERIFY(logg->rutor.isEmpty());
}

void TestRegister::navigeringstangenter()
{
    LaggTill(Amne{.AmKod = "1", .Namn = "Alfa"});
    LaggTill(Amne{.AmKod = "2", .Namn = "Beta"});
    LaggTill(Amne{.AmKod = "3", .Namn = "Gamma"});
    AmRegister fm;
    fm.show();
    // PageDown and End in a field move like Next and Last; Up in the search box moves back one
    // row.
    QTest::keyClick(Edit(fm, fAmReg::F3), Qt::Key_PageDown);
    QCOMPARE(Edit(fm, fRegister::Namn)->text(), QString("Beta"));
    QTest::keyClick(Edit(fm, fAmReg::F3), Qt::Key_End);
    QCOMPARE(Edit(fm, fRegister::Namn)->text(), QString("Gamma"));
    QTest::keyClick(fm.edSok, Qt::Key_Up);
    QCOMPARE(Edit(fm, fRegister::Namn)->text(), QString("Beta"));
    // A lone star in the search box keeps its keys.
    fm.edSok->setText("*");
    // With "*" alone, Home and F7 stay in the box and the window stays on Beta.
    QTest::keyClick(fm.edSok, Qt::Key_Home);
    QTest::keyClick(fm.edSok, Qt::Key_F7);
    QCOMPARE(Edit(fm, fRegister::Namn)->text(), QString("Beta"));
    // With "*b" F7 is no longer kept by the box and the window moves to Alfa.
    fm.edSok->setText("*b");
    QTest::keyClick(fm.edSok, Qt::Key_F7);
    QCOMPARE(Edit(fm, fRegister::Namn)->text(), QString("Alfa"));
}

void TestRegister::listklickFragarForst_data()
{
    QTest::addColumn<int>("svar");
    QTest::addColumn<QString>("sparatNamn");
    QTest::addColumn<QString>("visat");
    // No drops the change; Yes stores it first; either way the clicked row is then shown.
    QTest::newRow("No discards the change") << int(ID_NO) << "Alfa" << "Beta";
    QTest::newRow("Yes saves, then moves") << int(ID_YES) << "Alfa Nova" << "Beta";
}

void TestRegister::listklickFragarForst()
{
    QFETCH(int, svar);
    QFETCH(QString, sparatNamn);
    QFETCH(QString, visat);
    LaggTill(Amne{.AmKod = "1", .Namn = "Alfa"});
    LaggTill(Amne{.AmKod = "2", .Namn = "Beta"});
    AmRegister fm;
    fm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fm));
    Skriv(Edit(fm, fRegister::Namn), "Alfa Nova");
    // The answer given to the next box asked.
    logg->svar = {svar};
    // Clicking row 2 with a pending change asks first.
    KlickaRad(fm.sgLista, 2);
    QCOMPARE(Texter(*logg), QStringList{Ruta(txSparaAndringar)});
    QCOMPARE(logg->rutor[0].flaggor, MB_ICONQUESTION + MB_YESNO);
    QCOMPARE(Varde(tbAmReg, "1", fAmReg::Namn), sparatNamn);
    QCOMPARE(Edit(fm, fRegister::Namn)->text(), visat);
    // Nothing stays pending after the move, whichever answer was given.
    QVERIFY(!fm.Andrad);
}

void TestRegister::taBort_data()
{
    QTest::addColumn<int>("svar");
    QTest::addColumn<QString>("sok");
    QTest::addColumn<QStringList>("nycklar");
    QTest::addColumn<QString>("visat");
    QTest::newRow("No keeps it") << int(ID_NO) << "" << QStringList{"1", "2", "3"} << "Beta";
    // Yes removes journal 2 with its subject link and remark row; the list then shows Alfa first.
    QTest::newRow("Yes deletes; the list shows the first") << int(ID_YES) << "" << QStringList{"1", "3"} << "Alfa";
    // With "Be" shown, the deleted record leaves the search with nothing to list, and the window
    // still lands on Alfa.
    QTest::newRow("Yes, with a search that then lists nothing") << int(ID_YES) << "Be" << QStringList{"1", "3"}
                                                                  << "Alfa";
}

void TestRegister::taBort()
{
    QFETCH(int, svar);
    QFETCH(QString, sok);
    QFETCH(QStringList, nycklar);
    QFETCH(QString, visat);
    LaggTill(GiltigTidskrift("1", "Alfa"));
    LaggTill(GiltigTidskrift("2", "Beta"));
    LaggTill(GiltigTidskrift("3", "Gamma"));
    LaggTill(TidskriftsAmne{.TsId = "2", .AmKod = "MED"});
    LaggTill(TidskriftsAmne{.TsId = "3", .AmKod = "MED"});
    LaggTill(Anmarkningsrad{.TsId = "2", .RadNr = "1", .RadText = "Anmärkning"});
    TsRegister fm;
    fm.show();
    Skriv(fm.edSok, "Beta");
    // An empty sok clears the search; AktuellNyckel and LaesPost then put the window on 2 whatever
    // the list shows.
    Skriv(fm.edSok, sok);
    fm.AktuellNyckel = "2";
    fm.LaesPost();

    logg->svar = {svar};
    Klicka(fm, "bnTaBort");
    QCOMPARE(Texter(*logg), QStringList{Ruta(txTaBortPosten)});
    QCOMPARE(logg->rutor[0].flaggor, MB_ICONQUESTION + MB_YESNO);
    QCOMPARE(Nycklar(tbTsReg), nycklar);
    QCOMPARE(Edit(fm, fRegister::Namn)->text(), visat);
    QCOMPARE(fm.focusWidget(), fm.edSok);
    // Journal 3's link stays in every case: deletion touches only the removed journal's links.
    QCOMPARE(Amnen("3"), QStringList{"MED"});
    if (svar == ID_NO) {
            return;
    }
    QVERIFY(Amnen("2").isEmpty());
    QVERIFY(VisaAnmarkning("2").isEmpty());
    QVERIFY(!fm.Andrad);
}

// A record being typed is only dropped; the stored one the table stood on stays.
void TestRegister::taBortUnderNyPost()
{
    LaggTill(GiltigTidskrift("1", "Alfa"));
    LaggTill(GiltigTidskrift("2", "Beta"));
    LaggTill(Anmarkningsrad{.TsId = "2", .RadNr = "1", .RadText = "Anmärkning"});
    TsRegister fm;
    fm.show();
    Skriv(fm.edSok, "Beta");
    Klicka(fm, "bnNy");
    // The new record is typed over the stored Beta the window stood on.
    Skriv(Edit(fm, fRegister::Id), "9");
    Skriv(Edit(fm, fRegister::Namn), "Ny");
    logg->svar = {ID_YES};
    Klicka(fm, "bnTaBort");
    QCOMPARE(Texter(*logg), QStringList{Ruta(txTaBortPosten)});
    QCOMPARE(Nycklar(tbTsReg), QStringList({"1", "2"}));
    QCOMPARE(VisaAnmarkning("2"), QStringList{"Anmärkning"});
    QCOMPARE(fm.Tag(), rlSparadPost);
    QCOMPARE(Edit(fm, fRegister::Namn)->text(), QString("Beta"));
    // Afterwards the window is back on Beta in the saved-record state.
    QVERIFY(!fm.acNastaId->isEnabled());
}

void TestRegister::stangMedAndringar_data()
{
    QTest::addColumn<int>("svar");
    QTest::addColumn<QString>("pris");
    QTest::addColumn<bool>("stangd");
    QTest::addColumn<QList<int>>("rutor");
    QTest::addColumn<QString>("titel");
    // Each row answers the question about saving on close; Yes with an empty price brings a second
    // box, text 77, and the window stays open.
    QTest::newRow("No discards") << int(ID_NO) << "100" << true << QList<int>{70} << "Alfa";
    QTest::newRow("Yes saves") << int(ID_YES) << "100" << true << QList<int>{70} << "Omega";
    QTest::newRow("Yes with an invalid field stays open")
        << int(ID_YES) << "" << false << QList<int>{70, 77} << "Alfa";
}

void TestRegister::stangMedAndringar()
{
    QFETCH(int, svar);
    QFETCH(QString, pris);
    QFETCH(bool, stangd);
    QFETCH(QList<int>, rutor);
    QFETCH(QString, titel);
    LaggTill(GiltigTidskrift("1", "Alfa"));
    TsRegister fm;
    fm.show();
    Skriv(Edit(fm, fRegister::Namn), "Omega");
    Skriv(Edit(fm, TsPris), pris);
    logg->svar = {svar};
    // The width of column 1 is written out on close even when closing is refused, and is read back
    // at index 2.
    fm.sgLista->sattKolumnbredd(1, 222);
    QCOMPARE(fm.close(), stangd);
    QStringList texter;
    for (int t : rutor) texter << Ruta(t);
    QCOMPARE(Texter(*logg), texter);
    QCOMPARE(Varde(tbTsReg, "1", fTsReg::Titel), titel);
    QCOMPARE(fm.isVisible(), !stangd);
    if (!stangd) {
        QVERIFY(fm.Andrad);
        QCOMPARE(Edit(fm, fRegister::Namn)->text(), QString("Omega"));
        // A refused close leaves the focus on the invalid price field.
        QCOMPARE(fm.focusWidget(), Edit(fm, TsPris));
    }
    TGridpos bredder{};
    QVERIFY(LasSkrivGridpos(lsLas, tbTsReg, bredder));
    QCOMPARE(bredder[2], 222);
}

void TestRegister::enterOchLamnaFalt()
{
    LaggTill(GiltigTidskrift("1", "Alfa"));
    TsRegister fm;
    fm.show();
    // The window is made active so focus changes take effect and focusWidget reports them.
    fm.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&fm));

    Edit(fm, fRegister::Namn)->setFocus();
    // Return moves to the next field, F3 after the name.
    QTest::keyClick(Edit(fm, fRegister::Namn), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), Edit(fm, fTsReg::F3));
    // The last field moves on to field 1.
    Edit(fm, fTsReg::F20)->setFocus();
    QTest::keyClick(Edit(fm, fTsReg::F20), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), Edit(fm, fRegister::Id));
    QVERIFY(logg->rutor.isEmpty());

    Skriv(Edit(fm, TsPris), "x");
    Edit(fm, TsPris)->setFocus();
    // Return in an invalid field checks it, logs a box and keeps the focus there.
    QTest::keyClick(Edit(fm, TsPris), Qt::Key_Return);
    QCOMPARE(Texter(*logg), QStringList{Ruta(txFelaktigtVarde)});
    QCOMPARE(QApplication::focusWidget(), Edit(fm, TsPris));
    // The Enter that closed the message box is not taken for a new one.
    QTest::keyClick(Edit(fm, TsPris), Qt::Key_Return);
    // The first Return after a box is ignored; the next checks again and logs a second box.
    QCOMPARE(logg->rutor.size(), 1);
    QTest::keyClick(Edit(fm, TsPris), Qt::Key_Return);
    QCOMPARE(logg->rutor.size(), 2);

    // Leaving for another field checks and takes the focus back; the search box does not.
    Edit(fm, TsManad)->setFocus();
    // Once events run, moving to another field checks the invalid price, logs a third box and
    // takes the focus back.
    QCoreApplication::processEvents();
    QCOMPARE(logg->rutor.size(), 3);
    QCOMPARE(QApplication::focusWidget(), Edit(fm, TsPris));
    // Moving to the search box brings no check and the focus stays there.
    fm.edSok->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(logg->rutor.size(), 3);
    QCOMPARE(QApplication::focusWidget(), fm.edSok);
    QVERIFY(HarPlattRam(Edit(fm, TsPris)) == false);
}

void TestRegister::ordning_data()
{
    QTest::addColumn<QString>("val");
    QTest::addColumn<int>("ordning");
    QTest::addColumn<int>("text");
    QTest::addColumn<QStringList>("koder");
    // The tool tip is text 631, "=", and the order's text: 115 for id order, 122 for name order.
    QTest::newRow("id order") << "puOrdningIdNr" << int(ixPrimar) << 115 << QStringList{"1", "2", "3"};
    QTest::newRow("name order") << "puOrdningNamn" << int(ixSekundar) << 122 << QStringList{"3", "1", "2"};
}

void TestRegister::ordning()
{
    QFETCH(QString, val);
    QFETCH(int, ordning);
    QFETCH(int, text);
    QFETCH(QStringList, koder);
    LaggTill(Amne{.AmKod = "1", .Namn = "Beta"});
    LaggTill(Amne{.AmKod = "2", .Namn = "Gamma"});
    LaggTill(Amne{.AmKod = "3", .Namn = "Alfa"});
    AmRegister fm;
    fm.show();
    // The order is set to the opposite first, so the action is what changes it.
    Listordning[tbAmReg] = ordning == ixPrimar ? ixSekundar : ixPrimar;
    // A search typed first is cleared by the change of order.
    Skriv(fm.edSok, "G");
    Hitta<QAction>(fm, val)->trigger();
    QCOMPARE(Listordning[tbAmReg], ordning);
    QVERIFY(fm.edSok->text().isEmpty());
    QCOMPARE(Listan(fm, 0), koder);
    QCOMPARE(fm.tbOrdning->toolTip(), HamtaText(631) + "=" + HamtaText(text));
    QCOMPARE(fm.tbOrdning->statusTip(), HamtaText(631));
    // The order lasts for the run: a new window lists the same way.
    AmRegister nasta;
    // The second window is not shown; its list is already ordered the same way.
    QCOMPARE(Listan(nasta, 0), koder);
}

void TestRegister::mallbyte()
{
    TSkarmmall mall;
    // Template 3 of the subject register is edited on file, field and label 2 moved to Top 200,
    // before the window opens.
    QVERIFY(LasSkrivSkarmmall(lsLas, tbAmReg, 3, mall));
    mall.Falt[2].Top = 200;
    mall.Etikett[2].Top = 200;
    QVERIFY(LasSkrivSkarmmall(lsSkriv, tbAmReg, 3, mall));
    LaggTill(Amne{.AmKod = "1", .Namn = "Alfa"});
    AmRegister fm;
    fm.show();
    // A pending edit made before the switch must survive it.
    Skriv(Edit(fm, fAmReg::F3), "ändrad");
    const int fore = Edit(fm, fRegister::Namn)->y();
    Hitta<QAction>(fm, "Mall3")->trigger();
    QCOMPARE(Hitta<QAction>(fm, "Mall3")->text(), HamtaText(txMall) + " 3");
    // After the switch the name field stands at 240, 40 below the Top written.
    QCOMPARE(Edit(fm, fRegister::Namn)->y(), 240);
    QVERIFY(fore != 240);
    // The tabs start level with the list panel and at least 24 below the name field's bottom.
    QCOMPARE(fm.PageControl1->y(), fm.sgLista->parentWidget()->y());
    QVERIFY(fm.PageControl1->y() >= 240 + Edit(fm, fRegister::Namn)->height() + 24);
    QCOMPARE(fm.windowTitle(), HamtaText(681));
    // The window keeps its record and state.
    QCOMPARE(fm.Tag(), rlSparadPost);
    QCOMPARE(Edit(fm, fAmReg::F3)->text(), QString("ändrad"));
    // The chosen template number is kept in ComLok for the register.
    QVERIFY(LasSkrivComLok(lsLas));
    QCOMPARE(ComLok.Skarmmall[tbAmReg], 3);
}

void TestRegister::expandera()
{
    TsRegister fm;
    fm.show();
    // bnExpand toggles: the tabs grow by 100 and the list panel moves down as much; a second click
    // undoes both.
    const int hojd = fm.PageControl1->height();
    const int lista = fm.pnLista->y();
    QVERIFY(hojd < 190);
    Klicka(fm, "bnExpand");
    QCOMPARE(fm.PageControl1->height(), hojd + 100);
    QCOMPARE(fm.pnLista->y(), lista + 100);
    Klicka(fm, "bnExpand");
    QCOMPARE(fm.PageControl1->height(), hojd);
    QCOMPARE(fm.pnLista->y(), lista);
}

void TestRegister::kopieraOchKlistra()
{
    LaggTill(Amne{.AmKod = "1", .Namn = "Alfa"});
    AmRegister fm;
    fm.show();
    // Paste starts disabled and turns on after a copy.
    QVERIFY(!fm.acPast->isEnabled());
    Edit(fm, fRegister::Namn)->setFocus();
    Klicka(fm, "bnKopiera");
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("Alfa"));
    QVERIFY(fm.acPast->isEnabled());
    Edit(fm, fAmReg::F3)->setFocus();
    Klicka(fm, "bnPast");
    QCOMPARE(Edit(fm, fAmReg::F3)->text(), QString("Alfa"));
    QVERIFY(fm.Andrad);
    // Only field edits are copied from.
    QGuiApplication::clipboard()->setText("annat");
    fm.edSok->setFocus();
    Klicka(fm, "bnKopiera");
    // Copying from the search box leaves the clipboard as it was.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("annat"));
}

void TestRegister::skrivUtSoklista()
{
    LaggTill(Amne{.AmKod = "1", .Namn = "Alfa"});
    LaggTill(Amne{.AmKod = "2", .Namn = "Beta"});
    TfmPrtScr prt;
    AmRegister fm;
    fm.show();
    const QString fil = ut.filePath("soklista.txt");
    QStringList rubrik;
    // The dialog runner handles the print dialog: it records the list's heading lines, names the
    // text file and prints to it through acFil; any other dialog is rejected.
    SattDialogKorare([&](QDialog &d) {
        auto *f = qobject_cast<TfmPrtScr *>(&d);
        if (!f) return int(QDialog::Rejected);
        for (int i = 0; i < f->liLista->count(); ++i) rubrik << f->liLista->item(i)->text();
        TextFilNamn = fil;
        f->FormActivate();
        f->bnUtskriftClick(f->acFil);
        return int(QDialog::Accepted);
    });
    fm.meSokLista->trigger();
    // The heading is text 782 in capitals followed by a rule of 72 underscores.
    QCOMPARE(rubrik, QStringList({HamtaText(782).toUpper(), QString(72, '_')}));
    QVERIFY(prt.Grid == nullptr);
    QFile f(fil);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    QVERIFY(text.contains(HamtaText(782).toUpper()));
    QVERIFY(text.contains("Alfa"));
    QVERIFY(text.contains("Beta"));
    QVERIFY(logg->rutor.isEmpty());
}

void TestRegister::skarmkopia()
{
    LaggTill(Amne{.AmKod = "1", .Namn = "Alfa"});
    AmRegister fm;
    fm.show();
    // The screen copy is written to this file, whose first five bytes must be the PDF signature.
    PdfFil = ut.filePath("skarm.pdf");
    fm.meSkarmKopia->trigger();
    QFile pdf(PdfFil);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
    QVERIFY(logg->rutor.isEmpty());
}

// The save dialog of a screen copy proposes the window's caption as the file's name.
void TestRegister::skarmkopiansFilnamn()
{
    LaggTill(Amne{.AmKod = "1", .Namn = "Alfa"});
    TfmSparaFil spara;
    AmRegister fm;
    fm.show();
    QString foreslaget;
    const QString fil = ut.filePath("vald.pdf");
    SattDialogKorare([&](QDialog &d) {
        auto *dialog = qobject_cast<QFileDialog *>(&d);
        if (!dialog) return int(QDialog::Rejected);
        // Before anything is chosen, selectedFiles holds the name the dialog proposes.
        foreslaget = QFileInfo(dialog->selectedFiles().value(0)).fileName();
        // The file is then pointed into the temporary directory.
        dialog->selectFile(fil);
        return int(QDialog::Accepted);
    });
    fm.meSkarmKopia->trigger();
    QCOMPARE(foreslaget, ForeslaFilnamn(fm.windowTitle(), "pdf"));
    QVERIFY(foreslaget.startsWith(HamtaText(681)));
    QFile pdf(fil);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
    QVERIFY(logg->rutor.isEmpty());
}

// A printout of the search list has every record, also those the list has
// not read yet, wherever its window stands.
void TestRegister::skrivUtLangSoklista()
{
    LaggTillTidskrifter(300);
    TfmPrtScr prt;
    TsRegister fm;
    fm.show();
    // The window stands on the last record while the whole list prints.
    Klicka(fm, "tbLast");
    const QString fil = ut.filePath("lang.txt");
    SattDialogKorare([&](QDialog &d) {
        auto *f = qobject_cast<TfmPrtScr *>(&d);
        if (!f) return int(QDialog::Rejected);
        TextFilNamn = fil;
        f->FormActivate();
        f->bnUtskriftClick(f->acFil);
        return int(QDialog::Accepted);
    });
    fm.meSokLista->trigger();
    QFile f(fil);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // Each title appears exactly once: no row left out, none doubled.
    for (int i = 1; i <= 300; ++i) {
        const QString titel = QString("Tidskrift %1").arg(i, 3, 10, QChar('0'));
        QVERIFY2(text.count(titel) == 1, qPrintable(titel));
    }
    // Printing leaves the window and its list where they stood.
    QCOMPARE(Edit(fm, fTsReg::Titel)->text(), QString("Tidskrift 300"));
    QCOMPARE(fm.sgLista->cell(1, fm.sgLista->rad()), QString("Tidskrift 300"));
    QVERIFY(logg->rutor.isEmpty());
}

void TestRegister::iHuvudfonstret()
{
    LaggTill(Amne{.AmKod = "1", .Namn = "Alfa"});
    LaggTill(Amne{.AmKod = "2", .Namn = "Beta"});
    TMainForm huvud;
    huvud.show();
    QVERIFY(QTest::qWaitForWindowExposed(&huvud));
    // KopplaBarnfonster registers a factory under the object name, and OppnaBarnfonster opens it
    // as an MDI child.
    huvud.KopplaBarnfonster("fmRegAm", [] { return new AmRegister; });
    huvud.OppnaBarnfonster("fmRegAm");
    QCOMPARE(huvud.MDIRam->subWindowList().size(), 1);
    QMdiSubWindow *barn = huvud.MDIRam->subWindowList().first();
    auto *fm = dynamic_cast<AmRegister *>(barn->widget());
    QVERIFY(fm);
    QCOMPARE(barn->widget()->objectName(), QString("fmRegAm"));
    // The tab takes the window's caption, and the child opens at the top left.
    QCOMPARE(huvud.tcFonster->tabText(0), HamtaText(681));
    QCOMPARE(Edit(*fm, fRegister::Namn)->text(), QString("Alfa"));
    QCOMPARE(barn->pos(), QPoint(0, 0));

    Skriv(fm->edSok, "Beta");
    QCOMPARE(fm->AktuellNyckel, QString("2"));
    Skriv(Edit(*fm, fRegister::Namn), "Beta Nova");

    // Yes to saving with an empty id brings a check box after the question, and the close is
    // refused; the child and its tab remain.
    logg->svar = {ID_YES};
    Skriv(Edit(*fm, fRegister::Id), "");
    barn->close();
    QCOMPARE(Texter(*logg), QStringList({Ruta(txSparaAndringar), Ruta(txFelaktigtVarde)}));
    QCOMPARE(huvud.MDIRam->subWindowList().size(), 1);
    QCOMPARE(huvud.tcFonster->count(), 1);

    // No closes without saving; sending the posted DeferredDelete events lets the deleted child
    // leave the MDI area and the tab bar.
    logg->svar = {ID_NO};
    Hitta<QToolButton>(*fm, "bnStang")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(huvud.MDIRam->subWindowList().size(), 0);
    QCOMPARE(huvud.tcFonster->count(), 0);
    QVERIFY(Fonsterram.lista.isEmpty());
    QCOMPARE(Varde(tbAmReg, "2", fAmReg::Namn), QString("Beta"));
}

void TestRegister::ryms_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("expanderad");
    QTest::addColumn<bool>("hojdenRyms");
    QTest::newRow("journal register with tabs") << "fmRegTs" << false << true;
    // Expanding makes the window taller than the area, which then scrolls.
    QTest::newRow("journal register, tabs expanded: the area scrolls down")
        << "fmRegTs" << true << false;
    QTest::newRow("subject register without tabs") << "fmRegAm" << false << true;
}

// In the main window: every tool button in the row, none behind the tool
// bar's extension, and the window's bottom inside the area (its list gives
// up rows for it) unless its tabs and a row of the list are taller; what the
// area cannot show is reached with its scroll bars.
void TestRegister::ryms()
{
    QFETCH(QString, form);
    QFETCH(bool, expanderad);
    QFETCH(bool, hojdenRyms);
    TMainForm huvud;
    huvud.show();
    QVERIFY(QTest::qWaitForWindowExposed(&huvud));
    huvud.KopplaBarnfonster("fmRegTs", [] { return new TsRegister; });
    huvud.KopplaBarnfonster("fmRegAm", [] { return new AmRegister; });
    huvud.OppnaBarnfonster(form);
    QMdiSubWindow *barn = huvud.MDIRam->subWindowList().first();
    auto *fm = qobject_cast<TfmRegister *>(barn->widget());
    QVERIFY(fm);
    if (expanderad) Klicka(*fm, "bnExpand");
    // Events are processed so layouts and the tool bar settle before measuring.
    QCoreApplication::processEvents();
    // qt_toolbar_ext_button is the name QToolBar gives its extension button; hidden means no
    // button overflowed.
    const auto *utokning = fm->ToolBar1->findChild<QToolButton *>("qt_toolbar_ext_button");
    QVERIFY(utokning);
    QVERIFY(!utokning->isVisible());
    for (QToolButton *b : fm->ToolBar1->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly)) {
        if (b == utokning) continue;
        QVERIFY2(b->isVisible(), qPrintable(b->objectName()));
        QVERIFY(fm->ToolBar1->rect().contains(b->geometry()));
    }
    const QWidget *yta = huvud.MDIRam->viewport();
    QCOMPARE(barn->pos(), QPoint(0, 0));
    QCOMPARE(barn->height() <= yta->height(), hojdenRyms);
    // Each scroll range equals the window's overflow in that direction, or 0 when it fits.
    QCOMPARE(huvud.MDIRam->verticalScrollBar()->maximum(), std::max(0, barn->height() - yta->height()));
    QCOMPARE(huvud.MDIRam->horizontalScrollBar()->maximum(), std::max(0, barn->width() - yta->width()));
    QVERIFY(fm->sgLista->parentWidget()->geometry().bottom() < fm->height());
    // The grid is taller than its header, so at least part of a row shows.
    QVERIFY(fm->sgLista->height() > fm->sgLista->horizontalHeader()->height());
}

void TestRegister::borttagenAvAnnanArbetsstation_data()
{
    QTest::addColumn<bool>("taBort");
    QTest::newRow("save: reported, nothing written") << false;
    QTest::newRow("delete: no neighbour goes instead") << true;
}

// The other station removes the record between our read and our save; the
// table then stands on its neighbour, which must stay as it is.
void TestRegister::borttagenAvAnnanArbetsstation()
{
    QFETCH(bool, taBort);
    // This window runs as station 1; the helper runs as station 2.
    inst->sattArbetsstation(1);
    LaggTill(GiltigTidskrift("1", "Alfa"));
    LaggTill(GiltigTidskrift("2", "Beta"));
    LaggTill(GiltigTidskrift("3", "Gamma"));
    TsRegister fm;
    fm.show();
    Skriv(fm.edSok, "Beta");
    QCOMPARE(fm.AktuellNyckel, QString("2"));
    Skriv(Edit(fm, fRegister::Namn), "Beta Nova");

    // The helper deletes journal 2 under the lock before this window acts.
    QCOMPARE(AnnanArbetsstation({QString::number(tbTsReg), "tabort", "2"}), QByteArray("KLAR 1"));
    if (taBort) {
        logg->svar = {ID_YES};
        Klicka(fm, "bnTaBort");
        QCOMPARE(Texter(*logg), QStringList{Ruta(txTaBortPosten)});
    } else {
        QVERIFY(!fm.Lagra());
        // The save is refused with this box and the change stays pending.
        QCOMPARE(Texter(*logg), QStringList{" Posten har tagits bort av en annan arbetsstation."});
        QVERIFY(fm.Andrad);
    }
    // Journals 1 and 3, the neighbours, keep their stored titles.
    QCOMPARE(Nycklar(tbTsReg), QStringList({"1", "3"}));
    QCOMPARE(Varde(tbTsReg, "1", fTsReg::Titel), QString("Alfa"));
    QCOMPARE(Varde(tbTsReg, "3", fTsReg::Titel), QString("Gamma"));
    // The table's lock file is gone when both stations are done.
    QVERIFY(!QFile::exists(SparrfilNamn(tbTsReg)));
}

void TestRegister::idTagetAvAnnanArbetsstation_data()
{
    QTest::addColumn<bool>("ny");
    QTest::newRow("a new record") << true;
    QTest::newRow("an id change") << false;
}

// The id was free when the field was checked; under the lock it is not.
void TestRegister::idTagetAvAnnanArbetsstation()
{
    QFETCH(bool, ny);
    inst->sattArbetsstation(1);
    LaggTill(GiltigTidskrift("1", "Alfa"));
    LaggTill(GiltigTidskrift("2", "Beta"));
    TsRegister fm;
    fm.show();
    Skriv(fm.edSok, "Beta");
    if (ny) {
        Klicka(fm, "bnNy");
        const TPost post = GiltigTidskrift("5", "Egen").post();
        for (int k = 1; k <= 25; ++k)
            if (!post[k].isEmpty()) Skriv(Edit(fm, k), post[k]);
    } else {
        Skriv(Edit(fm, fRegister::Id), "5");
    }
    // The id check runs now, while 5 is still free.
    QVERIFY(!fm.KontrollFalt(fRegister::Id));

    // The other station holds the lock and adds the id while this save
    // waits for the lock, after its own field checks.
    QProcess annan;
    QVERIFY(StartaAnnan(annan, {QString::number(tbTsReg), "ny", "5", "Annan"}));
    // The zero timer writes the newline only once the event loop runs, which is inside Lagra's
    // wait, not before the call.
    QTimer::singleShot(0, &annan, [&annan] { annan.write("\n"); });
    QVERIFY(!fm.Lagra());
    // It may have ended while this station waited for the lock.
    QVERIFY(VantaPaAvslut(annan, 30000));
    QCOMPARE(annan.readAllStandardOutput().trimmed(), QByteArray("KLAR 1"));
    // Lock questions that may appear while waiting are ignored; the clash box must be the only
    // other one.
    QCOMPARE(UtomSparrfraga(*logg), QStringList{Ruta(txFinnsRedan)});
    QCOMPARE(fm.focusWidget(), Edit(fm, fRegister::Id));
    QCOMPARE(Nycklar(tbTsReg), QStringList({"1", "2", "5"}));
    QCOMPARE(Varde(tbTsReg, "5", fTsReg::Titel), QString("Annan"));
    QCOMPARE(Varde(tbTsReg, "2", fTsReg::Titel), QString("Beta"));
    // The window keeps its state after the refusal.
    QCOMPARE(fm.Tag(), ny ? rlNyPost : rlSparadPost);
    QVERIFY(!QFile::exists(SparrfilNamn(tbTsReg)));
}

void TestRegister::sammaPostFranTvaArbetsstationer_data()
{
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("annansFalt");
    QTest::addColumn<QString>("annansVarde");
    QTest::addColumn<bool>("krock");
    const QList<std::pair<const char *, int>> registren = {
        {"journal", tbTsReg}, {"person", tbPsReg}, {"supplier", tbLvReg},
        {"old volume", tbGaReg}, {"subject", tbAmReg}};
    for (const auto &[namn, reg] : registren) {
        // This window changes field 3 from 1 to 2; the other sets field 4 to 24 (no overlap),
        // field 3 to 3 (a clash) or field 3 to 2 (the same value, no clash).
        QTest::addRow("%s, different fields: both kept", namn) << reg << 4 << "24" << false;
        QTest::addRow("%s, same field: told, nothing written, read again", namn) << reg << 3 << "3" << true;
        QTest::addRow("%s, same field, same value: kept", namn) << reg << 3 << "2" << false;
    }
}

// The other station changes the record between this window's read and its
// save; this window changed field 3 only.
void TestRegister::sammaPostFranTvaArbetsstationer()
{
    QFETCH(int, reg);
    QFETCH(int, annansFalt);
    QFETCH(QString, annansVarde);
    QFETCH(bool, krock);
    inst->sattArbetsstation(1);
    // Old volumes are keyed on id and year, so that record gets Ar 2020 and a compound key.
    const bool ga = reg == tbGaReg;
    TPost post = GiltigTidskrift("2", "Beta").post();
    if (ga) post[fGaReg::Ar] = "2020";
    LaggTillPost(reg, post);
    const QString nyckel = ga ? Nyckel("2", "2020") : QString("2");
    EttRegister fm(reg);
    fm.show();
    fm.AktuellNyckel = nyckel;
    fm.LaesPost();
    // Field 3 reads 1, GiltigTidskrift's F3.
    QCOMPARE(Edit(fm, 3)->text(), QString("1"));
    Skriv(Edit(fm, 3), "2");

    QCOMPARE(AnnanArbetsstation({QString::number(reg), "falt", nyckel, QString::number(annansFalt), annansVarde}),
             QByteArray("KLAR 1"));
    QCOMPARE(fm.Lagra(), !krock);
    TPost lagrad;
    QVERIFY(SokPost(reg, ixPrimar, nyckel, lagrad));
    QCOMPARE(lagrad[annansFalt], annansVarde);
    if (!krock) {
        QVERIFY2(logg->rutor.isEmpty(), qPrintable(Texter(*logg).join('|')));
        QCOMPARE(lagrad[3], QString("2"));
        // Field 4 is 12 unless the other station changed it; field 2 is as seeded.
        QCOMPARE(lagrad[4], annansFalt == 4 ? annansVarde : QString("12"));
        QCOMPARE(lagrad[2], post[2]);
        return;
    }
    QCOMPARE(Texter(*logg),
             QStringList{" Annan arbetsstation har ändrat posten. Inget sparades: den läses in igen."});
    // Read again: the other station's value shows, nothing is pending.
    QCOMPARE(Edit(fm, 3)->text(), annansVarde);
    QVERIFY(!fm.Andrad);
    QCOMPARE(lagrad[2], post[2]);
    QCOMPARE(lagrad[4], QString("12"));

    // The second round, on what was read again, is saved.
    logg->rutor.clear();
    Skriv(Edit(fm, 3), "4");
    QVERIFY(fm.Lagra());
    QVERIFY(logg->rutor.isEmpty());
    QCOMPARE(Varde(reg, nyckel, 3), QString("4"));
    // No lock file remains afterwards.
    QVERIFY(!QFile::exists(SparrfilNamn(reg)));
}

void TestRegister::sparaUtanAndringSkriverInget_data()
{
    QTest::addColumn<int>("reg");
    QTest::addColumn<QStringList>("annan");  // the other station's row: table, then its fields
    QTest::newRow("journal, the other adds a remark")
        << int(tbTsReg) << QStringList{QString::number(tbTsAnm), "2", "1", "annans rad"};
    QTest::newRow("person, the other adds a circulation row")
        << int(tbPsReg) << QStringList{QString::number(tbPsTsCirk), "2", "9", "1", "", "1"};
    QTest::newRow("supplier, the other adds an address")
        << int(tbLvReg) << QStringList{QString::number(tbURL), "LV", "2", "M", "1", "annan@lev.se"};
    QTest::newRow("subject, the other adds a journal's link")
        << int(tbAmReg) << QStringList{QString::number(tbTsAmne), "9", "2"};
    QTest::newRow("old volume, the other adds another year")
        << int(tbGaReg) << QStringList{QString::number(tbGaReg), "2", "2021", "Annan"};
}

// The other station adds a row of the record's after this window read it;
// this window saves without a change: no table is written, the row stays.
void TestRegister::sparaUtanAndringSkriverInget()
{
    QFETCH(int, reg);
    QFETCH(QStringList, annan);
    inst->sattArbetsstation(1);
    TPost post = GiltigTidskrift("2", "Beta").post();
    if (reg == tbGaReg) post[fGaReg::Ar] = "2020";
    LaggTillPost(reg, post);
    EttRegister fm(reg);
    fm.show();
    fm.AktuellNyckel = reg == tbGaReg ? Nyckel("2", "2020") : QString("2");
    fm.LaesPost();
    // The record is read with no change made.
    QCOMPARE(Edit(fm, 1)->text(), QString("2"));

    // takeFirst removes the table number, leaving only the row's fields.
    const int tabell = annan.takeFirst().toInt();
    QCOMPARE(AnnanArbetsstation(QStringList{QString::number(tabell), "rad"} + annan), QByteArray("KLAR 1"));
    // Every table's change mark is taken before Lagra and compared afterwards.
    QList<QByteArray> marken;
    for (int t = 1; t <= AntalTabeller; ++t) marken << Andringsmarke(t);
    QVERIFY(fm.Lagra());
    QVERIFY2(logg->rutor.isEmpty(), qPrintable(Texter(*logg).join('|')));
    for (int t = 1; t <= AntalTabeller; ++t)
        QVERIFY2(Andringsmarke(t) == marken[t - 1], HamtaTabellDef(t)->fil);
    const QStringList rader = TabellRader(tabell);
    // The other station's row survives, found as a line starting with its fields joined by "|".
    QVERIFY(std::any_of(rader.cbegin(), rader.cend(), [&](const QString &r) { return r.startsWith(annan.join('|')); }));
}

// QTEST_MAIN makes the application object and runs every slot; the moc include supplies the
// Q_OBJECT code for a class declared in this .cpp file.
QTEST_MAIN(TestRegister)
#include "tst_register.moc"

/*
 * Tests the pick-list dialog TfmRegLista as ValjFranLista runs it over the supplier, subject,
 * person and journal registers. ValjFranLista runs the dialog modally. DialogSkript catches each
 * run through SattDialogKorare, shows the dialog, lets a test script type, click or navigate in
 * it, and passes the dialog's result back. A choice returns true and fills the global AktuellPost
 * with the chosen row's fields, while closing returns false and empties its id and name. Further
 * tests cover name order with Swedish letters, narrowing by prefix or contains search, the return
 * rows *1 and *2, reuse of an existing fmRegLista, and the grid's size and look.
 */
#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/formkit/funkkomp.h"
#include "core/settings/deffiler.h"
#include "core/settings/globaler.h"
#include "core/toolbox/funkts_u.h"
#include "registers/tfmreglista.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>

namespace {

// Records stored out of name order, with Swedish letters and mixed case.
void FyllRegister()
{
    LaggTill(Person{.PsId = "P1", .Namn = "Åsa"});
    LaggTill(Person{.PsId = "P2", .Namn = "Anna"});
    LaggTill(Person{.PsId = "P3", .Namn = "Örjan"});
    LaggTill(Person{.PsId = "P4", .Namn = "Ärla"});
    LaggTill(Person{.PsId = "P5", .Namn = "bertil"});
    LaggTill(Person{.PsId = "P6", .Namn = "Zeta"});
    LaggTill(Person{.PsId = "P7", .Namn = "anders"});
    LaggTill(Person{.PsId = "P8", .Namn = "Rasmus"});
    // Supplier field 3 holds the claim templates.
    LaggTill(Leverantor{.LvId = "L2", .Namn = "Ebsco", .F3 = "Mall 2"});
    LaggTill(Leverantor{.LvId = "L1", .Namn = "Swets", .F3 = "Mall 1"});
    // L3 has no field 3.
    LaggTill(Leverantor{.LvId = "L3", .Namn = "Åkerbloms"});
    LaggTill(Leverantor{.LvId = "L4", .Namn = "Dawson", .F3 = "Mall 4"});
    LaggTill(Amne{.AmKod = "K", .Namn = "Kemi"});
    LaggTill(Amne{.AmKod = "F", .Namn = "Fysik"});
    LaggTill(Amne{.AmKod = "M", .Namn = "Medicin"});
    LaggTill(Amne{.AmKod = "Ä", .Namn = "Ämnesdidaktik"});
    LaggTill(Amne{.AmKod = "A", .Namn = "astronomi"});
    LaggTill(Tidskrift{.TsId = "12", .Titel = "Nature"});
    LaggTill(Tidskrift{.TsId = "3", .Titel = "Åtgärd"});
    LaggTill(Tidskrift{.TsId = "7", .Titel = "Acta"});
    // Journal ids are in neither numeric nor text order, so the list's order can only come from
    // the titles.
    LaggTill(Tidskrift{.TsId = "100", .Titel = "Science"});
}

// Answers every modal dialog while it lives: shows it as a modal run would,
// then lets the script drive it.
class DialogSkript {
public:
    explicit DialogSkript(std::function<void(TfmRegLista &)> skript)
    {
        // The handler captures this, so the object must outlive every modal run it answers; the
        // destructor clears the handler.
        SattDialogKorare([this, skript](QDialog &d) {
            auto *f = qobject_cast<TfmRegLista *>(&d);
            // Other dialogs are rejected without running the script.
            if (!f) return int(QDialog::Rejected);
            // Counted so a test can prove the dialog opened exactly once.
            ++korningar;
            // Shown first, as a modal run would, so the script can check visibility and send keys.
            f->show();
            skript(*f);
            // Read before hiding, after the script's button or key has set the result.
            const int utfall = f->result();
            f->hide();
            return utfall;
        });
    }
    ~DialogSkript() { SattDialogKorare({}); }
    int korningar = 0;
};

void Rensa(TPost &post, const QString &varde)
{
    // Sets fields 1 and up; element 0 is left as it is.
    for (int k = 1; k < int(post.size()); ++k) post[k] = varde;
}

}  // namespace

class TestRegLista : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void texterOchNamn();
    void listarRegistretINamnordning_data();
    void listarRegistretINamnordning();
    void sokningSmalnarListan_data();
    void sokningSmalnarListan();
    void stjarntextVantarPaEnter();
    void enterValjerInte();
    void valReturnerarIdOchNamn_data();
    void valReturnerarIdOchNamn();
    void allaKolumnerFoljerMed();
    void avbrytLamnarTomt_data();
    void avbrytLamnarTomt();
    void returstallenForst_data();
    void returstallenForst();
    void returstallenITomtRegister();
    void nastaValVisarHelaListan();
    void langtRegisterMedReturstallen();
    void startformularenAnvands();
    void storlek_data();
    void storlek();
    void sokrutansUtseende();

private:
    std::unique_ptr<TestInstallation> inst;
    std::unique_ptr<MeddelandeLogg> logg;
};

void TestRegLista::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    logg = std::make_unique<MeddelandeLogg>();
    // Both scale factors are set to 1.0 so sizes match the design's pixels; storlek changes the
    // second.
    Skalfaktor = Skalfaktor2 = 1.0;
}

void TestRegLista::cleanup()
{
    // A test fails if any message box was shown, and the first box's text is reported.
    if (logg) QVERIFY2(logg->rutor.isEmpty(), qPrintable(logg->rutor.value(0).text));
    logg.reset();
    inst.reset();
    Skalfaktor = Skalfaktor2 = 1.0;
    // AktuellPost is global and is written by choices, so it is emptied for the next test.
    Rensa(AktuellPost, QString());
}

void TestRegLista::texterOchNamn()
{
    TfmRegLista fm;
    QCOMPARE(fm.objectName(), QString("fmRegLista"));
    // Constructing the dialog registers it as the global fmRegLista.
    QCOMPARE(fmRegLista, &fm);
    QCOMPARE(Hitta<QLabel>(fm, "Label1")->text(), HamtaText(135));
    QCOMPARE(Hitta<QPushButton>(fm, "bnValj")->text(), HamtaText(636));
    QCOMPARE(Hitta<QPushButton>(fm, "bnStang")->text(), HamtaText(131));
    QCOMPARE(Hitta<QAction>(fm, "acValj")->text(), HamtaText(636));
    QCOMPARE(Hitta<QAction>(fm, "acStang")->text(), HamtaText(131));
    auto *sok = Hitta<QLineEdit>(fm, "edSok");
    QVERIFY(HarPlattRam(sok));
    auto *lista = Hitta<TGrid>(fm, "sgLista");
    // At least the design's 16 pixels, and room for a capital's marks.
    const int rad = lista->verticalHeader()->defaultSectionSize();
    const QFontMetrics tecken(lista->font());
    QVERIFY(rad >= 16);
    // Half the spare row height must cover how far Å, Ä and Ö reach above the ascent. Example: a
    // row of 20 with font height 15 gives (20-1-15)/2 = 2, enough for marks up to 2 pixels above
    // the ascent.
    QVERIFY((rad - 1 - tecken.height()) / 2 >=
            std::max(0, -tecken.boundingRect(QStringLiteral("ÅÄÖ")).top() - tecken.ascent()));
    // The grid background uses the shared form colour.
    QCOMPARE(lista->palette().color(QPalette::Base), FormFarg);
}

void TestRegLista::listarRegistretINamnordning_data()
{
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("rubrik");
    QTest::addColumn<QStringList>("id");
    QTest::addColumn<QStringList>("namn");
    // Rows sort by name without regard to case, with Å, Ä and Ö after Z in that order. Journals
    // sort by title, so their ids 7, 12, 100 and 3 follow no order of their own.
    QTest::newRow("suppliers") << int(tbLvReg) << 129 << QStringList{"L4", "L2", "L1", "L3"}
                               << QStringList{"Dawson", "Ebsco", "Swets", "Åkerbloms"};
    QTest::newRow("subjects, lower case among capitals")
        << int(tbAmReg) << 680 << QStringList{"A", "F", "K", "M", "Ä"}
        << QStringList{"astronomi", "Fysik", "Kemi", "Medicin", "Ämnesdidaktik"};
    QTest::newRow("persons, å ä ö last") << int(tbPsReg) << 500
                                         << QStringList{"P7", "P2", "P5", "P8", "P6", "P1", "P4", "P3"}
                                         << QStringList{"anders", "Anna", "bertil", "Rasmus", "Zeta",
                                                        "Åsa", "Ärla", "Örjan"};
    QTest::newRow("journals") << int(tbTsReg) << 490 << QStringList{"7", "12", "100", "3"}
                              << QStringList{"Acta", "Nature", "Science", "Åtgärd"};
}

void TestRegLista::listarRegistretINamnordning()
{
    QFETCH(int, reg);
    QFETCH(int, rubrik);
    QFETCH(QStringList, id);
    QFETCH(QStringList, namn);
    FyllRegister();
    QString titel, rubrik0, rubrik1, sok;
    QStringList ider, namnen;
    int vald = -1;
    DialogSkript skript([&](TfmRegLista &f) {
        titel = f.windowTitle();
        rubrik0 = f.sgLista->cell(0, 0);
        rubrik1 = f.sgLista->cell(1, 0);
        ider = Kolumn(f.sgLista, 0);
        namnen = Kolumn(f.sgLista, 1);
        vald = f.sgLista->rad();
        sok = f.edSok->text();
        // Closing gives no choice, so ValjFranLista returns false.
        Hitta<QAction>(f, "acStang")->trigger();
    });
    // The second argument is the text number used as the window title.
    QVERIFY(!ValjFranLista(reg, rubrik));
    QCOMPARE(skript.korningar, 1);
    QCOMPARE(titel, HamtaText(rubrik));
    TRegisterPost falt;
    QVERIFY(LasSkrivRegister(lsLas, reg, falt));
    // Header cells come from the register's first and second field names.
    QCOMPARE(rubrik0, falt.Namn[1]);
    QCOMPARE(rubrik1, falt.Namn[2]);
    QCOMPARE(ider, id);
    QCOMPARE(namnen, namn);
    // The first data row is selected on opening, and the search box is empty.
    QCOMPARE(vald, 1);
    QCOMPARE(sok, QString());
}

void TestRegLista::sokningSmalnarListan_data()
{
    QTest::addColumn<int>("reg");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<QStringList>("namn");
    // Without Enter, the box narrows by name prefix as each key is typed, ignoring case. Enter
    // turns the text into a contains search, with or without a leading star. No match leaves one
    // empty row, and a lone star lists everything.
    QTest::newRow("prefix, any case") << int(tbPsReg) << "AN" << false << QStringList{"anders", "Anna"};
    QTest::newRow("prefix on a Swedish letter") << int(tbPsReg) << "å" << false << QStringList{"Åsa"};
    QTest::newRow("prefix without a match leaves one empty row") << int(tbPsReg) << "x" << false << QStringList{""};
    QTest::newRow("contains with a star") << int(tbPsReg) << "*er" << true << QStringList{"anders", "bertil"};
    QTest::newRow("contains without a star") << int(tbPsReg) << "s" << true << QStringList{"anders", "Rasmus", "Åsa"};
    QTest::newRow("a star alone lists all") << int(tbLvReg) << "*" << true
                                            << QStringList{"Dawson", "Ebsco", "Swets", "Åkerbloms"};
    QTest::newRow("supplier prefix") << int(tbLvReg) << "e" << false << QStringList{"Ebsco"};
    QTest::newRow("supplier contains") << int(tbLvReg) << "*o" << true << QStringList{"Dawson", "Ebsco", "Åkerbloms"};
    QTest::newRow("subject prefix") << int(tbAmReg) << "Ä" << false << QStringList{"Ämnesdidaktik"};
    QTest::newRow("subject contains") << int(tbAmReg) << "*IK" << true << QStringList{"Fysik", "Ämnesdidaktik"};
}

void TestRegLista::sokningSmalnarListan()
{
    QFETCH(int, reg);
    QFETCH(QString, text);
    QFETCH(bool, enter);
    QFETCH(QStringList, namn);
    FyllRegister();
    QStringList namnen, allaIgen;
    DialogSkript skript([&](TfmRegLista &f) {
        QTest::keyClicks(f.edSok, text);
        if (enter) QTest::keyClick(f.edSok, Qt::Key_Return);
        namnen = Kolumn(f.sgLista, 1);
        // Emptying the box shows the whole register again.
        f.edSok->selectAll();
        QTest::keyClick(f.edSok, Qt::Key_Backspace);
        allaIgen = Kolumn(f.sgLista, 1);
        f.bnStangClick();
    });
    ValjFranLista(reg, 129);
    QCOMPARE(namnen, namn);
    // The full registers hold 8 persons, 4 suppliers and 5 subjects.
    QCOMPARE(allaIgen.size(), reg == tbPsReg ? 8 : reg == tbLvReg ? 4 : 5);
}

void TestRegLista::stjarntextVantarPaEnter()
{
    // Typing "*zz" is no prefix search: the list stays whole until Enter.
    FyllRegister();
    int medanSkrivs = -1;
    QStringList efterEnter;
    DialogSkript skript([&](TfmRegLista &f) {
        QTest::keyClicks(f.edSok, "*zz");
        medanSkrivs = int(Kolumn(f.sgLista, 1).size());
        QTest::keyClick(f.edSok, Qt::Key_Return);
        efterEnter = Kolumn(f.sgLista, 1);
        f.bnStangClick();
    });
    ValjFranLista(tbPsReg, 129);
    // While typing, a star text does not filter and all 8 persons remain; after Enter nothing
    // contains zz, leaving one empty row.
    QCOMPARE(medanSkrivs, 8);
    QCOMPARE(efterEnter, QStringList{""});
}

void TestRegLista::enterValjerInte()
{
    FyllRegister();
    bool oppen = false;
    QStringList namnen;
    DialogSkript skript([&](TfmRegLista &f) {
        QTest::keyClicks(f.edSok, "*e");
        QTest::keyClick(f.edSok, Qt::Key_Return);
        // Enter only searches: the dialog stays open and nothing is chosen until bnValj.
        oppen = f.isVisible();
        namnen = Kolumn(f.sgLista, 1);
        Hitta<QPushButton>(f, "bnValj")->click();
    });
    QVERIFY(ValjFranLista(tbPsReg, 500));
    QVERIFY(oppen);
    QCOMPARE(namnen, (QStringList{"anders", "bertil", "Zeta"}));
    // bnValj takes the selected row, which after the search is anders, P7.
    QCOMPARE(AktuellPost[fRegister::Id], QString("P7"));
}

void TestRegLista::valReturnerarIdOchNamn_data()
{
    QTest::addColumn<int>("reg");
    QTest::addColumn<QString>("sok");
    QTest::addColumn<int>("rad");
    QTest::addColumn<QString>("satt");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("namn");
    // rad counts data rows from 1 in the list as shown after the search; "an" leaves anders then
    // Anna, so row 2 is P2. With no match only an empty row remains, and choosing it returns false
    // with an empty id and name.
    QTest::newRow("supplier by the button") << int(tbLvReg) << "" << 2 << "bnValj" << "L2" << "Ebsco";
    QTest::newRow("subject by the action") << int(tbAmReg) << "" << 5 << "acValj" << "Ä" << "Ämnesdidaktik";
    QTest::newRow("person by double click") << int(tbPsReg) << "" << 1 << "dubbelklick" << "P7" << "anders";
    QTest::newRow("person after a prefix search") << int(tbPsReg) << "an" << 2 << "bnValj" << "P2" << "Anna";
    QTest::newRow("journal after a contains search") << int(tbTsReg) << "*ce" << 1 << "acValj" << "100" << "Science";
    QTest::newRow("no match chooses nothing") << int(tbPsReg) << "q" << 1 << "bnValj" << "" << "";
}

void TestRegLista::valReturnerarIdOchNamn()
{
    QFETCH(int, reg);
    QFETCH(QString, sok);
    QFETCH(int, rad);
    QFETCH(QString, satt);
    QFETCH(QString, id);
    QFETCH(QString, namn);
    FyllRegister();
    // Every field starts as "gammalt", so each compared field must be written by the choice.
    Rensa(AktuellPost, "gammalt");
    DialogSkript skript([&](TfmRegLista &f) {
        QTest::keyClicks(f.edSok, sok);
        // A star search takes effect only on Enter.
        if (sok.startsWith('*')) QTest::keyClick(f.edSok, Qt::Key_Return);
        f.sgLista->markera(GridRadRect(rad, rad, 0, f.sgLista->kolumner()));
        if (satt == "bnValj")
            Hitta<QPushButton>(f, "bnValj")->click();
        else if (satt == "acValj")
            Hitta<QAction>(f, "acValj")->trigger();
        else
            f.sgListaDblClick();
    });
    QCOMPARE(ValjFranLista(reg, 680), !id.isEmpty());
    QCOMPARE(AktuellPost[fRegister::Id], id);
    QCOMPARE(AktuellPost[fRegister::Namn], namn);
}

void TestRegLista::allaKolumnerFoljerMed()
{
    FyllRegister();
    int kolumner = 0;
    DialogSkript skript([&](TfmRegLista &f) {
        kolumner = f.sgLista->kolumner();
        // Moves from the first row, L4 Dawson, to the second, L2.
        GridNavigera(f.sgLista, NavNasta);
        f.bnValjClick();
    });
    QVERIFY(ValjFranLista(tbLvReg, 129));
    QVERIFY(kolumner >= 3);
    QCOMPARE(AktuellPost[fRegister::Id], QString("L2"));
    QCOMPARE(AktuellPost[fRegister::Namn], QString("Ebsco"));
    // Fields beyond id and name are carried into AktuellPost, here supplier field 3.
    QCOMPARE(AktuellPost[fLvReg::F3], QString("Mall 2"));
}

void TestRegLista::avbrytLamnarTomt_data()
{
    QTest::addColumn<QString>("satt");
    QTest::newRow("close button") << "bnStang";
    QTest::newRow("close action") << "acStang";
    // Four ways to close, and each must give false.
    QTest::newRow("escape key") << "escape";
    QTest::newRow("window closed") << "close";
}

void TestRegLista::avbrytLamnarTomt()
{
    QFETCH(QString, satt);
    FyllRegister();
    Rensa(AktuellPost, "gammalt");
    DialogSkript skript([&](TfmRegLista &f) {
        // A row is selected before closing, so the result shows that closing ignores the
        // selection.
        GridNavigera(f.sgLista, NavSista);
        if (satt == "bnStang")
            Hitta<QPushButton>(f, "bnStang")->click();
        else if (satt == "acStang")
            Hitta<QAction>(f, "acStang")->trigger();
        else if (satt == "escape")
            QTest::keyClick(f.edSok, Qt::Key_Escape);
        else
            f.close();
    });
    QVERIFY(!ValjFranLista(tbLvReg, 129));
    // Closing empties the id and name instead of leaving the earlier values.
    QCOMPARE(AktuellPost[fRegister::Id], QString());
    QCOMPARE(AktuellPost[fRegister::Namn], QString());
}

void TestRegLista::returstallenForst_data()
{
    QTest::addColumn<int>("rad");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("text");  // the name's text number, 0 for a stored name
    QTest::addColumn<QString>("namn");
    // With the third argument true, rows *1 and *2 come before the register; their names are the
    // numbered texts 160 and 179, not stored data.
    QTest::newRow("the library") << 1 << "*1" << 160 << "";
    QTest::newRow("kept by the last reader") << 2 << "*2" << 179 << "";
    QTest::newRow("a person after them") << 3 << "P7" << 0 << "anders";
}

void TestRegLista::returstallenForst()
{
    QFETCH(int, rad);
    QFETCH(QString, id);
    QFETCH(int, text);
    QFETCH(QString, namn);
    if (text > 0) namn = HamtaText(text);
    // Both texts must exist, so the compared names are never empty.
    QVERIFY(!HamtaText(160).isEmpty() && !HamtaText(179).isEmpty());
    FyllRegister();
    QString titel;
    QStringList ider, namnen;
    int tag = -1;
    DialogSkript skript([&](TfmRegLista &f) {
        titel = f.windowTitle();
        ider = Kolumn(f.sgLista, 0);
        namnen = Kolumn(f.sgLista, 1);
        tag = HamtaTag(&f);
        // NavAktuell starts on row 1 and each NavNasta moves one row down, so row rad is reached
        // after rad-1 steps.
        GridNavigera(f.sgLista, NavAktuell);
        for (int i = 1; i < rad; ++i) GridNavigera(f.sgLista, NavNasta);
        f.sgListaDblClick();
    });
    // Text 325 is passed, yet the title shown is txReturRubrik.
    QVERIFY(ValjFranLista(tbPsReg, 325, true));
    QCOMPARE(titel, HamtaText(txReturRubrik));
    QCOMPARE(ider, (QStringList{"*1", "*2", "P7", "P2", "P5", "P8", "P6", "P1", "P4", "P3"}));
    QCOMPARE(namnen.mid(0, 3), (QStringList{HamtaText(160), HamtaText(179), "anders"}));
    // The dialog's tag stays the ordinary list kind even with return rows.
    QCOMPARE(tag, int(TfmRegLista::llVanlig));
    QCOMPARE(AktuellPost[fRegister::Id], id);
    QCOMPARE(AktuellPost[fRegister::Namn], namn);
}

void TestRegLista::returstallenITomtRegister()
{
    QStringList ider;
    DialogSkript skript([&](TfmRegLista &f) {
        ider = Kolumn(f.sgLista, 0);
        f.bnValjClick();
    });
    QVERIFY(ValjFranLista(tbPsReg, 325, true));
    // An empty register still lists the two return rows; the first is selected and chosen.
    QCOMPARE(ider, (QStringList{"*1", "*2"}));
    QCOMPARE(AktuellPost[fRegister::Id], QString("*1"));
}

void TestRegLista::nastaValVisarHelaListan()
{
    FyllRegister();
    // An existing dialog, which ValjFranLista reuses for both runs.
    TfmRegLista fm;
    QList<QStringList> listor;
    QStringList sokrutor;
    DialogSkript skript([&](TfmRegLista &f) {
        listor << Kolumn(f.sgLista, 0);
        sokrutor << f.edSok->text();
        // Typing Ö narrows the list to Örjan in each run, so both choices give P3.
        QTest::keyClicks(f.edSok, "Ö");
        f.bnValjClick();
    });
    QVERIFY(ValjFranLista(tbPsReg, 325, true));
    QCOMPARE(AktuellPost[fRegister::Id], QString("P3"));
    QVERIFY(ValjFranLista(tbPsReg, 500));
    QCOMPARE(AktuellPost[fRegister::Id], QString("P3"));
    QCOMPARE(listor.size(), 2);
    QCOMPARE(listor[0].mid(0, 3), (QStringList{"*1", "*2", "P7"}));
    // The second run, without return rows, starts on the full list of 8 with an empty search box
    // despite the first run's search.
    QCOMPARE(listor[1].mid(0, 2), (QStringList{"P7", "P2"}));
    QCOMPARE(listor[1].size(), 8);
    QCOMPARE(sokrutor, (QStringList{"", ""}));
}

// A large register: the list reads what it shows; Ctrl+End reaches the
// last person and Ctrl+Home the return destinations above the first.
void TestRegLista::langtRegisterMedReturstallen()
{
    OppnaTabell(tbPsReg);
    // 300 persons in one transaction, named with three padded digits so that name order equals
    // number order, P0 to P299.
    fmDBAnrop->tabell(tbPsReg).iEnTransaktion([] {
        for (int i = 0; i < 300; ++i)
            LaggTill(Person{.PsId = QString("P%1").arg(i), .Namn = QString("Person %1").arg(i, 3, 10, QChar('0'))});
    });
    int lasta = 0;
    QStringList forst, sist;
    DialogSkript skript([&](TfmRegLista &f) {
        lasta = f.sgLista->rader() - 1;
        forst = Kolumn(f.sgLista, 0).mid(0, 3);
        f.sgLista->setFocus();
        QTest::keyClick(f.sgLista, Qt::Key_End, Qt::ControlModifier);
        sist << f.sgLista->cell(0, f.sgLista->rad());
        QTest::keyClick(f.sgLista, Qt::Key_Up);
        sist << f.sgLista->cell(0, f.sgLista->rad());
        QTest::keyClick(f.sgLista, Qt::Key_Home, Qt::ControlModifier);
        sist << f.sgLista->cell(0, f.sgLista->rad());
        QTest::keyClick(f.sgLista, Qt::Key_Down);
        QTest::keyClick(f.sgLista, Qt::Key_Down);
        f.bnValjClick();
    });
    QVERIFY(ValjFranLista(tbPsReg, 325, true));
    // The 302 rows plus the header would make 302 the last index if all were loaded, so a smaller
    // value shows the grid holds only part of the list.
    QVERIFY2(lasta < 302, qPrintable(QString::number(lasta)));
    QCOMPARE(forst, (QStringList{"*1", "*2", "P0"}));
    // Ctrl+End reaches P299, Up moves to P298 and Ctrl+Home goes to the first return row *1; the
    // two Downs then land on P0, which is chosen.
    QCOMPARE(sist, (QStringList{"P299", "P298", "*1"}));
    QCOMPARE(AktuellPost[fRegister::Id], QString("P0"));
}

void TestRegLista::startformularenAnvands()
{
    FyllRegister();
    QList<TfmRegLista *> visade;
    DialogSkript skript([&](TfmRegLista &f) {
        visade << &f;
        f.bnStangClick();
    });
    {
        TfmRegLista fm;
        ValjFranLista(tbAmReg, 680);
        // While a TfmRegLista exists, ValjFranLista runs that one.
        QCOMPARE(visade.value(0), &fm);
    }
    // Destroying the dialog clears fmRegLista.
    QCOMPARE(fmRegLista, nullptr);
    // Without a dialog, ValjFranLista makes its own and leaves fmRegLista empty afterwards.
    ValjFranLista(tbAmReg, 680);
    QCOMPARE(visade.size(), 2);
    QVERIFY(visade[1] != nullptr);
    QCOMPARE(fmRegLista, nullptr);
}

void TestRegLista::storlek_data()
{
    QTest::addColumn<double>("skala2");
    QTest::addColumn<QRect>("lista");
    // With the window at 600 by 500, the list sits 32 pixels down and fills the width; at 1.25 it
    // is 15 pixels shorter, 453 against 468.
    QTest::newRow("96 dpi") << 1.0 << QRect(0, 32, 600, 468);
    QTest::newRow("above 96 dpi") << 1.25 << QRect(0, 32, 600, 453);
}

void TestRegLista::storlek()
{
    QFETCH(double, skala2);
    QFETCH(QRect, lista);
    Skalfaktor2 = skala2;
    TfmRegLista fm;
    fm.show();
    fm.resize(600, 500);
    QCOMPARE(fm.sgLista->geometry(), lista);
}

void TestRegLista::sokrutansUtseende()
{
    TfmRegLista fm;
    QVERIFY(!fm.edSok->hasFocus());
    // The flat frame stays while nothing has been hovered or while the box is hovered; moving from
    // the box to the form drops it, and moving back restores it.
    fm.FormMouseMove();
    QVERIFY(HarPlattRam(fm.edSok));  // nothing hovered yet: the active look stays
    fm.edSokMouseMove();
    QVERIFY(HarPlattRam(fm.edSok));
    fm.FormMouseMove();
    QVERIFY(!HarPlattRam(fm.edSok));
    fm.edSokMouseMove();
    QVERIFY(HarPlattRam(fm.edSok));
}

QTEST_MAIN(TestRegLista)
#include "tst_reglista.moc"

/*
 * Tests the form helpers and the TGrid register lists against a fresh TestInstallation that init
 * builds for each test function, with Skalfaktor put back to 1.0 around it. Register data comes
 * from LaggTillPersoner, fifteen names chosen for their sort order, or from LaggTillManga,
 * hundreds of numbered persons, more than one read of a list. The screen-template tests store a
 * template with LasSkrivSkarmmall and then apply it to a form of named widgets. The list tests
 * fill a grid with VisaRegisterlista, then search, navigate or scroll it and check which rows have
 * been read. Tests of lazy reading show the grid first, because how much a list reads depends on
 * the rows its view can show.
 */
#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/formkit/funkkomp.h"
#include "core/settings/deffiler.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QtTest>
#include <cmath>

namespace {

// Column `kolumn` of every data row.
QStringList Kolumn(const TGrid &grid, int kolumn)
{
    QStringList v;
    // Rows before fastaRader() are skipped, so with one heading row the list starts at grid row 1.
    for (int r = grid.fastaRader(); r < grid.rader(); ++r) v << grid.cell(kolumn, r);
    return v;
}

QStringList Rad(const TGrid &grid, int rad)
{
    // Returns every cell of one row, so a test can compare a whole row at once.
    return grid.radCeller(rad);
}

// The name and the key of person i of LaggTillManga, in name order.
QString Namn(int i)
{
    // The number is padded to three digits so that text order matches number order: i = 7 gives
    // "Person 007", which sorts before "Person 010".
    return QString("Person %1").arg(i, 3, 10, QChar('0'));
}

QString Id(int i)
{
    // Not padded, so in text order "P10" comes before "P7" and "P99" is the greatest key; the
    // id-order rows of the data tables depend on this.
    return QString("P%1").arg(i);
}

// A grid of `antal` data rows "r1".."rN" in column 0 and "x<r>" in column 1.
void FyllGrid(TGrid &grid, int antal)
{
    grid.sattKolumner(2);
    // Row 0 is left for a heading, so FyllGrid(grid, 5) gives six rows, with data in rows 1 to 5.
    grid.sattRader(antal + 1);
    for (int r = 1; r <= antal; ++r) {
        grid.sattCell(0, r, QString("r%1").arg(r));
        grid.sattCell(1, r, QString("x%1").arg(r));
    }
}

// A grid of 16-pixel rows in a 300 x 200 frame, so that a window holds about
// ten rows; shown and exposed when `visa` is set.
bool StallUppGrid(TGrid &grid, bool visa = true)
{
    grid.verticalHeader()->setDefaultSectionSize(16);
    grid.resize(300, 200);
    // Without visa the grid is only sized and never exposed, so its view has shown no rows yet.
    if (!visa) return true;
    grid.show();
    // The exposure result is returned so that callers can QVERIFY it.
    return QTest::qWaitForWindowExposed(&grid);
}

}  // namespace

class TestFunkkomp : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void formtexter_data();
    void formtexter();
    void faltnummerINamn_data();
    void faltnummerINamn();
    void skarmmallPlacerar_data();
    void skarmmallPlacerar();
    void skarmmallSomSaknas();
    void faltAktivtOchNormalt();
    void faltHover_data();
    void faltHover();
    void taBortFonster_data();
    void taBortFonster();
    void nyttFonsterlage_data();
    void nyttFonsterlage();
    void passaInBarnfonster_data();
    void passaInBarnfonster();
    void skrivskyddadeFaltUtanforTabb_data();
    void skrivskyddadeFaltUtanforTabb();
    void tabbHopparOverSkrivskyddade();

    void registerlistaISvenskOrdning();
    void kolumnerSlutarVidTomtNamn();
    void sokBorjan_data();
    void sokBorjan();
    void sokInnehaller_data();
    void sokInnehaller();
    void sokAllaFalt_data();
    void sokAllaFalt();
    void sokningUtanTraffLamnarEnTomRad();
    void langListaLasesNarDenVisas();
    void navigeringLaserOverFonstretsKanter_data();
    void navigeringLaserOverFonstretsKanter();
    void sistaISokningLaserTillSlutet_data();
    void sistaISokningLaserTillSlutet();
    void helaListanForUtskrift();
    void rullningUppatLaserRadernaOvanfor();
    void visaRegisterlistaVid_data();
    void visaRegisterlistaVid();
    void listanFortsatterDarEnBorttagenRadStod_data();
    void listanFortsatterDarEnBorttagenRadStod();
    void foreraderVidListansStart();
    void tabellfelUnderLasningenVisas();
    void sparaKolumnbredder();
    void sattGridkolumner();

    void gridNavigera_data();
    void gridNavigera();
    void gridNavigeraRullar();
    void rensaGrid_data();
    void rensaGrid();
    void ersattDataRader_data();
    void ersattDataRader();
    void gridTillText();
    void infogaGridrad_data();
    void infogaGridrad();
    void gridRadRect();

private:
    void LaggTillPersoner();
    void LaggTillManga(int antal);
    std::unique_ptr<TestInstallation> inst;
};

void TestFunkkomp::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    // Skalfaktor is a global that skarmmallPlacerar sets to 1.23; it is reset here and in cleanup
    // so that no other test places widgets at that scale.
    Skalfaktor = 1.0;
}

void TestFunkkomp::cleanup()
{
    Skalfaktor = 1.0;
    inst.reset();
}

// Fifteen persons chosen to test ordering: upper and lower case, Å, Ä and Ö, an accented É, the
// characters % and _, and ids such as "10" whose text order differs from their number order;
// Ärla's field 3 holds only spaces.
void TestFunkkomp::LaggTillPersoner()
{
    // Field 3 is the room, field 4 the title code.
    const QList<Person> personer = {
        {.PsId = "1", .Namn = "Örjan", .F3 = "A12", .F4 = "X"},
        {.PsId = "2", .Namn = "Åsa", .F4 = "Y"},
        {.PsId = "3", .Namn = "abc", .F3 = "B7"},
        {.PsId = "4", .Namn = "ABBA"},
        {.PsId = "5", .Namn = "Abbot", .F3 = "C1"},
        {.PsId = "6", .Namn = "Babs", .F3 = "A3"},
        {.PsId = "7", .Namn = "Zeta"},
        {.PsId = "8", .Namn = "Ärla", .F3 = "   "},
        {.PsId = "10", .Namn = "Ebba"},
        {.PsId = "11", .Namn = "Ébba"},
        {.PsId = "12", .Namn = "Ebbe"},
        {.PsId = "20", .Namn = "Rabatt 50%"},
        {.PsId = "21", .Namn = "Rabatt 500"},
        {.PsId = "22", .Namn = "Under_streck"},
        {.PsId = "23", .Namn = "Underxstreck"},
    };
    for (const Person &p : personer) LaggTill(p);
}

// Many more persons than one read of a list, "Person 000" on, written in
// one transaction so that the file is synced once.
void TestFunkkomp::LaggTillManga(int antal)
{
    OppnaTabell(tbPsReg);
    // The lambda copies antal, and every LaggTill runs inside the one transaction.
    fmDBAnrop->tabell(tbPsReg).iEnTransaktion([antal] {
        for (int i = 0; i < antal; ++i) LaggTill(Person{.PsId = Id(i), .Namn = Namn(i)});
    });
}

// ---- Screen templates and form texts

void TestFunkkomp::formtexter_data()
{
    QTest::addColumn<QString>("komponent");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("text");
    // The Tag picks the text. For a menu item, Tag 3 gives template 3's name and Tag 766 a text by
    // number. A tool button's text goes into its tooltip: below Tag 6 it gets a navigation text,
    // so Tag 2 gives "Föregående".
    QTest::newRow("menu item with Tag 3 is template 3") << "action" << 3 << "Mall 3";
    QTest::newRow("menu item with a text number") << "action" << 766 << "Fönster";
    QTest::newRow("label") << "label" << 32 << "Personer";
    QTest::newRow("tool button below 6 takes the navigation text") << "verktyg" << 2 << "Föregående";
    QTest::newRow("tool button from 6 takes its own text") << "verktyg" << 22 << "Stäng fönster";
}

void TestFunkkomp::formtexter()
{
    QFETCH(QString, komponent);
    QFETCH(int, tag);
    QFETCH(QString, text);
    QWidget form;
    auto *action = new QAction("design", &form);
    auto *label = new QLabel("design", &form);
    auto *verktyg = new QToolButton(&form);
    // Only the chosen child gets the Tag; the other two keep their design texts, and all three go
    // through SattFormtexter.
    QObject *k = komponent == "action" ? static_cast<QObject *>(action)
                 : komponent == "label" ? static_cast<QObject *>(label)
                                        : static_cast<QObject *>(verktyg);
    SattTag(k, tag);
    SattFormtexter(&form);
    if (komponent == "action") QCOMPARE(action->text(), text);
    if (komponent == "label") QCOMPARE(label->text(), text);
    if (komponent == "verktyg") QCOMPARE(verktyg->toolTip(), text);
}

void TestFunkkomp::faltnummerINamn_data()
{
    QTest::addColumn<QString>("namn");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("nummer");
    // A name is a field only when the prefix is followed by one or two digits whose value is 1 to
    // 25, so "Edit07" gives 7 and "Edit26" gives 0; 0 means "no field".
    QTest::newRow("one digit") << "Edit3" << "Edit" << 3;
    QTest::newRow("two digits") << "Edit25" << "Edit" << 25;
    QTest::newRow("leading zero") << "Edit07" << "Edit" << 7;
    QTest::newRow("label") << "Label12" << "Label" << 12;
    QTest::newRow("above 25 is no field") << "Edit26" << "Edit" << 0;
    QTest::newRow("zero is no field") << "Edit0" << "Edit" << 0;
    QTest::newRow("no digits") << "EditX" << "Edit" << 0;
    QTest::newRow("digit then letter") << "Edit1a" << "Edit" << 0;
    QTest::newRow("three digits") << "Edit123" << "Edit" << 0;
    QTest::newRow("nothing after the prefix") << "Edit" << "Edit" << 0;
    // The digits stand where "Edit12" would have them, yet the name does not begin with the
    // prefix, so it gives 0.
    QTest::newRow("other name with digits at 5-6") << "edId12" << "Edit" << 0;
}

void TestFunkkomp::faltnummerINamn()
{
    QFETCH(QString, namn);
    QFETCH(QString, prefix);
    QFETCH(int, nummer);
    QCOMPARE(FaltnummerINamn(namn, prefix), nummer);
}

void TestFunkkomp::skarmmallPlacerar_data()
{
    QTest::addColumn<double>("skala");
    QTest::addColumn<QRect>("edit1");
    QTest::addColumn<QRect>("label1");
    QTest::addColumn<QRect>("grid");
    QTest::addColumn<int>("botten");
    // Entry 1: top 100, left 10, width 60, height 20; label 1: top 100, left 200, 50 x 16.
    // Grid entry 26: top 150, left 0, 300 x 100, the lowest shown component.
    QTest::newRow("96 dpi") << 1.0 << QRect(10, 140, 60, 20) << QRect(200, 140, 50, 16)
                            << QRect(0, 190, 300, 100) << 290;
    // 50 x 1.23 = 61.5 and 150 x 1.23 = 184.5: halves go to the even pixel.
    QTest::newRow("scale 1.23: top 100 becomes 163") << 1.23 << QRect(12, 163, 74, 25)
                                                     << QRect(246, 163, 62, 20) << QRect(0, 224, 369, 123)
                                                     << 347;
}

void TestFunkkomp::skarmmallPlacerar()
{
    QFETCH(double, skala);
    QFETCH(QRect, edit1);
    QFETCH(QRect, label1);
    QFETCH(QRect, grid);
    QFETCH(int, botten);

    TSkarmmall m;
    // The stored template is read first so that entries not set below keep their values when it is
    // written back.
    QVERIFY(LasSkrivSkarmmall(lsLas, tbPsReg, 3, m));
    // Each entry is read as in the data comments: number, top, left, width, height, then 1 for
    // shown or 0 for hidden, followed by the text for a label.
    m.Falt[1] = {1, 100, 10, 60, 20, 1};
    m.Etikett[1] = {1, 100, 200, 50, 16, 1, "Förnamn"};
    m.Falt[2] = {2, 500, 10, 60, 20, 0};  // hidden: counts for no bottom edge
    m.Etikett[2] = {2, 500, 10, 60, 20, 0, "Dold"};
    m.Falt[26] = {26, 150, 0, 300, 100, 1};
    m.Falt[29] = {29, 10, 400, 100, 50, 1};
    QVERIFY(LasSkrivSkarmmall(lsSkriv, tbPsReg, 3, m));

    Skalfaktor = skala;
    QWidget form;
    auto *e1 = new QLineEdit(&form);
    e1->setObjectName("Edit1");
    auto *e2 = new QLineEdit(&form);
    e2->setObjectName("Edit2");
    auto *ex = new QLineEdit(&form);
    // "EditX" has no field number, so its geometry must stay as set here.
    ex->setObjectName("EditX");
    ex->setGeometry(1, 2, 3, 4);
    auto *l1 = new QLabel("design", &form);
    l1->setObjectName("Label1");
    auto *l2 = new QLabel(&form);
    l2->setObjectName("Label2");
    auto *sg = new TGrid(&form);
    SattTag(sg, 26);
    auto *memo = new QPlainTextEdit(&form);
    SattTag(memo, 29);
    auto *lista = new QListWidget(&form);
    SattTag(lista, 20);  // a list at or below 25 keeps its place
    lista->setGeometry(5, 6, 7, 8);

    TSkarmlayout layout;
    QVERIFY(TillampaSkarmmall(&form, tbPsReg, 3, layout));
    // Each top gets 40 pixels more than the scaled value: at scale 1.0, a top of 100 becomes 140;
    // at 1.23, 123 + 40 = 163, and left 12.3, width 73.8 and height 24.6 round to 12, 74 and 25.
    QCOMPARE(e1->geometry(), edit1);
    QVERIFY(!e1->isHidden());
    QVERIFY(!HarPlattRam(e1));
    // Field 2 and label 2 are stored as hidden, so their widgets are hidden as well.
    QVERIFY(e2->isHidden());
    QCOMPARE(l1->geometry(), label1);
    QCOMPARE(l1->text(), QString("Förnamn"));
    QVERIFY(l2->isHidden());
    QCOMPARE(sg->geometry(), grid);
    QVERIFY(!memo->isHidden());
    // The memo has Tag 29 and no field name, and it is placed from its template entry just as the
    // fields are.
    QCOMPARE(memo->geometry().top(), int(std::nearbyint(10 * skala)) + 40);
    QCOMPARE(ex->geometry(), QRect(1, 2, 3, 4));
    QCOMPARE(lista->geometry(), QRect(5, 6, 7, 8));
    // Botten is the bottom edge of the grid, the lowest shown entry: 190 + 100 = 290 at 1.0 and
    // 224 + 123 = 347 at 1.23. The hidden field at 500 is not counted.
    QCOMPARE(layout.Botten, botten);
    QCOMPARE(layout.Falt[1], e1);
    QCOMPARE(layout.Falt[2], e2);
    // Widgets are recorded only for the field names present on the form; field 2 is recorded even
    // though it is hidden.
    for (int f = 3; f <= 25; ++f) QCOMPARE(layout.Falt[f], nullptr);
    // The texts were filled afterwards: the grid has its row height, at
    // least the design's and room for a capital's marks over the centred text.
    const int rad = sg->verticalHeader()->defaultSectionSize();
    const QFontMetrics fm(sg->font());
    // `over` is how far the marks on Å, Ä and Ö rise above the font's ascent, or 0 when they do
    // not.
    const int over = std::max(0, -fm.boundingRect(QStringLiteral("ÅÄÖ")).top() - fm.ascent());
    // The design row height of 16 becomes 20 at 1.23, since 16 × 1.23 = 19.68.
    QVERIFY(rad >= (skala > 1.0 ? 20 : 16));
    // Half the row's spare height, (rad - 1 - fm.height()) / 2, must hold those marks. For
    // example, rad 20 and a font height of 15 give 2 pixels.
    QVERIFY2((rad - 1 - fm.height()) / 2 >= over, qPrintable(QString::number(rad)));
}

void TestFunkkomp::skarmmallSomSaknas()
{
    // The log collects the message boxes shown while it exists; a template that is missing shows
    // exactly one.
    MeddelandeLogg logg;
    QWidget form;
    auto *e1 = new QLineEdit(&form);
    e1->setObjectName("Edit1");
    e1->setGeometry(1, 2, 3, 4);
    TSkarmlayout layout;
    layout.Botten = 99;
    QVERIFY(!TillampaSkarmmall(&form, tbPsReg, 6, layout));
    QCOMPARE(logg.rutor.size(), 1);
    // On failure Botten goes from 99 back to 0 and the field table is cleared, while the widgets
    // keep their geometry.
    QCOMPARE(layout.Botten, 0);
    QCOMPARE(layout.Falt[1], nullptr);
    QCOMPARE(e1->geometry(), QRect(1, 2, 3, 4));
}

void TestFunkkomp::faltAktivtOchNormalt()
{
    QLineEdit e;
    // The active look is a flat frame and the tooltip base colour; the normal look that follows
    // has no frame and uses the highlighted-text colour as its base.
    FaltAktivt(&e);
    QVERIFY(HarPlattRam(&e));
    QVERIFY(e.hasFrame());
    QCOMPARE(e.palette().color(QPalette::Base), QApplication::palette().color(QPalette::ToolTipBase));
    FaltNormal(&e);
    QVERIFY(!HarPlattRam(&e));
    QVERIFY(!e.hasFrame());
    QCOMPARE(e.palette().color(QPalette::Base), QApplication::palette().color(QPalette::HighlightedText));
}

void TestFunkkomp::faltHover_data()
{
    QTest::addColumn<bool>("underSkrivskyddad");
    QTest::addColumn<bool>("forraHarFokus");
    QTest::addColumn<bool>("underFarRam");
    QTest::addColumn<bool>("forraBehallerRam");
    QTest::addColumn<QString>("resultat");
    // FaltHover returns the field that now has the look. A read-only field gets no look, so the
    // earlier field is returned, and it loses its frame. A focused field keeps its frame while the
    // hovered one gets one as well.
    QTest::newRow("moves to an editable field") << false << false << true << false << "under";
    QTest::newRow("a read-only field gets no look") << true << false << false << false << "forra";
    QTest::newRow("the focused field keeps its look") << false << true << true << true << "under";
}

void TestFunkkomp::faltHover()
{
    QFETCH(bool, underSkrivskyddad);
    QFETCH(bool, forraHarFokus);
    QFETCH(bool, underFarRam);
    QFETCH(bool, forraBehallerRam);
    QFETCH(QString, resultat);
    QWidget form;
    auto *forra = new QLineEdit(&form);
    auto *under = new QLineEdit(&form);
    under->setReadOnly(underSkrivskyddad);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    if (forraHarFokus) {
        forra->setFocus();
        QTRY_VERIFY(forra->hasFocus());
    } else {
        // Focus goes to `under` here, so `forra` does not have it.
        under->setFocus();
    }
    // With no earlier field, the call gives `forra` its look and returns it, which sets up the
    // starting state for the step below.
    QCOMPARE(FaltHover(forra, nullptr), forra);
    QVERIFY(HarPlattRam(forra));

    QWidget *nu = FaltHover(under, forra);
    QCOMPARE(nu, resultat == "under" ? static_cast<QWidget *>(under) : forra);
    QCOMPARE(HarPlattRam(under), underFarRam);
    QCOMPARE(HarPlattRam(forra), forraBehallerRam);
}

void TestFunkkomp::taBortFonster_data()
{
    QTest::addColumn<QString>("rubrik");
    QTest::addColumn<QStringList>("flikar");
    QTest::addColumn<QStringList>("lista");
    // Each list entry is "caption=form". Only the first tab with the caption and the first entry
    // with it are removed, so the second Tidskrifter stays in both.
    QTest::newRow("the first of two equal captions goes")
        << "Tidskrifter" << QStringList{"Personer", "Tidskrifter"} << QStringList{"Personer=fmRegPs", "Tidskrifter=fmRegTs2"};
    QTest::newRow("no tab matches: nothing changes")
        << "Ämnen" << QStringList{"Tidskrifter", "Personer", "Tidskrifter"}
        << QStringList{"Tidskrifter=fmRegTs", "Personer=fmRegPs", "Tidskrifter=fmRegTs2"};
}

void TestFunkkomp::taBortFonster()
{
    QFETCH(QString, rubrik);
    QFETCH(QStringList, flikar);
    QFETCH(QStringList, lista);
    QTabBar tabbar;
    for (const char *t : {"Tidskrifter", "Personer", "Tidskrifter"}) tabbar.addTab(t);
    Fonsterram.flikar = &tabbar;
    Fonsterram.lista = {"Tidskrifter=fmRegTs", "Personer=fmRegPs", "Tidskrifter=fmRegTs2"};
    TaBortFonster(rubrik);
    QStringList kvar;
    for (int i = 0; i < tabbar.count(); ++i) kvar << tabbar.tabText(i);
    QCOMPARE(kvar, flikar);
    QCOMPARE(Fonsterram.lista, lista);
    // Fonsterram is a global; it is reset so that it keeps no pointer to this tab bar once the bar
    // leaves scope.
    Fonsterram = TFonsterram();
}

void TestFunkkomp::nyttFonsterlage_data()
{
    QTest::addColumn<QList<int>>("upptagna");
    QTest::addColumn<int>("lage");
    // Places are the ten steps 0, 20, …, 180, and the first one no subwindow stands on is
    // returned. A window at 25 takes no step, so 20 is free. When all ten are taken, 0 is
    // returned.
    QTest::newRow("no windows") << QList<int>{} << 0;
    QTest::newRow("first free step") << QList<int>{0, 20, 60} << 40;
    QTest::newRow("positions off the steps do not count") << QList<int>{0, 25} << 20;
    QTest::newRow("all ten taken: back to 0")
        << QList<int>{0, 20, 40, 60, 80, 100, 120, 140, 160, 180} << 0;
}

void TestFunkkomp::nyttFonsterlage()
{
    QFETCH(QList<int>, upptagna);
    QFETCH(int, lage);
    QMdiArea ram;
    ram.resize(800, 600);
    for (int vanster : upptagna) {
        QMdiSubWindow *f = ram.addSubWindow(new QWidget);
        f->move(vanster, 10);
    }
    Fonsterram.ram = &ram;
    QCOMPARE(NyttFonsterlage(), lage);
    // The global is reset here too, since it points at the local area.
    Fonsterram = TFonsterram();
}

void TestFunkkomp::passaInBarnfonster_data()
{
    QTest::addColumn<QRect>("onskad");
    QTest::addColumn<QSize>("minst");
    QTest::addColumn<QRect>("form");  // the form's place in the area; its frame goes around it
    // The area is 600 x 400 inside; the frame's borders come on top of the form.
    QTest::newRow("fits: the place and size asked for")
        << QRect(40, 10, 300, 200) << QSize() << QRect(40, 10, 300, 200);
    // With no minimum, a window larger than the area keeps its size and is moved to the top left.
    QTest::newRow("no minimum, larger than the area: kept, at the top left")
        << QRect(20, 0, 800, 500) << QSize() << QRect(0, 0, 800, 500);
    // A height of -1 in `form` means the area's height less the frame: 400 - frame height.
    QTest::newRow("as tall as the area: the borders come off its height")
        << QRect(0, 0, 300, 400) << QSize(300, 200) << QRect(0, 0, 300, -1);
    // 180 + 500 plus the frame passes 600, so x becomes 600 - 500 - frame width; -1 stands for
    // that computed value.
    QTest::newRow("too far right: moved left to be seen whole")
        << QRect(180, 0, 500, 200) << QSize() << QRect(-1, 0, 500, 200);
    // The minimum of 700 × 500 wins over both the area and the 900 × 900 asked for, and the rest
    // is reached with the scroll bars.
    QTest::newRow("the minimum is larger than the area: the minimum, scrolled to")
        << QRect(60, 0, 900, 900) << QSize(700, 500) << QRect(0, 0, 700, 500);
}

void TestFunkkomp::passaInBarnfonster()
{
    QFETCH(QRect, onskad);
    QFETCH(QSize, minst);
    QFETCH(QRect, form);
    QMdiArea ram;
    // Without a frame, the area's inside is the full 600 × 400 that the expected values use.
    ram.setFrameShape(QFrame::NoFrame);
    ram.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ram.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ram.resize(600, 400);
    ram.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ram));
    auto *w = new QWidget;
    if (minst.isValid()) w->setMinimumSize(minst);
    w->setGeometry(onskad);
    QMdiSubWindow *barn = ram.addSubWindow(w);
    barn->show();
    PassaInBarnfonster(barn, onskad);
    // Events are processed so that the subwindow's geometry has settled before the frame size is
    // measured.
    QCoreApplication::processEvents();
    // `kant` is the frame's width and height around the form, the difference between the subwindow
    // and its widget.
    const QSize kant = barn->size() - w->size();
    QVERIFY(kant.width() > 0 && kant.height() > 0);
    // -1: the area's edge, less the frame.
    const int x = form.x() >= 0 ? form.x() : 600 - form.width() - kant.width();
    const int hojd = form.height() >= 0 ? form.height() : 400 - kant.height();
    QCOMPARE(barn->geometry(), QRect(x, form.y(), form.width() + kant.width(), hojd + kant.height()));
    QCOMPARE(w->size(), QSize(form.width(), hojd));
    // What is larger than the area is reached with its scroll bars.
    QCOMPARE(ram.horizontalScrollBar()->maximum() > 0, barn->width() > ram.viewport()->width());
    QCOMPARE(ram.verticalScrollBar()->maximum() > 0, barn->height() > ram.viewport()->height());
}

void TestFunkkomp::skrivskyddadeFaltUtanforTabb_data()
{
    QTest::addColumn<QString>("falt");
    QTest::addColumn<QString>("nar");  // when the field becomes read-only: before or after the form texts
    QTest::addColumn<bool>("skrivskyddat");
    QTest::addColumn<int>("fokus");
    // Read-only fields get click focus only. The "after" row shows that SattFormtexter also reacts
    // to a later change. The "both" rows show that the field's own policy returns when it is
    // editable again: StrongFocus for an edit, NoFocus for one set that way.
    QTest::newRow("editable edit: Tab and click") << "edit" << "" << false << int(Qt::StrongFocus);
    QTest::newRow("read-only edit: click only") << "edit" << "before" << true << int(Qt::ClickFocus);
    QTest::newRow("made read-only later: click only") << "edit" << "after" << true << int(Qt::ClickFocus);
    QTest::newRow("read-only again editable: Tab again") << "edit" << "both" << false << int(Qt::StrongFocus);
    QTest::newRow("read-only memo: click only") << "memo" << "before" << true << int(Qt::ClickFocus);
    QTest::newRow("read-only spin box: click only") << "spin" << "before" << true << int(Qt::ClickFocus);
    QTest::newRow("read-only without focus: click, to copy from")
        << "nofocus" << "before" << true << int(Qt::ClickFocus);
    QTest::newRow("without focus, read-only and editable again: its own policy")
        << "nofocus" << "both" << false << int(Qt::NoFocus);
}

void TestFunkkomp::skrivskyddadeFaltUtanforTabb()
{
    QFETCH(QString, falt);
    QFETCH(QString, nar);
    QFETCH(bool, skrivskyddat);
    QFETCH(int, fokus);
    QWidget form;
    QWidget *w = falt == "memo"   ? static_cast<QWidget *>(new QPlainTextEdit(&form))
                 : falt == "spin" ? static_cast<QWidget *>(new QSpinBox(&form))
                                  : static_cast<QWidget *>(new QLineEdit(&form));
    if (falt == "nofocus") w->setFocusPolicy(Qt::NoFocus);
    // The property is set by name because the line edit, plain text edit and spin box each have a
    // readOnly property.
    if (nar == "before" || nar == "both") w->setProperty("readOnly", true);
    SattFormtexter(&form);
    if (nar == "after") w->setProperty("readOnly", true);
    if (nar == "both") w->setProperty("readOnly", false);
    QCOMPARE(w->property("readOnly").toBool(), skrivskyddat);
    QCOMPARE(int(w->focusPolicy()), fokus);
}

// Tab passes a read-only field by; a click still puts the focus in it, so
// its text can be selected and copied.
void TestFunkkomp::tabbHopparOverSkrivskyddade()
{
    QWidget form;
    auto *lager = new QVBoxLayout(&form);
    QLineEdit *falt[3];
    for (QLineEdit *&f : falt) {
        f = new QLineEdit("text", &form);
        lager->addWidget(f);
    }
    falt[1]->setReadOnly(true);
    SattFormtexter(&form);
    form.show();
    // The form must be active before key and mouse events will move focus.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    falt[0]->setFocus();
    QTest::keyClick(falt[0], Qt::Key_Tab);
    // Tab from the first field skips the read-only one and lands on the third.
    QCOMPARE(QApplication::focusWidget(), falt[2]);
    QTest::mouseClick(falt[1], Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), falt[1]);
}

// ---- Search lists

void TestFunkkomp::registerlistaISvenskOrdning()
{
    LaggTillPersoner();
    TGridpos bredder{};
    QVERIFY(LasSkrivGridpos(lsLas, tbPsReg, bredder));
    // Grid column c is stored at index c + 1, as sparaKolumnbredder shows, so this zeroes column
    // 2's width. It comes back as 24 on the last width check.
    bredder[3] = 0;
    QVERIFY(LasSkrivGridpos(lsSkriv, tbPsReg, bredder));

    TGrid grid;
    grid.sattKolumner(30);
    grid.sattRader(100);
    VisaRegisterlista(&grid, tbPsReg, ixSekundar);
    // Case does not split names, É sorts with E, % comes before 0, _ comes before x, and Å, Ä, Ö
    // follow Z in that order.
    QCOMPARE(Kolumn(grid, 1),
             QStringList({"ABBA", "Abbot", "abc", "Babs", "Ebba", "Ébba", "Ebbe", "Rabatt 50%", "Rabatt 500",
                          "Under_streck", "Underxstreck", "Zeta", "Åsa", "Ärla", "Örjan"}));
    // Fifteen persons and a heading make 16 rows, even though the grid was set to 100 beforehand.
    QCOMPARE(grid.rader(), 16);
    // Column 0 holds the key, 4 for ABBA; column 2 holds field 3, which is blank for ABBA and
    // "A12" for Örjan in row 15.
    QCOMPARE(grid.cell(0, 1), QString("4"));
    QCOMPARE(grid.cell(2, 1), QString(""));
    QCOMPARE(grid.cell(2, 15), QString("A12"));
    // The factory persons register names 11 fields: the twelfth, blank, ends the columns.
    QCOMPARE(grid.kolumner(), 12);
    QCOMPARE(grid.cell(1, 0), QString("Namn"));
    QCOMPARE(grid.cell(11, 0), QString(""));
    QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), QString("Namn"));
    QCOMPARE(grid.kolumnbredd(0), 50);
    QCOMPARE(grid.kolumnbredd(1), 300);
    QCOMPARE(grid.kolumnbredd(2), 24);

    VisaRegisterlista(&grid, tbPsReg, ixPrimar);
    // The primary index orders keys as text: "10", "11" and "12" come before "2".
    QCOMPARE(Kolumn(grid, 0).mid(0, 5), QStringList({"1", "10", "11", "12", "2"}));
}

void TestFunkkomp::kolumnerSlutarVidTomtNamn()
{
    TRegisterPost post;
    QVERIFY(LasSkrivRegister(lsLas, tbAmReg, post));
    // Three spaces count as an empty name, and the columns end with that name's column, so there
    // are three columns and field 4's "d" is not shown.
    post.Namn[3] = "   ";
    QVERIFY(LasSkrivRegister(lsSkriv, tbAmReg, post));
    LaggTill(Amne{.AmKod = "K1", .Namn = "Kemi", .F3 = "c", .F4 = "d"});
    TGrid grid;
    VisaRegisterlista(&grid, tbAmReg, ixSekundar);
    QCOMPARE(grid.kolumner(), 3);
    QCOMPARE(grid.cell(2, 0).trimmed(), QString(""));
    QCOMPARE(Rad(grid, 1), QStringList({"K1", "Kemi", "c"}));
}

void TestFunkkomp::sokBorjan_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("traffar");
    QTest::addColumn<QString>("nyckel");
    // The returned key is that of the first match, in row 1.
    QTest::newRow("ab finds ABBA, Abbot, abc, not Babs")
        << "ab" << int(ixSekundar) << QStringList{"ABBA", "Abbot", "abc"} << "4";
    QTest::newRow("case does not matter") << "ABB" << int(ixSekundar) << QStringList{"ABBA", "Abbot"} << "4";
    QTest::newRow("Å after Z") << "å" << int(ixSekundar) << QStringList{"Åsa"} << "2";
    QTest::newRow("Ä is its own letter") << "Är" << int(ixSekundar) << QStringList{"Ärla"} << "8";
    QTest::newRow("an accented name among the matches does not stop the list")
        << "eb" << int(ixSekundar) << QStringList{"Ebba", "Ebbe"} << "10";
    QTest::newRow("SQL wildcards are plain text")
        << "Rabatt 50%" << int(ixSekundar) << QStringList{"Rabatt 50%"} << "20";
    // Keys are compared as text, so "1" matches 1, 10, 11 and 12; in that key order they are
    // Örjan, Ebba, Ébba and Ebbe.
    QTest::newRow("id index compares the id as text")
        << "1" << int(ixPrimar) << QStringList{"Örjan", "Ebba", "Ébba", "Ebbe"} << "1";
}

void TestFunkkomp::sokBorjan()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(QStringList, traffar);
    QFETCH(QString, nyckel);
    LaggTillPersoner();
    TGrid grid;
    VisaRegisterlista(&grid, tbPsReg, index);
    QCOMPARE(SokBorjan(text, index, &grid, tbPsReg), nyckel);
    QCOMPARE(Kolumn(grid, 1), traffar);
    QCOMPARE(grid.rad(), 1);
    QCOMPARE(ValdRadText(&grid), nyckel);
    // The heading is not a model row, so model row 0 is grid row 1.
    QVERIFY(grid.selectionModel()->isRowSelected(0, {}));
}

void TestFunkkomp::sokInnehaller_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("traffar");
    // A leading * means "contains". SQL wildcard characters, quotes and semicolons are matched as
    // plain text.
    QTest::newRow("* alone lists every record")
        << "*" << QStringList{"ABBA", "Abbot", "abc", "Babs", "Ebba", "Ébba", "Ebbe", "Rabatt 50%", "Rabatt 500",
                              "Under_streck", "Underxstreck", "Zeta", "Åsa", "Ärla", "Örjan"};
    QTest::newRow("*ab anywhere, any case") << "*ab" << QStringList{"ABBA", "Abbot", "abc", "Babs", "Rabatt 50%", "Rabatt 500"};
    QTest::newRow("percent is no wildcard") << "*50%" << QStringList{"Rabatt 50%"};
    QTest::newRow("underscore is no wildcard") << "*r_s" << QStringList{"Under_streck"};
    QTest::newRow("Swedish letters") << "*RJ" << QStringList{"Örjan"};
    QTest::newRow("quote and semicolon are text") << "*'; DROP" << QStringList{};
}

void TestFunkkomp::sokInnehaller()
{
    QFETCH(QString, text);
    QFETCH(QStringList, traffar);
    LaggTillPersoner();
    TGrid grid;
    VisaRegisterlista(&grid, tbPsReg, ixSekundar);
    const QString nyckel = SokInnehaller(text, ixSekundar, &grid, tbPsReg);
    if (traffar.isEmpty()) {
        QCOMPARE(nyckel, QString());
        // With no match, the key is empty and one blank data row is left.
        QCOMPARE(Kolumn(grid, 1), QStringList{""});
    } else {
        QCOMPARE(Kolumn(grid, 1), traffar);
        QCOMPARE(nyckel, grid.cell(0, 1));
    }
    // The search text with a quote and a semicolon leaves all 15 records in the table.
    QCOMPARE(AntalPoster(tbPsReg), 15);
}

void TestFunkkomp::sokAllaFalt_data()
{
    QTest::addColumn<QStringList>("kriterier");
    QTest::addColumn<QStringList>("traffar");
    // The criteria are given by column, so index 2 is field 3. * alone matches blank fields, and
    // Ärla's three spaces count as blank; ** matches filled fields.
    QTest::newRow("* on a field: only blank ones")
        << QStringList{"", "", "*"}
        << QStringList{"ABBA", "Ebba", "Ébba", "Ebbe", "Rabatt 50%", "Rabatt 500", "Under_streck", "Underxstreck",
                       "Zeta", "Åsa", "Ärla"};
    QTest::newRow("** on a field: only filled ones") << QStringList{"", "", "**"}
                                                     << QStringList{"Abbot", "abc", "Babs", "Örjan"};
    // Both criteria must hold. The name must begin with "a" and field 3 must contain "1": Abbot
    // with C1 matches, while abc with B7 does not.
    QTest::newRow("*text contains, text begins") << QStringList{"", "a", "*1"} << QStringList{"Abbot"};
    QTest::newRow("two criteria together") << QStringList{"", "a", "**"} << QStringList{"Abbot", "abc"};
    // Field 3 beginning with a or A matches Örjan's A12 and Babs's A3, listed in name order.
    QTest::newRow("begins with, any case") << QStringList{"", "", "a"} << QStringList{"Babs", "Örjan"};
    // Index 3 is field 4, and only Örjan's "X" contains x.
    QTest::newRow("contains on a later field") << QStringList{"", "", "", "*x"} << QStringList{"Örjan"};
}

void TestFunkkomp::sokAllaFalt()
{
    QFETCH(QStringList, kriterier);
    QFETCH(QStringList, traffar);
    LaggTillPersoner();
    TGrid grid;
    VisaRegisterlista(&grid, tbPsReg, ixSekundar);
    const QString nyckel = SokAllaFalt(kriterier, ixSekundar, &grid, tbPsReg);
    QCOMPARE(Kolumn(grid, 1), traffar.isEmpty() ? QStringList{""} : traffar);
    QCOMPARE(nyckel, grid.cell(0, 1));
}

void TestFunkkomp::sokningUtanTraffLamnarEnTomRad()
{
    LaggTillPersoner();
    TGrid grid;
    VisaRegisterlista(&grid, tbPsReg, ixSekundar);
    QCOMPARE(SokBorjan("xyz", ixSekundar, &grid, tbPsReg), QString());
    // What is left is the heading plus one row of kolumner() empty cells.
    QCOMPARE(grid.rader(), 2);
    QCOMPARE(Rad(grid, 1), QStringList(grid.kolumner(), QString()));
    QCOMPARE(ValdRadText(&grid), QString());
}

// A list reads what the view shows and a little more; the rest comes, in
// order, as the view reaches it.
void TestFunkkomp::langListaLasesNarDenVisas()
{
    LaggTillManga(450);
    TGrid grid;
    StallUppGrid(grid, false);
    VisaRegisterlista(&grid, tbPsReg, ixSekundar);
    const int lasta = grid.rader() - 1;
    // The first read covers more than the visible rows but not all 450.
    QVERIFY2(lasta > grid.synligaRader() && lasta < 450, qPrintable(QString::number(lasta)));
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Each scroll to the bottom may read one more part; the 100 rounds only stop a loop that never
    // reaches 451 rows.
    for (int varv = 0; varv < 100 && grid.rader() < 451; ++varv) {
        grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
    }
    QCOMPARE(grid.rader(), 451);
    for (int i = 0; i < 450; ++i) QCOMPARE(grid.cell(1, i + 1), Namn(i));

    QCOMPARE(SokBorjan("Person 4", ixSekundar, &grid, tbPsReg), Id(400));
    // "Person 4" matches Person 400 to Person 449: 50 rows plus the heading.
    QCOMPARE(grid.rader(), 51);
    QCOMPARE(grid.cell(1, 50), Namn(449));
}

void TestFunkkomp::navigeringLaserOverFonstretsKanter_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QList<int>>("atgarder");
    QTest::addColumn<QStringList>("nycklar");
    QStringList bakat{Id(449)}, framat{Id(0)};
    for (int i = 448; i >= 300; --i) bakat << Id(i);
    for (int i = 1; i <= 150; ++i) framat << Id(i);
    // Last followed by 149 previous gives the 150 keys P449 down to P300; first followed by 150
    // next gives P0 to P150. Both pass the edge of the first read.
    QTest::newRow("last, then previous past the rows read")
        << int(ixSekundar) << (QList<int>{NavSista} + QList<int>(149, NavForegaende)) << bakat;
    QTest::newRow("first, then next past the rows read")
        << int(ixSekundar) << (QList<int>{NavForsta} + QList<int>(150, NavNasta)) << framat;
    // Previous on the first record returns "" and stays put, as next does on the last; current
    // then returns the key it stands on.
    QTest::newRow("first after last") << int(ixSekundar) << QList<int>{NavSista, NavForsta, NavForegaende}
                                      << QStringList{Id(449), Id(0), ""};
    QTest::newRow("next on the last record changes nothing")
        << int(ixSekundar) << QList<int>{NavSista, NavNasta, NavAktuell} << QStringList{Id(449), "", Id(449)};
    // Ids compare as text: P99 is the greatest.
    QTest::newRow("id order, last and the ones before")
        << int(ixPrimar) << QList<int>{NavSista, NavForegaende, NavForegaende}
        << QStringList{Id(99), Id(98), Id(97)};
}

// First and last reach the list's ends without reading the rows between
// them; previous and next read on past the rows in the window.
void TestFunkkomp::navigeringLaserOverFonstretsKanter()
{
    QFETCH(int, index);
    QFETCH(QList<int>, atgarder);
    QFETCH(QStringList, nycklar);
    LaggTillManga(450);
    TGrid grid;
    QVERIFY(StallUppGrid(grid));
    VisaRegisterlista(&grid, tbPsReg, index);
    QStringList fatt;
    for (int a : atgarder) {
        fatt << GridNavigera(&grid, a);
        const QStringList nycklar = Kolumn(grid, 0);
        // After each step, the number of distinct keys equals the number of data rows, so no row
        // has been read twice.
        QCOMPARE(grid.rader() - 1, int(QSet<QString>(nycklar.begin(), nycklar.end()).size()));
    }
    QCOMPARE(fatt, nycklar);
    // An empty result leaves the row unchanged, so the selection is the last key that was not
    // empty.
    QCOMPARE(ValdRadText(&grid), nycklar.last().isEmpty() ? nycklar[nycklar.size() - 2] : nycklar.last());
    QVERIFY(grid.selectionModel()->isRowSelected(grid.rad() - 1, {}));
    QVERIFY(grid.rad() >= grid.toppRad() && grid.rad() < grid.toppRad() + grid.synligaRader());
    // First and last never read the whole list.
    QVERIFY2(grid.rader() - 1 < 450, qPrintable(QString::number(grid.rader())));
}

void TestFunkkomp::sistaISokningLaserTillSlutet_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sista");
    QTest::addColumn<int>("traffar");
    QTest::newRow("a prefix search ends at its last match") << "Person 1" << Id(199) << 100;
    // 000-099, then 19 in each of 100-199, 200-299 and 300-399, and 14 in 400-449.
    QTest::newRow("a contains search at the table's end") << "*0" << Id(440) << 171;
    QTest::newRow("star alone, every record") << "*" << Id(449) << 450;
}

// A search lists from its start: last reads it to its end.
void TestFunkkomp::sistaISokningLaserTillSlutet()
{
    QFETCH(QString, text);
    QFETCH(QString, sista);
    QFETCH(int, traffar);
    LaggTillManga(450);
    TGrid grid;
    const QString forsta = text.startsWith(u'*') ? SokInnehaller(text, ixSekundar, &grid, tbPsReg)
                                                 : SokBorjan(text, ixSekundar, &grid, tbPsReg);
    QCOMPARE(ValdRadText(&grid), forsta);
    QCOMPARE(GridNavigera(&grid, NavSista), sista);
    // Every match has been read once last returns, one data row each.
    QCOMPARE(grid.rader() - 1, traffar);
    QCOMPARE(GridNavigera(&grid, NavForsta), forsta);
}

// A printout reads the list whole, wherever its window stood; the selection stays.
void TestFunkkomp::helaListanForUtskrift()
{
    LaggTillManga(450);
    TGrid grid;
    VisaRegisterlista(&grid, tbPsReg, ixSekundar);
    GridNavigera(&grid, NavSista);
    GridNavigera(&grid, NavForegaende);
    // hamtaAlla reads the rows missing on both sides of the window that was read.
    grid.hamtaAlla();
    QCOMPARE(grid.rader(), 451);
    for (int i = 0; i < 450; ++i) QCOMPARE(grid.cell(0, i + 1), Id(i));
    QCOMPARE(ValdRadText(&grid), Id(448));
    // P448 is the 449th record, so it stands in grid row 449.
    QCOMPARE(grid.rad(), 449);
}

// At the top of a window that does not start the list, the rows above are
// read and the view goes on showing the same rows.
void TestFunkkomp::rullningUppatLaserRadernaOvanfor()
{
    LaggTillManga(450);
    TGrid grid;
    QVERIFY(StallUppGrid(grid));
    VisaRegisterlista(&grid, tbPsReg, ixSekundar);
    GridNavigera(&grid, NavSista);
    QCoreApplication::processEvents();
    const int fore = grid.rader();
    const QString overst = grid.cell(0, grid.fastaRader());
    grid.verticalScrollBar()->setValue(0);
    QTRY_VERIFY(grid.rader() > fore);
    // The row shown at the top is still the row that was first before the read, and the view has
    // not jumped to the list's start.
    QCOMPARE(grid.cell(0, grid.toppRad()), overst);
    QVERIFY(grid.toppRad() > grid.fastaRader());
    QCOMPARE(ValdRadText(&grid), Id(449));
    // Scrolling up repeats until row 1 holds P0; the 100 rounds only bound the loop.
    for (int varv = 0; varv < 100 && grid.cell(0, 1) != Id(0); ++varv) {
        grid.verticalScrollBar()->setValue(0);
        QCoreApplication::processEvents();
    }
    QCOMPARE(grid.rader(), 451);
    for (int i = 0; i < 450; ++i) QCOMPARE(grid.cell(1, i + 1), Namn(i));
}

void TestFunkkomp::visaRegisterlistaVid_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("nyckel");
    QTest::addColumn<bool>("finns");
    QTest::addColumn<QStringList>("grannar");  // previous, then next twice
    // Each row gives the keys returned by previous, then next twice. On the first record, previous
    // returns "" and stays, so next gives P1; on the last, the second next gives "".
    QTest::newRow("in the middle") << int(ixSekundar) << Id(200) << true
                                   << QStringList{Id(199), Id(200), Id(201)};
    QTest::newRow("the first record") << int(ixSekundar) << Id(0) << true << QStringList{"", Id(1), Id(2)};
    QTest::newRow("the last record") << int(ixSekundar) << Id(449) << true << QStringList{Id(448), Id(449), ""};
    // In text order P20 comes just before P200.
    QTest::newRow("id order, ids as text") << int(ixPrimar) << Id(200) << true
                                           << QStringList{Id(20), Id(200), Id(201)};
    // A key that is not found gives false and a list that stands at P0.
    QTest::newRow("a key that is gone: the list at its start")
        << int(ixSekundar) << "P9999" << false << QStringList{"", Id(1), Id(2)};
}

// The list stands on a record found by key, with the rows around it, and
// reads no more than the view shows.
void TestFunkkomp::visaRegisterlistaVid()
{
    QFETCH(int, index);
    QFETCH(QString, nyckel);
    QFETCH(bool, finns);
    QFETCH(QStringList, grannar);
    LaggTillManga(450);
    TGrid grid;
    QVERIFY(StallUppGrid(grid));
    VisaRegisterlista(&grid, tbPsReg, index);
    // The width is set before the call and checked after it, to show that the call keeps column
    // widths and headings.
    grid.sattKolumnbredd(1, 123);
    QCOMPARE(VisaRegisterlistaVid(&grid, tbPsReg, index, nyckel), finns);
    QCOMPARE(ValdRadText(&grid), finns ? nyckel : Id(0));
    QVERIFY(grid.rad() >= grid.toppRad() && grid.rad() < grid.toppRad() + grid.synligaRader());
    QVERIFY(grid.rader() - 1 < 450);
    QCOMPARE(grid.kolumnbredd(1), 123);
    QCOMPARE(grid.cell(1, 0), QString("Namn"));
    QStringList fatt{GridNavigera(&grid, NavForegaende)};
    fatt << GridNavigera(&grid, NavNasta) << GridNavigera(&grid, NavNasta);
    QCOMPARE(fatt, grannar);
}

void TestFunkkomp::listanFortsatterDarEnBorttagenRadStod_data()
{
    QTest::addColumn<bool>("framat");
    QTest::newRow("the last row read is deleted, the list reads on below") << true;
    QTest::newRow("the first row read is deleted, the list reads on above") << false;
}

// Another workstation deletes the row at the window's edge: the list goes
// on from its place, with no row twice and none left out.
void TestFunkkomp::listanFortsatterDarEnBorttagenRadStod()
{
    QFETCH(bool, framat);
    LaggTillManga(450);
    TGrid grid;
    VisaRegisterlista(&grid, tbPsReg, ixSekundar);
    // Going backwards starts from the last record, where the window's first row is that edge.
    if (!framat) GridNavigera(&grid, NavSista);
    const QString kant = grid.cell(0, framat ? grid.rader() - 1 : grid.fastaRader());
    // One record is deleted. Its row was already read, so it stays in the grid, which is why the
    // expected list still has all 450 ids.
    QCOMPARE(TaBortPoster(tbPsReg, ixPrimar, kant), 1);
    // "Person 300a" sorts right after "Person 300", and "Person 100a" right after "Person 100", so
    // the new record is expected exactly there.
    LaggTill(Person{.PsId = "NY", .Namn = framat ? "Person 300a" : "Person 100a"});
    grid.hamtaAlla();
    QStringList vantat;
    for (int i = 0; i < 450; ++i) {
        vantat << Id(i);
        if (i == (framat ? 300 : 100)) vantat << "NY";
    }
    QCOMPARE(Kolumn(grid, 0), vantat);
}

// Rows above the first record (the pick list's return destinations) show
// whenever the window stands at the list's start.
void TestFunkkomp::foreraderVidListansStart()
{
    LaggTillManga(450);
    TGrid grid;
    VisaRegisterlista(&grid, tbPsReg, ixSekundar);
    grid.sattForerader({{"*1", "Biblioteket"}, {"*2", "Sista läsaren"}});
    QCOMPARE(Kolumn(grid, 0).mid(0, 3), (QStringList{"*1", "*2", Id(0)}));
    QCOMPARE(GridNavigera(&grid, NavSista), Id(449));
    // After last, the window no longer starts at the list's beginning, so the rows above it are
    // not shown.
    QVERIFY(!Kolumn(grid, 0).contains("*1"));
    QCOMPARE(GridNavigera(&grid, NavForsta), QString("*1"));
    QCOMPARE(GridNavigera(&grid, NavNasta), QString("*2"));
    QCOMPARE(GridNavigera(&grid, NavNasta), Id(0));
    GridNavigera(&grid, NavSista);
    grid.hamtaAlla();
    // 450 records, two rows above them and the heading make 453 rows.
    QCOMPARE(grid.rader(), 453);
    QCOMPARE(Kolumn(grid, 0).mid(0, 3), (QStringList{"*1", "*2", Id(0)}));

    // An empty register: the rows and no empty row under them.
    TGrid tom;
    VisaRegisterlista(&tom, tbAmReg, ixSekundar);
    QCOMPARE(Kolumn(tom, 0), QStringList{""});
    tom.sattForerader({{"*1", "Biblioteket"}});
    // In an empty register, the row above replaces the blank row instead of being added above it.
    QCOMPARE(Kolumn(tom, 0), QStringList{"*1"});
}

// A table that cannot be read any more: the message is shown, the rows read
// stay, and the list reads no further.
void TestFunkkomp::tabellfelUnderLasningenVisas()
{
    LaggTillManga(450);
    TGrid grid;
    VisaRegisterlista(&grid, tbPsReg, ixSekundar);
    const int rader = grid.rader();
    // The path is the global directory plus the table's file name from its definition.
    const QString fil = HamtaKatalog(kgGlobala) + QString::fromLatin1(HamtaTabellDef(tbPsReg)->fil);
    QVERIFY(QFile::rename(fil, fil + ".borta"));
    MeddelandeLogg logg;
    GridNavigera(&grid, NavSista);
    QCOMPARE(logg.rutor.size(), 1);
    // The message names the table's file.
    QVERIFY2(logg.rutor[0].text.contains("PSREG.DB"), qPrintable(logg.rutor[0].text));
    QCOMPARE(grid.rader(), rader);
    QVERIFY(QFile::rename(fil + ".borta", fil));
    grid.hamtaAlla();
    // With the file back, the list still reads no more and shows no second message.
    QCOMPARE(grid.rader(), rader);
    QCOMPARE(logg.rutor.size(), 1);
}

void TestFunkkomp::sparaKolumnbredder()
{
    TGrid grid;
    grid.sattKolumner(3);
    grid.sattKolumnbredd(0, 77);
    // A width of 2500 is stored as 1000, and 1000 is kept.
    grid.sattKolumnbredd(1, 2500);
    grid.sattKolumnbredd(2, 1000);
    TGridpos gammal{};
    for (int c = 1; c <= 25; ++c) gammal[c] = 50;
    QVERIFY(LasSkrivGridpos(lsSkriv, tbLvReg, gammal));
    SparaKolumnbredder(&grid, tbLvReg);
    TGridpos bredder{};
    QVERIFY(LasSkrivGridpos(lsLas, tbLvReg, bredder));
    QCOMPARE(bredder[1], 77);
    QCOMPARE(bredder[2], 1000);
    QCOMPARE(bredder[3], 1000);
    // The old 50s for columns that the grid does not have are replaced by 0.
    for (int c = 4; c <= 25; ++c) QCOMPARE(bredder[c], 0);
}

void TestFunkkomp::sattGridkolumner()
{
    TGrid grid;
    SattGridkolumner(&grid, tbLvReg);
    QCOMPARE(grid.kolumner(), 13);
    QCOMPARE(grid.cell(0, 0), QString("Id"));
    QCOMPARE(grid.cell(1, 0), QString("Namn"));
    QCOMPARE(grid.kolumnbredd(0), 40);
    QCOMPARE(grid.kolumnbredd(1), 300);
    // Columns come with their headings and widths, plus the heading row and one empty data row.
    QCOMPARE(grid.rader(), 2);
}

// ---- Grid helpers

void TestFunkkomp::gridNavigera_data()
{
    QTest::addColumn<QList<int>>("atgarder");
    QTest::addColumn<QStringList>("texter");
    QTest::addColumn<int>("slutrad");
    QTest::newRow("first, next, next, previous, current")
        << QList<int>{NavForsta, NavNasta, NavNasta, NavForegaende, NavAktuell}
        << QStringList{"r1", "r2", "r3", "r2", "r2"} << 2;
    QTest::newRow("next on the last row changes nothing")
        << QList<int>{NavSista, NavNasta} << QStringList{"r5", ""} << 5;
    QTest::newRow("previous on the first row changes nothing")
        << QList<int>{NavForsta, NavForegaende} << QStringList{"r1", ""} << 1;
    // An action number that is not known returns "" and leaves the row as it was.
    QTest::newRow("an unknown action changes nothing") << QList<int>{NavSista, 9} << QStringList{"r5", ""} << 5;
}

void TestFunkkomp::gridNavigera()
{
    QFETCH(QList<int>, atgarder);
    QFETCH(QStringList, texter);
    QFETCH(int, slutrad);
    TGrid grid;
    FyllGrid(grid, 5);
    QStringList fatt;
    for (int a : atgarder) fatt << GridNavigera(&grid, a);
    QCOMPARE(fatt, texter);
    QCOMPARE(grid.rad(), slutrad);
    // Model rows start after the heading, so grid row slutrad is model row slutrad - 1.
    QVERIFY(grid.selectionModel()->isRowSelected(slutrad - 1, {}));
}

void TestFunkkomp::gridNavigeraRullar()
{
    TGrid grid;
    FyllGrid(grid, 100);
    QVERIFY(StallUppGrid(grid));
    const int synliga = grid.synligaRader();
    QVERIFY(synliga > 1 && synliga < 100);
    QCOMPARE(GridNavigera(&grid, NavSista), QString("r100"));
    // Last brings the final row to the bottom of the view: with 10 visible rows, the top row is
    // 91.
    QCOMPARE(grid.toppRad(), 100 - synliga + 1);
    QCOMPARE(GridNavigera(&grid, NavForsta), QString("r1"));
    QCOMPARE(grid.toppRad(), 1);
}

void TestFunkkomp::rensaGrid_data()
{
    QTest::addColumn<int>("fasta");
    QTest::newRow("with a heading row") << 1;
    QTest::newRow("without a heading row") << 0;
}

void TestFunkkomp::rensaGrid()
{
    QFETCH(int, fasta);
    TGrid grid;
    grid.sattFastaRader(fasta);
    FyllGrid(grid, 4);
    grid.sattCell(0, 0, "rubrik");
    RensaGrid(&grid);
    // The fixed rows stay, followed by one empty data row. With fasta 0, the cell at row 0 was
    // data and is cleared.
    QCOMPARE(grid.rader(), fasta + 1);
    QCOMPARE(grid.cell(0, fasta), QString());
    QCOMPARE(grid.cell(1, fasta), QString());
    if (fasta == 1) QCOMPARE(grid.cell(0, 0), QString("rubrik"));
}

void TestFunkkomp::ersattDataRader_data()
{
    QTest::addColumn<int>("fore");
    QTest::addColumn<QList<QStringList>>("nya");
    QTest::addColumn<int>("andradeRader");  // rows the one change signal spans, 0: no signal
    // `antal` rows {i, "x"}, those in `andrade` with "ny" instead.
    const auto rader = [](int antal, QList<int> andrade = {}) {
        // `andrade` lists the rows that get "ny" instead of "x".
        QList<QStringList> r;
        for (int i = 0; i < antal; ++i) r << QStringList{QString::number(i), andrade.contains(i) ? "ny" : "x"};
        return r;
    };
    QTest::newRow("the same rows") << 5 << rader(5) << 0;
    // Changes are reported in one signal spanning the first to the last changed row: rows 1 and 3
    // give a span of 3.
    QTest::newRow("one row changed") << 5 << rader(5, {3}) << 1;
    QTest::newRow("two rows changed, apart") << 5 << rader(5, {1, 3}) << 3;
    // Going from three rows to five reports the two new rows, 3 and 4; removing rows sends no
    // dataChanged. With none left, the one blank row that remains counts as changed.
    QTest::newRow("more rows") << 3 << rader(5) << 2;
    QTest::newRow("fewer rows") << 5 << rader(2) << 0;
    QTest::newRow("none left") << 5 << QList<QStringList>{} << 1;
}

// Refilling changes what differs in place: a view keeps its place and
// repaints the changed rows, however long the grid.
void TestFunkkomp::ersattDataRader()
{
    QFETCH(int, fore);
    QFETCH(QList<QStringList>, nya);
    QFETCH(int, andradeRader);
    TGrid grid;
    grid.sattKolumner(2);
    grid.sattCell(0, 0, "rubrik");
    grid.sattRader(fore + 1);
    for (int i = 0; i < fore; ++i) grid.sattRadCeller(i + 1, {QString::number(i), "x"});
    QSignalSpy andrat(grid.model(), &QAbstractItemModel::dataChanged);
    grid.ersattDataRader(nya);
    // At least one data row is always left.
    QCOMPARE(grid.rader(), 1 + std::max<int>(1, int(nya.size())));
    QCOMPARE(grid.cell(0, 0), QString("rubrik"));
    for (int i = 0; i < nya.size(); ++i) QCOMPARE(grid.radCeller(i + 1), nya[i]);
    if (nya.isEmpty()) QCOMPARE(grid.radCeller(1), QStringList({QString(), QString()}));
    QCOMPARE(andrat.size(), andradeRader > 0 ? 1 : 0);
    // The signal's first two arguments are the top-left and bottom-right indexes, and the span is
    // bottom - top + 1.
    if (andradeRader > 0)
        QCOMPARE(andrat[0][1].toModelIndex().row() - andrat[0][0].toModelIndex().row() + 1, andradeRader);
}

void TestFunkkomp::gridTillText()
{
    TGrid grid;
    grid.sattKolumner(2);
    const QStringList namn = {"Örn", "b", "Åsa", "a", "Z", "ärt", "B"};
    grid.sattRader(int(namn.size()) + 1);
    grid.sattCell(1, 0, "Namn");
    for (int i = 0; i < namn.size(); ++i) {
        grid.sattCell(0, i + 1, QString::number(i));
        grid.sattCell(1, i + 1, namn[i]);
    }
    // A chr(1) inside a cell stays in its cell.
    grid.sattCell(0, 5, QString("x") + QChar(1) + "y");
    // The data rows are sorted by column 1 in Swedish order, carrying each row's other cells with
    // it.
    GridTillText(&grid, 1);
    // b and B tie on the sort text; the rest of the line (column 0) decides.
    QCOMPARE(Kolumn(grid, 1), QStringList({"a", "b", "B", "Z", "Åsa", "ärt", "Örn"}));
    QCOMPARE(grid.cell(1, 0), QString("Namn"));
    QCOMPARE(grid.cell(0, 2), QString("1"));
    // "b" (0-column "1") and "B" (0-column "6") tie on the sort text, so column 0 puts "b" first.
    QCOMPARE(grid.cell(0, 3), QString("6"));
    // Z's row is the one whose column 0 holds chr(1), and the cell comes back whole.
    QCOMPARE(grid.cell(0, 4), QString("x") + QChar(1) + "y");
}

void TestFunkkomp::infogaGridrad_data()
{
    QTest::addColumn<int>("rad");
    QTest::addColumn<QStringList>("kolumn");
    QTest::newRow("inside the data rows") << 2 << QStringList{"r1", "", "r2", "r3"};
    // Inserting at the heading row puts the new row before the first data row; inserting at 4,
    // past the last row, appends it.
    QTest::newRow("at the heading row: before the first data row") << 0 << QStringList{"", "r1", "r2", "r3"};
    QTest::newRow("after the last row") << 4 << QStringList{"r1", "r2", "r3", ""};
}

void TestFunkkomp::infogaGridrad()
{
    QFETCH(int, rad);
    QFETCH(QStringList, kolumn);
    TGrid grid;
    FyllGrid(grid, 3);
    grid.sattCell(0, 0, "rubrik");
    InfogaGridrad(&grid, rad);
    QCOMPARE(grid.rader(), 5);
    QCOMPARE(Kolumn(grid, 0), kolumn);
    QCOMPARE(grid.cell(0, 0), QString("rubrik"));
}

void TestFunkkomp::gridRadRect()
{
    // Top and bottom are 3 and 5 as given, and right is 3, one less than 0 + 4.
    const QRect r = GridRadRect(3, 5, 0, 4);
    QCOMPARE(r.left(), 0);
    QCOMPARE(r.top(), 3);
    QCOMPARE(r.right(), 3);
    QCOMPARE(r.bottom(), 5);
}

// Widgets need a QApplication, not the core application the first file's tests run with.
QTEST_MAIN(TestFunkkomp)
#include "tst_funkkomp.moc"

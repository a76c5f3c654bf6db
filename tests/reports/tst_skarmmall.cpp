/*
 * Qt Test cases for the screen template editor TfmSkarmMall and the free functions behind it. The
 * cases cover pointer shape and drag mode inside a control, stepped dragging, scaling between
 * stored and shown coordinates, placeholders per register, byte-exact saving, the save prompt on
 * switching or closing, and saves racing with a second workstation. The global scale factors
 * Skalfaktor and Skalfaktor2 are shared by all cases, so init and cleanup reset both. Most cases
 * build a TestInstallation, show the form, act through synthetic mouse events or named button
 * clicks, and then read the stored template back through LasMall or MallBytes. A MeddelandeLogg
 * collects the message boxes shown, so an empty logg.rutor means none appeared; a list given to
 * its constructor supplies the answers.
 */
#include "core/formkit/formstil.h"
#include "core/formkit/funkkomp.h"
#include "core/settings/deffiler.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "reports/skarmmall.h"
#include "reports/tfmskarmmall.h"
#include "tests/fixtures/annanstation.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/testinstallation.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <cmath>

namespace {

// Bytes per label entry in a template's raw bytes.
constexpr int EtikettStorlek = 64;
// Bytes per field entry in a template's raw bytes.
constexpr int FaltPostStorlek = 24;

// Start of label k in the raw bytes: label 1 at 8 and label 40 at 8 + 64 * 39 = 2504, so the 40
// labels end at 2568, where the fields begin.
int EtikettOffset(int k) { return 8 + EtikettStorlek * (k - 1); }
// Start of field k in the raw bytes: field 1 at 2568 and field 38 at 2568 + 24 * 37 = 3456.
int FaltOffset(int k) { return 2568 + FaltPostStorlek * (k - 1); }

// Reads template `mall` of register `reg` into a fresh TSkarmmall and returns it by value, so
// callers can compare before and after.
TSkarmmall LasMall(int reg, int mall)
{
    TSkarmmall m;
    LasSkrivSkarmmall(lsLas, reg, mall, m);
    return m;
}

// The template's raw bytes, for the byte-for-byte comparisons.
QByteArray MallBytes(int reg, int mall)
{
    return LasMall(reg, mall).ra.bytes();
}

// Where the form shows template coordinates (left, top) at its scale.
QPoint Visad(const TfmSkarmMall &fm, int left, int top, double skala)
{
    // Scales each coordinate with lround, so 100 at 1.25 gives 125 and 2 at 1.25 gives 3, because
    // lround takes halves away from zero.
    return fm.Bevel2->geometry().topLeft() + QPoint(int(std::lround(left * skala)), int(std::lround(top * skala)));
}

// A drag as a user makes it: press at `fran` inside the control, move to
// `till` in steps, release.
void DraMedMusen(QWidget *kontroll, QPoint fran, QPoint till)
{
    // The pointer first hovers, so the control can set its cursor shape before the press.
    QTest::mouseMove(kontroll, fran);
    QTest::mousePress(kontroll, Qt::LeftButton, {}, fran);
    // The control's starting place lets each step subtract how far the control has already moved.
    const QPoint startpos = kontroll->pos();
    for (int steg = 1; steg <= 4; ++steg) {
        // The control moves under the pointer: its place inside it shifts back.
        const QPoint pekare = fran + (till - fran) * steg / 4 - (kontroll->pos() - startpos);
        // Built by hand so that the move carries the held left button in its buttons, as a real
        // drag does.
        QMouseEvent flytt(QEvent::MouseMove, pekare, kontroll->mapToGlobal(pekare), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(kontroll, &flytt);
    }
    // The release point gets the same correction, so it lands where the pointer really ends.
    const QPoint slut = till - (kontroll->pos() - startpos);
    QTest::mouseRelease(kontroll, Qt::LeftButton, {}, slut);
}

}  // namespace

// Each slot with a _data partner runs once per row of that table.
class TestSkarmmall : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pekareOchDragmod_data();
    void pekareOchDragmod();
    void dra_data();
    void dra();
    void synligVidYtansKant_data();
    void synligVidYtansKant();
    void skalaFramOchTillbaka_data();
    void skalaFramOchTillbaka();
    void platshallare_data();
    void platshallare();
    void smalaRutorVisarHelaNamnet_data();
    void smalaRutorVisarHelaNamnet();
    void verkligMusFlyttarOchSparar();
    void breddOchHojdMedMusen();
    void orordaPosterBehallsByteForByte();
    void bytaRegisterEllerMall_data();
    void bytaRegisterEllerMall();
    void stangMedAvbrytBehallerDragningen();
    void avbrytLaggerUtIgen();
    void storreSkala();
    void kortSmallDat();
    void sparaPaTvaStationer_data();
    void sparaPaTvaStationer();
    void sparatForstHar();
};

// storreSkala sets Skalfaktor2 to 1.25; resetting here keeps every case starting at scale 1.
void TestSkarmmall::init()
{
    Skalfaktor = 1.0;
    Skalfaktor2 = 1.0;
}

// Reset again, so a failing case cannot leave a changed scale to the cases after it.
void TestSkarmmall::cleanup()
{
    Skalfaktor = 1.0;
    Skalfaktor2 = 1.0;
}

void TestSkarmmall::pekareOchDragmod_data()
{
    QTest::addColumn<bool>("etikett");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QPoint>("p");  // inside a control of 80 x 40
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("mod");
    // All rows use an 80 x 40 control. Right-edge width zone: x = 70 is 10 from the edge and gives
    // width; x = 69 is 11 from the edge and gives move.
    QTest::newRow("label, middle: move") << true << 1 << QPoint(30, 10) << int(pfPil) << int(dmFlytta);
    QTest::newRow("label, 10 from the right edge: width") << true << 1 << QPoint(70, 10) << int(pfBredd) << int(dmBredd);
    QTest::newRow("label, 11 from the right edge: move") << true << 1 << QPoint(69, 10) << int(pfPil) << int(dmFlytta);
    // Labels never get a height drag, even on a list position.
    QTest::newRow("label on a list position, bottom: no height") << true << 27 << QPoint(30, 39) << int(pfPil) << int(dmFlytta);
    QTest::newRow("field, right edge: width") << false << 3 << QPoint(75, 39) << int(pfBredd) << int(dmBredd);
    // Height drags exist only for field positions 26 to 30: rows 25 and 31 fall back to move.
    QTest::newRow("field, bottom edge: no height below 26") << false << 25 << QPoint(30, 39) << int(pfPil) << int(dmFlytta);
    // Height zone: y = 32 is 8 from the bottom and gives height; y = 31 is 9 from the bottom and
    // gives move.
    QTest::newRow("list position, 8 from the bottom: height") << false << 26 << QPoint(30, 32) << int(pfHojd) << int(dmHojd);
    QTest::newRow("list position, 9 from the bottom: move") << false << 30 << QPoint(30, 31) << int(pfPil) << int(dmFlytta);
    QTest::newRow("position 31, bottom: no height") << false << 31 << QPoint(30, 39) << int(pfPil) << int(dmFlytta);
    // Where the width and height zones overlap, width is chosen.
    QTest::newRow("list position, corner: width wins") << false << 28 << QPoint(75, 39) << int(pfBredd) << int(dmBredd);
}

void TestSkarmmall::pekareOchDragmod()
{
    QFETCH(bool, etikett);
    QFETCH(int, pos);
    QFETCH(QPoint, p);
    QFETCH(int, form);
    QFETCH(int, mod);
    // The shape comes from the label flag, the position number, the control size and the pointer
    // point; DragmodFor then maps that shape to the drag mode.
    const Pekarform f = HamtaPekarform(etikett, pos, QSize(80, 40), p);
    QCOMPARE(int(f), form);
    QCOMPARE(int(DragmodFor(f)), mod);
}

void TestSkarmmall::dra_data()
{
    QTest::addColumn<int>("mod");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QPoint>("p");
    QTest::addColumn<QRect>("fore");
    QTest::addColumn<QRect>("efter");
    QTest::addColumn<QPoint>("nyStart");
    // Moves go in steps of 5 and only when the distance exceeds 5: 3 and 5 give nothing, 6 gives 5
    // and 12 gives 10. The start stays put, because the control moves under the pointer.
    const QRect r(100, 100, 80, 20);
    QTest::newRow("move 3: stays") << int(dmFlytta) << 1 << QPoint(20, 10) << QPoint(23, 13) << r << r << QPoint(20, 10);
    QTest::newRow("move 5: stays") << int(dmFlytta) << 1 << QPoint(20, 10) << QPoint(25, 5) << r << r << QPoint(20, 10);
    QTest::newRow("move 6: one step") << int(dmFlytta) << 1 << QPoint(20, 10) << QPoint(26, 10) << r
                                      << r.translated(5, 0) << QPoint(20, 10);
    QTest::newRow("move 12: two steps") << int(dmFlytta) << 1 << QPoint(20, 10) << QPoint(32, 10) << r
                                        << r.translated(10, 0) << QPoint(20, 10);
    QTest::newRow("move up and left 12") << int(dmFlytta) << 1 << QPoint(20, 10) << QPoint(8, -2) << r
                                         << r.translated(-10, -10) << QPoint(20, 10);
    // Width changes by the exact distance and the start follows the pointer: 80 + (82 - 75) = 87.
    QTest::newRow("widen by 7") << int(dmBredd) << 1 << QPoint(75, 10) << QPoint(82, 10) << r
                                << QRect(100, 100, 87, 20) << QPoint(82, 10);
    // 80 + (6 - 75) = 11 is the smallest width accepted; 10 is refused and the start is kept.
    QTest::newRow("narrow to 11") << int(dmBredd) << 1 << QPoint(75, 10) << QPoint(6, 10) << r
                                  << QRect(100, 100, 11, 20) << QPoint(6, 10);
    QTest::newRow("narrow to 10: refused") << int(dmBredd) << 1 << QPoint(75, 10) << QPoint(5, 10) << r << r
                                           << QPoint(75, 10);
    const QRect lista(100, 100, 80, 60);
    // Height works the same way: 60 + (75 - 55) = 80, and 60 + (6 - 55) = 11 is the floor.
    QTest::newRow("list taller by 20") << int(dmHojd) << 27 << QPoint(20, 55) << QPoint(20, 75) << lista
                                       << QRect(100, 100, 80, 80) << QPoint(20, 75);
    QTest::newRow("list to height 11") << int(dmHojd) << 26 << QPoint(20, 55) << QPoint(20, 6) << lista
                                       << QRect(100, 100, 80, 11) << QPoint(20, 6);
    QTest::newRow("list to height 10: refused") << int(dmHojd) << 30 << QPoint(20, 55) << QPoint(20, 5) << lista
                                                << lista << QPoint(20, 55);
    // A height drag on position 5, outside 26 to 30, changes nothing.
    QTest::newRow("height outside the list positions: refused") << int(dmHojd) << 5 << QPoint(20, 15)
                                                                << QPoint(20, 40) << r << r << QPoint(20, 15);
    QTest::newRow("no drag: nothing") << int(dmIngen) << 1 << QPoint(20, 10) << QPoint(60, 60) << r << r
                                      << QPoint(20, 10);
}

void TestSkarmmall::dra()
{
    QFETCH(int, mod);
    QFETCH(int, pos);
    QFETCH(QPoint, start);
    QFETCH(QPoint, p);
    QFETCH(QRect, fore);
    QFETCH(QRect, efter);
    QFETCH(QPoint, nyStart);
    TDrag d{Dragmod(mod), start};
    QRect r = fore;
    // Dra reports a change exactly when the rectangle differs, and it adjusts both the rectangle
    // and the drag's start in place.
    QCOMPARE(Dra(d, pos, r, p), efter != fore);
    QCOMPARE(r, efter);
    QCOMPARE(d.start, nyStart);
}

void TestSkarmmall::synligVidYtansKant_data()
{
    QTest::addColumn<double>("skala");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<bool>("synlig");
    // Each boundary is checked at scale 1 and at 1.25, so the limit applies to stored coordinates
    // and not to shown ones.
    for (double skala : {1.0, 1.25}) {
        const QString s = QString(" at %1").arg(skala);
        QTest::newRow(qPrintable("inside" + s)) << skala << 100 << 100 << true;
        // A left of 535 or a top of 271 still counts as visible; one more hides the entry.
        QTest::newRow(qPrintable("left 535" + s)) << skala << 535 << 0 << true;
        QTest::newRow(qPrintable("left 536" + s)) << skala << 536 << 0 << false;
        QTest::newRow(qPrintable("left 540" + s)) << skala << 540 << 10 << false;
        QTest::newRow(qPrintable("top 271" + s)) << skala << 0 << 271 << true;
        QTest::newRow(qPrintable("top 272" + s)) << skala << 0 << 272 << false;
    }
}

void TestSkarmmall::synligVidYtansKant()
{
    QFETCH(double, skala);
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(bool, synlig);
    const QPoint bas(10, 10);
    TMallbild b;
    // Every other position sits at the base inside the area, so only position 7 can change the
    // counts in the header.
    for (int pos = 1; pos <= AntalFaltPositioner; ++pos) b.Falt[pos] = QRect(bas, QSize(50, 20));
    for (int pos = 1; pos <= AntalEtikettPositioner; ++pos) b.Etikett[pos] = QRect(bas, QSize(50, 20));
    // Example: left 536 at 1.25 is lround(670) = 670, placed at 10 + 670 = 680 across.
    const QRect r(bas + QPoint(int(std::lround(left * skala)), int(std::lround(top * skala))), QSize(50, 20));
    b.Falt[7] = r;
    b.Etikett[7] = r;
    TSkarmmall mall;
    // LagraMall divides by the scale and subtracts the base, so the stored left and top come back
    // as the row's values, whether visible or not.
    LagraMall(b, skala, bas, mall);
    QCOMPARE(mall.Falt[7].Left, left);
    QCOMPARE(mall.Falt[7].Top, top);
    QCOMPARE(mall.Falt[7].Synlig, quint8(synlig));
    QCOMPARE(mall.Etikett[7].Synlig, quint8(synlig));
    // Huvud[0] counts the visible fields and Huvud[1] the visible labels, each one lower when
    // position 7 falls out.
    QCOMPARE(mall.Huvud[0], AntalFaltPositioner - (synlig ? 0 : 1));
    QCOMPARE(mall.Huvud[1], AntalEtikettPositioner - (synlig ? 0 : 1));
}

void TestSkarmmall::skalaFramOchTillbaka_data()
{
    QTest::addColumn<double>("skala");
    QTest::addColumn<int>("varde");
    QTest::addColumn<int>("visat");
    QTest::newRow("1.0, 100") << 1.0 << 100 << 100;
    QTest::newRow("1.25, 100") << 1.25 << 100 << 125;
    // 37 * 1.25 = 46.25 rounds to 46; 2 * 1.25 = 2.5 rounds up to 3; 535 * 1.25 = 668.75 rounds to
    // 669.
    QTest::newRow("1.25, 37") << 1.25 << 37 << 46;
    QTest::newRow("1.25, 2") << 1.25 << 2 << 3;
    QTest::newRow("1.25, 535") << 1.25 << 535 << 669;
}

// What is shown at a scale is stored back as it was.
void TestSkarmmall::skalaFramOchTillbaka()
{
    QFETCH(double, skala);
    QFETCH(int, varde);
    QFETCH(int, visat);
    const QPoint bas(12, 8);
    TSkarmmall mall;
    for (int k = 1; k <= 40; ++k) {
        // Every entry gets varde for its left and top, varde + 40 for its width and is marked
        // visible.
        mall.Falt[k] = {k, varde, varde, varde + 40, 20, 1};
        mall.Etikett[k] = {k, varde, varde, varde + 40, 20, 1, "Rubrik"};
    }
    // Position 26 is a list position with its own height, so a height that differs from the rest
    // is checked through the round trip too.
    mall.Falt[26].Height = varde + 30;
    TRegisterPost falt;
    // LaggUtMall turns stored entries into shown rectangles, offset by the base and multiplied by
    // the scale.
    const TMallbild b = LaggUtMall(tbTsReg, mall, falt, skala, bas);
    QCOMPARE(b.Falt[4].left(), bas.x() + visat);
    QCOMPARE(b.Etikett[4].top(), bas.y() + visat);
    // LagraMall writes into an existing template, so starting from a copy keeps what the layout
    // does not carry, such as the label texts.
    TSkarmmall tillbaka = mall;
    LagraMall(b, skala, bas, tillbaka);
    for (int k = 1; k <= AntalFaltPositioner; ++k) {
        QCOMPARE(tillbaka.Falt[k].Left, varde);
        QCOMPARE(tillbaka.Falt[k].Top, varde);
        QCOMPARE(tillbaka.Falt[k].Width, varde + 40);
    }
    QCOMPARE(tillbaka.Falt[26].Height, varde + 30);
    QCOMPARE(tillbaka.Etikett[30].Width, varde + 40);
    QCOMPARE(tillbaka.Etikett[30].Text, QString("Rubrik"));
}

void TestSkarmmall::platshallare_data()
{
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("pos");
    QTest::addColumn<bool>("synlig");
    QTest::addColumn<int>("text");  // numbered text of an extra position; 0 for a field name
    QTest::newRow("journals, field 25") << int(tbTsReg) << 25 << true << 0;
    QTest::newRow("journals, 26 subjects") << int(tbTsReg) << 26 << true << 680;
    QTest::newRow("journals, 33") << int(tbTsReg) << 33 << true << 207;
    QTest::newRow("persons, field 20") << int(tbPsReg) << 20 << true << 0;
    QTest::newRow("persons, 21 hidden") << int(tbPsReg) << 21 << false << 0;
    QTest::newRow("persons, 27 direct distribution") << int(tbPsReg) << 27 << true << 146;
    QTest::newRow("persons, 28 hidden") << int(tbPsReg) << 28 << false << 0;
    QTest::newRow("persons, 31 journals") << int(tbPsReg) << 31 << true << 208;
    QTest::newRow("suppliers, 21 hidden") << int(tbLvReg) << 21 << false << 0;
    QTest::newRow("old volumes, 26 hidden") << int(tbGaReg) << 26 << false << 0;
    QTest::newRow("subjects, 11 hidden") << int(tbAmReg) << 11 << false << 0;
}

void TestSkarmmall::platshallare()
{
    QFETCH(int, reg);
    QFETCH(int, pos);
    QFETCH(bool, synlig);
    QFETCH(int, text);
    TestInstallation inst;
    QVERIFY(inst.ok());
    QCOMPARE(PlatsSynlig(reg, pos), synlig);
    TRegisterPost falt;
    QVERIFY(LasSkrivRegister(lsLas, reg, falt));
    // The expected name is the numbered text when the row gives one, else the register's field
    // name when the position is shown, and empty when it is hidden.
    const QString vantat = text > 0 ? HamtaText(text) : (synlig ? falt.Namn[pos] : QString());
    QCOMPARE(PlatsNamn(reg, pos, falt), vantat);

    MeddelandeLogg logg;
    TfmSkarmMall fm;
    fm.show();
    // The radio button whose HamtaLage value equals the register is clicked; the form must then
    // report that register.
    for (QRadioButton *rb : {fm.rbTs, fm.rbPs, fm.rbLv, fm.rbGa, fm.rbAm})
        if (HamtaLage(rb) == reg) rb->click();
    QCOMPARE(fm.aktuelltRegister(), reg);
    QCOMPARE(fm.Panel[pos]->isVisible(), synlig);
    // The name is cut to the field's box, and whole in its tooltip.
    QCOMPARE(fm.Panel[pos]->toolTip(), vantat);
    const QString visad = fm.Panel[pos]->text();
    // The box shows either the whole name or a prefix of it ending in an ellipsis (U+2026).
    QVERIFY2(visad == vantat || (visad.endsWith(QChar(0x2026)) && vantat.startsWith(visad.chopped(1))), qPrintable(visad));
    // Switching registers must not raise any message box.
    QVERIFY(logg.rutor.isEmpty());
}

void TestSkarmmall::smalaRutorVisarHelaNamnet_data()
{
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("mall");
    for (int reg : {int(tbTsReg), int(tbPsReg)})
        for (int mall = 1; mall <= 5; ++mall)
            QTest::addRow("register %d, template %d", reg, mall) << reg << mall;
}

// Every shown field name reads whole, in its box or, while the pointer is on
// it, in the tag beside it; the frame holds every shown field; laying out and
// saving again keeps the template byte for byte.
void TestSkarmmall::smalaRutorVisarHelaNamnet()
{
    QFETCH(int, reg);
    QFETCH(int, mall);
    TestInstallation inst;
    QVERIFY(inst.ok());
    // Raw bytes and the parsed template are both taken before the editor opens; the bytes are for
    // the round trip and the parsed widths for the box sizes.
    const QByteArray fore = MallBytes(reg, mall);
    const TSkarmmall lagrad = LasMall(reg, mall);

    MeddelandeLogg logg;
    TfmSkarmMall fm;
    fm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fm));
    for (QRadioButton *rb : {fm.rbTs, fm.rbPs, fm.rbM1, fm.rbm2, fm.RBm3, fm.rbM4, fm.rbM5})
        if (HamtaLage(rb) == reg || HamtaLage(rb) == mall + 5) rb->click();
    QCOMPARE(fm.aktuelltRegister(), reg);
    QCOMPARE(fm.aktuellMall(), mall);
    int smala = 0;
    for (int pos = 1; pos <= AntalFaltPositioner; ++pos) {
        const QLabel *ruta = fm.Panel[pos];
        const QLabel *namn = fm.Namn[pos];
        if (!ruta->isVisible()) {
            QVERIFY(!namn->isVisible());
            continue;
        }
        // The box keeps the size the field has in the template, in the font of the others.
        QCOMPARE(ruta->width(), int(std::lround(lagrad.Falt[pos].Width * Skalfaktor2)));
        QCOMPARE(ruta->font(), fm.pnYta->font());
        // A field the window shows lies whole inside the frame.
        if (lagrad.Falt[pos].Synlig == 1)
            QVERIFY2(fm.Bevel2->geometry().contains(ruta->geometry()), qPrintable(QString::number(pos)));
        // At rest no tag lies over the next caption: only the box under the pointer shows one.
        QCOMPARE(namn->isVisible(), ruta->underMouse() && ruta->text() != ruta->toolTip());
        const QString hela = ruta->toolTip();
        if (ruta->text() == hela) continue;
        ++smala;
        // The whole name shows beside the box while the pointer is on it.
        QEnterEvent in(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(const_cast<QLabel *>(ruta), &in);
        QVERIFY2(namn->isVisible(), qPrintable(QString("position %1 shows \"%2\"").arg(pos).arg(ruta->text())));
        QCOMPARE(namn->text(), hela);
        QVERIFY(namn->contentsRect().width() >= namn->fontMetrics().horizontalAdvance(hela));
        // The tag sits 3 pixels to the right of the box's right edge and is wide enough to hold
        // the whole name.
        QCOMPARE(namn->x(), ruta->geometry().right() + 3);
        QEvent ut(QEvent::Leave);
        QCoreApplication::sendEvent(const_cast<QLabel *>(ruta), &ut);
        QVERIFY(!namn->isVisible());
    }
    // Journal template 1 is known to have cut names, position 31 among them, so the hover checks
    // above really ran there.
    if (reg == tbTsReg && mall == 1) {
        QVERIFY(smala > 0);
        QVERIFY(fm.Panel[31]->text() != fm.Panel[31]->toolTip());
    }
    // Laying out and saving with no edit must give back the same bytes.
    QVERIFY(fm.SkrivDB());
    QCOMPARE(MallBytes(reg, mall), fore);
    if (reg == tbTsReg && mall == 1) {
        // The tag goes with its box when the box is dragged.
        DraMedMusen(fm.Panel[31], QPoint(5, 8), QPoint(5, 28));
        QCOMPARE(fm.Namn[31]->x(), fm.Panel[31]->geometry().right() + 3);
        QVERIFY(fm.Namn[31]->geometry().intersects(QRect(0, fm.Panel[31]->y(), fm.pnYta->width(), fm.Panel[31]->height())));
    }
    QVERIFY(logg.rutor.isEmpty());
}

// A placeholder dragged 12 pixels right with the mouse moves 10 and is stored there.
void TestSkarmmall::verkligMusFlyttarOchSparar()
{
    TestInstallation inst;
    QVERIFY(inst.ok());
    MeddelandeLogg logg;
    const TSkarmmall fore = LasMall(tbTsReg, 1);
    TfmSkarmMall fm;
    fm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fm));
    QLabel *panel = fm.Panel[3];
    QCOMPARE(panel->pos(), Visad(fm, fore.Falt[3].Left, fore.Falt[3].Top, 1.0));
    const QPoint forut = panel->pos();

    // A 3 by 2 drag stays under the move step, so nothing moves and the form is not marked
    // changed.
    DraMedMusen(panel, QPoint(15, 10), QPoint(18, 12));
    QCOMPARE(panel->pos(), forut);
    QVERIFY(!fm.andrad());
    // 12 to the right moves 10, in steps of 5.
    DraMedMusen(panel, QPoint(15, 10), QPoint(27, 10));
    QCOMPARE(panel->pos(), forut + QPoint(10, 0));
    QVERIFY(fm.andrad());
    // Releasing the button ends the drag.
    QCOMPARE(fm.dragmod(), dmIngen);

    // Save writes the template and closes the form.
    Klicka(fm, "bnSpara");
    QVERIFY(!fm.isVisible());
    const TSkarmmall efter = LasMall(tbTsReg, 1);
    QCOMPARE(efter.Falt[3].Left, fore.Falt[3].Left + 10);
    QCOMPARE(efter.Falt[3].Top, fore.Falt[3].Top);
    QVERIFY(logg.rutor.isEmpty());

    // A register window laid out from the template shows the field at its new place.
    QWidget registerform;
    // The register window's control is looked up by the object name "Edit3", and TillampaSkarmmall
    // returns it as layout.Falt[3].
    auto *edit = new QLineEdit(&registerform);
    edit->setObjectName("Edit3");
    TSkarmlayout layout;
    QVERIFY(TillampaSkarmmall(&registerform, tbTsReg, 1, layout));
    QCOMPARE(layout.Falt[3], edit);
    // The test expects the field 40 pixels below its stored top, at the new left.
    QCOMPARE(edit->pos(), QPoint(fore.Falt[3].Left + 10, fore.Falt[3].Top + 40));
}

void TestSkarmmall::breddOchHojdMedMusen()
{
    TestInstallation inst;
    QVERIFY(inst.ok());
    MeddelandeLogg logg;
    TfmSkarmMall fm;
    fm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fm));
    QLineEdit *etikett = fm.Edit[2];
    const QSize storlek = etikett->size();
    // 3 pixels in from the right edge falls in the width zone, so the pointer turns into the
    // horizontal resize cursor.
    QTest::mouseMove(etikett, QPoint(storlek.width() - 3, 5));
    QCOMPARE(etikett->cursor().shape(), Qt::SizeHorCursor);
    // Width drags are not stepped: a 20-pixel drag widens the label by exactly 20.
    DraMedMusen(etikett, QPoint(storlek.width() - 3, 5), QPoint(storlek.width() + 17, 5));
    QCOMPARE(etikett->size(), storlek + QSize(20, 0));

    QLabel *lista = fm.Panel[26];
    QVERIFY(lista->isVisible());
    const QSize listStorlek = lista->size();
    // 3 pixels above the bottom of list position 26 falls in the height zone.
    const QPoint botten(10, listStorlek.height() - 3);
    QTest::mouseMove(lista, botten);
    QCOMPARE(lista->cursor().shape(), Qt::SizeVerCursor);
    DraMedMusen(lista, botten, botten + QPoint(0, 30));
    QCOMPARE(lista->size(), listStorlek + QSize(0, 30));
    // Away from the edges the cursor goes back to the arrow.
    QTest::mouseMove(lista, QPoint(10, 5));
    QCOMPARE(lista->cursor().shape(), Qt::ArrowCursor);

    fm.bnSparaClick();
    const TSkarmmall efter = LasMall(tbTsReg, 1);
    QCOMPARE(efter.Etikett[2].Width, storlek.width() + 20);
    QCOMPARE(efter.Falt[26].Height, listStorlek.height() + 30);
    QVERIFY(logg.rutor.isEmpty());
}

// Entries without a control on the editor go back byte for byte; so do the
// bytes of the laid-out entries that a save does not own.
void TestSkarmmall::orordaPosterBehallsByteForByte()
{
    TestInstallation inst;
    QVERIFY(inst.ok());
    TSkarmmall mall = LasMall(tbTsReg, 2);
    // Label 35 and field 38 lie past the positions the editor shows, and they are given values a
    // save should not touch.
    mall.Etikett[35] = {35, 900, 12, 77, 33, 1, "Kvar"};
    mall.Falt[38] = {38, -4, 1000, 3, 99, 1};
    // Byte 21 of field 38's entry, at 3456 + 21 = 3477, gets a nonzero value that must survive the
    // save.
    mall.ra.sattByte(FaltOffset(38) + 21, 0x5a);  // padding with something in it
    QVERIFY(LasSkrivSkarmmall(lsSkriv, tbTsReg, 2, mall));
    const QByteArray fore = MallBytes(tbTsReg, 2);

    MeddelandeLogg logg;
    TfmSkarmMall fm;
    fm.show();
    fm.rbm2->click();
    QCOMPARE(fm.aktuellMall(), 2);
    Skriv(fm.Edit[1], "Ny rubrik");
    QVERIFY(fm.andrad());
    QVERIFY(fm.SkrivDB());
    const QByteArray efter = MallBytes(tbTsReg, 2);
    // The save writes the full fixed size, including the entries the editor does not show.
    QCOMPARE(efter.size(), SkarmmallStorlek);
    for (int k = AntalEtikettPositioner + 1; k <= 40; ++k)
        QCOMPARE(efter.mid(EtikettOffset(k), EtikettStorlek), fore.mid(EtikettOffset(k), EtikettStorlek));
    for (int k = AntalFaltPositioner + 1; k <= 40; ++k)
        QCOMPARE(efter.mid(FaltOffset(k), FaltPostStorlek), fore.mid(FaltOffset(k), FaltPostStorlek));
    const TSkarmmall lagrad = LasMall(tbTsReg, 2);
    QCOMPARE(lagrad.Etikett[1].Text, QString("Ny rubrik"));
    // The header counts the visible fields, then the visible labels.
    int falt = 0, etiketter = 0;
    // The header counts are recomputed over all 40 entries, including the untouched ones.
    for (int k = 1; k <= 40; ++k) {
        falt += lagrad.Falt[k].Synlig == 1;
        etiketter += lagrad.Etikett[k].Synlig == 1;
    }
    QCOMPARE(lagrad.Huvud[0], falt);
    QCOMPARE(lagrad.Huvud[1], etiketter);
    QVERIFY(logg.rutor.isEmpty());
}

void TestSkarmmall::bytaRegisterEllerMall_data()
{
    QTest::addColumn<QString>("knapp");
    QTest::addColumn<int>("svar");
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("mall");
    QTest::addColumn<bool>("sparad");
    // Cancel keeps the form on register 1 with template 1, No switches and drops the drag, and Yes
    // saves before switching.
    QTest::newRow("register, Cancel stays") << "rbPs" << ID_CANCEL << 1 << 1 << false;
    QTest::newRow("register, No drops the drag") << "rbPs" << ID_NO << 2 << 1 << false;
    QTest::newRow("register, Yes saves first") << "rbPs" << ID_YES << 2 << 1 << true;
    QTest::newRow("template, Cancel stays") << "RBm3" << ID_CANCEL << 1 << 1 << false;
    QTest::newRow("template, No drops the drag") << "RBm3" << ID_NO << 1 << 3 << false;
    QTest::newRow("template, Yes saves first") << "RBm3" << ID_YES << 1 << 3 << true;
}

void TestSkarmmall::bytaRegisterEllerMall()
{
    QFETCH(QString, knapp);
    QFETCH(int, svar);
    QFETCH(int, reg);
    QFETCH(int, mall);
    QFETCH(bool, sparad);
    TestInstallation inst;
    QVERIFY(inst.ok());
    const TSkarmmall fore = LasMall(tbTsReg, 1);
    // The log answers the save prompt with the row's button.
    MeddelandeLogg logg({svar});
    TfmSkarmMall fm;
    fm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fm));
    const QPoint forut = fm.Panel[1]->pos();
    // A 20-pixel drag down marks the form changed, so switching has to ask.
    DraMedMusen(fm.Panel[1], QPoint(10, 8), QPoint(10, 28));
    QCOMPARE(fm.Panel[1]->pos(), forut + QPoint(0, 20));

    Klicka(fm, knapp);
    // Exactly one prompt appears, with the save-changes text.
    QCOMPARE(Texter(logg), QStringList{' ' + HamtaText(txSparaAndringar)});
    QCOMPARE(fm.aktuelltRegister(), reg);
    QCOMPARE(fm.aktuellMall(), mall);
    QVERIFY(Hitta<QRadioButton>(fm, reg == 1 ? "rbTs" : "rbPs")->isChecked());
    QVERIFY(Hitta<QRadioButton>(fm, mall == 1 ? "rbM1" : "RBm3")->isChecked());
    const bool kvar = svar == ID_CANCEL;
    QCOMPARE(fm.andrad(), kvar);
    if (kvar) QCOMPARE(fm.Panel[1]->pos(), forut + QPoint(0, 20));
    // The stored top of field 1 moves by 20 only when Yes saved it.
    QCOMPARE(LasMall(tbTsReg, 1).Falt[1].Top, fore.Falt[1].Top + (sparad ? 20 : 0));
}

// Cancel to the question keeps the drags, also when the window is activated again.
void TestSkarmmall::stangMedAvbrytBehallerDragningen()
{
    TestInstallation inst;
    QVERIFY(inst.ok());
    const QByteArray fore = MallBytes(tbTsReg, 1);
    // The first close is answered Cancel and the second No.
    MeddelandeLogg logg({ID_CANCEL, ID_NO});
    TfmSkarmMall fm;
    fm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fm));
    const QPoint forut = fm.Panel[5]->pos();
    DraMedMusen(fm.Panel[5], QPoint(10, 8), QPoint(30, 8));
    Klicka(fm, "bnStang");
    QVERIFY(fm.isVisible());
    // Activating the window again must not lay the template out anew and lose the drag.
    QEvent aktiv(QEvent::WindowActivate);
    QApplication::sendEvent(&fm, &aktiv);
    fm.activateWindow();
    QApplication::processEvents();
    QCOMPARE(fm.Panel[5]->pos(), forut + QPoint(20, 0));
    QVERIFY(fm.andrad());

    // After No the form closes and nothing is written.
    Klicka(fm, "bnStang");
    QVERIFY(!fm.isVisible());
    QCOMPARE(Texter(logg), QStringList({' ' + HamtaText(txSparaAndringar), ' ' + HamtaText(txSparaAndringar)}));
    QCOMPARE(MallBytes(tbTsReg, 1), fore);

    // The next showing lays the stored template out again.
    fm.show();
    QCOMPARE(fm.Panel[5]->pos(), forut);
    QVERIFY(!fm.andrad());
}

void TestSkarmmall::avbrytLaggerUtIgen()
{
    TestInstallation inst;
    QVERIFY(inst.ok());
    MeddelandeLogg logg;
    TfmSkarmMall fm;
    fm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fm));
    const QPoint forut = fm.Panel[2]->pos();
    const QString rubrik = fm.Edit[2]->text();
    DraMedMusen(fm.Panel[2], QPoint(10, 8), QPoint(40, 38));
    // Both a drag and a caption edit are undone by Cancel.
    Skriv(fm.Edit[2], "Annat");
    Klicka(fm, "bnAvbryt");
    QCOMPARE(fm.Panel[2]->pos(), forut);
    QCOMPARE(fm.Edit[2]->text(), rubrik);
    QVERIFY(!fm.andrad());

    // Copy takes the focused field's text and enables Paste; pasting into another field marks the
    // form changed.
    fm.Edit[2]->setFocus();
    Klicka(fm, "bnKopiera");
    QVERIFY(fm.bnPast->isEnabled());
    fm.Edit[4]->clear();
    fm.Edit[4]->setFocus();
    Klicka(fm, "bnPast");
    QCOMPARE(fm.Edit[4]->text(), rubrik);
    QVERIFY(fm.andrad());
    QVERIFY(logg.rutor.isEmpty());
}

// On the larger scale a stored left of 100 is shown 125 from the base and
// stored back as 100.
void TestSkarmmall::storreSkala()
{
    TestInstallation inst;
    QVERIFY(inst.ok());
    TSkarmmall mall = LasMall(tbTsReg, 1);
    mall.Falt[6].Left = 100;
    mall.Falt[6].Top = 60;
    QVERIFY(LasSkrivSkarmmall(lsSkriv, tbTsReg, 1, mall));
    // Set before the form is built, so its frame is sized for 1.25: 670 wide.
    Skalfaktor2 = 1.25;
    MeddelandeLogg logg;
    TfmSkarmMall fm;
    QCOMPARE(fm.Bevel2->width(), 670);
    fm.show();
    // (100, 60) * 1.25 = (125, 75) from the frame's corner.
    QCOMPARE(fm.Panel[6]->pos(), fm.Bevel2->geometry().topLeft() + QPoint(125, 75));
    QCOMPARE(fm.Panel[6]->width(), int(std::lround(mall.Falt[6].Width * 1.25)));
    QVERIFY(fm.SkrivDB());
    const TSkarmmall efter = LasMall(tbTsReg, 1);
    QCOMPARE(efter.Falt[6].Left, 100);
    QCOMPARE(efter.Falt[6].Top, 60);
    // Saving at 1.25 must leave every field's left and width as stored, not shifted by the
    // rounding.
    for (int k = 1; k <= AntalFaltPositioner; ++k) {
        QCOMPARE(efter.Falt[k].Left, mall.Falt[k].Left);
        QCOMPARE(efter.Falt[k].Width, mall.Falt[k].Width);
    }
    QVERIFY(logg.rutor.isEmpty());
}

// A "small.dat" too short to hold the template gives the definition files'
// message; nothing is written and nothing breaks.
void TestSkarmmall::kortSmallDat()
{
    TestInstallation inst;
    QVERIFY(inst.ok());
    QFile fil(inst.katalog(kgGlobala) + "small.dat");
    // The file is cut to three template lengths, too short for the template the editor reads.
    QVERIFY(fil.resize(qint64(SkarmmallStorlek) * 3));
    QVERIFY(fil.open(QIODevice::ReadOnly));
    const QByteArray fore = fil.readAll();
    fil.close();
    MeddelandeLogg logg;
    TfmSkarmMall fm;
    fm.show();
    // Opening shows a message that names small.dat.
    QVERIFY(!logg.rutor.isEmpty());
    QVERIFY(Texter(logg).first().contains("small.dat"));
    // Neither a direct write nor the Save button gets through, and the form stays open.
    QVERIFY(!fm.SkrivDB());
    fm.bnSparaClick();
    QVERIFY(fm.isVisible());
    // A register whose template cannot be read is not taken.
    const qsizetype rutor = logg.rutor.size();
    // Switching to the person register raises one more message and leaves the journal register
    // selected.
    fm.rbPs->click();
    QCOMPARE(logg.rutor.size(), rutor + 1);
    QCOMPARE(fm.aktuelltRegister(), int(tbTsReg));
    QVERIFY(fm.rbTs->isChecked());
    QVERIFY(fil.open(QIODevice::ReadOnly));
    // The file's bytes are the same as before the editor opened.
    QCOMPARE(fil.readAll(), fore);
}

void TestSkarmmall::sparaPaTvaStationer_data()
{
    QTest::addColumn<int>("annansMall");  // the journal template workstation 2 saves between this load and save
    QTest::addColumn<bool>("egenAndring");
    QTest::addColumn<bool>("vagrad");
    // Only a save of the same template by the other workstation refuses ours; a save of another
    // template, or no change here, writes without complaint.
    QTest::newRow("the same template saved there: refused, laid out again") << 1 << true << true;
    QTest::newRow("another template saved there: saved") << 2 << true << false;
    QTest::newRow("unchanged here: nothing written, the other's template kept") << 1 << false << false;
}

// Workstation 2 reads a journal template after this editor read template 1,
// changes the caption of label 3 and saves first.
void TestSkarmmall::sparaPaTvaStationer()
{
    QFETCH(int, annansMall);
    QFETCH(bool, egenAndring);
    QFETCH(bool, vagrad);
    TestInstallation inst;
    QVERIFY(inst.ok());
    // This process acts as workstation 1, so it differs from the helper that saves as workstation
    // 2.
    inst.sattArbetsstation(1);
    MeddelandeLogg logg;
    TfmSkarmMall fm;
    fm.show();
    if (egenAndring) Skriv(fm.Edit[1], "Egen");
    // The helper process stores "Annans" into label 3 of the row's template and answers "KLAR 1"
    // when done.
    QCOMPARE(AnnanLagrar({"skarmmall", QString::number(tbTsReg), QString::number(annansMall), "3", "Annans"}),
             QByteArray("KLAR 1"));
    const QByteArray annans = MallBytes(tbTsReg, annansMall);
    const bool sparad = fm.SkrivDB();
    QCOMPARE(LasMall(tbTsReg, annansMall).Etikett[3].Text, QString("Annans"));
    // No lock file may be left behind after either save.
    QVERIFY(!QFile::exists(HamtaKatalog(kgGlobala) + "small.dat.lck"));
    if (!vagrad) {
        QVERIFY(sparad);
        QVERIFY2(logg.rutor.isEmpty(), qPrintable(Texter(logg).join('|')));
        QVERIFY(!fm.andrad());
        if (egenAndring)
            QCOMPARE(LasMall(tbTsReg, 1).Etikett[1].Text, QString("Egen"));
        else
            QCOMPARE(MallBytes(tbTsReg, 1), annans);
        return;
    }
    QVERIFY(!sparad);
    // A refused save shows the template-changed text and lays out the stored template, with the
    // other's caption in and the own edit dropped.
    QCOMPARE(Texter(logg), QStringList{' ' + SkarmmallAndrad});
    QCOMPARE(MallBytes(tbTsReg, 1), annans);
    QCOMPARE(fm.Edit[3]->text(), QString("Annans"));
    QVERIFY(fm.Edit[1]->text() != "Egen");
    QVERIFY(!fm.andrad());

    // Changed again on what was read, the save goes through and keeps the other's caption.
    logg.rutor.clear();
    Skriv(fm.Edit[1], "Egen");
    fm.bnSparaClick();
    QVERIFY(logg.rutor.isEmpty());
    QVERIFY(!fm.isVisible());
    const TSkarmmall lagrad = LasMall(tbTsReg, 1);
    QCOMPARE(lagrad.Etikett[1].Text, QString("Egen"));
    QCOMPARE(lagrad.Etikett[3].Text, QString("Annans"));
}

// This editor saves template 1 while workstation 2 has it loaded: the
// other's save is the one refused.
void TestSkarmmall::sparatForstHar()
{
    TestInstallation inst;
    QVERIFY(inst.ok());
    inst.sattArbetsstation(1);
    MeddelandeLogg logg;
    QProcess annan;
    // The helper loads template 1 and waits, so this editor's save lands first.
    QVERIFY(StartaLagrare(annan, {"skarmmall", QString::number(tbTsReg), "1", "3", "Annans"}));
    TfmSkarmMall fm;
    fm.show();
    Skriv(fm.Edit[1], "Egen");
    QVERIFY(fm.SkrivDB());
    // The helper reports "KLAR 0", and label 3 is not written.
    QCOMPARE(AvslutaLagrare(annan), QByteArray("KLAR 0"));
    const TSkarmmall lagrad = LasMall(tbTsReg, 1);
    QCOMPARE(lagrad.Etikett[1].Text, QString("Egen"));
    QVERIFY(lagrad.Etikett[3].Text != "Annans");
    QVERIFY(logg.rutor.isEmpty());
}

int main(int argc, char *argv[])
{
    // The form is made of widgets, so a QApplication is needed rather than a core application.
    QApplication app(argc, argv);
    TestSkarmmall test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_skarmmall.moc"

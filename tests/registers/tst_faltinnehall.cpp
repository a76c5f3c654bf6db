/*
 * Tests two register dialogs. TfmFaltInnehall edits the field names of the journal, person,
 * supplier, old-volume and subject registers in register.dat; TfmKoppling maps the numbered slots
 * of each map in regkoppl.dat to register fields. init builds a fresh installation, loads the maps
 * into the globals KopplingTs, KopplingPs and KopplingLv, and writes marked attribute bytes into
 * register.dat; cleanup clears those globals. Tests drive the dialogs through named child widgets
 * and read the files back directly. They check the message log for questions, warnings and errors,
 * and how a save from another workstation is refused when it touches the same register or map.
 */
#include "core/formkit/formstil.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "registers/tfmfaltinnehall.h"
#include "registers/tfmkoppling.h"
#include "tests/fixtures/annanstation.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/testinstallation.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QtTest>

namespace {

QComboBox *Kombo(QWidget &fm, int karta, int slot)
{
    // Finds the box named "ComboBox" + map number + slot; for example, map 1 slot 2 gives
    // "ComboBox12".
    return Hitta<QComboBox>(fm, QString("ComboBox%1%2").arg(karta).arg(slot));
}

TRegisterPost LasRegister(int reg)
{
    TRegisterPost p;
    // The read's result is not checked.
    LasSkrivRegister(lsLas, reg, p);
    return p;
}

TKoppling LasKarta(int karta)
{
    // Zero-initialised, so entries that the read does not fill stay 0.
    TKoppling k{};
    LasSkrivRegKoppl(lsLas, karta, k);
    return k;
}

void SattNamn(int reg, int falt, const QString &namn)
{
    TRegisterPost p = LasRegister(reg);
    // Writes the name as given, with no trimming or cutting.
    p.Namn[falt] = namn;
    QVERIFY(LasSkrivRegister(lsSkriv, reg, p));
}

void SattSlot(int karta, int slot, int varde)
{
    TKoppling k = LasKarta(karta);
    // Sets the slot value directly in the file, without going through the dialog.
    k[slot] = varde;
    QVERIFY(LasSkrivRegKoppl(lsSkriv, karta, k));
}

QByteArray Attribut(const QString &registerDat, int reg)
{
    QFile f(registerDat);
    // An unreadable file gives an empty array, which differs from the bytes of any readable
    // record.
    if (!f.open(QIODevice::ReadOnly)) return {};
    // Records are 1044 bytes and numbered from 1, so register 2 starts at byte 1044.
    const QByteArray post = f.readAll().mid((reg - 1) * 1044, 1044);
    QByteArray a;
    // Five attribute bytes per field, at 25 + 26 × (field − 1) within the record, for all 40
    // fields: 200 bytes. Field 3 of register 2 starts at byte 1044 + 77 = 1121.
    for (int falt = 1; falt <= 40; ++falt) a += post.mid(25 + 26 * (falt - 1), 5);
    return a;
}

}  // namespace

class TestFaltInnehall : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void texterOchNamn();
    void bytNamnOchSpara_data();
    void bytNamnOchSpara();
    void doljerFaltUtoverAntalet_data();
    void doljerFaltUtoverAntalet();
    void bytRegisterMedAndringar_data();
    void bytRegisterMedAndringar();
    void stangMedAndringar_data();
    void stangMedAndringar();
    void blankaNamn_data();
    void blankaNamn();
    void kopplingVisarKartorna();
    void kopplaSlotOchSpara_data();
    void kopplaSlotOchSpara();
    void backslashINamnetForstorInteKartan();
    void arkivkoder_data();
    void arkivkoder();
    void slotUtanforAntaletVarnasOchBlirNoll();
    void slotsUtanforVisadeBlirNoll();
    void avbrytSpararInte();
    void tvaStationer_data();
    void tvaStationer();
    void trasigFilSparasInte_data();
    void trasigFilSparasInte();

private:
    QString registerDat() const { return inst->katalog(kgGlobala) + "register.dat"; }
    std::unique_ptr<TestInstallation> inst;
};

void TestFaltInnehall::tvaStationer_data()
{
    QTest::addColumn<bool>("kopplingar");  // the map dialog, else the field-contents dialog
    QTest::addColumn<bool>("samma");       // the other saved the same register or map
    QTest::newRow("field names of another register: saved") << false << false;
    QTest::newRow("field names of the same register: refused and read again") << false << true;
    QTest::newRow("another map: saved") << true << false;
    QTest::newRow("the same map: refused and read again") << true << true;
}

// Workstation 2 saves while this window holds what it read; this window then
// saves its own change.
void TestFaltInnehall::tvaStationer()
{
    QFETCH(bool, kopplingar);
    QFETCH(bool, samma);
    // This window is workstation 1; AnnanLagrar saves as another workstation.
    inst->sattArbetsstation(1);
    MeddelandeLogg logg;
    if (kopplingar) {
        TfmKoppling fk;
        fk.show();
        // The other saves slot 3 of map 1 or map 2 as 4 and exits before this window saves.
        QCOMPARE(AnnanLagrar({"koppling", samma ? "1" : "2", "3", "4"}), QByteArray("KLAR 1"));
        // This window changes slot 2 of map 1, so there is a conflict only when the other also
        // changed map 1.
        fk.ComboBox[1][2]->setCurrentIndex(fk.ComboBox[1][2]->findData(5));
        fk.bnSparaClick();
        TKoppling ts{}, ps{};
        QVERIFY(LasSkrivRegKoppl(lsLas, 1, ts));
        QVERIFY(LasSkrivRegKoppl(lsLas, 2, ps));
        // The other's value is kept in both cases.
        QCOMPARE((samma ? ts : ps)[3], 4);
        // This window's slot is written only when there is no conflict.
        QCOMPARE(ts[2] == 5, !samma);
        QCOMPARE(fk.result(), int(samma ? QDialog::Rejected : QDialog::Accepted));
        // After the refusal the window has read map 1 again and shows 4 in slot 3.
        if (samma) QCOMPARE(fk.ComboBox[1][3]->currentData().toInt(), 4);
    } else {
        TfmFaltInnehall fm;
        fm.show();
        // The other renames field 7 of the journal or person register.
        QCOMPARE(AnnanLagrar({"faltnamn", QString::number(samma ? tbTsReg : tbPsReg), "7", "Annans"}),
                 QByteArray("KLAR 1"));
        // The dialog opens on the journal register, so this changes journal field 5.
        Edit(fm, 5)->setText("Eget");
        Hitta<QAction>(fm, "acSpara")->trigger();
        QCOMPARE(LasRegister(samma ? tbTsReg : tbPsReg).Namn[7], QString("Annans"));
        QCOMPARE(LasRegister(tbTsReg).Namn[5] == "Eget", !samma);
        if (samma) QCOMPARE(Edit(fm, 7)->text(), QString("Annans"));
    }
    // Exactly one message box when the save is refused, none otherwise.
    QCOMPARE(logg.rutor.size(), samma ? 1 : 0);
    if (samma)
        QCOMPARE(logg.rutor[0].text, ' ' + (kopplingar ? KopplingarAndrade : FaltnamnAndrade));
}

void TestFaltInnehall::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    // Loads the maps into the globals that TfmKoppling and the checks read.
    QVERIFY(LaddaKopplingar());
    // Attribute bytes the dialogs must carry through untouched.
    QFile f(registerDat());
    QVERIFY(f.open(QIODevice::ReadWrite));
    QByteArray b = f.readAll();
    // Covers only the first five records, registers 1 to 5 in Attribut's numbering. Field f (from
    // 0), byte i gets 0x80 + f + i: field 1 byte 0 is 0x80, and field 40 byte 4 is 0xAB.
    for (int reg = 0; reg < 5; ++reg)
        for (int falt = 0; falt < 40; ++falt)
            for (int i = 0; i < 5; ++i) b[reg * 1044 + 25 + 26 * falt + i] = char(0x80 + falt + i);
    f.seek(0);
    // Writes the whole file back from offset 0 at the same length.
    f.write(b);
}

void TestFaltInnehall::cleanup()
{
    inst.reset();
    // The map globals outlive the installation; clearing them stops one test's maps from reaching
    // the next test.
    KopplingTs = KopplingPs = KopplingLv = TKoppling{};
}

void TestFaltInnehall::texterOchNamn()
{
    MeddelandeLogg logg;
    TfmFaltInnehall fm;
    fm.show();
    QCOMPARE(fm.objectName(), QString("fmFaltInnehall"));
    QCOMPARE(fm.windowTitle(), HamtaText(142));
    QCOMPARE(Hitta<QRadioButton>(fm, "rbGa")->text(), HamtaText(468));
    QCOMPARE(HamtaLage(Hitta<QRadioButton>(fm, "rbGa")), 3);
    QCOMPARE(Hitta<QRadioButton>(fm, "rbAm")->text(), HamtaText(txAmnen));
    QVERIFY(Hitta<QRadioButton>(fm, "rbTs")->isChecked());
    QCOMPARE(Edit(fm, 3)->text(), QString("Årgångar per år"));
    // Opening the dialog alone does not mark it as changed.
    QVERIFY(!fm.Andrad);

    TfmKoppling fk;
    fk.show();
    QCOMPARE(fk.objectName(), QString("fmKoppling"));
    QCOMPARE(fk.windowTitle(), HamtaText(108));
    auto *nb = Hitta<QTabWidget>(fk, "nbKoppling");
    QCOMPARE(nb->count(), 4);
    QCOMPARE(nb->tabText(3), HamtaText(468));
    QCOMPARE(Hitta<QLabel>(fk, "lbRubrik2")->text(), HamtaText(90));
    QCOMPARE(Hitta<QLabel>(fk, "Label18")->text(), HamtaText(574));
    QCOMPARE(Hitta<QLabel>(fk, "Label26")->text(), HamtaText(107));
    QCOMPARE(Hitta<QLabel>(fk, "Label33")->text(), HamtaText(725));
    QCOMPARE(Hitta<QLabel>(fk, "Label412")->text(), QString("Ofullständiga nummer"));
    // Boxes exist only up to the slots each map shows: map 1 has no slot 15 and map 2 no slot 7,
    // while map 4 has slot 25.
    QVERIFY(!fk.findChild<QComboBox *>("ComboBox115"));
    QVERIFY(!fk.findChild<QComboBox *>("ComboBox27"));
    QVERIFY(fk.findChild<QComboBox *>("ComboBox425"));
    QVERIFY(logg.rutor.isEmpty());  // the factory maps point at named fields only
}

void TestFaltInnehall::bytNamnOchSpara_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("falt");
    QTest::addColumn<QString>("namn");
    QTest::addColumn<int>("antal");
    // antal is the register's count of named fields after the save.
    QTest::newRow("journal field renamed") << "rbTs" << int(tbTsReg) << 5 << "Väntade ex." << 20;
    // The person register's count becomes 12 once field 12 is named.
    QTest::newRow("person field named after the last") << "rbPs" << int(tbPsReg) << 12 << "Mobil" << 12;
    QTest::newRow("subject field, cut to 20")
        << "rbAm" << int(tbAmReg) << 10 << "Ett mycket långt fältnamn" << 10;
    QTest::newRow("supplier name with backslash") << "rbLv" << int(tbLvReg) << 6 << "Gata\\nr" << 12;
}

void TestFaltInnehall::bytNamnOchSpara()
{
    QFETCH(QString, radio);
    QFETCH(int, reg);
    QFETCH(int, falt);
    QFETCH(QString, namn);
    QFETCH(int, antal);
    const QByteArray attribut = Attribut(registerDat(), reg);
    const TRegisterPost fore = LasRegister(reg);
    MeddelandeLogg logg;
    TfmFaltInnehall fm;
    fm.show();
    // The click switches the register that is shown.
    Hitta<QRadioButton>(fm, radio)->click();
    QCOMPARE(fm.Register(), reg);
    Edit(fm, falt)->setText(namn);
    // Editing a name marks the dialog as changed.
    QVERIFY(fm.Andrad);
    Hitta<QAction>(fm, "acSpara")->trigger();

    // Saving hides the dialog and sets tag 1.
    QVERIFY(fm.isHidden());
    QCOMPARE(HamtaTag(&fm), 1);
    QVERIFY(logg.rutor.isEmpty());
    const TRegisterPost efter = LasRegister(reg);
    // Names are stored cut to 20 characters.
    QCOMPARE(efter.Namn[falt], namn.left(20));
    QCOMPARE(efter.Antal, antal);
    // Every other field keeps its name.
    for (int f = 1; f <= 40; ++f)
        if (f != falt) QCOMPARE(efter.Namn[f], fore.Namn[f]);
    // The attribute bytes written in init survive the save byte for byte.
    QCOMPARE(Attribut(registerDat(), reg), attribut);
}

void TestFaltInnehall::doljerFaltUtoverAntalet_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<int>("antal");
    // antal is how many of the 25 edit rows the register shows.
    QTest::newRow("journals") << "rbTs" << 25;
    QTest::newRow("persons") << "rbPs" << 20;
    QTest::newRow("old volumes") << "rbGa" << 25;
    QTest::newRow("subjects") << "rbAm" << 10;
}

void TestFaltInnehall::doljerFaltUtoverAntalet()
{
    QFETCH(QString, radio);
    QFETCH(int, antal);
    TfmFaltInnehall fm;
    fm.show();
    Hitta<QRadioButton>(fm, radio)->click();
    for (int k = 1; k <= 25; ++k) {
        // Both the edit and its label are hidden beyond that number.
        QCOMPARE(Edit(fm, k)->isVisible(), k <= antal);
        QCOMPARE(Hitta<QLabel>(fm, QString("Label%1").arg(k))->isVisible(), k <= antal);
    }
    QVERIFY(!fm.Andrad);
}

void TestFaltInnehall::bytRegisterMedAndringar_data()
{
    QTest::addColumn<int>("svar");
    QTest::addColumn<int>("reg");
    QTest::addColumn<bool>("sparat");
    // svar is the scripted answer to the save question; reg is the register shown afterwards.
    QTest::newRow("yes saves and switches") << int(ID_YES) << int(tbPsReg) << true;
    QTest::newRow("no switches without saving") << int(ID_NO) << int(tbPsReg) << false;
    QTest::newRow("cancel stays") << int(ID_CANCEL) << int(tbTsReg) << false;
}

void TestFaltInnehall::bytRegisterMedAndringar()
{
    QFETCH(int, svar);
    QFETCH(int, reg);
    QFETCH(bool, sparat);
    // The log answers the first question with svar.
    MeddelandeLogg logg({svar});
    TfmFaltInnehall fm;
    fm.show();
    Edit(fm, 17)->setText("Utgivare");
    // Switching with an unsaved change asks first.
    Hitta<QRadioButton>(fm, "rbPs")->click();

    QCOMPARE(logg.rutor.size(), 1);
    QCOMPARE(logg.rutor[0].text, ' ' + HamtaText(txSparaAndringar));
    // A three-way question: yes, no or cancel.
    QCOMPARE(logg.rutor[0].flaggor, int(MB_ICONQUESTION) + int(MB_YESNOCANCEL));
    QCOMPARE(fm.Register(), reg);
    QCOMPARE(Hitta<QRadioButton>(fm, "rbTs")->isChecked(), reg == tbTsReg);
    QCOMPARE(Hitta<QRadioButton>(fm, "rbPs")->isChecked(), reg == tbPsReg);
    // Journal field 17 keeps its stored name unless yes saved the change.
    QCOMPARE(LasRegister(tbTsReg).Namn[17], sparat ? QString("Utgivare") : QString("Förlag"));
    // After a switch, edit 17 shows the person register's empty field 17; after cancel, the
    // unsaved text stays.
    QCOMPARE(Edit(fm, 17)->text(), reg == tbTsReg ? QString("Utgivare") : QString());
    // Cancel leaves the change pending.
    QCOMPARE(fm.Andrad, reg == tbTsReg);
}

void TestFaltInnehall::stangMedAndringar_data()
{
    QTest::addColumn<bool>("andra");
    QTest::addColumn<int>("svar");
    QTest::addColumn<int>("fragor");
    QTest::addColumn<bool>("sparat");
    // fragor is the number of questions asked.
    QTest::newRow("yes saves") << true << int(ID_YES) << 1 << true;
    QTest::newRow("no drops") << true << int(ID_NO) << 1 << false;
    QTest::newRow("nothing changed, no question") << false << int(ID_YES) << 0 << false;
}

void TestFaltInnehall::stangMedAndringar()
{
    QFETCH(bool, andra);
    QFETCH(int, svar);
    QFETCH(int, fragor);
    QFETCH(bool, sparat);
    MeddelandeLogg logg({svar});
    TfmFaltInnehall fm;
    fm.show();
    if (andra) Edit(fm, 18)->setText("Hylla");
    Hitta<QAction>(fm, "acStang")->trigger();
    QVERIFY(fm.isHidden());
    QCOMPARE(logg.rutor.size(), fragor);
    // Closing asks only yes or no.
    if (fragor) QCOMPARE(logg.rutor[0].flaggor, int(MB_ICONQUESTION) + int(MB_YESNO));
    // Tag 1 only when the close saved.
    QCOMPARE(HamtaTag(&fm), sparat ? 1 : 0);
    QCOMPARE(LasRegister(tbTsReg).Namn[18], sparat ? QString("Hylla") : QString("Placering"));
}

void TestFaltInnehall::blankaNamn_data()
{
    // Warning lines, with numbered texts written as {number}.
    QTest::addColumn<QList<int>>("blanka");
    QTest::addColumn<int>("antal");
    QTest::addColumn<QStringList>("varningar");
    // Blanking field 4 keeps the count at 20, because the fields after it are still named. The
    // warning names the slot that pointed to field 4.
    QTest::newRow("mapped middle field blank: count keeps the fields after it")
        << QList<int>{4} << 20 << QStringList{"{31}, {95}: fält 4"};
    // Field 19 is in no slot, so there is no warning.
    QTest::newRow("unmapped middle field blank: no warning") << QList<int>{19} << 20 << QStringList{};
    // Blanking the last five fields drops the count to 15. Slots pointing to fields 16 to 18 are
    // warned about, among them the old-volume map's slots 5 and 13.
    QTest::newRow("last fields blank: slots beyond the count")
        << QList<int>{16, 17, 18, 19, 20} << 15
        << QStringList{"{31}, {742}: fält 16", "{468}, fält 5: {102} fält 17", "{468}, fält 13: {102} fält 18"};
    QTest::newRow("every name blank") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
                                                    19, 20}
                                      << 0 << QStringList{};
}

void TestFaltInnehall::blankaNamn()
{
    QFETCH(QList<int>, blanka);
    QFETCH(int, antal);
    QFETCH(QStringList, varningar);
    const TKoppling karta = LasKarta(tbTsReg);
    MeddelandeLogg logg;
    TfmFaltInnehall fm;
    fm.show();
    // Names of spaces only count as blank.
    for (int f : blanka) Edit(fm, f)->setText("  ");
    // Saves directly, without the dialog's action.
    QVERIFY(fm.SkrivDB());
    QCOMPARE(LasRegister(tbTsReg).Antal, antal);
    if (antal == 0) {
        // Every slot of the journal map and many archive sources lose their field.
        QCOMPARE(logg.rutor.size(), 1);
        // At least two heading lines and fourteen warning lines.
        QVERIFY(logg.rutor[0].text.count('\n') >= 2 + 14);
    } else if (varningar.isEmpty()) {
        QVERIFY(logg.rutor.isEmpty());
    } else {
        QCOMPARE(logg.rutor.size(), 1);
        QCOMPARE(logg.rutor[0].flaggor, int(MB_ICONEXCLAMATION));
        QCOMPARE(logg.rutor[0].titel, ' ' + HamtaText(txVarning));
        QStringList vantat;
        static const QRegularExpression nummer("\\{(\\d+)\\}");
        for (QString rad : varningar) {
            // Each pass replaces every copy of the first {n} still left, until none remains:
            // "{31}, {95}: fält 4" becomes text 31 + ", " + text 95 + ": fält 4".
            for (QRegularExpressionMatch m = nummer.match(rad); m.hasMatch(); m = nummer.match(rad))
                rad.replace(m.captured(0), HamtaText(m.captured(1).toInt()));
            vantat << rad;
        }
        // The lines after the first two are the warnings, in order.
        QCOMPARE(logg.rutor[0].text.split('\n').mid(2), vantat);
    }
    QCOMPARE(LasKarta(tbTsReg), karta);  // the names never change the map

    // The map dialog offers fields up to the count; a blank field shows blank.
    logg.rutor.clear();
    TfmKoppling fk;
    fk.show();
    // One item for each field up to the count, plus item 0 for none: a count of 20 gives 21 items.
    QCOMPARE(Kombo(fk, tbTsReg, 1)->count(), antal + 1);
    // A message appears whenever the names above produced warnings or no field is named.
    QCOMPARE(logg.rutor.size(), varningar.isEmpty() && antal > 0 ? 0 : 1);
}

void TestFaltInnehall::kopplingVisarKartorna()
{
    TfmKoppling fk;
    fk.show();
    QComboBox *k = Kombo(fk, tbTsReg, 2);
    // 21 items: none, plus the 20 named journal fields.
    QCOMPARE(k->count(), 21);
    QCOMPARE(k->itemText(0), HamtaText(101));
    // Item data is the field number; 0 unmaps the slot.
    QCOMPARE(k->itemData(0).toInt(), 0);
    QCOMPARE(k->currentText(), QString("Nummer per årgång"));
    QCOMPARE(k->currentData().toInt(), 4);
    QCOMPARE(Kombo(fk, tbPsReg, 6)->currentText(), QString("Tjänstledig t.o.m."));
    QCOMPARE(Kombo(fk, tbLvReg, 1)->currentText(), QString("Reklamationsmallar"));
    QComboBox *a = Kombo(fk, tbGaReg, 6);
    // Old-volume items carry codes: 1 to 20 for journal fields, 26 for the supplier name, 27 for
    // subject codes, 40 + n for last year's field n, and 90 to 92 for the others, as arkivkoder's
    // rows name them.
    QCOMPARE(a->currentData().toInt(), 26);
    QCOMPARE(a->currentText(), HamtaText(102) + "  | " + HamtaText(txLeverantor));
    // None, 20 journal fields, supplier, subjects, 15 old-volume fields, three others.
    QCOMPARE(a->count(), 1 + 20 + 2 + 15 + 3);
    // Code 55 is 40 + 15, last year's field 15.
    QCOMPARE(a->itemText(a->findData(55)), HamtaText(103) + "  | Anmärkning");
    // Unmapped slot 15 shows item 0.
    QCOMPARE(Kombo(fk, tbGaReg, 15)->currentIndex(), 0);
}

void TestFaltInnehall::kopplaSlotOchSpara_data()
{
    QTest::addColumn<int>("karta");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("varde");
    QTest::newRow("journal slot to another field") << int(tbTsReg) << 6 << int(fTsReg::F17);
    QTest::newRow("journal slot to field 1..9") << int(tbTsReg) << 14 << int(fTsReg::F9);
    QTest::newRow("journal slot unmapped by item 0") << int(tbTsReg) << 3 << 0;
    QTest::newRow("person on-leave slot") << int(tbPsReg) << 6 << int(fPsReg::F11);
    QTest::newRow("supplier order text") << int(tbLvReg) << 3 << int(fLvReg::F12);
}

void TestFaltInnehall::kopplaSlotOchSpara()
{
    QFETCH(int, karta);
    QFETCH(int, slot);
    QFETCH(int, varde);
    // TKartor is indexed by map number; every map from tbTsReg to tbGaReg is recorded before the
    // change.
    TKartor fore{};
    for (int n = tbTsReg; n <= tbGaReg; ++n) fore[n] = LasKarta(n);
    MeddelandeLogg logg;
    TfmKoppling fk;
    fk.show();
    // Valj picks the box item by its data.
    Valj(Kombo(fk, karta, slot), varde);
    Hitta<QAction>(fk, "acSpara")->trigger();

    QVERIFY(fk.isHidden());
    QCOMPARE(HamtaTag(&fk), 1);
    QVERIFY(logg.rutor.isEmpty());
    TKartor vantat = fore;
    // Only the chosen slot may differ after the save.
    vantat[karta][slot] = varde;
    for (int n = tbTsReg; n <= tbGaReg; ++n) QCOMPARE(LasKarta(n), vantat[n]);
    // The globals are updated on save as well.
    QCOMPARE(KopplingTs, vantat[tbTsReg]);
    QCOMPARE(KopplingPs, vantat[tbPsReg]);
    QCOMPARE(KopplingLv, vantat[tbLvReg]);
}

void TestFaltInnehall::backslashINamnetForstorInteKartan()
{
    // Backslashes before a digit, at the end and before 0.
    SattNamn(tbTsReg, 3, "Årg\\9 per år");
    SattNamn(tbTsReg, 4, "Nr\\");
    SattNamn(tbTsReg, 5, "Ex\\0");
    MeddelandeLogg logg;
    TfmKoppling fk;
    fk.show();
    // The name is shown as it stands.
    QCOMPARE(Kombo(fk, tbTsReg, 1)->currentText(), QString("Årg\\9 per år"));
    Valj(Kombo(fk, tbTsReg, 7), fTsReg::F5);
    Valj(Kombo(fk, tbGaReg, 3), fTsReg::F3);
    fk.bnSparaClick();
    // Slots 1 to 3 keep fields 3, 4 and 5 despite the backslashes in those fields' names.
    QCOMPARE(KopplingTs[1], fTsReg::F3);
    QCOMPARE(KopplingTs[2], fTsReg::F4);
    QCOMPARE(KopplingTs[3], fTsReg::F5);
    QCOMPARE(KopplingTs[7], fTsReg::F5);
    QCOMPARE(LasKarta(tbGaReg)[3], fTsReg::F3);
    QVERIFY(logg.rutor.isEmpty());
}

void TestFaltInnehall::arkivkoder_data()
{
    QTest::addColumn<int>("kod");
    QTest::newRow("journal field 7") << 7;
    QTest::newRow("journal field 20") << 20;
    QTest::newRow("supplier name 26") << 26;
    QTest::newRow("subject codes 27") << 27;
    // 41 = 40 + field 1.
    QTest::newRow("last year's field 1, 41") << 41;
    QTest::newRow("last year's field 15, 55") << 55;
    QTest::newRow("today 90") << 90;
    QTest::newRow("chosen year 91") << 91;
    QTest::newRow("arrival summary 92") << 92;
}

void TestFaltInnehall::arkivkoder()
{
    QFETCH(int, kod);
    TfmKoppling fk;
    fk.show();
    Valj(Kombo(fk, tbGaReg, 15), kod);
    fk.bnSparaClick();
    // Each code comes back unchanged from slot 15.
    QCOMPARE(LasKarta(tbGaReg)[15], kod);
}

void TestFaltInnehall::slotUtanforAntaletVarnasOchBlirNoll()
{
    // Journal field 23, beyond the 20 named fields.
    SattSlot(tbTsReg, 1, fTsReg::F23);
    SattSlot(tbGaReg, 4, 61);  // last year's field 21: the old-volume register names 15
    MeddelandeLogg logg;
    TfmKoppling fk;
    fk.show();
    // -1: the stored field is not among the box items.
    QCOMPARE(Kombo(fk, tbTsReg, 1)->currentIndex(), -1);
    QCOMPARE(Kombo(fk, tbGaReg, 4)->currentIndex(), -1);
    QCOMPARE(logg.rutor.size(), 1);
    const QStringList rader = logg.rutor[0].text.split('\n');
    // One warning line per bad slot, after two heading lines.
    QCOMPARE(rader.mid(2), QStringList({HamtaText(31) + ", " + HamtaText(94) + ": fält 23",
                                        HamtaText(468) + ", fält 4: " + HamtaText(103) + " fält 21"}));
    fk.bnSparaClick();
    // Saving writes 0 for both slots, in the file and in KopplingTs.
    QCOMPARE(LasKarta(tbTsReg)[1], 0);
    QCOMPARE(LasKarta(tbGaReg)[4], 0);
    QCOMPARE(KopplingTs[1], 0);
}

void TestFaltInnehall::slotsUtanforVisadeBlirNoll()
{
    SattSlot(tbTsReg, 15, fTsReg::F5);
    SattSlot(tbPsReg, 7, fPsReg::F3);
    SattSlot(tbLvReg, 25, fLvReg::F4);
    // The fifth map is written directly, with slot 1 = 42.
    TKoppling femte{};
    femte[1] = 42;
    QVERIFY(LasSkrivRegKoppl(lsSkriv, tbAmReg, femte));
    TfmKoppling fk;
    fk.show();
    fk.bnSparaClick();
    // Slots past the shown boxes are written as 0: journal slots from 15, person slots from 7,
    // supplier slots from 4.
    for (int s = 15; s <= 25; ++s) QCOMPARE(LasKarta(tbTsReg)[s], 0);
    for (int s = 7; s <= 25; ++s) QCOMPARE(LasKarta(tbPsReg)[s], 0);
    for (int s = 4; s <= 25; ++s) QCOMPARE(LasKarta(tbLvReg)[s], 0);
    // Shown slot 14 keeps the installation's field 16.
    QCOMPARE(LasKarta(tbTsReg)[14], fTsReg::F16);
    QCOMPARE(LasKarta(tbAmReg)[1], 42);  // the subjects' map is not the dialog's
}

void TestFaltInnehall::avbrytSpararInte()
{
    QFile f(inst->katalog(kgGlobala) + "regkoppl.dat");
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray fore = f.readAll();
    f.close();
    // Copy of the global map before the dialog opens.
    const TKoppling laddad = KopplingTs;
    TfmKoppling fk;
    fk.show();
    Valj(Kombo(fk, tbTsReg, 1), fTsReg::F12);
    // Closes without saving.
    Hitta<QAction>(fk, "acStang")->trigger();
    QVERIFY(fk.isHidden());
    QCOMPARE(HamtaTag(&fk), 0);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file is byte for byte as before.
    QCOMPARE(f.readAll(), fore);
    QCOMPARE(KopplingTs, laddad);
}

void TestFaltInnehall::trasigFilSparasInte_data()
{
    QTest::addColumn<QString>("trasig");
    QTest::newRow("field names of an older size") << "register.dat";
    QTest::newRow("maps of an older size") << "regkoppl.dat";
}

void TestFaltInnehall::trasigFilSparasInte()
{
    QFETCH(QString, trasig);
    const QString global = inst->katalog(kgGlobala);
    // Cuts the file to 400 bytes; a register.dat record alone is 1044 bytes.
    QVERIFY(QFile::resize(global + trasig, 400));
    auto innehall = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray namn = innehall(global + "register.dat");
    const QByteArray kartor = innehall(global + "regkoppl.dat");
    MeddelandeLogg logg;

    TfmKoppling fk;
    fk.show();
    // Saving is disabled when either file has the wrong size.
    QVERIFY(!Hitta<QAction>(fk, "acSpara")->isEnabled());
    QVERIFY(!logg.rutor.isEmpty());
    for (const Meddelanderuta &r : logg.rutor) {
        // Every message names the damaged file and uses the stop icon.
        QVERIFY(r.text.contains(trasig));
        QCOMPARE(r.flaggor, int(MB_ICONSTOP));  // errors only: no warning about the slots
    }
    // Calling the handler directly still does not close the dialog.
    fk.bnSparaClick();
    QVERIFY(!fk.isHidden());

    TfmFaltInnehall fm;
    fm.show();
    Edit(fm, 3)->setText("Nytt namn");
    // SkrivDB refuses when register.dat is short; when the maps are short, the name change is
    // simply left unsaved.
    if (trasig == "register.dat") QVERIFY(!fm.SkrivDB());
    // Neither file changes in either case.
    QCOMPARE(innehall(global + "register.dat"), namn);
    QCOMPARE(innehall(global + "regkoppl.dat"), kartor);
}

QTEST_MAIN(TestFaltInnehall)
#include "tst_faltinnehall.moc"

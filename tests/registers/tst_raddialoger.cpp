/*
 * Qt Test cases for the two row dialogs, TfmRegCirkEx and TfmRegDirEx, and for the free functions
 * that check and store their fields. The validators FelaktigtCirkFalt and FelaktigtDirFalt, and
 * the storers LagraCirkVarden and LagraDirVarden, are tested on their own against data tables. The
 * dialog tests go through the global AktuellRad: a test fills it before building a dialog, shows
 * the dialog, types with Skriv and presses buttons or actions, then reads AktuellRad back. Message
 * boxes are checked through the MeddelandeLogg, which records each box shown and hands out preset
 * answers from svar.
 */
#include "core/formkit/formstil.h"
#include "core/toolbox/funkts_u.h"
#include "registers/raddialoger.h"
#include "registers/tfmregcirkex.h"
#include "registers/tfmregdirex.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/testinstallation.h"

#include <QAction>
#include <QLineEdit>
#include <QtTest>

namespace {

// Expected text of one logged box for text number text: a space and then the text, in the form
// compared against Texter(*logg).
QString Ruta(int text)
{
    return ' ' + HamtaText(text);
}

// Row for journal 5 with the given number of lists; list, mark and position default to empty.
TAktuellRad Cirkrad(int listAntal, const QString &lista = {}, const QString &markering = {},
                    const QString &position = {})
{
    TAktuellRad r;
    r.TsId = "5";
    r.Titel = "Femte tidskriften";
    r.ListNr = lista;
    r.Markering = markering;
    r.Position = position;
    r.ListAntal = listAntal;
    return r;
}

// Row for journal 5 with only a kind and a copy count set, for the directly delivered dialog.
TAktuellRad Dirrad(const QString &typ, const QString &antal)
{
    TAktuellRad r;
    r.TsId = "5";
    r.Titel = "Femte tidskriften";
    r.Typ = typ;
    r.Antal = antal;
    return r;
}

}  // namespace

class TestRaddialoger : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void cirkFalt_data();
    void cirkFalt();
    void dirFalt_data();
    void dirFalt();
    void lagraCirk_data();
    void lagraCirk();
    void lagraDir_data();
    void lagraDir();
    void visarRaden();
    void sparaKontrollerarAllaFalt_data();
    void sparaKontrollerarAllaFalt();
    void sparaFragaKontrollerar_data();
    void sparaFragaKontrollerar();
    void lamnaFalt();
    void taBort_data();
    void taBort();
    void avbrytVisarIgen();

private:
    // Both are rebuilt by init and dropped by cleanup, so no test sees another test's data or
    // boxes.
    std::unique_ptr<TestInstallation> inst;
    std::unique_ptr<MeddelandeLogg> logg;
};

void TestRaddialoger::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    logg = std::make_unique<MeddelandeLogg>();
    // The global row is reset so that a row left by an earlier test can't reach a dialog built in
    // this one.
    AktuellRad = TAktuellRad();
}

void TestRaddialoger::cleanup()
{
    // Freed in reverse order of creation, so the log goes before the installation.
    logg.reset();
    inst.reset();
}

void TestRaddialoger::cirkFalt_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("listAntal");
    QTest::addColumn<bool>("felaktigt");
    // The list number must lie between 1 and listAntal: with 3 lists, "3" passes and "4" fails.
    // Empty passes, and any list fails for a journal with 0 lists.
    QTest::newRow("list number within the journal's lists") << int(ceListNr) << "3" << 3 << false;
    QTest::newRow("list number beyond the journal's lists") << int(ceListNr) << "4" << 3 << true;
    QTest::newRow("empty list number") << int(ceListNr) << "" << 3 << false;
    QTest::newRow("list number 0") << int(ceListNr) << "0" << 3 << true;
    QTest::newRow("list number not a number") << int(ceListNr) << "a" << 3 << true;
    QTest::newRow("list 105 of a journal with 120 lists") << int(ceListNr) << "105" << 120 << false;
    QTest::newRow("list 512 of 512") << int(ceListNr) << "512" << 512 << false;
    QTest::newRow("journal without circulating copies") << int(ceListNr) << "1" << 0 << true;
    // The mark accepts C in either case and may be empty; position runs from 1 to 49, and empty
    // passes.
    QTest::newRow("mark C") << int(ceMarkering) << "C" << 3 << false;
    QTest::newRow("mark c in lower case") << int(ceMarkering) << "c" << 3 << false;
    QTest::newRow("empty mark") << int(ceMarkering) << "" << 3 << false;
    QTest::newRow("mark X") << int(ceMarkering) << "X" << 3 << true;
    QTest::newRow("position 49") << int(cePosition) << "49" << 3 << false;
    QTest::newRow("position 50") << int(cePosition) << "50" << 3 << true;
    QTest::newRow("position 0") << int(cePosition) << "0" << 3 << true;
    QTest::newRow("empty position") << int(cePosition) << "" << 3 << false;
}

void TestRaddialoger::cirkFalt()
{
    QFETCH(int, tag);
    QFETCH(QString, text);
    QFETCH(int, listAntal);
    QFETCH(bool, felaktigt);
    QCOMPARE(FelaktigtCirkFalt(tag, text, listAntal), felaktigt);
}

void TestRaddialoger::dirFalt_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("felaktigt");
    // Kinds DI, IH and DB pass in any case, but unlike the circulation fields an empty kind fails.
    // Copies "1" and "99" pass, while "0" and empty fail.
    QTest::newRow("kind DI") << int(deTyp) << "DI" << false;
    QTest::newRow("kind ih in lower case") << int(deTyp) << "ih" << false;
    QTest::newRow("kind DB") << int(deTyp) << "DB" << false;
    QTest::newRow("kind XX") << int(deTyp) << "XX" << true;
    QTest::newRow("empty kind") << int(deTyp) << "" << true;
    QTest::newRow("1 copy") << int(deAntal) << "1" << false;
    QTest::newRow("99 copies") << int(deAntal) << "99" << false;
    QTest::newRow("0 copies") << int(deAntal) << "0" << true;
    QTest::newRow("no copies given") << int(deAntal) << "" << true;
}

void TestRaddialoger::dirFalt()
{
    QFETCH(int, tag);
    QFETCH(QString, text);
    QFETCH(bool, felaktigt);
    QCOMPARE(FelaktigtDirFalt(tag, text), felaktigt);
}

void TestRaddialoger::lagraCirk_data()
{
    QTest::addColumn<int>("listAntal");
    QTest::addColumn<QStringList>("edits");
    // fel is 0 on success, or else the tag of the field that was rejected.
    QTest::addColumn<int>("fel");
    QTest::addColumn<QStringList>("lagrat");  // list, mark, position
    // A stored mark is upper-cased and trailing blanks are cut. "05" stays "05", so numbers are
    // not rewritten.
    QTest::newRow("all three") << 3 << QStringList{"2", "c", "7"} << 0 << QStringList{"2", "C", "7"};
    QTest::newRow("trailing blanks cut") << 3 << QStringList{"2 ", "", "7 "} << 0 << QStringList{"2", "", "7"};
    QTest::newRow("all empty") << 3 << QStringList{"", "", ""} << 0 << QStringList{"", "", ""};
    QTest::newRow("leading zero kept") << 3 << QStringList{"1", "", "05"} << 0 << QStringList{"1", "", "05"};
    QTest::newRow("list 105 of 120 kept whole")
        << 120 << QStringList{"105", "", "1"} << 0 << QStringList{"105", "", "1"};
    // On any rejection the row keeps its starting values "1", "", "9", with no field written.
    QTest::newRow("list beyond the count") << 3 << QStringList{"4", "", ""} << int(ceListNr)
                                           << QStringList{"1", "", "9"};
    QTest::newRow("bad mark after a good list") << 3 << QStringList{"1", "X", ""} << int(ceMarkering)
                                                << QStringList{"1", "", "9"};
    QTest::newRow("position 50") << 3 << QStringList{"1", "", "50"} << int(cePosition)
                                 << QStringList{"1", "", "9"};
}

void TestRaddialoger::lagraCirk()
{
    QFETCH(int, listAntal);
    QFETCH(QStringList, edits);
    QFETCH(int, fel);
    QFETCH(QStringList, lagrat);
    // The row starts from list "1", empty mark and position "9", so any field that was not written
    // shows through.
    TAktuellRad rad = Cirkrad(listAntal, "1", "", "9");
    QCOMPARE(LagraCirkVarden(rad, edits[0], edits[1], edits[2]), fel);
    QCOMPARE((QStringList{rad.ListNr, rad.Markering, rad.Position}), lagrat);
    // Storing touches only the edited fields, never the journal id.
    QCOMPARE(rad.TsId, QString("5"));
}

void TestRaddialoger::lagraDir_data()
{
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<int>("fel");
    QTest::addColumn<QStringList>("lagrat");  // kind, copies
    QTest::newRow("kind in capitals") << QStringList{"ih", "2"} << 0 << QStringList{"IH", "2"};
    // A rejected kind or missing copy count leaves the starting DB and 1 in place.
    QTest::newRow("bad kind") << QStringList{"XX", "2"} << int(deTyp) << QStringList{"DB", "1"};
    QTest::newRow("no copies") << QStringList{"DI", ""} << int(deAntal) << QStringList{"DB", "1"};
}

void TestRaddialoger::lagraDir()
{
    QFETCH(QStringList, edits);
    QFETCH(int, fel);
    QFETCH(QStringList, lagrat);
    TAktuellRad rad = Dirrad("DB", "1");
    QCOMPARE(LagraDirVarden(rad, edits[0], edits[1]), fel);
    QCOMPARE((QStringList{rad.Typ, rad.Antal}), lagrat);
}

void TestRaddialoger::visarRaden()
{
    // The trailing blanks show that the dialog trims the stored values before it shows them.
    AktuellRad = Cirkrad(3, "2  ", "C ", "7 ");
    AktuellRad.Titel = QString(60, u'x');
    TfmRegCirkEx fm;
    fm.show();
    QCOMPARE(fm.windowTitle(), HamtaText(551));
    QCOMPARE(Hitta<QLineEdit>(fm, "edTsId")->text(), QString("5"));
    // A 60-character title is shown cut to 50 characters, in a read-only edit.
    QCOMPARE(Hitta<QLineEdit>(fm, "edTitel")->text(), QString(50, u'x'));
    QVERIFY(Hitta<QLineEdit>(fm, "edTitel")->isReadOnly());
    QCOMPARE(Hitta<QLineEdit>(fm, "Edit1")->text(), QString("2"));
    QCOMPARE(Hitta<QLineEdit>(fm, "Edit2")->text(), QString("C"));
    QCOMPARE(Hitta<QLineEdit>(fm, "Edit3")->text(), QString("7"));
    // Filling the edits on show must not count as a change, or closing would ask to save.
    QVERIFY(!fm.Andrad);

    // Kind "IH  " is shown trimmed to "IH".
    AktuellRad = Dirrad("IH  ", "3");
    TfmRegDirEx dir;
    dir.show();
    QCOMPARE(dir.windowTitle(), HamtaText(553));
    QCOMPARE(Hitta<QLineEdit>(dir, "Edit1")->text(), QString("IH"));
    QCOMPARE(Hitta<QLineEdit>(dir, "Edit2")->text(), QString("3"));
}

// A value saved by the dialog's key, without leaving the edit, is checked too.
void TestRaddialoger::sparaKontrollerarAllaFalt_data()
{
    QTest::addColumn<bool>("cirk");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("sparad");
    QTest::newRow("list 4 of 3 by Ctrl+S") << true << "Edit1" << "4" << false;
    QTest::newRow("list 3 of 3 by Ctrl+S") << true << "Edit1" << "3" << true;
    QTest::newRow("position 50 by Ctrl+S") << true << "Edit3" << "50" << false;
    QTest::newRow("kind XX by Ctrl+S") << false << "Edit1" << "XX" << false;
    QTest::newRow("kind ih by Ctrl+S") << false << "Edit1" << "ih" << true;
}

void TestRaddialoger::sparaKontrollerarAllaFalt()
{
    QFETCH(bool, cirk);
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(bool, sparad);
    AktuellRad = cirk ? Cirkrad(3, "1") : Dirrad("DB", "1");
    // A copy taken before the save, to prove that a rejected save writes nothing to AktuellRad.
    const TAktuellRad fore = AktuellRad;
    std::unique_ptr<TfmRadDialog> fm;
    if (cirk)
        fm = std::make_unique<TfmRegCirkEx>();
    else
        fm = std::make_unique<TfmRegDirEx>();
    fm->show();
    QLineEdit *e = Hitta<QLineEdit>(*fm, edit);
    // Focus is placed first so the check after a failed save can show it comes back to the bad
    // edit.
    e->setFocus();
    Skriv(e, text);
    // The save action is triggered while the edit still has focus, so no leave-field check has run
    // and the save itself must validate.
    fm->acSpara->trigger();
    if (sparad) {
        QVERIFY(logg->rutor.isEmpty());
        QCOMPARE(fm->result(), int(QDialog::Accepted));
        // The stored value is the typed text upper-cased, e.g. "ih" becomes "IH".
        QCOMPARE(cirk ? AktuellRad.ListNr : AktuellRad.Typ, text.toUpper());
    } else {
        // Exactly one box is expected, and the dialog stays open with no field stored.
        QCOMPARE(Texter(*logg), QStringList{Ruta(txFelaktigtVarde)});
        QVERIFY(fm->isVisible());
        QCOMPARE(fm->focusWidget(), e);
        QCOMPARE(AktuellRad.ListNr, fore.ListNr);
        QCOMPARE(AktuellRad.Position, fore.Position);
        QCOMPARE(AktuellRad.Typ, fore.Typ);
    }
}

// Yes to the save question on leaving stores only valid values; an invalid
// one keeps the dialog open.
void TestRaddialoger::sparaFragaKontrollerar_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("svar");
    QTest::addColumn<QList<int>>("rutor");  // text numbers of the boxes shown
    QTest::addColumn<bool>("stangd");
    QTest::addColumn<QString>("lista");
    // Every row logs box 70 first. A yes with list "9" of 3 adds box 77, keeps the dialog open and
    // leaves list "1". A no closes it and drops the change.
    QTest::newRow("yes with a valid list") << "2" << int(ID_YES) << QList<int>{70} << true << "2";
    QTest::newRow("yes with an invalid list") << "9" << int(ID_YES) << QList<int>{70, 77} << false << "1";
    QTest::newRow("no drops the change") << "9" << int(ID_NO) << QList<int>{70} << true << "1";
}

void TestRaddialoger::sparaFragaKontrollerar()
{
    QFETCH(QString, text);
    QFETCH(int, svar);
    QFETCH(QList<int>, rutor);
    QFETCH(bool, stangd);
    QFETCH(QString, lista);
    // The preset answer goes to the first box that asks a question.
    logg->svar = {svar};
    AktuellRad = Cirkrad(3, "1");
    TfmRegCirkEx fm;
    fm.show();
    Skriv(Hitta<QLineEdit>(fm, "Edit1"), text);
    // Typing must mark the dialog as changed, or closing would not ask anything.
    QVERIFY(fm.Andrad);
    fm.bnStangClick();
    QStringList texter;
    for (int t : rutor) texter << Ruta(t);
    QCOMPARE(Texter(*logg), texter);
    QCOMPARE(fm.isVisible(), !stangd);
    QCOMPARE(AktuellRad.ListNr, lista);
}

void TestRaddialoger::lamnaFalt()
{
    AktuellRad = Cirkrad(3, "1");
    TfmRegCirkEx fm;
    fm.show();
    QLineEdit *e1 = Hitta<QLineEdit>(fm, "Edit1");
    Skriv(e1, "4");
    // Edit1Exit returns false for list 4 of 3, logs one box and keeps focus on the edit.
    QVERIFY(!fm.Edit1Exit(e1));
    QCOMPARE(Texter(*logg), QStringList{Ruta(txFelaktigtVarde)});
    QCOMPARE(fm.focusWidget(), e1);
    Skriv(e1, "3");
    QVERIFY(fm.Edit1Exit(e1));
    // A valid value passes without a new box, so the count stays at 1.
    QCOMPARE(logg->rutor.size(), 1);
}

void TestRaddialoger::taBort_data()
{
    QTest::addColumn<int>("svar");
    QTest::addColumn<bool>("tom");
    QTest::newRow("yes empties the row") << int(ID_YES) << true;
    QTest::newRow("no keeps it") << int(ID_NO) << false;
}

void TestRaddialoger::taBort()
{
    QFETCH(int, svar);
    QFETCH(bool, tom);
    // Answer given to the delete question box.
    logg->svar = {svar};
    AktuellRad = Dirrad("DI", "2");
    TfmRegDirEx fm;
    fm.show();
    fm.bnTaBortClick();
    QCOMPARE(Texter(*logg), QStringList{Ruta(txTaBortPosten)});
    // Yes clears the row, with journal id and kind empty, and closes the dialog. No leaves both
    // the row and the dialog as they were.
    QCOMPARE(AktuellRad.TsId.isEmpty(), tom);
    QCOMPARE(AktuellRad.Typ.isEmpty(), tom);
    QCOMPARE(fm.isVisible(), !tom);
}

void TestRaddialoger::avbrytVisarIgen()
{
    AktuellRad = Cirkrad(3, "1", "", "4");
    TfmRegCirkEx fm;
    fm.show();
    Skriv(Hitta<QLineEdit>(fm, "Edit3"), "9");
    // Cancel puts back the values from AktuellRad and clears Andrad. So the close that follows
    // asks nothing and the position stays "4".
    fm.bnAvbrytClick();
    QCOMPARE(Hitta<QLineEdit>(fm, "Edit3")->text(), QString("4"));
    QVERIFY(!fm.Andrad);
    fm.bnStangClick();
    QVERIFY(logg->rutor.isEmpty());
    QCOMPARE(AktuellRad.Position, QString("4"));
}

QTEST_MAIN(TestRaddialoger)
#include "tst_raddialoger.moc"

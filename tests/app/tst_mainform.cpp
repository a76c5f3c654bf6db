/*
 * Exercises the main window through its public members: menu captions, accelerators and shortcuts,
 * the navigation tree, child windows in the MDI area with their tabs, the Window and Help menus,
 * the status bar and the about box. Every test builds its own TMainForm over a TestInstallation
 * made in init, with a MeddelandeLogg whose rutor list the tests read as the message boxes that
 * were raised. Before triggering an entry, a test registers its own factory with KopplaFormular or
 * KopplaBarnfonster, so it sees which form was asked for and with which tag. Global state is set
 * per test and put back by cleanup or a scope guard: the rights flag and set, the dialog runner,
 * the application style and the URL handler.
 */
#include "app/mainform.h"
#include "app/mdichild.h"
#include "app/tfmom.h"
#include "core/formkit/formstil.h"
#include "core/data/kopplade.h"
#include "core/formkit/funkkomp.h"
#include "core/settings/globaler.h"
#include "core/settings/inifil.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "core/users/behorighet.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/testinstallation.h"
#include "workflow/enskildreklamation.h"
#include "workflow/reklbrev.h"
#include "workflow/tfmreklbrev.h"
#include "workflow/tfmutprelrekl.h"

#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>
#include <set>

namespace {

// Takes the text by value, so removing the ampersands leaves the caller's string alone; the result
// can be compared with HamtaText, whose strings carry no accelerator mark.
QString UtanAmpersand(QString text)
{
    return text.remove(u'&');
}

// The accelerator letter of a caption, upper case; empty when it has none.
QString Snabbtangent(const QString &text)
{
    // Only the first ampersand counts. For example, "&Arkiv" gives i = 0 and returns "A", while
    // "Arkiv&" has nothing after the mark and returns an empty string.
    const int i = int(text.indexOf(u'&'));
    return i >= 0 && i + 1 < text.size() ? QString(text.at(i + 1).toUpper()) : QString();
}

// Looks for a QMenu of that object name first, then a QAction. A name that matches neither gives
// "(saknas)", so the comparison fails with a readable value instead of dereferencing null.
QString Rubrik(const TMainForm &f, const QString &namn)
{
    if (auto *meny = f.findChild<QMenu *>(namn)) return meny->title();
    if (auto *a = f.findChild<QAction *>(namn)) return a->text();
    return "(saknas)";
}

// The iterator walks every item depth first, collapsed children included, so position is an index
// over the whole tree and not just one level. The tenth item is position 9. A position past the
// end gives null.
QTreeWidgetItem *Nod(const TMainForm &f, int position)
{
    QTreeWidgetItemIterator it(f.tvMeny);
    for (int i = 0; *it && i < position; ++i) ++it;
    return *it;
}

// Counts items at every depth in the same order Nod walks them, so valid positions run from 0 to
// the count minus one.
int AntalNoder(const TMainForm &f)
{
    int n = 0;
    for (QTreeWidgetItemIterator it(f.tvMeny); *it; ++it) ++n;
    return n;
}

// The captions of a menu's entries, and with `djupt` of its submenus' entries too.
QStringList Poster(const QMenu *meny, bool djupt)
{
    // Separators are skipped. When recursing, a submenu's own caption is listed before its
    // entries, so the test in snabbtangenterPerGrupp checks both against the same set of letters.
    QStringList texter;
    for (QAction *a : meny->actions()) {
        if (a->isSeparator()) continue;
        texter << a->text();
        if (djupt && a->menu()) texter << Poster(a->menu(), true);
    }
    return texter;
}

// The widget has no parent; whoever receives it from a factory takes ownership. The 300 by 200
// size is what tidskriftsregistretTvaGanger expects the child to keep.
QWidget *Platshallare(const QString &rubrik)
{
    auto *w = new QWidget;
    w->setWindowTitle(rubrik);
    w->resize(300, 200);
    return w;
}

}  // namespace

// Each private slot is run by QtTest as a test function, and a slot with the _data suffix supplies
// its rows. init and cleanup bracket every row.
class TestMainForm : public QObject {
    Q_OBJECT
public slots:
    // Public, so that QDesktopServices can call it by name once it is registered as the handler
    // for file URLs. It records the URL instead of opening it.
    void urlOppnad(const QUrl &url) { oppnadeUrl << url; }

private slots:
    void init();
    void cleanup();

    void menyTexter_data();
    void menyTexter();
    void utlanadeBehallerSinRubrik();
    void snabbtangenterPerGrupp_data();
    void snabbtangenterPerGrupp();
    void genvagar_data();
    void genvagar();
    void genvagarArUnika();
    void databasposten_data();
    void databasposten();
    void tradnoder_data();
    void tradnoder();
    void tradetsGrupper();
    void gruppnodGorIngenting_data();
    void gruppnodGorIngenting();
    void funktionsnodSomMenyposten();
    void tidskriftsregistretTvaGanger();
    void behorighet_data();
    void behorighet();
    void ejKopplad_data();
    void ejKopplad();
    void posterUtanFunktion();
    void varjePostArKopplad();
    void langlivadeFormular();
    void flikarnaLederTillFonstret();
    void barnfonsterIYtan_data();
    void barnfonsterIYtan();
    void fonstermenyn();
    void textfonster();
    void hjalp_data();
    void hjalp();
    void omRutan();
    void menypanelen();
    void varjeIkonHamtasEnGang_data();
    void varjeIkonHamtasEnGang();
    void statusraden();
    void skarmbild();

private:
    // Made again for each row, so files and settings written by one test do not reach the next.
    std::unique_ptr<TestInstallation> inst;
    // Collects the message boxes raised while the current test runs.
    std::unique_ptr<MeddelandeLogg> logg;
    // URLs routed to urlOppnad; init empties it.
    QList<QUrl> oppnadeUrl;
};

// The installation is checked before the log is made; if it fails, QVERIFY stops the row at once.
void TestMainForm::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    logg = std::make_unique<MeddelandeLogg>();
    oppnadeUrl.clear();
}

// The rights globals are written by behorighet before a form is built, and they would still apply
// to later tests if they were not put back here. Teardown runs in the reverse of init's order.
void TestMainForm::cleanup()
{
    Rattighetskontroll = false;
    Behorighet.clear();
    logg.reset();
    inst.reset();
}

// text is an id passed to HamtaText; efter is a suffix the caption has in addition to that text.
// For example, the about entry must read the text plus " LUNAVIK".
void TestMainForm::menyTexter_data()
{
    QTest::addColumn<QString>("komponent");
    QTest::addColumn<int>("text");
    QTest::addColumn<QString>("efter");
    QTest::newRow("File menu") << "meArkiv" << 17 << "";
    QTest::newRow("organisation data") << "meForetag" << 36 << "";
    QTest::newRow("journals") << "meTsReg" << 31 << "";
    QTest::newRow("subjects") << "meAmnen" << 680 << "";
    QTest::newRow("circulation lists submenu") << "meUtsCirk" << 216 << "";
    QTest::newRow("arrived today") << "meUtsCirk1" << 341 << "";
    QTest::newRow("mail claims") << "meMailRekl" << 57 << "";
    QTest::newRow("statistics") << "meStatistik" << 737 << "";
    QTest::newRow("screen template") << "meSkarmMall" << 50 << "";
    QTest::newRow("restore") << "meRestore" << 174 << "";
    QTest::newRow("Window menu") << "meFonster" << 766 << "";
    QTest::newRow("tile vertically") << "WindowTileVertical1" << 768 << "";
    QTest::newRow("minimise all") << "WindowMinimizeAll1" << 769 << "";
    QTest::newRow("about") << "meOmLunavik" << 407 << " LUNAVIK";
}

void TestMainForm::menyTexter()
{
    QFETCH(QString, komponent);
    QFETCH(int, text);
    QFETCH(QString, efter);
    TMainForm f;
    // Makes sure the id resolves to real text, so the comparison below cannot pass on two blank
    // strings.
    QVERIFY(!HamtaText(text).trimmed().isEmpty());
    QCOMPARE(UtanAmpersand(Rubrik(f, komponent)), HamtaText(text) + efter);
    // Exactly one ampersand, so each caption has exactly one accelerator.
    QCOMPARE(Rubrik(f, komponent).count(u'&'), 1);
}

void TestMainForm::utlanadeBehallerSinRubrik()
{
    TMainForm f;
    // This entry has a fixed caption with no accelerator, so the per-group check below leaves it
    // out.
    QCOMPARE(Rubrik(f, "meUtlTs"), QString("Utlånade tidskrifter"));
}

void TestMainForm::snabbtangenterPerGrupp_data()
{
    // An empty group stands for the menu bar's own entries; undermenyer also takes in the entries
    // of nested submenus.
    QTest::addColumn<QString>("grupp");
    QTest::addColumn<bool>("undermenyer");
    QTest::newRow("top-level menus") << "" << false;
    QTest::newRow("File") << "meArkiv" << false;
    QTest::newRow("Register") << "meRegister" << false;
    QTest::newRow("Work") << "meArbeta" << false;
    QTest::newRow("circulation lists") << "meUtsCirk" << false;
    QTest::newRow("claims") << "meRekl" << false;
    QTest::newRow("Reports with its submenus") << "meRapport" << true;
    QTest::newRow("Tools") << "meVerktyg" << false;
    QTest::newRow("template design") << "meDesignMall" << false;
    QTest::newRow("register maintenance") << "meRegisterVard" << false;
    QTest::newRow("Window") << "meFonster" << false;
    QTest::newRow("Help") << "meHelp" << false;
}

void TestMainForm::snabbtangenterPerGrupp()
{
    QFETCH(QString, grupp);
    QFETCH(bool, undermenyer);
    TMainForm f;
    QStringList texter;
    if (grupp.isEmpty()) {
        for (QAction *a : f.MainMenu1->actions()) texter << a->text();
    } else {
        texter = Poster(f.findChild<QMenu *>(grupp), undermenyer);
    }
    // At least two captions, so the uniqueness check has something to compare.
    QVERIFY(texter.size() >= 2);
    std::set<QString> bokstaver;
    for (const QString &t : texter) {
        if (UtanAmpersand(t) == u"Utlånade tidskrifter") continue;
        const QString b = Snabbtangent(t);
        QVERIFY2(!b.isEmpty(), qPrintable(t));
        // insert reports false in .second when the letter is already in the set, which names the
        // caption that repeats it.
        QVERIFY2(bokstaver.insert(b).second, qPrintable(t + " repeats " + b));
    }
}

void TestMainForm::genvagar_data()
{
    QTest::addColumn<QString>("komponent");
    QTest::addColumn<QStringList>("genvagar");
    // The order of the shortcuts matters, because the lists are compared as a whole.
    QTest::newRow("journals") << "meTsReg" << QStringList{"Ctrl+Alt+T", "Ctrl+Shift+T"};
    QTest::newRow("persons") << "mePsReg" << QStringList{"Ctrl+Alt+P", "Ctrl+Shift+P"};
    QTest::newRow("suppliers") << "meLvReg" << QStringList{"Ctrl+Alt+L", "Ctrl+Shift+L"};
    QTest::newRow("arrival") << "meAnkomst" << QStringList{"Ctrl+Alt+A"};
    QTest::newRow("arrived today") << "meUtsCirk1" << QStringList{"Ctrl+Alt+U"};
    QTest::newRow("quit") << "meAvsluta" << QStringList{"F4"};
    QTest::newRow("new text window") << "FileNew1" << QStringList{"Ctrl+N"};
    QTest::newRow("open text file") << "FileOpen1" << QStringList{"Ctrl+O"};
}

void TestMainForm::genvagar()
{
    QFETCH(QString, komponent);
    QFETCH(QStringList, genvagar);
    TMainForm f;
    QStringList fatt;
    // PortableText gives the same spelling on every platform, for example "Ctrl+Alt+T".
    for (const QKeySequence &k : f.findChild<QAction *>(komponent)->shortcuts())
        fatt << k.toString(QKeySequence::PortableText);
    QCOMPARE(fatt, genvagar);
}

void TestMainForm::genvagarArUnika()
{
    TMainForm f;
    std::set<QString> sedda;
    // Every shortcut of every action in the window, across all menus, must be distinct.
    for (QAction *a : f.findChildren<QAction *>())
        for (const QKeySequence &k : a->shortcuts())
            QVERIFY2(sedda.insert(k.toString()).second, qPrintable(a->objectName() + " " + k.toString()));
}

void TestMainForm::databasposten_data()
{
    QTest::addColumn<QString>("flera");
    QTest::addColumn<bool>("synlig");
    QTest::newRow("several databases") << "TRUE" << true;
    QTest::newRow("one database") << "FALSE" << false;
}

void TestMainForm::databasposten()
{
    QFETCH(QString, flera);
    QFETCH(bool, synlig);
    // The setting is written before the form is built, so the form reads the new value when it is
    // constructed. The repair entry must stay hidden in both rows.
    QVERIFY(SkrivIniVarde(DatabasIni, "DATABASINSTALLATION", "FleraDataBaser", flera));
    TMainForm f;
    QCOMPARE(f.findChild<QAction *>("meDataBas")->isVisible(), synlig);
    QVERIFY(!f.findChild<QAction *>("meReparation")->isVisible());
}

void TestMainForm::tradnoder_data()
{
    // position is the depth-first index over the whole tree, text is the caption id, and kod is
    // the code the node runs; group nodes carry -1.
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("text");
    QTest::addColumn<int>("kod");
    QTest::newRow("File group") << 0 << 17 << -1;
    QTest::newRow("organisation data") << 1 << 36 << 2;
    QTest::newRow("quit") << 8 << 59 << 9;
    QTest::newRow("Register group") << 9 << 35 << -1;
    QTest::newRow("journals") << 10 << 31 << 11;
    QTest::newRow("users") << 15 << 612 << 16;
    QTest::newRow("arrival") << 17 << 18 << 21;
    QTest::newRow("circulation lists group") << 18 << 216 << -1;
    QTest::newRow("extra list") << 21 << 343 << 223;
    QTest::newRow("demand letters") << 23 << 783 << 244;
    QTest::newRow("backup") << 34 << 173 << 32;
    QTest::newRow("person list by e-mail") << 39 << 57 << 412;
    QTest::newRow("journals on loan") << 49 << 645 << 243;
    QTest::newRow("intranet visits") << 52 << 203 << 492;
}

void TestMainForm::tradnoder()
{
    QFETCH(int, position);
    QFETCH(int, text);
    QFETCH(int, kod);
    TMainForm f;
    // 53 nodes in all, so position 52 in the last row is the final node.
    QCOMPARE(AntalNoder(f), 53);
    QCOMPARE(Nod(f, position)->text(0), HamtaText(text));
    QCOMPARE(f.nodkod(position), kod);
}

void TestMainForm::tradetsGrupper()
{
    TMainForm f;
    // Four groups at the top level. Of the groups checked here, only Register starts expanded;
    // Work and the circulation lists start collapsed.
    QCOMPARE(f.tvMeny->topLevelItemCount(), 4);
    QVERIFY(Nod(f, 9)->isExpanded());
    QVERIFY(!Nod(f, 16)->isExpanded());
    QVERIFY(!Nod(f, 18)->isExpanded());
    // No Tools, Window or Help node, and no node for the database entry.
    for (QTreeWidgetItemIterator it(f.tvMeny); *it; ++it) {
        QVERIFY((*it)->text(0) != HamtaText(575));
        QVERIFY((*it)->text(0) != HamtaText(218));
    }
}

// The group nodes by position; the ones also in tradnoder carry code -1 there.
void TestMainForm::gruppnodGorIngenting_data()
{
    QTest::addColumn<int>("position");
    QTest::newRow("File") << 0;
    QTest::newRow("Register") << 9;
    QTest::newRow("Work") << 16;
    QTest::newRow("circulation lists") << 18;
    QTest::newRow("claims") << 24;
    QTest::newRow("Reports") << 35;
    QTest::newRow("statistics") << 50;
}

void TestMainForm::gruppnodGorIngenting()
{
    QFETCH(int, position);
    TMainForm f;
    int anrop = 0;
    // A counting factory for a register window shows that clicking a group does not even reach a
    // form factory.
    f.KopplaBarnfonster("fmRegTs", [&anrop] {
        ++anrop;
        return Platshallare("Tidskrifter");
    });
    f.tvMeny->setCurrentItem(Nod(f, position));
    f.tvMenyClick();
    // Nothing at all must happen: no message box, no child window, and no call to the factory.
    QCOMPARE(logg->rutor.size(), 0);
    QCOMPARE(f.MDIRam->subWindowList().size(), 0);
    QCOMPARE(anrop, 0);
}

void TestMainForm::funktionsnodSomMenyposten()
{
    TMainForm f;
    QList<int> taggar;
    // Tree node 20 must reach TfmUtCirk with tag 2, and then the menu entry with tag 3, in that
    // order.
    f.KopplaFormular("TfmUtCirk", [&taggar](int tag) { taggar << tag; });
    f.KopplaBarnfonster("fmRegTs", [] { return Platshallare("Tidskrifter"); });

    f.tvMeny->setCurrentItem(Nod(f, 20));  // arrived on a given day
    f.tvMenyClick();
    f.findChild<QAction *>("meUtsCirk3")->trigger();
    QCOMPARE(taggar, QList<int>({2, 3}));

    // Node 10 is the journals register, which opens as a child window and not as a form.
    f.tvMeny->setCurrentItem(Nod(f, 10));
    f.tvMenyClick();
    QCOMPARE(f.MDIRam->subWindowList().size(), 1);
    QCOMPARE(f.MDIRam->subWindowList().first()->widget()->objectName(), QString("fmRegTs"));
}

void TestMainForm::tidskriftsregistretTvaGanger()
{
    TMainForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    int anrop = 0;
    f.KopplaBarnfonster("fmRegTs", [&anrop] {
        ++anrop;
        QWidget *w = Platshallare("Tidskrifter");
        // The subwindow is expected at (0, 10), with the form's size kept at 300 by 200.
        w->move(NyttFonsterlage(), 10);
        return w;
    });
    QAction *meTsReg = f.findChild<QAction *>("meTsReg");
    meTsReg->trigger();
    QCOMPARE(f.MDIRam->subWindowList().size(), 1);
    QMdiSubWindow *barn = f.MDIRam->subWindowList().first();
    QCOMPARE(barn->pos(), QPoint(0, 10));
    QCOMPARE(barn->widget()->size(), QSize(300, 200));
    barn->showMinimized();
    QVERIFY(barn->isMinimized());

    // The second trigger must reuse the window: the factory is not called again, the window comes
    // back from minimised and becomes active, and there is still one tab and one list entry of the
    // form title=objectName.
    meTsReg->trigger();
    QCOMPARE(anrop, 1);
    QCOMPARE(f.MDIRam->subWindowList().size(), 1);
    QVERIFY(!barn->isMinimized());
    QCOMPARE(f.MDIRam->activeSubWindow(), barn);
    QCOMPARE(f.tcFonster->count(), 1);
    QCOMPARE(f.tcFonster->tabText(0), QString("Tidskrifter"));
    QCOMPARE(Fonsterram.lista, QStringList{"Tidskrifter=fmRegTs"});
    QCOMPARE(logg->rutor.size(), 0);
}

void TestMainForm::behorighet_data()
{
    QTest::addColumn<bool>("kontroll");
    QTest::addColumn<QList<int>>("rattigheter");
    QTest::addColumn<bool>("oppnad");
    QTest::newRow("rights not checked") << false << QList<int>{} << true;
    // The organisation entry needs right 4. This row holds every other right, and the next row
    // holds only that one.
    QTest::newRow("checked, right 4 missing: text 628, nothing opens") << true << QList<int>{0, 1, 2, 3, 5, 6} << false;
    QTest::newRow("checked, right 4 held") << true << QList<int>{4} << true;
}

void TestMainForm::behorighet()
{
    QFETCH(bool, kontroll);
    QFETCH(QList<int>, rattigheter);
    QFETCH(bool, oppnad);
    // Both globals are set before the form is built.
    Rattighetskontroll = kontroll;
    Behorighet = std::set<int>(rattigheter.begin(), rattigheter.end());
    TMainForm f;
    QList<int> taggar;
    f.KopplaFormular("TfmForeTag", [&taggar](int tag) { taggar << tag; });
    f.findChild<QAction *>("meForetag")->trigger();
    QCOMPARE(taggar.size(), oppnad ? 1 : 0);
    if (oppnad) {
        QCOMPARE(logg->rutor.size(), 0);
    } else {
        QCOMPARE(logg->rutor.size(), 1);
        // Logged texts start with a space, so every comparison of a box's text in this file adds
        // one.
        QCOMPARE(logg->rutor[0].text, ' ' + HamtaText(628));
    }
}

void TestMainForm::ejKopplad_data()
{
    QTest::addColumn<QString>("komponent");
    QTest::addColumn<int>("kod");
    QTest::addColumn<QString>("mal");
    // kod 0 means the entry is triggered from the menu; a positive kod is run directly.
    QTest::newRow("a function form") << "meKrav" << 0 << "TfmKrav";
    QTest::newRow("a register window") << "mePsReg" << 0 << "fmRegPs";
    QTest::newRow("a tool") << "meSkarmMall" << 0 << "TfmSkarmMall";
    QTest::newRow("a code that no node carries") << "" << 241 << "TfmRegLan";
}

void TestMainForm::ejKopplad()
{
    QFETCH(QString, komponent);
    QFETCH(int, kod);
    QFETCH(QString, mal);
    TMainForm f;
    // Empty factories are registered under the target's name, and the form treats them as not
    // connected. The user must get one information box with an OK button, and no window must open.
    f.KopplaFormular(mal, {});
    f.KopplaBarnfonster(mal, {});
    if (kod > 0)
        f.KorFunktionskod(kod);
    else
        f.findChild<QAction *>(komponent)->trigger();
    QCOMPARE(logg->rutor.size(), 1);
    QCOMPARE(logg->rutor[0].text, ' ' + FunktionEjTillganglig);
    QCOMPARE(logg->rutor[0].flaggor, int(MB_ICONINFORMATION) + int(MB_OK));
    QCOMPARE(f.MDIRam->subWindowList().size(), 0);
}

void TestMainForm::posterUtanFunktion()
{
    TMainForm f;
    // An entry and a tree node that have no function must do nothing, not even show a box.
    f.findChild<QAction *>("meExportera")->trigger();
    f.tvMeny->setCurrentItem(Nod(f, 4));
    f.tvMenyClick();
    QCOMPARE(logg->rutor.size(), 0);
}

// Every entry of the menus and every code of the tree reaches its form: none
// says that it is not available. Modal forms are shown and closed at once.
void TestMainForm::varjePostArKopplad()
{
    // Entries that open no form are left out of the sweep.
    static const QStringList ingenForm = {"meAvsluta", "meOmHelp", "WindowCascade1", "WindowTileHorizontal1",
                                          "WindowTileVertical1", "WindowMinimizeAll1"};
    TMainForm f;
    // Every modal form is rejected as soon as it is run, so the sweep never waits for input. The
    // scope guard puts back the default runner even when a QVERIFY returns early.
    SattDialogKorare([](QDialog &) { return int(QDialog::Rejected); });
    const auto tomt = qScopeGuard([] { SattDialogKorare({}); });
    QStringList ejKopplade;
    // Each entry starts with an empty log and closes its child windows afterwards, so a window
    // left open cannot stand in for the next entry's. Any box saying the function is not available
    // records the entry's name.
    const auto kor = [&](const QString &namn, const std::function<void()> &starta) {
        logg->rutor.clear();
        starta();
        for (QMdiSubWindow *barn : f.MDIRam->subWindowList()) barn->close();
        for (const auto &ruta : std::as_const(logg->rutor))
            if (ruta.text == ' ' + FunktionEjTillganglig) ejKopplade << namn;
    };
    int korda = 0;
    // Held in a std::function so that the lambda can call itself for nested submenus.
    const std::function<void(const QMenu *)> menyn = [&](const QMenu *meny) {
        for (QAction *a : meny->actions()) {
            if (a->menu()) {
                menyn(a->menu());
            } else if (!a->isSeparator() && !ingenForm.contains(a->objectName())) {
                kor(a->objectName(), [a] { a->trigger(); });
                ++korda;
            }
        }
    };
    for (QAction *a : f.MainMenu1->actions())
        if (a->menu()) menyn(a->menu());
    // These codes are reached only by running them directly, because no menu entry or node is used
    // for them here.
    for (int kod : {241, 242}) kor(QString::number(kod), [&f, kod] { f.KorFunktionskod(kod); });
    // More than 50 entries run shows that the sweep did find the menus; an empty sweep would pass
    // the check below trivially.
    QVERIFY2(korda > 50, qPrintable(QString::number(korda)));
    QVERIFY2(ejKopplade.isEmpty(), qPrintable(ejKopplade.join(", ")));
}

// A long-lived form is made on its first use and kept; the arrival window's
// claim step reaches the same claim-letter form as the menu, and goes with the
// main window.
void TestMainForm::langlivadeFormular()
{
    QList<QDialog *> visade;
    // Records every dialog that is run, in order, so the test can see that the same object comes
    // back.
    SattDialogKorare([&visade](QDialog &d) {
        visade << &d;
        return int(QDialog::Rejected);
    });
    const auto tomt = qScopeGuard([] { SattDialogKorare({}); });
    {
        TMainForm f;
        // The global form pointer stays null until first use.
        QVERIFY(!fmUtPrelRekl);
        f.findChild<QAction *>("meReklPrel")->trigger();
        f.findChild<QAction *>("meReklPrel")->trigger();
        // Two triggers run the same object twice, so it is made once and kept.
        QCOMPARE(visade, QList<QDialog *>({fmUtPrelRekl, fmUtPrelRekl}));
        QCOMPARE(fmUtPrelRekl->parent(), &f);
        f.findChild<QAction *>("meReklBrev")->trigger();
        // The claim step opens the claim-letter form again, with the single-claim tag.
        QVERIFY(RegistreraReklamation("1", {}));
        QCOMPARE(visade.mid(2), QList<QDialog *>({fmReklBrev, fmReklBrev}));
        QCOMPARE(HamtaTag(fmReklBrev), int(rbEnskild));
    }
    // Once the window is gone, its forms are destroyed with it: the pointers read null, and the
    // claim step reports false without running any dialog, so visade stays at 4.
    QVERIFY(!fmUtPrelRekl && !fmReklBrev);
    QVERIFY(!RegistreraReklamation("1", {}));
    QCOMPARE(visade.size(), 4);
}

void TestMainForm::flikarnaLederTillFonstret()
{
    TMainForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.KopplaBarnfonster("fmRegTs", [] { return Platshallare("Tidskrifter"); });
    f.KopplaBarnfonster("fmRegPs", [] { return Platshallare("Personer"); });
    f.findChild<QAction *>("meTsReg")->trigger();
    f.findChild<QAction *>("mePsReg")->trigger();
    QCOMPARE(f.MDIRam->activeSubWindow()->widget()->objectName(), QString("fmRegPs"));
    QCOMPARE(Fonsterram.lista, QStringList({"Tidskrifter=fmRegTs", "Personer=fmRegPs"}));

    // Selecting tab 0 activates the first window opened.
    f.tcFonsterChange(0);
    QCOMPARE(f.MDIRam->activeSubWindow()->widget()->objectName(), QString("fmRegTs"));

    // Removing by title drops the tab and the list entry, and the other window keeps its tab.
    TaBortFonster("Tidskrifter");
    QCOMPARE(f.tcFonster->count(), 1);
    QCOMPARE(f.tcFonster->tabText(0), QString("Personer"));
    QCOMPARE(Fonsterram.lista, QStringList{"Personer=fmRegPs"});
}

void TestMainForm::barnfonsterIYtan_data()
{
    // Percentages of the viewport. For example, an 800 by 600 viewport with (150, 130) gives a
    // form of 1200 by 780.
    QTest::addColumn<QSize>("storlek");  // the form's, in parts of the area's: 100 = as large as the area
    QTest::addColumn<QSize>("minst");    // likewise; none when empty
    QTest::addColumn<bool>("rullar");
    QTest::newRow("smaller than the area: its own size") << QSize(50, 50) << QSize() << false;
    QTest::newRow("as tall as the area and may shrink: fitted, borders and all")
        << QSize(50, 100) << QSize(40, 40) << false;
    QTest::newRow("larger than the area and may not shrink: the area scrolls")
        << QSize(150, 130) << QSize() << true;
}

// A child window opens inside the area where it can; what still does not fit
// is reached with the area's scroll bars, down to its far corner.
void TestMainForm::barnfonsterIYtan()
{
    QFETCH(QSize, storlek);
    QFETCH(QSize, minst);
    QFETCH(bool, rullar);
    TMainForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // Measured after the window is shown, because the viewport's size depends on the finished
    // layout.
    const QSize yta = f.MDIRam->viewport()->size();
    const auto del = [&yta](const QSize &s) {
        return QSize(yta.width() * s.width() / 100, yta.height() * s.height() / 100);
    };
    QPushButton *horn = nullptr;
    f.KopplaBarnfonster("fmRegTs", [&] {
        QWidget *w = Platshallare("Tidskrifter");
        w->resize(del(storlek));
        horn = new QPushButton("Hörn", w);
        horn->setObjectName("bnHorn");
        if (minst.isValid()) {
            // A form that may shrink keeps its corner button in the corner.
            w->setMinimumSize(del(minst));
            // Stretch on row 0 and column 0 pushes the button into cell (1, 1), the bottom right
            // corner, whatever size the form is given.
            auto *lager = new QGridLayout(w);
            lager->setRowStretch(0, 1);
            lager->setColumnStretch(0, 1);
            lager->addWidget(horn, 1, 1);
        } else {
            // A form that cannot shrink places the button by hand in its bottom right corner.
            horn->setGeometry(w->width() - 60, w->height() - 30, 60, 30);
        }
        w->move(NyttFonsterlage(), 0);
        return w;
    });
    f.OppnaBarnfonster("fmRegTs");
    QMdiSubWindow *barn = f.MDIRam->subWindowList().first();
    // Lets the area lay out the subwindow and update its scroll ranges before they are read.
    QCoreApplication::processEvents();
    const QRect synlig = f.MDIRam->viewport()->rect();
    // The subwindow lies wholly inside the viewport exactly when the area does not need to scroll.
    QCOMPARE(synlig.contains(barn->geometry()), !rullar);
    // A form with no minimum size must keep exactly the size it asked for.
    if (!minst.isValid()) QCOMPARE(barn->widget()->size(), del(storlek));
    QScrollBar *h = f.MDIRam->horizontalScrollBar();
    QScrollBar *v = f.MDIRam->verticalScrollBar();
    QCOMPARE(h->maximum() > 0 || v->maximum() > 0, rullar);
    // After scrolling to the far end in both directions, the corner button must be visible.
    h->setValue(h->maximum());
    v->setValue(v->maximum());
    QCoreApplication::processEvents();
    // The button's origin is mapped to viewport coordinates, so it can be compared with the
    // viewport's rectangle.
    const QRect hornet(horn->mapTo(f.MDIRam->viewport(), QPoint(0, 0)), horn->size());
    QVERIFY2(synlig.contains(hornet), qPrintable(QString("%1,%2").arg(hornet.right()).arg(hornet.bottom())));
}

void TestMainForm::fonstermenyn()
{
    TMainForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // Three text windows from the file menu give the arrangement entries something to arrange.
    for (int i = 0; i < 3; ++i) f.FileNew1->trigger();
    const QList<QMdiSubWindow *> fonster = f.MDIRam->subWindowList();
    QCOMPARE(fonster.size(), 3);
    const QRect yta = f.MDIRam->viewport()->rect();

    f.findChild<QAction *>("WindowTileHorizontal1")->trigger();
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(fonster[i]->width(), yta.width());
        // Tiling horizontally stacks full-width windows; with a 600 pixel area, the tops fall at
        // 0, 200 and 400.
        QCOMPARE(fonster[i]->y(), yta.height() * i / 3);
    }
    f.findChild<QAction *>("WindowTileVertical1")->trigger();
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(fonster[i]->height(), yta.height());
        // Tiling vertically does the same across the width: each window is full height and starts
        // at width*i/3.
        QCOMPARE(fonster[i]->x(), yta.width() * i / 3);
    }
    f.findChild<QAction *>("WindowCascade1")->trigger();
    QVERIFY(fonster[0]->pos() != fonster[1]->pos());
    f.findChild<QAction *>("WindowMinimizeAll1")->trigger();
    for (QMdiSubWindow *w : fonster) QVERIFY(w->isMinimized());
}

void TestMainForm::textfonster()
{
    TMainForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.FileNew1->trigger();
    f.FileNew1->trigger();
    QStringList rubriker;
    for (QMdiSubWindow *w : f.MDIRam->subWindowList()) rubriker << w->widget()->windowTitle();
    // New windows are numbered in the order they are made.
    QCOMPARE(rubriker, QStringList({"NONAME1", "NONAME2"}));

    const QString fil = inst->katalog(kgExport) + "anteckning.txt";
    QFile ut(fil);
    QVERIFY(ut.open(QIODevice::WriteOnly));
    // Written as UTF-8 with non-ASCII letters, so the comparison also checks how the file is
    // decoded.
    ut.write(QString("Årsbok för 2024\n").toUtf8());
    ut.close();
    TMDIChild *barn = f.OppnaTextfil(fil);
    QCOMPARE(barn->windowTitle(), fil);
    QCOMPARE(barn->Memo1->toPlainText(), QString("Årsbok för 2024\n"));
    // A file that does not exist still gives a window, with empty text.
    QCOMPARE(f.OppnaTextfil(inst->katalog(kgExport) + "finns-inte.txt")->Memo1->toPlainText(), QString());

    const QPointer<TMDIChild> forsta(qobject_cast<TMDIChild *>(f.MDIRam->subWindowList().first()->widget()));
    f.MDIRam->subWindowList().first()->close();
    // Closing the subwindow deletes the child only once deferred deletes are processed. Four
    // windows were opened, so three remain.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(forsta.isNull());
    QCOMPARE(f.MDIRam->subWindowList().size(), 3);
}

void TestMainForm::hjalp_data()
{
    QTest::addColumn<bool>("finns");
    QTest::newRow("help page installed: opened") << true;
    QTest::newRow("no help page: said so") << false;
}

void TestMainForm::hjalp()
{
    QFETCH(bool, finns);
    const QString sida = HamtaKatalog(kgProgram) + "lunavik.html";
    if (finns) {
        QFile f(sida);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<html><body>Hjälp</body></html>");
    }
    // The handler stands in for the desktop and records the URL. It is removed before the
    // assertions, so a failing QCOMPARE cannot leave it installed.
    QDesktopServices::setUrlHandler("file", this, "urlOppnad");
    TMainForm f;
    f.findChild<QAction *>("meOmHelp")->trigger();
    QDesktopServices::unsetUrlHandler("file");
    if (finns) {
        QCOMPARE(oppnadeUrl, QList<QUrl>{QUrl::fromLocalFile(sida)});
        QCOMPARE(logg->rutor.size(), 0);
    } else {
        QCOMPARE(oppnadeUrl.size(), 0);
        QCOMPARE(logg->rutor.size(), 1);
        // With no page, nothing is opened and a single box says so.
        QCOMPARE(logg->rutor[0].text, QString(" Ingen hjälp är installerad."));
    }
}

void TestMainForm::omRutan()
{
    TMainForm f;
    int anrop = 0;
    f.KopplaFormular("TfmOm", [&anrop](int) { ++anrop; });
    f.findChild<QAction *>("meOmLunavik")->trigger();
    QCOMPARE(anrop, 1);

    // A real about form is built directly to check its texts.
    TfmOm om;
    QCOMPARE(om.objectName(), QString("fmOm"));
    QCOMPARE(om.windowTitle(), HamtaText(407) + "  L U N A V I K");
    QCOMPARE(om.lbProdukt->text(), QString("Lunavik 7.0"));
    const QList<QPair<QLabel *, int>> etiketter = {
        {om.lbVersion, 161}, {om.lbBeskrivning, 385}, {om.lbUpphovsratt, 386}, {om.lbLicens, 609},
        {om.lbSupport, 462}, {om.lbTelefon, 511},     {om.lbEpost, 512},       {om.lbWebbplats, 513},
        {om.lbAdress, 514},  {om.lbRattigheter, 669}};
    for (const auto &[etikett, text] : etiketter) QCOMPARE(etikett->text(), HamtaText(text));
}

void TestMainForm::menypanelen()
{
    TMainForm f;
    // isHidden and not isVisible, because the window is never shown and isVisible would be false
    // throughout.
    QVERIFY(!f.pnMeny->isHidden());
    QCOMPARE(f.ToolButton14->toolTip(), QString("Stäng meny"));
    // Each click toggles the panel and swaps the button's tooltip between closing and opening.
    f.ToolButton14->click();
    QVERIFY(f.pnMeny->isHidden());
    QCOMPARE(f.ToolButton14->toolTip(), QString("Öppna meny"));
    f.ToolButton14->click();
    QVERIFY(!f.pnMeny->isHidden());
    QCOMPARE(f.ToolButton14->toolTip(), QString("Stäng meny"));
    QCOMPARE(f.tbStang->toolTip(), HamtaText(22));
    QCOMPARE(f.tbOverlappa->text(), HamtaText(765));
    QCOMPARE(f.tbSidaLodratt->text(), HamtaText(768));
    QCOMPARE(f.tbSidaVagratt->text(), HamtaText(767));
}

void TestMainForm::varjeIkonHamtasEnGang_data()
{
    QTest::addColumn<QStringList>("steg");
    // Steps run after the window is shown: an action name is triggered, "panel" clicks the panel
    // button, and "meny" rebuilds the menus.
    QTest::newRow("the window built") << QStringList{};
    QTest::newRow("two child windows opened") << QStringList{"meTsReg", "mePsReg"};
    QTest::newRow("the menu panel closed and opened") << QStringList{"panel", "panel"};
    QTest::newRow("the menus built again") << QStringList{"meny"};
}

// The style reads an icon's image files on every call: the window asks for
// each icon it shows once, however many nodes, tabs and windows show it.
void TestMainForm::varjeIkonHamtasEnGang()
{
    QFETCH(QStringList, steg);
    const QString stilnamn = QApplication::style()->name();
    // The counting style wraps a style of the same name and keeps a count of requests for each
    // standard pixmap in antal.
    auto *stil = new RaknandeStil(QStyleFactory::create(stilnamn));
    QApplication::setStyle(stil);
    // QApplication takes ownership of the style, so stil is deleted when this guard sets a fresh
    // copy of the first style. The counts are therefore read before the function ends, and later
    // tests do not run under the counting style.
    const auto aterstall = qScopeGuard([&] { QApplication::setStyle(QStyleFactory::create(stilnamn)); });
    {
        TMainForm f;
        f.KopplaBarnfonster("fmRegTs", [] { return Platshallare("Tidskrifter"); });
        f.KopplaBarnfonster("fmRegPs", [] { return Platshallare("Personer"); });
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        for (const QString &s : steg) {
            if (s == "panel")
                f.ToolButton14->click();
            else if (s == "meny")
                f.SkapaMeny();
            else
                f.findChild<QAction *>(s)->trigger();
        }
        QCoreApplication::processEvents();
        // A real icon on the first group shows that the icon was fetched at all, which the exact
        // count below relies on.
        QCOMPARE(f.tvMeny->topLevelItem(0)->icon(0).isNull(), false);
    }
    for (QStyle::StandardPixmap ikon : {QStyle::SP_DirIcon, QStyle::SP_FileIcon, QStyle::SP_ArrowLeft,
                                        QStyle::SP_ArrowRight, QStyle::SP_DialogCloseButton})
        QVERIFY2(stil->antal[ikon] <= 1, qPrintable(QString("icon %1 asked for %2 times").arg(ikon).arg(stil->antal[ikon])));
    QCOMPARE(stil->antal[QStyle::SP_DirIcon], 1);
}

void TestMainForm::statusraden()
{
    TMainForm f;
    // Four panels, read back in the same index order they were written.
    QCOMPARE(f.stBar->findChildren<QLabel *>(Qt::FindDirectChildrenOnly).size(), 4);
    for (int i = 0; i < 4; ++i) f.sattStatustext(i, QString("panel %1").arg(i));
    for (int i = 0; i < 4; ++i) QCOMPARE(f.statustext(i), QString("panel %1").arg(i));
    QCOMPARE(f.windowTitle(), QString("Lunavik 7.0"));
}

void TestMainForm::skarmbild()
{
    TMainForm f;
    f.KopplaBarnfonster("fmRegTs", [] { return Platshallare(HamtaText(31)); });
    // Realistic status texts make the saved image look as the user would see it.
    f.sattStatustext(0, QDate::currentDate().toString("yyyy-MM-dd"));
    f.sattStatustext(2, " 1");
    f.sattStatustext(3, "Bibliotekarie");
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.findChild<QAction *>("meTsReg")->trigger();
    // The Register menu drawn open under its title, as the user sees it.
    QMenu *meny = f.findChild<QMenu *>("meRegister");
    // The point just below the Register title, in the main window's coordinates.
    const QPoint under = f.MainMenu1->mapTo(&f, f.MainMenu1->actionGeometry(meny->menuAction()).bottomLeft());
    meny->popup(f.mapToGlobal(under));
    QVERIFY(QTest::qWaitForWindowExposed(meny));
    QCoreApplication::processEvents();
    // A popup menu is a window of its own, so grabbing the main window does not capture it. It is
    // grabbed separately and painted onto the image at that point.
    QImage bild = f.grab().toImage();
    QVERIFY(!bild.isNull());
    {
        QPainter p(&bild);
        p.drawPixmap(under, meny->grab());
    }
    meny->hide();
    const QString fil = QDir::current().absoluteFilePath("huvudfonster.png");
    // The image is saved in the working directory; on failure the path is printed.
    QVERIFY2(bild.save(fil), qPrintable(fil));
    qInfo("screenshot: %s", qPrintable(fil));
}

// The class is declared with Q_OBJECT in this .cpp file, so moc's output for it has to be included
// here.
QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"

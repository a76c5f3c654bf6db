#include "app/mainform.h"
#include "core/formkit/formstil.h"
#include "core/formkit/funkkomp.h"
#include "core/toolbox/funkts_u.h"
#include "core/settings/deffiler.h"
#include "core/settings/globaler.h"
#include "mail_intranet/tfminetmall.h"
#include "reports/tfmmall.h"
#include "reports/tfmrappmall.h"
#include "reports/tfmskarmmall.h"
#include "reports/tfmutrapport.h"
#include "workflow/tfmbyggacirk.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/testinstallation.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <algorithm>

namespace {

// The checks at one screen size run in a process of their own, started by
// the test on an offscreen screen of that size; this variable holds the size.
const char *const Provskarm = "LUNAVIK_PROVSKARM";

// "form.component": the child window's form, or the window.
QString Namn(const QWidget *w)
{
    const QString namn = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                   : w->objectName();
    const QWidget *form = w->window();
    for (const QWidget *p = w->parentWidget(); p && p != form; p = p->parentWidget()) {
        if (qobject_cast<const QMdiSubWindow *>(p->parentWidget())) return p->objectName() + '.' + namn;
    }
    return form->objectName() + '.' + namn;
}

QString Rektangel(const QRect &r)
{
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// What a clerk works with: buttons, fields, lists and grids, tabs.
bool ArKontroll(const QWidget *w)
{
    if (qobject_cast<const QHeaderView *>(w)) return false;
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
           qobject_cast<const QTextEdit *>(w) || qobject_cast<const QTabBar *>(w);
}

// Empty when the whole of `w` can be brought into view: inside every parent
// up to its window, where a scroll area's viewport lets its content through
// as far as the scroll bars go, and the window inside the screen.
QString Utom(const QWidget *w)
{
    QRect r = w->rect();
    const QWidget *barn = w;
    for (const QWidget *p = w->parentWidget(); p && !barn->isWindow(); barn = p, p = p->parentWidget()) {
        r.translate(barn->pos());
        QRect yta = p->rect();
        auto *rulle = qobject_cast<const QAbstractScrollArea *>(p->parentWidget());
        if (rulle && rulle->viewport() == p) {
            const QScrollBar *h = rulle->horizontalScrollBar();
            const QScrollBar *v = rulle->verticalScrollBar();
            yta.adjust(h->minimum() - h->value(), v->minimum() - v->value(), h->maximum() - h->value(),
                       v->maximum() - v->value());
        }
        if (!yta.contains(r))
            return QString("%1 (%2) is cut by %3 (%4)").arg(Namn(w), Rektangel(r), Namn(p), Rektangel(yta));
        // Scrolled into view, it lies inside the viewport.
        if (rulle && rulle->viewport() == p) r = QRect(QPoint(), r.size()).intersected(p->rect());
    }
    const QWidget *fonster = w->window();
    const QRect skarm = fonster->screen()->availableGeometry();
    if (!skarm.contains(fonster->frameGeometry()))
        return QString("window %1 (%2) is outside the screen (%3)")
            .arg(fonster->objectName(), Rektangel(fonster->frameGeometry()), Rektangel(skarm));
    return {};
}

// The width a label's text takes, its margins and indent included; 0 for a
// label that shows no plain one-line text.
int Etikettbehov(const QLabel *l)
{
    if (l->text().isEmpty() || l->wordWrap() || l->textFormat() == Qt::RichText ||
        (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
        return 0;
    QString text = l->text();
    if (l->buddy()) text.replace(QRegularExpression("&(.)"), "\\1");
    const QFontMetrics fm(l->font());
    int bredast = 0;
    for (const QString &rad : text.split(u'\n')) bredast = std::max(bredast, fm.horizontalAdvance(rad));
    int indrag = l->indent();
    if (indrag < 0) indrag = l->frameWidth() > 0 ? fm.horizontalAdvance(u'x') / 2 : 0;
    return bredast + 2 * l->margin() + indrag;
}

// Captions that do not fit their place: labels and the headings of grids.
void GranskaTexter(const QWidget *w, QStringList &fel)
{
    if (auto *l = qobject_cast<const QLabel *>(w)) {
        const int behov = Etikettbehov(l);
        if (behov > l->contentsRect().width())
            fel << QString("label %1 \"%2\" needs %3 pixels, has %4")
                       .arg(Namn(l), l->text())
                       .arg(behov)
                       .arg(l->contentsRect().width());
    }
    if (auto *flikar = qobject_cast<const QTabBar *>(w)) {
        const QFontMetrics fm(flikar->font());
        const int luft = flikar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, flikar);
        for (int i = 0; i < flikar->count(); ++i) {
            const int behov = fm.horizontalAdvance(QString(flikar->tabText(i)).remove(u'&')) + luft;
            if (flikar->tabRect(i).width() < behov)
                fel << QString("tab %1 of %2 \"%3\" needs %4 pixels, has %5")
                           .arg(i)
                           .arg(Namn(flikar), flikar->tabText(i))
                           .arg(behov)
                           .arg(flikar->tabRect(i).width());
        }
    }
    auto *rubriker = qobject_cast<const QHeaderView *>(w);
    if (!rubriker || rubriker->orientation() != Qt::Horizontal || !rubriker->model()) return;
    const QFontMetrics fm(rubriker->font());
    const int marginal = 2 * rubriker->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, rubriker);
    for (int k = 0; k < rubriker->count(); ++k) {
        if (rubriker->isSectionHidden(k) || rubriker->sectionSize(k) == 0) continue;
        const QString text = rubriker->model()->headerData(k, Qt::Horizontal, Qt::DisplayRole).toString();
        if (text.isEmpty()) continue;
        const int behov = fm.horizontalAdvance(text) + marginal;
        if (behov > rubriker->sectionSize(k))
            fel << QString("heading %1 of %2 \"%3\" needs %4 pixels, has %5")
                       .arg(k)
                       .arg(Namn(rubriker->parentWidget()), text)
                       .arg(behov)
                       .arg(rubriker->sectionSize(k));
    }
}

// A list or grid with rows that shows none of them, and a field-code list
// whose entry is cut.
void GranskaLista(const QWidget *w, QStringList &fel)
{
    auto *vy = qobject_cast<const QAbstractItemView *>(w);
    if (!vy || !vy->model() || vy->model()->rowCount(vy->rootIndex()) == 0) return;
    if (qobject_cast<const QComboBox *>(w->parentWidget()) || w->objectName().startsWith(u"qt_")) return;
    // The register windows are still taller than the small screen's frame,
    // which scrolls them; there their lists give up rows.
    bool iRam = false;
    for (const QWidget *p = w->parentWidget(); p && !iRam; p = p->parentWidget())
        iRam = qobject_cast<const QMdiSubWindow *>(p) != nullptr;
    const int rad = std::max(1, vy->sizeHintForRow(0));
    if (!(iRam && qgetenv(Provskarm) == "1024x768") && vy->viewport()->height() < rad)
        fel << QString("list %1 shows no row: %2 pixels high, a row takes %3")
                   .arg(Namn(w))
                   .arg(vy->viewport()->height())
                   .arg(rad);
    // A row as tall as the marks of a capital Å, Ä or Ö take, centred.
    if (auto *grid = qobject_cast<const QTableView *>(w)) {
        const QFontMetrics fm(grid->font());
        const int over = std::max(0, -fm.boundingRect(QStringLiteral("ÅÄÖ")).top() - fm.ascent());
        const int hojd = grid->verticalHeader()->sectionSize(0);
        if (hojd < fm.height() + 2 * over + 1)
            fel << QString("grid %1 has rows of %2 pixels, Å needs %3").arg(Namn(w)).arg(hojd).arg(fm.height() + 2 * over + 1);
    }
    auto *lista = qobject_cast<const QListWidget *>(w);
    if (!lista || lista->objectName() != u"liFalt") return;
    const QFontMetrics fm(lista->font());
    const int marginal = 2 * (lista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lista) + 1);
    for (int i = 0; i < lista->count(); ++i) {
        const QString text = lista->item(i)->text();
        const int behov = fm.horizontalAdvance(text) + marginal;
        if (behov > lista->viewport()->width()) {
            fel << QString("field list %1 cuts \"%2\": needs %3 pixels, has %4")
                       .arg(Namn(lista), text)
                       .arg(behov)
                       .arg(lista->viewport()->width());
            return;
        }
    }
}

// Buttons that Qt puts into its own widgets (tab scrollers, the tool bar's
// extension, a sub-window's title bar) are not the form's.
bool ArQtsEgen(const QWidget *w)
{
    return w->objectName().startsWith(u"qt_") || qobject_cast<const QTabBar *>(w->parentWidget()) ||
           qobject_cast<const QMdiSubWindow *>(w->parentWidget());
}

// A button that shows nothing, an option without a caption, or an option
// showing the text its mode value has as a text number.
void GranskaKnapp(const QWidget *w, QStringList &fel)
{
    auto *knapp = qobject_cast<const QAbstractButton *>(w);
    if (!knapp || ArQtsEgen(knapp)) return;
    if (knapp->text().trimmed().isEmpty() && knapp->icon().isNull()) {
        fel << QString("button %1 shows neither text nor icon").arg(Namn(knapp));
        return;
    }
    if (!qobject_cast<const QRadioButton *>(knapp) && !qobject_cast<const QCheckBox *>(knapp)) return;
    const QString text = knapp->text().remove(u'&');
    const int lage = HamtaLage(knapp);
    if (lage > 0 && text == HamtaText(lage))
        fel << QString("option %1 shows \"%2\", the text of its mode value %3").arg(Namn(knapp), text).arg(lage);
    // Texts 1-5 caption no option: an option showing one reads a mode value as a text number.
    const int tag = HamtaTag(knapp);
    if (tag >= 1 && tag <= 5 && text == HamtaText(tag))
        fel << QString("option %1 shows \"%2\", the text of its number %3").arg(Namn(knapp), text).arg(tag);
}

// Everything shown in the window now: controls out of reach, tool bars that
// hide buttons, cut captions, read-only fields in the Tab order, buttons
// without caption.
void GranskaSynligt(QWidget *fonster, QStringList &fel)
{
    for (QWidget *w : fonster->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->window() != fonster) continue;
        if (auto *rad = qobject_cast<QToolBar *>(w)) {
            const auto *utokning = rad->findChild<QToolButton *>("qt_toolbar_ext_button", Qt::FindDirectChildrenOnly);
            if (utokning && utokning->isVisible())
                fel << QString("tool bar %1 (%2) hides buttons").arg(Namn(rad), Rektangel(rad->geometry()));
        }
        if (ArKontroll(w) && !(qobject_cast<QToolButton *>(w) && w->objectName() == u"qt_toolbar_ext_button")) {
            const QString utom = Utom(w);
            if (!utom.isEmpty()) fel << utom;
        }
        if (w->property("readOnly").toBool() && (w->focusPolicy() & Qt::TabFocus))
            fel << QString("read-only %1 is in the Tab order").arg(Namn(w));
        GranskaTexter(w, fel);
        GranskaKnapp(w, fel);
        // A gauge shows a run's progress, and is hidden at rest: nothing runs here.
        if (qobject_cast<QProgressBar *>(w)) fel << QString("progress bar %1 is shown at rest").arg(Namn(w));
        GranskaLista(w, fel);
    }
}

// The window as shown, then once more with each page of each tab set in front.
QStringList Granska(QWidget *fonster)
{
    QStringList fel;
    QCoreApplication::processEvents();
    GranskaSynligt(fonster, fel);
    for (QTabWidget *flikar : fonster->findChildren<QTabWidget *>()) {
        if (!flikar->isVisible()) continue;
        const int fore = flikar->currentIndex();
        for (int i = 0; i < flikar->count(); ++i) {
            if (i == fore) continue;
            flikar->setCurrentIndex(i);
            QCoreApplication::processEvents();
            GranskaSynligt(fonster, fel);
        }
        flikar->setCurrentIndex(fore);
    }
    fel.removeDuplicates();
    return fel;
}

// Entries that open no form: quitting, the help page, arranging the windows.
bool OppnarForm(const QAction *a)
{
    static const QStringList inga = {"meAvsluta", "meOmHelp", "WindowCascade1", "WindowTileHorizontal1",
                                     "WindowTileVertical1", "WindowMinimizeAll1"};
    return !inga.contains(a->objectName());
}

QWidget *NyttBarn(const TMainForm &f, int fore)
{
    const QList<QMdiSubWindow *> barn = f.MDIRam->subWindowList();
    return barn.size() > fore ? barn.last()->widget() : nullptr;
}

// Opens the entry's form through the main window and hands it to `granska`:
// a child window in the frame, or every modal form that the entry runs.
void OppnaPost(TMainForm &f, const QString &post, const std::function<void(QWidget *)> &granska)
{
    SattDialogKorare([&granska](QDialog &d) {
        d.show();
        if (!QTest::qWaitForWindowExposed(&d)) qWarning("%s was not shown", qPrintable(d.objectName()));
        granska(&d);
        d.hide();
        return int(QDialog::Rejected);
    });
    const int fore = int(f.MDIRam->subWindowList().size());
    if (post == u"FileNew1")
        f.FileNew1->trigger();
    else
        f.findChild<QAction *>(post)->trigger();
    SattDialogKorare({});
    if (QWidget *barn = NyttBarn(f, fore)) granska(barn);
}

QString Storlek(const QSize &s)
{
    return QString("%1x%2").arg(s.width()).arg(s.height());
}

}  // namespace

// ---- At one screen size, in its own process

class TestSkarm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void formular_data();
    void formular();
    void skarmbilder_data();
    void skarmbilder();
    void redigerare_data();
    void redigerare();

private:
    std::unique_ptr<TestInstallation> inst;
    std::unique_ptr<MeddelandeLogg> logg;
};

void TestSkarm::initTestCase()
{
    QCOMPARE(Storlek(QGuiApplication::primaryScreen()->geometry().size()), QString::fromLatin1(qgetenv(Provskarm)));
}

void TestSkarm::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    logg = std::make_unique<MeddelandeLogg>();
    // Two journals, so that the lists and tabs have rows to show.
    LaggTill(tbTsReg, {"1", "Acta Botanica", "4", "12", "2", "1"});
    LaggTill(tbTsReg, {"2", "Byggnadskonst", "1", "6", "1", "1"});
}

void TestSkarm::cleanup()
{
    SattDialogKorare({});
    logg.reset();
    inst.reset();
}

// Every entry of the menus (and the text window of Ctrl+N) that opens a
// form: the forms come as they are connected to the main window.
void TestSkarm::formular_data()
{
    QTest::addColumn<QString>("post");
    TestInstallation tillfallig;
    MeddelandeLogg tyst;
    TMainForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QList<QAction *> poster = Menyposter(f.MainMenu1->actions());
    poster << f.FileNew1;
    for (QAction *a : std::as_const(poster)) {
        if (!OppnarForm(a)) continue;
        bool oppnad = false;
        OppnaPost(f, a->objectName(), [&oppnad](QWidget *) { oppnad = true; });
        if (oppnad) QTest::newRow(qPrintable(a->objectName())) << a->objectName();
        for (QMdiSubWindow *barn : f.MDIRam->subWindowList()) barn->close();
    }
}

void TestSkarm::formular()
{
    QFETCH(QString, post);
    TMainForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QStringList fel;
    int granskade = 0;
    OppnaPost(f, post, [&](QWidget *form) {
        ++granskade;
        fel << Granska(form->window());
    });
    QVERIFY(granskade > 0);
    // On the large screen a child window lies whole inside its frame.
    const QRect ram(QPoint(), f.MDIRam->viewport()->size());
    if (qgetenv(Provskarm) == "1280x1024") {
        for (QMdiSubWindow *barn : f.MDIRam->subWindowList())
            if (!ram.contains(barn->geometry()))
                fel << QString("child window %1 (%2) is larger than its frame (%3)")
                           .arg(barn->widget()->objectName(), Rektangel(barn->geometry()), Rektangel(ram));
    }
    fel.removeDuplicates();
    for (const QString &rad : std::as_const(fel)) qWarning("%s", qPrintable(rad));
    QVERIFY2(fel.isEmpty(), qPrintable(QString("%1 faults, listed above").arg(fel.size())));
}

void TestSkarm::skarmbilder_data()
{
    QTest::addColumn<QString>("post");
    QTest::addColumn<QString>("fil");
    QTest::newRow("journal register") << "meTsReg" << "tidskriftsregister";
    QTest::newRow("arrival window") << "meAnkomst" << "ankomstregistrering";
}

void TestSkarm::skarmbilder()
{
    QFETCH(QString, post);
    QFETCH(QString, fil);
    TMainForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.findChild<QAction *>(post)->trigger();
    QCOMPARE(f.MDIRam->subWindowList().size(), 1);
    QCoreApplication::processEvents();
    const QString namn = QDir::current().absoluteFilePath(
        QString("%1-%2.png").arg(fil, QString::fromLatin1(qgetenv(Provskarm))));
    QVERIFY2(f.grab().save(namn), qPrintable(namn));
    qInfo("screenshot: %s", qPrintable(namn));
}

void TestSkarm::redigerare_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("claim-letter template editor") << "TfmReklMall";
    QTest::newRow("circulation-list template editor") << "TfmCirkMall";
    QTest::newRow("demand-letter template editor") << "TfmKravMall";
    QTest::newRow("intranet template editor") << "TfmInetMall";
    QTest::newRow("screen-template editor") << "TfmSkarmMall";
    QTest::newRow("report designer") << "TfmRappMall";
    QTest::newRow("report runner") << "TfmUtRapport";
    QTest::newRow("circulation-list editor") << "TfmByggaCirk";
}

// The editors that a list or a register opens, over the main window as they
// open there: wholly on the screen, every control within reach, no code cut.
void TestSkarm::redigerare()
{
    QFETCH(QString, form);
    TMainForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    BasTop = f.y() + (f.height() - 480) / 2;
    BasLeft = f.x() + (f.width() - 640) / 2;
    std::unique_ptr<QWidget> w;
    if (form == u"TfmReklMall") w = std::make_unique<TfmReklMall>(&f);
    if (form == u"TfmCirkMall") w = std::make_unique<TfmCirkMall>(&f);
    if (form == u"TfmKravMall") w = std::make_unique<TfmKravMall>(&f);
    if (form == u"TfmInetMall") w = std::make_unique<TfmInetMall>(&f);
    if (form == u"TfmSkarmMall") w = std::make_unique<TfmSkarmMall>(&f);
    if (form == u"TfmRappMall") w = std::make_unique<TfmRappMall>(&f);
    if (form == u"TfmUtRapport") w = std::make_unique<TfmUtRapport>(&f);
    if (form == u"TfmByggaCirk") w = std::make_unique<TfmByggaCirk>(&f);
    QVERIFY(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QStringList fel = Granska(w.get());
    for (const QString &rad : fel) qWarning("%s", qPrintable(rad));
    QVERIFY2(fel.isEmpty(), qPrintable(QString("%1 faults, listed above").arg(fel.size())));
}

// ---- The test proper

class TestFonsterpassning : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void skarmstorlekar_data();
    void skarmstorlekar();
    void skrivskyddadeFalt_data();
    void skrivskyddadeFalt();
    void bildtexter_data();
    void bildtexter();
    void skarmmallensTommaRubriker();
    void kapadRubrikVisasSomTips();
    void jamforelsevardenRymmerEttVarde();

private:
    std::unique_ptr<TestInstallation> inst;
    std::unique_ptr<MeddelandeLogg> logg;
};

void TestFonsterpassning::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    logg = std::make_unique<MeddelandeLogg>();
}

void TestFonsterpassning::cleanup()
{
    logg.reset();
    inst.reset();
}

void TestFonsterpassning::skarmstorlekar_data()
{
    QTest::addColumn<QSize>("skarm");
    QTest::newRow("1280x1024") << QSize(1280, 1024);
    QTest::newRow("1024x768") << QSize(1024, 768);
}

// Every form that the menus open, at this screen size: every control can be
// reached, no tool bar hides a button, no caption is cut, no read-only field
// is a Tab stop; screenshots of the journal register and the arrival window.
void TestFonsterpassning::skarmstorlekar()
{
    QFETCH(QSize, skarm);
    QTemporaryDir katalog;
    QVERIFY(katalog.isValid());
    const QString konfig = katalog.filePath("skarm.json");
    QFile ut(konfig);
    QVERIFY(ut.open(QIODevice::WriteOnly));
    ut.write(QString(R"({"screens": [{"name": "prov", "x": 0, "y": 0, "width": %1, "height": %2,)"
                     R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1.0}]})")
                 .arg(skarm.width())
                 .arg(skarm.height())
                 .toUtf8());
    ut.close();

    QProcess prov;
    QProcessEnvironment miljo = QProcessEnvironment::systemEnvironment();
    miljo.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + konfig);
    miljo.insert(Provskarm, Storlek(skarm));
    prov.setProcessEnvironment(miljo);
    prov.setProcessChannelMode(QProcess::MergedChannels);
    prov.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(prov.waitForStarted());
    QVERIFY(prov.waitForFinished(5 * 60 * 1000));
    const QStringList utskrift = QString::fromUtf8(prov.readAll()).split(u'\n');
    const bool godkand = prov.exitStatus() == QProcess::NormalExit && prov.exitCode() == 0;
    for (const QString &rad : utskrift) {
        if (rad.contains("screenshot:"))
            qInfo("%s", qPrintable(rad.mid(rad.indexOf("screenshot:"))));
        else if (!godkand && !rad.startsWith("PASS") && !rad.contains("propagateSizeHints"))
            qInfo("%s", qPrintable(rad));
    }
    QVERIFY2(godkand, qPrintable(QString("at %1, the faults listed above").arg(Storlek(skarm))));
}

void TestFonsterpassning::skrivskyddadeFalt_data()
{
    QTest::addColumn<QString>("post");
    QTest::addColumn<QStringList>("falt");
    QTest::newRow("journal register: the counts") << "meTsReg" << QStringList{"Edit31", "Edit32", "Edit33"};
    QTest::newRow("arrival window: the journal's fields and the counts")
        << "meAnkomst" << QStringList{"Edit1", "Edit2", "Edit3", "Edit31", "Edit32", "Edit33"};
}

// Tab passes the read-only fields by; a click puts the focus in one, so its
// text can be selected and copied.
void TestFonsterpassning::skrivskyddadeFalt()
{
    QFETCH(QString, post);
    QFETCH(QStringList, falt);
    LaggTill(tbTsReg, {"1", "Acta Botanica", "4", "12", "2", "1"});
    TMainForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.findChild<QAction *>(post)->trigger();
    QWidget *form = f.MDIRam->activeSubWindow()->widget();
    QStringList stopp;
    for (QWidget *w = form->nextInFocusChain(); w != form; w = w->nextInFocusChain()) {
        if (form->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            stopp << w->objectName();
    }
    QVERIFY(!stopp.isEmpty());
    for (const QString &namn : falt) {
        auto *edit = form->findChild<QLineEdit *>(namn);
        QVERIFY2(edit && edit->isVisible() && edit->isReadOnly(), qPrintable(namn));
        QVERIFY2(!stopp.contains(namn), qPrintable(namn + " is a Tab stop: " + stopp.join(' ')));
        QTest::mouseClick(edit, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), edit);
        edit->selectAll();
        edit->copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), edit->text());
    }
    QCOMPARE(form->findChild<QLineEdit *>("Edit2")->text(), QString("Acta Botanica"));
}

// "name=text number" for each captioned component the row checks.
using Bildtexter = QStringList;

void TestFonsterpassning::bildtexter_data()
{
    QTest::addColumn<QString>("post");
    QTest::addColumn<Bildtexter>("texter");
    QTest::newRow("demand letters: selection and scope")
        << "meKrav" << Bildtexter{"rbForFallna=662", "rbUppRepatKrav=663", "rbSamtliga=666", "rbEnstaka=530"};
    QTest::newRow("journals per department: the department label")
        << "meUtsTsAvd" << Bildtexter{"lbAvd=62", "lbProcent=447"};
    QTest::newRow("person list: selection and e-mail")
        << "meUtPs" << Bildtexter{"rbPerson=16", "rbAvd=119", "cbEpost=57", "lbText=417"};
    QTest::newRow("loaned journals: buttons and selection")
        << "meUtlTs"
        << Bildtexter{"bnMer=20", "bnSkrivUt=114", "bnAvsluta=131", "rbAllaLan=645", "rbForFallna=662",
                      "rbKrav=647", "rbVanteLista=646"};
    QTest::newRow("persons on leave: tool buttons")
        << "meTjanstLediga" << Bildtexter{"bnVisaPerson=16", "bnSkrivUt=114", "bnAvsluta=131"};
    QTest::newRow("arrival statistics: tool buttons and help")
        << "meStatAnKom" << Bildtexter{"bnBerakna=20", "bnSkrivUt=114", "bnHelp=141", "bnAvsluta=131"};
    QTest::newRow("web statistics: tool buttons and help")
        << "meWebStat" << Bildtexter{"bnBerakna=20", "bnSkrivUt=114", "bnHelp=141", "bnAvsluta=131"};
    QTest::newRow("report designer: the registers")
        << "TfmRappMall" << Bildtexter{"rbTs=31", "rbPs=32", "rbLv=33", "rbGa=468", "rbAm=680"};
    QTest::newRow("report runner: the or/and pairs") << "TfmUtRapport" << Bildtexter{};
}

// The captions are the numbered texts the components carry; no button shows
// nothing and no option shows the text of its mode value.
void TestFonsterpassning::bildtexter()
{
    QFETCH(QString, post);
    QFETCH(Bildtexter, texter);
    const auto granska = [&](QWidget *form) {
        for (const QString &par : texter) {
            const QString namn = par.section(u'=', 0, 0);
            const QString text = HamtaText(par.section(u'=', 1).toInt());
            QWidget *w = form->findChild<QWidget *>(namn);
            QVERIFY2(w, qPrintable(namn));
            QString visad;
            if (auto *knapp = qobject_cast<QAbstractButton *>(w)) visad = knapp->text();
            if (auto *etikett = qobject_cast<QLabel *>(w)) visad = etikett->text();
            visad.remove(u'&');
            // A register's name is cut to its column in the report list.
            QVERIFY2(visad == text || (visad.size() >= 16 && text.startsWith(visad)),
                     qPrintable(QString("%1 shows \"%2\", not \"%3\"").arg(namn, visad, text)));
        }
        QStringList fel;
        for (QAbstractButton *b : form->findChildren<QAbstractButton *>())
            if (b->isVisibleTo(form)) GranskaKnapp(b, fel);
        QVERIFY2(fel.isEmpty(), qPrintable(fel.join(u'\n')));
    };
    if (post.startsWith(u"Tfm")) {
        std::unique_ptr<QWidget> form;
        if (post == u"TfmRappMall")
            form = std::make_unique<TfmRappMall>();
        else
            form = std::make_unique<TfmUtRapport>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        granska(form.get());
        return;
    }
    TMainForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    int granskade = 0;
    OppnaPost(f, post, [&](QWidget *form) {
        ++granskade;
        granska(form);
    });
    QVERIFY(granskade > 0);
}

// In the screen-template editor no caption editor without a caption lies over a field.
void TestFonsterpassning::skarmmallensTommaRubriker()
{
    TMainForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QStringList fel;
    int granskade = 0;
    OppnaPost(f, "meSkarmMall", [&](QWidget *form) {
        ++granskade;
        for (const QLineEdit *e : form->findChildren<QLineEdit *>()) {
            if (!e->objectName().startsWith(u"Edit") || !e->text().trimmed().isEmpty() || !e->isVisible()) continue;
            for (const QLabel *ruta : form->findChildren<QLabel *>()) {
                if (!ruta->objectName().startsWith(u"Panel") || !ruta->isVisible()) continue;
                if (ruta->parentWidget() != e->parentWidget() || !ruta->geometry().intersects(e->geometry())) continue;
                // Siblings stack in the order of their parent's children.
                if (e->parentWidget()->children().indexOf(const_cast<QLineEdit *>(e)) >
                    ruta->parentWidget()->children().indexOf(const_cast<QLabel *>(ruta)))
                    fel << QString("empty %1 lies over %2").arg(e->objectName(), ruta->objectName());
            }
        }
    });
    QCOMPARE(granskade, 1);
    QVERIFY2(fel.isEmpty(), qPrintable(fel.join(u'\n')));
}

// A template caption longer than its label shows whole as the label's hint;
// one that fits has none.
void TestFonsterpassning::kapadRubrikVisasSomTips()
{
    TSkarmmall mall;
    QVERIFY(LasSkrivSkarmmall(lsLas, tbTsReg, 1, mall));
    int lang = 0, kort = 0;
    for (int k = 1; k <= 40 && (!lang || !kort); ++k) {
        if (mall.Etikett[k].Synlig != 1 || mall.Etikett[k].Text.trimmed().isEmpty()) continue;
        (lang ? kort : lang) = k;
    }
    QVERIFY(lang && kort);
    const QString text = "Institution/avdelning (ämnesområde)";
    mall.Etikett[lang].Text = text;
    mall.Etikett[kort].Text = "Id";
    QVERIFY(LasSkrivSkarmmall(lsSkriv, tbTsReg, 1, mall));
    TMainForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.findChild<QAction *>("meTsReg")->trigger();
    QWidget *form = f.MDIRam->activeSubWindow()->widget();
    auto *kapad = form->findChild<QLabel *>("Label" + QString::number(lang));
    auto *hel = form->findChild<QLabel *>("Label" + QString::number(kort));
    QVERIFY(kapad && hel);
    QVERIFY2(kapad->fontMetrics().horizontalAdvance(text) > kapad->contentsRect().width(), "the caption fits");
    QCOMPARE(kapad->text(), text);
    QCOMPARE(kapad->toolTip(), text);
    QCOMPARE(hel->toolTip(), QString());
}

// Extra funktioner's comparison values have room for twenty characters.
void TestFonsterpassning::jamforelsevardenRymmerEttVarde()
{
    TMainForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QStringList fel;
    int granskade = 0;
    OppnaPost(f, "meExtra", [&](QWidget *form) {
        ++granskade;
        for (const char *namn : {"edTsVarde", "edAmVarde", "edTsBestVarde"}) {
            auto *varde = form->findChild<QLineEdit *>(namn);
            if (!varde) {
                fel << QString("no %1").arg(namn);
                continue;
            }
            const int behov = varde->fontMetrics().horizontalAdvance(QString(20, u'0'));
            if (varde->width() < behov) fel << QString("%1 is %2 pixels wide, needs %3").arg(namn).arg(varde->width()).arg(behov);
        }
    });
    QCOMPARE(granskade, 1);
    QVERIFY2(fel.isEmpty(), qPrintable(fel.join(u'\n')));
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    if (qEnvironmentVariableIsSet(Provskarm)) {
        TestSkarm prov;
        return QTest::qExec(&prov, argc, argv);
    }
    TestFonsterpassning test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fonsterpassning.moc"

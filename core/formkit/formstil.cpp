/*
 * Gives forms their numbered texts and their place on the screen, and creates common controls.
 * Components carry a text number in the dynamic property "Tag". SattFormtexter walks a form's
 * children and sets each caption by its type, while FoljSkrivskydd attaches a shared event filter
 * that keeps read-only fields out of the Tab order. AnpassaForm scales, colours and places a form
 * and installs a second shared filter, which calls HallPaSkarmen on show and resize; KorDialog
 * installs that filter too and runs every modal dialog through a replaceable runner. Both filters
 * belong to the application object and are made again if destroyed.
 */
#include "core/formkit/formstil.h"

#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/funkts_u.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QFileInfo>
#include <QUrl>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTabWidget>
#include <QToolBar>
#include <QBoxLayout>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFileDialog>
#include <QDateTime>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

// A null component, or one without the property, reads as 0 because an invalid QVariant converts
// to 0.
int HamtaTag(const QObject *komponent)
{
    return komponent ? komponent->property("Tag").toInt() : 0;
}

// The component must not be null.
void SattTag(QObject *komponent, int tag)
{
    komponent->setProperty("Tag", tag);
}

int HamtaLage(const QObject *komponent)
{
    return komponent ? komponent->property("Lage").toInt() : 0;
}

void SattLage(QObject *komponent, int lage)
{
    komponent->setProperty("Lage", lage);
}

namespace {

// Numbers from 6 up are used as they stand, while smaller ones are shifted by 751, so tag 2 reads
// text 753.
QString Tips(int t)
{
    return HamtaText(t >= 6 ? t : t + 751);
}

// Rows as tall as the grids of the design, or taller where the font needs
// it: a capital's ring or dots lie above the letter's height.
void SattRadhojd(QTableView *grid)
{
    // The base row height is 16 pixels, or 20 when the display is scaled up.
    const int bas = Skalfaktor > 1.0 ? 20 : 16;
    const QFontMetrics fm(grid->font());
    // The text is centred in its row: the marks above the font's ascent
    // need as much room below it, and the grid line takes one pixel.
    const int over = std::max(0, -fm.boundingRect(QStringLiteral("ÅÄÖÉ")).top() - fm.ascent());
    // Example: if the accented capitals rise 14 pixels above the baseline and the ascent is 12,
    // over is 2, so a font 15 pixels high needs 15 + 4 + 1 = 20.
    const int behov = fm.height() + 2 * over + 1;
    grid->verticalHeader()->setDefaultSectionSize(std::max(bas, behov));
}

// Sets one component's text from its Tag, according to its type. The order of casts matters:
// QToolButton is tested before QAbstractButton, of which it is a kind, and the catch-all QWidget
// comes last.
void SattKomponenttext(QObject *k)
{
    const int t = HamtaTag(k);
    // A grid needs no Tag, so its row height is set whatever number it carries.
    if (auto *grid = qobject_cast<QTableView *>(k)) {
        SattRadhojd(grid);
        return;
    }
    // Zero or negative means no text to set.
    if (t <= 0) return;
    if (auto *verktyg = qobject_cast<QToolButton *>(k)) {
        verktyg->setToolTip(Tips(t));
        verktyg->setStatusTip(Tips(t));
        // A bare button with no picture shows its hint, or it would show nothing.
        if (!verktyg->defaultAction() && verktyg->text().isEmpty() && verktyg->icon().isNull())
            verktyg->setText(Tips(t));
    } else if (auto *action = qobject_cast<QAction *>(k)) {
        // With tag 6 or more the action shows that text; with a smaller number n it shows the
        // txMall text followed by n, so tag 3 shows that text and " 3".
        action->setText(t >= 6 ? HamtaText(t) : HamtaText(txMall) + ' ' + QString::number(t));
    } else if (auto *etikett = qobject_cast<QLabel *>(k)) {
        etikett->setText(HamtaText(t));
    } else if (auto *kombo = qobject_cast<QComboBox *>(k)) {
        // A combo box only gets the text as its tooltip, and its items are left as they are.
        kombo->setToolTip(HamtaText(t));
    } else if (auto *knapp = qobject_cast<QAbstractButton *>(k)) {
        knapp->setText(HamtaText(t));
    } else if (auto *grupp = qobject_cast<QGroupBox *>(k)) {
        grupp->setTitle(HamtaText(t));
    } else if (auto *meny = qobject_cast<QMenu *>(k)) {
        meny->setTitle(HamtaText(t));
    } else if (auto *sida = qobject_cast<QWidget *>(k)) {
        // A tab page takes its tab's caption from its number.
        if (auto *flikar = qobject_cast<QTabWidget *>(sida->parentWidget() ? sida->parentWidget()->parentWidget() : nullptr)) {
            // QTabWidget keeps its pages in an inner stack, so a page's grandparent is the tab
            // widget. indexOf gives -1 for any other widget found there, and that widget is
            // skipped.
            const int i = flikar->indexOf(sida);
            if (i >= 0) flikar->setTabText(i, HamtaText(t));
        }
    }
}

// Keeps a read-only field out of the Tab order, now and whenever it changes.
class TSkrivskyddsvakt : public QObject {
public:
    using QObject::QObject;

    // A change of readOnly runs FoljSkrivskydd again. Returning false lets the event still reach
    // the field.
    bool eventFilter(QObject *objekt, QEvent *e) override
    {
        if (e->type() == QEvent::ReadOnlyChange) FoljSkrivskydd(static_cast<QWidget *>(objekt));
        return false;
    }
};

// The focus policy a read-only field had before, given back when it is editable again.
const char *const TabbFokus = "TabbFokus";

// One filter serves every field and is parented to the application. The QPointer turns null if the
// filter is deleted, and the next call makes a new one.
TSkrivskyddsvakt *Skrivskyddsvakt()
{
    static QPointer<TSkrivskyddsvakt> vakt;
    if (!vakt) vakt = new TSkrivskyddsvakt(QCoreApplication::instance());
    return vakt;
}

// True for a widget whose class declares a readOnly property, as QLineEdit and QPlainTextEdit do;
// a QCheckBox has none and is skipped.
bool HarSkrivskydd(const QObject *k)
{
    return k->isWidgetType() && k->metaObject()->indexOfProperty("readOnly") >= 0;
}

}  // namespace

void FoljSkrivskydd(QWidget *falt)
{
    if (!falt || !HarSkrivskydd(falt)) return;
    // Installed once: installing it again only moves it to the front.
    falt->installEventFilter(Skrivskyddsvakt());
    // TabbFokus is set only while the field is read-only. A second read-only pass therefore does
    // not overwrite the saved policy with ClickFocus.
    const QVariant forra = falt->property(TabbFokus);
    if (falt->property("readOnly").toBool()) {
        if (!forra.isValid()) {
            falt->setProperty(TabbFokus, int(falt->focusPolicy()));
            falt->setFocusPolicy(Qt::ClickFocus);
        }
    } else if (forra.isValid()) {
        falt->setFocusPolicy(Qt::FocusPolicy(forra.toInt()));
        // Cleared, so the next switch to read-only saves the policy afresh.
        falt->setProperty(TabbFokus, QVariant());
    }
}

// The form's own Tag becomes its window title. findChildren searches the whole tree, so nested
// components are covered too.
void SattFormtexter(QWidget *form)
{
    if (!form) return;
    if (HamtaTag(form) > 0) form->setWindowTitle(HamtaText(HamtaTag(form)));
    const QList<QObject *> komponenter = form->findChildren<QObject *>();
    for (QObject *k : komponenter) {
        SattKomponenttext(k);
        if (HarSkrivskydd(k)) FoljSkrivskydd(static_cast<QWidget *>(k));
    }
}

namespace {

// A dialog keeps its fixed place when it fits there; otherwise it moves, and
// if need be shrinks as far as its minimum size allows, so that all of it
// lies on the screen.
class TSkarmvakt : public QObject {
public:
    using QObject::QObject;

    // Only visible windows are checked, not child widgets that might carry the filter. Returning
    // false lets the event go on.
    bool eventFilter(QObject *objekt, QEvent *e) override
    {
        // A form that grows while it shows (its lists filled) is kept on the screen too.
        const bool visas = e->type() == QEvent::Show || e->type() == QEvent::Resize;
        if (visas && objekt->isWidgetType()) {
            auto *w = static_cast<QWidget *>(objekt);
            if (w->isWindow() && w->isVisible()) HallPaSkarmen(w);
        }
        return false;
    }
};

TSkarmvakt *Skarmvakt()
{
    static QPointer<TSkarmvakt> vakt;
    if (!vakt) vakt = new TSkarmvakt(QCoreApplication::instance());
    return vakt;
}

}  // namespace

// Uses the screen under the frame's centre, or the window's own screen when that centre lies on
// none.
void HallPaSkarmen(QWidget *fonster)
{
    QScreen *skarm = QGuiApplication::screenAt(fonster->frameGeometry().center());
    if (!skarm) skarm = fonster->screen();
    if (!skarm) return;
    const QRect yta = skarm->availableGeometry();
    QRect ram = fonster->frameGeometry();
    // The frame's extra width and height (title bar and borders) over the client size.
    const int kantX = ram.width() - fonster->width(), kantY = ram.height() - fonster->height();
    if (ram.width() > yta.width() || ram.height() > yta.height()) {
        // Shrinks the client so that the whole frame fits; resize keeps the minimum size, so the
        // frame may stay too large. Example: area 1000 high, frame adds 30, client 1100 high,
        // resized to 970.
        fonster->resize(std::min(fonster->width(), yta.width() - kantX), std::min(fonster->height(), yta.height() - kantY));
        ram = fonster->frameGeometry();
    }
    // The right edge is pulled in first, then the left edge wins if the frame is still wider than
    // the area, so the top-left corner stays visible. Example: area 0..1920, frame 600 wide at x
    // 1500, new x min(1500, 1320) = 1320.
    const int x = std::max(yta.left(), std::min(ram.x(), yta.x() + yta.width() - ram.width()));
    const int y = std::max(yta.top(), std::min(ram.y(), yta.y() + yta.height() - ram.height()));
    if (x != ram.x() || y != ram.y()) fonster->move(x, y);
}

// The filter goes on first. The resize below does not trigger it, because the form is not yet
// visible.
void AnpassaForm(QWidget *form)
{
    if (!form) return;
    form->installEventFilter(Skarmvakt());
    // Example: 400×300 at a scale of 1.25 becomes 500×375.
    form->resize(int(std::lround(form->width() * Skalfaktor)), int(std::lround(form->height() * Skalfaktor)));
    if (Skalfaktor <= 1.0) {
        form->move(BasLeft + 4, BasTop + 55);
    } else {
        // Scaled forms get their offset divided down, so BasLeft 100 at 1.5 gives 104 / 1.8 ≈ 58.
        // This is then overridden by centring when the form has a screen.
        form->move(int(std::lround((BasLeft + 4) / (0.3 + Skalfaktor))),
                   int(std::lround((BasTop + 55) / (0.1 + Skalfaktor))));
        if (QScreen *s = form->screen()) {
            const QRect r = s->availableGeometry();
            form->move(r.center() - QPoint(form->width() / 2, form->height() / 2));
        }
    }
    QPalette pal = form->palette();
    pal.setColor(QPalette::Window, FormFarg);
    form->setPalette(pal);
    // Without auto-fill, a form that is not a window would not paint its palette's Window colour.
    form->setAutoFillBackground(true);
    // Push and tool buttons alike, so that a tool bar's row of buttons stays compact.
    QFont knappfont("Microsoft Sans Serif", 8);
    // Only buttons that exist now get the font; ones added later keep their own.
    for (QPushButton *b : form->findChildren<QPushButton *>()) b->setFont(knappfont);
    for (QToolButton *b : form->findChildren<QToolButton *>()) b->setFont(knappfont);
}

// The text is not set here; it comes from the Tag when SattFormtexter goes over the form. The
// owner takes ownership as Qt parent.
QLabel *SkapaEtikett(QWidget *agare, const char *namn, int tag)
{
    auto *l = new QLabel(agare);
    l->setObjectName(namn);
    SattTag(l, tag);
    return l;
}

QPushButton *SkapaKnapp(QWidget *agare, const char *namn, int tag)
{
    auto *b = new QPushButton(agare);
    b->setObjectName(namn);
    SattTag(b, tag);
    return b;
}

QRadioButton *SkapaRadioknapp(QWidget *agare, const char *namn, int tag)
{
    auto *b = new QRadioButton(agare);
    b->setObjectName(namn);
    SattTag(b, tag);
    return b;
}

// The action is added to the form so that its shortcuts work there. The form is its parent and
// owns it.
QAction *SkapaAction(QWidget *form, const char *namn, int tag, const QList<QKeySequence> &tangenter,
                     Qt::ShortcutContext sammanhang)
{
    auto *a = new QAction(form);
    a->setObjectName(namn);
    a->setShortcuts(tangenter);
    a->setShortcutContext(sammanhang);
    SattTag(a, tag);
    form->addAction(a);
    return a;
}

// With an action the button takes the action's text number too, so SattKomponenttext also gives it
// its hint.
QToolButton *SkapaVerktygsknapp(QWidget *agare, const char *namn, QAction *action, bool fokus)
{
    auto *b = new QToolButton(agare);
    b->setObjectName(namn);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (action) {
        b->setDefaultAction(action);
        SattTag(b, HamtaTag(action));
    }
    if (!fokus) b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// QFontInfo reports the font actually matched, not the one asked for. When that is not of fixed
// pitch, the system's fixed font is used instead.
QFont Fastbreddsfont()
{
    QFont fast(QStringLiteral("Courier New"));
    fast.setStyleHint(QFont::TypeWriter);
    fast.setFixedPitch(true);
    if (!QFontInfo(fast).fixedPitch()) fast = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    return fast;
}

// The filter text alternates a description and a pattern, split by '|'. Only the descriptions are
// kept, since each carries its pattern in brackets, which QFileDialog reads. "Textfiler
// (*.txt)|*.txt|Alla (*.*)|*.*" gives two filters, and an unpaired last part is dropped.
QString ValjOppnaFil(QWidget *form, int filtertext)
{
    const QStringList delar = HamtaText(filtertext).split(u'|');
    QStringList filter;
    for (int i = 0; i + 1 < delar.size(); i += 2) filter << delar.at(i);
    QFileDialog dialog(form, HamtaText(445), HamtaKatalog(kgExport));
    dialog.setObjectName("OpenDialog1");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filter);
    if (KorDialog(dialog) != QDialog::Accepted) return {};
    // Empty when the dialog is cancelled or nothing is selected.
    return dialog.selectedFiles().value(0);
}

bool ImporteraText(QWidget *form, QPlainTextEdit *memo, int filtertext)
{
    const QString fil = ValjOppnaFil(form, filtertext);
    if (fil.isEmpty()) return false;
    bool ok = false;
    const QStringList rader = LasAnsiRader(fil, &ok);
    if (!ok) {
        VisaIOFel(lsLas, fil);
        return false;
    }
    // The memo is replaced only after a successful read.
    memo->setPlainText(rader.join(u'\n'));
    return true;
}

// Each changed line is selected from the block's start to its end, and the insert replaces it. The
// caret position is read before the edit and then limited to the new line's end. Example: caret at
// 50, line starting at 40 shortened to 6 characters, caret set to 46.
bool KortaMemorader(QPlainTextEdit *memo, int rader, const std::function<bool(QString &)> &korta)
{
    bool andrad = false;
    QTextBlock block = memo->document()->firstBlock();
    for (int i = 0; i < rader && block.isValid(); ++i, block = block.next()) {
        QString rad = block.text();
        if (!korta(rad)) continue;
        const int caret = memo->textCursor().position();
        QTextCursor c(block);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        c.insertText(rad);
        QTextCursor ny = memo->textCursor();
        ny.setPosition(qMin(caret, block.position() + int(rad.size())));
        memo->setTextCursor(ny);
        andrad = true;
    }
    return andrad;
}

// The names are built from namn, so "Sok" gives acSok and bnSok. The button takes no focus.
QToolButton *LaggTillAtgard(QWidget *form, QBoxLayout *rad, QAction *&action, const char *namn, int tag,
                            const char *tangent)
{
    const QByteArray acNamn = QByteArray("ac") + namn, bnNamn = QByteArray("bn") + namn;
    action = SkapaAction(form, acNamn.constData(), tag, {QKeySequence(tangent)}, Qt::WindowShortcut);
    QToolButton *b = SkapaVerktygsknapp(form, bnNamn.constData(), action);
    rad->addWidget(b);
    return b;
}

// The text is set at once, so the Tag only adds a hint: SattKomponenttext replaces a tool button's
// text only when it is empty.
QToolButton *LaggTillVerktygsknapp(QWidget *agare, QBoxLayout *rad, const char *namn, int tag)
{
    QToolButton *b = SkapaVerktygsknapp(agare, namn, nullptr);
    SattTag(b, tag);
    b->setText(HamtaText(tag));
    rad->addWidget(b);
    return b;
}

// The entry has no text until SattFormtexter reads its Tag.
QAction *SkapaMenypost(QMenu *meny, const QString &namn, int tag)
{
    QAction *a = meny->addAction(QString());
    a->setObjectName(namn);
    SattTag(a, tag);
    return a;
}

// The stretch pushes the buttons to the right. Without setAutoDefault(false), a push button in a
// dialog would take Enter. The outer layout is set on the form, which must not have a layout yet,
// because Qt refuses a second one.
void OrdnaMedKnapprad(QWidget *form, QLayout *innehall, const QList<QPushButton *> &knappar)
{
    auto *rad = new QHBoxLayout;
    rad->addStretch();
    for (QPushButton *b : knappar) {
        b->setAutoDefault(false);
        rad->addWidget(b);
    }
    auto *yttre = new QVBoxLayout(form);
    yttre->addLayout(innehall);
    yttre->addLayout(rad);
}

// The tool bar belongs to the form but is put into no layout; the caller places it. Texts 591 and
// 131 arrive through the Tags.
QToolBar *SkapaSparaStangVerktyg(QWidget *form, QAction *&acSpara, QAction *&acStang)
{
    auto *verktyg = new QToolBar(form);
    verktyg->setObjectName("tbVerktyg");
    const auto atgard = [verktyg](const char *namn, const char *tangent, int tag) {
        QAction *a = verktyg->addAction(QString());
        a->setObjectName(namn);
        a->setShortcut(QKeySequence(tangent));
        SattTag(a, tag);
        return a;
    };
    acSpara = atgard("acSpara", "Ctrl+S", 591);
    acStang = atgard("acStang", "Ctrl+Q", 131);
    return verktyg;
}

bool FragaOmSpara()
{
    return Meddelande(HamtaText(txSparaAndringar), mtFraga, MB_YESNO) == ID_YES;
}

// Only no modifier or Ctrl alone count. Page Up, Page Down, Home and End map either way, while Up,
// Down, F7 and F8 map only without Ctrl, so Ctrl+Up gives empty.
QString NavigeringsKnapp(int tangent, Qt::KeyboardModifiers skift)
{
    const bool utan = skift == Qt::NoModifier;
    const bool ctrl = skift == Qt::ControlModifier;
    if (!utan && !ctrl) return {};
    switch (tangent) {
    case Qt::Key_PageUp: return "tbPrev";
    case Qt::Key_PageDown: return "tbNext";
    case Qt::Key_End: return "tbLast";
    case Qt::Key_Home: return "tbFirst";
    case Qt::Key_Up:
    case Qt::Key_F7: return utan ? "tbPrev" : QString();
    case Qt::Key_Down:
    case Qt::Key_F8: return utan ? "tbNext" : QString();
    default: return {};
    }
}

namespace {

// Empty until SattDialogKorare is called, and KorDialog then falls back to exec.
DialogKorare &Korare()
{
    static DialogKorare k;
    return k;
}

// Qt's file list gives sizes and dates in the machine's language; here they
// follow the program's own.
class TFillista : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // QFileSystemModel's columns: 1 is the size, 3 the date modified.
    enum { kStorlek = 1, kAndrad = 3 };

    QVariant data(const QModelIndex &index, int roll) const override
    {
        const QVariant qts = QIdentityProxyModel::data(index, roll);
        auto *filer = qobject_cast<QFileSystemModel *>(sourceModel());
        // Only display text from a file-system source that is not blank is rewritten; other roles
        // and blank cells pass through.
        if (roll != Qt::DisplayRole || !filer || qts.toString().isEmpty()) return qts;
        const QFileInfo fil = filer->fileInfo(mapToSource(index));
        if (index.column() == kStorlek && !fil.isDir()) return QLocale().formattedDataSize(fil.size());
        if (index.column() == kAndrad) return QLocale().toString(fil.lastModified(), QLocale::ShortFormat);
        return qts;
    }
};

// Wide enough for any size or date the list shows.
void VidgaFillistan(QFileDialog &dialog)
{
    // The detail list of Qt's own file dialog is named "treeView". When no such child exists,
    // nothing is widened.
    auto *lista = dialog.findChild<QTreeView *>("treeView");
    if (!lista) return;
    QHeaderView *rubrik = lista->header();
    const QFontMetrics fm(lista->font());
    // The header's margin on both sides plus two average characters.
    const int luft = 2 * lista->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, rubrik) + fm.averageCharWidth() * 2;
    // Day, month, hour and minute all have two digits, so no part of it is shorter than two
    // digits.
    const QDateTime langst(QDate(2000, 12, 28), QTime(20, 58));
    const int behov[] = {fm.horizontalAdvance(QLocale().formattedDataSize(1023 * 1024 - 1)) + luft,
                         fm.horizontalAdvance(QLocale().toString(langst, QLocale::ShortFormat)) + luft};
    const int kolumner[] = {TFillista::kStorlek, TFillista::kAndrad};
    // Columns are only widened, never narrowed.
    for (int i = 0; i < 2; ++i)
        if (rubrik->sectionSize(kolumner[i]) < behov[i]) rubrik->resizeSection(kolumner[i], behov[i]);
}

void SvenskFillista(QFileDialog &dialog)
{
    // Set once per dialog. The proxy is a child of the dialog and is deleted with it.
    if (!dialog.proxyModel())
        dialog.setProxyModel(new TFillista(&dialog));
    VidgaFillistan(dialog);
}

}  // namespace

void SattDialogKorare(DialogKorare korare)
{
    Korare() = std::move(korare);
}

// A file dialog first gets the local-language list and wider columns. Every dialog then gets the
// screen filter, and runs through the runner, or exec when none is set.
int KorDialog(QDialog &dialog)
{
    if (auto *fil = qobject_cast<QFileDialog *>(&dialog)) SvenskFillista(*fil);
    dialog.installEventFilter(Skarmvakt());
    return Korare() ? Korare()(dialog) : dialog.exec();
}

void VisaHjalp()
{
    const QString sida = HamtaKatalog(kgProgram) + "lunavik.html";
    // A missing page and a page that fails to open give different messages.
    if (!QFileInfo(sida).isFile()) {
        Meddelande("Ingen hjälp är installerad.", mtInformation, MB_OK);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(sida)))
        Meddelande("Hjälpsidan kunde inte öppnas: lunavik.html", mtFel, MB_OK);
}

Timglas::Timglas()
{
    // Override cursors stack in Qt, so nested Timglas objects restore in turn.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

Timglas::~Timglas()
{
    QGuiApplication::restoreOverrideCursor();
}

// Keyed by style, icon and whether the single-image form is used. A small icon at a pixel ratio of
// 1 or less is the style's one pixmap; otherwise it is the full icon with every size. The returned
// reference survives later inserts, since std::map does not move its elements, but lasts only as
// long as the style does.
const QIcon &StandardIkon(const QWidget &w, QStyle::StandardPixmap vilken, bool liten)
{
    using Nyckel = std::tuple<const QStyle *, QStyle::StandardPixmap, bool>;
    static std::map<Nyckel, QIcon> ikoner;
    QStyle *stil = w.style();
    const bool enBild = liten && w.devicePixelRatio() <= 1.0;
    const Nyckel nyckel{stil, vilken, enBild};
    auto it = ikoner.find(nyckel);
    if (it != ikoner.end()) return it->second;
    // A style that goes takes its icons along: another may come at its address.
    if (std::none_of(ikoner.begin(), ikoner.end(), [stil](const auto &i) { return std::get<0>(i.first) == stil; }))
        QObject::connect(stil, &QObject::destroyed, [stil] {
            // The captured pointer is only compared, never followed, so using it after destruction
            // is harmless here.
            std::erase_if(ikoner, [stil](const auto &i) { return std::get<0>(i.first) == stil; });
        });
    return ikoner.emplace(nyckel, enBild ? QIcon(stil->standardPixmap(vilken)) : stil->standardIcon(vilken))
        .first->second;
}

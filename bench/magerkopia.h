/*
 * Turns a live form into a flat, parent-first list of nodes, then rebuilds it from that list as a
 * new MDI child window. The calls go in order: Beskriv walks the form, SattKallor may tie each
 * text and cell to an index in a list of read values, Bygg creates the widgets, and Fyll puts in
 * texts, rows, current indexes and visibility. Beskrivning and Mager share one node numbering, so
 * node i's widget, model and tool bar action all sit at index i in Mager. Fyll must therefore get
 * the Mager that Bygg built from the same Beskrivning.
 */
#pragma once
// The lean copy of a window: a description of a live form (every widget's
// kind among the standard Qt classes, parent, place, text; a tab widget's
// pages; a grid's columns, headings and cells), and the same widgets built
// again from it with plain Qt Widgets, grids over the leanest table model.
// The window bench times that copy as the floor of what a window must show.
// Needs Qt Widgets alone.

#include <QAbstractTableModel>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include <map>
#include <optional>
#include <vector>

namespace magerkopia {

// Each value's position is its index into SlagNamn's array, so a new kind needs a name at the same
// place there. Avdelare is a tool bar separator; Annan covers item views other than QTableView and
// any class that is neither listed nor a plain QWidget.
enum class Slag {
    Widget, Label, LineEdit, PlainTextEdit, CheckBox, RadioButton, ComboBox, PushButton,
    ToolButton, ToolBar, Avdelare, TabWidget, TableView, Annan
};

// Indexes the table by the enum's integer value, so the two lists must stay in the same order.
inline const char *SlagNamn(Slag s)
{
    static const char *const namn[] = {"QWidget", "QLabel", "QLineEdit", "QPlainTextEdit", "QCheckBox",
                                       "QRadioButton", "QComboBox", "QPushButton", "QToolButton", "QToolBar",
                                       "separator", "QTabWidget", "QTableView", "other"};
    return namn[int(s)];
}

// A text shown: as the window showed it, and where the raw reads give it:
// no place (a heading, a formatted value), one value, or lines of values.
struct Text {
    QString visad;
    // Indexes into the values vector. Empty means the shown text is used, one index means that
    // value alone, and several mean those values joined by newlines (see Textvarde).
    std::vector<int> kallor;
};

// One widget of the form. LaggTill fills only the fields for its slag, and the rest keep their
// defaults.
struct Nod {
    Slag slag = Slag::Widget;
    QString klass, namn;  // the real widget's, for the report
    int foralder = -1;    // -1: the window itself
    QRect geometri;
    // For a widget inside a tool bar, dold comes from its action rather than from the widget.
    bool dold = false, aktiv = true;
    Text text;
    QString stil;
    // Set only when the widget had its own font or palette (WA_SetFont, WA_SetPalette), so the
    // copy otherwise inherits from its parent.
    std::optional<QFont> typsnitt;
    std::optional<QPalette> palett;
    bool fylld = false;  // autoFillBackground
    // Frames (labels, edits, grids)
    std::optional<QFrame::Shape> ramform;
    QFrame::Shadow skugga = QFrame::Plain;
    int linjebredd = 1;
    // Buttons
    QIcon ikon;
    QSize ikonStorlek;
    Qt::ArrowType pil = Qt::NoArrow;
    Qt::ToolButtonStyle knappStil = Qt::ToolButtonIconOnly;
    QToolButton::ToolButtonPopupMode popup = QToolButton::DelayedPopup;
    bool autoRaise = false, meny = false, kryssad = false;
    // Edits
    bool lasbar = false, ram = true;
    // Line edit cursor position, restored by Fyll after the text is set.
    int markor = 0;
    Qt::Alignment justering;
    QPlainTextEdit::LineWrapMode radbrytning = QPlainTextEdit::WidgetWidth;
    // A combo box's entries; a tab widget's pages
    QStringList poster;
    std::vector<bool> synligaFlikar;
    // Current index of a combo box or tab widget; -1 when there is none.
    int aktuell = -1;
    // Grids
    int kolumner = 0, rader = 0;
    QStringList rubriker;
    std::vector<int> bredder;
    std::vector<QString> celler;  // row by row
    std::vector<int> cellKallor;  // -1: as shown
    bool vHuvud = true, hHuvud = true, rutnat = true, stracktSista = false;
    // rullning holds the vertical scroll bar's value, which Fyll uses as the row index to scroll
    // to the top.
    int radhojd = 0, aktuellRad = -1, aktuellKolumn = -1, rullning = 0;
    QAbstractItemView::SelectionBehavior urval = QAbstractItemView::SelectItems;
    QAbstractItemView::SelectionMode urvalslage = QAbstractItemView::ExtendedSelection;
    Qt::ScrollBarPolicy vRullning = Qt::ScrollBarAsNeeded, hRullning = Qt::ScrollBarAsNeeded;
};

// Node 0 is the window itself; every node comes after its parent.
struct Beskrivning {
    // Left as an empty rectangle, with an empty title and no state, when the form's parent is not
    // a QMdiSubWindow.
    QRect ram;  // the child window's frame in the MDI area
    QString rubrik;
    Qt::WindowStates lage;
    std::vector<Nod> noder;
};

// Order matters: QTableView is tested before QAbstractItemView, so other views become Annan.
// Subclasses of the listed classes take their base's kind. Among the rest, only a
// QToolBarSeparator becomes Avdelare and an exact QWidget becomes Widget; any other class,
// including QWidget subclasses, becomes Annan.
inline Slag Klassa(const QWidget *w)
{
    if (qobject_cast<const QTabWidget *>(w)) return Slag::TabWidget;
    if (qobject_cast<const QToolBar *>(w)) return Slag::ToolBar;
    if (qobject_cast<const QTableView *>(w)) return Slag::TableView;
    if (qobject_cast<const QAbstractItemView *>(w)) return Slag::Annan;
    if (qobject_cast<const QPlainTextEdit *>(w)) return Slag::PlainTextEdit;
    if (qobject_cast<const QLineEdit *>(w)) return Slag::LineEdit;
    if (qobject_cast<const QComboBox *>(w)) return Slag::ComboBox;
    if (qobject_cast<const QCheckBox *>(w)) return Slag::CheckBox;
    if (qobject_cast<const QRadioButton *>(w)) return Slag::RadioButton;
    if (qobject_cast<const QPushButton *>(w)) return Slag::PushButton;
    if (qobject_cast<const QToolButton *>(w)) return Slag::ToolButton;
    if (qobject_cast<const QLabel *>(w)) return Slag::Label;
    const QString klass = QString::fromLatin1(w->metaObject()->className());
    if (klass == QLatin1String("QToolBarSeparator")) return Slag::Avdelare;
    return klass == QLatin1String("QWidget") ? Slag::Widget : Slag::Annan;
}

// Walks `w` and what it holds into `b`: a plain widget's child widgets, a
// tab widget's pages, a tool bar's widgets in its order. The inner parts of
// a standard widget (a grid's headers and scroll bars, a tab bar) are its own.
inline void LaggTill(Beskrivning &b, const QWidget *w, int foralder, QAction *verktyg = nullptr)
{
    Nod n;
    // The root is always Widget whatever its class, so its children get walked and Bygg gives it a
    // plain QWidget.
    n.slag = foralder < 0 ? Slag::Widget : Klassa(w);
    n.klass = QString::fromLatin1(w->metaObject()->className());
    n.namn = w->objectName();
    n.foralder = foralder;
    n.geometri = w->geometry();
    // A tool bar shows and hides its widgets through their actions, so the action's visibility is
    // what counts here.
    n.dold = verktyg ? !verktyg->isVisible() : w->isHidden();
    n.aktiv = w->isEnabled();
    n.stil = w->styleSheet();
    if (w->testAttribute(Qt::WA_SetFont)) n.typsnitt = w->font();
    if (w->testAttribute(Qt::WA_SetPalette)) n.palett = w->palette();
    n.fylld = w->autoFillBackground();
    // QFrame also covers labels, plain text edits and table views, because scroll areas derive
    // from it.
    if (auto *f = qobject_cast<const QFrame *>(w)) {
        n.ramform = f->frameShape();
        n.skugga = f->frameShadow();
        n.linjebredd = f->lineWidth();
    }
    // Only one branch is taken per widget. QAbstractButton catches check boxes, radio buttons,
    // push buttons and tool buttons alike.
    if (auto *l = qobject_cast<const QLabel *>(w)) {
        n.text.visad = l->text();
        n.justering = l->alignment();
    } else if (auto *e = qobject_cast<const QLineEdit *>(w)) {
        n.text.visad = e->text();
        n.lasbar = e->isReadOnly();
        n.ram = e->hasFrame();
        n.justering = e->alignment();
        n.markor = e->cursorPosition();
    } else if (auto *p = qobject_cast<const QPlainTextEdit *>(w)) {
        n.text.visad = p->toPlainText();
        n.lasbar = p->isReadOnly();
        n.radbrytning = p->lineWrapMode();
    } else if (auto *c = qobject_cast<const QComboBox *>(w)) {
        for (int i = 0; i < c->count(); ++i) n.poster << c->itemText(i);
        n.aktuell = c->currentIndex();
    } else if (auto *k = qobject_cast<const QAbstractButton *>(w)) {
        n.text.visad = k->text();
        n.ikon = k->icon();
        n.ikonStorlek = k->iconSize();
        n.kryssad = k->isChecked();
        if (auto *t = qobject_cast<const QToolButton *>(w)) {
            n.pil = t->arrowType();
            n.knappStil = t->toolButtonStyle();
            n.popup = t->popupMode();
            n.autoRaise = t->autoRaise();
            // True when a menu hangs on the button or on its default action. The copy reproduces
            // only the mark, not the menu.
            n.meny = t->menu() || (t->defaultAction() && t->defaultAction()->menu());
        }
    } else if (auto *tw = qobject_cast<const QTabWidget *>(w)) {
        for (int i = 0; i < tw->count(); ++i) {
            n.poster << tw->tabText(i);
            n.synligaFlikar.push_back(tw->isTabVisible(i));
        }
        n.aktuell = tw->currentIndex();
    } else if (auto *v = qobject_cast<const QTableView *>(w)) {
        // Reads the grid through whatever model the view has. Cells are stored flat, so with 4
        // columns cell (2,1) lands at 2*4+1 = 9.
        const QAbstractItemModel *m = v->model();
        n.kolumner = m->columnCount();
        n.rader = m->rowCount();
        for (int c = 0; c < n.kolumner; ++c) {
            n.rubriker << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            n.bredder.push_back(v->columnWidth(c));
        }
        n.celler.reserve(size_t(n.rader) * size_t(n.kolumner));
        for (int r = 0; r < n.rader; ++r)
            for (int c = 0; c < n.kolumner; ++c) n.celler.push_back(m->index(r, c).data().toString());
        // All cells count as shown until SattKallor gives them places.
        n.cellKallor.assign(n.celler.size(), -1);
        n.vHuvud = !v->verticalHeader()->isHidden();
        n.hHuvud = !v->horizontalHeader()->isHidden();
        n.stracktSista = v->horizontalHeader()->stretchLastSection();
        n.rutnat = v->showGrid();
        n.radhojd = v->verticalHeader()->defaultSectionSize();
        n.urval = v->selectionBehavior();
        n.urvalslage = v->selectionMode();
        // With no current index, row and column are both -1, and Fyll then leaves the current
        // index unset.
        n.aktuellRad = v->currentIndex().row();
        n.aktuellKolumn = v->currentIndex().column();
        n.rullning = v->verticalScrollBar()->value();
        n.vRullning = v->verticalScrollBarPolicy();
        n.hRullning = v->horizontalScrollBarPolicy();
    }
    // This node's index is taken before the push, so the children added below point back to it.
    // Because they are appended after it, each parent precedes its children.
    const int jag = int(b.noder.size());
    b.noder.push_back(std::move(n));
    // Read from the vector, because n has been moved from.
    const Slag slag = b.noder.back().slag;
    // Recursion is gated on slag as well as the cast, so a tab widget or tool bar at the root is
    // walked through its plain children instead.
    if (auto *tw = qobject_cast<const QTabWidget *>(w); tw && slag == Slag::TabWidget) {
        for (int i = 0; i < tw->count(); ++i) LaggTill(b, tw->widget(i), jag);
    } else if (auto *tb = qobject_cast<const QToolBar *>(w); tb && slag == Slag::ToolBar) {
        // Only actions that have a widget are kept, and their action is passed along. A separator
        // action's widget classifies as Avdelare.
        for (QAction *a : tb->actions())
            if (QWidget *k = tb->widgetForAction(a)) LaggTill(b, k, jag, a);
    } else if (slag == Slag::Widget) {
        // Only plain widgets descend into their children, so the inner parts of standard and Annan
        // widgets are never listed. Child windows are skipped as well.
        for (const QObject *o : w->children())
            if (o->isWidgetType() && !static_cast<const QWidget *>(o)->isWindow())
                LaggTill(b, static_cast<const QWidget *>(o), jag);
    }
}

// Picks up the MDI frame, title and state when the form sits in a sub window, then walks the form
// as node 0 with parent -1.
inline Beskrivning Beskriv(const QWidget *form)
{
    Beskrivning b;
    if (auto *fonster = qobject_cast<const QMdiSubWindow *>(form->parentWidget())) {
        b.ram = fonster->geometry();
        b.rubrik = fonster->windowTitle();
        b.lage = fonster->windowState();
    }
    LaggTill(b, form, -1);
    return b;
}

// Counts nodes per kind, with the root counted as a Widget.
inline std::map<Slag, int> Rakna(const Beskrivning &b)
{
    std::map<Slag, int> antal;
    for (const Nod &n : b.noder) ++antal[n.slag];
    return antal;
}

// The leanest model a grid can show: a flat vector of texts, row by row.
class Modell : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    // Flat table: a valid parent index has no rows or columns beneath it.
    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : m_rader; }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : m_kolumner; }
    QVariant data(const QModelIndex &i, int roll) const override
    {
        if (roll != Qt::DisplayRole) return {};
        return m_celler[size_t(i.row()) * size_t(m_kolumner) + size_t(i.column())];
    }
    QVariant headerData(int del, Qt::Orientation riktning, int roll) const override
    {
        if (roll != Qt::DisplayRole) return {};
        // Row headings number the rows from 1.
        if (riktning == Qt::Vertical) return del + 1;
        // Columns without a heading show an empty string.
        return del < m_rubriker.size() ? m_rubriker[del] : QString();
    }
    // The row count is derived from the cells: 10 cells in 4 columns give 2 rows by integer
    // division, so the last 2 cells go unshown. Zero columns give zero rows.
    void satt(int kolumner, const QStringList &rubriker, std::vector<QString> celler)
    {
        beginResetModel();
        m_kolumner = kolumner;
        m_rubriker = rubriker;
        m_celler = std::move(celler);
        m_rader = kolumner > 0 ? int(m_celler.size() / size_t(kolumner)) : 0;
        endResetModel();
    }

private:
    int m_rader = 0, m_kolumner = 0;
    QStringList m_rubriker;
    std::vector<QString> m_celler;
};

// Every vector is indexed by node. Once Bygg adds the root to the MDI area, fonster is the sub
// window holding it.
struct Mager {
    QMdiSubWindow *fonster = nullptr;
    std::vector<QWidget *> widgets;  // by node
    std::vector<Modell *> modeller;  // by node; nullptr but for grids
    // Set for each widget inside a tool bar, separators included. Fyll uses it to set their
    // visibility.
    std::vector<QAction *> verktyg;  // by node: a tool bar widget's action
};

// The copy of `b` as a new child window of `ram`, not yet shown and with no
// texts: standard widgets at the places the description gives, no layouts
// but the ones inside Qt's own tab widgets and tool bars.
inline Mager Bygg(const Beskrivning &b, QMdiArea *ram, const QString &namn)
{
    Mager m;
    const size_t antal = b.noder.size();
    m.widgets.assign(antal, nullptr);
    m.modeller.assign(antal, nullptr);
    m.verktyg.assign(antal, nullptr);
    for (size_t i = 0; i < antal; ++i) {
        const Nod &n = b.noder[i];
        // Relies on parent-first order, so the parent's widget already exists at this index.
        const Nod *foralder = n.foralder < 0 ? nullptr : &b.noder[size_t(n.foralder)];
        const bool sida = foralder && foralder->slag == Slag::TabWidget;
        const bool iVerktyg = foralder && foralder->slag == Slag::ToolBar;
        // The root, tab pages and tool bar items are created without a parent. addTab, addWidget
        // or addSubWindow places them further down.
        QWidget *agare = sida || iVerktyg || !foralder ? nullptr : m.widgets[size_t(n.foralder)];
        QWidget *w = nullptr;
        switch (n.slag) {
        case Slag::Label: {
            auto *l = new QLabel(agare);
            l->setAlignment(n.justering);
            w = l;
            break;
        }
        case Slag::LineEdit: {
            auto *e = new QLineEdit(agare);
            e->setReadOnly(n.lasbar);
            e->setFrame(n.ram);
            e->setAlignment(n.justering);
            w = e;
            break;
        }
        case Slag::PlainTextEdit: {
            auto *p = new QPlainTextEdit(agare);
            p->setReadOnly(n.lasbar);
            p->setLineWrapMode(n.radbrytning);
            w = p;
            break;
        }
        case Slag::ComboBox: {
            auto *c = new QComboBox(agare);
            c->addItems(n.poster);
            w = c;
            break;
        }
        case Slag::CheckBox: w = new QCheckBox(agare); break;
        case Slag::RadioButton: w = new QRadioButton(agare); break;
        case Slag::PushButton: w = new QPushButton(agare); break;
        case Slag::ToolButton: {
            auto *t = new QToolButton(agare);
            t->setArrowType(n.pil);
            t->setToolButtonStyle(n.knappStil);
            t->setPopupMode(n.popup);
            t->setAutoRaise(n.autoRaise);
            // An action of its own gives the button the menu mark without a menu.
            if (n.meny) t->addAction(new QAction(t));
            w = t;
            break;
        }
        case Slag::ToolBar: w = new QToolBar(agare); break;
        case Slag::TabWidget: w = new QTabWidget(agare); break;
        case Slag::TableView: {
            auto *v = new QTableView(agare);
            // The model's parent is the view, so it is deleted with the view.
            auto *modell = new Modell(v);
            v->setModel(modell);
            v->verticalHeader()->setVisible(n.vHuvud);
            v->horizontalHeader()->setVisible(n.hHuvud);
            v->horizontalHeader()->setStretchLastSection(n.stracktSista);
            v->verticalHeader()->setDefaultSectionSize(n.radhojd);
            v->setShowGrid(n.rutnat);
            v->setSelectionBehavior(n.urval);
            v->setSelectionMode(n.urvalslage);
            v->setVerticalScrollBarPolicy(n.vRullning);
            v->setHorizontalScrollBarPolicy(n.hRullning);
            m.modeller[i] = modell;
            w = v;
            break;
        }
        case Slag::Avdelare:
            // A separator is not created directly; the parent tool bar adds one, and w is the
            // widget it made for that action. The parent of a separator node must therefore be a
            // tool bar.
            m.verktyg[i] = static_cast<QToolBar *>(m.widgets[size_t(n.foralder)])->addSeparator();
            w = static_cast<QToolBar *>(m.widgets[size_t(n.foralder)])->widgetForAction(m.verktyg[i]);
            break;
        case Slag::Widget:
        // Other classes become an empty QWidget that keeps only geometry, style and the common
        // settings below.
        case Slag::Annan: w = new QWidget(agare); break;
        }
        if (auto *k = qobject_cast<QAbstractButton *>(w)) {
            k->setIcon(n.ikon);
            k->setIconSize(n.ikonStorlek);
            // Checkable is turned on only when the original was checked, which is enough to show
            // the check.
            k->setCheckable(n.kryssad);
            k->setChecked(n.kryssad);
        }
        // Each of these settings is applied only when the description differs from a new widget's
        // default.
        if (!n.stil.isEmpty()) w->setStyleSheet(n.stil);
        if (n.typsnitt) w->setFont(*n.typsnitt);
        if (n.palett) w->setPalette(*n.palett);
        if (!n.aktiv) w->setEnabled(false);
        if (n.fylld) w->setAutoFillBackground(true);
        if (auto *f = qobject_cast<QFrame *>(w); f && n.ramform) {
            // Each frame setter runs only when the value differs from what the new widget already
            // has.
            if (f->frameShape() != *n.ramform) f->setFrameShape(*n.ramform);
            if (f->frameShadow() != n.skugga) f->setFrameShadow(n.skugga);
            if (f->lineWidth() != n.linjebredd) f->setLineWidth(n.linjebredd);
        }
        if (sida) {
            auto *flikar = static_cast<QTabWidget *>(m.widgets[size_t(n.foralder)]);
            // Pages arrive in node order, so count() before adding equals this page's index and
            // picks its title. value() yields an empty string past the end.
            flikar->addTab(w, foralder->poster.value(flikar->count()));
        } else if (iVerktyg && n.slag != Slag::Avdelare) {
            // Separators were already added above. addWidget returns the action that Fyll later
            // uses for visibility.
            m.verktyg[i] = static_cast<QToolBar *>(m.widgets[size_t(n.foralder)])->addWidget(w);
        } else if (!iVerktyg) {
            // Only freely placed widgets get the recorded geometry. Tool bar items are laid out by
            // their tool bar.
            w->setGeometry(n.geometri);
        }
        m.widgets[i] = w;
    }
    // Done after the main loop, once every tab widget has all its pages.
    for (size_t i = 0; i < antal; ++i)
        if (b.noder[i].slag == Slag::TabWidget)
            for (size_t f = 0; f < b.noder[i].synligaFlikar.size(); ++f)
                static_cast<QTabWidget *>(m.widgets[i])->setTabVisible(int(f), b.noder[i].synligaFlikar[f]);
    // Node 0 is the root, so the description must have at least one node.
    m.widgets[0]->setObjectName(namn);
    m.fonster = ram->addSubWindow(m.widgets[0]);
    m.fonster->setWindowTitle(b.rubrik);
    m.fonster->setGeometry(b.ram);
    // Of the recorded window states, only a maximized one is applied; otherwise the frame geometry
    // set above stands.
    if (b.lage & Qt::WindowMaximized) m.fonster->setWindowState(b.lage);
    return m;
}

// Without values or places, the shown text is returned. With places {3,5} holding "a" and "b", the
// result is "a\nb".
inline QString Textvarde(const Text &t, const std::vector<QString> *varden)
{
    if (!varden || t.kallor.empty()) return t.visad;
    if (t.kallor.size() == 1) return (*varden)[size_t(t.kallor[0])];
    QString s;
    for (size_t i = 0; i < t.kallor.size(); ++i) {
        if (i) s += QLatin1Char('\n');
        s += (*varden)[size_t(t.kallor[i])];
    }
    return s;
}

// Puts the texts and rows of `b` into the copy, each from the values the
// raw reads gave where it has a place among them (all as shown when
// `varden` is null); every grid's model is reset with its rows.
inline void Fyll(Mager &m, const Beskrivning &b, const std::vector<QString> *varden)
{
    for (size_t i = 0; i < b.noder.size(); ++i) {
        const Nod &n = b.noder[i];
        QWidget *w = m.widgets[i];
        switch (n.slag) {
        case Slag::Label: static_cast<QLabel *>(w)->setText(Textvarde(n.text, varden)); break;
        case Slag::LineEdit: {
            auto *e = static_cast<QLineEdit *>(w);
            e->setText(Textvarde(n.text, varden));
            // Set after the text, because setting the text moves the cursor.
            e->setCursorPosition(n.markor);
            break;
        }
        case Slag::PlainTextEdit: {
            auto *p = static_cast<QPlainTextEdit *>(w);
            const QString text = Textvarde(n.text, varden);
            // Text is replaced only when it differs.
            if (p->toPlainText() != text) p->setPlainText(text);
            break;
        }
        // Entries were added by Bygg, so only the current index is set here.
        case Slag::ComboBox: static_cast<QComboBox *>(w)->setCurrentIndex(n.aktuell); break;
        case Slag::CheckBox:
        case Slag::RadioButton:
        case Slag::PushButton:
        case Slag::ToolButton: static_cast<QAbstractButton *>(w)->setText(Textvarde(n.text, varden)); break;
        case Slag::TabWidget: static_cast<QTabWidget *>(w)->setCurrentIndex(n.aktuell); break;
        case Slag::TableView: {
            auto *v = static_cast<QTableView *>(w);
            std::vector<QString> celler(n.celler.size());
            for (size_t c = 0; c < celler.size(); ++c)
                celler[c] = varden && n.cellKallor[c] >= 0 ? (*varden)[size_t(n.cellKallor[c])] : n.celler[c];
            m.modeller[i]->satt(n.kolumner, n.rubriker, std::move(celler));
            // Widths come after satt, because before the first reset the model has no columns.
            for (int c = 0; c < n.kolumner; ++c) v->setColumnWidth(c, n.bredder[size_t(c)]);
            if (n.aktuellRad >= 0)
                v->setCurrentIndex(m.modeller[i]->index(n.aktuellRad, std::max(n.aktuellKolumn, 0)));
            // Brings row rullning to the top, as the scroll value recorded it.
            if (n.rullning > 0) v->scrollTo(m.modeller[i]->index(n.rullning, 0), QAbstractItemView::PositionAtTop);
            break;
        }
        default: break;
        }
        const Nod *foralder = n.foralder < 0 ? nullptr : &b.noder[size_t(n.foralder)];
        // Tab pages keep the visibility their tab widget gives them.
        if (foralder && foralder->slag == Slag::TabWidget) continue;
        if (m.verktyg[i]) {
            // Tool bar items are shown or hidden through their action, and only when the state
            // differs from the description.
            if (m.verktyg[i]->isVisible() == n.dold) m.verktyg[i]->setVisible(!n.dold);
        } else if (i > 0 && w->isHidden() != n.dold) {
            w->setVisible(!n.dold);
        }
    }
}

// Gives every text and cell of `b` its place among `varden`, the values the
// raw reads give in the order read; what the reads do not give stays as
// shown. The places the copy needs.
inline std::vector<char> SattKallor(Beskrivning &b, const std::vector<QString> &varden)
{
    // Maps each non-empty value to the index of its first occurrence, so later duplicates are
    // never used.
    QHash<QString, int> plats;
    for (size_t i = 0; i < varden.size(); ++i)
        if (!varden[i].isEmpty() && !plats.contains(varden[i])) plats.insert(varden[i], int(i));
    // behovs gets a 1 at each value index that some text or cell ends up using.
    std::vector<char> behovs(varden.size(), 0);
    const auto anvand = [&](int i) {
        behovs[size_t(i)] = 1;
        return i;
    };
    for (Nod &n : b.noder) {
        // Earlier places are cleared, so the function can be run again on the same description.
        n.text.kallor.clear();
        if (!n.text.visad.isEmpty()) {
            // The whole text is tried first. A multi-line text is then matched line by line, and
            // it gets places only when every line matches: with "34" at 0 and "12" at 2, "12\n34"
            // gets {2,0}. An empty line never matches, so that text stays as shown.
            if (const auto it = plats.constFind(n.text.visad); it != plats.cend()) {
                n.text.kallor = {anvand(*it)};
            } else if (n.text.visad.contains(QLatin1Char('\n'))) {
                std::vector<int> rader;
                for (const QString &rad : n.text.visad.split(QLatin1Char('\n'))) {
                    const auto r = plats.constFind(rad);
                    if (r == plats.cend()) {
                        rader.clear();
                        break;
                    }
                    rader.push_back(*r);
                }
                for (int r : rader) n.text.kallor.push_back(anvand(r));
            }
        }
        for (size_t c = 0; c < n.celler.size(); ++c) {
            // Empty cells, and cells matching no value, get -1 and stay as shown.
            const auto it = n.celler[c].isEmpty() ? plats.cend() : plats.constFind(n.celler[c]);
            n.cellKallor[c] = it == plats.cend() ? -1 : anvand(*it);
        }
    }
    return behovs;
}

}  // namespace magerkopia

#pragma once
// What every form does when it is created: take its texts from the numbered
// texts by each component's "Tag", and scale and place itself.

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStyle>
#include <functional>

class QAction;
class QDialog;
class QFont;
class QLabel;
class QLayout;
class QMenu;
class QPlainTextEdit;
class QObject;
class QPushButton;
class QRadioButton;
class QToolBar;
class QBoxLayout;
class QToolButton;
class QWidget;

// The text number a component carries; 0 when it has none.
int HamtaTag(const QObject *komponent);
void SattTag(QObject *komponent, int tag);
// The mode value a control chooses (a layout, a register, a selection); 0
// when it has none. Kept apart from the text number, so a mode value is
// never shown as a caption.
int HamtaLage(const QObject *komponent);
void SattLage(QObject *komponent, int lage);

// Also keeps every read-only field of the form out of the Tab order (see FoljSkrivskydd).
void SattFormtexter(QWidget *form);
// A read-only field takes the focus from the mouse only, so its text can be
// selected and copied while Tab passes it by; made editable again, it gets
// back the focus policy it had. From here on it follows its read-only flag
// both ways. Widgets without such a flag are left alone.
void FoljSkrivskydd(QWidget *falt);
// Sizes, colours and places the form. Shown as a window of its own, it keeps
// its fixed place where it fits, and otherwise moves (and shrinks, as far as
// its minimum size allows) so that all of it lies on the screen.
void AnpassaForm(QWidget *form);
// Moves the window, and shrinks it if it is larger, onto its screen.
void HallPaSkarmen(QWidget *fonster);
// A label or push button, named, showing the numbered text `tag`.
QLabel *SkapaEtikett(QWidget *agare, const char *namn, int tag);
QPushButton *SkapaKnapp(QWidget *agare, const char *namn, int tag);
QRadioButton *SkapaRadioknapp(QWidget *agare, const char *namn, int tag);
// An action of the form, named, carrying the text number `tag`, on the keys
// `tangenter`; `sammanhang` says where those keys work. By default only in the
// form and its children: several windows are open at once.
QAction *SkapaAction(QWidget *form, const char *namn, int tag, const QList<QKeySequence> &tangenter,
                     Qt::ShortcutContext sammanhang = Qt::WidgetWithChildrenShortcut);
// A text-only tool button, named, showing `action` and carrying its number;
// without an action a bare button. It takes no focus unless `fokus` is set, so
// the focus stays in the field that copy and paste work on.
QToolButton *SkapaVerktygsknapp(QWidget *agare, const char *namn, QAction *action, bool fokus = false);
// A font of fixed pitch, for lists and memos whose columns must line up.
QFont Fastbreddsfont();

// A file to open, chosen in a file dialog in the export directory, filtered
// by numbered text `filtertext` ("Textfiler (*.txt)|*.txt|..."); empty when
// none was chosen. The dialog runs through KorDialog.
QString ValjOppnaFil(QWidget *form, int filtertext);
// A chosen text file (Windows-1252) into the memo; an unreadable file gets
// an I/O error naming it and the memo keeps its text. True when it was read.
bool ImporteraText(QWidget *form, QPlainTextEdit *memo, int filtertext = 515);

// Rewrites each of the first `rader` lines of the memo that `korta` changes,
// the caret kept on its line; false when no line changed.
bool KortaMemorader(QPlainTextEdit *memo, int rader, const std::function<bool(QString &)> &korta);

// The action `ac<namn>` with its text number and shortcut (in the window),
// and the tool button `bn<namn>` that shows it, added to a row of them.
QToolButton *LaggTillAtgard(QWidget *form, QBoxLayout *rad, QAction *&action, const char *namn, int tag,
                            const char *tangent);

// A tool button captioned by its Tag's numbered text, added to a row of them.
QToolButton *LaggTillVerktygsknapp(QWidget *agare, QBoxLayout *rad, const char *namn, int tag);
// A menu entry, named, showing the numbered text `tag`.
QAction *SkapaMenypost(QMenu *meny, const QString &namn, int tag);
// The form's content over a right-aligned row of buttons. None of them is a
// default button: Enter belongs to the edits.
void OrdnaMedKnapprad(QWidget *form, QLayout *innehall, const QList<QPushButton *> &knappar);
// The tool bar "tbVerktyg" of a set-up form: Spara (Ctrl+S) and Stäng (Ctrl+Q).
QToolBar *SkapaSparaStangVerktyg(QWidget *form, QAction *&acSpara, QAction *&acStang);
// Asks whether the changes are to be saved; true on yes.
bool FragaOmSpara();

// Name of the form's tool button that a navigation key stands for, or empty.
QString NavigeringsKnapp(int tangent, Qt::KeyboardModifiers skift);

// Every modal dialog runs here. Tests install a runner that gets the dialog,
// fills it in and returns its result, so no test ever enters a window loop.
using DialogKorare = std::function<int(QDialog &)>;
void SattDialogKorare(DialogKorare korare);
int KorDialog(QDialog &dialog);

// The style's standard icon, loaded once for the run: the style reads and
// decodes every size of it from its image files on each call. A small icon
// (tree nodes, tabs) on a screen of one pixel per point is its 16-pixel
// image alone.
const QIcon &StandardIkon(const QWidget &w, QStyle::StandardPixmap vilken, bool liten = false);

// A long-lived form is made on its first use, as a child of `agare`, and kept
// from then on: start-up builds no form before it is needed. The form's
// constructor and destructor keep `formular` up to date.
template <class Form>
Form &Langlivat(Form *&formular, QWidget *agare)
{
    if (!formular) formular = new Form(agare);
    return *formular;
}

// Opens the program directory's help page in the browser, or says there is none.
void VisaHjalp();

// The wait cursor for the life of the object.
class Timglas {
public:
    Timglas();
    ~Timglas();
    Timglas(const Timglas &) = delete;
    Timglas &operator=(const Timglas &) = delete;
};

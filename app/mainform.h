#pragma once
// The main window: the MDI frame with the main menu, the tree menu that
// offers the same functions, the tabs of the open child windows, the tool
// bar and the status bar. Every function of the program starts here.

#include "core/formkit/formstil.h"

#include <QIcon>
#include <QMainWindow>
#include <QString>
#include <QStyle>
#include <array>
#include <functional>
#include <map>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenuBar;
class QStatusBar;
class QTabBar;
class QToolBar;
class QToolButton;
class QTreeWidget;
class TMDIChild;
struct TMenyval;

inline const QString Produktnamn = QStringLiteral("Lunavik");
inline const QString Produktversion = QStringLiteral("7.0");

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and its menus; needs only the texts table, so a
    // test installation is enough. The start-up proper runs around it.
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // A function form, by class name ("TfmUtCirk"): its entries check their
    // right, then call `oppna` with the entry's Tag. An entry whose form has
    // no opener says that the function is not available yet; an empty
    // `oppna` takes the opener away again.
    using Formoppnare = std::function<void(int tag)>;
    void KopplaFormular(const QString &formklass, Formoppnare oppna);
    // A modal dialog made anew for each call, with the main window as parent.
    template <class Form>
    void KopplaDialog(const QString &formklass)
    {
        KopplaFormular(formklass, [this](int) {
            Form fm(this);
            KorDialog(fm);
        });
    }
    // A long-lived modal form, made on its first use (Langlivat) with the
    // main window as parent.
    template <class Form>
    void KopplaLanglivat(const QString &formklass, Form *&formular)
    {
        KopplaFormular(formklass, [this, &formular](int) { KorDialog(Langlivat(formular, this)); });
    }
    // A child window, by form name ("fmRegTs"): `skapa` makes the form; the
    // main window names it, puts it in the frame where it placed itself, and
    // gives it a tab. The form frees itself when it is closed.
    using Barnskapare = std::function<QWidget *()>;
    void KopplaBarnfonster(const QString &formnamn, Barnskapare skapa);

    void SkapaMeny();
    // Runs the function with this code (2..492) as its entry would.
    void KorFunktionskod(int kod);
    void OppnaBarnfonster(const QString &formnamn);
    // The person register at person `psId`: opened there, or moved there
    // when it is open and its unsaved changes allow.
    void VisaPersonIRegistret(const QString &psId);
    bool ActivateChild(const QString &formnamn);
    bool BringToFrontChild(const QString &formnamn);
    void tcFonsterLadda(QMdiSubWindow *barn);
    void tcFonsterChange(int flik);

    void sattStatustext(int panel, const QString &text);  // panels 0..3
    QString statustext(int panel) const;
    int nodkod(int position) const;  // -1 for a group or no node

    TMDIChild *OppnaTextfil(const QString &fil);

    QMenuBar *MainMenu1;
    QWidget *pnMeny;
    QTreeWidget *tvMeny;
    QWidget *Image1;
    QTabBar *tcFonster;
    QMdiArea *MDIRam;
    QStatusBar *stBar;
    QToolBar *ToolBar2;
    QToolButton *ToolButton14;
    QToolButton *tbOverlappa;
    QToolButton *tbSidaLodratt;
    QToolButton *tbSidaVagratt;
    QToolButton *tbStang;
    QAction *FileNew1;
    QAction *FileOpen1;

public slots:
    void tvMenyClick();
    void ToolButton14Click();
    void tbStangClick();
    void meAvslutaClick();
    void meOmHelpClick();
    void WindowCascade1Execute();
    void WindowTileHorizontal1Execute();
    void WindowTileVertical1Execute();
    void WindowMinimizeAll1Execute();
    void FileNew1Execute();
    void FileOpen1Execute();

protected:
    bool eventFilter(QObject *objekt, QEvent *handelse) override;

private:
    QString m_visaPerson;  // where the person register opens next; empty: the first person
    void SkapaKomponenter();
    void KopplaFunktioner();
    void KorMenyval(const TMenyval &val);
    void SidaVidSida(bool vagratt);
    void pnMenyResize();
    TMDIChild *SkapaTextbarn(const QString &rubrik);

    std::array<int, 101> m_nodkoder{};
    std::array<QLabel *, 4> m_paneler{};
    std::map<QString, Formoppnare> m_formular;
    std::map<QString, Barnskapare> m_barn;
};

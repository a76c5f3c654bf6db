#pragma once
// The window that the five master registers share: one record at a time in
// field edits laid out by the register's screen template, the search list of
// every record beside it, and a page control with the register's tabs. A
// register is a subclass: its constructor adds its own components (link
// grids with their template Tag, tab pages with their caption's text number
// as Tag, entries of the print popup) and then calls FormCreate(); it fills
// in the hooks below that concern it. Everything else (states, the changed
// flag, checks, save, delete, new record, next id, searches, navigation, the
// save question, printouts) happens here.

#include "core/data/dbanrop.h"
#include "registers/registerlagring.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QToolBar;
class QToolButton;
class TGrid;
struct TSkarmmall;

// The search form's values by field number 1..25, at most 50 characters
// each: one set for every register window, kept for the run.
extern std::array<QString, 26> Sokvarden;
// List order by register 1..5: ixPrimar id order, ixSekundar name order.
// Starts in name order and lasts for the run.
extern std::array<int, 6> Listordning;

// The edit states of a register window, kept in the form's Tag: a new record
// not yet in the table, a stored record, the search form (its edits hold
// search values: no field checks, no save question).
enum Registerlage : int { rlNyPost = 1, rlSparadPost = 2, rlSokform = 3 };

// Parts of the register windows beside the screen template: a tab page of
// `flikar` with its caption's text number as Tag; a tab page that holds
// only `innehall`; a hidden label the template may place and show; a
// hidden read-only count field.
QWidget *NyFlik(QTabWidget *flikar, const char *namn, int tag);
QWidget *NyFlikMed(QTabWidget *flikar, const char *namn, int tag, QWidget *innehall);
QLabel *DoldEtikett(QWidget *form, const char *namn);
QLineEdit *Rakningsfalt(QWidget *form, const char *namn, int tag);

// A journal id as it is stored: the decimal form of a whole number ("007"
// and "+7" are "7"); any other text with its trailing blanks cut.
QString KanonisktTsId(const QString &text);

class TfmRegister : public QWidget {
    Q_OBJECT
public:
    ~TfmRegister() override;

    int Register() const { return m_reg; }  // 1..5, also the master table's number
    // The edit state (Registerlage), kept in the form's Tag.
    int Tag() const;

    // Something shown was changed since the last read, save or cancel.
    bool Andrad = false;
    // Key of the record shown; key fields joined by NyckelSep. Empty before
    // the first read and when the register is empty.
    QString AktuellNyckel;
    // The key being written by a save; the link rows go under it.
    QString NyNyckel;
    // Field k's edit (Edit<k>), 1..field count; nullptr beyond the count.
    std::array<QLineEdit *, 26> FaltKomponenter{};
    std::array<QLabel *, 26> Label{};

    QToolBar *ToolBar1;
    QAction *acNy;
    QAction *acNastaId;
    QAction *acSpara;
    QAction *acAvbryt;
    QAction *acTaBort;
    QAction *acSokForm;
    QAction *acSok;
    QAction *acKopiera;
    QAction *acPast;
    QAction *acExpand;
    QAction *acStang;
    QAction *acHelp;
    QToolButton *bnNy;
    QToolButton *bnNastaId;
    QToolButton *bnSpara;
    QToolButton *bnAvbryt;
    QToolButton *bnTaBort;
    QToolButton *bnSokForm;
    QToolButton *bnSok;
    QToolButton *bnKopiera;
    QToolButton *bnPast;
    QToolButton *bnExpand;
    // The print button's popup: a register adds its own entries before these two.
    QToolButton *bnSkrivUt;
    QMenu *puSkrivUt;
    QAction *meSkarmKopia;
    QAction *meSokLista;
    // The template popup: Mall1..Mall5 with Tag 1..5.
    QToolButton *bnMall;
    QMenu *puMall;
    QToolButton *bnStang;
    QToolButton *bnHelp;

    QTabWidget *PageControl1;  // the register's tabs; hidden while it has none
    QWidget *pnLista;
    QLineEdit *edSok;
    QToolButton *tbOrdning;
    QMenu *puOrdning;
    QAction *puOrdningNamn;
    QAction *puOrdningIdNr;
    QToolButton *tbFirst;  // Tag 1..4: the GridNavigera actions
    QToolButton *tbPrev;
    QToolButton *tbNext;
    QToolButton *tbLast;
    TGrid *sgLista;

    // Layout, captions, the search list; rlSparadPost and no record yet. The
    // subclass calls it at the end of its constructor.
    void FormCreate();
    // First time: opens the tables and shows the first record; later:
    // stands the master table on the record shown again.
    virtual void FormActivate();
    // Shows the record of AktuellNyckel, or the first in list order when
    // there is none (or it is gone); empty fields when the register is empty.
    void LaesPost();
    void bnNyClick();
    void bnNastaIdClick();
    // Lagra; the list then stands on the saved record.
    void bnSparaClick();
    // Checks every field, then writes what the window changed since the read
    // (LagraRegisterpost); true when saved.
    bool Lagra();
    void bnAvbrytClick();
    void bnTaBortClick();
    void bnSokFormClick();
    void bnSokClick();
    void bnKopieraClick();
    void bnPastClick();
    void bnExpandClick();
    virtual void bnStangClick();  // closes the window (its frame in the main window)
    void bnHelpClick();
    void Mall11Click(QAction *sender);
    void puOrdningNamnClick();
    void puOrdningIdNrClick();
    void edSokChange();
    void edSokKeyUp(int tangent);
    bool edSokKeyDown(int tangent, Qt::KeyboardModifiers skift);  // true when the key was used
    void sgListaDblClick();
    void tbuttonClick(QToolButton *sender);
    void Edit1KeyUp(QLineEdit *sender, int tangent);
    bool Edit1Exit(QLineEdit *sender);  // false when the field is invalid: the focus goes back
    bool Edit1KeyDown(QLineEdit *sender, int tangent, Qt::KeyboardModifiers skift);
    void EditEnter(QWidget *sender);
    void EditExit(QWidget *sender);
    void Edit9Change();
    void Edit20MouseMove(QWidget *sender);
    void meSkarmKopiaClick();
    void meSokListaClick();
    // Saves the list's column widths; true when the window may close.
    bool FormClose();
    // The save question: true when the caller may go on.
    bool TestAndrad();
    // True when field k is invalid; the message has been shown. Nothing is
    // invalid in the search form. By default the journal register checks
    // with KontrollFaltTs, the others with KontrollFaltId.
    virtual bool KontrollFalt(int k);

protected:
    // `rubrik` is the text number of the window's caption.
    TfmRegister(int reg, int rubrik, QWidget *parent = nullptr);

    // ---- Hooks of a register

    // Tables opened at the first activation; the master table by default.
    virtual QList<int> Tabeller() const;
    // Captions that are not one text number (tabs, grid headings); after
    // the form texts of every layout.
    virtual void SattFlikrubriker() {}
    // Captions and counts numbered beyond the field edits, where the template
    // read for the layout puts them (PlaceraEfterMall); after every layout
    // whose template could be read.
    virtual void PlaceraUtanforFalten(const TSkarmmall &) {}
    // Pick buttons at the right edge of the link grids the template shows;
    // after every layout.
    virtual void PlaceraValjknappar() {}
    // Fills the link grids, tabs and counts of AktuellNyckel after its fields
    // are shown, and clears the link grids' selections.
    virtual void VisaLankar() {}
    // Empties every link grid, memo and address edit (new record, search form).
    virtual void RensaLankar() {}
    // Checks of the link rows before a save, after the field checks; true
    // when the save must not happen (the message has been shown).
    virtual bool KontrollLankar() { return false; }
    // The window's rows of link table `tabell` (Lanktabeller of the
    // register) as they stand now, each led by the record's key fields.
    virtual QList<TPost> Lankrader(int) const { return {}; }
    // The register's own actions on entering (true) and leaving (false) the search form.
    virtual void SattSokform(bool) {}
    // Places the page control, the list panel and the tab contents.
    virtual void FormResize();

    // ---- Shared checks

    // The journal register's check: the slot rules of map 1 for fields that a
    // slot 1..14 names, else for field 1 a whole number 1..9999 not in use.
    bool KontrollFaltTs(int k);
    // Field 1 must not be empty, hold no control character and not be another record's key.
    bool KontrollFaltId(int k);
    // Text 84 when the key the fields make belongs to another record.
    bool NyckelUpptagen();

    // ---- Helpers for a register

    QString Faltvarde(int k) const;     // the text of field k's edit
    QString Lagringsvarde(int k) const; // field k as it is stored
    QString FaltensNyckel() const;      // the key the field edits make
    QString PostensNyckel(const TPost &post) const;
    // Hands a grid to the grid printout with a heading: the menu text in
    // capitals, with `medPost` the captions and values of fields 1 and 2,
    // then a rule of 72 "_". A search list is read whole first.
    void SkrivUtGrid(TGrid *grid, const QString &menytext, bool medPost = true);

    bool eventFilter(QObject *objekt, QEvent *e) override;
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void Layout();
    void SattMinstaStorlek(int bredd);
    void SattOrdningstips(const QAction *val);
    bool NyPost();
    void LamnaSokform();
    void VisaNyckel(const QString &nyckel);
    void VisaSparadPost();
    QString RadNyckel(int rad) const;
    QString ValdNyckel() const;
    bool Kontrollera(int k);
    bool SokOchVisa(const std::function<void()> &sok);
    int Faltnummer(const QObject *komponent) const;  // k for field k's edit, else 0
    QLineEdit *FokusEdit() const;
    QToolButton *Navigeringsknapp(int tangent, Qt::KeyboardModifiers skift) const;
    void Fokusera(QWidget *falt);
    // The link rows as read and shown by LaesPost (or emptied for a new record).
    void LasLankar(const QString &id);
    void VisadeLankar();

    int m_reg;
    int m_rubrik;
    int m_nyckelFalt = 1;
    int m_flikTopp = 0;
    int m_flikHojd = 130;
    bool m_aktiverad = false;
    bool m_fyller = false;       // the window itself is filling the edits
    bool m_aterstaller = false;  // the focus is being put back after a failed check
    bool m_hoppaEnter = false;   // a failed check swallows the next Enter
    QWidget *m_hover = nullptr;
    TPost m_laddad{};                  // the record as LaesPost read it
    TPost m_visad{};                   // its fields as the edits showed them, as stored
    QList<TLankdel> m_lankar;          // its link rows as read and as shown
};

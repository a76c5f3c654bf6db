#pragma once
// The register-form kit: the string grid, screen-template layout, the look of
// a field under the pointer or with the focus, the main window's list of open
// windows, and the search lists that every register window fills.

#include "core/settings/deffiler.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <array>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QTabBar;
class TGridModell;
class TListkalla;

// ---- String grid

// A grid of texts addressed (column, row) from 0. With a fixed row, row 0 is
// the heading row and shows as the grid's header; the data rows follow it.
// The row count never drops below one data row.
//
// A search list (VisaRegisterlista and the searches) holds a window of the
// records its table lists: the rows read so far, from the first one or
// around the one shown, and reads more, by key, as they come into view
// (scrolling, the cursor keys, GridNavigera). Its row numbers count within
// that window. Setting the row count or inserting a row by hand makes it a
// plain grid that reads no more.
class TGrid : public QTableView {
    Q_OBJECT
public:
    explicit TGrid(QWidget *parent = nullptr);
    ~TGrid() override;

    int kolumner() const;
    void sattKolumner(int antal);  // at least 1
    int rader() const;             // the heading row included
    void sattRader(int antal);
    int fastaRader() const;        // 0 or 1
    void sattFastaRader(int antal);

    QString cell(int kolumn, int rad) const;
    void sattCell(int kolumn, int rad, const QString &text);
    QStringList radCeller(int rad) const;
    void sattRadCeller(int rad, const QStringList &celler);
    void infogaRad(int rad);                             // an empty data row at `rad`
    // The data rows below the fixed ones become `rader` (one empty row when
    // there are none); only what differs changes.
    void ersattDataRader(const QList<QStringList> &rader);

    int rad() const;                    // the selected row; the first data row when none is
    void markera(const QRect &omrade);  // selects rows top..bottom, current cell (left, top)
    int toppRad() const;                // first data row in view
    void sattToppRad(int rad);
    int synligaRader() const;           // data rows that fit in the view
    int kolumnbredd(int kolumn) const;
    void sattKolumnbredd(int kolumn, int bredd);
    // Widens every column whose heading is wider than the column.
    void vidgaTillRubriker();

    // Rows a search list shows above its first record while it stands at
    // its start (the pick list's return destinations).
    void sattForerader(const QList<QStringList> &rader);
    // A search list's moves. An engine error is shown, and the list reads no
    // further; a plain grid does not move.
    void gaTillStart();  // the window at the list's first rows
    void gaTillSlut();   // the window at the list's last rows
    void hamtaFore();    // the rows just above the window
    void hamtaEfter();   // the rows just below the window
    void hamtaAlla();    // every row of the list (a printout)
    // Reads the list of `kalla` into the grid from its start, one read of
    // rows (more than a view shows); the number of records read. The
    // engine's errors reach the caller as TabellFel.
    int lasLista(std::unique_ptr<TListkalla> kalla);
    // The list of `kalla` standing on the record with primary key `nyckel`
    // (parts joined by NyckelSep), selected, with rows above and below it.
    // False, and the window at the start, when the record is gone.
    bool lasListaVid(std::unique_ptr<TListkalla> kalla, const QString &nyckel);

protected:
    QModelIndex moveCursor(CursorAction atgard, Qt::KeyboardModifiers skift) override;

private:
    void fyllUppat();
    void visaFel(const std::function<void()> &las);
    TGridModell *m_modell;
};

// ---- Screen templates

// Where a screen template put a register window's fields.
struct TSkarmlayout {
    int Botten = 0;                      // lowest bottom edge of the shown components
    std::array<QLineEdit *, 26> Falt{};  // Edit<f> for field f (1..25); nullptr when the form has none
    TSkarmmall Mall;                     // the template as read, for what the window places itself
};

// Lays the form out from template `mall` (1..5) of register `reg` (1..5) in
// "small.dat", then fills its texts (SattFormtexter). False, after the file's
// error message and with nothing moved, when the template cannot be read.
bool TillampaSkarmmall(QWidget *form, int reg, int mall, TSkarmlayout &layout);

// Puts the captions and count fields numbered beyond the field edits, which
// TillampaSkarmmall leaves to their window, where `mall` has them; each
// caption gets its text.
void PlaceraEfterMall(const TSkarmmall &mall, std::initializer_list<std::pair<int, QLabel *>> etiketter,
                      std::initializer_list<std::pair<int, QLineEdit *>> falt);

// The component number in a name: "Edit12" with prefix "Edit" gives 12; 0
// unless the rest of the name is one or two digits making 1..25.
int FaltnummerINamn(const QString &namn, const QString &prefix);

// ---- Field look

void FaltAktivt(QWidget *falt);  // the field with the focus
void FaltNormal(QWidget *falt);  // a field without the focus
// Moves the hover look from `forra` to `under`; the result is the control that
// has the hover look now (`forra` when `under` is read-only).
QWidget *FaltHover(QWidget *under, QWidget *forra);
bool HarPlattRam(const QWidget *falt);

// ---- The main window's open windows

// The main window's MDI frame and window tabs; `lista` holds "caption=form
// name" for each tab at the tab's position. The main window sets them.
struct TFonsterram {
    QPointer<QMdiArea> ram;
    QPointer<QTabBar> flikar;
    QStringList lista;
};
extern TFonsterram Fonsterram;

void TaBortFonster(const QString &rubrik);
int NyttFonsterlage();  // left edge for a new child window
// Gives a child window of the frame the place and size its form asks for
// (`onskad`, without the window's borders), as far as the frame's area holds
// it: no larger than the area where the form's minimum size allows, and moved
// up and left to be seen whole. A form without a minimum size keeps its size.
// What still does not fit is reached with the frame's scroll bars.
void PassaInBarnfonster(QMdiSubWindow *barn, const QRect &onskad);

// ---- Search lists and grid helpers
// Tables 1..5 are the registers 1..5. A list reads through a cursor of its
// own in the index's order; the engine's errors reach the caller as TabellFel.

// Heading and widths from the register's definition files, then the
// records from the first as the view shows them.
void VisaRegisterlista(TGrid *grid, int tabell, int index);
// The same list standing on the record with primary key `nyckel` (parts
// joined by NyckelSep), selected and in view; headings and widths stay as
// they are. False, and the list at its start, when the record is gone.
bool VisaRegisterlistaVid(TGrid *grid, int tabell, int index, const QString &nyckel);
void SparaKolumnbredder(TGrid *grid, int reg);
void SattGridkolumner(TGrid *grid, int reg);

// Each search fills the grid, selects row 1 and returns its key (column 0),
// empty when nothing matched. The search text never reaches SQL as text.
// The prefix search reads by key from the text on; the other two test every
// record, and read on until they have listed what fills the view.
QString SokBorjan(const QString &text, int index, TGrid *grid, int tabell);
QString SokInnehaller(const QString &text, int index, TGrid *grid, int tabell);  // text begins with "*"
// Criterion k (1..25) at position k - 1: "" any, "*" blank, "**" not blank,
// "*x" contains x, "x" begins with x; case does not matter.
QString SokAllaFalt(const QStringList &kriterier, int index, TGrid *grid, int tabell);

enum { NavForsta = 1, NavForegaende = 2, NavNasta = 3, NavSista = 4, NavAktuell = 5 };
// On a search list, first and last move its window to the list's ends and
// previous and next read on past its edges.
QString GridNavigera(TGrid *grid, int atgard);
QString ValdRadText(const TGrid *grid);
QRect GridRadRect(int topp, int botten, int vanster, int kolumner);
void RensaGrid(TGrid *grid);
void GridTillText(TGrid *grid, int kolumn);  // a search list is read whole first
void InfogaGridrad(TGrid *grid, int rad);

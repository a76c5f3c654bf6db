#pragma once
// The register-form kit: the string grid, screen-template layout, the look of
// a field under the pointer or with the focus, the main window's list of open
// windows, and the search lists that every register window fills.

#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <array>

class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QTabBar;
class TGridModell;

// ---- String grid

// A grid of texts addressed (column, row) from 0. With a fixed row, row 0 is
// the heading row and shows as the grid's header; the data rows follow it.
// The row count never drops below one data row.
class TGrid : public QTableView {
    Q_OBJECT
public:
    explicit TGrid(QWidget *parent = nullptr);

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
    void laggTillRader(const QList<QStringList> &rader);  // after the last row
    void infogaRad(int rad);                             // an empty data row at `rad`

    int rad() const;                    // the selected row; the first data row when none is
    void markera(const QRect &omrade);  // selects rows top..bottom, current cell (left, top)
    int toppRad() const;                // first data row in view
    void sattToppRad(int rad);
    int synligaRader() const;           // data rows that fit in the view
    int kolumnbredd(int kolumn) const;
    void sattKolumnbredd(int kolumn, int bredd);

private:
    TGridModell *m_modell;
};

// ---- Screen templates

// Where a screen template put a register window's fields.
struct TSkarmlayout {
    int Botten = 0;                      // lowest bottom edge of the shown components
    std::array<QLineEdit *, 26> Falt{};  // Edit<f> for field f (1..25); nullptr when the form has none
};

// Lays the form out from template `mall` (1..5) of register `reg` (1..5) in
// "small.dat", then fills its texts (SattFormtexter). False, after the file's
// error message and with nothing moved, when the template cannot be read.
bool TillampaSkarmmall(QWidget *form, int reg, int mall, TSkarmlayout &layout);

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
// Tables 1..5 are the registers 1..5. Every walk reads through the table
// layer in the index's order and lets the window repaint between batches;
// the engine's errors reach the caller as TabellFel.

void VisaRegisterlista(TGrid *grid, int tabell, int index);
void SparaKolumnbredder(TGrid *grid, int reg);
void SattGridkolumner(TGrid *grid, int reg);

// Each search fills the grid, selects row 1 and returns its key (column 0),
// empty when nothing matched. The search text never reaches SQL as text.
QString SokBorjan(const QString &text, int index, TGrid *grid, int tabell);
QString SokInnehaller(const QString &text, int index, TGrid *grid, int tabell);  // text begins with "*"
// Criterion k (1..25) at position k - 1: "" any, "*" blank, "**" not blank,
// "*x" contains x, "x" begins with x; case does not matter.
QString SokAllaFalt(const QStringList &kriterier, int index, TGrid *grid, int tabell);

enum { NavForsta = 1, NavForegaende = 2, NavNasta = 3, NavSista = 4, NavAktuell = 5 };
QString GridNavigera(TGrid *grid, int atgard);
QString ValdRadText(const TGrid *grid);
QRect GridRadRect(int topp, int botten, int vanster, int kolumner);
void RensaGrid(TGrid *grid);
void GridTillText(TGrid *grid, int kolumn);
void InfogaGridrad(TGrid *grid, int rad);

#pragma once
// The arrival window: one journal at a time with its issues, in which staff
// register arrivals and returns, claim an issue and reach its table of
// contents. The marks change only the window's list until it is saved.

#include "core/data/dbanrop.h"
#include "core/serials/ankomstlista.h"

#include <QString>
#include <QWidget>
#include <array>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QTableWidget;
class QToolButton;
class TGrid;

// The table-of-contents form for the issue in AnkomstPost, the exchange
// block holding the journal id and the issue (PackaInnehallsval). Until one
// is set the contents button says that tables of contents are not available.
using Innehallsforteckning = std::function<void()>;
void SattInnehallsforteckning(Innehallsforteckning visa);

class TfmRegAnKom : public QWidget {
    Q_OBJECT
public:
    explicit TfmRegAnKom(QWidget *parent = nullptr);
    ~TfmRegAnKom() override;
    // The journal as this window last read it.
    const TPost &Tidskrift() const { return m_tidskrift; }

    // [k] for k = 1..25: the journal's fields, read-only here; 31-33 the
    // counts of readers and of "DB" and "DI" copies; Label 26-33 the captions
    // of the lists and counts the screen template places.
    std::array<QLabel *, 34> Label{};
    std::array<QLineEdit *, 34> Edit{};

    QWidget *pnVerktyg;
    QAction *acNy;
    QAction *acTaBort;
    QAction *acSpara;
    QAction *acAvbryt;
    QAction *acKopiera;
    QAction *acPast;
    QAction *acAnkommen;
    QAction *acAterkomst;
    QAction *acRekl;
    QAction *acIH;
    QAction *acExpand;
    QAction *acStang;
    QAction *acHelp;
    QToolButton *bnNy;
    QToolButton *bnTaBort;
    QToolButton *bnSpara;
    QToolButton *bnAvbryt;
    QToolButton *bnKopiera;
    QToolButton *bnPast;
    QToolButton *bnAnkommen;
    QToolButton *bnAterkomst;
    QToolButton *bnRekl;
    QToolButton *bnIH;
    QToolButton *bnExpand;
    QToolButton *bnSkrivUt;
    QToolButton *bnMall;
    QToolButton *bnStang;
    QToolButton *bnHelp;
    QMenu *puMenyUtVal;
    QAction *meSkarmKopia;
    QAction *mePsLista;
    QAction *meAnkomst;
    QAction *meBevakning;
    QAction *meDirektEx;
    QMenu *puMenyLv;

    QTableWidget *sgLev;
    QPlainTextEdit *meAnm;
    QTableWidget *sgAnsvar;

    QTabWidget *pcFlikar;
    QTableWidget *sgAmne;
    QTableWidget *sgRetur;
    TGrid *sgPsLista;
    TGrid *sgBevakning;
    TGrid *sgDir;
    TGrid *sgAnkom;
    QLabel *lbRad;

    QWidget *pnLista;
    QLineEdit *edSok;
    QToolButton *tbFirst;
    QToolButton *tbPrev;
    QToolButton *tbNext;
    QToolButton *tbLast;
    QToolButton *tbOrdning;
    QAction *puOrdningNamn;
    QAction *puOrdningIdNr;
    TGrid *sgLista;

    // The journal shown; empty before the first one is read.
    QString tsId() const { return m_tsId; }
    // The arrival list: one record per issue, as the window holds it.
    const TAnkomstlista &ankomster() const { return m_lista; }
    bool ankomsterAndrade() const { return m_ankAndrad; }
    int aktuellRad() const { return m_rad; }

    void FormActivate();
    void LaesPost();
    void bnNyClick();
    void bnAndraClick();
    void bnTaBortClick();
    bool Lagra();
    void bnSparaClick();
    void bnAvbrytClick();
    void bnKopieraClick();
    void bnPastClick();
    void bnAnkommenClick();
    void bnAterkomstClick();
    void bnReklClick();
    void bnIHClick();
    void bnExpandClick();
    void bnStangClick();
    void bnHelpClick();
    void meSkarmKopiaClick();
    void mePsListaClick();
    void meAnkomstClick();
    void meBevakningClick();
    void meDirektExClick();
    void Mall11Click(QAction *sender);
    void puOrdningClick(QAction *sender);
    void edSokChange();
    void edSokEnter();
    void sgListaDblClick();
    void tbuttonClick(QToolButton *sender);
    // Text 70 when the arrivals changed: Yes saves, No drops the changes.
    // False when the save failed, so the caller stays.
    bool TestAndrad();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *objekt, QEvent *e) override;

private:
    void SkapaKomponenter();
    void Placera();
    void VisaJournal();
    void VisaAnkomster();
    void VisaAnkomstrad(int index);
    void MarkeraRad(int index);
    int ValdAnkomst() const;
    void RegistreraAnKomst(int lage, int vald);
    void VisaPersoner();
    void VisaDirektEx();
    void LasOmTidskrift();
    void LaddaOm(int vald, int topp);
    void VisaGrid(TGrid *grid, QAction *menyval);
    void VisaNyJournal(const QString &nyckel);
    bool Kortkommando(QEvent *e);

    QString m_tsId;
    TPost m_tidskrift;
    TAnkomstPost m_numrering;  // the journal's numbering to store with the arrivals
    TAnkomstlista m_lista;
    TLaddadeRader m_laddade;  // what m_lista was loaded from, for the save to compare with
    TAnkomstlista m_visade;   // the item each row of sgAnkom shows
    int m_rad = 0;
    int m_cirkEx = 0;
    int m_listordning = ixSekundar;  // the search list's index
    int m_flikHojd = 150;
    int m_mallBotten = 0;
    int m_mallBredd = 0;
    bool m_ankAndrad = false;
    bool m_anmAndrad = false;
    bool m_tsAndrad = false;
    bool m_aktiverad = false;
    bool m_laddar = false;
};

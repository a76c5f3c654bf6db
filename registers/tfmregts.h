#pragma once
// The journal register: the shared register window over TSREG.DB with the
// journal's six kinds of link rows (supplier, subjects, remark lines, return
// route, responsible persons, web addresses), its readers, issues and loans
// as read-only tabs, and the id carried into every table that holds it when
// the journal is re-keyed or deleted.

#include "registers/tfmregister.h"

#include <array>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QToolButton;
class TGrid;

// The circulation-list editor for a journal, shown modally. Until one is
// set the window's button says that the function is not available yet.
using Cirkulationsredigering = std::function<void(const QString &tsId)>;
void SattCirkulationsredigering(Cirkulationsredigering visa);
// The loans window of a journal, created for the call and freed after it;
// not available until one is set.
using Tidskriftslan = std::function<void(const QString &tsId)>;
void SattTidskriftslan(Tidskriftslan visa);

class TfmRegTs : public TfmRegister {
    Q_OBJECT
public:
    explicit TfmRegTs(QWidget *parent = nullptr);
    ~TfmRegTs() override;

    // Laid out by the screen template (Tag = template entry).
    QTableWidget *sgLev;     // 27: supplier name, id (hidden)
    QPlainTextEdit *meAnm;   // 29: remark lines
    QTableWidget *sgAnsvar;  // 30: person name, id (hidden)
    QToolButton *sbLev;
    QToolButton *sbAnsvar;
    // Captions of the lists and counts; readers, "DB" copies, "DI" copies.
    QLabel *Label27;
    QLabel *Label29;
    QLabel *Label30;
    QLabel *Label31;
    QLabel *Label32;
    QLabel *Label33;
    QLineEdit *Edit31;
    QLineEdit *Edit32;
    QLineEdit *Edit33;

    // Tabs.
    QWidget *tsURL;
    std::array<QLabel *, 6> lbURL{};     // 1..5
    std::array<QLineEdit *, 6> edURL{};  // web addresses 1..5
    QWidget *tsAmne;
    QTableWidget *sgAmne;   // row 0 heading; subject name, code (hidden)
    QTableWidget *sgRetur;  // row 0 heading; copy, destination text, id (hidden)
    QToolButton *sbAmne;
    QToolButton *sbRetur;
    QWidget *tsPersoner;
    TGrid *sgPsLista;
    QWidget *tsAnkomna;
    TGrid *sgAnkomnaLista;
    QWidget *tsLanare;
    TGrid *sgLanare;

    QAction *acByggCirkLista;
    QAction *acLan;
    QToolButton *bnByggCirkLista;
    QToolButton *bnUtlaning;
    QAction *mePsLista;
    QAction *meAnkomst;
    QAction *meLanare;

    void sbLevClick();
    void sbAmneClick();
    void sbAnsvarClick();
    void sbReturClick();
    void sgIslandsDblClick(QTableWidget *sender);
    void bnByggCirkListaClick();
    void bnUtlaningClick();
    void mePsListaClick();
    void meAnkomstClick();
    void meLanareClick();
    void meAnmEnter();
    void meAnmExit();
    void meAnmMouseMove();

protected:
    QList<int> Tabeller() const override;
    void SattFlikrubriker() override;
    void PlaceraUtanforFalten(const TSkarmmall &mall) override;
    void PlaceraValjknappar() override;
    void VisaLankar() override;
    void RensaLankar() override;
    bool KontrollLankar() override;
    QList<TPost> Lankrader(int tabell) const override;
    void SattSokform(bool sok) override;
    bool eventFilter(QObject *objekt, QEvent *e) override;

private:
    void VisaRakningar();
    void VisaPersoner();
    void VisaAnkomna();
    void VisaLanare();
    int ReturAntal() const;  // circulating copies of the journal shown, at most 100

    QWidget *m_hover = nullptr;
};

#pragma once
// Demand letters: the overdue or demanded loans, a borrower filter, and
// one letter per loan printed and recorded over the window-free TKravUtskrift.

#include "core/forms/tfmprtscr.h"
#include "workflow/krav.h"

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QRadioButton;
class QToolButton;

class TfmKrav : public TUtskriftsram {
    Q_OBJECT
public:
    explicit TfmKrav(QWidget *parent = nullptr);
    ~TfmKrav() override;

    QRadioButton *rbForFallna;     // Tag 1
    QRadioButton *rbUppRepatKrav;  // Tag 2
    QRadioButton *rbSamtliga;      // Tag 1
    QRadioButton *rbEnstaka;       // Tag 4
    QComboBox *cbPerson;
    QLabel *lbRubrik;
    QListWidget *liLan;
    QListWidget *liFalt;
    QListWidget *liLista;
    QPlainTextEdit *meMall;
    QProgressBar *gaProgress;
    QAction *acMer;
    QToolButton *bnMer;
    QAction *acAvbrytUtskrift;
    QToolButton *bnAvbrytUtskrift;

    TKravUtskrift Utskrift;
    // Today as the run sees it, YYYYMMDD; empty for the real day.
    QString Idag;

    int Lage() const { return m_lage; }
    int Omfang() const { return m_omfang; }

    void FormActivate() override;
    void FlyttaTillEdit();
    void rbAllaLanClick(QRadioButton *knapp);
    void rbSamtligaClick(QRadioButton *knapp);
    void cbPersonChange();
    void bnMerClick();
    void bnUtskriftClick(QAction *sender) override;
    void bnAvbrytUtskriftClick();
    void PNORub() override;

protected:
    void SattSkriver(bool skriver) override;

private:
    QString DagensDag() const;
    int m_lage = klForfallna;
    int m_omfang = koSamtliga;
};

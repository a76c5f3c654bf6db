#pragma once
// Claim letters: whether to record the claims and to e-mail, over the
// window-free TReklBrevUtskrift. Tag 0 prints every preliminary claim;
// the arrival window's claim step shows it with Tag 2 for its single
// claim and reads the Tag afterwards: still 2 when the letter was run.

#include "core/forms/tfmprtscr.h"
#include "workflow/reklbrev.h"

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QRadioButton;
class QToolButton;
class QWidget;

class TfmReklBrev : public TUtskriftsram {
    Q_OBJECT
public:
    explicit TfmReklBrev(QWidget *parent = nullptr);
    ~TfmReklBrev() override;
    // The letter of the arrival window's single claim; false when none was made.
    bool SkrivEnskildReklamation();

    QWidget *paFraga;
    QLabel *lbRubrik;
    QRadioButton *rbJa;
    QRadioButton *rbNej;
    QWidget *gbUtskrift;
    QCheckBox *cbEpost;
    QPlainTextEdit *meMall;
    QListWidget *liFalt;
    QListWidget *liVarde;
    QListWidget *liAnKom;
    QListWidget *liLista;
    QListWidget *liMail;
    QProgressBar *gaProgress;
    QAction *acAvbrytUtskrift;
    QToolButton *bnAvbrytUtskrift;
    QAction *acHelp;
    QToolButton *bnHelp;

    TReklBrevUtskrift Utskrift;
    // Today as the run sees it, YYYYMMDD; empty for the real day.
    QString Idag;
    // Opens the e-mail batch for the keys of the letters left for it.
    std::function<void(const QStringList &nycklar)> OppnaEpost;

    void FormActivate() override;
    void FormDeactivate();
    void bnUtskriftClick(QAction *sender) override;
    void PNORub() override;
    void rbJaClick();
    void cbEpostClick();
    void bnAvbrytUtskriftClick();
    void bnHelpClick();

protected:
    void SattSkriver(bool skriver) override;
    void hideEvent(QHideEvent *e) override;

private:
    bool m_kord = false;  // a run started since the form was activated
};

extern TfmReklBrev *fmReklBrev;

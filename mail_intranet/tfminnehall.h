#pragma once
// The table of contents of one arrived issue, opened from the arrival window:
// a designation, a publishing period and the contents as a web address, a
// file or text. A new one is queued for mailing when the window closes,
// unless it was mailed from here.

#include "mail_intranet/innehall.h"

#include <QDialog>

class QAction;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;

class TfmIhallTxt : public QDialog {
    Q_OBJECT
public:
    // `tsId` and `text` as the arrival window hands them (OverforPost).
    TfmIhallTxt(const QString &tsId, const QString &text, QWidget *parent = nullptr);

    QLineEdit *edNr;
    QLineEdit *edPublFrom;
    QLineEdit *edPublTom;
    QRadioButton *rbUrl;
    QRadioButton *rbFil;
    QRadioButton *rbText;
    QLineEdit *edURL;
    QPlainTextEdit *meText;
    QAction *acImportera, *acTaBort, *acSpara, *acAvbryt, *acMaila, *acSkrivUt, *acStang;
    QToolButton *bnImportera, *bnTaBort, *bnSpara, *bnAvbryt, *bnMaila, *bnSkrivUt, *bnStang;

    void FormActivate();
    bool DatumExit(QLineEdit *edit);
    void TypClick(int typ);
    void bnImporteraClick();
    void bnTaBortClick();
    bool bnSparaClick();
    void bnAvbrytClick();
    void bnMailaClick();
    void bnSkrivUtClick();
    void bnStangClick();

    QString InnehallsId() const { return m_toc.Id; }

    void done(int resultat) override;

private:
    TInnehall LasFormular() const;
    void VisaInnehall();
    int ValdTyp() const;

    TInnehallsval m_val;
    TInnehall m_toc;
    bool m_ny = false;     // created during this opening: queued on close
    bool m_koad = false;
};

// Opens the contents of the issue that OverforPost describes; for the arrival
// window's contents action.
void VisaInnehallsforteckning(QWidget *parent = nullptr);

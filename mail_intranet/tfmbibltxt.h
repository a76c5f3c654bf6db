#pragma once
// One library notice: subject, publishing period and text; imported from a
// file, saved, deleted, printed. Closing with unsaved changes asks whether
// to save them.

#include "mail_intranet/bibliotekstext.h"

#include <QDialog>

class QAction;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

class TfmBiblTxt : public QDialog {
    Q_OBJECT
public:
    // An empty id opens a new notice; `idag` is today (YYYYMMDD), empty for the system's date.
    explicit TfmBiblTxt(const QString &id, QWidget *parent = nullptr, const QString &idag = {});

    QLineEdit *edArende;
    QLineEdit *edPublFrom;
    QLineEdit *edPublTom;
    QPlainTextEdit *meText;
    QAction *acImportera, *acTaBort, *acSpara, *acAvbryt, *acSkrivUt, *acHjalp, *acStang;
    QAction *meSkarmKopia;
    QToolButton *bnImportera, *bnTaBort, *bnSpara, *bnAvbryt, *bnSkrivUt, *bnHjalp, *bnStang;

    // Something shown was changed since the notice was read or saved.
    bool Andrad = false;

    void FormActivate();
    void bnImporteraClick();
    void bnTaBortClick();
    // Saves and closes; false, and the form stays, when nothing was saved.
    bool bnSparaClick();
    void bnAvbrytClick();
    void bnSkrivUtClick();

    const TBiblNotis &Notis() const { return m_notis; }

    void done(int resultat) override;

private:
    bool Spara();

    QString m_idag;
    TBiblNotis m_notis;
};

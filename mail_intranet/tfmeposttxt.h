#pragma once
// One free e-mail: subject, text, send list built from a journal's groups
// or single persons, attachments; stored, deleted and sent.

#include "mail_intranet/friepost.h"

#include <QDialog>

class QAction;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QToolButton;

class TfmEpostTxt : public QDialog {
    Q_OBJECT
public:
    // An empty id opens a new message.
    explicit TfmEpostTxt(const QString &id, QWidget *parent = nullptr);

    QLineEdit *edArende;
    QPlainTextEdit *meText;
    QComboBox *cbTitel;
    QListWidget *liListor;
    QListWidget *liSendLista;
    QComboBox *cbPerson;
    QListWidget *liBifoga;
    QToolButton *bbLaggTill, *bbTaBort, *bbLaggTillP;
    QAction *acImportera, *acBifoga, *acTaBort, *acSpara, *acMaila, *acSkrivUt, *acHjalp, *acStang;
    QToolButton *bnImportera, *bnBifoga, *bnTaBort, *bnSpara, *bnMaila, *bnSkrivUt, *bnHjalp, *bnStang;

    void FormActivate();
    void cbTitelChange();
    void bbLaggTillClick();
    void bbLaggTillPClick();
    void bbTaBortClick();
    void liBifogaDblClick();
    void bnImporteraClick();
    void bnBifogaClick();
    // True when the message may not be stored or sent; the blank field has the focus.
    bool FLKontrollera();
    bool bnSparaClick();
    void bnTaBortClick();
    void bnMailaClick();
    void bnSkrivUtClick();

    const TFriEpost &Epost() const { return m_epost; }

private:
    TFriEpost LasFormular() const;

    TFriEpost m_epost;
    bool m_lagrad = false;
};

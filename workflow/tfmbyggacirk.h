#pragma once
// The circulation-list editor of one journal, over the window-free
// TCirkRedigering: the journal register sets the journal id and shows it
// modally. The form's Tag carries out 1 when the lists were saved, else 0.

#include "workflow/cirkredigering.h"

#include <QDialog>

class QAction;
class QLabel;
class QListWidget;
class QToolButton;
class TGrid;

class TfmByggaCirk : public QDialog {
    Q_OBJECT
public:
    explicit TfmByggaCirk(QWidget *parent = nullptr);
    ~TfmByggaCirk() override;

    QString TsId;  // set by the opener before showing
    TCirkRedigering Redigering;

    TGrid *sgPsLista;     // the items of Redigering.liLasare, one a row
    QLabel *lbPersoner;
    QListWidget *cbCombo;  // every person: name "\" id

    QAction *acSpara;
    QAction *acTaBort;
    QAction *acAvbryt;
    QAction *acLock;    // bnLockClick(1)
    QAction *acUnLock;  // bnLockClick(2)
    QAction *acKlipp;
    QAction *acKlistra;
    QAction *acSkrivUt;
    QAction *acAvsluta;
    QToolButton *bnSpara;
    QToolButton *bnTaBort;
    QToolButton *bnAvbryt;
    QToolButton *bnLock;
    QToolButton *bnUnLock;
    QToolButton *bnKlipp;
    QToolButton *bnKlistra;
    QToolButton *bnSkrivUt;
    QToolButton *bnAvsluta;

    void FormActivate();
    // Builds the list from the stored rows again; every change is dropped.
    void FlyttaTillEdit();
    void bnSparaClick();
    // Saves; false when nothing could be saved (the user has been told).
    bool bnLagraClick();
    void bnTaBortClick();
    void bnAvbrytClick();
    // tag 1 locks, 2 unlocks.
    void bnLockClick(int tag);
    // Cuts the selected readers, or pastes those cut.
    void bnFlyttaClick();
    void cbComboDblClick();
    void bnSkrivUtClick();
    void bnAvslutaClick();
    void reject() override;

    // The selected items, in list order; the item of the current row.
    QList<int> ValdaPoster() const;
    int ValdPost() const;
    void MarkeraPoster(const QList<int> &poster);

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *objekt, QEvent *e) override;

private:
    void VisaLista();
    void SattFlyttaLage();
    // Text 70 when something would be saved: true when the form may close.
    bool FragaOmStang();
};

extern TfmByggaCirk *fmByggaCirk;

// Shows the editor for journal `tsId` modally (the hook of the journal
// register's button); the form made at start-up, or one of its own.
void VisaCirkulationsredigering(const QString &tsId);

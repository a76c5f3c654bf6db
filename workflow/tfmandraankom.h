#pragma once
// One arrival row (one issue) entered or changed in AnkomstPost for the
// arrival window. The form's Tag brings the mode in (alNy, alAndra) and
// carries it back out when the row is to be applied; alAvbruten when it is
// not. The window sets the journal id, TsId, before it shows the form.

#include <QDialog>
#include <array>

class QAction;
class QLabel;
class QLineEdit;
class QToolButton;

class TfmAndraAnKom : public QDialog {
    Q_OBJECT
public:
    explicit TfmAndraAnKom(QWidget *parent = nullptr);
    ~TfmAndraAnKom() override;

    QString TsId;

    // [k] for k = 1..12: Label<k> and Edit<k>, whose Tag k names the field.
    std::array<QLabel *, 13> Label{};
    std::array<QLineEdit *, 13> Edit{};

    QAction *acOk;
    QAction *acAvbryt;
    QAction *acDatumSatt;
    QAction *acKopiera;
    QAction *acPast;
    QAction *acSkrivUt;
    QAction *acStang;
    QAction *acHelp;
    QToolButton *bnOk;
    QToolButton *bnAvbryt;
    QToolButton *bnKopiera;
    QToolButton *bnPast;
    QToolButton *bnSkrivUt;
    QToolButton *bnStang;
    QToolButton *bnHelp;

    // Takes the mode from the Tag, sets the Tag to 0 and shows the record.
    void FormActivate();
    void LaesPost();
    // The check of the edit's field; on failure text 77 and the focus back.
    bool Edit1Exit(QLineEdit *sender);
    void Edit1KeyPress(QLineEdit *sender);  // Enter: on to the edit with the next Tag
    void DatumSatt();
    void bnOkClick();
    void bnAvbrytClick();
    void bnKopieraClick();
    void bnPastClick();
    void bnSkrivUtClick();
    void bnStangClick();
    void bnHelpClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objekt, QEvent *e) override;

private:
    QLineEdit *FokusEdit() const;

    int m_lage = 0;              // the mode Tag taken at activation
    bool m_aterstaller = false;  // the focus is being put back after a failed check
};

extern TfmAndraAnKom *fmAndraAnKom;

#pragma once
// What the person window's two row dialogs share: the journal shown
// read-only, the row's edits (Edit1.., Tag 1..), save, remove, cancel, print
// and help, the changed flag and the save question on leaving. The row comes
// in and goes out through AktuellRad; a subclass says what its edits show,
// how they are checked and how they are stored.

#include <QDialog>
#include <QList>

class QAction;
class QLabel;
class QLineEdit;
class QToolButton;

class TfmRadDialog : public QDialog {
    Q_OBJECT
public:
    ~TfmRadDialog() override;

    QLabel *lbTidskrift;
    QLabel *lbTitel;
    QLineEdit *edTsId;
    QLineEdit *edTitel;
    QList<QLabel *> Label;    // Label1.. beside Edit1..
    QList<QLineEdit *> Edit;  // Edit1.., Tag 1..

    QAction *acSpara;
    QAction *acTaBort;
    QAction *acAvbryt;
    QAction *acSkrivUt;
    QAction *acStang;
    QAction *acHelp;
    QToolButton *bnSpara;
    QToolButton *bnTaBort;
    QToolButton *bnAvbryt;
    QToolButton *bnSkrivUt;
    QToolButton *bnStang;
    QToolButton *bnHelp;

    // An edit was changed since the row was shown or stored.
    bool Andrad = false;

    // Shows the row of AktuellRad; the first edit gets the focus.
    void FormActivate();
    // Checks every edit and stores them in AktuellRad; on an invalid edit
    // text 77, the focus to it, and false with nothing stored.
    bool LagraVarden();
    void bnSparaClick();   // LagraVarden, then closes
    void bnTaBortClick();  // after text 85: empties the row and closes
    void bnAvbrytClick();  // shows the row's stored values again
    void bnStangClick();
    void bnSkrivUtClick();
    void bnHelpClick();
    // The check of the edit left; on failure text 77 and the focus back.
    bool Edit1Exit(QLineEdit *sender);
    // Leaving with changes asks text 70; Yes stores. False when the dialog
    // must stay (an invalid edit).
    bool FormDeactivate();

    void done(int resultat) override;

protected:
    // `etiketter`: the text numbers of the edits' labels; `bredder`: their widths.
    TfmRadDialog(const char *namn, int rubrik, const QList<int> &etiketter, const QList<int> &bredder,
                 QWidget *parent);

    // The row's values for Edit1.. from AktuellRad.
    virtual QStringList Varden() const = 0;
    virtual bool Felaktigt(int tag, const QString &text) const = 0;
    // Stores the edits in AktuellRad; 0, or the Tag of the first invalid edit.
    virtual int Lagra(const QStringList &texter) = 0;

    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objekt, QEvent *e) override;

private:
    void Fokusera(QLineEdit *edit);
    void VisaVarden();

    int m_rubrik;
    bool m_fyller = false;
    bool m_aterstaller = false;
};

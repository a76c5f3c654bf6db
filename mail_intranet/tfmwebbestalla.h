#pragma once
// The orders readers placed on the intranet, newest first by person; the
// chosen person can be shown in the person register.

#include <QDialog>

class QAction;
class QLabel;
class QListWidget;
class QToolButton;

class TfmWebBestalla : public QDialog {
    Q_OBJECT
public:
    explicit TfmWebBestalla(QWidget *parent = nullptr);

    QListWidget *liLista;  // each item keeps its person id as its data
    QLabel *Label1, *Label2, *Label3;
    QAction *acVisaPerson, *acSkrivUt, *acHjalp, *acAvsluta;
    QAction *meSkarmKopia;
    QToolButton *bnVisaPerson, *bnSkrivUt, *bnHelp, *bnAvsluta;

    void FormActivate();
    // Takes the chosen line's person; the window closes.
    void bnVisaPersonClick();
    void bnSkrivUtClick();
    void bnHelpClick();
    void bnAvslutaClick();
    // The person chosen to be shown; empty when none.
    const QString &ValdPerson() const { return m_vald; }

private:
    QString m_vald;
};

// Runs the list; the person chosen to be shown, empty when none.
QString VisaWebBestallningar(QWidget *parent);

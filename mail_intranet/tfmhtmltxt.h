#pragma once
// One intranet text in a version (test or production) and a language:
// description and text edited, imported, moved between test and production,
// saved, tested in the page preview. Leaving it with unsaved changes asks
// whether to save them.

#include "mail_intranet/intranettext.h"

#include <QDialog>

class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

class TfmHTMLTxt : public QDialog {
    Q_OBJECT
public:
    // An empty name opens a new text, whose name box is open until it is saved.
    explicit TfmHTMLTxt(const QString &namn, QWidget *parent = nullptr);

    QLineEdit *edId;
    QLineEdit *edArende;
    QPlainTextEdit *meText;
    QGroupBox *rgVersion;
    QRadioButton *rbProd;
    QRadioButton *rbTest;
    QComboBox *cbSprak;
    QGroupBox *gbFlytta;
    QPushButton *bnUpp;
    QPushButton *bnNed;
    QAction *acImportera, *acTesta, *acSpara, *acAvbryt, *acSkrivUt, *acHjalp, *acStang;
    QToolButton *bnImportera, *bnTesta, *bnSpara, *bnAvbryt, *bnSkrivUt, *bnHjalp, *bnStang;

    // Something shown was changed since the text was read or saved.
    bool Andrad = false;

    // The version ("P"/"T") and language code in use.
    QString Version() const { return m_text.Version; }
    QString Sprak() const { return m_text.Sprak; }

    void PLLasHTML();
    // Saves; false, with the reason shown, when nothing was saved.
    bool UppDateraDB();
    void rbProdClick();
    void cbSprakChange();
    void bnUppClick();
    void bnNedClick();
    void bnSparaClick();
    void bnAvbrytClick();
    void bnImporteraClick();
    void bnTestaClick();
    void bnSkrivUtClick();

    void done(int resultat) override;

private:
    // Asks to save unsaved changes; false when the user's save failed.
    bool TestOmAndrad();
    // Takes the version and language chosen and loads; back to the old choice
    // when the changes could not be saved.
    void BytVersionEllerSprak();
    void Flytta(QRadioButton *till);
    void VisaVersion();

    THtmlText m_text;
    bool m_laser = false;
};

#pragma once
// The six list templates of the intranet pages, per version and language:
// edited beside the field codes their page offers, moved between test and
// production, saved, and tested in the page preview. A template is read
// when the form opens and when another template, version or language is
// chosen; coming back from the preview keeps the edits.

#include "mail_intranet/intranettext.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

class TfmInetMall : public QDialog {
    Q_OBJECT
public:
    explicit TfmInetMall(QWidget *parent = nullptr);

    QLabel *lbMall;
    QList<QRadioButton *> rbMall;  // rbMall1..rbMall6, index 0 = template 1
    QGroupBox *rgVersion;
    QRadioButton *rbProd;
    QRadioButton *rbTest;
    QLabel *lbSprak;
    QComboBox *cbSprak;
    QGroupBox *gbFlytta;
    QPushButton *bnUpp;
    QPushButton *bnNed;
    QLabel *lbBeskrivning;
    QLineEdit *edBeskrivning;
    QPlainTextEdit *meMall;
    QListWidget *liFalt;
    QLineEdit *edFalt;
    QToolButton *bnSpara, *bnAvbryt, *bnTesta, *bnKopiera, *bnPast, *bnStang;

    // Something shown was changed since the template was read or saved.
    bool Andrad = false;

    int MallNr() const { return m_nr; }
    QString Version() const { return m_mall.Version; }
    QString Sprak() const { return m_mall.Sprak; }

    void PLLasHTML();
    // Saves; false, with the reason shown, when nothing was saved.
    bool SkrivDb();
    // Asks to save unsaved changes (text 70); false when the user's save failed.
    bool TestOmAndrad();
    void rbMall1Click(int nr);
    void rbProdClick();
    void meMallChange();
    void liFaltDblClick(QListWidgetItem *item);
    void edFaltDblClick();
    void bnUppClick();
    void bnNedClick();
    void bnSparaClick();
    void bnAvbrytClick();
    void bnTestaClick();
    void bnKopieraClick();
    void bnPastClick();

    void done(int resultat) override;

protected:
    bool eventFilter(QObject *objekt, QEvent *e) override;

private:
    THtmlText Skarm() const;
    void VisaVal();
    void Flytta(QRadioButton *till);

    int m_nr = 1;
    THtmlText m_mall;
    bool m_laser = false;
};

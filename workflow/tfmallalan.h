#pragma once
// All journals on loan, in five selections; a loan is shown read-only and
// the list printed through the list printout.

#include <QDialog>

class QAction;
class QKeyEvent;
class QLabel;
class QListWidget;
class QRadioButton;
class QToolButton;

class TfmAllaLan : public QDialog {
    Q_OBJECT
public:
    explicit TfmAllaLan(QWidget *parent = nullptr);
    ~TfmAllaLan() override;

    // Tag = selection (LanUrval).
    QRadioButton *rbAllaLan, *rbEjForfallna, *rbForFallna, *rbKrav, *rbVanteLista;
    QLabel *lbRubrik;
    QListWidget *liLan;
    QAction *acMer;
    QAction *acSkrivUt;
    QAction *acAvsluta;
    QToolButton *bnMer;
    QToolButton *bnSkrivUt;
    QToolButton *bnAvsluta;

    // Today as the form sees it; empty for the real day.
    QString Idag;

    void FormActivate();
    void rbAllaLanClick();
    void bnMerClick();
    void bnSkrivUtClick();
    bool liLanKeyDown(QKeyEvent *e);
    // The lines the list printout gets.
    QStringList Utskriftsrader() const;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objekt, QEvent *e) override;

private:
    int Urval() const;
};

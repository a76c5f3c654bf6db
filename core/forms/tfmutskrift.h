#pragma once
// The screen preview: shows the newest page of a screen printout and pages
// back and forth through the pages already in the preview file.

#include <QDialog>

class QAction;
class QListWidget;
class QToolButton;
class QWidget;

class TfmUtskrift : public QDialog {
    Q_OBJECT
public:
    explicit TfmUtskrift(QWidget *parent = nullptr);
    ~TfmUtskrift() override;

    QListWidget *liSida;
    QWidget *tbVerktyg;
    QToolButton *tbPrev;
    QToolButton *tbNext;
    QToolButton *tbStang;
    QAction *acStang;

    enum { GaVidare = 0, Stoppa = 1 };
    int Utfall = Stoppa;

    // Shows the page just written to the preview file and waits for the
    // user: GaVidare when the printout is to build the next page.
    int VisaSida(const QStringList &rader);

    void FormActivate();
    void tbNextClick();
    void tbPrevClick();
    void FyllSida(int sida);
    void acStangExecute();
    bool liSidaKeyDown(int tangent, Qt::KeyboardModifiers skift);

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
};

extern TfmUtskrift *fmUtskrift;

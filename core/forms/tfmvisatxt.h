#pragma once
// The list of numbered texts: browsed, searched by number or by text, and
// each one opened for a change, or a new one added, in TfmRegTxt. No text is
// ever deleted.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TGrid;

class TfmVisaTxt : public QDialog {
    Q_OBJECT
public:
    explicit TfmVisaTxt(QWidget *parent = nullptr);

    TGrid *DBGrid;
    QWidget *DBNavigator;
    QToolButton *nbFirst, *nbPrior, *nbNext, *nbLast, *nbInsert, *nbEdit;
    QLabel *lbSok;
    QLineEdit *edSok;
    QPushButton *bnStang;

    void FormActivate();
    // The list stands on the first row at or after the search text: by number
    // for a whole number, otherwise in the Swedish order of the texts.
    void edSokChange();
    void nbInsertClick();
    void nbEditClick();  // also a double-click on the grid
    void bnStangClick();
    // The number of the row the grid stands on; 0 when none.
    int ValtNummer() const;

protected:
    void showEvent(QShowEvent *e) override;

private:
    // The list on `index`, standing on the text `nr`.
    void VisaVid(int index, const QString &nr);
    void OppnaText(int tag);
    int m_index = 0;
};

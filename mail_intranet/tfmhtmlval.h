#pragma once
// The intranet page texts: the test version in the default language, by
// name; a new one or the chosen one opens in the text editor.

#include <QDialog>

class QAction;
class QToolButton;
class TGrid;

class TfmHTMLVal : public QDialog {
    Q_OBJECT
public:
    explicit TfmHTMLVal(QWidget *parent = nullptr);

    TGrid *sgHTMLDoc;
    QAction *acNy, *acAndra, *acStang;
    QToolButton *bnNy, *bnAndra, *bnStang;

    // Fills the grid and selects the row of `valj`, else the first.
    void PLLaddaHTMLDoc(const QString &valj = {});
    void bnAndraClick();
    void bnNyClick();
};

#pragma once
// The list of own reports: Tag 1 manages the templates (new, change,
// delete, copy), Tag 2 runs a report.

#include <QDialog>

class QListWidget;
class QTableWidget;
class QToolButton;

class TfmRappVal : public QDialog {
    Q_OBJECT
public:
    explicit TfmRappVal(int tag, QWidget *parent = nullptr);

    QTableWidget *sgMallar;
    QListWidget *flMallar;  // the file names as listed
    QToolButton *bnNy;
    QToolButton *bnAndra;
    QToolButton *bnTaBort;
    QToolButton *bnKopiera;
    QToolButton *bnSkrivUt;
    QToolButton *bnStang;

    int Hogsta() const { return m_hogsta; }
    // The selected row's file name; empty when none.
    QString ValdFil() const;

    void FormActivate();
    void bnNyClick();
    void bnAndraClick();
    void bnTaBortClick();
    void bnKopieraClick();
    void bnSkrivUtClick();
    void sgMallarDblClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void OppnaDesigner(int tag, const QString &fil);
    int m_hogsta = 0;
};

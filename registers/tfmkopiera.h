#pragma once
// Backup (Tag 1) and restore (Tag 2) of every table and the settings files.

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

class TfmKopiera : public QDialog {
    Q_OBJECT
public:
    explicit TfmKopiera(int tag, QWidget *parent = nullptr);

    QLabel *Label1;
    QLabel *Label2;
    QPushButton *bnKopiera;
    QPushButton *bnStang;
    QWidget *pnKopiering;
    QLineEdit *edKopiering;
    QListWidget *lbKopiering;
    QPushButton *bnAvbryt;

    void FormActivate();
    void bnKopieraClick();
    void bnAvbrytClick();

public slots:
    void reject() override;  // not while a run is going

protected:
    void showEvent(QShowEvent *e) override;

private:
    int m_tag;
    bool m_kor = false;  // a run is going; the window stays
};

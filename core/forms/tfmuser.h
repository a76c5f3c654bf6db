#pragma once
// The list of users: new, change and delete, each through `TfmAndraUser`.

#include <QDialog>
#include <functional>

class QListWidget;
class QPushButton;
class TfmAndraUser;

class TfmUser : public QDialog {
    Q_OBJECT
public:
    explicit TfmUser(QWidget *parent = nullptr);

    QListWidget *liUser;
    QPushButton *bnNy;
    QPushButton *bnAndra;
    QPushButton *bnTaBort;
    QPushButton *bnStang;

    void FormActivate();
    void bnNyClick();
    void bnAndraClick();
    void bnTaBortClick();
    void bnStangClick();

    // Shows the one-user form; modal unless set. Tests set it to drive the form
    // through its widgets and handlers instead of a modal loop.

protected:
    void showEvent(QShowEvent *e) override;

private:
    QStringList Namnen() const;
};

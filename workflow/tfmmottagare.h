#pragma once
// One recipient line of an order: a person from the person register, the
// kind of delivery and the number of copies. Its Tag is the line's position
// in the order form's list, -1 for a new line; OK writes the line there.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class TfmMottagare : public QDialog {
    Q_OBJECT
public:
    explicit TfmMottagare(QWidget *parent = nullptr);
    ~TfmMottagare() override;

    // Set by the opener: the line's position (-1 new) and the list it belongs to.
    int Tag = -1;
    QListWidget *Lista = nullptr;

    QComboBox *cbPerson;
    QLineEdit *Edit1;  // kind
    QLineEdit *Edit2;  // copies
    QPushButton *bnOk;
    QPushButton *bnAvbryt;

    void FormActivate();
    // The check of the kind or the copies on leaving the edit; false after the box.
    bool Edit1Exit(QLineEdit *edit);
    void bnOkClick();
    void bnAvbrytClick();

private:
    bool m_fylld = false;
};

// Created at start-up.
extern TfmMottagare *fmMottagare;

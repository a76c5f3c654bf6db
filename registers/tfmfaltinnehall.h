#pragma once
// The names of the user-defined fields of each register, kept in "register.dat".

#include "core/settings/deffiler.h"

#include <QDialog>
#include <array>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolBar;

class TfmFaltInnehall : public QDialog {
    Q_OBJECT
public:
    explicit TfmFaltInnehall(QWidget *parent = nullptr);

    QToolBar *tbVerktyg;
    QAction *acSpara;
    QAction *acStang;
    QGroupBox *gbRegister;
    // Tag = register number - 1.
    QRadioButton *rbTs, *rbPs, *rbLv, *rbGa, *rbAm;
    std::array<QLineEdit *, 26> Edit{};  // 1..25
    std::array<QLabel *, 26> Label{};

    bool Andrad = false;
    int Register() const { return m_register; }

    void FormActivate();
    void FlyttaTillEdit();
    bool SkrivDB();
    void rbTsClick(QRadioButton *knapp);
    void Edit1Change();
    void bnSparaClick();
    void bnStangClick();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    QRadioButton *RadioKnapp(int reg) const;
    void Stang(int utfall);  // the form's Tag: 1 saved, 0 not

    int m_register = 1;
    TRegisterPost m_post;
    bool m_last = false;  // m_post holds the current register's record
};

#pragma once
// One user: name, password and the seven rights, edited in `AktuellPost`.

#include <QDialog>
#include <QStringList>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfmAndraUser : public QDialog {
    Q_OBJECT
public:
    // `anvandare`: the names now in the users list, for the duplicate check.
    explicit TfmAndraUser(const QStringList &anvandare, QWidget *parent = nullptr);

    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLineEdit *edUser;
    QLineEdit *edLosen;
    std::array<QCheckBox *, 8> CheckBox{};  // 1..7: rights 0..6
    QPushButton *bnSpara;
    QPushButton *bnStang;

    void FormActivate();
    void Andrat();
    void bnSparaClick();
    void bnStangClick();
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    QStringList m_anvandare;
    QString m_gammaltNamn;  // the buffer's name at activation; empty for a new user
    bool m_andrad = false;
};

#pragma once
// The tool bar and the field look that the configuration and organisation
// dialogs share: save, cancel, copy, paste, print, help and close, and the
// kit's focus and hover look on every edit.

#include <QObject>

class QAction;
class QDialog;
class QHBoxLayout;
class QLineEdit;
class QToolButton;
class QWidget;

struct TVerktygsrad {
    QAction *acSpara, *acAvbryt, *acKopiera, *acPast, *acSkrivUt, *acHelp, *acStang;
    QToolButton *bnSpara, *bnAvbryt, *bnKopiera, *bnPast, *bnSkrivUt, *bnHelp, *bnStang;
    QHBoxLayout *rad;
};

// The actions and their tool buttons, named as the system names them; paste
// is disabled until something is copied. Print and help are connected here.
TVerktygsrad SkapaVerktygsrad(QDialog *form);

// The edit of the form that has the focus, or nullptr.
QLineEdit *FokusEdit(const QWidget *form);
// Copies the focused edit's text (its selection when there is one) and enables paste.
void KopieraFokusEdit(const QWidget *form, QAction *acPast);
void KlistraInFokusEdit(const QWidget *form);

// Gives an edit the kit's focus and hover look and lets the form's keys win
// over the edit's own (Ctrl+Z, Ctrl+C ...).
class TFaltmarkering : public QObject {
public:
    explicit TFaltmarkering(QDialog *form);
    void folj(QLineEdit *edit);

protected:
    bool eventFilter(QObject *objekt, QEvent *e) override;

private:
    QDialog *m_form;
    QWidget *m_hover = nullptr;
};

#pragma once
// The organisation's name, addresses, e-mail and SMTP settings and name
// order: bytes 0..475 of the global settings record.

#include "core/settings/installningar.h"
#include "core/forms/tfmverktygsrad.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;

class TfmForeTag : public QDialog {
    Q_OBJECT
public:
    explicit TfmForeTag(QWidget *parent = nullptr);

    QLineEdit *edNamn, *edAvd, *edUtdAdr, *edPAdr, *edTele, *edFax, *edEMail, *edSMTPServer, *edSMTPId,
        *edKontaktPerson, *edDomain;
    QRadioButton *rbEfterNamn;
    QRadioButton *rbForNamn;
    TVerktygsrad verktyg;

    bool andrad() const { return m_andrad; }

    // Reads the record and shows its organisation fields; also Cancel.
    void FormActivate();
    void bnSparaClick();
    void bnStangClick();
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    TComGlo m_post;  // the record as the dialog read it
    bool m_andrad = false;
};

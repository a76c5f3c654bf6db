#pragma once
// One e-mail batch: the objects of the kind in the Tag, previewed, dropped
// and sent one message per object (per supplier for claims). After a batch
// in which the server accepted a message the Tag is BatchSkickad (99).

#include "mail_intranet/byggmail.h"

#include <QDialog>
#include <QStringList>

class QAction;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QTableWidget;
class QToolButton;

class TfmByggMail : public QDialog {
    Q_OBJECT
public:
    explicit TfmByggMail(QWidget *parent = nullptr);

    // Set by the opener before the form is shown: the person-list type ("T"
    // or "P") of kinds 5 and 6, the claim keys of kind 3, the contents id of kind 4.
    QString Typ;
    QStringList Nycklar;

    QListWidget *liObjektLista;
    QPlainTextEdit *meText;
    QListWidget *liLista;
    QAction *acSend;
    QAction *acVisa;
    QAction *acTaBort;
    QAction *acAvsluta;
    QAction *acAvbryt;
    QToolButton *bnSend;
    QToolButton *bnVisa;
    QToolButton *bnTaBort;
    QToolButton *bnAvsluta;
    QToolButton *bnAvbryt;
    QProgressBar *gaProgress;  // shown while a batch is sent

    // Collects the objects of the kind in the Tag.
    void FormActivate();
    void bnSendClick();
    void bnVisaClick();
    void bnTaBortClick();
    void bnAvslutaClick();
    // Stops the batch being sent before its next message.
    void bnAvbrytClick();
    // While a batch is sent, closing the form stops it instead.
    void reject() override;

    QStringList Objekt() const;

protected:
    void showEvent(QShowEvent *e) override;

private:
    int m_slag = 0;
    bool m_aktiverad = false;
    bool m_skickar = false;
    bool m_avbryt = false;
};

// Shows one built message read-only: subject, body, one address a row.
class TfmVisaMail : public QDialog {
    Q_OBJECT
public:
    TfmVisaMail(const TBatchMeddelande &m, QWidget *parent = nullptr);
    QPlainTextEdit *edAmne;
    QPlainTextEdit *meText;
    QTableWidget *sgMottagare;
};

// Opens the batch of kind `slag` modally and returns the form's Tag after it:
// BatchSkickad when the server accepted a message. `typ` for kinds 5 and 6,
// `nycklar` the claim keys of kind 3 or the contents id of kind 4.
int OppnaByggMail(QWidget *parent, int slag, const QString &typ = {}, const QStringList &nycklar = {});

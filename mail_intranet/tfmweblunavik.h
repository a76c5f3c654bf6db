#pragma once
// Preview of an intranet page: the page built from the tables is shown as
// HTML, written to "tt.html" and opened in the default web browser on request.

#include "mail_intranet/webbsida.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TfmWebLunavik : public QDialog {
    Q_OBJECT
public:
    explicit TfmWebLunavik(const TWebbsidaUppdrag &uppdrag, QWidget *parent = nullptr);

    QPlainTextEdit *meHTML;
    QPushButton *bnVisa, *bnStang;

    // Builds the page, fills the memo and writes "tt.html"; false (message
    // shown, bnVisa disabled) when the file could not be written.
    bool FormActivate();
    // Opens "tt.html" in the default browser; xdg-open where Qt has no opener.
    void bnVisaClick();
    void bnStangClick();

private:
    TWebbsidaUppdrag Uppdrag;
};

// Builds the page for the request, writes it to "tt.html" and shows the
// preview modally (through KorDialog, so tests can answer it). The dialog's
// object name is "fmWebLunavik". This is what the text and template editors call.
void VisaWebbsida(QWidget *parent, const TWebbsidaUppdrag &uppdrag);

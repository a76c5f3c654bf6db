#pragma once
// The save dialogs of the print engine: the text file of a text-file
// printout and the PDF file of the "PDF-fil" printer; and the one place
// where the print forms run a modal dialog.

#include <QWidget>
#include <functional>

class QDialog;
class QFileDialog;

// Every modal dialog of the print forms runs here. Tests install a runner
// that gets the dialog, fills it in and returns its result, so no test ever
// enters a window loop.
using DialogKorare = std::function<int(QDialog &)>;
void SattDialogKorare(DialogKorare korare);
int KorDialog(QDialog &dialog);

class TfmSparaFil : public QWidget {
    Q_OBJECT
public:
    explicit TfmSparaFil(QWidget *parent = nullptr);
    ~TfmSparaFil() override;

    QFileDialog *SaveDialog1;
    QFileDialog *SaveDialog2;

    // True when the user chose a file; it becomes the text file of mode 2.
    bool ValjTextfil();
    // The file "PDF-fil" prints into; empty when the user cancelled.
    QString ValjPdfFil();
};

extern TfmSparaFil *fmSparaFil;

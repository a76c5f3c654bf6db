#pragma once
// The save dialogs of the print engine: the text file of a text-file
// printout and the PDF file of the "PDF-fil" printer.

#include "core/formkit/formstil.h"

#include <QWidget>

class QFileDialog;

class TfmSparaFil : public QWidget {
    Q_OBJECT
public:
    explicit TfmSparaFil(QWidget *parent = nullptr);
    ~TfmSparaFil() override;

    // Both propose the printout's name `namn` as the file name.
    // True when the user chose a file; it becomes the text file of mode 2.
    bool ValjTextfil(const QString &namn);
    // The file "PDF-fil" prints into; empty when the user cancelled.
    QString ValjPdfFil(const QString &namn = QString());

private:
    // Each dialog is built the first time it is opened: a file dialog
    // watches its directory from the start and saves its state at exit.
    QFileDialog *SaveDialog1();
    QFileDialog *SaveDialog2();

    QFileDialog *m_saveDialog1 = nullptr;
    QFileDialog *m_saveDialog2 = nullptr;
};

extern TfmSparaFil *fmSparaFil;

// "PDF-fil" asks its file through the save-file form, made on first use as a
// child of `agare`'s window, so a run works whether or not the form exists yet.
void AnvandPdfDialog(QWidget *agare);

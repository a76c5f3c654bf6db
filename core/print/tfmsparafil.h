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

    QFileDialog *SaveDialog1;
    QFileDialog *SaveDialog2;

    // Both propose the printout's name `namn` as the file name.
    // True when the user chose a file; it becomes the text file of mode 2.
    bool ValjTextfil(const QString &namn);
    // The file "PDF-fil" prints into; empty when the user cancelled.
    QString ValjPdfFil(const QString &namn = QString());
};

extern TfmSparaFil *fmSparaFil;

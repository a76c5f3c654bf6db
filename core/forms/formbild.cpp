/*
 * Prints a form's screen image. The form is grabbed as an image, a painter is opened on the print
 * engine's printer, and the image is drawn at the printer's resolution, shrunk to the page width
 * when it is wider. For PDF output the file name is settled first, because the printer needs it
 * before painting begins.
 */
#include "core/forms/formbild.h"

#include "core/formkit/formstil.h"
#include "core/print/funkprn.h"
#include "core/forms/tfmsparafil.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/funkts_u.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QWidget>

void SkrivUtFormbild(QWidget *form)
{
    if (!form) return;
    QPrinter *p = Skrivare();
    if (p->outputFormat() == QPrinter::PdfFormat) {
        QString fil = PdfFil;
        // The save dialog runs through the dialog runner, like every other
        // one, and proposes the form's name.
        if (fil.isEmpty()) fil = Langlivat(fmSparaFil, form->window()).ValjPdfFil(form->windowTitle());
        // A cancelled dialog prints nothing.
        if (fil.isEmpty()) return;
        p->setOutputFileName(fil);
    }
    const QImage bild = form->grab().toImage();
    QPainter malare;
    if (!malare.begin(p)) {
        // The error names the PDF file or the printer, whichever was being written.
        VisaIOFel(lsSkriv, p->outputFormat() == QPrinter::PdfFormat ? p->outputFileName() : p->printerName());
        return;
    }
    const QRect sida = malare.viewport();
    // Converts screen pixels to printer dots: a 600 dpi printer and a 96 dpi form give 6.25. qMax
    // keeps a zero DPI from dividing by zero.
    double skala = p->resolution() / double(qMax(1, form->logicalDpiX()));
    // Example: a 1000 px image at 6.25 is 6250 dots; on a 4800-dot page the scale becomes 4.8. The
    // height uses the same scale, so the image keeps its proportions.
    if (bild.width() * skala > sida.width()) skala = sida.width() / double(bild.width());
    malare.drawImage(QRect(0, 0, int(bild.width() * skala), int(bild.height() * skala)), bild);
    malare.end();
}

#pragma once
// A form printed as it looks on screen ("Skärmkopia").

class QWidget;

// Prints the form's image on one page of the print engine's printer, scaled
// to the page width when it is wider. "PDF-fil" prints into PdfFil, or into
// the file chosen in the save dialog when PdfFil is empty; the dialog
// proposes the form's caption as the file's name.
void SkrivUtFormbild(QWidget *form);

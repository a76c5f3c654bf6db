/*
 * Owns the two save-file dialogs the print engine uses, one for text files and one for PDF files.
 * The first instance registers itself in fmSparaFil and installs the PDF asker; later instances do
 * neither. Each dialog is built on first use and then reused. Every run starts in the local
 * directory with a proposed file name.
 */
#include "core/forms/tfmsparafil.h"

#include "core/print/funkprn.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"

#include <QFileDialog>
#include <QPointer>

TfmSparaFil *fmSparaFil = nullptr;

namespace {

QFileDialog *NyDialog(QWidget *agare, const QString &namn, const QStringList &filter, const QString &andelse)
{
    auto *d = new QFileDialog(agare);
    d->setObjectName(namn);
    d->setAcceptMode(QFileDialog::AcceptSave);
    d->setFileMode(QFileDialog::AnyFile);
    // As the system's own save dialog: an existing file is replaced without asking.
    d->setOption(QFileDialog::DontConfirmOverwrite);
    d->setNameFilters(filter);
    // A name typed without an extension gets this suffix.
    d->setDefaultSuffix(andelse);
    return d;
}

QString KorFildialog(QFileDialog &d, const QString &namn)
{
    d.setDirectory(HamtaKatalog(kgLokala));
    d.selectFile(ForeslaFilnamn(namn, d.defaultSuffix()));
    if (KorDialog(d) != QDialog::Accepted) return {};
    // Cancel gives an empty string, which both callers treat as no file chosen.
    return d.selectedFiles().value(0);
}

}  // namespace

TfmSparaFil::TfmSparaFil(QWidget *parent) : QWidget(parent)
{
    setObjectName("fmSparaFil");
    if (!fmSparaFil) {
        fmSparaFil = this;
        AnvandPdfDialog(parent);
    }
}

TfmSparaFil::~TfmSparaFil()
{
    if (fmSparaFil == this) fmSparaFil = nullptr;
}

void AnvandPdfDialog(QWidget *agare)
{
    // The window is held through QPointer, so if it is destroyed before the first PDF run, null is
    // passed instead of a dead pointer.
    const QPointer<QWidget> fonster = agare ? agare->window() : nullptr;
    SattPdfFragare([fonster](const QString &namn) { return Langlivat(fmSparaFil, fonster.data()).ValjPdfFil(namn); });
}

QFileDialog *TfmSparaFil::SaveDialog1()
{
    if (!m_saveDialog1) {
        m_saveDialog1 = NyDialog(this, "SaveDialog1", {"Textfiler(*.txt)", "Alla filer(*.*)"}, "txt");
        m_saveDialog1->setWindowTitle(HamtaText(773));
    }
    return m_saveDialog1;
}

QFileDialog *TfmSparaFil::SaveDialog2()
{
    if (!m_saveDialog2) {
        m_saveDialog2 = NyDialog(this, "SaveDialog2", {"PDF-filer(*.pdf)"}, "pdf");
        m_saveDialog2->setWindowTitle(PdfSkrivare);
    }
    return m_saveDialog2;
}

bool TfmSparaFil::ValjTextfil(const QString &namn)
{
    const QString fil = KorFildialog(*SaveDialog1(), namn);
    if (fil.isEmpty()) return false;
    // TextFilNamn changes only when a file was chosen.
    TextFilNamn = fil;
    return true;
}

QString TfmSparaFil::ValjPdfFil(const QString &namn)
{
    return KorFildialog(*SaveDialog2(), namn);
}

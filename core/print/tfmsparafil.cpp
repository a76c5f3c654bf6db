/*
 * Builds and runs the print engine's two save dialogs: one picks the text file of a text-file
 * printout, the other picks the file the "PDF-fil" printer writes into. The first form made
 * becomes fmSparaFil and gives the engine its PDF asker, which the destructor withdraws. Each run
 * opens in HamtaKatalog(3) and proposes the printout's name.
 */
#include "core/print/tfmsparafil.h"

#include "core/print/funkprn.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"

#include <QFileDialog>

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
    d->setDefaultSuffix(andelse);
    return d;
}

QString KorFildialog(QFileDialog &d, const QString &namn)
{
    d.setDirectory(HamtaKatalog(3));
    d.selectFile(ForeslaFilnamn(namn, d.defaultSuffix()));
    // A cancelled dialog yields an empty name, which both callers read as "no file".
    if (KorDialog(d) != QDialog::Accepted) return {};
    return d.selectedFiles().value(0);
}

}  // namespace

TfmSparaFil::TfmSparaFil(QWidget *parent) : QWidget(parent)
{
    setObjectName("fmSparaFil");
    SaveDialog1 = NyDialog(this, "SaveDialog1", {"Textfiler(*.txt)", "Alla filer(*.*)"}, "txt");
    SaveDialog1->setWindowTitle(HamtaText(773));
    SaveDialog2 = NyDialog(this, "SaveDialog2", {"PDF-filer(*.pdf)"}, "pdf");
    SaveDialog2->setWindowTitle(PdfSkrivare);
    // A later form keeps its own dialogs, but the engine goes on asking through the first one.
    if (!fmSparaFil) {
        fmSparaFil = this;
        SattPdfFragare([this](const QString &namn) { return ValjPdfFil(namn); });
    }
}

TfmSparaFil::~TfmSparaFil()
{
    // Only the registered form withdraws the asker, so the engine is never left calling a
    // destroyed form.
    if (fmSparaFil == this) {
        SattPdfFragare({});
        fmSparaFil = nullptr;
    }
}

bool TfmSparaFil::ValjTextfil(const QString &namn)
{
    const QString fil = KorFildialog(*SaveDialog1, namn);
    // On cancel the previous TextFilNamn stays unchanged.
    if (fil.isEmpty()) return false;
    TextFilNamn = fil;
    return true;
}

QString TfmSparaFil::ValjPdfFil(const QString &namn)
{
    return KorFildialog(*SaveDialog2, namn);
}

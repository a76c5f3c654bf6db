/*
 * Previews a web page built from one TWebbsidaUppdrag. FormActivate builds the page for today,
 * shows its source read-only and writes it to WebbsidansFil(), and the show button opens that file
 * in the desktop's viewer. VisaWebbsida runs FormActivate before the dialog, so the button is
 * enabled only when the file was written.
 */
#include "mail_intranet/tfmweblunavik.h"

#include "core/formkit/formstil.h"
#include "core/toolbox/funkts_u.h"

#include <QDesktopServices>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

TfmWebLunavik::TfmWebLunavik(const TWebbsidaUppdrag &uppdrag, QWidget *parent) : QDialog(parent), Uppdrag(uppdrag)
{
    setObjectName("fmWebLunavik");
    setModal(true);
    meHTML = new QPlainTextEdit(this);
    meHTML->setObjectName("meHTML");
    meHTML->setReadOnly(true);
    meHTML->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    bnVisa = SkapaKnapp(this, "bnVisa", 775);
    bnStang = SkapaKnapp(this, "bnStang", 131);
    auto *innehall = new QVBoxLayout;
    innehall->addWidget(meHTML, 1);
    OrdnaMedKnapprad(this, innehall, {bnVisa, bnStang});
    connect(bnVisa, &QPushButton::clicked, this, &TfmWebLunavik::bnVisaClick);
    connect(bnStang, &QPushButton::clicked, this, &TfmWebLunavik::bnStangClick);
    SattFormtexter(this);
    setWindowTitle(HamtaText(188) + u' ' + HamtaText(1).toLower());
    resize(720, 520);
    AnpassaForm(this);
}

bool TfmWebLunavik::FormActivate()
{
    meHTML->setPlainText(ByggWebbsida(Uppdrag, QDate::currentDate()));
    const QString fil = WebbsidansFil();
    QString fel;
    // The file gets exactly what the memo shows; a failed write is reported and leaves the show
    // button disabled.
    const bool skriven = SkrivWebbsida(fil, meHTML->toPlainText(), &fel);
    if (!skriven) VisaFilfel(fil, fel);
    bnVisa->setEnabled(skriven);
    return skriven;
}

void TfmWebLunavik::bnVisaClick()
{
    const QUrl url = QUrl::fromLocalFile(WebbsidansFil());
    if (QDesktopServices::openUrl(url)) return;
    // Qt's offscreen and minimal platforms have no opener of their own.
    if (QProcess::startDetached("xdg-open", {url.toString()})) return;
    // Neither opener started, so the error is reported with the file's local path.
    VisaFilfel(url.toLocalFile(), "det finns inget program som kan visa sidan (xdg-open saknas)");
}

void TfmWebLunavik::bnStangClick()
{
    close();
}

void VisaWebbsida(QWidget *parent, const TWebbsidaUppdrag &uppdrag)
{
    TfmWebLunavik fm(uppdrag, parent);
    fm.FormActivate();
    KorDialog(fm);
}

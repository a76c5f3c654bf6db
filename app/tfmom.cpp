/*
 * Builds the about box as one column of labels followed by an OK button that accepts the dialog.
 * Each label gets its object name and a Tag through the `etikett` helper. The product name and
 * version are set here from the header's constants. The window title comes from HamtaText, and
 * SattFormtexter and AnpassaForm run last, once every label exists.
 */
#include "app/tfmom.h"

#include "app/mainform.h"
#include "core/formkit/formstil.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

TfmOm::TfmOm(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmOm");
    auto *lagg = new QVBoxLayout(this);
    // Each label is owned by the dialog and added to the layout in call order, so the order of the
    // calls below is the order on screen.
    auto etikett = [this, lagg](const char *namn, int tag) {
        auto *l = new QLabel(this);
        l->setObjectName(namn);
        SattTag(l, tag);
        lagg->addWidget(l);
        return l;
    };
    imProdukt = etikett("imProdukt", 0);
    // The product picture is optional: an installation without it shows none.
    const QString bild = HamtaKatalog(kgProgram) + "lunavik.bmp";
    if (QFileInfo(bild).isFile()) imProdukt->setPixmap(QPixmap(bild));
    // Hidden when no pixmap was set, because the file is absent or QPixmap could not load it, so
    // the column starts with the product line.
    imProdukt->setVisible(!imProdukt->pixmap().isNull());
    lbProdukt = etikett("lbProdukt", 0);
    lbProdukt->setText(Produktnamn + ' ' + Produktversion);
    lbVersion = etikett("lbVersion", 161);
    lbBeskrivning = etikett("lbBeskrivning", 385);
    lbUpphovsratt = etikett("lbUpphovsratt", 386);
    lbLicens = etikett("lbLicens", 609);
    lbSupport = etikett("lbSupport", 462);
    lbTelefon = etikett("lbTelefon", 511);
    lbEpost = etikett("lbEpost", 512);
    lbWebbplats = etikett("lbWebbplats", 513);
    lbAdress = etikett("lbAdress", 514);
    lbRattigheter = etikett("lbRattigheter", 669);
    bnOK = new QPushButton("OK", this);
    bnOK->setObjectName("bnOK");
    // As the default button, Enter in the dialog accepts it.
    bnOK->setDefault(true);
    lagg->addWidget(bnOK, 0, Qt::AlignRight);
    connect(bnOK, &QPushButton::clicked, this, &QDialog::accept);

    setWindowTitle(HamtaText(407) + "  L U N A V I K");
    SattFormtexter(this);
    AnpassaForm(this);
}

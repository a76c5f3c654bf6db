/*
 * Ties a fixed printout's window to its run. A print button reads the selection and hooks the
 * run's progress and pages to the window's progress bar and page buffer. It then runs the printout
 * and reports the count.
 */
#include "reports/tfmfastutskrift.h"

#include "core/formkit/formstil.h"
#include "core/print/funkprn.h"

#include <QAction>
#include <QListWidget>
#include <QProgressBar>

TFastUtskriftsform::TFastUtskriftsform(int typ, int rubrik, const QString &buffert, QWidget *parent)
    : TUtskriftsform(typ, rubrik, buffert, parent)
{
}

void TFastUtskriftsform::bnUtskriftClick(QAction *sender)
{
    // PNSpeedBar lets window messages run: no second run may start inside this one.
    if (Skriver()) return;
    // The button's tag chooses the output kind, clamped to 1..3 and made zero-based; a tag of 5
    // gives 2, a tag of 0 gives 0.
    const int satt = qBound(1, HamtaTag(sender), 3) - 1;
    UtskriftsNamn = HamtaUtskriftsnamn();
    LasUrval();
    TFastUtskrift &korning = Korning();
    korning.Framsteg = [this](int antal) { PNSpeedBar(antal); };
    korning.VisaSida = [this](const QStringList &sida) {
        Sidbuffert->clear();
        Sidbuffert->addItems(sida);
    };
    gaProgress->setValue(0);
    gaProgress->setMaximum(qMax(1, AntalPoster()));
    SattSkriver(true);
    m_senastAntal = korning.Kor(satt);
    SattSkriver(false);
    // A negative count means the output never started, so neither the result message nor the
    // follow-up runs.
    if (m_senastAntal < 0) return;
    VisaResultat(m_senastAntal);
    EfterKorning();
}

void TFastUtskriftsform::PNORub()
{
    TFastUtskrift &korning = Korning();
    korning.PNORub();
    Sidbuffert->clear();
    Sidbuffert->addItems(korning.liLista);
}

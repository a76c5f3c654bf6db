#pragma once
// The window of a fixed printout: the skeleton's buttons and page buffer over
// a run without windows, which heads and outputs its own pages.

#include "reports/fastutskrift.h"
#include "reports/utskriftsform.h"

// The two ways a circulating journal's price is divided among its readers.
inline const QString LikformigFordelning = QStringLiteral("Likformig fördelning");
inline const QString ExaktFordelning = QStringLiteral("Exakt fördelning");

class TFastUtskriftsform : public TUtskriftsform {
    Q_OBJECT
public:
    TFastUtskriftsform(int typ, int rubrik, const QString &buffert, QWidget *parent = nullptr);

    // The last run's count, -1 before any or when the output could not start.
    int SenastAntal() const { return m_senastAntal; }

    void bnUtskriftClick(QAction *sender) override;
    void PNORub() override;

protected:
    // The printout's run, set up from the window's selection.
    virtual TFastUtskrift &Korning() = 0;
    // After the count message: what the run leaves to do (a mail batch).
    virtual void EfterKorning() {}
    int SkrivPoster() override { return 0; }

private:
    int m_senastAntal = -1;
};

#pragma once
// The journal list without its window: per journal of a title range its
// main data, remarks, circulation lists, direct and contents recipients and
// return persons.

#include "reports/fastutskrift.h"

class TTidskriftslista : public TFastUtskrift {
public:
    TTidskriftslista();

    TNamnintervall Urval = TNamnintervall::Av({}, {});
    int Sidbyte = 1;  // 1 continuous, 2 a new page after every journal

protected:
    int Skriv() override;

private:
    void SkrivTidskrift(const TPost &ts);
    void SkrivMottagare(int rubrik, const QStringList &rader, bool medTyp);
};

#pragma once
// The journal list without its window: per journal of a title range its
// main data, remarks, circulation lists, direct and contents recipients and
// return persons.

#include "reports/fastutskrift.h"

#include <QHash>
#include <optional>

class TTidskriftslista : public TFastUtskrift {
public:
    TTidskriftslista();

    TNamnintervall Urval = TNamnintervall::Av({}, {});
    int Sidbyte = 1;  // 1 continuous, 2 a new page after every journal

protected:
    int Skriv() override;

private:
    void LasPersoner(qsizetype tidskrifter);
    void SkrivTidskrift(const TPost &ts);
    void SkrivMottagare(int rubrik, const QStringList &rader, bool medTyp);

    // Persons read in a run that reads one state of the tables, by id; null
    // when the run reads as it goes (the screen).
    std::optional<QHash<QString, TPost>> m_personer;
};

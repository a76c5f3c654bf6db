#pragma once
// The person list without its window: per selected reader the person's
// data, the library's free text and every journal that reaches the person,
// with costs and totals; readers with an e-mail address get the block as a
// row of pslista.db instead of on paper. The journal lines and the mail are
// shared with the renewal inquiries.

#include "reports/fastutskrift.h"
#include "core/links/lankrader.h"
#include "core/toolbox/strangrutiner.h"

// A person's journal line (ListaPersonensTs): kind, title, id, price, copies, circulation fields.
namespace kolPersTs {
constexpr TKolumn Sort{1, 1}, Titel{2, 60}, TsId{62, 10}, Pris{72, 10}, Forvantade{82, 3}, Cirkulerande{85, 3},
    ListNr{88, 3}, Markering{91, 2}, Position{93, 2}, Exemplar{95, 2}, Leveranssatt{97, 4};
}

// The heading of a kind of journal lines ("C", "D", "R", "I"), cut to 85.
QString Sortrubrik(QChar sort, const QString &prisRubrik);
// The journal's code on a line: its id, on "C" lines with the list fields.
QString Tidskriftskod(const QString &rad);
// Copies of a "D" line: its leading number, or 1 when that is 0 but the field is not blank.
int AntalDirektexemplar(const QString &rad);
// A "C" line: code, title, and with prices the cost right-aligned in 10.
QString CirkRad(const QString &rad, double kostnad, bool visaPris);
// A "D" line: code, title, copies, and with prices the price and copies × price.
QString DirektRad(const QString &rad, bool visaPris);

class TPersonlista : public TFastUtskrift {
public:
    TPersonlista();

    bool PerAvdelning = false;
    TNamnintervall Urval = TNamnintervall::Av({}, {});
    QStringList Grupper;  // the department group keys, by department
    int Niva = 1;
    bool SidaPerPerson = true;
    bool Epost = true;
    bool Exakt = false;
    QStringList Fritext;

    int Personer() const { return m_personer; }
    int Epostade() const { return m_epost; }

protected:
    int Skriv() override;
    bool Behall() const override { return Sidor() > 0; }

private:
    void SkrivPerson(const TPost &ps);
    void SkrivTidskrifter(const QString &psId);

    TLasarraknare m_raknare;
    TTidskriftsminne m_minne;
    TTidskriftsminne *m_tidskrifter = nullptr;  // m_minne when the run reads one state
    QString m_prisRubrik;
    int m_personer = 0;
    int m_epost = 0;
};

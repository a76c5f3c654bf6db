#pragma once
// The person register: the shared register window over PSREG.DB with the
// person's circulation and direct-distribution rows, e-mail address and
// intranet password, the person's journals and loans as read-only tabs, and
// the id carried into every table that names the person when the person is
// re-keyed or deleted. Its rules live in personregister.

#include "registers/personregister.h"
#include "registers/tfmregister.h"

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QTableWidget;
class QToolButton;
class TGrid;

// The list of persons on leave, shown modally: the chosen person's id, empty
// when none was chosen. Until one is set, closing the window opened from the
// list closes it.
using TjanstledigaVal = std::function<QString(QWidget *parent)>;
void SattTjanstledigaVal(TjanstledigaVal valj);

class TfmRegPs : public TfmRegister {
    Q_OBJECT
public:
    // Starts at the person of ValtId, or at the first person when it is empty.
    explicit TfmRegPs(QWidget *parent = nullptr);
    ~TfmRegPs() override;

    // Laid out by the screen template (Tag = template entry).
    QTableWidget *sgCirk;  // 26: title, list, mark, position, journal id (hidden)
    QTableWidget *sgDir;   // 27: title, kind, copies, journal id (hidden)
    QToolButton *sbCirk;
    QToolButton *sbDir;
    QLabel *Label26;
    QLabel *Label27;
    // Journals on circulation, "DB" copies, "DI" copies.
    QLabel *Label31;
    QLabel *Label32;
    QLabel *Label33;
    QLineEdit *Edit31;
    QLineEdit *Edit32;
    QLineEdit *Edit33;

    // Tabs.
    QWidget *tsTsLista;
    TGrid *sgTsLista;
    QWidget *tsLanadeTs;
    TGrid *sgLanadeTs;
    QWidget *tsEpost;
    QLineEdit *edEpost;
    QWidget *tsLosen;
    // Masked: the password is never shown, copied or printed.
    QLineEdit *edLosen;

    QAction *meTsLista;
    QAction *meLanadeTs;

    // Set by the opener when the person was chosen in the persons-on-leave
    // list: closing returns to that list.
    bool FranTjanstlediga = false;
    void bnStangClick() override;

    void sbCirkClick();
    void sgCirkDblClick();
    void sbDirClick();
    void sbDirDblClick();
    void meTsListaClick();
    void meLanadeTsClick();

    // The grids' rows that name a journal, as they would be stored.
    QList<TCirkRad> CirkRader() const;
    QList<TDirRad> DirRader() const;

protected:
    QList<int> Tabeller() const override;
    void SattFlikrubriker() override;
    void PlaceraUtanforFalten(const TSkarmmall &mall) override;
    void PlaceraValjknappar() override;
    void VisaLankar() override;
    void RensaLankar() override;
    bool KontrollLankar() override;
    QList<TPost> Lankrader(int tabell) const override;

private:
    void VisaRakningar();
    void FyllCirk(const QList<TCirkRad> &rader);
    void FyllDir(const QList<TDirRad> &rader);
    TPersonLankar Lankar() const;
};

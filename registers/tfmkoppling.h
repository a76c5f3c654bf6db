#pragma once
// The field-slot maps: which user-defined field of the journal, person and
// supplier registers plays each role the program reads, and where archiving
// takes each field of an old-volume row from.

#include "core/settings/deffiler.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <array>

class QAction;
class QComboBox;
class QLabel;
class QTabWidget;
class QToolBar;

// Slots in use per map (14, 6, 3, 25) and the numbered text that labels each
// slot of maps 1..3.
int AntalSlots(int karta);
QList<int> SlotTexter(int karta);

// One line per slot of maps 1..4 whose value names a field of register `reg`
// that has no name in `post`: blank, or after the last named field.
QStringList KopplingarUtanNamn(int reg, const TRegisterPost &post, const TKartor &kartor);
// A warning listing such slots; nothing when the list is empty.
void VisaKopplingsvarning(const QString &inledning, const QStringList &rader);

class TfmKoppling : public QDialog {
    Q_OBJECT
public:
    explicit TfmKoppling(QWidget *parent = nullptr);

    QToolBar *tbVerktyg;
    QAction *acSpara;
    QAction *acStang;
    QTabWidget *nbKoppling;
    // [map][slot]; null where the map has no such slot.
    std::array<std::array<QLabel *, 26>, 5> Label{};
    std::array<std::array<QComboBox *, 26>, 5> ComboBox{};

    void FormActivate();
    void bnSparaClick();
    void bnAvbrytClick();

public slots:
    void reject() override;  // the form's Tag: 0, nothing saved

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool m_last = false;  // every field-name record and map was read
    TKartor m_laddade{};  // the maps as read
};

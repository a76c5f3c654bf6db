/*
 * Edits the four field-slot maps. Maps 1..3 say which named field of registers 1..3 fills each
 * slot, and map 4 says where archiving takes each of 25 old-volume fields from. FormActivate reads
 * every register's field names and map, fills one combo box per slot and keeps the maps as read in
 * m_laddade. bnSparaClick collects the boxes' item data and hands both the read and the edited
 * maps to SparaRegKoppl. KopplingarUtanNamn and VisaKopplingsvarning list and show slots that
 * point at fields without a name.
 */
#include "registers/tfmkoppling.h"

#include "core/formkit/formstil.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Tab and warning heading per map, indexed by map number; index 0 is unused.
const int SidTexter[] = {0, 31, 32, 33, 468};
constexpr int RaderPerKolumn = 14;  // the archive map's 25 slots take two columns

// Fields 1..this number are offered: the named fields, never more than the table has.
int Faltgrans(int reg, const TRegisterPost &post)
{
    // Example: an Antal of 30 with a FaltAntal of 25 gives 25, and a negative Antal gives 0, so no
    // field is offered.
    return std::clamp(post.Antal, 0, FaltAntal(reg));
}

bool HarNamn(int reg, const TRegisterPost &post, int falt)
{
    return falt >= 1 && falt <= Faltgrans(reg, post) && !post.Namn[falt].trimmed().isEmpty();
}

QString Kalla(int rubrik, const QString &text)
{
    return HamtaText(rubrik) + "  | " + text;
}

}  // namespace

int AntalSlots(int karta)
{
    // Gives 0 for any map number outside 1..4, so loops over an unknown map do nothing.
    static const int antal[] = {0, 14, 6, 3, 25};
    return karta >= 1 && karta <= 4 ? antal[karta] : 0;
}

QList<int> SlotTexter(int karta)
{
    // Each list's length must equal AntalSlots for its map, since slot k reads entry k-1; map 4
    // has no texts, and its labels show field names instead.
    switch (karta) {
    case 1: return {94, 95, 92, 93, 98, 99, 104, 574, 211, 212, 461, 743, 388, 742};
    case 2: return {113, 117, 118, 119, 125, 107};
    case 3: return {96, 97, 725};
    default: return {};
    }
}

QStringList KopplingarUtanNamn(int reg, const TRegisterPost &post, const TKartor &kartor)
{
    QStringList rader;
    // Maps 1..3 each belong to the register of the same number, so only that map is checked here.
    if (reg >= 1 && reg <= 3) {
        const QList<int> texter = SlotTexter(reg);
        for (int s = 1; s <= AntalSlots(reg); ++s) {
            const int v = kartor[reg][s];
            if (v != 0 && !HarNamn(reg, post, v))
                rader << QString("%1, %2: fält %3").arg(HamtaText(SidTexter[reg]), HamtaText(texter[s - 1])).arg(v);
        }
    }
    // Archive sources name journal fields (1..25) and last year's old-volume fields (41..65).
    for (int k = 1; k <= AntalSlots(4); ++k) {
        const int v = kartor[4][k];
        const bool tidskrift = reg == tbTsReg && v >= 1 && v <= 25;
        const bool foregaende = reg == tbGaReg && v >= 41 && v <= 65;
        // Other values (26, 27, 90..92 and the other register's range) are not fields of this
        // register. Example: with reg tbGaReg, a v of 43 names field 3.
        if (!tidskrift && !foregaende) continue;
        const int falt = tidskrift ? v : v - 40;
        if (!HarNamn(reg, post, falt))
            rader << QString("%1, fält %2: %3 fält %4")
                         .arg(HamtaText(468)).arg(k).arg(HamtaText(tidskrift ? 102 : 103)).arg(falt);
    }
    return rader;
}

void VisaKopplingsvarning(const QString &inledning, const QStringList &rader)
{
    if (rader.isEmpty()) return;
    // Longer than the one-line box of Meddelande: the administrator needs every slot.
    VisaMeddelanderuta({' ' + inledning + "\n\n" + rader.join('\n'), ' ' + HamtaText(txVarning),
                        MB_ICONEXCLAMATION});
}

TfmKoppling::TfmKoppling(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmKoppling");
    SattTag(this, 108);
    auto *huvud = new QVBoxLayout(this);

    tbVerktyg = SkapaSparaStangVerktyg(this, acSpara, acStang);
    huvud->addWidget(tbVerktyg);

    nbKoppling = new QTabWidget(this);
    nbKoppling->setObjectName("nbKoppling");
    huvud->addWidget(nbKoppling);
    static const char *const sidnamn[] = {"", "tsTs", "tsPs", "tsLv", "tsGa"};
    for (int n = 1; n <= 4; ++n) {
        auto *sida = new QWidget;
        sida->setObjectName(sidnamn[n]);
        nbKoppling->addTab(sida, QString());
        SattTag(sida, SidTexter[n]);
        auto *lagg = new QVBoxLayout(sida);
        auto *rubrik = new QLabel(sida);
        rubrik->setObjectName(QString("lbRubrik%1").arg(n));
        SattTag(rubrik, 90);
        lagg->addWidget(rubrik);
        auto *rutnat = new QGridLayout;
        auto *vanster = new QHBoxLayout;
        vanster->addLayout(rutnat);
        vanster->addStretch();
        lagg->addLayout(vanster);
        lagg->addStretch();
        const QList<int> texter = SlotTexter(n);
        for (int k = 1; k <= AntalSlots(n); ++k) {
            auto *etikett = new QLabel(sida);
            etikett->setObjectName(QString("Label%1%2").arg(n).arg(k));
            if (n <= 3) SattTag(etikett, texter[k - 1]);
            auto *kombo = new QComboBox(sida);
            kombo->setObjectName(QString("ComboBox%1%2").arg(n).arg(k));
            kombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            kombo->setMinimumContentsLength(n == 4 ? 34 : 24);
            // When a map has more slots than RaderPerKolumn, it is split into two columns. Map 4's
            // 25 slots give 13 rows each, so slot 14 lands at row 0, grid column 2; the other maps
            // stay in one column.
            const int per = AntalSlots(n) > RaderPerKolumn ? (AntalSlots(n) + 1) / 2 : RaderPerKolumn;
            const int rad = (k - 1) % per, kolumn = 2 * ((k - 1) / per);
            rutnat->addWidget(etikett, rad, kolumn);
            rutnat->addWidget(kombo, rad, kolumn + 1);
            Label[n][k] = etikett;
            ComboBox[n][k] = kombo;
        }
    }

    connect(acSpara, &QAction::triggered, this, &TfmKoppling::bnSparaClick);
    connect(acStang, &QAction::triggered, this, &TfmKoppling::bnAvbrytClick);

    SattFormtexter(this);
    adjustSize();
    AnpassaForm(this);
}

void TfmKoppling::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous()) FormActivate();
}

void TfmKoppling::FormActivate()
{
    std::array<TRegisterPost, 5> reg;
    TKartor kartor{};
    m_last = true;
    for (int n = 1; n <= 4; ++n) {
        // The read comes first in each conjunction, so every file is still read after a failure;
        // m_last ends true only if all eight reads succeeded.
        m_last = LasSkrivRegister(lsLas, n, reg[n]) && m_last;
        m_last = LasSkrivRegKoppl(lsLas, n, kartor[n]) && m_last;
    }
    m_laddade = kartor;
    acSpara->setEnabled(m_last);

    // Archive sources, in the order the map-4 boxes offer them.
    QList<QPair<QString, int>> kallor;
    for (int i = 1; i <= Faltgrans(tbTsReg, reg[tbTsReg]); ++i)
        kallor.append({Kalla(102, reg[tbTsReg].Namn[i].trimmed()), i});
    // Map-4 values: journal fields keep their number, 26 and 27 follow them, last year's
    // old-volume fields are offset by 40 (field 1 is 41), and 90..92 close the list.
    kallor.append({Kalla(102, HamtaText(txLeverantor)), 26});
    kallor.append({Kalla(102, HamtaText(683)), 27});
    for (int i = 1; i <= Faltgrans(tbGaReg, reg[tbGaReg]); ++i)
        kallor.append({Kalla(103, reg[tbGaReg].Namn[i].trimmed()), i + 40});
    kallor.append({Kalla(105, HamtaText(304)), 90});
    kallor.append({Kalla(105, HamtaText(579)), 91});
    kallor.append({Kalla(105, HamtaText(580)), 92});

    // The value travels in the item's data, never in its text, so a field
    // name holding "\" or digits cannot change the map.
    for (int n = 1; n <= 4; ++n) {
        QList<QPair<QString, int>> poster{{HamtaText(101), 0}};
        if (n <= 3)
            for (int i = 1; i <= Faltgrans(n, reg[n]); ++i) poster.append({reg[n].Namn[i].trimmed(), i});
        else
            poster += kallor;
        for (int k = 1; k <= AntalSlots(n); ++k) {
            QComboBox *kombo = ComboBox[n][k];
            kombo->clear();
            for (const auto &[text, varde] : poster) kombo->addItem(text, varde);
            // A stored value that is not among the items, such as a field past Faltgrans, gives
            // index -1. The box then shows nothing, and saving stores 0.
            kombo->setCurrentIndex(kombo->findData(kartor[n][k]));
            // Map-4 slot k is labelled with the name of old-volume field k.
            if (n == 4) Label[n][k]->setText(reg[tbGaReg].Namn[k].trimmed());
        }
    }

    if (!m_last) return;
    QStringList utanNamn;
    for (int r = 1; r <= 4; ++r) utanNamn += KopplingarUtanNamn(r, reg[r], kartor);
    VisaKopplingsvarning("Kopplingar till fält utan namn (fält efter det sista namngivna sparas som ej kopplade):",
                         utanNamn);
}

void TfmKoppling::bnSparaClick()
{
    // Boxes filled without the files would save every slot as unmapped.
    if (!m_last) return;
    TKartor kartor{};
    for (int n = 1; n <= 4; ++n)
        for (int k = 1; k <= AntalSlots(n); ++k)
            kartor[n][k] = ComboBox[n][k]->currentIndex() < 0 ? 0 : ComboBox[n][k]->currentData().toInt();
    // On fsAndrad the boxes are refilled from the files and the dialog stays open; on fsFel it
    // just stays open.
    const int utfall = SparaRegKoppl(m_laddade, kartor);
    if (utfall == fsAndrad) FormActivate();
    if (utfall == fsFel || utfall == fsAndrad) return;
    LaddaKopplingar();
    // Tag 1 tells the caller the maps were saved; reject sets 0.
    SattTag(this, 1);
    accept();
}

void TfmKoppling::bnAvbrytClick()
{
    reject();
}

void TfmKoppling::reject()
{
    SattTag(this, 0);
    QDialog::reject();
}

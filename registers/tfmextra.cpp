/*
 * Edits the installation-wide options (TExtraVal) and one condition for each of three intranet
 * lists. The constructor builds the three condition boxes from one descriptor table, storing each
 * control in both its public member and m_villkor. FormActivate reads the global settings and the
 * condition rows, and keeps them as baselines: m_laddadComGlo, m_laddadeVillkor, and
 * m_visadeVillkor, which is what the controls showed. bnSparaClick saves the options against the
 * first baseline and then the conditions against the other two. When another workstation changed
 * either in the meantime, it reloads and stays open. Alternativ and Villkor read the controls back
 * in the shape the save calls take.
 */
#include "registers/tfmextra.h"

#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Creates a named spin box limited to min..max.
QSpinBox *NySpinn(QWidget *agare, const char *namn, int min, int max)
{
    auto *s = new QSpinBox(agare);
    s->setObjectName(namn);
    s->setRange(min, max);
    return s;
}

// Creates a named check box whose tag is set through SattTag.
QCheckBox *NyKryss(QWidget *agare, const char *namn, int tag)
{
    auto *c = new QCheckBox(agare);
    c->setObjectName(namn);
    SattTag(c, tag);
    return c;
}

}  // namespace

TfmExtraFunk::TfmExtraFunk(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmExtraFunk");
    SattTag(this, 472);

    auto *innehall = new QVBoxLayout;
    auto *val = new QFormLayout;
    seAntDagLan = NySpinn(this, "seAntDagLan", 0, 99);
    val->addRow(SkapaEtikett(this, "lbAntDagLan", 657), seAntDagLan);
    seAntArgAnKom = NySpinn(this, "seAntArgAnKom", 1, 99);
    val->addRow(SkapaEtikett(this, "lbAntArgAnKom", 377), seAntArgAnKom);
    seDefaultMallCirk = NySpinn(this, "seDefaultMallCirk", 1, 4);
    val->addRow(SkapaEtikett(this, "lbDefaultMallCirk", 89), seDefaultMallCirk);
    chDirektLista = NyKryss(this, "chDirektLista", 293);
    chCirkPris = NyKryss(this, "chCirkPris", 543);
    chLosen = NyKryss(this, "chLosen", 617);
    chIHLista = NyKryss(this, "chIHLista", 380);
    for (QCheckBox *c : {chDirektLista, chCirkPris, chLosen, chIHLista}) val->addRow(c);
    innehall->addLayout(val);

    lbVillkor = SkapaEtikett(this, "lbVillkor", 165);
    innehall->addWidget(lbVillkor);
    // Each entry gives one group's object names, text tag and the members that receive its
    // controls, so one loop builds all three. Entry i must match VillkorsListor[i], because the
    // same index picks the register and fills m_villkor.
    const struct {
        const char *grupp, *prefix;
        int tag;
        QGroupBox **box;
        QComboBox **falt, **op;
        QLineEdit **varde;
        QCheckBox **numerisk;
    } grupper[] = {
        {"gbTs", "Ts", 344, &gbTs, &cbTsFalt, &cbTsOperator, &edTsVarde, &chTsNumerisk},
        {"gbAm", "Am", 680, &gbAm, &cbAmFalt, &cbAmOperator, &edAmVarde, &chAmNumerisk},
        {"gbTsBest", "TsBest", 525, &gbTsBest, &cbTsBestFalt, &cbTsBestOperator, &edTsBestVarde, &chTsBestNumerisk},
    };
    // Fetched once and passed to every field-name list.
    const QString ingen = HamtaText(150);
    for (int i = 0; i < 3; ++i) {
        const auto &g = grupper[i];
        auto *box = new QGroupBox(this);
        box->setObjectName(g.grupp);
        SattTag(box, g.tag);
        auto *rad = new QGridLayout(box);
        auto *falt = new QComboBox(box);
        falt->setObjectName(QString("cb%1Falt").arg(g.prefix));
        auto *op = new QComboBox(box);
        op->setObjectName(QString("cb%1Operator").arg(g.prefix));
        op->addItems(VillkorsOperatorer);
        auto *varde = new QLineEdit(box);
        varde->setObjectName(QString("ed%1Varde").arg(g.prefix));
        // The typed value can be no longer than the value field of the condition table.
        varde->setMaxLength(FaltStorlek(tbWVillkor, fWVillkor::Varde - 1));
        // Room for a value of twenty characters beside the long field names.
        varde->setMinimumWidth(varde->fontMetrics().horizontalAdvance(QString(20, u'0')) + 12);
        auto *numerisk = NyKryss(box, qPrintable(QString("ch%1Numerisk").arg(g.prefix)), 153);
        rad->addWidget(falt, 0, 0);
        rad->addWidget(op, 0, 1);
        rad->addWidget(varde, 0, 2);
        rad->addWidget(numerisk, 0, 3);
        rad->setColumnStretch(2, 1);
        innehall->addWidget(box);
        *g.box = box;
        *g.falt = falt;
        *g.op = op;
        *g.varde = varde;
        *g.numerisk = numerisk;
        const int reg = VillkorsRegister(VillkorsListor[i]);
        falt->addItems(Villkorsfaltnamn(reg, ingen));
        // faltNr holds the field number of each entry in the field combo, in the same order.
        // FormActivate (through Faltpost) and Villkor both rely on this order.
        m_villkor[size_t(i)] = {falt, op, varde, numerisk, Villkorsfalt(reg)};
    }
    auto *dagar = new QFormLayout;
    seAntDagarW = NySpinn(this, "seAntDagarW", AntalDagarMin, AntalDagarMax);
    dagar->addRow(SkapaEtikett(this, "lbAntDagarW", 166), seAntDagarW);
    innehall->addLayout(dagar);

    bnSpara = SkapaKnapp(this, "bnSpara", 591);
    bnStang = SkapaKnapp(this, "bnStang", 131);
    OrdnaMedKnapprad(this, innehall, {bnSpara, bnStang});
    connect(bnSpara, &QPushButton::clicked, this, &TfmExtraFunk::bnSparaClick);
    connect(bnStang, &QPushButton::clicked, this, &TfmExtraFunk::bnStangClick);

    SattFormtexter(this);
    AnpassaForm(this);
}

void TfmExtraFunk::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Loads only on the first program-caused show, so later shows keep what was entered.
    if (!e->spontaneous() && !m_aktiverad) FormActivate();
}

void TfmExtraFunk::FormActivate()
{
    m_aktiverad = true;
    // Another workstation may have changed the options since start-up.
    LasSkrivComGlo(lsLas);
    // The settings record as read becomes the baseline that SparaExtraVal checks for changes made
    // elsewhere.
    m_laddadComGlo = ComGlo;
    const TExtraVal v = HamtaExtraVal();
    seAntDagLan->setValue(v.AntDagLan);
    seAntArgAnKom->setValue(v.AntArgAnKom);
    seDefaultMallCirk->setValue(v.DefaultMallCirk);
    // Only a stored 1 checks a box. Alternativ writes 1 or 0 back.
    chDirektLista->setChecked(v.DirektLista == 1);
    chCirkPris->setChecked(v.CirkPris == 1);
    chLosen->setChecked(v.Losen == 1);
    chIHLista->setChecked(v.IHLista == 1);
    try {
        m_laddadeVillkor = LasVillkorsrader();
        for (int i = 0; i < 3; ++i) {
            TVillkor villkor;
            // A list with no stored condition leaves its controls as they are.
            if (!LasVillkor(VillkorsListor[i], villkor)) continue;
            const Villkorsrad &r = m_villkor[size_t(i)];
            r.falt->setCurrentIndex(Faltpost(r.faltNr, villkor.Falt));
            // Operators are stored from 1 and the combo counts from 0. Villkor adds the 1 back.
            r.op->setCurrentIndex(villkor.Operator - 1);
            r.varde->setText(villkor.Varde);
            r.numerisk->setChecked(villkor.Numerisk);
            // One spin box holds the day count, so it is read from the first list's condition
            // only. Villkor writes it into all three.
            if (i == 0) seAntDagarW->setValue(villkor.AntalDagar);
        }
        // The shown conditions are captured after filling, so the save can tell the user's edits
        // from what was loaded. A read that throws leaves the earlier captured values in place.
        m_visadeVillkor = Villkor();
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
    }
}

TExtraVal TfmExtraFunk::Alternativ() const
{
    TExtraVal v;
    v.AntDagLan = seAntDagLan->value();
    v.AntArgAnKom = seAntArgAnKom->value();
    v.DefaultMallCirk = seDefaultMallCirk->value();
    v.DirektLista = chDirektLista->isChecked() ? 1 : 0;
    v.CirkPris = chCirkPris->isChecked() ? 1 : 0;
    v.Losen = chLosen->isChecked() ? 1 : 0;
    v.IHLista = chIHLista->isChecked() ? 1 : 0;
    return v;
}

QList<TVillkor> TfmExtraFunk::Villkor() const
{
    QList<TVillkor> lista;
    for (int i = 0; i < 3; ++i) {
        const Villkorsrad &r = m_villkor[size_t(i)];
        TVillkor v;
        v.ListKod = VillkorsListor[i];
        // A box without a selection sets no condition.
        const int post = r.falt->currentIndex();
        // No selection (index −1) or an index beyond faltNr gives field 0.
        v.Falt = post >= 0 && post < r.faltNr.size() ? r.faltNr[post] : 0;
        v.Operator = r.op->currentIndex() + 1;
        v.Varde = r.varde->text();
        v.Numerisk = r.numerisk->isChecked();
        v.AntalDagar = seAntDagarW->value();
        lista << v;
    }
    return lista;
}

void TfmExtraFunk::bnSparaClick()
{
    // fsAndrad means the settings record changed since it was read: the window reloads and stays
    // open. fsFel also keeps it open.
    const int utfall = SparaExtraVal(m_laddadComGlo, Alternativ());
    if (utfall == fsAndrad) FormActivate();
    if (utfall == fsFel || utfall == fsAndrad) return;
    try {
        // False means the conditions changed elsewhere. The options are already saved by this
        // point, and the window warns and reloads.
        if (!SparaVillkor(Villkor(), m_visadeVillkor, m_laddadeVillkor)) {
            Meddelande(VillkorAndradeAvAnnan, mtVarning, MB_OK);
            FormActivate();
            return;
        }
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
        return;
    }
    // A tag of 1 marks a completed save. bnStangClick sets 0.
    SattTag(this, 1);
    accept();
}

void TfmExtraFunk::bnStangClick()
{
    SattTag(this, 0);
    reject();
}

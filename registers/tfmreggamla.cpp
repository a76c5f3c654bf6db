/*
 * Old-volume register window. After the first show, it can reread a saved record under the journal
 * id it remembers and the list's year.
 */
#include "registers/tfmreggamla.h"

#include "core/formkit/funkkomp.h"
#include "core/toolbox/funkts_u.h"
#include "registers/gamlaargangar.h"


TfmRegGa::TfmRegGa(QWidget *parent) : TfmRegister(tbGaReg, 468, parent)
{
    setObjectName("fmRegGa");
    FormCreate();
}

TfmRegGa::~TfmRegGa() = default;

QString TfmRegGa::HamtaUtgAr() const
{
    return sgLista->cell(fGaReg::Ar - 1, sgLista->rad());
}

void TfmRegGa::FormActivate()
{
    if (m_forsta) {
        m_forsta = false;
        TfmRegister::FormActivate();
        return;
    }
    // After a saved record with no pending change, the key is rebuilt from the remembered journal
    // id and the year in the list's current row, or from the remembered year when that cell is
    // empty.
    if (Tag() != rlSparadPost || Andrad || m_tsId.isEmpty()) {
        TfmRegister::FormActivate();
        return;
    }
    const QString ar = HamtaUtgAr();
    AktuellNyckel = Nyckel(m_tsId, ar.isEmpty() ? m_ar : ar);
    LaesPost();
}

void TfmRegGa::VisaLankar()
{
    // Nothing is shown here; the record's journal id (first 10 characters) and year (first 4) are
    // kept for FormActivate.
    m_tsId = AktuellPost[fGaReg::TsId].left(10);
    m_ar = AktuellPost[fGaReg::Ar].left(4);
}

bool TfmRegGa::KontrollFalt(int k)
{
    // True means the field failed: an invalid value, or a changed key field whose key is taken.
    if (Tag() == rlSokform) return false;
    if (OgiltigtArgangsfalt(k, Faltvarde(fGaReg::TsId), Faltvarde(fGaReg::Ar))) {
        Meddelande(HamtaText(txFelaktigtVarde), mtFel, MB_OK);
        return true;
    }
    return (k == fGaReg::TsId || k == fGaReg::Ar) && NyckelUpptagen();
}

/*
 * Claims one issue by staging a temporary PRELREKL.DB row for the claim-letter callback, then
 * deleting it again whether the callback returns or throws. SattEnskildReklamation stores the
 * callback in a function-local static, which VisaReklamationsbrev reads. RegistreraReklamation
 * fills the row from the supplier's claim templates and, for a repeat claim, from the previous
 * claim date. It marks the arrival record as claimed only when the letter was made.
 */
#include "workflow/enskildreklamation.h"

#include "core/data/dbanrop.h"
#include "core/data/kopplade.h"
#include "core/links/lankrader.h"
#include "core/serials/ankomstlista.h"
#include "core/settings/deffiler.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"
#include "core/users/behorighet.h"

namespace {

const QString EjTillgangligaBrev = QStringLiteral("Reklamationsbrev är inte tillgängliga ännu.");

// One callback for the whole program, empty until SattEnskildReklamation replaces it.
EnskildReklamation &Reklamationsbrev()
{
    static EnskildReklamation visa;
    return visa;
}

bool HarReklamation(const TAnkomstPost &post)
{
    // A string comparison: a mark such as "1" or "2" counts as claimed, "0" does not.
    return post.ReklMarke > QStringLiteral("0");
}

// The date field holds the latest claim date only on a claimed issue of which
// no copy has come; otherwise a date there is the day copies arrived.
bool HarAnkomstdatum(const TAnkomstPost &post)
{
    return !TrimHoger(post.AnkDatum).isEmpty() && (!HarReklamation(post) || LedandeTal(post.ExAnkomna) > 0);
}

QString ForraReklamationsdatum(const QString &tsId, const QString &reklNyckel, const TAnkomstPost &post)
{
    // A claim date stored in REKL.DB comes first; that row is keyed by journal and the first 20
    // characters of the claim key. Failing that, the record's own date field serves only while it
    // holds the claim date rather than an arrival date.
    TPost rekl;
    if (SokPost(tbRekl, ixPrimar, Nyckel(tsId, reklNyckel.left(20)), rekl)
        && !TrimHoger(rekl[fRekl::ReklDatum]).isEmpty())
        return TrimHoger(rekl[fRekl::ReklDatum]).left(8);
    return HarAnkomstdatum(post) ? QString() : TrimHoger(post.AnkDatum).left(8);
}

// First-claim and repeat-claim template of a supplier's slot-1 field; a
// missing number means template 1.
std::pair<QString, QString> Reklamationsmallar(const QString &falt)
{
    QStringList mallar;
    // Example: "3,5" gives {"3","5"}, and "4" gives {"4","4"}, because a single number serves both
    // first and repeat claims.
    if (falt.trimmed().isEmpty() || DelaKommalista(falt, mallar) == 0) return {"1", "1"};
    const auto mall = [&](int i) {
        const QString nr = mallar.value(i).trimmed();
        return nr.isEmpty() ? QStringLiteral("1") : nr;
    };
    return {mall(0), mallar.size() > 1 ? mall(1) : mall(0)};
}

void TaBortPrelRekl(int nummer)
{
    TaBortPoster(tbPrelRekl, ixPrimar, QString::number(nummer));
}

bool VisaReklamationsbrev(const QString &tsId)
{
    if (!Reklamationsbrev()) {
        VisaEjTillganglig(EjTillgangligaBrev);
        return false;
    }
    return Reklamationsbrev()(tsId);
}

}  // namespace

void SattEnskildReklamation(EnskildReklamation visa)
{
    Reklamationsbrev() = std::move(visa);
}

std::optional<TAnkomstPost> RegistreraReklamation(const QString &tsId, TAnkomstPost post)
{
    if (!HarBehorighet(rtReklamation)) return std::nullopt;
    const QString reklNyckel = Reklamationsnyckel(TrimHoger(post.Volym), TrimHoger(post.Nummer));
    // Copies arrived over copies expected, e.g. "2/3", cut to seven characters.
    const QString exemplar = (TrimHoger(post.ExAnkomna) + '/' + TrimHoger(post.ExForvantade)).left(7);

    QString levId;
    std::pair<QString, QString> mallar{"1", "1"};
    TPost lev;
    if (HamtaLeverantor(tsId, lev)) {
        levId = lev[fLvReg::LvId];
        mallar = Reklamationsmallar(SlotVarde(lev, KopplingLv, 1));
    }
    // Whether this is a repeat claim decides both which template slot is used and whether a
    // previous claim date is looked up.
    const bool igen = HarReklamation(post);
    const QString forra = igen ? ForraReklamationsdatum(tsId, reklNyckel, post) : QString();

    int nummer = 1;
    {
        // The number is taken under the lock, so two workstations never share it.
        const TabellSparr sparr(tbPrelRekl);
        TPost rad;
        // The last row by primary key carries the highest running number; when the table is empty,
        // nummer stays at 1.
        SistaPost(tbPrelRekl, ixPrimar, rad);
        if (fmDBAnrop->tabell(tbPrelRekl).harRad()) nummer = LedandeTal(rad[fPrelRekl::LopNr]) + 1;
        rad = TPost();
        rad[fPrelRekl::LopNr] = QString::number(nummer).rightJustified(5, '0');
        rad[fPrelRekl::LvId] = levId;
        rad[fPrelRekl::TsId] = tsId;
        rad[fPrelRekl::Hanvisning] = reklNyckel;
        rad[fPrelRekl::ForraKrav] = forra;
        rad[fPrelRekl::Exemplar] = exemplar;
        rad[fPrelRekl::MallNr] = (igen ? mallar.second : mallar.first).left(2);
        LaggTillPost(tbPrelRekl, rad);
    }

    bool gjord = false;
    // The row must not outlive the call: an exception from the letter still removes it before
    // propagating.
    try {
        gjord = VisaReklamationsbrev(tsId);
    } catch (...) {
        TaBortPrelRekl(nummer);
        throw;
    }
    TaBortPrelRekl(nummer);
    if (!gjord) return std::nullopt;
    if (!HarAnkomstdatum(post)) post.AnkDatum = DagensDatum();
    post.Status = "2";
    post.ReklNyckel = reklNyckel;
    post.ReklMarke = "2";
    return post;
}

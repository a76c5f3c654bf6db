#include "core/data/kopplade.h"

#include "core/data/dbanrop.h"
#include "core/data/lankrader.h"
#include "core/serials/ankomstlista.h"
#include "core/settings/deffiler.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"
#include "core/users/behorighet.h"

namespace {

const QString StandardUrl = QStringLiteral("http://www.");

void Atgarda(int tabell, int mode, int falt0, const QString &nyttVarde, TPost &post)
{
    if (mode == 5) {
        PostAtgard(tabell, 2);
        return;
    }
    PostAtgard(tabell, 1);
    LaesTabellPost(tabell, post);
    post[falt0 + 1] = nyttVarde;
    SkrivTabellPost(tabell, post);
    PostAtgard(tabell, 3);
}

bool ForstaIndexfalt(int tabell, int index, int falt0)
{
    const TabellDef *def = HamtaTabellDef(tabell);
    if (index == 0) return def->nyckelFalt > 0 && falt0 == 0;
    return !def->sekFalt.empty() && def->sekFalt.front() == falt0 + 1;
}

}  // namespace

void AndraKopplade(int tabell, int index, int mode, int falt0, const QString &gammalNyckel,
                   const QString &nyttVarde)
{
    if (gammalNyckel.isEmpty() || (mode != 5 && nyttVarde == gammalNyckel)) return;
    TabellSparr sparr(tabell);
    TPost post;
    // The keyed form ends only when each action takes the row out of the key;
    // any other field is handled by walking.
    if (index >= 0 && ForstaIndexfalt(tabell, index, falt0)) {
        while (SokPost(tabell, index, gammalNyckel, post)) Atgarda(tabell, mode, falt0, nyttVarde, post);
        return;
    }
    Tabell &t = fmDBAnrop->tabell(tabell);
    bool slut = ForstaPost(tabell, 0, post);
    while (!slut && t.harRad()) {
        if (post[falt0 + 1] != gammalNyckel) {
            slut = NastaPost(tabell, 0, post);
        } else if (mode == 5) {
            // The table now stands on the row that followed the deleted one.
            PostAtgard(tabell, 2);
            LaesTabellPost(tabell, post);
        } else {
            Atgarda(tabell, mode, falt0, nyttVarde, post);
            slut = NastaPost(tabell, 0, post);
        }
    }
}

void UppdateraDagankomst(int operation, const QString &datum, const QString &tsId, const QString &typ)
{
    if (datum.isEmpty()) return;
    const QString nyckel = Nyckel(datum, tsId, typ);
    TPost post;
    if (operation == 5) {
        TabellSparr sparr(23);
        while (SokPost(23, 0, nyckel, post)) PostAtgard(23, 2);
    } else if (operation == 2) {
        if (SokPost(23, 0, nyckel, post)) return;
        TabellSparr sparr(23);
        // Another workstation may have added it while we waited for the lock.
        if (SokPost(23, 0, nyckel, post)) return;
        post = TPost();
        post[1] = datum;
        post[2] = tsId;
        post[3] = typ;
        PostAtgard(23, 0);
        SkrivTabellPost(23, post);
        PostAtgard(23, 3);
    }
}

QString HamtaEpost(const QString &agare, const QString &id, int nummer)
{
    TPost post;
    OppnaTabell(20);
    if (!SokPost(20, 0, Nyckel(agare, id, "M", QString::number(nummer)), post)) return {};
    QString adress = post[5];
    while (adress.endsWith(' ')) adress.chop(1);
    return adress;
}

QStringList EpostAdresser(const QString &agare, const QString &id)
{
    QStringList adresser;
    for (int nr = 1; nr <= 3; ++nr) {
        const QString a = HamtaEpost(agare, id, nr);
        if (!a.isEmpty()) adresser << a;
    }
    return adresser;
}

QString HamtaUrl(const QString &agare, const QString &id, int nummer)
{
    TPost post;
    OppnaTabell(20);
    if (!SokPost(20, 0, Nyckel(agare, id, "U", QString::number(nummer)), post)) return StandardUrl;
    QString adress = post[5];
    while (adress.endsWith(' ')) adress.chop(1);
    return adress;
}

void SparaUrl(const QString &agare, const QString &id, const QString &typ, int nummer, const QString &adress)
{
    if (adress.trimmed().isEmpty() || adress.trimmed().toUpper() == StandardUrl.toUpper()) return;
    TabellSparr sparr(20);
    TPost post;
    post[1] = agare;
    post[2] = id;
    post[3] = typ;
    post[4] = QString::number(nummer);
    post[5] = adress;
    PostAtgard(20, 0);
    SkrivTabellPost(20, post);
    PostAtgard(20, 3);
}

QString Reklamationsnyckel(const QString &volym, const QString &nummer)
{
    return (volym + ':' + nummer).left(15);
}

void TaBortReklamation(const QString &tsId, const QString &reklNyckel)
{
    const QString nyckel = Nyckel(tsId, reklNyckel.left(20));
    TPost post;
    OppnaTabell(15);
    if (!SokPost(15, 0, nyckel, post)) return;
    {
        TabellSparr sparr(15);
        if (SokPost(15, 0, nyckel, post)) PostAtgard(15, 2);
    }
    TabellSparr sparr(16);
    while (SokPost(16, 0, nyckel, post)) PostAtgard(16, 2);
}

namespace {

const QString EjTillgangligaBrev = QStringLiteral("Reklamationsbrev är inte tillgängliga ännu.");

EnskildReklamation &Reklamationsbrev()
{
    static EnskildReklamation visa;
    return visa;
}

bool HarReklamation(const TAnkomstPost &post)
{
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
    TPost rekl;
    if (SokPost(15, 0, Nyckel(tsId, reklNyckel.left(20)), rekl) && !TrimHoger(rekl[5]).isEmpty())
        return TrimHoger(rekl[5]).left(8);
    return HarAnkomstdatum(post) ? QString() : TrimHoger(post.AnkDatum).left(8);
}

// First-claim and repeat-claim template of a supplier's slot-1 field; a
// missing number means template 1.
std::pair<QString, QString> Reklamationsmallar(const QString &falt)
{
    QStringList mallar;
    if (falt.trimmed().isEmpty() || DelaKommalista(falt, mallar) == 0) return {"1", "1"};
    const auto mall = [&](int i) {
        const QString nr = mallar.value(i).trimmed();
        return nr.isEmpty() ? QStringLiteral("1") : nr;
    };
    return {mall(0), mallar.size() > 1 ? mall(1) : mall(0)};
}

void TaBortPrelRekl(int nummer)
{
    TabellSparr sparr(14);
    TPost rad;
    if (SokPost(14, 0, QString::number(nummer), rad)) PostAtgard(14, 2);
}

bool VisaReklamationsbrev(const QString &tsId)
{
    if (!Reklamationsbrev()) {
        Meddelande(EjTillgangligaBrev, 2, MB_OK);
        return false;
    }
    return Reklamationsbrev()(tsId);
}

}  // namespace

void SattEnskildReklamation(EnskildReklamation visa)
{
    Reklamationsbrev() = std::move(visa);
}

bool RegistreraReklamation(const QString &tsId)
{
    if (!HarBehorighet(3)) return false;
    TAnkomstPost &post = AnkomstPost;
    const QString reklNyckel = Reklamationsnyckel(TrimHoger(post.Volym), TrimHoger(post.Nummer));
    const QString exemplar = (TrimHoger(post.ExAnkomna) + '/' + TrimHoger(post.ExForvantade)).left(7);

    QString levId;
    std::pair<QString, QString> mallar{"1", "1"};
    TPost lev;
    if (HamtaLeverantor(tsId, lev)) {
        levId = lev[1];
        mallar = Reklamationsmallar(SlotVarde(lev, KopplingLv, 1));
    }
    const bool igen = HarReklamation(post);
    const QString forra = igen ? ForraReklamationsdatum(tsId, reklNyckel, post) : QString();

    int nummer = 1;
    {
        // The number is taken under the lock, so two workstations never share it.
        TabellSparr sparr(14);
        TPost rad;
        SistaPost(14, 0, rad);
        if (fmDBAnrop->tabell(14).harRad()) nummer = LedandeTal(rad[1]) + 1;
        rad = TPost();
        rad[1] = QString::number(nummer).rightJustified(5, '0');
        rad[2] = levId;
        rad[3] = tsId;
        rad[4] = reklNyckel;
        rad[5] = forra;
        rad[6] = exemplar;
        rad[7] = (igen ? mallar.second : mallar.first).left(2);
        PostAtgard(14, 0);
        SkrivTabellPost(14, rad);
        PostAtgard(14, 3);
    }

    bool gjord = false;
    try {
        gjord = VisaReklamationsbrev(tsId);
    } catch (...) {
        TaBortPrelRekl(nummer);
        throw;
    }
    TaBortPrelRekl(nummer);
    if (!gjord) return false;
    if (!HarAnkomstdatum(post)) post.AnkDatum = DagensDatum();
    post.Status = "2";
    post.ReklNyckel = reklNyckel;
    post.ReklMarke = "2";
    return true;
}

#include "workflow/krav.h"

#include "core/links/lankrader.h"
#include "core/print/funkprn.h"
#include "core/settings/installningar.h"
#include "core/templates/brevmall.h"
#include "core/toolbox/strangrutiner.h"
#include "workflow/lan.h"

#include <QCollatorSortKey>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr int MallKapacitet = 75;

QStringList TommaVarden(const TRegistergrupp &grupp)
{
    QStringList varden = RegistergruppVarden(grupp, TPost());
    std::fill(varden.begin(), varden.end(), QString());
    return varden;
}

QString Lantagare(const QString &lanrad)
{
    return lanrad.mid(kolLan::Lantagare.start - 1, KravLantagarBredd);
}

// In the order of the name indexes; each line's collation key is made once,
// not at every comparison, and an empty line comes first.
void Sortera(QStringList &lista)
{
    std::vector<std::optional<QCollatorSortKey>> nycklar;
    nycklar.reserve(size_t(lista.size()));
    for (const QString &rad : lista)
        nycklar.push_back(rad.isEmpty() ? std::nullopt : std::optional(NamnSortnyckel(rad)));
    std::vector<qsizetype> ordning(size_t(lista.size()));
    for (size_t i = 0; i < ordning.size(); ++i) ordning[i] = qsizetype(i);
    std::stable_sort(ordning.begin(), ordning.end(), [&](qsizetype a, qsizetype b) {
        const auto &na = nycklar[size_t(a)], &nb = nycklar[size_t(b)];
        if (!na || !nb) return !na && nb;
        return na->compare(*nb) < 0;
    });
    QStringList sorterad;
    sorterad.reserve(lista.size());
    for (qsizetype i : ordning) sorterad << lista[i];
    lista = sorterad;
}

}  // namespace

bool IKravUrval(const QString &lanrad, int lage, const QString &lantagare, const QString &idag)
{
    if (!lantagare.isEmpty() && TrimHoger(Lantagare(lanrad)) != TrimHoger(lantagare.left(KravLantagarBredd)))
        return false;
    if (lage == klForfallna) return IUrval(lanrad, luForfallna, idag);
    if (lage == klUpprepade) return !LasKolumn(lanrad, kolLan::KravDatum).trimmed().isEmpty();
    return false;
}

QStringList ListaKrav(int lage, const QString &lantagare, const QString &idag)
{
    // The loan's own dates rule out most loans; only a loan they leave gets
    // its line, with its journal's title and its borrower's name looked up.
    const auto datum = [](const TPost &rad, int falt) { return rad[falt].left(8).trimmed(); };
    const auto kanValjas = [&](const TPost &rad) {
        using namespace fTsLan;
        if (lage == klForfallna) {
            const QString forf = datum(rad, ForfDatum);
            return !datum(rad, LanTid).isEmpty() && !forf.isEmpty() && forf < idag && datum(rad, KravDatum).isEmpty();
        }
        return lage == klUpprepade && !datum(rad, KravDatum).isEmpty();
    };
    if (lage != klForfallna && lage != klUpprepade) return {};
    // SQLite leaves out the loans whose dates are empty where they must not
    // be, or set where they must be empty; the rest is checked here.
    using namespace fTsLan;
    std::vector<Radvillkor> urval{{Aterlamnad, Jamforelse::Lika, LanUte}};
    const auto datumVillkor = [&](int falt, Jamforelse jamfor) { urval.push_back({falt, jamfor, {}, true, 8}); };
    if (lage == klForfallna) {
        datumVillkor(LanTid, Jamforelse::Olika);
        datumVillkor(ForfDatum, Jamforelse::Olika);
        datumVillkor(KravDatum, Jamforelse::Lika);
    } else {
        datumVillkor(KravDatum, Jamforelse::Olika);
    }
    // One read transaction: no lookup of a title or a name opens a file anew.
    const LasKorning korning({tbTsLan, tbTsReg, tbPsReg});
    QStringList lista;
    GaIgenomAllaUrval(tbTsLan, ixPrimar, urval, [&](const TPost &rad) {
        if (!kanValjas(rad)) return true;
        const QString r = LanRad(rad);
        if (IKravUrval(r, lage, lantagare, idag)) lista << AllaLanRad(r);
        return true;
    });
    Sortera(lista);
    return lista;
}

QStringList ListaKravLantagare()
{
    QStringList namn;
    for (const QString &r : ListaLan({}, ixPrimar, LanUte)) {
        const QString n = TrimHoger(Lantagare(r));
        if (!namn.contains(n)) namn << n;
    }
    Sortera(namn);
    return namn;
}

bool RegistreraKrav(const QString &nyckeltext, const QString &idag)
{
    if (ArIngetLan(nyckeltext)) return false;
    const TabellSparr sparr(tbTsLan);
    TPost rad;
    const QString nyckel = LanSokNyckel(nyckeltext);
    if (!SokPost(tbTsLan, ixPrimar, nyckel, rad)) return false;
    rad[fTsLan::KravDatum] = idag;
    rad[fTsLan::AntalKrav] = QString::number(LedandeTal(rad[fTsLan::AntalKrav]) + 1);
    return SkrivOmPost(tbTsLan, ixPrimar, nyckel, rad);
}

void TKravUtskrift::Forbered()
{
    m_ts = LasRegistergrupp(tbTsReg);
    m_ps = LasRegistergrupp(tbPsReg);
    ListaMallfalt(SektionerKrav, liFalt);
    LasMall();
}

bool TKravUtskrift::LasMall()
{
    QString beskrivning;
    m_mallLast = LasSkrivBrevmall(lsLas, msKrav, 1, MallKapacitet, beskrivning, meMall);
    return m_mallLast;
}

void TKravUtskrift::FyllVarden(const QString &nyckeltext, const QString &idag)
{
    using namespace fTsLan;
    TPost lan;
    const bool finns = LasLan(nyckeltext, lan);
    const TLanNyckel nyckel = LasLanNyckel(nyckeltext);

    TPost ts;
    const QString tsId = finns ? lan[TsId].trimmed() : nyckel.TsId;
    FyllKodrader("TS", liFalt,
                 !tsId.isEmpty() && SokPost(tbTsReg, ixPrimar, tsId, ts) ? RegistergruppVarden(m_ts, ts)
                                                                          : TommaVarden(m_ts));

    QStringList ln(6);
    if (finns)
        ln = {lan[Hanvisning].trimmed(), lan[LanTid].left(8).trimmed(), lan[ForfDatum].trimmed(),
              lan[KravDatum].trimmed(), lan[VanteDatum].trimmed(), TrimHoger(lan[Anmarkning])};
    FyllKodrader("LN", liFalt, ln);

    QStringList ps = TommaVarden(m_ps);
    TPost person;
    if (finns && lan[PsId] == UtomstaendePsId) {
        // A borrower outside the register has a name and nothing else.
        const qsizetype namn = m_ps.Falt.indexOf(fPsReg::Namn);
        if (namn >= 0) ps[namn] = lan[LantagarNamn];
    } else if (finns && SokPost(tbPsReg, ixPrimar, lan[PsId], person)) {
        ps = RegistergruppVarden(m_ps, person);
    }
    FyllKodrader("PS", liFalt, ps);

    LasSkrivComGlo(lsLas);
    FyllKodrader("FT", liFalt, {ComGlo.Namn, ComGlo.Avd, ComGlo.UtdAdr, ComGlo.PAdr, ComGlo.Tele});
    FyllKodrader("OV", liFalt, {idag});
}

int TKravUtskrift::Kor(int satt, const QStringList &nycklar, const QString &idag)
{
    // A letter without its body reaches nobody: the run ends with the template's message.
    if (!m_mallLast && !LasMall()) return -1;
    if (!KollaBrevmall(msKrav, 1, meMall)) return -1;
    UtskriftSatt = satt;
    if (!StartaUtskrift(TypArbetslista) || !OppnaUtskrift(satt)) return -1;
    Avbryt = false;
    SidNr = 0;
    RadNr = 0;
    liLista.clear();
    if (SattAntalSteg) SattAntalSteg(int(nycklar.size()));
    int antal = 0;
    try {
        // The registers the letters read are one state, their files' locks
        // taken once; the demands are recorded letter by letter, outside it.
        // The screen waits for the clerk page by page and holds no table.
        std::optional<LasKorning> korning;
        if (satt != UtSkarm) korning.emplace(std::initializer_list<int>{tbTsReg, tbPsReg});
        for (qsizetype i = 0; i < nycklar.size() && !Avbryt; ++i) {
            FyllVarden(nycklar[i], idag);
            liLista.clear();
            ++SidNr;
            for (int k = 0; k < ToppMarginal + 3; ++k) liLista << QStringLiteral(" ");
            RadNr = ToppMarginal + 3;
            for (const QString &m : meMall) {
                liLista << PositionsText(VansterMarginal) + ErsattFaltkoder(TrimHoger(m), liFalt).left(MergeBredd);
                ++RadNr;
            }
            if (NySida(UtskriftSatt, liLista) == 1) {
                Avbryt = true;
                break;
            }
            ++antal;
            if (Steg) Steg(int(i) + 1);
            // A preview reaches nobody, so it is no demand.
            if (satt != UtSkarm) RegistreraKrav(nycklar[i], idag);
        }
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
        Avbryt = true;
    }
    StangUtskrift(satt);
    return antal;
}

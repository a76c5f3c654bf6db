#include "workflow/reklbrev.h"

#include "core/data/kopplade.h"
#include "core/print/funkprn.h"
#include "core/settings/installningar.h"
#include "core/templates/brevmall.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace {

constexpr int MallKapacitet = 75;

// Values of a group whose record was not found: as many as the group has, all empty.
QStringList TommaVarden(const TRegistergrupp &grupp)
{
    QStringList varden = RegistergruppVarden(grupp, TPost());
    std::fill(varden.begin(), varden.end(), QString());
    return varden;
}

QString Volym(const QString &hanvisning)
{
    const qsizetype kolon = hanvisning.indexOf(u':');
    return TrimHoger((kolon < 0 ? hanvisning : hanvisning.left(kolon)).left(5));
}

QString Nummer(const QString &hanvisning)
{
    const qsizetype kolon = hanvisning.indexOf(u':');
    return kolon < 0 ? QString() : TrimHoger(hanvisning.mid(kolon + 1).left(9));
}

// A date in the row that is not a claim date: the day copies came.
bool HarAnkomstdatum(const TPost &rad)
{
    return !TrimHoger(rad[fAnKom::AnkDatum]).isEmpty() &&
           (rad[fAnKom::Status].left(1) != u"2" || LedandeTal(rad[fAnKom::ExAnkomna]) > 0);
}

QString AnkomstNyckel(const QString &tsId, int radNr)
{
    return Nyckel(tsId, QString::number(radNr));
}

// The widths of volume, issue and date in an arrival list's item.
constexpr int VolymBredd = 5;
constexpr int NummerBredd = 9;
constexpr int DatumBredd = 8;

// A value as an arrival list's item holds it: cut to its column, trailing blanks gone.
QString Kolumnvarde(const QString &varde, int bredd)
{
    return TrimHoger(varde.left(bredd));
}

const QList<int> &AnkomstFalt()
{
    static const QList<int> falt{fAnKom::RadNr, fAnKom::Volym, fAnKom::Nummer, fAnKom::AnkDatum, fAnKom::Status};
    return falt;
}

}  // namespace

QString ReklMailNyckel(const QString &tsId, const QString &hanvisning)
{
    return tsId + QChar(1) + hanvisning;
}

bool RegistreraAnkomstrad(const QString &tsId, const QString &hanvisning, const TAnkomstlista &lista,
                          const QString &idag)
{
    const QString volym = Volym(hanvisning);
    const QString nummer = Nummer(hanvisning);
    const auto post = std::find_if(lista.begin(), lista.end(), [&](const TAnkomstPost &p) {
        return TrimHoger(p.Volym) == volym && TrimHoger(p.Nummer) == nummer;
    });
    if (post == lista.end()) return false;
    const ProtokollSparr sparr(tbAnKom);
    TPost rad;
    if (post->RadNr > 0) {
        const QString nyckel = AnkomstNyckel(tsId, post->RadNr);
        // The row may have been renumbered since the list was loaded.
        if (!SokPost(tbAnKom, ixPrimar, nyckel, rad) || TrimHoger(rad[fAnKom::Volym]) != volym ||
            TrimHoger(rad[fAnKom::Nummer]) != nummer)
            return false;
        if (!HarAnkomstdatum(rad)) rad[fAnKom::AnkDatum] = idag;
        rad[fAnKom::Status] = QStringLiteral("2");
        return SkrivOmPost(tbAnKom, ixPrimar, nyckel, rad);
    }
    int nr = int(post - lista.begin()) + 1;
    if (SokPost(tbAnKom, ixPrimar, AnkomstNyckel(tsId, nr), rad)) {
        GaIgenomPoster(tbAnKom, ixPrimar, tsId, [&](const TPost &r) {
            nr = std::max(nr, LedandeTal(r[fAnKom::RadNr]) + 1);
            return true;
        });
    }
    TAnkomstPost ny = *post;
    ny.AnkDatum = idag;
    ny.Status = QStringLiteral("2");
    LaggTillPost(tbAnKom, AnkomstTillRad(tsId, nr, ny));
    return true;
}

void RegistreraRekl(const QString &tsId, const QString &hanvisning, const QString &lvId, bool epost,
                    const QString &idag)
{
    const ProtokollSparr sparr(tbRekl);
    TaBortPoster(tbRekl, ixPrimar, Nyckel(tsId, hanvisning));
    TPost rad;
    rad[fRekl::TsId] = tsId;
    rad[fRekl::Hanvisning] = hanvisning;
    rad[fRekl::LvId] = lvId;
    rad[fRekl::Status] = epost ? ReklVantarEpost : ReklUtskriven;
    rad[fRekl::ReklDatum] = idag;
    rad[fRekl::SandDatum] = epost ? QString() : idag;
    LaggTillPost(tbRekl, rad);
}

void RegistreraReklData(const QString &tsId, const QString &hanvisning, const QStringList &rader)
{
    const ProtokollSparr sparr(tbReklData);
    TaBortPoster(tbReklData, ixPrimar, Nyckel(tsId, hanvisning));
    for (qsizetype i = 0; i < rader.size(); ++i) {
        TPost rad;
        rad[fReklData::TsId] = tsId;
        rad[fReklData::Hanvisning] = hanvisning;
        rad[fReklData::RadNr] = QString::number(i + 1).rightJustified(2, u'0');
        rad[fReklData::RadText] = rader[i];
        LaggTillPost(tbReklData, rad);
    }
}

void TReklBrevUtskrift::RegistreraUtgava(const QString &tsId, const QString &hanvisning, const QString &idag)
{
    const QString volym = Volym(hanvisning);
    const QString nummer = Nummer(hanvisning);
    // The stored rows come first in the list; an issue with none of its own
    // is one of the expected issues after them, which the whole list makes.
    if (tsId == m_lagradeTs) {
        for (const TLagradUtgava &u : m_lagrade) {
            if (u.Volym != volym || u.Nummer != nummer) continue;
            if (u.RadNr <= 0) break;
            const ProtokollSparr sparr(tbAnKom);
            const QString nyckel = AnkomstNyckel(tsId, u.RadNr);
            TPost rad;
            // The row may have been renumbered since it was read.
            if (!SokPost(tbAnKom, ixPrimar, nyckel, rad) || TrimHoger(rad[fAnKom::Volym]) != volym ||
                TrimHoger(rad[fAnKom::Nummer]) != nummer)
                return;
            if (!HarAnkomstdatum(rad)) rad[fAnKom::AnkDatum] = idag;
            rad[fAnKom::Status] = QStringLiteral("2");
            SkrivOmPost(tbAnKom, ixPrimar, nyckel, rad);
            return;
        }
    }
    TPost ts;
    if (tsId == m_lagradeTs) {
        if (!m_harTs) return;
        ts = m_tidskrift;
    } else if (tsId.isEmpty() || !SokPost(tbTsReg, ixPrimar, tsId, ts)) {
        return;
    }
    LaddaAnkomstlista(tsId, ts, liAnKom);
    RegistreraAnkomstrad(tsId, hanvisning, liAnKom, idag);
}

void TReklBrevUtskrift::Forbered()
{
    m_ts = LasRegistergrupp(tbTsReg);
    m_lv = LasRegistergrupp(tbLvReg);
    ListaMallfalt(SektionerRekl, liFalt);
}

// A supplier's letters begin on a page of their own, below the window of
// the envelope; a page only counts when it is printed.
void TReklBrevUtskrift::NySidaFor(bool skrivs)
{
    liLista.clear();
    const int blanka = MmTillEnhetX(UtskriftsFormat.Lista[TypReklBrev].FonsterTopp);
    for (int i = 0; i < blanka; ++i) liLista << QStringLiteral(" ");
    RadNr = blanka;
    if (skrivs) ++SidNr;
}

void TReklBrevUtskrift::FyllVarden(const TPost &prel, const QString &idag)
{
    const QString hanvisning = TrimHoger(prel[fPrelRekl::Hanvisning]);
    const QString exemplar = TrimHoger(prel[fPrelRekl::Exemplar]);
    const qsizetype snedstreck = exemplar.indexOf(u'/');
    liVarde = {hanvisning, snedstreck < 0 ? QString() : exemplar.mid(snedstreck + 1).left(3),
               snedstreck < 0 ? exemplar : exemplar.left(snedstreck), TrimHoger(prel[fPrelRekl::ForraKrav])};
    FyllKodrader("RK", liFalt, liVarde);

    const QString tsId = TrimHoger(prel[fPrelRekl::TsId]);
    TPost ts;
    const bool finnsTs = !tsId.isEmpty() && SokPost(tbTsReg, ixPrimar, tsId, ts);
    liVarde = finnsTs ? RegistergruppVarden(m_ts, ts) : TommaVarden(m_ts);
    FyllKodrader("TS", liFalt, liVarde);

    // The letter names the last issue that came: of the journal's list, only
    // its stored rows can have come, and only the fields shown are read.
    liAnKom.clear();
    m_lagrade.clear();
    m_lagradeTs = tsId;
    m_harTs = finnsTs;
    m_tidskrift = ts;
    int sist = -1;
    if (finnsTs) {
        GaIgenomPosterFalt(tbAnKom, ixPrimar, tsId, AnkomstFalt(), [&](const TPost &rad) {
            if (!QStringView(rad[fAnKom::AnkDatum]).trimmed().isEmpty() && TrimHoger(rad[fAnKom::Status]) == u"0")
                sist = int(m_lagrade.size());
            m_lagrade.append({LedandeTal(rad[fAnKom::RadNr]), Kolumnvarde(rad[fAnKom::Volym], VolymBredd),
                              Kolumnvarde(rad[fAnKom::Nummer], NummerBredd),
                              Kolumnvarde(rad[fAnKom::AnkDatum], DatumBredd)});
            return true;
        });
    }
    if (sist >= 0)
        liVarde = {Reklamationsnyckel(m_lagrade[sist].Volym, m_lagrade[sist].Nummer), m_lagrade[sist].AnkDatum};
    else
        liVarde = {QStringLiteral(" "), QStringLiteral(" ")};
    FyllKodrader("SN", liFalt, liVarde);

    const QString lvId = TrimHoger(prel[fPrelRekl::LvId]);
    TPost lev;
    liVarde = !lvId.isEmpty() && SokPost(tbLvReg, ixPrimar, lvId, lev) ? RegistergruppVarden(m_lv, lev)
                                                                       : TommaVarden(m_lv);
    FyllKodrader("LV", liFalt, liVarde);

    liVarde = {ComGlo.Namn, ComGlo.Avd, ComGlo.UtdAdr, ComGlo.PAdr, ComGlo.Tele};
    FyllKodrader("FT", liFalt, liVarde);
    liVarde = {idag};
    FyllKodrader("OV", liFalt, liVarde);
}

TReklBrevResultat TReklBrevUtskrift::Kor(int satt, int lage, const QString &idag)
{
    TReklBrevResultat res;
    // A letter printed from an empty template is blank: such a run starts
    // no output and records nothing.
    QList<int> mallNummer;
    const auto lagg = [&](const TPost &p) {
        const int nr = std::max(1, LedandeTal(p[fPrelRekl::MallNr]));
        if (!mallNummer.contains(nr)) mallNummer << nr;
        return true;
    };
    if (lage == rbEnskild) {
        TPost sista;
        SistaPost(tbPrelRekl, ixPrimar, sista);
        if (fmDBAnrop->tabell(tbPrelRekl).harRad()) lagg(sista);
    } else {
        GaIgenomAllaFalt(tbPrelRekl, ixPrimar, {fPrelRekl::MallNr}, lagg);
    }
    for (int nr : mallNummer) {
        QString beskrivning;
        QStringList mall;
        if (!LasSkrivBrevmall(lsLas, msRekl, nr, MallKapacitet, beskrivning, mall) || !KollaBrevmall(msRekl, nr, mall))
            return res;
    }
    UtskriftSatt = satt;
    if (!StartaUtskrift(TypReklBrev) || !OppnaUtskrift(satt)) return res;
    res.Startad = true;
    Avbryt = false;
    liLista.clear();
    liMail.clear();
    SidNr = 0;
    RadNr = 0;
    const bool registrera = Registrera || lage > rbAlla;

    QList<TPost> rader;
    TPost prel;
    // The list is read as one state.
    std::optional<LasKorning> lasPrel(std::in_place, std::initializer_list<int>{tbPrelRekl});
    if (lage == rbEnskild) {
        SistaPost(tbPrelRekl, ixPrimar, prel);
        if (fmDBAnrop->tabell(tbPrelRekl).harRad()) rader << prel;
    } else {
        for (bool slut = ForstaPost(tbPrelRekl, ixPrimar, prel); !slut; slut = NastaPost(tbPrelRekl, ixPrimar, prel))
            rader << prel;
    }
    lasPrel.reset();
    if (SattAntalSteg) SattAntalSteg(int(rader.size()));

    QString forraLev = QStringLiteral("\x01");
    bool forsta = true;
    bool skrivs = true;  // the current supplier's letters are printed
    QHash<int, QStringList> mallar;
    Tabell &rekl = fmDBAnrop->tabell(tbRekl);
    // The screen shows page by page and waits for the clerk: such a run holds
    // no table meanwhile and records letter by letter.
    const bool helKorning = satt != UtSkarm;
    const auto korBrev = [&] {
        for (qsizetype i = 0; i < rader.size() && !Avbryt; ++i) {
            const TPost &rad = rader[i];
            const QString lvId = TrimHoger(rad[fPrelRekl::LvId]);
            const QString tsId = TrimHoger(rad[fPrelRekl::TsId]);
            const QString hanvisning = TrimHoger(rad[fPrelRekl::Hanvisning]);
            const int mallNr = std::max(1, LedandeTal(rad[fPrelRekl::MallNr]));
            // A template that cannot be read ends the run: a letter without its body is no claim.
            if (!mallar.contains(mallNr)) {
                QString beskrivning;
                if (!LasSkrivBrevmall(lsLas, msRekl, mallNr, MallKapacitet, beskrivning, meMall)) {
                    Avbryt = true;
                    break;
                }
                mallar.insert(mallNr, meMall);
            }
            meMall = mallar.value(mallNr);
            // Letters that are not recorded cannot wait for the batch: they are printed.
            const QString adress =
                satt != UtSkarm && Epost && registrera ? HamtaEpost(QStringLiteral("LV"), lvId, 1) : QString();

            if (lvId != forraLev) {
                if (!forsta && skrivs && NySida(UtskriftSatt, liLista) == 1) Avbryt = true;
                forsta = false;
                skrivs = adress.isEmpty();
                NySidaFor(skrivs);
                forraLev = lvId;
            }
            FyllVarden(rad, idag);
            if (RadNr + int(meMall.size()) + 2 > RaderPerSida) {
                if (skrivs && NySida(UtskriftSatt, liLista) == 1) Avbryt = true;
                NySidaFor(skrivs);
            }
            QStringList brev;
            for (const QString &m : meMall) {
                const QString text = TrimHoger(ErsattFaltkoder(TrimHoger(m), liFalt).left(MergeBredd));
                liLista << PositionsText(VansterMarginal) + text;
                brev << text;
                ++RadNr;
            }
            liLista << QStringLiteral(" ");
            ++RadNr;
            ++res.Brev;
            if (!adress.isEmpty()) ++res.Epost;
            if (Steg) Steg(int(i) + 1);

            if (!registrera) continue;
            // A letter is recorded in all its rows or in none; one that fails
            // ends the run, and the letters before it stay recorded.
            const auto registreraBrev = [&] {
                if (lage == rbAlla) RegistreraUtgava(tsId, hanvisning, idag);
                RegistreraRekl(tsId, hanvisning, lvId, !adress.isEmpty(), idag);
                RegistreraReklData(tsId, hanvisning, brev);
            };
            try {
                if (helKorning)
                    rekl.iEnTransaktion(registreraBrev);
                else
                    rekl.iEnTransaktion({&fmDBAnrop->tabell(tbAnKom), &fmDBAnrop->tabell(tbReklData)}, registreraBrev);
            } catch (const TabellFel &fel) {
                VisaTabellFel(fel);
                Avbryt = true;
                break;
            }
            if (!adress.isEmpty()) liMail << ReklMailNyckel(tsId, hanvisning);
        }
    };
    try {
        // The registers the letters read stay one state for the run.
        std::optional<LasKorning> lasning;
        if (helKorning && registrera)
            lasning.emplace(std::initializer_list<int>{tbTsReg, tbLvReg, tbURL, tbPsTsCirk, tbPsTsDir});
        else if (helKorning)
            lasning.emplace(std::initializer_list<int>{tbTsReg, tbLvReg, tbURL, tbPsTsCirk, tbPsTsDir, tbAnKom});
        for (int tabell : {tbAnKom, tbRekl, tbReklData})
            if (registrera) OppnaTabell(tabell);
        if (registrera && helKorning) {
            // The run takes the locks once and writes in one transaction over
            // the three files: a kill leaves the letters recorded or not at all.
            const ProtokollSparr ankom(tbAnKom), reklSparr(tbRekl), data(tbReklData);
            rekl.iEnTransaktion({&fmDBAnrop->tabell(tbAnKom), &fmDBAnrop->tabell(tbReklData)}, korBrev);
        } else {
            korBrev();
        }
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
        Avbryt = true;
    }
    if (!Avbryt && !forsta && skrivs && NySida(UtskriftSatt, liLista) == 1) Avbryt = true;
    // A job of nothing but e-mail letters leaves no blank sheet in the printer.
    StangUtskrift(satt == UtSkrivare && SidNr == 0 ? int(UtAvbrytJobb) : satt);
    return res;
}

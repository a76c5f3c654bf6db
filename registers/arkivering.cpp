#include "registers/arkivering.h"

#include "core/data/kopplade.h"
#include "core/links/lankrader.h"
#include "core/print/funkprn.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>

namespace {

constexpr int TitelBredd = 25;
constexpr int SammanfattningMax = 75;
constexpr int SammanfattningFull = 56;
constexpr int SlotSparperiod = 10;

enum Kalla : int {
    kLeverantor = 26, kAmnen = 27, kForraAret = 40, kIdag = 90, kAret = 91, kSammanfattning = 92
};

QString Grans(const QString &text)
{
    return text.left(TitelBredd).leftJustified(TitelBredd);
}

int Heltal(const QString &text)
{
    return text.trimmed().toInt();
}

std::optional<TPost> Argangsrad(const QString &tsId, const QString &ar)
{
    TPost rad;
    if (SokPost(tbGaReg, ixPrimar, Nyckel(tsId, ar), rad)) return rad;
    return std::nullopt;
}

}  // namespace

QStringList ArkivTidskrifter()
{
    QList<std::pair<QString, QString>> titlar;
    TPost post;
    for (bool slut = ForstaPost(tbTsReg, ixSekundar, post); !slut && fmDBAnrop->tabell(tbTsReg).harRad();
         slut = NastaPost(tbTsReg, ixSekundar, post))
        titlar.append({post[fTsReg::Titel], post[fTsReg::TsId]});
    QStringList poster;
    for (const auto &[titel, id] : titlar) poster << Grans(titel) + u'\\' + id;
    return poster;
}

bool IArkivintervall(const QString &titel, const QString &fran, const QString &till)
{
    const QString t = Grans(titel);
    if (!fran.trimmed().isEmpty() && JamforNamn(t, Grans(fran)) < 0) return false;
    if (!till.trimmed().isEmpty() && JamforNamn(t, Grans(till)) > 0) return false;
    return true;
}

int Sparperiod(const TPost &tidskrift)
{
    const int ar = KopplingTs[SlotSparperiod] != 0 ? Heltal(SlotVarde(tidskrift, KopplingTs, SlotSparperiod))
                                                   : ComGlo.AntArgAnKom;
    return ar == 0 ? 1 : ar;
}

namespace {

// The summary of one year, fed a journal's arrival rows in row order.
class Sammanfattning {
public:
    explicit Sammanfattning(const QString &ar) : m_ar(ar) {}

    // `ar` is the row's year, trimmed.
    void rad(const TPost &rad, const QString &ar)
    {
        if (ar != m_ar) return;
        m_arets = true;
        const QString ankomna = rad[fAnKom::ExAnkomna].left(3).trimmed();
        const QString forvantade = rad[fAnKom::ExForvantade].left(3).trimmed();
        if (m_full || Heltal(ankomna) >= Heltal(forvantade)) return;
        if (m_text.size() > SammanfattningFull) {
            m_text += ',' + HamtaText(585);
            m_full = true;
            return;
        }
        if (!m_text.isEmpty()) m_text += ',';
        m_text += rad[fAnKom::Volym].left(5).trimmed() + ':' + rad[fAnKom::Nummer].left(9).trimmed() + '(' +
                  ankomna + '/' + forvantade + ')';
    }

    QString text() const
    {
        if (!m_arets) return HamtaText(586).left(SammanfattningMax);
        return m_text.left(SammanfattningMax);
    }

private:
    QString m_ar;
    QString m_text;
    bool m_arets = false, m_full = false;
};

}  // namespace

QString Ankomstsammanfattning(const QString &tsId, const QString &ar)
{
    Sammanfattning s(ar);
    GaIgenomPoster(tbAnKom, ixPrimar, tsId, [&](const TPost &rad) {
        s.rad(rad, rad[fAnKom::Ar].trimmed());
        return true;
    });
    return s.text();
}

namespace {

// Journals per round: each round ends with whole transactions, so a kill
// loses at most one round's work, which the next run does again.
constexpr int JournalerPerOmgang = 2000;

// The journal's old-volume row of year Y by map 4; a field whose source is 0
// keeps what the row holds.
void SkrivArgang(const TPost &ts, const TKoppling &karta, const QString &ar, const QDate &idag,
                 const QString &sammanfattning)
{
    const QString tsId = ts[fTsReg::TsId];
    const std::optional<TPost> gammal = Argangsrad(tsId, ar);
    const std::optional<TPost> forra = Argangsrad(tsId, QString::number(ar.toInt() - 1).rightJustified(4, u'0'));
    TPost rad = gammal.value_or(TPost{});
    const int antal = FaltAntal(tbGaReg);
    for (int k = 1; k <= antal; ++k) {
        const int kod = karta[k];
        if (kod >= 1 && kod <= 25)
            rad[k] = ts[kod];
        else if (kod == kIdag)
            rad[k] = idag.toString("yyyyMMdd");
        else if (kod == kAret)
            rad[k] = ar;
        else if (kod == kSammanfattning)
            rad[k] = sammanfattning;
    }
    for (int k = 1; k <= antal; ++k) {
        const int kod = karta[k];
        if (kod == kLeverantor) {
            TPost lev;
            rad[k] = HamtaLeverantor(tsId, lev) ? lev[fLvReg::Namn] : QString();
        } else if (kod == kAmnen) {
            QStringList amnen;
            for (const QString &a : ListaAmnen(tsId)) amnen << a.left(30);
            rad[k] = amnen.join(',');
        } else if (kod > kForraAret && kod <= kForraAret + 25) {
            rad[k] = forra ? (*forra)[kod - kForraAret] : QString();
        } else if (kod != 0 && !(kod >= 1 && kod <= 25) && kod != kIdag && kod != kAret && kod != kSammanfattning) {
            rad[k].clear();
        }
    }
    // The row's key, whatever the map says.
    rad[fGaReg::TsId] = tsId;
    rad[fGaReg::Ar] = ar;
    if (!gammal || !SkrivOmPost(tbGaReg, ixPrimar, Nyckel(tsId, ar), rad)) LaggTillPost(tbGaReg, rad);
}

// What one round deletes: per journal, the years whose arrival rows go and
// the claims of their issues.
struct TBorttagning {
    struct Tidskrift {
        QString tsId;
        QStringList ar;               // as the rows hold them, trimmed
        QSet<QString> reklamationer;  // the claims' designations
        // When no other year of the journal's rows lies between the first
        // and the last of `ar`, as the deletes compare text: the years from
        // and to, so that one statement deletes them all.
        QString fran, till;
    };
    QList<Tidskrift> tidskrifter;
    QSet<QString> utanSammanfattning;  // journal id + chr(1) + year, kept for want of a summary
};

// The fields of an arrival row the run reads: the summary's and the claims' keys.
const QList<int> &Ankomstfalt()
{
    static const QList<int> falt{fAnKom::Ar, fAnKom::Volym, fAnKom::Nummer, fAnKom::ExForvantade, fAnKom::ExAnkomna};
    return falt;
}

// One walk over a journal's arrival rows: returns the summary of year Y,
// and gives `bort` the years up to the cut-off that are summed, with the
// claims of their issues. Year Y is summed by this run. A year without an
// old-volume row keeps its rows: nothing would hold what they were.
QString LasAnkomster(const QString &tsId, const QString &ar, int grans, TBorttagning &bort)
{
    Sammanfattning s(ar);
    QHash<QString, bool> summerat;
    // The journal's old-volume years, read in one walk when the first year
    // up to the cut-off turns up, not searched year by year.
    std::optional<QSet<QString>> argangar;
    // Every year the journal's rows hold, each once.
    QStringList allaAr;
    TBorttagning::Tidskrift ts{tsId, {}, {}, {}, {}};
    // Rows come in row order, a year's rows mostly together: each new year
    // is judged once for the rows of it that follow.
    QString forraAr;
    bool forsta = true, tas = false;
    GaIgenomPosterFalt(tbAnKom, ixPrimar, tsId, Ankomstfalt(), [&](const TPost &rad) {
        const QString radAr = rad[fAnKom::Ar].trimmed();
        s.rad(rad, radAr);
        if (forsta || radAr != forraAr) {
            forsta = false;
            forraAr = radAr;
            if (!allaAr.contains(radAr)) allaAr << radAr;
            bool tal = false;
            const int a = radAr.toInt(&tal);
            tas = false;
            if (!tal || a > grans) return true;
            auto it = summerat.find(radAr);
            if (it == summerat.end()) {
                if (!argangar) {
                    argangar.emplace();
                    GaIgenomPosterFalt(tbGaReg, ixPrimar, tsId, {fGaReg::Ar}, [&](const TPost &g) {
                        argangar->insert(g[fGaReg::Ar]);
                        return true;
                    });
                }
                it = summerat.insert(radAr, radAr == ar || argangar->contains(radAr));
                if (*it)
                    ts.ar << radAr;
                else
                    bort.utanSammanfattning.insert(Nyckel(tsId, radAr));
            }
            tas = *it;
        }
        if (tas) ts.reklamationer.insert(Reklamationsnyckel(rad[fAnKom::Volym], rad[fAnKom::Nummer]));
        return true;
    });
    if (!ts.ar.isEmpty()) {
        // Compared as SQLite compares text: by the bytes of UTF-8.
        const auto fore = [](const QString &a, const QString &b) { return a.toUtf8() < b.toUtf8(); };
        const QString fran = *std::min_element(ts.ar.cbegin(), ts.ar.cend(), fore);
        const QString till = *std::max_element(ts.ar.cbegin(), ts.ar.cend(), fore);
        const auto inom = std::count_if(allaAr.cbegin(), allaAr.cend(),
                                        [&](const QString &a) { return !fore(a, fran) && !fore(till, a); });
        if (inom == ts.ar.size()) {
            ts.fran = fran;
            ts.till = till;
        }
        bort.tidskrifter << ts;
    }
    return s.text();
}

// The claims of `tabell` among the journal's that the round deletes: each
// designation once, as stored.
QStringList Reklamationer(int tabell, int hanvisning, const TBorttagning::Tidskrift &ts)
{
    QStringList funna;
    GaIgenomPosterFalt(tabell, ixPrimar, ts.tsId, {hanvisning}, [&](const TPost &rad) {
        if (ts.reklamationer.contains(rad[hanvisning]) && (funna.isEmpty() || funna.constLast() != rad[hanvisning]))
            funna << rad[hanvisning];
        return true;
    });
    return funna;
}

// Deletes the claims of `tabell` among the journals' that the round deletes.
// A table with no more rows than the round has journals is read in one walk,
// not searched journal by journal; the deletes are the same, in the same order.
void TaBortReklamationer(int tabell, int tsFalt, int hanvisning, const TBorttagning &bort)
{
    QHash<QString, QStringList> funna;
    const bool enVandring = AntalPoster(tabell) <= bort.tidskrifter.size();
    if (enVandring) {
        QHash<QString, const TBorttagning::Tidskrift *> rundans;
        for (const TBorttagning::Tidskrift &ts : bort.tidskrifter) rundans.insert(ts.tsId, &ts);
        GaIgenomAllaFalt(tabell, ixPrimar, {tsFalt, hanvisning}, [&](const TPost &rad) {
            const auto ts = rundans.constFind(rad[tsFalt]);
            if (ts == rundans.cend() || !(*ts)->reklamationer.contains(rad[hanvisning])) return true;
            QStringList &f = funna[rad[tsFalt]];
            if (f.isEmpty() || f.constLast() != rad[hanvisning]) f << rad[hanvisning];
            return true;
        });
    }
    for (const TBorttagning::Tidskrift &ts : bort.tidskrifter) {
        const QStringList hanvisningar = enVandring ? funna.value(ts.tsId) : Reklamationer(tabell, hanvisning, ts);
        for (const QString &h : hanvisningar) TaBortPoster(tabell, ixPrimar, Nyckel(ts.tsId, h));
    }
}

// The claims' letter lines go first, then the claims, then the arrival rows,
// each table in one transaction: whatever a kill leaves, the arrival rows
// that still stand lead the next run to what is left of their claims.
void TaBort(const TBorttagning &bort, LasKorning &runda)
{
    fmDBAnrop->tabell(tbReklData).iEnTransaktion(
        [&] { TaBortReklamationer(tbReklData, fReklData::TsId, fReklData::Hanvisning, bort); });
    fmDBAnrop->tabell(tbRekl).iEnTransaktion(
        [&] { TaBortReklamationer(tbRekl, fRekl::TsId, fRekl::Hanvisning, bort); });
    fmDBAnrop->tabell(tbAnKom).iEnTransaktion([&] {
        for (const TBorttagning::Tidskrift &ts : bort.tidskrifter) {
            if (!ts.fran.isEmpty()) {
                TaBortUrval(tbAnKom, ixPrimar, ts.tsId,
                            {Radvillkor{.falt = fAnKom::Ar, .jamfor = Jamforelse::StorreLika, .varde = ts.fran,
                                        .trimmad = true},
                             Radvillkor{.falt = fAnKom::Ar, .jamfor = Jamforelse::MindreLika, .varde = ts.till,
                                        .trimmad = true}});
                continue;
            }
            for (const QString &a : ts.ar)
                TaBortUrval(tbAnKom, ixPrimar, ts.tsId,
                            {Radvillkor{.falt = fAnKom::Ar, .jamfor = Jamforelse::Lika, .varde = a, .trimmad = true}});
        }
    });
    // The three commits in this order.
    runda.Avsluta();
}

QString Markfil()
{
    return HamtaKatalog(kgGlobala) + ArkiveringsMarke;
}

}  // namespace

int Arkivera(const QString &fran, const QString &till, const QString &ar, const QDate &idag,
             const std::function<void(int)> &framsteg, int *utanSammanfattning)
{
    Avbryt = false;
    if (utanSammanfattning) *utanSammanfattning = 0;
    TKoppling karta{};
    if (!LasSkrivRegKoppl(lsLas, tbGaReg, karta)) return 0;
    // The registers the run reads stay one state for the run.
    const LasKorning lasning({tbTsReg, tbTsLev, tbLvReg, tbTsAmne, tbAmReg});
    QList<TPost> tidskrifter;
    TPost post;
    for (bool slut = ForstaPost(tbTsReg, ixPrimar, post); !slut && fmDBAnrop->tabell(tbTsReg).harRad();
         slut = NastaPost(tbTsReg, ixPrimar, post))
        tidskrifter << post;
    // Each lock once for the whole run.
    const TabellSparr gaSparr(tbGaReg), ankSparr(tbAnKom), reklSparr(tbRekl), dataSparr(tbReklData);
    // Until the run ends, the next start tells that a round may be half done.
    const QStringList marke{QDateTime::currentDateTime().toString("yyyyMMddhhmmss"), ar, fran, till};
    if (!SkrivAnsiRader(Markfil(), marke))
        throw TabellFel(Markfil(), "märket kan inte skrivas i " + HamtaKatalog(kgGlobala));
    QSet<QString> utan;
    int iIntervall = 0, gangna = 0;
    while (gangna < tidskrifter.size() && !Avbryt) {
        const qsizetype start = gangna;
        TBorttagning bort;
        // What the round reads and deletes is one state; its deletes land
        // with Avsluta, each file in its turn.
        LasKorning runda({tbReklData, tbRekl, tbAnKom});
        // The old-volume rows of the round before anything is deleted: a
        // year's rows go only once its summary is stored.
        fmDBAnrop->tabell(tbGaReg).iEnTransaktion([&] {
            for (qsizetype i = start; i < tidskrifter.size() && i < start + JournalerPerOmgang && !Avbryt; ++i) {
                const TPost &ts = tidskrifter[i];
                ++gangna;
                if (IArkivintervall(ts[fTsReg::Titel], fran, till)) {
                    ++iIntervall;
                    const QString sammanfattning =
                        LasAnkomster(ts[fTsReg::TsId], ar, idag.year() - Sparperiod(ts) - 1, bort);
                    SkrivArgang(ts, karta, ar, idag, sammanfattning);
                }
                if (framsteg) framsteg(gangna);
                QCoreApplication::processEvents();
            }
        });
        TaBort(bort, runda);
        utan.unite(bort.utanSammanfattning);
    }
    QFile::remove(Markfil());
    if (utanSammanfattning) *utanSammanfattning = int(utan.size());
    return iIntervall;
}

QString AvbrutenArkivering()
{
    bool ok = false;
    const QStringList rader = LasAnsiRader(Markfil(), &ok);
    if (!ok) return {};
    const QString tid = rader.value(0);
    QString text = "En arkivering";
    if (!rader.value(1).trimmed().isEmpty()) text += " av årgång " + rader.value(1).trimmed();
    if (tid.size() == 14)
        text += " (påbörjad " + tid.left(4) + "-" + tid.mid(4, 2) + "-" + tid.mid(6, 2) + " " + tid.mid(8, 2) + ":" +
                tid.mid(10, 2) + ")";
    const QString fran = rader.value(2).trimmed(), till = rader.value(3).trimmed();
    if (!fran.isEmpty() || !till.isEmpty()) text += " för tidskrifterna " + fran + " – " + till;
    text += " avslutades inte: ankomstrader, reklamationer och gamla årgångar kan vara arkiverade bara till en del. "
            "Kör arkiveringen igen med samma årgång och samma tidskrifter.";
    return text;
}

QString Arkivslut(int antal, int utanSammanfattning)
{
    QString text = HamtaText(587) + " " + QString::number(antal);
    if (utanSammanfattning > 0)
        text += QString(". Ankomstraderna för %1 %2 sparades eftersom %3 saknar sammanfattning i "
                        "registret över gamla årgångar.")
                    .arg(utanSammanfattning)
                    .arg(utanSammanfattning == 1 ? "årgång" : "årgångar", utanSammanfattning == 1 ? "den" : "de");
    return text;
}

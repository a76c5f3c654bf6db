#include "registers/arkivering.h"

#include "core/data/kopplade.h"
#include "core/links/lankrader.h"
#include "core/print/funkprn.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

#include <QCoreApplication>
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

QString Ankomstsammanfattning(const QString &tsId, const QString &ar)
{
    QString text;
    bool arets = false, full = false;
    GaIgenomPoster(tbAnKom, ixPrimar, tsId, [&](const TPost &rad) {
        if (rad[fAnKom::Ar].trimmed() != ar) return true;
        arets = true;
        const QString ankomna = rad[fAnKom::ExAnkomna].left(3).trimmed();
        const QString forvantade = rad[fAnKom::ExForvantade].left(3).trimmed();
        if (full || Heltal(ankomna) >= Heltal(forvantade)) return true;
        if (text.size() > SammanfattningFull) {
            text += ',' + HamtaText(585);
            full = true;
            return true;
        }
        if (!text.isEmpty()) text += ',';
        text += rad[fAnKom::Volym].left(5).trimmed() + ':' + rad[fAnKom::Nummer].left(9).trimmed() + '(' + ankomna +
                '/' + forvantade + ')';
        return true;
    });
    if (!arets) return HamtaText(586).left(SammanfattningMax);
    return text.left(SammanfattningMax);
}

namespace {

// The journal's old-volume row of year Y by map 4; a field whose source is 0
// keeps what the row holds.
void SkrivArgang(const TPost &ts, const TKoppling &karta, const QString &ar, const QDate &idag)
{
    const QString tsId = ts[fTsReg::TsId];
    const TabellSparr sparr(tbGaReg);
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
            rad[k] = Ankomstsammanfattning(tsId, ar);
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

// Deletes the arrival rows of summed years up to the cut-off, with their claims.
void TaBortGamlaAnkomster(const QString &tsId, int grans)
{
    QList<std::pair<QString, QString>> bort;  // row number, claim key
    GaIgenomPoster(tbAnKom, ixPrimar, tsId, [&](const TPost &rad) {
        const QString ar = rad[fAnKom::Ar].trimmed();
        bool tal = false;
        const int a = ar.toInt(&tal);
        if (tal && a <= grans && Argangsrad(tsId, ar))
            bort.append({rad[fAnKom::RadNr], Reklamationsnyckel(rad[fAnKom::Volym], rad[fAnKom::Nummer])});
        return true;
    });
    for (const auto &[radNr, rekl] : bort) {
        TaBortPoster(tbAnKom, ixPrimar, Nyckel(tsId, radNr));
        TaBortReklamation(tsId, rekl);
    }
}

}  // namespace

int Arkivera(const QString &fran, const QString &till, const QString &ar, const QDate &idag,
             const std::function<void(int)> &framsteg)
{
    Avbryt = false;
    TKoppling karta{};
    if (!LasSkrivRegKoppl(lsLas, tbGaReg, karta)) return 0;
    QList<TPost> tidskrifter;
    TPost post;
    for (bool slut = ForstaPost(tbTsReg, ixPrimar, post); !slut && fmDBAnrop->tabell(tbTsReg).harRad();
         slut = NastaPost(tbTsReg, ixPrimar, post))
        tidskrifter << post;
    int iIntervall = 0, gangna = 0;
    for (const TPost &ts : tidskrifter) {
        if (Avbryt) break;
        ++gangna;
        if (IArkivintervall(ts[fTsReg::Titel], fran, till)) {
            ++iIntervall;
            SkrivArgang(ts, karta, ar, idag);
            TaBortGamlaAnkomster(ts[fTsReg::TsId], idag.year() - Sparperiod(ts) - 1);
        }
        if (framsteg) framsteg(gangna);
        QCoreApplication::processEvents();
    }
    return iIntervall;
}

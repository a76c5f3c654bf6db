/*
 * Computes two statistics by walking a table under one read lock, then formats them as fixed-width
 * text lines. BeraknaAnkomster counts the status "0" arrival rows of one year per month and sums
 * their copies. Ankomstrader turns those twelve buckets into lines plus a total. BeraknaWebbesok
 * starts at the first key at or after the from-date and adds up each counter until a key passes
 * the to-date. Webrader pairs each sum with its label.
 */
#include "reports/statistik.h"

#include "core/data/dbanrop.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

namespace {

// Pads or cuts text to `bredd` columns so the columns line up. The numeric overload below only
// pads, so a number longer than `bredd` widens its line instead of losing digits.
QString V(const QString &text, int bredd)
{
    return VansterJustera(text, bredd, u' ');
}

QString V(qint64 tal, int bredd)
{
    return QString::number(tal).leftJustified(bredd, u' ');
}

}  // namespace

TAnkomststatistik BeraknaAnkomster(int ar, const std::function<bool(int)> &framsteg)
{
    TAnkomststatistik s;
    OppnaTabell(tbAnKom);
    // What the run reads is one state, its files' locks taken once.
    const LasKorning korning({tbAnKom});
    const QString arText = QString::number(ar);
    int gangna = 0;
    TPost rad;
    for (bool slut = ForstaPost(tbAnKom, ixPrimar, rad); !slut; slut = NastaPost(tbAnKom, ixPrimar, rad)) {
        ++gangna;
        const QString datum = rad[fAnKom::AnkDatum];
        // A row counts when its status is "0" and its date text begins with the year. For example,
        // "20230415" matches 2023, and characters 4..5 then give month "04".
        if (TrimHoger(rad[fAnKom::Status]) == QStringLiteral("0") && !datum.trimmed().isEmpty() &&
            datum.startsWith(arText)) {
            const int manad = LedandeTal(datum.mid(4, 2));
            // A month outside 1..12 from a malformed date is skipped, so the arrays are never
            // indexed past their 13 slots.
            if (manad >= 1 && manad <= 12) {
                ++s.Ankomster[manad];
                s.Exemplar[manad] += LedandeTal(rad[fAnKom::ExAnkomna]);
            }
        }
        // The callback is asked every 1000 rows, and a false answer ends the walk with what has
        // been counted so far. After the loop it gets the final count once more, also after an
        // early stop.
        if (framsteg && gangna % 1000 == 0 && !framsteg(gangna)) break;
    }
    if (framsteg) framsteg(gangna);
    return s;
}

QStringList Ankomstrader(const TAnkomststatistik &s)
{
    QStringList rader;
    qint64 ankomster = 0, exemplar = 0;
    for (int m = 1; m <= 12; ++m) {
        rader << V(QStringLiteral("%1").arg(m, 2, 10, QChar(u'0')), 9) + V(s.Ankomster[m], 10) + V(s.Exemplar[m], 10);
        ankomster += s.Ankomster[m];
        exemplar += s.Exemplar[m];
    }
    rader << QStringLiteral(" ") << V(HamtaText(280), 9) + V(ankomster, 10) + V(exemplar, 10);
    return rader;
}

QString WebDatum(const QDate &datum)
{
    return datum.toString(QStringLiteral("yyyy-MM-dd"));
}

TWebbesok BeraknaWebbesok(const QDate &fran, const QDate &till)
{
    TWebbesok summor{};
    OppnaTabell(tbWebStat);
    const LasKorning korning({tbWebStat});
    const QString f = WebDatum(fran), t = WebDatum(till);
    TPost rad;
    for (bool slut = SokNarmastePost(tbWebStat, ixPrimar, f, rad); !slut;
         slut = NastaPost(tbWebStat, ixPrimar, rad)) {
        const QString datum = rad[fWebStat::Datum];
        // Keys are yyyy-MM-dd text, so comparing text is comparing dates. The first key past
        // `till` ends the walk, and both end dates are included.
        if (datum > t) break;
        if (datum < f) continue;
        for (int k = 0; k < WebRaknare; ++k) summor[k] += LedandeTal(rad[fWebStat::Raknare1 + k].trimmed());
    }
    return summor;
}

QStringList Webrader(const TWebbesok &summor)
{
    static constexpr std::array<int, WebRaknare> Etiketter{291, 292, 356, 633, 240, 358, 376, 382, 390, 391, 418};
    QStringList rader;
    for (int k = 0; k < WebRaknare; ++k) rader << V(HamtaText(Etiketter[k]), 45) + QString::number(summor[k]);
    return rader;
}

/*
 * Gathers, per journal, the arrived issues still out within a date range and lays out each
 * journal's block of the not-returned printout; TTitelintervall decides which journals fall inside
 * the chosen title range.
 */
#include "reports/ejater.h"

#include "core/data/dbanrop.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

namespace {

constexpr int TitelBredd = 25;

// The label, then the texts in slots from column `forsta` on.
QString Slottrad(const QString &etikett, int forsta, const QStringList &texter, QString (*kol)(int))
{
    QString rad = kol(0) + etikett;
    // Slots start at `forsta` and lie EjAterSteg apart: with forsta 8 the texts go at columns 8,
    // 22, 36 and so on.
    for (qsizetype k = 0; k < texter.size(); ++k) rad += kol(forsta + int(k) * EjAterSteg) + texter[k];
    return rad;
}

}  // namespace

// One walk over the arrival rows in key order, not a statement per journal.
QHash<QString, QList<TEjAterNummer>> SamlaEjAter(const QString &fran, const QString &tom)
{
    QHash<QString, QList<TEjAterNummer>> alla;
    using namespace fAnKom;
    GaIgenomAllaUrval(tbAnKom, ixPrimar,
                      {{AnkDatum, Jamforelse::StorreLika, fran, true},
                       {AnkDatum, Jamforelse::MindreLika, tom, true},
                       {Status, Jamforelse::Lika, QStringLiteral("0"), true},
                       {ExRetur, Jamforelse::Lika, QStringLiteral("0"), true}},
                      [&](const TPost &rad) {
                          // Grouped by the raw id field; rows past a journal's first EjAterMax are
                          // still walked but dropped.
                          QList<TEjAterNummer> &nummer = alla[rad[TsId]];
                          if (nummer.size() < EjAterMax)
                              nummer << TEjAterNummer{(TrimHoger(rad[Volym]) + u':' + TrimHoger(rad[Nummer])).left(15),
                                                      VisatDatum(rad[AnkDatum].trimmed())};
                          return true;
                      });
    return alla;
}

TTitelintervall TTitelintervall::Av(const QString &fran, const QString &till)
{
    TTitelintervall r;
    const QString f = TrimHoger(fran), t = TrimHoger(till);
    // An end left blank stays empty and so open; a filled end is padded to 25 so it compares like
    // the padded titles.
    if (!f.isEmpty()) r.From = VansterJustera(f, TitelBredd, u' ').toUpper();
    if (!t.isEmpty()) r.To = VansterJustera(t, TitelBredd, u' ').toUpper();
    return r;
}

// An empty end is open: no title lies beyond it, whatever letter it begins with.
bool TTitelintervall::Innehaller(const QString &titel) const
{
    const QString t = VansterJustera(titel, TitelBredd, u' ').toUpper();
    // A title before From is out; one equal to To is still in.
    if (!From.isEmpty() && JamforNamn(t, From) < 0) return false;
    return To.isEmpty() || JamforNamn(t, To) <= 0;
}

QStringList EjAterBlock(const QString &titel, const QString &tsId, const QList<TEjAterNummer> &nummer,
                        QString (*kol)(int), QString (*linje)(int))
{
    QStringList han, datum;
    for (const TEjAterNummer &n : nummer) {
        han << n.Hanvisning;
        datum << n.Datum;
    }
    // One blank keeps the first slot off its label.
    const int forsta = int(HamtaText(338).size()) + 1;
    return {QStringLiteral(" "),
            kol(0) + HamtaText(txTitelEtikett) + u' ' + VansterJustera(titel, 50, u' ') + kol(60) +
                HamtaText(txIdNrEtikett) + u' ' + tsId,
            Slottrad(HamtaText(338), forsta, han, kol), Slottrad(HamtaText(340), forsta, datum, kol),
            QStringLiteral(" "), linje(74)};
}

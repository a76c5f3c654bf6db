/*
 * Date and time helpers for YYYYMMDD and HHMMSS texts. They give the current date and time, do day
 * arithmetic on a fixed calendar of twelve months and 365 days, and display dates in the Swedish
 * short form whatever the machine's locale.
 */
#include "core/toolbox/datumrutiner.h"

#include <QLocale>
#include <QTime>

#include <algorithm>

namespace {

constexpr int Manadslangd[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool baraSiffror(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString tvaSiffror(qint64 tal)
{
    return QString::number(tal % 100).rightJustified(2, u'0');
}

const QLocale &Svenska()
{
    static const QLocale svenska(QLocale::Swedish, QLocale::Sweden);
    return svenska;
}

} // namespace

QString DagensDatum()
{
    return QDate::currentDate().toString(u"yyyyMMdd");
}

QString AktuellTid()
{
    return QTime::currentTime().toString(u"HHmmss");
}

QString LaggTillDagar(const QString &datum, int dagar)
{
    const QStringView text(datum);
    if (text.size() < 8 || !baraSiffror(text.left(8)))
        return datum;
    int sekel = text.mid(0, 2).toInt();
    const int ar = text.mid(2, 2).toInt();
    const int manad = text.mid(4, 2).toInt();
    const int dag = text.mid(6, 2).toInt();
    if (manad < 1 || manad > 12 || dag < 1 || dag > 31)
        return datum;

    // The date becomes a day count within its century: year times 365, plus the day, the added
    // days and the lengths of the earlier months. For 19990301 + 1 that is 99*365 + 1 + 1 + 59 =
    // 36196, which decodes to year 99, rest 61, month index 2, day 2, giving 19990302.
    qint64 n = qint64(ar) * 365 + dag + dagar;
    for (int m = 0; m < manad - 1; ++m)
        n += Manadslangd[m];
    // A count at or below zero borrows whole centuries of 36500 days while one is left. At century
    // 00 the input comes back unchanged.
    while (n < 1 && sekel > 0) {
        n += 100 * 365;
        --sekel;
    }
    if (n < 1)
        return datum;

    const qint64 nyttAr = (n - 1) / 365;
    int rest = static_cast<int>(n - 365 * nyttAr);
    int nyManad = 0;
    while (rest > Manadslangd[nyManad]) {
        rest -= Manadslangd[nyManad];
        ++nyManad;
    }
    return tvaSiffror(sekel) + tvaSiffror(nyttAr) + tvaSiffror(nyManad + 1) + tvaSiffror(rest);
}

QString DatumVisningsformat()
{
    return Svenska().dateFormat(QLocale::ShortFormat);
}

QString VisatDatum(const QDate &datum)
{
    return Svenska().toString(datum, QLocale::ShortFormat);
}

QString VisatDatum(const QString &datum)
{
    const QString t = datum.trimmed();
    const QDate d = t.size() == 8 && baraSiffror(t) ? QDate::fromString(t, u"yyyyMMdd") : QDate();
    return d.isValid() ? VisatDatum(d) : datum;
}

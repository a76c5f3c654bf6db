#pragma once
// The two statistics without their windows: arrivals and copies per month
// of a year from TSANKOM.DB, and the intranet's eleven visit counters summed
// over a period from Webstat.DB (written by the web module, only read here).

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

struct TAnkomststatistik {
    std::array<qint64, 13> Ankomster{};  // 1..12
    std::array<qint64, 13> Exemplar{};
};
// `framsteg` gets the number of rows walked; returning false stops the walk.
TAnkomststatistik BeraknaAnkomster(int ar, const std::function<bool(int)> &framsteg = {});
// Twelve month lines, a blank line and the total line.
QStringList Ankomstrader(const TAnkomststatistik &s);

constexpr int WebRaknare = 11;
using TWebbesok = std::array<qint64, WebRaknare>;
// The key of a Webstat.DB row: the date year-month-day, whatever the locale,
// so that text order is date order.
QString WebDatum(const QDate &datum);
TWebbesok BeraknaWebbesok(const QDate &fran, const QDate &till);
// Eleven lines: the counter's label L(45) and its sum.
QStringList Webrader(const TWebbesok &summor);

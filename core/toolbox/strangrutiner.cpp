/*
 * String helpers for fixed-width fields and input checks: padding and trimming, edits at a
 * position, number reading from ASCII digits, and validation by value type against bounds.
 * Validation first checks the characters with tolkaHeltal or tolkaDecimaltal, then converts and
 * tests the range. Several helpers cut their input first, to 255, 50, 20 or 10 characters, so
 * longer text is shortened before it is used.
 */
#include "core/toolbox/strangrutiner.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

bool arSiffra(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool baraSiffror(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), arSiffra);
}

// Optional sign and ASCII digits only: no blanks, no hex, no exponent.
bool tolkaHeltal(QStringView text, int &varde)
{
    const bool tecken = !text.isEmpty() && (text.front() == u'-' || text.front() == u'+');
    // A sign is accepted only at the front. A lone "+" or "-" leaves an empty rest, which
    // baraSiffror rejects.
    if (!baraSiffror(tecken ? text.mid(1) : text))
        return false;
    bool ok = false;
    // toInt fails on overflow, so a digit string outside int range is rejected as well.
    varde = text.toInt(&ok);
    return ok;
}

// Optional sign, digits with at most one ".", at least one digit.
bool tolkaDecimaltal(QStringView text, double &varde)
{
    QStringView rest = text;
    if (!rest.isEmpty() && (rest.front() == u'-' || rest.front() == u'+'))
        rest = rest.mid(1);
    int punkter = 0;
    int siffror = 0;
    for (QChar c : rest) {
        if (c == u'.')
            ++punkter;
        else if (arSiffra(c))
            ++siffror;
        else
            return false;
    }
    // ".5" and "5." pass, while "." and "1.2.3" do not.
    if (punkter > 1 || siffror == 0)
        return false;
    bool ok = false;
    varde = text.toDouble(&ok);
    return ok;
}

bool inomGranser(double varde, double min, double max)
{
    return varde >= min && varde <= max;
}

bool felaktigtHeltal(const QString &text, double min, double max)
{
    int varde = 0;
    return !tolkaHeltal(text, varde) || !inomGranser(varde, min, max);
}

bool felaktigtDecimaltal(const QString &text, double min, double max)
{
    double varde = 0;
    return !tolkaDecimaltal(text, varde) || !inomGranser(varde, min, max);
}

bool felaktigtDatum(const QString &text, double min, double max)
{
    if (text.isEmpty())
        return false;
    // The whole text must be a number in [min, max], with a comma counting as a point. Then
    // characters 5-6 must be a month 1-12 and 7-8 a day 1-31, in any month. An empty text counts
    // as valid.
    if (text.size() < 8 || felaktigtDecimaltal(QString(text).replace(u',', u'.'), min, max))
        return true;
    const QStringView manad = QStringView(text).mid(4, 2);
    const QStringView dag = QStringView(text).mid(6, 2);
    if (!baraSiffror(manad) || !baraSiffror(dag))
        return true;
    const int m = manad.toInt();
    const int d = dag.toInt();
    return m < 1 || m > 12 || d < 1 || d > 31;
}

// Half to the even neighbour, independent of the floating-point rounding mode.
double avrundaHalvJamnt(double varde)
{
    const double golv = std::floor(varde);
    const double rest = varde - golv;
    if (rest > 0.5)
        return golv + 1;
    if (rest < 0.5)
        return golv;
    // A value exactly halfway goes to the even integer: 2.5 gives 2, 3.5 gives 4 and -2.5 gives
    // -2.
    return std::fmod(golv, 2.0) == 0 ? golv : golv + 1;
}

int avrundaSteg(int varde, int bas)
{
    const int skillnad = varde - bas;
    // A value within 5 of bas snaps to bas. Beyond that it goes to the nearest step of 5 from bas,
    // with halves rounded away from zero. With bas 100, 112 gives 2.4 and so 110, 113 gives 2.6
    // and so 115, and 94 gives 1.2 and so 95.
    if (std::abs(skillnad) <= 5)
        return bas;
    const int steg = static_cast<int>(std::lround(std::abs(skillnad) / 5.0));
    return skillnad > 0 ? bas + 5 * steg : bas - 5 * steg;
}

} // namespace

QString Upprepa(int antal, QChar tecken)
{
    return antal > 0 ? QString(antal, tecken) : QString();
}

QString HogerJustera(const QString &text, int bredd, QChar fyll)
{
    if (bredd <= 0)
        return QString();
    // Padding goes in front and the rightmost bredd characters are kept, so a longer text loses
    // its start: "12345" in width 3 gives "345".
    return (Upprepa(bredd, fyll) + text).right(bredd);
}

QString VansterJustera(const QString &text, int bredd, QChar fyll)
{
    if (bredd <= 0)
        return QString();
    // Every loan and list line pads a dozen fields: one allocation each, not three.
    if (text.size() >= bredd) return text.left(bredd);
    QString rad = text;
    rad.resize(bredd, fyll);
    return rad;
}

QString TrimHoger(const QString &text)
{
    // The text is cut to 255 characters first, and only blanks are removed, not tabs.
    QString resultat = text.left(255);
    qsizetype langd = resultat.size();
    while (langd > 0 && resultat.at(langd - 1) == u' ')
        --langd;
    resultat.truncate(langd);
    return resultat;
}

QString TrimVanster(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == u' ')
        ++start;
    return text.mid(start);
}

QString ErsattPaPosition(const QString &text, const QString &ny, int position)
{
    QString resultat = text;
    for (qsizetype i = 0; i < ny.size(); ++i) {
        // position is 1-based. Characters that would land outside the text are dropped, so the
        // text never grows.
        const qsizetype plats = position - 1 + i;
        if (plats >= 0 && plats < resultat.size())
            resultat[plats] = ny.at(i);
    }
    return resultat;
}

QString ErsattAlla(const QString &text, QChar tecken, const QString &ersattning)
{
    // The text is cut to 50 characters before and after replacing, so a longer replacement cannot
    // push the result past 50.
    QString resultat = text.left(50);
    resultat.replace(tecken, ersattning);
    return resultat.left(50);
}

QString TaBortSistaTecken(const QString &text, QChar tecken)
{
    return text.endsWith(tecken) ? text.chopped(1) : text;
}

QString EfterBackslash(const QString &text)
{
    const qsizetype plats = text.indexOf(u'\\');
    return plats < 0 ? QString() : TrimHoger(text.mid(plats + 1));
}

int DelaKommalista(const QString &text, QStringList &poster)
{
    poster = text.split(u',');
    // An empty text gives 0 entries and a trailing comma adds no empty entry, but "1,,2" keeps its
    // empty middle entry.
    if (poster.last().isEmpty())
        poster.removeLast();
    for (QString &post : poster)
        post.truncate(10);
    return static_cast<int>(poster.size());
}

QString SattIhopHanvisning(const QString &a, const QString &b, const QString &c)
{
    return TrimHoger(a) + u'/' + TrimHoger(b) + u':' + TrimHoger(c);
}

int LedandeTal(const QString &text)
{
    // Digits are read from the start of the first 10 characters, stopping at the first non-digit,
    // so a leading blank gives 0. Ten digits can exceed int, hence the 64-bit sum clamped to
    // INT_MAX.
    const QString tal = TrimHoger(text).left(10);
    qint64 varde = 0;
    for (QChar c : tal) {
        if (!arSiffra(c))
            break;
        varde = varde * 10 + (c.unicode() - u'0');
    }
    return static_cast<int>(std::min<qint64>(varde, INT_MAX));
}

int KortTal(const QString &text)
{
    int varde = 0;
    // At most 4 characters including the sign, so the accepted range is -999..9999; any failure
    // returns -1.
    if (text.isEmpty() || text.size() > 4 || !tolkaHeltal(text, varde))
        return -1;
    return varde;
}

int TolkaNummerintervall(const QString &text)
{
    const qsizetype snedstreck = text.indexOf(u'/');
    if (snedstreck < 0)
        return KortTal(text);
    const int a = KortTal(text.left(snedstreck));
    const int b = KortTal(text.mid(snedstreck + 1));
    // "3/7" gives 7, while "7/3", "0/5" or an unreadable part gives -1. Without a slash, the
    // single number is returned as KortTal reads it.
    return a >= 1 && b >= 1 && b > a ? b : -1;
}

double TextTillBelopp(const QString &text)
{
    const QString belopp = TrimHoger(text).left(10);
    QString lasbart;
    int avskiljare = 0;
    for (QChar c : belopp) {
        if (c == u'.' || c == u',') {
            ++avskiljare;
            // Point and comma both act as the decimal separator. Reading stops at the first other
            // character, and two separators make the amount 0. The result is rounded half to even:
            // "12,50 kr" reads 12.5 and returns 12, while "1.234,5" returns 0.
            lasbart += u'.';
        } else if (arSiffra(c)) {
            lasbart += c;
        } else {
            break;
        }
    }
    if (lasbart.isEmpty() || avskiljare >= 2)
        return 0;
    bool ok = false;
    const double varde = lasbart.toDouble(&ok);
    return ok ? avrundaHalvJamnt(varde) : 0;
}

int MaxPlusEtt(int a, int b)
{
    return std::max(a, b) + 1;
}

int AvrundaSteg5(int varde, int bas)
{
    return avrundaSteg(varde, bas);
}

int AvrundaSteg5Y(int varde, int bas)
{
    return avrundaSteg(varde, bas);
}

bool FelaktigtVarde(int typ, const QString &text, double min, double max)
{
    const QString varde = TrimHoger(text).left(20);
    switch (typ) {
    case vtHeltal:
        // A comma becomes a point first, so "3,5" fails as a non-integer instead of being read as
        // 3.
        return felaktigtHeltal(QString(varde).replace(u',', u'.'), min, max);
    case vtDatum:
        return felaktigtDatum(varde, min, max);
    case vtHeltalEllerTomt:
        return !varde.isEmpty() && felaktigtHeltal(QString(varde).replace(u',', u'.'), min, max);
    case vtTallista: {
        QStringList poster;
        // Each entry, cut to 10 characters, must be an integer in range, so an empty middle entry
        // fails. An empty text has no entries and is valid.
        DelaKommalista(varde, poster);
        return std::any_of(poster.cbegin(), poster.cend(), [&](const QString &post) {
            return felaktigtHeltal(post, min, max);
        });
    }
    case vtDecimaltal:
        return felaktigtDecimaltal(QString(varde).replace(u',', u'.'), min, max);
    default:
        // Unknown types never count as faulty.
        return false;
    }
}

QString SattSnabbtangent(const QString &rubrik, QString &anvanda, int max)
{
    const qsizetype langd = std::min<qsizetype>(rubrik.size(), 80);
    for (qsizetype i = 0; i < langd; ++i) {
        const QChar stor = rubrik.at(i).toUpper();
        // Within the first 80 characters, the first one that is not a blank and not already used
        // (compared in upper case) gets the & in front. It is added to anvanda only while fewer
        // than max are recorded, but the & is placed either way. A heading with no such character
        // comes back unchanged.
        if (stor == u' ' || anvanda.contains(stor))
            continue;
        if (anvanda.size() < max)
            anvanda += stor;
        return rubrik.left(i) + u'&' + rubrik.mid(i);
    }
    return rubrik;
}

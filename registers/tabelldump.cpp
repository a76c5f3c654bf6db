#include "registers/tabelldump.h"

#include "core/data/dbanrop.h"
#include "core/settings/installningar.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/funkts_u.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>

namespace {

const QChar Sep1(1), Sep2(2), Radmatning(3), Vagnretur(4), Markor(5);
constexpr int HexSiffror = 6;

bool Numerisk(FaltTyp t)
{
    return t == FaltTyp::Heltal || t == FaltTyp::Tal;
}

bool Indexerat(const TabellDef &def, int f0)
{
    if (f0 < def.nyckelFalt) return true;
    for (int s : def.sekFalt)
        if (s - 1 == f0) return true;
    return false;
}

// An empty field of an indexed integer holds 0, as the engine stores it.
bool TomtArNoll(const TabellDef &def, int f0)
{
    return def.falt[size_t(f0)].typ == FaltTyp::Heltal && Indexerat(def, f0);
}

// The characters a dump can hold as they are: those Windows-1252 has, less
// the codes the dump itself uses and the line breaks.
const std::array<bool, 0x10000> &Rakt()
{
    static const std::array<bool, 0x10000> tabell = [] {
        std::array<bool, 0x10000> t{};
        for (int b = 6; b < 256; ++b) {
            const QByteArray byte(1, char(b));
            const QString c = FranAnsi(byte);
            if (c.size() == 1 && TillAnsi(c) == byte) t[c[0].unicode()] = true;
        }
        t[u'\n'] = t[u'\r'] = false;
        return t;
    }();
    return tabell;
}

void LaggTillKod(QString &ut, char32_t kod)
{
    ut += Markor;
    ut += QString::number(uint(kod), 16).rightJustified(HexSiffror, u'0').toUpper();
}

QString Skydda(const QString &s)
{
    const auto &rakt = Rakt();
    qsizetype i = 0;
    while (i < s.size() && rakt[s[i].unicode()]) ++i;
    if (i == s.size()) return s;
    QString ut = s.left(i);
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (rakt[c.unicode()]) {
            ut += c;
        } else if (c == u'\n') {
            ut += Radmatning;
        } else if (c == u'\r') {
            ut += Vagnretur;
        } else if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            LaggTillKod(ut, QChar::surrogateToUcs4(c, s[i + 1]));
            ++i;
        } else {
            LaggTillKod(ut, c.unicode());
        }
    }
    return ut;
}

QString Oskydda(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i].unicode() > 5) ++i;
    if (i == s.size()) return s;
    QString ut = s.left(i);
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == Radmatning) {
            ut += u'\n';
        } else if (c == Vagnretur) {
            ut += u'\r';
        } else if (c == Markor) {
            bool ok = false;
            const uint kod = s.mid(i + 1, HexSiffror).toUInt(&ok, 16);
            if (!ok || i + HexSiffror >= s.size() || kod > 0x10FFFF)
                throw DumpFel{{}, 0, "ogiltig teckenkod efter chr(5)"};
            const char32_t tecken[] = {char32_t(kod)};
            ut += kod > 0xFFFF ? QString::fromUcs4(tecken, 1) : QString(QChar(char16_t(kod)));
            i += HexSiffror;
        } else {
            ut += c;
        }
    }
    return ut;
}

bool ArHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// The records of a dump, read line by line: a dump of any size costs one
// record's memory, and a line may be of any length.
class Dumplasare {
public:
    explicit Dumplasare(QFile &fil) : m_fil(fil) {}
    qint64 postensRad() const { return m_postensRad; }

    bool nasta(QStringList &falt)
    {
        QString post;
        bool fortsatter = false;
        for (;;) {
            if (m_fil.atEnd()) {
                if (fortsatter) throw DumpFel{{}, m_postensRad, "dumpen slutar mitt i en post"};
                return false;
            }
            QByteArray b = m_fil.readLine();
            if (b.isEmpty() && m_fil.error() != QFileDevice::NoError)
                throw DumpFel{{}, m_rad + 1, m_fil.errorString()};
            ++m_rad;
            // Every line the dump writes ends in a line break: one without
            // it is a dump cut off in the middle of the line.
            if (!b.endsWith('\n')) throw DumpFel{{}, m_rad, "dumpen slutar mitt i en rad"};
            b.chop(1);
            if (b.endsWith('\r')) b.chop(1);
            const QString rad = FranAnsi(b);
            if (fortsatter) {
                post += Sep1 + rad;
            } else {
                if (rad.isEmpty()) continue;
                post = rad;
                m_postensRad = m_rad;
            }
            fortsatter = post.endsWith(Sep2);
            if (fortsatter) {
                post.chop(1);
                continue;
            }
            falt = post.split(Sep1);
            return true;
        }
    }

private:
    QFile &m_fil;
    qint64 m_rad = 0;
    qint64 m_postensRad = 0;
};

const QString KoderDBDI = QStringLiteral("DBDI");
constexpr int GamlaFalt = 3;  // the distribution rows and the intranet texts before their upgrades

// A distribution row of three fields: the third was the kind or the copies.
QStringList NyDistributionsrad(const QStringList &g)
{
    const QString tredje = g.value(2);
    if (!tredje.isEmpty() && KoderDBDI.contains(tredje)) return {g.value(0), g.value(1), tredje, "1"};
    return {g.value(0), g.value(1), "DB", tredje};
}

// An intranet text of three fields (name, description, text) becomes its
// two versions in the default language, as the upgrade makes them.
QList<QStringList> NyaIntranettexter(const QStringList &g)
{
    const QString sprak = HamtaText(txSprakkod);
    return {{g.value(0), "P", sprak, g.value(1), g.value(2)}, {g.value(0), "T", sprak, g.value(1), g.value(2)}};
}

// The rows of one record of the dump: as it stands when it has the table's
// fields, converted when it has the fields of an older shape the upgrade
// knows. Any other count is a dump of another table, or a damaged one.
QList<QStringList> Tabellrader(int tabell, const TabellDef &def, const QStringList &falt)
{
    const int antal = int(def.falt.size());
    if (falt.size() == antal) return {falt};
    if (falt.size() == GamlaFalt && tabell == tbPsTsDir) return {NyDistributionsrad(falt)};
    if (falt.size() == GamlaFalt && tabell == tbHTML) return NyaIntranettexter(falt);
    throw DumpFel{{}, 0, QString("raden har %1 fält men tabellen %2 har %3")
                             .arg(falt.size()).arg(Tabell::tabellNamn(def)).arg(antal)};
}

// Text fields are declared at most 255 characters. A table file written by
// another program may hold a value somewhat beyond its field, and its dump
// gives it back; a value many times longer than any field is no row of
// this table. A number has at most 20 digits, a real in 17 digits with its
// exponent fewer than 30 characters.
constexpr int LangstaFalt = 255;
constexpr int Marginal = 4;
constexpr int LangstaTal = 32;

void KollaStorlek(const TabellDef &def, int f0, const Lagratvarde &v)
{
    const FaltDef &fd = def.falt[size_t(f0)];
    if (v.klass != Lagring::Text) return;
    if (Numerisk(fd.typ)) {
        if (v.text.size() <= LangstaTal) return;
        throw DumpFel{{}, 0, QString("fält %1 (%2) har %3 tecken men är ett talfält")
                                 .arg(f0 + 1).arg(QString::fromLatin1(fd.namn)).arg(v.text.size())};
    }
    if (v.text.size() <= qsizetype(Marginal) * std::max(fd.storlek, LangstaFalt)) return;
    throw DumpFel{{}, 0, QString("fält %1 (%2) har %3 tecken men är deklarerat för %4")
                             .arg(f0 + 1).arg(QString::fromLatin1(fd.namn)).arg(v.text.size()).arg(fd.storlek)};
}

bool ArFullt(int e)
{
    return e == ENOSPC || e == EDQUOT || e == EFBIG;
}

}  // namespace

QString KodaDumpfalt(const TabellDef &def, int falt0, const Lagratvarde &v)
{
    const bool numerisk = Numerisk(def.falt[size_t(falt0)].typ);
    switch (v.klass) {
    case Lagring::Null:
        return numerisk && !TomtArNoll(def, falt0) ? QString() : QString(Markor) + u'N';
    case Lagring::Text:
        if (v.text.isEmpty()) return numerisk ? QString(Markor) + u'T' : QString();
        return Skydda(v.text);
    case Lagring::Blob:
        return QString(Markor) + u'B' + v.text;
    case Lagring::Heltal:
    case Lagring::Tal:
        break;
    }
    return v.text;
}

Lagratvarde AvkodaDumpfalt(const TabellDef &def, int falt0, const QString &text)
{
    if (text.size() >= 2 && text[0] == Markor && !ArHex(text[1])) {
        switch (text[1].unicode()) {
        case u'N': return {Lagring::Null, {}};
        case u'T': return {Lagring::Text, Oskydda(text.mid(2))};
        case u'B': return {Lagring::Blob, text.mid(2)};
        default: throw DumpFel{{}, 0, QString("okänd markering chr(5) \"%1\"").arg(text[1])};
        }
    }
    if (text.isEmpty()) {
        if (TomtArNoll(def, falt0)) return {Lagring::Heltal, "0"};
        if (Numerisk(def.falt[size_t(falt0)].typ)) return {Lagring::Null, {}};
        return {Lagring::Text, {}};
    }
    // A number in a numeric field becomes one through the field's affinity.
    return {Lagring::Text, Oskydda(text)};
}

qint64 DumpaTabell(int tabell, const QString &fil, const std::function<bool()> &fortsatt)
{
    constexpr int MaxRad = 253;
    constexpr qsizetype Buffert = 1 << 20;
    const QString namn = QFileInfo(fil).fileName();
    Tabell &t = fmDBAnrop->tabell(tabell);
    const TabellDef &def = t.def();
    QFile::remove(fil);
    QFile ut(fil);
    // Unbuffered: a failed write is seen at once, with its cause.
    if (!ut.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw DumpFel{namn, 0, "kan inte skapas: " + ut.errorString()};
    // Many lines are converted at once: the conversion's set-up is paid per buffer, not per line.
    QString text;
    text.reserve(Buffert + 4096);
    const auto tom = [&] {
        const QByteArray b = TillAnsi(text);
        errno = 0;
        if (ut.write(b) != b.size()) {
            const int e = errno;
            throw DumpFel{namn, 0, ArFullt(e) ? "kan inte skrivas: det finns inte plats i " + QFileInfo(fil).absolutePath() +
                                                    " (disken är full)"
                                              : "kan inte skrivas: " + ut.errorString()};
        }
        text.resize(0);
    };
    qint64 antal = 0;
    bool hela;
    try {
        OppnaTabell(tabell);
        hela = t.lasAllaRader([&](const Lagradrad &rad) {
            if (!fortsatt()) return false;
            qsizetype langd = 0;
            for (int i = 0; i < int(def.falt.size()); ++i) {
                const QString f = KodaDumpfalt(def, i, rad[size_t(i)]);
                if (i == 0) {
                    langd = f.size();
                } else if (langd + 1 + f.size() >= MaxRad) {
                    // The field starts the next line; it is never moved off it.
                    text += Sep2;
                    text += u"\r\n";
                    langd = f.size();
                } else {
                    text += Sep1;
                    langd += 1 + f.size();
                }
                text += f;
            }
            text += u"\r\n";
            if (text.size() > Buffert) tom();
            ++antal;
            return true;
        });
    } catch (const TabellFel &e) {
        throw DumpFel{namn, antal + 1, e.meddelande};
    }
    tom();
    if (!ut.flush() || ut.error() != QFileDevice::NoError)
        throw DumpFel{namn, 0, "kan inte skrivas: " + ut.errorString()};
    ut.close();
    return hela ? antal : -1;
}

namespace {

// Loads into `t` the records that `lasare` gives; `namn` names the dump.
qint64 Ladda(int tabell, Tabell &t, const QString &namn, Dumplasare &lasare, const std::function<bool()> &fortsatt)
{
    const TabellDef &def = t.def();
    const int antalFalt = int(def.falt.size());
    QStringList falt;
    QList<QStringList> vantande;  // rows of a record that made more than one
    return t.ersattAllaRader([&](Lagradrad &rad) {
        if (!fortsatt()) throw DumpFel{namn, lasare.postensRad(), {}};
        if (vantande.isEmpty()) {
            if (!lasare.nasta(falt)) return false;
            vantande = Tabellrader(tabell, def, falt);
        }
        falt = vantande.takeFirst();
        rad.resize(size_t(antalFalt));
        for (int i = 0; i < antalFalt; ++i) {
            rad[size_t(i)] = AvkodaDumpfalt(def, i, falt.value(i));
            KollaStorlek(def, i, rad[size_t(i)]);
        }
        return true;
    });
}

// Builds the table anew from the catalogue in `katalog` and loads the dump
// into it; a file that cannot be loaded whole is removed.
qint64 LaddaIKatalog(int tabell, const QString &katalog, const QString &namn, Dumplasare &lasare,
                     const std::function<bool()> &fortsatt)
{
    const TabellDef &def = *HamtaTabellDef(tabell);
    const QString ny = katalog + QString::fromLatin1(def.fil);
    const auto stada = [&] {
        QFile::remove(ny + "-journal");
        QFile::remove(ny);
    };
    stada();
    try {
        Tabell::skapaFil(def, katalog);
        Tabell t(def);
        t.sattKatalog(katalog);
        t.oppna();
        const qint64 antal = Ladda(tabell, t, namn, lasare, fortsatt);
        t.stang();
        return antal;
    } catch (...) {
        stada();
        throw;
    }
}

// A disk with less room than this left after a failed write is taken as full.
constexpr qint64 NastanFullt = 1 << 20;

QString Orsak(const TabellFel &e, const QString &katalog)
{
    const QStorageInfo disk(katalog);
    if (disk.isValid() && disk.bytesAvailable() < NastanFullt)
        return "det finns inte plats i " + katalog + " (disken är full)";
    return e.meddelande;
}

}  // namespace

qint64 ProvaDump(int tabell, const QString &fil, const QString &katalog, const std::function<bool()> &fortsatt)
{
    const QString namn = QFileInfo(fil).fileName();
    QFile in(fil);
    if (!in.open(QIODevice::ReadOnly)) throw DumpFel{namn, 0, "kan inte läsas: " + in.errorString()};
    Dumplasare lasare(in);
    try {
        return LaddaIKatalog(tabell, katalog, namn, lasare, fortsatt);
    } catch (DumpFel &e) {
        if (e.fil.isEmpty()) e.fil = namn;
        if (e.rad == 0) e.rad = lasare.postensRad();
        throw;
    } catch (const TabellFel &e) {
        throw DumpFel{namn, lasare.postensRad(), Orsak(e, katalog)};
    }
}

qint64 SattInProvad(int tabell, const QString &katalog)
{
    const TabellDef &def = *HamtaTabellDef(tabell);
    const QString global = HamtaKatalog(kgGlobala);
    const QString ny = katalog + QString::fromLatin1(def.fil);
    const QString gammal = global + QString::fromLatin1(def.fil);
    try {
        if (QFileInfo(gammal).isFile() && Tabell::harKatalogensForm(def, global)) {
            OppnaTabell(tabell);
            const qint64 antal = fmDBAnrop->tabell(tabell).ersattMedFil(ny);
            QFile::remove(ny);
            return antal;
        }
        // A table file of an older shape cannot take the rows: the new file
        // replaces it, the numbered layer's connection closed meanwhile.
        Tabell t(def);
        t.sattKatalog(katalog);
        t.oppna();
        const qint64 antal = t.antalPoster();
        t.stang();
        ExklusivTabell(tabell, true);
        const bool flyttad = std::rename(QFile::encodeName(ny).constData(), QFile::encodeName(gammal).constData()) == 0;
        ExklusivTabell(tabell, false);
        if (!flyttad) throw TabellFel(QString::fromLatin1(def.fil), "den nya tabellfilen kan inte flyttas till " + global);
        return antal;
    } catch (const TabellFel &e) {
        throw DumpFel{QString::fromLatin1(def.fil), 0, Orsak(e, global)};
    }
}

/*
 * Runs a report template over one register. The constructor builds the field catalogue liVarde and
 * finds where each register's group entries and each calculated column's entries stand in it. Valj
 * walks the table, rewrites those entries per record, keeps records that meet the conditions and
 * sorts them, storing their needed fields compactly. Kor opens the output and calls Skriv, which
 * prints page headings, group headings and ends on each change of group key, detail lines and
 * related records, then the report end. Calculated columns BE.1..BE.9 hold four-decimal amounts,
 * recomputed per record and zeroed after each line that shows them.
 */
#include "reports/rapportkorning.h"

#include "core/data/tabellkatalog.h"
#include "core/links/lankrader.h"
#include "core/print/funkprn.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

#include <QDate>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

namespace {

// Bounds the count read from the journal's slot in Relaterade, so a larger value lists at most
// this many.
constexpr int MaxRetur = 100;  // the return route has at most this many copies
// The name is padded to this width before the id is appended, so equal names order by id.
constexpr int NamnBredd = 50;  // the name part of a related record's sort item
// Every this many records the printing looks whether the register changed
// since the selection; then it reads each record again.
constexpr int Kontrollsteg = 64;

// The code part of a catalogue line, right-trimmed, as conditions and group lookups compare it.
QString Kod(const QString &rad)
{
    return TrimHoger(rad.left(KodBredd));
}

// Heading lines in the catalogue are never matched as condition fields.
bool ArRubrik(const QString &rad)
{
    return rad.startsWith(QStringLiteral("--"));
}

// The collation key of a text; an empty text has none and comes first.
std::optional<QCollatorSortKey> Kollationsnyckel(const QString &text)
{
    if (text.isEmpty()) return std::nullopt;
    return NamnSortnyckel(text);
}

int JamforNycklar(const std::optional<QCollatorSortKey> &a, const std::optional<QCollatorSortKey> &b)
{
    // An empty key sorts before any non-empty one: (empty, "A") gives 0 − 1 = −1; two empty keys
    // are equal.
    if (!a || !b) return int(bool(a)) - int(bool(b));
    return a->compare(*b);
}

// As JamforNycklar compares the two texts' keys.
int JamforTexter(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty()) return int(!a.isEmpty()) - int(!b.isEmpty());
    return JamforNamn(a, b);
}

// Primary keys compare as the table stores them: their UTF-8 bytes.
bool ForeIPrimarordning(const QString &a, const QString &b)
{
    return a.toUtf8() < b.toUtf8();
}

// The record's value of a catalogue line, as the merge of "<", the code made
// 30 wide and ">" gives it.
QString Faltvarde(const QStringList &katalog, int index)
{
    return VansterJustera(TrimHoger(katalog[index].mid(KodBredd)), SortBredd + 2, u' ');
}

// The operator index follows the order of operatorer in TolkaVillkor; any index not named here
// means "not equal".
bool Jamfor(int op, int c)
{
    switch (op) {
    case voLika: return c == 0;
    case voMindre: return c < 0;
    case voStorre: return c > 0;
    case voMindreLika: return c <= 0;
    case voStorreLika: return c >= 0;
    default: return c != 0;
    }
}

// Rounds a / b half away from zero.
TBelopp Dela(__int128 a, __int128 b)
{
    const bool negativ = (a < 0) != (b < 0);
    if (a < 0) a = -a;
    if (b < 0) b = -b;
    const __int128 q = (a + b / 2) / b;
    return TBelopp(negativ ? -q : q);
}

bool ArSiffra(QChar c)
{
    return c >= u'0' && c <= u'9';
}

int Sektionsrad(const QString &rad)
{
    // "&&" must be tested before "&", since every page-break line also starts with "&".
    return rad.startsWith(QStringLiteral("&&")) ? 2 : rad.startsWith(u'&') ? 1 : 0;
}

struct TRelaterad {
    // Anm holds the remark text only when Reg is 0; Post is then empty.
    int Reg = 0;   // 0: a remark line
    TPost Post;
    QString Anm;
};

bool LasPost(int tabell, const QString &id, TPost &post)
{
    // A blank key is never looked up, so a link row with an empty key adds nothing.
    return !TrimHoger(id).isEmpty() && SokPost(tabell, ixPrimar, id, post);
}

// The other key of the link rows that carry `id`, each record read from `reg`.
void LankadePoster(int tabell, int index, const QString &id, int annanFalt, int reg, QList<TRelaterad> &ut)
{
    // Keys are collected before any record is read, so no lookup runs inside the walk's callback;
    // keys whose record is missing are dropped.
    QStringList nycklar;
    GaIgenomPoster(tabell, index, id, [&](const TPost &rad) {
        nycklar << rad[annanFalt];
        return true;
    });
    for (const QString &nyckel : nycklar) {
        TRelaterad r{reg, {}, {}};
        if (LasPost(reg, nyckel, r.Post)) ut << r;
    }
}

// A link table's records sorted by name, each record once.
void SorteraPaNamn(QList<TRelaterad> &lista)
{
    // Each record's sort item is made once, not at every comparison.
    QStringList poster;
    poster.reserve(lista.size());
    for (const TRelaterad &r : lista)
        poster << VansterJustera(r.Post[fRegister::Namn], NamnBredd, u' ') + r.Post[fRegister::Id];
    std::vector<qsizetype> ordning(size_t(lista.size()));
    std::iota(ordning.begin(), ordning.end(), 0);
    std::stable_sort(ordning.begin(), ordning.end(),
                     [&](qsizetype a, qsizetype b) { return JamforNamn(poster[a], poster[b]) < 0; });
    // Records reached through both a circulation and a direct link have the same item, so only the
    // first in sorted order stays.
    QSet<QString> sedda;
    QList<TRelaterad> unika;
    for (qsizetype k : ordning)
        if (!sedda.contains(poster[k])) {
            sedda.insert(poster[k]);
            unika << std::move(lista[k]);
        }
    lista = std::move(unika);
}

// Reads only the fields Postfalt keeps of a selected record.
QList<TRelaterad> Relaterade(int reg, const QString &sort, const TPost &agare)
{
    // Only one sort value applies per call: C, D and T combine link tables and are sorted, while
    // A, R and RE append to the empty list in their source order.
    const QString id = TrimHoger(agare[fRegister::Id]);
    QList<TRelaterad> ut;
    if (reg == tbTsReg) {
        if (sort == u"PS.C" || sort == u"PS.T")
            LankadePoster(tbPsTsCirk, ixSekundar, id, fPsTsCirk::PsId, tbPsReg, ut);
        if (sort == u"PS.D" || sort == u"PS.T")
            LankadePoster(tbPsTsDir, ixSekundar, id, fPsTsDir::PsId, tbPsReg, ut);
        if (sort == u"AM.T") LankadePoster(tbTsAmne, ixPrimar, id, fTsAmne::AmKod, tbAmReg, ut);
        if (sort == u"LV.T") LankadePoster(tbTsLev, ixPrimar, id, fTsLev::LvId, tbLvReg, ut);
        if (!ut.isEmpty()) SorteraPaNamn(ut);
        // The lists below keep their own order.
        if (sort == u"PS.A") {
            for (const QStringList &rad : VisaAnsvariga(id)) {
                TRelaterad r{tbPsReg, {}, {}};
                if (LasPost(tbPsReg, rad[1], r.Post)) ut << r;
            }
        } else if (sort == u"PS.R") {
            // A slot value of 250 gives 100; the count asked of VisaReturlista never leaves
            // 0..MaxRetur.
            const int antal = qBound(0, LedandeTal(SlotVarde(agare, KopplingTs, 4)), MaxRetur);
            for (const QStringList &rad : VisaReturlista(id, antal)) {
                TRelaterad r{tbPsReg, {}, {}};
                // A route entry whose id starts with "*" is no register person; it gets a record
                // with only its id and name.
                if (rad[2].startsWith(u'*')) {
                    r.Post[fPsReg::PsId] = rad[2];
                    r.Post[fPsReg::Namn] = rad[1];
                    ut << r;
                } else if (LasPost(tbPsReg, rad[2], r.Post)) {
                    ut << r;
                }
            }
        } else if (sort == u"RE.T") {
            for (const QString &rad : VisaAnmarkning(id)) ut << TRelaterad{0, {}, rad};
        }
        return ut;
    }
    if (reg == tbPsReg) {
        if (sort == u"TS.C" || sort == u"TS.T")
            LankadePoster(tbPsTsCirk, ixPrimar, id, fPsTsCirk::TsId, tbTsReg, ut);
        if (sort == u"TS.D" || sort == u"TS.T")
            LankadePoster(tbPsTsDir, ixPrimar, id, fPsTsDir::TsId, tbTsReg, ut);
    } else if (reg == tbLvReg && sort == u"TS.T") {
        LankadePoster(tbTsLev, ixSekundar, id, fTsLev::TsId, tbTsReg, ut);
    } else if (reg == tbAmReg && sort == u"TS.T") {
        LankadePoster(tbTsAmne, ixSekundar, id, fTsAmne::TsId, tbTsReg, ut);
    }
    SorteraPaNamn(ut);
    return ut;
}

quint32 Katalogsektioner(int reg)
{
    const quint32 gemensamt = Sektion(fsForetag) | Sektion(fsOvrigt) | Sektion(fsBerakning);
    switch (reg) {
    case tbPsReg: return Sektion(fsPsFalt) | Sektion(fsTsFalt2) | gemensamt;
    case tbLvReg: return Sektion(fsLvFalt) | Sektion(fsTsFalt2) | gemensamt;
    case tbGaReg: return Sektion(fsGaFalt) | gemensamt;
    case tbAmReg: return Sektion(fsAmFalt) | Sektion(fsTsFalt2) | gemensamt;
    default:
        // The remark entry is where "RE.T" puts each remark line.
        return Sektion(fsTsFalt) | Sektion(fsPsFalt) | Sektion(fsLvFalt) | Sektion(fsAmFalt) | gemensamt |
               Sektion(fsAnmarkning);
    }
}

}  // namespace

int TolkaVillkor(const QStringList &rader, const QList<bool> &och, const QStringList &katalog,
                 QList<TRapportvillkor> &villkor)
{
    // Index order must match the operator values Jamfor tests.
    static const QString operatorer[] = {"=", "<", ">", "<=", ">=", "<>"};
    villkor.clear();
    // Returns the index of the first line it cannot read, or −1 when all are read; a blank line
    // ends the list.
    for (int i = 0; i < qMin<int>(VillkorAntal, rader.size()); ++i) {
        const QString rad = rader[i].left(80);
        if (rad.trimmed().isEmpty()) break;
        int op = -1;
        qsizetype pos = -1;
        for (int k = 0; k < 6; ++k) {
            const qsizetype p = rad.indexOf(operatorer[k]);
            if (p < 0) continue;
            // The earliest operator wins, and at the same position the longer one: in "PRIS<=5"
            // both "<" and "<=" stand at 4, so "<=" is taken.
            if (pos < 0 || p < pos || (p == pos && operatorer[k].size() > operatorer[op].size())) {
                pos = p;
                op = k;
            }
        }
        if (op < 0) return i;
        TRapportvillkor v;
        // The first condition never joins with AND, whatever och holds.
        v.Och = i > 0 && i < och.size() && och[i];
        v.Operator = op;
        const QString falt = rad.left(pos).trimmed().left(VillkorBredd);
        for (int k = 0; k < katalog.size() && v.Index < 0; ++k)
            if (!ArRubrik(katalog[k]) && Kod(katalog[k]).compare(falt, Qt::CaseInsensitive) == 0) v.Index = k;
        if (falt.isEmpty() || v.Index < 0) return i;
        v.Falt = Kod(katalog[v.Index]);
        QString varde = rad.mid(pos + operatorer[op].size()).trimmed();
        // A leading "#" makes the comparison numeric on leading numbers.
        if (varde.startsWith(u'#')) {
            v.Numerisk = true;
            varde = varde.mid(1).trimmed();
        }
        v.Varde = varde.toUpper().left(VillkorBredd);
        // An empty value becomes one space; since Faltvarde pads the record's value, "NAMN=" then
        // matches records whose field is blank.
        if (v.Varde.isEmpty()) v.Varde = QStringLiteral(" ");
        villkor << v;
    }
    return -1;
}

bool UppfyllerVillkor(const QList<TRapportvillkor> &villkor, const QStringList &katalog)
{
    // No conditions means every record is selected.
    if (villkor.isEmpty()) return true;
    bool r = false;
    for (int i = 0; i < villkor.size(); ++i) {
        const TRapportvillkor &v = villkor[i];
        const QString varde = Faltvarde(katalog, v.Index);
        // Text compares only as many characters as the value has, upper-cased: field "ABCDEF"
        // equals value "ABC".
        const int c = v.Numerisk ? (LedandeTal(varde) > LedandeTal(v.Varde)) - (LedandeTal(varde) < LedandeTal(v.Varde))
                                 : QString::compare(varde.left(v.Varde.size()).toUpper(), v.Varde);
        const bool ri = Jamfor(v.Operator, c);
        // AND lines join the current group and a plain line starts a new OR group, so c1, c2 AND
        // c3 reads as c1 OR (c2 AND c3); a true group returns at once.
        if (i == 0 || v.Och) {
            r = i == 0 ? ri : r && ri;
        } else {
            if (r) return true;
            r = ri;
        }
    }
    return r;
}

TBelopp LasBelopp(const QString &text)
{
    QString t = TrimVanster(text);
    const bool negativ = t.startsWith(u'-');
    if (negativ) t = TrimVanster(t.mid(1));
    // Only ten characters after the sign are read.
    t = t.left(10);
    TBelopp heltal = 0;
    TBelopp decimaler = 0;
    int antalDecimaler = 0;
    int avskiljare = 0;
    bool siffror = false;
    bool avrunda = false;
    for (QChar c : t) {
        if (c == u'.' || c == u',') {
            // A second separator makes the whole text read as 0.
            if (++avskiljare > 1) return 0;
        } else if (ArSiffra(c)) {
            siffror = true;
            const int d = c.unicode() - u'0';
            if (avskiljare == 0) {
                heltal = heltal * 10 + d;
            } else if (antalDecimaler < 4) {
                decimaler = decimaler * 10 + d;
                ++antalDecimaler;
            } else if (antalDecimaler == 4) {
                avrunda = d >= 5;
                ++antalDecimaler;
            }
        } else {
            // Reading stops at the first other character, so "12 kr" reads as 12.
            break;
        }
    }
    if (!siffror) return 0;
    // Fewer decimals are scaled up: "12,3" gives decimaler 3000, i.e. 12.3000.
    for (int i = qMin(antalDecimaler, 4); i < 4; ++i) decimaler *= 10;
    const TBelopp belopp = heltal * BeloppEtt + decimaler + (avrunda ? 1 : 0);
    return negativ ? -belopp : belopp;
}

QString BeloppText(TBelopp belopp)
{
    const TBelopp a = belopp < 0 ? -belopp : belopp;
    // Always four decimals with a sign in front: −1.05 prints as "-1.0500".
    return (belopp < 0 ? "-" : "") + QString::number(a / BeloppEtt) + u'.' +
           QString::number(a % BeloppEtt).rightJustified(4, u'0');
}

QString AvrundatBelopp(TBelopp belopp)
{
    // Rounded to a whole number and grouped as the locale writes it.
    return QLocale().toString(qlonglong(Dela(belopp, BeloppEtt)));
}

TBelopp BeraknaUttryck(const QString &uttryck, const std::function<TBelopp(const QString &)> &operand)
{
    // Only one operator kind is applied: the first of (*), (/), (+), (-) the expression contains;
    // its parts are then read as single operands, left to right.
    for (const char *op : {"(*)", "(/)", "(+)", "(-)"}) {
        const QString tecken = QString::fromLatin1(op);
        if (!uttryck.contains(tecken)) continue;
        const QStringList delar = uttryck.split(tecken);
        TBelopp varde = operand(delar[0].trimmed());
        for (qsizetype i = 1; i < delar.size(); ++i) {
            const TBelopp b = operand(delar[i].trimmed());
            switch (op[1]) {
            // The product of two amounts carries the scale twice, so it is divided back by
            // BeloppEtt with rounding; 2.5 (*) 3 gives 7.5.
            case '*': varde = Dela(__int128(varde) * b, BeloppEtt); break;
            // Division by zero gives 0 instead of failing.
            case '/': varde = b == 0 ? 0 : Dela(__int128(varde) * BeloppEtt, b); break;
            case '+': varde += b; break;
            default: varde -= b; break;
            }
        }
        return varde;
    }
    return operand(uttryck.trimmed());
}

QList<int> AnvandaKolumner(const QString &rad)
{
    QList<int> kolumner;
    // A "<" without a ">" takes the rest of the line as its code.
    for (qsizetype p = rad.indexOf(u'<'); p >= 0; p = rad.indexOf(u'<', p + 1)) {
        const qsizetype q = rad.indexOf(u'>', p);
        const QString kod = (q < 0 ? rad.mid(p + 1) : rad.mid(p + 1, q - p - 1)).trimmed();
        // Only BE.1..BE.9 count; each column is listed once, in order of first use.
        if (kod.size() == 4 && kod.startsWith(QStringLiteral("BE.")) && kod[3] >= u'1' && kod[3] <= u'9') {
            const int n = kod[3].unicode() - u'0';
            if (!kolumner.contains(n)) kolumner << n;
        }
    }
    return kolumner;
}

QStringList RelateradeSorter(int reg)
{
    switch (reg) {
    // Section k + 1 of the template's detail sections belongs to entry k here, the same order as
    // Detaljposter.
    case tbTsReg: return {"PS.C", "PS.D", "PS.T", "PS.A", "PS.R", "AM.T", "RE.T", "LV.T"};
    case tbPsReg: return {"TS.C", "TS.D", "TS.T"};
    case tbLvReg:
    case tbAmReg: return {"TS.T"};
    default: return {};
    }
}

TRapportkorning::TRapportkorning(const TRapportmall &mall) : Mall(mall)
{
    // A register outside the known range is run as the journal register.
    if (Mall.Register < tbTsReg || Mall.Register > tbAmReg) Mall.Register = tbTsReg;
    for (int reg = tbTsReg; reg <= tbAmReg; ++reg) m_grupper[reg] = LasRegistergrupp(reg);
    const TRegistergrupp &ts = m_grupper[tbTsReg];
    // When the journal group starts with the journal id, its code is kept so the sort key can pad
    // that id with zeros.
    if (!ts.Falt.isEmpty() && ts.Falt[0] == fTsReg::TsId) m_tsIdKod = "TS." + TrimHoger(ts.Namn[0]);
    // No conditions yet; Valj repeats this with the run's conditions.
    SokExtraVarden({});
    ListaMallfalt(Katalogsektioner(Mall.Register), m_katalog);
    liVarde = m_katalog;
    // m_koder keeps each code padded to KodBredd, so an entry is rewritten as code + value.
    for (const QString &rad : m_katalog) m_koder << VansterJustera(rad.left(KodBredd), KodBredd, u' ');
    // The codes never change, so each group's entries stand where they were found.
    for (int reg = tbTsReg; reg <= tbAmReg; ++reg) {
        const QString grupp = RegisterKod(reg);
        // A register whose entries are missing gets start at the catalogue's end and a count of 0.
        qsizetype i = 0;
        while (i < m_katalog.size() && m_katalog[i].left(2) != grupp) ++i;
        m_gruppStart[reg] = i;
        while (i < m_katalog.size() && m_katalog[i].left(2) == grupp) ++i;
        m_gruppAntal[reg] = i - m_gruppStart[reg];
    }
    for (int n = 1; n <= BerakningAntal; ++n) {
        const QString kod = "BE." + QString::number(n);
        for (qsizetype i = 0; i < m_katalog.size(); ++i)
            if (Kod(m_katalog[i]) == kod) m_kolumnIndex[n - 1] << i;
        SattKolumn(n, 0);
    }
}

QStringList TRapportkorning::Faltlista() const
{
    // The condition editor also gets the operators and the "#" marker TolkaVillkor reads.
    QStringList lista = m_katalog;
    lista << "--" + HamtaText(481) + " -----";
    lista << "=" << "<" << ">" << "<=" << ">=" << "<>";
    lista << "--" + HamtaText(153) + " -----";
    lista << "#";
    return lista;
}

void TRapportkorning::SokExtraVarden(const QList<TRapportvillkor> &villkor)
{
    QStringList texter = Mall.Sortering + Mall.Grupp + Mall.Berakning + Mall.SidRubrik + Mall.GruppRubrik +
                         Mall.GruppSlut + Mall.RapportSlut;
    for (const QStringList &d : Mall.Detalj) texter += d;
    for (const TRapportvillkor &v : villkor) texter << v.Falt;
    for (int reg = tbTsReg; reg <= tbAmReg; ++reg) {
        // The entries after the named fields are the counts and addresses that cost a lookup each.
        QStringList grupp;
        ListaRegistergrupp(m_grupper[reg], 0, grupp);
        m_extra[reg] = false;
        for (qsizetype i = 1 + m_grupper[reg].Namn.size(); i < grupp.size() && !m_extra[reg]; ++i) {
            const QString kod = Kod(grupp[i]);
            for (const QString &t : texter)
                if (t.contains(kod)) m_extra[reg] = true;
        }
    }
}

QStringList TRapportkorning::ExtraVarden(int reg, const TPost &post) const
{
    // Unneeded extra values are not computed, since each costs a lookup.
    if (!m_extra[reg]) return {};
    return RegistergruppVarden(m_grupper[reg], post).mid(m_grupper[reg].Falt.size());
}

// As FyllKodrader with the named fields and then `extra`, on entries found
// once; each entry is rewritten in its own room, record after record.
void TRapportkorning::FyllRegister(int reg, const TPost &post, const QStringList &extra)
{
    const qsizetype start = m_gruppStart[reg];
    const qsizetype antal = m_gruppAntal[reg];
    const auto satt = [this](qsizetype i, const QString &varde) {
        QString &rad = liVarde[i];
        rad.resize(0);
        rad.append(m_koder[i]).append(varde);
    };
    qsizetype k = 0;
    for (int f : m_grupper[reg].Falt) {
        // Values beyond the group's catalogue entries are dropped.
        if (k >= antal) return;
        satt(start + k, post[f]);
        ++k;
    }
    for (const QString &v : extra) {
        if (k >= antal) return;
        satt(start + k, v);
        ++k;
    }
}

QList<int> TRapportkorning::Postfalt(int reg) const
{
    // Its entries (their counts go by its key), its key in the register,
    // which its related records hang on too, and for a journal the copies
    // its return route counts.
    QList<int> falt = m_grupper[reg].Falt;
    const auto behall = [&falt, reg](int f) {
        // A field outside the register's range or already listed is not added.
        if (f >= 1 && f <= AntalFalt(reg) && !falt.contains(f)) falt << f;
    };
    behall(fRegister::Id);
    if (reg == tbGaReg) behall(fGaReg::Ar);
    // The journal's slot field gives the route count Relaterade reads.
    if (reg == tbTsReg) behall(KopplingTs[4]);
    return falt;
}

void TRapportkorning::TSparadePoster::Borja(QList<int> falt, qsizetype antal)
{
    m_falt = std::move(falt);
    m_text.clear();
    m_slut.clear();
    // m_slut gets one end offset per kept field of each record, all fields in one text.
    m_slut.reserve(size_t(antal) * size_t(m_falt.size()));
    m_antal = 0;
}

qsizetype TRapportkorning::TSparadePoster::LaggTill(const TPost &post)
{
    for (int f : m_falt) {
        m_text.append(post[size_t(f)]);
        m_slut.push_back(m_text.size());
    }
    // The record's number is what TSortpost keeps and Las takes.
    return m_antal++;
}

void TRapportkorning::TSparadePoster::Las(qsizetype nr, TPost &post) const
{
    const size_t forsta = size_t(nr) * size_t(m_falt.size());
    // Record nr's offsets start at nr × fields: with 3 fields record 2 starts after m_slut[5].
    qsizetype start = forsta > 0 ? m_slut[forsta - 1] : 0;
    for (qsizetype k = 0; k < m_falt.size(); ++k) {
        const qsizetype slut = m_slut[forsta + size_t(k)];
        // The field keeps its room from the record before.
        QString &falt = post[size_t(m_falt[k])];
        falt.resize(0);
        // Only the kept fields are written; other fields of post keep earlier values.
        falt.append(QStringView(m_text).sliced(start, slut - start));
        start = slut;
    }
}

void TRapportkorning::LaddaReg(const TPost &post)
{
    FyllRegister(Tabell(), post, ExtraVarden(Tabell(), post));
}

const TForberedRad &TRapportkorning::Forberedd(const QString &rad) const
{
    auto it = m_forberedda.find(rad);
    // Each distinct line is prepared once and cached by its text.
    if (it == m_forberedda.end()) it = m_forberedda.insert(rad, TForberedRad(rad, liVarde));
    return *it;
}

const TRapportkorning::TRapportrad &TRapportkorning::Rapportrad(const QString &rad) const
{
    auto it = m_rader.find(rad);
    // The line is prepared right-trimmed together with the BE columns it shows.
    if (it == m_rader.end()) it = m_rader.insert(rad, TRapportrad{TForberedRad(TrimHoger(rad), liVarde), AnvandaKolumner(rad)});
    return *it;
}

QString TRapportkorning::Ersatt(const QString &rad) const
{
    return Rapportrad(rad).Rad.Ersatt(liVarde);
}

TBelopp TRapportkorning::Operand(const QString &operand) const
{
    if (operand.size() == 4 && operand.startsWith(QStringLiteral("BE.")) && operand[3] >= u'1' && operand[3] <= u'9')
        return m_kolumn[operand[3].unicode() - u'1'];
    return LasBelopp(Forberedd(u'<' + VansterJustera(operand, SortBredd, u' ') + u'>').Ersatt(liVarde));
}

void TRapportkorning::SattKolumn(int n, TBelopp varde)
{
    // Only the first entry gets the full-precision text; TaBortDecimalBerakn rewrites all of them
    // rounded.
    m_kolumn[n - 1] = varde;
    if (m_kolumnIndex[n - 1].isEmpty()) return;
    const qsizetype i = m_kolumnIndex[n - 1].first();
    liVarde[i] = m_koder[i] + BeloppText(varde);
}

void TRapportkorning::LaddaBeRakning(const QString &kod)
{
    for (const QString &rad : Mall.Berakning) {
        // "BE.n=" + register part (5) + "\" + expression
        if (rad.size() < 11 || !rad.startsWith(QStringLiteral("BE.")) || rad[4] != u'=') continue;
        const int n = rad[3].unicode() - u'0';
        if (n < 1 || n > BerakningAntal) continue;
        const qsizetype snedstreck = rad.indexOf(u'\\', 5);
        // Only lines for this kind run: RegisterKod for the record itself, "&PS.C" and similar for
        // related records.
        if (snedstreck < 0 || rad.mid(5, snedstreck - 5).trimmed() != kod.trimmed()) continue;
        const QString uttryck = rad.mid(snedstreck + 1).trimmed();
        auto operand = [this](const QString &o) { return Operand(o); };
        // SUM adds the argument's value to the running column, e.g. "SUM(PRIS)" totals prices
        // until a printed line zeroes it; any other expression replaces the column.
        if (uttryck.startsWith(QStringLiteral("SUM"), Qt::CaseInsensitive)) {
            const qsizetype start = uttryck.indexOf(u'(');
            const qsizetype slut = uttryck.lastIndexOf(u')');
            const QString argument = start >= 0 && slut > start ? uttryck.mid(start + 1, slut - start - 1) : QString();
            SattKolumn(n, m_kolumn[n - 1] + BeraknaUttryck(argument, operand));
        } else {
            SattKolumn(n, BeraknaUttryck(uttryck, operand));
        }
    }
}

void TRapportkorning::TaBortDecimalBerakn(const QList<int> &kolumner)
{
    for (int n : kolumner)
        for (qsizetype i : m_kolumnIndex[n - 1]) liVarde[i] = m_koder[i] + AvrundatBelopp(m_kolumn[n - 1]);
}

void TRapportkorning::NollStallBerakn(const QList<int> &kolumner)
{
    // Zeroed after the line is printed, so a group end showing <BE.1> starts the next group's
    // total at 0.
    for (int n : kolumner) SattKolumn(n, 0);
}

QString TRapportkorning::Postnyckel(const TPost &post) const
{
    // GA records are keyed by journal id and year together; Skriv looks records up by this key.
    if (Tabell() == tbGaReg) return Nyckel(post[fGaReg::TsId], post[fGaReg::Ar]);
    return post[fRegister::Id];
}

void TRapportkorning::ForberedNycklar()
{
    m_gruppfalt.clear();
    for (const QString &rad : Mall.Grupp) {
        const QString kod = rad.trimmed();
        if (!kod.isEmpty())
            m_gruppfalt.push_back(TForberedRad(u'<' + VansterJustera(kod, SortBredd, u' ') + u'>', liVarde));
    }
    m_sortfalt.clear();
    for (const QString &rad : Mall.Sortering) {
        const QString kod = rad.trimmed();
        if (kod.isEmpty()) continue;
        m_sortfalt.push_back({TForberedRad(u'<' + VansterJustera(kod, SortBredd, u' '), liVarde),
                              !m_tsIdKod.isEmpty() && kod == m_tsIdKod});
    }
}

QString TRapportkorning::Sortnyckel() const
{
    QString nyckel;
    nyckel.reserve(qsizetype(m_sortfalt.size()) * SortBredd);
    for (const TSortfalt &f : m_sortfalt) {
        QString varde = f.Rad.Ersatt(liVarde);
        // The journal id is right-aligned with zeros to 10, so "42" sorts before "105".
        if (f.TsId) varde = HogerJustera(TrimHoger(varde), 10, u'0');
        nyckel += VansterJustera(varde, SortBredd, u' ');
    }
    // At most five sort fields count.
    return nyckel.left(5 * SortBredd);
}

QString TRapportkorning::Gruppnyckel() const
{
    QString nyckel;
    for (const TForberedRad &rad : m_gruppfalt) nyckel += VansterJustera(rad.Ersatt(liVarde), SortBredd, u' ');
    // Upper-cased, so a group changes only when its values differ beyond case.
    return nyckel.left(5 * SortBredd).toUpper();
}

bool TRapportkorning::Valj(const QList<TRapportvillkor> &villkor)
{
    // The extra values and keys are prepared before the walk, since every record's sort key needs
    // them.
    SokExtraVarden(villkor);
    ForberedNycklar();
    liSort.clear();
    const int tabell = Tabell();
    const int antal = AntalPoster(tabell);
    // The mark taken before the walk lets Skriv tell whether the register changed since.
    m_marke = Andringsmarke(tabell);
    const QList<int> falt = Postfalt(tabell);
    m_poster.Borja(falt, qMax(0, antal));
    liSort.reserve(qMax(0, antal));
    int i = 0;
    const bool namnordning = SorteradPaNamn();
    GaIgenomAllaFalt(tabell, namnordning ? ixSekundar : ixPrimar, falt, [&](const TPost &post) {
        if (Avbryt) return false;
        QStringList extra = ExtraVarden(tabell, post);
        FyllRegister(tabell, post, extra);
        if (UppfyllerVillkor(villkor, liVarde))
            liSort << TSortpost{Sortnyckel(), Postnyckel(post), m_poster.LaggTill(post), std::move(extra)};
        // The selection fills the first half of the progress bar; Skriv fills the rest.
        if (Framsteg) Framsteg(++i / 2, antal);
        return true;
    });
    if (Avbryt) {
        liSort.clear();
        // A cancelled selection drops every kept record.
        m_poster = {};
        return false;
    }
    // A walk in name order that already gives the sort order skips sorting.
    if (namnordning && ArSorterad()) return true;
    // Each text's collation key is made once, not at every comparison.
    std::vector<std::optional<QCollatorSortKey>> nycklar, id;
    nycklar.reserve(size_t(liSort.size()));
    id.reserve(size_t(liSort.size()));
    for (const TSortpost &s : liSort) {
        nycklar.push_back(Kollationsnyckel(s.Nyckel));
        id.push_back(Kollationsnyckel(s.Id));
    }
    std::vector<qsizetype> ordning(size_t(liSort.size()));
    for (size_t k = 0; k < ordning.size(); ++k) ordning[k] = qsizetype(k);
    std::stable_sort(ordning.begin(), ordning.end(), [&](qsizetype a, qsizetype b) {
        int c = JamforNycklar(nycklar[size_t(a)], nycklar[size_t(b)]);
        if (c == 0) c = JamforNycklar(id[size_t(a)], id[size_t(b)]);
        // Read in name order, equal records keep the order of their keys as a primary walk reads them.
        if (c == 0 && namnordning) return ForeIPrimarordning(liSort[a].Id, liSort[b].Id);
        return c < 0;
    });
    QList<TSortpost> sorterade;
    sorterade.reserve(liSort.size());
    for (qsizetype k : ordning) sorterade << std::move(liSort[k]);
    liSort = std::move(sorterade);
    return true;
}

bool TRapportkorning::SorteradPaNamn() const
{
    const int reg = Tabell();
    const TabellDef *def = HamtaTabellDef(reg);
    // Needs one key field and a secondary index in name order.
    if (!def || def->nyckelFalt != 1 || def->sekFalt.empty() || !def->sekNamnordning) return false;
    const auto forsta = std::find_if(Mall.Sortering.cbegin(), Mall.Sortering.cend(),
                                     [](const QString &rad) { return !rad.trimmed().isEmpty(); });
    if (forsta == Mall.Sortering.cend()) return false;
    const QString kod = forsta->trimmed();
    const QList<int> &grupp = m_grupper[reg].Falt;
    for (qsizetype k = 0; k < grupp.size() && k < m_gruppAntal[reg]; ++k)
        if (Kod(m_koder[m_gruppStart[reg] + k]) == kod) return grupp[k] == def->sekFalt[0];
    return false;
}

bool TRapportkorning::ArSorterad() const
{
    for (qsizetype k = 1; k < liSort.size(); ++k) {
        const TSortpost &a = liSort[k - 1], &b = liSort[k];
        // Identical keys skip the collation; the comparisons are those the sort uses.
        int c = a.Nyckel == b.Nyckel ? 0 : JamforTexter(a.Nyckel, b.Nyckel);
        if (c == 0) c = JamforTexter(a.Id, b.Id);
        // Equal ids are not strictly ordered, so they fall through to a full sort.
        if (c > 0 || (c == 0 && !ForeIPrimarordning(a.Id, b.Id))) return false;
    }
    return true;
}

int TRapportkorning::Kor(int satt, const QList<TRapportvillkor> &villkor)
{
    // An earlier run's cancel does not cut this one short.
    Avbryt = false;
    m_stoppad = false;
    // A cancelled selection returns 0; an output that cannot be started or opened returns −1.
    if (!Valj(villkor)) return 0;
    UtskriftSatt = satt;
    if (!StartaUtskrift(TypCirkLista)) return -1;
    SidNr = 0;
    if (!OppnaUtskrift(satt)) return -1;
    // Printed or written at once, the run reads every record in one read
    // transaction, not a lock per statement; the screen waits for the clerk
    // page by page and holds no table meanwhile.
    std::optional<LasKorning> korning;
    if (satt != UtSkarm)
        korning.emplace(std::initializer_list<int>{tbTsReg, tbPsReg, tbLvReg, tbAmReg, tbGaReg, tbPsTsCirk, tbPsTsDir,
                                                   tbTsAmne, tbTsLev});
    const int antal = Skriv();
    // The transaction ends before the output closes.
    korning.reset();
    StangUtskrift(satt);
    return antal;
}

int TRapportkorning::Skriv()
{
    // Company entries are filled once per run; no record changes them.
    FyllKodrader("FT", liVarde, {ComGlo.Namn, ComGlo.Avd, ComGlo.UtdAdr, ComGlo.PAdr, ComGlo.Tele});
    for (int n = 1; n <= BerakningAntal; ++n) SattKolumn(n, 0);
    PNORub();
    const int tabell = Tabell();
    const int antal = AntalPoster(tabell);
    QString forraGrupp;
    bool forsta = true;
    int behandlade = 0;
    // The records as the selection read them, while the register is as it was then.
    bool somValda = !m_marke.isEmpty();
    TPost vald;
    for (const TSortpost &s : liSort) {
        if (Avbryt) break;
        // Checked at records 0, 64, 128 and so on; once the register changed, every later record
        // is read again.
        if (somValda && behandlade % Kontrollsteg == 0) somValda = Andringsmarke(tabell) == m_marke;
        ++behandlade;
        TPost lastOm;
        QStringList extra;
        m_post = nullptr;
        if (somValda) {
            m_poster.Las(s.Post, vald);
            m_post = &vald;
            extra = s.Extra;
        } else if (SokPost(tabell, ixPrimar, s.Id, lastOm)) {
            m_post = &lastOm;
            extra = ExtraVarden(tabell, lastOm);
        }
        if (m_post) {
            FyllRegister(tabell, *m_post, extra);
            const QString grupp = Gruppnyckel();
            if (grupp != forraGrupp) {
                // The first record gets no group end before its heading.
                if (!forsta) SkrivGruppSlut();
                forsta = false;
                SkrivGruppRubrik();
                forraGrupp = grupp;
            }
            SkrivDetalj();
        }
        // With 100 records, 40 selected and 20 done: 50 + 20 × 50 / 40 = 75.
        if (Framsteg) Framsteg(antal / 2 + int(qint64(behandlade) * (antal - antal / 2) / liSort.size()), antal);
    }
    m_post = nullptr;
    // The last group end and the report end print even when no record was selected.
    SkrivGruppSlut();
    SkrivRapportSlut();
    // A stopped preview takes no final page.
    if (!m_stoppad) {
        if (VisaSida) VisaSida(liLista);
        NySida(UtskriftSatt, liLista);
    }
    return behandlade;
}

void TRapportkorning::LaggTill(const QString &rad)
{
    // Every line starts with the margin's code, made again only when the margin changes.
    if (m_marginalVid != VansterMarginal) {
        m_marginal = PositionsText(VansterMarginal);
        m_marginalVid = VansterMarginal;
    }
    QString ut;
    ut.reserve(m_marginal.size() + qMin<qsizetype>(rad.size(), MergeBredd));
    // Each line is cut to MergeBredd after the margin.
    ut.append(m_marginal).append(QStringView(rad).left(MergeBredd));
    liLista << std::move(ut);
}

void TRapportkorning::PNORub()
{
    liLista.clear();
    ++SidNr;
    // The top margin is blank lines, counted in RadNr with the heading.
    for (int i = 0; i < ToppMarginal; ++i) liLista << QStringLiteral(" ");
    // Date and page number are refreshed for every heading.
    FyllKodrader("OV", liVarde, {QDate::currentDate().toString("yyyyMMdd"), QString::number(SidNr)});
    for (const QString &rad : Mall.SidRubrik) LaggTill(Ersatt(rad));
    m_rubrikRader = int(Mall.SidRubrik.size());
    RadNr = m_rubrikRader + ToppMarginal;
}

bool TRapportkorning::FNSidKontroll(int antal)
{
    if (RadNr + antal <= RaderPerSida) return false;
    // A stopped preview takes no further page.
    if (!m_stoppad) {
        if (VisaSida) VisaSida(liLista);
        // A result of 1 stops the run: Avbryt ends Skriv's loop, m_stoppad suppresses further
        // pages.
        if (NySida(UtskriftSatt, liLista) == 1) Avbryt = m_stoppad = true;
    }
    PNORub();
    return true;
}

void TRapportkorning::Sidbrytning()
{
    // Asking for a whole page body breaks only when something stands below the heading, so an
    // empty page is not emitted.
    FNSidKontroll(RaderPerSida - m_rubrikRader - ToppMarginal);
}

void TRapportkorning::SkrivSektionsrad(const QString &rad)
{
    const TRapportrad &r = Rapportrad(rad);
    // Rounded for display, printed, then zeroed.
    TaBortDecimalBerakn(r.Kolumner);
    LaggTill(r.Rad.Ersatt(liVarde));
    NollStallBerakn(r.Kolumner);
    ++RadNr;
}

// The record's own entries stay as Skriv loaded them: related records fill
// the groups of other registers only.
void TRapportkorning::SkrivGruppRubrik()
{
    // The block is kept together: a page break comes first if it will not fit.
    FNSidKontroll(int(Mall.GruppRubrik.size()));
    for (const QString &rad : Mall.GruppRubrik) LaggTill(Ersatt(rad));
    RadNr += int(Mall.GruppRubrik.size());
}

void TRapportkorning::SkrivGruppSlut()
{
    FNSidKontroll(int(Mall.GruppSlut.size()));
    for (const QString &rad : Mall.GruppSlut) {
        // Here "&&" breaks the page; RadNr grows in SkrivSektionsrad.
        if (Sektionsrad(rad) == 2)
            Sidbrytning();
        else
            SkrivSektionsrad(rad);
    }
}

void TRapportkorning::SkrivRapportSlut()
{
    FNSidKontroll(int(Mall.RapportSlut.size()));
    // Report-end lines are all printed; "&&" gets no page-break handling here.
    for (const QString &rad : Mall.RapportSlut) {
        const TRapportrad &r = Rapportrad(rad);
        TaBortDecimalBerakn(r.Kolumner);
        LaggTill(r.Rad.Ersatt(liVarde));
        NollStallBerakn(r.Kolumner);
    }
    RadNr += int(Mall.RapportSlut.size());
}

void TRapportkorning::SkrivDetalj()
{
    // Main-kind columns are computed before any detail line shows them.
    LaddaBeRakning(RegisterKod(Tabell()));
    const QStringList &detalj = Mall.Detalj[0];
    FNSidKontroll(int(detalj.size()));
    for (const QString &rad : detalj) {
        switch (Sektionsrad(rad)) {
        // "&PS.C" gives "PS.C", the kind's name in RelateradeSorter.
        case 1: SkrivRelaterade(rad.mid(1, 4)); break;
        case 2: Sidbrytning(); break;
        default: {
            FNSidKontroll(1);
            const TRapportrad &r = Rapportrad(rad);
            TaBortDecimalBerakn(r.Kolumner);
            const QString text = r.Rad.Ersatt(liVarde);
            // A line with fields that all came out blank is dropped; a literal blank line is
            // printed. Columns are zeroed either way.
            if (!(QStringView(text).trimmed().isEmpty() && rad.contains(u'<'))) {
                LaggTill(text);
                ++RadNr;
            }
            NollStallBerakn(r.Kolumner);
        }
        }
    }
}

void TRapportkorning::SkrivRelaterade(const QString &sort)
{
    const qsizetype k = RelateradeSorter(Tabell()).indexOf(sort);
    // A kind the register does not have prints nothing.
    if (k < 0) return;
    const QStringList &sektion = Mall.Detalj[1 + k];
    for (const TRelaterad &r : Relaterade(Tabell(), sort, *m_post)) {
        if (r.Reg == 0)
            FyllKodrader("RE", liVarde, {r.Anm});
        else
            FyllRegister(r.Reg, r.Post, ExtraVarden(r.Reg, r.Post));
        // Each related record computes its kind's columns before its section prints.
        LaddaBeRakning(u'&' + sort);
        FNSidKontroll(int(sektion.size()));
        for (const QString &rad : sektion) {
            if (Sektionsrad(rad) == 2)
                Sidbrytning();
            else
                SkrivSektionsrad(rad);
        }
    }
}

#include "core/serials/ankomstlista.h"

#include "core/data/dbanrop.h"
#include "core/data/kopplade.h"
#include "core/settings/deffiler.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

#include <algorithm>
#include <charconv>

TAnkomstPost AnkomstPost;

namespace {

// The columns of the packed item.
namespace kol {
constexpr TKolumn Ar{1, 4};
constexpr TKolumn Volym{6, 5};
constexpr TKolumn Nummer{12, 9};
constexpr TKolumn AnkDatum{22, 8};
constexpr TKolumn Exemplar{31, 8};   // shown only, never read back
constexpr TKolumn Tillstand{40, 8};  // shown only, never read back
constexpr TKolumn BevDatum{49, 8};
constexpr TKolumn BevText{58, 55};
constexpr TKolumn RadNr{113, 5};
constexpr TKolumn VolPerAr{118, 3};
constexpr TKolumn NrPerVol{121, 3};
constexpr TKolumn ExForvantade{124, 3};
constexpr TKolumn ExAnkomna{127, 3};
constexpr TKolumn ExRetur{130, 3};
constexpr TKolumn Status{133, 6};
constexpr TKolumn Andrad{139, 1};
constexpr TKolumn ExAnkomnaLaddade{140, 3};
constexpr TKolumn ReklNyckel{143, 15};
constexpr TKolumn ReklMarke{158, 1};
constexpr TKolumn TocId{159, 14};
}  // namespace kol

// The contents form's exchange block: columns 1-21 of the item, then the row
// number in 4, then the contents id.
constexpr TKolumn InnehallRadNr{22, 4};

QString Las(const QString &text, TKolumn k)
{
    return TrimHoger(text.mid(k.start - 1, k.bredd));
}

// Appends the value left-aligned in its column, cut or padded with blanks.
void Fyll(QString &text, QStringView varde, TKolumn k)
{
    const qsizetype langd = std::min<qsizetype>(varde.size(), k.bredd);
    text.append(varde.first(langd));
    text.resize(text.size() + k.bredd - langd, u' ');
}

// Writes the value left-aligned into its column of `rad`, a text of blanks
// that starts at column `forsta`, cut to the column.
void Placera(QChar *rad, int forsta, QStringView varde, TKolumn k)
{
    const qsizetype langd = std::min<qsizetype>(varde.size(), k.bredd);
    QChar *till = rad + (k.start - forsta);
    for (qsizetype i = 0; i < langd; ++i) till[i] = varde[i];
}

// A number as QString::number writes it, placed as Placera places a value.
void PlaceraTal(QChar *rad, int forsta, int tal, TKolumn k)
{
    char siffror[16];
    const char *slut = std::to_chars(siffror, siffror + sizeof siffror, tal).ptr;
    const qsizetype langd = std::min<qsizetype>(slut - siffror, k.bredd);
    QChar *till = rad + (k.start - forsta);
    for (qsizetype i = 0; i < langd; ++i) till[i] = QLatin1Char(siffror[i]);
}

// A value as TrimHoger leaves it, without a text of its own: a whole list
// is looked at on every load.
QStringView UtanSlutblanka(QStringView varde)
{
    varde = varde.first(std::min<qsizetype>(varde.size(), 255));
    while (varde.endsWith(u' ')) varde.chop(1);
    return varde;
}

// A value as an item holds it. Most values already are, and stay untouched:
// a whole list passes through here on every load.
void Kapa(QString &varde, TKolumn k)
{
    qsizetype langd = std::min<qsizetype>(varde.size(), k.bredd);
    while (langd > 0 && varde.at(langd - 1) == u' ') --langd;
    if (langd < varde.size()) varde.truncate(langd);
}

// What column `k` shows of the value: cut to the column, trailing blanks gone.
QString Visat(QString varde, TKolumn k)
{
    Kapa(varde, k);
    return varde;
}

QString Exemplar(const TAnkomstPost &post)
{
    const QStringView ankomna = QStringView(post.ExAnkomna).trimmed();
    const QStringView forvantade = QStringView(post.ExForvantade).trimmed();
    const QStringView retur = QStringView(post.ExRetur).trimmed();
    // Made in one piece: every item of a shown list has its copies cell.
    QString text(ankomna.size() + forvantade.size() + retur.size() + 2, Qt::Uninitialized);
    QChar *t = text.data();
    t = std::copy(ankomna.begin(), ankomna.end(), t);
    *t++ = u'(';
    t = std::copy(forvantade.begin(), forvantade.end(), t);
    *t++ = u')';
    std::copy(retur.begin(), retur.end(), t);
    return text;
}

QString Tillstand(const TAnkomstPost &post)
{
    QString tillstand;
    if (!QStringView(post.BevDatum).trimmed().isEmpty() || !QStringView(post.BevText).trimmed().isEmpty())
        tillstand = QStringLiteral("* ");
    QStringView status(post.Status);
    while (status.endsWith(u' ')) status.chop(1);
    if (status == u"1") tillstand += HamtaText(txStatusUtgar);
    else if (status == u"2") tillstand += HamtaText(txStatusRekl);
    if (!QStringView(post.TocId).trimmed().isEmpty()) tillstand += u'#';
    return tillstand;
}

// Columns 1-48: what the arrival grid shows.
void PackaHuvud(const TAnkomstPost &post, QString &text)
{
    Fyll(text, post.Ar, kol::Ar);
    text += u' ';
    Fyll(text, post.Volym, kol::Volym);
    text += u' ';
    Fyll(text, post.Nummer, kol::Nummer);
    text += u' ';
    Fyll(text, post.AnkDatum, kol::AnkDatum);
    text += u' ';
    Fyll(text, Exemplar(post), kol::Exemplar);
    text += u' ';
    Fyll(text, Tillstand(post), kol::Tillstand);
    text += u' ';
}

// Columns 49-172, appended as blanks and filled in place: the grid takes
// them for every item of a list whenever it is shown.
void PackaSvans(const TAnkomstPost &post, QString &text)
{
    constexpr int forsta = kol::BevDatum.start;
    const qsizetype start = text.size();
    text.resize(start + AnkomstLangd - forsta + 1);
    QChar *rad = text.data() + start;
    std::fill(rad, text.data() + text.size(), QChar(u' '));
    Placera(rad, forsta, post.BevDatum, kol::BevDatum);
    Placera(rad, forsta, post.BevText, kol::BevText);
    PlaceraTal(rad, forsta, post.RadNr, kol::RadNr);
    Placera(rad, forsta, post.VolPerAr, kol::VolPerAr);
    Placera(rad, forsta, post.NrPerVol, kol::NrPerVol);
    Placera(rad, forsta, post.ExForvantade, kol::ExForvantade);
    Placera(rad, forsta, post.ExAnkomna, kol::ExAnkomna);
    Placera(rad, forsta, post.ExRetur, kol::ExRetur);
    Placera(rad, forsta, post.Status, kol::Status);
    Placera(rad, forsta, post.Andrad, kol::Andrad);
    Placera(rad, forsta, post.ExAnkomnaLaddade, kol::ExAnkomnaLaddade);
    Placera(rad, forsta, post.ReklNyckel, kol::ReklNyckel);
    Placera(rad, forsta, post.ReklMarke, kol::ReklMarke);
    Placera(rad, forsta, post.TocId, kol::TocId);
}

// Year and volume must be whole numbers for the numbering to run on from them.
int Heltal(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 9) return -1;
    for (QChar c : t)
        if (c < u'0' || c > u'9') return -1;
    return t.toInt();
}

// The issue as a number: a plain number, or the last of a double issue a/b;
// anything else (a supplement, a blank issue) is not part of the numbering.
int NummerVarde(const QString &nummer)
{
    return TolkaNummerintervall(nummer.trimmed());
}

TAnkomstPost ForstaUtgava(const TPost &tidskrift)
{
    TAnkomstPost post;
    post.Ar = DagensDatum().left(4);
    post.Volym = post.Ar;
    post.Nummer = "1";
    post.VolPerAr = TrimHoger(SlotVarde(tidskrift, KopplingTs, 1)).left(3);
    post.NrPerVol = TrimHoger(SlotVarde(tidskrift, KopplingTs, 2)).left(3);
    post.ExForvantade = TrimHoger(SlotVarde(tidskrift, KopplingTs, 3)).left(3);
    post.ExAnkomna = "0";
    post.ExRetur = "0";
    post.Status = "0";
    post.ExAnkomnaLaddade = "0";
    post.Andrad = "0";
    post.ReklMarke = "0";
    return post;
}

}  // namespace

// A row in the text: the number of fields kept (up to the last one that is
// not null), then field by field its length in two characters, or NullFalt
// for a null field, and its characters.
namespace {
constexpr quint32 NullFalt = 0xFFFFFFFF;
}

qsizetype TRadkarta::plats(int nr) const
{
    return std::lower_bound(m_nr.cbegin(), m_nr.cend(), nr) - m_nr.cbegin();
}

qsizetype TRadkarta::packa(const TPost &rad)
{
    size_t antal = rad.size();
    while (antal > 0 && rad[antal - 1].isNull()) --antal;
    qsizetype langd = 1;
    for (size_t i = 0; i < antal; ++i) langd += 2 + rad[i].size();
    const qsizetype start = m_text.size();
    m_text.resize(start + langd);  // grows geometrically, and keeps its memory through tom()
    QChar *t = m_text.data() + start;
    *t++ = QChar(char16_t(antal));
    for (size_t i = 0; i < antal; ++i) {
        const QString &falt = rad[i];
        const quint32 n = falt.isNull() ? NullFalt : quint32(falt.size());
        *t++ = QChar(char16_t(n >> 16));
        *t++ = QChar(char16_t(n & 0xFFFF));
        t = std::copy(falt.cbegin(), falt.cend(), t);
    }
    return start;
}

std::optional<TPost> TRadkarta::hitta(int nr) const
{
    const qsizetype i = plats(nr);
    if (i == m_nr.size() || m_nr.at(i) != nr) return std::nullopt;
    TPost rad;
    const QChar *t = m_text.constData() + m_start.at(i);
    const size_t antal = t++->unicode();
    for (size_t f = 0; f < antal; ++f) {
        const quint32 n = quint32(t[0].unicode()) << 16 | t[1].unicode();
        t += 2;
        if (n == NullFalt) continue;
        rad[f] = QString(t, qsizetype(n));
        t += n;
    }
    return rad;
}

void TRadkarta::satt(int nr, const TPost &rad)
{
    // A row put in again is packed anew at the end; its old text waits for tom().
    const qsizetype start = packa(rad);
    if (m_nr.isEmpty() || m_nr.constLast() < nr) {
        m_nr.append(nr);
        m_start.append(start);
        return;
    }
    const qsizetype i = plats(nr);
    if (m_nr.at(i) == nr) {
        m_start[i] = start;
    } else {
        m_nr.insert(i, nr);
        m_start.insert(i, start);
    }
}

void TRadkarta::taBort(int nr)
{
    const qsizetype i = plats(nr);
    if (i == m_nr.size() || m_nr.at(i) != nr) return;
    m_nr.removeAt(i);
    m_start.removeAt(i);
}

void TRadkarta::tom()
{
    m_nr.clear();
    m_start.clear();
    m_text.resize(0);
}

void TLaddadeRader::tom()
{
    Rader.tom();
    Forvantade.clear();
    Flyttade = std::numeric_limits<int>::max();
}

TPost AnkomstTillRad(const QString &tsId, int radNr, const TAnkomstPost &post)
{
    TPost rad;
    rad[fAnKom::TsId] = tsId;
    rad[fAnKom::RadNr] = QString::number(radNr);
    rad[fAnKom::Ar] = post.Ar;
    rad[fAnKom::Volym] = post.Volym;
    rad[fAnKom::Nummer] = post.Nummer;
    rad[fAnKom::AnkDatum] = post.AnkDatum;
    rad[fAnKom::VolPerAr] = post.VolPerAr;
    rad[fAnKom::NrPerVol] = post.NrPerVol;
    rad[fAnKom::ExForvantade] = post.ExForvantade;
    rad[fAnKom::ExAnkomna] = post.ExAnkomna;
    rad[fAnKom::ExRetur] = post.ExRetur;
    rad[fAnKom::Status] = post.Status;
    rad[fAnKom::BevDatum] = post.BevDatum;
    rad[fAnKom::BevText] = post.BevText;
    rad[fAnKom::TocId] = post.TocId;
    return rad;
}

TAnkomstPost RadTillAnkomst(const TPost &rad)
{
    TAnkomstPost post;
    post.RadNr = LedandeTal(rad[fAnKom::RadNr]);
    post.Ar = rad[fAnKom::Ar];
    post.Volym = rad[fAnKom::Volym];
    post.Nummer = rad[fAnKom::Nummer];
    post.AnkDatum = rad[fAnKom::AnkDatum];
    post.VolPerAr = rad[fAnKom::VolPerAr];
    post.NrPerVol = rad[fAnKom::NrPerVol];
    post.ExForvantade = rad[fAnKom::ExForvantade];
    post.ExAnkomna = rad[fAnKom::ExAnkomna];
    post.ExRetur = rad[fAnKom::ExRetur];
    post.Status = rad[fAnKom::Status];
    post.BevDatum = rad[fAnKom::BevDatum];
    post.BevText = rad[fAnKom::BevText];
    post.TocId = rad[fAnKom::TocId];
    post.ExAnkomnaLaddade = post.ExAnkomna;
    // Literals, not texts made for every row read.
    post.Andrad = QStringLiteral("0");
    if (UtanSlutblanka(post.Status) == u"2") {
        post.ReklNyckel = Reklamationsnyckel(TrimHoger(post.Volym), TrimHoger(post.Nummer));
        post.ReklMarke = QStringLiteral("1");
    } else {
        post.ReklMarke = QStringLiteral("0");
    }
    return post;
}

void TomForvantad(TAnkomstPost &post)
{
    post.RadNr = 0;
    post.AnkDatum.clear();
    post.BevDatum.clear();
    post.BevText.clear();
    post.TocId.clear();
    post.ExAnkomna = "0";
    post.ExRetur = "0";
    post.Status = "0";
    post.ExAnkomnaLaddade = "0";
    post.Andrad = "0";
    post.ReklNyckel.clear();
    post.ReklMarke = "0";
}

void PackaAnkomst(const TAnkomstPost &post, QString &text)
{
    text.clear();
    text.reserve(AnkomstLangd);
    PackaHuvud(post, text);
    PackaSvans(post, text);
}

void PackaUppAnkomst(const QString &text, TAnkomstPost &post)
{
    post.Ar = Las(text, kol::Ar);
    post.Volym = Las(text, kol::Volym);
    post.Nummer = Las(text, kol::Nummer);
    post.AnkDatum = Las(text, kol::AnkDatum);
    post.BevDatum = Las(text, kol::BevDatum);
    post.BevText = Las(text, kol::BevText);
    post.RadNr = LedandeTal(Las(text, kol::RadNr));
    post.VolPerAr = Las(text, kol::VolPerAr);
    post.NrPerVol = Las(text, kol::NrPerVol);
    post.ExForvantade = Las(text, kol::ExForvantade);
    post.ExAnkomna = Las(text, kol::ExAnkomna);
    post.ExRetur = Las(text, kol::ExRetur);
    post.Status = Las(text, kol::Status);
    post.Andrad = Las(text, kol::Andrad);
    post.ExAnkomnaLaddade = Las(text, kol::ExAnkomnaLaddade);
    post.ReklNyckel = Las(text, kol::ReklNyckel);
    post.ReklMarke = Las(text, kol::ReklMarke);
    post.TocId = Las(text, kol::TocId);
}

void KapaAnkomst(TAnkomstPost &post)
{
    Kapa(post.Ar, kol::Ar);
    Kapa(post.Volym, kol::Volym);
    Kapa(post.Nummer, kol::Nummer);
    Kapa(post.AnkDatum, kol::AnkDatum);
    Kapa(post.BevDatum, kol::BevDatum);
    Kapa(post.BevText, kol::BevText);
    Kapa(post.VolPerAr, kol::VolPerAr);
    Kapa(post.NrPerVol, kol::NrPerVol);
    Kapa(post.ExForvantade, kol::ExForvantade);
    Kapa(post.ExAnkomna, kol::ExAnkomna);
    Kapa(post.ExRetur, kol::ExRetur);
    Kapa(post.Status, kol::Status);
    Kapa(post.Andrad, kol::Andrad);
    Kapa(post.ExAnkomnaLaddade, kol::ExAnkomnaLaddade);
    Kapa(post.ReklNyckel, kol::ReklNyckel);
    Kapa(post.ReklMarke, kol::ReklMarke);
    Kapa(post.TocId, kol::TocId);
}

QStringList BildaAnkomstceller(const TAnkomstPost &post)
{
    QStringList celler;
    celler.reserve(7);
    celler.append(Visat(post.Ar, kol::Ar));
    celler.append(Visat(post.Volym, kol::Volym));
    celler.append(Visat(post.Nummer, kol::Nummer));
    celler.append(Visat(post.AnkDatum, kol::AnkDatum));
    celler.append(Visat(Exemplar(post), kol::Exemplar));
    celler.append(Visat(Tillstand(post), kol::Tillstand));
    QString svans;
    PackaSvans(post, svans);
    celler.append(std::move(svans));
    return celler;
}

QStringList BildaBevakningsceller(const TAnkomstPost &post)
{
    const QString datum = Visat(post.BevDatum, kol::BevDatum);
    const QString text = Visat(post.BevText, kol::BevText);
    if (datum.isEmpty() && text.isEmpty()) return {};
    return {Visat(post.Ar, kol::Ar), Visat(post.Volym, kol::Volym), Visat(post.Nummer, kol::Nummer), datum, text};
}

QString PackaInnehallsval(const TAnkomstPost &post)
{
    QString text;
    PackaHuvud(post, text);
    text.truncate(kol::AnkDatum.start - 1);
    Fyll(text, QString::number(post.RadNr), InnehallRadNr);
    Fyll(text, post.TocId, kol::TocId);
    return text;
}

int LaddaAnkomstlista(const QString &tsId, const TPost &tidskrift, TAnkomstlista &lista, int *toppIndex,
                      TLaddadeRader *laddade)
{
    lista.clear();
    if (laddade) laddade->tom();
    int sistAnkommen = 0;
    int sistNumrerad = -1;

    GaIgenomPoster(tbAnKom, ixPrimar, tsId, [&](const TPost &rad) {
        TAnkomstPost post = RadTillAnkomst(rad);
        if (laddade) laddade->Rader.satt(post.RadNr, rad);
        const int antal = int(lista.size()) + 1;
        if (!QStringView(post.AnkDatum).trimmed().isEmpty() && UtanSlutblanka(post.Status) == u"0")
            sistAnkommen = antal;
        if (NummerVarde(post.Nummer) > 0) sistNumrerad = antal - 1;
        KapaAnkomst(post);
        lista.append(std::move(post));
        return true;
    });

    if (lista.isEmpty()) {
        TAnkomstPost forsta = ForstaUtgava(tidskrift);
        KapaAnkomst(forsta);
        lista.append(std::move(forsta));
        sistNumrerad = 0;
    }

    // Expected issues run on from the last numbered issue, so a supplement is
    // never expected again; with no numbered issue at all they start at 1.
    int start = sistNumrerad;
    TAnkomstPost forvantad;
    if (sistNumrerad < 0) {
        forvantad = lista.constLast();
        forvantad.Nummer = "1";
        start = int(lista.size());
    } else {
        forvantad = lista.at(sistNumrerad);
    }
    TomForvantad(forvantad);
    const int antal = std::max(int(lista.size()), sistAnkommen + AntalForvantade);
    lista.reserve(antal);
    while (lista.size() < antal) lista.append(forvantad);

    NumreraAnkomster(start, lista);
    if (laddade)
        for (int i = 0; i < lista.size(); ++i)
            if (lista.at(i).RadNr == 0) laddade->Forvantade.insert(i + 1, lista.at(i));

    if (toppIndex) *toppIndex = sistAnkommen >= AntalForvantade ? sistAnkommen - (AntalForvantade - 1) : 0;
    return sistAnkommen - 1;
}

void ErsattAnkomst(TAnkomstlista &lista, TAnkomstPost &post, int index)
{
    post.Andrad = "1";
    if (index < 0 || index >= lista.size()) return;
    TAnkomstPost &item = lista[index];
    item = post;
    KapaAnkomst(item);
}

void InfogaAnkomst(TAnkomstlista &lista, TLaddadeRader &laddade, int index, const TAnkomstPost &post)
{
    if (index < 0 || index > lista.size()) return;
    lista.insert(index, post);
    KapaAnkomst(lista[index]);
    laddade.Flyttade = std::min(laddade.Flyttade, index);
}

void TaBortAnkomst(TAnkomstlista &lista, TLaddadeRader &laddade, int index)
{
    if (index < 0 || index >= lista.size()) return;
    lista.removeAt(index);
    laddade.Flyttade = std::min(laddade.Flyttade, index);
}

int NumreraAnkomster(int rad, TAnkomstlista &lista)
{
    if (rad < 0 || rad >= lista.size()) return 0;
    const TAnkomstPost &start = lista.at(rad);
    int nummer = NummerVarde(start.Nummer);
    int ar = Heltal(start.Ar);
    int volym = Heltal(start.Volym);
    if (nummer <= 0 || ar < 0 || volym < 0) return rad;

    // A count that is not a positive number sets no boundary: without issues
    // per volume the volume never ends, without volumes per year the year stays.
    const int volPerAr = LedandeTal(start.VolPerAr);
    const int nrPerVol = LedandeTal(start.NrPerVol);
    int paborjade = 0;
    int plats = nrPerVol > 0 && nummer <= nrPerVol ? nummer : 1;

    for (int i = rad + 1; i < lista.size(); ++i) {
        const TAnkomstPost &item = lista.at(i);
        const QString itemNummer = item.Nummer.trimmed();
        const int sistaNummer = NummerVarde(itemNummer);
        // A supplement stays as it is and takes no number.
        if (sistaNummer <= 0) continue;

        ++plats;
        if (nrPerVol > 0 && plats > nrPerVol) {
            ++volym;
            nummer = nummer > nrPerVol ? nummer + 1 : 1;
            if (volPerAr > 0 && ++paborjade >= volPerAr) {
                ++ar;
                paborjade = 0;
            }
            plats = 1;
        } else {
            ++nummer;
        }

        const int forstaNummer = LedandeTal(itemNummer);
        const bool ankommen = !item.AnkDatum.trimmed().isEmpty();
        if (ankommen && forstaNummer != nummer) return i;

        TAnkomstPost post = item;
        if (ankommen && itemNummer.contains(u'/')) {
            // An arrived double issue stays as written and takes up every number it covers.
            plats += sistaNummer - nummer;
            nummer = sistaNummer;
        } else {
            post.Nummer = QString::number(nummer);
        }
        post.Ar = QString::number(ar);
        post.Volym = QString::number(volym);
        post.VolPerAr = QString::number(volPerAr);
        post.NrPerVol = QString::number(nrPerVol);
        ErsattAnkomst(lista, post, i);
    }
    return 0;
}

#include "core/serials/cirkulationsordning.h"

#include "core/data/dbanrop.h"
#include "core/data/tabellmotor.h"
#include "core/settings/deffiler.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/strangrutiner.h"

#include <QList>
#include <algorithm>
#include <array>

namespace {

constexpr int MaxGrupper = 400;

// The columns of a routing item.
constexpr TKolumn KolLista{1, 2}, KolKod{3, 2}, KolTyp{5, 1}, KolGrupp{6, 10}, KolSekundar{16, 2},
    KolVisning{18, 13}, KolMarkKod{31, 2}, KolId{33, 15}, KolMarkering{48, 10};
static_assert(KolMarkering.start + KolMarkering.bredd - 1 == CirkPostLangd);
static_assert(KolLista.bredd == 2 && KolKod.bredd == 2 && KolSekundar.bredd == 2 && KolMarkKod.bredd == 2);

// The routing is built by packing and unpacking items many times over, so
// the columns are read and written in place, without a text per column.

// The column without its trailing blanks.
QString LasText(QStringView post, TKolumn kol)
{
    QStringView text = post.mid(kol.start - 1, kol.bredd);
    while (!text.isEmpty() && text.back() == u' ') text.chop(1);
    return text.toString();
}

// The column's leading digits.
int LasTal(QStringView post, TKolumn kol)
{
    int varde = 0;
    for (QChar c : post.mid(kol.start - 1, kol.bredd)) {
        if (c < u'0' || c > u'9') break;
        varde = varde * 10 + (c.unicode() - u'0');
    }
    return varde;
}

// Codes are two-digit fields; a larger value stays at 99 rather than wrapping
// round to a code that means something else.
void LaggTillTal(QString &post, int varde)
{
    const int v = std::clamp(varde, 0, 99);
    post += QChar(u'0' + v / 10);
    post += QChar(u'0' + v % 10);
}

// The text padded with blanks or cut to the column.
void LaggTillText(QString &post, QStringView text, TKolumn kol)
{
    const QStringView del = text.left(kol.bredd);
    post += del;
    post.resize(post.size() + kol.bredd - del.size(), u' ');
}

// Changes an item in the list through its columns.
template <typename F>
void AndraPost(QString &post, F andring)
{
    TCirkPost p = PackaUppCirkPost(post);
    andring(p);
    post = PackaCirkPost(p);
}

// Group values compare as the list sorts them, so a group is one run.
bool SammaGrupp(const QString &a, const QString &b)
{
    return JamforNamn(a, b) == 0;
}

void Sortera(QStringList &lista)
{
    std::sort(lista.begin(), lista.end(), [](const QString &a, const QString &b) {
        const int j = JamforNamn(a, b);
        return j != 0 ? j < 0 : a < b;
    });
}

struct TGrupp {
    int kod = 0;
    int forsta = 0;
    int storlek = 0;
};

class TCirkData {
public:
    explicit TCirkData(QStringList &lista) : m_lista(lista) {}

    void NollstallCirkData(const TPost &tidskrift);
    bool ArNarvarande(const TPost &person) const;
    QString ByggCirkPost(const TPost &cirk, const TPost &person);
    QString ByggAnsvarigPost(const TPost &person) const;
    void KopplaGruppTillLedare();
    void FordelaOlistade();
    void FordelaGrupper();
    void SattCirkMarkering(int index);

private:
    TCirkPost PersonPost(int lista, int kod, QChar typ, int sekundar, const TPost &person) const;
    int AntalOlistade() const { return int(m_lista.size()) - m_fastaLasare; }
    int AntalFriaListor() const { return std::max(m_antalListor - m_antalReserverade, 0); }
    void Reservera(int lista);
    void PlaceraEfterKod(int index, int tiotal);
    void PlaceraISekvens(int index);
    void PlaceraILista(int index);
    void Placera(int index, int lista);
    void NastaLista();
    int ListaMedFarst() const;
    void SamlaGrupp(int index);
    int ValjGrupp();

    QStringList &m_lista;
    int m_antalListor = 0;  // may grow for the extra list or to keep one list free
    int m_journalListor = 0;  // the count in the journal record, before any extra list
    int m_extraLista = 0;
    QString m_avdelning;
    QString m_idag;
    // Indexed by list number; two digits hold 0..99.
    std::array<int, 100> m_raknare{};
    std::array<bool, 100> m_reserverad{};
    std::array<int, 100> m_mal{};
    int m_fastaLasare = 0;
    int m_antalReserverade = 0;
    int m_aktuellLista = 0;
    qint64 m_foregaendeNr = -9999;
    QList<TGrupp> m_grupper;
    QString m_foregaendeGrupp;
};

void TCirkData::NollstallCirkData(const TPost &tidskrift)
{
    m_journalListor = std::min(LedandeTal(SlotVarde(tidskrift, KopplingTs, 4)), MaxCirkListor);
    m_antalListor = m_journalListor;
    m_extraLista = 0;
    m_avdelning = SlotVarde(tidskrift, KopplingTs, 5).left(15);
    m_idag = DagensDatum();
    m_raknare.fill(0);
    m_reserverad.fill(false);
    m_mal.fill(0);
    m_fastaLasare = 0;
    m_antalReserverade = 0;
    m_aktuellLista = 0;
    m_foregaendeNr = -9999;
    m_grupper.clear();
    m_foregaendeGrupp.clear();
}

bool TCirkData::ArNarvarande(const TPost &person) const
{
    const QString ledigTill = SlotVarde(person, KopplingPs, 6);
    return ledigTill.isEmpty() || (ledigTill.size() == 8 && ledigTill < m_idag);
}

// The mark code starts as the sort code; the display mark comes last.
TCirkPost TCirkData::PersonPost(int lista, int kod, QChar typ, int sekundar, const TPost &person) const
{
    return {lista, kod, typ, SlotVarde(person, KopplingPs, 5), sekundar, SlotVarde(person, KopplingPs, 1), kod,
            person[fPsReg::PsId], {}};
}

QString TCirkData::ByggCirkPost(const TPost &cirk, const TPost &person)
{
    const QString &position = cirk[fPsTsCirk::Position];
    const int fastLista = LedandeTal(cirk[fPsTsCirk::ListNr]);
    const int n = LedandeTal(position);
    const bool nollprefix = position.size() == 2 && position.at(0) == u'0';
    int lista = EjPlacerad;
    int sekundar = 60;
    int p = 0;
    bool ledare = false;

    if (cirk[fPsTsCirk::Markering] == u"C") {
        ledare = true;
        p = 10 * n;
    }
    if (fastLista > 0) {
        p = n;
        // Every reader beyond the journal's own lists shares one extra list,
        // whatever the order of the rows.
        if (fastLista > m_journalListor) {
            if (m_extraLista == 0) {
                m_extraLista = std::min(m_journalListor + 1, MaxCirkListor);
                m_antalListor = std::max(m_antalListor, m_extraLista);
            }
            lista = m_extraLista;
            p = 0;
        } else {
            lista = fastLista;
            if (p > 49) p = 0;
        }
    } else if (!ledare) {
        if (nollprefix)
            sekundar = n > 0 ? 40 + n : 50;
        else
            p = n;
    }

    const QString titel = SlotVarde(person, KopplingPs, 2);
    int kod = 60;
    if (lista == EjPlacerad && !ledare) {
        if (titel == u"VD") {
            kod = 10;
        } else if (titel == u"D") {
            kod = 20;
        } else {
            const bool sammaAvdelning = !m_avdelning.isEmpty()
                                        && m_avdelning == SlotVarde(person, KopplingPs, 3).left(15);
            kod = sammaAvdelning ? 50 : 60;
            if (p > 0) kod = 40 + p;
        }
    }
    if (kod == 60 && p > 0) kod = 50 + p;

    QChar typ = u'N';
    if (ledare) {
        typ = u'C';
        sekundar = 10;
    } else if (titel == u"C") {
        sekundar = 20;
    }
    return PackaCirkPost(PersonPost(lista, kod, typ, sekundar, person));
}

QString TCirkData::ByggAnsvarigPost(const TPost &person) const
{
    return PackaCirkPost(PersonPost(EjPlacerad, 0, u'A', 60, person));
}

void TCirkData::KopplaGruppTillLedare()
{
    for (int i = 0; i < m_lista.size(); ++i) {
        const TCirkPost ledare = PackaUppCirkPost(m_lista[i]);
        if (ledare.typ != u'C') continue;
        for (int j = i + 1; j < m_lista.size(); ++j) {
            AndraPost(m_lista[j], [&](TCirkPost &p) {
                if (p.typ != u'N' || !SammaGrupp(p.grupp, ledare.grupp)) return;
                p.lista = ledare.lista;
                p.kod = ledare.kod;
            });
        }
        AndraPost(m_lista[i], [](TCirkPost &p) { p.typ = u'N'; });
    }
}

void TCirkData::Reservera(int lista)
{
    if (m_reserverad[lista]) return;
    m_reserverad[lista] = true;
    ++m_antalReserverade;
}

void TCirkData::FordelaOlistade()
{
    for (int i = 0; i < m_lista.size(); ++i) {
        const TCirkPost post = PackaUppCirkPost(m_lista[i]);
        if (post.lista != EjPlacerad) {
            Reservera(post.lista);
            ++m_fastaLasare;
            // VD and D keep their title mark when a group head takes them onto a fixed list.
            if (post.markKod > 20) AndraPost(m_lista[i], [](TCirkPost &p) { p.markKod += 20; });
            continue;
        }
        // At least one list stays free for the readers without a fixed list.
        if (m_antalListor <= m_antalReserverade)
            m_antalListor = std::min(m_antalReserverade + 1, MaxCirkListor);
        const int tiotal = post.kod / 10;
        if (tiotal < 5)
            PlaceraEfterKod(i, tiotal);
        else
            SamlaGrupp(i);
    }
}

void TCirkData::PlaceraEfterKod(int index, int tiotal)
{
    if (tiotal == 2) {
        PlaceraISekvens(index);
        return;
    }
    NastaLista();
    PlaceraILista(index);
}

// Consecutive numbers in the display column stay on one list.
void TCirkData::PlaceraISekvens(int index)
{
    const qint64 nr = LedandeTal(PackaUppCirkPost(m_lista[index]).visning);
    if (nr != m_foregaendeNr + 1) NastaLista();
    m_foregaendeNr = nr;
    PlaceraILista(index);
}

void TCirkData::NastaLista()
{
    ++m_aktuellLista;
    if (m_aktuellLista > m_antalListor) m_aktuellLista = 1;
}

// Round robin over the free lists, each up to its share of the readers to
// place. The first (readers mod free lists) free lists in order take one more,
// so the shares add up to the readers and one round always finds room.
void TCirkData::PlaceraILista(int index)
{
    const int fria = AntalFriaListor();
    if (fria >= 1) {
        const int att = AntalOlistade();
        const int kvot = att / fria;
        const int rest = att - fria * kvot;
        for (int varv = 0; varv <= m_antalListor; ++varv) {
            if (!m_reserverad[m_aktuellLista]) {
                int ordning = 0;
                for (int l = 1; l <= m_aktuellLista; ++l)
                    if (!m_reserverad[l]) ++ordning;
                if (m_raknare[m_aktuellLista] < kvot + (rest >= ordning ? 1 : 0)) {
                    Placera(index, m_aktuellLista);
                    return;
                }
            }
            NastaLista();
        }
    }
    // Every list a journal can have holds a fixed reader: the least loaded one takes it.
    Placera(index, ListaMedFarst());
}

void TCirkData::Placera(int index, int lista)
{
    AndraPost(m_lista[index], [lista](TCirkPost &p) { p.lista = lista; });
    ++m_raknare[lista];
}

int TCirkData::ListaMedFarst() const
{
    const bool finnsFri = AntalFriaListor() > 0;
    int basta = 0;
    for (int l = 1; l <= m_antalListor; ++l) {
        if (finnsFri && m_reserverad[l]) continue;
        if (basta == 0 || m_raknare[l] < m_raknare[basta]) basta = l;
    }
    return basta;
}

// Runs of equal group value in sorted order form the groups.
void TCirkData::SamlaGrupp(int index)
{
    const TCirkPost post = PackaUppCirkPost(m_lista[index]);
    if (m_grupper.isEmpty()
        || (!SammaGrupp(post.grupp, m_foregaendeGrupp) && m_grupper.size() < MaxGrupper))
        m_grupper.append({post.kod, index, 0});
    m_foregaendeGrupp = post.grupp;
    ++m_grupper.last().storlek;
}

int TCirkData::ValjGrupp()
{
    int vald = -1;
    for (int g = 0; g < m_grupper.size(); ++g) {
        const TGrupp &grupp = m_grupper[g];
        if (grupp.storlek == 0) continue;
        if (grupp.kod < 60) {
            vald = g;
            break;
        }
        if (vald < 0 || grupp.storlek > m_grupper[vald].storlek) vald = g;
    }
    if (vald >= 0) m_grupper[vald].kod = EjPlacerad;
    return vald;
}

// Groups go whole, or split, to the least loaded list; a list may take 30 %
// of the group over its share to keep the group together.
void TCirkData::FordelaGrupper()
{
    if (m_grupper.isEmpty()) return;
    const int fria = AntalFriaListor();
    int rest = AntalOlistade();
    int ordning = 0;
    for (int l = 1; l <= m_antalListor; ++l) {
        if (m_reserverad[l]) continue;
        const int kvar = fria - ordning;
        ++ordning;
        m_mal[l] = (rest + kvar - 1) / kvar;
        rest -= m_mal[l];
    }

    for (int g = ValjGrupp(); g >= 0; g = ValjGrupp()) {
        TGrupp &grupp = m_grupper[g];
        while (grupp.storlek > 0) {
            const int lista = ListaMedFarst();
            const int s = grupp.storlek;
            const int marginal = 3 * s / 10;
            int antal = m_mal[lista] - m_raknare[lista];
            // A list already at its share takes the rest of the group rather than nothing.
            if (m_raknare[lista] + s <= m_mal[lista] + marginal || antal <= 0) antal = s;
            for (int k = 0; k < antal; ++k) Placera(grupp.forsta + k, lista);
            grupp.forsta += antal;
            grupp.storlek -= antal;
        }
    }
}

void TCirkData::SattCirkMarkering(int index)
{
    TCirkPost post = PackaUppCirkPost(m_lista[index]);
    const int c = post.markKod;
    const int s1 = post.kod;
    const int s2 = post.sekundar;
    QString mark;
    if (c == 0) {
        mark = QStringLiteral("*");
    } else if (c == 10) {
        mark = QStringLiteral("VD");
    } else if (c == 20) {
        mark = QStringLiteral("D");
    } else if (c < 50) {
        mark = QStringLiteral(".") + QString::number(c - 40);
    } else if (c == 50) {
        mark = QStringLiteral("A");
    } else if (s2 > 40 && s2 < 60) {
        if (s2 != 50) mark = QStringLiteral(".0") + QString::number(s2 - 40);
    } else if (s2 == 10) {
        mark = QStringLiteral("C");
    } else if (c > 70) {
        // Sort code 60 on a fixed list is a reader without a position.
        mark = QStringLiteral("#");
        if (s1 > 50 && s1 != 60) mark += QStringLiteral(".") + QString::number(s1 - 50);
    } else if (s1 > 50 && s1 < 60) {
        mark = QStringLiteral(".") + QString::number(s1 - 50);
    }
    post.markering = mark;
    m_lista[index] = PackaCirkPost(post);
}

}  // namespace

QString PackaCirkPost(const TCirkPost &post)
{
    QString ut;
    ut.reserve(CirkPostLangd);
    LaggTillTal(ut, post.lista);
    LaggTillTal(ut, post.kod);
    LaggTillText(ut, QStringView(&post.typ, 1), KolTyp);
    LaggTillText(ut, post.grupp, KolGrupp);
    LaggTillTal(ut, post.sekundar);
    LaggTillText(ut, post.visning, KolVisning);
    LaggTillTal(ut, post.markKod);
    LaggTillText(ut, post.psId, KolId);
    LaggTillText(ut, post.markering, KolMarkering);
    return ut;
}

TCirkPost PackaUppCirkPost(const QString &post)
{
    const QStringView typ = QStringView(post).mid(KolTyp.start - 1, KolTyp.bredd);
    return {LasTal(post, KolLista),   LasTal(post, KolKod),     typ.isEmpty() ? QChar(u' ') : typ.front(),
            LasText(post, KolGrupp),  LasTal(post, KolSekundar), LasText(post, KolVisning),
            LasTal(post, KolMarkKod), LasText(post, KolId),      LasText(post, KolMarkering)};
}

void ByggCirkulationslista(const QString &tsId, const TPost &tidskrift, QStringList &lista,
                           QHash<QString, TPost> *personer)
{
    TCirkData data(lista);
    data.NollstallCirkData(tidskrift);
    lista.clear();

    TPost person;
    const auto las = [&](const QString &psId) {
        if (personer) {
            const auto kand = personer->constFind(psId);
            if (kand != personer->cend()) {
                person = *kand;
                return true;
            }
        }
        if (!SokPost(tbPsReg, ixPrimar, psId, person)) return false;
        if (personer) personer->insert(person[fPsReg::PsId], person);
        return true;
    };
    GaIgenomPoster(tbPsTsCirk, ixSekundar, tsId, [&](const TPost &rad) {
        if (las(rad[fPsTsCirk::PsId]) && data.ArNarvarande(person)) lista << data.ByggCirkPost(rad, person);
        return true;
    });
    GaIgenomPoster(tbAnsvar, ixPrimar, tsId, [&](const TPost &rad) {
        if (las(rad[fAnsvar::PsId])) lista << data.ByggAnsvarigPost(person);
        return true;
    });
    if (lista.isEmpty()) return;

    Sortera(lista);
    data.KopplaGruppTillLedare();
    Sortera(lista);
    data.FordelaOlistade();
    data.FordelaGrupper();
    for (int i = 0; i < lista.size(); ++i) data.SattCirkMarkering(i);
    Sortera(lista);
}

QHash<QString, int> RaknaPaCirkLista(const QString &tsId, const TPost *tidskrift, QHash<QString, TPost> *personer)
{
    // Person id with the list number of the person's first item, then with
    // the readers on that list.
    QHash<QString, int> antal;
    TPost last;
    if (!tidskrift) {
        if (!SokPost(tbTsReg, ixPrimar, tsId, last)) return antal;
        tidskrift = &last;
    }
    QStringList ordning;
    ByggCirkulationslista(tsId, *tidskrift, ordning, personer);
    std::array<int, 100> paLista{};
    for (const QString &post : std::as_const(ordning)) {
        const TCirkPost las = PackaUppCirkPost(post);
        if (!antal.contains(las.psId)) antal.insert(las.psId, las.lista);
        ++paLista[size_t(las.lista)];
    }
    for (int &n : antal) n = paLista[size_t(n)];
    return antal;
}

/*
 * Reads and writes the HTML table's rows, keyed by name, version and language, and builds the text
 * and list-template rules on them. LasRad and HittaRad fetch a row, and SkrivRad rewrites or
 * inserts one. SparaHtmlText combines them under a table lock and compares the stored row with the
 * copy kept in THtmlText::Laddad, so a row changed since it was read is not overwritten. Templates
 * are rows named "WEB" plus a number; StadaInetMall tidies their text before saving, and MallTyper
 * maps template numbers 1..6 to a page and a set of field-code sections.
 */
#include "mail_intranet/intranettext.h"

#include "core/data/dbanrop.h"
#include "core/templates/mallfalt.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

#include <algorithm>
#include <array>

namespace {

// An empty name yields no row without searching; otherwise this is the row under exactly these
// three strings.
std::optional<THtmlRad> LasRad(const QString &namn, const QString &version, const QString &sprak)
{
    TPost post;
    if (namn.isEmpty() || !SokPost(tbHTML, ixPrimar, Nyckel(namn, version, sprak), post)) return std::nullopt;
    return THtmlRad{post[fHTML::Namn], post[fHTML::Beskrivning], post[fHTML::HtmlText]};
}

// The row under the name in capitals, else under the name as given.
std::optional<THtmlRad> HittaRad(const QString &namn, const QString &version, const QString &sprak)
{
    const QString stor = HtmlNamn(namn);
    std::optional<THtmlRad> rad = LasRad(stor, version, sprak);
    const QString given = namn.trimmed();
    // A second lookup happens only when the trimmed name differs from its capitals: "Start" is
    // tried as "START" and then as "Start", while "START" needs one lookup.
    if (!rad && given != stor) rad = LasRad(given, version, sprak);
    return rad;
}

void SkrivRad(const QString &namn, const THtmlText &t, const QString &text)
{
    TPost post;
    post[fHTML::Namn] = namn;
    post[fHTML::Version] = t.Version;
    post[fHTML::Sprak] = t.Sprak;
    post[fHTML::Beskrivning] = t.Beskrivning;
    post[fHTML::HtmlText] = text;
    // When SkrivOmPost finds nothing to rewrite under the key, the row is appended instead.
    if (!SkrivOmPost(tbHTML, ixPrimar, Nyckel(namn, t.Version, t.Sprak), post)) LaggTillPost(tbHTML, post);
}

struct TMallTyp {
    const char *sida;
    quint32 sektioner;
};

// Indexed by template number minus one, so the order of the entries is the numbering 1..6.
const std::array<TMallTyp, AntalInetMallar> MallTyper{{
    {"TsEnsam", Sektion(fsTsFalt) | Sektion(fsForetag) | Sektion(fsIntranat)},
    {"TsLista", Sektion(fsIntranatNr)},
    {"Ankomst", Sektion(fsIntranatNr) | Sektion(fsIntranatAnkomst)},
    {"Bestallda", Sektion(fsIntranatNr)},
    {"MinaTs", Sektion(fsPsFalt) | Sektion(fsIntranatPerson)},
    {"VisaSprak", Sektion(fsIntranatOvrigt)},
}};

const TMallTyp &MallTyp(int nr)
{
    // Out-of-range numbers are clamped, not rejected: 0 gives the first entry and 99 gives the
    // sixth.
    return MallTyper.at(std::clamp(nr, 1, AntalInetMallar) - 1);
}

}  // namespace

QStringList HtmlSprak()
{
    QStringList sprak;
    for (int nr : {508, 599, 686, 689, 690}) sprak << HamtaText(nr);
    return sprak;
}

QString SprakKod(const QString &sprak)
{
    return sprak.left(1);
}

QString StandardSprak()
{
    return HamtaText(txSprakkod).left(1);
}

int SprakPlats(const QStringList &sprak, const QString &kod)
{
    for (int i = 0; i < sprak.size(); ++i)
        if (!kod.isEmpty() && SprakKod(sprak.at(i)) == kod) return i;
    return -1;
}

QString HtmlNamn(const QString &namn)
{
    // Trimming comes before the cut, so leading blanks use none of the 15 characters: "  minsida "
    // becomes "MINSIDA".
    return namn.trimmed().toUpper().left(HtmlNamnBredd);
}

bool LasHtmlText(THtmlText &t)
{
    // Laddad keeps the row as read, for SparaHtmlText to compare against the table later.
    t.Laddad = HittaRad(t.Namn, t.Version, t.Sprak);
    t.Beskrivning = t.Laddad ? t.Laddad->Beskrivning : QString();
    t.Text = t.Laddad ? t.Laddad->Text : QString();
    if (t.Laddad) {
        // The stored spelling replaces the typed name, so a row found under non-capital letters
        // keeps that name until it is saved.
        t.Namn = t.Laddad->Namn;
        t.Ny = false;
    }
    return t.Laddad.has_value();
}

QList<QStringList> ListaHtmlTexter(const QString &sprak)
{
    QList<QStringList> lista;
    TPost post;
    // The loop stops when ForstaPost or NastaPost returns true, visiting rows in primary-index
    // order.
    for (bool slut = ForstaPost(tbHTML, ixPrimar, post); !slut; slut = NastaPost(tbHTML, ixPrimar, post)) {
        if (post[fHTML::Version] != HtmlTest || post[fHTML::Sprak] != sprak) continue;
        // Template rows are skipped whatever the case of their "WEB" prefix.
        if (post[fHTML::Namn].startsWith(u"WEB", Qt::CaseInsensitive)) continue;
        lista << QStringList{post[fHTML::Namn], post[fHTML::Beskrivning]};
    }
    return lista;
}

HtmlResultat SparaHtmlText(THtmlText &t)
{
    const QString namn = HtmlNamn(t.Namn);
    // A name of blanks only is refused before the table is locked.
    if (namn.isEmpty()) return hrTomtNamn;
    {
        // The lock is held until the closing brace, so the checks and the write happen without
        // another workstation storing in between.
        const TabellSparr sparr(tbHTML);
        if (t.Ny) {
            if (HittaRad(t.Namn, t.Version, t.Sprak)) return hrNamnFinns;
        } else {
            // An existing text is re-read under the name it was loaded with, or under the capitals
            // when nothing was loaded, and must equal Laddad. A row added, changed or deleted
            // since then gives hrAndrad.
            const QString lagrat = t.Laddad ? t.Laddad->Namn : namn;
            if (LasRad(lagrat, t.Version, t.Sprak) != t.Laddad) return hrAndrad;
            // Moving to capitals is refused when a row already stands under them, for example when
            // the text was loaded as "Start" and "START" exists too.
            if (lagrat != namn && LasRad(namn, t.Version, t.Sprak)) return hrNamnFinns;
        }
        SkrivRad(namn, t, t.Text);
        // Written first, so a failed write leaves the old spelling in place.
        if (t.Laddad && t.Laddad->Namn != namn)
            TaBortPoster(tbHTML, ixPrimar, Nyckel(t.Laddad->Namn, t.Version, t.Sprak));
        // Re-read so that Laddad matches what is stored, ready for the next save's comparison.
        t.Laddad = LasRad(namn, t.Version, t.Sprak);
    }
    t.Namn = namn;
    t.Ny = false;
    return hrKlart;
}

TWebbsidaUppdrag TextUppdrag(const THtmlText &t)
{
    TWebbsidaUppdrag uppdrag;
    uppdrag.Sida = u'\\' + HtmlNamn(t.Namn);
    uppdrag.Version = t.Version;
    uppdrag.Sprak = t.Sprak;
    uppdrag.Text = t.Text;
    return uppdrag;
}

QString InetMallNamn(int nr)
{
    // There is no range check: 99 gives "WEB99".
    return QStringLiteral("WEB") + QString::number(nr);
}

QString InetMallSida(int nr)
{
    return QString::fromLatin1(MallTyp(nr).sida);
}

quint32 InetMallSektioner(int nr)
{
    return MallTyp(nr).sektioner;
}

bool KortaInetMallrad(QString &rad)
{
    if (rad.size() <= InetMallBredd) return false;
    rad.truncate(InetMallBredd);
    return true;
}

QString StadaInetMall(const QString &text)
{
    QStringList rader = text.split(u'\n');
    // Only the first InetMallRader lines are cut and trimmed; any later lines pass through
    // unchanged.
    for (int i = 0; i < rader.size() && i < InetMallRader; ++i) {
        KortaInetMallrad(rader[i]);
        rader[i] = TrimHoger(rader[i]);
    }
    return rader.join(u'\n');
}

HtmlResultat SparaInetMall(THtmlText &t)
{
    if (t.Beskrivning.trimmed().isEmpty()) return hrTomBeskrivning;
    // The save works on a copy, so `t` keeps its untidied text and old state unless the save
    // succeeds.
    THtmlText ny = t;
    ny.Text = StadaInetMall(t.Text);
    const HtmlResultat resultat = SparaHtmlText(ny);
    if (resultat == hrKlart) t = ny;
    return resultat;
}

HtmlResultat SparaTestmall(int nr, const THtmlText &t, TWebbsidaUppdrag &uppdrag)
{
    if (t.Beskrivning.trimmed().isEmpty()) return hrTomBeskrivning;
    const QString text = StadaInetMall(t.Text);
    {
        const TabellSparr sparr(tbHTML);
        // The row is always written under TestMallNr's name, whatever `nr` is, without
        // SparaHtmlText's checks, so it overwrites any earlier scratch row.
        SkrivRad(InetMallNamn(TestMallNr), t, text);
    }
    uppdrag = TWebbsidaUppdrag();
    uppdrag.Sida = InetMallSida(nr);
    uppdrag.Version = t.Version;
    uppdrag.Sprak = t.Sprak;
    // The tidied text reaches the preview as Mall, whereas TextUppdrag passes Text.
    uppdrag.Mall = text;
    return hrKlart;
}

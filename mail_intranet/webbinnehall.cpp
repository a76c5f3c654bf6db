/*
 * Turns the tables into the HTML text of the intranet pages, with no window and today's date taken
 * from the caller. A template comes from HamtaMall or HamtaFragment. List pages read a column
 * template into TMallkolumn lines, walk a register and build each line from UrlKolumn, MarkKolumn
 * and HTMLLank. The journal page and the person's page build a catalogue with Faltlista, whose
 * entries hold a code in their first KodBredd characters and a value after it; FyllKodrader fills
 * the values and SlaSamman merges each template line through ErsattWebbkoder. Every builder except
 * ByggSprakval and ByggBestallningsformular wraps its result in FormStart and FormSlut.
 */
#include "mail_intranet/webbinnehall.h"

#include "core/data/kopplade.h"
#include "core/links/lankrader.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/templates/mallfalt.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"
#include "mail_intranet/html.h"

#include <QSet>
#include <algorithm>

namespace {

// Visible width the title link is padded to in list lines; the arrival lines use AnkomstLankBredd
// and then strip the trailing blanks.
constexpr int ListLankBredd = 100;
constexpr int AnkomstLankBredd = 85;
// Longest arrival period in days; the condition's day count is clamped to 1..MaxPeriod.
constexpr int MaxPeriod = 16;
constexpr int AlternativBredd = 65;

// Trailing blanks off, with no length limit (template lines and values).
QString UtanSlutblanka(const QString &text)
{
    // Only spaces are taken off, so a tab at the end stays: "ab  " gives "ab".
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == u' ') --n;
    return text.left(n);
}

QString Fyll(const QString &text, int bredd)
{
    // Pads but never cuts: "abc" at width 5 gives "abc  ", and a longer text is returned whole.
    return text.size() >= bredd ? text : text + QString(bredd - text.size(), u' ');
}

QStringList Rader(const QString &text)
{
    // Carriage returns are dropped so CRLF and LF templates give the same lines; a final newline
    // yields one last empty line.
    QString t = text;
    t.remove(u'\r');
    return t.split(u'\n');
}

QString SomDatum(const QString &yyyymmdd)
{
    // Eight digits become 4-2-2 parts joined by hyphens; shorter input gives short or empty parts
    // without an error.
    return yyyymmdd.left(4) + u'-' + yyyymmdd.mid(4, 2) + u'-' + yyyymmdd.mid(6, 2);
}

QString Post(const QString &prefix, const QString &namn)
{
    // A catalogue entry: the prefix, then the name padded to 20; Kod later reads the code back
    // from its first KodBredd characters.
    return prefix + VansterJustera(namn, 20, u' ');
}

void Poster(QStringList &lista, const QString &prefix, std::initializer_list<int> texter)
{
    // Entries are added in the order the text numbers are given, and FyllKodrader relies on that
    // order.
    for (int t : texter) lista << Post(prefix, HamtaText(t));
}

QString Kod(const QString &post)
{
    // The code the bracket placeholders are matched against, without its padding blanks.
    return UtanSlutblanka(post.left(KodBredd));
}

QString Alternativ(const QString &text)
{
    // Options are padded to AlternativBredd before escaping so the list box columns line up in the
    // monospaced font.
    return "<OPTION>" + KodaHtml(VansterJustera(text, AlternativBredd, u' '));
}

// Every merge line of a page: an empty one breaks the preformatted block.
QString SlaSamman(const QString &mall, const QStringList &lista, const QStringList &htmlKoder)
{
    QString ut;
    for (const QString &rad : Rader(mall)) {
        const QString samman = ErsattWebbkoder(UtanSlutblanka(rad), lista, htmlKoder);
        // A line that is blank after replacement closes the preformatted block and opens a new
        // paragraph; every other line ends in a break.
        ut += samman.trimmed().isEmpty() ? QStringLiteral("</PRE><P><PRE>") : samman + "<BR>";
    }
    return ut;
}

}  // namespace

QString HamtaFragment(const QString &namn, const QString &version, const QString &sprak)
{
    TPost p;
    // Rows are stored under the name in capitals; rows carried over from
    // older installations may keep the name as it was written.
    if (SokPost(tbHTML, ixPrimar, Nyckel(namn.toUpper(), version, sprak), p)) return p[fHTML::HtmlText];
    // The second lookup runs only when the name has lower-case letters, so an all-capital name is
    // never searched twice.
    if (namn != namn.toUpper() && SokPost(tbHTML, ixPrimar, Nyckel(namn, version, sprak), p))
        return p[fHTML::HtmlText];
    return {};
}

QString HamtaMall(const TWebbkontext &ktx, const QString &namn)
{
    // A template on screen replaces every stored one, so a preview uses it whether WEB2, WEB4 or
    // WEB99 is asked for.
    return ktx.Mall.isEmpty() ? HamtaFragment(namn, ktx.Version, ktx.Sprak) : ktx.Mall;
}

QList<TMallkolumn> LasKolumnmall(const QString &mall)
{
    QList<TMallkolumn> kolumner;
    for (const QString &rad : Rader(mall)) {
        if (rad.startsWith(u'#')) break;
        // For example the line "3 Web" gives Kod 3 and Etikett "Web", so Bredd is 4.
        kolumner << TMallkolumn{LedandeTal(rad.left(2).trimmed()), rad.mid(2, 20).trimmed()};
    }
    return kolumner;
}

bool ArKryssruta(const QString &etikett)
{
    // Only the first and third characters are checked: "[x]" and "[ ]abc" both count.
    return etikett.size() >= 3 && etikett[0] == u'[' && etikett[2] == u']';
}

QString HTMLLank(const QString &modul, const QString &atgard, const QString &id, const QString &text, int bredd)
{
    // Without an id there is no link, and a check-box label is shown as an empty box.
    if (id.isEmpty()) return KodaHtml(Fyll(ArKryssruta(text) ? QStringLiteral("[ ]") : text, bredd));
    const QString lank = QStringLiteral("<A HREF=\"/lunavik/%1/%2?IdNr=%3\">%4</A>")
                             .arg(KodaHtml(modul), KodaHtml(atgard), KodaHtml(id), KodaHtml(text));
    // Padding counts the visible text only, because tags and entities take no columns: a
    // 30-character title at width 100 gets 70 blanks, and a text wider than that gets none.
    return lank + QString(std::max<qsizetype>(0, bredd - text.size()), u' ');
}

QString UrlKolumn(const QString &agare, const QString &etikett, int bredd, int nr, const QString &id)
{
    // Bredd is the label length plus one, so the cut keeps the whole label and the padding leaves
    // one blank after it.
    const QString text = UtanSlutblanka(etikett.left(bredd - 1));
    TPost p;
    // Addresses are stored under owner, id, "U" and the address number 1-5.
    if (!SokPost(tbURL, ixPrimar, Nyckel(agare, id, "U", QString::number(nr)), p))
        return Fyll(ArKryssruta(etikett) ? QStringLiteral("[ ]") : QString(), bredd);
    const QString fyll(std::max<qsizetype>(0, bredd - text.size()), u' ');
    // An address that cannot be a link still shows the label as plain text, padded the same way.
    if (!ArLankbarAdress(p[fURL::Adress])) return text + fyll;
    return "<A HREF=\"" + KodaHtml(p[fURL::Adress]) + "\">" + text + "</A>" + fyll;
}

QString MarkKolumn(bool villkor, const QString &etikett, int bredd)
{
    if (villkor) return Fyll(etikett, bredd);
    return Fyll(ArKryssruta(etikett) ? QStringLiteral("[ ]") : QString(), bredd);
}

bool UppfyllerVillkor(const TVillkor &villkor, const TPost &post)
{
    // A field number of zero or below means no condition.
    if (villkor.Falt <= 0) return true;
    // A field beyond the record's end compares as empty.
    const QString falt = villkor.Falt < int(post.size()) ? post[villkor.Falt] : QString();
    int jamfort;
    if (villkor.Numerisk) {
        const int a = LedandeTal(falt), b = LedandeTal(villkor.Varde);
        jamfort = a < b ? -1 : a > b ? 1 : 0;
    } else {
        // The field is cut to the value's length and upper-cased, so the value works as a prefix:
        // field "Nature" against "NAT" compares equal.
        jamfort = QString::compare(falt.left(villkor.Varde.size()).toUpper(), villkor.Varde, Qt::CaseSensitive);
    }
    // Operators 1-6 stand for =, <, >, <=, >= and <>; any other number fails every record.
    switch (villkor.Operator) {
    case 1: return jamfort == 0;
    case 2: return jamfort < 0;
    case 3: return jamfort > 0;
    case 4: return jamfort <= 0;
    case 5: return jamfort >= 0;
    case 6: return jamfort != 0;
    default: return false;
    }
}

bool HarIntranetmarkering(const TPost &tidskrift)
{
    // With slot 14 unmapped no journal counts as marked.
    return KopplingTs[14] > 0 && LedandeTal(SlotVarde(tidskrift, KopplingTs, 14)) > 0;
}

QString SokKod(const QString &text, const QStringList &tabell)
{
    const qsizetype i = tabell.indexOf(text);
    // Positions past 15 are treated as absent; for example index 2 gives "3 " after left
    // justification.
    return i >= 0 && i < 15 ? VansterJustera(QString::number(i + 1), 2, u' ') : QStringLiteral("  ");
}

QStringList HamtaUrlLista(const QString &agare, const QString &id)
{
    QStringList lista;
    TPost p;
    // The list always has five entries, so each keeps the place of its address number.
    for (int nr = 1; nr <= 5; ++nr)
        lista << (SokPost(tbURL, ixPrimar, Nyckel(agare, id, "U", QString::number(nr)), p) ? p[fURL::Adress]
                                                                                            : QString());
    return lista;
}

QStringList ListaTsAmnen(const QString &tsId)
{
    QStringList lista;
    GaIgenomPoster(tbTsAmne, ixPrimar, tsId, [&](const TPost &rad) {
        TPost amne;
        // Subject codes without a register row are left out.
        if (SokPost(tbAmReg, ixPrimar, rad[fTsAmne::AmKod], amne)) lista << amne[fAmReg::Namn];
        return true;
    });
    return lista;
}

QStringList ListaTsLeverantorer(const QString &tsId)
{
    QStringList lista;
    GaIgenomPoster(tbTsLev, ixPrimar, tsId, [&](const TPost &rad) {
        TPost lev;
        if (SokPost(tbLvReg, ixPrimar, rad[fTsLev::LvId], lev))
            lista << lev[fLvReg::Namn] + u'\\' + lev[fLvReg::LvId];
        return true;
    });
    return lista;
}

QStringList ListaTsAnmarkningar(const QString &tsId)
{
    QStringList lista;
    GaIgenomPoster(tbTsAnm, ixPrimar, tsId, [&](const TPost &rad) {
        lista << rad[fTsAnm::RadText];
        return true;
    });
    return lista;
}

QStringList ListaWebAnkomster(const QString &tsId)
{
    QStringList lista;
    qsizetype sista = 0;
    GaIgenomPoster(tbAnKom, ixPrimar, tsId, [&](const TPost &rad) {
        // The first 29 characters are year, volume, number and arrival date in fixed widths;
        // volume:number follows. ByggTsEnstaka cuts these lines at those offsets.
        lista << VansterJustera(rad[fAnKom::Ar], 5, u'_') + VansterJustera(rad[fAnKom::Volym], 6, u'_') +
                     VansterJustera(rad[fAnKom::Nummer], 10, u'_') + VansterJustera(rad[fAnKom::AnkDatum], 8, u' ') +
                     UtanSlutblanka(rad[fAnKom::Volym]) + u':' + UtanSlutblanka(rad[fAnKom::Nummer]);
        // sista marks the end of the last line with an arrival date, a status above "0" or claim
        // data, so trailing lines without any are cut off; with none the list is empty.
        if (!UtanSlutblanka(rad[fAnKom::AnkDatum]).isEmpty() || rad[fAnKom::Status] > u"0" ||
            !rad[fAnKom::BevDatum].isEmpty() || !rad[fAnKom::BevText].isEmpty())
            sista = lista.size();
        return true;
    });
    lista.resize(sista);
    return lista;
}

namespace {

// The catalogue with the register groups already read, so that a page reads
// each register's field names once for its entries and its values.
QStringList Faltlista(quint32 bitar, const TRegistergrupp &ts, const TRegistergrupp &ps)
{
    QStringList lista;
    const auto har = [&](int bit) { return (bitar & Sektion(bit)) != 0; };
    if (har(fsTsFalt)) {
        // The register's field names first, then three fixed entries, in the order the values are
        // filled.
        for (const QString &namn : ts.Namn) lista << Post("TS.", namn);
        Poster(lista, "TS.", {48, 206, 207});
    }
    if (har(fsPsFalt)) {
        for (const QString &namn : ps.Namn) lista << Post("PS.", namn);
        Poster(lista, "PS.", {208, 206, 207});
    }
    if (har(fsForetag)) Poster(lista, "FT.", {122, 569, 197, 571, 572});
    if (har(fsIntranat)) {
        Poster(lista, "UR.TS.", {326, 694, 695, 729, 528});
        Poster(lista, "UR.LV.", {696, 697, 698});
        Poster(lista, "SN.", {303, 305});
        Poster(lista, "AM.T.", {683});
        Poster(lista, "RE.T.", {128});
        Poster(lista, "LV.T.", {326});
        Poster(lista, "AN.T.", {240, 359});
        Poster(lista, "OV.", {14});
    }
    if (har(fsIntranatPerson)) {
        Poster(lista, "PS.", {57, 31});
        Poster(lista, "OV.", {14});
    }
    return lista;
}

}  // namespace

QString ErsattWebbkoder(const QString &rad, const QStringList &lista, const QStringList &htmlKoder)
{
    QString rest = rad;
    QString ut;
    // Searching always continues in the text after the placeholder, so brackets inside an inserted
    // value are never replaced.
    for (qsizetype p = rest.indexOf(u'['); p >= 0; p = rest.indexOf(u'[')) {
        ut += rest.left(p);
        rest = rest.mid(p + 1);
        const qsizetype q = rest.indexOf(u']');
        QString kod;
        bool hoger = false;
        if (q >= 0) {
            kod = UtanSlutblanka(rest.left(q));
            // A blank right after "[" asks for right justification; it is tested before the code
            // is trimmed.
            hoger = kod.startsWith(u' ');
            rest = rest.mid(q + 1);
        } else {
            // An unclosed bracket takes the rest of the line as its code and gets no width.
            kod = UtanSlutblanka(rest);
            rest.clear();
        }
        kod = TrimVanster(kod);
        const auto post = std::find_if(lista.cbegin(), lista.cend(), [&](const QString &e) { return Kod(e) == kod; });
        // An unknown code drops the placeholder entirely while the text before it is kept.
        if (post == lista.cend()) continue;
        QString varde = post->mid(KodBredd);
        const bool html = std::any_of(htmlKoder.cbegin(), htmlKoder.cend(),
                                      [&](const QString &h) { return kod.startsWith(h); });
        if (q >= 0) {
            // The width is that of the whole placeholder, both brackets included: "[TS.Titel
            // ]" has 14 inner characters and gives width 16, so the value takes the placeholder's
            // space.
            const int bredd = int(q) + 2;
            varde = hoger ? HogerJustera(varde, bredd, u' ') : VansterJustera(varde, bredd, u' ');
        }
        ut += html ? varde : KodaHtml(varde);
    }
    return ut + rest;
}

QString ListRad(const TWebbkontext &ktx, const QString &tsId, const QString &titel, const QList<TMallkolumn> &mall,
                const QString &atgard)
{
    QString rad;
    for (const TMallkolumn &k : mall)
        if (k.Kod >= 1 && k.Kod <= 5) rad += UrlKolumn("TS", k.Etikett, k.Bredd(), k.Kod, tsId);
    return rad + HTMLLank(ktx.Modul, atgard, tsId, titel, ListLankBredd) + "<BR>";
}

QString ByggTitellista(const TWebbkontext &ktx, const QString &sok, const QString &atgard, TListslag slag)
{
    const bool tidskrifter = slag == TListslag::Tidskrifter;
    const QString &listKod = VillkorsListor[tidskrifter ? 0 : 1];
    const int tabell = VillkorsRegister(listKod);
    TVillkor villkor;
    LasVillkor(listKod, villkor);
    // Subjects get no columns, so their line is the name link alone.
    const QList<TMallkolumn> mall = tidskrifter ? LasKolumnmall(HamtaMall(ktx, "WEB2")) : QList<TMallkolumn>();
    QString ut = FormStart;
    const auto lagg = [&](const TPost &post) {
        if ((!tidskrifter || HarIntranetmarkering(post)) && UppfyllerVillkor(villkor, post))
            ut += ListRad(ktx, post[fRegister::Id], post[fRegister::Namn], mall, atgard);
    };
    TPost post;
    // "*text" walks the whole secondary index for a substring; a lone "*" falls to the prefix
    // search.
    if (sok.startsWith(u'*') && sok.size() > 1) {
        const QString del = sok.mid(1).toUpper();
        for (bool slut = ForstaPost(tabell, ixSekundar, post); !slut; slut = NastaPost(tabell, ixSekundar, post))
            if (post[fRegister::Namn].toUpper().contains(del)) lagg(post);
    } else {
        const QString borjan = sok.toUpper();
        // The walk starts at the nearest name and stops at the first that no longer begins with
        // the search text; an empty search lists from the start to the end.
        for (bool slut = SokNarmastePost(tabell, ixSekundar, sok, post);
             !slut && post[fRegister::Namn].toUpper().startsWith(borjan); slut = NastaPost(tabell, ixSekundar, post))
            lagg(post);
    }
    return ut + FormSlut;
}

QString ByggBestallda(const TWebbkontext &ktx)
{
    // Dates as yyyyMMdd text, so string order is date order.
    const QString idag = ktx.Idag.toString("yyyyMMdd");
    const QList<TMallkolumn> mall = LasKolumnmall(HamtaMall(ktx, "WEB4"));
    QString ut = FormStart;
    const auto lagg = [&](const TPost &b) {
        // An order is listed only while its from date is not after today and its to date is not
        // before it.
        if (b[fBestall::DatumFrom] > idag || idag > b[fBestall::DatumTom]) return;
        // The first eight characters of the order id are shown as a date.
        ut += KodaHtml(SomDatum(b[fBestall::Id].left(8))) + "  " +
              ListRad(ktx, b[fBestall::TsId], b[fBestall::Titel], mall, "tsenstaka");
    };
    if (AntalPoster(tbBestall) > 0) {
        TPost b;
        // The last record is added before the loop, which then walks backwards until
        // ForegaendePost reports the start.
        SistaPost(tbBestall, ixPrimar, b);
        lagg(b);
        while (!ForegaendePost(tbBestall, ixPrimar, b)) lagg(b);
    }
    return ut + FormSlut;
}

QString ByggBestallningsformular(const QString &psId)
{
    TVillkor villkor;
    LasVillkor(VillkorsListor[2], villkor);
    // Journal ids per kind of relation; types "DB" and "DI" both count as direct.
    QSet<QString> cirk, direkt, ih;
    GaIgenomPoster(tbPsTsCirk, ixPrimar, psId, [&](const TPost &r) {
        cirk.insert(r[fPsTsCirk::TsId]);
        return true;
    });
    GaIgenomPoster(tbPsTsDir, ixPrimar, psId, [&](const TPost &r) {
        const QString typ = r[fPsTsDir::Typ].trimmed();
        if (typ == u"DB" || typ == u"DI") direkt.insert(r[fPsTsDir::TsId]);
        if (typ == u"IH") ih.insert(r[fPsTsDir::TsId]);
        return true;
    });
    QString markerade, ovriga;
    const auto ruta = [](QString &ut, QLatin1String namn, const QString &id, bool markerad) {
        ut.append(QLatin1String("<input type=\"checkbox\" name=\"")).append(namn);
        ut.append(QLatin1String("\" value=\"")).append(id);
        ut.append(markerad ? QLatin1String("\" checked>") : QLatin1String("\">"));
    };
    // Of each journal only its id, its title and the field the condition tests.
    QList<int> falt{fTsReg::TsId, fTsReg::Titel};
    // The condition's field is read only when it lies after the title and within the table;
    // otherwise UppfyllerVillkor sees it as empty.
    if (villkor.Falt > fTsReg::Titel && villkor.Falt <= AntalFalt(tbTsReg)) falt << villkor.Falt;
    GaIgenomAllaFalt(tbTsReg, ixSekundar, falt, [&](const TPost &ts) {
        if (!UppfyllerVillkor(villkor, ts)) return true;
        const QString &id = ts[fTsReg::TsId];
        const bool c = cirk.contains(id), d = direkt.contains(id), i = ih.contains(id);
        // Journals with any relation go to the first group, the rest to the second, each in
        // secondary-index order.
        QString &ut = c || d || i ? markerade : ovriga;
        const QString html = KodaHtml(id);
        ruta(ut, QLatin1String("Cirk"), html, c);
        ruta(ut, QLatin1String("Dir"), html, d);
        ruta(ut, QLatin1String("IH"), html, i);
        ut.append(u' ').append(KodaHtml(ts[fTsReg::Titel])).append(QLatin1String("<BR>"));
        return true;
    });
    return markerade + "<BR>" + ovriga;
}

QString ByggSprakval(const QString &mall, const QString &sprak)
{
    QString ut = "<SELECT NAME=\"sprak\">";
    for (const QString &rad : Rader(mall)) {
        if (rad.startsWith(u'#')) break;
        if (rad.trimmed().isEmpty()) continue;
        // The language code is the line's first character and the shown name its characters 3-22;
        // blank lines are skipped.
        const QString kod = rad.left(1);
        ut += "<OPTION VALUE=\"" + KodaHtml(kod) + u'"' + (kod == sprak ? " selected=\"selected\"" : "") + u'>' +
              KodaHtml(rad.mid(2, 20).trimmed());
    }
    return ut + "</SELECT>";
}

namespace {

struct TAnkomstPost {
    int Alder = 0;
    QString Titel, Datum, Typ, TsId;
    TPost Tidskrift;
};

struct TAnkomstRad {
    QString Datum, Text;
};

}  // namespace

QString ByggAnkomstlista(const TWebbkontext &ktx)
{
    // Without a condition row every journal is listed, for today only.
    TVillkor villkor;
    // Day count clamped to 1..16, with 1 when there is no condition row: a count of 30 gives 16,
    // so start is 15 days before today.
    const int period = std::clamp(LasVillkor(VillkorsListor[0], villkor) ? villkor.AntalDagar : 0, 1, MaxPeriod);
    const QString idag = ktx.Idag.toString("yyyyMMdd");
    const QString start = ktx.Idag.addDays(-(period - 1)).toString("yyyyMMdd");
    const QList<TMallkolumn> mall = LasKolumnmall(HamtaMall(ktx, "WEB99"));

    QList<TAnkomstPost> poster;
    TPost rad;
    for (bool slut = SokNarmastePost(tbDagAnkom, ixPrimar, start, rad); !slut;
         slut = NastaPost(tbDagAnkom, ixPrimar, rad)) {
        const QString datum = rad[fDagAnkom::Datum];
        // Later rows are skipped, not a reason to stop, so the walk goes on to the table's end.
        if (datum < start || datum > idag) continue;
        TPost ts;
        if (!SokPost(tbTsReg, ixPrimar, rad[fDagAnkom::TsId], ts) || !UppfyllerVillkor(villkor, ts)) continue;
        const QDate d = QDate::fromString(datum, "yyyyMMdd");
        // Age in days before today; an unreadable date gets the period, so it sorts after every
        // valid day. The four-character id only breaks sort ties.
        poster << TAnkomstPost{d.isValid() ? int(d.daysTo(ktx.Idag)) : period, ts[fTsReg::Titel].left(80), datum,
                               rad[fDagAnkom::Typ].trimmed(), rad[fDagAnkom::TsId].left(4), ts};
    }
    // Newest day first, then titles in name order, then type "H" before others, then id.
    std::stable_sort(poster.begin(), poster.end(), [](const TAnkomstPost &a, const TAnkomstPost &b) {
        if (a.Alder != b.Alder) return a.Alder < b.Alder;
        if (const int t = JamforNamn(a.Titel, b.Titel)) return t < 0;
        if (a.Typ != b.Typ) return a.Typ == u"H";
        return a.TsId < b.TsId;
    });

    QList<TAnkomstRad> rader;
    for (const TAnkomstPost &e : poster) {
        const QString tsId = e.Tidskrift[fTsReg::TsId];
        // Only the rows the entry can list are kept: a copy of every row costs
        // more than the walk.
        const bool innehall = e.Typ == u"IH";
        QList<TPost> nummer;
        // A table-of-contents entry takes every issue with a TocId; an arrival entry takes issues
        // that arrived that day with more than zero copies.
        const std::vector<Radvillkor> urval =
            innehall ? std::vector<Radvillkor>{{fAnKom::TocId, Jamforelse::Olika, QString()}}
                     : std::vector<Radvillkor>{{fAnKom::AnkDatum, Jamforelse::Lika, e.Datum},
                                            {fAnKom::ExAnkomna, Jamforelse::Storre, QStringLiteral("0")}};
        GaIgenomUrval(tbAnKom, ixPrimar, tsId, urval, [&](const TPost &r) {
            nummer << r;
            return true;
        });
        // One line per issue: columns 1-5 web addresses, 6 arrived, 7 intranet mark, 8
        // table-of-contents link or empty mark, then the title link, "--" and the reference.
        const auto lagg = [&](const TPost &nr, bool ankommen, const QString &tocId) {
            QString text;
            for (const TMallkolumn &k : mall) {
                if (k.Kod >= 1 && k.Kod <= 5) text += UrlKolumn("TS", k.Etikett, k.Bredd(), k.Kod, tsId);
                else if (k.Kod == 6) text += MarkKolumn(ankommen, k.Etikett, k.Bredd());
                else if (k.Kod == 7) text += MarkKolumn(HarIntranetmarkering(e.Tidskrift), k.Etikett, k.Bredd());
                else if (k.Kod == 8)
                    text += tocId.isEmpty() ? MarkKolumn(false, k.Etikett, k.Bredd())
                                            : HTMLLank(ktx.Modul, "tocs", tocId, k.Etikett, k.Bredd());
            }
            text += UtanSlutblanka(HTMLLank(ktx.Modul, "tsenstaka", tsId, e.Tidskrift[fTsReg::Titel], AnkomstLankBredd)) +
                    " -- " + KodaHtml(SattIhopHanvisning(nr[fAnKom::Ar], nr[fAnKom::Volym], nr[fAnKom::Nummer])) +
                    "<BR>";
            rader << TAnkomstRad{e.Datum, text};
        };
        if (innehall) {
            GaIgenomPoster(tbTocInfo, ixSekundar, Nyckel(tsId, e.Datum), [&](const TPost &toc) {
                const auto nr = std::find_if(nummer.cbegin(), nummer.cend(), [&](const TPost &r) {
                    return !r[fAnKom::TocId].isEmpty() && r[fAnKom::TocId] == toc[fTocInfo::Id];
                });
                // A table of contents without a matching issue gives no line.
                if (nr == nummer.cend()) return true;
                const QString ank = (*nr)[fAnKom::AnkDatum];
                // An issue whose arrival date is the entry's own date is skipped here.
                if (ank == e.Datum) return true;
                // Marked arrived only with status "0" and an arrival date not after the entry's
                // date.
                const bool ankommen = (*nr)[fAnKom::Status] == u"0" && !ank.isEmpty() && ank <= e.Datum;
                lagg(*nr, ankommen, toc[fTocInfo::Id]);
                return true;
            });
        } else {
            for (const TPost &nr : nummer) {
                const QString toc = nr[fAnKom::TocId];
                // Arrival lines are always marked arrived; the contents link is given only when
                // the TocId's first eight characters are not after the entry's date.
                lagg(nr, true, !toc.isEmpty() && toc.left(8) <= e.Datum ? toc : QString());
            }
        }
    }

    QString ut = FormStart;
    const QString rubrik = HamtaFragment("ANKOMRUB", ktx.Version, ktx.Sprak);
    QString forra;
    for (qsizetype i = 0; i < rader.size(); ++i) {
        // The heading fragment and the date open each new day's group.
        if (i == 0 || rader[i].Datum != forra)
            ut += rubrik + u' ' + KodaHtml(SomDatum(rader[i].Datum)) + "</PRE><P><PRE>";
        forra = rader[i].Datum;
        ut += rader[i].Text;
    }
    return ut + FormSlut;
}

QString ByggMinaTs(const TWebbkontext &ktx, const QString &psId)
{
    TPost ps;
    // No person gives an empty string, not an empty form block.
    if (psId.isEmpty() || !SokPost(tbPsReg, ixPrimar, psId, ps)) return {};
    const TRegistergrupp grupp = LasRegistergrupp(tbPsReg);
    QStringList lista = Faltlista(Sektion(fsPsFalt) | Sektion(fsIntranatPerson), {}, grupp);

    // Each entry starts with its relation letter, followed by the title.
    QStringList relationer = ListaPersonensTs(psId, "CDRI");
    // The letters C, D, I, R in turn, and within a letter the titles in Swedish order.
    std::stable_sort(relationer.begin(), relationer.end(),
                     [](const QString &a, const QString &b) { return JamforNamn(a, b) < 0; });
    // Four extra rows for headings and summary, up to 20.
    QString val = QStringLiteral("<SELECT NAME=\"titlar\" SIZE=%1>").arg(std::min<qsizetype>(relationer.size() + 4, 20));
    QChar forra;
    QHash<QChar, int> antal;
    const auto gruppText = [](QChar c) {
        return HamtaText(c == u'C' ? 266 : c == u'D' ? 267 : c == u'R' ? 23 : 63);
    };
    for (const QString &r : relationer) {
        const QChar bokstav = r.isEmpty() ? QChar() : r[0];
        // A heading option opens each new letter.
        if (bokstav != forra) val += Alternativ(QString(8, u'_') + u' ' + gruppText(bokstav) + u' ' + QString(50, u'_'));
        forra = bokstav;
        val += Alternativ(r.mid(1, 38));
        ++antal[bokstav];
    }
    val += Alternativ(QString(8, u'_') + u' ' + HamtaText(txSumma) + u' ' + QString(65, u'_'));
    for (const QChar c : {u'C', u'D', u'I', u'R'}) {
        if ((c == u'I' || c == u'R') && antal.value(c) == 0) continue;
        val += Alternativ(QString(10, u' ') + VansterJustera(gruppText(c), 29, u' ') +
                          HogerJustera(QString::number(antal.value(c)), 10, u' '));
    }
    val += "</OPTION></SELECT>";

    QStringList varden;
    // Values in the entries' order: the fields, then the three extra entries and texts 57 and 31,
    // the last getting the list box.
    for (int f : grupp.Falt) varden << ps[f];
    varden << QString::number(RaknaCirkTidskrifter(psId)) << QString::number(SummaPoster(psId, "PS", "DB"))
           << QString::number(SummaPoster(psId, "PS", "DI")) << HamtaEpost("PS", psId, 1) << val;
    FyllKodrader("PS", lista, varden);
    FyllKodrader("OV", lista, {ktx.Idag.toString("yyyy-MM-dd")});
    // The list box entry's code, so that its markup goes in unescaped.
    const QString valKod = Kod(Post("PS.", HamtaText(31)));
    return FormStart + SlaSamman(HamtaMall(ktx, "WEB99"), lista, {valKod}) + FormSlut;
}

QString ByggTsEnstaka(const TWebbkontext &ktx, const QString &tsId)
{
    TPost ts;
    // No journal gives the form block with nothing in it.
    if (tsId.isEmpty() || !SokPost(tbTsReg, ixPrimar, tsId, ts)) return FormStart + FormSlut;
    const TRegistergrupp grupp = LasRegistergrupp(tbTsReg);
    QStringList lista = Faltlista(Sektion(fsTsFalt) | Sektion(fsForetag) | Sektion(fsIntranat), grupp, {});
    FyllKodrader("TS", lista, RegistergruppVarden(grupp, ts));
    const QString mall = HamtaMall(ktx, "WEB99");
    // A section is read only when the template names its prefix: without "AM." the subjects are
    // never looked up.
    const auto finns = [&](const char *kod) { return mall.contains(QLatin1String(kod)); };
    FyllKodrader("FT", lista, {ComGlo.Namn, ComGlo.Avd, ComGlo.UtdAdr, ComGlo.PAdr, ComGlo.Tele});
    FyllKodrader("OV", lista, {ktx.Idag.toString("yyyyMMdd")});
    if (finns("AM.")) {
        const QStringList amnen = ListaTsAmnen(tsId);
        if (!amnen.isEmpty()) {
            QString v = "<SELECT NAME=\"amne\">";
            for (const QString &a : amnen) v += "<OPTION>" + KodaHtml(a);
            FyllKodrader("AM", lista, {v + "</OPTION></SELECT>"});
        }
    }
    if (finns("RE.")) {
        const QStringList anm = ListaTsAnmarkningar(tsId);
        if (!anm.isEmpty()) {
            QString v = QStringLiteral("<SELECT NAME=\"amn\" SIZE=%1>").arg(std::min<qsizetype>(anm.size(), 3));
            for (const QString &a : anm) v += "<OPTION>" + KodaHtml(a);
            FyllKodrader("RE", lista, {v + "</SELECT>"});
        }
    }
    QString forstaLev;
    if (finns("LV.") || finns("UR.")) {
        const QStringList lev = ListaTsLeverantorer(tsId);
        if (!lev.isEmpty()) {
            QString v = "<SELECT NAME=\"lev\">";
            for (const QString &l : lev) v += "<OPTION>" + KodaHtml(l.section(u'\\', 0, 0));
            FyllKodrader("LV", lista, {v + "</SELECT>"});
            // The first supplier's id, used for its web addresses under UR.
            forstaLev = UtanSlutblanka(lev.first().section(u'\\', 1));
        }
    }
    if (finns("SN.") || finns("AN.")) {
        const QStringList ank = ListaWebAnkomster(tsId);
        if (!ank.isEmpty()) {
            QString v = "<SELECT NAME=\"ankom\">";
            // Newest first; each option is cut to the 29 characters of year, volume, number and
            // date.
            for (auto i = ank.crbegin(); i != ank.crend(); ++i) v += "<OPTION>" + KodaHtml(i->left(29));
            const QString text = HamtaText(359);
            FyllKodrader("AN", lista,
                         {v + "</SELECT>", HTMLLank(ktx.Modul, "tottocs", tsId, text, int(text.size()) + 2)});
            // From the last line: volume:number from position 29 and the arrival date from
            // position 21.
            FyllKodrader("SN", lista, {ank.last().mid(29, 16), ank.last().mid(21, 8)});
        }
    }
    if (finns("UR.")) {
        QStringList lankar;
        // lankar grows: the first fill gets the journal's five addresses, the second those and the
        // first supplier's five; without a supplier its id is empty.
        for (const auto &[agare, id] : {std::pair{QStringLiteral("TS"), tsId}, {QStringLiteral("LV"), forstaLev}}) {
            for (const QString &adr : HamtaUrlLista(agare, id))
                lankar << (ArLankbarAdress(adr) ? "<A HREF=\"" + KodaHtml(adr) + "\">" + KodaHtml(adr) + "</A>"
                                                : KodaHtml(adr));
            FyllKodrader("UR", lista, lankar);
        }
    }
    // Values under these prefixes are markup and go in unescaped.
    return FormStart + SlaSamman(mall, lista, {"AM.", "RE.", "LV.", "AN.", "UR."}) + FormSlut;
}

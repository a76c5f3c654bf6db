#include "core/serials/ankomstlista.h"

#include "core/data/dbanrop.h"
#include "core/data/kopplade.h"
#include "core/settings/deffiler.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

#include <algorithm>

TAnkomstPost AnkomstPost;

namespace {

constexpr int TabAnkomst = 12;

QString Kol(const QString &text, int kolumn, int bredd)
{
    return TrimHoger(text.mid(kolumn - 1, bredd));
}

QString Fast(const QString &text, int bredd)
{
    return VansterJustera(text, bredd, u' ');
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

TAnkomstPost ForstaUtgava()
{
    TAnkomstPost post;
    post.Ar = DagensDatum().left(4);
    post.Volym = post.Ar;
    post.Nummer = "1";
    post.VolPerAr = TrimHoger(SlotVarde(AktuellPost, KopplingTs, 1)).left(3);
    post.NrPerVol = TrimHoger(SlotVarde(AktuellPost, KopplingTs, 2)).left(3);
    post.ExForvantade = TrimHoger(SlotVarde(AktuellPost, KopplingTs, 3)).left(3);
    post.ExAnkomna = "0";
    post.ExRetur = "0";
    post.Status = "0";
    post.ExAnkomnaLaddade = "0";
    post.Andrad = "0";
    post.ReklMarke = "0";
    return post;
}


}  // namespace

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
    post.Andrad = "0";
    if (TrimHoger(post.Status) == "2") {
        post.ReklNyckel = Reklamationsnyckel(TrimHoger(post.Volym), TrimHoger(post.Nummer));
        post.ReklMarke = "1";
    } else {
        post.ReklMarke = "0";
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
    const QString exemplar =
        post.ExAnkomna.trimmed() + u'(' + post.ExForvantade.trimmed() + u')' + post.ExRetur.trimmed();
    QString tillstand;
    if (!post.BevDatum.trimmed().isEmpty() || !post.BevText.trimmed().isEmpty()) tillstand = "* ";
    const QString status = TrimHoger(post.Status);
    if (status == "1") tillstand += HamtaText(287);
    else if (status == "2") tillstand += HamtaText(286);
    if (!post.TocId.trimmed().isEmpty()) tillstand += u'#';

    text = Fast(post.Ar, 4) + u' ' + Fast(post.Volym, 5) + u' ' + Fast(post.Nummer, 9) + u' '
           + Fast(post.AnkDatum, 8) + u' ' + Fast(exemplar, 8) + u' ' + Fast(tillstand, 8) + u' '
           + Fast(post.BevDatum, 8) + u' ' + Fast(post.BevText, 55) + Fast(QString::number(post.RadNr), 5)
           + Fast(post.VolPerAr, 3) + Fast(post.NrPerVol, 3) + Fast(post.ExForvantade, 3)
           + Fast(post.ExAnkomna, 3) + Fast(post.ExRetur, 3) + Fast(post.Status, 6) + Fast(post.Andrad, 1)
           + Fast(post.ExAnkomnaLaddade, 3) + Fast(post.ReklNyckel, 15) + Fast(post.ReklMarke, 1)
           + Fast(post.TocId, 14);
}

void PackaUppAnkomst(const QString &text, TAnkomstPost &post)
{
    post.Ar = Kol(text, 1, 4);
    post.Volym = Kol(text, 6, 5);
    post.Nummer = Kol(text, 12, 9);
    post.AnkDatum = Kol(text, 22, 8);
    post.BevDatum = Kol(text, 49, 8);
    post.BevText = Kol(text, 58, 55);
    post.RadNr = LedandeTal(Kol(text, 113, 5));
    post.VolPerAr = Kol(text, 118, 3);
    post.NrPerVol = Kol(text, 121, 3);
    post.ExForvantade = Kol(text, 124, 3);
    post.ExAnkomna = Kol(text, 127, 3);
    post.ExRetur = Kol(text, 130, 3);
    post.Status = Kol(text, 133, 6);
    post.Andrad = Kol(text, 139, 1);
    post.ExAnkomnaLaddade = Kol(text, 140, 3);
    post.ReklNyckel = Kol(text, 143, 15);
    post.ReklMarke = Kol(text, 158, 1);
    post.TocId = Kol(text, 159, 14);
}

int LaddaAnkomstlista(const QString &tsId, QStringList &lista, int *toppIndex, TLaddadeRader *laddade)
{
    lista.clear();
    if (laddade) *laddade = TLaddadeRader();
    int antal = 0;
    int sistAnkommen = 0;
    int sistNumrerad = -1;
    TAnkomstPost post;
    TAnkomstPost numrerad;
    QString text;

    TPost rad;
    bool hittad = SokPost(TabAnkomst, 0, tsId, rad);
    while (hittad && rad[fAnKom::TsId] == tsId) {
        post = RadTillAnkomst(rad);
        if (laddade) laddade->Rader.insert(post.RadNr, rad);
        ++antal;
        if (!post.AnkDatum.trimmed().isEmpty() && TrimHoger(post.Status) == "0") sistAnkommen = antal;
        if (NummerVarde(post.Nummer) > 0) {
            sistNumrerad = antal - 1;
            numrerad = post;
        }
        PackaAnkomst(post, text);
        lista << text;
        hittad = !NastaPost(TabAnkomst, 0, rad);
    }

    if (antal == 0) {
        post = ForstaUtgava();
        PackaAnkomst(post, text);
        lista << text;
        antal = 1;
        sistNumrerad = 0;
        numrerad = post;
    }

    // Expected issues run on from the last numbered issue, so a supplement is
    // never expected again; with no numbered issue at all they start at 1.
    int start = sistNumrerad;
    TAnkomstPost forvantad = numrerad;
    if (sistNumrerad < 0) {
        forvantad = post;
        forvantad.Nummer = "1";
        start = antal;
    }
    TomForvantad(forvantad);
    PackaAnkomst(forvantad, text);
    while (antal - sistAnkommen + 1 <= AntalForvantade) {
        lista << text;
        ++antal;
    }

    NumreraAnkomster(start, lista);
    if (laddade) laddade->Poster = lista;

    if (toppIndex) *toppIndex = sistAnkommen >= AntalForvantade ? sistAnkommen - (AntalForvantade - 1) : 0;
    return sistAnkommen - 1;
}

void ErsattAnkomst(QStringList &lista, TAnkomstPost &post, int index)
{
    post.Andrad = "1";
    if (index < 0 || index >= lista.size()) return;
    PackaAnkomst(post, lista[index]);
}

void InfogaAnkomst(QStringList &lista, TLaddadeRader &laddade, int index, const QString &text)
{
    if (index < 0 || index > lista.size()) return;
    lista.insert(index, text);
    laddade.Flyttade = std::min(laddade.Flyttade, index);
}

void TaBortAnkomst(QStringList &lista, TLaddadeRader &laddade, int index)
{
    if (index < 0 || index >= lista.size()) return;
    lista.removeAt(index);
    laddade.Flyttade = std::min(laddade.Flyttade, index);
}

int NumreraAnkomster(int rad, QStringList &lista)
{
    if (rad < 0 || rad >= lista.size()) return 0;
    TAnkomstPost post;
    PackaUppAnkomst(lista[rad], post);
    int nummer = NummerVarde(post.Nummer);
    int ar = Heltal(post.Ar);
    int volym = Heltal(post.Volym);
    if (nummer <= 0 || ar < 0 || volym < 0) return rad;

    // A count that is not a positive number sets no boundary: without issues
    // per volume the volume never ends, without volumes per year the year stays.
    const int volPerAr = LedandeTal(post.VolPerAr);
    const int nrPerVol = LedandeTal(post.NrPerVol);
    int paborjade = 0;
    int plats = nrPerVol > 0 && nummer <= nrPerVol ? nummer : 1;

    for (int i = rad + 1; i < lista.size(); ++i) {
        PackaUppAnkomst(lista[i], post);
        const QString itemNummer = post.Nummer.trimmed();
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
        const bool ankommen = !post.AnkDatum.trimmed().isEmpty();
        if (ankommen && forstaNummer != nummer) return i;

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

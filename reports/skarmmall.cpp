/*
 * Lays out a register's screen template in window coordinates and stores edits back into it.
 * LaggUtMall scales each label and field rectangle by `skala`, offsets it by `bas` and names each
 * field position. HamtaPekarform and DragmodFor pick a drag's kind from where the cursor stands,
 * and Dra applies it to one rectangle. LagraMall undoes the scaling and recounts what is visible;
 * SparaSkarmmall writes only a changed picture, and only when the stored template still matches
 * the one loaded.
 */
#include "reports/skarmmall.h"

#include "core/data/dbanrop.h"
#include "core/data/tabellnamn.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

#include <cmath>

namespace {

// The numbered texts of the extra positions ListaForsta..AntalFaltPositioner
// of journals and persons; 0 where the register has none.
constexpr int ExtraTs[] = {680, 326, 325, 128, 500, 48, 206, 207};
constexpr int ExtraPs[] = {109, 146, 0, 0, 0, 208, 206, 207};

// The table index is pos - ListaForsta, so ListaForsta reads element 0; a 0 result makes PlatsNamn
// give an empty name and PlatsSynlig give false.
int ExtraText(int reg, int pos)
{
    if (pos < ListaForsta || pos > AntalFaltPositioner) return 0;
    if (reg == tbTsReg) return ExtraTs[pos - ListaForsta];
    if (reg == tbPsReg) return ExtraPs[pos - ListaForsta];
    return 0;
}

// Rounds half away from zero both ways: 15 at scale 1.5 becomes 22.5, so 23, and Avskala gives
// back 23 / 1.5 = 15.33, so 15.
int Skala(int varde, double skala)
{
    return int(std::lround(varde * skala));
}

int Avskala(int varde, double skala)
{
    return int(std::lround(varde / skala));
}

QRect Placering(int top, int left, int width, int height, double skala, QPoint bas)
{
    return QRect(Skala(left, skala) + bas.x(), Skala(top, skala) + bas.y(), Skala(width, skala),
                 Skala(height, skala));
}

// Only the top-left corner is tested; an item that starts inside but runs past MallBredd or
// MallHojd still counts as visible.
bool IMallytan(int left, int top)
{
    return left < MallBredd && top < MallHojd;
}

}  // namespace

// The right-edge strip wins over the bottom one; the bottom strip resizes only list positions,
// never labels.
Pekarform HamtaPekarform(bool etikett, int pos, QSize storlek, QPoint p)
{
    if (p.x() >= storlek.width() - Kantmarginal) return pfBredd;
    if (!etikett && ArListposition(pos) && p.y() >= storlek.height() - Bottenmarginal) return pfHojd;
    return pfPil;
}

Dragmod DragmodFor(Pekarform form)
{
    switch (form) {
    case pfPil: return dmFlytta;
    case pfHojd: return dmHojd;
    default: return dmBredd;
    }
}

// Returns true only when r changed. While resizing, d.start follows the pointer, so each call adds
// only the movement since the last call; a size at or below MinstaStorlek is refused and leaves r
// as it was.
bool Dra(TDrag &d, int pos, QRect &r, QPoint p)
{
    switch (d.mod) {
    case dmFlytta: {
        const QPoint flytt(AvrundaSteg5(p.x(), d.start.x()) - d.start.x(),
                           AvrundaSteg5Y(p.y(), d.start.y()) - d.start.y());
        if (flytt.isNull()) return false;
        r.translate(flytt);
        return true;
    }
    case dmBredd: {
        const int bredd = r.width() + p.x() - d.start.x();
        if (bredd <= MinstaStorlek || bredd == r.width()) return false;
        r.setWidth(bredd);
        d.start.setX(p.x());
        return true;
    }
    case dmHojd: {
        const int hojd = r.height() + p.y() - d.start.y();
        if (!ArListposition(pos) || hojd <= MinstaStorlek || hojd == r.height()) return false;
        r.setHeight(hojd);
        d.start.setY(p.y());
        return true;
    }
    default: return false;
    }
}

QString PlatsNamn(int reg, int pos, const TRegisterPost &falt)
{
    if (pos >= 1 && pos <= FaltAntal(reg)) return falt.Namn[pos];
    const int text = ExtraText(reg, pos);
    return text > 0 ? HamtaText(text) : QString();
}

bool PlatsSynlig(int reg, int pos)
{
    return (pos >= 1 && pos <= FaltAntal(reg)) || ExtraText(reg, pos) > 0;
}

// Trailing blanks are cut from each label's text so the editor shows it without padding.
TMallbild LaggUtMall(int reg, const TSkarmmall &mall, const TRegisterPost &falt, double skala, QPoint bas)
{
    TMallbild b;
    for (int pos = 1; pos <= AntalEtikettPositioner; ++pos) {
        const TMalletikett &e = mall.Etikett[pos];
        b.Etikett[pos] = Placering(e.Top, e.Left, e.Width, e.Height, skala, bas);
        QString rubrik = e.Text;
        while (rubrik.endsWith(' ')) rubrik.chop(1);
        b.Rubrik[pos] = rubrik;
    }
    for (int pos = 1; pos <= AntalFaltPositioner; ++pos) {
        const TMallfalt &f = mall.Falt[pos];
        b.Falt[pos] = Placering(f.Top, f.Left, f.Width, f.Height, skala, bas);
        b.Faltnamn[pos] = PlatsNamn(reg, pos, falt);
        b.FaltSynligt[pos] = PlatsSynlig(reg, pos);
    }
    return b;
}

// Heights are fixed to FaltHojd for positions before ListaForsta and to EtikettHojd for labels, so
// only list positions keep a dragged height.
void LagraMall(const TMallbild &bild, double skala, QPoint bas, TSkarmmall &mall)
{
    for (int pos = 1; pos <= AntalFaltPositioner; ++pos) {
        const QRect &r = bild.Falt[pos];
        TMallfalt &f = mall.Falt[pos];
        f.Nr = pos;
        f.Top = Avskala(r.top() - bas.y(), skala);
        f.Left = Avskala(r.left() - bas.x(), skala);
        f.Width = Avskala(r.width(), skala);
        f.Height = pos >= ListaForsta ? Avskala(r.height(), skala) : FaltHojd;
        f.Synlig = IMallytan(f.Left, f.Top) ? 1 : 0;
    }
    for (int pos = 1; pos <= AntalEtikettPositioner; ++pos) {
        const QRect &r = bild.Etikett[pos];
        TMalletikett &e = mall.Etikett[pos];
        e.Nr = pos;
        e.Top = Avskala(r.top() - bas.y(), skala);
        e.Left = Avskala(r.left() - bas.x(), skala);
        e.Width = Avskala(r.width(), skala);
        e.Height = EtikettHojd;
        e.Text = bild.Rubrik[pos].left(40);
        e.Synlig = IMallytan(e.Left, e.Top) ? 1 : 0;
    }
    // Only positions 1 to 40 are counted for the header.
    int falt = 0, etiketter = 0;
    for (int k = 1; k <= 40; ++k) {
        falt += mall.Falt[k].Synlig == 1;
        etiketter += mall.Etikett[k].Synlig == 1;
    }
    mall.Huvud = {falt, etiketter};
}

// Field names play no part in the first comparison, hence the empty TRegisterPost. Under the file
// lock the stored template is re-read, and the save goes ahead only when its bytes equal `laddad`;
// it is then read back into `laddad` so the next save compares against what was written.
int SparaSkarmmall(int reg, int mall, TSkarmmall &laddad, const TMallbild &bild, double skala, QPoint bas)
{
    const TMallbild forut = LaggUtMall(reg, laddad, TRegisterPost(), skala, bas);
    if (forut.Etikett == bild.Etikett && forut.Rubrik == bild.Rubrik && forut.Falt == bild.Falt)
        return smOforandrad;
    try {
        const FilSparr sparr(QStringLiteral("small.dat"));
        TSkarmmall nu;
        if (!LasSkrivSkarmmall(lsLas, reg, mall, nu)) return smFel;
        if (nu.ra.bytes() == laddad.ra.bytes()) {
            LagraMall(bild, skala, bas, nu);
            if (!LasSkrivSkarmmall(lsSkriv, reg, mall, nu) || !LasSkrivSkarmmall(lsLas, reg, mall, laddad))
                return smFel;
            return smSparad;
        }
    } catch (const SparrFel &) {
        return smFel;
    }
    // Reached when the stored bytes differ from those loaded: nothing is written, and the message
    // is shown after the lock is released.
    Meddelande(SkarmmallAndrad, mtFel, MB_OK);
    return smAndrad;
}

#include "core/settings/deffiler.h"

#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

#include <QFile>
#include <QFileInfo>
#include <QRect>
#include <algorithm>

TKoppling KopplingTs{};
TKoppling KopplingPs{};
TKoppling KopplingLv{};

QString SlotVarde(const TPost &post, const TKoppling &karta, int slot)
{
    if (slot < 1 || slot > 25) return {};
    const int falt = karta[slot];
    return falt >= 1 && falt <= 26 ? post[falt] : QString();
}

namespace {

struct DefFil {
    const char *namn;
    KatalogNr katalog;
    int postStorlek;
    int antalPoster;
};

const DefFil RegisterFil{"register.dat", kgGlobala, RegisterPostStorlek, 5};
const DefFil RegKopplFil{"regkoppl.dat", kgGlobala, RegKopplPostStorlek, 5};
const DefFil SmallFil{"small.dat", kgGlobala, SkarmmallStorlek, 25};
const DefFil GridposFil{"gridpos.dat", kgLokala, GridposStorlek, 5};

void VisaDefFel(const DefFil &fil, const QString &vad)
{
    VisaFilfel(QString::fromLatin1(fil.namn), vad);
}

// One record, 1-based. The file must have exactly its records: an older
// layout or a damaged file is refused instead of being misread or extended.
bool LasEllerSkriv(const DefFil &fil, int mode, int postnr, FastPost &post)
{
    const QString katalog = HamtaKatalog(fil.katalog);
    const QString path = katalog + QString::fromLatin1(fil.namn);
    if ((mode != lsLas && mode != lsSkriv) || postnr < 1 || postnr > fil.antalPoster) {
        VisaDefFel(fil, QString("post %1 finns inte").arg(postnr));
        return false;
    }
    const QFileInfo info(path);
    if (!info.exists()) {
        VisaDefFel(fil, "filen saknas i " + katalog);
        return false;
    }
    const qint64 storlek = qint64(fil.postStorlek) * fil.antalPoster;
    if (info.size() != storlek) {
        VisaDefFel(fil, QString("fel storlek, %1 byte i stället för %2").arg(info.size()).arg(storlek));
        return false;
    }
    const bool ok = mode == lsLas ? LasFastPost(path, postnr - 1, post) : SkrivFastPost(path, postnr - 1, post);
    if (!ok) VisaDefFel(fil, (mode == lsLas ? "kan inte läsa i " : "kan inte skriva i ") + katalog);
    return ok;
}

int NamnOffset(int f) { return 4 + 26 * (f - 1); }
int EtikettOffset(int k) { return 8 + 64 * (k - 1); }
int FaltOffset(int k) { return 2568 + 24 * (k - 1); }

TRegisterPost PackaUppRegister(const FastPost &p)
{
    TRegisterPost r;
    r.ra = p;
    r.Antal = p.heltal(0);
    for (int f = 1; f <= 40; ++f) r.Namn[f] = p.text(NamnOffset(f), 20);
    return r;
}

FastPost PackaRegister(const TRegisterPost &r)
{
    FastPost p = r.ra;
    p.sattHeltal(0, r.Antal);
    for (int f = 1; f <= 40; ++f) p.sattText(NamnOffset(f), 20, r.Namn[f]);
    return p;
}

// Maps and column widths share one layout: 25 integers, entry s at 4(s - 1).
std::array<int, 26> PackaUppHeltal(const FastPost &p)
{
    std::array<int, 26> v{};
    for (int s = 1; s <= 25; ++s) v[s] = p.heltal(4 * (s - 1));
    return v;
}

FastPost PackaHeltal(const std::array<int, 26> &v)
{
    FastPost p(RegKopplPostStorlek);
    for (int s = 1; s <= 25; ++s) p.sattHeltal(4 * (s - 1), v[s]);
    return p;
}

TSkarmmall PackaUppSkarmmall(const FastPost &p)
{
    TSkarmmall m;
    m.ra = p;
    m.Huvud = {p.heltal(0), p.heltal(4)};
    for (int k = 1; k <= 40; ++k) {
        const int e = EtikettOffset(k);
        m.Etikett[k] = {p.heltal(e), p.heltal(e + 4), p.heltal(e + 8), p.heltal(e + 12), p.heltal(e + 16),
                        p.byte(e + 20), p.text(e + 21, 40)};
        const int f = FaltOffset(k);
        m.Falt[k] = {p.heltal(f), p.heltal(f + 4), p.heltal(f + 8), p.heltal(f + 12), p.heltal(f + 16),
                     p.byte(f + 20)};
    }
    return m;
}

FastPost PackaSkarmmall(const TSkarmmall &m)
{
    FastPost p = m.ra;
    p.sattHeltal(0, m.Huvud[0]);
    p.sattHeltal(4, m.Huvud[1]);
    for (int k = 1; k <= 40; ++k) {
        const TMalletikett &et = m.Etikett[k];
        const int e = EtikettOffset(k);
        const int etv[] = {et.Nr, et.Top, et.Left, et.Width, et.Height};
        for (int i = 0; i < 5; ++i) p.sattHeltal(e + 4 * i, etv[i]);
        p.sattByte(e + 20, et.Synlig);
        p.sattText(e + 21, 40, et.Text);
        const TMallfalt &fa = m.Falt[k];
        const int f = FaltOffset(k);
        const int fav[] = {fa.Nr, fa.Top, fa.Left, fa.Width, fa.Height};
        for (int i = 0; i < 5; ++i) p.sattHeltal(f + 4 * i, fav[i]);
        p.sattByte(f + 20, fa.Synlig);
    }
    return p;
}

// ---- Factory definitions -------------------------------------------------

// Field names per register as a Swedish library names them. Fields 1 and 2
// are fixed by the tables; the others are placed so that the slot maps below
// point at them.
QStringList FabriksNamn(int reg)
{
    switch (reg) {
    case tbTsReg:  // fields 3-16 are slots 1-14 of map 1, in slot order
        return {"Id", "Titel", "Årgångar per år", "Nummer per årgång", "Förväntade exemplar",
                "Cirkulerande ex.", "Enhet", "Pris", "Förnyelsemånad", "Reklameras ej (J)",
                "Mall för cirk.lista", "År att spara", "Prenumerationsnr", "ISSN", "Innehållslistor",
                "Intranät", "Förlag", "Placering", "Språk", "Startår"};
    case tbPsReg:  // fields 3-8 are slots 1-6 of map 2
        return {"Id", "Namn", "Rum", "Titelkod", "Enhet", "Avdelning", "Grupp", "Tjänstledig t.o.m.",
                "Telefon", "Befattning", "Anmärkning"};
    case tbLvReg:  // fields 3-5 are slots 1-3 of map 3
        return {"Id", "Namn", "Reklamationsmallar", "Reklamationsdagar", "Kundnummer", "Adress",
                "Postadress", "Land", "Telefon", "Fax", "Kontaktperson", "Anmärkning"};
    case tbGaReg:  // journal id and year are the key; the title is the list's name column
        return {"Tidskrift-id", "År", "Titel", "ISSN", "Förlag", "Leverantör", "Ämnen", "Pris",
                "Pris föregående år", "Förväntade exemplar", "Cirkulerande ex.", "Ofullständiga nummer",
                "Placering", "Arkiveringsdatum", "Anmärkning"};
    case tbAmReg:
        return {"Kod", "Namn", "Beskrivning", "Klassifikation", "Anmärkning"};
    default:
        return {};
    }
}

// Slot values of maps tbTsReg..tbGaReg from slot 1 on; the rest are 0. The
// old volumes' map holds, per old-volume field, its archive source: 1..25 a
// journal field, 26 the supplier's name, 27 the subject codes, 41..65 a field
// of last year's old-volume row, 90 today, 91 the chosen year, 92 the arrival
// summary.
QList<int> FabriksKarta(int karta)
{
    switch (karta) {
    case tbTsReg: return {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    case tbPsReg: return {3, 4, 5, 6, 7, 8};
    case tbLvReg: return {3, 4, 5};
    case tbGaReg: return {1, 91, 2, 14, 17, 26, 27, 8, 48, 5, 6, 92, 18, 90, 0};
    default: return {};
    }
}

// Default screen template: fields in rows of 21 pixels, labels left and edits
// right, in two columns inside the template editor's 536 x 272 area. Entries
// that a register does not show lie below that area, where the editor puts
// hidden entries, so a round trip through the editor keeps them hidden.
constexpr int RadHojd = 21;
constexpr int FaltHojd = 20;
constexpr int KolumnA = 8, KolumnB = 268;
// Room for the longest factory caption, "Ofullständiga nummer", at the default font.
constexpr int EtikettBredd = 138;
constexpr int FaltAvstand = 142;  // from a label's left edge to its edit's
constexpr int SmalBredd = 116, BredBredd = 382;
constexpr int IdBredd = 44;       // an id beside the counts
constexpr int RakningBredd = 30;  // a count of at most three digits
// Lists below the fields, short enough to leave the window's tabs and search
// list their room on a small screen.
constexpr int Listhojd = 64;

int RadTop(int rad) { return 4 + RadHojd * rad; }

void Placera(TSkarmmall &m, int k, const QString &text, const QRect &etikett, const QRect &falt)
{
    m.Etikett[k] = {k, etikett.top(), etikett.left(), etikett.width(), etikett.height(), 1, text};
    m.Falt[k] = {k, falt.top(), falt.left(), falt.width(), falt.height(), 1};
}

void PlaceraFalt(TSkarmmall &m, int k, const QString &text, int rad, int kolumn, int bredd)
{
    Placera(m, k, text, QRect(kolumn, RadTop(rad), EtikettBredd, FaltHojd),
            QRect(kolumn + FaltAvstand, RadTop(rad), bredd, FaltHojd));
}

// A grid, list or memo with its caption above it.
void PlaceraLista(TSkarmmall &m, int k, const QString &text, int rad, int left, int bredd, int hojd)
{
    Placera(m, k, text, QRect(left, RadTop(rad), bredd, FaltHojd), QRect(left, RadTop(rad + 1), bredd, hojd));
}

// The three read-only counts (entries 31..33) on the id's row, right of the
// id, each caption as wide as it needs at the default font.
void PlaceraRakningar(TSkarmmall &m, const QStringList &texter, const QList<int> &bredder)
{
    int left = KolumnA + FaltAvstand + IdBredd + 6;
    for (int i = 0; i < 3; ++i) {
        Placera(m, 31 + i, texter[i], QRect(left, RadTop(0), bredder[i], FaltHojd),
                QRect(left + bredder[i] + 2, RadTop(0), RakningBredd, FaltHojd));
        left += bredder[i] + 2 + RakningBredd + 4;
    }
}

TSkarmmall FabriksSkarmmall(int reg)
{
    const QStringList namn = FabriksNamn(reg);
    TSkarmmall m;
    for (int k = 1; k <= 40; ++k) {
        m.Etikett[k] = {k, 276, 85, 65, FaltHojd, 0, namn.value(k - 1)};
        m.Falt[k] = {k, 276, 240, 65, FaltHojd, 0};
    }
    // Row 0 the id (old volumes: journal id and year), row 1 the name, wide,
    // then the other named fields down the first column and on in the second.
    const int vid = reg == tbGaReg ? 3 : 2;
    const bool rakningar = reg == tbTsReg || reg == tbPsReg;
    PlaceraFalt(m, 1, namn[0], 0, KolumnA, rakningar ? IdBredd : SmalBredd);
    if (reg == tbGaReg) PlaceraFalt(m, 2, namn[1], 0, KolumnB, SmalBredd);
    PlaceraFalt(m, vid, namn[vid - 1], 1, KolumnA, BredBredd);
    const int ovriga = int(namn.size()) - vid;
    const int rader = (ovriga + 1) / 2;
    for (int i = 0; i < ovriga; ++i) {
        const int k = vid + 1 + i;
        if (i < rader)
            PlaceraFalt(m, k, namn[k - 1], 2 + i, KolumnA, SmalBredd);
        else
            PlaceraFalt(m, k, namn[k - 1], 2 + i - rader, KolumnB, SmalBredd + 4);
    }
    const int listrad = 2 + rader;
    if (reg == tbTsReg) {
        PlaceraRakningar(m, {"Antal läsare", "Direktex. DB", "Direktex. DI"}, {76, 80, 76});
        PlaceraLista(m, 26, "Ämnen", listrad, 8, 100, Listhojd);
        PlaceraLista(m, 27, "Leverantör", listrad, 112, 100, Listhojd);
        PlaceraLista(m, 28, "Retur", listrad, 216, 104, Listhojd);
        PlaceraLista(m, 29, "Anmärkning", listrad, 324, 104, Listhojd);
        PlaceraLista(m, 30, "Ansvarig", listrad, 432, 100, Listhojd);
    } else if (reg == tbPsReg) {
        PlaceraRakningar(m, {"Antal tidskr.", "Direktex. DB", "Direktex. DI"}, {76, 80, 76});
        PlaceraLista(m, 26, "Cirkulationslistor", listrad, 8, 256, Listhojd);
        PlaceraLista(m, 27, "Direktutdelning", listrad, 272, 256, Listhojd);
    }
    for (int k = 1; k <= 40; ++k) {
        m.Huvud[0] += m.Falt[k].Synlig;
        m.Huvud[1] += m.Etikett[k].Synlig;
    }
    return m;
}

QByteArray FabriksRegister()
{
    QByteArray fil;
    for (int reg = tbTsReg; reg <= tbAmReg; ++reg) {
        TRegisterPost r;
        for (const QString &n : FabriksNamn(reg)) r.Namn[++r.Antal] = n;
        fil += PackaRegister(r).bytes();
    }
    return fil;
}

QByteArray FabriksRegKoppl()
{
    QByteArray fil;
    for (int karta = tbTsReg; karta <= tbAmReg; ++karta) {
        TKoppling k{};
        int s = 0;
        for (int v : FabriksKarta(karta)) k[++s] = v;
        fil += PackaHeltal(k).bytes();
    }
    return fil;
}

QByteArray FabriksSmall()
{
    QByteArray fil;
    for (int reg = tbTsReg; reg <= tbAmReg; ++reg) {
        const QByteArray mall = PackaSkarmmall(FabriksSkarmmall(reg)).bytes();
        for (int nr = 1; nr <= 5; ++nr) fil += mall;
    }
    return fil;
}

// Search-list columns: the name column 300 pixels, every other column wide
// enough for its heading at the default font (some 7 pixels a character,
// with room to spare), and never below 50.
QByteArray FabriksGridpos()
{
    QByteArray fil;
    for (int reg = tbTsReg; reg <= tbAmReg; ++reg) {
        const QStringList namn = FabriksNamn(reg);
        TGridpos g{};
        for (int c = 1; c <= 25; ++c) g[c] = c == 2 ? 300 : std::max(50, 7 * int(namn.value(c - 1).size()) + 16);
        fil += PackaHeltal(g).bytes();
    }
    return fil;
}

bool SkrivNyFil(const QString &path, const QByteArray &data, QString *fel)
{
    QFile f(path);
    if (!f.open(QIODevice::NewOnly) || f.write(data) != data.size() || !f.flush()) {
        if (fel) *fel = "kan inte skriva " + path;
        return false;
    }
    return true;
}

}  // namespace

bool LasSkrivRegister(int mode, int reg, TRegisterPost &post)
{
    FastPost p = mode == lsLas ? FastPost(RegisterPostStorlek) : PackaRegister(post);
    if (!LasEllerSkriv(RegisterFil, mode, reg, p)) return false;
    if (mode == lsLas) post = PackaUppRegister(p);
    return true;
}

bool LasSkrivRegKoppl(int mode, int karta, TKoppling &post)
{
    FastPost p = mode == lsLas ? FastPost(RegKopplPostStorlek) : PackaHeltal(post);
    if (!LasEllerSkriv(RegKopplFil, mode, karta, p)) return false;
    if (mode == lsLas) post = PackaUppHeltal(p);
    return true;
}

bool LasSkrivSkarmmall(int mode, int reg, int mall, TSkarmmall &post)
{
    if (mall < 1 || mall > 5) {
        VisaDefFel(SmallFil, QString("mall %1 finns inte").arg(mall));
        return false;
    }
    FastPost p = mode == lsLas ? FastPost(SkarmmallStorlek) : PackaSkarmmall(post);
    const int postnr = reg >= tbTsReg && reg <= tbAmReg ? (reg - 1) * 5 + mall : 0;
    if (!LasEllerSkriv(SmallFil, mode, postnr, p)) return false;
    if (mode == lsLas) post = PackaUppSkarmmall(p);
    return true;
}

bool LasSkrivGridpos(int mode, int reg, TGridpos &post)
{
    FastPost p = mode == lsLas ? FastPost(GridposStorlek) : PackaHeltal(post);
    if (!LasEllerSkriv(GridposFil, mode, reg, p)) return false;
    if (mode == lsLas) post = PackaUppHeltal(p);
    return true;
}

QString RegisterKod(int reg)
{
    static const char *const koder[] = {"", "TS", "PS", "LV", "GA", "AM"};
    return reg >= tbTsReg && reg <= tbAmReg ? QString::fromLatin1(koder[reg]) : QString();
}

void ListaRegisterfalt(int reg, int rubrik, QStringList &lista)
{
    TRegisterPost post;
    if (!LasSkrivRegister(lsLas, reg, post)) return;
    const QString prefix = RegisterKod(reg) + '.';
    lista << "-- " + HamtaText(rubrik) + " --------";
    for (int f = 1; f <= FaltAntal(reg); ++f)
        if (!post.Namn[f].trimmed().isEmpty()) lista << prefix + VansterJustera(post.Namn[f], 20, ' ');
    const QList<int> extra = reg == tbTsReg ? QList<int>{48, 206, 207}
                             : reg == tbPsReg ? QList<int>{57, 208, 206, 207}
                                        : QList<int>{};
    for (int t : extra) lista << prefix + VansterJustera(HamtaText(t), 20, ' ');
}

bool LaddaKopplingar()
{
    bool ok = LasSkrivRegKoppl(lsLas, tbTsReg, KopplingTs);
    ok = LasSkrivRegKoppl(lsLas, tbPsReg, KopplingPs) && ok;
    ok = LasSkrivRegKoppl(lsLas, tbLvReg, KopplingLv) && ok;
    return ok;
}

bool SkrivFabriksDefinitioner(const QString &globalKatalog, const QString &lokalKatalog, QString *fel)
{
    const QString global = MedSeparator(globalKatalog);
    return SkrivNyFil(global + "register.dat", FabriksRegister(), fel) &&
           SkrivNyFil(global + "regkoppl.dat", FabriksRegKoppl(), fel) &&
           SkrivNyFil(global + "small.dat", FabriksSmall(), fel) &&
           SkrivNyFil(MedSeparator(lokalKatalog) + "gridpos.dat", FabriksGridpos(), fel);
}

int SparaRegisterpost(int reg, TRegisterPost &laddad, const TRegisterPost &ny)
{
    bool lika = ny.Antal == laddad.Antal;
    for (int f = 1; f <= 40 && lika; ++f) lika = ny.Namn[f] == laddad.Namn[f];
    if (lika) return fsOforandrad;
    try {
        const FilSparr sparr(QStringLiteral("register.dat"));
        TRegisterPost nu;
        if (!LasSkrivRegister(lsLas, reg, nu)) return fsFel;
        if (nu.ra.bytes() == laddad.ra.bytes()) {
            TRegisterPost skriv = ny;
            skriv.ra = nu.ra;
            if (!LasSkrivRegister(lsSkriv, reg, skriv) || !LasSkrivRegister(lsLas, reg, laddad)) return fsFel;
            return fsSparad;
        }
    } catch (const SparrFel &) {
        return fsFel;
    }
    // Told once the lock is let go.
    Meddelande(FaltnamnAndrade, mtFel, MB_OK);
    return fsAndrad;
}

int SparaRegKoppl(TKartor &laddade, const TKartor &nya)
{
    QList<int> andrade;
    for (int n = 1; n <= 4; ++n)
        if (nya[size_t(n)] != laddade[size_t(n)]) andrade << n;
    if (andrade.isEmpty()) return fsOforandrad;
    bool somLasta = true;
    try {
        const FilSparr sparr(QStringLiteral("regkoppl.dat"));
        for (int n : std::as_const(andrade)) {
            TKoppling nu{};
            if (!LasSkrivRegKoppl(lsLas, n, nu)) return fsFel;
            somLasta = somLasta && nu == laddade[size_t(n)];
        }
        for (int n : std::as_const(andrade)) {
            if (!somLasta) break;
            TKoppling karta = nya[size_t(n)];
            if (!LasSkrivRegKoppl(lsSkriv, n, karta)) return fsFel;
            laddade[size_t(n)] = karta;
        }
    } catch (const SparrFel &) {
        return fsFel;
    }
    if (somLasta) return fsSparad;
    // Told once the lock is let go.
    Meddelande(KopplingarAndrade, mtFel, MB_OK);
    return fsAndrad;
}

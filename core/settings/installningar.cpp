/*
 * Holds the run's settings records and the directories read from the INI file, and converts the
 * global, local, print-format and program records between their fixed byte layouts and typed
 * structs. Each pack starts from the record as read (`ra`), so bytes outside the known fields go
 * back unchanged. Directory lookups read ComLok.Katalog, which the data layer also reads through
 * callbacks installed during static initialisation. The global record can be changed field by
 * field under a file lock, with edits made meanwhile by another workstation detected.
 */
#include "core/settings/installningar.h"

#include "core/data/dbanrop.h"
#include "core/data/tabellplats.h"
#include "core/settings/globaler.h"
#include "core/settings/inifil.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

TComGlo ComGlo;
TComLok ComLok;
TUtskriftsFormat UtskriftsFormat;
TProgramPost ProgramPost;
// Indexed by directory number 1..5 from the KATALOGER section; each ends in '/' and holds at most
// 150 characters.
std::array<QString, 6> IniKataloger;

namespace {

// Position of the workstation number in the local record, used by the packers and by the range
// check on read.
constexpr int ArbStationOffset = 908;

const char *const KatalogNycklar[] = {"", "Program", "GlobalaFiler", "LokalaFiler", "BackUp", "Export"};

// A TComGlo text field with its offset and capacity in the record. These tables drive packing,
// unpacking and change detection alike, so a field listed here is handled by all three.
struct TextFalt {
    QString TComGlo::*falt;
    int offset;
    int kapacitet;
};

const TextFalt ComGloTexter[] = {
    {&TComGlo::Namn, 0, 48},           {&TComGlo::Avd, 49, 35},
    {&TComGlo::UtdAdr, 85, 27},        {&TComGlo::PAdr, 113, 24},
    {&TComGlo::Tele, 138, 20},         {&TComGlo::Fax, 159, 20},
    {&TComGlo::EMail, 180, 100},       {&TComGlo::SMTPServer, 281, 60},
    {&TComGlo::SMTPId, 342, 35},       {&TComGlo::KontaktPerson, 378, 35},
    {&TComGlo::Domain, 414, 60},
};

// Stored as one byte: values are cast to quint8 on write, so a value outside 0..255 does not
// survive a round trip.
struct ByteFalt {
    int TComGlo::*falt;
    int offset;
};

const ByteFalt ComGloBytes[] = {
    {&TComGlo::NamnOrdning, 475}, {&TComGlo::AntDagLan, 484},   {&TComGlo::AntArgAnKom, 485},
    {&TComGlo::DefaultMallCirk, 486}, {&TComGlo::DirektLista, 487}, {&TComGlo::CirkPris, 488},
    {&TComGlo::Losen, 489},       {&TComGlo::IHLista, 490},
};

bool LasEllerSkriv(int mode, const QString &path, FastPost &post)
{
    // Each of these files holds a single record, number 0.
    const bool ok = mode == lsLas ? LasFastPost(path, 0, post) : SkrivFastPost(path, 0, post);
    // The box shows 78 characters: the file's name says enough.
    if (!ok) VisaIOFel(mode, QFileInfo(path).fileName());
    return ok;
}

QString Terminalsuffix(const QString &standard)
{
    // A terminal-server user gets files of their own, named with the user number: user 3 uses
    // comlok3.dat and utskfo3.dat, others comlok.dat and utskform.dat.
    return TerminalAnvandare > 0 ? QString::number(TerminalAnvandare) : standard;
}

}  // namespace

QString MedSeparator(const QString &katalog)
{
    return katalog.endsWith('/') ? katalog : katalog + '/';
}

QString UtanSeparator(const QString &katalog)
{
    return katalog.endsWith('/') ? katalog.chopped(1) : katalog;
}

QString KatalogNyckel(int nr)
{
    // The key names of the INI file's KATALOGER section.
    return nr >= kgProgram && nr <= kgExport ? QString::fromLatin1(KatalogNycklar[nr]) : QString();
}

QString HamtaKatalog(int nr)
{
    if (nr < kgProgram || nr > kgExport) return {};
    // Trailing spaces are cut, as a directory read from the fixed record can be padded with them.
    // Numbers outside 1..5 give an empty string.
    QString k = ComLok.Katalog[nr];
    while (k.endsWith(' ')) k.chop(1);
    return k;
}

namespace {

// The data layer's directory and workstation are these settings', from the
// moment the program links them in.
[[maybe_unused]] const bool TabellplatsSatt = [] {
    // The callbacks read the settings at each call, so later changes to ComLok reach the data
    // layer. The third yields true only when both the workstation number and the workstation count
    // are above 0.
    SattTabellplats({[] { return HamtaKatalog(kgGlobala); }, [] { return ComLok.ArbStation; },
                     [] { return ComLok.ArbStation > 0 && AntalArbStationer > 0; }});
    return true;
}();

}  // namespace

QString LasFleraDatabaser()
{
    // "ERROR" when the file or the key is missing.
    return LasIniVarde(DatabasIni, "DATABASINSTALLATION", "FleraDataBaser", "ERROR");
}

bool GiltigtDatabasnamn(const QString &namn)
{
    // Rejects names that could reach outside the INI directory, through a separator or "..".
    return !namn.isEmpty() && !namn.contains('/') && !namn.contains('\\') && !namn.contains("..");
}

QString HamtaDatabasAlias()
{
    // Only the exact value "TRUE" enables a choice of database; anything else, "ERROR" included,
    // gives the default.
    if (LasFleraDatabaser() != "TRUE") return StandardDatabas;
    const QString namn = LasIniVarde(DatabasIni, "AKTUELL", "DataBas", "ERROR");
    if (namn == "ERROR") return StandardDatabas;
    if (!GiltigtDatabasnamn(namn)) {
        Meddelanderuta ruta{"Database name is wrong, correct in DATABAS7.INI    ",
                            "ERROR" + QString(15, ' '), MB_ICONSTOP};
        VisaMeddelanderuta(ruta);
        AvslutaProgram(1);
    }
    // A longer name is cut to 20 characters.
    return namn.left(20);
}

void LasIniKataloger(const QString &databas)
{
    const QString fil = databas + ".INI";
    for (int nr = kgProgram; nr <= kgExport; ++nr) {
        const QString v = LasIniVarde(fil, "KATALOGER", KatalogNycklar[nr], "ERROR");
        if (v == "ERROR") {
            Meddelanderuta ruta{"Directories are wrong, correct in LUNAVIK.INI    ",
                                "ERROR" + QString(15, ' '), MB_ICONSTOP};
            VisaMeddelanderuta(ruta);
            AvslutaProgram(1);
        }
        // Cut to 150 characters, the capacity of a directory slot in the local record.
        IniKataloger[nr] = MedSeparator(v).left(150);
    }
    // Only "J" marks a terminal-server client; a missing key gives "" and so false.
    TerminalKlient = LasIniVarde(fil, "KLIENTTYP", "TerminalServer", "") == "J";
}

TComGlo PackaUppComGlo(const FastPost &p)
{
    TComGlo c;
    // Keeping the raw record lets PackaComGlo write back the bytes no field covers.
    c.ra = p;
    for (const TextFalt &t : ComGloTexter) c.*t.falt = p.text(t.offset, t.kapacitet);
    for (const ByteFalt &b : ComGloBytes) c.*b.falt = p.byte(b.offset);
    return c;
}

FastPost PackaComGlo(const TComGlo &c)
{
    FastPost p = c.ra;
    for (const TextFalt &t : ComGloTexter) p.sattText(t.offset, t.kapacitet, c.*t.falt);
    for (const ByteFalt &b : ComGloBytes) p.sattByte(b.offset, quint8(c.*b.falt));
    return p;
}

TComLok PackaUppComLok(const FastPost &p)
{
    TComLok c;
    c.ra = p;
    // Five directories in 151-byte slots of 150 characters: directory 1 at 0, directory 3 at 302.
    for (int nr = kgProgram; nr <= kgExport; ++nr) c.Katalog[nr] = p.text(151 * (nr - 1), 150);
    c.ArbStation = p.heltal(ArbStationOffset);
    for (int r = 1; r <= 5; ++r) {
        // Per register r, the template number is at 916 + 8(r - 1) and the width 4 bytes after it:
        // register 5 uses 948 and 952, and AnvNamn follows at 956.
        c.Skarmmall[r] = p.heltal(916 + 8 * (r - 1));
        c.NamnBredd[r] = p.heltal(920 + 8 * (r - 1));
    }
    c.AnvNamn = p.text(956, 30);
    return c;
}

FastPost PackaComLok(const TComLok &c)
{
    FastPost p = c.ra;
    for (int nr = kgProgram; nr <= kgExport; ++nr) p.sattText(151 * (nr - 1), 150, c.Katalog[nr]);
    p.sattHeltal(ArbStationOffset, c.ArbStation);
    for (int r = 1; r <= 5; ++r) {
        p.sattHeltal(916 + 8 * (r - 1), c.Skarmmall[r]);
        p.sattHeltal(920 + 8 * (r - 1), c.NamnBredd[r]);
    }
    p.sattText(956, 30, c.AnvNamn);
    return p;
}

TUtskriftsFormat PackaUppUtskriftsformat(const FastPost &p)
{
    TUtskriftsFormat u;
    u.ra = p;
    // Two printers, side by side: index at 0/4, font name at 8/41 (32 characters in 33-byte
    // steps), colour at 76/80, height at 84/88, size at 92/96, style byte at 100/101.
    for (int s = 0; s < 2; ++s) {
        TSkrivarInst &i = u.Skrivare[s];
        i.SkrivarIndex = p.heltal(0 + 4 * s);
        i.FontNamn = p.text(8 + 33 * s, 32);
        i.FontFarg = p.heltal(76 + 4 * s);
        i.FontHojd = p.heltal(84 + 4 * s);
        i.FontStorlek = p.heltal(92 + 4 * s);
        i.FontStil = p.byte(100 + s);
    }
    for (int k = 0; k < 5; ++k) {
        // Five list entries of nine 4-byte integers, 36 bytes each, from offset 104: list 4 (k =
        // 4) spans 248..283.
        const int o = 104 + 36 * k;
        TListInst &l = u.Lista[k];
        int *falt[] = {&l.Skrivare, &l.Layout, &l.MarginalTopp, &l.MarginalVanster, &l.MarginalBotten,
                       &l.FonsterTopp, &l.FonsterVanster, &l.EtikettBredd, &l.EtikettHojd};
        for (int i = 0; i < 9; ++i) *falt[i] = p.heltal(o + 4 * i);
    }
    return u;
}

FastPost PackaUtskriftsformat(const TUtskriftsFormat &u)
{
    FastPost p = u.ra;
    for (int s = 0; s < 2; ++s) {
        const TSkrivarInst &i = u.Skrivare[s];
        p.sattHeltal(0 + 4 * s, i.SkrivarIndex);
        p.sattText(8 + 33 * s, 32, i.FontNamn);
        p.sattHeltal(76 + 4 * s, i.FontFarg);
        p.sattHeltal(84 + 4 * s, i.FontHojd);
        p.sattHeltal(92 + 4 * s, i.FontStorlek);
        p.sattByte(100 + s, quint8(i.FontStil));
    }
    for (int k = 0; k < 5; ++k) {
        const int o = 104 + 36 * k;
        const TListInst &l = u.Lista[k];
        const int falt[] = {l.Skrivare, l.Layout, l.MarginalTopp, l.MarginalVanster, l.MarginalBotten,
                            l.FonsterTopp, l.FonsterVanster, l.EtikettBredd, l.EtikettHojd};
        for (int i = 0; i < 9; ++i) p.sattHeltal(o + 4 * i, falt[i]);
    }
    return p;
}

QString ComLokFil()
{
    return HamtaKatalog(kgLokala) + "comlok" + Terminalsuffix("") + ".dat";
}

QString UtskriftsformatFil()
{
    return HamtaKatalog(kgLokala) + "utskfo" + Terminalsuffix("rm") + ".dat";
}

bool LasSkrivComGlo(int mode)
{
    // A read starts from an empty record of the file's size; a write packs the current ComGlo.
    FastPost p = mode == lsLas ? FastPost(ComGloStorlek) : PackaComGlo(ComGlo);
    if (!LasEllerSkriv(mode, HamtaKatalog(kgGlobala) + "comglo.dat", p)) return false;
    if (mode == lsLas) ComGlo = PackaUppComGlo(p);
    return true;
}

bool AndraComGlo(const std::function<void(FastPost &)> &andra)
{
    // Wraps `andra` so that its change is always written.
    return AndraComGloOm([&andra](FastPost &p) {
        andra(p);
        return true;
    });
}

bool AndraComGloOm(const std::function<bool(FastPost &)> &andra)
{
    const QString path = HamtaKatalog(kgGlobala) + "comglo.dat";
    try {
        // The lock spans read, change and write, so the change is made on the record as it stands
        // on disk. A lock that cannot be taken (SparrFel) gives false.
        const FilSparr sparr(QFileInfo(path).fileName());
        FastPost p(ComGloStorlek);
        if (!LasEllerSkriv(lsLas, path, p)) return false;
        // The callback can decline: true, nothing written and ComGlo unchanged.
        if (!andra(p)) return true;
        if (!LasEllerSkriv(lsSkriv, path, p)) return false;
        // ComGlo follows the file only after a successful write.
        ComGlo = PackaUppComGlo(p);
    } catch (const SparrFel &) {
        return false;
    }
    return true;
}

int AndraComGloFalt(const TComGlo &laddad, const TComGlo &ny)
{
    // Cut and converted as the record will hold them.
    const TComGlo egen = PackaUppComGlo(PackaComGlo(ny));
    // Fixed-width texts are padded, so trailing spaces do not count as a change.
    const auto skiljer = [](const QString &a, const QString &b) { return TrimHoger(a) != TrimHoger(b); };
    const auto andradText = [&](const TextFalt &t) { return skiljer(egen.*t.falt, laddad.*t.falt); };
    const auto andradByte = [&](const ByteFalt &b) { return egen.*b.falt != laddad.*b.falt; };
    // Nothing to save: no lock is taken and the file is not touched.
    if (std::none_of(std::begin(ComGloTexter), std::end(ComGloTexter), andradText) &&
        std::none_of(std::begin(ComGloBytes), std::end(ComGloBytes), andradByte))
        return fsOforandrad;

    bool krock = false;
    const bool ok = AndraComGloOm([&](FastPost &post) {
        const TComGlo nu = PackaUppComGlo(post);
        for (const TextFalt &t : ComGloTexter)
            krock = krock || (andradText(t) && skiljer(nu.*t.falt, laddad.*t.falt) && skiljer(nu.*t.falt, egen.*t.falt));
        for (const ByteFalt &b : ComGloBytes)
            krock = krock || (andradByte(b) && nu.*b.falt != laddad.*b.falt && nu.*b.falt != egen.*b.falt);
        // Declining makes AndraComGloOm return true without writing; krock then tells fsAndrad
        // from fsSparad.
        if (krock) return false;
        // Only the changed fields' bytes: the rest stays as the other workstation left it.
        for (const TextFalt &t : ComGloTexter)
            if (andradText(t)) post.sattText(t.offset, t.kapacitet, egen.*t.falt);
        for (const ByteFalt &b : ComGloBytes)
            if (andradByte(b)) post.sattByte(b.offset, quint8(egen.*b.falt));
        return true;
    });
    // A failed lock, read or write.
    if (!ok) return fsFel;
    return krock ? fsAndrad : fsSparad;
}

bool LasSkrivComLok(int mode)
{
    FastPost p = mode == lsLas ? FastPost(ComLokStorlek) : PackaComLok(ComLok);
    if (!LasEllerSkriv(mode, ComLokFil(), p)) return false;
    if (mode != lsLas) return true;
    // Lock files name their holder by this number; the lock protocol knows 1..99.
    const int arbStation = p.heltal(ArbStationOffset);
    if (arbStation < 0 || arbStation > MaxArbStation) {
        VisaIOFel(lsLas, QFileInfo(ComLokFil()).fileName(),
                  QString("arbetsstation %1 är inte 0..%2").arg(arbStation).arg(MaxArbStation));
        return false;
    }
    // Only a record that passes the check replaces ComLok; otherwise ComLok keeps its directories.
    ComLok = PackaUppComLok(p);
    return true;
}

bool LasSkrivUtskriftsformat(int mode, TUtskriftsFormat &post)
{
    FastPost p = mode == lsLas ? FastPost(UtskriftsFormatStorlek) : PackaUtskriftsformat(post);
    if (!LasEllerSkriv(mode, UtskriftsformatFil(), p)) return false;
    if (mode == lsLas) post = PackaUppUtskriftsformat(p);
    return true;
}

bool LasSkrivProgramfil(int mode, const QString &namn, TProgramPost &post)
{
    const QString path = HamtaKatalog(kgProgram) + namn + ".dat";
    // Starting from `post.ra` keeps the bytes around the workstation count, the only field decoded
    // here (offset 92).
    FastPost p = post.ra;
    if (mode == lsLas) {
        // A missing program file is reported with text 608 and ends in AvslutaProgram(1), not with
        // the I/O message of the other records.
        if (!QFile::exists(path)) {
            Meddelande(HamtaText(608), mtFel, MB_OK);
            AvslutaProgram(1);
        }
        if (!LasEllerSkriv(lsLas, path, p)) return false;
        post.ra = p;
        post.AntalArbStationer = p.heltal(92);
        return true;
    }
    p.sattHeltal(92, post.AntalArbStationer);
    return LasEllerSkriv(lsSkriv, path, p);
}

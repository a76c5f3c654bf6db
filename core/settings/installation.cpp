/*
 * Builds a new installation under a root directory and loads an existing one. SkapaInstallation
 * refuses when the default database's INI file exists or the root is not empty, then makes the
 * five directories, writes the settings records and factory texts as fixed files, writes the
 * definition files, creates every table and fills the texts table. The INI files come last.
 * LaddaInstallation reads the INI file's directories, then the local, global and program records,
 * and binds the data layer again.
 */
#include "core/settings/installation.h"

#include "core/data/dbanrop.h"
#include "core/data/tabellmotor.h"
#include "core/data/tabellnamn.h"
#include "core/data/texter.h"
#include "core/settings/deffiler.h"
#include "core/settings/globaler.h"
#include "core/settings/inifil.h"
#include "core/settings/installningar.h"
#include "core/settings/textredigering.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/funkts_u.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Indexed by directory number kgProgram..kgExport; entry 0 is unused.
const char *const Kataloger[] = {"", "program", "globala", "lokala", "backup", "export"};

// Sets the reason when the caller asked for one and returns false, so callers can end with `return
// Fel(...)`.
bool Fel(QString *fel, const QString &text)
{
    if (fel) *fel = text;
    return false;
}

// The factory global settings: fields not set here keep TComGlo's defaults.
FastPost StandardComGlo()
{
    TComGlo c;
    c.AntDagLan = 14;
    c.AntArgAnKom = 3;
    c.DefaultMallCirk = 1;
    return PackaComGlo(c);
}

FastPost StandardComLok(const QString &rot)
{
    TComLok c;
    // Each directory is the absolute path of its subdirectory, e.g. root /srv/x gives
    // /srv/x/globala/ for directory 2.
    for (int nr = kgProgram; nr <= kgExport; ++nr) c.Katalog[nr] = InstallationsKatalog(rot, nr);
    for (int r = 1; r <= 5; ++r) {
        c.Skarmmall[r] = 1;
        // List items pad a record's id to this many characters; ids hold at most 15.
        c.NamnBredd[r] = 15;
    }
    return PackaComLok(c);
}

FastPost StandardUtskriftsformat()
{
    TUtskriftsFormat u;
    // Every printer entry gets the same font.
    for (TSkrivarInst &s : u.Skrivare) {
        s.FontNamn = "Courier New";
        s.FontStorlek = 10;
        s.FontHojd = -13;
    }
    for (TListInst &l : u.Lista) {
        l.Skrivare = 1;
        l.Layout = 1;
        l.MarginalTopp = 15;
        l.MarginalVanster = 20;
        l.MarginalBotten = 15;
        l.FonsterTopp = 45;
        l.FonsterVanster = 20;
        l.EtikettBredd = 1;
        l.EtikettHojd = 12;
    }
    return PackaUtskriftsformat(u);
}

QByteArray TextersDat(const QList<QPair<int, QString>> &texter)
{
    // One record per text number 1..FabriksTextGrans-1, at (nr - 1) * FabriksTextPost; text 3
    // lands at offset 2 * FabriksTextPost. Numbers outside that range are dropped and records
    // without a text stay zero bytes.
    QByteArray fil((FabriksTextGrans - 1) * FabriksTextPost, '\0');
    for (const auto &[nr, text] : texter) {
        if (nr < 1 || nr >= FabriksTextGrans) continue;
        FastPost p(FabriksTextPost);
        p.sattText(0, 80, text);
        fil.replace((nr - 1) * FabriksTextPost, FabriksTextPost, p.bytes());
    }
    return fil;
}

bool SkrivFil(const QString &path, const QByteArray &data, QString *fel)
{
    QFile f(path);
    // NewOnly fails when the file exists, so a file is never overwritten; a short write or a
    // failed flush also counts as failure.
    if (!f.open(QIODevice::NewOnly) || f.write(data) != data.size() || !f.flush())
        return Fel(fel, "kan inte skriva " + path);
    return true;
}

void FyllTexter(const QString &global, const QList<QPair<int, QString>> &texter)
{
    Tabell t(*HamtaTabellDef(tbTexter));
    t.sattKatalog(global);
    t.oppna();
    // Every factory text is inserted inside one transaction.
    t.iEnTransaktion([&] {
        for (const auto &[nr, text] : texter) {
            t.infoga();
            t.sattFalt(fTexter::TextNr, QString::number(nr));
            t.sattFalt(fTexter::TextNamn, text);
            t.posta();
        }
    });
}

}  // namespace

QString InstallationsKatalog(const QString &rot, int nr)
{
    // The root as an absolute path, then a separator, the directory's name and a trailing '/'.
    return MedSeparator(QDir(rot).absolutePath()) + Kataloger[nr] + '/';
}

static void LaddaFabriksfiler()
{
    // The factory files are resources of a static library: register them once.
    static const bool laddade = [] {
        Q_INIT_RESOURCE(data);
        return true;
    }();
    Q_UNUSED(laddade);
}

QList<QPair<int, QString>> FabriksTexter()
{
    LaddaFabriksfiler();
    QList<QPair<int, QString>> texter;
    QFile f(":/data/texter.tsv");
    if (!f.open(QIODevice::ReadOnly)) return texter;
    // Each line is "number<TAB>text" in UTF-8. Lines without a tab, with the tab first, or with a
    // non-numeric number are skipped, so a trailing empty line is skipped too. Every '\r' is
    // removed, for CRLF files.
    for (const QByteArray &rad : f.readAll().split('\n')) {
        const int tab = rad.indexOf('\t');
        if (tab <= 0) continue;
        bool ok = false;
        const int nr = rad.left(tab).toInt(&ok);
        if (ok) texter.append({nr, QString::fromUtf8(rad.mid(tab + 1)).remove('\r')});
    }
    return texter;
}

bool SkapaInstallation(const QString &rot, QString *fel)
{
    const QString databasIni = IniKatalog() + StandardDatabas + ".INI";
    // An existing INI file for the default database means an installation is already there.
    if (QFile::exists(databasIni))
        return Fel(fel, "Det finns redan en installation: " + databasIni);
    // A root that does not exist yet or is an empty directory is accepted.
    if (QFileInfo::exists(rot) && !QDir(rot).isEmpty())
        return Fel(fel, "Katalogen är inte tom: " + rot);
    for (int nr = kgProgram; nr <= kgExport; ++nr)
        if (!QDir().mkpath(InstallationsKatalog(rot, nr)))
            return Fel(fel, "kan inte skapa " + InstallationsKatalog(rot, nr));

    const QString program = InstallationsKatalog(rot, kgProgram);
    const QString global = InstallationsKatalog(rot, kgGlobala);
    const QString lokal = InstallationsKatalog(rot, kgLokala);
    const QList<QPair<int, QString>> texter = FabriksTexter();
    // The || chain stops at the first file that fails, and that file's message stays in `fel`.
    if (!SkrivFil(program + "gloprg.dat", FastPost(ProgramPostStorlek).bytes(), fel) ||
        !SkrivFil(global + "comglo.dat", StandardComGlo().bytes(), fel) ||
        !SkrivFil(lokal + "comlok.dat", StandardComLok(rot).bytes(), fel) ||
        !SkrivFil(lokal + "utskform.dat", StandardUtskriftsformat().bytes(), fel) ||
        !SkrivFil(lokal + "texters.dat", TextersDat(texter), fel))
        return false;
    if (!SkrivFabriksDefinitioner(global, lokal, fel)) return false;
    try {
        // Tables are numbered 1..AntalTabeller. A TabellFel from creating or filling them ends the
        // installation with the failing file and message.
        for (int nr = 1; nr <= AntalTabeller; ++nr) Tabell::skapaFil(*HamtaTabellDef(nr), global);
        FyllTexter(global, texter);
    } catch (const TabellFel &e) {
        return Fel(fel, e.fil + ": " + e.meddelande);
    }

    // The INI files last: they make the installation visible.
    if (!QDir().mkpath(IniKatalog())) return Fel(fel, "kan inte skapa " + IniKatalog());
    bool ok = true;
    // DatabasIni is shared by every database, so it is written only when absent and an existing
    // choice of database is kept.
    if (!QFile::exists(IniKatalog() + DatabasIni)) {
        ok = ok && SkrivIniVarde(DatabasIni, "DATABASINSTALLATION", "FleraDataBaser", "FALSE");
        ok = ok && SkrivIniVarde(DatabasIni, "AKTUELL", "DataBas", StandardDatabas);
    }
    // Directories go to the INI file without their trailing separator. After the first failed
    // write, no later write is tried.
    for (int nr = kgProgram; nr <= kgExport; ++nr)
        ok = ok && SkrivIniVarde(StandardDatabas + ".INI", "KATALOGER", KatalogNyckel(nr),
                                 UtanSeparator(InstallationsKatalog(rot, nr)));
    ok = ok && SkrivIniVarde(StandardDatabas + ".INI", "KLIENTTYP", "TerminalServer", "N");
    if (!ok) return Fel(fel, "kan inte skriva INI-filerna i " + IniKatalog());
    return true;
}

void LaddaInstallation()
{
    // Must come first: the comlok file's path is built from ComLok.Katalog[kgLokala], so the INI
    // file's directories are put there before the record is read.
    LasIniKataloger(HamtaDatabasAlias());
    for (int nr = kgProgram; nr <= kgExport; ++nr) ComLok.Katalog[nr] = IniKataloger[nr];
    LasSkrivComLok(lsLas);
    // The INI file's directories win over those stored in the record.
    for (int nr = kgProgram; nr <= kgExport; ++nr) ComLok.Katalog[nr] = IniKataloger[nr];
    LasSkrivComGlo(lsLas);
    LasSkrivProgramfil(lsLas, "gloprg", ProgramPost);
    // The workstation count lives in the program record; the global copy is set from it here.
    AntalArbStationer = ProgramPost.AntalArbStationer;
    fmDBAnrop.reset();
    SkapaDBAnrop();
    SattUppdateringstider();
    OppnaTexter();
}

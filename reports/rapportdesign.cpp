/*
 * Lists the report files of the global-files directory and creates, numbers and deletes them,
 * reading only each file's first two lines for its register number and description. A new report
 * first reserves its name with an exclusive create and is only then written through
 * LasRapportmall, so a failed write leaves no file behind. The rest serves the designer: detail
 * entries in the order the run's RelateradeSorter follows, field lists built from template field
 * sections plus the special codes, and the text rules of the "BE.n=" calculation lines.
 */
#include "reports/rapportdesign.h"

#include "core/data/tabellnamn.h"
#include "core/settings/installningar.h"
#include "core/templates/brevmall.h"
#include "core/templates/mallfalt.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int RegisternamnBredd = 16;
// The description is read from the second line after its two-character prefix, at most this many
// characters.
constexpr int ListBeskrivning = 80;

// The first two lines of a file, as the list reads them.
QStringList ForstaRader(const QString &fil)
{
    QFile f(fil);
    QStringList rader;
    // A file that cannot be opened gives an empty list, so its row shows neither register nor
    // description.
    if (!f.open(QIODevice::ReadOnly)) return rader;
    for (int i = 0; i < 2 && !f.atEnd(); ++i) {
        // The read is bounded, so an overlong first line is cut and its remainder is then read as
        // the second line.
        QByteArray rad = f.readLine(4096);
        while (rad.endsWith('\n') || rad.endsWith('\r')) rad.chop(1);
        // Lines are stored in the ANSI code page, so they are converted after CR and LF are
        // stripped.
        rader << FranAnsi(rad);
    }
    return rader;
}

quint32 RegisterSektion(int reg)
{
    switch (reg) {
    // Anything outside the four named registers, the journal register included, gets the journal
    // fields.
    case tbPsReg: return Sektion(fsPsFalt);
    case tbLvReg: return Sektion(fsLvFalt);
    case tbGaReg: return Sektion(fsGaFalt);
    case tbAmReg: return Sektion(fsAmFalt);
    default: return Sektion(fsTsFalt);
    }
}

quint32 Detaljsorter(int reg)
{
    switch (reg) {
    case tbTsReg: return Sektion(fsDetaljPs);
    case tbPsReg: return Sektion(fsDetaljTs);
    case tbLvReg: return Sektion(fsDetaljTs112);
    case tbAmReg: return Sektion(fsDetaljTs352);
    // The value is ORed into a section mask, so 0 adds no detail kinds, as for the GA register.
    default: return 0;
    }
}

// The register a related kind's fields come from; 0 for the remark lines.
int KindsRegister(const QString &kod)
{
    // An entry such as "&AM.T " gives "AM" and so tbAmReg; an unknown pair falls back to the
    // journal register.
    const QString r = kod.mid(1, 2);
    // Tested before the pair, because the remark lines have no register of their own.
    if (kod.startsWith(QStringLiteral("&RE"))) return 0;
    if (r == u"PS") return tbPsReg;
    if (r == u"AM") return tbAmReg;
    if (r == u"LV") return tbLvReg;
    if (r == u"TS") return tbTsReg;
    if (r == u"GA") return tbGaReg;
    return tbTsReg;
}

void Specialkoder(QStringList &lista)
{
    // The "--" line is a heading in the chooser; "&&" is the line the run treats as a page break.
    lista << "-- " + HamtaText(498) + " ----------";
    lista << "## " + HamtaText(601);
    lista << "&& " + HamtaText(499);
}

QStringList Sektioner(quint32 s)
{
    QStringList lista;
    ListaMallfalt(s, lista);
    return lista;
}

}  // namespace

QString Registernamn(int reg)
{
    // Indexed directly by register number, so slot 0 is never read.
    static const int texter[] = {0, 31, 32, 33, 468, 680};
    if (reg < tbTsReg || reg > tbAmReg) return {};
    return HamtaText(texter[reg]).left(RegisternamnBredd);
}

QList<TRapportrad> ListaRapporter(int *hogsta)
{
    QList<TRapportrad> lista;
    int hogst = 0;
    const QString katalog = HamtaKatalog(kgGlobala);
    // Only the name pattern is checked here; hogst is taken over every matched name.
    const QStringList filer = QDir(katalog).entryList({"rapp*.frm"}, QDir::Files, QDir::Name);
    for (const QString &fil : filer) {
        hogst = qMax(hogst, Rapportnummer(fil));
        const QStringList rader = ForstaRader(katalog + fil);
        TRapportrad rad;
        rad.Fil = fil;
        if (!rader.isEmpty()) {
            const QString reg = rader[0].mid(2);
            const int nr = LedandeTal(reg);
            // A blank register field or a number below tbTsReg leaves the column empty; a number
            // above tbAmReg does too, as Registernamn returns nothing then.
            rad.Register = TrimHoger(reg).isEmpty() || nr < tbTsReg ? QString() : Registernamn(nr);
        }
        if (rader.size() > 1) rad.Beskrivning = TrimHoger(rader[1].mid(2, ListBeskrivning));
        lista << rad;
    }
    if (hogsta) *hogsta = hogst;
    return lista;
}

QString SparaNyRapport(const TRapportmall &mall, int nr)
{
    const QString katalog = HamtaKatalog(kgGlobala);
    // A number below 1 starts at 1; the loop ends only by returning.
    for (nr = qMax(1, nr);; ++nr) {
        const QString namn = RapportFilnamn(nr);
        const QString fil = katalog + namn;
        // O_EXCL makes the create fail with EEXIST when the name exists, e.g. asked for 7 while
        // rapp7 exists, the next try is 8.
        const int fd = ::open(QFile::encodeName(fil).constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            // Any error other than an existing name stops the search after a message.
            VisaIOFel(lsSkriv, fil);
            return {};
        }
        ::close(fd);
        // LasRapportmall takes the template by reference, so a copy keeps the caller's template
        // untouched.
        TRapportmall kopia = mall;
        if (LasRapportmall(lsSkriv, namn, kopia, RapportBeskrivning)) return namn;
        // The empty reserved file is removed when the write fails.
        QFile::remove(fil);
        return {};
    }
}

bool TaBortRapport(const QString &fil)
{
    // Only a name the current list holds is removed, so a path or a name outside the pattern
    // returns false.
    for (const TRapportrad &rad : ListaRapporter())
        if (rad.Fil == fil) return QFile::remove(HamtaKatalog(kgGlobala) + fil);
    return false;
}

QStringList Detaljposter(int reg)
{
    // The code fills the first six characters; a leading "&" marks a related kind.
    auto post = [](const char *kod, int text) { return QString::fromLatin1(kod) + HamtaText(text); };
    switch (reg) {
    // After the main entry the order must match RelateradeSorter, since the run maps entry k + 1
    // to Mall.Detalj[1 + k].
    case tbPsReg: return {post("PS    ", 32), post("&TS.C ", 490), post("&TS.D ", 491), post("&TS.T ", 475)};
    case tbLvReg: return {post("LV    ", 33), post("&TS.T ", 112)};
    case tbGaReg: return {post("GA    ", 468)};
    case tbAmReg: return {post("AM    ", txAmnen), post("&TS.T ", 352)};
    default:
        return {post("TS    ", 31),  post("&PS.C ", 484), post("&PS.D ", 485), post("&PS.T ", 486), post("&PS.A ", 500),
                post("&PS.R ", txReturRubrik), post("&AM.T ", txAmnen), post("&RE.T ", 128), post("&LV.T ", txLeverantor)};
    }
}

QStringList RubrikFalt(int reg, int sektion)
{
    const quint32 ftov = Sektion(fsForetag) | Sektion(fsOvrigt);
    QStringList lista;
    switch (sektion) {
    // Section 0 offers only company and other fields; 1 adds the register's fields; any higher
    // section gets only the calculated fields.
    case 0: lista = Sektioner(ftov); break;
    case 1: lista = Sektioner(RegisterSektion(reg) | ftov); break;
    default: lista = Sektioner(Sektion(fsBerakning)); break;
    }
    Specialkoder(lista);
    return lista;
}

QStringList DetaljFalt(int reg, int sektion)
{
    QStringList lista;
    if (sektion <= 0) {
        // GA has no related kinds, so its main section offers company and other fields instead of
        // detail kinds.
        lista = Sektioner(reg == tbGaReg ? RegisterSektion(reg) | Sektion(fsForetag) | Sektion(fsOvrigt) |
                                               Sektion(fsBerakning)
                                         : RegisterSektion(reg) | Sektion(fsBerakning) | Detaljsorter(reg));
    } else {
        const QStringList poster = Detaljposter(reg);
        // A section past the register's entries gets only the special codes.
        if (sektion < poster.size()) {
            const int kind = KindsRegister(poster[sektion]);
            lista = Sektioner(kind == 0 ? Sektion(fsAnmarkning) : RegisterSektion(kind));
        }
    }
    Specialkoder(lista);
    return lista;
}

QStringList BerakningsFalt(const QString &post)
{
    // Accepts an entry with or without "&": "TS    " becomes "&TS    " and gives tbTsReg.
    const int reg = post.startsWith(u'&') ? KindsRegister(post) : KindsRegister(u'&' + post);
    QStringList lista = Sektioner((reg == 0 ? Sektion(fsAnmarkning) : RegisterSektion(reg)) | Sektion(fsBerakning));
    lista << "-- " + HamtaText(483) + " ----------";
    // These tokens are the ones BeraknaUttryck splits on, plus the SUM() form LaddaBeRakning
    // recognises.
    lista << "(*)" << "(/)" << "(+)" << "(-)" << "SUM()";
    return lista;
}

QString Registerdel(const QString &rad)
{
    const qsizetype snedstreck = rad.indexOf(u'\\');
    // Needs "BE.n=" in front and a "\"; a bare "BE.3" line gives an empty register part.
    if (rad.size() < 5 || rad[4] != u'=' || snedstreck < 0) return {};
    return rad.mid(5, snedstreck - 5);
}

QString Uttryck(const QString &rad)
{
    const qsizetype snedstreck = rad.indexOf(u'\\');
    return snedstreck < 0 ? QString() : TrimHoger(rad.mid(snedstreck + 1));
}

QString Berakningsrad(const QString &rad, const QString &post, const QString &uttryck)
{
    // rad.left(4) keeps the "BE.n" of the line being edited.
    return rad.left(4) + u'=' + VansterJustera(post, 5, u' ') + u'\\' + VansterJustera(uttryck, UttryckBredd, u' ');
}

QStringList NioBerakningar(const QStringList &rader)
{
    QStringList nio;
    // Every slot starts as the bare code, the form of an undefined column.
    for (int n = 1; n <= BerakningAntal; ++n) nio << "BE." + QString::number(n);
    for (const QString &rad : rader) {
        if (!rad.startsWith(QStringLiteral("BE.")) || rad.size() < 4) continue;
        const int n = rad[3].unicode() - u'0';
        // "BE.10=..." is rejected because its fifth character is "0", not "="; a later line with
        // the same digit replaces an earlier one.
        if (n >= 1 && n <= BerakningAntal && (rad.size() == 4 || rad[4] == u'=')) nio[n - 1] = rad;
    }
    return nio;
}

bool KapaRader(QStringList &rader)
{
    bool kapad = false;
    for (QString &rad : rader)
        if (TrimHoger(rad.left(RapportFilBredd)).size() > RapportRadBredd) {
            rad = rad.left(RapportRadBredd);
            kapad = true;
        }
    return kapad;
}

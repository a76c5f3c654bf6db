#include "core/data/dbanrop.h"

#include "core/data/texter.h"

#include "core/toolbox/funkts_u.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <optional>
#include <unistd.h>

TPost AktuellPost;
std::unique_ptr<TfmDBAnrop> fmDBAnrop;

namespace {

int AntalSparrtester = Sparrtester;

Tabell &Tab(int nr)
{
    if (!fmDBAnrop) SkapaDBAnrop();
    return fmDBAnrop->tabell(nr);
}

// A field the record holds already is left as it is, so a walk with one
// record converts only what changes from row to row.
void Las(Tabell &t, TPost &post)
{
    post[0].clear();
    t.hamtaRad(&post[1]);
}

// The parts of a key as a search binds them.
QStringList Nyckeldelar(const QString &nyckel)
{
    QStringList varden;
    QString rest = nyckel;
    for (;;) {
        const int sep = rest.indexOf(NyckelSep);
        if (sep < 0) {
            varden << rest.left(80);
            break;
        }
        varden << rest.left(sep).left(80);
        rest = rest.mid(sep + 1).left(255);
    }
    return varden;
}

QString EgetNummer()
{
    return QString::number(EgenArbStation());
}

// The lock file holds the own workstation number as one line.
bool SkrivNummer(QFile &f)
{
    const QByteArray rad = EgetNummer().toLatin1() + "\r\n";
    return f.write(rad) == rad.size() && f.flush();
}

enum class Forsok { Tagen, Upptagen, Fel };

// One attempt to create the lock file exclusively, so two workstations can
// never both believe they hold it. Only "exists already" means another holds it.
Forsok SkapaNySparrfil(const QString &path, QString *orsak)
{
    int fd;
    do {
        fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == EEXIST) return Forsok::Upptagen;
        *orsak = qt_error_string(errno);
        return Forsok::Fel;
    }
    QFile f;
    if (!f.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) ::close(fd);
    else if (SkrivNummer(f)) return Forsok::Tagen;
    *orsak = f.errorString();
    f.close();
    // An empty lock file would hold the table for no one.
    QFile::remove(path);
    return Forsok::Fel;
}

bool SkrivOverSparrfil(const QString &path, QString *orsak)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && SkrivNummer(f)) return true;
    *orsak = f.errorString();
    return false;
}

void VisaSparrfel(const QString &vad, const QString &path, const QString &orsak)
{
    // Longer than a numbered-text box holds: the directory must show whole.
    const QString text = QString("%1 kan inte låsas: spärrfilen %2 kan inte skapas i %3 (%4). "
                                 "Ingenting sparas.")
                             .arg(vad, QFileInfo(path).fileName(), Tabellkatalog(), orsak);
    VisaMeddelanderuta({' ' + text, ' ' + HamtaText(txFel), MB_ICONSTOP + MB_OK});
}

// Longer than a numbered-text box holds: what it names must show whole.
void VisaHelt(const QString &text, int titel, int ikon)
{
    VisaMeddelanderuta({' ' + text, ' ' + HamtaText(titel).left(78), ikon + MB_OK});
}

QString Tabellnamn(int tabell)
{
    return "Tabellen " + QString::fromLatin1(Tab(tabell).def().fil);
}

// Set from a signal handler too: a lock-free atomic is safe there.
std::atomic<bool> SparrvantanSlut{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// Which lock file stands at `path`: a lock taken anew by its holder is another file.
QByteArray SparrfilIdentitet(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return QByteArray::number(qulonglong(st.st_ino)) + ':' + QByteArray::number(qlonglong(st.st_mtim.tv_sec)) + ':' +
           QByteArray::number(qlonglong(st.st_mtim.tv_nsec)) + ':' + QByteArray::number(qlonglong(st.st_ctim.tv_nsec));
}

// Waits for the lock file `path`, and after many tries asks whether to take
// it over; `vad` names what it locks in a message. Every wait ends: No
// refuses the lock after a message, and a closing program refuses it at once.
bool TaSparrfil(const QString &path, const QString &vad)
{
    int raknare = 0;
    QByteArray sedd;
    QString orsak;
    for (;;) {
        if (SparrvantanSlut.load()) return false;
        const Forsok f = SkapaNySparrfil(path, &orsak);
        if (f == Forsok::Tagen) return true;
        if (f == Forsok::Fel) {
            VisaSparrfel(vad, path, orsak);
            return false;
        }
        // The tests count one lock held: a workstation that takes and lets go
        // of the lock again and again is at work, not dead.
        const QByteArray identitet = SparrfilIdentitet(path);
        if (identitet != sedd) {
            sedd = identitet;
            raknare = 0;
        }
        if (++raknare > AntalSparrtester) {
            if (Meddelande(HamtaText(465), mtFraga, MB_YESNO) != ID_YES) {
                if (!SparrvantanSlut.load())
                    VisaHelt(QString("%1 är låst av en annan arbetsstation. Ingenting sparas.").arg(vad), txInformation,
                             MB_ICONINFORMATION);
                return false;
            }
            if (SkrivOverSparrfil(path, &orsak)) return true;
            VisaSparrfel(vad, path, orsak);
            return false;
        }
        QThread::msleep(1);
        QCoreApplication::processEvents();
    }
}

// The lock file `path` holds this workstation's number.
bool EgenSparrfil(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QString rad = QString::fromLatin1(f.readLine(12)).left(10).trimmed();
    // The whole number: workstation 10 must not release the lock of 100.
    bool tal = false;
    return rad.toInt(&tal) == EgenArbStation() && tal;
}

bool SkapaSparrfil(int tabell)
{
    if (!FleraAnvandare()) return true;
    if (!TaSparrfil(SparrfilNamn(tabell), Tabellnamn(tabell))) return false;
    fmDBAnrop->harSparr[tabell] = true;
    // SQLite reads what other workstations committed; the row is read again.
    Tab(tabell).lasOm();
    return true;
}

bool TaBortSparrfil(int tabell)
{
    if (!FleraAnvandare()) return true;
    const QString path = SparrfilNamn(tabell);
    if (!EgenSparrfil(path)) return false;
    Tab(tabell).lasOm();
    fmDBAnrop->harSparr[tabell] = false;
    return QFile::remove(path);
}

}  // namespace

QString Nyckel(const QString &a, const QString &b, const QString &c, const QString &d)
{
    QString k = a;
    for (const QString *del : {&b, &c, &d}) {
        if (del->isNull()) break;
        k += NyckelSep + *del;
    }
    return k;
}

TfmDBAnrop::TfmDBAnrop()
{
    for (int nr = 1; nr <= AntalTabeller; ++nr) m_tabeller[nr] = std::make_unique<Tabell>(*HamtaTabellDef(nr));
}

Tabell &TfmDBAnrop::tabell(int nr)
{
    if (nr < 1 || nr > AntalTabeller) throw TabellFel(QString::number(nr), "okänt tabellnummer");
    return *m_tabeller[nr];
}

void SkapaDBAnrop()
{
    fmDBAnrop = std::make_unique<TfmDBAnrop>();
    SattDatakatalog({});
}

void AvslutaSparrvantan()
{
    SparrvantanSlut.store(true);
}

QString SparrfilNamn(int tabell)
{
    return Tabellkatalog() + QString("lock%1.dat").arg(tabell, 2, 10, QChar('0'));
}

bool OppnaTabell(int tabell)
{
    Tab(tabell).oppna();
    return true;
}

bool StangTabell(int)
{
    return true;
}

bool OppnaOmStangd(int tabell)
{
    Tabell &t = Tab(tabell);
    if (t.oppen()) return false;
    t.oppna();
    return true;
}

void StangOmOppnad(int tabell, bool flagga)
{
    if (flagga) Tab(tabell).stang();
}

bool TomTabell(int tabell)
{
    Tabell &t = Tab(tabell);
    t.oppna();
    t.tom();
    if (tabell == tbTexter) TexterAndrade();
    return true;
}

bool ExklusivTabell(int tabell, bool flagga)
{
    Tabell &t = Tab(tabell);
    t.stang();
    t.sattExklusiv(flagga);
    return true;
}

int AntalPoster(int tabell)
{
    Tabell &t = Tab(tabell);
    t.oppna();
    return t.antalPoster();
}

QByteArray Andringsmarke(int tabell)
{
    Tabell &t = Tab(tabell);
    t.oppna();
    return t.andringsmarke();
}

int AntalFalt(int tabell)
{
    return Tab(tabell).antalFalt();
}

int FaltStorlek(int tabell, int faltIndex0)
{
    return Tab(tabell).faltStorlek(faltIndex0);
}

void SattIndex(int tabell, int index)
{
    Tabell &t = Tab(tabell);
    // Every move selects its index; the one in use costs no new name.
    const QLatin1StringView namn(IndexNamn(tabell, index));
    if (t.indexNamn().compare(namn, Qt::CaseInsensitive) != 0) t.sattIndex(namn);
}

bool SokPost(int tabell, int index, const QString &nyckel, TPost &post)
{
    UppdateraOmGammal(tabell);
    Tabell &t = Tab(tabell);
    t.oppna();
    const QStringList varden = Nyckeldelar(nyckel);
    SattIndex(tabell, index);
    // More than four parts is beyond the layer's keys: no row can match.
    const bool hittad = varden.size() <= 4 && t.sokNyckel(varden);
    Las(t, post);
    return hittad;
}

bool LasFalt(int tabell, const QString &nyckel, int falt, QString &varde)
{
    Tabell &t = Tab(tabell);
    t.oppna();
    const QStringList varden = Nyckeldelar(nyckel);
    return varden.size() <= 4 && t.lasFalt(varden, falt, varde);
}

namespace {

// A walk stopped on a name index out of the collation's order. The index is
// rebuilt under the table's lock, or, while a run holds the table in a
// transaction that would undo it, as soon as the run ends; the clerk is told
// which table, and that what was under way is to be done again.
void LagaNamnindex(int tabell)
{
    Tabell &t = Tab(tabell);
    const QString fil = QString::fromLatin1(t.def().fil);
    if (t.iTransaktion()) {
        fmDBAnrop->skadatIndex[tabell] = true;
        VisaHelt(QString("Namnindexet i tabellen %1 stämmer inte med sorteringsordningen (det har skrivits av ett "
                           "annat program eller en annan arbetsstation). Genomgången avbröts. Indexet byggs om när "
                           "körningen är slut; gör sedan om den.")
                       .arg(fil),
                 txVarning, MB_ICONEXCLAMATION);
        return;
    }
    fmDBAnrop->skadatIndex[tabell] = false;
    try {
        const ProtokollSparr sparr(tabell);
        t.byggOmIndex();
    } catch (const TabellFel &fel) {
        fmDBAnrop->skadatIndex[tabell] = true;
        VisaHelt(QString("Namnindexet i tabellen %1 stämmer inte med sorteringsordningen och kunde inte byggas om: "
                           "%2")
                     .arg(fil, fel.meddelande),
                 txFel, MB_ICONSTOP);
        return;
    }
    VisaHelt(QString("Namnindexet i tabellen %1 stämde inte med sorteringsordningen (det har skrivits av ett annat "
                       "program eller en annan arbetsstation) och har byggts om. Genomgången avbröts: gör om den.")
                 .arg(fil),
             txVarning, MB_ICONEXCLAMATION);
}

// A rebuild left for later is made before the next walk begins.
void LagaUppskjutetIndex(int tabell)
{
    Tabell &t = Tab(tabell);
    if (!fmDBAnrop->skadatIndex[tabell] || t.iTransaktion()) return;
    fmDBAnrop->skadatIndex[tabell] = false;
    try {
        const ProtokollSparr sparr(tabell);
        t.byggOmIndex();
    } catch (const TabellFel &) {
        // Said when the next walk meets the index again.
    }
}

}  // namespace

bool SokNarmastePost(int tabell, int index, const QString &nyckel, TPost &post)
{
    UppdateraOmGammal(tabell);
    Tabell &t = Tab(tabell);
    t.oppna();
    SattIndex(tabell, index);
    t.sokNarmast(nyckel);
    Las(t, post);
    return t.eof();
}

bool ForstaPost(int tabell, int index, TPost &post)
{
    LagaUppskjutetIndex(tabell);
    UppdateraOmGammal(tabell);
    Tabell &t = Tab(tabell);
    t.oppna();
    SattIndex(tabell, index);
    t.forsta();
    Las(t, post);
    return t.eof();
}

bool NastaPost(int tabell, int index, TPost &post)
{
    Tabell &t = Tab(tabell);
    t.oppna();
    SattIndex(tabell, index);
    t.nasta();
    Las(t, post);
    if (t.indexSkadat()) {
        LagaNamnindex(tabell);
        return true;
    }
    return t.eof();
}

bool ForegaendePost(int tabell, int index, TPost &post)
{
    Tabell &t = Tab(tabell);
    t.oppna();
    SattIndex(tabell, index);
    t.foregaende();
    Las(t, post);
    return t.bof();
}

bool SistaPost(int tabell, int index, TPost &post)
{
    Tabell &t = Tab(tabell);
    t.oppna();
    SattIndex(tabell, index);
    t.sista();
    Las(t, post);
    return t.eof();
}

Bokmarke HamtaBokmarke(int tabell)
{
    return Tab(tabell).hamtaBokmarke();
}

void GaTillBokmarke(int tabell, const Bokmarke &bokmarke, TPost &post)
{
    Tabell &t = Tab(tabell);
    t.oppna();
    t.gaTillBokmarke(bokmarke);
    Las(t, post);
}

void SattSparrtester(int antal)
{
    AntalSparrtester = antal;
}

bool SparraTabell(int tabell, int flagga)
{
    Tab(tabell);
    return flagga == spSparra ? SkapaSparrfil(tabell) : TaBortSparrfil(tabell);
}

void PostAtgard(int tabell, int mode)
{
    Tabell &t = Tab(tabell);
    t.oppna();
    if (tabell == tbTexter && (mode == pmTaBort || mode == pmPosta)) TexterAndrade();
    switch (mode) {
    case pmInfoga: t.infoga(); break;
    case pmRedigera: t.redigera(); break;
    case pmTaBort: t.taBort(); break;
    case pmPosta:
        try {
            t.posta();
        } catch (const TabellFel &) {
            if (fmDBAnrop->harSparr[tabell]) TaBortSparrfil(tabell);
            throw;
        }
        break;
    default: break;
    }
}

void LaesTabellPost(int tabell, TPost &post)
{
    Las(Tab(tabell), post);
}

void SkrivTabellPost(int tabell, const TPost &post)
{
    Tabell &t = Tab(tabell);
    for (int i = 1; i <= t.antalFalt(); ++i) t.sattFalt(i, post[i]);
}

void UppdateraOmGammal(int tabell)
{
    if (!FleraAnvandare()) return;
    Tab(tabell);
    if (QDateTime::currentMSecsSinceEpoch() > fmDBAnrop->SenastUppdaterad[tabell] + 60000) UppdateraTabell(tabell);
}

void UppdateraTabell(int tabell)
{
    Tabell &t = Tab(tabell);
    // Closing would drop the row being inserted or edited; the refresh stays
    // due and comes with the next call after the post or cancel.
    // Nor in a transaction: closing would undo it.
    if (t.tillstand() != Tabell::Bladdra || t.iTransaktion()) return;
    if (t.oppen()) {
        const QString index = t.indexNamn();
        const Bokmarke b = t.hamtaBokmarke();
        t.stang();
        t.oppna();
        t.sattIndex(index);
        t.gaTillBokmarke(b);
    }
    fmDBAnrop->SenastUppdaterad[tabell] = QDateTime::currentMSecsSinceEpoch();
}

void SattDatakatalog(const QString &)
{
    if (!fmDBAnrop) {
        SkapaDBAnrop();
        return;
    }
    for (int nr = 1; nr <= AntalTabeller; ++nr) fmDBAnrop->tabell(nr).sattKatalog(Tabellkatalog());
}

void SattUppdateringstider()
{
    if (!fmDBAnrop) SkapaDBAnrop();
    const qint64 nu = QDateTime::currentMSecsSinceEpoch();
    for (int nr = 1; nr <= AntalTabeller; ++nr) fmDBAnrop->SenastUppdaterad[nr] = nr < tbTsBest ? nu : 0;
}

TabellSparr::TabellSparr(int tabell) : m_tabell(tabell), m_oppnad(OppnaOmStangd(tabell))
{
    if (!SparraTabell(tabell, spSparra)) {
        StangOmOppnad(tabell, m_oppnad);
        throw SparrFel(SparrfilNamn(tabell), "tabellen kunde inte låsas");
    }
}

TabellSparr::~TabellSparr()
{
    // A failed post has already let the lock go.
    if (fmDBAnrop && fmDBAnrop->harSparr[m_tabell]) SparraTabell(m_tabell, spFrigor);
    StangOmOppnad(m_tabell, m_oppnad);
}

FilSparr::FilSparr(const QString &namn) : m_fil(Tabellkatalog() + namn + ".lck")
{
    if (!FleraAnvandare()) return;
    if (!TaSparrfil(m_fil, "Filen " + namn)) throw SparrFel(m_fil, "filen kunde inte låsas");
    m_tagen = true;
}

FilSparr::~FilSparr()
{
    if (m_tagen && EgenSparrfil(m_fil)) QFile::remove(m_fil);
}

ProtokollSparr::ProtokollSparr(int tabell)
{
    Tab(tabell);
    if (!fmDBAnrop->harSparr[tabell]) m_sparr.emplace(tabell);
}

LasKorning::LasKorning(std::initializer_list<int> tabeller)
{
    try {
        for (int nr : tabeller) {
            Tabell &t = Tab(nr);
            t.oppna();
            t.borjaLasa();
            m_tabeller.push_back(nr);
        }
    } catch (...) {
        for (int nr : m_tabeller) Tab(nr).slutaLasa(false);
        throw;
    }
}

LasKorning::~LasKorning()
{
    for (int nr : m_tabeller) Tab(nr).slutaLasa(false);
    for (int nr : m_tabeller) LagaUppskjutetIndex(nr);
}

void LasKorning::Avsluta()
{
    std::vector<int> kvar;
    std::swap(kvar, m_tabeller);
    std::exception_ptr forsta;
    for (int nr : kvar) {
        // After a commit that failed, the tables after it keep nothing: a
        // run that orders its commits never lands a later one alone.
        if (forsta) {
            Tab(nr).slutaLasa(false);
            continue;
        }
        try {
            Tab(nr).slutaLasa(true);
        } catch (...) {
            forsta = std::current_exception();
        }
    }
    for (int nr : kvar) LagaUppskjutetIndex(nr);
    if (forsta) std::rethrow_exception(forsta);
}

void VisaTabellFel(const TabellFel &fel)
{
    if (dynamic_cast<const SparrFel *>(&fel)) return;
    Meddelande(fel.nyckelfel ? HamtaText(txFinnsRedan) : QString::fromStdString(fel.what()), mtFel, MB_OK);
}

namespace {

// The fields of an index, 1-based, in key order.
std::vector<int> Indexfalt(int tabell, int index)
{
    const TabellDef &def = Tab(tabell).def();
    // A table without a secondary index is searched on its primary key.
    if (index == ixSekundar && !def.sekFalt.empty()) return def.sekFalt;
    std::vector<int> falt;
    for (int k = 1; k <= def.nyckelFalt; ++k) falt.push_back(k);
    return falt;
}

void SkrivPost(int tabell, int mode, const TPost &post)
{
    PostAtgard(tabell, mode);
    SkrivTabellPost(tabell, post);
    PostAtgard(tabell, pmPosta);
}

}  // namespace

void LaggTillPost(int tabell, const TPost &post)
{
    const ProtokollSparr sparr(tabell);
    SkrivPost(tabell, pmInfoga, post);
}

bool SkrivOmPost(int tabell, int index, const QString &nyckel, const TPost &post)
{
    const ProtokollSparr sparr(tabell);
    TPost funnen;
    if (!SokPost(tabell, index, nyckel, funnen)) return false;
    SkrivPost(tabell, pmRedigera, post);
    return true;
}

namespace {

// The table opened on `index` for a deletion under `nyckel`, whose parts go
// to `varden`; none when the key has more than four parts, which is beyond
// the layer's keys, so no row can match.
Tabell *TillBorttagning(int tabell, int index, const QString &nyckel, QStringList &varden)
{
    UppdateraOmGammal(tabell);
    Tabell &t = Tab(tabell);
    t.oppna();
    SattIndex(tabell, index);
    varden = Nyckeldelar(nyckel);
    if (varden.size() > 4) return nullptr;
    if (tabell == tbTexter) TexterAndrade();
    return &t;
}

}  // namespace

int TaBortPoster(int tabell, int index, const QString &nyckel)
{
    const ProtokollSparr sparr(tabell);
    QStringList varden;
    Tabell *t = TillBorttagning(tabell, index, nyckel, varden);
    return t ? t->taBortNyckel(varden) : 0;
}

int TaBortUrval(int tabell, int index, const QString &nyckel, const std::vector<Radvillkor> &villkor)
{
    const ProtokollSparr sparr(tabell);
    QStringList varden;
    Tabell *t = TillBorttagning(tabell, index, nyckel, varden);
    return t ? t->taBortUrval(varden, villkor) : 0;
}

int TaBortNycklar(int tabell, const QStringList &nycklar)
{
    const ProtokollSparr sparr(tabell);
    int antal = 0;
    for (const QString &nyckel : nycklar) antal += TaBortPoster(tabell, ixPrimar, nyckel);
    return antal;
}

namespace {

// The rows under `nyckel` (every row when there is none) that meet `villkor`.
int GaIgenom(int tabell, int index, const QString *nyckel, const std::vector<Radvillkor> &villkor,
             const std::function<bool(const TPost &)> &rad)
{
    const QStringList delar = nyckel ? nyckel->split(NyckelSep) : QStringList();
    const std::vector<int> falt = Indexfalt(tabell, index);
    if (delar.size() > qsizetype(falt.size())) return 0;
    const auto under = [&](const TPost &post) {
        for (qsizetype i = 0; i < delar.size(); ++i)
            if (post[falt[size_t(i)]] != delar[i]) return false;
        return true;
    };
    UppdateraOmGammal(tabell);
    Tabell &t = Tab(tabell);
    t.oppna();
    SattIndex(tabell, index);
    const QStringList varden = nyckel ? Nyckeldelar(*nyckel) : QStringList();
    if (varden.size() > 4) return 0;
    // The rows of the key in one statement, not a search and a walk.
    TPost post;
    int antal = 0;
    const auto ge = [&] {
        Las(t, post);
        if (!under(post)) return false;
        ++antal;
        return rad(post);
    };
    if (nyckel && villkor.empty())
        t.gaIgenomNyckel(varden, ge);
    else
        t.gaIgenomUrval(varden, villkor, ge);
    return antal;
}

}  // namespace

int GaIgenomPoster(int tabell, int index, const QString &nyckel, const std::function<bool(const TPost &)> &rad)
{
    return GaIgenom(tabell, index, &nyckel, {}, rad);
}

int GaIgenomUrval(int tabell, int index, const QString &nyckel, const std::vector<Radvillkor> &villkor,
                  const std::function<bool(const TPost &)> &rad)
{
    return GaIgenom(tabell, index, &nyckel, villkor, rad);
}

int GaIgenomAllaUrval(int tabell, int index, const std::vector<Radvillkor> &villkor,
                      const std::function<bool(const TPost &)> &rad)
{
    return GaIgenom(tabell, index, nullptr, villkor, rad);
}

int GaIgenomAllaFalt(int tabell, int index, const QList<int> &falt, const std::function<bool(const TPost &)> &rad)
{
    UppdateraOmGammal(tabell);
    Tabell &t = Tab(tabell);
    t.oppna();
    SattIndex(tabell, index);
    TPost post;
    return t.gaIgenomFalt(falt, &post[1], [&] { return rad(post); });
}

int GaIgenomPosterFalt(int tabell, int index, const QString &nyckel, const QList<int> &falt,
                       const std::function<bool(const TPost &)> &rad)
{
    UppdateraOmGammal(tabell);
    Tabell &t = Tab(tabell);
    t.oppna();
    SattIndex(tabell, index);
    const QStringList varden = Nyckeldelar(nyckel);
    if (varden.size() > 4) return 0;
    TPost post;
    return t.gaIgenomNyckelFalt(varden, falt, &post[1], [&] { return rad(post); });
}

/*
 * Reads, checks and writes tables of contents: a head row in tbTocInfo and line rows in tbTocData,
 * both keyed by the same id, plus that id on the journal's arrival row in tbAnKom. Lagrat takes a
 * snapshot of head fields and lines; LasInnehall keeps it in Laddad, and UppDateraDB compares it
 * under both locks, so a change made meanwhile by another workstation blocks the write. New ids
 * come from NyttTidId. The mailing queue is a local file of ids that is read, appended to and
 * pruned as whole lines.
 */
#include "mail_intranet/innehall.h"

#include "core/data/dbanrop.h"
#include "core/data/kopplade.h"
#include "core/settings/installningar.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/strangrutiner.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

constexpr int PubliceringsDagar = 10;

// `start` is 1-based. For example, start 6 and width 6 take characters 6 to 11; the result is
// trimmed on the right.
QString Kolumn(const QString &text, int start, int bredd)
{
    return TrimHoger(text.mid(start - 1, bredd));
}

}  // namespace

TInnehallsval TolkaInnehallsval(const QString &tsId, const QString &text)
{
    TInnehallsval val;
    val.TsId = tsId;
    val.Ar = Kolumn(text, 1, 5).trimmed();
    val.Volym = Kolumn(text, 6, 6).trimmed();
    val.Nummer = Kolumn(text, 12, 10).trimmed();
    // A number that cannot be read gives 0, and a text too short for a column leaves that field
    // empty.
    val.RadNr = Kolumn(text, 22, 4).trimmed().toInt();
    val.TocId = Kolumn(text, 26, 14).trimmed();
    return val;
}

QStringList LasInnehallsrader(const QString &id)
{
    QStringList rader;
    GaIgenomPoster(tbTocData, ixPrimar, id, [&](const TPost &rad) {
        rader << rad[fTocData::RadText];
        return true;
    });
    return rader;
}

QStringList Lagrat(const QString &id)
{
    TPost post;
    if (id.isEmpty() || !SokPost(tbTocInfo, ixPrimar, id, post)) return {};
    QStringList rader;
    // The snapshot holds the head fields from Hanvisning to Nummer followed by every line, so a
    // change to any line also shows up as a difference.
    for (int f = fTocInfo::Hanvisning; f <= fTocInfo::Nummer; ++f) rader << post[f];
    return rader + LasInnehallsrader(id);
}

bool LasInnehall(const QString &id, TInnehall &toc)
{
    TPost post;
    if (id.isEmpty() || !SokPost(tbTocInfo, ixPrimar, id, post)) return false;
    toc = TInnehall();
    toc.Id = id;
    toc.Hanvisning = post[fTocInfo::Hanvisning];
    toc.PublFrom = post[fTocInfo::PublFrom];
    toc.PublTom = post[fTocInfo::PublTom];
    toc.TsId = post[fTocInfo::TsId];
    toc.Typ = LedandeTal(post[fTocInfo::Typ].trimmed());
    // A kind outside 1 to 3 is read as itAdress.
    if (toc.Typ < itAdress || toc.Typ > itText) toc.Typ = itAdress;
    const QStringList rader = LasInnehallsrader(id);
    // Kind 3 takes every line. Kinds 1 and 2 take only the first line, and an empty address when
    // there is none.
    if (toc.Typ == itText)
        toc.Rader = rader;
    else
        toc.Adress = rader.value(0);
    toc.Laddad = Lagrat(id);
    return true;
}

TInnehall NyttInnehall(const TInnehallsval &val)
{
    TInnehall toc;
    toc.TsId = val.TsId;
    toc.Hanvisning = SattIhopHanvisning(val.Ar, val.Volym, val.Nummer);
    toc.PublFrom = DagensDatum();
    toc.PublTom = LaggTillDagar(toc.PublFrom, PubliceringsDagar);
    toc.Typ = itAdress;
    return toc;
}

bool FelaktigtPubliceringsdatum(const QString &datum)
{
    return datum.trimmed().isEmpty() || FelaktigtVarde(vtDatum, datum.trimmed(), 20000101, 20500101);
}

InnehallsFel KontrolleraInnehall(const TInnehall &toc)
{
    if (toc.Hanvisning.trimmed().isEmpty()) return ifHanvisning;
    if (FelaktigtPubliceringsdatum(toc.PublFrom)) return ifPublFrom;
    if (FelaktigtPubliceringsdatum(toc.PublTom)) return ifPublTom;
    // Kinds 1 and 2 need an address. For kind 3 the lines are joined, so lines that are all blank
    // fail the check.
    if (toc.Typ != itText && toc.Adress.trimmed().isEmpty()) return ifAdress;
    if (toc.Typ == itText && toc.Rader.join(QString()).trimmed().isEmpty()) return ifText;
    return ifInget;
}

QString NyttTidId(int tabell)
{
    QDateTime tid = QDateTime::currentDateTime();
    TPost post;
    // If the current second's id is taken, the next second is tried, and so on until a free one is
    // found.
    for (;;) {
        const QString id = tid.toString("yyyyMMddhhmmss");
        if (!SokPost(tabell, ixPrimar, id, post)) return id;
        tid = tid.addSecs(1);
    }
}

InnehallsResultat UppDateraDB(TInnehall &toc, int atgard, int radNr, bool *ny)
{
    if (ny) *ny = false;
    const QString ankomstNyckel = Nyckel(toc.TsId, QString::number(radNr));
    TPost ankomst;
    // The arrival row is looked up before any lock, so a missing row writes nothing.
    if (!SokPost(tbAnKom, ixPrimar, ankomstNyckel, ankomst)) return irAnkomstSaknas;
    const bool spara = atgard != iaTaBort;
    {
        const TabellSparr sparrHuvud(tbTocInfo);
        const TabellSparr sparrRader(tbTocData);
        // Another workstation may have made this contents since the
        // load: the arrival row then names them, and this save is theirs to see.
        if (toc.Id.isEmpty() && SokPost(tbAnKom, ixPrimar, ankomstNyckel, ankomst) &&
            !Lagrat(ankomst[fAnKom::TocId]).isEmpty())
            toc.Id = ankomst[fAnKom::TocId];
        if (toc.Id.isEmpty()) {
            // Deleting a contents that was never saved has nothing to remove.
            if (!spara) return irKlart;
            toc.Id = NyttTidId(tbTocInfo);
            if (ny) *ny = true;
        } else if (Lagrat(toc.Id) != toc.Laddad) {
            return irAndrad;
        }
        // Head and lines are always removed. A save then inserts them anew, so lines from a longer
        // earlier version do not linger.
        TaBortPoster(tbTocInfo, ixPrimar, toc.Id);
        TaBortPoster(tbTocData, ixPrimar, toc.Id);
        if (spara) {
            TPost huvud;
            huvud[fTocInfo::Id] = toc.Id;
            huvud[fTocInfo::Hanvisning] = toc.Hanvisning.trimmed();
            huvud[fTocInfo::PublFrom] = toc.PublFrom.trimmed();
            huvud[fTocInfo::PublTom] = toc.PublTom.trimmed();
            huvud[fTocInfo::TsId] = toc.TsId;
            huvud[fTocInfo::Typ] = QString::number(toc.Typ);
            huvud[fTocInfo::Nummer] = QStringLiteral("0");
            LaggTillPost(tbTocInfo, huvud);
            // Kinds 1 and 2 store one line with the trimmed address. Kind 3 stores its lines
            // unchanged, numbered from 1.
            const QStringList rader = toc.Typ == itText ? toc.Rader : QStringList{toc.Adress.trimmed()};
            for (int i = 0; i < rader.size(); ++i) {
                TPost rad;
                rad[fTocData::Id] = toc.Id;
                rad[fTocData::RadNr] = QString::number(i + 1);
                rad[fTocData::RadText] = rader.at(i);
                LaggTillPost(tbTocData, rad);
            }
            // The snapshot is refreshed so that a later save from the same object passes the
            // check.
            toc.Laddad = Lagrat(toc.Id);
        }
        // Still under the contents' lock, so that the next new one sees the
        // id. The row as it stands under its own lock: only its contents id changes.
        const TabellSparr sparr(tbAnKom);
        // If the arrival row has vanished meanwhile, the contents stays written but no row carries
        // its id.
        if (SokPost(tbAnKom, ixPrimar, ankomstNyckel, ankomst)) {
            ankomst[fAnKom::TocId] = spara ? toc.Id : QString();
            SkrivOmPost(tbAnKom, ixPrimar, ankomstNyckel, ankomst);
        }
    }
    // This runs after every lock is released.
    if (spara) UppdateraDagankomst(daLaggTill, toc.PublFrom.trimmed(), toc.TsId, QStringLiteral("IH"));
    // Clearing the id after a delete makes a later save create a new contents.
    if (!spara) toc.Id.clear();
    return irKlart;
}

QString CirkIhFil()
{
    return HamtaKatalog(kgLokala) + "cirkih.dat";
}

QStringList LasCirkIh()
{
    // A missing file gives an empty queue. Lines are trimmed and blank ones dropped.
    if (!QFileInfo::exists(CirkIhFil())) return {};
    QStringList rader;
    for (const QString &rad : LasAnsiRader(CirkIhFil()))
        if (!rad.trimmed().isEmpty()) rader << rad.trimmed();
    return rader;
}

// The whole queue is read, the id appended and everything written back. An id already queued is
// added a second time.
bool KoaInnehall(const QString &id)
{
    QStringList rader = LasCirkIh();
    rader << id;
    return SkrivAnsiRader(CirkIhFil(), rader);
}

bool TaBortUrCirkIh(const QStringList &bort)
{
    // An empty removal list writes nothing and reports success.
    if (bort.isEmpty()) return true;
    QStringList kvar;
    for (const QString &id : LasCirkIh())
        if (!bort.contains(id)) kvar << id;
    return SkrivAnsiRader(CirkIhFil(), kvar);
}

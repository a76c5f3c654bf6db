/*
 * Finds, reads, writes and checks template files in the global-files directory. BrevmallFil
 * resolves a name without regard to letter case. LasSkrivBrevmall reads a file into a description
 * and fixed-width body lines and can record a SHA-256 print of it; on a write it builds CRLF-ended
 * Windows-1252 lines and hands them to ErsattOandradFil. That function takes the file's lock,
 * compares the file's current print with the one taken at the read, writes only when they match,
 * and then updates the print so a second save from the same window compares with what it wrote.
 * KollaBrevmall refuses a template with no printable body line.
 */
#include "core/templates/brevmall.h"

#include "core/data/dbanrop.h"
#include "core/settings/installningar.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/helfil.h"
#include "core/toolbox/strangrutiner.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

QString BrevmallNamn(int sort, int nr)
{
    // Indexed by MallSort: sort 1 and nr 3 give "cirk3.frm".
    static const char *ord[] = {"krav", "cirk", "rekl"};
    if (sort < msKrav || sort > msRekl) return {};
    return QString::fromLatin1(ord[sort]) + QString::number(nr) + ".frm";
}

QString BrevmallFil(int sort, int nr)
{
    const QString katalog = HamtaKatalog(kgGlobala);
    const QString namn = BrevmallNamn(sort, nr);
    // The exact name is tried first; the directory is scanned only when it is absent.
    if (QFileInfo::exists(katalog + namn)) return katalog + namn;
    const QStringList filer = QDir(katalog).entryList(QDir::Files | QDir::Hidden);
    for (const QString &fil : filer)
        if (fil.compare(namn, Qt::CaseInsensitive) == 0) return katalog + fil;
    // With no match, the path under the exact name, where a first save creates the file.
    return katalog + namn;
}

TFilavtryck Filavtryck(const QByteArray &bytes)
{
    return {.Last = true, .Finns = true, .Summa = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)};
}

TFilavtryck SaknadFil()
{
    TFilavtryck avtryck;
    // Finns stays false and Summa empty, so a file that appears later compares unequal.
    avtryck.Last = true;
    return avtryck;
}

int ErsattOandradFil(const QString &fil, const QByteArray &bytes, TFilavtryck &laddad)
{
    // Cleared first so a result other than feAndrad never keeps the flag from an earlier save.
    laddad.Andrad = false;
    try {
        const FilSparr sparr(QFileInfo(fil).fileName());
        if (laddad.Last) {
            TFilavtryck nu = SaknadFil();
            QFile f(fil);
            if (f.exists()) {
                // A file that exists but cannot be opened gives feFel, and the lock is let go on
                // return.
                if (!f.open(QIODevice::ReadOnly)) return feFel;
                nu = Filavtryck(f.readAll());
            }
            if (nu.Finns != laddad.Finns || nu.Summa != laddad.Summa) {
                laddad.Andrad = true;
                Meddelande(MallAndrad, mtFel, MB_OK);
                return feAndrad;
            }
        }
        // Still under the lock, so a workstation that keeps to the lock cannot write between the
        // compare and this write.
        if (!SkrivHelFil(fil, bytes)) return feFel;
    } catch (const SparrFel &) {
        return feLast;
    }
    // Only a print taken by a read is updated; an unread `laddad` stays unread.
    if (laddad.Last) laddad = Filavtryck(bytes);
    return feSparad;
}

bool LasSkrivBrevmall(int mode, int sort, int nr, int kapacitet, QString &beskrivning, QStringList &rader,
                      TFilavtryck *avtryck)
{
    const QString fil = BrevmallFil(sort, nr);
    if (mode == lsLas) {
        rader.clear();
        beskrivning.clear();
        if (avtryck) *avtryck = TFilavtryck{};
        if (!QFileInfo::exists(fil)) {
            // A missing template is no error: it reads as blank lines, and its print is that of a
            // missing file, so a save is refused if another workstation creates the file
            // meanwhile.
            for (int i = 0; i < TomMallRader; ++i) rader << QString(MallRadBredd, u' ');
            if (avtryck) *avtryck = SaknadFil();
            return true;
        }
        QFile f(fil);
        if (!f.open(QIODevice::ReadOnly)) {
            VisaIOFel(lsLas, fil);
            return false;
        }
        const QByteArray bytes = f.readAll();
        if (avtryck) *avtryck = Filavtryck(bytes);
        const QStringList lasta = DelaAnsiRader(bytes, MallLagradBredd);
        if (lasta.isEmpty()) return true;
        beskrivning = TrimHoger(lasta.first()).left(qMax(0, kapacitet));
        for (qsizetype i = 1; i < lasta.size(); ++i) rader << VansterJustera(lasta[i], MallRadBredd, u' ');
        return true;
    }

    // The index of the last line with text, 0 when none has any. Lines "a", "", "b", "" give 2, so
    // three body lines are written.
    qsizetype sista = 0;
    for (qsizetype i = 0; i < rader.size(); ++i)
        if (!TrimHoger(rader[i]).isEmpty()) sista = i;
    QByteArray ut = TillAnsi(beskrivning.left(MallLagradBredd)) + "\r\n";
    for (qsizetype i = 0; i <= sista; ++i) {
        // The bound check matters for an empty `rader`: sista stays 0 and one empty line is still
        // written.
        const QString rad = i < rader.size() ? TrimHoger(rader[i]).left(MallLagradBredd) : QString();
        ut += TillAnsi(rad) + "\r\n";
    }
    // Left unread (Last false), so a write without `avtryck` skips the compare.
    TFilavtryck utanJamforelse;
    const int resultat = ErsattOandradFil(fil, ut, avtryck ? *avtryck : utanJamforelse);
    // Only feFel is reported here: feLast and feAndrad have already shown their messages.
    if (resultat == feFel) VisaIOFel(lsSkriv, fil);
    return resultat == feSparad;
}

bool KollaBrevmall(int sort, int nr, const QStringList &rader)
{
    for (const QString &rad : rader) {
        // The section lines of a circulation template print nothing.
        if (sort == msCirk && rad.startsWith(u'&')) continue;
        if (!TrimHoger(rad).isEmpty()) return true;
    }
    // Longer than a numbered-text box holds: the file and its directory must show whole.
    const QFileInfo fil(BrevmallFil(sort, nr));
    VisaMeddelanderuta({QString(" Mallen %1 i %2 är tom eller saknas. Ingenting skrevs ut och ingenting registrerades.")
                            .arg(fil.fileName(), fil.absolutePath()),
                        ' ' + HamtaText(txFel).left(78), MB_ICONSTOP + MB_OK});
    return false;
}

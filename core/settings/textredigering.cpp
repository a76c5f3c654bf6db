#include "core/settings/textredigering.h"

#include "core/data/dbanrop.h"
#include "core/settings/installningar.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/funkts_u.h"

#include <QFile>

namespace {

// A key clash means another workstation stored a text under the number just
// taken; after this many in a row something else is wrong.
constexpr int MaxForsok = 50;

TPost Textpost(int nr, const QString &text)
{
    TPost p;
    p[fTexter::TextNr] = QString::number(nr);
    p[fTexter::TextNamn] = text;
    return p;
}

}  // namespace

QString Fabrikstext(int nr)
{
    if (nr < 1 || nr >= FabriksTextGrans) return {};
    QFile f(HamtaKatalog(kgLokala) + "texters.dat");
    if (!f.open(QIODevice::ReadOnly) || !f.seek(qint64(nr - 1) * FabriksTextPost)) return {};
    const QByteArray b = f.read(FabriksTextPost);
    if (b.size() != FabriksTextPost) return {};
    QString text = FastPost(b).text(0, FabriksTextPost - 1);
    while (text.endsWith(' ')) text.chop(1);
    return text;
}

int SokIndex(const QString &sok)
{
    bool tal = false;
    sok.toInt(&tal);
    return tal ? ixPrimar : ixSekundar;
}

QString NarmasteText(const QString &sok)
{
    TPost post;
    SokNarmastePost(tbTexter, SokIndex(sok), sok, post);
    return fmDBAnrop->tabell(tbTexter).harRad() ? post[fTexter::TextNr] : QString();
}

bool LasText(int nr, QString &text)
{
    TPost post;
    if (!SokPost(tbTexter, ixPrimar, QString::number(nr), post)) return false;
    text = post[fTexter::TextNamn];
    return true;
}

int NastaTextnummer()
{
    TPost post;
    SistaPost(tbTexter, ixPrimar, post);
    return fmDBAnrop->tabell(tbTexter).harRad() ? post[fTexter::TextNr].toInt() + 1 : 1;
}

int AndraText(int nr, const QString &laddad, const QString &text)
{
    if (text == laddad) return tsOforandrad;
    {
        const TabellSparr sparr(tbTexter);
        QString nu;
        if (LasText(nr, nu) && nu == laddad) {
            SkrivOmPost(tbTexter, ixPrimar, QString::number(nr), Textpost(nr, text));
            return tsSparad;
        }
    }
    // Told after the lock is let go: the box waits for the user.
    Meddelande(TextAndrad, mtFel, MB_OK);
    return tsAndrad;
}

int LaggTillText(const QString &text)
{
    // Under the lock the number and the insert are one step between workstations
    // that keep to the lock files; the retry covers those that write without.
    const TabellSparr sparr(tbTexter);
    for (int forsok = 1;; ++forsok) {
        const int nr = NastaTextnummer();
        try {
            LaggTillPost(tbTexter, Textpost(nr, text));
            return nr;
        } catch (const TabellFel &fel) {
            if (!fel.nyckelfel || dynamic_cast<const SparrFel *>(&fel) || forsok >= MaxForsok) throw;
        }
    }
}

#include "core/data/texter.h"

#include "core/data/tabellmotor.h"
#include "core/data/tabellnamn.h"
#include "core/data/tabellplats.h"
#include "core/toolbox/funkts_u.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>

#include <memory>
#include <sys/stat.h>
#include <tuple>

namespace {

std::unique_ptr<Tabell> &Textertabell()
{
    static std::unique_ptr<Tabell> t;
    return t;
}

// What tells a changed file: its modification time, size and inode.
using Filstampel = std::tuple<qint64, qint64, qint64, qint64>;

Filstampel Stampel(const QString &fil)
{
    struct stat st {};
    if (::stat(QFile::encodeName(fil).constData(), &st) != 0) return {};
    return {qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec), qint64(st.st_size), qint64(st.st_ino)};
}

// The numbered texts, read once: a run asks for the same few thousands of
// times. Another workstation's edit shows within a second.
struct Textminne {
    QHash<int, QString> texter;
    bool last = false;
    Filstampel stampel;
    QElapsedTimer kollad;
};

Textminne &Minne()
{
    static Textminne m;
    return m;
}

QString LasText(int nummer)
{
    auto &t = Textertabell();
    if (!t || !t->oppen()) return {};
    Textminne &m = Minne();
    if (m.last && m.kollad.elapsed() >= 1000) {
        m.kollad.restart();
        if (Stampel(t->sokvag()) != m.stampel) m.last = false;
    }
    if (!m.last) {
        m.texter.clear();
        // Taken before the read: a change made while it runs is seen at the next check.
        m.stampel = Stampel(t->sokvag());
        try {
            for (t->forsta(); !t->eof(); t->nasta())
                m.texter.insert(t->falt(fTexter::TextNr).toInt(), t->falt(fTexter::TextNamn));
        } catch (const TabellFel &) {
            m.texter.clear();
            return {};
        }
        m.last = true;
        m.kollad.start();
    }
    return m.texter.value(nummer);
}

}  // namespace

void OppnaTexter()
{
    TexterAndrade();
    auto &t = Textertabell();
    if (!t) t = std::make_unique<Tabell>(*HamtaTabellDef(tbTexter));
    t->sattKatalog(Tabellkatalog());
    SattTextKalla(LasText);
    t->oppna();
}

void StangTexter()
{
    TexterAndrade();
    if (Textertabell()) Textertabell()->stang();
}

void TexterAndrade()
{
    Minne().last = false;
}

#include "core/toolbox/funkts_u.h"

#include "core/data/tabellmotor.h"
#include "core/data/tabellnamn.h"
#include "core/settings/installningar.h"
#include "core/toolbox/ansi.h"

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

}  // namespace

void OppnaTexter()
{
    TexterAndrade();
    auto &t = Textertabell();
    if (!t) t = std::make_unique<Tabell>(*HamtaTabellDef(tbTexter));
    t->sattKatalog(HamtaKatalog(kgGlobala));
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

QString HamtaText(int nummer)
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

int Meddelande(const QString &text, int typ, int knappar)
{
    static const int titlar[] = {509, 510, 516, 517};
    static const int ikoner[] = {MB_ICONEXCLAMATION, MB_ICONSTOP, MB_ICONINFORMATION,
                                 MB_ICONQUESTION};
    Meddelanderuta ruta;
    // The box holds 78 characters of text and of title, each after one blank.
    ruta.text = ' ' + text.left(78);
    if (typ >= mtVarning && typ <= mtFraga) {
        ruta.titel = ' ' + HamtaText(titlar[typ]).left(80).left(78);
        ruta.flaggor = ikoner[typ] + knappar;
    } else {
        ruta.titel = " ";
        ruta.flaggor = knappar;
    }
    return VisaMeddelanderuta(ruta);
}

int VisaFelruta(const QString &text)
{
    QString titel = HamtaText(510);
    if (titel.isEmpty()) titel = QStringLiteral("Fel");
    return VisaMeddelanderuta({' ' + text, ' ' + titel.left(78), MB_ICONSTOP + MB_OK});
}

int VisaIOFel(int mode, const QString &fil, const QString &tillagg)
{
    QString text = QString(mode == lsLas ? "I/O-fel: kan inte läsa %1" : "I/O-fel: kan inte skriva %1").arg(fil);
    if (!tillagg.isEmpty()) text += ", " + tillagg;
    return Meddelande(text, mtFel, MB_OK);
}

int VisaFilfel(const QString &fil, const QString &vad)
{
    return VisaFelruta(QString("I/O-fel i %1: %2").arg(fil, vad));
}

int VisaEjTillganglig(const QString &text)
{
    return Meddelande(text, mtInformation, MB_OK);
}

void AvslutaProgram(int kod)
{
    throw ProgramAvslut{kod};
}

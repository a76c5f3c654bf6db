// A second workstation that saves what windows share outside the register
// records. Arguments: global-files directory, workstation number, then one of
//   brevmall SORT NR BESKRIVNING     a letter or list template's description
//   rapportmall FIL BESKRIVNING      a report template's description
//   innehall TSID RADNR ADRESS       a new table of contents for an arrival row
//   comglo foretag NAMN              the organisation's name in the settings record
//   comglo extraval AR               the years of arrivals in the settings record
//   foretag FALT VARDE               an organisation field ("namn", "kontakt", "epost")
//                                    as the organisation dialog saves it
//   text NR TEXT                     numbered text NR as the text dialog saves it
//   skarmmall REG MALL POS RUBRIK    the caption of label position POS of a
//                                    screen template as its editor saves it
//   anvandare NAMN RATT              user NAMN's right RATT (0..6) turned on or
//                                    off, as the users dialog saves it
//   faltnamn REG FALT NAMN           register REG's field FALT named NAMN, as the
//                                    field-contents dialog saves it
//   koppling KARTA SLOT FALT         slot SLOT of map KARTA set to field FALT, as
//                                    the map dialog saves it
// What is saved is read first ("comglo" under the record's lock); then
// "LADDAD" is said, and a line on stdin starts the save.
// Then "KLAR 1", or "KLAR 0" when the save was refused.
#include "core/data/dbanrop.h"
#include "core/settings/deffiler.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "core/settings/konfiguration.h"
#include "core/settings/textredigering.h"
#include "core/templates/brevmall.h"
#include "core/templates/rapportmall.h"
#include "core/users/anvandarandring.h"
#include "core/toolbox/funkts_u.h"
#include "mail_intranet/innehall.h"
#include "reports/skarmmall.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

void Sag(const char *rad)
{
    std::printf("%s\n", rad);
    std::fflush(stdout);
}

void VantaPaStart()
{
    Sag("LADDAD");
    std::string rad;
    std::getline(std::cin, rad);
}

// The saves of settings, texts, screen templates and users: what the window loaded
// is compared under the lock.
bool ArInstallningsAtgard(const char *atgard, int argc)
{
    return (std::strcmp(atgard, "foretag") == 0 && argc > 5) || (std::strcmp(atgard, "text") == 0 && argc > 5) ||
           (std::strcmp(atgard, "skarmmall") == 0 && argc > 7) || (std::strcmp(atgard, "anvandare") == 0 && argc > 5) ||
           (std::strcmp(atgard, "faltnamn") == 0 && argc > 6) || (std::strcmp(atgard, "koppling") == 0 && argc > 6);
}

bool SparaFaltnamn(int reg, int falt, const QString &namn)
{
    TRegisterPost laddad;
    if (!LasSkrivRegister(lsLas, reg, laddad)) return false;
    VantaPaStart();
    TRegisterPost ny = laddad;
    ny.Namn[falt] = namn;
    return SparaRegisterpost(reg, laddad, ny) == fsSparad;
}

bool SparaKoppling(int karta, int slot, int falt)
{
    TKartor laddade{};
    for (int n = 1; n <= 4; ++n)
        if (!LasSkrivRegKoppl(lsLas, n, laddade[size_t(n)])) return false;
    VantaPaStart();
    TKartor nya = laddade;
    nya[size_t(karta)][size_t(slot)] = falt;
    return SparaRegKoppl(laddade, nya) == fsSparad;
}

bool SparaForetagsfalt(const char *falt, const QString &varde)
{
    const TComGlo laddad = LasForetag();
    VantaPaStart();
    TComGlo ny = laddad;
    if (std::strcmp(falt, "namn") == 0)
        ny.Namn = varde;
    else if (std::strcmp(falt, "kontakt") == 0)
        ny.KontaktPerson = varde;
    else
        ny.EMail = varde;
    return SparaForetag(laddad, ny) == fsSparad;
}

bool SparaTextnummer(int nr, const QString &text)
{
    QString laddad;
    LasText(nr, laddad);
    VantaPaStart();
    return AndraText(nr, laddad, text) == tsSparad;
}

bool SparaMallrubrik(int reg, int nr, int pos, const QString &rubrik)
{
    TSkarmmall mall;
    if (!LasSkrivSkarmmall(lsLas, reg, nr, mall)) return false;
    TMallbild bild = LaggUtMall(reg, mall, TRegisterPost(), 1.0, QPoint());
    VantaPaStart();
    bild.Rubrik[pos] = rubrik;
    return SparaSkarmmall(reg, nr, mall, bild, 1.0, QPoint()) == smSparad;
}

bool SparaRattighet(const QString &namn, int ratt)
{
    TPost laddad;
    if (!SokPost(PUser, ixPrimar, namn, laddad)) return false;
    VantaPaStart();
    TPost ny = laddad;
    QString &falt = ny[fPUser::Ratt0 + ratt];
    falt = falt == u"1" ? QString() : QStringLiteral("1");
    return AndraAnvandare(laddad, ny) == asSparad;
}

bool SparaInstallning(const char *atgard, char *argv[])
{
    if (std::strcmp(atgard, "anvandare") == 0) return SparaRattighet(QString::fromUtf8(argv[4]), std::atoi(argv[5]));
    if (std::strcmp(atgard, "foretag") == 0) return SparaForetagsfalt(argv[4], QString::fromUtf8(argv[5]));
    if (std::strcmp(atgard, "text") == 0) return SparaTextnummer(std::atoi(argv[4]), QString::fromUtf8(argv[5]));
    if (std::strcmp(atgard, "faltnamn") == 0)
        return SparaFaltnamn(std::atoi(argv[4]), std::atoi(argv[5]), QString::fromUtf8(argv[6]));
    if (std::strcmp(atgard, "koppling") == 0)
        return SparaKoppling(std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
    return SparaMallrubrik(std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]), QString::fromUtf8(argv[7]));
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 5) return 2;
    ComLok.Katalog[kgGlobala] = QString::fromLocal8Bit(argv[1]);
    ComLok.ArbStation = std::atoi(argv[2]);
    AntalArbStationer = 2;
    const char *atgard = argv[3];
    // Boxes go to stderr; a question would wait for no one.
    SattMeddelandeSvarare([](const Meddelanderuta &ruta) {
        std::fprintf(stderr, "%s\n", qPrintable(ruta.text));
        return ID_NO;
    });
    SkapaDBAnrop();
    bool ok = false;
    try {
        if (ArInstallningsAtgard(atgard, argc)) {
            ok = SparaInstallning(atgard, argv);
        } else if (std::strcmp(atgard, "brevmall") == 0 && argc > 6) {
            QString beskrivning;
            QStringList rader;
            TFilavtryck avtryck;
            const int sort = std::atoi(argv[4]), nr = std::atoi(argv[5]);
            LasSkrivBrevmall(lsLas, sort, nr, 70, beskrivning, rader, &avtryck);
            VantaPaStart();
            beskrivning = QString::fromUtf8(argv[6]);
            ok = LasSkrivBrevmall(lsSkriv, sort, nr, 70, beskrivning, rader, &avtryck);
        } else if (std::strcmp(atgard, "rapportmall") == 0 && argc > 5) {
            TRapportmall mall;
            TFilavtryck avtryck;
            const QString fil = QString::fromUtf8(argv[4]);
            LasRapportmall(lsLas, fil, mall, 70, &avtryck);
            VantaPaStart();
            mall.Beskrivning = QString::fromUtf8(argv[5]);
            ok = LasRapportmall(lsSkriv, fil, mall, 70, &avtryck);
        } else if (std::strcmp(atgard, "innehall") == 0 && argc > 6) {
            TInnehallsval val;
            val.TsId = QString::fromUtf8(argv[4]);
            val.RadNr = std::atoi(argv[5]);
            val.Ar = "2026";
            TInnehall toc = NyttInnehall(val);
            toc.Adress = QString::fromUtf8(argv[6]);
            VantaPaStart();
            ok = UppDateraDB(toc, iaSpara, val.RadNr) == irKlart;
        } else if (std::strcmp(atgard, "comglo") == 0 && argc > 5) {
            // A save of its own part of the settings record, caught half-way:
            // read under the record's lock, written when the line arrives.
            const QString path = HamtaKatalog(kgGlobala) + "comglo.dat";
            const FilSparr sparr("comglo.dat");
            FastPost post(ComGloStorlek);
            if (!LasFastPost(path, 0, post)) return 3;
            VantaPaStart();
            TComGlo c = PackaUppComGlo(post);
            if (std::strcmp(argv[4], "foretag") == 0)
                c.Namn = QString::fromUtf8(argv[5]);
            else
                c.AntArgAnKom = std::atoi(argv[5]);
            ok = SkrivFastPost(path, 0, PackaComGlo(c));
        }
    } catch (const TabellFel &e) {
        std::printf("FEL %s\n", e.what());
        return 1;
    }
    std::printf("KLAR %d\n", ok ? 1 : 0);
    return 0;
}

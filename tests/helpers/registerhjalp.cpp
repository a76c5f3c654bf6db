// A second workstation for the register tests: takes the table's lock and
// says "LAST" on stdout, waits for a line on stdin, then deletes a record
// ("tabort"), adds one ("ny"), renames one ("andra"), sets one field
// ("falt", field number, value) by its key or adds a row of the given
// fields ("rad", field 1, field 2, ...), releases the lock and reports
// "KLAR 1", or "KLAR 0" when no record matched.
// "bytid" OLD NEW saves journal OLD under the id NEW as a window that read
// it and changed nothing else would, saying "BORJAR" first and "KLAR 1"
// when it is saved: a test kills it somewhere on the way.
#include "core/data/dbanrop.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "registers/registerlagring.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 6) return 2;
    ComLok.Katalog[2] = QString::fromLocal8Bit(argv[1]);
    ComLok.ArbStation = std::atoi(argv[2]);
    AntalArbStationer = 2;
    const int tabell = std::atoi(argv[3]);
    const char *atgard = argv[4];
    const QString nyckel = QString::fromUtf8(argv[5]);
    const QString namn = argc > 6 ? QString::fromUtf8(argv[6]) : QString();
    SkapaDBAnrop();
    bool gjort = false;
    try {
        if (std::strcmp(atgard, "bytid") == 0 && argc > 6) {
            TPostlagring p;
            p.reg = tabell;
            p.gammal = nyckel;
            if (!SokPost(tabell, ixPrimar, nyckel, p.laddad)) return 3;
            p.visad = p.egen = p.laddad;
            p.egen[fRegister::Id] = namn;
            p.lankar = LasLankdelar(tabell, nyckel);
            for (TLankdel &d : p.lankar) d.visade = d.egna = d.laddade;
            std::printf("BORJAR\n");
            std::fflush(stdout);
            std::printf("KLAR %d\n", LagraRegisterpost(p) == luSparad ? 1 : 0);
            return 0;
        }
        if (!SparraTabell(tabell, spSparra)) return 3;
        std::printf("LAST\n");
        std::fflush(stdout);
        std::string rad;
        std::getline(std::cin, rad);
        TPost post{};
        if (std::strcmp(atgard, "tabort") == 0 && SokPost(tabell, ixPrimar, nyckel, post)) {
            PostAtgard(tabell, pmTaBort);
            gjort = true;
        } else if (std::strcmp(atgard, "ny") == 0) {
            post[1] = nyckel;
            post[2] = namn;
            PostAtgard(tabell, pmInfoga);
            SkrivTabellPost(tabell, post);
            PostAtgard(tabell, pmPosta);
            gjort = true;
        } else if (std::strcmp(atgard, "falt") == 0 && argc > 7 && SokPost(tabell, ixPrimar, nyckel, post)) {
            PostAtgard(tabell, pmRedigera);
            post[std::atoi(argv[6])] = QString::fromUtf8(argv[7]);
            SkrivTabellPost(tabell, post);
            PostAtgard(tabell, pmPosta);
            gjort = true;
        } else if (std::strcmp(atgard, "rad") == 0) {
            for (int k = 5; k < argc && k - 4 < int(post.size()); ++k) post[k - 4] = QString::fromUtf8(argv[k]);
            LaggTillPost(tabell, post);
            gjort = true;
        } else if (std::strcmp(atgard, "andra") == 0 && SokPost(tabell, ixPrimar, nyckel, post)) {
            PostAtgard(tabell, pmRedigera);
            post[2] = namn;
            SkrivTabellPost(tabell, post);
            PostAtgard(tabell, pmPosta);
            gjort = true;
        }
        SparraTabell(tabell, spFrigor);
    } catch (const TabellFel &e) {
        std::printf("FEL %s\n", e.what());
        return 1;
    }
    std::printf("KLAR %d\n", gjort ? 1 : 0);
    return 0;
}

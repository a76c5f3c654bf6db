// A second workstation for the register tests: takes the table's lock and
// says "LAST" on stdout, waits for a line on stdin, then deletes a record
// ("tabort"), adds one ("ny"), renames one ("andra") or sets one field
// ("falt", field number, value) by its key, releases the lock and reports
// "KLAR 1", or "KLAR 0" when no record matched.
#include "core/data/dbanrop.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"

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

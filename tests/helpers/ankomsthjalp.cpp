// A second workstation for the arrival tests: says READY on stdout, waits
// for a line on stdin, then registers the next expected issue of a journal
// as arrived and saves, as many times as asked, in multi-user mode.
// Arguments: global directory, local directory, workstation, journal id, count.
#include "core/data/dbanrop.h"
#include "core/serials/ankomstlista.h"
#include "core/settings/deffiler.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "workflow/ankomstregistrering.h"

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 6) return 2;
    ComLok.Katalog[2] = QString::fromLocal8Bit(argv[1]);
    ComLok.Katalog[3] = QString::fromLocal8Bit(argv[2]);
    ComLok.ArbStation = std::atoi(argv[3]);
    AntalArbStationer = 2;
    const QString tsId = QString::fromLocal8Bit(argv[4]);
    const int antal = std::atoi(argv[5]);
    SkapaDBAnrop();
    OppnaTexter();
    if (!LaddaKopplingar()) return 3;
    std::printf("READY\n");
    std::fflush(stdout);
    std::string rad;
    std::getline(std::cin, rad);
    try {
        for (int i = 0; i < antal; ++i) {
            TPost tidskrift;
            if (!SokPost(1, 0, tsId, tidskrift)) return 4;
            AktuellPost = tidskrift;
            QStringList lista;
            const int sist = LaddaAnkomstlista(tsId, lista);
            if (!MarkeraAnkommen(lista, sist + 1)) return 5;
            LagraAnkomster(tsId, lista, CirkulerandeEx(tidskrift));
        }
    } catch (const TabellFel &e) {
        std::printf("FEL %s\n", e.what());
        return 1;
    }
    std::printf("DONE %d\n", antal);
    std::fflush(stdout);
    return 0;
}

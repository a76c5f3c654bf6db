// A second workstation for the lock tests: takes a table's lock, says so on
// stdout, holds it until a line arrives on stdin, then releases it.
#include "core/data/dbanrop.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 4) return 2;
    ComLok.Katalog[2] = QString::fromLocal8Bit(argv[1]);
    ComLok.ArbStation = std::atoi(argv[2]);
    AntalArbStationer = 2;
    const int tabell = std::atoi(argv[3]);
    SkapaDBAnrop();
    const bool tagen = SparraTabell(tabell, spSparra);
    std::printf("LOCKED %d\n", tagen ? 1 : 0);
    std::fflush(stdout);
    std::string rad;
    std::getline(std::cin, rad);
    std::printf("RELEASED %d\n", SparraTabell(tabell, spFrigor) ? 1 : 0);
    std::fflush(stdout);
    return 0;
}

// A second workstation for the lock tests. With three arguments: takes a
// table's lock, says so on stdout, holds it until a line arrives on stdin,
// then releases it. With a fourth, "vanta" or "stang": a workstation whose
// save waits for that lock, set up as the program is (its signals, its main
// window); it says "VANTAR" as the save begins and how the save ended, and
// with "stang" closes its window during the wait. It answers No to every
// question, and ends when its message loop ends.
#include "app/uppstart.h"
#include "core/data/dbanrop.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

namespace {

int HallSparr(int tabell)
{
    const bool tagen = SparraTabell(tabell, spSparra);
    std::printf("LOCKED %d\n", tagen ? 1 : 0);
    std::fflush(stdout);
    std::string rad;
    std::getline(std::cin, rad);
    std::printf("RELEASED %d\n", SparraTabell(tabell, spFrigor) ? 1 : 0);
    std::fflush(stdout);
    return 0;
}

int VantaPaSparr(int tabell, bool stang)
{
    SattMeddelandeVisare([](const Meddelanderuta &ruta) {
        std::printf("RUTA %s\n", qPrintable(ruta.text.simplified()));
        std::fflush(stdout);
        return (ruta.flaggor & 0x0f) == MB_YESNO ? ID_NO : ID_OK;
    });
    AvslutaVidSignal();
    QWidget huvud;
    huvud.show();
    AvslutaVidStangning(huvud);
    QTimer::singleShot(0, &huvud, [&] {
        std::printf("VANTAR\n");
        std::fflush(stdout);
        if (stang) QTimer::singleShot(0, &huvud, [&] { huvud.close(); });
        TPost rad;
        rad[1] = "T1";
        rad[2] = "L1";
        try {
            LaggTillPost(tabell, rad);
            std::printf("SPARAT\n");
        } catch (const SparrFel &) {
            std::printf("AVVISAT\n");
        }
        std::fflush(stdout);
    });
    const int status = QApplication::exec();
    std::printf("SLUT %d\n", status);
    std::fflush(stdout);
    return status;
}

}  // namespace

int main(int argc, char *argv[])
{
    // The holder needs no window system; the waiting workstation has a window.
    const std::unique_ptr<QCoreApplication> app =
        argc < 5 ? std::make_unique<QCoreApplication>(argc, argv) : std::make_unique<QApplication>(argc, argv);
    if (argc < 4) return 2;
    ComLok.Katalog[2] = QString::fromLocal8Bit(argv[1]);
    ComLok.ArbStation = std::atoi(argv[2]);
    AntalArbStationer = 2;
    const int tabell = std::atoi(argv[3]);
    SkapaDBAnrop();
    if (argc < 5) return HallSparr(tabell);
    return VantaPaSparr(tabell, std::strcmp(argv[4], "stang") == 0);
}

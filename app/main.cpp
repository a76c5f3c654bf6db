/*
 * Handles the command line by looking only at the first argument. --help and --version print and
 * exit, --install creates an installation in the directory given next, and --huvudkod changes the
 * main code. Any other first argument, or none, starts the program through KorProgram, so Qt's own
 * flags reach it untouched. Exit codes are 0 on success, 1 when the installation fails and 2 when
 * --install has no directory.
 */
#include "app/uppstart.h"
#include "core/settings/installation.h"
#include "core/toolbox/funkts_u.h"
#include "core/users/behorighet.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <cstring>

namespace {

// Returns 1 with the error text on stderr when SkapaInstallation fails; otherwise prints the
// absolute path of the new installation and returns 0.
int Installera(const QString &rot)
{
    QString fel;
    if (!SkapaInstallation(rot, &fel)) {
        std::fprintf(stderr, "lunavik: %s\n", qPrintable(fel));
        return 1;
    }
    std::printf("Lunavik är installerat i %s\n", qPrintable(QDir(rot).absolutePath()));
    return 0;
}

void SkrivHjalp()
{
    std::fputs(Anvandningsrad, stdout);
    std::fputs("\n"
               "Utan flagga startar programmet.\n"
               "  --install KATALOG  skapar en ny installation i KATALOG; en befintlig skrivs inte över\n"
               "  --huvudkod         byter huvudkoden, som frågas efter två gånger\n"
               "  --help             visar den här texten\n"
               "  --version          visar programmets version\n"
               "Qt:s egna flaggor, som -platform och -style, går att ge när programmet startas.\n",
               stdout);
}

}  // namespace

int main(int argc, char *argv[])
{
    // With no argument the flag is the empty string, so no comparison below matches and the
    // program starts normally.
    const char *flagga = argc >= 2 ? argv[1] : "";
    if (std::strcmp(flagga, "--help") == 0) {
        SkrivHjalp();
        return 0;
    }
    if (std::strcmp(flagga, "--version") == 0) {
        std::printf("Lunavik %s\n", LUNAVIK_VERSION);
        return 0;
    }
    if (std::strcmp(flagga, "--install") == 0) {
        // A core application object is created before installing, and only a core one, so no GUI
        // is started for this path.
        QCoreApplication app(argc, argv);
        if (argc < 3) {
            std::fprintf(stderr, "lunavik: --install behöver en katalog\n%s", Anvandningsrad);
            return 2;
        }
        return Installera(QString::fromLocal8Bit(argv[2]));
    }
    if (std::strcmp(flagga, "--huvudkod") == 0) {
        QCoreApplication app(argc, argv);
        // AndraHuvudkod can end early by throwing ProgramAvslut, whose kod becomes the exit code.
        try {
            return AndraHuvudkod();
        } catch (const ProgramAvslut &slut) {
            return slut.kod;
        }
    }
    return KorProgram(argc, argv);
}

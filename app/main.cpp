#include "app/uppstart.h"
#include "core/settings/installation.h"
#include "core/toolbox/funkts_u.h"
#include "core/users/behorighet.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <cstring>

namespace {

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

}  // namespace

int main(int argc, char *argv[])
{
    if (argc >= 2 && std::strcmp(argv[1], "--install") == 0) {
        QCoreApplication app(argc, argv);
        if (argc < 3) {
            std::fprintf(stderr, "usage: lunavik --install DIR\n");
            return 2;
        }
        return Installera(QString::fromLocal8Bit(argv[2]));
    }
    if (argc >= 2 && std::strcmp(argv[1], "--huvudkod") == 0) {
        QCoreApplication app(argc, argv);
        try {
            return AndraHuvudkod();
        } catch (const ProgramAvslut &slut) {
            return slut.kod;
        }
    }
    return KorProgram(argc, argv);
}

#include "core/installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <cstdio>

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
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int i = args.indexOf("--install");
    if (i >= 0) {
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, "usage: lunavik --install DIR\n");
            return 2;
        }
        return Installera(args[i + 1]);
    }
    std::printf("Lunavik: installationen finns; huvudfönstret är ännu inte byggt.\n");
    return 0;
}

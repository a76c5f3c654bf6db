// Claim letters in a process of their own, for the test that kills a run:
// the letters of the installation's preliminary claims, recorded, to a text
// file. Says "BREV n" once letter n is made and "KLAR" at the end.
// Arguments: the text file. The installation is the one LUNAVIK_WINDIR names.
#include "core/data/dbanrop.h"
#include "core/settings/deffiler.h"
#include "core/print/funkprn.h"
#include "core/settings/installation.h"
#include "workflow/reklbrev.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 2) return 2;
    LaddaInstallation();
    if (!LaddaKopplingar()) return 3;
    TextFilNamn = QString::fromLocal8Bit(argv[1]);
    SattSkrivarFont(TypReklBrev);
    TReklBrevUtskrift u;
    u.Forbered();
    u.Epost = false;
    u.Steg = [](int n) {
        std::printf("BREV %d\n", n);
        std::fflush(stdout);
    };
    const TReklBrevResultat res = u.Kor(UtTextfil, rbAlla, QStringLiteral("20240615"));
    std::printf("KLAR %d\n", res.Brev);
    std::fflush(stdout);
    return 0;
}

// A batch run to be killed half-way: loads the installation that
// LUNAVIK_WINDIR names, as the program loads it, says START on stdout, runs
// one run and says KLAR when it has ended. The kill tests end it with
// SIGKILL at a moment of their own choosing; a backup or a restore says
// FIL and the name of each file it takes up, for them to choose by.
// Arguments: "prelrekl" TEXTFILE DATE, "arkivera" YEAR DATE [JOURNAL],
// "aterlas", or "sakerhetskopiera" YYYYMMDDHHMMSS (the backup's time stamp).
#include "core/data/dbanrop.h"
#include "core/data/texter.h"
#include "core/print/funkprn.h"
#include "core/settings/deffiler.h"
#include "core/settings/globaler.h"
#include "core/settings/installation.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "registers/arkivering.h"
#include "registers/sakerhetskopia.h"
#include "workflow/prelrekl.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Skriv(const char *text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}

// Each file a backup or restore takes up, as it starts on it.
const TKopieringsvy Filvy{[](const QString &fil) {
                              if (!fil.isEmpty()) Skriv(("FIL " + fil).toUtf8().constData());
                          },
                          {}};

}  // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    LaddaInstallation();
    // Questions get No: nothing the run asks ends it early.
    SattMeddelandeSvarare([](const Meddelanderuta &r) { return (r.flaggor & 0x0f) == MB_OK ? ID_OK : ID_NO; });
    const char *korning = argv[1];
    if (std::strcmp(korning, "prelrekl") == 0 && argc >= 4) {
        // The slots the claim tests use: expected copies, no-claim mark, templates, threshold.
        if (!LaddaKopplingar()) return 1;
        KopplingTs[3] = fTsReg::F5;
        KopplingTs[8] = fTsReg::F10;
        KopplingLv[1] = fLvReg::F5;
        KopplingLv[2] = fLvReg::F6;
        SkrivarUrval = Skrivarurval::BaraPdf;
        TextFilNamn = QString::fromLocal8Bit(argv[2]);
        SattSkrivarFont(TypArbetslista);
        TPrelReklUtskrift u;
        Skriv("START");
        if (u.Kor(UtTextfil, {}, {}, "1990 - 2100", QString::fromLatin1(argv[3])) < 0) return 1;
    } else if (std::strcmp(korning, "arkivera") == 0 && argc >= 4) {
        // With a journal number the run says STEG there and waits to be killed.
        const int stopp = argc >= 5 ? std::atoi(argv[4]) : 0;
        Skriv("START");
        Arkivera({}, {}, QString::fromLatin1(argv[2]), QDate::fromString(QString::fromLatin1(argv[3]), "yyyyMMdd"),
                 [stopp](int gangna) {
                     if (gangna != stopp) return;
                     Skriv("STEG");
                     std::getchar();
                 });
    } else if (std::strcmp(korning, "aterlas") == 0) {
        Skriv("START");
        if (Aterlas(Filvy) != Kopieringsutfall::Klar) return 1;
    } else if (std::strcmp(korning, "sakerhetskopiera") == 0 && argc >= 3) {
        Skriv("START");
        const QDateTime start = QDateTime::fromString(QString::fromLatin1(argv[2]), "yyyyMMddHHmmss");
        if (Sakerhetskopiera(Filvy, start) != Kopieringsutfall::Klar) return 1;
    } else {
        return 2;
    }
    Skriv("KLAR");
    StangTexter();
    fmDBAnrop.reset();
    return 0;
}

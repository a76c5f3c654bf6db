// The program's start-up as main() runs it (KorProgram), on the
// installation that LUNAVIK_WINDIR names, going out the way the program goes
// out once its main window has been painted. With "--tsreg" the journal
// register is opened from its menu entry after that first paint, and the
// program goes out once the register is painted. Prints the peak resident
// memory at that point. The watch is put on the application as it is made,
// so the start-up itself runs untouched.

#include "app/uppstart.h"
#include "bench/startstod.h"

#include <QAction>
#include <QApplication>
#include <cstring>
#include <memory>

namespace {

bool oppnaRegister = false;

bool IHuvudfonstret(const QWidget *w)
{
    return startstod::Inom(w, "MainForm");
}

void Slut()
{
    startstod::SkrivMinnestopp();
    QCoreApplication::quit();
}

void OppnaRegister()
{
    QWidget *huvud = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == u"MainForm") huvud = w;
    auto *post = huvud ? huvud->findChild<QAction *>("meTsReg") : nullptr;
    if (!post) return QCoreApplication::exit(3);
    new startstod::Malningsvakt([](const QWidget *w) { return startstod::Inom(w, "fmRegTs"); }, Slut);
    post->trigger();
}

void VaktaForstaMalning()
{
    new startstod::Malningsvakt(IHuvudfonstret, oppnaRegister ? OppnaRegister : Slut);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(VaktaForstaMalning)

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--tsreg") == 0) {
        oppnaRegister = true;
        argv[1] = argv[0];
        return KorProgram(--argc, ++argv);
    }
    return KorProgram(argc, argv);
}

#include "app/uppstart.h"

#include "app/mainform.h"
#include "core/data/dbanrop.h"
#include "core/formkit/meddelandebox.h"
#include "core/print/tfmmarginal.h"
#include "core/print/tfmprtscr.h"
#include "core/print/tfmsparafil.h"
#include "core/print/tfmutskrift.h"
#include "core/settings/deffiler.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "core/users/behorighet.h"
#include "core/users/tfmlosen.h"
#include "core/users/tfmterminalserverinlogg.h"
#include "registers/konvertera.h"
#include "registers/tfmreglista.h"
#include "workflow/tfmandraankom.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QScreen>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

void SattSkalfaktorer()
{
    const QScreen *skarm = QGuiApplication::primaryScreen();
    const bool hog = skarm && skarm->logicalDotsPerInch() > 96;
    Skalfaktor = hog ? 1.23 : 1.0;
    Skalfaktor2 = hog ? 1.25 : 1.0;
}

// The forms that live for the whole run, in the order they are created.
// A form of a later part of the system takes its place in this list.
void SkapaLanglivadeFormular(TMainForm &huvud)
{
    new TfmRegLista(&huvud);
    new TfmAndraAnKom(&huvud);
    new TfmUtskrift(&huvud);
    new TfmMarginal(&huvud);
    // The data module already exists: InitieraProgram made it.
    new TfmPrtScr(&huvud);
    new TfmSparaFil(&huvud);
}

// SIGTERM and SIGINT close the main window as its close button would, so a
// session logout or a test ends the program cleanly.
int SignalPar[2] = {-1, -1};

void VidSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(SignalPar[1], &c, 1);
}

void StangVidSignal(TMainForm &huvud)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, SignalPar) != 0) return;
    auto *notis = new QSocketNotifier(SignalPar[0], QSocketNotifier::Read, &huvud);
    QObject::connect(notis, &QSocketNotifier::activated, &huvud, [&huvud] {
        char c;
        [[maybe_unused]] const auto n = ::read(SignalPar[0], &c, 1);
        huvud.close();
    });
    struct sigaction sa {};
    sa.sa_handler = VidSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

QString TerminalFil(const QString &bas)
{
    return bas + QString::number(TerminalAnvandare) + ".dat";
}

}  // namespace

bool CopyLocalFile(const QString &fran, const QString &till)
{
    const QString katalog = HamtaKatalog(3);
    QFile in(katalog + fran);
    if (!in.exists()) return false;
    if (!in.open(QIODevice::ReadOnly)) return false;
    QFile ut(katalog + till);
    if (!ut.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    while (!in.atEnd()) {
        const QByteArray block = in.read(512);
        if (ut.write(block) != block.size()) return false;
        QCoreApplication::processEvents();
    }
    return ut.flush();
}

void InitieraProgram()
{
    const QString databas = HamtaDatabasAlias().left(20);
    LasIniKataloger(databas);
    for (int nr = 1; nr <= 5; ++nr) ComLok.Katalog[nr] = IniKataloger[nr];
    // Texts first: the messages below need their wording and box titles.
    OppnaTexter();
    if (!LasSkrivComLok(0)) AvslutaProgram(1);
    // The INI file always wins over the directories stored in the record.
    for (int nr = 1; nr <= 5; ++nr) ComLok.Katalog[nr] = IniKataloger[nr];
    if (!TerminalKlient && !LasSkrivComLok(1)) AvslutaProgram(1);
    LasSkrivProgramfil(0, "gloprg", ProgramPost);
    if (!LasSkrivComGlo(0)) AvslutaProgram(1);
    if (!LasSkrivComGlo(1)) AvslutaProgram(1);
    if (!LaddaKopplingar()) AvslutaProgram(1);
    SkapaDBAnrop();
    SattUppdateringstider();
}

void StartUp(TMainForm &huvud)
{
    AntalArbStationer = ProgramPost.AntalArbStationer;
    if (AntalArbStationer == 0) ComLok.ArbStation = 1;
    if (TerminalKlient) {
        VisaTerminalInloggning();
        if (!QFile::exists(HamtaKatalog(3) + TerminalFil("utskfo"))) CopyLocalFile("utskform.dat", TerminalFil("utskfo"));
        if (!QFile::exists(HamtaKatalog(3) + TerminalFil("comlok")))
            CopyLocalFile("comlok.dat", TerminalFil("comlok"));
        else if (!LasSkrivComLok(0))
            AvslutaProgram(1);
        ComLok.ArbStation = TerminalAnvandare;
        if (!LasSkrivComLok(1)) AvslutaProgram(1);
    }
    if (ComLok.ArbStation == 0) {
        Behorighet = {5, 6};
        ComGlo.Losen = 1;
        Rattighetskontroll = true;
    } else {
        Rattighetskontroll = ComGlo.Losen == 1;
        if (Rattighetskontroll) VisaInloggning();
    }
    huvud.sattStatustext(0, QDate::currentDate().toString("yyyy-MM-dd"));
    huvud.sattStatustext(2, ' ' + QString::number(ComLok.ArbStation));
    // After the master code no user is logged in: no earlier user's name shows.
    huvud.sattStatustext(3, ComGlo.Losen == 1 && ComLok.ArbStation != 0 ? InloggadAnvandare : QString());
}

std::unique_ptr<TMainForm> Starta()
{
    SattSkalfaktorer();
    if (!KonverteraFiler() || !KonverteraComlok2()) AvslutaProgram(1);
    LasTextdiff();
    InitieraProgram();
    auto huvud = std::make_unique<TMainForm>();
    BasTop = huvud->y() + (huvud->height() - 480) / 2;
    BasLeft = huvud->x() + (huvud->width() - 640) / 2;
    SkapaLanglivadeFormular(*huvud);
    QApplication::restoreOverrideCursor();
    SattDatakatalog(HamtaDatabasAlias());
    StartUp(*huvud);
    UppgraderaPsTsDir();
    UppgraderaLunHtml();
    UppgraderaVidStart();
    return huvud;
}

bool KorStartsteg(const std::function<void()> &steg, int &status)
{
    try {
        steg();
        return true;
    } catch (const ProgramAvslut &slut) {
        status = slut.kod;
    } catch (const std::exception &fel) {
        // An engine error names its file; the texts may be what failed, so
        // the wording is the program's own.
        VisaFelruta("Lunavik kan inte starta: " + QString::fromUtf8(fel.what()));
        status = 1;
    }
    return false;
}

int KorProgram(int &argc, char **argv)
{
    QApplication app(argc, argv);
    InstalleraMeddelandebox();
    int status = 0;
    std::unique_ptr<TMainForm> huvud;
    if (KorStartsteg([&huvud] { huvud = Starta(); }, status)) {
        StangVidSignal(*huvud);
        huvud->show();
        status = app.exec();
    }
    huvud.reset();
    StangTexter();
    return status;
}

#include "app/uppstart.h"

#include "app/mainform.h"
#include "app/startsignal.h"
#include "core/data/dbanrop.h"
#include "core/data/texter.h"
#include "core/formkit/meddelandebox.h"
#include "core/forms/tfmutskrift.h"
#include "core/settings/deffiler.h"
#include "core/settings/filkopia.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/funkts_u.h"
#include "core/users/behorighet.h"
#include "core/forms/tfmlosen.h"
#include "core/forms/tfmterminalserverinlogg.h"
#include "registers/arkivering.h"
#include "registers/konvertera.h"
#include "registers/sakerhetskopia.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QSocketNotifier>
#include <QTranslator>
#include <csignal>
#include <cstdio>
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

// The page viewer that printing to the screen reaches for; every other
// long-lived form is made on its first use.
void SkapaLanglivadeFormular(TMainForm &huvud)
{
    new TfmUtskrift(&huvud);
}

// SIGTERM and SIGINT reach the event loop through a socket pair: the
// handler itself may only write a byte.
int SignalPar[2] = {-1, -1};
bool SignalMottagen = false;

void VidSignal(int)
{
    // A wait for a lock ends even before the event loop hears of it.
    AvslutaSparrvantan();
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(SignalPar[1], &c, 1);
}

// What the Cancel or No button would answer.
int SvaraSomAvbryt(const Meddelanderuta &ruta)
{
    switch (ruta.flaggor & 0x0f) {
    case MB_YESNOCANCEL: return ID_CANCEL;
    case MB_YESNO: return ID_NO;
    default: return ID_OK;
    }
}

void AvslutaEfterSignal()
{
    SignalMottagen = true;
    AvslutaSparrvantan();
    // A question asked while the program winds down gets Cancel or No at
    // once: a logout must not wait in a box, and no work is saved half-way.
    SattMeddelandeVisare(SvaraSomAvbryt);
    // Every event loop ends, and a dialog opened from here on returns at once
    // as rejected.
    QCoreApplication::exit(0);
    // Boxes and modal dialogs already open are answered the same way,
    // innermost first; one that refuses to close is hidden, rejected.
    while (QPointer<QWidget> modal = QApplication::activeModalWidget()) {
        modal->close();
        if (modal && modal->isVisible()) modal->hide();
    }
}

QString TerminalFil(const QString &bas)
{
    return bas + QString::number(TerminalAnvandare) + ".dat";
}

}  // namespace

namespace {

// The words of Qt's file dialogs that Qt's Swedish translation leaves in
// English: the buttons of the dialog box, the labels and hints of the file
// dialog, the places of its side bar and the names of file kinds. Searched
// before Qt's translation, and only for these.
class TQtKomplettering : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char *sammanhang, const char *kalla, const char *, int) const override
    {
        static const QHash<QString, QString> ord = [] {
            QHash<QString, QString> t;
            const auto par = [&t](const char *s, const char *engelska, const char *svenska) {
                t.insert(QString::fromLatin1(s) + u'\x1f' + QString::fromUtf8(engelska), QString::fromUtf8(svenska));
            };
            for (const char *s : {"QPlatformTheme", "QDialogButtonBox"}) {
                par(s, "OK", "OK");
                par(s, "Save", "Spara");
                par(s, "Save All", "Spara alla");
                par(s, "Open", "Öppna");
                par(s, "&Yes", "&Ja");
                par(s, "Yes to &All", "Ja till &alla");
                par(s, "&No", "&Nej");
                par(s, "N&o to All", "N&ej till alla");
                par(s, "Abort", "Avbryt");
                par(s, "Retry", "Försök igen");
                par(s, "Ignore", "Ignorera");
                par(s, "Close", "Stäng");
                par(s, "Cancel", "Avbryt");
                par(s, "Discard", "Förkasta");
                par(s, "Help", "Hjälp");
                par(s, "Apply", "Verkställ");
                par(s, "Reset", "Återställ");
                par(s, "Restore Defaults", "Återställ standardvärden");
            }
            par("QFileDialog", "Look in:", "Leta i:");
            par("QFileDialog", "Go back", "Gå tillbaka");
            par("QFileDialog", "Go forward", "Gå framåt");
            par("QFileDialog", "Go to the parent directory", "Gå till föräldrakatalogen");
            par("QFileDialog", "Create a New Folder", "Skapa en ny mapp");
            par("QFileDialog", "Change to list view mode", "Byt till listvy");
            par("QFileDialog", "Change to detail view mode", "Byt till detaljerad vy");
            par("QFileDialog", "Sidebar", "Sidopanel");
            par("QFileDialog", "List of places and bookmarks", "Platser och bokmärken");
            par("QFileDialog", "Files", "Filer");
            par("QFileDialog", "&New Folder", "&Ny mapp");
            par("QFileDialog", "&Choose", "&Välj");
            par("QFileDialog", "File Folder", "Filmapp");
            par("QFileDialog", "Folder", "Mapp");
            par("QFileDialog", "Alias", "Alias");
            par("QFileDialog", "Shortcut", "Genväg");
            par("QFileDialog", "Recent Places", "Senaste platser");
            par("QFileDialog", "Are you sure you want to delete '%1'?", "Vill du verkligen ta bort \"%1\"?");
            par("QFileDialog", "Show ", "Visa ");
            par("QFileDialog", "Remove", "Ta bort");
            par("QFileSystemModel", "Computer", "Dator");
            par("QFileSystemModel", "Invalid filename", "Ogiltigt filnamn");
            par("QFileSystemModel",
                "<b>The name \"%1\" cannot be used.</b><p>Try using another name, with fewer characters or no "
                "punctuation marks.",
                "<b>Namnet \"%1\" kan inte användas.</b><p>Försök med ett annat namn, med färre tecken eller "
                "utan skiljetecken.");
            par("QFileSystemModel", "%1 bytes", "%1 byte");
            par("QAbstractFileIconProvider", "Folder", "Mapp");
            par("QAbstractFileIconProvider", "Drive", "Enhet");
            par("QAbstractFileIconProvider", "File", "Fil");
            par("QAbstractFileIconProvider", "%1 File", "%1-fil");
            par("QAbstractFileIconProvider", "Unknown", "Okänd");
            return t;
        }();
        if (!sammanhang || !kalla) return {};
        return ord.value(QString::fromLatin1(sammanhang) + u'\x1f' + QString::fromUtf8(kalla));
    }
};

}  // namespace

const char Anvandningsrad[] = "Användning: lunavik [--install KATALOG | --huvudkod | --help | --version]\n";

bool CopyLocalFile(const QString &fran, const QString &till)
{
    return KopieraIKatalog(kgLokala, fran, till);
}

bool LaddaQtOversattning()
{
    // Numbers, sizes, month and day names and the first day of the week
    // follow Swedish whatever the machine's language.
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    auto *oversattning = new QTranslator(QCoreApplication::instance());
    if (!oversattning->load(QLocale(QLocale::Swedish), "qt", "_",
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete oversattning;
        return false;
    }
    // Installed after Qt's translation, so it is asked first.
    return QCoreApplication::installTranslator(oversattning) &&
           QCoreApplication::installTranslator(new TQtKomplettering(QCoreApplication::instance()));
}

void AvslutaVidSignal()
{
    if (SignalPar[0] >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, SignalPar) != 0) return;
    auto *notis = new QSocketNotifier(SignalPar[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notis, &QSocketNotifier::activated, [] {
        char c;
        [[maybe_unused]] const auto n = ::read(SignalPar[0], &c, 1);
        AvslutaEfterSignal();
    });
    struct sigaction sa {};
    sa.sa_handler = VidSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

void AvslutaVidStangning(QWidget &huvud)
{
    // A dialog closed before the main window shows (login) is no closing.
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, &huvud, [&huvud] {
        if (!huvud.isVisible()) AvslutaSparrvantan();
    });
}

void InitieraProgram()
{
    const QString databas = HamtaDatabasAlias().left(20);
    LasIniKataloger(databas);
    for (int nr = kgProgram; nr <= kgExport; ++nr) ComLok.Katalog[nr] = IniKataloger[nr];
    // Texts first: the messages below need their wording and box titles.
    OppnaTexter();
    if (!LasSkrivComLok(lsLas)) AvslutaProgram(1);
    // The INI file always wins over the directories stored in the record.
    for (int nr = kgProgram; nr <= kgExport; ++nr) ComLok.Katalog[nr] = IniKataloger[nr];
    if (!TerminalKlient && !LasSkrivComLok(lsSkriv)) AvslutaProgram(1);
    LasSkrivProgramfil(lsLas, "gloprg", ProgramPost);
    if (!LasSkrivComGlo(lsLas)) AvslutaProgram(1);
    if (!LasSkrivComGlo(lsSkriv)) AvslutaProgram(1);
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
        if (!QFile::exists(HamtaKatalog(kgLokala) + TerminalFil("utskfo"))) CopyLocalFile("utskform.dat", TerminalFil("utskfo"));
        if (!QFile::exists(HamtaKatalog(kgLokala) + TerminalFil("comlok")))
            CopyLocalFile("comlok.dat", TerminalFil("comlok"));
        else if (!LasSkrivComLok(lsLas))
            AvslutaProgram(1);
        ComLok.ArbStation = TerminalAnvandare;
        if (!LasSkrivComLok(lsSkriv)) AvslutaProgram(1);
    }
    if (ComLok.ArbStation == 0) {
        Behorighet = {5, 6};
        ComGlo.Losen = 1;
        Rattighetskontroll = true;
    } else {
        Rattighetskontroll = ComGlo.Losen == 1;
        if (Rattighetskontroll) VisaInloggning();
    }
    huvud.sattStatustext(0, VisatDatum(QDate::currentDate()));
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
    const QString aterlasning = AvbrutenAterlasning();
    if (!aterlasning.isEmpty())
        VisaMeddelanderuta({' ' + aterlasning, ' ' + HamtaText(txVarning).left(78), MB_ICONEXCLAMATION + MB_OK});
    const QString arkivering = AvbrutenArkivering();
    if (!arkivering.isEmpty())
        VisaMeddelanderuta({' ' + arkivering, ' ' + HamtaText(txVarning).left(78), MB_ICONEXCLAMATION + MB_OK});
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
    // Qt has taken its own options (-platform, -style ...) out of argv.
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-') {
            std::fprintf(stderr, "lunavik: okänd flagga: %s\n%s", argv[i], Anvandningsrad);
            return 2;
        }
    }
    AvslutaVidSignal();
    InstalleraStartsignal();
    LaddaQtOversattning();
    InstalleraMeddelandebox();
    int status = 0;
    std::unique_ptr<TMainForm> huvud;
    // A signal during start-up has answered its dialogs; the main window
    // then never shows.
    if (KorStartsteg([&huvud] { huvud = Starta(); }, status) && !SignalMottagen) {
        huvud->show();
        AvslutaVidStangning(*huvud);
        status = app.exec();
    }
    huvud.reset();
    StangTexter();
    return status;
}

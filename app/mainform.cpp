/*
 * Builds the main window from one static table of menu entries. SkapaKomponenter creates the menu
 * bar's QMenus and QActions from the table. SkapaMeny then gives them captions from numbered texts
 * and copies four of the top menus into the tvMeny tree, recording each node's function code by
 * its position in the tree. A menu action or a tree click ends in KorMenyval, which either opens
 * an MDI child through a creator stored in m_barn, checks a right and runs a form opener stored in
 * m_formular, or calls a member handler; KopplaFunktioner fills both maps. Each child opened this
 * way gets a tab in tcFonster and a "title=name" pair in Fonsterram.lista, and clicking a tab uses
 * that pair to bring the child forward.
 */
#include "app/mainform.h"

#include "app/mdichild.h"
#include "app/tfmom.h"
#include "core/data/kopplade.h"
#include "core/data/texter.h"
#include "core/formkit/formstil.h"
#include "core/formkit/funkkomp.h"
#include "core/forms/tfmlistinst.h"
#include "core/forms/tfmskrivare.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "core/forms/tfmforetag.h"
#include "core/forms/tfmkonfiguration.h"
#include "core/forms/tfmvisatxt.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"
#include "core/users/behorighet.h"
#include "core/forms/tfmuser.h"
#include "mail_intranet/tfmbiblval.h"
#include "mail_intranet/tfmbyggmail.h"
#include "mail_intranet/tfmhtmlval.h"
#include "mail_intranet/tfminetmall.h"
#include "mail_intranet/tfmepostval.h"
#include "mail_intranet/tfminnehall.h"
#include "mail_intranet/tfmwebbestalla.h"
#include "registers/personregister.h"
#include "registers/tfmarkivera.h"
#include "registers/tfmextra.h"
#include "registers/tfmfaltinnehall.h"
#include "registers/tfmkopiera.h"
#include "registers/tfmkoppling.h"
#include "registers/tfmregamne.h"
#include "registers/tfmreggamla.h"
#include "registers/tfmreglev.h"
#include "registers/tfmregps.h"
#include "registers/tfmregts.h"
#include "reports/tfmmall.h"
#include "reports/tfmrappval.h"
#include "reports/tfmskarmmall.h"
#include "reports/tfmutavdelning.h"
#include "reports/tfmutejater.h"
#include "reports/tfmutfragli.h"
#include "reports/tfmutkostnad.h"
#include "reports/tfmutprenny.h"
#include "reports/tfmutps.h"
#include "reports/tfmutts.h"
#include "reports/tfmvisastatistik.h"
#include "reports/tfmvisatjanstlediga.h"
#include "reports/tfmwebstatistik.h"
#include "workflow/enskildreklamation.h"
#include "workflow/tfmallalan.h"
#include "workflow/tfmandrarekl.h"
#include "workflow/tfmbestval.h"
#include "workflow/tfmbyggacirk.h"
#include "workflow/tfmkrav.h"
#include "workflow/tfmperslan.h"
#include "workflow/tfmregankom.h"
#include "workflow/tfmreglan.h"
#include "workflow/tfmreklbrev.h"
#include "workflow/tfmutcirk.h"
#include "workflow/tfmutprelrekl.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QVBoxLayout>
#include <utility>
#include <vector>

// Decides what KorMenyval does when an entry is chosen.
enum class Menytyp {
    Meny,      // a menu; a group node in the tree
    Funktion,  // a modal function form, after the right check
    Barn,      // a child window in the frame, no right check
    Egen,      // the main window's own handler
    Ingen      // does nothing
};

// One row of the menu table; the fields after typ have defaults, so most rows list only six to
// eight values.
struct TMenyval {
    const char *namn;      // component; empty for a code that no entry carries
    const char *foralder;  // the menu it sits in; empty for a top-level menu
    int text;              // numbered text of the caption and the tree node
    int kod;               // code of its tree node; 0 when it has none
    int ratt;              // right the function requires (Rattighet)
    Menytyp typ;
    const char *mal = "";  // form class (Funktion) or form name (Barn)
    int tag = 0;           // the form's Tag
    // Primary and secondary shortcut strings; nullptr means none.
    const char *genvag = nullptr;
    const char *genvag2 = nullptr;
    // Called for Egen entries without a null check; every Egen row in the table sets one.
    void (TMainForm::*hanterare)() = nullptr;
    const char *efter = "";         // added to the numbered text
    const char *design = nullptr;   // the menu keeps this caption; the tree uses the text
};

namespace {

// One-letter aliases that keep the table rows short.
constexpr Menytyp M = Menytyp::Meny;
constexpr Menytyp F = Menytyp::Funktion;
constexpr Menytyp B = Menytyp::Barn;
constexpr Menytyp E = Menytyp::Egen;
constexpr Menytyp I = Menytyp::Ingen;

// The menu tree in display order. Ctrl+Alt+T and Ctrl+Alt+L are taken by
// common Linux desktops, so the registers also answer to Ctrl+Shift.
const std::vector<TMenyval> &Menyval()
{
    // Built once on first call and never changed afterwards, so SkapaKomponenter's lambdas can
    // hold references to its rows. Each parent must come before its children, because
    // SkapaKomponenter and SkapaMeny look parents up with at(), which throws for a name not yet
    // seen.
    static const std::vector<TMenyval> val = {
        {"meArkiv", "", 17, 0, rtIngen, M},
        {"meDataBas", "meArkiv", 218, 0, rtIngen, I},
        {"meForetag", "meArkiv", 36, 2, rtUtskrift, F, "TfmForeTag"},
        {"meSkrivare", "meArkiv", 132, 3, rtUtskrift, F, "TfmSkrivare"},
        {"meUtsFormat", "meArkiv", 5, 4, rtUtskrift, F, "TfmListInst"},
        {"meExportera", "meArkiv", 83, 5, rtIngen, I},
        {"meKonfiguration", "meArkiv", 378, 6, rtAdministration, F, "TfmKonfiguration"},
        {"meTexter", "meArkiv", 13, 7, rtAdministration, F, "TfmVisaTxt"},
        {"meIntranetSidor", "meArkiv", 1, 8, rtAdministration, F, "TfmHTMLVal", 2},
        {"meAvsluta", "meArkiv", 59, 9, rtIngen, E, "", 0, "F4", nullptr, &TMainForm::meAvslutaClick},

        {"meRegister", "", 35, 0, rtIngen, M},
        {"meTsReg", "meRegister", 31, 11, rtIngen, B, "fmRegTs", 0, "Ctrl+Alt+T", "Ctrl+Shift+T"},
        {"mePsReg", "meRegister", 32, 12, rtIngen, B, "fmRegPs", 0, "Ctrl+Alt+P", "Ctrl+Shift+P"},
        {"meLvReg", "meRegister", 33, 13, rtIngen, B, "fmRegLv", 0, "Ctrl+Alt+L", "Ctrl+Shift+L"},
        {"meAmnen", "meRegister", 680, 14, rtIngen, B, "fmRegAm"},
        {"meGamlaArg", "meRegister", 468, 15, rtIngen, B, "fmRegGa"},
        {"meUser", "meRegister", 612, 16, rtAdministration, F, "TfmUser"},

        {"meArbeta", "", 381, 0, rtIngen, M},
        {"meAnkomst", "meArbeta", 18, 21, rtIngen, B, "fmRegAnKom", 0, "Ctrl+Alt+A"},
        {"meUtsCirk", "meArbeta", 216, 0, rtIngen, M},
        {"meUtsCirk1", "meUtsCirk", 341, 221, rtCirkulation, F, "TfmUtCirk", 1, "Ctrl+Alt+U"},
        {"meUtsCirk2", "meUtsCirk", 342, 222, rtCirkulation, F, "TfmUtCirk", 2},
        {"meUtsCirk3", "meUtsCirk", 343, 223, rtCirkulation, F, "TfmUtCirk", 3},
        {"meIH", "meArbeta", 774, 23, rtCirkulation, F, "TfmByggMail", 1},
        {"meKrav", "meArbeta", 783, 244, rtArbete, F, "TfmKrav"},
        {"meRekl", "meArbeta", 466, 0, rtIngen, M},
        {"meReklPrel", "meRekl", 454, 251, rtReklamation, F, "TfmUtPrelRekl"},
        {"meReklAndra", "meRekl", 566, 252, rtReklamation, F, "TfmAndraRekl"},
        {"meReklBrev", "meRekl", 7, 253, rtReklamation, F, "TfmReklBrev", 0},
        {"meMailRekl", "meRekl", 57, 254, rtReklamation, F, "TfmByggMail", 2},
        {"meArkivering", "meArbeta", 467, 26, rtArbete, F, "TfmArkivera"},
        {"meBiblInfo", "meArbeta", 633, 28, rtArbete, F, "TfmBiblVal"},
        {"meOrder", "meArbeta", 719, 29, rtArbete, F, "TfmBestVal"},
        {"meSendEpost", "meArbeta", 346, 30, rtArbete, F, "TfmEpostVal"},
        {"meWebBestalla", "meArbeta", 403, 31, rtArbete, F, "TfmWebBestalla"},
        {"meAMBackup", "meArbeta", 173, 32, rtArbete, F, "TfmKopiera", 1},

        {"meRapport", "", 384, 0, rtIngen, M},
        {"meUtsEgnaRapport", "meRapport", 337, 41, rtUtskrift, F, "TfmRappVal", 2},
        {"meUtsPs", "meRapport", 9, 0, rtIngen, M},
        {"meUtPs", "meUtsPs", 114, 411, rtUtskrift, F, "TfmUtPs"},
        {"meMailPs", "meUtsPs", 57, 412, rtUtskrift, F, "TfmByggMail", 6},
        {"meUtsTs", "meRapport", 8, 42, rtUtskrift, F, "TfmUtTs"},
        {"meUtsKostn", "meRapport", 10, 43, rtUtskrift, F, "TfmUtKostnad"},
        {"meUtsTsAvd", "meRapport", 11, 44, rtUtskrift, F, "TfmUtAvdelning"},
        {"meUtsEjAter", "meRapport", 25, 45, rtUtskrift, F, "TfmUtEjAter"},
        {"meUtsPren", "meRapport", 74, 46, rtUtskrift, F, "TfmUtPrenNy"},
        {"meUtsFPren", "meRapport", 431, 0, rtIngen, M},
        {"meSkrivUtPF", "meUtsFPren", 114, 471, rtUtskrift, F, "TfmUtFragLi"},
        {"meEpost", "meUtsFPren", 57, 472, rtUtskrift, F, "TfmByggMailP", 6},
        {"meTjanstLediga", "meRapport", 713, 48, rtStatistik, F, "TfmVisaTjanstlediga"},
        {"meUtlTs", "meRapport", 645, 243, rtStatistik, F, "TfmAllaLan", 0, nullptr, nullptr, nullptr, "",
         "Utlånade tidskrifter"},
        {"meStatistik", "meRapport", 737, 0, rtIngen, M},
        {"meStatAnKom", "meStatistik", 65, 491, rtStatistik, F, "TfmVisaStatistik"},
        {"meWebStat", "meStatistik", 203, 492, rtStatistik, F, "TfmWebStatistik"},

        {"meVerktyg", "", 575, 0, rtIngen, M},
        {"meDesignMall", "meVerktyg", 443, 0, rtIngen, M},
        {"meSkarmMall", "meDesignMall", 50, 0, rtArbete, F, "TfmSkarmMall"},
        {"meReklMall", "meDesignMall", 7, 0, rtReklamation, F, "TfmReklMall"},
        {"meCirkLiMall", "meDesignMall", 470, 0, rtCirkulation, F, "TfmCirkMall"},
        {"meKravMall", "meDesignMall", 651, 0, rtArbete, F, "TfmKravMall"},
        {"meRapportMall", "meDesignMall", 401, 0, rtUtskrift, F, "TfmRappVal", 1},
        {"meInetMall", "meDesignMall", 1, 0, rtArbete, F, "TfmInetMall"},
        {"meExtra", "meVerktyg", 472, 0, rtAdministration, F, "TfmExtraFunk"},
        {"meRegisterVard", "meVerktyg", 347, 0, rtIngen, M},
        {"meFaltInneHall", "meRegisterVard", 142, 0, rtAdministration, F, "TfmFaltInnehall"},
        {"meKoppl", "meRegisterVard", 143, 0, rtAdministration, F, "TfmKoppling"},
        {"meReparation", "meRegisterVard", 34, 0, rtIngen, I},
        {"meBackUp", "meVerktyg", 173, 0, rtArbete, F, "TfmKopiera", 1},
        {"meRestore", "meVerktyg", 174, 0, rtArbete, F, "TfmKopiera", 2},

        {"meFonster", "", 766, 0, rtIngen, M},
        {"WindowCascade1", "meFonster", 765, 0, rtIngen, E, "", 0, nullptr, nullptr, &TMainForm::WindowCascade1Execute},
        {"WindowTileHorizontal1", "meFonster", 767, 0, rtIngen, E, "", 0, nullptr, nullptr,
         &TMainForm::WindowTileHorizontal1Execute},
        {"WindowTileVertical1", "meFonster", 768, 0, rtIngen, E, "", 0, nullptr, nullptr,
         &TMainForm::WindowTileVertical1Execute},
        {"WindowMinimizeAll1", "meFonster", 769, 0, rtIngen, E, "", 0, nullptr, nullptr,
         &TMainForm::WindowMinimizeAll1Execute},

        {"meHelp", "", 141, 0, rtIngen, M},
        {"meOmHelp", "meHelp", 141, 0, rtIngen, E, "", 0, nullptr, nullptr, &TMainForm::meOmHelpClick},
        {"meOmLunavik", "meHelp", 407, 0, rtIngen, F, "TfmOm", 0, nullptr, nullptr, nullptr, " LUNAVIK"},

        // Codes that the tree dispatches but no node carries.
        {"", "", 0, 241, rtArbete, F, "TfmRegLan"},
        {"", "", 0, 242, rtStatistik, F, "TfmPersLan"},
    };
    return val;
}

// Linear search by component name; returns nullptr when no row has that name.
const TMenyval *HittaVal(const QString &namn)
{
    for (const TMenyval &v : Menyval())
        if (namn == QLatin1String(v.namn)) return &v;
    return nullptr;
}

QString TopMeny(const TMenyval &v)
{
    // Walks up through parent names until a row with an empty parent is reached, e.g. meUtPs to
    // meUtsPs to meRapport. Every parent name must name a row in the table.
    const TMenyval *t = &v;
    while (*t->foralder) t = HittaVal(QLatin1String(t->foralder));
    return QLatin1String(t->namn);
}

// The letters of one accelerator group: the top-level menus, the entries of
// one menu, or the whole Reports menu with its submenus.
QString Snabbtangentgrupp(const TMenyval &v)
{
    // Top-level menus share the empty key. Reports entries, including those in its submenus, all
    // use "meRapport", so meUtPs and meUtsTs draw letters from one pool. Entries of other menus
    // use their direct parent, e.g. meUtsCirk1 groups under meUtsCirk.
    if (!*v.foralder) return {};
    const QString topp = TopMeny(v);
    return topp == u"meRapport" ? topp : QString::fromLatin1(v.foralder);
}

// The tree holds the File, Register, Work and Reports menus: their submenus
// as groups and every entry that has a code.
bool ITradet(const TMenyval &v)
{
    static const QStringList tradmenyer = {"meArkiv", "meRegister", "meArbeta", "meRapport"};
    // Code-only rows (empty name) and everything under the Tools, Window and Help menus stay out
    // of the tree.
    if (!*v.namn || !tradmenyer.contains(TopMeny(v))) return false;
    // Submenus always appear; other entries only with a code, e.g. meDataBas (code 0) is left out
    // while meExportera (code 5) appears even though choosing it does nothing.
    return v.typ == Menytyp::Meny || v.kod > 0;
}

}  // namespace

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName("MainForm");
    SkapaKomponenter();

    // Shrinks the window by an eighth of the screen's excess over 800×600, e.g. on a 1920×1080
    // screen 1920-1120/8 = 1780 wide and 1080-480/8 = 1020 high.
    const QRect skarm = QGuiApplication::primaryScreen()->geometry();
    const int bredd = skarm.width() - (skarm.width() - 800) / 8;
    const int hojd = skarm.height() - (skarm.height() - 600) / 8;
    resize(bredd, hojd);
    // Centred horizontally, with an eighth of the spare height above, e.g. position (70, 7) for
    // the numbers above.
    move((skarm.width() - bredd) / 2, (skarm.height() - hojd) / 8);
    setWindowTitle(Produktnamn + ' ' + Produktversion);

    // Needs the area and tab bar that SkapaKomponenter has just created; the title list starts
    // empty.
    Fonsterram.ram = MDIRam;
    Fonsterram.flikar = tcFonster;
    Fonsterram.lista.clear();

    // The tree's background takes the forms' colour.
    QPalette p = tvMeny->palette();
    p.setColor(QPalette::Base, FormFarg);
    tvMeny->setPalette(p);

    // SkapaMeny finds the menus and actions by object name, so it must run after SkapaKomponenter.
    SkapaMeny();
    KopplaFunktioner();
}

TMainForm::~TMainForm()
{
    // The hooks that reach this window go with it.
    SattTidskriftslan({});
    SattTjanstledigaVal({});
    SattInnehallsforteckning({});
    SattEnskildReklamation({});
    // StangTexter is also called from meAvslutaClick; OppnaTexter is called in SkapaMeny.
    StangTexter();
    Fonsterram.lista.clear();
}

// Each unit connects its forms here as they come.
void TMainForm::KopplaFunktioner()
{
    // Each key must equal the mal string of the table rows that use it, since KorMenyval looks
    // openers up by that string; TfmOm serves meOmLunavik.
    KopplaDialog<TfmOm>("TfmOm");
    // Child keys are form names; OppnaBarnfonster gives the new widget that key as its object
    // name, which ActivateChild later matches.
    KopplaBarnfonster("fmRegTs", [] { return new TfmRegTs; });
    KopplaBarnfonster("fmRegAnKom", [] { return new TfmRegAnKom; });
    // The menu entry starts the person window at the first person.
    KopplaBarnfonster("fmRegPs", [this] {
        // Takes the id that VisaPersonIRegistret left in m_visaPerson and empties the member, so a
        // later open from the menu does not reuse it.
        ValtId = std::exchange(m_visaPerson, QString());
        return new TfmRegPs;
    });
    KopplaBarnfonster("fmRegLv", [] { return new TfmRegLv; });
    KopplaBarnfonster("fmRegAm", [] { return new TfmRegAm; });
    KopplaBarnfonster("fmRegGa", [] { return new TfmRegGa; });
    KopplaDialog<TfmExtraFunk>("TfmExtraFunk");
    SattCirkulationsredigering(VisaCirkulationsredigering);
    // One form class serves codes 221 to 223; the table's tags 1, 2 and 3 tell them apart.
    KopplaFormular("TfmUtCirk", [this](int tag) {
        TfmUtCirk fm(this);
        SattTag(&fm, tag);
        KorDialog(fm);
    });
    KopplaDialog<TfmReklMall>("TfmReklMall");
    KopplaDialog<TfmCirkMall>("TfmCirkMall");
    KopplaDialog<TfmKravMall>("TfmKravMall");
    // The tag goes to the constructor: 1 for meAMBackup and meBackUp, 2 for meRestore.
    KopplaFormular("TfmKopiera", [this](int tag) {
        TfmKopiera fm(tag, this);
        KorDialog(fm);
    });
    KopplaDialog<TfmArkivera>("TfmArkivera");
    // Tag 2 comes from the Reports menu entry, 1 from the design template entry.
    KopplaFormular("TfmRappVal", [this](int tag) {
        TfmRappVal fm(tag, this);
        KorDialog(fm);
    });
    SattTidskriftslan([this](const QString &tsId) { VisaTidskriftslan(this, tsId); });
    // Code 241 has no journal to lend from.
    KopplaFormular("TfmRegLan", [](int) { VisaLanUtanTidskrift(); });
    KopplaDialog<TfmPersLan>("TfmPersLan");
    KopplaDialog<TfmAllaLan>("TfmAllaLan");
    KopplaDialog<TfmKrav>("TfmKrav");
    KopplaDialog<TfmUtEjAter>("TfmUtEjAter");
    // Both the menu opener for the letter form and the single-claim hook below go through
    // Langlivat with fmReklBrev.
    KopplaLanglivat("TfmUtPrelRekl", fmUtPrelRekl);
    KopplaLanglivat("TfmAndraRekl", fmAndraRekl);
    KopplaFormular("TfmReklBrev", [this](int tag) {
        TfmReklBrev &fm = Langlivat(fmReklBrev, this);
        SattTag(&fm, tag);
        KorDialog(fm);
    });
    // The arrival window's claim step: the letter of its single claim.
    SattEnskildReklamation([this](const QString &) { return Langlivat(fmReklBrev, this).SkrivEnskildReklamation(); });
    KopplaDialog<TfmBiblVal>("TfmBiblVal");
    KopplaDialog<TfmBestVal>("TfmBestVal");
    KopplaFormular("TfmWebBestalla", [this](int) {
        // An empty id means nothing was chosen; any other id opens the person register at that
        // person, or moves an open register to it.
        const QString psId = VisaWebBestallningar(this);
        if (!psId.isEmpty()) VisaPersonIRegistret(psId);
    });
    KopplaDialog<TfmUtTs>("TfmUtTs");
    KopplaDialog<TfmUtPs>("TfmUtPs");
    KopplaDialog<TfmUtKostnad>("TfmUtKostnad");
    KopplaDialog<TfmUtAvdelning>("TfmUtAvdelning");
    KopplaDialog<TfmUtPrenNy>("TfmUtPrenNy");
    KopplaDialog<TfmUtFragLi>("TfmUtFragLi");
    KopplaDialog<TfmVisaStatistik>("TfmVisaStatistik");
    KopplaDialog<TfmWebStatistik>("TfmWebStatistik");
    // Closing the person register then returns to the list.
    SattTjanstledigaVal(ValjTjanstledig);
    KopplaFormular("TfmVisaTjanstlediga", [this](int) {
        // Same selection as the hook set just above; an empty id ends here.
        const QString id = ValjTjanstledig(this);
        if (id.isEmpty()) return;
        VisaPersonIRegistret(id);
        // The person form is found by the object name that OppnaBarnfonster gives it.
        if (auto *ps = findChild<TfmRegPs *>("fmRegPs")) ps->FranTjanstlediga = true;
    });
    KopplaDialog<TfmHTMLVal>("TfmHTMLVal");
    KopplaDialog<TfmInetMall>("TfmInetMall");
    KopplaDialog<TfmUser>("TfmUser");
    KopplaDialog<TfmFaltInnehall>("TfmFaltInnehall");
    KopplaDialog<TfmKoppling>("TfmKoppling");
    KopplaDialog<TfmSkrivare>("TfmSkrivare");
    KopplaDialog<TfmListInst>("TfmListInst");
    KopplaFormular("TfmKonfiguration", [this](int) {
        TfmKonfiguration fm(this);
        // The connection lasts only as long as the dialog on the stack. Each station saved is
        // shown in status panel 2 with a leading space.
        connect(&fm, &TfmKonfiguration::ArbStationSparad, this,
                [this](int nr) { sattStatustext(2, ' ' + QString::number(nr)); });
        KorDialog(fm);
    });
    KopplaDialog<TfmForeTag>("TfmForeTag");
    KopplaDialog<TfmVisaTxt>("TfmVisaTxt");
    KopplaLanglivat("TfmSkarmMall", fmSkarmMall);
    // The person-list batch of the journal list and that of the renewal inquiries share Tag 6.
    KopplaFormular("TfmByggMail", [this](int tag) {
        // The third argument tells the two apart: the TfmByggMail key passes T only when the tag
        // equals bsPersonlistaMeny, and the TfmByggMailP key always passes P.
        OppnaByggMail(this, tag, tag == bsPersonlistaMeny ? QStringLiteral("T") : QString());
    });
    KopplaFormular("TfmByggMailP", [this](int tag) { OppnaByggMail(this, tag, QStringLiteral("P")); });
    KopplaDialog<TfmEpostVal>("TfmEpostVal");
    SattInnehallsforteckning([this] { VisaInnehallsforteckning(this); });
}

void TMainForm::SkapaKomponenter()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName("MainMenu1");
    setMenuBar(MainMenu1);

    // Menus created so far, by name; children find their parent here.
    std::map<QString, QMenu *> menyer;
    for (const TMenyval &v : Menyval()) {
        // Code-only rows get no menu item.
        if (!*v.namn) continue;
        QMenu *foralder = *v.foralder ? menyer.at(QString::fromLatin1(v.foralder)) : nullptr;
        if (v.typ == Menytyp::Meny) {
            auto *meny = new QMenu(foralder ? static_cast<QWidget *>(foralder) : MainMenu1);
            meny->setObjectName(QString::fromLatin1(v.namn));
            if (foralder)
                foralder->addMenu(meny);
            else
                MainMenu1->addMenu(meny);
            menyer[meny->objectName()] = meny;
            continue;
        }
        // Every named non-menu row in the table has a parent, so foralder is never null here.
        auto *a = new QAction(foralder);
        a->setObjectName(QString::fromLatin1(v.namn));
        QList<QKeySequence> genvagar;
        // Up to two shortcuts per action, e.g. meTsReg answers to both Ctrl+Alt+T and
        // Ctrl+Shift+T.
        for (const char *g : {v.genvag, v.genvag2})
            if (g) genvagar << QKeySequence(QString::fromLatin1(g));
        a->setShortcuts(genvagar);
        foralder->addAction(a);
        // Captures the table row by reference; the row lives for the whole program.
        connect(a, &QAction::triggered, this, [this, &v] { KorMenyval(v); });
    }
    // The row exists and gets a caption, but the action is never visible.
    findChild<QAction *>("meReparation")->setVisible(false);

    // These two actions sit in no menu; adding them to the window makes their shortcuts work while
    // the window is active.
    FileNew1 = new QAction(this);
    FileNew1->setObjectName("FileNew1");
    FileNew1->setShortcut(QKeySequence("Ctrl+N"));
    connect(FileNew1, &QAction::triggered, this, &TMainForm::FileNew1Execute);
    addAction(FileNew1);
    FileOpen1 = new QAction(this);
    FileOpen1->setObjectName("FileOpen1");
    FileOpen1->setShortcut(QKeySequence("Ctrl+O"));
    connect(FileOpen1, &QAction::triggered, this, &TMainForm::FileOpen1Execute);
    addAction(FileOpen1);

    ToolBar2 = new QToolBar(this);
    ToolBar2->setObjectName("ToolBar2");
    ToolBar2->setMovable(false);
    addToolBar(ToolBar2);
    // Creates a tool-bar button with a Tag. Tags 765, 768 and 767 are the same numbered texts that
    // SkapaMeny puts on the three window buttons.
    auto knapp = [this](const char *namn, int tag) {
        auto *k = new QToolButton(ToolBar2);
        k->setObjectName(namn);
        SattTag(k, tag);
        ToolBar2->addWidget(k);
        return k;
    };
    // Toggles the tree panel; see ToolButton14Click.
    ToolButton14 = knapp("ToolButton14", 0);
    ToolButton14->setIcon(StandardIkon(*this, QStyle::SP_ArrowLeft));
    ToolButton14->setToolTip("Stäng meny");
    connect(ToolButton14, &QToolButton::clicked, this, &TMainForm::ToolButton14Click);
    ToolBar2->addSeparator();
    tbOverlappa = knapp("tbOverlappa", 765);
    connect(tbOverlappa, &QToolButton::clicked, this, &TMainForm::WindowCascade1Execute);
    tbSidaLodratt = knapp("tbSidaLodratt", 768);
    connect(tbSidaLodratt, &QToolButton::clicked, this, &TMainForm::WindowTileVertical1Execute);
    tbSidaVagratt = knapp("tbSidaVagratt", 767);
    connect(tbSidaVagratt, &QToolButton::clicked, this, &TMainForm::WindowTileHorizontal1Execute);
    ToolBar2->addSeparator();
    tbStang = knapp("tbStang", 22);
    tbStang->setIcon(StandardIkon(*this, QStyle::SP_DialogCloseButton));
    connect(tbStang, &QToolButton::clicked, this, &TMainForm::tbStangClick);

    auto *mitt = new QWidget(this);
    auto *rad = new QHBoxLayout(mitt);
    rad->setContentsMargins(0, 0, 0, 0);
    rad->setSpacing(0);
    pnMeny = new QWidget(mitt);
    pnMeny->setObjectName("pnMeny");
    pnMeny->setFixedWidth(230);
    auto *panel = new QVBoxLayout(pnMeny);
    // The 4-pixel right margin leaves the strip where pnMenyResize places the border line.
    panel->setContentsMargins(0, 0, 4, 0);
    tvMeny = new QTreeWidget(pnMeny);
    tvMeny->setObjectName("tvMeny");
    tvMeny->setHeaderHidden(true);
    // Long texts scroll sideways rather than being cut.
    tvMeny->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tvMeny->header()->setStretchLastSection(false);
    tvMeny->setMouseTracking(true);
    panel->addWidget(tvMeny);
    // The line is a child of the panel but not in its layout; it is placed by hand in
    // pnMenyResize.
    auto *kant = new QFrame(pnMeny);
    kant->setFrameShape(QFrame::VLine);
    Image1 = kant;
    Image1->setObjectName("Image1");
    // Lets eventFilter see the panel's resizes.
    pnMeny->installEventFilter(this);
    // Hovering makes a node current, and tvMenyClick acts on the current node.
    connect(tvMeny, &QTreeWidget::itemEntered, tvMeny, [this](QTreeWidgetItem *nod) { tvMeny->setCurrentItem(nod); });
    connect(tvMeny, &QTreeWidget::itemClicked, this, &TMainForm::tvMenyClick);
    rad->addWidget(pnMeny);

    auto *hoger = new QVBoxLayout;
    hoger->setSpacing(0);
    tcFonster = new QTabBar(mitt);
    tcFonster->setObjectName("tcFonster");
    tcFonster->setExpanding(false);
    tcFonster->setDrawBase(false);
    // tabBarClicked reports the tab even when it is already current, so clicking it again still
    // brings its window forward.
    connect(tcFonster, &QTabBar::tabBarClicked, this, &TMainForm::tcFonsterChange);
    hoger->addWidget(tcFonster);
    MDIRam = new QMdiArea(mitt);
    MDIRam->setObjectName("MDIRam");
    // A child window larger than the area is reached by scrolling the area.
    MDIRam->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    MDIRam->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    hoger->addWidget(MDIRam, 1);
    rad->addLayout(hoger, 1);
    setCentralWidget(mitt);

    stBar = new QStatusBar(this);
    stBar->setObjectName("stBar");
    setStatusBar(stBar);
    // Panel 1 has no minimum width and takes the spare space (stretch 1); panels 0, 2 and 3 get
    // minimums of 90, 60 and 160 pixels.
    const int bredder[] = {90, 0, 60, 160};
    for (int i = 0; i < 4; ++i) {
        m_paneler[i] = new QLabel(stBar);
        m_paneler[i]->setFrameShape(QFrame::StyledPanel);
        if (bredder[i] > 0) m_paneler[i]->setMinimumWidth(bredder[i]);
        stBar->addWidget(m_paneler[i], i == 1 ? 1 : 0);
    }
}

void TMainForm::SkapaMeny()
{
    // Texts must be open before the HamtaText calls below.
    OppnaTexter();
    tvMeny->clear();
    // -1 marks a position with no code; nodkod reads positions 0 to 100.
    m_nodkoder.fill(-1);

    // Letters already used in each accelerator group; operator[] starts a new group with an empty
    // string.
    std::map<QString, QString> anvanda;
    std::map<QString, QTreeWidgetItem *> noder;
    int position = 0;
    for (const TMenyval &v : Menyval()) {
        if (!*v.namn) continue;
        const QString namn = QString::fromLatin1(v.namn);
        const QString text = HamtaText(v.text) + QString::fromLatin1(v.efter);
        // A design caption is used as it stands for the menu, while the tree node still shows the
        // numbered text, e.g. meUtlTs.
        const QString rubrik = v.design ? QString::fromUtf8(v.design)
                                        : SattSnabbtangent(text, anvanda[Snabbtangentgrupp(v)], 20);
        if (v.typ == Menytyp::Meny)
            findChild<QMenu *>(namn)->setTitle(rubrik);
        else
            findChild<QAction *>(namn)->setText(rubrik);

        // Entries outside the tree stop here, after their menu caption is set.
        if (!ITradet(v)) continue;
        QTreeWidgetItem *foralder = *v.foralder ? noder.at(QString::fromLatin1(v.foralder)) : nullptr;
        auto *nod = foralder ? new QTreeWidgetItem(foralder) : new QTreeWidgetItem(tvMeny);
        nod->setText(0, text);
        nod->setIcon(0, StandardIkon(*this, v.typ == Menytyp::Meny ? QStyle::SP_DirIcon : QStyle::SP_FileIcon, true));
        // Positions count nodes in creation order, which matches the pre-order walk in tvMenyClick
        // because each submenu's entries follow it directly in the table. E.g. meArkiv is 0 with
        // no code, meForetag is 1 with code 2, meSkrivare is 2 with code 3. Only positions 1 to
        // 100 keep a code.
        if (position >= 1 && position <= 100 && v.kod > 0) m_nodkoder[position] = v.kod;
        noder[namn] = nod;
        ++position;
    }
    // The entry is visible only when LasFleraDatabaser returns exactly "TRUE".
    findChild<QAction *>("meDataBas")->setVisible(LasFleraDatabaser() == u"TRUE");
    // at() throws unless these menus are in the tree.
    noder.at("meRegister")->setExpanded(true);
    noder.at("meArbeta")->setExpanded(false);
    noder.at("meUtsCirk")->setExpanded(false);

    tbOverlappa->setText(HamtaText(765));
    tbSidaLodratt->setText(HamtaText(768));
    tbSidaVagratt->setText(HamtaText(767));
    SattFormtexter(this);
}

// An empty opener removes the key, so later menu choices for it show VisaEjTillganglig.
void TMainForm::KopplaFormular(const QString &formklass, Formoppnare oppna)
{
    if (oppna)
        m_formular[formklass] = std::move(oppna);
    else
        m_formular.erase(formklass);
}

// An empty creator removes the key in the same way.
void TMainForm::KopplaBarnfonster(const QString &formnamn, Barnskapare skapa)
{
    if (skapa)
        m_barn[formnamn] = std::move(skapa);
    else
        m_barn.erase(formnamn);
}

void TMainForm::KorMenyval(const TMenyval &val)
{
    switch (val.typ) {
    case Menytyp::Barn:
        // Child windows open without a right check, whatever ratt holds.
        OppnaBarnfonster(QString::fromLatin1(val.mal));
        break;
    case Menytyp::Funktion: {
        // rtIngen skips the check; when the right is missing, the choice ends here.
        if (val.ratt != rtIngen && !HarBehorighet(val.ratt, true)) return;
        const auto oppnare = m_formular.find(QString::fromLatin1(val.mal));
        if (oppnare == m_formular.end()) {
            VisaEjTillganglig();
            return;
        }
        // Passes the table row's tag to the opener.
        oppnare->second(val.tag);
        break;
    }
    case Menytyp::Egen:
        (this->*val.hanterare)();
        break;
    case Menytyp::Meny:
    case Menytyp::Ingen:
        break;
    }
}

void TMainForm::KorFunktionskod(int kod)
{
    // Zero or negative codes are ignored, so rows without a code never run here.
    if (kod <= 0) return;
    for (const TMenyval &v : Menyval()) {
        // The first row with the code is used; the positive codes in the table are all distinct.
        // Codes 241 and 242 can be reached only through this lookup.
        if (v.kod == kod) {
            KorMenyval(v);
            return;
        }
    }
}

int TMainForm::nodkod(int position) const
{
    // Positions outside 0 to 100 give -1, which tvMenyClick treats as no code.
    return position >= 0 && position <= 100 ? m_nodkoder[position] : -1;
}

void TMainForm::tvMenyClick()
{
    const QTreeWidgetItem *vald = tvMeny->currentItem();
    if (!vald) return;
    int position = 0;
    // Counts the nodes that come before the current one in pre-order, the same order SkapaMeny
    // used to number them.
    for (QTreeWidgetItemIterator it(tvMeny); *it && *it != vald; ++it) ++position;
    const int kod = nodkod(position);
    if (kod > 0) KorFunktionskod(kod);
}

void TMainForm::OppnaBarnfonster(const QString &formnamn)
{
    // An open window with this name is only activated; the creator is not called again.
    if (ActivateChild(formnamn)) return;
    const auto skapare = m_barn.find(formnamn);
    if (skapare == m_barn.end()) {
        VisaEjTillganglig();
        return;
    }
    QWidget *form = skapare->second();
    // A creator may return null; then nothing opens.
    if (!form) return;
    form->setObjectName(formnamn);
    // Saved before addSubWindow, which puts the form inside the new frame.
    const QRect plats(form->pos(), form->size());
    QMdiSubWindow *barn = MDIRam->addSubWindow(form);
    barn->setWindowIcon(StandardIkon(*this, QStyle::SP_FileIcon, true));
    barn->show();
    tcFonsterLadda(barn);
    // The first tab takes its height from the area before the window is fitted.
    centralWidget()->layout()->activate();
    // The form keeps the place and size it chose as far as the area holds it.
    PassaInBarnfonster(barn, plats);
    MDIRam->setActiveSubWindow(barn);
}

void TMainForm::VisaPersonIRegistret(const QString &psId)
{
    // With the register already open, the id is loaded only when TestAndrad returns true;
    // otherwise the window is just activated.
    if (ActivateChild("fmRegPs")) {
        auto *ps = findChild<TfmRegPs *>("fmRegPs");
        if (ps && ps->TestAndrad()) {
            ps->AktuellNyckel = psId;
            ps->LaesPost();
        }
        return;
    }
    // Read and cleared by the fmRegPs creator in KopplaFunktioner.
    m_visaPerson = psId;
    OppnaBarnfonster("fmRegPs");
}

bool TMainForm::ActivateChild(const QString &formnamn)
{
    for (QMdiSubWindow *barn : MDIRam->subWindowList()) {
        // Names are compared case-insensitively; showNormal restores a minimized or maximized
        // window.
        if (barn->widget() && barn->widget()->objectName().toUpper() == formnamn.toUpper()) {
            barn->showNormal();
            MDIRam->setActiveSubWindow(barn);
            return true;
        }
    }
    return false;
}

// Like ActivateChild, but keeps the window's state and raises it instead of restoring it.
bool TMainForm::BringToFrontChild(const QString &formnamn)
{
    for (QMdiSubWindow *barn : MDIRam->subWindowList()) {
        if (barn->widget() && barn->widget()->objectName().toUpper() == formnamn.toUpper()) {
            MDIRam->setActiveSubWindow(barn);
            barn->raise();
            return true;
        }
    }
    return false;
}

void TMainForm::tcFonsterLadda(QMdiSubWindow *barn)
{
    if (!barn || !barn->widget()) return;
    const QString rubrik = barn->widget()->windowTitle();
    const int flik = tcFonster->addTab(StandardIkon(*this, QStyle::SP_FileIcon, true), rubrik);
    tcFonster->setCurrentIndex(flik);
    // The pair links the tab text back to the form's object name for tcFonsterChange.
    Fonsterram.lista << rubrik + '=' + barn->widget()->objectName();
}

void TMainForm::tcFonsterChange(int flik)
{
    if (flik < 0) return;
    const QString nyckel = tcFonster->tabText(flik) + '=';
    for (const QString &par : std::as_const(Fonsterram.lista)) {
        // The first pair with a matching title, in any case, wins when two windows share a title.
        if (par.startsWith(nyckel, Qt::CaseInsensitive)) {
            // The name follows the '=', e.g. "Titel=fmRegTs" with key "Titel=" yields "fmRegTs".
            BringToFrontChild(par.mid(nyckel.size()));
            return;
        }
    }
}

void TMainForm::ToolButton14Click()
{
    const bool oppen = !pnMeny->isHidden();
    pnMeny->setVisible(!oppen);
    // Right arrow while the panel is hidden, left arrow while it is shown.
    ToolButton14->setIcon(StandardIkon(*this, oppen ? QStyle::SP_ArrowRight : QStyle::SP_ArrowLeft));
    ToolButton14->setToolTip(oppen ? "Öppna meny" : "Stäng meny");
}

bool TMainForm::eventFilter(QObject *objekt, QEvent *handelse)
{
    if (objekt == pnMeny && handelse->type() == QEvent::Resize) pnMenyResize();
    // Returns the base result, so the resize still reaches the panel.
    return QMainWindow::eventFilter(objekt, handelse);
}

void TMainForm::pnMenyResize()
{
    // Keeps the line in the panel's rightmost 4 pixels at full height.
    Image1->setGeometry(pnMeny->width() - 4, 0, 4, pnMeny->height());
}

void TMainForm::tbStangClick()
{
    close();
}

void TMainForm::meAvslutaClick()
{
    StangTexter();
    close();
}

void TMainForm::meOmHelpClick()
{
    VisaHjalp();
}

void TMainForm::WindowCascade1Execute()
{
    MDIRam->cascadeSubWindows();
}

void TMainForm::WindowTileHorizontal1Execute()
{
    SidaVidSida(true);
}

void TMainForm::WindowTileVertical1Execute()
{
    SidaVidSida(false);
}

// Horizontal: full-width windows one above the other; vertical: side by side.
void TMainForm::SidaVidSida(bool vagratt)
{
    QList<QMdiSubWindow *> fonster;
    for (QMdiSubWindow *f : MDIRam->subWindowList())
        if (!f->isMinimized() && !f->isHidden()) fonster << f;
    if (fonster.isEmpty()) return;
    const QRect yta = MDIRam->viewport()->rect();
    const int n = int(fonster.size());
    for (int i = 0; i < n; ++i) {
        // Restores a maximized window first so it takes the new geometry.
        fonster[i]->showNormal();
        if (vagratt) {
            // Integer division puts the rounding remainder into later windows, e.g. height 100
            // with 3 windows gives tops 0, 33 and 66 and heights 33, 33 and 34.
            const int topp = yta.height() * i / n;
            fonster[i]->setGeometry(0, topp, yta.width(), yta.height() * (i + 1) / n - topp);
        } else {
            const int vanster = yta.width() * i / n;
            fonster[i]->setGeometry(vanster, 0, yta.width() * (i + 1) / n - vanster, yta.height());
        }
    }
}

void TMainForm::WindowMinimizeAll1Execute()
{
    // Minimizes every child window, including hidden ones.
    for (QMdiSubWindow *f : MDIRam->subWindowList()) f->showMinimized();
}

TMDIChild *TMainForm::SkapaTextbarn(const QString &rubrik)
{
    // Text windows get neither a tab nor a pair in Fonsterram.lista, unlike OppnaBarnfonster.
    auto *barn = new TMDIChild(rubrik);
    MDIRam->addSubWindow(barn)->show();
    return barn;
}

void TMainForm::FileNew1Execute()
{
    // Numbered from the count of open children, e.g. two open gives NONAME3; after a window
    // closes, a name can repeat.
    SkapaTextbarn("NONAME" + QString::number(MDIRam->subWindowList().size() + 1));
}

void TMainForm::FileOpen1Execute()
{
    QFileDialog dialog(this);
    dialog.setObjectName("OpenDialog1");
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (KorDialog(dialog) != QDialog::Accepted) return;
    const QString fil = dialog.selectedFiles().value(0);
    if (!fil.isEmpty()) OppnaTextfil(fil);
}

TMDIChild *TMainForm::OppnaTextfil(const QString &fil)
{
    TMDIChild *barn = SkapaTextbarn(fil);
    // A window opens even when the path is not a regular file; it then stays empty.
    if (QFileInfo(fil).isFile()) barn->LasFil(fil);
    return barn;
}

void TMainForm::sattStatustext(int panel, const QString &text)
{
    // Panels 0 to 3; any other index is ignored here and gives an empty string in statustext.
    if (panel >= 0 && panel < 4) m_paneler[panel]->setText(text);
}

QString TMainForm::statustext(int panel) const
{
    return panel >= 0 && panel < 4 ? m_paneler[panel]->text() : QString();
}

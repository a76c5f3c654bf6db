// Intranet list templates: names, pages and field codes per template, the
// 70-column lines and the blanks, saves, the question on switching, moves,
// the test that hands the template on screen to the preview and keeps the
// edits, and another workstation's save in between.

#include "core/data/dbanrop.h"
#include "core/settings/globaler.h"
#include "core/settings/installation.h"
#include "core/settings/installningar.h"
#include "core/templates/mallfalt.h"
#include "core/toolbox/funkts_u.h"
#include "mail_intranet/intranettext.h"
#include "mail_intranet/tfminetmall.h"
#include "mail_intranet/tfmweblunavik.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/testinstallation.h"
#include "tests/fixtures/utskriftsstod.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>
#include <cstdio>

namespace {

// Name of the environment variable that switches main into a second-workstation helper; its value
// is read as the helper's workstation number.
const char *const Mallstation = "TST_INETMALL_STATION";

// Builds a tbHTML row in the pipe-joined form TabellRader returns, in the order name, version,
// language, description, text; for example, Rad("WEB3", "T", "S", "Ankomna", "01Titel\n#") gives
// "WEB3|T|S|Ankomna|01Titel\n#".
QString Rad(const QString &namn, const QString &version, const QString &sprak, const QString &beskrivning,
            const QString &text)
{
    return QStringList{namn, version, sprak, beskrivning, text}.join(u'|');
}

// Collects the logged message-box texts with surrounding blanks trimmed, so the comparisons hold
// whatever padding a box text carries.
QStringList Rutor(const MeddelandeLogg &logg)
{
    QStringList texter;
    for (const QString &t : Texter(logg)) texter << t.trimmed();
    return texter;
}

// Runs this same test binary again with Mallstation set to 2 and the row fields as arguments, so
// main writes the row as workstation 2. It is true only if the child ends normally with exit code
// 0 within 60 seconds. Forwarded channels let the child's error text appear in this test's output.
bool AnnanStationSparar(const QStringList &rad)
{
    QProcess annan;
    QProcessEnvironment miljo = QProcessEnvironment::systemEnvironment();
    miljo.insert(Mallstation, "2");
    annan.setProcessEnvironment(miljo);
    annan.setProcessChannelMode(QProcess::ForwardedChannels);
    annan.start(QCoreApplication::applicationFilePath(), rad);
    return VantaPaAvslut(annan, 60000) && annan.exitStatus() == QProcess::NormalExit && annan.exitCode() == 0;
}

// Records what the preview form is handed. The callback given to DialogSkript counts each
// TfmWebLunavik dialog it receives and keeps that dialog's meHTML text. It returns Accepted for
// every dialog, whatever its type.
class Forhandsvisning {
public:
    Forhandsvisning()
        : m_skript([this](QDialog &d) {
              if (auto *fm = qobject_cast<TfmWebLunavik *>(&d)) {
                  ++visad;
                  html = fm->meHTML->toPlainText();
              }
              return int(QDialog::Accepted);
          })
    {
    }
    // Number of preview dialogs seen; html holds the plain text of the last one.
    int visad = 0;
    QString html;

private:
    // Held as a member, so the callback lasts exactly as long as this object; tests create it just
    // before clicking bnTesta.
    DialogSkript m_skript;
};

}  // namespace

class TstInetMall : public QObject {
    Q_OBJECT

private slots:
    void init();
    void mallar_data();
    void mallar();
    void kortaRad_data();
    void kortaRad();
    void stadaMall_data();
    void stadaMall();
    void testmallUppdrag_data();
    void testmallUppdrag();
    void oppnasMedMall1ITest();
    void blankMellanOrdStar();
    void langRadKortasGenast();
    void sparaTarBortBlanker();
    void tomBeskrivningSparasInte();
    void byteAvMallFragar_data();
    void byteAvMallFragar();
    void flyttRaknasSomAndring();
    void testVisarMallenPaSkarmen();
    void testBeharAndringarna();
    void testUtanBeskrivningVisasInte();
    void faltkoder();
    void annanStationSparadeEmellan();

private:
    std::unique_ptr<TestInstallation> m_inst;
};

// reset() runs first so the previous installation is destroyed before the next one is built, and
// two never exist at once.
void TstInetMall::init()
{
    m_inst.reset();
    m_inst = std::make_unique<TestInstallation>();
    QVERIFY(m_inst->ok());
}

// One row per template 1 to 6. Each row gives the name WEB<nr>, the page name and the section
// mask, built by OR-ing the Sektion bits of the field groups the template may use.
void TstInetMall::mallar_data()
{
    QTest::addColumn<int>("nr");
    QTest::addColumn<QString>("namn");
    QTest::addColumn<QString>("sida");
    QTest::addColumn<quint32>("sektioner");
    QTest::newRow("1 single journal") << 1 << "WEB1" << "TsEnsam"
                                      << (Sektion(fsTsFalt) | Sektion(fsForetag) | Sektion(fsIntranat));
    QTest::newRow("2 journal list") << 2 << "WEB2" << "TsLista" << Sektion(fsIntranatNr);
    QTest::newRow("3 arrivals") << 3 << "WEB3" << "Ankomst" << (Sektion(fsIntranatNr) | Sektion(fsIntranatAnkomst));
    QTest::newRow("4 orders") << 4 << "WEB4" << "Bestallda" << Sektion(fsIntranatNr);
    QTest::newRow("5 a person's journals") << 5 << "WEB5" << "MinaTs"
                                           << (Sektion(fsPsFalt) | Sektion(fsIntranatPerson));
    QTest::newRow("6 language choice") << 6 << "WEB6" << "VisaSprak" << Sektion(fsIntranatOvrigt);
}

void TstInetMall::mallar()
{
    QFETCH(int, nr);
    QFETCH(QString, namn);
    QFETCH(QString, sida);
    QFETCH(quint32, sektioner);
    QCOMPARE(InetMallNamn(nr), namn);
    QCOMPARE(InetMallSida(nr), sida);
    QCOMPARE(InetMallSektioner(nr), sektioner);
}

// Lines longer than 70 characters are cut to 70 and flagged. Lines of 70 or fewer are left as
// typed, including a trailing blank and double blanks between words.
void TstInetMall::kortaRad_data()
{
    QTest::addColumn<QString>("rad");
    QTest::addColumn<QString>("kvar");
    QTest::addColumn<bool>("kortad");
    QTest::newRow("80 characters cut to 70") << QString(80, u'x') << QString(70, u'x') << true;
    QTest::newRow("71 characters cut to 70") << QString(71, u'y') << QString(70, u'y') << true;
    QTest::newRow("70 characters stay") << QString(70, u'z') << QString(70, u'z') << false;
    QTest::newRow("a trailing blank stays while typing") << "01Titel " << "01Titel " << false;
    QTest::newRow("blanks between words stay") << "01 Titel  och  mer" << "01 Titel  och  mer" << false;
}

// KortaInetMallrad changes rad in place; its return value only says whether a cut happened.
void TstInetMall::kortaRad()
{
    QFETCH(QString, rad);
    QFETCH(QString, kvar);
    QFETCH(bool, kortad);
    QCOMPARE(KortaInetMallrad(rad), kortad);
    QCOMPARE(rad, kvar);
}

// StadaInetMall strips trailing blanks per line and keeps inner ones. In the long-line row, 65 'a'
// + 10 blanks + 'b' is 76 characters; the cut to 70 leaves 65 'a' and 5 blanks, which the trim
// removes. In the 31-line row only the first 31 lines are trimmed, so the 32nd keeps "y ".
void TstInetMall::stadaMall_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lagrad");
    QTest::newRow("trailing blanks go") << "01Titel   \n02Utgivare \n#" << "01Titel\n02Utgivare\n#";
    QTest::newRow("blanks inside stay") << "01Titel och  namn" << "01Titel och  namn";
    QTest::newRow("a long line is cut, then trimmed")
        << QString(65, u'a') + QString(10, u' ') + "b" << QString(65, u'a');
    QTest::newRow("lines after the 31st are left") << QString("x \n").repeated(31) + "y " << QString("x\n").repeated(31) + "y ";
    QTest::newRow("empty") << "" << "";
}

void TstInetMall::stadaMall()
{
    QFETCH(QString, text);
    QFETCH(QString, lagrad);
    QCOMPARE(StadaInetMall(text), lagrad);
}

// One row per template from 1 to AntalInetMallar, with the expected page taken from InetMallSida.
void TstInetMall::testmallUppdrag_data()
{
    QTest::addColumn<int>("nr");
    QTest::addColumn<QString>("sida");
    for (int nr = 1; nr <= AntalInetMallar; ++nr)
        QTest::newRow(qPrintable("template " + QString::number(nr))) << nr << InetMallSida(nr);
}

// The WEB99 row is seeded with a different description and text. After SparaTestmall the table
// holds just one WEB99 row, carrying the new description and the cleaned text, so the test save
// replaces that row rather than adding one. The job gets the page of template nr, the version and
// the language, the cleaned template in Mall, and an empty Text.
void TstInetMall::testmallUppdrag()
{
    QFETCH(int, nr);
    QFETCH(QString, sida);
    LaggTill(tbHTML, {"WEB99", "T", "S", "Annans", "annans test"});
    THtmlText t;
    t.Namn = InetMallNamn(nr);
    t.Version = "T";
    t.Sprak = "S";
    t.Beskrivning = "Beskr";
    t.Text = "01Titel  \n#";
    TWebbsidaUppdrag u;
    QCOMPARE(SparaTestmall(nr, t, u), hrKlart);
    QCOMPARE(u.Sida, sida);
    QCOMPARE(u.Version, "T");
    QCOMPARE(u.Sprak, "S");
    QCOMPARE(u.Mall, "01Titel\n#");
    QCOMPARE(u.Text, "");
    QCOMPARE(TabellRader(tbHTML), QStringList{Rad("WEB99", "T", "S", "Beskr", "01Titel\n#")});
}

// The form opens on template 1, test version, in the standard language, so the "P" row for WEB1 is
// not loaded. bnNed is hidden in the test version, and the field list has one item per catalog
// entry for template 1's sections.
void TstInetMall::oppnasMedMall1ITest()
{
    const QString s = StandardSprak();
    LaggTill(tbHTML, {"WEB1", "T", s, "Enstaka", "01Titel\n#"});
    LaggTill(tbHTML, {"WEB1", "P", s, "Enstaka prod", "prod"});
    TfmInetMall fm;
    QCOMPARE(fm.windowTitle(), HamtaText(txRedigeraMall) + " " + HamtaText(1));
    QCOMPARE(fm.MallNr(), 1);
    QVERIFY(fm.rbMall.at(0)->isChecked());
    QCOMPARE(fm.rbMall.at(5)->text(), "6");
    QVERIFY(fm.rbTest->isChecked());
    QVERIFY(!fm.bnNed->isVisibleTo(&fm));
    QCOMPARE(fm.Sprak(), s);
    QCOMPARE(fm.edBeskrivning->text(), "Enstaka");
    QCOMPARE(fm.meMall->toPlainText(), "01Titel\n#");
    QVERIFY(!fm.Andrad);
    QStringList katalog;
    ListaMallfalt(InetMallSektioner(1), katalog);
    QCOMPARE(fm.liFalt->count(), katalog.size());
    QStringList knappar;
    for (const char *namn : {"bnSpara", "bnAvbryt", "bnTesta"}) knappar << Hitta<QToolButton>(fm, namn)->text();
    QStringList tangenter;
    // Takes the letter after '&' in each caption, upper-cased. If a caption has no '&', indexOf
    // gives -1 and the first letter is taken. The set size of 3 means the save, cancel and test
    // buttons have distinct shortcut letters.
    for (const QString &k : knappar) tangenter << k.mid(k.indexOf(u'&') + 1, 1).toUpper();
    QCOMPARE(QSet<QString>(tangenter.begin(), tangenter.end()).size(), 3);
}

// A trailing blank typed at the end of a line must survive while typing, so the next word can
// follow it. Typing also sets Andrad.
void TstInetMall::blankMellanOrdStar()
{
    TfmInetMall fm;
    fm.show();
    fm.meMall->setFocus();
    QTest::keyClicks(fm.meMall, "01Titel ");
    QCOMPARE(fm.meMall->toPlainText(), "01Titel ");
    QTest::keyClicks(fm.meMall, "och namn");
    QCOMPARE(fm.meMall->toPlainText(), "01Titel och namn");
    QVERIFY(fm.Andrad);
}

// After 69 'a', the 'b' becomes the 70th character and the 'c' is dropped. setPlainText is cut the
// same way, per line: "kort" is untouched and only the 80-character second line loses its last 10
// characters.
void TstInetMall::langRadKortasGenast()
{
    TfmInetMall fm;
    fm.show();
    fm.meMall->setFocus();
    QTest::keyClicks(fm.meMall, QString(69, u'a'));
    QTest::keyClicks(fm.meMall, "bc");
    QCOMPARE(fm.meMall->toPlainText(), QString(69, u'a') + "b");
    fm.meMall->setPlainText("kort\n" + QString(80, u'x'));
    QCOMPARE(fm.meMall->toPlainText(), "kort\n" + QString(70, u'x'));
}

// Saving template 3 writes trimmed lines, shows the cleaned text in the editor and clears Andrad.
// The second save overwrites the same WEB3 row, so the table still holds a single row.
void TstInetMall::sparaTarBortBlanker()
{
    const QString s = StandardSprak();
    TfmInetMall fm;
    Klicka(fm, "rbMall3");
    fm.edBeskrivning->setText("Ankomna");
    fm.meMall->setPlainText("01Titel   \n02Nummer \n#");
    Klicka(fm, "bnSpara");
    QVERIFY(!fm.Andrad);
    QCOMPARE(TabellRader(tbHTML), QStringList{Rad("WEB3", "T", s, "Ankomna", "01Titel\n02Nummer\n#")});
    QCOMPARE(fm.meMall->toPlainText(), "01Titel\n02Nummer\n#");
    fm.meMall->setPlainText("01Titel\n#");
    Klicka(fm, "bnSpara");
    QCOMPARE(TabellRader(tbHTML), QStringList{Rad("WEB3", "T", s, "Ankomna", "01Titel\n#")});
}

// A description of blanks only counts as missing. SkrivDb fails, shows one missing-data box, moves
// focus to the description field, writes nothing and leaves Andrad set. show() is needed for
// focusWidget to report the focus.
void TstInetMall::tomBeskrivningSparasInte()
{
    TfmInetMall fm;
    fm.show();
    fm.edBeskrivning->setText("   ");
    fm.meMall->setPlainText("01Titel");
    MeddelandeLogg logg;
    QVERIFY(!fm.SkrivDb());
    QCOMPARE(Rutor(logg), QStringList{HamtaText(txUppgiftSaknas)});
    QCOMPARE(fm.focusWidget(), fm.edBeskrivning);
    QVERIFY(TabellRader(tbHTML).isEmpty());
    QVERIFY(fm.Andrad);
}

// svar is the reply given to the save question when switching templates. "No" leaves the stored
// "gammal"; "yes" stores the edited "ny" first.
void TstInetMall::byteAvMallFragar_data()
{
    QTest::addColumn<int>("svar");
    QTest::addColumn<QString>("lagrad");
    QTest::newRow("no: the edits are dropped") << int(ID_NO) << "gammal";
    QTest::newRow("yes: saved before switching") << int(ID_YES) << "ny";
}

// The log is given svar as the reply to the question box. Switching to template 2 asks once, loads
// "lista" and clears Andrad. Switching back asks nothing more, because nothing was edited since,
// and shows whatever WEB1 now holds.
void TstInetMall::byteAvMallFragar()
{
    QFETCH(int, svar);
    QFETCH(QString, lagrad);
    const QString s = StandardSprak();
    LaggTill(tbHTML, {"WEB1", "T", s, "Ett", "gammal"});
    LaggTill(tbHTML, {"WEB2", "T", s, "Två", "lista"});
    TfmInetMall fm;
    fm.meMall->setPlainText("ny");
    MeddelandeLogg logg({svar});
    Klicka(fm, "rbMall2");
    QCOMPARE(Rutor(logg), QStringList{HamtaText(txSparaAndringar)});
    QCOMPARE(fm.MallNr(), 2);
    QCOMPARE(fm.meMall->toPlainText(), "lista");
    QVERIFY(!fm.Andrad);
    QCOMPARE(TabellRader(tbHTML).first(), Rad("WEB1", "T", s, "Ett", lagrad));
    Klicka(fm, "rbMall1");
    QCOMPARE(logg.rutor.size(), 1);
    QCOMPARE(fm.meMall->toPlainText(), lagrad);
}

// bnUpp moves template 4 from test to production. The form switches to rbProd, version "P", shows
// bnNed and hides bnUpp, and keeps the text. The move counts as an unsaved change: nothing is
// written until switching back to test asks the question. The "yes" reply then adds a "P" row
// beside the existing "T" row.
void TstInetMall::flyttRaknasSomAndring()
{
    const QString s = StandardSprak();
    LaggTill(tbHTML, {"WEB4", "T", s, "Beställda", "01Titel\n#"});
    TfmInetMall fm;
    fm.show();
    Klicka(fm, "rbMall4");
    Klicka(fm, "bnUpp");
    QVERIFY(fm.rbProd->isChecked());
    QCOMPARE(fm.Version(), "P");
    QVERIFY(fm.bnNed->isVisibleTo(&fm) && !fm.bnUpp->isVisibleTo(&fm));
    QCOMPARE(fm.meMall->toPlainText(), "01Titel\n#");
    QVERIFY(fm.Andrad);
    MeddelandeLogg logg({ID_YES});
    Klicka(fm, "rbTest");
    QCOMPARE(Rutor(logg), QStringList{HamtaText(txSparaAndringar)});
    QCOMPARE(TabellRader(tbHTML),
             (QStringList{Rad("WEB4", "P", s, "Beställda", "01Titel\n#"), Rad("WEB4", "T", s, "Beställda", "01Titel\n#")}));
}

// The preview lays out its list by the template on screen, not by a stored one.
void TstInetMall::testVisarMallenPaSkarmen()
{
    // The stored WEB6 row holds different text from the screen; the DEFINFO and SPRAK rows are the
    // other rows the preview reads. After the click, the screen text is stored as WEB99 under
    // WEB6's description, while the stored WEB6 row stays unchanged and the form stays on template
    // 6.
    const QString s = StandardSprak();
    LaggTill(tbHTML, {"WEB6", "T", s, "Språk", "S Lagrat\n#"});
    LaggTill(tbHTML, {"DEFINFO", "T", s, "Ram", "<html><#INFODEL></html>"});
    LaggTill(tbHTML, {"SPRAK", "T", s, "Språkval", "<#SPRAK>"});
    TfmInetMall fm;
    Klicka(fm, "rbMall6");
    fm.meMall->setPlainText("S Skarmsvenska\nE Skarmengelska\n#");
    Forhandsvisning visning;
    Klicka(fm, "bnTesta");
    QCOMPARE(visning.visad, 1);
    QVERIFY(visning.html.contains("Skarmengelska"));
    QVERIFY(!visning.html.contains("Lagrat"));
    QVERIFY(TabellRader(tbHTML).contains(Rad("WEB99", "T", s, "Språk", "S Skarmsvenska\nE Skarmengelska\n#")));
    QVERIFY(TabellRader(tbHTML).contains(Rad("WEB6", "T", s, "Språk", "S Lagrat\n#")));
    QCOMPARE(fm.MallNr(), 6);
}

// Back from the preview, or shown again, the form keeps what is being edited.
void TstInetMall::testBeharAndringarna()
{
    const QString s = StandardSprak();
    LaggTill(tbHTML, {"WEB2", "T", s, "Lista", "01Titel\n#"});
    TfmInetMall fm;
    fm.show();
    Klicka(fm, "rbMall2");
    fm.meMall->setPlainText("02Utgivare\n#");
    Forhandsvisning visning;
    Klicka(fm, "bnTesta");
    QCOMPARE(visning.visad, 1);
    fm.hide();
    fm.show();
    QApplication::setActiveWindow(&fm);
    // Lets the show and activation events run, so any handler reacting to them has done its work
    // before the checks.
    QCoreApplication::processEvents();
    QCOMPARE(fm.meMall->toPlainText(), "02Utgivare\n#");
    QVERIFY(fm.Andrad);
    QCOMPARE(TabellRader(tbHTML).first(), Rad("WEB2", "T", s, "Lista", "01Titel\n#"));
}

// Without a description, bnTesta stops at the missing-data box. No preview is shown and no row is
// written, not even WEB99.
void TstInetMall::testUtanBeskrivningVisasInte()
{
    TfmInetMall fm;
    fm.show();
    fm.meMall->setPlainText("01Titel\n#");
    Forhandsvisning visning;
    MeddelandeLogg logg;
    Klicka(fm, "bnTesta");
    QCOMPARE(Rutor(logg), QStringList{HamtaText(txUppgiftSaknas)});
    QCOMPARE(visning.visad, 0);
    QVERIFY(TabellRader(tbHTML).isEmpty());
}

// Catalog lines starting with "--" are skipped. The loop stops at the first other line, leaving
// rad at -1 if there is none. The code is that line's first KodBredd characters, trimmed.
void TstInetMall::faltkoder()
{
    TfmInetMall fm;
    fm.show();
    Klicka(fm, "rbMall3");
    QStringList katalog;
    ListaMallfalt(InetMallSektioner(3), katalog);
    QCOMPARE(fm.liFalt->count(), katalog.size());
    int rad = -1;
    for (int i = 0; i < katalog.size() && rad < 0; ++i)
        if (!katalog.at(i).startsWith("--")) rad = i;
    QVERIFY(rad >= 0);
    const QString kod = katalog.at(rad).left(KodBredd).trimmed();
    // A double click in the field list puts the code into edFalt and onto the clipboard. A double
    // click on edFalt then inserts it at the editor's cursor, here at the end after "01", and sets
    // Andrad.
    fm.liFaltDblClick(fm.liFalt->item(rad));
    QCOMPARE(fm.edFalt->text(), kod);
    QCOMPARE(QApplication::clipboard()->text(), kod);
    fm.meMall->setPlainText("01");
    fm.meMall->moveCursor(QTextCursor::End);
    fm.edFaltDblClick();
    QCOMPARE(fm.meMall->toPlainText(), "01" + kod);
    QVERIFY(fm.Andrad);
}

// This process is workstation 1. It loads "gammal", then edits to "min" while workstation 2
// overwrites the row with "annans". SkrivDb refuses, shows HtmlRadAndrad, keeps the other
// station's row and reloads "annans" into the editor. Once the form holds the current row, the
// next edit saves.
void TstInetMall::annanStationSparadeEmellan()
{
    m_inst->sattArbetsstation(1);
    const QString s = StandardSprak();
    LaggTill(tbHTML, {"WEB1", "T", s, "Enstaka", "gammal"});
    TfmInetMall fm;
    fm.meMall->setPlainText("min");
    QVERIFY(AnnanStationSparar({"WEB1", "T", s, "Enstaka", "annans"}));
    MeddelandeLogg logg;
    QVERIFY(!fm.SkrivDb());
    QCOMPARE(Rutor(logg), QStringList{HtmlRadAndrad});
    QCOMPARE(TabellRader(tbHTML), QStringList{Rad("WEB1", "T", s, "Enstaka", "annans")});
    QCOMPARE(fm.meMall->toPlainText(), "annans");
    fm.meMall->setPlainText("min");
    QVERIFY(fm.SkrivDb());
    QCOMPARE(TabellRader(tbHTML), QStringList{Rad("WEB1", "T", s, "Enstaka", "min")});
}

// When Mallstation is set, the process acts as the second workstation without a GUI. Fewer than
// five row arguments exit with 2. It loads the installation, takes the workstation number from the
// variable with two stations in all, and reads field f from argv[f]. A table error is printed and
// exits with 1. Otherwise the normal test run starts.
int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet(Mallstation)) {
        QCoreApplication app(argc, argv);
        if (argc < 6) return 2;
        LaddaInstallation();
        ComLok.ArbStation = qEnvironmentVariableIntValue(Mallstation);
        AntalArbStationer = 2;
        TPost post;
        for (int f = fHTML::Namn; f <= fHTML::HtmlText; ++f) post[f] = QString::fromUtf8(argv[f]);
        try {
            const QString nyckel = Nyckel(post[fHTML::Namn], post[fHTML::Version], post[fHTML::Sprak]);
            // Rewrites the row found under the name, version and language key, and adds it when no
            // such row exists.
            if (!SkrivOmPost(tbHTML, ixPrimar, nyckel, post)) LaggTillPost(tbHTML, post);
        } catch (const TabellFel &fel) {
            std::fprintf(stderr, "%s\n", fel.what());
            return 1;
        }
        return 0;
    }
    QApplication app(argc, argv);
    TstInetMall test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_inetmall.moc"

// Intranet texts: names in capitals, the languages, the list of page texts,
// saves of new and read texts (a taken name, a repeated save, an old
// spelling), the editor's version and language switches and moves, what a
// test hands to the preview, and another workstation's save in between.

#include "core/data/dbanrop.h"
#include "core/settings/globaler.h"
#include "core/settings/installation.h"
#include "core/settings/installningar.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/funkts_u.h"
#include "mail_intranet/intranettext.h"
#include "mail_intranet/tfmhtmltxt.h"
#include "mail_intranet/tfmhtmlval.h"
#include "mail_intranet/tfmweblunavik.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/testinstallation.h"
#include "tests/fixtures/utskriftsstod.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>
#include <cstdio>

namespace {

// Set in the environment of a second workstation that this executable
// becomes: it stores the row given by its arguments (name, version,
// language, description, text) under the lock of LunHTML.DB.
const char *const Htmlstation = "TST_INTRANETTEXT_STATION";

// Joins the five fields in table column order with '|', the same form TabellRader returns; spara
// splits the fore rows on '|' again.
QString Rad(const QString &namn, const QString &version, const QString &sprak, const QString &beskrivning,
            const QString &text)
{
    return QStringList{namn, version, sprak, beskrivning, text}.join(u'|');
}

void LaggTillText(const QString &namn, const QString &version, const QString &sprak, const QString &beskrivning,
                  const QString &text)
{
    // Writes straight into the table without SparaHtmlText, so names keep the case given, as in
    // "web2" and "avslut".
    LaggTill(tbHTML, {namn, version, sprak, beskrivning, text});
}

QStringList Rutor(const MeddelandeLogg &logg)
{
    QStringList texter;
    // Trimmed so message texts compare equal to HamtaText values whatever blanks surround them.
    for (const QString &t : Texter(logg)) texter << t.trimmed();
    return texter;
}

// Workstation 2 stores a row while this one has the editor open.
bool AnnanStationSparar(const QStringList &rad)
{
    QProcess annan;
    QProcessEnvironment miljo = QProcessEnvironment::systemEnvironment();
    // Setting the variable makes main take the second-workstation branch, which uses number 2.
    miljo.insert(Htmlstation, "2");
    annan.setProcessEnvironment(miljo);
    annan.setProcessChannelMode(QProcess::ForwardedChannels);
    // Runs this same executable; main reads argv[f] for each field index from fHTML::Namn to
    // fHTML::HtmlText, and exits with 2 when fewer than five arguments follow the program name.
    annan.start(QCoreApplication::applicationFilePath(), rad);
    // Waits up to 60000 ms. The result is true only for a normal exit with code 0, so a refused or
    // failed write counts as failure.
    return VantaPaAvslut(annan, 60000) && annan.exitStatus() == QProcess::NormalExit && annan.exitCode() == 0;
}

// What the page preview got: its memo, or nothing when it was not shown.
class Forhandsvisning {
public:
    // Create this object before the action that opens the preview. While it lives, every
    // TfmWebLunavik dialog is counted and its memo kept (the last one wins). Every dialog is
    // accepted.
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
    int visad = 0;
    QString html;

private:
    DialogSkript m_skript;
};

}  // namespace

class TstIntranettext : public QObject {
    Q_OBJECT

private slots:
    void init();
    void namnIVersaler_data();
    void namnIVersaler();
    void sprak();
    void listanVisarTestTexterISprak();
    void spara_data();
    void spara();
    void gammaltStavatNamnFlyttasTillVersaler();
    void textUppdrag_data();
    void textUppdrag();
    void nyTextSparasTestasOchFlyttas();
    void nyttNamnSomFinnsGer84();
    void nyTextSparadTvaGangerEnRad();
    void tomtNamnSparasInte();
    void flyttRaknasSomAndring_data();
    void flyttRaknasSomAndring();
    void versionsbyteFragar_data();
    void versionsbyteFragar();
    void testVisarTextenPaSkarmen_data();
    void testVisarTextenPaSkarmen();
    void importLasesSomWindows1252();
    void annanStationSparadeEmellan();
    void annanStationTogNamnet();
    void listformularet();

private:
    // Recreated in init, so rows from one test never reach the next.
    std::unique_ptr<TestInstallation> m_inst;
};

void TstIntranettext::init()
{
    // Reset before make_unique, so the previous installation is gone before the new one is built.
    m_inst.reset();
    m_inst = std::make_unique<TestInstallation>();
    QVERIFY(m_inst->ok());
}

void TstIntranettext::namnIVersaler_data()
{
    QTest::addColumn<QString>("namn");
    QTest::addColumn<QString>("lagrat");
    QTest::newRow("lower case to capitals") << "losen" << "LOSEN";
    QTest::newRow("blanks around go") << "  minsida " << "MINSIDA";
    QTest::newRow("Swedish letters") << "välkommen" << QString::fromUtf8("VÄLKOMMEN");
    // Seventeen letters in, fifteen out: everything after "O" is dropped after upper-casing.
    QTest::newRow("cut at 15") << "abcdefghijklmnopq" << "ABCDEFGHIJKLMNO";
    // Trimming happens before anything else, so a name of blanks becomes empty; SparaHtmlText
    // answers that case with hrTomtNamn.
    QTest::newRow("blank name stays empty") << "   " << "";
}

void TstIntranettext::namnIVersaler()
{
    QFETCH(QString, namn);
    QFETCH(QString, lagrat);
    QCOMPARE(HtmlNamn(namn), lagrat);
}

void TstIntranettext::sprak()
{
    const QStringList sprak = HtmlSprak();
    QCOMPARE(sprak, (QStringList{HamtaText(508), HamtaText(599), HamtaText(686), HamtaText(689), HamtaText(690)}));
    // The standard language is the first character of the txSprakkod text.
    QCOMPARE(StandardSprak(), HamtaText(txSprakkod).left(1));
    // "S" sits at index 0 of the language list. An unknown code or an empty one gives -1 rather
    // than a valid index.
    QCOMPARE(SprakPlats(sprak, "S"), 0);
    QCOMPARE(SprakPlats(sprak, SprakKod(HamtaText(599))), 1);
    QCOMPARE(SprakPlats(sprak, "Q"), -1);
    QCOMPARE(SprakPlats(sprak, ""), -1);
}

void TstIntranettext::listanVisarTestTexterISprak()
{
    const QString s = StandardSprak();
    LaggTillText("LOSEN", "T", s, "Inloggning", "a");
    LaggTillText("AVSLUT", "T", s, "Slutet", "b");
    LaggTillText("BARAPROD", "P", s, "Bara i produktion", "c");
    LaggTillText("ENGELSK", "T", "E", "Annat språk", "d");
    LaggTillText("WEB1", "T", s, "Mall 1", "e");
    LaggTillText("web2", "T", s, "Mall 2 gammal", "f");
    // Only version T rows in the given language count. The P row, the E row and both WEB rows are
    // left out, and the rest come sorted by name.
    QCOMPARE(ListaHtmlTexter(s), (QList<QStringList>{{"AVSLUT", "Slutet"}, {"LOSEN", "Inloggning"}}));
}

void TstIntranettext::spara_data()
{
    QTest::addColumn<QStringList>("fore");  // rows before: name, version, language
    QTest::addColumn<bool>("ny");
    QTest::addColumn<QString>("namn");
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("resultat");
    QTest::addColumn<QStringList>("efter");
    // Stored in test, language S; the cases that start from it read or collide with it.
    const QString gammal = Rad("LOSEN", "T", "S", "Gammal", "gammal text");
    QTest::newRow("a new name is stored in capitals")
        << QStringList{} << true << " losen " << "T" << int(hrKlart)
        << QStringList{Rad("LOSEN", "T", "S", "Ny", "ny text")};
    QTest::newRow("a new name that exists gets 84, nothing overwritten")
        << QStringList{gammal} << true << "Losen" << "T" << int(hrNamnFinns) << QStringList{gammal};
    QTest::newRow("the name in production only is free in test")
        << QStringList{Rad("LOSEN", "P", "S", "Prod", "p")} << true << "losen" << "T" << int(hrKlart)
        << QStringList{Rad("LOSEN", "P", "S", "Prod", "p"), Rad("LOSEN", "T", "S", "Ny", "ny text")};
    QTest::newRow("an empty name stores nothing")
        << QStringList{} << true << "  " << "T" << int(hrTomtNamn) << QStringList{};
    QTest::newRow("a read text is edited") << QStringList{gammal} << false << "LOSEN" << "T" << int(hrKlart)
                                           << QStringList{Rad("LOSEN", "T", "S", "Ny", "ny text")};
    // Saving a read T text as P inserts a new P row and leaves the old T row unchanged;
    // TabellRader lists the P row first.
    QTest::newRow("a read text moved to production is inserted there")
        << QStringList{gammal} << false << "LOSEN" << "P" << int(hrKlart)
        << QStringList{Rad("LOSEN", "P", "S", "Ny", "ny text"), gammal};
}

void TstIntranettext::spara()
{
    QFETCH(QStringList, fore);
    QFETCH(bool, ny);
    QFETCH(QString, namn);
    QFETCH(QString, version);
    QFETCH(int, resultat);
    QFETCH(QStringList, efter);
    for (const QString &r : fore) LaggTill(tbHTML, r.split(u'|'));
    THtmlText t;
    t.Namn = namn;
    t.Version = version;
    t.Sprak = "S";
    t.Ny = ny;
    // Only a text that is not new is read first, which fills its stored state before the
    // description and text are overwritten.
    if (!ny) LasHtmlText(t);
    t.Beskrivning = "Ny";
    t.Text = "ny text";
    QCOMPARE(int(SparaHtmlText(t)), resultat);
    QCOMPARE(TabellRader(tbHTML), efter);
    // After a successful save the text is no longer new, its name is in the HtmlNamn form and it
    // holds a loaded state, so a following save edits that row instead of inserting.
    if (resultat == hrKlart) {
        QVERIFY(!t.Ny);
        QCOMPARE(t.Namn, HtmlNamn(namn));
        QVERIFY(t.Laddad.has_value());
    }
}

void TstIntranettext::gammaltStavatNamnFlyttasTillVersaler()
{
    LaggTillText("avslut", "T", "S", "Slutet", "</body>");
    LaggTillText("avslut", "P", "S", "Slutet", "</body>");
    THtmlText t;
    t.Namn = "avslut";
    t.Version = "T";
    t.Sprak = "S";
    // Reading finds the lower-case row even though new names are always stored in capitals.
    QVERIFY(LasHtmlText(t));
    QCOMPARE(t.Text, "</body>");
    t.Text = "</BODY>";
    QCOMPARE(SparaHtmlText(t), hrKlart);
    // Saving replaces the lower-case T row with a capitalised one rather than adding a second row;
    // the P row keeps its old spelling.
    QCOMPARE(TabellRader(tbHTML),
             (QStringList{Rad("AVSLUT", "T", "S", "Slutet", "</BODY>"), Rad("avslut", "P", "S", "Slutet", "</body>")}));
    t.Text = "</body></html>";
    QCOMPARE(SparaHtmlText(t), hrKlart);
    // The second save edits the capitalised row, and the row count stays at two.
    QCOMPARE(TabellRader(tbHTML).first(), Rad("AVSLUT", "T", "S", "Slutet", "</body></html>"));
}

void TstIntranettext::textUppdrag_data()
{
    QTest::addColumn<QString>("namn");
    QTest::addColumn<QString>("sida");
    QTest::newRow("log-in page") << "LOSEN" << "\\LOSEN";
    QTest::newRow("a name typed in lower case") << "tsbest" << "\\TSBEST";
    QTest::newRow("a page of its own") << "Minsida" << "\\MINSIDA";
    QTest::newRow("no name yet") << "" << "\\";
}

void TstIntranettext::textUppdrag()
{
    QFETCH(QString, namn);
    QFETCH(QString, sida);
    THtmlText t;
    t.Namn = namn;
    t.Version = "P";
    t.Sprak = "E";
    t.Text = "<p>på skärmen</p>";
    // The page is a backslash plus the HtmlNamn form of the name, so an empty name gives just "\".
    // Version, language and text pass through unchanged, and the template is empty.
    const TWebbsidaUppdrag u = TextUppdrag(t);
    QCOMPARE(u.Sida, sida);
    QCOMPARE(u.Version, "P");
    QCOMPARE(u.Sprak, "E");
    QCOMPARE(u.Text, "<p>på skärmen</p>");
    QCOMPARE(u.Mall, "");
}

// The user's road: a new text is saved, tested, moved to production and saved there.
void TstIntranettext::nyTextSparasTestasOchFlyttas()
{
    const QString s = StandardSprak();
    // A DEFINFO frame for the preview; the table therefore ends with three rows: this frame, the T
    // copy and the P copy.
    LaggTillText("DEFINFO", "T", s, "Ram", "<html><body><#INFODEL></body></html>");
    // An empty name opens the editor for a new text: name field enabled, test version, and the
    // standard language selected.
    TfmHTMLTxt fm{QString()};
    fm.show();
    QVERIFY(fm.edId->isEnabled());
    QVERIFY(fm.rbTest->isChecked());
    QVERIFY(fm.bnUpp->isVisibleTo(&fm) && !fm.bnNed->isVisibleTo(&fm));
    QCOMPARE(fm.cbSprak->currentIndex(), SprakPlats(HtmlSprak(), s));
    Skriv(fm.edId, QString::fromUtf8("välkommen"));
    fm.edArende->setText("Startsidan");
    fm.meText->setPlainText(QString::fromUtf8("<p>Hej och välkommen till biblioteket</p>"));
    Klicka(fm, "bnSpara");
    QVERIFY(!fm.Andrad);
    // Once saved, the name is locked and shown in the stored capital form.
    QVERIFY(!fm.edId->isEnabled());
    QCOMPARE(fm.edId->text(), QString::fromUtf8("VÄLKOMMEN"));
    QCOMPARE(TabellRader(tbHTML).last(),
             Rad(QString::fromUtf8("VÄLKOMMEN"), "T", s, "Startsidan",
                 QString::fromUtf8("<p>Hej och välkommen till biblioteket</p>")));

    Forhandsvisning visning;
    Klicka(fm, "bnTesta");
    QCOMPARE(visning.visad, 1);
    QVERIFY(visning.html.contains(QString::fromUtf8("<p>Hej och välkommen till biblioteket</p>")));
    // The test also writes the page file, read back here as UTF-8 bytes.
    const QByteArray fil = LasBytes(WebbsidansFil());
    QVERIFY(QString::fromUtf8(fil).contains(QString::fromUtf8("välkommen till biblioteket")));

    MeddelandeLogg logg;
    // The move to production shows no message, keeps the description, and swaps which move button
    // is visible.
    Klicka(fm, "bnUpp");
    QVERIFY(logg.rutor.isEmpty());
    QVERIFY(fm.rbProd->isChecked());
    QVERIFY(fm.bnNed->isVisibleTo(&fm) && !fm.bnUpp->isVisibleTo(&fm));
    QCOMPARE(fm.edArende->text(), "Startsidan");
    Klicka(fm, "bnSpara");
    QVERIFY(logg.rutor.isEmpty());
    QVERIFY(TabellRader(tbHTML).contains(Rad(QString::fromUtf8("VÄLKOMMEN"), "P", s, "Startsidan",
                                             QString::fromUtf8("<p>Hej och välkommen till biblioteket</p>"))));
    QCOMPARE(TabellRader(tbHTML).size(), 3);
}

void TstIntranettext::nyttNamnSomFinnsGer84()
{
    const QString s = StandardSprak();
    LaggTillText("LOSEN", "T", s, "Inloggning", "den riktiga");
    TfmHTMLTxt fm{QString()};
    fm.show();
    Skriv(fm.edId, "losen");
    fm.edArende->setText("Annan");
    fm.meText->setPlainText("skulle skriva över");
    MeddelandeLogg logg;
    // The name collides with the stored LOSEN row. The save is refused with txFinnsRedan, the
    // stored text is untouched, the name stays editable and focused, and the change mark remains.
    QVERIFY(!fm.UppDateraDB());
    QCOMPARE(Rutor(logg), QStringList{HamtaText(txFinnsRedan)});
    QCOMPARE(TabellRader(tbHTML), QStringList{Rad("LOSEN", "T", s, "Inloggning", "den riktiga")});
    QVERIFY(fm.edId->isEnabled());
    QCOMPARE(fm.focusWidget(), fm.edId);
    QVERIFY(fm.Andrad);
    Skriv(fm.edId, "losen2");
    // With a free name, the same unsaved text is stored as a second row.
    QVERIFY(fm.UppDateraDB());
    QCOMPARE(TabellRader(tbHTML).size(), 2);
}

void TstIntranettext::nyTextSparadTvaGangerEnRad()
{
    const QString s = StandardSprak();
    TfmHTMLTxt fm{QString()};
    Skriv(fm.edId, "sida");
    fm.meText->setPlainText("ett");
    QVERIFY(fm.UppDateraDB());
    fm.meText->setPlainText("två");
    MeddelandeLogg logg;
    // The second save edits the row made by the first: no question, one row. Its description is
    // empty because edArende was never set.
    QVERIFY(fm.UppDateraDB());
    QVERIFY(logg.rutor.isEmpty());
    QCOMPARE(TabellRader(tbHTML), QStringList{Rad("SIDA", "T", s, "", "två")});
}

void TstIntranettext::tomtNamnSparasInte()
{
    TfmHTMLTxt fm{QString()};
    fm.show();
    fm.edArende->setText("Utan namn");
    MeddelandeLogg logg;
    // A save without a name is refused with txUppgiftSaknas and focus moves to the name field.
    QVERIFY(!fm.UppDateraDB());
    QCOMPARE(Rutor(logg), QStringList{HamtaText(txUppgiftSaknas)});
    QCOMPARE(fm.focusWidget(), fm.edId);
    QVERIFY(TabellRader(tbHTML).isEmpty());
}

void TstIntranettext::flyttRaknasSomAndring_data()
{
    QTest::addColumn<QString>("fran");
    QTest::addColumn<QString>("knapp");
    QTest::addColumn<QString>("till");
    QTest::newRow("test to production") << "T" << "bnUpp" << "P";
    QTest::newRow("production to test") << "P" << "bnNed" << "T";
}

// A move leaves the copy unsaved: closing asks, and yes stores it.
void TstIntranettext::flyttRaknasSomAndring()
{
    QFETCH(QString, fran);
    QFETCH(QString, knapp);
    QFETCH(QString, till);
    const QString s = StandardSprak();
    // Only the starting version exists, so after the move the target row is new.
    LaggTillText("LOSEN", fran, s, "Inloggning", "kopian");
    TfmHTMLTxt fm("LOSEN");
    fm.show();
    // The editor opens on the test version; the production row is reached through rbProd first.
    if (fran == "P") Klicka(fm, "rbProd");
    QCOMPARE(fm.meText->toPlainText(), "kopian");
    QVERIFY(!fm.Andrad);
    Klicka(fm, knapp);
    QCOMPARE(fm.Version(), till);
    // A move changes the version but leaves the copy unsaved, so it counts as a change.
    QVERIFY(fm.Andrad);
    // Answers the close question with yes, so closing stores the copy; both the old and the moved
    // row remain.
    MeddelandeLogg logg({ID_YES});
    Klicka(fm, "bnStang");
    QCOMPARE(Rutor(logg), QStringList{HamtaText(txSparaAndringar)});
    QVERIFY(TabellRader(tbHTML).contains(Rad("LOSEN", till, s, "Inloggning", "kopian")));
    QVERIFY(TabellRader(tbHTML).contains(Rad("LOSEN", fran, s, "Inloggning", "kopian")));
}

void TstIntranettext::versionsbyteFragar_data()
{
    QTest::addColumn<bool>("andra");
    QTest::addColumn<int>("svar");
    QTest::addColumn<QStringList>("rutor");
    QTest::addColumn<QString>("testtext");
    QTest::newRow("nothing changed: no question") << false << int(ID_NO) << QStringList{} << "test";
    QTest::newRow("changed, no: dropped") << true << int(ID_NO) << QStringList{HamtaText(txSparaAndringar)} << "test";
    QTest::newRow("changed, yes: saved first")
        << true << int(ID_YES) << QStringList{HamtaText(txSparaAndringar)} << "ändrad";
}

void TstIntranettext::versionsbyteFragar()
{
    QFETCH(bool, andra);
    QFETCH(int, svar);
    QFETCH(QStringList, rutor);
    QFETCH(QString, testtext);
    const QString s = StandardSprak();
    LaggTillText("LOSEN", "T", s, "Inloggning", "test");
    LaggTillText("LOSEN", "P", s, "Inloggning", "produktion");
    LaggTillText("LOSEN", "T", "E", "Login", "english");
    TfmHTMLTxt fm("LOSEN");
    // Marks the editor changed, so switching to production asks whether to save first.
    if (andra) fm.meText->setPlainText("ändrad");
    MeddelandeLogg logg({svar});
    Klicka(fm, "rbProd");
    // No question is asked when nothing changed. With no, the T row keeps "test"; with yes,
    // "ändrad" is written to T before production loads.
    QCOMPARE(Rutor(logg), rutor);
    QCOMPARE(fm.meText->toPlainText(), "produktion");
    QVERIFY(!fm.Andrad);
    QCOMPARE(TabellRader(tbHTML).contains(Rad("LOSEN", "T", s, "Inloggning", testtext)), true);
    Klicka(fm, "rbTest");
    fm.cbSprak->setCurrentIndex(SprakPlats(HtmlSprak(), "E"));
    // Called right after setting the index; it loads the row for the new language.
    fm.cbSprakChange();
    QCOMPARE(fm.Sprak(), "E");
    QCOMPARE(fm.meText->toPlainText(), "english");
}

void TstIntranettext::testVisarTextenPaSkarmen_data()
{
    QTest::addColumn<QString>("namn");
    QTest::newRow("log-in page") << "losen";
    QTest::newRow("order page") << "TSBEST";
    QTest::newRow("leave page") << "VisaTjl";
}

// The preview shows the text on screen, not the one stored, on the pages
// that have builders of their own too.
void TstIntranettext::testVisarTextenPaSkarmen()
{
    QFETCH(QString, namn);
    const QString s = StandardSprak();
    LaggTillText("DEFINFO", "T", s, "Ram", "<html><#INFODEL></html>");
    LaggTillText(HtmlNamn(namn), "T", s, "Sida", "LAGRAD");
    TfmHTMLTxt fm(namn);
    QCOMPARE(fm.meText->toPlainText(), "LAGRAD");
    fm.meText->setPlainText("PA_SKARMEN");
    Forhandsvisning visning;
    fm.bnTestaClick();
    QCOMPARE(visning.visad, 1);
    QVERIFY(visning.html.contains("PA_SKARMEN"));
    QVERIFY(!visning.html.contains("LAGRAD"));
    // Testing neither saves nor reloads: the editor still holds the screen text and stays marked
    // changed.
    QVERIFY(fm.Andrad);
    QCOMPARE(fm.meText->toPlainText(), "PA_SKARMEN");
}

void TstIntranettext::importLasesSomWindows1252()
{
    const QString fil = m_inst->katalog(kgExport) + "sida.txt";
    // Windows-1252 bytes: 0xE5 and 0x80 must come out as "å" and "€", and CRLF as a single
    // newline.
    SkrivBytes(fil, QByteArray("<p>R\xe5" "d</p>\r\n<p>\x80</p>"));
    TfmHTMLTxt fm{QString()};
    QString katalog;
    DialogSkript skript([&](QDialog &d) {
        auto *f = qobject_cast<QFileDialog *>(&d);
        if (!f) return int(QDialog::Rejected);
        katalog = f->directory().absolutePath();
        f->selectFile(fil);
        return int(QDialog::Accepted);
    });
    fm.bnImporteraClick();
    // The file dialog opens in the export folder of the installation.
    QCOMPARE(QDir(katalog), QDir(m_inst->katalog(kgExport)));
    QCOMPARE(fm.meText->toPlainText(), QString::fromUtf8("<p>Råd</p>\n<p>€</p>"));
    QVERIFY(fm.Andrad);
}

void TstIntranettext::annanStationSparadeEmellan()
{
    // Workstation 1 here; AnnanStationSparar runs as workstation 2.
    m_inst->sattArbetsstation(1);
    const QString s = StandardSprak();
    LaggTillText("LOSEN", "T", s, "Inloggning", "gammal");
    TfmHTMLTxt fm("LOSEN");
    fm.meText->setPlainText("min");
    QVERIFY(AnnanStationSparar({"LOSEN", "T", s, "Inloggning", "annans"}));
    MeddelandeLogg logg;
    // The same row changed since it was loaded, so the save is refused with HtmlRadAndrad. The
    // editor reloads the other station's text and clears its change mark.
    QVERIFY(!fm.UppDateraDB());
    QCOMPARE(Rutor(logg), QStringList{HtmlRadAndrad});
    QCOMPARE(TabellRader(tbHTML), QStringList{Rad("LOSEN", "T", s, "Inloggning", "annans")});
    QCOMPARE(fm.meText->toPlainText(), "annans");
    QVERIFY(!fm.Andrad);
    // Another row of the same text is no clash.
    QVERIFY(AnnanStationSparar({"LOSEN", "P", s, "Inloggning", "prod"}));
    fm.meText->setPlainText("min");
    // After the reload, only a change to this same name, version and language blocks a save, so
    // this one succeeds.
    QVERIFY(fm.UppDateraDB());
    QCOMPARE(TabellRader(tbHTML),
             (QStringList{Rad("LOSEN", "P", s, "Inloggning", "prod"), Rad("LOSEN", "T", s, "Inloggning", "min")}));
}

void TstIntranettext::annanStationTogNamnet()
{
    m_inst->sattArbetsstation(1);
    const QString s = StandardSprak();
    TfmHTMLTxt fm{QString()};
    Skriv(fm.edId, "nyhet");
    fm.meText->setPlainText("min");
    QVERIFY(AnnanStationSparar({"NYHET", "T", s, "Annans", "annans"}));
    MeddelandeLogg logg;
    // The other station stored the name first. The new text is refused with txFinnsRedan, the
    // other row stays, and the editor keeps "min".
    QVERIFY(!fm.UppDateraDB());
    QCOMPARE(Rutor(logg), QStringList{HamtaText(txFinnsRedan)});
    QCOMPARE(TabellRader(tbHTML), QStringList{Rad("NYHET", "T", s, "Annans", "annans")});
    QCOMPARE(fm.meText->toPlainText(), "min");
}

void TstIntranettext::listformularet()
{
    const QString s = StandardSprak();
    LaggTillText("AVSLUT", "T", s, "Slutet", "a");
    LaggTillText("LOSEN", "T", s, "Inloggning", "b");
    LaggTillText("WEB1", "T", s, "Mall", "c");
    TfmHTMLVal fm;
    QCOMPARE(fm.windowTitle(), HamtaText(1));
    // Row 0 of the grid holds the two headers, so data starts at row 1, where the current row
    // begins.
    QCOMPARE(fm.sgHTMLDoc->radCeller(0), (QStringList{HamtaText(122), HamtaText(245)}));
    // WEB1 is left out as in ListaHtmlTexter.
    QCOMPARE(Rader(fm.sgHTMLDoc), (QList<QStringList>{{"AVSLUT", "Slutet"}, {"LOSEN", "Inloggning"}}));
    QCOMPARE(fm.sgHTMLDoc->rad(), 1);

    DialogSkript skript([](QDialog &d) {
        if (auto *t = qobject_cast<TfmHTMLTxt *>(&d)) {
            // The name field is enabled only for a new text, so only bnNyClick gets a typed name;
            // both paths append "!" to the description and save.
            if (t->edId->isEnabled()) Skriv(t->edId, "bibliotek");
            t->edArende->setText(t->edArende->text() + "!");
            t->UppDateraDB();
        }
        return int(QDialog::Accepted);
    });
    fm.bnNyClick();
    // The new text starts with an empty description, so its row shows just "!", and the list is
    // sorted again with BIBLIOTEK in the middle.
    QCOMPARE(Kolumn(fm.sgHTMLDoc, 0), (QStringList{"AVSLUT", "BIBLIOTEK", "LOSEN"}));
    fm.sgHTMLDoc->markera(GridRadRect(3, 3, 0, 2));
    // The selection is the LOSEN row at grid row 3, so its description gains "!" and the current
    // row stays 3.
    fm.bnAndraClick();
    QCOMPARE(Kolumn(fm.sgHTMLDoc, 1), (QStringList{"Slutet", "!", "Inloggning!"}));
    QCOMPARE(fm.sgHTMLDoc->rad(), 3);
}

int main(int argc, char *argv[])
{
    // Set only in the child started by AnnanStationSparar: that process writes one row without a
    // GUI and exits.
    if (qEnvironmentVariableIsSet(Htmlstation)) {
        QCoreApplication app(argc, argv);
        // Fewer than five fields after the program name gives exit code 2, which
        // AnnanStationSparar reads as failure.
        if (argc < 6) return 2;
        LaddaInstallation();
        ComLok.ArbStation = qEnvironmentVariableIntValue(Htmlstation);
        // Two workstations are declared, with this process numbered from the environment, as
        // workstation 2.
        AntalArbStationer = 2;
        TPost post;
        for (int f = fHTML::Namn; f <= fHTML::HtmlText; ++f) post[f] = QString::fromUtf8(argv[f]);
        try {
            const QString nyckel = Nyckel(post[fHTML::Namn], post[fHTML::Version], post[fHTML::Sprak]);
            // The key is built from name, version and language. An existing row under the primary
            // index is overwritten; otherwise a new row is added.
            if (!SkrivOmPost(tbHTML, ixPrimar, nyckel, post)) LaggTillPost(tbHTML, post);
        } catch (const TabellFel &fel) {
            // A table error is printed and gives exit code 1, which AnnanStationSparar reads as
            // failure.
            std::fprintf(stderr, "%s\n", fel.what());
            return 1;
        }
        return 0;
    }
    // Without the variable, the normal test run starts with a full QApplication, since the forms
    // need widgets.
    QApplication app(argc, argv);
    TstIntranettext test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_intranettext.moc"

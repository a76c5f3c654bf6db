// The preview page: the frame's placeholders, which page each command
// builds and what it shows, "tt.html" as written, and the page as a real
// browser (Debian's chromium, headless) parses and shows it.

#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/templates/mallfalt.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"
#include "mail_intranet/tfmweblunavik.h"
#include "mail_intranet/webbsida.h"
#include "registers/extrafunktioner.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

namespace {

const QString Chromium = QStringLiteral("/usr/bin/chromium");
// Every chromium run starts with these flags. KorChromium uses them, and so does the xdg-open
// script in visaOppnarSidanIWebblasaren.
const QStringList ChromiumFlaggor{"--headless", "--no-sandbox", "--disable-background-networking", "--no-first-run"};
// A fixed day passed to every ByggWebbsida call, so the date-dependent parts of a page don't
// follow the clock.
const QDate Idag(2026, 6, 15);

// Stores a template text in tbHTML keyed by name, version and "S". With the default version "T"
// this is the key that Uppdrag's tasks and the Nyckel("DEFINFO", "T", "S") lookups use.
void Text(const QString &namn, const QString &text, const QString &version = "T")
{
    LaggTill(tbHTML, {namn, version, "S", "", text});
}

// Uses the same "T"/"S" pair as Text, so a built page picks up the texts the tests stored. Both
// the on-screen text and the template default to empty.
TWebbsidaUppdrag Uppdrag(const QString &sida, const QString &text = {}, const QString &mall = {})
{
    return TWebbsidaUppdrag{sida, "T", "S", text, mall};
}

// Runs chromium headless on `url` with its own throw-away profile; its
// standard output.
QByteArray KorChromium(const QStringList &flaggor, const QString &url)
{
    // The QTemporaryDir removes the profile when the function returns, so no run sees another
    // run's browser state.
    QTemporaryDir profil;
    QProcess p;
    p.start(Chromium, ChromiumFlaggor + QStringList{"--user-data-dir=" + profil.path()} + flaggor + QStringList{url});
    // Waits at most two minutes. On a timeout the process is killed and waited for again, so it
    // has exited before the profile directory is removed; the output read after that may be
    // partial.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
    }
    // Only standard output comes back, since QProcess keeps standard error on a separate channel.
    return p.readAllStandardOutput();
}

// Writes the page with SkrivWebbsida, has chromium print it to PDF without header or footer, and
// returns pdftotext's layout-preserving text read from its standard output ("-").
QString SomText(const QString &html)
{
    QTemporaryDir dir;
    const QString sida = dir.filePath("sida.html"), pdf = dir.filePath("sida.pdf");
    QString fel;
    // On a write failure the error text is returned in place of the page text, so the caller's
    // checks fail and QVERIFY2 prints the reason.
    if (!SkrivWebbsida(sida, html, &fel)) return fel;
    KorChromium({"--print-to-pdf=" + pdf, "--no-pdf-header-footer"}, QUrl::fromLocalFile(sida).toString());
    QProcess t;
    t.start("pdftotext", {"-layout", pdf, "-"});
    t.waitForFinished(60000);
    return QString::fromUtf8(t.readAllStandardOutput());
}

// Returns the DOM as chromium serialises it after parsing: lowercase tags, closed elements and
// re-escaped attributes. Tests can therefore check what the browser understood, not what was
// written.
QString SomDom(const QString &html)
{
    QTemporaryDir dir;
    const QString sida = dir.filePath("sida.html");
    QString fel;
    if (!SkrivWebbsida(sida, html, &fel)) return fel;
    return QString::fromUtf8(KorChromium({"--dump-dom"}, QUrl::fromLocalFile(sida).toString()));
}

}  // namespace

// Each test gets a fresh installation from init(). The fixtures stay outside the class: templates
// written with Text, tasks built with Uppdrag, and pages handed to chromium through SomDom and
// SomText.
class TstWebbsida : public QObject {
    Q_OBJECT

private slots:
    void init();
    void fyllning_data();
    void fyllning();
    void kommandon_data();
    void kommandon();
    void sidvardenBorjarTomma();
    void mallenPaSkarmenPaVarjeSida_data();
    void mallenPaSkarmenPaVarjeSida();
    void tjledigCiteradOchKodad();
    void filenSkrivsMedByteordningsmarke();
    void filSomInteKanSkrivas();
    void formularetFyllerMemoOchFil();
    void visaOppnarSidanIWebblasaren();
    void webblasarenTolkarSidan();
    void webblasarenVisarSidan();
    void webblasarenLaserEnkelciteratVarde();

private:
    std::unique_ptr<TestInstallation> m_inst;
};

// Resetting first destroys the previous installation before the next one is built, so two never
// exist at once.
void TstWebbsida::init()
{
    m_inst.reset();
    m_inst = std::make_unique<TestInstallation>();
    QVERIFY(m_inst->ok());
    KopplingTs[14] = fTsReg::F14;
    // A bare frame around <#INFODEL>, so a page built from it is the info part inside HTML and
    // BODY tags. AVSLUT is the text that kommandon expects to see appended after the on-screen
    // text for some commands.
    Text("DEFINFO", "<HTML><BODY><#INFODEL></BODY></HTML>");
    Text("AVSLUT", "<P>slut");
}

// Each row gives a frame and what FLSendSida makes of it with the hash in fyllning. For example,
// "[<#B>]" becomes "[(<#A>)]", and its <#A> then becomes x, giving "[(x)]".
void TstWebbsida::fyllning_data()
{
    QTest::addColumn<QString>("ram");
    QTest::addColumn<QString>("sida");
    QTest::newRow("a frame without placeholders is unchanged") << "<P>ingen" << "<P>ingen";
    QTest::newRow("a placeholder twice: both filled") << "<#A>-<#A>" << "x-x";
    QTest::newRow("a placeholder in a value is filled in turn") << "[<#B>]" << "[(x)]";
    // After the first unknown name nothing more is filled, so the second <#A> stays as written.
    QTest::newRow("an unknown name ends the filling there") << "<#A><#OKAND><#A>" << "x<#OKAND><#A>";
    QTest::newRow("<# without >: the rest stays") << "<#A> <#A" << "x <#A";
    // SJALV's own <#SJALV> comes out empty, giving "a<b>". P and Q behave the same way: the inner
    // <#P> comes out empty, so the cycle ends at "pq".
    QTest::newRow("a value holding its own placeholder ends") << "<#SJALV>!" << "a<b>!";
    QTest::newRow("two values holding each other end") << "<#P>" << "pq";
    QTest::newRow("an empty value") << "a<#TOM>b" << "ab";
}

void TstWebbsida::fyllning()
{
    QFETCH(QString, ram);
    QFETCH(QString, sida);
    const QHash<QString, QString> varden{{"A", "x"},        {"B", "(<#A>)"}, {"SJALV", "a<#SJALV><b>"},
                                         {"P", "p<#Q>"},    {"Q", "q<#P>"},  {"TOM", ""}};
    QCOMPARE(FLSendSida(ram, varden), sida);
}

// Columns: the command, the text written into the stored DEFINFO frame before building, and the
// expected page.
void TstWebbsida::kommandon_data()
{
    QTest::addColumn<QString>("sida");
    QTest::addColumn<QString>("ram");
    QTest::addColumn<QString>("infodel");
    // Named texts on screen stand in for the stored ones.
    QTest::newRow("\\LOSEN: the log-in text on screen, the person, no generic page")
        << "\\LOSEN" << "<#PERSONID>|<#PERSONNAMN>|<#INFODEL>" << "P1|Åsa &amp; Bo|på skärmen<P>slut";
    // With no journals seeded, <#TSLISTA> gives just "<BR>".
    QTest::newRow("\\TSBEST: the text on screen and the order form")
        << "\\TSBEST" << "<#INFODEL>|<#TSLISTA>" << "på skärmen<P>slut|<BR>";
    // <#TJLEDIG> is empty because kommandon unmaps slot 6 of KopplingPs.
    QTest::newRow("\\VISATJL: the text on screen")
        << "\\VISATJL" << "<#INFODEL>|<#TJLEDIG>" << "på skärmen<P>slut|";
    QTest::newRow("a named text goes in the stored frame") << "\\START" << "<#INFODEL>" << "på skärmen";
    // The stored frame is overwritten with "lagrad", yet the page is the on-screen text alone, so
    // for \DEFINFO no frame is applied.
    QTest::newRow("DEFINFO is the frame itself") << "\\DEFINFO" << "lagrad" << "på skärmen";
    // The expected link shows the e-mail address with its trailing spaces dropped, and its quote
    // and > encoded, so they can't close the HREF value.
    QTest::newRow("MENYRAM: a mail link in the frame on screen") << "\\MENYRAM" << "lagrad"
        << "<A HREF=\"mailto:bibl@x.se&quot;&gt;\">på skärmen";
    // The expected letter list: one link per letter A to Z, each followed by a space.
    QString bokstaver;
    for (char c = 'A'; c <= 'Z'; ++c)
        bokstaver += QStringLiteral("<A HREF=\"/lunavik/webluv.dll/lista?BB=%1\">%1</A> ").arg(QChar::fromLatin1(c));
    QTest::newRow("the module name and the letter list")
        << "\\START" << "<#MODULENAME>|<#BOKSTAVLISTA>|<#AMNE>|<#INFODEL>" << "webluv.dll|" + bokstaver + "||på skärmen";
}

void TstWebbsida::kommandon()
{
    QFETCH(QString, sida);
    QFETCH(QString, ram);
    QFETCH(QString, infodel);
    // P2 is added before P1; the \LOSEN row expects P1's id and the name with & encoded.
    LaggTill(Person{.PsId = "P2", .Namn = "Örjan"});
    LaggTill(Person{.PsId = "P1", .Namn = "Åsa & Bo"});
    // Stored texts that the expected pages never contain, showing that the on-screen text replaces
    // them.
    Text("LOSEN", "lagrad");
    Text("TSBEST", "lagrad");
    Text("VISATJL", "lagrad");
    // A quote, a > and trailing spaces, for the MENYRAM row to show encoding and trimming.
    ComGlo.EMail = "bibl@x.se\">  ";
    TPost p;
    QVERIFY(SokPost(tbHTML, ixPrimar, Nyckel("DEFINFO", "T", "S"), p));
    p[fHTML::HtmlText] = ram;
    SkrivOmPost(tbHTML, ixPrimar, Nyckel("DEFINFO", "T", "S"), p);
    KopplingPs[6] = 0;
    // Only MENYRAM's on-screen text holds <#INFODEL>, so the placeholder in that text is itself
    // filled with the mail link.
    const QString text = sida == u"\\MENYRAM" ? "<#INFODEL>på skärmen" : "på skärmen";
    QCOMPARE(ByggWebbsida(Uppdrag(sida, text), Idag), infodel);
}

// Builds three pages in a row. The values set for one page (the F6 value, the language list) must
// not show in the next, so the last page is "||".
void TstWebbsida::sidvardenBorjarTomma()
{
    KopplingPs[6] = fPsReg::F6;
    LaggTill(Person{.PsId = "P1", .Namn = "Åsa", .F6 = "20260701"});
    TPost p;
    QVERIFY(SokPost(tbHTML, ixPrimar, Nyckel("DEFINFO", "T", "S"), p));
    p[fHTML::HtmlText] = "<#TJLEDIG>|<#PERSONID>|<#SPRAK>";
    SkrivOmPost(tbHTML, ixPrimar, Nyckel("DEFINFO", "T", "S"), p);
    QVERIFY(ByggWebbsida(Uppdrag("\\VISATJL", "x"), Idag).contains("value=\"20260701\""));
    // The template "S Svenska" gives one option, value S, marked selected. TJLEDIG and PERSONID
    // are empty on this page.
    QVERIFY(ByggWebbsida(Uppdrag("VisaSprak", {}, "S Svenska"), Idag).endsWith("||<SELECT NAME=\"sprak\"><OPTION VALUE=\"S\" selected=\"selected\">Svenska</SELECT>"));
    QCOMPARE(ByggWebbsida(Uppdrag("\\START", "x"), Idag), "||");
}

void TstWebbsida::mallenPaSkarmenPaVarjeSida_data()
{
    QTest::addColumn<QString>("sida");
    QTest::addColumn<QString>("lagrad");
    QTest::newRow("title list") << "TsLista" << "WEB2";
    QTest::newRow("ordered journals") << "Bestallda" << "WEB4";
    QTest::newRow("arrivals") << "Ankomst" << "WEB99";
}

// Seeds one journal with a URL, an order, a day's arrival and an arrival row, so each of the three
// pages lists journal 1.
void TstWebbsida::mallenPaSkarmenPaVarjeSida()
{
    QFETCH(QString, sida);
    QFETCH(QString, lagrad);
    LaggTill(Tidskrift{.TsId = "1", .Titel = "Alfa", .F14 = "1"});
    LaggTill(Url{.Agare = "TS", .Id = "1", .Typ = "U", .Nr = "1", .Adress = "http://alfa.se"});
    LaggTill(Bestallning{.Id = "20260601-1", .Titel = "Alfa", .TsId = "1", .DatumFrom = "20260101", .DatumTom = "20261231"});
    LaggTill(DagAnkomst{.Datum = "20260615", .TsId = "1", .Typ = "H"});
    LaggTill(Ankomst{.TsId = "1", .RadNr = "1", .Ar = "2026", .Volym = "1", .Nummer = "1", .AnkDatum = "20260615",
                     .ExAnkomna = "1", .Status = "0"});
    // The stored text and the on-screen template have the same form, and the expected label tells
    // which of the two was used.
    Text(lagrad, "1 Lagrad");
    const QString byggd = ByggWebbsida(Uppdrag(sida, {}, "1 Skärmen"), Idag);
    QVERIFY2(byggd.contains("<A HREF=\"http://alfa.se\">Skärmen</A>"), qPrintable(byggd));
    // An on-screen template replaces the stored one completely, not line by line.
    QVERIFY(!byggd.contains("Lagrad"));
    // With no on-screen template the stored text is used.
    QVERIFY(ByggWebbsida(Uppdrag(sida), Idag).contains("<A HREF=\"http://alfa.se\">Lagrad</A>"));
}

void TstWebbsida::tjledigCiteradOchKodad()
{
    KopplingPs[6] = fPsReg::F6;
    // An F6 value holding a quote and an attribute, checking that it can't end the value attribute
    // early.
    LaggTill(Person{.PsId = "P1", .Namn = "Åsa", .F6 = "x\" onfocus=\"y"});
    TPost p;
    QVERIFY(SokPost(tbHTML, ixPrimar, Nyckel("DEFINFO", "T", "S"), p));
    p[fHTML::HtmlText] = "<#TJLEDIG>";
    SkrivOmPost(tbHTML, ixPrimar, Nyckel("DEFINFO", "T", "S"), p);
    // Inside the double-quoted value the quotes appear as &quot;, so the browser reads everything
    // as one value.
    QCOMPARE(ByggWebbsida(Uppdrag("\\VISATJL", "x"), Idag),
             "<INPUT TYPE=\"text\" NAME=\"tjledig\" SIZE=20 value=\"x&quot; onfocus=&quot;y\">");
    // With slot 6 unmapped, <#TJLEDIG> gives nothing, and a frame holding only it builds an empty
    // page.
    KopplingPs[6] = 0;
    QCOMPARE(ByggWebbsida(Uppdrag("\\VISATJL", "x"), Idag), QString());
}

void TstWebbsida::filenSkrivsMedByteordningsmarke()
{
    const QString fil = m_inst->katalog(kgLokala) + "tt.html";
    QCOMPARE(WebbsidansFil(), fil);
    // A longer file at the same path, so the comparison shows the file is truncated, not
    // overwritten in place.
    SkrivBytes(fil, QByteArray(5000, 'x'));
    QString fel;
    QVERIFY(SkrivWebbsida(fil, "<P>Åäö €", &fel));
    // UTF-8 with the byte order mark EF BB BF in front.
    QCOMPARE(LasBytes(fil), "\xEF\xBB\xBF" + QString("<P>Åäö €").toUtf8());
}

void TstWebbsida::filSomInteKanSkrivas()
{
    const QString fil = WebbsidansFil();
    // A directory at the file's path makes SkrivWebbsida fail.
    QVERIFY(QDir().mkpath(fil));  // a directory where the file should be
    // Collects the message boxes instead of showing them. Exactly one is expected, naming the
    // path.
    MeddelandeLogg logg;
    TfmWebLunavik fm(Uppdrag("\\START", "sidan"));
    QVERIFY(!fm.FormActivate());
    QCOMPARE(logg.rutor.size(), 1);
    QVERIFY2(logg.rutor[0].text.contains(fil), qPrintable(logg.rutor[0].text));
    // The Visa button stays disabled when the file couldn't be written, but the memo still shows
    // the page text.
    QVERIFY(!fm.bnVisa->isEnabled());
    QVERIFY(fm.meHTML->toPlainText().contains("sidan"));
}

void TstWebbsida::formularetFyllerMemoOchFil()
{
    int visade = 0;
    // The runner stands in for running each modal dialog. It accepts only if the memo shows the
    // text, and counts how many dialogs ran.
    SattDialogKorare([&](QDialog &d) {
        ++visade;
        auto *me = Hitta<QPlainTextEdit>(d, "meHTML");
        return me && me->toPlainText().contains("Hej Åsa") ? QDialog::Accepted : QDialog::Rejected;
    });
    VisaWebbsida(nullptr, Uppdrag("\\START", "Hej Åsa"));
    // Cleared at once, since this class has no cleanup that would reset the runner.
    SattDialogKorare({});
    QCOMPARE(visade, 1);
    // The file holds the init() frame with the on-screen text filled in.
    QCOMPARE(LasBytes(WebbsidansFil()), "\xEF\xBB\xBF" + QString("<HTML><BODY>Hej Åsa</BODY></HTML>").toUtf8());
}

void TstWebbsida::visaOppnarSidanIWebblasaren()
{
    if (!QFile::exists(Chromium)) QSKIP("chromium is not installed (Debian package chromium)");
    QTemporaryDir bin;
    const QString ut = bin.filePath("dom.html"), argument = bin.filePath("argument.txt");
    // A stand-in for xdg-open, first on PATH, that hands the URL to chromium.
    const QString skript = bin.filePath("xdg-open");
    // Writes its argument count and first argument on separate lines. It dumps the DOM to a .tmp
    // file and renames it afterwards, so the file being waited for appears only when complete.
    SkrivBytes(skript, QStringLiteral("#!/bin/sh\n"
                                      "printf '%s\\n' \"$#\" \"$1\" > '%1'\n"
                                      "profil=$(mktemp -d)\n"
                                      "%2 %3 --user-data-dir=\"$profil\" --dump-dom \"$1\" > '%4.tmp' 2>/dev/null\n"
                                      "mv '%4.tmp' '%4'\n"
                                      "rm -rf \"$profil\"\n")
                           .arg(argument, Chromium, ChromiumFlaggor.join(u' '), ut)
                           .toUtf8());
    // The owner execute bit is needed for the script to run when found on PATH.
    QFile::setPermissions(skript, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // Putting the script's directory first means it is found before any installed xdg-open.
    qputenv("PATH", bin.path().toUtf8() + ':' + path);
    TfmWebLunavik fm(Uppdrag("\\START", "Välkommen till Lunavik"));
    QVERIFY(fm.FormActivate());
    MeddelandeLogg logg;
    Klicka(fm, "bnVisa");
    // Restored right after the click; the script only needs PATH while it is being looked up.
    qputenv("PATH", path);
    // The script runs detached from the test, so the test polls for its output for up to two
    // minutes.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ut), 120000);
    QCOMPARE(logg.rutor.size(), 0);
    // mid(0, 2) keeps the count line and the first argument, dropping the empty piece after the
    // final newline. Exactly one argument is expected: the file URL of the page file.
    QCOMPARE(QString::fromUtf8(LasBytes(argument)).split(u'\n').mid(0, 2),
             (QStringList{"1", QUrl::fromLocalFile(WebbsidansFil()).toString()}));
    QVERIFY(QString::fromUtf8(LasBytes(ut)).contains("<body>Välkommen till Lunavik</body>"));
}

void TstWebbsida::webblasarenTolkarSidan()
{
    if (!QFile::exists(Chromium)) QSKIP("chromium is not installed (Debian package chromium)");
    // A title holding markup characters, and a URL holding quotes and &, to check how the browser
    // parses the escaped output.
    LaggTill(Tidskrift{.TsId = "1", .Titel = "A<b>&\"x\" Öl", .F14 = "1"});
    LaggTill(Tidskrift{.TsId = "2", .Titel = "Acta", .F14 = "1"});
    LaggTill(Url{.Agare = "TS", .Id = "1", .Typ = "U", .Nr = "1", .Adress = "http://a.se/?q=\"x\"&r=1"});
    Text("TSLIST", "<H1>Tidskrifter</H1>");
    const QString sida = ByggWebbsida(Uppdrag("TsLista", {}, "1 Web"), Idag);
    const QString dom = SomDom(sida);
    QVERIFY2(dom.contains("<h1>Tidskrifter</h1>"), qPrintable(dom));
    // Two journal links and one web address, no element from the title.
    QCOMPARE(dom.count("<a "), 3);
    QVERIFY(!dom.contains("<b>"));
    // Both serialisations of the quotes in the HREF are accepted.
    QVERIFY(dom.contains("<a href=\"http://a.se/?q=%22x%22&amp;r=1\">Web</a>") ||
            dom.contains("<a href=\"http://a.se/?q=&quot;x&quot;&amp;r=1\">Web</a>"));
    QVERIFY(dom.contains("<a href=\"/lunavik/webluv.dll/tsenstaka?IdNr=1\">A&lt;b&gt;&amp;\"x\" Öl</a>"));

    Text("SPRAK", "<#SPRAK>");
    // Two languages; the test accepts either one marked selected, as long as both become options
    // of one select.
    const QString sprak = SomDom(ByggWebbsida(Uppdrag("VisaSprak", {}, "S Svenska\nE English"), Idag));
    QVERIFY2(sprak.contains("<select name=\"sprak\"><option value=\"S\">Svenska</option>"
                            "<option value=\"E\" selected=\"selected\">English</option></select>") ||
                 sprak.contains("<select name=\"sprak\"><option value=\"S\" selected=\"selected\">Svenska</option>"),
             qPrintable(sprak));
}

void TstWebbsida::webblasarenVisarSidan()
{
    if (!QFile::exists(Chromium)) QSKIP("chromium is not installed (Debian package chromium)");
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext is not installed (poppler-utils)");
    LaggTill(Tidskrift{.TsId = "1", .Titel = "Q&A <News> \"x\"", .F14 = "1"});
    LaggTill(Tidskrift{.TsId = "2", .Titel = "Årsbok för Ölands hembygd", .F14 = "1"});
    LaggTill(DagAnkomst{.Datum = "20260615", .TsId = "1", .Typ = "H"});
    LaggTill(DagAnkomst{.Datum = "20260614", .TsId = "2", .Typ = "H"});
    LaggTill(Ankomst{.TsId = "1", .RadNr = "1", .Ar = "2026", .Volym = "3", .Nummer = "7", .AnkDatum = "20260615",
                     .ExAnkomna = "1", .Status = "0"});
    LaggTill(Ankomst{.TsId = "2", .RadNr = "1", .Ar = "2026", .Volym = "1", .Nummer = "2", .AnkDatum = "20260614",
                     .ExAnkomna = "1", .Status = "0"});
    SparaVillkor({TVillkor{"TSLI", 0, 1, "", false, 5}});
    Text("ANKOMRUB", "Ankomna");
    Text("ANKOM", "<B>Nya nummer</B>");
    // The text as a printed page shows it, so tags in the output must not appear literally.
    const QString text = SomText(ByggWebbsida(Uppdrag("Ankomst", {}, "7 [x]"), QDate(2026, 6, 15)));
    QVERIFY2(text.contains("Nya nummer"), qPrintable(text));
    QVERIFY(!text.contains("<B>"));
    // The later day's heading comes first, and the second journal is listed under the earlier day,
    // after that heading.
    const qsizetype idag = text.indexOf("Ankomna 2026-06-15"), igar = text.indexOf("Ankomna 2026-06-14");
    QVERIFY(idag >= 0 && idag < igar);
    // The "[x]" from the template comes before the title, which keeps its &, < > and quotes as
    // plain text, followed by " -- year/volume:number".
    const QRegularExpression q("\\[x\\] Q&A <News> \"x\" -- 2026/3:7");
    QVERIFY2(q.match(text).hasMatch(), qPrintable(text));
    QVERIFY(text.indexOf("Årsbok för Ölands hembygd -- 2026/1:2") > igar);
}

// A title with an apostrophe in a value the template quotes with
// apostrophes: the browser reads the whole title as the value.
void TstWebbsida::webblasarenLaserEnkelciteratVarde()
{
    if (!QFile::exists(Chromium)) QSKIP("chromium is not installed (Debian package chromium)");
    LaggTill(Tidskrift{.TsId = "1", .Titel = "Kid's Corner", .F14 = "1"});
    const TRegistergrupp g = LasRegistergrupp(tbTsReg);
    // The code is "TS." followed by the title field's group name padded to 20, cut to KodBredd and
    // trimmed on the right. In the template it is wrapped in brackets with ten trailing spaces,
    // inside an apostrophe-quoted value.
    const QString kod = TrimHoger(("TS." + VansterJustera(g.Namn.value(g.Falt.indexOf(fTsReg::Titel)), 20, u' ')).left(KodBredd));
    const QString sida = ByggWebbsida(Uppdrag("TsEnsam", {}, "<INPUT VALUE='[" + kod + QString(10, u' ') + "]'>"), Idag);
    const QString dom = SomDom(sida);
    QVERIFY2(dom.contains(QRegularExpression("<input value=\"Kid's Corner *\">")), qPrintable(dom));
    // An attribute named corner would show that the apostrophe in "Kid's" had ended the value.
    QVERIFY(!dom.contains("corner="));
}

QTEST_MAIN(TstWebbsida)
#include "tst_webbsida.moc"

/*
 * Tests of the message boxes and of the program's numbered texts. Most tests put a MeddelandeLogg
 * in place, which collects each box as text, title and flags and answers with a scripted button.
 * One test lets a real QMessageBox open and closes it from a polling timer. The other tests check
 * HamtaText against the factory texts, the record layout of texters.dat, the named text constants,
 * and that a changed TEXTER row is seen. Every test first builds a TestInstallation.
 */
#include "core/data/dbanrop.h"
#include "core/formkit/meddelandebox.h"
#include "core/settings/installation.h"
#include "core/settings/installningar.h"
#include "core/toolbox/ansi.h"
#include "tests/fixtures/testinstallation.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <sqlite3.h>

class TestTexter : public QObject {
    Q_OBJECT
private slots:
    void meddelandetyper_data();
    void meddelandetyper();
    void visadRutaUtanInledandeBlank_data();
    void visadRutaUtanInledandeBlank();
    void langTextKapas();
    void deladeRutor_data();
    void deladeRutor();
    void saknadTextArTom();
    void fabrikstexterFinnsIFilOchTabell();
    void namngivnaTexter_data();
    void namngivnaTexter();
    void andradTextSyns_data();
    void andradTextSyns();
};

void TestTexter::meddelandetyper_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<int>("knappar");
    QTest::addColumn<int>("titeltext");
    QTest::addColumn<int>("ikon");
    // The third column is the number of the title text looked up with HamtaText. A plain box has
    // neither title text nor icon, hence the two zeros.
    QTest::newRow("warning") << int(mtVarning) << int(MB_OK) << 509 << int(MB_ICONEXCLAMATION);
    QTest::newRow("error") << int(mtFel) << int(MB_OK) << 510 << int(MB_ICONSTOP);
    QTest::newRow("information") << int(mtInformation) << int(MB_OK) << 516 << int(MB_ICONINFORMATION);
    QTest::newRow("question yes/no") << int(mtFraga) << int(MB_YESNO) << 517 << int(MB_ICONQUESTION);
    QTest::newRow("question yes/no/cancel") << int(mtFraga) << int(MB_YESNOCANCEL) << 517 << int(MB_ICONQUESTION);
    QTest::newRow("plain") << int(mtVanlig) << int(MB_OK) << 0 << 0;
}

void TestTexter::meddelandetyper()
{
    QFETCH(int, typ);
    QFETCH(int, knappar);
    QFETCH(int, titeltext);
    QFETCH(int, ikon);
    TestInstallation inst;
    QVERIFY(inst.ok());
    // The log answers ID_YES to the box. Meddelande returning ID_YES shows that the answer passes
    // back to the caller.
    MeddelandeLogg logg({ID_YES});
    QCOMPARE(Meddelande("Hej", typ, knappar), ID_YES);
    QCOMPARE(logg.rutor.size(), 1);
    const Meddelanderuta &r = logg.rutor[0];
    // In the log, both text and title carry one leading blank.
    QCOMPARE(r.text, QString(" Hej"));
    // Title is a blank plus HamtaText(titeltext), e.g. " " + HamtaText(509) for a warning, or a
    // lone blank for a plain box.
    QCOMPARE(r.titel, titeltext ? ' ' + HamtaText(titeltext) : QString(" "));
    // Every typed box must have a non-empty title text.
    QVERIFY(r.titel.size() > 1 || typ == mtVanlig);
    // Flags are icon plus buttons, e.g. MB_ICONQUESTION + MB_YESNOCANCEL for the last question
    // row.
    QCOMPARE(r.flaggor, ikon + knappar);
}

void TestTexter::visadRutaUtanInledandeBlank_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<int>("knappar");
    QTest::addColumn<int>("titeltext");
    QTest::newRow("warning") << int(mtVarning) << int(MB_OK) << 509;
    QTest::newRow("error") << int(mtFel) << int(MB_OK) << 510;
    QTest::newRow("information") << int(mtInformation) << int(MB_OK) << 516;
    QTest::newRow("question") << int(mtFraga) << int(MB_YESNO) << 517;
    QTest::newRow("plain") << int(mtVanlig) << int(MB_OK) << 0;
}

// The box on screen shows its title and text as written, from their first letter.
void TestTexter::visadRutaUtanInledandeBlank()
{
    QFETCH(int, typ);
    QFETCH(int, knappar);
    QFETCH(int, titeltext);
    TestInstallation inst;
    QVERIFY(inst.ok());
    // From here, Meddelande opens a real QMessageBox instead of writing to a log.
    InstalleraMeddelandebox();
    QString titel, text;
    QTimer titta;
    // Meddelande blocks inside the modal box, so only this 10 ms timer can see it. Ticks before
    // the box appears find no modal widget and return. The first hit stops the timer, so the box
    // is read and closed once.
    connect(&titta, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) return;
        titta.stop();
        titel = box->windowTitle();
        text = box->text();
        // Question boxes have no Ok button, so they are closed with No.
        box->done(knappar == MB_OK ? QMessageBox::Ok : QMessageBox::No);
    });
    titta.start(10);
    Meddelande(HamtaText(txFelaktigtVarde), typ, knappar);
    // The message displayer is reset with an empty value after the box has closed.
    SattMeddelandeVisare({});
    QCOMPARE(text, HamtaText(txFelaktigtVarde));
    // On screen there is no leading blank, and a plain box has an empty title.
    QCOMPARE(titel, titeltext ? HamtaText(titeltext) : QString());
}

void TestTexter::langTextKapas()
{
    TestInstallation inst;
    MeddelandeLogg logg;
    Meddelande(QString(100, 'x'), mtInformation, MB_OK);
    // 100 characters are cut to 78, which gives 79 characters with the leading blank.
    QCOMPARE(logg.rutor[0].text, ' ' + QString(78, 'x'));
}

void TestTexter::deladeRutor_data()
{
    QTest::addColumn<QString>("rutin");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("titeltext");
    QTest::addColumn<int>("ikon");
    // This path makes the file-error text far longer than 78 characters, and the row expects it
    // uncut.
    const QString katalog = "/en/mycket/lang/sokvag/till/lunavik/data/globala/filer/som/inte/far/plats/";
    QTest::newRow("a file that cannot be read")
        << "las" << "I/O-fel: kan inte läsa comglo.dat" << 510 << int(MB_ICONSTOP);
    QTest::newRow("a file that cannot be written")
        << "skriv" << "I/O-fel: kan inte skriva comglo.dat" << 510 << int(MB_ICONSTOP);
    QTest::newRow("the reason after the file")
        << "las, tillagg" << "I/O-fel: kan inte läsa comlok.dat, arbetsstation 100 är inte 0..99" << 510
        << int(MB_ICONSTOP);
    QTest::newRow("what is wrong in a file, shown whole")
        << "i fil" << "I/O-fel i small.dat: filen saknas i " + katalog << 510 << int(MB_ICONSTOP);
    QTest::newRow("a function not there yet")
        << "ej tillganglig" << "Den här funktionen är inte tillgänglig ännu." << 516 << int(MB_ICONINFORMATION);
    QTest::newRow("something else not there yet")
        << "ej tillganglig, text" << "Reklamationsbrev är inte tillgängliga ännu." << 516 << int(MB_ICONINFORMATION);
}

// The boxes that several units show pass through one routine each, worded
// alike wherever they come from.
void TestTexter::deladeRutor()
{
    QFETCH(QString, rutin);
    QFETCH(QString, text);
    QFETCH(int, titeltext);
    QFETCH(int, ikon);
    TestInstallation inst;
    MeddelandeLogg logg;
    if (rutin == "las") VisaIOFel(lsLas, "comglo.dat");
    else if (rutin == "skriv") VisaIOFel(lsSkriv, "comglo.dat");
    else if (rutin == "las, tillagg") VisaIOFel(lsLas, "comlok.dat", "arbetsstation 100 är inte 0..99");
    else if (rutin == "i fil") VisaFilfel("small.dat", text.mid(text.indexOf(": ") + 2));
    else if (rutin == "ej tillganglig") VisaEjTillganglig();
    else VisaEjTillganglig(text);
    // Each shared routine must show exactly one box.
    QCOMPARE(logg.rutor.size(), 1);
    QCOMPARE(logg.rutor[0].text, ' ' + text);
    QCOMPARE(logg.rutor[0].titel, ' ' + HamtaText(titeltext));
    // Every shared box has only an OK button, with the icon that matches its title.
    QCOMPARE(logg.rutor[0].flaggor, ikon + MB_OK);
}

void TestTexter::saknadTextArTom()
{
    TestInstallation inst;
    QCOMPARE(HamtaText(509), QString("Varning"));
    // Unknown or negative numbers give an empty string, not an error.
    QCOMPARE(HamtaText(99999), QString());
    QCOMPARE(HamtaText(-1), QString());
}

void TestTexter::fabrikstexterFinnsIFilOchTabell()
{
    TestInstallation inst;
    // texters.dat: record n - 1 holds text n as a length byte and 80 positions.
    FastPost p(81);
    // Record 516 holds text 517, because record n - 1 holds text n.
    QVERIFY(LasFastPost(inst.katalog(kgLokala) + "texters.dat", 516, p));
    QCOMPARE(p.text(0, 80), HamtaText(517));
    QFile f(inst.katalog(kgLokala) + "texters.dat");
    // The file holds exactly texts 1 to 709: 709 * 81 = 57429 bytes.
    QCOMPARE(f.size(), qint64(709 * 81));
    for (const auto &[nr, text] : FabriksTexter()) {
        QCOMPARE(HamtaText(nr), text);
        // Only numbers below 710 live in texters.dat and so must fit its 80 positions; higher
        // factory texts are exempt.
        if (nr < 710) QVERIFY2(text.size() <= 80, qPrintable(QString::number(nr)));
        // Converting each text to ANSI and back must give it unchanged.
        QCOMPARE(FranAnsi(TillAnsi(text)), text);
    }
}

void TestTexter::namngivnaTexter_data()
{
    QTest::addColumn<int>("nummer");
    QTest::addColumn<QString>("text");
    QTest::newRow("save changes?") << int(txSparaAndringar) << QString("Vill du spara ändringarna?");
    QTest::newRow("already registered") << int(txRedanRegistrerad) << QString("Uppgiften är redan registrerad.");
    QTest::newRow("wrong value") << int(txFelaktigtVarde) << QString("Felaktigt värde.");
    QTest::newRow("does not exist") << int(txFinnsInte) << QString("Finns inte");
    QTest::newRow("already exists") << int(txFinnsRedan) << QString("Finns redan.");
    QTest::newRow("delete the record?") << int(txTaBortPosten) << QString("Vill du ta bort posten?");
    QTest::newRow("cancel?") << int(txVillAvbryta) << QString("Vill du avbryta?");
    QTest::newRow("data missing") << int(txUppgiftSaknas) << QString("Uppgift saknas");
    QTest::newRow("no printer") << int(txIngenSkrivare) << QString("Ingen skrivare är installerad.");
    QTest::newRow("no mail server") << int(txKanEjAnslutaEpost) << QString("Kunde inte ansluta till e-postservern.");
    QTest::newRow("messages sent") << int(txSkickadeMeddelanden) << QString("Skickade meddelanden:");
    QTest::newRow("warning title") << int(txVarning) << QString("Varning");
    QTest::newRow("error title") << int(txFel) << QString("Fel");
    QTest::newRow("information title") << int(txInformation) << QString("Information");
    QTest::newRow("question title") << int(txFraga) << QString("Fråga");
    QTest::newRow("language code") << int(txSprakkod) << QString("S");
    QTest::newRow("show") << int(txVisa) << QString("Visa");
    QTest::newRow("table of contents") << int(txInnehallsforteckning) << QString("Innehållsförteckning");
    QTest::newRow("title") << int(txTitel) << QString("Titel");
    QTest::newRow("title label") << int(txTitelEtikett) << QString("Titel:");
    QTest::newRow("id label") << int(txIdNrEtikett) << QString("Id-nr:");
    QTest::newRow("direct copies") << int(txDirektexemplar) << QString("Direktexemplar");
    QTest::newRow("readers and cost") << int(txLasareKostnad) << QString("Läsare   Kostnad");
    QTest::newRow("sum") << int(txSumma) << QString("Summa");
    QTest::newRow("number") << int(txNummer) << QString("Nummer");
    QTest::newRow("supplier") << int(txLeverantor) << QString("Leverantör");
    QTest::newRow("by e-mail") << int(txViaEpost) << QString("via e-post.");
    QTest::newRow("printing of") << int(txUtskriftAv) << QString("Utskrift av");
    QTest::newRow("preliminary claims") << int(txPrelReklamationer) << QString("Preliminära reklamationer");
    QTest::newRow("edit template") << int(txRedigeraMall) << QString("Redigera mall:");
    QTest::newRow("template") << int(txMall) << QString("Mall");
    QTest::newRow("printer") << int(txSkrivare) << QString("Skrivare");
    QTest::newRow("claim") << int(txKrav) << QString("Krav");
    QTest::newRow("loan date") << int(txLanedatum) << QString("Lånedatum");
    QTest::newRow("subjects") << int(txAmnen) << QString("Ämnen");
    QTest::newRow("state claimed") << int(txStatusRekl) << QString("Rekl");
    QTest::newRow("state ceased") << int(txStatusUtgar) << QString("Utgår");
    QTest::newRow("list heading") << int(txListrubrik) << QString("Lista");
    QTest::newRow("list column") << int(txListKolumn) << QString("Lista");
    QTest::newRow("return heading") << int(txReturRubrik) << QString("Retur");
    QTest::newRow("return line") << int(txReturrad) << QString("Retur");
}

// A named text reads the factory wording it is named for.
void TestTexter::namngivnaTexter()
{
    QFETCH(int, nummer);
    QFETCH(QString, text);
    QString fabrik;
    // This is a linear search of the factory list. If the number is missing, fabrik stays empty
    // and the comparison fails.
    for (const auto &[nr, ord] : FabriksTexter())
        if (nr == nummer) fabrik = ord;
    QCOMPARE(fabrik, text);
}

void TestTexter::andradTextSyns_data()
{
    QTest::addColumn<QString>("hur");
    QTest::newRow("the program's own edit") << "skriv";
    QTest::newRow("the program's own delete") << "tabort";
    QTest::newRow("another workstation's edit") << "annan";
}

void TestTexter::andradTextSyns()
{
    QFETCH(QString, hur);
    TestInstallation inst;
    QVERIFY(inst.ok());
    const QString fore = HamtaText(510);
    QVERIFY(!fore.isEmpty());
    TPost p;
    // The record sets only TextNr and TextNamn, with the key given as text.
    p[fTexter::TextNr] = "510";
    p[fTexter::TextNamn] = "Nytt fel";
    if (hur == "skriv") {
        // The existing row 510 is rewritten through the program's own call.
        QVERIFY(SkrivOmPost(tbTexter, ixPrimar, "510", p));
    } else if (hur == "tabort") {
        // Deleting by key "510" must remove exactly one row.
        QCOMPARE(TaBortPoster(tbTexter, ixPrimar, "510"), 1);
    } else {
        sqlite3 *db = nullptr;
        // TEXTER.DB is opened directly with SQLite, outside the program's calls, as another
        // workstation's write would arrive.
        QCOMPARE(sqlite3_open_v2((HamtaKatalog(kgGlobala) + "TEXTER.DB").toUtf8().constData(), &db,
                                 SQLITE_OPEN_READWRITE, nullptr),
                 SQLITE_OK);
        // SQLite refuses any statement that needs a collation it does not know. SVENSKA is
        // registered with the program's comparison so the UPDATE can run.
        sqlite3_create_collation(db, "SVENSKA", SQLITE_UTF8, nullptr, JamforNamnUtf8);
        QCOMPARE(sqlite3_exec(db, "UPDATE TEXTER SET TextNamn = 'Nytt fel' WHERE TextNr = 510", nullptr, nullptr,
                              nullptr),
                 SQLITE_OK);
        sqlite3_close(db);
        // Kept texts are checked against the file now and then, not at every call.
        QTRY_COMPARE_WITH_TIMEOUT(HamtaText(510), QString("Nytt fel"), 10000);
    }
    // After a delete, text 510 reads empty; after either kind of edit, it reads the new wording.
    QCOMPARE(HamtaText(510), hur == "tabort" ? QString() : QString("Nytt fel"));
    // Changing or removing 510 leaves the neighbouring text 509 in place.
    QCOMPARE(HamtaText(509).isEmpty(), false);
}

QTEST_MAIN(TestTexter)
#include "tst_texter.moc"

/*
 * Tests of the text editor: TfmVisaTxt lists the texts, with a search field and a navigator, and
 * TfmRegTxt edits one number with its factory wording shown beside it. Helpers read the TEXTER
 * table as a number-to-text map and compute expected results from it. Two-workstation cases run a
 * second workstation through the fixtures, or through this same executable: when Textstation is
 * set, main skips the tests, adds the requested texts and exits. Dialogs opened from the list run
 * through a dialog runner that a test sets, and each test clears it again afterwards.
 */
#include "core/data/dbanrop.h"
#include "core/data/tabellmotor.h"
#include "core/formkit/formstil.h"
#include "core/settings/globaler.h"
#include "core/settings/installation.h"
#include "core/settings/installningar.h"
#include "core/settings/textredigering.h"
#include "core/forms/tfmregtxt.h"
#include "core/forms/tfmvisatxt.h"
#include "core/toolbox/funkts_u.h"
#include "tests/fixtures/annanstation.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/testinstallation.h"

#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QtTest>

namespace {

// Set in the environment of a second workstation that this executable
// becomes: how many texts it adds.
const char *const Textstation = "TST_TEXTREDIGERARE_STATION";
// "1" when the two take turns through the lock files as workstations 1 and 2.
const char *const MedSparrfiler = "TST_TEXTREDIGERARE_SPARR";

// Each table row is read as "number|text" and split at the first '|', so a '|' inside the text
// stays in the text.
QMap<int, QString> Texttabell()
{
    QMap<int, QString> texter;
    for (const QString &rad : TabellRader(tbTexter)) {
        const int delning = rad.indexOf('|');
        texter.insert(rad.left(delning).toInt(), rad.mid(delning + 1));
    }
    return texter;
}

// The first text at or after `sok` in the Swedish order, by a walk of them all.
int ForstaIOrdning(const QString &sok)
{
    // basta stays 0 when no text sorts at or after sok, and callers treat 0 as not found.
    int basta = 0;
    QString bastaText;
    const QMap<int, QString> texter = Texttabell();
    for (auto it = texter.begin(); it != texter.end(); ++it) {
        // Texts that sort before sok are skipped.
        if (JamforNamn(it.value(), sok) < 0) continue;
        // Only a strictly smaller text replaces the best one. Since the map walks numbers upward,
        // the lowest number wins among equal texts.
        if (basta == 0 || JamforNamn(it.value(), bastaText) < 0) {
            basta = it.key();
            bastaText = it.value();
        }
    }
    return basta;
}

int HogstaFabriksnummer()
{
    int hogsta = 0;
    for (const auto &[nr, text] : FabriksTexter())
        if (nr < FabriksTextGrans) hogsta = std::max(hogsta, nr);
    return hogsta;
}

QString Fabriksord(int nr)
{
    // Returns an empty string when nr has no factory text.
    for (const auto &[n, text] : FabriksTexter())
        if (n == nr) return text;
    return {};
}

void SattIn(int nr, const QString &text)
{
    LaggTill(tbTexter, {QString::number(nr), text});
}

}  // namespace

class TestTextredigerare : public QObject {
    Q_OBJECT
private slots:
    void sok_data();
    void sok();
    void fabrikstext_data();
    void fabrikstext();
    void fabriksfilenSaknasEllerArKort_data();
    void fabriksfilenSaknasEllerArKort();
    void andraText();
    void andraTextPaTvaStationer_data();
    void andraTextPaTvaStationer();
    void andraTextSparatForstHar();
    void nyTextFarHogstaPlusEtt();
    void nyTextTarNastaLedigaVidKrock();
    void tvaStationerLaggerTillSamtidigt_data();
    void tvaStationerLaggerTillSamtidigt();
    void navigatorOchDubbelklick();
};

void TestTextredigerare::sok_data()
{
    QTest::addColumn<QString>("sok");
    QTest::newRow("a number goes by number") << "77";
    QTest::newRow("a number between two texts") << "5003";
    QTest::newRow("a word goes by the Swedish order") << "Spara";
    QTest::newRow("lower case finds the same") << "spara";
    QTest::newRow("past Z come Å, Ä and Ö") << "Zzz";
    QTest::newRow("Ä after Å") << QString::fromUtf8("Åzz");
    QTest::newRow("a quote is only a character") << "O'Brien";
}

void TestTextredigerare::sok()
{
    QFETCH(QString, sok);
    TestInstallation inst;
    QVERIFY(inst.ok());
    // Texts starting with Ä, Å and Ö are added at 5002, 5004 and 5006. This puts a gap at 5003 and
    // gives the search letters past Z.
    SattIn(5002, QString::fromUtf8("Äpple"));
    SattIn(5004, QString::fromUtf8("Åra"));
    SattIn(5006, QString::fromUtf8("Öga"));
    MeddelandeLogg logg;
    TfmVisaTxt fm;
    fm.show();
    // The list opens on text 1.
    QCOMPARE(fm.ValtNummer(), 1);
    Skriv(fm.edSok, sok);
    bool tal = false;
    const int nr = sok.toInt(&tal);
    // A number selects that text, or the next stored one, so 5003 gives 5004. A word must match
    // ForstaIOrdning.
    const int vantat = tal ? (nr == 5003 ? 5004 : nr) : ForstaIOrdning(sok);
    QVERIFY(vantat > 0);
    QCOMPARE(fm.ValtNummer(), vantat);
    // Past Z the Swedish order has Å, then Ä, then Ö.
    const QString funnen = HamtaText(fm.ValtNummer());
    if (sok == "Zzz") QVERIFY2(funnen.startsWith(QString::fromUtf8("Å")), qPrintable(funnen));
    if (sok == QString::fromUtf8("Åzz")) QVERIFY2(funnen.startsWith(QString::fromUtf8("Ä")), qPrintable(funnen));
    // No search, including one containing a quote, may show a box.
    QVERIFY(logg.rutor.isEmpty());
}

void TestTextredigerare::fabrikstext_data()
{
    QTest::addColumn<int>("nr");
    QTest::addColumn<bool>("harFabrikstext");
    QTest::newRow("the first factory number") << 1 << true;
    // FabriksTextGrans is the first number without a factory text, so the row before it is the
    // last factory number.
    QTest::newRow("the last factory number") << FabriksTextGrans - 1 << true;
    QTest::newRow("the first after the factory texts") << FabriksTextGrans << false;
}

void TestTextredigerare::fabrikstext()
{
    QFETCH(int, nr);
    QFETCH(bool, harFabrikstext);
    TestInstallation inst;
    QVERIFY(inst.ok());
    QString text;
    // Numbers without a stored text get one, so the dialog opens on an existing row.
    if (!LasText(nr, text)) SattIn(nr, "Egen text");
    MeddelandeLogg logg;
    TfmRegTxt fm;
    // The tag tells the dialog which number to edit; -1 opens a new text.
    SattTag(&fm, nr);
    fm.show();
    QCOMPARE(fm.lbNr->text(), QString::number(nr));
    QVERIFY(fm.edOrgText->isReadOnly());
    // Past the factory range, the read-only factory field is empty.
    QCOMPARE(fm.edOrgText->text(), harFabrikstext ? Fabriksord(nr) : QString());
    if (harFabrikstext) QVERIFY(!fm.edOrgText->text().isEmpty());
    QVERIFY(LasText(nr, text));
    QCOMPARE(fm.edTextNamn->text(), text);
    QVERIFY(logg.rutor.isEmpty());
}

void TestTextredigerare::fabriksfilenSaknasEllerArKort_data()
{
    QTest::addColumn<int>("poster");  // whole records left in "texters.dat"; -1 removes it
    QTest::addColumn<int>("rest");    // bytes of the next record left after them
    QTest::addColumn<int>("nr");
    QTest::addColumn<bool>("harFabrikstext");
    QTest::newRow("missing file") << -1 << 0 << 1 << false;
    QTest::newRow("short file, a number it holds") << 100 << 0 << 100 << true;
    QTest::newRow("short file, a number past its end") << 100 << 0 << 101 << false;
    QTest::newRow("a record cut in the middle") << 100 << 40 << 101 << false;
}

void TestTextredigerare::fabriksfilenSaknasEllerArKort()
{
    QFETCH(int, poster);
    QFETCH(int, rest);
    QFETCH(int, nr);
    QFETCH(bool, harFabrikstext);
    TestInstallation inst;
    QVERIFY(inst.ok());
    QFile fil(inst.katalog(kgLokala) + "texters.dat");
    if (poster < 0) {
        QVERIFY(fil.remove());
    } else {
        // Cuts the file to whole records plus rest bytes. With 100 records, text 100 (record 99)
        // is still held and text 101 is not, even when 40 bytes of its record remain.
        QVERIFY(fil.resize(qint64(poster) * FabriksTextPost + rest));
    }
    MeddelandeLogg logg;
    TfmRegTxt fm;
    SattTag(&fm, nr);
    fm.show();
    QCOMPARE(fm.edOrgText->text().isEmpty(), !harFabrikstext);
    QCOMPARE(Fabrikstext(nr).isEmpty(), !harFabrikstext);
    // A missing or short factory file shows no box.
    QVERIFY(logg.rutor.isEmpty());
}

// Enter in the text saves it; the factory wording stays beside it.
void TestTextredigerare::andraText()
{
    TestInstallation inst;
    QVERIFY(inst.ok());
    MeddelandeLogg logg;
    TfmVisaTxt lista;
    lista.show();
    // Searching for 77 selects it, so nbEdit opens that text.
    Skriv(lista.edSok, "77");
    int tag = 0;
    // The runner receives the dialog instead of it running on its own and returns its result. The
    // dialog's tag reveals which number was opened.
    SattDialogKorare([&tag](QDialog &d) {
        auto &fm = static_cast<TfmRegTxt &>(d);
        tag = HamtaTag(&fm);
        fm.show();
        Skriv(fm.edTextNamn, "Fel i faltet");
        QTest::keyClick(fm.edTextNamn, Qt::Key_Return);
        return fm.result();
    });
    Klicka(*lista.DBNavigator, "nbEdit");
    SattDialogKorare({});
    QCOMPARE(tag, 77);
    QString text;
    QVERIFY(LasText(77, text));
    QCOMPARE(text, QString("Fel i faltet"));
    QCOMPARE(HamtaText(77), QString("Fel i faltet"));
    // The list stays on 77 after the save.
    QCOMPARE(lista.ValtNummer(), 77);
    // Saving never changes the factory wording.
    QCOMPARE(Fabrikstext(77), Fabriksord(77));
    QVERIFY(logg.rutor.isEmpty());
}

void TestTextredigerare::andraTextPaTvaStationer_data()
{
    QTest::addColumn<int>("annansNr");   // the text workstation 2 saves between this load and save
    QTest::addColumn<QString>("egen");   // what this dialog saves; empty: it changes nothing
    QTest::addColumn<QString>("text77"); // stored afterwards
    QTest::addColumn<bool>("vagrad");
    QTest::newRow("the same text changed there: refused, read again") << 77 << "Egen" << "Annans" << true;
    QTest::newRow("another text changed there: saved") << 78 << "Egen" << "Egen" << false;
    QTest::newRow("unchanged here: nothing written, the other's text kept") << 77 << "" << "Annans" << false;
}

// Workstation 2 reads text 77 or 78 after this dialog read 77, and saves first.
void TestTextredigerare::andraTextPaTvaStationer()
{
    QFETCH(int, annansNr);
    QFETCH(QString, egen);
    QFETCH(QString, text77);
    QFETCH(bool, vagrad);
    TestInstallation inst;
    QVERIFY(inst.ok());
    // This process works as workstation 1.
    inst.sattArbetsstation(1);
    MeddelandeLogg logg;
    TfmRegTxt fm;
    SattTag(&fm, 77);
    fm.show();
    // The text loaded before workstation 2 saves, used to show that the refused dialog reloaded
    // something different.
    const QString forut = fm.edTextNamn->text();
    if (!egen.isEmpty()) Skriv(fm.edTextNamn, egen);
    // AnnanLagrar has workstation 2 save "Annans" under annansNr, and it must report "KLAR 1".
    QCOMPARE(AnnanLagrar({"text", QString::number(annansNr), "Annans"}), QByteArray("KLAR 1"));
    Klicka(fm, "bnLagra");
    QString text;
    QVERIFY(LasText(77, text));
    QCOMPARE(text, text77);
    if (annansNr == 78) {
        QVERIFY(LasText(78, text));
        QCOMPARE(text, QString("Annans"));
    }
    // No lock file for TEXTER may be left behind, whether the save went through or was refused.
    QVERIFY(!QFile::exists(SparrfilNamn(tbTexter)));
    if (!vagrad) {
        QVERIFY2(logg.rutor.isEmpty(), qPrintable(Texter(logg).join('|')));
        QVERIFY(!fm.isVisible());
        // A dialog that wrote has tag 1; one that closed without writing has tag 0.
        QCOMPARE(HamtaTag(&fm), egen.isEmpty() ? 0 : 1);
        return;
    }
    QVERIFY(forut != "Annans");
    // A refusal shows exactly one box, TextAndrad, which carries the log's leading blank.
    QCOMPARE(Texter(logg), QStringList{' ' + TextAndrad});
    QVERIFY(fm.isVisible());
    // The refused dialog stays open with the other workstation's text loaded.
    QCOMPARE(fm.edTextNamn->text(), QString("Annans"));

    // Typed again on what was read, the save goes through.
    logg.rutor.clear();
    Skriv(fm.edTextNamn, "Egen");
    Klicka(fm, "bnLagra");
    QVERIFY(logg.rutor.isEmpty());
    QVERIFY(!fm.isVisible());
    QVERIFY(LasText(77, text));
    QCOMPARE(text, QString("Egen"));
}

// This dialog saves text 77 while workstation 2 has it loaded: the other's
// save is the one refused.
void TestTextredigerare::andraTextSparatForstHar()
{
    TestInstallation inst;
    QVERIFY(inst.ok());
    inst.sattArbetsstation(1);
    MeddelandeLogg logg;
    QProcess annan;
    // The second workstation is started and has text 77 loaded while this dialog saves.
    QVERIFY(StartaLagrare(annan, {"text", "77", "Annans"}));
    TfmRegTxt fm;
    SattTag(&fm, 77);
    fm.show();
    Skriv(fm.edTextNamn, "Egen");
    Klicka(fm, "bnLagra");
    QVERIFY(logg.rutor.isEmpty());
    // "KLAR 0" from the other workstation means its later save was refused, so this dialog's
    // "Egen" stays.
    QCOMPARE(AvslutaLagrare(annan), QByteArray("KLAR 0"));
    QString text;
    QVERIFY(LasText(77, text));
    QCOMPARE(text, QString("Egen"));
}

void TestTextredigerare::nyTextFarHogstaPlusEtt()
{
    TestInstallation inst;
    QVERIFY(inst.ok());
    // 1200 is meant to be the highest stored number, so a new text must get 1201.
    SattIn(1200, "Hogst");
    MeddelandeLogg logg;
    TfmVisaTxt lista;
    lista.show();
    // visadFabrikstext starts as "-", so the check below fails if the runner never ran.
    QString visatNr, visadFabrikstext = "-";
    SattDialogKorare([&](QDialog &d) {
        auto &fm = static_cast<TfmRegTxt &>(d);
        fm.show();
        visatNr = fm.lbNr->text();
        visadFabrikstext = fm.edOrgText->text();
        Skriv(fm.edTextNamn, "Ny text");
        Klicka(fm, "bnLagra");
        return fm.result();
    });
    Klicka(*lista.DBNavigator, "nbInsert");
    SattDialogKorare({});
    QCOMPARE(visatNr, QString("1201"));
    // A new number has no factory wording.
    QVERIFY(visadFabrikstext.isEmpty());
    QString text;
    QVERIFY(LasText(1201, text));
    QCOMPARE(text, QString("Ny text"));
    QCOMPARE(lista.ValtNummer(), 1201);
    QVERIFY(logg.rutor.isEmpty());
}

// Another workstation stores a text under the number the dialog showed; the
// save takes the next one instead of failing.
void TestTextredigerare::nyTextTarNastaLedigaVidKrock()
{
    TestInstallation inst;
    QVERIFY(inst.ok());
    SattIn(3000, "Sist");
    MeddelandeLogg logg;
    TfmRegTxt fm;
    SattTag(&fm, -1);
    fm.show();
    // 3000 is the highest number, so the dialog offers 3001.
    QCOMPARE(fm.lbNr->text(), QString("3001"));
    // Another writer takes 3001 after it was shown and before the save.
    SattIn(3001, "Den andras");
    Skriv(fm.edTextNamn, "Min");
    fm.LagraText();
    QVERIFY2(logg.rutor.isEmpty(), qPrintable(Texter(logg).join('|')));
    QCOMPARE(HamtaTag(&fm), 1);
    // Nr() reports the number actually used for the save.
    QCOMPARE(fm.Nr(), 3002);
    QString text;
    QVERIFY(LasText(3001, text));
    QCOMPARE(text, QString("Den andras"));
    QVERIFY(LasText(3002, text));
    QCOMPARE(text, QString("Min"));
}

void TestTextredigerare::tvaStationerLaggerTillSamtidigt_data()
{
    QTest::addColumn<bool>("flera");
    QTest::newRow("without lock files: a clash takes the next number") << false;
    QTest::newRow("two workstations under the lock file") << true;
}

void TestTextredigerare::tvaStationerLaggerTillSamtidigt()
{
    QFETCH(bool, flera);
    TestInstallation inst;
    QVERIFY(inst.ok());
    // Counts the texts before the run; each station adds Antal, so the total must grow by 2 *
    // Antal = 80.
    const int forut = Texttabell().size();
    constexpr int Antal = 40;
    QList<QProcess *> stationer;
    for (int s = 1; s <= 2; ++s) {
        // Each child is this same executable. Textstation makes main act as station s,
        // MedSparrfiler chooses lock files, and LUNAVIK_WINDIR passes the test installation's ini
        // directory.
        auto *p = new QProcess(this);
        QProcessEnvironment miljo = QProcessEnvironment::systemEnvironment();
        miljo.insert(Textstation, QString::number(s));
        miljo.insert(MedSparrfiler, flera ? "1" : "0");
        miljo.insert("LUNAVIK_WINDIR", inst.iniKatalog());
        p->setProcessEnvironment(miljo);
        // Child output goes straight to this test's console.
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        stationer << p;
    }
    // Both children start before either is awaited, so their additions overlap. The argument is
    // how many texts each adds.
    for (QProcess *p : stationer) p->start(QCoreApplication::applicationFilePath(), {QString::number(Antal)});
    for (QProcess *p : stationer) {
        // Each child has up to 120 seconds and must exit normally with code 0.
        QVERIFY(VantaPaAvslut(*p, 120000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
    }
    const QMap<int, QString> texter = Texttabell();
    QCOMPARE(texter.size(), forut + 2 * Antal);
    // Every "Station s text i" must be present, so no addition was lost or overwritten by the
    // other.
    const QStringList alla = texter.values();
    for (int s = 1; s <= 2; ++s)
        for (int i = 0; i < Antal; ++i)
            QVERIFY(alla.contains(QString("Station %1 text %2").arg(s).arg(i)));
    // The processes are deleted once both have finished.
    qDeleteAll(stationer);
}

void TestTextredigerare::navigatorOchDubbelklick()
{
    TestInstallation inst;
    QVERIFY(inst.ok());
    MeddelandeLogg logg;
    TfmVisaTxt lista;
    lista.show();
    Klicka(*lista.DBNavigator, "nbNext");
    // From the first text, nbNext moves to number 2.
    QCOMPARE(lista.ValtNummer(), 2);
    Klicka(*lista.DBNavigator, "nbLast");
    QCOMPARE(lista.ValtNummer(), Texttabell().lastKey());
    Klicka(*lista.DBNavigator, "nbPrior");
    // nbPrior from the last row selects the second-highest number.
    QCOMPARE(lista.ValtNummer(), std::prev(Texttabell().end(), 2).key());
    Klicka(*lista.DBNavigator, "nbFirst");
    QCOMPARE(lista.ValtNummer(), 1);
    QString visadText;
    SattDialogKorare([&visadText](QDialog &d) {
        auto &fm = static_cast<TfmRegTxt &>(d);
        fm.show();
        visadText = fm.lbNr->text() + '|' + fm.edTextNamn->text();
        // Cancel closes the dialog without writing, which the table check below confirms.
        Klicka(fm, "bnAvbryt");
        return fm.result();
    });
    Skriv(lista.edSok, "13");
    QCOMPARE(lista.ValtNummer(), 13);
    // The model row is the grid row minus its fixed header rows, taken in column 0.
    const QModelIndex cell = lista.DBGrid->model()->index(lista.DBGrid->rad() - lista.DBGrid->fastaRader(), 0);
    const QPoint p = lista.DBGrid->visualRect(cell).center();
    // A single click selects the row; the double click then opens the dialog for text 13.
    QTest::mouseClick(lista.DBGrid->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(lista.DBGrid->viewport(), Qt::LeftButton, {}, p);
    SattDialogKorare({});
    QCOMPARE(visadText, "13|" + HamtaText(13));
    QCOMPARE(Texttabell().value(13), HamtaText(13));
    QVERIFY(logg.rutor.isEmpty());
}

// The program has two roles: a helper workstation when Textstation is set, otherwise the Qt test
// runner.
int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet(Textstation)) {
        QCoreApplication app(argc, argv);
        const int station = qEnvironmentVariableIntValue(Textstation);
        // The number of texts to add comes from the first argument, or 0 if none is given.
        const int antal = argc > 1 ? std::atoi(argv[1]) : 0;
        LaddaInstallation();
        // Without lock files the installation is single-user.
        if (qEnvironmentVariableIntValue(MedSparrfiler) == 1) {
            // With lock files the helper is workstation `station` of two.
            ComLok.ArbStation = station;
            AntalArbStationer = 2;
        }
        try {
            // A TabellFel stops the loop. Its message goes to stderr and exit code 1, which the
            // parent's exit-code check catches.
            for (int i = 0; i < antal; ++i) LaggTillText(QString("Station %1 text %2").arg(station).arg(i));
        } catch (const TabellFel &fel) {
            std::fprintf(stderr, "%s\n", fel.what());
            return 1;
        }
        return 0;
    }
    QApplication app(argc, argv);
    TestTextredigerare test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_textredigerare.moc"

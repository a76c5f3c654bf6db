#include "app/mainform.h"
#include "core/formkit/formstil.h"
#include "core/print/funkprn.h"
#include "core/templates/brevmall.h"
#include "core/forms/tfmprtscr.h"
#include "core/forms/tfmsparafil.h"
#include "core/toolbox/datumrutiner.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"
#include "tests/fixtures/utskriftsstod.h"
#include "workflow/ankomstregistrering.h"
#include "workflow/cirkutskrift.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QComboBox>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What one print to the printer from a freshly opened print form did.
struct Utfall {
    QString form;           // the print form's name; empty when the entry opened none
    QStringList fildialoger;  // the save dialogs asked, by name
};

// Opens the entry through the main window; the first print form it shows
// prints to its printer at once. Every save dialog is answered with `pdf`.
Utfall SkrivUtFranPost(TMainForm &f, const QString &post, const QString &pdf)
{
    Utfall u;
    SattDialogKorare([&](QDialog &d) {
        if (auto *fil = qobject_cast<QFileDialog *>(&d)) {
            u.fildialoger << fil->objectName();
            if (pdf.isEmpty()) return int(QDialog::Rejected);
            fil->selectFile(pdf);
            return int(QDialog::Accepted);
        }
        auto *ram = qobject_cast<TUtskriftsram *>(&d);
        if (!ram || !u.form.isEmpty()) return int(QDialog::Rejected);
        u.form = ram->objectName();
        d.show();
        ram->acSkrivare->trigger();
        d.hide();
        return int(QDialog::Rejected);
    });
    f.findChild<QAction *>(post)->trigger();
    SattDialogKorare({});
    return u;
}

}  // namespace

class TestSkrivarutskrift : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void franNyForm_data();
    void franNyForm();
    void dagensListorNarKon();
    void avbrutenFilfraga();
    void utanFragareSagsVarfor();
    void personlistansTangenter_data();
    void personlistansTangenter();

private:
    void Fyll();

    std::unique_ptr<TestInstallation> inst;
    std::unique_ptr<MeddelandeLogg> logg;
};

void TestSkrivarutskrift::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    logg = std::make_unique<MeddelandeLogg>();
    PdfFil.clear();
    // The machine's only printer is the program's own.
    QCOMPARE(SkrivarLista().value(0), PdfSkrivare);
    Fyll();
}

void TestSkrivarutskrift::cleanup()
{
    SattDialogKorare({});
    PdfFil.clear();
    logg.reset();
    inst.reset();
}

// A journal with a reader, so that lists and registers have something to print.
void TestSkrivarutskrift::Fyll()
{
    LaggTill(Tidskrift{.TsId = "1", .Titel = "Acta Botanica", .F3 = "4", .F4 = "12", .F5 = "2", .F6 = "1"});
    LaggTill(Tidskrift{.TsId = "2", .Titel = "Nature", .F3 = "1", .F4 = "6", .F5 = "1", .F6 = "1"});
    LaggTill(Person{.PsId = "1", .Namn = "Dahl, Eva"});
}

// Every menu entry that opens a print form, from a main window of its own.
void TestSkrivarutskrift::franNyForm_data()
{
    QTest::addColumn<QString>("post");
    TestInstallation tillfallig;
    MeddelandeLogg tyst;
    TMainForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QList<QAction *> poster = Menyposter(f.MainMenu1->actions());
    QStringList hittade;
    for (QAction *a : std::as_const(poster)) {
        if (a->objectName() == u"meAvsluta") continue;
        bool utskrift = false;
        SattDialogKorare([&utskrift](QDialog &d) {
            utskrift = utskrift || qobject_cast<TUtskriftsram *>(&d);
            return int(QDialog::Rejected);
        });
        a->trigger();
        SattDialogKorare({});
        if (utskrift && !hittade.contains(a->objectName())) {
            hittade << a->objectName();
            QTest::newRow(qPrintable(a->objectName())) << a->objectName();
        }
    }
    QVERIFY(!hittade.isEmpty());
}

// "Skrivare" in a print form opened afresh prints to "PDF-fil": it asks for
// the file, and the run either writes pages there or says why it cannot.
void TestSkrivarutskrift::franNyForm()
{
    QFETCH(QString, post);
    QTemporaryDir ut;
    QVERIFY(ut.isValid());
    const QString pdf = ut.filePath("utskrift.pdf");
    QVERIFY(!fmSparaFil);
    TMainForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    const Utfall u = SkrivUtFranPost(f, post, pdf);
    QVERIFY(!u.form.isEmpty());
    const bool skrivet = QFile::exists(pdf);
    if (skrivet) {
        QCOMPARE(u.fildialoger, QStringList{"SaveDialog2"});
        const QStringList sidor = PdfSidor(pdf);
        QVERIFY2(!sidor.isEmpty() && !sidor.join("").trimmed().isEmpty(), qPrintable(u.form));
    } else {
        // Nothing printed: a message says why.
        QVERIFY2(!logg->rutor.isEmpty(), qPrintable(u.form + " printed nothing and said nothing"));
    }
    // The PDF printer always has a file to print into.
    for (const Meddelanderuta &r : std::as_const(logg->rutor))
        QVERIFY2(!r.text.contains(PdfSkrivare), qPrintable(u.form + ": " + r.text));
}

// "Ankomna i dag" to the printer from a fresh form: the file is asked, the
// lists are printed into it, and the queue question follows.
void TestSkrivarutskrift::dagensListorNarKon()
{
    LaggTill(Cirkulation{.PsId = "1", .TsId = "1", .ListNr = "1", .Position = "1"});
    // A list prints from a template with text; a fresh installation has none.
    QString beskrivning = "Lista";
    QStringList mall{"Cirkulationslista", "&", "<PS.Namn>", "&"};
    QVERIFY(LasSkrivBrevmall(lsSkriv, msCirk, 1, 70, beskrivning, mall));
    QVERIFY(SkrivCirkBest(QString("1").leftJustified(10) + QString("12:3").leftJustified(15) +
                          DagensDatum().leftJustified(8) + QString("0").leftJustified(3) +
                          QString("1").leftJustified(3)));
    QTemporaryDir ut;
    const QString pdf = ut.filePath("idag.pdf");
    TMainForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    const Utfall u = SkrivUtFranPost(f, "meUtsCirk1", pdf);
    QCOMPARE(u.form, QString("fmUtCirk"));
    QCOMPARE(u.fildialoger, QStringList{"SaveDialog2"});
    QCOMPARE(PdfSidor(pdf).size(), 1);
    QStringList texter;
    for (const Meddelanderuta &r : std::as_const(logg->rutor)) texter << r.text.trimmed();
    QVERIFY2(texter.contains(HamtaText(209)), qPrintable(texter.join(" | ")));
}

// The user cancels the file question: nothing is written and the form stays usable.
void TestSkrivarutskrift::avbrutenFilfraga()
{
    LaggTill(Tidskrift{.TsId = "3", .Titel = "Zoologica"});
    TMainForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    const Utfall u = SkrivUtFranPost(f, "meUtsTs", QString());
    QCOMPARE(u.form, QString("fmUtTs"));
    QCOMPARE(u.fildialoger, QStringList{"SaveDialog2"});
}

// With nothing that can ask for the file, the run says so instead of printing nothing.
void TestSkrivarutskrift::utanFragareSagsVarfor()
{
    SattPdfFragare({});
    SattSkrivarFont(TypArbetslista);
    QVERIFY(StartaUtskrift(TypArbetslista));
    QVERIFY(!OppnaUtskrift(UtSkrivare));
    QCOMPARE(logg->rutor.size(), 1);
    QVERIFY2(logg->rutor[0].text.contains(PdfSkrivare), qPrintable(logg->rutor[0].text));
}

void TestSkrivarutskrift::personlistansTangenter_data()
{
    QTest::addColumn<QString>("ruta");
    QTest::addColumn<QKeyCombination>("tangent");
    QTest::addColumn<bool>("bild");     // a picture of the form is printed
    QTest::addColumn<bool>("stangd");   // the form is closed
    QTest::newRow("F12 in the from box prints a picture") << "cbPsFrom" << QKeyCombination(Qt::Key_F12) << true << false;
    QTest::newRow("F12 in the to box prints a picture") << "cbPsTom" << QKeyCombination(Qt::Key_F12) << true << false;
    QTest::newRow("Shift+F1 closes") << "cbPsFrom" << QKeyCombination(Qt::ShiftModifier, Qt::Key_F1) << false << true;
    QTest::newRow("Escape closes") << "cbPsTom" << QKeyCombination(Qt::Key_Escape) << false << true;
}

// The keys of the person list's two person boxes.
void TestSkrivarutskrift::personlistansTangenter()
{
    QFETCH(QString, ruta);
    QFETCH(QKeyCombination, tangent);
    QFETCH(bool, bild);
    QFETCH(bool, stangd);
    QTemporaryDir ut;
    PdfFil = ut.filePath("bild.pdf");
    TMainForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    bool oppen = true;
    bool visad = false;
    SattDialogKorare([&](QDialog &d) {
        if (d.objectName() != u"fmUtPs") return int(QDialog::Rejected);
        d.show();
        visad = QTest::qWaitForWindowActive(&d);
        auto *box = d.findChild<QComboBox *>(ruta);
        box->setFocus();
        QTest::keyClick(box, tangent.key(), tangent.keyboardModifiers());
        oppen = d.isVisible();
        d.hide();
        return int(QDialog::Rejected);
    });
    f.findChild<QAction *>("meUtPs")->trigger();
    SattDialogKorare({});
    QVERIFY(visad);
    QCOMPARE(!oppen, stangd);
    QCOMPARE(QFile::exists(PdfFil), bild);
    // A picture has no text, and printing the list would have counted its persons.
    if (bild) {
        QVERIFY(PdfSidor(PdfFil).join("").trimmed().isEmpty());
        QVERIFY(logg->rutor.isEmpty());
    }
}

QTEST_MAIN(TestSkrivarutskrift)
#include "tst_skrivarutskrift.moc"

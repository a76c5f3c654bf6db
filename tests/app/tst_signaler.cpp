/*
 * Checks that a SIGTERM or SIGINT ends the application's event loop with status 0, whatever modal
 * situation the program is in when it arrives, and that every open box or dialog is answered on
 * the way out. Each data row names a situation, which KorLage builds from inside the running loop.
 * The answers the boxes and dialogs return are recorded in order and compared with the row's list.
 * A watchdog exits with 99 after 20 seconds, so a loop the signal left running fails the case.
 */
#include "app/mainform.h"
#include "app/uppstart.h"
#include "core/formkit/formstil.h"
#include "core/formkit/meddelandebox.h"
#include "core/toolbox/funkts_u.h"
#include "tests/fixtures/testinstallation.h"

#include <QDialog>
#include <QtTest>
#include <csignal>
#include <functional>

namespace {

// Raises the signal as soon as the loop that is running now, the innermost
// box's or dialog's, takes events.
void SignaleraInifran(int signal)
{
    QTimer::singleShot(0, [signal] { ::raise(signal); });
}

// The work the user had going when the signal came; each answer is noted.
void KorLage(const QString &lage, int signal, QStringList &svar)
{
    // Records "fråga " and the button code the box returned; per the row names, 2 is Cancel and 7
    // is No.
    const auto fraga = [&svar](int knappar) { svar << "fråga " + QString::number(Meddelande("Spara ändringarna?", mtFraga, knappar)); };
    const auto dialog = [&svar](const QString &namn, const std::function<void()> &inuti) {
        QDialog d;
        // Parented to d, so the timer goes with the dialog; it fires once KorDialog has entered
        // the dialog's own loop.
        QTimer::singleShot(0, &d, inuti);
        // Recorded only after KorDialog returns, so nested dialogs list the inner one first: "inre
        // 0", then "yttre 0".
        svar << namn + ' ' + QString::number(KorDialog(d));
    };
    if (lage == "huvudfönstret") {
        // Nothing modal is open, so the signal lands in the main loop and no answers are expected.
        SignaleraInifran(signal);
    } else if (lage == "dialog") {
        dialog("dialog", [signal] { ::raise(signal); });
    } else if (lage == "ja nej avbryt") {
        SignaleraInifran(signal);
        fraga(MB_YESNOCANCEL);
    } else if (lage == "ja nej") {
        SignaleraInifran(signal);
        fraga(MB_YESNO);
    } else if (lage == "ok") {
        SignaleraInifran(signal);
        svar << "ruta " + QString::number(Meddelande("Posten är sparad.", mtInformation, MB_OK));
    } else if (lage == "dialog i dialog") {
        dialog("yttre", [&] { dialog("inre", [signal] { ::raise(signal); }); });
    } else if (lage == "fråga i dialog") {
        dialog("dialog", [&] {
            SignaleraInifran(signal);
            fraga(MB_YESNOCANCEL);
        });
    } else if (lage == "fråga efter svaret") {
        // The signal comes during the first question only; the row expects the later question and
        // the empty dialog to return No (7) and 0 without waiting for the user.
        SignaleraInifran(signal);
        fraga(MB_YESNOCANCEL);
        fraga(MB_YESNO);
        dialog("dialog", [] {});
    }
}

}  // namespace

class TestSignaler : public QObject {
    Q_OBJECT
private slots:
    void init();
    void signalAvslutarIVarjeLage_data();
    void signalAvslutarIVarjeLage();
};

void TestSignaler::init()
{
    // A signal leaves its own answerer behind; each case starts with real boxes.
    InstalleraMeddelandebox();
}

void TestSignaler::signalAvslutarIVarjeLage_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("lage");
    QTest::addColumn<QStringList>("svar");
    // Each row gives the signal, the situation's name and the answers in the order they are
    // recorded.
    QTest::newRow("nothing open") << SIGTERM << "huvudfönstret" << QStringList();
    QTest::newRow("modal dialog is rejected") << SIGTERM << "dialog" << QStringList{"dialog 0"};
    QTest::newRow("SIGINT in a modal dialog") << SIGINT << "dialog" << QStringList{"dialog 0"};
    QTest::newRow("yes-no-cancel box answers Cancel") << SIGTERM << "ja nej avbryt" << QStringList{"fråga 2"};
    QTest::newRow("yes-no box answers No") << SIGINT << "ja nej" << QStringList{"fråga 7"};
    QTest::newRow("OK box answers OK") << SIGTERM << "ok" << QStringList{"ruta 1"};
    QTest::newRow("dialog over a dialog, inner first") << SIGTERM << "dialog i dialog"
                                                        << QStringList{"inre 0", "yttre 0"};
    QTest::newRow("box over a dialog") << SIGTERM << "fråga i dialog" << QStringList{"fråga 2", "dialog 0"};
    QTest::newRow("questions after the answer do not wait")
        << SIGTERM << "fråga efter svaret" << QStringList{"fråga 2", "fråga 7", "dialog 0"};
}

void TestSignaler::signalAvslutarIVarjeLage()
{
    QFETCH(int, signal);
    QFETCH(QString, lage);
    QFETCH(QStringList, svar);
    TestInstallation inst;
    QVERIFY(inst.ok());
    // From here the raised signal is expected to end exec with status 0.
    const std::unique_ptr<TMainForm> huvud = Starta();
    AvslutaVidSignal();
    huvud->show();
    QStringList fick;
    // Queued on the main window, so the situation is built only once exec is running; the captured
    // locals outlive exec.
    QTimer::singleShot(0, huvud.get(), [&] { KorLage(lage, signal, fick); });
    // A loop the signal did not end is ended here, so the case fails rather than hangs.
    QTimer vakt;
    vakt.setSingleShot(true);
    // 99 differs from the expected 0, so a timeout fails the status comparison.
    connect(&vakt, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    vakt.start(20000);
    const int status = QCoreApplication::exec();
    QCOMPARE(status, 0);
    QCOMPARE(fick, svar);
    // Any box or dialog the signal left open would still be the active modal widget here.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

QTEST_MAIN(TestSignaler)
#include "tst_signaler.moc"

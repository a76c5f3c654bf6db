/*
 * Checks that the file dialog, the calendar and report sums come out in Swedish whatever the
 * machine's locale is. main picks the test object: with the Provsprak variable set the process
 * runs TestSprak, otherwise TestSvenska. For each of three locales, TestSvenska restarts this same
 * executable with LANG, LC_ALL and that variable set. It fails, showing the child's output, when
 * the child ends abnormally or with a nonzero code. TestSprak first confirms the locale and loads
 * Qt's translation, then checks the calendar, the file list's columns and the grouping of sums.
 */
#include "app/uppstart.h"
#include "core/formkit/formstil.h"
#include "reports/rapportkorning.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

namespace {

// The checks under one machine language run in a process of their own,
// started by the test with LANG and LC_ALL set; this variable holds the language.
const char *const Provsprak = "LUNAVIK_PROVSPRAK";

const QLocale &Svenska()
{
    // Built once on first use; the checks compare the program's output against this locale's own
    // formatting.
    static const QLocale svenska(QLocale::Swedish, QLocale::Sweden);
    return svenska;
}

void SkrivFil(const QString &fil, qsizetype storlek)
{
    QFile f(fil);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Writes storlek bytes, so the dialog's size column shows a known value.
    f.write(QByteArray(storlek, 'x'));
}

}  // namespace

// ---- Under one machine language, in its own process

class TestSprak : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void kalender();
    void fillistan_data();
    void fillistan();
    void summansSiffergrupper();
};

void TestSprak::initTestCase()
{
    // Equal values show that the child got its locale from maskinensSprak's environment.
    QCOMPARE(qEnvironmentVariable("LC_ALL"), qEnvironmentVariable(Provsprak));
    LaddaQtOversattning();
}

// The date boxes' calendar: Swedish names, and the week starts on Monday.
void TestSprak::kalender()
{
    QDateEdit datum(QDate(2026, 12, 13));
    datum.setCalendarPopup(true);
    QCalendarWidget *kalender = datum.calendarWidget();
    QVERIFY(kalender);
    // Monday, where an en_US locale would start the week on Sunday.
    QCOMPARE(kalender->firstDayOfWeek(), Qt::Monday);
    QCOMPARE(kalender->locale().monthName(12), QString("december"));
    // Compared with the Swedish locale's own abbreviation rather than a fixed string.
    QCOMPARE(kalender->locale().dayName(1, QLocale::ShortFormat), Svenska().dayName(1, QLocale::ShortFormat));
    QCOMPARE(kalender->locale().language(), QLocale::Swedish);
}

void TestSprak::fillistan_data()
{
    QTest::addColumn<QString>("fil");
    QTest::addColumn<int>("storlek");
    QTest::addColumn<QString>("visad");
    QTest::newRow("bytes") << "liten.bin" << 988 << "988 byte";
    // 57426 / 1024 = 56.08, shown with two decimals and a decimal comma; 988 stays under 1024 and
    // is shown in bytes.
    QTest::newRow("kibibytes, decimal comma") << "mellan.dat" << 57426 << "56,08 KiB";
    QTest::newRow("text file") << "brev.txt" << 4 << "4 byte";
}

// Qt's own file dialog, run as every dialog of the program runs: sizes and
// dates in Swedish, in columns wide enough for them.
void TestSprak::fillistan()
{
    QFETCH(QString, fil);
    QFETCH(int, storlek);
    QFETCH(QString, visad);
    QTemporaryDir katalog;
    QVERIFY(katalog.isValid());
    SkrivFil(katalog.filePath(fil), storlek);
    QFileDialog dialog(nullptr, QString(), katalog.path());
    // The non-native dialog has the "treeView" that the runner reads.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    QStringList rad;
    QStringList rubriker;
    int behov = 0, bredd = 0;
    // The runner replaces the dialog's exec. The list fills only after the dialog is shown, so it
    // waits for exactly one row with a non-empty size, then reads row 0 and the header of every
    // column.
    SattDialogKorare([&](QDialog &d) {
        d.show();
        auto *lista = d.findChild<QTreeView *>("treeView");
        if (!lista || !QTest::qWaitForWindowExposed(&d)) return int(QDialog::Rejected);
        QAbstractItemModel *modell = lista->model();
        const bool last = QTest::qWaitFor([&] {
            return modell->rowCount(lista->rootIndex()) == 1 &&
                   !modell->index(0, 1, lista->rootIndex()).data().toString().isEmpty();
        });
        if (!last) return int(QDialog::Rejected);
        for (int k = 0; k < modell->columnCount(lista->rootIndex()); ++k) {
            rad << modell->index(0, k, lista->rootIndex()).data().toString();
            rubriker << modell->headerData(k, Qt::Horizontal).toString();
        }
        // Width the size text needs: its pixel advance plus the focus frame margin on both sides;
        // checked against the section width below.
        behov = lista->fontMetrics().horizontalAdvance(rad.value(1)) +
                2 * lista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lista);
        bredd = lista->header()->sectionSize(1);
        return int(QDialog::Rejected);
    });
    // Goes through the program's own dialog path, which hands the dialog to the runner; the runner
    // is cleared at once so later dialogs are unaffected.
    KorDialog(dialog);
    SattDialogKorare({});
    QCOMPARE(rad.size(), 4);
    QCOMPARE(rad.at(0), fil);
    QCOMPARE(rad.at(1), visad);
    const QDateTime andrad = QFileInfo(katalog.filePath(fil)).lastModified();
    // The modification time must match the Swedish short date and time format.
    QCOMPARE(rad.at(3), Svenska().toString(andrad, QLocale::ShortFormat));
    QCOMPARE(rubriker, QStringList({"Namn", "Storlek", "Typ", "Ändringsdatum"}));
    // Any of these English words in the row means text was left untranslated.
    for (const QString &engelska : {"bytes", "unknown", "document", "AM", "PM", "File"})
        QVERIFY2(!rad.join(u'|').contains(engelska), qPrintable(rad.join(u'|')));
    QVERIFY2(bredd >= behov, qPrintable(QString("the size column has %1 pixels, needs %2").arg(bredd).arg(behov)));
}

// An own report's sums: the Swedish group separator, never a comma.
void TestSprak::summansSiffergrupper()
{
    const QString sep = Svenska().groupSeparator();
    // Expects 2626876 as the groups 2, 626 and 876 joined by the Swedish separator.
    QCOMPARE(AvrundatBelopp(2626876 * BeloppEtt), "2" + sep + "626" + sep + "876");
}

// ---- The test proper

class TestSvenska : public QObject {
    Q_OBJECT
private slots:
    void maskinensSprak_data();
    void maskinensSprak();
};

void TestSvenska::maskinensSprak_data()
{
    QTest::addColumn<QString>("sprak");
    // C, US English and Swedish each get a child process of their own.
    QTest::newRow("C.UTF-8") << "C.UTF-8";
    QTest::newRow("en_US.UTF-8") << "en_US.UTF-8";
    QTest::newRow("sv_SE.UTF-8") << "sv_SE.UTF-8";
}

// Whatever the machine's language, the program's lists, calendars and sums are Swedish.
void TestSvenska::maskinensSprak()
{
    QFETCH(QString, sprak);
    QProcess prov;
    QProcessEnvironment miljo = QProcessEnvironment::systemEnvironment();
    miljo.insert("LANG", sprak);
    miljo.insert("LC_ALL", sprak);
    miljo.insert(Provsprak, sprak);
    prov.setProcessEnvironment(miljo);
    prov.setProcessChannelMode(QProcess::MergedChannels);
    // No arguments, so the child runs every TestSprak check.
    prov.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(prov.waitForStarted());
    // The child gets up to five minutes.
    QVERIFY(prov.waitForFinished(5 * 60 * 1000));
    const QString utskrift = QString::fromUtf8(prov.readAll());
    const bool godkand = prov.exitStatus() == QProcess::NormalExit && prov.exitCode() == 0;
    // The child's merged output is printed only on failure.
    if (!godkand) qInfo("%s", qPrintable(utskrift));
    QVERIFY2(godkand, qPrintable("under " + sprak + ", the faults listed above"));
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    if (qEnvironmentVariableIsSet(Provsprak)) {
        TestSprak prov;
        return QTest::qExec(&prov, argc, argv);
    }
    TestSvenska test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_svenska.moc"

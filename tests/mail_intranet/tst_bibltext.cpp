// Library notices: the publishing period against an injected today, the
// list's filters and orders, a new notice's defaults, saves that replace a
// notice's rows whole, the question on closing, the import, and another
// workstation's save in between.

#include "core/data/dbanrop.h"
#include "core/settings/installningar.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"
#include "mail_intranet/bibliotekstext.h"
#include "mail_intranet/tfmbibltxt.h"
#include "mail_intranet/tfmbiblval.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/testinstallation.h"
#include "tests/fixtures/utskriftsstod.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QtTest>

namespace {

// The fixed "today" that every period function and form gets, so results never depend on the
// clock: against 20260310, 20260309 is yesterday and 20260311 is tomorrow in the data rows below.
const QString Idag = QStringLiteral("20260310");

// Box texts in logged order, trimmed so they compare equal to HamtaText values whatever whitespace
// surrounds them.
QStringList Rutor(const MeddelandeLogg &logg)
{
    QStringList texter;
    for (const QString &t : Texter(logg)) texter << t.trimmed();
    return texter;
}

// Writes the header row (id, subject, from, to) to tbBiblInfo and one tbBiblData row per text
// line, numbered from 1: rader {"A", "B"} gives id|1|A and id|2|B; no rader gives a header with no
// rows.
void LaggTillNotis(const QString &id, const QString &arende, const QString &fran, const QString &tom,
                   const QStringList &rader = {})
{
    LaggTill(tbBiblInfo, {id, arende, fran, tom});
    for (int i = 0; i < rader.size(); ++i) LaggTill(tbBiblData, {id, QString::number(i + 1), rader.at(i)});
}

// One notice before, one during (its last day), one after its period.
void LaggTillTre()
{
    // Ids are chosen so registration order (0201, 0105, 0101, newest first) matches subject order
    // (Bokrea, Nya databaser, Öppettider); that is why both "all" rows in filter_data expect the
    // same list.
    LaggTillNotis("20260101080000", "Öppettider", "20260320", "20260330");
    LaggTillNotis("20260201080000", "Bokrea", "20260301", Idag);
    LaggTillNotis("20260105080000", "Nya databaser", "20260101", "20260309");
}

// List rows end in a backslash and the id, as listraden shows; a row with no backslash gives
// lastIndexOf -1, so mid(0) returns it whole.
QStringList Idn(const QStringList &lista)
{
    QStringList idn;
    for (const QString &rad : lista) idn << rad.mid(rad.lastIndexOf(u'\\') + 1);
    return idn;
}

QStringList Poster(const QListWidget *lista)
{
    QStringList rader;
    for (int i = 0; i < lista->count(); ++i) rader << lista->item(i)->text();
    return rader;
}

// Answers the import's file dialog with `fil`, as if the user chose it.
class Filval {
public:
    // The script rejects any dialog that is not a file dialog, so other dialogs opened meanwhile
    // are not accepted by mistake. The lambda captures this to fill katalog, so a Filval must
    // outlive every dialog its script answers.
    explicit Filval(const QString &fil)
        : m_skript([=, this](QDialog &d) {
              auto *f = qobject_cast<QFileDialog *>(&d);
              if (!f) return int(QDialog::Rejected);
              katalog = f->directory().absolutePath();
              f->selectFile(fil);
              return int(QDialog::Accepted);
          })
    {
    }
    // Directory the last answered file dialog had open, empty until one is answered.
    QString katalog;

private:
    DialogSkript m_skript;
};

}  // namespace

class TstBiblText : public QObject {
    Q_OBJECT

private slots:
    void init();
    void publiceringslage_data();
    void publiceringslage();
    void filter_data();
    void filter();
    void listraden();
    void formularetsFilter();
    void nyNotisForeslarPeriod();
    void sparaOchOppnaMedFarreRader();
    void tomtArendeSparasInte();
    void stangningFragar_data();
    void stangningFragar();
    void importFragarInte();
    void importLasesSomWindows1252();
    void olasbarFilLamnarTexten();
    void taBort();
    void tagetIdTarNastaSekund();
    void annanStationSparadeEmellan();
    void nyOchAndraFranListan();

private:
    std::unique_ptr<TestInstallation> m_inst;
};

// Resetting before make_unique destroys the previous test's installation before the new one is
// built, so two never exist at once.
void TstBiblText::init()
{
    m_inst.reset();
    m_inst = std::make_unique<TestInstallation>();
    QVERIFY(m_inst->ok());
}

// Both ends are inclusive: from == today counts as during, not before; to == today counts as
// during, not after.
void TstBiblText::publiceringslage_data()
{
    QTest::addColumn<QString>("fran");
    QTest::addColumn<QString>("tom");
    QTest::addColumn<bool>("fore");
    QTest::addColumn<bool>("under");
    QTest::addColumn<bool>("efter");
    QTest::newRow("starts tomorrow") << "20260311" << "20260320" << true << false << false;
    QTest::newRow("starts today") << Idag << "20260320" << false << true << false;
    QTest::newRow("ends today: during, not after") << "20260301" << Idag << false << true << false;
    QTest::newRow("ended yesterday") << "20260301" << "20260309" << false << false << true;
    QTest::newRow("one day, today") << Idag << Idag << false << true << false;
}

void TstBiblText::publiceringslage()
{
    QFETCH(QString, fran);
    QFETCH(QString, tom);
    QFETCH(bool, fore);
    QFETCH(bool, under);
    QFETCH(bool, efter);
    // Before depends only on the start date, after only on the end date.
    QCOMPARE(ForePublicering(fran, Idag), fore);
    QCOMPARE(UnderPublicering(fran, tom, Idag), under);
    QCOMPARE(EfterPublicering(tom, Idag), efter);
}

// With LaggTillTre's data, Öppettider (from 20260320) is before, Bokrea (ends today) is during and
// Nya databaser (ended 20260309) is after.
void TstBiblText::filter_data()
{
    QTest::addColumn<bool>("efterArende");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QStringList>("idn");
    QTest::newRow("all by subject") << true << int(pfAlla)
                                    << QStringList{"20260201080000", "20260105080000", "20260101080000"};
    QTest::newRow("all, newest first") << false << int(pfAlla)
                                       << QStringList{"20260201080000", "20260105080000", "20260101080000"};
    QTest::newRow("before") << true << int(pfFore) << QStringList{"20260101080000"};
    QTest::newRow("during") << true << int(pfUnder) << QStringList{"20260201080000"};
    QTest::newRow("after") << false << int(pfEfter) << QStringList{"20260105080000"};
}

void TstBiblText::filter()
{
    QFETCH(bool, efterArende);
    QFETCH(int, filter);
    QFETCH(QStringList, idn);
    LaggTillTre();
    QCOMPARE(Idn(ListaNotiser(efterArende, filter, Idag)), idn);
}

void TstBiblText::listraden()
{
    LaggTillTre();
    const QStringList lista = ListaNotiser(true, pfUnder, Idag);
    // Row layout: subject padded to 45 characters, then the id's first eight digits, from and to,
    // each followed by two spaces, then a backslash and the full id.
    QCOMPARE(lista, QStringList{VansterJustera("Bokrea", 45, u' ') + "20260201  20260301  20260310  \\20260201080000"});
}

void TstBiblText::formularetsFilter()
{
    LaggTillTre();
    // The form opens on subject order and the during filter, which is why only Bokrea is listed at
    // first.
    TfmBiblVal fm(nullptr, Idag);
    QVERIFY(fm.rbArende->isChecked() && fm.rbUnder->isChecked());
    QCOMPARE(Idn(Poster(fm.liArende)), QStringList{"20260201080000"});
    Klicka(fm, "rbFore");
    QCOMPARE(Idn(Poster(fm.liArende)), QStringList{"20260101080000"});
    Klicka(fm, "rbEfter");
    QCOMPARE(Idn(Poster(fm.liArende)), QStringList{"20260105080000"});
    Klicka(fm, "rbAlla");
    // All notices in registration order, newest first.
    Klicka(fm, "rbRegTid");
    QCOMPARE(Idn(Poster(fm.liArende)), (QStringList{"20260201080000", "20260105080000", "20260101080000"}));
}

void TstBiblText::nyNotisForeslarPeriod()
{
    // Today is proposed as from and ten days on as to; 20261225 plus 10 crosses the year end to
    // 20270104.
    TfmBiblTxt fm(QString(), nullptr, "20261225");
    QCOMPARE(fm.edArende->text(), "");
    QCOMPARE(fm.edPublFrom->text(), "20261225");
    QCOMPARE(fm.edPublTom->text(), "20270104");
    QCOMPARE(fm.edPublTom->text(), LaggTillDagar("20261225", 10));
    QCOMPARE(fm.meText->toPlainText(), "");
    // A new notice cannot be deleted, and filling in the proposed dates does not count as a
    // change.
    QVERIFY(!fm.acTaBort->isEnabled());
    QVERIFY(!fm.Andrad);
}

void TstBiblText::sparaOchOppnaMedFarreRader()
{
    QString id;
    {
        TfmBiblTxt fm(QString(), nullptr, Idag);
        // The subject is saved trimmed; the end date gets no date check; the empty middle line is
        // stored as row 2 with empty text.
        fm.edArende->setText("  Sommartider ");
        fm.edPublTom->setText("2026-3-1");  // stored as typed
        fm.meText->setPlainText("Rad ett\n\nRad tre");
        QVERIFY(fm.bnSparaClick());
        QCOMPARE(fm.result(), int(QDialog::Accepted));
        id = fm.Notis().Id;
    }
    // Fourteen characters, the same yyyyMMddhhmmss shape as the ids added by hand.
    QCOMPARE(id.size(), 14);
    QCOMPARE(TabellRader(tbBiblInfo), QStringList{id + "|Sommartider|" + Idag + "|2026-3-1"});
    QCOMPARE(TabellRader(tbBiblData), (QStringList{id + "|1|Rad ett", id + "|2|", id + "|3|Rad tre"}));

    TfmBiblTxt fm(id, nullptr, Idag);
    QCOMPARE(fm.edArende->text(), "Sommartider");
    QCOMPARE(fm.meText->toPlainText(), "Rad ett\n\nRad tre");
    QVERIFY(fm.acTaBort->isEnabled());
    QVERIFY(!fm.Andrad);
    // Saving two lines over three leaves no row 3, so a save replaces the notice's rows whole; the
    // header stays a single row.
    fm.meText->setPlainText("Ny rad\nAndra");
    QVERIFY(fm.bnSparaClick());
    QCOMPARE(TabellRader(tbBiblInfo).size(), 1);
    QCOMPARE(TabellRader(tbBiblData), (QStringList{id + "|1|Ny rad", id + "|2|Andra"}));
}

void TstBiblText::tomtArendeSparasInte()
{
    TfmBiblTxt fm(QString(), nullptr, Idag);
    fm.show();
    fm.edArende->setText("   ");
    fm.meText->setPlainText("Text");
    MeddelandeLogg logg;
    // A blank subject is refused with one box, the focus goes back to the subject, nothing is
    // written and Andrad stays set.
    QVERIFY(!fm.bnSparaClick());
    QCOMPARE(Rutor(logg), QStringList{HamtaText(txUppgiftSaknas)});
    QCOMPARE(fm.focusWidget(), fm.edArende);
    QVERIFY(TabellRader(tbBiblInfo).isEmpty());
    QVERIFY(TabellRader(tbBiblData).isEmpty());
    QVERIFY(fm.Andrad);
}

// falt names the widget edited, svar answers the save question and rader is the stored text
// expected after closing; only Yes after a text change stores "Ny text".
void TstBiblText::stangningFragar_data()
{
    QTest::addColumn<QString>("falt");
    QTest::addColumn<int>("svar");
    QTest::addColumn<bool>("fragas");
    QTest::addColumn<QString>("rader");
    QTest::newRow("nothing changed: no question") << "" << int(ID_NO) << false << "Gammal text";
    QTest::newRow("only the text changed, no: dropped") << "meText" << int(ID_NO) << true << "Gammal text";
    QTest::newRow("only the text changed, yes: saved") << "meText" << int(ID_YES) << true << "Ny text";
    QTest::newRow("the subject changed") << "edArende" << int(ID_NO) << true << "Gammal text";
    QTest::newRow("a date changed") << "edPublTom" << int(ID_NO) << true << "Gammal text";
}

void TstBiblText::stangningFragar()
{
    QFETCH(QString, falt);
    QFETCH(int, svar);
    QFETCH(bool, fragas);
    QFETCH(QString, rader);
    const QStringList rutor = fragas ? QStringList{HamtaText(txSparaAndringar)} : QStringList{};
    LaggTillNotis("20260201080000", "Bokrea", "20260301", Idag, {"Gammal text"});
    TfmBiblTxt fm("20260201080000", nullptr, Idag);
    if (falt == "meText") fm.meText->setPlainText("Ny text");
    if (falt == "edArende") fm.edArende->setText("Bokrea!");
    if (falt == "edPublTom") fm.edPublTom->setText("20260311");
    MeddelandeLogg logg({svar});
    Klicka(fm, "bnStang");
    QCOMPARE(Rutor(logg), rutor);
    // The window closes whatever the answer, No included.
    QVERIFY(!fm.isVisible());
    QCOMPARE(TabellRader(tbBiblData), QStringList{"20260201080000|1|" + rader});
}

// The import's file dialog takes the focus; no question is asked for that.
void TstBiblText::importFragarInte()
{
    const QString fil = m_inst->katalog(kgExport) + "notis.txt";
    QVERIFY(SkrivAnsiRader(fil, {"Importerad"}));
    LaggTillNotis("20260201080000", "Bokrea", "20260301", Idag, {"Gammal text"});
    TfmBiblTxt fm("20260201080000", nullptr, Idag);
    fm.show();
    fm.edArende->setFocus();
    fm.edArende->setText("Bokrea!");
    MeddelandeLogg logg;
    Filval val(fil);
    fm.bnImporteraClick();
    QVERIFY(logg.rutor.isEmpty());
    // Compared as QDir objects, not as strings, so that differences in path form between the two
    // do not count.
    QCOMPARE(QDir(val.katalog), QDir(m_inst->katalog(kgExport)));
    QCOMPARE(fm.meText->toPlainText(), "Importerad");
    QVERIFY(fm.Andrad);
}

void TstBiblText::importLasesSomWindows1252()
{
    const QString fil = m_inst->katalog(kgExport) + "notis.txt";
    // The expected text fixes the single-byte mapping, and the CRLF line end becomes a single
    // newline.
    SkrivBytes(fil, QByteArray("R\xe5" "d \xe4tt\r\nRad tv\xe5 \x80"));
    TfmBiblTxt fm(QString(), nullptr, Idag);
    Filval val(fil);
    fm.bnImporteraClick();
    QCOMPARE(fm.meText->toPlainText(), QString::fromUtf8("Råd ätt\nRad två €"));
}

void TstBiblText::olasbarFilLamnarTexten()
{
    TfmBiblTxt fm(QString(), nullptr, Idag);
    fm.meText->setPlainText("Min text");
    MeddelandeLogg logg;
    // A file that does not exist gives exactly one error box and leaves the typed text as it was.
    Filval val(m_inst->katalog(kgExport) + "finns_inte.txt");
    fm.bnImporteraClick();
    QCOMPARE(logg.rutor.size(), 1);
    QCOMPARE(logg.rutor.at(0).titel.trimmed(), HamtaText(txFel));
    QCOMPARE(fm.meText->toPlainText(), "Min text");
}

void TstBiblText::taBort()
{
    LaggTillNotis("20260201080000", "Bokrea", "20260301", Idag, {"Rad 1", "Rad 2"});
    LaggTillNotis("20260201080001", "Annan", "20260301", Idag, {"Kvar"});
    TfmBiblTxt fm("20260201080000", nullptr, Idag);
    // Answered Yes; only this notice's header and rows go, and the notice whose id is one second
    // later stays.
    MeddelandeLogg logg({ID_YES});
    fm.bnTaBortClick();
    QCOMPARE(Rutor(logg), QStringList{HamtaText(txTaBortPosten)});
    QCOMPARE(TabellRader(tbBiblInfo), QStringList{"20260201080001|Annan|20260301|" + Idag});
    QCOMPARE(TabellRader(tbBiblData), QStringList{"20260201080001|1|Kvar"});
}

void TstBiblText::tagetIdTarNastaSekund()
{
    // Ids of the coming seconds are taken: another workstation was quicker.
    const QDateTime nu = QDateTime::currentDateTime();
    QStringList tagna;
    // Fills the coming four seconds from nu with other notices, whose rows are checked below to be
    // unchanged.
    for (int s = 0; s < 4; ++s) {
        tagna << nu.addSecs(s).toString("yyyyMMddhhmmss");
        LaggTillNotis(tagna.last(), "Annans", Idag, Idag, {"Annans rad"});
    }
    TBiblNotis n = NyNotis(Idag);
    n.Arende = "Min";
    n.Rader = {"Min rad"};
    QCOMPARE(SparaNotis(n), brKlart);
    QVERIFY(!tagna.contains(n.Id));
    // Ids are fixed-width digit strings, so string order here is time order.
    QVERIFY(n.Id > tagna.last());
    for (const QString &id : tagna) {
        TBiblNotis annan;
        QVERIFY(LasNotis(id, annan));
        QCOMPARE(annan.Arende, "Annans");
        QCOMPARE(annan.Rader, QStringList{"Annans rad"});
    }
}

void TstBiblText::annanStationSparadeEmellan()
{
    // This window is workstation 1 and the helper is workstation 2, so the save sees another
    // workstation's change.
    m_inst->sattArbetsstation(1);
    LaggTillNotis("20260201080000", "Bokrea", "20260301", Idag, {"Gammal text"});
    TfmBiblTxt fm("20260201080000", nullptr, Idag);
    fm.meText->setPlainText("Min text");
    // Workstation 2 renames the notice after this window read it.
    QProcess annan;
    // Helper protocol: it takes the table lock and says LAST, the newline lets it rename the
    // notice and release the lock, and KLAR 1 confirms a record matched.
    annan.start(REGISTERHJALP, {HamtaKatalog(kgGlobala), "2", QString::number(tbBiblInfo), "andra",
                                "20260201080000", "Annans ärende"});
    QVERIFY(annan.waitForReadyRead(30000));
    QCOMPARE(annan.readLine().trimmed(), QByteArray("LAST"));
    annan.write("\n");
    QVERIFY(VantaPaAvslut(annan, 30000));
    QCOMPARE(annan.readAllStandardOutput().trimmed(), QByteArray("KLAR 1"));

    MeddelandeLogg logg;
    // The first save is refused with NotisAndrad, writes nothing and leaves the other
    // workstation's subject in the form; the text is set again before the second save, which keeps
    // that subject.
    QVERIFY(!fm.bnSparaClick());
    QCOMPARE(Rutor(logg), QStringList{NotisAndrad});
    QCOMPARE(TabellRader(tbBiblData), QStringList{"20260201080000|1|Gammal text"});
    QCOMPARE(fm.edArende->text(), "Annans ärende");
    fm.meText->setPlainText("Min text");
    QVERIFY(fm.bnSparaClick());
    QCOMPARE(TabellRader(tbBiblInfo), QStringList{"20260201080000|Annans ärende|20260301|" + Idag});
    QCOMPARE(TabellRader(tbBiblData), QStringList{"20260201080000|1|Min text"});
}

void TstBiblText::nyOchAndraFranListan()
{
    LaggTillTre();
    TfmBiblVal fm(nullptr, Idag);
    // The script answers any dialog: an edit form gets "Ny notis" when its subject is empty, else
    // " igen" appended, and saves; returning the dialog's own result passes on the accept the save
    // gave.
    DialogSkript skript([](QDialog &d) {
        if (auto *t = qobject_cast<TfmBiblTxt *>(&d)) {
            t->edArende->setText(t->edArende->text().isEmpty() ? "Ny notis" : t->edArende->text() + " igen");
            t->bnSparaClick();
        }
        return d.result();
    });
    fm.bnNyClick();
    // The new notice starts today, so the during filter shows it beside Bokrea, after it by
    // subject order.
    QCOMPARE(fm.liArende->count(), 2);
    QVERIFY(Poster(fm.liArende).at(1).startsWith("Ny notis"));
    fm.liArende->setCurrentRow(0);
    // Edits row 0, Bokrea, whose new subject "Bokrea igen" still sorts first.
    fm.bnAndraClick();
    QVERIFY(Poster(fm.liArende).at(0).startsWith("Bokrea igen"));
}

QTEST_MAIN(TstBiblText)
#include "tst_bibltext.moc"
